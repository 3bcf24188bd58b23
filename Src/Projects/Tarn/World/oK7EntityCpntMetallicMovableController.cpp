/*
 * Turns a magnetic hit into a push and plays that push out over the following frames. Hit picks
 * the direction and speed from where the stone stands, then raises the moving flag; PreUpdate runs
 * the update of the configured kind while that flag is up, and the update lowers it when the push
 * ends. Speed, direction flag and curve fraction are the state that passes between them, and each
 * position goes through the moving board. Link has to come first, since it captures the end
 * points, the value listeners and the pointers to the other components and the curve.
 */
#include "Tarn/World/oK7EntityCpntMetallicMovableController.h"

#include <algorithm>
#include <cmath>

#include "Game/Cameras/oCurve3dGo.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Body/oEntityCpntCollisionVolumeDetector.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7EntityCpntDolmarController.h"

namespace
{
	// Indexed by the stored kind, so the order has to follow the enum.
	char const* const c_aszMovableKinds[] = {"Binary Mono Directional", "Analog", "Curve Follow", "Line Follow"};
	// Ground and walls stop the analog object's probe.
	oCPhysicFilter const c_oMovableWallFilter(0xFFFF, 3);
	// A squared length: it equals about 1.7 mm, below which Hit does not normalise the binary
	// path's axis.
	constexpr float c_fMovableMinSq = 3e-6f;

	// Direction in the ground plane: (3, 5, 4) gives (0.6, 0, 0.8). A vector with no horizontal
	// part gives zero, which makes the dot products in Hit zero as well.
	oCVec3 oMovableFlatUnit(oCVec3 v)
	{
		v.m_fY = 0.f;
		float const sq = v.GetSquareNorm();
		return sq > 0.f ? v * (1.f / std::sqrt(sq)) : oCVec3(0.f, 0.f, 0.f);
	}
	// Keeps the height, unlike the flat version; a zero vector comes back unchanged instead of
	// being divided by zero.
	oCVec3 oMovableUnit(oCVec3 const& v)
	{
		float const sq = v.GetSquareNorm();
		return sq > 0.f ? v * (1.f / std::sqrt(sq)) : v;
	}
} // namespace

oCTStr<char> oSK7EntityCpntMetallicMovableKind::GetLabel(int value)
{
	return value >= 0 && value < Count ? oCTStr<char>(c_aszMovableKinds[value]) : oCTStr<char>();
}

// --- settings -------------------------------------------------------------------------------

void oCK7EntityCpntMetallicMovableControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Metallic Movable Controller"));
	meta.SetIcon(oIcons::K7Game);
	oCMetaClassCategory::Set(meta, oCMetaClassCategory(oCTStrLiteral<char>("Tarn Controller"), oIcons::K7Game));
}
oREGISTER_CLASS(oCK7EntityCpntMetallicMovableControllerSettings)

oCK7EntityCpntMetallicMovableControllerSettings::oCK7EntityCpntMetallicMovableControllerSettings()
	: m_oCurve(*this, static_cast<oCCurve3dGo*>(nullptr), oSGoPtrContext::Default)
{
	m_oReturnTime.SetOwnerAndDefaultValue(*this, 0.f);
	m_oMinSpeed.SetOwnerAndDefaultValue(*this, 1.f);
	m_oMaxSpeed.SetOwnerAndDefaultValue(*this, 2.f);
	m_oDeceleration.SetOwnerAndDefaultValue(*this, 0.5f);
	m_oBounceDamping.SetOwnerAndDefaultValue(*this, 0.3f);
	m_oCollisionDetectorPicker.SetOwner(*this);
	m_oCollisionDetectorPicker.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntCollisionVolumeDetectorSettings>::MetaClass(), false);
	for (oCEntityCpntPicker* picker : {&m_oMovingStatePicker, &m_oStoppedStatePicker})
	{
		picker->SetOwner(*this);
		picker->SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntStateSettings>::MetaClass(), false);
	}
}

