"""Pictures: ``Picture`` (a scene of the program's, shown inline in a notebook and saved
to a file), and the pictures of a panel's measures, ``plot_panel``."""

from __future__ import annotations

import numbers
import os
from typing import Any, Optional, Tuple, Union

from . import _kavrel

PANEL_PICTURES = ("ccei", "hm", "power", "scatter")
"""The pictures ``plot_panel`` draws: as ``kavrel-batch --panel --plot KIND=FILE``."""

PICTURE_FORMATS = ("svg", "png", "pdf")
"""The formats a ``Picture`` is drawn in."""

Length = Union[float, str]
"""A printed length: a number of inches, or a text with its unit ("16cm", "160mm", "6.3in")."""


class _UsualTitle:
    """The title a picture has unless another is asked for."""

    def __repr__(self) -> str:
        return "the usual title"


USUAL_TITLE = _UsualTitle()


def _length_text(length: Any, what: str) -> str:
    if length is None:
        return ""
    if isinstance(length, str):
        return length
    if isinstance(length, numbers.Real) and not isinstance(length, bool):
        return f"{float(length)!r}in"
    raise ValueError(f"size={what}: a length is a number of inches or a text such as '16cm'")


def _options(kind: str, panel: bool, size: Any, title: Any, range: Any, bins: Any) -> Any:
    """The picture's options, checked by the program; ValueError naming the keyword."""
    given = {"size": size, "title": title, "range": range, "bins": bins}
    width = height = None
    if isinstance(size, (tuple, list)):
        if len(size) != 2:
            raise ValueError(f"size={size!r}: (width, height) or a width")
        width, height = size
    else:
        width = size
    if title is USUAL_TITLE:
        title = None
    elif title is None:
        title = ""
    elif not isinstance(title, str):
        raise ValueError(f"title={title!r}: a text, or None or \"\" for none")
    low = high = None
    if range is not None:
        try:
            low, high = (float(v) for v in range)
        except (TypeError, ValueError):
            raise ValueError(f"range={range!r}: (low, high), two numbers") from None
    if bins is None or bins == "auto":
        bins_text = ""
    elif isinstance(bins, numbers.Integral) and not isinstance(bins, bool):
        bins_text = str(int(bins))
    else:
        raise ValueError(f"bins={bins!r}: a whole number or 'auto'")
    options = _kavrel.picture_options(kind, panel, _length_text(width, repr(size)),
                                      _length_text(height, repr(size)), title, low, high,
                                      bins_text)
    if isinstance(options, tuple):
        setting, reason = options
        raise ValueError(f"{setting}={given[setting]!r}: {reason}")
    return options


class Picture:
    """A picture of the program's, made as data and drawn when it is shown or saved: a
    notebook shows it inline (SVG); ``save`` writes it to a file, ``data`` gives a file's
    bytes (a PNG at two pixels a point, at 300 a printed inch when a size was asked). Drawing needs a kavrel built with its pictures; without, ``save`` and ``data``
    raise ValueError."""

    __slots__ = ("_scene", "_pixels_per_point")

    def __init__(self, scene: Any, options: Any):
        self._scene = scene
        self._pixels_per_point = options.pixels_per_point

    @property
    def title(self) -> str:
        """The picture's title."""
        return self._scene.title

    @property
    def description(self) -> str:
        """What the picture shows, in words, for those who cannot see it: the text
        alternative of a page or a notebook (the SVG's <desc>, the PDF's subject)."""
        return self._scene.description

    @property
    def size(self) -> tuple:
        """(width, height) in points."""
        return (self._scene.width, self._scene.height)

    def save(self, path: Union[str, "os.PathLike[str]"]) -> None:
        """Writes the picture to ``path`` in the format its extension names (.svg, .png,
        .pdf), replacing a file there. Raises OSError when the file cannot be written."""
        if isinstance(path, bytes):
            path = os.fsdecode(path)
        _kavrel.save_scene(self._scene, os.fspath(path), self._pixels_per_point)

    def data(self, format: str = "svg") -> bytes:
        """The bytes of the picture's file in ``format`` (one of ``PICTURE_FORMATS``)."""
        return _kavrel.scene_bytes(self._scene, format, self._pixels_per_point)

    def _repr_svg_(self) -> str:
        return self.data("svg").decode("utf-8")

    def __repr__(self) -> str:
        return f"<kavrel.Picture {self.title!r}>"


def plot_panel(frame: Any, kind: str, path: Optional[Union[str, "os.PathLike[str]"]] = None, *,
               source: str = "panel",
               size: Union[None, Length, Tuple[Length, Optional[Length]]] = None,
               title: Any = USUAL_TITLE, range: Optional[Tuple[float, float]] = None,
               bins: Union[None, int, str] = None) -> Picture:
    """The picture of a panel's measures across its subjects, as
    ``kavrel-batch --panel --plot KIND=FILE`` draws it, from the DataFrame ``panel`` gave.

    kind: "ccei" (a histogram of the critical cost efficiency index of GARP), "hm" (of the
        Houtman-Maks share: observations kept over observations), "power" (of Bronars'
        power) or "scatter" (CCEI against power); the measures must have been asked for.
    path: when given, the file the picture is written to; its extension names the format
        (.svg, .png, .pdf).
    source: what the title names (the data's name).
    size: the printed size, (width, height) or a width alone (the height then keeps the
        picture's proportions); each a number of inches or a text with its unit ("16cm",
        "160mm", "6.3in"). Text is then at a journal's figure sizes (9-10 pt).
    title: the title drawn; None or "" for none (the picture keeps its usual title as its
        name for screen readers).
    range: (low, high) of a histogram's axis; subjects outside it are left out and counted.
    bins: a histogram's number of bins, or "auto" (the default: Freedman and Diaconis'
        width from the data).

    Returns the ``Picture`` (its ``description`` says what it shows in words). Raises
    ValueError when a setting is refused or no subject has the picture's values, OSError
    when the file cannot be written.
    """
    import numpy as np

    options = _options(kind, True, size, title, range, bins)

    def column(name: str) -> Any:
        if name not in frame.columns:
            return np.full(len(frame), np.nan)
        return frame[name].to_numpy(dtype=np.float64, na_value=np.nan)

    share = column("hm_kept") / column("observations")
    picture = Picture(_kavrel.panel_scene(kind, column("ccei"), share, column("power"), source,
                                          options), options)
    if path is not None:
        picture.save(path)
    return picture
