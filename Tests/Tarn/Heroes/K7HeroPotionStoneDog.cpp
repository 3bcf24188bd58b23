// Brannic's potion, Gorvald's standing stone and his orders to the dog, on
// heroes of a game scene stepped at 1/60 s with keyboard keys held. The
// state components "S0".."S51" stand for the animations: a test switches
// one off where its animation would end. The stone is a real one (its load
// delay 0.5 s, its longest charge 1 s: a full charge at 0.8 s held 0.2 s);
// the dog here is bare, with no enemy detector: the orders it obeys are
// tested on the dog's own fixture (K7DogFixture.h), at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameEntity/Logic/oEntityCpntStates.h"
#include "HeroTestObjects.h"
#include "Heroes/K7DogFixture.h"
#include "Input/oInputModule.h"
#include "K7GameSceneFixture.h"
#include "Tarn/Heroes/Controller/oK7HeroControllerData.h"
#include "World/K7StoneTaps.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCHeroCtl;
	typedef oCK7EntityCpntHeroControllerSettings oCHeroSettings;
	constexpr float c_fSpecialsDt = 1.f / 60.f;
	// Indexes into the components "S0".."S51", to be passed to State(). Switching off 30, 5 or 51
	// ends the drink, the crush or the grab; 12 is only read here, as it is on exactly while the
	// potion's effect runs.
	constexpr unsigned c_uSpecialsDrinkCpnt = 30, c_uSpecialsPotionCpnt = 12, c_uSpecialsCrushCpnt = 5, c_uSpecialsGrabCpnt = 51;

	// The key is asked from the default keyboard layout, so the cases follow a change of the
	// defaults.
	oSInputKey::EType SpecialsKey(oSK7KeyboardControl::EType control) { return oSInputKey::EType(oSK7KeyboardControl::GetDefaultKeyKeyboard(control)); }

	// The values raised on a bool or float signal, in order.
	struct oSSpecialsValues
	{
		// Bools are stored as 1 and 0 so that one list type serves both kinds of signal.
		std::vector<float> m_af;
		void OnBool(oCEntityValueUnion const& v) { m_af.push_back(v.GetBool() ? 1.f : 0.f); }
		void OnFloat(oCEntityValueUnion const& v) { m_af.push_back(v.GetFloat()); }
	};
	// This signal hands over a plain bool, not a value union, so it needs a listener of its own.
	struct oSSpecialsCarry
	{
		std::vector<bool> m_ab;
		void On(bool carry) { m_ab.push_back(carry); }
	};
	struct oSSpecialsElements
	{
		std::vector<int> m_ai;
		void On(oSK7DolmarElementalState::EType element) { m_ai.push_back(int(element)); }
	};
} // namespace

