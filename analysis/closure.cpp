#include "analysis/closure.h"
