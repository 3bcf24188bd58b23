#pragma once
// The game scene with its combat arbiter, started, and what the arbiter's
// tests put into it: heroes (hero controller, hit points, an aggro target
// "Aggro" and a body node "Body"), plain targets (a node and an aggro
// target), and enemies (controller "Brain" with hit points and inert
// physics, a node detector "Detect" of 30 m around them, an aggro attacker
// "Attacker"). A recording attacker stands in for the enemy's state (its
// controller inert): the test says whether it is in control, busy or
// approaching, and it records the arbiter's attack requests in a shared log.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/Positioning/oGpnDetectorTraversers.h"
#include "K7GameSceneFixture.h"
#include "Tarn/Enemies/oK7Aggro.h"
#include "Tarn/Enemies/oK7AggroAttacker.h"
#include "Tarn/Enemies/oK7AggroTarget.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"

class oCK7RecordingAttackerSettings : public oCK7EntityCpntAggroAttackerSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7RecordingAttackerSettings, oCK7EntityCpntAggroAttackerSettings, 0x7E57A001)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
};

class oCK7RecordingAttacker : public oCK7EntityCpntAggroAttacker
{
	oREFLECTED_VIRTUAL_CLASS(oCK7RecordingAttacker, oCK7EntityCpntAggroAttacker, 0x7E57A002)
public:
	bool IsInControl() const override { return m_bInControl; }
	bool IsMovingToAttackOrIsAttackingOrIsInAttackCooldown() const override { return m_bBusy || m_bApproaching; }
	bool IsStateMoveToAttack() const override { return m_bApproaching; }
	void RequestAttack() override
	{
		if (m_pLog)
			m_pLog->push_back(m_sName);
		oCK7EntityCpntAggroAttacker::RequestAttack();
	}
	// A request pending at its step is taken: the enemy approaches.
	void StepUpdate(oSTime const& time) override
	{
		oCK7EntityCpntAggroAttacker::StepUpdate(time);
		if (IsAttackRequested() && m_bTakesRequests)
		{
			ClearAttackRequest();
			m_bApproaching = true;
		}
	}

	std::string m_sName;
	std::vector<std::string>* m_pLog = nullptr;
	bool m_bInControl = true;
	bool m_bBusy = false;
	bool m_bApproaching = false;
	bool m_bTakesRequests = true;
};

class K7AggroFixture : public K7GameSceneFixture
{
protected:
	struct oSHeroTarget
	{
		oCEntity* m_pEntity = nullptr;
		oCK7EntityCpntHeroController* m_pController = nullptr;
		oCK7EntityCpntAggroTarget* m_pTarget = nullptr;
	};
	struct oSEnemy
	{
		oCEntity* m_pEntity = nullptr;
		oCK7EntityCpntCrazyEnemyController* m_pBrain = nullptr;
		oCK7EntityCpntAggroAttacker* m_pAttacker = nullptr;
		oCK7RecordingAttacker* Recording() const { return oK7As<oCK7RecordingAttacker>(m_pAttacker); }
	};
	typedef std::function<void(oCK7EntityCpntAggroTargetSettings&)> oTTargetTune;
	typedef std::function<void(oCK7EntityCpntAggroAttackerSettings&)> oTAttackerTune;
	// The controller's settings, and components of the enemy that stay off at start.
	typedef std::function<void(oCK7EntityCpntCrazyEnemyControllerSettings&, std::vector<oIEntityCpntSettings*>&)> oTBrainTune;

	void SetUp() override
	{
		K7GameSceneFixture::SetUp();
		if (HasFatalFailure())
			return;
		m_oScene.GameStart();
		m_pArbiter = m_oScene.GetAggroContext();
		ASSERT_NE(m_pArbiter, nullptr);
	}

	static oCEntityCpntGpnSettings* Body()
	{
		auto* gpn = oNew<oCEntityCpntGpnSettings>();
		gpn->SetName(oCTStrLiteral<char>("Body"));
		gpn->m_oRadius.GrabDefaultValue().SetValue(0.5f);
		return gpn;
	}

	static oCK7EntityCpntAggroTargetSettings* TargetSettings(oTTargetTune const& tune)
	{
		auto* target = oNew<oCK7EntityCpntAggroTargetSettings>();
		target->SetName(oCTStrLiteral<char>("Aggro"));
		if (tune)
			tune(*target);
		return target;
	}