oIMetaClass const* oCK7EntityCpntMetallicMovableControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntMetallicMovableController>::MetaClass();
}

bool oCK7EntityCpntMetallicMovableControllerSettings::Serialize(oISerializer& s)
{
	if (!oCK7EntityCpntHittableSettings::Serialize(s))
		return false;
	// Saving writes the current layout; loading follows the minor found in the record. A record of
	// minor 5, for example, is read up to the curve start fraction, and the fields after it keep
	// their present values. The reads have to stay in this order, and a new field needs a new
	// minor at the end.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oSTSerialize<oCVec3>::Serialize(s, m_v3LocalTarget, nullptr) || !s.Serialize(m_oMinSpeed, nullptr) ||
		!s.Serialize(m_oMaxSpeed, nullptr) || !s.Serialize(m_oDeceleration, nullptr) || !s.Serialize(m_oCollisionDetectorPicker, nullptr))
		return false;
	if (minor >= 3 && !oSerializeEnumInRange(s, m_eKind, nullptr, 0, int(oSK7EntityCpntMetallicMovableKind::Count)))
		return false;
	if (minor >= 4 && !s.Serialize(m_oBounceDamping, nullptr))
		return false;
	if (minor >= 5 && (!m_oCurve.Serialize(s, nullptr) || !s.Serialize(m_fCurveStartFraction, nullptr)))
		return false;
	if (minor >= 6 && !s.Serialize(m_oReturnTime, nullptr))
		return false;
	if (minor >= 7 && !s.Serialize(m_uLineStartPointIndex, nullptr))
		return false;
	if (minor >= 8 && (!s.Serialize(m_oMovingStatePicker, nullptr) || !s.Serialize(m_oStoppedStatePicker, nullptr)))
		return false;
	return minor < 9 || (s.Serialize(m_bMovingBoardDynamicCollisionMode, nullptr) && s.Serialize(m_fMovingBoardSubStep, nullptr) &&
							s.Serialize(m_fHeroNearXZ, nullptr) && s.Serialize(m_fHeroNearMinY, nullptr) && s.Serialize(m_fHeroNearMaxY, nullptr));
}

void oCK7EntityCpntMetallicMovableControllerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oCK7EntityCpntHittableSettings::OnGameRegister(owner);
	for (oCEntityCpntPicker* picker : {&m_oCollisionDetectorPicker, &m_oMovingStatePicker, &m_oStoppedStatePicker})
		picker->OnGameRegister();
	for (oCEntityCpntValuePicker* picker : {&m_oReturnTime, &m_oMinSpeed, &m_oMaxSpeed, &m_oDeceleration, &m_oBounceDamping})
		picker->OnGameRegister();
	m_oCurve._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCK7EntityCpntMetallicMovableControllerSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oCK7EntityCpntHittableSettings::OnPostGameRegister(owner);
	m_oCurve.SceneChanged();
}

void oCK7EntityCpntMetallicMovableControllerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	for (oCEntityCpntPicker* picker : {&m_oCollisionDetectorPicker, &m_oMovingStatePicker, &m_oStoppedStatePicker})
		picker->OnGameUnregister();
	for (oCEntityCpntValuePicker* picker : {&m_oReturnTime, &m_oMinSpeed, &m_oMaxSpeed, &m_oDeceleration, &m_oBounceDamping})
		picker->OnGameUnregister();
	m_oCurve.Unresolve();
	oCK7EntityCpntHittableSettings::OnGameUnregister(owner);
}

// --- component ------------------------------------------------------------------------------

void oCK7EntityCpntMetallicMovableController::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCK7EntityCpntMetallicMovableController)

