// Heroes that fight, on a game scene's entities: a hero sandbox built here
// (a hero with a state component for each of its 52 state links, hit
// points, positioning-node detectors, a hurt feedback, an aggro target and,
// where a case needs them, damage components and a dash animatic), dummy
// targets carrying positioning nodes, a static wall in a Bullet world for
// the line of sight, and enemies whose controller can be grabbed. The state
// components stand for the animations: a test switches one off where the
// animation would end, and raises the named events the animation would.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Bullet/oBulletSceneContext.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Anim/oEntityCpntAnimatics.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/Positioning/oGpnDetectorTraversers.h"
#include "Input/oInputModule.h"
#include "HeroTestObjects.h"
#include "K7GameSceneFixture.h"
#include "Physics/oPhysicWorld.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntDamage.h"
#include "Tarn/World/oK7CampAreaGo.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCHeroCtl;
	typedef oCK7EntityCpntHeroControllerSettings oCHeroSettings;
	// The frame counts in the cases below are worked out from this step: 18 frames make 0.3 s, 60
	// make 1 s, 119 stop just short of 2 s. Changing it moves those checks across the durations
	// they probe, so the loops would have to change with it.
	constexpr float c_fFightDt = 1.f / 60.f;
	constexpr float c_fFightPi = 3.14159265f;

	// One game hit on the test's stack.
	struct oSFightHit
	{
		// The hit data holds raw pointers to the two sibling members, so the object has to outlive
		// the OnHit call it is passed to. A zero amount is allowed and still makes a hit that
		// stuns or staggers.
		explicit oSFightHit(float amount, int element = oSK7Element::None, float stun = 0.f)
		{
			m_oDamage.m_fDamage = amount;
			m_oDamage.m_eElement = element;
			m_oDamage.m_fStunDuration = stun;
			m_oHit.m_pDamage = &m_oDamage;
			m_oHit.m_pFeedback = &m_oFeedback;
		}
		// A copy would keep pointing at the damage and feedback of the object it was copied from,
		// so copying is ruled out.
		oSFightHit(oSFightHit const&) = delete;
		oSFightHit& operator=(oSFightHit const&) = delete;

		oCK7Damage m_oDamage;
		oCK7DamageFeedback m_oFeedback;
		oCEntityHitData m_oHit;
	};

	// Counts a component's activations.
	struct oSFightActivations
	{
		// Signals keep the address of this counter, so a case has to remove it before it leaves
		// scope.
		unsigned m_uCount = 0;
		void On(oIEntityCpnt&) { ++m_uCount; }
	};

	// Yaw about the vertical axis, taken from the forward vector with x first: 0 faces +Z and pi/2
	// faces +X. A hero turned towards (2, 0, 2) therefore reads pi/4.
	float oHeading(oCEntity const& e)
	{
		oCVec3 const at = e.GetOrientation().ComputeAt();
		return std::atan2(at.m_fX, at.m_fZ);
	}
} // namespace

class K7HeroFight : public K7GameSceneFixture
{
protected:
	// Run by Hero before the template is built: it may set links on the controller settings and
	// append the components those links name. It is called inside Hero and not kept, so lambdas
	// may capture the caller's locals by reference.
	typedef std::function<void(oCHeroSettings&, std::vector<oIEntityCpntSettings*>&)> oTExtra;

	void SetUp() override
	{
		K7GameSceneFixture::SetUp();
		// A fixed seed makes the hero's random draws repeat from run to run.
		oCK7HeroRandom::Seed(7);
		m_oScene.GameStart();
		m_oInput.SetKeyActionSingleActiveFlag(4, true);
	}
	void TearDown() override
	{
		// The boxes are removed through the scene they were added to, so this has to come before
		// the base class takes the fixture down.
		m_oBoxes.Clear(m_oScene);
		K7GameSceneFixture::TearDown();
	}
	// One frame with these keys held.
	void Step(std::initializer_list<oSInputKey::EType> held = {}, float dt = c_fFightDt)
	{
		// The keys of the previous frame go up before the new ones go down. An empty call is
		// therefore how a case lets go of a key, and a key to be held over several frames has to
		// be named in each call.
		for (oSInputKey::EType k : m_aeHeld)
			m_oInput._SetKeyUp(k);
		// Copied, because the initializer list ends with the call while the next Step still needs
		// to know what to release.
		m_aeHeld.assign(held.begin(), held.end());
		for (oSInputKey::EType k : m_aeHeld)
			m_oInput._SetKeyDown(k);
		// Input runs before the scene, so a key pressed here is acted on in the same frame;
		// several cases check the hero's state right after a single Step. Time goes first because
		// all three stages read it.
		m_oTime.Increment(dt);
		m_oInput.StepRun(m_oTime);
		m_oUi.CallWindowUpdates(m_oTime);
		m_oScene._GameUpdate(m_oTime, oSUpdateOptions());
	}
	void Steps(unsigned n)
	{
		for (unsigned i = 0; i < n; ++i)
			Step();
	}

	// A hero at the origin facing +Z, player-driven: its 52 state components
	// "S0".."S51", hit points "HP", the hurt feedback "Hurt", the aggro
	// target "Aggro", the focus detector "Focus" (range 0 unless asked) and
	// whatever the case adds.
	oSHero Hero(bool gorvald, oTExtra const& extra = {}, float focusRange = 0.f)
	{
		// Hero(false) does not set this back, which is why loops that mix the two heroes, or build
		// several, call SetBrannicPlayer1(true) before the next one.
		if (gorvald)
			m_oScene.SetBrannicPlayer1(false); // Gorvald holds the first pad
		auto* controller = oHeroTestNew<oCHeroSettings>("Controller");
		controller->m_bIsGorvald = gorvald;
		// Links are resolved by name, so these strings have to match the names given to the
		// components below. Renaming one side alone leaves the controller without that component.
		controller->m_oLinkToHitPoint.SetCpntName(oCTStrLiteral<char>("HP"));
		controller->m_oLinkToDamagedFeedback.SetCpntName(oCTStrLiteral<char>("Hurt"));
		controller->m_oLinkToAggroTarget.SetCpntName(oCTStrLiteral<char>("Aggro"));
		controller->m_oLinkToAttackTargetGpnDetector.SetCpntName(oCTStrLiteral<char>("Focus"));
		std::vector<oIEntityCpntSettings*> cpnts = {controller};
		// Components in this second list belong to the template but start switched off. A state
		// component that started on would look like a running animation.
		std::vector<oIEntityCpntSettings*> inactive;
		oHeroTestStates(*controller, cpnts, inactive);
		auto* hp = oHeroTestNew<oCEntityCpntHitPointSettings>("HP");
		// Ten points let the hero live through the largest blow used on it, which is 3.
		hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(10.f);
		cpnts.push_back(hp);
		for (char const* name : {"Hurt", "Aggro"})
		{
			auto* state = oHeroTestNew<oCEntityCpntStateSettings>(name);
			cpnts.push_back(state);
			inactive.push_back(state);
		}
		cpnts.push_back(oHeroTestDetector("Focus", focusRange));
		// The case's own components go only into the main list, not into the inactive one. One
		// that has to start switched off must be deactivated after the spawn, as DashHero does
		// with its look-at.
		std::vector<oIEntityCpntSettings*> more;
		if (extra)
			extra(*controller, more);
		for (oIEntityCpntSettings* c : more)
			cpnts.push_back(c);
		oCEntitySettings& t = Template(cpnts, inactive);
		oSHero hero;
		hero.m_pEntity = Spawn(t);
		hero.m_pController = Find<oCHeroCtl>(*hero.m_pEntity);
		hero.m_pHitPoint = Find<oCEntityCpntHitPoint>(*hero.m_pEntity);
		// The identity orientation faces +Z, so a target on that axis is straight ahead and the
		// heading starts at 0. The frame that follows has no keys, which also releases whatever an
		// earlier hero's last Step held.
		hero.m_pEntity->Teleport(oCVec3(0.f, 0.f, 0.f), oCQuaternion::Identity);
		Step();
		return hero;
	}
	// A dummy target: a positioning node (radius 0.3) on an entity of its own.
	oCEntity& Target(oCVec3 const& at, uint32_t flags = 0)
	{
		// The node is put in place before a frame runs, so a case can start an attack or a dash
		// straight after this call. Flags are written last, on the live node. The entity stays in
		// the scene until the case despawns it, so a loop has to remove it or the next hero may
		// pick it as a target.
		auto* gpn = oHeroTestNew<oCEntityCpntGpnSettings>("Gpn");
		gpn->m_oRadius.GrabDefaultValue().SetValue(0.3f);
		oCEntity* e = Spawn(Template({gpn}));
		e->SetPosition(at);
		Step();
		if (flags)
			Find<oCEntityCpntGpn>(*e)->GrabGpn().SetFlags(flags);
		return *e;
	}
	// A static wall in the scene's physics world (a Bullet context of the
	// test's when the scene has none).
	void Wall(oCVec3 const& centre, oCVec3 const& half) { m_oBoxes.Add(m_oScene, centre, half); }
	static oIEntityCpnt* Named(oSHero const& hero, char const* name) { return hero.m_pEntity->FindFirstEntityCpnt(oCHashId(name), false); }
	// The index is the number of the controller's state link. The cases use 1 for the dash, 2 for
	// the light attack, 16 for the hit reaction, 20 for the uppercut, and 45 and 46 for the end
	// turns of the two heroes' grabs.
	static oIEntityCpnt* State(oSHero const& hero, unsigned i) { return hero.m_pController->GetStateCpnt(i); }
	void Event(oSHero const& hero, char const* name) { hero.m_pEntity->TriggerEvent(oCGameNamedEvent(oCTStr<char>(name))); }
	// Ends the running state's "animation" (its component switches off).
	void EndAnimation(oSHero const& hero, unsigned state)
	{
		// Switching the component off changes nothing in the controller by itself; it leaves the
		// state during the frame that follows. That frame also advances the timers, so a timer
		// restarted by the state's end already holds one frame when this returns.
		oIEntityCpnt::SafeDeactivate(State(hero, state));
		Step();
	}

	oCHeroTestBoxes m_oBoxes;
	// The keys now down in the input module. Step is the one place that changes the list, so a key
	// pressed by other means would not be released by it.
	std::vector<oSInputKey::EType> m_aeHeld;
};

// --- hits taken -------------------------------------------------------------------------------

