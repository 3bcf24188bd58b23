#pragma once
// oCK7EntityCpntEntityTeleport: a one-shot move of another spawner's entity
// to a locator of its own entity; with save-position on, its own entity's
// place is also written into the moved entity's saved-position record, so
// that the moved entity comes back there when it spawns again.
//
//     activate -> linked entity teleported to the locator (at along the
//                 locator's z row, up along its y row); the record written
//
// Nothing moves while the linked spawner has no entity; the component
// switches itself off after each activation either way. Stored (1.1): the
// settings base, the linked spawner, the locator, then (from minor 1) save
// position. Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "Render/Scene/oWorldLocator.h"

class oCK7EntityCpntEntityTeleportSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntEntityTeleportSettings, oIEntityCpntSettings, 287333901)
public:
	static constexpr unsigned c_uMinor = 1;

	oCK7EntityCpntEntityTeleportSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }

	// The linked spawner's entity, or null.
	oCEntity* GetLinkedEntity() const;

	oC3dGraphicObjectCpntLocator m_oTargetLocator;
	oCTGoPtr<oCEntitySpawnerGo> m_oLinkedEntity;
	bool m_bSavePosition = false;
};

class oCK7EntityCpntEntityTeleport : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntEntityTeleport, oIEntityCpnt, 287333900)
public:
	oCK7EntityCpntEntityTeleport() = default;
	oCK7EntityCpntEntityTeleportSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntEntityTeleportSettings>(); }

	void Link() override;
	void Unlink() override;

	// The linked entity to the locator; false when there is none.
	bool TeleportEntity();
	// The own entity's place into the linked entity's saved-position
	// record; false when it has none.
	bool EntitySavePos();

protected:
	void InternActivate() override;

private:
	oCWorldLocator m_oWorldLocator;
};
