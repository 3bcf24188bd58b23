// Push buttons and picture buttons: which mouse sequences click, what blocks
// a click, the click's two reports and the button's minimum size.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Kernel/Containers/oAlloc.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "UiRecording2d.h"
#include "UiTestSupport.h"
#include "Ui/oUIButton.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"

namespace
{
	// Logs clicks ("click@x,y") and value events ("value").
	struct ClickLog
	{
		// Both handlers append to this one string and each entry ends in a space, so one
		// comparison checks the order and the number of reports as well as their text.
		std::string m_sLog;
		void OnClick(oCUIEvent& e)
		{
			// The logged position is relative to the button's client area: a mouse at (60, 60)
			// less the client origin (54, 52) gives "click@6,8".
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
			// The base SetUp has to run first, because the next lines already use m_pDesktop.
			oCUiDesktopTest::SetUp();
			// The button is handed to the desktop's child list and this fixture never deletes it
			// itself.
			m_pButton = oNew<oCUIButton>();
			m_pDesktop->AddChild(*m_pButton);
			m_pButton->SetPosition(50, 50);
			m_pButton->SetSize(100, 40, true);
			Listen(*m_pButton);
		}
		// A template so that plain buttons and picture buttons can share it. Windows that are
		// listened to write into the same log, so a test with two of them cannot tell from the log
		// which one reported.
		template <class W>
		void Listen(W& w)
		{
			w.m_oClickHandler = oCUIWindow::oTEventHandler(&m_oLog, &ClickLog::OnClick);
			w.m_oValueHandler = oCUIWindow::oTValueHandler(&m_oLog, &ClickLog::OnValue);
		}
		// One UI update: 'p' press, 'h' held, 'r' release, '.' up.
		void Mouse(int x, int y, char left) { m_oMgr._InjectMouseInformation(*m_pDesktop, oCInt2(x, y), oUiLeftButton(left)); }

		oCUIButton* m_pButton = nullptr;
		ClickLog m_oLog;
	};

	// Each row is a small script of mouse updates, replayed on the same button and compared with
	// the complete log it should leave. An empty expected log means neither the handler nor the
	// value event ran.
	TEST_F(UiButtonTest, MouseSequences)
	{
		struct Row
		{
			// Steps are separated by '|', and each one becomes exactly one UI update.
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
			// (400, 400) lies outside the button, which spans (50, 50) to (150, 90), so no press
			// or hover from the previous row carries over. The log is cleared afterwards, which
			// also discards anything this move might report.
			Mouse(400, 400, '.'); // away: a fresh helper
			m_oLog.m_sLog.clear();
			char const* p = row.m_sSteps;
			while (*p != 0)
			{
				int x = 0, y = 0, used = 0;
				char left = '.';
				// %n stores how many characters were read and is not counted in the result, hence
				// 3 for four outputs. For "60 60 p" it stores 7, which puts p on the '|' or the
				// terminator. The assertion must stop the test on a malformed step, since used
				// would stay 0 and the loop would never end.
				ASSERT_EQ(std::sscanf(p, "%d %d %c%n", &x, &y, &left, &used), 3);
				Mouse(x, y, left);
				p += used;
				if (*p == '|')
					++p;
			}
			// In the second row the click carries the release position, not the press position:
			// (80, 70) less (54, 52) is (26, 18).
			EXPECT_EQ(m_oLog.m_sLog, row.m_sLog) << row.m_sWhy;
		}
	}

