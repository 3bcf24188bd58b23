// The hero controller on a game scene's entities: a hero sandbox built here
// (both heroes with their settings, hit points, pad steering, character
// move and a state component for each of the 52 state links, the move state
// switching the steering and the move on), input injected into the input
// module at 1/60 s (keyboard keys and a scripted pad). The frame's machines,
// orders, signals, events and timers; the inputs' bindings, smoothing,
// swap, debounce and counter; the locomotion's velocity window, walking,
// idle, move coefficient and moves; and the same trace from the same input.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "Input/oInputModule.h"
#include "HeroScriptedPad.h"
#include "K7GameSceneFixture.h"
#include "Tarn/Heroes/Character/oK7EntityCpntCharacterMove.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCHeroCtl;
} // namespace

class K7HeroController : public K7GameSceneFixture
{
protected:
	void SetUp() override
	{
		K7GameSceneFixture::SetUp();
		oCK7HeroRandom::Seed(7);
		m_oScene.GameStart();
		m_oInput.SetKeyActionSingleActiveFlag(4, true); // play's group, as the play state sets it
	}
	void TearDown() override
	{
		if (m_pPad)
			m_oInput._ChangePadDriver(nullptr);
		K7GameSceneFixture::TearDown();
	}
	void AttachPad()
	{
		m_pPad = new oCHeroScriptedPad();
		m_oInput._ChangePadDriver(m_pPad);
	}
	// One frame at 1/60 s with these keys held.
	void Step(std::initializer_list<oSInputKey::EType> held = {}, float dt = 1.f / 60.f)
	{
		for (oSInputKey::EType k : m_aeHeld)
			m_oInput._SetKeyUp(k);
		m_aeHeld.assign(held.begin(), held.end());
		for (oSInputKey::EType k : m_aeHeld)
			m_oInput._SetKeyDown(k);
		m_oTime.Increment(dt); // the delta exactly dt, whatever the clock's value
		m_oInput.StepRun(m_oTime);
		m_oUi.CallWindowUpdates(m_oTime);
		m_oScene._GameUpdate(m_oTime, oSUpdateOptions());
	}

	// A hero of the sandbox: the controller picks its 52 state components
	// ("S0".."S51"), its hit points, pad steering on its stick, character
	// move on the steering; the move state (S0) switches both on.
	oSHero SandboxHero(bool gorvald)
	{
		auto* controller = oNew<oCK7EntityCpntHeroControllerSettings>();
		controller->SetName(oCTStrLiteral<char>("Controller"));
		controller->m_bIsGorvald = gorvald;
		controller->m_oLinkToHitPoint.SetCpntName(oCTStrLiteral<char>("HP"));
		std::vector<oIEntityCpntSettings*> cpnts = {controller};
		std::vector<oIEntityCpntSettings*> inactive;
		for (unsigned i = 0; i < oCHeroCtl::c_uStateCpntCount; ++i)
		{
			auto* state = oNew<oCEntityCpntStateSettings>();
			std::string const name = "S" + std::to_string(i);
			state->SetName(oCTStr<char>(name.c_str()));
			if (i == 0)
			{
				state->AddTo(oCEntityCpntStateSettings::ActivateOnActivation, oCTStrLiteral<char>("Steer"));
				state->AddTo(oCEntityCpntStateSettings::ActivateOnActivation, oCTStrLiteral<char>("Move"));
				state->AddTo(oCEntityCpntStateSettings::DeactivateOnDeactivation, oCTStrLiteral<char>("Steer"));
				state->AddTo(oCEntityCpntStateSettings::DeactivateOnDeactivation, oCTStrLiteral<char>("Move"));
			}
			cpnts.push_back(state);
			inactive.push_back(state);
		}
		for (unsigned i = 0; i < oCHeroCtl::c_uStateCpntCount; ++i)
		{
			std::string const name = "S" + std::to_string(i);
			oCHeroCtl::GrabStatePicker(*controller, i).SetCpntName(oCTStr<char>(name.c_str()));
		}
		auto* hp = oNew<oCEntityCpntHitPointSettings>();
		hp->SetName(oCTStrLiteral<char>("HP"));
		hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(gorvald ? 12.f : 8.f);
		cpnts.push_back(hp);
		auto* steer = oNew<oCK7EntityCpntPadSteeringSettings>();
		steer->SetName(oCTStrLiteral<char>("Steer"));
		steer->m_oStickValuePicker.SetCpntAndSignal(oCTStrLiteral<char>("Controller"), oCHeroCtl::LeftStick);
		cpnts.push_back(steer);
		inactive.push_back(steer);
		auto* move = oNew<oCK7EntityCpntCharacterMoveSettings>();
		move->SetName(oCTStrLiteral<char>("Move"));
		move->m_fMinMoveSpeed = 2.f;
		move->m_fMaxMoveSpeed = 5.f;
		move->m_fMoveAcceleration = 8.f;
		move->m_fMoveTurningSpeed = 6.f;
		move->m_oSteeringValuePicker.SetCpntAndSignal(oCTStrLiteral<char>("Steer"), oCK7EntityCpntPadSteering::c_iSteeringSignalId);
		move->m_oMoveCoeffValuePicker.SetCpntAndSignal(oCTStrLiteral<char>("Controller"), oCHeroCtl::MoveCoeff);
		cpnts.push_back(move);
		inactive.push_back(move);
		oCEntitySettings& t = Template(cpnts, inactive);
		oSHero hero;
		hero.m_pEntity = Spawn(t);
		hero.m_pEntity->SetPosition(oCVec3(gorvald ? 2.f : 0.f, 0.f, 0.f));
		hero.m_pController = Find<oCHeroCtl>(*hero.m_pEntity);
		hero.m_pHitPoint = Find<oCEntityCpntHitPoint>(*hero.m_pEntity);
		return hero;
	}
	void Sandbox()
	{
		m_oHero1 = SandboxHero(false);
		m_oHero2 = SandboxHero(true);
	}
	oIEntityCpnt* Named(oSHero const& hero, char const* name) const
	{
		for (oIEntityCpnt* c : hero.m_pEntity->GetComponents())
			if (c->GetCpntId().GetName().Equals(oCTStr<char>(name)))
				return c;
		return nullptr;
	}
	void Event(oSHero const& hero, char const* name) { hero.m_pEntity->TriggerEvent(oCGameNamedEvent(oCTStr<char>(name))); }

