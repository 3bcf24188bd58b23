// The rail camera: its stored form typed from the field table through both
// object formats for every minor, and, in a game scene with a registered
// hero and camera objects, the rail selection, the hand-over at the
// chain's ends, the spring, the friction, the gizmos, the clamp box and
// rails it cannot follow.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "K7CameraLevelFixture.h"
#include "../LegacyForms.h"
#include "Basis/oGameReport.h"
#include "Math/GeometryRecorder.h"
#include "Game/Cameras/oCameraSceneContext.h"
#include "Support/SceneRunner.h"
#include "Tarn/Cameras/oK7Cameras.h"

using namespace oLegacyForms;

namespace
{
	// Every stored item is a type letter, a name and its value as text. The class's own fields
	// carry an empty name, so they are matched by their order alone.
	oSItem oRailF(char const* v) { return {'f', "", v}; }
	oSItem oRailB(char const* v) { return {'b', "", v}; }
	// A link takes two items, an integer and then the target's name. Pushing only one of them
	// would shift every later item by one place.
	void oRailPtr(std::vector<oSItem>& items, char const* name)
	{
		items.push_back({'i', "", "2"});
		items.push_back({'s', "", name});
	}

	// Lists the items in exactly the order the loader reads them. Each `minor >=` test adds the
	// fields that form gained, at the place where they are read and not at the end, so moving one
	// breaks all that follow it.
	oSLegacyFile oRailFile(unsigned minor)
	{
		oSLegacyFile file;
		// Each row gives a class's name, id, minor and its parent's id, so the rows chain from the
		// rail camera to its bases. Only the last row's minor varies, and it decides which items
		// below are present.
		file.m_aoClasses = {{"oIGameObject", 6033, 0, 45427}, {"oCGameObject", 6034, 12, 6033}, {"oIGameComposite", 45427, 0, 45428},
			{"oIGameAtom", 45428, 1, 836570}, {"oISynchronizable", 836570, 1, 1941868}, c_oSerializable, {"oCPosRotGo", 5488622, 1, 6034},
			{"oCDynPosRotGo", 120071811, 0, 5488622}, {"oCK7CameraRailGo", 270640867, minor, 120071811}};
		std::vector<oSItem>& items = file.m_aoItems;
		items = {oRailB("0"), {'s', "", "Rail"}, {'s', "", ""}, oRailB("0"), oRailB("1"), oRailB("1"), oRailB("1"), {'u', "FlagsMgrVersion", "0"},
			{'u', "Flags", "0"}, oRailB("0"), {'s', "", ""}, {'s', "", ""}};
		for (int k = 0; k < 6; ++k)
			items.push_back(oRailF("1"));
		items.push_back(oRailB("0"));
		items.push_back(oRailB("0"));
		// The first three are the object's position (1, 2, 3), which the test later expects as the
		// origin of both rails.
		for (char const* v : {"1", "2", "3", "0", "0", "0", "1"})
			items.push_back(oRailF(v));
		// The active flag exists from minor 1. It is stored as 1 because an absent flag reads as
		// false, so the two cases can be told apart.
		if (minor >= 1)
			items.push_back(oRailB("1"));
		if (minor >= 2)
			items.push_back({'u', "", "7"});
		oRailPtr(items, "Prev");
		oRailPtr(items, "RailCam");
		oRailPtr(items, "Next");
		for (char const* v : {"0", "1", "-2", "12"}) // start offset, acceleration
			items.push_back(oRailF(v));
		// The stored 8 differs from the default of 10 that older minors keep. The friction below
		// does the same with 3 against 5, and the kept distance with 6 against 5.
		if (minor >= 7)
			items.push_back(oRailF("8"));
		if (minor >= 8)
			items.push_back(oRailF("3"));
		if (minor >= 10)
		{
			items.push_back(oRailF("6"));
			items.push_back(oRailF("2"));
		}
		// Names and weights alternate, one weight straight after each gizmo's name, rather than
		// four names followed by four weights.
		for (char const* gizmo : {"G1", "G2", "G3", "G4"})
		{
			oRailPtr(items, gizmo);
			items.push_back(oRailF("2"));
		}
		items.push_back(oRailF("0.5"));
		// Two rails of four points each.
		items.push_back({'u', "", "2"});
		// Each rail is a point count and then x, y, z for each point. With x = 10 * rail + 3 * k,
		// rail 0 has 0, 3, 6, 9 and rail 1 has 10, 13, 16, 19, so a point read into the wrong rail
		// shows.
		for (int rail = 0; rail < 2; ++rail)
		{
			items.push_back({'u', "", "4"});
			for (int k = 0; k < 4; ++k)
				for (std::string const& v : {std::to_string(10 * rail + 3 * k), std::string("0"), std::string("1")})
					items.push_back({'f', "", v});
		}
		// The free-movement sizes come after all the rails, with a count of their own: (2, 1) and
		// (3, 1.5). Nothing in the stored form ties that count to the number of rails.
		if (minor >= 1)
		{
			items.push_back({'u', "", "2"});
			for (char const* v : {"2", "1", "3", "1.5"})
				items.push_back(oRailF(v));
		}
		return file;
	}
} // namespace

