/*
 * Builds simple meshes at run time, mostly flat shapes on the ground, and shows them through a
 * scene node of their own. Init makes a buffer, mesh, geometry, object and hidden node and links
 * them; Show and Hide switch the node, and Destroy takes it all down. A builder locks the buffer
 * through _BeginBuild, rewrites its single triangle mesh, usually as a strip of vertex pairs, and
 * finishes with _EndBuild, which uploads and refreshes the boxes. Before Init the builders do
 * nothing, and several shapes that cannot be formed become an empty mesh instead.
 */
#include "Render/Meshes/oProceduralMesh.h"

#include <cmath>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Numbers/oMath.h"
#include "Math/Curves/oBezier.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/o3dObject.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	// Squared ground lengths up to this count as no direction.
	constexpr float c_fDegenerateSq = 0.000003f;
	// Mesh buffers keep their RAM copy (bit 0x4) and install at once (bit 0x1):
	// every builder rewrites that copy.
	constexpr unsigned c_uBufferRequest = oCRscRequest::InstallNow | oCMeshBuffer::c_uRequestKeepRamData;

	// The ground direction from a to b and its length (0 and (0, 0, 1) when
	// the two points stand on one another).
	void GroundDirection(oCVec3 const& a, oCVec3 const& b, oCVec3& dir, float& length)
	{
		// Height is ignored: from (0, 0, 0) to (3, 5, 4) the squared length is 9 + 16 = 25, giving
		// length 5 and direction (0.6, 0, 0.8).
		float const dx = b.m_fX - a.m_fX, dz = b.m_fZ - a.m_fZ;
		float const sq = dx * dx + dz * dz;
		// Written as a negated test so that a not-a-number length also takes the fallback
		// direction.
		if (!(sq > c_fDegenerateSq))
		{
			dir = oCVec3(0.f, 0.f, 1.f);
			length = 0.f;
			return;
		}
		length = std::sqrt(sq);
		dir = oCVec3(dx / length, 0.f, dz / length);
	}
	// The level vector at a right angle to dir, with the same length: (0, 0, 1) gives (1, 0, 0).
	oCVec3 SideOf(oCVec3 const& dir) { return oCVec3(dir.m_fZ, 0.f, -dir.m_fX); }

	// A count taken from a float: truncated, at most the segment limit; false
	// for a negative or not-a-number value.
	bool SegmentCount(float value, unsigned& count)
	{
		if (!(value >= 0.f))
			return false;
		// The limit is tested before the cast, since converting a float beyond the range of
		// unsigned is undefined. 7.9 gives 7.
		count = value >= float(oCManualMesh::c_uMaxSegments) ? oCManualMesh::c_uMaxSegments : unsigned(value);
		return true;
	}
	unsigned CapSegments(unsigned n) { return n > oCManualMesh::c_uMaxSegments ? oCManualMesh::c_uMaxSegments : n; }

	void SetVertex(oSVertex& v, oCVec3 const& position, float u, float tv, oCColor const* colour)
	{
		// The normal is straight up for every shape built here. A null colour leaves the vertex
		// colour as it was.
		v.m_v3Position = position;
		v.m_v3Normal = oCVec3(0.f, 1.f, 0.f);
		v.m_v2TexCoord = oCVec2(u, tv);
		if (colour)
			v.m_oColor = *colour;
	}

	// Into [-pi, pi).
	float WrapAngle(float a) { return a - c_f2Pi * std::floor((a + c_fPi) / c_f2Pi); }
	// Angle from +Z towards +X, so (0, 0, 1) gives 0 and (1, 0, 0) gives pi / 2. This matches the
	// sin/cos order used for the circles and arcs.
	float Heading(oCVec3 const& dir)
	{
		if (std::fabs(dir.m_fZ) < 0.000001f)
			return dir.m_fX < 0.f ? -0.5f * c_fPi : 0.5f * c_fPi;
		return std::atan2(dir.m_fX, dir.m_fZ);
	}

	oCColor WithAlpha(oCColor const& c, float alpha) { return oCColor(c.m_fR, c.m_fG, c.m_fB, alpha); }
}

// --- settings ------------------------------------------------------------------------------

void oCFlatCircleMeshSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("FlatCircleMesh Settings"));
	oREGISTER_ATTRIBUTE(meta, oCFlatCircleMeshSettings, m_fWidth, 0xE41D063)
	->SetLabel(oCTStrLiteral<char>("Width"));
	oREGISTER_ATTRIBUTE(meta, oCFlatCircleMeshSettings, m_uCircleDivCount, 0xE41D064)
	->SetLabel(oCTStrLiteral<char>("Circle Div Count"));
	oREGISTER_ATTRIBUTE(meta, oCFlatCircleMeshSettings, m_uMatCycleCount, 0xE41D065)
	->SetLabel(oCTStrLiteral<char>("Mat Cycle Count"));
	oREGISTER_ATTRIBUTE(meta, oCFlatCircleMeshSettings, m_ColorInt, 0xE41D066)
	->SetLabel(oCTStrLiteral<char>("Color Int"));
	oREGISTER_ATTRIBUTE(meta, oCFlatCircleMeshSettings, m_ColorExt, 0xE41D067)
	->SetLabel(oCTStrLiteral<char>("Color Ext"));
}
oREGISTER_CLASS(oCFlatCircleMeshSettings)

