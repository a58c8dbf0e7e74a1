// Lists over a control's entries as assistive technology sees them: a list whose child
// count is the number of entries and whose rows are made only when a client asks for one,
// so that a list of millions of entries costs a client's query no more than a short one.
//
// The interface keeps the last rows asked for (a few hundred) and lets older ones go; a
// row's text and state are read from the view whenever they are asked, so a kept row is
// never stale, and a row beyond the entries is invalid. The entries' changes reach
// assistive technology as the view tells them, once for every batch the model gathers
// (see EntryListModel), never row by row.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <deque>
#include <unordered_map>

class QListView;

namespace kavrel::platform::qt {

// Installs, once per program, the factory that gives every list box's view (ListView over
// an EntryListModel) the interface below.
void installEntryListAccessibility();

class EntryListAccessible : public QAccessibleWidget {
  public:
    explicit EntryListAccessible(QListView* view);
    ~EntryListAccessible() override;

    int childCount() const override;
    // The interface of row `index`, made now if it is not kept; nullptr beyond the rows.
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessible::State state() const override;

    // The rows kept at most.
    static constexpr std::size_t kKeptRows = 512;

  private:
    QListView* view() const;
    void forgetRows();

    mutable std::unordered_map<int, QAccessible::Id> rows_;
    mutable std::deque<int> made_;  // the kept rows, oldest first
};

}  // namespace kavrel::platform::qt
