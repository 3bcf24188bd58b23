#pragma once
// For the layer and pipeline tests: recording layers (every frame call a
// layer gets is appended to one shared trace as "<call> <name>"), a
// recording shadow-layer cache that adds its own steps, and a settings class
// with one blended value and a source that holds settings objects.
//
//     std::vector<std::string> trace;
//     auto* a = new oCRecordingRenderLayer("A", trace);
//     pipeline.AddLayer(*a);
//     ... trace == {"Update A", "Insert A", "Render A", "PostRender A"}

#include <string>
#include <vector>

#include "Render/Pipeline/oRenderLayer.h"
#include "Render/Pipeline/oRenderPipelineSettings.h"
#include "Render/Views/oShadowLayerCache.h"

class oCRecordingRenderLayer : public oCDependantRenderLayer
{
public:
	oCRecordingRenderLayer(char const* name, std::vector<std::string>& trace, bool output = false)
		: oCDependantRenderLayer(oCTStr<char>(name)), m_rTrace(trace)
	{
		SetOutput(output);
	}

	void AddedToPipeline() override { _Record("Added"); }
	void RemovingFromToPipeline() override { _Record("Removing"); }
	void Update(oCRenderPipeline& pipeline, oCGfxView const& view) override
	{
		_Record("Update");
		oCDependantRenderLayer::Update(pipeline, view);
	}
	void InsertObjects() override { _Record("Insert"); }
	void Render(oCRenderPipeline&, oCGfxView const&) override { _Record("Render"); }
	void PostRender(oCRenderPipeline&, oCGfxView const&) override { _Record("PostRender"); }

	std::vector<std::string>& m_rTrace;

private:
	void _Record(char const* call) { m_rTrace.push_back(std::string(call) + " " + std::string(GetName().GetPtr(), GetName().GetLength())); }
};

class oCRecordingShadowLayerCache : public oCShadowLayerCache
{
public:
	explicit oCRecordingShadowLayerCache(std::vector<std::string>& trace) : m_rTrace(trace) {}
	void PostUpdate() override { m_rTrace.push_back("Cache PostUpdate"); }
	void PreRender() override { m_rTrace.push_back("Cache PreRender"); }
	void PostRender() override { m_rTrace.push_back("Cache PostRender"); }

	std::vector<std::string>& m_rTrace;
};

// One blended value with its default 10 (registered in RenderPipelineSettings.cpp).
class oCTestFogSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCTestFogSettings, oIRenderPipelineSettings, 256747301)
public:
	void ResetToDefault() override
	{
		m_fDensity = 10.0f;
	}
	void LerpTo(oIRenderPipelineSettings const& target, float t) override
	{
		m_fDensity += (static_cast<oCTestFogSettings const&>(target).m_fDensity - m_fDensity) * t;
	}
	float m_fDensity = 10.0f;
};

class oCTestSettingsOwner : public oIRenderPipelineSettingsOwner
{
public:
	oCTVector<oIRenderPipelineSettings*> const& GetSettings() const override { return m_apSettings; }
	oCTVector<oIRenderPipelineSettings*> m_apSettings;
};

// A source of one fog settings object and its user.
struct oSFogUser
{
	explicit oSFogUser(float density, bool active = true, bool override = true)
	{
		m_oFog.m_fDensity = density;
		m_oFog.m_bActive = active;
		m_oFog.m_bOverrideDefaultValues = override;
		m_oOwner.m_apSettings.AddCopy(&m_oFog);
		m_oUser.SetSource(&m_oOwner);
	}
	oCTestFogSettings m_oFog;
	oCTestSettingsOwner m_oOwner;
	oCRenderPipelineSettingsUser m_oUser;
};
