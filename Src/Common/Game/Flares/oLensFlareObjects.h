#pragma once
// Lens flares placed in levels on their own.
//
//     oCGoCptLensFlare     a flare that carries its own settings group and
//                          draws into the layer its owner assigns; no query
//     oCLightLensFlareGo   a retired object that shows such a flare where a
//                          light is, as bright as the light's diffuse
//                          intensity (unclamped); every one of a run shares
//                          one lens layer it adds to the main view's pipeline
//     oCLensFlareSpawner   a placed flare with a runtime component, shown and
//                          hidden by script
//
//     flare.SetLayer(&layer);   // in the layer while visible
//     flare.SetVisible(false);  // out of it; the runtimes stay
//
// The shared layer is made by the first light lens-flare registration and
// destroyed by the last unregistration; when its pipeline goes first the
// layer's end is noticed and the next registration makes a new one. Main
// thread only.

#include "Engine/Objects/oGoComponent.h"
#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Game/Lights/oGoCptLensFlareRuntime.h"
#include "Game/Objects/oPosRotGo.h"
#include "Render/Scene/oLensFlare.h"

class oCBaseLightGo;

class oCGoCptLensFlare : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptLensFlare, oCGoComponent, 0x155FA)
public:
	oCGoCptLensFlare() = default;
	// Out of its layer before the group and the pool go.
	~oCGoCptLensFlare() override;

	// The component part, then by stored minor: the settings group (1, the
	// pool synchronised at once), a reserved flag (2), depth occlusion (3), a
	// reserved radius (4).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void GameStart() override;
	void GameStop() override;

	// Each only on a change.
	void SetVisible(bool visible);
	void SetLayer(oCLensRenderLayer* layer);
	bool _GetVisibility() const { return m_bVisible; }
	oCLensRenderLayer* GetLayer() const { return m_pLayer; }
	bool IsInLayer() const { return m_oPool.GetLayer() != nullptr; }
	// The owner's position and the forward axis of its rotation.
	void ComputePositionAndDirectionFromGo(oCVec3& position, oCVec3& direction) const;

	oCLensFlareRuntimePool& GrabPool() { return m_oPool; }
	oCLensFlareRuntimePool const& GetPool() const { return m_oPool; }
	oCLensFlareSettingsGroup& GrabSettingsGroup() { return m_oSettingsGroup; }
	// Pre-filled as a runtime does, then the owner's call.
	oSLensFlareEmissionParam ComputeEmission() const;

	bool m_bDepthOcclusion = false;

private:
	void _UpdateVisibility();
	void _Show();

	oCLensFlareRuntimePool m_oPool;
	oCLensRenderLayer* m_pLayer = nullptr; // not owned
	bool m_bVisible = true;
	bool m_bReserved = true;        // saved; no run-time effect
	float m_fReservedRadius = 0.1f; // saved; no run-time effect
	oCLensFlareSettingsGroup m_oSettingsGroup;
};

class oCLightLensFlareGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCLightLensFlareGo, oIImmaterialGo, 0xD6001)
public:
	oCLightLensFlareGo();
	~oCLightLensFlareGo() override;

	// The object part, the light reference, then the flare as an embedded object.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;

	void Sc_SetIntensity(float) {}

	oCGoCptLensFlare& GrabFlare() { return m_oFlare; }
	oCGoCptLensFlare const& GetFlare() const { return m_oFlare; }

	oCTGoPtr<oCBaseLightGo> m_pLight;

	// The shared layer while any light lens-flare object is registered.
	static oCLensRenderLayer* GetSharedLayer();
	static unsigned GetRegisteredCount();

private:
	void _ComputeEmissionParam(oSLensFlareEmissionParam& param);
	void _RegisterToLayer();
	void _UnregisterFromLayer();

	oCGoCptLensFlare m_oFlare;
	bool m_bInLayer = false;
};

class oCLensFlareSpawner : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCLensFlareSpawner, oCPosRotGo, 0x1949A64C)
public:
	oCLensFlareSpawner();

	// The placed part, then the runtime component as an embedded object.
	bool Serialize(oISerializer& s) override;
	// The object's, then the flare's.
	void SetVisible(bool visible) override;
	// Outside play: a sphere of the occlusion radius, an arrow forward and the icon.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	void Sc_Show() { SetVisible(true); }
	void Sc_Hide() { SetVisible(false); }

	oCGoCptLensFlareRuntime& GrabFlare() { return m_oFlare; }
	oCGoCptLensFlareRuntime const& GetFlare() const { return m_oFlare; }

private:
	void _ComputeLensFlareEmissionParam(oSLensFlareEmissionParam& param);

	oCGoCptLensFlareRuntime m_oFlare;
};
