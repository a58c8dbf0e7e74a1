#include "platform/qt/value_field_accessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

#include "platform/qt/model_line_edit.h"

namespace kavrel::platform::qt {
namespace {

QAccessibleInterface* valueFieldFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(ModelLineEdit::staticMetaObject.className()))
        return nullptr;
    auto* edit = qobject_cast<ModelLineEdit*>(object);
    return edit && edit->isReadOnly() ? new ValueFieldAccessible(edit) : nullptr;
}

}  // namespace

void installValueFieldAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(valueFieldFactory);
        return true;
    }();
    (void)installed;
}

ValueFieldAccessible::ValueFieldAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

QLineEdit* ValueFieldAccessible::edit() const {
    return static_cast<QLineEdit*>(widget());
}

QAccessible::State ValueFieldAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.selectableText = true;
    return state;
}

QString ValueFieldAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return edit()->text();
    return QAccessibleWidget::text(t);
}

void ValueFieldAccessible::setText(QAccessible::Text, const QString&) {}  // read-only

void* ValueFieldAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void ValueFieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !edit()->hasSelectedText())
        return;
    *startOffset = edit()->selectionStart();
    *endOffset = *startOffset + static_cast<int>(edit()->selectedText().size());
}

int ValueFieldAccessible::selectionCount() const {
    return edit()->hasSelectedText() ? 1 : 0;
}

void ValueFieldAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void ValueFieldAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        edit()->deselect();
}

void ValueFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0)
        edit()->setSelection(startOffset, endOffset - startOffset);
}

int ValueFieldAccessible::cursorPosition() const {
    return edit()->cursorPosition();
}

void ValueFieldAccessible::setCursorPosition(int position) {
    edit()->setCursorPosition(position);
}

QString ValueFieldAccessible::text(int startOffset, int endOffset) const {
    const QString whole = edit()->text();
    if (endOffset < 0 || endOffset > whole.size())
        endOffset = static_cast<int>(whole.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return whole.mid(startOffset, endOffset - startOffset);
}

int ValueFieldAccessible::characterCount() const {
    return static_cast<int>(edit()->text().size());
}

// The character's box from the field's font, counted from the field's text margin; the
// field shows the start of its text unless the person moved within it.
QRect ValueFieldAccessible::characterRect(int offset) const {
    const QString whole = edit()->text();
    if (offset < 0 || offset >= whole.size())
        return {};
    const QFontMetrics metrics(edit()->font());
    const QRect inside = edit()->contentsRect().marginsRemoved(edit()->textMargins());
    const int x = inside.x() + metrics.horizontalAdvance(whole.left(offset));
    const QRect box(x, inside.y() + (inside.height() - metrics.height()) / 2,
                    metrics.horizontalAdvance(whole.at(offset)), metrics.height());
    return QRect(edit()->mapToGlobal(box.topLeft()), box.size());
}

int ValueFieldAccessible::offsetAtPoint(const QPoint& point) const {
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

void ValueFieldAccessible::scrollToSubstring(int startIndex, int) {
    edit()->setCursorPosition(startIndex);
}

QString ValueFieldAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

}  // namespace kavrel::platform::qt
