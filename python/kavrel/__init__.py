"""Revealed-preference analysis of consumer demand data: the Kavrel engine on numpy
arrays and pandas data frames.

``analyze`` runs the tests (WARP, GARP, the Tsur test), the statistics of the
expenditures and the measures asked for over one data set; ``panel`` does the same for
every subject of a data frame, one row a subject; ``read`` reads a data file through
the program's own readers. The numbers are the program's own, to
the bit: ``analyze(...).to_dict()`` holds what the "values" of ``kavrel-batch --json``
hold, and ``panel`` the columns of ``kavrel-batch --panel``.
"""

import os
import warnings

from . import _kavrel

__all__ = ["analyze", "panel", "read", "plot_panel", "Result", "Values", "DataWarning",
           "MEASURES"]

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


class Values(dict):
    """A dict of a run's values whose keys read as attributes too:
    ``result.garp.violations`` is ``result.garp["violations"]``."""

    __slots__ = ()

    def __getattr__(self, name):
        try:
            return self[name]
        except KeyError:
            raise AttributeError(name) from None

    def __dir__(self):
        return [*super().__dir__(), *self.keys()]


def _as_values(value):
    """The dicts of a value, at any depth, as Values."""
    if isinstance(value, dict):
        return Values((k, _as_values(v)) for k, v in value.items())
    if isinstance(value, list):
        return [_as_values(v) for v in value]
    return value


def _as_plain(value):
    """A new copy of a value with plain dicts and lists."""
    if isinstance(value, dict):
        return {k: _as_plain(v) for k, v in value.items()}
    if isinstance(value, list):
        return [_as_plain(v) for v in value]
    return value


class Result:
    """The values of one data set's run.

    Attributes (each a ``Values`` dict, whose keys read as attributes too, or a str, keyed
    as the JSON of ``kavrel-batch --json``):

    - ``warp``: ``violations``, ``pairs_ij`` and ``pairs_ji`` (each WARP violation, i < j,
      as ``{"i", "j", "ratio"}``: the labels and i's ratio E[i][j] / E[i][i]; ``pairs_ji``
      the same pairs the other way round), ``above_diagonal``, ``below_diagonal``,
      ``pairs_of_observations``;
    - ``garp``: ``violations``, ``violations_list`` (``{"i", "j", "cost_i", "cost_j"}``:
      i revealed preferred to j while j's spending cost_j = E[j][j] exceeds
      cost_i = E[j][i]) and ``recorded`` (the pairs the Tsur test read);
    - ``tsur``: ``observations``, ``rho``, ``chi_square_1``, ``chi_square_5``, ``sigma_1``,
      ``sigma_5``, ``compare_with`` (the variance of the log of expenditures, None where
      undefined), ``iterations``;
    - ``verdict``: "A" to "D", "" for none; ``summary``: the verdict's text;
    - ``stats``: ``mean``, ``standard_deviation``, ``skewness``, ``kurtosis`` of the
      expenditures (None where undefined);
    - ``measures``: the measures asked for (empty when none), as the JSON's "measures";
    - ``texts``: the result panel's texts of the values, as the window shows them;
    - ``errors``: how the searches that failed failed, "" when none did.
    """

    __slots__ = ("_values", "texts", "errors")

    def __init__(self, values, texts, errors):
        self._values = _as_values(values)
        self.texts = texts
        self.errors = errors

    warp = property(lambda self: self._values["warp"], doc="The WARP test's values.")
    garp = property(lambda self: self._values["garp"], doc="The GARP test's values.")
    tsur = property(lambda self: self._values["tsur"], doc="The Tsur test's values.")
    verdict = property(lambda self: self._values["verdict"], doc="The verdict's letter.")
    summary = property(lambda self: self._values["summary"], doc="The verdict's text.")
    stats = property(lambda self: self._values["stats"], doc="The expenditures' statistics.")
    measures = property(lambda self: self._values.get("measures", Values()),
                        doc="The measures asked for.")

    def to_dict(self):
        """The values as a new dict: the keys and numbers of the "values" objects of
        ``kavrel-batch --json`` (warp, garp, tsur, stats), its verdict, summary and, when
        any measure was asked for, its "measures"."""
        return _as_plain(self._values)

    def __repr__(self):
        return (f"<kavrel.Result: {self.tsur['observations']} observations, "
                f"{self.warp['violations']} WARP and {self.garp['violations']} GARP "
                f"violations, verdict {self.verdict or 'none'}>")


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


