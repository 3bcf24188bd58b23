#pragma once
// The immediate-mode debug renderer interface, its per-call options and the
// debug-draw context handed to DebugDraw operations.
//
// Every call draws once, in the current frame only. The primitives are pure
// virtual and implemented by each back end; the composite shapes are built
// here from the primitives, so every back end draws them the same way.
// oCNullImRenderer draws nothing.

#include "Kernel/oColor.h"
#include "Kernel/oVector.h"
#include "Math/oArc.h"
#include "Math/oMatrix.h"
#include "Math/oVec.h"

class oCBox3;
class oCOBox3;
class oCCylinder;
class oCCone;
class oCTruncatedCone;
class oCLine3d;
class oCPlaneSet;
class oCMaterial;
class oCTexture;
template <class T>
class oCTResourcePtr;

class oCImDrawOpt
{
public:
	// Null selects the render module's default material.
	oCTResourcePtr<oCMaterial> const* m_pMaterial = nullptr;
	// Bound while drawing, once installed.
	oCTResourcePtr<oCTexture> const* m_pTexture = nullptr;
	// Faces to cull (0: none).
	uint32_t m_uFaceCulling = 0;
	bool m_bDepthWrite = true;
	bool m_bDepthTest = true;
	bool m_bAlphaBlend = false;
	// Fragments pass when alpha > 0.5.
	bool m_bAlphaTest = false;
	bool m_bWireframe = true;
	// Takes precedence over alpha blending.
	bool m_bAdditive = false;
	// Width of lines, also the size of points.
	float m_fLineWidth = 1.f;
	oCColor m_oColor = oColors::White;
	// Placement applied to the drawn geometry.
	oCMatrix4 m_m4Matrix;

	constexpr oCImDrawOpt() = default;
	constexpr explicit oCImDrawOpt(oCColor const& colour) : m_oColor(colour) {}
	constexpr oCImDrawOpt(oCImDrawOpt const&) = default;
	constexpr oCImDrawOpt(oCImDrawOpt const& other, oCColor const& colour) : oCImDrawOpt(other)
	{
		m_oColor = colour;
	}
	oCImDrawOpt& operator=(oCImDrawOpt const&) = default;

	static const oCImDrawOpt DefaultValues;

	// The render states agree, so the two may share a batch: colour, texture,
	// material and matrix are not compared.
	bool EqualsForAccumulation(oCImDrawOpt const& o) const
	{
		return m_uFaceCulling == o.m_uFaceCulling && m_bDepthWrite == o.m_bDepthWrite &&
			   m_bDepthTest == o.m_bDepthTest && m_bAlphaBlend == o.m_bAlphaBlend && m_bAlphaTest == o.m_bAlphaTest &&
			   m_bWireframe == o.m_bWireframe && m_bAdditive == o.m_bAdditive && m_fLineWidth == o.m_fLineWidth;
	}
};

inline constexpr oCImDrawOpt oCImDrawOpt::DefaultValues{};

// The context of a DebugDraw call. An object draws itself when pre-selected or
// selected, otherwise only when its kind's debug-draw flag is on; its colour
// is oColors::PreSelect, else oColors::Select, else m_oColor.
class oCDebugDrawInfo
{
public:
	bool m_bPreSelected = false;
	bool m_bSelected = false;
	bool m_bInGame = false;
	float m_fLineWidth = 1.f;
	oCColor m_oColor = oColors::White;
	oCColor m_oSecondaryColor = oColors::White;
	oCImDrawOpt m_oOptions;

	// Whether the debug-draw flag of that identifier is registered and active.
	// The flag registry installs its query in ms_pfIsFlagActive; without one
	// every flag reads as off.
	bool HasFlag(int flagId) const { return ms_pfIsFlagActive ? ms_pfIsFlagActive(flagId) : false; }

	static inline bool (*ms_pfIsFlagActive)(int flagId) = nullptr;
};

// A vertex of the quad and triangle primitives.
struct oCImVx
{
	oCVec3 m_v3Position;
	oCVec2 m_v2TexCoord;
};

struct oSImDrawShape
{
	oCImDrawOpt const* m_pOptions = nullptr;
};

struct oSImDrawArc : oSImDrawShape
{
	oCOArc3 m_oArc;
	float m_fValue = 0.f;
	bool m_bFlag = false;

