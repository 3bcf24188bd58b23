// The animatics player and its blend node, traced: the chain of a looping
// group, the default blend time, re-blending what plays, reverse play, a
// wrap of the animation, root motion carried over a fade, the groups a play
// cannot draw from, and the player's stored form.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AnimaticTestTypes.h"
#include "Animatic/oAnimaticsPlayer.h"
#include "Support/TestSerialization.h"

namespace
{
	class AnimaticsPlayer : public ::testing::Test
	{
	protected:
		void SetUp() override { oAnimaticTrace().clear(); }
		void TearDown() override
		{
			m_oPlayer.ClearCurrentAnimaticsGroup();
			m_oPlayer.GrabSet().Unload();
			m_oPlayer.SetInternalGroupsCount(0);
			oTestClearAnimaticLibraries();
		}

		// Internal group 0 with one alternate per animation (each with a
		// traced block over its whole length, named "A", "B", ...), loaded.
		oCAnimaticsGroup& Group(std::initializer_list<oCTResourcePtr<oCAnimation>> animations, float blendIn)
		{
			m_oPlayer.SetInternalGroupsCount(1);
			oCAnimaticsGroup& group = *m_oPlayer.GrabSet().GetInternalGroup(0);
			group.ClearAlternates();
			group.SetBlendInDuration(blendIn);
			char name[2] = "A";
			for (oCTResourcePtr<oCAnimation> const& animation : animations)
			{
				oTestHold(*group.AddAlternate(), animation, name, animation->GetDuration());
				++name[0];
			}
			m_oPlayer.GrabSet().Load(oCRscRequest(oCRscRequest::Default));
			return group;
		}
		void Step(float seconds)
		{
			m_oTime.Increment(seconds);
			m_oPlayer.Update(m_oTime);
		}
		static oCAnimaticPlayParam Looping(bool loop = true)
		{
			oCAnimaticPlayParam params;
			params.m_bLoop = loop;
			return params;
		}
		oCCinematicPlayer& CinePlayer(oCAnimaticsGroup& group, unsigned i) { return group.GetAlternate(i)->GrabCinematic().GrabPlayer(); }

		oCAnimaticsPlayer m_oPlayer;
		oSTime m_oTime;
	};
} // namespace

// Two alternates of 2 s, blend-in 0.5 s, looping: the next one is drawn and
// fades in at 1.5 s into each; the one left exits its blocks there and the
// drawn one's cinematic starts at 0.
TEST_F(AnimaticsPlayer, ALoopingGroupChainsItsAlternates)
{
	oCAnimaticsGroup& group = Group({oTestAnimation("Walk1", 2.f), oTestAnimation("Walk2", 2.f)}, 0.5f);
	oCTestDraws draws({0, 999, 0}); // A, then B, then A
	ASSERT_EQ(m_oPlayer.BlendAnimatic(0u, Looping(), c_fAnimaticDefaultBlend), group.GetAlternate(0));
	EXPECT_EQ(m_oPlayer.GetCurrentGroupId(), 0);
	EXPECT_EQ(m_oPlayer.GetCurrentParams().m_fNotificationTime, -0.5f);
	for (int i = 0; i < 5; ++i)
		Step(0.25f);
	EXPECT_EQ(m_oPlayer.GetBlendNode().GetCurrentAnimatic(), group.GetAlternate(0)) << "1.25 s: still the first";
	EXPECT_EQ(oCTestDraws::Count(), 1u);
	Step(0.25f);
	EXPECT_EQ(oCTestDraws::Count(), 2u) << "drawn at 1.5 s";
	EXPECT_EQ(m_oPlayer.GetBlendNode().GetCurrentAnimatic(), group.GetAlternate(1));
	EXPECT_EQ(m_oPlayer.GetBlendNode().GetPreviousAnimatic(), group.GetAlternate(0));
	EXPECT_TRUE(m_oPlayer.GetBlendNode().GetNode().IsFading());
	EXPECT_FLOAT_EQ(m_oPlayer.GetBlendNode().GetNode().GetBlendDuration(), 0.5f);
	EXPECT_FALSE(CinePlayer(group, 0).IsPlaying()) << "the one left stops";
	EXPECT_TRUE(CinePlayer(group, 1).IsPlaying());
	EXPECT_EQ(CinePlayer(group, 1).GetTime(), 0.f);
	Step(0.25f);
	EXPECT_FLOAT_EQ(CinePlayer(group, 1).GetTime(), 0.25f) << "the drawn one runs on its animation's clock";
	for (int i = 0; i < 5; ++i)
		Step(0.25f);
	EXPECT_EQ(oCTestDraws::Count(), 3u) << "and again at 1.5 s into the second";
	EXPECT_EQ(m_oPlayer.GetBlendNode().GetCurrentAnimatic(), group.GetAlternate(0));
	// Each alternate's blocks see its animation's time up to 1.25 s; the
	// notification at 1.5 s stops it (its blocks exit) before that step.
	EXPECT_EQ(oAnimaticTrace(),
		"A>(0.25,0.25) A~(0.25,0.25) A~(0.25,0.50) A~(0.25,0.75) A~(0.25,1.00) A~(0.25,1.25) A<(1.25,0.00) "
		"B>(0.25,0.25) B~(0.25,0.25) B~(0.25,0.50) B~(0.25,0.75) B~(0.25,1.00) B~(0.25,1.25) B<(1.25,0.00) ");
}

