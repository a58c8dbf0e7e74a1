#include "platform/qt/control_binding.h"

#include "platform/qt/bindings.h"
#include "platform/qt/text.h"
#include "platform/qt/window_widget.h"

namespace kavrel::platform::qt {

ControlBinding::ControlBinding(Control& control, WindowWidget& window)
    : window_(window), control_(&control), id_(control.id()) {
    control.setObserver(this);
}

ControlBinding::~ControlBinding() {
    detach();
}

void ControlBinding::detach() {
    if (control_)
        control_->setObserver(nullptr);
    control_ = nullptr;
}

void ControlBinding::controlChanged(Control& control, Change what) {
    if (&control != control_)
        return;
    bool was = showing_;
    showing_ = true;
    if (what == Change::Enabled || what == Change::Visible)
        showCommonState();
    else
        show(what);
    showing_ = was;
}

void ControlBinding::showCommonState() {
    // A window whose modal window is up takes no input: its controls are disabled, and
    // assistive technology reads them so. They look as they did, as the window system
    // drew a modal window's owner; a control the program disabled looks disabled.
    const Window* owner = window_.model();
    const bool blocked = owner && !owner->enabled();
    QWidget* shown = widget();
    shown->setEnabled(control_->enabled() && !blocked);
    if (blocked && control_->enabled())
        keepEnabledLook();
    else
        restoreLook();
    shown->setVisible(control_->visible());
}

void ControlBinding::keepEnabledLook() {
    if (lookBefore_)
        return;
    QWidget* shown = widget();
    lookBefore_ = shown->palette();
    QPalette look = shown->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto which = static_cast<QPalette::ColorRole>(role);
        look.setColor(QPalette::Disabled, which, look.color(QPalette::Active, which));
    }
    shown->setPalette(look);
}

void ControlBinding::restoreLook() {
    if (!lookBefore_)
        return;
    widget()->setPalette(*lookBefore_);
    lookBefore_.reset();
}

void ControlBinding::nameForAssistiveTechnology() {
    const ControlTemplate& row = control_->row();
    QString name = row.name.empty() ? withoutMnemonic(toQt(row.text)) : toQt(row.name);
    if (name.isEmpty() && row.kind == ControlKind::BlackLine)
        name = QStringLiteral("Separator");
    widget()->setAccessibleName(name);
    if (focusWidget() != widget())
        focusWidget()->setAccessibleName(name);
}

std::unique_ptr<ControlBinding> makeBinding(Control& control, WindowWidget& window,
                                            QWidget* parent) {
    switch (control.kind()) {
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton:
        case ControlKind::RadioButton:
            return makeButtonBinding(control, window, parent);
        case ControlKind::Edit:
            return makeEditBinding(control, window, parent);
        case ControlKind::ComboBox:
            return makeComboBinding(control, window, parent);
        case ControlKind::ListBox:
            return makeListBinding(control, window, parent);
        case ControlKind::StaticText:
        case ControlKind::GroupBox:
        case ControlKind::Icon:
        case ControlKind::BlackLine:
            break;
    }
    return makeStaticBinding(control, window, parent);
}

}  // namespace kavrel::platform::qt
