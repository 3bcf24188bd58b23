/*
 * Links graph nodes to game objects by pointer comparison, so that an object's node can be found
 * and removed before the object goes away.
 */
#include "Engine/Pointers/oGoGraph.h"

#include "Engine/Objects/oGameObject.h"

void oCGoGraph::StaticConstructor(oCMetaClass&) {}

oCGoGraph::oCGoGraph()
{
	SetName("GoGraph");
}

oCGoGraphNodeObject* oCGoGraph::FindNodeFromGo(oCGameObject const& object) const
{
	// Nodes of another class fail the cast and are skipped.
	for (oI2dGraphNode* node : GetNodes())
		if (oCGoGraphNodeObject* goNode = dynamic_cast<oCGoGraphNodeObject*>(node); goNode && goNode->GetObject() == &object)
			return goNode;
	return nullptr;
}

void oCGoGraph::OnGoDeleting(oCGameObject& object)
{
	if (oCGoGraphNodeObject* node = FindNodeFromGo(object))
		RemoveNode(*node);
}

oREGISTER_CLASS(oCGoGraph)

void oCGoGraphNodeObject::StaticConstructor(oCMetaClass&)
{}

bool oCGoGraphNodeObject::Serialize(oISerializer& s)
{
	return oI2dGraphNode::Serialize(s) && s.SerializeLink(m_pObject, "Object");
}

void oCGoGraphNodeObject::SetObject(oCGameObject& object)
{
	oIMetaClass const* meta = object.GetMetaClass();
	SetName(meta ? oCTStr<char>(meta->GetName()) : oCTStr<char>());
	m_pObject = &object;
	// Uses the number the node has now: 0 gives (100, 20), 3 gives (100, 80).
	SetPosition(oCVec2(100.f, 20.f + 20.f * float(GetNumber())));
}

oREGISTER_CLASS(oCGoGraphNodeObject)
