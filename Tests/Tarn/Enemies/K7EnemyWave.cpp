// The enemy wave on the headless enemy world: its burst timeline per enemy
// type, when it ends, what it keeps, its checks and its stored form; and
// the out-of-view move on a Bullet floor with a navigation tile baked from
// it, under a frustum the test gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Basis/oGameReport.h"
#include "Bullet/oBulletSceneContext.h"
#include "Detour/oDetourWorld.h"
#include "Enemies/K7EnemyWorld.h"
#include "Game/Objects/oMatrixGo.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "LegacyForms.h"
#include "Math/Geometry/oPlane.h"
#include "Physics/oPhysicWorld.h"
#include "Support/TestNavCorner.h"
#include "Support/TestSerialization.h"
#include "Tarn/Enemies/oK7EnemyOutOfView.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"

namespace
{
	struct oSTypeRow
	{
		char const* m_szModel;
		unsigned m_uPoints;
		unsigned m_uCount;
		float m_fDelay;
	};

	// A wave entity "Arena" whose wave ("Wave") switches "End" on when over.
	struct K7WaveLevel
	{
		K7EnemyWorld m_oWorld;
		oCEntitySettingsGo* m_pArena = nullptr;
		oCK7EntityCpntEnemyWaveSettings* m_pSettings = nullptr;
		unsigned m_uEnds = 0;

		explicit K7WaveLevel(std::vector<oSTypeRow> const& types)
		{
			m_oWorld.AddEnemyModel("Grunt");
			m_oWorld.AddEnemyModel("Dummy", false);
			m_pArena = &m_oWorld.AddModel("Arena");
			m_pSettings = &m_oWorld.Add<oCK7EntityCpntEnemyWaveSettings>(*m_pArena, "Wave");
			m_pSettings->SetActivateOnStart(false);
			m_pSettings->m_oOnWaveEndCpnt.SetCpntName(oCTStrLiteral<char>("End"));
			m_oWorld.Add<oCEntityCpntStateSettings>(*m_pArena, "End").SetAutoDeactivate(true);
			unsigned point = 0;
			for (oSTypeRow const& row : types)
			{
				auto* type = oNew<oCK7WaveEnemyTypeSettings>();
				type->SetOwner(*m_pSettings);
				type->m_oEntityModel.SetTargetName(oCTStr<char>(row.m_szModel));
				type->m_uCount = row.m_uCount;
				type->m_fDelay = row.m_fDelay;
				for (unsigned k = 0; k < row.m_uPoints; ++k, ++point)
				{
					std::string const name = "P" + std::to_string(point);
					oCMatrixGo* go = oTestAddNamedGo<oCMatrixGo>(m_oWorld.m_oLevel, name.c_str());
					go->SetInitPos(oCVec3(2.f * float(point) + 1.f, 0.f, 5.f));
					type->m_oSpawnPoints.AddTargetName(oCTStr<char>(name.c_str()));
				}
				m_pSettings->m_apEnemyTypes.AddCopy(type);
			}
		}
		oCK7EntityCpntEnemyWave& Start()
		{
			oCEntity& arena = m_oWorld.Spawn(*m_pArena, oCVec3(0.f, 0.f, -3.f));
			K7EnemyWorld::Find<oIEntityCpnt>(arena, "End")->m_oActivatedSignal.Add(this, &K7WaveLevel::OnEnd);
			oCK7EntityCpntEnemyWave* wave = K7EnemyWorld::Find<oCK7EntityCpntEnemyWave>(arena, "Wave");
			oIEntityCpnt::SafeActivate(wave);
			return *wave;
		}
		void OnEnd(oIEntityCpnt&) { ++m_uEnds; }
		// Frames of 1/8 s (exact in binary); the count alive after each one that changed it.
		std::vector<std::string> Run(oCK7EntityCpntEnemyWave& wave, unsigned frames, float dt = 0.125f)
		{
			std::vector<std::string> log;
			unsigned alive = 0;
			for (unsigned f = 0; f < frames; ++f)
			{
				m_oWorld.Frame(dt);
				if (wave.GetAlive().GetLength() != alive)
				{
					alive = wave.GetAlive().GetLength();
					log.push_back(std::to_string(alive) + "@" + std::to_string(f));
				}
			}
			return log;
		}
	};

