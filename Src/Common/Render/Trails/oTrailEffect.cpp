/*
 * Saves and loads trail effect settings, and turns them into running effects that feed one trail
 * object. SynchronizeRuntime fills the effector and emitter pools, Attach hangs the trail object
 * in a graph, and StartEmit gives the emitters their emit points and registers the per-frame step.
 * From then on UpdateTank moves the emitters, stops or restarts them by speed and passes the tank
 * to the effectors. The trail object owns the emit points while emitters merely point at them, so
 * Detach, Stop and StopEmit pair freeing points with Clear on the emitters.
 */
#include "Render/Trails/oTrailEffect.h"

#include <cmath>
#include <cstring>

#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oSceneGraph.h"
#include "Resource/oResourceRefSerialize.h"

// Registering and unregistering both go through this one step type, which calls _UpdateStep on the
// effect.
typedef oCTArrayScheduleStep<oC3dTrailEffect, &oC3dTrailEffect::_UpdateStep> oTTrailEffectStep;

namespace
{
	// The labels of the simulation spaces, by value.
	char const* const c_as3dTrailEffectAttachLabels[oS3dTrailEffectSimulationSpace::Count] = {"World", "Local"};
} // namespace

void oEnumStaticConstructor(oCEnumMetaClass& meta, oS3dTrailEffectSimulationSpace::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oS3dTrailEffectSimulationSpace"));
	meta.SetLabel(oCTStrLiteral<char>("3d Trail Effect Simulation Space"));
	// Ids are 290416985 plus the value: 290416985 for World, 290416986 for Local. Reordering the
	// enum would therefore change the ids as well as the saved values, and the label array is
	// indexed in the same order.
	meta.AddEnumValue(290416985 + oS3dTrailEffectSimulationSpace::World, oS3dTrailEffectSimulationSpace::World,
		oCTStrLiteral<char>("oS3dTrailEffectSimulationSpace::World"), oCTStr<char>(c_as3dTrailEffectAttachLabels[0]));
	meta.AddEnumValue(290416985 + oS3dTrailEffectSimulationSpace::Local, oS3dTrailEffectSimulationSpace::Local,
		oCTStrLiteral<char>("oS3dTrailEffectSimulationSpace::Local"), oCTStr<char>(c_as3dTrailEffectAttachLabels[1]));
}
oREGISTER_ENUM(oS3dTrailEffectSimulationSpace::EType)

void oC3dTrailEffectSetting::StaticConstructor(oCMetaClass& meta)
{
	// Minor 1 is what Serialize tests before it reads the speed interval; a further saved field
	// needs a higher minor and a test of its own.
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(oCTStrLiteral<char>("Trail setting"));
	meta.SetIcon(oIcons::Particle);
}
oREGISTER_CLASS(oC3dTrailEffectSetting)

void oC3dTrailEffect::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dTrailEffect)

// --- settings --------------------------------------------------------------------------------

oIMetaClass const* oC3dTrailEffectSetting::GetRuntimeClass() const { return oCTRegisterClass<oC3dTrailEffect>::MetaClass(); }

// Keeps the reference and the loaded material in step. StartEmit tests the pointer, so an empty
// reference keeps the effect from starting, and a running effect is handed a new material at its
// next StartEmit.
void oC3dTrailEffectSetting::SetMaterialRef(oCResourceRef const& ref)
{
	m_rMaterial = ref;
	if (m_rMaterial.IsEmpty())
		m_pMaterial.Clear();
	else
		m_pMaterial = oCMaterial::Request(m_rMaterial, oCRscRequest(oCRscRequest::DefaultMaterial));
}

