"""kavrel.dask.panel on a LocalCluster of two worker processes against kavrel.panel in
this process: the same frame, row for row, with a subject whose id comes back later
(a subject of its own) and subjects split across the input's partitions."""

import random

import dask.dataframe as dd
import distributed
import pandas as pd

import kavrel
import kavrel.dask
from conftest import random_data

GOODS = 3
PRICES = [f"p{g}" for g in range(GOODS)]
QUANTITIES = [f"q{g}" for g in range(GOODS)]


def frame(subjects=40):
    rng = random.Random(20261224)
    rows = []
    for s in range(subjects):
        n = rng.randint(1, 14)
        prices, quantities = random_data(rng, n, GOODS)
        name = "s2" if s == 9 else f"s{s}"
        for i in range(n):
            rows.append([name, 2000.0 + i, *prices[i], *quantities[i]])
    return pd.DataFrame(rows, columns=["id", "year", *PRICES, *QUANTITIES])


def test_a_cluster_gives_the_rows_of_the_local_panel():
    df = frame()
    options = dict(subject="id", prices=PRICES, quantities=QUANTITIES, label="year",
                   measures=("ccei", "hm", "mpi"), efficiency=0.95)
    local = kavrel.panel(df, **options)
    with distributed.LocalCluster(n_workers=2, processes=True, threads_per_worker=1,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster):
        ddf = dd.from_pandas(df, npartitions=7)
        remote = kavrel.dask.panel(ddf, **options).compute().reset_index(drop=True)
    assert (local["subject"] == "s2").sum() == 2
    pd.testing.assert_frame_equal(remote, local)
