#pragma once
// The game's cameras: the arena camera (the gameplay camera that frames one
// hero or two), the camera limit lines the scene lists, and the combat
// arenas that cap the live enemies of their spawners.
//
// Main thread only.

#include "Tarn/Cameras/oK7CameraArenaGo.h"
#include "Tarn/Cameras/oK7CameraLimitGo.h"
#include "Tarn/Cameras/oK7CombatArenaGo.h"
