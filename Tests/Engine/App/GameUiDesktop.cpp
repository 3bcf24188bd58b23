// The game UI desktop: its main layer and bars for screens of every shape,
// its layers, and windows placed over 3D points, centred or clamped to the
// screen's edges.
#include <gtest/gtest.h>

#include "Basis/oCamera.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Kernel/Containers/oAlloc.h"
#include "Math/Vectors/oMatrix.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// A window manager with one 1280 x 720 desktop and the game desktop fitted inside it. The
	// tests drive only the outer desktop's size or the game desktop's own calls, and then read
	// back rectangles. Every expected position below counts on this starting size unless the test
	// sets another.
	class GameUiDesktop : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_pDesktop = m_oMgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			m_pDesktop->SetSize(1280, 720, true);
			m_pGame = oNew<oCGameUiDesktop>();
			m_pDesktop->AddChild(*m_pGame);
			// Fitting measures against the parent, so it has to follow AddChild.
			m_pGame->FitToParent(true, 0);
		}

		oCUIWindowMgr m_oMgr;
		oCUIDesktop* m_pDesktop = nullptr;
		oCGameUiDesktop* m_pGame = nullptr;
	};
} // namespace

TEST_F(GameUiDesktop, MainLayerAndBarsFollowTheScreen)
{
	struct
	{
		// The outer desktop's size, then the expected rectangles as x, y, width, height. At 1920 x
		// 1200 a 16:9 picture is 1080 high, which leaves 120 rows, so the main layer starts at 60
		// and ends at 1140, where the lower bar begins.
		int m_iW, m_iH;
		oCIntRect m_oMain;
		bool m_bBars;
		oCIntRect m_oTop, m_oBottom;
		char const* m_szWhy;
	} const rows[] = {
		{1920, 1200, {0, 60, 1920, 1080}, true, {0, 0, 1920, 60}, {0, 1140, 1920, 61}, "16:10 gets bars, the odd row below"},
		{2560, 1080, {0, 0, 2560, 1080}, false, {}, {}, "wider than 16:9: the whole screen"},
		{1280, 720, {0, 0, 1280, 720}, false, {}, {}, "exactly 16:9"},
		{1024, 768, {0, 96, 1024, 576}, true, {0, 0, 1024, 96}, {0, 672, 1024, 97}, "4:3"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_pDesktop->SetSize(row.m_iW, row.m_iH, true);
		ASSERT_EQ(m_pGame->GetSize(), oCInt2(row.m_iW, row.m_iH)) << "the game desktop fills its parent";
		EXPECT_EQ(m_pGame->GetRootRect(), row.m_oMain);
		EXPECT_EQ(m_pGame->GrabTopBar().IsVisible(), row.m_bBars);
		EXPECT_EQ(m_pGame->GrabBottomBar().IsVisible(), row.m_bBars);
		// Rows without bars leave their rectangles empty, so those are compared only where bars
		// are expected.
		if (row.m_bBars)
		{
			EXPECT_EQ(m_pGame->GrabTopBar().GetRect(), row.m_oTop);
			EXPECT_EQ(m_pGame->GrabBottomBar().GetRect(), row.m_oBottom);
		}
		EXPECT_GE(m_pGame->GetAspectRatio(), oCGameUiDesktop::c_fMinAspectRatio);
	}
	// A minimised window has no height, a collapsed one no width: the last
	// layout stays (the ratio would divide by 0).
	m_pDesktop->SetSize(1920, 1200, true);
	// Both sizes are tried from the 1920 x 1200 layout, so its main rectangle and its visible bar
	// must still be there afterwards.
	for (oCInt2 const empty : {oCInt2(1920, 0), oCInt2(0, 1200)})
	{
		m_pDesktop->SetSize(empty.m_iX, empty.m_iY, true);
		EXPECT_EQ(m_pGame->GetRootRect(), oCIntRect(0, 60, 1920, 1080));
		EXPECT_TRUE(m_pGame->GrabTopBar().IsVisible());
	}
}

TEST_F(GameUiDesktop, LayersStackInOrderOfAddition)
{
	// The ids fall from 7 to 3 while the layers are added, so a stack sorted by id would come out
	// the other way round and fail.
	m_pGame->AddGameUiLayer(7, oCTStrLiteral<char>("Hud"));
	m_pGame->AddGameUiLayer(3, oCTStrLiteral<char>("Menu"));
	EXPECT_TRUE(m_pGame->HasGameUiLayer(7));
	EXPECT_FALSE(m_pGame->HasGameUiLayer(5));
	EXPECT_EQ(m_pGame->GetGameUiLayer(5), &m_pGame->GrabMainLayer()) << "an unknown id gives the main layer";
	oCUIWindow* hud = m_pGame->GetGameUiLayer(7);
	oCUIWindow* menu = m_pGame->GetGameUiLayer(3);
	ASSERT_NE(hud, menu);
	EXPECT_EQ(hud->GetIdentifier(), oCTStrLiteral<char>("Hud"));
	EXPECT_EQ(hud->GetFadeTime(), 0.f);
	EXPECT_EQ(m_pGame->GrabMainLayer().GetChildren().GetFirst(), hud);
	EXPECT_EQ(m_pGame->GrabMainLayer().GetChildren().GetLast(), menu) << "drawn above the earlier layer";
	m_pDesktop->SetSize(1920, 1200, true);
	// At 1920 x 1200 the main layer is 1080 high, and so is its child. The position is relative to
	// the main layer, hence y is 0 and not 60.
	EXPECT_EQ(menu->GetRect(), oCIntRect(0, 0, 1920, 1080)) << "fitted to the main layer again";
}

TEST_F(GameUiDesktop, WindowsOverPointsClampToTheEdges)
{
	// The identity projection keeps the points in view coordinates.
	oCMatrix4 const identity;
	oCUIWindow* window = m_pGame->AddWindow();
	// Half of this size is taken off to centre the window: 640 - 50 = 590 and 360 - 25 = 335.
	// Against the right edge x is 1280 - 100 = 1180, against the bottom y is 720 - 50 = 670.
	window->SetSize(100, 50, true);
	struct
	{
		oCVec3 m_oPoint;
		// The edge the window was pushed against: 0 none, 1 top, 2 bottom, 4 left, 8 right.
		unsigned m_uEdge;
		oCInt2 m_oPos;
		char const* m_szWhy;
	} const rows[] = {
		{{0.f, 0.f, 0.5f}, 0, {590, 335}, "the centre: the window centred on it"},
		{{3.f, 0.f, 0.5f}, 8, {1180, 335}, "far right: against the right edge"},
		{{-3.f, 0.f, 0.5f}, 4, {0, 335}, "far left"},
		{{0.f, 3.f, 0.5f}, 1, {590, 0}, "far up: against the top"},
		{{0.f, -3.f, 0.5f}, 2, {590, 670}, "far down"},
		{{3.f, 0.f, 2.f}, 4, {0, 335}, "behind the camera: mirrored to the left"},
		{{3.f, 1.f, 0.5f}, 8, {1180, 224}, "mostly right: scaled along its line"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// The last row shows the scaling: (3, 1) lies 1920 px right and 360 px above the centre.
		// Fitting the window's centre allows 590 px sideways, so the height shrinks to 360 * 590 /
		// 1920, about 110.6, and the top lands at 360 - 110.6 - 25, cut to 224.
		EXPECT_EQ(m_pGame->_PlaceFrom3dPosClampScreen(*window, row.m_oPoint, identity, oCUInt2(1280, 720)), row.m_uEdge);
		EXPECT_EQ(window->GetPosition(), row.m_oPos);
	}

	// Through a real camera: a point on its target lands at the centre.
	oCCamera camera;
	camera.SetPos(oCVec3(0.f, 0.f, -10.f));
	camera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
	oCMatrix4 viewProjection;
	camera.ComputeViewProjectionMatrix(oCUInt2(1280, 720), viewProjection, false, false);
	oCVec3 projected;
	m_pGame->_PlaceFrom3dPos(*window, oCVec3(0.f, 0.f, 0.f), viewProjection, 720.f, oCVec2(0.f, 0.f), &projected);
	EXPECT_EQ(window->GetPosition(), oCInt2(590, 335));
	EXPECT_NEAR(projected.m_fX, 0.f, 1e-6f);
	EXPECT_NEAR(projected.m_fY, 0.f, 1e-6f);
	EXPECT_GT(projected.m_fZ, 0.f);
	// The offset moves it in view units: +x right, +y up on the screen.
	m_pGame->_PlaceFrom3dPos(*window, oCVec3(0.f, 0.f, 0.f), viewProjection, 720.f, oCVec2(0.5f, 0.5f), nullptr);
	// One view unit is half the screen, so the offset adds 0.5 * 640 = 320 to x and 0.5 * 360 =
	// 180 to y, starting from (590, 335).
	EXPECT_EQ(window->GetPosition(), oCInt2(910, 515));
	// This call takes no offset and keeps nothing of the earlier one: the window returns to the
	// centre, and 0 says no edge was touched.
	EXPECT_EQ(m_pGame->_PlaceFrom3dPosClampScreen(*window, oCVec3(0.f, 0.f, 0.f), viewProjection, oCUInt2(1280, 720)), 0u);
	EXPECT_EQ(window->GetPosition(), oCInt2(590, 335));
}
