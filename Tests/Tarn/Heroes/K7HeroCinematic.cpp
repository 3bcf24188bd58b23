// The heroes' cinematic states on the sandbox level (HeroSandbox.h): the
// move-to and play-animation states launched on whichever machine drives
// the hero, once unless forced; the mix-in's view of the controller; the
// way back to the standard state, reviving a player's hero at 0 hit points;
// a move-to walked through the settings' go-to steering to its arrival; the
// player's sticks held while a cinematic state runs. Each cinematic state
// component of the level is a test state raising its own event on entry
// ("CINE_MOVE_TO", "CINE_PLAY_ANIM", "AI_CINE_MOVE_TO", "AI_CINE_PLAY_ANIM").
#include "Heroes/HeroSandbox.h"

#include <map>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/oEntity.h"
#include "Tarn/Cinematics/oK7EntityMoveToCineBloc.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Ui/oUIGauge.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCHeroCtl;

	// The named events a hero's entity raised, by name.
	struct oSEventCount
	{
		std::map<std::string, int> m_aCounts;
		void On(oCGameNamedEvent const& e) { ++m_aCounts[e.GetName().GetPtr()]; }
		int operator[](char const* name) { return m_aCounts[name]; }
	};
} // namespace

class K7HeroCinematic : public K7HeroSandbox
{
protected:
	void SetUp() override
	{
		K7HeroSandbox::SetUp();
		if (HasFatalFailure())
			return;
		m_oBrannic.m_pEntity->m_oNamedEventSignal.Add(&m_oBrannicEvents, &oSEventCount::On);
		m_oGorvald.m_pEntity->m_oNamedEventSignal.Add(&m_oGorvaldEvents, &oSEventCount::On);
		Step();
	}
	void TearDown() override
	{
		if (m_oBrannic.m_pEntity)
		{
			m_oBrannic.m_pEntity->m_oNamedEventSignal.Remove(&m_oBrannicEvents, &oSEventCount::On);
			m_oGorvald.m_pEntity->m_oNamedEventSignal.Remove(&m_oGorvaldEvents, &oSEventCount::On);
		}
		K7HeroSandbox::TearDown();
	}
	oSEventCount m_oBrannicEvents, m_oGorvaldEvents;
};

TEST_F(K7HeroCinematic, ALaunchEntersOnceUnlessForced)
{
	oCHeroCtl& hero = *m_oBrannic.m_pController;
	oIK7CinematicCharacter& mixIn = hero; // the mix-in's view: the same operations
	hero._CinematicMoveToLaunchState(false);
	EXPECT_STREQ(hero.GetPlayerStateName(), "_PlayerStateCinematicMoveTo");
	EXPECT_EQ(m_oBrannicEvents["CINE_MOVE_TO"], 1);
	EXPECT_FALSE(Named(m_oBrannic, "MoveState")->IsActivated()) << "the move state left";
	EXPECT_TRUE(Named(m_oBrannic, "CineMoveTo")->IsActivated());
	mixIn._CinematicMoveToLaunchState(false);
	EXPECT_EQ(m_oBrannicEvents["CINE_MOVE_TO"], 1) << "already in it, not forced: nothing";
	mixIn._CinematicMoveToLaunchState(true);
	EXPECT_EQ(m_oBrannicEvents["CINE_MOVE_TO"], 2) << "forced: left and entered again";
	EXPECT_TRUE(Named(m_oBrannic, "CineMoveTo")->IsActivated());
	hero.m_abInterrupt[oCHeroCtl::AllowAttack] = true;
	mixIn._CinematicCharacterChangeStateToPlayAnimStateForceRestart();
	EXPECT_STREQ(hero.GetPlayerStateName(), "_PlayerStateCinematicPlayAnim");
	EXPECT_FALSE(hero.m_abInterrupt[oCHeroCtl::AllowAttack]) << "leaving the move-to clears the interrupt flags";
	EXPECT_FALSE(Named(m_oBrannic, "CineMoveTo")->IsActivated());
	mixIn._CinematicCharacterChangeStateToPlayAnimStateForceRestart();
	EXPECT_EQ(m_oBrannicEvents["CINE_PLAY_ANIM"], 2) << "the forced restart enters again even when current";
	mixIn._CinematicCharacterChangeStateToTheStandardState();
	EXPECT_STREQ(hero.GetPlayerStateName(), "_PlayerStateMove");
	EXPECT_FALSE(Named(m_oBrannic, "CinePlayAnim")->IsActivated());
	EXPECT_TRUE(Named(m_oBrannic, "MoveState")->IsActivated());
}

