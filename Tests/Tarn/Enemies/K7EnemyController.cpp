// The enemy controller and the behaviour base on spawned enemies stepped at
// 1/60 s: the relays from the current behaviour to the movement values,
// the alert ratio and alert position rules, the move dead band, the slot
// of the current behaviour, the reach test, the pre-update's order, and an
// enemy without hit points or physics left inert.
#include <gtest/gtest.h>

#include "Basis/oGameReport.h"
#include "Enemies/K7EnemyWorld.h"

oIMetaClass const* oCK7TestBehaviorSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7TestBehavior>::MetaClass(); }
void oCK7TestBehaviorSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7TestBehaviorSettings)
void oCK7TestBehavior::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7TestBehavior)

namespace
{
	struct K7Enemy
	{
		K7EnemyWorld m_oWorld;
		oCEntity* m_pEntity = nullptr;
		oCK7EntityCpntCrazyEnemyController* m_pBrain = nullptr;
		oCK7TestBehavior* m_pWalk = nullptr;

		explicit K7Enemy(oCVec3 const& at = oCVec3(1.f, 0.f, 1.f))
		{
			oCEntitySettingsGo& model = m_oWorld.AddEnemyModel("Grunt");
			m_pEntity = &m_oWorld.Spawn(model, at);
			m_pBrain = K7EnemyWorld::Find<oCK7EntityCpntCrazyEnemyController>(*m_pEntity, "Brain");
			m_pWalk = K7EnemyWorld::Find<oCK7TestBehavior>(*m_pEntity, "Walk");
		}
	};
	oCVec3 const c_v3At(1.f, 0.f, 1.f);
} // namespace

// Base switches its state on, which switches the behaviour on; the
// behaviour holds the slot and what it publishes reaches the movement.
TEST(K7EnemyController, BaseDrivesTheBehaviourAndRelaysItsValues)
{
	K7Enemy e;
	ASSERT_TRUE(e.m_pBrain && e.m_pWalk);
	EXPECT_FALSE(e.m_pBrain->IsInert());
	EXPECT_TRUE(e.m_pBrain->IsStateBase());
	EXPECT_TRUE(e.m_pWalk->IsActivated());
	EXPECT_EQ(e.m_pBrain->GetCurrentBehavior(), e.m_pWalk);
	K7SignalTrace trace;
	trace.Watch(*e.m_pBrain, {272380233, 279640045, 294074724});
	e.m_pWalk->SetPosToMove(oCVec3(5.f, 0.f, 1.f));
	e.m_pWalk->SetDirectionToLook(oCVec3(0.f, 0.f, 2.f));
	ASSERT_EQ(trace.Ids(), (std::vector<int>{294074724, 272380233, 279640045}))
		<< "285597043 then 285597055 from SetPosToMove, then 285597056";
	EXPECT_FALSE(trace.m_aoEntries[0].m_oValue.GetBool());
	EXPECT_EQ(trace.m_aoEntries[1].m_oValue.GetVec3().m_fX, 5.f);
	EXPECT_EQ(trace.m_aoEntries[2].m_oValue.GetVec3().m_fZ, 2.f) << "the received value, not normalised";
	EXPECT_FLOAT_EQ(e.m_pBrain->GetLookAtDirection().m_fZ, 1.f) << "stored normalised";
	// Leaving Base releases the signals: false on 294074724, and the
	// behaviour's values no longer reach the controller.
	trace.m_aoEntries.clear();
	e.m_pBrain->SetStateAsAttack();
	EXPECT_FALSE(e.m_pWalk->IsActivated());
	EXPECT_EQ(e.m_pBrain->GetCurrentBehavior(), nullptr);
	ASSERT_EQ(trace.Ids(), (std::vector<int>{294074724}));
	e.m_pWalk->SetPosToMove(oCVec3(9.f, 0.f, 9.f));
	EXPECT_EQ(trace.m_aoEntries.size(), 1u);
}

TEST(K7EnemyController, AlertRatioAndAlertPosition)
{
	K7Enemy e;
	K7SignalTrace trace;
	trace.Watch(*e.m_pBrain, {280241077, 280241021, 280750010, 277910384});
	e.m_pBrain->UpdateAlertRatioTimer(0.5f);
	ASSERT_EQ(trace.Ids(), (std::vector<int>{280241077, 280241021})) << "0 to 0.5: the ratio, and positive";
	trace.m_aoEntries.clear();
	e.m_pBrain->AddToAlertRatio(0.5f);
	ASSERT_EQ(trace.Ids(), (std::vector<int>{280241077, 280750010})) << "0.5 to 1.0: no 280241021";
	EXPECT_EQ(trace.m_aoEntries[0].m_oValue.GetFloat(), 1.f);
	EXPECT_TRUE(trace.m_aoEntries[1].m_oValue.GetBool());
	trace.m_aoEntries.clear();
	e.m_pBrain->AddToAlertRatio(0.5f);
	EXPECT_TRUE(trace.m_aoEntries.empty()) << "clamped at 1: unchanged, nothing sent";
	e.m_pBrain->UpdateAlertPos(oCVec3(0.f, 0.f, 0.f));
	ASSERT_EQ(trace.Ids(), (std::vector<int>{277910384}));
	EXPECT_EQ(trace.m_aoEntries[0].m_oValue.GetVec3().m_fX, c_v3At.m_fX) << "exactly the origin: the enemy's own position";
	e.m_pBrain->UpdateAlertPos(oCVec3(0.f, 0.f, 1e-6f));
	EXPECT_EQ(e.m_pBrain->GetAlertPos().m_fZ, 1e-6f) << "only exactly zero means unset";
}

