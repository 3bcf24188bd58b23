// The curve editors on the recording drawer: the curve camera's mappings
// and zooms, the curve drawing, the edition window's grid and navigation,
// the control-point and float-ramp windows' picking, dragging, insertion
// and commands, and the curve controls that open them. The edition windows
// are 400 x 300 at (0, 0): their curve area starts below the 52-pixel bar.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Kernel/Containers/oAlloc.h"
#include "Math/Curves/oControlPointCurve.h"
#include "Math/Curves/oRamp.h"
#include "Ui/Editor/Curves/oCurveEditionWindowCtrlPoint.h"
#include "Ui/Editor/Curves/oCurveEditionWindowRamp.h"
#include "Ui/Editor/Curves/oUICurveCtrl.h"
#include "Ui/Editor/Curves/oUICurveDrawer.h"
#include "Ui/oUIWindowMgr.h"
#include "UiEditorSupport.h"

namespace
{
	// Checks curve editing from both ends: what is drawn, read back as text lines from a recording
	// drawer, and what mouse and keyboard do to a curve. A test turns a curve point into a pixel
	// with the window's camera, sends the mouse there, and the window maps the pixel back. Results
	// of a drag are therefore compared with a tolerance, unless the point was clamped or chosen on
	// a pixel. Edition windows work on the test's own curve through the pointer they are given,
	// and report changes to one counter in the fixture.
	oCUICurveCamera Camera(oCInt2 origin, oCInt2 size)
	{
		oCUICurveCamera c;
		c.SetSize(size);
		c.m_i2Origin = origin;
		// The origin is a plain member, so nothing follows it by itself: the global position has
		// to be recalculated after each write to it.
		c.RecalcGlobalPosition();
		return c;
	}

	oCControlPointCurve ThreePoints()
	{
		oCControlPointCurve curve;
		curve.Insert(oCControlPoint(oCVec2(0.f, 0.f), oSControlPointControl::Linear));
		curve.Insert(oCControlPoint(oCVec2(0.5f, 0.5f), oSControlPointControl::Linear));
		curve.Insert(oCControlPoint(oCVec2(1.f, 1.f), oSControlPointControl::Linear));
		// Drawing uses samples made from the points, so both sets are made after the last
		// insertion. Made earlier, they would miss the points that came later.
		curve.DiscretiseCurve();
		curve.DiscretiseCurveGraphic();
		return curve;
	}

	oCFloatRamp ThreeKeys()
	{
		oCFloatRamp ramp;
		ramp.SetOrInsertAt(0.f, 0.f);
		ramp.SetOrInsertAt(0.5f, 0.5f);
		ramp.SetOrInsertAt(1.f, 1.f);
		return ramp;
	}

	// Counts the change calls of an edition window.
	struct oSChangeCount
	{
		void OnChange(oCUIValueEvent&) { ++m_iCount; }
		int m_iCount = 0;
	};
} // namespace

// --- camera ---------------------------------------------------------------------------------

TEST(UiCurveCamera, ScreenAndRampMappingsAreInverseWithinAPixel)
{
	struct
	{
		oCVec2 m_v2Zoom;
		oCVec2 m_v2Position;
		char const* m_sWhy;
	} const c_aCases[] = {
		{{1.f, 1.f}, {0.f, 0.f}, "zoom 1, curve origin at the centre"},
		{{3.7f, 0.4f}, {120.f, -40.f}, "uneven zooms, panned"},
		{{10.f, 10.f}, {-300.f, 250.f}, "the largest zoom"},
		{{0.03f, 0.03f}, {5.f, 5.f}, "the smallest zoom"},
	};
	for (auto const& c : c_aCases)
	{
		SCOPED_TRACE(c.m_sWhy);
		oCUICurveCamera camera = Camera(oCInt2(135, 82), oCInt2(350, 213));
		camera.SetZoom(c.m_v2Zoom);
		camera.SetPosition(c.m_v2Position);
		// ScreenX and ScreenY give desktop pixels, while RampX and RampY expect pixels counted
		// from the curve area. The plot's origin lies c_iAreaLeft and c_iAreaTop inside that area,
		// hence the subtraction.
		int32_t const areaLeft = 135 - oCUICurveCamera::c_iAreaLeft, areaTop = 82 - oCUICurveCamera::c_iAreaTop;
		for (float v : {-1.f, 0.f, 0.37f, 1.f, 2.5f})
		{
			// The width of one pixel in curve units. At zoom 10 that is 1 / 3500, about 0.0003; at
			// zoom 0.03 it is 1 / 10.5, about 0.095, so the tolerance follows the zoom.
			float const pixelX = 1.f / (350.f * camera.m_v2Zoom.m_fX), pixelY = 1.f / (213.f * camera.m_v2Zoom.m_fY);
			EXPECT_NEAR(camera.RampX(camera.ScreenX(v) - areaLeft), v, pixelX) << v;
			EXPECT_NEAR(camera.RampY(camera.ScreenY(v) - areaTop), v, pixelY) << v;
		}
	}
}

