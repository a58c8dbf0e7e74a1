// Push buttons, the default button and radio buttons. A click reaches the window's
// procedure as the button's command, after the focus has moved to the button: a field
// check that takes the focus back swallows the click, as a real box under the mouse does.
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

#include "platform/qt/bindings.h"
#include "platform/qt/text.h"
#include "platform/qt/window_widget.h"

namespace kavrel::platform::qt {
namespace {

class PushButtonBinding : public ControlBinding {
  public:
    PushButtonBinding(Control& control, WindowWidget& window, QWidget* parent)
        : ControlBinding(control, window), button_(new QPushButton(toQt(control.text()), parent)) {
        // Enter presses the focused button or the default one: the window decides.
        button_->setAutoDefault(false);
        button_->setDefault(control.kind() == ControlKind::DefaultPushButton);
        QObject::connect(button_, &QPushButton::clicked, this,
                         [this] { window_.personClicked(id()); });
        showCommonState();
    }
    QWidget* widget() const override { return button_; }

  protected:
    void show(Change what) override {
        if (what == Change::Text)
            button_->setText(toQt(control()->text()));
    }

  private:
    QPushButton* button_;
};

// Radio buttons: the window groups the runs of them into exclusive groups (see
// WindowWidget), so that assistive technology knows them as radio buttons; the model says
// which one is marked. Every change of the mark a person makes, by mouse, keys or an
// assistive technology's action, reaches the procedure once as the button's click; so
// does a click on the button already marked, which changes nothing.
class RadioBinding : public ControlBinding {
  public:
    RadioBinding(Control& control, WindowWidget& window, QWidget* parent)
        : ControlBinding(control, window), button_(new QRadioButton(toQt(control.text()), parent)) {
        button_->setAutoExclusive(true);
        // A press starts a click; its mark, if it changes, is heard before the click ends.
        QObject::connect(button_, &QAbstractButton::pressed, this, [this] { heard_ = false; });
        QObject::connect(button_, &QAbstractButton::toggled, this, [this](bool marked) {
            if (!marked || showingModel())
                return;
            heard_ = true;
            personMarked();
        });
        QObject::connect(button_, &QAbstractButton::clicked, this, [this] {
            if (!heard_)
                personMarked();
            heard_ = false;
        });
        show(Change::Checked);
        showCommonState();
    }
    QWidget* widget() const override { return button_; }

  protected:
    void show(Change what) override {
        if (what == Change::Checked)
            showMark(control()->checked());
        else if (what == Change::Text)
            button_->setText(toQt(control()->text()));
    }

  private:
    void personMarked() {
        window_.personClicked(id());
        // Whatever the procedure made of the click, or a window that took no input, the
        // model's marks are the ones shown.
        window_.showRadioMarks();
    }

    // An exclusive group keeps its marked button marked: the model's unmarking goes past it.
    void showMark(bool marked) {
        if (button_->isChecked() == marked)
            return;
        if (marked) {
            button_->setChecked(true);
            return;
        }
        QButtonGroup* group = button_->group();
        const bool exclusive = group ? group->exclusive() : button_->autoExclusive();
        if (group)
            group->setExclusive(false);
        else
            button_->setAutoExclusive(false);
        button_->setChecked(false);
        if (group)
            group->setExclusive(exclusive);
        else
            button_->setAutoExclusive(exclusive);
    }

    QRadioButton* button_;
    bool heard_ = false;  // the mark changed during the click under way
};

}  // namespace

std::unique_ptr<ControlBinding> makeButtonBinding(Control& control, WindowWidget& window,
                                                  QWidget* parent) {
    if (control.kind() == ControlKind::RadioButton)
        return std::make_unique<RadioBinding>(control, window, parent);
    return std::make_unique<PushButtonBinding>(control, window, parent);
}

}  // namespace kavrel::platform::qt
