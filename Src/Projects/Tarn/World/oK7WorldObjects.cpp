#include "Tarn/World/oK7WorldObjects.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "Tarn/FrontEnd/oK7GameCalls.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7EntityCpntCheckpointSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Checkpoint"));
}
oREGISTER_CLASS(oCK7EntityCpntCheckpointSettings)

oCK7EntityCpntCheckpointSettings::oCK7EntityCpntCheckpointSettings() { m_oSpawnLocator.SetOwner(*this); }

bool oCK7EntityCpntCheckpointSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 1 && !s.Serialize(m_oSpawnLocator, nullptr))
		return false;
	return minor < 2 || m_oLevel.Serialize(s, nullptr);
}

void oCK7EntityCpntCheckpointSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oSpawnLocator.OnGameRegister();
}

void oCK7EntityCpntCheckpointSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oSpawnLocator.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}
oIMetaClass const* oCK7EntityCpntCheckpointSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntCheckpoint>::MetaClass(); }

void oCK7EntityCpntCheckpoint::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntCheckpoint)

void oCK7EntityCpntCheckpoint::ComputeCheckPointSpawnPos(oCMatrix4& matrix) const
{
	if (oCEntity const* entity = GetEntity())
		matrix.SetPlacement(entity->GetOrientation(), oCVec3(1.f, 1.f, 1.f), entity->GetPosition());
}

oCK7EntityCpntCheckpoint* oCK7EntityCpntCheckpoint::TryFindOn(oCEntitySpawnerGo const* spawner)
{
	oCEntity* entity = spawner ? spawner->GetEntity() : nullptr;
	if (!entity)
		return nullptr;
	for (oIEntityCpnt* cpnt : entity->GetComponents())
		if (oCK7EntityCpntCheckpoint* checkpoint = oK7KindCast<oCK7EntityCpntCheckpoint>(cpnt))
			return checkpoint;
	return nullptr;
}

void oCK7EntityCpntCheckpoint::Destroy()
{
	if (oCK7GameScene* scene = oK7GetScene(*this))
		scene->UnsetCurrentCheckpoint(*this);
	oIEntityCpnt::Destroy();
}

void oCK7EntityCpntCheckpoint::InternActivate()
{
	oCK7GameScene const* scene = oK7GetScene(*this);
	m_bRestoringSave = scene && scene->m_bSaveRestoring;
}

void oCK7QuestSceneContext::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7QuestSceneContext)

void oCK7QuestSceneContext::ComputeAllMainQuestList(oCTVector<oCK7EntityCpntQuestController*>& out) const
{
	out.Clear();
	for (oCK7EntityCpntQuestController* quest : m_apQuests)
		if (quest->m_bMain)
			out.AddCopy(quest);
}

void oCK7QuestSceneContext::ComputeLevelSecondaryQuestList(unsigned chapter, oCTVector<oCK7EntityCpntQuestController*>& out) const
{
	out.Clear();
	for (oCK7EntityCpntQuestController* quest : m_apQuests)
		if (!quest->m_bMain && quest->m_uChapter == chapter)
			out.AddCopy(quest);
}

void oCK7CampAreaGo::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn CampArea GO")); }
oREGISTER_CLASS(oCK7CampAreaGo)

void oCK7CampAreaGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	m_oEntrySpawner._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	if (oCK7GameScene* scene = oK7KindCast<oCK7GameScene>(GetScene()))
		scene->RegisterCampArea(*this);
}

void oCK7CampAreaGo::OnPostGameRegister()
{
	oIImmaterialGo::OnPostGameRegister();
	m_oEntrySpawner.SceneChanged();
}

void oCK7CampAreaGo::OnGameUnregister()
{
	if (oCK7GameScene* scene = oK7KindCast<oCK7GameScene>(GetScene()))
		scene->UnregisterCampArea(*this);
	m_oEntrySpawner.Unresolve();
	oIImmaterialGo::OnGameUnregister();
}

