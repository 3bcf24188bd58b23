// The skeleton operations built on one-shot evaluations of an animation.

#include <gtest/gtest.h>

#include <vector>

#include "Animation/AnimationTestSupport.h"
#include "Math/GeometryRecorder.h"
#include "Render/Animation/oAnimNode.h"
#include "Spatial/oTriangleMesh.h"
#include "Spatial/oVertexLayer.h"

namespace
{
	oCMatrix4 OneShotTranslation(float x, float y, float z)
	{
		oCMatrix4 m;
		m.SetTranslation(oCVec3(x, y, z));
		return m;
	}

	// A root and a child one unit up its Y, both skinned under their names.
	oCTResourcePtr<oCSkeleton> OneShotArm()
	{
		// Parents are indices into this list, so "Hand" names "Root" by its position 0.
		oCTResourcePtr<oCSkeleton> skeleton = AnimTestSkeleton({{"Root", c_uNoBone}, {"Hand", 0}});
		skeleton->GrabBone(1)._SetLocalBindPoseMatrix(OneShotTranslation(0.f, 1.f, 0.f));
		// The root comes first because the hand's world matrix is built on the root's. Within a
		// bone, the inverse is derived from the world matrix, so that has to be computed before
		// it.
		for (unsigned i = 0; i < 2; ++i)
		{
			oCBone& bone = skeleton->GrabBone(i);
			bone._CalcWorldBindPoseMatrixFromLocal();
			bone._CalcInverseBindPoseMatrix();
			bone.m_sSkinningName = bone.GetName();
		}
		// Runs after the loop, since the bounds are taken from the finished bind pose.
		skeleton->RecomputeBindPoseBounding();
		return skeleton;
	}

	// The hand held one unit up its parent (a bone without track would take
	// an identity key).
	void AddRaisedHand(oCAnimation& animation)
	{
		AnimTestAddTrack(animation, "Hand", {0.f}, {oCAnimKeyTr(oCQuaternion(), oCVec3(0.f, 1.f, 0.f))});
	}
}

TEST(SkeletonAnimation, SoftSkinningAtATimeEqualsSkinningWithTheOneShotPose)
{
	oCTResourcePtr<oCSkeleton> const skeleton = OneShotArm();
	oCTResourcePtr<oCAnimation> const wave = AnimTestAnimation(1.f);
	AnimTestAddTrack(*wave, "Root", {0.f, 1.f}, {AnimTestKey(0.f), AnimTestKey(2.f, 90.f)});
	// The keys repeat the offset (0, 1, 0) because a track supplies the whole local transform.
	// With a rotation alone the hand would drop onto the root.
	AnimTestAddTrack(*wave, "Hand", {0.f, 1.f},
		{oCAnimKeyTr(oCQuaternion(), oCVec3(0.f, 1.f, 0.f)), oCAnimKeyTr(AnimTestKey(0.f, -45.f).m_qRotation, oCVec3(0.f, 1.f, 0.f))});

	oSTriangleMesh source;
	// The "Mesh:" prefix is stripped when binding, so these names match the skinning names "Root"
	// and "Hand".
	source.m_asBoneNames.AddCopy(oCTString<char>("Mesh:Root"));
	source.m_asBoneNames.AddCopy(oCTString<char>("Mesh:Hand"));
	oSVertex* v = source.AddVertices(2);
	v[0].m_v3Position = oCVec3(0.5f, 0.5f, 0.f);
	v[0].m_v3Normal = oCVec3(1.f, 0.f, 0.f);
	v[1].m_v3Position = oCVec3(0.f, 1.5f, 0.2f);
	v[1].m_v3Normal = oCVec3(0.f, 1.f, 0.f);
	oCSkinningVertexLayer* layer = source.AddVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
	ASSERT_NE(layer, nullptr);
	layer->m_aData[0] = {{0, 1, 0, 0}, {0.75f, 0.25f, 0.f, 0.f}};
	layer->m_aData[1] = {{1, 0, 0, 0}, {1.f, 0.f, 0.f, 0.f}};

	oSTriangleMesh once, cached;
	once.AddVertices(2);
	cached.AddVertices(2);
	// Takes no pose and no mapping, so it has to evaluate the animation and bind the mesh by
	// itself. The steps below do the same by hand at the same time, 0.3.
	skeleton->SoftSkinMeshNoCache(source, once, 0.3f, wave);

	oCWorldAnimPose pose;
	oCAnimEvalNode::ComuteWorldPoseOnce(skeleton, wave, 0.3f, pose);
	ASSERT_EQ(pose.m_amMatrices.GetLength(), 2u);
	oCMeshToSkeletonMapping mapping;
	ASSERT_TRUE(mapping.Bind(source, *skeleton));
	skeleton->SoftSkinMesh(source, cached, pose.m_amMatrices.GetBuffer(), mapping);
	for (unsigned i = 0; i < 2; ++i)
	{
		SCOPED_TRACE(i);
		GeometryRecorderNear(once.m_aVertices[i].m_v3Position, cached.m_aVertices[i].m_v3Position);
		GeometryRecorderNear(once.m_aVertices[i].m_v3Normal, cached.m_aVertices[i].m_v3Normal);
	}
	// Guards against a hollow match: if neither path moved anything, the comparisons above would
	// pass as well.
	EXPECT_GT((once.m_aVertices[1].m_v3Position - source.m_aVertices[1].m_v3Position).GetSquareNorm(), 0.01f)
		<< "the pose moved the mesh";

	oSTriangleMesh untouched;
	untouched.AddVertices(2)->m_v3Position = oCVec3(9.f, 9.f, 9.f);
	// The null animation yields no pose, and the destination must then keep its old vertices
	// rather than receive zeros or the bind pose.
	skeleton->SoftSkinMeshNoCache(source, untouched, 0.3f, oCTResourcePtr<oCAnimation>());
	{
		SCOPED_TRACE("no animation, no pose: nothing written");
		GeometryRecorderNear(untouched.m_aVertices[0].m_v3Position, oCVec3(9.f, 9.f, 9.f));
	}
}

