// The arena camera framing one or two heroes in a game scene: two hero
// entities registered with the scene, moved on set paths at 1/60 s, a
// level with the camera, its limit lines and its rail curve. The camera is
// asked for its view after each scene frame, as the camera context asks the
// camera in use.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "K7CameraLevelFixture.h"
#include "Basis/oGameReport.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Math/Geometry/oPlane.h"
#include "Support/SceneRunner.h"
#include "Tarn/Cameras/oK7Cameras.h"
#include "Ui/oUIWindow.h"

namespace
{
	constexpr float c_fHalfTurnPi = 3.14159265f; // π
	constexpr float c_fArenaFrame = 1.f / 60.f;

	void oExpectFramed(oCVec3 const& a, oCVec3 const& b, float tolerance, std::string const& what = "")
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, tolerance) << what;
		EXPECT_NEAR(a.m_fY, b.m_fY, tolerance) << what;
		EXPECT_NEAR(a.m_fZ, b.m_fZ, tolerance) << what;
	}

	oCVec3 oArenaDir(float yaw, float pitch)
	{
		return oCVec3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
	}

	class K7ArenaCameraFraming : public K7CameraLevelFixture
	{
	protected:
		void SetUp() override
		{
			K7CameraLevelFixture::SetUp();
			m_pCamera = oTestAddNamedGo<oCK7CameraArenaGo>(m_oLevel, "Arena");
			// Behind the heroes, looking along +Z and down.
			m_pCamera->m_fYaw = c_fHalfTurnPi;
			m_pCamera->m_fPitch = 0.4f;
			m_pCamera->m_fNominalDist = 20.f;
		}
		void CoOp()
		{
			m_oScene.Set2PlayersMode(true);
			for (oSHero const* hero : {&m_oHero1, &m_oHero2})
				if (hero->m_pController)
					hero->m_pController->m_bTwoPlayersMode = true;
		}
		// The camera in use from now, as the camera context makes it.
		void Activate() { m_pCamera->SetCameraStageActive(true); }
		void Step(float dt = c_fArenaFrame)
		{
			Frame(dt);
			m_pCamera->ApplyToCamera(m_oView);
		}
		oCK7CameraLimitGo* AddLimit(std::initializer_list<oCVec3> points, float margin)
		{
			oCK7CameraLimitGo* limit = oTestAddNamedGo<oCK7CameraLimitGo>(m_oLevel, "Limit");
			limit->m_fMarginPosX = limit->m_fMarginNegX = limit->m_fMarginPosZ = limit->m_fMarginNegZ = margin;
			oCLine3d line;
			for (oCVec3 const& p : points)
				line.AddPoint(p);
			limit->_LineModified(line);
			return limit;
		}
		// A straight rail along X at (y, z), from x = −40 to 40.
		oCCurve3dGo* AddRail(float y, float z)
		{
			oCCurve3dGo* rail = oTestAddNamedGo<oCCurve3dGo>(m_oLevel, "Rail");
			oCLine3d line;
			line.AddPoint(oCVec3(-40.f, y, z));
			line.AddPoint(oCVec3(40.f, y, z));
			rail->_ControlLineModified(line);
			m_pCamera->m_oRail.SetTargetName(oCTStrLiteral<char>("Rail"));
			return rail;
		}
		oSK7ArenaCameraState const& State() const { return m_pCamera->GetState(); }
		// Whether the point is inside the view of the last output.
		bool InView(oCVec3 const& p) const
		{
			oCFrustum frustum;
			m_oView.ComputeFrustum(frustum, oCUInt2(1280, 720));
			return frustum.GetCount() > 0 && !frustum.IsPointOutside(p);
		}

		oCK7CameraArenaGo* m_pCamera = nullptr;
		oCCamera m_oView;
	};
} // namespace

