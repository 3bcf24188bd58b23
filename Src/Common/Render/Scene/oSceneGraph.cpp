#include "Render/Scene/oSceneGraph.h"

#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oImRenderer.h"
#include "Render/Draw/oDrawPrimitiveHandler.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Scene/oLight.h"
#include "Render/Trails/oTrailGraphic3dObject.h"
#include "Threading/oTaskScheduler.h"

namespace
{
	// Four ranges over the update list; range p takes n/4 entries, plus one
	// when p < n % 4, the ranges following each other from the start. Each
	// range is taken in chunks from its front, and a thread whose range is
	// done takes chunks of the others: a worker that wakes late, or a range
	// of larger subtrees, does not hold the waiter back. Entries are primary
	// subtrees, disjoint, so who computes a chunk changes no result.
	class oCNodeListUpdaterTaskSet final : public oITaskSet
	{
	public:
		static constexpr unsigned c_uRanges = oCSceneGraph::c_uUpdateRanges;
		// Entries a claim takes: a few microseconds of work against one
		// uncontended atomic add.
		static constexpr unsigned c_uChunk = 32;

		explicit oCNodeListUpdaterTaskSet(oCSceneGraph& graph) : oITaskSet(c_uRanges), m_oGraph(graph)
		{
			unsigned const n = graph.GetDirtyNodes().GetLength();
			for (unsigned p = 0; p < c_uRanges; ++p)
			{
				oCTaskSetPartition const part = oCSceneGraph::ComputeUpdateRange(n, p);
				m_aCursors[p].m_uNext.store(part.m_uStart, std::memory_order_relaxed);
				m_aCursors[p].m_uEnd = part.m_uEnd;
			}
		}

		void ExecuteRange(oCTaskSetPartition range, unsigned) override
		{
			for (unsigned p = range.m_uStart; p < range.m_uEnd; ++p)
				for (unsigned k = 0; k < c_uRanges; ++k)
					_Drain(m_aCursors[(p + k) % c_uRanges]);
		}

	private:
		// One cache line each: the threads' adds do not contend across ranges.
		struct alignas(64) oSCursor
		{
			std::atomic<unsigned> m_uNext{0};
			unsigned m_uEnd = 0;
		};

		void _Drain(oSCursor& cursor)
		{
			// The load first: a drained range costs no write.
			while (cursor.m_uNext.load(std::memory_order_relaxed) < cursor.m_uEnd)
			{
				unsigned const begin = cursor.m_uNext.fetch_add(c_uChunk, std::memory_order_relaxed);
				if (begin >= cursor.m_uEnd)
					return;
				unsigned const end = cursor.m_uEnd - begin > c_uChunk ? begin + c_uChunk : cursor.m_uEnd;
				// The next chunk is most often this thread's too: its first
				// entries are asked for ahead as well.
				m_oGraph._UpdateRange(begin, end, cursor.m_uEnd);
			}
		}

		oCSceneGraph& m_oGraph;
		oSCursor m_aCursors[c_uRanges];
	};

	// One range: every graphic object of the list buffers its primitives.
	class oCObjectInserterTaskSet final : public oITaskSet
	{
	public:
		oCObjectInserterTaskSet(oCSceneGraphRenderCache::oTObjectList const& list, oIDrawPrimitiveHandler& handler)
			: oITaskSet(1), m_oList(list), m_oHandler(handler)
		{
		}

		void ExecuteRange(oCTaskSetPartition, unsigned) override { Run(m_oList, m_oHandler); }

		static void Run(oCSceneGraphRenderCache::oTObjectList const& list, oIDrawPrimitiveHandler& handler)
		{
			for (oI3dObject* object = list.GetFirst(); object; object = object->GetNextInCache())
				static_cast<oCGraphic3dObject*>(object)->InsertToPipeline(handler);
		}

	private:
		oCSceneGraphRenderCache::oTObjectList const& m_oList;
		oIDrawPrimitiveHandler& m_oHandler;
	};
} // namespace

oCSceneGraph::oCSceneGraph()
	: oIScheduleStep(0, oCTStr<char>("Schedule step", true, true)), m_pOwnerToken(&t_cThreadToken),
	  m_oRenderCache(*this), m_oRoot(*this)
{
	SetPriority(c_iStepPriority);
}

oCSceneGraph::~oCSceneGraph()
{
	m_oParticlesMerger.ClearParticles();
	m_oRoot.DestroyAllChildren();
	m_oRoot.DestroyAllObjects();
}

