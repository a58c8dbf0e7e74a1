#include "platform/headless/headless_platform.h"

#include <algorithm>

#include "platform/headless/user.h"
#include "platform/services.h"
#include "platform/system_figures.h"

namespace kavrel::platform::headless {

HeadlessPlatform::HeadlessPlatform() = default;
HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::clearRecords() {
    boxes_.clear();
    helpCalls_.clear();
    pictures_.clear();
    abandoned_.clear();
    saveRequests_.clear();
    beeps_ = 0;
    beepsSinceBox_ = 0;
}

void HeadlessPlatform::scriptDialog(const std::string& templateName, Script script) {
    scripts_[templateName].push_back(std::move(script));
}

void HeadlessPlatform::beep() {
    ++beeps_;
    ++beepsSinceBox_;
}

Answer HeadlessPlatform::messageBox(Window* owner, const std::string& text,
                                    const std::string& caption, Icon icon, Buttons buttons) {
    ShownBox box{text,
                 caption,
                 icon,
                 buttons,
                 beepsSinceBox_,
                 owner ? owner->name() : "",
                 buttons == Buttons::Ok ? Answer::Ok : Answer::Yes};
    beepsSinceBox_ = 0;
    if (!answers_.empty()) {
        box.answer = answers_.front();
        answers_.pop_front();
    }
    if (listener_)
        listener_(box);
    boxes_.push_back(box);
    return box.answer;
}

void HeadlessPlatform::windowCreated(Window& window) {
    live_.push_back(&window);
}

void HeadlessPlatform::windowDestroyed(Window& window) {
    live_.erase(std::remove(live_.begin(), live_.end(), &window), live_.end());
    shown_.erase(std::remove(shown_.begin(), shown_.end(), &window), shown_.end());
    placements_.erase(&window);
    if (focusedWindow_ == &window)
        focusedWindow_ = nullptr;
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(),
                                 [&](const Posted& p) { return p.window == &window; }),
                  posted_.end());
    for (auto it = timers_.begin(); it != timers_.end();)
        it = it->first.first == &window ? timers_.erase(it) : std::next(it);
}

void HeadlessPlatform::runModal(Window& dialog) {
    Script script;
    auto found = scripts_.find(dialog.name());
    if (found != scripts_.end() && !found->second.empty()) {
        script = std::move(found->second.front());
        found->second.pop_front();
    }
    for (const Step& step : script) {
        pump();
        if (dialog.ended() || dialog.destroyed())
            return;
        step(dialog);
    }
    pump();
    if (dialog.ended() || dialog.destroyed())
        return;
    user::escape(dialog);
    if (dialog.ended() || dialog.destroyed())
        return;
    abandoned_.push_back(dialog.name());
    dialog.markEnded(0);
}

WorkEnd HeadlessPlatform::runWork(Window*, const std::string& title,
                                  const std::function<void(WorkProgress&)>& work) {
    works_.push_back(title);
    WorkProgress progress;
    if (!cancels_.empty()) {
        const int after = cancels_.front();
        cancels_.pop_front();
        if (after <= 0)
            progress.cancel();
        progress.onReport([after](WorkProgress& p) {
            if (p.shown().reports >= after)
                p.cancel();
        });
    }
    work(progress);
    return progress.cancelled() ? WorkEnd::Cancelled : WorkEnd::Done;
}

void HeadlessPlatform::showModeless(Window&) {}

void HeadlessPlatform::showWindow(Window& window) {
    shown_.push_back(&window);
}

bool HeadlessPlatform::shown(const Window& window) const {
    return std::find(shown_.begin(), shown_.end(), &window) != shown_.end();
}

ScreenSize HeadlessPlatform::windowSize(const Window& window) {
    // Dialog units are a quarter of the average character width and an eighth of its height.
    return ScreenSize{window.layout().width * kCharWidth / 4,
                      window.layout().height * kCharHeight / 8};
}

void HeadlessPlatform::moveWindow(Window& window, int x, int y, int width, int height) {
    placements_[&window] = Placement{x, y, width, height};
}

std::optional<Placement> HeadlessPlatform::placement(const Window& window) const {
    auto found = placements_.find(&window);
    if (found == placements_.end())
        return std::nullopt;
    return found->second;
}

void HeadlessPlatform::showSplash(int x, int y, bool combine, int milliseconds) {
    splashes_.push_back(SplashShown{x, y, combine, milliseconds});
}

void HeadlessPlatform::drawIconText(Window&, const std::string& text) {
    iconText_ = text;
}

int HeadlessPlatform::runMessageLoop() {
    pump();
    return quitCode_.value_or(-1);
}

void HeadlessPlatform::post(Window& window, unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam) {
    posted_.push_back(Posted{&window, message, wParam, lParam});
}

void HeadlessPlatform::postQuit(int exitCode) {
    if (!quitCode_)
        quitCode_ = exitCode;
}

void HeadlessPlatform::pump() {
    while (!posted_.empty()) {
        Posted next = posted_.front();
        posted_.pop_front();
        if (std::find(live_.begin(), live_.end(), next.window) != live_.end())
            next.window->send(next.message, next.wParam, next.lParam);
    }
}

bool HeadlessPlatform::startTimer(Window& window, int id, int milliseconds) {
    if (!timersAvailable_)
        return false;
    timers_[{&window, id}] = milliseconds;
    return true;
}

void HeadlessPlatform::stopTimer(Window& window, int id) {
    timers_.erase({&window, id});
}

bool HeadlessPlatform::timerRunning(const Window& window, int id) const {
    return timers_.count({&window, id}) != 0;
}

bool HeadlessPlatform::tick(Window& window, int id) {
    if (!timerRunning(window, id))
        return false;
    window.send(msg::kTimer, static_cast<std::uintptr_t>(id), 0);
    return true;
}

void HeadlessPlatform::help(Window* owner, HelpCommand command, unsigned long data) {
    helpCalls_.push_back(HelpCall{owner ? owner->name() : "", command, data});
}

std::string HeadlessPlatform::pickFile(Window&) {
    if (picks_.empty())
        return "";
    std::string path = std::move(picks_.front());
    picks_.pop_front();
    return path;
}

std::string HeadlessPlatform::pickSaveFile(Window&, const SaveRequest& request) {
    saveRequests_.push_back(request);
    if (savePicks_.empty())
        return "";
    std::string path = std::move(savePicks_.front());
    savePicks_.pop_front();
    return path;
}

std::uint64_t HeadlessPlatform::freeMemoryBytes() {
    return freeMemory_ ? *freeMemory_ : systemFreeMemoryBytes();
}

DiskFree HeadlessPlatform::freeDisk() {
    return freeDisk_ ? *freeDisk_ : systemFreeDisk();
}

int HeadlessPlatform::textWidth(const Control&, std::string_view text) {
    return static_cast<int>(text.size()) * kCharWidth;
}

std::time_t HeadlessPlatform::now() {
    return now_ ? *now_ : std::time(nullptr);
}

void HeadlessPlatform::showPictures(Window*, const std::string& title,
                                    std::vector<PicturePage> pages, SceneWriter) {
    ShownPictures shown{title, {}, {}, {}, {}};
    for (const PicturePage& page : pages)
        shown.pages.push_back(page.name);
    if (!pages.empty() && pages.front().make)
        shown.first = pages.front().make(shown.error);
    shown.makers = std::move(pages);
    pictures_.push_back(std::move(shown));
}

}  // namespace kavrel::platform::headless
