// kavrel-screenshots DIR [DATAFILE SKIP METHOD ROWS GOODS]: pictures of every window of
// the desktop program after an analysis of the first example (or of the data file given),
// drawn offscreen. The README's picture comes from here.
#include <QApplication>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/qt/help_window.h"
#include "resources/about_dialog.h"
#include "resources/calc_dialog.h"
#include "resources/columns_dialog.h"
#include "resources/info_dialog.h"
#include "resources/main_window.h"
#include "resources/math_dialog.h"
#include "resources/matrix_dialog.h"
#include "resources/measures_dialog.h"
#include "resources/stats_dialog.h"
#include "resources/summary_dialog.h"
#include "tests/gui/desktop_session.h"

namespace gui = kavrel::testing::gui;
namespace platform = kavrel::platform;
namespace ids = kavrel::resources::mainwin;
namespace info = kavrel::resources::info;
namespace cols = kavrel::resources::columns;
namespace fs = std::filesystem;

namespace {

// A table of the first example's first rows, for the picture of its column choice.
fs::path writeTable(const fs::path& dir) {
    const fs::path path = dir / "prices.csv";
    std::ofstream(path) << "Year,Pfood,Pclothing,Pfuel,Qfood,Qclothing,Qfuel\n"
                           "1995,1.14,3.70,1.02,42.6,9.7,19.5\n"
                           "1996,1.51,2.83,1.02,38.3,11.8,21.3\n";
    return path;
}

// The column choice with the prices and the quantities marked by clicks, as a picture;
// then its help, and Cancel.
void pictureColumns(kavrel::platform::qt::WindowWidget& dialog, const std::string& file) {
    for (const auto& [id, rows] : {std::pair{cols::kPrices, std::vector{1, 2, 3}},
                                   std::pair{cols::kQuantities, std::vector{4, 5, 6}}}) {
        auto* view = qobject_cast<QListView*>(gui::controlWidget(dialog, id));
        for (int row : rows)
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                              view->visualRect(view->model()->index(row, 0)).center());
    }
    std::vector<std::string> log;
    gui::takeAct(dialog, gui::picture(file), log);
    gui::takeAct(dialog, gui::click(cols::kHelp), log);
    gui::takeAct(dialog, gui::click(cols::kCancel), log);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 7) {
        std::cerr << "usage: kavrel-screenshots DIR [DATAFILE SKIP METHOD ROWS GOODS]\n";
        return 2;
    }
    const bool own = argc == 7;
    const fs::path example =
        own ? fs::absolute(argv[2]) : fs::path(KAVREL_EXAMPLES) / "method1.txt";
    const int skip = own ? std::atoi(argv[3]) : 1;
    const int method = own ? std::atoi(argv[4]) : 1;
    const std::string rows = own ? argv[5] : "12";
    const std::string goods = own ? argv[6] : "3";
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    gui::quietOffscreenWarnings();
    const fs::path out = fs::absolute(argv[1]);
    fs::create_directories(out);
    auto file = [&](const char* name) { return (out / name).string(); };
    QTemporaryDir programDirectory;

    using namespace gui;
    Scenario scenario = {
        {"Kavrel", click(ids::kBegin), {box()}},  // nothing loaded: the program says so
        {"Kavrel",
         click(ids::kOpen),
         {pickFile(writeTable(programDirectory.path().toStdString())),
          handled("Columns", [&](auto& dialog) { pictureColumns(dialog, file("columns.png")); })}},
        {"Kavrel",
         click(ids::kOpen),
         {pickFile(example),
          dialog("Info",
                 {click(info::kSkip0 + skip), click(method == 2 ? info::kMethod2 : info::kMethod1),
                  type(info::kPriceRows, rows), type(info::kPriceColumns, goods),
                  type(info::kQuantityRows, rows), type(info::kQuantityColumns, goods),
                  picture(file("info.png")), click(info::kHelp), click(info::kOk)})}},
        {"Kavrel", click(ids::kBegin)},
        {"Kavrel", picture(file("main-window.png"))},
        {"Kavrel",
         click(ids::kSummary),
         {dialog("Summary", {picture(file("summary.png")), click(kavrel::resources::summary::kHelp),
                             click(kavrel::resources::summary::kOk)})}},
        {"Kavrel",
         click(ids::kMatrix),
         {dialog("Matrix",
                 {click(kavrel::resources::matrix::kCost), picture(file("matrix.png")),
                  click(kavrel::resources::matrix::kGarp), picture(file("matrix-garp.png")),
                  click(kavrel::resources::matrix::kOk)})}},
        {"Kavrel",
         click(ids::kStats),
         {dialog("Stats", {picture(file("stats.png")), click(kavrel::resources::stats::kOk)})}},
        {"Kavrel",
         click(ids::kMeasures),
         {dialog("Measures",
                 {picture(file("measures.png")), click(kavrel::resources::measures::kHelp),
                  click(kavrel::resources::measures::kOk)})}},
        {"Kavrel",
         click(ids::kConvert),
         {dialog("Math", {picture(file("math.png")), click(kavrel::resources::math::kCancel)})}},
        {"Kavrel",
         click(ids::kAbout),
         {dialog("About", {picture(file("about.png")), click(kavrel::resources::about::kOk)})}},
        {"Kavrel", click(ids::kCalculate)},
        {"Calc", click(kavrel::resources::calcbox::kSeven)},
        {"Calc", click(kavrel::resources::calcbox::kTimes)},
        {"Calc", click(kavrel::resources::calcbox::kSix)},
        {"Calc", click(kavrel::resources::calcbox::kEquals)},
        {"Calc", picture(file("calculator.png"))},
        {"Kavrel", click(ids::kHelp)},
        {"Kavrel", click(ids::kClose), {box(kavrel::platform::Answer::Cancel)}},
    };
    QStringList failures;
    Desktop desktop(programDirectory.path().toStdString());
    if (!desktop.start())
        return 1;
    std::vector<std::string> log;
    ModalAnswers answers(desktop, log);
    answers.picturesInto(out);
    for (const Action& action : scenario) {
        answers.expect(action.modals);
        if (platform::qt::WindowWidget* window = desktop.widgetNamed(action.window))
            takeAct(*window, action.act, log);
        // Each help topic that came up, as it showed.
        if (auto* help = desktop.platform().helpWindow(); help && help->isVisible()) {
            help->resize(720, 640);
            settle(50);
            QString topic = help->browser().source().fileName().chopped(5);
            help->grab().save(QString::fromStdString(file("help-")) + topic + ".png");
        }
    }
    for (const QString& failure : answers.failures())
        std::cerr << failure.toStdString() << "\n";
    return answers.failures().isEmpty() ? 0 : 1;
}
