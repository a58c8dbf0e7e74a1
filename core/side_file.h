// The temporary file a save writes beside its target before renaming it over the target.
// Its name is the program's own: ".<target's name>.kavrel-tmp-<pid>-<16 hex digits>". While
// it is written it is locked (flock), and it is removed when SIGINT, SIGTERM or SIGHUP ends
// the program (core/signal_cleanup.h). A program killed outright leaves it behind: the
// next save in the directory removes it, once no one holds its lock and its program is
// gone (or it is older than kStaleAfter, when its number may have gone to another
// program). The side file of a save in progress, of this or another program, is never
// removed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace kavrel::core {

class SideFile {
  public:
    // Removes the stale side files of the target's directory, then creates the side file
    // with the permissions of the regular file it replaces, or where there is none (or a
    // link) those a new file of the directory gets (0666 less the umask, or the
    // directory's default ACL). isOpen() is false when it could not be created. Its
    // descriptor is never 0, 1 or 2: a closed standard stream gets /dev/null instead, so
    // that what the program prints cannot land in the file.
    explicit SideFile(const std::filesystem::path& target);
    // Removes the file, unless it has been moved over the target.
    ~SideFile();
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The descriptor to write to; owned by the side file.
    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }
    // Closes the file and renames it over the target. False when the close or the rename
    // failed; the side file is then removed and the target is as it was.
    bool moveOverTarget();

  private:
    std::filesystem::path target_;
    std::filesystem::path path_;
    std::filesystem::path registered_;  // the absolute path removed on a signal, if any
    int fd_ = -1;
};

// A side file left this long by a program whose number is in use is taken as stale.
inline constexpr std::chrono::hours kStaleAfter{12};

// The number of the program that made the side file `name` (a file name, no directory);
// nothing when the name is not a side file's.
std::optional<pid_t> sideFileOwner(std::string_view name);
// Removes the stale side files of `directory` (see above); every other file is left alone.
void removeStaleSideFiles(const std::filesystem::path& directory);

// The same rule for the files of `directory` that `ownerOf` names a program's (the number
// of the program that made it): each is removed once it is this user's regular file that
// no one holds locked and whose program is gone, or that is older than kStaleAfter.
void removeStaleFiles(const std::filesystem::path& directory,
                      const std::function<std::optional<pid_t>(std::string_view name)>& ownerOf);
// The program number that `digits` spell (decimal, 1 to 2^31 - 1); nothing otherwise.
std::optional<pid_t> programNumber(std::string_view digits);

}  // namespace kavrel::core
