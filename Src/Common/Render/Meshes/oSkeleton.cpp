/*
 * Turns a flat bone array with parent indices into world-space poses, and builds skinning, leg
 * solving and debug drawing on top of them. Building or loading a skeleton ends in a rebind that
 * sets each bone's back pointer and derives an evaluation order. A local pose then runs along that
 * order in one pass to fill a world pose, which the skinning, box and drawing code read. Bone
 * array, parent table and order must have equal lengths, so the order has to be rebuilt after
 * bones are added or parents change. One-shot animation queries go through a small sampler that
 * evaluates a node and converts its result by the same path.
 */
#include "Render/Meshes/oSkeleton.h"

#include <cmath>
#include <new>

#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaValueTypes.h"
#include "Render/Animation/oAnimNode.h"
#include "Render/Animation/oAnimation.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Spatial/oTriangleMesh.h"
#include "Spatial/oVertexLayer.h"

oCTLibrary<oCSkeleton> g_oSkeletonLibrary(true);

namespace
{
	// Shared by both bind-pose inversions. A uniform scale of 0.01 has determinant 1e-6 and is
	// inverted; a scale of 0.001 gives 1e-9 and counts as singular. A NaN determinant fails the
	// "greater than" test too, so it takes the singular branch.
	constexpr float c_fSingularDeterminant = 1e-7f;

	// The part after the first ':' (or the whole name without one).
	oCTStr<char> StripAfterFirst(oCTStr<char> const& name)
	{
		// "a:b:c" gives "b:c" here, while oStripBoneNameSpace gives "c". Mesh binding uses this
		// one and FindBoneId the other, so the two are not interchangeable for names with several
		// colons.
		unsigned const at = name.FindFirstIndex(':');
		return at == c_uStrNotFound ? name : name + (at + 1);
	}
}

oCTStr<char> oStripBoneNameSpace(oCTStr<char> const& name)
{
	// The result is an offset into the characters of name, not a copy, so it is meant to be used
	// while those characters exist.
	unsigned const at = name.FindLastIndex(':');
	return at == c_uStrNotFound ? name : name + (at + 1);
}

// --- bone ---------------------------------------------------------------------------------

void oCBone::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }

bool oCBone::Serialize(oISerializer& s)
{
	// The order of this chain is the stored layout, and the first failure stops it. The skeleton
	// pointer is not stored; oCSkeleton::_Rebind sets it again after loading.
	return oISerializable::Serialize(s) && s.Serialize(m_sName, nullptr) && s.Serialize(m_sSkinningName, nullptr) &&
		   oSTSerialize<oCMatrix4>::Serialize(s, m_mInverseBindPose, nullptr) &&
		   oSTSerialize<oCMatrix4>::Serialize(s, m_mWorldBindPose, nullptr) &&
		   oSTSerialize<oCMatrix4>::Serialize(s, m_mLocalBindPose, nullptr) && s.Serialize(m_uParent, nullptr);
}

oCBone const* oCBone::GetParent() const
{
	// c_uNoBone is the largest unsigned value, so the one range test covers roots as well as
	// parent indices past the array.
	if (!m_pSkeleton || m_uParent >= m_pSkeleton->GetBoneCount())
		return nullptr;
	return &m_pSkeleton->GetBone(m_uParent);
}

// Compares addresses, so bone must be the element inside this skeleton's own array; a copy of an
// ancestor is not recognised. In a hierarchy without cycles a bone is not its own child.
bool oCBone::IsChildOf(oCBone const& bone) const
{
	// Bounded by the bone count: a skeleton being built may still hold a cycle.
	unsigned steps = m_pSkeleton ? m_pSkeleton->GetBoneCount() : 0;
	// In a valid hierarchy a chain has fewer ancestors than there are bones, so the limit cuts off
	// nothing but cycles.
	for (oCBone const* p = GetParent(); p && steps; p = p->GetParent(), --steps)
		if (p == &bone)
			return true;
	return false;
}

// Reads nothing but local matrices on the way up, so bones can be processed in any order, at a
// cost that grows with their depth. The local matrices of all ancestors must already be set.
void oCBone::_CalcWorldBindPoseMatrixFromLocal()
{
	oCMatrix4 world = m_mLocalBindPose;
	unsigned steps = m_pSkeleton ? m_pSkeleton->GetBoneCount() : 0;
	// Mul(B, A) means A then B, so each step appends one more parent after what has been gathered.
	// The result is built in a local copy and stored at the end.
	for (oCBone const* p = GetParent(); p && steps; p = p->GetParent(), --steps)
		world.Mul(p->m_mLocalBindPose, world);
	m_mWorldBindPose = world;
}