// Each case builds what it needs with Hero(), Stone() and Dog() and moves time only through
// Step(). Many checks come straight after a call, with no Step() between: they prove that the call
// itself made the change, so adding a frame there would weaken them.
class K7HeroPotionStoneDog : public K7GameSceneFixture
{
protected:
	void SetUp() override
	{
		K7GameSceneFixture::SetUp();
		// A failed ASSERT in the base's SetUp only returns from that function, so the failure has
		// to be asked for here before the scene is used.
		if (HasFatalFailure())
			return;
		// A fixed seed makes the heroes' random draws the same on each run.
		oCK7HeroRandom::Seed(7);
		m_oScene.GameStart();
		m_oInput.SetKeyActionSingleActiveFlag(4, true);
	}
	void TearDown() override
	{
		// Null in the cases that never called Stone(). This comes before the base's TearDown,
		// while the scene the stone has to leave is still up.
		if (m_pStone)
			oIEntityCpnt::SafeDeactivate(m_pStone); // it leaves the scene
		K7GameSceneFixture::TearDown();
	}
	// One frame with exactly the given keys down; a call without keys releases them all. A key
	// given in two calls in a row counts as held, so a second stroke needs a Step() without it in
	// between.
	void Step(std::initializer_list<oSInputKey::EType> held = {})
	{
		// Last frame's keys go up before the new ones go down. A key in both lists therefore ends
		// up down by the time the input runs, and is seen as still held.
		for (oSInputKey::EType k : m_aeHeld)
			m_oInput._SetKeyUp(k);
		m_aeHeld.assign(held.begin(), held.end());
		for (oSInputKey::EType k : m_aeHeld)
			m_oInput._SetKeyDown(k);
		m_oTime.Increment(c_fSpecialsDt);
		// The input runs before the scene, so the hero acts on this frame's keys and not on those
		// of the frame before.
		m_oInput.StepRun(m_oTime);
		m_oUi.CallWindowUpdates(m_oTime);
		m_oScene._GameUpdate(m_oTime, oSUpdateOptions());
	}
	// A player-driven hero with its 52 state components and the crush
	// clip "Clip" (off at start); the case may change the settings.
	oSHero Hero(bool gorvald, void (*tune)(oCHeroSettings&) = nullptr)
	{
		m_oScene.SetBrannicPlayer1(!gorvald); // this hero holds the first pad
		auto* controller = oHeroTestNew<oCHeroSettings>("Controller");
		controller->m_bIsGorvald = gorvald;
		controller->m_oLinkToDolmarCrushAnimClip.SetCpntName(oCTStrLiteral<char>("Clip"));
		// The settings are tuned before the template is built and spawned from them, so the hero
		// starts with the changed values.
		if (tune)
			tune(*controller);
		std::vector<oIEntityCpntSettings*> cpnts = {controller};
		std::vector<oIEntityCpntSettings*> inactive;
		oHeroTestStates(*controller, cpnts, inactive);
		auto* clip = oHeroTestNew<oCEntityCpntStateSettings>("Clip");
		cpnts.push_back(clip);
		// A component that starts off is in both lists: the first makes it part of the entity, the
		// second keeps it from starting.
		inactive.push_back(clip);
		oSHero hero;
		hero.m_pEntity = Spawn(Template(cpnts, inactive));
		hero.m_pController = Find<oCHeroCtl>(*hero.m_pEntity);
		Step();
		return hero;
	}
	// Looks through the entity's components by name and gives null when none matches. The callers
	// use the result directly, so a wrong name or index stops the case there.
	oIEntityCpnt* Named(oSHero const& hero, char const* name) const
	{
		for (oIEntityCpnt* c : hero.m_pEntity->GetComponents())
			if (c->GetCpntId().GetName().Equals(oCTStr<char>(name)))
				return c;
		return nullptr;
	}
	// Index 30 looks up "S30". The temporary string lives until the end of the full expression, so
	// its pointer is good for the whole search but must not be kept by Named().
	oIEntityCpnt* State(oSHero const& hero, unsigned i) const { return Named(hero, ("S" + std::to_string(i)).c_str()); }
	// The scene's stone: available, registered by its activation, carried;
	// its full-charge component "Charge" off.
	oCK7EntityCpntDolmarController& Stone()
	{
		m_oScene.SetDolmarAvailable(true, true);
		auto* stone = oHeroTestNew<oCK7EntityCpntDolmarControllerSettings>("Stone");
		stone->m_oChargeTime = oCFloatInterval(0.5f, 0.8f);
		stone->m_fFullChargeHoldTime = 0.2f;
		stone->m_oFullChargeCpntPicker.SetCpntName(oCTStrLiteral<char>("Charge"));
		auto* charge = oHeroTestNew<oCEntityCpntStateSettings>("Charge");
		m_pStoneEntity = Spawn(Template({stone, charge}, {charge}));
		// "Charge" is the only state component on this entity, so finding it by type is enough.
		oIEntityCpnt::SafeDeactivate(Find<oCEntityCpntState>(*m_pStoneEntity));
		m_pStone = Find<oCK7EntityCpntDolmarController>(*m_pStoneEntity);
		// The ASSERT macros return without a value and so do not compile in a function that
		// returns a reference; hence EXPECT here.
		EXPECT_NE(m_pStone, nullptr);
		EXPECT_EQ(m_pStone->GetHandleState(), oSK7DolmarHandleState::Carried);
		EXPECT_FLOAT_EQ(m_pStone->GetLoadDelay(), 0.5f) << "the charge's min";
		EXPECT_FLOAT_EQ(m_pStone->GetMaxChargeTime(), 1.f) << "the full charge and its hold";
		EXPECT_EQ(m_pStone->GetChargeCpnt(), Find<oCEntityCpntState>(*m_pStoneEntity)) << "the full-charge component";
		// The stone is also kept in m_pStone for TearDown(). A second call overwrites that
		// pointer, so a case that makes several stones switches each one off itself.
		return *m_pStone;
	}
	// The scene's dog, bare: no enemy detector, so no order is obeyed.
	oCK7EntityCpntPipkinController& Dog()
	{
		auto* dog = oHeroTestNew<oCK7EntityCpntPipkinControllerSettings>("Dog");
		oCEntity* entity = Spawn(Template({dog}));
		Step();
		return *Find<oCK7EntityCpntPipkinController>(*entity);
	}

