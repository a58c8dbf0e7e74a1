"""One data set analysed: ``analyze``."""

from . import _kavrel
from ._request import _request
from ._result import Result


def analyze(prices, quantities, labels=None, *, measures=(), efficiency=None, draws=1000,
            seed=1, work_limit=None, time_limit=60.0):
    """Analyses one data set: observation i buys ``quantities[i, g]`` of good g at
    ``prices[i, g]``.

    prices, quantities: array-likes of shape (n, k), float64 or convertible, C or Fortran
        order (copied at most once, to C-ordered float64); every value finite.
    labels: n finite numbers naming the observations (default 1 to n).
    measures: names from ``MEASURES`` (a str for one), as ``kavrel-batch --measures``.
    efficiency: adds the GARP, SARP and WARP violations at this efficiency, 0 to 1.
    draws, seed: the random data sets of the power, and their seed.
    work_limit: the steps a searching index may take: N for every one, or a dict
        ``{"hm": N, "varian": N, "mpi": N}`` for some (None: the defaults).
    time_limit: seconds each search may take at most (None or 0: no limit).

    Returns a ``Result``. Raises ValueError for shapes, non-finite values or settings
    the program does not take, MemoryError when the data set does not fit in memory. The
    computation runs without the GIL.
    """
    request = _request(measures, efficiency, draws, seed, work_limit, time_limit)
    return Result(*_kavrel.analyse(prices, quantities, labels, request))
