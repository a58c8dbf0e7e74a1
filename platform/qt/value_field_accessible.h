// A read-only value field (a result such as "GARP Violations") as assistive technology
// sees it: text it can read, select and copy, and nothing it can write. Qt's own interface
// of a line edit offers editing whatever the field's read-only mark says, and a client's
// write would become the person's edit of a result; this one has no editable text, so a
// write is refused at the bus (the client's call fails), and the state says read-only and
// not editable.
#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace kavrel::platform::qt {

// Installs, once per program, the factory that gives every read-only ModelLineEdit the
// interface below (the field's read-only mark is set in its constructor, before any
// interface of it is made).
void installValueFieldAccessibility();

class ValueFieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit ValueFieldAccessible(QLineEdit* edit);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  private:
    QLineEdit* edit() const;
};

}  // namespace kavrel::platform::qt
