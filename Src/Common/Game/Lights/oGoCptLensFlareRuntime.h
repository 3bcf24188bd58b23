#pragma once
// The level-object side of lens flares.
//
//     oCLensFlareRuntimeHelper   owns one runtime pool, puts it in a lens
//                                render layer while visible with settings,
//                                and registers an occlusion-query primitive
//                                so the flare fades when hidden
//     oCGoCptLensFlareRuntime    the component around a helper, taking its
//                                settings from a settings object; every
//                                placed light embeds one
//     oCLensFlareSettingsGo      the level object holding a settings group
//                                any number of flares share
//
//     flare.GrabEmissionCall() = oCTCall1<oSLensFlareEmissionParam&>(this, &oCMyGo::_Flare);
//     flare.SetVisible(lit);          // the owner's visibility rule decides
//
// Without an explicit layer a helper uses the first lens render layer of the
// main view's pipeline, shared by every helper: the first request looks it
// up, later ones share it while any is held, and a request that found none
// (or whose layer left the pipeline) looks again next time. The query render
// layer is found the same way and never remembered as missing. Main thread
// only.

#include "Engine/Objects/oGoComponent.h"
#include "Engine/Objects/oImmaterialGo.h"
#include "Kernel/Runtime/oCall.h"
#include "Math/Vectors/oVec.h"
#include "Render/Scene/oLensFlare.h"
#include "Render/Pipeline/oQueryRenderLayer.h"

class oCLensFlareSettingsGo;
class oCRenderPipeline;

class oCLensFlareRuntimeHelper
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCLensFlareRuntimeHelper, 0xBADA33A)
public:
	oCLensFlareRuntimeHelper() = default;
	oCLensFlareRuntimeHelper(oCLensFlareRuntimeHelper const&) = delete;
	oCLensFlareRuntimeHelper& operator=(oCLensFlareRuntimeHelper const&) = delete;
	// Leaves its layers.
	virtual ~oCLensFlareRuntimeHelper() { Unregister(); }

	// Each only on a change; then in or out of the layer as the two say.
	void SetSettings(oCLensFlareSettingsGroup const* settings);
	void SetVisible(bool visible);
	// While in a layer: out, the flag, in again, so the depth-test flag and
	// the query primitive follow in this one call.
	void SetOccluded(bool occluded);
	void SetOcclusionRadius(float radius);
	// Null: the shared default layer.
	void SetLensLayer(oCLensRenderLayer* layer);
	// The pool emits the stored parameters.
	void SetAutoComputeEmissionParam();
	oSLensFlareEmissionParam& GrabStoredEmissionParam() { return m_oEmission; }

	void Register() { _UpdateVisibility(); }
	// Out of the layers, pending queries cancelled, every runtime destroyed.
	void Unregister();
	void RemoveQueriesFromRenderModule();

	bool GetVisible() const { return m_bVisible; }
	bool GetOccluded() const { return m_bOcclusion; }
	float GetOcclusionRadius() const { return m_fOcclusionRadius; }
	oCLensFlareSettingsGroup const* GetSettings() const { return m_pSettings; }
	bool IsInLayer() const { return m_oPool.GetLayer() != nullptr; }
	oCLensFlareRuntimePool& GrabPool() { return m_oPool; }
	oCLensFlareRuntimePool const& GetPool() const { return m_oPool; }
	oCQueryRenderLayerPrim const& GetQueryPrim() const { return m_oQueryPrim; }

	// How the main view's pipeline is found: through the engine's main render
	// window unless replaced (tests and tools without an engine).
	static inline oCRenderPipeline* (*ms_pfFindMainPipeline)() = nullptr;
	// The main view's pipeline found that way, or null.
	static oCRenderPipeline* FindMainPipeline();
	// Holders of the shared default lens layer.
	static unsigned GetDefaultLensLayerRequestCount();

private:
	void _UpdateVisibility();
	void _AddToLensRenderLayer();
	void _RemoveFromLensRenderLayer();
	void _ReleaseDefaultLensRenderLayer();
	void _ComputeEmissionParam(oSLensFlareEmissionParam& param) { param = m_oEmission; }

	bool m_bAutoEmission = false;
	oSLensFlareEmissionParam m_oEmission;
	oCLensFlareRuntimePool m_oPool;
	oCLensRenderLayer* m_pLensLayer = nullptr;   // explicit; not owned
	oCLensRenderLayer* m_pHeldDefault = nullptr; // the default layer this helper counts in
	oCQueryRenderLayerPrim m_oQueryPrim;
	bool m_bVisible = true;
	bool m_bOcclusion = true;
	float m_fOcclusionRadius = 0.1f; // metres
	oCLensFlareSettingsGroup const* m_pSettings = nullptr;
};

class oCLensFlareSettingsGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCLensFlareSettingsGo, oIImmaterialGo, 0xD6003)
public:
	oCLensFlareSettingsGo() = default;
	// The object part, then the group as an embedded object.
	bool Serialize(oISerializer& s) override;

	oCLensFlareSettingsGroup m_oSettingsGroup;
};

class oCGoCptLensFlareRuntime : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptLensFlareRuntime, oCGoComponent, 0xD6005)
public:
	oCGoCptLensFlareRuntime();

	// The component part, the settings object's name, then by stored minor:
	// visibility (1), a retired bool (2 to 4), occlusion (3), radius (4).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void GameStop() override;
	void GoPtrResolved(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr) override;
	void GoPtrUnresolving(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr) override;

	// Unchanged values change nothing.
	void SetVisible(bool visible) { m_oHelper.SetVisible(visible); }
	bool GetVisible() const { return m_oHelper.GetVisible(); }
	void SetLensLayer(oCLensRenderLayer* layer) { m_oHelper.SetLensLayer(layer); }
	bool GetOccluded() const { return m_oHelper.GetOccluded(); }
	float GetOcclusionRadius() const { return m_oHelper.GetOcclusionRadius(); }

	// The owner's emission call; fills the parameters of one emission.
	oCTCall1<oSLensFlareEmissionParam&>& GrabEmissionCall() { return m_oHelper.GrabPool().m_oEmissionCall; }
	// Pre-filled as a runtime does, then what the pool makes of it.
	oSLensFlareEmissionParam ComputeEmission() const;

	oCLensFlareRuntimeHelper& GrabHelper() { return m_oHelper; }
	oCLensFlareRuntimeHelper const& GetHelper() const { return m_oHelper; }
	oCTGoPtr<oCLensFlareSettingsGo> m_pSettings; // the settings object, by name

private:
	void _TakeSettings();

	oCLensFlareRuntimeHelper m_oHelper;
	bool m_bStoredVisibility = true; // saved; no run-time effect
	bool m_bStoredOcclusion = true;
	float m_fStoredOcclusionRadius = 0.1f;
};