TEST(K7ArenaCameraSpring, AFrameIsIntegratedInSubStepsOfAThirtiethAtMost)
{
	oCK7CameraArenaGo camera;
	camera._InitState();
	float const stiffness = 70.f, damping = 2.f * std::sqrt(70.f);
	// Two steps typed here: 0.033333335 s, then the 0.016666665 s left.
	oCVec3 s(0.f, 0.f, 0.f), v(0.f, 0.f, 0.f);
	oCVec3 const w(1.f, 0.f, 0.f);
	for (float h : {0.033333335f, 0.016666665f})
	{
		v = v + ((w - s) * stiffness - v * damping) * h;
		s = s + v * h;
	}
	oCVec3 smoothed(0.f, 0.f, 0.f), velocity(0.f, 0.f, 0.f);
	camera._UpdateCameraTargetPositionAndSpeed(w, smoothed, velocity, 0.05f);
	oExpectFramed(smoothed, s, 1e-6f, "two sub-steps");
	oExpectFramed(velocity, v, 1e-6f);
	EXPECT_GT(std::fabs(smoothed.m_fX - 0.175f), 0.01f) << "not one step of 0.05 s (0.175)";
	// Nothing moves for a frame of no time.
	camera._UpdateCameraTargetPositionAndSpeed(w, smoothed, velocity, 0.f);
	oExpectFramed(smoothed, s, 0.f);
}

// A spring at rest is exactly on its target, whatever way it came: rows of
// starting offsets and speeds, each run until still.
TEST(K7ArenaCameraSpring, ItComesToRestExactlyOnItsTarget)
{
	oCK7CameraArenaGo camera;
	camera._InitState();
	oCVec3 const w(0.106995f, 2.452452f, 1.388038f);
	struct oSRow
	{
		char const* m_szWhy;
		oCVec3 m_v3From, m_v3Speed;
	} const rows[] = {
		{"from 0.2 m behind, still", oCVec3(0.f, 0.f, -0.2f), oCVec3(0.f, 0.f, 0.f)},
		{"from 3 m aside, moving away", oCVec3(3.f, 0.5f, 0.f), oCVec3(2.f, 0.f, 0.f)},
		{"a micrometre off: within the settle at once", oCVec3(0.f, 1e-6f, 0.f), oCVec3(0.f, 0.f, 0.f)},
	};
	for (oSRow const& row : rows)
	{
		oCVec3 smoothed = w + row.m_v3From, velocity = row.m_v3Speed;
		int frames = 0;
		while (frames < 600 && !(smoothed == w))
		{
			camera._UpdateCameraTargetPositionAndSpeed(w, smoothed, velocity, 0.05f);
			++frames;
		}
		EXPECT_TRUE(smoothed == w) << row.m_szWhy;
		EXPECT_TRUE(velocity == oCVec3(0.f, 0.f, 0.f)) << row.m_szWhy;
		EXPECT_LT(frames, 120) << row.m_szWhy << ": within 6 s";
	}
	// Still moving near the target (passing through it) is not put at rest.
	oCVec3 smoothed = w, velocity(0.f, 0.f, 0.5f);
	camera._UpdateCameraTargetPositionAndSpeed(w, smoothed, velocity, 0.0001f);
	EXPECT_FALSE(velocity == oCVec3(0.f, 0.f, 0.f));
}