void oCK7EntityCpntMetallicMovableController::Link()
{
	oCK7EntityCpntHittable::Link();
	oCEntity& entity = GrabEntity();
	oCK7EntityCpntMetallicMovableControllerSettings const& s = Settings();
	// The placed position is taken once, here, so the path stays put while the object moves. The
	// target is added as it stands, without the entity's rotation, which makes it an offset along
	// the world axes.
	m_v3Start = entity.GetPosition();
	m_v3End = m_v3Start + s.m_v3LocalTarget;
	m_fStartEndDistance = (m_v3End - m_v3Start).GetNorm();
	// The order has to match EListener, because _Float uses the enum value as the index into the
	// listeners.
	oCEntityCpntValuePicker const* const pickers[ListenerCount] = {&s.m_oReturnTime, &s.m_oBounceDamping, &s.m_oMinSpeed, &s.m_oMaxSpeed,
		&s.m_oDeceleration};
	for (unsigned i = 0; i < ListenerCount; ++i)
		m_aoMoverListeners[i].Init(entity, *pickers[i]);
	m_pCollisionDetector = static_cast<oCEntityCpntCollisionVolumeDetector*>(
		s.m_oCollisionDetectorPicker.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntCollisionVolumeDetector>::MetaClass()));
	m_pMovingState = s.m_oMovingStatePicker.GetCpnt(entity);
	m_pStoppedState = s.m_oStoppedStatePicker.GetCpnt(entity);
	m_pCurve = s.GetCurveGo();
	// The updates add their steps to the board's last desired position, so it has to start at the
	// entity's position before the first move.
	m_oBoard.Reset(entity.GetPosition());
	if (!m_pCurve)
		return;
	if (s.m_eKind == oSK7EntityCpntMetallicMovableKind::LineFollow)
	{
		unsigned const count = m_pCurve->GetControlLine().GetPointsCount();
		unsigned start = s.m_uLineStartPointIndex;
		// With 5 points a start of 7 becomes 4. A line without points skips this, as count - 1
		// would wrap around.
		if (count > 0 && start >= count)
		{
			oReportError("Tarn", "%s: line start point %u is past the curve's %u points: the last is used", GetFullName().GetPtr(), start, count);
			start = count - 1;
		}
		m_iLinePointIndex = int(start);
		m_bAtLinePoint = true;
		SetAtAndPositionFromLerp(_LineFraction(m_iLinePointIndex), true);
	}
	else if (s.m_eKind == oSK7EntityCpntMetallicMovableKind::CurveFollow)
		SetAtAndPositionFromLerp(std::clamp(s.m_fCurveStartFraction, 0.f, 1.f), false);
}

void oCK7EntityCpntMetallicMovableController::Unlink()
{
	// Comes before the detector pointer is cleared, because removing the signal handler needs that
	// pointer.
	_DisconnectAnalogToCollisionVolume();
	for (oCEntityCpntValueListener& listener : m_aoMoverListeners)
		listener.Destroy();
	m_pCollisionDetector = nullptr;
	m_pMovingState = m_pStoppedState = nullptr;
	m_pCurve = nullptr;
	oCK7EntityCpntHittable::Unlink();
}

float oCK7EntityCpntMetallicMovableController::_LineFraction(int index) const
{
	return m_pCurve ? m_pCurve->GetControlLine().ComputeLerpFromPointIndex(unsigned(std::max(index, 0))) : 0.f;
}

