"""The Python package's speed beside the engine's own: kavrel.panel on a data frame of
100,000 subjects x 20 observations x 5 goods with ccei against kavrel-batch --panel on the
same data as a file, and the call overhead of kavrel.analyze on a 10 x 3 data set. Run
from the repository root after `make build`:

    PYTHONPATH=build/python /usr/bin/python3 bench/bindings_bench.py [SUBJECTS]
"""

import os
import subprocess
import sys
import tempfile
import time

import numpy as np
import pandas as pd

import kavrel

GOODS = 5
OBSERVATIONS = 20
BATCH = os.environ.get("KAVREL_BATCH", "build/apps/kavrel-batch")


def best(seconds, runs=3):
    return min(seconds() for _ in range(runs))


def main():
    subjects = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
    rng = np.random.default_rng(1)
    n = subjects * OBSERVATIONS
    columns = {"id": np.repeat(np.arange(subjects), OBSERVATIONS),
               "year": np.tile(np.arange(OBSERVATIONS, dtype=float), subjects)}
    prices = [f"p{g}" for g in range(GOODS)]
    quantities = [f"q{g}" for g in range(GOODS)]
    for name in prices:
        columns[name] = np.round(rng.uniform(0.5, 2.0, n), 3)
    for name in quantities:
        columns[name] = np.round(rng.uniform(0.0, 10.0, n), 3)
    df = pd.DataFrame(columns)

    def python_panel():
        start = time.perf_counter()
        kavrel.panel(df, "id", prices, quantities, label="year", measures=("ccei",))
        return time.perf_counter() - start

    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "panel.txt")
        df.to_csv(path, sep=" ", header=False, index=False, float_format="%.3f")

        def batch_panel():
            start = time.perf_counter()
            subprocess.run([BATCH, "--panel", "--goods", str(GOODS), "--measures", "ccei", path],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            return time.perf_counter() - start

        batch = best(batch_panel)
    python = best(python_panel)

    small_p = rng.uniform(0.5, 2.0, (10, 3))
    small_q = rng.uniform(0.0, 10.0, (10, 3))
    calls = 20000
    start = time.perf_counter()
    for _ in range(calls):
        kavrel.analyze(small_p, small_q)
    overhead = (time.perf_counter() - start) / calls

    print(f"panel of {subjects} x {OBSERVATIONS} x {GOODS}, ccei: kavrel-batch --panel "
          f"{batch:.2f} s (reading the file), kavrel.panel {python:.2f} s "
          f"({python / batch:.2f}x)")
    print(f"kavrel.analyze on 10 x 3: {overhead * 1e6:.1f} us a call")


if __name__ == "__main__":
    main()
