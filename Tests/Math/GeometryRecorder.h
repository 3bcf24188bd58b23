/*
 * Turns drawing into data that a test can compare. The primitive overrides feed Add, which appends
 * one SGeometryDrawCall to m_aCalls; some then patch that newest entry with an object address or a
 * separate colour. Base-class composites built on these virtual primitives therefore show up as a
 * list in drawing order. The field stream has two phases over one list: saving appends, then
 * Rewind switches to loading, and the Field calls must come in the same order because fields are
 * matched by position.
 */
#pragma once
// A debug renderer that records the primitives it is asked to draw, and a
// field stream standing in for a serializer, for the geometry tests and the
// debug-drawing tests of later modules. Each call keeps its name, points,
// values, matrix, colour, the options it was given and, for meshes, icons
// and text, the object it names.

#include "Math/Geometry/oImRenderer.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Kernel/Strings/oStr.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

// Each component within the tolerance.
inline void GeometryRecorderNear(oCVec3 const& a, oCVec3 const& b, float tol = 1e-5f)
{
	EXPECT_NEAR(a.m_fX, b.m_fX, tol);
	EXPECT_NEAR(a.m_fY, b.m_fY, tol);
	EXPECT_NEAR(a.m_fZ, b.m_fZ, tol);
}

// What the points and values mean depends on m_sName and follows the override's arguments: a
// "Circle" has centre and two axes as points and the radius as value.
struct SGeometryDrawCall
{
	std::string m_sName;
	std::vector<oCVec3> m_aPoints;
	std::vector<float> m_aValues;
	// The matrix argument where the overload has one, otherwise mostly the options' matrix. Arcs,
	// pies, icons and facing texts store a default-constructed one instead.
	oCMatrix4 m_m4Matrix;
	// Copied from the options, except for "Line" and "Segments", where the separate colour
	// argument replaces it while m_oOptions keeps the options' own.
	oCColor m_oColor;
	oCImDrawOpt m_oOptions;
	// For comparing addresses. A temporary argument is gone once the draw returns, so do not read
	// through this pointer.
	void const* m_pObject = nullptr;
};

class CGeometryRecorder : public oCImRenderer
{
public:
	mutable std::vector<SGeometryDrawCall> m_aCalls;
	// The camera-facing texts, in order (their calls keep only a pointer).
	mutable std::vector<std::string> m_asTexts;
	// Records polylines ("Line3d") and segment lists ("Segments", the width
	// as value) as one call each, as a back end with its own forms sees them,
	// instead of the single lines the base draws them with.
	bool m_bKeepPolylines = false;

	using oCImRenderer::DrawAABox;
	using oCImRenderer::DrawAABoxCorners;
	using oCImRenderer::DrawCircle;
	using oCImRenderer::DrawCylinder;
	using oCImRenderer::DrawFacing3dText;
	using oCImRenderer::DrawIcon;
	using oCImRenderer::DrawLine;
	using oCImRenderer::DrawLine3d;
	using oCImRenderer::DrawMeshBuffer;
	using oCImRenderer::DrawOBox;
	using oCImRenderer::DrawQuad;
	using oCImRenderer::DrawSemicircle;
	using oCImRenderer::DrawSphere;
	using oCImRenderer::DrawTriangle;
	using oCImRenderer::DrawTriangleMesh;

	// Returns copies in drawing order, so the result stays valid when m_aCalls is cleared or
	// grows.
	std::vector<SGeometryDrawCall> Named(char const* name) const
	{
		std::vector<SGeometryDrawCall> a;
		for (SGeometryDrawCall const& c : m_aCalls)
			if (c.m_sName == name)
				a.push_back(c);
		return a;
	}