void oCK7EntityCpntMetallicMovableController::InternActivate()
{
	oCK7EntityCpntHittable::InternActivate();
	// Connected by hand because ConnectToPreupdate returns false for this class; InternDeactivate
	// disconnects with the same priority.
	ConnectToPreUpdate(c_iPrePriority);
	oSK7EntityCpntMetallicMovableKind::EType const kind = Settings().m_eKind;
	bool const needsCurve = kind == oSK7EntityCpntMetallicMovableKind::CurveFollow || kind == oSK7EntityCpntMetallicMovableKind::LineFollow;
	// The binary kind needs neither a curve nor a detector, so it passes this check in any case.
	if ((needsCurve && !m_pCurve) || (kind == oSK7EntityCpntMetallicMovableKind::Analog && !m_pCollisionDetector))
	{
		oReportError("Tarn", "%s: the metallic movable object has no %s", GetFullName().GetPtr(), needsCurve ? "curve" : "collision detector");
		AutoDeactivate();
		return;
	}
	if (kind == oSK7EntityCpntMetallicMovableKind::Analog && m_pCollisionDetector->GetVolume())
	{
		oCBox3 box;
		m_pCollisionDetector->GetVolume()->_GetLocalBounds(box);
		oCVec3 const scale = GrabEntity().GetScale();
		oCVec3 const half = (box.m_v3Max - box.m_v3Min) * 0.5f;
		// A box whose minimum lies above its maximum gives a negative half size; the extent then
		// keeps its former value, (1, 1, 1) at first. Otherwise a box 4 wide at scale 0.5 gives a
		// half extent of 1.
		if (half.m_fX >= 0.f && half.m_fY >= 0.f && half.m_fZ >= 0.f)
		{
			m_v3HalfExtent = oCVec3(half.m_fX * scale.m_fX, half.m_fY * scale.m_fY, half.m_fZ * scale.m_fZ);
			// The long-frame ray divides by X and Z, so neither may stay zero; Y is just
			// multiplied and needs no such care.
			if (m_v3HalfExtent.m_fX == 0.f)
				m_v3HalfExtent.m_fX = 1.f;
			if (m_v3HalfExtent.m_fZ == 0.f)
				m_v3HalfExtent.m_fZ = 1.f;
		}
	}
	m_bHeroNear = false;
}

void oCK7EntityCpntMetallicMovableController::InternDeactivate()
{
	DisconnectToPreUpdate(c_iPrePriority);
	m_bHeroNear = false;
	oCK7EntityCpntHittable::InternDeactivate();
}

void oCK7EntityCpntMetallicMovableController::_SetIsMoving(bool moving)
{
	// The state components are activated on a change alone, so a second hit during a push does not
	// start the moving state again.
	if (moving == m_bIsMoving)
		return;
	m_bIsMoving = moving;
	oIEntityCpnt::SafeActivateCpnt(moving ? m_pMovingState : m_pStoppedState);
}

void oCK7EntityCpntMetallicMovableController::SetAtAndPositionFromLerp(float fraction, bool onControlLine)
{
	if (!m_pCurve)
		return;
	// Kept for the next update and the next hit, which both go on from this fraction. It is a
	// fraction of whichever line the flag selects, so a kind has to use the same flag throughout.
	m_fCurveFraction = fraction;
	MoveToDesiredPosition(onControlLine ? m_pCurve->LerpPositionOnControlLine(fraction) : m_pCurve->LerpPositionOnCurve(fraction));
}

