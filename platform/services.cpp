#include "platform/services.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kavrel::platform {
namespace {

Platform* installed = nullptr;
int workDepth = 0;  // runWork calls under way

// Every window of the program; destroyed ones stay until reapDestroyedWindows, so that a
// procedure that destroys its own window can still return through it.
std::vector<std::unique_ptr<Window>>& windows() {
    static std::vector<std::unique_ptr<Window>> all;
    return all;
}

Window& makeWindow(const DialogTemplate& layout, Window* owner, Procedure procedure) {
    windows().push_back(std::make_unique<Window>(layout, owner, std::move(procedure)));
    Window& window = *windows().back();
    current().windowCreated(window);
    return window;
}

std::map<std::string, WindowClass>& classes() {
    static std::map<std::string, WindowClass> registered;
    return registered;
}

// While a modal window (a dialog, a message box, the file picker) is up, its owner takes
// no input of any kind, as the window system disabled the owner of every modal window:
// the owner is disabled for as long as this lives, and enabled again after, unless it was
// disabled before.
class OwnerDisabled {
  public:
    explicit OwnerDisabled(Window* owner) : owner_(owner && owner->enabled() ? owner : nullptr) {
        if (owner_)
            owner_->setEnabled(false);
    }
    ~OwnerDisabled() {
        if (owner_)
            owner_->setEnabled(true);
    }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;

  private:
    Window* owner_;
};

Procedure dialogProcedure(DialogProc procedure) {
    return [procedure](Window& w, unsigned m, std::uintptr_t wp, std::intptr_t lp) {
        return static_cast<std::intptr_t>(procedure(w, m, wp, lp));
    };
}

}  // namespace

void install(Platform* implementation) {
    installed = implementation;
}

Platform& current() {
    if (!installed)
        throw std::logic_error("no platform implementation is installed");
    return *installed;
}

WorkEnd runWork(Window* owner, const std::string& title,
                const std::function<void(WorkProgress&)>& work) {
    if (workDepth > 0) {
        WorkProgress inner;
        work(inner);
        return WorkEnd::Done;
    }
    struct Depth {
        Depth() { ++workDepth; }
        ~Depth() { --workDepth; }
    } depth;
    return current().runWork(owner, title, work);
}

bool working() {
    return workDepth > 0;
}

void beep() {
    current().beep();
}

Answer messageBox(Window* owner, const std::string& text, const std::string& caption, Icon icon,
                  Buttons buttons) {
    OwnerDisabled whileShown(owner);
    return current().messageBox(owner, text, caption, icon, buttons);
}

bool registerClass(const WindowClass& windowClass) {
    return classes().emplace(windowClass.name, windowClass).second;
}

bool isClassRegistered(const std::string& name) {
    return classes().count(name) != 0;
}

const WindowClass* findClass(const std::string& name) {
    auto found = classes().find(name);
    return found == classes().end() ? nullptr : &found->second;
}

Window* createMainWindow(const DialogTemplate& layout, WindowProc procedure) {
    if (!procedure) {
        auto found = classes().find(layout.windowClass);
        if (found == classes().end() || !found->second.procedure)
            return nullptr;
        procedure = found->second.procedure;
    }
    Window& window = makeWindow(layout, nullptr, procedure);
    if (window.send(msg::kCreate) == -1) {
        destroyWindow(window);
        return nullptr;
    }
    return &window;
}

std::intptr_t runModalDialog(const DialogTemplate& layout, Window* owner, DialogProc procedure) {
    Window& dialog = makeWindow(layout, owner, dialogProcedure(procedure));
    {
        OwnerDisabled whileRunning(owner);
        dialog.send(msg::kInitDialog);
        if (!dialog.ended())
            current().runModal(dialog);
    }
    std::intptr_t result = dialog.result();
    if (!dialog.destroyed())
        destroyWindow(dialog);
    return result;
}

Window* createModelessDialog(const DialogTemplate& layout, Window* owner, DialogProc procedure) {
    Window& dialog = makeWindow(layout, owner, dialogProcedure(procedure));
    dialog.send(msg::kInitDialog);
    current().showModeless(dialog);
    return &dialog;
}

