/*
 * Implements what trail emitters and effectors share, plus the stick and point emitters.
 * StartEmitIfNeeded creates the emit point once and lets the subclass's Emit set the first half
 * width; afterwards the subclass's Update calls _TrackEmissionPoint, moves the emit point and
 * adjusts the trail behind it. These steps share m_pEmitPoint, m_v3LastPos and m_v3Direction,
 * which StartEmitIfNeeded fills, so it has to run before an Update can move anything. Points are
 * stored oldest first, and the index arithmetic for filling and orienting them depends on that.
 */
#include "Render/Trails/oTrailBases.h"

#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Particles/oParticleBases.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Trails/oTrailGraphic3dObject.h"
#include "Serialization/oValueTypeSerialize.h"

// Emitters and effectors have separate generators, so a draw from one does not shift the sequence
// of the other.
oCRandom g_oI3dTrailEmitterRandomGen(1);
oCRandom g_oI3dTrailEffectorRandomGen(1);

namespace
{
	constexpr float c_fTrailPi = 3.14159265358979f;

	// v normalised, or the fallback for a nearly-zero v.
	oCVec3 TrailUnitOr(oCVec3 const& v, oCVec3 const& fallback)
	{
		// Compares the squared length, which avoids a root for vectors that are rejected. A vector
		// with a NaN component fails the comparison too and yields the fallback.
		float const sq = v.GetSquareNorm();
		return sq > c_fVecNormalizeSqEpsilon ? v * (1.f / std::sqrt(sq)) : fallback;
	}

	// v turned by angle about the unit axis d (right-handed), as the
	// quaternion (d sin(angle / 2), cos(angle / 2)) turns it.
	oCVec3 TurnedAbout(oCVec3 const& v, oCVec3 const& d, float angle)
	{
		// Rodrigues' rotation formula; it holds only for a d of unit length. Turning (1, 0, 0)
		// about (0, 0, 1) by a quarter turn gives c = 0 and s = 1, leaving the cross product (0,
		// 1, 0).
		float const c = std::cos(angle), s = std::sin(angle);
		return v * c + d.Cross(v) * s + d * (d.Dot(v) * (1.f - c));
	}
} // namespace

bool oIsFiniteTrailVec(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }

bool oRefuseTrailValueNotFinite(oISerializer& s, bool finite, char const* what)
{
	// Only loading can fail: a save passes whatever the value is, so callers can end their &&
	// chain with this in both directions.
	if (s.IsSaving() || finite)
		return true;
	oReportError("Trails", "'%s': a trail effector's %s is not finite", s.GetDebugDataSourceName().GetPtr(), what);
	return false;
}

// --- emitter settings ----------------------------------------------------------------------------

void oI3dTrailEmitterSetting::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 1)); }
oREGISTER_CLASS(oI3dTrailEmitterSetting)