	TEST_F(UiButtonTest, DisabledButtonsAndParentsNeverClick)
	{
		oCUIWindow* parent = m_pDesktop->AddWindow();
		parent->SetSize(400, 400, true);
		// The button is taken off the desktop before it gets its new parent; it stays alive in
		// between and keeps its handlers.
		m_pDesktop->RemoveChild(*m_pButton);
		parent->AddChild(*m_pButton);
		// (50, 50) in the parent's client area (margin 5) is (55, 55) on screen.
		parent->SetEnabled(false);
		Mouse(70, 70, 'p');
		Mouse(70, 70, 'r');
		EXPECT_EQ(m_oLog.m_sLog, "") << "the tracker saw a full click; the disabled parent blocks it";
		// The parent is enabled again before the button is disabled, so each of the two cases has
		// a single disabled window to blame.
		parent->SetEnabled(true);
		m_pButton->SetEnabled(false);
		Mouse(70, 70, 'p');
		Mouse(70, 70, 'r');
		EXPECT_EQ(m_oLog.m_sLog, "");
		// The same press and release now clicks, which shows that the two empty logs came from the
		// disabled state and not from a missed position.
		m_pButton->SetEnabled(true);
		Mouse(70, 70, 'p');
		Mouse(70, 70, 'r');
		// The button is at (55, 55) on screen and its own margin adds (4, 2), so its client area
		// starts at (59, 57) and (70, 70) becomes (11, 13).
		EXPECT_EQ(m_oLog.m_sLog, "click@11,13 value ");
	}

	TEST_F(UiButtonTest, AnEmptyClickHandlerStillRaisesTheValueEvent)
	{
		// Only the click handler is emptied. The value handler from SetUp stays, so the log shows
		// that the value event does not depend on the click handler being set.
		m_pButton->m_oClickHandler.Clear();
		Mouse(60, 60, 'p');
		Mouse(60, 60, 'r');
		EXPECT_EQ(m_oLog.m_sLog, "value ");
	}

	TEST_F(UiButtonTest, ButtonsAreTabStopsWithTheirMargins)
	{
		EXPECT_TRUE(m_pButton->IsTabStop());
		EXPECT_EQ(m_pButton->GetClientMargin(), oCUIMargin(4, 2, 4, 2));
		// A local object that is never added to a desktop: both properties hold from construction.
		oCUIPictureButton picture;
		EXPECT_TRUE(picture.IsTabStop());
		EXPECT_EQ(picture.GetClientMargin(), oCUIMargin());
	}

	TEST_F(UiButtonTest, MinimumSizeFollowsTextAndIcon)
	{
		// Line height 12; 'A' advances 7, ' ' 3.
		oCTResourcePtr<oCFont> font = oCFont::Request(c_rrDynamicResourceRef, oCRscRequest(0));
		ASSERT_NE(font.Get(), nullptr);
		// The metrics are filled in by hand before the button gets the font, so the expected sizes
		// depend on no font file.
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
		// The expected size is asked of the font at scale 1 instead of being written out. The
		// advances of "AA A" add up to 7 + 7 + 3 + 7 = 24.
		oCUInt2 const text = font->GetTextDimensions(oCTStrLiteral<char>("AA A"), 1.f);
		EXPECT_EQ(m_pButton->GetMinInternalClientSize(), oCInt2(int32_t(text.m_uX), int32_t(text.m_uY)));
		oCTResourcePtr<oCTexture> icon = oCTexture::RequestEmpty(oCUInt2(8, 8), oCTexture::RqUi);
		m_pButton->SetIcon(icon);
		EXPECT_EQ(m_pButton->GetMinInternalClientSize().m_iX, int32_t(text.m_uX) + 12 + 4) << "icon: line height + 4 wider";
		// The button outlives this test body, so it must let go of the font and the icon first.
		// The local references go next, and the libraries are cleared last, when the test holds
		// nothing from them any more.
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
		// A picture button has no client margin, so (210, 210) less its position (200, 200) is
		// reported as (10, 10).
		EXPECT_EQ(m_oLog.m_sLog, "click@10,10 value ");
		m_oLog.m_sLog.clear();
		// A mouse target inside the button takes the mouse.
		oCUIWindow* cover = picture->AddWindow();
		// The cover is as large as the button, so no point of the button is left uncovered.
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
		// This check has to come before Listen, while the click handler is still empty.
		EXPECT_FALSE(picture->ForcePress()) << "no handler: nothing";
		Listen(*picture);
		EXPECT_TRUE(picture->ForcePress());
		// Half of 50 x 30 is (25, 15). ForcePress calls the handler alone, whereas a mouse click
		// would also add "value ".
		EXPECT_EQ(m_oLog.m_sLog, "click@25,15 ") << "at the centre, without a value event";
		Mouse(210, 210, '.');
		EXPECT_TRUE(picture->IsShowingOver());
		EXPECT_FALSE(picture->GetHasFocus()) << "focus follows the mouse only when asked";
		picture->m_bFocusFollowsMouse = true;
		// The mouse was already over the button when the flag was set; this further update is what
		// moves the focus to it.
		Mouse(211, 210, '.');
		EXPECT_TRUE(picture->GetHasFocus());
		// Leaving ends the mouse-over state but does not take the focus away, so IsMouseOver and
		// IsShowingOver differ from here on.
		Mouse(400, 400, '.');
		EXPECT_FALSE(picture->IsMouseOver());
		EXPECT_TRUE(picture->IsShowingOver()) << "the focus keeps the hover look";
	}

