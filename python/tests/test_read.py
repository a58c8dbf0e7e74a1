"""kavrel.read: the program's own readers from Python. A text file as described, a CSV,
TSV or Stata file of the same observations, all analysed as kavrel-batch analyses the
text file; the reader's findings as warnings, its refusals as exceptions."""

import os
import subprocess

import numpy as np
import pandas as pd
import pytest

import kavrel
from conftest import ROOT, assert_same, json_values, read_method1, read_method2

WRITE_STAT = os.environ.get("KAVREL_WRITE_STAT",
                            str(ROOT / "build" / "tests" / "kavrel-write-stat"))

EXAMPLES = [
    ("method1.txt", read_method1, dict(skip=1, method=1, rows=12, goods=3)),
    ("method2.txt", read_method2, dict(skip=2, method=2, rows=10, goods=4)),
]


@pytest.mark.parametrize("name,plain_read,described", EXAMPLES, ids=[e[0] for e in EXAMPLES])
def test_a_described_text_file_reads_and_analyses_as_the_batch_does(tmp_path, name, plain_read,
                                                                     described):
    path = ROOT / "examples" / name
    prices, quantities, labels = kavrel.read(path, **described)
    assert prices.shape == quantities.shape == (described["rows"], described["goods"])
    plain = plain_read(path, described["skip"], described["rows"], described["goods"])
    assert labels.tolist() == plain[0]
    assert prices.tolist() == plain[1] and quantities.tolist() == plain[2]
    args = [a for k, v in described.items() for a in (f"--{k}", v)]
    assert_same(kavrel.analyze(prices, quantities, labels).to_dict(),
                json_values(tmp_path, path, *args))


def example_frame():
    """The first example's observations as a data frame, columns by name."""
    labels, prices, quantities = read_method1(ROOT / "examples" / "method1.txt", 1, 12, 3)
    frame = pd.DataFrame({"year": labels})
    for g, good in enumerate(["food", "clothing", "fuel"]):
        frame[f"p_{good}"] = [row[g] for row in prices]
        frame[f"q_{good}"] = [row[g] for row in quantities]
    return frame


COLUMNS = dict(label="year", prices=["p_food", "p_clothing", "p_fuel"],
               quantities=["q_food", "q_clothing", "q_fuel"])


def write_stat(frame, path):
    """A Stata or SPSS file of the frame, through ReadStat's writer (kavrel-write-stat)."""
    csv = path.with_suffix(".csv")
    frame.to_csv(csv, index=False, float_format=repr)
    subprocess.run([WRITE_STAT, csv, path], check=True)
    csv.unlink()


@pytest.mark.parametrize("suffix,write", [
    (".csv", lambda f, p: f.to_csv(p, index=False)),
    (".tsv", lambda f, p: f.to_csv(p, index=False, sep="\t")),
    (".dta", lambda f, p: f.to_stata(p, write_index=False)),
    (".sav", write_stat),
    (".data", lambda f, p: f.to_csv(p, index=False)),  # a table of any name, by its format
], ids=["csv", "tsv", "dta", "sav", "named"])
def test_a_table_reads_as_the_same_observations_in_a_text_file(tmp_path, suffix, write):
    path = tmp_path / f"budget{suffix}"
    write(example_frame(), path)
    fmt = "csv" if suffix == ".data" else None
    prices, quantities, labels = kavrel.read(path, format=fmt, **COLUMNS)
    text = kavrel.read(ROOT / "examples" / "method1.txt", **EXAMPLES[0][2])
    for got, expected in zip((prices, quantities, labels), text):
        assert np.array_equal(got, expected)


def test_the_readers_findings_are_warnings_and_the_data_read_as_described(tmp_path):
    path = tmp_path / "short.txt"
    path.write_text("1 10 abc 3 4\n")
    with pytest.warns(kavrel.DataWarning) as found:
        prices, quantities, labels = kavrel.read(path, skip=0, method=1, rows=2, goods=2)
    assert [str(w.message) for w in found] == [
        f"{path}: Line 1, field 3: 'abc' is not a number and was read as 0 (1 such field)",
        f"{path}: the description asks for 2 observations, the file holds lines for 1; the "
        "missing ones are zeros",
    ]
    assert prices.tolist() == [[10, 0], [0, 0]] and labels.tolist() == [1, 0]


@pytest.mark.parametrize("content,settings,error,message", [
    (None, dict(skip=0, method=1, rows=1, goods=2), OSError,
     "An error has occured reading this file. Either it doesn't exist or it is an "
     "incompatible format."),
    ("1 1e309 2 3 4\n", dict(skip=0, method=1, rows=1, goods=2), ValueError,
     "Line 1, field 2: '1e309' is too large for a number"),
    ("1 1 2 3 4\n", dict(skip=0, method=3, rows=1, goods=2), ValueError,
     "You have not fully informed Kavrel about your data."),
    ("1 1 2 3 4\n", dict(skip=0, method=1, rows=1), ValueError, "give skip, method, rows"),
])
def test_a_text_file_that_cannot_be_read_raises_the_readers_text(tmp_path, content, settings,
                                                                 error, message):
    path = tmp_path / "data.txt"
    if content is not None:
        path.write_text(content)
    with pytest.raises(error, match=message):
        kavrel.read(path, **settings)


@pytest.mark.parametrize("content,settings,error,message", [
    ("year,p_food\n1,2\n", COLUMNS, ValueError, "column 'p_clothing'"),
    ("year,p,q\n1,2,x\n", dict(label="year", prices=["p"], quantities=["q"]), ValueError,
     "line 2, column 'q': 'x' is not a number"),
    ("year,p,q\n1,2,3\n", dict(label="year"), ValueError, "give label, prices and quantities"),
    (None, COLUMNS, FileNotFoundError, "no such file"),
    ("year,p,q\n1,2,3\n", dict(label="year", prices="p", quantities=["q"]), TypeError,
     "prices: a str, not a list of column names"),
])
def test_a_table_that_cannot_be_read_raises_the_readers_text(tmp_path, content, settings, error,
                                                             message):
    path = tmp_path / "data.csv"
    if content is not None:
        path.write_text(content)
    with pytest.raises(error, match=message):
        kavrel.read(path, **settings)
