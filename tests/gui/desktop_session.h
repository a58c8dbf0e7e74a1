// Runs a scenario through the real widgets of the desktop platform (offscreen), as a
// person does: mouse clicks, typing, keys; modal windows answered as they come up.
#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_platform.h"
#include "platform/qt/window_widget.h"
#include "tests/gui/scenario.h"

namespace kavrel::testing::gui {

// The program running on the desktop platform with a fresh analysis state, for one test.
class Desktop {
  public:
    explicit Desktop(const std::filesystem::path& programDirectory);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    platform::qt::QtPlatform& platform() { return ui_; }
    // Starts the program; the main window's widget, or nullptr when start-up failed.
    platform::qt::WindowWidget* start();
    platform::qt::WindowWidget* mainWidget() const;
    platform::qt::WindowWidget* widgetNamed(const std::string& templateName) const;

  private:
    platform::qt::QtPlatform ui_;
};

// A dialog of that template handled by the test itself (its window is a WindowWidget).
Modal handled(std::string templateName, std::function<void(platform::qt::WindowWidget&)> handle);

// Makes the window the active one, as a person's click on it does.
void activate(QWidget& window);

// The widget of the control with this id in a window, or nullptr.
QWidget* controlWidget(platform::qt::WindowWidget& window, int id);
// What the widgets of a window show, in the form of describeModel.
std::string describeWidgets(platform::qt::WindowWidget& window);

// Takes one act at a window's widgets; looks write into `log`.
void takeAct(platform::qt::WindowWidget& window, const Act& act, std::vector<std::string>& log);

// Answers the modal windows that come up, in order, until it is destroyed. Boxes that the
// plan does not expect are answered with their first button, as the headless platform
// answers them.
class ModalAnswers : public QObject {
  public:
    ModalAnswers(Desktop& desktop, std::vector<std::string>& log);
    void expect(const std::vector<Modal>& modals);
    bool allAnswered() const { return pending_.empty(); }
    // Saves a picture of every message box and file dialog before it is answered, as
    // box-1.png, box-2.png, ... in this directory.
    void picturesInto(std::filesystem::path directory) { pictures_ = std::move(directory); }
    const QStringList& failures() const { return failures_; }

  private:
    void poll();
    void answer(QWidget* modal);

    Desktop& desktop_;
    std::vector<std::string>& log_;
    std::vector<Modal> pending_;
    QStringList failures_;
    std::filesystem::path pictures_;
    int pictured_ = 0;
};

// What a test class of the desktop holds for each test: the program started afresh in a
// directory of its own, the modal windows answered as they come (when asked for), and
// what the answers and looks logged.
struct DesktopFixture {
    // Starts the program; false when start-up failed.
    bool startDesktop(bool answered);
    // Ends the program; the answers' failures, if any.
    QStringList stopDesktop();
    bool logHas(const std::string& piece) const;

    QTemporaryDir directory;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<ModalAnswers> answers;
    std::vector<std::string> log;
    platform::qt::WindowWidget* main = nullptr;
};

// Runs a whole scenario; failures of the answers land in `failures`.
Session runDesktop(const Scenario& scenario, const std::filesystem::path& programDirectory,
                   QStringList& failures);

// Keeps the offscreen platform's notes on what it cannot do (raise a window, ...) out of
// the test output; every other message goes where it went.
void quietOffscreenWarnings();

// Lets the event loop run for a moment (posted messages, list updates, deferred deletes).
void settle(int milliseconds = 0);

}  // namespace kavrel::testing::gui