	// Drawn on the recording module with the 196 x 326 skin.
	class UiButtonDraws : public oCUiDrawTest
	{
	protected:
		void Mouse(int x, int y, char left) { m_pMgr->_InjectMouseInformation(*m_pDesktop, oCInt2(x, y), oUiLeftButton(left)); }
		ClickLog m_oLog;
	};

	TEST_F(UiButtonDraws, ButtonCellFollowsTheHover)
	{
		oCUIButton* button = m_pDesktop->AddButton("OK");
		button->SetPosition(100, 50);
		button->SetSize(80, 30, true);
		std::vector<std::string> const log = Render();
		// The line gives the outer and inner corners of the cell in the skin, then the target
		// rectangle. The cell is 43 high (172 to 215) with a border of 6, and the target is (100,
		// 50) plus 80 x 30.
		EXPECT_EQ(Matching(log, "NineCells"), std::vector<std::string>{"NineCells skin 0,172 6,178 190,209 196,215 100,50 180,80 a1"})
			<< "the button cell (y 172) over the whole window";
		// The margin (4, 2, 4, 2) moves the text to (104, 52) and leaves 80 - 8 = 72 by 30 - 4 =
		// 26.
		EXPECT_EQ(Matching(log, "TextInRect"), std::vector<std::string>{"TextInRect OK 104,52 72,26 h1 v1 z1 j0 a1"})
			<< "the title centred in the client area";
		Mouse(120, 60, '.');
		EXPECT_EQ(Matching(Render(), "NineCells"), std::vector<std::string>{"NineCells skin 0,129 6,135 190,166 196,172 100,50 180,80 a1"})
			<< "under the mouse: the hovered cell (y 129)";
		// An icon takes a square of the client height at the left.
		button->SetIcon(MakeTexture(16, 16, "icon"));
		button->SetAlphaWhenVisible(0.5f);
		std::vector<std::string> const iconLog = Render();
		// The client height of 26 gives a 26 x 26 icon, drawn 2 to the right of the client edge at
		// 104. The text loses 26 + 4 of its width, 72 - 30 = 42, and starts at 132 where the icon
		// ends. The window's alpha applies to both.
		EXPECT_EQ(QuadsOf(iconLog, "icon"), std::vector<std::string>{"106,52 132,78 uv 0,0 1,1 a0.5"});
		EXPECT_EQ(Matching(iconLog, "TextInRect"), std::vector<std::string>{"TextInRect OK 132,52 42,26 h1 v1 z1 j0 a0.5"});
	}

