/*
 * Sends heroes that a detector reports through this door to the one its settings name. Link works
 * out the door's world points and finds the components; activation hooks OnDetect to the detector,
 * and OnDetect asks the heroes to use the door. A trip is marked by HeroStopUsingDoor at departure
 * and HeroStartUsingDoor at arrival. Between the two calls the hero is listed in
 * m_aHeroesInTransit of both doors, and OnDetect skips listed heroes, so neither door takes it
 * again before it has arrived.
 */
#include "Tarn/World/oK7EntityCpntSimpleTeleportDoorController.h"

#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7EntityCpntSimpleTeleportDoorControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Simple Teleport Door Controller"));
}
oREGISTER_CLASS(oCK7EntityCpntSimpleTeleportDoorControllerSettings)

oCK7EntityCpntSimpleTeleportDoorControllerSettings::oCK7EntityCpntSimpleTeleportDoorControllerSettings()
	: m_oTargetDoor(*this, static_cast<oCEntitySpawnerGo*>(nullptr), oSGoPtrContext::Default)
{
	m_oDetectorCpnt.SetOwner(*this);
	// Link casts the picked component to oCEntityCpntGpnAutoDetect, so the picker is limited to
	// the matching settings class.
	m_oDetectorCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntGpnAutoDetectSettings>::MetaClass(), true);
	for (oCEntityCpntPicker* picker : {&m_oDepartureCpnt, &m_oDepartureCpnt2, &m_oArrivalCpnt, &m_oArrivalCpnt2})
		picker->SetOwner(*this);
}

oIMetaClass const* oCK7EntityCpntSimpleTeleportDoorControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntSimpleTeleportDoorController>::MetaClass();
}

bool oCK7EntityCpntSimpleTeleportDoorControllerSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Comes after the base call, so that it has the last word over what was loaded.
	SetAutoDeactivate(false); // locked off
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!m_oTargetDoor.Serialize(s, nullptr) || !s.Serialize(m_oDetectorCpnt, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3EntryOffset, nullptr) ||
		!oSTSerialize<oCVec3>::Serialize(s, m_v3ExitOffset, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(m_bFadeToBlack, nullptr))
		return false;
	// The arrival pickers are stored before the departure ones, unlike in the loops that register
	// them, and existing records depend on that order. A record of minor 1 ends before all four.
	if (minor >= 2 && (!s.Serialize(m_oArrivalCpnt, nullptr) || !s.Serialize(m_oArrivalCpnt2, nullptr) || !s.Serialize(m_oDepartureCpnt, nullptr) ||
						  !s.Serialize(m_oDepartureCpnt2, nullptr)))
		return false;
	if (minor >= 3 && !s.Serialize(m_bKeepCarriedObject, nullptr))
		return false;
	return minor < 4 || (s.Serialize(m_bBringPartner, nullptr) && s.Serialize(m_bUsableByAi, nullptr));
}

void oCK7EntityCpntSimpleTeleportDoorControllerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oTargetDoor._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	for (oCEntityCpntPicker* picker : {&m_oDetectorCpnt, &m_oDepartureCpnt, &m_oDepartureCpnt2, &m_oArrivalCpnt, &m_oArrivalCpnt2})
		picker->OnGameRegister();
}

void oCK7EntityCpntSimpleTeleportDoorControllerSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	m_oTargetDoor.SceneChanged();
}

void oCK7EntityCpntSimpleTeleportDoorControllerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oTargetDoor.Unresolve();
	for (oCEntityCpntPicker* picker : {&m_oDetectorCpnt, &m_oDepartureCpnt, &m_oDepartureCpnt2, &m_oArrivalCpnt, &m_oArrivalCpnt2})
		picker->OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// Looks the door up again on each call. The result is null when no spawner is resolved, when it