	std::vector<oSInputKey::EType> m_aeHeld;
	oCEntity* m_pStoneEntity = nullptr;
	oCK7EntityCpntDolmarController* m_pStone = nullptr;
};

// --- potion ---------------------------------------------------------------------------------

TEST_F(K7HeroPotionStoneDog, OnePortionDrunkThenTheEffectFromTheDrinksEnd)
{
	oSHero brannic = Hero(false);
	oCHeroCtl& c = *brannic.m_pController;
	oSSpecialsValues active, range;
	c.GrabValueSignal(oCHeroCtl::PotionActive)->Add(&active, &oSSpecialsValues::OnBool);
	c.GrabValueSignal(oCHeroCtl::AutoSnapRange)->Add(&range, &oSSpecialsValues::OnFloat);
	// Exactly one portion, so that the second try further down finds none.
	c.SetPotionPortionCount(1);
	float const gauge = c.GetComboGauge();
	c._ActivatePowerPotion();
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateDrinkPotion");
	EXPECT_EQ(c.GetPotionPortionCount(), 0u) << "the portion is used when the drink starts";
	EXPECT_TRUE(State(brannic, c_uSpecialsDrinkCpnt)->IsActivated());
	Step();
	Step();
	EXPECT_FALSE(c.IsPotionActive()) << "no effect while drinking";
	EXPECT_EQ(brannic.m_pEntity->GetTimeScale(), 1.f);
	EXPECT_TRUE(active.m_af.empty());

	oIEntityCpnt::SafeDeactivate(State(brannic, c_uSpecialsDrinkCpnt)); // the drink animation ends
	// In this one frame the drink state sees its component off, returns to moving and starts the
	// effect, which already spends the frame: 10 - 1/60 = 9.983 s left.
	Step();
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove");
	EXPECT_TRUE(c.IsPotionActive()) << "the effect starts at the drink's end";
	EXPECT_NEAR(c.GetPotionTimer(), 10.f - c_fSpecialsDt, 1e-4f) << "the listened duration's default, one frame spent";
	EXPECT_FLOAT_EQ(brannic.m_pEntity->GetTimeScale(), 1.75f);
	EXPECT_TRUE(State(brannic, c_uSpecialsPotionCpnt)->IsActivated());
	EXPECT_EQ(active.m_af, std::vector<float>({1.f}));
	EXPECT_EQ(range.m_af, std::vector<float>({4.f})) << "the potion's auto-snap range";
	EXPECT_GE(c.GetComboGauge(), gauge + 20.f - 1e-3f) << "the gauge bonus";

	c._ActivatePowerPotion();
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove") << "no portion left: the key does nothing";

	// It runs out after its time.
	for (int i = 0; i < 600; ++i)
		Step();
	// 600 frames are 10 s, and 599 frames' worth was left after the drink, so the extra frame
	// covers rounding in the timer.
	EXPECT_FALSE(c.IsPotionActive());
	EXPECT_EQ(brannic.m_pEntity->GetTimeScale(), 1.f);
	EXPECT_FALSE(State(brannic, c_uSpecialsPotionCpnt)->IsActivated());
	EXPECT_EQ(active.m_af, std::vector<float>({1.f, 0.f}));
	EXPECT_EQ(range.m_af, std::vector<float>({4.f, 3.f})) << "back to the plain range";
	// The listeners are locals of this test while the hero lives on until the tear down, so they
	// have to be taken off the signals before they go out of scope.
	c.GrabValueSignal(oCHeroCtl::PotionActive)->Remove(&active, &oSSpecialsValues::OnBool);
	c.GrabValueSignal(oCHeroCtl::AutoSnapRange)->Remove(&range, &oSSpecialsValues::OnFloat);
}