TEST_F(K7ArenaCameraFraming, SoloTheTargetFollowsTheFirstPadsHeroWithinItsSpeedLimits)
{
	// A limit along X at z = 0 holding the target to z <= 0.
	AddLimit({oCVec3(-100.f, 0.f, 0.f), oCVec3(100.f, 0.f, 0.f)}, 50.f);
	Start(2, oCVec3(0.f, 0.f, 0.f), oCVec3(10.f, 0.f, -10.f));
	m_oHero1.m_pController->m_bHasFirstPad = false;
	m_oHero2.m_pController->m_bHasFirstPad = true;
	Activate();
	Step();
	oExpectFramed(State().m_v3Smoothed, oCVec3(10.f, 0.f, -10.f), 1e-5f, "solo: the first pad's hero, hero 2 here");
	EXPECT_FALSE(State().m_bHeld) << "behind the limit's allowed side";
	oExpectFramed(m_oView.GetPosition(), oCVec3(10.f, 0.f, -10.f) + oArenaDir(c_fHalfTurnPi, 0.4f) * 20.f, 1e-4f);
	oExpectFramed(m_oView.GetTarget(), oCVec3(10.f, 0.f, -10.f), 1e-5f);
	EXPECT_NEAR(m_oView.GetHeightFovInDegree(), 70.f, 1e-3f) << "a desktop as high as the UI root: no correction";

	// The hero runs off 20 m along −X on the line (held): the target moves
	// 4.45 m/s at most, then, chasing a hero at 6 m/s, 1.15 × 6 m/s.
	m_oHero1.m_pController->m_bHasFirstPad = true;
	m_oHero2.m_pController->m_bHasFirstPad = false;
	m_oHero1.m_pEntity->SetPosition(oCVec3(0.f, 0.f, 0.f));
	Activate();
	m_oHero1.m_pEntity->SetPosition(oCVec3(-20.f, 0.f, 1.f));
	struct oSFramingPhase
	{
		char const* m_szWhy;
		float m_fHeroSpeed; // along −X, m/s
		float m_fStep;      // the target's step each frame, m
	} const phases[] = {
		{"held on the limit: 4.45 m/s", 0.f, 4.45f / 60.f},
		{"held, the hero running faster along the same way: 1.15 × 6 m/s", 6.f, 1.15f * 6.f / 60.f},
	};
	Step(); // the jump itself: the unclamped target's own move lifts the cap
	for (oSFramingPhase const& phase : phases)
		for (int frame = 0; frame < 10; ++frame)
		{
			oCVec3 const before = State().m_v3Smoothed;
			m_oHero1.m_pEntity->SetPosition(m_oHero1.m_pEntity->GetPosition() - oCVec3(phase.m_fHeroSpeed * m_oScene.GetTime().m_fDelta, 0.f, 0.f));
			Step();
			EXPECT_TRUE(State().m_bHeld) << phase.m_szWhy;
			EXPECT_NEAR(State().m_v3Wanted.m_fZ, 0.f, 1e-6f) << "put back on the line";
			float const expected = phase.m_fStep * m_oScene.GetTime().m_fDelta * 60.f;
			EXPECT_NEAR((State().m_v3Smoothed - before).GetNorm(), expected, 1e-4f) << phase.m_szWhy << " frame " << frame;
		}
	// Without the limit's hold: 5 m/s.
	m_pCamera->m_bUseLimits = false;
	m_oHero1.m_pEntity->SetPosition(oCVec3(-80.f, 0.f, 1.f));
	Step();
	oCVec3 const before = State().m_v3Smoothed;
	Step();
	EXPECT_FALSE(State().m_bHeld);
	EXPECT_NEAR((State().m_v3Smoothed - before).GetNorm(), 5.f * m_oScene.GetTime().m_fDelta, 1e-4f);
}

TEST_F(K7ArenaCameraFraming, TheTeleportFlagSnapsTheNextPlacementAndIsCleared)
{
	Start(1);
	Activate();
	for (int i = 0; i < 30; ++i)
		Step();
	m_oHero1.m_pEntity->SetPosition(oCVec3(30.f, 2.f, 5.f));
	m_oScene.SetTeleportCameraFlag(true);
	Step();
	EXPECT_FALSE(m_oScene.GetTeleportCameraFlag());
	oExpectFramed(State().m_v3Smoothed, oCVec3(30.f, 2.f, 5.f), 1e-5f, "snapped");
	oExpectFramed(State().m_v3Velocity, oCVec3(0.f, 0.f, 0.f), 0.f);
	oExpectFramed(m_oView.GetPosition(), oCVec3(30.f, 2.f, 5.f) + oArenaDir(c_fHalfTurnPi, 0.4f) * 20.f, 1e-4f);
	m_oHero1.m_pEntity->SetPosition(oCVec3(40.f, 2.f, 5.f));
	Step();
	EXPECT_LT(State().m_v3Smoothed.m_fX, 39.f) << "the next frames smooth again";
}

TEST_F(K7ArenaCameraFraming, ADownHeroIsSeenWhereItWentDownInSoloPlayOnly)
{
	Start(1, oCVec3(2.f, 0.f, 0.f));
	m_oHero1.m_pController->m_bDeadOrDown = true;
	m_oHero1.m_pController->m_v3DownPosition = oCVec3(-6.f, 0.f, 3.f);
	Activate();
	Step();
	oExpectFramed(State().m_v3Smoothed, oCVec3(-6.f, 0.f, 3.f), 1e-5f, "solo: where it went down");
	CoOp();
	m_oScene.SetTeleportCameraFlag(true);
	Step();
	oExpectFramed(State().m_v3Smoothed, oCVec3(2.f, 0.f, 0.f), 1e-5f, "co-op: the entity's position");
}

