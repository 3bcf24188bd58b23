/*
 * Stores trails as runs of points, oldest first, and turns them into a single triangle mesh. The
 * tank owns its trails through an array; a second, linked list marks those that may be reused,
 * with empty ones kept at its head so that finding a free trail takes one look. Each trail carries
 * a box that grows as points are added and is recomputed when a removed point touched its surface.
 * Mesh building comes in two forms, a full one and one that rewrites vertices alone while the
 * strip lengths stay the same. Loading checks announced counts against the bytes left before it
 * makes anything.
 */
#include "Render/Trails/oTrailTank.h"

#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/oRenderModule.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Spatial/oTriangleMesh.h"

oCTLibrary<oCTrailTank> g_oTrailTankLibrary(true);

void oCTrailTank::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Trail tank"));
	// Installed tanks go with a lost context and come back with it, as
	// particle tanks and render targets do.
	g_oTrailTankLibrary.m_eHardwareContext = EHardwareRessourceContext::Graphics;
}
oREGISTER_CLASS(oCTrailTank)

namespace
{
	bool IsFinitePoint(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }

	bool IsFiniteColour(oCColor const& c) { return std::isfinite(c.m_fR) && std::isfinite(c.m_fG) && std::isfinite(c.m_fB) && std::isfinite(c.m_fA); }

	bool TrailBoxHolds(oCBox3 const& box, oCVec3 const& v)
	{
		return v.m_fX >= box.m_v3Min.m_fX && v.m_fX <= box.m_v3Max.m_fX && v.m_fY >= box.m_v3Min.m_fY && v.m_fY <= box.m_v3Max.m_fY &&
			   v.m_fZ >= box.m_v3Min.m_fZ && v.m_fZ <= box.m_v3Max.m_fZ;
	}

	// Exact equality is meant: _TouchesBounds forms the same sums that ExtendByTrailPoint fed to
	// the box, so a point that set a face compares equal to it.
	bool TrailBoxSurfaceHolds(oCBox3 const& box, oCVec3 const& v)
	{
		return TrailBoxHolds(box, v) && (v.m_fX == box.m_v3Min.m_fX || v.m_fX == box.m_v3Max.m_fX || v.m_fY == box.m_v3Min.m_fY ||
											v.m_fY == box.m_v3Max.m_fY || v.m_fZ == box.m_v3Min.m_fZ || v.m_fZ == box.m_v3Max.m_fZ);
	}

	void ExtendByTrailPoint(oCBox3& box, oCTrailPoint const& p) { box.Extend(p.m_v3Pos - p.m_v3HalfWidth, p.m_v3Pos + p.m_v3HalfWidth); }

	oCColor TrailFaded(oCColor c, float alpha)
	{
		c.m_fA *= alpha;
		return c;
	}
} // namespace

// --- one point -------------------------------------------------------------------------------

bool oCTrailPoint::Serialize(oISerializer& s)
{
	// The size and the texture offsets are not stored, so a loaded point keeps the values of a
	// fresh one.
	return oSTSerialize<oCVec3>::Serialize(s, m_v3Pos, nullptr) && oSTSerialize<oCVec3>::Serialize(s, m_v3HalfWidth, nullptr) &&
		   oSTSerialize<oCColor>::Serialize(s, m_oColor, nullptr) && s.Serialize(m_fLife, nullptr);
}

float oCTrailPoint::ComputeAgeRatio(float lifeTime) const
{
	// Runs from 0 for a fresh point to 1 for a dead one: a life of 0.25 out of 1 gives 0.75. A
	// negative ratio, or 0 divided by 0, counts as dead through the negated test, and a life above
	// the life time is clamped to 0.
	float const r = m_fLife / lifeTime;
	if (!(r > 0.f))
		return 1.f;
	return 1.f - (r < 1.f ? r : 1.f);
}

// --- one trail -------------------------------------------------------------------------------

oCTrailPoint& oCTrail::InsertLastPoint(oCTrailPoint const& p)
{
	ExtendByTrailPoint(m_oBounds, p);
	return m_aPoints.AddCopy(p);
}

// The trail must already have a point. The box is only extended, so the extent of the replaced
// point stays in it until the next ComputeBounds.
void oCTrail::SetLastPoint(oCTrailPoint const& p)
{
	ExtendByTrailPoint(m_oBounds, p);
	m_aPoints.GetLast() = p;
}

bool oCTrail::_TouchesBounds(oCTrailPoint const& removed) const
{
	return TrailBoxSurfaceHolds(m_oBounds, removed.m_v3Pos - removed.m_v3HalfWidth) || TrailBoxSurfaceHolds(m_oBounds, removed.m_v3Pos + removed.m_v3HalfWidth);
}

