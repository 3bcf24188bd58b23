#pragma once
// A headless entity scene for the enemy tests: a scene with an entity
// context and one level of entity models, run through the real entity
// phases at a fixed 1/60 s. Enemies are models with a controller, hit
// points, physics, an "Idle" state switching a test behaviour on; the
// behaviour only reports, so the tests drive what it publishes.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Scene/oGameLevel.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Support/SceneRunner.h"
#include "Tarn/Enemies/oK7AlertEnemyController.h"
#include "Tarn/Enemies/oK7EnemyBehavior.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"

// The least concrete behaviour: the base's rules only.
class oCK7TestBehaviorSettings : public oIK7EntityCpntEnemyBehaviorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7TestBehaviorSettings, oIK7EntityCpntEnemyBehaviorSettings, 0x7E57E001)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
};

class oCK7TestBehavior : public oIK7EntityCpntEnemyBehavior
{
	oREFLECTED_VIRTUAL_CLASS(oCK7TestBehavior, oIK7EntityCpntEnemyBehavior, 0x7E57E002)
public:
	using oIK7EntityCpntEnemyBehavior::SetDirectionToLook;
	using oIK7EntityCpntEnemyBehavior::SetPosToMove;
};

struct K7EnemyWorld
{
	K7EnemyWorld() { m_oRun.GrabScene().AddSceneContext(m_oContext); }
	~K7EnemyWorld()
	{
		m_oContext.GrabOwnSpawner().DespawnAll();
		if (m_bAdded)
			m_oRun.RemoveLevel(m_oLevel);
		m_oRun.GrabScene().RemoveSceneContext(m_oContext);
	}

	template <class T>
	T& Add(oCEntitySettingsGo& model, char const* name)
	{
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(oCTStr<char>(name));
		model.GrabEntitySettings().AddEntityCpntSettings(*s);
		return *s;
	}

	oCEntitySettingsGo& AddModel(char const* name)
	{
		oCEntitySettingsGo* go = oNew<oCEntitySettingsGo>();
		go->SetGoName(oCTStr<char>(name));
		m_oLevel.AddGameObject(*go);
		return *go;
	}

	// An enemy model: controller ("Brain", Base state "Idle"; the alert
	// variant when asked), hit points ("HP", 10), inert physics ("Body"), the
	// "Idle" state switching "Walk" on.
	oCEntitySettingsGo& AddEnemyModel(char const* name, bool hitPoints = true, bool physics = true, bool alertBrain = false)
	{
		oCEntitySettingsGo& model = AddModel(name);
		oCK7EntityCpntCrazyEnemyControllerSettings& brain = alertBrain
																? Add<oCK7EntityCpntAlertEnemyControllerSettings>(model, "Brain")
																: Add<oCK7EntityCpntCrazyEnemyControllerSettings>(model, "Brain");
		brain.SetActivateOnStart(true);
		brain.m_oBaseStateCpnt.SetCpntName(oCTStrLiteral<char>("Idle"));
		if (hitPoints)
		{
			auto& hp = Add<oCEntityCpntHitPointSettings>(model, "HP");
			hp.m_oMaxHitPoint.GrabDefaultValue().SetValue(10.f);
			hp.SetActivateOnStart(true);
		}
		if (physics)
		{
			// Inert: the tests place the enemies where they want them.
			auto& body = Add<oCK7EntityCpntPhysicSettings>(model, "Body");
			body.m_eMode = oSK7PhysicMode::Inert;
			body.SetActivateOnStart(true);
		}
		Add<oCEntityCpntStateSettings>(model, "Idle").AddTo(oCEntityCpntStateSettings::ActivateOnActivation, oCTStrLiteral<char>("Walk"));
		Add<oCK7TestBehaviorSettings>(model, "Walk");
		Add<oCK7TestBehaviorSettings>(model, "Other");
		return model;
	}

	oCEntity& Spawn(oCEntitySettingsGo& model, oCVec3 const& at = oCVec3(1.f, 0.f, 1.f))
	{
		if (!m_bAdded)
		{
			m_oRun.AddLevel(m_oLevel);
			m_bAdded = true;
		}
		oCEntity* entity = m_oContext.CreateNewEntity(model.GetEntitySettings());
		oCEntitySpawnData data;
		data.m_v3Position = at;
		m_oContext.GrabOwnSpawner().AddSpawnableObject(*entity, data);
		return *entity;
	}

	void Frame(float delta = 1.f / 60.f)
	{
		m_oTime.Increment(delta);
		m_oContext.RunPreUpdate(m_oTime);
		m_oContext.RunStepUpdate(m_oTime);
		m_oContext.RunPostUpdate(m_oTime);
		m_oContext.RunLastUpdate(m_oTime);
	}

	template <class T>
	static T* Find(oCEntity& entity, char const* name)
	{
		return static_cast<T*>(entity.FindFirstEntityCpnt(oCHashId(name), false));
	}

	oCSceneRunner m_oRun;
	oCEntitySceneContext m_oContext;
	oCGameLevel m_oLevel;
	oSTime m_oTime;
	bool m_bAdded = false;
};

// Every value a component publishes on the ids asked, in order.
struct K7SignalTrace
{
	struct oSEntry
	{
		int m_iId;
		oCEntityValueUnion m_oValue;
	};
	struct oSTap
	{
		K7SignalTrace* m_pTrace;
		int m_iId;
		oTEntityValueSignal* m_pSignal;
		void On(oCEntityValueUnion const& v) { m_pTrace->m_aoEntries.push_back({m_iId, v}); }
	};
	void Watch(oIEntityCpnt& cpnt, std::vector<int> const& ids)
	{
		for (int id : ids)
		{
			m_aoTaps.push_back(std::make_unique<oSTap>(oSTap{this, id, cpnt.GrabValueSignal(id)}));
			m_aoTaps.back()->m_pSignal->Add(m_aoTaps.back().get(), &oSTap::On);
		}
	}
	// Declared after the world: the components are still there.
	~K7SignalTrace()
	{
		for (auto& tap : m_aoTaps)
			tap->m_pSignal->Remove(tap.get(), &oSTap::On);
	}
	std::vector<int> Ids() const
	{
		std::vector<int> ids;
		for (oSEntry const& e : m_aoEntries)
			ids.push_back(e.m_iId);
		return ids;
	}
	std::vector<oSEntry> m_aoEntries;
	std::vector<std::unique_ptr<oSTap>> m_aoTaps;
};
