/*
 * Renders a scene either into a file or into a string, through the same renderer with a different
 * receiver for its bytes. For a file, the bytes go to a side file that takes the target's place
 * only after rendering, writing and syncing have all succeeded. Failures come back as text, empty
 * meaning success.
 */
#include "pictures/picture_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "core/side_file.h"
#include "core/text_file.h"

namespace kavrel::pictures {

namespace {

// Takes the error number as a value, so the caller must pass errno before another call can change
// it.
std::string systemReason(int error, const char* what) {
    return std::string(what) + " (" + std::strerror(error) + ")";
}

}  // namespace

std::string writePicture(const platform::Scene& scene, const std::filesystem::path& path,
                         double pixelsPerPoint) {
    const std::optional<PictureFormat> format = platform::cairo::pictureFormat(path.string());
    if (!format)
        return "the file's extension names no picture format (.svg, .png or .pdf)";
    struct stat existing {};
    // lstat looks at the path itself, so a symbolic link to a folder is not refused here as a
    // folder.
    if (::lstat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
        return "it is a folder";
    core::SideFile side(path);  // with the permissions of the file it replaces
    if (!side.isOpen())
        return systemReason(errno, "its folder does not take a new file");
    // Kept apart from the renderer's own error, because errno may have changed by the time
    // rendering returns.
    int writeError = 0;
    std::string error;
    try {
        error = platform::cairo::renderScene(scene, *format, pixelsPerPoint,
                                             [&](const char* data, std::size_t size) {
                                                 if (core::writeAll(side.fd(), data, size))
                                                     return true;
                                                 writeError = errno;
                                                 return false;
                                             });
    } catch (const std::bad_alloc&) {
        error = "there is not enough memory for the picture";
    }
    // Tested first: when a write failed, the system's reason says more than the renderer's message
    // about being stopped.
    if (writeError != 0)
        return systemReason(writeError, "the disk did not take all of it");
    if (!error.empty())
        return error;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (::fsync(side.fd()) != 0)
        return systemReason(errno, "the disk did not take all of it");
    if (!side.moveOverTarget())
        return systemReason(errno, "the file cannot be completed");
    return {};
}

std::string savePicture(const platform::Scene& scene, const std::string& path) {
    return writePicture(scene, path);
}

std::string pictureBytes(const platform::Scene& scene, PictureFormat format, double pixelsPerPoint,
                         std::string& error) {
    std::string bytes;
    try {
        error = platform::cairo::renderScene(scene, format, pixelsPerPoint,
                                             [&bytes](const char* data, std::size_t size) {
                                                 bytes.append(data, size);
                                                 return true;
                                             });
    } catch (const std::bad_alloc&) {
        error = "there is not enough memory for the picture";
    }
    // A rendering that fails midway may already have appended bytes, and a partial picture must
    // not be returned.
    if (!error.empty())
        bytes.clear();
    return bytes;
}

}  // namespace kavrel::pictures