	// A hero registered with the scene (hero 2 when gorvald), with its
	// aggro target, at the position.
	oSHeroTarget SpawnHeroTarget(bool gorvald, oCVec3 const& at, oTTargetTune const& tune = {})
	{
		auto* controller = oNew<oCK7EntityCpntHeroControllerSettings>();
		controller->m_bIsGorvald = gorvald;
		controller->m_oLinkToAggroTarget.SetCpntName(oCTStrLiteral<char>("Aggro"));
		auto* hp = oNew<oCEntityCpntHitPointSettings>();
		hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(20.f);
		oSHeroTarget hero;
		hero.m_pEntity = Spawn(Template({controller, hp, TargetSettings(tune), Body()}));
		Place(*hero.m_pEntity, at);
		hero.m_pController = Find<oCK7EntityCpntHeroController>(*hero.m_pEntity);
		hero.m_pTarget = Find<oCK7EntityCpntAggroTarget>(*hero.m_pEntity);
		return hero;
	}

	// An entity with an aggro target and a node only.
	oCK7EntityCpntAggroTarget* SpawnTarget(oCVec3 const& at, oTTargetTune const& tune = {})
	{
		oCEntity* entity = Spawn(Template({TargetSettings(tune), Body()}));
		Place(*entity, at);
		return Find<oCK7EntityCpntAggroTarget>(*entity);
	}

	// An enemy of the attacker type; a recording attacker when asked, with
	// the name it logs under. Without a controller when asked not to have one.
	oSEnemy SpawnEnemy(oEK7AttackerType::EType type, oCVec3 const& at, char const* recordAs = nullptr, oTAttackerTune const& tune = {},
		bool controller = true, bool lineOfSight = false, oTBrainTune const& brainTune = {})
	{
		std::vector<oIEntityCpntSettings*> cpnts, inactive;
		if (controller)
		{
			auto* brain = oNew<oCK7EntityCpntCrazyEnemyControllerSettings>();
			brain->SetName(oCTStrLiteral<char>("Brain"));
			brain->m_oAggroAttacker.SetCpntName(oCTStrLiteral<char>("Attacker"));
			cpnts.push_back(brain);
		}
		// A recording attacker's controller stays inert (no hit points, no
		// physics): no state of its own changes what the test plays.
		if (controller && !recordAs)
		{
			auto* hp = oNew<oCEntityCpntHitPointSettings>();
			hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(10.f);
			auto* body = oNew<oCK7EntityCpntPhysicSettings>();
			body->m_eMode = oSK7PhysicMode::Inert;
			cpnts.push_back(hp);
			cpnts.push_back(body);
			if (brainTune)
				brainTune(static_cast<oCK7EntityCpntCrazyEnemyControllerSettings&>(*cpnts[0]), inactive);
			cpnts.insert(cpnts.end(), inactive.begin(), inactive.end());
		}
		auto* detect = oNew<oCEntityCpntGpnDetectorSettings>();
		detect->SetName(oCTStrLiteral<char>("Detect"));
		auto* around = oCTRegisterClass<oCGpnDetectorAroundPositionTraverserSettings>::MetaClass()
						   ->template CreateObjectPtrT<oCGpnDetectorAroundPositionTraverserSettings>();
		around->m_oMaxDistance.GrabDefaultValue().SetValue(30.f);
		detect->AddTraverser(*around);
		detect->m_oCommon.m_oLineOfSight.GrabDefaultValue().SetValue(lineOfSight);
		oCK7EntityCpntAggroAttackerSettings* attacker =
			recordAs ? oNew<oCK7RecordingAttackerSettings>() : oNew<oCK7EntityCpntAggroAttackerSettings>();
		attacker->SetName(oCTStrLiteral<char>("Attacker"));
		attacker->m_oDetectorPicker.SetCpntName(oCTStrLiteral<char>("Detect"));
		attacker->m_eAttackerType = type;
		if (tune)
			tune(*attacker);
		cpnts.push_back(detect);
		cpnts.push_back(attacker);
		oSEnemy enemy;
		enemy.m_pEntity = Spawn(Template(cpnts, inactive));
		Place(*enemy.m_pEntity, at);
		enemy.m_pBrain = Find<oCK7EntityCpntCrazyEnemyController>(*enemy.m_pEntity);
		enemy.m_pAttacker = Find<oCK7EntityCpntAggroAttacker>(*enemy.m_pEntity);
		if (oCK7RecordingAttacker* r = enemy.Recording())
		{
			r->m_sName = recordAs;
			r->m_pLog = &m_asRequests;
		}
		return enemy;
	}

	static void Place(oCEntity& entity, oCVec3 const& at) { entity.Teleport(at, entity.GetOrientation()); }

	oCK7AggroSceneContext* m_pArbiter = nullptr;
	std::vector<std::string> m_asRequests; // the recording attackers' names, as asked
};
