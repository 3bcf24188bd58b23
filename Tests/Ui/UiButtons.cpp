// Push buttons and picture buttons: which mouse sequences click, what blocks
// a click, the click's two reports and the button's minimum size.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Kernel/Containers/oAlloc.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "UiTestSupport.h"
#include "Ui/oUIButton.h"

namespace
{
	// Logs clicks ("click@x,y") and value events ("value").
	struct ClickLog
	{
		std::string m_sLog;
		void OnClick(oCUIEvent& e)
		{
			m_sLog += "click@" + std::to_string(e.m_i2MousePos.m_iX) + "," + std::to_string(e.m_i2MousePos.m_iY) + " ";
		}
		void OnValue(oCUIValueEvent& e) { m_sLog += e.m_bValidated ? "value " : "unvalidated "; }
	};

	// A 100 x 40 button at (50, 50) of an 800 x 600 desktop; its client
	// area starts at (54, 52).
	class UiButtonTest : public oCUiDesktopTest
	{
	protected:
		void SetUp() override
		{
			oCUiDesktopTest::SetUp();
			m_pButton = oNew<oCUIButton>();
			m_pDesktop->AddChild(*m_pButton);
			m_pButton->SetPosition(50, 50);
			m_pButton->SetSize(100, 40, true);
			Listen(*m_pButton);
		}
		template <class W>
		void Listen(W& w)
		{
			w.m_oClickHandler = oCUIWindow::oTEventHandler(&m_oLog, &ClickLog::OnClick);
			w.m_oValueHandler = oCUIWindow::oTValueHandler(&m_oLog, &ClickLog::OnValue);
		}
		// One UI update: 'p' press, 'h' held, 'r' release, '.' up.
		void Mouse(int x, int y, char left)
		{
			oCUIMouseBtnStatus s;
			s.m_oLeft.m_bDown = left == 'p' || left == 'h';
			s.m_oLeft.m_bPressed = left == 'p';
			s.m_oLeft.m_bReleased = left == 'r';
			m_oMgr._InjectMouseInformation(*m_pDesktop, oCInt2(x, y), s);
		}

		oCUIButton* m_pButton = nullptr;
		ClickLog m_oLog;
	};

	TEST_F(UiButtonTest, MouseSequences)
	{
		struct Row
		{
			char const* m_sSteps; // x y left, per update
			char const* m_sLog;
			char const* m_sWhy;
		} const rows[] = {
			{"60 60 p|60 60 r", "click@6,8 value ", "press and release over it: the handler, then a validated value event"},
			{"60 60 p|70 65 h|80 70 r", "click@26,18 value ", "moving inside between press and release still clicks"},
			{"60 60 p|300 300 h|300 300 r", "", "released outside after leaving: nothing"},
			{"60 60 p|300 300 h|60 60 h|60 60 r", "", "leaving cancels the press, even when the mouse comes back"},
			{"300 300 p|60 60 h|60 60 r", "", "pressed outside, released over it: nothing"},
			{"60 60 .|60 60 r", "", "a release without a press"},
		};
		for (Row const& row : rows)
		{
			Mouse(400, 400, '.'); // away: a fresh helper
			m_oLog.m_sLog.clear();
			char const* p = row.m_sSteps;
			while (*p != 0)
			{
				int x = 0, y = 0, used = 0;
				char left = '.';
				ASSERT_EQ(std::sscanf(p, "%d %d %c%n", &x, &y, &left, &used), 3);
				Mouse(x, y, left);
				p += used;
				if (*p == '|')
					++p;
			}
			EXPECT_EQ(m_oLog.m_sLog, row.m_sLog) << row.m_sWhy;
		}
	}

	TEST_F(UiButtonTest, DisabledButtonsAndParentsNeverClick)
	{
		oCUIWindow* parent = m_pDesktop->AddWindow();
		parent->SetSize(400, 400, true);
		m_pDesktop->RemoveChild(*m_pButton);
		parent->AddChild(*m_pButton);
		// (50, 50) in the parent's client area (margin 5) is (55, 55) on screen.
		parent->SetEnabled(false);
		Mouse(70, 70, 'p');
		Mouse(70, 70, 'r');
		EXPECT_EQ(m_oLog.m_sLog, "") << "the tracker saw a full click; the disabled parent blocks it";
		parent->SetEnabled(true);
		m_pButton->SetEnabled(false);
		Mouse(70, 70, 'p');
		Mouse(70, 70, 'r');
		EXPECT_EQ(m_oLog.m_sLog, "");
		m_pButton->SetEnabled(true);
		Mouse(70, 70, 'p');
		Mouse(70, 70, 'r');
		EXPECT_EQ(m_oLog.m_sLog, "click@11,13 value ");
	}

