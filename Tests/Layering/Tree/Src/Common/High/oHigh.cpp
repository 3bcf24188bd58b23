// Low comes through Mid; angle brackets count too.
#include "Game/oGame.h"
#include <Low/oLow.h>
#include <Mid/oMid.h>
