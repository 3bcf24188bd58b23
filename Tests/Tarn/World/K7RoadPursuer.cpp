// The lantern pursuer of the cooked first play level when its hit points
// run out: hits summing to its 10 points take it down (its gauge, node,
// hittable and walking off, its fall played) and, after it lay a while,
// off the level; a hit of 4 only leaves "6/10" on its gauge. Its spawner
// brings one new pursuer, full gauge, a while after the last went, and only
// one. Brannic's chain on the keys takes it down as the hits do, within its
// three blows (his first already takes the 10 points).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Combat/oEntityDamage.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Ui/oEntityCpntGameUi.h"
#include "Input/oInputModule.h"
#include "K7OnLevel.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Ui/oUILabel.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCHero;
	oCResourceRef const c_rrRoad(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot"));
	// What the level gives it: its fall and lying, and its spawner's delay.
	constexpr float c_fDownTime = 2.5f;   // [Units: s]
	constexpr float c_fReturnDelay = 8.f; // [Units: s]
	constexpr float c_fStep = 1.f / 30.f; // [Units: s]
	// The components its going down switches off, and on.
	char const* const c_aszOffWhenDown[] = {"GoTo", "Move", "Detect", "Body", "Hit", "Gauge"};

	class K7RoadPursuer : public K7TOnLevel<K7GameSceneFixture>
	{
	protected:
		K7RoadPursuer() : K7TOnLevel(c_rrRoad) {}
		void SetUp() override
		{
			K7TOnLevel::SetUp();
			if (HasFatalFailure())
				return;
			m_pSpawner = static_cast<oCEntitySpawnerGo*>(m_oScene.FindGameObjectByNameAndType(oCTStrLiteral<char>("PursuerSpawn"), oCEntitySpawnerGo::c_uClassId));
			ASSERT_NE(m_pSpawner, nullptr);
			m_pSpawner->m_oSpawnedSignal.Add(this, &K7RoadPursuer::_OnSpawned);
		}
		void TearDown() override
		{
			if (m_pSpawner)
				m_pSpawner->m_oSpawnedSignal.Remove(this, &K7RoadPursuer::_OnSpawned);
			K7TOnLevel::TearDown();
		}
		oCEntity* Pursuer() const { return m_pSpawner->GetEntity(); }
		static oIEntityCpnt* Cpnt(oCEntity& entity, char const* name) { return entity.FindFirstEntityCpnt(oCHashId(oCTStr<char>(name)), false); }
		static bool On(oCEntity& entity, char const* name)
		{
			oIEntityCpnt* cpnt = Cpnt(entity, name);
			return cpnt && cpnt->IsActivated();
		}
		// The gauge's "<left>/<most>" as its label shows it.
		static std::string Count(oCEntity& entity)
		{
			auto* ui = static_cast<oCEntityCpntGameUi*>(entity.FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntGameUi>::MetaClass(), oCHashId(), false));
			oCUIWindow* widget = ui ? ui->GetWidget() : nullptr;
			auto* label = widget ? static_cast<oCUILabel*>(widget->FindChildByIdentifierAndTypeRec(oCTStrLiteral<char>("COUNT"), *oCTRegisterClass<oCUILabel>::MetaClass()))
								 : nullptr;
			return label ? std::string(label->GetTitle().GetPtr()) : std::string("no label");
		}
		static bool GaugeShown(oCEntity& entity)
		{
			auto* ui = static_cast<oCEntityCpntGameUi*>(entity.FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntGameUi>::MetaClass(), oCHashId(), false));
			oCUIWindow* widget = ui ? ui->GetWidget() : nullptr;
			return widget && widget->IsVisibleRecursive();
		}
		void Hit(oCEntity& pursuer, float damage)
		{
			oCBasicDamage amount;
			amount.m_fDamage = damage;
			oCBasicDamageFeedback feedback;
			oCEntityHitData hit;
			hit.m_pDamage = &amount;
			hit.m_pFeedback = &feedback;
			hit.m_v3Position = pursuer.GetPosition();
			hit.m_v3Normal = oCVec3(0.f, 1.f, 0.f);
			pursuer.OnHit(hit);
		}
		void Wait(float seconds)
		{
			for (float t = 0.f; t < seconds; t += c_fStep)
				Frame(c_fStep);
		}
		// Down from the frame after the killing blow: off as a foe, standing
		// still while Brannic walks away, then gone; one new pursuer, full
		// gauge, after the spawner's delay.
		void ExpectDownOffAndBackOnce(oCEntity* down)
		{
			Frame(c_fStep);
			ASSERT_EQ(Pursuer(), down) << "lying where it fell first";
			for (char const* name : c_aszOffWhenDown)
				EXPECT_FALSE(On(*down, name)) << name;
			EXPECT_TRUE(On(*down, "Fall")) << "its fall plays";
			EXPECT_FALSE(GaugeShown(*down)) << "its gauge goes with it";
			auto* node = Find<oCEntityCpntGpn>(*down);
			ASSERT_NE(node, nullptr);
			EXPECT_FALSE(node->IsActivated()) << "blows and the heroes' searches no longer find its node";
			oCHero* brannic = m_oScene.GrabBrannic().m_pController;
			ASSERT_NE(brannic, nullptr);
			oCVec3 const lies = down->GetPosition();
			brannic->GetEntity()->Teleport(lies + oCVec3(5.f, 0.f, -3.f), oCQuaternion::Identity);
			unsigned const spawned = m_uSpawned;
			Wait(c_fDownTime - 0.5f);
			ASSERT_EQ(Pursuer(), down);
			EXPECT_LT(std::hypot(down->GetPosition().m_fX - lies.m_fX, down->GetPosition().m_fZ - lies.m_fZ), 0.05f) << "no longer follows";
			Wait(1.f);
			EXPECT_EQ(Pursuer(), nullptr) << "off the level after lying a while";
			Wait(c_fReturnDelay - 2.f);
			EXPECT_EQ(Pursuer(), nullptr) << "not back at once";
			Wait(3.f);
			oCEntity* back = Pursuer();
			ASSERT_NE(back, nullptr) << "its spawner brings a new one";
			EXPECT_EQ(m_uSpawned, spawned + 1);
			auto* points = Find<oCEntityCpntHitPoint>(*back);
			ASSERT_NE(points, nullptr);
			EXPECT_EQ(points->GetHitPoint(), 10.f) << "full gauge";
			EXPECT_FALSE(On(*back, "DownState"));
			for (char const* name : c_aszOffWhenDown)
				EXPECT_TRUE(On(*back, name)) << name;
			Wait(c_fReturnDelay + 1.f);
			EXPECT_EQ(Pursuer(), back) << "only one comes back";
			EXPECT_EQ(m_uSpawned, spawned + 1);
			EXPECT_EQ(Count(*back), "10/10");
		}

		oCEntitySpawnerGo* m_pSpawner = nullptr;
		unsigned m_uSpawned = 0;

	private:
		void _OnSpawned(oCEntitySpawnerGo&) { ++m_uSpawned; }
	};
} // namespace

