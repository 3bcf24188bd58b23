#pragma once
// oCCamera: the camera model shared by the engine (position and the point
// looked at); the projection, frustum and picking grow here.

#include "Math/oVec.h"

class oCCamera
{
public:
	static constexpr unsigned int c_uClassId = 0x0000168F;

	void SetPosition(oCVec3 const& position) { m_oPosition = position; }
	void SetTarget(oCVec3 const& target) { m_oTarget = target; }
	oCVec3 const& GetPosition() const { return m_oPosition; }
	oCVec3 const& GetTarget() const { return m_oTarget; }

private:
	oCVec3 m_oPosition;
	oCVec3 m_oTarget;
};
