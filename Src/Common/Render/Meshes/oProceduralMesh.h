#pragma once
// oCManualMesh: a shape that code computes at run time (rings, arcs and
// arrows on the ground, fading and zoned lines, quads, ribbons along a
// polyline, a curved band, the fan of a line-of-sight area), drawn with one
// material in the scene graph.
//
//     oCManualMesh ring;
//     ring.Init(parentNode, materialRef, oCTStr<char>(), nullptr); // hidden
//     ring.BuildFlatCircleMesh(centre, 2.f, 0.5f, 64, 0.f, 0.f, false, 0.f, inner, outer);
//     ring.Show();                                                 // boxes, then visible
//     ...
//     ring.Destroy();                                              // or the destructor
//
// It owns one child node of the node given to Init, one object on it and a
// private mesh buffer -> mesh -> geometry chain. Every builder rewrites the
// buffer's single triangle mesh in place (a same-size rebuild reuses its
// storage) and uploads it again. Vertices carry the normal (0, 1, 0).
// "Flat" builders work in the horizontal XZ plane: directions ignore Y, and a
// vertex keeps the Y of the point it comes from. Most shapes are strips of n
// segments: 2n + 2 vertices in pairs, segment i the triangles (2i, 2i+1, 2i+2)
// and (2i+2, 2i+1, 2i+3); in a pair the vertex on the plus side
// (side = (dir.z, 0, -dir.x)) has u = 0 and the other u = 1 unless a builder
// says otherwise.
//
// Inputs a shape cannot be built from (two equal end points where a texture
// coordinate divides by the length, fewer than two ribbon points, a bordered
// arc whose borders leave no arc, no circle divisions, a band step <= 0) give
// an empty mesh: no vertex, no triangle. Segment counts taken from divisions
// or a step are capped at c_uMaxSegments. Before Init and after Destroy every operation does nothing.
// Main thread only: each builder uploads through the render module.

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oVec.h"
#include "Resource/oLibrary.h"
#include "Serialization/oSerializer.h"

class oI3dGraphNode;
class oI3dObject;
class oCMaterial;
class oCMaterialOverride;
class oCMeshBuffer;
class oCMesh;
class oCGeometry;
struct oSTriangleMesh;

// The designer's parameters of a ring (BuildFlatCircleMesh).
class oCFlatCircleMeshSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCFlatCircleMeshSettings, oISerializable, 207734539)
public:
	// The base, then the five fields in order.
	bool Serialize(oISerializer& s) override;

	float m_fWidth = 1.f;            // metres across the ring
	unsigned m_uCircleDivCount = 64; // segments around
	unsigned m_uMatCycleCount = 1;   // texture repeats around (0: u stays 0)
	oCColor m_ColorInt;              // inner edge
	oCColor m_ColorExt;              // outer edge
};

// Width and colour of arrows and quads.
class oCWidthColorMeshSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCWidthColorMeshSettings, oISerializable, 207734544)
public:
	bool Serialize(oISerializer& s) override;

	float m_fWidth = 1.f; // metres
	oCColor m_Color;
};

// An arc between two borders (BuildArcMeshWithBorder).
class oCArcMeshWithBorderSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCArcMeshWithBorderSettings, oISerializable, 207734536)
public:
	bool Serialize(oISerializer& s) override;

	float m_fArcWidth = 1.f;         // metres
	float m_fArcVLength = 0.25f;     // ratio of v the arc band takes
	float m_fBorderWidth = 1.f;      // metres
	float m_fBorderULength = 0.25f;  // ratio of u each border takes
	unsigned m_uCircleDivCount = 64; // segments of a full turn
	oCColor m_Color;
};