	// The name differs from the matrix overload, so a test can tell which one was reached. Neither
	// stores a centre: a sphere's position is the translation of the recorded matrix.
	void DrawSphere(float r, oCImDrawOpt const& o) const override { Add("SphereAtOptions", {}, {r}, o.m_m4Matrix, o); }
	void DrawSphere(oCMatrix4 const& m, float r, oCImDrawOpt const& o) const override { Add("Sphere", {}, {r}, m, o); }
	void DrawTriangleMesh(oSTriangleMesh const& mesh, oCMatrix4 const& m, oCImDrawOpt const& o) const override
	{
		Add("TriangleMesh", {}, {}, m, o);
		m_aCalls.back().m_pObject = &mesh;
	}
	void DrawMeshBuffer(oTImResourcePtr<oCMeshBuffer> const& mesh, oCMatrix4 const& m, oCImDrawOpt const& o) const override
	{
		Add("MeshBuffer", {}, {}, m, o);
		m_aCalls.back().m_pObject = &mesh;
	}
	void DrawCircle(oCVec3 const& c, float r, oCVec3 const& a, oCVec3 const& b, oCImDrawOpt const& o) const override
	{
		Add("Circle", {c, a, b}, {r}, o.m_m4Matrix, o);
	}
	void DrawSemicircle(oCVec3 const& c, float r, oCVec3 const& a, oCVec3 const& b,
		oCImDrawOpt const& o) const override
	{
		Add("Semicircle", {c, a, b}, {r}, o.m_m4Matrix, o);
	}
	void DrawArc(oSImDrawArc const& a) const override { Add("Arc", {}, {a.m_oArc.m_fRadius}, {}, *a.m_pOptions); }
	void DrawPie(oSImDrawArc const& a) const override { Add("Pie", {}, {a.m_oArc.m_fRadius}, {}, *a.m_pOptions); }
	void DrawCylinder(oCCylinder const& c, oCImDrawOpt const& o) const override
	{
		Add("Cylinder", {c.m_v3Center}, {c.m_fRadius, c.m_fTop, c.m_fBottom}, o.m_m4Matrix, o);
	}
	void DrawCylinder(oCCylinder const& c, oCMatrix4 const& m, oCImDrawOpt const& o) const override
	{
		Add("CylinderPlaced", {c.m_v3Center}, {c.m_fRadius, c.m_fTop, c.m_fBottom}, m, o);
	}
	void DrawQuad(oCImVx const& a, oCImVx const& b, oCImVx const& c, oCImVx const& d,
		oCImDrawOpt const& o) const override
	{
		// The values are the texture coordinates, corner after corner.
		Add("Quad", {a.m_v3Position, b.m_v3Position, c.m_v3Position, d.m_v3Position},
			{a.m_v2TexCoord.m_fX, a.m_v2TexCoord.m_fY, b.m_v2TexCoord.m_fX, b.m_v2TexCoord.m_fY, c.m_v2TexCoord.m_fX,
				c.m_v2TexCoord.m_fY, d.m_v2TexCoord.m_fX, d.m_v2TexCoord.m_fY},
			o.m_m4Matrix, o);
	}
	void DrawTriangle(oCImVx const& a, oCImVx const& b, oCImVx const& c, oCImDrawOpt const& o) const override
	{
		Add("Triangle", {a.m_v3Position, b.m_v3Position, c.m_v3Position}, {}, o.m_m4Matrix, o);
	}
	void DrawPolygon(oCTBuffer<oCVec3> const& p, oCImDrawOpt const& o) const override
	{
		Add("Polygon", std::vector<oCVec3>(p.begin(), p.end()), {}, o.m_m4Matrix, o);
	}
	// The type and the flag become floats to fit the value list; the flag is at index 2 here but
	// at index 1 in the path form.
	void DrawIcon(oIMetaItem const& item, oCVec3 const& p, float size, oEMetaIconType::Type type,
		bool fixed) const override
	{
		Add("IconItem", {p}, {size, float(type), fixed ? 1.f : 0.f}, {}, oCImDrawOpt::DefaultValues);
		m_aCalls.back().m_pObject = &item;
	}
	void DrawIcon(oCTStr<char> const& path, oCVec3 const& p, float size, oCColor const& c, bool fixed) const override
	{
		Add("IconPath", {p}, {size, fixed ? 1.f : 0.f}, {}, oCImDrawOpt(c));
		m_aCalls.back().m_pObject = &path;
	}
	// Both font forms record the same name and data and ignore the font. The string is copied to
	// m_asTexts because the stored pointer can outlive the text.
	void DrawFacing3dText(oCTStr<char> const& text, oTImResourcePtr<oCFont> const&, oCVec3 const& p, float size,
		oCColor const& c) const override
	{
		Add("FacingText", {p}, {size}, {}, oCImDrawOpt(c));
		m_aCalls.back().m_pObject = &text;
		m_asTexts.push_back(text.GetPtr());
	}
	void DrawFacing3dText(oCTStr<char> const& text, oCFont const&, oCVec3 const& p, float size,
		oCColor const& c) const override
	{
		Add("FacingText", {p}, {size}, {}, oCImDrawOpt(c));
		m_aCalls.back().m_pObject = &text;
		m_asTexts.push_back(text.GetPtr());
	}
	void Draw3dTextInBox(oCTStr<char> const& text, oCVec3 const& a, oCVec3 const& b, oEGfxAlign::Type h,
		oEGfxAlign::Type v, bool, oTImResourcePtr<oCFont> const&, float size, bool, oCImDrawOpt const& o) const override
	{
		Add("TextInBox", {a, b}, {float(h), float(v), size}, o.m_m4Matrix, o);
		m_aCalls.back().m_pObject = &text;
	}
	void Draw3dTextInBox(oCTStr<char> const& text, oCVec3 const& a, oCVec3 const& b, oEGfxAlign::Type h,
		oEGfxAlign::Type v, bool, oCFont const&, float size, bool, oCImDrawOpt const& o) const override
	{
		Add("TextInBox", {a, b}, {float(h), float(v), size}, o.m_m4Matrix, o);
		m_aCalls.back().m_pObject = &text;
	}
	void DrawLine(oCVec3 const& a, oCVec3 const& b, float w, oCColor const& c, oCImDrawOpt const& o) const override
	{
		Add("Line", {a, b}, {w}, o.m_m4Matrix, o);
		m_aCalls.back().m_oColor = c;
	}
	void DrawLine(oCVec3 const& a, oCVec3 const& b, oCImDrawOpt const& o) const override
	{
		Add("LineOptions", {a, b}, {o.m_fLineWidth}, o.m_m4Matrix, o);
	}
	void DrawLine3d(oCTBuffer<oCVec3 const> const& p, oCImDrawOpt const& o) const override
	{
		// The base version splits the polyline and comes back through DrawLine, so three points
		// become two "Line" entries. Without the class qualifier the call would dispatch to this
		// override again, without end.
		if (!m_bKeepPolylines)
			return oCImRenderer::DrawLine3d(p, o);
		Add("Line3d", std::vector<oCVec3>(p.begin(), p.end()), {o.m_fLineWidth}, o.m_m4Matrix, o);
	}
	void DrawSegments(oCTBuffer<oCVec3 const> const& p, float w, oCColor const& c, oCImDrawOpt const& o) const override
	{
		if (!m_bKeepPolylines)
			return oCImRenderer::DrawSegments(p, w, c, o);
		Add("Segments", std::vector<oCVec3>(p.begin(), p.end()), {w}, o.m_m4Matrix, o);
		m_aCalls.back().m_oColor = c;
	}
	void DrawPoints(oCTBuffer<oCVec3> const& p, oCImDrawOpt const& o) const override
	{
		Add("Points", std::vector<oCVec3>(p.begin(), p.end()), {}, o.m_m4Matrix, o);
	}
	void DrawOBox(oCVec3 const& a, oCVec3 const& b, oCMatrix4 const& m, oCImDrawOpt const& o) const override
	{
		Add("OBox", {a, b}, {}, m, o);
	}
	void DrawAABox(oCVec3 const& a, oCVec3 const& b, oCImDrawOpt const& o) const override
	{
		Add("AABox", {a, b}, {}, o.m_m4Matrix, o);
	}
	void DrawAABoxCorners(oCVec3 const& a, oCVec3 const& b, float l, oCImDrawOpt const& o) const override
	{
		Add("AABoxCorners", {a, b}, {l}, o.m_m4Matrix, o);
	}

