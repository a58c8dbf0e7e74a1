"""The observations' labels: of any kind on the way in, the same objects on the way out.

Labels that are numbers with a fractional type (floats: a data file's labels, say) are
the engine's own, so that a run gives what ``kavrel-batch`` gives for the same file;
every other kind (integers, texts, dates, times, anything) is handed to the extension as
a list: the engine labels the observations 1 to n, and the extension gives each value
that names an observation (the engine marks them) the label of that position.
"""

from __future__ import annotations

import numbers
import sys
from typing import Any, Sequence

import numpy as np


def _is_whole(x: Any) -> bool:
    return isinstance(x, numbers.Integral) and not isinstance(x, (bool, np.bool_))


def _is_real(x: Any) -> bool:
    return isinstance(x, numbers.Real) and not isinstance(x, (bool, np.bool_))


def _items(labels: Any) -> tuple[list, np.ndarray | None]:
    """The labels as a list of the objects to give back, and, when they are the engine's
    (floats), the engine's array of them (with NaN for a missing one)."""
    pd = sys.modules.get("pandas")  # while it is not imported, nothing is a Series
    if pd is not None and isinstance(labels, (pd.Series, pd.Index)):
        dtype = labels.dtype
        items = labels.tolist()
        if pd.api.types.is_float_dtype(dtype):
            return items, labels.to_numpy(dtype=np.float64, na_value=np.nan)
        return items, None
    if isinstance(labels, np.ndarray):
        if labels.ndim != 1:
            raise ValueError(f"labels: {labels.ndim} dimensions, not 1 (one label an "
                             "observation)")
        kind = labels.dtype.kind
        if kind == "f":
            return labels.tolist(), labels.astype(np.float64)
        # dates and durations stay numpy's (tolist would turn some into integers)
        return (list(labels) if kind in "Mm" else labels.tolist()), None
    items = list(labels)
    if items and all(_is_whole(x) for x in items):
        return [int(x) for x in items], None
    if all(_is_real(x) for x in items):
        engine = np.array(items, dtype=np.float64)
        return engine.tolist(), engine
    return items, None


class Labels:
    """The labels of a data set's n observations, as given (or 1 to n), with what the
    engine is handed for them."""

    __slots__ = ("items", "engine")

    def __init__(self, labels: Any, n: int):
        if isinstance(labels, (str, bytes)):
            raise TypeError(f"labels: a {type(labels).__name__}, not a sequence of labels "
                            "(one an observation)")
        self.engine: np.ndarray | None = None
        if labels is None:
            self.items: list = list(range(1, n + 1))
            return
        try:
            items, engine = _items(labels)
        except TypeError:
            raise TypeError(f"labels: a {type(labels).__name__}, not a sequence of labels "
                            "(one an observation)") from None
        if len(items) != n:
            raise ValueError(f"labels: {len(items)} for {n} observations")
        self.items = items
        if engine is not None:
            bad = np.flatnonzero(~np.isfinite(engine))
            if bad.size:
                raise ValueError(f"labels[{bad[0]}] is {engine[bad[0]]}, not a finite number")
            self.engine = np.ascontiguousarray(engine)

    def given(self) -> np.ndarray | list:
        """What the extension's ``analyse`` is handed: the engine's own labels (floats),
        or the labels as given (a list), which the values then hold as they are."""
        return self.engine if self.engine is not None else self.items

    def texts(self) -> Sequence[str] | np.ndarray:
        """What the pictures write for the labels: the engine's numbers (written by the
        engine, as the desktop writes them), or a text of each label."""
        return self.engine if self.engine is not None else [_text(x) for x in self.items]


def _text(label: Any) -> str:
    """A label as a picture writes it: dates without a time of day as dates."""
    try:
        import pandas as pd
        if isinstance(label, np.datetime64):
            label = pd.Timestamp(label)
        if isinstance(label, pd.Timestamp) and label == label.normalize() and label.tz is None:
            return label.strftime("%Y-%m-%d")
    except (ImportError, ValueError):
        pass
    return str(label)
