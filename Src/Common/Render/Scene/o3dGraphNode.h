#pragma once
// Scene-graph nodes. Every node has a world transform, an ordered list of
// child nodes and one of attached 3D objects, and visibility and shadow
// flags. World transforms are computed lazily: changing a node marks it dirty
// and queues its primary node (its ancestor just below the root) with the
// scene graph, which recomputes the queued subtrees once per frame, parents
// before children, and refreshes their objects' world bounds.
//
//     oCBasic3dGraphNode* body = oNew<oCBasic3dGraphNode>();
//     oCBasic3dGraphNode* hand = oNew<oCBasic3dGraphNode>();
//     body->AttachChild(*hand);            // a free subtree: nothing queued
//     graph.AttachToRootNode(*body);       // level 1; hand level 2
//     hand->SetTranslation(oCVec3(0.f, 1.f, 0.f)); // queues body once
//     graph._UpdateSceneGraph();           // hand's world = local x body's world
//
// Newly attached children and objects come first, and every walk goes from
// the newest to the oldest. A node owns what is still attached when it is
// destroyed (made with oNew); detaching never destroys anything.
//
// Threads: tree changes (attach, detach, visibility) run on the main thread.
// Marking dirty may come from any thread that moves nodes. The dirty bit is a
// byte of its own, read and written without a locked operation: two threads
// marking one node at once both go on to queue it, and queuing takes a node
// once. The graph's thread queues into the update list without a lock (it is
// the only thread that writes that list); other threads, and any thread while
// the graph runs its node update, queue into a side list under the graph's
// mutex, moved into the update list at the start of the next update. During
// the node update, queued subtrees may be computed on worker threads, one
// subtree per range.

#include <atomic>
#include <cstdint>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Containers/oList.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oQuaternion.h"
#include "Render/Scene/o3dObject.h"

class oCSceneGraph;
class oC3dRootNode;

