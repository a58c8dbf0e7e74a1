#include "measures/mip.h"

#include <Cbc_C_Interface.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "measures/isolated.h"
#include "measures/solver_signals.h"

namespace kavrel::measures {

int Mip::column(double lower, double upper, double objective, bool integer) {
    columns_.push_back({lower, upper, objective, integer});
    return static_cast<int>(columns_.size()) - 1;
}

void Mip::row(std::vector<int> columns, std::vector<double> coefficients, char sense, double rhs) {
    rows_.push_back({std::move(columns), std::move(coefficients), sense, rhs});
}

// The program in the solver's form: the coefficients column by column (zeros left out:
// the solver's presolve cannot take them), the row and column bounds.
struct Mip::ColumnForm {
    std::vector<CoinBigIndex> start;
    std::vector<int> index;
    std::vector<double> value, rowLower, rowUpper, lower, upper, objective;
};

std::int64_t Mip::nodeWork() const {
    std::int64_t nonzeros = 0;
    for (const Row& r : rows_)
        nonzeros += static_cast<std::int64_t>(std::count_if(
            r.coefficients.begin(), r.coefficients.end(), [](double c) { return c != 0; }));
    const std::int64_t thousands = nonzeros / 1000;
    return 1 + thousands + thousands * thousands / 100;
}

Mip::Result Mip::unsolved(Stopped why) const {
    Result result;
    result.status = Status::Stopped;
    result.stopped = why;
    result.nodes = 0;
    for (const Column& c : columns_)
        result.bound += c.objective >= 0 ? c.objective * c.upper : c.objective * c.lower;
    return result;
}

namespace {

using Model = std::unique_ptr<Cbc_Model, void (*)(Cbc_Model*)>;

constexpr double kInfinity = 1e30;  // the solver's own

// Everything the solver is told besides the program: no output, no preprocessing (it
// would lose the start) and no cuts at the first node (on large programs they take many
// times what the nodes do), the node limit, a gap of 0 to close, and a clock of its own
// only when it is given seconds.
void configure(Cbc_Model* model, std::int64_t nodes, double seconds) {
    Cbc_setLogLevel(model, 0);
    Cbc_setObjSense(model, -1);
    Cbc_setAllowableGap(model, 0.0);
    Cbc_setParameter(model, "preprocess", "off");
    Cbc_setParameter(model, "cutsOnOff", "off");
    if (nodes > 0)
        Cbc_setMaximumNodes(model, static_cast<int>(std::min<std::int64_t>(nodes, INT_MAX)));
    if (seconds > 0) {
        Cbc_setParameter(model, "timeMode", "elapsed");
        Cbc_setMaximumSeconds(model, seconds);
    }
}

// What the solver says of a solved model.
Mip::Result resultOf(Cbc_Model* model, std::size_t columns, bool integers) {
    Mip::Result result;
    const int cbcStatus = Cbc_status(model);
    result.nodes = std::max(1, Cbc_getNodeCount(model));
    const double* values = Cbc_bestSolution(model);
    if (!integers) {
        // Solved as a linear program: a solution exactly when it is proven optimal.
        if (Cbc_isProvenOptimal(model) != 0)
            values = Cbc_getColSolution(model);
        else
            values = nullptr;
    }
    if (values) {
        result.values.assign(values, values + columns);
        result.objective = Cbc_getObjValue(model);
    }
    result.bound = integers ? Cbc_getBestPossibleObjValue(model) : result.objective;
    if (Cbc_isAbandoned(model) != 0 || (integers && cbcStatus == 2)) {
        result.status = Mip::Status::Error;
        result.error = "the solver gave up (numerical difficulties)";
    } else if (Cbc_isProvenInfeasible(model) != 0) {
        result.status = Mip::Status::Infeasible;
        result.values.clear();
    } else if (Cbc_isProvenOptimal(model) != 0 && result.found()) {
        result.status = Mip::Status::Optimal;
    } else if (integers && cbcStatus == 1) {
        result.status = Mip::Status::Stopped;
        result.stopped = Cbc_isSecondsLimitReached(model) != 0 ? Stopped::Time : Stopped::Work;
    } else {
        result.status = Mip::Status::Error;
        result.error = "the solver stopped without a result (status " + std::to_string(cbcStatus) +
                       ", " + std::to_string(Cbc_secondaryStatus(model)) + ")";
    }
    return result;
}

// The result as bytes and back, for the pipe from the solver's process.
struct Header {
    int status, stopped;
    double objective, bound;
    std::int64_t nodes;
    std::uint64_t values, error;
};

std::vector<char> bytesOf(const Mip::Result& r) {
    const Header h{static_cast<int>(r.status),
                   static_cast<int>(r.stopped),
                   r.objective,
                   r.bound,
                   r.nodes,
                   r.values.size(),
                   r.error.size()};
    std::vector<char> bytes(sizeof h + r.values.size() * sizeof(double) + r.error.size());
    std::memcpy(bytes.data(), &h, sizeof h);
    std::memcpy(bytes.data() + sizeof h, r.values.data(), r.values.size() * sizeof(double));
    std::memcpy(bytes.data() + sizeof h + r.values.size() * sizeof(double), r.error.data(),
                r.error.size());
    return bytes;
}

Mip::Result resultOfBytes(const std::vector<char>& bytes, std::size_t columns) {
    Mip::Result r;
    Header h{};
    if (bytes.size() >= sizeof h)
        std::memcpy(&h, bytes.data(), sizeof h);
    if (bytes.size() < sizeof h || (h.values != 0 && h.values != columns) ||
        bytes.size() != sizeof h + h.values * sizeof(double) + h.error) {
        r.error = "the solver's process gave an answer of the wrong size";
        return r;
    }
    r.status = static_cast<Mip::Status>(h.status);
    r.stopped = static_cast<Stopped>(h.stopped);
    r.objective = h.objective;
    r.bound = h.bound;
    r.nodes = h.nodes;
    r.values.resize(static_cast<std::size_t>(h.values));
    std::memcpy(r.values.data(), bytes.data() + sizeof h, r.values.size() * sizeof(double));
    r.error.assign(bytes.data() + sizeof h + r.values.size() * sizeof(double),
                   static_cast<std::size_t>(h.error));
    return r;
}

}  // namespace

Mip::ColumnForm Mip::columnForm() const {
    const std::size_t n = columns_.size();
    ColumnForm f;
    f.start.assign(n + 1, 0);
    for (const Row& r : rows_)
        for (std::size_t m = 0; m < r.columns.size(); ++m)
            if (r.coefficients[m] != 0)
                ++f.start[static_cast<std::size_t>(r.columns[m]) + 1];
    for (std::size_t c = 0; c < n; ++c)
        f.start[c + 1] += f.start[c];
    f.index.resize(static_cast<std::size_t>(f.start[n]));
    f.value.resize(f.index.size());
    std::vector<CoinBigIndex> next(f.start.begin(), f.start.end() - 1);
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const Row& r = rows_[k];
        for (std::size_t m = 0; m < r.columns.size(); ++m) {
            if (r.coefficients[m] == 0)
                continue;
            const auto at =
                static_cast<std::size_t>(next[static_cast<std::size_t>(r.columns[m])]++);
            f.index[at] = static_cast<int>(k);
            f.value[at] = r.coefficients[m];
        }
        f.rowLower.push_back(r.sense == '<' ? -kInfinity : r.rhs);
        f.rowUpper.push_back(r.sense == '>' ? kInfinity : r.rhs);
    }
    for (const Column& c : columns_) {
        f.lower.push_back(c.lower);
        f.upper.push_back(c.upper);
        f.objective.push_back(c.objective);
    }
    return f;
}