void oCK7EntityCpntMetallicMovableController::Hit(oCEntityHitData const& hit)
{
	oCK7EntityCpntHittable::Hit(hit);
	oCK7Damage const* damage = oK7As<oCK7Damage>(hit.m_pDamage);
	// The base class has handled the hit by now; what fails from here on just causes no push.
	if (!damage || damage->m_eElement != oSK7Element::Magnetic || !hit.m_pAttacker || !hit.m_pAttacker->GetEntity())
		return;
	oCEntity& stoneEntity = *hit.m_pAttacker->GetEntity();
	auto const* stone = static_cast<oCK7EntityCpntDolmarController const*>(
		stoneEntity.FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntDolmarController>::MetaClass(), oCHashId(), false));
	if (!stone)
		return;
	oCVec3 const at = GrabEntity().GetPosition();
	oCVec3 const toStone = stoneEntity.GetPosition() - at;
	// Horizontal distance: a stone high above the object pulls as strongly as one level with it.
	float const d = std::sqrt(toStone.m_fX * toStone.m_fX + toStone.m_fZ * toStone.m_fZ);
	oCVec3 const dir = oMovableFlatUnit(toStone);
	float const rMin = stone->Settings().m_oEffectRadius.m_fMin, rMax = stone->Settings().m_oEffectRadius.m_fMax;
	// An empty radius interval: full strength inside it, none past it.
	float const e = rMax > rMin ? (d - rMin) / (rMax - rMin) : (d <= rMin ? 0.f : 1.f);
	// With radii 2 and 10, a stone at distance 4 gives e = 0.25 and strength 0.75. At 10 or more
	// the strength is 0, which still means a push, at the minimum speed.
	float strength = e <= 0.f ? 1.f : 1.f - std::min(e, 1.f);

	switch (Settings().m_eKind)
	{
	case oSK7EntityCpntMetallicMovableKind::BinaryMonoDirectional:
	{
		oCVec3 axis = m_v3End - m_v3Start;
		if (axis.GetSquareNorm() > c_fMovableMinSq)
			axis = oMovableUnit(axis);
		// The sign tells on which side the stone lies and the size how well the path lines up with
		// it. For axis (1, 0, 0) and dir (0.6, 0, 0.8), m is 0.6: the object heads for the end,
		// and a strength of 0.75 drops to 0.45.
		float const m = axis.Dot(dir);
		m_bTowardsEnd = m > 0.f;
		m_v3PushDirection = dir;
		strength *= std::fabs(m);
		break;
	}
	case oSK7EntityCpntMetallicMovableKind::Analog:
		m_v3PushDirection = dir;
		// Needed for this push alone; _UpdateAnalog disconnects again once the speed has run out.
		_ConnectAnalogToCollisionVolume();
		break;
	case oSK7EntityCpntMetallicMovableKind::CurveFollow:
	case oSK7EntityCpntMetallicMovableKind::LineFollow:
	{
		if (!m_pCurve)
			return;
		bool const line = Settings().m_eKind == oSK7EntityCpntMetallicMovableKind::LineFollow;
		// Resting on a control point, the object can leave along two segments. The previous
		// point's tangent, reversed, stands for the way back and the current one for the way
		// ahead; the better aligned wins, and a tie goes ahead. With back at 0.2 and ahead at 0.7
		// it moves ahead at 0.7 of the strength. If neither leads towards the stone, the hit
		// changes nothing.
		if (line && m_bAtLinePoint)
		{
			float const backFraction = _LineFraction(std::max(m_iLinePointIndex - 1, 0));
			float const back = -m_pCurve->LerpAtOnControleLine(backFraction).Dot(dir);
			float const ahead = m_pCurve->LerpAtOnControleLine(m_fCurveFraction).Dot(dir);
			if (!(back > 0.f) && !(ahead > 0.f))
				return;
			m_bTowardsEnd = back <= ahead;
			m_v3PushDirection = dir;
			strength *= std::max(back, ahead);
			break;
		}
		// Between points, or on the smooth curve, there is a single tangent, and its sign alone
		// decides which way to go.
		oCVec3 const t = oMovableUnit(line ? m_pCurve->LerpAtOnControleLine(m_fCurveFraction) : m_pCurve->LerpAtOnCurve(m_fCurveFraction));
		float const m = t.Dot(dir);
		m_bTowardsEnd = m > 0.f;
		m_v3PushDirection = dir;
		strength *= std::fabs(m);
		break;
	}
	default: return;
	}
	// Strength 0.45 between speeds 1 and 2 gives 1.45. The result replaces the current speed, so
	// hits during a push do not add up.
	m_fSpeed = _Float(MinSpeed) * (1.f - strength) + _Float(MaxSpeed) * strength;
	_SetIsMoving(true);
}

void oCK7EntityCpntMetallicMovableController::PreUpdate(oSTime const& time)
{
	oCK7EntityCpntHittable::PreUpdate(time);
	m_bHeroNear = false;
	oCK7EntityCpntMetallicMovableControllerSettings const& s = Settings();
	oSK7BoardHeroes heroes;
	if (s.m_bMovingBoardDynamicCollisionMode)
		heroes = oCK7MovingBoard::FindHeroes(oK7GetScene(*this), GrabEntity().GetPosition(), s.m_fHeroNearXZ, s.m_fHeroNearMinY, s.m_fHeroNearMaxY);
	if (!heroes.m_bAnyInside)
	{
		_PlatformUpdate(time.m_fDelta);
		return;
	}
	m_bHeroNear = true;
	// Each sub-step moves the object first and then carries the heroes by the distance it really
	// covered, which is why the old position is read before the update. The rotation passed is the
	// identity, since these paths do not turn the object. Extraction comes last, once object and
	// heroes have their new places.
	oCK7MovingBoard::RunSubSteps(time, s.m_fMovingBoardSubStep, [&](oSTime const& sub) {
		oCVec3 const from = GrabEntity().GetPosition();
		_PlatformUpdate(sub.m_fDelta);
		oCK7MovingBoard::Carry(heroes, from, GrabEntity().GetPosition(), oCQuaternion::Identity);
		for (unsigned i = 0; i < heroes.m_uCount; ++i)
			heroes.m_apControllers[i]->ForceHeroExtractionFromDynamicMovingBoards(sub);
	});
}