TEST(UiCurveCamera, ZoomsStayWithinTheirLimits)
{
	oCUICurveCamera camera = Camera(oCInt2(0, 0), oCInt2(200, 100));
	// The box has no extent, so the zoom that would fit it has no bound and the upper limit has to
	// hold it.
	camera.ZoomBox(oCVec2(0.3f, 0.7f), oCVec2(0.3f, 0.7f));
	EXPECT_EQ(camera.m_v2Zoom.m_fX, 10.f) << "a box of one point is clamped to the largest zoom";
	EXPECT_EQ(camera.m_v2Zoom.m_fY, 10.f);
	// 0.3 * 200 = 60: the position is held in pixels of the plot and does not grow with the zoom.
	EXPECT_FLOAT_EQ(camera.m_v2Position.m_fX, 60.f) << "the box's centre in pixels at zoom 1";

	camera.SetZoom(oCVec2(10.f, 2.f));
	// A ratio of 1 multiplies the zoom by 1.1, so y goes from 2 to 2.2. Each axis is limited on
	// its own.
	camera.IncreaseZoom(1.f);
	EXPECT_EQ(camera.m_v2Zoom.m_fX, 10.f) << "x at its limit stays";
	EXPECT_FLOAT_EQ(camera.m_v2Zoom.m_fY, 2.2f) << "y still grows by the asked ratio";
	// From 2.2, sixteen steps of 1.1 already pass 10. The remaining ones show that the zoom rests
	// exactly on its limit.
	for (int i = 0; i < 100; ++i)
		camera.IncreaseZoom(1.f);
	EXPECT_EQ(camera.m_v2Zoom.m_fY, 10.f);

	// A NaN fails every ordered comparison, so a plain range test can let it through; -5 is the
	// ordinary case below the range.
	camera.SetZoom(oCVec2(std::nanf(""), -5.f));
	EXPECT_EQ(camera.m_v2Zoom.m_fX, 0.03f) << "not a number: the smallest zoom";
	EXPECT_EQ(camera.m_v2Zoom.m_fY, 0.03f);
	camera.SetSize(oCInt2(0, 0));
	EXPECT_TRUE(std::isfinite(camera.RampX(10)) && std::isfinite(camera.RampY(10))) << "a zero-sized plot divides by nothing";
}

// --- drawing --------------------------------------------------------------------------------

class UiCurveDrawing : public oCUiDrawTest
{
protected:
	// The log is emptied first, so the returned lines belong to this call alone. They are a copy
	// and survive the next draw.
	std::vector<std::string> Draw(oCFloatRamp const& ramp, oCTVector<float> const& selected, bool points = true)
	{
		m_p2d->m_asColours.clear();
		oCUiDrawer drawer(m_p2d.get());
		oCUICurveDrawer::DrawCurve(ramp, oCUICurveDrawerCtx(drawer, m_oCamera, points, false), selected);
		return m_p2d->m_asColours;
	}
	std::vector<std::string> Draw(oCControlPointCurve const& curve, oCTVector<uint32_t> const& selected)
	{
		m_p2d->m_asColours.clear();
		oCUiDrawer drawer(m_p2d.get());
		oCUICurveDrawer::DrawCurve(curve, oCUICurveDrawerCtx(drawer, m_oCamera, true, false), selected);
		return m_p2d->m_asColours;
	}
	oCUICurveCamera m_oCamera = Camera(oCInt2(100, 100), oCInt2(200, 200));
};

TEST_F(UiCurveDrawing, ARampDrawsASegmentBetweenKeysAndASquarePerKey)
{
	oCFloatRamp one;
	one.SetOrInsertAt(0.25f, 0.5f);
	std::vector<std::string> const single = Draw(one, oCTVector<float>());
	ASSERT_EQ(single.size(), 1u) << "one key: one square, no segment";
	EXPECT_EQ(single[0].compare(0, 4, "Rect"), 0);
	EXPECT_TRUE(Draw(oCFloatRamp(), oCTVector<float>()).empty()) << "no key draws nothing";

	oCFloatRamp const three = ThreeKeys();
	oCTVector<float> selected;
	selected.AddCopy(0.5f);
	// A different float from 0.5, about 1e-7 away, which still lies next to the same key. That key
	// must get one red square all the same.
	selected.AddCopy(0.5000001f);
	std::vector<std::string> const log = Draw(three, selected);
	// A key that has a successor draws its segment and then its own square, which puts the squares
	// at 1, 3 and 4.
	ASSERT_EQ(log.size(), 5u) << "segment, square, segment, square, square";
	EXPECT_NE(log[1].find("0,0,0,1"), std::string::npos) << "the first key is not selected: black";
	EXPECT_NE(log[3].find("1,0,0,1"), std::string::npos) << "0.5 is selected exactly: red";
	EXPECT_NE(log[4].find("0,0,0,1"), std::string::npos) << "1 is near no selected abscissa";

	oCFloatRamp broken = ThreeKeys();
	// One key with no usable value among good ones: whatever is drawn for it, the drawer must not
	// be handed a NaN coordinate.
	broken.SetOrInsertAt(0.25f, std::nanf(""));
	for (std::string const& line : Draw(broken, oCTVector<float>()))
		EXPECT_EQ(line.find("nan"), std::string::npos) << line;
	m_oCamera.SetSize(oCInt2(0, 0));
	EXPECT_TRUE(Draw(three, selected).empty()) << "a zero-sized plot draws nothing";
}