TEST_F(K7HeroPotionStoneDog, DrinkingDuringTheEffectResetsTheTimeFactorThenRestartsTheTimer)
{
	oSHero brannic = Hero(false);
	oCHeroCtl& c = *brannic.m_pController;
	// One portion for each of the two drinks.
	c.SetPotionPortionCount(2);
	c._ActivatePowerPotion();
	oIEntityCpnt::SafeDeactivate(State(brannic, c_uSpecialsDrinkCpnt));
	Step();
	for (int i = 0; i < 120; ++i)
		Step();
	// One frame at the drink's end and 120 more make 121, or 2.017 s, which leaves 7.983 s. The
	// hero's time factor of 1.75 does not speed up the timer; with it, only about 6.47 s would be
	// left.
	EXPECT_NEAR(c.GetPotionTimer(), 10.f - 121.f * c_fSpecialsDt, 1e-3f);

	c._ActivatePowerPotion();
	// Checked before any frame runs: the factor is reset by the start of the drink, while the
	// effect and its timer are left alone.
	EXPECT_EQ(brannic.m_pEntity->GetTimeScale(), 1.f) << "the second drink plays at the normal pace";
	EXPECT_TRUE(c.IsPotionActive()) << "the first effect goes on meanwhile";
	Step();
	EXPECT_NEAR(c.GetPotionTimer(), 10.f - 122.f * c_fSpecialsDt, 1e-3f) << "its timer too";
	oIEntityCpnt::SafeDeactivate(State(brannic, c_uSpecialsDrinkCpnt));
	Step();
	// The timer is set anew and not added to: 9.983 s again, not the 7.95 s left of the first
	// effect plus another 10.
	EXPECT_NEAR(c.GetPotionTimer(), 10.f - c_fSpecialsDt, 1e-4f) << "restarted at the drink's end";
	EXPECT_FLOAT_EQ(brannic.m_pEntity->GetTimeScale(), 1.75f);
	EXPECT_EQ(c.GetPotionPortionCount(), 0u);
}

TEST_F(K7HeroPotionStoneDog, ThePotionKeyAndTheEffectsEnd)
{
	struct oSRow
	{
		char const* m_szWhy;
		bool m_bGorvald;
		unsigned m_uPortions;
		bool m_bHit; // in the hit state, not moving
		bool m_bDrinks;
	} const rows[] = {
		{"Brannic moving with a portion drinks", false, 1, false, true},
		{"no portion", false, 0, false, false},
		{"Gorvald has no potion", true, 3, false, false},
		{"any state but moving", false, 1, true, false},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSHero hero = Hero(row.m_bGorvald);
		oCHeroCtl& c = *hero.m_pController;
		c.SetPotionPortionCount(row.m_uPortions);
		// The state is forced straight through the machine, as no attacker is needed to see that
		// the potion is refused.
		if (row.m_bHit)
			c.PlayerMachine().ChangeState(&oCHeroCtl::_PlayerStateHit, oSTime());
		c._ActivatePowerPotion();
		EXPECT_EQ(c.IsPlayerState(&oCHeroCtl::_PlayerStateDrinkPotion), row.m_bDrinks);
		// The subtraction is done only in rows that drink. With 0 portions it would wrap around to
		// the largest unsigned value.
		EXPECT_EQ(c.GetPotionPortionCount(), row.m_bDrinks ? row.m_uPortions - 1 : row.m_uPortions);
		// The row's hero is switched off before the next row spawns another into the same scene.
		oIEntityCpnt::SafeDeactivate(&c);
	}

	// The effect ends with the inputs, and with a down hero.
	oSHero brannic = Hero(false);
	oCHeroCtl& c = *brannic.m_pController;
	// Starts the effect directly, without the drink state and its animation.
	c._PotionActivate();
	ASSERT_TRUE(c.IsPotionActive());
	c.DeactivateInputs();
	EXPECT_FALSE(c.IsPotionActive()) << "inputs off";
	EXPECT_EQ(brannic.m_pEntity->GetTimeScale(), 1.f);
	c._PotionActivate();
	EXPECT_FALSE(c.IsPotionActive()) << "and none starts while they are off";
	c.ActivateInputs();
	c._PotionActivate();
	c.PlayerMachine().ChangeState(&oCHeroCtl::_PlayerStateDown, oSTime());
	// The end by going down is checked after a frame, unlike the end by the inputs, which is there
	// as soon as the call returns.
	Step();
	EXPECT_FALSE(c.IsPotionActive()) << "down";
}

TEST_F(K7HeroPotionStoneDog, PortionsAndMaximum)
{
	oSHero brannic = Hero(false);
	oCHeroCtl& c = *brannic.m_pController;
	// The rows run in order on one hero, and a row that sets nothing goes on from the values the
	// last one left. The 7 added in the fifth row meet the 3 of the fourth: 10, cut to 5. The
	// sixth then takes 20 from 5 and stops at 0.
	struct oSRow
	{
		char const* m_szWhy;
		int m_iMax;      // SetPotionMax, or -1 for none
		int m_iSetCount; // SetPotionPortionCount, or -1 for none
		int m_iIncrement;
		unsigned m_uMax, m_uCount;
	} const rows[] = {
		{"2 asked, the settings' 3 kept", 2, 0, 0, 3, 0},
		{"5 asked: 5", 5, 4, 0, 5, 4},
		{"a count above the maximum is cut", -1, 9, 0, 5, 5},
		{"a collectible's portions add", 5, 1, 2, 5, 3},
		{"added past the maximum: cut", -1, -1, 7, 5, 5},
		{"taken below 0: none", -1, -1, -20, 5, 0},
		{"a negative maximum: the settings'", -4, 2, 0, 3, 2},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Only -1 means no call. The last row's -4 must get through to show that a negative
		// maximum falls back to the settings' 3, so this test cannot be written as >= 0 like the
		// one below.
		if (row.m_iMax != -1)
			c.SetPotionMax(row.m_iMax);
		if (row.m_iSetCount >= 0)
			c.SetPotionPortionCount(unsigned(row.m_iSetCount));
		if (row.m_iIncrement)
			c.IncrementPotionPortion(row.m_iIncrement);
		EXPECT_EQ(c.GetPotionMax(), row.m_uMax);
		EXPECT_EQ(c.GetPotionPortionCount(), row.m_uCount);
	}
	c.LockPotion(true);
	EXPECT_TRUE(c.m_bPotionLocked);
	c.LockPotion(false);
	EXPECT_FALSE(c.m_bPotionLocked);
}

