// Character move and look-at: a steering published by a test component turns
// into walking; headings, strafing, teleports, the ground height; the
// look-at's turn toward a direction or a target.
#include <gtest/gtest.h>

#include <cmath>

#include "GameEntity/Move/oEntityCpntCharacterMove.h"
#include "GameEntity/Move/oEntityCpntLookAt.h"
#include "GameEntity/oEntity.h"
#include "Logic/LogicTestTypes.h"

namespace
{
	constexpr float c_fPi = 3.14159265f;

	// A walker whose steering (and look-at) come from test component "Steer"
	// ("Look"), published by hand.
	struct oSWalker
	{
		explicit oSWalker(float minSpeed = 2.f, float maxSpeed = 6.f, bool strafe = false)
		{
			auto& move = oAddLogicEntry<oCEntityCpntCharacterMoveSettings>(m_oTemplate, "Move", true);
			move.m_fMinMoveSpeed = minSpeed;
			move.m_fMaxMoveSpeed = maxSpeed;
			move.m_fMoveAcceleration = 4.f;
			move.m_fSlowMoveAnimSpeed = 2.f;
			move.m_fFastMoveAnimSpeed = 6.f;
			move.m_bStrafe = strafe;
			move.m_oSteeringValuePicker.SetCpntAndSignal(oCTStr<char>("Steer"), c_iLogicVec3);
			move.m_oLookAtValuePicker.SetCpntAndSignal(oCTStr<char>("Look"), c_iLogicVec3);
			m_oTemplate.Add("Steer", true);
			m_oTemplate.Add("Look", true);
			m_pEntity = &m_oWorld.Spawn(m_oTemplate.Register());
			m_oWorld.Frame(0.f);
			m_pRatio = std::make_unique<oCLogicValueSpy>(Move(), oCEntityCpntCharacterMove::c_iSpeedRatioSignalId);
			m_pStrafe = std::make_unique<oCLogicValueSpy>(Move(), oCEntityCpntCharacterMove::c_iStrafeSignalId);
		}
		oCEntityCpntCharacterMove& Move() { return *static_cast<oCEntityCpntCharacterMove*>(oLogicCpnt(*m_pEntity, "Move")); }
		void Steer(oCVec3 const& v) { static_cast<oCTestCpnt*>(oLogicCpnt(*m_pEntity, "Steer"))->Publish(oCEntityValueUnion(v)); }
		void Look(oCVec3 const& v) { static_cast<oCTestCpnt*>(oLogicCpnt(*m_pEntity, "Look"))->Publish(oCEntityValueUnion(v)); }

		oSEntityWorld m_oWorld;
		oSTestTemplate m_oTemplate;
		oCEntity* m_pEntity = nullptr;
		std::unique_ptr<oCLogicValueSpy> m_pRatio;
		std::unique_ptr<oCLogicValueSpy> m_pStrafe;
	};
} // namespace

// From rest a steady (1, 0, 0) starts at the minimum, then gains 4 x dt a
// step up to the maximum; reversing it falls back to Static.
TEST(MoveWalk, AcceleratesThenStops)
{
	oSWalker w;
	float const dt = 0.02f; // one entity sub-step a frame
	w.Steer(oCVec3(1.f, 0.f, 0.f));
	w.m_oWorld.Frame(dt);
	EXPECT_EQ(w.Move().GetState(), oCEntityCpntCharacterMove::EState::Move);
	EXPECT_NEAR(w.Move().GetVelocity().m_fX, 2.f, 1e-5f) << "entered Move at (2, 0, 0)";
	EXPECT_NEAR(w.Move().GetCurSpeed(), 2.f, 1e-5f);
	for (int i = 1; i <= 60; ++i)
	{
		w.m_oWorld.Frame(dt);
		ASSERT_NEAR(w.Move().GetCurSpeed(), std::fmin(6.f, 2.f + 4.f * dt * i), 1e-4f) << i;
	}
	EXPECT_NEAR(w.Move().GetVelocity().m_fX, 6.f, 1e-4f);
	EXPECT_GT(w.m_pEntity->GetPosition().m_fX, 2.f) << "the modifier moved the entity";

	w.Steer(oCVec3(-1.f, 0.f, 0.f));
	int steps = 0;
	while (w.Move().GetState() == oCEntityCpntCharacterMove::EState::Move && steps < 100)
	{
		w.m_oWorld.Frame(dt);
		++steps;
	}
	EXPECT_EQ(w.Move().GetState(), oCEntityCpntCharacterMove::EState::Static) << "a reversed steering (-1 < -0.5) stops it";
	EXPECT_NEAR(steps, 50, 1) << "6 down to 2 at 4 m/s^2 is 1 s (the last step by rounding)";
	EXPECT_EQ(w.Move().GetVelocity().GetSquareNorm(), 0.f);
}

