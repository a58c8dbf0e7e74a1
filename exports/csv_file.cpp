#include "exports/csv_file.h"

#include <functional>

#include "core/number_text.h"
#include "core/text_file.h"

namespace kavrel::exports {
namespace {

// A row's fields appended to a text.
class CsvRow : public CellSink {
  public:
    explicit CsvRow(std::string& out) : out_(out) {}
    void start() { first_ = true; }
    void number(double value) override {
        separate();
        core::appendShortestForm(out_, value);
    }
    void integer(std::int64_t value) override {
        separate();
        out_ += std::to_string(value);
    }
    void text(std::string_view value) override {
        separate();
        if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
            out_.append(value);
            return;
        }
        out_ += '"';
        for (char c : value) {
            out_ += c;
            if (c == '"')
                out_ += '"';
        }
        out_ += '"';
    }
    void boolean(bool value) override {
        separate();
        out_ += value ? "true" : "false";
    }
    void empty() override { separate(); }

  private:
    void separate() {
        if (!first_)
            out_ += ',';
        first_ = false;
    }
    std::string& out_;
    bool first_ = true;
};

// Thrown out of the writing of a file once its watch says to stop.
struct Stopped {};

// The table's lines, a group of rows at a time: emit(piece) takes each group.
void emitCsv(const Table& table, const std::function<void(std::string_view)>& emit,
             const WriteWatch& watch = {}) {
    constexpr std::size_t kPiece = 1 << 20;
    std::string text;
    CsvRow row(text);
    table.header(row);
    text += '\n';
    for (std::size_t k = 0; k < table.rows; ++k) {
        if (watch.stops(table, k))
            throw Stopped{};
        row.start();
        table.row(k, row);
        text += '\n';
        if (text.size() >= kPiece) {
            emit(text);
            text.clear();
        }
    }
    emit(text);
}

}  // namespace

std::filesystem::path csvFileOf(const std::filesystem::path& file, const Table& table) {
    std::filesystem::path named = file;
    named.replace_filename(file.stem().string() + "-" + table.name + ".csv");
    return named;
}

core::Outcome writeCsv(const std::filesystem::path& target, const Table& table,
                       const WriteWatch& watch) {
    bool written = false;
    try {
        written = core::replaceTextFile(
            target, [&](const core::TextPieces& emit) { emitCsv(table, emit, watch); });
    } catch (const Stopped&) {
        return core::Outcome::cancelled(target.string() + " was not written: cancelled");
    }
    return written ? core::Outcome::done()
                   : core::Outcome::failed(target.string() + " cannot be written");
}

std::string csvText(const Table& table) {
    std::string text;
    emitCsv(table, [&](std::string_view piece) { text.append(piece); });
    return text;
}

}  // namespace kavrel::exports
