// The heroes' health on a started game scene with its HUD: two heroes,
// each with a controller, the game's health status as its hit points, a
// down state, a dead state and a low-health feedback (plain state
// components). The difficulty's refills, revival, going down and dying in
// solo and co-op play, the revive countdown on the HUD and the low-health
// feedback.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "Heroes/HeroNavMesh.h"
#include "K7GameSceneFixture.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHealthStatus.h"
#include "Ui/oUIGauge.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCHealthHero;
}

// Tests set m_fDownDuration and m_bWithProfile, if at all, before they call Heroes, because
// HealthHero copies both into the settings it spawns from; a later change would not reach a hero
// already built.
class K7HeroHealth : public K7GameSceneFixture
{
protected:
	void SetUp() override
	{
		K7GameSceneFixture::SetUp();
		m_oScene.GameStart();
	}

	// Builds one hero from scratch. The controller finds its hit points and state components by
	// name, so the names "HP", "Down", "Dead", "Low" and "Path" given to the links must match the
	// names of the components put in the template, letter for letter.
	oSHero HealthHero(bool gorvald, float maxHitPoints)
	{
		auto* controller = oNew<oCK7EntityCpntHeroControllerSettings>();
		controller->SetName(oCTStrLiteral<char>("Controller"));
		controller->m_bIsGorvald = gorvald;
		controller->m_oLinkToHitPoint.SetCpntName(oCTStrLiteral<char>("HP"));
		controller->m_oLinkToDownState.SetCpntName(oCTStrLiteral<char>("Down"));
		controller->m_oLinkToDeadState.SetCpntName(oCTStrLiteral<char>("Dead"));
		controller->m_oLinkToLowHealthFeedback.SetCpntName(oCTStrLiteral<char>("Low"));
		controller->m_fDownDuration = m_fDownDuration;
		auto* hp = oNew<oCK7EntityCpntHealthStatusSettings>();
		hp->SetName(oCTStrLiteral<char>("HP"));
		hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(maxHitPoints);
		std::vector<oIEntityCpntSettings*> states;
		for (char const* name : {"Down", "Dead", "Low"})
		{
			auto* state = oNew<oCEntityCpntStateSettings>();
			state->SetName(oCTStr<char>(name));
			states.push_back(state);
		}
		oCEntitySettings& t = Template({controller, hp, states[0], states[1], states[2]});
		if (m_bWithProfile)
		{
			auto* profile = oNew<oCEntityCpntPathfindingProfileSettings>();
			profile->SetName(oCTStrLiteral<char>("Path"));
			controller->m_oLinkToPathfindingProfile.SetCpntName(oCTStrLiteral<char>("Path"));
			profile->SetActivateOnStart(true);
			t.AddEntityCpntSettings(*profile);
		}
		// The three states start switched off, so that a later IsActivated on one of them shows
		// that the controller switched it on.
		for (oIEntityCpntSettings* state : states)
			state->SetActivateOnStart(false);
		// The profile and the start flags were changed after Template took the settings, so the
		// template is unregistered and registered again before the spawn.
		t.OnGameUnregister();
		t.OnGameRegister();
		oSHero hero;
		hero.m_pEntity = Spawn(t);
		hero.m_pController = Find<oCHealthHero>(*hero.m_pEntity);
		hero.m_pHitPoint = Find<oCEntityCpntHitPoint>(*hero.m_pEntity);
		return hero;
	}
	// Brannic on the first pad, Gorvald the computer's (or player 2's in co-op).
	void Heroes(bool coop, float maxHitPoints = 10.f)
	{
		m_oHero1 = HealthHero(false, maxHitPoints);
		m_oHero2 = HealthHero(true, maxHitPoints);
		// Both heroes exist before the two-player mode is set. Without it the second hero stays on
		// its partner machine, which the solo tests rely on.
		if (coop)
			m_oScene.Set2PlayersMode(true);
	}
	// Gives the first component of that name, or null when there is none. Callers use the result
	// unchecked, so pass one of the names that HealthHero hands out.
	oIEntityCpnt* Named(oSHero const& hero, char const* name) const
	{
		for (oIEntityCpnt* c : hero.m_pEntity->GetComponents())
			if (c->GetCpntId().GetName().Equals(oCTStr<char>(name)))
				return c;
		return nullptr;
	}
	// Looks at the player machine alone. A computer-driven hero is followed by its partner
	// machine, which the tests read through GetPartnerStateName instead.
	static bool IsState(oSHero const& hero, oCHealthHero::oTState state) { return hero.m_pController->PlayerMachine().IsCurrentState(state); }

