#pragma once
// The surface effects component: which effect component of the entity
// plays on which kind of ground. It has no state and no update; whoever
// knows the ground asks it (the footstep of a walk cycle):
//
//     oCK7EntityCpntSurfaceFXs::PlayFootStepFx(entity);   // on ground only
//     fxs->PlayFx(oSSurfaceFlag::Stone);                  // the first "Stone" entry
//
// The first entry of a kind wins; an entry whose effect component is gone
// plays nothing. Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/Look/oEntityCpntFx.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

class oCK7SurfaceFx : public oISerializable, public oCGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oCK7SurfaceFx, oISerializable, 295863209)
public:
	oCK7SurfaceFx() = default;
	oCK7SurfaceFx(oCK7SurfaceFx const&) = delete;
	oCK7SurfaceFx& operator=(oCK7SurfaceFx const&) = delete;

	// The kind (a value outside the kinds fails the read), the picker.
	bool Serialize(oISerializer& s) override;
	// The picker's owner and its filter to effect components.
	void SetOwner(oIEntityCpntSettings& owner);

	oSSurfaceFlag::EType m_eSurfaceFlag = oSSurfaceFlag::Earth;
	oCEntityCpntPicker m_oFxPicker;
};

class oCK7EntityCpntSurfaceFXsSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntSurfaceFXsSettings, oIEntityCpntSettings, 295863214)
public:
	oCK7EntityCpntSurfaceFXsSettings() = default;
	oCK7EntityCpntSurfaceFXsSettings(oCK7EntityCpntSurfaceFXsSettings const&) = delete;
	~oCK7EntityCpntSurfaceFXsSettings() override;
	oIMetaClass const* GetCpntMetaClass() const override;

	// The base, the entries; read entries get their owner and filter again.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	// The picker of the first entry of that kind; null when none.
	oCEntityCpntPicker const* GrabCpntPicker(oSSurfaceFlag::EType kind) const;
	// A new entry of that class (oCK7SurfaceFx or derived), owned; null for
	// another class.
	oCK7SurfaceFx* Ui_AddEntryClass(oIMetaClass const& cls);
	void Ui_RemoveIndexedGenerator(unsigned index);

	oCTVector<oCK7SurfaceFx*> m_aSurfaceFxs; // owned, in lookup order
};

class oCK7EntityCpntSurfaceFXs : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntSurfaceFXs, oIEntityCpnt, 295863215)
public:
	oCK7EntityCpntSurfaceFXsSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntSurfaceFXsSettings>(); }

	// Activates the kind's effect component; false without an entry or
	// without its component. Virtual for the doubles of tests.
	virtual bool PlayFx(oSSurfaceFlag::EType kind);
	// What that component plays: its first running effect, or null.
	oCScheduledVfx* GrabVfxPtr(oSSurfaceFlag::EType kind) const;
	// Its set-up run-times, or null.
	oCTVector<oCEntityCpntFxSetupRt*> const* GrabFxSetupRts(oSSurfaceFlag::EType kind) const;

	// The footstep (the footstep cinematic block's): with the entity's
	// physics on ground of a known kind and a surface effects component,
	// the effect of that kind. False otherwise.
	static bool PlayFootStepFx(oCEntity& entity);

private:
	oCEntityCpntFx* _FindFx(oSSurfaceFlag::EType kind) const;
};
