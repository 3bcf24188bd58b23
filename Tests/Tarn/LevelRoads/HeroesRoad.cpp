// The heroes' own specials in the first play level, played as TarnGame
// plays it: the game harness (GameHarness.h) runs the game headless on a
// copy of the cooked TarnResources/ at 640 x 360, frames of 1/20 s, the
// keys pushed as SDL events. "New game" brings the level; Brannic, on the
// keys, runs a few metres up the courtyard on the arrows and Gorvald
// follows him by himself. Then, with the default bindings:
// - R: Brannic drinks his potion. One of his three portions goes at once;
//   the effect (his time factor 1.75) starts only when the drink ends;
//   his hit points stay as they were.
// - Tab, released: the heroes swap, Gorvald on the keys, Brannic the
//   partner.
// - K: the stone is available to the scene but the level holds none, so
//   Gorvald starts loading and, with no stone on his back, is back in his
//   move state at once (and stays there while K is held).
// - R: Gorvald's order to the dog. No enemy is in reach, so Pipkin barks
//   and goes back to following him, and the order costs none of the gauge.
// The trace (each hero's machine and state, the dog's state, the potion's
// portions and effect, the dog gauge, hit points, one line for each
// change) matches Data/HeroesRoad.trace; the frame of the barking dog
// matches Data/HeroesRoadOrder.png (every channel within 3, at most 0.5 %
// of the pixels off); no GL error. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='HeroesRoad.*'

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "RoadTrace.h"
#include "RoadWalk.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/Heroes/Dog/oK7PipkinController.h"
#include "Tarn/Heroes/oK7HeroController.h"

namespace
{
	constexpr unsigned c_uHeroesWidth = 640;
	constexpr unsigned c_uHeroesHeight = 360;
	constexpr long long c_iHeroesFrameMicroseconds = 50000;
	constexpr unsigned c_uHeroesLastFrame = 1500;
	// Scene time once play runs before the walk starts [Units: s].
	constexpr float c_fHeroesWalkStart = 1.f;
	// Frames each step waits for the heroes to settle before its key.
	constexpr unsigned c_uHeroesSettle = 30;
	// Frames after the order's key before the frame read back (the bark).
	constexpr unsigned c_uHeroesOrderLook = 6;
	constexpr float c_fPotionTimeScale = 1.75f; // the heroes' settings

	struct oSHeroesSeen
	{
		bool m_bPlay = false, m_bHeroes = false;
		bool m_bKeysAreDefault = false;
		std::string m_sTrace;
		// The potion: portions before and after, the drink seen, the time
		// factor during the drink and after it.
		int m_iPortionsBefore = -1, m_iPortionsAfter = -1;
		bool m_bDrank = false, m_bEffectDuringDrink = false, m_bEffectAfter = false;
		float m_fScaleDuringDrink = -1.f, m_fScaleAfter = -1.f;
		float m_fHitPointsBefore = -1.f, m_fHitPointsAfter = -1.f;
		// The swap, the stone key, the order.
		bool m_bSwapped = false, m_bLoadStarted = false, m_bNoStone = false;
		unsigned m_uLoadFrames = 0; // frames in the load state while K is held
		bool m_bBarked = false, m_bFollowsAgain = false;
		float m_fGaugeBefore = -1.f, m_fGaugeAfter = -1.f;
		// Gorvald's farthest distance from Brannic once the walk ended [Units: m].
		float m_fPartnerGap = -1.f;
		unsigned m_uLookFrame = 0;
	};
	oSHeroesSeen s_oHeroes;

	float oHeroesHitPoints(oCEntity* entity)
	{
		auto* hp = entity ? static_cast<oCEntityCpntHitPoint*>(entity->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntHitPoint>::MetaClass(), oCHashId(), false))
						  : nullptr;
		return hp ? hp->GetHitPoint() : -1.f;
	}
	std::string oHeroesState(oCK7EntityCpntHeroController const& hero)
	{
		return hero.IsPlayerDriven() ? std::string("player ") + hero.GetPlayerStateName() : std::string("partner ") + hero.GetPartnerStateName();
	}
} // namespace