// The root dips to x = −1 at 0.05 s and jumps to x = 5 at 0.15 s of a 0.25 s
// loop. Sampling at 0, 0.1, 0.2 and 0.3 (below 0.35; 0.3 loops to 0.05)
// meets the dip and never the jump (0.4 would loop to 0.15).
TEST(SkeletonAnimation, AnimationBoxSamplesEveryTenthBelowTheDurationPlusATenth)
{
	oCTResourcePtr<oCSkeleton> const skeleton = OneShotArm();
	oCTResourcePtr<oCAnimation> const dip = AnimTestAnimation(0.25f);
	// The zero keys at 0, 0.1, 0.12 and 0.18 fence in the two peaks: the dip lies between 0 and
	// 0.1, the jump between 0.12 and 0.18. The samples at 0.1 and 0.2 therefore read 0, and only
	// 0.3, looped to 0.05, reads -1.
	AnimTestAddTrack(*dip, "Root", {0.f, 0.05f, 0.1f, 0.12f, 0.15f, 0.18f, 0.25f},
		{AnimTestKey(0.f), AnimTestKey(-1.f), AnimTestKey(0.f), AnimTestKey(0.f), AnimTestKey(5.f), AnimTestKey(0.f), AnimTestKey(0.f)});
	AddRaisedHand(*dip);
	// Starts far larger than the result. If the samples were merged into the given box instead of
	// replacing it, the corners would stay at ±50.
	oCBox3 box = {oCVec3(-50.f, -50.f, -50.f), oCVec3(50.f, 50.f, 50.f)};
	skeleton->ComputeAnimBox(dip, box);
	GeometryRecorderNear(box.m_v3Min, oCVec3(-1.f, 0.f, 0.f), 1e-3f);
	{
		SCOPED_TRACE("the first sample sets the box; the hand is one up");
		GeometryRecorderNear(box.m_v3Max, oCVec3(0.f, 1.f, 0.f), 1e-3f);
	}

	oCBox3 const kept = {oCVec3(1.f, 2.f, 3.f), oCVec3(4.f, 5.f, 6.f)};
	oCBox3 same = kept;
	// Here -0.2 + 0.1 = -0.1, so even time 0 is not below the limit and the caller's box stays as
	// it was.
	dip->SetDuration(-0.2f);
	skeleton->ComputeAnimBox(dip, same);
	EXPECT_EQ(same.m_v3Min, kept.m_v3Min) << "duration + 0.1 not above 0: nothing sampled";
	EXPECT_EQ(same.m_v3Max, kept.m_v3Max);
	skeleton->ComputeAnimBox(oCTResourcePtr<oCAnimation>(), same);
	EXPECT_EQ(same.m_v3Min, kept.m_v3Min);
	// The limit is now 0 + 0.1, and time 0 lies below it: one sample is taken and replaces the
	// kept corners.
	dip->SetDuration(0.f);
	skeleton->ComputeAnimBox(dip, same);
	{
		SCOPED_TRACE("a zero duration still samples time 0");
		GeometryRecorderNear(same.m_v3Min, oCVec3(0.f, 0.f, 0.f));
	}
}

