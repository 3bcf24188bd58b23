#pragma once
// Trail objects: what hangs a trail tank into the scene graph and draws it.
//
//   oITrailGraphic3dObject   the tank, one dynamic mesh buffer, a material and
//                            the one primitive the render cache asks for
//   oCTrailGraphic3dObject   adds emit points, the moving heads of its trails,
//                            and a per-frame step that ages, feeds and meshes
//   oCTrailEmitPoint         one head: its driver moves it, the step feeds it
//
//     oCTrailGraphic3dObject trail;
//     trail.SetMaterial(material);
//     node.AttachObject(trail);                    // joins the step at -12100
//     oCTrailEmitPoint& head = *trail.AddEmitPoint(0.5f, 1.f);
//     head.m_fSegmentLength = 0.25f;
//     head.SetPos(p);                              // every frame, before the step
//     ...
//     trail.RemoveEmitPoint(head, false);          // the trail fades out
//
// The step runs once a frame in the scheduler of the node's scene graph:
// every point ages (life, damped speed, position), dead tails drop, every
// head feeds its trail, and the tank is rebuilt into the buffer's single
// mesh, whose box becomes the object's local bounds. Main thread only.

#include "Math/Vectors/oVec.h"
#include "Render/Scene/o3dObject.h"
#include "Render/Trails/oTrailTank.h"

class oCMaterial;
class oCMeshBuffer;
class oCScheduler;
class oIDrawPrimitiveHandler;
struct oSTime;

// The mesh components the ribbons write, in the mesh buffer's bits.
inline constexpr unsigned c_oITrailGraphic3dObjectMeshFlags = 0x2D;
// Of those, the triangle indices: left out while the strips keep their lengths.
inline constexpr unsigned c_oITrailGraphic3dObjectIndexFlag = 0x20;

class oITrailGraphic3dObject : public oI3dObject
{
	oREFLECTED_VIRTUAL_CLASS(oITrailGraphic3dObject, oI3dObject, 82205956)
	oREFLECTED_ABSTRACT

public:
	~oITrailGraphic3dObject() override;

	// Nothing (false) without a vertex or a node; otherwise one unlit
	// primitive without lights at the node's world matrix, with the shadow
	// flags of an ordinary graphic object, and the handler's answer.
	virtual bool InsertToPipeline(oIDrawPrimitiveHandler& handler);

	oCTrailTank& GrabTank() { return m_oTank; }
	oCTrailTank const& GetTank() const { return m_oTank; }
	oCMeshBuffer* GetMeshBuffer() const { return m_pMeshBuffer.Get(); }
	oCMaterial* GetMaterial() const { return m_pMaterial.Get(); }
	void SetMaterial(oCMaterial* material);

protected:
	// An empty tank, a new dynamic mesh buffer, no material.
	oITrailGraphic3dObject();
	// The tank into the buffer's mesh (between its lock and unlock); the
	// local bounds take the ribbons' box. invalidateAll marks every lock
	// flag of the buffer changed, not only the ribbons' components.
	void _RebuildMesh(bool invalidateAll = false);

	oCTrailTank m_oTank;
	oCTResourcePtr<oCMeshBuffer> m_pMeshBuffer;
	oCTResourcePtr<oCMaterial> m_pMaterial;
	oCTVector<uint32_t> m_auStripLengths; // of the mesh's last whole build
};

// The head of one emitting trail, owned by its graphic object.
class oCTrailEmitPoint
{
public:
	// The head: its driver writes position, half-width, colour and sizes.
	oCTrailPoint m_oPoint;
	// The first position given to SetPos: the trail's first point.
	oCVec3 m_v3StartPos = oCVec3(3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
	float m_fRefreshDistance = 0.1f;
	float m_fSegmentLength = 10.f; // farther than this from the last fixed point, the head fixes a new one
	unsigned m_uMaxPoints = 100;   // at this count the oldest point goes for each new one
	oCTrail* m_pTrail = nullptr;
	unsigned m_uListIndex = 0; // its place among its object's emit points

	void SetPos(oCVec3 const& p);
	bool TestNewSegmentCreation(oCTrailPoint const& q) const;
	bool TestLastPointRefresh(oCTrailPoint const& q) const;
	// The feed: a new trail runs from the start position to the head; then
	// the last point follows the head until the head leaves the segment
	// length, when it stays fixed and the head is appended. A head whose
	// position is not a number is not fed.
	void UpdateLastPoint() const;
};

class oCTrailGraphic3dObject : public oITrailGraphic3dObject
{
	oREFLECTED_VIRTUAL_CLASS(oCTrailGraphic3dObject, oITrailGraphic3dObject, 4803)
public:
	static constexpr int c_iUpdatePriority = -12100;
	static constexpr unsigned c_uUpdateStepId = 4803;

	oCTrailGraphic3dObject() = default;
	// Off its node and step, then the emit points and trails freed.
	~oCTrailGraphic3dObject() override;

	// A head of that life on a new or recycled trail (life time = life,
	// the given damping); appended to the emit points. Removed heads are
	// kept for reuse, so a steady flow of heads allocates nothing.
	oCTrailEmitPoint* AddEmitPoint(float life, float damping);
	// The trail's age becomes -1; removeTrail frees it at once, otherwise
	// it is recycled after one last feed and fades. The point is kept for
	// reuse; the last emit point takes its place in the list. A point of
	// another object is left alone.
	void RemoveEmitPoint(oCTrailEmitPoint& point, bool removeTrail);
	// Every emit point and trail; the object turns non-renderable. Kept,
	// the trails stay emptied and recycled with their storage.
	void ClearAllTrailsAndEmitPoints(bool keepTrails = false);
	// Room for that many heads (their records made and kept for reuse), that
	// many trails of that many points, and the mesh of those ribbons, so
	// that heads and trails up to those counts allocate nothing.
	void Reserve(unsigned heads, unsigned trails, unsigned points);
	oCTVector<oCTrailEmitPoint*> const& GetEmitPoints() const { return m_aEmitPoints; }

	// The step joins the scheduler of the graph the object enters (with its
	// node) and leaves it with the graph.
	void AttachedToGraph(oCSceneGraph& graph) override;
	void DetachingFromGraph() override;
	bool IsUpdateRegistered() const { return m_pScheduler != nullptr; }

	// One frame: ageing, feeding, the mesh (see the header's top).
	void _UpdateNodeCallback(oSTime const& time);

private:
	void _AgeTrails(float dt);

	oCTVector<oCTrailEmitPoint*> m_aEmitPoints;
	oCTVector<oCTrailEmitPoint*> m_aFreeEmitPoints; // removed, ready for reuse
	oCScheduler* m_pScheduler = nullptr;            // where the step is registered
};