TEST(K7RailCamera, StoredFormsOfEveryMinor)
{
	// The bound is the class's own current minor, included, so raising c_uMinor brings the new
	// form under test, and oRailFile then needs its items.
	for (unsigned minor = 0; minor <= oCK7CameraRailGo::c_uMinor; ++minor)
	{
		SCOPED_TRACE("minor " + std::to_string(minor));
		auto& text = oTestNewRecord<oCK7CameraRailGo>();
		auto& binary = oTestNewRecord<oCK7CameraRailGo>();
		oExpectBothFormats(oRailFile(minor), text, binary);
		for (oCK7CameraRailGo const* r : {&text, &binary})
		{
			// A field that the minor lacks must keep its constructor's value: false for the flag,
			// 20 for the segment count.
			EXPECT_EQ(r->m_bActiveCamera, minor >= 1);
			EXPECT_EQ(r->m_uDebugSegmentCount, minor >= 2 ? 7u : 20u);
			EXPECT_EQ(oTestStr(r->m_oPreviousCamera.GetTargetName()), "Prev");
			EXPECT_EQ(oTestStr(r->m_oRailCamera.GetTargetName()), "RailCam");
			EXPECT_EQ(oTestStr(r->m_oNextCamera.GetTargetName()), "Next");
			EXPECT_FLOAT_EQ(r->m_v3StartOffset.m_fZ, -2.f);
			EXPECT_FLOAT_EQ(r->m_fAcceleration, 12.f);
			EXPECT_FLOAT_EQ(r->m_fMaxSpeed, minor >= 7 ? 8.f : 10.f);
			EXPECT_FLOAT_EQ(r->m_fFriction, minor >= 8 ? 3.f : 5.f);
			EXPECT_FLOAT_EQ(r->m_v2KeepDistance.m_fX, minor >= 10 ? 6.f : 5.f);
			EXPECT_EQ(oTestStr(r->m_aoGizmos[3].GetTargetName()), "G4");
			EXPECT_FLOAT_EQ(r->m_afGizmoWeights[3], 2.f);
			EXPECT_FLOAT_EQ(r->m_fHeroesWeight, 0.5f);
			ASSERT_EQ(r->m_aRails.GetLength(), 2u);
			// Rail 1, point 3: 10 * 1 + 3 * 3 = 19. Being the last point read, it also shows that
			// no coordinate before it was skipped.
			EXPECT_EQ(r->m_aRails[1].m_av3Points[3], oCVec3(19.f, 0.f, 1.f));
			EXPECT_EQ(r->m_aRails[1].m_v3Origin, oCVec3(1.f, 2.f, 3.f)) << "the rails' origin is the object's position";
			EXPECT_EQ(r->m_aFreeMoveSizes.GetLength(), minor >= 1 ? 2u : 0u);
			EXPECT_EQ(r->AreRailsSound(), minor >= 1) << "minor 0 has no sizes: the camera cannot follow its rails";
		}
		oDelete(&text);
		oDelete(&binary);
	}
}

