// Long work on the desktop: Begin and the Measures dialog on 2,000 random observations run
// away from the windows' thread. The progress window comes up while the work runs, the
// event loop goes on (timers fire, the clock moves), the windows take no input meanwhile,
// Cancel ends the work and leaves no values, and the search limits typed into the dialog
// give values that say they are not proven.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "bench/demand_data.h"
#include "core/analysis_state.h"
#include "platform/qt/picture_window.h"
#include "platform/qt/text.h"
#include "platform/qt/work_runner.h"
#include "platform/services.h"
#include "resources/main_window.h"
#include "resources/measures_dialog.h"
#include "shell/export_command.h"
#include "shell/graph_window.h"
#include "shell/measures_window.h"
#include "tests/gui/desktop_session.h"

namespace kavrel::testing::gui {
namespace {

namespace ids = resources::mainwin;
namespace m = resources::measures;
using platform::qt::WindowWidget;

// The progress window of the long work under way, when it is on the screen.
QWidget* workWindow() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == platform::qt::kWorkWindowName && modal->isVisible()
               ? modal
               : nullptr;
}

QString fieldText(WindowWidget& window, int id) {
    if (auto* edit = qobject_cast<QLineEdit*>(controlWidget(window, id)))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(controlWidget(window, id)))
        return label->text();
    return {};
}

// Saves a picture of the window when KAVREL_PICTURES names a directory.
void picture(QWidget& window, const char* name) {
    const QString directory = qEnvironmentVariable("KAVREL_PICTURES");
    if (!directory.isEmpty())
        window.grab().save(directory + "/" + name);
}

// Saves a picture of `top` where it stands over `window`, when KAVREL_PICTURES names a
// directory (the offscreen screen has no picture of its own).
void pictureOver(QWidget& window, QWidget& top, const char* name) {
    const QString directory = qEnvironmentVariable("KAVREL_PICTURES");
    if (directory.isEmpty())
        return;
    QPixmap both = window.grab();
    QPainter painter(&both);
    painter.drawPixmap(top.mapToGlobal(QPoint()) - window.mapToGlobal(QPoint()), top.grab());
    painter.end();
    both.save(directory + "/" + name);
}

// What the test saw while the Measures dialog's work ran, taken on a timer inside the
// nested loops (the click on Measures returns only when the dialog has ended).
struct Seen {
    qint64 shownAfterMs = -1;    // from the click to the progress window
    bool ownerDisabled = false;  // the dialog and the main window, while it ran
    bool mainDisabled = false;
    int ticks = 0;                              // of a 50 ms timer while the work ran
    QStringList clocks;                         // the main window's clock while it ran
    QStringList progress;                       // what the progress window said
    bool cancelled = false;                     // Cancel was pressed
    qint64 cancelledAtMs = -1, endedAtMs = -1;  // from the click: Cancel, the work's end
    QString note;                               // the dialog's note after the cancelled work
    QStringList values;                         // its value fields then
    bool dialogEnabledAfter = false;
    QString keptLimited, noteLimited;  // Houtman-Maks and the note under tight limits
    bool done = false;
};

class WorkTest : public QObject, public DesktopFixture {
    Q_OBJECT

    // Random prices and quantities (2,000 observations unless asked), as read from a file.
    void loadRandomData(int goods = 3, int observations = 2000) {
        bench::DemandSpec spec;
        spec.observations = observations;
        spec.goods = goods;
        spec.random = true;
        QVERIFY(bench::loadDemandData(spec));
        core::state().szFile = "random.txt";
    }

    // Begin through its button; the box that says the Tsur test's chi-square lies beyond
    // its table is answered with OK.
    void begin() {
        ModalAnswers boxes(*desktop, log);
        boxes.expect({box()});
        press(*main, ids::kBegin);
        QVERIFY2(boxes.failures().isEmpty(), qPrintable(boxes.failures().join("\n")));
        QVERIFY2(boxes.allAnswered(), "the chi-square box did not come");
    }

