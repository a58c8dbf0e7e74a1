#include "data/panel_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <new>
#include <utility>

#include "core/number_text.h"
#include "core/parallel.h"
#include "data/fields.h"
#include "data/panel_line.h"
#include "data/panel_quick.h"
#include "data/repeated_ids.h"

namespace kavrel::data {
namespace {

using Part = PanelFile::Part;
using Stretch = PanelFile::Stretch;

// A stretch of the file as one core reads it, its lines numbered from 1 within it.
struct PartRead {
    Part part;
    std::size_t lines = 0;  // every line, with fields or without
    NotNumbers notNumbers;
    PanelFile::MissingField missing;
};

using panel::forEachLine;

// The fields of a line after its id that are not wholly numbers, and those among the
// label, the prices and the quantities that are missing values, noted the plain way; false
// for a line without fields.
bool readLineThePlainWay(std::string_view line, std::size_t number, std::size_t goods,
                         std::string_view& id, NotNumbers& notNumbers,
                         PanelFile::MissingField& missing) {
    long field = 0;
    const auto lastValue = static_cast<long>(2 + 2 * goods);  // the id is field 1
    panel::forEachFieldOf(
        line,
        [&](std::string_view fieldText) {
            field = 1;
            id = fieldText;
        },
        [&](std::size_t at) { return panel::numberShapeEnd(line, at); },
        [&](std::size_t) { ++field; },
        [&](std::string_view fieldText) {
            ++field;
            if (field <= lastValue && isMissingField(fieldText)) {
                if (missing.count++ == 0)
                    missing = {1, number, static_cast<std::size_t>(field), std::string(id),
                               std::string(fieldText)};
                return;
            }
            const FieldNumber value = numberOfField(fieldText);
            if (!value.whole)
                notNumbers.note(static_cast<long>(number), field, fieldText, value.value);
        });
    return field > 0;
}

// The part's stretches and the fields that are not numbers; the numbers themselves are
// read when a subject is made. The characters after the part up to `textEnd` may be read.
PartRead readPart(std::string_view text, const char* textEnd, std::size_t goods) {
    PartRead read;
    std::vector<Stretch>& stretches = read.part.stretches;
    forEachLine(text, 0, [&](std::size_t number, std::string_view line) {
        read.lines = number;
        std::string_view id;
        if (!panel::quickShape(line, textEnd, id) &&
            !readLineThePlainWay(line, number, goods, id, read.notNumbers, read.missing))
            return;  // a line without fields
        if (stretches.empty() || stretches.back().id != id)
            stretches.push_back({id, std::hash<std::string_view>{}(id), line, number, 0});
        Stretch& last = stretches.back();
        last.text = std::string_view(
            last.text.data(),
            static_cast<std::size_t>(line.data() + line.size() - last.text.data()));
        ++last.count;
    });
    return read;
}

// The text after `skip` lines, and how many lines were passed over.
std::pair<std::string_view, std::size_t> afterHeader(std::string_view text, int skip) {
    std::size_t skipped = 0;
    for (; static_cast<int>(skipped) < skip && !text.empty(); ++skipped) {
        const std::size_t feed = text.find('\n');
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
    }
    return {text, skipped};
}

// Stretches of about 4 MB, each ending at a line feed (or at the end of the text).
std::vector<std::string_view> piecesOf(std::string_view text) {
    constexpr std::size_t kPartBytes = 4 << 20;
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        std::size_t end = std::min(text.size(), kPartBytes);
        const std::size_t feed = text.find('\n', end - 1);
        end = feed == std::string_view::npos ? text.size() : feed + 1;
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return pieces;
}

}  // namespace

PanelFile::PanelFile(std::string_view text, int skip, std::ptrdiff_t goods)
    : goods_(goods), textEnd_(text.data() + text.size()) {
    // A UTF-8 byte-order mark is no part of the first line (of its id, say), as for a table.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    const auto [data, skipped] = afterHeader(text, skip);
    const std::vector<std::string_view> pieces = piecesOf(data);
    std::vector<PartRead> read(pieces.size());
    // One part a task (forRowParts hands a single part, even of no rows, to its caller).
    if (!pieces.empty())
        core::forRowParts(
            pieces.size(), pieces.size(), [&](std::size_t p, std::size_t, std::size_t) {
                read[p] = readPart(pieces[p], textEnd_,
                                   static_cast<std::size_t>(std::max<std::ptrdiff_t>(goods, 0)));
            });
    // The lines of each part are numbered on from those of the parts before it.
    std::size_t before = skipped;
    NotNumbers notNumbers;
    parts_.reserve(read.size());
    for (PartRead& part : read) {
        part.part.linesBefore = before;
        part.notNumbers.line += static_cast<long>(before);
        notNumbers.join(part.notNumbers);
        if (part.missing.count > 0 && missing_.count == 0) {
            missing_ = part.missing;
            missing_.line += before;
        } else {
            missing_.count += part.missing.count;
        }
        before += part.lines;
        parts_.push_back(std::move(part.part));
    }
    if (notNumbers.count > 0)
        warnings_.push_back(notNumbersText(notNumbers));
    group();
    warnOfScatteredSubjects();
}

void PanelFile::group() {
    // A part's stretches are its subjects' runs, but that its first may go on with the
    // last run of the parts before it (whose id is that of their last stretch).
    std::vector<std::size_t> start(parts_.size() + 1, 0);  // each part's first run
    std::vector<char> goesOn(parts_.size(), 0);
    std::string_view lastId;
    bool any = false;
    for (std::size_t p = 0; p < parts_.size(); ++p) {
        const std::vector<Stretch>& stretches = parts_[p].stretches;
        start[p + 1] = start[p];
        if (stretches.empty())
            continue;
        goesOn[p] = any && stretches.front().id == lastId;
        start[p + 1] += stretches.size() - static_cast<std::size_t>(goesOn[p]);
        lastId = stretches.back().id;
        any = true;
    }
    runs_.resize(start.back());
    core::forRowRanges(parts_.size(), 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t p = first; p < last; ++p) {
            const std::vector<Stretch>& stretches = parts_[p].stretches;
            for (std::size_t k = static_cast<std::size_t>(goesOn[p]); k < stretches.size(); ++k)
                runs_[start[p] + k - static_cast<std::size_t>(goesOn[p])] = {p, k,
                                                                             stretches[k].count};
        }
    });
    for (std::size_t p = 0; p < parts_.size(); ++p)
        if (goesOn[p])
            runs_[start[p] - 1].count += parts_[p].stretches.front().count;
}