// Unlike the opposite conversion, this one looks just one level up and relies on the parent's
// world matrix, which must be final before the call.
void oCBone::_CalcLocalBindPoseMatrixFromWorld()
{
	oCBone const* parent = GetParent();
	if (!parent)
	{
		m_mLocalBindPose = m_mWorldBindPose;
		return;
	}
	oCMatrix4 const& pw = parent->m_mWorldBindPose;
	float const det = pw.GetDeterminent();
	oCMatrix4 inverse = pw;
	if (std::fabs(det) > c_fSingularDeterminant)
		inverse.Invert(pw, det);
	// World followed by the inverse of the parent's world leaves the part relative to the parent.
	// With pure translations, a bone at x = 5 under a parent at x = 3 gets a local x of 2.
	m_mLocalBindPose.Mul(inverse, m_mWorldBindPose);
}

// Derived from the world bind pose, so it has to be called again whenever that matrix changes;
// SoftSkinMesh reads the stored result and does not recompute it.
void oCBone::_CalcInverseBindPoseMatrix()
{
	float const det = m_mWorldBindPose.GetDeterminent();
	if (std::fabs(det) > c_fSingularDeterminant)
		m_mInverseBindPose.Invert(m_mWorldBindPose, det);
	else
		m_mInverseBindPose = m_mWorldBindPose;
}

// --- converter ----------------------------------------------------------------------------

bool oCLocalWorldConverter::BindSkeleton(oCSkeleton const& skeleton)
{
	// Builds the order in linear time: count children per parent, turn the counts into offsets,
	// place the children, then walk down from the roots. An empty skeleton is valid and leaves
	// both arrays empty.
	unsigned const n = skeleton.GetBoneCount();
	Clear();
	if (n == 0)
		return true;
	m_auParents.SetLength(n);
	// Children grouped by parent (index order kept), roots in slot n.
	oCTVector<unsigned> first;
	// One slot per bone plus one for roots makes n + 1 slots, and one more entry closes the last
	// range. Slot s owns children[first[s]] up to, but not including, children[first[s + 1]].
	first.SetLength(n + 2);
	for (unsigned i = 0; i < n + 2; ++i)
		first[i] = 0;
	for (unsigned i = 0; i < n; ++i)
	{
		unsigned const p = skeleton.GetBone(i).GetParentId();
		// The root marker is itself larger than n, so it has to be let through before the range
		// test.
		if (p != c_uNoBone && p >= n)
		{
			Clear();
			return false;
		}
		m_auParents[i] = p;
		// Counting one entry too high lets the running sum below leave the start of slot s in
		// first[s]. For parents {none, 0, 0, 1} the counts are {0, 2, 1, 0, 0, 1} and the sums {0,
		// 2, 3, 3, 3, 4}: bone 0 owns entries 0 and 1, bone 1 owns entry 2, and the roots own
		// entry 3.
		++first[(p == c_uNoBone ? n : p) + 1];
	}
	for (unsigned i = 1; i < n + 2; ++i)
		first[i] += first[i - 1];
	oCTVector<unsigned> children;
	children.SetLength(n);
	// A moving write position per slot. It is a copy because first must keep the range starts for
	// the walk below.
	oCTVector<unsigned> fill;
	fill.CopyFrom(first.GetData(), n + 1);
	for (unsigned i = 0; i < n; ++i)
	{
		unsigned const slot = m_auParents[i] == c_uNoBone ? n : m_auParents[i];
		children[fill[slot]++] = i;
	}

	// A pass for parent P appends P's children, then runs for each of them in
	// turn: a stack of child ranges still to run.
	m_auOrder.Reserve(n);
	struct oSRange
	{
		unsigned m_uNext, m_uEnd;
	};
	// Ranges are stored as indices into m_auOrder rather than pointers, and they stay valid while
	// that array grows.
	oCTVector<oSRange> stack;
	auto appendChildren = [&](unsigned slot) {
		unsigned const start = m_auOrder.GetLength();
		for (unsigned c = first[slot]; c < first[slot + 1]; ++c)
			m_auOrder.AddCopy(children[c]);
		// Leaves get no range, so an empty one is not pushed.
		if (m_auOrder.GetLength() > start)
			stack.AddCopy(oSRange{start, m_auOrder.GetLength()});
	};
	appendChildren(n);
	// Siblings sit next to each other, but levels are not kept apart. With 1 and 2 under 0, 3
	// under 1, 4 under 3 and 5 under 2, the order is 0, 1, 2, 3, 4, 5: bone 4 comes before bone 5
	// although it lies deeper. Callers may rely on parents coming first, not on depth.
	while (!stack.IsEmpty())
	{
		oSRange& top = stack.GetLast();
		if (top.m_uNext == top.m_uEnd)
		{
			stack.RemoveLast();
			continue;
		}
		unsigned const bone = m_auOrder[top.m_uNext++];
		appendChildren(bone); // may move the stack: top is not used after this
	}
	// Bones on a cycle are never reached from a root.
	if (m_auOrder.GetLength() != n)
	{
		Clear();
		return false;
	}
	return true;
}

