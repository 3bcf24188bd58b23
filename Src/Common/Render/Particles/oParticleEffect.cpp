/*
 * Runs a particle effect from settings that hold lists of modifiers, emitters and renderers, with
 * one runtime pool for each list. Attach hangs the particle holder in the scene graph, and
 * RegisterUpdate then puts the effect on that graph's scheduler, so an effect has to be attached
 * before it can update. Each update emits, lets the effectors and then the renderers work on the
 * shared particle tank, and last moves and ages the particles. An effect with no particles left
 * and auto-emission off unregisters itself, and a later emission call registers it again.
 */
#include "Render/Particles/oParticleEffect.h"

#include <algorithm>

#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oMutex.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Particles/oBillboardParticleRenderer.h"
#include "Render/Particles/oShapeEmitter.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oSceneGraph.h"

// Registering and unregistering both go through this one step type, which calls _UpdateStep on the
// registered effects.
typedef oCTArrayScheduleStep<oC3dParticleEffect, &oC3dParticleEffect::_UpdateStep> oTParticleEffectStep;

void oEnumStaticConstructor(oCEnumMetaClass& meta, oS3dParticleEffectSimulationSpace::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oS3dParticleEffectSimulationSpace"));
	meta.SetLabel(oCTStrLiteral<char>("3d Particle Effect Simulation Space"));
	// The id of a value is a fixed base plus the enumerator, so renumbering the enumerators would
	// change their ids as well.
	meta.AddEnumValue(277912877 + oS3dParticleEffectSimulationSpace::World, oS3dParticleEffectSimulationSpace::World,
		oCTStrLiteral<char>("oS3dParticleEffectSimulationSpace::World"), oCTStrLiteral<char>("World"));
	meta.AddEnumValue(277912877 + oS3dParticleEffectSimulationSpace::Local, oS3dParticleEffectSimulationSpace::Local,
		oCTStrLiteral<char>("oS3dParticleEffectSimulationSpace::Local"), oCTStrLiteral<char>("Local"));
}
oREGISTER_ENUM(oS3dParticleEffectSimulationSpace::EType)

void oC3dParticleEffectSetting::StaticConstructor(oCMetaClass& meta)
{
	// The minor number has to match the 6 that Serialize assumes when saving; raise both together
	// when a field is added.
	meta.SetVersion(oCVersion(1, 6));
	meta.SetLabel(oCTStrLiteral<char>("Particle setting"));
	meta.SetIcon(oIcons::Particle);
}
oREGISTER_CLASS(oC3dParticleEffectSetting)

void oC3dParticleEffect::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dParticleEffect)

namespace
{
	// World-space effects bring their emission node up to date before they
	// read it; in the parallel step two workers may reach one node (or one
	// a parent of the other's), so there the update and the read take turns.
	oCMutex& EmitNodesMutex()
	{
		// One mutex shared by all effects, created on the first call. A lock per effect would not
		// help, because the contested nodes belong to several effects.
		static oCMutex s_oMutex(false, "Particle emission nodes");
		return s_oMutex;
	}

	template <class T>
	bool Synchronize(oIRsSettingsGroup const& group, oCTRsRuntimePool<T>& pool)
	{
		return group.SynchronizeRuntimePoolOfFamily(pool, *oCTRegisterClass<T>::MetaClass(), "Particles");
	}
} // namespace

// --- settings --------------------------------------------------------------------------------

oIMetaClass const* oC3dParticleEffectSetting::GetRuntimeClass() const { return oCTRegisterClass<oC3dParticleEffect>::MetaClass(); }

