// The partner machine in a fight, on a game scene's entities built here:
// Brannic driven by player one, Gorvald by the computer with a state
// component for each of his 52 state links ("S0".."S51", all off at start),
// the auto-snap state "Snap", the partner's attack-target detector and the
// first snap detector, and dummy targets carrying positioning nodes. The
// state components stand for the animations: a test switches one off
// where the animation would end. Attacks only in combat and on something
// seen, the light attack's 2 s limit, the attack delay's mean over many
// attacks with the seeded generator, the glide to a snap target, a hit in
// the middle of an attack, and the switch to the partner machine of a
// downed hero.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "Input/oInputModule.h"
#include "HeroTestObjects.h"
#include "K7GameSceneFixture.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCPartnerCtl;
	typedef oCK7EntityCpntHeroControllerSettings oCPartnerSettings;
	constexpr float c_fPartnerDt = 1.f / 60.f;
	constexpr unsigned c_uPartnerAttackState = 47, c_uPartnerHitState = 17;

	// Every int a signal carried.
	struct oSPartnerInts
	{
		std::vector<int> m_aiValues;
		void On(oCEntityValueUnion const& v) { m_aiValues.push_back(v.GetInt()); }
	};
} // namespace

class K7HeroPartnerFight : public K7GameSceneFixture
{
protected:
	void SetUp() override
	{
		K7GameSceneFixture::SetUp();
		if (HasFatalFailure())
			return;
		oCK7HeroRandom::Seed(11);
		m_oScene.GameStart();
		m_oScene.SetBrannicPlayer1(true);
		// Player one's Brannic, 2 behind.
		auto* brannic = oHeroTestNew<oCPartnerSettings>("Controller");
		m_oBrannic.m_pEntity = Spawn(Template({brannic}));
		m_oBrannic.m_pController = Find<oCPartnerCtl>(*m_oBrannic.m_pEntity);
		m_oBrannic.m_pEntity->Teleport(oCVec3(0.f, 0.f, -2.f), oCQuaternion::Identity);
		// The computer's Gorvald at the origin facing +Z, seeing attack
		// targets within 2 and snap targets within 4.
		auto* gorvald = oHeroTestNew<oCPartnerSettings>("Controller");
		gorvald->m_bIsGorvald = true;
		gorvald->m_oLinkToHitPoint.SetCpntName(oCTStrLiteral<char>("HP"));
		gorvald->m_oLinkToAIAttackTargetGpnDetector.SetCpntName(oCTStrLiteral<char>("AITargets"));
		gorvald->m_oLinkToAutoSnapGpnDetector0.SetCpntName(oCTStrLiteral<char>("Snap0"));
		gorvald->m_oLinkToAILightAttackAutoSnapState.SetCpntName(oCTStrLiteral<char>("Snap"));
		std::vector<oIEntityCpntSettings*> cpnts = {gorvald};
		std::vector<oIEntityCpntSettings*> inactive;
		oHeroTestStates(*gorvald, cpnts, inactive);
		auto* snap = oHeroTestNew<oCEntityCpntStateSettings>("Snap");
		cpnts.push_back(snap);
		inactive.push_back(snap);
		auto* hp = oHeroTestNew<oCEntityCpntHitPointSettings>("HP");
		hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(10.f);
		cpnts.push_back(hp);
		cpnts.push_back(oHeroTestDetector("AITargets", 2.f));
		cpnts.push_back(oHeroTestDetector("Snap0", 4.f));
		m_oGorvald.m_pEntity = Spawn(Template(cpnts, inactive));
		m_oGorvald.m_pController = Find<oCPartnerCtl>(*m_oGorvald.m_pEntity);
		m_oGorvald.m_pHitPoint = Find<oCEntityCpntHitPoint>(*m_oGorvald.m_pEntity);
		m_oGorvald.m_pEntity->Teleport(oCVec3(0.f, 0.f, 0.f), oCQuaternion::Identity);
		Step();
		ASSERT_FALSE(Partner().m_bPlayerMachineActive) << "without the first pad in solo play";
		ASSERT_EQ(Partner().GetPartner(), m_oBrannic.m_pEntity);
	}
	void Step(float dt = c_fPartnerDt)
	{
		m_oTime.Increment(dt);
		m_oInput.StepRun(m_oTime);
		m_oScene._GameUpdate(m_oTime, oSUpdateOptions());
	}
	oCPartnerCtl& Partner() { return *m_oGorvald.m_pController; }
	std::string State() { return Partner().GetPartnerStateName(); }
	oIEntityCpnt* Cpnt(unsigned i) { return Partner().GetStateCpnt(i); }
	oIEntityCpnt* SnapCpnt() { return m_oGorvald.m_pEntity->FindFirstEntityCpnt(oCHashId("Snap"), false); }
	// A dummy target: a positioning node (radius 0.3) on an entity of its own.
	oCEntity& Target(oCVec3 const& at)
	{
		auto* gpn = oHeroTestNew<oCEntityCpntGpnSettings>("Gpn");
		gpn->m_oRadius.GrabDefaultValue().SetValue(0.3f);
		oCEntity* e = Spawn(Template({gpn}));
		e->SetPosition(at);
		return *e;
	}
	void Combat() { m_oScene.PlayerMadeCombatAction(1e6f); }