	oSImDrawArc(oCOArc3 const& arc, oCImDrawOpt const& options, bool flag, float value)
		: m_oArc(arc), m_fValue(value), m_bFlag(flag)
	{
		m_pOptions = &options;
	}
};

class oCImRenderer
{
public:
	// Set by the back end before the debug pass; composite shapes read only
	// the three camera vectors.
	oCVec3 m_v3CameraPosition;
	oCVec3 m_v3CameraUp;
	// The camera's Z axis, pointing away from the view direction.
	oCVec3 m_v3CameraBack;
	// The view's culling planes, read by the back end's culling tests.
	oCPlaneSet const* m_pCullingPlanes = nullptr;
	// The view whose shaders mesh-buffer drawing uses, and a reserved slot.
	void const* m_pView = nullptr;
	void const* m_pReserved = nullptr;

	static constexpr float fDefaultArrowStrokeSize = 0.3f;
	static constexpr float fDefaultAABoxCornerSize = 0.25f;

	oCImRenderer() = default;
	oCImRenderer(oCImRenderer const&) = delete;
	oCImRenderer& operator=(oCImRenderer const&) = delete;
	virtual ~oCImRenderer() = default;

	// Primitives of the back end -----------------------------------------

	// At the origin of the options' matrix.
	virtual void DrawSphere(float radius, oCImDrawOpt const& options) const = 0;
	virtual void DrawSphere(oCMatrix4 const& matrix, float radius, oCImDrawOpt const& options) const = 0;
	// In the plane of the two axes (each normalised first); nothing for a
	// radius of 0 or less.
	virtual void DrawCircle(oCVec3 const& centre, float radius, oCVec3 const& axis1, oCVec3 const& axis2,
		oCImDrawOpt const& options) const = 0;
	// The half of that circle on the side of the first axis.
	virtual void DrawSemicircle(oCVec3 const& centre, float radius, oCVec3 const& axis1, oCVec3 const& axis2,
		oCImDrawOpt const& options) const = 0;
	virtual void DrawArc(oSImDrawArc const& arc) const = 0;
	virtual void DrawPie(oSImDrawArc const& arc) const = 0;
	virtual void DrawCylinder(oCCylinder const& cylinder, oCImDrawOpt const& options) const = 0;
	virtual void DrawCylinder(oCCylinder const& cylinder, oCMatrix4 const& matrix,
		oCImDrawOpt const& options) const = 0;
	virtual void DrawQuad(oCImVx const& a, oCImVx const& b, oCImVx const& c, oCImVx const& d,
		oCImDrawOpt const& options) const = 0;
	virtual void DrawTriangle(oCImVx const& a, oCImVx const& b, oCImVx const& c, oCImDrawOpt const& options) const = 0;
	virtual void DrawPolygon(oCTBuffer<oCVec3> const& points, oCImDrawOpt const& options) const = 0;
	virtual void DrawLine(oCVec3 const& from, oCVec3 const& to, float width, oCColor const& colour,
		oCImDrawOpt const& options) const = 0;
	// With the options' width and colour.
	virtual void DrawLine(oCVec3 const& from, oCVec3 const& to, oCImDrawOpt const& options) const = 0;
	virtual void DrawPoints(oCTBuffer<oCVec3> const& points, oCImDrawOpt const& options) const = 0;
	// The box between two local corners placed by the matrix.
	virtual void DrawOBox(oCVec3 const& min, oCVec3 const& max, oCMatrix4 const& matrix,
		oCImDrawOpt const& options) const = 0;
	virtual void DrawAABox(oCVec3 const& min, oCVec3 const& max, oCImDrawOpt const& options) const = 0;
	// Three strokes of the given length along the edges at every corner.
	virtual void DrawAABoxCorners(oCVec3 const& min, oCVec3 const& max, float length,
		oCImDrawOpt const& options) const = 0;

	// Composite shapes ----------------------------------------------------