bool oC3dParticleEffectSetting::Serialize(oISerializer& s)
{
	if (!oIRsSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// A save writes the newest layout, while a load follows the minor version stored with the
	// data.
	unsigned const v = saving ? 6u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// True for each field on a save, and on a load only if the data is new enough to hold it. Data
	// of minor 2, for example, has the pre-warm flag but no seed and no merge flag, and those
	// members keep their values.
	auto from = [&](unsigned minor) { return saving || v >= minor; };
	if (!saving && v == 0)
	{
		// Minor 0 has one extra flag at this place. It is read only to move the stream on to the
		// lists, and its value is discarded.
		bool dropped = false;
		if (!s.Serialize(dropped, nullptr))
			return false;
	}
	if (!s.Serialize(static_cast<oISerializable&>(m_oModifiers), nullptr) || !s.Serialize(static_cast<oISerializable&>(m_oEmitters), nullptr) ||
		!s.Serialize(static_cast<oISerializable&>(m_oRenderers), nullptr))
		return false;
	if (from(2) && !s.Serialize(m_bPreWarm, nullptr))
		return false;
	if (from(3) && !s.Serialize(m_uRandomSeed, nullptr))
		return false;
	// The enum helpers work on an int, hence the copy. Minors 0 to 3 store no space and become
	// Local, minor 4 stores a bool where true means Local, and later ones store the enum value.
	int space = m_eSimulationSpace;
	if (saving)
	{
		if (!_oSaveEnumValue(s, space, nullptr, 0, oS3dParticleEffectSimulationSpace::Count))
			return false;
	}
	else if (v == 4)
	{
		bool local = true;
		if (!s.Serialize(local, nullptr))
			return false;
		m_eSimulationSpace = local ? oS3dParticleEffectSimulationSpace::Local : oS3dParticleEffectSimulationSpace::World;
	}
	else if (v >= 5)
	{
		if (!_oLoadEnumValue(s, space, nullptr, 0, oS3dParticleEffectSimulationSpace::Count))
		{
			oReportError("Particles", "'%s': a particle effect's simulation space is neither World nor Local", s.GetDebugDataSourceName().GetPtr());
			return false;
		}
		// Assigned only after a successful read, so a refused value leaves the member unchanged.
		m_eSimulationSpace = oS3dParticleEffectSimulationSpace::EType(space);
	}
	else
		m_eSimulationSpace = oS3dParticleEffectSimulationSpace::Local;
	if (from(6) && !s.Serialize(m_bAllowMerge, nullptr))
		return false;
	return true;
}

bool oC3dParticleEffectSetting::SynchronizeRuntime(oC3dParticleEffect& effect) const
{
	effect.SetSettings(this);
	// The results are kept in separate variables because joining the calls with && would leave the
	// later pools out of step once one had failed.
	bool const effectors = Synchronize(m_oModifiers, effect.m_oEffectorPool);
	bool const emitters = Synchronize(m_oEmitters, effect.m_oEmitterPool);
	bool const renderers = Synchronize(m_oRenderers, effect.m_oRendererPool);
	unsigned const expected = ComputeExpectedParticleCount();
	// Only the tank's reservation is capped at c_uMaxReservedSlots; the renderers below are given
	// the full expected count.
	effect.GrabHolder().GrabTank().ReserveSlots(std::min(expected, c_uMaxReservedSlots));
	for (unsigned i = 0; i < effect.m_oRendererPool.GetLength(); ++i)
		if (oI3dParticleRenderer* renderer = effect.m_oRendererPool.GetRuntime(i))
			renderer->ReserveParticles(expected);
	return effectors && emitters && renderers;
}

unsigned oC3dParticleEffectSetting::ComputeExpectedParticleCount() const
{
	unsigned count = 0;
	// The sum is clamped after each emitter, so it enters the next addition no higher than the
	// limit. With a limit of 100, emitters expecting 60, 70 and 20 give 60, 100 and 100.
	for (unsigned i = 0; i < m_oEmitters.GetSettings().GetLength(); ++i)
		count = std::min(count + m_oEmitters.GetSetting(i)->ComputeExpectedParticleCount(), oI3dParticleEmitterSetting::c_uMaxExpectedParticles);
	return count;
}

float oC3dParticleEffectSetting::ComputeParticlesHalfSizeMargin() const
{
	// Starts from the largest emitter margin, then passes it through the modifiers and the
	// renderers in list order, each working on the result of the one before. Emitters of 0.25 and
	// 0.5 give 0.5, and a modifier that doubles it hands 1 to the next.
	float margin = 0.f;
	for (unsigned i = 0; i < m_oEmitters.GetSettings().GetLength(); ++i)
		margin = std::max(margin, m_oEmitters.GetSetting(i)->ComputeParticlesHalfSizeMargin());
	for (unsigned i = 0; i < m_oModifiers.GetSettings().GetLength(); ++i)
		margin = m_oModifiers.GetSetting(i)->ModifyParticlesHalfSizeMargin(margin);
	for (unsigned i = 0; i < m_oRenderers.GetSettings().GetLength(); ++i)
		margin = m_oRenderers.GetSetting(i)->ModifyParticlesHalfSizeMargin(margin);
	return margin;
}

void oC3dParticleEffectSetting::DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	for (unsigned i = 0; i < m_oModifiers.GetSettings().GetLength(); ++i)
		m_oModifiers.GetSetting(i)->DebugDrawAt(matrix, renderer, info);
	for (unsigned i = 0; i < m_oEmitters.GetSettings().GetLength(); ++i)
		m_oEmitters.GetSetting(i)->DebugDrawAt(matrix, renderer, info);
	for (unsigned i = 0; i < m_oRenderers.GetSettings().GetLength(); ++i)
		m_oRenderers.GetSetting(i)->DebugDrawAt(matrix, renderer, info);
}