TEST_F(UiCurveDrawing, AControlPointCurveGetsItsLeftExtensionOnlyRightOfColumnZero)
{
	oCControlPointCurve const curve = ThreePoints();
	// Horizontal curve-coloured lines from column 0 (left) or to column
	// 10000 (right).
	auto extensions = [&](std::vector<std::string> const& log) {
		// Reads the four coordinates back from each recorded line in the curve's colour. A level
		// line counts once if it starts at column 0 or ends at column 10000, so both extensions
		// together give 2.
		int n = 0;
		for (std::string const& line : log)
		{
			float x0, y0, x1, y1;
			if (line.find(" 0,0,0.5,1") != std::string::npos && std::sscanf(line.c_str(), "Line %f,%f %f,%f", &x0, &y0, &x1, &y1) == 4)
				n += y0 == y1 && (x0 == 0.f || x1 == 10000.f);
		}
		return n;
	};
	EXPECT_EQ(extensions(Draw(curve, oCTVector<uint32_t>())), 2) << "the plot starts at column 100: both extensions";
	// At zoom 1 and position 0, abscissa 0 sits in the middle of the plot, 100 pixels right of its
	// origin. An origin of -100 puts it at column 0, where a left extension would have no length.
	m_oCamera.m_i2Origin = oCInt2(-100, 100);
	m_oCamera.RecalcGlobalPosition();
	EXPECT_EQ(extensions(Draw(curve, oCTVector<uint32_t>())), 1) << "the first sample at column 0: no left extension";

	oCTVector<uint32_t> selected;
	selected.AddCopy(1);
	// The curve has points 0 to 2, so index 7 names none of them and must not be used to reach
	// into the array.
	selected.AddCopy(7);
	EXPECT_FALSE(Draw(curve, selected).empty()) << "a selected index past the points is left alone";
	EXPECT_TRUE(Draw(oCControlPointCurve(), selected).size() == 3u) << "no sample and no point: the three range marks only";
}

// --- the edition windows --------------------------------------------------------------------

class UiCurveWindows : public oCUiEditorTest
{
protected:
	template <class W, class C>
	W* Open(C& curve)
	{
		W* window = Add<W>(*m_pDesktop, 0, 0, 400, 300);
		// The window edits the curve it is pointed at, not a copy, so the curve has to outlive its
		// use there and can be read directly after each gesture.
		window->SetInitialCurve(&curve);
		*window->GetCurveChangeSlot() = oCUIWindow::oTValueHandler(&m_oChanges, &oSChangeCount::OnChange);
		// Tests aim at the camera's pixels right after Open, so one frame is run before they do.
		Render();
		return window;
	}
	// A curve point on the desktop.
	oCInt2 At(oCCurveEditionWindow const& w, float x, float y) const
	{
		// Holds only for the current zoom and pan: a pixel worked out before a ZoomBox points
		// elsewhere after it.
		return oCInt2(w.GetCamera().ScreenX(x), w.GetCamera().ScreenY(y));
	}
	void Click(oCInt2 p, char left) { Mouse(p.m_iX, p.m_iY, oUiButtons(left)); }
	// The held move does the dragging. The release comes at the same point, so it adds no movement
	// of its own.
	void Drag(oCInt2 from, oCInt2 to)
	{
		Click(from, 'p');
		Click(to, 'h');
		Click(to, 'r');
	}
	oSChangeCount m_oChanges;
	oCUiSlotCommand m_oCommand; // what a command handler is handed
};

TEST_F(UiCurveWindows, TheGridStepAndFormatSwitchAtTheirThresholds)
{
	// The values sit in pairs around the thresholds 0.05, 0.1, 0.5 and 5, and each threshold
	// already belongs to the finer step: 0.0499 gives 5, 0.05 gives 1. The format has just the
	// decimals its step needs, so 0.5 takes one and 0.05 takes two.
	struct
	{
		float m_fZoom;
		float m_fStep;
		char const* m_sFormat;
	} const c_aCases[] = {
		{0.0499f, 5.f, "%.0f"}, {0.05f, 1.f, "%.0f"}, {0.0999f, 1.f, "%.0f"}, {0.1f, 0.5f, "%.1f"},
		{0.4999f, 0.5f, "%.1f"}, {0.5f, 0.1f, "%.1f"}, {4.999f, 0.1f, "%.1f"}, {5.f, 0.05f, "%.2f"},
	};
	for (auto const& c : c_aCases)
	{
		char const* format = nullptr;
		EXPECT_EQ(oCCurveEditionWindow::GetAxisStep(c.m_fZoom, format), c.m_fStep) << c.m_fZoom;
		EXPECT_STREQ(format, c.m_sFormat) << c.m_fZoom;
	}
}

