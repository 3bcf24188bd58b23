// The arena camera's framing: midpoint, limit clamp, no-move zones, spring,
// placement, rail, and the two-player search over trial placements.

#include <algorithm>
#include <cmath>

#include "Basis/oCamera.h"
#include "Engine/App/oGame.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Scene/oGameScene.h"
#include "GameEntity/oEntity.h"
#include "Math/Geometry/oLine3d.h"
#include "Math/Geometry/oPlane.h"
#include "Tarn/Cameras/oK7CameraArenaGo.h"
#include "Tarn/Cameras/oK7CameraLimitGo.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/oUIWindow.h"

namespace
{
	// Squared lengths this small count as zero vectors.
	constexpr float c_fZeroSquare = 3e-6f;
	constexpr float c_fRadToDeg = 57.29578f;

	bool oFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }

	// What the camera knows of one hero.
	struct oSCameraHero
	{
		bool m_bPresent = false;
		// Stays at the origin for an absent hero, so test m_bPresent before reading it.
		oCVec3 m_v3Pos = oCVec3(0.f, 0.f, 0.f);
		bool m_bFirstPad = false;
		bool m_bTwoPlayers = false; // the controller's co-op mode
	};

	// The scene's registered heroes. While none is registered, the level's
	// stand-in hero (a placed object named "Hero") is hero 1, on the first
	// pad, in solo play.
	bool oGatherHeroes(oCGameScene const* scene, oSCameraHero (&heroes)[2])
	{
		// Clearing both entries first means a false return still leaves them absent;
		// _ComputeMidPoint ignores the result and relies on that.
		heroes[0] = heroes[1] = oSCameraHero();
		oCK7GameScene* game = oK7KindCast<oCK7GameScene>(const_cast<oCGameScene*>(scene));
		if (!game)
			return false;
		bool any = false;
		for (unsigned h = 0; h < 2; ++h)
		{
			oSK7HeroSlot const& slot = h == 0 ? game->GrabBrannic() : game->GrabGorvald();
			if (!slot.m_pEntity || !slot.m_pController)
				continue;
			heroes[h].m_bPresent = any = true;
			heroes[h].m_v3Pos = slot.m_pController->GetHeroSmoothedPositionForArenaCameraMidpoint(false);
			heroes[h].m_bFirstPad = slot.m_pController->m_bHasFirstPad;
			heroes[h].m_bTwoPlayers = slot.m_pController->m_bTwoPlayersMode;
		}
		if (any || game->GrabBrannic().m_pEntity || game->GrabGorvald().m_pEntity)
			return any;
		if (oCGameObject const* standIn = game->FindGameObjectByName(oCTStrLiteral<char>("Hero")))
		{
			// m_bTwoPlayers keeps its false default, which sends _ComputeMidPoint down its solo
			// branch.
			heroes[0].m_bPresent = heroes[0].m_bFirstPad = true;
			heroes[0].m_v3Pos = standIn->GetPos();
			return true;
		}
		return false;
	}

	// Unit vector from the look-at point to the camera. Yaw 0 points along +Z and a positive pitch
	// lifts the camera: yaw 0 and pitch π/6 give (0, 0.5, 0.87), so at distance 20 the camera
	// stands 10 up and 17.3 out.
	oCVec3 oViewDir(float yaw, float pitch)
	{
		return oCVec3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
	}

	// The same view as another camera (what a framing update writes).
	void oCopyView(oCCamera const& from, oCCamera& to)
	{
		to.SetPos(from.GetPosition());
		to.SetLookAt(from.GetTarget(), true);
		// Roll is carried by the required up vector alone; without this copy a stored view of a
		// rolled camera would come back level.
		to.SetRequiredUp(from.GetRequiredUp());
		to.SetHeightFovInDegree(from.GetHeightFovInDegree());
		to.SetNear(from.GetNear());
		to.SetFar(from.GetFar());
	}
} // namespace

bool oCK7CameraArenaGo::_HasHeroes() const
{
	oSCameraHero heroes[2];
	return oGatherHeroes(GetScene(), heroes);
}

