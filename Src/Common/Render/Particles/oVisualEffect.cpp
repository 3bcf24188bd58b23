/*
 * Drives a group of effect runtimes as one and answers drawing, bounds and name queries for the
 * matching group of settings. The pool remembers its attach node and context scene, so a runtime
 * added later receives what the present ones were already given. Its other calls are passed to
 * each effect in index order, skipping entries for which GetRuntime gives null.
 */
#include "Render/Particles/oVisualEffect.h"

#include "Math/Geometry/oBox.h"
#include "Reflection/oMetaClass.h"
#include "Render/Particles/oParticleBases.h"

void oIVisualEffect::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oIVisualEffect)

void oIVisualEffectSetting::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 1)); }
oREGISTER_CLASS(oIVisualEffectSetting)

bool oIVisualEffectSetting::Serialize(oISerializer& s)
{
	if (!oIRsSettings::Serialize(s))
		return false;
	// Data of minor 0 has no name stored, so the read stops here and m_sName keeps its value.
	if (!s.IsSaving() && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() == 0)
		return true;
	return s.Serialize(m_sName, nullptr);
}

// --- pool ----------------------------------------------------------------------------------------

void oCVisualEffectRtPool::RuntimeAdd(oIRsRuntime& runtime)
{
	// A setting may name a runtime of another family: it is held, not driven.
	oIVisualEffect* effect = dynamic_cast<oIVisualEffect*>(&runtime);
	if (!effect)
		return;
	// Brings a late arrival up to date with the node and then the scene. It is not started here;
	// that takes a later call to Start.
	if (m_pAttachNode)
		effect->Attach(*m_pAttachNode);
	if (m_pContextScene)
		effect->SetContextScene(m_pContextScene);
}

void oCVisualEffectRtPool::RuntimeRemove(oIRsRuntime& runtime)
{
	// Detaches only while the pool has a node, matching the condition under which RuntimeAdd
	// attached it.
	if (oIVisualEffect* effect = dynamic_cast<oIVisualEffect*>(&runtime); effect && m_pAttachNode)
		effect->Detach();
}

void oCVisualEffectRtPool::Attach(oI3dGraphNode& node)
{
	// Kept for runtimes added after this call.
	m_pAttachNode = &node;
	for (unsigned i = 0; i < GetLength(); ++i)
		if (oIVisualEffect* effect = GetRuntime(i))
			effect->Attach(node);
}

void oCVisualEffectRtPool::Detach()
{
	for (unsigned i = 0; i < GetLength(); ++i)
		if (oIVisualEffect* effect = GetRuntime(i))
			effect->Detach();
	// Once this is null, later additions are not attached and later removals do not detach a
	// second time.
	m_pAttachNode = nullptr;
}

void oCVisualEffectRtPool::Start(oSTime const& time)
{
	for (unsigned i = 0; i < GetLength(); ++i)
		if (oIVisualEffect* effect = GetRuntime(i))
			effect->Start(time);
}

void oCVisualEffectRtPool::Pause(bool paused)
{
	for (unsigned i = 0; i < GetLength(); ++i)
		if (oIVisualEffect* effect = GetRuntime(i))
			effect->Pause(paused);
}

void oCVisualEffectRtPool::Stop(bool immediate)
{
	for (unsigned i = 0; i < GetLength(); ++i)
		if (oIVisualEffect* effect = GetRuntime(i))
			effect->Stop(immediate);
}

void oCVisualEffectRtPool::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	for (unsigned i = 0; i < GetLength(); ++i)
		if (oIVisualEffect* effect = GetRuntime(i))
			effect->DebugDraw(renderer, info);
}

void oCVisualEffectRtPool::SetContextScene(oIGameScene* scene)
{
	// A null scene is passed on to the present effects, which clears the pool's context, whereas
	// RuntimeAdd hands over a scene only when there is one.
	m_pContextScene = scene;
	for (unsigned i = 0; i < GetLength(); ++i)
		if (oIVisualEffect* effect = GetRuntime(i))
			effect->SetContextScene(scene);
}

bool oCVisualEffectRtPool::TraverseRuntimes(oIRsRuntimeTraverser& traverser)
{
	// The first effect to return false ends the walk, and that result goes back to the caller; an
	// empty pool returns true.
	for (unsigned i = 0; i < GetLength(); ++i)
		if (oIVisualEffect* effect = GetRuntime(i); effect && !effect->TraverseRuntimes(traverser))
			return false;
	return true;
}

bool oCVisualEffectRtPool::IsActive() const
{
	// One active effect is enough, and an empty pool counts as inactive.
	for (unsigned i = 0; i < GetLength(); ++i)
		if (oIVisualEffect* effect = GetRuntime(i); effect && effect->IsActive())
			return true;
	return false;
}

// --- settings group ------------------------------------------------------------------------------

void oCVisualEffectSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Visual effect")); }
oREGISTER_CLASS(oCVisualEffectSettings)

void oCVisualEffectSettings::DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	for (unsigned i = 0; i < GetSettings().GetLength(); ++i)
		GetSetting(i)->DebugDrawAt(matrix, renderer, info);
}

void oCVisualEffectSettings::ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const
{
	oTComputeSettingsWorldBoxAt(*this, matrix, oCMatrix4::Identity, box);
}

// An empty name returns -1 at once, so it cannot match a setting that was left unnamed. When
// several settings share a name, the lowest index wins.
int oCVisualEffectSettings::FindSettingIndex(oCTStr<char> const& name) const
{
	if (name.IsEmpty())
		return -1;
	for (unsigned i = 0; i < GetSettings().GetLength(); ++i)
		if (GetSetting(i)->m_sName.Equals(name))
			return int(i);
	return -1;
}
