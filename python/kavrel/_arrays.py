"""What ``analyze`` takes as its data: prices and quantities as arrays of numbers, checked
and refused in Python's words (the array's name and the place of the value in it)."""

from __future__ import annotations

import sys
from typing import Any

import numpy as np


def _frame_type() -> Any:
    """pandas' DataFrame, or None while pandas is not imported (then nothing is one)."""
    pd = sys.modules.get("pandas")
    return None if pd is None else pd.DataFrame


def _refuse_non_finite(array: np.ndarray, name: str, frame: Any) -> None:
    if np.isfinite(array).all():
        return
    bad = np.argwhere(~np.isfinite(array))
    row, column = (int(k) for k in bad[0])
    value = array[row, column]
    what = "missing (NaN)" if np.isnan(value) else f"{value}, not a finite number"
    if frame is not None:
        raise ValueError(f"{name}: the value of column {frame.columns[column]!r} at row "
                         f"{frame.index[row]!r} is {what}")
    raise ValueError(f"{name}[{row}, {column}] is {what}")


def _from_frame(frame: Any, name: str) -> np.ndarray:
    import pandas as pd

    for column, dtype in frame.dtypes.items():
        if not (pd.api.types.is_numeric_dtype(dtype) or pd.api.types.is_bool_dtype(dtype)):
            raise ValueError(f"{name}: column {column!r} holds {dtype}, not numbers")
    return frame.to_numpy(dtype=np.float64, na_value=np.nan)


def data_array(data: Any, name: str) -> np.ndarray:
    """`data` as a new C-ordered, read-only array of doubles of shape (n, k), every value
    finite: a DataFrame, an array or a list of rows of numbers."""
    if isinstance(data, (str, bytes)):
        raise TypeError(f"{name}: a {type(data).__name__}, not an array of numbers (an array "
                        "or a DataFrame of n observations by k goods, or a list of rows)")
    frame_type = _frame_type()
    frame = data if frame_type is not None and isinstance(data, frame_type) else None
    if frame is not None:
        array = _from_frame(frame, name)
    else:
        try:
            given = np.asarray(data)
            # objects may be numbers; texts, dates and complex numbers are not
            if given.dtype.kind == "O":
                given = given.astype(np.float64)
        except (TypeError, ValueError) as error:
            raise ValueError(f"{name}: not an array of numbers ({error})") from None
        if given.dtype.kind not in "biuf":
            raise ValueError(f"{name}: not an array of numbers (it holds {given.dtype})")
        if given.ndim != 2:
            raise ValueError(f"{name}: {given.ndim} dimensions, not 2 (n observations by k "
                             "goods)")
        array = given
    array = np.array(array, dtype=np.float64, order="C", copy=True)
    _refuse_non_finite(array, name, frame)
    array.flags.writeable = False
    return array


def frame_index(*data: Any) -> Any:
    """The index the DataFrames among `data` share (None when none is one), or ValueError
    when two differ: their rows are taken in order, so frames of one data set must have
    one index."""
    frame_type = _frame_type()
    frames = [d for d in data if frame_type is not None and isinstance(d, frame_type)]
    if not frames:
        return None
    first = frames[0].index
    for other in frames[1:]:
        if not first.equals(other.index):
            raise ValueError("prices and quantities: the frames' indexes differ (their rows "
                             "are taken in order: give frames with one index)")
    return first


def is_default_index(index: Any, n: int) -> bool:
    """Whether an index only numbers the rows from 0, as pandas does when none is given."""
    import pandas as pd

    return isinstance(index, pd.RangeIndex) and index.start == 0 and index.step == 1 and \
        len(index) == n
