#pragma once
// oCRenderSettings: the process-wide render switches and limits that the
// engine fills from the "Render" section of the engine configuration (at load
// and whenever the file changes) and that the frame pacing, the main window
// and the renderer read. One instance lives for the whole process: Get() to
// read, Grab() to write. Main thread only.
//
//     if (oCRenderSettings::Get().m_bFog && context.m_bFog) ...   // fog sent
//     unsigned size = oCRenderSettings::Get().m_uShadowMapSize;   // 2048 unless "ShadowMapSize" says

class oCRenderSettings
{
public:
	// The shadow-map size when the configuration has no "ShadowMapSize".
	static constexpr unsigned int c_uDefaultShadowMapSize = 2048;

	static oCRenderSettings const& Get() { return _Grab(); }
	static oCRenderSettings& Grab() { return _Grab(); }

	// "ShowLoadingProgress": loading screens and the window's progress display.
	bool m_bShowLoadingProgress = false;
	// Fog parameters and the fog permutation only when set.
	bool m_bFog = true;
	// False: the back end rebuilds particle buffers at every draw.
	bool m_bParticleBufferReuse = true;
	// "VSync", applied to the main window every frame.
	bool m_bVSync = true;
	// "RunIfNoFocus": full rate without focus.
	bool m_bRunIfNoFocus = true;
	// "FpsIfNoFocus": frames a second without focus; never 0 (a configured 0 is stored as 1).
	unsigned int m_uFpsIfNoFocus = 5;
	// "MaxFps": frame-rate cap; 0 for none.
	unsigned int m_uMaxFps = 0;
	// The bloom's layers draw; off, they clear to transparent black and the
	// frame has no glow (no configuration key). Its pyramid has a fixed size
	// whatever the view, so a small view's frame costs it nearly all.
	bool m_bBloom = true;
	// Lens-flare meshes and the query render layer.
	bool m_bLensFlare = false;
	bool m_bQuery = false;
	// "LastFrameLensFlareQuery": the query layer reads last frame's results.
	bool m_bLastFrameLensFlareQuery = true;
	// Lens flares added with the occlusion flag also test their light against
	// the lens layer's depth buffer, read back from the GPU (no configuration key).
	bool m_bLensFlareDepthOcclusion = false;
	// Mesh buffers keep their RAM copy after upload (no configuration key).
	bool m_bKeepMeshData = true;
	// A light casts shadows only when this level is at least its required level.
	unsigned int m_uShadowQualityLevel = 0xFFFFFFFFu;
	// The billboard particle renderer and its particle threshold.
	bool m_bBillboard = true;
	unsigned int m_uBillboardParticleThreshold = 50;
	// 0 to 7 (three bits); copied into the ShadowQuality bits of every new
	// permutation word.
	unsigned int m_uShaderQuality = 1;
	// "ShadowMapSize": texels per side of a light's shadow map (times the
	// light's factor).
	unsigned int m_uShadowMapSize = c_uDefaultShadowMapSize;

	// Shadow maps and shadow permutation bits only when set.
	bool m_bShadows = true;
	// What a light's unset shadow front-face culling resolves to.
	bool m_bShadowFrontFaceCulling = false;
	// Lit primitives take the default-lights permutation (LightCount 7).
	bool m_bForceDefaultLights = false;
	// A fifth light touching a primitive marks its word LightCount 5; off, it is ignored.
	bool m_bStopAtLightOverflow = true;
	// Shader variants come from cooked files (Debug "EnableCookedVariants").
	bool m_bCookedVariants = true;

private:
	static oCRenderSettings& _Grab();
};