TEST_F(UiCurveWindows, NoGridLineAtTheVisibleMaximum)
{
	oCFloatRamp ramp = ThreeKeys();
	oCCurveEditionWindowRamp* window = Open<oCCurveEditionWindowRamp>(ramp);
	// Frame x in [0, 1] exactly: the plot's right edge is abscissa 1.
	window->GrabCamera().ZoomBox(oCVec2(0.f, 0.f), oCVec2(1.f, 1.f));
	oSCurveRect const& plot = window->GetPlotRect();
	// The rest means nothing unless this is exact: only if the right edge is abscissa 1 itself
	// would a grid line at the maximum land on that column.
	ASSERT_EQ(window->GetCamera().RampX(plot.m_iRight - window->GetAreaRect().m_iLeft), 1.f);
	m_p2d->m_asColours.clear();
	Render();
	int atRight = 0, grid = 0;
	for (std::string const& line : m_p2d->m_asColours)
		if (line.compare(0, 5, "Line ") == 0 && line.find("0.75,0.75,0.75,1") != std::string::npos)
		{
			++grid;
			// Compares the line's first coordinate with the right column, comma included, so that
			// a longer number beginning with the same digits does not match.
			atRight += line.compare(5, std::to_string(plot.m_iRight).size() + 1, std::to_string(plot.m_iRight) + ",") == 0;
		}
	// Makes sure that a grid was drawn at all; without lines, the next check would pass for
	// nothing.
	EXPECT_GT(grid, 10);
	EXPECT_EQ(atRight, 0) << "the loop stops before the maximum";
}

TEST_F(UiCurveWindows, NavigationPansZoomsAndTheWheelEndsIt)
{
	oCFloatRamp ramp = ThreeKeys();
	oCCurveEditionWindowRamp* window = Open<oCCurveEditionWindowRamp>(ramp);
	oCUICurveCamera const& camera = window->GetCamera();

	Hold(oSInputKey::Ctrl);
	Hold(oSInputKey::Shift);
	Mouse(200, 150, oUiButtons('-', 'p'));
	// 20 pixels on both axes. The 20 vertical pixels turn zoom 1 into 1.2, and x would change only
	// if its move were the larger one.
	Mouse(220, 170, oUiButtons('-', 'h'));
	EXPECT_EQ(camera.m_v2Zoom.m_fX, 1.f) << "equal moves: x stays";
	EXPECT_FLOAT_EQ(camera.m_v2Zoom.m_fY, 1.2f) << "the tie goes to the vertical axis";
	Mouse(220, 170, oUiButtons('-', 'r'));
	// Released before the next gesture, which would otherwise be read with both modifiers still
	// held.
	Release(oSInputKey::Ctrl);
	Release(oSInputKey::Shift);

	oCUIMouseBtnStatus middle;
	middle.m_oMiddle.m_bDown = middle.m_oMiddle.m_bPressed = true;
	Mouse(200, 150, middle);
	float const before = camera.m_v2Position.m_fX;
	// Only the first frame of a drag carries the pressed flag; the button stays down. The wheel
	// turns in the same frame as the move, which is what puts the order of the steps to the test.
	middle.m_oMiddle.m_bPressed = false;
	middle.m_iWheel = 1;
	Hold(oSInputKey::Alt);
	middle.m_oRight.m_bDown = true; // an Alt zoom that the wheel skips
	Mouse(210, 140, middle);
	EXPECT_NE(camera.m_v2Position.m_fX, before) << "the middle drag pans first";
	// 1 * 1.1 = 1.1 exactly once: had the Alt zoom acted in this frame as well, the value would
	// differ.
	EXPECT_FLOAT_EQ(camera.m_v2Zoom.m_fX, 1.1f) << "then the wheel zooms by 0.1, and the Alt zoom is skipped";
	Release(oSInputKey::Alt);
}

