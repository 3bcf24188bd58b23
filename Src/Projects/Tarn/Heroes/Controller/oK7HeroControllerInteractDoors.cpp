// The hero controller's teleport doors: taking a door, and the door walk
// (in to the door, out of the target door) on whichever machine runs.
#include <cmath>

#include "GameEntity/oEntity.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7WorldObjects.h"

typedef oCK7EntityCpntHeroController oCDoorHero;
typedef oCK7EntityCpntHeroControllerSettings oCDoorSettings;

namespace
{
	constexpr float c_fDoorPi = 3.14159265358979f;
	constexpr float c_fDoorAlignedNear = 4.5f;        // [Units: m] from the start point
	constexpr float c_fDoorAlignedAngle = 0.3926991f; // [Units: rad] 22.5 degrees
	constexpr float c_fDoorStartSnap = 4.f;           // [Units: m] farther from the start: teleported there
	constexpr float c_fDoorWalkSnap = 6.f;            // [Units: m] farther from the walk's end: teleported there
	constexpr float c_fDoorDogBehind = 0.5f;          // [Units: m]

	// atan2(x, z), +-pi/2 along X when z is about 0.
	float oDoorHeading(oCVec3 const& v)
	{
		if (std::fabs(v.m_fZ) < 1e-6f)
			return v.m_fX >= 0.f ? 0.5f * c_fDoorPi : -0.5f * c_fDoorPi;
		return std::atan2(v.m_fX, v.m_fZ);
	}

	// Into [-pi, pi).
	float oDoorWrap(float a)
	{
		a = std::fmod(a + c_fDoorPi, 2.f * c_fDoorPi);
		if (a < 0.f)
			a += 2.f * c_fDoorPi;
		return a - c_fDoorPi;
	}

	float oDoorDistance(oCVec3 const& a, oCVec3 const& b) { return std::sqrt((a - b).GetSquareNorm()); }

	// Looking along d with +Y up; the fallback when d is about zero.
	oCQuaternion oDoorLook(oCVec3 const& d, oCQuaternion const& fallback)
	{
		float const square = d.GetSquareNorm();
		if (!(square > 0.000003f) || !std::isfinite(square))
			return fallback;
		return oCQuaternion::FromAtAndUp(d * (1.f / std::sqrt(square)), oCVec3(0.f, 1.f, 0.f));
	}
} // namespace

// --- the door in use ----------------------------------------------------------------------

void oCDoorHero::_KeepCurrentDoor(oCK7EntityCpntSimpleTeleportDoorController* door)
{
	oCK7EntityCpntSimpleTeleportDoorController* const target = door ? door->Settings().GetTargetDoorController() : nullptr;
	struct oSKept
	{
		oCK7EntityCpntSimpleTeleportDoorController* m_pDoor;
		oCK7EntityCpntSimpleTeleportDoorController*& m_rKept;
		oCEntity*& m_rEntity;
		void (oCDoorHero::*m_pCallback)(oCEntity&);
	} const kept[] = {{door, m_pCurrentDoor, m_pCurrentDoorEntity, &oCDoorHero::_DoorDestroyed},
		{target, m_pDoorTarget, m_pDoorTargetEntity, &oCDoorHero::_DoorTargetDestroyed}};
	for (oSKept const& k : kept)
	{
		oCEntity* const entity = k.m_pDoor ? k.m_pDoor->GetEntity() : nullptr;
		if (entity != k.m_rEntity)
		{
			if (k.m_rEntity)
				k.m_rEntity->m_oDestroyedSignal.Remove(this, k.m_pCallback);
			if (entity)
				entity->m_oDestroyedSignal.Add(this, k.m_pCallback);
			k.m_rEntity = entity;
		}
		k.m_rKept = entity ? k.m_pDoor : nullptr;
	}
}

void oCDoorHero::_ForgetCurrentDoor() { _KeepCurrentDoor(nullptr); }

void oCDoorHero::_DoorDestroyed(oCEntity&)
{
	// Its components are gone already: the target, which lives on, lets
	// the hero go so that it takes it again later.
	m_pCurrentDoor = nullptr;
	if (m_pDoorTarget)
		m_pDoorTarget->ReleaseFromTransit(*this);
	if (m_pCurrentDoorEntity)
		m_pCurrentDoorEntity->m_oDestroyedSignal.Remove(this, &oCDoorHero::_DoorDestroyed);
	m_pCurrentDoorEntity = nullptr;
	_ForgetCurrentDoor();
}

