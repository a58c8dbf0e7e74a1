// The program's version (the build's project version), for the front ends that are not
// programs of their own: the Python and R packages say it as theirs.
#pragma once

namespace kavrel::engine {

const char* programVersion();

}  // namespace kavrel::engine
