#include "reports/matrix_viewer.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/analysis_state.h"
#include "core/derived_matrices.h"
#include "core/number_text.h"
#include "core/text_file.h"
#include "platform/services.h"
#include "reports/entry_texts.h"
#include "reports/matrix_files.h"
#include "reports/test_run.h"
#include "resources/matrix_dialog.h"

namespace kavrel::reports {
namespace {

namespace ids = resources::matrix;
using platform::Window;

// The viewer's values: the state's.
core::MatrixViewerState& viewerState() {
    return core::state().viewer;
}

// Header lines are read whole, however long.
constexpr std::size_t kWholeLine = std::numeric_limits<std::size_t>::max();
// Characters of a value written with "%14.4f" that fits its column.
constexpr std::size_t kValueWidth = 14;

// Rows 1..rows of a block with `columns` columns, or 0 when the block does not hold them
// (no data loaded): a view never reads past its block.
std::ptrdiff_t rowsHeld(const core::Matrix& block, long columns, std::ptrdiff_t rows) {
    if (rows <= 0 || columns <= 0)
        return 0;
    const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    return block.size() >= cells ? rows : 0;
}

// Measures a line before it goes into the list and widens the list's sideways scrolling
// when the line is the widest so far.
void track(std::string_view line) {
    core::MatrixViewerState& viewer = viewerState();
    viewer.dwStringExt = platform::textWidth(*viewer.hMatList, line);
    if (viewer.dwStringExt > viewer.wLBWidth) {
        viewer.wLBWidth = viewer.dwStringExt;
        // The width came from the platform's own measure, so it fits its extent.
        viewer.hMatList->setHorizontalExtent(static_cast<int>(viewer.wLBWidth));
    }
}

// The raw line of observation r: "%.1f" of the label, then each further column "%14.4f",
// with nothing between.
std::string rawLine(const core::AnalysisState& s, std::ptrdiff_t r) {
    const double* row = core::rowStart(s.ptr_TotalData, s.columnsT, r);
    std::string line = core::format("%.1f", row[0]);
    line.reserve(line.size() + kValueWidth * static_cast<std::size_t>(s.columnsT - 1));
    for (long c = 1; c < s.columnsT; ++c)
        core::appendFixed(line, row[c], 14, 4);
    return line;
}

// Row r (from 1) of one of the four square matrices, its `rows` values into `out`.
using MatrixRow = void (*)(const core::AnalysisState&, std::ptrdiff_t r, double* out);

void expenditureRow(const core::AnalysisState& s, std::ptrdiff_t r, double* out) {
    const double* row = core::rowStart(s.ptr_Expenditure, s.columnsE, r);
    std::copy(row, row + s.rows, out);
}

// Appends the line of row r of a rows x columnsE matrix: the label, three blanks, the
// values.
void appendMatrixLine(std::string& line, const core::AnalysisState& s,
                      const std::vector<double>& row, std::ptrdiff_t r) {
    line.reserve(line.size() + 32 + kValueWidth * static_cast<std::size_t>(s.rows));
    core::appendDigitForm(line, core::element(s.ptr_TotalData, s.columnsT, r, 1), 4);
    line += "   ";
    for (std::ptrdiff_t c = 0; c < s.rows; ++c)
        core::appendFixed(line, row[static_cast<std::size_t>(c)], 14, 4);
}

// Header lines in file order; a file that has become shorter gives the lines it has.
// Returns the number of lines added.
std::size_t addHeaderLines(core::LineReader& file, platform::Control& list, int count) {
    std::size_t added = 0;
    for (; static_cast<int>(added) < count; ++added) {
        std::optional<std::string> piece = file.next(kWholeLine);
        if (!piece)
            break;
        std::string line = core::withoutLineEnd(std::move(*piece));
        track(line);
        list.addString(std::move(line));
    }
    return added;
}

// The four matrix views: one line per row, then the title with NumObs twice.
void showMatrix(Window& dialog, MatrixRow rowOf, const char* titleFormat) {
    core::MatrixViewerState& viewer = viewerState();
    const core::AnalysisState& s = core::state();
    viewer.hMatList = &dialog.item(ids::kList);
    const std::ptrdiff_t rows = std::min(rowsHeld(s.ptr_Expenditure, s.columnsE, s.rows),
                                         rowsHeld(s.ptr_TotalData, s.columnsT, s.rows));
    // The lines are made on all cores, a few rows to a part; each is measured, then the
    // part goes into the list.
    const std::size_t count = static_cast<std::size_t>(std::max<std::ptrdiff_t>(rows, 0));
    const std::size_t perPart = std::max<std::size_t>(1, (1 << 16) / (count + 1));
    makeEntries<1>(
        count, perPart,
        [&](std::size_t k, auto& texts) {
            std::vector<double> row(count);
            const auto r = static_cast<std::ptrdiff_t>(k) + 1;
            rowOf(s, r, row.data());
            appendMatrixLine(texts[0], s, row, r);
        },
        [&](auto& lines) {
            for (std::string_view line : lines[0])
                track(line);
            viewer.hMatList->addStrings(std::move(lines[0]));
        });
    dialog.item(ids::kTitle).setText(core::format(titleFormat, s.NumObs, s.NumObs));
}

// A new viewer: its list starts the width tracking, even when its raw view cannot read
// the data file, so that no width of an earlier viewer carries over.
void openViewer(Window& dialog) {
    core::MatrixViewerState& viewer = viewerState();
    viewer.outputs = core::Outcome::done();
    platform::Control& list = dialog.item(ids::kList);
    list.resetContent();
    dialog.item(ids::kPath).setText(core::state().szFile);
    viewer.hMatList = &list;
    viewer.wLBWidth = list.horizontalExtent();
    viewer.dwStringExt = 0;
    SeeMatrix(dialog);
}

// OUTPUT; the viewer keeps the first failure among the outputs of its dialog.
void output(Window& dialog) {
    core::MatrixViewerState& viewer = viewerState();
    const std::string title = dialog.item(ids::kTitle).text(kTitleLimit);
    core::Outcome outcome = core::Outcome::refused(kDuplicateText);
    if (title.find(kRawTitleMark) == std::string::npos) {
        outcome = MatrixOutput(dialog);
    } else {
        platform::beep();
        platform::messageBox(&dialog, kDuplicateText, kDuplicateCaption,
                             platform::Icon::Information);
    }
    if (viewer.outputs.ok())
        viewer.outputs = outcome;
}

using View = void (*)(Window&);

View viewOf(int id) {
    switch (id) {
        case ids::kData:
            return SeeMatrix;
        case ids::kCost:
            return MatrixExpenditures;
        case ids::kGarp:
            return MatrixGARP;
        case ids::kGarpE:
            return MatrixGARPe;
        case ids::kWarp:
            return MatrixWARP;
        default:
            return nullptr;
    }
}

bool onCommand(Window& dialog, int id) {
    switch (id) {
        case ids::kHelp:
            platform::showHelp(&dialog, platform::HelpCommand::Context, kMatrixHelpContext);
            return true;
        case ids::kOk:
        case ids::kCancel:
            platform::endDialog(dialog, 1);
            return true;
        case ids::kOutput:
            output(dialog);
            return true;
        default:
            break;
    }
    View view = viewOf(id);
    if (!view)
        return false;
    dialog.item(ids::kList).resetContent();
    view(dialog);
    return true;
}

}  // namespace

const MatrixViewerState& matrixViewer() {
    return viewerState();
}

bool MATRIXPROC(Window& dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (message) {
        case platform::msg::kInitDialog:
            openViewer(dialog);
            return true;
        case platform::msg::kCommand:
            if (lParam != platform::notify::kClicked)
                return false;
            return onCommand(dialog, static_cast<int>(wParam));
        case platform::msg::kDestroy: {
            // The list goes with its dialog; the default handling still follows.
            core::MatrixViewerState& viewer = viewerState();
            if (viewer.hMatList == dialog.find(ids::kList))
                viewer.hMatList = nullptr;
            return false;
        }
        default:
            return false;
    }
}

namespace {

void rawReadError(Window& dialog) {
    platform::beep();
    platform::messageBox(&dialog, kRawReadErrorText, kRawReadErrorCaption,
                         platform::Icon::Information);
}

}  // namespace

void SeeMatrix(Window& dialog) {
    core::MatrixViewerState& viewer = viewerState();
    const core::AnalysisState& s = core::state();
    core::LineReader file(s.szFile);
    if (!file.isOpen()) {
        rawReadError(dialog);
        return;
    }
    platform::Control& list = dialog.item(ids::kList);
    viewer.hMatList = &list;
    viewer.wLBWidth = list.horizontalExtent();
    // The observations go directly after the header lines the file actually gave, from
    // the last to the first, so that they end up in ascending order even when the file
    // has become shorter than LinesSkip lines.
    const std::size_t headerLines = addHeaderLines(file, list, s.LinesSkip);
    if (file.failed()) {
        rawReadError(dialog);
        return;
    }
    const std::ptrdiff_t observations =
        std::min(rowsHeld(s.ptr_TotalData, s.columnsT, s.rows),
                 static_cast<std::ptrdiff_t>(std::max(s.NumObs, 0.0)));
    for (std::ptrdiff_t r = observations; r >= 1; --r) {
        std::string line = rawLine(s, r);
        track(line);
        list.insertString(headerLines, std::move(line));
    }
    dialog.item(ids::kTitle).setText(core::format(kRawTitleFormat, s.NumObs));
}

void MatrixExpenditures(Window& dialog) {
    showMatrix(dialog, expenditureRow, kExpenditureTitleFormat);
}

void MatrixGARP(Window& dialog) {
    CloseOwedGarpRelation();
    showMatrix(dialog, core::garpRow, kGarpTitleFormat);
}

void MatrixGARPe(Window& dialog) {
    showMatrix(dialog, core::garpeRow, kGarpeTitleFormat);
}

void MatrixWARP(Window& dialog) {
    showMatrix(dialog, core::warpRow, kWarpTitleFormat);
}

}  // namespace kavrel::reports