void oCSceneGraph::StepRun(oSTime const& time)
{
	if (m_pScheduler == &m_oOwnScheduler)
		m_oOwnScheduler.Run(time);
	_UpdateSceneGraph();
}

void oCSceneGraph::UpdateFromEditor(oSTime const& time)
{
	m_oOwnScheduler.Run(time);
	_UpdateSceneGraph();
}

void oCSceneGraph::_UpdateSceneGraph()
{
	m_uChangeStamp.fetch_add(1, std::memory_order_relaxed);
	m_oRenderCache.ApplyAsynchronousRenderabilityChanges();
	_SetUpdatingNodes(true);
	_UpdateNodes();
	_SetUpdatingNodes(false);
}

oCTaskSetPartition oCSceneGraph::ComputeUpdateRange(unsigned n, unsigned p)
{
	unsigned const share = n / c_uUpdateRanges, extra = n % c_uUpdateRanges;
	unsigned const begin = p * share + (p < extra ? p : extra);
	return oCTaskSetPartition{begin, begin + share + (p < extra ? 1u : 0u)};
}

void oCSceneGraph::_UpdateRange(unsigned begin, unsigned end, unsigned lookEnd)
{
	// Moved nodes lie anywhere in memory: asking for the subtrees a few
	// entries ahead hides most of the wait for them.
	constexpr unsigned c_uAhead = 4;
	lookEnd = lookEnd > end ? lookEnd : end;
	oI3dGraphNode* const* const nodes = m_apDirtyNodes.GetData();
	for (unsigned i = begin; i < end && i < begin + c_uAhead; ++i)
		if (nodes[i])
			nodes[i]->_Prefetch();
	for (unsigned i = begin; i < end; ++i)
	{
		if (i + c_uAhead < lookEnd && nodes[i + c_uAhead])
			nodes[i + c_uAhead]->_Prefetch();

		if (oI3dGraphNode* node = nodes[i])
		{
			node->CheckNodeToUpdateValidity();
			node->_UpdateSubtree();
			node->_ClearQueued();
		}
	}
}

void oCSceneGraph::_ClearDirtyNodes()
{
	// The storage stays for the next frame's moves.
	oCMutexLock lock(m_oDirtyNodesMutex);
	m_apDirtyNodes.Truncate(0);
}

void oCSceneGraph::_UpdateNodes()
{
	_TakeSideNodes();
	unsigned const n = m_apDirtyNodes.GetLength();
	if (n)
	{
		if (n < c_uParallelThreshold)
			_UpdateRange(0, n);
		else
		{
			oCNodeListUpdaterTaskSet set(*this);
			g_oMainTaskScheduler.AddTaskSetToPipe(set);
			g_oMainTaskScheduler.WaitforTaskSet(set);
		}
		_ClearDirtyNodes();
	}
	for (oI3dObject* object = m_oRoot.GetObjects().GetFirst(); object; object = object->GetNext())
		object->UpdateWorldBounds(false);
}

void oCSceneGraph::ForceUpdateAllNodes()
{
	// A walk of a list that may not fit in cache: nodes made together lie
	// one step apart, so the step between the last two tells where the
	// nodes a few links on probably are (a wrong guess wastes a prefetch).
	constexpr ptrdiff_t c_iAhead = 8;
	char const* previous = nullptr;
	for (oI3dGraphNode* node = m_oRoot.GetChildren().GetFirst(); node; node = node->GetNext())
	{
		char const* const at = reinterpret_cast<char const*>(node);
		if (previous)
		{
			// Only the address is formed: a prefetch never faults.
			// The link to the next node and the dirty byte, the two lines read.
			uintptr_t const guess = uintptr_t(at) + uintptr_t((at - previous) * c_iAhead);
			uintptr_t const dirty = uintptr_t(reinterpret_cast<char const*>(&node->m_u8Dirty) - at);
			__builtin_prefetch(reinterpret_cast<void const*>(guess));
			__builtin_prefetch(reinterpret_cast<void const*>(guess + dirty));
		}
		previous = at;
		node->_SetWorldTransformDirty();
	}
}

void oCSceneGraph::ObjectAttached(oI3dObject& object)
{
	m_uChangeStamp.fetch_add(1, std::memory_order_relaxed);
	m_oAttachmentSignal.Call(oSGraphNodeAttachement{this, &object, true});
	m_oRenderCache.AddObject(object);
	if (m_pListener)
		m_pListener->ObjectAttached(object);
}