	oCHeroScriptedPad* m_pPad = nullptr; // owned by the input module
	std::vector<oSInputKey::EType> m_aeHeld;
};

// --- frame ----------------------------------------------------------------------------------

TEST_F(K7HeroController, SoloPlayStartsOnePlayerAndOnePartner)
{
	Sandbox();
	oCHeroCtl& brannic = *m_oHero1.m_pController;
	oCHeroCtl& gorvald = *m_oHero2.m_pController;
	EXPECT_TRUE(brannic.m_bHasFirstPad);
	EXPECT_FALSE(gorvald.m_bHasFirstPad);
	EXPECT_STREQ(brannic.GetPlayerStateName(), "_PlayerStateMove") << "the first pad's hero: the player machine";
	EXPECT_STREQ(brannic.GetPartnerStateName(), "");
	EXPECT_TRUE(brannic.m_bPlayerMachineActive);
	EXPECT_STREQ(gorvald.GetPartnerStateName(), "_AIStateFollow") << "the other: the partner machine, following";
	EXPECT_STREQ(gorvald.GetPlayerStateName(), "");
	EXPECT_FALSE(gorvald.m_bPlayerMachineActive);
	EXPECT_EQ(brannic.CountResolvedStateCpnts(), oCHeroCtl::c_uStateCpntCount) << "link resolves the 52 state links";
	EXPECT_TRUE(Named(m_oHero1, "S0")->IsActivated()) << "the move state's component";
	EXPECT_TRUE(Named(m_oHero1, "Move")->IsActivated()) << "and through it the character move";
	EXPECT_TRUE(Named(m_oHero2, "S3")->IsActivated()) << "the follow state's component";
	EXPECT_FALSE(Named(m_oHero2, "S0")->IsActivated());
	EXPECT_EQ(m_oScene.GrabBrannic().m_pController, &brannic) << "registered at activation";
	EXPECT_EQ(m_oScene.GrabGorvald().m_pController, &gorvald);

	// Activation's steps in their order, then the pre-update's.
	std::vector<std::string> activation;
	for (oSK7Call const& call : brannic.m_oCalls.GetCalls())
		if (std::string(call.m_sName).rfind("Activate.", 0) == 0)
			activation.push_back(call.m_sName);
	std::vector<std::string> const steps = {"Activate.Register", "Activate.KeyActions", "Activate.Locators", "Activate.Machine",
		"Activate.SpeedTracking", "Activate.Subscriptions", "Activate.Signals", "Activate.Gauges", "Activate.Record", "Activate.Hud",
		"Activate.Combo", "Activate.Dolmar", "Activate.Costume", "Activate.CombatZoneRetry", "Activate.Shadow", "Activate.InputConfig"};
	EXPECT_EQ(activation, steps);
	Step();
	std::vector<std::string> frame;
	for (oSK7Call const& call : brannic.m_oFrameCalls.GetCalls())
		frame.push_back(call.m_sName);
	std::vector<std::string> const order = {"CheckDolmarAndCpnts", "_SwitchToFallOrSlideStateIfNecessary", "_PotionUpdateTimer",
		"_UpdateTimerFreezeFrame", "_UpdatePlayer2DeactivateAutoPilotTimer", "_LightAttacksUpdateComboTimer", "_ComboUpdateCounterTimer",
		"_DashUdpateTimers", "_ComboDecrementCounterAndGauge", "_UpdateCollect", "_UpdateInteractionObjectAtRange",
		"_RetryToTpInCombatZomeIfBlockedUpdateSystemAndTriggerTpIfNecessary", "_ComboUpdateGauge", "_PipkinGaugeUpdate",
		"ComputeMoveCoeff", "_SlideUpdateLastPositionNotWalkingOnSlidingSlope",
		"_Player2UpdateSmoothedPositionForCameraMidpointAfterTeleport", "_InterruptCurrentStateByLeftStickIfAskedAndAllowed",
		"_ManageInputs", "_UpdateEntitySpeedAndPreviousPosition", "_UpdateGeyserState", "_SlipUpdateInertia",
		"_Player2CheckVisibilityAndToggleHudHintAndTeleportIfNecessary"};
	EXPECT_EQ(frame, order) << "the pre-update's steps, the move state's within the machines', then the post-update's";

	// Deactivation leaves the machine and the scene.
	brannic.m_oCalls.Clear();
	oIEntityCpnt::SafeDeactivate(&brannic);
	EXPECT_STREQ(brannic.GetPlayerStateName(), "");
	EXPECT_FALSE(Named(m_oHero1, "S0")->IsActivated()) << "the move state left";
	EXPECT_EQ(m_oScene.GrabBrannic().m_pController, nullptr);
	std::vector<std::string> deactivation;
	for (oSK7Call const& call : brannic.m_oCalls.GetCalls())
		if (std::string(call.m_sName).rfind("Deactivate.", 0) == 0)
			deactivation.push_back(call.m_sName);
	std::vector<std::string> const leaving = {"Deactivate.Unregister", "Deactivate.Subscriptions", "Deactivate.Machines",
		"Deactivate.KeyActions", "Deactivate.InputCounter", "Deactivate.HitPoint", "Deactivate.Shadow", "Deactivate.Interactions",
		"Deactivate.InputConfig", "Deactivate.Hittable"};
	EXPECT_EQ(deactivation, leaving) << "deactivation's steps in their order";
}

