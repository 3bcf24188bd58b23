#pragma once
// oCSceneGraph: the per-scene tree of 3D nodes. It owns the root node and the
// update list of primary nodes (children of the root) whose subtree moved.
// Its schedule step (priority -20000 in the scene scheduler) recomputes the
// queued subtrees once per frame: on the calling thread below four entries,
// otherwise as four ranges on g_oMainTaskScheduler, waited for. The ranges
// are taken in chunks of entries, and a thread done with its range takes
// chunks of the others, so a thread that starts late or a range of larger
// subtrees does not keep the others waiting.
//
//     oCSceneGraph graph;
//     oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
//     graph.AttachToRootNode(*node);
//     node->SetTranslation(oCVec3(1.f, 2.f, 3.f)); // queued
//     graph.StepRun(time);                           // world translation (1, 2, 3)
//
// Objects entering and leaving the graph, or turning renderable, are kept in
// the graph's render cache (lists of renderable objects by kind, lists of
// lights by type), announced on the attachment signal and handed to an
// optional object listener.
//
// A view layer has the cache insert the renderable objects into its
// draw-primitive handler once per frame:
//
//     graph.GrabRenderCache().InsertRenderableObjectsToPipeline(parser);
//
// Threads: the graph belongs to the thread that built it (the main thread).
// A renderability change asked from another thread is queued under the
// cache's mutex and applied at the start of the next step. A node moved on
// the graph's thread joins the update list without a lock; one moved on any
// other thread, or while the node update runs, joins a side list under the
// dirty-node mutex, which the next node update moves into the update list.

#include <atomic>
#include <cstdint>

#include "Kernel/Runtime/oMutex.h"
#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Containers/oVector.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oEffect3dObjects.h"
#include "Threading/oScheduler.h"

class oCSceneGraph;
struct oCTaskSetPartition;
class oC3dAmbientLight;
class oC3dDirectionalLight;
class oC3dSpotLight;
class oC3dOmniLight;
class oCColor;
class oCImRenderer;
class oIDrawPrimitiveHandler;
class oCViewRenderLayer;

struct oSGraphNodeAttachement
{
	oCSceneGraph* m_pGraph;
	oI3dObject* m_pObject;
	bool m_bAttached;
};

// What the graph tells about its objects (the render cache).
class oISceneGraphObjectListener
{
public:
	virtual ~oISceneGraphObjectListener() = default;
	virtual void ObjectAttached(oI3dObject& object) = 0;
	virtual void ObjectDetaching(oI3dObject& object) = 0;
	virtual void ObjectTurnsRenderable(oI3dObject& object) = 0;
	virtual void ObjectTurnsNonRenderable(oI3dObject& object) = 0;
};

// The renderable objects of a graph by kind and its lights by type.
class oCSceneGraphRenderCache
{
public:
	enum EList : unsigned
	{
		c_uOtherList = 0,    // trails
		c_uAnimatedList = 1, // animated graphic objects
		c_uGraphicList = 2,  // graphic objects
		c_uParticleList = 3, // particle holders
		c_uNonRenderableList = 4,
		c_uListCount = 5,
	};
	typedef oCTNodeList<oI3dObject, 1> oTObjectList;

	explicit oCSceneGraphRenderCache(oCSceneGraph& graph);
	oCSceneGraphRenderCache(oCSceneGraphRenderCache const&) = delete;
	oCSceneGraphRenderCache& operator=(oCSceneGraphRenderCache const&) = delete;
	~oCSceneGraphRenderCache();

	// A renderable object of a drawn kind to its kind's list, any other to
	// the list of objects that are not renderable.
	void AddObject(oI3dObject& object);
	void RemoveObject(oI3dObject& object);
	// On the graph's thread: moves the object at once; from another thread:
	// records a pending change for the next step.
	void ObjectTurnsRenderable(oI3dObject& object);
	void ObjectTurnsNonRenderable(oI3dObject& object);
	void RecordAsynchronousRenderabilityChange(oI3dObject& object);
	// Moves each pending object whose renderable flag differs from its list;
	// the pending vector keeps its storage.
	void ApplyAsynchronousRenderabilityChanges();
	bool IsRegisteredInRenderableObjectAsyncChanges(oI3dObject const& object);
	void UnregisterObjectAsyncChanges(oI3dObject& object);
	unsigned GetPendingChangesCount();
	unsigned _GetPendingChangesCapacity() const { return m_apPending.GetCapacity(); }