bool oCFlatCircleMeshSettings::Serialize(oISerializer& s)
{
	// The chain stops at the first field that fails, so a failed read leaves the later fields at
	// their old values.
	return oISerializable::Serialize(s) && s.Serialize(m_fWidth, "m_fWidth") && s.Serialize(m_uCircleDivCount, "m_uCircleDivCount") &&
		   s.Serialize(m_uMatCycleCount, "m_uMatCycleCount") && oSTSerialize<oCColor>::Serialize(s, m_ColorInt, "m_ColorInt") &&
		   oSTSerialize<oCColor>::Serialize(s, m_ColorExt, "m_ColorExt");
}

void oCWidthColorMeshSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("WidthColorMesh Settings"));
	oREGISTER_ATTRIBUTE(meta, oCWidthColorMeshSettings, m_fWidth, 0xE41D06D)
	->SetLabel(oCTStrLiteral<char>("Width"));
	oREGISTER_ATTRIBUTE(meta, oCWidthColorMeshSettings, m_Color, 0xE41D06E)
	->SetLabel(oCTStrLiteral<char>("Color"));
}
oREGISTER_CLASS(oCWidthColorMeshSettings)

bool oCWidthColorMeshSettings::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_fWidth, "m_fWidth") && oSTSerialize<oCColor>::Serialize(s, m_Color, "m_Color");
}

void oCArcMeshWithBorderSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("ArcMeshWithBorder Settings"));
	oREGISTER_ATTRIBUTE(meta, oCArcMeshWithBorderSettings, m_fArcWidth, 0xE41D059)
	->SetLabel(oCTStrLiteral<char>("Arc Width"));
	oREGISTER_ATTRIBUTE(meta, oCArcMeshWithBorderSettings, m_fArcVLength, 0xE41D05A)
	->SetLabel(oCTStrLiteral<char>("Arc V Ration"));
	oREGISTER_ATTRIBUTE(meta, oCArcMeshWithBorderSettings, m_fBorderWidth, 0xE41D05B)
	->SetLabel(oCTStrLiteral<char>("Border Width"));
	oREGISTER_ATTRIBUTE(meta, oCArcMeshWithBorderSettings, m_fBorderULength, 0xE41D05C)
	->SetLabel(oCTStrLiteral<char>("Border U Ratio"));
	oREGISTER_ATTRIBUTE(meta, oCArcMeshWithBorderSettings, m_uCircleDivCount, 0xE41D05D)
	->SetLabel(oCTStrLiteral<char>("Circle Div Count"));
	oREGISTER_ATTRIBUTE(meta, oCArcMeshWithBorderSettings, m_Color, 0xE41D05E)
	->SetLabel(oCTStrLiteral<char>("Color"));
}
oREGISTER_CLASS(oCArcMeshWithBorderSettings)

bool oCArcMeshWithBorderSettings::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_fArcWidth, "m_fArcWidth") && s.Serialize(m_fArcVLength, "m_fArcVLength") &&
		   s.Serialize(m_fBorderWidth, "m_fBorderWidth") && s.Serialize(m_fBorderULength, "m_fBorderULength") &&
		   s.Serialize(m_uCircleDivCount, "m_uCircleDivCount") && oSTSerialize<oCColor>::Serialize(s, m_Color, "m_Color");
}

// --- set-up ------------------------------------------------------------------------------

void oCManualMesh::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCManualMesh)

oCManualMesh::oCManualMesh() = default;

// The node and the object are raw pointers made with oNew, so they have to be detached and deleted
// here.
oCManualMesh::~oCManualMesh() { Destroy(); }

void oCManualMesh::Init(oI3dGraphNode& parent, oCTResourceRef<oCMaterial> const& material, oCTStr<char> const&,
	oCMaterialOverride const* override)
{
	// Makes Init repeatable: whatever an earlier call built is detached and deleted before the new
	// chain is made.
	Destroy();
	m_pMeshBuffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(c_uBufferRequest));
	oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
	parent.AttachChild(*node);
	// Hidden until Show, because no builder has filled the buffer yet.
	node->SetVisible(false);
	m_pNode = node;
	m_pMesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default));
	m_pGeometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default));
	m_pMesh->Lock();
	m_pMesh->SetMeshBuffer(m_pMeshBuffer);
	// A material that is not loaded is skipped, and the mesh then has none until ChangeMaterial
	// succeeds.
	if (material.Get() && material.Get()->GetResourceState() == oIResource::ELoadState::Loaded)
		m_pMesh->SetMaterial(material.m_pResource);
	m_pMesh->Unlock();
	m_pGeometry->_AddMesh(m_pMesh);
	oCGraphic3dObject* object = oNew<oCGraphic3dObject>();
	node->AttachObject(*object);
	// Comes after _AddMesh, so the object receives a geometry that already contains its mesh. The
	// override set below is kept by pointer, so the caller's override must live as long as this
	// object uses it.
	object->SetGeometry(m_pGeometry);
	// The geometry holds one mesh: the override is its entry. The set holds
	// it without owning or changing it.
	object->GrabBaseOverrides().m_apOverrides[0] = const_cast<oCMaterialOverride*>(override);
	m_pObject = object;
}

void oCManualMesh::Destroy()
{
	// Taken down from the inside out: the object leaves its node before it is deleted, then the
	// node leaves its parent. The pointers are nulled, so a second call does nothing.
	if (m_pObject)
	{
		if (m_pObject->GetNode())
			m_pObject->GetNode()->DetachObject(*m_pObject);
		oDelete(static_cast<oCGraphic3dObject*>(m_pObject));
		m_pObject = nullptr;
	}
	if (m_pNode)
	{
		m_pNode->DetachFromParent();
		oDelete(static_cast<oCBasic3dGraphNode*>(m_pNode));
		m_pNode = nullptr;
	}
	m_pMeshBuffer.Clear();
	m_pMesh.Clear();
	m_pGeometry.Clear();
}

