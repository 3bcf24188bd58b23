#pragma once
// Two ways to shake the scene's view with a noise modifier under the camera
// context's root modifier (global to the view, no fall-off with distance):
//
//     oCVisualEffectCameraShake  the runtime of a composite effect's element:
//                                Start copies the setting's noise and fades it
//                                in along sin(π/2 · t/d) (d: 1 s); Stop fades
//                                it out, or drops it at the next frame when
//                                immediate
//     oCCameraShakeCall          a game call: each Call attaches its noise at
//                                full strength (once), until the call leaves
//                                the scene
//
// Nothing happens in a scene without a camera context, or for an effect
// never attached to a node or given a scene. Main thread only.
//
// Stored forms: the effect setting's fields, then the noise's four vectors
// (translation amplitude and frequency, rotation amplitude and frequency);
// the call (minor 2) after the game call's part: a reserved float, 0 to 1 an
// obsolete float (dropped), then the same four vectors.

#include "Basis/oCameraModifier.h"
#include "Engine/Calls/oGameCall.h"
#include "Render/Particles/oVisualEffect.h"

class oCCameraSceneContext;
class oCGameScene;

class oCVisualEffectCameraShakeSetting : public oIVisualEffectSetting
{
	oREFLECTED_VIRTUAL_CLASS(oCVisualEffectCameraShakeSetting, oIVisualEffectSetting, 276423096)
public:
	static constexpr unsigned c_uNoiseAttributeId = 276426357;

	oCVisualEffectCameraShakeSetting() = default;
	oCVisualEffectCameraShakeSetting(oCVisualEffectCameraShakeSetting const&) = delete;
	oCVisualEffectCameraShakeSetting& operator=(oCVisualEffectCameraShakeSetting const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	bool Serialize(oISerializer& s) override;
	void DebugDrawAt(oCMatrix4 const&, oCImRenderer const&, oCDebugDrawInfo const&) const override {}
	void ComputeWorldBoxAt(oCMatrix4 const&, oCOBox3&) const override {}

	oCNoiseCameraModifier m_oNoise;
};

class oCVisualEffectCameraShake : public oIVisualEffect
{
	oREFLECTED_VIRTUAL_CLASS(oCVisualEffectCameraShake, oIVisualEffect, 276422593)
public:
	oCVisualEffectCameraShake() = default;
	oCVisualEffectCameraShake(oCVisualEffectCameraShake const&) = delete;
	oCVisualEffectCameraShake& operator=(oCVisualEffectCameraShake const&) = delete;
	// Leaves the root modifier first.
	~oCVisualEffectCameraShake() override;

	void OnSettingsChanged() override {}
	void Attach(oI3dGraphNode& node) override { m_pNode = &node; }
	void Detach() override { m_pNode = nullptr; }
	// A second start copies the setting again and restarts the fade-in; the
	// modifier is attached once.
	void Start(oSTime const& time) override;
	void Stop(bool immediate) override;
	void SetContextScene(oIGameScene* scene) override;
	bool TraverseRuntimes(oIRsRuntimeTraverser&) override { return true; }

	oCNoiseCameraModifier const& GetNoise() const { return m_oNoise; }

private:
	oI3dGraphNode* m_pNode = nullptr;
	oCGameScene* m_pScene = nullptr;
	oCCameraSceneContext* m_pContext = nullptr;
	oCNoiseCameraModifier m_oNoise;
};

class oCCameraShakeCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCCameraShakeCall, oIGameCall, 131451729)
public:
	static constexpr unsigned c_uMinor = 2;

	oCCameraShakeCall();
	oCCameraShakeCall(oCCameraShakeCall const&) = delete;
	oCCameraShakeCall& operator=(oCCameraShakeCall const&) = delete;
	~oCCameraShakeCall() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// Attaches the noise under the root modifier, unless it is there.
	void Call() override;

	oCNoiseCameraModifier& GrabNoise() { return m_oNoise; }
	float m_fReserved = 1.f;

private:
	void _Detach();

	oCCameraSceneContext* m_pContext = nullptr;
	oCNoiseCameraModifier m_oNoise;
};
