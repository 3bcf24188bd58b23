// The quarry yard's moving things as the cooked level holds them: the
// metal gate moves under the stone's Magnetic hit, the shuttle leaves after
// its pause, the turntable turns, and the crane finds its tower, shows the
// boss bar and starts its cycle.

#include <gtest/gtest.h>

#include "../K7GameSceneFixture.h"
#include "Detour/Flags/oDetourFlags.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Support/TestSerialization.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/World/oK7EntityCpntCraneController.h"
#include "Tarn/World/oK7EntityCpntDolmarController.h"
#include "Tarn/World/oK7EntityCpntMetallicMovableController.h"
#include "Tarn/World/oK7EntityCpntPlatformController.h"

namespace
{
	oCResourceRef const c_rrQuarry(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));

	class K7QuarryYard : public K7GameSceneFixture
	{
	protected:
		void SetUp() override
		{
			m_pHookBefore = g_oDetourFlagsMgr.GetSerializeHook();
			g_oDetourFlagsMgr.SetSerializeHook(&_oK7SerializeDetourFlags);
			K7GameSceneFixture::SetUp();
			if (HasFatalFailure())
				return;
			ASSERT_TRUE(m_oScene.GrabStreamer().AddMasterLevel(c_rrQuarry, m_pQuarry, true));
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

TEST_F(K7QuarryYard, ItsMoversRunAndTheCraneHasItsTower)
{
	auto* gate = On<oCK7EntityCpntMetallicMovableController>("QuarryMagnetGate");
	auto* shuttle = On<oCK7EntityCpntPlatformController>("QuarryShuttle");
	auto* turntable = On<oCK7EntityCpntPlatformController>("QuarryTurntable");
	auto* crane = On<oCK7EntityCpntCraneController>("QuarryCrane");
	auto* stone = On<oCK7EntityCpntDolmarController>("QuarryStone");
	ASSERT_NE(gate, nullptr);
	ASSERT_NE(shuttle, nullptr);
	ASSERT_NE(turntable, nullptr);
	ASSERT_NE(crane, nullptr);
	ASSERT_NE(stone, nullptr);
	EXPECT_TRUE(gate->IsActivated());
	EXPECT_EQ(turntable->Settings().m_eKind, oSK7EntityCpntPlatformKind::Rotating);
	ASSERT_NE(crane->GetTower(), nullptr) << "QuarryTower";
	EXPECT_EQ(crane->GetState(), oCK7EntityCpntCraneController::Idle);
	EXPECT_EQ(m_oScene.GrabHud().m_oCalls.Count("ShowBossBar"), 1u);

	oCVec3 const shuttleFrom = shuttle->GetEntity()->GetPosition();
	for (int i = 0; i < 60; ++i)
		Frame(0.05f);
	EXPECT_LT(shuttle->GetEntity()->GetPosition().m_fX, shuttleFrom.m_fX - 0.5f) << "west after its pause";
	EXPECT_NE(turntable->GetAngle(), 0.f);

	oCK7Damage damage;
	damage.m_eElement = oSK7Element::Magnetic;
	oCEntityHitData hit;
	hit.m_pDamage = &damage;
	hit.m_pAttacker = stone;
	stone->GetEntity()->SetPosition(gate->GetEntity()->GetPosition() + oCVec3(3.f, 0.f, 0.f));
	oCVec3 const gateFrom = gate->GetEntity()->GetPosition();
	gate->Hit(hit);
	EXPECT_TRUE(gate->IsMoving());
	Frame(0.05f);
	EXPECT_GT(gate->GetEntity()->GetPosition().m_fX, gateFrom.m_fX) << "towards its end, east";
}