// Sums the segment normals weighted by segment length, so many short segments do not outweigh one
// long one. Length 3 with normal (0, 0, 1) and length 1 with normal (1, 0, 0) sum to (1, 0, 3),
// normalized to about (0.32, 0, 0.95). Normals that cancel out give a near-zero vector, which the
// rail projection rejects.
oCVec3 oCK7CameraArenaGo::ComputeAverageNormalXZ(oCLine3d const& line)
{
	oCVec3 sum(0.f, 0.f, 0.f);
	for (unsigned i = 0; i < line.GetSegmentsCount(); ++i)
	{
		oCVec3 normal;
		if (line.TryToComputeSegmentNormalXZ(i, normal))
			sum += normal * line.ComputeSegmentNorm(i);
	}
	if (sum.GetSquareNorm() > c_fZeroSquare)
		sum.Normalize();
	return sum;
}

// GameStart calls this before _InitState, whose rail query already reads these normals in
// AverageNormal mode. Without a rail both are zero.
void oCK7CameraArenaGo::_ComputeRailNormals()
{
	oCCurve3dGo const* rail = m_oRail.Get();
	m_oState.m_v3ControlNormal = rail ? ComputeAverageNormalXZ(rail->GetControlLine()) : oCVec3(0.f, 0.f, 0.f);
	m_oState.m_v3CurveNormal = rail ? ComputeAverageNormalXZ(rail->GetCurveLine()) : oCVec3(0.f, 0.f, 0.f);
}

// One present hero outside co-op is enough for the solo branch, where a and b are ignored and the
// hero on the first pad is followed. In co-op the given pair replaces the heroes' own positions.
// With no hero the result is just m_v3TargetOffset, which can happen when GameStart runs
// _InitState; SetCameraStageActive repeats the setup once a hero exists.
oCVec3 oCK7CameraArenaGo::_ComputeMidPoint(oCVec3 const* a, oCVec3 const* b) const
{
	oSCameraHero heroes[2];
	oGatherHeroes(GetScene(), heroes);
	oCVec3 point(0.f, 0.f, 0.f);
	bool const solo = (heroes[0].m_bPresent && !heroes[0].m_bTwoPlayers) || (heroes[1].m_bPresent && !heroes[1].m_bTwoPlayers);
	if (solo)
	{
		if (heroes[0].m_bPresent && heroes[0].m_bFirstPad)
			point = heroes[0].m_v3Pos;
		else if (heroes[1].m_bPresent && heroes[1].m_bFirstPad)
			point = heroes[1].m_v3Pos;
	}
	else if (a && b)
		point = (*a + *b) * 0.5f;
	else
	{
		unsigned count = 0;
		for (oSCameraHero const& hero : heroes)
			if (hero.m_bPresent)
			{
				point += hero.m_v3Pos;
				++count;
			}
		if (count)
			point = point * (1.f / float(count));
	}
	return point + m_v3TargetOffset;
}

void oCK7CameraArenaGo::_InitState()
{
	// Set ahead of _ReinitFrom, which needs the distance to find the camera's place on the rail.
	m_oState.m_fDist = m_fNominalDist;
	m_fPlayer1Margin = 0.f;
	m_oState.m_fRailAbscissa = 0.f;
	// Critical damping for a unit mass: a stiffness of 25 gives 10, and the target closes in
	// without swinging past. The value is derived here and not in the spring step, so a stiffness
	// changed during play keeps its old damping until the next _InitState.
	m_oState.m_fDamping = 2.f * std::sqrt(std::max(m_fSpringStiffness, 0.f));
	m_oState.m_v3Mid = _ComputeMidPoint(nullptr, nullptr);
	_ReinitFrom(m_oState.m_v3Mid);
}

// Puts the whole follow chain at rest on the clamped target: no velocity, both no-move zones
// centred on it, and the rail abscissa found afresh. A field added to the state that carries over
// between frames most likely needs its reset here too.
void oCK7CameraArenaGo::_ReinitFrom(oCVec3 const& target)
{
	oSK7ArenaCameraState& st = m_oState;
	// Equal current and previous points mean the next spring step sees no target movement of its
	// own.
	st.m_v3Wanted = st.m_v3Unclamped = st.m_v3PrevUnclamped = target;
	st.m_bHeld = false;
	_ClampCameraTargetWithK7Limits(st.m_v3Wanted);
	st.m_v3Smoothed = st.m_v3Wanted;
	st.m_v3Velocity = oCVec3(0.f, 0.f, 0.f);
	st.m_v3ZoneCentre = st.m_v3Wanted;
	st.m_fRailAbscissa = 0.f;
	oCVec3 onRail;
	float abscissa = 0.f;
	oCVec3 const eye = st.m_v3Wanted + oViewDir(m_fYaw, m_fPitch) * st.m_fDist;
	if (_ComputeCameraPositionOnRail(st.m_v3Wanted, eye, onRail, abscissa))
		st.m_fRailAbscissa = abscissa;
	st.m_v3RailZoneCentre = st.m_v3Wanted;
}

