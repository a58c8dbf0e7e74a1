"""What a Result gives beside its values: the efficiencies by label, the revealed-preference
relations as matrices (against a plain triple loop on data whose sums are exact), the
graph, the notebook's table, and the package's version."""

import re
import sys

import numpy as np
import pytest
from hypothesis import HealthCheck, given, settings

import kavrel
from conftest import random_data, run_batch
from test_properties import data_sets


def plain_relations(prices, quantities):
    """(direct, strict, closure) by the definitions: E[i][j] = p_i . x_j, i R0 j when
    E[i][i] >= E[i][j], i P0 j when E[i][i] > E[i][j], and Warshall's loop."""
    e = np.array(prices, dtype=float) @ np.array(quantities, dtype=float).T
    own = np.diag(e)[:, None]
    direct, strict = own >= e, own > e
    closure = direct.copy()
    n = len(e)
    for k in range(n):
        for i in range(n):
            if closure[i, k]:
                closure[i] |= closure[k]
    return direct, strict, closure


@settings(max_examples=60, deadline=None, database=None,
          suppress_health_check=[HealthCheck.too_slow])
@given(data_sets())
def test_relations_are_those_of_the_definitions_and_the_garp_test(data):
    prices, quantities = data
    r = kavrel.analyze(prices, quantities)
    expected = plain_relations(prices, quantities)
    for kind, matrix in zip(kavrel.RELATIONS, expected):
        got = r.relation(kind)
        assert got.dtype == np.bool_ and got.shape == matrix.shape
        assert (got == matrix).all(), kind
    # GARP: i revealed preferred to j (the closure) while j strictly to i
    direct, strict, closure = expected
    violations = [(i + 1, j + 1) for i, j in zip(*np.nonzero(closure & strict.T))]
    assert [(v["i"], v["j"]) for v in r.garp.violations_list] == violations
    # the graph: an edge a direct relation between two observations
    graph = r.graph()
    assert list(graph.nodes) == r.labels
    edges = {(i + 1, j + 1): bool(strict[i, j]) for i, j in zip(*np.nonzero(direct)) if i != j}
    assert {(a, b): s for a, b, s in graph.edges(data="strict")} == edges


def test_a_relation_of_no_kind_is_refused():
    r = kavrel.analyze(np.ones((2, 1)), np.ones((2, 1)))
    with pytest.raises(ValueError, match="'indirect' is none of direct, strict, closure"):
        r.relation("indirect")
    with pytest.raises(TypeError):
        r.relation(1)


def test_efficiencies_are_a_frame_by_label(rng):
    prices, quantities = random_data(rng, 30, 3)
    labels = [f"h{k}" for k in range(30)]
    plain = kavrel.analyze(prices, quantities, labels)
    assert plain.garp.violations > 0
    e = plain.efficiencies
    assert list(e.columns) == ["garpe"] and list(e.index) == labels and e.index.name == "label"
    assert e["garpe"].dtype == np.float64
    garpe = e["garpe"].to_numpy()
    assert ((garpe > 0) & (garpe <= 1)).all() and (garpe < 1).any()
    measured = kavrel.analyze(prices, quantities, labels, measures="varian")
    e = measured.efficiencies
    assert list(e.columns) == ["garpe", "varian"]
    assert e["varian"].tolist() == measured.measures.varian.efficiencies
    assert (e["garpe"].to_numpy() == garpe).all()
    # data that satisfy GARP need no adjustment
    consistent = kavrel.analyze([[1.0, 2.0], [2.0, 1.0]], [[2.0, 1.0], [1.0, 2.0]])
    assert consistent.garp.violations == 0
    assert consistent.efficiencies["garpe"].tolist() == [1.0, 1.0]


def test_a_graph_needs_networkx_and_labels_of_their_own(monkeypatch):
    r = kavrel.analyze(np.ones((2, 1)), np.ones((2, 1)), ["a", "a"])
    with pytest.raises(ValueError, match="share a label"):
        r.graph()
    monkeypatch.setitem(sys.modules, "networkx", None)
    with pytest.raises(ImportError, match="needs networkx"):
        kavrel.analyze(np.ones((2, 1)), np.ones((2, 1))).graph()


def test_a_notebook_shows_the_counts_verdict_and_measures(rng):
    prices, quantities = random_data(rng, 12, 3)
    labels = [f"<i>{k}</i>" for k in range(12)]
    r = kavrel.analyze(prices, quantities, labels, measures=("ccei", "hm"))
    page = r._repr_html_()
    cells = dict(re.findall(r"<th[^>]*>(.*?)</th><td[^>]*>(.*?)</td>", page))
    assert cells["Observations"] == r.texts["observations"] == "12"
    assert cells["WARP violations"] == r.texts["warp_violations"]
    assert cells["GARP violations"] == r.texts["garp_violations"]
    assert cells["ccei"] == repr(r.measures.ccei)
    assert r.verdict and r.summary
    assert cells["Verdict"] == f"<details><summary>{r.verdict}</summary>{r.summary}</details>"
    # the labels dropped are texts of the user's, shown as texts, never as markup
    assert r.measures.houtman_maks.dropped and "<i>" not in page and "&lt;i&gt;" in page
    assert "ccei" not in dict(re.findall(r"<th[^>]*>(.*?)</th><td[^>]*>(.*?)</td>",
                                         kavrel.analyze(prices, quantities)._repr_html_()))


def test_the_version_is_the_programs():
    assert run_batch("--version").split() == ["kavrel-batch", kavrel.__version__]