TEST_F(K7HeroController, MoveDirectionIsTheStickOrTheFacing)
{
	Sandbox();
	oCHeroCtl& hero = *m_oHero1.m_pController;
	oCVec3 direction;
	oCVec3 stick;
	struct oSCatch
	{
		oCVec3* m_pOut;
		void On(oCEntityValueUnion const& v) { *m_pOut = v.GetVec3(); }
	} catchDirection{&direction}, catchStick{&stick};
	hero.GrabValueSignal(oCHeroCtl::MoveDirection)->Add(&catchDirection, &oSCatch::On);
	hero.GrabValueSignal(oCHeroCtl::LeftStick)->Add(&catchStick, &oSCatch::On);
	m_oHero1.m_pEntity->SetOrientation(oCQuaternion::FromAtAndUp(oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f)));
	Step();
	EXPECT_NEAR(direction.m_fX, 1.f, 1e-5f) << "a zero stick publishes the facing";
	EXPECT_NEAR(direction.m_fZ, 0.f, 1e-5f);
	Step({oSInputKey::Up});
	EXPECT_GT(stick.GetSquareNorm(), 0.5f);
	EXPECT_EQ(direction, stick) << "any other stick, unchanged";
	hero.GrabValueSignal(oCHeroCtl::MoveDirection)->Remove(&catchDirection, &oSCatch::On);
	hero.GrabValueSignal(oCHeroCtl::LeftStick)->Remove(&catchStick, &oSCatch::On);
}