// Only the emitters add to this box; modifiers and renderers have no part in it.
void oC3dParticleEffectSetting::ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const { m_oEmitters.ComputeWorldBoxAt(matrix, box); }

void oC3dParticleEffectSetting::CreateDefaultSphereBillboardSetup()
{
	// The lists are not cleared first, so settings already present stay. If an object cannot be
	// created, its half of the setup is left out.
	if (oISerializable* made = oISerializable::CreateObjectOfClass(*oCTRegisterClass<oC3dParticleEmitterSettings>::MetaClass()))
	{
		oC3dParticleEmitterSettings& emitter = *static_cast<oC3dParticleEmitterSettings*>(made);
		emitter.m_eShape = oSShapeType::Point;
		emitter.m_fRandomRadius = 0.25f;
		emitter.m_oSize = oCFloatInterval(0.25f, 0.5f);
		emitter.m_v3SpeedMean = oCVec3(0.f, 0.f, 5.f);
		emitter.m_v3SpeedBias = oCVec3(1.f, 1.f, 1.f);
		m_oEmitters.AddSetting(emitter);
	}
	if (oISerializable* made = oISerializable::CreateObjectOfClass(*oCTRegisterClass<oI3dBillboardParticleRendererSettings>::MetaClass()))
	{
		oI3dBillboardParticleRendererSettings& renderer = *static_cast<oI3dBillboardParticleRendererSettings*>(made);
		renderer.m_bActive = true;
		renderer.Ui_SetMaterialRef(oCResourceRef(oCTStrLiteral<char>("samples"), oCTStrLiteral<char>("Materials/default_particle.mat.ot")));
		renderer.m_eOrientType = oSParticleOrientType::FaceCamera;
		m_oRenderers.AddSetting(renderer);
	}
}

// --- runtime: binding ------------------------------------------------------------------------

oC3dParticleEffect::~oC3dParticleEffect()
{
	// Neither the scheduler nor the graph may keep an effect that goes.
	Detach();
	// The pools are emptied after Detach, which has ended the updates that walk them and taken the
	// renderer pool away from the holder.
	m_oRendererPool.Clear();
	m_oEffectorPool.Clear();
	m_oEmitterPool.Clear();
}

