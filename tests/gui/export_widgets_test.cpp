// What the desktop gives the exports: the Save As dialog (the kind's extension added to a
// bare name, the directory saved in last remembered across runs) and the lists' Copy keys.
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "platform/qt/text.h"
#include "platform/services.h"
#include "resources/info_dialog.h"
#include "resources/main_window.h"
#include "tests/gui/desktop_session.h"

namespace kavrel::testing::gui {
namespace {

namespace fs = std::filesystem;
namespace ids = resources::mainwin;
namespace info = resources::info;

class ExportWidgetsTest : public QObject, public DesktopFixture {
    Q_OBJECT

    QTemporaryDir settings;  // the user's configuration, for this test alone

    // Answers the next Save As dialog with `name` typed; lastShown: the directory it showed.
    void answerSaveDialog(const QString& name) {
        lastShown.clear();
        QTimer::singleShot(0, this, [this, name] { typeInto(name); });
    }
    void typeInto(const QString& name) {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!files) {
            QTimer::singleShot(10, this, [this, name] { typeInto(name); });
            return;
        }
        lastShown = files->directory().absolutePath();
        auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit) {
            files->reject();
            return;
        }
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString lastShown;

  private slots:
    void initTestCase() {
        quietOffscreenWarnings();
        qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    }
    void init() { QVERIFY(startDesktop(false)); }
    void cleanup() { stopDesktop(); }

    void saveAsAddsTheKindsExtensionAndRemembersTheDirectory() {
        const fs::path first = fs::path(directory.path().toStdString()) / "first";
        const fs::path other = fs::path(directory.path().toStdString()) / "other";
        fs::create_directories(first);
        fs::create_directories(other);
        const platform::SaveRequest request{"Export Results",
                                            {{"Excel workbook", "xlsx"}, {"CSV files", "csv"}},
                                            "results.xlsx",
                                            first.string()};
        answerSaveDialog(QStringLiteral("run"));
        const std::string chosen = platform::pickSaveFile(*main->model(), request);
        QCOMPARE(lastShown, QString::fromStdString(first.string()));
        QCOMPARE(QString::fromStdString(chosen),
                 QString::fromStdString((first / "run.xlsx").string()));
        // The next dialog, even of another run of the program, starts where this one saved.
        platform::SaveRequest elsewhere = request;
        elsewhere.directory = other.string();
        answerSaveDialog(QStringLiteral("named.csv"));
        QCOMPARE(QString::fromStdString(platform::pickSaveFile(*main->model(), elsewhere)),
                 QString::fromStdString((first / "named.csv").string()));
        QCOMPARE(lastShown, QString::fromStdString(first.string()));
        QVERIFY(QFile::exists(settings.path() + QStringLiteral("/Kavrel/Kavrel.conf")));
    }

    void theExportButtonWritesWhereTheDialogSays() {
        ModalAnswers boxes(*desktop, log);
        auto act = [&](const Act& a, std::vector<Modal> modals) {
            boxes.expect(modals);
            takeAct(*main, a, log);
            QVERIFY2(boxes.allAnswered(), "a modal window was not answered");
            QVERIFY2(boxes.failures().isEmpty(), qPrintable(boxes.failures().join("\n")));
        };
        act(click(ids::kOpen),
            {pickFile(fs::path(KAVREL_EXAMPLES) / "method1.txt"),
             dialog("Info",
                    {click(info::kSkip0 + 1), click(info::kMethod1), type(info::kPriceRows, "12"),
                     type(info::kPriceColumns, "3"), type(info::kQuantityRows, "12"),
                     type(info::kQuantityColumns, "3"), click(info::kOk)})});
        act(click(ids::kBegin), {});
        const fs::path book = fs::path(directory.path().toStdString()) / "desktop.xlsx";
        act(click(ids::kExport), {pickFile(book), box()});
        QVERIFY(fs::exists(book));
        QVERIFY2(!log.empty() && log.back().find("Results exported to:") != std::string::npos,
                 log.empty() ? "no box" : log.back().c_str());
    }

    void copyPutsEveryMarkedLineOnTheClipboard() {
        platform::Control& list = main->model()->item(ids::kGarpList);
        for (const char* entry : {"1998(P) and 2002(Q): 142.8940", "b", "c", "d"})
            list.addString(entry);
        settle();
        auto* view = qobject_cast<QListView*>(controlWidget(*main, ids::kGarpList));
        QVERIFY(view);
        activate(*main);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        settle();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("1998(P) and 2002(Q): 142.8940\nb\nc\nd"));
        list.selectItemRange(false, 0, 3);
        list.selectItemRange(true, 1, 1);
        list.selectItemRange(true, 3, 3);
        settle();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("b\nd"));
    }
};

}  // namespace
}  // namespace kavrel::testing::gui

QTEST_MAIN(kavrel::testing::gui::ExportWidgetsTest)
#include "export_widgets_test.moc"
