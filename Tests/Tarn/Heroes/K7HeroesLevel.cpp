// The heroes' and the dog's templates live in a level of their own,
// Levels/Heroes/Heroes.level.ot (short id "heroes", tools/make_heroes_level.py).
// Each template spawned on its own: the hero controller's stored rows read
// back (its flag, its state links on the template's states, its hit points,
// physics and look, its listened defaults), its three costumes, its capsule
// on its feet and its node flagged "Hero"; the dog registers with the scene.
// A costume geometry that does not exist is reported, the look kept. The
// dash and attack clips raise their named events on the entity in order;
// a clip that does not load is reported and the hero plays on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Objects/oGameNamedEvent.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameEntity/Anim/oEntityCpntAnimatics.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "K7GameSceneFixture.h"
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
			ASSERT_TRUE(m_oScene.GrabStreamer().AddMasterLevel(c_rrHeroesLevel, m_pLevel, true));
			ASSERT_NE(m_pLevel, nullptr);
			m_oScene.GameStart();
		}
		void TearDown() override
		{
			if (m_oScene.IsStarted())
				m_oScene.GameStop();
			m_oScene.GrabStreamer().RemoveAllMasterLevels();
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

		oCStreamedGameLevel* m_pLevel = nullptr;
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
		{"BrannicSettings", false, 20, 8.f, 0.35f, 1.75f, "Brannic: the shared states and his drink"},
		{"GorvaldSettings", true, 21, 12.f, 0.45f, 1.95f, "Gorvald: the shared states, the stone's load and crush"},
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
		EXPECT_TRUE(node->GrabGpn().m_uFlags & 1u) << "flagged Hero";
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
		{"AnimAttack5", {"COMBO_CARRY_ENEMY_GRAB", "ALLOW_INTERRUPT_BY_DASH", "ALLOW_INTERRUPT_BY_LEFT_STICK"}, "the fifth grabs"},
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
