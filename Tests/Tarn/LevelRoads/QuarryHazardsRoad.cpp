// The quarry approach's hazards with the game's heroes, played as TarnGame
// plays it: the game harness (GameHarness.h) runs the game headless on a
// copy of the cooked TarnResources/ at 640 x 360, frames of 1/20 s; the root
// state pushes the play state on "Levels/Quarry/Quarry.level.ot" and
// Brannic runs on the arrow keys (RoadWalk.h) from the entrance:
//   - up to the first icicle, which drops when he comes within its reach
//     and shatters on the floor before him (he is not hit);
//   - into the wind in the open, where it pushes him south while he
//     stands, then up the lee of the wall stub by the east cliff, where it
//     does not;
//   - west to the crate stack on the approach's west side, where he
//     strikes (the heroes' attack key, L) until no crate is left: each
//     blow breaks one crate, those above fall into its place;
//   - into the geyser's column, which carries him up past its ledge to the
//     column's top and holds him there.
// The tent's clock is stopped as he starts: its Grunts never come, the
// road plays the hazards alone.
// The trace (the icicle's states and heights, where its shatter's shards
// fly, the wind's pushes, the heights in the column, the crates broken by
// index and where the ones above land, his hit points) matches
// Data/QuarryHazards.trace; the frame 5 frames after the first icicle
// shatters before him matches Data/QuarryHazardsShatter.png, the frame 10
// frames after he is carried 0.5 m above the ledge Data/QuarryHazards.png
// (every channel within 3, at most 0.5 % of the pixels off), no GL error.
// Regenerate them with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='QuarryHazardsRoad.*'

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "RoadTrace.h"
#include "RoadWalk.h"
#include "Support/TestPng.h"
#include "Game/Vfx/oScheduledVfx.h"
#include "GameEntity/Look/oEntityCpntFx.h"
#include "Render/Particles/oVisualEffectParticle.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/World/Hazards/oK7EntityCpntCrateStack.h"
#include "Tarn/World/Hazards/oK7EntityCpntIcicleController.h"
#include "Tarn/World/oK7EntityCpntWindController.h"
#include "Tarn/World/oK7Geyser.h"