TEST_F(K7HeroController, InterruptEvents)
{
	Sandbox();
	struct oSRow
	{
		char const* m_szEvent;
		bool m_bPlayer; // on the player-driven hero, else on the partner
		bool m_bArmed;
		unsigned m_uFlag;
		bool m_bBefore, m_bAfter;
		char const* m_szWhy;
	} const rows[] = {
		{"ALLOW_INTERRUPT_BY_DASH", true, false, oCHeroCtl::AllowDash, false, false, "allow with the armed flag clear: nothing"},
		{"ALLOW_INTERRUPT_BY_DASH", true, true, oCHeroCtl::AllowDash, false, true, "allow while armed"},
		{"DISALLOW_INTERRUPT_BY_DASH", true, false, oCHeroCtl::AllowDash, true, false, "disallow clears whatever the armed flag"},
		{"ALLOW_INTERRUPT_BY_ATTACK", true, true, oCHeroCtl::AllowAttack, false, true, "the attack pair"},
		{"DISALLOW_INTERRUPT_BY_LEFT_STICK", true, true, oCHeroCtl::AllowLeftStick, true, false, "the left-stick pair"},
		{"ALLOW_INTERRUPT_BY_UPPERCUT_LOADING", true, true, oCHeroCtl::AllowUppercutLoading, false, false, "defined, handled by nothing"},
		{"DISALLOW_INTERRUPT_BY_ATTACK", false, true, oCHeroCtl::AllowAttack, true, true, "no player state (the partner): nothing"},
		{"COMBO_CARRY_ENEMY_END_TURN", true, true, oCHeroCtl::AllowDash, true, true, "outside the grab states: falls through, nothing"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSHero const& hero = row.m_bPlayer ? m_oHero1 : m_oHero2;
		hero.m_pController->m_abInterrupt[row.m_uFlag] = row.m_bBefore;
		hero.m_pController->m_abInterrupt[row.m_uFlag + 1] = row.m_bArmed;
		Event(hero, row.m_szEvent);
		EXPECT_EQ(hero.m_pController->m_abInterrupt[row.m_uFlag], row.m_bAfter);
	}
}

TEST_F(K7HeroController, TimersAndCounters)
{
	Sandbox();
	oCHeroCtl& hero = *m_oHero1.m_pController;
	{
		SCOPED_TRACE("invulnerability ends in the first pre-update with the timer strictly above the duration");
		float const duration = hero.HeroSettings().m_fInvulnerabilityDuration; // 1.1 s
		Event(m_oHero1, "START_INVULNERABILITY_FRAME");
		ASSERT_TRUE(hero.m_bInvulnerable);
		Step({}, duration * 0.5f);
		Step({}, duration * 0.5f);
		EXPECT_TRUE(hero.m_bInvulnerable) << "at exactly the duration";
		Step({}, 0.01f);
		EXPECT_FALSE(hero.m_bInvulnerable);
		Event(m_oHero1, "START_INVULNERABILITY_FRAME");
		Event(m_oHero1, "END_INVULNERABILITY_FRAME");
		EXPECT_FALSE(hero.m_bInvulnerable) << "the end event";
	}
	{
		SCOPED_TRACE("the solo/co-op delay never goes below 0");
		hero.m_iSoloCoopSwitchDelay = 1;
		Step();
		Step();
		Step();
		EXPECT_EQ(hero.m_iSoloCoopSwitchDelay, 0);
	}
	{
		SCOPED_TRACE("potion portions come back only in full-progression mode, up to the maximum");
		hero.SetPotionMax(3);
		hero.SetPotionPortionCount(1);
		m_oScene.DisableFullProgressionMode();
		for (int i = 0; i < 20; ++i)
			Step({}, 1.f);
		EXPECT_EQ(hero.GetPotionPortionCount(), 1u) << "outside full progression";
		m_oScene.GrabProgression().m_bFullProgressionMode = true;
		for (int i = 0; i < 16; ++i)
			Step({}, 1.f);
		EXPECT_EQ(hero.GetPotionPortionCount(), 2u) << "one portion after more than 15 s";
		for (int i = 0; i < 60; ++i)
			Step({}, 1.f);
		EXPECT_EQ(hero.GetPotionPortionCount(), 3u) << "and no more than the maximum";
	}
}

TEST_F(K7HeroController, CostumesAndInvalidZones)
{
	Sandbox();
	oCHeroCtl& hero = *m_oHero1.m_pController;
	hero.m_oCalls.Clear();
	hero.UpdateCostume(oSK7PlayerCostume::EType(3));
	EXPECT_EQ(hero.m_oCalls.Count("UpdateCostume"), 1u);
	EXPECT_FALSE(hero.IsOnInvalidZoneForSavingTheLastValidPosition()) << "no physics component picked: never";
	{
		SCOPED_TRACE("kept as the game has it: re-activating without a persistent record refills the hit points");
		ASSERT_TRUE(m_oScene.IsHudBuilt());
		m_oHero1.m_pHitPoint->ResetHitPoint(3.f, 8.f);
		oIEntityCpnt::SafeDeactivate(&hero);
		oIEntityCpnt::SafeActivate(&hero);
		EXPECT_EQ(m_oHero1.m_pHitPoint->GetHitPoint(), 8.f);
		EXPECT_STREQ(hero.GetPlayerStateName(), "_PlayerStateMove") << "each activation starts a machine afresh";
	}
}

TEST_F(K7HeroController, SettingsCheckAMoveStateThatPicksNothing)
{
	auto* controller = oNew<oCK7EntityCpntHeroControllerSettings>();
	controller->SetName(oCTStrLiteral<char>("Controller"));
	controller->m_oLinkToMoveState.SetCpntName(oCTStrLiteral<char>("Nowhere"));
	oCEntitySettings& t = Template({controller});
	oCGameReport report;
	controller->GameCheck(oSGameCheck::PreStart, report, t);
	EXPECT_TRUE(report.HasEntries(oSGameReportLevel::Error)) << "a clear check entry";
	oSHero hero;
	hero.m_pEntity = Spawn(t);
	hero.m_pController = Find<oCHeroCtl>(*hero.m_pEntity);
	Step({oSInputKey::Up});
	EXPECT_STREQ(hero.m_pController->GetPlayerStateName(), "_PlayerStateMove") << "no crash: the hero stands in its move state";
}

// --- inputs ---------------------------------------------------------------------------------

TEST_F(K7HeroController, BindingsByConfiguration)
{
	// The player's keyboard bindings (the profile's defaults here).
	uint32_t const c_uKb = oSK7KeyboardControl::GetDefaultKeyKeyboard(oSK7KeyboardControl::HeroAttack);
	uint32_t const c_uKb2 = oSK7KeyboardControl::GetSecondaryDefaultKeyKeyboard(oSK7KeyboardControl::HeroAttack);
	struct oSRow
	{
		bool m_bPad, m_bCoop, m_bFirstPad;
		int m_iForce;                    // -1: the configuration the controller chooses
		int m_iConfig;                   // expected
		uint32_t m_uAttack0, m_uAttack1; // the attack action's first two keys
		char const* m_szWhy;
	} const rows[] = {
		{true, false, true, -1, 0, 96, 18, "solo with a pad and a keyboard: the first pad and the fixed R"},
		{false, false, true, -1, oCHeroCtl::c_iConfigKeyboard, c_uKb, c_uKb2, "solo, keyboard only: the player's bindings"},
		{true, true, true, -1, oCHeroCtl::c_iConfigKeyboard, c_uKb, c_uKb2, "co-op with both: player one on the keyboard"},
		{true, true, false, -1, 0, 96, 0, "co-op with both: the other on pad 0"},
		{false, true, true, -1, oCHeroCtl::c_iConfigKeyboard, c_uKb, c_uKb2, "co-op without a pad: the keyboard drives player one"},
		{false, true, false, -1, oCHeroCtl::c_iConfigNone, 0, 0, "co-op without a pad: the other has nothing"},
		{false, true, false, 2, 2, 120, 0, "configuration 2: the second pad block"},
		{false, true, false, 3, 3, 120, 0, "configuration 3: the same keys as pad 1"},
		{false, true, false, 9, 9, 0, 0, "an unknown configuration binds nothing"},
	};
	Sandbox();
	oCHeroCtl& hero = *m_oHero1.m_pController;
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		if (row.m_bPad && !m_pPad)
			AttachPad();
		if (!row.m_bPad && m_pPad)
		{
			m_oInput._ChangePadDriver(nullptr);
			m_pPad = nullptr;
		}
		hero.m_bTwoPlayersMode = row.m_bCoop;
		hero.m_bHasFirstPad = row.m_bFirstPad;
		hero.m_iInputConfig = oCHeroCtl::c_iConfigNone;
		if (row.m_iForce >= 0)
		{
			hero.m_iInputConfig = row.m_iForce;
			hero.ApplyConfigInput();
		}
		else
			hero.ConfigSoloCoopInputsAndHUD();
		EXPECT_EQ(hero.m_iInputConfig, row.m_iConfig);
		oCInputKeyAction const& attack = hero.GrabKeyAction(oCHeroCtl::Attack);
		EXPECT_EQ(uint32_t(attack.GetValue(0).GetKey()), row.m_uAttack0);
		EXPECT_EQ(uint32_t(attack.GetValue(1).GetKey()), row.m_uAttack1);
	}
	{
		SCOPED_TRACE("solo with a pad: the fixed keys Space, E, R, T, A, Tab and 1 to 4");
		AttachPad();
		hero.m_bTwoPlayersMode = false;
		hero.m_bHasFirstPad = true;
		hero.ConfigSoloCoopInputsAndHUD();
		struct oSFixed
		{
			unsigned m_uAction;
			uint32_t m_uKey;
		} const fixed[] = {{oCHeroCtl::Interact, oSInputKey::Space}, {oCHeroCtl::Dash, 5}, {oCHeroCtl::Attack, 18}, {oCHeroCtl::ComboUppercut, 20},
			{oCHeroCtl::ComboMode, 1}, {oCHeroCtl::SwitchMainCharacter, oSInputKey::Tab}, {oCHeroCtl::SetDolmarRock, oSInputKey::N0 + 1},
			{oCHeroCtl::SetDolmarMagnetic, oSInputKey::N0 + 4}};
		for (oSFixed const& f : fixed)
			EXPECT_EQ(uint32_t(hero.GrabKeyAction(f.m_uAction).GetValue(1).GetKey()), f.m_uKey) << "action " << f.m_uAction;
		EXPECT_EQ(uint32_t(hero.GrabKeyAction(oCHeroCtl::Walk).GetValue(0).GetKey()), 0u) << "walk: keys only in keyboard mode";
		EXPECT_EQ(hero.GetLeftStickState().GetPadIndex(), 0xFFFFFFFEu) << "the first pad's stick";
	}
}

