"""Pictures: ``Picture`` (a scene of the program's, shown inline in a notebook and saved
to a file), and the pictures of a panel's measures, ``plot_panel``."""

from __future__ import annotations

import os
from typing import Any, Optional, Union

from . import _kavrel

PANEL_PICTURES = ("ccei", "hm", "power", "scatter")
"""The pictures ``plot_panel`` draws: as ``kavrel-batch --panel --plot KIND=FILE``."""

PICTURE_FORMATS = ("svg", "png", "pdf")
"""The formats a ``Picture`` is drawn in."""


class Picture:
    """A picture of the program's, made as data and drawn when it is shown or saved: a
    notebook shows it inline (SVG); ``save`` writes it to a file, ``data`` gives a file's
    bytes. Drawing needs a kavrel built with its pictures; without, ``save`` and ``data``
    raise ValueError."""

    __slots__ = ("_scene",)

    def __init__(self, scene: Any):
        self._scene = scene

    @property
    def title(self) -> str:
        """The picture's title."""
        return self._scene.title

    @property
    def size(self) -> tuple:
        """(width, height) in points."""
        return (self._scene.width, self._scene.height)

    def save(self, path: Union[str, "os.PathLike[str]"]) -> None:
        """Writes the picture to ``path`` in the format its extension names (.svg, .png,
        .pdf), replacing a file there. Raises OSError when the file cannot be written."""
        if isinstance(path, bytes):
            path = os.fsdecode(path)
        _kavrel.save_scene(self._scene, os.fspath(path))

    def data(self, format: str = "svg") -> bytes:
        """The bytes of the picture's file in ``format`` (one of ``PICTURE_FORMATS``)."""
        return _kavrel.scene_bytes(self._scene, format)

    def _repr_svg_(self) -> str:
        return self.data("svg").decode("utf-8")

    def __repr__(self) -> str:
        return f"<kavrel.Picture {self.title!r}>"


def plot_panel(frame: Any, kind: str, path: Optional[Union[str, "os.PathLike[str]"]] = None, *,
               source: str = "panel") -> Picture:
    """The picture of a panel's measures across its subjects, as
    ``kavrel-batch --panel --plot KIND=FILE`` draws it, from the DataFrame ``panel`` gave.

    kind: "ccei" (a histogram of the critical cost efficiency index of GARP), "hm" (of the
        Houtman-Maks share: observations kept over observations), "power" (of Bronars'
        power) or "scatter" (CCEI against power); the measures must have been asked for.
    path: when given, the file the picture is written to; its extension names the format
        (.svg, .png, .pdf).
    source: what the title names (the data's name).

    Returns the ``Picture``. Raises ValueError when no subject has the picture's values,
    OSError when the file cannot be written.
    """
    import numpy as np

    def column(name: str) -> Any:
        if name not in frame.columns:
            return np.full(len(frame), np.nan)
        return frame[name].to_numpy(dtype=np.float64, na_value=np.nan)

    share = column("hm_kept") / column("observations")
    picture = Picture(_kavrel.panel_scene(kind, column("ccei"), share, column("power"), source))
    if path is not None:
        picture.save(path)
    return picture