void oCDoorHero::_DoorTargetDestroyed(oCEntity&)
{
	m_pDoorTarget = nullptr;
	if (m_pDoorTargetEntity)
		m_pDoorTargetEntity->m_oDestroyedSignal.Remove(this, &oCDoorHero::_DoorTargetDestroyed);
	m_pDoorTargetEntity = nullptr;
}

void oCDoorHero::_DoorBlackScreen(bool visible)
{
	oCK7GameScene* scene = oK7GetScene(*this);
	m_bDoorBlackScreen = visible;
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().SetBlackScreenVisible(visible, HeroSettings().m_fUseDoorBlackScreenTime);
}

bool oCDoorHero::_IsDoorBlackScreenHero() const
{
	return m_bHasFirstPad && m_bPlayerMachineActive && m_pCurrentDoor && m_pCurrentDoor->Settings().m_bFadeToBlack;
}

void oCDoorHero::_DoorDefaultState(oSTime const& time)
{
	if (m_bPlayerMachineActive)
		oTPlayerMachine::ChangeState(&oCDoorHero::_PlayerStateMove, time);
	else
		oTPartnerMachine::ChangeState(&oCDoorHero::_AIStateFollow, time);
}

// --- taking a door ------------------------------------------------------------------------

void oCDoorHero::UseDoor(oCK7EntityCpntSimpleTeleportDoorController* door)
{
	if (!door)
		return;
	m_oCalls.Add("UseDoor");
	if (door == m_pCurrentDoor || !door->GetEntity())
		return;
	oCK7EntityCpntSimpleTeleportDoorController const* target = door->Settings().GetTargetDoorController();
	bool const player = m_bPlayerMachineActive && GetPlayerState();
	// No target, or a hero that no machine runs: nothing.
	if (!target || (!player && !GetPartnerState()))
		return;
	oCEntity& entity = GrabEntity();
	oSTime const time = _SceneTimeRecord();
	if (IsPlayerState(&oCDoorHero::_PlayerStateDown))
	{
		entity.Teleport(target->m_v3ExitPoint, entity.GetOrientation());
		return;
	}
	oTState const walk = &oCDoorHero::_CommonStateUseDoor;
	if (player ? oTPlayerMachine::IsCurrentState(walk) : oTPartnerMachine::IsCurrentState(walk))
	{
		bool const comingOut =
			m_bDoorWalkingOut && m_pCurrentDoor && m_pCurrentDoor->Settings().GetTargetDoorController() == door;
		if (!comingOut)
			entity.Teleport(door->m_v3ExitPoint, oCQuaternion::Identity);
		_DoorDefaultState(time);
	}
	// The start point is the door's point B, where heroes arriving through
	// it walk to (outside its zone, so that it does not take them back); the
	// walk-in point its point A.
	oCVec3 const start = door->m_v3ExitPoint, in = door->m_v3EntryPoint;
	oCVec3 const p = entity.GetPosition();
	bool const aligned = std::fabs(oDoorWrap(oDoorHeading(in - p) - oDoorHeading(in - start))) <= c_fDoorAlignedAngle;
	if (!(oDoorDistance(p, start) <= c_fDoorAlignedNear && aligned))
		entity.Teleport(start, oCQuaternion::Identity);
	if (m_pCarriedObject && !door->Settings().m_bKeepCarriedObject)
		DropCarriedObject(false, start);
	_KeepCurrentDoor(door);
	if (player)
		oTPlayerMachine::ChangeState(walk, time, true);
	else
		oTPartnerMachine::ChangeState(walk, time, true);
}

// --- the door walk ------------------------------------------------------------------------

