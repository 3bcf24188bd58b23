#pragma once
// The plain-sound element of composite visual effects: the setting holds a
// sound description (registered when it is read), the runtime plays it once
// when its timeline block starts it, in 2D, or in 3D where the effect's node
// is at that moment (it does not follow the node afterwards), on the scene's
// clock so the description's replay gate applies. An effect never attached
// to a node, or without a scene, plays nothing; stopping the effect stops
// the sound with or without the immediate flag.

#include "Audio/oSoundDesc.h"
#include "Render/Particles/oVisualEffect.h"

class oCGameScene;

class oCVisualEffectSoundSetting : public oIVisualEffectSetting
{
	oREFLECTED_VIRTUAL_CLASS(oCVisualEffectSoundSetting, oIVisualEffectSetting, 203875827)
public:
	static constexpr unsigned c_uSoundAttributeId = 136134919;

	oCVisualEffectSoundSetting() = default;
	oCVisualEffectSoundSetting(oCVisualEffectSoundSetting const&) = delete;
	oCVisualEffectSoundSetting& operator=(oCVisualEffectSoundSetting const&) = delete;
	~oCVisualEffectSoundSetting() override { m_oSoundDesc.GameUnregister(); }

	oIMetaClass const* GetRuntimeClass() const override;
	// The setting's fields, then the description; a read registers it.
	bool Serialize(oISerializer& s) override;
	void DebugDrawAt(oCMatrix4 const&, oCImRenderer const&, oCDebugDrawInfo const&) const override {}
	void ComputeWorldBoxAt(oCMatrix4 const&, oCOBox3&) const override {}

	oCSoundDesc m_oSoundDesc;
};

class oCVisualEffectSound : public oIVisualEffect
{
	oREFLECTED_VIRTUAL_CLASS(oCVisualEffectSound, oIVisualEffect, 203875824)
public:
	oCVisualEffectSound() = default;
	oCVisualEffectSound(oCVisualEffectSound const&) = delete;
	oCVisualEffectSound& operator=(oCVisualEffectSound const&) = delete;

	void OnSettingsChanged() override {}
	void OnSettingsCleared() override { m_oInstance.Stop(); }
	void Attach(oI3dGraphNode& node) override { m_pNode = &node; }
	// Stops the sound and forgets the node.
	void Detach() override;
	void Start(oSTime const& time) override;
	void Stop(bool) override { m_oInstance.Stop(); }
	// The two distance spheres where the sound plays.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void SetContextScene(oIGameScene* scene) override;

	oC3dSoundInstance const& GetInstance() const { return m_oInstance; }

private:
	oCGameScene* m_pScene = nullptr;
	oI3dGraphNode* m_pNode = nullptr;
	oC3dSoundInstance m_oInstance;
};