TEST(K7RailCamera, TheSpringKeepsTheDistanceAndIsZeroOnTheMidpoint)
{
	// A rail on its own, without scene or level: the spring needs only the midpoint and the
	// distance to keep, both set here by hand.
	oCK7CameraRailGo rail;
	rail.m_v3MidPoint = oCVec3(10.f, 0.f, 0.f);
	rail.m_v2KeepDistance = oCVec2(5.f, 1.f);
	struct oSCase
	{
		float m_fCameraX;
		float m_fExpectedX;
		char const* m_szWhy;
	} const cases[] = {
		{8.f, -3.f, "2 m from the midpoint, nearer than 5: pushed away by 3"},
		{2.f, 3.f, "8 m away, farther than 5: pulled in by 3"},
		{5.f, 0.f, "exactly at the distance kept: no acceleration"},
		{10.f, 0.f, "on the midpoint: no direction, zero (not a NaN)"},
	};
	for (oSCase const& c : cases)
	{
		// The result points along the line to the midpoint, with the distance less the kept
		// distance as its length. From x = 8 that is 2 - 5 = -3, away from the midpoint; from x =
		// 2 it is 8 - 5 = 3, towards it.
		oCVec3 const a = rail.ComputeAccel(oCVec3(c.m_fCameraX, 0.f, 0.f));
		EXPECT_FLOAT_EQ(a.m_fX, c.m_fExpectedX) << c.m_szWhy;
		EXPECT_TRUE(std::isfinite(a.m_fY) && std::isfinite(a.m_fZ) && a.m_fY == 0.f && a.m_fZ == 0.f) << c.m_szWhy;
	}

	oCVec3 axes[3];
	// Fills the three axes from the rail's direction alone. For a heading of +X the side is up ×
	// heading, which is -Z; the opposite sign would mirror the free-movement rectangle.
	oCK7CameraRailGo::CreateLocalPos(oCVec3(1.f, 0.f, 0.f), axes);
	EXPECT_EQ(axes[0], oCVec3(1.f, 0.f, 0.f)) << "along the rail";
	EXPECT_NEAR(axes[1].m_fY, 1.f, 1e-6f) << "up";
	EXPECT_NEAR(axes[2].m_fZ, -1.f, 1e-6f) << "the side, a quarter turn from the heading";
}

namespace
{
	// Puts a rail and the three cameras it names into the level, but no spline: each test adds its
	// rails itself, before Start.
	class K7RailCameraScene : public K7CameraLevelFixture
	{
	protected:
		void SetUp() override
		{
			K7CameraLevelFixture::SetUp();
			m_pRail = oTestAddNamedGo<oCK7CameraRailGo>(m_oLevel, "Rail");
			m_pCamera = oTestAddNamedGo<oCCameraGameObject>(m_oLevel, "RailCam");
			m_pPrevious = oTestAddNamedGo<oCCameraGameObject>(m_oLevel, "Prev");
			m_pNext = oTestAddNamedGo<oCCameraGameObject>(m_oLevel, "Next");
			// The links are given by name and resolved while the game runs, so these strings must
			// match the names of the objects added above.
			m_pRail->m_oRailCamera.SetTargetName(oCTStrLiteral<char>("RailCam"));
			m_pRail->m_oPreviousCamera.SetTargetName(oCTStrLiteral<char>("Prev"));
			m_pRail->m_oNextCamera.SetTargetName(oCTStrLiteral<char>("Next"));
			m_pRail->m_bActiveCamera = true;
		}
		// Straight rails along +X from x0, 10 m each, sizes (2, 1).
		void Rails(unsigned count)
		{
			for (unsigned i = 0; i < count; ++i)
			{
				// The reference is used only until the next Add, since a growing array may move
				// its elements.
				oCBezierSpline& rail = m_pRail->m_aRails.Add();
				rail.m_av3Points.SetLength(0); // a new spline has its own four points
				// Control points at even thirds make the curve a straight line with x = 10 * i +
				// 10 * t. Rail 1 gets 10, 13.33, 16.67 and 20, so each rail begins where the one
				// before it ends, and t can be read from x.
				for (int k = 0; k < 4; ++k)
					rail.m_av3Points.AddCopy(oCVec3(10.f * float(i) + 10.f * float(k) / 3.f, 0.f, 0.f));
				// One size goes with each rail, as rails with fewer sizes than splines cannot be
				// followed.
				m_pRail->m_aFreeMoveSizes.AddCopy(oCVec2(2.f, 1.f));
			}
		}
		// The camera object put at x on the rail, with the smoothed position.
		void PlaceCamera(float x)
		{
			// The object's position and the smoothed one are set together and the speed is
			// cleared. Otherwise the next frame would go on from the old smoothed position or with
			// the old velocity.
			m_pCamera->SetCurPos(oCVec3(x, 0.f, 0.f));
			m_pRail->m_v3CamPos = oCVec3(x, 0.f, 0.f);
			m_pRail->m_v3Speed = oCVec3(0.f, 0.f, 0.f);
		}
		oICameraInterfaceGo* Wanted() const { return m_oScene.GetCameraContext()->GetWantedCamera(); }

