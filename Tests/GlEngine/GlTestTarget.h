#pragma once
// The frame that GL golden-image tests draw into (256 x 256 unless a test
// asks for another size): an RGBA8 colour
// texture with a depth texture, made as a render target of the module on the
// current (headless Mesa) context and bound. ReadBack gives the colour
// texture through GetTextureBufferFromVideoMemory in GL's order, bottom row
// first, which is what Support/TestPng.h reads and writes: a golden PNG then
// shows the frame as it is seen on screen.
//
//     oCGlTestTarget target;
//     ASSERT_TRUE(target.Create(m_oModule));          // bound, viewport 256 x 256
//     m_oModule.Clear(oCColor(0, 0, 0, 1), true, true, false);
//     ... draw ...
//     std::vector<uint8_t> rgba = target.ReadBack();
//     // Regenerate with TARN_REGENERATE_GOLDENS=1 (see Support/TestPng.h).
//     EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/TexturedQuad.png", rgba, 256, 256, 2, 0.005));
//
// Release (or the destructor) unbinds and frees the target while the context
// is still current; flush the texture library afterwards to see its
// textures go.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GlEngine/oGlRenderModule.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Support/TestPng.h"

class oCGlTestTarget
{
public:
	static constexpr unsigned c_uSize = 256;

	oCGlTestTarget() = default;
	~oCGlTestTarget() { Release(); }
	oCGlTestTarget(oCGlTestTarget const&) = delete;
	oCGlTestTarget& operator=(oCGlTestTarget const&) = delete;

	// False when the framebuffer is not complete.
	bool Create(oIGlRenderModule& module, oCUInt2 const& size = oCUInt2(c_uSize, c_uSize))
	{
		m_pModule = &module;
		m_oSize = size;
		m_pTarget = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
		m_pTarget->Create(size);
		m_pTarget->CreateColor(oSTexturePixelFormat::RGBA8, 0, nullptr);
		m_pTarget->CreateDepth(oSTexturePixelFormat::Depth, false);
		if (!m_pTarget->InstallResource()) return false;
		module.SetRenderTarget(m_pTarget.Get());
		return true;
	}

	// The colour texture, bottom row first (row y is window row y), width *
	// height * 4 bytes (empty when it cannot be read).
	std::vector<uint8_t> ReadBack() const
	{
		std::vector<uint8_t> rgba(size_t(m_oSize.m_uX) * m_oSize.m_uY * 4);
		oCTexture* colour = m_pTarget.Get() ? m_pTarget->GetColor(0).Get() : nullptr;
		if (!colour || !m_pModule->GetTextureBufferFromVideoMemory(*colour, rgba.data(), m_oSize)) return {};
		return rgba;
	}

	void Release()
	{
		if (m_pModule && m_pModule->GetCurrentRenderTarget() == m_pTarget.Get()) m_pModule->SetRenderTarget(nullptr);
		m_pTarget = nullptr;
		g_oRenderTargetLibrary.FlushPendingResources();
		m_pModule = nullptr;
	}

	oCRenderTarget* Get() const { return m_pTarget.Get(); }

private:
	oIGlRenderModule* m_pModule = nullptr;
	oCTResourcePtr<oCRenderTarget> m_pTarget;
	oCUInt2 m_oSize{c_uSize, c_uSize};
};