	// Axes u = normal × (1, 1, 1), v = u × normal.
	virtual void DrawCircle(oCVec3 const& centre, float radius, oCVec3 const& normal, oCImDrawOpt const& options) const;
	virtual void DrawSemicircle(oCVec3 const& centre, float radius, oCVec3 const& normal,
		oCImDrawOpt const& options) const;
	// A segment per consecutive pair with the options' width and colour;
	// nothing for fewer than two points.
	virtual void DrawLine3d(oCTBuffer<oCVec3 const> const& points, oCImDrawOpt const& options) const;
	// Pairs (0, 1), (2, 3), ...; an odd last point is ignored.
	virtual void DrawSegments(oCTBuffer<oCVec3 const> const& points, float width, oCColor const& colour,
		oCImDrawOpt const& options) const;
	// Boxes draw only when valid (min not above max on any axis).
	virtual void DrawOBox(oCBox3 const& box, oCMatrix4 const& matrix, oCImDrawOpt const& options) const;
	virtual void DrawOBox(oCOBox3 const& box, oCImDrawOpt const& options) const;
	virtual void DrawAABox(oCBox3 const& box, oCImDrawOpt const& options) const;
	virtual void DrawAABoxCorners(oCBox3 const& box, float length, oCImDrawOpt const& options) const;
	virtual void DrawSphere(oCVec3 const& centre, float radius, oCImDrawOpt const& options) const;
	// Three great circles.
	virtual void DrawSphereCircle(oCVec3 const& centre, float radius, oCImDrawOpt const& options) const;
	// A dome toward +Y.
	virtual void DrawHemiSphere(oCVec3 const& centre, float radius, oCImDrawOpt const& options) const;
	// With apexOnly false the lines also cross the base.
	virtual void DrawCone(oCCone const& cone, oCImDrawOpt const& options, bool apexOnly) const;
	virtual void DrawTruncatedCone(oCTruncatedCone const& cone, oCImDrawOpt const& options, bool flag) const;
	// Placed by the options' matrix.
	virtual void DrawCapsule(float radius, float height, oCImDrawOpt const& options) const;
	// Draws and clears what was accumulated (back ends).
	virtual void Fetch() const {}

	void DrawCircleXZ(oCVec3 const& centre, float radius, oCImDrawOpt const& options) const;
	void DrawCylinder(float radius, float top, float bottom, oCImDrawOpt const& options) const;
	void DrawCylinder(float radius, float top, float bottom, oCMatrix4 const& matrix,
		oCImDrawOpt const& options) const;
	void DrawLine3d(oCLine3d const& line, oCImDrawOpt const& options) const;

	static oCImRenderer const& GetNull();
};

// Draws nothing.
class oCNullImRenderer : public oCImRenderer
{
public:
	using oCImRenderer::DrawAABox;
	using oCImRenderer::DrawAABoxCorners;
	using oCImRenderer::DrawCircle;
	using oCImRenderer::DrawCylinder;
	using oCImRenderer::DrawLine;
	using oCImRenderer::DrawOBox;
	using oCImRenderer::DrawSemicircle;
	using oCImRenderer::DrawSphere;

	void DrawSphere(float, oCImDrawOpt const&) const override {}
	void DrawSphere(oCMatrix4 const&, float, oCImDrawOpt const&) const override {}
	void DrawCircle(oCVec3 const&, float, oCVec3 const&, oCVec3 const&, oCImDrawOpt const&) const override {}
	void DrawSemicircle(oCVec3 const&, float, oCVec3 const&, oCVec3 const&, oCImDrawOpt const&) const override {}
	void DrawArc(oSImDrawArc const&) const override {}
	void DrawPie(oSImDrawArc const&) const override {}
	void DrawCylinder(oCCylinder const&, oCImDrawOpt const&) const override {}
	void DrawCylinder(oCCylinder const&, oCMatrix4 const&, oCImDrawOpt const&) const override {}
	void DrawQuad(oCImVx const&, oCImVx const&, oCImVx const&, oCImVx const&, oCImDrawOpt const&) const override {}
	void DrawTriangle(oCImVx const&, oCImVx const&, oCImVx const&, oCImDrawOpt const&) const override {}
	void DrawPolygon(oCTBuffer<oCVec3> const&, oCImDrawOpt const&) const override {}
	void DrawLine(oCVec3 const&, oCVec3 const&, float, oCColor const&, oCImDrawOpt const&) const override {}
	void DrawLine(oCVec3 const&, oCVec3 const&, oCImDrawOpt const&) const override {}
	void DrawPoints(oCTBuffer<oCVec3> const&, oCImDrawOpt const&) const override {}
	void DrawOBox(oCVec3 const&, oCVec3 const&, oCMatrix4 const&, oCImDrawOpt const&) const override {}
	void DrawAABox(oCVec3 const&, oCVec3 const&, oCImDrawOpt const&) const override {}
	void DrawAABoxCorners(oCVec3 const&, oCVec3 const&, float, oCImDrawOpt const&) const override {}
};
