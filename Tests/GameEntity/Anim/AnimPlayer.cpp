// The animation player, the layer node and the clip: hand-overs cross-fade
// and stop the cinematic left, an unstarted player only remembers, a locked
// one drops requests; layers that cannot play forward nothing, a mask of
// the wrong size mixes evenly, the ratio follows its values (clamped); the
// clip runs in, loop and out and hands over to its follow-up; the graphic
// object starts, steps (times its speed multiplier) and stops its player.
#include <gtest/gtest.h>

#include "AnimTestTypes.h"
#include "Cinematic/oCinematicPlayer.h"
#include "Reflection/oMetaClass.h"
#include "Support/TestReflection.h"

TEST(AnimPlayer, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oIEntityCpntAnimNodeSettings", 262770537, "oIEntityCpntSettings", 1, 2, true},
		{"oIEntityCpntAnimNode", 262770535, "oIEntityCpnt", 1, 0, true},
		{"oIEntityCpntAnimaticNodeSettings", 264351039, "oIEntityCpntAnimNodeSettings", 1, 2, true},
		{"oIEntityCpntAnimaticNode", 264351043, "oIEntityCpntAnimNode", 1, 0, true},
		{"oCEntityCpntAnimPlayerSettings", 262778041, "oIEntityCpntAnimNodeSettings", 1, 0, false},
		{"oCEntityCpntAnimPlayer", 262778039, "oIEntityCpntAnimNode", 1, 0, false},
		{"oCEntityCpntAnimLayerNodeSettings", 262781183, "oIEntityCpntAnimNodeSettings", 1, 6, false},
		{"oCEntityCpntAnimLayerNode", 262781181, "oIEntityCpntAnimNode", 1, 0, false},
		{"oCEntityCpntAnimClipSettings", 265213113, "oIEntityCpntSettings", 1, 7, false},
		{"oCEntityCpntAnimClip", 210606682, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntAnimaticSettings", 262773781, "oIEntityCpntAnimaticNodeSettings", 1, 11, false},
		{"oCEntityCpntAnimatic", 262773778, "oIEntityCpntAnimaticNode", 1, 0, false},
		{"oCEntityCpntQuadDirAnimaticSettings", 263029962, "oIEntityCpntAnimaticNodeSettings", 1, 5, false},
		{"oCEntityCpntQuadDirAnimatic", 263029959, "oIEntityCpntAnimaticNode", 1, 0, false},
		{"oCEntityCpntQuadDirTwoSpeedAnimaticSettings", 263234796, "oIEntityCpntAnimaticNodeSettings", 1, 3, false},
		{"oCEntityCpntQuadDirTwoSpeedAnimatic", 263234799, "oIEntityCpntAnimaticNode", 1, 0, false},
		{"oCEntityCpntRootMotionSettings", 266158977, "oIEntityCpntSettings", 1, 2, false},
		{"oCEntityCpntRootMotion", 266158981, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCEntityCpntAnimaticSettings animatic;
	EXPECT_TRUE(animatic.IsAutoDeactivate()) << "animation nodes are pulses";
	EXPECT_TRUE(animatic.IsAutoDeactivateLocked());
	EXPECT_FALSE(animatic.IsActivateOnStart());
	EXPECT_EQ(animatic.GetDisplayPriority(), 900);
	EXPECT_FLOAT_EQ(animatic.m_fBlendDuration, 0.2f);
	oCEntityCpntAnimClipSettings clip;
	EXPECT_FALSE(clip.IsAutoDeactivate()) << "the clip is no animation node";
}

TEST(AnimPlayer, HandOverStopsThePreviousAndFadesOverTheNewBlend)
{
	oSAnimWalker w;
	w.AddAnimatic("Walk", 1.f, 0.2f);
	w.AddAnimatic("Run", 1.f, 0.5f);
	w.Spawn();
	auto& player = w.Cpnt<oCEntityCpntAnimPlayer>("Player");
	auto& walk = w.Cpnt<oCEntityCpntAnimatic>("Walk");
	auto& run = w.Cpnt<oCEntityCpntAnimatic>("Run");
	ASSERT_TRUE(player.IsPlayerStarted()) << "the graphic object starts its player";

	oIEntityCpnt::SafeActivate(&walk);
	EXPECT_EQ(player.GetCurBlendable(), static_cast<oIEntityCpntBlendable*>(&walk));
	EXPECT_TRUE(walk.IsPlayerStarted());
	EXPECT_TRUE(walk.GetCinematic().GetPlayer().IsPlaying());
	w.m_oWorld.Frame(0.1f);
	EXPECT_EQ(oSEntityTrace::Text(), "Walk>");

	oSEntityTrace::Clear();
	oIEntityCpnt::SafeActivate(&run);
	EXPECT_EQ(oSEntityTrace::Text(), "Walk<") << "PlayerStop on the one left exits its blocks";
	EXPECT_FALSE(walk.IsPlayerStarted());
	EXPECT_FALSE(walk.GetCinematic().GetPlayer().IsPlaying());
	EXPECT_TRUE(run.IsPlayerStarted());
	ASSERT_EQ(player.GetBlendNode().GetEntryCount(), 2u) << "walk fades out under run";
	EXPECT_FLOAT_EQ(player.GetBlendNode().GetEntry(1).m_fRate, 2.f) << "over run's 0.5 s";
	w.m_oWorld.Frame(0.1f);
	EXPECT_EQ(oSEntityTrace::Text(), "Walk< Run>");

	// Locked: dropped, not queued.
	oSEntityTrace::Clear();
	player.SetBlendLocked(true);
	oIEntityCpnt::SafeActivate(&walk);
	EXPECT_EQ(player.GetCurBlendable(), static_cast<oIEntityCpntBlendable*>(&run));
	EXPECT_TRUE(run.IsPlayerStarted());
	EXPECT_EQ(oSEntityTrace::Text(), "");
	player.ClearAnimNode();
	EXPECT_EQ(player.GetCurBlendable(), nullptr);
	EXPECT_FALSE(player.IsBlendLocked()) << "clearing unlocks";
}

TEST(AnimPlayer, AnUnstartedPlayerRemembersTheLastAndStartsItWithoutFade)
{
	oSAnimWalker w;
	w.m_pLook->m_oAnimNode.SetCpntName(oCTStrLiteral<char>("")); // nobody starts the player
	w.AddAnimatic("Walk", 1.f);
	w.AddAnimatic("Run", 1.f, 0.5f);
	w.Spawn();
	auto& player = w.Cpnt<oCEntityCpntAnimPlayer>("Player");
	auto& walk = w.Cpnt<oCEntityCpntAnimatic>("Walk");
	auto& run = w.Cpnt<oCEntityCpntAnimatic>("Run");
	ASSERT_FALSE(player.IsPlayerStarted());
	oIEntityCpnt::SafeActivate(&walk);
	oIEntityCpnt::SafeActivate(&run);
	EXPECT_EQ(player.GetCurBlendable(), static_cast<oIEntityCpntBlendable*>(&run));
	EXPECT_FALSE(walk.IsPlayerStarted());
	EXPECT_FALSE(run.IsPlayerStarted());
	EXPECT_EQ(player.GetBlendNode().GetEntryCount(), 0u);
	player.PlayerStart();
	EXPECT_TRUE(run.IsPlayerStarted());
	EXPECT_FALSE(walk.IsPlayerStarted());
	ASSERT_EQ(player.GetBlendNode().GetEntryCount(), 1u) << "shown at once";
	EXPECT_EQ(player.GetBlendNode().GetEntry(0).m_fWeight, 1.f);
	player.PlayerStop();
	EXPECT_FALSE(run.IsPlayerStarted());
}

// Rows: base and top pickers and whether the node has layers.
TEST(AnimPlayer, LayerWithoutTwoDistinctLayersPlaysNothing)
{
	struct oSRow
	{
		char const* m_szBase;
		char const* m_szTop;
		bool m_bLayers;
		char const* m_szWhy;
	} const rows[] = {
		{"Legs", "Arms", true, "two siblings"},
		{"Legs", "", false, "a missing layer"},
		{"Legs", "Legs", false, "the same component twice"},
		{"Layer", "Arms", false, "itself as a layer"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSAnimWalker w;
		auto& layer = oAddLogicEntry<oCEntityCpntAnimLayerNodeSettings>(w.m_oTemplate, "Layer");
		layer.m_oBaseLayer.SetCpntName(oCTStr<char>(row.m_szBase));
		layer.m_oTopLayer.SetCpntName(oCTStr<char>(row.m_szTop));
		layer.m_oAnimaticPlayer.SetCpntName(oCTStrLiteral<char>("Player"));
		w.AddAnimatic("Legs", 1.f, 0.2f, false);
		w.AddAnimatic("Arms", 1.f, 0.2f, false);
		w.Spawn();
		auto& node = w.Cpnt<oCEntityCpntAnimLayerNode>("Layer");
		EXPECT_EQ(node.GetBaseLayer() && node.GetTopLayer(), row.m_bLayers);
		EXPECT_EQ(node.GetLerpNode().GetFirst() != nullptr, row.m_bLayers);
		oIEntityCpnt::SafeActivate(&node);
		EXPECT_EQ(w.Cpnt<oCEntityCpntAnimatic>("Legs").IsPlayerStarted(), row.m_bLayers) << "player calls forwarded only with both";
		oCLocalAnimPose pose;
		node.GrabAnimNode().Update(oSTime());
		node.GrabAnimNode().Compute(pose);
		EXPECT_EQ(pose.m_aKeys.IsEmpty(), !row.m_bLayers);
	}
}

// Rows: mask weights given and whether the lerp weighs per bone.
TEST(AnimPlayer, BoneMaskMustMatchTheSkeleton)
{
	struct oSRow
	{
		std::vector<float> m_afWeights;
		bool m_bWeighted;
		char const* m_szWhy;
	} const rows[] = {
		{{0.f, 1.f}, true, "one weight per bone"},
		{{1.f}, false, "too short: uniform"},
		{{0.f, 1.f, 1.f}, false, "too long: uniform"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSAnimWalker w;
		auto& layer = oAddLogicEntry<oCEntityCpntAnimLayerNodeSettings>(w.m_oTemplate, "Layer");
		layer.m_oBaseLayer.SetCpntName(oCTStrLiteral<char>("Legs"));
		layer.m_oTopLayer.SetCpntName(oCTStrLiteral<char>("Arms"));
		layer.m_bUseBoneMask = true;
		for (float f : row.m_afWeights)
			layer.m_afBoneWeights.AddCopy(f);
		w.AddAnimatic("Legs", 1.f, 0.2f, false);
		w.AddAnimatic("Arms", 1.f, 0.2f, false);
		w.Spawn();
		auto& node = w.Cpnt<oCEntityCpntAnimLayerNode>("Layer");
		EXPECT_EQ(node.GetLerpNode().m_bWeighted, row.m_bWeighted);
		EXPECT_EQ(node.GetLerpNode().m_afWeights.GetLength(), row.m_bWeighted ? 2u : 0u);
	}
}

TEST(AnimPlayer, LayerRatioFollowsItsValues)
{
	oSAnimWalker w;
	// One publisher per kind: a test component sends every kind on one signal.
	w.m_oTemplate.Add("OnSrc", true);
	w.m_oTemplate.Add("LerpSrc", true);
	auto& layer = oAddLogicEntry<oCEntityCpntAnimLayerNodeSettings>(w.m_oTemplate, "Layer");
	layer.m_oBaseLayer.SetCpntName(oCTStrLiteral<char>("Legs"));
	layer.m_oTopLayer.SetCpntName(oCTStrLiteral<char>("Arms"));
	layer.m_oAutoLerpLayerOn.SetCpntAndSignal(oCTStrLiteral<char>("OnSrc"), c_iLogicBool);
	layer.m_oAutoLerpLayerOn.GrabDefaultValue().SetValue(false);
	layer.m_oLerp.SetCpntAndSignal(oCTStrLiteral<char>("LerpSrc"), c_iLogicFloat);
	w.AddAnimatic("Legs", 1.f, 0.2f, false);
	w.AddAnimatic("Arms", 1.f, 0.2f, false);
	w.Spawn();
	auto& node = w.Cpnt<oCEntityCpntAnimLayerNode>("Layer");
	oCTestCpnt& on = *oTestCpnt(*w.m_pEntity, "OnSrc");
	oCTestCpnt& lerp = *oTestCpnt(*w.m_pEntity, "LerpSrc");
	node.PlayerStart();
	EXPECT_EQ(node.GetLerpNode().GetCurrentRatio(), 0.f) << "auto-lerp: the bool's value, false";

	on.Publish(oCEntityValueUnion(true));
	oSTime t;
	float const expected[] = {0.5f, 1.f, 1.f};
	for (float r : expected)
	{
		t.Increment(0.1f);
		node.GrabAnimNode().Update(t);
		EXPECT_NEAR(node.GetLerpNode().GetCurrentRatio(), r, 1e-5f) << "0 to 1 in the default 0.2 s";
	}
	lerp.Publish(oCEntityValueUnion(0.25f));
	EXPECT_FLOAT_EQ(node.GetLerpNode().GetCurrentRatio(), 0.25f) << "a float value applies at once";
	lerp.Publish(oCEntityValueUnion(1.7f));
	EXPECT_EQ(node.GetLerpNode().GetCurrentRatio(), 1.f) << "clamped";
	EXPECT_EQ(node.GetLerpNode().GetTargetRatio(), 1.f);
}

TEST(AnimPlayer, InitialLayerRatioIsClamped)
{
	oSAnimWalker w;
	auto& layer = oAddLogicEntry<oCEntityCpntAnimLayerNodeSettings>(w.m_oTemplate, "Layer");
	layer.m_oBaseLayer.SetCpntName(oCTStrLiteral<char>("Legs"));
	layer.m_oTopLayer.SetCpntName(oCTStrLiteral<char>("Arms"));
	layer.m_bAutoLerp = false;
	layer.m_oLerp.GrabDefaultValue().SetValue(1.7f);
	w.AddAnimatic("Legs", 1.f, 0.2f, false);
	w.AddAnimatic("Arms", 1.f, 0.2f, false);
	w.Spawn();
	auto& node = w.Cpnt<oCEntityCpntAnimLayerNode>("Layer");
	node.PlayerStart();
	EXPECT_EQ(node.GetLerpNode().GetCurrentRatio(), 1.f) << "1.7 would extrapolate the blend";
	EXPECT_EQ(node.GetLerpNode().m_fRatio, 1.f);
}

namespace
{
	struct oSClipWorld : oSAnimWalker
	{
		oCEntityCpntAnimClipSettings& m_oClip = oAddLogicEntry<oCEntityCpntAnimClipSettings>(m_oTemplate, "Clip");
		oSClipWorld()
		{
			m_oTemplate.Add("Next");
			m_oClip.m_oNextCpnt.SetCpntName(oCTStrLiteral<char>("Next"));
		}
		oCEntityCpntAnimClip& Clip() { return Cpnt<oCEntityCpntAnimClip>("Clip"); }
		// Frames of dt until the follow-up activates; the time it took.
		float RunUntilNext(float dt, float limit)
		{
			float elapsed = 0.f;
			while (elapsed < limit && !oTestCpnt(*m_pEntity, "Next")->IsActivated())
			{
				m_oWorld.Frame(dt);
				elapsed += dt;
			}
			return elapsed;
		}
	};
} // namespace

TEST(AnimPlayer, ClipWithoutAnimationsFinishesAtOnce)
{
	oSClipWorld w;
	w.Spawn();
	oIEntityCpnt::SafeActivate(&w.Clip());
	EXPECT_TRUE(oTestCpnt(*w.m_pEntity, "Next")->IsActivated()) << "in, loop, out, finish in one step";
	EXPECT_FALSE(w.Clip().IsActivated());
	EXPECT_FALSE(w.Clip().IsConnectedToPostUpdate());
}

TEST(AnimPlayer, ClipLoopEndsAfterItsDurationOrItsCycles)
{
	{
		SCOPED_TRACE("a 2 s loop without out animation");
		oSClipWorld w;
		w.AddAnimatic("Loop", 1.f);
		w.m_oClip.m_oLoopAnim.SetCpntName(oCTStrLiteral<char>("Loop"));
		w.m_oClip.m_oLoopDuration.GrabDefaultValue().SetValue(2.f);
		w.Spawn();
		oIEntityCpnt::SafeActivate(&w.Clip());
		EXPECT_EQ(w.Clip().GetState(), oCEntityCpntAnimClip::EState::Loop) << "no in animation";
		EXPECT_EQ(w.Cpnt<oCEntityCpntAnimPlayer>("Player").GetCurBlendable(),
			static_cast<oIEntityCpntBlendable*>(&w.Cpnt<oCEntityCpntAnimatic>("Loop")));
		EXPECT_NEAR(w.RunUntilNext(0.1f, 5.f), 2.f, 0.101f);
		EXPECT_FALSE(w.Clip().IsActivated());
	}
	{
		SCOPED_TRACE("3 loops of 1 s at speed 2");
		oSClipWorld w;
		auto& loop = w.AddAnimatic("Loop", 1.f);
		loop.m_oPlaySpeed.GrabDefaultValue().SetValue(2.f);
		w.m_oClip.m_oLoopAnim.SetCpntName(oCTStrLiteral<char>("Loop"));
		w.m_oClip.m_oCountLoops.GrabDefaultValue().SetValue(true);
		w.m_oClip.m_oLoopCount.GrabDefaultValue().SetValue(3.f);
		w.Spawn();
		ASSERT_EQ(w.Cpnt<oCEntityCpntAnimatic>("Loop").GetPlayNode().m_fSpeed, 2.f);
		oIEntityCpnt::SafeActivate(&w.Clip());
		EXPECT_NEAR(w.RunUntilNext(0.05f, 5.f), 1.5f, 0.051f) << "the total grows by 2 dt and must pass 3 x 1";
	}
	{
		SCOPED_TRACE("in, then out after a non-looping in");
		oSClipWorld w;
		w.AddAnimatic("In", 0.5f).m_bLoop = false;
		w.AddAnimatic("Out", 0.5f).m_bLoop = false;
		w.m_oClip.m_oInAnim.SetCpntName(oCTStrLiteral<char>("In"));
		w.m_oClip.m_oOutAnim.SetCpntName(oCTStrLiteral<char>("Out"));
		w.Spawn();
		oIEntityCpnt::SafeActivate(&w.Clip());
		EXPECT_EQ(w.Clip().GetState(), oCEntityCpntAnimClip::EState::In);
		EXPECT_NEAR(w.RunUntilNext(0.1f, 5.f), 1.f, 0.101f);
	}
}

TEST(AnimPlayer, GraphicObjectDrivesItsPlayer)
{
	oSAnimWalker w;
	w.AddAnimatic("Walk", 1.f);
	w.Spawn();
	auto& look = w.Cpnt<oCEntityCpnt3dGraphicObject>("Look");
	auto& player = w.Cpnt<oCEntityCpntAnimPlayer>("Player");
	auto& walk = w.Cpnt<oCEntityCpntAnimatic>("Walk");
	EXPECT_EQ(look.GetAnimNode(), &player);
	EXPECT_TRUE(look.IsConnectedToPostUpdate()) << "animated with an animation node: per-frame work";
	oIEntityCpnt::SafeActivate(&walk);
	look.SetAnimSpeedMultiplier(2.f);
	w.m_oWorld.Frame(0.1f);
	EXPECT_NEAR(walk.GetAnimTime(), 0.2f, 1e-5f) << "the tree steps by the frame times the multiplier";
	EXPECT_NEAR(walk.GetCinematic().GetPlayer().GetTime(), 0.2f, 1e-5f) << "and the player update with it";
	EXPECT_EQ(look.m_oLocalPose.m_aKeys.GetLength(), 2u);

	oIEntityCpnt::SafeDeactivate(&look);
	EXPECT_FALSE(player.IsPlayerStarted()) << "hidden: the player stops";
	EXPECT_FALSE(walk.IsPlayerStarted());
	EXPECT_FALSE(look.IsConnectedToPostUpdate());
	oIEntityCpnt::SafeActivate(&look);
	EXPECT_TRUE(player.IsPlayerStarted()) << "shown again: started with the walk it kept";
	EXPECT_TRUE(walk.IsPlayerStarted());
	EXPECT_EQ(look.GetAnimSpeedMultiplier(), 1.f) << "reset at each activation";
}