TEST_F(K7HeroController, KeyboardSmoothing)
{
	Sandbox();
	oCHeroCtl& hero = *m_oHero1.m_pController;
	const_cast<oCK7EntityCpntHeroControllerSettings&>(hero.HeroSettings()).m_bKeyboardSmoothing = true;
	ASSERT_TRUE(hero.IsUsingKeyboard()) << "solo, no pad: the keyboard";
	auto heading = [](oCVec3 const& v) { return std::atan2(v.m_fX, v.m_fZ); };
	auto delta = [](float a, float b) {
		float d = a - b;
		while (d >= 3.14159265f)
			d -= 6.2831853f;
		while (d < -3.14159265f)
			d += 6.2831853f;
		return d;
	};
	for (int i = 0; i < 3; ++i)
		Step({oSInputKey::Up});
	float const up = heading(hero.m_v3LeftStickInput);
	{
		SCOPED_TRACE("a reversal over 120 degrees turns at once");
		Step({oSInputKey::Down});
		EXPECT_NEAR(std::fabs(delta(heading(hero.m_v3LeftStickInput), up)), 3.14159265f, 1e-4f);
		EXPECT_FALSE(hero.IsSmoothing());
	}
	for (int i = 0; i < 3; ++i)
		Step({oSInputKey::Up});
	{
		SCOPED_TRACE("a 90 degree turn: 0.05 rad plus that frame's growth, then steps growing by 0.2 rad/s");
		float const dt = 1.f / 60.f;
		Step({oSInputKey::Right});
		EXPECT_TRUE(hero.IsSmoothing());
		EXPECT_NEAR(std::fabs(delta(heading(hero.m_v3LeftStickInput), up)), 0.05f + 0.2f * dt, 1e-4f);
		float previous = std::fabs(hero.GetSmoothingStep());
		int frames = 0;
		while (hero.IsSmoothing() && frames < 1000)
		{
			Step({oSInputKey::Right});
			if (hero.IsSmoothing())
			{
				EXPECT_NEAR(std::fabs(hero.GetSmoothingStep()) - previous, 0.2f * dt, 1e-4f);
				previous = std::fabs(hero.GetSmoothingStep());
			}
			++frames;
		}
		EXPECT_NEAR(std::fabs(delta(heading(hero.m_v3LeftStickInput), up)), 1.5707963f, 1e-4f)
			<< "the step reaches the remaining angle: the keys' direction";
		EXPECT_GT(frames, 5);
	}
}

