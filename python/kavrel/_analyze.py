"""One data set analysed: ``analyze``."""

from __future__ import annotations

from typing import Any, Iterable, Mapping, Optional, Union

from . import _kavrel
from ._arrays import data_array, frame_index, is_default_index
from ._labels import Labels
from ._request import _request
from ._result import Result, _Run


def analyze(prices: Any, quantities: Any, labels: Optional[Iterable[Any]] = None, *,
            measures: Union[str, Iterable[str]] = (), efficiency: Optional[float] = None,
            draws: int = 1000, seed: Optional[int] = 1,
            work_limit: Union[None, int, Mapping[str, int]] = None,
            time_limit: Optional[float] = 60.0) -> Result:
    """Analyses one data set: observation i buys ``quantities[i, g]`` of good g at
    ``prices[i, g]``.

    prices, quantities: the n observations by k goods, each a DataFrame (its columns the
        goods, its rows in order), a numpy array or a list of rows, of numbers (copied
        once, to C-ordered float64); every value finite. Two DataFrames must have one index.
    labels: n labels naming the observations, of any kind: floats (the engine's own
        labels, as a data file's: ``read`` gives them), integers, texts, dates (numpy
        datetime64, pandas Timestamps), a pandas Series or Index. They come back as they
        are wherever the values name an observation. None: the index of the DataFrames
        given when it is one of their own (not pandas' 0 to n - 1), else 1 to n.
    measures: names from ``MEASURES`` (a str for one).
    efficiency: adds the GARP, SARP and WARP violations at this efficiency, 0 to 1.
    draws, seed: the random data sets of the power, and their seed.
    work_limit: the steps a searching index may take: N for every one, or a dict
        ``{"hm": N, "varian": N, "mpi": N}`` for some (None: the defaults).
    time_limit: seconds each search may take at most.

    Returns a ``Result``. Raises TypeError for a str (or bytes) where data or labels are
    wanted, ValueError for shapes, values that are not finite numbers or settings the
    program does not take, MemoryError when the data set does not fit in memory, and
    KeyboardInterrupt at Ctrl-C, which stops the run within a moment: the computation
    runs without the GIL, beside the calling thread.
    """
    request = _request(measures, efficiency, draws, seed, work_limit, time_limit)
    p = data_array(prices, "prices")
    q = data_array(quantities, "quantities")
    if p.shape != q.shape:
        raise ValueError(f"prices and quantities: shapes {p.shape} and {q.shape} differ")
    if p.shape[1] < 1:
        raise ValueError("prices and quantities: no goods")
    index = frame_index(prices, quantities)
    if labels is None and index is not None and not is_default_index(index, p.shape[0]):
        labels = index
    named = Labels(labels, p.shape[0])
    values, texts, errors, garpe = _kavrel.analyse(p, q, named.given(), request)
    garpe.flags.writeable = False
    return Result(values, texts, errors, _Run(p, q, named, garpe, request))
