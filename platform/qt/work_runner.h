// Long work on a thread of its own while the windows go on painting and the timers
// ticking: a small modal window shows the work's progress, with a Cancel button.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/work.h"

namespace kavrel::platform::qt {

// The object name of the progress window, for tests and assistive technology.
inline constexpr const char* kWorkWindowName = "kavrelWork";
// How long work may run before its progress window shows, in milliseconds: enough that
// the quick work of small data flashes nothing, short enough that long work shows it
// at once.
inline constexpr int kWorkShowAfterMs = 150;

// Runs work(progress) on a new thread and waits for it in a nested event loop; the
// progress window (over `owner`, titled `title`) comes up after kWorkShowAfterMs. Each
// of `windows` that is enabled is disabled meanwhile, and enabled again after. Cancel
// (the button, Escape, the window's Close) sets the progress's cancel flag and waits for
// the work to end. An exception of the work is thrown again here.
WorkEnd runWorkWithProgress(QWidget* owner, const std::vector<QWidget*>& windows,
                            const QString& title, const std::function<void(WorkProgress&)>& work);

}  // namespace kavrel::platform::qt
