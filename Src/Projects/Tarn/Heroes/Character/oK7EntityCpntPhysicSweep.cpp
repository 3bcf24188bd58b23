// The sweep mover: mode 2 of the character physics. Each frame the move that
// other components gave the entity, plus the frame's fall, is resolved by
// sweeping the collision volume's convex shape: steps climbed, slopes
// followed, walls slid along, ground snapped to within the step-down
// distance, edges and over-steep contacts slid off. At most 10 iterations
// and 10 slide-down sweeps a frame, so no search loops.

#include <algorithm>
#include <cmath>

#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/oEntity.h"
#include "Math/Vectors/oMatrix.h"
#include "Physics/oPhysicObject.h"
#include "Physics/oPhysicWorld.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

namespace
{
	// Gap kept to a contact: move ends are pulled back by it, and slides start pushed off the
	// surface by it, so the next sweep does not begin in touch with what stopped the last one.
	constexpr float c_fSweepBackOff = 0.005f;
	constexpr float c_fFaceProbe = 0.02f;
	// A slide shorter than this is stretched to it, so a nearly head-on move still gets along the
	// wall.
	constexpr float c_fMinSlide = 0.01f;
	constexpr float c_fNoLength = 0.001f;
	constexpr unsigned c_uMaxIterations = 10;
	constexpr unsigned c_uMaxSlideDowns = 10;

	bool oIsZero(oCVec3 const& v) { return v.GetSquareNorm() <= c_fVecNormalizeSqEpsilon; }
	oCVec3 oUnit(oCVec3 const& v) { return oIsZero(v) ? oCVec3(0.f, 0.f, 0.f) : v.GetNormalized(); }
	oCVec3 oPulledBack(oCVec3 const& from, oCVec3 end, float epsilon)
	{
		oCK7EntityCpntPhysic::__ModifyMoveEndPointWithEpsilon(from, end, epsilon);
		return end;
	}
} // namespace

// From and to are entity positions, and so is the returned contact; the touched spot is point.
// Going from height 1 to 0 with a fraction of 0.25 gives a contact at 0.75. Without a volume,
// shape or world the answer is false, which callers read as a free path.
bool oCK7EntityCpntPhysic::_SweepTest(
	oCVec3 const& from, oCVec3 const& to, oCVec3* contact, oCVec3* normal, oIPhysicObject** object, oCVec3* point) const
{
	oIRigidObject* shape = m_pCollisionVolume ? m_pCollisionVolume->GetPhysicObject() : nullptr;
	oIPhysicWorld* world = shape ? shape->GetWorld() : nullptr;
	if (!world)
		return false;
	// The shape keeps no rotation; it sits where the volume places it
	// relative to the entity.
	oCMatrix4 placed;
	shape->GetTransform(placed);
	// The shape's origin need not be the entity's, so both ends are shifted by the offset; the
	// contact needs no shift back because it is interpolated between the unshifted ends.
	oCVec3 const offset = placed.GetTranslation() - GrabEntity().GetPosition();
	oCMatrix4 a = oCMatrix4::Identity, b = oCMatrix4::Identity;
	a.SetRow(3, from + offset);
	b.SetRow(3, to + offset);
	float fraction = 0.f;
	++m_uQueries;
	if (!world->ConvexSweepTest(Settings().m_oPhysicFilter, *shape, a, b, &fraction, normal, object, point))
		return false;
	if (contact)
		*contact = oCVec3::Lerp(from, to, fraction);
	return true;
}

// Drop from the position to the first contact below, or FLT_MAX when nothing lies within the probe
// distance.
float oCK7EntityCpntPhysic::_SweepTestComputeFallHeightFromPosition(oCVec3 const& position) const
{
	oCVec3 contact;
	if (!_SweepTest(position, position - oCVec3(0.f, Settings().m_fFallHeightProbeDistance, 0.f), &contact, nullptr, nullptr, nullptr))
		return FLT_MAX;
	return position.m_fY - contact.m_fY;
}

