// The UI drawer walks a desktop's window tree: a window before its children,
// with the clip, origin, alpha and transform of the windows above; the skin
// frame, the overlay, the drag feedback and the drawing helpers.

#include "UiRecording2d.h"

#include <cmath>

#include "Render/Module/oImRenderModule.h"
#include "Support/TestRenderWindow.h"
#include "Ui/oUIDrawHelpers.h"

namespace
{
	// Records where it was drawn; draws its skin row when asked.
	class oCProbeWindow : public oCUIWindow
	{
	public:
		// Keeps only the latest call's values, so a test reads the state of the last frame that
		// drew this window. Only m_iDraws adds up over frames.
		void Draw(oCUiDrawer& drawer) override
		{
			++m_iDraws;
			m_i2Origin = drawer.GetOrigin();
			m_oClip = drawer.GetUiClipRect();
			m_mTransform = drawer.GetTransform();
			m_mModule = drawer.GetModuleMatrix();
			if (m_iRow >= 0)
				SkinDraw(drawer, unsigned(m_iRow), m_fAlpha);
			if (s_pOrder)
				*s_pOrder += std::string(GetTitle().GetPtr(), GetTitle().GetLength()) + " ";
		}
		int m_iDraws = 0;
		int m_iRow = -1;
		// 0 makes SkinDraw use the window's own alpha multiplied by those above it; another value
		// is used as given.
		float m_fAlpha = 0.f;
		oCInt2 m_i2Origin;
		oCIntRect m_oClip;
		oCMatrix2 m_mTransform;
		oCMatrix2 m_mModule;
		// Shared by all probes. A test that points it at a local string has to set it back to null
		// before it ends, or the probes of a later test would write through a dangling pointer.
		static inline std::string* s_pOrder = nullptr;
	};

	class UiDrawer : public oCUiDrawTest
	{
	protected:
		// The margins are zeroed so that a child's position counts from the probe's top left
		// corner: a child at (40, 40) in a probe at (100, 100) has its origin at (140, 140). The
		// probe goes on top of the parent's earlier children and is drawn after them.
		oCProbeWindow* AddProbe(oCUIWindow& parent, oCIntRect const& rect, char const* title = "")
		{
			oCProbeWindow* w = oNew<oCProbeWindow>();
			parent.AddChild(*w);
			w->SetClientMargin(oCUIMargin());
			w->SetPosition(rect.m_i2TopLeft.m_iX, rect.m_i2TopLeft.m_iY);
			w->SetSize(rect.m_i2Size.m_iX, rect.m_i2Size.m_iY, true);
			w->SetTitle(oCTStr<char>(title));
			w->SetClientMargin(oCUIMargin());
			return w;
		}
	};
}

TEST_F(UiDrawer, ParentsFirstAndHiddenSubtreesLeftOut)
{
	std::string order;
	oCProbeWindow::s_pOrder = &order;
	oCProbeWindow* a = AddProbe(*m_pDesktop, oCIntRect(0, 0, 100, 100), "a");
	AddProbe(*a, oCIntRect(0, 0, 10, 10), "a1");
	oCProbeWindow* b = AddProbe(*m_pDesktop, oCIntRect(0, 0, 100, 100), "b");
	AddProbe(*b, oCIntRect(0, 0, 10, 10), "b1");
	Render();
	EXPECT_EQ(order, "a a1 b b1 ");
	// Four probes and the desktop. The tooltip window is a child of the desktop as well, but it is
	// hidden and not counted.
	EXPECT_EQ(m_oDrawer.GetDrawnWindowCount(), 5u); // the desktop too

	// Only b is hidden, yet b1 has to vanish with it, because the walk does not go down into a
	// hidden window.
	b->HideRightNow();
	order.clear();
	Render();
	EXPECT_EQ(order, "a a1 ");
	oCProbeWindow::s_pOrder = nullptr;
}

