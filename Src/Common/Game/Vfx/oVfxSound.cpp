/*
 * Plays one described sound for a composite visual effect, with the setting as the stored data and
 * the effect as its player. Reading a setting registers its description, and the setting's
 * destructor unregisters it. Attach and SetContextScene supply the node and scene that Start
 * needs, so both must come before it. Start then hands m_oInstance to the description, and Stop,
 * Detach and OnSettingsCleared act on that same instance.
 */
#include "Game/Vfx/oVfxSound.h"

#include "Engine/Scene/oGameScene.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Scene/o3dGraphNode.h"

void oCVisualEffectSoundSetting::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("VFX Sound");
	meta.SetIcon(oIcons::Sound);
	oREGISTER_ATTRIBUTE(meta, oCVisualEffectSoundSetting, m_oSoundDesc, c_uSoundAttributeId);
}
void oCVisualEffectSound::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("Visual effect sound");
	meta.SetIcon(oIcons::Sound);
}
oREGISTER_CLASS(oCVisualEffectSoundSetting)
oREGISTER_CLASS(oCVisualEffectSound)

oIMetaClass const* oCVisualEffectSoundSetting::GetRuntimeClass() const { return oCTRegisterClass<oCVisualEffectSound>::MetaClass(); }

bool oCVisualEffectSoundSetting::Serialize(oISerializer& s)
{
	if (!oIVisualEffectSetting::Serialize(s) || !s.Serialize(static_cast<oISerializable&>(m_oSoundDesc), nullptr))
		return false;
	// Registration waits for a complete read, so a failed load registers nothing. A save leaves
	// the description as it was and has nothing to register.
	if (!s.IsSaving())
		m_oSoundDesc.GameRegister();
	return true;
}

void oCVisualEffectSound::SetContextScene(oIGameScene* scene)
{
	oIMetaClass const* meta = scene ? scene->GetMetaClass() : nullptr;
	// The static cast has no run-time check of its own, so the class is tested first. A null scene
	// or one of another kind leaves m_pScene null, and Start then returns early.
	m_pScene = meta && meta->IsKindOf(*oCTRegisterClass<oCGameScene>::MetaClass()) ? static_cast<oCGameScene*>(scene) : nullptr;
}

void oCVisualEffectSound::Detach()
{
	if (m_pNode == nullptr)
		return;
	m_oInstance.Stop();
	m_pNode = nullptr;
}

void oCVisualEffectSound::Start(oSTime const&)
{
	auto const* setting = static_cast<oCVisualEffectSoundSetting const*>(GetSettings());
	if (m_pNode == nullptr || m_pScene == nullptr || setting == nullptr)
		return;
	// The description keeps its play clock: the replay gate of the effect's sound.
	oCSoundDesc& sound = const_cast<oCSoundDesc&>(setting->m_oSoundDesc);
	float const now = m_pScene->GetTime().m_fCurrent;
	// The 2D branch does not use the node's place, yet Start still requires a node.
	if (sound.Get2d())
	{
		sound.Play2d(now, 0u, &m_oInstance);
		return;
	}
	sound.Play3d(m_pNode->GetWorldTransform().GetTranslation(), now, 0u, &m_oInstance);
}

void oCVisualEffectSound::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCImDrawOpt const options(info.m_oOptions, oColors::LightBlue);
	renderer.DrawSphereCircle(m_oInstance.m_vPosition, m_oInstance.m_fMinDistance, options);
	renderer.DrawSphereCircle(m_oInstance.m_vPosition, m_oInstance.m_fMaxDistance, options);
}
