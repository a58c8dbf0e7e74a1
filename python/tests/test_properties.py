"""Properties over data hypothesis makes: small integers and halves with ties, zeros and
repeated bundles, where the rules of the tests are easiest to get wrong. analyze() gives
what kavrel-batch --json gives on the same data, and a panel's row for a data set is
analyze()'s."""

import tempfile

import pandas as pd
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

import kavrel
from conftest import assert_same, json_values, write_method1

VALUES = st.sampled_from([0.0, 0.5, 1.0, 1.5, 2.0, 3.0, 5.0])


@st.composite
def data_sets(draw):
    n = draw(st.integers(1, 9))
    goods = draw(st.integers(1, 3))
    rows = st.lists(st.lists(VALUES, min_size=goods, max_size=goods), min_size=n, max_size=n)
    prices = draw(rows)
    quantities = draw(rows)
    return prices, quantities


@settings(max_examples=60, deadline=None, database=None,
          suppress_health_check=[HealthCheck.too_slow])
@given(data_sets())
def test_analyze_gives_what_the_batch_gives(data):
    prices, quantities = data
    n, goods = len(prices), len(prices[0])
    labels = [float(1990 + i) for i in range(n)]
    with tempfile.TemporaryDirectory() as directory:
        path = f"{directory}/data.txt"
        write_method1(path, labels, prices, quantities)
        expected = json_values(directory, path, "--rows", n, "--goods", goods,
                               "--measures", "ccei,axioms,mpi")
    got = kavrel.analyze(prices, quantities, labels, measures=("ccei", "axioms", "mpi")).to_dict()
    assert_same(got, expected)


@settings(max_examples=60, deadline=None, database=None)
@given(data_sets())
def test_a_panel_row_is_the_analysis_of_its_subject(data):
    prices, quantities = data
    goods = len(prices[0])
    columns = {"id": ["a"] * len(prices)}
    for g in range(goods):
        columns[f"p{g}"] = [row[g] for row in prices]
        columns[f"q{g}"] = [row[g] for row in quantities]
    row = kavrel.panel(pd.DataFrame(columns), "id", [f"p{g}" for g in range(goods)],
                       [f"q{g}" for g in range(goods)], measures=("ccei",)).iloc[0]
    alone = kavrel.analyze(prices, quantities, measures=("ccei",)).to_dict()
    assert row["garp_violations"] == alone["garp"]["violations"]
    assert row["warp_violations"] == alone["warp"]["violations"]
    assert row["iterations"] == alone["tsur"]["iterations"]
    assert row["ccei"] == alone["measures"]["ccei"]
    assert row["verdict"] == alone["verdict"]
