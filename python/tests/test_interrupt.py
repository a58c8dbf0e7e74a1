"""Ctrl-C stops kavrel.analyze: a real SIGINT sent to a Python process running a long
analysis ends it with KeyboardInterrupt within a moment, in each search, and the process
can analyse again afterwards."""

import os
import signal
import subprocess
import sys
import time

import pytest

# A child that analyses 300 observations of 4 goods (each search takes seconds there),
# says when it starts (once everything is imported, so that the signal finds the
# analysis), and on KeyboardInterrupt says so and runs a small analysis again.
CHILD = r"""
import random, signal, sys
# Ctrl-C raises KeyboardInterrupt, as in a terminal, even where this test was started with
# SIGINT ignored (a job in the background of a shell without job control)
signal.signal(signal.SIGINT, signal.default_int_handler)
sys.path.insert(0, {tests!r})
from conftest import random_data
import kavrel
prices, quantities = random_data(random.Random(5), 300, 4)
kavrel.analyze(prices[:5], quantities[:5], measures={measures!r})  # all imported
print("started", flush=True)
try:
    kavrel.analyze(prices, quantities, measures={measures!r}, draws={draws})
    print("finished", flush=True)
except KeyboardInterrupt:
    print("interrupted", flush=True)
    again = kavrel.analyze([[1.0, 2.0], [2.0, 1.0]], [[2.0, 1.0], [1.0, 2.0]])
    print("again", again.garp.violations, flush=True)
"""


# The searches that run longest, each signalled while it runs: the Houtman-Maks index
# after the CCEI and the power of measures="all", Varian's index, the money pump index
# and a power of many draws.
@pytest.mark.parametrize("measures,draws,delay", [
    ("all", 1000, 0.8),
    ("varian", 1000, 1.0),
    ("mpi", 1000, 1.0),
    ("power", 100_000_000, 1.0),
])
def test_sigint_stops_an_analysis_within_a_second(measures, draws, delay):
    code = CHILD.format(tests=os.path.dirname(__file__), measures=measures, draws=draws)
    child = subprocess.Popen([sys.executable, "-c", code], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline().strip() == "started"
        time.sleep(delay)
        assert child.poll() is None, "the analysis ended before the signal"
        os.kill(child.pid, signal.SIGINT)
        sent = time.monotonic()
        said = child.stdout.readline().strip()
        waited = time.monotonic() - sent
        # read on from the same buffered stream: communicate() would pass over what
        # readline() has already taken from the pipe
        rest, errors = child.stdout.read(), child.stderr.read()
        child.wait(timeout=60)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    assert said == "interrupted", errors
    assert waited < 2.0
    assert rest.split() == ["again", "0"] and child.returncode == 0, (rest, errors)


# The helper thread a run goes on is kept from call to call: a child of fork has none of
# its parent's, and threads of Python each have their own.
FORKED = r"""
import os, sys
import kavrel
data = ([[1.0, 2.0], [2.0, 1.0]], [[2.0, 1.0], [1.0, 2.0]])
kavrel.analyze(*data, measures="ccei")
child = os.fork()
if child == 0:
    r = kavrel.analyze(*data, measures="ccei")
    os._exit(0 if r.measures.ccei == 1.0 else 3)
_, status = os.waitpid(child, 0)
print(os.waitstatus_to_exitcode(status), kavrel.analyze(*data, measures="ccei").measures.ccei)
"""


def test_a_forked_child_and_many_threads_analyse_too(rng):
    done = subprocess.run([sys.executable, "-c", FORKED], capture_output=True, text=True,
                          timeout=60)
    assert done.stdout.split() == ["0", "1.0"], done.stderr
    import concurrent.futures

    import kavrel
    from conftest import random_data
    sets = [random_data(rng, 40, 3) for _ in range(8)]
    alone = [kavrel.analyze(p, q, measures=("ccei", "hm")).to_dict() for p, q in sets]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        together = list(pool.map(lambda d: kavrel.analyze(*d, measures=("ccei", "hm")).to_dict(),
                                 sets))
    assert together == alone
