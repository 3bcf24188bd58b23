#pragma once
// Whether stored placements and sizes hold finite numbers: reads refuse
// the others, which no box, matrix or layout survives.

#include <cmath>

#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"

inline bool oLookIsFinite(float v) { return std::isfinite(v); }
inline bool oLookIsFinite(oCVec2 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY); }
inline bool oLookIsFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }
inline bool oLookIsFinite(oCQuaternion const& q)
{
	return std::isfinite(q.m_fX) && std::isfinite(q.m_fY) && std::isfinite(q.m_fZ) && std::isfinite(q.m_fW);
}