bool oCManualMesh::IsShown() const { return m_pNode && m_pNode->IsVisible(); }

void oCManualMesh::Show()
{
	if (!m_pNode || m_pNode->IsVisible())
		return;
	// The boxes are not kept up to date while hidden, so both are recomputed before the node
	// becomes visible.
	m_pGeometry->RecomputeBBox();
	static_cast<oCGraphic3dObject*>(m_pObject)->RecomputeGfxObjectBBox();
	m_pNode->SetVisible(true);
}

void oCManualMesh::Hide()
{
	if (m_pNode)
		m_pNode->SetVisible(false);
}

void oCManualMesh::GeometryChange()
{
	// A hidden mesh skips the work; Show catches up later.
	if (!IsShown())
		return;
	m_pGeometry->RecomputeBBox();
	static_cast<oCGraphic3dObject*>(m_pObject)->RecomputeGfxObjectBBox();
}

void oCManualMesh::ChangeMaterial(oCTResourceRef<oCMaterial> const& material)
{
	// A missing or not yet loaded material changes nothing: the mesh keeps the one it has.
	if (!m_pMesh || !material.Get() || material.Get()->GetResourceState() != oIResource::ELoadState::Loaded)
		return;
	m_pMesh->Lock();
	m_pMesh->SetMaterial(material.m_pResource);
	m_pMesh->Unlock();
}

void oCManualMesh::ChangeColor(oCColor const& colour)
{
	if (!m_pMeshBuffer)
		return;
	m_pMeshBuffer->Lock();
	// One colour goes to the whole mesh, so different colours or alphas that a builder gave to
	// single vertices, such as a faded line end, are replaced.
	m_pMeshBuffer->GrabMeshes().GrabSingle().SetAllVerticesColor(colour);
	// Lock cleared the flags, and with none set Unlock would skip the upload.
	m_pMeshBuffer->InvalidateAllLockFlags();
	m_pMeshBuffer->Unlock();
}

// --- common frame ------------------------------------------------------------------------

oSTriangleMesh* oCManualMesh::_BeginBuild()
{
	// Null before Init and after Destroy. A non-null result leaves the buffer locked, so every
	// such call must be followed by _EndBuild.
	if (!m_pMeshBuffer)
		return nullptr;
	m_pMeshBuffer->Lock();
	return &m_pMeshBuffer->GrabMeshes().GrabSingle();
}

void oCManualMesh::_EndBuild()
{
	// Without flags Unlock would neither recompute the buffer's box nor upload the new vertices.
	m_pMeshBuffer->InvalidateAllLockFlags();
	m_pMeshBuffer->Unlock();
	// Runs after Unlock, because the geometry's box is the union of the buffer boxes that Unlock
	// has just renewed.
	GeometryChange();
}

void oCManualMesh::_BuildEmpty()
{
	oSTriangleMesh* mesh = _BeginBuild();
	if (!mesh)
		return;
	// Clearing the counts removes the previous shape, which would otherwise stay in the buffer.
	mesh->SetVertexCount(0);
	mesh->SetTriangleCount(0);
	_EndBuild();
}

// Pair i at a + t[i] dir, plus side (u 0) then minus side (u 1), v[i].
void oCManualMesh::_BuildPairs(oCVec3 const& a, oCVec3 const& dir, oCVec3 const& side, float h, float const* t, float const* v,
	unsigned pairs, oCColor const* colour)
{
	oSTriangleMesh* mesh = _BeginBuild();
	if (!mesh)
		return;
	// A strip of n segments has n + 1 pairs: 4 pairs make 3 segments and 8 vertices. At least one
	// pair is required, as the subtraction is unsigned.
	oSVertex* out = mesh->SetAsStrip(pairs - 1, false).GetData();
	for (unsigned i = 0; i < pairs; ++i)
	{
		oCVec3 const p = a + dir * t[i];
		SetVertex(out[2 * i], p + side * h, 0.f, v[i], colour);
		SetVertex(out[2 * i + 1], p - side * h, 1.f, v[i], colour);
	}
	_EndBuild();
}

// --- circles -----------------------------------------------------------------------------

void oCManualMesh::BuildFlatCircleMesh(oCVec3 const& centre, float radius, float width, unsigned divisions, float startAngle, float uPeriod,
	bool clampU, float vOffset, oCColor const& inner, oCColor const& outer)
{
	// No division has no angle step.
	if (divisions == 0)
		return _BuildEmpty();
	oSTriangleMesh* mesh = _BeginBuild();
	if (!mesh)
		return;
	unsigned const n = CapSegments(divisions);
	oSVertex* out = mesh->SetAsStrip(n, false).GetData();
	// The width is centred on the radius: radius 5 and width 2 give a ring from 4 to 6.
	float const rIn = radius - width * 0.5f, rOut = radius + width * 0.5f;
	// The last pair lies on the first one but is a vertex pair of its own, so u can end the turn
	// at another value than it began with. 4 divisions give 5 pairs.
	for (unsigned i = 0; i <= n; ++i)
	{
		float const e = c_f2Pi * float(i) / float(n);
		float const s = std::sin(e + startAngle), c = std::cos(e + startAngle);
		float u = 0.f;
		if (uPeriod > 0.000001f)
		{
			// With a period of pi, u is 1 at the start, 0 after half a turn and -1 after the full
			// turn; clamping holds it at 0 from the half turn on. A period near zero leaves u at
			// 0.
			float ratio = e / uPeriod;
			if (clampU && ratio > 1.f)
				ratio = 1.f;
			u = 1.f - ratio;
		}
		SetVertex(out[2 * i], centre + oCVec3(s, 0.f, c) * rIn, u, 1.f + vOffset, &inner);
		SetVertex(out[2 * i + 1], centre + oCVec3(s, 0.f, c) * rOut, u, vOffset, &outer);
	}
	_EndBuild();
}