    void press(WindowWidget& window, int id) {
        auto* button = qobject_cast<QAbstractButton*>(controlWidget(window, id));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

  private slots:
    void initTestCase() { quietOffscreenWarnings(); }

    void init() { QVERIFY(startDesktop(false)); }

    void cleanup() { stopDesktop(); }

    // Begin's tests run as long work and show their values once it has ended; the
    // result buttons are enabled only then.
    void beginOnLargeDataShowsItsResults() {
        loadRandomData();
        begin();
        QVERIFY(!platform::working());
        QVERIFY(main->isEnabled());
        QVERIFY(!fieldText(*main, ids::kGarpViolations).isEmpty());
        QVERIFY(main->model()->item(ids::kMeasures).enabled());
    }

    void measuresShowProgressKeepTheLoopAndCancel() {
        loadRandomData();
        begin();
        QVERIFY(main->model()->item(ids::kMeasures).enabled());
        Seen seen;
        QElapsedTimer sinceClick;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (platform::working())
                ++seen.ticks;
        });
        tick.start(50);
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] { look(seen, sinceClick); });
        watch.start(20);
        sinceClick.start();
        press(*main, ids::kMeasures);
        watch.stop();
        tick.stop();
        QVERIFY2(seen.done, "the Measures dialog did not go through its steps");
        qInfo(
            "progress shown %lld ms after the click; Cancel at %lld ms, the work ended at %lld "
            "ms; %d ticks of 50 ms meanwhile",
            seen.shownAfterMs, seen.cancelledAtMs, seen.endedAtMs, seen.ticks);
        QVERIFY(seen.shownAfterMs >= 0);
        QVERIFY(seen.ownerDisabled);
        QVERIFY(seen.mainDisabled);
        // The event loop ran all along: the timer fired and the clock moved on.
        QVERIFY2(seen.ticks >= 20, qPrintable(QString::number(seen.ticks)));
        QVERIFY2(seen.clocks.size() >= 2, qPrintable(seen.clocks.join(" / ")));
        QVERIFY2(!seen.progress.filter("Measuring: ").isEmpty(),
                 qPrintable(seen.progress.join(" / ")));
        QVERIFY(seen.cancelled);
        QCOMPARE(seen.note, platform::qt::toQt(shell::kCancelledNote));
        for (const QString& value : seen.values)
            QVERIFY2(value.isEmpty(), qPrintable(value));
        QVERIFY(seen.dialogEnabledAfter);
        QVERIFY2(seen.keptLimited.startsWith("at least ") &&
                     seen.keptLimited.endsWith(" of 2000 \u2014 not proven largest"),
                 qPrintable(seen.keptLimited));
        QVERIFY2(seen.noteLimited.startsWith("Not proven"), qPrintable(seen.noteLimited));
        // Sound afterwards: the main window takes input and its commands run.
        QVERIFY(!platform::working());
        QVERIFY(main->isEnabled());
        QVERIFY(!fieldText(*main, ids::kGarpViolations).isEmpty());
    }

    // The Efficiencies page of large data measures the CCEI and Varian's index: it is drawn
    // as long work, its progress over the picture window, the loop going on meanwhile.
    void theEfficienciesPageIsDrawnAsLongWork() {
        platform::qt::PictureWindow* window = graphOfRandomData();
        QVERIFY(window);
        qint64 shownAfterMs = -1;
        QWidget* over = nullptr;
        int ticks = 0;
        QElapsedTimer since;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!platform::working())
                return;
            ++ticks;
            if (QWidget* work = workWindow(); work && shownAfterMs < 0) {
                shownAfterMs = since.elapsed();
                over = work->parentWidget();
                pictureOver(*window, *work, "efficiencies-progress.png");
            }
        });
        watch.start(50);
        since.start();
        window->pages()->setCurrentIndex(2);  // returns once the page is drawn
        const qint64 tookMs = since.elapsed();
        watch.stop();
        qInfo("efficiencies page: %lld ms, progress after %lld ms, %d ticks of 50 ms", tookMs,
              shownAfterMs, ticks);
        QVERIFY(shownAfterMs >= 0);
        QVERIFY2(
            over == window,
            over ? qPrintable(over->objectName() + " " + over->metaObject()->className()) : "none");
        QVERIFY2(ticks >= tookMs / 50 / 2, qPrintable(QString::number(ticks)));
        QVERIFY(window->view());
        QVERIFY(!window->view()->scene().shapes.empty());
        window->close();
    }

    // Cancel under the Efficiencies page's progress stops its measures where they are:
    // the page ends within a moment, drawing nothing and saying why.
    void cancellingTheEfficienciesPageEndsItAtOnce() {
        platform::qt::PictureWindow* window = graphOfRandomData();
        QVERIFY(window);
        QElapsedTimer since;
        qint64 cancelledAtMs = -1;
        int ticks = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* work = workWindow();
            if (!work || cancelledAtMs >= 0 || ++ticks < 10)
                return;
            cancelledAtMs = since.elapsed();
            QTest::mouseClick(work->findChild<QPushButton*>(), Qt::LeftButton);
        });
        watch.start(50);
        since.start();
        window->pages()->setCurrentIndex(2);  // returns once the page has ended
        const qint64 endedAtMs = since.elapsed();
        watch.stop();
        qInfo("efficiencies page: Cancel at %lld ms, ended at %lld ms", cancelledAtMs, endedAtMs);
        QVERIFY(cancelledAtMs >= 0);
        QVERIFY2(endedAtMs - cancelledAtMs < 2000, qPrintable(QString::number(endedAtMs)));
        QVERIFY(!window->view() || window->view()->scene().shapes.empty());
        bool said = false;
        for (QLabel* label : window->findChildren<QLabel*>())
            said = said || label->text().contains(QString::fromUtf8(shell::kDrawingCancelled));
        QVERIFY(said);
        window->close();
    }

    // Export of a large run is long work too: its progress window comes up over the
    // windows, the event loop goes on, and Cancel leaves no file at all (nor its side
    // file); the export done again writes the workbook and says so.
    void exportShowsProgressAndCancelLeavesNoFile() {
        loadRandomData(10, 800);
        begin();
        const QString target = directory.filePath(QStringLiteral("export/r.xlsx"));
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        ExportSeen cancelled = exportTo(target, true);
        qInfo("cancelled export: progress after %lld ms, %d ticks of 50 ms, ended %lld ms",
              cancelled.shownAfterMs, cancelled.ticks, cancelled.endedAtMs);
        QVERIFY(cancelled.shownAfterMs >= 0);
        QVERIFY(cancelled.mainDisabled);
        QVERIFY2(cancelled.ticks >= 10, qPrintable(QString::number(cancelled.ticks)));
        QVERIFY2(!cancelled.progress.filter(QStringLiteral("Writing ")).isEmpty(),
                 qPrintable(cancelled.progress.join(" / ")));
        QVERIFY2(cancelled.boxes.isEmpty(), qPrintable(cancelled.boxes.join(" / ")));
        QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList());
        QVERIFY(main->isEnabled());

        ExportSeen whole = exportTo(target, false);
        qInfo("whole export: %lld ms, progress after %lld ms, %d ticks of 50 ms meanwhile",
              whole.endedAtMs, whole.shownAfterMs, whole.ticks);
        QCOMPARE(whole.boxes, QStringList{QStringLiteral("Results exported to:\n") + target});
        QVERIFY2(whole.progress.contains(QString::fromUtf8(shell::kCompressingWorkbook)),
                 qPrintable(whole.progress.join(" / ")));
        QVERIFY2(whole.ticks >= whole.endedAtMs / 50 / 2, qPrintable(QString::number(whole.ticks)));
        QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("r.xlsx")});
        QVERIFY(!platform::working());
    }

  private:
    // The picture window of Graph over a run of 800 random observations, active; null
    // when none came up.
    platform::qt::PictureWindow* graphOfRandomData() {
        loadRandomData(3, 800);
        begin();
        press(*main, ids::kGraph);
        platform::qt::PictureWindow* window = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* picture = qobject_cast<platform::qt::PictureWindow*>(top))
                window = picture;
        if (window)
            activate(*window);
        return window;
    }

    // What the test saw of an export, from the click on Export to its end.
    struct ExportSeen {
        qint64 shownAfterMs = -1, endedAtMs = -1;
        bool mainDisabled = false;
        int ticks = 0;
        QStringList progress, boxes;
    };

    // Export to `target` through the button and the Save As dialog; Cancel once the work
    // writes and the loop has gone on a while, when `cancel`.
    ExportSeen exportTo(const QString& target, bool cancel) {
        ExportSeen seen;
        QElapsedTimer since;
        bool named = false, pressed = false;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (platform::working())
                ++seen.ticks;
        });
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* files = qobject_cast<QFileDialog*>(modal); files && !named) {
                named = true;
                if (auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                    edit->setText(target);
                    QTest::keyClick(edit, Qt::Key_Return);
                }
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen.boxes << box->text();
                box->accept();
            } else if (QWidget* work = workWindow()) {
                if (seen.shownAfterMs < 0) {
                    seen.shownAfterMs = since.elapsed();
                    seen.mainDisabled = !main->isEnabled();
                }
                for (QLabel* label : work->findChildren<QLabel*>())
                    if (!seen.progress.contains(label->text()))
                        seen.progress << label->text();
                if (cancel && !pressed && seen.ticks >= 20 &&
                    !seen.progress.filter(QStringLiteral("Writing ")).isEmpty()) {
                    pressed = true;
                    picture(*work, "export-progress.png");
                    pictureOver(*main, *work, "export-over-main.png");
                    QTest::mouseClick(work->findChild<QPushButton*>(), Qt::LeftButton);
                }
            }
        });
        tick.start(50);
        watch.start(20);
        since.start();
        press(*main, ids::kExport);
        seen.endedAtMs = since.elapsed();
        watch.stop();
        tick.stop();
        return seen;
    }

    // One look of the watch: the steps of the dialog's session, in order.
    void look(Seen& seen, const QElapsedTimer& sinceClick) {
        WindowWidget* dialog = desktop->widgetNamed("Measures");
        if (seen.done || !dialog)
            return;
        if (QWidget* work = workWindow()) {
            if (seen.shownAfterMs < 0) {
                seen.shownAfterMs = sinceClick.elapsed();
                seen.ownerDisabled = !dialog->isEnabled();
                seen.mainDisabled = !main->isEnabled();
            }
            const QString clock = fieldText(*main, ids::kClock);
            if (!seen.clocks.contains(clock))
                seen.clocks << clock;
            for (QLabel* label : work->findChildren<QLabel*>())
                if (!seen.progress.contains(label->text()))
                    seen.progress << label->text();
            // Cancel once the clock has moved on a second and the timer has fired a while.
            if (!seen.cancelled && seen.clocks.size() >= 2 && seen.ticks >= 20) {
                picture(*work, "work-progress.png");
                auto* cancel = work->findChild<QPushButton*>();
                if (cancel) {
                    seen.cancelled = true;
                    seen.cancelledAtMs = sinceClick.elapsed();
                    QTest::mouseClick(cancel, Qt::LeftButton);
                }
            }
            return;
        }
        if (!seen.cancelled || platform::working())
            return;
        if (seen.note.isEmpty()) {
            seen.endedAtMs = sinceClick.elapsed();
            seen.note = fieldText(*dialog, m::kNote);
            for (int id : {m::kCceiGarp, m::kSarpViolations, m::kHoutmanMaks, m::kVarian,
                           m::kMoneyPumpLeast})
                seen.values << fieldText(*dialog, id);
            seen.dialogEnabledAfter = dialog->isEnabled();
            picture(*dialog, "measures-cancelled.png");
            // Tight limits: one node and one second a search.
            QTest::keyClick(controlWidget(*dialog, m::kNodeLimit), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(controlWidget(*dialog, m::kNodeLimit), "1");
            QTest::keyClick(controlWidget(*dialog, m::kSecondsLimit), Qt::Key_A,
                            Qt::ControlModifier);
            QTest::keyClicks(controlWidget(*dialog, m::kSecondsLimit), "1");
            press(*dialog, m::kCompute);  // returns once those values are shown
            seen.keptLimited = fieldText(*dialog, m::kHoutmanMaks);
            seen.noteLimited = fieldText(*dialog, m::kNote);
            picture(*dialog, "measures-not-proven.png");
            seen.done = true;
            press(*dialog, m::kOk);
        }
    }
};

}  // namespace
}  // namespace kavrel::testing::gui

QTEST_MAIN(kavrel::testing::gui::WorkTest)
#include "work_test.moc"
