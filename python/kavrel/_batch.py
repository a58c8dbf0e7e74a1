"""The ``kavrel-batch`` command installed with the package: the program's own command line,
built with the package (kavrel/bin/kavrel-batch) and run in this process's place, so that
its output, its signals and its exit status are the program's."""

import os
import pathlib
import sys


def program() -> str:
    """The kavrel-batch built with this package."""
    return str(pathlib.Path(__file__).resolve().parent / "bin" / "kavrel-batch")


def main() -> None:
    path = program()
    if not os.access(path, os.X_OK):
        sys.exit(f"kavrel-batch: the program built with this package is missing ({path})")
    os.execv(path, [path, *sys.argv[1:]])
