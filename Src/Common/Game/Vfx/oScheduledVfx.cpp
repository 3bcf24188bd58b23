/*
 * A timeline of blocks drives a set of visual effects, and a pool reuses such effects for many
 * starts. The settings hold the stored timeline and effect descriptions; SynchronizeRuntime makes
 * oCScheduledVfx build its own copies and link the blocks to the runtimes. Start registers a step
 * with the scheduler of the attach node's graph, so Attach comes before Start, and _UpdateCallback
 * moves the timeline until it ends or Stop is called. oCScheduledVfxPool gives each effect a node
 * of its own and places that node at each StartNew.
 */
#include "Game/Vfx/oScheduledVfx.h"

#include <algorithm>
#include <cstdlib>

#include "Basis/oGameReport.h"
#include "Basis/oGameReportVocabulary.h"
#include "Cinematic/oTimeControlBlocs.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Vfx/oVfxCineBlocs.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Particles/oVisualEffectParticle.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oSceneGraph.h"

typedef oCTArrayScheduleStep<oCScheduledVfx, &oCScheduledVfx::_UpdateCallback> oTScheduledVfxStep;

// --- settings ------------------------------------------------------------------------------------

void oCScheduledVfxSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 2));
	meta.SetLabel(oCTStrLiteral<char>("Scheduled VFX Settings"));
	meta.SetIcon(oIcons::Fx);
	oREGISTER_ATTRIBUTE(meta, oCScheduledVfxSettings, m_bLoop, 128907129)
	->SetLabel(oCTStrLiteral<char>("Loop"));
	oREGISTER_ATTRIBUTE(meta, oCScheduledVfxSettings, m_fRandBetweenLoop, 261578154)
	->SetHelp(oCTStrLiteral<char>("if value is > 0, add a random time between two loop. Use it to start more than one instance. "));
}
oREGISTER_CLASS(oCScheduledVfxSettings)

bool oCScheduledVfxSettings::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Data holds m_bLoop from minor 1 on and the random spread from minor 2 on; a field missing
	// from older data keeps the value it had. Saving writes everything, hence the fixed 2, which
	// has to follow SetVersion when the format grows.
	unsigned const minor = saving ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(static_cast<oISerializable&>(m_oSetting), nullptr) || !s.Serialize(static_cast<oISerializable&>(m_oCine), nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(m_bLoop, nullptr))
		return false;
	if (minor >= 2 && !s.Serialize(m_fRandBetweenLoop, nullptr))
		return false;
	// A spread that is not a number would make every start's length one too.
	if (!saving && !(m_fRandBetweenLoop == m_fRandBetweenLoop))
		m_fRandBetweenLoop = 0.f;
	return true;
}

void oCScheduledVfxSettings::SynchronizeRuntime(oCScheduledVfx& vfx) const
{
	// Binding other settings rebuilds the effect already.
	if (vfx.GetSettings() != this)
		vfx.SetSettings(this);
	else
		vfx.OnVfxSettingsModified(*this);
}

// Only the binding goes: SetSettings does nothing more for null, so the built runtimes and
// timeline stay as they are until UnregisterFromSettings or another rebuild.
void oCScheduledVfxSettings::StopSynchronizeRuntime(oCScheduledVfx& vfx) const { vfx.SetSettings(nullptr); }

void oCScheduledVfxSettings::CreateDefaultParticleSetup()
{
	m_oCine.SetDuration(1.f);
	m_bLoop = true;
	m_fRandBetweenLoop = 0.f;
	oCVfxControlCineBloc* bloc = oCTRegisterClass<oCVfxControlCineBloc>::MetaClass()->CreateObjectPtrT<oCVfxControlCineBloc>();
	// The block finds its effect by name, so this has to equal the name given to the particle
	// setting below.
	bloc->m_sVfxName = "Particle1";
	m_oCine.AddBloc(*bloc);
	oCVisualEffectParticleSetting* particle = oCTRegisterClass<oCVisualEffectParticleSetting>::MetaClass()->CreateObjectPtrT<oCVisualEffectParticleSetting>();
	particle->m_sName = "Particle1";
	particle->CreateDefaultSphereBillboardSetup();
	m_oSetting.AddSetting(*particle);
}

void oCScheduledVfxSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const& atom) const
{
	if (type != oSGameCheck::PreStart)
		return;
	m_oCine.GameCheck(type, report, &atom);
	for (oICineBloc const* bloc : m_oCine.GetBlocs())
	{
		oCVfxControlCineBloc const* control = dynamic_cast<oCVfxControlCineBloc const*>(bloc);
		if (!control)
			continue;
		oCTString<char> name;
		control->BuildBlocName(name);
		if (name.IsEmpty() || m_oSetting.FindSettingIndex(name) >= 0)
			continue;
		oCTString<char> text("VFX Scheduler : '");
		text += name;
		text += "' not found in the VFX list";
		if (oCGameReportEntry* entry = report.AddEntry(oSGameReportLevel::Warn, text, 0, &atom))
			entry->SetCategory(oGameReportCategories::Vfx);
	}
}