oROAD_TEST_GAME(oCHeroesTestGame, 0x7E5A13D0, c_uHeroesWidth, c_uHeroesHeight)

// The root without its front end: play pushed as "New game" pushes it.
class oCHeroesTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCHeroesTestRootGs, oCK7RootGs, 0x7E5A13D1)
public:
	oCHeroesTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		m_oKeys.Frame(m_uFrame);
		if (m_uFrame > c_uHeroesLastFrame || m_uStep == c_uDone)
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrK7FirstPlayLevel))
		{
			s_oHeroes.m_bPlay = true;
			oCK7SettingsProfile const* profile = scene.GetSettingsProfile();
			auto key = [&](unsigned control) {
				return profile ? profile->GetControlKeyboard(control) : oSK7KeyboardControl::GetDefaultKeyKeyboard(control);
			};
			auto letter = [](char c) { return oSInputKey::EType(oSInputKey::A + (c - 'A')); };
			s_oHeroes.m_bKeysAreDefault = key(oSK7KeyboardControl::HeroDrinkPotion) == letter('R') &&
										  key(oSK7KeyboardControl::HeroUsePipkin) == letter('R') && key(oSK7KeyboardControl::HeroCrush) == letter('K') &&
										  key(oSK7KeyboardControl::HeroSwitchMainCharacter) == oSInputKey::Tab;
			return;
		}
		oCK7EntityCpntHeroController* brannic = scene.GrabBrannic().m_pController;
		oCK7EntityCpntHeroController* gorvald = scene.GrabGorvald().m_pController;
		oCK7EntityCpntPipkinController* dog = scene.GetPipkinController();
		if (!brannic || !gorvald || !dog || !scene.IsStarted())
			return;
		s_oHeroes.m_bHeroes = true;
		_Trace(*brannic, *gorvald, *dog);
		_Step(scene, *brannic, *gorvald, *dog);
	}

