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
#include "K7GameSceneFixture.h"
#include "Physics/oPhysicWorld.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntDamage.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCHeroCtl;
	typedef oCK7EntityCpntHeroControllerSettings oCHeroSettings;
	constexpr float c_fFightDt = 1.f / 60.f;
	constexpr float c_fFightPi = 3.14159265f;

	// One game hit on the test's stack.
	struct oSFightHit
	{
		explicit oSFightHit(float amount, int element = oSK7Element::None, float stun = 0.f)
		{
			m_oDamage.m_fDamage = amount;
			m_oDamage.m_eElement = element;
			m_oDamage.m_fStunDuration = stun;
			m_oHit.m_pDamage = &m_oDamage;
			m_oHit.m_pFeedback = &m_oFeedback;
		}
		oSFightHit(oSFightHit const&) = delete;
		oSFightHit& operator=(oSFightHit const&) = delete;

		oCK7Damage m_oDamage;
		oCK7DamageFeedback m_oFeedback;
		oCEntityHitData m_oHit;
	};

	// Counts a component's activations.
	struct oSFightActivations
	{
		unsigned m_uCount = 0;
		void On(oIEntityCpnt&) { ++m_uCount; }
	};

	template <class T>
	T* oFightNew(char const* name)
	{
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(oCTStr<char>(name));
		return s;
	}

	// A detector seeing every node within range of its entity.
	oCEntityCpntGpnDetectorSettings* oFightDetector(char const* name, float range)
	{
		auto* d = oFightNew<oCEntityCpntGpnDetectorSettings>(name);
		auto* t = oCTRegisterClass<oCGpnDetectorAroundPositionTraverserSettings>::MetaClass()
					  ->CreateObjectPtrT<oCGpnDetectorAroundPositionTraverserSettings>();
		d->AddTraverser(*t);
		t->m_oMaxDistance.GrabDefaultValue().SetValue(range);
		return d;
	}

	float oHeading(oCEntity const& e)
	{
		oCVec3 const at = e.GetOrientation().ComputeAt();
		return std::atan2(at.m_fX, at.m_fZ);
	}
} // namespace

class K7HeroFight : public K7GameSceneFixture
{
protected:
	typedef std::function<void(oCHeroSettings&, std::vector<oIEntityCpntSettings*>&)> oTExtra;