// --- standing stone -------------------------------------------------------------------------

TEST_F(K7HeroPotionStoneDog, ReleasingBeforeTheLoadDelayCrushesAtOnceHoldingChargesToTheMaximum)
{
	oSInputKey::EType const crush = SpecialsKey(oSK7KeyboardControl::HeroCrush);
	struct oSRow
	{
		char const* m_szWhy;
		int m_iHeldFrames; // frames the key stays down after its stroke; -1: held until it crushes by itself
		// The bounds leave one or two frames on either side of the hold time: 20 frames are 0.333
		// s, under the load delay of 0.5 s, and 45 are 0.75 s, over it. The held key runs through
		// the delay and the longest charge, 0.5 + 1 = 1.5 s.
		float m_fChargeMin, m_fChargeMax;
		bool m_bCharging; // the stone's charge component came on
	} const rows[] = {
		{"released at once: crushed with no charge", 0, 0.f, 0.f, false},
		{"released before the load delay: crushed at once, below it", 20, 19.f * c_fSpecialsDt, 21.f * c_fSpecialsDt, false},
		{"released after the delay: the hold time", 45, 44.f * c_fSpecialsDt, 46.f * c_fSpecialsDt, true},
		{"held: charged to the longest charge past the delay, then crushed by itself", -1, 1.5f - 2.f * c_fSpecialsDt, 1.5f + 2.f * c_fSpecialsDt, true},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSHero gorvald = Hero(true);
		oCK7EntityCpntDolmarController& stone = Stone();
		ASSERT_NE(stone.GetChargeCpnt(), nullptr);
		K7StoneTap slams(stone, oCK7EntityCpntDolmarController::ChargeTimeSignal);
		oCHeroCtl& c = *gorvald.m_pController;
		// The stroke itself, not counted in m_iHeldFrames: with 0 the key is already up in the
		// first frame of the loop below.
		Step({crush});
		ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateLoadDolmar");
		EXPECT_TRUE(c._DolmarIsGorvaldAndLoadingDolmar());
		bool charging = false;
		int frames = 0;
		// The limit of 600 frames, 10 s, only keeps a hero who never leaves the loading state from
		// hanging the test; the ASSERT after the loop then reports it.
		while (c.IsPlayerState(&oCHeroCtl::_PlayerStateLoadDolmar) && frames < 600)
		{
			if (row.m_iHeldFrames >= 0 && frames >= row.m_iHeldFrames)
				Step();
			else
				Step({crush});
			// Remembered once seen, whatever the component does by the time the loop ends.
			charging = charging || stone.GetChargeCpnt()->IsActivated();
			++frames;
		}
		ASSERT_STREQ(c.GetPlayerStateName(), "_PlayerStateCrushDolmar");
		EXPECT_GE(c.GetDolmarCharge(), row.m_fChargeMin);
		EXPECT_LE(c.GetDolmarCharge(), row.m_fChargeMax);
		EXPECT_EQ(charging, row.m_bCharging);
		EXPECT_FALSE(c.IsDolmarFired()) << "the crush clip plays";
		// The test plays the clip by hand: on for a frame, in which nothing may slam, then off,
		// which is what brings the slam.
		oIEntityCpnt::SafeActivate(Named(gorvald, "Clip"));
		Step({});
		EXPECT_EQ(slams.Count(), 0u);
		oIEntityCpnt::SafeDeactivate(Named(gorvald, "Clip")); // the stone hits the ground
		Step();
		Step();
		ASSERT_EQ(slams.Count(), 1u) << "once per crush";
		// The stone slams with the hero's charge; one below its delay does nothing (0).
		float const charge = c.GetDolmarCharge();
		// The 20 frame row holds a charge of about 0.33, under the delay of 0.5, so 0 is
		// signalled; the 45 frame row's 0.75 is passed on unchanged.
		EXPECT_FLOAT_EQ(slams.Last().GetFloat(), charge >= stone.GetLoadDelay() ? charge : 0.f);
		oIEntityCpnt::SafeDeactivate(State(gorvald, c_uSpecialsCrushCpnt));
		Step();
		EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove");
		// Both leave before the next row, which brings a hero and a stone of its own.
		oIEntityCpnt::SafeDeactivate(&stone);
		oIEntityCpnt::SafeDeactivate(&c);
	}
}