void oC3dParticleEffect::OnSettingsChanged()
{
	// Remembered here because UnregisterUpdate and Detach both clear the flag.
	bool const registered = m_bUpdateRegistered;
	if (registered)
	{
		Stop(true);
		m_oHolder.ClearParticles();
		UnregisterUpdate();
	}
	if (oI3dGraphNode* node = m_pEmissionNode)
	{
		// The new settings may ask for the other simulation space, which changes the node the
		// holder hangs from, so the effect is attached afresh. The local node pointer is needed
		// because Detach resets m_pEmissionNode.
		Detach();
		GetEffectSettings()->SynchronizeRuntime(*this);
		Attach(*node);
	}
	else
		GetEffectSettings()->SynchronizeRuntime(*this);
	// Registering again also decides anew whether the changed runtimes can update in parallel, and
	// pre-warms if the settings ask for it.
	if (registered)
		RegisterUpdate(oSTime());
}

void oC3dParticleEffect::Attach(oI3dGraphNode& node)
{
	oC3dParticleEffectSetting const* settings = GetEffectSettings();
	m_pEmissionNode = &node;
	// In local space the holder hangs from the emission node and the particles move with it. In
	// world space it hangs from the root, so particles already emitted do not follow the node.
	// Missing settings count as local.
	bool const world = settings && settings->m_eSimulationSpace == oS3dParticleEffectSimulationSpace::World;
	if (!world)
		node.AttachObject(m_oHolder);
	else if (node.GetSceneGraph())
		node.GrabSceneGraphRootNode().AttachObject(m_oHolder);
	m_oHolder.SetMaxParticleSize(settings ? settings->ComputeParticlesHalfSizeMargin() : 0.f);
	m_oHolder.SetRenderPool(&m_oRendererPool);
	m_oHolder.m_oRenderedSignal.Add(this, &oC3dParticleEffect::_OnParticleRendered);
}

void oC3dParticleEffect::Detach()
{
	UnregisterUpdate();
	m_oHolder.SetRenderPool(nullptr);
	m_oHolder.m_oRenderedSignal.Remove(this, &oC3dParticleEffect::_OnParticleRendered);
	// The node is taken from the holder because in world space that is the graph's root and not
	// the emission node.
	if (oI3dGraphNode* node = m_oHolder.GetNode())
		node->DetachObject(m_oHolder);
	m_pEmissionNode = nullptr;
}

void oC3dParticleEffect::SetAllowAutoEmit(bool allow)
{
	if (allow == m_bAutoEmit)
		return;
	m_bAutoEmit = allow;
	// The effect may have died out and unregistered itself in the meantime. Switching off needs no
	// counterpart, since UpdateTank unregisters once the last particle is gone.
	if (allow)
		RegisterUpdate(oSTime());
}

void oC3dParticleEffect::StopAutoEmit(bool immediate)
{
	// Without immediate, the living particles play out and UpdateTank then ends the updates.
	m_bAutoEmit = false;
	Stop(immediate);
	if (immediate)
		m_oHolder.ClearParticles();
}

void oC3dParticleEffect::Stop(bool immediate)
{
	// Inactive runtimes are stopped too. The particles themselves stay in the tank; callers that
	// want them gone clear the holder.
	for (unsigned i = 0; i < m_oEmitterPool.GetLength(); ++i)
		m_oEmitterPool.GetRuntime(i)->Stop(immediate);
	for (unsigned i = 0; i < m_oEffectorPool.GetLength(); ++i)
		m_oEffectorPool.GetRuntime(i)->Stop(immediate);
	for (unsigned i = 0; i < m_oRendererPool.GetLength(); ++i)
		m_oRendererPool.GetRuntime(i)->Stop(immediate);
}

// --- runtime: update registration ------------------------------------------------------------

