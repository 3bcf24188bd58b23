#pragma once
// The immediate-mode debug renderer interface, its per-call options and the
// debug-draw context handed to DebugDraw operations.
//
// Every call draws once, in the current frame only. The primitives are pure
// virtual and implemented by each back end; the composite shapes are built
// here from the primitives, so every back end draws them the same way.
// oCNullImRenderer draws nothing.
//
//     void oCCrate::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
//     {
//         if (!info.m_bSelected && !info.HasFlag(c_iCrateFlag))
//             return;
//         oCImDrawOpt options(info.m_oOptions, oColors::Yellow);
//         renderer.DrawArrow(m_v3Position, m_v3Position + m_v3Heading, oCImRenderer::fDefaultArrowStrokeSize, options);
//         renderer.DrawMatrix(m_m4World, 1.f, oCImRenderer::fDefaultArrowStrokeSize, options);
//     }
//
// Degenerate input draws less or nothing and never NaN geometry: radius 0 or
// less, invalid boxes, zero-length arrows and axes, an arrow tip or an icon
// at or behind the camera, a frustum whose apex is its target or whose
// direction is zero, a gauge of maximum 0. Types of higher modules (meshes,
// textures, fonts, reflected items) are only declared here.

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oArc.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"

class oCBox3;
class oCOBox3;
class oCCylinder;
class oCCone;
class oCTruncatedCone;
class oCLine3d;
class oCPlaneSet;
class oCMaterial;
class oCTexture;
class oCMeshBuffer;
class oCFont;
class oCFrustum;
class oIMetaItem;
struct oSTriangleMesh;
class oCRefCounted;
template <class T, class Base>
class oCTRefCountPointer;
// The resource library's reference (oCTResourcePtr), spelled out so that
// this header needs no resource header.
template <class T>
using oTImResourcePtr = oCTRefCountPointer<T, oCRefCounted>;
template <class T>
class oCTStr;

// The variant of a reflected item's icon.
struct oEMetaIconType
{
	enum Type
	{
		Normal = 0,
		// Desaturated.
		Disabled = 1,
		Black = 2,
		Red = 3,
	};
};

class oCImDrawOpt
{
public:
	// Null selects the render module's default material.
	oTImResourcePtr<oCMaterial> const* m_pMaterial = nullptr;
	// Bound while drawing, once installed.
	oTImResourcePtr<oCTexture> const* m_pTexture = nullptr;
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
	// Objects leave out their class icons (a crowded view).
	bool m_bNoIcons = false;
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

// The float and the flag are passed through to the back end.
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

// The eight corners of a frustum: 0 near top right, 1 near top left, 2 near
// bottom left, 3 near bottom right, 4 to 7 the same on the far plane.
struct oSImDrawFrustumPoints
{
	oCVec3 m_av3Points[8];

	// Each corner where three of the frustum's planes meet (left, right, top,
	// bottom, near, far). False, and the corners unchanged, when three planes
	// do not meet in one point.
	bool ComputeFromFrustum(oCFrustum const& frustum);
};

// A view frustum to draw: placed by the matrix (right, up, forward axes and
// position), distances along the forward axis, full vertical field of view
// and roll in radians.
struct oSImDrawFrustum
{
	oCMatrix4 m_m4Matrix;
	float m_fNear = 1.f;
	float m_fFar = 10.f;
	float m_fAspect = 1.7777778f;
	float m_fFov = 0.f;
	float m_fRoll = 0.f;

	oSImDrawFrustum(oCVec3 const& position, oCVec3 const& direction, float fov, float roll, float nearDistance,
		float farDistance);
	// Near 1, far 10.
	oSImDrawFrustum(oCVec3 const& position, oCVec3 const& direction, float fov, float roll);

	// The axes of the matrix from a view direction and the roll; a zero
	// direction gives zero axes, which draw nothing.
	void ComputeTransformRotation(oCVec3 const& direction);
	// False, and nothing written, when the axes are zero.
	bool ComputePoints(oSImDrawFrustumPoints& out) const;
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
	// The render context (camera bundle) of the pass that draws, whose
	// shaders mesh-buffer drawing uses, and a reserved slot.
	void const* m_pView = nullptr;
	void const* m_pReserved = nullptr;

