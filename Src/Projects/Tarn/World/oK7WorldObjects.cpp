#include "Tarn/World/oK7WorldObjects.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/FrontEnd/oK7GameCalls.h"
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