std::size_t PanelFile::firstLine(const Run& run) const {
    return parts_[run.part].linesBefore + firstStretch(run).line;
}

void PanelFile::warnOfScatteredSubjects() {
    std::vector<std::size_t> hashes(runs_.size());
    core::forRowRanges(runs_.size(), 1 << 12, [&](std::size_t first, std::size_t last) {
        for (std::size_t k = first; k < last; ++k)
            hashes[k] = firstStretch(runs_[k]).hash;
    });
    const auto scattered = repeatedIds(
        runs_.size(), [this](std::size_t k) { return firstStretch(runs_[k]).id; },
        [&hashes](std::size_t k) { return hashes[k]; }, repeatedIdParts(runs_.size()));
    std::vector<std::string> scatteredWarnings = scatteredSubjectWarnings(
        scattered, [this](std::size_t k) { return firstStretch(runs_[k]).id; },
        [this](std::size_t k) { return firstLine(runs_[k]); });
    warnings_.insert(warnings_.end(), std::make_move_iterator(scatteredWarnings.begin()),
                     std::make_move_iterator(scatteredWarnings.end()));
}

std::size_t PanelFile::subjects() const {
    return runs_.size();
}

const std::vector<std::string>& PanelFile::warnings() const {
    return warnings_;
}

const PanelFile::MissingField& PanelFile::missing() const {
    return missing_;
}

bool isMissingField(std::string_view field) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return field == "NA" || (field.size() == 3 && lower(field[0]) == 'n' &&
                             lower(field[1]) == 'a' && lower(field[2]) == 'n');
}

namespace {

// A line's numbers after its id, read into one row of a subject.
struct LineRead {
    bool fields = false;    // false for a line without fields
    std::size_t count = 0;  // the numbers, those after the quantities only counted
    bool finite = true;
};

// Where a line's numbers go: the label, the prices and the quantities of its row.
struct Row {
    double* label;
    double* prices;
    double* quantities;
    std::size_t goods;
};

// Reads the line the quick way, or else the plain way, which writes over what the quick
// one may have left in the row.
LineRead readLine(std::string_view line, const char* textEnd, const Row& row) {
    LineRead read;
    std::size_t count = 0;  // a local, so that the row's stores need not reload it
    auto put = [&](double value) {
        if (count == 0)
            *row.label = value;
        else if (count <= row.goods)
            row.prices[count - 1] = value;
        else if (count <= 2 * row.goods)
            row.quantities[count - 1 - row.goods] = value;
        ++count;
    };
    std::string_view id;
    if (panel::quickLine(line, textEnd, id, [&](const panel::QuickNumber& n) { put(n.value()); })) {
        read.fields = true;
    } else {
        count = 0;
        double value = 0;
        auto take = [&](double v) {
            put(v);
            read.finite = read.finite && std::isfinite(v);
        };  // a missing value, NaN, is put without it
        panel::forEachFieldOf(
            line, [&](std::string_view) { read.fields = true; },
            [&](std::size_t at) { return panel::plainNumberEnd(line, at, value); },
            [&](std::size_t) { take(value); },
            [&](std::string_view fieldText) {
                if (isMissingField(fieldText))
                    put(std::numeric_limits<double>::quiet_NaN());
                else
                    take(numberOfField(fieldText).value);
            });
    }
    read.count = count;
    return read;
}

// Why a line so read cannot go into its subject; empty when it can.
std::string lineError(std::size_t line, const LineRead& read, std::size_t goods) {
    const std::size_t wanted = 1 + 2 * goods;
    if (read.count != wanted)
        return "line " + std::to_string(line) + ": " + std::to_string(read.count) +
               " numbers after the subject id, " + std::to_string(wanted) +
               " expected (a label, the prices, the quantities)";
    if (!read.finite)
        return "line " + std::to_string(line) +
               ": a number is too large (the largest is about 1.8e308)";
    return {};
}

// The file's text is mapped: another program may change it after the first reading.
const char* const kChangedText = "the file has changed while it was read";

}  // namespace

