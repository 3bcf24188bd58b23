/*
 * Computes the region visible from an eye on the XZ plane and hands it as a polygon to a mesh. An
 * update collects the occluder segments in range, reduces their ends to distinct vertices, casts
 * towards each vertex and four diagonals, then sorts the resulting points by angle. Casts go
 * through the scene's ray caster or through the angular index, which is rebuilt at each update
 * that uses it and tests just the segments near a ray's direction. Linking must come before
 * activation, since it binds the radius and, where the scene has a sight context, the occluder
 * trees.
 */
#include "GameEntity/Sight/oEntityCpntLineOfSight.h"

#include <algorithm>
#include <cmath>

#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Sight/oLosSceneContext.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Numbers/oMath.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oIntersect.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oLibrary.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	constexpr float c_fLosMargin = 1e-6f;

	// Positive angles turn the first axis towards the second: (1, 0) by a quarter turn gives (0,
	// 1). The length is kept, so hit fractions of differently turned rays can be compared.
	oCVec2 oTurn(oCVec2 const& v, float angle)
	{
		float const c = std::cos(angle), s = std::sin(angle);
		return oCVec2(v.m_fX * c - v.m_fY * s, v.m_fX * s + v.m_fY * c);
	}
} // namespace

// --- angular index -------------------------------------------------------------------------

unsigned oCLosAngularIndex::_Bucket(float angle) const
{
	// Maps -pi..pi onto 0..m_uBuckets: with 8 buckets, angle 0 falls in bucket 4. An angle of
	// exactly pi would give 8, hence the clamp to the last bucket; the negated test also sends NaN
	// to bucket 0.
	float const f = (angle + c_fPi) * (1.f / (2.f * c_fPi)) * float(m_uBuckets);
	if (!(f > 0.f))
		return 0;
	return std::min(unsigned(f), m_uBuckets - 1);
}

// A counting sort into one flat array: the first pass counts the segments of each bucket, a
// running sum turns counts into start offsets, and the last pass writes the segment numbers.
void oCLosAngularIndex::Build(oCVec2 const& centre, oCTVector<oCLosSegment> const& segments)
{
	// Only the address is kept, so the vector must outlive the index and stay unchanged until the
	// last Cast.
	m_pSegments = &segments;
	m_v2Centre = centre;
	unsigned const n = segments.GetLength();
	// A bucket stays wider than the angle a crossing's margin can add (at
	// most 1e-3 rad for a segment kept out of the everywhere list).
	m_uBuckets = std::clamp(n, 8u, 2048u);
	m_auEverywhere.Clear();
	m_auFirst.Clear();
	m_auCount.Clear();
	m_auStarts.Clear();
	for (unsigned b = 0; b <= m_uBuckets; ++b)
		m_auStarts.AddCopy(0u);
	for (unsigned i = 0; i < n; ++i)
	{
		oCVec2 const a = segments[i].m_v2Start - centre, e = a + segments[i].m_v2Dir;
		float const length = segments[i].m_v2Dir.GetNorm();
		float const nearest = std::min(a.GetNorm(), e.GetNorm());
		// The remainder brings the difference into -pi..pi, so a segment across the ±pi seam gets
		// its short span.
		float const span = std::fabs(std::remainder(std::atan2(e.m_fY, e.m_fX) - std::atan2(a.m_fY, a.m_fX), 2.f * c_fPi));
		// Near the eye the margin of a crossing is a wide angle; a segment
		// spanning half the turn may pass through the eye.
		if (!(nearest > length * 1e-3f) || !(span < c_fPi * 0.99f) || !std::isfinite(span))
		{
			m_auEverywhere.AddCopy(i);
			m_auFirst.AddCopy(0u);
			m_auCount.AddCopy(0u);
			continue;
		}
		// The shorter arc from the end of smaller angle: its first bucket
		// less one to its last plus one.
		float const angleA = std::atan2(a.m_fY, a.m_fX), angleE = std::atan2(e.m_fY, e.m_fX);
		// With a at 3.0 rad and e at -3.0, the difference of -6 wraps to about 0.28: the arc
		// starts at a and crosses the seam.
		float const from = std::remainder(angleE - angleA, 2.f * c_fPi) >= 0.f ? angleA : angleE;
		// Adding m_uBuckets before taking off one keeps the unsigned value from wrapping below
		// zero when the arc starts in bucket 0.
		unsigned const first = (_Bucket(from) + m_uBuckets - 1) % m_uBuckets;
		// An arc s buckets wide touches at most floor(s) + 2 of them, and one more on each side
		// makes + 4: a quarter turn over 8 buckets gives 2 + 4 = 6. The cap keeps a segment from
		// being listed twice in one bucket.
		unsigned const count = std::min(m_uBuckets, unsigned(span * (1.f / (2.f * c_fPi)) * float(m_uBuckets)) + 4u);
		m_auFirst.AddCopy(first);
		m_auCount.AddCopy(count);
		// Counts go one slot ahead, so that after the sum bucket b occupies m_auStarts[b] up to
		// m_auStarts[b + 1]: counts 2, 0, 3 become 0, 2, 2, 5.
		for (unsigned k = 0; k < count; ++k)
			++m_auStarts[(first + k) % m_uBuckets + 1];
	}
	for (unsigned b = 0; b < m_uBuckets; ++b)
		m_auStarts[b + 1] += m_auStarts[b];
	m_auItems.Clear();
	for (unsigned k = 0; k < m_auStarts[m_uBuckets]; ++k)
		m_auItems.AddCopy(0u);
	// Write cursors, one per bucket; they are a copy because Cast still needs the untouched
	// starts.
	oCTVector<unsigned> fill;
	for (unsigned b = 0; b < m_uBuckets; ++b)
		fill.AddCopy(m_auStarts[b]);
	for (unsigned i = 0; i < n; ++i)
		for (unsigned k = 0; k < m_auCount[i]; ++k)
			m_auItems[fill[(m_auFirst[i] + k) % m_uBuckets]++] = i;
}

