/*
 * Checks a render target against live GL state: what installing it attaches, what binding it
 * through the render module sets, and what resizing, uninstalling or losing the context does to
 * its framebuffer. Tests that use Make then add what else they need, install the target and bind
 * it with SetRenderTarget. Expectations come from GL queries, often on the bound framebuffer, and
 * from the call counts that g_oGl keeps, reset before the step being measured.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlEngine/GlTestTarget.h"
#include "GlEngine/oGlBuffer.h"
#include "GlEngine/oGlRenderModule.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Support/GlTestContext.h"
#include "Support/TestGraphicLibraries.h"

namespace
{
	class GlRenderTarget : public GlContextTest
	{
	protected:
		void SetUp() override
		{
			GlContextTest::SetUp();
			// A failed ASSERT in the base SetUp returns from that function only, so the failure
			// has to be asked for here before the module starts.
			if (HasFatalFailure()) return;
			m_oModule.InitializeModule();
		}
		void TearDown() override
		{
			// Without a window there is nothing to release. The bound target is let go first, then
			// the libraries are flushed, both before the base class takes its context down.
			if (m_pWindow)
			{
				m_oModule.SetRenderTarget(nullptr);
				oFlushGraphicLibraries();
			}
			GlContextTest::TearDown();
		}

		// Leaves InstallResource to the caller, who may first add more textures. With neither
		// colour nor depth the target has a size and nothing to attach.
		oCTResourcePtr<oCRenderTarget> Make(oCUInt2 const& size, bool colour, bool depth)
		{
			oCTResourcePtr<oCRenderTarget> rt = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
			rt->Create(size);
			if (colour) rt->CreateColor(oSTexturePixelFormat::RGBA8, 0, nullptr);
			if (depth) rt->CreateDepth(oSTexturePixelFormat::Depth, false);
			return rt;
		}

		GLint Attached(GLenum attachment)
		{
			// GL leaves the value alone when the query is an error, so -1 comes back then, which
			// matches no texture. The answer concerns whichever framebuffer is bound at the time.
			GLint name = -1;
			g_oGl.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
			return name;
		}
		// The texture must have its GL data already, since m_pApiData is followed without a test.
		static GLint NameOf(oCTexture* t) { return GLint(static_cast<oCGlTexture*>(t->m_pApiData)->m_uName); }

		oIGlRenderModule m_oModule;
	};
}

TEST_F(GlRenderTarget, InstallAttachesColourAndDepthAndBindingDrawsIntoThem)
{
	oCGlTestTarget target;
	ASSERT_TRUE(target.Create(m_oModule));
	oCRenderTarget& rt = *target.Get();
	ASSERT_NE(rt.m_uFramebuffer, 0u);
	EXPECT_EQ(GetInt(GL_FRAMEBUFFER_BINDING), GLint(rt.m_uFramebuffer));
	EXPECT_EQ(g_oGl.CheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
	EXPECT_EQ(Attached(GL_COLOR_ATTACHMENT0), NameOf(rt.GetColor(0).Get()));
	EXPECT_EQ(Attached(GL_DEPTH_ATTACHMENT), NameOf(rt.GetDepth().Get()));
	GLint viewport[4] = {};
	g_oGl.GetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_EQ(viewport[2], 256);
	EXPECT_EQ(viewport[3], 256);
	EXPECT_EQ(GetInt(GL_DRAW_BUFFER0), GL_COLOR_ATTACHMENT0);

	m_oModule.Clear(oCColor(0.f, 1.f, 0.f, 1.f), true, true, false);
	std::vector<uint8_t> const rgba = target.ReadBack();
	ASSERT_EQ(rgba.size(), 256u * 256u * 4u);
	// ASSERT ends the test at the first wrong pixel instead of reporting up to 65536 of them.
	for (size_t p = 0; p < rgba.size(); p += 4)
		ASSERT_EQ((std::vector<int>{rgba[p], rgba[p + 1], rgba[p + 2], rgba[p + 3]}), (std::vector<int>{0, 255, 0, 255})) << "pixel " << p / 4;
}

TEST_F(GlRenderTarget, BindingTwiceAttachesOnceAndStillEnablesTheOutputs)
{
	oCTResourcePtr<oCRenderTarget> rt = Make(oCUInt2(32, 16), true, true);
	// A second colour texture in slot 2 with slot 1 empty: both attached,
	// one colour output (the filled slots from 0).
	rt->CreateColor(oSTexturePixelFormat::RGBA8, 2, nullptr);
	ASSERT_TRUE(rt->InstallResource());
	// The count stops at the first empty slot: slot 0 is filled and slot 1 is not, so slot 2 is
	// attached without counting as an output.
	EXPECT_EQ(rt->GetColorCount(), 1u);
	EXPECT_EQ(Attached(GL_COLOR_ATTACHMENT2), NameOf(rt->GetColor(2).Get()));

	g_oGl.ResetCounts();
	m_oModule.SetRenderTarget(rt.Get());
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eFramebufferTexture2D), 0u) << "install attached them";
	// Linking another texture re-attaches that slot only.
	oCTResourcePtr<oCTexture> other = oCTexture::RequestEmpty(oCUInt2(32, 16), oCRscRequest(oCRscRequest::InstallNow));
	// Slot 2 and the depth texture are unchanged, so one attach call is expected in place of
	// three.
	rt->LinkColor(other, 0);
	m_oModule.SetRenderTarget(rt.Get());
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eFramebufferTexture2D), 1u);
	EXPECT_EQ(Attached(GL_COLOR_ATTACHMENT0), NameOf(other.Get()));

	g_oGl.ResetCounts();
	// Switches the colour outputs off; binding the same target again must bring them back without
	// attaching anything.
	States().EnableColorWrite(false, 0);
	m_oModule.SetRenderTarget(rt.Get());
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eFramebufferTexture2D), 0u) << "nothing changed";
	EXPECT_EQ(GetInt(GL_DRAW_BUFFER0), GL_COLOR_ATTACHMENT0) << "outputs on again";
	EXPECT_EQ(GetInt(GL_DRAW_BUFFER1), GL_NONE);
	EXPECT_FALSE(IsOn(GL_SCISSOR_TEST));
}

TEST_F(GlRenderTarget, NullRestoresTheWindowFramebufferAndViewport)
{
	oCTResourcePtr<oCRenderTarget> rt = Make(oCUInt2(20, 10), true, false);
	ASSERT_TRUE(rt->InstallResource());
	m_oModule.SetRenderTarget(rt.Get());
	// A scissor box left on would clip what is drawn to the window, so going back to null has to
	// switch it off.
	States().EnableScisors(0, 0, 4, 4);
	m_oModule.SetRenderTarget(nullptr);
	EXPECT_EQ(m_oModule.GetCurrentRenderTarget(), nullptr);
	EXPECT_EQ(GetInt(GL_FRAMEBUFFER_BINDING), oMac::GetDefaultFbo());
	GLint viewport[4] = {};
	g_oGl.GetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_EQ((std::vector<GLint>(viewport, viewport + 4)), (std::vector<GLint>{0, 0, GLint(c_uWidth), GLint(c_uHeight)}));
	EXPECT_FALSE(IsOn(GL_SCISSOR_TEST));
}

TEST_F(GlRenderTarget, DepthOnlyTargetsWriteNoColour)
{
	oCTResourcePtr<oCRenderTarget> rt = Make(oCUInt2(64, 64), false, true);
	ASSERT_TRUE(rt->InstallResource());
	m_oModule.SetRenderTarget(rt.Get());
	EXPECT_EQ(g_oGl.CheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
	// With no colour texture both the draw and the read buffer are none, since naming an absent
	// attachment can make a framebuffer incomplete.
	EXPECT_EQ(GetInt(GL_DRAW_BUFFER0), GL_NONE);
	EXPECT_EQ(GetInt(GL_READ_BUFFER), GL_NONE);
	// The depth texture takes the target's clamp: edge, not the depth row's border.
	g_oGl.BindTexture(GL_TEXTURE_2D, GLuint(NameOf(rt->GetDepth().Get())));
	GLint wrap = 0;
	g_oGl.GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
	g_oGl.BindTexture(GL_TEXTURE_2D, 0);
	EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
}

TEST_F(GlRenderTarget, WithoutSizeThereIsNoFramebufferAndBindingBindsZero)
{
	oCTResourcePtr<oCRenderTarget> rt = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
	rt->CreateColor(oSTexturePixelFormat::RGBA8, 0, nullptr);
	g_oGl.ResetCounts();
	// Installing without a size counts as success and makes no framebuffer, even though a colour
	// texture was asked for.
	EXPECT_TRUE(rt->InstallResource());
	EXPECT_EQ(rt->m_uFramebuffer, 0u);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eGenFramebuffers), 0u);
	m_oModule.SetRenderTarget(rt.Get());
	EXPECT_EQ(GetInt(GL_FRAMEBUFFER_BINDING), 0);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eFramebufferTexture2D), 0u) << "framebuffer 0 takes no attachment";
}

TEST_F(GlRenderTarget, AnIncompleteFramebufferFailsWithItsStatusLogged)
{
	// Sized, nothing attached: GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT.
	oCTResourcePtr<oCRenderTarget> rt = Make(oCUInt2(16, 16), false, false);
	testing::internal::CaptureStderr();
	EXPECT_FALSE(rt->InstallResource());
	std::string const log = testing::internal::GetCapturedStderr();
	EXPECT_NE(log.find("incomplete (status 0x8CD7)"), std::string::npos) << log;
	EXPECT_EQ(rt->m_uFramebuffer, 0u) << "the broken framebuffer is deleted";
	EXPECT_EQ(GetInt(GL_FRAMEBUFFER_BINDING), oMac::GetDefaultFbo());
}

TEST_F(GlRenderTarget, ASizeChangeResizesTheTexturesAndKeepsTheFramebuffer)
{
	oCTResourcePtr<oCRenderTarget> rt = Make(oCUInt2(16, 16), true, true);
	ASSERT_TRUE(rt->InstallResource());
	GLuint const framebuffer = rt->m_uFramebuffer;
	// Asking for the size it already has is no change and returns false.
	EXPECT_FALSE(rt->UpdateSizeIfNeeded(oCUInt2(16, 16)));
	g_oGl.ResetCounts();
	EXPECT_TRUE(rt->UpdateSizeIfNeeded(oCUInt2(40, 24)));
	EXPECT_EQ(rt->m_uFramebuffer, framebuffer) << "re-installed in place";
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eGenFramebuffers), 0u);
	EXPECT_EQ(g_oGl.CheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
	for (oCTexture* t : {rt->GetColor(0).Get(), rt->GetDepth().Get()})
	{
		// Reads level 0 from GL itself, so this proves the storage was resized and not just the
		// size that the target records.
		g_oGl.BindTexture(GL_TEXTURE_2D, GLuint(NameOf(t)));
		GLint w = 0, h = 0;
		g_oGl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
		g_oGl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
		EXPECT_EQ(w, 40);
		EXPECT_EQ(h, 24);
	}
	g_oGl.BindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(GlRenderTarget, UninstallDeletesTheFramebufferUnlessTheContextWasLost)
{
	oCTResourcePtr<oCRenderTarget> rt = Make(oCUInt2(8, 8), true, false);
	ASSERT_TRUE(rt->InstallResource());
	// Kept because uninstalling zeroes the target's own copy of the name.
	GLuint first = rt->m_uFramebuffer;
	m_oModule.SetRenderTarget(nullptr);
	ASSERT_TRUE(rt->UninstallResource(false));
	EXPECT_EQ(rt->m_uFramebuffer, 0u);
	EXPECT_EQ(g_oGl.IsFramebuffer(first), GL_FALSE);

	ASSERT_TRUE(rt->InstallResource());
	first = rt->m_uFramebuffer;
	m_oModule.SetRenderTarget(nullptr);
	// True stands for a lost context: the target drops the name and does not delete the
	// framebuffer. The context is in fact alive here, so the old framebuffer still exists and the
	// test deletes it by hand below.
	ASSERT_TRUE(rt->UninstallResource(true));
	EXPECT_EQ(rt->m_uFramebuffer, 0u) << "forgotten";
	EXPECT_EQ(g_oGl.IsFramebuffer(first), GL_TRUE) << "not deleted: its context is gone";
	g_oGl.DeleteFramebuffers(1, &first);
	// Restored: a new framebuffer, everything attached again.
	ASSERT_TRUE(rt->ReinstallAfterHardwareContextRestored());
	// Checked against 0 and not against the old name, because GL may hand out a freed name again.
	EXPECT_NE(rt->m_uFramebuffer, 0u);
	EXPECT_FALSE(rt->IsUninstalledByContextLoss());
	EXPECT_EQ(g_oGl.CheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
}