void oCSceneGraph::ObjectDetaching(oI3dObject& object)
{
	m_uChangeStamp.fetch_add(1, std::memory_order_relaxed);
	m_oAttachmentSignal.Call(oSGraphNodeAttachement{this, &object, false});
	m_oRenderCache.RemoveObject(object);
	if (m_pListener)
		m_pListener->ObjectDetaching(object);
}

void oCSceneGraph::ObjectTurnsRenderable(oI3dObject& object)
{
	m_uChangeStamp.fetch_add(1, std::memory_order_relaxed);
	m_oRenderCache.ObjectTurnsRenderable(object);
	if (m_pListener)
		m_pListener->ObjectTurnsRenderable(object);
}

void oCSceneGraph::ObjectTurnsNonRenderable(oI3dObject& object)
{
	m_uChangeStamp.fetch_add(1, std::memory_order_relaxed);
	m_oRenderCache.ObjectTurnsNonRenderable(object);
	if (m_pListener)
		m_pListener->ObjectTurnsNonRenderable(object);
}

bool oCSceneGraph::DrawsNothing() const
{
	for (unsigned list = 0; list < oCSceneGraphRenderCache::c_uNonRenderableList; ++list)
		if (!m_oRenderCache.GetList(list).IsEmpty())
			return false;
	oCSceneGraphRenderCache& cache = const_cast<oCSceneGraphRenderCache&>(m_oRenderCache);
	return cache.GrabOmniLights().IsEmpty() && cache.GrabSpotLights().IsEmpty() && cache.GrabDirectionalLights().IsEmpty() &&
		   cache.GrabAmbientLights().IsEmpty();
}

void oCSceneGraph::ImrDrawBoxes(oCImRenderer const& renderer, oI3dGraphNode const& node, oCColor const& colour)
{
	bool const visible = node.IsVisibleInGraph();
	oCImDrawOpt const local(visible ? colour : oColors::Gray);
	oCImDrawOpt const world(oColors::LightRed);
	for (oI3dObject* object = node.GetObjects().GetFirst(); object; object = object->GetNext())
	{
		if (object->IsLocalBoundsEmpty())
			continue;
		oCBox3 const& box = object->GetLocalBounds();
		renderer.DrawOBox(box.m_v3Min, box.m_v3Max, node.GetWorldTransform(), local);
		if (visible)
			renderer.DrawAABox(object->GetWorldBounds().m_v3Min, object->GetWorldBounds().m_v3Max, world);
	}
	float h, sat, l;
	colour.GetToHSL(h, sat, l);
	h += 0.1f;
	if (h >= 1.f)
		h -= 1.f;
	oCColor next = colour;
	next.SetFromHSL(h, sat, l);
	for (oI3dGraphNode* child = node.GetChildren().GetFirst(); child; child = child->GetNext())
		ImrDrawBoxes(renderer, *child, next);
}

// --- render cache ----------------------------------------------------------------------

oCSceneGraphRenderCache::oCSceneGraphRenderCache(oCSceneGraph& graph) : m_oGraph(graph) {}

oCSceneGraphRenderCache::~oCSceneGraphRenderCache()
{
	for (oTObjectList& list : m_aLists)
		while (oI3dObject* object = list.GetFirst())
			RemoveObject(*object);
}

int oCSceneGraphRenderCache::GetRenderableListIndex(unsigned classId)
{
	switch (classId)
	{
	case 82205956: // trail base
	case 4803:     // trail
	case 82212200: // rope trail
		return c_uOtherList;
	case 5632:
		return c_uAnimatedList;
	case oCGraphic3dObject::c_uClassId:
		return c_uGraphicList;
	case oCPartHolder3dObject::c_uClassId:
		return c_uParticleList;
	default:
		return -1;
	}
}

int oCSceneGraphRenderCache::ComputeRenderableListIndex(oI3dObject const& object)
{
	int index = GetRenderableListIndex(object.GetClassId());
	for (oIMetaClass const* meta = object.GetMetaClass(); index < 0 && meta; meta = meta->GetSuperClass())
		index = GetRenderableListIndex(meta->GetId());
	return index;
}

int oCSceneGraphRenderCache::_ListOf(oI3dObject& object)
{
	if (object.m_iRenderList == -2)
		object.m_iRenderList = int8_t(ComputeRenderableListIndex(object));
	return object.m_iRenderList;
}

oCSceneGraphRenderCache::oTObjectList const* oCSceneGraphRenderCache::GetRenderableList(unsigned classId) const
{
	int const index = GetRenderableListIndex(classId);
	return index < 0 ? nullptr : &m_aLists[index];
}