		oCK7CameraRailGo* m_pRail = nullptr;
		oCCameraGameObject *m_pCamera = nullptr, *m_pPrevious = nullptr, *m_pNext = nullptr;
	};
} // namespace

TEST_F(K7RailCameraScene, OneRailKeepsItsIndexAndHandsOverAtBothEndsTheStartFirst)
{
	// The hero at x = -5 lies before the rail's start at 0, so the nearest rail point is the
	// start, and with one hero the midpoint is the hero's own position.
	Rails(1);
	Start(1, oCVec3(-5.f, 0.f, 0.f));
	Frame(); // resolves the previous camera
	Frame();
	EXPECT_EQ(m_pRail->GetCurRail(), 0u);
	EXPECT_EQ(m_pCamera->GetTargetPosition(), oCVec3(-5.f, 0.f, 0.f)) << "the camera object looks at the midpoint";
	// It started at the rail's start: the previous camera takes over.
	EXPECT_EQ(Wanted(), m_pPrevious);
	EXPECT_FALSE(m_pRail->m_bActiveCamera) << "handed over, it no longer names its camera";

	// At the end, the hero beyond it: the next camera.
	m_pRail->m_bActiveCamera = true;
	// Now the hero is 30 m past the end at x = 10, so the rail point stays at t = 1 while the
	// spring pulls the camera on towards the hero.
	m_oHero1.m_pEntity->SetPosition(oCVec3(40.f, 0.f, 0.f));
	PlaceCamera(10.f);
	Frame();
	EXPECT_EQ(Wanted(), m_pCamera) << "the first frame at the end resolves the next camera, nothing else";
	Frame();
	EXPECT_EQ(m_pRail->GetCurRail(), 0u) << "one rail: the index never changes";
	EXPECT_EQ(Wanted(), m_pNext);
	// The pull towards x = 40 would carry the camera off the rail; the clamp box stops it at 10.
	EXPECT_LE(m_pCamera->GetPos().m_fX, 10.f) << "held inside the box at the rail's end";

	// A rail whose end comes back to its start: near both, the start wins.
	m_pRail->m_aRails[0].m_av3Points[3] = m_pRail->m_aRails[0].m_av3Points[0];
	// Called without a frame, so neither spring nor clamp moves the camera first. The links are
	// already resolved by the frames above, and the wanted camera was the next one, so a change to
	// the previous one is visible.
	PlaceCamera(0.f);
	m_pRail->ChangeCamera();
	EXPECT_EQ(Wanted(), m_pPrevious);
}

TEST_F(K7RailCameraScene, PastAMiddleRailsEndTheNextRailTakesTheCamerasParameter)
{
	// The three rails cover x from 0 to 10, 10 to 20 and 20 to 30.
	Rails(3);
	m_pRail->m_bActiveCamera = false;
	Start(1, oCVec3(15.f, 0.f, 0.f));
	// Set after Start, so that the frame begins on the middle rail with a neighbour on each side.
	m_pRail->m_uCurRail = 1;
	PlaceCamera(12.f);
	m_oHero1.m_pEntity->SetPosition(oCVec3(25.f, 0.f, 0.f));
	Frame();
	EXPECT_EQ(m_pRail->GetCurRail(), 2u) << "past rail 1's end: rail 2 the same frame";
	// Its parameter comes from the camera at x = 12, before rail 2's start: t = 0.
	EXPECT_NEAR(m_pRail->m_v3RailPoint.m_fX, 20.f, 1e-4f);

	m_oHero1.m_pEntity->SetPosition(oCVec3(45.f, 0.f, 0.f));
	Frame();
	EXPECT_EQ(m_pRail->GetCurRail(), 2u) << "past the last rail's end: still the last";
	EXPECT_NEAR(m_pRail->m_v3RailPoint.m_fX, 30.f, 1e-4f) << "t = 1";
}