TEST_F(K7HeroFight, HitsTaken)
{
	// A row gives the hero's condition, the hit, and what has to hold right after it. The points
	// lost are measured, not the points left, and the last three flags stand for the
	// invulnerability, one activation of the hurt feedback and the combo counter going back to 0.
	struct oSRow
	{
		char const* m_szWhy;
		bool m_bGorvald, m_bPartner, m_bInvulnerable, m_bDashing;
		float m_fAmount;
		int m_eElement;
		float m_fStun;
		float m_fHitPointsLost;
		char const* m_szState; // the player state after, or the partner's
		bool m_bInvulnerableAfter, m_bHurt, m_bCounterReset;
	} const rows[] = {
		{"invulnerable: nothing at all, not even the counter", false, false, true, false, 3.f, oSK7Element::None, 0.f, 0.f,
			"_PlayerStateMove", true, false, false},
		{"no damage: counter reset and reaction, no invulnerability or hurt", false, false, false, false, 0.f, oSK7Element::None, 0.f, 0.f,
			"_PlayerStateHit", false, false, true},
		{"damage: points lost, reaction, invulnerable, hurt", false, false, false, false, 3.f, oSK7Element::None, 0.f, 3.f,
			"_PlayerStateHit", true, true, true},
		{"a stun hit stuns", false, false, false, false, 1.f, oSK7Element::None, 1.5f, 1.f, "_PlayerStateStunned", true, true, true},
		{"Brannic dashing ignores enemy attacks", false, false, false, true, 3.f, oSK7Element::EnemyAttack, 0.f, 0.f,
			"_PlayerStateDashBrannic", false, false, false},
		{"Brannic dashing takes other hits", false, false, false, true, 3.f, oSK7Element::Fire, 0.f, 3.f, "_PlayerStateHit", true, true,
			true},
		{"Gorvald dashing loses health and dashes on", true, false, false, true, 3.f, oSK7Element::EnemyAttack, 0.f, 3.f,
			"_PlayerStateDashGorvald", true, true, true},
		{"the partner never loses health, still reacts", false, true, false, false, 3.f, oSK7Element::None, 0.f, 0.f, "_AIStateHit",
			false, true, false},
	};
	// In a camp, what a player-driven hero takes counts in its lost hit
	// points (Gorvald's second).
	oCK7CampAreaGo camp;
	// One category per type, added in the order of the types, because the check below indexes the
	// array by type.
	for (unsigned type = 0; type < oSK7CampScoringCategoryType::Count; ++type)
		camp.m_aCategories.AddCopy(oCK7CampScoringCategory(oSK7CampScoringCategoryType::EType(type)));
	camp.m_bInCamp = true;
	// The scene is given the address of this local, so it has to be unset at the end of the case
	// before the camp goes out of scope.
	m_oScene.SetCurrentCampArea(&camp);
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Empties the camp's counts, so the lost hit points checked below come from this row
		// alone.
		camp.ClearRun();
		m_oScene.SetBrannicPlayer1(true);
		oSHero hero = Hero(row.m_bGorvald);
		oCHeroCtl& c = *hero.m_pController;
		if (row.m_bPartner)
		{
			// The hero is spawned player-driven and handed to the computer afterwards, so the
			// partner row starts from the same setup as the others.
			c.SwitchToAIStateMachine(m_oTime);
			ASSERT_FALSE(c.m_bPlayerMachineActive);
		}
		if (row.m_bDashing)
		{
			c._Dash();
			ASSERT_TRUE(c._DashIsPlayerBrannicAndDashing() || c._DashIsPlayerGorvaldAndDashing());
		}
		// The counter and the timer start at values other than 0, since otherwise a reset could
		// not be told from a hit that left them alone.
		c.m_uComboCounter = 4;
		c.m_bInvulnerable = row.m_bInvulnerable;
		c.m_fInvulnerabilityTimer = 0.5f;
		oSFightActivations hurt;
		Named(hero, "Hurt")->m_oActivatedSignal.Add(&hurt, &oSFightActivations::On);
		float const before = hero.m_pHitPoint->GetHitPoint();
		oSFightHit hit(row.m_fAmount, row.m_eElement, row.m_fStun);
		// The whole reaction happens inside this call. No frame runs before the checks, so neither
		// a refill nor a timer can change the numbers.
		hero.m_pEntity->OnHit(hit.m_oHit);
		EXPECT_FLOAT_EQ(before - hero.m_pHitPoint->GetHitPoint(), row.m_fHitPointsLost);
		EXPECT_STREQ(row.m_bPartner ? c.GetPartnerStateName() : c.GetPlayerStateName(), row.m_szState);
		EXPECT_EQ(c.m_bInvulnerable, row.m_bInvulnerableAfter);
		EXPECT_EQ(hurt.m_uCount, row.m_bHurt ? 1u : 0u);
		EXPECT_EQ(c.m_uComboCounter, row.m_bCounterReset ? 0u : 4u);
		// The row that was invulnerable beforehand is left out: its hit is ignored, so its timer
		// keeps the 0.5 set above.
		if (row.m_bInvulnerableAfter && !row.m_bInvulnerable)
		{
			EXPECT_EQ(c.m_fInvulnerabilityTimer, 0.f) << "the timer restarts with the flag";
		}
		// Index 0 counts for Brannic and 1 for Gorvald. The partner row expects 0 in both, as that
		// hero loses no points.
		oCK7CampScoringCategory const& lost = camp.m_aCategories[oSK7CampScoringCategoryType::HitPointLost];
		EXPECT_EQ(lost.m_aiCounts[row.m_bGorvald ? 1 : 0], int(row.m_fHitPointsLost)) << "the camp's lost hit points";
		EXPECT_EQ(lost.m_aiCounts[row.m_bGorvald ? 0 : 1], 0);
		// The listener is a local and has to go before the row ends. The controller is then
		// switched off, because the entity itself stays in the scene while the next row builds its
		// own hero.
		Named(hero, "Hurt")->m_oActivatedSignal.Remove(&hurt, &oSFightActivations::On);
		oIEntityCpnt::SafeDeactivate(&c);
	}
	m_oScene.UnsetCurrentCampArea(&camp);
}

TEST_F(K7HeroFight, PostHitInvulnerabilityLastsItsDurationWithoutTheEvent)
{
	oSHero hero = Hero(false);
	oCHeroCtl& c = *hero.m_pController;
	c.m_fInvulnerabilityTimer = 5.f; // long since the last start event
	oSFightHit hit(1.f);
	hero.m_pEntity->OnHit(hit.m_oHit);
	ASSERT_TRUE(c.m_bInvulnerable);
	Step();
	EXPECT_TRUE(c.m_bInvulnerable) << "an old timer would clear it at once";
	// With the Step above this makes 71 frames, about 1.18 s, past the 1.1 s at which the flag is
	// cleared without any event from the animation.
	for (int i = 0; i < 70; ++i)
		Step();
	EXPECT_FALSE(c.m_bInvulnerable) << "cleared once past 1.1 s";
}

TEST_F(K7HeroFight, StunIsNeitherRestartedNorLengthened)
{
	oSHero hero = Hero(false);
	oCHeroCtl& c = *hero.m_pController;
	// A hit without damage stuns but gives no invulnerability, so the second hit below really
	// reaches the stun logic. With damage it would be ignored for being invulnerable, and the case
	// would prove nothing.
	oSFightHit first(0.f, oSK7Element::None, 1.f);
	hero.m_pEntity->OnHit(first.m_oHit);
	ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateStunned");
	float const start = c.m_fStunStart;
	// Half of the first stun. The second hit arrives in the middle of it, asking for 5 s.
	for (int i = 0; i < 30; ++i)
		Step();
	oSFightHit second(0.f, oSK7Element::None, 5.f);
	hero.m_pEntity->OnHit(second.m_oHit);
	EXPECT_EQ(c.m_fStunStart, start);
	EXPECT_FLOAT_EQ(c.m_fStunDuration, 1.f);
	// 62 frames in all, about 1.03 s since the first hit. A restarted stun of 1 s would still have
	// about half a second to go here, and a lengthened one far more.
	for (int i = 0; i < 32; ++i)
		Step();
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove") << "ended after the first stun's 1 s";
}

TEST_F(K7HeroFight, HitReactionEndFacesTheAttackerOnlyWithAnIdleStick)
{
	for (bool held : {false, true})
	{
		SCOPED_TRACE(held ? "stick held: the orientation stays" : "stick idle: faces the attacker");
		m_oScene.SetBrannicPlayer1(true);
		oSHero hero = Hero(false);
		oCHeroCtl& c = *hero.m_pController;
		// The attacker stands at +X while the hero faces +Z, so turning to it changes the heading
		// from 0 to pi/2 and cannot be mistaken for standing still.
		oCEntity& attacker = Target(oCVec3(3.f, 0.f, 0.f));
		oSFightHit hit(0.f);
		// The attacker is passed as a component, and the hero finds the position through it. The
		// positioning node serves because it is the one component a dummy target has.
		hit.m_oHit.m_pAttacker = Find<oCEntityCpntGpn>(attacker);
		hero.m_pEntity->OnHit(hit.m_oHit);
		ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateHit");
		float const before = oHeading(*hero.m_pEntity);
		// Switched off by hand instead of through EndAnimation, because the frame in which the
		// hero notices the end has to be the one with the stick key held.
		oIEntityCpnt::SafeDeactivate(State(hero, 16));
		if (held)
			Step({oSInputKey::Up});
		else
			Step();
		EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove");
		if (held)
			EXPECT_NEAR(oHeading(*hero.m_pEntity), before, 1e-4f);
		else
			EXPECT_NEAR(oHeading(*hero.m_pEntity), c_fFightPi / 2.f, 1e-4f);
		oIEntityCpnt::SafeDeactivate(&c);
	}
}

TEST_F(K7HeroFight, HitStopFreezesTheHeroThenRestoresItsTimeScale)
{
	for (bool potion : {false, true})
	{
		SCOPED_TRACE(potion ? "under the potion: 1.75" : "plain: 1");
		oSHero hero = Hero(false, [](oCHeroSettings&, std::vector<oIEntityCpntSettings*>& more) {
			more.push_back(oHeroTestNew<oCK7EntityCpntDamageSettings>("Punch"));
		});
		oCHeroCtl& c = *hero.m_pController;
		if (potion)
			c._PotionActivate();
		// Calling the signal stands for a punch that dealt 2 points. The freeze begins inside the
		// call, so the scale is 0 before any frame runs.
		Find<oCK7EntityCpntDamage>(*hero.m_pEntity)->m_oDamageDealtSignal.Call(2.f);
		EXPECT_EQ(hero.m_pEntity->GetTimeScale(), 0.f);
		// Counts how many of six frames still end frozen. Two or three are accepted, since the end
		// of the stop may fall on either side of a frame boundary; by the sixth the scale is back.
		// Under the potion it has to come back to 1.75, so restoring a plain 1 would fail.
		unsigned frozen = 0;
		for (int i = 0; i < 6; ++i)
		{
			Step();
			frozen += hero.m_pEntity->GetTimeScale() == 0.f ? 1u : 0u;
		}
		EXPECT_GE(frozen, 2u);
		EXPECT_LE(frozen, 3u);
		EXPECT_FLOAT_EQ(hero.m_pEntity->GetTimeScale(), potion ? 1.75f : 1.f);
		oIEntityCpnt::SafeDeactivate(&c);
	}
}

