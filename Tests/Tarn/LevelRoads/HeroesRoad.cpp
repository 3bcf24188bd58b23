// The heroes' own specials in the first play level, played as TarnGame
// plays it: the game harness (GameHarness.h) runs the game headless on a
// copy of the cooked TarnResources/ at 640 x 360, frames of 1/20 s, the
// keys pushed as SDL events. "New game" brings the level; Brannic, on the
// keys, runs a few metres up the courtyard on the arrows and Gorvald
// follows him by himself. Then, with the default bindings:
// - He runs a few metres south at his running speed (frame
//   Data/HeroesRoadWalk.png), then west across the courtyard. (The walk
//   key, Shift, is bound in keyboard mode only: with the pad driver there,
//   player one's hero reads the keyboard beside the first pad, and the
//   keys alone run.)
// - L, L, L: a chain of three light attacks on the training post ahead of
//   him at the run's end, each struck as the one before lets an attack cut
//   it short (frame Data/HeroesRoadAttack.png in the third): each blow lands
//   on the post (three hits), which stays where it stands.
// - A run east, 3.5 m away from the post (the dash turns toward a target
//   it finds ahead), then Space: a dash, its clip played out, back to
//   moving.
// - R: Brannic drinks his potion. One of his three portions goes at once;
//   the effect (his time factor 1.75) starts only when the drink ends;
//   his hit points stay as they were.
// - Tab, released: the heroes swap, Gorvald on the keys, Brannic the
//   partner.
// - K: the stone is available to the scene but the level holds none, so
//   Gorvald has nothing to load: he stays in his move state while K is
//   held, not even a frame in the load state.
// - R: Gorvald's order to the dog. No enemy is in reach, so Pipkin barks
//   and goes back to following him, and the order costs none of the gauge.
// - Tab again: Brannic back on the keys, Gorvald the partner.
// - A second player joins with a pad (RoadCoop.h): Brannic keeps the
//   keyboard, Gorvald takes the pad, both on their player machines. Brannic
//   runs west on the keys, Gorvald east on the pad's stick; the arena
//   camera frames them both (frame Data/HeroesRoadCoop.png).
// - The second player leaves: Gorvald's partner machine takes him back and
//   he follows Brannic by himself.
// While Gorvald follows, his target never lies on the camera's side of
// Brannic within 2 m of the camera's line (the arena camera's view of him).
// The trace (each hero's machine and state, the dog's state, the potion's
// portions and effect, the dog gauge, hit points, one line for each
// change, and the positions where the dash ended, the second player
// joined and both were framed) matches Data/HeroesRoad.trace; the frames
// of the run, the third blow, the order and the co-op framing match
// Data/HeroesRoad{Walk,Attack,Order,Coop}.png (every channel within 3, at
// most 0.5 % of the pixels off); no GL error. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='HeroesRoad.*'

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadCoop.h"
#include "RoadPlayer.h"
#include "RoadTrace.h"
#include "RoadWalk.h"
#include "Support/TestPng.h"
#include "World/K7HazardTaps.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"
#include "Tarn/Heroes/Dog/oK7PipkinController.h"
#include "Tarn/Heroes/oK7HeroController.h"

namespace
{
	constexpr unsigned c_uHeroesWidth = 640;
	constexpr unsigned c_uHeroesHeight = 360;
	constexpr long long c_iHeroesFrameMicroseconds = 50000;
	constexpr unsigned c_uHeroesLastFrame = 2500;
	// Scene time once play runs before the walk starts [Units: s].
	constexpr float c_fHeroesWalkStart = 1.f;
	// Frames each step waits for the heroes to settle before its key.
	constexpr unsigned c_uHeroesSettle = 30;
	// Frames after the order's key before the frame read back (the bark).
	constexpr unsigned c_uHeroesOrderLook = 6;
	constexpr float c_fPotionTimeScale = 1.75f; // the heroes' settings
	// Frames after both co-op walks ended before the frame read back (the
	// camera's spring at rest), and the frames the partner has to catch up
	// once the second player left.
	constexpr unsigned c_uHeroesCoopLook = 30;
	constexpr unsigned c_uHeroesCatchUp = 60;
	// Where each player runs in co-op: Brannic west on the keys, Gorvald
	// east on the pad, about 6 m apart.
	oCVec3 const c_v3CoopBrannic(2.f, 0.f, 2.f);
	oCVec3 const c_v3CoopGorvald(7.5f, 0.f, -0.5f);
	// The run south, then west across the courtyard to the first training
	// post (at -2.5, 0, 3.4 on its west side): the keys let go 0.8 m short
	// of the point, he slides to a stop about 1 m east of the post, facing
	// it, within his blows' reach; frames into the run before its frame is
	// read back, and into the third blow.
	oCVec3 const c_v3WalkTo(6.5f, 0.f, 1.5f);
	oCVec3 const c_v3RunTo(-1.7f, 0.f, 3.4f);
	constexpr unsigned c_uHeroesWalkLook = 20;
	constexpr unsigned c_uHeroesAttackLook = 4;
	constexpr unsigned c_uHeroesChain = 3;
	// Where he runs after the chain, 3.5 m east of the post, before the
	// dash: the dash turns toward a target it finds ahead, and from beside
	// the post it would turn toward the post.
	oCVec3 const c_v3HeroesDashFrom(1.f, 0.f, 3.4f);
	// The training post ahead of him as the run west ends.
	char const c_szHeroesPost[] = "TrainingPost1";

