/*
 * Defines the global manager object; static initialisers in other source files may run before it.
 */
#include "Physics/oPhysicUserFlagsMgr.h"

oCPhysicUserFlagsMgr g_oDefaultPhysicUserFlagsMgr;
