#pragma once
// The dog companion on a game scene with both heroes over a navigation mesh
// built at test time (HeroNavMesh.h; Gorvald's path-finding profile answers
// the dog's reachability tests): Gorvald at the origin facing +Z, Brannic
// west of him, the dog beside them with a state component, a go-to steering
// (on its own path-finding profile, following the dog's destination) and a
// detector (30 m around it) for each of its pickers. Test enemies carry an
// enemy controller and a positioning node; badges and bones a collectible
// and a node. Nothing moves the dog but the test and its own bites.
#include "Heroes/HeroNavMesh.h"
#include "Heroes/HeroTestObjects.h"
#include "K7GameSceneFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Move/oEntityCpntGoToSteering.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "Ui/oUIWindow.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/Dog/oK7PipkinController.h"
#include "Tarn/World/oK7EntityCpntCollectible.h"

// A test enemy's components: an enemy controller, hit points, an inert body,
// a node (given one: with its root and flags, as a level's detectors look for them).
inline std::vector<oIEntityCpntSettings*> TestEnemyCpnts(oCEntityCpntGpnSettings const* like = nullptr)
{
	auto* node = oNew<oCEntityCpntGpnSettings>();
	if (like)
	{
		node->m_iGpnId = like->m_iGpnId;
		for (oCEntityCpntValuePicker const& flag : like->m_aFlags)
			node->m_aFlags.Add().SetOwnerAndDefaultValue(*node, flag.GetDefaultValue().GetBool());
	}
	auto* brain = oHeroTestNew<oCK7EntityCpntCrazyEnemyControllerSettings>("Brain");
	auto* hp = oNew<oCEntityCpntHitPointSettings>();
	hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(10.f);
	auto* body = oNew<oCK7EntityCpntPhysicSettings>();
	body->m_eMode = oSK7PhysicMode::Inert;
	return {brain, hp, body, node};
}

// Shared by the dog's own tests and those of the orders Gorvald gives it.
class K7Dog : public K7GameSceneFixture
{
protected:
	typedef oCK7EntityCpntPipkinController oTDog;
	typedef oCK7EntityCpntPipkinControllerSettings oTDogSet;
	typedef oTDog::oTState oTDogState;
	static constexpr char const* c_aszStates[oTDogSet::c_uStateCount] = {
		"Follow", "Wander", "CineMove", "CinePlay", "ToAttack", "Attack", "Track", "TrackEnd", "Collect", "Off", "Bark"};
	static constexpr char const* c_aszSteerings[oTDogSet::c_uSteeringCount] = {"FollowGo", "WanderGo", "CineGo", "CollectGo", "TrackGo", "AttackGo"};
	static constexpr char const* c_aszDetectors[oTDogSet::c_uDetectorCount] = {"Enemies", "Badges", "Bones"};
	static inline oCVec3 const c_v3Up = oCVec3(0.f, 1.f, 0.f);

	void SetUp() override
	{
		K7GameSceneFixture::SetUp();
		if (HasFatalFailure())
			return;
		oCK7HeroRandom::Seed(11);
		ASSERT_TRUE(m_oNavMesh.Build());
		ASSERT_NE(m_oScene.GetDetourContext(), nullptr);
		m_oNavMesh.Register(m_oScene.GetDetourContext()->GrabWorld());
		m_oScene.GameStart();
		SpawnHeroes(20.f, true);
		Place(*m_oHero1.m_pEntity, oCVec3(-3.f, 0.f, 0.f));
		Place(*m_oHero2.m_pEntity, oCVec3(0.f, 0.f, 0.f));
		m_oScene.SetDolmarAvailable(true, true);
	}
	void TearDown() override
	{
		m_oNavMesh.Unregister();
		K7GameSceneFixture::TearDown();
	}

	static void Place(oCEntity& entity, oCVec3 const& at) { entity.Teleport(at, entity.GetOrientation()); }
	static void Face(oCEntity& entity, oCVec3 const& direction)
	{
		entity.Teleport(entity.GetPosition(), oCQuaternion::FromAtAndUp(direction, c_v3Up));
	}