void oCManualMesh::BuildFlatCircleMesh(oCVec3 const& centre, float radius, oCFlatCircleMeshSettings const& settings)
{
	// No cycle count: u stays 0 rather than dividing by it.
	float const period = settings.m_uMatCycleCount ? c_f2Pi / float(settings.m_uMatCycleCount) : 0.f;
	// 4 cycles give a period of pi / 2, so u runs from 1 down to -3 and the texture repeats four
	// times round the ring.
	BuildFlatCircleMesh(centre, radius, settings.m_fWidth, settings.m_uCircleDivCount, 0.f, period, false, 0.f, settings.m_ColorInt,
		settings.m_ColorExt);
}

void oCManualMesh::BuildFlatCircleRadiusMinMaxMesh(oCVec3 const& centre, float radiusMin, float radiusMax, unsigned divisions,
	float startAngle, float uPeriod, bool clampU, float vOffset, oCColor const& inner, oCColor const& outer)
{
	// Turns the limits into a middle radius and a width: 2 and 6 become radius 4 and width 4,
	// which the ring builder spreads back to 2 and 6.
	BuildFlatCircleMesh(centre, radiusMin + (radiusMax - radiusMin) * 0.5f, radiusMax - radiusMin, divisions, startAngle, uPeriod, clampU,
		vOffset, inner, outer);
}

// --- lines and arrows --------------------------------------------------------------------

void oCManualMesh::BuildFlatArrowMesh(oCVec3 const& a, oCVec3 const& b, float width, oCColor const& colour)
{
	oCVec3 dir;
	float length;
	GroundDirection(a, b, dir, length);
	float const h = width * 0.5f;
	// The long form reaches half a width past both points. Width 2 over length 10 puts the pairs
	// at -1, 1, 9 and 11, a square piece at each end with a stretched middle. The test keeps h
	// from passing length - h, so the pairs stay in order; a shorter line becomes one square
	// around a with the first quarter of v.
	if (width <= length)
	{
		float const t[4] = {-h, h, length - h, length + h}, v[4] = {0.25f, 0.5f, 0.75f, 1.f};
		return _BuildPairs(a, dir, SideOf(dir), h, t, v, 4, &colour);
	}
	float const t[2] = {-h, h}, v[2] = {0.f, 0.25f};
	_BuildPairs(a, dir, SideOf(dir), h, t, v, 2, &colour);
}

void oCManualMesh::BuildFlatArrowMesh(oCVec3 const& a, oCVec3 const& b, oCWidthColorMeshSettings const& settings)
{
	BuildFlatArrowMesh(a, b, settings.m_fWidth, settings.m_Color);
}

void oCManualMesh::BuildFlatSimpleArrowMesh(oCVec3 const& a, oCVec3 const& b, float width)
{
	oCVec3 dir;
	float length;
	GroundDirection(a, b, dir, length);
	float const h = width * 0.5f;
	// Width 2 over length 10 gives pairs at -1, 9 and 11: the shaft stretches over the first half
	// of v and the square tip takes the second half. When the points are closer than the width,
	// only the tip is drawn, centred on a.
	if (width <= length)
	{
		float const t[3] = {-h, length - h, length + h}, v[3] = {0.f, 0.5f, 1.f};
		return _BuildPairs(a, dir, SideOf(dir), h, t, v, 3, nullptr);
	}
	float const t[2] = {-h, h}, v[2] = {0.5f, 1.f};
	_BuildPairs(a, dir, SideOf(dir), h, t, v, 2, nullptr);
}

void oCManualMesh::BuildFlatFadingLineMesh(oCVec3 const& a, oCVec3 const& b, float width, float fade, oCColor const& colour, float vStart,
	float vEnd)
{
	oCVec3 dir;
	float length;
	GroundDirection(a, b, dir, length);
	// v runs over the length: a line of no length has none.
	if (length == 0.f)
		return _BuildEmpty();
	oSTriangleMesh* mesh = _BeginBuild();
	if (!mesh)
		return;
	float const h = width * 0.5f;
	auto vAt = [&](float t) { return vStart + (vEnd - vStart) * t / length; };
	float t[4], v[4], alpha[4];
	unsigned pairs;
	// Both fades fit: length 10 with fade 2 gives stops at 0, 2, 8 and 10 with alpha 0, 1, 1, 0.
	if (2.f * fade <= length)
	{
		pairs = 4;
		float const tt[4] = {0.f, fade, length - fade, length}, aa[4] = {0.f, 1.f, 1.f, 0.f};
		for (unsigned i = 0; i < 4; ++i)
		{
			t[i] = tt[i];
			alpha[i] = aa[i];
			v[i] = vAt(tt[i]);
		}
		v[0] = vStart;
		v[3] = vEnd;
	}
	else
	{
		pairs = 3;
		t[0] = 0.f, t[1] = length * 0.5f, t[2] = length;
		v[0] = vStart, v[1] = (vStart + vEnd) * 0.5f, v[2] = vEnd;
		// The fades overlap, so the line peaks in the middle below full alpha: length 3 with fade
		// 2 reaches 1.5 / 2 = 0.75. The branch needs 2 x fade above a positive length, so fade is
		// not zero here.
		alpha[0] = 0.f, alpha[1] = (length * 0.5f) / fade, alpha[2] = 0.f;
	}
	oSVertex* out = mesh->SetAsStrip(pairs - 1, false).GetData();
	oCVec3 const side = SideOf(dir);
	for (unsigned i = 0; i < pairs; ++i)
	{
		// The fade alpha replaces the alpha of the colour passed in; it does not scale it.
		oCColor const c = WithAlpha(colour, alpha[i]);
		oCVec3 const p = a + dir * t[i];
		SetVertex(out[2 * i], p + side * h, 0.f, v[i], &c);
		SetVertex(out[2 * i + 1], p - side * h, 1.f, v[i], &c);
	}
	_EndBuild();
}

