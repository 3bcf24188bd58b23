/*
 * Keeps an object's cached world box and renderable flag in step with its node, its graph and its
 * local bounds. Joining a node only marks the world box dirty; joining a graph computes it by
 * force. After that, a change of local bounds marks the node, and the box is recomputed from the
 * node's world transform. The graph hears of a bounds change only when it flips the renderable
 * flag.
 */
#include "Render/Scene/o3dObject.h"

#include "Render/Scene/oSceneGraph.h"

void oI3dObject::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oI3dObject)

oI3dObject::~oI3dObject()
{
	if (m_pNode)
		m_pNode->DetachObject(*this);
}

bool oI3dObject::IsBoxEmpty(oCBox3 const& box)
{
	// One inverted axis is enough. The comparison is strict, so a flat box or a single point (min
	// equal to max) is not empty.
	return box.m_v3Min.m_fX > box.m_v3Max.m_fX || box.m_v3Min.m_fY > box.m_v3Max.m_fY || box.m_v3Min.m_fZ > box.m_v3Max.m_fZ;
}

bool oI3dObject::ComputeRenderable() const
{
	return !m_bLocalEmpty && m_pSceneGraph && m_pNode && m_pNode->IsVisibleInGraph();
}

void oI3dObject::AttachedToNode(oI3dGraphNode& node)
{
	m_pNode = &node;
	m_bWorldDirty = true;
	m_bRenderable = ComputeRenderable();
}

void oI3dObject::DetachingFromNode()
{
	m_pNode = nullptr;
	m_bRenderable = false;
}

void oI3dObject::AttachedToGraph(oCSceneGraph& graph)
{
	m_pSceneGraph = &graph;
	m_bRenderable = ComputeRenderable();
	UpdateWorldBounds(true);
}

void oI3dObject::DetachingFromGraph()
{
	// A change queued from another thread must not reach an object that left.
	if (m_pSceneGraph && m_bPendingChange)
		m_pSceneGraph->GrabRenderCache().UnregisterObjectAsyncChanges(*this);
	m_b3World = oCBox3::Empty;
	m_pSceneGraph = nullptr;
	m_bRenderable = false;
}

void oI3dObject::UpdateWorldBounds(bool force)
{
	if (!force && !m_bWorldDirty)
		return;
	m_bWorldDirty = false;
	if (m_bLocalEmpty || !m_pNode)
		m_b3World = oCBox3::Empty;
	else
		m_b3World.Transform(m_pNode->GetWorldTransform(), m_b3Local.m_v3Min, m_b3Local.m_v3Max);
}

void oI3dObject::SetLocalBounds(oCBox3 const& box)
{
	bool const wasEmpty = m_bLocalEmpty;
	m_b3Local = box;
	m_bLocalEmpty = IsBoxEmpty(box);
	m_bWorldDirty = true;
	if (m_bLocalEmpty != wasEmpty)
	{
		if (m_bLocalEmpty)
			_LoseBounds();
		else if (ComputeRenderable())
		{
			m_bRenderable = true;
			m_pSceneGraph->ObjectTurnsRenderable(*this);
		}
	}
	if (m_pNode)
		m_pNode->_SetWorldTransformDirty();
}

void oI3dObject::InvertLocalBounds()
{
	bool const wasEmpty = m_bLocalEmpty;
	m_b3Local = oCBox3::Empty;
	m_bLocalEmpty = true;
	if (!wasEmpty)
		_LoseBounds();
}

void oI3dObject::_LoseBounds()
{
	m_b3World = oCBox3::Empty;
	m_bWorldDirty = false;
	// An object that was not renderable, say under a hidden node, loses its box without a notice
	// to the graph.
	if (m_bRenderable)
	{
		m_bRenderable = false;
		if (m_pSceneGraph)
			m_pSceneGraph->ObjectTurnsNonRenderable(*this);
	}
}
