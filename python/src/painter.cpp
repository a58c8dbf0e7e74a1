#include "painter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#ifdef KAVREL_PICTURES
#include "platform/qt/scene_painter.h"
#endif

namespace kavrel::python {
namespace {

// A directory of its own for a drawing's file, removed with what it holds when it goes.
class DrawingDirectory {
  public:
    DrawingDirectory() {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error)
            base = "/tmp";
        std::string pattern = (base / "kavrel-picture-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
        else
            reason_ = std::strerror(errno);
    }
    ~DrawingDirectory() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    DrawingDirectory(const DrawingDirectory&) = delete;
    DrawingDirectory& operator=(const DrawingDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const std::string& reason() const { return reason_; }

  private:
    std::filesystem::path path_;
    std::string reason_;
};

// The whole file into `bytes`; the reason when it cannot be read.
std::string readWhole(const std::filesystem::path& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "the drawing could not be read back: " + std::string(std::strerror(errno));
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
        return "the drawing could not be read back";
    return {};
}

}  // namespace

bool canPaint() {
#ifdef KAVREL_PICTURES
    return true;
#else
    return false;
#endif
}

std::string paintToFile(const platform::Scene& scene, const std::string& path) {
#ifdef KAVREL_PICTURES
    const auto app = platform::qt::offscreenPainting("kavrel");
    return platform::qt::writeScene(scene, path);
#else
    (void)scene;
    (void)path;
    return kNoPainting;
#endif
}

std::string paintToBytes(const platform::Scene& scene, const std::string& format,
                         std::string& bytes) {
    if (format != "svg" && format != "png" && format != "pdf")
        return "no picture format " + format + " (svg, png, pdf)";
    if (!canPaint())
        return kNoPainting;
    const DrawingDirectory directory;
    if (directory.path().empty())
        return "no directory for the drawing could be made: " + directory.reason();
    const std::filesystem::path file = directory.path() / ("picture." + format);
    if (std::string error = paintToFile(scene, file.string()); !error.empty())
        return error;
    return readWhole(file, bytes);
}

}  // namespace kavrel::python
