#include "Render/Scene/o3dGraphNode.h"

#include <cmath>

#include "Render/Scene/oSceneGraph.h"

void oI3dGraphNode::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("3d Graph Node"));
}
oREGISTER_CLASS(oI3dGraphNode)
void oC3dRootNode::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oC3dRootNode)
void oCBasic3dGraphNode::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCBasic3dGraphNode)
void oCLocalRotation3dGraphNode::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCLocalRotation3dGraphNode)
void oCMatrix3dGraphNode::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCMatrix3dGraphNode)

// A moved subtree streams its nodes side by side: the fields are packed to
// keep a basic node in 224 bytes.
static_assert(sizeof(oCBasic3dGraphNode) <= 224, "a basic graph node grew");

// --- construction and ownership -----------------------------------------------------

oI3dGraphNode::oI3dGraphNode() = default;

oI3dGraphNode::oI3dGraphNode(oCSceneGraph& graph) : m_pSceneGraph(&graph), m_iGraphLevel(c_iRootLevel)
{
	_SetFlag(c_uVisibleInGraph, true);
}

oI3dGraphNode::~oI3dGraphNode()
{
	DestroyAllChildren();
	DestroyAllObjects();
	DetachFromParent();
}

void oI3dGraphNode::_Destroy(oI3dGraphNode* node)
{
	// The node's own class frees its block, wherever it came from.
	delete node;
}

void oI3dGraphNode::_Destroy(oI3dObject* object)
{
	void* block = dynamic_cast<void*>(object);
	object->~oI3dObject();
	oCBasicAllocator::Deallocate(block);
}

void oI3dGraphNode::DestroyAllChildren()
{
	while (oI3dGraphNode* child = m_oChildren.GetFirst())
	{
		DetachChild(*child);
		_Destroy(child);
	}
}

void oI3dGraphNode::DestroyAllObjects()
{
	while (oI3dObject* object = m_oObjects.GetFirst())
	{
		DetachObject(*object);
		_Destroy(object);
	}
}

// --- tree changes ------------------------------------------------------------------------

bool oI3dGraphNode::_IsSelfOrAncestor(oI3dGraphNode const& node) const
{
	for (oI3dGraphNode const* p = this; p; p = p->m_pParent)
		if (p == &node)
			return true;
	return false;
}

bool oI3dGraphNode::AttachChild(oI3dGraphNode& child)
{
	if (child.m_pParent || child.m_iGraphLevel == c_iRootLevel || _IsSelfOrAncestor(child))
		return false;
	m_oChildren.InsertFirst(&child);
	child.m_pParent = this;
	if (m_pSceneGraph)
		child._AttachSubtreeToGraph(*m_pSceneGraph);
	child._ComputeLevelsFromParent();
	// The subtree joined dirty before it had levels, so nothing was queued:
	// a child of the root would keep a stale world transform until it moved.
	if (m_pSceneGraph)
		child._SetWorldTransformDirty();
	_SetWorldTransformDirty();
	return true;
}

bool oI3dGraphNode::ReattachChild(oI3dGraphNode& child)
{
	if (child.m_iGraphLevel == c_iRootLevel || _IsSelfOrAncestor(child))
		return false;
	bool const graphChanged = child.m_pSceneGraph != m_pSceneGraph;
	if (graphChanged && child.m_pSceneGraph)
	{
		child._ResetLevels();
		child._DetachSubtreeFromGraph();
	}
	if (child.m_pParent)
		child.m_pParent->_Unlink(child);
	m_oChildren.InsertFirst(&child);
	child.m_pParent = this;
	if (graphChanged && m_pSceneGraph)
		child._AttachSubtreeToGraph(*m_pSceneGraph);
	if (m_pSceneGraph)
		child._ComputeLevelsFromParent();
	// A queued primary that moved deeper leaves the update list: its new
	// primary's entry covers it, and two entries must never share a subtree.
	if (child.IsQueued() && child.m_iGraphLevel != c_iPrimaryLevel)
		m_pSceneGraph->_Dequeue(child);
	// Under a new parent its world transform changes even when its local
	// one does not.
	if (m_pSceneGraph)
		child._SetWorldTransformDirty();
	_SetWorldTransformDirty();
	return true;
}

bool oI3dGraphNode::DetachChild(oI3dGraphNode& child)
{
	if (child.m_pParent != this)
		return false;
	if (m_pSceneGraph)
		child._DetachSubtreeFromGraph();
	child._ResetLevels();
	_Unlink(child);
	return true;
}