// A convex sweep that meets an edge can report a normal between two faces, so a short ray along
// the move asks for the face itself. Callers load normal with the sweep's own first and ignore the
// result, which leaves that one as the fallback.
bool oCK7EntityCpntPhysic::_SweepTestTryToFindTheCollidedFaceNormal_2(oCVec3 const& move, oCVec3 const& point, oCVec3& normal) const
{
	if (oIsZero(move))
		return false;
	return _RayCast(point - move.GetNormalized() * c_fFaceProbe, point, nullptr, &normal, nullptr);
}

// Looks straight down through the position, from at least 0.1 above to at least 0.1 below,
// reaching further down when the climb or the step-down distance is larger.
bool oCK7EntityCpntPhysic::_SweepTestTryToFindABetterGroundNormal(oCVec3 const& position, float raise, float stepDown, oCVec3& normal) const
{
	oCVec3 const from = position + oCVec3(0.f, std::max(raise, 0.1f), 0.f);
	oCVec3 const to = position - oCVec3(0.f, std::max(0.1f, std::max(raise, stepDown) + c_fLandingLift), 0.f);
	return _RayCast(from, to, nullptr, &normal, nullptr);
}

void oCK7EntityCpntPhysic::_UpdateMoveEndAlongSlopeIfAllowed(bool noSlide, oCVec3 const& normal, oCVec3 const& start, oCVec3& end) const
{
	oCVec3 const d = end - start;
	float const length = d.GetNorm();
	float const limit = noSlide ? Settings().m_fMaxSlopeAngleNoSlide : Settings().m_fMaxSlopeAngle;
	// The normal's Y is the cosine of the slope angle, so a smaller Y means steeper. Ground beyond
	// the limit leaves the end point alone.
	if (!(length > 0.f) || normal.m_fY < std::cos(limit))
		return;
	// The move is laid into the slope's plane and then brought back to its full length, so
	// climbing costs no distance. A move (1, 0, 0) on the normal (-0.6, 0.8, 0) projects to (0.64,
	// 0.48, 0) and ends as (0.8, 0.6, 0).
	oCVec3 const along = d - normal * d.Dot(normal);
	if (!oIsZero(along))
		end = start + along.GetNormalized() * length;
}

// The NoSlide surface flag excuses the angle but not the height: the touched point must still be
// within the step height above start.
bool oCK7EntityCpntPhysic::_IsSlopeAllowedForStepping_2(
	oCVec3 const& start, oIPhysicObject const* object, oCVec3 const& point, oCVec3 const& normal) const
{
	oCK7EntityCpntPhysicSettings const& s = Settings();
	return (normal.m_fY >= std::cos(s.m_fMaxSlopeAngle) || _HasNoSlide(object, point)) && point.m_fY - start.m_fY <= s.m_fStepHeight;
}

