/*
 * Checks how a render target derives its size from a view, creates and links its textures, and is
 * installed again after a resize or a lost context. The fixture's recording module logs the
 * install calls, so the tests can count them, check their order and have one refused. Make
 * requests a target that the fixture holds until TearDown. A target gets its size from Create
 * before its textures are made, and they take that size.
 */
#include <gtest/gtest.h>

#include <string>

#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/RecordingRenderModule.h"

namespace
{
	// Records the target's installs beside the texture installs.
	class oCTargetRecordingModule : public oCRecordingRenderModule
	{
	public:
		// _Record gives the result as well: false while the name is listed in m_asRefused, which
		// the context loss test uses.
		bool InstallRenderTarget(oCRenderTarget&) override { return _Record("InstallRenderTarget"); }
		bool UninstallRenderTarget(oCRenderTarget&) override { return _Record("UninstallRenderTarget"); }
	};

	class RenderTarget : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			// Holders go before what they refer to: the fixture's pointer, then the targets, then
			// the textures linked to them.
			m_pTarget = nullptr;
			g_oRenderTargetLibrary.Clear();
			g_oTextureLibrary.Clear();
		}
		oCRenderTarget& Make()
		{
			m_pTarget = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
			return *m_pTarget;
		}

		oCTargetRecordingModule m_oModule;
		oCTResourcePtr<oCRenderTarget> m_pTarget;
	};
}

// With enlarge, floor(1/s - 1) is added to width and height before scaling, so an exact fraction
// is unchanged: (720 + 1) x 0.5 = 360.5 gives 360, while (1279 + 1) x 0.5 gives 640.
TEST(RenderTargetSize, ScaledFromTheView)
{
	struct
	{
		unsigned m_uW, m_uH;
		float m_fScale;
		bool m_bEnlarge;
		unsigned m_uOutW, m_uOutH;
		char const* m_szWhy;
	} const rows[] = {
		{1279, 720, 0.5f, true, 640, 360, "enlarge adds floor(1/s - 1) = 1: an odd width rounds up"},
		{1279, 720, 0.5f, false, 639, 360, "without enlarge the half is truncated"},
		{1280, 721, 0.25f, true, 320, 181, "1/4 adds 3 before scaling"},
		{1000, 1000, 1.f, true, 1000, 1000, "full size adds nothing"},
		{1000, 500, 0.3f, true, 300, 150, "floor(1/0.3 - 1) = 2: (1002, 502) x 0.3 truncated"},
	};
	for (auto const& r : rows)
	{
		oCUInt2 const s = oCRenderTarget::ComputeScaledSize(oCUInt2(r.m_uW, r.m_uH), r.m_fScale, r.m_bEnlarge);
		EXPECT_EQ(s.m_uX, r.m_uOutW) << r.m_szWhy;
		EXPECT_EQ(s.m_uY, r.m_uOutH) << r.m_szWhy;
	}
}

TEST_F(RenderTarget, CreatedTexturesAreRenderTargetTexturesOfItsSize)
{
	oCRenderTarget& rt = Make();
	rt.Create(oCUInt2(16, 8));
	oCRscRequest const mine(0x5);
	// Slot 1 is filled before slot 0, so creation need not follow slot order.
	rt.CreateColor(oSTexturePixelFormat::RGBA16F, 1, &mine);
	rt.CreateColor(oSTexturePixelFormat::RGBA8, 0, nullptr);
	// Passing true adds 0x400 to the depth texture's request, 0x401 in all; the second target
	// below passes false and gets 1.
	rt.CreateDepth(oSTexturePixelFormat::Depth, true);
	EXPECT_TRUE(rt.HasColor());
	EXPECT_TRUE(rt.HasDepth());
	EXPECT_EQ(rt.GetColorCount(), 2u);
	oCTexture& colour = *rt.GetColor(0);
	oCTexture& depth = *rt.GetDepth();
	EXPECT_EQ(colour.GetRequest().Get(), 1u) << "no request given";
	EXPECT_EQ(rt.GetColor(1)->GetRequest().Get(), 5u) << "the given request";
	EXPECT_EQ(depth.GetRequest().Get(), 0x401u);
	EXPECT_EQ(rt.GetColor(1)->GetPixelFormat(), oSTexturePixelFormat::RGBA16F);
	for (oCTexture* t : {&colour, &depth})
	{
		EXPECT_EQ(t->GetSize(), oCUInt2(16, 8));
		EXPECT_EQ(t->GetUvClampMode(), oSTextureUvClampMode::ClampToEdge);
		EXPECT_FALSE(t->GetRtFlagGenerateMips());
		EXPECT_FALSE(t->_GetInstanciateMips());
	}
	EXPECT_EQ(colour.GetKind(), oCTexture::KindRtColor);
	EXPECT_EQ(depth.GetKind(), oCTexture::KindRtDepth);
	EXPECT_EQ(oCTexture::FormatRef(rt.GetDepth()), oCTString<char>("RT depth"));
	// RGBA8 16x8 = 512 bytes, RGBA16F twice that per texel ... as the table counts them.
	EXPECT_EQ(rt.GetVideoMemorySize(), colour.GetVideoMemorySize() + rt.GetColor(1)->GetVideoMemorySize() + depth.GetVideoMemorySize());
	EXPECT_EQ(colour.GetVideoMemorySize(), 512u);

	oCRenderTarget& other = *oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest(1)).Get();
	other.CreateDepth(oSTexturePixelFormat::Depth, false);
	EXPECT_EQ(other.GetDepth()->GetRequest().Get(), 1u);
}

