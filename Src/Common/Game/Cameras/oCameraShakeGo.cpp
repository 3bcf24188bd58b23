/*
 * Puts a noise modifier under the root modifier of a scene's camera context and takes it off
 * again, once for a visual effect and once for a game call. The effect copies its noise from the
 * setting at each start, while the call owns the noise that it serializes. Both find the context
 * through the scene and keep the pointer, and both go through oLeaveRoot when they are destroyed.
 * For the effect, SetContextScene and Attach have to come before Start, which otherwise returns
 * without touching the noise.
 */
#include "Game/Cameras/oCameraShakeGo.h"

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Cameras/oCameraSceneContext.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"

namespace
{
	// Removes the modifier from the context's root when it hangs there.
	void oLeaveRoot(oCCameraSceneContext* context, oCCameraModifier& modifier)
	{
		// The check lets callers leave at any time: a noise that was never attached, or has
		// already gone, is passed over.
		if (context && context->GrabRootModifier().HasModifier(modifier))
			context->GrabRootModifier().RemoveModifier(modifier);
	}
} // namespace

void oCVisualEffectCameraShakeSetting::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("VFX Camera Shake");
	oREGISTER_ATTRIBUTE(meta, oCVisualEffectCameraShakeSetting, m_oNoise, c_uNoiseAttributeId);
}
oREGISTER_CLASS(oCVisualEffectCameraShakeSetting)

void oCVisualEffectCameraShake::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("Visual effect camera shake");
}
oREGISTER_CLASS(oCVisualEffectCameraShake)

oIMetaClass const* oCVisualEffectCameraShakeSetting::GetRuntimeClass() const
{
	return oCTRegisterClass<oCVisualEffectCameraShake>::MetaClass();
}

bool oCVisualEffectCameraShakeSetting::Serialize(oISerializer& s)
{
	return oIVisualEffectSetting::Serialize(s) && m_oNoise.Serialize(s, "m_oNoise");
}

oCVisualEffectCameraShake::~oCVisualEffectCameraShake() { oLeaveRoot(m_pContext, m_oNoise); }

void oCVisualEffectCameraShake::SetContextScene(oIGameScene* scene)
{
	// The cast is made only after the metaclass confirms the kind. A null scene or one of another
	// kind leaves m_pScene null, and Start and Stop then do nothing.
	oIMetaClass const* meta = scene ? scene->GetMetaClass() : nullptr;
	m_pScene = meta && meta->IsKindOf(*oCTRegisterClass<oCGameScene>::MetaClass()) ? static_cast<oCGameScene*>(scene) : nullptr;
}

void oCVisualEffectCameraShake::Start(oSTime const&)
{
	auto const* setting = static_cast<oCVisualEffectCameraShakeSetting const*>(GetSettings());
	if (!m_pNode || !m_pScene || !setting)
		return;
	// The setting's noise, its flags and transition with it; then a fade-in
	// from nothing.
	m_oNoise = setting->m_oNoise;
	// The copy above overwrites the run state too, so these fields must be set after it.
	m_oNoise.m_fWeight = 1.f;
	m_oNoise.m_eTransitionMode = oECameraTransitionMode::EaseOut;
	m_oNoise.m_fElapsed = 0.f;
	m_oNoise.m_bActive = true;
	m_oNoise.m_bRemoveWhenFadedOut = false;
	m_pContext = oCCameraSceneContext::FindInScene(m_pScene);
	if (m_pContext && !m_pContext->GrabRootModifier().HasModifier(m_oNoise))
		m_pContext->GrabRootModifier().AddModifier(m_oNoise);
}

void oCVisualEffectCameraShake::Stop(bool immediate)
{
	if (m_pScene)
		m_oNoise.StopAndRemove(immediate);
}

void oCCameraShakeCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("Camera shake");
}
oREGISTER_CLASS(oCCameraShakeCall)

oCCameraShakeCall::oCCameraShakeCall()
{
	m_oNoise.m_fWeight = 1.f;
	m_oNoise.m_eTransitionMode = oECameraTransitionMode::None;
	m_oNoise.m_bRemoveWhenFadedOut = false;
}

oCCameraShakeCall::~oCCameraShakeCall() { _Detach(); }

bool oCCameraShakeCall::Serialize(oISerializer& s)
{
	if (!oIGameCall::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving counts as the current minor. A minor 1 call reads the reserved float, the obsolete
	// float and the noise; minor 2 goes straight from the first to the last.
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_fReserved, "m_fReserved"))
		return false;
	if (!saving && m <= 1)
	{
		// Read only to move the stream on to the noise.
		float dropped = 0.f;
		if (!s.Serialize(dropped, "m_fObsolete"))
			return false;
	}
	return m_oNoise.Serialize(s, "m_oNoise");
}

void oCCameraShakeCall::OnGameRegister()
{
	oCGameCallSignal const* signal = GetSignal();
	m_pContext = oCCameraSceneContext::FindInScene(signal ? signal->GetScene() : nullptr);
}

void oCCameraShakeCall::_Detach()
{
	// Clearing the pointer makes a second detach harmless, as when the destructor follows
	// OnGameUnregister.
	oLeaveRoot(m_pContext, m_oNoise);
	m_pContext = nullptr;
}

void oCCameraShakeCall::OnGameUnregister() { _Detach(); }

void oCCameraShakeCall::Call()
{
	// While the noise hangs under the root, another Call changes nothing, not even its weight.
	if (m_pContext && !m_pContext->GrabRootModifier().HasModifier(m_oNoise))
	{
		m_oNoise.m_fWeight = 1.f;
		m_oNoise.m_bActive = true;
		m_pContext->GrabRootModifier().AddModifier(m_oNoise);
	}
}
