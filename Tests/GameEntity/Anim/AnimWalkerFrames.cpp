// The walker entity of Data/WalkerAnim.level.ot on Mesa: the cooked
// geometry and cycles of TarnResources/, its graphic object driven by the
// player, the walk handed over for 0.1 s and then the run (blend 1 s);
// after 30 frames of 1/60 s the fade is half way, drawn through the first level's
// deferred pipeline at 320 x 240 beside the floor of
// Tests/Game/Data/Walker.level.ot, and matches Data/WalkerBlend.png within
// 3 per channel on all but 0.5 % of the pixels. Respawned and played again,
// the frame is the same. The level's other components load and link: the
// layer's upper-body mask, the clip, the directional animatics, the walk's
// "MOVE_ANIM" ramp and footstep events; the level is written back as it was
// read. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestGameEntity --gtest_filter='AnimWalkerFrames.*'
#include <gtest/gtest.h>

#include <cmath>

#include "Cinematic/oFloatRampCineBlocs.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Game/WalkerScene.h"
#include "GameEntity/Anim/oEntityCpntAnimPlayer.h"
#include "GameEntity/Anim/oEntityCpntAnimatics.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/oEntitySceneContext.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GlEngine/oGlFunctions.h"
#include "Support/TestFiles.h"
#include "Support/TestPng.h"

namespace
{
	class AnimWalkerFrames : public WalkerSceneTest
	{
	protected:
		void ReleaseBeforeRun() override
		{
			if (!m_pRun)
				return;
			m_pRun->Stop();
			if (m_bLevelIn)
				m_pRun->RemoveLevel(m_oAnimLevel);
			if (m_bContextIn)
				m_pRun->GrabScene().RemoveSceneContext(m_oEntities);
		}

		template <class T>
		T& Cpnt(oCEntity& e, char const* name)
		{
			return *static_cast<T*>(e.FindFirstEntityCpnt(oCHashId(oCTStr<char>(name)), false));
		}

		// Walk for 6 frames, then run over its 1 s blend, 30 frames; the
		// frame drawn.
		std::vector<uint8_t> PlayHandOver(oCEntity& e)
		{
			oIEntityCpnt::SafeActivate(&Cpnt<oIEntityCpnt>(e, "Walk"));
			for (unsigned frame = 0; frame < 6; ++frame)
				m_pRun->Step(1.f / 60.f);
			oIEntityCpnt::SafeActivate(&Cpnt<oIEntityCpnt>(e, "Run"));
			for (unsigned frame = 0; frame < 30; ++frame)
				m_pRun->Step(1.f / 60.f);
			return Frame();
		}

		oCEntitySceneContext m_oEntities;
		oCGameLevel m_oAnimLevel;
		bool m_bContextIn = false;
		bool m_bLevelIn = false;
	};
} // namespace

TEST_F(AnimWalkerFrames, WalkFadesIntoRun)
{
	m_pRun->GrabScene().AddSceneContext(m_oEntities);
	m_bContextIn = true;
	ASSERT_TRUE(m_pRun->LoadLevel(m_oAnimLevel, TARN_TEST_DATA "/WalkerAnim.level.ot"));
	m_bLevelIn = true;
	LevelWalker().Ui_GetGeoCpt().SetVisible(false);
	m_pRun->Start();
	auto* spawner = dynamic_cast<oCEntitySpawnerGo*>(m_oAnimLevel.FindGameObjectByName(oCTStrLiteral<char>("AnimWalker")));
	ASSERT_NE(spawner, nullptr);
	oCEntity* e = spawner->GetEntity();
	ASSERT_NE(e, nullptr);

	auto& look = Cpnt<oCEntityCpnt3dGraphicObject>(*e, "Look");
	ASSERT_TRUE(look.IsAnimated()) << "the cooked walker is skinned";
	auto& player = Cpnt<oCEntityCpntAnimPlayer>(*e, "Player");
	EXPECT_EQ(look.GetAnimNode(), &player);
	EXPECT_TRUE(player.IsPlayerStarted());
	auto& walk = Cpnt<oCEntityCpntAnimatic>(*e, "Walk");
	auto& run = Cpnt<oCEntityCpntAnimatic>(*e, "Run");
	ASSERT_NE(walk.GetPlayNode().GetAnimation().Get(), nullptr);
	EXPECT_FLOAT_EQ(run.GetPlayNode().GetAnimation()->GetDuration(), 0.6f);
	EXPECT_NE(walk.GetMoveAnimBloc(), nullptr);
	auto& layer = Cpnt<oCEntityCpntAnimLayerNode>(*e, "UpperBody");
	EXPECT_TRUE(layer.GetLerpNode().m_bWeighted) << "a mask of the walker's 15 bones";
	EXPECT_NE(layer.GetBaseLayer(), nullptr);
	EXPECT_FLOAT_EQ(Cpnt<oCEntityCpntQuadDirAnimatic>(*e, "Strafe").GetBlendNode().GetDuration(), 1.f);
	EXPECT_FLOAT_EQ(Cpnt<oCEntityCpntQuadDirTwoSpeedAnimatic>(*e, "Legs").GetBlendNode().GetFastNode().GetDuration(), 0.6f);

	struct oSSteps
	{
		void On(oCGameNamedEvent const& event) { m_uCount += event.GetName() == oCTStrLiteral<char>("FOOTSTEP"); }
		unsigned m_uCount = 0;
	} steps;
	e->m_oNamedEventSignal.Add(&steps, &oSSteps::On);
	std::vector<uint8_t> const shown = PlayHandOver(*e);
	e->m_oNamedEventSignal.Remove(&steps, &oSSteps::On);
	EXPECT_EQ(steps.m_uCount, 1u) << "the walk's first contact, before the run took over";
	ASSERT_EQ(player.GetCurBlendable(), static_cast<oIEntityCpntBlendable*>(&run));
	ASSERT_EQ(player.GetBlendNode().GetEntryCount(), 2u);
	EXPECT_NEAR(player.GetBlendNode().GetEntry(1).m_fWeight, 0.5f, 0.02f) << "half way through the fade";
	ASSERT_EQ(look.m_oLocalPose.m_aKeys.GetLength(), 15u);
	EXPECT_LT(std::fabs(look.m_oLocalPose.m_aKeys[10].m_qRotation.m_fW), 0.99f) << "the left knee bends: not the bind pose";
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/WalkerBlend.png", shown, c_uWalkerWidth, c_uWalkerHeight, 3, 0.005));
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));

	spawner->Respawn();
	ASSERT_NE(spawner->GetEntity(), nullptr);
	std::vector<uint8_t> const again = PlayHandOver(*spawner->GetEntity());
	EXPECT_TRUE(again == shown) << "the same image from a fresh walker";

	m_pRun->Stop();
	m_pRun->RemoveLevel(m_oAnimLevel);
	m_bLevelIn = false;
	oCTestTempDir dir;
	std::string const text = dir.File("back.level.ot");
	ASSERT_TRUE(m_oAnimLevel.SaveToTextFile(oCTStr<char>(text.c_str()), false));
	EXPECT_EQ(oTestReadFile(text), oTestReadFile(TARN_TEST_DATA "/WalkerAnim.level.ot")) << "written back as it was read";
}
