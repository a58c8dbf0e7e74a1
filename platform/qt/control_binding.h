// One control of a window as a Qt widget, kept in step with the control's model both ways:
// what the program writes into the model shows at once, and what a person does at the
// widget (typing, pasting, clicking, keys, assistive technology) reaches the model and the
// window's procedure with the messages it expects.
#pragma once

#include <QObject>
#include <QPalette>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/control.h"

namespace kavrel::platform::qt {

class WindowWidget;

class ControlBinding : public QObject, public ControlObserver {
    Q_OBJECT

  public:
    ControlBinding(Control& control, WindowWidget& window);
    ~ControlBinding() override;

    // The widget at the control's place; the widget that takes the keyboard focus.
    virtual QWidget* widget() const = 0;
    virtual QWidget* focusWidget() const { return widget(); }

    int id() const { return id_; }
    // The widget stands at its place now (what depends on its size is made here).
    virtual void placed() {}
    // Gives the widget the control's accessible name: the template's name for it, or its
    // text without the & marks.
    void nameForAssistiveTechnology();
    // The model, or nullptr once its window is gone.
    Control* control() const { return control_; }
    void detach();

    void controlChanged(Control& control, Change what) final;
    // True while a change of the model is being shown: the widget's own signals then are
    // not a person's doing.
    bool showingModel() const { return showing_; }

  protected:
    // Shows a change of the model (showingModel() is true meanwhile).
    virtual void show(Change what) = 0;
    // The enabled and visible states; called once the widget exists, and on each change of
    // them or of the window's enabled state.
    void showCommonState();

    WindowWidget& window_;

  private:
    // While its window is blocked by a modal window, an enabled control is drawn with its
    // enabled colours; the palette it had before comes back after.
    void keepEnabledLook();
    void restoreLook();

    Control* control_;
    int id_;
    bool showing_ = false;
    std::optional<QPalette> lookBefore_;
};

// The binding for a control of any kind; the widget is made a child of `parent`.
std::unique_ptr<ControlBinding> makeBinding(Control& control, WindowWidget& window,
                                            QWidget* parent);

}  // namespace kavrel::platform::qt
