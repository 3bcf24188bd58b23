#pragma once
// The golden frames of the front-end screens: a consoles fixture (or one
// built on it) over a 1280 x 720 GL frame on Mesa, the UI manager's skin and
// fonts loaded, the whole desktop drawn through the GL 2D module and read
// back, bottom row first, opaque:
//
//     class MyFrames : public oCTConsolesFrame<oCTConsolesFixture<oCGlConsolesBase>> {};
//     EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/My.png", DrawFrame(), c_uConsolesFrameWidth, c_uConsolesFrameHeight, 2, 0.005));

#include <cstdint>
#include <vector>

#include "ConsolesFixture.h"
#include "GlEngine/Gl2dFrameTest.h"
#include "Render/Module/oGfxView.h"
#include "Support/TestPng.h"
#include "Ui/oUIDrawer.h"

constexpr unsigned c_uConsolesFrameWidth = 1280, c_uConsolesFrameHeight = 720;

class oCGlConsolesBase : public oCGl2dFrameTest
{
protected:
	oCGlConsolesBase() : oCGl2dFrameTest(oCUInt2(c_uConsolesFrameWidth, c_uConsolesFrameHeight), oCColor(0.08f, 0.1f, 0.16f, 1.f)) {}
};

template <class TFixture>
class oCTConsolesFrame : public TFixture
{
protected:
	void SetUp() override
	{
		TFixture::SetUp();
		if (this->HasFatalFailure())
			return;
		m_oView.SetSize(this->m_oFrameSize);
		this->m_oUi._LoadFonts();
	}
	// The skin's texture and fonts go before the libraries stop.
	void ReleaseResources() override { this->m_oUi.FreeModuleResources(); }
	std::vector<uint8_t> DrawFrame()
	{
		oCUiDrawer drawer;
		drawer.RenderDesktopToView(*this->m_pDesktop, m_oView, nullptr, nullptr, false);
		g_oGl2dRenderModule.Flush2DTextureBuffer();
		std::vector<uint8_t> rgba = this->m_oTarget.ReadBack();
		// The window shows colour only; blended boxes leave their alpha.
		for (size_t i = 3; i < rgba.size(); i += 4)
			rgba[i] = 255;
		return rgba;
	}

	oCGfxView m_oView;
};
