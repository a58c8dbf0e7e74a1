#include "data/info_dialog.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/analysis_state.h"
#include "core/number_text.h"
#include "core/shell_values.h"
#include "core/text_file.h"
#include "data/reader.h"
#include "platform/services.h"
#include "resources/info_dialog.h"

namespace kavrel::data {
namespace {

namespace info = resources::info;

// The fields are read with at most this many characters, as into a 21-byte buffer.
constexpr std::size_t kFieldLimit = 20;
// The preview reads pieces of at most this many characters, each up to a line feed.
constexpr std::size_t kPreviewLimit = 1023;
// The preview scrolls sideways at least this far, in pixels.
constexpr int kPreviewExtent = 2000;
// Before each further this many bytes of preview, the memory guard is asked whether the
// system can hold the preview with them: a file larger than the memory ends in the
// out-of-memory path, never in the system stopping the program.
constexpr std::uint64_t kPreviewStep = 4u << 20;
// What an entry of the preview costs beyond its characters (the string and its place).
constexpr std::uint64_t kPreviewEntryCost = 64;

// The buffer an edit field's check reads into; nullptr for any other control. The two
// rows fields share one buffer.
std::string* fieldBuffer(int id) {
    core::AnalysisState& s = core::state();
    switch (id) {
        case info::kPriceRows:
        case info::kQuantityRows:
            return &s.szrowsBuff;
        case info::kPriceColumns:
            return &s.szcolumnsPBuff;
        case info::kQuantityColumns:
            return &s.szcolumnsQBuff;
        default:
            return nullptr;
    }
}

// The check of a field that has lost the focus: only letters are refused. A refused field
// is emptied (its text kept for undo) and takes the focus back; its buffer keeps the
// refused text until the next OK reads the fields again.
void checkField(platform::Window& dialog, int id, std::string& buffer) {
    platform::Control& field = dialog.item(id);
    buffer = field.text(kFieldLimit);
    if (buffer.find_first_of(Alpha) == std::string::npos)
        return;
    platform::beep();
    platform::messageBox(&dialog, core::format(kNotANumberFormat, buffer.c_str()),
                         kNotANumberCaption, platform::Icon::Information);
    field.select(0, field.text().size());
    field.clearSelection();
    dialog.setFocus(id);
}

// Data read with fields that are not numbers are analysed as read; the person is told
// where the first stands.
void warnOfFieldsThatAreNoNumbers(platform::Window& dialog, const ReadSummary& read) {
    if (read.result != ReadSummary::Result::Read || read.notNumbers.count == 0)
        return;
    platform::beep();
    platform::messageBox(&dialog, notNumbersText(read.notNumbers), kDataWarningCaption,
                         platform::Icon::Information);
}

// OK: the counts are stored whatever the completeness test finds; a complete description
// is read before the dialog ends, which ends with what the read found.
void accept(platform::Window& dialog) {
    core::AnalysisState& s = core::state();
    s.szrowsBuff = dialog.item(info::kPriceRows).text(kFieldLimit);
    s.szcolumnsPBuff = dialog.item(info::kPriceColumns).text(kFieldLimit);
    std::string quantityRows = dialog.item(info::kQuantityRows).text(kFieldLimit);
    s.szcolumnsQBuff = dialog.item(info::kQuantityColumns).text(kFieldLimit);
    s.rows = core::atoi(quantityRows);
    s.columnsP = core::atoi(s.szcolumnsPBuff);
    s.columnsQ = core::atoi(s.szcolumnsQBuff);
    if (CheckConditions() != 0)
        return;
    const ReadSummary read = readDescribedData(dialog);
    warnOfFieldsThatAreNoNumbers(dialog, read);
    platform::endDialog(dialog, dialogResultOf(read));
}

// Buttons: the skip and method choices are stored at once, whatever ends the dialog.
bool onClick(platform::Window& dialog, int id) {
    core::AnalysisState& s = core::state();
    if (id >= info::kSkip0 && id <= info::kSkip7) {
        s.LinesSkip = static_cast<std::int16_t>(id - info::kSkip0);
        return true;
    }
    switch (id) {
        case info::kMethod1:
            s.Method = 1;
            return true;
        case info::kMethod2:
            s.Method = 2;
            return true;
        case info::kOk:
            accept(dialog);
            return true;
        case info::kCancel:
            // Open has released the previous data: with the name gone, nothing is loaded.
            s.szFile.clear();
            platform::endDialog(dialog, dialogResultOf(ReadSummary{}));
            return true;
        case info::kHelp:
            platform::showHelp(&dialog, platform::HelpCommand::Context, kInfoHelpContext);
            return true;
        default:
            return false;
    }
}

}  // namespace

bool INFOPROC(platform::Window& dialog, unsigned message, std::uintptr_t wParam,
              std::intptr_t lParam) {
    if (message == platform::msg::kInitDialog) {
        SeeQuickView(dialog);
        return true;
    }
    if (message != platform::msg::kCommand)
        return false;
    int id = static_cast<int>(wParam);
    if (lParam == platform::notify::kKillFocus) {
        std::string* buffer = fieldBuffer(id);
        if (buffer)
            checkField(dialog, id, *buffer);
        return buffer != nullptr;
    }
    if (lParam != platform::notify::kClicked)
        return false;
    return onClick(dialog, id);
}

namespace {

void previewError(platform::Window& dialog) {
    platform::beep();
    platform::messageBox(&dialog, kPreviewErrorText, kPreviewErrorCaption,
                         platform::Icon::Information);
}

}  // namespace

void SeeQuickView(platform::Window& dialog) {
    const std::string& path = core::state().szFile;
    core::LineReader file(path);
    if (!file.isOpen()) {
        previewError(dialog);
        return;
    }
    platform::Control& preview = dialog.item(info::kPreview);
    preview.setHorizontalExtent(kPreviewExtent);
    // Every line must be readable whole: a wider entry widens the scrolling.
    int widest = kPreviewExtent;
    std::uint64_t held = 0;
    std::uint64_t guarded = 0;  // what the guard has granted so far
    while (std::optional<std::string> piece = file.next(kPreviewLimit)) {
        held += piece->size() + kPreviewEntryCost;
        if (held > guarded) {
            if (!core::fitsInFreeMemory(guarded + kPreviewStep)) {
                if (core::hwnd)
                    core::hwnd->send(core::UM_NOMEMORY);
                return;
            }
            guarded += kPreviewStep;
        }
        std::string entry = core::withoutLineEnd(std::move(*piece));
        widest = std::max(widest, platform::textWidth(preview, entry));
        preview.addString(std::move(entry));
    }
    if (widest > kPreviewExtent)
        preview.setHorizontalExtent(widest);
    // The lines before a failed read show; the person is told the file could not be read.
    if (file.failed())
        previewError(dialog);
}

int CheckConditions() {
    const core::AnalysisState& s = core::state();
    bool incomplete = s.LinesSkip == 8 || s.Method == 3 || s.columnsP != s.columnsQ ||
                      s.szrowsBuff.empty() || s.szcolumnsPBuff.empty() || s.szcolumnsQBuff.empty();
    // A description of no observations or no goods has nothing to read or test.
    incomplete = incomplete || s.rows < 1 || s.columnsP < 1 || s.columnsQ < 1;
    if (!incomplete)
        return 0;
    platform::beep();
    platform::messageBox(platform::findOpenDialog(resources::InfoTemplate().name), kIncompleteText,
                         kIncompleteCaption, platform::Icon::Exclamation);
    return 1;
}

}  // namespace kavrel::data