void oCK7CameraArenaGo::_ClampCameraTargetWithK7Limits(oCVec3& target)
{
	// Cleared even when limits are off, or the lower speed limit of an earlier hold would linger.
	m_oState.m_bHeld = false;
	oCK7GameScene const* scene = _Scene();
	if (!m_bUseLimits || !scene)
		return;
	// Each line gets this same untouched entry point together with the target as already moved by
	// the lines before it, so the order of the list can change the result.
	oCVec3 const entry = target;
	// The most recently registered line first.
	for (oCK7CameraLimitGo const* limit = scene->GetCameraLimits().m_pLast; limit; limit = limit->m_pPrev)
		if (limit->ClampTarget(entry, target))
			m_oState.m_bHeld = true;
}

// Moves the smoothed point towards the wanted one with a damped spring, then caps the distance
// covered in this call. A delta that is zero, negative or not finite changes nothing.
void oCK7CameraArenaGo::_UpdateCameraTargetPositionAndSpeed(oCVec3 const& wanted, oCVec3& smoothed, oCVec3& velocity, float dt)
{
	oCVec3 const start = smoothed;
	float const stiffness = m_fSpringStiffness, damping = m_oState.m_fDamping;
	if (!(dt > 0.f) || !std::isfinite(dt))
		return;
	float remaining = dt;
	while (remaining > 0.f)
	{
		// Long frames are cut into short steps because an explicit spring step grows unstable with
		// its length. Were the largest step 0.01, a delta of 0.025 would run as 0.01, 0.01 and
		// 0.005.
		float const h = std::min(remaining, c_fMaxSpringStep);
		// The velocity is updated first and the position then uses the new value; this order
		// (semi-implicit Euler) is more stable than moving with the old velocity.
		velocity = velocity + ((wanted - smoothed) * stiffness - velocity * damping) * h;
		smoothed = smoothed + velocity * h;
		remaining -= h;
	}
	// A spring only nears its rest: once within a tenth of a millimetre and
	// nearly still it is put on it, so a camera at rest stands still to the
	// bit (no creeping that makes fine detail such as grass shimmer) and
	// ends where a teleport would have put it.
	if ((wanted - smoothed).GetSquareNorm() <= c_fSettleDistance * c_fSettleDistance &&
		velocity.GetSquareNorm() <= c_fSettleSpeed * c_fSettleSpeed)
	{
		smoothed = wanted;
		velocity = oCVec3(0.f, 0.f, 0.f);
	}
	oCVec3 const moved = smoothed - start;
	float const square = moved.GetSquareNorm();
	// Moves under about 1.7 mm skip the cap, which also keeps the division below away from zero.
	if (square <= c_fZeroSquare)
		return;
	float limit = dt * m_fMaxTargetSpeed;
	// While a limit line holds the target, the limited speed applies, but only if it is the lower
	// of the two.
	if (m_bUseLimits && m_oState.m_bHeld && m_fLimitedMaxTargetSpeed < m_fMaxTargetSpeed)
		limit = dt * m_fLimitedMaxTargetSpeed;
	oCVec3 const dir = moved * (1.f / std::sqrt(square));
	// How far the raw target itself moved along the same direction, scaled by the follow factor.
	// It can raise the cap so that a fast hero does not outrun the camera: at a delta of 0.02 and
	// a top speed of 5 the cap is 0.1, but an own movement of 0.15 lifts it to 0.15.
	float const own = (m_oState.m_v3Unclamped - m_oState.m_v3PrevUnclamped).Dot(dir) * c_fTargetFollowFactor;
	float const most = std::max(limit, own);
	if (std::sqrt(square) > most)
	{
		smoothed = start + dir * most;
		// The velocity is rewritten to match the shortened move; otherwise the spring would store
		// speed it was not allowed to use and lunge later.
		velocity = dir * (most / dt);
	}
}

// Chooses the line that is searched. The final position is taken from the curve line either way.
oCLine3d const* oCK7CameraArenaGo::_RailQueryLine() const
{
	oCCurve3dGo const* rail = m_oRail.Get();
	if (!rail)
		return nullptr;
	return m_bRailUseControlLine ? &rail->GetControlLine() : &rail->GetCurveLine();
}