TEST(MoveWalk, RatioHeadingsAndTeleport)
{
	{
		SCOPED_TRACE("min = max: ratio 1, the fast animation speed");
		oSWalker w(3.f, 3.f);
		w.Steer(oCVec3(0.f, 0.f, 1.f));
		w.m_oWorld.Frame(0.02f);
		w.m_oWorld.Frame(0.02f);
		EXPECT_EQ(w.m_pRatio->Text(), "1");
		oCLogicValueSpy rate(w.Move(), oCEntityCpntCharacterMove::c_iPlayRateSignalId);
		w.m_oWorld.Frame(0.02f);
		EXPECT_EQ(rate.Text(), "0.5") << "3 m/s over the fast 6";
	}
	{
		SCOPED_TRACE("z exactly 0, x < 0: heading -pi/2");
		EXPECT_FLOAT_EQ(oMoveHeading(-1.f, 0.f), -c_fPi / 2.f);
		EXPECT_FLOAT_EQ(oMoveHeading(1.f, 0.f), c_fPi / 2.f);
		oSWalker w;
		w.Steer(oCVec3(-1.f, 0.f, 0.f));
		w.m_oWorld.Frame(0.02f);
		EXPECT_NEAR(w.Move().GetVelocity().m_fX, -2.f, 1e-5f);
	}
	{
		SCOPED_TRACE("a teleport zeroes the speed; the next step clamps it to the minimum");
		oSWalker w;
		w.Steer(oCVec3(1.f, 0.f, 0.f));
		for (int i = 0; i < 5; ++i)
			w.m_oWorld.Frame(0.1f);
		ASSERT_GT(w.Move().GetCurSpeed(), 3.f);
		w.m_pEntity->Teleport(oCVec3(5.f, 0.f, 5.f), oMoveHeadingRotation(1.f));
		EXPECT_EQ(w.Move().GetCurSpeed(), 0.f);
		EXPECT_NEAR(w.Move().GetFacing(), 1.f, 1e-5f) << "the facing snaps to the new orientation";
	}
	{
		SCOPED_TRACE("no ground query: the entity's own height, never the lowest float");
		oSWalker w;
		w.m_pEntity->SetPosition(oCVec3(0.f, -0.25f, 0.f));
		EXPECT_FLOAT_EQ(w.Move().GetGroundYPos(true), -0.25f);
	}
}

// Strafing along +Z while looking along +X: a strafe angle of -pi/2, and
// the facing turns toward +pi/2 at the turn settings' rate.
TEST(MoveWalk, Strafe)
{
	oSWalker w(2.f, 6.f, true);
	w.Steer(oCVec3(0.f, 0.f, 1.f));
	w.Look(oCVec3(1.f, 0.f, 0.f));
	w.m_oWorld.Frame(0.05f);
	w.m_oWorld.Frame(0.05f);
	ASSERT_EQ(w.Move().GetState(), oCEntityCpntCharacterMove::EState::Move);
	EXPECT_NEAR(w.Move().GetVelocity().m_fZ, w.Move().GetCurSpeed(), 1e-4f) << "still travelling along +Z";
	float strafe = 0.f;
	std::sscanf(w.m_pStrafe->Text().substr(w.m_pStrafe->Text().rfind(' ') + 1).c_str(), "%f", &strafe);
	EXPECT_NEAR(strafe, -c_fPi / 2.f, 1e-4f);
	float const facing = w.Move().GetFacing();
	EXPECT_GT(facing, 0.f);
	EXPECT_LE(facing, c_fPi * 0.1f + 1e-4f) << "at most pi rad/s for 0.1 s";
	for (int i = 0; i < 60; ++i)
		w.m_oWorld.Frame(0.05f);
	EXPECT_NEAR(w.Move().GetFacing(), c_fPi / 2.f, 5e-3f) << "braking within the brake angle";
}

// The look-at's target heading from a direction or a target position.
TEST(MoveWalk, LookAt)
{
	struct oSCase
	{
		char const* m_szReason;
		oCVec3 m_v3Direction;
		float m_fStart;
		float m_fAfterOneStep; // at pi rad/s for 0.1 s, then turned fully
		float m_fEnd;
	} const cases[] = {
		{"(1, 5, 0): +X, Y ignored", oCVec3(1.f, 5.f, 0.f), 0.f, 0.1f * c_fPi, c_fPi / 2.f},
		{"straight behind, a little left: turns the short way (negative)", oCVec3(-0.01f, 0.f, -1.f), 0.f, -0.1f * c_fPi, -c_fPi + 0.01f},
		{"zero direction: keeps the heading it had at activation", oCVec3(0.f, 0.f, 0.f), 0.5f, 0.f, 0.f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSEntityWorld world;
		oSTestTemplate t;
		auto& look = oAddLogicEntry<oCEntityCpntLookAtSettings>(t, "LookAt", true);
		look.m_oLookDirection.GrabDefaultValue().SetValue(c.m_v3Direction);
		look.m_oTurnSettings.m_fMaxSpeed = c_fPi;
		look.m_oTurnSettings.m_fBrakeDist = 0.f;
		oCEntity& e = world.Spawn(t.Register());
		// Pitched and headed at the start: the pitch goes in the first step.
		oCQuaternion pitched;
		pitched.SetFromAxisAngle(oCVec3(1.f, 0.f, 0.f), 0.4f);
		e.SetOrientation(oMoveHeadingRotation(c.m_fStart) * pitched);
		world.Frame(0.f);
		world.Frame(0.1f);
		auto const& turn = static_cast<oCEntityCpntLookAt*>(oLogicCpnt(e, "LookAt"))->GetTurn();
		EXPECT_NEAR(turn.GetCurAngle(), c.m_fAfterOneStep, 0.02f);
		oCQuaternion const q = e.GetOrientation();
		EXPECT_NEAR(q.m_fX, 0.f, 1e-6f) << "pitch dropped";
		EXPECT_NEAR(q.m_fZ, 0.f, 1e-6f);
		for (int i = 0; i < 30; ++i)
			world.Frame(0.1f);
		EXPECT_NEAR(turn.GetCurAngle(), c.m_fEnd, 1e-3f);
	}
}
