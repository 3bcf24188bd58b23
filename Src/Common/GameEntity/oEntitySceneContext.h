#pragma once
// The entity service of one scene: the four update phases in which
// components and entities run, entity creation, and the spawner of entities
// that no level object owns.
//
//     oCEntitySceneContext context;
//     scene.AddSceneContext(context);           // phases join the scene
//     oCEntity* e = context.CreateNewEntity(settings);
//     oCEntitySpawnData data;
//     context.GrabOwnSpawner().AddSpawnableObject(*e, data);
//     context.RunPreUpdate(time);               // each phase: its sub-scheduler,
//     context.RunStepUpdate(time);              // then the scene's messages
//     context.RunPostUpdate(time);
//     context.RunLastUpdate(time);              // ... and the despawn pass
//
// Every spawner of entities hands the context to its objects as their spawn
// context. Only what entities and components need is here so far: the phase
// steps in the scene's scheduler, sub-steps and time-scale modifiers come
// with the scene's own entity pass. Main thread only.

#include "Basis/oGameScene.h"
#include "Game/oSpawner.h"

class oCEntity;
class oCEntitySettings;
class oCMessenger;
class oCSceneGraph;

class oCEntitySceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCEntitySceneContext, oIGameSceneContext, 244036451) public : enum EPhase : unsigned {
		PreUpdate = 0,
		StepUpdate = 1,
		PostUpdate = 2,
		LastUpdate = 3,
		PhaseCount = 4,
	};

	oCEntitySceneContext();
	oCEntitySceneContext(oCEntitySceneContext const&) = delete;
	oCEntitySceneContext& operator=(oCEntitySceneContext const&) = delete;
	// Despawns what the own spawner still holds.
	~oCEntitySceneContext() override;

	// Takes the scene's messenger and hands itself to the own spawner.
	void AddToScene(oIGameScene& scene) override;
	// Despawns the own spawner's entities, forgets the messenger.
	void RemoveFromScene(oIGameScene& scene) override;
	void PostGameStop() override { m_oOwnSpawner.DespawnAll(); }

	// A new entity of the template, in no spawner yet.
	oCEntity* CreateNewEntity(oCEntitySettings const& settings) const;

	// One run of a phase's sub-scheduler, then the messages; the last update
	// also runs the despawn pass of the own spawner.
	void RunPreUpdate(oSTime const& time) { _RunPhase(PreUpdate, time); }
	void RunStepUpdate(oSTime const& time) { _RunPhase(StepUpdate, time); }
	void RunPostUpdate(oSTime const& time) { _RunPhase(PostUpdate, time); }
	void RunLastUpdate(oSTime const& time);
	void DispatchMessages();

	oCScheduler& GrabPhaseScheduler(EPhase phase) { return m_aPhases[phase]; }
	oCScheduler& GrabPreUpdateScheduler() { return m_aPhases[PreUpdate]; }
	oCScheduler& GrabStepUpdateScheduler() { return m_aPhases[StepUpdate]; }
	oCScheduler& GrabPostUpdateScheduler() { return m_aPhases[PostUpdate]; }
	oCScheduler& GrabLastUpdateScheduler() { return m_aPhases[LastUpdate]; }
	oCMessenger* GetMessenger() const { return m_pMessenger; }
	oCSpawner& GrabOwnSpawner() { return m_oOwnSpawner; }
	// The scene's graph when the scene is a game scene, else null.
	oCSceneGraph* GetSceneGraph() const { return m_pSceneGraph; }

private:
	void _RunPhase(EPhase phase, oSTime const& time);

	oCMessenger* m_pMessenger = nullptr;   // the scene's
	oCSceneGraph* m_pSceneGraph = nullptr; // the scene's
	oCSpawner m_oOwnSpawner;
	oCScheduler m_aPhases[PhaseCount];
};

// The entity context of a scene, null before one was added.
oCEntitySceneContext* oGetEntityContext(oIGameScene const& scene);
