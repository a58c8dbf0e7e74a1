// The desktop program as assistive technology and the keyboard find it, in process through
// Qt's accessibility interfaces: radio buttons that are radio buttons and whose every
// change of mark the procedure hears once, value fields that are read-only (not disabled),
// a modal window's owner that takes nothing however it is pressed, and a help window the
// keyboard can leave.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>

#include "core/analysis_state.h"
#include "core/shell_values.h"
#include "platform/qt/help_window.h"
#include "platform/qt/text.h"
#include "platform/services.h"
#include "resources/about_dialog.h"
#include "resources/info_dialog.h"
#include "resources/main_window.h"
#include "tests/gui/desktop_session.h"

namespace kavrel::testing::gui {
namespace {

namespace fs = std::filesystem;
namespace ids = resources::mainwin;
namespace info = resources::info;
using platform::qt::WindowWidget;

// The clicks the fixture dialog's procedure heard, by control id.
std::vector<int> heard;

// The Info template with a procedure that only listens: its first skip choice and its
// first method are marked when it opens.
bool listeningProc(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
                   std::intptr_t lParam) {
    if (message == platform::msg::kInitDialog) {
        dialog.checkRadio(info::kSkip0);
        dialog.checkRadio(info::kMethod1);
        return true;
    }
    if (message == platform::msg::kCommand && lParam == platform::notify::kClicked)
        heard.push_back(static_cast<int>(wParam));
    return message == platform::msg::kCommand;
}

QAccessibleInterface* accessibleOf(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

bool pressAccessibly(QWidget* widget, const QString& action) {
    QAccessibleInterface* accessible = accessibleOf(widget);
    QAccessibleActionInterface* actions = accessible ? accessible->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}

// How a person marks a radio button.
enum Way { MouseOnUnmarked, MouseOnMarked, SpaceKey, ArrowKey, AccessibleToggle };

}  // namespace

class AccessibilityTest : public QObject, public DesktopFixture {
    Q_OBJECT

    // The listening dialog, shown beside the main window.
    WindowWidget* openListeningDialog() {
        platform::Window* dialog =
            platform::createModelessDialog(resources::InfoTemplate(), core::hwnd, listeningProc);
        WindowWidget* widget = dialog ? desktop->platform().widgetOf(*dialog) : nullptr;
        if (widget)
            activate(*widget);
        heard.clear();
        return widget;
    }
    void act(const Act& a, std::vector<Modal> modals = {}) {
        answers->expect(modals);
        takeAct(*main, a, log);
        QVERIFY2(answers->allAnswered(), "a modal window was not answered");
    }

  private slots:
    void initTestCase() { quietOffscreenWarnings(); }

    void init() { QVERIFY(startDesktop(true)); }

    void cleanup() {
        const QStringList failures = stopDesktop();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
    }

    void everyWayOfMarkingIsHeardOnce_data() {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("target");
        QTest::newRow("mouse on an unmarked choice") << int{MouseOnUnmarked} << info::kSkip0 + 3;
        QTest::newRow("mouse on the marked choice") << int{MouseOnMarked} << info::kSkip0;
        QTest::newRow("space key") << int{SpaceKey} << info::kSkip0 + 6;
        QTest::newRow("arrow key from the marked choice") << int{ArrowKey} << info::kSkip0 + 1;
        QTest::newRow("accessible toggle") << int{AccessibleToggle} << info::kSkip0 + 5;
        QTest::newRow("accessible toggle, other group") << int{AccessibleToggle} << info::kMethod2;
    }

