"""A run as a notebook shows it: a compact HTML table of its counts, its verdict and the
measures asked for. The tests' numbers are the result panel's texts; the measures' are
the values as Python writes them."""

from __future__ import annotations

import html
from typing import TYPE_CHECKING, Any

if TYPE_CHECKING:  # pragma: no cover
    from ._result import Result

# Lists longer than this show their first items and their length.
_LIST_ITEMS = 8


def _text(value: Any) -> str:
    """A value in a cell: texts as they are, lists shortened, objects as their members."""
    if isinstance(value, str):
        return value
    if isinstance(value, dict):
        return ", ".join(f"{key}: {_text(item)}" for key, item in value.items())
    if isinstance(value, list):
        shown = ", ".join(_text(item) for item in value[:_LIST_ITEMS])
        if len(value) > _LIST_ITEMS:
            shown += f", … ({len(value)} in all)"
        return f"[{shown}]"
    return repr(value)


def _row(name: str, value: Any, markup: str = "") -> str:
    """A row of a value's text (or of its markup, when given: made of escaped texts)."""
    cell = markup or html.escape(_text(value))
    return (f"<tr><th style=\"text-align:left\">{html.escape(name)}</th>"
            f"<td style=\"text-align:left\">{cell}</td></tr>")


def result_table(result: "Result") -> str:
    """The table of a run, one row a value."""
    texts = result.texts
    verdict = html.escape(result.verdict or "none")
    if result.summary:  # folded: the summary is a paragraph
        verdict = (f"<details><summary>{verdict}</summary>{html.escape(result.summary)}"
                   "</details>")
    rows = [_row("Observations", texts["observations"]),
            _row("WARP violations", texts["warp_violations"]),
            _row("GARP violations", texts["garp_violations"]),
            _row("Verdict", None, verdict)]
    rows += [_row(name, value) for name, value in result.measures.items()]
    if result.errors:
        rows.append(_row("Errors", result.errors))
    return ("<table class=\"kavrel-result\"><caption style=\"text-align:left\">"
            "kavrel.Result</caption><tbody>" + "".join(rows) + "</tbody></table>")
