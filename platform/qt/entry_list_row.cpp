#include "platform/qt/entry_list_row.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QWidget>

namespace kavrel::platform::qt {

EntryListRow::EntryListRow(QListView* view, int row) : view_(view), row_(row) {}

bool EntryListRow::isValid() const {
    return view_ && view_->model() && row_ >= 0 && row_ < view_->model()->rowCount();
}

QWindow* EntryListRow::window() const {
    return view_ ? view_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* EntryListRow::parent() const {
    return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr;
}

QString EntryListRow::text(QAccessible::Text t) const {
    if (!isValid() || t != QAccessible::Name)
        return {};
    return view_->model()->index(row_, 0).data(Qt::DisplayRole).toString();
}

QRect EntryListRow::rect() const {
    if (!isValid())
        return {};
    const QRect shown = view_->visualRect(view_->model()->index(row_, 0));
    return QRect(view_->viewport()->mapToGlobal(shown.topLeft()), shown.size());
}

QAccessible::State EntryListRow::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const QModelIndex index = view_->model()->index(row_, 0);
    state.selectable = view_->selectionMode() != QAbstractItemView::NoSelection;
    state.selected = view_->selectionModel() && view_->selectionModel()->isSelected(index);
    state.focusable = true;
    state.focused = view_->hasFocus() && view_->currentIndex() == index;
    const QRect shown = view_->visualRect(index);
    if (!view_->isVisible() || !view_->viewport()->rect().intersects(shown))
        state.offscreen = true;
    state.disabled = !view_->isEnabled();
    return state;
}

void* EntryListRow::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList EntryListRow::actionNames() const {
    return {toggleAction()};
}

void EntryListRow::doAction(const QString& name) {
    if (name != toggleAction() || !isValid() || !view_->isEnabled() || !view_->selectionModel())
        return;
    const QModelIndex index = view_->model()->index(row_, 0);
    const bool several = view_->selectionMode() == QAbstractItemView::MultiSelection ||
                         view_->selectionMode() == QAbstractItemView::ExtendedSelection;
    const auto how = several ? QItemSelectionModel::Toggle : QItemSelectionModel::ClearAndSelect;
    view_->selectionModel()->select(index, how);
}

}  // namespace kavrel::platform::qt
