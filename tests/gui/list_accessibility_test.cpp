// What assistive technology reads of a list box: a short list's entries as its children;
// a long one's rows in view as its children and every entry through its table, each row's
// interface made when asked and reading the entry it stands for.
#include <QAccessible>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <string>

#include "platform/qt/entry_list_accessible.h"
#include "platform/qt/window_widget.h"
#include "resources/assets.h"
#include "resources/main_window.h"
#include "tests/gui/desktop_session.h"

namespace kavrel::testing::gui {
namespace {

namespace ids = resources::mainwin;
using platform::qt::EntryListAccessible;

std::string entry(long i) {
    return std::to_string(i % 9000 + 1000) + "(P) and " + std::to_string(i) + "(Q): 142.8940";
}

QString text(QAccessibleInterface* node) {
    return node ? node->text(QAccessible::Name) : QStringLiteral("(none)");
}

}  // namespace

class ListAccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { quietOffscreenWarnings(); }

    void listsAnswerCountsAndRows_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("asked");
        QTest::newRow("short") << 12 << 7;
        QTest::newRow("at the bound") << EntryListAccessible::kWholeTree << 999;
        QTest::newRow("long") << 300'000 << 271'828;
    }

    void listsAnswerCountsAndRows() {
        QFETCH(int, entries);
        QFETCH(int, asked);
        platform::Window model(resources::MainWindowTemplate(), nullptr, nullptr);
        platform::qt::WindowWidget window(model, nullptr, resources::programAssets());
        window.show();
        platform::Control& list = model.item(ids::kGarpList);
        for (long i = 0; i < entries; ++i)
            list.addString(entry(i));
        QCoreApplication::processEvents();
        auto* view = qobject_cast<QListView*>(controlWidget(window, ids::kGarpList));
        QVERIFY(view);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::List);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("GARP Violations list"));

        QAccessibleTableInterface* table = accessible->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), entries);
        QAccessibleInterface* row = table->cellAt(asked, 0);
        QCOMPARE(text(row), QString::fromStdString(entry(asked)));
        QCOMPARE(row->role(), QAccessible::ListItem);
        QCOMPARE(row->parent(), accessible);
        QVERIFY(!table->cellAt(entries, 0));

        const bool whole = entries <= EntryListAccessible::kWholeTree;
        const int children = accessible->childCount();
        if (whole) {
            QCOMPARE(children, entries);
            QCOMPARE(text(accessible->child(asked)), QString::fromStdString(entry(asked)));
            QCOMPARE(accessible->indexOfChild(row), asked);
        } else {
            // The rows in view, from the top one down: scrolled, the children follow.
            QVERIFY(children > 0 && children < 60);
            view->scrollTo(view->model()->index(asked, 0), QAbstractItemView::PositionAtTop);
            QCOMPARE(text(accessible->child(0)), QString::fromStdString(entry(asked)));
            QCOMPARE(accessible->indexOfChild(row), 0);
            QCOMPARE(text(accessible->child(2)), QString::fromStdString(entry(asked + 2)));
            QVERIFY(!accessible->child(accessible->childCount()));
            QVERIFY(accessible->text(QAccessible::Description).contains(QString::number(entries)));
        }

        // Marked through the table, the entry is marked in the program's list.
        QVERIFY(table->selectRow(asked));
        QVERIFY(list.isItemSelected(static_cast<std::size_t>(asked)));
        QVERIFY(row->state().selected);
        QCOMPARE(table->selectedCellCount(), 1);

        // Emptied, the row stands for no entry.
        list.resetContent();
        QCoreApplication::processEvents();
        QVERIFY(!row->isValid());
        QCOMPARE(accessible->childCount(), 0);
    }

    // A list the program gave no sideways extent scrolls as far as its widest entry.
    void entriesWiderThanTheListScrollIntoView() {
        platform::Window model(resources::MainWindowTemplate(), nullptr, nullptr);
        platform::qt::WindowWidget window(model, nullptr, resources::programAssets());
        window.show();
        platform::Control& list = model.item(ids::kWarpPairsIJ);
        const std::string wide = "1999(P) - 2000(Q): 0.99752 and a good deal more to be read";
        for (const std::string& text : {entry(1), wide, entry(2)})
            list.addString(text);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        auto* view = qobject_cast<QListView*>(controlWidget(window, ids::kWarpPairsIJ));
        QVERIFY(view);
        const int needed = view->fontMetrics().horizontalAdvance(QString::fromStdString(wide));
        QVERIFY(needed > view->viewport()->width());
        QVERIFY(view->horizontalScrollBar()->isVisible());
        QVERIFY(view->horizontalScrollBar()->maximum() + view->viewport()->width() >= needed);
        // Emptied, nothing is left to scroll to.
        list.resetContent();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    }
};

}  // namespace kavrel::testing::gui

QTEST_MAIN(kavrel::testing::gui::ListAccessibilityTest)
#include "list_accessibility_test.moc"