bool oI3dTrailEmitterSetting::Serialize(oISerializer& s)
{
	if (!oIRsSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	if (!s.Serialize(m_bActive, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3Pos, nullptr) || !s.Serialize(m_fLife, nullptr) ||
		!s.Serialize(m_fSegmentLength, nullptr) || !s.Serialize(m_bInterpolate, nullptr) || !s.Serialize(m_fSize, nullptr))
		return false;
	// Streams of minor version 0 do not hold the direction at this place; for those the concrete
	// class reads it later through _SerializeOldDirection. Reading it here regardless would shift
	// everything that follows.
	if ((saving || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1) && !oSTSerialize<oCVec3>::Serialize(s, m_v3Direction, nullptr))
		return false;
	// The checks below apply to loaded values only.
	if (saving)
		return true;
	// A life of zero would divide the ribbon's U coordinate.
	if (!(m_fLife > 0.f) || !std::isfinite(m_fLife) || !std::isfinite(m_fSegmentLength) || !std::isfinite(m_fSize) || !oIsFiniteTrailVec(m_v3Pos) ||
		!oIsFiniteTrailVec(m_v3Direction))
	{
		oReportError("Trails", "'%s': a trail emitter's life is not a positive number, or its position, length, size or direction is not finite",
			s.GetDebugDataSourceName().GetPtr());
		return false;
	}
	return true;
}

// Reads the direction from a stream whose concrete class, given by classId, has minor version 0.
// Must be called right after the base Serialize, where those streams store it. The finite check is
// repeated because the one in the base ran before this value arrived.
bool oI3dTrailEmitterSetting::_SerializeOldDirection(oISerializer& s, unsigned classId)
{
	if (s.IsSaving() || s.GetLoadedClassInfo(classId).GetMinorVersion() != 0)
		return true;
	if (!oSTSerialize<oCVec3>::Serialize(s, m_v3Direction, nullptr))
		return false;
	if (oIsFiniteTrailVec(m_v3Direction))
		return true;
	oReportError("Trails", "'%s': a trail emitter's direction is not finite", s.GetDebugDataSourceName().GetPtr());
	return false;
}

void oI3dTrailEmitterSetting::_DrawIconAndCircle(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCVec3 const at = matrix.TransformPoint(m_v3Pos);
	renderer.DrawIcon(oIcons::Particle, at, 0.f, oCColor(1.f, 1.f, 1.f, 1.f), false);
	renderer.DrawCircle(at, 0.5f, renderer.m_v3CameraBack, info.m_oOptions);
}

void oI3dTrailEmitterSetting::_DescribeEmitterClass(oCMetaClass& meta, oCTStr<char> const& label)
{
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(label);
	meta.SetIcon(oIcons::Emitter);
}

void oI3dTrailEmitterSetting::_PointBox(oCMatrix4 const& matrix, oCOBox3& box) const
{
	// A box without extent: both corners are the local emission position, and the matrix goes into
	// the box's transform instead of being applied to the corners.
	box.m_m4Transform = matrix;
	box.m_b3Box = oCBox3{m_v3Pos, m_v3Pos};
}

// --- emitter runtime -----------------------------------------------------------------------------

void oI3dTrailEmitter::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oI3dTrailEmitter)

void oI3dTrailEmitter::Clear()
{
	// Only drops the reference; the emit point was obtained from the graphic object. With the
	// pointer null, the next StartEmitIfNeeded requests a new one.
	m_pEmitPoint = nullptr;
	m_bEmitting = false;
}

void oI3dTrailEmitter::StartEmitIfNeeded(oCTrailEmitterParams const& params)
{
	oI3dTrailEmitterSetting const* settings = GetEmitterSettings();
	// Refreshed on every call, so switching the settings off takes effect here even while an emit
	// point exists.
	m_bActive = settings && settings->m_bActive;
	if (!m_bActive)
		return;
	m_bEmitting = true;
	// An existing emit point is kept, so life, size, direction and segment length are read from
	// the settings only when it is created; later edits to them wait until after a Clear.
	if (m_pEmitPoint || !params.m_pGraphicObject)
		return;
	m_pEmitPoint = params.m_pGraphicObject->AddEmitPoint(settings->m_fLife, 1.f);
	m_pEmitPoint->m_oPoint.SetInitSize(settings->m_fSize);
	m_v3Direction = TrailUnitOr(settings->m_v3Direction, oCVec3(0.f, 1.f, 0.f));
	m_pEmitPoint->m_fSegmentLength = settings->m_fSegmentLength;
	// Starting the last position at the real emission point keeps the first speed measurement from
	// spanning the distance to a stale position.
	m_v3LastPos = params.m_pMatrix->TransformPoint(settings->m_v3Pos);
	m_pEmitPoint->SetPos(m_v3LastPos);
	// Has to come last: the Emit overrides read m_pEmitPoint and m_v3Direction.
	Emit(params);
}

void oI3dTrailEmitter::_DrawSettingsAt(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode const& node, oCMatrix4 const& matrix) const
{
	if (oI3dTrailEmitterSetting const* settings = GetEmitterSettings())
	{
		// The emit matrix, then the attach node's.
		oCMatrix4 at;
		at.Mul(node.GetWorldTransform(), matrix);
		settings->DebugDrawAt(at, renderer, info);
	}
}

