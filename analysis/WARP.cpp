#include "analysis/warp.h"
