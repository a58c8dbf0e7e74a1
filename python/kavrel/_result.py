"""One data set's run: its values as dicts whose keys read as attributes, and what the
run's data give beside them (the efficiencies, the relations, the graph, pictures)."""

from __future__ import annotations

from typing import TYPE_CHECKING, Any, NamedTuple, Optional

import numpy as np

from . import _kavrel
from ._plots import USUAL_TITLE

if TYPE_CHECKING:  # pragma: no cover
    import networkx
    import pandas

    from ._labels import Labels
    from ._plots import Picture

RELATIONS = tuple(_kavrel.relation_kinds.split(", "))
"""The relations ``Result.relation`` gives: direct (i R0 j: p_i . x_i >= p_i . x_j),
strict (p_i . x_i > p_i . x_j) and closure (the transitive closure of the direct relation,
the one GARP reads)."""

RUN_PICTURES = ("graph", "matrix", "efficiencies", "power")
"""The pictures ``Result.plot`` draws: as ``kavrel-batch --plot KIND=FILE`` draws them."""


class Values(dict):
    """A dict of a run's values whose keys read as attributes too:
    ``result.garp.violations`` is ``result.garp["violations"]``."""

    __slots__ = ()

    def __getattr__(self, name: str) -> Any:
        try:
            return self[name]
        except KeyError:
            raise AttributeError(name) from None

    def __dir__(self) -> list:
        return [*super().__dir__(), *self.keys()]


def _as_values(value: Any) -> Any:
    """The dicts of a value the engine gave (dicts and lists of plain values), at any
    depth, as Values."""
    if type(value) is dict:
        values = Values()
        for key, item in value.items():
            values[key] = _as_values(item) if type(item) in (dict, list) else item
        return values
    if type(value) is list:
        return [_as_values(item) if type(item) in (dict, list) else item for item in value]
    return value


def _as_plain(value: Any) -> Any:
    """A new copy of a value with plain dicts and lists."""
    if isinstance(value, dict):
        return {k: _as_plain(v) for k, v in value.items()}
    if isinstance(value, list):
        return [_as_plain(v) for v in value]
    return value


class _Run(NamedTuple):
    """What a run keeps of its data for what it gives on demand: the checked prices and
    quantities (read-only copies), the labels, the GARPe efficiencies and the request."""

    prices: np.ndarray
    quantities: np.ndarray
    labels: "Labels"
    garpe: np.ndarray
    request: Any


