#pragma once
// Global positioning nodes: anchors with a position, a radius, an optional
// facing direction and velocity and 32 flag bits, which gameplay finds by area
// queries (targets around, in front of or along a line from an entity). Nodes
// live in a root, a quad tree over the ground plane (one per positioning
// world of a scene); a node is in at most one root at a time.
//
//     oCGlobalPositioningNode node;       // owned by whatever embeds it
//     node.m_v3Position = entityPos;
//     node.m_bHasPosition = true;
//     node.m_fRadius = 0.5f;
//     root.AddGpn(node);                  // bounded, active, in the tree
//     node.m_v3Position = newPos;
//     node.UpdatePosition();              // re-placed when its square changed
//     oCTVector<oCGlobalPositioningNode const*> found;
//     root.GetAllGpnAroundPos(&found, nullptr, queryPos, 10.f, false);
//     node.RemoveFromGpnRoot();           // the removed signal, then silence
//
// Distances and directions are measured in the XZ plane (world Y is up)
// unless a test says otherwise, and a node's radius widens it unless a query
// ignores radii. The node's tree box is the XZ square of its stored position
// +- its radius: nodes without a position sit at their stored position
// (the origin until set); the range and height tests refuse them, the
// proximity, cone and line tests read the stored position.
//
// Bad input (a NaN or infinite position or radius, a negative radius) gives
// the node a bad tree box, so no query reports it; the tests of the
// traversers refuse such a node too when its fields go bad between two
// UpdatePosition calls.
//
// A node leaves its root when destroyed (silently, as RemoveGpn does) before
// its destroyed signal runs. Main thread only.

#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oSignal.h"
#include "Reflection/oMetaTypes.h"
#include "Spatial/oBasicQuadTree2.h"

#include <cstdint>

class oCCylinder;
class oCExtentUnion;
class oCOBox3;
class oCSphere;
class oCGlobalPositioningNodeRoot;

// Ground headings: the angle of the direction (sin a, 0, cos a), so 0 faces
// +Z and pi/2 faces +X, wrapped into [-pi, pi).
float oWrapGroundHeading(float angle);
// atan2(x, z), or +-pi/2 by the sign of x (zero counting as positive) when
// |z| < 1e-6; wrapped.
float oComputeGroundHeading(float x, float z);
// The normalised XZ part of v (Y 0); the fallback when its squared length is
// 3e-6 or less.
oCVec3 oComputeFlatDir(oCVec3 const& v, oCVec3 const& fallback);

class oCGlobalPositioningNode : public oCBasicQuadTree2Agent
{
public:
	typedef oCTCallSignal1<oCGlobalPositioningNode const&> oTSignal;

	oCGlobalPositioningNode() = default;
	// Leaves its root silently, raises the destroyed signal, clears both.
	~oCGlobalPositioningNode();

	// The tree box from the position +- the radius; re-placed when changed.
	void UpdatePosition();
	// In a root: removed, deactivated, the removed signal raised once with the
	// node and its calls dropped. Otherwise nothing.
	void RemoveFromGpnRoot();
	// The root it is in, or null.
	oCGlobalPositioningNodeRoot* GetGpnRoot() const;

	// XZ distance minus both radii (minus this one's for a point); negative
	// when they overlap.
	float GetDistanceX0Z(oCGlobalPositioningNode const& other) const;
	float GetDistanceX0Z(oCVec3 const& point) const;
	// Within distance of the point (plus this node's radius unless ignored;
	// the other node's radius always): a square test, then the circle.
	bool GetProximityX0Z(oCVec3 const& point, float distance, bool ignoreRadius) const;
	bool GetProximityX0Z(oCGlobalPositioningNode const& other, float distance, bool ignoreRadius) const;
	// The point of the node's XZ circle facing from, and the outward normal
	// there pointing back at from.
	void ComputeColPosNorm(oCVec3 const& from, oCVec3& point, oCVec3& normal) const;
	// The normalised XZ direction from the point to the node, (0, 0, 1) when
	// they nearly coincide.
	oCVec3 ComputeFlatDirFrom(oCVec3 const& point) const;
	// Needs a position: the node's XZ span (d - r, d + r; d alone when radii
	// are ignored) meets [minimum, maximum]. The other node's radius widens
	// the span always.
	bool IsInRange(oCVec3 const& point, float minimum, float maximum, bool ignoreRadius) const;
	bool IsInRange(oCGlobalPositioningNode const& other, float minimum, float maximum, bool ignoreRadius) const;
	// Needs a position: minimum <= node Y - point Y <= maximum.
	bool IsInHeight(oCVec3 const& point, float minimum, float maximum) const;
	// The position as translation when set, and with a direction a rotation
	// whose Z axis is it (best up +Y); the rest of the matrix is kept.
	void ComputeWorldMatrix(oCMatrix4& matrix) const;

