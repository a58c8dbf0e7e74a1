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


def test_a_pictures_size_title_range_and_bins_are_the_batchs(tmp_path, rng):
    import xml.etree.ElementTree as ET
    svg = "{http://www.w3.org/2000/svg}"
    df = panel_frame(rng, 30)
    path = tmp_path / "panel.txt"
    write_panel(path, df)
    frame = kavrel.panel(df, subject="id", prices=PRICES, quantities=QUANTITIES, label="year",
                         measures=("ccei", "power"), draws=50)
    run_batch("--panel", "--goods", GOODS, "--measures", "ccei,power", "--draws", 50,
              "--plot", f"power={tmp_path / 'p.svg'},size=16cmx10cm,range=0:1,bins=8,title=",
              "--plot", f"scatter={tmp_path / 's.svg'},size=6.3in,title=Figure 1", path)
    power = kavrel.plot_panel(frame, "power", source="panel.txt", size=("16cm", "10cm"),
                              range=(0, 1), bins=8, title=None)
    assert power.data() == (tmp_path / "p.svg").read_bytes()
    assert power.size == pytest.approx((16 / 2.54 * 72, 10 / 2.54 * 72))
    root = ET.fromstring(power.data())
    assert root.find(f"{svg}title").text == power.title
    assert power.title.startswith("Bronars' power across") and power.title.endswith("panel.txt")
    assert root.find(f"{svg}desc").text == power.description
    assert "8 bins of width 0.125 from 0 to 1" in power.description
    # a printed size's PNG is drawn at 300 pixels an inch, as the batch's
    run_batch("--panel", "--goods", GOODS, "--measures", "ccei,power", "--draws", 50,
              "--plot", f"power={tmp_path / 'p.png'},size=16cmx10cm,range=0:1,bins=8,title=",
              path)
    assert power.data("png") == (tmp_path / "p.png").read_bytes()
    assert int.from_bytes(power.data("png")[16:20], "big") == round(16 / 2.54 * 300)
    scatter = kavrel.plot_panel(frame, "scatter", source="panel.txt", size=6.3, title="Figure 1")
    assert scatter.data() == (tmp_path / "s.svg").read_bytes()
    assert scatter.title == "Figure 1" and scatter.size[0] == pytest.approx(6.3 * 72)
    # title="" drops it too; a run's pictures take a size and a title
    assert kavrel.plot_panel(frame, "ccei", title="").data() == \
        kavrel.plot_panel(frame, "ccei", title=None).data()
    r = kavrel.analyze(*random_data(rng, 60, 3), measures=("ccei", "varian"))
    for kind in kavrel.RUN_PICTURES:
        picture = r.plot(kind, size="16cm", title="")
        assert picture.size[0] == pytest.approx(16 / 2.54 * 72), kind
        assert b'class="title"' not in picture.data() and picture.description, kind
    assert r.plot("graph", title="Figure 2").title == "Figure 2"


@pytest.mark.parametrize("keywords, says", [
    (dict(size="16"), r"size='16': not a length with its unit"),
    (dict(size=(1, 2, 3)), r"size=\(1, 2, 3\): \(width, height\)"),
    (dict(size=0.5), r"size=0.5: not a length from 3cm to 100cm"),
    (dict(size=True), r"size=True: a length"),
    (dict(range=(1, 0)), r"range=\(1, 0\): not two numbers"),
    (dict(range="ab"), r"range='ab': \(low, high\)"),
    (dict(bins=0), r"bins=0: not auto or a whole number"),
    (dict(bins=2.5), r"bins=2.5: a whole number"),
    (dict(title=3), r"title=3: a text"),
])
def test_a_refused_picture_setting_names_its_keyword(rng, keywords, says):
    frame = kavrel.panel(panel_frame(rng, 5), subject="id", prices=PRICES,
                         quantities=QUANTITIES, measures=("power",), draws=20)
    with pytest.raises(ValueError, match=says):
        kavrel.plot_panel(frame, "power", **keywords)


def test_a_scatter_or_a_run_takes_no_range_or_bins(rng):
    frame = kavrel.panel(panel_frame(rng, 5), subject="id", prices=PRICES,
                         quantities=QUANTITIES, measures=("ccei", "power"), draws=20)
    with pytest.raises(ValueError, match="bins=5: are a histogram's"):
        kavrel.plot_panel(frame, "scatter", bins=5)
    with pytest.raises(ValueError, match="range=.*is a histogram's"):
        kavrel.plot_panel(frame, "scatter", range=(0, 1))
    with pytest.raises(TypeError):
        kavrel.analyze(*random_data(rng, 5, 2)).plot("power", bins=5)
