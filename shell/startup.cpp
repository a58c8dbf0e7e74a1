#include "shell/startup.h"

#include <locale.h>
#include <time.h>

#include <string>

#include "calc/calculator.h"
#include "core/shell_values.h"
#include "platform/services.h"
#include "resources/main_window.h"
#include "shell/commands.h"

namespace kavrel::shell {

using platform::Window;

namespace {

// The processor classes of the splash table. Today's processors report none of the three
// old flags, so the program always takes the last row; the table stays as the rule.
struct ProcessorClass {
    const char* name;
    unsigned long flag;
    bool combine;  // OR the picture with the screen instead of replacing it
};
constexpr ProcessorClass kProcessorClasses[] = {
    {"80286", 2, true}, {"80386", 4, false}, {"80486", 8, false}, {"unknown", 0, false}};

// The processor class text of the system flags: "Your Computer: %s ".
std::string processorText(unsigned long dwFlags) {
    const char* name = kProcessorClasses[3].name;
    for (const ProcessorClass& row : kProcessorClasses)
        if (row.flag != 0 && (dwFlags & row.flag)) {
            name = row.name;
            break;
        }
    return std::string("Your Computer: ") + name + " ";
}

// The row whose processor class the text names, tested in the table's order; the last
// row when it names none.
const ProcessorClass& processorClass(const std::string& Flags) {
    for (const ProcessorClass& row : kProcessorClasses)
        if (row.flag != 0 && Flags.find(row.name) != std::string::npos)
            return row;
    return kProcessorClasses[3];
}

void failStart(const char* text) {
    platform::beep();
    platform::beep();
    platform::messageBox(nullptr, text, kStartFailedCaption, platform::Icon::Stop);
}

}  // namespace

std::string clockText(std::time_t when) {
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    struct tm local {};
    localtime_r(&when, &local);
    char text[40] = {};
    strftime_l(text, sizeof text, "%I:%M:%S %p, %a, %b %d, %Y", &local, c);
    return text;
}

bool Register() {
    return platform::registerClass(platform::WindowClass{kClassName, WNDPROC, "Data2"});
}

bool Create() {
    core::hwnd = platform::createMainWindow(resources::MainWindowTemplate());
    if (!core::hwnd)
        return false;
    platform::showWindow(*core::hwnd);
    return true;
}

Window* startProgram() {
    // Memory that runs out anywhere in the program's procedures ends it as exhausted
    // memory always has: the main window's UM_NOMEMORY.
    platform::onOutOfMemory([] {
        if (core::hwnd && !core::hwnd->destroyed())
            core::hwnd->send(core::UM_NOMEMORY);
    });
    if (!platform::isClassRegistered(kClassName) && !Register()) {
        failStart(kRegisterFailedText);
        return nullptr;
    }
    if (!Create()) {
        failStart(kCreateFailedText);
        return nullptr;
    }
    return core::hwnd;
}

int WINMAIN() {
    if (!startProgram())
        return 0;
    return platform::runMessageLoop();
}

bool Kavrel_OnCreate(Window& window) {
    const unsigned long dwFlags = 0;
    const std::string Flags = processorText(dwFlags);
    const ProcessorClass& row = processorClass(Flags);
    platform::ScreenSize screen = platform::screenSize();
    int splashX = screen.width / 2 - 240;
    int splashY = screen.height / 2 - 144;
    platform::showSplash(splashX, splashY, row.combine, kSplashMs);

    if (!platform::setTimer(window, kClockTimer, kClockPeriodMs)) {
        platform::beep();
        platform::messageBox(&window, kNoTimerText, kNoTimerCaption, platform::Icon::Information);
        return false;
    }
    platform::ScreenSize size = platform::windowSize(window);
    int x = screen.width / 2 - size.width / 2;
    int y = screen.height / 2 - size.height / 2;
    platform::postMessage(window, core::UM_DISABLERESULTS);
    platform::moveWindow(window, x, y, size.width, size.height);
    return true;
}

void Kavrel_OnTimer(Window& window, int timerId) {
    bool iconic = window.iconic();
    std::string clock;
    if (timerId == kClockTimer) {
        clock = clockText(platform::now());
        window.item(resources::mainwin::kClock).setText(clock);
    }
    if (iconic) {
        // The calculator's random numbers start anew from the time of a minimised tick.
        calc::randomize();
        platform::drawIconText(window, clock);
    }
}

void Kavrel_OnDestroy(Window& window) {
    platform::showHelp(&window, platform::HelpCommand::Quit, 0);
    platform::killTimer(window, kClockTimer);
    platform::postQuitMessage(0);
}

}  // namespace kavrel::shell
