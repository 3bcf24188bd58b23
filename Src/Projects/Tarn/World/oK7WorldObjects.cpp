#include "Tarn/World/oK7WorldObjects.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7EntityCpntCheckpointSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntCheckpointSettings)
oIMetaClass const* oCK7EntityCpntCheckpointSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntCheckpoint>::MetaClass(); }

void oCK7EntityCpntCheckpoint::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntCheckpoint)

void oCK7EntityCpntCheckpoint::ComputeCheckPointSpawnPos(oCMatrix4& matrix) const
{
	if (oCEntity const* entity = GetEntity())
		matrix.SetPlacement(entity->GetOrientation(), oCVec3(1.f, 1.f, 1.f), entity->GetPosition());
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

unsigned oCK7CollectibleSettingsListGo::GetTotal(unsigned kind) const
{
	unsigned total = 0;
	for (unsigned chapter = 0; chapter < 6; ++chapter)
		total += GetCount(chapter, kind);
	return total;
}
