// What a user does to a dialog, as steps of a script: each sends the messages a real
// user's action sends, in the same order. A window whose modal window is up (see
// Window::enabled) refuses every step.
#pragma once

#include <string>

#include "platform/headless/headless_platform.h"

namespace kavrel::platform::headless::user {

// Clicks a button: it takes the focus (the field that loses it is checked first); an
// automatic radio button is marked; then the command arrives. A disabled or hidden
// control cannot be clicked, and a click whose focus was taken back by a field check is
// lost, as a click is lost when a message box comes up under the mouse.
void click(Window& window, int id);
// Moves into an edit field and types a text in place of its content (nothing changes in
// a read-only field).
void type(Window& window, int id, const std::string& text);
// Moves the focus to a control.
void focus(Window& window, int id);
// The Escape key (or the window menu's Close of a dialog): the cancel command.
void escape(Window& window);

// The same actions as script steps.
Step clickStep(int id);
Step typeStep(int id, std::string text);
Step focusStep(int id);
Step escapeStep();

}  // namespace kavrel::platform::headless::user
