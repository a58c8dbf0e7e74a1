"""One data set's run: its values as dicts whose keys read as attributes."""

class Values(dict):
    """A dict of a run's values whose keys read as attributes too:
    ``result.garp.violations`` is ``result.garp["violations"]``."""

    __slots__ = ()

    def __getattr__(self, name):
        try:
            return self[name]
        except KeyError:
            raise AttributeError(name) from None

    def __dir__(self):
        return [*super().__dir__(), *self.keys()]


def _as_values(value):
    """The dicts of a value, at any depth, as Values."""
    if isinstance(value, dict):
        return Values((k, _as_values(v)) for k, v in value.items())
    if isinstance(value, list):
        return [_as_values(v) for v in value]
    return value


def _as_plain(value):
    """A new copy of a value with plain dicts and lists."""
    if isinstance(value, dict):
        return {k: _as_plain(v) for k, v in value.items()}
    if isinstance(value, list):
        return [_as_plain(v) for v in value]
    return value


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
    - ``measures``: the measures asked for (empty when none), as the JSON's "measures";
    - ``texts``: the result panel's texts of the values, as the window shows them;
    - ``errors``: how the searches that failed failed, "" when none did.
    """

    __slots__ = ("_values", "texts", "errors")

    def __init__(self, values, texts, errors):
        self._values = _as_values(values)
        self.texts = texts
        self.errors = errors

    warp = property(lambda self: self._values["warp"], doc="The WARP test's values.")
    garp = property(lambda self: self._values["garp"], doc="The GARP test's values.")
    tsur = property(lambda self: self._values["tsur"], doc="The Tsur test's values.")
    verdict = property(lambda self: self._values["verdict"], doc="The verdict's letter.")
    summary = property(lambda self: self._values["summary"], doc="The verdict's text.")
    stats = property(lambda self: self._values["stats"], doc="The expenditures' statistics.")
    measures = property(lambda self: self._values.get("measures", Values()),
                        doc="The measures asked for.")

    def to_dict(self):
        """The values as a new dict: the keys and numbers of the "values" objects of
        ``kavrel-batch --json`` (warp, garp, tsur, stats), its verdict, summary and, when
        any measure was asked for, its "measures"."""
        return _as_plain(self._values)

    def __repr__(self):
        return (f"<kavrel.Result: {self.tsur['observations']} observations, "
                f"{self.warp['violations']} WARP and {self.garp['violations']} GARP "
                f"violations, verdict {self.verdict or 'none'}>")