    void everyWayOfMarkingIsHeardOnce() {
        QFETCH(int, way);
        QFETCH(int, target);
        WindowWidget* dialog = openListeningDialog();
        QVERIFY(dialog);
        auto* button = qobject_cast<QRadioButton*>(controlWidget(*dialog, target));
        QVERIFY(button);
        QCOMPARE(accessibleOf(button)->role(), QAccessible::RadioButton);
        switch (way) {
            case MouseOnUnmarked:
            case MouseOnMarked:
                QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                                  QPoint(button->height() / 2, button->height() / 2));
                break;
            case SpaceKey:
                button->setFocus(Qt::TabFocusReason);
                QTest::keyClick(button, Qt::Key_Space);
                break;
            case ArrowKey: {
                QWidget* marked = controlWidget(*dialog, info::kSkip0);
                marked->setFocus(Qt::TabFocusReason);
                QVERIFY(QTest::qWaitFor([&] { return marked->hasFocus(); }, 2000));
                QTest::keyClick(marked, Qt::Key_Right);
                break;
            }
            case AccessibleToggle:
                QVERIFY(pressAccessibly(button, QAccessibleActionInterface::toggleAction()));
                break;
        }
        settle();
        QCOMPARE(heard, std::vector<int>{target});
        platform::Window& model = *dialog->model();
        const bool skipGroup = target < info::kMethod1;
        const int first = skipGroup ? info::kSkip0 : info::kMethod1;
        const int last = skipGroup ? info::kSkip7 : info::kMethod2;
        for (int id = first; id <= last; ++id) {
            QCOMPARE(model.item(id).checked(), id == target);
            auto* shown = qobject_cast<QAbstractButton*>(controlWidget(*dialog, id));
            QCOMPARE(shown->isChecked(), id == target);
            QCOMPARE(accessibleOf(shown)->state().checked, id == target);
        }
        // The other group keeps its mark.
        QVERIFY(model.item(skipGroup ? info::kMethod1 : info::kSkip0).checked());
    }

    // The program's own marks show at once and are no person's doing; unmarking every
    // choice of a group leaves none shown marked.
    void theProgramsMarksShowUnheard() {
        WindowWidget* dialog = openListeningDialog();
        QVERIFY(dialog);
        platform::Window& model = *dialog->model();
        model.checkRadio(info::kSkip0 + 4);
        auto shownChecked = [&](int id) {
            return qobject_cast<QAbstractButton*>(controlWidget(*dialog, id))->isChecked();
        };
        QVERIFY(shownChecked(info::kSkip0 + 4));
        QVERIFY(!shownChecked(info::kSkip0));
        model.item(info::kSkip0 + 4).setChecked(false);
        for (int id = info::kSkip0; id <= info::kSkip7; ++id)
            QVERIFY(!shownChecked(id));
        settle();
        QVERIFY(heard.empty());
    }

    void valueFieldsAreReadOnlyReachableAndCopyable() {
        const std::string value = "2.46567e-06 and a long tail that does not fit the field";
        main->model()->item(ids::kRho).setText(value);
        auto* rho = qobject_cast<QLineEdit*>(controlWidget(*main, ids::kRho));
        QVERIFY(rho);
        QVERIFY(rho->isEnabled());
        QVERIFY(rho->isReadOnly());
        QAccessible::State state = accessibleOf(rho)->state();
        QVERIFY(!state.disabled);
        QVERIFY(state.readOnly);
        QVERIFY(!state.editable);
        QVERIFY(state.focusable);
        QCOMPARE(accessibleOf(rho)->text(QAccessible::Value), platform::qt::toQt(value));
        QAccessibleTextInterface* read = accessibleOf(rho)->textInterface();
        QVERIFY(read);
        QCOMPARE(read->text(0, read->characterCount()), platform::qt::toQt(value));

        // Assistive technology finds nothing to write with, and a write of its value is
        // refused: the field and the model keep the program's text.
        QVERIFY(!accessibleOf(rho)->editableTextInterface());
        accessibleOf(rho)->setText(QAccessible::Value, "0");
        rho->setText("0");  // as a write that reached the widget itself
        settle();
        QCOMPARE(main->model()->item(ids::kRho).text(), value);
        QCOMPARE(rho->text(), platform::qt::toQt(value));

        // Tab reaches it, and the model's focus follows.
        activate(*main);
        controlWidget(*main, ids::kBegin)->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 40 && !rho->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(rho->hasFocus());
        settle();
        QCOMPARE(main->model()->focus(), ids::kRho);

        // Its whole text copies; typing changes nothing.
        QTest::keyClick(rho, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(rho, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), platform::qt::toQt(value));
        QTest::keyClicks(rho, "x");
        QCOMPARE(main->model()->item(ids::kRho).text(), value);
        QCOMPARE(rho->text(), platform::qt::toQt(value));
    }

