// The one panel runner: every subject of a source analysed on all cores, a row of
// panelCells each, handed to the front end's sink. It owns the batches, the cores, the
// rule for missing values, the error rows and the interruption; a front end keeps only
// its sink (CSV text, numpy columns, R vectors) and its words. A subject's row depends on
// its data and the request alone, never on the threads or the other subjects.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/measures_run.h"
#include "engine/panel_source.h"
#include "engine/panel_table.h"
#include "engine/request_check.h"
#include "engine/subject.h"

namespace kavrel::engine {

// Why a subject has no analysis, where its front end words it (its rows as it counts them).
struct SubjectFault {
    enum class Kind {
        Missing,    // a missing value, with the rule MissingRule::Subject: `column`, `row`
        NotFinite,  // an infinite value: `column`, `row`
        Cost,       // the cost of the bundle of `row` at the prices of `otherRow` is beyond
                    // a double
    };
    Kind kind = Kind::Missing;
    ValueColumn column = 0;
    std::size_t row = 0, otherRow = 0;
};

// A subject's row as the runner hands it on.
struct SubjectRow {
    std::size_t subject = 0;  // from 0, in the source's order
    std::size_t part = 0;     // of its batch: the subjects of a part come in order on one thread
    std::vector<Cell> cells;  // panelColumns' order; the error cell worded by the sink
    const AnalysisResult* result = nullptr;
    std::optional<SubjectFault> fault;  // why there is no analysis, when it is one of these
};

// What a front end fills from the rows. The runner calls open once, then for each batch of
// subjects rowsBegin, row for each of its subjects, rowsDone; a false from open or rowsDone
// stops the run (PanelFailure::Kind::NotWritten).
class RowSink {
  public:
    virtual ~RowSink() = default;
    // On the caller's thread, before any row: the number of subjects.
    virtual bool open(std::size_t subjects) {
        (void)subjects;
        return true;
    }
    // On the caller's thread, before the rows of subjects first .. first + count - 1, which
    // are shared out in `parts` consecutive parts.
    virtual void rowsBegin(std::size_t first, std::size_t count, std::size_t parts) {
        (void)first;
        (void)count;
        (void)parts;
    }
    // On any thread, each subject of the batch once: the parts in no order, the subjects of
    // a part in theirs, on one thread.
    virtual void row(SubjectRow& row) = 0;
    // On the caller's thread, once every row of the batch came.
    virtual bool rowsDone(std::size_t first, std::size_t count) {
        (void)first;
        (void)count;
        return true;
    }
    // The error cell's text of a fault; on any thread.
    virtual std::string faultText(const SubjectFault& fault) const = 0;
};

struct PanelSettings {
    MeasureRequest request;
    MissingRule missing = MissingRule::Error;
    // On the caller's thread now and then (about every 20 ms while a batch runs, and after
    // each): the subjects done so far and all of them.
    std::function<void(std::size_t done, std::size_t subjects)> progress;
    // On the caller's thread as often: true stops the run within a moment, its searches
    // cancelled (MeasureWatch), as PanelFailure::Kind::Interrupted.
    std::function<bool()> interrupted;
};

// Why a panel gave no rows, or not all of them.
struct PanelFailure {
    enum class Kind {
        MissingValue,  // with MissingRule::Error: `missing` is the first
        MissingId,     // `row` has no subject id
        Interrupted,
        NotWritten,  // the sink said so
    };
    Kind kind = Kind::Interrupted;
    MissingValue missing;
    std::size_t row = 0;
};

// Runs the panel of `source` into `sink`; nothing when every row was handed on.
std::optional<PanelFailure> runPanel(const SubjectSource& source, const PanelSettings& settings,
                                     RowSink& sink);
// The same over columns, each code's rows a subject, the subjects in the codes' order.
std::optional<PanelFailure> runPanel(const PanelColumns& columns, const PanelSettings& settings,
                                     RowSink& sink);

}  // namespace kavrel::engine