	oSHero m_oBrannic, m_oGorvald;
};

TEST_F(K7HeroPartnerFight, AttacksOnlyInCombatOnWhatItSees)
{
	oCEntity& target = Target(oCVec3(0.f, 0.f, 0.4f)); // seen, too near to glide to
	struct oSRow
	{
		bool m_bCombat;
		oCVec3 m_v3Target;
		char const* m_szState;
		char const* m_szWhy;
	} const rows[] = {
		{false, oCVec3(0.f, 0.f, 0.4f), "_AIStateFollow", "out of combat: no attack on a target at hand"},
		{true, oCVec3(0.f, 0.f, 30.f), "_AIStateFollow", "in combat, nothing seen: no attack"},
		{true, oCVec3(0.f, 0.f, 0.4f), "_AIStateLightAttack", "in combat, a target at hand: the light attack"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		target.SetPosition(row.m_v3Target);
		Step(); // the detectors see the node where it is now
		if (row.m_bCombat)
			Combat();
		for (int i = 0; i < 60; ++i)
			Step();
		EXPECT_EQ(State(), row.m_szState);
	}
	EXPECT_TRUE(Cpnt(c_uPartnerAttackState)->IsActivated());
	EXPECT_NEAR(Partner().GetAILastAttackTime(), m_oScene.GetTime().m_fCurrent, 1.1f) << "started within the last second";
	m_oBrannic.m_pController->SwitchToAIStateMachine(m_oTime);
	ASSERT_FALSE(m_oBrannic.m_pController->m_bPlayerMachineActive);
	m_oScene.GrabBrannic().m_pEntity = nullptr; // no partner any more
	Partner().ChangeStateToDefault();
	for (int i = 0; i < 60; ++i)
		Step();
	EXPECT_EQ(State(), "_AIStateFollow") << "without a partner: no attack";
}

TEST_F(K7HeroPartnerFight, LightAttackEndsAfterTwoSecondsOrWithItsComponent)
{
	Combat();
	oCEntity& target = Target(oCVec3(0.f, 0.f, 0.4f));
	Step();
	ASSERT_EQ(State(), "_AIStateLightAttack");
	target.SetPosition(oCVec3(0.f, 0.f, 30.f)); // nothing more to strike
	int frames = 1;
	while (State() == "_AIStateLightAttack" && frames < 300)
	{
		Step();
		++frames;
	}
	EXPECT_EQ(State(), "_AIStateFollow");
	EXPECT_NEAR(frames * c_fPartnerDt, 2.f, 2.5f * c_fPartnerDt) << "its component still on: ended just past 2 s";
	EXPECT_FALSE(Cpnt(c_uPartnerAttackState)->IsActivated()) << "the leave switched it off";

	target.SetPosition(oCVec3(0.f, 0.f, 0.4f));
	Step(); // seen there from the next frame
	Step();
	ASSERT_EQ(State(), "_AIStateLightAttack");
	target.SetPosition(oCVec3(0.f, 0.f, 30.f));
	Step();
	oIEntityCpnt::SafeDeactivate(Cpnt(c_uPartnerAttackState)); // the animation ended
	Step();
	EXPECT_EQ(State(), "_AIStateFollow") << "its component stopped: at once";
}

// The delay is drawn once per attack: the waits between attacks average
// the mean 0.7 s, each within the spread of 0.15 (a draw every frame would
// end most waits near 0.55 s).
TEST_F(K7HeroPartnerFight, AttackDelayIsDrawnOncePerAttack)
{
	Combat();
	Target(oCVec3(0.f, 0.f, 0.4f));
	oSPartnerInts index;
	Partner().GrabValueSignal(oCPartnerCtl::LightAttackIndex)->Add(&index, &oSPartnerInts::On);
	std::vector<float> starts;
	float last = Partner().GetAILastAttackTime();
	for (int frame = 0; frame < 60 * 200 && starts.size() < 200; ++frame)
	{
		Step();
		if (Partner().GetAILastAttackTime() != last)
		{
			last = Partner().GetAILastAttackTime();
			starts.push_back(last);
		}
		// Each attack's animation is short: it ends at once.
		if (Cpnt(c_uPartnerAttackState)->IsActivated())
			oIEntityCpnt::SafeDeactivate(Cpnt(c_uPartnerAttackState));
	}
	Partner().GrabValueSignal(oCPartnerCtl::LightAttackIndex)->Remove(&index, &oSPartnerInts::On);
	ASSERT_EQ(starts.size(), 200u);
	float sum = 0.f, lowest = 1e9f, highest = 0.f;
	for (size_t i = 1; i < starts.size(); ++i)
	{
		float const wait = starts[i] - starts[i - 1];
		sum += wait;
		lowest = std::fmin(lowest, wait);
		highest = std::fmax(highest, wait);
	}
	float const mean = sum / float(starts.size() - 1);
	// Waits end on the first frame past the drawn delay: half a frame more.
	EXPECT_NEAR(mean, 0.7f + 0.5f * c_fPartnerDt, 0.02f);
	EXPECT_GE(lowest, 0.55f - 1e-3f);
	EXPECT_LE(highest, 0.85f + c_fPartnerDt + 1e-3f);
	EXPECT_GT(highest - lowest, 0.2f) << "spread over the whole range";
	ASSERT_EQ(index.m_aiValues.size(), 200u) << "a chain index for each attack";
	int seen[3] = {};
	for (int i : index.m_aiValues)
	{
		ASSERT_GE(i, 0);
		ASSERT_LT(i, 3) << "only the three attacks of the chain without technic items";
		++seen[i];
	}
	for (int n : seen)
		EXPECT_GT(n, 40) << "each of them drawn";
}

// A target beyond the stop distance and within a snap detector's reach:
// the glide first, then the light attack; the glide's end makes the place
// it reached the target, unless a teleport is being counted down.
TEST_F(K7HeroPartnerFight, GlideToASnapTargetThenStrike)
{
	struct oSRow
	{
		float m_fBrannicZ;
		bool m_bTargetAtHero;
		char const* m_szWhy;
	} const rows[] = {
		{-2.f, true, "near the partner: the target is where the glide ended"},
		{-20.f, false, "20 away, a teleport counting down: the target is left alone"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_oGorvald.m_pEntity->Teleport(oCVec3(0.f, 0.f, 0.f), oCQuaternion::Identity);
		m_oBrannic.m_pEntity->Teleport(oCVec3(0.f, 0.f, row.m_fBrannicZ), oCQuaternion::Identity);
		Partner().ChangeStateToDefault();
		for (int i = 0; i < 60; ++i)
			Step(); // past any attack delay
		oCVec3 const targetBefore = Partner().GetAITargetPosition();
		Combat();
		oCEntity& enemy = Target(oCVec3(3.f, 0.f, 0.f));
		Step();
		ASSERT_EQ(State(), "_AIStateLightAttackAutoSnap");
		EXPECT_TRUE(SnapCpnt()->IsActivated());
		int frames = 0;
		while (State() == "_AIStateLightAttackAutoSnap" && frames < 120)
		{
			Step();
			++frames;
		}
		EXPECT_EQ(State(), "_AIStateLightAttack") << "after the glide";
		EXPECT_FALSE(SnapCpnt()->IsActivated());
		oCVec3 const at = m_oGorvald.m_pEntity->GetPosition();
		EXPECT_NEAR(at.m_fX, 2.5f, 0.05f) << "stopped 0.5 before the target";
		float const heading = std::atan2(m_oGorvald.m_pEntity->GetOrientation().ComputeAt().m_fX, m_oGorvald.m_pEntity->GetOrientation().ComputeAt().m_fZ);
		EXPECT_NEAR(heading, 3.14159265f / 2.f, 1e-3f) << "turned to it";
		oCVec3 const target = Partner().GetAITargetPosition();
		if (row.m_bTargetAtHero)
			EXPECT_NEAR(target.m_fX, at.m_fX, 0.05f);
		else
			EXPECT_EQ(target, targetBefore);
		enemy.SetPosition(oCVec3(0.f, 0.f, 50.f));
		Step();
	}
}

// A hit ends the attack at once (unless hits are held off); the hit state
// ends with its component and leaves the hero facing where the attacker
// struck from.
TEST_F(K7HeroPartnerFight, HitInTheMiddleOfAnAttack)
{
	Combat();
	Target(oCVec3(0.f, 0.f, 0.4f));
	Step();
	ASSERT_EQ(State(), "_AIStateLightAttack");
	oCEntity& attacker = Target(oCVec3(-3.f, 0.f, 0.f));
	oCK7Damage damage;
	damage.m_fDamage = 2.f;
	oCEntityHitData hit;
	hit.m_pDamage = &damage;
	hit.m_pAttacker = Find<oCEntityCpntGpn>(attacker);
	float const before = m_oGorvald.m_pHitPoint->GetHitPoint();
	--Partner().m_iHitPermission; // as a cinematic block does
	m_oGorvald.m_pEntity->OnHit(hit);
	EXPECT_EQ(State(), "_AIStateLightAttack") << "hits ignored while the hit counter is below 1";
	++Partner().m_iHitPermission;
	m_oGorvald.m_pEntity->OnHit(hit);
	EXPECT_EQ(State(), "_AIStateHit");
	EXPECT_FALSE(Cpnt(c_uPartnerAttackState)->IsActivated()) << "the attack's component off";
	EXPECT_TRUE(Cpnt(c_uPartnerHitState)->IsActivated());
	EXPECT_EQ(m_oGorvald.m_pHitPoint->GetHitPoint(), before) << "the partner takes no damage";
	Step();
	EXPECT_EQ(State(), "_AIStateHit") << "while its component runs";
	attacker.SetPosition(oCVec3(0.f, 0.f, 40.f)); // where it struck from counts
	oIEntityCpnt::SafeDeactivate(Cpnt(c_uPartnerHitState));
	Step();
	EXPECT_EQ(State(), "_AIStateFollow");
	oCVec3 const at = m_oGorvald.m_pEntity->GetOrientation().ComputeAt();
	EXPECT_NEAR(std::atan2(at.m_fX, at.m_fZ), -3.14159265f / 2.f, 1e-3f) << "facing -X";
}

TEST_F(K7HeroPartnerFight, ADownedHeroHandedToTheComputerIsRevivedFirst)
{
	oCPartnerCtl& g = Partner();
	g.SwitchToPlayerStateMachine(m_oTime); // both driven by players
	ASSERT_TRUE(g.m_bPlayerMachineActive);
	m_oGorvald.m_pHitPoint->LoseHitPoints(10.f);
	ASSERT_TRUE(g._IsDown()) << "co-op, the other hero up: down";
	g.SwitchToAIStateMachine(m_oTime);
	EXPECT_FALSE(g.m_bPlayerMachineActive);
	EXPECT_EQ(State(), "_AIStateFollow");
	EXPECT_FALSE(g._IsDown());
	EXPECT_EQ(m_oGorvald.m_pHitPoint->GetHitPoint(), float(g.HeroSettings().m_uReviveHitPoints)) << "revived with the revive hit points";
	EXPECT_EQ(g.m_oCalls.Count("RevivePlayer"), 1u);
}