// The order of the calls is the stored format, the same for both directions. Saving returns before
// the checks and the material load, which concern only values just read.
bool oC3dTrailEffectSetting::Serialize(oISerializer& s)
{
	if (!oIRsSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	if (!s.Serialize(static_cast<oISerializable&>(m_oModifiers), nullptr) || !s.Serialize(static_cast<oISerializable&>(m_oEmitters), nullptr))
		return false;
	// A plain int takes the loaded value, so the enum member is written only after the range check
	// has passed.
	int space = m_eSimulationSpace;
	if (saving)
	{
		if (!_oSaveEnumValue(s, space, nullptr, 0, oS3dTrailEffectSimulationSpace::Count))
			return false;
	}
	else
	{
		if (!_oLoadEnumValue(s, space, nullptr, 0, oS3dTrailEffectSimulationSpace::Count))
		{
			oReportError("Trails", "'%s': a trail effect's simulation space is neither World nor Local", s.GetDebugDataSourceName().GetPtr());
			return false;
		}
		m_eSimulationSpace = oS3dTrailEffectSimulationSpace::EType(space);
	}
	// Read into a copy: the material members change only through SetMaterialRef at the end, once
	// every check has passed.
	oCResourceRef ref = m_rMaterial;
	if (!s.Serialize(m_uRandomSeed, nullptr) || !oSTSerialize<oCResourceRef>::Serialize(s, ref, nullptr))
		return false;
	// For a record of minor 0 the condition is false and nothing is read, so the interval keeps
	// the value the object already holds.
	if ((saving || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1) &&
		(!s.Serialize(m_oSpeedInterval.m_fMin, nullptr) || !s.Serialize(m_oSpeedInterval.m_fMax, nullptr)))
		return false;
	if (saving)
		return true;
	// Comparisons with NaN are false, so a NaN end would leave UpdateTank unable to stop an
	// emitter, or unable to restart one.
	if (!std::isfinite(m_oSpeedInterval.m_fMin) || !std::isfinite(m_oSpeedInterval.m_fMax))
	{
		oReportError("Trails", "'%s': a trail effect's speed interval is not finite", s.GetDebugDataSourceName().GetPtr());
		return false;
	}
	SetMaterialRef(ref);
	return true;
}

bool oC3dTrailEffectSetting::SynchronizeRuntime(oC3dTrailEffect& effect) const
{
	effect.SetSettings(this);
	// Each result goes into its own variable so that the emitters are still synchronised when the
	// effectors fail; joining the two calls with && would skip the second.
	bool const effectors = m_oModifiers.SynchronizeRuntimePoolOfFamily(effect.m_oEffectors, *oCTRegisterClass<oI3dTrailEffector>::MetaClass(), "Trails");
	bool const emitters = m_oEmitters.SynchronizeRuntimePoolOfFamily(effect.m_oEmitters, *oCTRegisterClass<oI3dTrailEmitter>::MetaClass(), "Trails");
	return effectors && emitters;
}

void oC3dTrailEffectSetting::DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	m_oModifiers.DebugDrawAt(matrix, renderer, info);
	m_oEmitters.DebugDrawAt(matrix, renderer, info);
}

// --- runtime: binding ------------------------------------------------------------------------

oC3dTrailEffect::~oC3dTrailEffect()
{
	// Neither the scheduler nor the graph may keep an effect that goes.
	UnregisterUpdate();
	if (oI3dGraphNode* node = m_oGraphicObject.GetNode())
		node->DetachObject(m_oGraphicObject);
	m_oGraphicObject.ClearAllTrailsAndEmitPoints();
	m_oEffectors.Clear();
	m_oEmitters.Clear();
}

void oC3dTrailEffect::Attach(oI3dGraphNode& node)
{
	m_pNode = &node;
	oC3dTrailEffectSetting const* settings = GetEffectSettings();
	// An effect without settings takes the World branch, in agreement with UpdateTank doing
	// nothing for it.
	if (settings && settings->m_eSimulationSpace == oS3dTrailEffectSimulationSpace::Local)
		node.AttachObject(m_oGraphicObject);
	else if (node.GetSceneGraph())
		node.GrabSceneGraphRootNode().AttachObject(m_oGraphicObject);
}

void oC3dTrailEffect::Detach()
{
	// Comes first so that the step cannot run on an effect that is half detached.
	UnregisterUpdate();
	if (oI3dGraphNode* node = m_oGraphicObject.GetNode())
		node->DetachObject(m_oGraphicObject);
	// The emitters' emit points go with the object's: they must forget them.
	for (unsigned i = 0; i < m_oEmitters.GetLength(); ++i)
		if (oI3dTrailEmitter* emitter = m_oEmitters.GetRuntime(i))
			emitter->Clear();
	m_oGraphicObject.ClearAllTrailsAndEmitPoints();
	m_pNode = nullptr;
}

void oC3dTrailEffect::OnSettingsChanged()
{
	oC3dTrailEffectSetting const* settings = GetEffectSettings();
	// Both values are copied now because Stop and Detach below reset the members.
	oI3dGraphNode* node = m_pNode;
	bool const registered = m_bUpdateRegistered;
	if (registered)
		Stop(true);
	if (node)
		Detach();
	// Runs after the old emitters have dropped their emit points and while the trail object is out
	// of the graph.
	if (settings)
		settings->SynchronizeRuntime(*this);
	// Attaching again also applies a changed simulation space, since Attach picks the parent from
	// the settings.
	if (node)
		Attach(*node);
	if (!registered)
		return;
	// Runtimes of a rebuilt pool start out emitting without an emit point:
	// as stopped ones they start again once they move fast enough.
	for (unsigned i = 0; i < m_oEmitters.GetLength(); ++i)
		if (oI3dTrailEmitter* emitter = m_oEmitters.GetRuntime(i))
			emitter->Clear();
	// The time is not used by RegisterUpdate, so a default one will do.
	RegisterUpdate(oSTime());
}

