/*
 * Gives the living particles of a parent effect a child effect each and keeps the two in step. A
 * draw sets a flag; the parent's next scene graph step then runs a pass that matches tank slots to
 * children by particle id, moves the children, and reuses or makes one for a newcomer. The pass
 * number stamped on a child shows whether its particle was found; an unstamped child is released
 * and can serve again once its own particles are gone. The id index and the idle list hold
 * positions in the child list, so the three are emptied together.
 */
#include "Render/ParticleRenderers/oSubEffectParticleRenderer.h"

#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Particles/oParticleEffectorHelpers.h"
#include "Render/Scene/oEffect3dObjects.h"

void oC3dSubParticleRendererSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Sub particle Fx"));
	meta.SetIcon(oIcons::Particle);
}
oREGISTER_CLASS(oC3dSubParticleRendererSettings)

void oC3dSubParticleRenderer::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dSubParticleRenderer)

oIMetaClass const* oC3dSubParticleRendererSettings::GetRuntimeClass() const { return oCTRegisterClass<oC3dSubParticleRenderer>::MetaClass(); }

bool oC3dSubParticleRendererSettings::Serialize(oISerializer& s)
{
	unsigned minor = 0;
	if (!oI3dParticleRendererSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor))
		return false;
	// Minor 1 holds one bool ahead of the effect. It is read and thrown away, otherwise the effect
	// would be read from the wrong place.
	if (!s.IsSaving() && minor == 1)
	{
		bool dropped = false;
		if (!s.Serialize(dropped, nullptr))
			return false;
	}
	if (!s.Serialize(static_cast<oISerializable&>(m_oSubEffect), nullptr))
	{
		if (!s.IsSaving())
			oReportError("Particles", "'%s': the effect a sub-effect renderer carries cannot be read", s.GetDebugDataSourceName().GetPtr());
		return false;
	}
	// Data older than minor 3 has no flag, so the object keeps the value it had.
	return minor < 3 || s.Serialize(m_bClearOnParentDeath, nullptr);
}

// --- children ----------------------------------------------------------------------------------

oCSubParticleEmitter::~oCSubParticleEmitter()
{
	m_oEffect.Detach();
	m_oNode.DetachFromParent();
}

// --- runtime -----------------------------------------------------------------------------------

oC3dSubParticleRenderer::~oC3dSubParticleRenderer() { ClearAll(); }

void oC3dSubParticleRenderer::SetSettings(oIRsSettings const* settings)
{
	// The base goes first so that _Settings() answers with the new settings. Children point at the
	// effect embedded in the settings object, so they must be bound again when that object
	// changes.
	oI3dParticleRenderer::SetSettings(settings);
	oC3dParticleEffectSetting const* effect = settings ? &_Settings()->m_oSubEffect : nullptr;
	for (oCSubParticleEmitter* child : m_apChildren)
		child->m_oEffect.SetSettings(effect);
}

void oC3dSubParticleRenderer::ClearAll()
{
	for (oCSubParticleEmitter* child : m_apChildren)
	{
		child->m_oEffect.StopAutoEmit(true);
		child->m_oEffect.Detach();
		child->m_oEffect.SetSettings(nullptr);
		child->m_oNode.DetachFromParent();
		oDelete(child);
	}
	m_apChildren.Clear();
	m_oIndex.Clear();
	m_auIdle.Truncate(0);
	m_bDrawn = false;
}

void oC3dSubParticleRenderer::Stop(bool immediate)
{
	// A stop that is not immediate leaves the children alone; a later pass releases them when
	// their particles are gone from the tank.
	if (immediate)
		ClearAll();
}

oCSubParticleEmitter* oC3dSubParticleRenderer::FindChild(uint32_t id) const
{
	// A stored index stays right because children are only appended, and the list is only emptied
	// as a whole.
	unsigned const* at = m_oIndex.Find(id);
	return at ? m_apChildren[*at] : nullptr;
}

bool oC3dSubParticleRenderer::Render(oIDrawPrimitiveHandler&, oCPartHolder3dObject&)
{
	// Making, attaching and starting children would change the render
	// cache's lists and the scheduler while the pipeline walks them: that
	// waits for the end of the parent's next update.
	m_bDrawn = true;
	return true;
}

bool oC3dSubParticleRenderer::RenderToSceneGraph(oCPartHolder3dObject& holder)
{
	oCParticleTank const& tank = holder.GetTank();
	// An empty tank is synchronised even when nothing was drawn, so that the children of its last
	// particles are released.
	if (m_bDrawn || tank.GetParticleCount() == 0)
		_Synchronise(holder);
	else
		_RefreshParents(tank);
	m_bDrawn = false;
	return true;
}

void oC3dSubParticleRenderer::_RefreshParents(oCParticleTank const& tank)
{
	// The tank may have moved its records since the last synchronisation:
	// the children's parent pointers follow (null for a particle gone).
	++m_uPass;
	for (unsigned s = 0; s < tank.GetSlotCount(); ++s)
	{
		oCParticleTankSprite const& p = tank.GetParticle(s);
		if (oCSubParticleEmitter* child = FindChild(p.m_uId))
		{
			child->m_oEffect.SetParentParticle(&p);
			child->m_uSeen = m_uPass;
		}
	}
	for (oCSubParticleEmitter* child : m_apChildren)
		if (child->m_uSeen != m_uPass)
			child->m_oEffect.SetParentParticle(nullptr);
}