// Returns true only when both the settings and the emit point exist, which is why the Update
// overrides use both without testing them again. Without an emit point the speed and last position
// are still kept current; without settings, world is left unwritten.
bool oI3dTrailEmitter::_TrackEmissionPoint(oCTrailEmitterParams const& params, oCVec3& world)
{
	oI3dTrailEmitterSetting const* settings = GetEmitterSettings();
	if (!settings)
		return false;
	world = params.m_pMatrix->TransformPoint(settings->m_v3Pos);
	// Must precede the assignment to m_v3LastPos, or the distance would be measured from the point
	// to itself and the speed would be 0.
	UpdateSpeed(m_v3LastPos, world, params.m_oTime.m_fDelta);
	m_v3LastPos = world;
	return m_pEmitPoint != nullptr;
}

// Distance over time, 3 units in 0.5 s giving 6; a frame of almost no length gives 0 instead of a
// huge or infinite speed.
void oI3dTrailEmitter::UpdateSpeed(oCVec3 const& last, oCVec3 const& now, float dt) { m_fSpeed = dt > 1e-7f ? (now - last).GetNorm() / dt : 0.f; }

// Finds k in v = k * d from the first non-zero component of d, so (0, 0, 2) and (0, 0, -4) give
// -2. The vectors are assumed parallel, which is not checked; a zero d gives 0.
float oI3dTrailEmitter::FindColinearCoeff(oCVec3 const& d, oCVec3 const& v) const
{
	if (d.m_fX != 0.f)
		return v.m_fX / d.m_fX;
	if (d.m_fY != 0.f)
		return v.m_fY / d.m_fY;
	if (d.m_fZ != 0.f)
		return v.m_fZ / d.m_fZ;
	return 0.f;
}

// Runs from y1 at mu = 0 to y2 at mu = 1; y0 and y3 only bend the path between them. For the
// values 0, 1, 2, 3 and mu = 0.5 the terms are 0.25 - 0.75 + 1 + 1 = 1.5.
oCVec3 oI3dTrailEmitter::CubicInterpolate(oCVec3 const& y0, oCVec3 const& y1, oCVec3 const& y2, oCVec3 const& y3, float mu) const
{
	oCVec3 const a0 = y3 - y2 - y0 + y1;
	oCVec3 const a1 = y0 - y1 - a0;
	oCVec3 const a2 = y2 - y0;
	return a0 * (mu * mu * mu) + a1 * (mu * mu) + a2 * mu + y1;
}

// Fills the segment between points index - 2 and index - 1 and returns how many points it
// inserted, which callers need to find their indices again. The guard on 3 ensures that a support
// point exists on both sides.
unsigned oI3dTrailEmitter::InterpolatePoint(unsigned index, oCTVector<oCTrailPoint>& points, float step) const
{
	unsigned const i = index;
	if (i < 3 || i >= points.GetLength())
		return 0;
	// The segment from r (older) to q, between the curve's supports p and s.
	oCTrailPoint const q = points[i - 1];
	// Copies, not references, because the Insert calls below can move the vector's elements.
	oCTrailPoint const r = points[i - 2];
	// An interpolated end means this stretch has been filled before; filling it again would pile
	// up points on every update.
	if (q.m_bInterpolated || r.m_bInterpolated)
		return 0;
	oCVec3 const s = points[i].m_v3Pos;
	// Steps back over points filled into the previous segment to reach an emitted one as the far
	// support. Index 0 is accepted even if it is interpolated.
	unsigned j = i - 3;
	while (j > 0 && points[j].m_bInterpolated)
		--j;
	oCVec3 const p = points[j].m_v3Pos;
	// Nine points at every tenth are the default, used when the step is practically zero or the
	// segment is longer than the branch below covers.
	unsigned k = 9;
	float t = 0.1f;
	if (step > 1e-7f)
	{
		// Counts the whole steps that fit. A segment of length 5 with step 1 gives w = 5, so 4
		// points at 0.2, 0.4, 0.6 and 0.8. Below 2 there is nothing to insert, and the negated
		// test also stops a NaN. Above 9 the defaults stay, which caps the insertions and keeps a
		// huge w away from the conversion to unsigned.
		float const w = std::floor((q.m_v3Pos - r.m_v3Pos).GetNorm() / step);
		if (!(w >= 2.f))
			return 0;
		if (w <= 9.f)
		{
			k = unsigned(w) - 1;
			t = 1.f / w;
		}
	}
	for (unsigned n = 1; n <= k; ++n)
	{
		float const u = float(n) * t;
		oCTrailPoint fill;
		fill.m_bInterpolated = true;
		// The supports are passed newest first, so u = 0 lies at q and u = 1 at r; the linear
		// blends below weight q and r the same way.
		fill.m_v3Pos = CubicInterpolate(s, q.m_v3Pos, r.m_v3Pos, p, u);
		fill.m_v3Speed = q.m_v3Speed * (1.f - u) + r.m_v3Speed * u;
		fill.m_oColor = q.m_oColor * (1.f - u) + r.m_oColor * u;
		fill.m_fLife = q.m_fLife * (1.f - u) + r.m_fLife * u;
		fill.m_fSize = q.m_fSize * (1.f - u) + r.m_fSize * u;
		fill.m_fInitSize = q.m_fInitSize * (1.f - u) + r.m_fInitSize * u;
		fill.m_v3HalfWidth = q.m_v3HalfWidth * (1.f - u) + r.m_v3HalfWidth * u;
		// Each new point goes just before q: they end up ordered from r to q.
		points.Insert(i - 1) = fill;
	}
	return k;
}