// The point passed in must not be one of this trail's own: the shift would overwrite or drop it
// before it is copied.
void oCTrail::RecycleFirstPointToLast(oCTrailPoint const& p)
{
	if (m_aPoints.IsEmpty())
	{
		InsertLastPoint(p);
		return;
	}
	// Tested before the drop, while the oldest point still exists. A point strictly inside the box
	// cannot have set a face, so the full recomputation is skipped for it.
	bool const touched = _TouchesBounds(m_aPoints[0]);
	_DropFirstPoint();
	m_aPoints.AddCopy(p);
	if (touched)
		ComputeBounds();
	else
		ExtendByTrailPoint(m_oBounds, p);
}

void oCTrail::RemoveFirstPoint()
{
	if (m_aPoints.IsEmpty())
		return;
	bool const touched = _TouchesBounds(m_aPoints[0]);
	_DropFirstPoint();
	if (touched)
		ComputeBounds();
}

void oCTrail::_DropFirstPoint()
{
	// Shifted down in place: a removal would shrink the block a trail
	// refills at once (and that its renderer reserved).
	oCTrailPoint* points = m_aPoints.GetData();
	// Callers make sure there is a point; with none, n - 1 would wrap round to a huge length.
	unsigned const n = m_aPoints.GetLength();
	for (unsigned i = 1; i < n; ++i)
		points[i - 1] = points[i];
	m_aPoints.Truncate(n - 1);
}

void oCTrail::ComputeBounds()
{
	m_oBounds = oCBox3::Empty;
	for (oCTrailPoint const& p : m_aPoints)
		ExtendByTrailPoint(m_oBounds, p);
}

// --- the tank --------------------------------------------------------------------------------

oCTrail* oCTrailTank::AddTrail()
{
	// A new trail is in the array but not in the recycle list, so it counts as in use until
	// RecycleTrail is called.
	oCTrail* trail = oNew<oCTrail>();
	m_aTrails.AddCopy(trail);
	return trail;
}

oCTrail* oCTrailTank::AddOrRecycleTrail()
{
	// Empty trails are kept at the head (see RecycleTrail and EmptyTrail):
	// when the head has points, no listed trail is free.
	oCTrail* t = m_oRecycledTrails.GetFirst();
	if (!t || !t->m_aPoints.IsEmpty())
		return AddTrail();
	m_oRecycledTrails.Remove(t);
	t->m_fLifeTime = 1.f;
	t->m_fDamping = 1.f;
	t->m_fAge = 0.f;
	return t;
}

void oCTrailTank::RecycleTrail(oCTrail& trail)
{
	// A trail already linked must not be inserted twice, which would break the list.
	if (trail.IsInList())
		return;
	// A trail that still has points goes to the tail, where it can fade without hiding the free
	// ones. Once its points run out it must pass through EmptyTrail to reach the head; otherwise
	// it can sit behind trails with points, and AddOrRecycleTrail makes a new one instead.
	if (trail.m_aPoints.IsEmpty())
		m_oRecycledTrails.InsertFirst(&trail);
	else
		m_oRecycledTrails.InsertLast(&trail);
}

void oCTrailTank::EmptyTrail(oCTrail& trail)
{
	trail.RemoveAllPoints();
	// A trail outside the list loses its points but stays in use; it becomes free only through
	// RecycleTrail.
	if (trail.IsInList() && m_oRecycledTrails.GetFirst() != &trail)
	{
		m_oRecycledTrails.Remove(&trail);
		m_oRecycledTrails.InsertFirst(&trail);
	}
}

void oCTrailTank::RemoveTrail(oCTrail& trail)
{
	// A listed trail would leave a dangling link behind.
	if (trail.IsInList())
		m_oRecycledTrails.Remove(&trail);
	m_aTrails.FindAndRemove(&trail);
	oDelete(&trail);
}

void oCTrailTank::EmptyAllTrails()
{
	// The walk goes over the array, so relinking the recycle list on the way is harmless.
	// Afterwards every trail is listed as free, even one a caller still holds, and
	// AddOrRecycleTrail may hand it to someone else.
	for (oCTrail* trail : m_aTrails)
	{
		if (trail->IsInList())
			EmptyTrail(*trail);
		else
		{
			trail->RemoveAllPoints();
			RecycleTrail(*trail);
		}
	}
}

void oCTrailTank::ReserveTrails(unsigned trails, unsigned points)
{
	m_aTrails.Reserve(trails);
	// With 3 trails and 5 asked for, 2 are made and listed as free at once. The point storage is
	// then reserved in every trail, including any beyond the number asked for.
	while (m_aTrails.GetLength() < trails)
		RecycleTrail(*AddTrail());
	for (oCTrail* trail : m_aTrails)
		trail->m_aPoints.Reserve(points);
}

void oCTrailTank::ClearAllTrails()
{
	// The list is unlinked first because its links run through the trails about to be deleted.
	m_oRecycledTrails.RemoveAll();
	for (oCTrail* trail : m_aTrails)
		oDelete(trail);
	m_aTrails.Clear();
}

