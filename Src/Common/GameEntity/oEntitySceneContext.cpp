/*
 * Drives the entity work of one scene from four steps in the scene's scheduler, each running a
 * sub-scheduler of its own and then the scene's messages. AddToScene caches what the scene offers
 * and joins the steps; RemoveFromScene undoes this, and between the two PreGameStart and
 * PostGameStop list and unlist the own spawner. Queued despawns wait for the end of the last
 * phase, so that the phase code and messages before it still find their entities. Time-scale
 * changes are pushed to the game scene and sector counts to the render module.
 */
#include "GameEntity/oEntitySceneContext.h"

#include "Basis/oDebugDrawFlagsMgr.h"
#include "Basis/oMessenger.h"
#include "Engine/Scene/oGameScene.h"
#include "GameEntity/Spawning/oEntitySector.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oAssert.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/oRenderModule.h"

void oCEntitySceneContext::StaticConstructor(oCMetaClass& meta) { meta.SetIcon(oIcons::Entity); }
oREGISTER_CLASS(oCEntitySceneContext)

namespace
{
	typedef oCTArrayScheduleStep<oCEntitySceneContext, &oCEntitySceneContext::_TimeScaleUpdate> oTTimeScaleStep;
} // namespace

oCEntitySceneContext::oCEntitySceneContext()
	: m_aSteps{{c_aiPhasePriorities[PreUpdate], oCTStrLiteral<char>("Entity Pre Update")},
		  {c_aiPhasePriorities[StepUpdate], oCTStrLiteral<char>("Entity Step Update")},
		  {c_aiPhasePriorities[PostUpdate], oCTStrLiteral<char>("Entity Post Update")},
		  {c_aiPhasePriorities[LastUpdate], oCTStrLiteral<char>("Entity Last Update")}}
{
	m_oOwnSpawner.SetSpawnContext(this);
	m_aSteps[PreUpdate].m_oCall = oCTCall1<oSTime const&>(this, &oCEntitySceneContext::_OnPreUpdateStep);
	m_aSteps[StepUpdate].m_oCall = oCTCall1<oSTime const&>(this, &oCEntitySceneContext::_OnStepUpdateStep);
	m_aSteps[PostUpdate].m_oCall = oCTCall1<oSTime const&>(this, &oCEntitySceneContext::_OnPostUpdateStep);
	m_aSteps[LastUpdate].m_oCall = oCTCall1<oSTime const&>(this, &oCEntitySceneContext::_OnLastUpdateStep);
}

oCEntitySceneContext::~oCEntitySceneContext()
{
	// Leaving the scene comes first, since its scheduler holds steps that are members of this
	// object. The despawn after it covers a context that is in no scene but still holds entities.
	if (GetScene())
		GetScene()->RemoveSceneContext(*this);
	m_oOwnSpawner.DespawnAll();
	if (m_oOwnSpawner.IsInList())
		m_oSpawners.Remove(&m_oOwnSpawner);
	// Spawners unregister themselves: one left here would point at a freed list.
	oASSERT(m_oSpawners.IsEmpty());
	m_oSpawners.RemoveAll();
	oASSERT(m_oSectors.IsEmpty());
	m_oSectors.RemoveAll();
}