class DataWarning(UserWarning):
    """A data file that does not bear its description out (fields that are not numbers,
    fewer lines than observations): the program reads it as described all the same."""


def read(path, *, skip=None, method=None, rows=None, goods=None, format=None, label=None,
         prices=None, quantities=None):
    """Reads a data file as the program does: returns ``(prices, quantities, labels)``,
    numpy arrays of shape (n, k), (n, k) and (n,), ready for ``analyze``.

    A text file (any name but a table's) is read as the data description dialog
    describes it: ``skip`` header lines (0 to 7), ``method`` 1 (each line a label, the k
    prices, the k quantities) or 2 (the lines of labels and prices, one line, the lines of
    quantities, each after a label), ``rows`` observations of ``goods`` goods. Fields that
    are not numbers are read as their leading number (0 without one), and missing lines
    as zeros, each told as a ``DataWarning``.

    A table (``.csv``, ``.tsv`` with a header row; Stata ``.dta``; SPSS ``.sav``; or
    ``format`` one of "csv", "tsv", "dta", "sav") is read by its columns' names: ``label``
    and the lists ``prices`` and ``quantities`` (the n-th price with the n-th quantity).
    ``format="text"`` reads a file of any name as a text file.

    Raises OSError for a file that cannot be read, ValueError for a missing setting, a
    description the dialog refuses, a cell or a number that is not a finite number (with
    its line and field or column), MemoryError when the data do not fit in memory.
    """
    path = os.fspath(path)
    if format is None:
        format = _kavrel.table_format(path) or "text"
    if format != "text":
        if label is None or prices is None or quantities is None:
            raise ValueError(f"{path}: a table is read by its columns: give label, prices "
                             "and quantities")
        if not os.path.isfile(path):
            raise FileNotFoundError(f"{path}: no such file")
        return _kavrel.read_table(path, format, label, list(prices), list(quantities))
    if None in (skip, method, rows, goods):
        raise ValueError(f"{path}: a text file is read as described: give skip, method, "
                         "rows and goods")
    p, q, labels, found = _kavrel.read_text(path, int(skip), int(method), int(rows),
                                            int(goods))
    for text in found:
        warnings.warn(f"{path}: {text}", DataWarning, stacklevel=2)
    return p, q, labels


PANEL_PICTURES = ("ccei", "hm", "power", "scatter")
"""The pictures ``plot_panel`` draws: as ``kavrel-batch --panel --plot KIND=FILE``."""


def plot_panel(frame, kind, path, *, source="panel"):
    """Draws a picture of a panel's measures across its subjects, as
    ``kavrel-batch --panel --plot KIND=FILE`` draws it, from the DataFrame ``panel`` gave.

    kind: "ccei" (a histogram of the critical cost efficiency index of GARP), "hm" (of the
        Houtman-Maks share: observations kept over observations), "power" (of Bronars'
        power) or "scatter" (CCEI against power); the measures must have been asked for.
    path: the file; its extension names the format (.svg, .png, .pdf).
    source: what the title names (the data's name).

    Raises ValueError when no subject has the picture's values, OSError when the file
    cannot be written.
    """
    import numpy as np

    def column(name):
        if name not in frame.columns:
            return np.full(len(frame), np.nan)
        return frame[name].to_numpy(dtype=np.float64, na_value=np.nan)

    share = column("hm_kept") / column("observations")
    _kavrel.plot_panel(kind, column("ccei"), share, column("power"), os.fspath(path), source)