	static constexpr float fDefaultArrowStrokeSize = 0.3f;
	static constexpr float fDefaultAABoxCornerSize = 0.25f;

	// The solid octahedron's mesh, installed by the mesh library (null: solid
	// octahedra draw nothing).
	static inline oSTriangleMesh const* (*ms_pfGetOctahedronMesh)() = nullptr;
	// Where AddAnimatedSphere goes, installed by the debug-draw module.
	static inline void (*ms_pfAddAnimatedSphere)(oCVec3 const& start, oCVec3 const& end, float startRadius,
		float endRadius, float duration, oCColor const& colour) = nullptr;

	oCImRenderer() = default;
	oCImRenderer(oCImRenderer const&) = delete;
	oCImRenderer& operator=(oCImRenderer const&) = delete;
	virtual ~oCImRenderer() = default;

	// Primitives of the back end -----------------------------------------

	// At the origin of the options' matrix.
	virtual void DrawSphere(float radius, oCImDrawOpt const& options) const = 0;
	virtual void DrawSphere(oCMatrix4 const& matrix, float radius, oCImDrawOpt const& options) const = 0;
	virtual void DrawTriangleMesh(oSTriangleMesh const& mesh, oCMatrix4 const& matrix,
		oCImDrawOpt const& options) const = 0;
	// With the options' material (the render module's default when none) and colour.
	virtual void DrawMeshBuffer(oTImResourcePtr<oCMeshBuffer> const& mesh, oCMatrix4 const& matrix,
		oCImDrawOpt const& options) const = 0;
	// In the plane of the two axes (each normalised first); nothing for a
	// radius of 0 or less. An outline when wireframe, else a disc.
	virtual void DrawCircle(oCVec3 const& centre, float radius, oCVec3 const& axis1, oCVec3 const& axis2,
		oCImDrawOpt const& options) const = 0;
	// The half of that circle on the side of the first axis.
	virtual void DrawSemicircle(oCVec3 const& centre, float radius, oCVec3 const& axis1, oCVec3 const& axis2,
		oCImDrawOpt const& options) const = 0;
	// With the descriptor's options; nothing for a radius of 0 or less.
	virtual void DrawArc(oSImDrawArc const& arc) const = 0;
	virtual void DrawPie(oSImDrawArc const& arc) const = 0;
	virtual void DrawCylinder(oCCylinder const& cylinder, oCImDrawOpt const& options) const = 0;
	virtual void DrawCylinder(oCCylinder const& cylinder, oCMatrix4 const& matrix,
		oCImDrawOpt const& options) const = 0;
	// Textured when the options carry a texture.
	virtual void DrawQuad(oCImVx const& a, oCImVx const& b, oCImVx const& c, oCImVx const& d,
		oCImDrawOpt const& options) const = 0;
	virtual void DrawTriangle(oCImVx const& a, oCImVx const& b, oCImVx const& c, oCImDrawOpt const& options) const = 0;
	virtual void DrawPolygon(oCTBuffer<oCVec3> const& points, oCImDrawOpt const& options) const = 0;
	// The icon the reflected item declares, drawn like the texture form.
	virtual void DrawIcon(oIMetaItem const& item, oCVec3 const& position, float size, oEMetaIconType::Type type,
		bool fixedSize) const = 0;
	// The icon texture of that resource path, drawn like the texture form.
	virtual void DrawIcon(oCTStr<char> const& path, oCVec3 const& position, float size, oCColor const& colour,
		bool fixedSize) const = 0;
	// A camera-facing quad of the texture: size 0 reads as 1; fixed size
	// gives half the size in world units, else a constant size on screen.
	// Nothing behind the camera plane.
	virtual void DrawIcon(oTImResourcePtr<oCTexture> const& texture, oCVec3 const& position, float size,
		oCColor const& colour, bool fixedSize) const;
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
	// Camera-facing text at a position with a size.
	virtual void DrawFacing3dText(oCTStr<char> const& text, oTImResourcePtr<oCFont> const& font,
		oCVec3 const& position, float size, oCColor const& colour) const = 0;
	virtual void DrawFacing3dText(oCTStr<char> const& text, oCFont const& font, oCVec3 const& position, float size,
		oCColor const& colour) const = 0;
	// Nothing here; back ends that can, override.
	virtual void DrawFacing3dText(oCTStr<char> const& text, oTImResourcePtr<oCFont> const& font,
		oCVec3 const& position, float size, oCImDrawOpt const& options) const;
	virtual void DrawFacing3dText(oCTStr<char> const& text, oCFont const& font, oCVec3 const& position, float size,
		oCImDrawOpt const& options) const;
	// Text laid out between two corners; the flags and the size pass through.
	virtual void Draw3dTextInBox(oCTStr<char> const& text, oCVec3 const& min, oCVec3 const& max,
		oEGfxAlign::Type horizontal, oEGfxAlign::Type vertical, bool flag1, oTImResourcePtr<oCFont> const& font,
		float size, bool flag2, oCImDrawOpt const& options) const = 0;
	virtual void Draw3dTextInBox(oCTStr<char> const& text, oCVec3 const& min, oCVec3 const& max,
		oEGfxAlign::Type horizontal, oEGfxAlign::Type vertical, bool flag1, oCFont const& font, float size,
		bool flag2, oCImDrawOpt const& options) const = 0;

