/*
 * Checks skeletons, poses, mesh binding, skinning, two-segment IK, serialization and debug drawing
 * against results worked out by hand. Typically Build adds bones with parent indices between
 * BeginModification and EndModification, GrabBone gives access to set bind matrices, and the
 * operation under test then runs on poses or meshes filled in by the test. Matrices act on row
 * vectors, so a bone's local matrix applies first and its parent's world matrix second. The
 * drawing tests at the end record calls in a CSkeletonRecorder and compare names, points and
 * colours. No skeleton is shared between tests; they have in common just helpers and constants.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Math/GeometryRecorder.h"
#include "Render/Meshes/oSkeleton.h"
#include "Spatial/oTriangleMesh.h"
#include "Spatial/oVertexLayer.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	constexpr float c_fTolerance = 1e-5f;
	// Sine and cosine of 45 degrees, the two non-zero parts of a quaternion for a 90 degree turn.
	// It has to stand above c_qY90 and c_qZ90, because dynamic initialisation within one source
	// file runs in order of definition.
	float const c_fHalfRoot2 = std::sqrt(0.5f);

	// Uses EXPECT rather than ASSERT, so one bad component doesn't hide the other two. Failures
	// are reported at the lines in here, not at the caller, which is why ExpectMatrix traces the
	// row number.
	void ExpectVec(oCVec3 const& v, float x, float y, float z)
	{
		EXPECT_NEAR(v.m_fX, x, c_fTolerance);
		EXPECT_NEAR(v.m_fY, y, c_fTolerance);
		EXPECT_NEAR(v.m_fZ, z, c_fTolerance);
	}

	// Rows 0-2 the axes, row 3 the translation.
	void ExpectMatrix(oCMatrix4 const& m, oCVec3 const (&rows)[4])
	{
		for (int r = 0; r < 4; ++r)
		{
			SCOPED_TRACE(r);
			ExpectVec(m.GetRow(r), rows[r].m_fX, rows[r].m_fY, rows[r].m_fZ);
			// The last column must be 0, 0, 0, 1, as in an affine matrix for row vectors: axes
			// ignore the translation and points pick it up.
			EXPECT_NEAR(m(r, 3), r == 3 ? 1.f : 0.f, c_fTolerance);
		}
	}

	// Bones named after their index, with the given parents.
	void Build(oCSkeleton& s, std::vector<unsigned> const& parents)
	{
		// A parent index may name a bone that is added later, as in {2, c_uNoBone, ...}. It is
		// stored as a plain number here, and the tests read the evaluation order only after
		// EndModification.
		s.BeginModification();
		for (unsigned i = 0; i < parents.size(); ++i)
			s._AddBone(oCTStr<char>(("B" + std::to_string(i)).c_str())).m_uParent = parents[i];
		s.EndModification();
	}

	// Components are in the order x, y, z, w, so the axis shows in which of the first three is
	// non-zero.
	oCQuaternion const c_qY90(0.f, c_fHalfRoot2, 0.f, c_fHalfRoot2);
	oCQuaternion const c_qZ90(0.f, 0.f, c_fHalfRoot2, c_fHalfRoot2);
}

// A root turned a quarter about Y and moved along X, a child up its Y, a
// grandchild along its X and a second child turned a quarter about Z:
// matrices worked out by hand (local first, then the parent's world).
TEST(Skeleton, WorldPoseOfAFourBoneTreeMatchesHandComputedMatrices)
{
	oCSkeleton s;
	Build(s, {c_uNoBone, 0, 0, 1});
	oCLocalAnimPose local;
	// There must be one key per bone, in bone index order; PosesWithMismatchedKeysAreEmpty shows
	// the pose coming out empty otherwise.
	local.m_aKeys.SetLength(4);
	local.m_aKeys[0] = oCAnimKeyTr(c_qY90, oCVec3(1.f, 0.f, 0.f));
	local.m_aKeys[1] = oCAnimKeyTr(oCQuaternion(), oCVec3(0.f, 2.f, 0.f));
	local.m_aKeys[2] = oCAnimKeyTr(c_qZ90, oCVec3(0.f, 0.f, 3.f));
	local.m_aKeys[3] = oCAnimKeyTr(oCQuaternion(), oCVec3(1.f, 0.f, 0.f));
	// The root itself is turned about Y. A delta multiplied by that turn would point along X, so
	// finding it still at (0, 0, 5) below proves it is passed through as it is.
	local.m_oRootMotionDelta = oCAnimKeyTr(oCQuaternion(), oCVec3(0.f, 0.f, 5.f));
	oCWorldAnimPose world;
	local.ComputeWorldPose(world, s);
	ASSERT_EQ(world.m_amMatrices.GetLength(), 4u);

	// A quarter turn about Y takes X to -Z and Z to X.
	oCVec3 const r0(0.f, 0.f, -1.f), r1(0.f, 1.f, 0.f), r2(1.f, 0.f, 0.f);
	ExpectMatrix(world.m_amMatrices[0], {r0, r1, r2, oCVec3(1.f, 0.f, 0.f)});
	ExpectMatrix(world.m_amMatrices[1], {r0, r1, r2, oCVec3(1.f, 2.f, 0.f)});
	// Bone 3 hangs under bone 1 at (1, 2, 0). Its local X offset of 1 becomes -1 along Z through
	// the turn inherited from the root, giving (1, 2, -1).
	ExpectMatrix(world.m_amMatrices[3], {r0, r1, r2, oCVec3(1.f, 2.f, -1.f)});
	// Z quarter (X to Y, Y to -X) followed by the root's turn.
	ExpectMatrix(world.m_amMatrices[2], {oCVec3(0.f, 1.f, 0.f), oCVec3(0.f, 0.f, 1.f), oCVec3(1.f, 0.f, 0.f), oCVec3(4.f, 0.f, 0.f)});
	// The bounds enclose the four bone positions (1, 0, 0), (1, 2, 0), (4, 0, 0) and (1, 2, -1),
	// taken per component.
	ExpectVec(world.m_b3Bounds.m_v3Min, 1.f, 0.f, -1.f);
	ExpectVec(world.m_b3Bounds.m_v3Max, 4.f, 2.f, 0.f);
	ExpectVec(world.m_mRootMotion.GetTranslation(), 0.f, 0.f, 5.f);
}

// Parents listed after their children still come first in the order, and
// the world pose follows it.
TEST(Skeleton, HierarchyOrderListsRootsThenEachChildsChildren)
{
	oCSkeleton s;
	Build(s, {2, c_uNoBone, c_uNoBone, 0, 1, 0});
	// The order goes level by level: roots 1 and 2, then 4 (under 1) and 0 (under 2), then 3 and 5
	// (both under 0). Siblings keep their index order.
	oCTVector<unsigned> const& order = s.GetConverter().m_auOrder;
	EXPECT_EQ(std::vector<unsigned>(order.begin(), order.end()), (std::vector<unsigned>{1, 2, 4, 0, 3, 5}));
	EXPECT_EQ(s.GetFirstRootBoneId(), 1u);

	oCTVector<oCTString<char>> names;
	// Unlike m_auOrder this list goes depth first, so each subtree stays together: B4 follows B1
	// before the second root B2 appears. The given string is repeated once per level of depth.
	s.GetHierarchySortedBones(names, oCTStrLiteral<char>("-"));
	std::vector<std::string> lines;
	for (oCTString<char> const& n : names)
		lines.emplace_back(n.GetPtr());
	EXPECT_EQ(lines, (std::vector<std::string>{"B1", "-B4", "B2", "-B0", "--B3", "--B5"}));

	oCLocalAnimPose local;
	local.m_aKeys.SetLength(6);
	// With one unit along X per bone and no turns, a bone's world X is the number of bones from
	// the root down to it. Bone 0 has parent 2, so a pass in plain index order would read the
	// parent's matrix before it was written.
	for (unsigned i = 0; i < 6; ++i)
		local.m_aKeys[i].m_v3Translation = oCVec3(1.f, 0.f, 0.f);
	oCWorldAnimPose world;
	local.ComputeWorldPose(world, s);
	ASSERT_EQ(world.m_amMatrices.GetLength(), 6u);
	EXPECT_FLOAT_EQ(world.m_amMatrices[3].GetTranslation().m_fX, 3.f); // 2, 0, 3
	EXPECT_FLOAT_EQ(world.m_amMatrices[4].GetTranslation().m_fX, 2.f); // 1, 4
}

TEST(Skeleton, FindBoneIdMatchesNamespacesAsStated)
{
	oCSkeleton s;
	s.BeginModification();
	// The order of these names carries the test. "Char:Hip" stands before the plain "Hip", so a
	// search for "Hip" gives 0 and not the exact match at 1. "Arm:" has nothing after its colon
	// and would strip to an empty name, which is the case the empty search guards.
	for (char const* name : {"Char:Hip", "Hip", "Rig:Hip", "Arm:", "Spine"})
		s._AddBone(oCTStr<char>(name));
	s.EndModification();
	struct
	{
		char const* m_szName;
		unsigned m_uExpected;
		char const* m_szWhy;
	} const rows[] = {
		{"Hip", 0, "without a namespace each bone is compared past its last ':'; the lower index wins"},
		{"Rig:Hip", 2, "with a namespace only the whole name matches"},
		{"Char:Hip", 0, "whole-name match"},
		{"rig:hip", c_uNoBone, "the comparison keeps case"},
		{"Arm:", 3, "a name ending in ':' matches whole"},
		{"Spine", 4, "a bone without a namespace is used whole"},
		{"", c_uNoBone, "an empty name finds nothing (not the stripped 'Arm:')"},
		{"Leg", c_uNoBone, "no such bone"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		EXPECT_EQ(s.FindBoneId(oCTStr<char>(row.m_szName)), row.m_uExpected) << row.m_szName;
	}
}

// Bind matches each mesh bone against the skinning names with namespaces stripped. The search
// starts at the mesh bone's own index modulo the bone count, so meshes listing their bones in
// skeleton order match at once, and equal names resolve by position. It returns false if a mesh
// bone stays unmatched but still fills the other entries.
TEST(Skeleton, BindSearchesFromTheMeshBonesIndexAndWraps)
{
	oCSkeleton s;
	s.BeginModification();
	// Bones 1 and 3 both strip to "Spine". Which one a mesh bone gets therefore depends on where
	// its search starts: index 0 meets bone 1 first, index 3 meets bone 3.
	for (char const* name : {"Root", "A:Spine", "Arm", "Spine"})
		s._AddBone(oCTStr<char>(name)).m_sSkinningName = oCTStr<char>(name);
	s.EndModification();
	struct
	{
		char const* m_szMeshBone;
		unsigned m_uExpected;
		char const* m_szWhy;
	} const rows[] = {
		{"X:Spine", 1, "namespaces stripped on both sides; bone 1 is met first from index 0"},
		{"Root", 0, "from index 1 the search wraps around to bone 0"},
		{"Arm", 2, "found at its own index"},
		{"Spine", 3, "two bones strip to Spine: the first met from index 3"},
		{"Missing", c_uNoBone, "no skinning name matches"},
		{"Arm", 2, "mesh bone 5 lies past the four bones: the search starts at 5 mod 4"},
	};
	oSTriangleMesh mesh;
	for (auto const& row : rows)
		mesh.m_asBoneNames.AddCopy(oCTString<char>(row.m_szMeshBone));
	oCMeshToSkeletonMapping mapping;
	EXPECT_FALSE(mapping.Bind(mesh, s)); // "Missing"
	ASSERT_EQ(mapping.m_auMeshToSkeleton.GetLength(), 6u);
	for (unsigned i = 0; i < 6; ++i)
	{
		SCOPED_TRACE(rows[i].m_szWhy);
		EXPECT_EQ(mapping.m_auMeshToSkeleton[i], rows[i].m_uExpected);
	}
	ASSERT_EQ(mapping.m_auSkeletonToMesh.GetLength(), 4u);
	// The reverse table is indexed by skeleton bone: "Root" is mesh bone 1, so entry 0 holds 1.
	EXPECT_EQ(mapping.m_auSkeletonToMesh[0], 1u);
	EXPECT_EQ(mapping.m_auSkeletonToMesh[3], 3u);

	// Without "Missing" the last "Arm" moves to index 4. Its search now starts at 4 mod 4 = 0 and
	// still reaches bone 2, so each name matches and Bind succeeds.
	mesh.m_asBoneNames.Remove(4);
	EXPECT_TRUE(mapping.Bind(mesh, s));

	oCSkeleton empty;
	// The mapping still holds the entries of the successful Bind. They must all be overwritten
	// with c_uNoBone, or skinning would index bones that this skeleton does not have.
	EXPECT_FALSE(mapping.Bind(mesh, empty));
	for (unsigned entry : mapping.m_auMeshToSkeleton)
		EXPECT_EQ(entry, c_uNoBone);
}

// Vertex 0 blends the still root and a child turned a quarter about Z at
// (0, 1, 0); vertex 1 follows the child alone; vertex 2 names a mesh bone
// the mapping lacks and one far out of range: only the root's half counts.
TEST(Skeleton, SoftSkinningOfATwoBoneMeshGivesHandValues)
{
	oCSkeleton s;
	Build(s, {c_uNoBone, 0});
	oCMatrix4 bind;
	bind.SetTranslation(oCVec3(0.f, 1.f, 0.f));
	s.GrabBone(1)._SetWorldBindPoseMatrix(bind);
	// The inverse is derived from the world bind matrix, so this call has to follow the one that
	// sets it. Bone 0 keeps its initial matrices.
	s.GrabBone(1)._CalcInverseBindPoseMatrix();
	// Bind compares m_sSkinningName and not the bone's name, so it has to be filled before the
	// mesh bones "B0" and "B1" can match.
	for (unsigned i = 0; i < 2; ++i)
		s.GrabBone(i).m_sSkinningName = s.GetBone(i).GetName();

	oSTriangleMesh source;
	source.m_asBoneNames.AddCopy(oCTString<char>("B0"));
	source.m_asBoneNames.AddCopy(oCTString<char>("B1"));
	oSVertex* v = source.AddVertices(3);
	v[0].m_v3Position = oCVec3(0.f, 2.f, 0.f);
	v[0].m_v3Normal = oCVec3(1.f, 0.f, 0.f);
	v[1].m_v3Position = oCVec3(0.f, 1.f, 0.f);
	v[1].m_v3Normal = oCVec3(1.f, 0.f, 0.f);
	v[2].m_v3Position = oCVec3(4.f, 0.f, 0.f);
	v[2].m_v3Normal = oCVec3(0.f, 0.f, 1.f);
	oCSkinningVertexLayer* layer = source.AddVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
	ASSERT_NE(layer, nullptr);
	// Indices refer to the mesh's bone list, not to the skeleton; the mapping translates them.
	// Unused slots carry weight 0.
	layer->m_aData[0] = {{0, 1, 0, 0}, {0.5f, 0.5f, 0.f, 0.f}};
	layer->m_aData[1] = {{1, 0, 0, 0}, {1.f, 0.f, 0.f, 0.f}};
	// Index 2 is one past the two mesh bones and 200 is far past. Both influences are dropped
	// without spreading their weight over the rest.
	layer->m_aData[2] = {{0, 2, 200, 0}, {0.5f, 0.25f, 0.25f, 0.f}};

	oCMeshToSkeletonMapping mapping;
	ASSERT_TRUE(mapping.Bind(source, s));
	oCMatrix4 pose[2];
	pose[1].SetOrientation(c_qZ90);
	pose[1].SetTranslation(oCVec3(0.f, 1.f, 0.f));

	oSTriangleMesh destination;
	// The destination needs its vertices before the call. The texture coordinate is a marker
	// showing that skinning writes over positions and normals but leaves other attributes alone.
	destination.AddVertices(3)[0].m_v2TexCoord = oCVec2(7.f, 8.f);
	s.SoftSkinMesh(source, destination, oCTBuffer<oCMatrix4 const>(pose, 2), mapping);
	// The root leaves (0, 2, 0) in place. For the child, the inverse bind gives (0, 1, 0), the
	// turn (-1, 0, 0) and the pose translation (-1, 1, 0). Half of each adds up to (-0.5, 1.5, 0).
	ExpectVec(destination.m_aVertices[0].m_v3Position, -0.5f, 1.5f, 0.f);
	ExpectVec(destination.m_aVertices[0].m_v3Normal, 0.5f, 0.5f, 0.f); // not renormalised
	EXPECT_EQ(destination.m_aVertices[0].m_v2TexCoord, oCVec2(7.f, 8.f));
	// The vertex sits on the child's pivot, so its position stays and only the normal turns from
	// +X to +Y.
	ExpectVec(destination.m_aVertices[1].m_v3Position, 0.f, 1.f, 0.f);
	ExpectVec(destination.m_aVertices[1].m_v3Normal, 0.f, 1.f, 0.f);
	// Only weight 0.5 of the root remains, and 0.5 × (4, 0, 0) = (2, 0, 0); the sum is not divided
	// by the weight that was used.
	ExpectVec(destination.m_aVertices[2].m_v3Position, 2.f, 0.f, 0.f);

	// Without the layer nothing is written.
	oSTriangleMesh plain, untouched;
	plain.AddVertices(1)->m_v3Position = oCVec3(1.f, 1.f, 1.f);
	untouched.AddVertices(1)->m_v3Position = oCVec3(9.f, 9.f, 9.f);
	s.SoftSkinMesh(plain, untouched, oCTBuffer<oCMatrix4 const>(pose, 2), mapping);
	ExpectVec(untouched.m_aVertices[0].m_v3Position, 9.f, 9.f, 9.f);
}

TEST(Skeleton, PosesWithMismatchedKeysAreEmpty)
{
	oCSkeleton s;
	Build(s, {c_uNoBone, 0, 1});
	oCWorldAnimPose world;
	// Filled beforehand so that an empty result shows the old matrices being cleared rather than
	// left over from an earlier frame.
	world.m_amMatrices.SetLength(3);
	oCLocalAnimPose local;
	local.m_aKeys.SetLength(2); // one key too few
	local.ComputeWorldPose(world, s);
	EXPECT_TRUE(world.IsEmpty());

	oCLocalAnimPose a, b, out;
	a.m_aKeys.SetLength(3);
	b.m_aKeys.SetLength(2);
	out.m_aKeys.SetLength(3);
	out.Lerp(a, b, 0.5f);
	EXPECT_TRUE(out.IsEmpty()) << "b has fewer keys than a";

	b.m_aKeys.SetLength(3);
	b.m_aKeys[1].m_v3Translation = oCVec3(2.f, 0.f, 0.f);
	// The failed call above emptied out, so its length of 3 comes from Lerp itself. Key 1 goes
	// from X 0 to X 2, and a quarter of the way is 0.5.
	out.Lerp(a, b, 0.25f);
	ASSERT_EQ(out.m_aKeys.GetLength(), 3u);
	EXPECT_FLOAT_EQ(out.m_aKeys[1].m_v3Translation.m_fX, 0.5f);
}

TEST(Skeleton, WeightedLerpScalesRootMotionByTheBoneWeightAlone)
{
	oCLocalAnimPose a, b, out;
	a.m_aKeys.SetLength(2);
	b.m_aKeys.SetLength(2);
	b.m_aKeys[0].m_v3Translation = oCVec3(4.f, 0.f, 0.f);
	b.m_aKeys[1].m_v3Translation = oCVec3(4.f, 0.f, 0.f);
	b.m_oRootMotionDelta.m_v3Translation = oCVec3(0.f, 4.f, 0.f);
	// The root-motion bone picks which weight scales the delta. Both poses must name the same bone
	// for the deltas to be blended.
	a.m_uRootMotionBone = b.m_uRootMotionBone = 1;
	out.m_aKeys.SetLength(2);
	float const weights[2] = {1.f, 0.5f};
	out.Lerp(a, b, 0.5f, oCTBuffer<float const>(weights, 2));
	EXPECT_FLOAT_EQ(out.m_aKeys[0].m_v3Translation.m_fX, 2.f);         // 1 × 0.5
	EXPECT_FLOAT_EQ(out.m_aKeys[1].m_v3Translation.m_fX, 1.f);         // 0.5 × 0.5
	// Weight 0.5 of a delta of 4 gives 2; applying t as well would give 1.
	EXPECT_FLOAT_EQ(out.m_oRootMotionDelta.m_v3Translation.m_fY, 2.f); // weights[1], t not applied

	b.m_uRootMotionBone = 0;
	// Clears the 2 left by the call above, which would otherwise fail the check if Lerp leaves the
	// field alone when the bones differ.
	out.m_oRootMotionDelta = oCAnimKeyTr();
	out.Lerp(a, b, 0.5f, oCTBuffer<float const>(weights, 2));
	EXPECT_FLOAT_EQ(out.m_oRootMotionDelta.m_v3Translation.m_fY, 0.f) << "different root-motion bones blend no delta";
}

TEST(Skeleton, EmptySkeletonAndSingularBindPose)
{
	oCSkeleton s;
	s.BeginModification();
	s.EndModification();
	// With no bones the first root id is still 0, so callers have to check the bone count before
	// using it as an index.
	EXPECT_EQ(s.GetFirstRootBoneId(), 0u);
	ExpectVec(s.GetBindPoseBounds().m_v3Min, 0.f, 0.f, 0.f);
	ExpectVec(s.GetBindPoseBounds().m_v3Max, 0.f, 0.f, 0.f);
	oCWorldAnimPose pose;
	pose.m_amMatrices.SetLength(2);
	s.GetBindPose(pose);
	EXPECT_TRUE(pose.IsEmpty());

	oCBone bone;
	oCMatrix4 flat;
	// A zero up axis makes the matrix singular, so it has no inverse. The bone then takes the
	// world bind matrix itself as its inverse, as the comparison below shows.
	flat.SetUp(oCVec3(0.f, 0.f, 0.f));
	flat.SetTranslation(oCVec3(1.f, 2.f, 3.f));
	bone._SetWorldBindPoseMatrix(flat);
	bone._CalcInverseBindPoseMatrix();
	EXPECT_EQ(bone.GetInverseBindPoseMatrix(), flat);
}

// Building a local bind pose from the world one and back gives the world one.
TEST(Skeleton, LocalFromWorldComposesBackToWorld)
{
	oCSkeleton s;
	Build(s, {c_uNoBone, 0});
	oCMatrix4 root, child;
	root.SetOrientation(c_qY90);
	root.SetTranslation(oCVec3(1.f, 2.f, 3.f));
	child.SetOrientation(c_qZ90);
	child.SetTranslation(oCVec3(-1.f, 0.f, 4.f));
	// Both world matrices are set before any local one is derived, because the child's local
	// matrix is computed from its own world and its parent's.
	s.GrabBone(0)._SetWorldBindPoseMatrix(root);
	s.GrabBone(1)._SetWorldBindPoseMatrix(child);
	s.GrabBone(0)._CalcLocalBindPoseMatrixFromWorld();
	s.GrabBone(1)._CalcLocalBindPoseMatrixFromWorld();
	// Wipes the child's world matrix, so the values checked below can come only from the local
	// matrix combined with the parent's world.
	s.GrabBone(1)._SetWorldBindPoseMatrix(oCMatrix4());
	s.GrabBone(1)._CalcWorldBindPoseMatrixFromLocal();
	for (int r = 0; r < 4; ++r)
		ExpectVec(s.GetBone(1).GetWorldBindPoseMatrix().GetRow(r), child.GetRow(r).m_fX, child.GetRow(r).m_fY, child.GetRow(r).m_fZ);
	EXPECT_TRUE(s.GetBone(1).IsChildOf(s.GetBone(0)));
	EXPECT_FALSE(s.GetBone(0).IsChildOf(s.GetBone(1)));
}

// Stored parents out of range or on a cycle would leave the evaluation order
// half filled: such a skeleton is refused, in both formats.
TEST(Skeleton, StoredParentsOutOfRangeOrOnACycleAreRefused)
{
	struct
	{
		std::vector<unsigned> m_aParents;
		bool m_bValid;
		char const* m_szWhy;
	} const rows[] = {
		{{c_uNoBone, 0, 1}, true, "a chain"},
		{{c_uNoBone, 7, 1}, false, "parent index past the bones"},
		{{c_uNoBone, 2, 1}, false, "bones 1 and 2 are each other's parent"},
		{{0}, false, "a bone that is its own parent"},
	};
	for (bool binary : {false, true})
		for (auto const& row : rows)
		{
			SCOPED_TRACE(row.m_szWhy);
			oCSkeleton source;
			// The faulty parents can be built and saved without an error; the refusal comes on
			// loading.
			source.BeginModification();
			for (unsigned i = 0; i < row.m_aParents.size(); ++i)
				source._AddBone(oCTStrLiteral<char>("b")).m_uParent = row.m_aParents[i];
			source.EndModification();
			std::string const data = oTestSaveObject(source, binary);
			oCSkeleton loaded;
			EXPECT_EQ(oTestLoadObject(loaded, data, binary), row.m_bValid);
			// A refused load must leave no bones and no order entries, not a partly filled
			// skeleton. The valid chain gives 3 for both.
			EXPECT_EQ(loaded.GetBoneCount(), row.m_bValid ? unsigned(row.m_aParents.size()) : 0u);
			EXPECT_EQ(loaded.GetConverter().m_auOrder.GetLength(), loaded.GetBoneCount());
		}
}

TEST(Skeleton, RoundTripKeepsBonesAndBounds)
{
	oCSkeleton source;
	Build(source, {c_uNoBone, 0});
	oCMatrix4 m;
	m.SetTranslation(oCVec3(0.f, 3.f, 0.f));
	source.GrabBone(1)._SetWorldBindPoseMatrix(m);
	source.GrabBone(1)._CalcInverseBindPoseMatrix();
	source.GrabBone(1).m_sSkinningName = oCTStrLiteral<char>("skin");
	// Bounds do not follow a changed bind matrix by themselves. Without this call the saved
	// maximum would stay at (0, 0, 0) instead of (0, 3, 0).
	source.RecomputeBindPoseBounding();
	for (bool binary : {false, true})
	{
		oCSkeleton loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(source, binary), binary));
		ASSERT_EQ(loaded.GetBoneCount(), 2u);
		EXPECT_EQ(loaded.GetBone(1).GetParentId(), 0u);
		// A bone refers back to its skeleton, and after loading that must be the new object and
		// not the source.
		EXPECT_EQ(loaded.GetBone(1).GetSkeleton(), &loaded);
		EXPECT_TRUE(loaded.GetBone(1).GetSkinningName() == "skin");
		EXPECT_EQ(loaded.GetBone(1).GetInverseBindPoseMatrix(), source.GetBone(1).GetInverseBindPoseMatrix());
		ExpectVec(loaded.GetBindPoseBounds().m_v3Max, 0.f, 3.f, 0.f);
	}
}

TEST(Skeleton, TwoSegmentIkEdgeCases)
{
	oCVec3 j1(9.f, 9.f, 9.f), j2 = j1;
	float a = 9.f, na = 9.f;
	// The segments reach 1 + 2 = 3 at most, short of the distance 4. On failure the outputs keep
	// the 9s they were given.
	EXPECT_FALSE(oCIkSlover::_ResolveIk3d(oCVec3(), oCVec3(4.f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f), 1.f, 2.f, j1, j2, a, na));
	ExpectVec(j1, 9.f, 9.f, 9.f); // untouched
	EXPECT_EQ(a, 9.f);

	// Fully stretched: k is exactly 1.
	ASSERT_TRUE(oCIkSlover::_ResolveIk3d(oCVec3(), oCVec3(3.f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f), 1.f, 2.f, j1, j2, a, na));
	EXPECT_FLOAT_EQ(a, 0.f);
	ExpectVec(j1, 1.f, 0.f, 0.f);
	ExpectVec(j2, 1.f, 0.f, 0.f);

	oCVec3 knee(7.f, 7.f, 7.f);
	// Hip, knee and foot lie on one line, which gives no side to bend to. The call returns false
	// and leaves knee unwritten.
	EXPECT_FALSE(oCIkSlover::ResolveIk3dPatch(oCVec3(0.f, 2.f, 0.f), oCVec3(0.f, 1.f, 0.f), oCVec3(), oCVec3(0.f, 1.9f, 0.f), knee));
	ExpectVec(knee, 7.f, 7.f, 7.f);

	// A bent leg whose hip drops: the new knee keeps both lengths and the side it bent to.
	oCVec3 const hip(0.f, 2.f, 0.f), oldKnee(0.5f, 1.f, 0.f), foot(0.f, 0.f, 0.f), newHip(0.f, 1.8f, 0.f);
	ASSERT_TRUE(oCIkSlover::ResolveIk3dPatch(hip, oldKnee, foot, newHip, knee));
	// Both segments have square length 0.25 + 1 = 1.25. With the hip at 1.8 the knee moves to
	// height 0.9 and X = sqrt(1.25 - 0.81), about 0.66.
	EXPECT_NEAR((knee - newHip).GetSquareNorm(), (oldKnee - hip).GetSquareNorm(), 1e-4f);
	EXPECT_NEAR((knee - foot).GetSquareNorm(), (oldKnee - foot).GetSquareNorm(), 1e-4f);
	EXPECT_GT(knee.m_fX, 0.f);
	EXPECT_NEAR(knee.m_fZ, 0.f, c_fTolerance);
}

// Minor 0 stores no bounds: they come from the bind pose after the read.
TEST(Skeleton, MinorZeroRecomputesTheBindPoseBounds)
{
	oCSkeleton source;
	Build(source, {c_uNoBone, 0});
	oCMatrix4 m;
	m.SetTranslation(oCVec3(1.f, 3.f, -2.f));
	source.GrabBone(1)._SetWorldBindPoseMatrix(m);
	std::string text = oTestSaveObject(source, false); // bounds still (0, 0, 0): not recomputed
	size_t const version = text.find("oCSkeleton[5655](1.1)");
	ASSERT_NE(version, std::string::npos);
	// Both strings are 21 characters long, so the replacement shifts nothing else in the text.
	text.replace(version, 21, "oCSkeleton[5655](1.0)");
	// Drop the six bound floats before the main object's closing brace.
	size_t end = text.rfind("}\n");
	ASSERT_NE(end, std::string::npos);
	size_t start = end;
	// Each stored float starts with "f|". Searching from start - 1 steps past the match just
	// found, so six rounds reach the first of the six bounds.
	for (int i = 0; i < 6; ++i)
		start = text.rfind("f|", start - 1);
	text.erase(start, end - start);
	oCSkeleton loaded;
	ASSERT_TRUE(oTestLoadObject(loaded, text, false));
	// Bone 0 lies at the origin and bone 1 at (1, 3, -2), which gives these corners. The source's
	// own bounds were still zero, so the values can come only from recomputing.
	ExpectVec(loaded.GetBindPoseBounds().m_v3Min, 0.f, 0.f, -2.f);
	ExpectVec(loaded.GetBindPoseBounds().m_v3Max, 1.f, 3.f, 0.f);
}

namespace
{
	// A recorder far up +Z (arrows near the camera vanish) that keeps
	// polylines whole: an arrow or an axis is one "Line3d".
	struct CSkeletonRecorder : CGeometryRecorder
	{
		CSkeletonRecorder()
		{
			m_bKeepPolylines = true;
			m_v3CameraPosition = oCVec3(0.f, 0.f, 100.f);
		}
		std::vector<std::string> Names() const
		{
			std::vector<std::string> names;
			for (SGeometryDrawCall const& c : m_aCalls)
				names.push_back(c.m_sName);
			return names;
		}
		std::vector<std::string> Texts() const
		{
			std::vector<std::string> texts;
			// The cast holds just for calls named "FacingText", whose object is the drawn string;
			// filtering by name first keeps other calls out of it.
			for (SGeometryDrawCall const& c : Named("FacingText"))
				texts.push_back(oTestStr(*static_cast<oCTStr<char> const*>(c.m_pObject)));
			return texts;
		}
	};

	oCMatrix4 Translation(float x, float y, float z)
	{
		oCMatrix4 m;
		m.m_af[3][0] = x, m.m_af[3][1] = y, m.m_af[3][2] = z;
		return m;
	}

	// A chain: B0 at (1, 0, 0); B1 at (1, 2, 0) turned so its X axis is +Y;
	// B2 at (1, 2, 3).
	void BuildChain(oCSkeleton& s)
	{
		// Only world bind matrices are set. The local and inverse ones and the bounds are left
		// stale, so this skeleton suits drawing tests and not skinning.
		Build(s, {c_uNoBone, 0, 1});
		s.GrabBone(0)._SetWorldBindPoseMatrix(Translation(1.f, 0.f, 0.f));
		oCMatrix4 turned = Translation(1.f, 2.f, 0.f);
		turned.m_af[0][0] = 0.f, turned.m_af[0][1] = 1.f;
		turned.m_af[1][0] = -1.f, turned.m_af[1][1] = 0.f;
		s.GrabBone(1)._SetWorldBindPoseMatrix(turned);
		s.GrabBone(2)._SetWorldBindPoseMatrix(Translation(1.f, 2.f, 3.f));
	}
}

// Placed by a world matrix moving along X: B1's turn would carry that move
// to +Y if the world were applied first, so the positions show the order.
TEST(Skeleton, BindPoseDrawsALineAxesAndTheNamePerBone)
{
	oCSkeleton s;
	BuildChain(s);
	CSkeletonRecorder r;
	s.ImRDrawBindPose(r, Translation(10.f, 0.f, 0.f), oColors::Yellow);

	// "LineOptions" is the line from the parent to the bone, the three "Line3d" are its axes and
	// "FacingText" is its name. The index arithmetic below relies on these five calls per bone.
	std::vector<std::string> const perBone = {"LineOptions", "Line3d", "Line3d", "Line3d", "FacingText"};
	std::vector<std::string> expected;
	for (int i = 0; i < 3; ++i)
		expected.insert(expected.end(), perBone.begin(), perBone.end());
	ASSERT_EQ(r.Names(), expected);
	EXPECT_EQ(r.Texts(), (std::vector<std::string>{"B0", "B1", "B2"}));

	// Bone matrix first, then world: B1 lands at (1, 2, 0) + (10, 0, 0) = (11, 2, 0). In the other
	// order its turn would send the move to (0, 10, 0) and B1 to (1, 12, 0). Axes are 0.1 long.
	struct
	{
		oCVec3 m_v3From, m_v3To, m_v3FirstAxisTip;
		char const* m_szWhy;
	} const rows[] = {
		{{10.f, 0.f, 0.f}, {11.f, 0.f, 0.f}, {11.1f, 0.f, 0.f}, "a root starts at the placed object origin"},
		{{11.f, 0.f, 0.f}, {11.f, 2.f, 0.f}, {11.f, 2.1f, 0.f}, "turned: its X axis points along +Y"},
		{{11.f, 2.f, 0.f}, {11.f, 2.f, 3.f}, {11.1f, 2.f, 3.f}, "from its parent's position"},
	};
	for (unsigned i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(rows[i].m_szWhy);
		SGeometryDrawCall const& line = r.m_aCalls[5 * i];
		GeometryRecorderNear(line.m_aPoints[0], rows[i].m_v3From);
		GeometryRecorderNear(line.m_aPoints[1], rows[i].m_v3To);
		EXPECT_EQ(line.m_oColor, oColors::Yellow);
		SGeometryDrawCall const& axis = r.m_aCalls[5 * i + 1];
		GeometryRecorderNear(axis.m_aPoints[0], rows[i].m_v3To);
		GeometryRecorderNear(axis.m_aPoints[1], rows[i].m_v3FirstAxisTip);
		EXPECT_EQ(axis.m_oColor, oColors::Red);
		SGeometryDrawCall const& text = r.m_aCalls[5 * i + 4];
		GeometryRecorderNear(text.m_aPoints[0], (rows[i].m_v3From + rows[i].m_v3To) * 0.5f);
		EXPECT_EQ(text.m_aValues[0], 0.5f);
		EXPECT_EQ(text.m_oColor, oColors::Yellow);
	}

	CSkeletonRecorder plain;
	s.DebugDraw(plain, oCDebugDrawInfo());
	ASSERT_EQ(plain.m_aCalls.size(), 15u);
	GeometryRecorderNear(plain.m_aCalls[0].m_aPoints[0], oCVec3(0.f, 0.f, 0.f));
	GeometryRecorderNear(plain.m_aCalls[0].m_aPoints[1], oCVec3(1.f, 0.f, 0.f));
	EXPECT_EQ(plain.m_aCalls[0].m_oColor, oColors::White) << "unplaced, in white";
}

// A pose's matrices draw arrows, over the bones that have a matrix, and stop
// at a bone whose parent has none.
TEST(Skeleton, PoseMatricesDrawArrowsOverTheBonesTheyCover)
{
	struct
	{
		std::vector<unsigned> m_auParents;
		unsigned m_uMatrices;
		std::vector<std::string> m_asDrawn;
		char const* m_szWhy;
	} const rows[] = {
		{{c_uNoBone, 0, 1}, 3, {"B0", "B1", "B2"}, "a matrix per bone"},
		{{c_uNoBone, 0, 1}, 2, {"B0", "B1"}, "fewer matrices than bones"},
		{{c_uNoBone, 0, 1}, 5, {"B0", "B1", "B2"}, "more matrices than bones"},
		{{c_uNoBone, 2, 0}, 2, {"B0"}, "B1's parent B2 has no matrix: drawing stops"},
		{{c_uNoBone, c_uNoBone}, 2, {"B0", "B1"}, "every root starts at the origin"},
		{{c_uNoBone, 0}, 0, {}, "no matrices"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCSkeleton s;
		Build(s, row.m_auParents);
		std::vector<oCMatrix4> matrices;
		// Matrix i places its bone at X = i + 1, Y = 1, so the arrow ends tell which matrices were
		// used.
		for (unsigned i = 0; i < row.m_uMatrices; ++i)
			matrices.push_back(Translation(float(i + 1), 1.f, 0.f));
		CSkeletonRecorder r;
		s.ImRDrawMatrices(r, oCTBuffer<oCMatrix4 const>(matrices.data(), unsigned(matrices.size())),
			Translation(0.f, 0.f, 5.f), oColors::Cyan);
		EXPECT_EQ(r.Texts(), row.m_asDrawn);
		EXPECT_TRUE(r.Named("LineOptions").empty()) << "arrows, not lines";
		// With fewer than two bones drawn there is no sixth call, and index 5 below would be out
		// of range.
		if (row.m_asDrawn.size() < 2)
			continue;
		// Each bone takes five calls here too: an arrow, three axes and a text. Index 5 is
		// therefore the first call of B1.
		SGeometryDrawCall const& arrow = r.m_aCalls[5];
		ASSERT_EQ(arrow.m_aPoints.size(), 22u) << "B1's arrow: shaft and head";
		unsigned const parent = row.m_auParents[1];
		GeometryRecorderNear(arrow.m_aPoints[0], parent == c_uNoBone ? oCVec3(0.f, 0.f, 5.f) : oCVec3(1.f, 1.f, 5.f));
		GeometryRecorderNear(arrow.m_aPoints[1], oCVec3(2.f, 1.f, 5.f));
		EXPECT_EQ(arrow.m_oColor, oColors::Cyan);
	}
}
