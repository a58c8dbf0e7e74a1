// The solver's linear programming code takes SIGINT for itself while it solves: it puts a
// handler of its own in place (one that stops the solve) and the caller's back after. A
// Ctrl-C that came in that window went to the solver's handler and was lost to the
// program: Python's and R's interruption never heard it, and the command line did not
// end. In a panel of small programs, solved one after another in this process, the
// window is open much of the time.
//
// keepSigintFromSolver() points the solver libraries' calls of signal() (their imports of
// it, or the program's own where the solver is linked into it) at a function that leaves
// SIGINT's action as it is and sets any other signal's as signal() would; the program's
// handler then hears every Ctrl-C, and the solver never cuts a solve short for one (the
// program cancels its solves by its own flag). Done once, before the first solve and
// before any solver's process is forked; where the system's format of loaded programs is
// not known (other than ELF on x86-64 or AArch64), nothing is changed.
#pragma once

namespace kavrel::measures {

// Whether the solver's calls of signal() go to the program's function now.
bool keepSigintFromSolver() noexcept;

}  // namespace kavrel::measures