	// A frame read back as the run goes.
	struct oSHeroesShot
	{
		std::string m_sName;
		unsigned m_uFrame = 0;
		std::vector<uint8_t> m_aRgba;
		unsigned m_uWidth = 0, m_uHeight = 0;
	};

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
		// Gorvald's target on the camera's side of Brannic: the frames, and
		// its nearest to the camera's line (and when) [Units: m].
		unsigned m_uLineFrames = 0, m_uLineFrame = 0;
		float m_fLineNearest = -1.f;
		// Tab again, the second player's join and walk, the leave.
		bool m_bSwappedBack = false, m_bJoined = false, m_bCoopWalked = false, m_bLeft = false;
		int m_iBrannicConfig = -1, m_iGorvaldConfig = -1; // once joined
		bool m_bBrannicInView = false, m_bGorvaldInView = false;
		// The runs south and west: the mean flat speed of each, from a stand
		// [Units: m/s]; the chain's attack indices in the order struck; the
		// dash's way and time.
		float m_fSouthSpeed = -1.f, m_fWestSpeed = -1.f;
		std::vector<int> m_aiChain;
		// The post the chain is struck on: found, the blows landed on it,
		// whether it stood where it was after them.
		bool m_bPost = false, m_bPostStill = false;
		int m_iPostHits = -1;
		bool m_bDashed = false;
		float m_fDashLength = -1.f, m_fDashTime = -1.f; // [Units: m, s]
		float m_fCoopGap = -1.f;                        // the heroes apart in the co-op frame [Units: m]
		float m_fLeftGap = -1.f;                        // Gorvald from Brannic once the partner caught up [Units: m]
		std::vector<oSHeroesShot> m_aShots;             // in the order of their frames
	};
	oSHeroesSeen s_oHeroes;

	float oHeroesHitPoints(oCEntity* entity)
	{
		auto* hp = entity ? static_cast<oCEntityCpntHitPoint*>(entity->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntHitPoint>::MetaClass(), oCHashId(), false))
						  : nullptr;
		return hp ? hp->GetHitPoint() : -1.f;
	}
	bool oHeroesAttacking(oCK7EntityCpntHeroController const& hero)
	{
		return hero.IsPlayerState(&oCK7EntityCpntHeroController::_PlayerStateLightAttack) ||
			   hero.IsPlayerState(&oCK7EntityCpntHeroController::_PlayerStateLightAttackAutoSnap);
	}
	std::string oHeroesState(oCK7EntityCpntHeroController const& hero)
	{
		if (!hero.IsPlayerDriven())
			return std::string("partner ") + hero.GetPartnerStateName();
		// Each blow of a chain restarts the attack state: its index tells them apart.
		std::string const attack = oHeroesAttacking(hero) ? " " + std::to_string(hero.m_iLightAttackIndex) : std::string();
		return std::string("player ") + hero.GetPlayerStateName() + attack;
	}
	// Before each swap: the frames due read back, the next one asked for.
	void oHeroesTakeShots(oCGameHarness& harness, std::vector<oSHeroesShot>& shots, unsigned frame, unsigned& glErrors)
	{
		for (oSHeroesShot& shot : shots)
		{
			if (shot.m_uFrame == frame)
			{
				oSGameHarnessRun const& now = oCGameHarness::Last();
				shot.m_aRgba = now.m_aRgba;
				shot.m_uWidth = now.m_uWidth;
				shot.m_uHeight = now.m_uHeight;
				glErrors += now.m_uGlErrors;
			}
			if (shot.m_uFrame > frame && (harness.m_uCaptureFrame <= frame || shot.m_uFrame < harness.m_uCaptureFrame))
				harness.m_uCaptureFrame = shot.m_uFrame;
		}
	}
	// From last to where the entity stands, over dt (last moves on).
	float oHeroesFlatSpeed(oCEntity const& entity, oCVec3& last, float dt)
	{
		oCVec3 const p = entity.GetPosition();
		float const speed = dt > 0.f ? std::hypot(p.m_fX - last.m_fX, p.m_fZ - last.m_fZ) / dt : 0.f;
		last = p;
		return speed;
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
		_WatchCameraLine(scene, *brannic, *gorvald);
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
	// While Gorvald follows Brannic: how near his target comes to the
	// camera's line on the camera's side of Brannic (the view of Brannic
	// he must not stand in), seen with the camera his search used.
	void _WatchCameraLine(oCK7GameScene& scene, oCK7EntityCpntHeroController const& brannic, oCK7EntityCpntHeroController const& gorvald)
	{
		oCCamera const* camera = scene.GetGameCamera();
		if (!camera)
			return;
		oCVec3 const eye = camera->GetPosition(), dir = camera->GetAtDirFlat();
		oCVec3 const lastEye = m_v3Eye, lastDir = m_v3Dir;
		m_v3Eye = eye;
		m_v3Dir = dir;
		if (!brannic.IsPlayerDriven() || gorvald.IsPlayerDriven() || lastDir.GetSquareNorm() == 0.f)
			return;
		oCVec3 const t = gorvald.GetAITargetPosition(), p = brannic.GrabEntity().GetPosition();
		if (lastDir.Dot(oCVec3(t.m_fX - p.m_fX, 0.f, t.m_fZ - p.m_fZ)) > 0.f)
			return;
		oCVec3 const toT(t.m_fX - lastEye.m_fX, 0.f, t.m_fZ - lastEye.m_fZ);
		float const along = toT.Dot(lastDir);
		float const line = std::sqrt(std::max(0.f, along > 0.f ? toT.GetSquareNorm() - along * along : toT.GetSquareNorm()));
		++s_oHeroes.m_uLineFrames;
		if (s_oHeroes.m_fLineNearest < 0.f || line < s_oHeroes.m_fLineNearest)
		{
			s_oHeroes.m_fLineNearest = line;
			s_oHeroes.m_uLineFrame = m_uFrame;
		}
	}
	// A line of what a step saw, positions to the centimetre.
	static void _Note(char const* what, oCVec3 const& a, oCVec3 const& b, oCVec3 const& c)
	{
		char text[200];
		std::snprintf(text, sizeof(text), "%s: Brannic %.2f %.2f Gorvald %.2f %.2f camera target %.2f %.2f %.2f\n", what, double(a.m_fX), double(a.m_fZ),
			double(b.m_fX), double(b.m_fZ), double(c.m_fX), double(c.m_fY), double(c.m_fZ));
		s_oHeroes.m_sTrace += text;
	}
	static void _Shot(char const* name, unsigned frame) { s_oHeroes.m_aShots.push_back({name, frame, {}, 0, 0}); }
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
			{
				// On to the walk, the run, the chain and the dash; back to 2 after.
				m_uStep = 20;
				m_uStepFrame = m_uFrame;
			}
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
		case 5: _Swap(gorvald, brannic, s_oHeroes.m_bSwapped); break;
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
			_Shot("HeroesRoadOrder", m_uFrame + c_uHeroesOrderLook);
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
		case 9: // Tab again: Brannic back on the keys
		case 10: _Swap(brannic, gorvald, s_oHeroes.m_bSwappedBack); break;
		case 11: // the second player joins with a pad
			if (!_Settled())
				break;
			if (m_oCoop.Join(scene))
			{
				s_oHeroes.m_bJoined = true;
				s_oHeroes.m_iBrannicConfig = brannic.m_iInputConfig;
				s_oHeroes.m_iGorvaldConfig = gorvald.m_iInputConfig;
				_Note("joined", b.GetPosition(), gorvald.GrabEntity().GetPosition(), _CameraTarget(scene));
				m_oWalk.Restart({c_v3CoopBrannic});
				_Next();
			}
			else if (m_uFrame > m_uStepFrame + c_uHeroesSettle + 120)
				m_uStep = c_uDone;
			break;
		case 12: // each on their own input, apart
		{
			bool const keys = m_oWalk.Frame(scene);
			bool const pad = m_oCoop.WalkTo(scene, &gorvald.GrabEntity(), c_v3CoopGorvald);
			if (keys && pad)
			{
				s_oHeroes.m_bCoopWalked = true;
				_Shot("HeroesRoadCoop", m_uFrame + c_uHeroesCoopLook);
				_Next();
			}
			else if (m_uFrame > m_uStepFrame + 300)
			{
				m_oWalk.Stop();
				m_oCoop.Stick(0.f, 0.f);
				m_uStep = c_uDone;
			}
			break;
		}
		case 13: // the frame of both, the camera at rest
			if (m_uFrame < m_uStepFrame + c_uHeroesCoopLook)
				break;
			{
				oCVec3 const pb = b.GetPosition(), pg = gorvald.GrabEntity().GetPosition();
				oCVec3 const gap = pg - pb;
				s_oHeroes.m_fCoopGap = std::hypot(gap.m_fX, gap.m_fZ);
				// Each hero's middle, a metre over his feet.
				oCUInt2 const window(c_uHeroesWidth, c_uHeroesHeight);
				s_oHeroes.m_bBrannicInView = oCRoadCoop::InView(scene, pb + oCVec3(0.f, 1.f, 0.f), window);
				s_oHeroes.m_bGorvaldInView = oCRoadCoop::InView(scene, pg + oCVec3(0.f, 1.f, 0.f), window);
				_Note("co-op", pb, pg, _CameraTarget(scene));
			}
			_Next();
			break;
		case 14: // the second player leaves
			if (m_oCoop.Leave(scene))
			{
				s_oHeroes.m_bLeft = true;
				_Next();
			}
			else if (m_uFrame > m_uStepFrame + 60)
				m_uStep = c_uDone;
			break;
		case 15: // the partner catches up by himself
			if (m_uFrame < m_uStepFrame + c_uHeroesCatchUp)
				break;
			{
				oCVec3 const gap = gorvald.GrabEntity().GetPosition() - b.GetPosition();
				s_oHeroes.m_fLeftGap = std::hypot(gap.m_fX, gap.m_fZ);
			}
			_Next();
			break;
		case 20: // a run south
			if (m_uFrame < m_uStepFrame + 10)
				break;
			m_oWalk.Restart({c_v3WalkTo});
			m_v3Last = b.GetPosition();
			_Shot("HeroesRoadWalk", m_uFrame + c_uHeroesWalkLook);
			_Next();
			break;
		case 21:
			m_fSegmentTime += scene.GetTime().m_fDelta;
			if (m_oWalk.Frame(scene))
			{
				s_oHeroes.m_fSouthSpeed = oHeroesFlatSpeed(b, m_v3Last, m_fSegmentTime);
				m_fSegmentTime = 0.f;
				m_oWalk.Restart({c_v3RunTo});
				_Next();
			}
			else if (m_uFrame > m_uStepFrame + 300)
				m_uStep = c_uDone;
			break;
		case 22: // the run west
			m_fSegmentTime += scene.GetTime().m_fDelta;
			if (m_oWalk.Frame(scene))
			{
				s_oHeroes.m_fWestSpeed = oHeroesFlatSpeed(b, m_v3Last, m_fSegmentTime);
				_Next();
			}
			else if (m_uFrame > m_uStepFrame + 300)
				m_uStep = c_uDone;
			break;
		case 23: // L whenever an attack may start, three blows on the post
		{
			if (!m_pPost)
			{
				auto* spawner = static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStr<char>(c_szHeroesPost), oCEntitySpawnerGo::c_uClassId));
				m_pPost = spawner ? spawner->GetEntity() : nullptr;
				auto* hittable = m_pPost ? static_cast<oCK7EntityCpntHittable*>(m_pPost->FindFirstEntityCpnt(
											   *oCTRegisterClass<oCK7EntityCpntHittable>::MetaClass(), oCHashId(), false))
										 : nullptr;
				if (!hittable)
				{
					m_uStep = c_uDone;
					break;
				}
				s_oHeroes.m_bPost = true;
				m_v3PostAt = m_pPost->GetPosition();
				// Each landed blow calls the hittable's element signals once.
				m_oPostHits.emplace(*hittable, oCK7EntityCpntHittable::c_aiElementSignalIds[0]);
			}
			if (m_uFrame < m_uStepFrame + 10 || !m_oKeys.IsIdle())
				break;
			bool const attacking = oHeroesAttacking(brannic);
			if (attacking && m_iLastIndex != brannic.m_iLightAttackIndex)
			{
				m_iLastIndex = brannic.m_iLightAttackIndex;
				s_oHeroes.m_aiChain.push_back(m_iLastIndex);
				if (s_oHeroes.m_aiChain.size() == c_uHeroesChain)
				{
					_Shot("HeroesRoadAttack", m_uFrame + c_uHeroesAttackLook);
					_Next();
					break;
				}
			}
			bool const mayStrike = brannic.IsPlayerState(&oCK7EntityCpntHeroController::_PlayerStateMove) ||
								   (attacking && brannic.m_abInterrupt[oCK7EntityCpntHeroController::AllowAttack]);
			// A key the controller did not take (the window closed as it went
			// down) is struck again.
			if (m_uPressed > s_oHeroes.m_aiChain.size() && m_uFrame > m_uPressFrame + 12)
				m_uPressed = unsigned(s_oHeroes.m_aiChain.size());
			if (mayStrike && m_uPressed == s_oHeroes.m_aiChain.size())
			{
				_Press(SDL_SCANCODE_L, SDLK_l);
				++m_uPressed;
				m_uPressFrame = m_uFrame;
			}
			if (m_uFrame > m_uStepFrame + 200)
				m_uStep = c_uDone;
			break;
		}
		case 24: // back to moving, the post's hits, then Space
			if (!brannic.IsPlayerState(&oCK7EntityCpntHeroController::_PlayerStateMove) || m_uFrame < m_uStepFrame + 20)
			{
				if (m_uFrame > m_uStepFrame + 200)
					m_uStep = c_uDone;
				break;
			}
			if (!m_uAsideFrame)
			{
				s_oHeroes.m_iPostHits = int(m_oPostHits->m_aValues.size());
				m_oPostHits.reset();
				s_oHeroes.m_bPostStill = m_pPost->GetPosition() == m_v3PostAt;
				char text[120];
				std::snprintf(text, sizeof(text), "post %s: hits %d at %.2f %.2f, Brannic %.2f %.2f\n", c_szHeroesPost, s_oHeroes.m_iPostHits,
					double(m_pPost->GetPosition().m_fX), double(m_pPost->GetPosition().m_fZ), double(b.GetPosition().m_fX), double(b.GetPosition().m_fZ));
				s_oHeroes.m_sTrace += text;
				m_oWalk.Restart({c_v3HeroesDashFrom}, 0.3f);
				m_uAsideFrame = m_uFrame;
			}
			if (!m_oWalk.Frame(scene))
			{
				if (m_uFrame > m_uAsideFrame + 200)
					m_uStep = c_uDone;
				break;
			}
			if (!brannic.IsPlayerState(&oCK7EntityCpntHeroController::_PlayerStateMove) || m_uFrame < m_uAsideFrame + 20)
				break;
			if (!m_uArrivedFrame)
				m_uArrivedFrame = m_uFrame;
			if (m_uFrame < m_uArrivedFrame + 10)
				break;
			m_v3Last = b.GetPosition();
			_Press(SDL_SCANCODE_SPACE, SDLK_SPACE);
			_Next();
			break;
		case 25:
			if (brannic.IsPlayerState(&oCK7EntityCpntHeroController::_PlayerStateDashBrannic))
			{
				if (!s_oHeroes.m_bDashed)
					m_fDashStart = scene.GetTime().m_fCurrent;
				s_oHeroes.m_bDashed = true;
			}
			else if (s_oHeroes.m_bDashed)
			{
				oCVec3 const way = b.GetPosition() - m_v3Last;
				s_oHeroes.m_fDashLength = std::hypot(way.m_fX, way.m_fZ);
				s_oHeroes.m_fDashTime = scene.GetTime().m_fCurrent - m_fDashStart;
				_Note("dashed", b.GetPosition(), gorvald.GrabEntity().GetPosition(), _CameraTarget(scene));
				// On to the potion.
				m_uStep = 2;
				m_uStepFrame = m_uFrame;
			}
			else if (m_uFrame > m_uStepFrame + 60)
				m_uStep = c_uDone;
			break;
		default:
			if (m_uFrame > m_uStepFrame + 10)
				m_uStep = c_uDone;
			break;
		}
	}

	// Two steps: Tab once settled, then the wait until the heroes swapped
	// (seen set), to the keys and to the partner machine.
	void _Swap(oCK7EntityCpntHeroController const& toKeys, oCK7EntityCpntHeroController const& toPartner, bool& seen)
	{
		bool const press = m_uStep == 4 || m_uStep == 9;
		if (press && _Settled())
		{
			_Press(SDL_SCANCODE_TAB, SDLK_TAB, 3);
			_Next();
		}
		else if (!press && toKeys.IsPlayerDriven() && !toPartner.IsPlayerDriven())
		{
			seen = true;
			_Next();
		}
		else if (!press && m_uFrame > m_uStepFrame + 60)
			m_uStep = c_uDone;
	}
	static oCVec3 _CameraTarget(oCK7GameScene& scene)
	{
		oCCamera const* camera = scene.GetGameCamera();
		return camera ? camera->GetTarget() : oCVec3(0.f, 0.f, 0.f);
	}

	unsigned m_uFrame = 0;
	unsigned m_uStep = 0;
	oCVec3 m_v3Eye = oCVec3(0.f, 0.f, 0.f), m_v3Dir = oCVec3(0.f, 0.f, 0.f); // the camera a frame ago
	oCVec3 m_v3Last = oCVec3(0.f, 0.f, 0.f);
	int m_iLastIndex = -1;
	unsigned m_uPressed = 0, m_uPressFrame = 0;
	unsigned m_uAsideFrame = 0, m_uArrivedFrame = 0;
	oCEntity* m_pPost = nullptr;
	oCVec3 m_v3PostAt;
	std::optional<K7HazardTap> m_oPostHits;
	float m_fDashStart = 0.f, m_fSegmentTime = 0.f;
	unsigned m_uStepFrame = 0;
	std::string m_sLast;
	// A few metres up the courtyard from the spawn (5.5, 0, 0).
	oCRoadWalk m_oWalk{{oCVec3(5.5f, 0.f, 2.5f), oCVec3(6.5f, 0.f, 4.f)}};
	oCGameHarnessKeys m_oKeys;
	oCRoadCoop m_oCoop;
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
		// Every frame at the window's size: its frames are known only a few
		// frames ahead, too few for the indirect light's history at the
		// frame's edges to come back from a small window's.
		harness.m_oDraftSize = oCUInt2(0, 0);
		oCGameHarness* self = &harness;
		unsigned glErrors = 0;
		harness.m_oBeforeSwap = [self, &glErrors](unsigned frame) { oHeroesTakeShots(*self, s_oHeroes.m_aShots, frame, glErrors); };
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oHeroes.m_bPlay);
		EXPECT_TRUE(s_oHeroes.m_bKeysAreDefault) << "R drinks and orders, K crushes, Tab swaps";
		ASSERT_TRUE(s_oHeroes.m_bHeroes) << "Brannic, Gorvald and Pipkin in the level";
		SCOPED_TRACE(s_oHeroes.m_sTrace);

		EXPECT_GE(s_oHeroes.m_fPartnerGap, 0.f) << "the walk ended";
		EXPECT_LT(s_oHeroes.m_fPartnerGap, 4.f) << "Gorvald followed Brannic by himself";
		// His target on the camera's side of Brannic (he follows from behind)
		// never within the clear radius (2 m) of the camera's line.
		EXPECT_GT(s_oHeroes.m_uLineFrames, 0u) << "the walks put his target on the camera's side";
		// (Brannic read a frame after the search: a few centimetres of his walk.)
		EXPECT_GE(s_oHeroes.m_fLineNearest, 2.f - 0.05f) << "Gorvald's target in the camera's line at frame " << s_oHeroes.m_uLineFrame;

		EXPECT_EQ(s_oHeroes.m_iPortionsBefore, 3) << "a new game's portions";
		ASSERT_TRUE(s_oHeroes.m_bDrank) << "R drinks";
		EXPECT_EQ(s_oHeroes.m_iPortionsAfter, 2) << "one portion used at once";
		EXPECT_FALSE(s_oHeroes.m_bEffectDuringDrink) << "the effect waits for the drink's end";
		EXPECT_FLOAT_EQ(s_oHeroes.m_fScaleDuringDrink, 1.f);
		ASSERT_TRUE(s_oHeroes.m_bEffectAfter) << "the effect after the drink";
		EXPECT_FLOAT_EQ(s_oHeroes.m_fScaleAfter, c_fPotionTimeScale);
		EXPECT_FLOAT_EQ(s_oHeroes.m_fHitPointsAfter, s_oHeroes.m_fHitPointsBefore) << "the potion speeds him up, it does not heal";

		// His settings: 2 m/s at the stick's walking end, 5 m/s at its running end.
		for (float speed : {s_oHeroes.m_fSouthSpeed, s_oHeroes.m_fWestSpeed})
		{
			EXPECT_GT(speed, 2.5f) << "the keys run him, faster than a walk";
			EXPECT_LT(speed, 5.1f) << "and no faster than his run";
		}
		EXPECT_EQ(s_oHeroes.m_aiChain, (std::vector<int>{0, 1, 2})) << "three blows chained, each the next of the combo";
		ASSERT_TRUE(s_oHeroes.m_bPost) << "the training post in the level, a game hittable";
		EXPECT_EQ(s_oHeroes.m_iPostHits, 3) << "each blow of the chain landed on the post";
		EXPECT_TRUE(s_oHeroes.m_bPostStill) << "the post stands where it stood";
		ASSERT_TRUE(s_oHeroes.m_bDashed) << "Space dashes";
		// The dash's clip carries him forward by its root motion (3 m).
		EXPECT_GT(s_oHeroes.m_fDashLength, 2.f) << "Space carries him forward";
		EXPECT_LT(s_oHeroes.m_fDashLength, 3.5f);
		EXPECT_GT(s_oHeroes.m_fDashTime, 0.3f) << "its clip plays out (0.5 s)";
		EXPECT_LT(s_oHeroes.m_fDashTime, 0.8f) << "and ends by itself, back to moving";

		ASSERT_TRUE(s_oHeroes.m_bSwapped) << "Tab's release puts Gorvald on the keys";
		EXPECT_TRUE(s_oHeroes.m_bNoStone) << "the first play level holds no standing stone";
		EXPECT_FALSE(s_oHeroes.m_bLoadStarted) << "no stone registered: K starts no load";
		EXPECT_EQ(s_oHeroes.m_uLoadFrames, 0u) << "not even for a frame";

		ASSERT_TRUE(s_oHeroes.m_bBarked) << "an order with no enemy in reach: the dog barks";
		EXPECT_TRUE(s_oHeroes.m_bFollowsAgain) << "and follows Gorvald again";
		EXPECT_FLOAT_EQ(s_oHeroes.m_fGaugeBefore, 1.f);
		EXPECT_FLOAT_EQ(s_oHeroes.m_fGaugeAfter, s_oHeroes.m_fGaugeBefore) << "a refused order costs nothing";

		ASSERT_TRUE(s_oHeroes.m_bSwappedBack) << "Tab again: Brannic on the keys";
		ASSERT_TRUE(s_oHeroes.m_bJoined) << "a second pad joins: both heroes on their player machines";
		EXPECT_EQ(s_oHeroes.m_iBrannicConfig, 4) << "player one's hero keeps the keyboard";
		EXPECT_EQ(s_oHeroes.m_iGorvaldConfig, 0) << "the other hero takes the pad";
		ASSERT_TRUE(s_oHeroes.m_bCoopWalked) << "each reached his point on his own input";
		EXPECT_GT(s_oHeroes.m_fCoopGap, 4.f) << "apart";
		EXPECT_TRUE(s_oHeroes.m_bBrannicInView) << "one shared view frames both heroes";
		EXPECT_TRUE(s_oHeroes.m_bGorvaldInView) << "one shared view frames both heroes";
		ASSERT_TRUE(s_oHeroes.m_bLeft) << "the second player leaves: the partner machine takes Gorvald back";
		EXPECT_GE(s_oHeroes.m_fLeftGap, 0.f);
		EXPECT_LT(s_oHeroes.m_fLeftGap, 4.f) << "and he follows Brannic by himself";

		EXPECT_TRUE(oRoadTraceMatches("HeroesRoad.trace", s_oHeroes.m_sTrace));

		EXPECT_EQ(glErrors, 0u);
		oRoadExpectFrames(s_oHeroes.m_aShots, {"HeroesRoadWalk", "HeroesRoadAttack", "HeroesRoadOrder", "HeroesRoadCoop"}, c_uHeroesWidth, c_uHeroesHeight);
	}
} // namespace