	TEST_F(UiButtonTest, AnEmptyClickHandlerStillRaisesTheValueEvent)
	{
		m_pButton->m_oClickHandler.Clear();
		Mouse(60, 60, 'p');
		Mouse(60, 60, 'r');
		EXPECT_EQ(m_oLog.m_sLog, "value ");
	}

	TEST_F(UiButtonTest, ButtonsAreTabStopsWithTheirMargins)
	{
		EXPECT_TRUE(m_pButton->IsTabStop());
		EXPECT_EQ(m_pButton->GetClientMargin(), oCUIMargin(4, 2, 4, 2));
		oCUIPictureButton picture;
		EXPECT_TRUE(picture.IsTabStop());
		EXPECT_EQ(picture.GetClientMargin(), oCUIMargin());
	}

	TEST_F(UiButtonTest, MinimumSizeFollowsTextAndIcon)
	{
		// Line height 12; 'A' advances 7, ' ' 3.
		oCTResourcePtr<oCFont> font = oCFont::Request(c_rrDynamicResourceRef, oCRscRequest(0));
		ASSERT_NE(font.Get(), nullptr);
		font->GrabBmFont().m_uLineHeight = 12;
		for (auto [code, advance] : {std::pair<uint32_t, float>{'A', 7.f}, {' ', 3.f}})
		{
			oCBmFontChar* c = font->GrabBmFont().AddChar(code);
			c->m_fWidth = advance;
			c->m_fHeight = 12.f;
			c->m_fXAdvance = advance;
		}
		m_pButton->SetFont(font.Get());
		m_pButton->SetTitle("");
		EXPECT_EQ(m_pButton->GetMinInternalClientSize(), oCInt2(0, 12)) << "no text: one line";
		m_pButton->SetTitle("AA A");
		oCUInt2 const text = font->GetTextDimensions(oCTStrLiteral<char>("AA A"), 1.f);
		EXPECT_EQ(m_pButton->GetMinInternalClientSize(), oCInt2(int32_t(text.m_uX), int32_t(text.m_uY)));
		oCTResourcePtr<oCTexture> icon = oCTexture::RequestEmpty(oCUInt2(8, 8), oCTexture::RqUi);
		m_pButton->SetIcon(icon);
		EXPECT_EQ(m_pButton->GetMinInternalClientSize().m_iX, int32_t(text.m_uX) + 12 + 4) << "icon: line height + 4 wider";
		m_pButton->SetFont(nullptr);
		m_pButton->SetIcon(oCTResourcePtr<oCTexture>());
		icon.Clear();
		font.Clear();
		g_oFontLibrary.Clear();
		g_oTextureLibrary.Clear();
	}

	TEST_F(UiButtonTest, CoveredPictureButtonsGetNoClick)
	{
		oCUIPictureButton* picture = oNew<oCUIPictureButton>();
		m_pDesktop->AddChild(*picture);
		picture->SetPosition(200, 200);
		picture->SetSize(50, 50, true);
		picture->m_bHandCursor = false;
		Listen(*picture);
		Mouse(210, 210, 'p');
		Mouse(210, 210, 'r');
		EXPECT_EQ(m_oLog.m_sLog, "click@10,10 value ");
		m_oLog.m_sLog.clear();
		// A mouse target inside the button takes the mouse.
		oCUIWindow* cover = picture->AddWindow();
		cover->SetSize(50, 50, true);
		Mouse(210, 210, 'p');
		Mouse(210, 210, 'r');
		EXPECT_EQ(m_oLog.m_sLog, "") << "the cover is the frame's mouse-over window";
		// One that is not a mouse target lets the click through.
		cover->SetMouseTarget(false);
		Mouse(210, 210, 'p');
		Mouse(210, 210, 'r');
		EXPECT_EQ(m_oLog.m_sLog, "click@10,10 value ");
	}

	TEST_F(UiButtonTest, PictureButtonFocusFollowsTheMouseAndForcePress)
	{
		oCUIPictureButton* picture = oNew<oCUIPictureButton>();
		m_pDesktop->AddChild(*picture);
		picture->SetPosition(200, 200);
		picture->SetSize(50, 30, true);
		picture->m_bHandCursor = false;
		EXPECT_FALSE(picture->ForcePress()) << "no handler: nothing";
		Listen(*picture);
		EXPECT_TRUE(picture->ForcePress());
		EXPECT_EQ(m_oLog.m_sLog, "click@25,15 ") << "at the centre, without a value event";
		Mouse(210, 210, '.');
		EXPECT_TRUE(picture->IsShowingOver());
		EXPECT_FALSE(picture->GetHasFocus()) << "focus follows the mouse only when asked";
		picture->m_bFocusFollowsMouse = true;
		Mouse(211, 210, '.');
		EXPECT_TRUE(picture->GetHasFocus());
		Mouse(400, 400, '.');
		EXPECT_FALSE(picture->IsMouseOver());
		EXPECT_TRUE(picture->IsShowingOver()) << "the focus keeps the hover look";
	}
} // namespace
