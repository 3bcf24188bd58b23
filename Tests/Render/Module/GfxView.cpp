/*
 * Checks that a view is installed and uninstalled through the render module, that a failed
 * reinstall keeps it marked as lost, and that its off-screen target follows its size. The
 * recording module logs calls by name and refuses those listed in m_asRefused, which is how a test
 * forces a failure. Make() hands out an installed view that the fixture holds until TearDown.
 */
#include <gtest/gtest.h>

#include "Render/RecordingRenderModule.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"

namespace
{
	// The overrides pass on the answer of _Record, so a refused name reaches the view as a failed
	// install.
	class oCViewRecordingModule : public oCRecordingRenderModule
	{
	public:
		bool InstallGfxView(oCGfxView&) override { return _Record("InstallGfxView"); }
		bool UninstallGfxView(oCGfxView&) override { return _Record("UninstallGfxView"); }
		bool InstallRenderTarget(oCRenderTarget&) override { return _Record("InstallRenderTarget"); }
	};

	class GfxView : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			// The fixture lets go of its view first; then the libraries are cleared from user to
			// used: views, their targets, the targets' textures.
			m_pView = nullptr;
			g_oGfxViewLibrary.Clear();
			g_oRenderTargetLibrary.Clear();
			g_oTextureLibrary.Clear();
		}
		oCGfxView& Make(oCUInt2 const& size)
		{
			// A second call replaces the view held here, so a reference from an earlier call
			// should no longer be used.
			m_pView = oCGfxView::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
			m_pView->SetSize(size);
			return *m_pView;
		}

		oCViewRecordingModule m_oModule;
		oCTResourcePtr<oCGfxView> m_pView;
	};
}

TEST_F(GfxView, ARequestedViewInstallsThroughTheRenderModule)
{
	oCGfxView& view = Make(oCUInt2(320, 200));
	EXPECT_EQ(view.GetClassId(), 5817u);
	EXPECT_TRUE(view.IsInstalled());
	EXPECT_EQ(m_oModule.Count("InstallGfxView"), 1);
	EXPECT_FALSE(view.m_bFlag0);
	EXPECT_FALSE(view.m_bFlag1);
	EXPECT_EQ(view.GetOffScreenRt(), nullptr) << "no off-screen target until asked for";
	ASSERT_TRUE(view.UninstallResource(false));
	EXPECT_EQ(m_oModule.Count("UninstallGfxView"), 1);
}

TEST_F(GfxView, AFailedReinstallAfterContextLossKeepsTheLostState)
{
	oCGfxView& view = Make(oCUInt2(8, 8));
	ASSERT_TRUE(view.UninstallResource(true));
	m_oModule.m_asRefused = {"InstallGfxView"};
	// The refused attempt must leave the lost mark standing, so that a later restore can try
	// again, as the second call does.
	EXPECT_FALSE(view.ReinstallAfterHardwareContextRestored());
	EXPECT_TRUE(view.IsUninstalledByContextLoss());
	m_oModule.m_asRefused.clear();
	EXPECT_TRUE(view.ReinstallAfterHardwareContextRestored());
	EXPECT_FALSE(view.IsUninstalledByContextLoss());
}

TEST_F(GfxView, TheOffScreenTargetTakesTheViewsSizeAndFollowsIt)
{
	struct oSCase
	{
		bool m_bDepth;
		char const* m_szWhy;
	} const cases[] = {
		{false, "colour only"},
		{true, "colour and a depth texture"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCGfxView& view = Make(oCUInt2(1280, 720));
		view.CreateOffScreenRt(c.m_bDepth);
		oCRenderTarget* rt = view.GetOffScreenRt();
		ASSERT_NE(rt, nullptr);
		EXPECT_FALSE(rt->IsLocked());
		EXPECT_EQ(rt->GetSize(), oCUInt2(1280, 720));
		ASSERT_EQ(rt->GetColorCount(), 1u);
		EXPECT_EQ(rt->GetColor(0)->GetPixelFormat(), oSTexturePixelFormat::RGBA8);
		ASSERT_EQ(rt->GetDepth().Get() != nullptr, c.m_bDepth);
		if (c.m_bDepth)
		{
			EXPECT_EQ(rt->GetDepth()->GetPixelFormat(), oSTexturePixelFormat::Depth);
		}

		view.SetSize(oCUInt2(640, 360));
		EXPECT_EQ(rt->GetSize(), oCUInt2(640, 360)) << "at scale 1";
		EXPECT_EQ(rt->GetColor(0)->GetSize(), oCUInt2(640, 360));
		m_oModule.m_asCalls.clear();
		view.SetSize(oCUInt2(640, 360));
		EXPECT_TRUE(m_oModule.m_asCalls.empty()) << "the same size touches nothing";
		// The ratio is height over width: 360 / 640 = 0.5625.
		EXPECT_FLOAT_EQ(view.GetRatio(), 0.5625f);
	}
}

// Runs without a render module: with no target to resize, storing the size needs no back end.
TEST(GfxViewPlain, AViewWithoutTargetOnlyStoresItsSize)
{
	oCGfxView view;
	view.SetSize(oCUInt2(0, 10));
	EXPECT_EQ(view.GetSize(), oCUInt2(0, 10));
	EXPECT_EQ(view.GetRatio(), 0.f) << "no width: no ratio, no division by zero";
}
