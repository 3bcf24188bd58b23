#pragma once
// The trail kind of visual effect: one trail effect (oTrailEffect.h) played
// inside a composite effect. The setting embeds the trail effect's
// description; the runtime owns its trail effect and forwards every
// visual-effect operation to it. It is active while the trail effect's update
// is registered, so it turns inactive at a stop even while the released
// ribbons still fade in the trail object.

#include "Render/Particles/oVisualEffect.h"
#include "Render/Trails/oTrailEffect.h"

class oCVisualEffectTrail : public oIVisualEffect
{
	oREFLECTED_VIRTUAL_CLASS(oCVisualEffectTrail, oIVisualEffect, 290417032)
public:
	oCVisualEffectTrail() = default;
	oCVisualEffectTrail(oCVisualEffectTrail const&) = delete;
	oCVisualEffectTrail& operator=(oCVisualEffectTrail const&) = delete;

	// The new settings' trail description rebuilds the effect's pools.
	void OnSettingsChanged() override;
	void OnSettingsCleared() override { m_oEffect.SetSettings(nullptr); }
	void Attach(oI3dGraphNode& node) override { m_oEffect.Attach(node); }
	void Detach() override { m_oEffect.Detach(); }
	// Nothing without the description's material.
	void Start(oSTime const& time) override { m_oEffect.StartEmit(time); }
	// While paused the effect updates with a zero time: its emitters stop and
	// the ribbons fade; after resuming they start again once fast enough.
	void Pause(bool paused) override { m_oEffect.Pause(paused); }
	// Immediate: the ribbons gone at once; otherwise they fade out.
	void Stop(bool immediate) override { m_oEffect.Stop(immediate); }
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override { m_oEffect.DebugDraw(renderer, info); }
	void SetContextScene(oIGameScene* scene) override { m_oEffect.SetGameScene(scene); }
	// This runtime, then the trail effect's effectors and emitters.
	bool TraverseRuntimes(oIRsRuntimeTraverser& traverser) override;
	bool IsActive() const override { return m_oEffect.IsUpdateRegistered(); }

	oC3dTrailEffect& GrabEffect() { return m_oEffect; }
	oC3dTrailEffect const& GetEffect() const { return m_oEffect; }

private:
	oC3dTrailEffect m_oEffect;
};

class oCVisualEffectTrailSetting : public oIVisualEffectSetting
{
	oREFLECTED_VIRTUAL_CLASS(oCVisualEffectTrailSetting, oIVisualEffectSetting, 290417036)
public:
	static constexpr unsigned c_uEffectSettingAttributeId = 290418530;

	oCVisualEffectTrailSetting() = default;
	oCVisualEffectTrailSetting(oCVisualEffectTrailSetting const&) = delete;
	oCVisualEffectTrailSetting& operator=(oCVisualEffectTrailSetting const&) = delete;

	oIMetaClass const* GetRuntimeClass() const override;
	// The name, then the trail effect's description.
	bool Serialize(oISerializer& s) override;
	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override
	{
		m_oEffectSetting.DebugDrawAt(matrix, renderer, info);
	}
	void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const override { m_oEffectSetting.ComputeWorldBoxAt(matrix, box); }

	oC3dTrailEffectSetting m_oEffectSetting;
};
