// The follow-path component: its stored form and registration, and the
// point's travel at the ends of the path (ping-pong, stop, wrap), at speed 0
// and on a path of one point.
#include <gtest/gtest.h>

#include <string>

#include "Game/Attach/oGoCptFollowPath.h"
#include "Game/Objects/oPosRotGo.h"
#include "PlacedGoTestTypes.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// A component on a dummy registered in a headless scene.
	struct oSPathOwner
	{
		explicit oSPathOwner(std::initializer_list<oCVec3> points)
		{
			m_pPath = oNew<oCGoCptFollowPath>();
			m_pPath->m_oPath.Clear();
			for (oCVec3 const& p : points)
				m_pPath->m_oPath.AddPoint(p);
			m_pOwner = oTestAddNamedGo<oCDummyGo>(m_oLevel, "Cart");
			m_pOwner->_AddOwnedComponent(*m_pPath, oCTStrLiteral<char>("Path"));
		}
		void Register() { m_oRun.AddLevel(m_oLevel); }
		oCGameLevel m_oLevel;
		oCSceneRunner m_oRun;
		oCDummyGo* m_pOwner = nullptr;
		oCGoCptFollowPath* m_pPath = nullptr;
	};
} // namespace

TEST(FollowPath, RegistrationAndStoredForm)
{
	oExpectClassRegistration({"oCGoCptFollowPath", 3931749, "oCGoComponent", 1, 0, false});
	oCGoCptFollowPath made;
	EXPECT_EQ(made.m_oPath.GetPointsCount(), 3u);
	EXPECT_EQ(oTestVec(made.m_oPath.GetPoint(2)), oTestVec(oCVec3(0.f, 1.f, 0.f)));
	EXPECT_TRUE(made.GetPingPong());
	EXPECT_TRUE(made.GetLoop());
	EXPECT_EQ(made.GetSpeed(), 2.f);

	made.SetPingPong(false);
	made.SetSpeed(3.5f);
	made.SetLoop(false);
	made.m_oPath.AddPoint(oCVec3(5.f, 0.f, 0.f));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCGoCptFollowPath back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(made, binary), binary));
		EXPECT_FALSE(back.GetPingPong());
		EXPECT_EQ(back.GetSpeed(), 3.5f);
		EXPECT_FALSE(back.GetLoop());
		ASSERT_EQ(back.m_oPath.GetPointsCount(), 4u);
		EXPECT_EQ(oTestVec(back.m_oPath.GetPoint(3)), oTestVec(oCVec3(5.f, 0.f, 0.f)));
	}
	// The editor's range holds for the setter too.
	made.SetSpeed(250.f);
	EXPECT_EQ(made.GetSpeed(), 100.f);
	made.SetSpeed(-1.f);
	EXPECT_EQ(made.GetSpeed(), 0.f);
}

// Each row runs the point along (0,0,0)-(4,0,0) with its settings and
// frame deltas and says where it ends and which way it goes.
TEST(FollowPath, TravelAtTheEnds)
{
	struct oSCase
	{
		char const* m_szWhy;
		bool m_bLoop, m_bPingPong;
		float m_fSpeed;
		std::vector<float> m_afDeltas;
		float m_fDistance;
		int m_iDirection;
	} const cases[] = {
		{"2 m/s reach the end of 4 m at 2 s and turn there", true, true, 2.f, {0.5f, 0.5f, 0.5f, 0.5f}, 4.f, -1},
		{"and come back over the next 2 s", true, true, 2.f, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 0.f, 1},
		{"half way back", true, true, 2.f, {1.f, 1.f, 1.f}, 2.f, -1},
		{"loop off stops at the end and stays", false, true, 2.f, {1.f, 1.f, 1.f, 1.f}, 4.f, 1},
		{"loop alone carries an overshoot of 0.3 m over to the start", true, false, 2.f, {1.85f, 0.3f}, 0.3f, 1},
		{"speed 0 stays at the start", true, true, 0.f, {1.f, 1.f, 1.f}, 0.f, 1},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSPathOwner owner({oCVec3(0.f, 0.f, 0.f), oCVec3(4.f, 0.f, 0.f)});
		owner.m_pPath->SetLoop(c.m_bLoop);
		owner.m_pPath->SetPingPong(c.m_bPingPong);
		owner.m_pPath->SetSpeed(c.m_fSpeed);
		owner.Register();
		EXPECT_EQ(owner.m_pPath->GetTotalLength(), 4.f);
		for (float delta : c.m_afDeltas)
			owner.m_pPath->Advance(delta);
		EXPECT_NEAR(owner.m_pPath->GetDistance(), c.m_fDistance, 1e-5f);
		EXPECT_EQ(owner.m_pPath->GetDirection(), c.m_iDirection);
		EXPECT_NEAR(owner.m_pPath->GetCurrentPos().m_fX, c.m_fDistance, 1e-5f);
	}
}

// The owner's update moves the point by the scene's delta; a path of one
// point has no length and keeps the point on it.
TEST(FollowPath, SceneFramesAndOnePointPath)
{
	{
		oSPathOwner owner({oCVec3(0.f, 0.f, 0.f), oCVec3(4.f, 0.f, 0.f)});
		owner.m_pOwner->SetGameUpdatable(true);
		owner.Register();
		owner.m_oRun.Start();
		owner.m_oRun.Steps(30, 1.f / 60.f);
		EXPECT_NEAR(owner.m_pPath->GetDistance(), 1.f, 1e-4f);
		owner.m_oRun.Stop();
	}
	oSPathOwner single({oCVec3(1.f, 2.f, 3.f)});
	single.Register();
	EXPECT_EQ(single.m_pPath->GetTotalLength(), 0.f);
	single.m_pPath->Advance(1.f);
	EXPECT_EQ(oTestVec(single.m_pPath->GetCurrentPos()), oTestVec(oCVec3(1.f, 2.f, 3.f)));
}
