#pragma once
// oCGoCptVirtualStick: a two-axis steering input for its owner, read from a
// virtual stick state (the first pad's left stick, or the direction keys
// while one is held) through a dead zone:
//
//     oCGoCptVirtualStick m_oStick;                 // member of a level object
//     AddExistingComponent(m_oStick, oCTStrLiteral<char>("Stick"));
//     oCVec2 s = m_oStick.GetAbsolutePosition();    // x right, y down
//     oCVec2 d = m_oStick.ComputeViewRelatedPosition(camera); // world (x, z)
//
// The absolute position zeroes each axis within the dead zone on its own;
// the view-related ones zero the whole stick within it (radially), so a
// stick near one axis keeps a direction there but not an absolute value.
//
// Stored form (minor 0): the component part, the stick state, the dead
// zone; a dead zone that is not finite is refused. No per-frame work, no
// saved state. Main thread only.

#include "Engine/Objects/oGoComponent.h"
#include "Input/oInputPad.h"

class oCCamera;

class oCGoCptVirtualStick : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptVirtualStick, oCGoComponent, 23535661)
public:
	oCGoCptVirtualStick() : m_oStickState(true, oCInputVirtualStickState::c_uLoadedPad) {}
	oCGoCptVirtualStick(oCGoCptVirtualStick const&) = delete;
	oCGoCptVirtualStick& operator=(oCGoCptVirtualStick const&) = delete;

	bool Serialize(oISerializer& s) override;

	// The stick, each axis within the dead zone read as 0.
	oCVec2 GetAbsolutePosition() const;
	// (world x, world z) of the stick turned into the camera's flat frame;
	// (0, 0) within the dead zone radially.
	oCVec2 ComputeViewRelatedPosition(oCCamera const& camera) const;
	// With the owner's game camera (its free camera while that is on);
	// (0, 0) without a game.
	oCVec2 ComputeViewRelatedPosition() const;
	// The view-related direction expressed for an object heading by angle.
	oCVec2 ComputeObjectRelatedFlatPosition(oCCamera const& camera, float angle) const;

	oCInputVirtualStickState m_oStickState;
	float m_fDeadZone = 0.4f;
};
