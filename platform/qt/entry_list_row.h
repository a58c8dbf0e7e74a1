// One row of a list over a control's entries, for assistive technology: its text is the
// entry's, its state the view's marks and focus, read whenever asked.
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class QListView;

namespace kavrel::platform::qt {

class EntryListRow : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    EntryListRow(QListView* view, int row);

    int row() const { return row_; }
    QListView* view() const { return view_; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // Marking and unmarking the row, as a click with Ctrl does.
    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<QListView> view_;
    int row_;
};

}  // namespace kavrel::platform::qt