// has no entity at present or when that entity carries no such door, so callers must test it. The
// class given to the search is what makes the cast valid.
oCK7EntityCpntSimpleTeleportDoorController* oCK7EntityCpntSimpleTeleportDoorControllerSettings::GetTargetDoorController() const
{
	oCEntitySpawnerGo const* spawner = m_oTargetDoor.Get();
	oCEntity* entity = spawner ? spawner->GetEntity() : nullptr;
	oIEntityCpnt* door = entity ? entity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntSimpleTeleportDoorController>::MetaClass(), oCHashId(), false) : nullptr;
	return static_cast<oCK7EntityCpntSimpleTeleportDoorController*>(door);
}

// --- component -------------------------------------------------------------------------------

void oCK7EntityCpntSimpleTeleportDoorController::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntSimpleTeleportDoorController)

void oCK7EntityCpntSimpleTeleportDoorController::Link()
{
	oIEntityCpnt::Link();
	oCK7EntityCpntSimpleTeleportDoorControllerSettings const& settings = Settings();
	oCEntity& entity = GrabEntity();
	oCQuaternion const q = entity.GetOrientation();
	// Offsets are in the door's own frame. For a door at (10, 0, 0) turned half way round Y, an
	// offset of (0, 0, 2) gives (10, 0, -2). The points are worked out once here and do not follow
	// the entity if it moves later.
	m_v3EntryPoint = entity.GetPosition() + q.TransformVector(settings.m_v3EntryOffset);
	m_v3ExitPoint = entity.GetPosition() + q.TransformVector(settings.m_v3ExitOffset);
	m_v3SidePoint = entity.GetPosition() + q.TransformVector(settings.m_v3SideOffset);
	ConnectToPreUpdate(c_iPrePriority);
	m_pDetectorCpnt = static_cast<oCEntityCpntGpnAutoDetect*>(settings.m_oDetectorCpnt.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntGpnAutoDetect>::MetaClass()));
	m_pDepartureCpnt = settings.m_oDepartureCpnt.GetCpnt(entity);
	m_pDepartureCpnt2 = settings.m_oDepartureCpnt2.GetCpnt(entity);
	m_pArrivalCpnt = settings.m_oArrivalCpnt.GetCpnt(entity);
	m_pArrivalCpnt2 = settings.m_oArrivalCpnt2.GetCpnt(entity);
}

// The target is told before the own list is cleared, since that list says whom to release. A door
// that targets itself is left to Clear, because _Remove would change the list while the loop walks
// it.
void oCK7EntityCpntSimpleTeleportDoorController::Unlink()
{
	// A door that goes mid-trip releases its heroes at the other door too.
	if (oCK7EntityCpntSimpleTeleportDoorController* target = GetTargetDoor(); target && target != this)
		for (oCK7EntityCpntHeroController* hero : m_aHeroesInTransit)
			target->_Remove(*hero);
	m_aHeroesInTransit.Clear();
	m_pDetectorCpnt = nullptr;
	m_pDepartureCpnt = m_pDepartureCpnt2 = m_pArrivalCpnt = m_pArrivalCpnt2 = nullptr;
	// PreUpdate disconnects itself on its first run, so the connection may be gone already.
	if (IsConnectedToPreUpdate())
		DisconnectToPreUpdate(c_iPrePriority);
	oIEntityCpnt::Unlink();
}

// Runs once after each Link. The target's exit point is filled in by the target's own Link, so it
// is read here and not in this door's Link; with no target at that moment the exit signal is not
// sent.
void oCK7EntityCpntSimpleTeleportDoorController::PreUpdate(oSTime const&)
{
	DisconnectToPreUpdate(c_iPrePriority);
	m_oSidePointSignal.Call(oCEntityValueUnion(m_v3SidePoint));
	if (oCK7EntityCpntSimpleTeleportDoorController const* target = GetTargetDoor())
		m_oTargetExitSignal.Call(oCEntityValueUnion(target->m_v3ExitPoint));
}

oTEntityValueSignal* oCK7EntityCpntSimpleTeleportDoorController::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iSidePointSignalId:
		return &m_oSidePointSignal;
	case c_iTargetExitSignalId:
		return &m_oTargetExitSignal;
	case c_iUsableByAiSignalId:
		return &m_oUsableByAiSignal;
	default:
		return oIEntityCpnt::GrabValueSignal(id);
	}
}

