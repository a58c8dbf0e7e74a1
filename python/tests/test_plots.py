"""kavrel.plot_panel: a panel's pictures drawn by the program's own painting, the same
files as kavrel-batch --panel --plot draws for the same subjects."""

import pytest

import kavrel
from conftest import run_batch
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
        kavrel.plot_panel(frame, kind, mine, source="panel.txt")
        batch = (tmp_path / f"batch-{kind}.svg").read_bytes()
        assert b"<svg" in batch and mine.read_bytes() == batch, kind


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
