#include "data/reader.h"