// True when the contact must be slid off instead of landed on; outNormal is written only then.
// _UpdateSweepTest_2 asks it after each downward hit, and again after each slide-down sweep short
// of the limit.
bool oCK7EntityCpntPhysic::_MustNotGripOnCollision(oCVec3 const& move, float raise, oCVec3 const& contact, oIPhysicObject const* object,
	oCVec3 const& point, oCVec3 const& normal, oCVec3& outNormal) const
{
	oCK7EntityCpntPhysicSettings const& s = Settings();
	// Sliding off is for an entity that did not climb and hardly moved this frame (a square length
	// of 0.001 is about 0.03), touched well above its position. Any other contact grips.
	if (raise > 0.f || move.GetSquareNorm() > 0.001f || point.m_fY <= contact.m_fY + s.m_fNoGripMinHitHeight)
		return false;
	bool const noSlide = _HasNoSlide(object, point);
	float const cosNoSlide = std::cos(s.m_fMaxSlopeAngleNoSlide);
	if (normal.m_fY <= c_fNoLength || (noSlide && normal.m_fY < cosNoSlide))
	{
		outNormal = normal;
		return true;
	}
	oCMatrix4 frame = oCMatrix4::Identity;
	// A normal along Y cannot be paired with Y as the up direction, so Z stands in for it.
	frame.SetRotationFromAtBestUp(normal, normal.IsCollinearToY() ? oCVec3(0.f, 0.f, 1.f) : oCVec3(0.f, 1.f, 0.f));
	oCVec3 const a = frame.GetRight(), b = frame.GetUp();
	oCVec3 const offsets[4] = {a, a * -1.f, b, b * -1.f};
	oCVec3 probes[4];
	bool allHit = true;
	// Starts from the contact's own normal, so probes that miss cannot make the ground look
	// flatter or steeper.
	oCVec3 steepest = normal;
	for (unsigned i = 0; i < 4; ++i)
	{
		oCVec3 const base = point + offsets[i] * 0.1f;
		oCVec3 const start = base + offsets[i] * g_cfSweepTestNoGripRayStartDeltaRadius + normal * 0.04f;
		oCVec3 const end = base + oUnit(base - start);
		bool const hit = _RayCast(start, end, nullptr, &probes[i], nullptr);
		allHit = allHit && hit;
		if (hit && probes[i].m_fY < steepest.m_fY)
			steepest = probes[i];
	}
	// The ground counts as one flat face only if all four rays hit and each pair of their normals
	// agrees; a single miss already means an edge.
	bool planar = allHit;
	for (unsigned i = 0; planar && i < 4; ++i)
		for (unsigned j = i + 1; planar && j < 4; ++j)
			planar = probes[i].Dot(probes[j]) >= g_cfSweepTestNoGripNormalEqualDotDelta;
	bool slide;
	if (steepest.m_fY <= c_fNoLength)
		slide = true;
	else if (noSlide)
		slide = steepest.m_fY < cosNoSlide;
	else
		slide = !planar && steepest.m_fY < std::cos(s.m_fMaxSlopeAngle);
	if (slide)
		outNormal = steepest;
	return slide;
}

// The fall height is measured from probeFrom, which may differ from the new position: the vertical
// phase passes the reached point less its climb. The fall speed is kept, so the fall goes on.
void oCK7EntityCpntPhysic::_SweepAirborne(oCVec3 const& position, oCVec3 const& probeFrom)
{
	GrabEntity().SetPosition(position);
	m_bOnGround = false;
	_ResetGroundFlags();
	m_fFallHeight = _SweepTestComputeFallHeightFromPosition(probeFrom);
}

// m_v3GroundNormal must already hold the sweep's normal, since the face probe here refines it.
// m_v3LastValidPosition must still be the position before the landing: it is the base for the step
// height and for the anti-jitter test.
void oCK7EntityCpntPhysic::_SweepLand(
	oCVec3 const& contact, oIPhysicObject* object, oCVec3 const& point, oCVec3 const& lastMove, float raise, float stepDown)
{
	oCVec3 y = contact + oCVec3(0.f, c_fLandingLift, 0.f);
	_SweepTestTryToFindTheCollidedFaceNormal_2(lastMove, point, m_v3GroundNormal);
	oCVec3 const& last = m_v3LastValidPosition;
	// An upright or disallowed normal gets a second try with the vertical ray; if that misses too,
	// the entity is nudged off the surface along the normal.
	if (m_v3GroundNormal.m_fY <= c_fNoLength || !_IsSlopeAllowedForStepping_2(last, object, point, m_v3GroundNormal))
		if (!_SweepTestTryToFindABetterGroundNormal(y, raise, stepDown, m_v3GroundNormal))
			y += m_v3GroundNormal * c_fSweepBackOff;
	m_bOnGround = true;
	if (object)
	{
		m_uGroundUserFlags = oK7PhysicsUtils::GetUserFlags(*object, y).GetValue();
		m_iGroundSurfaceFlag = oK7PhysicsUtils::GetSurfaceFlag(*object, y);
		m_oGroundFilter = object->GetFilter();
	}
	m_fFallHeight = 0.f;
	m_fFallSpeed = 0.f;
	// Anti-jitter: a landing next to where the entity stood keeps it there.
	float const dx = std::fabs(last.m_fX - y.m_fX), dz = std::fabs(last.m_fZ - y.m_fZ), dh = std::fabs(last.m_fY - y.m_fY);
	// The squared test narrows the square to a circle: dx = dz = 0.0008 passes the first two
	// tests, but 0.00000128 exceeds 0.000001, so the entity moves.
	if (dx <= c_fNoLength && dz <= c_fNoLength && dx * dx + dz * dz <= c_fNoLength * c_fNoLength && dh != 0.f && dh < c_fLandingLift)
		y = last;
	GrabEntity().SetPosition(y);
}