TEST_F(K7HeroFight, AggroTargetCounter)
{
	oSHero hero = Hero(false);
	oCHeroCtl& c = *hero.m_pController;
	oIEntityCpnt& aggro = *Named(hero, "Aggro");
	// The aggro component starts switched off, while the controller's counter already stands at 1,
	// as the first row shows. Switching it on brings the two into line.
	oIEntityCpnt::SafeActivate(&aggro);
	struct oSRow
	{
		bool m_bActivate;
		int m_iCounter;
		bool m_bOn;
		char const* m_szWhy;
	} const rows[] = {
		{false, 0, false, "1 -> 0: off"},
		{false, -1, false, "nested: -1, still off"},
		{true, 0, false, "from -1: no activation yet"},
		{true, 1, true, "0 -> 1: on again"},
		{true, 2, true, "more activations keep it on"},
	};
	// The rows share one hero and build on each other, so their order matters. The counter may go
	// below 0, and two deactivations then need two activations before the component comes on
	// again: 1, 0, -1, 0, 1.
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		row.m_bActivate ? c.ActivateAggroTarget() : c.DeactivateAggroTarget();
		EXPECT_EQ(c.m_iAggroTargetCounter, row.m_iCounter);
		EXPECT_EQ(aggro.IsActivated(), row.m_bOn);
	}
	// The link names a plain state component here, and the answer is the largest 32-bit signed
	// integer.
	EXPECT_EQ(c.ComputeAggroTargetNbTotalRemainingAttackerSlot(), 2147483647);
}

TEST_F(K7HeroFight, InterruptFlagsOfTheAttackAndTheirEvents)
{
	oSHero hero = Hero(false);
	oCHeroCtl& c = *hero.m_pController;
	c._LightAttack();
	ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateLightAttack");
	// The eight flags are four pairs: the even index says the interruption is allowed now, the odd
	// one that it is armed. An attack starts with the first three kinds armed but not allowed,
	// which is why the animation's events are needed later, and with both flags of the fourth pair
	// set.
	bool const armed[8] = {false, true, false, true, false, true, true, true};
	for (unsigned i = 0; i < 8; ++i)
		EXPECT_EQ(c.m_abInterrupt[i], armed[i]) << "flag " << i << ": the attack arms three kinds, allows and arms uppercut loading";
	struct oSRow
	{
		char const* m_szEvent;
		unsigned m_uFlag;
		bool m_bAfter;
	} const rows[] = {
		{"ALLOW_INTERRUPT_BY_ATTACK", oCHeroCtl::AllowAttack, true},
		{"DISALLOW_INTERRUPT_BY_ATTACK", oCHeroCtl::AllowAttack, false},
		{"ALLOW_INTERRUPT_BY_DASH", oCHeroCtl::AllowDash, true},
		{"DISALLOW_INTERRUPT_BY_DASH", oCHeroCtl::AllowDash, false},
		{"ALLOW_INTERRUPT_BY_LEFT_STICK", oCHeroCtl::AllowLeftStick, true},
		{"DISALLOW_INTERRUPT_BY_LEFT_STICK", oCHeroCtl::AllowLeftStick, false},
		{"DISALLOW_INTERRUPT_BY_UPPERCUT_LOADING", oCHeroCtl::AllowUppercutLoading, true},
		{"ALLOW_INTERRUPT_BY_UPPERCUT_LOADING", oCHeroCtl::AllowUppercutLoading, true},
	};
	// Played in order on one attack. Each allow is followed by its disallow, so the left stick
	// ends the table not allowed, and the stick push below depends on that. The last two rows
	// leave their flag true whichever event is raised.
	for (oSRow const& row : rows)
	{
		Event(hero, row.m_szEvent);
		EXPECT_EQ(c.m_abInterrupt[row.m_uFlag], row.m_bAfter) << row.m_szEvent << " (the uppercut-loading pair is heard by no state)";
	}
	// A stick push ends the attack once the animation allows it.
	Step({oSInputKey::Up});
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateLightAttack") << "not allowed yet";
	Event(hero, "ALLOW_INTERRUPT_BY_LEFT_STICK");
	Step({oSInputKey::Up});
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove");
	for (unsigned i = 0; i < 8; ++i)
		EXPECT_EQ(c.m_abInterrupt[i], i % 2 == 0) << "the move state allows all four kinds";
}

// --- light attacks ----------------------------------------------------------------------------

namespace
{
	// The keyboard's attack key, the solo hero's.
	oSInputKey::EType const c_eAttackKey = oSInputKey::EType(oSK7KeyboardControl::GetDefaultKeyKeyboard(oSK7KeyboardControl::HeroAttack));

	// The light-attack index each press publishes.
	struct oSIndexTrace
	{
		// One entry per published value, in order, so comparing the whole list also catches a
		// press that published twice or not at all.
		std::vector<int> m_aiIndices;
		void On(oCEntityValueUnion const& v) { m_aiIndices.push_back(v.GetInt()); }
	};

	// Snap detectors "Snap0".."Snap2" of the given ranges (0: not picked).
	std::function<void(oCHeroSettings&, std::vector<oIEntityCpntSettings*>&)> oSnapDetectors(float r0, float r1, float r2)
	{
		// The ranges are captured by value because the returned function runs after this call has
		// ended. The pickers are looked up when it runs, in the settings it is handed.
		return [r0, r1, r2](oCHeroSettings& s, std::vector<oIEntityCpntSettings*>& more) {
			oCEntityCpntPicker* pickers[3] = {&s.m_oLinkToAutoSnapGpnDetector0, &s.m_oLinkToAutoSnapGpnDetector1, &s.m_oLinkToAutoSnapGpnDetector2};
			float const ranges[3] = {r0, r1, r2};
			// A range of 0 adds no detector and leaves the link unset, so a case can try one of
			// the three detectors by itself.
			for (unsigned i = 0; i < 3; ++i)
				if (ranges[i] > 0.f)
				{
					std::string const name = "Snap" + std::to_string(i);
					pickers[i]->SetCpntName(oCTStr<char>(name.c_str()));
					more.push_back(oHeroTestDetector(name.c_str(), ranges[i]));
				}
		};
	}
} // namespace

TEST_F(K7HeroFight, ChainIndexByPressesAndTechnicItems)
{
	// The expected list holds one index per press and runs past the longest chain, so the wrap
	// back to 0 is covered. Without items the chain has three attacks and gives 0, 1, 2, 0, 1.
	// Owning item 1 alone, without item 0, already gives Brannic five.
	struct oSRow
	{
		char const* m_szWhy;
		int m_iItem; // technic item owned, -1 none
		bool m_bGorvald;
		std::vector<int> m_aiExpected;
	} const rows[] = {
		{"three attacks without items", -1, false, {0, 1, 2, 0, 1}},
		{"Brannic's combo 4", 0, false, {0, 1, 2, 3, 0}},
		{"Brannic's combo 5", 1, false, {0, 1, 2, 3, 4, 0}},
		{"Gorvald's combo 4 is item 2", 2, true, {0, 1, 2, 3, 0}},
		{"Brannic's item means nothing to Gorvald", 1, true, {0, 1, 2, 0}},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Leaves one item owned, or none for -1, since no item number equals it. The earlier row's
		// item is taken away by the same loop.
		for (unsigned item = 0; item < 4; ++item)
			m_oScene.SetTechnicItemOwned(item, int(item) == row.m_iItem);
		m_oScene.SetBrannicPlayer1(true);
		oSHero hero = Hero(row.m_bGorvald);
		oCHeroCtl& c = *hero.m_pController;
		oSIndexTrace trace;
		c.GrabValueSignal(oCHeroCtl::LightAttackIndex)->Add(&trace, &oSIndexTrace::On);
		for (size_t i = 0; i < row.m_aiExpected.size(); ++i)
		{
			// The first press comes from the move state and needs no permission. Later ones
			// interrupt a running attack, which started with the attack interruption not allowed,
			// so the event has to be raised anew before each of them.
			if (i > 0)
				Event(hero, "ALLOW_INTERRUPT_BY_ATTACK"); // the animation opens the chain
			Step({c_eAttackKey});
			// A frame without keys, so that the next round is a new press and not the old one
			// still held.
			Step();
			EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateLightAttack");
		}
		EXPECT_EQ(trace.m_aiIndices, row.m_aiExpected);
		c.GrabValueSignal(oCHeroCtl::LightAttackIndex)->Remove(&trace, &oSIndexTrace::On);
		oIEntityCpnt::SafeDeactivate(&c);
	}
	// Ownership belongs to the scene, not to the hero, so it is cleared here instead of ending
	// with the last hero.
	for (unsigned item = 0; item < 4; ++item)
		m_oScene.SetTechnicItemOwned(item, false);
}

TEST_F(K7HeroFight, ChainWindowAfterTheAttackEnds)
{
	oSHero hero = Hero(false);
	oCHeroCtl& c = *hero.m_pController;
	struct oSRow
	{
		unsigned m_uWaitFrames;
		int m_iExpected;
		char const* m_szWhy;
	} const rows[] = {
		{0, 0, "the first press after activation"},
		{18, 1, "0.3 s after the attack ended: the chain goes on"},
		{36, 0, "0.6 s: past the 0.5 s window, a new chain"},
	};
	// The rows go on from each other on one hero. The 0.5 s window is 30 frames: a wait of 18
	// falls inside it and moves the index from 0 to 1, while a wait of 36 falls outside and gives
	// 0 where a continued chain would have given 2.
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		for (unsigned i = 0; i < row.m_uWaitFrames; ++i)
			Step();
		Step({c_eAttackKey});
		EXPECT_EQ(c.m_iLightAttackIndex, row.m_iExpected);
		EndAnimation(hero, 2);
		ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove");
		// The exact value is one frame, because the frame that ends the attack also advances the
		// restarted timer.
		EXPECT_EQ(c.m_fLightAttackChainTimer, c_fFightDt) << "restarted at the end of the attack";
	}
}

TEST_F(K7HeroFight, FocusTargetTurnsTheHeroWithoutGlide)
{
	// The focus and the first snap detector both reach the target, which stands about 2.83 away. A
	// glide would therefore be possible, and its absence comes from the focus target taking
	// precedence.
	oSHero hero = Hero(false, oSnapDetectors(5.f, 0.f, 0.f), 5.f);
	oCEntity& target = Target(oCVec3(2.f, 0.f, 2.f));
	oCHeroCtl& c = *hero.m_pController;
	bool focus = false;
	struct oSFlag
	{
		bool* m_pOut;
		void On(oCEntityValueUnion const& v) { *m_pOut = v.GetBool(); }
	} catchFocus{&focus};
	c.GrabValueSignal(oCHeroCtl::HasFocusTarget)->Add(&catchFocus, &oSFlag::On);
	c._LightAttack();
	EXPECT_TRUE(focus);
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateLightAttack") << "no glide with a focus target";
	EXPECT_NEAR(oHeading(*hero.m_pEntity), c_fFightPi / 4.f, 1e-4f) << "turned to it";
	EXPECT_EQ(hero.m_pEntity->GetPosition(), oCVec3(0.f, 0.f, 0.f));
	// The kept node goes with its entity: forgotten at once.
	EXPECT_EQ(c.m_pFocusTarget, &Find<oCEntityCpntGpn>(target)->GetGpn());
	// The controller keeps a raw pointer to a node inside the target's component, which goes away
	// with the entity. The check comes before any frame, so the pointer has to be cleared during
	// the despawn itself.
	m_oScene.GetEntityContext()->GrabOwnSpawner().DespawnObject(target);
	EXPECT_EQ(c.m_pFocusTarget, nullptr);
	Step();
	c.GrabValueSignal(oCHeroCtl::HasFocusTarget)->Remove(&catchFocus, &oSFlag::On);
}

