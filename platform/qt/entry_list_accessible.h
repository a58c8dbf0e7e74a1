// Lists over a control's entries as assistive technology sees them. A list of up to
// kWholeTree entries has one child per entry. A longer one (the GARP list of 2,000
// observations has two million) would keep a client that walks the tree, one request per
// child, busy for minutes: its children are the rows in view only, and every entry is
// reached through the list's table interface (rowCount: the number of entries;
// cellAt(row, 0): that entry), as a list whose rows come and go with scrolling.
//
// A row's interface is made only when a client asks for it; the last kKeptRows are kept,
// older ones let go. A row reads its text and state from the view whenever asked, so a
// kept row is never stale, and a row beyond the entries is invalid. The entries' changes
// reach assistive technology as the view tells them, once for every batch the model
// gathers (see EntryListModel), never row by row.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <deque>
#include <unordered_map>

class QListView;

namespace kavrel::platform::qt {

// Installs, once per program, the factory that gives every list box's view (ListView over
// an EntryListModel) the interface below, and the handler that tells a list's row events
// (focus, marks) of the row's own interface.
void installEntryListAccessibility();

class EntryListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    static constexpr int kWholeTree = 1000;
    static constexpr int kShownAtMost = 100;  // children of a long list, at most
    static constexpr std::size_t kKeptRows = 512;

    explicit EntryListAccessible(QListView* view);
    ~EntryListAccessible() override;

    // The rows that are children: all of them, or for a long list those in view.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // Every entry, by its row.
    QAccessibleInterface* row(int row) const;

    // The table of one column whose rows are the entries.
    QAccessibleInterface* cellAt(int row, int column) const override;
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return 1; }
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    QListView* view() const;
    // The first row in view and how many are, for a long list.
    int firstShown() const;
    int shownCount() const;
    bool whole() const { return rowCount() <= kWholeTree; }
    void forgetRows();

    mutable std::unordered_map<int, QAccessible::Id> rows_;
    mutable std::deque<int> made_;  // the kept rows, oldest first
};

}  // namespace kavrel::platform::qt
