#include "core/signal_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace kavrel::core {
namespace {

// A slot is taken (Free -> Writing), filled and armed, under the lock of the threads that
// register; the handler reads only armed slots, and nothing writes to a slot that is armed.
enum SlotState : int { kFree, kWriting, kArmed };

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};

constexpr std::size_t kSlots = 32;
std::array<Slot, kSlots> slots;
static_assert(std::atomic<int>::is_always_lock_free);
std::mutex registering;    // between the threads that register and forget; never the handler's
std::size_t nextSlot = 0;  // under it

constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
// The actions the signals had before ours, one for each of kSignals.
std::array<struct sigaction, kSignals.size()> previous;

const struct sigaction* previousFor(int signal) {
    for (std::size_t k = 0; k < kSignals.size(); ++k)
        if (kSignals[k] == signal)
            return &previous[k];
    return nullptr;
}

// Only async-signal-safe calls: unlink, sigaction, raise.
void onSignal(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const struct sigaction* before = previousFor(signal);
    // A handler of someone else's decides whether the program ends; its files stay (the
    // next save removes a side file its program left).
    if (before && (before->sa_flags & SA_SIGINFO) && before->sa_sigaction) {
        before->sa_sigaction(signal, info, context);
    } else if (before && before->sa_handler != SIG_DFL && before->sa_handler != SIG_IGN) {
        before->sa_handler(signal);
    } else {
        for (Slot& slot : slots)
            if (slot.state.load() == kArmed)
                unlink(slot.path);
        // The default action once this handler returns and the signal is unblocked.
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        sigaction(signal, &standard, nullptr);
        raise(signal);
    }
    errno = savedErrno;
}

void installHandler() {
    for (std::size_t k = 0; k < kSignals.size(); ++k) {
        struct sigaction ours {};
        ours.sa_sigaction = onSignal;
        ours.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&ours.sa_mask);
        for (int other : kSignals)
            sigaddset(&ours.sa_mask, other);
        if (sigaction(kSignals[k], nullptr, &previous[k]) != 0)
            continue;
        if (!(previous[k].sa_flags & SA_SIGINFO) && previous[k].sa_handler == SIG_IGN)
            continue;
        sigaction(kSignals[k], &ours, nullptr);
    }
}

}  // namespace

bool removeOnSignal(const std::filesystem::path& path) noexcept {
    static std::once_flag installed;
    const std::string& text = path.native();
    if (text.empty() || text.size() >= PATH_MAX)
        return false;
    try {
        std::call_once(installed, installHandler);
        std::lock_guard lock(registering);
        // Round the slots, so that a slot just freed is the last to be filled again: the
        // handler may be reading it on another thread.
        for (std::size_t k = 0; k < kSlots; ++k) {
            Slot& slot = slots[(nextSlot + k) % kSlots];
            if (slot.state.load() != kFree)
                continue;
            slot.state.store(kWriting);
            std::memcpy(slot.path, text.c_str(), text.size() + 1);
            slot.state.store(kArmed);
            nextSlot = (nextSlot + k + 1) % kSlots;
            return true;
        }
    } catch (...) {
    }
    return false;
}

void forgetOnSignal(const std::filesystem::path& path) noexcept {
    const std::string& text = path.native();
    try {
        std::lock_guard lock(registering);
        for (Slot& slot : slots)
            if (slot.state.load() == kArmed && text == slot.path) {
                slot.state.store(kFree);
                return;
            }
    } catch (...) {
    }
}

}  // namespace kavrel::core