TEST(HeroesRoad, PotionSwapStoneKeyAndDogOrderOnTheKeys) { oGAME_HARNESS_ISOLATED(HeroesRun); }

// The road's second part, in the arena as a player meets it: Brannic runs
// on the keys through the gate and up the road beyond it, which loads the
// arena, and in at its entrance, whose detector brings the first wave's
// three Grunts. Once one stands within the dog's reach (its enemy search,
// 10 m), Tab puts Gorvald on the keys and R gives the order: Pipkin runs to
// the nearest Grunt and bites it, and the order costs a third of the gauge
// (three orders from a full one). The trace (the heroes' and the dog's
// states, the gauge, the chased Grunt) matches Data/HeroesRoadBite.trace;
// the frame of the bite Data/HeroesRoadBite.png. The Grunts' draws are
// fixed (each draw 999, the C library seeded), as the arena roads fix them.
namespace
{
	constexpr unsigned c_uBiteLastFrame = 3000;
	constexpr float c_fBiteGateZ = 6.f;
	constexpr float c_fBiteBeyondZ = 29.5f;
	// Within this of the dog, a Grunt is in reach of the order [Units: m].
	constexpr float c_fBiteReach = 8.f;
	// Frames into the bite before its frame is read back; frames the run
	// goes on after it.
	constexpr unsigned c_uBiteLook = 4;
	constexpr unsigned c_uBiteAfter = 40;
	constexpr unsigned c_uBiteSeed = 166;
	int oBiteDraw() { return 999; }