// The default blend time is the group's blend-in time: the fade lasts it and
// the notification comes that long before the end; an animation shorter than
// the fade is notified at its start.
TEST_F(AnimaticsPlayer, TheDefaultBlendTimeIsTheGroupsOwn)
{
	oCAnimaticsGroup& group = Group({oTestAnimation("Idle", 1.f)}, 0.2f);
	m_oPlayer.GrabBlendNode().GrabNode().BlendAnimation(oCAnimationPlay(oTestAnimation("Before", 1.f)), 0.f);
	m_oPlayer.BlendAnimatic(0u, Looping(), 3.4028235e38f);
	EXPECT_FLOAT_EQ(m_oPlayer.GetBlendNode().GetNode().GetBlendDuration(), 0.2f);
	EXPECT_FLOAT_EQ(m_oPlayer.GetCurrentParams().m_fNotificationTime, -0.2f);

	oTestHold(*group.GetAlternate(0), oTestAnimation("Blink", 0.1f));
	m_oPlayer.ClearCurrentAnimaticsGroup();
	m_oPlayer.BlendAnimatic(0u, Looping(), c_fAnimaticDefaultBlend);
	EXPECT_FLOAT_EQ(m_oPlayer.GetCurrentParams().m_fNotificationTime, -0.1f) << "at its start";
}

// Blending the animatic that plays, looping, again: no restart, its
// cinematic goes on; a play that does not loop restarts it.
TEST_F(AnimaticsPlayer, ReblendingTheLoopingAnimaticDoesNotRestartIt)
{
	oCAnimaticsGroup& group = Group({oTestAnimation("Idle", 2.f)}, 0.2f);
	m_oPlayer.BlendAnimatic(0u, Looping(), 0.f);
	Step(0.5f);
	m_oPlayer.BlendAnimatic(0u, Looping(), 0.f);
	EXPECT_FLOAT_EQ(CinePlayer(group, 0).GetTime(), 0.5f);
	Step(0.25f);
	EXPECT_FLOAT_EQ(CinePlayer(group, 0).GetTime(), 0.75f);
	EXPECT_FLOAT_EQ(m_oPlayer.GetBlendNode().GetCurrentAnimaticTime(), 0.75f);
	EXPECT_EQ(oAnimaticTrace(), "A>(0.50,0.50) A~(0.50,0.50) A~(0.25,0.75) ") << "entered once";
	m_oPlayer.BlendAnimatic(0u, Looping(false), 0.f);
	EXPECT_EQ(CinePlayer(group, 0).GetTime(), 0.f) << "not looping: restarted";
}

// Reverse play of 3 s from 0.5: the animation starts at 2.5 and runs
// backwards; the cinematic starts at 0.5 and follows the reversed time.
TEST_F(AnimaticsPlayer, ReversePlayRunsTheCinematicOnTheReversedTime)
{
	oCAnimaticsGroup& group = Group({oTestAnimation("Back", 3.f)}, 0.2f);
	group.GetAlternate(0)->m_bRevertAnimation = true;
	oCAnimaticPlayParam params = Looping(false);
	params.m_fStartTime = 0.5f;
	m_oPlayer.BlendAnimatic(0u, params, 0.f);
	oCAnimation const* animation = group.GetAlternate(0)->GetAnimation().Get();
	EXPECT_FLOAT_EQ(m_oPlayer.GetBlendNode().GetNode().GetAnimationTime(animation), 2.5f);
	EXPECT_FLOAT_EQ(m_oPlayer.GetBlendNode().GetNode().GetCurrentParam().m_fSpeed, -1.f);
	EXPECT_FLOAT_EQ(CinePlayer(group, 0).GetTime(), 0.5f);
	Step(0.25f);
	EXPECT_FLOAT_EQ(m_oPlayer.GetBlendNode().GetNode().GetAnimationTime(animation), 2.25f);
	EXPECT_FLOAT_EQ(CinePlayer(group, 0).GetTime(), 0.75f);
	EXPECT_FLOAT_EQ(m_oPlayer.GetBlendNode().GetCurrentAnimaticTime(), 0.75f);
}

