"""Pictures drawn by the program's own painting: a panel's (kavrel.plot_panel) and a
run's (Result.plot), the same files as kavrel-batch --plot draws for the same data, shown
inline in a notebook and saved in each format."""

import pandas as pd
import pytest

import kavrel
from conftest import ROOT, random_data, run_batch
from test_panel import GOODS, PRICES, QUANTITIES, panel_frame, write_panel


def test_each_picture_is_the_batchs(tmp_path, rng):
    df = panel_frame(rng, 30)
    path = tmp_path / "panel.txt"
    write_panel(path, df)
    frame = kavrel.panel(df, subject="id", prices=PRICES, quantities=QUANTITIES, label="year",
                         measures=("ccei", "hm", "power"), draws=50)
    plots = []
    for kind in kavrel.PANEL_PICTURES:
        plots += ["--plot", f"{kind}={tmp_path / ('batch-' + kind + '.svg')}"]
    run_batch("--panel", "--goods", GOODS, "--measures", "ccei,hm,power", "--draws", 50,
              *plots, path)
    for kind in kavrel.PANEL_PICTURES:
        mine = tmp_path / f"py-{kind}.svg"
        picture = kavrel.plot_panel(frame, kind, mine, source="panel.txt")
        batch = (tmp_path / f"batch-{kind}.svg").read_bytes()
        assert b"<svg" in batch and mine.read_bytes() == batch, kind
        assert kavrel.plot_panel(frame, kind, source="panel.txt").data() == batch
        assert picture._repr_svg_() == batch.decode("utf-8")


def test_a_picture_of_measures_not_asked_for_or_of_no_kind_is_refused(tmp_path, rng):
    frame = kavrel.panel(panel_frame(rng, 5), subject="id", prices=PRICES,
                         quantities=QUANTITIES, measures=("ccei",))
    kavrel.plot_panel(frame, "ccei", tmp_path / "ccei.png")
    assert (tmp_path / "ccei.png").read_bytes()[:4] == b"\x89PNG"
    with pytest.raises(ValueError):
        kavrel.plot_panel(frame, "power", tmp_path / "power.svg")
    with pytest.raises(ValueError, match="no picture"):
        kavrel.plot_panel(frame, "violin", tmp_path / "v.svg")
    with pytest.raises(OSError):
        kavrel.plot_panel(frame, "ccei", tmp_path / "missing" / "ccei.svg")


def test_a_runs_pictures_are_the_batchs(tmp_path):
    path = ROOT / "examples" / "method1.txt"
    described = ["--skip", 1, "--method", 1, "--rows", 12, "--goods", 3]
    plots = []
    for kind in kavrel.RUN_PICTURES:
        plots += ["--plot", f"{kind}={tmp_path / (kind + '.svg')}"]
    run_batch(*described, "--out", tmp_path, *plots, path)
    prices, quantities, labels = kavrel.read(path, skip=1, method=1, rows=12, goods=3)
    # the batch's efficiencies picture shows the CCEI and Varian's efficiencies
    r = kavrel.analyze(prices, quantities, labels, measures=("ccei", "varian"))
    for kind in kavrel.RUN_PICTURES:
        batch = (tmp_path / f"{kind}.svg").read_bytes()
        picture = r.plot(kind, source="method1.txt")
        assert b"<svg" in batch and picture.data("svg") == batch, kind
        assert picture._repr_svg_() == batch.decode("utf-8")
        picture.save(tmp_path / f"py-{kind}.svg")
        assert (tmp_path / f"py-{kind}.svg").read_bytes() == batch
    assert r.plot("graph").title == "Revealed preferences: data"


def test_a_runs_pictures_name_the_labels_and_save_in_each_format(tmp_path, rng):
    prices, quantities = random_data(rng, 6, 2)
    days = pd.date_range("2021-03-01", periods=6)
    picture = kavrel.analyze(prices, quantities, days).plot("efficiencies")
    assert b">2021-03-04<" in picture.data("svg")
    assert picture.size[0] > 0 and picture.size[1] > 0
    for format, magic in [("png", b"\x89PNG"), ("pdf", b"%PDF")]:
        assert picture.data(format).startswith(magic)
        picture.save(tmp_path / f"e.{format}")
        assert (tmp_path / f"e.{format}").read_bytes().startswith(magic)
    with pytest.raises(ValueError, match="no picture format gif"):
        picture.data("gif")
    with pytest.raises(OSError):
        picture.save(tmp_path / "missing" / "e.svg")
    with pytest.raises(ValueError, match="no picture violin"):
        kavrel.analyze(prices, quantities).plot("violin")
    # beyond 80 observations the graph is its matrix
    many = kavrel.analyze(*random_data(rng, 81, 2))
    assert many.plot("graph").title == "Revealed preferences as a matrix: data"


def test_a_source_with_markup_gives_a_well_formed_svg(rng):
    import xml.etree.ElementTree as ET
    svg = "{http://www.w3.org/2000/svg}"
    source = "a<b>&c'\"<script>alert(1)</script>.txt"
    frame = kavrel.panel(panel_frame(rng, 8), subject="id", prices=PRICES,
                         quantities=QUANTITIES, measures=("ccei", "hm", "power"), draws=20)
    prices, quantities = random_data(rng, 6, 2)
    r = kavrel.analyze(prices, quantities, measures=("ccei", "varian"))
    pictures = [kavrel.plot_panel(frame, kind, source=source) for kind in kavrel.PANEL_PICTURES]
    pictures += [r.plot(kind, source=source) for kind in kavrel.RUN_PICTURES]
    for picture in pictures:
        root = ET.fromstring(picture.data("svg"))
        # the source stays words: no element of its markup, the title holds it whole
        assert all(e.tag.startswith(svg) and e.tag != f"{svg}script" for e in root.iter())
        assert source in root.find(f"{svg}title").text
        for text in root.iter(f"{svg}text"):
            assert "script" not in "".join(text.itertext()) or source in text.text