	void Fetch() const override { Add("Fetch", {}, {}, {}, oCImDrawOpt::DefaultValues); }

private:
	void Add(char const* name, std::vector<oCVec3> points, std::vector<float> values, oCMatrix4 const& m,
		oCImDrawOpt const& o) const
	{
		// The push_back can reallocate, so a reference into m_aCalls is invalid after the next
		// recorded draw. Overrides that patch back() do so right after this returns.
		m_aCalls.push_back(SGeometryDrawCall{name, std::move(points), std::move(values), m, o.m_oColor, o});
	}
};

// One saved field: its name (empty when unnamed) and its floats.
struct SGeometryField
{
	std::string m_sName;
	std::vector<float> m_aValues;
};

// Saves fields into a list, or loads them back in order. A load past the end
// of the list leaves the value as it is and succeeds (a value the file does
// not carry); a name that differs from the stored one fails, as does the
// field numbered m_iFailAt.
class CGeometryFieldStream
{
public:
	bool m_bLoading = false;
	uint32_t m_uFileMinorVersion = 6;
	std::vector<SGeometryField> m_aFields;
	// Zero-based and counted in fields, not floats; -1 disables it. With 2, the first two fields
	// pass and the third returns false. The position does not advance on that failure, so later
	// calls fail as well.
	int m_iFailAt = -1;