// Finds a length along the query line, converts it to a length on the curve, adds the offset and
// reads the position there. On false, onRail and abscissa are left unwritten and the callers keep
// what they had.
bool oCK7CameraArenaGo::_ComputeCameraPositionOnRail(oCVec3 const& lookAt, oCVec3 const& position, oCVec3& onRail, float& abscissa) const
{
	oCCurve3dGo const* rail = m_oRail.Get();
	oCLine3d const* line = _RailQueryLine();
	// An empty rail gives no position (never the origin).
	if (!rail || !line || line->GetPointsCount() < 2 || rail->GetCurveLine().GetPointsCount() == 0)
		return false;
	oCLine3d const& curve = rail->GetCurveLine();
	float length = 0.f;
	switch (m_eRailMode)
	{
	case oSRailMode::ViewLine:
	case oSRailMode::AverageNormal:
	case oSRailMode::FixedAngle:
	{
		oCVec3 u(0.f, 0.f, 0.f);
		if (m_eRailMode == oSRailMode::ViewLine)
			u = oCVec3(position.m_fX - lookAt.m_fX, 0.f, position.m_fZ - lookAt.m_fZ);
		else if (m_eRailMode == oSRailMode::AverageNormal)
		{
			oCVec3 const n = m_bRailUseControlLine ? m_oState.m_v3ControlNormal : m_oState.m_v3CurveNormal;
			// Flips the normal so that it points from the look-at point to the camera's side. With
			// the look-at at the origin, the camera at z = 10 and n = (0, 0, -1), the dot product
			// is 10, so u becomes (0, 0, 1).
			u = (lookAt - position).Dot(n) >= 0.f ? n * -1.f : n;
		}
		else
			u = oCVec3(std::sin(m_fRailProjectionAngle), 0.f, std::cos(m_fRailProjectionAngle));
		// Catches a camera straight above its look-at point in ViewLine mode, and a rail without a
		// usable average normal.
		if (u.GetSquareNorm() <= c_fZeroSquare)
			return false;
		u.Normalize();
		float const r = oCVec3(position.m_fX - lookAt.m_fX, 0.f, position.m_fZ - lookAt.m_fZ).GetNorm();
		oCVec3 point;
		// The segment reaches 10000 times the horizontal camera distance both ways, so it acts as
		// an endless line through the look-at point: at distance 20 it runs 200000 each way.
		if (!line->ComputeNearestPointToSegmentWithX0Z(lookAt - u * (r * 10000.f), lookAt + u * (r * 10000.f), point, &length))
			return false;
		break;
	}
	case oSRailMode::Nearest:
	{
		// This mode depends on the look-at point alone; the camera's free position plays no part.
		oCLine3dPosition at;
		line->GetNearestPointX0Z(lookAt, at);
		length = line->ComputeLengthFromPosition(at);
		break;
	}
	default:
		return false;
	}
	if (m_bRailUseControlLine)
	{
		// Control and curve lines differ in length, so the hit is carried over as a fraction: 10
		// along a control line of 40 becomes 9 on a curve of 36. A control line of no length maps
		// to the start.
		float const control = line->GetTotalLength();
		length = (control > 0.f ? length / control : 0.f) * curve.GetTotalLength();
	}
	abscissa = length + m_fRailOffset;
	onRail = curve.ComputePositionAtLength(abscissa);
	return true;
}

void oCK7CameraArenaGo::_StickCameraPositionToRail(oCVec3& lookAt, oCVec3& position, float& abscissa, float dt, bool jump)
{
	oCCurve3dGo const* rail = m_oRail.Get();
	if (!rail)
		return;
	oCVec3 const position0 = position, lookAt0 = lookAt;
	oCVec3 onRail;
	float found = 0.f;
	if (_ComputeCameraPositionOnRail(lookAt, position, onRail, found))
	{
		if (!m_bRailSmooth || jump)
		{
			abscissa = found;
			position = onRail;
		}
		else
		{
			// The smooth mode slides along the curve at a limited speed instead of jumping. From
			// abscissa 10 to a found 12 in 0.02 s would need a speed of 100; with a maximum of 5
			// it advances 0.1. A zero delta holds the place.
			float v = dt > 0.f ? (found - abscissa) / dt : 0.f;
			v = std::clamp(v, -m_fRailMaxSpeed, m_fRailMaxSpeed);
			abscissa += dt * v;
			position = rail->GetCurveLine().ComputePositionAtLength(abscissa);
		}
	}
	// Shifting the look-at point by the camera's own displacement keeps the view direction; with
	// the flag off the camera turns towards the unmoved point instead.
	if (m_bMoveLookAtWithRail)
		lookAt = lookAt0 + (position - position0);
}

