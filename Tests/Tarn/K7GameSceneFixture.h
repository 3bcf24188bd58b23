#pragma once
// A game scene given a game object with the game's UI desktop and layers
// over the cooked TarnResources/ (so that its start builds the HUD), with
// the heroes and checkpoints built as entities of its entity context: each
// is made from a template whose components activate on start, so they
// register with the scene as they would in a level.
//
//     K7GameSceneFixture: m_oScene assigned; GameStart(), SpawnHeroes(), Frame().

#include <gtest/gtest.h>

#include <vector>

#include "GameEntity/oEntity.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/oEntitySceneContext.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Game/Objects/oSpawner.h"
#include "Kernel/Containers/oAlloc.h"
#include "ConsolesEngine/ConsolesFixture.h"
#include "Support/TestFiles.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7WorldObjects.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Two references to the same resource, or both empty.
inline bool oSameRef(oCResourceRef const& a, oCResourceRef const& b) { return a.IsEmpty() == b.IsEmpty() && a == b; }

class K7GameSceneFixture : public oCTConsolesFixture<::testing::Test, oCK7Game>
{
protected:
	struct oSHero
	{
		oCEntity* m_pEntity = nullptr;
		oCK7EntityCpntHeroController* m_pController = nullptr;
		oCEntityCpntHitPoint* m_pHitPoint = nullptr;
	};

	void SetUp() override
	{
		// The scene's saves go to a folder of this test's own.
		char const* previous = std::getenv("XDG_DATA_HOME");
		m_sPreviousUserData = previous ? previous : "";
		setenv("XDG_DATA_HOME", m_oUserData.c_str(), 1);
		oCTConsolesFixture::SetUp();
		if (HasFatalFailure())
			return;
		if (oCGameUiDesktop* ui = m_oGame.GetGameUiDesktop())
			for (unsigned layer = 0; layer < oSK7GameUiLayer::Count; ++layer)
				ui->AddGameUiLayer(oSK7GameUiLayer::GetId(layer), oSK7GameUiLayer::GetLabel(layer));
		m_oTime = oSTime();
		m_oScene._SetGame(m_oGame);
	}
	void TearDown() override
	{
		if (m_oScene.IsStarted())
			m_oScene.GameStop();
		if (m_oScene.GetGame())
			m_oScene._ClearGame();
		for (oCEntitySettings* settings : m_apTemplates)
			settings->OnGameUnregister();
		oCTConsolesFixture::TearDown();
		if (m_sPreviousUserData.empty())
			unsetenv("XDG_DATA_HOME");
		else
			setenv("XDG_DATA_HOME", m_sPreviousUserData.c_str(), 1);
	}

	void Frame(float dt = 1.f / 60.f)
	{
		m_oTime.SetCurrent(m_oTime.m_fCurrent + dt);
		// The windows' fades first, as the game runs them.
		m_oUi.CallWindowUpdates(m_oTime);
		m_oScene._GameUpdate(m_oTime, oSUpdateOptions());
	}

	// One 1/60 s frame with the key down for its length (None: no key), the
	// input stepped first, as the play state reads the keys.
	void FramePressing(oSInputKey::EType key)
	{
		if (key != oSInputKey::None)
			m_oInput._SetKeyDown(key);
		m_oTime.Increment(1.f / 60.f);
		m_oInput.StepRun(m_oTime);
		m_oUi.CallWindowUpdates(m_oTime);
		m_oScene._GameUpdate(m_oTime, oSUpdateOptions());
		if (key != oSInputKey::None)
			m_oInput._SetKeyUp(key);
	}

	// A template with the components (owned by it), registered.
	oCEntitySettings& Template(std::initializer_list<oIEntityCpntSettings*> cpnts)
	{
		m_aoTemplates.push_back(std::make_unique<oCEntitySettings>());
		oCEntitySettings& settings = *m_aoTemplates.back();
		for (oIEntityCpntSettings* cpnt : cpnts)
		{
			cpnt->SetActivateOnStart(true);
			settings.AddEntityCpntSettings(*cpnt);
		}
		settings.OnGameRegister();
		m_apTemplates.push_back(&settings);
		return settings;
	}

	// The same, with the listed components off at start.
	oCEntitySettings& Template(std::vector<oIEntityCpntSettings*> const& cpnts, std::vector<oIEntityCpntSettings*> const& inactive)
	{
		m_aoTemplates.push_back(std::make_unique<oCEntitySettings>());
		oCEntitySettings& settings = *m_aoTemplates.back();
		for (oIEntityCpntSettings* cpnt : cpnts)
		{
			cpnt->SetActivateOnStart(true);
			settings.AddEntityCpntSettings(*cpnt);
		}
		for (oIEntityCpntSettings* cpnt : inactive)
			cpnt->SetActivateOnStart(false);
		settings.OnGameRegister();
		m_apTemplates.push_back(&settings);
		return settings;
	}

	oCEntity* Spawn(oCEntitySettings& settings)
	{
		oCEntitySceneContext& context = *m_oScene.GetEntityContext();
		oCEntity* entity = context.CreateNewEntity(settings);
		oCEntitySpawnData data;
		context.GrabOwnSpawner().AddSpawnableObject(*entity, data);
		return entity;
	}