TEST_F(K7HeroFight, GlideTowardsTheSnapTarget)
{
	// The hero stops 0.5 short of the target, so a target at 3 means a stop point at 2.5, and one
	// at 0.4 is already too near. A negative end position is a marker that selects the check on
	// the duration instead.
	struct oSRow
	{
		char const* m_szWhy;
		float m_fTargetZ;
		float m_fAcceleration;
		bool m_bGlides;
		float m_fEndZ; // where the glide leaves the hero (negative: short of the stop point)
	} const rows[] = {
		{"nearer than the stop distance: no glide", 0.4f, 138.9f, false, 0.f},
		{"ends exactly on the stop point when the last step would overshoot", 3.f, 138.9f, true, 2.5f},
		{"slow acceleration: ends after 2 x 2.5 / 11.1 s, short of it", 3.f, 1.f, true, -1.f},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_oScene.SetBrannicPlayer1(true);
		float const acceleration = row.m_fAcceleration;
		oSHero hero = Hero(false, [acceleration](oCHeroSettings& s, std::vector<oIEntityCpntSettings*>& more) {
			s.m_fAutoSnapAcceleration = acceleration;
			oSnapDetectors(5.f, 0.f, 0.f)(s, more);
		});
		oCEntity& target = Target(oCVec3(0.f, 0.f, row.m_fTargetZ));
		oCHeroCtl& c = *hero.m_pController;
		c._LightAttack();
		ASSERT_STREQ(c.GetPlayerStateName(), row.m_bGlides ? "_PlayerStateLightAttackAutoSnap" : "_PlayerStateLightAttack");
		unsigned frames = 0;
		// The state is compared by its member function pointer. The limit of 200 frames, over 3 s,
		// keeps a glide that does not end from hanging the run; the checks after the loop then
		// fail.
		while (c.GetPlayerState() == &oCHeroCtl::_PlayerStateLightAttackAutoSnap && frames < 200)
		{
			Step();
			++frames;
		}
		float const z = hero.m_pEntity->GetPosition().m_fZ;
		if (row.m_fEndZ >= 0.f)
			EXPECT_FLOAT_EQ(z, row.m_fEndZ);
		else
		{
			// Accelerating at 1 from rest for 0.45 s covers about 0.1, so the hero is still far
			// from the stop point at 2.5 when the time limit ends the glide. That limit is about
			// 27 frames, checked to within two.
			EXPECT_LT(z, 0.5f);
			EXPECT_NEAR(frames * c_fFightDt, 2.f * 2.5f / 11.1f, 2.f * c_fFightDt);
		}
		EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateLightAttack");
		oIEntityCpnt::SafeDeactivate(&c);
		// Both entities are removed, since a target left behind would be a candidate for the next
		// row's detector.
		m_oScene.GetEntityContext()->GrabOwnSpawner().DespawnObject(target);
		m_oScene.GetEntityContext()->GrabOwnSpawner().DespawnObject(*hero.m_pEntity);
	}
}

// The stored max angles are degrees: read as a turn (pi) they let facing
// outweigh distance; read raw (180 "radians") facing barely counted and the
// nearer target to the side won.
TEST_F(K7HeroFight, FacingRanksTheSnapTargets)
{
	oSHero hero = Hero(false, oSnapDetectors(5.f, 0.f, 0.f));
	oCHeroCtl& c = *hero.m_pController;
	Target(oCVec3(0.f, 0.f, std::sqrt(2.f))); // ahead, squared distance 2
	Target(oCVec3(1.f, 0.f, 0.f));            // to the side, squared distance 1
	c._LightAttack();
	ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateLightAttackAutoSnap");
	// The snap target is the stop point, not the node. Ahead it lies at x 0 and z 1.41 - 0.5,
	// about 0.91; for the target at the side x would be 0.5 and z 0.
	EXPECT_NEAR(c.m_v3SnapTarget.m_fX, 0.f, 1e-5f) << "the target ahead";
	EXPECT_GT(c.m_v3SnapTarget.m_fZ, 0.5f);

	// Stored angles come in either unit. A full turn in radians, about 6.28, is still read as
	// radians, while 180 and 360 are read as degrees and become pi and 2 pi. A value that is not a
	// number falls back to pi.
	struct oSRow
	{
		float m_fStored;
		float m_fRadians;
		char const* m_szWhy;
	} const rows[] = {
		{180.f, c_fFightPi, "degrees, the default of the first two"},
		{360.f, 2.f * c_fFightPi, "degrees, the third's default"},
		{1.f, 1.f, "radians stay as they are"},
		{2.f * c_fFightPi, 2.f * c_fFightPi, "a full turn in radians"},
		{std::nanf(""), c_fFightPi, "not a number: the default"},
	};
	// The controller gives out its settings as const; the case edits them in place so that one
	// hero can serve the whole table.
	auto& settings = const_cast<oCHeroSettings&>(c.HeroSettings());
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		settings.m_oAutoSnapMaxAngle0.GrabDefaultValue().SetValue(row.m_fStored);
		// The controller is taken through a whole unlink and link, so that it picks up the changed
		// setting. It is deactivated first, as a running component should not lose its links.
		oIEntityCpnt::SafeDeactivate(&c);
		c.Unlink();
		c.Link();
		EXPECT_NEAR(c._AutoSnapMaxAngle(0), row.m_fRadians, 1e-5f);
	}
	settings.m_oAutoSnapMaxAngle0.GrabDefaultValue().SetValue(180.f);
}

TEST_F(K7HeroFight, WallsHideCandidatesOfTheFirstAndThirdDetectors)
{
	struct oSRow
	{
		char const* m_szWhy;
		unsigned m_uDetector;
		float m_fExpectedX; // the snap target's side: 0 the hidden one ahead, > 0 the other
	} const rows[] = {
		{"first detector: the hidden best is skipped for the next", 0, 1.f},
		{"second detector: never ray-tested", 1, 0.f},
		{"third detector: skipped like the first", 2, 1.f},
	};
	// The wall covers x from -0.6 to 0.6 and z from 1.4 to 1.6. The line from the hero to (0, 0,
	// 3) goes through it, while the one to (2, 0, 1) ends before reaching z 1.4. It stays up for
	// the three rows and is removed in TearDown.
	Wall(oCVec3(0.f, 1.f, 1.5f), oCVec3(0.6f, 1.f, 0.1f));
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_oScene.SetBrannicPlayer1(true);
		float r[3] = {0.f, 0.f, 0.f};
		r[row.m_uDetector] = 5.f;
		oSHero hero = Hero(false, [&r](oCHeroSettings& s, std::vector<oIEntityCpntSettings*>& more) {
			// The filter lets the line-of-sight test meet everything, the wall included.
			s.m_oAutoSnapPhysicFilter = oCPhysicFilter::All;
			oSnapDetectors(r[0], r[1], r[2])(s, more);
		});
		oCEntity& hidden = Target(oCVec3(0.f, 0.f, 3.f));
		oCEntity& open = Target(oCVec3(2.f, 0.f, 1.f));
		oCHeroCtl& c = *hero.m_pController;
		c._LightAttack();
		ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateLightAttackAutoSnap");
		// Just the sign of the expected value is used. The open target's stop point lies near x
		// 1.55, well past 0.5, and the hidden one's at x 0. The hidden one faces better, so it
		// wins wherever no ray is cast.
		if (row.m_fExpectedX > 0.f)
			EXPECT_GT(c.m_v3SnapTarget.m_fX, 0.5f);
		else
			EXPECT_NEAR(c.m_v3SnapTarget.m_fX, 0.f, 1e-5f);
		oIEntityCpnt::SafeDeactivate(&c);
		for (oCEntity* e : {&hidden, &open, hero.m_pEntity})
			m_oScene.GetEntityContext()->GrabOwnSpawner().DespawnObject(*e);
	}
}

TEST_F(K7HeroFight, SecondDetectorPullsFlaggedNodesBackByTheirRadius)
{
	oSHero hero = Hero(false, oSnapDetectors(0.f, 5.f, 0.f));
	// Bit 9 marks the node for this treatment. Without the pull-back by the radius of 0.3 the stop
	// point would be at 2.5; with it, 3 - 0.3 - 0.5 gives 2.2.
	Target(oCVec3(0.f, 0.f, 3.f), 1u << 9);
	oCHeroCtl& c = *hero.m_pController;
	c._LightAttack();
	ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateLightAttackAutoSnap");
	EXPECT_NEAR(c.m_v3SnapTarget.m_fZ, 3.f - 0.3f - 0.5f, 1e-5f) << "the rim, then the stop distance";
}

TEST_F(K7HeroFight, NodesWithoutAPositioningOwnerSortFirstAndAreSkipped)
{
	oSHero hero = Hero(false, oSnapDetectors(5.f, 0.f, 0.f));
	oCHeroCtl& c = *hero.m_pController;
	oCEntity& real = Target(oCVec3(0.f, 0.f, 2.f));
	// The node has a valid position but belongs to no positioning component, so its owner's
	// position cannot be worked out. It is a local and is handed to the sort directly, without
	// passing through a detector.
	oCGlobalPositioningNode loose; // owned by nothing the hero knows
	loose.m_bHasPosition = true;
	loose.m_v3Position = oCVec3(0.f, 0.f, 1.f);
	oCHeroCtl::oTGpnList nodes, sorted;
	// The real node goes in first, so finding the loose one at the front afterwards is the sort's
	// doing and not the order of insertion.
	nodes.AddParam(&Find<oCEntityCpntGpn>(real)->GetGpn());
	nodes.AddParam(&loose);
	c._AutoSnapSortGpnByBestFacing(nodes, c_fFightPi, sorted);
	ASSERT_EQ(sorted.GetLength(), 2u);
	EXPECT_EQ(sorted[0], &loose) << "placed before the node it was compared with";
	// The first place in the list does not mean a better facing: the comparison itself says no for
	// the loose node. Code that walks the sorted list has to test the owner's position and move on
	// when that fails.
	EXPECT_FALSE(c._AutoSnapFaceBetter(loose, *sorted[1], c_fFightPi));
	oCVec3 position;
	EXPECT_FALSE(c._TryToComputeGpnOwnerPosition(loose, position, nullptr));
}

TEST_F(K7HeroFight, BrokenTargetsEndTheAttackCleanly)
{
	oSHero hero = Hero(false, oSnapDetectors(5.f, 0.f, 0.f));
	oCHeroCtl& c = *hero.m_pController;
	{
		SCOPED_TRACE("a target at a position that is not a number: no glide");
		oCEntity& broken = Target(oCVec3(0.f, 0.f, 2.f));
		// The position goes bad after the frame that Target runs, and the attack starts before
		// another one, so the bad value has to be caught when the attack picks its target.
		broken.SetPosition(oCVec3(std::nanf(""), 0.f, 2.f));
		c._LightAttack();
		EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateLightAttack");
		EndAnimation(hero, 2);
		m_oScene.GetEntityContext()->GrabOwnSpawner().DespawnObject(broken);
		Step();
	}
	{
		SCOPED_TRACE("the snap detector switched off mid-glide: the glide ends on its own");
		// This target stays to the end of the case, so the last attack still has a node straight
		// ahead and finds no target purely because the detector is off.
		Target(oCVec3(0.f, 0.f, 3.f));
		c._LightAttack();
		ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateLightAttackAutoSnap");
		oIEntityCpnt::SafeDeactivate(Named(hero, "Snap0"));
		// One second, more than twice the 0.45 s or so that a glide over this distance may last at
		// most.
		for (int i = 0; i < 60; ++i)
			Step();
		EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateLightAttack");
		EndAnimation(hero, 2);
		EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove");
		c._LightAttack();
		EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateLightAttack") << "a silent detector gives no target";
	}
}

