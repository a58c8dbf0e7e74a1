#include "engine/panel_runner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "core/parallel.h"

namespace kavrel::engine {
namespace {

// Subjects a batch: the rows of one are kept until the sink has them all.
constexpr std::size_t kBatch = std::size_t{1} << 16;
// How often the caller's thread looks at the interruption and reports the progress.
constexpr auto kLookEvery = std::chrono::milliseconds(20);

// The first column of observation i that is NaN (missing), else the first that is infinite;
// none when every value is a number.
struct BadValue {
    ValueColumn column;
    bool missing;
};
std::optional<BadValue> badValueOf(const SubjectRows& s, std::size_t i, std::size_t goods) {
    std::optional<BadValue> infinite;
    auto look = [&](ValueColumn column, double value) {
        if (std::isnan(value))
            return true;
        if (std::isinf(value) && !infinite)
            infinite = BadValue{column, false};
        return false;
    };
    if (look(0, s.labels[i]))
        return BadValue{0, true};
    for (std::size_t g = 0; g < goods; ++g)
        if (look(1 + g, s.prices[i * goods + g]))
            return BadValue{1 + g, true};
    for (std::size_t g = 0; g < goods; ++g)
        if (look(1 + goods + g, s.quantities[i * goods + g]))
            return BadValue{1 + goods + g, true};
    return infinite;
}

// Whether every value is finite: no exponent of all ones (NaN, the infinities), told from
// the bits so that the loop needs no order of operations kept.
bool allFinite(const std::vector<double>& values) {
    constexpr std::uint64_t kExponent = 0x7ff0000000000000;
    std::uint64_t infinite = 0;
    for (double v : values) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        infinite |= static_cast<std::uint64_t>((bits & kExponent) == kExponent);
    }
    return infinite == 0;
}

// Applies the rule for missing values to a subject's observations: the rows with one left
// out (MissingRule::Drop), or the fault that leaves the subject without an analysis.
std::optional<SubjectFault> checkValues(SubjectRows& s, std::size_t goods, MissingRule rule) {
    if (allFinite(s.labels) && allFinite(s.prices) && allFinite(s.quantities))
        return std::nullopt;
    const std::size_t n = s.labels.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::optional<BadValue> bad = badValueOf(s, i, goods);
        if (bad && !bad->missing)
            return SubjectFault{SubjectFault::Kind::NotFinite, bad->column, s.rows[i]};
        if (bad && rule != MissingRule::Drop)
            return SubjectFault{SubjectFault::Kind::Missing, bad->column, s.rows[i]};
        if (bad)
            continue;
        if (kept != i) {
            s.labels[kept] = s.labels[i];
            s.rows[kept] = s.rows[i];
            std::copy_n(s.prices.begin() + static_cast<std::ptrdiff_t>(i * goods), goods,
                        s.prices.begin() + static_cast<std::ptrdiff_t>(kept * goods));
            std::copy_n(s.quantities.begin() + static_cast<std::ptrdiff_t>(i * goods), goods,
                        s.quantities.begin() + static_cast<std::ptrdiff_t>(kept * goods));
        }
        ++kept;
    }
    s.labels.resize(kept);
    s.rows.resize(kept);
    s.prices.resize(kept * goods);
    s.quantities.resize(kept * goods);
    return std::nullopt;
}

// What the analysis of one subject gave, or why it has none.
struct Analysed {
    AnalysisResult result;
    std::optional<SubjectFault> fault;
};

// `cancel` is null when nothing can interrupt the run: the searches then look at no flag.
void analyseRows(SubjectRows& s, std::ptrdiff_t goods, const PanelSettings& settings,
                 const std::atomic<bool>* cancel, Analysed& a) {
    if (!s.error.empty()) {
        a.result.error = s.error;
        return;
    }
    a.fault = checkValues(s, static_cast<std::size_t>(goods), settings.missing);
    if (a.fault)
        return;
    const DataSet data{static_cast<std::ptrdiff_t>(s.labels.size()), goods, s.prices.data(),
                       s.quantities.data(), s.labels.data()};
    // One subject's draws on this thread: the subjects share the cores.
    a.result = analyse(data, settings.request, 1, MeasureWatch{cancel, {}});
    if (const auto& cost = a.result.refusedCost)
        a.fault = SubjectFault{SubjectFault::Kind::Cost, 0,
                               s.rows[static_cast<std::size_t>(cost->bundle - 1)],
                               s.rows[static_cast<std::size_t>(cost->prices - 1)]};
}

