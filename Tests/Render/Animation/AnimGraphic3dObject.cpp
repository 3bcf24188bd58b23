// The animated graphic object without GL: its shared step in the graph's
// scheduler, its per-frame update, manual poses, bounds, geometry changes,
// bone queries and what it hands the pipeline.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "AnimationTestSupport.h"
#include "RecordingDrawHandler.h"
#include "RecordingRenderModule.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Animation/oAnimBlendNode.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Scene/oWorldLocator.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	typedef oCTArrayScheduleStep<oCAnimGraphic3dObject, &oCAnimGraphic3dObject::_UpdateInternalAnimTree> oTAnimStep;

	oCQuaternion AboutZ(float degrees)
	{
		float const half = degrees * 3.14159265f / 360.f;
		return oCQuaternion(0.f, 0.f, std::sin(half), std::cos(half));
	}
	oCMatrix4 Matrix(oCQuaternion const& q, oCVec3 const& t)
	{
		oCMatrix4 m;
		oCAnimKeyTr(q, t).ToMatrix(m);
		return m;
	}
	bool SameMatrices(oCWorldAnimPose const& a, oCWorldAnimPose const& b)
	{
		return a.m_amMatrices.GetLength() == b.m_amMatrices.GetLength() &&
			   std::memcmp(a.m_amMatrices.GetData(), b.m_amMatrices.GetData(), a.m_amMatrices.GetLength() * sizeof(oCMatrix4)) == 0;
	}
	bool SameBox(oCBox3 const& a, oCBox3 const& b, float tolerance = 1e-5f)
	{
		oCVec3 const d0 = a.m_v3Min - b.m_v3Min, d1 = a.m_v3Max - b.m_v3Max;
		return std::fabs(d0.m_fX) <= tolerance && std::fabs(d0.m_fY) <= tolerance && std::fabs(d0.m_fZ) <= tolerance &&
			   std::fabs(d1.m_fX) <= tolerance && std::fabs(d1.m_fY) <= tolerance && std::fabs(d1.m_fZ) <= tolerance;
	}

	// Calls the blend node's events hand to the listener: it takes its
	// object out of the step from inside the object's own update.
	struct oSLeaveOnEnd
	{
		void OnEvent(oCAnimation const&, oSAnimBlendEvent::EType type, float)
		{
			if (type == oSAnimBlendEvent::End && m_pObject)
				m_pObject->UnregisterFromScheduler();
		}
		oCAnimGraphic3dObject* m_pObject = nullptr;
	};

	class AnimGraphic3dObject : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			m_oGraph.SetScheduler(&m_oScheduler);
			m_pSkeleton = Skeleton();
			// Mid turns from 0 to 90 degrees about z over a looping second.
			m_pTurn = AnimTestAnimation(1.f);
			AnimTestAddTrack(*m_pTurn, "Root", {0.f}, {oCAnimKeyTr()});
			AnimTestAddTrack(*m_pTurn, "Mid", {0.f, 1.f}, {oCAnimKeyTr(AboutZ(0.f), oCVec3(0.f, 1.f, 0.f)), oCAnimKeyTr(AboutZ(90.f), oCVec3(0.f, 1.f, 0.f))});
			AnimTestAddTrack(*m_pTurn, "Tip", {0.f}, {oCAnimKeyTr(oCQuaternion(), oCVec3(0.f, 1.f, 0.f))});
		}
		void TearDown() override
		{
			m_oGraph.GrabRootNode().DestroyAllChildren();
			for (oCAnimGraphic3dObject* object : m_apLoose)
				oDelete(object);
			m_pTurn.Clear();
			m_pSkeleton.Clear();
			oCGraphicResourceTest::TearDown();
		}

		// Root at the origin, Mid 1 above it, Tip 1 above Mid; each skinned by its name.
		static oCTResourcePtr<oCSkeleton> Skeleton(char const* second = "Mid")
		{
			oCTResourcePtr<oCSkeleton> skeleton = g_oSkeletonLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
			skeleton->BeginModification();
			char const* const names[3] = {"Root", second, "Tip"};
			for (unsigned i = 0; i < 3; ++i)
			{
				oCBone& bone = skeleton->_AddBone(oCTStr<char>(names[i]));
				bone._SetSkinningName(oCTStr<char>(names[i]));
				bone._SetParentId(i == 0 ? c_uNoBone : i - 1);
				bone._SetLocalBindPoseMatrix(Matrix(oCQuaternion(), oCVec3(0.f, i == 0 ? 0.f : 1.f, 0.f)));
			}
			for (unsigned i = 0; i < 3; ++i)
			{
				skeleton->GrabBone(i)._CalcWorldBindPoseMatrixFromLocal();
				skeleton->GrabBone(i)._CalcInverseBindPoseMatrix();
			}
			EXPECT_TRUE(skeleton->EndModification());
			return skeleton;
		}
		// One triangle (0, 0, 0) (1, 0, 0) (0, 2, 0) per list of mesh bone
		// names; the buffers' bone-to-vertex distance; the skeleton.
		static oCTResourcePtr<oCGeometry> Geometry(std::vector<std::vector<char const*>> const& meshes, float distance,
			oCTResourcePtr<oCSkeleton> const& skeleton)
		{
			oCTResourcePtr<oCGeometry> geometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			for (std::vector<char const*> const& bones : meshes)
			{
				oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
				oSTriangleMesh& mesh = buffer->GrabMeshes().GrabSingle();
				mesh.AddTriangleAndVertices(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 2.f, 0.f));
				for (char const* name : bones)
					mesh.m_asBoneNames.AddCopy(oCTString<char>(name));
				buffer->RecomputeBBox();
				buffer->SetMaxDistanceBoneToVx(distance);
				oCTResourcePtr<oCMesh> m = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
				m->SetMeshBuffer(buffer);
				geometry->_AddMesh(m);
			}
			geometry->SetSkeleton(skeleton);
			geometry->RecomputeBBox();
			return geometry;
		}
		oCTResourcePtr<oCGeometry> Geometry(float distance = 0.f) { return Geometry({{"Root", "Mid", "Tip"}}, distance, m_pSkeleton); }

		// A new object of that geometry on a new primary node.
		oCAnimGraphic3dObject* Place(oCTResourcePtr<oCGeometry> const& geometry)
		{
			oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
			m_oGraph.AttachToRootNode(*node);
			oCAnimGraphic3dObject* object = oNew<oCAnimGraphic3dObject>();
			object->SetGeometry(geometry);
			node->AttachObject(*object);
			m_oGraph._UpdateSceneGraph();
			return object;
		}
		oTAnimStep* Step() const { return static_cast<oTAnimStep*>(m_oScheduler.FindSingleStepByPriorityAndId(-10000, 5632)); }
		void Frame(float dt) { m_oScheduler.Run(AnimTestStep(dt)); }

		oCScheduler m_oScheduler;
		oCSceneGraph m_oGraph;
		oCTResourcePtr<oCSkeleton> m_pSkeleton;
		oCTResourcePtr<oCAnimation> m_pTurn;
		std::vector<oCAnimGraphic3dObject*> m_apLoose; // detached, deleted by TearDown
	};
} // namespace

