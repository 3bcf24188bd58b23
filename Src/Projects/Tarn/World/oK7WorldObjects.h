#pragma once
// The world objects the game scene knows: the checkpoint component, the
// quest context, the camp area, the standing stone's controller, the
// objectives the HUD lists and the activable objects. Only what the scene
// reads and asks is here yet; their calls are recorded (m_oCalls).
//
//     checkpoint.SetSettings(settings);   // level reference, activate on start
//     checkpoint.Init(entity);
//     oCMatrix4 spawn = oCMatrix4::Identity;
//     checkpoint.ComputeCheckPointSpawnPos(spawn); // the entity's placement
//
// Main thread only.

#include "Basis/oGameScene.h"
#include "GameEntity/oEntityCpnt.h"
#include "Kernel/Runtime/oSignal.h"
#include "Math/Vectors/oMatrix.h"
#include "Resource/oResourceRef.h"
#include "Tarn/Scene/oK7CallRecord.h"

class oCEntity;

class oCK7EntityCpntCheckpointSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCheckpointSettings, oIEntityCpntSettings, 0x0E83E130)
public:
	oCK7EntityCpntCheckpointSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;

	oCResourceRef m_oLevel; // the level the checkpoint belongs to
};

class oCK7EntityCpntCheckpoint : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCheckpoint, oIEntityCpnt, 0x0E83E131)
public:
	oCK7EntityCpntCheckpoint() = default;

	// The entity's position as translation and its orientation as axes;
	// without an entity the matrix is left as it is.
	void ComputeCheckPointSpawnPos(oCMatrix4& matrix) const;
	// Whether the scene was restoring a save when it last activated.
	bool WasRestoringSave() const { return m_bRestoringSave; }

protected:
	void InternActivate() override;

private:
	bool m_bRestoringSave = false;
};

// A quest controller, as the scene sees one.
class oCK7EntityCpntQuestController
{
public:
	bool m_bCompleted = false;
	bool m_bAllowSave = false;
};

class oCK7QuestSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCK7QuestSceneContext, oIGameSceneContext, 0x0E83E132)
public:
	oCK7QuestSceneContext() = default;
	// Null when no quest runs; no quests yet.
	oCK7EntityCpntQuestController* GetCurrentQuest() const { return m_pCurrentQuest; }

	oCTCallSafeSignal1<oCK7EntityCpntQuestController&> m_oQuestCompleted;
	oCK7EntityCpntQuestController* m_pCurrentQuest = nullptr; // not owned
};

class oCK7CampAreaGo
{
public:
	void ShowCampScoring() { m_oCalls.Add("ShowCampScoring"); }
	void ExitCamp(bool flag) { m_oCalls.Add("ExitCamp", flag ? 1.f : 0.f); }
	oCK7CallRecord m_oCalls;
};

class oCK7EntityCpntDolmarController
{
public:
	void ChooseHandleStateCarriedOrOnGround(bool flag) { m_oCalls.Add("ChooseHandleStateCarriedOrOnGround", flag ? 1.f : 0.f); }
	void SetOnGround(oCVec3 const& position)
	{
		m_v3Ground = position;
		m_oCalls.Add("SetOnGround");
	}
	oCVec3 m_v3Ground = oCVec3(0.f, 0.f, 0.f);
	oCK7CallRecord m_oCalls;
};

class oCK7EntityCpntDisplayedObjective
{
};

class oCK7EntityCpntActivable
{
};