TEST_F(K7ArenaCameraFraming, TwoPlayersWithOneHeroEveryFrameEndsOnTheTrialPlacement)
{
	Start(1);
	CoOp();
	Activate();
	for (float x : {0.f, 12.f, -7.f, 30.f})
	{
		m_oHero1.m_pEntity->SetPosition(oCVec3(x, 0.f, 1.f));
		Step();
		oExpectFramed(State().m_v3Smoothed, oCVec3(x, 0.f, 1.f), 1e-5f, "placed straight from the midpoint");
		oExpectFramed(State().m_v3Velocity, oCVec3(0.f, 0.f, 0.f), 0.f);
		EXPECT_EQ(m_pCamera->GetLastTrialCount(), 1u);
	}
}

TEST_F(K7ArenaCameraFraming, TwoPlayersFramingKeepsPlayerOneInViewAndGrowsItsMargin)
{
	Start(2, oCVec3(-2.f, 0.f, 0.f), oCVec3(2.f, 0.f, 0.f));
	CoOp();
	Activate();
	Step();
	EXPECT_EQ(m_pCamera->GetLastTrialCount(), 1u) << "both in view";
	EXPECT_FLOAT_EQ(m_pCamera->GetPlayer1Margin(), 0.f);
	oExpectFramed(State().m_v3Mid, oCVec3(0.f, 0.f, 0.f), 1e-5f, "the midpoint");

	// Player 2 runs far off: the framing narrows from its side, player 1 is
	// cut too and its margin grows 2 m/s up to 2 m.
	m_oHero2.m_pEntity->SetPosition(oCVec3(80.f, 0.f, 0.f));
	unsigned most = 0;
	for (int frame = 1; frame <= 90; ++frame)
	{
		Step();
		most = std::max(most, m_pCamera->GetLastTrialCount());
		EXPECT_LE(m_pCamera->GetLastTrialCount(), 5u);
		if (frame == 30)
		{
			EXPECT_NEAR(m_pCamera->GetPlayer1Margin(), 1.f, 1e-3f) << "half a second";
		}
	}
	EXPECT_GE(most, 2u);
	EXPECT_FLOAT_EQ(m_pCamera->GetPlayer1Margin(), 2.f) << "at its top after a second";
	EXPECT_LT(State().m_v3Mid.m_fX, 40.f - 5.f) << "the look-at slid towards player 1";
	EXPECT_TRUE(InView(oCVec3(-2.f, 0.f, 0.f))) << "player 1 stays in view";
	EXPECT_FALSE(InView(oCVec3(80.f, 0.f, 0.f)));

	// Together again: the margin decays at the same rate.
	m_oHero2.m_pEntity->SetPosition(oCVec3(2.f, 0.f, 0.f));
	for (int frame = 0; frame < 30; ++frame)
		Step();
	EXPECT_NEAR(m_pCamera->GetPlayer1Margin(), 1.f, 1e-3f);
	for (int frame = 0; frame < 60; ++frame)
		Step();
	EXPECT_FLOAT_EQ(m_pCamera->GetPlayer1Margin(), 0.f);
	EXPECT_EQ(m_pCamera->GetLastTrialCount(), 1u);
}

