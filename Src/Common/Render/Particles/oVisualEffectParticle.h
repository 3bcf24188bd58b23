#pragma once
// The particle kind of visual effect: one particle effect (oParticleEffect.h)
// played inside a composite effect. The setting embeds the particle effect's
// description; the runtime owns its particle effect and maps the
// visual-effect operations onto it. It is active while the particle effect
// is registered for its update, so a non-immediate stop lets the emitted
// particles live out before it turns inactive.

#include "Render/Particles/oParticleEffect.h"
#include "Render/Particles/oVisualEffect.h"

class oCVisualEffectParticle : public oIVisualEffect
{
	oREFLECTED_VIRTUAL_CLASS(oCVisualEffectParticle, oIVisualEffect, 136134523)
public:
	oCVisualEffectParticle() = default;

	void OnSettingsChanged() override;
	void OnSettingsCleared() override;
	void Attach(oI3dGraphNode& node) override { m_oEffect.Attach(node); }
	void Detach() override { m_oEffect.Detach(); }
	// Auto-emission on, the start burst, and awake.
	void Start(oSTime const& time) override;
	// Pausing keeps the auto-emission state to give it back on resuming.
	void Pause(bool paused) override;
	void Stop(bool immediate) override { m_oEffect.StopAutoEmit(immediate); }
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override { m_oEffect.DebugDraw(renderer, info); }
	void SetContextScene(oIGameScene* scene) override { m_oEffect.m_pContextScene = scene; }
	// This runtime, then the particle effect's emitters, effectors and renderers.
	bool TraverseRuntimes(oIRsRuntimeTraverser& traverser) override;
	bool IsActive() const override { return m_oEffect.IsUpdateRegistered(); }

	oC3dParticleEffect& GrabEffect() { return m_oEffect; }
	oC3dParticleEffect const& GetEffect() const { return m_oEffect; }

private:
	oC3dParticleEffect m_oEffect;
	bool m_bAutoEmitBeforePause = false;
};

class oCVisualEffectParticleSetting : public oIVisualEffectSetting
{
	oREFLECTED_VIRTUAL_CLASS(oCVisualEffectParticleSetting, oIVisualEffectSetting, 136134406)
public:
	static constexpr unsigned c_uEffectSettingAttributeId = 136134919;

	oCVisualEffectParticleSetting() = default;

	oIMetaClass const* GetRuntimeClass() const override;
	// The name, then the particle effect's description.
	bool Serialize(oISerializer& s) override;
	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override
	{
		m_oEffectSetting.DebugDrawAt(matrix, renderer, info);
	}
	void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const override { m_oEffectSetting.ComputeWorldBoxAt(matrix, box); }
	void CreateDefaultSphereBillboardSetup() { m_oEffectSetting.CreateDefaultSphereBillboardSetup(); }

	oC3dParticleEffectSetting m_oEffectSetting;
};
