#pragma once
// The game's cameras as far as the game scene knows them: the arena camera,
// which may give its own far-sectorization distance, and the camera limits
// the scene keeps in an intrusive list.
//
// Main thread only.

#include "Game/Cameras/oCameraGo.h"

class oCK7CameraArenaGo : public oCCameraGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCK7CameraArenaGo, oCCameraGameObject, 0x0E83E150)
public:
	oCK7CameraArenaGo() = default;
	bool HasFarSectorizationDistance() const { return m_fFarSectorizationDistance > 0.f; }
	float m_fFarSectorizationDistance = 0.f; // 0: none
};

class oCK7CameraLimitGo;

// The scene's list of camera limits.
struct oSK7CameraLimitList
{
	oCK7CameraLimitGo* m_pFirst = nullptr;
	oCK7CameraLimitGo* m_pLast = nullptr;
	unsigned m_uCount = 0;
};

class oCK7CameraLimitGo
{
public:
	oCK7CameraLimitGo* m_pPrev = nullptr;
	oCK7CameraLimitGo* m_pNext = nullptr;
	oSK7CameraLimitList* m_pList = nullptr; // null while in none
};