void oCK7EntityCpntSimpleTeleportDoorController::InternActivate()
{
	// Sent before the detector test, so a door without a detector reports it too.
	m_oUsableByAiSignal.Call(oCEntityValueUnion(Settings().m_bUsableByAi));
	if (!m_pDetectorCpnt)
	{
		AutoDeactivate();
		return;
	}
	m_pDetectorCpnt->m_oDetectedSignal.Add(this, &oCK7EntityCpntSimpleTeleportDoorController::OnDetect);
	m_bDetectionHooked = true;
}

void oCK7EntityCpntSimpleTeleportDoorController::InternDeactivate()
{
	// Unlink clears the pointer, and an activation without a detector hooks nothing; in both cases
	// the removal must be skipped.
	if (m_bDetectionHooked && m_pDetectorCpnt)
		m_pDetectorCpnt->m_oDetectedSignal.Remove(this, &oCK7EntityCpntSimpleTeleportDoorController::OnDetect);
	m_bDetectionHooked = false;
}

void oCK7EntityCpntSimpleTeleportDoorController::_Remove(oCK7EntityCpntHeroController& hero) { m_aHeroesInTransit.FindAndRemove(&hero); }

// Marks the departure. The tests keep a hero from being listed twice, even when the door is its
// own target, as the second test then sees the entry just added.
void oCK7EntityCpntSimpleTeleportDoorController::HeroStopUsingDoor(oCK7EntityCpntHeroController& hero, bool alsoSecond)
{
	SafeActivateCpnt(m_pDepartureCpnt);
	if (alsoSecond)
		SafeActivateCpnt(m_pDepartureCpnt2);
	if (!IsInTransit(hero))
		m_aHeroesInTransit.AddCopy(&hero);
	if (oCK7EntityCpntSimpleTeleportDoorController* target = GetTargetDoor(); target && !target->IsInTransit(hero))
		target->m_aHeroesInTransit.AddCopy(&hero);
}

void oCK7EntityCpntSimpleTeleportDoorController::HeroStartUsingDoor(oCK7EntityCpntHeroController& hero, bool alsoSecond)
{
	// Done before the target test, so the hero is freed here even if the other door has gone
	// during the trip.
	_Remove(hero);
	oCK7EntityCpntSimpleTeleportDoorController* target = GetTargetDoor();
	if (!target)
		return;
	SafeActivateCpnt(target->m_pArrivalCpnt);
	if (alsoSecond)
		SafeActivateCpnt(target->m_pArrivalCpnt2);
	target->_Remove(hero);
}

void oCK7EntityCpntSimpleTeleportDoorController::OnDetect(oCTVector<oCGlobalPositioningNode const*>& nodes, oSTime const&)
{
	if (!GetTargetDoor())
	{
		SafeDeactivate(this);
		return;
	}
	oCK7EntityCpntSimpleTeleportDoorControllerSettings const& settings = Settings();
	oCK7GameScene* scene = oK7GetScene(*this);
	for (oCGlobalPositioningNode const* node : nodes)
	{
		oCEntityCpntGpn* gpn = node ? oCEntityCpntGpn::FromNode(*node) : nullptr;
		oCEntity* entity = gpn ? gpn->GetEntity() : nullptr;
		if (!entity)
			continue;
		auto* hero = static_cast<oCK7EntityCpntHeroController*>(
			entity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntHeroController>::MetaClass(), oCHashId(), false));
		if (hero)
		{
			if (IsInTransit(*hero))
				continue;
			// A hero with the player flag may pass whatever the settings say, another one only
			// with m_bUsableByAi. The partner is brought along by a player alone, and that holds
			// even with m_bUsableByAi off.
			bool const player = hero->m_bPlayerMachineActive;
			if (player || settings.m_bUsableByAi)
				hero->UseDoor(this);
			if (settings.m_bBringPartner && player)
				if (oCK7EntityCpntHeroController* partner = hero->GrabPartnerHeroController())
					partner->UseDoor(this);
		}
		else if (scene && scene->GetPipkin() == entity && scene->GetPipkinController())
			scene->GetPipkinController()->UseDoor(this);
	}
}