float oCK7CameraArenaGo::_ComputeFovInRadians()
{
	if (oIGame const* game = GetGame())
	{
		oCUIDesktop const* desktop = game->GetDesktop();
		oCGameUiDesktop const* ui = game->GetGameUiDesktop();
		int const top = desktop ? desktop->GetRect().m_i2Size.m_iY : 0;
		int const root = ui ? ui->GetRootRect().m_i2Size.m_iY : 0;
		// A minimized window has no height: the last valid ratio stands.
		if (top > 0 && root > 0)
			m_fLastRatio = float(top) / float(root);
	}
	return 2.f * std::atan(std::tan(m_fFov * 0.5f) * m_fLastRatio);
}

// One full placement from m_v3Wanted: limits, no-move zones, optional reset, spring, rail, roll
// and offset, in that order. The caller must have set m_v3Mid and m_v3Wanted first. Besides the
// camera it advances m_oState, so running it twice in a frame without restoring the state moves
// the spring twice.
void oCK7CameraArenaGo::_ApplyCurParamToCam(oSTime const& time, oCCamera& camera, bool reinit)
{
	oCK7GameScene* scene = _Scene();
	bool const teleport = scene && scene->GetTeleportCameraFlag();
	bool const twoPlayers = scene && scene->Get2PlayersMode();
	oSK7ArenaCameraState& st = m_oState;
	// Kept before limits and zones change the target, so the spring's speed cap is measured
	// against the raw movement.
	st.m_v3Unclamped = st.m_v3Wanted;
	_ClampCameraTargetWithK7Limits(st.m_v3Wanted);
	if (m_bNoMoveZone && !twoPlayers)
	{
		oCVec3& z = st.m_v3ZoneCentre;
		oCVec3 const& w = st.m_v3Wanted;
		// The centre moves only as far as needed to keep the target within the zone. With centre 0
		// and half size 2, a target at 1 leaves it at 0 and a target at 3 pulls it to 1.
		z.m_fX = std::clamp(z.m_fX, w.m_fX - m_fNoMoveZoneHalfXZ, w.m_fX + m_fNoMoveZoneHalfXZ);
		z.m_fZ = std::clamp(z.m_fZ, w.m_fZ - m_fNoMoveZoneHalfXZ, w.m_fZ + m_fNoMoveZoneHalfXZ);
		// Above and below look swapped because the clamp is on the centre: a target at most
		// "above" over the centre means a centre at least target minus "above".
		z.m_fY = std::clamp(z.m_fY, w.m_fY - m_fNoMoveZoneAbove, w.m_fY + m_fNoMoveZoneBelow);
		st.m_v3Wanted = z;
	}
	if (m_oRail.Get() && m_bRailNoMoveZone && !twoPlayers)
	{
		oCVec3& r = st.m_v3RailZoneCentre;
		oCVec3 const& w = st.m_v3Wanted;
		r.m_fX = std::clamp(r.m_fX, w.m_fX - m_fRailNoMoveZoneHalfX, w.m_fX + m_fRailNoMoveZoneHalfX);
		r.m_fZ = std::clamp(r.m_fZ, w.m_fZ - m_fRailNoMoveZoneHalfZ, w.m_fZ + m_fRailNoMoveZoneHalfZ);
		// The rail zone has no slack in height. It starts from the first zone's result, so the two
		// add up.
		r.m_fY = w.m_fY;
		st.m_v3Wanted = r;
	}
	st.m_fDist = m_fNominalDist;
	if (reinit || teleport)
	{
		// Restarts from the midpoint, not from m_v3Wanted, which the old zone centres have already
		// bent. The spring call that follows then finds nothing to move.
		_ReinitFrom(st.m_v3Mid);
		// The flag survives a reinit placement on purpose of the two-player search: its trials
		// pass reinit as true, and the final placement still has to see the teleport.
		if (teleport && !reinit)
			scene->SetTeleportCameraFlag(false);
	}
	_UpdateCameraTargetPositionAndSpeed(st.m_v3Wanted, st.m_v3Smoothed, st.m_v3Velocity, time.m_fDelta);
	oCVec3 eye = st.m_v3Smoothed + oViewDir(m_fYaw, m_fPitch) * st.m_fDist;
	oCVec3 lookAt = st.m_v3Smoothed;
	_StickCameraPositionToRail(lookAt, eye, st.m_fRailAbscissa, time.m_fDelta, reinit || teleport);
	camera.SetPos(eye);
	camera.SetLookAt(lookAt, true);
	camera.SetHeightFovInDegree(_ComputeFovInRadians() * c_fRadToDeg);
	camera.SetRequiredUp(oCVec3(0.f, 1.f, 0.f));
	camera.SetNear(m_fNear);
	camera.SetFar(m_fFar);
	if (m_fRoll != 0.f)
		camera.SetRequiredUp(oCCamera::ComputeRollUp(m_fRoll, eye, lookAt));
	if (m_v3CamOffset.m_fX != 0.f || m_v3CamOffset.m_fY != 0.f || m_v3CamOffset.m_fZ != 0.f)
	{
		oCVec3 back = camera.GetPosition() - camera.GetTarget();
		back = back.GetSquareNorm() < 1e-7f ? oCVec3(0.f, 0.f, 1.f) : back.GetNormalized();
		oCVec3 const left = camera.GetLeftDir();
		// The offset is in camera axes: X against the left direction, Z away from the look-at
		// point, Y along their cross product. Eye and look-at shift together, so the view
		// direction does not change.
		oCVec3 const shift = left * -m_v3CamOffset.m_fX + back.Cross(left) * m_v3CamOffset.m_fY + back * m_v3CamOffset.m_fZ;
		eye += shift;
		lookAt += shift;
		camera.SetPos(eye);
		camera.SetLookAt(lookAt, true);
	}
	m_v3Pos = eye;
	// Built with the world's up, so m_qRot does not contain the roll.
	m_qRot = ComputeViewRotation(eye, lookAt);
	st.m_v3PrevUnclamped = st.m_v3Unclamped;
}

