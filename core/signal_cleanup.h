// Files the program removes when SIGINT, SIGTERM or SIGHUP ends it: the temporary files
// of a save in progress, the copy of standard input. The handler unlinks every path
// registered at that moment, then ends the program as the signal would have (or hands
// the signal on to a handler installed before the first registration). A signal that is
// ignored when the first path is registered stays ignored.
#pragma once

#include <filesystem>

namespace kavrel::core {

// Registers `path` (absolute, or relative to a working directory that does not change)
// for removal. False when it cannot be: no slot free of the few there are, or a path
// longer than PATH_MAX; the file is then left where it is.
bool removeOnSignal(const std::filesystem::path& path) noexcept;
// Drops the registration of `path`, if it has one; call it once the file is gone or
// renamed. A path registered twice needs two calls.
void forgetOnSignal(const std::filesystem::path& path) noexcept;

}  // namespace kavrel::core