	// Composite shapes ----------------------------------------------------

	// Shaft, a four-sided head that keeps its size on screen (headScale × 2%
	// of the tip's distance to the camera) and the head's base square with
	// its diagonals, as one 22-point polyline. Nothing for a zero length or a
	// tip within 0.1 of the camera; the shaft alone when the head vanishes.
	virtual void DrawArrow(oCVec3 const& from, oCVec3 const& to, float headScale, oCImDrawOpt const& options) const;
	virtual void DrawMeshBuffer(oTImResourcePtr<oCMeshBuffer> const& mesh, oCImDrawOpt const& options) const;
	virtual void DrawTriangleMesh(oSTriangleMesh const& mesh, oCImDrawOpt const& options) const;
	// Axes u = normal × (1, 1, 1), v = u × normal.
	virtual void DrawCircle(oCVec3 const& centre, float radius, oCVec3 const& normal, oCImDrawOpt const& options) const;
	virtual void DrawSemicircle(oCVec3 const& centre, float radius, oCVec3 const& normal,
		oCImDrawOpt const& options) const;
	// A segment per consecutive pair with the options' width and colour;
	// nothing for fewer than two points.
	virtual void DrawLine3d(oCTBuffer<oCVec3 const> const& points, oCImDrawOpt const& options) const;
	// Red, green and blue arrows of that length along the matrix's X, Y, Z.
	virtual void DrawMatrix(oCMatrix4 const& matrix, float length, float headScale, oCImDrawOpt const& options) const;
	// A sphere in the options' colour and 18 rays in the given colour: the
	// six axes and twelve unnormalised diagonals.
	virtual void DrawLightStar(oCVec3 const& centre, oCColor const& colour, float sphereRadius, float rayLength,
		oCImDrawOpt const& options) const;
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
	// A 4:3 pyramid from the apex to the target (field of view in degrees):
	// eight lines. Nothing when the apex is the target.
	virtual void DrawFrustum(oCVec3 const& apex, oCVec3 const& target, float fovDegrees,
		oCImDrawOpt const& options) const;
	virtual void DrawFrustum(oSImDrawFrustum const& frustum, oCImDrawOpt const& options) const;
	// Both rectangles and the four side edges as one 16-point polyline.
	virtual void DrawFrustum(oSImDrawFrustumPoints const& points, oCImDrawOpt const& options) const;
	// With apexOnly false the lines also cross the base. Nothing for a zero axis.
	virtual void DrawCone(oCCone const& cone, oCImDrawOpt const& options, bool apexOnly) const;
	// The flag has no effect. Nothing for a zero axis.
	virtual void DrawTruncatedCone(oCTruncatedCone const& cone, oCImDrawOpt const& options, bool flag) const;
	// Upright, centred, placed by the options' matrix.
	virtual void DrawCapsule(float radius, float height, oCImDrawOpt const& options) const;
	// A textured screen quad: alpha blended, no depth, filled.
	virtual void Draw2dPicture(oCVec2 const& min, oCVec2 const& max, oTImResourcePtr<oCTexture> const& texture,
		oCImDrawOpt const& options) const;
	// texCoords: four, for the corners (min.x, max.y), (max.x, max.y),
	// (max.x, min.y), (min.x, min.y).
	virtual void Draw2dPicture(oCVec2 const& min, oCVec2 const& max, oTImResourcePtr<oCTexture> const& texture,
		oCVec2 const* texCoords, oCImDrawOpt const& options) const;
	virtual void Draw2dLineRect(oCVec2 const& min, oCVec2 const& max, float width, oCImDrawOpt const& options) const;
	// The width has no effect: the options' width applies.
	virtual void Draw2dLine(oCVec2 const& from, oCVec2 const& to, float width, oCImDrawOpt const& options) const;
	virtual void Draw2dArrow(oCVec2 const& from, oCVec2 const& to, float headScale, oCImDrawOpt const& options) const;
	// Draws and clears what was accumulated (back ends).
	virtual void Fetch() const {}