void oI3dGraphNode::_Unlink(oI3dGraphNode& child)
{
	m_oChildren.Remove(&child);
	child.m_pParent = nullptr;
}

bool oI3dGraphNode::DetachFromParent()
{
	return m_pParent && m_pParent->DetachChild(*this);
}

void oI3dGraphNode::DetachAllChildren(bool recursive)
{
	while (oI3dGraphNode* child = m_oChildren.GetFirst())
	{
		if (recursive)
			child->DetachAllChildren(true);
		DetachChild(*child);
	}
}

void oI3dGraphNode::AttachObject(oI3dObject& object)
{
	if (object.GetNode())
		return; // on a node already: a second link would corrupt both lists
	m_oObjects.InsertFirst(&object);
	object.AttachedToNode(*this);
	if (m_pSceneGraph)
	{
		object.AttachedToGraph(*m_pSceneGraph);
		m_pSceneGraph->ObjectAttached(object);
	}
}

bool oI3dGraphNode::DetachObject(oI3dObject& object)
{
	if (object.GetNode() != this || object.GetList() != &m_oObjects)
		return false;
	if (m_pSceneGraph)
	{
		m_pSceneGraph->ObjectDetaching(object);
		object.DetachingFromGraph();
	}
	object.DetachingFromNode();
	m_oObjects.Remove(&object);
	return true;
}

void oI3dGraphNode::DetachAllObject()
{
	while (oI3dObject* object = m_oObjects.GetFirst())
		DetachObject(*object);
}

// --- graph membership and levels ---------------------------------------------------------

void oI3dGraphNode::_AttachSubtreeToGraph(oCSceneGraph& graph)
{
	m_pSceneGraph = &graph;
	_SetFlag(c_uVisibleInGraph, IsVisible() && m_pParent && m_pParent->IsVisibleInGraph());
	_AddedToGraph();
	for (oI3dObject* object = m_oObjects.GetFirst(); object; object = object->GetNext())
	{
		object->AttachedToGraph(graph);
		graph.ObjectAttached(*object);
	}
	for (oI3dGraphNode* child = m_oChildren.GetFirst(); child; child = child->GetNext())
		child->_AttachSubtreeToGraph(graph);
}

void oI3dGraphNode::_DetachSubtreeFromGraph()
{
	for (oI3dGraphNode* child = m_oChildren.GetFirst(); child; child = child->GetNext())
		child->_DetachSubtreeFromGraph();
	for (oI3dObject* object = m_oObjects.GetFirst(); object; object = object->GetNext())
	{
		m_pSceneGraph->ObjectDetaching(*object);
		object->DetachingFromGraph();
	}
	_RemovingFromGraph();
	_SetFlag(c_uVisibleInGraph, false);
	if (IsQueued())
		m_pSceneGraph->_Dequeue(*this);
	m_pSceneGraph = nullptr;
}

void oI3dGraphNode::_AddedToGraph()
{
	_SetWorldTransformDirty();
}

void oI3dGraphNode::_RemovingFromGraph()
{
	if (IsQueued())
		m_pSceneGraph->_Dequeue(*this);
	m_iGraphLevel = c_iNotInGraph;
	m_pPrimary = nullptr;
}

void oI3dGraphNode::_ComputeLevelsFromParent()
{
	switch (m_pParent ? m_pParent->m_iGraphLevel : c_iNotInGraph)
	{
	case c_iRootLevel:
		m_iGraphLevel = c_iPrimaryLevel;
		m_pPrimary = nullptr;
		break;
	case c_iPrimaryLevel:
		m_iGraphLevel = c_iDeepLevel;
		m_pPrimary = m_pParent;
		break;
	case c_iDeepLevel:
		m_iGraphLevel = c_iDeepLevel;
		m_pPrimary = m_pParent->m_pPrimary;
		break;
	default:
		_ResetLevels();
		return;
	}
	for (oI3dGraphNode* child = m_oChildren.GetFirst(); child; child = child->GetNext())
		child->_ComputeLevelsFromParent();
}

void oI3dGraphNode::_ResetLevels()
{
	m_iGraphLevel = c_iNotInGraph;
	m_pPrimary = nullptr;
	for (oI3dGraphNode* child = m_oChildren.GetFirst(); child; child = child->GetNext())
		child->_ResetLevels();
}

// --- visibility ---------------------------------------------------------------------------

void oI3dGraphNode::SetVisible(bool visible)
{
	if (IsVisible() == visible)
		return;
	bool const wasVisibleInGraph = IsVisibleInGraph();
	_SetFlag(c_uVisible, visible);
	if (visible && m_pParent && m_pParent->IsVisibleInGraph() && m_pSceneGraph)
		_SpreadVisible();
	else if (!visible && wasVisibleInGraph)
		_SpreadInvisible();
}