// --- local pose ------------------------------------------------------------------------------

void oCLocalAnimPose::ComputeWorldPose(oCWorldAnimPose& world, oCSkeleton const& skeleton) const
{
	unsigned const n = m_aKeys.GetLength();
	oCLocalWorldConverter const& converter = skeleton.GetConverter();
	// The converter length is checked as well because bones may have been added without a rebind,
	// or the rebind may have failed and emptied the order. Going on would index past the order and
	// parent arrays.
	if (n == 0 || n != skeleton.GetBoneCount() || converter.m_auOrder.GetLength() != n)
	{
		world.m_amMatrices.Clear();
		return;
	}
	world.m_amMatrices.SetLength(n);
	oCBox3 bounds = oCBox3::Empty;
	oCMatrix4* matrices = world.m_amMatrices.GetData();
	unsigned const* order = converter.m_auOrder.GetData();
	unsigned const* parents = converter.m_auParents.GetData();
	oCAnimKeyTr const* keys = m_aKeys.GetData();
	for (unsigned k = 0; k < n; ++k)
	{
		// k is a place in the evaluation order and bone the index in the skeleton. Keys, parents
		// and matrices are all indexed by bone, so the output keeps the skeleton's numbering.
		unsigned const bone = order[k];
		oCMatrix4& m = matrices[bone];
		keys[bone].ToMatrix(m);
		// The parent's matrix is already in world space here because the order puts it earlier. A
		// root's key is its world matrix as it stands.
		if (parents[bone] != c_uNoBone)
			m.MulAligned16(matrices[parents[bone]], m);
		bounds.Extend(m.GetTranslation());
	}
	world.m_b3Bounds = bounds;
	// Root motion is handed over beside the matrices and is not applied to them.
	m_oRootMotionDelta.ToMatrix(world.m_mRootMotion);
}

void oCLocalAnimPose::ComputeWorldPose(oCWorldAnimPose& world, oCTResourcePtr<oCSkeleton> const& skeleton) const
{
	if (skeleton.Get())
		ComputeWorldPose(world, *skeleton.Get());
	else
		world.m_amMatrices.Clear();
}

void oCLocalAnimPose::CopyFrom(oCLocalAnimPose const& pose)
{
	m_aKeys = pose.m_aKeys;
	m_oRootMotionDelta = pose.m_oRootMotionDelta;
}

void oCLocalAnimPose::Lerp(oCLocalAnimPose const& a, oCLocalAnimPose const& b, float t)
{
	// Extra keys in b are ignored. With 10 keys in a and 12 in b the result has 10.
	unsigned const n = a.m_aKeys.GetLength();
	if (b.m_aKeys.GetLength() < n)
	{
		m_aKeys.Clear();
		return;
	}
	// a or b may be this pose: blend in place, key by key.
	oCAnimKeyTr const delta = oCAnimKeyTr(oCQuaternion::Slerp(a.m_oRootMotionDelta.m_qRotation, b.m_oRootMotionDelta.m_qRotation, t),
		a.m_oRootMotionDelta.m_v3Translation * (1.f - t) + b.m_oRootMotionDelta.m_v3Translation * t);
	// When this pose is a, the length is already n. When it is b, the length can at most shrink to
	// n, so the keys still to be read remain.
	if (this != &a)
		m_aKeys.SetLength(n);
	for (unsigned i = 0; i < n; ++i)
		m_aKeys[i].SetLerp(a.m_aKeys[i], b.m_aKeys[i], t);
	// Computed before the loop but stored last, so neither input is altered before it has been
	// read, even when this pose is one of them.
	m_oRootMotionDelta = delta;
}

void oCLocalAnimPose::Lerp(oCLocalAnimPose const& a, oCLocalAnimPose const& b, float t, oCTBuffer<float const> const& weights)
{
	// The pose must have its length before the call, since it is not resized here. A key with
	// weight 0.5 and t = 0.5 is blended by 0.25.
	unsigned const n = m_aKeys.GetLength();
	if (a.m_aKeys.GetLength() != n || b.m_aKeys.GetLength() != n || weights.GetLength() != n)
	{
		m_aKeys.Clear();
		return;
	}
	for (unsigned i = 0; i < n; ++i)
		m_aKeys[i].SetLerp(a.m_aKeys[i], b.m_aKeys[i], weights[i] * t);
	unsigned const root = a.m_uRootMotionBone;
	if (root != c_uNoBone && root == b.m_uRootMotionBone && root < n)
		m_oRootMotionDelta.SetLerp(a.m_oRootMotionDelta, b.m_oRootMotionDelta, weights[root]);
}

