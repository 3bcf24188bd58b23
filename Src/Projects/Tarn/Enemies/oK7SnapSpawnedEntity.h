#pragma once
// The snap-spawned entity: glues the first entity that a sibling enemy
// spawner spawns (a shield, a mount, ...) to that spawner's spawn locator.
// Activated, it makes the spawner spawn once, keeps the sub-entity on the
// locator every frame (PostUpdate 99), moves it along at once whenever its
// own entity is placed, and relays named events: an event of the own
// entity named prefix + one character + name reaches the sub-entity as
// name (with "SUB": "SUB_ATTACK" arrives as "ATTACK"; "SUB" and "SUB_" are
// not relayed).
//
//     "ENTITY_LINKED" / "ENTITY_UNLINKED"  raised on the sub-entity
//     "ENTITY_SLEEP" / "ENTITY_WAKE"       heard on the own entity: the
//                                          gluing pauses (the carrier's
//                                          moves still carry it)
//
// Deactivated, it lets go: an upright sub-entity (up.y > 0.9) is tipped
// over about its own Z axis by -1.4159265 rad (about -81 degrees, kept as
// stored content expects it: not a right angle), a lying one keeps its
// orientation. The sub-entity stays with the component; the next
// activation links it again without spawning. Main thread only.

#include "GameEntity/oEntity.h"
#include "Kernel/Strings/oString.h"

class oCGameNamedEvent;
class oCK7EntityCpntEnemySpawner;

class oCK7EntityCpntSnapSpawnedEntitySettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntSnapSpawnedEntitySettings, oIEntityCpntSettings, 292081516)
public:
	static char const* const c_szDefaultPrefix; // "SUB"

	oCK7EntityCpntSnapSpawnedEntitySettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultActivateOnStart() const override { return true; }
	// The picker, the prefix; the hint is rebuilt.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	void RebuildHint();

	oCEntityCpntPicker m_oSpawnerCpnt;
	oCTString<char> m_sEventPrefix;
	oCTString<char> m_sEventHint; // not stored: the prefix and c_sYourMsgString
};

class oCK7EntityCpntSnapSpawnedEntity : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntSnapSpawnedEntity, oIEntityCpnt, 292081517)
public:
	static char const* const c_sLinkMsgString;   // "ENTITY_LINKED"
	static char const* const c_sUnlinkMsgString; // "ENTITY_UNLINKED"
	static char const* const c_sSleepMsgString;  // "ENTITY_SLEEP"
	static char const* const c_sWakeMsgString;   // "ENTITY_WAKE"
	static char const* const c_sYourMsgString;   // "_<SUB_ENTITY_RECEIVED_MSG>"
	static constexpr int c_iPostUpdatePriority = 99;
	// Above this up.y the released sub-entity is tipped over.
	static constexpr float c_fUprightY = 0.9f;
	// The release turn about the sub-entity's Z axis: -1.4159265 rad.
	static constexpr float c_afReleaseTurn[4] = {0.f, 0.f, 0.65028787f, -0.7596879f}; // x, y, z, w

	oCK7EntityCpntSnapSpawnedEntitySettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntSnapSpawnedEntitySettings>(); }

	void Link() override;
	void Unlink() override;
	void PostUpdate(oSTime const& time) override;

	oCEntity* GetSubEntity() const { return m_pSubEntity; }
	bool IsSleeping() const { return m_bSleeping; }
	oCVec3 const& GetSubOffset() const { return m_v3SubOffset; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _Glue();
	void _OnPositionSet(oCVec3 const& position);
	void _OnNamedEvent(oCGameNamedEvent const& event);
	void _OnSubDestroyed(oCEntity& entity);
	void _Raise(char const* name);

	oCK7EntityCpntEnemySpawner* m_pSpawner = nullptr; // not owned
	oCEntity* m_pSubEntity = nullptr;                 // not owned: the spawner's
	bool m_bSleeping = false;
	oCVec3 m_v3SubOffset = oCVec3(0.f, 0.f, 0.f); // in the own entity's frame
	bool m_bPositionCallback = false;
};
