// A desktop of the drawn widgets over a cleared 1280 x 720 frame on Mesa,
// through the GL 2D module, with the shipped skin (ui/UI.png, written by
// make_ui_skin.py), the shipped font and cooked textures: a titled skinned
// window with wrapped and aligned labels, a nine-slice picture, the 4 x 2
// sprite sheet at 0.4 s, two bar gauges (one cut), a circular gauge and a
// rotated label; then the whole desktop, with buttons (one under the mouse,
// showing its tooltip), check boxes and a scroll panel scrolled halfway.

#include <gtest/gtest.h>

#include "GlEngine/Gl2dFrameTest.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oGfxView.h"
#include "Ui/oUIButton.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUILabel.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIScroll.h"
#include "Ui/oUISkin.h"
#include "Ui/oUIWindowMgr.h"

#include <memory>
#include <string>
#include <tuple>

namespace
{
	class UiDrawingFrame : public oCGl2dFrameTest
	{
	protected:
		static constexpr unsigned c_uWidth = 1280, c_uHeight = 720;

		UiDrawingFrame() : oCGl2dFrameTest(oCUInt2(c_uWidth, c_uHeight), oCColor(0.1f, 0.12f, 0.2f, 1.f)) {}
		void SetUp() override
		{
			oCGl2dFrameTest::SetUp();
			if (HasFatalFailure())
				return;
			m_oView.SetSize(m_oFrameSize);
			m_pMgr = std::make_unique<oCUIWindowMgr>();
			m_pDesktop = m_pMgr->_AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			m_pDesktop->SetSize(int32_t(c_uWidth), int32_t(c_uHeight), true);
			m_pMgr->_LoadFonts();
		}
		void ReleaseResources() override
		{
			m_pMgr.reset();
			m_apTextures.clear();
		}
		oCTResourcePtr<oCTexture> Texture(char const* archive, char const* path)
		{
			oCTResourcePtr<oCTexture> t = oCTexture::Request(oCResourceRef(oCTStr<char>(archive), oCTStr<char>(path)), oCRscRequest(oCTexture::RqUi));
			EXPECT_TRUE(oUIIsTextureReady(t.Get())) << path;
			m_apTextures.push_back(t);
			return t;
		}
		template <class T>
		T* Add(oCUIWindow& parent, int x, int y, int w, int h)
		{
			T* window = oNew<T>();
			parent.AddChild(*window);
			window->SetPosition(x, y);
			window->SetSize(w, h, true);
			return window;
		}
		oCUILabel* AddText(oCUIWindow& parent, char const* text, int x, int y, int w, int h, oEGfxAlign::Type align)
		{
			oCUILabel* label = parent.AddLabel(oCTStr<char>(text), false);
			label->SetPosition(x, y);
			label->SetSize(w, h, true);
			label->SetTextAlign(align, oEGfxAlign::Center);
			label->SetTextColor(oColors::White);
			return label;
		}

