// The desktop platform: every window of the program as a Qt widget built from its
// template, message boxes as QMessageBox, modal dialogs in nested event loops (timers go
// on meanwhile), the help window, the file dialog and the splash.
#pragma once

#include <QObject>
#include <QPointer>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets.h"
#include "platform/provider.h"
#include "platform/qt/text_width.h"

class QTimer;
class QSplashScreen;

namespace kavrel::platform::qt {

class HelpWindow;
class WindowWidget;

struct QtOptions {
    // How long the start-up picture stays, in milliseconds; negative: as the program asks.
    int splashMilliseconds = -1;
};

class QtPlatform : public QObject, public Platform {
    Q_OBJECT

  public:
    // A QApplication must exist; the assets outlive the platform.
    explicit QtPlatform(const Assets& assets, QtOptions options = {});
    ~QtPlatform() override;

    // The widget of a window of the program, or nullptr.
    WindowWidget* widgetOf(const Window& window) const;
    HelpWindow* helpWindow() const;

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
    void focusWindow(Window& window) override;
    int runMessageLoop() override;
    void post(Window& window, unsigned message, std::uintptr_t wParam,
              std::intptr_t lParam) override;
    void postQuit(int exitCode) override;
    WorkEnd runWork(Window* owner, const std::string& title,
                    const std::function<void(WorkProgress&)>& work) override;
    bool startTimer(Window& window, int id, int milliseconds) override;
    void stopTimer(Window& window, int id) override;
    void help(Window* owner, HelpCommand command, unsigned long data) override;
    std::string pickFile(Window& owner) override;
    // The dialog starts where the user last saved (kept with QSettings, across runs).
    std::string pickSaveFile(Window& owner, const SaveRequest& request) override;
    void showPictures(Window* owner, const std::string& title, std::vector<PicturePage> pages,
                      SceneWriter write) override;
    ScreenSize screenSize() override;
    std::uint64_t freeMemoryBytes() override;
    DiskFree freeDisk() override;
    int textWidth(const Control& control, std::string_view text) override;
    std::time_t now() override;

  private:
    bool isLive(const Window* window) const;
    // The window that holds this control, or nullptr.
    const Window* findWindowOf(const Control& control) const;
    // Frees the destroyed windows once no procedure is running.
    void scheduleReap();

    const Assets& assets_;
    QtOptions options_;
    std::map<const Window*, WindowWidget*> widgets_;
    std::map<std::pair<const Window*, int>, QTimer*> timers_;
    std::unique_ptr<HelpWindow> help_;
    TextWidths widths_;
    const Control* measured_ = nullptr;  // the control textWidth measured for last
    const FontWidths* measuredWidths_ = nullptr;
    QPointer<QSplashScreen> splash_;
    QString lastDirectory_;
    bool reapScheduled_ = false;
    bool looping_ = false;         // runMessageLoop is running
    std::optional<int> quitCode_;  // the quit message has arrived
};

}  // namespace kavrel::platform::qt
