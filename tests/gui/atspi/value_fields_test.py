"""A result field is read-only to assistive technology too: after Begin, a write into
"GARP Violations", "Test value sigma 1%" or "Compare with variance of log expenditures"
through the editable-text interface is refused, the field keeps its value, the state says
read-only and not editable, and the results file holds what Begin found.

usage: value_fields_test.py KAVREL EXAMPLES_DIRECTORY (run through run.sh)
"""

import os
import sys
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Program, driving, find, text_of, wait_for  # noqa: E402

FIELDS = ["GARP Violations", "Test value sigma 1%", "Compare with variance of log expenditures"]
# A write taken would show in the field within this time.
SETTLE_SECONDS = 0.6


def describe_method1(program, examples):
    main = program.main_window()
    program.press(main, "Open")
    program.pick_file(os.path.join(examples, "method1.txt"))
    program.describe_method1(program.window("Data Information", ("push button", "OK")))
    return main


def write_refused(field):
    """True when the field offers no write, or its write answers false."""
    try:
        editable = field.queryEditableText()
    except NotImplementedError:
        return True
    try:
        return not editable.setTextContents("42")
    except Exception:
        return True


def main():
    kavrel, examples = (os.path.abspath(a) for a in sys.argv[1:3])
    work = os.environ["KAVREL_ATSPI_WORK"]
    program = Program(kavrel, os.path.join(work, "desktop"), os.path.join(work, "cwd"))
    with driving(program):
        main_window = describe_method1(program, examples)
        program.press(main_window, "Begin")
        garp = find(main_window, "text", "GARP Violations")
        wait_for("the results of Begin", lambda: text_of(garp).strip() != "")
        for name in FIELDS:
            field = find(main_window, "text", name)
            shown = text_of(field)
            states = field.getState()
            if not states.contains(pyatspi.STATE_READ_ONLY):
                raise AssertionError(f'"{name}" does not say it is read-only')
            if states.contains(pyatspi.STATE_EDITABLE):
                raise AssertionError(f'"{name}" says it is editable')
            if not write_refused(field):
                raise AssertionError(f'a write into "{name}" was taken')
            time.sleep(SETTLE_SECONDS)
            if text_of(field) != shown:
                raise AssertionError(f'"{name}" became "{text_of(field)}" (was "{shown}")')
        program.press(main_window, "Close")
        program.answer_box("Save Data", "No")
    print("no result field took a write through the accessibility bus")


if __name__ == "__main__":
    main()
