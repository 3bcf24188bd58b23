/*
 * Plays an FMOD event as one element of a composite visual effect. The setting owns the event's
 * data from its construction to its destruction, while the runtime effect keeps an instance of its
 * own and the node it is attached to. Attach has to come before Start, because the start position
 * is read from that node. After Detach a further Start does nothing until a node is attached
 * again.
 */
#include "FModGame/oFModEventVfx.h"

#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Scene/o3dGraphNode.h"

void oCFModEventVisualEffectSetting::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("FMod event VFX");
	meta.SetIcon(oIcons::FMod);
	oREGISTER_ATTRIBUTE(meta, oCFModEventVisualEffectSetting, m_oEvent, c_uEventAttributeId);
}
void oCFModEventVisualEffect::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("Visual effect sound");
	meta.SetIcon(oIcons::Sound);
}
oREGISTER_CLASS(oCFModEventVisualEffectSetting)
oREGISTER_CLASS(oCFModEventVisualEffect)

oCFModEventVisualEffectSetting::oCFModEventVisualEffectSetting()
{
	m_sName = "FModEvent";
	m_oEvent.Initialize();
}

oCFModEventVisualEffectSetting::~oCFModEventVisualEffectSetting()
{
	if (m_oEvent.IsInitialized())
		m_oEvent.Terminate();
}

// Pairs this setting with its runtime class, which casts GetSettings() back to this type
// unchecked; the two must stay matched.
oIMetaClass const* oCFModEventVisualEffectSetting::GetRuntimeClass() const { return oCTRegisterClass<oCFModEventVisualEffect>::MetaClass(); }

bool oCFModEventVisualEffectSetting::Serialize(oISerializer& s)
{
	if (!oIVisualEffectSetting::Serialize(s))
		return false;
	// Kept in a variable because Terminate changes the state tested here. The event is initialized
	// again even when the read failed, and saving leaves it untouched.
	bool const reinit = !s.IsSaving() && m_oEvent.IsInitialized();
	if (reinit)
		m_oEvent.Terminate();
	bool const ok = s.Serialize(static_cast<oISerializable&>(m_oEvent), nullptr);
	if (reinit)
		m_oEvent.Initialize();
	return ok;
}

void oCFModEventVisualEffectSetting::DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (m_oEvent.IsInitialized())
		m_oEvent.DebugDraw(matrix.GetTranslation(), renderer, info);
}

void oCFModEventVisualEffectSetting::ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const
{
	float const r = m_oEvent.GetRadiusMax();
	// Read before the corners are overwritten, as both derive from it: centre (1, 0, 0) and radius
	// 5 give (-4, -5, -5) to (6, 5, 5).
	oCVec3 const centre = box.m_b3Box.GetCenter();
	box.m_m4Transform = matrix;
	box.m_b3Box.m_v3Min = centre - oCVec3(r, r, r);
	box.m_b3Box.m_v3Max = centre + oCVec3(r, r, r);
}

void oCFModEventVisualEffect::Detach()
{
	m_pNode = nullptr;
	m_oInstance.TryStop(true);
}

void oCFModEventVisualEffect::Start(oSTime const&)
{
	auto const* setting = static_cast<oCFModEventVisualEffectSetting const*>(GetSettings());
	if (m_pNode == nullptr || setting == nullptr)
		return;
	setting->m_oEvent.TryStartXdInstance(m_oInstance, m_pNode->GetWorldTransform().GetTranslation());
}

void oCFModEventVisualEffect::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	auto const* setting = static_cast<oCFModEventVisualEffectSetting const*>(GetSettings());
	oCVec3 position;
	// The instance is tested before its handle is used; a 2D event has no place to draw at.
	if (setting == nullptr || !m_oInstance.HasInstance() || m_oInstance.IsPlaying2d() ||
		!oFMod::GetEvent3dAttributes(m_oInstance.GetInstance(), position))
		return;
	setting->m_oEvent.DebugDraw(position, renderer, info);
}
