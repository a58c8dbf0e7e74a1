#include "data/reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/analysis_state.h"
#include "core/block.h"
#include "core/expenditure.h"
#include "core/number_text.h"
#include "core/parallel.h"
#include "core/shell_values.h"
#include "core/text_file.h"
#include "data/fields.h"
#include "data/info_dialog.h"
#include "platform/services.h"

namespace kavrel::data {
namespace {

// One read takes at most this many characters, up to and including the line feed; a
// longer line is consumed by several reads, and each read counts as a line.
constexpr std::size_t kLineLimit = 2047;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether atof finds a number at the start of the field: a digit, after an optional sign
// and an optional decimal point.
bool beginsWithNumber(std::string_view field) {
    std::size_t at = !field.empty() && (field[0] == '+' || field[0] == '-') ? 1 : 0;
    if (at < field.size() && field[at] == '.')
        ++at;
    return at < field.size() && isDigit(field[at]);
}

// One reading of the data lines of an open file into a total-data block.
class LinesReader {
  public:
    LinesReader(core::LineReader& file, const Description& description, double* total)
        : file_(file), description_(description), total_(total) {}

    DataLines read() {
        for (long line = 0; line < description_.skip; ++line)
            readLine();
        // Columns that cannot be negative keep every store inside the total-data block.
        const bool shaped = description_.prices >= 0 && description_.quantities >= 0;
        if (description_.method == 1) {
            result_.observationLines = readFirstBlock(shaped ? description_.columns() : 0);
        } else if (description_.method == 2) {
            long prices = readFirstBlock(shaped ? description_.prices + 1 : 0);
            readLine();  // the one line between the blocks
            long quantities = readBlock(result_.quantityLines, [this](long row, const Fields& f) {
                storeQuantityLine(row, f);
            });
            result_.observationLines = std::min(prices, quantities);
        }
        result_.failed = file_.failed();
        return std::move(result_);
    }

  private:
    using Fields = std::vector<std::string_view>;

    // Where the piece last read stands in the file: its line (from 1), and the fields of
    // that line in the pieces before it (a line longer than one read is read in several).
    struct Position {
        long line = 0;
        long fieldsBefore = 0;
        long fields = 0;    // of the piece itself
        bool ended = true;  // the piece ends its line
    };

    // The next line of the file; empty at its end.
    std::string readLine() {
        std::optional<std::string> piece = file_.next(kLineLimit);
        if (!piece || piece->empty())
            return {};
        if (position_.ended) {
            position_.line += 1;
            position_.fieldsBefore = 0;
        } else {
            position_.fieldsBefore += position_.fields;
        }
        position_.fields = static_cast<long>(forEachField(*piece, [](std::string_view) {}));
        position_.ended = piece->back() == '\n';
        return std::move(*piece);
    }

    double* row(long r) { return total_ + (r - 1) * description_.columns(); }

    // The fields of a data line, noting whether any holds a number.
    void noteNumbers(const Fields& fields) {
        if (!result_.anyNumber)
            result_.anyNumber = std::any_of(fields.begin(), fields.end(), beginsWithNumber);
    }

    // Field `index` of the piece last read, as a number; a field that is not wholly a
    // number and a number beyond the range of a double are noted where they stand.
    double readNumber(const Fields& fields, std::size_t index) {
        const FieldNumber number = numberOfField(fields[index]);
        const long field = position_.fieldsBefore + static_cast<long>(index) + 1;
        if (!number.whole)
            result_.notNumbers.note(position_.line, field, fields[index], number.value);
        if (!std::isfinite(number.value))
            result_.tooLarge.note(position_.line, field, fields[index], number.value);
        return number.value;
    }

    // A line of the first block (a Method 1 line or a price line) into row `r`: of its
    // fields taken in groups of `group`, the last complete group stands, and an incomplete
    // group after it is ignored. A line with fewer fields than a group fills the first
    // columns; the cells it does not reach keep their value.
    void storeGroupLine(long r, long group, const Fields& fields) {
        if (group < 1)
            return;
        std::size_t size = static_cast<std::size_t>(group);
        std::size_t first = fields.size() >= size ? (fields.size() / size - 1) * size : 0;
        std::size_t count = std::min(fields.size(), size);
        double* cells = row(r);
        for (std::size_t c = 0; c < count; ++c)
            cells[c] = readNumber(fields, first + c);
    }

    // A quantity line of Method 2 into row `r`: its first field is passed over, the next
    // ones go to the quantity columns; fields beyond the last quantity column are ignored.
    void storeQuantityLine(long r, const Fields& fields) {
        if (fields.empty() || description_.prices < 0 || description_.quantities < 0)
            return;
        std::size_t count =
            std::min(fields.size() - 1, static_cast<std::size_t>(description_.quantities));
        double* quantities = row(r) + description_.prices + 1;
        for (std::size_t q = 0; q < count; ++q)
            quantities[q] = readNumber(fields, 1 + q);
    }