TEST_F(RenderTarget, ColourCountStopsAtTheFirstEmptySlot)
{
	oCRenderTarget& rt = Make();
	EXPECT_EQ(rt.GetColorCount(), 0u);
	oCTResourcePtr<oCTexture> a = oCTexture::RequestEmpty(oCUInt2(4, 4), oCRscRequest(0));
	rt.LinkColor(a, 0);
	rt.LinkColor(a.Get(), 2);
	EXPECT_EQ(rt.GetColorCount(), 1u) << "slots 0 and 2: slot 1 ends the count";
	// Closing the gap makes slot 2 count too, and slot 3 completes the four; one texture may fill
	// several slots.
	rt.LinkColor(a, 1);
	rt.LinkColor(a, 3);
	EXPECT_EQ(rt.GetColorCount(), 4u);
	rt.LinkColor(a, 4); // past the slots: ignored
	EXPECT_EQ(rt.GetColor(4).Get(), nullptr);
}

TEST_F(RenderTarget, ASizeChangeResizesAndReinstallsAndTheSameSizeTouchesNothing)
{
	oCRenderTarget& rt = Make();
	rt.Create(oCUInt2(8, 8));
	rt.CreateColor(oSTexturePixelFormat::RGBA8, 0, nullptr);
	rt.CreateDepth(oSTexturePixelFormat::Depth, false);
	ASSERT_TRUE(rt.InstallResource());
	// Drops the calls of the first install, so the counts below belong to the resize.
	m_oModule.m_asCalls.clear();

	EXPECT_FALSE(rt.UpdateSizeIfNeeded(oCUInt2(8, 8)));
	EXPECT_TRUE(m_oModule.m_asCalls.empty()) << "nothing locked, nothing installed";

	oCGfxView view;
	view.SetSize(oCUInt2(1279, 720));
	// The view's 1279 x 720 at 0.5 with enlarge is 640 x 360. The target is installed last, once
	// its textures have that size.
	EXPECT_TRUE(rt.UpdateSizeIfNeeded(view, 0.5f, true));
	EXPECT_EQ(rt.GetSize(), oCUInt2(640, 360));
	EXPECT_EQ(rt.GetColor(0)->GetSize(), oCUInt2(640, 360));
	EXPECT_EQ(rt.GetDepth()->GetSize(), oCUInt2(640, 360));
	EXPECT_EQ(m_oModule.Count("InstallTexture"), 2) << "each texture's unlock re-installs it";
	EXPECT_EQ(m_oModule.Count("InstallRenderTarget"), 1) << "then the target's";
	EXPECT_EQ(m_oModule.m_asCalls.back(), "InstallRenderTarget");
	EXPECT_FALSE(rt.IsLocked());
}

TEST_F(RenderTarget, AFailedReinstallAfterContextLossKeepsTheLostState)
{
	oCRenderTarget& rt = Make();
	rt.Create(oCUInt2(8, 8));
	ASSERT_TRUE(rt.UninstallResource(true));
	EXPECT_TRUE(rt.IsUninstalledByContextLoss());
	// Makes the module refuse the install. If the failed attempt cleared the lost state, nothing
	// would show that a second try is still due.
	m_oModule.m_asRefused = {"InstallRenderTarget"};
	EXPECT_FALSE(rt.ReinstallAfterHardwareContextRestored());
	EXPECT_TRUE(rt.IsUninstalledByContextLoss()) << "still to be restored";
	m_oModule.m_asRefused.clear();
	EXPECT_TRUE(rt.ReinstallAfterHardwareContextRestored());
	EXPECT_FALSE(rt.IsUninstalledByContextLoss());
}