TEST_F(K7RailCameraScene, FrictionTurnsASmallVelocityRound)
{
	Rails(1);
	m_pRail->m_bActiveCamera = false;
	m_pRail->m_fAcceleration = 0.f; // the spring adds nothing
	m_pRail->m_fFriction = 5.f;
	Start(1, oCVec3(5.f, 0.f, 0.f));
	PlaceCamera(5.f);
	// Must follow PlaceCamera, which clears the speed.
	m_pRail->m_v3Speed = oCVec3(0.01f, 0.f, 0.f);
	// The step is made by hand and SmoothCamPos called directly, so that exactly one step of a
	// known length acts on the speed.
	oSTime time;
	time.m_fDelta = 0.1f;
	m_pRail->SmoothCamPos(time);
	// Friction takes off a fixed amount per step, friction times the step's length, whatever the
	// speed. It does not stop at zero: 0.01 - 0.5 = -0.49.
	EXPECT_NEAR(m_pRail->GetSpeed().m_fX, 0.01f - 0.5f, 1e-6f) << "0.01 less 5 × 0.1: it goes the other way";
}

TEST_F(K7RailCameraScene, GizmosAndTheClampBoxOfARectangleOfNoSize)
{
	oCDummyGo* gizmo = oTestAddNamedGo<oCDummyGo>(m_oLevel, "Gizmo");
	gizmo->SetInitialPos(oCVec3(3.f, 4.f, 5.f));
	// Only the first of the four gizmo slots gets a name; the others must add nothing to the
	// midpoint.
	m_pRail->m_aoGizmos[0].SetTargetName(oCTStrLiteral<char>("Gizmo"));
	m_pRail->m_afGizmoWeights[0] = 2.f;
	// A curved rail, so that the three rail points span a box.
	oCBezierSpline& rail = m_pRail->m_aRails.Add();
	rail.m_av3Points.SetLength(0);
	// The third point is raised by 3, so x, y and z all change along the curve and the box has an
	// extent on each axis.
	for (oCVec3 const& p : {oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 10.f), oCVec3(10.f, 3.f, 10.f), oCVec3(10.f, 0.f, 0.f)})
		rail.m_av3Points.AddCopy(p);
	// With a size of 0 by 0 the rectangle around each rail point shrinks to the point itself, so
	// the box is just the bounds of the points sampled.
	m_pRail->m_aFreeMoveSizes.AddCopy(oCVec2(0.f, 0.f));
	m_pRail->SetInitialPos(oCVec3(1.f, 0.f, 1.f));
	Start(1, oCVec3(5.f, 0.f, 0.f));

	oCVec3 at;
	// The result says whether the output may be used: the midpoint is a weighted sum over the
	// total weight, here 2 * (3, 4, 5) / 2, and a total of 0 leaves nothing to divide by.
	ASSERT_TRUE(m_pRail->ComputeGizmosMidPoint(at));
	EXPECT_EQ(at, oCVec3(3.f, 4.f, 5.f)) << "one gizmo of weight 2: its own position";
	m_pRail->m_afGizmoWeights[0] = 0.f;
	EXPECT_FALSE(m_pRail->ComputeGizmosMidPoint(at)) << "weights adding up to 0: no gizmos' midpoint";

	oCVec3 min, max;
	float const t = 0.4f;
	m_pRail->ComputeWorldClampArea(t, min, max);
	oCVec3 const p(1.f, 0.f, 1.f);
	// The box covers the curve at t and 0.01 to either side, here 0.39, 0.40 and 0.41. GetPoint
	// leaves out the object's position, so p is added to compare in world space. At t = 0.4 x is
	// 3.52 on the curve and 4.52 in the world.
	oCVec3 const a = rail.GetPoint(t - 0.01f) + p, b = rail.GetPoint(t) + p, c = rail.GetPoint(t + 0.01f) + p;
	EXPECT_NEAR(min.m_fX, std::min({a.m_fX, b.m_fX, c.m_fX}), 1e-5f);
	EXPECT_NEAR(max.m_fX, std::max({a.m_fX, b.m_fX, c.m_fX}), 1e-5f);
	EXPECT_NEAR(min.m_fY, std::min({a.m_fY, b.m_fY, c.m_fY}), 1e-5f);
	EXPECT_NEAR(max.m_fY, std::max({a.m_fY, b.m_fY, c.m_fY}), 1e-5f);
	EXPECT_NEAR(max.m_fZ, std::max({a.m_fZ, b.m_fZ, c.m_fZ}), 1e-5f);
}