// --- effect --------------------------------------------------------------------------------------

void oCScheduledVfx::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCScheduledVfx)

namespace
{
	// Counts starts over all effects, so that a pool can tell its oldest by the smallest number. A
	// restart takes a new number too. The plain increment relies on starts coming from one thread.
	uint64_t g_uStartSerial = 0;
} // namespace

oCScheduledVfx::oCScheduledVfx() = default;

oCScheduledVfx::~oCScheduledVfx()
{
	// _Unregister rather than _Ended, so no subscriber is called with an object that is being
	// destroyed.
	_Unregister();
	// The timeline's blocks leave before the runtimes they drive.
	m_oTimeline.GrabPlayer().Stop();
	m_oTimeline.UnloadBlocsData();
}

void oCScheduledVfx::SetSettings(oCScheduledVfxSettings const* settings)
{
	if (settings == m_pSettings)
		return;
	m_pSettings = settings;
	if (settings)
		OnVfxSettingsModified(*settings);
}

void oCScheduledVfx::OnVfxSettingsModified(oCScheduledVfxSettings const& settings)
{
	// Taken before Stop, which clears it. A playing effect starts over from the beginning, and its
	// stop subscribers are called on the way.
	bool const wasRegistered = m_bUpdateRegistered;
	Stop(true);
	_Rebuild(settings);
	if (wasRegistered)
		Start(oSTime());
}

void oCScheduledVfx::_Rebuild(oCScheduledVfxSettings const& settings)
{
	if (!settings.m_oSetting.SynchronizeRuntimePool(m_oPool))
		oReportError("Vfx", "a scheduled effect's visual effects could not all be built: it plays none");
	m_oTimeline.UnloadBlocsData();
	if (!m_oTimeline.CopyFrom(settings.m_oCine))
		oReportError("Vfx", "a scheduled effect's timeline could not be copied: it plays an empty one");
	m_oTimeline.LoadBlocsData();
	m_bLoop = settings.m_bLoop;
	m_fRandomSpread = settings.m_fRandBetweenLoop;
	// Kept apart from the timeline's duration, which Start may vary: each variation is made from
	// this base, so lengths do not drift from start to start.
	m_fBaseDuration = settings.m_oCine.GetDuration();
	m_oTimeline.SetDuration(m_fBaseDuration);
	// The blocks are fresh copies, so their links are made anew: event blocks get this effect to
	// notify, control blocks are resolved against the settings' list and the runtimes in m_oPool.
	for (oICineBloc* bloc : m_oTimeline.GetBlocs())
	{
		if (oCVfxEventCineBloc* event = dynamic_cast<oCVfxEventCineBloc*>(bloc))
			event->ResolveNotified(*this);
		else if (oCVfxControlCineBloc* control = dynamic_cast<oCVfxControlCineBloc*>(bloc))
			control->ResolveVfx(settings.m_oSetting, m_oPool);
	}
}

void oCScheduledVfx::UnregisterFromSettings()
{
	// Call this on a stopped effect: it neither leaves the scheduler nor signals an end.
	m_pSettings = nullptr;
	// The blocks resolved to the runtimes leave with them.
	m_oTimeline.GrabPlayer().Stop();
	m_oTimeline.UnloadBlocsData();
	m_oTimeline.CopyFrom(oCCinematic());
	m_oPool.Clear();
}

void oCScheduledVfx::SetContext(oCGameLevel* level, oCGameScene* scene)
{
	m_oTimeline.GrabContext().m_pLevel = level;
	m_oTimeline.GrabContext().m_pScene = scene;
	m_oPool.SetContextScene(scene);
}

void oCScheduledVfx::Attach(oI3dGraphNode& node)
{
	m_oPool.Attach(node);
	m_oTimeline.GrabContext().m_m4Transform = node.GetWorldTransform();
}

void oCScheduledVfx::Detach()
{
	Stop(true);
	m_oPool.Detach();
	m_oTimeline.UnloadBlocsData();
}

