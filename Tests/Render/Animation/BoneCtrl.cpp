/*
 * Checks the matrix that each of three bone controllers gives for its bone: one at a fixed offset,
 * one rocking with time, one turned to a target. A case builds the two-bone skeleton and a pose,
 * binds a controller with SetBone, sets its inputs and compares GetMatrix with a matrix worked out
 * beforehand. The number of pose matrices passed in is itself an input, since a controller that
 * needs a matrix the buffer lacks gives back its stored one. The last case makes controllers
 * through the class registry and follows the skeleton's reference count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnimationTestSupport.h"
#include "Reflection/oMetaClass.h"
#include "Render/Animation/oBoneCtrl.h"
#include "Render/Meshes/oSkeleton.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Threading/oScheduler.h"

namespace
{
	// A root and a child whose local bind pose is turned a quarter about X
	// and moved up by 0.5.
	oCTResourcePtr<oCSkeleton> TwoBones()
	{
		oCTResourcePtr<oCSkeleton> skeleton = g_oSkeletonLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		skeleton->BeginModification();
		skeleton->_AddBone(oCTStrLiteral<char>("Root"));
		oCBone& child = skeleton->_AddBone(oCTStrLiteral<char>("Child"));
		child.m_uParent = 0;
		oCMatrix4 bind;
		bind.SetOrientation(oCQuaternion(std::sqrt(0.5f), 0.f, 0.f, std::sqrt(0.5f)));
		bind.SetTranslation(oCVec3(0.f, 0.5f, 0.f));
		child._SetLocalBindPoseMatrix(bind);
		skeleton->EndModification();
		return skeleton;
	}

	// The pose: the root turned a quarter about Z at (1, 2, 3), the child at (4, 5, 6).
	std::vector<oCMatrix4> Pose()
	{
		std::vector<oCMatrix4> pose(2);
		pose[0].SetOrientation(AnimTestKey(0.f, 90.f).m_qRotation);
		pose[0].SetTranslation(oCVec3(1.f, 2.f, 3.f));
		pose[1].SetTranslation(oCVec3(4.f, 5.f, 6.f));
		return pose;
	}

	// The count is separate from the vector so that a case can withhold matrices: 0 hides the
	// root's, 1 leaves the root's but hides the child's.
	oCTBuffer<oCMatrix4 const> Buffer(std::vector<oCMatrix4> const& m, size_t count)
	{
		return oCTBuffer<oCMatrix4 const>(m.data(), unsigned(count));
	}

	// A translation found nowhere in the pose or the skeleton, so a result equal to it can only be
	// the stored matrix.
	oCMatrix4 Stored()
	{
		oCMatrix4 m;
		m.SetTranslation(oCVec3(7.f, 7.f, 7.f));
		return m;
	}

	void ExpectMatrixNear(oCMatrix4 const& a, oCMatrix4 const& b)
	{
		for (int r = 0; r < 4; ++r)
			for (int c = 0; c < 4; ++c)
				EXPECT_NEAR(a(r, c), b(r, c), 1e-5f) << r << "," << c;
	}
}

TEST(BoneCtrl, FixedControllerTable)
{
	oCTResourcePtr<oCSkeleton> const skeleton = TwoBones();
	std::vector<oCMatrix4> const pose = Pose();
	oCMatrix4 moved = Stored();
	// (1, 2, 3) from the root's pose plus (0, 0.5, 0) from the child's bind pose. Had the root's
	// quarter turn about Z been applied to the offset, the 0.5 would land on x and y would stay 2.
	moved.SetTranslation(oCVec3(1.f, 2.5f, 3.f));
	struct
	{
		unsigned m_uBone;
		bool m_bReference;
		size_t m_uMatrices;
		oCMatrix4 m_mExpected;
		char const* m_szWhy;
	} const rows[] = {
		{1, true, 2, moved, "the parent's translation plus the reference's local bind translation, unrotated"},
		{0, true, 2, Stored(), "a root keeps its stored matrix"},
		{1, false, 2, Stored(), "no reference bone: the stored matrix"},
		{5, true, 2, Stored(), "a bone past the skeleton: the stored matrix"},
		{1, true, 0, Stored(), "no matrix for the parent: the stored matrix, nothing read"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCFixedBoneCtrl ctrl;
		ctrl.SetBone(skeleton, row.m_uBone);
		ctrl.SetMatrix(Stored());
		// The reference is the child in each row that has one, so the root and out-of-range rows
		// fall back because of m_uBone, not for want of a reference.
		ctrl.SetReferenceBone(row.m_bReference ? &skeleton->GetBone(1) : nullptr);
		EXPECT_EQ(*ctrl.GetMatrix(Buffer(pose, row.m_uMatrices)), row.m_mExpected);
	}
	oCFixedBoneCtrl unbound;
	unbound.SetMatrix(Stored());
	EXPECT_EQ(*unbound.GetMatrix(Buffer(pose, 2)), Stored()) << "no skeleton";
	EXPECT_FALSE(unbound.IsLocal());
	EXPECT_FALSE(unbound.PrecomputeWorldMatrix());
}

TEST(BoneCtrl, RotateControllerRocksAboutZBeforeTheBindPose)
{
	oCTResourcePtr<oCSkeleton> const skeleton = TwoBones();
	std::vector<oCMatrix4> const pose = Pose();
	float const pi = 3.14159265f;
	struct
	{
		// The three points fit 0.3 * cos(15 t): at t = pi / 30 the cosine's angle is pi / 2, at pi
		// / 15 it is pi.
		float m_fTime, m_fAngle;
	} const rows[] = {{0.f, 0.3f}, {pi / 30.f, 0.f}, {pi / 15.f, -0.3f}};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_fTime);
		oCRotateBoneCtrl ctrl;
		ctrl.SetBone(skeleton, 1);
		oSTime time;
		time.SetCurrent(row.m_fTime);
		ctrl.Update(time);
		EXPECT_EQ(ctrl.GetTime(), row.m_fTime);
		// An empty buffer is enough: this controller works from the skeleton's bind pose and the
		// time, not from the pose.
		oCMatrix4 const result = *ctrl.GetMatrix(Buffer(pose, 0));
		ExpectSameOrientation(ctrl.GetRotation(), AnimTestKey(0.f, row.m_fAngle * 180.f / pi).m_qRotation, 1e-5f);
		// The rocking first, then the bone's local bind pose.
		oCMatrix4 rock, expected;
		rock.SetOrientation(ctrl.GetRotation());
		expected.Mul(skeleton->GetBone(1).GetLocalBindPoseMatrix(), rock);
		ExpectMatrixNear(result, expected);
		// The bind translation comes after the rocking and is not swung by it. In the opposite
		// order y would be 0.5 * cos(0.3), about 0.478, at time 0.
		EXPECT_NEAR(result.GetTranslation().m_fY, 0.5f, 1e-6f);
	}
	oCRotateBoneCtrl unbound;
	EXPECT_EQ(*unbound.GetMatrix(Buffer(pose, 2)), oCMatrix4()) << "no skeleton: the stored matrix";
	EXPECT_TRUE(unbound.IsLocal());
}

TEST(BoneCtrl, LookAtTurnsTheBoneToAWorldTargetThroughTheFrame)
{
	oCTResourcePtr<oCSkeleton> const skeleton = TwoBones();
	std::vector<oCMatrix4> pose = Pose();
	pose[1].SetTranslation(oCVec3(0.f, 1.f, 0.f));
	// The skeleton stands at (10, 0, 0) turned a quarter about Y: its +x
	// points along world −z.
	oCBasic3dGraphNode frame;
	oCQuaternion y90;
	y90.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), 3.14159265f * 0.5f);
	frame.SetRotation(y90);
	frame.SetTranslation(oCVec3(10.f, 0.f, 0.f));
	frame.SetLocalTransformAsWorld();

	oCBoneCtrlLookAt ctrl;
	ctrl.SetBone(skeleton, 1);
	ctrl.SetFrameNode(&frame);
	// Less the node's (10, 0, 0) the target is (0, 1, -3); undoing the turn makes it (3, 1, 0),
	// and less the bone's (0, 1, 0) it is (3, 0, 0), so the at axis must be (1, 0, 0).
	ctrl.SetTarget(oCVec3(10.f, 1.f, -3.f)); // object (3, 1, 0): straight along +x from the bone
	oCMatrix4 const result = *ctrl.GetMatrix(Buffer(pose, 2));
	EXPECT_NEAR(result.GetAt().m_fX, 1.f, 1e-5f);
	EXPECT_NEAR(result.GetAt().m_fY, 0.f, 1e-5f);
	EXPECT_NEAR(result.GetAt().m_fZ, 0.f, 1e-5f);
	EXPECT_NEAR(result.GetUp().m_fY, 1.f, 1e-5f) << "up stays as near +y as it can";
	EXPECT_EQ(result.GetTranslation(), oCVec3(0.f, 1.f, 0.f)) << "the bone's translation is kept";
	EXPECT_FALSE(ctrl.IsLocal());
	EXPECT_TRUE(ctrl.PrecomputeWorldMatrix());

	// A target on the bone: a zero direction, the fall-back orientation, no NaN.
	ctrl.SetFrameNode(nullptr);
	// Without a frame node the target is read in the skeleton's own space, where it equals the
	// bone's translation.
	ctrl.SetTarget(oCVec3(0.f, 1.f, 0.f));
	oCMatrix4 const same = *ctrl.GetMatrix(Buffer(pose, 2));
	oCMatrix4 fallback;
	fallback.SetOrientation(oCQuaternion::FromAtAndUp(oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f)));
	fallback.SetTranslation(oCVec3(0.f, 1.f, 0.f));
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
			EXPECT_TRUE(std::isfinite(same(r, c)));
	ExpectMatrixNear(same, fallback);

	// No matrix for the bone: the stored matrix.
	oCBoneCtrlLookAt fresh;
	// The single matrix passed below belongs to bone 0, so bone 1 has none.
	fresh.SetBone(skeleton, 1);
	EXPECT_EQ(*fresh.GetMatrix(Buffer(pose, 1)), oCMatrix4());
}

// The registry builds and copies every controller; a copy holds the skeleton too.
TEST(BoneCtrl, RegistryCreatesAndCopiesControllers)
{
	oCTResourcePtr<oCSkeleton> const skeleton = TwoBones();
	oIMetaClass const* classes[] = {oCTRegisterClass<oCFixedBoneCtrl>::MetaClass(), oCTRegisterClass<oCRotateBoneCtrl>::MetaClass(),
		oCTRegisterClass<oCBoneCtrlLookAt>::MetaClass()};
	unsigned const ids[] = {5642, 5646, 5649};
	for (unsigned i = 0; i < 3; ++i)
	{
		ASSERT_NE(classes[i], nullptr);
		oIBoneCtrl* made = static_cast<oIBoneCtrl*>(classes[i]->CreateObject());
		ASSERT_NE(made, nullptr);
		EXPECT_EQ(made->GetClassId(), ids[i]);
		made->SetBone(skeleton, 1);
		// Read after SetBone, so it already counts the hold of made; the copy must add exactly one
		// more.
		unsigned const refs = skeleton->GetRefCount();
		oIBoneCtrl* copy = static_cast<oIBoneCtrl*>(classes[i]->CopyCreateObject(made));
		ASSERT_NE(copy, nullptr);
		EXPECT_EQ(copy->GetSkeleton().Get(), skeleton.Get());
		EXPECT_EQ(copy->GetBone(), 1u);
		EXPECT_EQ(skeleton->GetRefCount(), refs + 1);
		classes[i]->DestroyObject(copy);
		classes[i]->DestroyObject(made);
	}
	EXPECT_EQ(oCTRegisterClass<oIBoneCtrl>::MetaClass()->CreateObject(), nullptr) << "the base is abstract";
}