		// The drawn widgets: a titled skinned window with wrapped, aligned,
		// framed and cut labels, a nine-slice picture, the sprite sheet at
		// 0.4 s, two bar gauges (one cut), a circular gauge at 0.6 and a label
		// turned by 0.3 rad.
		void AddDrawnWidgets()
		{
			// A titled skinned window with three labels.
			oCUIWindow* window = Add<oCUIWindow>(*m_pDesktop, 40, 40, 560, 330);
			window->SetTitle(oCTStrLiteral<char>("Options"));
			AddText(*m_pDesktop, "Options", 50, 43, 540, 22, oEGfxAlign::Left);
			AddText(*window, "The quick brown fox jumps over the lazy dog, then rests by the river until the sun goes down.", 10, 10, 260, 100,
				oEGfxAlign::Left);
			AddText(*window, "Centred", 10, 120, 530, 30, oEGfxAlign::Center);
			AddText(*window, "Right aligned", 10, 160, 530, 30, oEGfxAlign::Right);
			oCUILabel* framed = window->AddLabel(oCTStrLiteral<char>("A framed label"), true);
			framed->SetPosition(290, 20);
			framed->SetSize(240, 40, true);
			framed->SetTextAlign(oEGfxAlign::Center, oEGfxAlign::Center);
			framed->SetTextColor(oCColor(1.f, 0.9f, 0.6f));
			// Children of a clipping window are cut at its edge.
			AddText(*window, "Cut at the window's right edge", 380, 240, 300, 30, oEGfxAlign::Left);

			// A nine-slice picture of the crate: its corners keep 16 texels.
			oCUISplitPicture* split = Add<oCUISplitPicture>(*m_pDesktop, 660, 40, 300, 160);
			split->SetTexture(Texture("Textures", "Crate.png"));
			split->SetSplits(oCInt2(16, 16), oCInt2(48, 48));
			split->SetBorder(oCInt2(16, 16));

			// The hero's 4 x 2 sheet at 0.4 s: frame 3.
			oCUIAnimPicture* sheet = Add<oCUIAnimPicture>(*m_pDesktop, 1000, 40, 128, 128);
			sheet->GrabInput().m_uColumns = 4;
			sheet->GrabInput().m_uRows = 2;
			sheet->GrabInput().m_pTexture = Texture("ui", "HeroSprites.png");
			sheet->GrabSequence() = oCUIAnimPictureSequence{0, 0, 7, 8.f, true};
			sheet->SetTime(0.4f);

			// Gauges: right to left stretched, down to up cut, behind a trailing value.
			oCTResourcePtr<oCTexture> const white = Texture("Textures", "White.png");
			oCUIGauge* bar = Add<oCUIGauge>(*m_pDesktop, 660, 240, 300, 24);
			bar->SetDirection(oEUIGaugeDirection::RightToLeft);
			bar->SetValue(0.25f);
			bar->SetSecondaryValue(0.6f);
			for (oEUIGaugeTexture::Type t : {oEUIGaugeTexture::Back, oEUIGaugeTexture::Primary, oEUIGaugeTexture::Secondary})
				bar->SetTexture(t, white);
			bar->SetColor(oEUIGaugeTexture::Back, oCColor(0.2f, 0.2f, 0.25f));
			bar->SetColor(oEUIGaugeTexture::Primary, oCColor(0.2f, 0.8f, 0.3f));
			bar->SetColor(oEUIGaugeTexture::Secondary, oCColor(0.9f, 0.6f, 0.1f));
			oCUIGauge* column = Add<oCUIGauge>(*m_pDesktop, 1000, 240, 40, 200);
			column->SetDirection(oEUIGaugeDirection::DownToUp);
			column->SetCut(true);
			column->SetValue(0.7f);
			column->SetTexture(oEUIGaugeTexture::Back, white);
			column->SetColor(oEUIGaugeTexture::Back, oCColor(0.2f, 0.2f, 0.25f));
			column->SetTexture(oEUIGaugeTexture::Primary, Texture("Textures", "Checker.png"));

			oCUICircularGauge* ring = Add<oCUICircularGauge>(*m_pDesktop, 1080, 240, 128, 128);
			ring->SetTexture(oEUICircularGaugeTexture::HalfEmpty, Texture("ui", "GaugeHalfEmpty.png"));
			ring->SetTexture(oEUICircularGaugeTexture::HalfFull, Texture("ui", "GaugeHalfFull.png"));
			oCColorRamp ramp;
			ramp.SetOrInsertAt(0.f, oCColor(0.9f, 0.2f, 0.1f));
			ramp.SetOrInsertAt(1.f, oCColor(0.2f, 0.9f, 0.3f));
			ring->SetColorRamp(ramp);
			ring->SetValue(0.6f);

			// A label turned by 0.3 rad about its centre, in a frame.
			oCUILabel* turned = m_pDesktop->AddLabel(oCTStrLiteral<char>("Turned by 0.3 rad"), true);
			turned->SetPosition(200, 500);
			turned->SetSize(260, 60, true);
			turned->SetTextAlign(oEGfxAlign::Center, oEGfxAlign::Center);
			turned->SetRotation(0.3f);
			turned->SetTextColor(oColors::White);
		}
		// The desktop drawn through the GL 2D module, read back.
		std::vector<uint8_t> DrawFrame()
		{
			oCUiDrawer drawer;
			drawer.RenderDesktopToView(*m_pDesktop, m_oView, nullptr, nullptr, false);
			g_oGl2dRenderModule.Flush2DTextureBuffer();
			return m_oTarget.ReadBack();
		}

		oCGfxView m_oView;
		std::unique_ptr<oCUIWindowMgr> m_pMgr;
		oCUIDesktop* m_pDesktop = nullptr;
		std::vector<oCTResourcePtr<oCTexture>> m_apTextures;
	};
} // namespace