void oC3dParticleEffect::RegisterUpdate(oSTime const& time)
{
	if (m_bUpdateRegistered)
		return;
	// The scheduler is reached through the holder's node, so nothing is registered while the
	// holder hangs in no scene graph.
	oI3dGraphNode* node = m_oHolder.GetNode();
	oCSceneGraph* graph = node ? node->GetSceneGraph() : nullptr;
	oCScheduler* scheduler = graph ? graph->GrabScheduler() : nullptr;
	if (!scheduler)
		return;
	// Decided once and kept until UnregisterUpdate, which must pass the same step id and flag.
	// Parallel and serial effects use different ids, and ComputeEmitMatrix takes its lock by this
	// flag.
	m_bMultiThreaded = UpdateCanBeMultithreaded();
	oTParticleEffectStep::RegisterToScheduler(*scheduler, *this, oCTStr<char>(), c_iUpdatePriority, c_uUpdateStepId + (m_bMultiThreaded ? 1 : 0),
		m_bMultiThreaded);
	m_pScheduler = scheduler;
	// Must be set before PreWarm: that emits through AutoEmit, which calls RegisterUpdate again,
	// and the flag makes the inner call return at once.
	m_bUpdateRegistered = true;
	oC3dParticleEffectSetting const* settings = GetEffectSettings();
	if (settings && settings->m_bPreWarm)
		PreWarm(time);
}

void oC3dParticleEffect::UnregisterUpdate()
{
	if (!m_bUpdateRegistered)
		return;
	oTParticleEffectStep::UnregisterFromScheduler(*m_pScheduler, *this, c_iUpdatePriority, c_uUpdateStepId + (m_bMultiThreaded ? 1 : 0),
		m_bMultiThreaded);
	m_pScheduler = nullptr;
	m_bUpdateRegistered = false;
}

oIRenderModule* oC3dParticleEffect::_Module() const { return oIRenderModule::GetSingleton(); }

bool oC3dParticleEffect::IsSleeping() const
{
	oC3dParticleEffectSetting const* settings = GetEffectSettings();
	oIRenderModule* module = _Module();
	// Only pre-warmed effects sleep, and only when more than c_uSleepFrames views have passed
	// since the last rendered one. With a threshold of 10 and a last render at view 100, sleep
	// starts at view 111.
	return settings && settings->m_bPreWarm && module && module->GetViewCounter() - m_uLastRenderedFrame > c_uSleepFrames;
}

void oC3dParticleEffect::_WakeUp()
{
	if (oIRenderModule* module = _Module())
		m_uLastRenderedFrame = module->GetViewCounter();
}

bool oC3dParticleEffect::UpdateCanBeMultithreaded() const
{
	// A single runtime that refuses, even an inactive one, moves the whole effect to the serial
	// step.
	for (unsigned i = 0; i < m_oEmitterPool.GetLength(); ++i)
		if (!m_oEmitterPool.GetRuntime(i)->UpdateCanBeMultithreaded())
			return false;
	for (unsigned i = 0; i < m_oEffectorPool.GetLength(); ++i)
		if (!m_oEffectorPool.GetRuntime(i)->UpdateCanBeMultithreaded())
			return false;
	for (unsigned i = 0; i < m_oRendererPool.GetLength(); ++i)
		if (!m_oRendererPool.GetRuntime(i)->UpdateCanBeMultithreaded())
			return false;
	return true;
}

bool oC3dParticleEffect::TraverseRuntimes(oIRsRuntimeTraverser& traverser) const
{
	// Visits effectors, emitters and renderers in this order and stops at the first pool that
	// returns false.
	return m_oEffectorPool.TraverseRuntimes(traverser) && m_oEmitterPool.TraverseRuntimes(traverser) && m_oRendererPool.TraverseRuntimes(traverser);
}

// --- runtime: emission -----------------------------------------------------------------------

void oC3dParticleEffect::ComputeEmitMatrix(oCMatrix4& matrix) const
{
	oC3dParticleEffectSetting const* settings = GetEffectSettings();
	if (!m_pEmissionNode || !settings || settings->m_eSimulationSpace != oS3dParticleEffectSimulationSpace::World)
	{
		// In local space the holder already sits on the emission node, so emitting needs no
		// further transform.
		matrix = oCMatrix4::Identity;
		return;
	}
	if (!m_bMultiThreaded)
	{
		m_pEmissionNode->ForceUpdateWorldTransformRec();
		matrix = m_pEmissionNode->GetWorldTransform();
		return;
	}
	// The lock is held until the function returns, so no other effect can update the node between
	// the refresh and the copy.
	oCMutexLock lock(EmitNodesMutex());
	m_pEmissionNode->ForceUpdateWorldTransformRec();
	matrix = m_pEmissionNode->GetWorldTransform();
}

