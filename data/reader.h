// The data file reader: loads the file named by szFile as the description says, into the
// total-data, price, quantity and expenditure matrices of the analysis state.
#pragma once

#include "core/common_texts.h"
#include "platform/window.h"

namespace kavrel::data {

// Reads the described data file; `window` (the data description dialog) owns the message
// box of a file that cannot be opened. Returns 1 in every case.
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
};
const ReadSummary& lastReadSummary();
// Forgets the last read (before a new Open).
void forgetLastRead();

// Messages of the reader.
inline constexpr const char* kReadErrorText =
    "An error has occured reading this file. Either it doesn't exist or it is an incompatible "
    "format. Kavrel will now terminate.";
inline constexpr const char* kReadErrorCaption = core::kFileReadErrorCaption;

}  // namespace kavrel::data
