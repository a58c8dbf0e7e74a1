#include "platform/qt/entry_list_accessible.h"

#include <QListView>

#include "platform/qt/entry_list_row.h"
#include "platform/qt/list_view.h"

namespace kavrel::platform::qt {
namespace {

// Asked before the view has its model too: a list box's view is never over another model.
QAccessibleInterface* entryListFactory(const QString&, QObject* object) {
    auto* view = qobject_cast<ListView*>(object);
    return view ? new EntryListAccessible(view) : nullptr;
}

}  // namespace

void installEntryListAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(entryListFactory);
        return true;
    }();
    (void)installed;
}

EntryListAccessible::EntryListAccessible(QListView* view)
    : QAccessibleWidget(view, QAccessible::List) {}

EntryListAccessible::~EntryListAccessible() {
    forgetRows();
}

QListView* EntryListAccessible::view() const {
    return static_cast<QListView*>(widget());
}

int EntryListAccessible::childCount() const {
    QListView* list = view();
    return list && list->model() ? list->model()->rowCount() : 0;
}

QAccessibleInterface* EntryListAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    if (auto kept = rows_.find(index); kept != rows_.end())
        if (QAccessibleInterface* row = QAccessible::accessibleInterface(kept->second))
            return row;
    while (made_.size() >= kKeptRows) {
        auto oldest = rows_.find(made_.front());
        made_.pop_front();
        if (oldest != rows_.end()) {
            QAccessible::deleteAccessibleInterface(oldest->second);
            rows_.erase(oldest);
        }
    }
    auto* row = new EntryListRow(view(), index);
    rows_[index] = QAccessible::registerAccessibleInterface(row);
    made_.push_back(index);
    return row;
}

int EntryListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || child->role() != QAccessible::ListItem)
        return -1;
    const auto* row = static_cast<const EntryListRow*>(child);
    return row->view() == view() && row->isValid() ? row->row() : -1;
}

QAccessibleInterface* EntryListAccessible::childAt(int x, int y) const {
    QListView* list = view();
    if (!list)
        return nullptr;
    const QModelIndex index = list->indexAt(list->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessible::State EntryListAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (QListView* list = view()) {
        state.multiSelectable = list->selectionMode() == QAbstractItemView::MultiSelection;
        state.extSelectable = list->selectionMode() == QAbstractItemView::ExtendedSelection;
    }
    return state;
}

void EntryListAccessible::forgetRows() {
    for (const auto& [row, id] : rows_)
        QAccessible::deleteAccessibleInterface(id);
    rows_.clear();
    made_.clear();
}

}  // namespace kavrel::platform::qt
