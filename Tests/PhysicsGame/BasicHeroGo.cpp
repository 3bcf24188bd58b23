// The sample hero on the hero's test scene with injected sticks and keys at
// 1/60 s: camera-relative and tank steering, the dead zone, turning on the
// spot, the yaw's range, move orders, aiming with its cameras, marker and
// detectors, the control probe, extra animations, a hero hidden at start;
// the move call; bad input; and the stored forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Basis/oGameReport.h"
#include "Engine/Calls/oGameTest.h"
#include "Game/Objects/oDetectorGo.h"
#include "HeroScene.h"
#include "PhysicsGame/oBasicHeroGo.h"
#include "Reflection/oMetaClass.h"
#include "StoredMinors.h"
#include "Support/TestSerialization.h"

// Counts its firings under its name.
class oCHeroTestCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCHeroTestCall, oIGameCall, 0x7E5A1001)
public:
	void Call() override { Fired().push_back(m_sName); }
	// One log for the whole program, shared by the tests. The rig empties it when it is built and
	// when it goes, so counts do not leak from one test into the next.
	static std::vector<std::string>& Fired()
	{
		static std::vector<std::string> s_aFired;
		return s_aFired;
	}
	static unsigned Count(std::string const& name)
	{
		unsigned n = 0;
		for (std::string const& fired : Fired())
			n += fired == name;
		return n;
	}
	std::string m_sName;
};
oREGISTER_CLASS(oCHeroTestCall)
void oCHeroTestCall::StaticConstructor(oCMetaClass&) {}

// Answers what it is told.
class oCHeroTestAnswer : public oIGameTest
{
	oREFLECTED_VIRTUAL_CLASS(oCHeroTestAnswer, oIGameTest, 0x7E5A1002)
public:
	// The return value and the answer are separate: the call returns true even when the answer it
	// gives out is false.
	bool _Call(bool& answer) const override
	{
		answer = m_bAnswer;
		return true;
	}
	bool m_bAnswer = false;
};
oREGISTER_CLASS(oCHeroTestAnswer)
void oCHeroTestAnswer::StaticConstructor(oCMetaClass&) {}

namespace
{
	constexpr float c_fHeroTestPi = 3.1415927f;

	// The call is allocated here and handed to the signal; no test deletes it. Calls on different
	// signals write to one log, and the name is what tells them apart there.
	void oListen(oCGameCallSignal& signal, char const* name)
	{
		oCHeroTestCall* call = oNew<oCHeroTestCall>();
		call->m_sName = name;
		signal.AddCall(*call, true);
	}

	// A hero at the origin facing +Z, physics off, the stick's own dead zone
	// off; a fixed follow camera 5 m behind the origin looking along +Z at
	// 1 m (it follows a marker that never moves), which the game's camera
	// becomes. Objects a test adds outlive the rig.
	struct oSHeroRig
	{
		oSHeroRig()
		{
			oCHeroTestCall::Fired().clear();
			m_oHero.SetGoName(oCTStrLiteral<char>("Hero"));
			// With the stick's own dead zone at 0, small values such as 0.08 reach the hero
			// unchanged, so the idle row tests the hero's own limit.
			m_oHero.GrabStick().m_fDeadZone = 0.f;
			m_oPivot.SetGoName(oCTStrLiteral<char>("Pivot"));
			m_oView.m_pTarget.SetTargetName(oCTStrLiteral<char>("level:Pivot"));
			// The offsets are taken from the pivot at the origin: the camera stands at (0, 1, -5)
			// and looks at (0, 1, 0). The stick directions and the aim ray in the tests below
			// depend on this pose.
			m_oView.m_v3CamPosOffset = oCVec3(0.f, 1.f, -5.f);
			m_oView.m_v3CamTgtOffset = oCVec3(0.f, 1.f, 0.f);
			m_oView.m_bUsePhysicCollision = false;
			m_oView.m_bAssignAudioListener = false;
			m_oScene.Add(m_oPivot);
			m_oScene.Add(m_oView);
			m_oScene.Add(m_oHero);
		}
		~oSHeroRig() { oCHeroTestCall::Fired().clear(); }
		// Started, with one frame for the camera to reach the game's camera.
		void Start()
		{
			m_oScene.Start();
			m_oScene.Frame();
		}

