// A line edit whose undo is the model's one-step undo: Ctrl+Z and the context menu's Undo
// exchange the text and the undo text as the program's edit fields do, never Qt's own
// history of keystrokes.
#pragma once

#include <QLineEdit>
#include <functional>

namespace kavrel::platform::qt {

class ModelLineEdit : public QLineEdit {
    Q_OBJECT

  public:
    // A read-only field is marked so from the start: assistive technology finds it a value
    // field (see ValueFieldAccessible), never an editable one.
    ModelLineEdit(QWidget* parent, bool readOnly);

    // What Undo does and whether there is anything to undo.
    void setUndo(std::function<void()> undo, std::function<bool()> canUndo);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    std::function<void()> undo_;
    std::function<bool()> canUndo_;
};

}  // namespace kavrel::platform::qt