void oCScheduledVfx::Start(oSTime const& time)
{
	if (m_fRandomSpread > 0.f && m_fBaseDuration > 0.f)
	{
		// The C library's generator, as the settings' help promises: no seed repeats it.
		float const u = float(std::rand() % 1000) * 0.001f;
		// With a base of 2 s and a spread of 0.5, a u of 0.25 gives 2 + (0.5 - 1) * 0.5 = 1.75 s.
		// A spread larger than the base can come out below zero, which the lower limit then
		// replaces.
		float const varied = m_fBaseDuration + (2.f * u - 1.f) * m_fRandomSpread;
		m_oTimeline.SetDuration(std::max(varied, c_fShortestRandomDuration));
	}
	m_oTimeline.LoadBlocsData(); // after a detach
	m_oTimeline.GrabPlayer().Restart(m_bLoop, 0.f, false);
	m_uStartSerial = ++g_uStartSerial;
	// A second Start rewinds the timeline but keeps the step it has; two steps would advance it
	// twice.
	if (m_bUpdateRegistered)
		return;
	m_bUpdateRegistered = true;
	oI3dGraphNode* node = m_oPool.GetAttachNode();
	oCSceneGraph* graph = node ? node->GetSceneGraph() : nullptr;
	if (oCScheduler* scheduler = graph ? graph->GrabScheduler() : nullptr)
	{
		oTScheduledVfxStep::RegisterToScheduler(*scheduler, *this, oCTStr<char>(), c_iUpdatePriority, c_uUpdateStepId, false);
		m_pScheduler = scheduler;
	}
}

void oCScheduledVfx::_Unregister()
{
	if (!m_bUpdateRegistered)
		return;
	// Uses the scheduler remembered from Start, not the one reachable through the node now, with
	// the same priority and step id, so that the step registered there is the one removed.
	if (m_pScheduler)
		oTScheduledVfxStep::UnregisterFromScheduler(*m_pScheduler, *this, c_iUpdatePriority, c_uUpdateStepId, false);
	m_pScheduler = nullptr;
	m_bUpdateRegistered = false;
}

void oCScheduledVfx::_Ended()
{
	// First leave the scheduler, then signal: a subscriber may call Start, which in the reverse
	// order would see the flag still set and register no step.
	_Unregister();
	// Subscribers hear one end per start; one that subscribes again from its
	// call waits for the next start.
	oCTCallSignal1<oCScheduledVfx&> subscribers;
	std::swap(subscribers, m_oStoppedSignal);
	subscribers.Call(*this);
}

void oCScheduledVfx::_UpdateCallback(oSTime const& time)
{
	if (oI3dGraphNode* node = m_oPool.GetAttachNode())
		m_oTimeline.GrabContext().m_m4Transform = node->GetWorldTransform();
	oCCinematicPlayer& player = m_oTimeline.GrabPlayer();
	if (player.IsPlaying())
	{
		player.Update(m_bPaused ? oSTime() : time);
		// The player may finish within this very update, so it is asked again. A timeline that
		// runs out ends the schedule only; m_oPool is not stopped, unlike in Stop.
		if (player.IsPlaying())
			return;
	}
	_Ended();
}

void oCScheduledVfx::Stop(bool immediate)
{
	if (IsStarted())
	{
		m_oTimeline.GrabPlayer().Stop();
		_Ended();
	}
	// Also done when the timeline has ended already, so Stop can still end visual effects that
	// outlast it. Subscribers are called before this line, so the effect has to outlive their
	// calls.
	m_oPool.Stop(immediate);
}

void oCScheduledVfx::StartStop(bool start, oSTime const& time, bool immediate)
{
	if (start && !IsStarted())
		Start(time);
	else if (!start && IsStarted())
		Stop(immediate);
}

void oCScheduledVfx::Pause(bool paused)
{
	m_bPaused = paused;
	m_oPool.Pause(paused);
}

void oCScheduledVfx::OnGameNamedEvent(oCGameNamedEvent const& event)
{
	if (!m_oEventRelay.IsEmpty())
		m_oEventRelay.Call(event);
}

bool oCScheduledVfx::ContainsBlocEvent(oCTStr<char> const& name) const
{
	for (oICineBloc const* bloc : m_oTimeline.GetBlocs())
		if (dynamic_cast<oCVfxEventCineBloc const*>(bloc) && bloc->GetBlocName().Equals(name))
			return true;
	return false;
}

bool oCScheduledVfx::ContainsStickTimeBlocEvent(oCTStr<char> const& name) const
{
	for (oICineBloc const* bloc : m_oTimeline.GetBlocs())
		if (dynamic_cast<oCStickTimeBloc const*>(bloc) && bloc->GetBlocName().Equals(name))
			return true;
	return false;
}

oIVisualEffect* oCScheduledVfx::FindRuntimeByType(oIMetaClass const& cls)
{
	class oCFinder : public oIRsRuntimeTraverser
	{
	public:
		explicit oCFinder(oIMetaClass const& c) : m_rClass(c) {}
		bool OnRuntime(oIRsRuntime& runtime) override
		{
			// The class has to match exactly, so callers may cast the result to it; derived
			// classes are passed over.
			if (runtime.GetMetaClass() != &m_rClass)
				return true;
			m_pFound = dynamic_cast<oIVisualEffect*>(&runtime);
			return m_pFound == nullptr;
		}
		oIMetaClass const& m_rClass;
		oIVisualEffect* m_pFound = nullptr;
	} finder(cls);
	m_oPool.TraverseRuntimes(finder);
	return finder.m_pFound;
}