// Every animated object of a graph is in one single-threaded step of
// priority -10000 and id 5632; the last one out takes the step away.
TEST_F(AnimGraphic3dObject, ObjectsShareOneStepThatLeavesWithTheLast)
{
	EXPECT_EQ(Step(), nullptr);
	oCAnimGraphic3dObject* a = Place(Geometry());
	oCAnimGraphic3dObject* b = Place(Geometry());
	ASSERT_NE(Step(), nullptr);
	EXPECT_EQ(m_oScheduler.GetStepsCount(), 1u);
	EXPECT_EQ(Step()->GetPriority(), oCAnimGraphic3dObject::c_iStepPriority);
	EXPECT_EQ(Step()->GetId(), oCAnimGraphic3dObject::c_uStepId);
	EXPECT_FALSE(Step()->IsMultiThreaded());
	EXPECT_TRUE(a->IsRegistered());
	EXPECT_TRUE(b->IsRegistered());

	oI3dGraphNode* node = a->GetNode();
	node->DetachObject(*a);
	m_apLoose.push_back(a);
	EXPECT_FALSE(a->IsRegistered());
	ASSERT_NE(Step(), nullptr) << "b is still in it";
	b->GetNode()->DetachObject(*b);
	m_apLoose.push_back(b);
	EXPECT_EQ(Step(), nullptr) << "the emptied step left the scheduler";
	EXPECT_EQ(m_oScheduler.GetStepsCount(), 0u);

	node->AttachObject(*a);
	m_apLoose.erase(m_apLoose.begin());
	EXPECT_TRUE(a->IsRegistered());
	EXPECT_NE(Step(), nullptr);
	// Without a scheduler nothing registers.
	oCSceneGraph lone;
	oCBasic3dGraphNode* other = oNew<oCBasic3dGraphNode>();
	lone.AttachToRootNode(*other);
	other->AttachObject(*b);
	m_apLoose.pop_back();
	EXPECT_FALSE(b->IsRegistered());
	lone.GrabRootNode().DestroyAllChildren();
}