PanelSubject PanelFile::subject(std::size_t k) const {
    const Run& run = runs_[k];
    const auto goods = static_cast<std::size_t>(std::max<std::ptrdiff_t>(goods_, 0));
    PanelSubject s;
    s.id = firstStretch(run).id;
    auto fail = [&s](std::string error) {
        s.labels.clear();
        s.prices.clear();
        s.quantities.clear();
        s.error = std::move(error);
        return std::move(s);
    };
    // The first reading counted the run's lines with fields: its rows.
    s.labels.resize(run.count);
    s.prices.resize(run.count * goods);
    s.quantities.resize(run.count * goods);
    std::vector<std::size_t> lines;
    lines.reserve(run.count);
    // The run's stretches: its first, and the first of each part after it while lines
    // are left.
    for (std::size_t p = run.part, stretch = run.stretch, left = run.count; left > 0; stretch = 0) {
        const Stretch& st = parts_[p].stretches[stretch];
        const std::size_t before = parts_[p].linesBefore + st.line - 1;
        std::string error;
        forEachLine(st.text, before, [&](std::size_t number, std::string_view line) {
            if (!error.empty())
                return;
            const std::size_t r = lines.size();
            if (r == run.count) {
                error = kChangedText;
                return;
            }
            const LineRead read = readLine(line, textEnd_,
                                           {&s.labels[r], s.prices.data() + r * goods,
                                            s.quantities.data() + r * goods, goods});
            if (!read.fields)
                return;
            error = lineError(number, read, goods);
            if (error.empty())
                lines.push_back(number);
        });
        if (!error.empty())
            return fail(std::move(error));
        left -= st.count;
        while (left > 0 && parts_[++p].stretches.empty()) {
        }
    }
    if (lines.size() != run.count)
        return fail(kChangedText);
    s.lines = std::move(lines);
    return s;
}

namespace {

// Every byte `fd` gives until its end; false on a read error or when memory runs out.
bool readAll(int fd, std::string& text) {
    constexpr std::size_t kChunk = 1 << 20;
    try {
        for (;;) {
            const std::size_t at = text.size();
            text.resize(at + kChunk);
            const ssize_t got = ::read(fd, text.data() + at, kChunk);
            if (got < 0 && errno == EINTR) {
                text.resize(at);
                continue;
            }
            text.resize(at + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
            if (got <= 0)
                return got == 0;
        }
    } catch (const std::bad_alloc&) {
        text.clear();
        return false;
    }
}

}  // namespace

MappedFile::MappedFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat about {};
    if (::fstat(fd, &about) == 0 && S_ISREG(about.st_mode) && about.st_size > 0) {
        const auto size = static_cast<std::size_t>(about.st_size);
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            mapped_ = static_cast<const char*>(mapped);
            size_ = size;
            ok_ = true;
        }
    }
    if (!ok_)
        ok_ = readAll(fd, read_);
    ::close(fd);
}

MappedFile::~MappedFile() {
    if (mapped_)
        ::munmap(const_cast<char*>(mapped_), size_);
}

std::string_view MappedFile::text() const {
    return mapped_ ? std::string_view(mapped_, size_) : std::string_view(read_);
}

namespace {

// Subjects named in the warnings of observations that are not consecutive; the rest are
// counted.
constexpr std::size_t kNamedScatteredSubjects = 10;

}  // namespace

std::vector<std::string> scatteredSubjectWarnings(
    const std::vector<std::pair<std::size_t, std::size_t>>& scattered,
    const std::function<std::string_view(std::size_t)>& id,
    const std::function<std::size_t(std::size_t)>& firstLine) {
    std::vector<std::string> warnings;
    for (std::size_t k = 0; k < std::min(scattered.size(), kNamedScatteredSubjects); ++k) {
        const std::size_t first = scattered[k].second;
        warnings.push_back(core::format(
            "subject '%s' has lines that are not consecutive (from line %zu, and again from "
            "line %zu): each run of its lines is analysed as a subject of its own",
            std::string(id(first)).c_str(), firstLine(first), firstLine(scattered[k].first)));
    }
    if (scattered.size() > kNamedScatteredSubjects)
        warnings.push_back(core::format("%zu more subjects have lines that are not consecutive",
                                        scattered.size() - kNamedScatteredSubjects));
    return warnings;
}

}  // namespace kavrel::data