bool oC3dTrailEffect::TraverseRuntimes(oIRsRuntimeTraverser& traverser) const
{
	// A false from the effectors ends the traversal before the emitters.
	return m_oEffectors.TraverseRuntimes(traverser) && m_oEmitters.TraverseRuntimes(traverser);
}

// --- runtime: update registration ------------------------------------------------------------

void oC3dTrailEffect::RegisterUpdate(oSTime const&)
{
	if (m_bUpdateRegistered)
		return;
	// The scheduler is found through the trail object's node, not m_pNode, so Attach has to come
	// before StartEmit for the update to run.
	oI3dGraphNode* node = m_oGraphicObject.GetNode();
	oCSceneGraph* graph = node ? node->GetSceneGraph() : nullptr;
	oCScheduler* scheduler = graph ? graph->GrabScheduler() : nullptr;
	if (!scheduler)
		return;
	oTTrailEffectStep::RegisterToScheduler(*scheduler, *this, oCTStr<char>(), c_iUpdatePriority, c_uUpdateStepId, false);
	// Remembered so that unregistering reaches the scheduler that took the step, even if the node
	// has changed graph since.
	m_pScheduler = scheduler;
	m_bUpdateRegistered = true;
}

void oC3dTrailEffect::UnregisterUpdate()
{
	if (!m_bUpdateRegistered)
		return;
	// Priority and step id must match those given at registration.
	oTTrailEffectStep::UnregisterFromScheduler(*m_pScheduler, *this, c_iUpdatePriority, c_uUpdateStepId, false);
	m_pScheduler = nullptr;
	m_bUpdateRegistered = false;
}

// --- runtime: emission -----------------------------------------------------------------------

void oC3dTrailEffect::ComputeEmitMatrix(oCMatrix4& matrix) const
{
	oC3dTrailEffectSetting const* settings = GetEffectSettings();
	// In Local space the trail object hangs under the node, which already applies the node's
	// transform; using the node's matrix here would apply it twice.
	if (!m_pNode || (settings && settings->m_eSimulationSpace == oS3dTrailEffectSimulationSpace::Local))
	{
		matrix = oCMatrix4::Identity;
		return;
	}
	// The node or a parent may have moved since the last transform update, and points placed by an
	// old matrix would lag behind.
	m_pNode->ForceUpdateWorldTransformRec();
	matrix = m_pNode->GetWorldTransform();
}

void oC3dTrailEffect::_StartEmit(unsigned index, oCTrailEmitterParams const& params)
{
	oI3dTrailEmitter* emitter = m_oEmitters.GetRuntime(index);
	if (!emitter)
		return;
	// This call copies the active flag from the settings, so the flag is tested after it, not
	// before.
	emitter->StartEmitIfNeeded(params);
	if (!emitter->m_bActive || !emitter->m_pEmitPoint)
		return;
	for (unsigned i = 0; i < m_oEffectors.GetLength(); ++i)
	{
		oI3dTrailEffector* effector = m_oEffectors.GetRuntime(i);
		if (effector && effector->m_bActive)
			effector->Init(*emitter->m_pEmitPoint);
	}
}

void oC3dTrailEffect::StartEmit(oSTime const& time)
{
	oC3dTrailEffectSetting const* settings = GetEffectSettings();
	if (!settings || !settings->m_pMaterial)
		return;
	m_oGraphicObject.SetMaterial(settings->m_pMaterial.Get());
	oCRandom* random = nullptr;
	if (settings->m_uRandomSeed != 0)
	{
		// Unsigned arithmetic wraps, and the odd multiplier keeps different seeds different: seed
		// 1 gives 2745024, seed 2 gives 2959037. Without a seed, random stays null and SetRandom
		// returns the runtimes to the shared generators.
		m_oRandom.SetSeed(settings->m_uRandomSeed * 214013u + 2531011u);
		random = &m_oRandom;
	}
	// The effectors take the generator first: their Init at each emitter's
	// start draws from it too, so the first start repeats like the others.
	for (unsigned i = 0; i < m_oEffectors.GetLength(); ++i)
		if (oI3dTrailEffector* effector = m_oEffectors.GetRuntime(i))
			effector->SetRandom(random);
	oCMatrix4 matrix;
	ComputeEmitMatrix(matrix);
	oCTrailEmitterParams const params(time, &m_oGraphicObject, &matrix);
	for (unsigned i = 0; i < m_oEmitters.GetLength(); ++i)
		if (oI3dTrailEmitter* emitter = m_oEmitters.GetRuntime(i))
		{
			emitter->SetRandom(random);
			_StartEmit(i, params);
		}
	RegisterUpdate(time);
}