// --- mapping ---------------------------------------------------------------------------------

bool oCMeshToSkeletonMapping::Bind(oSTriangleMesh const& mesh, oCSkeleton const& skeleton)
{
	// Both tables are sized and filled with c_uNoBone first, so they can be indexed even after a
	// failed bind.
	unsigned const meshBones = mesh.m_asBoneNames.GetLength();
	unsigned const bones = skeleton.GetBoneCount();
	m_auMeshToSkeleton.Clear();
	m_auSkeletonToMesh.Clear();
	m_auMeshToSkeleton.InsertCopyN(0, c_uNoBone, meshBones);
	m_auSkeletonToMesh.InsertCopyN(0, c_uNoBone, bones);
	// Also keeps the modulo below from dividing by zero.
	if (bones == 0)
		return meshBones == 0;
	bool all = true;
	for (unsigned d = 0; d < meshBones; ++d)
	{
		oCTStr<char> const wanted = StripAfterFirst(mesh.m_asBoneNames[d]);
		// Starting at the same index finds the match at once when both lists share their order.
		// With 3 bones, mesh bone 4 tries 1, 2, then 0. If several bones share a name, the first
		// one met from that start wins.
		unsigned found = c_uNoBone;
		// From the mesh bone's own index, which may lie past the skeleton.
		for (unsigned k = 0, h = d % bones; k < bones; ++k, h = (h + 1 == bones ? 0 : h + 1))
			if (StripAfterFirst(skeleton.GetBone(h).GetSkinningName()).Equals(wanted))
			{
				found = h;
				break;
			}
		if (found == c_uNoBone)
		{
			all = false;
			continue;
		}
		m_auMeshToSkeleton[d] = found;
		// Two mesh bones may resolve to the same skeleton bone; the reverse table then keeps the
		// later one, while both forward entries stay.
		m_auSkeletonToMesh[found] = d;
	}
	return all;
}

// --- inverse kinematics ----------------------------------------------------------------------

bool oCIkSlover::_ResolveIk3d(oCVec3 const& root, oCVec3 const& target, oCVec3 const& axis, float length1, float length2,
	oCVec3& joint1, oCVec3& joint2, float& angle, float& negatedAngle)
{
	oCVec3 const toTarget = target - root;
	float const d = std::sqrt(toTarget.GetSquareNorm());
	// The law of cosines for the angle at root. Lengths 3 and 4 with a target 5 away give (16 - 9
	// - 25) / -30 = 0.6, an angle of about 0.927 radians.
	float const k = (length2 * length2 - length1 * length1 - d * d) / (-2.f * length1 * d);
	// Outside this range the segments cannot form a triangle, being too short or too unequal for
	// the distance. Written as a negated test so that NaN, for instance from equal lengths and a
	// zero distance, is refused too.
	if (!(k >= -1.f && k <= 1.f))
		return false;
	float const a = std::acos(k);
	// The first segment laid straight towards the target; turning it by the angle either way gives
	// the two possible joints.
	oCVec3 const v = toTarget * (length1 / d);
	float const half = a * 0.5f;
	// The half-angle form is a rotation only for an axis of unit length, which ResolveIk3dPatch
	// ensures by normalising.
	oCQuaternion const q(axis * std::sin(half), std::cos(half));
	oCMatrix4 m;
	m.SetOrientation(q);
	joint1 = root + m.TransformVector(v);
	// The transposed rotation turns the other way, so joint2 belongs to the negated angle.
	joint2 = root + m.OrthoInvTransformVector(v);
	angle = a;
	negatedAngle = -a;
	return true;
}

