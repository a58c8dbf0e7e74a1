"""Labels of any kind in kavrel.analyze: the run's numbers are those of the file's own
numeric labels, and wherever the values name an observation (the WARP pairs, the GARP
violations, the observations Houtman-Maks drops) they hold the label as it was given,
of its own type."""

import copy
import datetime
import math

import numpy as np
import pandas as pd
import pytest

import kavrel
from conftest import ROOT

YEARS = list(range(1995, 2007))  # the labels of examples/method1.txt


@pytest.fixture(scope="module")
def example():
    """The first example's data, and its run with the file's labels (floats)."""
    prices, quantities, labels = kavrel.read(ROOT / "examples" / "method1.txt", skip=1,
                                             method=1, rows=12, goods=3)
    assert labels.tolist() == [float(y) for y in YEARS]
    run = kavrel.analyze(prices, quantities, labels, measures=("hm", "varian"))
    values = run.to_dict()
    # the fixture shows every place a label stands
    assert values["warp"]["pairs_ij"] and values["garp"]["violations_list"]
    assert values["measures"]["houtman_maks"]["dropped"]
    return prices, quantities, values


def relabelled(values, given):
    """The run's values with each year's label replaced by the one given for it."""
    by_year = dict(zip([float(y) for y in YEARS], given))
    out = copy.deepcopy(values)
    for section, key in [("warp", "pairs_ij"), ("warp", "pairs_ji"), ("garp", "violations_list")]:
        for item in out[section][key]:
            item["i"], item["j"] = by_year[item["i"]], by_year[item["j"]]
    dropped = out["measures"]["houtman_maks"]["dropped"]
    dropped[:] = [by_year[x] for x in dropped]
    return out


def assert_identical(got, expected, where="values"):
    """The same structure, and every leaf of the same type and equal (NaN to NaN)."""
    assert type(got) is type(expected), f"{where}: {type(got)} != {type(expected)}"
    if isinstance(expected, dict):
        assert list(got) == list(expected), where
        for key in expected:
            assert_identical(got[key], expected[key], f"{where}.{key}")
    elif isinstance(expected, list):
        assert len(got) == len(expected), where
        for k, (g, e) in enumerate(zip(got, expected)):
            assert_identical(g, e, f"{where}[{k}]")
    elif isinstance(expected, float) and math.isnan(expected):
        assert math.isnan(got), where
    else:
        assert got == expected, f"{where}: {got!r} != {expected!r}"


STAMPS = [pd.Timestamp(f"{y}-06-30") for y in YEARS]
BIG = [2**60 + k for k in range(12)]  # apart by one: no double tells them apart
# (labels given, the labels they come back as)
KINDS = [
    ([f"y{y}" for y in YEARS], [f"y{y}" for y in YEARS]),
    (pd.Series([f"w{y}" for y in YEARS]), [f"w{y}" for y in YEARS]),
    (YEARS, YEARS),
    (np.array(YEARS, dtype=np.int32), YEARS),
    (pd.Index(BIG), BIG),
    (pd.array(YEARS, dtype="Int64"), YEARS),
    (STAMPS, STAMPS),
    (pd.DatetimeIndex(STAMPS), STAMPS),
    (np.array([f"{y}-01-01" for y in YEARS], dtype="datetime64[D]"),
     [np.datetime64(f"{y}-01-01", "D") for y in YEARS]),
    ([datetime.date(y, 1, 1) for y in YEARS], [datetime.date(y, 1, 1) for y in YEARS]),
    ([(y, "h1") for y in YEARS], [(y, "h1") for y in YEARS]),
    ([True, False] * 6, [True, False] * 6),
    (None, list(range(1, 13))),
    # numbers with a fractional type are the engine's own labels, floats
    ([float(y) for y in YEARS], [float(y) for y in YEARS]),
    ([*YEARS[:6], *map(float, YEARS[6:])], [float(y) for y in YEARS]),
    (pd.Series(YEARS, dtype="float32"), [float(y) for y in YEARS]),
]


@pytest.mark.parametrize("given,back", KINDS, ids=[f"kind{k}" for k in range(len(KINDS))])
def test_labels_come_back_as_they_were_given(example, given, back):
    prices, quantities, values = example
    run = kavrel.analyze(prices, quantities, given, measures=("hm", "varian"))
    assert_identical(run.to_dict(), relabelled(values, back))
    assert_identical(run.labels, back)
    assert run.efficiencies.index.equals(pd.Index(back, tupleize_cols=False))


def test_a_frames_own_index_labels_its_rows(example):
    prices, quantities, values = example
    index = pd.Index(YEARS, name="year")
    p = pd.DataFrame(prices, index=index, columns=["food", "clothing", "fuel"])
    q = pd.DataFrame(quantities, index=index)
    assert_identical(kavrel.analyze(p, q, measures=("hm", "varian")).to_dict(),
                     relabelled(values, YEARS))
    # labels given win over the index; pandas' own 0 to n - 1 names nothing
    named = kavrel.analyze(p, q, [f"y{y}" for y in YEARS])
    assert named.labels[0] == "y1995"
    plain = kavrel.analyze(p.reset_index(drop=True), q.reset_index(drop=True))
    assert plain.labels == list(range(1, 13))
    # a slice's index is its rows' own
    assert kavrel.analyze(p.reset_index(drop=True)[3:], q.reset_index(drop=True)[3:]).labels == \
        list(range(3, 12))
