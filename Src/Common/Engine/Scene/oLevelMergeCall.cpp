#include "Engine/Scene/oLevelMergeCall.h"

// Constant-initialised: hooks may fill it during static start-up.
constinit oCLevelMergeCall g_oLevelMergeCall;
