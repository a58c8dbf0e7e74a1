#include "platform/qt/entry_list_accessible.h"

#include <QAccessibleEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <algorithm>

#include "platform/qt/entry_list_row.h"
#include "platform/qt/list_view.h"

namespace kavrel::platform::qt {
namespace {

// Asked before the view has its model too: a list box's view is never over another model.
QAccessibleInterface* entryListFactory(const QString&, QObject* object) {
    auto* view = qobject_cast<ListView*>(object);
    return view ? new EntryListAccessible(view) : nullptr;
}

QAccessible::UpdateHandler earlierHandler = nullptr;
void tellUpdate(QAccessibleEvent* event);

// Hands an event on as it would have gone without tellUpdate: to the handler installed
// before it, or to the platform's bridge, which updateAccessibility reaches when no
// handler is installed.
void passOn(QAccessibleEvent* event) {
    if (earlierHandler) {
        earlierHandler(event);
        return;
    }
    // updateAccessibility has told a table's interface of its change before calling the
    // handler; a second time would move its rows twice. The bridge of this Qt does not
    // tell clients of such changes (they ask again), so nothing is lost.
    if (event->type() == QAccessible::TableModelChanged)
        return;
    const QAccessible::UpdateHandler top = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(top);
}

// An item view tells of a row by its number among the view's children; a long list's
// children are the rows in view, so the event is told of the row's own interface.
void tellUpdate(QAccessibleEvent* event) {
    auto* view = qobject_cast<ListView*>(event->object());
    const QAccessible::Event type = event->type();
    const bool ofRow = type == QAccessible::Focus || type == QAccessible::Selection ||
                       type == QAccessible::SelectionAdd || type == QAccessible::SelectionRemove;
    if (view && ofRow && event->child() >= 0) {
        auto* list =
            dynamic_cast<EntryListAccessible*>(QAccessible::queryAccessibleInterface(view));
        if (QAccessibleInterface* row = list ? list->row(event->child()) : nullptr) {
            QAccessibleEvent ofTheRow(row, type);
            passOn(&ofTheRow);
            return;
        }
    }
    passOn(event);
}

}  // namespace

void installEntryListAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(entryListFactory);
        earlierHandler = QAccessible::installUpdateHandler(tellUpdate);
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

int EntryListAccessible::rowCount() const {
    QListView* list = view();
    return list && list->model() ? list->model()->rowCount() : 0;
}

int EntryListAccessible::firstShown() const {
    QListView* list = view();
    const QModelIndex top = list ? list->indexAt(QPoint(1, 1)) : QModelIndex();
    return top.isValid() ? top.row() : 0;
}

int EntryListAccessible::shownCount() const {
    QListView* list = view();
    const int first = firstShown();
    int last = first + kShownAtMost - 1;
    if (list && list->isVisible() && list->viewport()->height() > 0) {
        const QModelIndex bottom = list->indexAt(QPoint(1, list->viewport()->height() - 1));
        last = bottom.isValid() ? bottom.row() : rowCount() - 1;
    }
    return std::max(0, std::min({last, rowCount() - 1, first + kShownAtMost - 1}) - first + 1);
}

int EntryListAccessible::childCount() const {
    return whole() ? rowCount() : shownCount();
}

QAccessibleInterface* EntryListAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return row(whole() ? index : firstShown() + index);
}

QAccessibleInterface* EntryListAccessible::cellAt(int row, int column) const {
    return column == 0 ? this->row(row) : nullptr;
}

QAccessibleInterface* EntryListAccessible::row(int index) const {
    if (index < 0 || index >= rowCount())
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
    if (row->view() != view() || !row->isValid())
        return -1;
    if (whole())
        return row->row();
    const int index = row->row() - firstShown();
    return index >= 0 && index < shownCount() ? index : -1;
}

QAccessibleInterface* EntryListAccessible::childAt(int x, int y) const {
    QListView* list = view();
    if (!list)
        return nullptr;
    const QModelIndex index = list->indexAt(list->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? row(index.row()) : nullptr;
}

QAccessible::State EntryListAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (QListView* list = view()) {
        state.multiSelectable = list->selectionMode() == QAbstractItemView::MultiSelection;
        state.extSelectable = list->selectionMode() == QAbstractItemView::ExtendedSelection;
    }
    return state;
}

// A long list tells how many entries it has, since its children are only those in view.
QString EntryListAccessible::text(QAccessible::Text t) const {
    QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Description && !whole())
        text = QStringLiteral("%1 entries").arg(rowCount());
    return text;
}

void* EntryListAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// The marks as runs: a list of millions marked whole is counted without listing them.
int EntryListAccessible::selectedCellCount() const {
    QListView* list = view();
    if (!list || !list->selectionModel())
        return 0;
    int count = 0;
    for (const QItemSelectionRange& range : list->selectionModel()->selection())
        count += range.height();
    return count;
}

QList<int> EntryListAccessible::selectedRows() const {
    QList<int> rows;
    QListView* list = view();
    if (!list || !list->selectionModel())
        return rows;
    for (const QItemSelectionRange& range : list->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom() && rows.size() < static_cast<int>(kKeptRows);
             ++r)
            rows.push_back(r);
    return rows;
}

QList<QAccessibleInterface*> EntryListAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (int r : selectedRows())
        cells.push_back(row(r));
    return cells;
}

bool EntryListAccessible::isRowSelected(int row) const {
    QListView* list = view();
    return list && list->selectionModel() && list->model() &&
           list->selectionModel()->isSelected(list->model()->index(row, 0));
}

bool EntryListAccessible::selectRow(int row) {
    QListView* list = view();
    if (!list || !list->selectionModel() || row < 0 || row >= rowCount())
        return false;
    const bool several = list->selectionMode() == QAbstractItemView::MultiSelection;
    list->selectionModel()->select(
        list->model()->index(row, 0),
        several ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    return true;
}

bool EntryListAccessible::unselectRow(int row) {
    QListView* list = view();
    if (!list || !list->selectionModel() || row < 0 || row >= rowCount())
        return false;
    list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Deselect);
    return true;
}

void EntryListAccessible::forgetRows() {
    for (const auto& [row, id] : rows_)
        QAccessible::deleteAccessibleInterface(id);
    rows_.clear();
    made_.clear();
}

}  // namespace kavrel::platform::qt
