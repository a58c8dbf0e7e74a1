"""kavrel.analyze against kavrel-batch --json on the same data: every value the same, to
the bit; its inputs in any layout; its refusals as Python exceptions."""

import re

import numpy as np
import pandas as pd
import pytest

import kavrel
from conftest import (ROOT, assert_same, json_values, random_data, read_method1,
                      read_method2, write_method1)

EXAMPLES = [
    ("method1.txt", read_method1, ["--skip", 1, "--method", 1, "--rows", 12, "--goods", 3]),
    ("method2.txt", read_method2, ["--skip", 2, "--method", 2, "--rows", 10, "--goods", 4]),
]


@pytest.mark.parametrize("measures", [(), ("all",)])
@pytest.mark.parametrize("name,read,args", EXAMPLES, ids=[e[0] for e in EXAMPLES])
def test_examples_give_the_values_of_the_json(tmp_path, name, read, args, measures):
    path = ROOT / "examples" / name
    labels, prices, quantities = read(path, args[1], args[5], args[7])
    got = kavrel.analyze(prices, quantities, labels, measures=measures).to_dict()
    extra = ["--measures", ",".join(measures)] if measures else []
    assert_same(got, json_values(tmp_path, path, *args, *extra))


# Generated data: many violations (more than observations), a single observation (its
# variance and deviation undefined), fractional labels, the measures with an efficiency.
@pytest.mark.parametrize("n,goods,measures,efficiency", [
    (40, 3, ("ccei", "axioms", "mpi", "power"), 0.9),
    (9, 2, ("all",), 0.5),
    (1, 3, ("all",), None),
    (25, 5, (), None),
])
def test_generated_data_give_the_values_of_the_json(tmp_path, rng, n, goods, measures,
                                                    efficiency):
    prices, quantities = random_data(rng, n, goods)
    labels = [0.25 + 3 * i for i in range(n)]
    path = tmp_path / "data.txt"
    write_method1(path, labels, prices, quantities)
    got = kavrel.analyze(prices, quantities, labels, measures=measures,
                         efficiency=efficiency, draws=200, seed=7).to_dict()
    args = ["--skip", 0, "--method", 1, "--rows", n, "--goods", goods, "--draws", 200,
            "--seed", 7]
    if measures:
        args += ["--measures", ",".join(measures)]
    if efficiency is not None:
        args += ["--efficiency", efficiency]
    expected = json_values(tmp_path, path, *args)
    assert_same(got, expected)
    if n == 1:
        assert got["tsur"]["compare_with"] is None
        assert got["stats"]["standard_deviation"] is None
    if n == 40:
        assert got["garp"]["violations"] > got["garp"]["recorded"] == n


def test_attributes_and_texts_are_the_values(rng):
    prices, quantities = random_data(rng, 12, 3)
    r = kavrel.analyze(prices, quantities, measures="ccei")
    d = r.to_dict()
    assert (r.warp, r.garp, r.tsur, r.verdict, r.summary, r.stats, r.measures) == (
        d["warp"], d["garp"], d["tsur"], d["verdict"], d["summary"], d["stats"], d["measures"])
    assert [p["i"] for p in r.warp["pairs_ij"]] == [p["j"] for p in r.warp["pairs_ji"]]
    assert r.texts["garp_violations"] == str(r.garp["violations"])
    # the keys read as attributes, at every depth; to_dict's dicts are plain ones
    assert (r.garp.violations, r.tsur.rho, r.measures.ccei) == (
        d["garp"]["violations"], d["tsur"]["rho"], d["measures"]["ccei"])
    assert r.warp.pairs_ij[0].ratio == d["warp"]["pairs_ij"][0]["ratio"]
    assert type(d["warp"]) is dict and type(d["warp"]["pairs_ij"][0]) is dict
    with pytest.raises(AttributeError):
        r.garp.no_such_value
    assert r.errors == ""
    assert kavrel.analyze(prices, quantities).measures == {}
    # to_dict is a copy: changing it leaves the result as it was
    d["warp"]["pairs_ij"].clear()
    assert r.warp["pairs_ij"] == r.to_dict()["warp"]["pairs_ij"]


