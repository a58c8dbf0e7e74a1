#include "reports/result_panel.h"
