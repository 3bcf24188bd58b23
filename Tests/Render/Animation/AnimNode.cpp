/*
 * Tests the animation nodes one class at a time: binding tracks to bones, sampling a clip,
 * extracting root motion, advancing play time, and mixing child poses. Most tests build a small
 * skeleton and clip with known keys, set up a node, call Update with a time step, then Compute
 * into a pose, and compare keys with values worked out by hand. Update moves times and weights
 * while Compute writes keys, so the order of the two matters throughout. Poses are often filled
 * with marker keys first, which shows whether a node wrote, kept, resized or emptied them. The
 * blend tests use counting child nodes in place of clips, to see which children were reached.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "AnimationTestSupport.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaEnum.h"
#include "Render/Animation/oAnimBlendNode.h"
#include "Render/Animation/oAnimLerpNode.h"
#include "Render/Animation/oAnimQuadDirBlendNode.h"
#include "Support/TestFiles.h"
#include "Threading/oScheduler.h"

namespace
{
	constexpr float c_fNodeTolerance = 1e-5f;

	// A unit quaternion in x, y, z, w order for a turn about Y. Dividing by 360 instead of 180
	// gives half the angle in radians: 90 degrees becomes (0, 0.7071, 0, 0.7071).
	oCQuaternion AboutY(float degrees)
	{
		float const half = degrees * 3.14159265f / 360.f;
		return oCQuaternion(0.f, std::sin(half), 0.f, std::cos(half));
	}

	// A root and two children.
	oCTResourcePtr<oCSkeleton> ThreeBones()
	{
		// The position in the list is the bone index that maps and poses use: Root 0, Arm 1, Leg
		// 2. The number beside a name is its parent's index, with c_uNoBone for the root.
		return AnimTestSkeleton({{"Root", c_uNoBone}, {"Arm", 0}, {"Leg", 0}});
	}

	// Copies the bone-to-track map into a standard vector, so a whole map can be compared with a
	// list in one expectation.
	std::vector<unsigned> Map(oCSkeletonToAnimMapping const& mapping)
	{
		return std::vector<unsigned>(mapping.m_auMap.begin(), mapping.m_auMap.end());
	}
}

// Both names lose everything up to the ':' before they are compared. The search for bone i begins
// at track i modulo the track count and wraps, so duplicate names resolve by position.
TEST(AnimNode, TracksBindToBonesByStrippedNameFromTheBonesOwnIndex)
{
	// The order of bones and tracks is the test data here. Bone 1 starts at track 1, passes X:,
	// Hips and A:Hips, and wraps to track 0. Bone 5 starts at 5 % 4 = 1, passes X: and stops at
	// Hips, track 2, although A:Hips would match as well.
	oCTResourcePtr<oCSkeleton> const skeleton =
		AnimTestSkeleton({{"Spine", c_uNoBone}, {"Rig:Spine", 0}, {"Arm:", 0}, {"Hips", 0}, {"Tail", 0}, {"Hips", 0}});
	oCTResourcePtr<oCAnimation> const animation = AnimTestAnimation(1.f);
	for (char const* name : {"Body:Spine", "X:", "Hips", "A:Hips"})
		animation->_AddTrack(oCTStr<char>(name));
	oCSkeletonToAnimMapping mapping;
	EXPECT_TRUE(mapping.Bind(animation, skeleton));
	struct
	{
		unsigned m_uBone, m_uTrack;
		char const* m_szWhy;
	} const rows[] = {
		{0, 0, "Body:Spine binds to a bone named Spine"},
		{1, 0, "and to Rig:Spine, the search wrapping back to track 0"},
		{2, 1, "a name ending in ':' strips to the empty name, as X: does"},
		{3, 3, "the search starts at the bone's own index: A:Hips before Hips"},
		{4, c_uNoBone, "no Tail track"},
		{5, 2, "past the last track the search starts at the index modulo the count"},
	};
	// Has to be an assertion: the loop below indexes the map with bone numbers up to 5.
	ASSERT_EQ(mapping.m_auMap.GetLength(), 6u);
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		EXPECT_EQ(mapping.m_auMap[row.m_uBone], row.m_uTrack);
	}
	EXPECT_EQ(mapping.m_pAnimation, animation);
	EXPECT_EQ(mapping.m_pSkeleton, skeleton);

	oCSkeletonToAnimMapping none;
	// Set by hand before binding, so that the check below sees Bind itself reset it.
	none.m_bWithoutSkeleton = true;
	EXPECT_TRUE(none.Bind(AnimTestAnimation(1.f), skeleton));
	EXPECT_FALSE(none.m_bWithoutSkeleton) << "binding to a skeleton leaves the without-skeleton mode";
	// The map still has one entry per bone, each unbound. That differs from the empty map Clear
	// leaves.
	EXPECT_EQ(Map(none), std::vector<unsigned>(6, c_uNoBone)) << "an animation without tracks binds nothing";
	none.Clear();
	EXPECT_TRUE(none.m_auMap.IsEmpty());
	EXPECT_EQ(none.m_pAnimation.Get(), nullptr);
	EXPECT_EQ(none.m_pSkeleton.Get(), nullptr);
}

// What each setter does to the binding, in the order an owner calls them.
TEST(AnimNode, SettersBindWhenSkeletonOrAnimationChange)
{
	oCTResourcePtr<oCSkeleton> const skeleton = ThreeBones();
	oCTResourcePtr<oCAnimation> const walk = AnimTestAnimation(1.f);
	// Translation x runs from 1 to 3 over one second, so a sample at 0.5 gives 2, the value
	// checked after binding again.
	AnimTestAddTrack(*walk, "Leg", {0.f, 1.f}, {AnimTestKey(1.f), AnimTestKey(3.f)});
	oCLocalAnimPose pose;

	oCAnimEvalNode node;
	node.BindWithoutSkeleton();
	EXPECT_TRUE(node.m_bBindWithoutSkeleton);
	EXPECT_FALSE(node.m_oMapping.m_bWithoutSkeleton) << "no animation yet: the mapping is cleared";
	node.SetSkeleton(skeleton);
	EXPECT_FALSE(node.m_bBindWithoutSkeleton) << "SetSkeleton clears the request";
	node.SetAnimation(walk);
	EXPECT_EQ(Map(node.m_oMapping), (std::vector<unsigned>{c_uNoBone, c_uNoBone, 0}));
	// The node's lookup is the map read with a bounds check: bone 2 gives track 0, while an index
	// past the end or c_uNoBone itself gives c_uNoBone.
	EXPECT_EQ(node.GetTrackIdFromBoneId(2), 0u);
	EXPECT_EQ(node.GetTrackIdFromBoneId(1), c_uNoBone);
	EXPECT_EQ(node.GetTrackIdFromBoneId(3), c_uNoBone) << "past the map";
	EXPECT_EQ(node.GetTrackIdFromBoneId(c_uNoBone), c_uNoBone);

	// Node and mapping each hold a reference to the clip. Setting a null animation releases the
	// mapping's alone, hence a drop of exactly one.
	unsigned const references = walk->GetRefCount();
	node.SetAnimation(oCTResourcePtr<oCAnimation>());
	EXPECT_EQ(node.GetAnimation(), walk) << "the old reference stays";
	EXPECT_TRUE(node.m_oMapping.m_auMap.IsEmpty());
	EXPECT_EQ(walk->GetRefCount(), references - 1) << "the mapping let go of it";
	// The node still has its clip and a valid time here, so the empty pose can come only from the
	// cleared mapping.
	node.m_fCurTime = 0.5f;
	node.Compute(pose);
	EXPECT_TRUE(pose.IsEmpty()) << "a cleared mapping poses nothing";
	// Setting the clip the node already holds must not be skipped as no change, because the
	// mapping was emptied in between.
	node.SetAnimation(walk);
	node.Compute(pose);
	ASSERT_EQ(pose.m_aKeys.GetLength(), 3u) << "the same animation again binds again";
	EXPECT_NEAR(pose.m_aKeys[2].m_v3Translation.m_fX, 2.f, c_fNodeTolerance);

	node.SetSkeleton(oCTResourcePtr<oCSkeleton>());
	EXPECT_TRUE(node.m_oMapping.m_auMap.IsEmpty()) << "a null skeleton clears the mapping";
	node.Compute(pose);
	EXPECT_TRUE(pose.IsEmpty());

	// Without skeleton: bound track by track only on request.
	oCAnimEvalNode loose;
	// The animation is set first and the request comes second; the next node does it the other way
	// round. Both orders have to end in the same binding.
	loose.SetAnimation(walk);
	EXPECT_FALSE(loose.m_oMapping.m_bWithoutSkeleton) << "no skeleton and no request: the mode stays";
	loose.Compute(pose);
	EXPECT_TRUE(pose.IsEmpty());
	loose.BindWithoutSkeleton();
	EXPECT_TRUE(loose.m_oMapping.m_bWithoutSkeleton) << "the request binds the animation it has";
	oCAnimEvalNode requested;
	requested.BindWithoutSkeleton();
	requested.SetAnimation(walk);
	EXPECT_TRUE(requested.m_oMapping.m_bWithoutSkeleton) << "the request made first binds the animation set later";
	requested.Compute(pose);
	// The clip has a single track, so the pose has one key. The same node gives three once a
	// skeleton is set, one for each bone.
	EXPECT_EQ(pose.m_aKeys.GetLength(), 1u) << "one key per track";
	requested.SetSkeleton(skeleton);
	EXPECT_FALSE(requested.m_oMapping.m_bWithoutSkeleton) << "a skeleton binds bone by bone";
	requested.Compute(pose);
	EXPECT_EQ(pose.m_aKeys.GetLength(), 3u);
}

// Bound bones are sampled (the bind pose for a track without keys), the rest
// keep their keys, and missing inputs give empty poses.
TEST(AnimNode, EvaluationSamplesBoundBonesAndLeavesTheRest)
{
	oCTResourcePtr<oCSkeleton> const skeleton = ThreeBones();
	// Moves Leg's bind pose to y = 5, away from the marker keys and from the Arm track, so its use
	// as a fallback can be told apart.
	oCMatrix4 legBind;
	legBind.SetTranslation(oCVec3(0.f, 5.f, 0.f));
	skeleton->GrabBone(2)._SetLocalBindPoseMatrix(legBind);
	oCTResourcePtr<oCAnimation> const animation = AnimTestAnimation(1.f);
	AnimTestAddTrack(*animation, "Arm", {0.f, 1.f}, {AnimTestKey(1.f), AnimTestKey(3.f)});
	// Binds to Leg once the prefix is stripped, but has no keys. This is a bound bone with nothing
	// to sample, unlike Root, which has no track at all.
	animation->_AddTrack(oCTStrLiteral<char>("Rig:Leg"));

	oCAnimEvalNode node;
	node.SetSkeleton(skeleton);
	node.SetAnimation(animation);
	node.m_fCurTime = 0.5f;
	oCLocalAnimPose pose;
	// Five marker keys for three bones: Compute has to shorten the pose, and whatever still reads
	// x = 9 afterwards was not written.
	for (unsigned i = 0; i < 5; ++i)
		pose.m_aKeys.AddCopy(AnimTestKey(9.f));
	node.Compute(pose);
	ASSERT_EQ(pose.m_aKeys.GetLength(), 3u) << "one key per bone, whatever the pose held";
	ExpectKeyNear(pose.m_aKeys[0], AnimTestKey(9.f), c_fNodeTolerance); // unbound: kept
	ExpectKeyNear(pose.m_aKeys[1], AnimTestKey(2.f), c_fNodeTolerance);
	ExpectKeyNear(pose.m_aKeys[2], oCAnimKeyTr(oCQuaternion(), oCVec3(0.f, 5.f, 0.f)), c_fNodeTolerance); // bind pose

	// Without a skeleton the key index is the track index: 0 is the Arm track and 1 the track
	// without keys. There is no bone to take a bind pose from, so the second key stays at 7.
	oCAnimEvalNode loose;
	loose.BindWithoutSkeleton();
	loose.SetAnimation(animation);
	loose.m_fCurTime = 0.5f;
	oCLocalAnimPose keys;
	keys.m_aKeys.AddCopy(AnimTestKey(7.f));
	keys.m_aKeys.AddCopy(AnimTestKey(7.f));
	loose.Compute(keys);
	ASSERT_EQ(keys.m_aKeys.GetLength(), 2u);
	ExpectKeyNear(keys.m_aKeys[0], AnimTestKey(2.f), c_fNodeTolerance);
	{
		SCOPED_TRACE("a track without keys leaves its key");
		ExpectKeyNear(keys.m_aKeys[1], AnimTestKey(7.f), c_fNodeTolerance);
	}

	oCAnimEvalNode empty;
	empty.SetSkeleton(skeleton);
	// The pose still holds three keys from the first node, so Compute has to empty it rather than
	// just return.
	empty.Compute(pose);
	EXPECT_TRUE(pose.IsEmpty()) << "no animation";

	// The skeleton grew after the binding: the map no longer covers it.
	skeleton->BeginModification();
	// Makes a fourth bone while the node's map still has three entries. Reading the map for bone 3
	// would run past its end.
	skeleton->_AddBone(oCTStrLiteral<char>("Tail")).m_uParent = 0;
	skeleton->EndModification();
	// The pose is given the new bone count, so a node that returned early without clearing it
	// would fail the check.
	pose.m_aKeys.SetLength(4);
	node.Compute(pose);
	EXPECT_TRUE(pose.IsEmpty()) << "a stale binding poses nothing";
	// The animation lost its tracks after the binding.
	oCAnimEvalNode stale;
	// A fresh node binds all four bones, so its map has the right length and only the tracks are
	// missing later.
	stale.SetSkeleton(skeleton);
	stale.SetAnimation(animation);
	// Must come after the binding: the map goes on naming tracks 0 and 1, which no longer exist.
	// The evaluation has to check a track index against the clip before using it.
	animation->Unload();
	stale.Compute(pose);
	// The pose came in empty from the check above, so Compute itself lengthened it to four keys.
	EXPECT_EQ(pose.m_aKeys.GetLength(), 4u) << "tracks gone: every bone keeps its key";
}

// The root turns a quarter about Y and moves by (1, 2, 3) between 0 and 0.1 s.
TEST(AnimNode, RootMotionByMode)
{
	oCTResourcePtr<oCSkeleton> const skeleton = AnimTestSkeleton({{"Root", c_uNoBone}, {"Arm", 0}});
	oCTResourcePtr<oCAnimation> const animation = AnimTestAnimation(1.f);
	// The last two keys are equal, so all the motion happens in the first 0.1 s and the time
	// sampled below sees the full turn and offset.
	AnimTestAddTrack(*animation, "Root", {0.f, 0.1f, 1.f},
		{oCAnimKeyTr(), oCAnimKeyTr(AboutY(90.f), oCVec3(1.f, 2.f, 3.f)), oCAnimKeyTr(AboutY(90.f), oCVec3(1.f, 2.f, 3.f))});
	oCAnimKeyTr const turned(AboutY(90.f), oCVec3(1.f, 2.f, 3.f));
	// Markers for the pose and its delta. Each has a rotation and offset the clip does not use, so
	// a component that a mode leaves unwritten shows up as the marker's value.
	oCAnimKeyTr const preset = AnimTestKey(7.f, 30.f);
	oCAnimKeyTr const presetDelta(AnimTestKey(0.f, 45.f).m_qRotation, oCVec3(0.f, 0.25f, 0.f));
	struct
	{
		oSRootMotion::EType m_eMode;
		float m_fScale, m_fRootMotionTime;
		oCAnimKeyTr m_oKey, m_oDelta;
		char const* m_szWhy;
	} const rows[] = {
		{oSRootMotion::None, 2.f, 0.f, turned, oCAnimKeyTr(), "in place: the root is sampled, the delta identity"},
		{oSRootMotion::TranslationXZRotationY, 2.f, 0.f, oCAnimKeyTr(preset.m_qRotation, oCVec3(0.f, 2.f, 0.f)),
			oCAnimKeyTr(AboutY(90.f), oCVec3(2.f, 0.25f, 6.f)),
			"the turn and the scaled x and z go to the delta, the delta's y is not written; the bone keeps its height, where the clip "
			"starts it on x and z"},
		{oSRootMotion::TranslationXZNoRotation, 1.f, 0.f, oCAnimKeyTr(AboutY(90.f), oCVec3(0.f, 2.f, 0.f)),
			oCAnimKeyTr(presetDelta.m_qRotation, oCVec3(1.f, 0.25f, 3.f)), "the turn stays on the bone, with its height"},
		{oSRootMotion::TranslationXZRotationY, 1.f, 0.1f, oCAnimKeyTr(preset.m_qRotation, oCVec3(0.f, 2.f, 0.f)), oCAnimKeyTr(),
			"no time passed: an identity delta, the bone still placed"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCAnimEvalNode node;
		node.SetSkeleton(skeleton);
		node.SetAnimation(animation);
		node.m_eRootMotion = row.m_eMode;
		node.m_fRootMotionScale = row.m_fScale;
		// Extraction covers the span from this time to the current time: 0 to 0.1 gives the full
		// motion, 0.1 to 0.1 gives none.
		node.m_fRootMotionTime = row.m_fRootMotionTime;
		node.m_fCurTime = 0.1f;
		oCLocalAnimPose pose;
		pose.m_aKeys.AddCopy(preset);
		pose.m_oRootMotionDelta = presetDelta;
		node.Compute(pose);
		ASSERT_EQ(pose.m_aKeys.GetLength(), 2u);
		EXPECT_EQ(pose.m_uRootMotionBone, 0u);
		ExpectKeyNear(pose.m_aKeys[0], row.m_oKey, c_fNodeTolerance);
		ExpectKeyNear(pose.m_oRootMotionDelta, row.m_oDelta, c_fNodeTolerance);
		// With None nothing is extracted, so the checks on the end of the extracted span do not
		// apply.
		if (row.m_eMode == oSRootMotion::None)
			continue;
		EXPECT_EQ(node.m_fRootMotionTime, 0.1f) << "sampled up to the current time";
		// The pose still carries the first delta, so the second call has to write the identity.
		// Leaving the old value would make the owner apply the same motion twice.
		node.Compute(pose);
		{
			SCOPED_TRACE("once extracted, the same time moves nothing");
			ExpectKeyNear(pose.m_oRootMotionDelta, oCAnimKeyTr(), c_fNodeTolerance);
		}
	}

	oCAnimEvalNode still;
	still.m_fCurTime = 0.6f;
	// Resetting brings the motion time up to the current time, so the next extraction starts there
	// instead of covering everything since 0. The mode has to be set first for this to take
	// effect.
	still.ResetRootMotion();
	EXPECT_EQ(still.m_fRootMotionTime, 0.f) << "without a root-motion mode there is nothing to reset";
	still.m_eRootMotion = oSRootMotion::TranslationXZNoRotation;
	still.ResetRootMotion();
	EXPECT_EQ(still.m_fRootMotionTime, 0.6f);
}

// A play node on a 2 s animation whose root moves along x by its time.
TEST(AnimNode, PlayNodeAdvancesWrapsAndClamps)
{
	oCTResourcePtr<oCSkeleton> const skeleton = AnimTestSkeleton({{"Root", c_uNoBone}});
	float const inf = std::numeric_limits<float>::infinity();
	struct
	{
		bool m_bLoop;
		float m_fDuration, m_fStart, m_fSpeed, m_fStep, m_fTime, m_fMotion;
		char const* m_szWhy;
	} const rows[] = {
		{true, 2.f, 1.9f, 1.f, 0.3f, 0.2f, 0.f, "wraps by one period; the wrapping frame moves nothing"},
		{true, 2.f, 0.1f, -1.f, 0.3f, 1.8f, 0.f, "backwards, wraps upwards"},
		{true, 2.f, 1.5f, 1.f, 0.5f, 2.f, 0.5f, "the duration itself does not wrap"},
		{true, 2.f, 0.5f, 2.f, 0.25f, 1.f, 0.5f, "the speed scales the step"},
		{true, 2.f, 0.5f, 1.f, 4001.f, 1.5f, 0.f, "a long step wraps in whole periods at once"},
		{false, 2.f, 1.9f, 1.f, 0.3f, 2.f, 0.1f, "without loop: clamped to the duration"},
		{false, 2.f, 0.1f, -1.f, 0.3f, 0.f, -0.1f, "and to 0"},
		{true, 1e-7f, 0.05f, 1.f, 0.3f, 0.05f, 0.f, "too short to play: nothing"},
		{true, 2.f, 0.5f, 1.f, std::nanf(""), 0.5f, 0.f, "a step that is not a number: nothing"},
		{true, 2.f, 0.5f, 1.f, inf, 0.5f, 0.f, "an infinite step: nothing"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCTResourcePtr<oCAnimation> const animation = AnimTestAnimation(row.m_fDuration);
		// The keys span 0 to 2 s whatever the clip's duration, and x equals the time, so a motion
		// along x reads directly as seconds played.
		AnimTestAddTrack(*animation, "Root", {0.f, 2.f}, {AnimTestKey(0.f), AnimTestKey(2.f)});
		oCAnimPlayNode node;
		node.SetSkeleton(skeleton);
		node.SetAnimation(animation);
		node.m_bLoop = row.m_bLoop;
		node.m_eRootMotion = oSRootMotion::TranslationXZRotationY;
		node.m_fSpeed = row.m_fSpeed;
		// Both times begin at the same point, so the motion measured is that of the step alone:
		// 1.5 to 2 gives 0.5.
		node.m_fCurTime = node.m_fRootMotionTime = row.m_fStart;
		node.Update(AnimTestStep(row.m_fStep));
		EXPECT_NEAR(node.m_fCurTime, row.m_fTime, 1e-4f);
		oCLocalAnimPose pose;
		node.Compute(pose);
		ASSERT_EQ(pose.m_aKeys.GetLength(), 1u);
		EXPECT_NEAR(pose.m_oRootMotionDelta.m_v3Translation.m_fX, row.m_fMotion, 1e-4f);
	}
	// A node with no clip has duration 0. Update must leave the time as it is, not clamp or wrap
	// it against that.
	oCAnimPlayNode idle;
	EXPECT_EQ(idle.GetDuration(), 0.f);
	idle.m_fCurTime = 0.3f;
	idle.Update(AnimTestStep(1.f));
	EXPECT_EQ(idle.m_fCurTime, 0.3f) << "nothing to play";
}

// Children that show are updated and computed; the others are not.
TEST(AnimNode, LerpUsesOnlyTheChildrenThatShow)
{
	// m_uFirst and m_uSecond are the expected Compute counts, and without weights the Update
	// counts too. With weights both children are updated whatever the ratio.
	struct
	{
		float m_fRatio;
		bool m_bWeighted;
		unsigned m_uFirst, m_uSecond;
		float m_fX;
		char const* m_szWhy;
	} const rows[] = {
		{0.f, false, 1, 0, 1.f, "ratio 0: the first child alone"},
		{-0.5f, false, 1, 0, 1.f, "below 0 too"},
		{1.f, false, 0, 1, 3.f, "ratio 1: the second child alone"},
		{0.25f, false, 1, 1, 1.5f, "between: both"},
		{0.f, true, 1, 0, 1.f, "weighted, ratio 0: both updated, the first computed"},
		{1.f, true, 1, 1, 3.f, "weighted, ratio 1: both, at the bone's weight"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// New children for each row, since their counters are compared as absolute numbers.
		CAnimTestNode first, second;
		first.SetPose(2, 1.f);
		second.SetPose(2, 3.f);
		oCAnimLerpNode lerp;
		lerp.SetInputs(&first, &second);
		lerp.m_fRatio = row.m_fRatio;
		lerp.m_bWeighted = row.m_bWeighted;
		// One weight per key of the children's poses; a weighted Compute needs at least that many.
		lerp.m_afWeights.AddCopy(1.f);
		lerp.m_afWeights.AddCopy(1.f);
		lerp.Update(AnimTestStep(0.1f));
		EXPECT_EQ(first.m_uUpdates, row.m_bWeighted ? 1u : row.m_uFirst);
		EXPECT_EQ(second.m_uUpdates, row.m_bWeighted ? 1u : row.m_uSecond);
		oCLocalAnimPose pose;
		lerp.Compute(pose);
		EXPECT_EQ(first.m_uComputes, row.m_uFirst);
		EXPECT_EQ(second.m_uComputes, row.m_uSecond);
		ASSERT_EQ(pose.m_aKeys.GetLength(), 2u);
		EXPECT_NEAR(pose.m_aKeys[1].m_v3Translation.m_fX, row.m_fX, c_fNodeTolerance);
	}
}

// Each key is mixed by ratio × its weight: key 0 gives 1 + 0.5 × 1 × 2 = 2, key 1 gives 1 + 0.5 ×
// 0 × 2 = 1.
TEST(AnimNode, LerpWeightsAndEmptyInputs)
{
	CAnimTestNode first, second, nothing;
	first.SetPose(2, 1.f);
	second.SetPose(2, 3.f);
	oCAnimLerpNode lerp;
	lerp.SetInputs(&first, &second);
	lerp.m_fRatio = 0.5f;
	lerp.m_bWeighted = true;
	lerp.m_afWeights.AddCopy(1.f);
	lerp.m_afWeights.AddCopy(0.f);
	oCLocalAnimPose pose;
	lerp.Compute(pose);
	ASSERT_EQ(pose.m_aKeys.GetLength(), 2u);
	EXPECT_NEAR(pose.m_aKeys[0].m_v3Translation.m_fX, 2.f, c_fNodeTolerance) << "weight 1 × ratio 0.5";
	EXPECT_NEAR(pose.m_aKeys[1].m_v3Translation.m_fX, 1.f, c_fNodeTolerance) << "weight 0: the first child's key";

	// Leaves one weight for two keys. The node gives no pose at all rather than mixing just the
	// key it has a weight for.
	lerp.m_afWeights.RemoveLast();
	lerp.Compute(pose);
	EXPECT_TRUE(pose.IsEmpty()) << "weights that do not cover the keys";

	struct
	{
		oIAnimNode* m_pFirst;
		oIAnimNode* m_pSecond;
		bool m_bWeighted;
		char const* m_szWhy;
	} const rows[] = {
		{&nothing, &second, false, "an empty first pose"},
		{&first, &nothing, false, "an empty second pose"},
		{&nothing, &second, true, "weighted, an empty first pose"},
		{&first, nullptr, false, "no second child"},
		{nullptr, nullptr, false, "no children"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// The ratio is still 0.5, so both children are needed and one that is null or empty leaves
		// nothing to show.
		lerp.SetInputs(row.m_pFirst, row.m_pSecond);
		lerp.m_bWeighted = row.m_bWeighted;
		// Restores the count that RemoveLast reduced, and the pose gets two keys again. Otherwise
		// a row could pass because of the weights or of a pose that was already empty.
		lerp.m_afWeights.SetLength(2);
		pose.m_aKeys.SetLength(2);
		lerp.Update(AnimTestStep(0.1f));
		lerp.Compute(pose);
		EXPECT_TRUE(pose.IsEmpty());
	}
}

// The ratio moves by step / lerp time: 0.25 s gives 0.5, another 0.2 s gives 0.9, and the next
// would give 1.3 but stops at 1. Two ratios are kept, one that advances in each update and
// m_fRatio, which is copied from it once there are children.
TEST(AnimNode, AutoLerpReachesItsTargetAtOneOverTheLerpTime)
{
	CAnimTestNode first, second;
	oCAnimAutoLerpNode lerp;
	lerp.SetAutoLerpTime(0.5f);
	lerp.SetTargetRatio(1.f);
	lerp.Update(AnimTestStep(0.25f));
	EXPECT_EQ(lerp.m_fRatio, 0.f) << "without children the ratio does not follow";
	EXPECT_FLOAT_EQ(lerp.GetCurrentRatio(), 0.5f);
	lerp.SetInputs(&first, &second);
	lerp.Update(AnimTestStep(0.2f));
	EXPECT_FLOAT_EQ(lerp.m_fRatio, 0.9f);
	lerp.Update(AnimTestStep(0.2f));
	EXPECT_EQ(lerp.m_fRatio, 1.f) << "reached exactly, not overshot";
	// The ratio moves before the children are updated. The update to 0.9 reaches both; the one
	// that arrives at 1 reaches only the second.
	EXPECT_EQ(first.m_uUpdates, 1u) << "the first child stops once the ratio is 1";
	EXPECT_EQ(second.m_uUpdates, 2u);

	lerp.SetAutoLerpTime(0.f);
	lerp.SetTargetRatio(0.25f);
	// A zero step moves a ratio by nothing at any finite rate, so this passes only if a lerp time
	// of 0 is treated as a jump and not divided by.
	lerp.Update(AnimTestStep(0.f));
	EXPECT_EQ(lerp.m_fRatio, 0.25f) << "no lerp time: at once, even on a zero step";
	lerp.SetAutoLerpTime(-1.f);
	lerp.SetTargetRatio(0.75f);
	lerp.Update(AnimTestStep(0.1f));
	EXPECT_EQ(lerp.m_fRatio, 0.75f) << "a negative time too, rather than running away";
}

// Entries run from oldest to newest, and each is mixed by its weight over the result of those
// before it. A weight grows by step / duration, and an entry that reaches 1 hides all older ones,
// which are then removed.
TEST(AnimNode, MultiBlendFadesTheNewestInAndDropsWhatItCovers)
{
	CAnimTestNode a, b, c;
	a.SetPose(1, 0.f);
	b.SetPose(1, 1.f);
	c.SetPose(1, 5.f);
	oCAnimMultiBlendNode blend;
	oCLocalAnimPose pose;
	blend.Compute(pose);
	EXPECT_TRUE(pose.IsEmpty()) << "nothing yet";

	EXPECT_EQ(blend.BlendTo(&a, 0.f).m_fWeight, 1.f) << "no duration: shown at once";
	blend.BlendTo(&b, 0.5f);
	blend.Update(AnimTestStep(0.25f));
	ASSERT_EQ(blend.GetEntryCount(), 2u);
	EXPECT_EQ(blend.GetEntry(1).m_fWeight, 0.5f);
	blend.Compute(pose);
	// A stands at x = 0 and B at 1 with weight 0.5, which gives 0.5.
	EXPECT_NEAR(pose.m_aKeys[0].m_v3Translation.m_fX, 0.5f, c_fNodeTolerance);
	blend.Update(AnimTestStep(0.25f));
	// Weights move and covered entries go before the children are updated. That is why A's count
	// stays at 1 while B's becomes 2.
	ASSERT_EQ(blend.GetEntryCount(), 1u) << "A goes in the update where B reaches 1";
	EXPECT_EQ(blend.GetEntry(0).m_pNode, &b);
	EXPECT_EQ(a.m_uUpdates, 1u) << "and is not updated by it";
	EXPECT_EQ(b.m_uUpdates, 2u);
	blend.Compute(pose);
	EXPECT_NEAR(pose.m_aKeys[0].m_v3Translation.m_fX, 1.f, c_fNodeTolerance);

	// A half-covered older entry asked again comes on top at the share it showed.
	blend.BlendTo(&a, 1.f);
	blend.Update(AnimTestStep(0.5f)); // [B 1, A 0.5]
	oCLocalAnimPose before;
	blend.Compute(before);
	// The order changes from [B, A] to [A, B]. B was seen through A's 0.5, so it gets weight 0.5
	// on top, and x is 0.5 both before and after. The rate is 1 / duration: 0.5 s gives 2, then
	// 0.25 s gives 4.
	oCAnimBlendingEntry& again = blend.BlendTo(&b, 0.5f);
	EXPECT_EQ(&again, &blend.GetEntry(1)) << "moved to the newest place";
	EXPECT_EQ(again.m_fWeight, 0.5f) << "1 × (1 − 0.5)";
	EXPECT_EQ(again.m_fRate, 2.f);
	EXPECT_EQ(&blend.BlendTo(&b, 0.25f), &again) << "the newest entry only changes its rate";
	EXPECT_EQ(again.m_fRate, 4.f);
	// A zero step leaves the weights where they are, so the poses compared differ only by the
	// order of the entries.
	blend.Update(AnimTestStep(0.f));
	blend.Compute(pose);
	EXPECT_NEAR(pose.m_aKeys[0].m_v3Translation.m_fX, before.m_aKeys[0].m_v3Translation.m_fX, c_fNodeTolerance)
		<< "the pose does not jump";

	blend.BlendTo(&c, 1.f);
	// Takes out the middle of [A, B, C]; the entries on both sides stay.
	blend.ClearReferenceTo(&b);
	ASSERT_EQ(blend.GetEntryCount(), 2u);
	blend.ClearReferenceTo(&a);
	blend.ClearReferenceTo(&c);
	EXPECT_EQ(blend.GetEntryCount(), 0u);
	// A new, empty pose, so its key can only come from what the node kept. C was never computed,
	// so that is still the mix of A and B.
	oCLocalAnimPose last;
	blend.Compute(last);
	ASSERT_EQ(last.m_aKeys.GetLength(), 1u) << "no entry: the pose of the previous computation";
	EXPECT_NEAR(last.m_aKeys[0].m_v3Translation.m_fX, pose.m_aKeys[0].m_v3Translation.m_fX, c_fNodeTolerance);
}

// Taking a child out before destroying it leaves the parent sound.
TEST(AnimNode, ChildrenTakenOutBeforeTheyGoAreNeverRead)
{
	oCAnimMultiBlendNode blend;
	oCAnimLerpNode lerp;
	// On the heap, so it can be destroyed halfway through the test while both parents live on.
	CAnimTestNode* child = new CAnimTestNode;
	child->SetPose(3, 2.f);
	CAnimTestNode other;
	blend.BlendTo(child, 0.f);
	// After 0.1 s of a 1 s fade the second entry has weight 0.1, so the child is still in use when
	// it is taken out.
	blend.BlendTo(&other, 1.f);
	lerp.SetInputs(child, &other);
	oCLocalAnimPose pose;
	blend.Update(AnimTestStep(0.1f));
	blend.Compute(pose);
	// Both references have to go before the delete: the parents hold pointers to children they do
	// not own, and nothing tells them when one is destroyed.
	blend.ClearReferenceTo(child);
	lerp.SetInputs(nullptr, nullptr);
	delete child;
	blend.Update(AnimTestStep(0.1f));
	blend.Compute(pose);
	lerp.Update(AnimTestStep(0.1f));
	lerp.Compute(pose);
	EXPECT_TRUE(pose.IsEmpty());
	EXPECT_EQ(blend.GetEntryCount(), 1u);
}

// Every node class comes from the registry, copies included; a copy of a node
// that owns parts (entries, players) uses its own.
TEST(AnimNode, RegistryCreatesAndCopiesEveryNode)
{
	struct
	{
		oIMetaClass const* m_pClass;
		unsigned m_uId;
	} const rows[] = {
		{oCTRegisterClass<oCAnimEvalNode>::MetaClass(), 6148},
		{oCTRegisterClass<oCAnimPlayNode>::MetaClass(), 262706024},
		{oCTRegisterClass<oCAnimLerpNode>::MetaClass(), 49653756},
		{oCTRegisterClass<oCAnimAutoLerpNode>::MetaClass(), 51353945},
		{oCTRegisterClass<oCAnimMultiBlendNode>::MetaClass(), 262708749},
		{oCTRegisterClass<oCAnimBlendNode>::MetaClass(), 1941963},
		{oCTRegisterClass<oCAnimQuadDirBlendNode>::MetaClass(), 263057995},
		{oCTRegisterClass<oCAnimQuadDirTwoSpeedBlendNode>::MetaClass(), 263229485},
	};
	for (auto const& row : rows)
	{
		ASSERT_NE(row.m_pClass, nullptr);
		SCOPED_TRACE(row.m_uId);
		oIAnimNode* made = static_cast<oIAnimNode*>(row.m_pClass->CreateObject());
		ASSERT_NE(made, nullptr);
		EXPECT_EQ(made->GetClassId(), row.m_uId);
		EXPECT_EQ(made->GetMetaClass(), row.m_pClass);
		// The class object is handed the base pointer and has to copy the full derived type behind
		// it.
		oIAnimNode* copy = static_cast<oIAnimNode*>(row.m_pClass->CopyCreateObject(made));
		ASSERT_NE(copy, nullptr);
		// Objects created through a class object are returned to the same one, not to a plain
		// delete. The copy goes first, and the original must still be whole after that.
		row.m_pClass->DestroyObject(copy);
		row.m_pClass->DestroyObject(made);
	}
	EXPECT_EQ(oCTRegisterClass<oIAnimNode>::MetaClass()->CreateObject(), nullptr) << "the interface is abstract";

	CAnimTestNode child;
	oCAnimMultiBlendNode blend;
	blend.BlendTo(&child, 0.5f);
	{
		oCAnimMultiBlendNode copy(blend);
		ASSERT_EQ(copy.GetEntryCount(), 1u);
		EXPECT_NE(&copy.GetEntry(0), &blend.GetEntry(0)) << "entries of its own";
		EXPECT_EQ(copy.GetEntry(0).m_pNode, &child) << "for the same child";
	}
	EXPECT_EQ(blend.GetEntry(0).m_fRate, 2.f) << "the original's entries outlive the copy";

	oCAnimQuadDirBlendNode quad;
	quad.SetSkeleton(ThreeBones());
	oCAnimQuadDirBlendNode quadCopy(quad);
	// The inner lerp points at players inside the same object. A plain memberwise copy would leave
	// the copy's lerp on the original's players, which breaks once the original is gone.
	EXPECT_EQ(quadCopy.GetLerp().GetFirst(), &quadCopy.GetMainPlayer());
	EXPECT_EQ(quadCopy.GetLerp().GetSecond(), &quadCopy.GetSecondaryPlayer());
	oCAnimQuadDirTwoSpeedBlendNode gaits;
	gaits.SetSkeleton(ThreeBones());
	oCAnimQuadDirTwoSpeedBlendNode gaitsCopy(gaits);
	// The same rule one level down: each gait is itself a four-way node, so its inner pointers
	// must follow the copy too.
	EXPECT_EQ(gaitsCopy.GetSlowNode().GetLerp().GetFirst(), &gaitsCopy.GetSlowNode().GetMainPlayer());
}

// Values run from 0 without gaps and the ids are consecutive from a fixed base, so a value can
// serve as an index into the labels.
TEST(AnimNode, RootMotionModesAreARegisteredEnumeration)
{
	auto const* meta = dynamic_cast<oCEnumMetaClass const*>(oSTMetaTypeOf<oSRootMotion::EType>::Get());
	ASSERT_NE(meta, nullptr);
	EXPECT_EQ(oTestStr(meta->GetName()), "oSRootMotion");
	EXPECT_EQ(oTestStr(meta->GetLabel()), "Root Motion");
	char const* const labels[] = {"None", "Translation XZ, Rotation Y", "Translation XZ, No Rotation"};
	ASSERT_EQ(meta->GetEnumValuesCount(), 3u);
	for (unsigned i = 0; i < 3; ++i)
	{
		EXPECT_EQ(meta->GetEnumValue(i)->GetValue(), int(i));
		EXPECT_EQ(meta->GetEnumValue(i)->GetId(), 275484255u + i);
		EXPECT_EQ(oTestStr(meta->GetEnumValue(i)->GetLabel()), labels[i]);
		EXPECT_EQ(oTestStr(oSRootMotion::GetLabel(i)), labels[i]);
	}
	// One past the last value: the lookup must return an empty label rather than read beyond the
	// table.
	EXPECT_TRUE(oSRootMotion::GetLabel(3).IsEmpty());
}
