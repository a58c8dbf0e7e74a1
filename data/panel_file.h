// A panel file: many subjects in one text, one observation a line. After the header lines,
// each line holds a subject id, then the observation in the Method 1 layout (a label, the
// prices, as many quantities), its fields separated and read as the data reader reads
// them (data/fields.h). A subject is a run of consecutive lines with one id. A label, a
// price or a quantity may be missing: a field NA, or nan in any case (as R, numpy and
// pandas write a missing value), read as a NaN for the panel's rule on missing values.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/panel.h"

namespace kavrel::data {

class PanelFile final : public Panel {
  public:
    // Reads `text` (the whole file; must outlive this object) after `skip` header lines, with
    // `goods` prices and as many quantities per observation, on all cores.
    PanelFile(std::string_view text, int skip, std::ptrdiff_t goods);
    std::size_t subjects() const override;
    // Subject k (file order), made on demand; const and safe to call from many threads.
    // A subject has an error, and no observations, when one of its lines does not hold
    // 1 + 2 x goods numbers (a missing value counts as one), or when a number is beyond the
    // range of a double (1e309).
    PanelSubject subject(std::size_t k) const override;
    std::ptrdiff_t goods() const override { return goods_; }
    // Warnings about the whole file, each one line without a line end: the fields that
    // are not numbers (read as their leading number, or 0), and the subjects whose lines
    // are not consecutive (each run of them is a subject of its own).
    const std::vector<std::string>& warnings() const override;

    // The missing values among the lines' labels, prices and quantities: how many, and
    // the first in the file.
    struct MissingField {
        std::size_t count = 0;
        std::size_t line = 0;   // in the file, from 1
        std::size_t field = 0;  // on its line, from 1 (the subject id is field 1)
        std::string id;         // its line's subject id
        std::string text;       // as written: NA, nan, NaN, ...
    };
    const MissingField& missing() const;

    // Consecutive lines of a part with one subject id: its text runs from the start of
    // its first line to the end of its last (with the lines without fields between them).
    // Its numbers are read when its subject is made.
    struct Stretch {
        std::string_view id;
        std::size_t hash = 0;  // of the id
        std::string_view text;
        std::size_t line = 0;   // its first, in its part, from 1
        std::size_t count = 0;  // lines with fields
    };
    // The stretches of a part of the file, read on one core.
    struct Part {
        std::vector<Stretch> stretches;  // in order, all the part's lines with fields
        std::size_t linesBefore = 0;     // the file's lines before the part's
    };

  private:
    // A subject's run of lines: the lines of a stretch, and of the stretches of the parts
    // after it that go on with its id (a subject that runs across the end of a part).
    struct Run {
        std::size_t part = 0;
        std::size_t stretch = 0;
        std::size_t count = 0;  // lines
    };
    void group();
    void warnOfScatteredSubjects();
    const Stretch& firstStretch(const Run& run) const {
        return parts_[run.part].stretches[run.stretch];
    }
    std::size_t firstLine(const Run& run) const;  // in the file, from 1

    std::ptrdiff_t goods_;
    const char* textEnd_;  // of the whole text: a line's quick reading may look past its end
    std::vector<Part> parts_;
    std::vector<Run> runs_;
    std::vector<std::string> warnings_;
    MissingField missing_;
};

// Whether a field is a missing value: NA, or nan in any case.
bool isMissingField(std::string_view field);

// The whole file mapped into memory (the system reads it as it is touched, on all cores),
// or read when it cannot be mapped (a file reporting size 0 that has content, such as
// /proc/self/status, is read); ok() is false when it cannot be read.
class MappedFile {
  public:
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool ok() const { return ok_; }
    std::string_view text() const;

  private:
    const char* mapped_ = nullptr;
    std::size_t size_ = 0;
    std::string read_;  // the text when it is not mapped
    bool ok_ = false;
};

}  // namespace kavrel::data