void oI3dGraphNode::_SpreadVisible()
{
	_SetFlag(c_uVisibleInGraph, true);
	for (oI3dObject* object = m_oObjects.GetFirst(); object; object = object->GetNext())
		if (!object->IsRenderable() && object->ComputeRenderable())
		{
			object->_SetRenderable(true);
			m_pSceneGraph->ObjectTurnsRenderable(*object);
		}
	for (oI3dGraphNode* child = m_oChildren.GetFirst(); child; child = child->GetNext())
		if (child->IsVisible())
			child->_SpreadVisible();
}

void oI3dGraphNode::_SpreadInvisible()
{
	_SetFlag(c_uVisibleInGraph, false);
	for (oI3dObject* object = m_oObjects.GetFirst(); object; object = object->GetNext())
		if (object->IsRenderable())
		{
			object->_SetRenderable(false);
			if (m_pSceneGraph)
				m_pSceneGraph->ObjectTurnsNonRenderable(*object);
		}
	for (oI3dGraphNode* child = m_oChildren.GetFirst(); child; child = child->GetNext())
		if (child->IsVisible())
			child->_SpreadInvisible();
}

// --- world transforms ----------------------------------------------------------------------

void oI3dGraphNode::_SetWorldTransformDirty()
{
	// A read then a store, no locked operation: two threads that both find the
	// bit clear both queue, and the queue takes the node once.
	if (!IsWorldTransformDirty())
	{
		_SetDirtyBit(true);
		if (m_iGraphLevel == c_iPrimaryLevel)
			_Queue();
		else if (m_iGraphLevel == c_iDeepLevel && m_pPrimary)
			m_pPrimary->_SetWorldTransformDirty();
		return;
	}
	if (_IsSceneGraphUpdatingNodes())
		return;
	// Already dirty but its subtree not queued (dirty since it joined the
	// graph, or dequeued): queue it now, or the change would never be computed.
	if (m_iGraphLevel == c_iPrimaryLevel && !IsQueued())
		_Queue();
	else if (m_iGraphLevel == c_iDeepLevel && m_pPrimary && !m_pPrimary->IsQueued())
		m_pPrimary->_SetWorldTransformDirty();
}

void oI3dGraphNode::_Queue()
{
	if (m_pSceneGraph)
		m_pSceneGraph->_QueueNode(*this);
}

bool oI3dGraphNode::_IsSceneGraphUpdatingNodes() const
{
	return m_pSceneGraph && m_pSceneGraph->IsUpdatingNodes();
}

void oI3dGraphNode::_UpdateWorldTransform(bool clearDirty)
{
	ComputeWorldTransform();
	// Most nodes of a moved subtree are clean already: the line is only
	// written when the bit changes.
	if (IsWorldTransformDirty() == clearDirty)
		_SetDirtyBit(!clearDirty);
}

void oI3dGraphNode::_UpdateSubtree()
{
	_UpdateWorldTransform(true);
	for (oI3dGraphNode* child = m_oChildren.GetFirst(); child; child = child->GetNext())
		child->_UpdateSubtree();
	for (oI3dObject* object = m_oObjects.GetFirst(); object; object = object->GetNext())
		object->UpdateWorldBounds(true);
}

void oI3dGraphNode::UpdateChildWorldTransformRec()
{
	for (oI3dGraphNode* child = m_oChildren.GetFirst(); child; child = child->GetNext())
	{
		child->ComputeWorldTransform();
		child->_SetDirtyBit(true);
		child->UpdateChildWorldTransformRec();
	}
}

bool oI3dGraphNode::ForceUpdateWorldTransformRec()
{
	if (!m_pParent)
		return false;
	if (!m_pParent->ForceUpdateWorldTransformRec() && !IsWorldTransformDirty())
		return false;
	ComputeWorldTransform();
	_SetDirtyBit(true);
	UpdateChildWorldTransformRec();
	return true;
}

oC3dRootNode const& oI3dGraphNode::GetSceneGraphRootNode() const
{
	return m_pSceneGraph->GetRootNode();
}

oC3dRootNode& oI3dGraphNode::GrabSceneGraphRootNode()
{
	return m_pSceneGraph->GrabRootNode();
}

void oI3dGraphNode::SelfCheckRec() const
{
	SelfCheck();
	for (oI3dGraphNode* child = m_oChildren.GetFirst(); child; child = child->GetNext())
		child->SelfCheckRec();
}

