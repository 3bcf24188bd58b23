// The walker on Mesa played by an animatic geometry component: the cooked
// geometry, idle and walk of TarnResources/, a level object (a dummy) with
// the component whose one looping group holds the idle and the walk, the
// draws handed in (idle, then walk). The idle (2 s, blend-in 0.6 s) draws
// the walk at 1.4 s; frame 90 at 60 frames a second (1.5 s) shows the fade
// under way, drawn through the first level's deferred pipeline at 320 x 240
// beside the floor of Tests/Game/Data/Walker.level.ot, and matches
// Data/AnimaticWalker.png within 3 per channel on all but 0.5 % of the
// pixels. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestAnimaticGame --gtest_filter='AnimaticWalkerFrames.*'
#include <gtest/gtest.h>

#include "Animatic/AnimaticTestTypes.h"
#include "AnimaticGame/oAnimaticGeometryGoCpt.h"
#include "Game/Objects/oPosRotGo.h"
#include "Game/WalkerScene.h"
#include "GlEngine/oGlFunctions.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Support/TestPng.h"

namespace
{
	class AnimaticWalkerFrames : public WalkerSceneTest
	{
	protected:
		// The animatic walker goes before the run that holds its level.
		void ReleaseBeforeRun() override
		{
			if (m_pRun)
			{
				m_pRun->Stop();
				if (m_bAnimaticIn)
					m_pRun->RemoveLevel(m_oAnimaticLevel);
			}
			m_oAnimaticLevel.RemoveGameObject(m_oGo);
			m_oGo.RemoveComponent(m_oCpt);
		}

		oCGameLevel m_oAnimaticLevel;
		oCDummyGo m_oGo;
		oCAnimaticGeometryGoCpt m_oCpt;
		bool m_bAnimaticIn = false;
	};
} // namespace

TEST_F(AnimaticWalkerFrames, TheWalkersIdleFadesIntoItsWalk)
{
	oCStaticMeshGO& level = LevelWalker();
	// The animatic walker takes the level walker's geometry and place.
	m_oCpt.SetGeometryRef(level.Ui_GetGeoCpt().GetGeometryRef());
	m_oCpt.GrabPlayer().SetInternalGroupsCount(1);
	oCAnimaticsGroup& group = *m_oCpt.GrabPlayer().GrabSet().GetInternalGroup(0);
	group.m_sName = "Idle and walk";
	group.SetBlendInDuration(0.6f);
	group.GetAlternate(0)->SetAnim(oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("WalkerIdle.animsrc")));
	group.AddAlternate()->SetAnim(oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("WalkerWalk.animsrc")));
	m_oGo.AddExistingComponent(m_oCpt, oCTStrLiteral<char>("Body"));
	m_oGo.SetGoName(oCTStrLiteral<char>("AnimaticWalker"));
	m_oGo.SetInitialPos(level.GetInitialPos());
	m_oGo.SetInitialRot(level.GetInitialRot());
	m_oAnimaticLevel.AddGameObject(m_oGo);
	m_pRun->AddLevel(m_oAnimaticLevel);
	m_bAnimaticIn = true;
	level.Ui_GetGeoCpt().SetVisible(false);
	m_pRun->Start();
	ASSERT_NE(m_oCpt.GetAnim3dObject(), nullptr);
	ASSERT_TRUE(group.GetAlternate(0)->IsAnimLoaded());
	ASSERT_TRUE(group.GetAlternate(1)->IsAnimLoaded());
	EXPECT_FLOAT_EQ(group.GetAlternate(0)->GetAnimDuration(), 2.f);

	oCTestDraws draws({0, 999}); // the idle, then the walk
	ASSERT_EQ(m_oCpt.GrabPlayer().BlendAnimatic(0u, oCAnimaticPlayParam(), c_fAnimaticDefaultBlend), group.GetAlternate(0));
	for (unsigned frame = 0; frame < 90; ++frame)
		m_pRun->Step(1.f / 60.f);
	EXPECT_EQ(oCTestDraws::Count(), 2u);
	EXPECT_EQ(m_oCpt.GetPlayer().GetBlendNode().GetCurrentAnimatic(), group.GetAlternate(1)) << "the walk fades in";
	EXPECT_TRUE(m_oCpt.GetPlayer().GetBlendNode().GetNode().IsFading());
	std::vector<uint8_t> const shown = Frame();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/AnimaticWalker.png", shown, c_uWalkerWidth, c_uWalkerHeight, 3, 0.005));
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
}
