#pragma once
// Settings records that travel with cameras:
//
//     oCClearSettings       a view's clear colour
//     oCFogSettings         distance fog as camera objects store it; a plain
//                           value written inside its owner's record:
//                               bool oCMyCameraGo::Serialize(oISerializer& s)
//                               {   ... && m_oFog.Serialize(s, "m_oFog"); }
//     oCEditorMemoCamera    camera placements the level editor remembers
//
// A read that fails (a truncated record, a value that is not a finite
// number) answers false with an error and leaves the record as it was.

#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSerializer.h"

// Shared by the camera records' reads: whether every component is finite,
// and the refusal (an error naming the source and the record; false).
bool oCameraRecordIsFinite(oCVec3 const& v);
bool oCameraRecordRefuse(oISerializer& s, char const* record);

class oCClearSettings
{
	oREFLECTED_CLASS(oCClearSettings, oCNullClass, 71758212)
public:
	static constexpr unsigned c_uColorAttributeId = 0x0446F2D5;

	oCColor m_cClearColor = oCColor(0.f, 0.f, 0.f, 0.f);
};

class oCFogSettings
{
	oREFLECTED_CLASS(oCFogSettings, oCNullClass, 5777)
public:
	// A version word 0 (ignored when read), the colour, near, far, enabled.
	bool Serialize(oISerializer& s, char const* name);

	oCColor m_cColor = oColors::White;
	float m_fNear = 200.f; // metres
	float m_fFar = 400.f;  // metres
	bool m_bEnabled = false;
};

class oCEditorMemoCamera : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCEditorMemoCamera, oISerializable, 0x01ED95A8)
public:
	static constexpr unsigned c_uVectorCount = 8;

	// The base part, the current placement (position, look-at point), then,
	// from minor 1, three remembered placements.
	bool Serialize(oISerializer& s) override;

	// Pairs of position and look-at point; the first pair is the current one.
	oCVec3 m_av3Vectors[c_uVectorCount];
};
