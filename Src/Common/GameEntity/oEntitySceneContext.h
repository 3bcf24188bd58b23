#pragma once
// The entity service of one scene: the four update phases in which
// components and entities run, entity creation, the registry of spawners
// and their despawn pass, the spawner of entities that no level object owns,
// the scene-wide time-scale modifiers, the scene-wide named events and a
// waiting list that spreads costly work over frames.
//
//     oCEntitySceneContext context;
//     scene.AddSceneContext(context);           // the phases join the scene
//     scene.GameStart();                        // the own spawner registers
//     oCEntity* e = context.CreateNewEntity(settings);
//     oCEntitySpawnData data;
//     context.GrabOwnSpawner().AddSpawnableObject(*e, data);
//     scene._GameUpdate(frame, options);        // the scene runs the phases
//
// One frame, in the scene's scheduler (higher priority first):
//    7000  pre-update sub-scheduler, then the scene's messages
//    6000  step sub-scheduler once per sub-step of at most 0.04 s (the last
//          one takes the remainder, even a tiny one; a zero frame runs once
//          with 0), the messages after each sub-step
//   -3000  post-update sub-scheduler, then the messages
//   -9000  last-update sub-scheduler, the messages, the despawn pass (every
//          registered spawner from the newest), the waiting list's turns
// Tests and tools may run a phase by hand (RunPreUpdate...) and listen to
// m_oPassSignal, which names every pass as it ends.
//
// Time scale: the scene's time scale is the product of the time-scale
// modifiers' float values, recomputed at every change and, while there is a
// modifier, every frame in the scene's pre-update scheduler (priority 500);
// with none left it is exactly 1.0.
//
// A spawner that unregisters with despawns still queued has them processed
// then, so no destroyed entity outlives its spawner's registration. Every
// spawner must have unregistered before the context is destroyed. Sectors
// are stored by spawners but not yet bound by the context. Main thread only.

#include "Basis/oGameScene.h"
#include "Game/Objects/oSpawner.h"
#include "GameEntity/oEntityModifiers.h"
#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Runtime/oWaitingTicket.h"
#include "Render/Module/oSectorStats.h"

class oCEntity;
class oCEntitySectorGo;
class oCEntitySettings;
class oCGameNamedEvent;
class oCGameScene;
class oCMessenger;
class oCMessageRelay;
class oCSceneGraph;

class oCEntitySceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCEntitySceneContext, oIGameSceneContext, 244036451)
public:
	enum EPhase : unsigned
	{
		PreUpdate = 0,
		StepUpdate = 1,
		PostUpdate = 2,
		LastUpdate = 3,
		PhaseCount = 4,
	};
	// What m_oPassSignal names, once each pass has run.
	enum EPass : unsigned
	{
		PassPhase = 0,    // a phase's sub-scheduler (one sub-step of the step phase)
		PassDispatch = 1, // the scene's messages
		PassDespawn = 2,  // the despawn pass
		PassWaitingList = 3,
	};

	static constexpr int c_aiPhasePriorities[PhaseCount] = {7000, 6000, -3000, -9000};
	static constexpr float c_fMaxSubStep = 0.04f;
	static constexpr int c_iTimeScaleStepPriority = 500;
	static constexpr int c_iTimeScaleTempModPriority = 400;
	static constexpr unsigned c_uWaitingTurnsPerUpdate = 16;
	static constexpr unsigned c_uWaitingMaxUpdatesPerTurn = 3;
	static constexpr int c_iSectorDebugFlag = 263644522;

	oCEntitySceneContext();
	oCEntitySceneContext(oCEntitySceneContext const&) = delete;
	oCEntitySceneContext& operator=(oCEntitySceneContext const&) = delete;
	// Leaves its scene; despawns what the own spawner still holds.
	~oCEntitySceneContext() override;

	// Messenger, own spawner, waiting list, time-scale holder, the "Entity
	// Sector" debug-draw flag, then the four phase steps.
	void AddToScene(oIGameScene& scene) override;
	// The reverse; the own spawner's entities are despawned.
	void RemoveFromScene(oIGameScene& scene) override;
	// Registers the own spawner.
	void PreGameStart() override;
	// Despawns the own spawner's entities and unregisters it.
	void PostGameStop() override;
	// Every entity of the own spawner.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// A new entity of the template, in no spawner yet: the caller hands it
	// to a spawner, which initialises it.
	oCEntity* CreateNewEntity(oCEntitySettings const& settings) const;

	// --- spawners ----------------------------------------------------------------------
	// At the head of the list; a spawner already listed is left in place.
	void RegisterSpawner(oCSpawner& spawner);
	// Processes its queued despawns, then takes it out; one of no list or
	// another context's is left alone.
	void UnregisterSpawner(oCSpawner& spawner);
	// The queued despawns of every registered spawner, newest first (and of
	// the own spawner while the game has not started it).
	void ProcessDespawnRequest();
	oCTNodeList<oCSpawner> const& GetSpawners() const { return m_oSpawners; }
	oCSpawner& GrabOwnSpawner() { return m_oOwnSpawner; }
	// Despawns every object of the own spawner at once. Meanwhile
	// IsDespawningAll() tells their listeners that the objects go with the
	// scene (a level change, the game's stop), not by any death of theirs.
	void DespawnAllOwn();
	bool IsDespawningAll() const { return m_bDespawningAll; }

	// --- phases ------------------------------------------------------------------------
	// One phase as the scene runs it (see above).
	void RunPreUpdate(oSTime const& time) { _RunPhase(PreUpdate, time); }
	void RunStepUpdate(oSTime const& time);
	void RunPostUpdate(oSTime const& time) { _RunPhase(PostUpdate, time); }
	void RunLastUpdate(oSTime const& time);
	void DispatchMessages();

	oCScheduler& GrabPhaseScheduler(EPhase phase) { return m_aPhases[phase]; }
	oCScheduler& GrabPreUpdateScheduler() { return m_aPhases[PreUpdate]; }
	oCScheduler& GrabStepUpdateScheduler() { return m_aPhases[StepUpdate]; }
	oCScheduler& GrabPostUpdateScheduler() { return m_aPhases[PostUpdate]; }
	oCScheduler& GrabLastUpdateScheduler() { return m_aPhases[LastUpdate]; }
	oCMessenger* GetMessenger() const { return m_pMessenger; }
	// A message to the relay, queued once the dispatch of the phase that
	// runs now (or the next one) has ended, so that the dispatch after sends
	// it: for a target that must not run twice in one dispatch.
	void AddMessageAfterDispatch(oCMessageRelay& relay) { m_apAfterDispatch.AddCopy(&relay); }
	// Drops what waits for the relay.
	void RemoveMessagesAfterDispatch(oCMessageRelay const& relay);
	// The scene's graph when the scene is a game scene, else null.
	oCSceneGraph* GetSceneGraph() const { return m_pSceneGraph; }
	// The scene as a game scene (null for another kind of scene).
	oCGameScene* GetGameScene() const { return m_pGameScene; }
	oCWaitingList& GrabWaitingList() { return m_oWaitingList; }

	// --- sectorization -----------------------------------------------------------
	// At the head of the list (sectors register themselves).
	void _RegisterSector(oCEntitySectorGo& sector);
	void _UnregisterSector(oCEntitySectorGo& sector);
	oCTNodeList<oCEntitySectorGo, 0u> const& GetSectors() const { return m_oSectors; }
	bool IsSectorizationOn() const { return m_bSectorizationOn; }
	// Stores the block's flag; sectorization is on exactly while neither
	// disable flag is set.
	void DisableSectorizationFromCineBloc(bool disable);
	// A change tells every sector, newest first; the state is published
	// in every case.
	void _SetSectorizationState(bool on);
	// Counts enabled sectors and the spawners of enabled and of all sectors,
	// and publishes them.
	void RecomputeActiveSectorsCount();
	unsigned GetEnabledSectorCount() const { return m_oSectorStats.m_uEnabledSectors; }
	oSSectorStats const& GetSectorStats() const { return m_oSectorStats; }

	// --- time scale --------------------------------------------------------------------
	// Float modifiers whose product scales the scene's frame time.
	oCEntityModifiersHolder& GrabTimeScaleModifiers() { return m_oTimeScale; }
	bool IsInTimeScaleStep() const { return m_bTimeScaleStep; }
	// The product of the holder's float modifiers, from 1.0.
	float ComputeTimeScale() const;

	// --- named events ------------------------------------------------------------------
	// Calls the scene-wide named-event signal.
	void TriggerEvent(oCGameNamedEvent const& event) { m_oNamedEventSignal.Call(event); }
	oCTCallSafeSignal1<oCGameNamedEvent const&> m_oNamedEventSignal;

	// Each pass once it has run: what ran, with the time it ran with.
	oCTCallSignal2<EPass, oSTime const&> m_oPassSignal;

	void _TimeScaleUpdate(oSTime const& time);
	void _OnPreUpdateStep(oSTime const& time) { RunPreUpdate(time); }
	void _OnStepUpdateStep(oSTime const& time) { RunStepUpdate(time); }
	void _OnPostUpdateStep(oSTime const& time) { RunPostUpdate(time); }
	void _OnLastUpdateStep(oSTime const& time) { RunLastUpdate(time); }

private:
	void _RunPhase(EPhase phase, oSTime const& time);
	void _Pass(EPass pass, oSTime const& time)
	{
		if (!m_oPassSignal.IsEmpty())
			m_oPassSignal.Call(pass, time);
	}
	void _OnTimeScaleChanged(oCEntityModifiersHolder const& holder);
	void _ApplyTimeScale(float scale);

	oCMessenger* m_pMessenger = nullptr;   // the scene's
	oCSceneGraph* m_pSceneGraph = nullptr; // the scene's
	oCGameScene* m_pGameScene = nullptr;   // the scene when it is a game scene
	oCEntityModifiersHolder m_oTimeScale;
	bool m_bTimeScaleStep = false;
	bool m_bDespawningAll = false;
	oCSpawner m_oOwnSpawner;
	oCTNodeList<oCSpawner> m_oSpawners; // newest first
	oCCallScheduleStep m_aSteps[PhaseCount];
	oCScheduler m_aPhases[PhaseCount];
	oCWaitingList m_oWaitingList;
	oCTVector<oCMessageRelay*> m_apAfterDispatch; // not owned
	oCTNodeList<oCEntitySectorGo, 0u> m_oSectors; // newest first
	bool m_bSectorizationOn = true;
	bool m_bSectorizationDisabledByCine = false;
	bool m_bSectorizationDisabled = false; // the second switch: nothing sets it
	oSSectorStats m_oSectorStats;
	void _PublishSectorStats();
};

// The entity context of a scene, null before one was added.
oCEntitySceneContext* oGetEntityContext(oIGameScene const& scene);