TEST_F(K7HeroController, SwitchKeyAndSoloCoopDebounce)
{
	Sandbox();
	oCHeroCtl& brannic = *m_oHero1.m_pController;
	oCHeroCtl& gorvald = *m_oHero2.m_pController;
	Step();
	oSInputKey::EType const swap = brannic.GrabKeyAction(oCHeroCtl::SwitchMainCharacter).GetValue(0).GetKey();
	ASSERT_NE(swap, oSInputKey::None);
	{
		SCOPED_TRACE("the switch key does nothing in co-op");
		brannic.m_bTwoPlayersMode = true;
		Step({swap});
		Step();
		EXPECT_TRUE(brannic.m_bHasFirstPad);
		brannic.m_bTwoPlayersMode = false;
	}
	{
		SCOPED_TRACE("in solo play the swap happens on release; hit points and gauge ratio stay with the player");
		m_oHero1.m_pHitPoint->ResetHitPoint(3.f, 8.f);
		m_oHero2.m_pHitPoint->ResetHitPoint(12.f, 12.f);
		brannic.SetComboGauge(brannic.GetComboGaugeMax() * 0.5f);
		gorvald.SetComboGauge(0.f);
		Step({swap});
		EXPECT_TRUE(brannic.m_bHasFirstPad) << "pressed: not yet";
		Step();
		EXPECT_FALSE(brannic.m_bHasFirstPad);
		EXPECT_TRUE(gorvald.m_bHasFirstPad);
		EXPECT_STREQ(gorvald.GetPlayerStateName(), "_PlayerStateMove");
		EXPECT_STREQ(brannic.GetPartnerStateName(), "_AIStateFollow");
		EXPECT_EQ(m_oHero2.m_pHitPoint->GetHitPoint(), 3.f) << "the player's hit points went with the player";
		EXPECT_EQ(m_oHero2.m_pHitPoint->GetMaxHitPoint(), 8.f);
		EXPECT_EQ(m_oHero1.m_pHitPoint->GetHitPoint(), 12.f);
		EXPECT_NEAR(gorvald.GetComboGauge() / gorvald.GetComboGaugeMax(), 0.5f, 1e-5f) << "and the gauge's ratio";
		EXPECT_FALSE(m_oScene.GetBrannicPlayer1());
	}
	{
		SCOPED_TRACE("a second solo/co-op switch within 2 frames is ignored");
		gorvald.SetCoopModeOfHeroAndPartner(true);
		EXPECT_TRUE(gorvald.m_bTwoPlayersMode);
		EXPECT_TRUE(brannic.m_bTwoPlayersMode) << "the partner switches with it";
		EXPECT_STREQ(brannic.GetPlayerStateName(), "_PlayerStateMove") << "co-op: both on the player machine";
		gorvald.SetCoopModeOfHeroAndPartner(false);
		EXPECT_TRUE(gorvald.m_bTwoPlayersMode) << "debounced";
		Step();
		Step();
		gorvald.SetCoopModeOfHeroAndPartner(false);
		EXPECT_FALSE(gorvald.m_bTwoPlayersMode) << "after the 2 frames";
		EXPECT_STREQ(brannic.GetPartnerStateName(), "_AIStateFollow");
	}
}

TEST_F(K7HeroController, InputsCounter)
{
	Sandbox();
	oCHeroCtl& hero = *m_oHero1.m_pController;
	std::vector<bool> raised;
	struct oSCatch
	{
		std::vector<bool>* m_pOut;
		void On(oCEntityValueUnion const& v) { m_pOut->push_back(v.GetBool()); }
	} catcher{&raised};
	hero.GrabValueSignal(oCHeroCtl::InputsActive)->Add(&catcher, &oSCatch::On);
	hero.DeactivateInputs();
	Step({oSInputKey::Up});
	EXPECT_EQ(hero.m_v3LeftStickInput.GetSquareNorm(), 0.f) << "no input below 1";
	hero.DeactivateInputs(); // unpaired: logged, the count goes on
	EXPECT_EQ(hero.m_iInputActivation, -1);
	hero.ActivateInputs();
	hero.ActivateInputs();
	EXPECT_EQ(hero.m_iInputActivation, 1);
	EXPECT_EQ(raised, (std::vector<bool>{false, true})) << "false from 1 to 0, true from 0 to 1 only";
	Step({oSInputKey::Up});
	EXPECT_GT(hero.m_v3LeftStickInput.GetSquareNorm(), 0.5f);
	hero.GrabValueSignal(oCHeroCtl::InputsActive)->Remove(&catcher, &oSCatch::On);
}

