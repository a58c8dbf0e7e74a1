// The desktop platform drawn offscreen, for programs that measure what a person waits for
// (the benchmarks) without speaking Qt themselves: this header names no Qt type.
#pragma once

#include <functional>
#include <memory>

#include "platform/assets.h"
#include "platform/window.h"

namespace kavrel::platform::qt {

class OffscreenDesktop {
  public:
    // Makes the application (offscreen unless QT_QPA_PLATFORM names another platform) and
    // installs the desktop platform, without a splash; uninstalls it at the end.
    OffscreenDesktop(int& argc, char** argv, const Assets& assets);
    ~OffscreenDesktop();
    OffscreenDesktop(const OffscreenDesktop&) = delete;
    OffscreenDesktop& operator=(const OffscreenDesktop&) = delete;

    // Lets the event loop run: posted messages, the lists' updates, painting.
    void settle();
    // The rows the view of list `id` of a window shows.
    int shownRows(const Window& window, int id) const;
    // Draws the view of list `id` at once, as the screen would.
    void draw(const Window& window, int id);
    // Scrolls the view of list `id` to its last row, to its first, or half way sideways.
    enum class Scroll { ToBottom, ToTop, HalfSideways };
    void scroll(const Window& window, int id, Scroll where);

    // Runs `work`, answering every message box it shows with its first button, as the
    // headless platform does.
    void answeringBoxes(const std::function<void()>& work);
    // Assistive technology's walk of a window, as a client's search for a control by its
    // name walks it: every interface's role, name, state and place, and every child's.
    // Makes accessibility active first. Returns the number of interfaces asked.
    long walkAccessibleTree(const Window& window);

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace kavrel::platform::qt
