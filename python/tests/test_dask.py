"""kavrel.dask.panel on a LocalCluster of two worker processes against kavrel.panel in
this process: the same frame, row for row, on shuffled rows whose subjects run across the
input's partitions (an id that comes back later among them), with missing values dropped,
with subjects sorted by id; the same refusal of a missing id or value."""

import random

import dask
import dask.dataframe as dd
import distributed
import numpy as np
import pandas as pd
import pytest

import kavrel
import kavrel.dask
from test_panel import PRICES, QUANTITIES, panel_frame


@pytest.fixture(scope="module")
def cluster():
    with distributed.LocalCluster(n_workers=2, processes=True, threads_per_worker=1,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        yield client


def test_a_cluster_gives_the_rows_of_the_local_panel(cluster):
    df = panel_frame(random.Random(20261224), 40).sample(frac=1, random_state=8)
    df.loc[df.index[5], "p1"] = np.nan
    options = dict(subject="id", prices=PRICES, quantities=QUANTITIES, label="year",
                   measures=("ccei", "hm", "mpi"), efficiency=0.95, missing="drop")
    ddf = dd.from_pandas(df, npartitions=7, sort=False)  # the rows in their shuffled order
    for sort in (False, True):
        local = kavrel.panel(df, sort=sort, **options)
        remote = kavrel.dask.panel(ddf, sort=sort, **options).compute().reset_index(drop=True)
        assert (local["subject"] == "s3").sum() == 1
        pd.testing.assert_frame_equal(remote, local)


@pytest.mark.parametrize("ids,missing,message", [
    (pd.array(["x", "x", pd.NA, "a", "a", "b"] * 2, dtype="string"), "error",
     "subject: the id of row 2 is missing"),
    (["x", "x", None, "a", "a", "b"] * 2, "drop", "subject: the id of row 2 is missing"),
    (["x", "x", "y", "a", "a", "b"] * 2, "error", "'p': a missing value at row 7 \\(subject 'x'\\)"),
])
def test_a_cluster_refuses_what_the_local_panel_refuses(cluster, ids, missing, message):
    df = pd.DataFrame({"id": ids, "p": [1.0, 2.0, 1.0, 1.0, 2.0, 1.0] * 2,
                       "q": [2.0, 1.0, 1.0, 1.0, 1.0, 3.0] * 2})
    df.loc[7, "p"] = np.nan
    df.loc[10, "p"] = np.nan
    options = dict(subject="id", prices=["p"], quantities=["q"], missing=missing)
    with pytest.raises(ValueError, match=message):
        kavrel.panel(df, **options)
    with pytest.raises(ValueError, match=message):
        kavrel.dask.panel(dd.from_pandas(df, npartitions=3), **options).compute()


@pytest.mark.parametrize("sort", [False, True])
def test_the_analysis_runs_once_for_the_result(monkeypatch, sort):
    """Putting the rows in order takes bounds from the input alone: building the result
    analyses nothing, and computing it analyses each partition once."""
    analysed = []
    original = kavrel.dask._analysed

    def counted(part, *args):
        if len(part):
            analysed.append(len(part))
        return original(part, *args)

    monkeypatch.setattr(kavrel.dask, "_analysed", counted)
    df = panel_frame(random.Random(7), 30).sample(frac=1, random_state=3)
    ddf = dd.from_pandas(df, npartitions=5, sort=False)
    options = dict(subject="id", prices=PRICES, quantities=QUANTITIES, label="year",
                   measures=("ccei",))
    with dask.config.set(scheduler="synchronous"):
        rows = kavrel.dask.panel(ddf, sort=sort, **options)
        assert analysed == []
        computed = rows.compute().reset_index(drop=True)
    assert sum(analysed) == len(df) and len(analysed) <= 5
    pd.testing.assert_frame_equal(computed, kavrel.panel(df, sort=sort, **options))