void oC3dParticleEffect::InitPartEmitterParam(oCPartEmitterParams& params, oSTime const& time, oCMatrix4& matrix)
{
	params.m_oTime = time;
	params.m_pHolder = &m_oHolder;
	// Only the address is stored, so the matrix has to outlive the parameters; in _EmissionPass
	// both are locals of the same call.
	params.m_pEmitMatrix = &matrix;
}

void oC3dParticleEffect::_EmissionPass(oSTime const& time, oEPass pass)
{
	oCMatrix4 matrix;
	ComputeEmitMatrix(matrix);
	oCPartEmitterParams params;
	InitPartEmitterParam(params, time, matrix);
	// Empties the indices of the last pass; otherwise those particles would be initialised a
	// second time.
	m_auNewParticles.Truncate(0);
	for (unsigned i = 0; i < m_oEmitterPool.GetLength(); ++i)
	{
		oI3dParticleEmitter& emitter = *m_oEmitterPool.GetRuntime(i);
		if (!emitter.m_bActive)
			continue;
		// A start pass uses the emitters' own start call. An emit pass runs each active emitter,
		// while an auto pass takes only those whose settings ask for auto-emission and skips
		// emitters without settings.
		if (pass == oEPass::Start)
			emitter.StartEmitIfNeeded(params, m_auNewParticles);
		else if (pass == oEPass::Emit || (emitter.GetEmitterSettings() && emitter.GetEmitterSettings()->GetAutoEmit()))
			emitter.EmitIfNeeded(params, m_auNewParticles);
	}
	_InitNewParticles();
}

void oC3dParticleEffect::_InitNewParticles()
{
	if (m_auNewParticles.IsEmpty())
		return;
	oCParticleTank& tank = m_oHolder.GrabTank();
	// Effectors run in list order here as in UpdateTank, so a later one can override what an
	// earlier one gave the new particle.
	for (unsigned e = 0; e < m_oEffectorPool.GetLength(); ++e)
	{
		oI3dParticleEffector& effector = *m_oEffectorPool.GetRuntime(e);
		if (!effector.m_bActive)
			continue;
		for (unsigned index : m_auNewParticles)
			effector.InitNewParticle(tank.GrabParticle(index));
	}
}

void oC3dParticleEffect::StartEmit(oSTime const& time)
{
	oC3dParticleEffectSetting const* settings = GetEffectSettings();
	if (!settings || (settings->m_bPreWarm && IsSleeping()))
	{
		// A sleeping effect emits nothing now and is only kept registered, so that it can go on
		// once it wakes.
		RegisterUpdate(time);
		return;
	}
	oCRandom* random = nullptr;
	if (settings->m_uRandomSeed != 0)
	{
		// A seed of 0 means unseeded. Others are spread by unsigned arithmetic, which wraps on
		// overflow: seed 1 gives 2745024. Emitters and effectors share this one generator, so the
		// order in which they draw is part of a repeatable result.
		m_oRandom.SetSeed(settings->m_uRandomSeed * 214013u + 2531011u);
		random = &m_oRandom;
	}
	// Set before the first emission, and also when null, so that a generator from an earlier
	// seeded start is dropped.
	for (unsigned i = 0; i < m_oEmitterPool.GetLength(); ++i)
		m_oEmitterPool.GetRuntime(i)->SetRandom(random);
	for (unsigned i = 0; i < m_oEffectorPool.GetLength(); ++i)
		m_oEffectorPool.GetRuntime(i)->SetRandom(random);
	_EmissionPass(time, oEPass::Start);
	m_oHolder.UpdateBounds();
	RegisterUpdate(time);
}

void oC3dParticleEffect::ManualEmit(oSTime const& time)
{
	Emit(time);
	// Brings back an effect that had unregistered after dying out; Emit alone does not do this.
	RegisterUpdate(time);
}