	float m_fDownDuration = 10.f;
	bool m_bWithProfile = false;
};

TEST_F(K7HeroHealth, DifficultyRefillsTruncateTheirShare)
{
	Heroes(false);
	oCHealthHero& hero = *m_oHero1.m_pController;
	enum EOp
	{
		ZoneHealEvent,
		RespawnHealth
	};
	struct Row
	{
		char const* m_sWhy;
		EOp m_eOp;
		oSK7GameDifficulty::EType m_eDifficulty;
		float m_fMax, m_fCurrent, m_fExpected;
	};
	// The two operations differ in direction. The zone heal only raises: on hard with a maximum of
	// 10 the share is 6, so 4 becomes 6 and 7 stays 7. The respawn sets the share whatever was
	// there, so 10 drops to 6. A share that should be whole has to stay whole: for 15 a product a
	// hair under 9 would be truncated to 8.
	Row const rows[] = {
		{"hard zone heal: 7 is not below 6, nothing", ZoneHealEvent, oSK7GameDifficulty::Hard, 10.f, 7.f, 7.f},
		{"hard zone heal: 4 is raised to 6", ZoneHealEvent, oSK7GameDifficulty::Hard, 10.f, 4.f, 6.f},
		{"hard zone heal: 0.6 x 9 = 5.4 truncated to 5", ZoneHealEvent, oSK7GameDifficulty::Hard, 9.f, 1.5f, 5.f},
		{"hard zone heal: 0.6 x 15 is 9, not 8 by rounding", ZoneHealEvent, oSK7GameDifficulty::Hard, 15.f, 2.f, 9.f},
		{"hard zone heal: 0.6 x 11 = 6.6 truncated, not rounded", ZoneHealEvent, oSK7GameDifficulty::Hard, 11.f, 2.f, 6.f},
		{"medium zone heal: full", ZoneHealEvent, oSK7GameDifficulty::Medium, 10.f, 3.f, 10.f},
		{"easy zone heal: full", ZoneHealEvent, oSK7GameDifficulty::Easy, 10.f, 3.f, 10.f},
		{"medium respawn: 0.8 x 9 = 7.2 truncated", RespawnHealth, oSK7GameDifficulty::Medium, 9.f, 9.f, 7.f},
		{"medium respawn: 0.8 x 7 = 5.6 truncated, not rounded", RespawnHealth, oSK7GameDifficulty::Medium, 7.f, 7.f, 5.f},
		{"hard respawn lowers too: 0.6 x 10", RespawnHealth, oSK7GameDifficulty::Hard, 10.f, 10.f, 6.f},
		{"easy respawn: the maximum", RespawnHealth, oSK7GameDifficulty::Easy, 9.f, 2.f, 9.f},
	};
	for (Row const& row : rows)
	{
		// Both heroes are put back for each row, as the last row left them changed. The current
		// hit points come first in the call and the maximum second.
		m_oHero1.m_pHitPoint->ResetHitPoint(row.m_fCurrent, row.m_fMax);
		m_oHero2.m_pHitPoint->ResetHitPoint(row.m_fCurrent, row.m_fMax);
		m_oScene.SetGameDifficulty(row.m_eDifficulty);
		// The event goes through the scene and so reaches both heroes, while the respawn is called
		// on the first hero alone. That is why the second hero is checked for the event rows only.
		if (row.m_eOp == ZoneHealEvent)
			m_oScene._NamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("ZONE_CHANGE_HEAL_PLAYER")));
		else
			hero.SetHealthOnRespawn(row.m_eDifficulty);
		EXPECT_FLOAT_EQ(m_oHero1.m_pHitPoint->GetHitPoint(), row.m_fExpected) << row.m_sWhy;
		if (row.m_eOp == ZoneHealEvent)
		{
			EXPECT_FLOAT_EQ(m_oHero2.m_pHitPoint->GetHitPoint(), row.m_fExpected) << row.m_sWhy << " (the second hero too)";
		}
	}
	// The last row, an easy respawn, left 9. From here 4 is set and 2 healed, which makes 6, and
	// that 6 must survive the NaN.
	EXPECT_FLOAT_EQ(hero.GetCurrentHealth(), 9.f) << "read from the health status";
	hero.SetCurrentHealth(4.f);
	hero.Heal(2.f);
	EXPECT_FLOAT_EQ(hero.GetCurrentHealth(), 6.f);
	hero.SetCurrentHealth(std::nanf(""));
	EXPECT_FLOAT_EQ(hero.GetCurrentHealth(), 6.f) << "a NaN target changes nothing";
}

