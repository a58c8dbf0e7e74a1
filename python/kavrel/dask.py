"""Panels on a Dask cluster: ``panel`` runs :func:`kavrel.panel` on the workers, a
group of subjects a partition, and gives the same rows as the local call.

A subject is the rows of one id, in any order, as in :func:`kavrel.panel`. Each row is
numbered by its place in the frame, the rows are shuffled by their ids (so that each
subject's rows come into one partition), put back in their order there and analysed by
the engine on the worker; the result is indexed by the place of each subject's first row,
so the subjects come in the order of their first rows, as in the local call. A row the
local call refuses (a missing id; a missing value, with ``missing="error"``) makes every
partition raise the local call's error for the first such row.
"""

import pandas as pd

from ._panel import _column_names, _subject_codes
from ._panel import panel as _local_panel

__all__ = ["panel"]

_ROW = "_kavrel_row"
_RANK = "_kavrel_rank"


def _numbered(frame):
    """The frame with each row's place in it, from 1."""
    numbered = frame.assign(**{_ROW: 1})
    numbered[_ROW] = numbered[_ROW].cumsum()
    return numbered


def _first_of(frame, columns):
    """The first row (by its place) with a missing value in `columns`, as a delayed frame
    of one row or none."""
    flagged = frame[frame[columns].isna().any(axis=1)]
    return flagged.nsmallest(1, _ROW).to_delayed()[0]


def _analysed(part, subject, options, first_missing_id, first_missing_value):
    """The local panel of one partition's subjects, each with the place of its first row;
    the local call's error for the first row it refuses, whatever the partition."""
    for first in (first_missing_id, first_missing_value):
        if first is not None and len(first):
            _local_panel(first.drop(columns=[_ROW]), subject=subject, **options)
    ordered = part.sort_values(_ROW, kind="stable")
    rows = _local_panel(ordered.drop(columns=[_ROW]), subject=subject, **options)
    firsts = ordered[_ROW].to_numpy()[~ordered[subject].duplicated().to_numpy()]
    rows[_ROW] = pd.Series(firsts, dtype="int64", index=rows.index)
    return rows


def panel(ddf, subject, prices, quantities, label=None, *, missing="error", sort=False,
          **options):
    """:func:`kavrel.panel` over a Dask DataFrame, on the cluster's workers.

    Takes the arguments of :func:`kavrel.panel` (``subject``, ``prices``, ``quantities``,
    ``label``, ``missing``, ``sort`` and the measures' options; ``progress`` is the
    workers' own) and returns a Dask DataFrame of the same columns, one row a subject,
    indexed by the place of the subject's first row in ``ddf`` (from 1): computed
    (``.compute().reset_index(drop=True)``), a pandas DataFrame equal, row for row, to
    the local call's on the same frame, its refusals the local call's.
    """
    prices = _column_names(prices, "prices")
    quantities = _column_names(quantities, "quantities")
    values = ([label] if label is not None else []) + prices + quantities
    numbered = _numbered(ddf[[subject, *values]])
    first_missing_id = _first_of(numbered, [subject])
    first_missing_value = _first_of(numbered, values) if missing == "error" else None
    options = dict(options, prices=prices, quantities=quantities, label=label,
                   missing=missing, progress=False)
    meta = _analysed(numbered._meta, subject, options, None, None)
    rows = numbered.shuffle(subject).map_partitions(
        _analysed, subject, options, first_missing_id, first_missing_value, meta=meta)
    # The result is put in order by bounds known from the input alone: found from the
    # result (set_index's or sort_values' quantiles) they would cost the whole analysis
    # once more.
    if not sort:
        return rows.set_index(_ROW, divisions=_bounds(len(ddf), 1, rows.npartitions))
    ranks = _id_ranks(ddf[subject])
    ranked = rows.assign(**{_RANK: rows["subject"].map(ranks, meta=("subject", "int64"))})
    ranked = ranked.set_index(_RANK, divisions=_bounds(len(ranks), 0, rows.npartitions))
    return ranked.map_partitions(lambda part: part.set_index(_ROW),
                                 meta=meta.set_index(_ROW)).clear_divisions()


def _bounds(count, first, parts):
    """Bounds of at most `parts` ranges of the `count` whole numbers from `first`."""
    if count == 0:
        return [first, first]
    return sorted({first + count * k // parts for k in range(parts)} | {first + count - 1})


def _id_ranks(ids):
    """Each id's place among the ids in sorted order (from 0), as the local call sorts
    them; only the input is read for it."""
    _, ordered = _subject_codes(ids.drop_duplicates().compute().dropna().array, True)
    return pd.Series(range(len(ordered)), index=ordered)