TEST_F(K7HeroController, PadDrivesTheHeroAndBrokenSticksStand)
{
	AttachPad();
	Sandbox();
	oCHeroCtl& hero = *m_oHero1.m_pController;
	EXPECT_EQ(hero.m_iInputConfig, 0) << "solo with a pad: pad 0";
	m_pPad->m_v2Left = oCVec2(0.f, -1.f); // pushed forward
	oCVec3 const start = m_oHero1.m_pEntity->GetPosition();
	for (int i = 0; i < 30; ++i)
		Step();
	oCVec3 const stick = hero.m_v3LeftStickInput;
	ASSERT_GT(stick.GetSquareNorm(), 0.5f) << "the pad's stick, relative to the camera";
	EXPECT_GT((m_oHero1.m_pEntity->GetPosition() - start).Dot(stick), 0.5f) << "walks the hero along it";
	m_pPad->m_v2Left = oCVec2(std::nanf(""), 0.f);
	Step();
	EXPECT_EQ(hero.m_v3LeftStickInput.GetSquareNorm(), 0.f) << "a stick that is not a number: the hero stands";
	m_pPad->m_uButtons = 1u << 2; // QuadLeft: attack
	Step();
	EXPECT_NE(hero.m_oFrameCalls.Find("_LightAttack"), nullptr) << "the pad's attack button";
}

// --- locomotion -----------------------------------------------------------------------------

TEST(K7HeroVelocity, AccumulatorWindow)
{
	oCVec3Accumulator a;
	a.Reset(10);
	EXPECT_EQ(a.ComputeAverage(), oCVec3(0.f, 0.f, 0.f)) << "none stored: zero";
	a.Add(oCVec3(1.f, 0.f, 0.f));
	a.Add(oCVec3(3.f, 0.f, 0.f));
	EXPECT_EQ(a.ComputeAverage().m_fX, 2.f) << "fewer than the window: over those present";
	for (int i = 0; i < 7; ++i)
		a.Add(oCVec3(3.f, 0.f, 0.f));
	EXPECT_EQ(a.GetCount(), 9u) << "after a reset the first pass stores window - 1";
	a.Add(oCVec3(10.f, 0.f, 0.f));
	EXPECT_EQ(a.GetCount(), 9u) << "then overwrites index 0";
	a.Add(oCVec3(3.f, 0.f, 0.f));
	EXPECT_EQ(a.GetCount(), 9u);
	a.Reset(10);
	EXPECT_EQ(a.GetCount(), 0u);
}