TEST_F(K7ArenaCameraFraming, TheRailPlacesTheCameraByItsModeAndSmoothsItsAbscissa)
{
	AddRail(6.f, -30.f);
	m_pCamera->m_fYaw = c_fHalfTurnPi + 0.3f;
	Start(1, oCVec3(5.f, 0.f, 0.f));
	ASSERT_NE(m_pCamera->GetRail(), nullptr);
	oCVec3 const target(5.f, 0.f, 0.f);
	oCVec3 const free = target + oArenaDir(c_fHalfTurnPi + 0.3f, 0.4f) * 20.f;
	// Where each mode meets the rail (z = −30), x from −40: the view line
	// slants by the yaw, the rail's average normal is −Z, the fixed angle
	// 0.5 rad, the nearest point straight across.
	float const along = -30.f / (free.m_fZ - target.m_fZ) * (free.m_fX - target.m_fX);
	struct oSFramingRow
	{
		char const* m_szWhy;
		unsigned m_uMode;
		bool m_bOnRail;
		float m_fX;         // where the camera meets the rail
		float m_fTolerance; // a projection crosses the rail on a segment 10000 times the view's reach: float rounding
	} const rows[] = {
		{"0: along the view line", 0, true, target.m_fX + along, 1e-2f},
		{"1: along the average normal", 1, true, target.m_fX, 1e-2f},
		{"2: along the fixed angle", 2, true, target.m_fX - 30.f * std::tan(0.5f), 1e-2f},
		{"3: the nearest point", 3, true, target.m_fX, 1e-4f},
		{"4: no rail position, the free position", 4, false, free.m_fX, 1e-4f},
	};
	for (oSFramingRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_pCamera->m_eRailMode = row.m_uMode;
		m_pCamera->m_fRailProjectionAngle = 0.5f;
		Activate();
		Step();
		oCVec3 const expected = row.m_bOnRail ? oCVec3(row.m_fX, 6.f, -30.f) : free;
		oExpectFramed(m_oView.GetPosition(), expected, row.m_fTolerance);
		oExpectFramed(m_oView.GetTarget(), target + (expected - free), row.m_fTolerance, "the look-at moves with the camera");
		if (row.m_bOnRail)
		{
			EXPECT_NEAR(State().m_fRailAbscissa, row.m_fX + 40.f, row.m_fTolerance);
		}
	}
	// A jump of 12 in the abscissa: 6 m/s with smoothing.
	m_pCamera->m_eRailMode = 3;
	m_pCamera->m_bRailSmooth = true;
	Activate();
	Step();
	float const start = State().m_fRailAbscissa;
	m_pCamera->m_fRailOffset = 12.f;
	for (int frame = 1; frame <= 60; ++frame)
	{
		Step();
		EXPECT_NEAR(State().m_fRailAbscissa - start, std::min(12.f, 6.f * c_fArenaFrame * float(frame)), 2e-3f) << frame;
		EXPECT_NEAR(m_oView.GetPosition().m_fX, -40.f + State().m_fRailAbscissa, 1e-3f);
	}
	// Without a point left on its rail, the camera keeps its free position.
	oCLine3d none;
	const_cast<oCCurve3dGo*>(m_pCamera->GetRail())->_ControlLineModified(none);
	oCGameReport report;
	m_pCamera->GameCheck(oSGameCheck::PreStart, report);
	EXPECT_TRUE(report.HasEntries(oSGameReportLevel::Warn)) << "an empty rail";
	Activate();
	Step();
	oExpectFramed(m_oView.GetPosition(), free, 1e-3f);
}

TEST_F(K7ArenaCameraFraming, OneFramingAFrameAndTheWindowsRatioGuarded)
{
	Start(1);
	Activate();
	Step();
	m_oHero1.m_pEntity->SetPosition(oCVec3(4.f, 0.f, 0.f));
	Step();
	oSK7ArenaCameraState const once = State();
	oCCamera again;
	m_pCamera->ApplyToCamera(again);
	m_pCamera->SampleView(again);
	oExpectFramed(State().m_v3Smoothed, once.m_v3Smoothed, 0.f, "asked again in the frame: no second spring step");
	oExpectFramed(again.GetPosition(), m_oView.GetPosition(), 0.f);
	oExpectFramed(again.GetTarget(), m_oView.GetTarget(), 0.f);

	// A UI root half the desktop's height doubles the tangent; a root of no
	// height (a minimized window) keeps the last ratio.
	oCUIWindow& root = m_oGame.GetGameUiDesktop()->GrabMainLayer();
	oCInt2 const size = root.GetRect().m_i2Size;
	oCUIWindow* desktop = m_oGame.GetDesktop();
	ASSERT_NE(desktop, nullptr);
	int const height = desktop->GetRect().m_i2Size.m_iY;
	ASSERT_GT(height, 0);
	float const doubled = 2.f * std::atan(std::tan(m_pCamera->m_fFov * 0.5f) * 2.f) * 57.29578f;
	for (int rootHeight : {height / 2, 0})
	{
		Frame();
		root.SetSize(size.m_iX, rootHeight, true);
		m_pCamera->ApplyToCamera(m_oView);
		EXPECT_NEAR(m_oView.GetHeightFovInDegree(), doubled, 1e-2f) << "root height " << rootHeight;
		EXPECT_TRUE(std::isfinite(m_oView.GetHeightFovInDegree()));
	}
	root.SetSize(size.m_iX, size.m_iY, true);
}

