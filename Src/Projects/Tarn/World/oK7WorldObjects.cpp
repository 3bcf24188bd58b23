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

void oCK7EntityCpntCheckpoint::InternActivate()
{
	oCK7GameScene const* scene = oK7GetScene(*this);
	m_bRestoringSave = scene && scene->m_bSaveRestoring;
}

void oCK7QuestSceneContext::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7QuestSceneContext)
