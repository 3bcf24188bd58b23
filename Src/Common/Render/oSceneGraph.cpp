/*
 * Gathers the nodes that need updating in a list and refreshes them in one pass. _QueueNode
 * appends a node, and _UpdateSceneGraph walks the list, directly when it is short and in four
 * parallel ranges otherwise, then empties it. Object changes are passed on to an optional
 * listener, attachments also to a signal.
 */
#include "Render/oSceneGraph.h"

#include "Render/oLight.h"

#include "Threading/oTaskScheduler.h"

namespace
{
	// Four ranges over the update list; range p takes n/4 entries, plus one
	// when p < n % 4, the ranges following each other from the start.
	class oCNodeListUpdaterTaskSet final : public oITaskSet
	{
	public:
		static constexpr unsigned c_uRanges = 4;

		explicit oCNodeListUpdaterTaskSet(oCSceneGraph& graph) : oITaskSet(c_uRanges), m_oGraph(graph) {}

		void ExecuteRange(oCTaskSetPartition range, unsigned) override
		{
			unsigned const n = m_oGraph.GetDirtyNodes().GetLength();
			unsigned const share = n / c_uRanges, extra = n % c_uRanges;
			for (unsigned p = range.m_uStart; p < range.m_uEnd; ++p)
			{
				// The first ranges absorb the remainder. Ten nodes give share 2 and extra 2, so
				// the ranges are 0-3, 3-6, 6-8 and 8-10, each end exclusive.
				unsigned const begin = p * share + (p < extra ? p : extra);
				m_oGraph._UpdateRange(begin, begin + share + (p < extra ? 1 : 0));
			}
		}

	private:
		oCSceneGraph& m_oGraph;
	};
} // namespace

oCSceneGraph::oCSceneGraph() : oIScheduleStep(0, oCTStr<char>("Schedule step", true, true)), m_oRoot(*this)
{
	SetPriority(c_iStepPriority);
}

oCSceneGraph::~oCSceneGraph()
{
	// Emptying the root in the destructor body means that whatever this calls on the graph still
	// finds its members alive.
	m_oRoot.DestroyAllChildren();
	m_oRoot.DestroyAllObjects();
}

void oCSceneGraph::_UpdateSceneGraph()
{
	m_bUpdatingNodes.store(true, std::memory_order_relaxed);
	_UpdateNodes();
	m_bUpdatingNodes.store(false, std::memory_order_relaxed);
}

void oCSceneGraph::_UpdateRange(unsigned begin, unsigned end)
{
	// Entries may be null, since SetElementToNull blanks a slot instead of removing it, which
	// keeps the other indexes unchanged.
	for (unsigned i = begin; i < end; ++i)
		if (oI3dGraphNode* node = m_apDirtyNodes[i])
		{
			node->CheckNodeToUpdateValidity();
			node->_UpdateSubtree();
			node->_ClearQueued();
		}
}

void oCSceneGraph::_UpdateNodes()
{
	unsigned const n = m_apDirtyNodes.GetLength();
	if (n)
	{
		if (n < c_uParallelThreshold)
			_UpdateRange(0, n);
		else
		{
			oCNodeListUpdaterTaskSet set(*this);
			g_oMainTaskScheduler.AddTaskSetToPipe(set);
			// The task set lives on this stack frame, so the wait must finish before the block
			// ends and before the list is emptied.
			g_oMainTaskScheduler.WaitforTaskSet(set);
		}
		oCMutexLock lock(m_oDirtyNodesMutex);
		m_apDirtyNodes.SetLength(0);
	}
	// Objects attached directly to the root are refreshed here on each pass, even when no node was
	// queued.
	for (oI3dObject* object = m_oRoot.GetObjects().GetFirst(); object; object = object->GetNext())
		object->UpdateWorldBounds(false);
}

void oCSceneGraph::ForceUpdateAllNodes()
{
	for (oI3dGraphNode* node = m_oRoot.GetChildren().GetFirst(); node; node = node->GetNext())
		node->_SetWorldTransformDirty();
}

void oCSceneGraph::ObjectAttached(oI3dObject& object)
{
	m_oAttachmentSignal.Call(oSGraphNodeAttachement{this, &object, true});
	if (m_pListener)
		m_pListener->ObjectAttached(object);
}

void oCSceneGraph::ObjectDetaching(oI3dObject& object)
{
	m_oAttachmentSignal.Call(oSGraphNodeAttachement{this, &object, false});
	if (m_pListener)
		m_pListener->ObjectDetaching(object);
}

void oCSceneGraph::ObjectTurnsRenderable(oI3dObject& object)
{
	if (m_pListener)
		m_pListener->ObjectTurnsRenderable(object);
}

void oCSceneGraph::ObjectTurnsNonRenderable(oI3dObject& object)
{
	if (m_pListener)
		m_pListener->ObjectTurnsNonRenderable(object);
}

bool oCSceneGraph::SetElementToNull(unsigned index)
{
	oCMutexLock lock(m_oDirtyNodesMutex);
	if (index >= m_apDirtyNodes.GetLength())
		return false;
	m_apDirtyNodes[index] = nullptr;
	return true;
}

void oCSceneGraph::_QueueNode(oI3dGraphNode& node)
{
	// The lock is taken before the queued check, so two threads queuing the same node cannot both
	// append it.
	oCMutexLock lock(m_oDirtyNodesMutex);
	if (node.IsQueued())
		return;
	// The index is the slot the node is about to fill, so it must be read before the append.
	node.m_iUpdateIndex = int32_t(m_apDirtyNodes.GetLength());
	node.m_bQueued.store(true, std::memory_order_relaxed);
	m_apDirtyNodes.AddCopy(&node);
}