void oCEntitySceneContext::AddToScene(oIGameScene& scene)
{
	oIGameSceneContext::AddToScene(scene);
	m_pMessenger = &scene.GrabMessenger();
	m_pGameScene = dynamic_cast<oCGameScene*>(&scene);
	m_pSceneGraph = m_pGameScene ? &m_pGameScene->GrabSceneGraph() : nullptr;
	m_oWaitingList.m_uGrantsPerUpdate = c_uWaitingTurnsPerUpdate;
	m_oWaitingList.m_uMaxConsecutiveGrants = c_uWaitingMaxUpdatesPerTurn;
	m_oTimeScale.Initialize(scene.GrabPreUpdateScheduler(), oCTStrLiteral<char>("TimeScaleModifier"), c_iTimeScaleTempModPriority);
	m_oTimeScale.m_oChangedSignal.Add(this, &oCEntitySceneContext::_OnTimeScaleChanged);
	// The flag manager is shared by the whole program, so a second context finds the flag already
	// there and must not register it again.
	if (oCDebugDrawFlagsMgr* flags = oCDebugDrawFlagsMgr::GetSingleton())
		if (!flags->_FindFlag(c_iSectorDebugFlag))
			flags->RegisterFlag(c_iSectorDebugFlag, oCTStrLiteral<char>("Entity Sector"), oIcons::Component);
	for (oCCallScheduleStep& step : m_aSteps)
		scene.GrabScheduler().AddStep(step);
}

void oCEntitySceneContext::RemoveFromScene(oIGameScene& scene)
{
	// The steps go first, so that no phase can start on a half-dismantled context. A step that
	// joined no scheduler is skipped.
	for (oCCallScheduleStep& step : m_aSteps)
		if (step.GetScheduler())
			scene.GrabScheduler().RemoveStep(step);
	// Stops listening before Terminate, so that nothing the holder does while closing comes back
	// to _OnTimeScaleChanged and touches the step. The step is therefore taken out by hand just
	// below.
	m_oTimeScale.m_oChangedSignal.Remove(this, &oCEntitySceneContext::_OnTimeScaleChanged);
	m_oTimeScale.Terminate();
	if (m_bTimeScaleStep)
	{
		oTTimeScaleStep::UnregisterFromScheduler(scene.GrabPreUpdateScheduler(), *this, c_iTimeScaleStepPriority, c_uClassId);
		m_bTimeScaleStep = false;
	}
	m_oWaitingList.ClearTickets();
	// Must stay above the clearing of the pointers: code reached by these despawns can still ask
	// this context for the messenger, the scene graph and the game scene.
	DespawnAllOwn();
	m_pMessenger = nullptr;
	m_pSceneGraph = nullptr;
	m_pGameScene = nullptr;
	oIGameSceneContext::RemoveFromScene(scene);
}

void oCEntitySceneContext::PreGameStart() { RegisterSpawner(m_oOwnSpawner); }

void oCEntitySceneContext::DespawnAllOwn()
{
	// Restoring the former value instead of writing false keeps the flag true for the rest of an
	// outer call when a listener calls this again from inside it.
	bool const outer = m_bDespawningAll;
	m_bDespawningAll = true;
	m_oOwnSpawner.DespawnAll();
	m_bDespawningAll = outer;
}

void oCEntitySceneContext::PostGameStop()
{
	DespawnAllOwn();
	UnregisterSpawner(m_oOwnSpawner);
}

void oCEntitySceneContext::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	for (oCSpawnable* object = m_oOwnSpawner.GetSpawnedObjects().GetFirst(); object; object = object->GetNext())
		object->DebugDraw(renderer, info);
}

oCEntity* oCEntitySceneContext::CreateNewEntity(oCEntitySettings const& settings) const { return oNew<oCEntity>(settings); }

void oCEntitySceneContext::RegisterSpawner(oCSpawner& spawner)
{
	if (!spawner.IsInList())
		m_oSpawners.InsertFirst(&spawner);
}

void oCEntitySceneContext::UnregisterSpawner(oCSpawner& spawner)
{
	if (spawner.GetList() != &m_oSpawners)
		return;
	// Its destroyed entities would otherwise wait for a pass that never
	// comes for it.
	spawner.ProcessDespawnRequest();
	m_oSpawners.Remove(&spawner);
}

