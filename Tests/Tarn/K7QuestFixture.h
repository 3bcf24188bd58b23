#pragma once
// The world fixture with quests: a quest is a spawner of the level whose
// entity holds a controller and its objectives; other spawners hold the
// listeners and one-shot actions that name it through pickers. A current
// checkpoint makes the scene's save requests count.
//
//     oCEntitySpawnerGo& quest = AddQuest("Arena", true, {"A", "B", "C"});
//     AddLevel();
//     Start(quest); Objective(quest, "A")->AddOrRemoveToObjectiveCounter(1);

#include "World/K7WorldFixture.h"

#include "Tarn/World/Quests/oK7EntityCpntQuestController.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestListener.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestObjective.h"
#include "Tarn/World/Quests/oK7QuestSceneContext.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "Support/TestSerialization.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// One case of a table: why, then what it does and checks.
struct oSQuestRow
{
	char const* m_szWhy;
	std::function<void()> m_oCase;
};

class K7QuestFixture : public K7WorldFixture
{
protected:
	void SetUp() override
	{
		K7WorldFixture::SetUp();
		if (HasFatalFailure())
			return;
		m_oScene.GameStart();
		m_pCheckpoint = SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), true);
	}

	oCK7QuestSceneContext& Quests() { return *m_oScene.GetQuestContext(); }

	// A quest entity: the controller "Quest", then one objective per name.
	oCEntitySpawnerGo& AddQuest(char const* name, bool main, std::initializer_list<char const*> objectives, unsigned required = 1)
	{
		auto* quest = oNew<oCK7EntityCpntQuestControllerSettings>();
		quest->SetName(oCTStrLiteral<char>("Quest"));
		quest->m_bMainQuest = main;
		oCEntitySpawnerGo& spawner = AddSpawner(name, {quest});
		for (char const* objective : objectives)
		{
			auto* settings = oNew<oCK7EntityCpntQuestObjectiveSettings>();
			settings->SetName(oCTStr<char>(objective));
			settings->m_oRequiredCount.GrabDefaultValue().SetValue(int(required));
			spawner.GrabEntitySettings().AddEntityCpntSettings(*settings);
		}
		return spawner;
	}
	static oCK7EntityCpntQuestController* Controller(oCEntitySpawnerGo& spawner) { return FindOn<oCK7EntityCpntQuestController>(spawner); }
	static oCK7EntityCpntQuestControllerSettings& QuestSettings(oCEntitySpawnerGo& spawner)
	{
		return const_cast<oCK7EntityCpntQuestControllerSettings&>(
			static_cast<oCK7EntityCpntQuestControllerSettings const&>(*spawner.GetEntitySettings().GetOwnEntityCpntSettings()[0]));
	}
	static oCK7EntityCpntQuestObjective* Objective(oCEntitySpawnerGo& spawner, char const* name)
	{
		oCEntity* entity = spawner.GetEntity();
		return entity ? static_cast<oCK7EntityCpntQuestObjective*>(
							entity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntQuestObjective>::MetaClass(), oCHashId(oCTStr<char>(name)), false))
					  : nullptr;
	}
	template <class R>
	static R* RecordOn(oCEntitySpawnerGo& spawner, char const* name)
	{
		for (oCEntityCpntPersistentData* record : spawner.GetPersistentDatas())
			if (record && record->GetMetaClass()->IsKindOf(*oCTRegisterClass<R>::MetaClass()) && record->GetName().GetName().Equals(oCTStr<char>(name)))
				return static_cast<R*>(record);
		return nullptr;
	}
	static oCHashId Id(char const* text) { return oCHashId(oCTStr<char>(text)); }
	// The names of the quest's objectives in display order.
	static std::string Order(oCK7EntityCpntQuestController const& quest)
	{
		std::string out;
		for (oCK7EntityCpntQuestObjective const* objective : quest.m_apObjectives)
			out += objective->GetCpntId().GetName().GetPtr();
		return out;
	}
	// Saved, stored as text, reloaded into the spawner, which respawns its
	// entity from the records read back.
	static void Reload(oCEntitySpawnerGo& spawner)
	{
		oCEntitySpawnerGoState saved, read;
		spawner.SaveGoState(saved);
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(saved, false), false));
		spawner.LoadGoState(read);
		ASSERT_NE(spawner.GetEntity(), nullptr);
	}
	static void Start(oCEntitySpawnerGo& spawner) { oIEntityCpnt::SafeActivate(Controller(spawner)); }

	// A plain state component of that name, to be picked as a reaction.
	static oCEntityCpntStateSettings* NewState(char const* name)
	{
		auto* state = oNew<oCEntityCpntStateSettings>();
		state->SetName(oCTStr<char>(name));
		return state;
	}
	static oIEntityCpnt* Cpnt(oCEntitySpawnerGo& spawner, char const* name)
	{
		return spawner.GetEntity() ? spawner.GetEntity()->FindFirstEntityCpnt(oCHashId(oCTStr<char>(name)), false) : nullptr;
	}
	// Counts the activations of a component, and keeps the last value of
	// value signals.
	struct oSCount
	{
		void On(oIEntityCpnt&) { ++m_uCount; }
		void Follow(oIEntityCpnt* cpnt)
		{
			if (cpnt)
				cpnt->m_oActivatedSignal.Add(this, &oSCount::On);
		}
		unsigned m_uCount = 0;
	};
	struct oSValues
	{
		void On(oCEntityValueUnion const& v) { m_asValues.push_back(v.GetBool() ? "true" : "false"); }
		std::string Joined() const
		{
			std::string out;
			for (std::string const& e : m_asValues)
				out += (out.empty() ? "" : " ") + e;
			return out;
		}
		std::vector<std::string> m_asValues;
	};

	// Records the nine signals of the context, in order.
	struct oSTrace
	{
		void Attach(oCK7QuestSceneContext& c, oCK7GameScene& scene)
		{
			m_pContext = &c;
			m_pScene = &scene;
			c.m_oOnQuestAvailable.Add(this, &oSTrace::Available);
			c.m_oOnQuestStart.Add(this, &oSTrace::Start);
			c.m_oOnQuestFail.Add(this, &oSTrace::Fail);
			c.m_oOnQuestAbort.Add(this, &oSTrace::Abort);
			c.m_oOnQuestComplete.Add(this, &oSTrace::Complete);
			c.m_oOnQuestUnregister.Add(this, &oSTrace::Unregister);
			c.m_oOnObjectiveStart.Add(this, &oSTrace::ObjectiveStart);
			c.m_oOnObjectiveProgression.Add(this, &oSTrace::Progression);
			c.m_oOnObjectiveComplete.Add(this, &oSTrace::ObjectiveComplete);
		}
		void Detach()
		{
			if (!m_pContext)
				return;
			oCK7QuestSceneContext& c = *m_pContext;
			c.m_oOnQuestAvailable.Remove(this, &oSTrace::Available);
			c.m_oOnQuestStart.Remove(this, &oSTrace::Start);
			c.m_oOnQuestFail.Remove(this, &oSTrace::Fail);
			c.m_oOnQuestAbort.Remove(this, &oSTrace::Abort);
			c.m_oOnQuestComplete.Remove(this, &oSTrace::Complete);
			c.m_oOnQuestUnregister.Remove(this, &oSTrace::Unregister);
			c.m_oOnObjectiveStart.Remove(this, &oSTrace::ObjectiveStart);
			c.m_oOnObjectiveProgression.Remove(this, &oSTrace::Progression);
			c.m_oOnObjectiveComplete.Remove(this, &oSTrace::ObjectiveComplete);
			m_pContext = nullptr;
		}
		~oSTrace() { Detach(); }
		void Add(char const* what) { m_asEvents.push_back(std::string(what) + "@" + std::to_string(m_pScene->GetSaveRequestCount())); }
		void Available(oCK7EntityCpntQuestController const&) { Add("available"); }
		void Start(oCK7EntityCpntQuestController const&) { Add("start"); }
		void Fail(oCK7EntityCpntQuestController const&) { Add("fail"); }
		void Abort(oCK7EntityCpntQuestController const&) { Add("abort"); }
		void Complete(oCK7EntityCpntQuestController const&) { Add("complete"); }
		void Unregister(oCK7EntityCpntQuestController const&) { Add("unregister"); }
		void ObjectiveStart(oCK7EntityCpntQuestObjective const& o) { Add(("objective " + std::string(o.GetCpntId().GetName().GetPtr())).c_str()); }
		void Progression(oCK7EntityCpntQuestObjective const& o) { Add(("counter " + std::to_string(o.m_uCounter)).c_str()); }
		void ObjectiveComplete(oCK7EntityCpntQuestObjective const& o)
		{
			Add(("objective done " + std::string(o.GetCpntId().GetName().GetPtr())).c_str());
		}
		std::string Joined() const
		{
			std::string out;
			for (std::string const& e : m_asEvents)
				out += (out.empty() ? "" : ", ") + e;
			return out;
		}
		oCK7QuestSceneContext* m_pContext = nullptr;
		oCK7GameScene* m_pScene = nullptr;
		std::vector<std::string> m_asEvents;
	};

	oCK7EntityCpntCheckpoint* m_pCheckpoint = nullptr;
};
