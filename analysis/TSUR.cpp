#include "analysis/tsur.h"
