#include "reports/results_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/analysis_state.h"
#include "core/entry_list.h"
#include "core/number_text.h"
#include "core/program_directory.h"
#include "core/text_file.h"
#include "platform/services.h"
#include "resources/main_window.h"

namespace kavrel::reports {
namespace {

// Where the first two line feeds in a row stand in `text` (npos when none do). A list of
// result lines has none; it is read eight bytes at a time, and a word that may hold a
// line feed is looked at byte by byte.
std::size_t findEmptyLine(std::string_view text) {
    constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
    for (std::size_t k = 0; k < text.size(); k += 8) {
        const std::size_t end = std::min(k + 8, text.size() - 1);
        if (end - k == 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + k, 8);
            const std::uint64_t x = word ^ (ones * '\n');
            if (((x - ones) & ~x & highs) == 0)
                continue;
        }
        // The pairs that start in this word (the last may end in the next one).
        for (std::size_t b = k; b < end; ++b)
            if (text[b] == '\n' && text[b + 1] == '\n')
                return b;
    }
    return std::string_view::npos;
}

// One "%s\n" line per entry of an entry list's text, in list order. Every entry in the
// text already ends with its line feed, so the text goes out in runs as it stands; only
// the empty pieces between two line feeds (which hold no entry) and a last entry without
// its line feed change anything. (Entries are the program's own texts and hold no NUL,
// which %s would stop at.)
void writeEntryText(const core::TextPieces& emit, std::string_view rest) {
    for (;;) {
        const std::size_t start = rest.find_first_not_of('\n');
        if (start == std::string_view::npos)
            return;
        rest.remove_prefix(start);
        const std::size_t empty = findEmptyLine(rest);
        if (empty == std::string_view::npos) {
            emit(rest);
            if (rest.back() != '\n')
                emit("\n");
            return;
        }
        emit(rest.substr(0, empty + 1));
        rest.remove_prefix(empty + 1);
    }
}

// The same for a whole entry list, block by block: each block but the last ends with a
// line feed, so no entry spans two, and a plain block goes out as it is.
void writeEntries(const core::TextPieces& emit, const core::EntryList& list) {
    for (const core::EntryList::Block& block : list.blocks()) {
        if (block.plain)
            emit(*block.text);
        else
            writeEntryText(emit, std::string_view(*block.text));
    }
}

// The WARP part: the count, the violating pairs both ways (only when both lists hold
// entries) and the two diagonal counts.
void writeWarpPart(const core::TextPieces& emit, const core::AnalysisState& s) {
    emit("\t\tWARP Results");
    emit("\n");
    emit(core::format("%s Violations", s.WarpNum.c_str()));
    if (core::hasEntries(s.WarpVioIJBuff) && core::hasEntries(s.WarpVioJIBuff)) {
        emit("\n\tViolating Pairs (i, j)");
        emit("\n");
        writeEntries(emit, s.WarpVioIJBuff);
        emit("\n\tViolating Pairs (j, i)");
        emit("\n");
        writeEntries(emit, s.WarpVioJIBuff);
    }
    emit("\n");
    emit("\tNumber Above Diagonal");
    emit(core::format("\n%s", s.AboveDiagonal.c_str()));
    emit("\n");
    emit("\tNumber Below Diagonal");
    emit(core::format("\n%s", s.BelowDiagonal.c_str()));
    emit("\n\n");
}

void writeGarpPart(const core::TextPieces& emit, const core::AnalysisState& s) {
    emit("\t\tGARP Results");
    emit("\n");
    emit(core::format("%s Violations", s.GarpNum.c_str()));
    emit("\n");
    writeEntries(emit, s.GarpVioBuff);
    emit("\n\n");
}

void writeTsurPart(const core::TextPieces& emit, const core::AnalysisState& s) {
    emit("\t\tTsur Test Results");
    emit("\n");
    emit(core::format("\nSigma Value: %s at the 1%% level of significance", s.sigma1Buff.c_str()));
    emit(core::format("\nSigma Value: %s at the 5%% level of significance", s.sigma5Buff.c_str()));
    emit(core::format("\nCompare with: %s ", s.TsurVarBuff.c_str()));
    emit(core::format("\n%lld Iteration(s) to satisfy GARPe", static_cast<long long>(s.iter)));
}

// The whole file, piece by piece.
void writeResults(const core::TextPieces& emit) {
    const core::AnalysisState& s = core::state();
    emit("\t\t\tKavrel 1.2 Data Analysis Results");
    emit("\n\n");
    writeWarpPart(emit, s);
    writeGarpPart(emit, s);
    writeTsurPart(emit, s);
}

}  // namespace

std::string resultsText() {
    std::string text;
    writeResults([&text](std::string_view piece) { text.append(piece); });
    return text;
}

core::Outcome SaveData(platform::Window& window) {
    // The whole file is written, checked and closed before the user is told anything; a
    // failed save leaves the former file as it was and Save as it was.
    if (!core::replaceTextFile(core::programFile(kResultsFileName), writeResults)) {
        platform::beep();
        const std::string why = core::withProgramDirectory(kSaveErrorText);
        platform::messageBox(&window, why, kSaveErrorCaption, platform::Icon::Exclamation);
        return core::Outcome::failed(why);
    }
    window.item(resources::mainwin::kSave).setEnabled(false);
    platform::messageBox(&window, core::withProgramDirectory(kSavedText), kSavedCaption,
                         platform::Icon::Information);
    return core::Outcome::done();
}

}  // namespace kavrel::reports