// Works from the gap between m_v3LastValidPosition and the entity's position, so the other
// components must have moved the entity before this runs. Each iteration has a horizontal phase,
// then either a slide that starts the next iteration or a vertical phase that places the entity.
void oCK7EntityCpntPhysic::_UpdateSweepTest_2(float gravity, float stepDown, oSTime const& time)
{
	oCK7EntityCpntPhysicSettings const& s = Settings();
	float const dt = time.m_fDelta;
	oCEntity& entity = GrabEntity();
	_UpdateBump(dt);
	// A reference, so each write to last in the loop moves m_v3LastValidPosition itself, which
	// _SweepLand reads; its final value is where the next frame starts.
	oCVec3& last = m_v3LastValidPosition;
	oCVec3 const move = entity.GetPosition() - last;
	float len = oIsZero(move) ? 0.f : move.GetNorm();
	oCVec3 dir = len > 0.f ? move / len : oCVec3(0.f, 0.f, 0.f);
	float dy = _ComputeGravityMove(gravity, dt);
	if (!m_pCollisionVolume || !m_pCollisionVolume->GetPhysicObject())
		return;
	float const cosSlope = std::cos(s.m_fMaxSlopeAngle);
	// A carried entity's vertical phase only comes down by the frame's fall:
	// no probe under the feet that would land it where it rose from.
	float const downReach = std::min(dy, -stepDown) - (m_bCarried ? 0.f : c_fProbeBelowFeet);
	// A slide keeps the height it climbed to; the next vertical phase comes
	// down by it too, and every step decision and climb counts it, or each
	// slide along a wall would leave the entity higher and it would climb
	// the wall frame by frame.
	float lifted = 0.f;
	for (unsigned iteration = 1; iteration <= c_uMaxIterations && (dy < 0.f || len > 0.f); ++iteration)
	{
		// --- horizontal phase: a reached point, the climb and what is left
		oCVec3 e = last + dir * len;
		// The first iteration follows the slope only when m_bMoveAlongSlopeActive is set; later
		// ones follow whatever ground the previous vertical phase found.
		if ((iteration > 1 || m_bMoveAlongSlopeActive) && m_bOnGround)
			_UpdateMoveEndAlongSlopeIfAllowed((m_uGroundUserFlags & (1u << oSK7PhysicsUserFlags::NoSlide)) != 0, m_v3GroundNormal, last, e);
		oCVec3 x = e;
		float raise = 0.f, remaining = 0.f;
		oCVec3 c, n, h;
		oIPhysicObject* o = nullptr;
		bool slid = false;
		if (_SweepTest(last, e, &c, &n, &o, &h))
		{
			oCVec3 f = n;
			_SweepTestTryToFindTheCollidedFaceNormal_2(e - last, h, f);
			// Against an upright face the climb starts just short of the contact, otherwise from
			// where the move began.
			oCVec3 const stepStart = f.m_fY <= c_fNoLength ? oPulledBack(last, c, c_fSweepBackOff) : last;
			// Earlier slides have used up part of the step: with a step height of 0.4 and 0.3
			// already lifted, 0.1 is left. Heights are judged from ground, which leaves the lift
			// out.
			oCVec3 const top = stepStart + oCVec3(0.f, std::max(0.f, s.m_fStepHeight - lifted), 0.f);
			oCVec3 const ground(stepStart.m_fX, stepStart.m_fY - lifted, stepStart.m_fZ);
			oCVec3 u = top, cu;
			if (_SweepTest(stepStart, top, &cu, nullptr, nullptr, nullptr))
				u = oPulledBack(stepStart, cu, c_fSweepBackOff);
			raise = u.m_fY - stepStart.m_fY;
			oCVec3 const t = e + oCVec3(0.f, raise, 0.f);
			oCVec3 slideNormal = f, slideFrom = u;
			bool reached = false;
			oCVec3 c2, n2, h2;
			oIPhysicObject* o2 = nullptr;
			// The same move is tried again at the climbed height. A hit low and flat enough to
			// step on counts as reached up to there; any other hit becomes the face to slide on.
			if (_SweepTest(u, t, &c2, &n2, &o2, &h2))
			{
				oCVec3 f2 = n2;
				_SweepTestTryToFindTheCollidedFaceNormal_2(t - u, h2, f2);
				if (h2.m_fY - ground.m_fY <= s.m_fStepHeight && (f2.m_fY >= cosSlope || _HasNoSlide(o2, h2)))
				{
					x = oPulledBack(u, c2, c_fSweepBackOff);
					reached = true;
				}
				else
				{
					slideNormal = f2;
					slideFrom = f2.m_fY <= c_fNoLength ? oPulledBack(u, c2, c_fSweepBackOff) : u;
				}
			}
			else
			{
				// With nothing ahead, the floor under the end decides. The probe undoes the climb
				// and the lift first: with a downReach of -0.5 and a raise of 0.4 it goes down
				// 0.9, which is 0.5 below the start.
				oCVec3 const down = t + oCVec3(0.f, downReach - raise - lifted, 0.f);
				oCVec3 c3, n3, h3;
				oIPhysicObject* o3 = nullptr;
				if (!_SweepTest(t, down, &c3, &n3, &o3, &h3))
					reached = true;
				else
				{
					oCVec3 f3 = n3;
					_SweepTestTryToFindTheCollidedFaceNormal_2(down - t, h3, f3);
					reached = h3.m_fY <= ground.m_fY || _IsSlopeAllowedForStepping_2(ground, o3, h3, f3);
				}
				if (reached)
					x = t;
			}
			if (reached)
				remaining = len;
			else
			{
				// Slide on the face from its start, keeping the raised height.
				oCVec3 gh = oUnit(oCVec3(slideNormal.m_fX, 0.f, slideNormal.m_fZ));
				if (gh.IsNull())
					gh = oUnit(oCVec3(f.m_fX, 0.f, f.m_fZ));
				// The last iteration may not slide, so it ends in a vertical phase; the entity
				// then stays at the start of the step without this iteration's climb.
				if (iteration == c_uMaxIterations || gh.IsNull())
				{
					x = stepStart;
					raise = 0.f;
				}
				else
				{
					oCVec3 const unprojected = t - slideFrom;
					oCVec3 r = unprojected;
					// Only the part going into the wall is removed: (0.3, 0, 0.4) against a wall
					// facing (-1, 0, 0) leaves (0, 0, 0.4).
					if (r.Dot(gh) < 0.f)
						r = r - gh * r.Dot(gh);
					if (r.GetNorm() < c_fMinSlide)
					{
						// A head-on move leaves nothing to slide along, so the horizontal
						// perpendicular is taken: (0.3, 0, 0) gives (0, 0, -0.3), then cut to the
						// minimum length.
						if (oIsZero(r))
						{
							oCVec3 tangent(unprojected.m_fZ, 0.f, -unprojected.m_fX);
							if (tangent.Dot(r) < 0.f)
								tangent = tangent * -1.f;
							r = tangent;
						}
						r = oUnit(r) * c_fMinSlide;
					}
					last = slideFrom + gh * c_fSweepBackOff;
					lifted += raise;
					float const rl = r.GetNorm();
					bool const none = rl < c_fNoLength || oIsZero(r);
					dir = none ? oCVec3(0.f, 0.f, 0.f) : r / rl;
					len = none ? 0.f : rl;
					slid = true;
				}
			}
		}
		if (slid)
			continue;

		// --- vertical phase from x
		raise += lifted;
		lifted = 0.f;
		oCVec3 const k = x - last;
		float const kl = k.GetNorm();
		if (kl >= c_fNoLength && !oIsZero(k))
		{
			dir = k / kl;
			// What the phase covered is spent: 0.2 of 0.5 leaves 0.3 for the next iteration. After
			// an unobstructed sweep remaining is 0, so the horizontal move ends here.
			len = std::max(0.f, remaining - kl);
		}
		else
		{
			dir = oCVec3(0.f, 0.f, 0.f);
			len = 0.f;
		}
		// With x at height 1.4, a raise of 0.4 and a downReach of -0.3, the sweep ends at 0.7,
		// which is 0.3 below the height before the climb.
		oCVec3 const b(x.m_fX, x.m_fY + downReach - raise, x.m_fZ);
		oCVec3 cv, hv;
		oIPhysicObject* ov = nullptr;
		// The sweep writes its normal straight into m_v3GroundNormal, where the grip test and
		// _SweepLand expect it.
		if ((m_bCarried && b.m_fY >= x.m_fY) || !_SweepTest(x, b, &cv, &m_v3GroundNormal, &ov, &hv))
			_SweepAirborne(b, x - oCVec3(0.f, raise, 0.f));
		else
		{
			oCVec3 m;
			if (!_MustNotGripOnCollision(move, raise, cv, ov, hv, m_v3GroundNormal, m))
				_SweepLand(cv, ov, hv, b - x, raise, stepDown);
			else
			{
				// Slide down the contact, at most c_uMaxSlideDowns sweeps.
				oCVec3 q = b;
				for (unsigned slides = 1;; ++slides)
				{
					oCVec3 const v = q - cv;
					oCVec3 const start = cv + m * c_fSweepBackOff;
					oCVec3 const& g = m_v3GroundNormal;
					oCVec3 vp = v - g * v.Dot(g);
					m = oUnit(m);
					if (!m.IsNull() && !m.IsCollinearToY() && !oIsZero(vp))
					{
						oCVec3 right, up;
						oCVec3::BuildBaseFromAtBestUp(right, up, m, oCVec3(0.f, 1.f, 0.f));
						// Dropping the sideways part turns the slide straight down the steepest
						// line of the contact; the length is restored below, so no distance is
						// lost to the projection.
						vp = oUnit(up * vp.Dot(up) + m * vp.Dot(m)) * vp.GetNorm();
					}
					if (!oIsZero(vp))
						vp = vp.GetNormalized() * std::max(vp.GetNorm(), v.GetNorm());
					q = start + vp;
					oCVec3 cs, hs;
					oIPhysicObject* os = nullptr;
					if (!_SweepTest(start, q, &cs, &m_v3GroundNormal, &os, &hs))
					{
						// Nothing stops the slide, yet the object just left still counts as ground
						// if it carries ForceSlide.
						if (ov && oK7PhysicsUtils::GetUserFlags(*ov, hv).GetFlag(oSK7PhysicsUserFlags::ForceSlide))
							_SweepLand(q, ov, hv, q - start, raise, stepDown);
						else
							_SweepAirborne(q, q);
						break;
					}
					if (slides >= c_uMaxSlideDowns || !_MustNotGripOnCollision(move, raise, cs, os, hs, m_v3GroundNormal, m))
					{
						_SweepLand(cs, os, hs, q - start, raise, stepDown);
						break;
					}
					cv = cs;
					hv = hs;
					ov = os;
				}
			}
		}
		oCVec3 const p = entity.GetPosition();
		float const rise = p.m_fY - x.m_fY;
		// The fall already made is taken off: -0.5 after a descent of 0.2 leaves -0.3, and a
		// deeper descent leaves 0. A height change under 0.001 ends the fall, so resting on ground
		// does not use up the iterations.
		dy = std::fabs(rise) < c_fNoLength ? 0.f : std::min(0.f, dy - std::min(0.f, rise));
		last = p;
	}
}