TEST_F(UiDrawer, SkinCellOfEachRow)
{
	// Each cell string is the four cut points of the nine slices, from the top left to the bottom
	// right. Rows are 43 texels high with a 6 texel border: row 3 starts at 3 * 43 = 129, is cut
	// at 135 and 166, and ends at 172, where row 4 starts.
	struct
	{
		unsigned m_uRow;
		char const* m_sCell;
		char const* m_sWhy;
	} const rows[] = {
		{0, "0,0 6,6 190,37 196,43", "the window frame"},
		{3, "0,129 6,135 190,166 196,172", "the hovered button"},
		{4, "0,172 6,178 190,209 196,215", "the button"},
		{6, "0,258 6,264 190,295 196,301", "the edit box"},
	};
	for (auto const& row : rows)
	{
		oCProbeWindow* w = AddProbe(*m_pDesktop, oCIntRect(20, 30, 100, 50));
		w->m_iRow = int(row.m_uRow);
		std::vector<std::string> const cells = Matching(Render(), "NineCells");
		ASSERT_EQ(cells.size(), 1u) << row.m_sWhy;
		// The target is given by its corners: position (20, 30) plus size 100 x 50 ends at (120,
		// 80).
		EXPECT_EQ(cells[0], std::string("NineCells skin ") + row.m_sCell + " 20,30 120,80 a1") << row.m_sWhy;
		// Without this the next pass would find two NineCells lines and stop at the size check.
		w->DestroyAndDelete();
	}
}

TEST_F(UiDrawer, SkinAlphaIsGivenOrTheRecursiveOne)
{
	oCProbeWindow* parent = AddProbe(*m_pDesktop, oCIntRect(0, 0, 200, 200));
	parent->SetAlphaWhenVisible(0.5f);
	oCProbeWindow* w = AddProbe(*parent, oCIntRect(0, 0, 100, 50));
	w->SetAlphaWhenVisible(0.5f);
	w->m_iRow = 0;
	// The alpha is the last word of a log line, so this takes what follows the last space.
	auto alphaOf = [](std::string const& line) { return line.substr(line.rfind(' ') + 1); };
	EXPECT_EQ(alphaOf(Matching(Render(), "NineCells")[0]), "a0.25");
	// The given alpha replaces the product 0.5 * 0.5 = 0.25 and is not multiplied by it.
	w->m_fAlpha = 0.75f;
	EXPECT_EQ(alphaOf(Matching(Render(), "NineCells")[0]), "a0.75");
}

TEST_F(UiDrawer, SkinTooSmallOrMissingDrawsNoFrame)
{
	oCProbeWindow* w = AddProbe(*m_pDesktop, oCIntRect(0, 0, 100, 50));
	w->m_iRow = 6; // rows 6 needs y up to 301
	// Row 6 ends at 7 * 43 = 301, so a texture 300 high is one texel short and the whole frame is
	// left out.
	m_pMgr->GrabSkin().SetUiTexture(MakeTexture(196, 300, "small"));
	EXPECT_TRUE(Matching(Render(), "NineCells").empty());
	m_pMgr->GrabSkin().SetUiTexture(oCTResourcePtr<oCTexture>());
	EXPECT_TRUE(Matching(Render(), "NineCells").empty());
	// This texture is high enough for the row, so only its not being ready can hold the frame
	// back.
	m_pMgr->GrabSkin().SetUiTexture(MakeTexture(196, 326, "loading", false));
	EXPECT_TRUE(Matching(Render(), "NineCells").empty());
	// The window's own Draw still ran in each of the three frames; only the skin frame was
	// missing.
	EXPECT_EQ(w->m_iDraws, 3);
}