void oCManualMesh::BuildFlatZoneLineMesh(oCVec3 const& a, oCVec3 const& b, float width, float fade, float zoneStart, float zoneEnd,
	oCColor const& colour, float outsideAlpha, float vStart, float vEnd)
{
	oCVec3 dir;
	float length;
	GroundDirection(a, b, dir, length);
	// v is divided by the length below, so a line without one is emptied first.
	if (length == 0.f)
		return _BuildEmpty();
	oSTriangleMesh* mesh = _BeginBuild();
	if (!mesh)
		return;
	float const h = width * 0.5f;
	// A zone from 5 to 12 with fade 2 on a line of 20 gives stops at 0, 3, 5, 12, 14 and 20.
	// Nothing is clamped: the stops run in order only while zoneStart >= fade and zoneEnd + fade
	// <= length.
	float const t[6] = {0.f, zoneStart - fade, zoneStart, zoneEnd, zoneEnd + fade, length};
	// Unlike in the fading line, the colour's own alpha counts: 0.5 with an outside alpha of 0.4
	// gives 0.2.
	oCColor const outside = WithAlpha(colour, outsideAlpha * colour.m_fA);
	oSVertex* out = mesh->SetAsStrip(5, false).GetData();
	oCVec3 const side = SideOf(dir);
	for (unsigned i = 0; i < 6; ++i)
	{
		float const v = i == 0 ? vStart : i == 5 ? vEnd
												 : vStart + (vEnd - vStart) * t[i] / length;
		oCColor const& c = (i == 2 || i == 3) ? colour : outside;
		oCVec3 const p = a + dir * t[i];
		SetVertex(out[2 * i], p + side * h, 0.f, v, &c);
		SetVertex(out[2 * i + 1], p - side * h, 1.f, v, &c);
	}
	_EndBuild();
}

// --- quads -------------------------------------------------------------------------------

void oCManualMesh::BuildFlatQuadSquareMesh(oCVec3 const& centre, oCVec3 const& direction, float width, oCColor const& colour)
{
	oCVec3 dir;
	float length;
	// Measured from the origin, so only the heading of the direction matters, not its size or
	// height. A zero direction faces +Z.
	GroundDirection(oCVec3(0.f, 0.f, 0.f), direction, dir, length);
	float const h = width * 0.5f;
	float const t[2] = {-h, h}, v[2] = {0.f, 1.f};
	_BuildPairs(centre, dir, SideOf(dir), h, t, v, 2, &colour);
}

void oCManualMesh::BuildFlatQuadSquareMesh(oCVec3 const& centre, oCVec3 const& direction, oCWidthColorMeshSettings const& settings)
{
	BuildFlatQuadSquareMesh(centre, direction, settings.m_fWidth, settings.m_Color);
}

void oCManualMesh::BuildFlatQuadLineMesh(oCVec3 const& a, oCVec3 const& b, float width, oCColor const& colour, float uStart, float uEnd)
{
	oSTriangleMesh* mesh = _BeginBuild();
	if (!mesh)
		return;
	oCVec3 dir;
	float length;
	GroundDirection(a, b, dir, length);
	// Here u runs along the line and v across it, the other way round from the pair builders, and
	// the quad ends exactly at a and b. Coinciding points give a quad without area.
	oCVec3 const offset = SideOf(dir) * (width * 0.5f);
	oSVertex* out = mesh->SetAsStrip(1, false).GetData();
	SetVertex(out[0], a + offset, uStart, 0.f, &colour);
	SetVertex(out[1], a - offset, uStart, 1.f, &colour);
	SetVertex(out[2], b + offset, uEnd, 0.f, &colour);
	SetVertex(out[3], b - offset, uEnd, 1.f, &colour);
	_EndBuild();
}

void oCManualMesh::BuildFlatQuadLineMesh(oCVec3 const& a, oCVec3 const& b, oCWidthColorMeshSettings const& settings, float uStart, float uEnd)
{
	BuildFlatQuadLineMesh(a, b, settings.m_fWidth, settings.m_Color, uStart, uEnd);
}

void oCManualMesh::BuildQuadLineMesh(oCVec3 const& a, oCVec3 const& b, float width, float vStart, float vEnd)
{
	oSTriangleMesh* mesh = _BeginBuild();
	if (!mesh)
		return;
	oCVec3 const d = b - a;
	float const sq = d.GetSquareNorm();
	// Used when the two points coincide and there is no direction to take a side from. Each end
	// keeps its own height; the side vector is level.
	oCVec3 side(1.f, 0.f, 0.f);
	if (sq > c_fDegenerateSq)
	{
		float const l3 = std::sqrt(sq);
		side = oCVec3(d.m_fZ / l3, 0.f, -d.m_fX / l3);
	}
	oCVec3 const offset = side * (width * 0.5f);
	oSVertex* out = mesh->SetAsStrip(1, false).GetData();
	SetVertex(out[0], a + offset, 0.f, vStart, nullptr);
	SetVertex(out[1], a - offset, 1.f, vStart, nullptr);
	SetVertex(out[2], b + offset, 0.f, vEnd, nullptr);
	SetVertex(out[3], b - offset, 1.f, vEnd, nullptr);
	_EndBuild();
}

