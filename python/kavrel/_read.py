"""Data files read through the program's own readers: ``read``."""

from __future__ import annotations

import os
import warnings
from typing import Iterable, Optional, Tuple, Union

import numpy as np

from . import _kavrel


class DataWarning(UserWarning):
    """A data file that does not bear its description out (fields that are not numbers,
    fewer lines than observations): the program reads it as described all the same."""


def read(path: Union[str, "os.PathLike[str]"], *, skip: Optional[int] = None,
         method: Optional[int] = None, rows: Optional[int] = None, goods: Optional[int] = None,
         format: Optional[str] = None, label: Optional[str] = None,
         prices: Optional[Iterable[str]] = None,
         quantities: Optional[Iterable[str]] = None) -> Tuple[np.ndarray, np.ndarray, np.ndarray]:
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

    Raises TypeError for a str where a list of columns is wanted, OSError for a file
    that cannot be read, ValueError for a missing setting, a
    description the dialog refuses, a cell or a number that is not a finite number (with
    its line and field or column), MemoryError when the data do not fit in memory.
    """
    path = os.fspath(path)
    for name, columns in (("prices", prices), ("quantities", quantities)):
        if isinstance(columns, (str, bytes)):
            raise TypeError(f"{name}: a {type(columns).__name__}, not a list of column names "
                            "(one a good)")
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