		// The order matters: the scene is declared last and so is destroyed first, before the
		// objects added to it.
		oCDummyGo m_oPivot;
		oCBasicCamGo m_oView;
		oCBasicHeroGo m_oHero;
		oCHeroScene m_oScene;
	};
} // namespace

TEST(BasicHeroGo, SticksWalkRunTurnAndRest)
{
	struct
	{
		oCVec2 m_v2Stick;
		bool m_bTank;
		float m_fStartYaw, m_fTurnSpeed;
		unsigned m_uFrames;
		oCVec3 m_v3Moved;
		float m_fYaw;
		char const* m_szWhy;
	} const rows[] = {
		{{0.f, -0.5f}, false, 0.f, 1.5707964f, 60, {0.f, 0.f, 0.5f}, 0.f, "half forward: walks 0.5 m/s"},
		{{0.f, -0.8f}, false, 0.f, 1.5707964f, 60, {0.f, 0.f, 1.6f}, 0.f, "beyond the run threshold: runs 1.6 m/s"},
		{{0.08f, -0.08f}, false, 0.f, 1.5707964f, 60, {0.f, 0.f, 0.f}, 0.f, "both dots within 0.1: idle"},
		{{0.f, 1.f}, false, 0.f, 1.5707964f, 30, {0.f, 0.f, 0.f}, c_fHeroTestPi / 4.f, "behind: turns on the spot, D·R = 0 counts as right"},
		{{0.5f, 1.f}, false, 0.f, 1.5707964f, 30, {0.f, 0.f, 0.f}, -c_fHeroTestPi / 4.f, "behind, D·R < 0: the other way"},
		{{1.f, 0.f}, true, 0.f, 1.5707964f, 60, {0.f, 0.f, 0.f}, -c_fHeroTestPi / 2.f, "tank (1, 0): the yaw drops π/2 per second"},
		{{-1.f, 0.f}, true, 3.1f, 6.f, 1, {0.f, 0.f, 0.f}, -3.0831857f, "3.1 turned by +0.1 wraps into [−π, π)"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSHeroRig rig;
		oCBasicHeroGo& hero = rig.m_oHero;
		hero.m_bTankSteering = row.m_bTank;
		hero.m_fTurnSpeed = row.m_fTurnSpeed;
		hero.SetInitialRot(oHeroYaw(row.m_fStartYaw));
		rig.Start();
		rig.m_oScene.m_v2LeftStick = row.m_v2Stick;
		oCVec3 const start = hero.GetPos();
		rig.m_oScene.Frames(row.m_uFrames);
		oCVec3 const moved = hero.GetPos() - start;
		EXPECT_NEAR(moved.m_fX, row.m_v3Moved.m_fX, 1e-4f);
		EXPECT_NEAR(moved.m_fZ, row.m_v3Moved.m_fZ, 1e-4f);
		EXPECT_NEAR(hero.GetYaw(), row.m_fYaw, 2e-4f);
		if (row.m_v3Moved.m_fZ == 0.f && row.m_fYaw == 0.f)
		{
			EXPECT_EQ(hero.GetChosenAnimation(), &hero.m_rIdleAnim) << "idle";
		}
	}
}

// The remaining distance picks the stage: over 1.2 m the hero runs, down to 0.8 m it walks, and
// closer it turns to the wanted facing. From 3 m these take about 0.9 s, 0.4 s and up to 1 s, so
// the limit of 600 frames is just a stop for an order that does not end.
TEST(BasicHeroGo, MoveOrderRunsWalksStopsTurnsAndSignalsOnce)
{
	oSHeroRig rig;
	oCBasicHeroGo& hero = rig.m_oHero;
	oListen(hero.m_oMoveDoneSignal, "done");
	rig.Start();
	hero.AiMove(oCVec3(0.f, 0.f, 3.f), oHeroYaw(c_fHeroTestPi / 2.f));
	rig.m_oScene.m_v2LeftStick = oCVec2(1.f, 0.f); // ignored while moving
	float z = hero.GetPos().m_fZ;
	bool ranFar = true, walkedNear = true;
	for (unsigned i = 0; i < 600 && hero.Sc_AiIsMoving(); ++i)
	{
		// Measured before the frame, because the step made in that frame follows from where the
		// hero stood at its start.
		float const distance = 3.f - z;
		rig.m_oScene.Frame();
		float const step = hero.GetPos().m_fZ - z;
		z = hero.GetPos().m_fZ;
		if (distance > 1.2f)
			ranFar = ranFar && std::fabs(step - 2.f / 60.f) < 1e-5f;
		else if (distance >= 0.8f)
			walkedNear = walkedNear && std::fabs(step - 1.f / 60.f) < 1e-5f;
		else
			EXPECT_EQ(step, 0.f) << "within 0.8 m it only turns";
	}
	EXPECT_TRUE(ranFar) << "2 m/s beyond 1.2 m";
	EXPECT_TRUE(walkedNear) << "1 m/s closer in";
	EXPECT_FALSE(hero.Sc_AiIsMoving());
	EXPECT_LT(3.f - z, 0.8f);
	// The last walking step starts at 0.8 m or more and is 1/60 m long, so the hero cannot end
	// closer than about 0.783 m.
	EXPECT_GE(3.f - z, 0.8f - 1.f / 60.f);
	// The dot product of one facing's right with the other's forward gives the sine of the angle
	// between them; 0.1 allows about 5.7 degrees.
	EXPECT_LT(std::fabs(hero.GetRot().ComputeRight().Dot(oHeroYaw(c_fHeroTestPi / 2.f).ComputeAt())), 0.1f) << "turned to the wanted facing";
	// Runs on after the end of the order, so that a signal repeated on later frames would be
	// counted.
	rig.m_oScene.Frames(10);
	EXPECT_EQ(oCHeroTestCall::Count("done"), 1u);
}

TEST(BasicHeroGo, MoveOrdersBehindAndAbove)
{
	oSHeroRig rig;
	oCBasicHeroGo& hero = rig.m_oHero;
	rig.Start();
	hero.AiMove(oCVec3(0.f, 0.f, -3.f), oCQuaternion::Identity);
	// 20 frames at π/2 per second give about 0.52 rad, or 30 degrees. That is far from facing a
	// target straight behind, so the position must still be exactly the start.
	rig.m_oScene.Frames(20);
	EXPECT_EQ(hero.GetPos(), oCVec3(0.f, 0.f, 0.f)) << "a target behind: turns first";
	EXPECT_NEAR(hero.GetYaw(), 20.f / 60.f * 1.5707964f, 1e-4f) << "at the full rate";
	rig.m_oScene.Frames(600);
	EXPECT_LT(hero.GetPos().GetDistance(oCVec3(0.f, 0.f, -3.f)), 0.8f) << "then walks there";

	// This order starts where the first one left the hero. It ends short of the target, so part of
	// the climb is missing and the height is compared with 1.5 and not 2.
	hero.AiMove(oCVec3(0.f, 2.f, 3.f), oCQuaternion::Identity);
	rig.m_oScene.Frames(600);
	EXPECT_FALSE(hero.Sc_AiIsMoving());
	EXPECT_GT(hero.GetPos().m_fY, 1.5f) << "without physics the path's height is applied";
}

TEST(BasicHeroGo, AimingShowsTheAimCameraAndSignalsOnce)
{
	// In the second pass the aim camera's name resolves to nothing. The two aim signals then stay
	// silent, while the ray and the two detector signals work as before.
	for (bool both : {true, false})
	{
		SCOPED_TRACE(both ? "both cameras" : "no aim camera");
		oCBasicCamGo normal, aim;
		oCDetectorGo detector;
		oSHeroRig rig;
		normal.SetGoName(oCTStrLiteral<char>("Normal"));
		aim.SetGoName(oCTStrLiteral<char>("Aim"));
		for (oCBasicCamGo* cam : {&normal, &aim})
		{
			// Both cameras get the pose of the rig's own view, so switching between them leaves
			// the ray where it was, on the detector at height 1.
			cam->m_pTarget.SetTargetName(oCTStrLiteral<char>("level:Pivot"));
			cam->m_v3CamPosOffset = oCVec3(0.f, 1.f, -5.f);
			cam->m_v3CamTgtOffset = oCVec3(0.f, 1.f, 0.f);
			cam->m_bUsePhysicCollision = false;
			cam->m_bAssignAudioListener = false;
			rig.m_oScene.Add(*cam);
		}
		detector.SetInitialPos(oCVec3(0.f, 1.f, 3.f));
		rig.m_oScene.Add(detector);
		oCBasicHeroGo& hero = rig.m_oHero;
		hero.m_pNormalCamera.SetTargetName(oCTStrLiteral<char>("level:Normal"));
		hero.m_pAimCamera.SetTargetName(oCTStr<char>(both ? "level:Aim" : "level:Nobody"));
		oListen(hero.m_oAimStartedSignal, "aim started");
		oListen(hero.m_oAimEndedSignal, "aim ended");
		oListen(hero.m_oDetectorAimedSignal, "aimed");
		oListen(hero.m_oDetectorLostSignal, "lost");
		rig.Start();
		rig.m_oScene.Keys({oSInputKey::Ctrl});
		// Ctrl is held for five frames and later released for five. The counts of 1 below show
		// that the signals fire on the change and not on each frame.
		rig.m_oScene.Frames(5);
		EXPECT_EQ(hero.GetAimedDetector(), &detector) << "the ray works either way";
		if (both)
		{
			EXPECT_TRUE(aim.IsVisible());
			EXPECT_FALSE(normal.IsVisible());
		}
		rig.m_oScene.Keys({});
		rig.m_oScene.Frames(5);
		if (both)
		{
			EXPECT_FALSE(aim.IsVisible());
			EXPECT_TRUE(normal.IsVisible());
		}
		EXPECT_EQ(oCHeroTestCall::Count("aim started"), both ? 1u : 0u);
		EXPECT_EQ(oCHeroTestCall::Count("aim ended"), both ? 1u : 0u);
		EXPECT_EQ(oCHeroTestCall::Count("aimed"), 1u);
		EXPECT_EQ(oCHeroTestCall::Count("lost"), 1u) << "released: the detector is lost";
	}
}

// The ray runs along +Z at height 1 from Z -5. It passes the hero's body at Z 0 and the other's at
// Z 2 before it meets the wall's near face at Z 6; if a body stopped it, the marker would stand
// near one of those two.
TEST(BasicHeroGo, TheAimRayIgnoresEveryHerosBody)
{
	oCBasicHeroGo other;
	oCDummyGo marker;
	oSHeroRig rig;
	rig.m_oScene.Box(oCVec3(-20.f, -1.f, -20.f), oCVec3(20.f, 0.f, 20.f));
	rig.m_oScene.Box(oCVec3(-20.f, 0.f, 6.f), oCVec3(20.f, 10.f, 7.f));
	marker.SetGoName(oCTStrLiteral<char>("Marker"));
	other.SetInitialPos(oCVec3(0.f, 0.f, 2.f));
	for (oCBasicHeroGo* hero : {&rig.m_oHero, &other})
		hero->m_bUsePhysicCharacter = true;
	rig.m_oHero.m_pAimMarker.SetTargetName(oCTStrLiteral<char>("level:Marker"));
	rig.m_oScene.Add(other);
	rig.m_oScene.Add(marker);
	rig.Start();
	// Without both bodies the ray would have nothing to ignore, and the marker at the wall would
	// prove nothing.
	ASSERT_TRUE(rig.m_oHero.GrabCharacter().TryGetPhysicObject());
	ASSERT_TRUE(other.GrabCharacter().TryGetPhysicObject());
	rig.m_oScene.Keys({oSInputKey::Ctrl});
	rig.m_oScene.Frames(2);
	EXPECT_TRUE(marker.IsVisible());
	EXPECT_NEAR(marker.GetPos().m_fZ, 6.f, 1e-3f) << "through both heroes to the wall";
	rig.m_oScene.Keys({});
	rig.m_oScene.Frame();
	EXPECT_FALSE(marker.IsVisible()) << "hidden once the aim ends";
}

// First means the order of adding to the scene, not the distance. In the first row the far
// detector, 20 m ahead of the hero and past the default reach of 10, is met first and ends the
// search, although the near one is within reach. One that is switched off does not end it.
TEST(BasicHeroGo, TheFirstDetectorOnTheRayDecides)
{
	struct
	{
		bool m_bFarFirst, m_bFarEnabled;
		bool m_bNearAimed;
		char const* m_szWhy;
	} const rows[] = {
		{true, true, false, "the far one first, beyond reach: none"},
		{false, true, true, "the near one first"},
		{true, false, true, "the far one switched off: skipped"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCDetectorGo near, far;
		oSHeroRig rig;
		near.SetInitialPos(oCVec3(0.f, 1.f, 3.f));
		far.SetInitialPos(oCVec3(0.f, 1.f, 20.f));
		far.m_bDetectOnStart = row.m_bFarEnabled;
		rig.m_oScene.Add(row.m_bFarFirst ? far : near);
		rig.m_oScene.Add(row.m_bFarFirst ? near : far);
		rig.Start();
		rig.m_oScene.Keys({oSInputKey::Ctrl});
		rig.m_oScene.Frame();
		EXPECT_EQ(rig.m_oHero.GetAimedDetector(), row.m_bNearAimed ? &near : nullptr);
	}
}

TEST(BasicHeroGo, ReturnUsesTheAimedDetectorOnlyWhileTheProbeAllows)
{
	for (bool allowed : {false, true})
	{
		SCOPED_TRACE(allowed ? "allowed" : "refused");
		oCDetectorGo detector;
		oSHeroRig rig;
		detector.SetInitialPos(oCVec3(0.f, 1.f, 3.f));
		oListen(detector.m_oCallTargetEnters, "entered");
		oListen(rig.m_oHero.m_oDetectorUsedSignal, "used");
		oCHeroTestAnswer* answer = oNew<oCHeroTestAnswer>();
		answer->m_bAnswer = allowed;
		rig.m_oHero.m_oControlProbe.SetTest(answer);
		rig.m_oScene.Add(detector);
		rig.Start();
		// Ctrl goes down alone for one frame, so the detector is already aimed when Return
		// follows. Return is then held for three frames, and the count of 1 shows that a press
		// uses the detector once.
		rig.m_oScene.Keys({oSInputKey::Ctrl});
		rig.m_oScene.Frame();
		rig.m_oScene.Keys({oSInputKey::Ctrl, oSInputKey::Return});
		rig.m_oScene.Frames(3);
		EXPECT_EQ(oCHeroTestCall::Count("entered"), allowed ? 1u : 0u);
		EXPECT_EQ(oCHeroTestCall::Count("used"), allowed ? 1u : 0u);
	}
}

TEST(BasicHeroGo, ExtraAnimationsPlayUntilStoppedAndAnIndexPastTheEndIsIgnored)
{
	oSHeroRig rig;
	oCBasicHeroGo& hero = rig.m_oHero;
	hero.m_arExtraAnims.SetLength(1);
	rig.Start();
	hero.Sc_PlayExtraAnim(1, true);
	EXPECT_FALSE(hero.Sc_IsPlayingExtraAnim());
	rig.m_oScene.Frame();
	EXPECT_EQ(hero.GetChosenAnimation(), &hero.m_rIdleAnim);
	hero.Sc_PlayExtraAnim(0, false);
	rig.m_oScene.Frame();
	EXPECT_TRUE(hero.Sc_IsPlayingExtraAnim());
	EXPECT_EQ(hero.GetChosenAnimation(), &hero.m_arExtraAnims[0]);
	hero.Sc_StopExtraAnim();
	rig.m_oScene.Frame();
	EXPECT_EQ(hero.GetChosenAnimation(), &hero.m_rIdleAnim);
}

// Showing the hero later makes it visible but does not get it moving: the stick stays fully
// forward through both runs of ten frames, and the position must still be exactly the origin.
TEST(BasicHeroGo, HiddenAtStartNeverMoves)
{
	oSHeroRig rig;
	oCBasicHeroGo& hero = rig.m_oHero;
	rig.m_oScene.Box(oCVec3(-20.f, -1.f, -20.f), oCVec3(20.f, 0.f, 20.f));
	hero.m_bUsePhysicCharacter = true;
	hero.SetVisibleOnStart(false);
	rig.Start();
	EXPECT_FALSE(hero.GrabCharacter().TryGetPhysicObject()) << "no body";
	rig.m_oScene.m_v2LeftStick = oCVec2(0.f, -1.f);
	rig.m_oScene.Frames(10);
	hero.Sc_ShowHero();
	EXPECT_TRUE(hero.Sc_IsHeroVisible());
	rig.m_oScene.Frames(10);
	EXPECT_EQ(hero.GetPos(), oCVec3(0.f, 0.f, 0.f));
}

TEST(BasicHeroGo, BadInputMovesNothing)
{
	// Arithmetic on a NaN gives a NaN again, so one taken into the position or the yaw would stay
	// there. The stick, the target's position and its rotation are each given one.
	float const nan = std::numeric_limits<float>::quiet_NaN();
	oCDummyGo lost;
	oSHeroRig rig;
	oCBasicHeroGo& hero = rig.m_oHero;
	rig.Start();
	rig.m_oScene.m_v2LeftStick = oCVec2(nan, nan);
	rig.m_oScene.Frames(5);
	EXPECT_EQ(hero.GetPos(), oCVec3(0.f, 0.f, 0.f)) << "a stick that is not a number";
	EXPECT_EQ(hero.GetYaw(), 0.f);
	hero.AiMove(oCVec3(nan, 0.f, 1.f), oCQuaternion::Identity);
	EXPECT_FALSE(hero.Sc_AiIsMoving()) << "a target that is not a number";
	hero.AiMove(oCVec3(0.f, 0.f, 1.f), oCQuaternion(nan, 0.f, 0.f, 1.f));
	EXPECT_FALSE(hero.Sc_AiIsMoving());
}

namespace
{
	// A detector whose entering fires one move call.
	struct oSMoveCallRig
	{
		// The door at (2, 0, 5) is the destination. Both names come as text, so that a test can
		// pass ones that resolve to nothing.
		explicit oSMoveCallRig(char const* hero, char const* destination)
		{
			m_oDoor.SetGoName(oCTStrLiteral<char>("Door"));
			m_oDoor.SetInitPos(oCVec3(2.f, 0.f, 5.f));
			m_oDoor.SetInitRot(oHeroYaw(1.5707964f));
			m_pCall = oNew<oCBasicHeroAiMoveCall>();
			m_pCall->m_pHero.SetTargetName(oCTStr<char>(hero));
			m_pCall->m_pDestination.SetTargetName(oCTStr<char>(destination));
			m_oTrigger.m_oCallTargetEnters.AddCall(*m_pCall, true);
			m_oRig.m_oScene.Add(m_oDoor);
			m_oRig.m_oScene.Add(m_oTrigger);
		}

		oCDummyGo m_oDoor;
		oCDetectorGo m_oTrigger;
		oCBasicHeroAiMoveCall* m_pCall = nullptr; // the trigger's
		oSHeroRig m_oRig;
	};
} // namespace

TEST(BasicHeroAiMoveCall, SendsTheHeroWhenBothPointersResolve)
{
	struct
	{
		char const* m_szHero;
		char const* m_szDestination;
		bool m_bSent;
	} const rows[] = {
		{"level:Hero", "level:Door", true},
		{"level:Nobody", "level:Door", false},
		{"level:Hero", "level:Nowhere", false},
		{"", "", false},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(std::string(row.m_szHero) + " to " + row.m_szDestination);
		oSMoveCallRig rig(row.m_szHero, row.m_szDestination);
		rig.m_oRig.Start();
		// Fired by hand, so no object has to walk into the detector. The door is about 5.39 m from
		// the origin: a hero that was not sent is still that far away after the 600 frames, and
		// one that was sent is within 0.8 m.
		rig.m_oTrigger._TargetEnters();
		rig.m_oRig.m_oScene.Frame();
		oCBasicHeroGo& hero = rig.m_oRig.m_oHero;
		EXPECT_EQ(hero.Sc_AiIsMoving(), row.m_bSent);
		rig.m_oRig.m_oScene.Frames(600);
		EXPECT_EQ(hero.GetPos().GetDistance(oCVec3(2.f, 0.f, 5.f)) < 0.8f, row.m_bSent);
	}
}

TEST(BasicHeroAiMoveCall, ShortNameChecksAndCopies)
{
	oSMoveCallRig rig("level:Hero", "level:Door");
	oCTString<char> name;
	// Read before the rig starts, so the name has to come from the target names as text and not
	// from resolved objects.
	rig.m_pCall->BuildShortName(name);
	EXPECT_EQ(std::string(name.GetPtr()), "Ai Move level:Hero to level:Door");
	rig.m_oRig.Start();
	// The hero comes first and one failure is enough: when its pointer does not resolve, no
	// message about the destination follows, even if that name is empty too.
	struct
	{
		char const* m_szHero;
		char const* m_szDestination;
		std::vector<std::string> m_asMessages;
	} const rows[] = {
		{"level:Hero", "level:Door", {}},
		{"", "", {"Ai Move Call hero ptr"}},
		{"level:Nobody", "", {"Ai Move Call hero ptr"}},
		{"level:Hero", "level:Nowhere", {"Ai Move Call dest ptr"}},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(std::string(row.m_szHero) + " to " + row.m_szDestination);
		rig.m_pCall->m_pHero.SetTargetName(oCTStr<char>(row.m_szHero));
		rig.m_pCall->m_pDestination.SetTargetName(oCTStr<char>(row.m_szDestination));
		oCGameReport report;
		// The same report serves both checks. It has to be empty here for the entries read below
		// to come from PreStart alone.
		rig.m_pCall->GameCheck(oSGameCheck::PostStart, report, nullptr);
		EXPECT_TRUE(report.GetEntries().IsEmpty()) << "check type 0 only";
		rig.m_pCall->GameCheck(oSGameCheck::PreStart, report, nullptr);
		std::vector<std::string> messages;
		for (oCGameReportEntry const* entry : report.GetEntries())
		{
			std::string const text = entry->GetText().GetPtr();
			// Keeps the part before the first colon, or the whole text if there is none; what
			// follows the colon is not compared.
			messages.push_back(text.substr(0, text.find(':')));
			EXPECT_EQ(entry->GetObject(), &rig.m_oTrigger) << "reported on the object holding the signal";
		}
		EXPECT_EQ(messages, row.m_asMessages);
	}
	EXPECT_EQ(oCTRegisterClass<oCBasicHeroAiMoveCall>::MetaClass()->CopyCreateObject(rig.m_pCall), nullptr) << "copies are refused";
}

namespace
{
	// Every stored field away from its default; the calls and the test only
	// up to the minor given (a form of an older minor holds none after).
	void oFillStoredHero(oCBasicHeroGo& saved, unsigned minor)
	{
		saved.m_fWalkSpeed = 1.5f;
		saved.m_fTurnSpeed = 2.f;
		saved.GrabCharacter().m_fFallSpeed = 20.f;
		saved.m_bUsePhysicCharacter = true;
		saved.m_bTankSteering = true;
		saved.m_fRunSpeed = 4.f;
		saved.m_bBodyVisible = false;
		saved.m_v2StickSmoothing = oCVec2(3.f, 4.f);
		saved.m_bStickControl = false;
		saved.m_pNormalCamera.SetTargetName(oCTStrLiteral<char>("level:Follow"));
		saved.m_pAimMarker.SetTargetName(oCTStrLiteral<char>("level:Marker"));
		saved.m_rTurnAnim = oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("Turn.anim"));
		saved.m_fDetectorReach = 5.f;
		saved.m_fRunThreshold = 0.7f;
		saved.m_arExtraAnims.SetLength(2);
		// The limits from here on match the minors expected in the test below: 9 for the jump
		// signal, 12 for the probe, 13 for the end of the aim and 14 for the end of the move.
		if (minor >= 9)
			oListen(saved.m_oJumpSignal, "jump");
		if (minor >= 12)
			saved.m_oControlProbe.SetTest(oNew<oCHeroTestAnswer>());
		if (minor >= 13)
			oListen(saved.m_oAimEndedSignal, "aim ended");
		if (minor >= 14)
			oListen(saved.m_oMoveDoneSignal, "done");
	}
} // namespace

TEST(BasicHeroGoStored, RoundTripsAndEveryMinor)
{
	oCBasicHeroGo saved;
	oFillStoredHero(saved, oCBasicHeroGo::c_uMinor);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCBasicHeroGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(saved, binary), binary));
		EXPECT_EQ(back.m_fWalkSpeed, 1.5f);
		EXPECT_EQ(back.GrabCharacter().m_fFallSpeed, 20.f);
		EXPECT_EQ(back.m_v2StickSmoothing, oCVec2(3.f, 4.f));
		EXPECT_EQ(std::string(back.m_pAimMarker.GetTargetName().GetPtr()), "level:Marker");
		EXPECT_EQ(back.m_arExtraAnims.GetLength(), 2u);
		EXPECT_NE(back.m_oControlProbe.GetTest(), nullptr);
		EXPECT_EQ(back.m_oMoveDoneSignal.GetGameCalls().GetLength(), 1u);
	}
	// Older minors stored a prefix: the form cut after each minor's last
	// field (a named line, then that many lines more) reads with the rest
	// at their defaults.
	struct
	{
		// A minor may be cut relative to an earlier field: minor 6 ends six lines after the one
		// with m_bStickControl. A line added to the stored form between the named field and the
		// cut shifts the count.
		unsigned m_uMinor;
		char const* m_szLastLine;
		unsigned m_uMore;
	} const cuts[] = {
		{0, "|m_bUsePhysicCharacter=", 0},
		{1, "|m_bUsePhysicCharacter=", 0},
		{2, "|m_bTankSteering=", 0},
		{3, "|m_fRunSpeed=", 0},
		{4, "|m_bBodyVisible=", 2},
		{5, "|m_bStickControl=", 0},
		{6, "|m_bStickControl=", 6},
		{7, "|m_bStickControl=", 8},
		{8, "|m_fDetectorReach=", 0},
		{9, "|m_fDetectorReach=", 17},
		{10, "|m_fRunThreshold=", 0},
		{11, "|m_fRunThreshold=", 5},
		{12, "|m_fRunThreshold=", 9},
		{13, "|m_fRunThreshold=", 18},
		{14, "|m_fRunThreshold=", 23},
	};
	for (auto const& cut : cuts)
	{
		unsigned const m = cut.m_uMinor;
		SCOPED_TRACE("minor " + std::to_string(m));
		oCBasicHeroGo old;
		oFillStoredHero(old, m);
		std::string const text = oTestSaveObject(old, false);
		oCBasicHeroGo back;
		// The text is first turned into the older minor and then loses the lines past the cut. No
		// field list is passed, because the cut is what removes the newer fields.
		ASSERT_TRUE(oTestLoadObject(back, oTestCutAfter(oTestAsMinor(text, "oCBasicHeroGo", m, nullptr, 0), cut.m_szLastLine, cut.m_uMore), false));
		EXPECT_EQ(back.m_fTurnSpeed, 2.f);
		EXPECT_TRUE(back.m_bUsePhysicCharacter);
		EXPECT_EQ(back.m_bTankSteering, m >= 2);
		EXPECT_EQ(back.m_fRunSpeed, m >= 3 ? 4.f : 2.f);
		EXPECT_EQ(back.m_v2StickSmoothing, m >= 4 ? oCVec2(3.f, 4.f) : oCVec2(0.f, 0.f));
		EXPECT_EQ(back.m_bStickControl, m < 5);
		EXPECT_EQ(back.m_pNormalCamera.IsEmpty(), m < 6);
		EXPECT_EQ(back.m_rTurnAnim.IsEmpty(), m < 7);
		EXPECT_EQ(back.m_fDetectorReach, m >= 8 ? 5.f : 10.f);
		EXPECT_EQ(back.m_oJumpSignal.GetGameCalls().GetLength(), m >= 9 ? 1u : 0u);
		EXPECT_EQ(back.m_fRunThreshold, m >= 10 ? 0.7f : 0.6f);
		EXPECT_EQ(back.m_arExtraAnims.GetLength(), m >= 11 ? 2u : 0u);
		EXPECT_EQ(back.m_oControlProbe.GetTest() != nullptr, m >= 12);
		EXPECT_EQ(back.m_oAimEndedSignal.GetGameCalls().GetLength(), m >= 13 ? 1u : 0u);
		EXPECT_EQ(back.m_oMoveDoneSignal.GetGameCalls().GetLength(), m >= 14 ? 1u : 0u);
	}
	std::string broken = oTestSaveObject(saved, false);
	// The 13 characters are exactly the searched text, which relies on the run speed of 4 set by
	// oFillStoredHero. If it were absent, replace would throw on npos.
	broken.replace(broken.find("m_fRunSpeed=4"), 13, "m_fRunSpeed=inf");
	oCBasicHeroGo refused;
	EXPECT_FALSE(oTestLoadObject(refused, broken, false)) << "a speed that is not finite";
}