	bool IsLoading() const { return m_bLoading; }
	uint32_t GetFileMinorVersion() const { return m_uFileMinorVersion; }

	// Integers travel as floats, so they come back exact up to 16,777,216. The value is written
	// back even when nothing was loaded, which leaves it unchanged in that range.
	bool Field(uint32_t& v)
	{
		float f = float(v);
		bool const b = Io("", &f, 1);
		v = uint32_t(f);
		return b;
	}
	bool Field(int32_t& v)
	{
		float f = float(v);
		bool const b = Io("", &f, 1);
		v = int32_t(f);
		return b;
	}
	bool Field(float& v, char const* name) { return Io(name, &v, 1); }
	bool Field(oCVec3& v, char const* name) { return Io(name, &v.m_fX, 3); }
	bool Field(oCMatrix4& m) { return Io("", &m.m_af[0][0], 16); }
	// The lambda sizes the vector and hands out its storage. Saving passes the current length,
	// loading the stored one.
	bool Field(oCTVector<float>& v)
	{
		return IoVector(
			v.GetLength(), [&](unsigned n) { v.SetLength(n); return v.GetData(); }, 1);
	}
	bool Field(oCTVector<oCVec3>& v)
	{
		return IoVector(
			v.GetLength(), [&](unsigned n) { v.SetLength(n); return &v.GetData()->m_fX; }, 3);
	}

	// Keeps the fields and m_iFailAt, so one saved list can be loaded several times.
	void Rewind()
	{
		m_bLoading = true;
		m_uNext = 0;
	}

private:
	unsigned m_uNext = 0;

	bool Io(char const* name, float* p, unsigned n)
	{
		if (int(m_uNext) == m_iFailAt)
			return false;
		if (!m_bLoading)
		{
			m_aFields.push_back(SGeometryField{name, std::vector<float>(p, p + n)});
			++m_uNext;
			return true;
		}
		// Succeeds without touching p, so the caller's present value serves as the default.
		if (m_uNext >= m_aFields.size())
			return true;
		// The position moves on before name and length are compared, so a mismatch consumes this
		// field and the next call sees the one after it.
		SGeometryField const& f = m_aFields[m_uNext++];
		if (f.m_sName != name || f.m_aValues.size() != n)
			return false;
		std::copy(f.m_aValues.begin(), f.m_aValues.end(), p);
		return true;
	}
	template <class F>
	bool IoVector(unsigned count, F resize, unsigned width)
	{
		if (int(m_uNext) == m_iFailAt)
			return false;
		if (!m_bLoading)
		{
			float* p = resize(count);
			m_aFields.push_back(SGeometryField{"", std::vector<float>(p, p + count * width)});
			++m_uNext;
			return true;
		}
		if (m_uNext >= m_aFields.size())
			return true;
		SGeometryField const& f = m_aFields[m_uNext++];
		// Six stored floats at width 3 give a length of 2. Resizing comes before the copy because
		// it supplies the pointer to write to.
		float* p = resize(unsigned(f.m_aValues.size() / width));
		std::copy(f.m_aValues.begin(), f.m_aValues.end(), p);
		return true;
	}
};