	struct oSBiteSeen
	{
		bool m_bArena = false, m_bGrunts = false, m_bSwapped = false;
		bool m_bChased = false, m_bBit = false, m_bTargetInReach = false;
		float m_fGaugeBefore = -1.f, m_fGaugeAfter = -1.f;
		std::string m_sTrace;
		std::vector<oSHeroesShot> m_aShots;
	};
	oSBiteSeen s_oBite;
} // namespace

class oCHeroesBiteTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCHeroesBiteTestRootGs, oCK7RootGs, 0x7E5A1420)
public:
	oCHeroesBiteTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		m_oKeys.Frame(m_uFrame);
		if (m_uFrame > c_uBiteLastFrame || (m_uEndFrame && m_uFrame > m_uEndFrame))
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		// The engine seeds the C library's draws with the clock.
		if (m_uFrame == 1)
			srand(c_uBiteSeed);
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrK7FirstPlayLevel))
			return;
		auto* spawnerGo =
			static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("GruntSpawner"), oCEntitySpawnerGo::c_uClassId));
		oCEntity* spawner = spawnerGo ? spawnerGo->GetEntity() : nullptr;
		auto* wave = spawner ? static_cast<oCK7EntityCpntEnemyWave*>(spawner->FindFirstEntityCpnt(oCHashId("Wave"), false)) : nullptr;
		oCK7EntityCpntHeroController* brannic = scene.GrabBrannic().m_pController;
		oCK7EntityCpntHeroController* gorvald = scene.GrabGorvald().m_pController;
		oCK7EntityCpntPipkinController* dog = scene.GetPipkinController();
		if (!wave || !brannic || !gorvald || !dog)
		{
			// On the road: into the gate, up the road beyond it, into the arena.
			m_oWalk.Frame(scene);
			return;
		}
		s_oBite.m_bArena = true;
		_Trace(*brannic, *gorvald, *dog);
		oCEntity* nearest = _Nearest(*wave, dog->GrabEntity().GetPosition());
		switch (m_uStep)
		{
		case 0: // in at the entrance until the wave has come
			m_oWalk.Frame(scene);
			if (wave->IsAllSpawned() && !wave->GetAlive().IsEmpty())
			{
				s_oBite.m_bGrunts = true;
				m_oWalk.Stop();
				m_uStep = 1;
			}
			break;
		case 1: // a Grunt in the dog's reach: Tab
			if (nearest && _Distance(*nearest, dog->GrabEntity()) < c_fBiteReach)
			{
				m_oKeys.Press(m_uFrame + 1, SDL_SCANCODE_TAB, SDLK_TAB, 3);
				m_uStep = 2;
				m_uStepFrame = m_uFrame;
			}
			break;
		case 2: // Gorvald on the keys: R
			if (gorvald->IsPlayerDriven() && m_uFrame > m_uStepFrame + 6)
			{
				s_oBite.m_bSwapped = true;
				s_oBite.m_fGaugeBefore = gorvald->GetPipkinGauge();
				s_oBite.m_bTargetInReach = nearest && _Distance(*nearest, dog->GrabEntity()) < c_fBiteReach;
				m_oKeys.Press(m_uFrame + 1, SDL_SCANCODE_R, SDLK_r);
				m_uStep = 3;
				m_uStepFrame = m_uFrame;
			}
			else if (m_uFrame > m_uStepFrame + 60)
				m_uEndFrame = m_uFrame;
			break;
		case 3: // the chase, then the bite
			if (dog->IsCurrentState(&oCK7EntityCpntPipkinController::_AIStateMoveToAttack) && dog->GetTargetEnemy() && !s_oBite.m_bChased)
			{
				s_oBite.m_bChased = true;
				s_oBite.m_fGaugeAfter = gorvald->GetPipkinGauge();
				char text[64];
				std::snprintf(text, sizeof(text), "ordered: gauge %.2f to %.2f\n", double(s_oBite.m_fGaugeBefore), double(s_oBite.m_fGaugeAfter));
				s_oBite.m_sTrace += text;
			}
			if (dog->IsCurrentState(&oCK7EntityCpntPipkinController::_AIStateAttack) && dog->GetTargetEnemy())
			{
				oIEntityCpnt* bite = dog->GrabEntity().FindFirstEntityCpnt(oCHashId("AnimBite"), false);
				s_oBite.m_bBit = bite && bite->IsActivated();
				s_oBite.m_aShots.push_back({"HeroesRoadBite", m_uFrame + c_uBiteLook, {}, 0, 0});
				m_uEndFrame = m_uFrame + c_uBiteAfter;
				m_uStep = 4;
			}
			else if (m_uFrame > m_uStepFrame + 300)
				m_uEndFrame = m_uFrame;
			break;
		default: break;
		}
	}