// Goes through both kinds of revival. Damage of 1 takes the hero from 1 to 0 and down; the plain
// revival then gives 6, a value HealthHero leaves at the settings' default, and the full one gives
// the maximum of 10.
TEST_F(K7HeroHealth, RevivalNeedsZeroHitPoints)
{
	Heroes(true);
	oCHealthHero& hero = *m_oHero1.m_pController;
	hero.SetCurrentHealth(1.f);
	EXPECT_FALSE(hero.RevivePlayer(false)) << "alive: nothing to revive";
	EXPECT_FLOAT_EQ(m_oHero1.m_pHitPoint->GetHitPoint(), 1.f);
	hero.Damage(1.f, false);
	ASSERT_TRUE(hero._IsDown()) << "co-op, the partner up: down";
	EXPECT_TRUE(hero.RevivePlayer(false));
	EXPECT_FLOAT_EQ(m_oHero1.m_pHitPoint->GetHitPoint(), 6.f) << "the settings' revive hit points";
	EXPECT_TRUE(IsState(m_oHero1, &oCHealthHero::_PlayerStateMove));
	EXPECT_FALSE(hero.IsDeadOrDown());
	// The hero has 6 left and takes 10. The revival that follows still succeeds, so damage beyond
	// what is left must end at zero and not below it.
	hero.Damage(10.f, false);
	EXPECT_TRUE(hero.RevivePlayer(true));
	EXPECT_FLOAT_EQ(m_oHero1.m_pHitPoint->GetHitPoint(), 10.f) << "full: the maximum";
}

TEST_F(K7HeroHealth, CoopFirstGoesDownSecondEndsTheGame)
{
	Heroes(true);
	oCHealthHero& a = *m_oHero1.m_pController;
	oCHealthHero& b = *m_oHero2.m_pController;
	ASSERT_TRUE(b.m_bPlayerMachineActive) << "co-op: both player-driven";
	// The last valid position and the place of the fall lie well apart, so that x = -4 afterwards
	// can only come from the respawn.
	m_oScene.GrabBrannic().m_v3LastValidPos = oCVec3(-4.f, 0.f, 2.f);
	m_oHero1.m_pEntity->SetPosition(oCVec3(3.f, 0.f, -1.f));
	a.Damage(10.f, false);
	EXPECT_TRUE(a._IsDown());
	EXPECT_FLOAT_EQ(m_oHero1.m_pEntity->GetPosition().m_fX, -4.f) << "no path-finding profile: respawned at its last valid position";
	EXPECT_TRUE(Named(m_oHero1, "Down")->IsActivated());
	EXPECT_FALSE(m_oScene.IsDead()) << "B carries on";
	EXPECT_EQ(m_oScene.GrabHud().GetPlayer(true).m_iReviveSeconds, 10) << "the countdown shown at once";
	// The second fall leaves nobody up. It must also pull the first hero out of its down state, so
	// the checks cover both heroes: "Down" off and "Dead" on.
	b.Damage(10.f, false);
	EXPECT_TRUE(IsState(m_oHero1, &oCHealthHero::_PlayerStateDead));
	EXPECT_TRUE(IsState(m_oHero2, &oCHealthHero::_PlayerStateDead));
	EXPECT_FALSE(Named(m_oHero1, "Down")->IsActivated());
	EXPECT_TRUE(Named(m_oHero1, "Dead")->IsActivated());
	EXPECT_TRUE(Named(m_oHero2, "Dead")->IsActivated());
	EXPECT_TRUE(m_oScene.IsDead()) << "the checkpoint reload starts";
	EXPECT_TRUE(a.IsDeadOrDown() && b.IsDeadOrDown());
}