bool oCIkSlover::ResolveIk3dPatch(oCVec3 const& hip, oCVec3 const& knee, oCVec3 const& foot, oCVec3 const& newHip, oCVec3& kneeOut)
{
	// The normal of the plane through hip, knee and foot serves as the bending axis. It vanishes
	// when the three points lie on a line or two coincide, and then no bending direction can be
	// derived.
	oCVec3 n = (knee - hip).Cross(foot - hip);
	if (!(n.GetSquareNorm() > 3e-6f))
		return false;
	n.Normalize();
	// Segment lengths come from the old pose, so the leg keeps its proportions while the hip moves
	// and the foot stays.
	float const length1 = std::sqrt((hip - knee).GetSquareNorm());
	float const length2 = std::sqrt((foot - knee).GetSquareNorm());
	oCVec3 j1, j2;
	float a = 0.f, na = 0.f;
	if (!_ResolveIk3d(newHip, foot, n, length1, length2, j1, j2, a, na))
		return false;
	// Taking the solution nearer to the old knee keeps the leg from flipping to the other bend; a
	// tie goes to j1.
	kneeOut = (j2 - knee).GetSquareNorm() < (j1 - knee).GetSquareNorm() ? j2 : j1;
	return true;
}

// --- skeleton --------------------------------------------------------------------------------

void oCSkeleton::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Skeleton"));
	// Serialize reads the stored bounds from minor version 1 on, so this number and that test
	// belong together.
	meta.SetVersion(oCVersion(1, 1));
}

oCTResourcePtr<oCSkeleton> oCSkeleton::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oSkeletonLibrary.Request(ref, request);
}

oCBone& oCSkeleton::_AddBone(oCTStr<char> const& name)
{
	// The returned reference lasts only until the array next moves, which another _AddBone can
	// cause. Hold the bone's index when several bones are built together.
	oCBone& bone = m_aBones.Add();
	bone.m_sName = name;
	// The array may have moved: every bone points at this skeleton anyway.
	bone.m_pSkeleton = this;
	return bone;
}

bool oCSkeleton::EndModification()
{
	m_bModifying = false;
	// On failure the bones stay but the converter is empty, so ComputeWorldPose yields no pose
	// until the parents are corrected and this is called again.
	bool const ok = _Rebind();
	RecomputeBindPoseBounding();
	return ok;
}

bool oCSkeleton::_Rebind()
{
	for (oCBone& bone : m_aBones)
		bone.m_pSkeleton = this;
	return m_oConverter.BindSkeleton(*this);
}

unsigned oCSkeleton::FindBoneId(oCTStr<char> const& name) const
{
	if (name.IsEmpty())
		return c_uNoBone;
	// "Hips" finds "Rig:Hips", but "Rig:Hips" does not find a bone named plain "Hips". With
	// duplicates the lowest index wins.
	bool const whole = name.Contains(':');
	for (unsigned i = 0, n = m_aBones.GetLength(); i < n; ++i)
	{
		oCTStr<char> const bone = whole ? oCTStr<char>(m_aBones[i].m_sName) : oStripBoneNameSpace(m_aBones[i].m_sName);
		if (bone.Equals(name))
			return i;
	}
	return c_uNoBone;
}

unsigned oCSkeleton::GetFirstRootBoneId() const
{
	unsigned const n = m_aBones.GetLength();
	for (unsigned i = 0; i < n; ++i)
		if (m_aBones[i].m_uParent == c_uNoBone)
			return i;
	// The "not found" value is the bone count, not c_uNoBone, so compare with GetBoneCount()
	// before using the result as an index.
	return n;
}

void oCSkeleton::GetBindPose(oCWorldAnimPose& pose) const
{
	unsigned const n = m_aBones.GetLength();
	pose.m_amMatrices.SetLength(n);
	for (unsigned i = 0; i < n; ++i)
		pose.m_amMatrices[i] = m_aBones[i].m_mWorldBindPose;
}

void oCSkeleton::RecomputeBindPoseBounding()
{
	if (m_aBones.IsEmpty())
	{
		m_b3BindPoseBounds = {oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)};
		return;
	}
	oCVec3 const p0 = m_aBones[0].m_mWorldBindPose.GetTranslation();
	// Starting from a real position keeps the origin out of the box when no bone lies there.
	m_b3BindPoseBounds = {p0, p0};
	for (oCBone const& bone : m_aBones)
		m_b3BindPoseBounds.Extend(bone.m_mWorldBindPose.GetTranslation());
}

bool oCSkeleton::FlattenMatricesIndices(oCTVector<unsigned>& order) const
{
	// A converter of its own makes the result follow the current parents even if the stored order
	// is stale. On failure order ends up empty.
	oCLocalWorldConverter converter;
	bool const ok = converter.BindSkeleton(*this);
	order = converter.m_auOrder;
	return ok;
}

