"""kavrel.dask.panel on a LocalCluster of two worker processes against kavrel.panel in
this process: the same frame, row for row, with a subject whose id comes back later
(a subject of its own) and subjects split across the input's partitions."""

import random

import dask.dataframe as dd
import distributed
import pandas as pd

import kavrel
import kavrel.dask
from test_panel import PRICES, QUANTITIES, panel_frame


def test_a_cluster_gives_the_rows_of_the_local_panel():
    df = panel_frame(random.Random(20261224), 40)
    options = dict(subject="id", prices=PRICES, quantities=QUANTITIES, label="year",
                   measures=("ccei", "hm", "mpi"), efficiency=0.95)
    local = kavrel.panel(df, **options)
    with distributed.LocalCluster(n_workers=2, processes=True, threads_per_worker=1,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster):
        ddf = dd.from_pandas(df, npartitions=7)
        remote = kavrel.dask.panel(ddf, **options).compute().reset_index(drop=True)
    assert (local["subject"] == "s3").sum() == 2
    pd.testing.assert_frame_equal(remote, local)
