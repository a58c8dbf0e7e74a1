// The data file reader: loads the file named by szFile as the description says, into the
// total-data, price, quantity and expenditure matrices of the analysis state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/common_texts.h"
#include "core/text_file.h"
#include "data/fields.h"
#include "data/table_file.h"
#include "platform/window.h"

namespace kavrel::data {

// How a data file holds its observations, as the data description dialog takes it.
struct Description {
    long skip = 0;   // header lines passed over
    int method = 1;  // 1: a line per observation (label, prices, quantities); 2: a line per
                     // observation's label and prices, one line, a line per quantities
    long rows = 0;   // observations
    long prices = 0, quantities = 0;  // columns of the price and the quantity blocks
    // The values of a row of the total data: the label, the prices, the quantities.
    long columns() const { return prices + quantities + 1; }
};

// What a reading of the data lines found.
struct DataLines {
    long observations = 0;      // rows counted: one per line of the first block
    long observationLines = 0;  // observations the file held lines for (both blocks)
    bool anyNumber = false;     // some field of the data lines begins with a number
    NotNumbers notNumbers;      // the fields not wholly numbers, read as their leading number
    NotNumbers tooLarge;        // the numbers beyond the range of a double
    std::vector<long> priceLines, quantityLines;  // each row's line (0: none), from 1
    bool failed = false;                          // a read failed: the rest is missing
};

// Reads the data lines of the open `file` as described into `total` (rows x columns()
// values, row by row): the rule of the program's reader, whoever reads. Cells the file
// does not reach keep their value.
DataLines readDataLines(core::LineReader& file, const Description& description, double* total);

// A data file read as described, for front ends without windows: the observations, and
// what the reader noted (fields that are not numbers, lines the file lacked).
struct DataFile {
    long rows = 0, goods = 0;
    std::vector<double> labels;              // rows
    std::vector<double> prices, quantities;  // rows x goods, row by row
    DataLines lines;
};
// Why a data file cannot be read: the texts of the program's own boxes.
struct DataFileError {
    enum class Kind { Described, Unreadable, Refused, NoMemory };
    Kind kind;
    std::string text;
};
// Reads the file as the Open command does, without its boxes: a description that the
// dialog would not let through (no observation or good, prices and quantities not as
// many, skip outside 0 to 7, method neither 1 nor 2), a file that cannot be read
// (kReadErrorCause), and numbers beyond a double's range give the dialog's and the
// reader's texts. Expenditures beyond a double's range are the analysis's to refuse.
std::variant<DataFile, DataFileError> readDataFile(const std::filesystem::path& path,
                                                   const Description& description);

// What a front end without windows tells of a file that does not bear its description out
// (the program itself reads as described): fewer observation lines than rows, no number
// at all. One text a finding, none when the file bears it out.
std::vector<std::string> descriptionWarnings(long observationLines, bool anyNumber, long rows);
// Every finding of a file read without windows: the fields that are not numbers
// (notNumbersText), then the description's warnings.
std::vector<std::string> findingsOf(const DataFile& file);

// What a read found in the file, for the dialog that read it (which warns of fields that
// are not numbers), the command that opened the dialog, and a front end that warns of a
// description the file does not bear out; the program itself reads as described, whatever
// it finds.
struct ReadSummary {
    enum class Result { NotRead, Read, Unreadable, NoMemory };
    Result result = Result::NotRead;
    long observationLines = 0;  // observations the file held lines for (both blocks)
    bool anyNumber = false;     // some field of the data lines begins with a number
    // The fields read as numbers that are not wholly numbers ("abc" read as 0, "3.7O" as
    // 3.7): the values stay as read, and the description dialog warns of them.
    NotNumbers notNumbers;
};

// The summary as a dialog that reads the data ends with it (platform::endDialog), for the
// command that opened the dialog: the result, the observation lines (at most the 16-bit
// rows) and whether a number was found. The fields that are not numbers stay with the
// dialog, which tells of them.
std::intptr_t dialogResultOf(const ReadSummary& read);
ReadSummary summaryOfDialogResult(std::intptr_t result);

// Loads a table's observations as the data, as the same observations in a Method 1 file
// are loaded: the rows, the columns and the method set, the lines of the file's rows named
// by a refusal; costs beyond a double's range are refused with a box on `window`, as
// ReadData refuses them.
ReadSummary LoadTable(platform::Window& window, const Table& table);

// Reads the described data file; `window` (the data description dialog) owns the message
// box of a file that cannot be opened. Data that hold a number beyond the range of a
// double (1e309), or whose expenditures are (1e308 in two goods), are refused with a box
// naming the line: nothing is loaded, szFile is emptied and the read counts as
// Unreadable, but the program goes on. Returns what the read found.
ReadSummary readDescribedData(platform::Window& window);
// The same; returns 1 in every case.
int ReadData(platform::Window& window);
// Reads the header and the data lines of the open file into ptr_TotalData, counting NumObs.
void FillTotalData();
// Fills ptr_Price, ptr_Quantity and ptr_Expenditure from ptr_TotalData.
void FillExpenditure();

// Messages of the reader.
inline constexpr const char* kReadErrorText =
    "An error has occured reading this file. Either it doesn't exist or it is an incompatible "
    "format. Kavrel will now terminate.";
// The same without the program's end, for the front ends that go on (readDataFile).
inline constexpr std::string_view kReadErrorCause =
    std::string_view(kReadErrorText).substr(0, std::string_view(kReadErrorText).rfind(" Kavrel"));
inline constexpr const char* kReadErrorCaption = core::kFileReadErrorCaption;
// The refusal of data that are not finite numbers: the line, the field and its text; or the
// observation and line of the bundle, then of the prices.
inline constexpr const char* kTooLargeFormat =
    "Line %ld, field %ld: '%s' is too large for a number (the largest is about 1.8e308), so "
    "the data cannot be analysed";
inline constexpr const char* kCostTooLargeFormat =
    "Observation %ld (line %ld): the cost of its bundle at the prices of observation %ld "
    "(line %ld) is too large for a number, so the data cannot be analysed";
inline constexpr const char* kDataErrorCaption = "Data Error";
// The refusal of a table larger than the analysis holds.
inline constexpr const char* kTableTooLargeFormat =
    "The table holds %ld observations and %ld goods; Kavrel analyses at most %ld of each";
// The caption of the warning of fields that are not numbers (notNumbersText).
inline constexpr const char* kDataWarningCaption = "Data Warning";

}  // namespace kavrel::data
