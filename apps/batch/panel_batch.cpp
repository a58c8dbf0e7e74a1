#include "apps/batch/panel_batch.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "apps/batch/data_source.h"
#include "apps/batch/plots.h"
#include "core/number_text.h"
#include "data/panel_file.h"
#include "data/table_panel.h"
#include "engine/panel_runner.h"
#include "engine/panel_table.h"
#include "pictures/panel_pictures.h"

namespace kavrel::batch {
namespace {

// The subjects of the shard, in file order: I, I + N, I + 2N, ... below `subjects`, never
// wrapping round however large N is.
std::vector<std::size_t> shardOf(const BatchOptions::Shard& shard, std::size_t subjects) {
    std::vector<std::size_t> mine;
    for (std::size_t k = shard.index; k < subjects; k += shard.count) {
        mine.push_back(k);
        if (shard.count > subjects - k)
            break;
    }
    return mine;
}

// What a panel's messages say of its values: its first missing one, and the names of a
// value's place (a panel file's fields, a table's columns by their names).
struct PanelWords {
    std::optional<engine::MissingValue> firstMissing;  // for the runner
    std::string refusal;                               // of the input, when it has one
    std::string_view lineWord = "line";                // a line of a text, a row of a file
    std::vector<std::string> columns;                  // a table's value columns; none: fields
};

// The shard's subjects of a panel, for the runner.
class FileSubjects : public engine::SubjectSource {
  public:
    FileSubjects(const data::Panel& panel, std::vector<std::size_t> mine,
                 std::optional<engine::MissingValue> firstMissing)
        : panel_(panel), mine_(std::move(mine)), goods_(panel.goods()), missing_(firstMissing) {}
    std::size_t subjects() const override { return mine_.size(); }
    std::ptrdiff_t goods() const override { return goods_; }
    void read(std::size_t k, engine::SubjectRows& rows) const override {
        data::PanelSubject s = panel_.subject(mine_[k]);
        rows.id = s.id;
        rows.labels = std::move(s.labels);
        rows.prices = std::move(s.prices);
        rows.quantities = std::move(s.quantities);
        rows.rows = std::move(s.lines);
        rows.error = std::move(s.error);
    }
    // The input's first, whichever shard's subject it is in: every shard refuses the input.
    std::optional<engine::MissingValue> firstMissing() const override { return missing_; }

  private:
    const data::Panel& panel_;
    std::vector<std::size_t> mine_;
    std::ptrdiff_t goods_;
    std::optional<engine::MissingValue> missing_;
};

// "field 4 (the price of good 2)": a value's field on its line, the id being field 1.
std::string fieldName(engine::ValueColumn column, std::size_t goods) {
    const std::string field = "field " + std::to_string(column + 2);
    if (column == 0)
        return field + " (the label)";
    const bool price = column <= goods;
    return field + " (the " + (price ? "price" : "quantity") + " of good " +
           std::to_string(price ? column : column - goods) + ")";
}

// A value's place: its table column by name, else its field.
std::string valueName(engine::ValueColumn column, std::size_t goods, const PanelWords& words) {
    if (words.columns.empty())
        return fieldName(column, goods);
    return "column '" + words.columns[column] + "'";
}

// The CSV on `out`, a batch of rows at a time, and the subjects' values for the pictures.
class CsvSink : public engine::RowSink {
  public:
    CsvSink(std::ostream& out, const engine::MeasureRequest& request, std::size_t goods,
            const PanelWords& words, bool picturing)
        : out_(out), request_(request), goods_(goods), words_(words), picturing_(picturing) {}

    bool open(std::size_t subjects) override {
        if (picturing_)
            pictured_.resize(subjects);
        out_ << engine::csvHeader(request_);
        return true;
    }
    // Each part's rows joined in order, the parts written in theirs.
    void rowsBegin(std::size_t, std::size_t, std::size_t parts) override {
        texts_.assign(parts, {});
    }
    void row(engine::SubjectRow& row) override {
        texts_[row.part] += engine::csvRow(row.cells);
        if (picturing_)
            pictured_[row.subject] = pictures::subjectValues(*row.result);
    }
    bool rowsDone(std::size_t, std::size_t) override {
        for (const std::string& text : texts_)
            out_ << text;
        return static_cast<bool>(out_.flush());  // else the caller says why
    }
    std::string faultText(const engine::SubjectFault& fault) const override {
        using Kind = engine::SubjectFault::Kind;
        const std::string place = std::string(words_.lineWord) + " " + std::to_string(fault.row);
        switch (fault.kind) {
            case Kind::Missing:
                return place + ": a missing value in " + valueName(fault.column, goods_, words_);
            case Kind::NotFinite:
                break;  // the numbers read are all finite: the readers refuse the others
            case Kind::Cost:
                // Named by lines for every panel, as it always was.
                return "line " + std::to_string(fault.row) +
                       ": the cost of its bundle at the prices of line " +
                       std::to_string(fault.otherRow) + " is too large for a number";
        }
        return place + ": not a finite number in " + valueName(fault.column, goods_, words_);
    }
    const std::vector<pictures::SubjectValues>& pictured() const { return pictured_; }