// Regenerate with: TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/Ui/TestUi --gtest_filter='UiDrawingFrame.*'
TEST_F(UiDrawingFrame, WidgetsOverAClearedFrame)
{
	oCUISkiningInfo& skin = m_pMgr->GrabSkin();
	ASSERT_TRUE(oUIIsTextureReady(skin.GetUiTexture().Get())) << "ui/UI.png";
	// 196 x 326, padded to a square power of two by its cooking settings.
	EXPECT_EQ(skin.GetUiTexture()->GetSize(), oCUInt2(512u, 512u));
	ASSERT_NE(skin.GetFont().Get(), nullptr);
	EXPECT_EQ(skin.GetFont()->GetLineHeight(), 19u) << "the shipped font";

	AddDrawnWidgets();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/UiDrawing.png", DrawFrame(), c_uWidth, c_uHeight, 2, 0.005));
}

// Regenerate with: TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/Ui/TestUi --gtest_filter='UiDrawingFrame.*'
TEST_F(UiDrawingFrame, TheWholeWidgetDesktop)
{
	AddDrawnWidgets();
	// Two buttons, the first under the mouse with a tooltip.
	oCUIButton* play = m_pDesktop->AddButton(oCTStrLiteral<char>("Play"));
	play->SetPosition(660, 290);
	play->SetSize(140, 34, true);
	play->SetToolTip(oCTStrLiteral<char>("Start a new game"));
	oCUIButton* quit = m_pDesktop->AddButton(oCTStrLiteral<char>("Quit"));
	quit->SetPosition(820, 290);
	quit->SetSize(140, 34, true);
	quit->SetTextColor(oColors::White);
	// A checked and an unchecked box.
	for (auto [text, y, state] : {std::tuple<char const*, int, oCTriBool::EType>{"Subtitles", 340, oCTriBool::eTrue},
			 {"Vibration", 366, oCTriBool::eFalse}})
	{
		oCUICheckBox* box = m_pDesktop->AddCheckBox(oCTStr<char>(text), state);
		box->SetPosition(660, y);
		box->SetTextColor(oColors::White);
	}
	// Twenty lines of 28 pixels in a 280-pixel view, scrolled halfway.
	oCUIScrollPanel* panel = Add<oCUIScrollPanel>(*m_pDesktop, 660, 400, 300, 280);
	panel->InitScrollPanel(oSScrollDir::Vertical, 0.f, false, false);
	panel->InitCursorSettings(false, false, 0.f);
	panel->m_iBarThickness = 12;
	panel->UpdateScrollPanelSize();
	oCTResourcePtr<oCTexture> const white = Texture("Textures", "White.png");
	panel->InitScrollBarTexture(true, oSScrollBarTexture::Bkg, white, oCInt2(1, 1), oCInt2(1, 1), oCInt2(1, 1), oCUInt2(1u, 1u),
		oCColor(0.15f, 0.16f, 0.22f));
	panel->InitScrollBarTexture(true, oSScrollBarTexture::Cursor, white, oCInt2(1, 1), oCInt2(1, 1), oCInt2(1, 1), oCUInt2(1u, 1u),
		oCColor(0.55f, 0.65f, 0.85f));
	oCUIWindow* content = panel->GetContentLayer();
	content->SetLayouter(*oIUILayouter::VertMini);
	content->LockLayoutUpdate();
	for (int i = 1; i <= 20; ++i)
	{
		std::string const line = "Line " + std::to_string(i);
		oCUILabel* label = content->AddLabel(oCTStr<char>(line.c_str()), false);
		label->SetSize(288, 28, true);
		label->SetTextColor(i % 2 != 0 ? oColors::White : oCColor(0.7f, 0.8f, 1.f));
	}
	content->UnlockLayoutUpdate();
	content->SetSize(288, 20 * 28, true);
	panel->ComputeScrollSize();
	panel->GetScrollBar()->ManualScroll(0.5f);
	EXPECT_EQ(content->GetPosition(), oCInt2(0, -140)) << "half of the 280 hidden pixels";

	// The mouse over the first button: it is hovered and shows its tooltip,
	// faded in by the window updates.
	m_pMgr->_InjectMouseInformation(*m_pDesktop, oCInt2(730, 300), oCUIMouseBtnStatus());
	EXPECT_TRUE(play->IsMouseOver());
	EXPECT_EQ(m_pMgr->GetToolTipOwner(), play);
	oSTime time;
	time.Increment(0.2f);
	m_pMgr->CallWindowUpdates(time);
	EXPECT_EQ(m_pMgr->_GetToolTipWindow()->GetPosition(), oCInt2(750, 320)) << "the mouse + (15, 15) + (5, 5)";
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/WidgetDesktop.png", DrawFrame(), c_uWidth, c_uHeight, 2, 0.005));
}
