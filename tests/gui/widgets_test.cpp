// The desktop program as a person works it: the keyboard, the focus and a field's check,
// the edit fields' undo, list marks, the clock, the minimised icon, help, the calculator
// beside the main window, assistive technology, and windows that go away.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/analysis_state.h"
#include "core/shell_values.h"
#include "platform/qt/help_window.h"
#include "platform/qt/picture_window.h"
#include "platform/qt/text.h"
#include "platform/services.h"
#include "resources/about_dialog.h"
#include "resources/calc_dialog.h"
#include "resources/columns_dialog.h"
#include "resources/info_dialog.h"
#include "resources/main_window.h"
#include "tests/gui/desktop_session.h"

namespace kavrel::testing::gui {
namespace {

namespace fs = std::filesystem;
namespace ids = resources::mainwin;
namespace info = resources::info;
namespace calcbox = resources::calcbox;
using platform::qt::WindowWidget;

fs::path example() {
    return fs::path(KAVREL_EXAMPLES) / "method1.txt";
}

// Waits until the condition holds, letting the event loop run; false after `ms`.
template <typename Condition>
bool waitFor(Condition condition, int ms = 3000) {
    return QTest::qWaitFor(condition, ms);
}

QString text(WindowWidget& window, int id) {
    QWidget* widget = controlWidget(window, id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    return {};
}

std::string modelText(WindowWidget& window, int id) {
    return window.model()->item(id).text();
}

// The Info dialog filled for the first example, without pressing OK.
std::vector<Act> describeFirstExample() {
    return {click(info::kSkip0 + 1),         click(info::kMethod1),
            type(info::kPriceRows, "12"),    type(info::kPriceColumns, "3"),
            type(info::kQuantityRows, "12"), type(info::kQuantityColumns, "3")};
}

// The first example as a CSV table in `dir`: its words joined by commas.
fs::path exampleAsTable(const fs::path& dir) {
    std::ifstream in(example());
    std::ofstream out(dir / "method1.csv");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string joined;
        for (std::string word; words >> word;)
            joined += (joined.empty() ? "" : ",") + word;
        out << joined << "\n";
    }
    return dir / "method1.csv";
}

// Which windows a modal window keeps the person out of.
class BlockWatch : public QObject {
  public:
    QSet<QObject*> blocked;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked)
            blocked.insert(watched);
        else if (event->type() == QEvent::WindowUnblocked)
            blocked.remove(watched);
        return false;
    }
};

}  // namespace

class WidgetsTest : public QObject, public DesktopFixture {
    Q_OBJECT

    void act(const Act& a, std::vector<Modal> modals = {}) {
        answers->expect(modals);
        takeAct(*main, a, log);
        QVERIFY2(answers->allAnswered(), "a modal window was not answered");
    }
    // Open with the first example, described by `acts` in the Info dialog.
    void open(std::vector<Act> acts) {
        act(click(ids::kOpen), {pickFile(example()), dialog("Info", std::move(acts))});
    }
    void loadAndBegin() {
        std::vector<Act> acts = describeFirstExample();
        acts.push_back(click(info::kOk));
        open(acts);
        act(click(ids::kBegin));
    }

  private slots:
    void initTestCase() { quietOffscreenWarnings(); }

    void init() { QVERIFY(startDesktop(true)); }

    void cleanup() {
        const QStringList failures = stopDesktop();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
    }

    void underlinedLettersAndTabWorkTheMainWindow() {
        // Alt+O is Open's: the file dialog comes up, and choosing nothing ends Open.
        answers->expect({pickFile({})});
        QTest::keyClick(main, Qt::Key_O, Qt::AltModifier);
        QVERIFY(waitFor([&] { return answers->allAnswered(); }));
        QVERIFY(core::state().szFile.empty());

        // Tab moves between the enabled buttons, and the model's focus follows.
        activate(*main);
        controlWidget(*main, ids::kBegin)->setFocus(Qt::TabFocusReason);
        settle();
        QCOMPARE(main->model()->focus(), ids::kBegin);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        QCOMPARE(QApplication::focusWidget(), controlWidget(*main, ids::kOpen));
        QCOMPARE(main->model()->focus(), ids::kOpen);

        // A letter that several buttons share moves the focus among them, pressing none.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        settle();
        QVERIFY(!core::hCalcBox);
        QVERIFY(core::hwnd && !core::hwnd->destroyed());
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused == controlWidget(*main, ids::kCalculate) ||
                focused == controlWidget(*main, ids::kClose));

