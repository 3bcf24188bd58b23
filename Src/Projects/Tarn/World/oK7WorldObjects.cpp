#include "Tarn/World/oK7WorldObjects.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/FrontEnd/oK7GameCalls.h"
#include "Tarn/Scene/oK7GameScene.h"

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