TEST_F(K7HeroPotionStoneDog, TheStoneCarriedUnavailableAndGrabbedBack)
{
	oSInputKey::EType const crush = SpecialsKey(oSK7KeyboardControl::HeroCrush);
	oSHero gorvald = Hero(true);
	oCHeroCtl& c = *gorvald.m_pController;
	m_oScene.SetDolmarAvailable(false, true);
	Step({crush});
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove") << "unavailable: the key does nothing";
	m_oScene.SetDolmarAvailable(true, true);
	// A frame without the key, so that the next one is a new stroke and not the old key still
	// held.
	Step();
	Step({crush});
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove") << "available, but no stone registered: nothing to load";
	Step({crush});
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove") << "not even for a frame";
	Step();
	oCK7EntityCpntDolmarController& stone = Stone();
	oSSpecialsCarry carry;
	c.m_oCarryDolmarSignal.Add(&carry, &oSSpecialsCarry::On);
	// The hero does not learn of the stone when it is spawned; the pointer is filled by his next
	// update, so a frame has to pass before the crush key can find it.
	EXPECT_EQ(c.GetDolmarController(), nullptr);
	Step();
	EXPECT_EQ(c.GetDolmarController(), &stone) << "looked up in the pre-update";

	stone.SetOnGround(m_pStoneEntity->GetPosition());
	Step({crush});
	EXPECT_EQ(carry.m_ab, std::vector<bool>({true})) << "a stone on the ground is called onto his back";
	EXPECT_EQ(stone.GetHandleState(), oSK7DolmarHandleState::Carried) << "and it went";
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateLoadDolmar");
	stone.SetOnGround(m_pStoneEntity->GetPosition()); // it left his back again
	// The key is still held here, so it is the missing stone that ends the loading, not a release.
	Step({crush});
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove") << "not carried while loading: back to moving";

	m_oScene.SetDolmarAvailable(false, true);
	Step();
	Step({crush});
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove") << "unavailable: the key does nothing";
	// Still the single call from before: an unavailable stone is not called back either.
	EXPECT_EQ(carry.m_ab.size(), 1u);
	m_oScene.SetDolmarAvailable(true, true);

	c.ChangeStateToGrabDolmar();
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateGrabDolmar") << "the crane lost it";
	oIEntityCpnt::SafeDeactivate(State(gorvald, c_uSpecialsGrabCpnt));
	Step();
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove");
	c.DeactivateInputs();
	// The same call as above, which worked with the inputs on; now it must leave the state as it
	// is.
	c.ChangeStateToGrabDolmar();
	EXPECT_STREQ(c.GetPlayerStateName(), "_PlayerStateMove") << "not without inputs";
	c.ActivateInputs();
	c.m_oCarryDolmarSignal.Remove(&carry, &oSSpecialsCarry::On);
}

TEST_F(K7HeroPotionStoneDog, TheElementWheel)
{
	oSHero gorvald = Hero(true);
	oCHeroCtl& c = *gorvald.m_pController;
	Stone();
	oSSpecialsElements elements;
	c.m_oDolmarElementalStateSignal.Add(&elements, &oSSpecialsElements::On);
	oSInputKey::EType const wheel = SpecialsKey(oSK7KeyboardControl::HeroChangeDolmarMode);
	Step({wheel});
	EXPECT_FALSE(c.IsDolmarElementWheelOpen()) << "no stone fragment yet";
	for (unsigned upgrade : {2u, 4u})
		m_oScene.SetFightingUpgradeUnlocked(upgrade, true, false, true);
	// The wheel key was down in the last frame, so it has to be let go before it can count as a
	// new stroke. The empty frames below are there for the same reason.
	Step();
	Step({wheel});
	ASSERT_TRUE(c.IsDolmarElementWheelOpen()) << "the stone and its magnetic fragment";
	Step();
	Step({SpecialsKey(oSK7KeyboardControl::HeroSetDolmarRock)});
	EXPECT_EQ(elements.m_ai, std::vector<int>({0})) << "rock raised";
	EXPECT_FALSE(c.IsDolmarElementWheelOpen()) << "and the wheel closed";
	Step();
	Step({SpecialsKey(oSK7KeyboardControl::HeroSetDolmarRock)});
	EXPECT_EQ(elements.m_ai.size(), 1u) << "a closed wheel takes no element key";
	Step({wheel});
	Step();
	Step({wheel});
	EXPECT_FALSE(c.IsDolmarElementWheelOpen()) << "the key again closes it";
	Step();
	Step({wheel});
	m_oScene.SetDolmarAvailable(false, true);
	// No frame has run since the stone was made unavailable: the wheel closes within that call.
	EXPECT_FALSE(c.IsDolmarElementWheelOpen()) << "the stone left";
	c.m_oDolmarElementalStateSignal.Remove(&elements, &oSSpecialsElements::On);
}

