#pragma once
// The scripted motions of the trail tests, shared by the recording-module
// trace and the Mesa frame: a blade swinging along an arc and a point
// zigzagging, both at 1/60 s a frame.
//
//     for (unsigned i = 0; i < oTrailArc::c_uFrames; ++i)
//         node.SetRotation(oTrailArc::Rotation(i)), ...run the frame...

#include <cmath>

#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"

namespace oTrailArc
{
	constexpr unsigned c_uFrames = 120;
	constexpr float c_fStep = 1.f / 60.f;
	constexpr float c_fPi = 3.14159265358979f;

	// Three quarters of a turn about Z in the first second, eased in and
	// out (so the blade starts and ends slower than the speed interval),
	// then held still while the ribbon fades.
	inline float Angle(unsigned frame)
	{
		float const t = frame < 60 ? float(frame) / 60.f : 1.f;
		return 1.5f * c_fPi * (0.5f - 0.5f * std::cos(c_fPi * t));
	}
	inline oCQuaternion Rotation(unsigned frame)
	{
		oCQuaternion q;
		q.SetFromAxisAngle(oCVec3(0.f, 0.f, 1.f), Angle(frame));
		return q;
	}

	// A zigzag across X: legs of 0.75 up and down Y at 3 units a second
	// along X, turning by 90 degrees at each corner.
	inline oCVec3 Zigzag(unsigned frame)
	{
		float const x = 3.f * c_fStep * float(frame);
		float const leg = 0.75f;
		float const phase = std::fmod(x, 2.f * leg);
		float const y = phase < leg ? phase : 2.f * leg - phase;
		return oCVec3(x, y, 0.f);
	}
} // namespace oTrailArc
