#pragma once
// The trail tank: every ribbon of one trail object. A tank owns its trails
// (oCTrail), each an ordered list of points (oCTrailPoint, oldest first, the
// newest last); emitters write the head, effectors change the points, the
// owning graphic object ages them and turns the whole tank into one
// double-sided triangle strip per trail once a frame:
//
//     oCTrailTank tank;                                  // embedded by value in its object
//     oCTrail& trail = *tank.AddOrRecycleTrail();        // an empty one, reused when it can
//     trail.InsertLastPoint(p0), trail.InsertLastPoint(p1);
//     oCBox3 box;
//     tank.BuildTriangleMesh(mesh, box);                 // 2n vertices a trail, upper edge first
//
// A trail holds no point or at least two. A trail whose emitter let it go
// sits in the recycle list until its points are dead, then AddOrRecycleTrail
// hands it out again. Tanks are resources of g_oTrailTankLibrary, but each
// trail object embeds its own and none is requested by reference. Main
// thread only; nothing locks.

#include <cstdint>

#include "Kernel/Containers/oList.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oVec.h"
#include "Resource/oLibrary.h"

struct oSTriangleMesh;

// One point of a ribbon: its two edge vertices are m_v3Pos ± m_v3HalfWidth ×
// m_fSize.
class oCTrailPoint
{
public:
	oCVec3 m_v3Pos = oCVec3(0.f, 0.f, 0.f);       // in the trail object's space
	oCVec3 m_v3HalfWidth = oCVec3(0.f, 1.f, 0.f); // centre to upper edge at size 1
	oCVec3 m_v3Speed = oCVec3(0.f, 0.f, 0.f);     // units per second, damped by the ageing
	oCColor m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
	float m_fLife = 1.f; // seconds left; dead at 0 or below
	float m_fSize = 1.f;
	float m_fInitSize = 1.f;
	float m_fUOffset = 0.f; // added on the upper edge, taken off on the lower
	float m_fVOffset = 0.f;
	bool m_bInterpolated = false; // inserted by an emitter's curve filling

	void SetInitSize(float size) { m_fSize = m_fInitSize = size; }
	// The position, half-width, colour and life; nothing else is stored.
	bool Serialize(oISerializer& s);
	// What every effector reads: 0 for a new point, 1 for a dead one.
	float ComputeAgeRatio(float lifeTime) const;
};

class oCTrail : public oCTNodeListNode<oCTrail>
{
public:
	oCTrail() = default;
	oCTrail(oCTrail const&) = delete;
	oCTrail& operator=(oCTrail const&) = delete;

	// The bounds take the point's box (position ± half-width, the size not
	// applied); the point is appended.
	oCTrailPoint& InsertLastPoint(oCTrailPoint const& p);
	// Grows the bounds and overwrites the last point; never shrinks them.
	void SetLastPoint(oCTrailPoint const& p);
	// The oldest point out, p in at the end (the count stays).
	void RecycleFirstPointToLast(oCTrailPoint const& p);
	void RemoveFirstPoint();
	// The storage and the bounds stay, for the trail's next use.
	void RemoveAllPoints() { m_aPoints.Truncate(0); }
	void ComputeBounds();
	oCTVector<oCTrailPoint>& GrabPoints() { return m_aPoints; }
	oCTVector<oCTrailPoint> const& GetPoints() const { return m_aPoints; }
	unsigned GetPointCount() const { return m_aPoints.GetLength(); }
	bool IsRecycled() const { return IsInList(); }

	oCTVector<oCTrailPoint> m_aPoints;
	oCBox3 m_oBounds = {oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)};
	float m_fLifeTime = 1.f; // the points' life; divides the U coordinate
	float m_fDamping = 1.f;  // speed damping per second of the ageing
	float m_fAlpha = 1.f;    // every vertex's alpha factor
	float m_fAge = 0.f;      // seconds fed from 0 up; -1 and down after the emitter let go

private:
	// Whether the removed first point's box touched the bounds' surface.
	bool _TouchesBounds(oCTrailPoint const& removed) const;
	// The first point out, the block kept. There must be one.
	void _DropFirstPoint();
};

class oCTrailTank : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCTrailTank, oIResource, 5715)
public:
	// What a stored tank may hold; a load also refuses counts the bytes left
	// cannot hold.
	static constexpr unsigned c_uMaxStoredTrails = 1u << 16;
	static constexpr unsigned c_uMaxStoredPoints = 1u << 20;
	// The binary size of one stored point: two vectors, a colour, a life.
	static constexpr unsigned c_uStoredPointBytes = 44;

	oCTrailTank() = default;
	~oCTrailTank() override { ClearAllTrails(); }

	oCTrail* AddTrail();
	// A recycled trail without points (unlisted, life time and damping 1,
	// age 0, alpha kept), else a new one. Constant time: the list keeps its
	// empty trails at the head.
	oCTrail* AddOrRecycleTrail();
	// Into the recycle list, keeping its points: an empty trail at the head,
	// one with points at the tail.
	void RecycleTrail(oCTrail& trail);
	// Every point removed; a recycled trail moves to the head of the list,
	// free for AddOrRecycleTrail. What the ageing calls on a dead trail.
	void EmptyTrail(oCTrail& trail);
	// Out of the tank and freed; a recycled trail leaves the list first.
	void RemoveTrail(oCTrail& trail);
	void ClearAllTrails();
	// Every trail emptied and recycled, its storage kept: what a cleared
	// emitter of a steady effect leaves for its next particles.
	void EmptyAllTrails();
	// At least that many trails, the new ones empty and recycled, each with
	// room for that many points, and room in the list: the trails a steady
	// flow of heads takes then allocate nothing.
	void ReserveTrails(unsigned trails, unsigned points);

	// One double-sided strip of 2n vertices per trail of n ≥ 2 points (see
	// the source for the dead tail, U and V); box: the union of the trails'
	// bounds, empty without any. The mesh keeps its storage.
	void BuildTriangleMesh(oSTriangleMesh& mesh, oCBox3& box) const;
	// The same into a mesh this tank built last with the strip lengths in
	// strips: when every strip keeps its length only the vertices are
	// written and the triangles stay (false); else a whole build (true).
	// strips holds the lengths built and keeps its block.
	bool BuildTriangleMesh(oSTriangleMesh& mesh, oCBox3& box, oCTVector<uint32_t>& strips) const;

	oCTVector<oCTrail*> const& GetTrails() const { return m_aTrails; }
	unsigned GetTrailCount() const { return m_aTrails.GetLength(); }
	oCTrail* GetTrail(unsigned i) const { return m_aTrails[i]; }
	oCTNodeList<oCTrail> const& GetRecycledTrails() const { return m_oRecycledTrails; }

	// --- resource ---------------------------------------------------------------
	bool Install() override;
	bool Uninstall() override;
	bool ReinstallAfterHardwareContextRestored() override;
	// The base part, the saved bounds, the trail count, then each trail's
	// points. A read clears the tank first and refuses counts beyond the
	// caps or the bytes left and points whose values are not finite; a
	// refused read leaves the tank empty.
	bool Serialize(oISerializer& s) override;

	oCBox3 m_oBounds = {oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)}; // read and written only by Serialize

private:
	bool _LoadTrails(oISerializer& s);

	oCTNodeList<oCTrail> m_oRecycledTrails;
	oCTVector<oCTrail*> m_aTrails;
};

extern oCTLibrary<oCTrailTank> g_oTrailTankLibrary;