void oCSkeleton::GetHierarchySortedBones(oCTVector<oCTString<char>>& names, oCTStr<char> const& indent) const
{
	unsigned const n = m_aBones.GetLength();
	// Depth-first with an explicit stack of (bone, depth); children pushed in
	// reverse index order so that they come out in index order.
	struct oSItem
	{
		unsigned m_uBone, m_uDepth;
	};
	oCTVector<oSItem> stack;
	oCTVector<unsigned> children;
	for (unsigned r = 0; r < n; ++r)
	{
		// Walks start at roots alone, so bones on a cycle are not listed and the loop ends. Lines
		// are appended to names without clearing it, and each visited bone scans the whole array
		// for children.
		if (m_aBones[r].m_uParent != c_uNoBone)
			continue;
		stack.AddCopy(oSItem{r, 0});
		while (!stack.IsEmpty())
		{
			oSItem const item = stack.GetLast();
			stack.RemoveLast();
			oCTString<char>& line = names.Add();
			for (unsigned d = 0; d < item.m_uDepth; ++d)
				line += indent;
			line += m_aBones[item.m_uBone].m_sName;
			for (unsigned c = n; c > 0; --c)
				if (m_aBones[c - 1].m_uParent == item.m_uBone)
					stack.AddCopy(oSItem{c - 1, item.m_uDepth + 1});
		}
	}
}

namespace
{
	// The null font reference (the render module's default font), never
	// destroyed: releasing a reference needs the font's type, which lives in
	// a higher module.
	union UNoFont
	{
		oTImResourcePtr<oCFont> m_p;
		// The language does not destroy a union's member by itself, so the constructor has to
		// create it in place and the empty destructor leaves it alive.
		UNoFont() { new (&m_p) oTImResourcePtr<oCFont>(); }
		~UNoFont() {}
	};
	UNoFont const s_oNoFont;

	// Bones 0..count-1 with matrixOf(i) as bone i's object-space matrix.
	template <class F>
	void DrawBones(oCSkeleton const& skeleton, unsigned count, F const& matrixOf, oCImRenderer const& renderer,
		oCMatrix4 const& world, oCColor const& colour, bool arrows)
	{
		oCImDrawOpt const options(colour);
		for (unsigned i = 0; i < count; ++i)
		{
			oCBone const& bone = skeleton.GetBone(i);
			unsigned const parent = bone.GetParentId();
			// matrixOf(parent) would read past the supplied matrices. This ends the whole drawing
			// rather than skipping one bone, so later bones are not drawn either.
			if (parent != c_uNoBone && parent >= count)
				return;
			oCVec3 const from = world.TransformPoint(parent == c_uNoBone ? oCVec3(0.f, 0.f, 0.f) : matrixOf(parent).GetTranslation());
			oCMatrix4 placed;
			placed.Mul(world, matrixOf(i));
			oCVec3 const to = placed.GetTranslation();
			if (arrows)
				renderer.DrawArrow(from, to, 0.01f, options);
			else
				renderer.DrawLine(from, to, options);
			renderer.DrawMatrix(placed, 0.1f, 0.01f, options);
			renderer.DrawFacing3dText(bone.GetName(), s_oNoFont.m_p, (from + to) * 0.5f, 0.5f, colour);
		}
	}
} // namespace

void oCSkeleton::ImRDrawBindPose(oCImRenderer const& renderer, oCMatrix4 const& world, oCColor const& colour) const
{
	// The explicit reference return type matters: without it the lambda would return a copy of the
	// matrix on each call.
	DrawBones(
		*this, GetBoneCount(), [this](unsigned i) -> oCMatrix4 const& { return m_aBones[i].m_mWorldBindPose; }, renderer,
		world, colour, false);
}

void oCSkeleton::ImRDrawMatrices(oCImRenderer const& renderer, oCTBuffer<oCMatrix4 const> const& matrices,
	oCMatrix4 const& world, oCColor const& colour) const
{
	unsigned const count = GetBoneCount() < matrices.GetLength() ? GetBoneCount() : unsigned(matrices.GetLength());
	DrawBones(
		*this, count, [&matrices](unsigned i) -> oCMatrix4 const& { return matrices[i]; }, renderer, world, colour, true);
}

void oCSkeleton::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	ImRDrawBindPose(renderer, oCMatrix4(), oColors::White);
}