// Subject k's row handed to the sink; nothing when the run was interrupted during it.
void runSubject(const SubjectSource& source, std::size_t k, std::size_t part,
                const PanelSettings& settings, const std::atomic<bool>& cancel, RowSink& sink,
                SubjectRows& rows) {
    Analysed a;
    try {
        source.read(k, rows);
        analyseRows(rows, source.goods(), settings, settings.interrupted ? &cancel : nullptr, a);
    } catch (const std::bad_alloc&) {
        a = Analysed{};
        a.result.error = kNotEnoughMemory;
    }
    if (a.result.analysis ? a.result.analysis->measures.cancelled
                          : a.result.error == kCancelled)
        return;
    if (a.fault)
        a.result.error = sink.faultText(*a.fault);
    SubjectRow row{k, part, panelCells(rows.id, a.result, settings.request), &a.result, a.fault};
    sink.row(row);
}

// Runs `work` beside the caller's thread, which looks at the interruption and reports the
// progress every kLookEvery until it is done; on the caller's thread alone when there is
// nothing to look at, or no thread to be had. Throws what the work threw.
template <typename Work>
void runWatched(const Work& work, const PanelSettings& settings, std::atomic<bool>& cancel,
                const std::atomic<std::size_t>& done, std::size_t subjects) {
    if (!settings.progress && !settings.interrupted) {
        work();
        return;
    }
    std::mutex lock;
    std::condition_variable finished;
    bool over = false;
    std::exception_ptr failure;
    std::jthread beside;
    try {
        beside = std::jthread([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            const std::lock_guard<std::mutex> held(lock);
            over = true;
            finished.notify_all();
        });
    } catch (const std::system_error&) {
        work();
        return;
    }
    for (;;) {
        {
            std::unique_lock<std::mutex> held(lock);
            if (finished.wait_for(held, kLookEvery, [&] { return over; }))
                break;
        }
        if (settings.interrupted && !cancel.load() && settings.interrupted())
            cancel.store(true);
        if (settings.progress)
            settings.progress(done.load(), subjects);
    }
    beside.join();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace

std::optional<PanelFailure> runPanel(const SubjectSource& source, const PanelSettings& settings,
                                     RowSink& sink) {
    if (settings.missing == MissingRule::Error)
        if (const std::optional<MissingValue> missing = source.firstMissing())
            return PanelFailure{PanelFailure::Kind::MissingValue, *missing, missing->row};
    const std::size_t subjects = source.subjects();
    if (!sink.open(subjects))
        return PanelFailure{PanelFailure::Kind::NotWritten, {}, 0};
    std::atomic<bool> cancel{false};
    std::atomic<std::size_t> done{0};
    for (std::size_t first = 0; first < subjects; first += kBatch) {
        const std::size_t size = std::min(kBatch, subjects - first);
        // Many more parts than threads, each taken by the next thread that comes free, so
        // that subjects slow to measure, or a thread that other work on the machine holds
        // up, keep no other thread waiting.
        const std::size_t threads = core::threadsForRows(size, 4);
        const std::size_t parts = threads == 1 ? 1 : std::min(size, threads * 16);
        sink.rowsBegin(first, size, parts);
        runWatched(
            [&] {
                core::forRowParts(
                    size, parts, [&](std::size_t part, std::size_t from, std::size_t to) {
                        SubjectRows rows;
                        for (std::size_t k = from;
                             k < to && !cancel.load(std::memory_order_relaxed); ++k) {
                            runSubject(source, first + k, part, settings, cancel, sink, rows);
                            done.fetch_add(1, std::memory_order_relaxed);
                        }
                    });
            },
            settings, cancel, done, subjects);
        if (cancel.load())
            return PanelFailure{PanelFailure::Kind::Interrupted, {}, 0};
        if (!sink.rowsDone(first, size))
            return PanelFailure{PanelFailure::Kind::NotWritten, {}, 0};
        if (settings.progress)
            settings.progress(first + size, subjects);
    }
    return std::nullopt;
}

std::optional<PanelFailure> runPanel(const PanelColumns& columns, const PanelSettings& settings,
                                     RowSink& sink) {
    const ColumnSource source(columns);
    if (const std::optional<std::size_t> row = source.missingId())
        return PanelFailure{PanelFailure::Kind::MissingId, {}, *row};
    return runPanel(source, settings, sink);
}

}  // namespace kavrel::engine