// --- combo counter, gauge and special combos --------------------------------------------------

TEST_F(K7HeroFight, GainByTheMultiplierTable)
{
	struct oSMultiplier
	{
		unsigned m_uCount;
		float m_fMultiplier, m_fBonus;
	};
	// Two rows traced: with multiplier 3 from count 3, four hits of 1 give 1 + 1 + 3 + 3 = 8. With
	// count 10 and bonus 5, ten hits give 10 + 5 = 15, and the bonus comes once, at the hit that
	// reaches the count. The row of count 0 gives 2 x 2 twice, so 8, and leaves the level at 1.
	struct oSRow
	{
		char const* m_szWhy;
		std::vector<oSMultiplier> m_aRows;
		bool m_bPotion;
		unsigned m_uHits;
		float m_fGain;
		float m_fGauge; // after the hits, from 0
		unsigned m_uLevel;
	} const rows[] = {
		{"an empty table adds the gain", {}, false, 1, 2.f, 2.f, 1},
		{"times 2.5 under the potion", {}, true, 1, 2.f, 5.f, 1},
		{"count 10, bonus 5: nine plain hits", {{10, 1.f, 5.f}}, false, 9, 1.f, 9.f, 1},
		{"the tenth adds the bonus and the HUD shows level 2", {{10, 1.f, 5.f}}, false, 10, 1.f, 15.f, 2},
		{"multiplier 3 from the third hit", {{3, 3.f, 0.f}}, false, 4, 1.f, 8.f, 2},
		{"a row of count 0: its multiplier from the first hit, never its bonus", {{0, 2.f, 7.f}}, false, 2, 2.f, 8.f, 1},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_oScene.SetBrannicPlayer1(true);
		std::vector<oSMultiplier> const table = row.m_aRows;
		oSHero hero = Hero(false, [&table](oCHeroSettings& s, std::vector<oIEntityCpntSettings*>& more) {
			for (oSMultiplier const& m : table)
			{
				oCK7ComboMultiplier& added = s.m_aComboMultipliers.AddEmplace();
				added.m_iComboCount = m.m_uCount;
				added.m_fMultiplier = m.m_fMultiplier;
				added.m_fStepBonus = m.m_fBonus;
			}
			more.push_back(oHeroTestNew<oCK7EntityCpntDamageSettings>("Punch"));
		});
		oCHeroCtl& c = *hero.m_pController;
		// The flag is set directly instead of through _PotionActivate, which also speeds up the
		// hero's time. From here to the checks no frame runs, so the refill cannot add to the
		// sums.
		c.m_bPowerPotionActive = row.m_bPotion;
		c.SetComboGauge(0.f, false);
		ASSERT_TRUE(m_oScene.IsHudBuilt());
		oCK7BasicHud& hud = m_oScene.GrabHud();
		// The HUD belongs to the scene and outlives the row's hero, so the level shown by an
		// earlier row has to be put back to 1.
		const_cast<oSK7HudPlayerInfo&>(hud.GetPlayer(true)).m_uComboLevel = 1;
		oCK7EntityCpntDamage& punch = *Find<oCK7EntityCpntDamage>(*hero.m_pEntity);
		for (unsigned i = 0; i < row.m_uHits; ++i)
			punch.m_oComboGainSignal.Call(row.m_fGain); // as a landed hit hands it back
		EXPECT_FLOAT_EQ(c.GetComboGauge(), row.m_fGauge);
		EXPECT_EQ(c.m_uComboCounter, row.m_uHits);
		EXPECT_EQ(hud.GetPlayer(true).m_uComboLevel, row.m_uLevel);
		EXPECT_FLOAT_EQ(c.m_fComboTimer, 5.f) << "each hit restarts the combo timer";
		oIEntityCpnt::SafeDeactivate(&c);
	}
}

TEST_F(K7HeroFight, CostPausesTheRefillThenRefillsUpToTheCap)
{
	oSHero hero = Hero(false);
	oCHeroCtl& c = *hero.m_pController;
	c.SetComboGauge(10.f, false);
	c._ComboDecrementCounterAndGauge(10.f);
	EXPECT_EQ(c.GetComboGauge(), 0.f);
	// 119 frames are about 1.98 s, the last whole frame before the pause of 2 s runs out.
	for (int i = 0; i < 119; ++i)
		Step();
	EXPECT_EQ(c.GetComboGauge(), 0.f) << "paused for 2 s";
	// Now 180 frames, 3 s after the cost: one second of refill gives 3. The tolerance of 0.1 is
	// two frames' worth at 0.05 each.
	for (int i = 0; i < 61; ++i)
		Step();
	EXPECT_NEAR(c.GetComboGauge(), 3.f, 0.1f) << "then 3 per second";
	// Ten more seconds could add 30, while 17 are enough to reach 20, so the gauge ends on the cap
	// exactly.
	for (int i = 0; i < 600; ++i)
		Step();
	EXPECT_EQ(c.GetComboGauge(), 20.f) << "up to the regeneration cap, never above it";
	c.SetComboGauge(50.f, false);
	Steps(30);
	EXPECT_EQ(c.GetComboGauge(), 50.f) << "above the cap nothing refills";
}

TEST_F(K7HeroFight, GaugeLimitsShowTheirBlocksWithoutClippingTheGauge)
{
	oSHero hero = Hero(false);
	oCHeroCtl& c = *hero.m_pController;
	ASSERT_TRUE(m_oScene.IsHudBuilt());
	// A reference, so the later reads see the panel as the setters update it; the ratio kept below
	// is a copy.
	oSK7HudPlayerInfo const& panel = m_oScene.GrabHud().GetPlayer(true);
	c.SetComboGauge(100.f, false);
	float const before = panel.m_fBlocRatio;
	// The supplement is added to a base maximum of 120, which is six blocks of 20; 160 makes
	// eight.
	c.SetComboGaugeMaxSup(40.f);
	EXPECT_EQ(c.GetComboGaugeMax(), 160.f);
	EXPECT_FLOAT_EQ(panel.m_fBlocRatio, before * 8.f / 6.f) << "8 blocks of 20 where there were 6";
	// A new supplement replaces the old one: 120 - 90 gives 30, where adding to the previous 160
	// would give 70. The gauge at 100 stays above its new maximum.
	c.SetComboGaugeMaxSup(-90.f);
	EXPECT_EQ(c.GetComboGaugeMax(), 30.f);
	EXPECT_EQ(c.GetComboGauge(), 100.f) << "not clipped";
	// Raising the regeneration cap from 20 to 40 lifts the maximum by the same 20, from 30 to 50,
	// so the gap of 10 between them stays.
	c.SetComboGaugeAutoRegenSup(20.f);
	EXPECT_EQ(c.GetComboGaugeAutoRegenMax(), 40.f);
	EXPECT_EQ(c.GetComboGaugeMax(), 50.f) << "the maximum keeps its distance above the cap";
}

TEST_F(K7HeroFight, SpecialCombosModeOnAtTwentyOffBelowFifteen)
{
	oSHero hero = Hero(false);
	oCHeroCtl& c = *hero.m_pController;
	m_oScene.SetFightingUpgradeUnlocked(9, true, false, true);
	// Turning on needs 15 plus the cost of 5. A gauge of 19.9 is just under that, and nothing is
	// taken.
	c.SetComboGauge(19.9f, false);
	c._ToggleSpecialCombosMode();
	EXPECT_FALSE(c.m_bSpecialCombosMode) << "below 15 + 5";
	c.SetComboGauge(30.f, false);
	c._ToggleSpecialCombosMode();
	ASSERT_TRUE(c.m_bSpecialCombosMode);
	EXPECT_FLOAT_EQ(c.GetComboGauge(), 25.f) << "turning on costs 5";
	// Two seconds at 2 per second take 4 off the 25. The gauge stays above the regeneration cap of
	// 20 meanwhile, so no refill works against the drain.
	for (int i = 0; i < 120; ++i)
		Step();
	EXPECT_NEAR(c.GetComboGauge(), 21.f, 0.05f) << "drained 2 per second above the regeneration cap";
	EXPECT_TRUE(c.m_bSpecialCombosMode);
	// 21 - 5 leaves 16 and the mode stays on; the next cost leaves 14.5 and ends it. The gap
	// between turning on at 20 and off at 15 keeps the mode from ending right after its own cost
	// is paid.
	c._ComboDecrementCounterAndGauge(5.f);
	EXPECT_TRUE(c.m_bSpecialCombosMode) << "at 16: still on";
	c._ComboDecrementCounterAndGauge(1.5f);
	EXPECT_FALSE(c.m_bSpecialCombosMode) << "off once below 15";
	m_oScene.SetFightingUpgradeUnlocked(9, false, false, true);
	c.SetComboGauge(30.f, false);
	c._ToggleSpecialCombosMode();
	EXPECT_FALSE(c.m_bSpecialCombosMode) << "no special unlocked";
}

TEST_F(K7HeroFight, Brannic360CapsTheCounterNotTheHitCount)
{
	oSHero hero = Hero(false);
	oCHeroCtl& c = *hero.m_pController;
	m_oScene.SetFightingUpgradeUnlocked(9, true, false, true);
	c.SetComboGauge(60.f, false);
	c._ToggleSpecialCombosMode();
	ASSERT_TRUE(c._SpecialComboLaunchBrannic360());
	ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateSpecialComboBrannic360");
	// The five hits land with no frame between them, so they share one second: the counter takes
	// three and leaves out two, while the attack's own hit count takes all five.
	for (int i = 0; i < 5; ++i)
		c._ComboIncrementCounterAndGauge(1.f);
	EXPECT_EQ(c.m_uComboCounter, 3u) << "3 increments a second";
	EXPECT_EQ(c.m_uAttackHitCount, 5u) << "every hit counted";
	// 61 frames are just over a second, so a new allowance of three begins and both later hits
	// count: 3 + 2 = 5.
	Steps(61);
	c._ComboIncrementCounterAndGauge(1.f);
	c._ComboIncrementCounterAndGauge(1.f);
	EXPECT_EQ(c.m_uComboCounter, 5u) << "a new second";
}

