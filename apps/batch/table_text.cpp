#include "apps/batch/table_text.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

#include "apps/batch/data_source.h"
#include "core/number_text.h"
#include "core/signal_cleanup.h"
#include "data/fields.h"

namespace kavrel::batch {
namespace {

namespace fs = std::filesystem;

// The description's fields take counts up to this (a 16-bit number).
constexpr std::ptrdiff_t kLargestCount = 32767;
// The text is written in pieces of about this many bytes.
constexpr std::size_t kPiece = 1 << 20;

// A temporary file of the program's, removed with this object and on a signal.
class TemporaryFile {
  public:
    TemporaryFile() {
        std::string pattern = (fs::temp_directory_path() / "kavrel-table-XXXXXX").string();
        fd_ = mkstemp(pattern.data());
        if (fd_ < 0)
            return;
        path_ = pattern;
        std::error_code ignored;
        core::removeOnSignal(fs::absolute(path_, ignored));
    }
    ~TemporaryFile() {
        if (fd_ >= 0)
            close(fd_);
        if (path_.empty())
            return;
        std::error_code ignored;
        fs::remove(path_, ignored);
        core::forgetOnSignal(fs::absolute(path_, ignored));
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const fs::path& path() const { return path_; }
    bool ok() const { return fd_ >= 0 && written_; }

    // Writes all of `text`; a failure is kept and later writes are dropped.
    void write(std::string_view text) {
        while (ok() && !text.empty()) {
            const ssize_t done = ::write(fd_, text.data(), text.size());
            if (done < 0 && errno == EINTR)
                continue;
            written_ = done > 0;
            if (written_)
                text.remove_prefix(static_cast<std::size_t>(done));
        }
    }
    // Closes the file; false when anything could not be written.
    bool finish() {
        const bool closed = fd_ >= 0 && close(fd_) == 0;
        fd_ = -1;
        return closed && written_;
    }

  private:
    fs::path path_;
    int fd_ = -1;
    bool written_ = true;
};

// A subject id the panel's text layout keeps as one field, or why not.
std::optional<std::string> refusalOfId(const std::string& id, long line,
                                       const std::string& column) {
    bool kept = !id.empty();
    for (char c : id)
        kept = kept && !data::isFieldSeparator(c) && !data::isLineBreak(c);
    if (kept)
        return std::nullopt;
    return "line " + std::to_string(line) + ", column '" + column + "': the subject id '" + id +
           "' is empty or holds a space, a tab, a comma or a line break, which a subject id "
           "cannot hold";
}

// Why the table cannot be run as a text, or nothing.
std::optional<std::string> refusalOf(const data::Table& table, const BatchOptions& options) {
    if (!options.panel && table.observations() > kLargestCount)
        return "the file holds " + std::to_string(table.observations()) +
               " observations, more than the " + std::to_string(kLargestCount) +
               " a data description takes (a panel takes any number)";
    if (!options.panel && table.goods > kLargestCount)
        return "the file's columns name " + std::to_string(table.goods) + " goods, more than the " +
               std::to_string(kLargestCount) + " a data description takes";
    for (std::size_t k = 0; k < table.subjects.size(); ++k)
        if (auto why = refusalOfId(table.subjects[k], table.lines[k], options.columns.subject))
            return why;
    return std::nullopt;
}

void appendNumbers(std::string& text, const std::vector<double>& values, std::size_t from,
                   std::ptrdiff_t count) {
    for (std::ptrdiff_t j = 0; j < count; ++j) {
        text += ' ';
        text += core::shortestForm(values[from + static_cast<std::size_t>(j)]);
    }
}

// Writes each observation as one line of the Method 1 layout, after its subject id. A
// panel's observation is written on the line of its row in the table, after empty lines
// (which the panel reader passes over), so that its warnings and errors name the table's
// lines.
bool writeText(const data::Table& table, TemporaryFile& file) {
    std::string text;
    long line = 1;  // of the text, the next to write
    for (std::ptrdiff_t i = 0; i < table.observations(); ++i) {
        const auto row = static_cast<std::size_t>(i);
        if (!table.subjects.empty()) {
            for (; line < table.lines[row]; ++line)
                text += '\n';
            text += table.subjects[row] + ' ';
        }
        ++line;
        text += core::shortestForm(table.labels[row]);
        appendNumbers(text, table.prices, row * static_cast<std::size_t>(table.goods), table.goods);
        appendNumbers(text, table.quantities, row * static_cast<std::size_t>(table.goods),
                      table.goods);
        text += '\n';
        if (text.size() >= kPiece) {
            file.write(text);
            text.clear();
        }
    }
    file.write(text);
    return file.finish();
}

}  // namespace

int runOverTable(const BatchOptions& options, std::ostream& err,
                 const std::function<int(const BatchOptions&)>& run) {
    const std::string name = options.dataFile == "-" ? "standard input" : options.dataFile;
    std::optional<data::Table> table;
    {
        // The copy of standard input goes once the table is read.
        DataSource source(options.dataFile, std::cin);
        if (!source.path()) {
            err << "kavrel-batch: " << source.refusal() << '\n';
            return kExitFailure;
        }
        auto read = data::readTableFile(*source.path(), *options.format, options.columns);
        if (auto* error = std::get_if<data::TableError>(&read)) {
            err << "kavrel-batch: " << name << ": " << error->text << '\n';
            return kExitFailure;
        }
        table = std::move(std::get<data::Table>(read));
    }
    if (auto why = refusalOf(*table, options)) {
        err << "kavrel-batch: " << name << ": " << *why << '\n';
        return kExitFailure;
    }
    TemporaryFile file;
    if (!writeText(*table, file)) {
        err << "kavrel-batch: " << name
            << ": its observations could not be written in a temporary file\n";
        return kExitFailure;
    }
    BatchOptions described = options;
    described.dataFile = file.path().string();
    described.format.reset();
    described.skip = 0;
    described.method = 1;
    described.rows = std::to_string(table->observations());
    described.goods = std::to_string(table->goods);
    table.reset();
    return run(described);
}

}  // namespace kavrel::batch