    // While About is up, the main window's controls show as disabled and nothing pressed
    // there reaches the program; afterwards they work and the focus is where it was.
    void aModalDialogsOwnerTakesNothing() {
        act(click(ids::kOpen), {pickFile({})});  // the model's focus is on Open now
        QCOMPARE(main->model()->focus(), ids::kOpen);
        bool checked = false;
        act(click(ids::kAbout), {handled("About", [&](WindowWidget& about) {
                QWidget* begin = controlWidget(*main, ids::kBegin);
                QVERIFY(!begin->isEnabled());
                QVERIFY(accessibleOf(begin)->state().disabled);
                // It looks as it did; Save, which the program disabled, looks disabled.
                auto looksEnabled = [](QWidget* widget) {
                    const QPalette& look = widget->palette();
                    return look.color(QPalette::Disabled, QPalette::ButtonText) ==
                           look.color(QPalette::Active, QPalette::ButtonText);
                };
                QVERIFY(looksEnabled(begin));
                QVERIFY(!looksEnabled(controlWidget(*main, ids::kSave)));
                QVERIFY(!pressAccessibly(begin, QAccessibleActionInterface::pressAction()));
                // Whatever reaches the window itself is refused too.
                main->personClicked(ids::kBegin);
                main->personClicked(ids::kCalculate);
                settle(150);
                QVERIFY(!logHas("box"));
                QVERIFY(!core::hCalcBox);
                QVERIFY(!main->takesInput());
                checked = true;
                takeAct(about, click(resources::about::kOk), log);
            })});
        QVERIFY(checked);
        QVERIFY(controlWidget(*main, ids::kBegin)->isEnabled());
        QVERIFY(!controlWidget(*main, ids::kBegin)->testAttribute(Qt::WA_SetPalette));
        QVERIFY(!controlWidget(*main, ids::kSave)->isEnabled());  // its own state stays
        QCOMPARE(main->model()->focus(), ids::kAbout);
        QCOMPARE(main->focusWidget(), controlWidget(*main, ids::kAbout));
        act(click(ids::kBegin), {box()});  // nothing loaded: the program says so
        QVERIFY(logHas("box"));
    }

    // Begin pressed through assistive technology while Data Information is up does
    // nothing (it ran on the data Open had released); the description then goes on.
    void beginUnderDataInformationDoesNothing() {
        auto describe = [&](WindowWidget& dialog) {
            QVERIFY(!pressAccessibly(controlWidget(*main, ids::kBegin),
                                     QAccessibleActionInterface::pressAction()));
            main->personClicked(ids::kBegin);
            settle(150);
            QVERIFY(!logHas("box"));
            QVERIFY(core::state().WarpNum.empty());
            QVERIFY(pressAccessibly(controlWidget(dialog, info::kSkip0 + 1),
                                    QAccessibleActionInterface::toggleAction()));
            QVERIFY(pressAccessibly(controlWidget(dialog, info::kMethod1),
                                    QAccessibleActionInterface::toggleAction()));
            for (int id : {info::kPriceRows, info::kQuantityRows})
                accessibleOf(controlWidget(dialog, id))->setText(QAccessible::Value, "12");
            for (int id : {info::kPriceColumns, info::kQuantityColumns})
                accessibleOf(controlWidget(dialog, id))->setText(QAccessible::Value, "3");
            QVERIFY(pressAccessibly(controlWidget(dialog, info::kOk),
                                    QAccessibleActionInterface::pressAction()));
            QVERIFY(QTest::qWaitFor([&] { return !desktop->widgetNamed("Info"); }, 3000));
        };
        act(click(ids::kOpen),
            {pickFile(fs::path(KAVREL_EXAMPLES) / "method1.txt"), handled("Info", describe)});
        QCOMPARE(int{core::state().LinesSkip}, 1);
        QCOMPARE(int{core::state().Method}, 1);
        QCOMPARE(core::state().NumObs, 12.0);
        act(click(ids::kBegin));
        QVERIFY(!core::state().WarpNum.empty());
    }

