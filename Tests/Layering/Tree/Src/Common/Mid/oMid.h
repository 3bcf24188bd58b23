#pragma once
#include "Low/oLow.h"