TEST_F(K7RoadPursuer, HitsSummingToItsPointsTakeItDownAndOffThenOneComesBack)
{
	struct Row
	{
		char const* m_szWhy;
		std::vector<float> m_afHits; // one a frame, on a pursuer at full gauge
		bool m_bDown;
	};
	// Each row down leaves the one that came back, full, for the next.
	Row const rows[] = {
		{"4, then 6: down", {4.f, 6.f}, true},
		{"3, 3 and 4, as a chain's blows: down", {3.f, 3.f, 4.f}, true},
		{"12 at once: down, no lower than 0", {12.f}, true},
		{"a hit of 4: still standing", {4.f}, false},
	};
	Wait(1.f);
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCEntity* pursuer = Pursuer();
		ASSERT_NE(pursuer, nullptr);
		ASSERT_EQ(Count(*pursuer), "10/10");
		for (float hit : row.m_afHits)
		{
			Hit(*pursuer, hit);
			Frame(c_fStep);
		}
		auto* points = Find<oCEntityCpntHitPoint>(*pursuer);
		ASSERT_NE(points, nullptr);
		EXPECT_EQ(points->IsDead(), row.m_bDown);
		if (row.m_bDown)
		{
			EXPECT_EQ(points->GetHitPoint(), 0.f);
			ExpectDownOffAndBackOnce(pursuer);
			continue;
		}
		EXPECT_EQ(Count(*pursuer), "6/10");
		Wait(c_fDownTime + 1.f);
		EXPECT_EQ(Pursuer(), pursuer) << "still standing";
		EXPECT_TRUE(GaugeShown(*pursuer));
		EXPECT_FALSE(On(*pursuer, "DownState"));
		for (char const* name : c_aszOffWhenDown)
			EXPECT_TRUE(On(*pursuer, name)) << name;
	}
}

TEST_F(K7RoadPursuer, BrannicsChainOnTheKeysTakesItDownAndOneComesBack)
{
	m_oInput.SetKeyActionSingleActiveFlag(4, true); // play's group, as the play state sets it
	oCHero* brannic = m_oScene.GrabBrannic().m_pController;
	ASSERT_NE(brannic, nullptr);
	oCEntity* pursuer = Pursuer();
	ASSERT_NE(pursuer, nullptr);
	// Brannic facing it a blow's reach away; it turns to him and stands.
	oCVec3 const at = pursuer->GetPosition();
	brannic->GetEntity()->Teleport(at + oCVec3(1.2f, 0.f, 0.f), oCQuaternion::FromAtAndUp(oCVec3(-1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f)));
	oSInputKey::EType const key = oSInputKey::EType(oSK7KeyboardControl::GetDefaultKeyKeyboard(oSK7KeyboardControl::HeroAttack));
	for (int k = 0; k < 60; ++k)
		FramePressing(oSInputKey::None);
	ASSERT_TRUE(brannic->IsPlayerState(&oCHero::_PlayerStateMove)) << brannic->GetPlayerStateName();
	auto* points = Find<oCEntityCpntHitPoint>(*pursuer);
	ASSERT_NE(points, nullptr);
	ASSERT_EQ(points->GetHitPoint(), 10.f);
	// L whenever an attack may start, until three blows were struck.
	K7LightChainKeys keys;
	for (unsigned frame = 0; frame < 300 && !points->IsDead(); ++frame)
		FramePressing(keys.Press(*brannic, frame) ? key : oSInputKey::None);
	unsigned const pressed = keys.m_uPressed;
	ASSERT_TRUE(points->IsDead()) << "at " << points->GetHitPoint() << " after the chain " << keys.m_aiChain.size();
	EXPECT_GE(pressed, 1u);
	EXPECT_LE(pressed, 3u) << "down within the chain";
	ExpectDownOffAndBackOnce(pursuer);
}