TEST_F(UiDrawer, ClippingParentLeavesOutChildrenWhollyOutside)
{
	// The parent covers 100 to 150 on both axes. The first child starts at x 160 and lies wholly
	// outside; the second covers 140 to 160 and is cut to 10 x 10; the third crosses the edge too,
	// but has its own clip bit off.
	oCProbeWindow* parent = AddProbe(*m_pDesktop, oCIntRect(100, 100, 50, 50));
	ASSERT_TRUE(parent->IsClip());
	oCProbeWindow* outside = AddProbe(*parent, oCIntRect(60, 0, 20, 20));
	oCProbeWindow* across = AddProbe(*parent, oCIntRect(40, 40, 20, 20));
	oCProbeWindow* unclipped = AddProbe(*parent, oCIntRect(40, 0, 20, 20));
	unclipped->SetClip(false);
	Render();
	EXPECT_EQ(outside->m_iDraws, 0) << "its DrawWithChildren is not called";
	EXPECT_EQ(across->m_iDraws, 1);
	EXPECT_EQ(across->m_i2Origin, oCInt2(140, 140));
	EXPECT_EQ(across->m_oClip, oCIntRect(140, 140, 10, 10)) << "its own clip bit: the common part";
	EXPECT_EQ(unclipped->m_oClip, oCIntRect(100, 100, 50, 50)) << "no clip bit: the parent's area";

	// The first child still has its own clip bit, but under a parent that does not clip it gets
	// the desktop's full area and not its own 20 x 20 rectangle.
	parent->SetClip(false);
	std::vector<std::string> const log = Render();
	EXPECT_EQ(outside->m_iDraws, 1) << "without the parent's clip bit it is drawn";
	EXPECT_EQ(outside->m_oClip, oCIntRect(0, 0, 800, 600)) << "with the clip unchanged";
}

TEST_F(UiDrawer, AlphaZeroIsSkippedWhileVisible)
{
	oCProbeWindow* w = AddProbe(*m_pDesktop, oCIntRect(0, 0, 20, 20));
	w->SetAlphaWhenVisible(0.f);
	ASSERT_TRUE(w->IsVisible());
	Render();
	EXPECT_EQ(w->m_iDraws, 0);
	// Fading out: drawn until the alpha reaches 0.
	w->SetAlphaWhenVisible(1.f);
	w->SetFadeTime(1.f);
	// Half of the one-second fade leaves the alpha above 0, so the window is drawn although it has
	// already been told to hide.
	w->_SetVisible(false, false);
	oSTime time;
	time.Increment(0.5f);
	m_pMgr->CallWindowUpdates(time);
	Render();
	EXPECT_EQ(w->m_iDraws, 1);
}

TEST_F(UiDrawer, RotatedWindowTurnsItsChildren)
{
	oCProbeWindow* w = AddProbe(*m_pDesktop, oCIntRect(100, 100, 60, 40));
	oCProbeWindow* child = AddProbe(*w, oCIntRect(10, 10, 10, 10));
	float const angle = 0.3f;
	w->SetRotation(angle);
	std::vector<std::string> const log = Render();
	float const c = std::cos(angle), s = std::sin(angle);
	float const cx = 130.f, cy = 120.f; // the client centre
	// A turn about (cx, cy) instead of the origin: the translation is the centre minus the turned
	// centre, so the point (130, 120) maps to itself.
	oCMatrix2 const expected(c, s, -s, c, cx - c * cx + s * cy, cy - s * cx - c * cy);
	EXPECT_EQ(w->m_mTransform, expected);
	EXPECT_EQ(child->m_mTransform, expected) << "the rotation stays while the children draw";
	EXPECT_EQ(child->m_mModule, expected);
	// The module: rotated for the window, upright after it, rotated again
	// for the child, upright for the rest.
	std::vector<std::string> const matrices = Matching(log, "Matrix");
	// The entries are read by index below, so a shorter log has to stop the test here. Entry 0 is
	// the reset at the start of the frame, 1 the window, 2 the return to upright and 3 the child.
	ASSERT_GE(matrices.size(), 4u);
	EXPECT_EQ(matrices[1], matrices[3]);
	EXPECT_EQ(matrices[2], "Matrix 1 0 0 1 0 0");
	EXPECT_EQ(matrices.back(), "Matrix 1 0 0 1 0 0");
}

