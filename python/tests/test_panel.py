"""kavrel.panel against kavrel-batch --panel on the same data: the CSV's columns, in
their order, with the values the CSV's texts show; each subject's values those of
kavrel.analyze on the subject alone."""

import io

import numpy as np
import pandas as pd
import pytest

import kavrel
from conftest import random_data, run_batch

GOODS = 3
PRICES = [f"p{g}" for g in range(GOODS)]
QUANTITIES = [f"q{g}" for g in range(GOODS)]


def panel_frame(rng, subjects):
    """Subjects of 1 to 12 observations, one id coming back after another's (a subject
    of its own, as in a panel file), labels that are years."""
    rows = []
    for s in range(subjects):
        n = rng.randint(1, 12)
        prices, quantities = random_data(rng, n, GOODS)
        name = "s3" if s == 6 else f"s{s}"
        for i in range(n):
            rows.append([name, 1990.0 + i, *prices[i], *quantities[i]])
    return pd.DataFrame(rows, columns=["id", "year", *PRICES, *QUANTITIES])


def write_panel(path, df):
    with open(path, "w") as f:
        for row in df.itertuples(index=False):
            f.write(" ".join([row[0], *(repr(float(x)) for x in row[1:])]) + "\n")


# The run's values that the CSV writes in their N-digit form; every other real is there
# in its shortest exact form.
DIGITS = {"rho": 6, "compare_with": 5, "sigma_1": 4, "sigma_5": 4}


def assert_column_matches(name, got, texts):
    for k, (value, text) in enumerate(zip(got, texts)):
        where = f"{name}[{k}]: {value!r} against {text!r}"
        if got.dtype == "Int64":
            assert (text == "" and value is pd.NA) or int(text) == value, where
        elif got.dtype == "boolean":
            assert (text == "" and value is pd.NA) or (text == "true") == value, where
        elif got.dtype == np.float64:
            if np.isnan(value):
                assert text in ("", "undefined"), where
            elif name in DIGITS:
                assert f"%.{DIGITS[name]}g" % value == text, where
            else:
                assert float(text) == value, where
        else:
            assert (text == "" and value is None) or str(value) == text, where


@pytest.mark.parametrize("measures,efficiency", [((), None), (("all",), 0.9)])
def test_the_frame_holds_the_csv(tmp_path, rng, measures, efficiency):
    df = panel_frame(rng, 40)
    path = tmp_path / "panel.txt"
    write_panel(path, df)
    got = kavrel.panel(df, subject="id", prices=PRICES, quantities=QUANTITIES, label="year",
                       measures=measures, efficiency=efficiency, draws=100)
    args = ["--panel", "--goods", GOODS, "--draws", 100]
    if measures:
        args += ["--measures", ",".join(measures)]
    if efficiency is not None:
        args += ["--efficiency", efficiency]
    csv = pd.read_csv(io.StringIO(run_batch(*args, path)), dtype=str, keep_default_na=False)
    assert list(got.columns) == list(csv.columns)
    assert len(got) == len(csv) == 40
    assert list(got["subject"]).count("s3") == 2
    for name in csv.columns:
        assert_column_matches(name, got[name], csv[name])
    assert got["observations"].dtype == "Int64" and got["rho"].dtype == np.float64
    assert got["verdict"].dtype == object
    if measures:
        assert got["hm_exact"].dtype == "boolean"


def test_each_row_holds_the_values_of_the_subject_alone(rng):
    df = panel_frame(rng, 12)
    got = kavrel.panel(df, subject="id", prices=PRICES, quantities=QUANTITIES,
                       measures=("ccei", "mpi"))
    starts = np.flatnonzero(np.r_[True, df["id"].to_numpy()[1:] != df["id"].to_numpy()[:-1]])
    for row, (first, last) in zip(got.itertuples(), zip(starts, [*starts[1:], len(df)])):
        part = df.iloc[first:last]
        alone = kavrel.analyze(part[PRICES], part[QUANTITIES], measures=("ccei", "mpi"))
        assert row.subject == part["id"].iloc[0]
        assert row.rho == alone.tsur["rho"] and row.sigma_1 == alone.tsur["sigma_1"]
        assert (np.isnan(row.compare_with) if alone.tsur["compare_with"] is None
                else row.compare_with == alone.tsur["compare_with"])
        assert row.garp_violations == alone.garp["violations"]
        assert row.ccei == alone.measures["ccei"]
        assert row.verdict == alone.verdict and row.error is None


def test_a_subject_the_engine_refuses_has_its_error_and_empty_cells():
    df = pd.DataFrame({"id": [1, 1, 2, 2], "p": [1.0, 1e300, 1.0, 2.0],
                       "q": [1.0, 1e10, 1.0, 1.0]})
    got = kavrel.panel(df, subject="id", prices=["p"], quantities=["q"], measures="hm")
    assert list(got["subject"]) == [1, 2]
    assert got["error"][0].startswith("the cost of bundle 2")
    assert got["observations"][0] is pd.NA and np.isnan(got["rho"][0])
    assert got["hm_exact"][0] is pd.NA and got["hm_dropped"][0] is None
    assert got["error"][1] is None and got["observations"][1] == 2


def test_refusals_and_an_empty_frame():
    df = pd.DataFrame({"id": [1, 1], "p": [1.0, np.nan], "q": [1.0, 1.0]})
    with pytest.raises(ValueError, match="prices column 0: the value at row 1 is not finite"):
        kavrel.panel(df, subject="id", prices=["p"], quantities=["q"])
    with pytest.raises(ValueError, match="not in the data frame"):
        kavrel.panel(df, subject="id", prices=["p"], quantities=["r"])
    empty = kavrel.panel(df.iloc[:0], subject="id", prices=["p"], quantities=["q"])
    assert len(empty) == 0 and "warp_violations" in empty.columns


def test_calls_from_many_threads_at_once_give_the_same_frames(rng):
    from concurrent.futures import ThreadPoolExecutor

    df = panel_frame(rng, 30)
    run = lambda _: kavrel.panel(df, subject="id", prices=PRICES, quantities=QUANTITIES,
                                 measures=("ccei", "power"), draws=50)
    with ThreadPoolExecutor(4) as pool:
        frames = list(pool.map(run, range(4)))
    for frame in frames[1:]:
        pd.testing.assert_frame_equal(frame, frames[0])


def test_ctrl_c_stops_a_long_panel_with_keyboard_interrupt():
    """A SIGINT that comes while the engine works ends the call between two batches of
    subjects, as KeyboardInterrupt, and the interpreter goes on."""
    import os
    import signal
    import threading
    import time

    rng = np.random.default_rng(5)
    subjects, n = 150000, 20
    data = {"id": np.repeat(np.arange(subjects), n), "year": np.tile(np.arange(n, dtype=float), subjects)}
    for name in PRICES + QUANTITIES:
        data[name] = rng.uniform(0.5, 2.0, subjects * n)
    df = pd.DataFrame(data)
    timer = threading.Timer(0.1, lambda: os.kill(os.getpid(), signal.SIGINT))
    start = time.perf_counter()
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        kavrel.panel(df, "id", PRICES, QUANTITIES, label="year", measures=("ccei",))
    timer.join()
    assert time.perf_counter() - start < 20
    small = kavrel.panel(df.head(40), "id", PRICES, QUANTITIES, label="year")
    assert len(small) == 2
