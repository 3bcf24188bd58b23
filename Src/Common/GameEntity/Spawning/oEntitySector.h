#pragma once
// Entity sectors: parts of a level whose spawners may have active entities
// only while the sector is enabled.
//
//     sector.Sc_SetEnabled();    // its spawners activate (or spawn) their entities
//     sector.Sc_SetDisabled();   // they deactivate them; nothing is destroyed
//
// Every sector starts disabled and is switched by script. A spawner level
// object naming a sector joins its list when it post-registers (taking the
// sector's flag at once) and leaves it when it unregisters; the list runs
// newest first. The scene's entity context can turn sectorization off as a
// whole, which makes every sector count as enabled: the disable-
// sectorization cinematic block does so while it runs (not counted: with
// two overlapping blocks the first to exit turns it back on). Disabling a
// sector while sectorization is off only stores the flag.
//
// A sector destroyed while spawners still list it unlinks them (and says
// so in the log); a spawner destroyed first leaves the list itself. Main
// thread only.

#include "Cinematic/oCineBloc.h"
#include "Game/Objects/oPosRotGo.h"
#include "Kernel/Containers/oList.h"
#include "Math/Geometry/oExtentUnion.h"

class oCEntitySceneContext;
class oCEntitySpawnerGo;

class oCEntitySectorGo : public oCPosRotGo, public oCTNodeListNode<oCEntitySectorGo, 0u>
{
	oREFLECTED_VIRTUAL_CLASS(oCEntitySectorGo, oCPosRotGo, 259510930)
public:
	static constexpr int c_iIsEnabledMethodId = 8106;
	static constexpr int c_iIsDisabledMethodId = 8107;
	static constexpr int c_iSetEnabledMethodId = 8111;
	static constexpr int c_iSetDisabledMethodId = 8112;

	oCEntitySectorGo();
	oCEntitySectorGo(oCEntitySectorGo const&) = delete;
	oCEntitySectorGo& operator=(oCEntitySectorGo const&) = delete;
	// Unlinks the spawners still listed.
	~oCEntitySectorGo() override;

	// The position-rotation part, then the extent.
	bool Serialize(oISerializer& s) override;
	// Joins the scene's entity context (newest first) and has it recount.
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// The extent's box (the unit box when it is empty or inverted), placed
	// by the current placement once started, else by the initial one.
	void GetWorldOBox(oCOBox3& box) const override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	bool GetEnabled() const { return m_bEnabled; }
	// A change notifies the spawners newest first and recounts, except a
	// disabling while sectorization is off, which is only stored.
	void SetEnabled(bool enabled);
	// From the context: each spawner is told !sectorizationOn || enabled.
	void ContextSectorizationEnablingChanged(bool sectorizationOn);

	bool Sc_IsEnabled() const { return m_bEnabled; }
	bool Sc_IsDisabled() const { return !m_bEnabled; }
	void Sc_SetEnabled() { SetEnabled(true); }
	void Sc_SetDisabled() { SetEnabled(false); }

	// The spawner list (spawner level objects call these).
	void _AddSpawner(oCEntitySpawnerGo& spawner);
	void _RemoveSpawner(oCEntitySpawnerGo& spawner);
	oCTNodeList<oCEntitySpawnerGo, 0u> const& GetSpawners() const { return m_oSpawners; }
	oCEntitySceneContext* GetEntityContext() const { return m_pContext; }
	// "<count> spawners left in sector when destroying."
	static void FormatSpawnersLeft(unsigned count, oCTString<char>& out);

	oCExtentUnion m_oExtent; // the box of half sizes 1

private:
	void _Notify(bool enabled);

	bool m_bEnabled = false;
	oCEntitySceneContext* m_pContext = nullptr; // while registered
	oCTNodeList<oCEntitySpawnerGo, 0u> m_oSpawners;
};

// Turns sectorization off from its entering to its exiting.
class oCDisableEntitySectorizationCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCDisableEntitySectorizationCineBloc, oIDurationCineBloc, 297523074)
public:
	oCDisableEntitySectorizationCineBloc() : oIDurationCineBloc(1.f) {}
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;

private:
	void _Disable(bool disable) const;
};
