#include "reports/results_file.h"
