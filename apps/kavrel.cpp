// kavrel: the desktop program.
#include <QApplication>
#include <QtGlobal>
#include <cstring>
#include <iostream>

#include "platform/qt/pictures.h"
#include "platform/qt/qt_platform.h"
#include "platform/services.h"
#include "resources/assets.h"
#include "shell/commands.h"
#include "shell/startup.h"

namespace {

constexpr const char* kUsage =
    "Usage: kavrel [--version] [--help] [Qt options]\n"
    "The desktop program for the revealed-preference analysis of consumer demand data.\n"
    "Open a data file with the Open button; kavrel-batch runs the same analysis without a\n"
    "display.\n";

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "kavrel " << KAVREL_VERSION << "\n";
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        }
    }
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") ||
                         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (!display) {
        std::cerr << "kavrel: no display to open a window on (DISPLAY and WAYLAND_DISPLAY "
                     "are unset); kavrel-batch runs the analysis without one.\n";
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kavrel"));
    QApplication::setApplicationVersion(QStringLiteral(KAVREL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("kavrel"));
    const kavrel::platform::Assets& assets = kavrel::resources::programAssets();
    QApplication::setWindowIcon(kavrel::platform::qt::iconOf(assets, "Data2"));

    kavrel::platform::qt::QtPlatform desktop(assets);
    kavrel::platform::install(&desktop);
    // A person picks a table's columns from its header.
    kavrel::shell::setTableOpen(kavrel::shell::TableOpen::ChooseColumns);
    int exitCode = kavrel::shell::WINMAIN();
    kavrel::platform::install(nullptr);
    return exitCode;
}
