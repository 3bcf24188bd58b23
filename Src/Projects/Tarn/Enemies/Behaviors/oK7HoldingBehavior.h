#pragma once
// What the four holding behaviours share: the one older settings name they
// all accept ("oCK7EntityCpntKeepPositionSettings", read as whichever of
// them the loader builds), the enemy's forward axis and turns about +y.

#include "Math/Vectors/oVec.h"

class oIEntityCpnt;

struct oSK7HoldingBehavior
{
	static char const* const c_szOldClassName;
	// The forward (+z) axis of the entity's orientation.
	static oCVec3 Forward(oIEntityCpnt const& cpnt);
	// v rotated about +y by angle (radians).
	static oCVec3 TurnAboutY(oCVec3 const& v, float angle);
};