void oCK7CameraArenaGo::_GameUpdate1PlayerMode(oSTime const& time, oCCamera& camera, bool reinit)
{
	m_oState.m_v3Mid = _ComputeMidPoint(nullptr, nullptr);
	m_oState.m_v3Wanted = m_oState.m_v3Mid;
	_ApplyCurParamToCam(time, camera, reinit);
	// Leaves no margin behind for a later switch to two players.
	m_fPlayer1Margin = 0.f;
	m_uLastTrials = 0;
	if (oCK7GameScene* scene = _Scene(); scene && scene->GrabHud().IsCreated())
		scene->GrabHud().SetCharacterHintEnable(false);
}

// Player 1 is the hero on the first pad, whichever slot that is, and exactly one of the two must
// hold it; otherwise the result is false. A positive margin pushes both points apart along their
// line: 0 and 10 with margin 1 become -1 and 11.
bool oCK7CameraArenaGo::_TryToComputePlayer1AndPlayer2PositionsIf2PlayersMode(oCVec3& p1, oCVec3& p2, float margin) const
{
	oCK7GameScene const* scene = _Scene();
	if (!scene || !scene->Get2PlayersMode())
		return false;
	oSCameraHero heroes[2];
	oGatherHeroes(GetScene(), heroes);
	bool has1 = false, has2 = false;
	if (heroes[0].m_bPresent)
	{
		if (heroes[0].m_bFirstPad)
		{
			p1 = heroes[0].m_v3Pos;
			has1 = true;
		}
		else
		{
			p2 = heroes[0].m_v3Pos;
			has2 = true;
		}
	}
	if (heroes[1].m_bPresent)
	{
		if (!has1 && heroes[1].m_bFirstPad)
		{
			p1 = heroes[1].m_v3Pos;
			has1 = true;
		}
		else if (!has2)
		{
			if (heroes[1].m_bFirstPad)
				return false;
			p2 = heroes[1].m_v3Pos;
			has2 = true;
		}
	}
	if (!has1 || !has2)
		return false;
	oCVec3 const d = p2 - p1;
	if (margin > 0.f && d.GetSquareNorm() > c_fZeroSquare)
	{
		oCVec3 const u = d.GetNormalized();
		p1 = p1 - u * margin;
		p2 = p2 + u * margin;
	}
	return true;
}