void oC3dSubParticleRenderer::_Synchronise(oCPartHolder3dObject& holder)
{
	oI3dGraphNode* node = holder.GetNode();
	if (!node || !_Settings())
		return;
	// In pass 7 a child whose particle is found is stamped 7; one still stamped 6 after the slot
	// loop has lost its particle.
	++m_uPass;
	m_bIdleGathered = false;
	oCParticleTank const& tank = holder.GetTank();
	for (unsigned s = 0; s < tank.GetSlotCount(); ++s)
		_SynchroniseEmitter(tank.GetParticle(s), *node);
	// Children whose particle no slot holds any more are released: they stop
	// emitting, their particles die out, then they are idle.
	for (oCSubParticleEmitter* child : m_apChildren)
	{
		if (child->m_uSeen == m_uPass || child->m_uParticleId == 0)
			continue;
		// The id leaves the index before it is zeroed, as the erase needs the old value. A child
		// released here comes after the slot loop, so a later pass is the first that can reuse it.
		child->m_oEffect.StopAutoEmit(false);
		child->m_oEffect.SetParentParticle(nullptr);
		m_oIndex.Erase(child->m_uParticleId);
		child->m_uParticleId = 0;
	}
}

unsigned oC3dSubParticleRenderer::_TakeChild(oI3dGraphNode& node)
{
	if (!m_bIdleGathered)
	{
		// Once a pass: the free children whose particles are all gone.
		m_auIdle.Truncate(0);
		// Walking down puts the lowest index last, and children are taken from the end: with 1 and
		// 4 idle the list is 4, 1 and child 1 goes first.
		for (unsigned i = m_apChildren.GetLength(); i-- > 0;)
			if (m_apChildren[i]->m_uParticleId == 0 && !m_apChildren[i]->m_oEffect.IsUpdateRegistered())
				m_auIdle.AddCopy(i);
		m_bIdleGathered = true;
	}
	if (!m_auIdle.IsEmpty())
	{
		unsigned const index = m_auIdle[m_auIdle.GetLength() - 1];
		m_auIdle.Truncate(m_auIdle.GetLength() - 1);
		m_apChildren[index]->m_oEffect.StartEmit(oSTime());
		return index;
	}
	oCSubParticleEmitter* child = oNew<oCSubParticleEmitter>();
	if (!child)
		return c_uNoChild;
	m_apChildren.AddCopy(child);
	// The node hangs under the scene root, not under the emitter, because its transform is
	// computed in world space from the particle. It is placed before the effect is attached to it.
	node.GrabSceneGraphRootNode().AttachChild(child->m_oNode);
	child->m_oNode.ForceUpdateWorldTransformRec();
	// A child that could not be built in full is reported but still attached, started and used.
	if (!_Settings()->m_oSubEffect.SynchronizeRuntime(child->m_oEffect))
		oReportError("Particles", "a sub-effect renderer's child effect could not be built in full");
	child->m_oEffect.Attach(child->m_oNode);
	child->m_oEffect.StartEmit(oSTime());
	return m_apChildren.GetLength() - 1;
}

void oC3dSubParticleRenderer::_SynchroniseEmitter(oCParticleTankSprite const& p, oI3dGraphNode& node)
{
	if (p.m_uId == 0)
		return;
	oCSubParticleEmitter* child = FindChild(p.m_uId);
	// A dead particle can still hold its slot. Its child then stays bound and follows it, and
	// becomes free only when no slot holds the id.
	bool const alive = p.m_fLife > 0.f;
	if (!child)
	{
		// A dead particle without a child needs none.
		if (!alive)
			return;
		unsigned const index = _TakeChild(node);
		if (index == c_uNoChild)
			return;
		child = m_apChildren[index];
		child->m_uParticleId = p.m_uId;
		m_oIndex.Insert(p.m_uId, index);
	}
	child->m_uSeen = m_uPass;
	oC3dParticleEffect& effect = child->m_oEffect;
	effect.m_pContextScene = m_pContextScene;
	effect.SetParentParticle(&p);
	p.ComputeBasic3dNodeWorldTransform(child->m_oNode, node.GetWorldTransform());
	child->m_oNode.ForceUpdateWorldTransformRec();
	if (!alive)
	{
		effect.StopAutoEmit(_Settings()->m_bClearOnParentDeath);
		return;
	}
	effect.SetAllowAutoEmit(true);
	oCPartHolder3dObject& holder = effect.GrabHolder();
	// For a prewarmed effect the bounds are rebuilt from the tank outwards, before the world
	// bounds below are taken from them.
	if (_Settings()->m_oSubEffect.m_bPreWarm)
	{
		holder.GrabTank()._ComputeParticlesBounds();
		holder.UpdateBounds();
	}
	holder.UpdateWorldBounds(true);
}

void oC3dSubParticleRenderer::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode&) const
{
	for (oCSubParticleEmitter const* child : m_apChildren)
		if (child->m_oEffect.IsUpdateRegistered())
			child->m_oEffect.DebugDraw(renderer, info);
}