	void SetUp() override
	{
		K7GameSceneFixture::SetUp();
		oCK7HeroRandom::Seed(7);
		m_oScene.GameStart();
		m_oInput.SetKeyActionSingleActiveFlag(4, true);
	}
	void TearDown() override
	{
		if (m_pBullet)
		{
			for (oIStaticBox* box : m_apBoxes)
				m_pBullet->GrabWorld().DestroyStaticBox(*box);
			m_oScene.RemoveSceneContext(*m_pBullet);
		}
		K7GameSceneFixture::TearDown();
		oDelete(m_pBullet);
	}
	// One frame with these keys held.
	void Step(std::initializer_list<oSInputKey::EType> held = {}, float dt = c_fFightDt)
	{
		for (oSInputKey::EType k : m_aeHeld)
			m_oInput._SetKeyUp(k);
		m_aeHeld.assign(held.begin(), held.end());
		for (oSInputKey::EType k : m_aeHeld)
			m_oInput._SetKeyDown(k);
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
	oSHero Hero(bool gorvald, oTExtra const& extra = {})
	{
		if (gorvald)
			m_oScene.SetBrannicPlayer1(false); // Gorvald holds the first pad
		auto* controller = oFightNew<oCHeroSettings>("Controller");
		controller->m_bIsGorvald = gorvald;
		controller->m_oLinkToHitPoint.SetCpntName(oCTStrLiteral<char>("HP"));
		controller->m_oLinkToDamagedFeedback.SetCpntName(oCTStrLiteral<char>("Hurt"));
		controller->m_oLinkToAggroTarget.SetCpntName(oCTStrLiteral<char>("Aggro"));
		controller->m_oLinkToAttackTargetGpnDetector.SetCpntName(oCTStrLiteral<char>("Focus"));
		std::vector<oIEntityCpntSettings*> cpnts = {controller};
		std::vector<oIEntityCpntSettings*> inactive;
		for (unsigned i = 0; i < oCHeroCtl::c_uStateCpntCount; ++i)
		{
			std::string const name = "S" + std::to_string(i);
			auto* state = oFightNew<oCEntityCpntStateSettings>(name.c_str());
			cpnts.push_back(state);
			inactive.push_back(state);
			oCHeroCtl::GrabStatePicker(*controller, i).SetCpntName(oCTStr<char>(name.c_str()));
		}
		auto* hp = oFightNew<oCEntityCpntHitPointSettings>("HP");
		hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(10.f);
		cpnts.push_back(hp);
		for (char const* name : {"Hurt", "Aggro"})
		{
			auto* state = oFightNew<oCEntityCpntStateSettings>(name);
			cpnts.push_back(state);
			inactive.push_back(state);
		}
		m_pFocusSettings = oFightDetector("Focus", 0.f);
		cpnts.push_back(m_pFocusSettings);
		std::vector<oIEntityCpntSettings*> more;
		if (extra)
			extra(*controller, more);
		for (oIEntityCpntSettings* c : more)
			cpnts.push_back(c);
		oCEntitySettings& t = Template({});
		for (oIEntityCpntSettings* c : cpnts)
		{
			c->SetActivateOnStart(true);
			t.AddEntityCpntSettings(*c);
		}
		for (oIEntityCpntSettings* c : inactive)
			c->SetActivateOnStart(false);
		t.OnGameUnregister();
		t.OnGameRegister();
		oSHero hero;
		hero.m_pEntity = Spawn(t);
		hero.m_pController = Find<oCHeroCtl>(*hero.m_pEntity);
		hero.m_pHitPoint = Find<oCEntityCpntHitPoint>(*hero.m_pEntity);
		Step();
		return hero;
	}
	// A dummy target: a positioning node (radius 0.3) on an entity of its own.
	oCEntity& Target(oCVec3 const& at, uint32_t flags = 0)
	{
		auto* gpn = oFightNew<oCEntityCpntGpnSettings>("Gpn");
		gpn->m_oRadius.GrabDefaultValue().SetValue(0.3f);
		oCEntity* e = Spawn(Template({gpn}));
		e->SetPosition(at);
		Step();
		if (flags)
			Find<oCEntityCpntGpn>(*e)->GrabGpn().m_uFlags = flags;
		return *e;
	}
	// A static wall in the scene's physics world (made on first use).
	void Wall(oCVec3 const& centre, oCVec3 const& half)
	{
		if (!m_pBullet)
		{
			m_pBullet = oNew<oCBulletSceneContext>();
			m_oScene.AddSceneContext(*m_pBullet);
		}
		oIStaticBox* box = m_pBullet->GrabWorld().CreateStaticBox(oCPhysicFilter::All, half, {});
		oCMatrix4 m = oCMatrix4::Identity;
		m.SetRow(3, centre);
		box->SetTransform(m);
		box->Activate(true);
		m_apBoxes.push_back(box);
	}
	static oIEntityCpnt* Named(oSHero const& hero, char const* name) { return hero.m_pEntity->FindFirstEntityCpnt(oCHashId(name), false); }
	static oIEntityCpnt* State(oSHero const& hero, unsigned i) { return hero.m_pController->GetStateCpnt(i); }
	void Event(oSHero const& hero, char const* name) { hero.m_pEntity->TriggerEvent(oCGameNamedEvent(oCTStr<char>(name))); }
	// Ends the running state's "animation" (its component switches off).
	void EndAnimation(oSHero const& hero, unsigned state)
	{
		oIEntityCpnt::SafeDeactivate(State(hero, state));
		Step();
	}

	oCEntityCpntGpnDetectorSettings* m_pFocusSettings = nullptr;
	oCBulletSceneContext* m_pBullet = nullptr;
	std::vector<oIStaticBox*> m_apBoxes;
	std::vector<oSInputKey::EType> m_aeHeld;
};

// --- hits taken -------------------------------------------------------------------------------

TEST_F(K7HeroFight, HitsTaken)
{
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
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_oScene.SetBrannicPlayer1(true);
		oSHero hero = Hero(row.m_bGorvald);
		oCHeroCtl& c = *hero.m_pController;
		if (row.m_bPartner)
		{
			c.SwitchToAIStateMachine(m_oTime);
			ASSERT_FALSE(c.m_bPlayerMachineActive);
		}
		if (row.m_bDashing)
		{
			c._Dash();
			ASSERT_TRUE(c._DashIsPlayerBrannicAndDashing() || c._DashIsPlayerGorvaldAndDashing());
		}
		c.m_uComboCounter = 4;
		c.m_bInvulnerable = row.m_bInvulnerable;
		c.m_fInvulnerabilityTimer = 0.5f;
		oSFightActivations hurt;
		Named(hero, "Hurt")->m_oActivatedSignal.Add(&hurt, &oSFightActivations::On);
		float const before = hero.m_pHitPoint->GetHitPoint();
		oSFightHit hit(row.m_fAmount, row.m_eElement, row.m_fStun);
		hero.m_pEntity->OnHit(hit.m_oHit);
		EXPECT_FLOAT_EQ(before - hero.m_pHitPoint->GetHitPoint(), row.m_fHitPointsLost);
		EXPECT_STREQ(row.m_bPartner ? c.GetPartnerStateName() : c.GetPlayerStateName(), row.m_szState);
		EXPECT_EQ(c.m_bInvulnerable, row.m_bInvulnerableAfter);
		EXPECT_EQ(hurt.m_uCount, row.m_bHurt ? 1u : 0u);
		EXPECT_EQ(c.m_uComboCounter, row.m_bCounterReset ? 0u : 4u);
		if (row.m_bInvulnerableAfter && !row.m_bInvulnerable)
			EXPECT_EQ(c.m_fInvulnerabilityTimer, 0.f) << "the timer restarts with the flag";
		Named(hero, "Hurt")->m_oActivatedSignal.Remove(&hurt, &oSFightActivations::On);
		oIEntityCpnt::SafeDeactivate(&c);
	}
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
	for (int i = 0; i < 70; ++i)
		Step();
	EXPECT_FALSE(c.m_bInvulnerable) << "cleared once past 1.1 s";
}