class oCManualMesh
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCManualMesh, 207734547)
public:
	// No shape has more strip segments than this: a larger count (from
	// divisions, or a band's length over its step) is cut down to it.
	static constexpr unsigned c_uMaxSegments = 4096;
	// A ribbon's corner moves its two vertices along the incoming edge by
	// tan(turn / 2) x width / 2; the tangent is bounded by this so that a
	// hairpin turn stays near its point.
	static constexpr float c_fMaxMitre = 4.f;

	oCManualMesh();
	oCManualMesh(oCManualMesh const&) = delete;
	oCManualMesh& operator=(oCManualMesh const&) = delete;
	virtual ~oCManualMesh();

	// Builds the hidden node under parent, its object and the resources; the
	// material when it is loaded; the override when given (not owned). A
	// second Init destroys the first set-up. The name is not used.
	void Init(oI3dGraphNode& parent, oCTResourceRef<oCMaterial> const& material, oCTStr<char> const& name, oCMaterialOverride const* override);
	// Hidden node: recomputes the geometry's and the object's boxes, then shows it.
	void Show();
	void Hide();
	bool IsInitialized() const { return m_pNode != nullptr; }
	bool IsShown() const;
	// Recomputes both boxes while the node is visible; every builder ends with it.
	void GeometryChange();
	// Detaches and deletes the object and the node and releases the resources.
	void Destroy();
	// Nothing unless the reference holds a loaded material.
	void ChangeMaterial(oCTResourceRef<oCMaterial> const& material);
	// Every vertex takes the colour; uploaded again.
	void ChangeColor(oCColor const& colour);

	// --- builders ------------------------------------------------------------------------------
	// A ring of n = divisions segments: pair i at angle 2 pi i / n + startAngle,
	// inner vertex (radius - width/2, v 1 + vOffset, inner colour) then outer
	// (radius + width/2, v vOffset, outer colour); u = 1 - e / uPeriod (e/P at
	// most 1 with clampU), 0 when uPeriod <= 1e-6.
	void BuildFlatCircleMesh(oCVec3 const& centre, float radius, float width, unsigned divisions, float startAngle, float uPeriod,
		bool clampU, float vOffset, oCColor const& inner, oCColor const& outer);
	void BuildFlatCircleMesh(oCVec3 const& centre, float radius, oCFlatCircleMeshSettings const& settings);
	void BuildFlatCircleRadiusMinMaxMesh(oCVec3 const& centre, float radiusMin, float radiusMax, unsigned divisions, float startAngle,
		float uPeriod, bool clampU, float vOffset, oCColor const& inner, oCColor const& outer);
	// From a to b: a shaft and a head (v 0.25, 0.5, 0.75, 1), or only a head
	// when the width exceeds the length.
	void BuildFlatArrowMesh(oCVec3 const& a, oCVec3 const& b, float width, oCColor const& colour);
	void BuildFlatArrowMesh(oCVec3 const& a, oCVec3 const& b, oCWidthColorMeshSettings const& settings);
	// The arrow's positions with v 0, 0.5, 1 (or 0.5, 1); colours left as they are.
	void BuildFlatSimpleArrowMesh(oCVec3 const& a, oCVec3 const& b, float width);
	// Alpha 0 at both ends, 1 from fade in; the colour's own alpha is not used.
	void BuildFlatFadingLineMesh(oCVec3 const& a, oCVec3 const& b, float width, float fade, oCColor const& colour, float vStart, float vEnd);
	// Pairs at 0, z0 - fade, z0, z1, z1 + fade, L (not clamped); the zone's
	// two pairs take the colour, the others alpha outsideAlpha x its alpha.
	void BuildFlatZoneLineMesh(oCVec3 const& a, oCVec3 const& b, float width, float fade, float zoneStart, float zoneEnd, oCColor const& colour,
		float outsideAlpha, float vStart, float vEnd);
	// A square of side width around centre, turned to the ground part of direction.
	void BuildFlatQuadSquareMesh(oCVec3 const& centre, oCVec3 const& direction, float width, oCColor const& colour);
	void BuildFlatQuadSquareMesh(oCVec3 const& centre, oCVec3 const& direction, oCWidthColorMeshSettings const& settings);
	// One quad from a to b; u runs along it (uStart to uEnd), v across.
	void BuildFlatQuadLineMesh(oCVec3 const& a, oCVec3 const& b, float width, oCColor const& colour, float uStart, float uEnd);
	void BuildFlatQuadLineMesh(oCVec3 const& a, oCVec3 const& b, oCWidthColorMeshSettings const& settings, float uStart, float uEnd);
	// One quad from a to b in space, offset sideways on the ground by the 3D
	// length's side vector (shorter as the line slopes); no colour written.
	void BuildQuadLineMesh(oCVec3 const& a, oCVec3 const& b, float width, float vStart, float vEnd);
	// An arc from startAngle to endAngle (winding < 0 backwards, > 0 forwards,
	// 0 the shorter way), optional caps of capLength metres at both ends.
	void BuildFlatArcMesh(oCVec3 const& centre, float radius, float startAngle, float endAngle, float width, unsigned divisions, int winding,
		float uLength, float capLength, float capU, oCColor const& colour);
	void BuildFlatArcRadiusMinMaxMesh(oCVec3 const& centre, float radiusMin, float radiusMax, float startAngle, float endAngle,
		unsigned divisions, int winding, float uLength, float capLength, float capU, oCColor const& colour);
	// An arc band with a border of 4 vertices and 4 triangles at each end.
	void BuildArcMeshWithBorder(oCVec3 const& centre, float borderRadius, float radius, float startAngle, float endAngle, float arcWidth,
		float arcVLength, float borderWidth, float borderU, unsigned divisions, oCColor const& colour);
	void BuildArcMeshWithBorder(oCVec3 const& centre, float borderRadius, float radius, float startAngle, float endAngle,
		oCArcMeshWithBorderSettings const& settings);
	// A band along a cubic Bezier from a to b lifted by lift, from
	// curve(min(parameter, 1)) back towards curve(0) in steps of step.
	void BuildFlatSplineMesh(oCVec3 a, oCVec3 b, float width, float lift, float tangent, float parameter, float uScale, float step,
		oCColor const& colour);
	// A ribbon through the points, mitred at inner points; u (or v with
	// swapUV) is the 3D length walked over uScale.
	void BuildFlatLineRubanMesh(oCTBuffer<oCVec3 const> const& points, float width, float uScale, oCColor const& colour, bool swapUV);
	// A fan from the node's origin to the points (x, z), texture coordinates
	// mapping the disc of the radius onto [0, 1]².
	void BuildLosMesh(oCTBuffer<oCVec2 const> const& points, float radius, oCColor const& colour);

	oI3dGraphNode* GetNode() const { return m_pNode; }
	oI3dObject* GetObject() const { return m_pObject; }
	oCMeshBuffer* GetMeshBuffer() const { return m_pMeshBuffer.Get(); }
	oCMesh* GetMesh() const { return m_pMesh.Get(); }
	oCGeometry* GetGeometry() const { return m_pGeometry.Get(); }

private:
	// Locks the buffer and hands its single mesh (null when not initialised).
	oSTriangleMesh* _BeginBuild();
	// Uploads again and recomputes the boxes.
	void _EndBuild();
	// An empty mesh, uploaded.
	void _BuildEmpty();
	void _BuildPairs(oCVec3 const& a, oCVec3 const& dir, oCVec3 const& side, float h, float const* t, float const* v, unsigned pairs,
		oCColor const* colour);

	oI3dGraphNode* m_pNode = nullptr;
	oI3dObject* m_pObject = nullptr;
	oCTResourcePtr<oCMeshBuffer> m_pMeshBuffer;
	oCTResourcePtr<oCGeometry> m_pGeometry;
	oCTResourcePtr<oCMesh> m_pMesh;
};