// Returns the fraction of the ray travelled before the nearest hit, or 1 when nothing stops it.
float oCLosAngularIndex::Cast(oCVec2 const& ray) const
{
	oCTVector<oCLosSegment> const& segments = *m_pSegments;
	float t = 1.f;
	auto const test = [&](unsigned i) {
		t = std::min(t, oIntersect::ComputeTimeOfImpact(m_v2Centre, ray, segments[i].m_v2Start, segments[i].m_v2Dir, c_fLosMargin));
	};
	for (unsigned i : m_auEverywhere)
		test(i);
	if (!m_uBuckets)
		return t;
	// One bucket is enough, because Build also listed each segment in the neighbours of the
	// buckets it spans.
	unsigned const b = _Bucket(std::atan2(ray.m_fY, ray.m_fX));
	for (unsigned k = m_auStarts[b]; k < m_auStarts[b + 1]; ++k)
		test(m_auItems[k]);
	return t;
}

// --- line-of-sight settings --------------------------------------------------------------------

void oCEntityCpntLineOfSightSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Line of sight");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Eye);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::LineOfSight());
}
oREGISTER_CLASS(oCEntityCpntLineOfSightSettings)

oCEntityCpntLineOfSightSettings::oCEntityCpntLineOfSightSettings()
{
	m_oRadius.SetOwnerAndDefaultValue(*this, 10.f);
	m_oLocator.SetOwner(*this);
}

oIMetaClass const* oCEntityCpntLineOfSightSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntLineOfSight>::MetaClass();
}

// The order of the tests is the order of the stream, so a new field needs its own minor and its
// fixed place. Data of minor 2, for example, holds the dropped float, the spread and the material,
// and nothing else after the base.
bool oCEntityCpntLineOfSightSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Takes up the float that data up to minor 4 carries, to keep the stream aligned; its value is
	// not used, and the radius is left as it was, 10 by default.
	float dropped = 0.f;
	if (minor >= 3 && !s.Serialize(m_bUseRayCaster, nullptr))
		return false;
	if (minor <= 4 && !s.Serialize(dropped, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(m_fSpread, nullptr))
		return false;
	if (minor >= 4 && !s.Serialize(m_bEveryFrame, nullptr))
		return false;
	if (minor >= 2 && !oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, m_rMaterial, nullptr))
		return false;
	if (minor >= 5 && !s.Serialize(m_oRadius, nullptr))
		return false;
	return minor < 6 || s.Serialize(m_oLocator, nullptr);
}

void oCEntityCpntLineOfSightSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	if (!m_rMaterial.IsEmpty())
		oLoadTypedResourceRef(m_rMaterial);
	m_oRadius.OnGameRegister();
	m_oLocator.OnGameRegister();
}

void oCEntityCpntLineOfSightSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// The same test as at registration, so that an unload answers a load; the reference must not
	// change between the two.
	if (!m_rMaterial.IsEmpty())
		m_rMaterial.Unload();
	m_oRadius.OnGameUnregister();
	m_oLocator.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- line-of-sight component -------------------------------------------------------------------

void oCEntityCpntLineOfSight::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntLineOfSight)

void oCEntityCpntLineOfSight::Init(oCEntity& entity)
{
	oIEntityCpnt::Init(entity);
	// An entity outside a scene graph shows nothing; its polygon is still kept.
	if (entity.GetNode().GetParent())
		entity.GrabNode().GrabSceneGraphRootNode().AttachChild(m_oNode);
	m_oMesh.Init(m_oNode, Settings().m_rMaterial, oCTStr<char>(), nullptr);
	m_oNode.SetTranslation(entity.GetPosition());
}

void oCEntityCpntLineOfSight::Destroy()
{
	m_oMesh.Destroy();
	m_oNode.DetachFromParent();
	oIEntityCpnt::Destroy();
}

void oCEntityCpntLineOfSight::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	// Bound first, because the collector's range is read from it below.
	m_oRadiusListener.Init(entity, Settings().m_oRadius);
	if (oCLosSceneContext* los = oEntityLosSceneContext(entity))
	{
		m_oCollector.m_fRange = m_oRadiusListener.GetValue().GetFloat();
		m_oCollector.Init(los->GrabOccluderTree());
		m_oRayCaster.m_fHalfAngle = Settings().m_fSpread;
		m_oRayCaster.Init(los->GrabOccluderTree());
	}
	Settings().m_oLocator.SetupLocator(entity, m_oLocator);
}

void oCEntityCpntLineOfSight::Unlink()
{
	m_oLocator.Destroy();
	// Link leaves both trees unset when the scene has no sight context, so each is tested before
	// it is destroyed.
	if (m_oCollector.GetTree())
		m_oCollector.Destroy();
	if (m_oRayCaster.GetTree())
		m_oRayCaster.Destroy();
	m_oRadiusListener.Destroy();
	oIEntityCpnt::Unlink();
}

// Computes once straight away. Without the every-frame setting, only a change of radius computes
// again: a move of the entity alone does not refresh the polygon.
void oCEntityCpntLineOfSight::InternActivate()
{
	m_oMesh.Show();
	_UpdateLos();
	if (Settings().m_bEveryFrame)
		ConnectToLastUpdate(c_iLastUpdatePriority);
	else
		m_oRadiusListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntLineOfSight::_OnLosRadiusChange));
}

void oCEntityCpntLineOfSight::InternDeactivate()
{
	m_oRadiusListener.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	// Asks the connection itself rather than the setting, so the disconnection matches what was
	// really connected.
	if (IsConnectedToLastUpdate())
		DisconnectToLastUpdate(c_iLastUpdatePriority);
	m_oMesh.Hide();
}

void oCEntityCpntLineOfSight::LastUpdate(oSTime const&) { _UpdateLos(); }

void oCEntityCpntLineOfSight::_OnLosRadiusChange(oCEntityValueUnion const&) { _UpdateLos(); }