TEST_F(K7ArenaCameraFraming, BadValuesAndAScenesWithoutHeroesLeaveTheCameraAsItWas)
{
	Start(0);
	oCCamera untouched;
	untouched.SetPos(oCVec3(1.f, 2.f, 3.f));
	Activate();
	EXPECT_FALSE(m_pCamera->AreHeroesPresent());
	EXPECT_FALSE(m_pCamera->IsCameraStageActive());
	for (int i = 0; i < 3; ++i)
	{
		Frame();
		m_pCamera->ApplyToCamera(untouched);
		oExpectFramed(untouched.GetPosition(), oCVec3(1.f, 2.f, 3.f), 0.f, "inert without heroes");
	}

	m_oHero1 = SpawnHero(false, 20.f);
	m_oHero1.m_pEntity->SetPosition(oCVec3(1.f, 0.f, 1.f));
	Activate();
	EXPECT_TRUE(m_pCamera->AreHeroesPresent());
	Step();
	oCVec3 const placed = m_oView.GetPosition();
	// Values that are not numbers or out of their limits: the check says
	// so, and the last valid placement stands.
	struct oSFramingRow
	{
		char const* m_szWhy;
		float oCK7CameraArenaGo::*m_pField;
		float m_fValue;
	} const rows[] = {
		{"a stiffness that is not a number", &oCK7CameraArenaGo::m_fSpringStiffness, std::nanf("")},
		{"an infinite distance", &oCK7CameraArenaGo::m_fNominalDist, INFINITY},
		{"a zero distance", &oCK7CameraArenaGo::m_fNominalDist, 0.f},
		{"a yaw that is not a number", &oCK7CameraArenaGo::m_fYaw, std::nanf("")},
	};
	for (oSFramingRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		float const kept = m_pCamera->*row.m_pField;
		m_pCamera->*row.m_pField = row.m_fValue;
		oCGameReport report;
		m_pCamera->GameCheck(oSGameCheck::PreStart, report);
		EXPECT_TRUE(report.HasEntries(oSGameReportLevel::Error));
		m_oHero1.m_pEntity->SetPosition(oCVec3(9.f, 0.f, 9.f));
		Step();
		oExpectFramed(m_oView.GetPosition(), placed, 0.f);
		EXPECT_TRUE(std::isfinite(State().m_v3Smoothed.m_fX));
		m_pCamera->*row.m_pField = kept;
		m_oHero1.m_pEntity->SetPosition(oCVec3(1.f, 0.f, 1.f));
	}
	m_pCamera->m_oDistInterval = oCFloatInterval(30.f, 10.f);
	oCGameReport report;
	m_pCamera->GameCheck(oSGameCheck::PreStart, report);
	EXPECT_EQ(report.GetEntryCount(oSGameReportLevel::Warn), 1u) << "a distance interval upside down";
}

