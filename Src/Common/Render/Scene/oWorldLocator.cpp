/*
 * Binds a named point of a mesh to a node, locator and bone, then rebuilds its matrix from those
 * pointers at each query. Init does the name lookups once; the queries use only the stored
 * pointers and bone index. They build on each other: locator and bone first, then the node's world
 * transform, with the offset multiplied in front last. No matrix is cached, so a query costs the
 * full product but follows the current pose.
 */
#include "Render/Scene/oWorldLocator.h"

#include "Math/Geometry/oImRenderer.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oSkeleton.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oGraphic3dObject.h"

namespace
{
	// Below this squared length an axis is drawn as it is.
	constexpr float c_fMinDrawnAxisSq = 3e-6f;

	// first × then: first applied first (oCMatrix4::Mul takes them the other way round).
	void _Product(oCMatrix4& out, oCMatrix4 const& first, oCMatrix4 const& then) { out.Mul(then, first); }
} // namespace

bool oCWorldLocator::Init(oCGraphic3dObject const& object, oCTStr<char> const& name)
{
	// Clears the old binding first, so a failed lookup cannot leave the previous locator or bone
	// in place.
	Destroy();
	m_pNode = object.GetNode();
	if (oCGeometry const* geometry = object.GetGeometry().Get())
		m_pLocator = geometry->FindLocatorByName(name, false);
	oCWorldAnimPose const* pose = nullptr;
	oCSkeleton const* skeleton = object.GetBonePose(pose);
	if (!skeleton)
		return m_pLocator != nullptr;
	m_pAnimated = &object;
	if (m_pLocator && m_pLocator->m_sBoneName.IsEmpty())
		return true;
	unsigned const bone = skeleton->FindBoneId(m_pLocator ? oCTStr<char>(m_pLocator->m_sBoneName) : name);
	// A locator naming a bone the skeleton lacks leaves the index at -1: Init still returns true
	// and the point follows the node alone.
	if (bone != c_uNoBone)
		m_iBone = int32_t(bone);
	return m_pLocator != nullptr || m_iBone >= 0;
}

bool oCWorldLocator::InitEmpty(oI3dGraphNode& node)
{
	Destroy();
	m_pNode = &node;
	return true;
}

void oCWorldLocator::Destroy()
{
	m_pNode = nullptr;
	m_pAnimated = nullptr;
	m_pLocator = nullptr;
	m_iBone = -1;
}

void oCWorldLocator::_ComputeLocatorAndBone(oCMatrix4& out) const
{
	out = m_pLocator ? m_pLocator->m_mMatrix : oCMatrix4::Identity;
	if (m_iBone < 0 || !m_pAnimated)
		return;
	oCWorldAnimPose const* pose = nullptr;
	// A pose shorter than the skeleton (not posed yet) leaves the bone out.
	if (m_pAnimated->GetBonePose(pose) && pose && unsigned(m_iBone) < pose->m_amMatrices.GetLength())
	{
		// The copy keeps out from being both an operand and the destination of the product.
		oCMatrix4 const located = out;
		_Product(out, located, pose->m_amMatrices[unsigned(m_iBone)]);
	}
}

void oCWorldLocator::ComputeLocalMatrix(oCMatrix4& out) const
{
	oCMatrix4 located;
	_ComputeLocatorAndBone(located);
	_Product(out, m_m4Offset, located);
}

void oCWorldLocator::ComputeWorldMatrixWithoutOffset(oCMatrix4& out) const
{
	_ComputeLocatorAndBone(out);
	if (!m_pNode)
		return;
	// Must come before GetWorldTransform, or a node moved since its last update would give its old
	// transform.
	m_pNode->ForceUpdateWorldTransformRec();
	oCMatrix4 const local = out;
	_Product(out, local, m_pNode->GetWorldTransform());
}

void oCWorldLocator::ComputeWorldMatrix(oCMatrix4& out) const
{
	oCMatrix4 located;
	ComputeWorldMatrixWithoutOffset(located);
	_Product(out, m_m4Offset, located);
}

void oCWorldLocator::DebugDraw(oCImRenderer const& renderer) const
{
	oCMatrix4 world;
	ComputeWorldMatrix(world);
	oCVec3 const origin = world.GetTranslation();
	oCColor const dark[3] = {oColors::DarkRed, oColors::DarkGreen, oColors::DarkBlue};
	oCColor const light[3] = {oColors::LightRed, oColors::LightGreen, oColors::LightBlue};
	for (int axis = 0; axis < 3; ++axis)
		renderer.DrawArrow(origin, origin + world.GetRow(axis), 0.2f, oCImDrawOpt(dark[axis]));
	oCImDrawOpt wide;
	wide.m_fLineWidth = 2.f;
	for (int axis = 0; axis < 3; ++axis)
	{
		oCVec3 row = world.GetRow(axis);
		// A row (2, 0, 0) has squared length 4 and is scaled by 0.5 to length 1; the test also
		// keeps a zero row from dividing by zero.
		if (row.Dot(row) > c_fMinDrawnAxisSq)
			row = row * (1.f / std::sqrt(row.Dot(row)));
		renderer.DrawLine(origin, origin + row, oCImDrawOpt(wide, light[axis]));
	}
}
