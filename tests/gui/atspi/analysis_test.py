"""A whole analysis through the accessibility bus alone, for each example: Open, the file
dialog, "Data Information" (the skip and method chosen by the radio buttons' own action, the
four counts written as editable text), OK, Begin, Save, Close. The results file the desktop
program writes must be byte for byte the one kavrel-batch writes for the same description.

usage: analysis_test.py KAVREL KAVREL_BATCH EXAMPLES_DIRECTORY (run through run.sh)
"""

import difflib
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Program, driving, is_enabled, text_of, wait_for  # noqa: E402

import pyatspi  # noqa: E402

CASES = [
    # file, lines to skip, method, rows, goods
    ("method1.txt", 1, 1, 12, 3),
    ("method2.txt", 2, 2, 10, 4),
]

# Fields the run fills last, in the results panel's order.
RESULT_FIELDS = ["WARP Violations", "GARP Violations",
                 "Compare with variance of log expenditures"]


def choose(program, window, name):
    """Marks a radio button through its own action and checks that it took."""
    button = program.control(window, "radio button", name)
    program.press(window, name, action="Toggle", role="radio button")
    wait_for(f'"{name}" marked', lambda: button.getState().contains(pyatspi.STATE_CHECKED))


def check_value_field(field, name):
    """A value field reads as available, focusable and read-only."""
    states = field.getState()
    if not is_enabled(field) or not states.contains(pyatspi.STATE_FOCUSABLE):
        raise AssertionError(f'"{name}" reads as unavailable or out of reach')
    if not states.contains(pyatspi.STATE_READ_ONLY):
        raise AssertionError(f'"{name}" does not read as read-only')


def analyse(kavrel, data, skip, method, rows, goods, work):
    program = Program(kavrel, os.path.join(work, "desktop"), os.path.join(work, "cwd"))
    with driving(program):
        main = program.main_window()
        program.press(main, "Open")
        program.pick_file(data)

        info = program.window("Data Information", ("push button", "OK"))
        choose(program, info, str(skip))
        choose(program, info, f"Method {method}")
        for field in ("Price Matrix rows", "Quantity Matrix rows"):
            program.write(info, field, str(rows))
        for field in ("Price Matrix columns", "Quantity Matrix columns"):
            program.write(info, field, str(goods))
        program.press(info, "OK")
        wait_for("Data Information closed",
                 lambda: all(w is None or w.name != "Data Information"
                             for w in program.windows()))

        program.press(main, "Begin")
        for name in RESULT_FIELDS:
            field = program.control(main, "text", name)
            wait_for(f'"{name}" filled', lambda: text_of(field).strip() != "")
            check_value_field(field, name)
        program.press(main, "Save")
        program.answer_box("Results Saved")
        program.press(main, "Close")
    return os.path.join(work, "desktop", "results.txt")


def batch_results(batch, data, skip, method, rows, goods, work):
    out = os.path.join(work, "batch")
    os.makedirs(out, exist_ok=True)
    run = subprocess.run([batch, "--skip", str(skip), "--method", str(method), "--rows",
                          str(rows), "--goods", str(goods), "--out", out, data],
                         capture_output=True, text=True)
    if run.returncode != 0:
        raise AssertionError(f"kavrel-batch ended with {run.returncode}:\n{run.stderr}")
    return os.path.join(out, "results.txt")


def same_bytes(desktop_file, batch_file):
    with open(desktop_file, "rb") as f:
        desktop = f.read()
    with open(batch_file, "rb") as f:
        batch = f.read()
    if desktop == batch:
        return True
    diff = difflib.unified_diff(batch.decode("latin-1").splitlines(True),
                                desktop.decode("latin-1").splitlines(True),
                                "kavrel-batch", "desktop")
    sys.stderr.write("".join(diff))
    return False


def main():
    kavrel, batch, examples = (os.path.abspath(a) for a in sys.argv[1:4])
    work = os.environ["KAVREL_ATSPI_WORK"]
    failed = []
    for file, skip, method, rows, goods in CASES:
        data = os.path.join(examples, file)
        case_work = os.path.join(work, file)
        desktop_file = analyse(kavrel, data, skip, method, rows, goods, case_work)
        batch_file = batch_results(batch, data, skip, method, rows, goods, case_work)
        if same_bytes(desktop_file, batch_file):
            print(f"{file}: results.txt is the batch's")
        else:
            failed.append(file)
    if failed:
        sys.exit("results.txt differs from the batch's for " + ", ".join(failed))


if __name__ == "__main__":
    main()