TEST_F(K7RailCameraScene, RailsItCannotFollowAreReportedAndLeaveTheCameraWhereItIs)
{
	struct oSCase
	{
		unsigned m_uRails, m_uSizes;
		char const* m_szWhy;
	} const cases[] = {
		{0, 0, "no rail"},
		{2, 1, "fewer free-movement sizes than rails"},
	};
	// The rail object is shared by the cases, so both arrays are emptied first; Rails only
	// appends.
	for (oSCase const& c : cases)
	{
		m_pRail->m_aRails.SetLength(0);
		m_pRail->m_aFreeMoveSizes.SetLength(0);
		Rails(c.m_uRails);
		// Rails(2) has added two sizes as well, and cutting them to one makes the mismatch of the
		// second case.
		m_pRail->m_aFreeMoveSizes.SetLength(c.m_uSizes);
		oCGameReport report;
		m_pRail->GameCheck(oSGameCheck::PreStart, report);
		bool error = false;
		for (oCGameReportEntry const* entry : report.GetEntries())
			error = error || entry->GetLevel() == oSGameReportLevel::Error;
		EXPECT_TRUE(error) << c.m_szWhy;
	}
	// The game starts with what the last case left: two rails and one size. The camera stands off
	// the rails at (7, 1, 7), so being drawn to them at all would change its position.
	m_pCamera->SetInitialPos(oCVec3(7.f, 1.f, 7.f));
	Start(1, oCVec3(5.f, 0.f, 0.f));
	for (int i = 0; i < 3; ++i)
		Frame();
	EXPECT_TRUE(m_pRail->IsInert());
	EXPECT_EQ(m_pCamera->GetPos(), oCVec3(7.f, 1.f, 7.f));
}

namespace
{
	// A level that holds the older cameras as a level file does: written and
	// read back in one object format, then played in the scene.
	class K7OlderCamerasLevel : public K7GameSceneFixture
	{
	protected:
		// Runs even when an ASSERT has ended the test early, so each step asks whether its
		// counterpart took place. The game stops before the level is taken out, and the base
		// cleans up last.
		void TearDown() override
		{
			if (m_oScene.IsStarted())
				m_oScene.GameStop();
			if (m_bInScene)
				m_oScene.RemoveLevel(m_oLoaded);
			K7GameSceneFixture::TearDown();
		}
		// Adds exactly four objects, the number Run expects after loading. The rail gets one size
		// for its one spline, so the level check must find no error.
		void Write(oCGameLevel& level)
		{
			auto* rail = oTestAddNamedGo<oCK7CameraRailGo>(level, "Rail");
			oTestAddNamedGo<oCCameraGameObject>(level, "RailCam");
			rail->m_oRailCamera.SetTargetName(oCTStrLiteral<char>("RailCam"));
			rail->m_bActiveCamera = true;
			rail->m_aFreeMoveSizes.AddCopy(oCVec2(2.f, 1.f));
			rail->m_aRails.Add(); // its four points from (0, 0, 0) to (3, 0, 0)
			auto* arena = oTestAddNamedGo<oCK7ArenaCameraGo>(level, "OldArena");
			arena->m_bEnabled = true;
			arena->m_v2AreaSize = oCVec2(40.f, 40.f);
			auto* lurk = oTestAddNamedGo<oCK7LurkArenaCameraGo>(level, "Lurk");
			lurk->m_oArenaCamera.SetTargetName(oCTStrLiteral<char>("OldArena"));
			lurk->m_oTriggerArea = oCBox2{oCVec2(-2.f, -3.f), oCVec2(2.f, 3.f)};
		}
		void Run(bool binary)
		{
			// This level is only the source of the saved form. The one played is m_oLoaded, a
			// member because the scene refers to it until TearDown removes it.
			oCGameLevel written;
			Write(written);
			ASSERT_TRUE(oTestLoadObject(m_oLoaded, oTestSaveObject(written, binary), binary));
			ASSERT_EQ(m_oLoaded.GetGameObjects().GetLength(), 4u);
			m_oScene.AddLevel(m_oLoaded, true);
			m_bInScene = true;
			oCGameReport report;
			// The check comes before GameStart, on the loaded objects, so a value lost in saving
			// or loading is reported before any frame runs.
			for (oCGameObject* object : m_oLoaded.GetGameObjects())
				object->GameCheck(oSGameCheck::PreStart, report);
			for (oCGameReportEntry const* entry : report.GetEntries())
				EXPECT_NE(entry->GetLevel(), oSGameReportLevel::Error) << entry->GetText().GetPtr();
			m_oScene.GameStart();
			m_oHero1 = SpawnHero(false, 20.f);
			// Inside the arena's 40 by 40 area and beside the rail, which runs from x = 0 to 3, so
			// a single place serves the checks of both cameras.
			m_oHero1.m_pEntity->SetPosition(oCVec3(2.f, 0.f, 1.f));
			for (int i = 0; i < 30; ++i)
				Frame();
			// Looked up in the scene by name, since the pointers Write had belong to the other
			// level.
			oCK7CameraRailGo const* rail = Find<oCK7CameraRailGo>("Rail");
			ASSERT_NE(rail, nullptr);
			EXPECT_FALSE(rail->IsInert());
			EXPECT_EQ(rail->GetMidPoint(), oCVec3(2.f, 0.f, 1.f)) << "it follows the hero";
			oCK7ArenaCameraGo const* arena = Find<oCK7ArenaCameraGo>("OldArena");
			ASSERT_NE(arena, nullptr);
			EXPECT_TRUE(arena->GetPositionModifier().m_bActive) << "the hero over its area";
			oCK7LurkArenaCameraGo const* lurk = Find<oCK7LurkArenaCameraGo>("Lurk");
			ASSERT_NE(lurk, nullptr);
			EXPECT_EQ(lurk->m_oArenaCamera.Get(), arena) << "its camera resolved";
		}
		template <class T>
		T* Find(char const* name)
		{
			// The cast is right because the search is restricted to T's own class id; when nothing
			// is found the result stays null, which the callers assert on.
			return static_cast<T*>(m_oScene.FindGameObjectByNameAndType(oCTStr<char>(name), T::c_uClassId));
		}