// Rebuilds the polygon from nothing, in coordinates relative to the eye. An unusable radius or
// eye, or a scene without occluder trees, leaves it empty.
void oCEntityCpntLineOfSight::_UpdateLos()
{
	++m_uUpdates;
	oCMatrix4 world;
	oComputeLocatorOrEntityMatrix(m_oLocator, GrabEntity(), world);
	oCVec3 const eye = world.GetTranslation();
	// Sight is flat: world X and Z become the two axes and height is ignored.
	oCVec2 const centre(eye.m_fX, eye.m_fZ);
	float const r = m_oRadiusListener.GetValue().GetFloat();
	m_oNode.SetTranslation(eye);
	m_aPolygon.Clear();
	bool const usable = std::isfinite(r) && r >= 0.f && std::isfinite(centre.m_fX) && std::isfinite(centre.m_fY);
	// The flag keeps a radius that stays bad from being reported at every update.
	if (!usable && !m_bReported)
	{
		m_bReported = true;
		oReportError("GameEntity", "Line of sight %s: radius %g at a finite eye is needed; nothing is seen", GetFullName().GetPtr(), double(r));
	}
	if (usable && m_oCollector.GetTree())
	{
		m_oCollector.m_fRange = r;
		m_oCollector.m_v2Center = centre;
		m_oCollector.UpdateAgent();
		m_aSegments.Clear();
		m_oCollector.GetAllSegmentInRange(&m_aSegments);
	}
	if (usable && m_oRayCaster.GetTree())
	{
		_GatherVertices();
		if (!Settings().m_bUseRayCaster)
			m_oIndex.Build(centre, m_aSegments);
		bool const caster = Settings().m_bUseRayCaster;
		auto const step = [&](oCVec2 const& w) {
			caster ? _ComputeLosToVertexWithTraverser(centre, w, r) : _ComputeLosToVertexWithoutTraverser(centre, w, r);
		};
		for (oCVec2 const& v : m_aVertices)
			step(v - centre);
		// The diagonals give the polygon points all round the eye even without occluders: in an
		// empty scene with a positive radius it is just these four corners.
		float const corner = r * c_fCornerFactor;
		for (float angle : {c_fPi * 0.25f, c_fPi * 0.75f, c_fPi * 1.25f, c_fPi * 1.75f})
			step(oCVec2(std::cos(angle), std::sin(angle)) * corner);
		// Each angle once, not once per comparison.
		m_aSorted.Clear();
		for (oCVec2 const& p : m_aPolygon)
			m_aSorted.AddCopy(oSAnglePoint{std::atan2(p.m_fY, p.m_fX), p});
		// Casts follow the order of the vertices, not of the angles; sorting by decreasing angle
		// turns their points into one outline around the eye.
		std::sort(m_aSorted.begin(), m_aSorted.end(), [](oSAnglePoint const& a, oSAnglePoint const& b) { return a.m_fAngle > b.m_fAngle; });
		for (unsigned i = 0; i < m_aSorted.GetLength(); ++i)
			m_aPolygon[i] = m_aSorted[i].m_v2Point;
	}
	// Also reached with an empty polygon, so the shape of an earlier update does not stay on show.
	m_oMesh.BuildLosMesh(oCTBuffer<oCVec2 const>(m_aPolygon.GetData(), m_aPolygon.GetLength()), r, oColors::White);
}

void oCEntityCpntLineOfSight::_GatherVertices()
{
	// A segment's end is computed as start + delta, so the start of the next
	// segment of an outline may differ from it by rounding: ends within a few
	// units in the last place are one vertex. Sorted by x, each end is
	// compared only with the ends of nearly the same x, so the gathering
	// stays near linear in the segments.
	m_aVertices.Clear();
	for (oCLosSegment const& s : m_aSegments)
	{
		m_aVertices.AddCopy(s.m_v2Start);
		m_aVertices.AddCopy(s.m_v2Start + s.m_v2Dir);
	}
	std::sort(m_aVertices.begin(), m_aVertices.end(),
		[](oCVec2 const& a, oCVec2 const& b) { return a.m_fX != b.m_fX ? a.m_fX < b.m_fX : a.m_fY < b.m_fY; });
	// The tolerance is 1e-6 up to a magnitude of 1 and grows with the coordinate beyond: at 100 it
	// is 1e-4.
	auto const near = [](float a, float b) { return std::fabs(a - b) <= 1e-6f * std::max(1.f, std::max(std::fabs(a), std::fabs(b))); };
	unsigned kept = 0;
	for (unsigned i = 0; i < m_aVertices.GetLength(); ++i)
	{
		oCVec2 const v = m_aVertices[i];
		bool seen = false;
		// Looking at the previous vertex alone would not do: (1, 2), (1, 5), (1.0000005, 2) is
		// sorted order, and the third must step back over the second to meet its twin. The walk
		// ends at the first x that is no longer near.
		for (unsigned j = kept; j-- > 0 && near(m_aVertices[j].m_fX, v.m_fX);)
			if (near(m_aVertices[j].m_fY, v.m_fY))
			{
				seen = true;
				break;
			}
		if (!seen)
			m_aVertices[kept++] = v;
	}
	while (m_aVertices.GetLength() > kept)
		m_aVertices.RemoveLast();
}

