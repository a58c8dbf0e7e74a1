// The interface a platform implementation fills in (headless/, qt/). The program never
// calls it directly: it uses the services of platform/services.h, which forward here.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"
#include "platform/window.h"
#include "platform/work.h"

namespace kavrel::platform {

enum class Icon { None, Information, Exclamation, Stop, Question };
enum class Buttons { Ok, YesNoCancel };
enum class Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };
enum class HelpCommand { Context = 1, Quit = 2, Contents = 3 };

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The free-space record of a disk drive.
struct DiskFree {
    std::uint64_t availableClusters = 0;
    std::uint64_t sectorsPerCluster = 0;
    std::uint64_t bytesPerSector = 0;
};

// A kind of file a Save As dialog offers: what it is, and the extension of its names
// ("csv", no dot).
struct FileKind {
    std::string description;
    std::string extension;
};
// What a Save As dialog asks: its caption, the kinds of file it offers (the first chosen
// at first), the name it suggests, and the directory it starts in when it remembers none
// where the user saved last.
struct SaveRequest {
    std::string caption;
    std::vector<FileKind> kinds;
    std::string suggestedName;
    std::string directory;
};

class Platform {
  public:
    virtual ~Platform() = default;

    virtual void beep() = 0;
    virtual Answer messageBox(Window* owner, const std::string& text, const std::string& caption,
                              Icon icon, Buttons buttons) = 0;

    // A window was created (its controls exist) or is about to go away.
    virtual void windowCreated(Window& window) = 0;
    virtual void windowDestroyed(Window& window) = 0;
    // Runs a nested message loop until the dialog has ended.
    virtual void runModal(Window& dialog) = 0;
    virtual void showModeless(Window& dialog) = 0;

    // Shows a window made from a template, centred or moved by the program afterwards.
    virtual void showWindow(Window& window) = 0;
    // The outer size of a window in pixels, and its placement.
    virtual ScreenSize windowSize(const Window& window) = 0;
    virtual void moveWindow(Window& window, int x, int y, int width, int height) = 0;
    // The start-up picture at (x, y) of the screen, for about `milliseconds`; nothing is
    // handled meanwhile. `combine` ORs it with the screen instead of replacing it.
    virtual void showSplash(int x, int y, bool combine, int milliseconds) = 0;
    // Draws a text on the icon of a minimised window, where the platform shows icons.
    virtual void drawIconText(Window& window, const std::string& text) = 0;

    // Gives the keyboard focus to a window (its own focused control keeps its place).
    virtual void focusWindow(Window& window) = 0;

    // Delivers messages until the quit message arrives; returns its exit code.
    virtual int runMessageLoop() = 0;
    virtual void post(Window& window, unsigned message, std::uintptr_t wParam,
                      std::intptr_t lParam) = 0;
    virtual void postQuit(int exitCode) = 0;

    // Runs `work` to its end and returns how it ended (Cancelled once the user asked it to
    // stop, whatever the work made of that). A desktop runs it on a thread of its own while
    // its windows go on painting and its timers ticking, with `title` and the work's
    // progress over `owner` and a Cancel button; the windows take no input meanwhile.
    // Exceptions of the work reach the caller.
    virtual WorkEnd runWork(Window* owner, const std::string& title,
                            const std::function<void(WorkProgress&)>& work) = 0;

    virtual bool startTimer(Window& window, int id, int milliseconds) = 0;
    virtual void stopTimer(Window& window, int id) = 0;

    virtual void help(Window* owner, HelpCommand command, unsigned long data) = 0;
    // Asks the user for a data file; empty when the user chose none.
    virtual std::string pickFile(Window& owner) = 0;
    // Asks the user where to save a file (the platform asks before a file is replaced);
    // empty when the user chose none. A name given without an extension gets the one of
    // the kind chosen.
    virtual std::string pickSaveFile(Window& owner, const SaveRequest& request) = 0;
    // Shows pictures in a window of its own beside `owner`, a page each, the first at once
    // and each other when it is first looked at. The makers must stay valid while the
    // window is open (they should hold what they need by value); `write` saves a page where
    // the user asks.
    virtual void showPictures(Window* owner, const std::string& title,
                              std::vector<PicturePage> pages, SceneWriter write) = 0;

    virtual ScreenSize screenSize() = 0;
    virtual std::uint64_t freeMemoryBytes() = 0;
    virtual DiskFree freeDisk() = 0;
    // Width in pixels of a text drawn in the control's font.
    virtual int textWidth(const Control& control, std::string_view text) = 0;
    virtual std::time_t now() = 0;
};

}  // namespace kavrel::platform
