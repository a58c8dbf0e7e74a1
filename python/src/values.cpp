/*
 * Lays out a finished analysis as nested Python dicts. valuesOf joins one dict per section from
 * small builders, and textsOf copies the display strings into one flat dict. Real values pass
 * through number() or numbers(), so what JSON cannot hold becomes None. The measures take another
 * path: engine::describeMeasures calls a DictSink, which keeps a stack of the dicts still open.
 * Python objects are made throughout, so the caller must hold the GIL.
 */
#include "values.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/measures_run.h"
#include "engine/show.h"
#include "engine/value_sink.h"

namespace kavrel::python {
namespace {

using namespace engine::shown;

// A number as the JSON holds it: None for one it cannot hold.
py::object number(double value) {
    return std::isfinite(value) ? py::object(py::float_(value)) : py::object(py::none());
}
// An empty optional and a held NaN or infinity both end as None.
py::object number(const std::optional<double>& value) {
    return value ? number(*value) : py::object(py::none());
}
// Keeps length and order, with None in the place of a number JSON cannot hold: {1.5, inf, 2} gives
// [1.5, None, 2.0].
py::list numbers(const std::vector<double>& values) {
    py::list list;
    for (double v : values)
        list.append(number(v));
    return list;
}

// Labels go through number() like the ratio, so a label 3 reaches Python as the float 3.0.
py::list pairs(const std::vector<engine::LabelledPair>& pairs) {
    py::list list;
    for (const engine::LabelledPair& p : pairs)
        list.append(py::dict(py::arg("i") = number(p.i), py::arg("j") = number(p.j),
                             py::arg("ratio") = number(p.ratio)));
    return list;
}

py::dict warpOf(const engine::Analysis& a) {
    py::dict warp;
    warp[kWarpViolations.key] = a.warpViolations;
    warp["pairs_ij"] = pairs(a.details->pairsIJ);
    warp["pairs_ji"] = pairs(a.details->pairsJI);
    warp[kAboveDiagonal.key] = a.diagonal.above;
    warp[kBelowDiagonal.key] = a.diagonal.below;
    warp["pairs_of_observations"] = a.diagonal.total;
    return warp;
}

// The count, the list and "recorded" come from separate fields; nothing here compares the list's
// length with either number.
py::dict garpOf(const engine::Analysis& a) {
    py::list list;
    for (const engine::LabelledViolation& v : a.details->garpViolations)
        list.append(py::dict(py::arg("i") = number(v.i), py::arg("j") = number(v.j),
                             py::arg("cost_i") = number(v.costI),
                             py::arg("cost_j") = number(v.costJ)));
    py::dict garp;
    garp[kGarpViolations.key] = a.garpViolations;
    garp["violations_list"] = list;
    garp["recorded"] = a.details->recorded;
    return garp;
}

py::dict tsurOf(const engine::Analysis& a) {
    py::dict tsur;
    tsur[kObservations.key] = a.observations;
    tsur[kRho.key] = number(a.tsur.rho);
    tsur[kChiSquare1.key] = number(a.tsur.chiSquare1);
    tsur[kChiSquare5.key] = number(a.tsur.chiSquare5);
    tsur[kSigma1.key] = number(a.tsur.sigma1);
    tsur[kSigma5.key] = number(a.tsur.sigma5);
    tsur[kCompareWith.key] = number(a.variance);
    tsur[kIterations.key] = a.tsur.iterations;
    return tsur;
}

py::dict statsOf(const engine::Statistics& s) {
    return py::dict(py::arg("mean") = number(s.mean),
                    py::arg("standard_deviation") = number(s.standardDeviation),
                    py::arg("skewness") = number(s.skewness),
                    py::arg("kurtosis") = number(s.kurtosis));
}

// Python dicts as the sink of the engine's layout of values: an object a dict, an
// undefined number None.
class DictSink : public engine::ValueSink {
  public:
    explicit DictSink(py::dict root) { open_.push_back(std::move(root)); }
    void open(const char* key) override {
        py::dict child;
        // The child joins its parent while still empty. That works because a py::dict is a counted
        // reference: the copy on the stack and the one in the parent are the same Python dict, so
        // later writes show in both.
        open_.back()[key] = child;
        open_.push_back(child);
    }
    // Each close() must answer an open(); one too many would drop the root and leave back()
    // without an element.
    void close() override { open_.pop_back(); }
    void number(const char* key, double value) override {
        // Qualified, since the member number() hides the namespace's functions of that name inside
        // the class.
        open_.back()[key] = python::number(value);
    }
    void integer(const char* key, std::int64_t value) override { open_.back()[key] = value; }
    void natural(const char* key, std::uint64_t value) override { open_.back()[key] = value; }
    void boolean(const char* key, bool value) override { open_.back()[key] = value; }
    void text(const char* key, const std::string& value) override { open_.back()[key] = value; }
    void numbers(const char* key, const std::vector<double>& values) override {
        open_.back()[key] = python::numbers(values);
    }

  private:
    std::vector<py::dict> open_;
};

// The measures in the JSON's layout.
py::dict measuresOf(const engine::MeasureValues& m) {
    py::dict out;
    DictSink sink(out);
    engine::describeMeasures(m, sink);
    return out;
}

}  // namespace

py::dict valuesOf(const engine::Analysis& a) {
    py::dict values;
    values["warp"] = warpOf(a);
    values["garp"] = garpOf(a);
    values["tsur"] = tsurOf(a);
    // A zero character gives an empty string, not a string holding one NUL.
    values["verdict"] = a.texts.verdict ? std::string(1, a.texts.verdict) : std::string();
    values["summary"] = a.details->summary;
    values["stats"] = statsOf(a.details->statistics);
    if (a.measures.any())
        values["measures"] = measuresOf(a.measures);
    return values;
}

// One flat dict takes texts from several sections, so the two violation counts carry their test's
// name in the key.
py::dict textsOf(const engine::RunTexts& t) {
    py::dict texts;
    texts["observations"] = t.observations;
    texts["warp_violations"] = t.warpViolations;
    texts["above_diagonal"] = t.aboveDiagonal;
    texts["below_diagonal"] = t.belowDiagonal;
    texts["garp_violations"] = t.garpViolations;
    texts[kRho.key] = t.rho;
    texts[kChiSquare1.key] = t.chiSquare1;
    texts[kChiSquare5.key] = t.chiSquare5;
    texts[kSigma1.key] = t.sigma1;
    texts[kSigma5.key] = t.sigma5;
    texts[kCompareWith.key] = t.compareWith;
    texts[kIterations.key] = t.iterations;
    return texts;
}

}  // namespace kavrel::python
