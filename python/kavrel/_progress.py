"""The progress of a long panel: a tqdm bar where tqdm is installed, else a line on
standard error."""

import sys
import time

# A panel shows its progress by default only once it has run this long, and only to a
# terminal: short runs and logs stay quiet.
QUIET_FOR = 2.0


class Progress:
    """Called by the engine now and then with (done, subjects), on the calling thread.

    shown: True from the start, None once the run has taken QUIET_FOR seconds and when
    standard error is a terminal.
    """

    def __init__(self, shown):
        self._start = time.monotonic()
        self._shown = shown
        self._bar = None
        self._line = False
        self._last = 0.0
        self._terminal = sys.stderr.isatty()

    @staticmethod
    def wanted(shown):
        """Whether a run asked to show its progress so (True, None or False) may show it."""
        return shown is True or (shown is None and sys.stderr.isatty())

    def __call__(self, done, subjects):
        now = time.monotonic()
        if self._shown is None and now - self._start < QUIET_FOR:
            return
        if self._bar is None and not self._line:
            self._open(subjects)
        if self._bar is not None:
            self._bar.update(done - self._bar.n)
        elif self._terminal or now - self._last >= QUIET_FOR or done == subjects:
            self._last = now
            end = "\r" if self._terminal else "\n"
            sys.stderr.write(f"kavrel.panel: {done:,} of {subjects:,} subjects "
                             f"({100 * done // max(subjects, 1)}%){end}")
            sys.stderr.flush()

    def _open(self, subjects):
        try:
            from tqdm import tqdm
        except ImportError:
            self._line = True
            return
        self._bar = tqdm(total=subjects, desc="kavrel.panel", unit=" subjects")

    def close(self):
        if self._bar is not None:
            self._bar.close()
        elif self._line and self._terminal:
            sys.stderr.write("\n")
            sys.stderr.flush()
