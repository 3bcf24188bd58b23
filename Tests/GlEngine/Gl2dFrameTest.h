#pragma once
// The fixture of the 2D golden-frame tests: a headless GL context, the
// resource root of TarnResources (its cooked textures and fonts), the GL
// render module and its 2D module started and the 2D singleton, and a frame
// of the given size bound as the UI view, cleared to a colour. TearDown
// empties the 2D batch, calls ReleaseResources (the test drops what it
// holds), frees the target and stops the module and the libraries.
//
//     class MyFrame : public oCGl2dFrameTest
//     {
//     public:
//         MyFrame() : oCGl2dFrameTest(oCUInt2(320, 240), oCColor(0.1f, 0.1f, 0.1f, 1.f)) {}
//     };
//     TEST_F(MyFrame, X) { ... EXPECT_TRUE(oTestMatchGoldenPngWithin(path, m_oTarget.ReadBack(), 320, 240, 2, 0.005)); }

#include <gtest/gtest.h>

#include "GlEngine/oGl2dRenderModule.h"
#include "GlEngine/oGlRenderModule.h"
#include "GlEngine/GlTestTarget.h"
#include "Support/GlTestContext.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestResourceRoot.h"

class oCGl2dFrameTest : public GlContextTest
{
protected:
	oCGl2dFrameTest(oCUInt2 const& size, oCColor const& clear) : m_oFrameSize(size), m_oClear(clear) {}

	void SetUp() override
	{
		GlContextTest::SetUp();
		if (HasFatalFailure())
			return;
		// A recording module of an earlier test may have left the 2D
		// singleton empty; the GL module draws these frames.
		m_pPrevious2d = oI2dRenderModule::GetSingleton();
		*oI2dRenderModule::_GrabPointer() = &g_oGl2dRenderModule;
		ASSERT_TRUE(oOpenResourceRoot(TARN_RESOURCES "/"));
		m_bRoot = true;
		m_oModule.InitializeModule();
		g_oGl2dRenderModule.LoadModuleResources();
		ASSERT_TRUE(m_oTarget.Create(m_oModule, m_oFrameSize));
		m_oModule.BeginRenderingUiOnView(m_oFrameSize);
		m_oModule.SetRenderTarget(m_oTarget.Get());
		m_oModule.Clear(m_oClear, true, true, false);
	}
	void TearDown() override
	{
		if (m_bRoot)
		{
			g_oGl2dRenderModule.Flush2DTextureBuffer();
			g_oGl2dRenderModule.FreeModuleResources();
			g_oGl2dRenderModule.SetViewSize(oCUInt2(0u, 0u));
			ReleaseResources();
			m_oTarget.Release();
			oFlushGraphicLibraries();
			m_oModule.TerminateModule();
			g_oLibraryManager.ShutDown();
			g_oArchiveManager.ShutDown();
		}
		*oI2dRenderModule::_GrabPointer() = m_pPrevious2d;
		GlContextTest::TearDown();
	}
	// What the test holds of the resources, dropped before the libraries stop.
	virtual void ReleaseResources() {}

	oCUInt2 m_oFrameSize;
	oCColor m_oClear;
	oIGlRenderModule m_oModule;
	oCGlTestTarget m_oTarget;
	bool m_bRoot = false;
	oI2dRenderModule* m_pPrevious2d = nullptr;
};