// --- effectors -----------------------------------------------------------------------------------

void oI3dTrailEffectorSetting::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_PROPERTY(meta, oI3dTrailEffectorSetting, GetActive, UiSetActive, 290417233)
	->SetLabel(oCTStrLiteral<char>("Active"));
}
oREGISTER_CLASS(oI3dTrailEffectorSetting)

bool oI3dTrailEffectorSetting::Serialize(oISerializer& s) { return oIRsSettings::Serialize(s) && s.Serialize(m_bActive, nullptr); }

void oI3dTrailEffector::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oI3dTrailEffector)

void oI3dTrailEffector::OnSettingsChanged()
{
	// Without settings the flag keeps its previous value. Overrides should call this first, as the
	// colour constant does, or the active flag goes stale.
	if (oI3dTrailEffectorSetting const* settings = static_cast<oI3dTrailEffectorSetting const*>(GetSettings()))
		m_bActive = settings->m_bActive;
}

// --- groups --------------------------------------------------------------------------------------

void oCTrailEmittersSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Emitters"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-emit-part.png"));
}
oREGISTER_CLASS(oCTrailEmittersSettings)

void oCTrailModifiersSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Effectors"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-mod-part.png"));
}
oREGISTER_CLASS(oCTrailModifiersSettings)

void oCTrailEmittersSettings::ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const
{
	oTComputeSettingsWorldBoxAt(*this, matrix, matrix, box);
}

void oCTrailEmittersSettings::DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	for (unsigned i = 0; i < GetSettings().GetLength(); ++i)
		GetSetting(i)->DebugDrawAt(matrix, renderer, info);
}

void oCTrailModifiersSettings::DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	for (unsigned i = 0; i < GetSettings().GetLength(); ++i)
		GetSetting(i)->DebugDrawAt(matrix, renderer, info);
}

// --- stick emitter -------------------------------------------------------------------------------

void oC3dTrailEmitterStickSettings::StaticConstructor(oCMetaClass& meta) { _DescribeEmitterClass(meta, oCTStrLiteral<char>("Stick emitter")); }
oREGISTER_CLASS(oC3dTrailEmitterStickSettings)

oIMetaClass const* oC3dTrailEmitterStickSettings::GetRuntimeClass() const { return oCTRegisterClass<oC3dTrailEmitterStick>::MetaClass(); }

bool oC3dTrailEmitterStickSettings::Serialize(oISerializer& s) { return oI3dTrailEmitterSetting::Serialize(s) && _SerializeOldDirection(s, c_uClassId); }

void oC3dTrailEmitterStick::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dTrailEmitterStick)

