#include "Low/oLow.h"
#include "High/oHigh.h"