TEST(K7EnemyController, MoveDeadBand)
{
	struct
	{
		float m_fStep; // on every axis from the last position
		bool m_bSent;
		char const* m_szWhy;
	} const rows[] = {
		{0.04f, true, "0.04 per axis is 0.069 away: past 0.05 in length"},
		{0.02f, false, "0.02 per axis is 0.035 away: inside the band"},
		{0.06f, true, "past the band on each axis"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7Enemy e;
		K7SignalTrace trace;
		trace.Watch(*e.m_pBrain, {272380233});
		oCVec3 const from = e.m_pBrain->GetPosToMove();
		e.m_pBrain->_SetPosToMove(oCEntityValueUnion(from + oCVec3(row.m_fStep, row.m_fStep, row.m_fStep)));
		EXPECT_EQ(trace.m_aoEntries.size(), row.m_bSent ? 1u : 0u);
	}
	K7Enemy e;
	K7SignalTrace trace;
	trace.Watch(*e.m_pBrain, {272380233});
	e.m_pBrain->_SetPosToMove(oCEntityValueUnion(oCVec3(0.f, 0.f, 0.f)));
	EXPECT_TRUE(trace.m_aoEntries.empty()) << "an exact zero is stored, not sent";
	EXPECT_EQ(e.m_pBrain->GetPosToMove().m_fX, 0.f);
}

// The second behaviour finds the slot taken: it deactivates itself and the
// slot stays the first's; unset clears whatever behaviour is passed.
TEST(K7EnemyController, OneCurrentBehaviour)
{
	K7Enemy e;
	auto* other = K7EnemyWorld::Find<oCK7TestBehavior>(*e.m_pEntity, "Other");
	ASSERT_TRUE(other);
	oIEntityCpnt::SafeActivate(other);
	EXPECT_FALSE(other->IsActivated());
	EXPECT_EQ(e.m_pBrain->GetCurrentBehavior(), e.m_pWalk);
	e.m_pBrain->UnsetCurrentBehavior(*other);
	EXPECT_EQ(e.m_pBrain->GetCurrentBehavior(), nullptr) << "cleared though another was passed";
}

// Reaching sends false, the enemy's position, true; a reached enemy pushed
// away republishes where it is and keeps the flag; the controller stops on
// the reach (its move target becomes its position).
TEST(K7EnemyController, ReachTraceAndPushedEnemy)
{
	K7Enemy e;
	e.m_pWalk->SetPosToMove(oCVec3(4.f, 0.f, 1.f));
	e.m_oWorld.Frame();
	K7SignalTrace trace;
	trace.Watch(*e.m_pWalk, {285597043, 285597055});
	e.m_pEntity->SetPosition(oCVec3(3.9f, 5.f, 1.f)); // 0.1 m away horizontally, 5 m up
	e.m_oWorld.Frame();
	ASSERT_EQ(trace.Ids(), (std::vector<int>{285597043, 285597055, 285597043}));
	EXPECT_FALSE(trace.m_aoEntries[0].m_oValue.GetBool());
	EXPECT_EQ(trace.m_aoEntries[1].m_oValue.GetVec3().m_fX, 3.9f) << "the enemy's own position";
	EXPECT_TRUE(trace.m_aoEntries[2].m_oValue.GetBool());
	EXPECT_TRUE(e.m_pWalk->IsTargetReached());
	EXPECT_EQ(e.m_pBrain->GetPosToMove().m_fX, 3.9f);
	trace.m_aoEntries.clear();
	e.m_pEntity->SetPosition(oCVec3(8.9f, 5.f, 1.f));
	e.m_oWorld.Frame();
	ASSERT_EQ(trace.Ids(), (std::vector<int>{285597055})) << "pushed 5 m: republished, no reset";
	EXPECT_EQ(trace.m_aoEntries[0].m_oValue.GetVec3().m_fX, 8.9f);
	EXPECT_TRUE(e.m_pWalk->IsTargetReached());
}

// Each pre-update: the state's update, the cooldown (may go negative),
// then the movement coefficient (Base scales it by 0.65).
TEST(K7EnemyController, PreUpdateOrder)
{
	K7Enemy e;
	e.m_oWorld.Frame();
	K7SignalTrace trace;
	trace.Watch(*e.m_pBrain, {280247690, 277115186});
	e.m_oWorld.Frame();
	ASSERT_EQ(trace.Ids(), (std::vector<int>{280247690, 277115186}));
	EXPECT_LT(trace.m_aoEntries[0].m_oValue.GetFloat(), 0.f);
	EXPECT_FLOAT_EQ(trace.m_aoEntries[1].m_oValue.GetFloat(), 0.65f);
	e.m_pBrain->SetStateAsAggro();
	EXPECT_FLOAT_EQ(e.m_pBrain->GetAttackCooldown(), 5.f) << "entering Aggro starts the cooldown";
	EXPECT_FALSE(e.m_pBrain->IsAttackPossible());
	EXPECT_TRUE(e.m_pBrain->IsMovingToAttackOrIsAttackingOrIsInAttackCooldown());
}

// Without hit points or physics the controller stays inert: no state, no
// crash, the template's check says why.
TEST(K7EnemyController, InertWithoutHitPointsOrPhysics)
{
	for (bool hp : {false, true})
	{
		SCOPED_TRACE(hp ? "no physics" : "no hit points");
		K7EnemyWorld world;
		oCEntitySettingsGo& model = world.AddEnemyModel("Broken", hp, !hp);
		testing::internal::CaptureStderr();
		oCEntity& entity = world.Spawn(model);
		std::string const err = testing::internal::GetCapturedStderr();
		EXPECT_NE(err.find("inert"), std::string::npos) << err;
		auto* brain = K7EnemyWorld::Find<oCK7EntityCpntCrazyEnemyController>(entity, "Brain");
		ASSERT_TRUE(brain);
		EXPECT_TRUE(brain->IsInert());
		EXPECT_FALSE(brain->HasState());
		brain->SetStateAsAggro();
		EXPECT_FALSE(brain->HasState());
		world.Frame();
		oCGameReport report;
		oCEntitySettings const& settings = model.GetEntitySettings();
		settings.FindFirstEntityCpntSettings(oCHashId("Brain"), false)->GameCheck(oSGameCheck::PreStart, report, settings);
		EXPECT_EQ(report.GetEntryCount(oSGameReportLevel::Error), 1u);
	}
}

// The cinematics find the enemy's controller as a cinematic character.
TEST(K7EnemyController, IsACinematicCharacter)
{
	K7Enemy e;
	EXPECT_EQ(oIK7CinematicCharacter::GrabCinematicCharacterFromEntity(e.m_pEntity, nullptr, nullptr),
		static_cast<oIK7CinematicCharacter*>(e.m_pBrain));
}

// The requests other components make: the target position, the buffs, a
// chase; and which signal answers an id.
TEST(K7EnemyController, RequestsAndSignals)
{
	K7Enemy e;
	K7SignalTrace trace;
	trace.Watch(*e.m_pBrain, {277910384, 282493648, 282493647});
	oCVec3 const at = e.m_pEntity->GetPosition();
	e.m_pBrain->UpdateTargetPos(at + oCVec3(0.f, 0.f, 1e-3f));
	EXPECT_TRUE(trace.m_aoEntries.empty()) << "within 3e-6 squared of the enemy: ignored";
	e.m_pBrain->UpdateTargetPos(at + oCVec3(3.f, 0.f, 4.f));
	ASSERT_EQ(trace.Ids(), (std::vector<int>{277910384, 282493648, 282493647})) << "alert position, distance, direction";
	EXPECT_FLOAT_EQ(trace.m_aoEntries[1].m_oValue.GetFloat(), 5.f);
	EXPECT_FLOAT_EQ(trace.m_aoEntries[2].m_oValue.GetVec3().m_fX, 0.6f);

	oCEntityCpntHitPoint* hp = e.m_pBrain->GetHitPoint();
	ASSERT_TRUE(hp);
	hp->LoseHitPoints(4.f);
	e.m_pBrain->SetIsHealthBuffed(true, 2.f);
	EXPECT_FLOAT_EQ(hp->GetMaxHitPoint(), 20.f);
	EXPECT_FLOAT_EQ(hp->GetHitPoint(), 20.f) << "refilled";
	e.m_pBrain->SetIsHealthBuffed(false, 2.f);
	EXPECT_FLOAT_EQ(hp->GetMaxHitPoint(), 10.f);
	EXPECT_FLOAT_EQ(hp->GetHitPoint(), 10.f) << "capped at the starting maximum";

	e.m_pBrain->SetIsChased(true);
	EXPECT_TRUE(e.m_pBrain->IsStateFleeing());
	EXPECT_TRUE(e.m_pBrain->IsInIncapacitantState());
	e.m_pBrain->SetStateAsDead(oSEntityCpntEnemyDeathType::Normal);
	EXPECT_FALSE(e.m_pBrain->IsInControl());
	EXPECT_FALSE(e.m_pBrain->IsGrabbable());

	EXPECT_EQ(e.m_pBrain->GrabValueSignal(oIK7CinematicCharacter::c_iDestinationSignalId),
		e.m_pBrain->CinematicCharacterGrabValueSignal(oIK7CinematicCharacter::c_iDestinationSignalId))
		<< "ids it does not publish go to the mix-in first";
	EXPECT_NE(e.m_pBrain->GrabValueSignal(oCK7EntityCpntHittable::c_aiElementSignalIds[0]), nullptr) << "then to the hittable";
}
