"""kavrel.panel against kavrel-batch --panel on the same data: the CSV's columns, in
their order, with the values the CSV's texts show; each subject's values those of
kavrel.analyze on the subject alone; subjects by their ids in any order, ids and labels of
any type kept as they are, the rules of missing values, the refusals in the arguments'
names, the progress and Ctrl-C."""

import io
import os
import signal
import subprocess
import sys
import textwrap
import threading
import time

import numpy as np
import pandas as pd
import pytest

import kavrel
from conftest import random_data, run_batch

GOODS = 3
PRICES = [f"p{g}" for g in range(GOODS)]
QUANTITIES = [f"q{g}" for g in range(GOODS)]


def panel_frame(rng, subjects):
    """Subjects of 1 to 12 observations, one id coming back after another's (its rows
    one subject with the first), labels that are years."""
    rows = []
    for s in range(subjects):
        n = rng.randint(1, 12)
        prices, quantities = random_data(rng, n, GOODS)
        name = "s3" if s == 6 else f"s{s}"
        for i in range(n):
            rows.append([name, 1990.0 + i + (20 if s == 6 else 0), *prices[i], *quantities[i]])
    return pd.DataFrame(rows, columns=["id", "year", *PRICES, *QUANTITIES])


def grouped(df, subject="id"):
    """The frame as a panel file holds it: each subject's rows together, in their order,
    the subjects in the order of their first rows."""
    codes, _ = pd.factorize(df[subject])
    return df.iloc[np.argsort(codes, kind="stable")]


def write_panel(path, df):
    """A panel file of the frame, its subjects' rows grouped."""
    with open(path, "w") as f:
        for row in grouped(df).itertuples(index=False):
            f.write(" ".join([str(row[0]), *(repr(float(x)) for x in row[1:])]) + "\n")


# The run's values that the CSV writes in their N-digit form; every other real is there
# in its shortest exact form.
DIGITS = {"rho": 6, "compare_with": 5, "sigma_1": 4, "sigma_5": 4}


def assert_column_matches(name, got, texts):
    for k, (value, text) in enumerate(zip(got, texts)):
        where = f"{name}[{k}]: {value!r} against {text!r}"
        if name == "hm_dropped":
            assert (text == "" and value is None) or \
                ";".join(repr(float(x)) for x in value) == ";".join(
                    repr(float(x)) for x in text.split(";") if x), where
        elif got.dtype == "Int64":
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
def test_a_shuffled_frame_holds_the_csv_of_its_subjects(tmp_path, rng, measures, efficiency):
    df = panel_frame(rng, 40).sample(frac=1, random_state=3)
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
    assert len(got) == len(csv) == 39
    assert list(got["subject"]) == list(pd.unique(df["id"]))
    for name in csv.columns:
        assert_column_matches(name, got[name], csv[name])
    assert got["observations"].dtype == "Int64" and got["rho"].dtype == np.float64
    assert got["verdict"].dtype == object
    if measures:
        assert got["hm_exact"].dtype == "boolean"
        assert all(isinstance(x, list) for x in got["hm_dropped"])


def test_each_row_holds_the_values_of_the_subject_alone(rng):
    df = panel_frame(rng, 12).sample(frac=1, random_state=4)
    got = kavrel.panel(df, subject="id", prices=PRICES, quantities=QUANTITIES,
                       measures=("ccei", "mpi"))
    for row, (name, part) in zip(got.itertuples(), df.groupby("id", sort=False)):
        alone = kavrel.analyze(part[PRICES], part[QUANTITIES], measures=("ccei", "mpi"))
        assert row.subject == name
        assert row.rho == alone.tsur["rho"] and row.sigma_1 == alone.tsur["sigma_1"]
        assert (np.isnan(row.compare_with) if alone.tsur["compare_with"] is None
                else row.compare_with == alone.tsur["compare_with"])
        assert row.garp_violations == alone.garp["violations"]
        assert row.ccei == alone.measures["ccei"]
        assert row.verdict == alone.verdict and row.error is None
    ordered = kavrel.panel(df, subject="id", prices=PRICES, quantities=QUANTITIES, sort=True)
    assert list(ordered["subject"]) == sorted(got["subject"])
    pd.testing.assert_frame_equal(
        ordered.set_index("subject").sort_index(), got.set_index("subject").sort_index()[
            ordered.columns[1:]])