// True when the line between the players leaves the view, with the visible part in cutA and cutB;
// aCut tells whether a's half was cut. False covers both "all in view" and "no usable line or
// frustum", and the caller treats them alike.
bool oCK7CameraArenaGo::_CheckLineIntersectionWithCameraFrustum(oCCamera const& camera, oCVec3 const& a, oCVec3 const& b,
	oCVec3& cutA, oCVec3& cutB, bool& aCut) const
{
	aCut = false;
	if ((b - a).GetSquareNorm() <= c_fZeroSquare)
		return false;
	oCFrustum frustum;
	camera.ComputeFrustum(frustum, ComputeViewportSize(GetGame()));
	unsigned const planes = frustum.GetCount();
	if (planes == 0)
		return false;
	auto inside = [&](oCVec3 const& x) {
		// Plane normals point outwards, so a point beyond any single plane is outside.
		for (unsigned i = 0; i < planes; ++i)
			if (frustum.GetPlane(i).m_v3Normal.Dot(x) > frustum.GetPlane(i).m_fDistance)
				return false;
		return true;
	};
	if (inside(a) && inside(b))
		return false;
	oCVec3 const mid = (a + b) * 0.5f;
	// Walks from the midpoint (t = 0) to an end (t = 1) and keeps the first plane met. For ends at
	// -10 and 10 and a plane at -6, t is 0.6 and the cut lands at -6.
	auto smallest = [&](oCVec3 const& end, float& best) {
		bool found = false;
		for (unsigned i = 0; i < planes; ++i)
		{
			float t;
			if (frustum.GetPlane(i).GetIntersectionWithLine(mid, end, t) && t >= 0.f && t <= 1.f && (!found || t < best))
			{
				best = t;
				found = true;
			}
		}
		return found;
	};
	float tA = 0.f, tB = 0.f;
	bool const foundA = smallest(a, tA), foundB = smallest(b, tB);
	aCut = foundA;
	if (!foundA && !foundB)
		return false;
	cutA = foundA ? mid + (a - mid) * tA : a;
	cutB = foundB ? mid + (b - mid) * tB : b;
	return true;
}

// Searches for a target that keeps both players in view: place, test the line between them against
// the frustum, shorten it from player 2's end, and try again up to c_uMaxTrials times. The trials
// snap into place; the accepted one is normally replayed from the snapshot with the caller's
// reinit, so the spring advances by one frame only.
void oCK7CameraArenaGo::_GameUpdate2PlayersMode(oSTime const& time, oCCamera& camera, bool reinit)
{
	oSK7ArenaCameraState const snapshot = m_oState;
	float const dt = time.m_fDelta;
	oCVec3 a, b;
	bool hasAB = false;
	m_uLastTrials = 0;
	auto place = [&](oCVec3 const* p, oCVec3 const* q, bool again) {
		m_oState.m_v3Mid = _ComputeMidPoint(p, q);
		m_oState.m_v3Wanted = m_oState.m_v3Mid;
		_ApplyCurParamToCam(time, camera, again);
	};
	// Lets player 1's extra margin shrink back at a fixed rate; a reinit drops it at once.
	auto decay = [&] { m_fPlayer1Margin = reinit ? 0.f : std::clamp(m_fPlayer1Margin - c_fPlayer1MarginRate * dt, 0.f, c_fPlayer1MarginMax); };
	for (unsigned n = 1; n <= c_uMaxTrials; ++n)
	{
		place(hasAB ? &a : nullptr, hasAB ? &b : nullptr, true);
		++m_uLastTrials;
		oCVec3 p1, p2;
		if (!_TryToComputePlayer1AndPlayer2PositionsIf2PlayersMode(p1, p2, c_fPlayersMargin))
			return; // the trial placement stands
		if (hasAB)
		{
			// From the second trial on, the shortened line replaces the real positions.
			p1 = a;
			p2 = b;
		}
		if ((p2 - p1).GetSquareNorm() <= c_fZeroSquare)
		{
			m_oState = snapshot;
			place(hasAB ? &a : nullptr, hasAB ? &b : nullptr, reinit);
			return;
		}
		oCVec3 const u = (p2 - p1).GetNormalized();
		oCVec3 q1, q2;
		bool p1Cut = false;
		if (!_CheckLineIntersectionWithCameraFrustum(camera, p1, p2, q1, q2, p1Cut))
		{
			// Both in view.
			m_oState = snapshot;
			// The margin changes on the first trial only, so its rate is per frame and not per
			// trial.
			if (n == 1)
				decay();
			// Moving player 1's end outwards pulls the midpoint to that side by half the margin:
			// ends 0 and 10 with margin 2 become -2 and 10, midpoint 4 instead of 5.
			p1 = p1 - u * m_fPlayer1Margin;
			place(&p1, &p2, reinit);
			return;
		}
		if (n == 1)
		{
			if (p1Cut)
				m_fPlayer1Margin = reinit ? c_fPlayer1MarginMax : std::clamp(m_fPlayer1Margin + c_fPlayer1MarginRate * dt, 0.f, c_fPlayer1MarginMax);
			else
				decay();
			p1 = p1 - u * m_fPlayer1Margin;
		}
		// The visible length, laid from player 1's side.
		a = p1;
		// With ends 0 and 20 and the view cutting player 2's side at 15, the visible length is 15;
		// b lands at 15 and the midpoint moves from 10 to 7.5, favouring player 1.
		b = p1 + u * (q1 - q2).GetNorm();
		hasAB = true;
		if (n == c_uMaxTrials)
		{
			m_oState = snapshot;
			place(&a, &b, reinit);
			return;
		}
	}
}