		oCGameLevel m_oLoaded;
		bool m_bInScene = false;
	};
} // namespace

TEST_F(K7OlderCamerasLevel, LoadPlayAndCheckInTheTextFormat) { Run(false); }

TEST_F(K7OlderCamerasLevel, LoadPlayAndCheckInTheBinaryFormat) { Run(true); }

TEST(K7RailCamera, EditorGizmosOnlyWhenAskedAndTheLurkAreaAlways)
{
	oCK7CameraRailGo rail;
	rail.m_uDebugSegmentCount = 4;
	rail.m_aRails.Add(); // four points along +X
	rail.m_aFreeMoveSizes.AddCopy(oCVec2(1.f, 1.f));
	// Counts only red lines, so what is drawn in other colours, or by other calls, does not
	// disturb the number.
	auto redLines = [](CGeometryRecorder const& r) {
		size_t n = 0;
		for (SGeometryDrawCall const& c : r.Named("LineOptions"))
			n += c.m_oColor == oColors::Red ? 1 : 0;
		return n;
	};
	CGeometryRecorder quiet;
	rail.DebugDraw(quiet, oCDebugDrawInfo());
	EXPECT_EQ(redLines(quiet), 0u) << "neither selected nor flagged";
	CGeometryRecorder selected;
	oCDebugDrawInfo info;
	info.m_bSelected = true;
	rail.DebugDraw(selected, info);
	// Four segments have five ends, t = 0 and t = 1 included, and each rectangle has four lines:
	// 20 in all.
	EXPECT_EQ(redLines(selected), 5u * 4u) << "the four sides of a rectangle at each of the 4 + 1 parameters";

	oCK7LurkArenaCameraGo lurk;
	lurk.m_v3LurkPoint = oCVec3(1.f, 2.f, 3.f);
	CGeometryRecorder always;
	lurk.DebugDraw(always, oCDebugDrawInfo());
	bool sphere = false;
	// The emptiness test comes first, as a recorded call may have no values and its first one is
	// then not there to read.
	for (SGeometryDrawCall const& c : always.m_aCalls)
		sphere = sphere || (!c.m_aValues.empty() && c.m_aValues[0] == 2.5f && c.m_oColor == oColors::Magenta);
	EXPECT_TRUE(sphere) << "the lurk point, radius 2.5, magenta, with no flag asked";
}