void oCEntitySceneContext::ProcessDespawnRequest()
{
	// A spawner's despawns may make another spawner leave: take the next
	// one before processing the current.
	for (oCSpawner* spawner = m_oSpawners.GetFirst(); spawner;)
	{
		oCSpawner* const next = spawner->GetNext();
		spawner->ProcessDespawnRequest();
		spawner = next;
	}
	// Entities handed to the own spawner before the game started.
	if (!m_oOwnSpawner.IsInList())
		m_oOwnSpawner.ProcessDespawnRequest();
}

void oCEntitySceneContext::DispatchMessages()
{
	if (m_pMessenger)
		m_pMessenger->Dispatch();
}

void oCEntitySceneContext::RemoveMessagesAfterDispatch(oCMessageRelay const& relay)
{
	// Walks backwards so that a removal moves no entry still to be visited; a relay queued several
	// times loses every entry. The list holds plain pointers, so a relay must be dropped here
	// before it is destroyed.
	for (unsigned i = m_apAfterDispatch.GetLength(); i-- > 0;)
		if (m_apAfterDispatch[i] == &relay)
			m_apAfterDispatch.Remove(i);
}

// The deferred relays become messages only after the dispatch has returned, so the next dispatch
// sends them: one added during a sub-step goes out with the next sub-step, or with the post-update
// phase after the last one. Without a messenger they are dropped, as the list is cleared either
// way.
void oCEntitySceneContext::_RunPhase(EPhase phase, oSTime const& time)
{
	m_aPhases[phase].Run(time);
	_Pass(PassPhase, time);
	DispatchMessages();
	if (!m_apAfterDispatch.IsEmpty())
	{
		if (m_pMessenger)
			for (oCMessageRelay* relay : m_apAfterDispatch)
				m_pMessenger->AddMessage().Set(*relay, oCNativeUnion::Void);
		m_apAfterDispatch.Clear();
	}
	_Pass(PassDispatch, time);
}

// A frame of 0.1 s runs as 0.04, 0.04 and about 0.02, with current times of t, t + 0.04 and t +
// 0.08. The comparison is strict, so a frame of exactly 0.04 is one run, not a full one followed
// by an empty one.
void oCEntitySceneContext::RunStepUpdate(oSTime const& time)
{
	oSTime sub;
	sub.m_fDelta = c_fMaxSubStep;
	sub.m_fCurrent = time.m_fCurrent;
	float remaining = time.m_fDelta;
	while (remaining > c_fMaxSubStep)
	{
		_RunPhase(StepUpdate, sub);
		sub.m_fCurrent += c_fMaxSubStep;
		remaining -= c_fMaxSubStep;
	}
	sub.m_fDelta = remaining;
	_RunPhase(StepUpdate, sub);
}

void oCEntitySceneContext::RunLastUpdate(oSTime const& time)
{
	_RunPhase(LastUpdate, time);
	// Runs after the phase's dispatch, so messages already queued still reach entities that are
	// about to go. Waiting-list turns come last and are granted once those entities are gone.
	ProcessDespawnRequest();
	_Pass(PassDespawn, time);
	m_oWaitingList.UpdateTickets();
	_Pass(PassWaitingList, time);
}

float oCEntitySceneContext::ComputeTimeScale() const
{
	oCEntityModifierFloatMulComputer product;
	m_oTimeScale.ComputeModValue(product);
	return product.m_fResult;
}

void oCEntitySceneContext::_ApplyTimeScale(float scale)
{
	if (m_pGameScene)
		m_pGameScene->SetTimeScale(scale);
}