TEST_F(UiCurveWindows, ControlPointsInsertOnlyInsideTheRange)
{
	oCControlPointCurve curve = ThreePoints();
	oCCurveEditionWindowCtrlPoint* window = Open<oCCurveEditionWindowCtrlPoint>(curve);
	// Selects a point beforehand, so that the refused insertion has a selection to clear.
	oCTVector<uint32_t> one;
	one.AddCopy(1);
	window->_SetSelection(one);
	Click(At(*window, -0.05f, 0.3f), 'd');
	Click(At(*window, -0.05f, 0.3f), 'r');
	EXPECT_EQ(curve.m_aoPoints.GetLength(), 3u) << "left of the range: nothing inserted";
	EXPECT_TRUE(window->GetSelection().IsEmpty()) << "but the selection is cleared";
	// 0.25 lies between the points at 0 and 0.5, so the new point becomes index 1 and the later
	// ones move up by one.
	Click(At(*window, 0.25f, 0.8f), 'd');
	Click(At(*window, 0.25f, 0.8f), 'r');
	ASSERT_EQ(curve.m_aoPoints.GetLength(), 4u);
	EXPECT_EQ(curve.m_aoPoints[1].m_eMode, oSControlPointControl::Linear) << "the mode of the point before it";
	ASSERT_EQ(window->GetSelection().GetLength(), 1u);
	EXPECT_EQ(window->GetSelection()[0], 1u);
	// Only the real insertion counts: the refused one reported nothing, although it cleared the
	// selection.
	EXPECT_EQ(m_oChanges.m_iCount, 1);
}

TEST_F(UiCurveWindows, DraggedControlPointsStayInsideAndLocksHold)
{
	oCControlPointCurve curve = ThreePoints();
	curve.m_bRestrictHandles = false;
	oCCurveEditionWindowCtrlPoint* window = Open<oCCurveEditionWindowCtrlPoint>(curve);
	// The target of 1.2 lies past the end. The point stops at 1 - 0.001 = 0.999 and so stays
	// before the last point at 1.
	Drag(At(*window, 0.5f, 0.5f), At(*window, 1.2f, 0.5f));
	EXPECT_FLOAT_EQ(curve.m_aoPoints[1].m_v2Center.m_fX, 0.999f) << "onto the maximum: 0.001 inside";

	Hold(oSInputKey::Ctrl);
	Hold(oSInputKey::Shift);
	int const changes = m_oChanges.m_iCount;
	oCVec2 const before = curve.m_aoPoints[1].m_v2Center;
	// Starts from the stored centre, since the first drag has moved the point away from (0.5,
	// 0.5).
	Drag(At(*window, before.m_fX, before.m_fY), At(*window, 0.3f, 0.2f));
	EXPECT_EQ(curve.m_aoPoints[1].m_v2Center, before) << "Ctrl locks heights, Shift abscissas";
	EXPECT_EQ(m_oChanges.m_iCount, changes + 1) << "the drag still reports";
	Release(oSInputKey::Ctrl);
	Release(oSInputKey::Shift);

	// Starts on empty ground, so the drag draws a selection band. From (0.3, 0.9) to (0.35, 0.95)
	// it encloses none of the three centres.
	Drag(At(*window, 0.3f, 0.9f), At(*window, 0.35f, 0.95f));
	EXPECT_TRUE(window->GetSelection().IsEmpty()) << "a band around no centre selects nothing";
}

TEST_F(UiCurveWindows, AReorderedPointKeepsTheOtherSelectedIndicesOnTheirPoints)
{
	oCControlPointCurve curve = ThreePoints();
	// Sorted by abscissa this becomes index 2, between (0.5, 0.5) and (1, 1).
	curve.Insert(oCControlPoint(oCVec2(0.75f, 0.2f), oSControlPointControl::Linear));
	oCCurveEditionWindowCtrlPoint* window = Open<oCCurveEditionWindowCtrlPoint>(curve);
	oCTVector<uint32_t> both;
	both.AddCopy(1); // (0.5, 0.5), dragged past (0.75, 0.2)
	both.AddCopy(2); // (0.75, 0.2) itself, moved by the same step
	window->_SetSelection(both);
	Hold(oSInputKey::Shift);
	Release(oSInputKey::Shift);
	// The step is 0.4: the first point goes to 0.9, past the old 0.75 of the second, so their
	// indices change during the move. The second would reach 1.15 and is held back.
	Drag(At(*window, 0.5f, 0.5f), At(*window, 0.9f, 0.5f));
	// Both moved by about 0.4: the first past the second, the second held
	// inside the range.
	std::vector<uint32_t> const selected(window->GetSelection().begin(), window->GetSelection().end());
	ASSERT_EQ(selected.size(), 2u);
	// The drag is level, so the heights 0.5 and 0.2 stay with their points and identify them
	// whatever their indices have become.
	EXPECT_NEAR(curve.m_aoPoints[selected[0]].m_v2Center.m_fY, 0.5f, 0.02f) << "the first selection still names the first point";
	EXPECT_NEAR(curve.m_aoPoints[selected[1]].m_v2Center.m_fY, 0.2f, 0.02f) << "the second still names the second";
}

