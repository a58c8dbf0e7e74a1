#include "data/info_dialog.h"