	void Kill(oCEntity& enemy) { K7EnemyWorld::Find<oCEntityCpntHitPoint>(enemy, "HP")->LoseHitPoints(100.f); }
} // namespace

// Bursts: one enemy at each resolved point per burst, the first at the
// first step, then one every delay, each type on its own timer.
TEST(K7EnemyWave, BurstTimeline)
{
	struct
	{
		std::vector<oSTypeRow> m_aoTypes;
		std::vector<std::string> m_asAlive; // count alive @ frame (1/8 s each)
		char const* m_szWhy;
	} const rows[] = {
		{{}, {}, "no types: nothing at all"},
		{{{"Grunt", 1, 1, 5.f}}, {"1@0"}, "count 1, delay 5: at the first step"},
		{{{"Grunt", 3, 7, 2.f}}, {"3@0", "6@16", "7@32"}, "3 points, count 7, delay 2: 3, 3, 1 two seconds apart"},
		{{{"Grunt", 1, 3, 1.f}, {"Grunt", 1, 2, 4.f}}, {"2@0", "3@8", "4@16", "5@32"}, "delays 1 and 4: independent timers"},
		{{{"Unknown", 2, 2, 1.f}}, {}, "an unresolved model spawns nothing"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7WaveLevel level(row.m_aoTypes);
		oCK7EntityCpntEnemyWave& wave = level.Start();
		EXPECT_EQ(level.Run(wave, 60), row.m_asAlive);
		EXPECT_EQ(level.m_uEnds, 0u) << "nobody died: no end";
		EXPECT_TRUE(wave.IsActivated());
		for (oCEntity* enemy : wave.GetAlive())
			EXPECT_NEAR(enemy->GetPosition().m_fZ, 5.f, 1e-5f) << "on its point";
	}
}

// Frames the game runs at, none of them exact in binary: the float timer's
// rounding does not put a burst one frame late.
TEST(K7EnemyWave, BurstsOnTimeAtTwentiethsOfASecond)
{
	struct
	{
		float m_fStep;
		unsigned m_uFrames;
		std::vector<std::string> m_asAlive;
		char const* m_szWhy;
	} const rows[] = {
		{0.05f, 100, {"3@0", "6@40", "7@80"}, "1/20 s: forty frames leave a few 1e-7 s of the delay"},
		{1.f / 30.f, 130, {"3@0", "6@60", "7@120"}, "1/30 s"},
		{1.f / 60.f, 250, {"3@0", "6@120", "7@240"}, "1/60 s, the physics step: the most frames to round over"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7WaveLevel level({{"Grunt", 3, 7, 2.f}});
		oCK7EntityCpntEnemyWave& wave = level.Start();
		EXPECT_EQ(level.Run(wave, row.m_uFrames, row.m_fStep), row.m_asAlive);
	}
}

// The end: once every type has spawned its count and every enemy is dead or
// destroyed, at once from the loss, and only once.
TEST(K7EnemyWave, EndsAfterEveryCountAndDeath)
{
	{
		SCOPED_TRACE("one enemy: its death ends the wave at once");
		K7WaveLevel level({{"Grunt", 1, 1, 5.f}});
		oCK7EntityCpntEnemyWave& wave = level.Start();
		level.m_oWorld.Frame(0.1f);
		ASSERT_EQ(wave.GetAlive().GetLength(), 1u);
		level.m_oWorld.Frame(0.1f);
		EXPECT_TRUE(wave.IsAllSpawned());
		Kill(*wave.GetAlive()[0]);
		EXPECT_EQ(level.m_uEnds, 1u) << "from the death itself";
		EXPECT_FALSE(wave.IsActivated());
		level.Run(wave, 10);
		EXPECT_EQ(level.m_uEnds, 1u);
	}
	{
		SCOPED_TRACE("two types: deaths before the last burst do not end it");
		K7WaveLevel level({{"Grunt", 1, 1, 1.f}, {"Grunt", 1, 2, 4.f}});
		oCK7EntityCpntEnemyWave& wave = level.Start();
		level.m_oWorld.Frame(0.1f);
		ASSERT_EQ(wave.GetAlive().GetLength(), 2u);
		Kill(*wave.GetAlive()[1]);
		Kill(*wave.GetAlive()[0]);
		level.Run(wave, 30);
		EXPECT_EQ(level.m_uEnds, 0u) << "the second type still has one to spawn";
		level.Run(wave, 20);
		ASSERT_EQ(wave.GetAlive().GetLength(), 1u) << "the last one, after 4 s";
		oCEntity* last = wave.GetAlive()[0];
		last->DestroyEntity();
		level.m_oWorld.Frame(0.1f);
		EXPECT_EQ(level.m_uEnds, 1u) << "a destruction counts as a death";
	}
	{
		SCOPED_TRACE("without hit points: despawned at once, counted");
		K7WaveLevel level({{"Dummy", 2, 3, 1.f}});
		oCK7EntityCpntEnemyWave& wave = level.Start();
		unsigned spawned = 0;
		level.Run(wave, 25);
		for (oCK7WaveEnemyType const& t : wave.GetEnemyTypes())
			spawned += t.m_uSpawned;
		EXPECT_EQ(spawned, 3u);
		EXPECT_TRUE(wave.GetOwnSpawner().IsEmpty()) << "none kept";
		EXPECT_EQ(level.m_uEnds, 1u) << "nothing alive once all are spawned";
	}
	{
		SCOPED_TRACE("a finished wave activated again ends at its next step");
		K7WaveLevel level({{"Dummy", 1, 1, 1.f}});
		oCK7EntityCpntEnemyWave& wave = level.Start();
		level.Run(wave, 3);
		ASSERT_EQ(level.m_uEnds, 1u);
		oIEntityCpnt::SafeActivate(&wave);
		EXPECT_TRUE(wave.IsActivated());
		level.m_oWorld.Frame(0.1f);
		EXPECT_EQ(level.m_uEnds, 2u);
		EXPECT_FALSE(wave.IsActivated());
	}
}

// A wave that can never end is said before the start.
TEST(K7EnemyWave, GameCheckNamesTheEndlessWave)
{
	struct
	{
		std::vector<oSTypeRow> m_aoTypes;
		unsigned m_uErrors;
		char const* m_szWhy;
	} const rows[] = {
		{{{"Grunt", 2, 3, 1.f}}, 0u, "a sound wave"},
		{{}, 1u, "no type"},
		{{{"Unknown", 1, 3, 1.f}}, 1u, "an unresolved model"},
		{{{"Grunt", 0, 3, 1.f}}, 1u, "no spawn point"},
		{{{"Grunt", 0, 0, 1.f}}, 0u, "a count of 0 waits for nothing"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7WaveLevel level(row.m_aoTypes);
		level.Start();
		oCGameReport report;
		level.m_pSettings->GameCheck(oSGameCheck::PreStart, report, level.m_pArena->GetEntitySettings());
		EXPECT_EQ(report.HasEntries(oSGameReportLevel::Error), row.m_uErrors != 0);
	}
}

// The stored form typed from its field table: minor 0 has no end picker;
// a delay that is not a number is refused.
TEST(K7EnemyWave, StoredForms)
{
	using namespace oLegacyForms;
	auto file = [](unsigned minor) {
		oSLegacyFile f;
		f.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, {"oCK7EntityCpntEnemyWaveSettings", 293449756, minor, 207651625}};
		f.m_aoItems = oCpntSettingsItems("Wave");
		f.m_aoItems.push_back({'u', "Vector.Length", "0"});
		if (minor >= 1)
			oAddPicker(f.m_aoItems, "", "End", "");
		return f;
	};
	for (unsigned minor : {0u, 1u})
	{
		SCOPED_TRACE("wave 1." + std::to_string(minor));
		auto& text = oTestNewRecord<oCK7EntityCpntEnemyWaveSettings>();
		auto& binary = oTestNewRecord<oCK7EntityCpntEnemyWaveSettings>();
		oExpectBothFormats(file(minor), text, binary);
		EXPECT_EQ(Name(binary.m_oOnWaveEndCpnt), minor >= 1 ? "End" : "");
		EXPECT_TRUE(binary.m_apEnemyTypes.IsEmpty());
		oDelete(&text);
		oDelete(&binary);
	}
	oCK7WaveEnemyTypeSettings type;
	type.m_fDelay = std::numeric_limits<float>::quiet_NaN();
	std::string const saved = oTestSaveObject(type, true);
	oCK7WaveEnemyTypeSettings again;
	EXPECT_FALSE(oTestLoadObject(again, saved, true)) << "a NaN delay";
	EXPECT_EQ(again.m_fDelay, 1.f) << "left as it was";
}

// --- out of view ------------------------------------------------------------------------------

namespace
{
	// The world with a Bullet floor under the L of the navigation tile
	// (oSTestNavCorner: x 0..12 by z 0..4 and x 0..4 by z 0..12, eroded by
	// 0.6) and an enemy with a profile; the frustum is a box seen from
	// above, only its side planes counting (top and far are skipped).
	struct K7OutOfViewWorld
	{
		K7EnemyWorld m_oWorld;
		oCBulletSceneContext m_oBullet;
		oCDetourSceneContext m_oNavigation;
		std::unique_ptr<oSTestNavCorner> m_pCorner;
		oIStaticBox* m_pFloor = nullptr;
		oCFrustum m_oFrustum;

		explicit K7OutOfViewWorld(bool mesh = true)
		{
			m_oWorld.m_oRun.GrabScene().AddSceneContext(m_oBullet);
			m_oWorld.m_oRun.GrabScene().AddSceneContext(m_oNavigation);
			if (mesh)
				m_pCorner = std::make_unique<oSTestNavCorner>(m_oNavigation.GrabWorld());
			m_pFloor = m_oWorld.m_oRun.GrabScene().GetPhysicWorld()->CreateStaticBox(oCPhysicFilter::All, oCVec3(20.f, 0.5f, 20.f), {});
			oCMatrix4 m = oCMatrix4::Identity;
			m.SetRow(3, oCVec3(0.f, -0.5f, 0.f));
			m_pFloor->SetTransform(m);
			m_pFloor->Activate(true);
		}
		// Seen: x0 <= x <= x1, z0 <= z <= z1 (planes left, right, top,
		// bottom, near, far; normals out of the view).
		void View(float x0, float x1, float z0, float z1 = 30.f)
		{
			oCVec3 const normals[6] = {{-1.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {0.f, 0.f, -1.f}, {0.f, 1.f, 0.f}, {0.f, -1.f, 0.f}};
			float const offsets[6] = {-x0, x1, z1, -z0, 50.f, 50.f};
			for (unsigned i = 0; i < 6; ++i)
			{
				m_oFrustum.m_aPlanes[i].m_v3Normal = normals[i];
				m_oFrustum.m_aPlanes[i].m_fDistance = offsets[i];
			}
		}
		~K7OutOfViewWorld()
		{
			m_oWorld.m_oContext.GrabOwnSpawner().DespawnAll();
			m_pCorner.reset();
			m_oWorld.m_oRun.GrabScene().GetPhysicWorld()->DestroyStaticBox(*m_pFloor);
			m_oWorld.m_oRun.GrabScene().RemoveSceneContext(m_oNavigation);
			m_oWorld.m_oRun.GrabScene().RemoveSceneContext(m_oBullet);
		}
		oCEntity& Enemy(oCVec3 const& at, bool physics, bool profile)
		{
			oCEntitySettingsGo& model = m_oWorld.AddModel("Enemy");
			if (physics)
			{
				auto& body = m_oWorld.Add<oCK7EntityCpntPhysicSettings>(model, "Body");
				body.m_eMode = oSK7PhysicMode::Inert;
				body.m_oPhysicFilter = oCPhysicFilter::All;
				body.SetActivateOnStart(true);
			}
			if (profile)
				m_oWorld.Add<oCEntityCpntPathfindingProfileSettings>(model, "Profile").m_oRadius.GrabDefaultValue().SetValue(0.f);
			oCEntity& e = m_oWorld.Spawn(model, at);
			m_oWorld.Frame();
			return e;
		}
	};
} // namespace

// In view, the enemy goes to the first candidate out of view with ground
// and a path back; with no such candidate, or a missing piece, it stays.
TEST(K7EnemyWave, OutOfView)
{
	struct
	{
		float m_afView[3]; // x0, x1, z0
		oCVec3 m_v3At;
		bool m_bMesh, m_bPhysics, m_bProfile;
		oSK7OutOfView::EType m_eResult;
		oCVec3 m_v3End;
		char const* m_szWhy;
	} const rows[] = {
		{{4.f, 8.f, -1.f}, oCVec3(5.f, 0.f, 2.f), true, true, true, oSK7OutOfView::Moved, oCVec3(1.5f, 0.f, 2.f),
			"the nearest plane's candidate, 2.5 out of it"},
		{{5.f, 9.5f, 1.f}, oCVec3(7.f, 0.f, 1.5f), true, true, true, oSK7OutOfView::Moved, oCVec3(2.5f, 0.f, 1.5f),
			"the nearest plane's 15 are off the mesh: the next plane's"},
		{{1.f, 3.f, 6.f}, oCVec3(2.f, 0.f, 10.f), true, true, true, oSK7OutOfView::Moved, oCVec3(5.5f, 0.f, 3.f),
			"equal planes, the later first; its last step, C - 7D, reaches the other arm"},
		{{4.f, 8.f, -1.f}, oCVec3(9.5f, 0.f, 2.f), true, true, true, oSK7OutOfView::NotSeen, oCVec3(), "out of view already"},
		{{-30.f, 30.f, -30.f}, oCVec3(2.f, 0.f, 2.f), true, true, true, oSK7OutOfView::NoPoint, oCVec3(), "the side planes' candidates have no ground, the near plane's (D zero: one point 15 times) is seen"},
		{{4.f, 8.f, -1.f}, oCVec3(5.f, 0.f, 2.f), false, true, true, oSK7OutOfView::NoNavMesh, oCVec3(), "no nav mesh"},
		{{4.f, 8.f, -1.f}, oCVec3(5.f, 0.f, 2.f), true, false, true, oSK7OutOfView::NoPhysics, oCVec3(), "no physics"},
		{{4.f, 8.f, -1.f}, oCVec3(5.f, 0.f, 2.f), true, true, false, oSK7OutOfView::NoProfile, oCVec3(), "no profile"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7OutOfViewWorld w(row.m_bMesh);
		if (row.m_bMesh)
		{
			ASSERT_TRUE(w.m_pCorner->m_bBuilt);
		}
		w.View(row.m_afView[0], row.m_afView[1], row.m_afView[2]);
		oCEntity& e = w.Enemy(row.m_v3At, row.m_bPhysics, row.m_bProfile);
		oCVec3 const before = e.GetPosition();
		EXPECT_EQ(oK7MoveEnemyOutOfView(e, w.m_oFrustum, oCVec3(0.f, 1.f, 0.f)), row.m_eResult);
		oCVec3 const after = e.GetPosition();
		if (row.m_eResult != oSK7OutOfView::Moved)
		{
			EXPECT_EQ(after, before) << "stays where it was spawned";
			continue;
		}
		EXPECT_NEAR(after.m_fX, row.m_v3End.m_fX, 1e-3f);
		EXPECT_NEAR(after.m_fZ, row.m_v3End.m_fZ, 1e-3f);
		EXPECT_FALSE(oK7PhysicsUtils::CheckPositionVisibleInCameraFrustum(after, 1.f, w.m_oFrustum));
	}
}