TEST_F(UiCurveWindows, ControlPointCommands)
{
	oCControlPointCurve curve = ThreePoints();
	// Gives the last point a height unlike the first one's 0, so that the effect of looping can be
	// seen.
	curve.m_aoPoints[2].SetCenter(oCVec2(1.f, 0.7f));
	oCCurveEditionWindowCtrlPoint* window = Open<oCCurveEditionWindowCtrlPoint>(curve);
	oIUiCommand& c = m_oCommand;

	oCTVector<uint32_t> ends;
	ends.AddCopy(0);
	ends.AddCopy(2);
	window->_SetSelection(ends);
	window->OnToolBarRemove(c);
	EXPECT_EQ(curve.m_aoPoints.GetLength(), 3u) << "the ends are never removed";
	EXPECT_TRUE(window->GetSelection().IsEmpty());
	EXPECT_EQ(m_oChanges.m_iCount, 1) << "and the change is still reported";

	window->OnLoop(c);
	EXPECT_TRUE(curve.m_bLoop);
	EXPECT_EQ(curve.m_aoPoints[2].m_v2Center.m_fY, 0.f) << "the last point takes the first one's height";

	window->OnToolBarSelectAll(c);
	EXPECT_EQ(window->GetSelection().GetLength(), 3u);
	// After looping the heights are 0, 0.5 and 0, so the mean is 0.5 / 3 = 1 / 6.
	window->OnToolBarAlign(c);
	for (oCControlPoint const& p : curve.m_aoPoints)
		EXPECT_NEAR(p.m_v2Center.m_fY, 1.f / 6.f, 1e-6f) << "the mean height";

	using oTPreset = void (*)(oCCurveEditionWindowCtrlPoint&, oIUiCommand&);
	// The lambdas capture nothing and so convert to plain function pointers, which lets one table
	// hold a call to each command.
	struct
	{
		oTPreset m_pCommand;
		float m_fStart, m_fEnd;
		char const* m_sWhy;
	} const c_aPresets[] = {
		{[](oCCurveEditionWindowCtrlPoint& w, oIUiCommand& k) { w.OnLinearTopCurve(k); }, 1.f, 1.f, "flat at the top"},
		{[](oCCurveEditionWindowCtrlPoint& w, oIUiCommand& k) { w.OnLinearCurve(k); }, 0.f, 1.f, "rising line"},
		{[](oCCurveEditionWindowCtrlPoint& w, oIUiCommand& k) { w.OnLinearInvCurve(k); }, 1.f, 0.f, "falling line"},
		{[](oCCurveEditionWindowCtrlPoint& w, oIUiCommand& k) { w.OnParableCurve(k); }, 0.f, 1.f, "parabola"},
		{[](oCCurveEditionWindowCtrlPoint& w, oIUiCommand& k) { w.OnParableInvCurve(k); }, 1.f, 0.f, "inverted parabola"},
		{[](oCCurveEditionWindowCtrlPoint& w, oIUiCommand& k) { w.OnSCurve(k); }, 0.f, 1.f, "S curve"},
		{[](oCCurveEditionWindowCtrlPoint& w, oIUiCommand& k) { w.OnSInvCurve(k); }, 1.f, 0.f, "inverted S curve"},
	};
	for (auto const& p : c_aPresets)
	{
		SCOPED_TRACE(p.m_sWhy);
		// Sets up what a preset has to undo: a selection whose indices would outrun the two new
		// points, and a loop flag that has to go.
		window->OnToolBarSelectAll(c);
		curve.m_bLoop = true;
		int const changes = m_oChanges.m_iCount;
		p.m_pCommand(*window, c);
		ASSERT_EQ(curve.m_aoPoints.GetLength(), 2u);
		EXPECT_EQ(curve.m_aoPoints[0].m_v2Center, oCVec2(0.f, p.m_fStart));
		EXPECT_EQ(curve.m_aoPoints[1].m_v2Center, oCVec2(1.f, p.m_fEnd));
		EXPECT_FALSE(curve.m_bLoop);
		EXPECT_FALSE(curve.m_av2Polyline.IsEmpty()) << "drawn as it now is";
		EXPECT_TRUE(window->GetSelection().IsEmpty()) << "the old indices are dropped";
		EXPECT_EQ(m_oChanges.m_iCount, changes + 1);
	}
}

