#pragma once
// The FMOD event element of composite visual effects: the setting holds a
// data-driven event; the runtime starts an instance of it at the effect's
// node when its timeline block starts it (in 2D when the event plays so),
// stops it immediately or letting it end as the effect asks, and cuts it
// at once when detached. Without a node it plays nothing.

#include "AudioFMod/oFModEvent.h"
#include "AudioFMod/oFModEventInstance.h"
#include "Render/Particles/oVisualEffect.h"

class oCFModEventVisualEffectSetting : public oIVisualEffectSetting
{
	oREFLECTED_VIRTUAL_CLASS(oCFModEventVisualEffectSetting, oIVisualEffectSetting, 219858404)
public:
	static constexpr unsigned c_uEventAttributeId = 219858405;

	// Named "FModEvent", the event initialized.
	oCFModEventVisualEffectSetting();
	oCFModEventVisualEffectSetting(oCFModEventVisualEffectSetting const&) = delete;
	oCFModEventVisualEffectSetting& operator=(oCFModEventVisualEffectSetting const&) = delete;
	~oCFModEventVisualEffectSetting() override;

	oIMetaClass const* GetRuntimeClass() const override;
	// The setting's fields, then the event; an initialized event is
	// terminated for the read and initialized again after it.
	bool Serialize(oISerializer& s) override;
	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// A cube of the event's largest radius around the matrix's place.
	void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const override;

	oCFModDataDrivenEvent m_oEvent;
};

class oCFModEventVisualEffect : public oIVisualEffect
{
	oREFLECTED_VIRTUAL_CLASS(oCFModEventVisualEffect, oIVisualEffect, 219858403)
public:
	oCFModEventVisualEffect() = default;
	oCFModEventVisualEffect(oCFModEventVisualEffect const&) = delete;
	oCFModEventVisualEffect& operator=(oCFModEventVisualEffect const&) = delete;

	void OnSettingsChanged() override {}
	void OnSettingsCleared() override { m_oInstance.TryStop(true); }
	void Attach(oI3dGraphNode& node) override { m_pNode = &node; }
	// Forgets the node and cuts the event at once.
	void Detach() override;
	void Start(oSTime const& time) override;
	void Stop(bool immediate) override { m_oInstance.TryStop(immediate); }
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	oCFModEventXdInstance const& GetInstance() const { return m_oInstance; }

private:
	oI3dGraphNode* m_pNode = nullptr;
	oCFModEventXdInstance m_oInstance;
};