class Result:
    """The values of one data set's run.

    Attributes (each a ``Values`` dict, whose keys read as attributes too, or a str, keyed
    as the JSON of ``kavrel-batch --json``):

    - ``warp``: ``violations``, ``pairs_ij`` and ``pairs_ji`` (each WARP violation, i < j,
      as ``{"i", "j", "ratio"}``: the labels and i's ratio E[i][j] / E[i][i]; ``pairs_ji``
      the same pairs the other way round), ``above_diagonal``, ``below_diagonal``,
      ``pairs_of_observations``;
    - ``garp``: ``violations``, ``violations_list`` (``{"i", "j", "cost_i", "cost_j"}``:
      i revealed preferred to j while j's spending cost_j = E[j][j] exceeds
      cost_i = E[j][i]) and ``recorded`` (the pairs the Tsur test read);
    - ``tsur``: ``observations``, ``rho``, ``chi_square_1``, ``chi_square_5``, ``sigma_1``,
      ``sigma_5``, ``compare_with`` (the variance of the log of expenditures, None where
      undefined), ``iterations``;
    - ``verdict``: "A" to "D", "" for none; ``summary``: the verdict's text;
    - ``stats``: ``mean``, ``standard_deviation``, ``skewness``, ``kurtosis`` of the
      expenditures (None where undefined);
    - ``measures``: the measures asked for (empty when none), as the JSON's "measures"
      (``houtman_maks.dropped``: the labels of the observations dropped);
    - ``texts``: the result panel's texts of the values, as the window shows them;
    - ``errors``: how the searches that failed failed, "" when none did;
    - ``labels``: the observations' labels, as given to ``analyze`` (1 to n by default).

    Wherever the values name an observation (``i`` and ``j``, ``dropped``) they hold its
    label as given. Beside the values: ``efficiencies`` (a DataFrame by label),
    ``relation(kind)`` (a numpy matrix), ``graph()`` (a networkx DiGraph) and
    ``plot(kind)`` (a picture that shows itself in a notebook); a notebook shows the
    result itself as a table.
    """

    __slots__ = ("_values", "texts", "errors", "_run")

    def __init__(self, values: dict, texts: dict, errors: str, run: Optional[_Run] = None):
        self._values = _as_values(values)
        self.texts = texts
        self.errors = errors
        self._run = run

    warp = property(lambda self: self._values["warp"], doc="The WARP test's values.")
    garp = property(lambda self: self._values["garp"], doc="The GARP test's values.")
    tsur = property(lambda self: self._values["tsur"], doc="The Tsur test's values.")
    verdict = property(lambda self: self._values["verdict"], doc="The verdict's letter.")
    summary = property(lambda self: self._values["summary"], doc="The verdict's text.")
    stats = property(lambda self: self._values["stats"], doc="The expenditures' statistics.")
    measures = property(lambda self: self._values.get("measures", Values()),
                        doc="The measures asked for.")

    def _data(self) -> _Run:
        if self._run is None:
            raise ValueError("this Result holds values only, not the data of a run")
        return self._run

    @property
    def labels(self) -> list:
        """The observations' labels in their order, as given (1 to n by default)."""
        return list(self._data().labels.items)

    def _varian(self) -> Optional[np.ndarray]:
        """Varian's efficiencies, when they were measured (one an observation; NaN where
        the values hold None)."""
        varian = self.measures.get("varian")
        efficiencies = varian.get("efficiencies") if varian else None
        if efficiencies is None or len(efficiencies) != len(self._data().garpe):
            return None
        return np.array([np.nan if v is None else v for v in efficiencies], dtype=np.float64)

    @property
    def efficiencies(self) -> "pandas.DataFrame":
        """The observations' efficiencies e_i, a pandas DataFrame indexed by the labels
        (index "label", in the observations' order) with the float64 columns "garpe" (the
        GARPe iteration's, which every run makes) and, when Varian's index was measured,
        "varian" (Varian's). ``.to_numpy()`` or ``["garpe"].to_numpy()`` give the arrays.
        """
        import pandas as pd

        run = self._data()
        columns = {"garpe": np.array(run.garpe)}
        varian = self._varian()
        if varian is not None:
            columns["varian"] = varian
        return pd.DataFrame(columns, index=pd.Index(self.labels, name="label", tupleize_cols=False))

    def relation(self, kind: str = "direct") -> np.ndarray:
        """The revealed-preference relation ``kind`` (one of ``RELATIONS``: "direct",
        "strict", "closure") as a new (n, n) numpy array of bools: ``[i, j]`` is True when
        observation i is related to j, rows and columns in the order of ``labels`` (for
        a labelled table: ``pandas.DataFrame(m, index=r.labels, columns=r.labels)``).
        Computed from the run's data when asked for (n^2 bytes; the closure takes about
        n^3 / 64 steps). Raises ValueError for another kind."""
        if not isinstance(kind, str):
            raise TypeError(f"kind: a {type(kind).__name__}, not one of {RELATIONS}")
        run = self._data()
        return _kavrel.relation(run.prices, run.quantities, kind)

    def graph(self) -> "networkx.DiGraph":
        """The revealed-preference graph as a networkx DiGraph: a node per observation
        (its label, with the attribute "garpe" and, when measured, "varian": its
        efficiencies), an edge i -> j for each direct revealed preference of i over
        another observation j, with the attribute "strict" (p_i . x_i > p_i . x_j).
        Raises ImportError without networkx, ValueError when two observations share a
        label."""
        try:
            import networkx as nx
        except ImportError:
            raise ImportError("Result.graph() needs networkx: install it (Debian: apt "
                              "install python3-networkx; pip: pip install networkx)") from None
        labels = self.labels
        try:
            unique = len(set(labels)) == len(labels)
        except TypeError:
            raise TypeError("Result.graph(): the labels must be hashable to be the graph's "
                            "nodes") from None
        if not unique:
            raise ValueError("Result.graph(): two observations share a label, and the "
                             "graph's nodes are the labels: give analyze labels of their own")
        direct, strict = self.relation("direct"), self.relation("strict")
        np.fill_diagonal(direct, False)
        graph = nx.DiGraph()
        varian = self._varian()
        garpe = self._data().garpe
        for k, label in enumerate(labels):
            attributes = {"garpe": float(garpe[k])}
            if varian is not None:
                attributes["varian"] = float(varian[k])
            graph.add_node(label, **attributes)
        for i, j in zip(*np.nonzero(direct)):
            graph.add_edge(labels[i], labels[j], strict=bool(strict[i, j]))
        return graph

    def plot(self, kind: str = "graph", *, source: str = "data", size: Any = None,
             title: Any = USUAL_TITLE) -> "Picture":
        """The picture ``kind`` of the run (one of ``RUN_PICTURES``), as
        ``kavrel-batch --plot KIND=FILE`` draws it: "graph" (the revealed-preference
        graph; beyond 80 observations its matrix), "matrix" (the ratios E[i][j] / E[i][i]
        as a heat map), "efficiencies" (the GARPe efficiencies by observation, with
        Varian's and the CCEI when they were measured), "power" (the GARP violations of
        Bronars' random data, drawn with the run's draws and seed, against the
        observed). ``source`` is the data's name in the title. ``size``: the printed
        size, (width, height) or a width, each in inches or a text with its unit
        ("16cm"), text then at 9-10 pt; ``title``: the title drawn, None or "" for none
        (without the keyword, the usual one). A notebook shows the picture;
        ``.save(path)`` writes it; ``.description`` says what it shows in words. Raises
        ValueError for another kind or a refused setting."""
        from ._plots import Picture, _options

        options = _options(kind, False, size, title, None, None)

        run = self._data()
        varian = self._varian()
        ccei = self.measures.get("ccei")
        scene = _kavrel.run_scene(
            kind, run.prices, run.quantities, run.labels.texts(), run.garpe, varian, ccei,
            run.request, source, options)
        return Picture(scene, options)

    def to_dict(self) -> dict:
        """The values as a new dict: the keys and numbers of the "values" objects of
        ``kavrel-batch --json`` (warp, garp, tsur, stats), its verdict, summary and, when
        any measure was asked for, its "measures"."""
        return _as_plain(self._values)

    def __repr__(self) -> str:
        return (f"<kavrel.Result: {self.tsur['observations']} observations, "
                f"{self.warp['violations']} WARP and {self.garp['violations']} GARP "
                f"violations, verdict {self.verdict or 'none'}>")

    def _repr_html_(self) -> str:
        from ._html import result_table

        return result_table(self)