void oCK7EntityCpntMetallicMovableController::_PlatformUpdate(float dt)
{
	if (!m_bIsMoving)
		return;
	switch (Settings().m_eKind)
	{
	case oSK7EntityCpntMetallicMovableKind::BinaryMonoDirectional: _UpdateBinary(dt); break;
	case oSK7EntityCpntMetallicMovableKind::Analog: _UpdateAnalog(dt); break;
	case oSK7EntityCpntMetallicMovableKind::CurveFollow: _UpdateCurve(dt); break;
	case oSK7EntityCpntMetallicMovableKind::LineFollow: _UpdateLine(dt); break;
	default: break;
	}
}

void oCK7EntityCpntMetallicMovableController::_UpdateBinary(float dt)
{
	oCVec3 const target = m_bTowardsEnd ? m_v3End : m_v3Start;
	oCVec3 const position = GrabEntity().GetPosition();
	oCVec3 const v = target - position;
	float const step = m_fSpeed * dt;
	float const length = v.GetNorm();
	// Arrival is when the next step would pass the target or less than 1 mm is left: at speed 2
	// and dt 0.05 the step is 0.1, so 0.06 remaining ends the trip. The 1 mm floor also catches a
	// length of zero, which keeps the division in the other branch valid.
	if (std::max(step, 0.001f) > length)
	{
		_SetIsMoving(false);
		m_bReturning = false;
		MoveToDesiredPosition(m_oBoard.GetLastDesiredPosition() + v);
		float const returnTime = _Float(ReturnTime);
		// The way back is taken from the end point alone, so the object does not shuttle for ever.
		// Its speed comes from the full distance: 6 m in 3 s gives 2 m/s. The moving flag has just
		// been lowered and is raised again, so the stopped state is activated before the moving
		// one.
		if (m_bTowardsEnd && returnTime > 0.f)
		{
			m_bTowardsEnd = false;
			_SetIsMoving(true);
			m_bReturning = true;
			m_fSpeed = m_fStartEndDistance / returnTime;
		}
	}
	else
		MoveToDesiredPosition(m_oBoard.GetLastDesiredPosition() + v * (step / length));
	// The return trip runs at constant speed.
	if (!m_bReturning)
		m_fSpeed = std::max(_Float(MinSpeed), m_fSpeed - _Float(Deceleration) * dt);
}

