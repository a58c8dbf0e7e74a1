"""The request of a run's measures, as every function of the package takes it: the
arguments' types are taken here, their rules are the engine's one check, and a refusal is
worded in the arguments' own names."""

import numbers

from . import _kavrel

MEASURES = tuple(_kavrel.measure_names)
"""The names ``measures`` takes: as ``kavrel-batch --measures`` takes them."""


def _names(measures):
    """The measures' names: a str for one, else a list of str."""
    if isinstance(measures, str):
        return [measures]
    try:
        names = list(measures)
    except TypeError:
        raise TypeError(f"measures: names such as 'ccei' (a str or a list of them), "
                        f"not {measures!r}") from None
    for name in names:
        if not isinstance(name, str):
            raise TypeError(f"measures: names such as 'ccei', not {name!r}")
    return names


def _whole(name, value):
    """A whole number's digits, for the engine to check; a number that is not whole goes
    on as it is written, for the engine to refuse."""
    if isinstance(value, numbers.Integral) and not isinstance(value, bool):
        return str(int(value))
    if isinstance(value, numbers.Real) and not isinstance(value, bool):
        value = float(value)
        return str(int(value)) if value.is_integer() else repr(value)
    raise TypeError(f"{name}: a whole number, not {value!r}")


def _real(name, value):
    if isinstance(value, numbers.Real) and not isinstance(value, bool):
        return float(value)
    raise TypeError(f"{name}: a number, not {value!r}")


def _work_limits(work_limit):
    """(search, steps) pairs: "" names every search."""
    if work_limit is None:
        return []
    if isinstance(work_limit, dict):
        return [(str(search), _whole("work_limit", steps)) for search, steps in work_limit.items()]
    if isinstance(work_limit, numbers.Real) and not isinstance(work_limit, bool):
        return [("", _whole("work_limit", work_limit))]
    raise TypeError(f"work_limit: None, a whole number or a dict such as "
                    f"{{'hm': 1000}}, not {work_limit!r}")


def _request(measures, efficiency, draws, seed, work_limit, time_limit):
    """The engine's request; TypeError for an argument of a type it does not take,
    ValueError naming the argument and its value for one the engine refuses."""
    given = {"measures": measures, "efficiency": efficiency, "draws": draws, "seed": seed,
             "work_limit": work_limit, "time_limit": time_limit}
    request = _kavrel.request(
        _names(measures), None if efficiency is None else _real("efficiency", efficiency),
        _whole("draws", draws), _whole("seed", seed), _work_limits(work_limit),
        0.0 if time_limit is None else _real("time_limit", time_limit))
    if isinstance(request, tuple):
        setting, reason = request
        raise ValueError(f"{setting}={given[setting]!r}: {reason}")
    return request