void endDialog(Window& dialog, std::intptr_t result) {
    dialog.markEnded(result);
}

void destroyWindow(Window& window) {
    if (window.destroyed())
        return;
    // The windows it owns go first, as their owner's destruction takes them along.
    for (std::size_t i = 0; i < windows().size(); ++i) {
        Window& owned = *windows()[i];
        if (owned.owner() == &window && !owned.destroyed())
            destroyWindow(owned);
    }
    window.markDestroyed();
    if (!window.ended())
        window.markEnded(0);
    window.send(msg::kDestroy);
    current().windowDestroyed(window);
}

Window* findOpenDialog(const std::string& templateName) {
    for (auto& window : windows())
        if (!window->destroyed() && !window->ended() && window->name() == templateName)
            return window.get();
    return nullptr;
}

void reapDestroyedWindows() {
    if (Window::proceduresRunning() > 0)
        return;  // a procedure may still be returning through a destroyed window
    auto& all = windows();
    all.erase(std::remove_if(all.begin(), all.end(), [](const auto& w) { return w->destroyed(); }),
              all.end());
}

namespace {
std::function<void()>& memoryHandler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void onOutOfMemory(std::function<void()> handler) {
    memoryHandler() = std::move(handler);
}

bool outOfMemory() {
    static bool running = false;
    if (!memoryHandler() || running)
        return false;
    running = true;
    memoryHandler()();
    running = false;
    return true;
}

std::intptr_t defaultProcedure(Window& window, unsigned message, std::uintptr_t, std::intptr_t) {
    if (message == msg::kClose)
        destroyWindow(window);
    return 0;
}

void showWindow(Window& window) {
    current().showWindow(window);
}
ScreenSize windowSize(const Window& window) {
    return current().windowSize(window);
}
void moveWindow(Window& window, int x, int y, int width, int height) {
    current().moveWindow(window, x, y, width, height);
}
void showSplash(int x, int y, bool combine, int milliseconds) {
    current().showSplash(x, y, combine, milliseconds);
}
void drawIconText(Window& window, const std::string& text) {
    current().drawIconText(window, text);
}
void focusWindow(Window& window) {
    current().focusWindow(window);
}
int runMessageLoop() {
    return current().runMessageLoop();
}

void postMessage(Window& window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    current().post(window, message, wParam, lParam);
}

void postQuitMessage(int exitCode) {
    current().postQuit(exitCode);
}

bool setTimer(Window& window, int id, int milliseconds) {
    return current().startTimer(window, id, milliseconds);
}

void killTimer(Window& window, int id) {
    current().stopTimer(window, id);
}

bool valuesDialogProcedure(Window& dialog, unsigned message, std::uintptr_t wParam, int helpId,
                           unsigned long context, void (*fill)(Window& dialog)) {
    if (message == msg::kInitDialog) {
        fill(dialog);
        return true;
    }
    if (message != msg::kCommand)
        return false;
    const int id = static_cast<int>(wParam);
    if (id == helpId) {
        showHelp(&dialog, HelpCommand::Context, context);
        return true;
    }
    if (id == kIdOk || id == kIdCancel) {
        endDialog(dialog, 1);
        return true;
    }
    return false;
}

void showHelp(Window* owner, HelpCommand command, unsigned long data) {
    current().help(owner, command, data);
}

std::string pickFile(Window& owner) {
    OwnerDisabled whileShown(&owner);
    return current().pickFile(owner);
}
std::string pickSaveFile(Window& owner, const SaveRequest& request) {
    return current().pickSaveFile(owner, request);
}
void showPictures(Window* owner, const std::string& title, std::vector<PicturePage> pages,
                  SceneWriter write) {
    current().showPictures(owner, title, std::move(pages), std::move(write));
}
ScreenSize screenSize() {
    return current().screenSize();
}
std::uint64_t freeMemoryBytes() {
    return current().freeMemoryBytes();
}
DiskFree freeDisk() {
    return current().freeDisk();
}
int textWidth(const Control& control, std::string_view text) {
    return current().textWidth(control, text);
}
std::time_t now() {
    return current().now();
}

}  // namespace kavrel::platform
