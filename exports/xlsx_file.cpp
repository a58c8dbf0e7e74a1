#include "exports/xlsx_file.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/side_file.h"
#include "platform/shared_library.h"

namespace kavrel::exports {
namespace {

// The workbook library's functions, taken from it the first time a workbook is written
// rather than loaded (with the libraries it needs in turn) at every start of the program.
// Only their types come from its header (decltype), so that nothing links to it.
struct Xlsx {
    platform::SharedLibrary library{KAVREL_XLSXWRITER_LIBRARY};
    // Each function's name given once: its member, its type from the header, its symbol.
#define KAVREL_XLSX_FUNCTION(name) \
    decltype(&::name) name = library.function<decltype(::name)>(#name)
    KAVREL_XLSX_FUNCTION(workbook_new_opt);
    KAVREL_XLSX_FUNCTION(workbook_add_format);
    KAVREL_XLSX_FUNCTION(workbook_add_worksheet);
    KAVREL_XLSX_FUNCTION(workbook_close);
    KAVREL_XLSX_FUNCTION(format_set_bold);
    KAVREL_XLSX_FUNCTION(worksheet_freeze_panes);
    KAVREL_XLSX_FUNCTION(worksheet_write_number);
    KAVREL_XLSX_FUNCTION(worksheet_write_string);
    KAVREL_XLSX_FUNCTION(worksheet_write_boolean);
    KAVREL_XLSX_FUNCTION(lxw_strerror);
#undef KAVREL_XLSX_FUNCTION

    // Opened, and every function found: the library tells any failure to open or find.
    bool complete() const {
        return library.error().empty();
    }
};

// The library, opened once for the whole process (safe to ask from several threads).
Xlsx& xlsx() {
    static Xlsx functions;
    return functions;
}

// A row's cells into a worksheet, the first failure kept.
class SheetRow : public CellSink {
  public:
    SheetRow(lxw_worksheet* sheet, lxw_format* format) : sheet_(sheet), format_(format) {}
    void start(lxw_row_t row) {
        row_ = row;
        column_ = 0;
    }
    void number(double value) override {
        if (std::isfinite(value))
            keep(xlsx().worksheet_write_number(sheet_, row_, column_, value, format_));
        ++column_;
    }
    void integer(std::int64_t value) override { number(static_cast<double>(value)); }
    void text(std::string_view value) override {
        const std::string zeroEnded(value);
        keep(xlsx().worksheet_write_string(sheet_, row_, column_++, zeroEnded.c_str(), format_));
    }
    void boolean(bool value) override {
        keep(xlsx().worksheet_write_boolean(sheet_, row_, column_++, value ? 1 : 0, format_));
    }
    void empty() override { ++column_; }
    lxw_error error() const { return error_; }

  private:
    void keep(lxw_error error) {
        if (error_ == LXW_NO_ERROR)
            error_ = error;
    }
    lxw_worksheet* sheet_;
    lxw_format* format_;
    lxw_row_t row_ = 0;
    lxw_col_t column_ = 0;
    lxw_error error_ = LXW_NO_ERROR;
};

// The open workbook, closed (and so written) exactly once.
class Workbook {
  public:
    explicit Workbook(const std::filesystem::path& file) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        book_ = xlsx().workbook_new_opt(file.c_str(), &options);
        if (book_) {
            bold_ = xlsx().workbook_add_format(book_);
            if (bold_)
                xlsx().format_set_bold(bold_);
        }
    }
    ~Workbook() {
        if (book_)
            xlsx().workbook_close(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    bool isOpen() const { return book_ && bold_; }
    // The first failure of the table's worksheets, or none; the table's rows end early
    // once the watch says to stop (stopped()).
    lxw_error add(const Table& table, std::size_t rowsPerSheet, const WriteWatch& watch);
    bool stopped() const { return stopped_; }
    lxw_error close() {
        lxw_error error = xlsx().workbook_close(book_);
        book_ = nullptr;
        return error;
    }

  private:
    lxw_error addSheet(const Table& table, const std::string& name, std::size_t from,
                       std::size_t to, const WriteWatch& watch);

    lxw_workbook* book_ = nullptr;
    lxw_format* bold_ = nullptr;
    bool stopped_ = false;
};

lxw_error Workbook::add(const Table& table, std::size_t rowsPerSheet, const WriteWatch& watch) {
    std::size_t part = 1;
    std::size_t from = 0;
    do {
        const std::size_t to = std::min(table.rows, from + rowsPerSheet);
        const std::string name =
            part == 1 ? table.title : table.title + " (" + std::to_string(part) + ")";
        if (lxw_error error = addSheet(table, name, from, to, watch))
            return error;
        if (stopped_)
            return LXW_NO_ERROR;
        from = to;
        ++part;
    } while (from < table.rows);
    return LXW_NO_ERROR;
}

lxw_error Workbook::addSheet(const Table& table, const std::string& name, std::size_t from,
                             std::size_t to, const WriteWatch& watch) {
    lxw_worksheet* sheet = xlsx().workbook_add_worksheet(book_, name.c_str());
    if (!sheet)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    // A matrix's labels stay in sight both ways, a list's header downwards.
    xlsx().worksheet_freeze_panes(sheet, 1, table.labelledRows ? 1 : 0);
    SheetRow header(sheet, bold_);
    table.header(header);
    if (header.error())
        return header.error();
    SheetRow row(sheet, nullptr);
    for (std::size_t k = from; k < to; ++k) {
        if (watch.stops(table, k)) {
            stopped_ = true;
            return LXW_NO_ERROR;
        }
        row.start(static_cast<lxw_row_t>(k - from + 1));
        table.row(k, row);
        if (row.error())
            return row.error();
    }
    return LXW_NO_ERROR;
}

core::Outcome failed(const std::filesystem::path& target, const std::string& why) {
    return core::Outcome::failed(target.string() + " cannot be written: " + why);
}

}  // namespace

core::Outcome writeXlsx(const std::filesystem::path& target, const std::vector<Table>& tables,
                        std::size_t rowsPerSheet, const WriteWatch& watch) {
    for (const Table& table : tables)
        if (table.columns > kSheetColumns)
            return core::Outcome::refused(table.title + " has " + std::to_string(table.columns) +
                                          " columns, more than a worksheet's " +
                                          std::to_string(kSheetColumns) + ": export it as CSV");
    rowsPerSheet = std::clamp<std::size_t>(rowsPerSheet, 1, kSheetRows);
    if (!xlsx().complete())
        return failed(target,
                      "the workbook library cannot be loaded (" + xlsx().library.error() + ")");
    core::SideFile side(target);
    if (!side.isOpen())
        return failed(target, "its directory does not take a new file");
    Workbook book(side.path());
    if (!book.isOpen())
        return failed(target, "the workbook cannot be made");
    for (const Table& table : tables) {
        if (lxw_error error = book.add(table, rowsPerSheet, watch))
            return failed(target, xlsx().lxw_strerror(error));
        // The workbook is closed into the side file, which then goes: the target stays.
        if (book.stopped())
            return core::Outcome::cancelled(target.string() + " was not written: cancelled");
    }
    if (watch.completing)
        watch.completing();
    if (lxw_error error = book.close())
        return failed(target, xlsx().lxw_strerror(error));
    if (watch.cancel && watch.cancel->load())
        return core::Outcome::cancelled(target.string() + " was not written: cancelled");
    if (::fsync(side.fd()) != 0 || !side.moveOverTarget())
        return failed(target, "the file cannot be completed");
    return core::Outcome::done();
}

}  // namespace kavrel::exports
