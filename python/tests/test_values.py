"""The kinds of a run's values: an undefined value is None (never a float NaN, which
compares unequal to itself and would pass for a number), a count an int, a number a
float; each compared by type, not by value."""

import math

import kavrel

# The first observation spends 1 * 1 - 2 * 1 = -1, the second 1: the two violate GARP,
# and a share of a cycle's spending means nothing, so the money pump index is undefined.
UNDEFINED_PUMP = ([[1, -2], [0, 1]], [[1, 1], [0, 1]])
# Four observations whose violating cycles spend something: the index is defined.
DEFINED_PUMP = ([[1, 2], [2, 1], [1, 1], [3, 1]], [[1, 2], [2, 1], [1.6, 1.5], [1, 3]])


def test_the_undefined_money_pump_index_is_none():
    r = kavrel.analyze(*UNDEFINED_PUMP, measures="mpi")
    assert r.garp.violations > 0
    for mpi in (r.measures.mpi, r.to_dict()["measures"]["mpi"]):
        assert mpi["min"] is None
        assert mpi["max"] is None
        assert type(mpi["exact"]) is bool
    defined = kavrel.analyze(*DEFINED_PUMP, measures="mpi").measures.mpi
    assert type(defined["min"]) is float and type(defined["max"]) is float
    assert 0 < defined["min"] <= defined["max"]


def test_every_value_has_its_kind():
    r = kavrel.analyze(*DEFINED_PUMP, labels=[1990, 1991.5, 1992, 1993], measures="all",
                       efficiency=0.9, draws=50)
    values = r.to_dict()
    kinds = {
        "warp": {"violations": int, "pairs_ij": list, "pairs_ji": list,
                 "above_diagonal": int, "below_diagonal": int, "pairs_of_observations": int},
        "garp": {"violations": int, "violations_list": list, "recorded": int},
        "tsur": {"observations": int, "rho": float, "chi_square_1": float,
                 "chi_square_5": float, "sigma_1": float, "sigma_5": float,
                 "compare_with": float, "iterations": int},
        "stats": dict.fromkeys(["mean", "standard_deviation", "skewness", "kurtosis"], float),
    }
    assert list(values) == ["warp", "garp", "tsur", "verdict", "summary", "stats", "measures"]
    for section, members in kinds.items():
        assert {k: type(v) for k, v in values[section].items()} == members, section
    assert type(values["verdict"]) is str and type(values["summary"]) is str
    rows = {"pairs_ij": ["i", "j", "ratio"], "pairs_ji": ["i", "j", "ratio"],
            "violations_list": ["i", "j", "cost_i", "cost_j"]}
    for key, columns in rows.items():
        section = values["garp" if key == "violations_list" else "warp"]
        assert section[key], key
        for row in section[key]:
            assert list(row) == columns and all(type(v) is float for v in row.values()), key
    m = values["measures"]
    assert type(m["sarp"]["violations"]) is int and type(m["houtman_maks"]["kept"]) is int
    assert type(m["power"]["draws"]) is int and type(m["power"]["seed"]) is int
    assert all(type(v) is float for v in m["houtman_maks"]["dropped"])
    assert all(type(m[k]) is float for k in ("ccei", "ccei_warp", "ccei_sarp"))
    assert all(isinstance(t, str) for t in r.texts.values())


def test_undefined_statistics_of_one_observation_are_none():
    values = kavrel.analyze([[1, 2]], [[3, 4]], labels=[2002]).to_dict()
    assert values["tsur"]["compare_with"] is None
    assert values["stats"]["standard_deviation"] is None
    assert values["stats"]["skewness"] is None
    assert type(values["stats"]["mean"]) is float and not math.isnan(values["stats"]["mean"])
