#pragma once
// oI3dObject: the base of everything that hangs from a scene-graph node and
// may be drawn (meshes, particle holders, trails). An object knows its node
// and graph, keeps local and world bounds and whether it is renderable: local
// bounds not empty, in a graph, and its node visible in the graph.
//
// The node calls AttachedToNode / AttachedToGraph when the object joins and
// DetachingFromGraph / DetachingFromNode when it leaves; the world bounds
// follow the node's world transform in the scene graph's node update.

#include <cstdint>

#include "Kernel/Containers/oList.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oRegisterClass.h"

class oI3dGraphNode;
class oCSceneGraph;
class oCSceneGraphRenderCache;
class oI3dObject;

// Links in the node's object list (0) and in the render cache's lists (1).
typedef oCTNodeListNode<oI3dObject, 0> oTI3dObjectNodeLink;
typedef oCTNodeListNode<oI3dObject, 1> oTI3dObjectCacheLink;

class oI3dObject : public oTI3dObjectNodeLink, public oTI3dObjectCacheLink
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oI3dObject, 5884)
	oREFLECTED_ABSTRACT
public:
	oI3dObject(oI3dObject const&) = delete;
	oI3dObject& operator=(oI3dObject const&) = delete;
	// An object still on a node leaves it first.
	virtual ~oI3dObject();

	// The node's object list.
	using oTI3dObjectNodeLink::GetList;
	using oTI3dObjectNodeLink::GetNext;
	using oTI3dObjectNodeLink::GetPrev;
	using oTI3dObjectNodeLink::IsInList;
	// The render cache's list.
	oI3dObject* GetNextInCache() const { return oTI3dObjectCacheLink::GetNext(); }
	oCTNodeList<oI3dObject, 1>* GetCacheList() const { return oTI3dObjectCacheLink::GetList(); }

	virtual void AttachedToNode(oI3dGraphNode& node);
	virtual void DetachingFromNode();
	virtual void AttachedToGraph(oCSceneGraph& graph);
	virtual void DetachingFromGraph();

	// Local bounds not empty, in a graph, node visible in the graph.
	bool ComputeRenderable() const;
	// When forced or dirty: the local box under the node's world transform,
	// the empty box for empty local bounds.
	void UpdateWorldBounds(bool force);
	// Stores the box; the object turns renderable or not with its emptiness
	// and the node is marked for a new world transform.
	void SetLocalBounds(oCBox3 const& box);
	// Local bounds become the inverted box; an object that had bounds loses
	// its world box and turns non-renderable.
	void InvertLocalBounds();

	oI3dGraphNode* GetNode() const { return m_pNode; }
	oCSceneGraph* GetSceneGraph() const { return m_pSceneGraph; }
	oCBox3 const& GetLocalBounds() const { return m_b3Local; }
	oCBox3 const& GetWorldBounds() const { return m_b3World; }
	bool IsLocalBoundsEmpty() const { return m_bLocalEmpty; }
	bool IsWorldBoundsDirty() const { return m_bWorldDirty; }
	bool IsRenderable() const { return m_bRenderable; }
	void _SetRenderable(bool renderable) { m_bRenderable = renderable; }
	// In one of the cache's lists of renderable objects (not its list of the others).
	bool IsInRenderableList() const { return m_bInRenderableList; }
	bool HasPendingRenderabilityChange() const { return m_bPendingChange; }

	static bool IsBoxEmpty(oCBox3 const& box);

protected:
	oI3dObject() = default;

private:
	friend class oCSceneGraphRenderCache;

	// Bounds that became empty: no world box, and no longer renderable.
	void _LoseBounds();

	oCSceneGraph* m_pSceneGraph = nullptr;
	oI3dGraphNode* m_pNode = nullptr;
	oCBox3 m_b3Local = oCBox3::Empty;
	oCBox3 m_b3World = oCBox3::Empty;
	bool m_bLocalEmpty = true;
	bool m_bWorldDirty = false;
	bool m_bRenderable = false;
	bool m_bInRenderableList = false;
	// Written under the render cache's mutex.
	bool m_bPendingChange = false;
	// The cache list of its kind, 0 to 3, -1 for none; -2 until first asked.
	int8_t m_iRenderList = -2;
};
