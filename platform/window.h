// Windows and the messages they receive.
//
// A window is built from a template; its controls are found by id. Every window has one
// procedure that receives its messages: a dialog procedure answers true or false, the
// main window's procedure answers a number. Windows are created and destroyed through
// the services of platform/services.h, which own them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/template.h"

namespace kavrel::platform {

// Message numbers. A command carries the control id in wParam and the notification code
// in lParam.
namespace msg {
inline constexpr unsigned kCreate = 0x0001;
inline constexpr unsigned kDestroy = 0x0002;
inline constexpr unsigned kClose = 0x0010;
inline constexpr unsigned kInitDialog = 0x0110;
inline constexpr unsigned kCommand = 0x0111;
inline constexpr unsigned kTimer = 0x0113;
inline constexpr unsigned kUser = 0x0400;  // the first private message number
}  // namespace msg

// Notification codes of a command.
namespace notify {
inline constexpr std::intptr_t kClicked = 0;
inline constexpr std::intptr_t kSetFocus = 0x0100;
inline constexpr std::intptr_t kKillFocus = 0x0200;
}  // namespace notify

// The ids a dialog's OK and Cancel (Escape, the window menu's Close) commands carry.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

class Window;

// What changed on a window; an implementation that draws windows listens to these.
enum class WindowChange { Focus, Enabled, Ended };

class WindowObserver {
  public:
    virtual ~WindowObserver() = default;
    virtual void windowChanged(Window& window, WindowChange what) = 0;
};

using WindowProc = std::intptr_t (*)(Window&, unsigned message, std::uintptr_t wParam,
                                     std::intptr_t lParam);
using DialogProc = bool (*)(Window&, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
using Procedure = std::function<std::intptr_t(Window&, unsigned, std::uintptr_t, std::intptr_t)>;

class Window {
  public:
    Window(const DialogTemplate& layout, Window* owner, Procedure procedure);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const DialogTemplate& layout() const { return *layout_; }
    const std::string& name() const { return layout_->name; }
    Window* owner() const { return owner_; }

    // The control with this id; a missing id is a fault of the program (throws).
    Control& item(int id);
    const Control& item(int id) const;
    Control* find(int id);
    std::vector<std::unique_ptr<Control>>& controls() { return controls_; }

    // Delivers a message to the window's procedure at once and returns its answer.
    std::intptr_t send(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    std::intptr_t command(int id, std::intptr_t notification = notify::kClicked) {
        return send(msg::kCommand, static_cast<std::uintptr_t>(id), notification);
    }

    // The control with the input focus (kNoId for none). Moving the focus away from an
    // edit field sends that field's "lost focus" command to the procedure first.
    int focus() const { return focus_; }
    void setFocus(int id);

    // Marks an automatic radio button and unmarks the others of its group: the run of
    // radio buttons that stand next to each other in the template.
    void checkRadio(int id);

    // A window is disabled while a modal window it owns (a dialog, a message box, the
    // file picker) is up: then nothing the person does reaches it (no click, typing or
    // focus move, however it is made); the program's own messages still do.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool iconic() const { return iconic_; }
    void setIconic(bool iconic) { iconic_ = iconic; }

    // Modal and modeless dialogs end with a result; any window can be destroyed.
    bool ended() const { return ended_; }
    std::intptr_t result() const { return result_; }
    void markEnded(std::intptr_t result);
    bool destroyed() const { return destroyed_; }
    void markDestroyed() { destroyed_ = true; }

    void setObserver(WindowObserver* observer) { observer_ = observer; }
    // How many procedures are running now, over all windows: windows may be freed only
    // where none is.
    static int proceduresRunning();

  private:
    void notify(WindowChange what);

    const DialogTemplate* layout_;
    Window* owner_;
    Procedure procedure_;
    std::vector<std::unique_ptr<Control>> controls_;
    int focus_ = kNoId;
    bool enabled_ = true;
    bool iconic_ = false;
    bool ended_ = false;
    std::intptr_t result_ = 0;
    bool destroyed_ = false;
    WindowObserver* observer_ = nullptr;
};

}  // namespace kavrel::platform