// An object that leaves the step from inside its own update: the others
// are each updated once, none skipped.
TEST_F(AnimGraphic3dObject, AnObjectLeavingDuringItsUpdateSkipsNoOther)
{
	oCTResourcePtr<oCAnimation> blink = AnimTestAnimation(0.01f);
	AnimTestAddTrack(*blink, "Mid", {0.f}, {oCAnimKeyTr()});
	oCAnimGraphic3dObject* objects[3] = {Place(Geometry()), Place(Geometry()), Place(Geometry())};
	oSLeaveOnEnd leave;
	leave.m_pObject = objects[1];
	objects[1]->GrabBlendNode().SetEventCallback(oCAnimBlendNode::oTEventCall(&leave, &oSLeaveOnEnd::OnEvent));
	objects[0]->SetAnimation(m_pTurn, true, oSRootMotion::None);
	objects[1]->SetAnimation(blink, false, oSRootMotion::None);
	objects[2]->SetAnimation(m_pTurn, true, oSRootMotion::None);
	Frame(0.25f);
	EXPECT_FALSE(objects[1]->IsRegistered());
	EXPECT_NEAR(objects[0]->GetBlendNode().GetCurrentTime(), 0.25f, 1e-6f);
	EXPECT_NEAR(objects[2]->GetBlendNode().GetCurrentTime(), 0.25f, 1e-6f) << "the one after the leaver: once";
	Frame(0.25f);
	EXPECT_NEAR(objects[2]->GetBlendNode().GetCurrentTime(), 0.5f, 1e-6f);
	objects[1]->GrabBlendNode().SetEventCallback(oCAnimBlendNode::oTEventCall());
}