TEST_F(UiDrawer, MatrixAndClipReachTheModuleOnlyWhenTheyChange)
{
	// Ten skinned windows side by side, from x 0 to 200. Each one really draws, so a matrix or
	// clip sent per window would show up as ten lines instead of one.
	for (int i = 0; i < 10; ++i)
		AddProbe(*m_pDesktop, oCIntRect(i * 20, 0, 20, 20))->m_iRow = 0;
	std::vector<std::string> const log = Render();
	EXPECT_EQ(Matching(log, "Matrix").size(), 1u) << "one reset at the start";
	EXPECT_EQ(Matching(log, "Clip").size(), 1u) << "every window inside the desktop's clip";
}

TEST_F(UiDrawer, OverlayAndDebugTextOnDesktopZeroOnly)
{
	struct oSCounter
	{
		int m_iCalls = 0;
		void OnOverlay(oCUiDrawer const&) { ++m_iCalls; }
		void OnDebug2d(oI2dDrawer&) { ++m_iCalls; }
	} counter, second, debug;
	// This signal belongs to the render module and not to the test's desktop, so the handler is
	// removed at the end; otherwise a later frame would call into a local that is gone.
	oCImRenderModule::Grab().Get2dDrawSignal().Add(&debug, &oSCounter::OnDebug2d);
	m_pDesktop->GrabOverlaySignal().Add(&counter, &oSCounter::OnOverlay);
	oCUIDesktop* other = m_pMgr->_AddDesktop(nullptr, oCTStrLiteral<char>("Other"));
	other->SetSize(320, 200, true);
	other->GrabOverlaySignal().Add(&second, &oSCounter::OnOverlay);
	Render();
	// The second desktop is drawn by the same drawer, and neither its own overlay handler nor the
	// debug handler may run: the debug count stays at the 1 from the first desktop.
	m_oDrawer.RenderDesktopToView(*other, m_oView, nullptr, nullptr, false);
	EXPECT_EQ(counter.m_iCalls, 1);
	EXPECT_EQ(second.m_iCalls, 0);
	EXPECT_EQ(debug.m_iCalls, 1);
	oCImRenderModule::Grab().Get2dDrawSignal().Remove(&debug, &oSCounter::OnDebug2d);
}

TEST_F(UiDrawer, NothingBeforeTheManagerIsReadyOrAtDesktopAlphaZero)
{
	AddProbe(*m_pDesktop, oCIntRect(0, 0, 20, 20));
	m_pDesktop->SetAlphaWhenVisible(0.f);
	// The log is wholly empty: not even the matrix reset that starts a normal frame is sent.
	EXPECT_TRUE(Render().empty());
	oCUIWindowMgr fresh; // not ready
	oCUIDesktop* desktop = fresh._AddDesktop(nullptr, oCTStrLiteral<char>("Fresh"));
	m_oDrawer.RenderDesktopToView(*desktop, m_oView, nullptr, nullptr, false);
	// A count of 0 means that the desktop itself was not drawn either, since it counts as a
	// window.
	EXPECT_EQ(m_oDrawer.GetDrawnWindowCount(), 0u);
}