	// The list index of a class id: 0 trails, 1 animated graphic objects, 2
	// graphic objects, 3 particle holders; -1 for a class drawn by none.
	static int GetRenderableListIndex(unsigned classId);
	// The index of the object's class or of its nearest super class that has one.
	static int ComputeRenderableListIndex(oI3dObject const& object);
	// Null for a class id drawn by none.
	oTObjectList const* GetRenderableList(unsigned classId) const;
	oTObjectList* GrabRenderableList(unsigned classId);
	oTObjectList const& GetList(unsigned index) const { return m_aLists[index]; }

	// Trails (list 0) and animated objects (list 1) on the calling thread;
	// graphic objects (list 2) on one range of the main job scheduler while
	// the calling thread inserts the particle holders (list 3); then the
	// buffered primitives are replayed here, to the shadows first, then to
	// the layer, and the handler's buffer count returns to 0. parallel false
	// keeps list 2 on the calling thread too (same primitives, same order).
	void InsertRenderableObjectsToPipeline(oIDrawPrimitiveHandler& handler, bool parallel = true);
	// The buffered primitives, to the shadows then to the layer; empties the buffer.
	static void ReplayBufferedPrimitives(oIDrawPrimitiveHandler& handler);

	// Each light enters and leaves its list itself (Render/oLight.h).
	oCTNodeList<oC3dOmniLight>& GrabOmniLights() { return m_oOmniLights; }
	oCTNodeList<oC3dSpotLight>& GrabSpotLights() { return m_oSpotLights; }
	oCTNodeList<oC3dDirectionalLight>& GrabDirectionalLights() { return m_oDirectionalLights; }
	oCTNodeList<oC3dAmbientLight>& GrabAmbientLights() { return m_oAmbientLights; }
	bool IsApplying() const { return m_bApplying; }

private:
	static int _ListOf(oI3dObject& object);
	void _Move(oI3dObject& object, bool renderable);
	bool _IsOffOwnerThread() const;

	oCSceneGraph& m_oGraph;
	oTObjectList m_aLists[c_uListCount];
	oCTVector<oI3dObject*> m_apPending;
	oCMutex m_oMutex;
	oCTNodeList<oC3dOmniLight> m_oOmniLights;
	oCTNodeList<oC3dSpotLight> m_oSpotLights;
	oCTNodeList<oC3dDirectionalLight> m_oDirectionalLights;
	oCTNodeList<oC3dAmbientLight> m_oAmbientLights;
	bool m_bApplying = false;
};

class oCSceneGraph : public oIScheduleStep
{
public:
	static constexpr int c_iStepPriority = -20000;
	// From this many queued primary nodes the update goes parallel.
	static constexpr unsigned c_uParallelThreshold = 4;
	static constexpr unsigned c_uUpdateRanges = 4;
	// Range p of n update-list entries: n / 4 entries, one more while p < n % 4,
	// the ranges following each other from the start.
	static oCTaskSetPartition ComputeUpdateRange(unsigned n, unsigned p);

	oCSceneGraph();
	oCSceneGraph(oCSceneGraph const&) = delete;
	oCSceneGraph& operator=(oCSceneGraph const&) = delete;
	// Destroys the nodes and objects still in the tree.
	~oCSceneGraph() override;

	// Runs the own scheduler in editor mode, applies the pending
	// renderability changes, then updates the queued subtrees.
	void StepRun(oSTime const& time) override;
	// The same without the scheduler.
	void _UpdateSceneGraph();
	// Always runs the own scheduler first.
	void UpdateFromEditor(oSTime const& time);
	// The graph runs its own scheduler (no scene drives it).
	void SetEditorMode() { m_pScheduler = &m_oOwnScheduler; }
	// Where effects and other objects register their steps: the scene's
	// scheduler, set by the scene; null until then.
	oCScheduler* GrabScheduler() { return m_pScheduler; }
	void SetScheduler(oCScheduler* scheduler) { m_pScheduler = scheduler; }
	oCScheduler& GrabOwnScheduler() { return m_oOwnScheduler; }
	void _UpdateNodes();
	bool IsUpdatingNodes() const { return m_bUpdatingNodes.load(std::memory_order_relaxed); }
	// While set, computing a world transform queues nothing: set around the ranges.
	void _SetUpdatingNodes(bool updating) { m_bUpdatingNodes.store(updating, std::memory_order_relaxed); }