oCSceneGraphRenderCache::oTObjectList* oCSceneGraphRenderCache::GrabRenderableList(unsigned classId)
{
	int const index = GetRenderableListIndex(classId);
	return index < 0 ? nullptr : &m_aLists[index];
}

void oCSceneGraphRenderCache::AddObject(oI3dObject& object)
{
	if (object.GetCacheList())
		return;
	int const list = _ListOf(object);
	// A kind no list draws stays with the objects that are not renderable:
	// inserting it would call an operation it does not have.
	bool const renderable = object.IsRenderable() && list >= 0;
	m_aLists[renderable ? unsigned(list) : c_uNonRenderableList].InsertFirst(&object);
	object.m_bInRenderableList = renderable;
}

void oCSceneGraphRenderCache::RemoveObject(oI3dObject& object)
{
	if (oTObjectList* list = object.GetCacheList())
		list->Remove(&object);
	object.m_bInRenderableList = false;
}

void oCSceneGraphRenderCache::_Move(oI3dObject& object, bool renderable)
{
	int const list = _ListOf(object);
	if (list < 0 || !object.GetCacheList() || object.m_bInRenderableList == renderable)
		return;
	object.GetCacheList()->Remove(&object);
	m_aLists[renderable ? unsigned(list) : c_uNonRenderableList].InsertFirst(&object);
	object.m_bInRenderableList = renderable;
}

bool oCSceneGraphRenderCache::_IsOffOwnerThread() const { return !m_oGraph.IsOwnerThread(); }

void oCSceneGraphRenderCache::ObjectTurnsRenderable(oI3dObject& object)
{
	if (_IsOffOwnerThread())
		RecordAsynchronousRenderabilityChange(object);
	else
		_Move(object, true);
}

void oCSceneGraphRenderCache::ObjectTurnsNonRenderable(oI3dObject& object)
{
	if (_IsOffOwnerThread())
		RecordAsynchronousRenderabilityChange(object);
	else
		_Move(object, false);
}

void oCSceneGraphRenderCache::RecordAsynchronousRenderabilityChange(oI3dObject& object)
{
	oCMutexLock lock(m_oMutex);
	if (!object.m_bPendingChange)
		m_apPending.AddCopy(&object);
	object.m_bPendingChange = true;
}

void oCSceneGraphRenderCache::ApplyAsynchronousRenderabilityChanges()
{
	m_bApplying = true;
	{
		oCMutexLock lock(m_oMutex);
		for (oI3dObject* object : m_apPending)
		{
			object->m_bPendingChange = false;
			if (object->IsRenderable() != object->m_bInRenderableList)
				_Move(*object, object->IsRenderable());
		}
		// The storage stays: changes come back every frame.
		m_apPending.Truncate(0);
	}
	m_bApplying = false;
}

bool oCSceneGraphRenderCache::IsRegisteredInRenderableObjectAsyncChanges(oI3dObject const& object)
{
	oCMutexLock lock(m_oMutex);
	return object.m_bPendingChange;
}

void oCSceneGraphRenderCache::UnregisterObjectAsyncChanges(oI3dObject& object)
{
	oCMutexLock lock(m_oMutex);
	unsigned index;
	if (m_apPending.Find(&object, index))
		m_apPending.Remove(index);
	object.m_bPendingChange = false;
}

unsigned oCSceneGraphRenderCache::GetPendingChangesCount()
{
	oCMutexLock lock(m_oMutex);
	return m_apPending.GetLength();
}

void oCSceneGraphRenderCache::ReplayBufferedPrimitives(oIDrawPrimitiveHandler& handler)
{
	unsigned const n = handler.GetBufferedCount();
	for (unsigned i = 0; i < n; ++i)
		handler.InsertPrimitiveForShadows(handler.GetBufferedPrimitive(i));
	for (unsigned i = 0; i < n; ++i)
		handler.InsertPrimitiveForLayer(handler.GetBufferedPrimitive(i));
	handler._ResetBuffer();
}

