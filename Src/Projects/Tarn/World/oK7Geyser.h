#pragma once
// The geyser controller, as the heroes know it yet: the class that marks an
// entity as a geyser, whose collision volume a falling hero's shadow ray
// looks for. The column's cycle and lift are not built: its settings hold
// the common component fields only, and a stored geyser of a later minor
// (with the column's fields) is refused rather than read in part.
//
//     if (entity.FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntGeyserController>::MetaClass(), oCHashId(), false))
//         ... // a geyser
//
// Main thread only.

#include "GameEntity/oEntityCpnt.h"

class oCK7EntityCpntGeyserControllerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntGeyserControllerSettings, oIEntityCpntSettings, 289818201)
public:
	static constexpr unsigned c_uMinor = 0;

	oIMetaClass const* GetCpntMetaClass() const override;
	// False for a stored minor above c_uMinor: its fields are not known here.
	bool Serialize(oISerializer& s) override;
	int GetDisplayPriority() const override { return 1000; }
};

class oCK7EntityCpntGeyserController : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntGeyserController, oIEntityCpnt, 289818202)
public:
	oCK7EntityCpntGeyserController() = default;
};