	oC3dRootNode const& GetRootNode() const { return m_oRoot; }
	oC3dRootNode& GrabRootNode() { return m_oRoot; }
	bool AttachToRootNode(oI3dGraphNode& node) { return m_oRoot.AttachChild(node); }
	bool DetachFromRootNode(oI3dGraphNode& node) { return m_oRoot.DetachChild(node); }
	// Marks every child of the root dirty.
	void ForceUpdateAllNodes();

	void ObjectAttached(oI3dObject& object);
	void ObjectDetaching(oI3dObject& object);
	void ObjectTurnsRenderable(oI3dObject& object);
	void ObjectTurnsNonRenderable(oI3dObject& object);
	void SetObjectListener(oISceneGraphObjectListener* listener) { m_pListener = listener; }
	// Changes whenever the graph updates (a step of its scene, which a
	// paused scene does not take) and whenever an object joins, leaves or
	// turns renderable or not: equal stamps, nothing in the graph moved.
	uint32_t GetChangeStamp() const { return m_uChangeStamp.load(std::memory_order_relaxed); }
	// No object drawn by any kind and no light: the graph draws nothing.
	bool DrawsNothing() const;

	// Nulls an update-list slot (a node leaving the graph while queued);
	// false for an index out of range.
	bool SetElementToNull(unsigned index);
	// Appends a primary node to the update list unless it is queued already;
	// off the graph's thread or during the node update, to the side list.
	// Inline: a move is a few loads of a node that is often not in cache, and
	// the fewer instructions it takes, the more moves the processor runs
	// ahead while it waits.
	void _QueueNode(oI3dGraphNode& node)
	{
		if (IsUpdatingNodes() || !IsOwnerThread())
			return _QueueNodeInSideList(node);
		// Only this thread sets the queued flag and writes the update list, so
		// a plain test and store take the node once, with no locked operation.
		if (node.m_bQueued.load(std::memory_order_relaxed))
			return;
		unsigned const n = m_apDirtyNodes.GetLength();
		// The list keeps its storage across frames: growing is rare and kept
		// out of line, so the move saves no registers for it.
		if (n == m_apDirtyNodes.GetCapacity())
			return _QueueNodeGrowing(node);
		oI3dGraphNode** const slots = m_apDirtyNodes.GetData();
		if (n)
			_PrefetchMoveAhead(slots[n - 1], node);
		node.m_iUpdateIndex = int32_t(n);
		node.m_bQueued.store(true, std::memory_order_relaxed);
		slots[n] = &node;
		m_apDirtyNodes._SetLengthInCapacity(n + 1);
	}
	// Moves mostly come in the order the nodes were made, which lie one step
	// apart: the line a move reads, c_uMoveAhead steps past this node in the
	// direction the last queued node gives, is asked for ahead (a hint: a
	// wrong guess, or a slot nulled since, wastes one prefetch; the address
	// is only formed, never read).
	static constexpr uintptr_t c_uMoveAhead = 32;
	static void _PrefetchMoveAhead(oI3dGraphNode const* last, oI3dGraphNode const& node)
	{
		uintptr_t const step = uintptr_t(&node) - uintptr_t(last);
		__builtin_prefetch(reinterpret_cast<void const*>(uintptr_t(&node.m_pSceneGraph) + step * c_uMoveAhead), 1);
	}
	// Takes a queued node out of both lists (its slots turn null).
	void _Dequeue(oI3dGraphNode& node);
	// Nodes queued off the graph's thread, under the mutex (a test's view).
	unsigned _GetSideNodesCount();
	oCTVector<oI3dGraphNode*> const& GetDirtyNodes() const { return m_apDirtyNodes; }
	unsigned _GetDirtyNodesCapacity() const { return m_apDirtyNodes.GetCapacity(); }