def test_any_layout_and_number_type_gives_the_same_values(rng):
    prices, quantities = random_data(rng, 15, 4)
    p = np.array(prices)
    q = np.round(np.array(quantities))  # whole numbers: the same as integers
    expected = kavrel.analyze(p, q, np.arange(1.0, 16.0)).to_dict()
    for pp, qq in [(np.asfortranarray(p), q.astype(np.int64)), (p.tolist(), q.astype(np.float32)),
                   (p[:, ::-1][:, ::-1], np.asfortranarray(q))]:
        assert_same(kavrel.analyze(pp, qq).to_dict(), expected)


def test_refusals_are_exceptions_in_pythons_words():
    good = np.ones((3, 2))
    frame = pd.DataFrame({"p_food": [1.0, 2.0, 3.0], "p_fuel": [1.0, np.nan, 1.0]},
                         index=[2001, 2002, 2003])
    cases = [
        ((np.ones((3, 2)), np.ones((3, 3))), {}, "shapes (3, 2) and (3, 3) differ"),
        ((np.ones(3), np.ones(3)), {}, "prices: 1 dimensions, not 2"),
        ((np.zeros((0, 2)), np.zeros((0, 2))), {}, "no observations"),
        ((np.ones((3, 0)), np.ones((3, 0))), {}, "no goods"),
        ((np.array([[1.0, np.nan]] * 3), good), {}, "prices[0, 1] is missing (NaN)"),
        ((good, np.array([[1.0, 1.0], [1.0, np.inf], [1.0, 1.0]])), {},
         "quantities[1, 1] is inf, not a finite number"),
        ((frame, good), {}, "prices: the value of column 'p_fuel' at row 2002 is missing"),
        ((good, good, [1, 2]), {}, "labels: 2 for 3 observations"),
        ((good, good, [1, 2, np.nan]), {}, "labels[2] is nan, not a finite number"),
        ((good, good, np.ones((3, 1))), {}, "labels: 2 dimensions, not 1"),
        ((good, [["a", "b"]] * 3), {}, "quantities: not an array of numbers"),
        ((good, [[1, 2], [3]]), {}, "quantities: not an array of numbers"),
        ((good, np.full((3, 2), np.datetime64("2020-01-01"))), {}, "not an array of numbers"),
        ((frame.assign(p_fuel=["a", "b", "c"]), good), {}, "column 'p_fuel' holds object"),
        ((frame.fillna(1), frame.fillna(1).reset_index(drop=True)), {},
         "the frames' indexes differ"),
        ((good, good), {"measures": ("ccei", "nope")}, "unknown measure 'nope'"),
        ((good, good), {"work_limit": {"hm": 0}}, "work_limit={'hm': 0}: hm: not a whole"),
        ((good, good), {"efficiency": 1.5}, "efficiency"),
        ((good, good), {"draws": 0}, "draws"),
        ((good, good), {"seed": -1}, "seed=-1: not a whole number from 0"),
        ((good, good), {"seed": 2**64}, "seed=18446744073709551616: not a whole number from 0"),
        ((np.array([[1.0, 1.0], [1e300, 1e300]]), np.array([[1.0, 1.0], [1e10, 1.0]])), {},
         "the cost of bundle 2 at the prices of observation 2 is too large for a number"),
    ]
    for args, options, message in cases:
        with pytest.raises(ValueError, match=re.escape(message)):
            kavrel.analyze(*args, **options)
    # a str where a list is wanted is no list of its letters
    for args in [("p_food", good), (good, b"q"), (good, good, "abc")]:
        with pytest.raises(TypeError, match="not an array of numbers|not a sequence"):
            kavrel.analyze(*args)
    with pytest.raises(TypeError, match="not a sequence of labels"):
        kavrel.analyze(good, good, 3)


def test_a_data_set_beyond_memory_is_a_memory_error():
    # 6 million observations: an expenditure matrix of 288 terabytes, beyond any address
    # space a process has, so that no setting of the system's overcommit can grant it
    n = 6_000_000
    with pytest.raises(MemoryError, match="not enough memory"):
        kavrel.analyze(np.ones((n, 1)), np.ones((n, 1)))


def test_work_limits_and_settings_reach_the_measures(rng):
    prices, quantities = random_data(rng, 20, 3)
    a = kavrel.analyze(prices, quantities, measures=("power",), draws=50, seed=3)
    assert a.measures["power"]["draws"] == 50 and a.measures["power"]["seed"] == 3
    one = kavrel.analyze(prices, quantities, measures=("mpi",), work_limit=1)
    same = kavrel.analyze(prices, quantities, measures=("mpi",), work_limit={"mpi": 1})
    assert one.measures == same.measures