void oC3dTrailEmitterStick::Emit(oCTrailEmitterParams const& params)
{
	// The half width follows the emitter's matrix, so the ribbon turns with the stick; Update
	// repeats this at each step.
	if (m_pEmitPoint)
		m_pEmitPoint->m_oPoint.m_v3HalfWidth = params.m_pMatrix->TransformVector(m_v3Direction);
}

void oC3dTrailEmitterStick::Update(oCTrailEmitterParams const& params)
{
	oI3dTrailEmitterSetting const* settings = GetEmitterSettings();
	oCVec3 w;
	if (!_TrackEmissionPoint(params, w))
		return;
	m_pEmitPoint->SetPos(w);
	m_pEmitPoint->m_oPoint.m_v3HalfWidth = params.m_pMatrix->TransformVector(m_v3Direction);
	oCTrail& trail = *m_pEmitPoint->m_pTrail;
	unsigned const n = trail.GetPointCount();
	// More than 4 points makes n - 2 at least 3, the smallest index InterpolatePoint accepts.
	// Bounds are recomputed after an insertion because the cubic can bulge beyond the points it
	// joins.
	if (n > 4 && settings->m_bInterpolate && InterpolatePoint(n - 2, trail.GrabPoints(), settings->m_fSegmentLength) != 0)
		trail.ComputeBounds();
}

void oC3dTrailEmitterStick::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode const& node, oCMatrix4 const& matrix) const
{
	_DrawSettingsAt(renderer, info, node, matrix);
}

// --- point emitter -------------------------------------------------------------------------------

void oC3dTrailEmitterPointSettings::StaticConstructor(oCMetaClass& meta) { _DescribeEmitterClass(meta, oCTStrLiteral<char>("Point emitter")); }
oREGISTER_CLASS(oC3dTrailEmitterPointSettings)

oIMetaClass const* oC3dTrailEmitterPointSettings::GetRuntimeClass() const { return oCTRegisterClass<oC3dTrailEmitterPoint>::MetaClass(); }

bool oC3dTrailEmitterPointSettings::Serialize(oISerializer& s)
{
	return oI3dTrailEmitterSetting::Serialize(s) && _SerializeOldDirection(s, c_uClassId) && s.Serialize(m_bMiterCorners, nullptr);
}

void oC3dTrailEmitterPoint::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dTrailEmitterPoint)

void oC3dTrailEmitterPoint::Emit(oCTrailEmitterParams const&)
{
	// No movement exists yet to derive a width from, so one perpendicular to the direction is
	// chosen: (0, 1, 0) gives (1, 0, 0). A direction along Z makes the cross product vanish and
	// takes the fallback.
	if (m_pEmitPoint)
		m_pEmitPoint->m_oPoint.m_v3HalfWidth = TrailUnitOr(m_v3Direction.Cross(oCVec3(0.f, 0.f, 1.f)), oCVec3(0.f, 1.f, 0.f));
}