namespace
{
	// The 2n vertices of a trail of n >= 2 points, upper edge first.
	void WriteTrailVertices(oCTrail const& trail, oSVertex* v)
	{
		unsigned const n = trail.m_aPoints.GetLength();
		oCTrailPoint const* points = trail.m_aPoints.GetData();
		float const alpha = trail.m_fAlpha;
		// A life time of zero (or not a number) cannot spread U: every point reads 0.
		float const life = trail.m_fLifeTime;
		float const invLife = life > 1e-7f && std::isfinite(life) ? 1.f / life : 0.f;
		unsigned i = 0;
		oCTrailPoint const& p0 = points[0];
		if (p0.m_fLife <= -1e-7f)
		{
			// The dead tail ends where the life crosses zero between the two oldest points.
			oCTrailPoint const& p1 = points[1];
			// With lives of -0.1 and 0.3, d is -0.4 and t is 0.25, so the end lies a quarter of
			// the way to the second point. The result stays between the two points only while the
			// second has not died as well.
			float const d = p0.m_fLife - p1.m_fLife;
			float const t = std::fabs(d) > 1e-7f ? p0.m_fLife / d : 0.f;
			oCVec3 const centre = p0.m_v3Pos * (1.f - t) + p1.m_v3Pos * t;
			oCVec3 const half = (p0.m_v3HalfWidth * (1.f - t) + p1.m_v3HalfWidth * t) * p0.m_fSize;
			oCColor const colour = TrailFaded(p0.m_oColor, alpha);
			v[0].m_v3Position = centre + half;
			// The life is zero at the crossing, so U is the offset alone.
			v[0].m_v2TexCoord = oCVec2(p0.m_fUOffset, 1.f + p0.m_fVOffset);
			v[0].m_oColor = colour;
			v[1].m_v3Position = centre - half;
			v[1].m_v2TexCoord = oCVec2(p0.m_fUOffset, p0.m_fVOffset);
			v[1].m_oColor = colour;
			v += 2;
			// The trimmed end takes the place of the oldest point, so the trail still fills
			// exactly 2n vertices.
			i = 1;
		}
		for (; i < n; ++i, v += 2)
		{
			oCTrailPoint const& p = points[i];
			// U follows the life left: 0.5 out of a life time of 2 reads 0.25, falling towards 0
			// at the old end.
			float const u = p.m_fLife * invLife;
			oCVec3 const half = p.m_v3HalfWidth * p.m_fSize;
			oCColor const colour = TrailFaded(p.m_oColor, alpha);
			v[0].m_v3Position = p.m_v3Pos + half;
			v[0].m_v2TexCoord = oCVec2(u + p.m_fUOffset, 1.f + p.m_fVOffset);
			v[0].m_oColor = colour;
			v[1].m_v3Position = p.m_v3Pos - half;
			v[1].m_v2TexCoord = oCVec2(u - p.m_fUOffset, 0.f - p.m_fVOffset);
			v[1].m_oColor = colour;
		}
	}
} // namespace

void oCTrailTank::BuildTriangleMesh(oSTriangleMesh& mesh, oCBox3& box) const
{
	box = oCBox3::Empty;
	// Rebuilt every frame: the storage stays so that steady frames allocate nothing.
	mesh.ClearContentKeepAlloc();
	for (oCTrail const* trail : m_aTrails)
	{
		unsigned const n = trail->m_aPoints.GetLength();
		if (n < 2)
			continue;
		unsigned const first = mesh.AddStrip(n - 1, true);
		// The vertex pointer is fetched after AddStrip, since adding vertices may move the
		// storage.
		WriteTrailVertices(*trail, mesh.m_aVertices.GetData() + first);
		box.Extend(trail->m_oBounds);
	}
}