void oCSceneGraphRenderCache::InsertRenderableObjectsToPipeline(oIDrawPrimitiveHandler& handler, bool parallel)
{
	for (oI3dObject* object = m_aLists[c_uOtherList].GetFirst(); object; object = object->GetNextInCache())
		static_cast<oITrailGraphic3dObject*>(object)->InsertToPipeline(handler);
	for (oI3dObject* object = m_aLists[c_uAnimatedList].GetFirst(); object; object = object->GetNextInCache())
		static_cast<oCGraphic3dObject*>(object)->InsertToPipeline(handler);
	oTObjectList const& graphics = m_aLists[c_uGraphicList];
	bool const worker = parallel && !graphics.IsEmpty();
	oCObjectInserterTaskSet set(graphics, handler);
	if (worker)
		g_oMainTaskScheduler.AddTaskSetToPipe(set);
	else
		oCObjectInserterTaskSet::Run(graphics, handler);
	// Particle holders insert at once and never touch the buffer.
	for (oI3dObject* object = m_aLists[c_uParticleList].GetFirst(); object; object = object->GetNextInCache())
		static_cast<oCPartHolder3dObject*>(object)->InsertToPipeline(handler);
	if (worker)
		g_oMainTaskScheduler.WaitforTaskSet(set);
	ReplayBufferedPrimitives(handler);
}

bool oCSceneGraph::SetElementToNull(unsigned index)
{
	oCMutexLock lock(m_oDirtyNodesMutex);
	if (index >= m_apDirtyNodes.GetLength())
		return false;
	m_apDirtyNodes[index] = nullptr;
	return true;
}

void oCSceneGraph::_QueueNodeGrowing(oI3dGraphNode& node)
{
	unsigned const n = m_apDirtyNodes.GetLength();
	node.m_iUpdateIndex = int32_t(n);
	node.m_bQueued.store(true, std::memory_order_relaxed);
	m_apDirtyNodes.AddCopy(&node);
	_ReserveSideNodes();
}

void oCSceneGraph::_ReserveSideNodes()
{
	// A node waits in the side list at most once, and the update list grows
	// with the most nodes one frame moved (at load, all of them): with room
	// for as many, a node moved off the graph's thread (a particle effect
	// updated on a worker) allocates nothing in a frame, whichever thread
	// happens to run it.
	oCMutexLock lock(m_oDirtyNodesMutex);
	m_apSideNodes.Reserve(m_apDirtyNodes.GetCapacity());
}

void oCSceneGraph::_QueueNodeInSideList(oI3dGraphNode& node)
{
	// A node in the update list is not taken again; one that joins it after
	// this test ends up in both lists, and the update list's entry wins.
	oCMutexLock lock(m_oDirtyNodesMutex);
	if (node.IsQueued())
		return;
	node.m_iSideIndex.store(int32_t(m_apSideNodes.GetLength()), std::memory_order_relaxed);
	m_apSideNodes.AddCopy(&node);
}

void oCSceneGraph::_Dequeue(oI3dGraphNode& node)
{
	oCMutexLock lock(m_oDirtyNodesMutex);
	if (node.m_bQueued.load(std::memory_order_relaxed))
	{
		if (unsigned(node.m_iUpdateIndex) < m_apDirtyNodes.GetLength())
			m_apDirtyNodes[unsigned(node.m_iUpdateIndex)] = nullptr;
		node._ClearQueued();
	}
	if (int32_t const side = node.m_iSideIndex.load(std::memory_order_relaxed); side >= 0)
	{
		if (unsigned(side) < m_apSideNodes.GetLength())
			m_apSideNodes[unsigned(side)] = nullptr;
		node.m_iSideIndex.store(-1, std::memory_order_relaxed);
	}
}

void oCSceneGraph::_TakeSideNodes()
{
	oCMutexLock lock(m_oDirtyNodesMutex);
	// Both lists grow together, here as when the graph's thread queues.
	unsigned const need = m_apDirtyNodes.GetLength() + m_apSideNodes.GetLength();
	if (unsigned const capacity = m_apDirtyNodes.GetCapacity(); need > capacity)
	{
		m_apDirtyNodes.Reserve(need > 2 * capacity ? need : 2 * capacity);
		m_apSideNodes.Reserve(m_apDirtyNodes.GetCapacity());
	}
	for (oI3dGraphNode* node : m_apSideNodes)
	{
		if (!node)
			continue;
		node->m_iSideIndex.store(-1, std::memory_order_relaxed);
		if (node->m_bQueued.load(std::memory_order_relaxed))
			continue;
		node->m_iUpdateIndex = int32_t(m_apDirtyNodes.GetLength());
		node->m_bQueued.store(true, std::memory_order_relaxed);
		m_apDirtyNodes.AddCopy(node);
	}
	m_apSideNodes.Truncate(0);
}

unsigned oCSceneGraph::_GetSideNodesCount()
{
	oCMutexLock lock(m_oDirtyNodesMutex);
	return m_apSideNodes.GetLength();
}
