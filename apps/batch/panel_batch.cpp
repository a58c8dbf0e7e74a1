#include "apps/batch/panel_batch.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <variant>
#include <vector>

#include "apps/batch/data_source.h"
#include "apps/batch/plots.h"
#include "core/parallel.h"
#include "data/panel_file.h"
#include "data/table_panel.h"
#include "engine/panel_table.h"
#include "engine/subject.h"
#include "pictures/panel_pictures.h"

namespace kavrel::batch {
namespace {

// The subject's row of the CSV. One subject's draws on this thread: the subjects share
// the cores.
std::string subjectRow(const data::PanelSubject& subject, std::ptrdiff_t goods,
                       const engine::MeasureRequest& request,
                       std::vector<pictures::SubjectValues>* pictured) {
    engine::AnalysisResult result;
    if (!subject.error.empty()) {
        result.error = subject.error;
    } else {
        const engine::DataSet data{subject.observations(), goods, subject.prices.data(),
                                   subject.quantities.data(), subject.labels.data()};
        result = engine::analyse(data, request, 1);
    }
    if (pictured)
        pictured->push_back(pictures::subjectValues(result));
    return engine::csvRow(engine::panelCells(subject.id, result, request));
}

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

int runSubjects(const data::Panel& panel, const BatchOptions& options, std::ostream& out,
                std::ostream& err);

// The panel of the table `options` name (options.format is set), its subjects each run of
// rows with one id. A table that cannot be read, or whose ids make no panel, is told on
// `err` as "kavrel-batch: FILE: why".
int runOverTable(const BatchOptions& options, std::ostream& out, std::ostream& err) {
    const std::string name = options.dataFile == "-" ? "standard input" : options.dataFile;
    std::variant<data::Table, data::TableError> table = data::TableError{};
    {
        // The copy of standard input goes once the table is read.
        DataSource source(options.dataFile, std::cin);
        if (!source.path()) {
            err << "kavrel-batch: " << source.refusal() << '\n';
            return kExitFailure;
        }
        table = data::readTableFile(*source.path(), *options.format, options.columns);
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
    return runSubjects(std::get<data::TablePanel>(panel), options, out, err);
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
    return runSubjects(panel, options, out, err);
}

namespace {

// The panel's rows, one a subject of the shard, on all cores, then its pictures.
int runSubjects(const data::Panel& panel, const BatchOptions& options, std::ostream& out,
                std::ostream& err) {
    const std::ptrdiff_t goods = panel.goods();
    for (const std::string& warning : panel.warnings())
        err << "kavrel-batch: warning: " << warning << '\n';
    const std::vector<std::size_t> mine = shardOf(options.shard, panel.subjects());

    out << engine::csvHeader(options.measures);
    // Batches of subjects shared out among the cores, each part's rows joined in order.
    const auto start = std::chrono::steady_clock::now();
    auto lastReport = start;
    constexpr std::size_t kBatch = 1 << 16;
    const bool picturing = !options.plots.empty();
    std::vector<pictures::SubjectValues> pictured;
    for (std::size_t first = 0; first < mine.size(); first += kBatch) {
        const std::size_t size = std::min(kBatch, mine.size() - first);
        // Many more parts than threads, each taken by the next thread that comes free, so
        // that subjects slow to measure, or a thread that other work on the machine holds
        // up, keep no other thread waiting.
        const std::size_t threads = core::threadsForRows(size, 64);
        const std::size_t count = threads == 1 ? 1 : std::min(size, threads * 16);
        std::vector<std::string> rows(count);
        std::vector<std::vector<pictures::SubjectValues>> values(count);
        core::forRowParts(size, count, [&](std::size_t part, std::size_t from, std::size_t to) {
            std::string text;
            for (std::size_t k = from; k < to; ++k)
                text += subjectRow(panel.subject(mine[first + k]), goods, options.measures,
                                   picturing ? &values[part] : nullptr);
            rows[part] = std::move(text);
        });
        for (auto& part : values)
            pictured.insert(pictured.end(), part.begin(), part.end());
        for (const std::string& text : rows)
            out << text;
        if (!out.flush())
            return kExitFailure;  // the rows cannot be written: the caller says why
        const auto now = std::chrono::steady_clock::now();
        if (now - lastReport > std::chrono::seconds(2)) {
            err << "kavrel-batch: " << first + size << " of " << mine.size() << " subjects\n";
            lastReport = now;
        }
    }
    if (picturing && !writePanelPlots(options.plots, pictured, options.dataFile, err))
        return kExitFailure;
    return kExitWritten;
}

}  // namespace

}  // namespace kavrel::batch