TEST_F(K7HeroFight, EachSpecialIsGatedByItsFightingUpgrade)
{
	// A launch returns whether it took place. The two grabs cost 0 here because they pay when they
	// hold an enemy, and there is none in this case.
	typedef bool (oCHeroCtl::*oTLaunch)();
	struct oSRow
	{
		bool m_bGorvald;
		unsigned m_uUpgrade;
		oTLaunch m_pLaunch;
		char const* m_szState;
		float m_fCost; // paid at the launch
	} const rows[] = {
		{false, 6, &oCHeroCtl::_SpecialComboLaunchBrannicPowerCharge, "_PlayerStateSpecialComboBrannicPowerCharge", 10.f},
		{false, 7, &oCHeroCtl::_SpecialComboLaunchGrabEnemy, "_PlayerStateSpecialComboBrannicGrabEnemy", 0.f},
		{false, 8, &oCHeroCtl::_SpecialComboLaunchBrannicUppercut, "_PlayerStateUppercutLoading", 10.f},
		{false, 9, &oCHeroCtl::_SpecialComboLaunchBrannic360, "_PlayerStateSpecialComboBrannic360", 10.f},
		{true, 10, &oCHeroCtl::_SpecialComboLaunchGorvaldPowerCharge, "_PlayerStateSpecialComboGorvaldPowerCharge", 10.f},
		{true, 11, &oCHeroCtl::_SpecialComboLaunchGrabEnemy, "_PlayerStateSpecialComboGorvaldGrabEnemy", 0.f},
		{true, 12, &oCHeroCtl::_SpecialComboLaunchGorvaldSwing, "_PlayerStateSpecialComboGorvaldSwing", 10.f},
		{true, 13, &oCHeroCtl::_SpecialComboLaunchGorvald360, "_PlayerStateSpecialComboGorvald360", 10.f},
	};
	m_oScene.SetDolmarAvailable(true, true);
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szState);
		for (bool unlocked : {false, true})
		{
			m_oScene.SetBrannicPlayer1(true);
			m_oScene.SetFightingUpgradeUnlocked(row.m_uUpgrade, unlocked, false, true);
			oSHero hero = Hero(row.m_bGorvald);
			oCHeroCtl& c = *hero.m_pController;
			c.SetComboGauge(60.f, false);
			// With no special unlocked the toggle refuses to turn the mode on. The flag is then
			// forced, so that the refusal seen below comes from the launch's own check of its
			// upgrade and not from the mode being off.
			if (unlocked)
			{
				c._ToggleSpecialCombosMode();
				ASSERT_TRUE(c.m_bSpecialCombosMode);
			}
			else
				c.m_bSpecialCombosMode = true;
			c.m_fDashChargeTimer = 0.1f; // Brannic's power charge needs it
			// Read after the mode's cost of 5, so the difference is what the launch took: 55
			// before and 45 after for a cost of 10.
			float const before = c.GetComboGauge();
			EXPECT_EQ((c.*row.m_pLaunch)(), unlocked);
			EXPECT_STREQ(c.GetPlayerStateName(), unlocked ? row.m_szState : "_PlayerStateMove");
			EXPECT_FLOAT_EQ(before - c.GetComboGauge(), unlocked ? row.m_fCost : 0.f);
			EXPECT_TRUE(c._IsInSpecialCombo() == unlocked);
			oIEntityCpnt::SafeDeactivate(&c);
			// Locked again, so that the next row finds no other special unlocked.
			m_oScene.SetFightingUpgradeUnlocked(row.m_uUpgrade, false, false, true);
		}
	}
}

TEST_F(K7HeroFight, KeysOpenTheModeLaunchAndLeaveItInToggleStyle)
{
	auto key = [](unsigned control) { return oSInputKey::EType(oSK7KeyboardControl::GetDefaultKeyKeyboard(control)); };
	oSHero hero = Hero(false);
	oCHeroCtl& c = *hero.m_pController;
	ASSERT_TRUE(c.IsUsingKeyboard()) << "the keyboard toggles the mode";
	m_oScene.SetFightingUpgradeUnlocked(9, true, false, true);
	c.SetComboGauge(60.f, false);
	// Pressed and then released. The launch has to be refused on the press, and the release makes
	// the later press of the same key a new one.
	Step({key(oSK7KeyboardControl::HeroCombo360)});
	Step();
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove") << "a special key outside the mode does nothing";
	Step({key(oSK7KeyboardControl::HeroComboMode)});
	Step();
	ASSERT_TRUE(c.m_bSpecialCombosMode);
	Step({key(oSK7KeyboardControl::HeroCombo360)});
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateSpecialComboBrannic360");
	EXPECT_FALSE(c.m_bSpecialCombosMode) << "a launch leaves the toggled mode";
	// 60 - 5 - 10 gives 45. The tolerance covers the mode's drain of about 0.033 a frame during
	// the few frames it was on.
	EXPECT_NEAR(c.GetComboGauge(), 60.f - 5.f - 10.f, 0.1f) << "the mode's cost, then the 360's";
}

TEST_F(K7HeroFight, UppercutLoadsThenStrikesOnRelease)
{
	oSHero hero = Hero(false);
	oCHeroCtl& c = *hero.m_pController;
	m_oScene.SetFightingUpgradeUnlocked(8, true, false, true);
	c.SetComboGauge(60.f, false);
	c._ToggleSpecialCombosMode();
	// Launched by a direct call, so the key is up from the start. One frame is then enough for the
	// loading to complete and the blow to follow.
	ASSERT_TRUE(c._SpecialComboLaunchBrannicUppercut());
	Step();
	EXPECT_TRUE(c.m_bUppercutLoaded);
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateUppercut") << "the key is not held";
	EndAnimation(hero, 20);
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove");
	EXPECT_FALSE(c.m_bUppercutLoaded) << "leaving resets the loading";
}

TEST_F(K7HeroFight, ComboAchievementsOnceEach)
{
	oSHero hero = Hero(false);
	oCHeroCtl& c = *hero.m_pController;
	ASSERT_NE(m_oScene.GetPlayerProfile(), nullptr);
	oCK7AchievementProgression& achievements = m_oScene.GetPlayerProfile()->GrabAchievementProgression();
	// Achievements live in the player profile, not in the hero, so they are cleared before the
	// case and again after it.
	achievements.ResetAllAchievements();
	struct oSRow
	{
		unsigned m_uCounter;
		bool m_b21, m_b22, m_b23;
	} const rows[] = {{49, false, false, false}, {50, true, false, false}, {99, true, false, false}, {100, true, true, false},
		{199, true, true, false}, {200, true, true, true}};
	// The counter climbs from 0 to 200 over the whole table, and the rows stop one short of each
	// threshold and then on it: 50, 100 and 200. No frame runs, so the combo timer cannot end the
	// combo in between. What was achieved earlier has to stay achieved.
	for (oSRow const& row : rows)
	{
		while (c.m_uComboCounter < row.m_uCounter)
			c._ComboIncrementCounterAndGauge(1.f);
		EXPECT_EQ(achievements.IsBoolAchieved(21), row.m_b21) << row.m_uCounter;
		EXPECT_EQ(achievements.IsBoolAchieved(22), row.m_b22) << row.m_uCounter;
		EXPECT_EQ(achievements.IsBoolAchieved(23), row.m_b23) << row.m_uCounter;
	}
	achievements.ResetAllAchievements();
}

// --- the enemy grab ---------------------------------------------------------------------------

namespace
{
	// A grab detector "Grab" of range 3 on the hero.
	void oGrabDetector(oCHeroSettings& s, std::vector<oIEntityCpntSettings*>& more)
	{
		s.m_oLinkToGrabEnemyGpnDetector.SetCpntName(oCTStrLiteral<char>("Grab"));
		// A range of 3 takes in the enemy, which stands 1 ahead of the hero.
		more.push_back(oHeroTestDetector("Grab", 3.f));
	}
} // namespace

class K7HeroGrab : public K7HeroFight
{
protected:
	// An enemy 1 ahead: controller "Brain" (base state "Idle"), hit points,
	// inert physics, a positioning node and an attack's damage "Bite".
	oCEntity& Enemy()
	{
		// The brain finds its base state through the name "Idle", so the state component below has
		// to carry it. The enemy's 10 hit points outlast the small blows of the cases, and the
		// last case needs a blow of 100 to kill it.
		auto* brain = oHeroTestNew<oCK7EntityCpntCrazyEnemyControllerSettings>("Brain");
		brain->m_oBaseStateCpnt.SetCpntName(oCTStrLiteral<char>("Idle"));
		auto* hp = oHeroTestNew<oCEntityCpntHitPointSettings>("HP");
		hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(10.f);
		auto* body = oHeroTestNew<oCK7EntityCpntPhysicSettings>("Body");
		body->m_eMode = oSK7PhysicMode::Inert;
		auto* gpn = oHeroTestNew<oCEntityCpntGpnSettings>("Gpn");
		gpn->m_oRadius.GrabDefaultValue().SetValue(0.3f);
		auto* idle = oHeroTestNew<oCEntityCpntStateSettings>("Idle");
		oCEntitySettings& t = Template({brain, hp, body, gpn, idle, oHeroTestNew<oCK7EntityCpntDamageSettings>("Bite")});
		// Changed after the template was built and registered, so the template is unregistered and
		// registered again to take the change in. That has to happen before the spawn.
		idle->SetActivateOnStart(false);
		t.OnGameUnregister();
		t.OnGameRegister();
		oCEntity* e = Spawn(t);
		e->SetPosition(oCVec3(0.f, 0.f, 1.f));
		Step();
		return *e;
	}
	static oCK7EntityCpntCrazyEnemyController& Brain(oCEntity& e) { return *Find<oCK7EntityCpntCrazyEnemyController>(e); }
	// The hero, its gauge at 60 and the mode on with the grab unlocked.
	oSHero GrabbingHero(bool gorvald)
	{
		// The upgrade and the gauge come first because the toggle checks both. The mode costs 5,
		// so cases start with 55 in the gauge.
		m_oScene.SetFightingUpgradeUnlocked(gorvald ? 11 : 7, true, false, true);
		oSHero hero = Hero(gorvald, oGrabDetector);
		hero.m_pController->SetComboGauge(60.f, false);
		hero.m_pController->_ToggleSpecialCombosMode();
		return hero;
	}
};