	void DrawCircleXZ(oCVec3 const& centre, float radius, oCImDrawOpt const& options) const;
	void DrawCylinder(float radius, float top, float bottom, oCImDrawOpt const& options) const;
	void DrawCylinder(float radius, float top, float bottom, oCMatrix4 const& matrix,
		oCImDrawOpt const& options) const;
	// Texture coordinates (0, 0), (1, 0), (1, 1), (0, 1).
	void DrawQuad(oCVec3 const& a, oCVec3 const& b, oCVec3 const& c, oCVec3 const& d,
		oCImDrawOpt const& options) const;
	// Corners c+u+v, c+u−v, c−u−v, c−u+v.
	void DrawQuad(oCVec3 const& centre, oCVec3 const& halfU, oCVec3 const& halfV, oCImDrawOpt const& options) const;
	void DrawTriangle(oCVec3 const& a, oCVec3 const& b, oCVec3 const& c, oCImDrawOpt const& options) const;
	void DrawLine3d(oCLine3d const& line, oCImDrawOpt const& options) const;
	// Vertices at ±0.5 on each axis: 12 edges when wireframe, else 8 faces.
	void DrawOctahedron(oCImDrawOpt const& options) const;
	// The unit icosahedron's 30 edges, wireframe only.
	void DrawIcosahedron(oCImDrawOpt const& options) const;
	void Draw2dQuad(oCVec2 const& a, oCVec2 const& b, oCVec2 const& c, oCVec2 const& d,
		oCImDrawOpt const& options) const;
	void Draw2dCircle(oCVec2 const& centre, float radius, oCImDrawOpt const& options) const;
	void Draw2dFlatArrow(oCVec2 const& from, oCVec2 const& to, oCColor const& colour, float shaftWidth,
		float headWidth, float headLength) const;
	// The outline of a flat arrow across the normal.
	void DrawFlatArrow(oCVec3 const& from, oCVec3 const& to, oCVec3 const& normal, oCColor const& colour,
		float shaftWidth, float headWidth, float headLength) const;
	// A bar of that length centred on the centre along the (unnormalised)
	// direction: colour 2 up to value / maximum, colour 1 beyond. Nothing
	// when value / maximum is not finite (maximum 0).
	void DrawLineGauge(float value, float maximum, float length, oCVec3 const& centre, oCVec3 const& direction,
		oCColor const& colour1, oCColor const& colour2) const;
	// A flat triangle pointing along the direction.
	void DrawFlatStroke(oCVec3 const& centre, oCVec3 const& direction, oCVec3 const& normal, oCColor const& colour,
		float width, float length) const;
	// A flat sector in XZ at the apex height: 16 arc segments.
	void DrawFlatYCone(oCVec3 const& apex, oCVec3 const& direction, oCColor const& colour, float length,
		float opening) const;
	// A timed sphere moving from start to end, kept by the debug-draw module.
	void AddAnimatedSphere(oCVec3 const& start, oCVec3 const& end, float startRadius, float endRadius,
		float duration, oCColor const& colour) const;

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
	using oCImRenderer::DrawFacing3dText;
	using oCImRenderer::DrawIcon;
	using oCImRenderer::DrawMeshBuffer;
	using oCImRenderer::DrawOBox;
	using oCImRenderer::DrawQuad;
	using oCImRenderer::DrawSemicircle;
	using oCImRenderer::DrawSphere;
	using oCImRenderer::DrawTriangle;
	using oCImRenderer::DrawTriangleMesh;