namespace
{
	constexpr unsigned c_uHazardsWidth = 640;
	constexpr unsigned c_uHazardsHeight = 360;
	constexpr long long c_iHazardsFrameMicroseconds = 50000;
	constexpr float c_fHazardsDt = 0.05f;
	constexpr unsigned c_uHazardsLastFrame = 1400;
	// Frames from his first frame above the ledge to the one read back.
	constexpr unsigned c_uHazardsShotDelay = 10;
	// Frames from the first shatter to the one read back: the shards in flight.
	constexpr unsigned c_uShatterShotDelay = 5;
	constexpr float c_fLedgeTop = 1.5f;
	oCResourceRef const c_rrHazardsQuarry(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));

	// The road's legs, in order.
	enum class EHazardsLeg
	{
		Loading,
		ToIcicle,    // until the first icicle drops
		UnderIcicle, // standing until it has shattered
		IntoWind,    // to the open middle of the wind's box
		InWind,      // standing in it
		Lee,         // up the wall stub's lee and out of the box
		ToCrates,    // west to the crate stack
		Smash,       // striking until no crate is left
		ToGeyser,    // into the column
		Riding,      // carried up
		Hover,       // held at the column's top
		Done,
	};
	// The points of each walking leg.
	// North along the first icicle's line, stopped once it drops.
	std::vector<oCVec3> const c_av3ToIcicle{oCVec3(-0.6f, 0.f, -15.f)};
	std::vector<oCVec3> const c_av3IntoWind{oCVec3(-1.8f, 0.f, -14.f), oCVec3(-1.5f, 0.f, -7.6f)};
	std::vector<oCVec3> const c_av3Lee{oCVec3(0.8f, 0.f, -9.3f), oCVec3(2.2f, 0.f, -9.3f), oCVec3(2.2f, 0.f, -7.5f),
		oCVec3(1.2f, 0.f, -7.3f), oCVec3(1.2f, 0.f, -5.6f)};
	// Into the column from the west, so that he faces the ledge.
	std::vector<oCVec3> const c_av3ToGeyser{oCVec3(-0.4f, 0.f, -3.5f), oCVec3(1.6f, 0.f, -3.f)};
	// West up to the stack's east face (the stack stands at x -2.5, its
	// crates 1 m wide), facing it.
	std::vector<oCVec3> const c_av3ToCrates{oCVec3(-1.5f, 0.f, -6.f)};
	// A blow every so many frames, at most so many blows.
	constexpr float c_fCratesReach = 0.3f;
	constexpr unsigned c_uBlowFrames = 12;
	constexpr unsigned c_uMostBlows = 12;
	constexpr unsigned c_uStackCrates = 3;
	constexpr unsigned c_uInWindFrames = 20;
	constexpr unsigned c_uHoverFrames = 40;
	// After the shatter, before he walks on past it (it is armed again 2 s
	// after the shatter).
	constexpr unsigned c_uUnderIcicleFrames = 10;

	struct oSHazardsSeen
	{
		bool m_bPlay = false, m_bQuarry = false, m_bDone = false;
		unsigned m_uShot = 0, m_uShatterShot = 0;
		// The frames read back, counted in shown frames from the first one
		// shown after each was asked for (how many updates come before the
		// first frame shown depends on the machine).
		unsigned m_uShotShown = 0, m_uShatterShown = 0;
		std::vector<uint8_t> m_aShatter; // the shatter's frame
		bool m_bShards = false;          // its effect ran where it broke
		float m_fHealth = 0.f, m_fLastHealth = 0.f, m_fHealthAfterIcicle = -1.f;
		float m_fHighest = 0.f, m_fHoverLow = 99.f, m_fHoverHigh = 0.f;
		float m_fWindDrift = 0.f;
		bool m_bIcicleDropped = false, m_bIcicleShattered = false, m_bPushedInLee = false;
		unsigned m_uCratesAtStart = 0, m_uCratesBroken = 0, m_uBlows = 0;
		// The top crate's height above the pile's bottom after each fall, in
		// crate steps: where it landed against where the count puts it.
		bool m_bLandedInPlace = true;
		std::string m_sTrace;
	};
	oSHazardsSeen s_oHazards;

	template <class T>
	T* oHazardsOn(oCGameScene& scene, char const* name)
	{
		auto* spawner = static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStr<char>(name), oCEntitySpawnerGo::c_uClassId));
		oCEntity* entity = spawner ? spawner->GetEntity() : nullptr;
		return entity ? static_cast<T*>(entity->FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(), false)) : nullptr;
	}

	std::string oHazardsF(float v)
	{
		char text[32];
		std::snprintf(text, sizeof text, "%.1f", std::fabs(v) < 0.05f ? 0.f : v);
		return text;
	}
} // namespace

oROAD_TEST_GAME(oCHazardsTestGame, 0x7E5A13E0, c_uHazardsWidth, c_uHazardsHeight)