TEST_F(K7HeroGrab, GrabCarryEndTurnThrow)
{
	struct oSRow
	{
		bool m_bGorvald;
		unsigned m_uGrabState, m_uEndState;
		char const* m_szGrab;
		char const* m_szEnd;
	} const rows[] = {
		{false, 34, 45, "_PlayerStateSpecialComboBrannicGrabEnemy", "_PlayerStateSpecialComboBrannicGrabEnemyEnd"},
		{true, 39, 46, "_PlayerStateSpecialComboGorvaldGrabEnemy", "_PlayerStateSpecialComboGorvaldGrabEnemyEnd"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szGrab);
		m_oScene.SetBrannicPlayer1(true);
		oSHero hero = GrabbingHero(row.m_bGorvald);
		oCHeroCtl& c = *hero.m_pController;
		oCEntity& enemy = Enemy();
		oCK7EntityCpntDamage& bite = *Find<oCK7EntityCpntDamage>(enemy);
		ASSERT_TRUE(Brain(enemy).HasState());
		float const gauge = c.GetComboGauge();
		ASSERT_TRUE(c._SpecialComboLaunchGrabEnemy());
		EXPECT_STREQ(c.GetPlayerStateName(), row.m_szGrab);
		EXPECT_EQ(c.GetComboGauge(), gauge) << "the grab pays only when it holds something";
		// The animation raises this event at the moment the hands close. The launch alone holds
		// nothing and costs nothing; the enemy, the cost of 10 and the subscription to its damage
		// component all come here.
		Event(hero, "COMBO_CARRY_ENEMY_TRY_GRAB");
		ASSERT_EQ(c.GetCarriedEnemy(), &Brain(enemy));
		EXPECT_TRUE(Brain(enemy).IsStateCarried());
		EXPECT_FLOAT_EQ(gauge - c.GetComboGauge(), 10.f);
		EXPECT_EQ(c.CountEnemyDamageSubscriptions(), 1u);
		// Set to 0 so that one signal from the enemy's damage has to bring it to exactly 1; a
		// double subscription would give 2.
		c.m_uComboCounter = 0;
		bite.m_oComboGainSignal.Call(1.f);
		EXPECT_EQ(c.m_uComboCounter, 1u) << "the held enemy's hits feed the combo, once";
		Step();
		EXPECT_EQ(enemy.GetPosition(), hero.m_pEntity->GetPosition()) << "held at the carry locator (the hero's node here)";
		// Letting go happens in three steps: the key's release asks for it, the end-turn event
		// starts the turning state with the enemy still held, and the release event throws.
		// Raising the last one early would skip the check in between.
		c._SpecialComboReleaseEnemy(c.GrabKeyAction(oCHeroCtl::ComboGrabEnemy));
		Event(hero, "COMBO_CARRY_ENEMY_END_TURN");
		EXPECT_STREQ(c.GetPlayerStateName(), row.m_szEnd);
		EXPECT_TRUE(Brain(enemy).IsStateCarried()) << "still held through the end turn";
		Event(hero, "COMBO_CARRY_ENEMY_RELEASE_ENEMY");
		Step();
		// Thrown; this enemy has no collision volume, so its throw ends at
		// its first update (the thrower is forgotten with the throw).
		EXPECT_TRUE(Brain(enemy).IsStateHitted()) << "thrown, then the throw's end";
		EXPECT_EQ(Brain(enemy).m_bStrongThrow, row.m_bGorvald) << "Gorvald throws strong";
		EXPECT_EQ(Brain(enemy).m_pThrower, nullptr);
		EXPECT_EQ(c.GetCarriedEnemy(), nullptr);
		EXPECT_EQ(c.CountEnemyDamageSubscriptions(), 0u) << "the throw removes them";
		// The same signal as before the throw. The counter stays at 1, which shows that the
		// listener itself is gone and not just its count.
		bite.m_oComboGainSignal.Call(1.f);
		EXPECT_EQ(c.m_uComboCounter, 1u);
		EndAnimation(hero, row.m_uEndState);
		EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove");
		oIEntityCpnt::SafeDeactivate(&c);
		m_oScene.GetEntityContext()->GrabOwnSpawner().DespawnObject(enemy);
	}
}

TEST_F(K7HeroGrab, AGrabFindingNothingCostsNothing)
{
	oSHero hero = GrabbingHero(false);
	oCHeroCtl& c = *hero.m_pController;
	float const gauge = c.GetComboGauge();
	ASSERT_TRUE(c._SpecialComboLaunchGrabEnemy());
	Event(hero, "COMBO_CARRY_ENEMY_TRY_GRAB");
	Step();
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove");
	// One frame in the mode takes 2 / 60, about 0.033. The grab's cost of 10 would show at once.
	EXPECT_FLOAT_EQ(c.GetComboGauge(), gauge - 2.f * c_fFightDt) << "only the mode's drain";
}

TEST_F(K7HeroGrab, SubscriptionsEndWithTheHeroOrTheEnemy)
{
	{
		SCOPED_TRACE("the hero deactivated while holding: unsubscribed, the enemy freed");
		oSHero hero = GrabbingHero(false);
		oCHeroCtl& c = *hero.m_pController;
		oCEntity& enemy = Enemy();
		c._SpecialComboLaunchGrabEnemy();
		Event(hero, "COMBO_CARRY_ENEMY_TRY_GRAB");
		ASSERT_EQ(c.CountEnemyDamageSubscriptions(), 1u);
		// The controller goes while the enemy lives on. Its listener has to leave the enemy's
		// damage signal now, since a later hit would otherwise call into an inactive hero.
		oIEntityCpnt::SafeDeactivate(&c);
		EXPECT_EQ(c.CountEnemyDamageSubscriptions(), 0u);
		EXPECT_EQ(c.GetCarriedEnemy(), nullptr);
		EXPECT_TRUE(Brain(enemy).IsStateTargetFound());
		unsigned const counter = c.m_uComboCounter;
		// Raised after the hero let go; the counter must not move.
		Find<oCK7EntityCpntDamage>(enemy)->m_oComboGainSignal.Call(1.f);
		EXPECT_EQ(c.m_uComboCounter, counter);
		// Both go before the second part, which would otherwise have two enemies within reach of
		// its grab.
		m_oScene.GetEntityContext()->GrabOwnSpawner().DespawnObject(enemy);
		m_oScene.GetEntityContext()->GrabOwnSpawner().DespawnObject(*hero.m_pEntity);
	}
	{
		SCOPED_TRACE("the enemy despawned while held: forgotten at once");
		m_oScene.SetBrannicPlayer1(true);
		oSHero hero = GrabbingHero(false);
		oCHeroCtl& c = *hero.m_pController;
		oCEntity& enemy = Enemy();
		c._SpecialComboLaunchGrabEnemy();
		Event(hero, "COMBO_CARRY_ENEMY_TRY_GRAB");
		ASSERT_NE(c.GetCarriedEnemy(), nullptr);
		// The opposite order: the enemy and its damage component go first. Both checks come before
		// any frame, so the hero has to drop its pointer and its subscription during the despawn.
		// The frame after that takes it out of the grab.
		m_oScene.GetEntityContext()->GrabOwnSpawner().DespawnObject(enemy);
		EXPECT_EQ(c.GetCarriedEnemy(), nullptr);
		EXPECT_EQ(c.CountEnemyDamageSubscriptions(), 0u);
		Step();
		EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove");
	}
}

// --- the dash ---------------------------------------------------------------------------------

namespace
{
	// Inert physics "Physic" (the test says when the hero is grounded), the
	// dash animatic "Anim", the look-at "LookAt" (inactive) and the dash
	// target detector "DashTargets" (range 3), with the charge time given.
	std::function<void(oCHeroSettings&, std::vector<oIEntityCpntSettings*>&)> oDashKit(float chargeTime, bool gorvaldDashDamage = false)
	{
		// Captured by value, because the function runs later, inside Hero. The names set on the
		// links have to match the components created below them.
		return [chargeTime, gorvaldDashDamage](oCHeroSettings& s, std::vector<oIEntityCpntSettings*>& more) {
			s.m_fDashChargeTime = chargeTime;
			s.m_oLinkToPhysic.SetCpntName(oCTStrLiteral<char>("Physic"));
			s.m_oLinkToDashAnimatic.SetCpntName(oCTStrLiteral<char>("Anim"));
			s.m_oLinkToDashLookAt.SetCpntName(oCTStrLiteral<char>("LookAt"));
			s.m_oLinkToDashTargetGpnDetector.SetCpntName(oCTStrLiteral<char>("DashTargets"));
			auto* physic = oHeroTestNew<oCK7EntityCpntPhysicSettings>("Physic");
			physic->m_eMode = oSK7PhysicMode::Inert;
			more.push_back(physic);
			more.push_back(oHeroTestNew<oCEntityCpntAnimaticSettings>("Anim"));
			more.push_back(oHeroTestNew<oCEntityCpntStateSettings>("LookAt"));
			more.push_back(oHeroTestDetector("DashTargets", 3.f));
			if (gorvaldDashDamage)
			{
				// Added only on request. With it the hero owns a single damage component, so a
				// search by type finds this one.
				auto* damage = oHeroTestNew<oCK7EntityCpntDamageSettings>("DashHit");
				damage->m_eElement = oSK7Element::GorvaldDash;
				more.push_back(damage);
			}
		};
	}
} // namespace

class K7HeroDash : public K7HeroFight
{
protected:
	oSHero DashHero(bool gorvald, float chargeTime, bool dashDamage = false)
	{
		oSHero hero = Hero(gorvald, oDashKit(chargeTime, dashDamage));
		// Components added by a case start switched on, so the look-at is switched off here,
		// before any dash.
		oIEntityCpnt::SafeDeactivate(Named(hero, "LookAt"));
		return hero;
	}
	// The cast relies on the component named "Physic" being there with that type, which holds for
	// heroes built by DashHero and not for those from Hero alone. The same goes for "Anim" below.
	static oCK7EntityCpntPhysic& Physic(oSHero const& hero) { return *static_cast<oCK7EntityCpntPhysic*>(Named(hero, "Physic")); }
	static float RootMotionScale(oSHero const& hero)
	{
		// How far the dash animation carries the hero. Both heroes slow down through this factor,
		// with 1 as the undisturbed value that the dash has to put back when it ends.
		return static_cast<oCEntityCpntAnimatic*>(Named(hero, "Anim"))->GetPlayNode().m_fRootMotionScale;
	}
	// Frames with the ground as said.
	void Frames(oSHero const& hero, unsigned n, bool grounded)
	{
		for (unsigned i = 0; i < n; ++i)
		{
			// Written again before each frame, so the controller sees the chosen ground state
			// whatever happened to it in the frame before.
			Physic(hero).m_bOnGround = grounded;
			Step();
		}
	}
};

TEST_F(K7HeroDash, ChargeTimeLetsADashStartOutsideTheMoveState)
{
	struct oSRow
	{
		char const* m_szWhy;
		float m_fCharge;
		bool m_bAttacking; // in a light attack whose animation allows a dash
		unsigned m_uAirFrames;
		bool m_bDashes;
	} const rows[] = {
		{"charge 0: from the move state", 0.f, false, 0, true},
		{"charge 0: not from an attack", 0.f, true, 0, false},
		{"charge 0.2, grounded: from an attack", 0.2f, true, 0, true},
		{"charge 0.2: 0.1 s into a fall", 0.2f, true, 6, true},
		{"charge 0.2: 0.25 s into a fall, too late", 0.2f, true, 15, false},
	};
	// The charge time of 0.2 s is also how long a dash stays possible after leaving the ground: 12
	// frames. Six frames of fall are within it, 15 are not. With a charge time of 0 the dash is
	// refused from an attack even on the ground and with the interruption allowed.
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_oScene.SetBrannicPlayer1(true);
		oSHero hero = DashHero(false, row.m_fCharge);
		oCHeroCtl& c = *hero.m_pController;
		Frames(hero, 2, true);
		if (row.m_bAttacking)
		{
			c._LightAttack();
			// An attack starts with the dash not allowed, so without this event the refusals below
			// could come from the interrupt flag instead of the charge.
			Event(hero, "ALLOW_INTERRUPT_BY_DASH");
		}
		Frames(hero, row.m_uAirFrames, false);
		c._Dash();
		EXPECT_STREQ(c.GetPlayerStateName(), row.m_bDashes ? "_PlayerStateDashBrannic" : (row.m_bAttacking ? "_PlayerStateLightAttack" : "_PlayerStateMove"));
		oIEntityCpnt::SafeDeactivate(&c);
	}
}