	TEST_F(UiButtonDraws, PictureButtonLooks)
	{
		oCTResourcePtr<oCTexture> const normal = MakeTexture(64, 32, "normal");
		oCUIPictureButton* button = m_pDesktop->AddPictureButton(normal);
		EXPECT_EQ(button->GetSize(), oCInt2(64, 32)) << "sized to its loaded texture";
		EXPECT_EQ(button->GetMinInternalClientSize(), oCInt2(64, 32));
		button->SetPosition(10, 10);
		button->m_bHandCursor = false;
		button->m_oRect = oCFloatRect(0.f, 0.f, 0.5f, 1.f);
		button->m_oOverColor = oCColor(1.f, 1.f, 1.f, 0.25f);
		// The rectangle selects the left half of the texture but does not resize the window: that
		// half is stretched over the full 64 x 32.
		EXPECT_EQ(QuadsOf(Render(), "normal"), std::vector<std::string>{"10,10 74,42 uv 0,0 0.5,1 a1"});
		Mouse(20, 20, '.');
		EXPECT_EQ(QuadsOf(Render(), "normal"), std::vector<std::string>{"10,10 74,42 uv 0,0 0.5,1 a0.25"})
			<< "no over texture: the normal one in the over colour";
		button->m_pOverTexture = MakeTexture(64, 32, "over");
		// The rectangle is a position and a size, not two corners: x 0.5 with width 0.5 gives the
		// uv range 0.5 to 1. No new mouse step is needed, since the mouse is still over the
		// button.
		button->m_oOverRect = oCFloatRect(0.5f, 0.f, 0.5f, 1.f);
		EXPECT_EQ(QuadsOf(Render(), "over"), std::vector<std::string>{"10,10 74,42 uv 0.5,0 1,1 a0.25"});
		oCUIPictureButton* loading = m_pDesktop->AddPictureButton(MakeTexture(8, 8, "loading", false));
		EXPECT_TRUE(loading->IsAutoWidth()) << "a texture still loading does not size it";
		EXPECT_TRUE(QuadsOf(Render(), "loading").empty());
	}

	TEST_F(UiButtonDraws, CheckBox)
	{
		oCUICheckBox* box = m_pDesktop->AddCheckBox("Music", oCTriBool::eFalse);
		box->SetPosition(100, 100);
		box->m_oClickHandler = oCUIWindow::oTEventHandler(&m_oLog, &ClickLog::OnClick);
		box->m_oValueHandler = oCUIWindow::oTValueHandler(&m_oLog, &ClickLog::OnValue);
		EXPECT_EQ(box->GetBox()->GetSize(), oCInt2(15, 15));
		EXPECT_EQ(box->GetLabel()->GetTitle(), "Music");
		EXPECT_EQ(box->GetLabel()->GetPosition().m_iX, 15) << "in a row";
		// The check box as a whole takes no mouse, yet presses over its box and its label reach
		// it, as the steps below show.
		EXPECT_FALSE(box->IsMouseTarget());
		// The uv values are the cell divided by the 196 x 326 skin: 25 / 196 = 0.128 and 301 / 326
		// = 0.923.
		EXPECT_EQ(QuadsOf(Render(), "skin"), std::vector<std::string>{"100,100 115,115 uv 0,0.923 0.128,1 a1"}) << "(0, 301, 25, 25)";

		Mouse(105, 105, 'p');
		EXPECT_TRUE(box->IsChecked()) << "toggled on the press";
		EXPECT_EQ(m_oLog.m_sLog, "click@5,5 value ");
		Mouse(105, 105, 'h');
		Mouse(105, 105, 'r');
		EXPECT_TRUE(box->IsChecked()) << "holding and releasing do not toggle again";
		EXPECT_EQ(m_oLog.m_sLog, "click@5,5 value ");
		EXPECT_EQ(QuadsOf(Render(), "skin"), std::vector<std::string>{"100,100 115,115 uv 0.128,0.923 0.255,1 a1"}) << "(25, 301, 25, 25)";
		// x 130 is past the box, which ends at 115, and so falls on the label.
		Mouse(130, 105, 'p');
		EXPECT_FALSE(box->IsChecked()) << "a press over the label toggles too";

		m_oLog.m_sLog.clear();
		box->SetChecked(oCTriBool::eUndefined);
		EXPECT_TRUE(box->IsUndetermined());
		box->SetCheckColor(oCColor(1.f, 0.f, 0.f, 1.f));
		EXPECT_EQ(QuadsOf(Render(), "grey"), std::vector<std::string>{"100,100 115,115 uv 0,0.923 0.128,1 a1"})
			<< "the grey texture, the unchecked cell kept";
		Mouse(105, 105, 'p');
		EXPECT_TRUE(box->IsChecked()) << "undetermined goes to checked";
		box->SetChecked(false);
		box->SetChecked(true);
		// The single entry comes from the press above. The two SetChecked calls both change the
		// state and still add nothing.
		EXPECT_EQ(m_oLog.m_sLog, "click@5,5 value ") << "SetChecked raises nothing";

		box->SetEnabled(false);
		Mouse(105, 105, 'p');
		EXPECT_TRUE(box->IsChecked()) << "disabled: no toggle";
		box->SetEnabled(true);
		box->m_bToggleOnClick = false;
		Mouse(105, 105, 'p');
		EXPECT_TRUE(box->IsChecked()) << "without toggling, the press is still reported";
		// The second entry is the press with toggling off; the press on the disabled box left no
		// trace.
		EXPECT_EQ(m_oLog.m_sLog, "click@5,5 value click@5,5 value ");
	}