void oC3dParticleEffect::Emit(oSTime const& time)
{
	_EmissionPass(time, oEPass::Emit);
	m_oHolder.UpdateBounds();
}

void oC3dParticleEffect::AutoEmit(oSTime const& time)
{
	if (!m_bAutoEmit)
		return;
	_EmissionPass(time, oEPass::Auto);
	RegisterUpdate(time);
}

// --- runtime: update -------------------------------------------------------------------------

void oC3dParticleEffect::_UpdateStep(oSTime const& time)
{
	if (!m_bMultiThreaded)
		return _Update(time);
	// Unseeded runtimes draw from this worker's own generators.
	oCParticleWorkerRandomScope scope;
	_Update(time);
}

void oC3dParticleEffect::_Update(oSTime const& time)
{
	if (IsSleeping())
		return;
	// A paused effect still goes through the whole step, with a default time in place of the
	// frame's.
	oSTime const frame = m_bPaused ? oSTime() : time;
	// Emitting first means that new particles already pass through the effectors and renderers in
	// this same update.
	AutoEmit(frame);
	UpdateTank(frame);
	m_oHolder.UpdateBounds();
}

void oC3dParticleEffect::UpdateTank(oSTime const& time)
{
	oC3dParticleEffectSetting const* settings = GetEffectSettings();
	oCMatrix4 matrix;
	ComputeEmitMatrix(matrix);
	oCParticleTank& tank = m_oHolder.GrabTank();
	oCParticleTankSprite* const slots = tank.GetData();
	unsigned const count = tank.GetParticleCount();
	// In a compact tank the living particles fill the first slots, so the count is enough;
	// otherwise there are gaps and the remaining life tells which slots are in use. The size
	// factor restarts at 1, so changes made by effectors do not pile up over the updates. The
	// colour gets no such reset.
	if (tank.IsCompact())
		for (unsigned i = 0; i < count && i < tank.GetSlotCount(); ++i)
			slots[i].m_v2SizeFactor = oCVec2(1.f, 1.f);
	else
		for (unsigned i = 0; i < tank.GetSlotCount(); ++i)
			if (slots[i].m_fLife > 0.f)
				slots[i].m_v2SizeFactor = oCVec2(1.f, 1.f);
	oCPartEffectorCtx context;
	context.m_oTime = time;
	context.m_pParentParticle = m_pParentParticle;
	context.m_pContextScene = m_pContextScene;
	context.m_pNode = m_oHolder.GetNode();
	// Points to a local of this call, so an effector must not keep the pointer.
	context.m_pEmitMatrix = &matrix;
	for (unsigned i = 0; i < m_oEffectorPool.GetLength(); ++i)
	{
		oI3dParticleEffector& effector = *m_oEffectorPool.GetRuntime(i);
		if (effector.m_bActive)
			effector.UpdateTank(tank, context);
	}
	// Merging needs settings that allow it and is refused for pre-warmed effects.
	bool const merge = settings && !settings->m_bPreWarm && settings->m_bAllowMerge;
	for (unsigned i = 0; i < m_oRendererPool.GetLength(); ++i)
	{
		oI3dParticleRenderer& renderer = *m_oRendererPool.GetRuntime(i);
		renderer.m_bMergeAllowed = merge;
		renderer.m_pContextScene = m_pContextScene;
		if (renderer.m_bActive)
			renderer.Update(tank, time);
	}
	// Moving and ageing come last, so the effectors and renderers above worked on the state from
	// before this step.
	if (tank.GetParticleCount() != 0)
		tank.UpdateParticlePositionAndLife(time);
	// The count is read again because ageing may have removed particles. Auto-emission keeps even
	// an empty effect registered.
	if (tank.GetParticleCount() != 0 || m_bAutoEmit)
		RenderToSceneGraph();
	else
	{
		// Died out: nothing left and nothing to come.
		Stop(true);
		UnregisterUpdate();
	}
	// PreWarm calls this method directly, so the bounds are refreshed here and not only in
	// _Update.
	m_oHolder.UpdateBounds();
}