def test_a_subject_the_engine_refuses_has_its_error_and_empty_cells():
    df = pd.DataFrame({"id": [1, 1, 2, 2], "p": [1.0, 1e300, 1.0, 2.0],
                       "q": [1.0, 1e10, 1.0, 1.0]}, index=[10, 11, 12, 13])
    got = kavrel.panel(df, subject="id", prices=["p"], quantities=["q"], measures="hm")
    assert list(got["subject"]) == [1, 2]
    assert got["error"][0] == ("row 11: the cost of its bundle at the prices of row 11 is "
                               "too large for a number")
    assert got["observations"][0] is pd.NA and np.isnan(got["rho"][0])
    assert got["hm_exact"][0] is pd.NA and got["hm_dropped"][0] is None
    assert got["error"][1] is None and got["observations"][1] == 2


@pytest.mark.parametrize("ids", [
    ["b", "a", "b", "c", "a"],
    [20190101000001232, 20190101000001240, 20190101000001232, 5, 20190101000001240],
    pd.array(["x", "y", "x", "z", "y"], dtype="string"),
    pd.array([7, 3, 7, 1, 3], dtype="Int64"),
    pd.Categorical(["lo", "hi", "lo", "mid", "hi"], categories=["hi", "lo", "mid"]),
    pd.to_datetime(["2020-01-02", "2020-01-01", "2020-01-02", "2021-05-05", "2020-01-01"]),
    [("a", 1), ("b", 2), ("a", 1), 0.5, ("b", 2)],
])
def test_ids_of_any_type_are_kept_as_they_are(ids):
    df = pd.DataFrame({"id": ids, "p": [1.0, 2.0, 2.0, 1.0, 1.0], "q": [2.0, 1.0, 1.0, 1.0, 3.0]})
    got = kavrel.panel(df, "id", ["p"], ["q"])
    expected = pd.Series(pd.unique(df["id"]))
    assert got["subject"].dtype == df["id"].dtype
    assert list(got["subject"]) == list(expected)
    assert list(got["observations"]) == [2, 2, 1]


@pytest.mark.parametrize("missing", [
    pd.array(["x", "x", pd.NA, "a", "a"], dtype="string"),
    pd.array([1, 1, None, 2, 2], dtype="Int64"),
    ["x", "x", None, "a", "a"],
    [1.0, 1.0, np.nan, 2.0, 2.0],
])
def test_a_missing_id_is_an_error_naming_its_row(missing):
    df = pd.DataFrame({"id": missing, "p": 1.0, "q": 1.0}, index=list("vwxyz"))
    with pytest.raises(ValueError, match=r"^subject: the id of row 'x' is missing$"):
        kavrel.panel(df, "id", ["p"], ["q"])


def test_labels_of_any_type_come_back_as_they_are():
    # The first example: Houtman-Maks drops its observation 2002.
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    p, q, years = kavrel.read(os.path.join(root, "examples", "method1.txt"), skip=1, method=1,
                              rows=12, goods=3)
    frame = pd.DataFrame({"id": "a", **{f"p{g}": p[:, g] for g in range(3)},
                          **{f"q{g}": q[:, g] for g in range(3)}})
    years = years.astype(int).tolist()
    at = years.index(2002)
    for labels in ([f"w{y}" for y in years], years, [y + 0.5 for y in years],
                   pd.to_datetime([f"{y}-06-30" for y in years])):
        df = frame.assign(when=labels)
        got = kavrel.panel(df, "id", PRICES, QUANTITIES, label="when", measures="hm")
        dropped = got["hm_dropped"][0]
        assert dropped == [df["when"].tolist()[at]], (labels, dropped)
        assert type(dropped[0]) is type(df["when"].tolist()[at]), (labels, dropped)
    numbered = kavrel.panel(frame, "id", PRICES, QUANTITIES, measures="hm")
    assert numbered["hm_dropped"][0] == [at + 1]