	// The dog with every picker resolved (bare: none), at the position.
	oTDog& SpawnDog(oCVec3 const& at, std::function<void(oTDogSet&)> const& tune = {}, bool bare = false)
	{
		auto* s = oHeroTestNew<oTDogSet>("Dog");
		std::vector<oIEntityCpntSettings*> cpnts = {s}, inactive;
		if (!bare)
		{
			for (unsigned i = 0; i < oTDogSet::c_uStateCount; ++i)
			{
				auto* state = oHeroTestNew<oCEntityCpntStateSettings>(c_aszStates[i]);
				const_cast<oCEntityCpntPicker&>(s->GetStatePicker(i)).SetCpntName(oCTStr<char>(c_aszStates[i]));
				cpnts.push_back(state);
				inactive.push_back(state);
			}
			auto* profile = oHeroTestNew<oCEntityCpntPathfindingProfileSettings>("DogPath");
			profile->m_oRadius.GrabDefaultValue().SetValue(0.3f);
			profile->m_fPolySearchSize = 2.f;
			cpnts.push_back(profile);
			for (unsigned i = 0; i < oTDogSet::c_uSteeringCount; ++i)
			{
				auto* go = oHeroTestNew<oCEntityCpntGoToSteeringSettings>(c_aszSteerings[i]);
				go->m_oProfilePicker.SetCpntName(oCTStrLiteral<char>("DogPath"));
				go->m_oTargetPosition.SetCpntAndSignal(oCTStrLiteral<char>("Dog"), oTDog::c_iDestinationSignalId);
				go->m_fArrivalRadius = 0.3f;
				const_cast<oCEntityCpntPicker&>(s->GetSteeringPicker(i)).SetCpntName(oCTStr<char>(c_aszSteerings[i]));
				cpnts.push_back(go);
			}
			for (unsigned i = 0; i < oTDogSet::c_uDetectorCount; ++i)
			{
				oIEntityCpntSettings* detector = oHeroTestDetector(c_aszDetectors[i], 30.f);
				const_cast<oCEntityCpntPicker&>(s->GetDetectorPicker(i)).SetCpntName(oCTStr<char>(c_aszDetectors[i]));
				cpnts.push_back(detector);
				inactive.push_back(detector);
			}
		}
		if (tune)
			tune(*s);
		m_pDogEntity = Spawn(Template(cpnts, inactive));
		Place(*m_pDogEntity, at);
		m_pDog = Find<oTDog>(*m_pDogEntity);
		return *m_pDog;
	}

	// A test enemy: an enemy controller, hit points, an inert body, a node.
public:
	oCK7EntityCpntCrazyEnemyController& SpawnEnemy(oCVec3 const& at, oCVec3 const& facing = oCVec3(0.f, 0.f, 1.f))
	{
		oCEntity* entity = Spawn(Template(TestEnemyCpnts(), {}));
		entity->Teleport(at, oCQuaternion::FromAtAndUp(facing, c_v3Up));
		return *Find<oCK7EntityCpntCrazyEnemyController>(*entity);
	}

protected:
	// A collectible of the kind (0 a badge, 6 a bone) with a node; timed:
	// its life-time value.
	oCEntity* SpawnCollectible(int kind, oCVec3 const& at, bool timed = true)
	{
		auto* c = oNew<oCK7EntityCpntCollectibleSettings>();
		c->m_eType = kind;
		c->m_oLifeTimeValuePicker.GrabDefaultValue().SetValue(timed);
		c->m_fLifeTime = 1000.f;
		oCEntity* entity = Spawn(Template({c, oNew<oCEntityCpntGpnSettings>()}));
		Place(*entity, at);
		return entity;
	}

	// Frames until the dog is in the state (at most the time); whether it got there.
	bool RunUntil(oTDogState state, float seconds)
	{
		for (float t = 0.f; t < seconds; t += 1.f / 60.f)
		{
			if (m_pDog->IsCurrentState(state))
				return true;
			Frame();
		}
		return m_pDog->IsCurrentState(state);
	}
	oIEntityCpnt* StateCpnt(unsigned i) const { return m_pDog->GetStateCpnt(i); }
	oCEntity& Gorvald() const { return *m_oHero2.m_pEntity; }

	oCHeroNavMesh m_oNavMesh;
	oCEntity* m_pDogEntity = nullptr;
	oTDog* m_pDog = nullptr;
};
