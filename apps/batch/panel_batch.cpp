#include "apps/batch/panel_batch.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "apps/batch/data_source.h"
#include "engine/panel_table.h"
#include "engine/subject.h"
#include "core/number_text.h"
#include "core/parallel.h"

namespace kavrel::batch {
namespace {

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\r';
}

// A field's number as the data reader takes it (its leading number, 0 without one); a
// plain decimal number, nearly every field, without the reader's copy.
double numberOf(std::string_view field) {
    auto startsNumber = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    // Digits, a point, a sign: never the words (inf, nan) that from_chars also reads.
    const bool plain = !field.empty() && (startsNumber(field[0]) ||
                                          (field[0] == '-' && field.size() > 1 && startsNumber(field[1])));
    if (plain) {
        double value = 0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (error == std::errc() && end == field.data() + field.size())
            return value;
    }
    return core::atof(field);
}

// One data line: its subject id and the observation's numbers.
struct Line {
    std::string_view id;
    std::size_t firstNumber = 0;  // into the part's numbers
    std::size_t numbers = 0;
    std::size_t offset = 0;       // of the line in the file's text
};

struct Part {
    std::vector<Line> lines;
    std::vector<double> numbers;
};

// The lines of `text` (whole lines), which starts at `offset` in the file's text.
Part readLines(std::string_view text, std::size_t offset) {
    Part part;
    part.lines.reserve(text.size() / 64);
    part.numbers.reserve(text.size() / 8);
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        const std::size_t at = offset;
        const std::size_t taken = feed == std::string_view::npos ? text.size() : feed + 1;
        text.remove_prefix(taken);
        offset += taken;
        Line parsed{{}, part.numbers.size(), 0, at};
        bool first = true;
        for (std::size_t at = 0; at < line.size();) {
            while (at < line.size() && isSeparator(line[at]))
                ++at;
            const std::size_t start = at;
            while (at < line.size() && !isSeparator(line[at]))
                ++at;
            if (at == start)
                continue;
            const std::string_view field = line.substr(start, at - start);
            if (first)
                parsed.id = field;
            else
                part.numbers.push_back(numberOf(field));
            first = false;
        }
        if (first)
            continue;  // a line without fields
        parsed.numbers = part.numbers.size() - parsed.firstNumber;
        part.lines.push_back(parsed);
    }
    return part;
}

// The data lines of the file after `skip` header lines, read in parts on all cores.
std::vector<Part> readPanel(std::string_view whole, int skip) {
    std::string_view text = whole;
    for (int k = 0; k < skip && !text.empty(); ++k) {
        const std::size_t feed = text.find('\n');
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
    }
    // Parts of about 4 MB, each ending at a line feed.
    constexpr std::size_t kPartBytes = 4 << 20;
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        std::size_t end = std::min(text.size(), kPartBytes);
        const std::size_t feed = text.find('\n', end - 1);
        end = feed == std::string_view::npos ? text.size() : feed + 1;
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    std::vector<Part> parts(pieces.size());
    core::forRowParts(pieces.size(), pieces.size(), [&](std::size_t p, std::size_t, std::size_t) {
        parts[p] = readLines(pieces[p], static_cast<std::size_t>(pieces[p].data() - whole.data()));
    });
    return parts;
}

// The subjects, each its consecutive lines with one id.
struct SubjectLines {
    std::string_view id;
    std::vector<std::pair<const Part*, const Line*>> lines;
};

std::vector<SubjectLines> groupSubjects(const std::vector<Part>& parts) {
    std::vector<SubjectLines> subjects;
    for (const Part& part : parts)
        for (const Line& line : part.lines) {
            if (subjects.empty() || subjects.back().id != line.id)
                subjects.push_back({line.id, {}});
            subjects.back().lines.push_back({&part, &line});
        }
    return subjects;
}