TEST_F(K7HeroHealth, SoloPlayerDiesAtOnceComputerHeroNever)
{
	Heroes(false);
	oCHealthHero& player = *m_oHero1.m_pController;
	oCHealthHero& partner = *m_oHero2.m_pController;
	ASSERT_FALSE(partner.m_bPlayerMachineActive);
	partner.Damage(10.f, false);
	EXPECT_FLOAT_EQ(m_oHero2.m_pHitPoint->GetHitPoint(), 0.f);
	EXPECT_STREQ(partner.GetPartnerStateName(), "_AIStateFollow") << "the computer's hero: no state change";
	EXPECT_FALSE(partner.IsDeadOrDown());
	EXPECT_FALSE(m_oScene.IsDead()) << "and no reload";
	// The partner is brought back from 0 to full before the player is hit. The player's death then
	// shows that a computer hero on its feet does not turn death into going down.
	partner.Heal(10.f);
	m_oHero1.m_pEntity->SetPosition(oCVec3(3.f, 0.f, -1.f));
	player.Damage(10.f, false);
	EXPECT_TRUE(IsState(m_oHero1, &oCHealthHero::_PlayerStateDead)) << "no player-driven partner up: dead at once";
	EXPECT_STREQ(partner.GetPartnerStateName(), "_AIStateFollow") << "the computer's partner is left alone";
	EXPECT_TRUE(m_oScene.IsDead());
	// The entity is moved after the death, so the (3, -1) read next can only be a position kept
	// from that moment, not the entity's present one.
	m_oHero1.m_pEntity->SetPosition(oCVec3(9.f, 0.f, 9.f));
	oCVec3 const seen = player.GetHeroSmoothedPositionForArenaCameraMidpoint(false);
	EXPECT_TRUE(seen.m_fX == 3.f && seen.m_fZ == -1.f) << "solo, dead: the camera keeps where the hero died";
}

TEST_F(K7HeroHealth, DownCountdownShowsWholeSecondsThenRevives)
{
	Heroes(true);
	oCHealthHero& hero = *m_oHero1.m_pController;
	hero.Damage(10.f, false);
	ASSERT_TRUE(hero._IsDown());
	oSK7HudPlayerInfo const& panel = m_oScene.GrabHud().GetPlayer(true);
	// Each update shows the time left, then counts the frame down.
	for (int i = 0; i < 80; ++i)
		Frame(0.1f);
	EXPECT_NEAR(hero.GetDownTimer(), 2.f, 1e-3f);
	EXPECT_EQ(panel.m_iReviveSeconds, 3) << "2.1 s left shows 3";
	if (panel.m_pReviveGauge)
	{
		EXPECT_NEAR(panel.m_pReviveGauge->GetValue(), 0.21f, 1e-3f);
	}
	// About 20 frames are left. The limit of 25 leaves room for rounding in the summed time and
	// keeps a hero that never revives from looping for ever.
	for (int i = 0; i < 25 && hero._IsDown(); ++i)
		Frame(0.1f);
	EXPECT_TRUE(IsState(m_oHero1, &oCHealthHero::_PlayerStateMove)) << "revived by itself";
	EXPECT_FLOAT_EQ(m_oHero1.m_pHitPoint->GetHitPoint(), 6.f);
	EXPECT_EQ(panel.m_iReviveSeconds, 0) << "the countdown cleared on leaving";
	EXPECT_FALSE(Named(m_oHero1, "Down")->IsActivated());
	EXPECT_FALSE(m_oScene.IsDead());
}