// A wrap from 1.9 to 0.1 on 2 s: a step to 2, a restart, a step to 0.1.
TEST_F(AnimaticsPlayer, AWrapFinishesTheCycleThenRestarts)
{
	oCAnimaticsGroup& group = Group({oTestAnimation("Loop", 2.f)}, 0.f);
	group.GetAlternate(0)->GrabCinematic().SetDuration(5.f);
	oCAnimaticPlayParam params = Looping();
	params.m_fStartTime = 1.9f;
	m_oPlayer.BlendAnimatic(0u, params, 0.f);
	Step(0.f);
	oAnimaticTrace().clear();
	Step(0.2f);
	EXPECT_NEAR(m_oPlayer.GetBlendNode().GetCurrentAnimaticTime(), 0.1f, 1e-5f);
	EXPECT_NEAR(CinePlayer(group, 0).GetTime(), 0.1f, 1e-5f);
	// The step to 2 finishes the cycle; the restart exits the block; the
	// step to 0.1 enters it again.
	EXPECT_EQ(oAnimaticTrace(), "A~(0.10,2.00) A<(2.00,0.00) A>(0.10,0.10) A~(0.10,0.10) ");
}

// Root motion switched on while the root stands at (1, 0, 2) facing +X: the
// carried motion is that translation and a quarter turn about +Y; the next
// fade starts from the pose moved and turned back, and the forward gets both.
TEST_F(AnimaticsPlayer, RootMotionSwitchedOnIsCarriedOverTheFade)
{
	float const s = std::sqrt(0.5f);
	oCQuaternion const facingX(0.f, s, 0.f, s);
	Group({oTestAnimation("Stand", 2.f, facingX, oCVec3(1.f, 0.f, 2.f)), oTestAnimation("Go", 2.f, facingX, oCVec3(1.f, 0.f, 2.f))}, 0.3f);
	m_oPlayer.GrabBlendNode().GrabNode().SetSkeleton(oTestRootSkeleton());
	struct oSForward
	{
		void On(oCVec3 const& t, oCQuaternion const& r)
		{
			m_v3T = t;
			m_qR = r;
			++m_uCalls;
		}
		oCVec3 m_v3T;
		oCQuaternion m_qR;
		unsigned m_uCalls = 0;
	} forward;
	m_oPlayer.m_cRootMotionForward = oCAnimaticsPlayer::oTRootMotionForward(&forward, &oSForward::On);
	oCTestDraws draws({0, 999});
	m_oPlayer.BlendAnimatic(0u, Looping(), 0.f);
	Step(0.1f);
	oCAnimaticPlayParam moving = Looping();
	moving.m_eRootMotion = oSRootMotion::TranslationXZRotationY;
	m_oPlayer.BlendAnimatic(0u, moving, c_fAnimaticDefaultBlend);
	ASSERT_EQ(forward.m_uCalls, 1u);
	EXPECT_NEAR(forward.m_v3T.m_fX, 1.f, 1e-5f);
	EXPECT_NEAR(forward.m_v3T.m_fY, 0.f, 1e-5f);
	EXPECT_NEAR(forward.m_v3T.m_fZ, 2.f, 1e-5f);
	EXPECT_NEAR(forward.m_qR.m_fY, s, 1e-5f) << "a quarter turn about +Y";
	EXPECT_NEAR(forward.m_qR.m_fW, s, 1e-5f);
	EXPECT_EQ(m_oPlayer.GetAccumulatedTranslation(), oCVec3(0.f, 0.f, 0.f)) << "handed over";
	EXPECT_EQ(m_oPlayer.GetAccumulatedRotation(), oCQuaternion::Identity);
	ASSERT_TRUE(m_oPlayer.GetBlendNode().GetNode().IsFadingFromFrozenPose());
	Step(0.f);
	oCLocalAnimPose const& start = m_oPlayer.GetBlendNode().GetNode().GetResultPose();
	ASSERT_EQ(start.m_aKeys.GetLength(), 1u);
	EXPECT_NEAR(start.m_aKeys[0].m_v3Translation.m_fX, 0.f, 1e-5f) << "the root moved back";
	EXPECT_NEAR(start.m_aKeys[0].m_v3Translation.m_fZ, 0.f, 1e-5f);
	EXPECT_NEAR(std::fabs(start.m_aKeys[0].m_qRotation.m_fW), 1.f, 1e-5f) << "and turned back";
}

