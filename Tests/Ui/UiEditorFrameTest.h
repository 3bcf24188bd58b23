#pragma once
// The fixture of the editor-control frames on Mesa: a cleared 1280 x 720
// frame, the render module's resources (its white texture fills rectangles
// and draws lines), and a window manager with one desktop of that size and
// the shipped skin and font.

#include <gtest/gtest.h>

#include <memory>

#include "GlEngine/Gl2dFrameTest.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/Module/oGfxView.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIWindowMgr.h"
#include "UiEditorSupport.h"

class oCUiEditorFrameTest : public oCGl2dFrameTest
{
protected:
	static constexpr unsigned c_uWidth = 1280, c_uHeight = 720;

	oCUiEditorFrameTest() : oCGl2dFrameTest(oCUInt2(c_uWidth, c_uHeight), oCColor(0.16f, 0.18f, 0.22f, 1.f)) {}
	void SetUp() override
	{
		oCGl2dFrameTest::SetUp();
		if (HasFatalFailure())
			return;
		bool const saved = oPlatform::IsCommandLineMode();
		oPlatform::SetCommandLineMode(true);
		testing::internal::CaptureStderr();
		m_oModule.LoadModuleResources();
		testing::internal::GetCapturedStderr();
		oPlatform::SetCommandLineMode(saved);
		m_bModuleResources = true;
		m_oView.SetSize(m_oFrameSize);
		m_pMgr = std::make_unique<oCUIWindowMgr>();
		m_pDesktop = m_pMgr->_AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
		m_pDesktop->SetSize(int32_t(c_uWidth), int32_t(c_uHeight), true);
		m_pMgr->_LoadFonts();
	}
	void ReleaseResources() override
	{
		m_pMgr.reset();
		if (m_bModuleResources)
			m_oModule.FreeModuleResources();
	}
	template <class T>
	T* Add(oCUIWindow& parent, int x, int y, int w, int h)
	{
		return oUiAddWindow<T>(parent, x, y, w, h);
	}
	// A label in white.
	void Label(oCUIWindow& parent, char const* text, int x, int y, int w, int h)
	{
		oCUILabel* label = parent.AddLabel(oCTStr<char>(text), false);
		label->SetPosition(x, y);
		label->SetSize(w, h, true);
		label->SetTextColor(oColors::White);
	}
	void Clock(float t)
	{
		m_oTime.SetCurrent(t);
		m_pMgr->CallWindowUpdates(m_oTime);
	}
	void Draw()
	{
		oCUiDrawer drawer;
		drawer.RenderDesktopToView(*m_pDesktop, m_oView, nullptr, nullptr, false);
		g_oGl2dRenderModule.Flush2DTextureBuffer();
	}

	oCGfxView m_oView;
	std::unique_ptr<oCUIWindowMgr> m_pMgr;
	oCUIDesktop* m_pDesktop = nullptr;
	oSTime m_oTime;
	bool m_bModuleResources = false;
};
