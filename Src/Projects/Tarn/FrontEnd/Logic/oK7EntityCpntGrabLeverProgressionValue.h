#pragma once
// oCK7EntityCpntGrabLeverProgressionValue: a notched lever's travel brought
// onto another entity. It finds the lever controller on the entity of a
// spawner and publishes that controller's travel signal (a float from 0 to
// 1) again, unchanged and under the same id, so that its own entity's
// components (a gate, a platform, a gauge) pick it as a local value.
//
//     activate, spawner unset     -> switches itself off at once
//     activate, no lever yet      -> searches each pre-update (1000)
//     lever found                 -> its entity's destruction and its travel
//                                    followed; pre-update left
//     lever entity destroyed      -> forgotten; searching again
//     deactivate                  -> both calls removed; no search
//
// Only changes while attached are published: listeners keep their last
// value (or their default) while it searches. Stored settings (1.0) after
// the base: the lever's spawner. Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameEntity/oEntityValueUnion.h"

class oCEntity;

class oCK7EntityCpntGrabLeverProgressionValueSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntGrabLeverProgressionValueSettings, oIEntityCpntSettings, 295718586)
public:
	oCK7EntityCpntGrabLeverProgressionValueSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultActivateOnStart() const override { return false; }
	bool GetDefaultAutoDeactivate() const override { return false; }
	bool IsAutoDeactivateLocked() const override { return false; }

	// The first notched lever controller of the spawner's current entity
	// (any name, active or not); null without a resolved spawner, an entity
	// or a lever.
	oIEntityCpnt* GetLeverController() const;

	oCTGoPtr<oCEntitySpawnerGo> m_oLeverSpawner;
};

class oCK7EntityCpntGrabLeverProgressionValue : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntGrabLeverProgressionValue, oIEntityCpnt, 295718587)
public:
	static constexpr int c_iPreUpdatePriority = 1000;
	static constexpr int c_iProgressionSignalId = 295714575; // the lever's own id

	oCK7EntityCpntGrabLeverProgressionValue() = default;
	oCK7EntityCpntGrabLeverProgressionValueSettings const& Settings() const
	{
		return GetSettingsAs<oCK7EntityCpntGrabLeverProgressionValueSettings>();
	}
	void PreUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	oIEntityCpnt* GetLeverController() const { return m_pLeverController; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _Attach(oIEntityCpnt& lever);
	void _OnLeverDestroy(oCEntity& entity);
	void _OnLeverProgressionChange(oCEntityValueUnion const& value);

	oIEntityCpnt* m_pLeverController = nullptr; // not owned
	oTEntityValueSignal m_oProgressionSignal;
};