	template <class T>
	static T* Find(oCEntity& entity)
	{
		return static_cast<T*>(entity.FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(), false));
	}

	// The heroes and the dog a play level spawns itself (its spawners
	// "Brannic", "Gorvald" and "Pipkin") taken out, so that the fixture's
	// heroes register in their place.
	void DespawnLevelHeroes()
	{
		for (char const* name : {"Brannic", "Gorvald", "Pipkin"})
			if (auto* spawner = static_cast<oCEntitySpawnerGo*>(m_oScene.FindGameObjectByNameAndType(oCTStr<char>(name), oCEntitySpawnerGo::c_uClassId)))
				spawner->Despawn();
	}

	// withProfile: a path-finding profile "Path" the controller picks (the
	// scene's navigation meshes then tell where the hero may stand).
	oSHero SpawnHero(bool gorvald, float maxHitPoints, bool withProfile = false)
	{
		auto* controller = oNew<oCK7EntityCpntHeroControllerSettings>();
		controller->m_bIsGorvald = gorvald;
		auto* hp = oNew<oCEntityCpntHitPointSettings>();
		hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(maxHitPoints);
		hp->SetActivateOnStart(true);
		oSHero hero;
		if (withProfile)
			hero.m_pEntity = Spawn(Template({controller, hp, Profile(*controller)}));
		else
			hero.m_pEntity = Spawn(Template({controller, hp}));
		hero.m_pController = Find<oCK7EntityCpntHeroController>(*hero.m_pEntity);
		hero.m_pHitPoint = Find<oCEntityCpntHitPoint>(*hero.m_pEntity);
		return hero;
	}

	// A path-finding profile "Path", picked by the controller's settings.
	static oIEntityCpntSettings* Profile(oCK7EntityCpntHeroControllerSettings& controller)
	{
		auto* profile = oNew<oCEntityCpntPathfindingProfileSettings>();
		profile->SetName(oCTStrLiteral<char>("Path"));
		controller.m_oLinkToPathfindingProfile.SetCpntName(oCTStrLiteral<char>("Path"));
		return profile;
	}

	// Both heroes, registered, on the first and second pads.
	void SpawnHeroes(float maxHitPoints = 20.f, bool withProfiles = false)
	{
		DespawnLevelHeroes();
		m_oHero1 = SpawnHero(false, maxHitPoints, withProfiles);
		m_oHero2 = SpawnHero(true, maxHitPoints, withProfiles);
		m_oHero2.m_pController->m_bHasFirstPad = false;
		m_oHero2.m_pController->m_iInputConfig = 1;
	}

	// A checkpoint entity at the position, facing +X; activated on start
	// when asked (and then current).
	oCK7EntityCpntCheckpoint* SpawnCheckpoint(oCVec3 const& at, bool activate)
	{
		auto* settings = oNew<oCK7EntityCpntCheckpointSettings>();
		oCEntitySettings& entitySettings = Template({settings});
		settings->SetActivateOnStart(activate);
		oCEntity* entity = Spawn(entitySettings);
		entity->Teleport(at, oCQuaternion::FromAtAndUp(oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f)));
		oCK7EntityCpntCheckpoint* checkpoint = Find<oCK7EntityCpntCheckpoint>(*entity);
		if (activate && checkpoint)
			m_oScene.SetCurrentCheckpoint(*checkpoint);
		return checkpoint;
	}

	oCTestTempDir m_oUserData;
	std::string m_sPreviousUserData;
	oCK7GameScene m_oScene;
	oSHero m_oHero1;
	oSHero m_oHero2;

private:
	std::vector<std::unique_ptr<oCEntitySettings>> m_aoTemplates;
	std::vector<oCEntitySettings*> m_apTemplates;
};

// A hero's light chain on the keys, a frame at a time: the attack key
// whenever a blow may start (a press the controller did not take is struck
// again), until three blows were struck; the blows' indices in order.
struct K7LightChainKeys
{
	typedef oCK7EntityCpntHeroController oCHero;
	std::vector<int> m_aiChain;
	unsigned m_uPressed = 0, m_uPressFrame = 0;

	static bool Attacking(oCHero const& hero)
	{
		return hero.IsPlayerState(&oCHero::_PlayerStateLightAttack) || hero.IsPlayerState(&oCHero::_PlayerStateLightAttackAutoSnap);
	}
	// Whether the attack key is down this frame.
	bool Press(oCHero const& hero, unsigned frame)
	{
		bool const attacking = Attacking(hero);
		if (attacking && (m_aiChain.empty() || m_aiChain.back() != hero.m_iLightAttackIndex))
			m_aiChain.push_back(hero.m_iLightAttackIndex);
		bool const mayStrike = hero.IsPlayerState(&oCHero::_PlayerStateMove) || (attacking && hero.m_abInterrupt[oCHero::AllowAttack]);
		if (m_uPressed > m_aiChain.size() && frame > m_uPressFrame + 12)
			m_uPressed = unsigned(m_aiChain.size());
		bool const press = mayStrike && m_uPressed == m_aiChain.size() && m_aiChain.size() < 3;
		if (press)
		{
			++m_uPressed;
			m_uPressFrame = frame;
		}
		return press;
	}
};
