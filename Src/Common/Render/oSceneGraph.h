#pragma once
// oCSceneGraph: the per-scene tree of 3D nodes. It owns the root node and the
// update list of primary nodes (children of the root) whose subtree moved.
// Its schedule step (priority -20000 in the scene scheduler) recomputes the
// queued subtrees once per frame: on the calling thread below four entries,
// otherwise as four ranges on g_oMainTaskScheduler, waited for.
//
//     oCSceneGraph graph;
//     oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
//     graph.AttachToRootNode(*node);
//     node->SetTranslation(oCVec3(1.f, 2.f, 3.f)); // queued
//     graph.StepRun(time);                           // world translation (1, 2, 3)
//
// Objects entering and leaving the graph, or turning renderable, are handed
// to the graph's object listener (the render side) and announced on the
// attachment signal.

#include "Kernel/oMutex.h"
#include "Threading/oScheduler.h"
#include "Kernel/oSignal.h"
#include "Kernel/oVector.h"
#include "Render/o3dGraphNode.h"

class oCSceneGraph;
class oC3dAmbientLight;
class oC3dDirectionalLight;
class oC3dSpotLight;
class oC3dOmniLight;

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

class oCSceneGraph : public oIScheduleStep
{
public:
	static constexpr int c_iStepPriority = -20000;
	// From this many queued primary nodes the update goes parallel.
	static constexpr unsigned c_uParallelThreshold = 4;

	oCSceneGraph();
	oCSceneGraph(oCSceneGraph const&) = delete;
	oCSceneGraph& operator=(oCSceneGraph const&) = delete;
	// Destroys the nodes and objects still in the tree.
	~oCSceneGraph() override;

	void StepRun(oSTime const& time) override { _UpdateSceneGraph(); }
	// Sets the updating flag, updates the queued subtrees, clears the flag.
	void _UpdateSceneGraph();
	void _UpdateNodes();
	bool IsUpdatingNodes() const { return m_bUpdatingNodes.load(std::memory_order_relaxed); }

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

	// Nulls an update-list slot (a node leaving the graph while queued);
	// false for an index out of range.
	bool SetElementToNull(unsigned index);
	// Appends a primary node to the update list unless it is queued already.
	void _QueueNode(oI3dGraphNode& node);
	oCTVector<oI3dGraphNode*> const& GetDirtyNodes() const { return m_apDirtyNodes; }

	// Updates the subtrees of update-list entries [begin, end), skipping null
	// slots; one range of the parallel update.
	void _UpdateRange(unsigned begin, unsigned end);

	oCTCallSignal1<oSGraphNodeAttachement const&> m_oAttachmentSignal;

	// The lights in the graph, one list per kind, the light that joined last
	// first; each light enters and leaves its list itself (Render/oLight.h).
	oCTNodeList<oC3dAmbientLight>& GrabAmbientLights() { return m_oAmbientLights; }
	oCTNodeList<oC3dDirectionalLight>& GrabDirectionalLights() { return m_oDirectionalLights; }
	oCTNodeList<oC3dSpotLight>& GrabSpotLights() { return m_oSpotLights; }
	oCTNodeList<oC3dOmniLight>& GrabOmniLights() { return m_oOmniLights; }

private:
	oCTNodeList<oC3dAmbientLight> m_oAmbientLights;
	oCTNodeList<oC3dDirectionalLight> m_oDirectionalLights;
	oCTNodeList<oC3dSpotLight> m_oSpotLights;
	oCTNodeList<oC3dOmniLight> m_oOmniLights;
	oCTVector<oI3dGraphNode*> m_apDirtyNodes;
	oCMutex m_oDirtyNodesMutex;
	std::atomic<bool> m_bUpdatingNodes{false};
	oISceneGraphObjectListener* m_pListener = nullptr;
	// Last: destroyed first, while the update list still exists.
	oC3dRootNode m_oRoot;
};