    // Reads `rows` lines, handing each line's fields to store(row, fields) and noting each
    // row's line in `lines`; returns the number of lines the file held for them.
    template <typename Store>
    long readBlock(std::vector<long>& lines, Store&& store) {
        const long rows = description_.rows;
        lines.assign(static_cast<std::size_t>(std::max<long>(rows, 0)), 0);
        long held = 0;
        for (long r = 1; r <= rows; ++r) {
            std::string line = readLine();
            held += line.empty() ? 0 : 1;
            lines[static_cast<std::size_t>(r - 1)] = line.empty() ? 0 : position_.line;
            Fields fields = fieldsOf(line);
            noteNumbers(fields);
            store(r, fields);
        }
        return held;
    }

    // Reads `rows` lines of the first block in groups of `group` fields, one row and one
    // observation counted per line whatever it holds.
    long readFirstBlock(long group) {
        return readBlock(result_.priceLines, [this, group](long r, const Fields& fields) {
            storeGroupLine(r, group, fields);
            result_.observations += 1;
        });
    }

    core::LineReader& file_;
    const Description& description_;
    double* total_;
    Position position_;
    DataLines result_;
};

// False for a file that cannot be read as data (it does not open, or is no regular file).
bool openData(core::AnalysisState& s) {
    s.fp = std::make_unique<core::LineReader>(s.szFile);
    if (s.fp->isOpen())
        return true;
    s.fp.reset();
    return false;
}

// The file cannot be read: the program cannot go on without its data, and the main
// window's destruction runs the shutdown.
void cannotRead(platform::Window& window) {
    platform::beep();
    platform::messageBox(&window, kReadErrorText, kReadErrorCaption, platform::Icon::Stop);
    if (core::hwnd)
        core::hwnd->send(platform::msg::kDestroy);
}

// The largest magnitude among the first `count` values of a block.
double largest(const core::Matrix& block, std::size_t count) {
    double most = 0;
    count = std::min(count, block.size());
    for (std::size_t k = 0; k < count; ++k)
        most = std::max(most, std::fabs(block[k]));
    return most;
}

// The first expenditure that is not a finite number, as the refusal names it; empty when
// there is none. No sum of products can reach the largest double while the largest price
// times the largest quantity times the goods stays well below it, and then the matrix is
// not searched.
std::string firstCostTooLarge(const std::vector<long>& priceLines,
                              const std::vector<long>& quantityLines) {
    const core::AnalysisState& s = core::state();
    const long rows = std::max<long>(s.rows, 0);
    const long prices = std::max<long>(s.columnsP, 0);
    const long quantities = std::max<long>(s.columnsQ, 0);
    const double bound = largest(s.ptr_Price, static_cast<std::size_t>(rows * prices)) *
                         largest(s.ptr_Quantity, static_cast<std::size_t>(rows * quantities)) *
                         static_cast<double>(std::min(prices, quantities));
    if (bound < std::numeric_limits<double>::max() / 4)
        return {};
    const std::vector<long>& bundleLines = s.Method == 2 ? quantityLines : priceLines;
    for (long i = 1; i <= rows; ++i)
        for (long j = 1; j <= rows; ++j)
            if (!std::isfinite(core::element(s.ptr_Expenditure, s.columnsE, i, j)))
                return core::format(kCostTooLargeFormat, j,
                                    bundleLines[static_cast<std::size_t>(j - 1)], i,
                                    priceLines[static_cast<std::size_t>(i - 1)]);
    return {};
}

// Why the data read cannot be analysed, or an empty text: a number beyond the range of a
// double, or an expenditure that is (the tests would compare infinities and NaNs).
std::string refusal(const DataLines& lines) {
    const NotNumbers& tooLarge = lines.tooLarge;
    if (tooLarge.count > 0)
        return core::format(kTooLargeFormat, tooLarge.line, tooLarge.field, tooLarge.text.c_str());
    return firstCostTooLarge(lines.priceLines, lines.quantityLines);
}

// The data are refused: the program goes on with no data loaded, as after a cancelled
// description, and the read counts as failed.
ReadSummary::Result refuse(platform::Window& window, const std::string& why) {
    core::AnalysisState& s = core::state();
    core::deleteMatrices();
    s.NumObs = 0;
    s.NumObsBuff.clear();
    s.szFile.clear();
    platform::beep();
    platform::messageBox(&window, why, kDataErrorCaption, platform::Icon::Stop);
    return ReadSummary::Result::Unreadable;
}

// The data read are complete: their expenditures made, then refused or taken.
ReadSummary::Result finishRead(platform::Window& window, const DataLines& lines) {
    FillExpenditure();
    const std::string why = refusal(lines);
    if (!why.empty())
        return refuse(window, why);
    return ReadSummary::Result::Read;
}

Description describedInState() {
    const core::AnalysisState& s = core::state();
    return Description{s.LinesSkip, s.Method, s.rows, s.columnsP, s.columnsQ};
}

// FillTotalData's reading, with what it found.
DataLines fillTotalData(core::AnalysisState& s) {
    DataLines lines;
    if (s.fp)
        lines = readDataLines(*s.fp, describedInState(), s.ptr_TotalData.data());
    s.NumObs += static_cast<double>(lines.observations);
    return lines;
}

// ReadData's reading of the open file, once the blocks are had.
ReadSummary readOpenFile(platform::Window& window, core::AnalysisState& s) {
    ReadSummary summary;
    DataLines lines = fillTotalData(s);
    s.NumObsBuff = core::countText(s.NumObs, 2);
    // A read that failed half way is no data either: never analyse what a disk error cut.
    const bool failed = s.fp->failed();
    s.fp.reset();
    if (failed) {
        summary.result = ReadSummary::Result::Unreadable;
        cannotRead(window);
        return summary;
    }
    summary.observationLines = lines.observationLines;
    summary.anyNumber = lines.anyNumber;
    summary.notNumbers = lines.notNumbers;
    summary.result = finishRead(window, lines);
    return summary;
}

}  // namespace

ReadSummary readDescribedData(platform::Window& window) {
    core::AnalysisState& s = core::state();
    ReadSummary summary;
    if (!openData(s)) {
        summary.result = ReadSummary::Result::Unreadable;
        cannotRead(window);
        return summary;
    }
    // A refusal has already been reported to the main window (UM_NOMEMORY).
    if (!core::allocateMatrices()) {
        summary.result = ReadSummary::Result::NoMemory;
        s.fp.reset();
        return summary;
    }
    return readOpenFile(window, s);
}

int ReadData(platform::Window& window) {
    readDescribedData(window);
    return 1;
}

namespace {

// The result in the two lowest bits, whether a number was found in the next, the
// observation lines above.
constexpr int kResultBits = 2;
constexpr std::intptr_t kResultMask = (1 << kResultBits) - 1;
constexpr std::intptr_t kAnyNumberBit = 1 << kResultBits;
constexpr int kLinesShift = kResultBits + 1;

}  // namespace

std::intptr_t dialogResultOf(const ReadSummary& read) {
    const auto lines = static_cast<std::intptr_t>(std::max<long>(read.observationLines, 0));
    return static_cast<std::intptr_t>(read.result) | (read.anyNumber ? kAnyNumberBit : 0) |
           lines << kLinesShift;
}

ReadSummary summaryOfDialogResult(std::intptr_t result) {
    ReadSummary read;
    read.result = static_cast<ReadSummary::Result>(result & kResultMask);
    read.anyNumber = (result & kAnyNumberBit) != 0;
    read.observationLines = static_cast<long>(result >> kLinesShift);
    return read;
}

DataLines readDataLines(core::LineReader& file, const Description& description, double* total) {
    return LinesReader(file, description, total).read();
}

void FillTotalData() {
    fillTotalData(core::state());
}

namespace {

bool describable(const Description& d) {
    return d.skip >= 0 && d.skip <= 7 && (d.method == 1 || d.method == 2) && d.rows >= 1 &&
           d.prices >= 1 && d.prices == d.quantities;
}

}  // namespace

std::variant<DataFile, DataFileError> readDataFile(const std::filesystem::path& path,
                                                   const Description& description) {
    using Kind = DataFileError::Kind;
    if (!describable(description))
        return DataFileError{Kind::Described, kIncompleteText};
    core::LineReader file(path);
    if (!file.isOpen())
        return DataFileError{Kind::Unreadable, std::string(kReadErrorCause)};
    DataFile data;
    data.rows = description.rows;
    data.goods = description.prices;
    std::vector<double> total;
    const auto rows = static_cast<std::size_t>(description.rows);
    const auto goods = static_cast<std::size_t>(description.prices);
    // A count of values beyond the addresses is no block at all.
    if (rows > std::numeric_limits<std::size_t>::max() / sizeof(double) / (2 * goods + 1))
        return DataFileError{Kind::NoMemory, core::kNotEnoughMemoryText};
    try {
        total.assign(rows * static_cast<std::size_t>(description.columns()), 0.0);
        data.labels.resize(rows);
        data.prices.resize(rows * goods);
        data.quantities.resize(rows * goods);
    } catch (const std::bad_alloc&) {
        return DataFileError{Kind::NoMemory, core::kNotEnoughMemoryText};
    } catch (const std::length_error&) {
        return DataFileError{Kind::NoMemory, core::kNotEnoughMemoryText};
    }
    data.lines = readDataLines(file, description, total.data());
    if (data.lines.failed)
        return DataFileError{Kind::Unreadable, std::string(kReadErrorCause)};
    if (data.lines.tooLarge.count > 0)
        return DataFileError{Kind::Refused, core::format(kTooLargeFormat, data.lines.tooLarge.line,
                                                         data.lines.tooLarge.field,
                                                         data.lines.tooLarge.text.c_str())};
    for (std::size_t r = 0; r < rows; ++r) {
        const double* row = total.data() + r * (2 * goods + 1);
        data.labels[r] = row[0];
        std::copy_n(row + 1, goods, data.prices.begin() + static_cast<std::ptrdiff_t>(r * goods));
        std::copy_n(row + 1 + goods, goods,
                    data.quantities.begin() + static_cast<std::ptrdiff_t>(r * goods));
    }
    return data;
}

std::vector<std::string> descriptionWarnings(long observationLines, bool anyNumber, long rows) {
    std::vector<std::string> warnings;
    if (observationLines < rows)
        warnings.push_back("the description asks for " + std::to_string(rows) +
                           " observations, the file holds lines for " +
                           std::to_string(observationLines) + "; the missing ones are zeros");
    if (!anyNumber)
        warnings.push_back("the data lines hold no number at all");
    return warnings;
}

std::vector<std::string> findingsOf(const DataFile& file) {
    std::vector<std::string> findings;
    if (file.lines.notNumbers.count > 0)
        findings.push_back(notNumbersText(file.lines.notNumbers));
    for (std::string& warning :
         descriptionWarnings(file.lines.observationLines, file.lines.anyNumber, file.rows))
        findings.push_back(std::move(warning));
    return findings;
}

ReadSummary LoadTable(platform::Window& window, const Table& table) {
    core::AnalysisState& s = core::state();
    ReadSummary summary;
    const long rows = static_cast<long>(table.observations());
    const long goods = static_cast<long>(table.goods);
    // The description's counts are 16-bit numbers.
    constexpr long most = std::numeric_limits<std::int16_t>::max();
    if (rows > most || goods > most) {
        summary.result = refuse(window, core::format(kTableTooLargeFormat, rows, goods, most));
        return summary;
    }
    s.LinesSkip = 0;
    s.Method = 1;
    s.rows = static_cast<std::int16_t>(rows);
    s.columnsP = s.columnsQ = static_cast<std::int16_t>(goods);
    s.szrowsBuff = std::to_string(rows);
    s.szcolumnsPBuff = s.szcolumnsQBuff = std::to_string(goods);
    if (!core::allocateMatrices()) {
        summary.result = ReadSummary::Result::NoMemory;
        return summary;
    }
    for (long r = 0; r < rows; ++r) {
        double* row = core::rowStart(s.ptr_TotalData, s.columnsT, r + 1);
        const auto at = static_cast<std::ptrdiff_t>(r * goods);
        row[0] = table.labels[static_cast<std::size_t>(r)];
        std::copy_n(table.prices.begin() + at, goods, row + 1);
        std::copy_n(table.quantities.begin() + at, goods, row + 1 + goods);
    }
    s.NumObs = static_cast<double>(rows);
    s.NumObsBuff = core::countText(s.NumObs, 2);
    DataLines lines;
    lines.priceLines = lines.quantityLines = table.lines;
    summary.observationLines = rows;
    summary.anyNumber = rows > 0;
    summary.result = finishRead(window, lines);
    return summary;
}

void FillExpenditure() {
    core::AnalysisState& s = core::state();
    s.expenditureVersion += 1;
    const long rows = s.rows;
    const long prices = std::max<long>(s.columnsP, 0);
    const long quantities = std::max<long>(s.columnsQ, 0);
    for (long i = 1; i <= rows; ++i) {
        const double* data = core::rowStart(s.ptr_TotalData, s.columnsT, i);
        std::copy_n(data + 1, prices, core::rowStart(s.ptr_Price, prices, i));
        std::copy_n(data + 1 + prices, quantities, core::rowStart(s.ptr_Quantity, quantities, i));
    }

    // The dialog lets only equal column counts through; the lesser keeps the reads inside
    // the quantity block whatever the description.
    core::fillExpenditures(s.ptr_Price.data(), prices, s.ptr_Quantity.data(), quantities, rows,
                           std::min(prices, quantities), s.ptr_Expenditure, s.columnsE);
}

}  // namespace kavrel::data