void oC3dParticleEffect::RenderToSceneGraph()
{
	for (unsigned i = 0; i < m_oRendererPool.GetLength(); ++i)
	{
		oI3dParticleRenderer& renderer = *m_oRendererPool.GetRuntime(i);
		if (renderer.m_bActive)
			renderer.RenderToSceneGraph(m_oHolder);
	}
}

void oC3dParticleEffect::PreWarm(oSTime const& time)
{
	oC3dParticleEffectSetting const* settings = GetEffectSettings();
	if (!settings)
		return;
	// The time to simulate is the longest mean life among the emitters marked as sources: a life
	// of 2 to 4 gives 3. Without a source it stays 0 and the loop does not run.
	float duration = 0.f;
	for (unsigned i = 0; i < settings->m_oEmitters.GetSettings().GetLength(); ++i)
	{
		oI3dParticleEmitterSetting const& emitter = *settings->m_oEmitters.GetSetting(i);
		if (emitter.m_bPreWarmSource)
			duration = std::max(duration, (emitter.m_oLife.m_fMin + emitter.m_oLife.m_fMax) * 0.5f);
	}
	oSTime step;
	step.m_fDelta = c_fPreWarmStep;
	// The simulated clock starts in the past and runs up to the present. It advances in whole
	// steps, so it can overshoot by part of one: a duration of 1 with a step of 0.3 takes four
	// steps.
	step.m_fCurrent = time.m_fCurrent - duration;
	while (duration > 0.f)
	{
		AutoEmit(step);
		UpdateTank(step);
		// Each step ages and moves the particles by two deltas while emitting for one.
		m_oHolder.GrabTank().UpdateParticlePositionAndLife(step);
		step.m_fCurrent += step.m_fDelta;
		duration -= step.m_fDelta;
	}
	if (m_oHolder.GetNode())
		RenderToSceneGraph();
}

// --- runtime: queries ------------------------------------------------------------------------

void oC3dParticleEffect::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oI3dGraphNode* node = m_oHolder.GetNode();
	if (!node)
		return;
	oCMatrix4 matrix;
	ComputeEmitMatrix(matrix);
	for (unsigned i = 0; i < m_oEmitterPool.GetLength(); ++i)
		if (m_oEmitterPool.GetRuntime(i)->m_bActive)
			m_oEmitterPool.GetRuntime(i)->DebugDraw(renderer, info, *node, matrix);
	for (unsigned i = 0; i < m_oEffectorPool.GetLength(); ++i)
		if (m_oEffectorPool.GetRuntime(i)->m_bActive)
			m_oEffectorPool.GetRuntime(i)->DebugDraw(renderer, info, *node, matrix);
	for (unsigned i = 0; i < m_oRendererPool.GetLength(); ++i)
		if (m_oRendererPool.GetRuntime(i)->m_bActive)
			m_oRendererPool.GetRuntime(i)->DebugDraw(renderer, info, *node);
}

void oC3dParticleEffect::GetWorldBox(oCBox3& box) const
{
	// Stays empty if no active emitter with settings is found.
	box = oCBox3::Empty;
	oCMatrix4 matrix;
	// Comes before the transform is read below, because for a world-space effect it also brings
	// the emission node up to date.
	ComputeEmitMatrix(matrix);
	oCMatrix4 const& world = m_pEmissionNode ? m_pEmissionNode->GetWorldTransform() : oCMatrix4::Identity;
	for (unsigned i = 0; i < m_oEmitterPool.GetLength(); ++i)
	{
		oI3dParticleEmitter const& emitter = *m_oEmitterPool.GetRuntime(i);
		if (!emitter.m_bActive || !emitter.GetSettings())
			continue;
		// Starts as a point at the origin, so an emitter that leaves it unchanged still adds that
		// point to the result.
		oCBox3 local{oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)};
		emitter.GetLocalBox(local, matrix);
		box.Extend(world, local);
	}
}
