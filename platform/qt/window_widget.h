// One window of the program (the main window or a dialog) as a Qt widget, built from its
// template by the dialog-unit rule, with one binding per control. The window's procedure
// gets what a person does as the messages it expects: commands (clicks, Enter, Escape,
// the window menu's Close), lost focus, and the main window's close message.
#pragma once

#include <QDialog>
#include <QIcon>
#include <memory>
#include <optional>
#include <vector>

#include "platform/assets.h"
#include "platform/qt/control_binding.h"
#include "platform/qt/dialog_units.h"
#include "platform/window.h"

class QEventLoop;

namespace kavrel::platform::qt {

class WindowWidget : public QDialog, public WindowObserver {
    Q_OBJECT

  public:
    WindowWidget(Window& window, QWidget* owner, const Assets& assets);
    ~WindowWidget() override;

    // The model, or nullptr once the program destroyed the window.
    Window* model() const { return window_; }
    const Assets& assets() const { return assets_; }
    const DialogUnits& units() const { return units_; }
    // The binding of the control with this id, or of the template's row; nullptr if none.
    ControlBinding* binding(int id) const;
    ControlBinding* bindingAt(std::size_t row) const;

    // The model window was destroyed: the widget stops listening and goes away.
    void detach();
    // Runs a nested event loop until the model dialog has ended.
    void runModal();
    // Shows a modeless window as a window of its own beside its owner, so that the
    // owner's modal dialogs, which keep the person out of the owner, leave it usable.
    void showBeside();

    // What a person does: a click on a button, any other act at a control. Both first let
    // a pending focus move reach the model, as it would have before the act.
    void personClicked(int id);
    void personActs();
    // False while the window takes nothing a person does: a modal window of its own is up
    // (the model window is disabled), or it has ended or gone. A binding that sees a
    // person's change then shows the model's state again.
    bool takesInput() const;
    // Shows the model's marks on every radio button (after a click the procedure may have
    // answered otherwise, or a disabled window refused).
    void showRadioMarks();

    void windowChanged(Window& window, WindowChange what) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

  private:
    void build();
    void groupRadioButtons();
    void showInputState();
    void personFocused(int id, Qt::FocusReason reason);
    void flushFocus();
    void followModelFocus();
    // The command Enter sends: the focused push button's, else the default button's,
    // else OK's.
    int enterCommand() const;
    // A letter typed while the focus is on a button: the button underlined with it is
    // pressed, or, when several are, the focus moves on to the next of them.
    bool pressMnemonic(QChar letter);
    void sendCommand(int id);

    Window* window_;
    const Assets& assets_;
    DialogUnits units_;
    std::vector<std::unique_ptr<ControlBinding>> bindings_;
    std::optional<int> pendingFocus_;
    bool followingModel_ = false;
    bool closingByProgram_ = false;
    QEventLoop* modalLoop_ = nullptr;
    QIcon classIcon_;
};

}  // namespace kavrel::platform::qt