void oCK7EntityCpntMetallicMovableController::_UpdateAnalog(float dt)
{
	m_bBouncedThisFrame = false;
	if (m_pCollisionDetector && m_pCollisionDetector->GetVolume())
	{
		// Level geometry forms no owner group on the detector's signal: its
		// contacts are read from the volume's last pass.
		auto const& contacts = m_pCollisionDetector->GetVolume()->GetContacts();
		OnContacts(contacts.GetLength() ? &contacts[0] : nullptr, contacts.GetLength());
	}
	// Tested after the contacts, as a damping of 0 can stop the object in this very update. The
	// exact comparison works because the slowdown below clamps at zero.
	if (m_fSpeed == 0.f)
	{
		_SetIsMoving(false);
		_DisconnectAnalogToCollisionVolume();
		return;
	}
	oCEntity& entity = GrabEntity();
	oCVec3 const unit = oMovableUnit(m_v3PushDirection);
	oCVec3 step = unit * (m_fSpeed * dt);
	oCVec3 const position = entity.GetPosition();
	// A long frame can carry the object past a wall between two contact passes, so the way ahead
	// is probed with a ray, cast low in the box at 95 % of its half height below the position.
	if (dt > c_fLongFrame && m_v3PushDirection.GetSquareNorm() > 0.f)
	{
		oCVec3 const from = position - oCVec3(0.f, m_v3HalfExtent.m_fY * 0.95f, 0.f);
		oCQuaternion const q = entity.GetOrientation();
		oCVec3 const l = q.InvTransformVector(m_v3PushDirection);
		// Finds where the push leaves the box's footprint, in the entity's own axes. With half
		// extents 2 and 1 and l = (0.6, 0, 0.8) the ratios are 0.3 and 0.8, so the point is (0.75,
		// 0, 1), on the Z side.
		float const reach = std::max(std::fabs(l.m_fX) / m_v3HalfExtent.m_fX, std::fabs(l.m_fZ) / m_v3HalfExtent.m_fZ);
		oCVec3 const edge = reach > 0.f ? q.TransformVector(l * (1.f / reach)) : oCVec3(0.f, 0.f, 0.f);
		oCK7GameScene* scene = oK7GetScene(*this);
		oIPhysicWorld* world = scene ? scene->GetPhysicWorld() : nullptr;
		oCVec3 hit;
		if (world && world->RayCast(c_oMovableWallFilter, from, from + edge + m_v3PushDirection * (m_fSpeed * dt), &hit, nullptr, nullptr, false))
			step = unit * ((from + edge - hit).GetNorm() + c_fWallMargin);
	}
	MoveToDesiredPosition(m_oBoard.GetLastDesiredPosition() + step);
	m_fSpeed = std::max(0.f, m_fSpeed - _Float(Deceleration) * dt);
}

void oCK7EntityCpntMetallicMovableController::OnContacts(oCGhostCollisionData const* contacts, unsigned count)
{
	for (unsigned i = 0; i < count; ++i)
	{
		oCGhostCollisionData const& contact = contacts[i];
		oCVec3 const& n = contact.m_v3Normal;
		// A wall is a contact whose normal is more than 60 degrees off the vertical and whose
		// group has at least one of the two lowest bits set; floors and other groups are passed
		// over.
		if (!(std::fabs(n.m_fY) < 0.5f) || (contact.m_u16OtherGroup & 3u) == 0)
			continue;
		float const along = m_v3PushDirection.Dot(n);
		// Positive means the push runs into the wall. After a reflection the same contact gives a
		// negative value, so reading it again through the signal or the volume does not turn the
		// object back.
		if (!(along > 0.f))
			continue;
		if (!m_bBouncedThisFrame)
		{
			m_fSpeed *= _Float(BounceDamping);
			m_bBouncedThisFrame = true;
		}
		// Mirrors the push at the wall: (0.6, 0, 0.8) against normal (1, 0, 0) becomes (-0.6, 0,
		// 0.8). The first wall that qualifies ends the loop, so one call reflects once.
		m_v3PushDirection = m_v3PushDirection - n * (2.f * along);
		return;
	}
}

void oCK7EntityCpntMetallicMovableController::_OnCollisionDetected(oCCollisionData const& data)
{
	OnContacts(data.m_aContacts.GetLength() ? &data.m_aContacts[0] : nullptr, data.m_aContacts.GetLength());
}

void oCK7EntityCpntMetallicMovableController::_ConnectAnalogToCollisionVolume()
{
	// Repeated hits come through here during one push; the flag keeps the handler from being added
	// twice.
	if (m_bConnectedToDetector || !m_pCollisionDetector)
		return;
	m_pCollisionDetector->m_oContactSignal.Add(this, &oCK7EntityCpntMetallicMovableController::_OnCollisionDetected);
	m_bConnectedToDetector = true;
}

