// The quarry approach's hazards as the cooked level holds them: the crate
// stack piles its three crates, a blow breaks the one at its height (the
// crate goes through its own listeners) and the crate above falls into its
// place; the tent sends its two Grunts out through its door after 3 s.

#include <gtest/gtest.h>

#include "../K7GameSceneFixture.h"
#include "Detour/Flags/oDetourFlags.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/World/Hazards/oK7EntityCpntCrateStack.h"
#include "Tarn/World/Hazards/oK7EntityCpntTentController.h"

namespace
{
	oCResourceRef const c_rrQuarryHazards(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));

	class K7QuarryHazards : public K7GameSceneFixture
	{
	protected:
		void SetUp() override
		{
			m_pHookBefore = g_oDetourFlagsMgr.GetSerializeHook();
			g_oDetourFlagsMgr.SetSerializeHook(&_oK7SerializeDetourFlags);
			K7GameSceneFixture::SetUp();
			if (HasFatalFailure())
				return;
			ASSERT_TRUE(m_oScene.GrabStreamer().AddMasterLevel(c_rrQuarryHazards, m_pQuarry, true));
			m_oScene.GameStart();
			Frame();
		}
		void TearDown() override
		{
			if (m_oScene.IsStarted())
				m_oScene.GameStop();
			m_oScene.GrabStreamer().RemoveAllMasterLevels();
			K7GameSceneFixture::TearDown();
			g_oDetourFlagsMgr.SetSerializeHook(m_pHookBefore);
		}
		template <class T>
		T* On(char const* name) const
		{
			auto* spawner = dynamic_cast<oCEntitySpawnerGo*>(m_pQuarry->GrabLevel().FindGameObjectByName(oCTStr<char>(name)));
			return spawner && spawner->GetEntity() ? Find<T>(*spawner->GetEntity()) : nullptr;
		}

		oCStreamedGameLevel* m_pQuarry = nullptr;
		oCDetourFlagsMgr::oTSerializeHook m_pHookBefore = nullptr;
	};
} // namespace

TEST_F(K7QuarryHazards, TheCrateStackBreaksCrateByCrate)
{
	auto* stack = On<oCK7EntityCpntCrateStack>("QuarryCrateStack");
	ASSERT_NE(stack, nullptr);
	ASSERT_EQ(stack->GetCrates().GetLength(), 3u) << "its spawner's three crates";
	EXPECT_FLOAT_EQ(stack->GetBaseHeight(), 0.f);
	EXPECT_FLOAT_EQ(stack->GrabEntity().GetPosition().m_fY, 1.5f) << "centred on three 1 m crates";
	oCEntity* middle = stack->GetCrates()[1].m_pEntity;
	oCEntity* top = stack->GetCrates()[2].m_pEntity;
	EXPECT_FLOAT_EQ(top->GetPosition().m_fY, 2.f);
	EXPECT_FLOAT_EQ(top->GetPosition().m_fX, -2.5f);
	bool middleGone = false;
	struct oSGone
	{
		bool* m_pFlag;
		void On(oCEntity&) { *m_pFlag = true; }
	} gone{&middleGone};
	middle->m_oDestroyedSignal.Add(&gone, &oSGone::On);
	oCK7Damage damage;
	oCEntityHitData hit;
	hit.m_pDamage = &damage;
	hit.m_v3Position = oCVec3(-2.5f, 1.5f, -6.f);
	stack->Hit(hit);
	ASSERT_EQ(stack->GetCrates().GetLength(), 2u);
	for (int i = 0; i < 40; ++i)
		Frame();
	EXPECT_TRUE(middleGone) << "the crate's own listeners break it";
	EXPECT_FALSE(stack->IsFalling());
	EXPECT_FLOAT_EQ(top->GetPosition().m_fY, 1.f) << "the top crate fell into the freed place";
}

TEST_F(K7QuarryHazards, TheTentSendsItsGruntsOutOfTheDoor)
{
	auto* tent = On<oCK7EntityCpntTentController>("QuarryTent");
	ASSERT_NE(tent, nullptr);
	EXPECT_EQ(tent->GetMaxEnemies(), 2u);
	for (int i = 0; i < 170; ++i)
		Frame();
	EXPECT_TRUE(tent->GetSpawnedEnemies().IsEmpty()) << "2.8 s: none yet";
	for (int i = 0; i < 20; ++i)
		Frame();
	ASSERT_EQ(tent->GetSpawnedEnemies().GetLength(), 2u) << "3 s: two Grunts";
	for (oCEntity* grunt : tent->GetSpawnedEnemies())
	{
		auto* brain = Find<oCK7EntityCpntCrazyEnemyController>(*grunt);
		ASSERT_NE(brain, nullptr);
		EXPECT_TRUE(brain->IsStateForcedToMove() || grunt->GetPosition().m_fX < 2.8f) << "sent out west, through the door";
	}
}
