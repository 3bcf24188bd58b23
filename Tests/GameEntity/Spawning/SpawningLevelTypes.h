#pragma once
// Stored test types of the spawning level (Spawning.level.ot), beside the
// logic levels' recording component:
//
// oCTraceSpawnCpntSettings: on activation traces its entity as "#<n> at
// (x, y, z) rot (x, y, z, w)" (n counts every probe of the run), then every
// impulse the entity receives, "#<n> off" when deactivated and "#<n> gone"
// when it unlinks.
// oCSectorSwitchCpntSettings: on activation enables or disables a sector
// named by a go pointer (auto-deactivated).
// oCTraceCinematicCpntSettings: holds a cinematic's blocks; the component
// and its settings are the cinematic's users; while active it plays the
// timeline from its activation in its pre-update.
//
// oRunSpawningLevel runs a level file in the logic world with a navigation
// context, then traces the boxes the navigation world was asked to rebuild.

#include <string>

#include "Cinematic/oCinematic.h"
#include "GameEntity/Spawning/oEntitySector.h"
#include "GameEntity/oEntityCpnt.h"

class oCTraceSpawnCpntSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCTraceSpawnCpntSettings, oIEntityCpntSettings, 0x7E57C311)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
};

class oCTraceSpawnCpnt : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCTraceSpawnCpnt, oIEntityCpnt, 0x7E57C312)
public:
	void Link() override;
	void Unlink() override;
	static unsigned& Count();

protected:
	void InternActivate() override;
	void InternDeactivate() override { _Line("off"); }

private:
	void _OnImpulse(oCVec3 const& force, oCVec3 const& point);
	void _Line(std::string const& text) const;
	unsigned m_uId = 0;
};

class oCSectorSwitchCpntSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCSectorSwitchCpntSettings, oIEntityCpntSettings, 0x7E57C313)
public:
	oCSectorSwitchCpntSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the sector, enable.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCTGoPtr<oCEntitySectorGo> m_oSector;
	bool m_bEnable = true;
};

class oCSectorSwitchCpnt : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCSectorSwitchCpnt, oIEntityCpnt, 0x7E57C314)
protected:
	void InternActivate() override;
};

class oCTraceCinematicCpntSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCTraceCinematicCpntSettings, oIEntityCpntSettings, 0x7E57C315)
public:
	oCTraceCinematicCpntSettings() = default;
	~oCTraceCinematicCpntSettings() override;
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the blocks.
	bool Serialize(oISerializer& s) override;

	oCTVector<oICineBloc*> m_apBlocs; // owned
};

class oCTraceCinematicCpnt : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCTraceCinematicCpnt, oIEntityCpnt, 0x7E57C316)
public:
	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCCinematic m_oCinematic;
};

// Loads, starts, runs the frames at delta and stops; the whole trace.
bool oRunSpawningLevel(std::string const& path, unsigned frames, float delta, std::string& trace);