// The per-frame update: a step of 0 changes nothing; a playing animation
// poses the skeleton and bounds follow; no animation shows the bind pose.
TEST_F(AnimGraphic3dObject, TheUpdatePosesOrKeepsThePose)
{
	oCAnimGraphic3dObject* object = Place(Geometry(0.5f));
	oCWorldAnimPose bind;
	m_pSkeleton->GetBindPose(bind);
	EXPECT_TRUE(SameMatrices(object->GetPoseInUse(), bind)) << "set with the geometry";
	object->SetAnimation(m_pTurn, true, oSRootMotion::None);
	Frame(0.5f);
	// Mid turned 45 degrees: Tip one unit along its turned y.
	oCVec3 const tip = object->GetPoseInUse().m_amMatrices[2].GetTranslation();
	EXPECT_NEAR(tip.m_fX, -std::sqrt(0.5f), 1e-5f);
	EXPECT_NEAR(tip.m_fY, 1.f + std::sqrt(0.5f), 1e-5f);
	oCWorldAnimPose const posed = object->GetPoseInUse();
	oCBox3 const bounds = object->GetLocalBounds();
	EXPECT_NEAR(bounds.m_v3Min.m_fX, tip.m_fX - 0.5f, 1e-5f) << "the bone box grown by the distance";

	Frame(0.f);
	EXPECT_TRUE(SameMatrices(object->GetPoseInUse(), posed)) << "a zero step";
	EXPECT_TRUE(SameBox(object->GetLocalBounds(), bounds, 0.f));

	object->GrabBlendNode().Clear();
	Frame(0.1f);
	EXPECT_TRUE(SameMatrices(object->GetPoseInUse(), bind)) << "no current animation";
}

// A manual pose is shown instead of the object's own and takes it out of
// the step; after ClearManualPose the object shows its copy of that pose,
// back in the step, with bounds recomputed every frame.
TEST_F(AnimGraphic3dObject, AManualPoseIsShownAndKeptAsACopy)
{
	oCAnimGraphic3dObject* object = Place(Geometry(0.5f));
	std::vector<oCWorldAnimPose> owner(1);
	owner[0].m_amMatrices.SetLength(3);
	for (unsigned i = 0; i < 3; ++i)
		owner[0].m_amMatrices[i] = Matrix(oCQuaternion(), oCVec3(float(i), 0.f, 0.f));
	owner[0].m_b3Bounds = oCBox3(oCVec3(0.f, 0.f, 0.f), oCVec3(2.f, 0.f, 0.f));
	oCWorldAnimPose const shown = owner[0];

	object->UpdateManualWorldPose(owner[0]);
	EXPECT_FALSE(object->IsRegistered());
	EXPECT_EQ(&object->GetPoseInUse(), &owner[0]);
	EXPECT_TRUE(SameBox(object->GetLocalBounds(), oCBox3(oCVec3(-0.5f, -0.5f, -0.5f), oCVec3(2.5f, 0.5f, 0.5f))));
	// Animations asked for meanwhile change nothing seen.
	object->SetAnimation(m_pTurn, true, oSRootMotion::None);
	object->_UpdateInternalAnimTree(AnimTestStep(0.5f));
	EXPECT_TRUE(SameMatrices(object->GetPoseInUse(), shown));

	object->ClearManualPose();
	EXPECT_TRUE(object->IsRegistered());
	owner.clear(); // the owner's pose is gone
	EXPECT_TRUE(SameMatrices(object->GetPoseInUse(), shown));
	object->SetLocalBounds(oCBox3(oCVec3(5.f, 5.f, 5.f), oCVec3(6.f, 6.f, 6.f)));
	Frame(0.1f);
	EXPECT_TRUE(SameMatrices(object->GetPoseInUse(), shown)) << "still the manual pose, though an animation plays";
	EXPECT_TRUE(SameBox(object->GetLocalBounds(), oCBox3(oCVec3(-0.5f, -0.5f, -0.5f), oCVec3(2.5f, 0.5f, 0.5f)))) << "recomputed";
}