// Each bone's polyline runs through its positions at t0, every tenth after,
// and last at t1, placed by the world matrix.
TEST(SkeletonAnimation, OnionSkinsEndAtTheLastTime)
{
	oCTResourcePtr<oCSkeleton> const skeleton = OneShotArm();
	oCTResourcePtr<oCAnimation> const slide = AnimTestAnimation(1.f);
	// The root covers one unit in one second, so a point's X equals its sample time and can be
	// compared with the times in the table.
	AnimTestAddTrack(*slide, "Root", {0.f, 1.f}, {AnimTestKey(0.f), AnimTestKey(1.f)});
	AddRaisedHand(*slide);
	struct
	{
		float m_fT0, m_fT1;
		std::vector<float> m_afXs;
		char const* m_szWhy;
	} const rows[] = {
		{0.05f, 0.32f, {0.05f, 0.15f, 0.25f, 0.32f}, "the last sample at t1, not past it"},
		{0.f, 0.2f, {0.f, 0.1f, 0.2f}, "a tenth landing on t1 is not drawn twice"},
		{0.5f, 0.52f, {0.5f, 0.52f}, "closer than a tenth: the two ends"},
		{0.5f, 0.5f, {}, "t0 = t1: nothing"},
		{0.6f, 0.5f, {}, "t0 > t1: nothing"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		CGeometryRecorder r;
		// Keeps each polyline as one recorded call, which the count of one call per bone depends
		// on.
		r.m_bKeepPolylines = true;
		skeleton->ImRDrawAnimOnion(r, OneShotTranslation(0.f, 0.f, 5.f), slide, row.m_fT0, row.m_fT1, oColors::Cyan);
		if (row.m_afXs.empty())
		{
			EXPECT_TRUE(r.m_aCalls.empty());
			continue;
		}
		ASSERT_EQ(r.m_aCalls.size(), 2u) << "one polyline per bone";
		for (unsigned bone = 0; bone < 2; ++bone)
		{
			SGeometryDrawCall const& line = r.m_aCalls[bone];
			EXPECT_EQ(line.m_sName, "Line3d");
			EXPECT_EQ(line.m_oColor, oColors::Cyan);
			ASSERT_EQ(line.m_aPoints.size(), row.m_afXs.size());
			// X is the sample time, Y is the bone index because the hand is held one unit above
			// the root, and Z = 5 comes from the world matrix.
			for (unsigned k = 0; k < row.m_afXs.size(); ++k)
				GeometryRecorderNear(line.m_aPoints[k], oCVec3(row.m_afXs[k], float(bone), 5.f));
		}
	}
}

TEST(SkeletonAnimation, DrawingAtATimeDrawsTheOneShotPose)
{
	oCTResourcePtr<oCSkeleton> const skeleton = OneShotArm();
	oCTResourcePtr<oCAnimation> const slide = AnimTestAnimation(1.f);
	// The hand has no track and takes an identity key, so it sits on the root. That does not
	// matter here, since both drawings evaluate the same pose.
	AnimTestAddTrack(*slide, "Root", {0.f, 1.f}, {AnimTestKey(0.f), AnimTestKey(1.f, 90.f)});
	oCMatrix4 const world = OneShotTranslation(3.f, 0.f, 0.f);
	CGeometryRecorder atTime, direct;
	atTime.m_bKeepPolylines = direct.m_bKeepPolylines = true;
	// Has to evaluate the pose at 0.4 and draw it exactly as ImRDrawMatrices would, call for call
	// and point for point.
	skeleton->ImRDrawAtTime(atTime, world, slide, 0.4f, oColors::Green);
	oCWorldAnimPose pose;
	oCAnimEvalNode::ComuteWorldPoseOnce(skeleton, slide, 0.4f, pose);
	skeleton->ImRDrawMatrices(direct, pose.m_amMatrices.GetBuffer(), world, oColors::Green);
	// Two empty recordings would compare as equal, so the reference drawing must hold something
	// first. The size checks that follow keep the indexing in range.
	ASSERT_FALSE(direct.m_aCalls.empty());
	ASSERT_EQ(atTime.m_aCalls.size(), direct.m_aCalls.size());
	for (size_t i = 0; i < direct.m_aCalls.size(); ++i)
	{
		EXPECT_EQ(atTime.m_aCalls[i].m_sName, direct.m_aCalls[i].m_sName);
		ASSERT_EQ(atTime.m_aCalls[i].m_aPoints.size(), direct.m_aCalls[i].m_aPoints.size());
		for (size_t k = 0; k < direct.m_aCalls[i].m_aPoints.size(); ++k)
			GeometryRecorderNear(atTime.m_aCalls[i].m_aPoints[k], direct.m_aCalls[i].m_aPoints[k]);
	}
	CGeometryRecorder none;
	skeleton->ImRDrawAtTime(none, world, oCTResourcePtr<oCAnimation>(), 0.4f, oColors::Green);
	EXPECT_TRUE(none.m_aCalls.empty()) << "no pose, nothing drawn";
}