void oCScheduledVfx::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (info.m_bPreSelected || info.m_bSelected || (info.m_bInGame && IsStarted()))
		m_oPool.DebugDraw(renderer, info);
}

// --- pool ----------------------------------------------------------------------------------------

void oCScheduledVfxPool::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCScheduledVfxPool)

void oCScheduledVfxPool::Setup(oCScheduledVfxSettings const* settings, oI3dGraphNode* attachNode, oCGameLevel* level, oCGameScene* scene)
{
	// Effects already in the pool keep what they were created with; only those made later use
	// these values. Teardown therefore frees them before clearing.
	m_pSettings = settings;
	m_pAttachNode = attachNode;
	m_pLevel = level;
	m_pScene = scene;
}

void oCScheduledVfxPool::Teardown()
{
	StopAndFreeAll();
	Setup(nullptr, nullptr, nullptr, nullptr);
}

oCScheduledVfx* oCScheduledVfxPool::_TakeEffect()
{
	for (oCScheduledVfx* vfx : m_vpEffects)
		if (!vfx->IsActive())
			return vfx;
	if (m_vpEffects.GetLength() >= c_uMaxEffects)
	{
		// A pool never grows without bound: effects that never end (a timeline
		// of 0 s, no node to update them) would otherwise hold it for good.
		oCScheduledVfx* oldest = m_vpEffects[0];
		for (oCScheduledVfx* vfx : m_vpEffects)
			if (vfx->GetStartSerial() < oldest->GetStartSerial())
				oldest = vfx;
		if (!m_bCapReported)
			oReportError("Vfx", "a pool of scheduled effects is full (%u playing): the oldest is stopped for each new one", c_uMaxEffects);
		m_bCapReported = true;
		// Stopping a started effect signals its end to the subscribers of the earlier start,
		// before the same object is handed to the new caller.
		oldest->Stop(true);
		return oldest;
	}
	oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
	if (m_pAttachNode)
		m_pAttachNode->AttachChild(*node);
	// m_vpNodes and m_vpEffects run in parallel: entry i of one belongs to entry i of the other,
	// and StartNew relies on it. Both must grow and be cleared together.
	m_vpNodes.AddCopy(node);
	oCScheduledVfx* vfx = oNew<oCScheduledVfx>();
	vfx->SetContext(m_pLevel, m_pScene);
	vfx->Attach(*node);
	m_vpEffects.AddCopy(vfx);
	if (m_pSettings)
		m_pSettings->SynchronizeRuntime(*vfx);
	return vfx;
}

oCScheduledVfx* oCScheduledVfxPool::StartNew(oCVec3 const& pos, oCQuaternion const& rot, oCVec3 const& scale, oSTime const& time, oIRsRuntimeTraverser* traverser)
{
	oCScheduledVfx* vfx = _TakeEffect();
	unsigned index = 0;
	m_vpEffects.Find(vfx, &index);
	oCBasic3dGraphNode& node = *m_vpNodes[index];
	node.SetTranslation(pos);
	node.SetRotation(rot);
	node.SetScale(scale);
	// A reused node still has the place of its last start; its world transform has to be current
	// before anything starts there.
	node.ForceUpdateWorldTransformRec();
	if (traverser)
		vfx->TraverseRuntimes(*traverser);
	vfx->Start(time);
	// A reused effect would keep the last user's tag and be hit by a StopByTag meant for that one.
	// Callers can set a tag on the returned effect; until then it belongs to tag 0.
	vfx->m_uTag = 0;
	return vfx;
}

void oCScheduledVfxPool::StopAll(bool immediate)
{
	for (oCScheduledVfx* vfx : m_vpEffects)
		vfx->Stop(immediate);
}

void oCScheduledVfxPool::StopByTag(uint64_t tag, bool immediate)
{
	for (oCScheduledVfx* vfx : m_vpEffects)
		if (vfx->m_uTag == tag)
			vfx->Stop(immediate);
}

void oCScheduledVfxPool::StopAndFreeAll()
{
	for (oCScheduledVfx* vfx : m_vpEffects)
	{
		vfx->Stop(true);
		if (vfx->GetPool().GetAttachNode())
		{
			vfx->Detach();
			vfx->UnregisterFromSettings();
		}
		oDelete(vfx);
	}
	m_vpEffects.Clear();
	// The effects left their nodes first: a node destroys the objects on it.
	for (oCBasic3dGraphNode* node : m_vpNodes)
	{
		node->DetachFromParent();
		oDelete(node);
	}
	m_vpNodes.Clear();
}

void oCScheduledVfxPool::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	for (oCScheduledVfx const* vfx : m_vpEffects)
		vfx->DebugDraw(renderer, info);
}