// Bounds from the pose in use: grown by the distance when there is one;
// otherwise moved by the geometry's centre and grown by its largest edge;
// the geometry's box for an empty bone box; the previous bounds for a pose
// that is not finite.
TEST_F(AnimGraphic3dObject, BoundsFollowTheBonesAndTheDistance)
{
	float const nan = std::numeric_limits<float>::quiet_NaN();
	float const inf = std::numeric_limits<float>::infinity();
	// The triangle's box: (0, 0, 0) to (1, 2, 0), centre (0.5, 1, 0), largest edge 2.
	struct
	{
		char const* m_szWhy;
		float m_fDistance;
		oCBox3 m_b3Bones;
		float m_fMatrixValue; // written into the first matrix
		oCBox3 m_b3Expected;
	} const cases[] = {
		{"a distance of 0.5", 0.5f, oCBox3(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 2.f, 0.f)), 1.f,
			oCBox3(oCVec3(-0.5f, -0.5f, -0.5f), oCVec3(1.5f, 2.5f, 0.5f))},
		{"no distance", 0.f, oCBox3(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 2.f, 0.f)), 1.f,
			oCBox3(oCVec3(-1.5f, -1.f, -2.f), oCVec3(3.5f, 5.f, 2.f))},
		{"no distance, no bone box", 0.f, oCBox3::Empty, 1.f, oCBox3(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 2.f, 0.f))},
		{"a matrix not a number", 0.5f, oCBox3(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 2.f, 0.f)), nan, oCBox3(oCVec3(7.f, 7.f, 7.f), oCVec3(8.f, 8.f, 8.f))},
		{"an infinite bone box", 0.5f, oCBox3(oCVec3(0.f, 0.f, 0.f), oCVec3(inf, 2.f, 0.f)), 1.f, oCBox3(oCVec3(7.f, 7.f, 7.f), oCVec3(8.f, 8.f, 8.f))},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCAnimGraphic3dObject* object = Place(Geometry(c.m_fDistance));
		oCWorldAnimPose pose;
		m_pSkeleton->GetBindPose(pose);
		pose.m_amMatrices[0].m_af[0][0] = c.m_fMatrixValue;
		pose.m_b3Bounds = c.m_b3Bones;
		object->SetLocalBounds(oCBox3(oCVec3(7.f, 7.f, 7.f), oCVec3(8.f, 8.f, 8.f)));
		object->UpdateManualWorldPose(pose);
		EXPECT_TRUE(SameBox(object->GetLocalBounds(), c.m_b3Expected));
		object->ClearManualPose();
	}
	// Without geometry: empty.
	oCAnimGraphic3dObject* object = Place(Geometry(0.f));
	object->RemoveGeometry();
	EXPECT_TRUE(oI3dObject::IsBoxEmpty(object->GetLocalBounds()));
}

// The first geometry with a skeleton gives it; a later one keeps it and is
// bound to it. RemoveGeometry drops the distance and the skeleton (the
// blend node keeps its own). A geometry without meshes leaves the bindings.
TEST_F(AnimGraphic3dObject, GeometryChangesKeepTheFirstSkeleton)
{
	oCAnimGraphic3dObject* object = Place(Geometry(0.5f));
	EXPECT_EQ(object->GetSkeleton().Get(), m_pSkeleton.Get());
	EXPECT_EQ(object->GetMaxDistanceBoneToVx(), 0.5f);
	oCTResourcePtr<oCSkeleton> other = Skeleton("Elbow");
	object->SetGeometry(Geometry({{"Tip"}, {"Elbow", "Mid"}}, 0.25f, other));
	EXPECT_EQ(object->GetSkeleton().Get(), m_pSkeleton.Get()) << "the first skeleton stays";
	ASSERT_EQ(object->GetMeshBindings().GetLength(), 2u) << "bound again, one per mesh";
	EXPECT_EQ(object->GetMeshBindings()[0].m_auMeshToSkeleton[0], 2u);
	ASSERT_EQ(object->GetMeshBindings()[1].m_auMeshToSkeleton.GetLength(), 2u);
	EXPECT_EQ(object->GetMeshBindings()[1].m_auMeshToSkeleton[0], c_uNoBone) << "not in the first skeleton: a partial binding";
	EXPECT_EQ(object->GetMeshBindings()[1].m_auMeshToSkeleton[1], 1u);
	EXPECT_EQ(object->GetMaxDistanceBoneToVx(), 0.25f);
	// A negative distance counts as none.
	object->ForceReplaceGeometry(Geometry({{"Root"}}, -1.f, m_pSkeleton));
	EXPECT_EQ(object->GetMaxDistanceBoneToVx(), 0.f);

	object->RebuildMeshToSkeletonBinding(*g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4)));
	EXPECT_EQ(object->GetMeshBindings().GetLength(), 1u) << "no meshes: nothing changes";

	object->RemoveGeometry();
	EXPECT_EQ(object->GetSkeleton().Get(), nullptr);
	EXPECT_EQ(object->GetMaxDistanceBoneToVx(), 0.f);
	EXPECT_EQ(object->GetBlendNode().GetSkeleton().Get(), m_pSkeleton.Get());

	// Never given a skeleton: it draws its meshes as they are and never animates.
	oCAnimGraphic3dObject* plain = Place(Geometry(std::vector<std::vector<char const*>>(1), 0.f, oCTResourcePtr<oCSkeleton>()));
	EXPECT_EQ(plain->GetSkeleton().Get(), nullptr);
	plain->SetAnimation(m_pTurn, true, oSRootMotion::None);
	Frame(0.5f);
	EXPECT_TRUE(plain->GetPoseInUse().IsEmpty());
	oCRecordingHandler handler;
	std::vector<oCDrawPrimitive> const drawn = handler.Buffered(*plain);
	ASSERT_EQ(drawn.size(), 1u);
	EXPECT_EQ(drawn[0].m_pBoneData, nullptr);
	plain->RemoveGeometry();
	EXPECT_EQ(plain->GetSkeleton().Get(), nullptr);
}