// Plays that cannot draw: a group that is not there or has no alternate
// (an error, nothing plays, the current group stays), the quiet try, a
// reversed animatic without animation, a speed that is not a number, and an
// animation of length 0 looping (never wrapped, never divided by).
TEST_F(AnimaticsPlayer, PlaysThatCannotDrawPlayNothing)
{
	oCAnimaticsGroup& group = Group({oTestAnimation("Idle", 1.f)}, 0.2f);
	m_oPlayer.BlendAnimatic(0u, Looping(), 0.f);
	m_oPlayer.SetInternalGroupsCount(2);
	m_oPlayer.GrabSet().GetInternalGroup(1)->ClearAlternates();
	oCAnimaticPlayParam nan = Looping();
	nan.m_fSpeed = std::nanf("");
	struct
	{
		oCAlternateAnimatic* m_pAnswer;
		char const* m_szWhy;
	} const rows[] = {
		{m_oPlayer.BlendAnimatic(1u, Looping(), 0.f), "a group without alternates"},
		{m_oPlayer.BlendAnimatic(7u, Looping(), 0.f), "no group of that id"},
		{m_oPlayer.BlendAnimatic(unsigned(-5), Looping(), 0.f), "no external group of that id"},
		{m_oPlayer.TryBlendAnimatic(1u, Looping(), 0.f), "the try says nothing"},
		{m_oPlayer.BlendExternalAnimaticGroup(unsigned(-2), Looping()), "no external group lent"},
		{m_oPlayer.BlendAnimatic(0u, nan, 0.f), "a speed that is not a number"},
		{m_oPlayer.BlendAnimatic(0u, Looping(), std::nanf("")), "a blend time that is not a number"},
	};
	for (auto const& row : rows)
	{
		EXPECT_EQ(row.m_pAnswer, nullptr) << row.m_szWhy;
		EXPECT_EQ(m_oPlayer.GetCurrentGroupId(), 0) << row.m_szWhy;
		EXPECT_EQ(m_oPlayer.GetBlendNode().GetCurrentAnimatic(), group.GetAlternate(0)) << row.m_szWhy;
	}
	m_oPlayer.ClearCurrentAnimaticsGroup();
	EXPECT_EQ(m_oPlayer.GetCurrentGroupId(), -1);
	EXPECT_EQ(m_oPlayer.GetBlendNode().GetCurrentAnimatic(), nullptr);

	oCAlternateAnimatic& backwards = *group.AddAlternate();
	backwards.m_bRevertAnimation = true;
	m_oPlayer.BlendAnimatic(backwards, Looping());
	EXPECT_EQ(m_oPlayer.GetBlendNode().GetCurrentAnimatic(), nullptr) << "reversed without animation";

	oTestHold(*group.GetAlternate(0), oTestAnimation("Still", 0.f), "S", 1.f);
	group.RemoveAlternate(1);
	m_oPlayer.BlendAnimatic(0u, Looping(), 0.f);
	for (int i = 0; i < 10; ++i)
		Step(0.1f);
	EXPECT_EQ(m_oPlayer.GetBlendNode().GetCurrentAnimaticTime(), 0.f);
	EXPECT_EQ(CinePlayer(group, 0).GetTime(), 0.f) << "no wrap, no step";
}

// External groups lent to the player: the id goes into the group; taking
// back the group that plays clears the node; all of them at once.
TEST_F(AnimaticsPlayer, ExternalGroupsAreLentAndTakenBack)
{
	oCExternalAnimaticsGroup lent, other;
	oTestHold(*lent.AddAlternate(), oTestAnimation("Wave", 1.f));
	other.AddAlternate();
	EXPECT_EQ(int(m_oPlayer.AddExternalAnimaticGroup(lent)), -2);
	EXPECT_EQ(lent.GetExternalId(), -2);
	EXPECT_EQ(int(m_oPlayer.AddExternalAnimaticGroup(other)), -3);
	ASSERT_EQ(m_oPlayer.BlendExternalAnimaticGroup(lent, Looping()), lent.GetAlternate(0));
	EXPECT_EQ(m_oPlayer.GetCurrentGroupId(), -2);
	EXPECT_EQ(m_oPlayer.GetCurrentAnimaticsGroup(), &lent);
	m_oPlayer.RemoveExternalAnimaticGroup(lent);
	EXPECT_EQ(m_oPlayer.GetBlendNode().GetCurrentAnimatic(), nullptr);
	EXPECT_EQ(m_oPlayer.GetCurrentGroupId(), -2) << "the id keeps its value";
	EXPECT_EQ(lent.GetExternalId(), -1);
	m_oPlayer.ForceRemoveAllExternalAnimaticGroups();
	EXPECT_EQ(other.GetExternalId(), -1);
	EXPECT_EQ(m_oPlayer.GetSet().GetExternalGroupCount(), 0u);
}