void oCSkeleton::SoftSkinMesh(oSTriangleMesh const& source, oSTriangleMesh& destination, oCTBuffer<oCMatrix4 const> const& matrices,
	oCMeshToSkeletonMapping const& mapping) const
{
	oCSkinningVertexLayer const* layer = source.FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
	if (!layer)
		return;
	unsigned const bones = m_aBones.GetLength() < matrices.GetLength() ? m_aBones.GetLength() : matrices.GetLength();
	oCTVector<oCMatrix4, oCBasicAllocator, 16> skinning;
	skinning.SetLength(bones);
	// Combining both matrices once per bone spares doing it for each influence of each vertex. The
	// inverse bind pose brings a point into the bone's space, then the current matrix places it.
	for (unsigned i = 0; i < bones; ++i)
		skinning[i].Mul(matrices[i], m_aBones[i].m_mInverseBindPose);
	// The smallest of source vertices, skinning entries and destination vertices bounds the loop;
	// the destination is not resized.
	unsigned n = source.GetNbVertices();
	if (layer->m_aData.GetLength() < n)
		n = layer->m_aData.GetLength();
	if (destination.GetNbVertices() < n)
		n = destination.GetNbVertices();
	unsigned const mapped = mapping.m_auMeshToSkeleton.GetLength();
	for (unsigned v = 0; v < n; ++v)
	{
		oSVertex const& in = source.m_aVertices[v];
		oSSkinningWeights const& w = layer->m_aData[v];
		// Sums are gathered in locals and written after the last influence, so source and
		// destination may be the same mesh.
		oCVec3 position(0.f, 0.f, 0.f), normal(0.f, 0.f, 0.f);
		for (unsigned j = 0; j < 4; ++j)
		{
			unsigned const meshBone = w.m_auBone[j];
			if (w.m_afWeight[j] == 0.f || meshBone >= mapped)
				continue;
			unsigned const bone = mapping.m_auMeshToSkeleton[meshBone];
			// Catches the c_uNoBone of unmapped bones as well as bones without a matrix. The
			// remaining weights are not rescaled: if 0.3 is skipped, the others still add up to
			// 0.7.
			if (bone >= bones)
				continue;
			position += skinning[bone].TransformPoint(in.m_v3Position) * w.m_afWeight[j];
			normal += skinning[bone].TransformVector(in.m_v3Normal) * w.m_afWeight[j];
		}
		destination.m_aVertices[v].m_v3Position = position;
		destination.m_aVertices[v].m_v3Normal = normal;
	}
}

namespace
{
	// One-shot evaluations of one animation at a series of times: a looping
	// evaluation node without root motion, bound once. The temporary
	// reference it takes on the skeleton goes with it; the skeleton itself
	// is only read.
	class oCOneShotSampler
	{
	public:
		// The resource pointer takes a non-const skeleton, hence the cast.
		oCOneShotSampler(oCSkeleton const& skeleton, oCTResourcePtr<oCAnimation> const& animation)
			: m_pSkeleton(const_cast<oCSkeleton*>(&skeleton))
		{
			m_oNode.SetSkeleton(m_pSkeleton);
			m_oNode.SetAnimation(animation);
		}
		// False when the animation poses nothing at that time.
		bool Sample(float time, oCWorldAnimPose& world)
		{
			// The time must be set before Compute, which evaluates the node at m_fCurTime. The
			// node and local pose are kept between calls, so a series of times needs one binding.
			m_oNode.m_fCurTime = time;
			m_oNode.Compute(m_oLocal);
			if (m_oLocal.IsEmpty())
				return false;
			// ComputeWorldPose empties world when key and bone counts differ, and the return value
			// reports that case as no pose.
			m_oLocal.ComputeWorldPose(world, *m_pSkeleton);
			return !world.IsEmpty();
		}

	private:
		oCTResourcePtr<oCSkeleton> m_pSkeleton;
		oCAnimEvalNode m_oNode;
		oCLocalAnimPose m_oLocal;
	};

	// Used by both the box and the onion drawing, so a change alters the extent of one and the
	// smoothness of the other.
	constexpr float c_fAnimSampleStep = 0.1f;
} // namespace

void oCSkeleton::SoftSkinMeshNoCache(oSTriangleMesh const& source, oSTriangleMesh& destination, float time,
	oCTResourcePtr<oCAnimation> const& animation) const
{
	oCMeshToSkeletonMapping mapping;
	// The result can be ignored: SoftSkinMesh skips mesh bones that found no match.
	mapping.Bind(source, *this);
	oCWorldAnimPose pose;
	if (oCOneShotSampler(*this, animation).Sample(time, pose))
		SoftSkinMesh(source, destination, pose.m_amMatrices.GetBuffer(), mapping);
}