TEST_F(UiCurveWindows, RampKeysMoveInsideTheUnitIntervalAndNeverOntoAnother)
{
	oCFloatRamp ramp = ThreeKeys();
	ramp.SetOrInsertAt(0.75f, 0.25f);
	oCCurveEditionWindowRamp* window = Open<oCCurveEditionWindowRamp>(ramp);
	window->GrabCamera().ZoomBox(oCVec2(0.f, 0.f), oCVec2(1.f, 1.f));

	Drag(At(*window, 0.f, 0.f), At(*window, 0.3f, 0.2f));
	EXPECT_TRUE(ramp.HasKeyAt(0.f)) << "an end keeps its abscissa";
	// The tolerance covers the rounding of the target to whole pixels.
	EXPECT_NEAR(*ramp.GetValueAtKey(0.f), 0.2f, 0.01f) << "and takes the value";

	// Two inner keys at pixel columns, so that a drag from one to the other
	// lands on the other's abscissa exactly.
	oCUICurveCamera const& camera = window->GetCamera();
	int32_t const areaLeft = window->GetAreaRect().m_iLeft, areaTop = window->GetAreaRect().m_iTop;
	int32_t const from = At(*window, 0.45f, 0.f).m_iX, to = At(*window, 0.7f, 0.f).m_iX;
	// Mapping the two columns back gives the abscissas that a mouse on them produces. Keys placed
	// there can be hit exactly, with no rounding between key and pixel.
	float const a = camera.RampX(from - areaLeft), b = camera.RampX(to - areaLeft);
	int32_t const row = At(*window, 0.f, 0.5f).m_iY;
	float const value = camera.RampY(row - areaTop);
	// The old inner keys go, so that a and b are the only ones left between the ends.
	ramp.RemoveAt(0.5f);
	ramp.RemoveAt(0.75f);
	ramp.SetOrInsertAt(a, value);
	ramp.SetOrInsertAt(b, 0.25f);
	// Rows count downwards, so 20 pixels up raises the value, while the target column is exactly
	// that of b.
	Drag(oCInt2(from, row), oCInt2(to, row - 20));
	EXPECT_TRUE(ramp.HasKeyAt(a)) << "onto another key's abscissa it stays where it was";
	EXPECT_GT(*ramp.GetValueAtKey(a), value + 0.01f) << "but the value change applies";
	EXPECT_EQ(*ramp.GetValueAtKey(b), 0.25f);

	int const changes = m_oChanges.m_iCount;
	window->OnToolBarSelectAll(m_oCommand);
	unsigned const keys = window->GetSelection().GetLength();
	Click(At(*window, 0.f, *ramp.GetValueAtKey(0.f)), 'p');
	Click(At(*window, 0.1f, 0.3f), 'h');
	// Four keys are selected, 0, a, b and 1, so the single held move adds four calls.
	EXPECT_EQ(m_oChanges.m_iCount, changes + int(keys)) << "a group drag reports once per key";
	Click(At(*window, 0.1f, 0.3f), 'r');

	oCFloatRamp park = ThreeKeys();
	park.SetOrInsertAt(0.9f, 0.5f);
	// The same window turns to another ramp. The release above has ended the group drag, so none
	// of it carries over.
	window->SetInitialCurve(&park);
	Drag(At(*window, 0.9f, 0.5f), At(*window, 1.3f, 0.5f));
	EXPECT_TRUE(park.HasKeyAt(0.999f)) << "past 1: parked at 0.999";
	// This key would be parked at 0.999 too, but the previous one is there already, so the move is
	// refused as it is for two inner keys.
	Drag(At(*window, 0.5f, 0.5f), At(*window, 1.3f, 0.5f));
	EXPECT_TRUE(park.HasKeyAt(0.5f)) << "a second key dragged there stays where it was";
}

TEST_F(UiCurveWindows, RampInsertionsKeepTheEndsAndEditsTypeInValues)
{
	oCFloatRamp ramp = ThreeKeys();
	oCCurveEditionWindowRamp* window = Open<oCCurveEditionWindowRamp>(ramp);
	// A frame from -1 to 2 brings abscissa 1.5 into view, where it can be clicked.
	window->GrabCamera().ZoomBox(oCVec2(-1.f, -1.f), oCVec2(2.f, 2.f));
	Click(At(*window, 1.5f, 0.3f), 'd');
	Click(At(*window, 1.5f, 0.3f), 'r');
	EXPECT_FALSE(ramp.HasKeyAt(1.5f)) << "outside the unit interval the insertion is clamped";
	// Clamped to 0.999 and not to 1, so the new key neither replaces the end key nor comes after
	// it.
	EXPECT_TRUE(ramp.HasKeyAt(0.999f));
	EXPECT_EQ(ramp.GetData()[ramp.GetKeysCount() - 1].m_Key, 1.f) << "1 stays the last key";

	Click(At(*window, 0.5f, 0.5f), 'd');
	Click(At(*window, 0.5f, 0.5f), 'r');
	ASSERT_NE(window->GetEditBox(), nullptr) << "a double click on a key opens its editor";
	oCUIWindow* box = window->GetEditBox();
	box->SetTitle(oCTStrLiteral<char>("0.125"));
	// The second argument tells whether the change is validated. The same box and text are sent
	// twice, so this flag alone decides whether the value is taken and the box closed.
	oCUIValueEvent unvalidated(box, false);
	window->OnEditedChange(unvalidated);
	EXPECT_NE(window->GetEditBox(), nullptr) << "an unvalidated change leaves it open";
	oCUIValueEvent validated(box, true);
	window->OnEditedChange(validated);
	EXPECT_EQ(window->GetEditBox(), nullptr);
	// 0.125 is a power of two and has an exact float form, so the typed text can be compared
	// without a tolerance.
	EXPECT_EQ(*ramp.GetValueAtKey(0.5f), 0.125f);
}