// Bone queries on the pose in use: a bone outside the pose gives the
// object's origin, a pose without matrices the identity.
TEST_F(AnimGraphic3dObject, BoneQueriesStayInsideThePose)
{
	oCAnimGraphic3dObject* object = Place(Geometry());
	oCWorldAnimPose pose;
	pose.m_amMatrices.SetLength(2);
	pose.m_amMatrices[0] = Matrix(oCQuaternion(), oCVec3(0.f, 3.f, 0.f));
	pose.m_amMatrices[1] = Matrix(AboutZ(90.f), oCVec3(0.f, 1.f, 0.f));
	pose.m_b3Bounds = oCBox3(oCVec3(0.f, 1.f, 0.f), oCVec3(0.f, 3.f, 0.f));
	object->UpdateManualWorldPose(pose);
	oCMatrix4 const world = Matrix(oCQuaternion(), oCVec3(10.f, 0.f, 0.f));
	struct
	{
		char const* m_szWhy;
		unsigned m_uBone;
		oCVec3 m_v3Expected;
	} const cases[] = {
		{"turned a quarter: +x goes to +y", 1, oCVec3(10.f, 2.f, 0.f)},
		{"the root", 0, oCVec3(11.f, 3.f, 0.f)},
		{"the skeleton's bone the pose lacks", 2, oCVec3(10.f, 0.f, 0.f)},
		{"no bone", c_uNoBone, oCVec3(10.f, 0.f, 0.f)},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCVec3 const p = object->ComputeBonePosition(c.m_uBone, world, oCVec3(1.f, 0.f, 0.f));
		EXPECT_NEAR(p.m_fX, c.m_v3Expected.m_fX, 1e-5f);
		EXPECT_NEAR(p.m_fY, c.m_v3Expected.m_fY, 1e-5f);
		EXPECT_NEAR(p.m_fZ, c.m_v3Expected.m_fZ, 1e-5f);
	}
	oCMatrix4 const root = object->GetFirstRootBoneMatrix();
	EXPECT_EQ(std::memcmp(&root, &pose.m_amMatrices[0], sizeof(oCMatrix4)), 0);
	oCWorldAnimPose const none;
	object->UpdateManualWorldPose(none);
	oCMatrix4 const identity = object->GetFirstRootBoneMatrix();
	EXPECT_EQ(std::memcmp(&identity, &oCMatrix4::Identity, sizeof(oCMatrix4)), 0);
	EXPECT_EQ(object->ComputeBonePosition(0, world, oCVec3(1.f, 0.f, 0.f)), oCVec3(10.f, 0.f, 0.f));
	object->ClearManualPose();
}

