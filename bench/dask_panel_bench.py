"""Subjects a second of kavrel.panel in this process and of kavrel.dask.panel on a
LocalCluster of worker processes, on the same generated data frame: the cost of the
distribution. Run from the repository root after `make python`:

    PYTHONPATH=build/python /usr/bin/python3 bench/dask_panel_bench.py [SUBJECTS [WORKERS]]
"""

import sys
import time

import dask.dataframe as dd
import distributed
import numpy as np
import pandas as pd

import kavrel
import kavrel.dask

GOODS = 5
OBSERVATIONS = 20


def frame(subjects, seed=1):
    rng = np.random.default_rng(seed)
    n = subjects * OBSERVATIONS
    data = {"id": np.repeat(np.arange(subjects), OBSERVATIONS),
            "year": np.tile(np.arange(OBSERVATIONS, dtype=float), subjects)}
    for g in range(GOODS):
        data[f"p{g}"] = rng.uniform(0.5, 2.0, n)
    for g in range(GOODS):
        data[f"q{g}"] = rng.uniform(0.0, 10.0, n)
    return pd.DataFrame(data)


def main():
    subjects = int(sys.argv[1]) if len(sys.argv) > 1 else 20000
    workers = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    df = frame(subjects)
    options = dict(subject="id", prices=[f"p{g}" for g in range(GOODS)],
                   quantities=[f"q{g}" for g in range(GOODS)], label="year",
                   measures=("ccei",))
    start = time.perf_counter()
    local = kavrel.panel(df, **options)
    alone = time.perf_counter() - start
    with distributed.LocalCluster(n_workers=workers, processes=True, threads_per_worker=1,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster):
        ddf = dd.from_pandas(df, npartitions=4 * workers)
        start = time.perf_counter()
        remote = kavrel.dask.panel(ddf, **options).compute().reset_index(drop=True)
        spread = time.perf_counter() - start
    pd.testing.assert_frame_equal(remote, local)
    print(f"{subjects} subjects of {OBSERVATIONS} observations and {GOODS} goods, ccei:")
    print(f"  kavrel.panel in one process: {alone:.2f} s, {subjects / alone:,.0f} subjects/s")
    print(f"  kavrel.dask.panel, {workers} workers: {spread:.2f} s, "
          f"{subjects / spread:,.0f} subjects/s (the same rows)")


if __name__ == "__main__":
    main()