// The trace of a 600-frame co-op run against a model of the framing's
// equations written here: both heroes stay in view (one trial a frame), the
// midpoint crosses a limit line (held, capped at 4.45 m/s), a burst of 14 m/s
// outruns the rail's 6 m/s, and two frames of 0.05 s take two spring
// sub-steps.
TEST_F(K7ArenaCameraFraming, ACoOpRunMatchesAModelOfTheFramingWithin1e4)
{
	AddLimit({oCVec3(-50.f, 0.f, 4.f), oCVec3(50.f, 0.f, 4.f)}, 10.f);
	AddRail(6.f, -15.f);
	m_pCamera->m_eRailMode = 3;
	m_pCamera->m_bRailSmooth = true;
	auto path = [](float t, bool second) {
		float const burst = 14.f * std::clamp(t - 5.f, 0.f, 1.f);
		oCVec3 p(-2.f + 6.f * std::sin(0.4f * t) + burst, 0.f, 2.5f + 3.f * std::sin(0.7f * t));
		if (second)
			p = p + oCVec3(3.f * std::cos(0.3f * t), 0.f, 1.5f + std::sin(0.5f * t));
		return p;
	};
	Start(2, path(0.f, false), path(0.f, true));
	CoOp();
	Activate();

	// The model's state and constants.
	float const stiffness = 70.f, damping = 2.f * std::sqrt(70.f), yaw = c_fHalfTurnPi, pitch = 0.4f, dist = 20.f;
	oCVec3 const dir = oArenaDir(yaw, pitch);
	auto clamp = [](oCVec3 x, bool& held) {
		held = std::fabs(x.m_fX) <= 50.f && x.m_fZ >= -6.f && x.m_fZ <= 14.f && x.m_fZ >= 4.f;
		if (held)
			x.m_fZ = 4.f;
		return x;
	};
	auto nearest = [](oCVec3 const& l) { return std::clamp(l.m_fX + 40.f, 0.f, 80.f); };
	oCVec3 const m0 = (path(0.f, false) + path(0.f, true)) * 0.5f;
	bool held = false;
	oCVec3 s = clamp(m0, held), v(0.f, 0.f, 0.f), u = m0, previous = m0;
	float a = nearest(s);
	unsigned heldFrames = 0, railCapped = 0, subStepped = 0;
	float t = 0.f;
	for (int frame = 1; frame <= 600; ++frame)
	{
		float const dt = frame == 200 || frame == 400 ? 0.05f : c_fArenaFrame;
		t += dt;
		m_oHero1.m_pEntity->SetPosition(path(t, false));
		m_oHero2.m_pEntity->SetPosition(path(t, true));
		Step(dt);
		float const h = m_oScene.GetTime().m_fDelta;
		// The model's frame.
		u = (m_oHero1.m_pEntity->GetPosition() + m_oHero2.m_pEntity->GetPosition()) * 0.5f;
		oCVec3 const w = clamp(u, held);
		heldFrames += held ? 1 : 0;
		oCVec3 const s0 = s;
		unsigned steps = 0;
		for (float left = h; left > 0.f; left -= std::min(left, 0.033333335f), ++steps)
		{
			float const step = std::min(left, 0.033333335f);
			v = v + ((w - s) * stiffness - v * damping) * step;
			s = s + v * step;
		}
		subStepped += steps > 1 ? 1 : 0;
		oCVec3 const moved = s - s0;
		if (moved.GetSquareNorm() > 3e-6f)
		{
			oCVec3 const unit = moved.GetNormalized();
			float const most = std::max(h * (held ? 4.45f : 5.f), (u - previous).Dot(unit) * 1.15f);
			if (moved.GetNorm() > most)
			{
				s = s0 + unit * most;
				v = unit * (most / h);
			}
		}
		previous = u;
		oCVec3 const free = s + dir * dist;
		float const speed = (nearest(s) - a) / h;
		railCapped += std::fabs(speed) > 6.f ? 1 : 0;
		a += h * std::clamp(speed, -6.f, 6.f);
		oCVec3 const eye(-40.f + a, 6.f, -15.f);
		oCVec3 const look = s + (eye - free);

		std::string const at = "frame " + std::to_string(frame);
		ASSERT_EQ(m_pCamera->GetLastTrialCount(), 1u) << at << ": both in view, one trial";
		oExpectFramed(State().m_v3Smoothed, s, 1e-4f, at + " target");
		oExpectFramed(State().m_v3Velocity, v, 1e-4f, at + " velocity");
		oExpectFramed(m_oView.GetPosition(), eye, 1e-4f, at + " camera");
		oExpectFramed(m_oView.GetTarget(), look, 1e-4f, at + " look-at");
		EXPECT_NEAR(State().m_fRailAbscissa, a, 1e-4f) << at;
		if (HasFailure())
			break;
	}
	EXPECT_GT(heldFrames, 20u) << "the limit held the target";
	EXPECT_GT(railCapped, 5u) << "the burst outran the rail";
	EXPECT_EQ(subStepped, 2u);
}
