"""The desktop program seen through the accessibility bus (AT-SPI, through pyatspi).

A test starts the real program, finds its windows and controls by role and name, and acts
only through what assistive technology has: actions (Press, Toggle), editable text and the
states and text the program exposes. Nothing here sends a mouse or key event.

The tree appears and changes as the program works, so every look is retried until it
holds or its time is up; objects that went away in between count as not found.
"""

import contextlib
import os
import subprocess
import sys
import time

import pyatspi

WAIT_SECONDS = 20
POLL_SECONDS = 0.05
MAIN_CAPTION = "Kavrel 1.2"


class Timeout(AssertionError):
    pass


def wait_for(what, look, seconds=WAIT_SECONDS):
    """The first true answer of look(), asked again until `seconds` have passed."""
    deadline = time.monotonic() + seconds
    last_error = None
    while True:
        try:
            answer = look()
            if answer:
                return answer
        except Exception as error:  # an object that went away while it was read
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise Timeout(f"timed out waiting for {what}{detail}")
        time.sleep(POLL_SECONDS)


def is_enabled(accessible):
    states = accessible.getState()
    return states.contains(pyatspi.STATE_ENABLED) and states.contains(pyatspi.STATE_SENSITIVE)


def find(root, role, name):
    """The first control below root with this role name ("push button") and name."""
    return pyatspi.findDescendant(
        root, lambda a: a is not None and a.name == name and a.getRoleName() == role)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def action_names(accessible):
    try:
        actions = accessible.queryAction()
    except NotImplementedError:
        return []
    return [actions.getName(i) for i in range(actions.nActions)]


def do_action(accessible, name):
    """Does the named action; false when the control does not offer it now."""
    names = action_names(accessible)
    if name not in names:
        return False
    return bool(accessible.queryAction().doAction(names.index(name)))


class Program:
    """The desktop program running in its own process, with its program directory."""

    def __init__(self, executable, program_directory, working_directory):
        os.makedirs(program_directory, exist_ok=True)
        os.makedirs(working_directory, exist_ok=True)
        env = dict(os.environ, KAVREL_DIR=program_directory)
        self.log_path = os.path.join(working_directory, "kavrel.log")
        self._log = open(self.log_path, "wb")
        self.process = subprocess.Popen([executable], env=env, cwd=working_directory,
                                        stdout=self._log, stderr=subprocess.STDOUT)
        self.app = wait_for("the program on the accessibility bus", self._find_application)

    def _find_application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        if self.process.poll() is not None:
            self._log.flush()
            with open(self.log_path, "rb") as log:
                said = log.read().decode(errors="replace").strip()
            raise AssertionError(f"the program ended with {self.process.returncode}"
                                 + (f"; it said: {said[-2000:]}" if said else ""))
        return None

    def alive(self):
        return self.process.poll() is None

    def windows(self):
        return [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]

    def window(self, caption, containing=None):
        """The top-level window with this caption (and a control of that role and name)."""
        def look():
            for window in self.windows():
                if window is None or window.name != caption:
                    continue
                if containing is None or find(window, *containing) is not None:
                    return window
            return None
        return wait_for(f'the window "{caption}"', look)

    def main_window(self):
        # The start-up picture bears the same name; the main window is the one with Open.
        return self.window(MAIN_CAPTION, ("push button", "Open"))

    def control(self, window, role, name):
        return wait_for(f'the {role} "{name}"', lambda: find(window, role, name))

    def press(self, window, name, action="Press", role="push button"):
        """Waits for the control to be enabled, then does its action."""
        control = self.control(window, role, name)
        wait_for(f'"{name}" enabled', lambda: is_enabled(control))
        if not do_action(control, action):
            raise AssertionError(f'"{name}" refused {action} (it offers {action_names(control)})')
        return control

    def write(self, window, name, text):
        """Writes a field's whole text through its editable-text interface."""
        field = self.control(window, "text", name)
        field.queryEditableText().setTextContents(text)
        wait_for(f'"{name}" reading "{text}"', lambda: text_of(field) == text)

    def answer_box(self, caption, button="OK"):
        box = self.window(caption, ("push button", button))
        self.press(box, button)
        wait_for(f'the box "{caption}" gone',
                 lambda: all(w is None or w.name != caption for w in self.windows()))

    def pick_file(self, path):
        """Answers the program's file dialog with a path, through its own controls."""
        dialog = self.window("Open Data File", ("text", "File name:"))
        self.write(dialog, "File name:", path)
        self.press(dialog, "Open")

    def describe_method1(self, info):
        """Answers the Data Information dialog for the first example: a heading line,
        Method 1, 12 observations of 3 goods; then OK."""
        self.press(info, "1", action="Toggle", role="radio button")
        self.press(info, "Method 1", action="Toggle", role="radio button")
        for field, value in (("Price Matrix rows", "12"), ("Price Matrix columns", "3"),
                             ("Quantity Matrix rows", "12"), ("Quantity Matrix columns", "3")):
            self.write(info, field, value)
        self.press(info, "OK")

    def wait_ended(self, seconds=WAIT_SECONDS):
        return self.process.wait(timeout=seconds)

    def stop(self):
        if self.alive():
            self.process.kill()
            self.process.wait()
        self._log.close()

    def log(self):
        with open(self.log_path, "rb") as log:
            return log.read().decode("utf-8", "replace")


@contextlib.contextmanager
def driving(program):
    """Runs the block on the program, which must then end by itself with status 0; it is
    stopped however the block ends, and its output is told when the block fails."""
    try:
        yield program
        code = program.wait_ended()
        if code != 0:
            raise AssertionError(f"the program ended with {code}")
    except BaseException:
        program.stop()
        sys.stderr.write("--- the program's output ---\n" + program.log())
        raise
    program.stop()