// The player's stored form is its set, through both formats.
TEST_F(AnimaticsPlayer, StoredFormIsTheSet)
{
	Group({oTestAnimation("Idle", 1.f)}, 0.4f);
	m_oPlayer.GrabSet().GetInternalGroup(0)->m_sName = "Idle";
	for (bool binary : {false, true})
	{
		oCAnimaticsPlayer back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(m_oPlayer, binary), binary));
		ASSERT_EQ(back.GetSet().GetInternalGroupCount(), 1u);
		EXPECT_EQ(std::string(back.GetSet().GetInternalGroup(0)->m_sName.GetPtr()), "Idle");
		EXPECT_EQ(back.GetSet().GetInternalGroup(0)->m_fBlendInDuration, 0.4f);
		EXPECT_EQ(back.GetCurrentGroupId(), -1);
	}
}

// The other entry points: a cut (its cinematic from 0), a pose at a time
// (reversed, the pose computed at once, the cinematic's time set there), a
// play by animation reference, a new draw from the current group, and the
// play speed (the animatic's own factor applied by plays, not by the setter).
TEST_F(AnimaticsPlayer, CutsPosesReferencesAndSpeeds)
{
	oCAnimaticsGroup& group = Group({oTestAnimation("Idle", 3.f), oTestAnimation("Look", 2.f)}, 0.25f);
	m_oPlayer.GrabBlendNode().GrabNode().SetSkeleton(oTestRootSkeleton());
	oCAlternateAnimatic& idle = *group.GetAlternate(0);
	oCAlternateAnimatic& look = *group.GetAlternate(1);
	look.m_fPlaySpeed = 2.f;
	oCAnimBlendNode const& node = m_oPlayer.GetBlendNode().GetNode();

	m_oPlayer.SetAnimatic(look, Looping());
	EXPECT_EQ(m_oPlayer.GetCurrentGroupId(), 0);
	EXPECT_FALSE(node.IsFading()) << "a cut";
	EXPECT_FLOAT_EQ(node.GetCurrentParam().m_fSpeed, 2.f) << "the animatic's own speed";
	EXPECT_TRUE(CinePlayer(group, 1).IsPlaying());
	EXPECT_EQ(CinePlayer(group, 1).GetTime(), 0.f);

	idle.m_bRevertAnimation = true;
	oCAnimaticPlayParam at = Looping(false);
	at.m_fStartTime = 1.f;
	m_oPlayer.SetAnimaticPose(idle, at);
	EXPECT_FALSE(CinePlayer(group, 1).IsPlaying()) << "the one left stops";
	EXPECT_FLOAT_EQ(node.GetAnimationTime(idle.GetAnimation().Get()), 2.f) << "reversed: 3 - 1";
	EXPECT_FLOAT_EQ(CinePlayer(group, 0).GetTime(), 1.f);
	EXPECT_FALSE(node.GetResultPose().IsEmpty()) << "computed at once";
	idle.m_bRevertAnimation = false;

	EXPECT_EQ(m_oPlayer.BlendAnimatic(look.m_rAnimation, Looping()), &look);
	EXPECT_EQ(m_oPlayer.GetBlendNode().GetCurrentAnimatic(), &look);
	EXPECT_FLOAT_EQ(node.GetBlendDuration(), 0.25f) << "the group's blend-in";
	EXPECT_EQ(m_oPlayer.BlendAnimatic(oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("None.animsrc")), Looping()),
		nullptr);

	oCTestDraws draws({0});
	EXPECT_EQ(m_oPlayer.BlendAnimaticFromCurrentGroup(0.f), &idle);
	EXPECT_EQ(m_oPlayer.GetBlendNode().GetCurrentAnimatic(), &idle);
	m_oPlayer.SetCurrentPlaySpeed(0.5f);
	EXPECT_FLOAT_EQ(node.GetCurrentParam().m_fSpeed, 0.5f);
	EXPECT_FLOAT_EQ(m_oPlayer.GetCurrentParams().m_fSpeed, 0.5f);
	m_oPlayer.SetCurrentPlaySpeed(std::nanf(""));
	EXPECT_FLOAT_EQ(node.GetCurrentParam().m_fSpeed, 0.5f) << "not a number: kept";
}