// --- arcs --------------------------------------------------------------------------------

void oCManualMesh::BuildFlatArcMesh(oCVec3 const& centre, float radius, float startAngle, float endAngle, float width, unsigned divisions,
	int winding, float uLength, float capLength, float capU, oCColor const& colour)
{
	// An end angle below the start is taken one turn further on, so from 3 pi / 2 to 0 the span is
	// pi / 2.
	float span = endAngle - startAngle;
	if (span < 0.f)
		span += c_f2Pi;
	float sign = 1.f;
	if (winding != 0)
		sign = winding < 0 ? -1.f : 1.f;
	else if (!(span < c_fPi))
	{
		// No winding given: take the short way round. From 0 to 3 pi / 2 the span becomes pi / 2
		// walked backwards, which ends at -pi / 2, the same direction.
		span = c_f2Pi - span;
		sign = -1.f;
	}
	// Turns the cap's length along the arc into an angle: a cap of 2 at radius 10 takes 0.2
	// radians. rest is the angle left between the two caps.
	float const capAngle = capLength / radius;
	float const rest = span - 2.f * capAngle;
	unsigned k = 0;
	unsigned n;
	if (capLength <= 0.f)
	{
		// divisions counts segments per full turn. 36 divisions over 1 radian give 5.73, cut to 5,
		// and the added one makes 6, so even a tiny span has a segment.
		if (!SegmentCount(float(divisions) * span / c_f2Pi, k))
			return _BuildEmpty();
		n = CapSegments(k + 1);
	}
	else if (rest > 0.f)
	{
		if (!SegmentCount(float(divisions) * rest / c_f2Pi, k))
			return _BuildEmpty();
		// One segment for each cap plus k + 1 between them: radius 10, cap 2 and span 1.4 leave 1
		// radian, so 36 divisions give 6 + 2 = 8 segments.
		n = CapSegments(k + 3);
	}
	else
		n = 3;
	oSTriangleMesh* mesh = _BeginBuild();
	if (!mesh)
		return;
	oSVertex* out = mesh->SetAsStrip(n, false).GetData();
	float const rIn = radius - width * 0.5f, rOut = radius + width * 0.5f;
	for (unsigned i = 0; i <= n; ++i)
	{
		float theta, u;
		if (capLength <= 0.f)
		{
			// uLength is an angle in radians, and u grows past 1 when the arc is longer than it.
			// Without a usable uLength, u runs from 0 to 1 over the span.
			theta = float(i) * span / float(n);
			if (uLength > 0.000001f)
				u = std::fabs(theta / uLength);
			else if (span > 0.000001f)
				u = std::fmin(std::fabs(theta / span), 1.f);
			else
				u = 0.f;
		}
		else if (i == 0)
			theta = 0.f, u = 0.f;
		else if (i == n)
			theta = span, u = 1.f;
		else if (i == 1)
		{
			// When the caps overlap, pairs 1 and 2 both stand at mid-span and each cap shows only
			// the part of its texture that fits. Span 0.2, cap angle 0.2 and capU 0.25 give u
			// 0.125 and 0.875; the doubled pair lets u jump without stretching the texture.
			if (rest > 0.f)
				theta = capAngle, u = capU;
			else
				theta = span * 0.5f, u = (span * 0.5f) / capAngle * capU;
		}
		else if (i == n - 1)
		{
			if (rest > 0.f)
				theta = span - capAngle, u = 1.f - capU;
			else
				theta = span * 0.5f, u = 1.f - (span * 0.5f) / capAngle * capU;
		}
		else
		{
			// Reached only for pairs 2 to n - 2, so n is at least 4 and the divisor at least 2.
			// With 8 segments, pair 2 lies 1/6 of the way between the caps.
			float const f = float(i - 1) / float(n - 2);
			theta = capAngle + rest * f;
			u = capU + (1.f - 2.f * capU) * f;
		}
		float const angle = startAngle + sign * theta;
		oCVec3 const radial(std::sin(angle), 0.f, std::cos(angle));
		// Backwards the outer vertex leads, so the triangles keep facing up.
		unsigned const innerSlot = sign < 0.f ? 1 : 0;
		SetVertex(out[2 * i + innerSlot], centre + radial * rIn, u, 1.f, &colour);
		SetVertex(out[2 * i + 1 - innerSlot], centre + radial * rOut, u, 0.f, &colour);
	}
	_EndBuild();
}

void oCManualMesh::BuildFlatArcRadiusMinMaxMesh(oCVec3 const& centre, float radiusMin, float radiusMax, float startAngle, float endAngle,
	unsigned divisions, int winding, float uLength, float capLength, float capU, oCColor const& colour)
{
	// Limits 4 and 6 become radius 5 and width 2.
	BuildFlatArcMesh(centre, (radiusMin + radiusMax) * 0.5f, startAngle, endAngle, radiusMax - radiusMin, divisions, winding, uLength,
		capLength, capU, colour);
}

