// The result panel of the main window: emptied by Clear, restored by Undo.
#pragma once

#include "platform/window.h"

namespace kavrel::reports {

// Empties the panel's text fields (each keeps its text as its undo text) and lists, and
// disables Save and Clear. The result buffers are not touched. Returns 1.
int ClearTerms(platform::Window& window);
// Undoes each text field and refills the lists from the result buffers.
void UndoTerms(platform::Window& window);

}  // namespace kavrel::reports
