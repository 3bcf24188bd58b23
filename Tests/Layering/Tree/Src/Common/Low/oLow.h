#pragma once
// Its own module and system headers are always fine.
#include "Low/oLowOther.h"
#include <vector>