TEST_F(UiDrawer, DragFeedbackBoxFitsTheLongerText)
{
	// The box is the longer text plus 20 wide and 16 + 4 high, plus the message height if there is
	// a message. Its bottom left corner stays at the mouse, so it grows upwards: with a message 10
	// high the height is 30 and the top is 100 - 30 = 70.
	struct
	{
		int m_iLabel, m_iMessage, m_iMessageHeight;
		bool m_bMessage;
		oCIntRect m_oBox;
		char const* m_sWhy;
	} const rows[] = {
		{40, 0, 0, false, oCIntRect(100, 80, 60, 20), "no message: 16 high plus 4"},
		{40, 90, 10, true, oCIntRect(100, 70, 110, 30), "the message is longer and adds its height"},
		{120, 30, 10, true, oCIntRect(100, 70, 140, 30), "the label is longer"},
	};
	for (auto const& row : rows)
		EXPECT_EQ(oCUiDrawer::ComputeDragFeedbackBox(oCInt2(100, 100), row.m_iLabel, row.m_iMessage, row.m_iMessageHeight, row.m_bMessage),
			row.m_oBox)
			<< row.m_sWhy;

	oCTestRenderWindow window(800, 600);
	// The drag box is placed from this window's mouse position, which is why the frames below pass
	// the window to the drawer.
	window._SetMousePos(300, 200);
	int object = 0;
	oCUiDragData& data = m_pMgr->GrabDragData();
	data.m_aObjects.AddCopy(oCTypedPtr(&object, *m_pDesktop->GetMetaClass()));
	data.m_sLabel = oCTStrLiteral<char>("abcd");
	data.m_sFeedbackMessage = oCTStrLiteral<char>("abcdefghi");
	oCColor const frames[2] = {oColors::Red, oColors::DarkGreen};
	// Measured with the drawer's font (the render module's default one).
	oCFont const* font = m_oDrawer.GetFont();
	ASSERT_NE(font, nullptr);
	int const lw = font->GetStringWidth(data.m_sLabel, 1.f), mw = font->GetStringWidth(data.m_sFeedbackMessage, 1.f);
	int const mh = int(font->GetTextDimensions(data.m_sFeedbackMessage, 1.f).m_uY);
	int const lh = int(font->GetTextDimensions(data.m_sLabel, 1.f).m_uY);
	oCIntRect const box = oCUiDrawer::ComputeDragFeedbackBox(oCInt2(300, 200), lw, mw, mh, true);
	std::string const lineRect = "LineRect " + oCUiRecording2dModule::Pt(box.m_i2TopLeft) + " " + oCUiRecording2dModule::Pt(box.m_i2Size) + " w2";
	// The box top is 200 - (mh + 20), so this is 2 pixels below it. The texts start 18 pixels
	// right of the box's left edge, which leaves 2 of the 20 extra pixels on the right.
	int const iconY = 200 - (mh + 16) - 2;
	for (bool accepted : {false, true})
	{
		m_pMgr->_SetDropAccepted(accepted);
		// Both logs are emptied by hand on each pass, so that the second one does not find the
		// first one's frame and colour as well.
		m_p2d->m_asLog.clear();
		m_p2d->m_aoLineRectColours.clear();
		m_oDrawer.RenderDesktopToView(*m_pDesktop, m_oView, &window, nullptr, false);
		std::vector<std::string> const& log = m_p2d->m_asLog;
		EXPECT_EQ(Matching(log, "LineRect"), std::vector<std::string>{lineRect});
		ASSERT_EQ(m_p2d->m_aoLineRectColours.size(), 1u);
		// The flag is the index: false picks red, true picks dark green.
		EXPECT_EQ(m_p2d->m_aoLineRectColours[0], frames[accepted]);
		EXPECT_EQ(Matching(log, "Text"), (std::vector<std::string>{"Text abcd 318," + std::to_string(iconY),
											 "Text abcdefghi 318," + std::to_string(iconY + lh)}));
		EXPECT_EQ(Matching(log, "Matrix").back(), "Matrix 1 0 0 1 0 0");
	}
	// The drag data belongs to the manager and holds the address of a local, so it is emptied
	// before that local goes away.
	data.Reset();
}