// Frames the scene at most once per time stamp and hands out the stored view otherwise. When the
// settings are unsound and no view is stored yet, the camera passed in is left untouched.
void oCK7CameraArenaGo::ApplyToCamera(oCCamera& camera)
{
	if (!m_bHeroesPresent)
		return;
	oCGameScene const* scene = GetScene();
	oSTime const time = scene ? scene->GetTime() : oSTime();
	// One framing per scene frame: a blend or a comparison asking again in
	// the frame sees the same view.
	if (m_bHasLastView && time.m_fCurrent == m_fLastFramingTime)
	{
		oCopyView(m_oLastView, camera);
		return;
	}
	if (!_IsPlacementSound())
	{
		if (m_bHasLastView)
			oCopyView(m_oLastView, camera);
		return;
	}
	// Everything a placement changes that must be undone if it fails; the margin, position and
	// rotation live outside m_oState and need their own copies.
	oSK7ArenaCameraState const before = m_oState;
	oCVec3 const pos = m_v3Pos;
	oCQuaternion const rot = m_qRot;
	float const margin = m_fPlayer1Margin;
	oCK7GameScene const* game = _Scene();
	if (game && game->Get2PlayersMode())
		_GameUpdate2PlayersMode(time, camera, false);
	else
		_GameUpdate1PlayerMode(time, camera, false);
	// The spring state is tested too: a bad velocity would feed into each later frame, even with a
	// valid camera now.
	if (!oFinite(camera.GetPosition()) || !oFinite(camera.GetTarget()) || !oFinite(m_oState.m_v3Smoothed) || !oFinite(m_oState.m_v3Velocity))
	{
		// A bad input somewhere: the last valid placement stands.
		m_oState = before;
		m_v3Pos = pos;
		m_qRot = rot;
		m_fPlayer1Margin = margin;
		if (m_bHasLastView)
			oCopyView(m_oLastView, camera);
		return;
	}
	oCopyView(camera, m_oLastView);
	m_bHasLastView = true;
	m_fLastFramingTime = time.m_fCurrent;
}

// Without a hero only m_bHeroesPresent changes, which makes ApplyToCamera do nothing. Activation
// with a hero rebuilds the state from the current midpoint.
void oCK7CameraArenaGo::SetCameraStageActive(bool active)
{
	if (!_HasHeroes())
	{
		m_bHeroesPresent = false;
		return;
	}
	m_bHeroesPresent = true;
	m_bStageActive = active;
	if (!active)
		return;
	_InitState();
	// Forces a new framing even if this scene frame was already framed, so the view from before
	// the activation is not copied out again.
	m_fLastFramingTime = -1.f;
	oCGameScene const* scene = GetScene();
	oSTime const time = scene ? scene->GetTime() : oSTime();
	// The view written here is thrown away; the run is for its side effects, which set m_oState,
	// m_v3Pos and m_qRot before the first real framing.
	oCCamera scratch;
	oCK7GameScene const* game = _Scene();
	if (game && game->Get2PlayersMode())
		_GameUpdate2PlayersMode(time, scratch, true);
	else
		_GameUpdate1PlayerMode(time, scratch, true);
}