void oC3dTrailEffect::StopEmit(unsigned index)
{
	oI3dTrailEmitter* emitter = index < m_oEmitters.GetLength() ? m_oEmitters.GetRuntime(index) : nullptr;
	if (!emitter)
		return;
	// The point is removed before Clear, which forgets the pointer needed here. The update stays
	// registered, so UpdateTank can restart this emitter later.
	if (emitter->m_pEmitPoint)
		m_oGraphicObject.RemoveEmitPoint(*emitter->m_pEmitPoint, false);
	emitter->Clear();
}

void oC3dTrailEffect::Stop(bool immediate)
{
	if (immediate)
	{
		for (unsigned i = 0; i < m_oEmitters.GetLength(); ++i)
			if (oI3dTrailEmitter* emitter = m_oEmitters.GetRuntime(i))
				emitter->Clear();
		m_oGraphicObject.ClearAllTrailsAndEmitPoints();
	}
	else
		for (unsigned i = 0; i < m_oEmitters.GetLength(); ++i)
			StopEmit(i);
	// After a fading stop the effectors no longer touch the remaining ribbons; ageing them is left
	// to the trail object's own step.
	UnregisterUpdate();
}

// --- runtime: update -------------------------------------------------------------------------

void oC3dTrailEffect::_UpdateStep(oSTime const& time) { UpdateTank(m_bPaused ? oSTime() : time); }

void oC3dTrailEffect::UpdateTank(oSTime const& time)
{
	oC3dTrailEffectSetting const* settings = GetEffectSettings();
	if (!settings)
		return;
	oCMatrix4 matrix;
	ComputeEmitMatrix(matrix);
	oCTrailEmitterParams const params(time, &m_oGraphicObject, &matrix);
	oCFloatInterval const& interval = settings->m_oSpeedInterval;
	for (unsigned i = 0; i < m_oEmitters.GetLength(); ++i)
	{
		oI3dTrailEmitter* emitter = m_oEmitters.GetRuntime(i);
		if (!emitter || !emitter->m_bActive)
			continue;
		// Stopped emitters are updated too, because the restart test below needs a current speed.
		emitter->Update(params);
		float const speed = emitter->m_fSpeed;
		// With the interval (1, 5), an emitter slowing to 0.5 stops, stays stopped at 3 and starts
		// again at 6. Both comparisons are strict, so exactly 1 or 5 changes nothing.
		if (speed < interval.m_fMin && emitter->m_bEmitting)
			StopEmit(i);
		else if (speed > interval.m_fMax && !emitter->m_bEmitting)
			_StartEmit(i, params);
	}
	// Built after the emitter loop so that effectors see this frame's heads and newly started
	// trails. It points at local variables, so an effector must not keep it past the call.
	oCTrailEffectorCtx const context(m_pNode, &matrix, &time);
	for (unsigned i = 0; i < m_oEffectors.GetLength(); ++i)
	{
		oI3dTrailEffector* effector = m_oEffectors.GetRuntime(i);
		if (effector && effector->m_bActive)
			effector->UpdateTank(m_oGraphicObject.GrabTank(), context);
	}
}

// --- runtime: queries ------------------------------------------------------------------------

void oC3dTrailEffect::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!m_pNode)
		return;
	oCMatrix4 matrix;
	ComputeEmitMatrix(matrix);
	// An identity matrix means Local, whose mesh needs the node's transform; World points are
	// already in place. A World node exactly at the identity also matches, harmlessly, as both
	// choices then give the same matrix.
	bool const identity = std::memcmp(&matrix, &oCMatrix4::Identity, sizeof(oCMatrix4)) == 0;
	oTImResourcePtr<oCMeshBuffer> const mesh(m_oGraphicObject.GetMeshBuffer());
	renderer.DrawMeshBuffer(mesh, identity ? m_pNode->GetWorldTransform() : oCMatrix4::Identity, info.m_oOptions);
	for (unsigned i = 0; i < m_oEmitters.GetLength(); ++i)
	{
		oI3dTrailEmitter const* emitter = m_oEmitters.GetRuntime(i);
		if (emitter && emitter->m_bActive)
			emitter->DebugDraw(renderer, info, *m_pNode, matrix);
	}
	for (unsigned i = 0; i < m_oEffectors.GetLength(); ++i)
	{
		oI3dTrailEffector const* effector = m_oEffectors.GetRuntime(i);
		if (effector && effector->m_bActive)
			effector->DebugDraw(renderer, info, *m_pNode, matrix);
	}
}
