#pragma once
// oCFogCameraModifier: blends the camera's fog towards a range and colour
// by the weight it is applied with, or switches the fog off. Camera blocks
// and camera objects hang it under a modifier host:
//
//     fog.m_oFogRange = oCFloatInterval(20.f, 80.f);
//     fog.m_bEnabled = true;      // false: the camera shows no fog
//     host.AddModifier(fog);
//
// The fog-enabled flag is written at any weight; the range and colour mix
// by it. Main thread only.

#include "Basis/oCameraModifier.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oInterval.h"

class oCFogCameraModifier : public oCCameraModifier
{
	oREFLECTED_VIRTUAL_CLASS(oCFogCameraModifier, oCCameraModifier, 201973452)
public:
	oCFogCameraModifier() = default;
	// The base settings, then range, colour and enabled flag.
	oCFogCameraModifier(oCFogCameraModifier const& other) = default;
	oCFogCameraModifier& operator=(oCFogCameraModifier const& other) = default;

	void Apply(oSTime const& time, oCCamera& camera, float weight) override;

	oCFloatInterval m_oFogRange = oCFloatInterval(0.f, 0.f); // start, end [Units: m]
	oCColor m_oFogColor = oCColor(1.f, 1.f, 1.f, 1.f);
	bool m_bEnabled = true;
};
