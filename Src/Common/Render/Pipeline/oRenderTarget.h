#pragma once
// oCRenderTarget: what a render layer draws into: up to four colour textures
// and one depth texture of one size, bound together by the render module as
// one GL framebuffer. Layers and post-effect blocs make them, size them from
// their view and hand them to the module, which builds the framebuffer when
// the target installs and binds it per pass (SetRenderTarget).
//
//     oCTResourcePtr<oCRenderTarget> rt = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest(1));
//     rt->Create(oCUInt2(256, 256));
//     rt->CreateColor(oSTexturePixelFormat::RGBA8, 0, nullptr);
//     rt->CreateDepth(oSTexturePixelFormat::Depth, false);
//     rt->Install();                                  // the framebuffer
//     module.SetRenderTarget(rt.Get());              // ... draw ...
//     rt->UpdateSizeIfNeeded(view, 0.5f, true);       // half size, rounded up
//
// Its textures are render-target textures (kinds 1 and 2, no mips, clamped
// to the edge); a size change re-sizes them and re-installs the target.
// Main thread only.

#include <cstdint>

#include "Math/Vectors/oVec.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oLibrary.h"

class oCGfxView;

class oCRenderTarget : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCRenderTarget, oIResource, 42140684)
public:
	static constexpr unsigned c_uColorCount = 4;
	// Request words of the textures a target makes: the default, and the
	// depth texture's when asked for.
	static constexpr unsigned c_uTextureRequest = 0x1;
	static constexpr unsigned c_uDepthTextureRequest = 0x401;

	oCRenderTarget() = default;
	~oCRenderTarget() override;

	static oCTResourcePtr<oCRenderTarget> Request(oCResourceRef const& ref, oCRscRequest const& request);

	// Width and height; marks the size as set (install then builds a framebuffer).
	void Create(oCUInt2 const& size);
	// A new colour texture in the slot (0 to 3; others are ignored), request
	// word 1 when none is given, of the target's size and the format.
	void CreateColor(oSTexturePixelFormat::Type format, unsigned slot, oCRscRequest const* request);
	// A new depth texture; request word 0x401 when flag, else 1.
	void CreateDepth(oSTexturePixelFormat::Type format, bool flag);
	void LinkColor(oCTResourcePtr<oCTexture> const& texture, unsigned slot);
	void LinkColor(oCTexture* texture, unsigned slot);
	void LinkDepth(oCTResourcePtr<oCTexture> const& texture);
	void ModifyColorClampMode(oSTextureUvClampMode::Type mode, unsigned slot);

	// Null past slot 3 or for an empty slot.
	oCTResourcePtr<oCTexture> const& GetColor(unsigned slot) const;
	oCTResourcePtr<oCTexture> const& GetDepth() const { return m_pDepth; }
	// Slots filled from slot 0 up to the first empty one (0 to 4).
	unsigned GetColorCount() const;

	// The view's size, enlarged by ⌊1/scale − 1⌋ when enlarge is set, times
	// scale and truncated: a 1279-wide view at 0.5 with enlarge gives 640.
	bool UpdateSizeIfNeeded(oCGfxView const& view, float scale, bool enlarge);
	static oCUInt2 ComputeScaledSize(oCUInt2 const& viewSize, float scale, bool enlarge);
	// False when unchanged (nothing locked); otherwise the target and each
	// texture take the size under a lock (their unlocks re-install them).
	bool UpdateSizeIfNeeded(oCUInt2 const& size);
	// The texel bytes of the textures present.
	uint32_t GetVideoMemorySize() const;

	bool IsSizeSet() const { return m_bSizeSet; }
	bool HasColor() const { return m_bHasColor; }
	bool HasDepth() const { return m_bHasDepth; }
	unsigned GetWidth() const { return m_uWidth; }
	unsigned GetHeight() const { return m_uHeight; }
	oCUInt2 GetSize() const { return oCUInt2(m_uWidth, m_uHeight); }

	// --- resource ---------------------------------------------------------------------------
	bool Install() override;
	bool Uninstall() override;
	// Installed: the framebuffer is built again.
	void Unlock() override;
	bool ReinstallAfterHardwareContextRestored() override;
	void LoadDefault() override {}
	void Unload() override {}

	// Written by the render module.
	uint32_t m_uFramebuffer = 0; // GL framebuffer name, 0 when none
	// What the framebuffer holds since the last install or SetRenderTarget;
	// held, so a texture made at a freed one's address still counts as new.
	oCTResourcePtr<oCTexture> m_apAttachedColor[c_uColorCount];
	oCTResourcePtr<oCTexture> m_pAttachedDepth;

private:
	void _SetUpTexture(oCTexture& texture, oSTexturePixelFormat::Type format, oCTexture::EKind kind);

	bool m_bSizeSet = false;
	bool m_bHasColor = false;
	bool m_bHasDepth = false;
	uint32_t m_uWidth = 0;
	uint32_t m_uHeight = 0;
	oCTResourcePtr<oCTexture> m_apColor[c_uColorCount];
	oCTResourcePtr<oCTexture> m_pDepth;
};

extern oCTLibrary<oCRenderTarget> g_oRenderTargetLibrary;
