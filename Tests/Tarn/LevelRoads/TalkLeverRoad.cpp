// The first play level's talking stranger and west lever played as TarnGame
// plays them through the game harness (GameHarness.h), in a process of its
// own: "New game", then the hero steps in front of the stranger; his
// trigger starts his quick bubble with its first sentence ("The road
// beyond the gate leads to the arena."), and Return closes it and frees the
// heroes, so the hero walks on. Then the hero stands by the west lever and
// uses it: the lever's travel reaches the gate through its grab-lever
// component, which opens the portcullis in one second. The frame with the
// bubble shown matches Data/TalkBubble.png within 3 per channel, at most
// 0.5 % of pixels off. Regenerate it with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='TalkLeverRoad.*'
//
// A hero without an interaction key is helped as the arena's lever road
// helps it: the road sends the events the heroes' controller sends an
// object in range ("SHOW_UI_INTERACTION") and one used
// ("OBJECT_ACTIVATED_BY_PLAYER").

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "RoadTrace.h"
#include "RoadWalk.h"
#include "PhysicsGame/oBasicHeroGo.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/FrontEnd/Logic/oK7EntityCpntGrabLeverProgressionValue.h"
#include "Tarn/FrontEnd/Logic/oK7EntityCpntQuickBubbleSentences.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/World/Logic/oK7EntityCpntNotchedLeverController.h"
#include "Tarn/World/oK7WorldObjects.h"
#include "Ui/oUILabel.h"

namespace
{
	constexpr unsigned c_uTalkWidth = 640;
	constexpr unsigned c_uTalkHeight = 360;
	constexpr unsigned c_uTalkLastFrame = 900;
	// Frames after the loading screen went: the hero before the stranger,
	// the bubble looked at and read back, Return down and up, the heroes
	// looked at, the walk on, the hero by the lever, the use, the end.
	constexpr unsigned c_uTalkPlaceFrames = 10, c_uTalkLookFrames = 30, c_uTalkShotFrames = 36, c_uTalkReturnFrames = 40,
					   c_uTalkFreedFrames = 46, c_uTalkWalkFrames = 60, c_uLeverPlaceFrames = 70, c_uLeverUseFrames = 75,
					   c_uTalkEndFrames = 105;
	// In front of the stranger (west side, facing east), and by the lever.
	constexpr float c_fTalkX = -3.8f, c_fTalkZ = 1.f, c_fLeverX = -6.f, c_fLeverZ = -4.f;

	struct oSTalkSeen
	{
		bool m_bLoaded = false;
		unsigned m_uLoaded = 0;
		bool m_bShown = false;
		std::string m_sText;
		int m_iHeldInputs = 1; // Brannic's input count while shown (1 without him)
		bool m_bClosed = false;
		int m_iFreedInputs = 0; // and after Return
		bool m_bHeroes = false; // the scene has Brannic
		float m_fWalked = 0.f;  // [m] after the close
		bool m_bAttached = false;
		std::vector<float> m_afGate; // the travel the gate's entity heard
	};
	oSTalkSeen s_oTalk;
	unsigned s_uTalkDraw = 0;
	int oTalkDraw() { return int((s_uTalkDraw++ * 7919u + 13u) % 1000u); }

	struct oSGateTravel
	{
		void On(oCEntityValueUnion const& v) { s_oTalk.m_afGate.push_back(v.GetFloat()); }
	};
	oSGateTravel s_oGateTravel;

	oCEntitySpawnerGo* oTalkSpawner(oCK7GameScene& scene, char const* name)
	{
		return static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStr<char>(name), oCEntitySpawnerGo::c_uClassId));
	}
	template <class T>
	T* oTalkCpnt(oCK7GameScene& scene, char const* spawner)
	{
		oCEntitySpawnerGo* s = oTalkSpawner(scene, spawner);
		oCEntity* entity = s ? s->GetEntity() : nullptr;
		return entity ? static_cast<T*>(entity->FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(), false)) : nullptr;
	}
} // namespace

oROAD_TEST_GAME(oCTalkTestGame, 0x7E5A12B0, c_uTalkWidth, c_uTalkHeight)

class oCTalkTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCTalkTestRootGs, oCK7RootGs, 0x7E5A12B1)
public:
	oCTalkTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		unsigned const since = s_oTalk.m_uLoaded ? m_uFrame - s_oTalk.m_uLoaded : 0;
		if (m_uFrame > c_uTalkLastFrame || since > c_uTalkEndFrames)
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrK7FirstPlayLevel))
			return;
		auto* bubble = oTalkCpnt<oCK7EntityCpntQuickBubbleSentences>(scene, "TalkerBubble");
		auto* grab = oTalkCpnt<oCK7EntityCpntGrabLeverProgressionValue>(scene, "WestGate");
		oCEntitySpawnerGo* lever = oTalkSpawner(scene, "WestLever");
		if (!bubble || !grab || !lever || !lever->GetEntity())
			return;
		if (!s_oTalk.m_uLoaded)
		{
			if (!scene.GrabLoadingScreen().IsActive())
			{
				s_oTalk.m_uLoaded = m_uFrame;
				s_oTalk.m_bLoaded = true;
				if (oTEntityValueSignal* signal = grab->GrabValueSignal(oCK7EntityCpntGrabLeverProgressionValue::c_iProgressionSignalId))
					signal->Add(&s_oGateTravel, &oSGateTravel::On);
			}
			return;
		}
		oCK7EntityCpntHeroController* brannic = scene.GrabBrannic().m_pController;
		s_oTalk.m_bHeroes = brannic != nullptr;
		auto* sample = static_cast<oCBasicHeroGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("Hero"), oCBasicHeroGo::c_uClassId));
		oCEntity* heroEntity = scene.GrabBrannic().m_pEntity;
		auto place = [&](float x, float z, float faceX) {
			if (sample)
			{
				float const y = sample->GetPos().m_fY;
				sample->SetPos(oCVec3(x, y, z));
				sample->AiMove(oCVec3(faceX, y, z), oCQuaternion::Identity);
			}
			else if (heroEntity)
				heroEntity->Teleport(oCVec3(x, heroEntity->GetPosition().m_fY, z),
					oCQuaternion::FromAtAndUp(oCVec3(faceX - x, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f)));
		};
		auto heroAt = [&] { return sample ? sample->GetPos() : heroEntity ? heroEntity->GetPosition()
																		  : oCVec3(0.f, 0.f, 0.f); };
		oCK7BasicHud& hud = scene.GrabHud();
		if (since == c_uTalkPlaceFrames)
			place(c_fTalkX, c_fTalkZ, c_fTalkX - 1.f);
		else if (since == c_uTalkLookFrames)
		{
			s_oTalk.m_bShown = bubble->IsActivated() && hud.IsCreated() && hud.m_oDialog.m_pBubbleFrame && hud.m_oDialog.m_pBubbleFrame->IsVisible();
			if (hud.m_oDialog.m_pBubbleText)
				s_oTalk.m_sText = hud.m_oDialog.m_pBubbleText->GetTitle().GetPtr();
			s_oTalk.m_iHeldInputs = brannic ? brannic->m_iInputActivation : 1;
		}
		else if (since == c_uTalkReturnFrames)
			oGameHarnessPushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
		else if (since == c_uTalkReturnFrames + 2)
			oGameHarnessPushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
		else if (since == c_uTalkFreedFrames)
		{
			s_oTalk.m_bClosed = !bubble->IsActivated() && hud.m_oDialog.m_pBubbleFrame && !hud.m_oDialog.m_pBubbleFrame->IsVisible();
			s_oTalk.m_iFreedInputs = brannic ? brannic->m_iInputActivation : 1;
			m_v3Before = heroAt();
			if (sample)
				sample->AiMove(oCVec3(0.f, m_v3Before.m_fY, c_fTalkZ), oCQuaternion::Identity);
			else
				oGameHarnessPushKey(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true);
		}
		else if (since == c_uTalkWalkFrames)
		{
			if (!sample)
				oGameHarnessPushKey(SDL_SCANCODE_RIGHT, SDLK_RIGHT, false);
			oCVec3 const at = heroAt();
			s_oTalk.m_fWalked = std::hypot(at.m_fX - m_v3Before.m_fX, at.m_fZ - m_v3Before.m_fZ);
		}
		else if (since == c_uLeverPlaceFrames)
		{
			place(c_fLeverX, c_fLeverZ, c_fLeverX - 1.f);
			s_oTalk.m_bAttached = grab->GetLeverController() != nullptr;
			lever->GetEntity()->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("SHOW_UI_INTERACTION")));
			s_oTalk.m_afGate.clear();
		}
		else if (since == c_uLeverUseFrames)
			lever->GetEntity()->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("OBJECT_ACTIVATED_BY_PLAYER")));
	}

private:
	unsigned m_uFrame = 0;
	oCVec3 m_v3Before = oCVec3(0.f, 0.f, 0.f);
};
oREGISTER_CLASS(oCTalkTestRootGs)
void oCTalkTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void TalkLeverRun()
	{
		s_oTalk = oSTalkSeen();
		s_uTalkDraw = 0;
		oTK7RandomSource const previous = oK7SetRandomSource(&oTalkDraw);
		oCGameHarness harness(oCGameHarness::MakeRoot("TalkLeverRoad"), oCTalkTestGame::c_uClassId, oCTalkTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = 50000;
		oCGameHarness* self = &harness;
		harness.m_oBeforeSwap = [self](unsigned) {
			if (s_oTalk.m_uLoaded)
				self->m_uCaptureFrame = s_oTalk.m_uLoaded + c_uTalkShotFrames;
		};
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		oK7SetRandomSource(previous);
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oTalk.m_bLoaded) << "the first play level with the stranger, the lever and the gate";
		EXPECT_TRUE(s_oTalk.m_bShown) << "walking up to the stranger starts his bubble";
		EXPECT_EQ(s_oTalk.m_sText, "The road beyond the gate leads to the arena.") << "his first sentence";
		EXPECT_TRUE(s_oTalk.m_bClosed) << "Return closes it";
		if (s_oTalk.m_bHeroes)
		{
			EXPECT_EQ(s_oTalk.m_iHeldInputs, 0) << "the hero held while it shows";
			EXPECT_EQ(s_oTalk.m_iFreedInputs, 1) << "and freed by the close";
		}
		EXPECT_GT(s_oTalk.m_fWalked, 0.25f) << "the hero walks again (held, he would not move)";
		EXPECT_TRUE(s_oTalk.m_bAttached) << "the gate found the lever";
		ASSERT_FALSE(s_oTalk.m_afGate.empty()) << "the lever's travel reaches the gate";
		EXPECT_FLOAT_EQ(s_oTalk.m_afGate.back(), 0.f) << "the portcullis up: the gate open";
		EXPECT_TRUE(oRoadRunMatches(run, "TalkBubble.png", c_uTalkWidth, c_uTalkHeight));
	}
} // namespace

TEST(TalkLeverRoad, TheStrangersBubbleClosesOnReturnAndTheLeverOpensTheGate) { oGAME_HARNESS_ISOLATED(TalkLeverRun); }