TEST_F(K7HeroFight, StunIsNeitherRestartedNorLengthened)
{
	oSHero hero = Hero(false);
	oCHeroCtl& c = *hero.m_pController;
	oSFightHit first(0.f, oSK7Element::None, 1.f);
	hero.m_pEntity->OnHit(first.m_oHit);
	ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateStunned");
	float const start = c.m_fStunStart;
	for (int i = 0; i < 30; ++i)
		Step();
	oSFightHit second(0.f, oSK7Element::None, 5.f);
	hero.m_pEntity->OnHit(second.m_oHit);
	EXPECT_EQ(c.m_fStunStart, start);
	EXPECT_FLOAT_EQ(c.m_fStunDuration, 1.f);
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
		oCEntity& attacker = Target(oCVec3(3.f, 0.f, 0.f));
		oSFightHit hit(0.f);
		hit.m_oHit.m_pAttacker = Find<oCEntityCpntGpn>(attacker);
		hero.m_pEntity->OnHit(hit.m_oHit);
		ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateHit");
		float const before = oHeading(*hero.m_pEntity);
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
			more.push_back(oFightNew<oCK7EntityCpntDamageSettings>("Punch"));
		});
		oCHeroCtl& c = *hero.m_pController;
		c.m_bPowerPotionActive = potion;
		Find<oCK7EntityCpntDamage>(*hero.m_pEntity)->m_oDamageDealtSignal.Call(2.f);
		EXPECT_EQ(hero.m_pEntity->GetTimeScale(), 0.f);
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
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		row.m_bActivate ? c.ActivateAggroTarget() : c.DeactivateAggroTarget();
		EXPECT_EQ(c.m_iAggroTargetCounter, row.m_iCounter);
		EXPECT_EQ(aggro.IsActivated(), row.m_bOn);
	}
	EXPECT_EQ(c.ComputeAggroTargetNbTotalRemainingAttackerSlot(), 2147483647);
}

TEST_F(K7HeroFight, InterruptFlagsOfTheAttackAndTheirEvents)
{
	oSHero hero = Hero(false);
	oCHeroCtl& c = *hero.m_pController;
	c._LightAttack();
	ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateLightAttack");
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
