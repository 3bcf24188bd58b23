#pragma once
// The game-object graph every level (and prefab object) carries: a node
// graph whose nodes stand for game objects, so that the editor can show
// objects as boxes and draw links between them. It is saved with its level;
// nothing fills it at run time.
//
// Nodes hold their object by a plain reference: call OnGoDeleting before an
// object that has a node is destroyed. Like every node graph, the graph is
// not copied through its metaclass (the copies would share their nodes).

#include "Render/Shaders/o2dGraph.h"

class oCGameObject;

class oCGoGraph : public oC2dGraph
{
	oREFLECTED_VIRTUAL_CLASS(oCGoGraph, oC2dGraph, 5778)
public:
	oCGoGraph();

	// The first node, in node order, whose object is the given one; null when none.
	class oCGoGraphNodeObject* FindNodeFromGo(oCGameObject const& object) const;
	// Removes (and destroys) the first node of the object; nothing when none.
	void OnGoDeleting(oCGameObject& object);
	void Update() {}
};

class oCGoGraphNodeObject : public oI2dGraphNode
{
	oREFLECTED_VIRTUAL_CLASS(oCGoGraphNodeObject, oI2dGraphNode, 5779)
public:
	oCGoGraphNodeObject() = default;

	// The node part, then the object as a link to an object of the same file (or null).
	bool Serialize(oISerializer& s) override;
	void GenerateInner(oC2dGraphOutput&) const override {}

	// Name := the object's class name, object := object, position :=
	// (100, 20 + 20·number): successive nodes stack downwards.
	void SetObject(oCGameObject& object);
	oCGameObject* GetObject() const { return m_pObject; }

private:
	oCGameObject* m_pObject = nullptr;
};
