"""The request of a run's measures, as every function of the package takes it."""

from . import _kavrel

MEASURES = ("ccei", "axioms", "hm", "varian", "mpi", "power", "all")
"""The names ``measures`` takes: as ``kavrel-batch --measures`` takes them."""


def _request(measures, efficiency, draws, seed, work_limit, time_limit):
    """The engine's request; ValueError for a setting it does not take."""
    if isinstance(measures, str):
        measures = (measures,)
    names = ",".join(measures)
    if work_limit is None:
        work = ""
    elif isinstance(work_limit, dict):
        work = ",".join(f"{name}={limit}" for name, limit in work_limit.items())
    else:
        work = str(work_limit)
    return _kavrel.request(names, None if efficiency is None else float(efficiency),
                           int(draws), int(seed), work,
                           0.0 if time_limit is None else float(time_limit))
