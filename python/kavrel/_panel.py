"""Many subjects of a data frame analysed: ``panel``."""

import numbers

from . import _kavrel
from ._progress import Progress
from ._request import _request


def _column_names(value, what):
    """A list of column names; a str would be read letter by letter, and is refused."""
    if isinstance(value, (str, bytes)):
        raise TypeError(f"{what}: a list of column names, not the str {value!r} "
                        f"(give [{value!r}] for one column)")
    try:
        return list(value)
    except TypeError:
        raise TypeError(f"{what}: a list of column names, not {value!r}") from None


def _numbers(df, name, what):
    """A column as float64, NaN where a value is missing; TypeError for a column of
    values that are not numbers."""
    import numpy as np
    import pandas as pd
    from pandas.api import types

    column = df[name]
    dtype = column.dtype
    if (types.is_numeric_dtype(dtype) or types.is_bool_dtype(dtype)) and \
            not types.is_datetime64_any_dtype(dtype) and not types.is_timedelta64_dtype(dtype):
        return column.to_numpy(dtype=np.float64, na_value=np.nan)
    if dtype == object:
        values = column.to_numpy()
        for k, value in enumerate(values):
            number = isinstance(value, numbers.Real) and not isinstance(value, bool)
            if not number and value is not None and value is not pd.NA:
                raise TypeError(f"{what}: the column {name!r} holds {value!r} at row "
                                f"{df.index[k]!r}, not a number")
        return column.to_numpy(dtype=np.float64, na_value=np.nan)
    raise TypeError(f"{what}: the column {name!r} holds {dtype} values, not numbers")


def _fault_text(fault, index, names):
    """A subject's error, its rows named by the frame's index."""
    _, kind, column, row, other = fault
    if kind == "cost":
        return (f"row {index[row]!r}: the cost of its bundle at the prices of row "
                f"{index[other]!r} is too large for a number")
    state = "missing" if kind == "missing" else "not finite"
    return f"row {index[row]!r}: the value of {names[column]!r} is {state}"


def _label_lists(values, mask, labels):
    """The labels' lists of a labels column, each as the frame holds its labels (by their
    positions), None for an empty cell."""
    import numpy as np

    flat, counts = values
    positions = flat.astype(np.int64)
    shown = positions.tolist() if labels is None else labels.take(positions).tolist()
    ends = np.cumsum(counts).tolist()
    lists = []
    start = 0
    for end, empty in zip(ends, mask.tolist()):
        lists.append(None if empty else shown[start:end])
        start = end
    return lists



def _subject_codes(ids, sort):
    """Each row's subject number and the subjects' ids, in the order of their first rows
    or, with `sort`, sorted; the subject's words where the ids cannot be told apart or
    sorted."""
    import pandas as pd
    try:
        return pd.factorize(ids, sort=sort)
    except TypeError as error:
        if sort:
            raise TypeError(f"subject: ids that cannot be sorted ({error}); sort=False keeps "
                            "them in the order of their first rows") from None
        raise TypeError(f"subject: ids that cannot be told apart ({error})") from None

def panel(df, subject, prices, quantities, label=None, *, measures=(), efficiency=None,
          draws=1000, seed=1, work_limit=None, time_limit=60.0, missing="error", sort=False,
          progress=None):
    """Analyses every subject of a data frame: one row an observation, the rows with one
    ``subject`` value one subject, in any order.

    subject: the column of the subjects' ids, of any type (str, int, nullable, object,
        categorical, datetime); a missing id (None, NaN, NA) raises ValueError naming its
        row.
    prices, quantities: the lists of the k columns of the prices and the quantities (a
        str is refused: give a list of one), numbers of any numeric type.
    label: the column of the observations' labels, of any type, kept as they are (default
        1 to n within each subject, in the order of its rows).
    measures ... time_limit: as ``analyze`` takes them (time_limit 0 or None: no limit).
    missing: what a row with a missing label, price or quantity (NaN, None, NA) does:
        "error" (the default) raises ValueError naming the column, the row (by the frame's
        index) and the subject; "drop" leaves the row out of its subject; "subject" gives
        its subject an error row, and the others their rows. An infinite value gives its
        subject an error row.
    sort: False (the default) keeps the subjects in the order of their first rows, True
        sorts them by their ids.
    progress: True shows the progress (a tqdm bar where tqdm is installed, else a line on
        standard error), False never; None (the default) shows it once the panel has run
        two seconds, when standard error is a terminal.

    Returns a pandas DataFrame, one row a subject, with the columns of ``kavrel-batch
    --panel``: ``subject`` (the ids as the frame holds them), then the run's values and
    the measures asked for (Int64, float64 with NaN where a value is undefined, boolean,
    str; ``hm_dropped`` a list of the dropped observations' labels), then ``error`` (None
    when there is none). A subject the engine cannot analyse has its error and empty
    cells. Computed on all cores without the GIL; Ctrl-C stops it within a moment with
    KeyboardInterrupt. Raises TypeError for a column of values that are not numbers,
    ValueError for missing columns or settings the engine refuses.
    """
    import numpy as np
    import pandas as pd

    request = _request(measures, efficiency, draws, seed, work_limit, time_limit)
    prices = _column_names(prices, "prices")
    quantities = _column_names(quantities, "quantities")
    if len(prices) != len(quantities) or not prices:
        raise ValueError("prices and quantities: not one column each for every good")
    absent = [c for c in [subject, *prices, *quantities, *([label] if label is not None else [])]
              if c not in df.columns]
    if absent:
        raise ValueError(f"columns not in the data frame: {absent}")
    codes, ids = _subject_codes(df[subject].array, sort)
    labels = None if label is None else df[label].reset_index(drop=True)
    positions = None
    if labels is not None:
        positions = np.arange(len(df), dtype=np.float64)
        positions[labels.isna().to_numpy()] = np.nan
    values = ([_numbers(df, c, "prices") for c in prices],
              [_numbers(df, c, "quantities") for c in quantities])
    reporter = Progress(progress) if Progress.wanted(progress) else None
    try:
        status, what = _kavrel.panel(*values, positions, codes.astype(np.int64), request,
                                     missing, reporter)
    finally:
        if reporter is not None:
            reporter.close()
    names = [label, *prices, *quantities]
    if status == "refused":
        raise ValueError(f"missing={missing!r}: {what[1]}")
    if status == "missing_id":
        raise ValueError(f"subject: the id of row {df.index[what]!r} is missing")
    if status == "missing_value":
        column, at, row = what
        raise ValueError(
            f"{names[column]!r}: a missing value at row {df.index[row]!r} (subject "
            f"{ids[at]!r}); missing='drop' leaves such rows out of their subjects, "
            "missing='subject' gives a subject with one an error row")
    columns, faults = what
    # The engine's columns: the subject's first (the ids are the frame's), the error last.
    for fault in faults:
        columns[-1][2][fault[0]] = _fault_text(fault, df.index, names)
    data = {columns[0][0]: pd.Series(ids)}
    for name, kind, values, mask in columns[1:]:
        if kind == "integer":
            data[name] = pd.arrays.IntegerArray(values, mask)
        elif kind == "boolean":
            data[name] = pd.arrays.BooleanArray(values, mask)
        elif kind == "real":
            data[name] = values
        elif kind == "labels":
            data[name] = pd.array(_label_lists(values, mask, labels), dtype=object)
        else:
            data[name] = pd.array(values, dtype=object)
    return pd.DataFrame(data)