private:
	static float _Distance(oCEntity const& a, oCEntity const& b)
	{
		oCVec3 const d = a.GetPosition() - b.GetPosition();
		return std::hypot(d.m_fX, d.m_fZ);
	}
	static oCEntity* _Nearest(oCK7EntityCpntEnemyWave& wave, oCVec3 const& from)
	{
		oCEntity* nearest = nullptr;
		float best = 1e9f;
		for (oCEntity* grunt : wave.GetAlive())
		{
			oCVec3 const d = grunt->GetPosition() - from;
			float const distance = std::hypot(d.m_fX, d.m_fZ);
			if (distance < best)
				best = distance, nearest = grunt;
		}
		return nearest;
	}
	void _Trace(oCK7EntityCpntHeroController& brannic, oCK7EntityCpntHeroController& gorvald, oCK7EntityCpntPipkinController& dog)
	{
		// The gauge refills a little each frame: its line is the order's own.
		std::string const line = "Brannic " + oHeroesState(brannic) + " | Gorvald " + oHeroesState(gorvald) + " | Pipkin " + dog.GetStateName() +
								 (dog.GetTargetEnemy() ? " chasing" : "");
		if (line != m_sLast)
			s_oBite.m_sTrace += line + "\n";
		m_sLast = line;
	}

	unsigned m_uFrame = 0, m_uStep = 0, m_uStepFrame = 0, m_uEndFrame = 0;
	std::string m_sLast;
	oCRoadWalk m_oWalk{{oCVec3(0.f, 0.f, c_fBiteGateZ), oCVec3(0.f, 0.f, c_fBiteBeyondZ)}};
	oCGameHarnessKeys m_oKeys;
};
oREGISTER_CLASS(oCHeroesBiteTestRootGs)
void oCHeroesBiteTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void HeroesBiteRun()
	{
		s_oBite = oSBiteSeen();
		oTK7RandomSource const previous = oK7SetRandomSource(&oBiteDraw);
		oCGameHarness harness(oCGameHarness::MakeRoot("HeroesRoadBite"), oCHeroesTestGame::c_uClassId, oCHeroesBiteTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iHeroesFrameMicroseconds;
		// Frames nobody reads drawn small: the frame read back, known four
		// frames ahead, and those four at the window's size.
		harness.m_oDraftSize = oCUInt2(160, 90);
		oCGameHarness* self = &harness;
		unsigned glErrors = 0;
		harness.m_oBeforeSwap = [self, &glErrors](unsigned frame) { oHeroesTakeShots(*self, s_oBite.m_aShots, frame, glErrors); };
		// Progress drawn during the arena's load would add frames as often
		// as the host is slow.
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		oK7SetRandomSource(previous);
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oBite.m_bArena) << "walking up the road beyond the gate loads the arena";
		ASSERT_TRUE(s_oBite.m_bGrunts) << "the entrance brings the first wave";
		SCOPED_TRACE(s_oBite.m_sTrace);
		ASSERT_TRUE(s_oBite.m_bSwapped) << "Tab: Gorvald on the keys";
		EXPECT_TRUE(s_oBite.m_bTargetInReach) << "a Grunt within the dog's reach when R went down";
		ASSERT_TRUE(s_oBite.m_bChased) << "the order sends the dog after a Grunt";
		EXPECT_NEAR(s_oBite.m_fGaugeBefore, 1.f, 1e-6f);
		EXPECT_NEAR(s_oBite.m_fGaugeAfter, 1.f - 1.f / 3.f, 0.02f) << "an obeyed order costs a third of the gauge";
		EXPECT_TRUE(s_oBite.m_bBit) << "and it bites the Grunt";

		EXPECT_TRUE(oRoadTraceMatches("HeroesRoadBite.trace", s_oBite.m_sTrace));

		EXPECT_EQ(glErrors, 0u);
		oRoadExpectFrames(s_oBite.m_aShots, {"HeroesRoadBite"}, c_uHeroesWidth, c_uHeroesHeight);
	}
} // namespace

TEST(HeroesRoad, TheDogChasesAndBitesAGruntOnGorvaldsOrderInTheArena) { oGAME_HARNESS_ISOLATED(HeroesBiteRun); }