// The root without its front end: play pushed on the quarry.
class oCHazardsTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCHazardsTestRootGs, oCK7RootGs, 0x7E5A13E1)
public:
	oCHazardsTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		if (m_uFrame > c_uHazardsLastFrame || (s_oHazards.m_uShot && m_uFrame > s_oHazards.m_uShot + 2 && m_eLeg == EHazardsLeg::Done))
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrHazardsQuarry))
		{
			s_oHazards.m_bPlay = true;
			return;
		}
		oSK7HeroSlot& brannic = scene.GrabBrannic();
		auto* icicle = oHazardsOn<oCK7EntityCpntIcicleController>(scene, "QuarryIcicle1");
		auto* wind = oHazardsOn<oCK7EntityCpntWindController>(scene, "QuarryWind");
		auto* geyser = oHazardsOn<oCK7EntityCpntGeyserController>(scene, "QuarryGeyser");
		auto* stack = oHazardsOn<oCK7EntityCpntCrateStack>(scene, "QuarryCrateStack");
		if (!brannic.m_pEntity || !brannic.m_pController || !icicle || !wind || !geyser || !stack)
		{
			m_oWalk.Stop();
			return;
		}
		oCEntity& hero = *brannic.m_pEntity;
		oCVec3 const p = hero.GetPosition();
		float const health = brannic.m_pController->GetCurrentHealth();
		if (m_eLeg == EHazardsLeg::Loading)
		{
			// The hazards alone: the tent by the wind stands, its clock
			// stopped before its Grunts come at 3 s (they would come for him
			// and strike him in the wind and on the geyser; the tent's own
			// test plays them).
			if (auto* tent = static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStr<char>("QuarryTent"), oCEntitySpawnerGo::c_uClassId)))
				if (oCEntity* entity = tent->GetEntity())
					oIEntityCpnt::SafeDeactivateCpnt(entity->FindFirstEntityCpnt(oCHashId("DoorClock"), false));
			s_oHazards.m_bQuarry = true;
			s_oHazards.m_fHealth = s_oHazards.m_fLastHealth = health;
			s_oHazards.m_uCratesAtStart = stack->GetCrates().GetLength();
			for (oCK7EntityCpntCrateStack::oCK7Crate const& crate : stack->GetCrates())
				m_apCrates.push_back(crate.m_pEntity);
			_Leg(EHazardsLeg::ToIcicle, c_av3ToIcicle, "start " + oHazardsF(p.m_fX) + " " + oHazardsF(p.m_fZ) + " hp " + oHazardsF(health));
		}
		if (health != s_oHazards.m_fLastHealth)
		{
			s_oHazards.m_sTrace += "hp " + oHazardsF(health) + "\n";
			s_oHazards.m_fLastHealth = health;
		}
		auto const state = icicle->GetState();
		if (state != m_eIcicle)
		{
			static char const* const c_aszStates[4] = {"waiting", "dropping", "shattered", "regrowing"};
			s_oHazards.m_sTrace += std::string("icicle ") + c_aszStates[int(state)] + " at " + oHazardsF(icicle->GetEntity()->GetPosition().m_fY) + "\n";
			m_eIcicle = state;
			if (state == oCK7EntityCpntIcicleController::EState::Destroyed && !s_oHazards.m_uShatterShot)
			{
				s_oHazards.m_uShatterShot = m_uFrame + c_uShatterShotDelay;
				_WatchShatter(*icicle);
			}
			s_oHazards.m_bIcicleDropped = s_oHazards.m_bIcicleDropped || state == oCK7EntityCpntIcicleController::EState::Dropping;
			s_oHazards.m_bIcicleShattered = s_oHazards.m_bIcicleShattered || state == oCK7EntityCpntIcicleController::EState::Destroyed;
		}
		if (wind->IsPushingHero() != m_bPushed)
		{
			m_bPushed = wind->IsPushingHero();
			s_oHazards.m_sTrace += std::string(m_bPushed ? "wind on " : "wind off ") + oHazardsF(p.m_fX) + " " + oHazardsF(p.m_fZ) + "\n";
		}
		bool const inGeyser = brannic.m_pController->IsInGeyser();
		if (inGeyser && !m_bInGeyser)
			s_oHazards.m_sTrace += "geyser on " + oHazardsF(p.m_fY) + "\n";
		m_bInGeyser = m_bInGeyser || inGeyser;
		s_oHazards.m_fHighest = std::max(s_oHazards.m_fHighest, p.m_fY);
		_WatchCrates(*stack);
		m_oKeys.Frame(m_uFrame);
		bool const walked = m_oWalk.Frame(scene);
		++m_uInLeg;
		switch (m_eLeg)
		{
		case EHazardsLeg::ToIcicle:
			if (state != oCK7EntityCpntIcicleController::EState::WaitingToDrop || walked)
				_Leg(EHazardsLeg::UnderIcicle, {}, "stops at " + oHazardsF(p.m_fZ));
			break;
		case EHazardsLeg::UnderIcicle:
			if (state != oCK7EntityCpntIcicleController::EState::Dropping)
				++m_uShattered;
			if (m_uShattered >= c_uUnderIcicleFrames)
			{
				s_oHazards.m_fHealthAfterIcicle = health;
				_Leg(EHazardsLeg::IntoWind, c_av3IntoWind, "to the wind");
			}
			break;
		case EHazardsLeg::IntoWind:
			if (walked)
			{
				m_v3WindFrom = p;
				_Leg(EHazardsLeg::InWind, {}, "standing in the wind " + oHazardsF(p.m_fX) + " " + oHazardsF(p.m_fZ));
			}
			break;
		case EHazardsLeg::InWind:
			if (m_uInLeg >= c_uInWindFrames)
			{
				s_oHazards.m_fWindDrift = m_v3WindFrom.m_fZ - p.m_fZ;
				_Leg(EHazardsLeg::Lee, c_av3Lee, "pushed " + oHazardsF(s_oHazards.m_fWindDrift) + " south; up the lee");
			}
			break;
		case EHazardsLeg::Lee:
			// In the lane behind the stub (south of it, by the cliff) he is sheltered.
			if (p.m_fX > 1.7f && p.m_fX < 2.7f && p.m_fZ > -9.f && p.m_fZ < -7.2f && wind->IsPushingHero())
				s_oHazards.m_bPushedInLee = true;
			if (walked)
				_Leg(EHazardsLeg::ToCrates, c_av3ToCrates, "out of the wind " + oHazardsF(p.m_fX) + " " + oHazardsF(p.m_fZ), c_fCratesReach);
			break;
		case EHazardsLeg::ToGeyser:
			if (inGeyser || walked)
				_Leg(EHazardsLeg::Riding, {}, "in the column");
			break;
		case EHazardsLeg::Riding:
			if (m_uInLeg % 5 == 0)
				s_oHazards.m_sTrace += "height " + oHazardsF(p.m_fY) + "\n";
			if (!s_oHazards.m_uShot && p.m_fY > c_fLedgeTop + 0.5f)
				s_oHazards.m_uShot = m_uFrame + c_uHazardsShotDelay;
			if (s_oHazards.m_uShot && m_uFrame >= s_oHazards.m_uShot)
				_Leg(EHazardsLeg::Hover, {}, "at the top " + oHazardsF(p.m_fY));
			break;
		case EHazardsLeg::Hover:
			s_oHazards.m_fHoverLow = std::min(s_oHazards.m_fHoverLow, p.m_fY);
			s_oHazards.m_fHoverHigh = std::max(s_oHazards.m_fHoverHigh, p.m_fY);
			if (m_uInLeg >= c_uHoverFrames)
			{
				s_oHazards.m_bDone = true;
				_Leg(EHazardsLeg::Done, {}, "hovers " + oHazardsF(s_oHazards.m_fHoverLow) + " to " + oHazardsF(s_oHazards.m_fHoverHigh));
			}
			break;
		case EHazardsLeg::ToCrates:
			if (walked)
				_Leg(EHazardsLeg::Smash, {}, "at the crates " + oHazardsF(p.m_fX) + " " + oHazardsF(p.m_fZ));
			break;
		case EHazardsLeg::Smash:
			if ((stack->GetCrates().IsEmpty() && !stack->IsFalling()) || s_oHazards.m_uBlows >= c_uMostBlows)
				_Leg(EHazardsLeg::ToGeyser, c_av3ToGeyser, std::to_string(stack->GetCrates().GetLength()) + " crates left after " + std::to_string(s_oHazards.m_uBlows) + " blows");
			else if (m_uInLeg % c_uBlowFrames == 1 && !stack->IsFalling())
			{
				++s_oHazards.m_uBlows;
				m_oKeys.Press(m_uFrame + 1, SDL_SCANCODE_L, SDLK_l);
			}
			break;
		default: break;
		}
	}