// Being down makes sense only while a second player can help. The mode is switched off under a
// hero that is already down, and its next updates must turn that into death and the scene's
// reload.
TEST_F(K7HeroHealth, DownOutsideCoopKillsBoth)
{
	Heroes(true);
	m_oHero1.m_pController->Damage(10.f, false);
	ASSERT_TRUE(m_oHero1.m_pController->_IsDown());
	m_oScene.Set2PlayersMode(false);
	Frame();
	Frame();
	EXPECT_TRUE(IsState(m_oHero1, &oCHealthHero::_PlayerStateDead));
	EXPECT_TRUE(m_oScene.IsDead());
}

TEST_F(K7HeroHealth, LowHealthFeedbackBetweenZeroAndTwo)
{
	Heroes(false);
	oCHealthHero& hero = *m_oHero1.m_pController;
	oIEntityCpnt* low = Named(m_oHero1, "Low");
	ASSERT_EQ(hero.GetLowHealthFeedback(), low);
	struct Row
	{
		float m_fHealth;
		bool m_bOn;
		unsigned m_uHud;
		char const* m_sWhy;
	};
	// The feedback is on for hit points above 0 and up to 2 inclusive. The HUD truncates to whole
	// points, so 0.5 shows as 0 although the hero lives and the feedback is on; the two must not
	// be derived from each other.
	Row const rows[] = {
		{2.5f, false, 2, "above 2: off; the HUD shows whole hit points"},
		{2.f, true, 2, "2 itself: on"},
		{0.5f, true, 0, "just alive: on"},
		{0.f, false, 0, "at 0: off"},
	};
	for (Row const& row : rows)
	{
		hero.SetCurrentHealth(row.m_fHealth);
		EXPECT_EQ(low->IsActivated(), row.m_bOn) << row.m_sWhy;
		EXPECT_EQ(m_oScene.GrabHud().GetPlayer(true).m_oHealth.m_uTarget, row.m_uHud) << row.m_sWhy;
	}
	oIEntityCpnt* partnerLow = Named(m_oHero2, "Low");
	// 1 lies inside the range that lights the feedback for the player's hero, so the difference
	// here comes from who drives the hero.
	m_oHero2.m_pController->SetCurrentHealth(1.f);
	EXPECT_FALSE(partnerLow->IsActivated()) << "the computer's hero: no feedback";
}

TEST_F(K7HeroHealth, GoingDownOffTheNavMeshRespawnsAtTheLastValidPosition)
{
	// Set before Heroes, so that the heroes get a path-finding profile. With one, a fall consults
	// the nav mesh, and the hero is moved only when it lies off it.
	m_bWithProfile = true;
	Heroes(true);
	oCHeroNavMesh navMesh; // the floor's regions, a gap at z -12 .. -15 east of x 8
	ASSERT_TRUE(navMesh.Build());
	navMesh.Register(m_oScene.GetDetourContext()->GrabWorld());
	oCHealthHero& hero = *m_oHero1.m_pController;
	struct Row
	{
		oCVec3 m_v3At;
		bool m_bRespawned;
		char const* m_sWhy;
	};
	Row const rows[] = {
		{oCVec3(11.f, 0.f, -13.f), true, "off the nav mesh: respawned"},
		{oCVec3(3.f, 0.f, -1.f), false, "on the nav mesh: stays where it fell"},
	};
	for (Row const& row : rows)
	{
		m_oScene.GrabBrannic().m_v3LastValidPos = oCVec3(-4.f, 0.f, 2.f);
		m_oHero1.m_pEntity->SetPosition(row.m_v3At);
		hero.Damage(10.f, false);
		ASSERT_TRUE(hero._IsDown()) << row.m_sWhy;
		oCVec3 const at = m_oHero1.m_pEntity->GetPosition();
		EXPECT_FLOAT_EQ(at.m_fX, row.m_bRespawned ? -4.f : row.m_v3At.m_fX) << row.m_sWhy;
		EXPECT_FLOAT_EQ(at.m_fZ, row.m_bRespawned ? 2.f : row.m_v3At.m_fZ) << row.m_sWhy;
		// The full revival ends the down state and restores all 10 hit points, without which the
		// next row's damage of 10 could not bring the hero down afresh.
		EXPECT_TRUE(hero.RevivePlayer(true));
	}
	// The mesh is a local of this test while the scene's Detour world lives on, so it has to be
	// taken out before it is destroyed.
	navMesh.Unregister();
}
