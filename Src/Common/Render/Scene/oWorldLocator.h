#pragma once
// oCWorldLocator: the world matrix of one point of a shown mesh (a muzzle, a
// hand, a hat socket), recomputed at every query from the current node
// transform and, for an animated object, its current pose.
//
//     oCWorldLocator muzzle;
//     muzzle.Init(gun, oCTStrLiteral<char>("Muzzle"));  // node, locator, bone
//     muzzle.SetOffset(kick);                          // applied first
//     oCMatrix4 world;
//     muzzle.ComputeWorldMatrix(world);                // O × L × B × W
//     muzzle.Destroy();                                // before the object goes
//
// A point is bound to a node and optionally to a geometry locator (L) and a
// bone of the object's skeleton (B); the offset (O) is applied first and W is
// the node's world transform. The locator owns nothing: whoever binds it
// keeps the node and the object alive until Destroy (components bind in Link
// and release in Unlink). Main thread only.

#include <cstdint>

#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oMatrix.h"

class oCGraphic3dObject;
class oCImRenderer;
class oCLocator;
class oI3dGraphNode;

class oCWorldLocator
{
public:
	oCWorldLocator() = default;
	oCWorldLocator(oCWorldLocator const&) = delete;
	oCWorldLocator& operator=(oCWorldLocator const&) = delete;

	// Binds to the object's node and to its geometry's locator of that name;
	// on an animated object also to a bone: the locator's bone when it names
	// one, or the bone of that name when no locator matched. True when a
	// locator, or else a bone, was found; false leaves a node-only binding.
	bool Init(oCGraphic3dObject const& object, oCTStr<char> const& name);
	// A plain node: no locator, no object, no bone. Always true.
	bool InitEmpty(oI3dGraphNode& node);
	// Unbinds everything; the offset stays.
	void Destroy();
	void SetOffset(oCMatrix4 const& offset) { m_m4Offset = offset; }

	// O × L × B × W, each factor present only when bound; W brought up to date
	// first. Identity-based (O) when nothing is bound.
	void ComputeWorldMatrix(oCMatrix4& out) const;
	// L × B × W.
	void ComputeWorldMatrixWithoutOffset(oCMatrix4& out) const;
	// O × L × B: the node is neither read nor updated.
	void ComputeLocalMatrix(oCMatrix4& out) const;
	// Axes of the world matrix: arrows, then unit lines of width 2.
	void DebugDraw(oCImRenderer const& renderer) const;

	oI3dGraphNode* GetNode() const { return m_pNode; }
	oCGraphic3dObject const* GetAnimatedObject() const { return m_pAnimated; }
	oCLocator const* GetGeometryLocator() const { return m_pLocator; }
	int32_t GetBoneIndex() const { return m_iBone; }
	oCMatrix4 const& GetOffset() const { return m_m4Offset; }

private:
	// L × B into out, identity when neither is bound.
	void _ComputeLocatorAndBone(oCMatrix4& out) const;

	oI3dGraphNode* m_pNode = nullptr;               // not owned
	oCGraphic3dObject const* m_pAnimated = nullptr; // not owned; only animated objects
	oCLocator const* m_pLocator = nullptr;          // the geometry's
	int32_t m_iBone = -1;
	oCMatrix4 m_m4Offset;
};
