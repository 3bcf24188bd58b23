#pragma once
// Two small spawning tools.
//
// The spawner value (oCEntityCpntSpawnerValue) hands a value of the
// spawning entity to every entity a sibling entity-spawner component makes
// while it is active (from the start by default), by writing it into the
// new entity's first constant value of a given name (any name when empty),
// when the kinds match. A spawned entity still waiting for its template has
// no components yet and receives nothing.
//
// The despawn (oCEntityCpntDespawn) removes its own entity when activated:
// the entity is destroyed at the next dispatch and freed in the despawn
// pass; its auto-deactivate is locked on. Main thread only.

#include "GameEntity/oEntityCpnt.h"

class oCEntityCpntEntitySpawner;

class oCEntityCpntSpawnerValueSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntSpawnerValueSettings, oIEntityCpntSettings, 292942574)
public:
	static constexpr unsigned c_uMinor = 1;

	// Activated on start; the picker kept to entity-spawner settings; a float 0.
	oCEntityCpntSpawnerValueSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the spawner picker, the target name, the value.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	bool GetDefaultActivateOnStart() const override { return true; }

	oCEntityCpntPicker m_oEntitySpawner;
	oCTString<char> m_sTargetCpntName;
	oCEntityCpntValuePicker m_oValue;
};

class oCEntityCpntSpawnerValue : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntSpawnerValue, oIEntityCpnt, 292942782)
public:
	oCEntityCpntSpawnerValue() = default;
	void Link() override;
	void Unlink() override;
	oCEntityCpntEntitySpawner* GetSpawner() const { return m_pSpawner; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnEntitySpawned(oCEntity& entity);

	oCEntityCpntEntitySpawner* m_pSpawner = nullptr; // the sibling
	bool m_bSubscribed = false;
	oCEntityCpntValueListener m_oValue;
};

class oCEntityCpntDespawnSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntDespawnSettings, oIEntityCpntSettings, 265043361)
public:
	oCEntityCpntDespawnSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }
};

class oCEntityCpntDespawn : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntDespawn, oIEntityCpnt, 265043379)
public:
	oCEntityCpntDespawn() = default;

protected:
	void InternActivate() override;
};