        // With the focus on a button the letter alone will do, as in any dialog: "a"
        // presses About.
        answers->expect({dialog("About", {click(resources::about::kOk)})});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
        QVERIFY(waitFor([&] { return answers->allAnswered(); }));
        QCOMPARE(main->model()->focus(), ids::kAbout);
    }

    // A field the program writes while the person is elsewhere shows the start of its
    // text, however long, as its fields always have: the cursor at 0, not at the end.
    void anUnfocusedFieldWrittenByTheProgramShowsItsStart() {
        loadAndBegin();
        auto* rho = qobject_cast<QLineEdit*>(controlWidget(*main, ids::kRho));
        QVERIFY(rho);
        QVERIFY(!rho->hasFocus());
        main->model()->item(ids::kRho).setText(std::string(200, '7') + " the end");
        settle();
        QCOMPARE(rho->text().left(3), QString("777"));
        QCOMPARE(rho->cursorPosition(), 0);
    }

    void enterPressesTheDefaultButtonAndEscapeCancels() {
        // Enter in a field of the description is OK.
        std::vector<Act> acts = describeFirstExample();
        open(acts);  // the dialog is still open when the acts have run: Escape cancels it
        QVERIFY(core::state().szFile.empty());
        QVERIFY(!logHas("box"));

        act(click(ids::kOpen), {pickFile(example()), handled("Info", [this](WindowWidget& dialog) {
                                    for (const Act& a : describeFirstExample())
                                        takeAct(dialog, a, log);
                                    QTest::keyClick(controlWidget(dialog, info::kQuantityColumns),
                                                    Qt::Key_Return);
                                })});
        QCOMPARE(core::state().NumObs, 12.0);
        QVERIFY(!core::state().szFile.empty());

        // In the calculator, Enter is "=".
        act(click(ids::kCalculate));
        WindowWidget* calc = desktop->widgetNamed("Calc");
        QVERIFY(calc);
        takeAct(*calc, type(calcbox::kDisplay, "6*7"), log);
        QTest::keyClick(controlWidget(*calc, calcbox::kDisplay), Qt::Key_Return);
        settle();
        QCOMPARE(text(*calc, calcbox::kDisplay), QStringLiteral("42"));
        QCOMPARE(modelText(*calc, calcbox::kDisplay), std::string("42"));
    }

    void aRefusedFieldTakesTheFocusBackAndTheClickWithIt() {
        auto work = [this](WindowWidget& info) {
            WindowWidget* dialog = &info;
            answers->expect({box(), box()});
            takeAct(*dialog, type(info::kPriceRows, "x1"), log);
            // Moving on to the next field runs the check: refused, emptied, focus back.
            takeAct(*dialog, focus(info::kPriceColumns), log);
            QCOMPARE(text(*dialog, info::kPriceRows), QString());
            QCOMPARE(dialog->model()->focus(), info::kPriceRows);
            QCOMPARE(dialog->focusWidget(), controlWidget(*dialog, info::kPriceRows));
            // A click on OK whose focus the check takes back is lost: the dialog stays.
            takeAct(*dialog, type(info::kPriceRows, "y"), log);
            takeAct(*dialog, click(info::kOk), log);
            QVERIFY(!dialog->model()->ended());
            for (const Act& a : describeFirstExample())
                takeAct(*dialog, a, log);
            takeAct(*dialog, click(info::kOk), log);
        };
        act(click(ids::kOpen), {pickFile(example()), handled("Info", work)});
        QVERIFY(
            logHas("box [information] Input Error: x1 is not a number. Please enter a number."));
        QVERIFY(logHas("Input Error: y is not a number."));
        QCOMPARE(core::state().NumObs, 12.0);
    }

    void undoIsTheFieldsOneStepUndo() {
        act(click(ids::kCalculate));
        WindowWidget* calc = desktop->widgetNamed("Calc");
        QVERIFY(calc);
        takeAct(*calc, click(calcbox::kSeven), log);  // the program writes "7"
        auto* field = qobject_cast<QComboBox*>(controlWidget(*calc, calcbox::kDisplay))->lineEdit();
        field->setFocus(Qt::MouseFocusReason);
        field->end(false);
        QTest::keyClicks(field, "+8");
        QCOMPARE(modelText(*calc, calcbox::kDisplay), std::string("7+8"));
        QTest::keySequence(field, QKeySequence::Undo);  // the run of typing goes at once
        QCOMPARE(field->text(), QStringLiteral("7"));
        QCOMPARE(modelText(*calc, calcbox::kDisplay), std::string("7"));
        QTest::keySequence(field, QKeySequence::Undo);  // and comes back
        QCOMPARE(field->text(), QStringLiteral("7+8"));
        takeAct(*calc, click(calcbox::kEquals), log);
        QCOMPARE(field->text(), QStringLiteral("15"));
        QTest::keySequence(field, QKeySequence::Undo);  // a result has no undo of its own
        QCOMPARE(field->text(), QStringLiteral("15"));
    }

    void listMarksGoBothWays() {
        loadAndBegin();
        auto* view = qobject_cast<QListView*>(controlWidget(*main, ids::kGarpList));
        QVERIFY(view);
        QCOMPARE(view->model()->rowCount(), 5);
        platform::Control& list = main->model()->item(ids::kGarpList);
        QRect first = view->visualRect(view->model()->index(0, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
        QVERIFY(list.isItemSelected(0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
        QVERIFY(!list.isItemSelected(0));
        list.selectItemRange(true, 1, 2);
        settle();
        QVERIFY(view->selectionModel()->isRowSelected(1, {}));
        QVERIFY(view->selectionModel()->isRowSelected(2, {}));
        QVERIFY(!view->selectionModel()->isRowSelected(3, {}));
    }

    void theClockGoesOnUnderAModalDialog() {
        QVERIFY(waitFor([&] { return !text(*main, ids::kClock).isEmpty(); }));
        QStringList seen;
        act(click(ids::kAbout), {handled("About", [&](WindowWidget& about) {
                seen << text(*main, ids::kClock);
                // The next second shows within a second and a tick, while About is open.
                (void)QTest::qWaitFor([&] { return text(*main, ids::kClock) != seen[0]; }, 5000);
                seen << text(*main, ids::kClock);
                takeAct(about, click(resources::about::kOk), log);
            })});
        QCOMPARE(seen.size(), 2);
        QVERIFY2(seen[0] != seen[1], qPrintable(seen.join(" / ")));
        QCOMPARE(platform::qt::toQt(modelText(*main, ids::kClock)), text(*main, ids::kClock));
    }

    void aMinimisedWindowShowsTheTimeOnItsIcon() {
        const qint64 classIcon = main->windowIcon().cacheKey();
        main->showMinimized();
        QVERIFY(waitFor([&] { return main->model()->iconic(); }));
        QVERIFY(waitFor([&] { return main->windowIcon().cacheKey() != classIcon; }));
        main->showNormal();
        QVERIFY(waitFor([&] { return !main->model()->iconic(); }));
        QCOMPARE(main->windowIcon().cacheKey(), classIcon);
    }

    void helpOpensItsTopicsAndClosesWithTheProgram() {
        act(click(ids::kHelp));
        platform::qt::HelpWindow* help = desktop->platform().helpWindow();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->browser().source().fileName(), QStringLiteral("program.html"));
        QVERIFY(help->browser().toPlainText().contains("GARP"));

        std::vector<Act> acts = describeFirstExample();
        acts.push_back(click(info::kHelp));
        acts.push_back(click(info::kOk));
        open(acts);
        QCOMPARE(help->browser().source().fileName(), QStringLiteral("262.html"));
        QVERIFY(!help->windowTitle().isEmpty());

        act(click(ids::kClose));  // nothing to save yet: no question
        QVERIFY(waitFor([&] { return !help->isVisible(); }));
    }

    void theCalculatorStaysUsableBesideTheMainWindow() {
        act(click(ids::kCalculate));
        WindowWidget* calc = desktop->widgetNamed("Calc");
        QVERIFY(calc && calc->isVisible() && !calc->isModal());
        act(click(ids::kCalculate));  // a second press opens no second calculator
        QCOMPARE(desktop->widgetNamed("Calc"), calc);
        act(click(ids::kBegin), {box()});  // the main window works meanwhile
        QVERIFY(logHas("Please load a data file first"));
        takeAct(*calc, click(calcbox::kNine), log);
        QCOMPARE(text(*calc, calcbox::kDisplay), QStringLiteral("9"));
        // A modal dialog of the main window keeps the person out of the main window only.
        BlockWatch watch;
        calc->installEventFilter(&watch);
        main->installEventFilter(&watch);
        act(click(ids::kAbout), {handled("About", [&](WindowWidget& about) {
                QVERIFY(watch.blocked.contains(main));
                QVERIFY(!watch.blocked.contains(calc));
                takeAct(*calc, click(calcbox::kEight), log);
                takeAct(about, click(resources::about::kOk), log);
            })});
        QCOMPARE(text(*calc, calcbox::kDisplay), QStringLiteral("98"));
        QPointer<WindowWidget> gone(calc);
        takeAct(*calc, click(calcbox::kExit), log);
        QVERIFY(!core::hCalcBox);
        QVERIFY(waitFor([&] { return gone.isNull(); }));
    }

    // After the box of a wrong expression the person types on in the calculator: its
    // display has the focus again, and no letter reaches the main window's buttons.
    void anExpressionErrorGivesTheFocusBackToTheCalculator() {
        act(click(ids::kCalculate));
        WindowWidget* calc = desktop->widgetNamed("Calc");
        QVERIFY(calc);
        activate(*calc);
        auto* display = qobject_cast<QComboBox*>(controlWidget(*calc, calcbox::kDisplay));
        QVERIFY(display && display->lineEdit());
        display->lineEdit()->setFocus();
        QTest::keyClicks(display->lineEdit(), "(1");
        answers->expect({box()});
        takeAct(*calc, click(calcbox::kEquals), log);
        QVERIFY(waitFor([&] { return answers->allAnswered(); }));
        QVERIFY(logHas("Unbalanced Parenthesis"));
        QVERIFY(waitFor([&] { return QApplication::activeWindow() == calc; }));
        QVERIFY(waitFor([&] { return display->lineEdit()->hasFocus(); }));
        QCOMPARE(calc->model()->focus(), calcbox::kDisplay);
        // Letters typed now land in the display, not on the main window's mnemonics.
        display->lineEdit()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), "2*3");
        QCOMPARE(text(*calc, calcbox::kDisplay), QStringLiteral("2*3"));
        QVERIFY(!desktop->widgetNamed("About"));
        takeAct(*calc, click(calcbox::kExit), log);
    }

    void assistiveTechnologyReachesTheModel() {
        auto work = [this](WindowWidget& info) {
            WindowWidget* dialog = &info;
            QWidget* rows = controlWidget(*dialog, info::kPriceRows);
            QAccessibleInterface* field = QAccessible::queryAccessibleInterface(rows);
            QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Price Matrix rows"));
            field->setText(QAccessible::Value, QStringLiteral("12"));
            QCOMPARE(modelText(*dialog, info::kPriceRows), std::string("12"));
            if (QAccessibleEditableTextInterface* editable = field->editableTextInterface()) {
                editable->insertText(2, QStringLiteral("0"));
                QCOMPARE(modelText(*dialog, info::kPriceRows), std::string("120"));
            }
            // A press through the accessible action is a click.
            QAccessibleInterface* cancel =
                QAccessible::queryAccessibleInterface(controlWidget(*dialog, info::kCancel));
            QCOMPARE(cancel->text(QAccessible::Name), QStringLiteral("Cancel"));
            cancel->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        };
        act(click(ids::kOpen), {pickFile(example()), handled("Info", work)});
        QVERIFY(!desktop->widgetNamed("Info"));
        QVERIFY(core::state().szFile.empty());  // Cancel forgets the file
    }

    // The column lists of a table: the label by a click, the prices by clicks (a second
    // click unmarks), the quantities by the arrow keys and Space; OK loads what the text
    // example loads.
    void aTablesColumnsAreMarkedWithTheMouseAndTheKeys() {
        loadAndBegin();
        const QString rho = text(*main, ids::kRho);
        namespace cols = resources::columns;
        auto work = [this](WindowWidget& dialog) {
            auto* label = qobject_cast<QListView*>(controlWidget(dialog, cols::kLabel));
            auto* prices = qobject_cast<QListView*>(controlWidget(dialog, cols::kPrices));
            auto* quantities = qobject_cast<QListView*>(controlWidget(dialog, cols::kQuantities));
            QVERIFY(label && prices && quantities);
            QCOMPARE(prices->model()->rowCount(), 7);
            auto clickRow = [](QListView* view, int row) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  view->visualRect(view->model()->index(row, 0)).center());
            };
            clickRow(label, 1);  // a single choice: the first column is unmarked
            clickRow(label, 0);
            for (int row : {1, 2, 5, 3, 5})
                clickRow(prices, row);
            quantities->setFocus(Qt::TabFocusReason);
            QTest::keyClick(quantities, Qt::Key_Home);
            for (int row = 1; row < 7; ++row) {
                QTest::keyClick(quantities, Qt::Key_Down);
                QCOMPARE(quantities->currentIndex().row(), row);
                if (row >= 4)
                    QTest::keyClick(quantities, Qt::Key_Space);
            }
            settle();
            const platform::Window& model = *dialog.model();
            for (int row = 0; row < 7; ++row) {
                QCOMPARE(model.item(cols::kLabel).isItemSelected(row), row == 0);
                QCOMPARE(model.item(cols::kPrices).isItemSelected(row), row >= 1 && row <= 3);
                QVERIFY2(model.item(cols::kQuantities).isItemSelected(row) == (row >= 4),
                         qPrintable(QString::number(row)));
            }
            takeAct(dialog, click(cols::kOk), log);
        };
        act(click(ids::kOpen),
            {pickFile(exampleAsTable(directory.path().toStdString())), handled("Columns", work)});
        QVERIFY(!desktop->widgetNamed("Columns"));
        QCOMPARE(core::state().NumObs, 12.0);
        act(click(ids::kBegin));
        QCOMPARE(text(*main, ids::kRho), rho);
    }

    void closedDialogsAreFreed() {
        act(click(ids::kAbout), {dialog("About", {click(resources::about::kOk)})});
        settle(50);
        QVERIFY(!platform::findOpenDialog("About"));
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY2(widget->objectName() != "About", "the About box is still in memory");
    }

    void theGraphButtonShowsThePictureOfTheData() {
        loadAndBegin();
        act(click(ids::kGraph));
        platform::qt::PictureWindow* window = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* picture = qobject_cast<platform::qt::PictureWindow*>(top))
                window = picture;
        if (!window)
            window = main->findChild<platform::qt::PictureWindow*>();
        QVERIFY(window);
        QVERIFY(waitFor([&] { return window->isVisible(); }));
        QVERIFY(window->windowTitle().contains(QStringLiteral("method1.txt")));
        QVERIFY(window->view());
        int nodes = 0;
        for (const platform::Shape& s : window->view()->scene().shapes)
            nodes += s.role == "node";
        QCOMPARE(nodes, 12);
        const double zoom = window->view()->zoom();
        QTest::keyClick(window, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(window->view()->zoom() > zoom);
        QCOMPARE(window->view()->width(),
                 int(window->view()->scene().width * window->view()->zoom() + 0.5));
        // The other pages are drawn when first looked at.
        QCOMPARE(window->pages()->count(), 4);
        window->pages()->setCurrentIndex(2);
        QVERIFY(window->view());
        int dots = 0;
        for (const platform::Shape& s : window->view()->scene().shapes)
            dots += s.role == "dot";
        QCOMPARE(dots, 24);  // the GARPe iteration's and Varian's, for each observation
        QPointer<platform::qt::PictureWindow> guard(window);
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(waitFor([&] { return !guard; }));  // closed and freed
    }

    void largeListsAreViewsOverTheEntries() {
        loadAndBegin();
        auto* view = qobject_cast<QListView*>(controlWidget(*main, ids::kGarpList));
        platform::Control& list = main->model()->item(ids::kGarpList);
        for (int i = 0; i < 200000; ++i)
            list.addString("entry " + std::to_string(i));
        settle(50);
        QCOMPARE(view->model()->rowCount(), 200005);
        QCOMPARE(view->model()->index(200004, 0).data().toString(), QStringLiteral("entry 199999"));
        view->scrollToBottom();
        settle(50);
        const QModelIndex last = view->model()->index(200004, 0);
        QVERIFY(view->viewport()->rect().contains(view->visualRect(last)));
        list.resetContent();
        settle();
        QCOMPARE(view->model()->rowCount(), 0);
    }
};

}  // namespace kavrel::testing::gui

QTEST_MAIN(kavrel::testing::gui::WidgetsTest)
#include "widgets_test.moc"
