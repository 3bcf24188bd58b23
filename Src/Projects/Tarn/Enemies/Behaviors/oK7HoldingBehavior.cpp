/*
 * Gives the holding and fleeing behaviors their shared direction helpers and older settings name.
 */
#include "Tarn/Enemies/Behaviors/oK7HoldingBehavior.h"

#include <cmath>

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityCpnt.h"
#include "Math/Vectors/oQuaternion.h"

char const* const oSK7HoldingBehavior::c_szOldClassName = "oCK7EntityCpntKeepPositionSettings";

oCVec3 oSK7HoldingBehavior::Forward(oIEntityCpnt const& cpnt) { return cpnt.GrabEntity().GetOrientation().ComputeAt(); }

oCVec3 oSK7HoldingBehavior::TurnAboutY(oCVec3 const& v, float angle)
{
	// A unit quaternion takes half the angle; v keeps its length and height.
	return oCQuaternion(0.f, std::sin(angle * 0.5f), 0.f, std::cos(angle * 0.5f)).TransformVector(v);
}
