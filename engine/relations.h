// The revealed-preference relations of a data set, each made on its own when a front end
// asks for it (none is kept by a run: a relation of n observations takes n^2 bits):
//   direct   i R0 j when E[i][i] >= E[i][j] (bundle j cost no more than i spent at i's
//            prices), the relation the tests start from;
//   strict   i P0 j when E[i][i] >  E[i][j];
//   closure  the transitive closure of the direct relation, the one GARP reads.
// Observations are numbered from 0 here: bit j of row i relates observation i to j.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/bit_relation.h"
#include "engine/subject.h"

namespace kavrel::engine {

enum class RelationKind { Direct, Strict, Closure };

// The kind a name ("direct", "strict", "closure") names.
std::optional<RelationKind> relationKind(std::string_view name);
inline constexpr const char* kRelationKindNames = "direct, strict, closure";

struct RevealedRelation {
    core::BitRelation relation;  // data.observations wide; empty when there is an error
    std::string error;           // analyse's refusal of the data, or not enough memory
};

RevealedRelation revealedRelation(const DataSet& data, RelationKind kind);

}  // namespace kavrel::engine
