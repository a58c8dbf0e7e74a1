// The direct revealed preference relations that every measure reads (Afriat 1967; Varian
// 1982). With E the expenditure matrix, E[i][j] = p_i . x_j, and e_i in [0, 1] the
// efficiency of observation i (the share of its budget that counts):
//   i R0 j (i directly revealed preferred to j)           when e_i E[i][i] >= E[i][j],
//   i P0 j (i strictly directly revealed preferred to j)  when e_i E[i][i] >  E[i][j].
// At e_i = 1 for all i these are Varian's relations of GARP, and the program's. Each is one
// product and one comparison (the product rounded, never fused with anything), inline:
// the measures ask them about every pair, n^2 times and more.
#pragma once

#include <cstddef>

#include "measures/demand.h"

namespace kavrel::measures {

// i R0 j at efficiency e (that of i).
inline bool directlyPreferred(const Demand& d, double e, std::ptrdiff_t i, std::ptrdiff_t j) {
    return e * d.own(i) >= d.at(i, j);
}

// i P0 j at efficiency e (that of i).
inline bool strictlyPreferred(const Demand& d, double e, std::ptrdiff_t i, std::ptrdiff_t j) {
    return e * d.own(i) > d.at(i, j);
}

// The two relations at one efficiency for every observation, asked by observations
// numbered from 0 as unsigned (the form the searches count in).
class DirectRelation {
  public:
    explicit DirectRelation(const Demand& d, double e = 1.0) : d_(&d), e_(e) {}
    bool weakly(std::size_t i, std::size_t j) const {
        return directlyPreferred(*d_, e_, static_cast<std::ptrdiff_t>(i),
                                 static_cast<std::ptrdiff_t>(j));
    }
    bool strictly(std::size_t i, std::size_t j) const {
        return strictlyPreferred(*d_, e_, static_cast<std::ptrdiff_t>(i),
                                 static_cast<std::ptrdiff_t>(j));
    }

  private:
    const Demand* d_;
    double e_;
};

}  // namespace kavrel::measures
