"""Panels on a Dask cluster: ``panel`` runs :func:`kavrel.panel` on the workers, a
group of subjects a partition, and gives the same rows as the local call.

A subject is a run of consecutive rows with one id, as in :func:`kavrel.panel`. The runs
are numbered in the frame's order, each run's rows are brought into one partition by a
shuffle on that number, put back in their order there, and analysed by the engine on the
worker; the subject column of the result holds the ids again.
"""

import pandas as pd

from ._panel import panel as _local_panel

__all__ = ["panel"]

_ROW = "_kavrel_row"
_RUN = "_kavrel_run"


def _runs(frame, subject):
    """The frame with each row's position and the number of its run of one subject."""
    numbered = frame.assign(**{_ROW: 1})
    numbered[_ROW] = numbered[_ROW].cumsum()
    ids = numbered[subject]
    # A run starts where the id differs from the row before (the first row too): the
    # shift looks across the partitions' edges.
    starts = (ids != ids.shift(1)).astype("int64")
    numbered[_RUN] = starts.cumsum()
    return numbered


def _analysed(part, subject, options):
    """The local panel of one partition's runs, each run a subject of its own, with the
    ids put back (of the frame's own type) and the first row's position kept for the
    order."""
    ordered = part.sort_values(_ROW, kind="stable")
    firsts = ordered.groupby(_RUN, sort=False)[[_ROW, subject]].first()
    rows = _local_panel(ordered.drop(columns=[_ROW]), subject=_RUN, **options)
    runs = rows["subject"].to_numpy(dtype="int64")
    rows["subject"] = pd.Series(firsts.loc[runs, subject].to_numpy(),
                                dtype=part[subject].dtype, index=rows.index)
    rows[_ROW] = pd.Series(firsts.loc[runs, _ROW].to_numpy(), dtype="int64", index=rows.index)
    return rows


def panel(ddf, subject, prices, quantities, label=None, **options):
    """:func:`kavrel.panel` over a Dask DataFrame, on the cluster's workers.

    Takes the arguments of :func:`kavrel.panel` (``subject``, ``prices``,
    ``quantities``, ``label`` and the measures' options) and returns a Dask DataFrame of
XX
    (``.compute()``) for a pandas DataFrame equal, row for row, to the local call's.
    """
    columns = [subject] + ([label] if label is not None else []) + list(prices) + list(quantities)
    numbered = _runs(ddf[columns], subject)
    options = dict(options, prices=list(prices), quantities=list(quantities), label=label)
    shuffled = numbered.shuffle(_RUN)
    meta = _analysed(numbered._meta, subject, options)
    rows = shuffled.map_partitions(_analysed, subject, options, meta=meta)
    return rows.set_index(_ROW)
