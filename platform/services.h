// The services the program calls: message boxes, dialogs, timers, help, the file picker
// and the figures of the running system. They forward to the installed implementation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/provider.h"
#include "platform/window.h"

namespace kavrel::platform {

// Installs the implementation that serves every call below; the caller keeps ownership.
void install(Platform* implementation);
Platform& current();

void beep();
// Message boxes, modal dialogs and the file picker disable their owner while they are up
// (see Window::enabled).
Answer messageBox(Window* owner, const std::string& text, const std::string& caption, Icon icon,
                  Buttons buttons = Buttons::Ok);

// A window class: the procedure of every window whose template names the class.
struct WindowClass {
    std::string name;
    WindowProc procedure = nullptr;
    std::string iconName;
};
// False when a class of that name is already registered.
bool registerClass(const WindowClass& windowClass);
bool isClassRegistered(const std::string& name);
// The registered class of that name, or nullptr.
const WindowClass* findClass(const std::string& name);

// Creates the main window from its template and delivers the creation message; the
// procedure is the one of the template's window class when none is given. Returns
// nullptr when there is no procedure or the procedure refused the creation (answered -1).
Window* createMainWindow(const DialogTemplate& layout, WindowProc procedure = nullptr);
void showWindow(Window& window);
ScreenSize windowSize(const Window& window);
void moveWindow(Window& window, int x, int y, int width, int height);
void showSplash(int x, int y, bool combine, int milliseconds);
void drawIconText(Window& window, const std::string& text);
void focusWindow(Window& window);
int runMessageLoop();
// Runs a modal dialog owned by `owner` until it ends; returns the dialog's result.
std::intptr_t runModalDialog(const DialogTemplate& layout, Window* owner, DialogProc procedure);
// Creates and shows a modeless dialog.
Window* createModelessDialog(const DialogTemplate& layout, Window* owner, DialogProc procedure);
void endDialog(Window& dialog, std::intptr_t result);
// Destroys the windows it owns, then delivers the destruction message and lets the
// window go.
void destroyWindow(Window& window);
// The open dialog made from the template of this name, or nullptr.
Window* findOpenDialog(const std::string& templateName);
// Frees the windows destroyed so far; does nothing while a procedure is running.
void reapDestroyedWindows();

// What happens when memory runs out inside a window procedure: the procedure is left,
// and the handler (the program's out-of-memory path) runs in its place. Without one, the
// failure goes on to the caller.
void onOutOfMemory(std::function<void()> handler);
// Runs the handler; false when there is none, or it is already running.
bool outOfMemory();

// The standard handling of messages a window procedure leaves alone.
std::intptr_t defaultProcedure(Window& window, unsigned message, std::uintptr_t wParam,
                               std::intptr_t lParam);
void postMessage(Window& window, unsigned message, std::uintptr_t wParam = 0,
                 std::intptr_t lParam = 0);
void postQuitMessage(int exitCode);

// Long work on the program's data (services of provider.h runWork): the work must touch no
// window, since on the desktop it runs away from the windows' thread; what it computes is
// the same either way. While it runs, working() is true and the program's commands refuse
// to start (they would reach the data the work reads and writes). Work within work runs at
// once, as part of the outer one.
WorkEnd runWork(Window* owner, const std::string& title,
                const std::function<void(WorkProgress&)>& work);
bool working();

bool setTimer(Window& window, int id, int milliseconds);
void killTimer(Window& window, int id);

void showHelp(Window* owner, HelpCommand command, unsigned long data);

// The procedure of a dialog that shows values: fill(dialog) when it opens, the help topic
// `context` on the button `helpId`, and an end with 1 on OK and on Cancel (Escape, the
// window menu's Close). True when the message was handled.
bool valuesDialogProcedure(Window& dialog, unsigned message, std::uintptr_t wParam, int helpId,
                           unsigned long context, void (*fill)(Window& dialog));
std::string pickFile(Window& owner);
// A Save As dialog; the path chosen, or empty when none was.
std::string pickSaveFile(Window& owner, const SaveRequest& request);
void showPictures(Window* owner, const std::string& title, std::vector<PicturePage> pages,
                  SceneWriter write);

ScreenSize screenSize();
std::uint64_t freeMemoryBytes();
DiskFree freeDisk();
int textWidth(const Control& control, std::string_view text);
std::time_t now();

}  // namespace kavrel::platform