// --- node kinds --------------------------------------------------------------------------

void oCBasic3dGraphNode::_MarkDirtyOutsideUpdate()
{
	if (!_IsSceneGraphUpdatingNodes())
		_SetWorldTransformDirty();
}

void oCBasic3dGraphNode::ComputeLocalMatrix(oCMatrix4& out) const
{
	out.SetPlacement(m_qRotation, m_v3Scale, m_v3Translation);
}

void oCBasic3dGraphNode::ComputeWorldTransform()
{
	_MarkDirtyOutsideUpdate();
	oI3dGraphNode const* parent = _GetTransformParent();
	if (!parent)
		return ComputeLocalMatrix(_GrabWorldTransform());
	alignas(16) oCMatrix4 local;
	ComputeLocalMatrix(local);
	_GrabWorldTransform().Mul(parent->GetWorldTransform(), local);
}

void oCLocalRotation3dGraphNode::ComputeWorldTransform()
{
	_MarkDirtyOutsideUpdate();
	alignas(16) oCMatrix4 local;
	ComputeLocalMatrix(local);
	if (oI3dGraphNode const* parent = _GetTransformParent())
	{
		alignas(16) oCMatrix4 position;
		position.SetTranslation(parent->GetWorldTransform().GetTranslation());
		_GrabWorldTransform().Mul(position, local);
	}
	else
		_GrabWorldTransform() = local;
}

namespace
{
	// One float of the caller's value. A caller often builds a vector a field
	// at a time just before a move; a read of two fields at once (as the
	// compiler merges neighbouring loads) would miss those stores in the
	// store queue and wait for them to reach the cache. A relaxed atomic load
	// is a plain load that the compiler never merges.
	float oLoadApart(float const& f)
	{
		float v;
		__atomic_load(&f, &v, __ATOMIC_RELAXED);
		return v;
	}

	// Stores the caller's vector into a held one a component at a time; false
	// (nothing stored) when they are equal component-wise, a NaN never
	// equalling, so that it always counts as a change.
	bool oStoreChanged(oCVec3& held, oCVec3 const& given)
	{
		float const x = oLoadApart(given.m_fX), y = oLoadApart(given.m_fY), z = oLoadApart(given.m_fZ);
		if (x == held.m_fX && y == held.m_fY && z == held.m_fZ)
			return false;
		held.m_fX = x;
		held.m_fY = y;
		held.m_fZ = z;
		return true;
	}
	bool oStoreChanged(oCQuaternion& held, oCQuaternion const& given)
	{
		float const x = oLoadApart(given.m_fX), y = oLoadApart(given.m_fY), z = oLoadApart(given.m_fZ),
					w = oLoadApart(given.m_fW);
		if (x == held.m_fX && y == held.m_fY && z == held.m_fZ && w == held.m_fW)
			return false;
		held.m_fX = x;
		held.m_fY = y;
		held.m_fZ = z;
		held.m_fW = w;
		return true;
	}
} // namespace

// The value is stored before the node is marked, so that it need not outlive
// a call.
void oCBasic3dGraphNode::SetTranslation(oCVec3 const& translation)
{
	if (oStoreChanged(m_v3Translation, translation) && !_MarkCleanPrimaryDirty())
		_SetWorldTransformDirty();
}

void oCBasic3dGraphNode::SetScale(oCVec3 const& scale)
{
	if (oStoreChanged(m_v3Scale, scale) && !_MarkCleanPrimaryDirty())
		_SetWorldTransformDirty();
}

void oCBasic3dGraphNode::SetRotation(oCQuaternion const& rotation)
{
	if (oStoreChanged(m_qRotation, rotation) && !_MarkCleanPrimaryDirty())
		_SetWorldTransformDirty();
}

void oCBasic3dGraphNode::SetLocalTransformAsWorld()
{
	_MarkDirtyOutsideUpdate();
	ComputeLocalMatrix(_GrabWorldTransform());
}

void oCMatrix3dGraphNode::ComputeWorldTransform()
{
	// As every kind: a transform computed outside the update still gets its
	// objects' bounds refreshed by the next one.
	if (!_IsSceneGraphUpdatingNodes())
		_SetWorldTransformDirty();
	if (oI3dGraphNode const* parent = _GetTransformParent())
		_GrabWorldTransform().Mul(parent->GetWorldTransform(), m_m4Local);
	else
		_GrabWorldTransform() = m_m4Local;
}

void oCMatrix3dGraphNode::SetLocalMatrix(oCMatrix4 const& matrix)
{
	m_m4Local = matrix;
	_SetWorldTransformDirty();
}