void oCDoorHero::_CommonStateUseDoor(oStateEvent::EType event, oSTime const& time)
{
	oCEntity& entity = GrabEntity();
	oCDoorSettings const& s = HeroSettings();
	oCK7GameScene* scene = oK7GetScene(*this);
	oIEntityCpnt* const playerCpnt = _StateCpnt(&oCDoorSettings::m_oLinkToUseDoorState);
	oIEntityCpnt* const partnerCpnt = _StateCpnt(&oCDoorSettings::m_oLinkToAIUseDoorState);
	oCK7EntityCpntSimpleTeleportDoorController* const door = m_pCurrentDoor;
	switch (event)
	{
	case oStateEvent::Enter:
	{
		--m_iHitPermission;
		if (m_bPlayerMachineActive)
		{
			SafeActivateCpnt(playerCpnt);
			if (m_bSpecialCombosMode)
				_DisableSpecialCombosMode(m_aoKeyActions[ComboMode]);
			m_oFrameCalls.Add("_CloseDolmarElementWheel");
			_DisableChangeDolmarMode();
		}
		else
		{
			SafeActivateCpnt(partnerCpnt);
			m_bPartnerBusy = true;
		}
		m_bDoorWalkingOut = false;
		if (!door)
			break;
		door->HeroStopUsingDoor(*this, true);
		oCVec3 const in = door->m_v3EntryPoint, p = entity.GetPosition();
		entity.SetOrientation(oDoorLook(oCVec3(in.m_fX - p.m_fX, 0.f, in.m_fZ - p.m_fZ), door->GrabEntity().GetOrientation()));
		if (_IsDoorBlackScreenHero())
			_DoorBlackScreen(true);
		if (oDoorDistance(p, door->m_v3ExitPoint) > c_fDoorStartSnap)
			entity.Teleport(door->m_v3ExitPoint, entity.GetOrientation());
		break;
	}
	case oStateEvent::Update:
	{
		oCK7EntityCpntSimpleTeleportDoorController const* const target = door ? door->Settings().GetTargetDoorController() : nullptr;
		// A door or target gone during the walk ends it where the hero stands.
		if (!door || !target)
		{
			_DoorDefaultState(time);
			return;
		}
		if (!m_bDoorWalkingOut)
		{
			oCVec3 const in = door->m_v3EntryPoint;
			if (oDoorDistance(entity.GetPosition(), in) > c_fDoorWalkSnap)
				entity.Teleport(in, entity.GetOrientation());
			if (!_MoveToPosition(in, s.m_fUseDoorSpeed, time))
				return;
			m_bDoorWalkingOut = true;
			oCVec3 const out = target->m_v3EntryPoint;
			entity.Teleport(out, oDoorLook(target->m_v3ExitPoint - out, target->GrabEntity().GetOrientation()));
			if (m_bDoorBlackScreen)
			{
				_DoorBlackScreen(false);
				if (scene)
					scene->SetTeleportCameraFlag(true);
			}
			return;
		}
		oCVec3 const end = target->m_v3ExitPoint;
		if (oDoorDistance(entity.GetPosition(), end) > c_fDoorWalkSnap)
			entity.Teleport(end, entity.GetOrientation());
		if (_MoveToPosition(end, s.m_fUseDoorSpeed, time))
		{
			// The walk ends on B itself: it stops within two steps of it,
			// and at a low frame rate that is inside the door's zone, which
			// would take the hero straight back.
			entity.MoveTo(oCVec3(end.m_fX, entity.GetPosition().m_fY, end.m_fZ));
			m_bDoorWalkingOut = false;
			ChangeStateToDefault();
		}
		break;
	}
	case oStateEvent::Exit:
	{
		if (m_bIsGorvald && scene && scene->GetPipkinController())
			if (oCEntity* dog = scene->GetPipkinController()->GetEntity())
				dog->Teleport(entity.GetPosition() - _Facing() * c_fDoorDogBehind, entity.GetOrientation());
		if (door)
			door->HeroStartUsingDoor(*this, true);
		_ForgetCurrentDoor();
		// A walk ended early (its door gone) leaves no black screen behind.
		if (m_bDoorBlackScreen)
			_DoorBlackScreen(false);
		SafeDeactivateCpnt(playerCpnt);
		SafeDeactivateCpnt(partnerCpnt);
		if (!m_bPlayerMachineActive)
			m_bPartnerBusy = false;
		++m_iHitPermission;
		m_bDoorWalkingOut = false;
		_ClearInterrupts();
		break;
	}
	}
}
