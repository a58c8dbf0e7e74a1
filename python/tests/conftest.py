"""What the package's tests share: kavrel-batch on the same data, and data files."""

import json
import os
import pathlib
import random
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BATCH = os.environ.get("KAVREL_BATCH", str(ROOT / "build" / "apps" / "kavrel-batch"))


def fields(line):
    """A data line's fields, separated by spaces, tabs and commas."""
    return [f for f in line.replace(",", " ").split() if f]


def read_method1(path, skip, rows, goods):
    """(labels, prices, quantities) of a Method 1 file, as lists."""
    lines = pathlib.Path(path).read_text().splitlines()[skip:skip + rows]
    numbers = [[float(f) for f in fields(line)] for line in lines]
    return ([r[0] for r in numbers], [r[1:1 + goods] for r in numbers],
            [r[1 + goods:1 + 2 * goods] for r in numbers])


def read_method2(path, skip, rows, goods):
    """(labels, prices, quantities) of a Method 2 file: the prices' block, one line
    between, the quantities' block (whose first fields are passed over)."""
    lines = pathlib.Path(path).read_text().splitlines()[skip:]
    first = [[float(f) for f in fields(line)] for line in lines[:rows]]
    second = [[float(f) for f in fields(line)] for line in lines[rows + 1:2 * rows + 1]]
    return ([r[0] for r in first], [r[1:1 + goods] for r in first],
            [r[1:1 + goods] for r in second])


def write_method1(path, labels, prices, quantities):
    """A Method 1 file of the data, every number in its shortest exact form."""
    with open(path, "w") as f:
        for label, p, q in zip(labels, prices, quantities):
            f.write(" ".join(repr(float(x)) for x in [label, *p, *q]) + "\n")


def random_data(rng, n, goods):
    """Prices near 1 and bundles on budgets near 100: many violations, ties sometimes,
    a repeated observation and a good not bought."""
    prices = [[rng.choice([rng.uniform(0.5, 2.0), 1.0]) for _ in range(goods)] for _ in range(n)]
    quantities = []
    for p in prices:
        shares = [rng.random() for _ in p]
        total = sum(shares)
        quantities.append([100 * s / total / x for s, x in zip(shares, p)])
    if n > 3:
        prices[-1], quantities[-1] = list(prices[0]), list(quantities[0])
        quantities[1][0] = 0.0
    return prices, quantities


def run_batch(*args):
    """kavrel-batch's standard output; its status must be 0."""
    done = subprocess.run([BATCH, *map(str, args)], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    return done.stdout


def json_values(out_dir, data_file, *args):
    """The "values" of kavrel-batch --json, keyed as kavrel.Result.to_dict keys them."""
    doc = json.loads(run_batch(*args, "--json", "--out", out_dir, data_file))
    values = {"warp": doc["warp"]["values"], "garp": doc["garp"]["values"],
              "tsur": doc["tsur"]["values"], "verdict": doc["verdict"],
              "summary": doc["summary"], "stats": doc["stats"]["values"]}
    if "measures" in doc:
        values["measures"] = doc["measures"]
    return values


def assert_same(got, expected, where="values"):
    """The same keys, lengths, texts and numbers, floats equal to the bit."""
    if isinstance(expected, dict):
        assert isinstance(got, dict), where
        assert sorted(got) == sorted(expected), where
        for key in expected:
            assert_same(got[key], expected[key], f"{where}.{key}")
    elif isinstance(expected, list):
        assert isinstance(got, list) and len(got) == len(expected), where
        for k, (g, e) in enumerate(zip(got, expected)):
            assert_same(g, e, f"{where}[{k}]")
    elif isinstance(expected, bool) or expected is None or isinstance(expected, str):
        assert got == expected and type(got) is type(expected), f"{where}: {got!r} != {expected!r}"
    else:
        assert not isinstance(got, (bool, str)) and got is not None, where
        assert float(got) == float(expected), f"{where}: {got!r} != {expected!r}"


@pytest.fixture
def rng():
    return random.Random(20261224)