void oCSkeleton::ComputeAnimBox(oCTResourcePtr<oCAnimation> const& animation, oCBox3& box) const
{
	if (!animation)
		return;
	// The extra step makes the samples reach the end of the animation. A duration of 0.25 gives an
	// end of 0.35 and samples at 0, 0.1, 0.2 and 0.3.
	float const end = animation->GetDuration() + c_fAnimSampleStep;
	if (!std::isfinite(end))
		return; // the samples would never end
	oCOneShotSampler sampler(*this, animation);
	oCWorldAnimPose pose;
	bool first = true;
	// Times as multiples of the step: a running sum would drift.
	for (unsigned k = 0;; ++k)
	{
		float const time = float(k) * c_fAnimSampleStep;
		if (!(time < end))
			break;
		if (!sampler.Sample(time, pose))
			continue;
		for (oCMatrix4 const& m : pose.m_amMatrices)
		{
			// The caller's box is replaced by the first position, not extended, so its old
			// contents do not matter once something is sampled.
			if (first)
				box = oCBox3{m.GetTranslation(), m.GetTranslation()};
			else
				box.Extend(m.GetTranslation());
			first = false;
		}
	}
}

void oCSkeleton::ImRDrawAtTime(oCImRenderer const& renderer, oCMatrix4 const& world, oCTResourcePtr<oCAnimation> const& animation,
	float time, oCColor const& colour) const
{
	oCWorldAnimPose pose;
	if (oCOneShotSampler(*this, animation).Sample(time, pose))
		ImRDrawMatrices(renderer, pose.m_amMatrices.GetBuffer(), world, colour);
}

void oCSkeleton::ImRDrawAnimOnion(oCImRenderer const& renderer, oCMatrix4 const& world, oCTResourcePtr<oCAnimation> const& animation,
	float t0, float t1, oCColor const& colour) const
{
	// The negated comparison refuses NaN, and the finite tests stop an infinite t1 from making the
	// loop endless.
	if (!(t0 < t1) || !std::isfinite(t0) || !std::isfinite(t1))
		return;
	unsigned const bones = GetBoneCount();
	oCOneShotSampler sampler(*this, animation);
	oCWorldAnimPose pose;
	// Positions sample by sample, bone after bone within a sample.
	oCTVector<oCVec3> positions;
	unsigned samples = 0;
	for (unsigned k = 0;; ++k)
	{
		float time = t0 + float(k) * c_fAnimSampleStep;
		// The first time at or past t1 is pulled back to t1 and ends the loop. From 0 to 0.25 the
		// samples are 0, 0.1, 0.2 and 0.25.
		bool const last = !(time < t1);
		if (last)
			time = t1;
		if (sampler.Sample(time, pose))
		{
			for (oCMatrix4 const& m : pose.m_amMatrices)
				positions.AddCopy(world.TransformPoint(m.GetTranslation()));
			++samples;
		}
		if (last)
			break;
	}
	// A line needs two points, and the length test ensures that each sample holds one position per
	// bone, which the indexing below depends on.
	if (samples < 2 || positions.GetLength() != samples * bones)
		return;
	oCTVector<oCVec3> line;
	line.SetLength(samples);
	oCImDrawOpt const options(colour);
	for (unsigned b = 0; b < bones; ++b)
	{
		// Gathers one bone across all samples. With 3 bones, bone 1 in sample 2 is at 2 * 3 + 1 =
		// 7.
		for (unsigned k = 0; k < samples; ++k)
			line[k] = positions[k * bones + b];
		renderer.DrawLine3d(oCTBuffer<oCVec3 const>(line.GetData(), samples), options);
	}
}

bool oCSkeleton::Serialize(oISerializer& s)
{
	if (!oIResource::Serialize(s))
		return false;
	unsigned const minor = s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oSTSerialize<decltype(m_aBones)>::Serialize(s, m_aBones, nullptr))
	{
		m_aBones.Clear();
		m_oConverter.Clear();
		return false;
	}
	// When saving, the bounds are always written, whatever minor says; when loading, older data
	// has none and the read is skipped.
	if ((s.IsSaving() || minor >= 1) && !oSTSerialize<oCBox3>::Serialize(s, m_b3BindPoseBounds, nullptr))
	{
		m_aBones.Clear();
		m_oConverter.Clear();
		return false;
	}
	// Saving leaves the bones as they were, so the rebind is needed just after loading.
	if (s.IsSaving())
		return true;
	if (!_Rebind())
	{
		// Parents out of range or on a cycle: no evaluation order exists.
		m_aBones.Clear();
		m_oConverter.Clear();
		RecomputeBindPoseBounding();
		return false;
	}
	// Needs the bones already loaded, since the box is taken from their world bind poses.
	if (minor == 0)
		RecomputeBindPoseBounding();
	return true;
}

void oCSkeleton::Unload()
{
	// Bones and converter are emptied together so that their lengths keep matching; the bind-pose
	// box keeps its last value.
	m_aBones.Clear();
	m_oConverter.Clear();
	oIResource::Unload();
}

oREGISTER_CLASS(oCBone)
oREGISTER_CLASS(oCSkeleton)