// Returns true when the whole mesh was rebuilt and false when only vertices were rewritten. The
// caller keeps the strip lengths between calls, and they must stay paired with the same mesh.
bool oCTrailTank::BuildTriangleMesh(oSTriangleMesh& mesh, oCBox3& box, oCTVector<uint32_t>& strips) const
{
	// The strips of the last build, each of the same length, in a mesh
	// nothing else changed: its triangles are the ones a build would write.
	bool same = mesh.GetNbVertexLayers() == 0 && !mesh.HasRayCastTree();
	unsigned k = 0;
	uint64_t vertices = 0, triangles = 0;
	for (unsigned t = 0; same && t < m_aTrails.GetLength(); ++t)
	{
		unsigned const n = m_aTrails[t]->m_aPoints.GetLength();
		if (n < 2)
			continue;
		// Lengths are compared in order, not just in total: trails of 3 and 5 points and trails of
		// 5 and 3 both give 16 vertices and 24 triangles, yet their strips split at different
		// places. Trails under two points draw nothing and are passed over.
		same = k < strips.GetLength() && strips[k] == n;
		++k;
		vertices += 2 * n;
		triangles += 4 * (n - 1);
	}
	// The count of strips catches a trail that vanished from the end; the totals catch a mesh that
	// no longer has the size of the last build.
	same = same && k == strips.GetLength() && vertices == mesh.GetNbVertices() && triangles == mesh.GetNbTriangles();
	if (!same)
	{
		BuildTriangleMesh(mesh, box);
		strips.Truncate(0);
		for (oCTrail const* trail : m_aTrails)
			if (trail->m_aPoints.GetLength() >= 2)
				strips.AddCopy(trail->m_aPoints.GetLength());
		return true;
	}
	box = oCBox3::Empty;
	oSVertex* v = mesh.m_aVertices.GetData();
	for (oCTrail const* trail : m_aTrails)
	{
		unsigned const n = trail->m_aPoints.GetLength();
		if (n < 2)
			continue;
		// Trails are visited in the same order as in the full build, so stepping by 2n lands on
		// each strip's first vertex.
		WriteTrailVertices(*trail, v);
		v += 2 * n;
		box.Extend(trail->m_oBounds);
	}
	return false;
}

// --- resource --------------------------------------------------------------------------------

bool oCTrailTank::Install()
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	// Without a render module there is nothing to register with, and that counts as success.
	return module ? module->InstallTrailTank(*this) : true;
}

bool oCTrailTank::Uninstall()
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	return module ? module->UninstallTrailTank(*this) : true;
}

bool oCTrailTank::ReinstallAfterHardwareContextRestored()
{
	if (!InstallResource())
		return false;
	return oIResource::ReinstallAfterHardwareContextRestored();
}

bool oCTrailTank::Serialize(oISerializer& s)
{
	if (!oIResource::Serialize(s) || !oSTSerialize<oCBox3>::Serialize(s, m_oBounds, nullptr))
		return false;
	if (!s.IsSaving())
	{
		if (_LoadTrails(s))
			return true;
		// A load that fails halfway has already made some trails; they are freed so the tank ends
		// up empty.
		ClearAllTrails();
		return false;
	}
	uint32_t count = m_aTrails.GetLength();
	if (!s.Serialize(count, nullptr))
		return false;
	for (oCTrail const* trail : m_aTrails)
	{
		uint32_t points = trail->m_aPoints.GetLength();
		if (!s.Serialize(points, nullptr))
			return false;
		// Serialize serves both directions and so is not const; when saving, it only reads the
		// point.
		for (oCTrailPoint const& p : trail->m_aPoints)
			if (!const_cast<oCTrailPoint&>(p).Serialize(s))
				return false;
	}
	return true;
}

bool oCTrailTank::_LoadTrails(oISerializer& s)
{
	// A used tank would leak its trails and keep recycle links to freed ones.
	ClearAllTrails();
	char const* const source = s.GetDebugDataSourceName().GetPtr();
	uint32_t count = 0;
	if (!s.Serialize(count, nullptr))
		return false;
	// Each trail takes at least the 4 bytes of its point count, so 1000 trails need 4000 bytes
	// left. The product is made in 64 bits so that a huge count cannot wrap round and pass.
	if (count > c_uMaxStoredTrails || uint64_t(count) * 4u > s.GetBytesLeftHint())
	{
		oReportError("Trail tank", "'%s' announces %u trails: more than the file holds or a tank takes (%u)", source, count, c_uMaxStoredTrails);
		return false;
	}
	for (uint32_t t = 0; t < count; ++t)
	{
		uint32_t points = 0;
		if (!s.Serialize(points, nullptr))
			return false;
		if (points > c_uMaxStoredPoints || uint64_t(points) * c_uStoredPointBytes > s.GetBytesLeftHint())
		{
			oReportError("Trail tank", "'%s' announces %u points in trail %u: more than the file holds or a trail takes (%u)", source, points, t,
				c_uMaxStoredPoints);
			return false;
		}
		// Trails come one by one as their points are read: a false count makes nothing.
		oCTrail& trail = *AddTrail();
		for (uint32_t i = 0; i < points; ++i)
		{
			oCTrailPoint p;
			if (!p.Serialize(s))
				return false;
			// Refused here because such values would otherwise flow straight into the vertices
			// written for the mesh.
			if (!IsFinitePoint(p.m_v3Pos) || !IsFinitePoint(p.m_v3HalfWidth) || !IsFiniteColour(p.m_oColor) || !std::isfinite(p.m_fLife))
			{
				oReportError("Trail tank", "'%s' holds a point of trail %u whose values are not all numbers", source, t);
				return false;
			}
			trail.m_aPoints.AddCopy(p);
		}
	}
	return true;
}