// The number (from 1) of the line at `offset` of the text.
std::size_t lineNumberAt(std::string_view text, std::size_t offset) {
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// One subject's observations in the Method 1 layout.
struct Subject {
    std::string_view id;
    std::vector<double> labels;
    std::vector<double> prices;      // observations x goods
    std::vector<double> quantities;  // observations x goods
    std::string error;               // why the subject's data cannot be analysed
};

Subject subjectOf(const SubjectLines& lines, std::ptrdiff_t goods, std::string_view text) {
    Subject s;
    s.id = lines.id;
    const std::size_t wanted = 1 + 2 * static_cast<std::size_t>(goods);
    for (const auto& [part, line] : lines.lines) {
        if (line->numbers != wanted) {
            s.error = "line " + std::to_string(lineNumberAt(text, line->offset)) + ": " +
                      std::to_string(line->numbers) + " numbers after the subject id, " +
                      std::to_string(wanted) + " expected (a label, the prices, the quantities)";
            return s;
        }
        const double* x = part->numbers.data() + line->firstNumber;
        s.labels.push_back(x[0]);
        s.prices.insert(s.prices.end(), x + 1, x + 1 + goods);
        s.quantities.insert(s.quantities.end(), x + 1 + goods, x + 1 + 2 * goods);
    }
    return s;
}

// The subject's row of the CSV. One subject's draws on this thread: the subjects share
// the cores.
std::string subjectRow(const Subject& subject, std::ptrdiff_t goods,
                       const engine::MeasureRequest& request) {
    engine::AnalysisResult result;
    if (!subject.error.empty()) {
        result.error = subject.error;
    } else {
        const engine::DataSet data{static_cast<std::ptrdiff_t>(subject.labels.size()), goods,
                                   subject.prices.data(), subject.quantities.data(),
                                   subject.labels.data()};
        result = engine::analyse(data, request, 1);
    }
    return engine::csvRow(engine::panelCells(subject.id, result, request));
}

// The whole file, mapped into memory (the system reads it as it is touched, on all
// cores), or read when it cannot be mapped.
class MappedFile {
  public:
    explicit MappedFile(const std::filesystem::path& path) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0)
            return;
        struct stat about {};
        if (::fstat(fd, &about) == 0 && about.st_size > 0) {
            size_ = static_cast<std::size_t>(about.st_size);
            void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                data_ = static_cast<const char*>(mapped);
                ok_ = true;
            }
        } else if (::fstat(fd, &about) == 0) {
            ok_ = true;  // an empty file
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (data_)
            ::munmap(const_cast<char*>(data_), size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool ok() const { return ok_; }
    std::string_view text() const { return data_ ? std::string_view(data_, size_) : std::string_view(); }

  private:
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    bool ok_ = false;
};

}  // namespace

int runPanel(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    DataSource source(options.dataFile, std::cin);
    if (!source.path()) {
        err << "kavrel-batch: " << source.refusal() << '\n';
        return kExitFailure;
    }
    const MappedFile file(*source.path());
    if (!file.ok()) {
        err << "kavrel-batch: " << options.dataFile << " cannot be read\n";
        return kExitFailure;
    }
    const std::string_view whole = file.text();
    const std::ptrdiff_t goods = std::stol(options.goods);
    const std::vector<Part> parts = readPanel(whole, options.skip);
    std::vector<SubjectLines> all = groupSubjects(parts);
    std::vector<const SubjectLines*> mine;
    // Never past the end: a step as large as the count must not wrap round to the start.
    for (std::size_t k = options.shard.index; k < all.size(); k += options.shard.count) {
        mine.push_back(&all[k]);
        if (options.shard.count > all.size() - k)
            break;
    }

    out << engine::csvHeader(options.measures);
    // Batches of subjects shared out among the cores, each part's rows joined in order.
    const auto start = std::chrono::steady_clock::now();
    auto lastReport = start;
    constexpr std::size_t kBatch = 1 << 16;
    for (std::size_t first = 0; first < mine.size(); first += kBatch) {
        const std::size_t size = std::min(kBatch, mine.size() - first);
        const std::size_t count = core::threadsForRows(size, 64);
        std::vector<std::string> rows(count);
        core::forRowParts(size, count, [&](std::size_t part, std::size_t from, std::size_t to) {
            std::string text;
            for (std::size_t k = from; k < to; ++k)
                text += subjectRow(subjectOf(*mine[first + k], goods, whole), goods,
                                   options.measures);
            rows[part] = std::move(text);
        });
        for (const std::string& text : rows)
            out << text;
        if (!out.flush())
            return kExitFailure;  // the rows cannot be written: the caller says why
        const auto now = std::chrono::steady_clock::now();
        if (now - lastReport > std::chrono::seconds(2)) {
            err << "kavrel-batch: " << first + size << " of " << mine.size() << " subjects\n";
            lastReport = now;
        }
    }
    out.flush();
    return out ? kExitWritten : kExitFailure;
}

}  // namespace kavrel::batch