TEST_F(K7HeroDash, OnlyGorvaldDashesAgainFromHisDash)
{
	for (bool gorvald : {false, true})
	{
		SCOPED_TRACE(gorvald ? "Gorvald: the refill goes on in his dash" : "Brannic: the timer is held at 0 in his dash");
		m_oScene.SetBrannicPlayer1(true);
		oSHero hero = DashHero(gorvald, 0.2f);
		oCHeroCtl& c = *hero.m_pController;
		Frames(hero, 2, true);
		c._Dash();
		Frames(hero, 3, true);
		Event(hero, "ALLOW_INTERRUPT_BY_DASH");
		// The state's name is the same whether or not a second dash starts, so the case counts how
		// often the dash's state component is switched on again.
		oIEntityCpnt* before = State(hero, 1);
		oSFightActivations restarts;
		before->m_oActivatedSignal.Add(&restarts, &oSFightActivations::On);
		c._Dash();
		EXPECT_EQ(restarts.m_uCount, gorvald ? 1u : 0u);
		before->m_oActivatedSignal.Remove(&restarts, &oSFightActivations::On);
		oIEntityCpnt::SafeDeactivate(&c);
	}
}

TEST_F(K7HeroDash, StickAngleWithTheTarget)
{
	oSHero hero = DashHero(false, 0.f);
	oCHeroCtl& c = *hero.m_pController;
	oCEntity& target = Target(oCVec3(0.f, 0.f, 2.f));
	// The target is set by hand, so the angle test runs without a dash and the stick can be
	// written freely; no frame follows that would overwrite it.
	c.m_pDashTarget = &Find<oCEntityCpntGpn>(target)->GetGpn();
	struct oSRow
	{
		oCVec3 m_v3Stick;
		bool m_bOk;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(0.f, 0.f, 0.f), true, "an idle stick"},
		{oCVec3(0.f, 0.f, 1.f), true, "straight at it"},
		{oCVec3(1.f, 0.f, 0.1f), true, "under 90 degrees"},
		{oCVec3(1.f, 0.f, -0.1f), false, "past 90 degrees"},
		{oCVec3(0.f, 0.f, -1.f), false, "away from it"},
	};
	for (oSRow const& row : rows)
	{
		// The limit is 90 degrees to either side. A stick of (1, 0, 0.1) is about 84 degrees off
		// the target at +Z and passes, (1, 0, -0.1) is about 96 and fails. An idle stick has no
		// direction and passes.
		c.m_v3LeftStickInput = row.m_v3Stick;
		EXPECT_EQ(c._DashIsLeftStickAngleOKwithGPNTargetToAttack(), row.m_bOk) << row.m_szWhy;
	}
	// Parallel directions at many headings: the dot of the two units may
	// round past 1, whose arc cosine would be no number and refuse them.
	for (int i = 0; i < 360; ++i)
	{
		float const a = float(i) * c_fFightPi / 180.f;
		// Lengths other than 1 make both vectors go through a normalisation, which is where the
		// rounding comes from.
		oCVec3 const d(std::sin(a) * 1.7f, 0.f, std::cos(a) * 1.7f);
		target.SetPosition(hero.m_pEntity->GetPosition() + d);
		c.m_v3LeftStickInput = d * 0.37f;
		ASSERT_TRUE(c._DashIsLeftStickAngleOKwithGPNTargetToAttack()) << i << " degrees";
	}
	// Set by hand, so cleared by hand: it points into the target's component.
	c.m_pDashTarget = nullptr;
}

TEST_F(K7HeroDash, BrannicSlowsPastTheTargetUnlessTheStickPointsAway)
{
	for (bool away : {false, true})
	{
		SCOPED_TRACE(away ? "stick away from the enemy: neither steers nor slows" : "idle stick: slows once past the enemy");
		m_oScene.SetBrannicPlayer1(true);
		oSHero hero = DashHero(false, 0.f);
		oCHeroCtl& c = *hero.m_pController;
		oCEntity& enemy = Target(oCVec3(0.5f, 0.f, 1.f));
		c._Dash();
		ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateDashBrannic");
		Step();
		ASSERT_TRUE(c.m_bDashTargetLocked);
		// Taken after the first frame, which may already have turned the hero towards the enemy;
		// the comparison below starts from there.
		float heading = oHeading(*hero.m_pEntity);
		// The animation's root motion carries the hero past the enemy.
		for (int i = 1; i <= 6; ++i)
		{
			// The case plays the dash's frame itself: it moves the hero and then makes the calls
			// in order, look for a target, test angle and range, steer. With z going from 0.2 to
			// 1.2 the hero passes the enemy's z of 1 in the last round. Running a real frame here
			// would replace the stick value.
			hero.m_pEntity->SetPosition(oCVec3(0.f, 0.f, 0.2f * float(i)));
			if (away)
				c.m_v3LeftStickInput = oCVec3(-1.f, 0.f, 0.f); // the enemy is at +X all along
			c._DashLookForTargetToAttack();
			if (c._DashIsLeftStickAngleOKwithGPNTargetToAttack() && c._DashIsGPNTargetInRangeOfAttack())
				c._DashTryToOrientToTargetGpn();
			if (away)
			{
				EXPECT_NEAR(oHeading(*hero.m_pEntity), heading, 1e-5f) << "no steering";
			}
		}
		EXPECT_EQ(c.m_bDashSlowedPastTarget, !away);
		// Slowed to a quarter once past the enemy with an idle stick; with the stick held away the
		// factor stays at 1.
		EXPECT_FLOAT_EQ(RootMotionScale(hero), away ? 1.f : 0.25f);
		EndAnimation(hero, 1);
		EXPECT_FLOAT_EQ(RootMotionScale(hero), 1.f) << "restored at the end";
		oIEntityCpnt::SafeDeactivate(&c);
		m_oScene.GetEntityContext()->GrabOwnSpawner().DespawnObject(enemy);
	}
}

TEST_F(K7HeroDash, GorvaldSlowsOnEachDamagingHit)
{
	oSHero hero = DashHero(true, 0.f, true);
	oCHeroCtl& c = *hero.m_pController;
	oCK7EntityCpntDamage& dashHit = *Find<oCK7EntityCpntDamage>(*hero.m_pEntity);
	// The signal is listened to outside the dash as well, so the slowing has to depend on the
	// state; without that test the factor would drop here.
	dashHit.m_oDamageDealtSignal.Call(1.f);
	EXPECT_FLOAT_EQ(RootMotionScale(hero), 1.f) << "outside the dash nothing";
	c._Dash();
	ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateDashGorvald");
	for (int i = 0; i < 3; ++i)
		dashHit.m_oDamageDealtSignal.Call(1.f);
	// Each hit multiplies the factor by 0.9, so three give 0.9 x 0.9 x 0.9 = 0.729.
	EXPECT_NEAR(RootMotionScale(hero), 0.729f, 1e-6f);
	EndAnimation(hero, 1);
	EXPECT_FLOAT_EQ(RootMotionScale(hero), 1.f) << "restored at the end";
}

TEST_F(K7HeroDash, ATargetDestroyedMidDashIsForgottenAtOnce)
{
	oSHero hero = DashHero(false, 0.f);
	oCHeroCtl& c = *hero.m_pController;
	oCEntity& enemy = Target(oCVec3(0.f, 0.f, 2.f));
	c._Dash();
	Step();
	ASSERT_EQ(c.m_pDashTarget, &Find<oCEntityCpntGpn>(enemy)->GetGpn());
	m_oScene.GetEntityContext()->GrabOwnSpawner().DespawnObject(enemy);
	EXPECT_EQ(c.m_pDashTarget, nullptr);
	// Frames run on with no target while the dash lasts; it has to go on and end by its animation.
	Steps(3);
	EndAnimation(hero, 1);
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove");
}

// A hero's blow on an enemy: the enemy tells which hero struck; a blow of
// the computer-driven partner on an iced enemy bumps a tenth as hard; the
// enemy that found its target joins the scene's combat list until it
// leaves combat; its death counts in the scene's profile.
TEST_F(K7HeroGrab, AnEnemyStruckByAHero)
{
	oSHero hero = Hero(true);
	oCEntity& enemy = Enemy();
	oCK7EntityCpntCrazyEnemyController& brain = Brain(enemy);
	// The push is read inside the callback, since the damage belongs to a blow on the stack of
	// strike and is gone once that returns.
	struct oSRecord
	{
		std::vector<bool> m_abSecond;
		std::vector<float> m_afPush;
		void OnSecond(oCEntityValueUnion const& v) { m_abSecond.push_back(v.GetBool()); }
		void OnHit(oCEntityHitData const& hit) { m_afPush.push_back(hit.m_pDamage->m_fPushForce); }
	} record;
	brain.GrabValueSignal(303051414)->Add(&record, &oSRecord::OnSecond);
	brain.m_oHitSignal.Add(&record, &oSRecord::OnHit);
	// The attacker is the hero's controller itself, which is how the enemy can tell which hero
	// struck and whether the player drives it.
	auto strike = [&](float amount) {
		oSFightHit blow(amount);
		blow.m_oDamage.m_fPushForce = 10.f;
		blow.m_oHit.m_pAttacker = hero.m_pController;
		blow.m_oHit.m_v3Position = enemy.GetPosition();
		enemy.OnHit(blow.m_oHit);
	};
	strike(1.f);
	EXPECT_EQ(record.m_abSecond, (std::vector<bool>{true})) << "Gorvald is the second hero";
	EXPECT_TRUE(brain.IsStateHitted());
	// The flag is flipped for one blow instead of switching the state machine, then put back. Push
	// 10 reaches the listeners as 1, while the first blow, struck by the player's hero, arrived as
	// the full 10.
	hero.m_pController->m_bPlayerMachineActive = false;
	brain.SetStateAsIced();
	strike(1.f);
	hero.m_pController->m_bPlayerMachineActive = true;
	EXPECT_EQ(record.m_afPush, (std::vector<float>{10.f, 1.f})) << "the partner's blow on ice";

	brain.SetStateAsTargetFound();
	EXPECT_EQ(m_oScene.GetCombatEnemyCount(), 1u);
	brain.SetStateAsBase();
	// Joining the list shows at once, without a frame; leaving it is checked after one.
	Step();
	EXPECT_EQ(m_oScene.GetCombatEnemyCount(), 0u) << "out of combat: off the list";

	ASSERT_NE(m_oScene.GetPlayerProfile(), nullptr);
	oCK7AchievementProgression const& achievements = m_oScene.GetPlayerProfile()->GrabAchievementProgression();
	// The profile may already hold kills, so the check is for one more than before and not for a
	// fixed number.
	unsigned const beaten = achievements.GetUIntAchievedValue(10);
	strike(100.f);
	EXPECT_TRUE(brain.IsStateDead());
	EXPECT_EQ(achievements.GetUIntAchievedValue(10), beaten + 1);
	brain.GrabValueSignal(303051414)->Remove(&record, &oSRecord::OnSecond);
	brain.m_oHitSignal.Remove(&record, &oSRecord::OnHit);
}
