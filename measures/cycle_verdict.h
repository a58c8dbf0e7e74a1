// Whether every cycle of a complete graph of observations weighs at least nothing, decided
// exactly: the shared end of the homothetic and the quasilinear tests.
//
// The tests measure their cycles in rounded arithmetic (policy iteration on rounded arc
// weights), but the verdict is never a rounded comparison:
//  - a cycle found that fails is checked in exact rational arithmetic (the expenditures are
//    doubles, so rationals hold them and their sums and products exactly);
//  - otherwise the potentials π of the policy iteration certify the rest: each arc's
//    reduced weight c(p, q) = w(p, q) + π(p) - π(q) is bounded below with the errors of
//    its rounding (the arc weight's own bound and the long double sum's), and a cycle's
//    weight is the sum of its reduced weights (π cancels exactly along a cycle). When
//    every bound is at least 0, no cycle fails. Otherwise, with every c at least -a, an
//    arc of a failing cycle of at most n arcs has c below (n - 1) a: those near-tight
//    arcs alone can carry one. Within each strongly connected part of them, arcs of
//    weight exactly 0 (identical spending, E[p][q] == E[p][p]) make no failing cycle;
//    any other part is first tried with exact potentials, each node's the weight of the
//    arc into it from one node of the part (every arc kept proves the part holds: data
//    of ties that are not identical, such as scaled bundles at one set of prices), and
//    otherwise settled by Bellman-Ford in exact rationals, which finds a failing cycle
//    or proves there is none.
// So ties of identical or repeated bundles weigh exactly 0 and never fail.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstddef>
#include <vector>

#include "measures/money_pump_component.h"

namespace kavrel::measures::cycles {

using Exact = boost::multiprecision::cpp_rational;

// What the tests tell the verdict of their graph: nodes 0..size()-1, every pair p != q an
// arc.
class Weights {
  public:
    virtual ~Weights() = default;
    virtual int size() const = 0;
    // The rounded weight the policy iteration read, and a bound on its distance from the
    // true one (in the same additive measure).
    virtual double weight(int p, int q) const = 0;
    virtual long double error(int p, int q) const = 0;
    // The arc's exact value and how values add up along a path: a cycle fails when its
    // value is below identity().
    virtual Exact exact(int p, int q) const = 0;
    virtual Exact identity() const = 0;
    virtual Exact combine(const Exact& path, const Exact& arc) const = 0;
    // The arc weighs exactly nothing.
    virtual bool nothing(int p, int q) const = 0;
    // Whether the arc p -> q keeps the potentials of the arcs from r, exactly:
    // w(r, p) + w(p, q) >= w(r, q) in the tests' own measure, w(r, r) being nothing.
    virtual bool keepsStar(int r, int p, int q) const = 0;
};

// Whether the cycle fails, in exact arithmetic.
bool fails(const Weights& w, const std::vector<int>& cycle);

struct Verdict {
    bool holds = true;
    // A failing cycle when one was found other than `found` (empty where the search
    // proved one exists without giving it: then `found` stands for it).
    std::vector<int> failing;
};

// The verdict over every cycle, from the cycle the policy iteration found best and its
// potentials (in the convention gain(p, q) = -w(p, q): c(p, q) = w + π(p) - π(q)).
Verdict verdictOf(const Weights& w, const std::vector<int>& found,
                  const std::vector<pump::Share>& potential);

}  // namespace kavrel::measures::cycles