void oCManualMesh::BuildArcMeshWithBorder(oCVec3 const& centre, float borderRadius, float radius, float startAngle, float endAngle,
	float arcWidth, float arcVLength, float borderWidth, float borderU, unsigned divisions, oCColor const& colour)
{
	float span = endAngle - startAngle;
	if (span < 0.f)
		span += c_f2Pi;
	// The borders need a radius that holds them and must leave some arc.
	if (!(radius > 0.f) || !(borderWidth * 0.5f <= radius))
		return _BuildEmpty();
	// The angle that half a border covers at this radius: width 2 at radius 2 gives asin(0.5), or
	// pi / 6. The check above keeps the argument within the range of asin.
	float const half = std::asin((borderWidth * 0.5f) / radius);
	float const spanArc = span - 2.f * half;
	unsigned k = 0;
	if (!(spanArc > 0.f) || !SegmentCount(float(divisions) * spanArc / c_f2Pi, k))
		return _BuildEmpty();
	oSTriangleMesh* mesh = _BeginBuild();
	if (!mesh)
		return;
	unsigned const n = CapSegments(k + 1);
	mesh->SetAsStrip(n, false);
	float const rIn = radius - arcWidth * 0.5f, rOut = radius + arcWidth * 0.5f;
	oSVertex* out = mesh->m_aVertices.GetData();
	for (unsigned i = 0; i <= n; ++i)
	{
		float const t = float(i) / float(n);
		// The arc is shortened by half a border at each end, which leaves room for the side pieces
		// added below.
		float const angle = startAngle + half + spanArc * t;
		float const u = borderU + (1.f - 2.f * borderU) * t;
		oCVec3 const radial(std::sin(angle), 0.f, std::cos(angle));
		SetVertex(out[2 * i], centre + radial * rIn, u, 1.f - arcVLength, &colour);
		SetVertex(out[2 * i + 1], centre + radial * rOut, u, 1.f, &colour);
	}
	// First vertices of the start and the end border, each with 4 vertices after the strip's 2n +
	// 2. With 4 segments the strip uses 0 to 9, the start border 10 to 13 and the end border 14 to
	// 17.
	unsigned const b = 2 * n + 2, e = 2 * n + 6;
	// Adding vertices may move the array, so the strip pointer is not used after this.
	oSVertex* border = mesh->AddVertices(8);
	oCVec3 const s0(std::sin(startAngle), 0.f, std::cos(startAngle));
	// Half a border before the start angle, on the outer edge. The border runs inwards from here
	// parallel to the start radius down to borderRadius, then one border width sideways towards
	// the arc.
	oCVec3 const p0 = centre + oCVec3(std::sin(startAngle - half), 0.f, std::cos(startAngle - half)) * rOut;
	oCVec3 const p2 = p0 - s0 * (rOut - borderRadius);
	SetVertex(border[0], p0, 0.f, 1.f, &colour);
	SetVertex(border[1], p0 - s0 * arcWidth, 0.f, 1.f - arcVLength, &colour);
	SetVertex(border[2], p2, 0.f, 0.f, &colour);
	SetVertex(border[3], p2 + oCVec3(std::cos(startAngle), 0.f, -std::sin(startAngle)) * borderWidth, borderU, 0.f, &colour);
	oCVec3 const s1(std::sin(endAngle), 0.f, std::cos(endAngle));
	oCVec3 const q0 = centre + oCVec3(std::sin(endAngle + half), 0.f, std::cos(endAngle + half)) * rOut;
	// Mirrors the start border: the same way inwards, with the sideways step going back towards
	// the arc.
	oCVec3 const q2 = q0 - s1 * (rOut - borderRadius);
	SetVertex(border[4], q0, 1.f, 1.f, &colour);
	SetVertex(border[5], q0 - s1 * arcWidth, 1.f, 1.f - arcVLength, &colour);
	SetVertex(border[6], q2, 1.f, 0.f, &colour);
	SetVertex(border[7], q2 + oCVec3(-std::cos(endAngle), 0.f, std::sin(endAngle)) * borderWidth, 1.f - borderU, 0.f, &colour);
	unsigned const first = mesh->GetNbTriangles();
	// The strip's triangles come first and are kept; the eight border triangles are appended
	// behind them.
	oSTriangle* tri = mesh->SetTriangleCount(first + 8).GetData() + first;
	unsigned const l = 2 * n;
	// The first two triangles join the border's outer part to the arc's first pair, the next two
	// fill the leg down to borderRadius. The last four do the same at the end, in mirrored order
	// so that they face the same way.
	tri[0].Set(0, b, 1);
	tri[1].Set(0, b + 1, b);
	tri[2].Set(0, b + 3, b + 1);
	tri[3].Set(b + 1, b + 3, b + 2);
	tri[4].Set(l, l + 1, e);
	tri[5].Set(l, e, e + 1);
	tri[6].Set(l, e + 1, e + 3);
	tri[7].Set(e + 1, e + 2, e + 3);
	_EndBuild();
}

void oCManualMesh::BuildArcMeshWithBorder(oCVec3 const& centre, float borderRadius, float radius, float startAngle, float endAngle,
	oCArcMeshWithBorderSettings const& settings)
{
	BuildArcMeshWithBorder(centre, borderRadius, radius, startAngle, endAngle, settings.m_fArcWidth, settings.m_fArcVLength,
		settings.m_fBorderWidth, settings.m_fBorderULength, settings.m_uCircleDivCount, settings.m_Color);
}

// --- band, ribbon, fan -------------------------------------------------------------------