TEST_F(UiDrawer, DeferredRenderWindowDrawsItsWindowsAboveItsEarlierSiblings)
{
	std::string order;
	oCProbeWindow::s_pOrder = &order;
	oCProbeWindow* column = AddProbe(*m_pDesktop, oCIntRect(0, 0, 200, 200), "column");
	oCProbeWindow* list = AddProbe(*column, oCIntRect(10, 20, 50, 50), "list");
	AddProbe(*m_pDesktop, oCIntRect(0, 0, 200, 200), "below");
	oCUIDeferredRenderWindow* deferred = oNew<oCUIDeferredRenderWindow>();
	m_pDesktop->AddChild(*deferred);
	deferred->SetSize(800, 600, true);
	// The list stays a child of its column but is skipped there and drawn once, at the turn of the
	// deferred window. That one was added last, so the list comes out above "below", which would
	// otherwise cover it.
	list->_SetDeferredRenderWindow(deferred);
	Render();
	EXPECT_EQ(order, "column below list ");
	EXPECT_EQ(list->m_i2Origin, oCInt2(10, 20)) << "at its screen position";

	list->DestroyAndDelete();
	EXPECT_TRUE(deferred->GetDeferredWindows().IsEmpty()) << "a destroyed window leaves the list";
	oCProbeWindow::s_pOrder = nullptr;
}

TEST_F(UiDrawer, HighlightFadesAndDeletesItself)
{
	m_pDesktop->HighLight(oCInt2(10, 20), oCInt2(30, 40));
	ASSERT_EQ(m_pDesktop->GetChildren().GetLength(), 2u); // the tooltip and the highlight
	oCUIWindow* highlight = m_pDesktop->GetChildren().GetLast();
	// The alpha is only known to lie in a range, so it is read before the frame and put into the
	// expected line.
	float const alpha = highlight->GetAlpha();
	EXPECT_GE(alpha, 0.4f);
	EXPECT_LT(alpha, 0.6f);
	EXPECT_FALSE(highlight->IsMouseTarget());
	std::vector<std::string> const rects = Matching(Render(), "Rect");
	ASSERT_EQ(rects.size(), 1u);
	EXPECT_EQ(rects[0], "Rect 10,20 30,40 a" + oCUiRecording2dModule::Num(alpha));

	oSTime time;
	time.Increment(1.f); // longer than any blink
	m_pMgr->CallWindowUpdates(time);
	EXPECT_TRUE(Matching(Render(), "Rect").empty());
	// Deletion takes two updates: the first ends the blink and queues the window, which is still a
	// child and can still be read here; the second removes it, and the pointer must not be used
	// after that.
	EXPECT_TRUE(m_pMgr->IsDelayDeleteWindow(*highlight));
	m_pMgr->CallWindowUpdates(time);
	EXPECT_EQ(m_pDesktop->GetChildren().GetLength(), 1u);
}

TEST_F(UiDrawer, BoardPlotsItsGraphsInItsOwnPlace)
{
	oCUI2DBoard* board = oNew<oCUI2DBoard>();
	m_pDesktop->AddChild(*board);
	board->SetPosition(100, 50);
	board->SetSize(110, 60, true); // client 100 wide
	// The ring has room for 4 values, so the fifth point overwrites the first one, the 7.
	oCUI2DBoardGraph& graph = board->AddGraph(oColors::Green, false, 4);
	graph.AddPoint(7);
	EXPECT_TRUE(Matching(Render(), "Line").empty()) << "one value draws nothing";
	for (int v : {8, 9, 10, 11})
		graph.AddPoint(v);
	// The ring holds 8 9 10 11, the oldest at 1 % 4.
	EXPECT_EQ(Matching(Render(), "Line"), (std::vector<std::string>{"Line 105,63 130,64 w1", "Line 130,64 155,65 w1",
											  "Line 155,65 180,66 w1"}));

	// A delta graph keeps the step from the previous value given: 5 goes in as it is, then 8 - 5 =
	// 3.
	oCUI2DBoardGraph& delta = board->AddGraph(oColors::Red, true, 50);
	delta.AddPoint(5);
	delta.AddPoint(8);
	EXPECT_EQ(delta.GetFromOldest(0), 5);
	EXPECT_EQ(delta.GetFromOldest(1), 3);
}