class oI3dGraphNode : public oCTNodeListNode<oI3dGraphNode>
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oI3dGraphNode, 6055)
public:
	enum EFlag : uint8_t
	{
		c_uDirty = 0x01,
		c_uVisible = 0x02,
		c_uVisibleInGraph = 0x04,
		c_uCastsShadow = 0x10,
		c_uReceivesShadow = 0x20,
		c_uSelfIlluminated = 0x40,
	};
	static constexpr int32_t c_iNotInGraph = -1, c_iRootLevel = 0, c_iPrimaryLevel = 1, c_iDeepLevel = 2;

	oI3dGraphNode(oI3dGraphNode const&) = delete;
	oI3dGraphNode& operator=(oI3dGraphNode const&) = delete;
	// Destroys the children, then the objects, then leaves the parent.
	virtual ~oI3dGraphNode();

	// Nodes made with oNew come from the slab of their size, one after the
	// other with no header between them, in the order they are made: a moved
	// subtree made together is read as one stream. A node may still be built
	// in place (a member, or a block of the basic allocator); one its parent
	// destroys goes back to where its block came from.
	using oTClassAllocated = void;
	static void* operator new(size_t size) noexcept { return oCSlabAllocator::Allocate(size, alignof(oI3dGraphNode)); }
	static void operator delete(void* p) noexcept { oCSlabAllocator::Deallocate(p); }
	static void* operator new(size_t, void* p) noexcept { return p; }
	static void operator delete(void*, void*) noexcept {}

	// A consistency hook; changes nothing.
	virtual void SelfCheck() const {}
	virtual void ComputeWorldTransform() = 0;
	// Base: marks the node dirty / takes it out of the graph's update list.
	virtual void _AddedToGraph();
	virtual void _RemovingFromGraph();

	// The child must be free (no parent) and not an ancestor of this node;
	// false otherwise, nothing changed.
	bool AttachChild(oI3dGraphNode& child);
	// Moves a node that may already have a parent; false for this node or an
	// ancestor of it.
	bool ReattachChild(oI3dGraphNode& child);
	// Leaves the graph and resets the subtree's levels; destroys nothing.
	// False when child is not a child of this node.
	bool DetachChild(oI3dGraphNode& child);
	bool DetachFromParent();
	void DetachAllChildren(bool recursive);
	void AttachObject(oI3dObject& object);
	// False when the object is not on this node.
	bool DetachObject(oI3dObject& object);
	void DetachAllObject();
	void DestroyAllChildren();
	void DestroyAllObjects();

	void SetVisible(bool visible);
	bool IsVisible() const { return _HasFlag(c_uVisible); }
	bool IsVisibleInGraph() const { return _HasFlag(c_uVisibleInGraph); }
	void SetCastsShadow(bool on) { _SetFlag(c_uCastsShadow, on); }
	void SetReceivesShadow(bool on) { _SetFlag(c_uReceivesShadow, on); }
	void SetSelfIlluminated(bool on) { _SetFlag(c_uSelfIlluminated, on); }
	bool CastsShadow() const { return _HasFlag(c_uCastsShadow); }
	bool ReceivesShadow() const { return _HasFlag(c_uReceivesShadow); }
	bool IsSelfIlluminated() const { return _HasFlag(c_uSelfIlluminated); }
	bool IsWorldTransformDirty() const { return m_u8Dirty.load(std::memory_order_relaxed) != 0; }
	uint8_t GetFlags() const
	{
		return uint8_t(m_u8Flags.load(std::memory_order_relaxed) | m_u8Dirty.load(std::memory_order_relaxed));
	}

	// Brings the world transform up to date now, ancestors first; false (and
	// nothing computed) when the node and all its ancestors are clean. The
	// dirty bits stay set so the next update refreshes the objects' bounds.
	bool ForceUpdateWorldTransformRec();
	// The node must be in a graph.
	oC3dRootNode const& GetSceneGraphRootNode() const;
	oC3dRootNode& GrabSceneGraphRootNode();
	void SelfCheckRec() const;

	// Used by the scene graph.
	void _SetWorldTransformDirty();
	// The common case of a move, inlined where the scene graph is known: a
	// clean primary node turns dirty and queues itself. False (nothing done)
	// for any other node.
	inline bool _MarkCleanPrimaryDirty();
	void _UpdateWorldTransform(bool clearDirty);
	void UpdateChildWorldTransformRec();
	void CheckNodeToUpdateValidity() const {}
	bool _IsSceneGraphUpdatingNodes() const;
	// The subtree's world transforms then its objects' world bounds.
	void _UpdateSubtree();
	// Asks the memory for the lines an update reads first (a hint only).
	void _Prefetch() const
	{
		char const* p = reinterpret_cast<char const*>(this);
		__builtin_prefetch(p);
		__builtin_prefetch(p + 64);
		__builtin_prefetch(p + 128);
		__builtin_prefetch(p + 192);
	}
	// Takes the node off the update list's books (its slot is the caller's).
	void _ClearQueued()
	{
		m_iUpdateIndex = -1;
		m_bQueued.store(false, std::memory_order_relaxed);
	}

	oI3dGraphNode* GetParent() const { return m_pParent; }
	oI3dGraphNode* GetPrimaryNode() const { return m_pPrimary; }
	int32_t GetGraphLevel() const { return m_iGraphLevel; }
	int32_t GetUpdateIndex() const { return m_iUpdateIndex; }
	// In the update list, or in the side list waiting for the next update.
	bool IsQueued() const
	{
		return m_bQueued.load(std::memory_order_relaxed) || m_iSideIndex.load(std::memory_order_relaxed) >= 0;
	}
	oCSceneGraph* GetSceneGraph() const { return m_pSceneGraph; }
	oCTNodeList<oI3dGraphNode> const& GetChildren() const { return m_oChildren; }
	oCTNodeList<oI3dObject> const& GetObjects() const { return m_oObjects; }
	oCMatrix4 const& GetWorldTransform() const { return m_m4World; }

protected:
	oI3dGraphNode();
	// A node made for a scene graph: the root.
	explicit oI3dGraphNode(oCSceneGraph& graph);
	oCMatrix4& _GrabWorldTransform() { return m_m4World; }
	// The parent whose world transform a node's is computed from: null for a
	// free node and for a child of the root, whose world is identity, so the
	// local transform is taken as it is.
	oI3dGraphNode const* _GetTransformParent() const { return m_iGraphLevel == c_iPrimaryLevel ? nullptr : m_pParent; }
	bool _HasFlag(uint8_t flag) const { return (m_u8Flags.load(std::memory_order_relaxed) & flag) != 0; }
	// A plain store: no other bit shares the byte.
	void _SetDirtyBit(bool on) { m_u8Dirty.store(on ? c_uDirty : 0, std::memory_order_relaxed); }
	void _SetFlag(uint8_t flag, bool on)
	{
		if (on)
			m_u8Flags.fetch_or(flag, std::memory_order_relaxed);
		else
			m_u8Flags.fetch_and(uint8_t(~flag), std::memory_order_relaxed);
	}