void oCManualMesh::BuildFlatSplineMesh(oCVec3 a, oCVec3 b, float width, float lift, float tangent, float parameter, float uScale, float step,
	oCColor const& colour)
{
	unsigned n = 0;
	// A step <= 0 never walks the curve down to its start.
	if (!(step > 0.f) || !SegmentCount(parameter / step, n))
		return _BuildEmpty();
	oSTriangleMesh* mesh = _BeginBuild();
	if (!mesh)
		return;
	oCVec3 const up(0.f, lift, 0.f);
	// The inner control points lie along the line and are raised by lift. From (0, 0, 0) to (8, 0,
	// 0) with tangent 0.5 and lift 3 they are (2, 3, 0) and (6, 3, 0).
	oCVec3 const p1 = a + (b - a) * (tangent * 0.5f) + up;
	oCVec3 const p2 = b - (b - a) * (tangent * 0.5f) + up;
	oCVec3 dir;
	float length;
	GroundDirection(a, b, dir, length);
	oCVec3 const offset = SideOf(dir) * (width * 0.5f);
	float q = parameter > 0.f ? std::fmin(parameter, 1.f) : 0.f;
	oCVec3 position = oSpline::GetSplinePos(a, p1, p2, b, q);
	float distance = 0.f;
	oSVertex* out = mesh->SetAsStrip(n, false).GetData();
	for (unsigned i = 0; i <= n; ++i)
	{
		// u is the distance walked so far, summed over straight pieces, so it is 0 at the end near
		// b and grows towards a.
		float const u = distance / uScale;
		// The walk runs from b to a while the offset was taken from a to b, so the minus side
		// comes first to keep the triangles facing like those of the other strips.
		SetVertex(out[2 * i], position - offset, u, 1.f, &colour);
		SetVertex(out[2 * i + 1], position + offset, u, 0.f, &colour);
		// Never steps below 0. Parameter 1 with step 0.25 gives 4 segments at 1, 0.75, 0.5, 0.25
		// and 0.
		q -= std::fmin(q, step);
		oCVec3 const next = oSpline::GetSplinePos(a, p1, p2, b, q);
		distance += next.GetDistance(position);
		position = next;
	}
	_EndBuild();
}

void oCManualMesh::BuildFlatLineRubanMesh(oCTBuffer<oCVec3 const> const& points, float width, float uScale, oCColor const& colour, bool swapUV)
{
	unsigned const m = points.GetLength();
	if (m < 2)
		return _BuildEmpty();
	oSTriangleMesh* mesh = _BeginBuild();
	if (!mesh)
		return;
	float const h = width * 0.5f;
	oSVertex* out = mesh->SetAsStrip(m - 1, false).GetData();
	float walked = 0.f;
	for (unsigned i = 0; i < m; ++i)
	{
		oCVec3 dir;
		float length;
		if (i == 0)
			GroundDirection(points[0], points[1], dir, length);
		else
		{
			// Each later point takes the direction of the edge leading to it; the first has none
			// and uses the edge leaving it. The distance walked includes height, unlike the
			// direction.
			GroundDirection(points[i - 1], points[i], dir, length);
			walked += points[i].GetDistance(points[i - 1]);
		}
		oCVec3 const side = SideOf(dir);
		oCVec3 plus = points[i] + side * h, minus = points[i] - side * h;
		// Only inner points have two edges to join; the ends are cut square.
		if (i > 0 && i + 1 < m)
		{
			oCVec3 outgoing;
			GroundDirection(points[i], points[i + 1], outgoing, length);
			// Wrapping picks the small turn: from heading 3 to -3 the difference of -6 becomes
			// about 0.28. For a right-angle turn from +Z to +X the tangent is 1, so the plus
			// vertex moves back by h and the minus vertex forward by h, onto the corners where the
			// edges meet.
			float const turn = WrapAngle(Heading(outgoing) - Heading(dir));
			// Both edges meet tan(turn / 2) x half the width along the
			// incoming edge; a hairpin keeps the bounded tangent.
			float mitre = std::tan(turn * 0.5f);
			mitre = std::fmax(-c_fMaxMitre, std::fmin(c_fMaxMitre, mitre));
			plus = plus - dir * (mitre * h);
			minus = minus + dir * (mitre * h);
		}
		float const along = walked / uScale;
		SetVertex(out[2 * i], plus, swapUV ? 1.f : along, swapUV ? along : 1.f, &colour);
		SetVertex(out[2 * i + 1], minus, swapUV ? 0.f : along, swapUV ? along : 0.f, &colour);
	}
	_EndBuild();
}

void oCManualMesh::BuildLosMesh(oCTBuffer<oCVec2 const> const& points, float radius, oCColor const& colour)
{
	oSTriangleMesh* mesh = _BeginBuild();
	if (!mesh)
		return;
	unsigned const m = points.GetLength();
	// The outline takes indices 0 to m - 1 and the centre takes m. An empty outline leaves one
	// vertex and no triangles.
	oSVertex* out = mesh->SetVertexCount(m + 1).GetData();
	for (unsigned i = 0; i < m; ++i)
	{
		oCVec2 const& q = points[i];
		// The points are offsets from the centre, with their Y used as ground Z. The texture spans
		// the full diameter: at radius 5 the point (5, 0) gets (1, 0.5).
		SetVertex(out[i], oCVec3(q.m_fX, 0.f, q.m_fY), q.m_fX / (2.f * radius) + 0.5f, q.m_fY / (2.f * radius) + 0.5f, &colour);
	}
	SetVertex(out[m], oCVec3(0.f, 0.f, 0.f), 0.5f, 0.5f, &colour);
	oSTriangle* tri = mesh->SetTriangleCount(m).GetData();
	// The last triangle closes the fan on vertex 0: with 4 points it is (4, 3, 0).
	for (unsigned i = 0; i < m; ++i)
		tri[i].Set(m, i, i + 1 < m ? i + 1 : 0);
	_EndBuild();
}