def test_missing_values_follow_the_rule_of_missing():
    df = pd.DataFrame({"id": ["a", "b", "a", "b", "a", "c"],
                       "p": [1.0, 2.0, None, 1.0, 2.0, 1.0],
                       "q": pd.array([1, 2, 2, None, 1, 1], dtype="Int64"),
                       "t": [1.0, 2.0, 3.0, 4.0, 5.0, 6.0]}, index=list("uvwxyz"))
    args = (df, "id", ["p"], ["q"])
    with pytest.raises(ValueError, match=r"^'p': a missing value at row 'w' \(subject 'a'\); "
                                         r"missing='drop' leaves"):
        kavrel.panel(*args)
    kept = df.drop(index=["w", "x"])
    pd.testing.assert_frame_equal(kavrel.panel(*args, label="t", missing="drop", measures="hm"),
                                  kavrel.panel(kept, "id", ["p"], ["q"], label="t", measures="hm"))
    faulted = kavrel.panel(*args, missing="subject")
    assert list(faulted["error"]) == ["row 'w': the value of 'p' is missing",
                                      "row 'x': the value of 'q' is missing", None]
    assert faulted["observations"].isna().tolist() == [True, True, False]
    labelled = kavrel.panel(df.assign(t=[1.0, None, 3.0, 4.0, 5.0, 6.0]), "id", ["p"], ["q"],
                            label="t", missing="subject")
    assert labelled["error"][1] == "row 'v': the value of 't' is missing"
    infinite = kavrel.panel(df.assign(p=[1.0, 2.0, 3.0, 1.0, np.inf, 1.0]), "id", ["p"], ["q"],
                            missing="drop")
    assert infinite["error"][0] == "row 'y': the value of 'p' is not finite"


def test_refusals_in_the_arguments_own_names():
    df = pd.DataFrame({"id": [1, 1], "p": [1.0, 2.0], "q": [1.0, 1.0], "s": ["1", "x"]})
    cases = [
        (dict(prices="p"), TypeError, r"prices: a list of column names, not the str 'p'"),
        (dict(quantities="q"), TypeError, r"quantities: a list of column names"),
        (dict(prices=["s"]), TypeError, r"prices: the column 's' holds '1' at row 0, not a number"),
        (dict(prices=["p"], quantities=["r"]), ValueError, r"not in the data frame: \['r'\]"),
        (dict(seed=None), TypeError, r"^seed: a whole number, not None$"),
        (dict(draws=2.5), ValueError, r"^draws=2.5: not a whole number from 1 to 100000000$"),
        (dict(time_limit=-1), ValueError,
         r"^time_limit=-1: not a number of seconds from 0 \(no limit\) to 1e9$"),
        (dict(measures=["HM"]), ValueError, r"^measures=\['HM'\]: unknown measure 'HM'"),
        (dict(work_limit={"hm": 0}), ValueError, r"^work_limit=\{'hm': 0\}: hm: not a whole"),
        (dict(missing="keep"), ValueError, r"^missing='keep': not one of error, drop, subject$"),
    ]
    for options, error, message in cases:
        arguments = {"prices": ["p"], "quantities": ["q"], **options}
        with pytest.raises(error, match=message):
            kavrel.panel(df, "id", **arguments)
    for ids, sort, message in (([[1], [1]], False, r"^subject: ids that cannot be told apart"),
                               ([("a", 1), 0.5], True, r"^subject: ids that cannot be sorted")):
        with pytest.raises(TypeError, match=message):
            kavrel.panel(df.assign(id=pd.Series(ids, dtype=object)), "id", ["p"], ["q"], sort=sort)
    categorical = df.assign(p=pd.Categorical(["1", "2"]))
    with pytest.raises(TypeError, match=r"the column 'p' holds category values"):
        kavrel.panel(categorical, "id", ["p"], ["q"])
    unlimited = kavrel.panel(df, "id", ["p"], ["q"], measures="hm", time_limit=0)
    assert unlimited.equals(kavrel.panel(df, "id", ["p"], ["q"], measures="hm", time_limit=None))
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