void oCK7CampAreaGo::EnterCamp()
{
	oCK7GameScene* scene = oK7KindCast<oCK7GameScene>(GetScene());
	oCK7EntityCpntCheckpoint* checkpoint = oCK7EntityCpntCheckpoint::TryFindOn(m_oEntrySpawner.Get());
	if (!scene || !checkpoint || !oCK7LoadLevelGameCall::ExecuteLevelChange(*scene, *checkpoint))
		return;
	m_fElapsedTime = 0.f;
	m_bInCamp = true;
	scene->SetCurrentCampArea(this);
}

unsigned oCK7CollectibleSettingsListGo::GetTotal(unsigned kind) const
{
	unsigned total = 0;
	for (unsigned chapter = 0; chapter < 6; ++chapter)
		total += GetCount(chapter, kind);
	return total;
}

// --- activable ----------------------------------------------------------------------------

void oCK7EntityCpntActivableSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn Activable")); }
oREGISTER_CLASS(oCK7EntityCpntActivableSettings)

oCK7EntityCpntActivableSettings::oCK7EntityCpntActivableSettings()
{
	m_oOnCpnt.SetOwner(*this);
	m_oOnCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntStateSettings>::MetaClass(), true);
	m_oOffCpnt.SetOwner(*this);
	m_oOffCpnt.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntStateSettings>::MetaClass(), false);
}

oIMetaClass const* oCK7EntityCpntActivableSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntActivable>::MetaClass(); }

void oCK7EntityCpntActivableSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oOnCpnt.OnGameRegister();
	m_oOffCpnt.OnGameRegister();
}

void oCK7EntityCpntActivableSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oOffCpnt.OnGameUnregister();
	m_oOnCpnt.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntActivable::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntActivable)

void oCK7EntityCpntActivable::Link()
{
	oIEntityCpnt::Link();
	m_pOnCpnt = Settings().m_oOnCpnt.GetCpnt(GrabEntity());
	m_pOffCpnt = Settings().m_oOffCpnt.GetCpnt(GrabEntity());
}

void oCK7EntityCpntActivable::Unlink()
{
	m_pOnCpnt = m_pOffCpnt = nullptr;
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntActivable::InternActivate()
{
	m_bOnWasActive = false;
	ConnectToPreUpdate(1000);
}

void oCK7EntityCpntActivable::InternDeactivate()
{
	DisconnectToPreUpdate(1000);
	m_bOnWasActive = false;
}

void oCK7EntityCpntActivable::PreUpdate(oSTime const&) { m_bOnWasActive = IsSwitchedOn(); }

bool oCK7EntityCpntActivable::_IsUsedUp() const
{
	oCK7EntityCpntActivableSettings const& s = Settings();
	return !s.m_bToggle && !s.m_bRetrigger && IsSwitchedOn();
}

bool oCK7EntityCpntActivable::CanInteract(oCK7EntityCpntHeroController const* hero) const
{
	if (_IsUsedUp())
		return false;
	oCK7EntityCpntActivableSettings const& s = Settings();
	if (hero && (hero->IsGorvald() ? s.m_bForbidGorvald : s.m_bForbidBrannic))
		return false;
	return !_IsBusy();
}

void oCK7EntityCpntActivable::Interact(oCEntity*)
{
	m_oCalls.Add("Interact");
	if (_IsUsedUp() || _IsBusy())
		return;
	oCK7EntityCpntActivableSettings const& s = Settings();
	if (s.m_bHoldToUse || !IsSwitchedOn())
	{
		SafeDeactivateCpnt(m_pOffCpnt);
		SafeActivateCpnt(m_pOnCpnt);
	}
	else if (s.m_bToggle)
	{
		SafeDeactivateCpnt(m_pOnCpnt);
		SafeActivateCpnt(m_pOffCpnt);
	}
	else if (s.m_bRetrigger)
	{
		SafeDeactivateCpnt(m_pOnCpnt);
		SafeActivateCpnt(m_pOnCpnt);
	}
}

void oCK7EntityCpntActivable::EndInteract()
{
	m_oCalls.Add("EndInteract");
	if (!Settings().m_bHoldToUse)
		return;
	SafeDeactivateCpnt(m_pOnCpnt);
	SafeActivateCpnt(m_pOffCpnt);
}

// --- teleport door ------------------------------------------------------------------------

void oCK7EntityCpntSimpleTeleportDoorControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn Simple Teleport Door Controller"));
}
oREGISTER_CLASS(oCK7EntityCpntSimpleTeleportDoorControllerSettings)

