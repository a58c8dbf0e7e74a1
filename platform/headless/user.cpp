#include "platform/headless/user.h"

namespace kavrel::platform::headless::user {

namespace {
// A window takes the person's input while it is enabled (no modal window of its own is
// up) and has not ended.
bool takesInput(const Window& window) {
    return window.enabled() && !window.ended();
}
}  // namespace

void click(Window& window, int id) {
    Control& control = window.item(id);
    if (!control.enabled() || !control.visible() || !takesInput(window))
        return;
    window.setFocus(id);
    if (window.focus() != id || window.ended())
        return;
    if (control.kind() == ControlKind::RadioButton)
        window.checkRadio(id);
    window.command(id);
}

void type(Window& window, int id, const std::string& text) {
    Control& control = window.item(id);
    if (!control.enabled() || !control.visible() || !takesInput(window))
        return;
    window.setFocus(id);
    if (window.focus() == id && (control.row().style & style::kReadOnly) == 0)
        control.setText(text);
}

void focus(Window& window, int id) {
    if (takesInput(window))
        window.setFocus(id);
}

void escape(Window& window) {
    if (takesInput(window))
        window.command(kIdCancel);
}

Step clickStep(int id) {
    return [id](Window& w) { click(w, id); };
}
Step typeStep(int id, std::string text) {
    return [id, text = std::move(text)](Window& w) { type(w, id, text); };
}
Step focusStep(int id) {
    return [id](Window& w) { focus(w, id); };
}
Step escapeStep() {
    return [](Window& w) { escape(w); };
}

}  // namespace kavrel::platform::headless::user
