#include "Tarn/Scene/oK7PhysicsUtils.h"

oCTStr<char> const c_asK7PhysicUserFlagsLabel[oSK7PhysicsUserFlags::c_uLabelCount] = {
	oCTStrLiteral<char>("No slide"),
	oCTStrLiteral<char>("Force Slide"),
	oCTStrLiteral<char>("Slip"),
	oCTStrLiteral<char>("No Respawn Here"),
	oCTStrLiteral<char>("Unused 4"),
	oCTStrLiteral<char>("Unused 5"),
	oCTStrLiteral<char>("Unused 6"),
	oCTStrLiteral<char>("Unused 7"),
};

oCTStr<char> const c_asSurfaceFlagTypeLabels[oSSurfaceFlag::Count] = {
	oCTStrLiteral<char>("Earth"),
	oCTStrLiteral<char>("Grass"),
	oCTStrLiteral<char>("Water"),
	oCTStrLiteral<char>("Dirt"),
	oCTStrLiteral<char>("Stone"),
	oCTStrLiteral<char>("Snow"),
	oCTStrLiteral<char>("Ice"),
	oCTStrLiteral<char>("Wood"),
};

oCTStr<char> oSK7PhysicsUserFlags::GetLabel(unsigned bit)
{
	return bit < c_uLabelCount ? c_asK7PhysicUserFlagsLabel[bit] : oCTStr<char>();
}

oCTStr<char> oSSurfaceFlag::GetLabel(int kind)
{
	return kind >= 0 && kind < Count ? c_asSurfaceFlagTypeLabels[kind] : oCTStr<char>();
}