def test_the_progress_is_shown_when_asked(rng, capsys, monkeypatch):
    df = panel_frame(rng, 20)
    monkeypatch.setitem(sys.modules, "tqdm", None)  # a line where tqdm is not installed
    kavrel.panel(df, "id", PRICES, QUANTITIES, progress=True)
    assert "kavrel.panel: 19 of 19 subjects (100%)" in capsys.readouterr().err
    kavrel.panel(df, "id", PRICES, QUANTITIES)  # standard error is no terminal here
    kavrel.panel(df, "id", PRICES, QUANTITIES, progress=False)
    assert capsys.readouterr().err == ""

    # Where tqdm is installed, a bar of its own, counted up to every subject and closed.
    bars = []

    class Bar:
        def __init__(self, total, **options):
            self.total, self.n, self.closed = total, 0, False
            bars.append(self)

        def update(self, step):
            self.n += step

        def close(self):
            self.closed = True

    fake = type(sys)("tqdm")
    fake.tqdm = Bar
    monkeypatch.setitem(sys.modules, "tqdm", fake)
    kavrel.panel(df, "id", PRICES, QUANTITIES, progress=True)
    assert len(bars) == 1 and bars[0].total == 19 and bars[0].n == 19 and bars[0].closed


CTRL_C = textwrap.dedent("""
    import signal, sys, time
    # Ctrl-C raises KeyboardInterrupt, as in a terminal, even where this test was started
    # with SIGINT ignored (a job in the background of a shell without job control)
    signal.signal(signal.SIGINT, signal.default_int_handler)
    import numpy as np, pandas as pd
    import kavrel

    subjects, n, goods = 100000, 20, 5
    rng = np.random.default_rng(5)
    data = {"id": np.repeat(np.arange(subjects), n)}
    for g in range(goods):
        data[f"p{g}"] = rng.uniform(0.5, 2.0, subjects * n)
        data[f"q{g}"] = rng.uniform(0.0, 10.0, subjects * n)
    df = pd.DataFrame(data)
    prices, quantities = [f"p{g}" for g in range(goods)], [f"q{g}" for g in range(goods)]

    # A bar that says when the engine first reports, so that the signal finds the panel
    # in the engine however slow the machine is today.
    class Bar:
        def __init__(self, total, **options):
            self.n, self.said = 0, False
        def update(self, step):
            self.n += step
            if not self.said:
                self.said = True
                print("working", flush=True)
        def close(self):
            pass
    sys.modules["tqdm"] = type(sys)("tqdm")
    sys.modules["tqdm"].tqdm = Bar
    print("ready", flush=True)
    try:
        kavrel.panel(df, "id", prices, quantities, measures="all", progress=True)
        print("finished", flush=True)
    except KeyboardInterrupt:
        print("interrupted", time.monotonic(), flush=True)
        small = kavrel.panel(df.head(60), "id", prices, quantities, measures="all")
        print("then", len(small), flush=True)
""")


def test_ctrl_c_stops_a_long_panel_with_keyboard_interrupt():
    """A real SIGINT while the engine works on 100,000 subjects of 20 observations and 5
    goods with every measure (some ten seconds here) ends the call within a moment as
    KeyboardInterrupt, and the interpreter goes on."""
    child = subprocess.Popen([sys.executable, "-c", CTRL_C], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, env=os.environ.copy())
    try:
        assert child.stdout.readline().strip() == "ready"
        assert child.stdout.readline().strip() == "working"
        time.sleep(0.5)  # well into the panel
        sent = time.monotonic()
        os.kill(child.pid, signal.SIGINT)
        # a signal that went unheard would leave the panel to run for minutes
        guard = threading.Timer(60, child.kill)
        guard.daemon = True
        guard.start()
        line = child.stdout.readline().split()
        guard.cancel()
        assert line and line[0] == "interrupted", (line, child.stderr.read())
        assert float(line[1]) - sent < 2.0
        assert child.stdout.readline().strip() == "then 3"
        assert child.wait(timeout=30) == 0
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