oIMetaClass const* oCK7EntityCpntSimpleTeleportDoorControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntSimpleTeleportDoorController>::MetaClass();
}

oCK7EntityCpntSimpleTeleportDoorController* oCK7EntityCpntSimpleTeleportDoorControllerSettings::GetTargetDoorController() const
{
	oCEntitySpawnerGo const* spawner = m_oTargetDoor.Get();
	oCEntity* entity = spawner ? spawner->GetEntity() : nullptr;
	if (!entity)
		return nullptr;
	for (oIEntityCpnt* cpnt : entity->GetComponents())
		if (auto* door = oK7KindCast<oCK7EntityCpntSimpleTeleportDoorController>(cpnt))
			return door;
	return nullptr;
}

void oCK7EntityCpntSimpleTeleportDoorController::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntSimpleTeleportDoorController)

void oCK7EntityCpntSimpleTeleportDoorController::Link()
{
	oIEntityCpnt::Link();
	oCEntity const& entity = GrabEntity();
	m_v3EntryPoint = entity.GetPosition() + entity.GetOrientation().TransformVector(Settings().m_v3EntryOffset);
	m_v3ExitPoint = entity.GetPosition() + entity.GetOrientation().TransformVector(Settings().m_v3ExitOffset);
}

void oCK7EntityCpntSimpleTeleportDoorController::HeroStopUsingDoor(oCK7EntityCpntHeroController* hero, bool)
{
	m_oCalls.Add("HeroStopUsingDoor");
	oCK7EntityCpntSimpleTeleportDoorController* target = Settings().GetTargetDoorController();
	for (oCK7EntityCpntSimpleTeleportDoorController* door : {this, target})
		if (door && !door->IsInTransit(hero))
			door->m_aHeroesInTransit.AddCopy(hero);
}

void oCK7EntityCpntSimpleTeleportDoorController::HeroStartUsingDoor(oCK7EntityCpntHeroController* hero, bool)
{
	m_oCalls.Add("HeroStartUsingDoor");
	oCK7EntityCpntSimpleTeleportDoorController* target = Settings().GetTargetDoorController();
	for (oCK7EntityCpntSimpleTeleportDoorController* door : {this, target})
		if (door)
			door->m_aHeroesInTransit.FindAndRemove(hero);
}

bool oCK7EntityCpntSimpleTeleportDoorController::IsInTransit(oCK7EntityCpntHeroController const* hero) const
{
	for (oCK7EntityCpntHeroController const* listed : m_aHeroesInTransit)
		if (listed == hero)
			return true;
	return false;
}

// --- collectible --------------------------------------------------------------------------

void oCK7EntityCpntCollectibleSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn Collectible")); }
oREGISTER_CLASS(oCK7EntityCpntCollectibleSettings)

oIMetaClass const* oCK7EntityCpntCollectibleSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntCollectible>::MetaClass();
}

void oCK7EntityCpntCollectible::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntCollectible)

bool oCK7EntityCpntCollectible::SetTargetIfValid(oCK7EntityCpntHeroController* hero, bool forced)
{
	m_oCalls.Add("SetTargetIfValid", forced ? 1.f : 0.f);
	if (!hero || (m_pTarget && !forced))
		return false;
	m_pTarget = hero;
	return true;
}
