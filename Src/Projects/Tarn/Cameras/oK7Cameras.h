#pragma once
// The game's cameras: the arena camera (the gameplay camera that frames one
// hero or two), the camera limit lines the scene lists, the combat arenas
// that cap the live enemies of their spawners, the top camera of the game
// pipeline's top view, and the cameras older levels still create (the rail
// camera, the old arena camera with its lurk areas).
//
// Main thread only.

#include "Tarn/Cameras/oK7ArenaCameraGo.h"
#include "Tarn/Cameras/oK7CameraArenaGo.h"
#include "Tarn/Cameras/oK7CameraLimitGo.h"
#include "Tarn/Cameras/oK7CameraRailGo.h"
#include "Tarn/Cameras/oK7CombatArenaGo.h"
#include "Tarn/Cameras/oK7EntityCpntCameraTop.h"
#include "Tarn/Cameras/oK7LurkArenaCameraGo.h"