	TEST_F(UiButtonDraws, CheckBoxWithoutItsSkinCells)
	{
		// A texture 43 high cannot hold the check-box cells, which start at y 301.
		m_pMgr->GrabSkin().SetUiTexture(MakeTexture(196, 43, "small"));
		oCUICheckBox* box = m_pDesktop->AddCheckBox("A", oCTriBool::eTrue);
		std::vector<std::string> const log = Render();
		EXPECT_TRUE(QuadsOf(log, "small").empty()) << "a skin without the check-box cells draws no box";
		// The skin arrives later: the box follows when drawn.
		m_pMgr->GrabSkin().SetUiTexture(m_pSkin);
		// The box picks up the new skin while it is being drawn, so this first pass lets it catch
		// up and only the second one is compared.
		Render();
		EXPECT_EQ(QuadsOf(Render(), "skin"), std::vector<std::string>{"0,0 15,15 uv 0.128,0.923 0.255,1 a1"});
		EXPECT_TRUE(box->IsChecked());
	}
} // namespace

namespace
{
	TEST_F(UiButtonTest, MessageBoxIsModalOnDesktopZeroAndItsOkDeletesIt)
	{
		oCUIWindow* box = m_oMgr.ShowMessageBox(oCTStrLiteral<char>("Saved"));
		ASSERT_NE(box, nullptr);
		EXPECT_EQ(box->GetDesktop(), m_oMgr.GetDesktop(0));
		EXPECT_EQ(m_oMgr.GetTopModal(), box);
		EXPECT_FLOAT_EQ(box->GetFadeTime(), 0.25f);
		// An assertion rather than an expectation, because the children are indexed below.
		ASSERT_EQ(box->GetChildren().GetLength(), 2u) << "the text, then its button";
		std::vector<oCUIWindow*> children;
		for (oCUIWindow* child : box->GetChildren())
			children.push_back(child);
		// These two class checks are what makes the static_casts below valid.
		ASSERT_TRUE(children[0]->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCUILabel>::MetaClass()));
		ASSERT_TRUE(children[1]->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCUIButton>::MetaClass()));
		oCUILabel* label = static_cast<oCUILabel*>(children[0]);
		oCUIButton* ok = static_cast<oCUIButton*>(children[1]);
		EXPECT_EQ(oCTStr<char>(label->GetTitle()), oCTStrLiteral<char>("Saved"));
		EXPECT_EQ(oCTStr<char>(ok->GetTitle()), oCTStrLiteral<char>("Ok"));
		EXPECT_EQ(label->GetAttachMargin(), oCUIMargin(10, 10, 10, 10));
		EXPECT_EQ(ok->GetAttachMargin(), oCUIMargin(10, 10, 10, 10));
		EXPECT_TRUE(m_pButton->IsModalDisabled()) << "the rest of the desktop waits for the box";
		oCUIEvent click(ok, oCInt2(0, 0), oCUIMouseBtnStatus());
		// The handler is called directly, without mouse input. The box is only queued for deletion
		// at this point, so the button whose handler is running still exists.
		ok->m_oClickHandler.Call(click);
		EXPECT_TRUE(m_oMgr.IsDelayDeleteWindow(*box));
		// An update of zero seconds is enough for the box to stop being modal, in spite of its
		// fade time of 0.25. The box pointer must not be used after it.
		Update(0.f);
		EXPECT_EQ(m_oMgr.GetTopModal(), nullptr);
	}
} // namespace
