#include "analysis/garp.h"