TEST_F(K7HeroController, SpeedTrackingWalkingAndMoves)
{
	Sandbox();
	oCHeroCtl& hero = *m_oHero1.m_pController;
	Step();
	m_oHero1.m_pEntity->SetPosition(m_oHero1.m_pEntity->GetPosition() + oCVec3(0.f, 0.f, 0.1f));
	Step();
	EXPECT_NEAR(hero.GetAveragedVelocity().m_fZ, 0.1f * 60.f / 2.f, 0.05f) << "the mean of two samples";
	hero._UpdateEntitySpeedAndPreviousPosition(oSTime()); // a frame without scene time
	EXPECT_EQ(hero.GetAveragedVelocity(), oCVec3(0.f, 0.f, 0.f)) << "a zero-delta frame empties the window";
	EXPECT_EQ(hero.GetVelocityAccumulator().GetCount(), 0u);
	struct oSRow
	{
		std::initializer_list<oSInputKey::EType> m_aKeys;
		bool m_bRecentDamage;
		bool m_bWalking;
		char const* m_szWhy;
	} const rows[] = {
		{{}, false, true, "a released stick walks"},
		{{oSInputKey::Up}, false, false, "full keys (length 1 >= 0.65), no damage, no walk key: runs"},
		{{oSInputKey::Up}, true, true, "within 0.6 s of damage: walks"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		hero.m_fLastDamageTime = row.m_bRecentDamage ? m_oScene.GetTime().m_fCurrent : -1e30f;
		Step(row.m_aKeys);
		EXPECT_EQ(hero._IsWalking(), row.m_bWalking);
	}
	{
		SCOPED_TRACE("_MoveToPosition overshooting by less than a step arrives");
		oSTime t;
		t.m_fDelta = 0.1f;
		m_oHero1.m_pEntity->SetPosition(oCVec3(0.f, 0.f, 0.f));
		EXPECT_FALSE(hero._MoveToPosition(oCVec3(1.f, 0.f, 0.f), 3.f, t)) << "0.3: 0.7 left, twice the step 0.6";
		EXPECT_TRUE(hero._MoveToPosition(oCVec3(1.f, 0.f, 0.f), 3.f, t)) << "0.6: twice the step exceeds the 0.4 left";
		EXPECT_TRUE(hero._MoveToPosition(oCVec3(1.f, 0.f, 0.f), 3.f, t));
		EXPECT_TRUE(hero._MoveToPosition(oCVec3(1.f, 0.f, 0.f), 3.f, t)) << "past the target by less than a step: arrived";
		EXPECT_NEAR(m_oHero1.m_pEntity->GetPosition().m_fX, 1.2f, 1e-5f) << "the step is not clamped";
	}
}

TEST_F(K7HeroController, IdleAndMoveCoefficient)
{
	std::vector<float> coeffs;
	struct oSCatch
	{
		std::vector<float>* m_pOut;
		void On(oCEntityValueUnion const& v) { m_pOut->push_back(v.GetFloat()); }
	} catcher{&coeffs};
	Sandbox();
	oCHeroCtl& brannic = *m_oHero1.m_pController;
	oCHeroCtl& gorvald = *m_oHero2.m_pController;
	brannic.GrabValueSignal(oCHeroCtl::MoveCoeff)->Add(&catcher, &oSCatch::On);
	Step();
	Step();
	brannic.GrabValueSignal(oCHeroCtl::MoveCoeff)->Remove(&catcher, &oSCatch::On);
	EXPECT_EQ(brannic.GetPublishedMoveCoeff(), 1.f) << "the first computation sends 1";
	EXPECT_EQ(coeffs, std::vector<float>{1.f}) << "once: no later frame sends it again";
	float const delay = brannic.GetIdleDelay();
	EXPECT_GE(delay, 4.f);
	EXPECT_LE(delay, 7.f);
	bool idle = false;
	struct oSIdle
	{
		bool* m_pOut;
		void On(oCEntityValueUnion const& v) { *m_pOut = v.GetBool(); }
	} idleCatch{&idle};
	brannic.GrabValueSignal(oCHeroCtl::Idle)->Add(&idleCatch, &oSIdle::On);
	int frames = 0;
	while (!idle && frames < 60 * 8)
	{
		Step();
		++frames;
	}
	EXPECT_TRUE(idle);
	EXPECT_NEAR(frames / 60.f, delay, 0.05f) << "idle after the drawn wait";
	brannic.GrabValueSignal(oCHeroCtl::Idle)->Remove(&idleCatch, &oSIdle::On);
	m_oScene.SetDolmarAvailable(false, true);
	gorvald.SwitchToPlayerStateMachine(m_oScene.GetTime());
	for (int i = 0; i < 60 * 8; ++i)
		Step();
	EXPECT_EQ(gorvald.GetIdleTimer(), 0.f) << "Gorvald never idles while the standing stone is unavailable";
	m_oScene.SetDolmarAvailable(true, true);
	Step();
	Step();
	EXPECT_GT(gorvald.GetIdleTimer(), 0.f) << "with the stone he does";
}

// --- the same input, the same trace -----------------------------------------------------------

TEST_F(K7HeroController, SameInputsSameTrace)
{
	oCCamera const camera = m_oGame.GrabGameCamera();
	auto run = [this, &camera]() {
		// Each run from the same start: the scene's clock, the view, the draws.
		m_oScene.GameStop();
		m_oTime = oSTime();
		m_oScene.GameStart();
		oCK7HeroRandom::Seed(11);
		m_oGame.GrabGameCamera() = camera; // the sticks are the camera's
		m_oScene.SetBrannicPlayer1(true);  // the last run's swap is the scene's
		Sandbox();
		std::ostringstream trace;
		struct oSTrace
		{
			std::ostringstream* m_pOut;
			int m_iId;
			void On(oCEntityValueUnion const& v)
			{
				*m_pOut << m_iId << "=" << v.GetFloat() << "," << v.GetBool() << "," << v.GetVec3().m_fX << "," << v.GetVec3().m_fZ << ";";
			}
		};
		std::vector<std::unique_ptr<oSTrace>> tracers;
		for (oSHero const* hero : {&m_oHero1, &m_oHero2})
			for (int id : oCHeroCtl::c_aiValueSignalIds)
			{
				tracers.push_back(std::make_unique<oSTrace>(oSTrace{&trace, id}));
				hero->m_pController->GrabValueSignal(id)->Add(tracers.back().get(), &oSTrace::On);
			}
		oSInputKey::EType const attack = m_oHero1.m_pController->GrabKeyAction(oCHeroCtl::Attack).GetValue(0).GetKey();
		oSInputKey::EType const swap = m_oHero1.m_pController->GrabKeyAction(oCHeroCtl::SwitchMainCharacter).GetValue(0).GetKey();
		for (int frame = 0; frame < 240; ++frame)
		{
			if (frame < 60)
				Step({oSInputKey::Up});
			else if (frame < 120)
				Step({oSInputKey::Right, attack});
			else if (frame == 150)
				Step({swap});
			else
				Step();
			for (oSHero const* hero : {&m_oHero1, &m_oHero2})
			{
				oCVec3 const p = hero->m_pEntity->GetPosition();
				trace << hero->m_pController->GetPlayerStateName() << "|" << hero->m_pController->GetPartnerStateName() << "|" << p.m_fX << ","
					  << p.m_fZ << "\n";
			}
		}
		unsigned k = 0;
		for (oSHero const* hero : {&m_oHero1, &m_oHero2})
			for (int id : oCHeroCtl::c_aiValueSignalIds)
				hero->m_pController->GrabValueSignal(id)->Remove(tracers[k++].get(), &oSTrace::On);
		m_oScene.GetEntityContext()->GrabOwnSpawner().DespawnAll();
		return trace.str();
	};
	std::string const first = run();
	std::string const second = run();
	EXPECT_NE(first.find("\n_PlayerStateMove||2,0\n"), std::string::npos) << "the trace holds the swap";
	size_t at = 0;
	while (at < first.size() && at < second.size() && first[at] == second[at])
		++at;
	EXPECT_EQ(first.size(), second.size());
	EXPECT_EQ(at, first.size()) << "first difference near: " << first.substr(at > 200 ? at - 200 : 0, 300) << "\n---\n"
								<< second.substr(at > 200 ? at - 200 : 0, 300);
}