// A world locator on an animated object binds the named bone and follows
// the pose shown, a manual one included.
TEST_F(AnimGraphic3dObject, WorldLocatorsFollowTheBonesOfThePoseShown)
{
	oCAnimGraphic3dObject* object = Place(Geometry());
	oCWorldAnimPose pose;
	pose.m_amMatrices.SetLength(3);
	for (unsigned i = 0; i < 3; ++i)
		pose.m_amMatrices[i] = Matrix(oCQuaternion(), oCVec3(0.f, float(i) * 2.f, 0.f));
	pose.m_b3Bounds = oCBox3(oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 4.f, 0.f));
	object->UpdateManualWorldPose(pose);

	oCWorldLocator mid;
	ASSERT_TRUE(mid.Init(*object, oCTStrLiteral<char>("Mid")));
	EXPECT_EQ(mid.GetBoneIndex(), 1);
	oCMatrix4 local;
	mid.ComputeLocalMatrix(local);
	EXPECT_EQ(local.GetRow(3), oCVec3(0.f, 2.f, 0.f));
	pose.m_amMatrices[1] = Matrix(oCQuaternion(), oCVec3(0.f, 5.f, 0.f));
	mid.ComputeLocalMatrix(local);
	EXPECT_EQ(local.GetRow(3), oCVec3(0.f, 5.f, 0.f)) << "read at each call, not at Init";

	oCWorldLocator none;
	EXPECT_FALSE(none.Init(*object, oCTStrLiteral<char>("Nobody"))) << "no locator and no bone of that name";
	object->ClearManualPose();
}

// The pipeline gets the pose's matrices, the skeleton and each mesh's
// binding as its remap; a bone the skeleton lacks stays unbound and the
// mesh still draws; a mesh that names no bone is not skinned.
TEST_F(AnimGraphic3dObject, InsertionHandsThePoseSkeletonAndBindings)
{
	oCAnimGraphic3dObject* object = Place(Geometry({{"Root", "Tip"}, {"Mid", "Missing"}, {}}, 0.f, m_pSkeleton));
	oCRecordingHandler handler;
	std::vector<oCDrawPrimitive> drawn = handler.Buffered(*object);
	ASSERT_EQ(drawn.size(), 3u);
	struct
	{
		std::vector<uint32_t> m_auRemap;
	} const meshes[] = {{{0u, 2u}}, {{1u, c_uNoBone}}, {{}}};
	for (unsigned i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		oCDrawPrimitive const& p = drawn[i];
		if (meshes[i].m_auRemap.empty())
		{
			EXPECT_EQ(p.m_pBoneData, nullptr);
			continue;
		}
		EXPECT_EQ(p.m_pBoneData, object->GetPoseInUse().m_amMatrices.GetData());
		EXPECT_EQ(p.m_uBoneCount, 3u);
		EXPECT_EQ(p.m_pSkeleton, m_pSkeleton.Get());
		EXPECT_EQ(p.m_pSkinMapping, &object->GetMeshBindings()[i]);
		ASSERT_EQ(p.m_uBoneRemapCount, meshes[i].m_auRemap.size());
		EXPECT_EQ(std::vector<uint32_t>(p.m_pBoneRemap, p.m_pBoneRemap + p.m_uBoneRemapCount), meshes[i].m_auRemap);
	}
	// A manual pose's own matrices.
	oCWorldAnimPose pose;
	m_pSkeleton->GetBindPose(pose);
	object->UpdateManualWorldPose(pose);
	drawn = handler.Buffered(*object);
	ASSERT_EQ(drawn.size(), 3u);
	EXPECT_EQ(drawn[0].m_pBoneData, pose.m_amMatrices.GetData());
	object->ClearManualPose();
}