// The first modifier registers the per-frame step and the last one to leave removes it;
// m_bTimeScaleStep keeps either from happening twice. The scale is also applied at once, so a
// change does not wait for the next frame. Two modifiers of 0.5 give 0.25.
void oCEntitySceneContext::_OnTimeScaleChanged(oCEntityModifiersHolder const& holder)
{
	oIGameScene* scene = GetScene();
	if (holder.HasAnyMod())
	{
		if (!m_bTimeScaleStep && scene)
		{
			oTTimeScaleStep::RegisterToScheduler(scene->GrabPreUpdateScheduler(), *this,
				oCTStrLiteral<char>("Entity Scene Context Time Scale Update"), c_iTimeScaleStepPriority, c_uClassId, false);
			m_bTimeScaleStep = true;
		}
		_ApplyTimeScale(ComputeTimeScale());
		return;
	}
	if (m_bTimeScaleStep && scene)
		oTTimeScaleStep::UnregisterFromScheduler(scene->GrabPreUpdateScheduler(), *this, c_iTimeScaleStepPriority, c_uClassId);
	m_bTimeScaleStep = false;
	_ApplyTimeScale(1.0f);
}

void oCEntitySceneContext::_TimeScaleUpdate(oSTime const&) { _ApplyTimeScale(ComputeTimeScale()); }

oCEntitySceneContext* oGetEntityContext(oIGameScene const& scene)
{
	return static_cast<oCEntitySceneContext*>(scene.FindSceneContext(oCTKindTester<oIGameSceneContext, oCEntitySceneContext>()));
}

// --- sectorization ---------------------------------------------------------------------------

void oCEntitySceneContext::_RegisterSector(oCEntitySectorGo& sector)
{
	if (!sector.oCTNodeListNode<oCEntitySectorGo, 0u>::IsInList())
		m_oSectors.InsertFirst(&sector);
}

void oCEntitySceneContext::_UnregisterSector(oCEntitySectorGo& sector)
{
	if (sector.oCTNodeListNode<oCEntitySectorGo, 0u>::GetList() == &m_oSectors)
		m_oSectors.Remove(&sector);
}

void oCEntitySceneContext::DisableSectorizationFromCineBloc(bool disable)
{
	// A repeated value stops here and publishes nothing. Clearing the flag turns sectorization
	// back on only if the second switch is clear too.
	if (disable == m_bSectorizationDisabledByCine)
		return;
	m_bSectorizationDisabledByCine = disable;
	_SetSectorizationState(!m_bSectorizationDisabledByCine && !m_bSectorizationDisabled);
}

void oCEntitySceneContext::_SetSectorizationState(bool on)
{
	if (on != m_bSectorizationOn)
	{
		// Stored before the sectors are told, so one that asks IsSectorizationOn() during its call
		// gets the new state. The next sector is looked up after that call, so a sector must not
		// leave the list inside it.
		m_bSectorizationOn = on;
		for (oCEntitySectorGo* sector = m_oSectors.GetFirst(); sector; sector = oCTNodeList<oCEntitySectorGo, 0u>::GetNext(sector))
			sector->ContextSectorizationEnablingChanged(on);
	}
	m_oSectorStats.m_bOn = m_bSectorizationOn;
	_PublishSectorStats();
}

void oCEntitySceneContext::RecomputeActiveSectorsCount()
{
	// Counts from zero into a local and replaces the old figures as a whole. With two sectors of 3
	// and 5 spawners, only the first enabled, the result is 2 registered, 1 enabled, 8 spawners in
	// all and 3 enabled.
	oSSectorStats stats;
	stats.m_bOn = m_bSectorizationOn;
	stats.m_uRegisteredSectors = m_oSectors.GetLength();
	for (oCEntitySectorGo* sector = m_oSectors.GetFirst(); sector; sector = oCTNodeList<oCEntitySectorGo, 0u>::GetNext(sector))
	{
		unsigned const spawners = sector->GetSpawners().GetLength();
		stats.m_uAllSpawners += spawners;
		if (sector->GetEnabled())
		{
			++stats.m_uEnabledSectors;
			stats.m_uEnabledSpawners += spawners;
		}
	}
	m_oSectorStats = stats;
	_PublishSectorStats();
}

void oCEntitySceneContext::_PublishSectorStats()
{
	if (oIRenderModule* render = oIRenderModule::GetSingleton())
		render->m_oSectorStats = m_oSectorStats;
}
