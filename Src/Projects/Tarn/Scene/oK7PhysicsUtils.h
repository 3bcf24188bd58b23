#pragma once
// The labels of the game's physics flags: the designer flags of the user
// flag word every physics object carries (bits 0 to 7) and the ground
// surface kinds.

#include "Kernel/Strings/oString.h"

struct oSK7PhysicsUserFlags
{
	static constexpr unsigned c_uLabelCount = 8;
	// Empty past the table.
	static oCTStr<char> GetLabel(unsigned bit);
};

struct oSSurfaceFlag
{
	enum EType : int
	{
		Earth,
		Grass,
		Water,
		Dirt,
		Stone,
		Snow,
		Ice,
		Wood,
		Count,
		None = -1,
	};
	static oCTStr<char> GetLabel(int kind);
};

// "No slide", "Force Slide", "Slip", "No Respawn Here", "Unused 4" ... "Unused 7".
extern oCTStr<char> const c_asK7PhysicUserFlagsLabel[oSK7PhysicsUserFlags::c_uLabelCount];
// "Earth", "Grass", "Water", "Dirt", "Stone", "Snow", "Ice", "Wood".
extern oCTStr<char> const c_asSurfaceFlagTypeLabels[oSSurfaceFlag::Count];