// --- the curve controls -----------------------------------------------------------------------

TEST_F(UiCurveWindows, AControlOpensOneWindowAndRelaysItsEdits)
{
	oCUICurveCtrlRamp* ctrl = Add<oCUICurveCtrlRamp>(*m_pDesktop, 500, 400, 120, 40);
	// The argument is a temporary, so the control has to keep a ramp of its own; this is the one
	// the edition window is later found to point at.
	ctrl->SetDisplayed(ThreeKeys());
	oSUiValueLog log;
	Listen(*ctrl, log);

	ctrl->m_bEditable = false;
	Mouse(520, 410, oUiButtons('p'));
	Mouse(520, 410, oUiButtons('r'));
	EXPECT_EQ(ctrl->GetEditionWindow(), nullptr) << "not editable: nothing opens";
	ctrl->m_bEditable = true;
	ctrl->SetEnabled(false);
	Mouse(520, 410, oUiButtons('p'));
	Mouse(520, 410, oUiButtons('r'));
	EXPECT_EQ(ctrl->GetEditionWindow(), nullptr) << "disabled: nothing opens";
	ctrl->SetEnabled(true);

	Mouse(520, 410, oUiButtons('p'));
	Mouse(520, 410, oUiButtons('r'));
	// Headless, no floating dock can open: the window waits in its container.
	oCCurveEditionWindow* window = ctrl->GetEditionWindow();
	ASSERT_NE(window, nullptr);
	Mouse(520, 410, oUiButtons('p'));
	Mouse(520, 410, oUiButtons('r'));
	EXPECT_EQ(ctrl->GetEditionWindow(), window) << "a second click opens no second window";
	EXPECT_EQ(static_cast<oCCurveEditionWindowRamp*>(window)->GetCurve(), &ctrl->GetDisplayed()) << "it edits the control's copy";

	window->OnCurveChange();
	EXPECT_EQ(log.m_sKinds, "u") << "an edit is the control's own unvalidated change";
	oCUIWindow* container = ctrl->GetContainer();
	// The deletion is delayed, yet the control must let go of its window at once: the check comes
	// straight after, with no frame in between.
	container->DestroyAndDelayDelete();
	EXPECT_EQ(ctrl->GetEditionWindow(), nullptr) << "closing forgets the window";
}

TEST_F(UiCurveWindows, PreviewsFrameTheirCurves)
{
	oCUICurveCtrlRamp* ramp = Add<oCUICurveCtrlRamp>(*m_pDesktop, 100, 100, 200, 100);
	// Without margins the curve fills the whole control, so the corners can be worked out from its
	// position and size: left 100, bottom 100 + 100 = 200.
	ramp->SetClientMargin(oCUIMargin(0, 0, 0, 0));
	oCFloatRamp tall;
	tall.SetOrInsertAt(0.f, 0.f);
	// A value of 5 lies far outside the unit square, so a preview that framed the values would put
	// (0, 0) elsewhere.
	tall.SetOrInsertAt(1.f, 5.f);
	ramp->SetDisplayed(tall);
	oCUICurveCtrlPoints* points = Add<oCUICurveCtrlPoints>(*m_pDesktop, 100, 300, 200, 100);
	points->SetClientMargin(oCUIMargin(0, 0, 0, 0));
	oCControlPointCurve flat;
	// Both points share one height, so the frame has no vertical extent and the zoom runs into its
	// limit of 10.
	flat.Insert(oCControlPoint(oCVec2(0.f, 0.4f), oSControlPointControl::Linear));
	flat.Insert(oCControlPoint(oCVec2(1.f, 0.4f), oSControlPointControl::Linear));
	points->SetDisplayed(flat);
	m_p2d->m_asColours.clear();
	Render();
	std::vector<std::string> lines;
	for (std::string const& line : m_p2d->m_asColours)
		if (line.compare(0, 5, "Line ") == 0)
			lines.push_back(line);
	ASSERT_FALSE(lines.empty());
	EXPECT_EQ(lines[0].compare(0, 13, "Line 100,200 "), 0) << "the ramp's (0, 0) at the bottom-left corner: the unit square, whatever the values: " << lines[0];
	// The control spans rows 300 to 400, so its middle row is 300 + 100 / 2 = 350.
	bool flatAtMiddle = false;
	for (std::string const& line : lines)
		flatAtMiddle = flatAtMiddle || line.find(",350 ") != std::string::npos;
	EXPECT_TRUE(flatAtMiddle) << "a flat curve framed at zoom 10 sits in the middle row";
}
