// Afriat's critical cost efficiency index (Afriat 1967): the efficiency up to which an
// axiom holds (axioms.h, the relations of relation.h at one e for every observation),
//   CCEI = sup { e in [0, 1] : the axiom holds at e }. An axiom may hold at
// its index itself (GARP, when the strict relations of that ratio are what make it fail)
// or only below it (when the weak ones are). 1 when the axiom holds at e = 1; 0 when it
// fails at e = 0 already.
//
// The relations change only where e reaches a ratio E[i][j] / E[i][i], so the index is 0,
// 1 or one of those ratios, and an axiom can only start failing as e grows (for
// non-negative own expenditures; a negative one turns its relations around). The index is
// found exactly: a search over the distinct ratios, each step taking the middle one of
// those left (without sorting them all) and testing the axiom there in n^2 steps, finds
// the last ratio where it holds and the next where it fails; one test between the two
// tells which of them bounds it.
#pragma once

#include <atomic>

#include "measures/axioms.h"
#include "measures/demand.h"

namespace kavrel::measures {

// Once `cancel` (when given) is set, the search takes no further step and its value is no
// answer: the caller that set it discards it.
double ccei(Axiom axiom, const Demand& d, const std::atomic<bool>* cancel = nullptr);

// The three indices, each the one ccei gives, with what they share made once: the bundle
// classes, the candidates, and (for data of at most kWordRelationLimit observations) the
// relations at e = 1 that most data sets pass, and the searches' relations, the three
// searches then going side by side over the candidates sorted once. On the calling
// thread: for small data sets, where sharing out would cost more than it saves.
struct CceiIndices {
    double garp = 1, warp = 1, sarp = 1;
};
CceiIndices cceiOfEach(const Demand& d, const std::atomic<bool>* cancel = nullptr);

}  // namespace kavrel::measures
