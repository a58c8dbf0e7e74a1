#include "shell/about.h"

#include <cinttypes>
#include <string>

#include "core/number_text.h"
#include "platform/services.h"
#include "resources/about_dialog.h"

namespace kavrel::shell {
namespace {

namespace ids = resources::about;

constexpr double kBytesPerMegabyte = 1000000.0;

// Free bytes of the current drive from its cluster figures. The original 16-bit cluster
// size and 32-bit product are widened: they would print wrong figures for today's disks.
std::uint64_t freeDiskBytes(const platform::DiskFree& disk) {
    const std::uint64_t bytesPerCluster = disk.sectorsPerCluster * disk.bytesPerSector;
    return disk.availableClusters * bytesPerCluster;
}

}  // namespace

bool ABOUTDLGPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
                  std::intptr_t) {
    if (message == platform::msg::kInitDialog) {
        AboutSystem(dialog);
        return true;
    }
    if (message == platform::msg::kCommand && static_cast<int>(wParam) == ids::kOk) {
        platform::endDialog(dialog, 1);
        return true;
    }
    return false;
}

void AboutSystem(platform::Window& dialog) {
    // The box's figures and texts, made anew each time it opens.
    const std::uint64_t FreeSpace = platform::freeMemoryBytes() >> 10;  // in kilobytes
    const std::string SA = core::format(" %" PRIu64 "K free", FreeSpace);

    const double megabytes =
        static_cast<double>(freeDiskBytes(platform::freeDisk())) / kBytesPerMegabyte;
    const std::string SB = core::format(" %.1f Mb", megabytes);

    dialog.item(ids::kFreeMemory).setText(SA);
    dialog.item(ids::kFreeDisk).setText(SB);
}

}  // namespace kavrel::shell
