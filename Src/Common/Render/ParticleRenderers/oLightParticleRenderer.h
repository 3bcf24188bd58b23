#pragma once
// The light renderer: particles that cast light. Every frame the first
// particles that can give light (alive, of some width, not black) each carry
// one omni light of the scene graph, coloured with the particle's colour and
// reaching as far as its drawn half width times a factor. The lights take
// part in deferred lighting only; the renderer draws nothing itself.
//
//     oC3dLightParticleRendererSettings& s = ...;
//     s.m_fRangeFactor = 4.f;     // a 0.25 m spark lights 1 m around it
//     s.m_iMaxLights = 3;         // the first three lit particles, in slot order
//
// Lights are made when more are needed than were made before and kept:
// those a frame does not need are detached and wait for later frames. They
// are destroyed when the tank runs empty, on Stop(true), on deactivation and
// with the renderer. Main thread only (it attaches scene-graph nodes).

#include "Render/Particles/oParticleBases.h"

class oC3dOmniLight;

class oC3dLightParticleRendererSettings : public oI3dParticleRendererSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dLightParticleRendererSettings, oI3dParticleRendererSetting, 114431041)
public:
	static constexpr unsigned c_uMinor = 2;
	// The most lights one effect places in a frame whatever its settings: a
	// negative or larger budget is held to it (and reported by CheckSettings).
	static constexpr unsigned c_uMaxLightsCap = 64;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base; a dropped bool (minor 0); the diffuse and ambient
	// intensities, the range factor, the minimum distance ratio, the budget;
	// the light flag (from 1). A newer minor is refused.
	bool Serialize(oISerializer& s) override;

	// The budget as placed: m_iMaxLights held to 0 .. c_uMaxLightsCap.
	unsigned GetLightBudget() const;
	// False, with the reason appended, for a budget the cap holds back.
	bool CheckSettings(oCTString<char>& report) const;

	bool m_bLightFlag = true;        // stored; nothing reads it
	float m_fDiffuseIntensity = 1.f; // of every light
	float m_fAmbientIntensity = 0.f; // of every light
	float m_fRangeFactor = 1.f;      // range = drawn half width × this
	float m_fMinDistanceRatio = 0.f; // minimum distance = range × this
	int m_iMaxLights = 10;           // lights placed per frame
};

class oC3dLightParticleRenderer : public oI3dParticleRenderer
{
	oREFLECTED_VIRTUAL_CLASS(oC3dLightParticleRenderer, oI3dParticleRenderer, 114431039)
public:
	oC3dLightParticleRenderer() = default;
	~oC3dLightParticleRenderer() override;

	// Inserts nothing: false.
	bool Render(oIDrawPrimitiveHandler& handler, oCPartHolder3dObject& holder) override;
	// Places the lights on the lit particles, under the holder's node; true.
	bool RenderToSceneGraph(oCPartHolder3dObject& holder) override;
	// An empty tank destroys every light.
	void Update(oCParticleTank const& tank, oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node) const override;
	void Stop(bool immediate) override;
	bool UpdateCanBeMultithreaded() const override { return false; }
	void OnDeactivated() override { ClearAll(); }

	// Every light detached and destroyed.
	void ClearAll();
	oCTVector<oC3dOmniLight*> const& GetLights() const { return m_aLights; }

private:
	oCTVector<oC3dOmniLight*> m_aLights; // owned
};
