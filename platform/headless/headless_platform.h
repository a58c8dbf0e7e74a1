// The in-memory platform: windows are models only, message boxes are recorded and
// answered from a script, modal dialogs are worked by scripted users. The unit tests and
// the command-line front end run the program on it.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/provider.h"

namespace kavrel::platform::headless {

// A message box as the user saw it.
struct ShownBox {
    std::string text;
    std::string caption;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    int beepsBefore = 0;    // beeps since the previous box
    std::string ownerName;  // template name of the owner, empty for none
    Answer answer = Answer::Ok;
};

struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct SplashShown {
    int x = 0;
    int y = 0;
    bool combine = false;
    int milliseconds = 0;
};

struct HelpCall {
    std::string ownerName;
    HelpCommand command = HelpCommand::Context;
    unsigned long data = 0;
};

// One step of a scripted user working a dialog.
using Step = std::function<void(Window&)>;
using Script = std::vector<Step>;

class HeadlessPlatform : public Platform {
  public:
    HeadlessPlatform();
    ~HeadlessPlatform() override;

    // --- what the program was shown ---
    const std::vector<ShownBox>& boxes() const { return boxes_; }
    const std::vector<HelpCall>& helpCalls() const { return helpCalls_; }
    // The picture windows shown, in order: their pages' names and the first page as it
    // showed at once (the others are made only when a person looks at them).
    struct ShownPictures {
        std::string title;
        std::vector<std::string> pages;
        Scene first;
        std::string error;                // the first page's, when it could not be made
        std::vector<PicturePage> makers;  // every page, to be looked at as a person would
    };
    const std::vector<ShownPictures>& pictures() const { return pictures_; }
    int beeps() const { return beeps_; }
    // Dialogs that were still open when their script ran out (and were ended by force).
    const std::vector<std::string>& abandonedDialogs() const { return abandoned_; }
    void clearRecords();
    // Called at once for every box, before it is answered (the command line prints it).
    void onBox(std::function<void(const ShownBox&)> listener) { listener_ = std::move(listener); }

    // --- what the user will do ---
    // Answers for the coming boxes, in order; past the end the first button is pressed.
    void answerNext(Answer answer) { answers_.push_back(answer); }
    // The script for the next modal dialog made from this template. A dialog still open
    // when its script has run out gets the cancel command, then is ended by force.
    void scriptDialog(const std::string& templateName, Script script);
    // The user presses Cancel on the progress of the next long work once it has made
    // `reports` reports (0: before it begins). Without it, every work runs to its end.
    void cancelNextWork(int reports) { cancels_.push_back(reports); }
    // The titles of the long works run so far, in order.
    const std::vector<std::string>& works() const { return works_; }
    // Paths the file picker returns, in order; past the end it returns "" (cancelled).
    void pickNext(std::string path) { picks_.push_back(std::move(path)); }
    // Paths the Save As dialog returns, in order, as they are (no extension is added);
    // past the end it returns "" (cancelled).
    void pickSaveNext(std::string path) { savePicks_.push_back(std::move(path)); }
    // What each Save As dialog asked, in order.
    const std::vector<SaveRequest>& saveRequests() const { return saveRequests_; }

    // --- windows ---
    bool shown(const Window& window) const;
    // Where the program last moved a window (nothing when it never did).
    std::optional<Placement> placement(const Window& window) const;
    const std::vector<SplashShown>& splashes() const { return splashes_; }
    // The window that last got the keyboard focus from the program, or nullptr.
    const Window* focusedWindow() const { return focusedWindow_; }
    // The last text drawn on a window's icon.
    const std::string& iconText() const { return iconText_; }
    // Pixels of a dialog unit across and down, from the fixed headless font.
    static constexpr int kCharHeight = 13;

    // --- the message loop ---
    // Delivers the posted messages, including those they post in turn.
    void pump();
    bool quitPosted() const { return quitCode_.has_value(); }
    int quitCode() const { return quitCode_.value_or(0); }
    // Delivers one tick of a running timer.
    bool tick(Window& window, int id);
    bool timerRunning(const Window& window, int id) const;
    void setTimersAvailable(bool available) { timersAvailable_ = available; }

    // --- the system's figures (default: the running system's) ---
    void setScreenSize(ScreenSize size) { screen_ = size; }
    void setFreeMemory(std::uint64_t bytes) { freeMemory_ = bytes; }
    void setFreeDisk(DiskFree disk) { freeDisk_ = disk; }
    void setNow(std::time_t when) { now_ = when; }
    static constexpr int kCharWidth = 6;  // the fixed-width text measure, pixels a character

    // --- Platform ---
    void beep() override;
    Answer messageBox(Window* owner, const std::string& text, const std::string& caption, Icon icon,
                      Buttons buttons) override;
    void windowCreated(Window& window) override;
    void windowDestroyed(Window& window) override;
    void runModal(Window& dialog) override;
    void showModeless(Window& dialog) override;
    void showWindow(Window& window) override;
    ScreenSize windowSize(const Window& window) override;
    void moveWindow(Window& window, int x, int y, int width, int height) override;
    void showSplash(int x, int y, bool combine, int milliseconds) override;
    void drawIconText(Window& window, const std::string& text) override;
    void focusWindow(Window& window) override { focusedWindow_ = &window; }
    // Delivers the posted messages; the quit code when the quit message came, else -1.
    int runMessageLoop() override;
    void post(Window& window, unsigned message, std::uintptr_t wParam,
              std::intptr_t lParam) override;
    void postQuit(int exitCode) override;
    // Runs the work at once, on this thread.
    WorkEnd runWork(Window* owner, const std::string& title,
                    const std::function<void(WorkProgress&)>& work) override;
    bool startTimer(Window& window, int id, int milliseconds) override;
    void stopTimer(Window& window, int id) override;
    void help(Window* owner, HelpCommand command, unsigned long data) override;
    std::string pickFile(Window& owner) override;
    std::string pickSaveFile(Window& owner, const SaveRequest& request) override;
    void showPictures(Window* owner, const std::string& title, std::vector<PicturePage> pages,
                      SceneWriter write) override;
    ScreenSize screenSize() override { return screen_; }
    std::uint64_t freeMemoryBytes() override;
    DiskFree freeDisk() override;
    int textWidth(const Control& control, std::string_view text) override;
    std::time_t now() override;

  private:
    struct Posted {
        Window* window;
        unsigned message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };

    std::vector<ShownBox> boxes_;
    std::vector<HelpCall> helpCalls_;
    std::vector<ShownPictures> pictures_;
    std::vector<std::string> abandoned_;
    int beeps_ = 0;
    int beepsSinceBox_ = 0;
    std::function<void(const ShownBox&)> listener_;
    std::deque<Answer> answers_;
    std::map<std::string, std::deque<Script>> scripts_;
    std::deque<std::string> picks_;
    std::deque<std::string> savePicks_;
    std::vector<SaveRequest> saveRequests_;
    std::deque<int> cancels_;
    std::vector<std::string> works_;
    std::deque<Posted> posted_;
    std::vector<Window*> live_;
    std::vector<const Window*> shown_;
    std::map<const Window*, Placement> placements_;
    std::vector<SplashShown> splashes_;
    std::string iconText_;
    const Window* focusedWindow_ = nullptr;
    std::optional<int> quitCode_;
    std::map<std::pair<const Window*, int>, int> timers_;
    bool timersAvailable_ = true;
    ScreenSize screen_{1024, 768};
    std::optional<std::uint64_t> freeMemory_;
    std::optional<DiskFree> freeDisk_;
    std::optional<std::time_t> now_;
};

}  // namespace kavrel::platform::headless