	// Updates the subtrees of update-list entries [begin, end), skipping null
	// slots; one range of the parallel update. The entries up to lookEnd
	// (end when smaller) are asked from memory ahead: a chunk's next one.
	void _UpdateRange(unsigned begin, unsigned end, unsigned lookEnd = 0);
	// Empties the update list, keeping its storage: after the ranges ran.
	void _ClearDirtyNodes();

	oCTCallSignal1<oSGraphNodeAttachement const&> m_oAttachmentSignal;

	oCSceneGraphRenderCache& GrabRenderCache() { return m_oRenderCache; }
	oCSceneGraphRenderCache const& GetRenderCache() const { return m_oRenderCache; }
	oCParticlesMerger& GrabParticlesMerger() { return m_oParticlesMerger; }
	void ClearParticlesMerger() { m_oParticlesMerger.ClearParticles(); }
	// View layers tell the graph they draw it; nothing to do.
	void AttachViewRenderLayer(oCViewRenderLayer&) {}
	void DetachViewRenderLayer(oCViewRenderLayer&) {}
	// The thread that built the graph; others only queue changes.
	bool IsOwnerThread() const { return m_pOwnerToken == &t_cThreadToken; }

	// Debug drawing: each object's local box under its node (grey for a node
	// not visible in the graph) and, for a visible node, its world box in
	// light red; children recursively, each level's hue 0.1 further.
	static void ImrDrawBoxes(oCImRenderer const& renderer, oI3dGraphNode const& node, oCColor const& colour);

	// The lights in the graph, one list per kind, the light that joined last
	// first; each light enters and leaves its list itself (Render/oLight.h).
	oCTNodeList<oC3dAmbientLight>& GrabAmbientLights() { return m_oRenderCache.GrabAmbientLights(); }
	oCTNodeList<oC3dDirectionalLight>& GrabDirectionalLights() { return m_oRenderCache.GrabDirectionalLights(); }
	oCTNodeList<oC3dSpotLight>& GrabSpotLights() { return m_oRenderCache.GrabSpotLights(); }
	oCTNodeList<oC3dOmniLight>& GrabOmniLights() { return m_oRenderCache.GrabOmniLights(); }

private:
	oCScheduler* m_pScheduler = nullptr;
	oCScheduler m_oOwnScheduler;
	// One byte per thread: its address names the thread in one load, where
	// asking the thread library for its handle is a call. The owner's is
	// taken when the graph is built.
	static inline thread_local char t_cThreadToken = 0;
	char const* m_pOwnerToken;
	oCSceneGraphRenderCache m_oRenderCache;
	oCParticlesMerger m_oParticlesMerger;
	// Appends the side list's nodes to the update list (on the graph's thread).
	void _TakeSideNodes();
	// Kept out of the move's path: off the graph's thread, or during the update.
	__attribute__((noinline)) void _QueueNodeInSideList(oI3dGraphNode& node);
	// The update list at its capacity: grows it, then queues the node.
	__attribute__((noinline)) void _QueueNodeGrowing(oI3dGraphNode& node);
	// Gives the side list the update list's capacity.
	void _ReserveSideNodes();

	// Written by the graph's thread only; the update ranges read it.
	oCTVector<oI3dGraphNode*> m_apDirtyNodes;
	// Under the mutex; both lists keep their storage.
	oCTVector<oI3dGraphNode*> m_apSideNodes;
	oCMutex m_oDirtyNodesMutex;
	std::atomic<bool> m_bUpdatingNodes{false};
	oISceneGraphObjectListener* m_pListener = nullptr;
	std::atomic<uint32_t> m_uChangeStamp{0};
	// Last: destroyed first, while the update list still exists.
	oC3dRootNode m_oRoot;
};

inline bool oI3dGraphNode::_MarkCleanPrimaryDirty()
{
	if (m_iGraphLevel != c_iPrimaryLevel || IsWorldTransformDirty() || !m_pSceneGraph)
		return false;
	_SetDirtyBit(true);
	m_pSceneGraph->_QueueNode(*this);
	return true;
}
