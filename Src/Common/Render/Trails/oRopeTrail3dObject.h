#pragma once
// Ropes drawn as ribbons: each rope is a trail of the object's tank held
// between two fixed anchors, whose inner points relax every frame towards
// the straight line between their neighbours, briskly when the anchors are
// far apart (taut) and lazily when they are close (slack):
//
//     oCRopeTrail3dObject ropes;
//     ropes.SetMaterial(material);
//     node.AttachObject(ropes);                               // joins the step at -12100
//     oCRopeTrail3dObject::oCRope* rope = ropes.CreateRope(a, b, 12);
//     ...
//     ropes.DestroyRope(*rope);
//
// The rope's points keep the lives given at creation (0 at the start anchor
// to 1 at the end), so U runs from 0 to 0.5 along it. The ribbon lies across
// the rope in planes parallel to Z. Nothing in play creates ropes. Main
// thread only.

#include "Render/Trails/oTrailGraphic3dObject.h"

class oCRopeTrail3dObject : public oITrailGraphic3dObject
{
	oREFLECTED_VIRTUAL_CLASS(oCRopeTrail3dObject, oITrailGraphic3dObject, 82212200)
public:
	static constexpr int c_iUpdatePriority = -12100;
	static constexpr unsigned c_uUpdateStepId = 82212200;

	class oCRope
	{
	public:
		float m_fLength = 10.f; // the anchors' distance over it is the rope's tension
		oCTrail* m_pTrail = nullptr;
		unsigned m_uPointCount = 0; // anchors included
		oCVec3 m_v3Start = oCVec3(0.f, 0.f, 0.f);
		oCVec3 m_v3End = oCVec3(0.f, 0.f, 0.f);
	};

	oCRopeTrail3dObject() = default;
	oCRopeTrail3dObject(oCRopeTrail3dObject const&) = delete;
	oCRopeTrail3dObject& operator=(oCRopeTrail3dObject const&) = delete;
	// Off its node and step, then every rope destroyed.
	~oCRopeTrail3dObject() override;

	// A rope of n points between the anchors (in the object's space); its
	// inner points start between the end anchor and the rope's middle and
	// are pulled into line by the frames. Null, nothing created, for fewer
	// than two points.
	oCRope* CreateRope(oCVec3 const& start, oCVec3 const& end, unsigned n);
	void DestroyRope(oCRope& rope);
	void DestroyAllRopes();
	oCTVector<oCRope*> const& GetRopes() const { return m_aRopes; }

	// The step joins the scheduler of the graph the object enters (with its
	// node) and leaves it with the graph.
	void AttachedToGraph(oCSceneGraph& graph) override;
	void DetachingFromGraph() override;
	bool IsUpdateRegistered() const { return m_pScheduler != nullptr; }

	// One frame: every rope relaxes, then the mesh is rebuilt.
	void _UpdateNodeCallback(oSTime const& time);
	// The blend of one sweep at that tension and frame time, clamped to
	// [0, 1]: past twice the reference length the raw blend passes 2 and the
	// sweep no longer settles.
	static float ComputeBlend(float tension, float dt);

private:
	void _RelaxRope(oCRope& rope, float dt);

	oCTVector<oCRope*> m_aRopes;
	oCScheduler* m_pScheduler = nullptr; // where the step is registered
};