// --- dog orders -----------------------------------------------------------------------------

// The bare dog finds no enemy: it barks and the gauge is kept (the orders it
// obeys are paid for in K7Dog.GorvaldsOrdersArePaidFromTheGauge below).
TEST_F(K7HeroPotionStoneDog, AnOrderNotObeyedIsNotPaid)
{
	// The lambda captures nothing, as it has to convert to the plain function pointer Hero()
	// takes.
	oSHero gorvald = Hero(true, [](oCHeroSettings& s) {
		s.m_fPipkinOrderCount = 3.f;
		s.m_fPipkinGaugeFillTime = 1e9f; // no refill meanwhile
	});
	oCHeroCtl& c = *gorvald.m_pController;
	oCK7EntityCpntPipkinController& dog = Dog();
	c.SetPipkinGauge(1.f);
	// Four orders on a gauge that could pay for three. If refused orders were paid for, the gauge
	// would be empty after the third and the dog would not be asked a fourth time.
	for (int order = 0; order < 4; ++order)
		c._GiveOrderToPipkin();
	EXPECT_EQ(dog.m_oCalls.Count("ExecuteOrder"), 4u) << "asked each time";
	EXPECT_EQ(dog.m_oCalls.Count("RequestBark"), 4u) << "no enemy: a bark each time";
	EXPECT_TRUE(dog.IsCurrentState(&oCK7EntityCpntPipkinController::_AIStateBark));
	EXPECT_EQ(dog.GetTargetEnemy(), nullptr);
	EXPECT_FLOAT_EQ(c.GetPipkinGauge(), 1.f) << "the gauge is kept";
	// Hero and dog are switched off so that the Gorvald spawned at the end really has no dog to
	// ask.
	oIEntityCpnt::SafeDeactivate(&c);
	oIEntityCpnt::SafeDeactivate(&dog);

	// Brannic gives no order; Gorvald without a dog gives one to nobody.
	oSHero brannic = Hero(false);
	brannic.m_pController->_GiveOrderToPipkin();
	EXPECT_FLOAT_EQ(brannic.m_pController->GetPipkinGauge(), 1.f);
	oSHero alone = Hero(true);
	alone.m_pController->_GiveOrderToPipkin();
	EXPECT_FLOAT_EQ(alone.m_pController->GetPipkinGauge(), 1.f) << "no dog: nothing paid";
}

TEST_F(K7HeroPotionStoneDog, OneBarkWhenTheGaugeRefillsToOne)
{
	struct oSRow
	{
		char const* m_szWhy;
		bool m_bFullProgression;
		bool m_bUpgrade;
		// 5 s is 300 frames; with the upgrade 5 / 1.25 = 4 s, 240 frames. The last row has the
		// upgrade as well as the mode and must still take 3 s.
		float m_fSeconds; // from 0 to full
	} const rows[] = {
		{"the plain fill time", false, false, 5.f},
		{"upgrade item 18 refills 1.25 times faster", false, true, 4.f},
		{"full-progression mode: its own fill time", true, true, 3.f},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Both flags are written in every row, so nothing carries over from the row before, and
		// before the hero is spawned.
		m_oScene.GrabProgression().m_bFullProgressionMode = row.m_bFullProgression;
		m_oScene.GrabProgression().m_abUpgradeOwned[18] = row.m_bUpgrade;
		oSHero gorvald = Hero(true);
		oCHeroCtl& c = *gorvald.m_pController;
		oCK7EntityCpntPipkinController& dog = Dog();
		c.SetPipkinGauge(0.f);
		int frames = 0;
		while (c.GetPipkinGauge() < 1.f && frames < 1000)
		{
			Step();
			++frames;
		}
		EXPECT_NEAR(frames * c_fSpecialsDt, row.m_fSeconds, 2.f * c_fSpecialsDt);
		EXPECT_EQ(dog.m_oCalls.Count("RequestBark"), 1u) << "one bark at exactly 1";
		// Half a second more at a full gauge: the bark belongs to the moment the gauge reaches 1,
		// not to its being full.
		for (int i = 0; i < 30; ++i)
			Step();
		EXPECT_EQ(dog.m_oCalls.Count("RequestBark"), 1u) << "none while it stays full";
		EXPECT_FLOAT_EQ(c.GetPipkinGauge(), 1.f);
		oIEntityCpnt::SafeDeactivate(&c);
		oIEntityCpnt::SafeDeactivate(&dog);
	}
}