// With a length of 10 and a vertex at 3, t = 0.8 means the ray got past: the vertex and the point
// at 8 behind it are both added, forming the edge of the shadow. With t = 0.2 the vertex is hidden
// and only the point at 2 is added.
void oCEntityCpntLineOfSight::_AddVertexResult(oCVec2 const& toVertex, oCVec2 const& ray, float length, float t, oCVec2 const& furthest)
{
	// A free ray ends where it was cast to, which does not count as reaching
	// it: the comparison leaves room for the rounding of the vertex's length.
	if (toVertex.GetNorm() < t * length * (1.f - 1e-6f))
	{
		m_aPolygon.AddCopy(toVertex);
		m_aPolygon.AddCopy(furthest * t);
	}
	else
		m_aPolygon.AddCopy(ray * t);
}

void oCEntityCpntLineOfSight::_ComputeLosToVertexWithTraverser(oCVec2 const& centre, oCVec2 const& toVertex, float radius)
{
	// Within 2e-6 of the eye a vertex gives no dependable direction, so it adds no point.
	if (toVertex.GetSquareNorm() < 4e-12f)
		return;
	float const norm = toVertex.GetNorm();
	// The ray goes on past a near vertex to find what lies behind it, and still reaches a vertex
	// farther than the corner distance.
	float const length = std::max(norm, radius * c_fCornerFactor);
	oCVec2 const u = norm > 1e-4f ? toVertex * (1.f / norm) : oCVec2(0.f, 0.f);
	m_oRayCaster.m_v2Origin = centre;
	m_oRayCaster.m_v2Ray = u * length;
	m_oRayCaster.m_fHalfAngle = Settings().m_fSpread;
	m_oRayCaster.UpdateAgent();
	oCVec2 reached;
	m_oRayCaster.RayCast(reached);
	// The fraction and direction belong to the latest cast, so they are read before the next
	// vertex reuses the caster.
	_AddVertexResult(toVertex, u * length, length, m_oRayCaster.GetLastFraction(), m_oRayCaster.GetLastRayCastFurthestRayDir());
}

// Casts two rays, turned by the spread to either side of the vertex, against the index that
// _UpdateLos has just built for the same centre.
void oCEntityCpntLineOfSight::_ComputeLosToVertexWithoutTraverser(oCVec2 const& centre, oCVec2 const& toVertex, float radius)
{
	if (toVertex.GetSquareNorm() < 4e-12f)
		return;
	float const norm = toVertex.GetNorm();
	float const length = std::max(norm, radius * c_fCornerFactor);
	oCVec2 const u = norm > 1e-4f ? toVertex * (1.f / norm) : oCVec2(0.f, 0.f);
	oCVec2 const ray = u * length;
	float const spread = Settings().m_fSpread;
	oCVec2 const plus = oTurn(ray, spread), minus = oTurn(ray, -spread);
	float const tPlus = m_oIndex.Cast(plus), tMinus = m_oIndex.Cast(minus);
	// The ray that gets farther decides. If one side stops at the vertex with 0.3 and the other
	// runs free with 1, the far point lies on the free side; on a tie the positive turn is taken.
	_AddVertexResult(toVertex, ray, length, std::max(tPlus, tMinus), tMinus <= tPlus ? plus : minus);
}