TEST_F(K7HeroCinematic, StatesOfEachMachine)
{
	struct oSRow
	{
		bool m_bPartner; // on Gorvald, driven by the partner machine
		int m_iLaunch;   // 0 none, 1 move-to, 2 play-animation
		char const *m_szPlayer, *m_szPartner;
		bool m_bMoveTo, m_bPlayAnim;
		char const* m_szWhy;
	} const rows[] = {
		{true, 0, "", "_AIStateFollow", false, false, "the partner following: in no cinematic state"},
		{true, 1, "", "_AIStateCinematicMoveTo", true, false, "a move-to on the partner machine"},
		{true, 2, "", "_AIStateCinematicPlayAnim", false, true, "a play-animation on the partner machine"},
		{false, 1, "_PlayerStateCinematicMoveTo", "", true, false, "a move-to on the player machine"},
		{false, 2, "_PlayerStateCinematicPlayAnim", "", false, true, "a play-animation on the player machine"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCHeroCtl& hero = *(row.m_bPartner ? m_oGorvald : m_oBrannic).m_pController;
		if (row.m_iLaunch == 1)
			hero._CinematicMoveToLaunchState(false);
		else if (row.m_iLaunch == 2)
			hero._CinematicPlayAnimLaunchState(false);
		EXPECT_STREQ(hero.GetPlayerStateName(), row.m_szPlayer);
		EXPECT_STREQ(hero.GetPartnerStateName(), row.m_szPartner);
		EXPECT_EQ(hero.CinematicMoveToIsCurrentlyInThisState(), row.m_bMoveTo);
		EXPECT_EQ(hero.CinematicPlayAnimIsCurrentlyInThisState(), row.m_bPlayAnim);
		hero._CinematicCharacterChangeStateToTheStandardState();
	}
	EXPECT_EQ(m_oGorvaldEvents["AI_CINE_MOVE_TO"], 1) << "the partner machine's own components";
	EXPECT_EQ(m_oGorvaldEvents["CINE_MOVE_TO"], 0);
	EXPECT_STREQ(m_oGorvald.m_pController->GetPartnerStateName(), "_AIStateFollow") << "the partner's standard state";
	EXPECT_EQ(m_oGorvald.m_pController->_CinematicMoveToGetStateComponent(), Named(m_oGorvald, "AICineMoveTo"));
	EXPECT_EQ(m_oBrannic.m_pController->_CinematicPlayAnimGetStateComponent(), Named(m_oBrannic, "CinePlayAnim"));
	EXPECT_EQ(m_oBrannic.m_pController->_CinematicCharacterGrabEntity(), m_oBrannic.m_pEntity);
	EXPECT_FLOAT_EQ(m_oBrannic.m_pController->_CinematicMoveToGetDefaultToTeleportTime(), 30.f) << "the settings' teleport time";
}

TEST_F(K7HeroCinematic, AnInactiveControllerLaunchesNothing)
{
	oCHeroCtl& hero = *m_oBrannic.m_pController;
	oIEntityCpnt::SafeDeactivate(&hero);
	hero._CinematicMoveToLaunchState(true);
	hero._CinematicPlayAnimLaunchState(true);
	hero._CinematicCharacterChangeStateToPlayAnimStateForceRestart();
	hero._CinematicCharacterChangeStateToTheStandardState();
	EXPECT_STREQ(hero.GetPlayerStateName(), "");
	EXPECT_STREQ(hero.GetPartnerStateName(), "");
	EXPECT_EQ(m_oBrannicEvents["CINE_MOVE_TO"] + m_oBrannicEvents["CINE_PLAY_ANIM"], 0);
	EXPECT_FALSE(hero.CinematicMoveToIsCurrentlyInThisState());
}

TEST_F(K7HeroCinematic, TheStandardStateRevivesAPlayersHeroAtZero)
{
	oCHeroCtl& hero = *m_oBrannic.m_pController;
	ASSERT_TRUE(m_oScene.IsHudBuilt());
	oSK7HudPlayerInfo const& panel = m_oScene.GrabHud().GetPlayer(true);
	struct oSRow
	{
		float m_fHitPoints, m_fAfter;
		char const* m_szWhy;
	} const rows[] = {
		{0.f, 6.f, "exactly 0: revived with the settings' 6 hit points"},
		{0.5f, 0.5f, "0.5: no revive"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_oScene.GrabHud().UpdateReviveTimer(true, 0.5f, 3);
		hero._CinematicPlayAnimLaunchState(false);
		m_oBrannic.m_pHitPoint->ResetHitPoint(row.m_fHitPoints, 8.f);
		hero._CinematicCharacterChangeStateToTheStandardState();
		EXPECT_STREQ(hero.GetPlayerStateName(), "_PlayerStateMove");
		EXPECT_EQ(m_oBrannic.m_pHitPoint->GetHitPoint(), row.m_fAfter);
		bool const revived = row.m_fHitPoints == 0.f;
		EXPECT_EQ(panel.m_iReviveSeconds, revived ? 0 : 3) << "the revive timer cleared only by a revive";
		if (panel.m_pReviveGauge)
		{
			EXPECT_EQ(panel.m_pReviveGauge->GetValue(), revived ? 0.f : 0.5f);
		}
	}
	EXPECT_FALSE(hero.RevivePlayer(false)) << "above 0: no revive";
}

TEST_F(K7HeroCinematic, AMoveToWalksToItsArrivalWithTheSticksHeld)
{
	oCHeroCtl& hero = *m_oBrannic.m_pController;
	oCK7EntityMoveToCineBloc block;
	oCVec3 const destination(3.f, 0.f, -2.f);
	hero.CinematicMoveToStart(&block, destination, false, static_cast<oCVec3 const*>(nullptr), false, nullptr, false, true);
	ASSERT_STREQ(hero.GetPlayerStateName(), "_PlayerStateCinematicMoveTo");
	EXPECT_EQ(hero.GetCinematicTeleportTime(), 30.f) << "no teleport time given: the settings'";
	EXPECT_TRUE(Named(m_oBrannic, "CineGoTo")->IsActivated());
	EXPECT_FALSE(Named(m_oBrannic, "Steer")->IsActivated()) << "the player's steering is off";
	int frames = 0;
	while (hero.CinematicMoveToIsCurrentlyInThisState() && frames < 600)
	{
		Step({oSInputKey::Down}); // held against the move: no effect
		++frames;
	}
	EXPECT_STREQ(hero.GetPlayerStateName(), "_PlayerStateMove") << "arrived after " << frames << " frames";
	oCVec3 const p = m_oBrannic.m_pEntity->GetPosition();
	EXPECT_LT(oCVec3(p.m_fX - destination.m_fX, 0.f, p.m_fZ - destination.m_fZ).GetNorm(), 0.25f) << "walked, not teleported";
	EXPECT_GT(frames, 20);
	EXPECT_EQ(hero.GetCinematicDrivingBlock(), nullptr) << "the state forgot its block";
	EXPECT_FALSE(Named(m_oBrannic, "CineGoTo")->IsActivated());
	for (int i = 0; i < 30; ++i)
		Step({oSInputKey::Down});
	EXPECT_GT((m_oBrannic.m_pEntity->GetPosition() - p).GetNorm(), 0.5f) << "back in the move state, the keys move the hero";
}

TEST_F(K7HeroCinematic, APlayAnimationHoldsTheHeroUntilItsBlockStops)
{
	oCHeroCtl& hero = *m_oBrannic.m_pController;
	oCK7EntityMoveToCineBloc block, other;
	int const inputs = hero.m_iInputActivation;
	hero.CinematicPlayAnimStart(&block, false);
	ASSERT_STREQ(hero.GetPlayerStateName(), "_PlayerStateCinematicPlayAnim");
	oCVec3 const start = m_oBrannic.m_pEntity->GetPosition();
	for (int i = 0; i < 30; ++i)
		Step({oSInputKey::Up});
	EXPECT_LT((m_oBrannic.m_pEntity->GetPosition() - start).GetNorm(), 0.01f) << "the keys do not move the hero";
	EXPECT_EQ(hero.m_iInputActivation, inputs) << "the inputs' counter is the callers'";
	hero.CinematicPlayAnimStop(&other);
	EXPECT_STREQ(hero.GetPlayerStateName(), "_PlayerStateCinematicPlayAnim") << "only its own block stops it";
	hero.CinematicPlayAnimStop(&block);
	EXPECT_STREQ(hero.GetPlayerStateName(), "_PlayerStateMove");
	for (int i = 0; i < 30; ++i)
		Step({oSInputKey::Up});
	EXPECT_GT((m_oBrannic.m_pEntity->GetPosition() - start).GetNorm(), 0.5f);
}