Mip::Result Mip::solveHere(std::int64_t nodes, double seconds) const {
    const std::size_t n = columns_.size();
    const ColumnForm f = columnForm();
    Model model(Cbc_newModel(), Cbc_deleteModel);
    if (!model) {
        Result failed;
        failed.error = "the solver could not make a model";
        return failed;
    }
    configure(model.get(), nodes, seconds);
    Cbc_loadProblem(model.get(), static_cast<int>(n), static_cast<int>(rows_.size()),
                    f.start.data(), f.index.data(), f.value.data(), f.lower.data(), f.upper.data(),
                    f.objective.data(), f.rowLower.data(), f.rowUpper.data());
    bool integers = false;
    for (std::size_t c = 0; c < n; ++c)
        if (columns_[c].integer) {
            Cbc_setInteger(model.get(), static_cast<int>(c));
            integers = true;
        }
    if (Cbc_getNumCols(model.get()) != static_cast<int>(n) ||
        Cbc_getNumRows(model.get()) != static_cast<int>(rows_.size())) {
        Result failed;
        failed.error = "the solver did not take the whole program";
        return failed;
    }
    if (!startColumns_.empty())
        Cbc_setMIPStartI(model.get(), static_cast<int>(startColumns_.size()), startColumns_.data(),
                         startValues_.data());
    Cbc_solve(model.get());  // its return is the status, read below with the rest
    return resultOf(model.get(), n, integers);
}

// A sanitizer's allocator is not safe to fork with: a child forked while another thread
// holds its lock waits for ever. Built with one (for the checks), every solve runs in
// this process.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kForkable = false;
#else
constexpr bool kForkable = true;
#endif

Mip::Result Mip::maximise(const Limits& limits) const {
    return maximiseAt(kForkable && nodeWork() > 1 ? Place::Child : Place::Here, limits);
}

Mip::Result Mip::maximiseAt(Place place, const Limits& limits) const {
    // Before the first solve here and before the first fork: a child forked while
    // another thread did it would find it half done.
    keepSigintFromSolver();
    if (place == Place::Here || !kForkable) {
        static std::mutex solving;
        const std::lock_guard<std::mutex> one(solving);
        return solveHere(limits.nodes, limits.seconds);
    }
    const Isolated run = runIsolated(
        [&] {
            try {
                return bytesOf(solveHere(limits.nodes, 0));
            } catch (const std::bad_alloc&) {
                Result failed;
                failed.error = "out of memory in the solver";
                return bytesOf(failed);
            }
        },
        limits.seconds, limits.cancel);
    switch (run.outcome) {
        case Isolated::Outcome::Done:
            return resultOfBytes(run.bytes, columns_.size());
        case Isolated::Outcome::TimedOut:
            return unsolved(Stopped::Time);
        case Isolated::Outcome::Cancelled:
            return unsolved(Stopped::Cancelled);
        case Isolated::Outcome::Failed:
            break;
    }
    Result failed;
    failed.error = run.error;
    return failed;
}

}  // namespace kavrel::measures
