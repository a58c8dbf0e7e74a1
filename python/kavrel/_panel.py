"""Many subjects of a data frame analysed: ``panel``."""

from . import _kavrel
from ._request import _request


def panel(df, subject, prices, quantities, label=None, *, measures=(), efficiency=None,
          draws=1000, seed=1, work_limit=None, time_limit=60.0):
    """Analyses every subject of a data frame: one row an observation, consecutive rows
    with the same ``subject`` value one subject (as the lines of a panel file).

    subject: the column of the subjects' ids.
    prices, quantities: the lists of the k columns of the prices and the quantities.
    label: the column of the observations' labels (default 1 to n within each subject).
    measures ... time_limit: as ``analyze`` takes them.

    Returns a pandas DataFrame, one row a subject in the order they come, with the columns
    of ``kavrel-batch --panel``: ``subject`` (the ids as the frame holds them), then the
    run's values and the measures asked for (Int64, float64 with NaN where a value is
    undefined, boolean, and str), then ``error`` (None when there is none). A subject the
    engine cannot analyse has its error and empty cells. Computed on all cores without
    the GIL. Raises ValueError for missing columns or non-finite values.
    """
    import numpy as np
    import pandas as pd

    request = _request(measures, efficiency, draws, seed, work_limit, time_limit)
    prices, quantities = list(prices), list(quantities)
    if len(prices) != len(quantities) or not prices:
        raise ValueError("prices and quantities: not one column each for every good")
    missing = [c for c in [subject, *prices, *quantities, *([label] if label else [])]
               if c not in df.columns]
    if missing:
        raise ValueError(f"columns not in the data frame: {missing}")
    ids = df[subject].to_numpy()
    if len(ids):
        starts = np.r_[np.flatnonzero(np.r_[True, ids[1:] != ids[:-1]]), len(ids)]
    else:
        starts = np.zeros(1)
    starts = starts.astype(np.int64)
    if label is None:
        sizes = np.diff(starts)
        labels = np.arange(len(ids), dtype=np.float64) - np.repeat(starts[:-1], sizes) + 1
    else:
        labels = df[label].to_numpy(dtype=np.float64)
    columns = _kavrel.panel([df[c].to_numpy(dtype=np.float64) for c in prices],
                            [df[c].to_numpy(dtype=np.float64) for c in quantities],
                            labels, starts, request)
    data = {}
    for name, kind, values, mask in columns:
        if kind == "integer":
            data[name] = pd.arrays.IntegerArray(values, mask)
        elif kind == "boolean":
            data[name] = pd.arrays.BooleanArray(values, mask)
        elif kind == "real":
            data[name] = values
        else:
            data[name] = pd.array(values, dtype=object)
    data["subject"] = ids[starts[:-1]]
    return pd.DataFrame(data)
