"""Nothing pressed while a modal window is up reaches its owner, through the accessibility
bus: while the file dialog, "Data Information", the Save As dialogs of Export and of the
picture window, and a message box of the main window are up, the main window's commands
show as not enabled, their actions do nothing (the program goes on, no command runs), and
once the modal window is gone they work again. The picture window is not closed under its
own Save As dialog.

usage: modal_test.py KAVREL EXAMPLES_DIRECTORY (run through run.sh)
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pyatspi  # noqa: E402
from desktop import Program, driving, find, is_enabled, text_of, wait_for  # noqa: E402

# Main-window buttons enabled before any data is loaded.
COMMANDS = ["Begin", "Open", "Close", "Calculate", "About", "Help"]
# What a pressed button would have done shows within this time (Qt presses in 0.1 s).
SETTLE_SECONDS = 0.6


def press_while_blocked(program, main, modal_caption, commands=COMMANDS):
    """Every command of the main window shows as not enabled, and doing its first action
    anyway changes nothing: no window comes or goes, the results stay as they were."""
    results = find(main, "text", "WARP Violations")
    shown = text_of(results)
    before = sorted(w.name for w in program.windows() if w is not None)
    for name in commands:
        button = find(main, "push button", name)
        wait_for(f'"{name}" shown as not enabled under "{modal_caption}"',
                 lambda: not is_enabled(button))
        try:
            button.queryAction().doAction(0)
        except Exception:
            pass  # a control without actions refuses the call itself
    time.sleep(SETTLE_SECONDS)
    if not program.alive():
        raise AssertionError(f'the program ended after presses under "{modal_caption}"')
    after = sorted(w.name for w in program.windows() if w is not None)
    if after != before:
        raise AssertionError(f'a press under "{modal_caption}" opened or closed a window: '
                             f"{before} became {after}")
    if text_of(results) != shown:
        raise AssertionError(f'a press under "{modal_caption}" changed the results')


def enabled_commands(window):
    buttons = pyatspi.findAllDescendants(
        window, lambda a: a is not None and a.getRoleName() == "push button")
    return [b.name for b in buttons if is_enabled(b)]


def cancel_file_dialog(program, caption):
    dialog = program.window(caption, ("text", "File name:"))
    program.press(dialog, "Cancel")
    wait_for(f'the dialog "{caption}" gone',
             lambda: all(w is None or w.name != caption for w in program.windows()))


def save_dialogs_block_their_owners(program, main_window):
    """Export's Save As blocks the main window; the picture window's Save As blocks the
    picture window and the main window, and the picture window stays."""
    commands = enabled_commands(main_window)
    program.press(main_window, "Export")
    program.window("Export Results", ("text", "File name:"))
    press_while_blocked(program, main_window, "Export Results", commands)
    cancel_file_dialog(program, "Export Results")

    program.press(main_window, "Graph")
    picture = program.window("Revealed preferences: method1.txt", ("push button", "Save as..."))
    program.press(picture, "Save as...")
    program.window("Save the picture", ("text", "File name:"))
    press_while_blocked(program, main_window, "Save the picture", commands)
    for name in ("Close", "Save as..."):
        button = find(picture, "push button", name)
        wait_for(f'the picture\'s "{name}" shown as not enabled', lambda: not is_enabled(button))
        try:
            button.queryAction().doAction(0)
        except Exception:
            pass
    time.sleep(SETTLE_SECONDS)
    if not program.alive():
        raise AssertionError("the program ended after Close under the picture's Save As")
    cancel_file_dialog(program, "Save the picture")
    program.press(picture, "Close")
    wait_for("the picture window gone",
             lambda: all(w is None or not w.name.startswith("Revealed preferences")
                         for w in program.windows()))


def main():
    kavrel, examples = (os.path.abspath(a) for a in sys.argv[1:3])
    work = os.environ["KAVREL_ATSPI_WORK"]
    program = Program(kavrel, os.path.join(work, "desktop"), os.path.join(work, "cwd"))
    with driving(program):
        main_window = program.main_window()
        program.press(main_window, "Open")
        program.window("Open Data File", ("text", "File name:"))
        press_while_blocked(program, main_window, "Open Data File")
        program.pick_file(os.path.join(examples, "method1.txt"))

        info = program.window("Data Information", ("push button", "OK"))
        press_while_blocked(program, main_window, "Data Information")
        program.describe_method1(info)

        # The owner takes commands again: Begin runs.
        program.press(main_window, "Begin")
        violations = find(main_window, "text", "WARP Violations")
        wait_for("the results of Begin", lambda: text_of(violations).strip() != "")

        save_dialogs_block_their_owners(program, main_window)

        # A message box of the main window blocks it as a dialog does.
        program.press(main_window, "Close")
        program.window("Save Data", ("push button", "No"))
        press_while_blocked(program, main_window, "Save Data", COMMANDS + ["Clear", "Save"])
        program.answer_box("Save Data", "No")
    print("nothing pressed under a modal window reached the main window")


if __name__ == "__main__":
    main()