private:
	static constexpr unsigned c_uDone = 100;

	void _Trace(oCK7EntityCpntHeroController& brannic, oCK7EntityCpntHeroController& gorvald, oCK7EntityCpntPipkinController& dog)
	{
		char gauge[64];
		std::snprintf(gauge, sizeof(gauge), "portions %u effect %d gauge %.2f hp %.0f %.0f", brannic.GetPotionPortionCount(), brannic.IsPotionActive() ? 1 : 0,
			double(gorvald.GetPipkinGauge()), double(oHeroesHitPoints(&brannic.GrabEntity())), double(oHeroesHitPoints(&gorvald.GrabEntity())));
		std::string const line = "Brannic " + oHeroesState(brannic) + " | Gorvald " + oHeroesState(gorvald) + " | Pipkin " + dog.GetStateName() + " | " + gauge;
		if (line != m_sLast)
			s_oHeroes.m_sTrace += line + "\n";
		m_sLast = line;
	}
	void _Press(SDL_Scancode scancode, SDL_Keycode key, unsigned frames = 2) { m_oKeys.Press(m_uFrame + 1, scancode, key, frames); }
	bool _Settled() const { return m_uFrame >= m_uStepFrame + c_uHeroesSettle; }
	void _Next()
	{
		++m_uStep;
		m_uStepFrame = m_uFrame;
	}
	void _Step(oCK7GameScene& scene, oCK7EntityCpntHeroController& brannic, oCK7EntityCpntHeroController& gorvald, oCK7EntityCpntPipkinController& dog)
	{
		oCEntity& b = brannic.GrabEntity();
		switch (m_uStep)
		{
		case 0: // the walk, from a set scene time
			if (scene.GetTime().m_fCurrent >= c_fHeroesWalkStart)
				_Next();
			break;
		case 1:
			if (m_oWalk.Frame(scene))
				_Next();
			break;
		case 2: // the partner catches up; R
			if (m_uFrame >= m_uStepFrame + 20)
			{
				oCVec3 const gap = gorvald.GrabEntity().GetPosition() - b.GetPosition();
				s_oHeroes.m_fPartnerGap = std::hypot(gap.m_fX, gap.m_fZ);
			}
			if (!_Settled())
				break;
			s_oHeroes.m_iPortionsBefore = int(brannic.GetPotionPortionCount());
			s_oHeroes.m_fHitPointsBefore = oHeroesHitPoints(&b);
			_Press(SDL_SCANCODE_R, SDLK_r);
			_Next();
			break;
		case 3: // the drink, then the effect
			if (brannic.IsPlayerState(&oCK7EntityCpntHeroController::_PlayerStateDrinkPotion))
			{
				if (!s_oHeroes.m_bDrank)
					s_oHeroes.m_iPortionsAfter = int(brannic.GetPotionPortionCount());
				s_oHeroes.m_bDrank = true;
				s_oHeroes.m_bEffectDuringDrink = s_oHeroes.m_bEffectDuringDrink || brannic.IsPotionActive();
				s_oHeroes.m_fScaleDuringDrink = b.GetTimeScale();
			}
			else if (s_oHeroes.m_bDrank && brannic.IsPotionActive())
			{
				s_oHeroes.m_bEffectAfter = true;
				s_oHeroes.m_fScaleAfter = b.GetTimeScale();
				s_oHeroes.m_fHitPointsAfter = oHeroesHitPoints(&b);
				_Next();
			}
			else if (m_uFrame > m_uStepFrame + 200)
				m_uStep = c_uDone;
			break;
		case 4: // Tab, released
			if (!_Settled())
				break;
			_Press(SDL_SCANCODE_TAB, SDLK_TAB, 3);
			_Next();
			break;
		case 5:
			if (gorvald.IsPlayerDriven() && !brannic.IsPlayerDriven())
			{
				s_oHeroes.m_bSwapped = true;
				_Next();
			}
			else if (m_uFrame > m_uStepFrame + 60)
				m_uStep = c_uDone;
			break;
		case 6: // K, with no stone in the level
			if (!_Settled())
				break;
			s_oHeroes.m_bNoStone = gorvald.GetDolmarController() == nullptr;
			_Press(SDL_SCANCODE_K, SDLK_k, 10);
			_Next();
			break;
		case 7:
			if (gorvald.IsPlayerState(&oCK7EntityCpntHeroController::_PlayerStateLoadDolmar))
			{
				s_oHeroes.m_bLoadStarted = true;
				++s_oHeroes.m_uLoadFrames;
			}
			if (!_Settled())
				break;
			s_oHeroes.m_fGaugeBefore = gorvald.GetPipkinGauge();
			_Press(SDL_SCANCODE_R, SDLK_r);
			s_oHeroes.m_uLookFrame = m_uFrame + c_uHeroesOrderLook;
			_Next();
			break;
		case 8: // the bark, then following again
		{
			bool const barking = std::string(dog.GetStateName()) == "_AIStateBark";
			s_oHeroes.m_bBarked = s_oHeroes.m_bBarked || barking;
			if (s_oHeroes.m_bBarked && std::string(dog.GetStateName()) == "_AIStateFollow")
			{
				s_oHeroes.m_bFollowsAgain = true;
				s_oHeroes.m_fGaugeAfter = gorvald.GetPipkinGauge();
				_Next();
			}
			else if (m_uFrame > m_uStepFrame + 200)
				m_uStep = c_uDone;
			break;
		}
		default:
			if (m_uFrame > m_uStepFrame + 10)
				m_uStep = c_uDone;
			break;
		}
	}

	unsigned m_uFrame = 0;
	unsigned m_uStep = 0;
	unsigned m_uStepFrame = 0;
	std::string m_sLast;
	// A few metres up the courtyard from the spawn (5.5, 0, 0).
	oCRoadWalk m_oWalk{{oCVec3(5.5f, 0.f, 2.5f), oCVec3(6.5f, 0.f, 4.f)}};
	oCGameHarnessKeys m_oKeys;
};
oREGISTER_CLASS(oCHeroesTestRootGs)
void oCHeroesTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void HeroesRun()
	{
		s_oHeroes = oSHeroesSeen();
		oCGameHarness harness(oCGameHarness::MakeRoot("HeroesRoad"), oCHeroesTestGame::c_uClassId, oCHeroesTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iHeroesFrameMicroseconds;
		// Every frame at the window's size: the HUD lays its panels out for
		// the size play starts at, and the frame read back shows it.
		harness.m_oDraftSize = oCUInt2(0, 0);
		oCGameHarness* self = &harness;
		harness.m_oBeforeSwap = [self](unsigned) {
			if (s_oHeroes.m_uLookFrame)
				self->m_uCaptureFrame = s_oHeroes.m_uLookFrame;
		};
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oHeroes.m_bPlay);
		EXPECT_TRUE(s_oHeroes.m_bKeysAreDefault) << "R drinks and orders, K crushes, Tab swaps";
		ASSERT_TRUE(s_oHeroes.m_bHeroes) << "Brannic, Gorvald and Pipkin in the level";
		SCOPED_TRACE(s_oHeroes.m_sTrace);

		EXPECT_GE(s_oHeroes.m_fPartnerGap, 0.f) << "the walk ended";
		EXPECT_LT(s_oHeroes.m_fPartnerGap, 4.f) << "Gorvald followed Brannic by himself";

		EXPECT_EQ(s_oHeroes.m_iPortionsBefore, 3) << "a new game's portions";
		ASSERT_TRUE(s_oHeroes.m_bDrank) << "R drinks";
		EXPECT_EQ(s_oHeroes.m_iPortionsAfter, 2) << "one portion used at once";
		EXPECT_FALSE(s_oHeroes.m_bEffectDuringDrink) << "the effect waits for the drink's end";
		EXPECT_FLOAT_EQ(s_oHeroes.m_fScaleDuringDrink, 1.f);
		ASSERT_TRUE(s_oHeroes.m_bEffectAfter) << "the effect after the drink";
		EXPECT_FLOAT_EQ(s_oHeroes.m_fScaleAfter, c_fPotionTimeScale);
		EXPECT_FLOAT_EQ(s_oHeroes.m_fHitPointsAfter, s_oHeroes.m_fHitPointsBefore) << "the potion speeds him up, it does not heal";

		ASSERT_TRUE(s_oHeroes.m_bSwapped) << "Tab's release puts Gorvald on the keys";
		EXPECT_TRUE(s_oHeroes.m_bNoStone) << "the first play level holds no standing stone";
		EXPECT_TRUE(s_oHeroes.m_bLoadStarted) << "K starts the load";
		EXPECT_EQ(s_oHeroes.m_uLoadFrames, 1u) << "no stone on his back: straight back to moving";

		ASSERT_TRUE(s_oHeroes.m_bBarked) << "an order with no enemy in reach: the dog barks";
		EXPECT_TRUE(s_oHeroes.m_bFollowsAgain) << "and follows Gorvald again";
		EXPECT_FLOAT_EQ(s_oHeroes.m_fGaugeBefore, 1.f);
		EXPECT_FLOAT_EQ(s_oHeroes.m_fGaugeAfter, s_oHeroes.m_fGaugeBefore) << "a refused order costs nothing";

		EXPECT_TRUE(oRoadTraceMatches("HeroesRoad.trace", s_oHeroes.m_sTrace));

		EXPECT_TRUE(oRoadRunMatches(run, "HeroesRoadOrder.png", c_uHeroesWidth, c_uHeroesHeight));
	}
} // namespace

TEST(HeroesRoad, PotionSwapStoneKeyAndDogOrderOnTheKeys) { oGAME_HARNESS_ISOLATED(HeroesRun); }
