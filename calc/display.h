// The calculator's display, the drop-down combo box 6024: its edit field holds the
// expression being built (and is the only place it lives between button presses), its
// list the history of the texts that were evaluated.
//
// Every edit deletes the selected part of the field first and then sets the new text, as
// the buttons always have; the display text is read with at most kDisplayLimit characters,
// and an edit that would make it longer is refused with a beep.
#pragma once

#include <cstddef>
#include <string>

#include "platform/window.h"

namespace kavrel::calc {

inline constexpr std::size_t kDisplayLimit = 255;

platform::Control& Display(platform::Window& calc);
// The display text, at most kDisplayLimit characters of it.
std::string ReadDisplay(platform::Window& calc);
// Deletes the selected part of the display, then sets its text to `text`.
void ReplaceDisplay(platform::Window& calc, std::string text);
// Adds `text` at the end of the history unless an entry already begins with it (compared
// without regard to case): the empty text goes in only while the history is empty.
void AddToHistory(platform::Window& calc, const std::string& text);

// The button actions that edit the display without evaluating it.
// Appends `piece` to the display text.
void AppendToDisplay(platform::Window& calc, const std::string& piece);
// Appends the generator's next value, 0 to 32767; nothing is evaluated or kept.
void AppendRandom(platform::Window& calc);
// A leading "-" becomes a space (which the parser skips); any other text gets a "-" ahead.
void ChangeSign(platform::Window& calc);
// Empties the display; the history stays.
void ClearDisplay(platform::Window& calc);

}  // namespace kavrel::calc