// --- dog orders obeyed, on the dog's fixture --------------------------------------------------

// Gorvald's orders with two enemies in the dog's reach: each order obeyed
// (the dog chases one) is paid for; the gauge alone decides whether the dog
// is asked.
TEST_F(K7Dog, GorvaldsOrdersArePaidFromTheGauge)
{
	// An order costs 1 divided by the order count. With 3 that is 0.333, so a full gauge pays
	// three times and 0.33 falls just short. A count of 0 gives no price at all and must block the
	// order, not make it free.
	struct oSRow
	{
		char const* m_szWhy;
		float m_fOrderCount;
		float m_fGauge;
		unsigned m_uPaid; // = the orders the dog was asked and obeyed
		float m_fGaugeAfter;
	} const rows[] = {
		{"a full gauge pays for three orders of a third", 3.f, 1.f, 3, 0.f},
		{"0.33 pays for none: the dog is not even asked", 3.f, 0.33f, 0, 0.33f},
		{"one order of a whole gauge", 1.f, 1.f, 1, 0.f},
		{"no order count: no order", 0.f, 1.f, 0, 1.f},
	};
	oCK7EntityCpntHeroController& c = *m_oHero2.m_pController;
	// The controller hands out its settings as const, but these are the ones the living hero
	// reads, so a change applies at once. It also lasts, which is why each row sets its own order
	// count.
	auto& settings = const_cast<oCK7EntityCpntHeroControllerSettings&>(c.HeroSettings());
	settings.m_fPipkinGaugeFillTime = 1e9f; // no refill meanwhile
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		settings.m_fPipkinOrderCount = row.m_fOrderCount;
		oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f));
		oCK7EntityCpntCrazyEnemyController& away = SpawnEnemy(oCVec3(-2.f, 0.f, 4.f), oCVec3(0.f, 0.f, -1.f));
		oCK7EntityCpntCrazyEnemyController& along = SpawnEnemy(oCVec3(2.f, 0.f, 4.f), oCVec3(0.3f, 0.f, 1.f));
		// A frame passes so that the dog's detector can find the enemies just spawned.
		Frame();
		c.SetPipkinGauge(row.m_fGauge);
		unsigned paid = 0;
		// One order more than any row can pay for, so the refusal on an empty gauge is tried too.
		for (int order = 0; order < 4; ++order)
		{
			float const before = c.GetPipkinGauge();
			c._GiveOrderToPipkin();
			// An order counts as paid when the gauge dropped. Together with the ExecuteOrder count
			// this shows that the dog is asked only when the gauge can pay, and that each order
			// asked was obeyed.
			paid += c.GetPipkinGauge() < before ? 1u : 0u;
		}
		EXPECT_EQ(paid, row.m_uPaid);
		EXPECT_EQ(dog.m_oCalls.Count("ExecuteOrder"), row.m_uPaid);
		EXPECT_EQ(dog.m_oCalls.Count("RequestBark"), 0u) << "an enemy each time";
		EXPECT_EQ(dog.IsCurrentState(&oTDog::_AIStateMoveToAttack), row.m_uPaid > 0) << "the dog chases";
		EXPECT_EQ(dog.GetTargetEnemy() != nullptr, row.m_uPaid > 0);
		// Taking a third three times need not give exactly 0 in floats, hence the tolerance; the
		// next check makes sure the rounding never leaves the gauge negative.
		EXPECT_NEAR(c.GetPipkinGauge(), row.m_fGaugeAfter, 1e-4f);
		EXPECT_GE(c.GetPipkinGauge(), 0.f);
		// The next row must find only its own dog and enemies, so these are destroyed and a frame
		// runs before new ones are spawned.
		m_pDogEntity->DestroyEntity();
		away.GetEntity()->DestroyEntity();
		along.GetEntity()->DestroyEntity();
		Frame();
	}
}