	// The flat sector in XZ of the apex, direction and half-angle (radians)
	// between the two distances; a maximum of 0 holds nothing.
	bool IsInCone(oCVec3 const& apex, oCVec3 const& direction, float minimum, float maximum, float halfAngle,
		bool ignoreRadius) const;
	// The XZ corridor from start to end of the given full width.
	bool IsInLine(oCVec3 const& start, oCVec3 const& end, float width, bool ignoreRadius) const;
	// 3D shapes: the position inside, or with radii the whole sphere of the
	// node's radius inside.
	bool IsInSphere(oCSphere const& sphere, bool ignoreRadius) const;
	bool IsInCylinder(oCCylinder const& cylinder, bool ignoreRadius) const;
	bool IsInBox(oCOBox3 const& box, bool ignoreRadius) const;
	// By the extent's kind, placed by the matrix: sphere and cylinder at its
	// translation, the cone as the sector along its Z axis (length twice the
	// half height times the tangent of the half-angle), anything else as the
	// oriented box.
	bool IsInExtent(oCExtentUnion const& extent, oCMatrix4 const& matrix, bool ignoreRadius) const;

	// Finite position and radius, the radius not negative.
	bool HasValidShape() const;

	// Bit i: the node's i-th boolean property. Kept as the tree's marks, so
	// that a flag query skips the cells holding no node it could accept.
	uint32_t GetFlags() const { return GetMarks(); }
	void SetFlags(uint32_t flags) { SetMarks(flags); }

	oCTypedPtr m_oOwner; // the object that publishes the node, with its metaclass
	bool m_bHasDirection = false;
	oCVec3 m_v3Direction = oCVec3(0.f, 0.f, 1.f);
	bool m_bHasPosition = false;
	oCVec3 m_v3Position;
	bool m_bHasRadius = false;
	float m_fRadius = 0.f;
	bool m_bHasVelocity = false;
	oCVec3 m_v3Velocity;
	oTSignal m_oDestroyedSignal;
	oTSignal m_oRemovedSignal;
};

class oIGpnTraverser;
class oCGpnTraverser;
class oCBestGpnTraverser;
typedef oCTCall1<oCGlobalPositioningNode const&, bool> oTGpnFilter;

// The tree that holds nodes, with one-shot queries. Each takes the result,
// an optional filter (null for none; asked last, after every other test) and
// the query's parameters; collecting queries append to the caller's vector
// without clearing it and allocate nothing else. A filter must not add,
// remove or move nodes of the root.
class oCGlobalPositioningNodeRoot : public oCBasicQuadTree2
{
public:
	// Bounds from the position and radius, active, in the tree.
	void AddGpn(oCGlobalPositioningNode& node);
	// Out of the tree and inactive, without signal; a node of another root is
	// left alone.
	void RemoveGpn(oCGlobalPositioningNode& node);

	typedef oCTVector<oCGlobalPositioningNode const*> oTResult;

	// Every node in the root bounds.
	void GetAllGpn(oTResult* result, oTGpnFilter const* filter);
	// Around a position; the first form with minimum 0, the last with a
	// height range relative to the position.
	void GetAllGpnAroundPos(oTResult* result, oTGpnFilter const* filter, oCVec3 const& position, float maximum,
		bool ignoreRadius);
	void GetAllGpnAroundPos(oTResult* result, oTGpnFilter const* filter, oCVec3 const& position, float minimum,
		float maximum, bool ignoreRadius);
	void GetAllGpnAroundPos(oTResult* result, oTGpnFilter const* filter, oCVec3 const& position, float minimum,
		float maximum, float minHeight, float maxHeight, bool ignoreRadius);
	void GetAllGpnInCone(oTResult* result, oTGpnFilter const* filter, oCVec3 const& position, oCVec3 const& direction,
		float minimum, float maximum, float halfAngle, bool ignoreRadius);
	void GetAllGpnInCone(oTResult* result, oTGpnFilter const* filter, oCVec3 const& position, oCVec3 const& direction,
		float minimum, float maximum, float halfAngle, float minHeight, float maxHeight, bool ignoreRadius);
	void GetAllGpnInLine(oTResult* result, oTGpnFilter const* filter, oCVec3 const& start, oCVec3 const& end,
		float width, bool ignoreRadius);
	void GetAllGpnInExtent(oTResult* result, oTGpnFilter const* filter, oCExtentUnion const& extent,
		oCMatrix4 const& matrix, bool ignoreRadius);
	// The node strictly closer than distance (XZ distance minus its radius;
	// ties keep the first found), which becomes the new distance; nothing
	// found leaves the distance. The first form writes the node only when one
	// was found, the second always (null for none). A distance of 1e-7 or
	// less searches the whole root.
	void GetClosestGpnFromPos(oCGlobalPositioningNode const*& node, float& distance, oTGpnFilter const* filter,
		oCVec3 const& position);
	void GetClosestGpnFromPos(oCGlobalPositioningNode const*& node, float& distance, oTGpnFilter const* filter,
		oCVec3 const& position, float minHeight, float maxHeight);

private:
	void _Collect(oCGpnTraverser& traverser, oTResult* result, oTGpnFilter const* filter);
	oCGlobalPositioningNode const* _Best(oCBestGpnTraverser& traverser, oTGpnFilter const* filter);
};

inline oCGlobalPositioningNodeRoot* oCGlobalPositioningNode::GetGpnRoot() const
{
	return static_cast<oCGlobalPositioningNodeRoot*>(GetTree());
}
