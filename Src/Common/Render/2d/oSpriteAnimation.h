#pragma once
// oCSpriteAnimDef: one named frame range of a sprite sheet with its frame
// rate. Given the seconds since the animation started it tells which frame
// to show and whether the animation is over:
//
//     oCSpriteAnimDef walk;                 // 25 fps, frames 0 to 9, looping
//     walk.ComputeOffset(0.39f);            // 9
//     walk.ComputeOffset(0.41f);            // 0: the loop went round
//     walk.m_bLoop = false;
//     walk.ComputeOffset(0.41f);            // 9, and IsFinished(0.41f)
//
// A range that holds no frame (end below start) or a rate that is not above
// 0 always shows the start frame, and such an animation that does not loop
// is finished as soon as it started (t > 0). A plain value: no virtual
// operations.

#include <cstdint>

#include "Kernel/Strings/oString.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"

class oCSpriteAnimDef
{
	oREFLECTED_CLASS(oCSpriteAnimDef, oCNullClass, 37378170)
public:
	// The version Serialize writes.
	static constexpr int32_t c_iVersion = 3;

	// The frame to show t seconds after the start.
	float ComputeOffset(float t) const;
	// Never when looping; else once t is past the last frame's end.
	bool IsFinished(float t) const;

	// Unnamed fields: the version, fps, start, end, loop, then the name
	// (version 2 on) and the flip (version 3 on). Fields older data lacks keep
	// their values.
	bool Serialize(oISerializer& s, char const* name = nullptr);

	oCTString<char> m_sName;
	float m_fFps = 25.f;  // frames per second
	int32_t m_iStart = 0; // first frame
	int32_t m_iEnd = 9;   // last frame, inclusive
	bool m_bLoop = true;
	bool m_bHorizontalFlip = false;

private:
	// Frames in the range, 0 when it holds none or the rate cannot play it.
	uint32_t _GetPlayableCount() const;
};

template <>
struct oSTSerialize<oCSpriteAnimDef>
{
	static bool Serialize(oISerializer& s, oCSpriteAnimDef& v, char const* name) { return v.Serialize(s, name); }
};
