"""Pictures of a panel's measures: ``plot_panel``."""

import os

from . import _kavrel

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