    // A window whose model is disabled (as under a modal window of its own) refuses what
    // assistive technology writes into it, and takes it again once enabled.
    void aDisabledWindowRefusesAccessibleWriting() {
        WindowWidget* dialog = openListeningDialog();
        QVERIFY(dialog);
        platform::Window& model = *dialog->model();
        QWidget* rows = controlWidget(*dialog, info::kPriceRows);
        model.setEnabled(false);
        QVERIFY(!rows->isEnabled());
        accessibleOf(rows)->setText(QAccessible::Value, "99");
        dialog->personClicked(info::kSkip0 + 2);
        settle();
        QCOMPARE(model.item(info::kPriceRows).text(), std::string());
        QCOMPARE(qobject_cast<QLineEdit*>(rows)->text(), QString());
        QVERIFY(heard.empty());
        QVERIFY(model.item(info::kSkip0).checked());
        // Nor do its list's marks change.
        auto* preview = qobject_cast<QAbstractItemView*>(controlWidget(*dialog, info::kPreview));
        QVERIFY(preview);
        model.item(info::kPreview).addString("a line of the file");
        settle();
        preview->selectionModel()->select(preview->model()->index(0, 0),
                                          QItemSelectionModel::Select);
        settle();
        QVERIFY(!model.item(info::kPreview).isItemSelected(0));
        QVERIFY(!preview->selectionModel()->isSelected(preview->model()->index(0, 0)));
        model.setEnabled(true);
        QVERIFY(rows->isEnabled());
        accessibleOf(rows)->setText(QAccessible::Value, "99");
        QCOMPARE(model.item(info::kPriceRows).text(), std::string("99"));
    }

    void theHelpWindowLetsTheKeyboardOut_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int{Qt::Key_Escape} << int{Qt::NoModifier};
        QTest::newRow("Ctrl+W") << int{Qt::Key_W} << int{Qt::ControlModifier};
        QTest::newRow("Alt+L, Close's letter") << int{Qt::Key_L} << int{Qt::AltModifier};
    }

    void theHelpWindowLetsTheKeyboardOut() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        act(click(ids::kHelp));
        platform::qt::HelpWindow* help = desktop->platform().helpWindow();
        QVERIFY(help && help->isVisible());
        activate(*help);
        QPushButton* close = nullptr;
        for (QPushButton* button : help->findChildren<QPushButton*>())
            if (platform::qt::withoutMnemonic(button->text()) == QStringLiteral("Close"))
                close = button;
        QVERIFY(close);
        QCOMPARE(close->text(), QStringLiteral("C&lose"));

        // From the page's top, Shift+Tab reaches Close at once; Tab goes through the
        // page's links and on to the buttons.
        help->browser().setFocus(Qt::TabFocusReason);
        QTest::keyClick(&help->browser(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), close);
        help->browser().setFocus(Qt::TabFocusReason);
        QSet<QWidget*> reached;
        for (int i = 0; i < 200 && !reached.contains(close); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.insert(QApplication::focusWidget());
        }
        QVERIFY(reached.contains(close));

        // The keys close it from the page as from a button.
        help->browser().setFocus(Qt::TabFocusReason);
        QTest::keyClick(&help->browser(), static_cast<Qt::Key>(key),
                        static_cast<Qt::KeyboardModifiers>(modifiers));
        QVERIFY(QTest::qWaitFor([&] { return !help->isVisible(); }, 2000));
    }
};

}  // namespace kavrel::testing::gui

QTEST_MAIN(kavrel::testing::gui::AccessibilityTest)
#include "accessibility_test.moc"
