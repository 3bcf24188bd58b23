#include "Low/oLow.h"

#include "Mid/oMid.h"