  private:
    std::ostream& out_;
    const engine::MeasureRequest& request_;
    std::size_t goods_;
    const PanelWords& words_;
    bool picturing_;
    std::vector<std::string> texts_;
    std::vector<pictures::SubjectValues> pictured_;
};

// The refusal of an input with a missing value under --missing error: the first's place
// ("line 2, field 5 (the quantity of good 1)"), its subject, the cell as written and how many
// there are.
std::string missingRefusal(std::string_view lineWord, std::size_t line, const std::string& place,
                           const std::string& id, const std::string& text, std::size_t count) {
    const std::string cell = text.empty() ? "an empty cell" : "'" + text + "'";
    return std::string(lineWord) + " " + std::to_string(line) + ", " + place + " of subject '" +
           id + "': a missing value (" + cell +
           (count > 1 ? ", the first of " + std::to_string(count) : std::string()) +
           "); --missing drop leaves such " + std::string(lineWord) +
           "s out of their subjects, --missing subject gives a subject with one an error row";
}

// A panel file's words: its fields, its first missing value.
PanelWords fileWords(const data::PanelFile& panel) {
    PanelWords words;
    const data::PanelFile::MissingField& m = panel.missing();
    if (m.count == 0)
        return words;
    const std::size_t goods = static_cast<std::size_t>(panel.goods());
    words.firstMissing = engine::MissingValue{m.field - 2, 0, m.line};
    words.refusal = missingRefusal(words.lineWord, m.line, fieldName(m.field - 2, goods), m.id,
                                   m.text, m.count);
    return words;
}

// A table's words: its columns by name, its first missing cell.
PanelWords tableWords(const data::TablePanel& panel, const data::TableColumns& columns) {
    PanelWords words;
    words.lineWord = panel.lineWord();
    words.columns = data::valueColumnNames(columns);
    const data::MissingCells& m = panel.missing();
    if (m.count == 0)
        return words;
    const auto line = static_cast<std::size_t>(m.line);
    words.firstMissing = engine::MissingValue{m.column, 0, line};
    words.refusal = missingRefusal(words.lineWord, line, "column '" + words.columns[m.column] + "'",
                                   m.subject, m.text, m.count);
    return words;
}

int runSubjects(const data::Panel& panel, const PanelWords& words, const BatchOptions& options,
                std::ostream& out, std::ostream& err);

// The panel of the table `options` name (options.format is set), its subjects each run of
// rows with one id. A table that cannot be read, or whose ids make no panel, is told on
// `err` as "kavrel-batch: FILE: why".
int runOverTable(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    const std::string name = dataName(options.dataFile);
    std::variant<data::Table, data::TableError> table = data::TableError{};
    {
        // The copy of standard input goes once the table is read.
        DataSource source(options.dataFile, std::cin);
        if (!source.path()) {
            err << "kavrel-batch: " << source.refusal() << '\n';
            return kExitFailure;
        }
        table = data::readTableFile(*source.path(), *options.format, options.columns,
                                    data::MissingCellRule::Kept);
    }
    if (auto* error = std::get_if<data::TableError>(&table)) {
        err << "kavrel-batch: " << name << ": " << error->text << '\n';
        return kExitFailure;
    }
    auto panel = data::tablePanel(std::move(std::get<data::Table>(table)), options.columns.subject);
    if (auto* error = std::get_if<data::TableError>(&panel)) {
        err << "kavrel-batch: " << name << ": " << error->text << '\n';
        return kExitFailure;
    }
    const auto& tablePanel = std::get<data::TablePanel>(panel);
    return runSubjects(tablePanel, tableWords(tablePanel, options.columns), options, out, err);
}

}  // namespace

int runPanel(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    if (options.format)
        return runOverTable(options, out, err);
    DataSource source(options.dataFile, std::cin);
    if (!source.path()) {
        err << "kavrel-batch: " << source.refusal() << '\n';
        return kExitFailure;
    }
    const data::MappedFile file(*source.path());
    if (!file.ok()) {
        err << "kavrel-batch: " << options.dataFile << " cannot be read\n";
        return kExitFailure;
    }
    const data::PanelFile panel(file.text(), options.skip, std::stol(options.goods));
    return runSubjects(panel, fileWords(panel), options, out, err);
}

namespace {

// The panel's rows, one a subject of the shard, on all cores, then its pictures.
int runSubjects(const data::Panel& panel, const PanelWords& words, const BatchOptions& options,
                std::ostream& out, std::ostream& err) {
    const std::ptrdiff_t goods = panel.goods();
    for (const std::string& warning : panel.warnings())
        err << "kavrel-batch: warning: " << warning << '\n';
    const FileSubjects subjects(panel, shardOf(options.shard, panel.subjects()),
                                words.firstMissing);

    CsvSink sink(out, options.measures, static_cast<std::size_t>(goods), words,
                 !options.plots.empty());
    engine::PanelSettings settings{options.measures, options.missing, {}, {}};
    auto lastReport = std::chrono::steady_clock::now();
    settings.progress = [&](std::size_t done, std::size_t all) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastReport > std::chrono::seconds(2)) {
            err << "kavrel-batch: " << done << " of " << all << " subjects\n";
            lastReport = now;
        }
    };
    if (const auto failure = engine::runPanel(subjects, settings, sink)) {
        if (failure->kind == engine::PanelFailure::Kind::MissingValue)
            err << "kavrel-batch: " << options.dataFile << ": " << words.refusal << '\n';
        return kExitFailure;  // else the rows cannot be written: the caller says why
    }
    if (!options.plots.empty() &&
        !writePanelPlots(options.plots, sink.pictured(), dataName(options.dataFile), err))
        return kExitFailure;
    return kExitWritten;
}

}  // namespace

}  // namespace kavrel::batch
