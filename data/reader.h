// The data file reader: loads the file named by szFile as the description says, into the
// total-data, price, quantity and expenditure matrices of the analysis state.
#pragma once

#include "core/common_texts.h"
#include "data/fields.h"
#include "platform/window.h"

namespace kavrel::data {

// Reads the described data file; `window` (the data description dialog) owns the message
// box of a file that cannot be opened. Data that hold a number beyond the range of a
// double (1e309), or whose expenditures are (1e308 in two goods), are refused with a box
// naming the line: nothing is loaded, szFile is emptied and the read counts as
// Unreadable, but the program goes on. Returns 1 in every case.
int ReadData(platform::Window& window);
// Reads the header and the data lines of the open file into ptr_TotalData, counting NumObs.
void FillTotalData();
// Fills ptr_Price, ptr_Quantity and ptr_Expenditure from ptr_TotalData.
void FillExpenditure();

// What the last read found in the file, for a front end that warns of a description the
// file does not bear out; the program itself reads as described, whatever it finds.
struct ReadSummary {
    enum class Result { NotRead, Read, Unreadable, NoMemory };
    Result result = Result::NotRead;
    long observationLines = 0;  // observations the file held lines for (both blocks)
    bool anyNumber = false;     // some field of the data lines begins with a number
    // The fields read as numbers that are not wholly numbers ("abc" read as 0, "3.7O" as
    // 3.7): the values stay as read, and the description dialog warns of them.
    NotNumbers notNumbers;
};
const ReadSummary& lastReadSummary();
// Forgets the last read (before a new Open).
void forgetLastRead();

// Messages of the reader.
inline constexpr const char* kReadErrorText =
    "An error has occured reading this file. Either it doesn't exist or it is an incompatible "
    "format. Kavrel will now terminate.";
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
// The caption of the warning of fields that are not numbers (notNumbersText).
inline constexpr const char* kDataWarningCaption = "Data Warning";

}  // namespace kavrel::data
