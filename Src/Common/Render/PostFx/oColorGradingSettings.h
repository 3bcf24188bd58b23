#pragma once
// oCColorGradingSettings: the lookup table that recolours the final image,
// as a pipeline setting. Each object names a table texture and keeps a
// working texture, the one the colour pass samples: a private copy of the
// program's default table ("RGBTable16x1.png" of the "shaders" archive, 16
// slices of 16×16 side by side in 256×16), the named table once registered
// (shared, not copied), or the blend of tables that the settings stack made
// while moving from one grading to another.
//
//     oCColorGradingSettings::LoadDefaultColorGradingTexture();   // once, at start
//     oCColorGradingSettings dusk;                 // a copy of the default table
//     dusk.m_rGradingTexture.Set("Textures", "Dusk.png");
//     dusk.OnGameRegister();                       // the working texture is Dusk.png
//     ...                                          // a user pushes it at 0.3: the stack's
//                                                  // current object blends 30 % of it
//     dusk.OnGameUnregister();
//
// Tables are RGBA8 pixel blocks kept in memory (the loads ask for it).
// Blending needs a working texture on both sides: without one, or before the
// default table loads, nothing changes. Main thread only.

#include "Render/Materials/oTexture.h"
#include "Render/Pipeline/oRenderPipelineSettings.h"
#include "Resource/oLibrary.h"

class oCColorGradingSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCColorGradingSettings, oIRenderPipelineSettings, 259146714)
public:
	// The request of every table load (kept in memory, installed at once).
	static constexpr unsigned c_uGradingRequest = 5;
	// The request of a private working texture (also without mips).
	static constexpr unsigned c_uWorkingRequest = 293;

	// Loads the default table unless it is loaded; null (and a report) when
	// it cannot be loaded as a table.
	static oCTResourcePtr<oCTexture> LoadDefaultColorGradingTexture();
	// The default table, or null when it is not loaded; loads nothing.
	static oCTResourcePtr<oCTexture> GetDefaultColorGradingTexture();
	static void UnloadDefaultColorGradingTexture();
	// Whether a texture can serve as a table: a size and an RGBA8 block of
	// at least that many pixels in memory.
	static bool IsUsableTable(oCTexture const* texture);

	// The base defaults, an empty reference, then ResetToDefault.
	oCColorGradingSettings();
	// Copies the reference (with its texture) and shares the working texture.
	oCColorGradingSettings(oCColorGradingSettings const&) = default;
	oCColorGradingSettings& operator=(oCColorGradingSettings const&) = default;

	// The base part, then the reference (two strings).
	bool Serialize(oISerializer& s) override;
	// A named table inside the resource root is loaded and becomes the
	// working texture; a reference that leaves the root, or a table that
	// cannot be loaded, is reported and the working texture kept.
	void OnGameRegister() override;
	// Releases the working texture, then the loaded table.
	void OnGameUnregister() override;
	// With the default table loaded: its pixels (and size) into the working
	// texture, a new private one when there is none (or when it is the named
	// table's). Without it, nothing changes.
	void ResetToDefault() override;
	// Every pixel p of the working texture becomes p + (q - p) t, q the
	// other's pixel (8-bit colours through float colours); the working
	// texture first takes the other's size, its picture resampled. t is
	// clamped to [0, 1] (a NaN counts as 0).
	void LerpTo(oIRenderPipelineSettings const& target, float t) override;

	oCTexture* GetWorkingTexture() const { return m_pWorkingTexture.Get(); }

	oCTResourceRef<oCTexture> m_rGradingTexture;
	oCTResourcePtr<oCTexture> m_pWorkingTexture;
};
