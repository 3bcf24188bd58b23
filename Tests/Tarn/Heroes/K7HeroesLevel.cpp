// The heroes' and the dog's templates live in a level of their own,
// Levels/Heroes/Heroes.level.ot (short id "heroes", tools/make_heroes_level.py).
// Each template spawned on its own: the hero controller's stored rows read
// back (its flag, its state links on the template's states, its hit points,
// physics and look, its listened defaults), its three costumes, its capsule
// on its feet and its node flagged "Hero"; the dog registers with the scene.
// A costume geometry that does not exist is reported, the look kept. The
// dash and attack clips raise their named events on the entity in order;
// a clip that does not load is reported and the hero plays on. A Grunt's
// blow hurts Brannic at its hit frame, never in his dash.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Objects/oGameNamedEvent.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameEntity/Anim/oEntityCpntAnimatics.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Combat/oEntityCpntAttacks.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Detour/Flags/oDetourFlags.h"
#include "Heroes/HeroNavMesh.h"
#include "Heroes/HeroTestObjects.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Input/oInputModule.h"
#include "K7GameSceneFixture.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/World/Logic/oK7EntityCpntNotchedLeverController.h"
#include "Tarn/World/oK7WorldObjects.h"
#include "Math/Geometry/oBox.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Scene/oGraphic3dObject.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCHeroCtl;
	oCResourceRef const c_rrHeroesLevel(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Heroes/Heroes.level.ot"));

	class K7HeroesLevel : public K7GameSceneFixture
	{
	protected:
		void SetUp() override
		{
			K7GameSceneFixture::SetUp();
			if (HasFatalFailure())
				return;
			// The levels' navigation flag sets carry the game's tail, which
			// the game reads through the hook of its services stage.
			m_pPreviousFlagsHook = g_oDetourFlagsMgr.GetSerializeHook();
			_oK7InitDetourFlagSerializer(true);
			ASSERT_TRUE(m_oScene.GrabStreamer().AddMasterLevel(c_rrHeroesLevel, m_pLevel, true));
			ASSERT_NE(m_pLevel, nullptr);
			m_oScene.GameStart();
			// A floor: the heroes stand on it, or fall.
			m_oFloor.Add(m_oScene, oCVec3(0.f, -0.5f, 0.f), oCVec3(40.f, 0.5f, 40.f));
		}
		void TearDown() override
		{
			m_oFloor.Clear(m_oScene);
			if (m_oScene.IsStarted())
				m_oScene.GameStop();
			m_oScene.GrabStreamer().RemoveAllMasterLevels();
			m_oNavMesh.Unregister();
			g_oDetourFlagsMgr.SetSerializeHook(m_pPreviousFlagsHook);
			K7GameSceneFixture::TearDown();
		}
		template <class T>
		static T* Named(oCEntity& entity, char const* name)
		{
			return static_cast<T*>(entity.FindFirstEntityCpnt(oCHashId(name), false));
		}
		oCEntity* SpawnTemplate(char const* name)
		{
			auto* go = dynamic_cast<oCEntitySettingsGo*>(m_pLevel->GrabLevel().FindGameObjectByName(oCTStr<char>(name)));
			return go ? Spawn(go->GrabEntitySettings()) : nullptr;
		}
		// The look's geometry once the costume's has loaded (600 frames at most).
		oCGeometry const* CostumeShown(oCEntity& entity, oCTResourceRef<oCGeometry> const& ref)
		{
			auto* look = Named<oCEntityCpnt3dGraphicObject>(entity, "Look");
			oCTResourcePtr<oCGeometry> const wanted = oCGeometry::Request(ref, oCRscRequest(oCRscRequest::Default));
			for (int frame = 0; frame < 600 && look->GetGraphicObject()->GetGeometry().Get() != wanted.Get(); ++frame)
				Frame();
			return look->GetGraphicObject()->GetGeometry().Get() == wanted.Get() ? wanted.Get() : nullptr;
		}

		// The Grunt's template, from the enemies level loaded beside.
		oCEntitySettingsGo* GruntTemplate()
		{
			oCStreamedGameLevel* enemies = nullptr;
			if (!m_oScene.GrabStreamer().AddMasterLevel(
					oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Enemies/Enemies.level.ot")), enemies, true))
				return nullptr;
			return dynamic_cast<oCEntitySettingsGo*>(enemies->GrabLevel().FindGameObjectByName(oCTStrLiteral<char>("GruntSettings")));
		}

		oCStreamedGameLevel* m_pLevel = nullptr;
		oCHeroTestBoxes m_oFloor;
		oCHeroNavMesh m_oNavMesh;
		oCDetourFlagsMgr::oTSerializeHook m_pPreviousFlagsHook = nullptr;
	};
} // namespace

TEST_F(K7HeroesLevel, EachHeroTemplateCarriesItsControllerLookAndBody)
{
	struct oSRow
	{
		char const* m_szTemplate;
		bool m_bGorvald;
		unsigned m_uStates; // the state links the template's states resolve
		float m_fHitPoints, m_fRadius, m_fHeight;
		char const* m_szWhy;
	} const rows[] = {
		{"BrannicSettings", false, 26, 8.f, 0.35f, 1.75f, "Brannic: the shared states, his drink, his grab and its throw"},
		{"GorvaldSettings", true, 27, 12.f, 0.45f, 1.95f, "Gorvald: the shared states, the stone's load and crush, his grab and its throw"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_oScene.SetBrannicPlayer1(!row.m_bGorvald);
		oCEntity* entity = SpawnTemplate(row.m_szTemplate);
		ASSERT_NE(entity, nullptr);
		entity->SetPosition(oCVec3(0.f, 0.f, 0.f));
		Frame();
		auto* c = Named<oCHeroCtl>(*entity, "Controller");
		ASSERT_NE(c, nullptr);
		ASSERT_TRUE(c->IsActivated());
		EXPECT_EQ(c->IsGorvald(), row.m_bGorvald);
		EXPECT_EQ(c->CountResolvedStateCpnts(), row.m_uStates);
		EXPECT_STREQ(c->GetPlayerStateName(), "_PlayerStateMove");
		EXPECT_TRUE(Named<oIEntityCpnt>(*entity, "MoveState")->IsActivated());
		EXPECT_TRUE(Named<oIEntityCpnt>(*entity, "AnimIdle")->IsActivated()) << "the move state plays its clip";
		ASSERT_NE(Named<oCEntityCpntHitPoint>(*entity, "HP"), nullptr);
		EXPECT_FLOAT_EQ(Named<oCEntityCpntHitPoint>(*entity, "HP")->GetHitPoint(), row.m_fHitPoints);
		EXPECT_FLOAT_EQ(c->HeroSettings().m_fPipkinOrderCount, 3.f) << "a plain row at its default";
		// A new game's heroes hold the settings' portions and maximum.
		EXPECT_EQ(c->HeroSettings().m_uPotionInitialCount, 3u);
		EXPECT_EQ(c->HeroSettings().m_uPotionMax, 3u);
		EXPECT_EQ(c->GetPotionPortionCount(), 3u) << "the portions a new game starts with";
		// The listened potion duration's default came through the value rows.
		if (!row.m_bGorvald)
		{
			c->_PotionActivate();
			EXPECT_FLOAT_EQ(c->GetPotionTimer(), 10.f);
			c->_PotionDeactivate();
		}
		else
			EXPECT_NE(c->HeroSettings().m_oLinkToDolmarCrushAnimClip.GetCpnt(*entity), nullptr) << "his crush clip";
		auto* volume = Named<oCEntityCpntCollisionVolume>(*entity, "Volume");
		ASSERT_NE(volume, nullptr);
		oCBox3 box;
		volume->_GetLocalBounds(box);
		EXPECT_NEAR(box.m_v3Min.m_fY, 0.f, 1e-4f) << "a capsule on its feet";
		EXPECT_NEAR(box.m_v3Max.m_fY, row.m_fHeight, 1e-4f);
		EXPECT_NEAR(box.m_v3Max.m_fX, row.m_fRadius, 1e-4f);
		auto* node = Named<oCEntityCpntGpn>(*entity, "Node");
		ASSERT_NE(node, nullptr);
		EXPECT_TRUE(node->GrabGpn().GetFlags() & 1u) << "flagged Hero";
		// The three costumes.
		oCK7EntityCpntHeroControllerSettings const& s = c->HeroSettings();
		for (unsigned costume : {1u, 2u, 0u})
		{
			SCOPED_TRACE(costume);
			oCTResourceRef<oCGeometry> const& ref =
				costume == 0 ? s.m_rCostumeGeometryDefault : (costume == 1 ? s.m_rCostumeGeometry1 : s.m_rCostumeGeometry2);
			EXPECT_FALSE(ref.IsEmpty());
			c->UpdateCostume(oSK7PlayerCostume::EType(costume));
			EXPECT_NE(CostumeShown(*entity, ref), nullptr);
		}
		oIEntityCpnt::SafeDeactivate(c);
	}
}

TEST_F(K7HeroesLevel, TheDogRegistersAndAMissingCostumeIsReported)
{
	oCEntity* dog = SpawnTemplate("PipkinSettings");
	ASSERT_NE(dog, nullptr);
	Frame();
	EXPECT_EQ(m_oScene.GetPipkin(), dog) << "its controller registered it";
	EXPECT_TRUE(Named<oIEntityCpnt>(*dog, "Look")->IsActivated());

	oCEntity* entity = SpawnTemplate("BrannicSettings");
	ASSERT_NE(entity, nullptr);
	Frame();
	auto* c = Named<oCHeroCtl>(*entity, "Controller");
	ASSERT_NE(c, nullptr);
	auto* look = Named<oCEntityCpnt3dGraphicObject>(*entity, "Look");
	oCGeometry const* before = look->GetGraphicObject()->GetGeometry().Get();
	::testing::internal::CaptureStderr();
	c->ChangeCostumeGeometry(oCTResourceRef<oCGeometry>(oCTStrLiteral<char>("Meshes"), oCTStrLiteral<char>("NoSuchCostume.meshsrc")));
	for (int i = 0; i < 5; ++i)
		Frame();
	std::string const errors = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(errors.find("the costume geometry [Meshes/NoSuchCostume.meshsrc] cannot be loaded"), std::string::npos) << errors;
	EXPECT_EQ(look->GetGraphicObject()->GetGeometry().Get(), before) << "the look kept";
	EXPECT_STREQ(c->GetPlayerStateName(), "_PlayerStateMove") << "the hero plays on";
}

TEST_F(K7HeroesLevel, TheDashAndAttackClipsRaiseTheirEvents)
{
	struct oSNames
	{
		std::vector<std::string> m_as;
		void On(oCGameNamedEvent const& event) { m_as.push_back(event.GetName().GetPtr()); }
	};
	struct oSRow
	{
		char const* m_szClip;
		std::vector<std::string> m_asEvents;
		char const* m_szWhy;
	} const rows[] = {
		{"AnimDash", {"START_INVULNERABILITY_FRAME", "END_INVULNERABILITY_FRAME", "ALLOW_INTERRUPT_BY_ATTACK", "ALLOW_INTERRUPT_BY_LEFT_STICK"},
			"the dash: invulnerable while it rushes, then open to an attack"},
		{"AnimAttack1", {"ALLOW_INTERRUPT_BY_ATTACK", "ALLOW_INTERRUPT_BY_DASH", "ALLOW_INTERRUPT_BY_LEFT_STICK"}, "the first attack"},
		{"AnimAttack5", {"COMBO_CARRY_ENEMY_TRY_GRAB"}, "the fifth is the grab's reach: it tries the grab"},
		{"AnimAttack4", {"COMBO_CARRY_ENEMY_RELEASE_ENEMY", "ALLOW_INTERRUPT_BY_ATTACK", "ALLOW_INTERRUPT_BY_DASH", "ALLOW_INTERRUPT_BY_LEFT_STICK"},
			"the fourth is the grab's throw: it lets the held enemy go first"},
	};
	oCEntity* entity = SpawnTemplate("BrannicSettings");
	ASSERT_NE(entity, nullptr);
	Frame();
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSNames names;
		entity->m_oNamedEventSignal.Add(&names, &oSNames::On);
		oIEntityCpnt* clip = Named<oIEntityCpnt>(*entity, row.m_szClip);
		ASSERT_NE(clip, nullptr);
		oIEntityCpnt::SafeActivate(clip);
		for (int i = 0; i < 60; ++i)
			Frame();
		oIEntityCpnt::SafeDeactivate(clip);
		entity->m_oNamedEventSignal.Remove(&names, &oSNames::On);
		EXPECT_EQ(names.m_as, row.m_asEvents);
	}
}

// A wall ahead stops the dash's rush where the capsule meets it: the body's
// sweep refuses the root motion's move as any other.
TEST_F(K7HeroesLevel, AWallStopsTheDashsRush)
{
	m_oInput.SetKeyActionSingleActiveFlag(4, true); // play's group, as the play state sets it
	oCEntity* brannic = SpawnTemplate("BrannicSettings");
	ASSERT_NE(brannic, nullptr);
	brannic->Teleport(oCVec3(0.f, 0.f, 0.f), oCQuaternion::FromAtAndUp(oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 1.f, 0.f)));
	float const face = 1.5f; // the wall's near face, 1.5 m ahead
	m_oFloor.Add(m_oScene, oCVec3(0.f, 1.f, face + 0.25f), oCVec3(3.f, 1.f, 0.25f));
	auto* b = Named<oCHeroCtl>(*brannic, "Controller");
	ASSERT_NE(b, nullptr);
	auto frame = [&](bool dash) {
		oSInputKey::EType const key = oSInputKey::EType(oSK7KeyboardControl::GetDefaultKeyKeyboard(oSK7KeyboardControl::HeroDash));
		FramePressing(dash ? key : oSInputKey::None);
	};
	for (int i = 0; i < 10; ++i)
		frame(false);
	ASSERT_STREQ(b->GetPlayerStateName(), "_PlayerStateMove");
	frame(true);
	frame(false);
	EXPECT_STREQ(b->GetPlayerStateName(), "_PlayerStateDashBrannic");
	for (int i = 0; i < 50; ++i)
		frame(false);
	EXPECT_STREQ(b->GetPlayerStateName(), "_PlayerStateMove");
	oCVec3 const at = brannic->GetPosition();
	float const radius = 0.35f;
	EXPECT_GT(at.m_fZ, 0.5f) << "he rushed towards it";
	EXPECT_LT(at.m_fZ, face - radius + 0.05f) << "and stopped at its face, not through it (3 m of rush)";
	EXPECT_NEAR(at.m_fX, 0.f, 0.1f);
}

// A clip whose animation does not exist is reported when its template
// registers; the hero still enters its move state and plays on.
TEST_F(K7HeroesLevel, AMissingClipIsReportedAndTheHeroStandsInItsMoveState)
{
	auto* controller = oNew<oCK7EntityCpntHeroControllerSettings>();
	controller->SetName(oCTStrLiteral<char>("Controller"));
	controller->m_oLinkToMoveState.SetCpntName(oCTStrLiteral<char>("MoveState"));
	auto* move = oNew<oCEntityCpntStateSettings>();
	move->SetName(oCTStrLiteral<char>("MoveState"));
	move->AddTo(oCEntityCpntStateSettings::ActivateOnActivation, oCTStrLiteral<char>("AnimIdle"));
	auto* clip = oNew<oCEntityCpntAnimaticSettings>();
	clip->SetName(oCTStrLiteral<char>("AnimIdle"));
	clip->m_rAnimation = oCTResourceRef<oCAnimation>(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("BrannicNoSuchClip.animsrc"));
	::testing::internal::CaptureStderr();
	oCEntitySettings& t = Template({controller, move, clip}, {move, clip});
	std::string const errors = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(errors.find("animatic AnimIdle: animation"), std::string::npos) << errors;
	EXPECT_NE(errors.find("does not load, it plays nothing"), std::string::npos) << errors;
	oCEntity* entity = Spawn(t);
	Frame();
	auto* c = Named<oCHeroCtl>(*entity, "Controller");
	ASSERT_NE(c, nullptr);
	EXPECT_STREQ(c->GetPlayerStateName(), "_PlayerStateMove");
	EXPECT_TRUE(Named<oIEntityCpnt>(*entity, "MoveState")->IsActivated());
}

// The three templates on a floor under a navigation mesh, played from the
// keyboard: Brannic walks and runs with the stick keys while Gorvald follows
// by himself, a press strikes a Grunt of the enemies level in reach (the
// blow's hit points off) until the attack's clock ends it, the switch key
// hands the play to Gorvald on its release, the dog runs after Gorvald, his
// order sends it to bite the Grunt, and Brannic, played again, drinks his
// potion (the dash and the drink end with their clips' clocks).
TEST_F(K7HeroesLevel, TheHeroesPlayFromTheKeysWithTheDog)
{
	auto key = [](unsigned control) { return oSInputKey::EType(oSK7KeyboardControl::GetDefaultKeyKeyboard(control)); };
	std::vector<oSInputKey::EType> held;
	auto step = [&](std::initializer_list<oSInputKey::EType> keys, int frames) {
		for (int i = 0; i < frames; ++i)
		{
			for (oSInputKey::EType k : held)
				m_oInput._SetKeyUp(k);
			held.assign(keys.begin(), keys.end());
			for (oSInputKey::EType k : held)
				m_oInput._SetKeyDown(k);
			m_oTime.Increment(1.f / 60.f);
			m_oInput.StepRun(m_oTime);
			m_oUi.CallWindowUpdates(m_oTime);
			m_oScene._GameUpdate(m_oTime, oSUpdateOptions());
		}
	};
	auto flat = [](oCVec3 const& a, oCVec3 const& b) { return oCVec3(a.m_fX - b.m_fX, 0.f, a.m_fZ - b.m_fZ).GetNorm(); };
	m_oInput.SetKeyActionSingleActiveFlag(4, true); // play's group, as the play state sets it
	oCEntity* brannic = SpawnTemplate("BrannicSettings");
	oCEntity* gorvald = SpawnTemplate("GorvaldSettings");
	oCEntity* dog = SpawnTemplate("PipkinSettings");
	ASSERT_TRUE(brannic && gorvald && dog);
	oCQuaternion const north = oCQuaternion::FromAtAndUp(oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 1.f, 0.f));
	// In the middle of the navigation mesh's main ground (z from -4 to 20).
	oCVec3 const start(0.f, 0.f, 12.f), partnerStart(-2.f, 0.f, 12.f);
	brannic->Teleport(start, north);
	gorvald->Teleport(partnerStart, north);
	dog->Teleport(oCVec3(-3.f, 0.f, 12.f), north);
	// Registered once they stand on it: each profile finds it where its entity is.
	ASSERT_TRUE(m_oNavMesh.Build());
	ASSERT_NE(m_oScene.GetDetourContext(), nullptr);
	m_oNavMesh.Register(m_oScene.GetDetourContext()->GrabWorld());
	step({}, 10);
	auto* b = Named<oCHeroCtl>(*brannic, "Controller");
	auto* g = Named<oCHeroCtl>(*gorvald, "Controller");
	ASSERT_TRUE(b && g);
	EXPECT_EQ(m_oScene.GrabBrannic().m_pController, b);
	EXPECT_EQ(m_oScene.GrabGorvald().m_pController, g);
	EXPECT_STREQ(b->GetPlayerStateName(), "_PlayerStateMove");
	EXPECT_STREQ(g->GetPartnerStateName(), "_AIStateFollow");
	EXPECT_TRUE(Named<oIEntityCpnt>(*gorvald, "FollowMove")->IsActivated()) << "the follow state moves the partner";
	EXPECT_NEAR(brannic->GetPosition().m_fY, 0.f, 0.05f) << "standing on the floor";
	{
		SCOPED_TRACE("the stick keys walk Brannic; Gorvald and the dog follow");
		step({key(oSK7KeyboardControl::HeroMoveUp)}, 180);
		oCVec3 const p = brannic->GetPosition();
		EXPECT_GT(flat(p, start), 6.f) << "three seconds at a run";
		EXPECT_TRUE(Named<oIEntityCpnt>(*brannic, "Running")->IsActivated());
		EXPECT_TRUE(Named<oIEntityCpnt>(*brannic, "AnimRun")->IsActivated()) << "the run clip plays while he moves";
		EXPECT_NEAR(p.m_fY, 0.f, 0.05f);
		step({}, 120);
		EXPECT_TRUE(Named<oIEntityCpnt>(*brannic, "AnimIdle")->IsActivated()) << "standing again";
		EXPECT_LT(flat(gorvald->GetPosition(), brannic->GetPosition()), 4.f) << "the partner caught up";
		EXPECT_GT(flat(gorvald->GetPosition(), partnerStart), 3.f);
		EXPECT_LT(flat(dog->GetPosition(), gorvald->GetPosition()), 3.f) << "the dog followed Gorvald";
	}
	oCEntity* enemy = nullptr;
	{
		SCOPED_TRACE("a press strikes the Grunt in reach, until the attack's clock ends it");
		oCStreamedGameLevel* enemies = nullptr;
		ASSERT_TRUE(m_oScene.GrabStreamer().AddMasterLevel(
			oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Enemies/Enemies.level.ot")), enemies, true));
		auto* grunt = dynamic_cast<oCEntitySettingsGo*>(enemies->GrabLevel().FindGameObjectByName(oCTStrLiteral<char>("GruntSettings")));
		ASSERT_NE(grunt, nullptr);
		enemy = Spawn(grunt->GrabEntitySettings());
		ASSERT_NE(enemy, nullptr);
		enemy->Teleport(brannic->GetPosition() + brannic->GetOrientation().ComputeAt() * 1.2f, north);
		step({}, 2);
		step({key(oSK7KeyboardControl::HeroAttack)}, 1);
		step({}, 3);
		EXPECT_STREQ(b->GetPlayerStateName(), "_PlayerStateLightAttack");
		EXPECT_TRUE(Named<oIEntityCpnt>(*brannic, "AnimAttack1")->IsActivated());
		EXPECT_TRUE(Named<oIEntityCpnt>(*brannic, "LightAttackStateClock")->IsActivated());
		step({}, 60);
		EXPECT_STREQ(b->GetPlayerStateName(), "_PlayerStateMove") << "the attack's clock ended it";
		EXPECT_FALSE(Named<oIEntityCpnt>(*brannic, "AnimAttack1")->IsActivated());
		EXPECT_FLOAT_EQ(Find<oCEntityCpntHitPoint>(*enemy)->GetHitPoint(), 66.f) << "one blow of 34 off the Grunt's 100 (Medium's)";
		enemy->Teleport(oCVec3(-15.f, 0.f, -10.f), north);
	}
	{
		SCOPED_TRACE("the dash key dashes until the dash's clock ends it, its clip's root motion carrying him forward");
		oCVec3 const from = brannic->GetPosition();
		oCVec3 const ahead = brannic->GetOrientation().ComputeAt();
		step({key(oSK7KeyboardControl::HeroDash)}, 1);
		step({}, 2);
		EXPECT_STREQ(b->GetPlayerStateName(), "_PlayerStateDashBrannic");
		EXPECT_TRUE(Named<oIEntityCpnt>(*brannic, "AnimDash")->IsActivated());
		step({}, 45);
		EXPECT_STREQ(b->GetPlayerStateName(), "_PlayerStateMove") << "after the dash's half second";
		oCVec3 const moved = brannic->GetPosition() - from;
		float const along = moved.m_fX * ahead.m_fX + moved.m_fZ * ahead.m_fZ;
		EXPECT_GT(along, 2.f) << "the clip's rush (3 m, its first steps blended in)";
		EXPECT_LT(along, 3.2f);
		EXPECT_LT(std::fabs(moved.m_fX * ahead.m_fZ - moved.m_fZ * ahead.m_fX), 0.1f) << "straight ahead";
		EXPECT_NEAR(brannic->GetPosition().m_fY, 0.f, 0.05f) << "on the floor";
	}
	{
		SCOPED_TRACE("the switch key hands the play to Gorvald on its release");
		step({key(oSK7KeyboardControl::HeroSwitchMainCharacter)}, 3);
		step({}, 10);
		EXPECT_STREQ(g->GetPlayerStateName(), "_PlayerStateMove");
		EXPECT_STREQ(b->GetPartnerStateName(), "_AIStateFollow");
		oCVec3 const from = gorvald->GetPosition();
		step({key(oSK7KeyboardControl::HeroMoveRight)}, 120);
		EXPECT_GT(flat(gorvald->GetPosition(), from), 4.f) << "the keys walk Gorvald now";
		step({}, 150);
		EXPECT_LT(flat(dog->GetPosition(), gorvald->GetPosition()), 3.f) << "the dog kept up";
		EXPECT_LT(flat(brannic->GetPosition(), gorvald->GetPosition()), 4.f) << "Brannic follows";
	}
	{
		SCOPED_TRACE("Gorvald's order sends the dog after the Grunt, paid from his gauge; it bites");
		typedef oCK7EntityCpntPipkinController oTDog;
		auto* pipkin = Named<oTDog>(*dog, "Controller");
		ASSERT_NE(pipkin, nullptr);
		enemy->Teleport(gorvald->GetPosition() + oCVec3(0.f, 0.f, 4.f), north);
		g->SetPipkinGauge(1.f);
		step({}, 2);
		step({key(oSK7KeyboardControl::HeroUsePipkin)}, 1);
		step({}, 1);
		EXPECT_EQ(pipkin->GetTargetEnemy(), Find<oCK7EntityCpntCrazyEnemyController>(*enemy));
		EXPECT_NEAR(g->GetPipkinGauge(), 2.f / 3.f, 0.01f) << "a third of the gauge (and a frame's refill)";
		bool bit = false;
		for (int i = 0; i < 180 && !bit; ++i)
		{
			step({}, 1);
			bit = pipkin->IsCurrentState(&oTDog::_AIStateAttack) && Named<oIEntityCpnt>(*dog, "AnimBite")->IsActivated();
		}
		EXPECT_TRUE(bit) << "the dog ran to the Grunt and bites it";
		EXPECT_LT(flat(dog->GetPosition(), enemy->GetPosition()), 2.f);
	}
	{
		SCOPED_TRACE("back to Brannic: the potion key drinks a portion, the effect from the drink's end");
		step({key(oSK7KeyboardControl::HeroSwitchMainCharacter)}, 3);
		step({}, 10);
		ASSERT_STREQ(b->GetPlayerStateName(), "_PlayerStateMove");
		b->SetPotionPortionCount(1);
		step({key(oSK7KeyboardControl::HeroDrinkPotion)}, 1);
		step({}, 2);
		EXPECT_STREQ(b->GetPlayerStateName(), "_PlayerStateDrinkPotion");
		EXPECT_EQ(b->GetPotionPortionCount(), 0u);
		EXPECT_FALSE(b->IsPotionActive()) << "not before the drink's end";
		step({}, 75);
		EXPECT_STREQ(b->GetPlayerStateName(), "_PlayerStateMove") << "the drink's clock of 1.2 s ended it";
		EXPECT_TRUE(b->IsPotionActive());
	}
}

// A Grunt of the enemies level, 2 m in front of Brannic, fights him where it
// stands: Alert, then its turn through the arbiter, MoveToAttack, Attack.
// Its blow lands at the attack clip's hit frame (0.5 s), never before: one
// hit point off his 8, his hit reaction. At its next attack he dashes: the
// blow reaches him and takes nothing.
TEST_F(K7HeroesLevel, AGruntsAttackHurtsBrannicAtItsHitFrameButNotInHisDash)
{
	typedef oCK7EntityCpntCrazyEnemyController oCEnemyCtl;
	typedef oSK7EnemyState S;
	auto key = [](unsigned control) { return oSInputKey::EType(oSK7KeyboardControl::GetDefaultKeyKeyboard(control)); };
	oSInputKey::EType held = oSInputKey::EType(0);
	auto frame = [&](oSInputKey::EType press) {
		if (held)
			m_oInput._SetKeyUp(held);
		held = press;
		if (held)
			m_oInput._SetKeyDown(held);
		m_oTime.Increment(1.f / 60.f);
		m_oInput.StepRun(m_oTime);
		m_oUi.CallWindowUpdates(m_oTime);
		m_oScene._GameUpdate(m_oTime, oSUpdateOptions());
	};
	m_oInput.SetKeyActionSingleActiveFlag(4, true);
	oCEntity* brannic = SpawnTemplate("BrannicSettings");
	ASSERT_NE(brannic, nullptr);
	oCQuaternion const north = oCQuaternion::FromAtAndUp(oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 1.f, 0.f));
	oCQuaternion const south = oCQuaternion::FromAtAndUp(oCVec3(0.f, 0.f, -1.f), oCVec3(0.f, 1.f, 0.f));
	brannic->Teleport(oCVec3(0.f, 0.f, 12.f), north);
	for (int i = 0; i < 10; ++i)
		frame(oSInputKey::EType(0));
	auto* b = Named<oCHeroCtl>(*brannic, "Controller");
	ASSERT_NE(b, nullptr);
	ASSERT_EQ(m_oScene.GrabBrannic().m_pController, b);
	auto* hp = Named<oCEntityCpntHitPoint>(*brannic, "HP");
	ASSERT_NE(hp, nullptr);
	ASSERT_FLOAT_EQ(hp->GetHitPoint(), 8.f);

	oCEntitySettingsGo* grunt = GruntTemplate();
	ASSERT_NE(grunt, nullptr);
	oCEntity* enemy = Spawn(grunt->GrabEntitySettings());
	ASSERT_NE(enemy, nullptr);
	enemy->Teleport(oCVec3(0.f, 0.f, 14.f), south);
	auto* brain = Named<oCEnemyCtl>(*enemy, "Brain");
	auto* swing = Named<oCEntityCpntSwipeAttack>(*enemy, "Swing");
	ASSERT_TRUE(brain && swing);

	// Frame by frame until the first blow: the Grunt's states, and the time
	// from its Attack's start to the first hit point lost.
	std::string log;
	S::EType last = S::Count;
	int attackFrame = -1, hurtFrame = -1;
	for (int f = 0; f < 600 && hurtFrame < 0; ++f)
	{
		frame(oSInputKey::EType(0));
		if (brain->GetState() != last)
		{
			last = brain->GetState();
			log += std::to_string(int(last)) + " ";
			if (last == S::Attack && attackFrame < 0)
				attackFrame = f;
		}
		if (hp->GetHitPoint() < 8.f)
		{
			hurtFrame = f;
		}
		else if (attackFrame < 0)
		{
			EXPECT_TRUE(swing->GetHitEntities().IsEmpty()) << "no blow before its attack";
		}
	}
	ASSERT_GE(attackFrame, 0) << "states " << log;
	ASSERT_GE(hurtFrame, 0) << "states " << log;
	EXPECT_NE(log.find(std::to_string(int(S::Aggro)) + " " + std::to_string(int(S::MoveToAttack)) + " " + std::to_string(int(S::Attack))),
		std::string::npos)
		<< "Aggro, its turn, its attack: " << log;
	EXPECT_NEAR((hurtFrame - attackFrame) / 60.f, 0.5f, 2.5f / 60.f) << "at the clip's hit frame, not before";
	EXPECT_EQ(brain->GetState(), S::Attack);
	EXPECT_FLOAT_EQ(hp->GetHitPoint(), 7.f) << "one hit point off his 8";
	ASSERT_EQ(swing->GetHitEntities().GetLength(), 1u);
	EXPECT_EQ(swing->GetHitEntities()[0], brannic);
	oCVec3 const struck = brannic->GetPosition();
	frame(oSInputKey::EType(0));
	EXPECT_STREQ(b->GetPlayerStateName(), "_PlayerStateHit") << "his hit reaction";
	for (int f = 0; f < 30; ++f)
		frame(oSInputKey::EType(0));
	float const back = struck.m_fZ - brannic->GetPosition().m_fZ;
	EXPECT_GT(back, 0.1f) << "knocked back, away from the Grunt";
	EXPECT_LT(back, 0.5f) << "by at most the push's 5 m/s for 0.2 s";

	// Its next attack (after its cooldown): he dashes just before the blow.
	int next = -1;
	log.clear();
	for (int f = 0; f < 900 && next < 0; ++f)
	{
		S::EType const was = brain->GetState();
		frame(oSInputKey::EType(0));
		if (was != brain->GetState())
			log += std::to_string(int(brain->GetState())) + "@" + std::to_string(f) + " ";

		if (was != S::Attack && brain->GetState() == S::Attack)
			next = f;
	}
	ASSERT_GE(next, 0) << "a second attack: " << log;
	for (int f = 0; f < 12; ++f)
		frame(oSInputKey::EType(0));
	frame(key(oSK7KeyboardControl::HeroDash));
	bool dashedAtBlow = false, blown = false;
	for (int f = 0; f < 40 && !blown; ++f)
	{
		frame(oSInputKey::EType(0));
		blown = !swing->GetHitEntities().IsEmpty();
		dashedAtBlow = blown && b->IsPlayerState(&oCHeroCtl::_PlayerStateDashBrannic);
	}
	EXPECT_TRUE(blown) << "the blow reached him";
	EXPECT_TRUE(dashedAtBlow) << "in his dash";
	EXPECT_FLOAT_EQ(hp->GetHitPoint(), 7.f) << "the dash takes nothing";
}

// A blow of each hero's strike on a Grunt between them: the player's takes
// its 34 hit points, the computer-driven partner's only the reduced amount
// of his settings (5).
TEST_F(K7HeroesLevel, ThePartnersBlowTakesItsReducedAmount)
{
	oCEntity* brannic = SpawnTemplate("BrannicSettings");
	oCEntity* gorvald = SpawnTemplate("GorvaldSettings");
	ASSERT_TRUE(brannic && gorvald);
	oCQuaternion const north = oCQuaternion::FromAtAndUp(oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 1.f, 0.f));
	brannic->Teleport(oCVec3(-1.f, 0.f, 12.f), north);
	gorvald->Teleport(oCVec3(1.f, 0.f, 12.f), north);
	Frame();
	auto* b = Named<oCHeroCtl>(*brannic, "Controller");
	auto* g = Named<oCHeroCtl>(*gorvald, "Controller");
	ASSERT_TRUE(b && g);
	ASSERT_TRUE(b->IsPlayerDriven());
	ASSERT_FALSE(g->IsPlayerDriven()) << "in solo play Gorvald is the partner";
	oCEntitySettingsGo* grunt = GruntTemplate();
	ASSERT_NE(grunt, nullptr);
	struct oSRow
	{
		oCEntity* m_pHero;
		float m_fLost;
		char const* m_szWhy;
	} const rows[] = {
		{brannic, 34.f, "the player's blow: its full amount"},
		{gorvald, 5.f, "the partner's blow: the reduced amount"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCEntity* enemy = Spawn(grunt->GrabEntitySettings());
		ASSERT_NE(enemy, nullptr);
		enemy->Teleport(row.m_pHero->GetPosition() + oCVec3(0.f, 0.f, 1.2f), north);
		Frame();
		auto* hp = Find<oCEntityCpntHitPoint>(*enemy);
		ASSERT_NE(hp, nullptr);
		float const before = hp->GetHitPoint();
		oIEntityCpnt::SafeActivate(Named<oIEntityCpnt>(*row.m_pHero, "Strike"));
		Frame();
		EXPECT_FLOAT_EQ(before - hp->GetHitPoint(), row.m_fLost);
		enemy->Teleport(oCVec3(-30.f, 0.f, -30.f), north);
		Frame();
	}
}

// Two Grunts of the enemies level and Brannic: one 41 m away on x sleeps
// (its detector off), the other, 10 m away, stays awake in Base; Brannic
// coming within 40 m wakes the first in Base, and leaving both beyond 40 m
// puts both to sleep (never in a first frame: both start in Base). The
// trace: each phase's state changes.
TEST_F(K7HeroesLevel, GruntsFarFromTheHeroesSleepAndWakeAsHeComesBack)
{
	typedef oCK7EntityCpntCrazyEnemyController oCEnemyCtl;
	typedef oSK7EnemyState S;
	oCEntity* brannic = SpawnTemplate("BrannicSettings");
	ASSERT_NE(brannic, nullptr);
	oCQuaternion const north = oCQuaternion::FromAtAndUp(oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 1.f, 0.f));
	brannic->Teleport(oCVec3(0.f, 0.f, 12.f), north);
	Frame();
	ASSERT_TRUE(m_oScene.GrabBrannic().IsRegistered());
	oCEntitySettingsGo* grunt = GruntTemplate();
	ASSERT_NE(grunt, nullptr);
	oCEntity* far = Spawn(grunt->GrabEntitySettings());
	oCEntity* near = Spawn(grunt->GrabEntitySettings());
	ASSERT_TRUE(far && near);
	far->Teleport(oCVec3(41.f, 0.f, 12.f), north);
	near->Teleport(oCVec3(10.f, 0.f, 12.f), north);
	oCEnemyCtl* const brains[2] = {Named<oCEnemyCtl>(*far, "Brain"), Named<oCEnemyCtl>(*near, "Brain")};
	ASSERT_TRUE(brains[0] && brains[1]);
	auto name = [](S::EType s) { return s == S::EntitySleep ? "EntitySleep" : s == S::Base ? "Base"
																						   : "other"; };
	std::string trace;
	S::EType last[2] = {S::Count, S::Count};
	auto phase = [&](char const* title, int frames) {
		trace += std::string(trace.empty() ? "" : " | ") + title + ":";
		for (int f = 0; f < frames; ++f)
		{
			Frame();
			for (int k = 0; k < 2; ++k)
				if (brains[k]->GetState() != last[k])
				{
					last[k] = brains[k]->GetState();
					trace += std::string(" ") + (k == 0 ? "A " : "B ") + name(last[k]);
				}
		}
	};
	phase("apart", 60);
	EXPECT_TRUE(Named<oIEntityCpnt>(*far, "SleepState")->IsActivated());
	EXPECT_FALSE(Named<oIEntityCpnt>(*far, "Detect")->IsActivated()) << "asleep, its detector off";
	EXPECT_TRUE(Named<oIEntityCpnt>(*near, "Detect")->IsActivated());
	brannic->Teleport(oCVec3(20.f, 0.f, 12.f), north);
	phase("he comes within 40 m", 60);
	EXPECT_FALSE(Named<oIEntityCpnt>(*far, "SleepState")->IsActivated());
	EXPECT_TRUE(Named<oIEntityCpnt>(*far, "Detect")->IsActivated()) << "awake, its detector on again";
	brannic->Teleport(oCVec3(-35.f, 0.f, 12.f), north);
	phase("he leaves both beyond 40 m", 60);
	EXPECT_EQ(trace, "apart: A Base B Base A EntitySleep | he comes within 40 m: A Base | he leaves both beyond 40 m: A EntitySleep B EntitySleep");
}

