/*
 * Hands out the KAVREL_VERSION text, fixed when this is compiled.
 */
#include "engine/version.h"

namespace kavrel::engine {

const char* programVersion() {
    return KAVREL_VERSION;
}

}  // namespace kavrel::engine