private:
	// Where the first shatter's effect runs: one instance, left where the
	// icicle broke.
	void _WatchShatter(oCK7EntityCpntIcicleController& icicle)
	{
		auto* fx = static_cast<oCEntityCpntFx*>(icicle.GrabEntity().FindFirstEntityCpnt(oCHashId("ShatterFx"), false));
		if (!fx || !fx->IsActivated() || fx->GetSetupRts().GetLength() != 1)
			return;
		oCTVector<oCScheduledVfx*> const& running = fx->GetSetupRts()[0]->GetRunning();
		auto* shards = running.IsEmpty() ? nullptr
										 : static_cast<oCVisualEffectParticle*>(
											   running[0]->FindRuntimeByType(*oCTRegisterClass<oCVisualEffectParticle>::MetaClass()));
		auto const* node = shards ? dynamic_cast<oCBasic3dGraphNode const*>(shards->GetEffect().GetEmissionNode()) : nullptr;
		if (!node)
			return;
		oCVec3 const p = node->GetTranslation();
		s_oHazards.m_bShards = running.GetLength() == 1 && (p - icicle.GrabEntity().GetPosition()).GetNorm() < 1e-3f;
		s_oHazards.m_sTrace += std::to_string(running.GetLength()) + " shatter effect at " + oHazardsF(p.m_fX) + " " + oHazardsF(p.m_fY) + " " +
							   oHazardsF(p.m_fZ) + "\n";
	}

	// A crate gone since the last frame: its index, and how many are left;
	// the end of a fall: where the top crate landed.
	void _WatchCrates(oCK7EntityCpntCrateStack const& stack)
	{
		oCTVector<oCK7EntityCpntCrateStack::oCK7Crate> const& crates = stack.GetCrates();
		if (crates.GetLength() < m_apCrates.size())
		{
			size_t gone = 0;
			while (gone < crates.GetLength() && crates[unsigned(gone)].m_pEntity == m_apCrates[gone])
				++gone;
			m_apCrates.erase(m_apCrates.begin() + std::ptrdiff_t(gone));
			++s_oHazards.m_uCratesBroken;
			s_oHazards.m_sTrace += "crate " + std::to_string(gone) + " broken, " + std::to_string(crates.GetLength()) + " left\n";
		}
		if (m_bCratesFalling && !stack.IsFalling() && !crates.IsEmpty())
		{
			float const top = crates[crates.GetLength() - 1].m_pEntity->GetPosition().m_fY - stack.GetBaseHeight();
			s_oHazards.m_bLandedInPlace = s_oHazards.m_bLandedInPlace && std::fabs(top - float(crates.GetLength() - 1)) < 1e-3f;
			s_oHazards.m_sTrace += "top crate lands at " + oHazardsF(top) + "\n";
		}
		m_bCratesFalling = stack.IsFalling();
	}

	void _Leg(EHazardsLeg leg, std::vector<oCVec3> course, std::string const& line, float reach = oCRoadWalk::c_fReach)
	{
		m_eLeg = leg;
		m_uInLeg = 0;
		m_oWalk.Restart(std::move(course), reach);
		s_oHazards.m_sTrace += line + "\n";
	}

	unsigned m_uFrame = 0;
	unsigned m_uInLeg = 0;
	unsigned m_uShattered = 0;
	EHazardsLeg m_eLeg = EHazardsLeg::Loading;
	oCK7EntityCpntIcicleController::EState m_eIcicle = oCK7EntityCpntIcicleController::EState::WaitingToDrop;
	bool m_bPushed = false, m_bInGeyser = false, m_bCratesFalling = false;
	std::vector<oCEntity*> m_apCrates; // as the stack last listed them, bottom first
	oCGameHarnessKeys m_oKeys;
	oCVec3 m_v3WindFrom = oCVec3(0.f, 0.f, 0.f);
	oCRoadWalk m_oWalk;
};
oREGISTER_CLASS(oCHazardsTestRootGs)
void oCHazardsTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void QuarryHazardsRoadRun()
	{
		s_oHazards = oSHazardsSeen();
		oCGameHarness harness(oCGameHarness::MakeRoot("QuarryHazardsRoad"), oCHazardsTestGame::c_uClassId, oCHazardsTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iHazardsFrameMicroseconds;
		harness.m_oDraftSize = oCUInt2(160, 90);
		oCGameHarness* self = &harness;
		harness.m_oBeforeSwap = [self](unsigned frame) {
			// The shatter's frame, then the one on top of the geyser.
			if (frame == self->m_uCaptureFrame && frame == s_oHazards.m_uShatterShown)
				s_oHazards.m_aShatter = oCGameHarness::Last().m_aRgba;
			if (s_oHazards.m_uShatterShot && !s_oHazards.m_uShatterShown)
				s_oHazards.m_uShatterShown = frame + c_uShatterShotDelay;
			if (s_oHazards.m_uShot && !s_oHazards.m_uShotShown)
				s_oHazards.m_uShotShown = frame + c_uHazardsShotDelay;
			self->m_uCaptureFrame =
				s_oHazards.m_uShatterShown && frame < s_oHazards.m_uShatterShown ? s_oHazards.m_uShatterShown : s_oHazards.m_uShotShown;
		};
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		SCOPED_TRACE(s_oHazards.m_sTrace);
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oHazards.m_bPlay);
		ASSERT_TRUE(s_oHazards.m_bQuarry) << "the quarry came in";
		EXPECT_TRUE(s_oHazards.m_bIcicleDropped) << "the icicle drops as he comes";
		EXPECT_TRUE(s_oHazards.m_bIcicleShattered);
		EXPECT_TRUE(s_oHazards.m_bShards) << "its shatter's effect, where it broke";
		EXPECT_FLOAT_EQ(s_oHazards.m_fHealthAfterIcicle, s_oHazards.m_fHealth) << "it shattered before him, not on him";
		EXPECT_GT(s_oHazards.m_fWindDrift, 0.5f) << "the wind pushes him south";
		EXPECT_FALSE(s_oHazards.m_bPushedInLee) << "not behind the wall stub";
		EXPECT_GT(s_oHazards.m_fHighest, c_fLedgeTop + 0.5f) << "the column carries him above the ledge";
		ASSERT_TRUE(s_oHazards.m_bDone) << "held at the column's top";
		EXPECT_GT(s_oHazards.m_fHoverLow, c_fLedgeTop + 0.5f) << "above the ledge all the while";
		EXPECT_LT(s_oHazards.m_fHoverHigh, 3.1f) << "not flung past the column's top (2.5 m)";
		EXPECT_EQ(s_oHazards.m_uCratesAtStart, c_uStackCrates) << "the stack's spawner made its three crates";
		EXPECT_EQ(s_oHazards.m_uCratesBroken, c_uStackCrates) << "every crate broken";
		EXPECT_EQ(s_oHazards.m_uBlows, c_uStackCrates) << "one crate a blow";
		EXPECT_TRUE(s_oHazards.m_bLandedInPlace) << "the crates above a broken one land a crate lower";
		ASSERT_FALSE(s_oHazards.m_aShatter.empty()) << "the shatter's frame read back";
		EXPECT_TRUE(oRoadFrameMatches(
			"QuarryHazardsShatter.png", s_oHazards.m_aShatter, run.m_uWidth, run.m_uHeight, c_uHazardsWidth, c_uHazardsHeight));
		EXPECT_TRUE(oRoadRunMatches(run, "QuarryHazards.png", c_uHazardsWidth, c_uHazardsHeight));
		EXPECT_TRUE(oRoadTraceMatches("QuarryHazards.trace", s_oHazards.m_sTrace));
	}
} // namespace

TEST(QuarryHazardsRoad, BrannicPassesTheIciclesTheWindAndRidesTheGeyserUp) { oGAME_HARNESS_ISOLATED(QuarryHazardsRoadRun); }
