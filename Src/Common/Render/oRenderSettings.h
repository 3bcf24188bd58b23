#pragma once
// oCRenderSettings: the process-wide render switches and limits that the
// engine fills from the "Render" section of the engine configuration and that
// the frame pacing, the main window and the renderer read.


class oCRenderSettings
{
public:
	static oCRenderSettings const& Get() { return _Grab(); }
	static oCRenderSettings& Grab() { return _Grab(); }

	bool m_bShowLoadingProgress = false;
	bool m_bCookedVariants = true;
	bool m_bVSync = true;
	bool m_bRunIfNoFocus = true;
	// Frames a second without focus; never 0 (a configured 0 is stored as 1).
	unsigned int m_uFpsIfNoFocus = 5;
	// Frame-rate cap; 0 for none.
	unsigned int m_uMaxFps = 0;
	bool m_bLastFrameLensFlareQuery = true;
	unsigned int m_uShadowMapSize = 512;
	// 0 to 3; the shadow quality a new permutation word carries.
	unsigned int m_uShadowQuality = 1;
	// Mesh buffers keep their RAM copy after upload (no configuration key).
	bool m_bKeepMeshData = true;

private:
	static oCRenderSettings& _Grab();
};
