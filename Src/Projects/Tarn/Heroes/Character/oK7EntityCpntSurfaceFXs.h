#pragma once
// The surface effects of a character: which effect component of the entity
// plays for each kind of ground (oSSurfaceFlag::EType), asked by whoever
// knows the ground, the footstep cinematic block first of all. The table
// of kinds and effect components is still to come: until it lands no kind
// has an effect, so PlayFx plays nothing and says so.
//
//     if (auto* fx = ...FindFirstEntityCpnt(surface effects class))
//         fx->PlayFx(oSSurfaceFlag::EType(physic->m_iGroundSurfaceFlag));
//
// Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

class oCK7EntityCpntSurfaceFXsSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntSurfaceFXsSettings, oIEntityCpntSettings, 295863214)
public:
	oCK7EntityCpntSurfaceFXsSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
};

class oCK7EntityCpntSurfaceFXs : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntSurfaceFXs, oIEntityCpnt, 295863215)
public:
	oCK7EntityCpntSurfaceFXs() = default;
	// Activates the effect listed for the kind; true when one was found.
	virtual bool PlayFx(oSSurfaceFlag::EType kind) { return false; }
};