void oCK7EntityCpntMetallicMovableController::_DisconnectAnalogToCollisionVolume()
{
	// Does nothing when not connected, so both the end of a push and Unlink can call it.
	if (!m_bConnectedToDetector || !m_pCollisionDetector)
		return;
	m_pCollisionDetector->m_oContactSignal.Remove(this, &oCK7EntityCpntMetallicMovableController::_OnCollisionDetected);
	m_bConnectedToDetector = false;
}

void oCK7EntityCpntMetallicMovableController::_UpdateCurve(float dt)
{
	// Slows down before moving, so the update in which the speed reaches zero stops without a
	// further step.
	m_fSpeed = std::max(0.f, m_fSpeed - _Float(Deceleration) * dt);
	if (m_fSpeed == 0.f || !m_pCurve)
	{
		_SetIsMoving(false);
		return;
	}
	float const length = m_pCurve->GetCurveLine().GetTotalLength();
	// A curve without length: the push ends at once.
	float f = length > 1e-6f ? m_fCurveFraction + (m_bTowardsEnd ? 1.f : -1.f) * m_fSpeed * dt / length : m_fCurveFraction;
	// Running off either end parks the object there with no speed; the moving flag then falls in
	// the next update. On a 10 m curve, speed 2 and dt 0.05 advance the fraction by 0.01.
	if (!(length > 1e-6f) || f < 0.f || f > 1.f)
	{
		f = std::clamp(f, 0.f, 1.f);
		m_fSpeed = 0.f;
	}
	SetAtAndPositionFromLerp(f, false);
}

void oCK7EntityCpntMetallicMovableController::_UpdateLine(float dt)
{
	m_fSpeed = std::max(0.f, m_fSpeed - _Float(Deceleration) * dt);
	if (m_fSpeed == 0.f || !m_pCurve)
	{
		_SetIsMoving(false);
		return;
	}
	// Limits of this push. Standing on point 2 the object may go to 1 or 3; between points the
	// index names the lower end of the segment, and the limits are that point and the next.
	float const lo = _LineFraction(m_bAtLinePoint ? std::max(0, m_iLinePointIndex - 1) : m_iLinePointIndex);
	float const hi = _LineFraction(m_iLinePointIndex + 1);
	// Going back from point 2 enters the segment that starts at point 1. This has to follow the
	// limits above, which still need the old index and flag.
	if (m_bAtLinePoint && !m_bTowardsEnd && m_iLinePointIndex > 0)
		--m_iLinePointIndex;
	m_bAtLinePoint = false;
	float const length = m_pCurve->GetControlLine().GetTotalLength();
	float f = length > 1e-6f ? m_fCurveFraction + (m_bTowardsEnd ? 1.f : -1.f) * m_fSpeed * dt / length : m_fCurveFraction;
	// Crossing a limit puts the object exactly on that control point and ends the push, so the
	// next hit chooses between the two segments again.
	if (!(length > 1e-6f) || f < lo || f > hi)
	{
		f = f <= lo ? lo : hi;
		m_fSpeed = 0.f;
		m_bAtLinePoint = true;
	}
	int const count = int(m_pCurve->GetControlLine().GetPointsCount());
	// The index has to name the point reached. At the lower limit it already does; at the upper
	// one it moves up, but not past the last point. Comparing exactly is fine, as f was set from
	// hi itself.
	if (f == hi && m_iLinePointIndex < count - 1)
		++m_iLinePointIndex;
	SetAtAndPositionFromLerp(f, true);
}

void oCK7EntityCpntMetallicMovableController::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	oCK7EntityCpntMetallicMovableControllerSettings const& s = Settings();
	// Draws with the near flag from the last PreUpdate instead of testing again, so it shows the
	// result the movement used.
	if (s.m_bMovingBoardDynamicCollisionMode && GetEntity())
		oCK7GameScene::DebugDrawZoneNearXZandYPosition(
			renderer, GetEntity()->GetPosition(), s.m_fHeroNearXZ, s.m_fHeroNearMinY, s.m_fHeroNearMaxY, m_bHeroNear, false);
}
