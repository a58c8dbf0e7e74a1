#include "platform/qt/model_line_edit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "platform/qt/value_field_accessible.h"

namespace kavrel::platform::qt {

ModelLineEdit::ModelLineEdit(QWidget* parent, bool readOnly) : QLineEdit(parent) {
    installValueFieldAccessibility();
    setReadOnly(readOnly);
}

void ModelLineEdit::setUndo(std::function<void()> undo, std::function<bool()> canUndo) {
    undo_ = std::move(undo);
    canUndo_ = std::move(canUndo);
}

void ModelLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo)) {
        if (undo_ && !isReadOnly())
            undo_();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        event->accept();  // one step only: undo again to redo
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ModelLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const bool editable = !isReadOnly();
    QAction* undo = menu.addAction(tr("&Undo"), this, [this] {
        if (undo_)
            undo_();
    });
    undo->setEnabled(editable && canUndo_ && canUndo_());
    menu.addSeparator();
    menu.addAction(tr("Cu&t"), this, &QLineEdit::cut)->setEnabled(editable && hasSelectedText());
    menu.addAction(tr("&Copy"), this, &QLineEdit::copy)->setEnabled(hasSelectedText());
    menu.addAction(tr("&Paste"), this, &QLineEdit::paste)->setEnabled(editable);
    menu.addAction(tr("&Delete"), this, [this] { del(); })
        ->setEnabled(editable && hasSelectedText());
    menu.addSeparator();
    menu.addAction(tr("Select &All"), this, &QLineEdit::selectAll)->setEnabled(!text().isEmpty());
    menu.exec(event->globalPos());
}

}  // namespace kavrel::platform::qt