// The interaction key on the cooked arena's gate lever: Brannic beside the
// lever has its node (1 m up the post) in his "Use" detector's reach; a press
// of the key pulls it (the toggle's on state), the gate's travel down falls
// from 1 to 0 in one second, and a second press, the gate up, pushes it
// back. Nothing happens on the key while he stands away from it, nor
// beside it before the arena's last wave has ended.
TEST_F(K7HeroesLevel, TheInteractionKeyPullsTheArenaGatesLeverBesideIt)
{
	auto key = [](unsigned control) { return oSInputKey::EType(oSK7KeyboardControl::GetDefaultKeyKeyboard(control)); };
	auto step = [&](bool use, int frames) {
		for (int i = 0; i < frames; ++i)
		{
			if (use && i == 0)
				m_oInput._SetKeyDown(key(oSK7KeyboardControl::HeroInteract));
			else
				m_oInput._SetKeyUp(key(oSK7KeyboardControl::HeroInteract));
			m_oTime.Increment(1.f / 60.f);
			m_oInput.StepRun(m_oTime);
			m_oUi.CallWindowUpdates(m_oTime);
			m_oScene._GameUpdate(m_oTime, oSUpdateOptions());
		}
	};
	m_oInput.SetKeyActionSingleActiveFlag(4, true); // play's group, as the play state sets it
	oCStreamedGameLevel* arena = nullptr;
	ASSERT_TRUE(m_oScene.GrabStreamer().AddMasterLevel(
		oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Arena/Arena.level.ot")), arena, true));
	step(false, 2);
	// The waves kept away: nothing but the lever here.
	auto* waves = dynamic_cast<oCEntitySpawnerGo*>(arena->GrabLevel().FindGameObjectByName(oCTStrLiteral<char>("GruntSpawner")));
	ASSERT_TRUE(waves && waves->GetEntity());
	oIEntityCpnt::SafeDeactivate(waves->GetEntity()->FindFirstEntityCpnt(oCHashId("Wave"), false));
	auto* gateGo = dynamic_cast<oCEntitySpawnerGo*>(arena->GrabLevel().FindGameObjectByName(oCTStrLiteral<char>("ArenaGate")));
	ASSERT_TRUE(gateGo && gateGo->GetEntity());
	oCEntity& gate = *gateGo->GetEntity();
	auto* lever = Named<oCK7EntityCpntActivable>(gate, "Lever");
	auto* travel = Named<oCK7EntityCpntNotchedLeverController>(gate, "Gate");
	ASSERT_TRUE(lever && travel);
	// The arena's own Brannic when it places him, else the template's.
	oCEntity* brannic = m_oScene.GrabBrannic().m_pEntity;
	if (!brannic)
		brannic = SpawnTemplate("BrannicSettings");
	ASSERT_NE(brannic, nullptr);
	oCQuaternion const north = oCQuaternion::FromAtAndUp(oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 1.f, 0.f));
	brannic->Teleport(oCVec3(-2.6f, 0.f, 7.f), north);
	step(false, 70);
	auto* b = Named<oCHeroCtl>(*brannic, "Controller");
	ASSERT_NE(b, nullptr);
	EXPECT_FLOAT_EQ(travel->GetTravel(), 1.f) << "the gate came down in the level's first second";
	EXPECT_EQ(b->GetActivableInRange(), nullptr) << "4.5 m from the post: out of reach";
	step(true, 2);
	EXPECT_FALSE(lever->IsSwitchedOn()) << "the key away from it pulls nothing";

	brannic->Teleport(oCVec3(-2.6f, 0.f, 11.6f), north);
	step(false, 10);
	EXPECT_EQ(b->GetActivableInRange(), &gate) << "beside the post: in reach";
	step(true, 1);
	EXPECT_FALSE(lever->IsSwitchedOn()) << "refused while the waves are not beaten";
	oIEntityCpnt::SafeActivate(waves->GetEntity()->FindFirstEntityCpnt(oCHashId("Wave3End"), false));
	step(false, 2);
	step(true, 1);
	EXPECT_TRUE(lever->IsSwitchedOn()) << "the arena cleared: the key pulls it";
	step(false, 30);
	EXPECT_NEAR(travel->GetTravel(), 0.5f, 0.05f) << "half-way up after half a second";
	step(false, 60);
	EXPECT_FLOAT_EQ(travel->GetTravel(), 0.f) << "up in one second";
	step(false, 30);
	EXPECT_EQ(b->GetActivableInRange(), &gate) << "still in reach with the gate up (its node stays on the post)";
	step(true, 1);
	EXPECT_FALSE(lever->IsSwitchedOn()) << "a second press pushes it back";
	step(false, 70);
	EXPECT_FLOAT_EQ(travel->GetTravel(), 1.f) << "the gate down again";
}