	void DrawSphere(float, oCImDrawOpt const&) const override {}
	void DrawSphere(oCMatrix4 const&, float, oCImDrawOpt const&) const override {}
	void DrawTriangleMesh(oSTriangleMesh const&, oCMatrix4 const&, oCImDrawOpt const&) const override {}
	void DrawMeshBuffer(oTImResourcePtr<oCMeshBuffer> const&, oCMatrix4 const&, oCImDrawOpt const&) const override {}
	void DrawCircle(oCVec3 const&, float, oCVec3 const&, oCVec3 const&, oCImDrawOpt const&) const override {}
	void DrawSemicircle(oCVec3 const&, float, oCVec3 const&, oCVec3 const&, oCImDrawOpt const&) const override {}
	void DrawArc(oSImDrawArc const&) const override {}
	void DrawPie(oSImDrawArc const&) const override {}
	void DrawCylinder(oCCylinder const&, oCImDrawOpt const&) const override {}
	void DrawCylinder(oCCylinder const&, oCMatrix4 const&, oCImDrawOpt const&) const override {}
	void DrawQuad(oCImVx const&, oCImVx const&, oCImVx const&, oCImVx const&, oCImDrawOpt const&) const override {}
	void DrawTriangle(oCImVx const&, oCImVx const&, oCImVx const&, oCImDrawOpt const&) const override {}
	void DrawPolygon(oCTBuffer<oCVec3> const&, oCImDrawOpt const&) const override {}
	void DrawIcon(oIMetaItem const&, oCVec3 const&, float, oEMetaIconType::Type, bool) const override {}
	void DrawIcon(oCTStr<char> const&, oCVec3 const&, float, oCColor const&, bool) const override {}
	void DrawLine(oCVec3 const&, oCVec3 const&, float, oCColor const&, oCImDrawOpt const&) const override {}
	void DrawLine(oCVec3 const&, oCVec3 const&, oCImDrawOpt const&) const override {}
	void DrawPoints(oCTBuffer<oCVec3> const&, oCImDrawOpt const&) const override {}
	void DrawOBox(oCVec3 const&, oCVec3 const&, oCMatrix4 const&, oCImDrawOpt const&) const override {}
	void DrawAABox(oCVec3 const&, oCVec3 const&, oCImDrawOpt const&) const override {}
	void DrawAABoxCorners(oCVec3 const&, oCVec3 const&, float, oCImDrawOpt const&) const override {}
	void DrawFacing3dText(oCTStr<char> const&, oTImResourcePtr<oCFont> const&, oCVec3 const&, float,
		oCColor const&) const override
	{
	}
	void DrawFacing3dText(oCTStr<char> const&, oCFont const&, oCVec3 const&, float, oCColor const&) const override {}
	void Draw3dTextInBox(oCTStr<char> const&, oCVec3 const&, oCVec3 const&, oEGfxAlign::Type, oEGfxAlign::Type, bool,
		oTImResourcePtr<oCFont> const&, float, bool, oCImDrawOpt const&) const override
	{
	}
	void Draw3dTextInBox(oCTStr<char> const&, oCVec3 const&, oCVec3 const&, oEGfxAlign::Type, oEGfxAlign::Type, bool,
		oCFont const&, float, bool, oCImDrawOpt const&) const override
	{
	}
};
