#include "Mid/oMid.h"
#include "High/oHigh.h"
