#include "apps/batch/panel_batch.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/batch/data_source.h"
#include "apps/batch/subject_row.h"
#include "core/parallel.h"
#include "data/panel_file.h"

namespace kavrel::batch {
namespace {

// The batch's subject of one of the file's.
Subject subjectOf(data::PanelSubject&& read, std::ptrdiff_t goods) {
    return {read.id,
            goods,
            std::move(read.labels),
            std::move(read.prices),
            std::move(read.quantities),
            std::move(read.error)};
}

}  // namespace

int runPanel(const BatchOptions& options, std::ostream& out, std::ostream& err) {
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
    const std::ptrdiff_t goods = std::stol(options.goods);
    const data::PanelFile panel(file.text(), options.skip, goods);
    for (const std::string& warning : panel.warnings())
        err << "kavrel-batch: warning: " << warning << '\n';
    std::vector<std::size_t> mine;
    for (std::size_t k = options.shard.index; k < panel.subjects(); k += options.shard.count)
        mine.push_back(k);

    out << panelHeader(options.measures);
    // Batches of subjects shared out among the cores, each part's rows joined in order.
    const auto start = std::chrono::steady_clock::now();
    auto lastReport = start;
    constexpr std::size_t kBatch = 1 << 16;
    for (std::size_t first = 0; first < mine.size(); first += kBatch) {
        const std::size_t size = std::min(kBatch, mine.size() - first);
        const std::size_t count = core::threadsForRows(size, 64);
        std::vector<std::string> rows(count);
        core::forRowParts(size, count, [&](std::size_t part, std::size_t from, std::size_t to) {
            std::string text;
            for (std::size_t k = from; k < to; ++k)
                text +=
                    subjectRow(subjectOf(panel.subject(mine[first + k]), goods), options.measures);
            rows[part] = std::move(text);
        });
        for (const std::string& text : rows)
            out << text;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastReport > std::chrono::seconds(2)) {
            err << "kavrel-batch: " << first + size << " of " << mine.size() << " subjects\n";
            lastReport = now;
        }
    }
    out.flush();
    return out ? kExitWritten : kExitFailure;
}

}  // namespace kavrel::batch
