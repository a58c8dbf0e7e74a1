"""Revealed-preference analysis of consumer demand data: the Kavrel engine on numpy
arrays and pandas data frames.

``analyze`` runs the tests (WARP, GARP, the Tsur test), the statistics of the
expenditures and the measures asked for over one data set, and gives a ``Result``: its
values, its efficiencies, relations and graph, and its pictures; ``panel`` does the same
for every subject of a data frame, one row a subject; ``read`` reads a data file through
the program's own readers. The numbers are the program's own, to the bit:
``analyze(...).to_dict()`` holds what the "values" of ``kavrel-batch --json`` hold, and
``panel`` the columns of ``kavrel-batch --panel``.
"""

from ._kavrel import __version__
from ._analyze import analyze
from ._panel import panel
from ._plots import PANEL_PICTURES, PICTURE_FORMATS, Picture, plot_panel
from ._read import DataWarning, read
from ._request import MEASURES
from ._result import RELATIONS, RUN_PICTURES, Result, Values

__all__ = ["analyze", "panel", "read", "plot_panel", "Result", "Values", "Picture",
           "DataWarning", "MEASURES", "PANEL_PICTURES", "PICTURE_FORMATS", "RELATIONS",
           "RUN_PICTURES", "__version__"]