private:
	friend class oCSceneGraph;

	bool _IsSelfOrAncestor(oI3dGraphNode const& node) const;
	void _AttachSubtreeToGraph(oCSceneGraph& graph);
	void _DetachSubtreeFromGraph();
	void _ComputeLevelsFromParent();
	void _ResetLevels();
	void _SpreadVisible();
	void _SpreadInvisible();
	void _Queue();
	void _Unlink(oI3dGraphNode& child);
	static void _Destroy(oI3dGraphNode* node);
	static void _Destroy(oI3dObject* object);

	// Ordered by use, after the link in the parent's child list (the base):
	// the world transform, the tree links, then what a move reads and writes
	// (graph, update-list books, level, dirty bit) last, in the 20 bytes from
	// byte 160, so that a derived node's local translation (12 bytes) ends
	// them at byte 192: nodes lie 0 or 32 bytes past a line, and either way
	// a move of a basic node reads and writes one line. Small fields are
	// packed so that a basic node takes 224 bytes.
	alignas(16) oCMatrix4 m_m4World;
	oI3dGraphNode* m_pPrimary = nullptr;
	oCTNodeList<oI3dGraphNode> m_oChildren;
	oCTNodeList<oI3dObject> m_oObjects;
	oI3dGraphNode* m_pParent = nullptr;
	oCSceneGraph* m_pSceneGraph = nullptr;
	int32_t m_iUpdateIndex = -1;
	// The slot in the graph's side list, -1 when not in it: written under
	// the graph's mutex, read without it by IsQueued.
	std::atomic<int32_t> m_iSideIndex{-1};
	int8_t m_iGraphLevel = c_iNotInGraph;
	std::atomic<uint8_t> m_u8Flags{c_uVisible | c_uCastsShadow | c_uReceivesShadow};
	// In the update list: set by the graph's thread only, cleared by the update.
	std::atomic<bool> m_bQueued{false};
	// The world transform dirty bit (0 or c_uDirty), apart from the flags.
	std::atomic<uint8_t> m_u8Dirty{0};
};

// The one root of a scene graph: its world transform stays identity.
class oC3dRootNode final : public oI3dGraphNode
{
	oREFLECTED_VIRTUAL_CLASS(oC3dRootNode, oI3dGraphNode, 5881)
public:
	explicit oC3dRootNode(oCSceneGraph& graph) : oI3dGraphNode(graph) {}
	void ComputeWorldTransform() override {}
};

// Rotation, scale and translation relative to the parent.
class oCBasic3dGraphNode : public oI3dGraphNode
{
	oREFLECTED_VIRTUAL_CLASS(oCBasic3dGraphNode, oI3dGraphNode, 5882)
public:
	oCBasic3dGraphNode() = default;

	void ComputeWorldTransform() override;

	// A setter given the value already held changes nothing; any other value
	// marks the node dirty.
	void SetTranslation(oCVec3 const& translation);
	void SetRotation(oCQuaternion const& rotation);
	void SetScale(oCVec3 const& scale);
	oCVec3 const& GetTranslation() const { return m_v3Translation; }
	oCQuaternion const& GetRotation() const { return m_qRotation; }
	oCVec3 const& GetScale() const { return m_v3Scale; }
	// The local transform taken as the world transform, without the parent.
	void SetLocalTransformAsWorld();
	void ComputeLocalMatrix(oCMatrix4& out) const;

protected:
	// Marks the node dirty unless the graph is running its node update.
	void _MarkDirtyOutsideUpdate();

private:
	// The translation first: a move reads it beside the node's dirty bit.
	oCVec3 m_v3Translation = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qRotation = oCQuaternion::Identity;
	oCVec3 m_v3Scale = oCVec3(1.f, 1.f, 1.f);
};

// Follows only the parent's position: its axes stay unrotated and unscaled
// by the parent.
class oCLocalRotation3dGraphNode : public oCBasic3dGraphNode
{
	oREFLECTED_VIRTUAL_CLASS(oCLocalRotation3dGraphNode, oCBasic3dGraphNode, 286811054)
public:
	void ComputeWorldTransform() override;
};

// A free local matrix times the parent's world transform.
class oCMatrix3dGraphNode : public oI3dGraphNode
{
	oREFLECTED_VIRTUAL_CLASS(oCMatrix3dGraphNode, oI3dGraphNode, 5883)
public:
	void ComputeWorldTransform() override;
	void SetLocalMatrix(oCMatrix4 const& matrix);
	oCMatrix4 const& GetLocalMatrix() const { return m_m4Local; }

private:
	alignas(16) oCMatrix4 m_m4Local;
};