void oC3dTrailEmitterPoint::Update(oCTrailEmitterParams const& params)
{
	oC3dTrailEmitterPointSettings const* settings = static_cast<oC3dTrailEmitterPointSettings const*>(GetEmitterSettings());
	oCVec3 w;
	if (!_TrackEmissionPoint(params, w))
		return;
	oCVec3 const& d = m_v3Direction;
	oCTrailPoint& head = m_pEmitPoint->m_oPoint;
	// Moving along D leaves the head as it was.
	oCVec3 const h = d.Cross(w - head.m_v3Pos);
	// The movement was measured from the head's old position, so SetPos has to stay below this.
	if (h.GetSquareNorm() > c_fVecNormalizeSqEpsilon)
		head.m_v3HalfWidth = h.GetNormalized();
	m_pEmitPoint->SetPos(w);
	oCTrail& trail = *m_pEmitPoint->m_pTrail;
	oCTVector<oCTrailPoint>& points = trail.GrabPoints();
	unsigned const n = points.GetLength();
	if (n >= 3)
	{
		if (n >= 5 && settings->m_bInterpolate)
		{
			// After k insertions the former point n - 3 sits at length - 3 with the k new ones
			// directly before it, and the loop orients them all. With n = 6 and k = 4 the length
			// is 10, so indices 7 down to 3 are done.
			unsigned const k = InterpolatePoint(n - 2, points, settings->m_fSegmentLength);
			unsigned const newer = points.GetLength() - 3;
			for (unsigned j = 0; j <= k; ++j)
				OrientPoint(newer - j, points, settings->m_bMiterCorners);
		}
		// The newest point has no newer neighbour, so the one before it is the last that can be
		// oriented.
		OrientPoint(points.GetLength() - 2, points, settings->m_bMiterCorners);
	}
	else if (n == 2)
	{
		// With a single segment the older point takes its perpendicular. Older minus newer,
		// crossed with d, equals d crossed with the movement, so it lies on the same side as the
		// head's width.
		oCVec3 const across = (points[0].m_v3Pos - points[1].m_v3Pos).Cross(d);
		if (across.GetSquareNorm() > c_fVecNormalizeSqEpsilon)
			points[0].m_v3HalfWidth = across.GetNormalized();
	}
	trail.ComputeBounds();
}

void oC3dTrailEmitterPoint::OrientPoint(unsigned i, oCTVector<oCTrailPoint>& points, bool miter) const
{
	// The first and last points lack a neighbour on one side and keep the width they have.
	if (i == 0 || i + 1 >= points.GetLength())
		return;
	oCVec3 const& d = m_v3Direction;
	oCVec3 const& at = points[i].m_v3Pos;
	oCVec3 a = points[i - 1].m_v3Pos - at; // towards the older neighbour
	oCVec3 b = points[i + 1].m_v3Pos - at; // towards the newer one
	// Relative to the length of v, so short segments are judged by angle and not by size. A zero v
	// also counts as collinear, so coincident points leave the width untouched.
	auto collinear = [&](oCVec3 const& v) { return v.Cross(d).GetSquareNorm() <= c_fVecNormalizeSqEpsilon * v.GetSquareNorm(); };
	if (collinear(a) || collinear(b))
		return;
	// Flattens both directions into the plane perpendicular to d, where the turn between them is
	// measured; this relies on d having unit length.
	a -= d * a.Dot(d);
	b -= d * b.Dot(d);
	if (a.GetSquareNorm() > c_fVecNormalizeSqEpsilon)
		a.Normalize();
	if (b.GetSquareNorm() > c_fVecNormalizeSqEpsilon)
		b.Normalize();
	float dot = a.Dot(b);
	// Rounding can push the product of two unit vectors slightly past 1, for which acos would
	// return NaN.
	dot = dot < -1.f ? -1.f : (dot > 1.f ? 1.f : dot);
	float const half = std::acos(dot) * 0.5f;
	// Both vectors are perpendicular to d, so their cross product is parallel to it and the sign
	// of k tells to which side the path bends.
	float const k = FindColinearCoeff(d, b.Cross(a));
	// Keeps the width on one side of the path whichever way it bends. At a right-angled corner b
	// turns by 45 or 135 degrees; on a straight path the angle is 90 degrees, matching the head's
	// width.
	float const angle = k >= 0.f ? half : c_fTrailPi - half;
	oCVec3 width = TurnedAbout(b, d, angle);
	if (miter)
	{
		// 1 / sin(half), capped at 2.
		float const m = (dot + 1.f) * 0.5f;
		// Here m is the squared cosine of the half angle, so m / (1 - m) + 1 equals 1 / sin² of
		// it. A straight path has m = 0 and factor 1, a right angle m = 0.5 and about 1.41. At m =
		// 0.75 the root is exactly 2, so the cap joins without a jump and also avoids dividing by
		// zero when the path folds back.
		width = width * (m < 0.75f ? std::sqrt(m / (1.f - m) + 1.f) : 2.f);
	}
	points[i].m_v3HalfWidth = width;
}

void oC3dTrailEmitterPoint::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode const& node, oCMatrix4 const& matrix) const
{
	_DrawSettingsAt(renderer, info, node, matrix);
}
