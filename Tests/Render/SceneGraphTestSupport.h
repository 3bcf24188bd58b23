/*
 * Objects and nodes here can report their destruction through a caller's counter, the node also
 * counts its world-transform computations, and the listener keeps the graph's notifications in
 * arrival order for a test to compare. The counter is borrowed, so it must outlive the object.
 */
#pragma once
// Test support for the scene-graph tests: an object that counts its own
// destruction and a listener that writes what the graph tells it.

#include <string>
#include <vector>

#include "Render/Scene/oSceneGraph.h"

class oCTestObject : public oI3dObject
{
	oREFLECTED_VIRTUAL_CLASS(oCTestObject, oI3dObject, 95201)
public:
	explicit oCTestObject(int* destroyed = nullptr) : m_piDestroyed(destroyed) {}
	~oCTestObject() override
	{
		// The counter is optional: an object built with the default argument dies uncounted.
		if (m_piDestroyed)
			++*m_piDestroyed;
	}
	int* m_piDestroyed;
};
inline void oCTestObject::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCTestObject)

class oCTestNode : public oCBasic3dGraphNode
{
	oREFLECTED_VIRTUAL_CLASS(oCTestNode, oCBasic3dGraphNode, 95202)
public:
	explicit oCTestNode(int* destroyed = nullptr) : m_piDestroyed(destroyed) {}
	~oCTestNode() override
	{
		if (m_piDestroyed)
			++*m_piDestroyed;
	}
	void ComputeWorldTransform() override
	{
		// Counts first and then runs the base computation, so counting does not replace the
		// transform work.
		++m_iComputed;
		oCBasic3dGraphNode::ComputeWorldTransform();
	}
	int* m_piDestroyed;
	int m_iComputed = 0;
};
inline void oCTestNode::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCTestNode)

class oCRecordingGraphListener : public oISceneGraphObjectListener
{
public:
	void ObjectAttached(oI3dObject& object) override { _Add("attached", object); }
	void ObjectDetaching(oI3dObject& object) override { _Add("detaching", object); }
	void ObjectTurnsRenderable(oI3dObject& object) override { _Add("renderable", object); }
	void ObjectTurnsNonRenderable(oI3dObject& object) override { _Add("non-renderable", object); }

	// Holds addresses without owning the objects, so an entry may outlive its object and should
	// only be compared.
	std::vector<std::pair<std::string, oI3dObject*>> m_aEvents;

private:
	void _Add(char const* what, oI3dObject& object) { m_aEvents.emplace_back(what, &object); }
};

inline oCBox3 oTestUnitBox()
{
	return oCBox3{oCVec3(-1.f, -1.f, -1.f), oCVec3(1.f, 1.f, 1.f)};
}
