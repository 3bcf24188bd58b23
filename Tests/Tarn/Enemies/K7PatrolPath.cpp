// The formation and the patrol path on the headless enemy world: slot
// transforms, the enemies spawned per slot, the timeline at each point
// (arrival, wait, turn, half second, next point) and its variants, and the
// stored forms of the patrol behaviour. The test stands in for the
// steering: an enemy that should arrive is put on its target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Enemies/K7EnemyWorld.h"
#include "LegacyForms.h"
#include "Support/TestSerialization.h"
#include "Tarn/Enemies/oK7Formation.h"
#include "Tarn/Enemies/oK7PatrolEnemyBehavior.h"
#include "Tarn/Enemies/oK7PatrolPath.h"

namespace
{
	constexpr float c_fPatrolPi = 3.14159265f;
	constexpr float c_fPatrolStep = 1.f / 64.f; // exact in binary

	struct oSPoint
	{
		oCVec3 m_v3At;
		float m_fYaw;
		bool m_bNoWait = false;
	};

	oCMatrix4 PatrolYawMatrix(oCVec3 const& at, float yaw)
	{
		oCQuaternion q;
		q.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), yaw);
		oCMatrix4 m = oCMatrix4::Identity;
		m.SetRow(0, q.ComputeRight());
		m.SetRow(1, q.ComputeUp());
		m.SetRow(2, q.ComputeAt());
		m.SetTranslation(at);
		return m;
	}

	// A path entity "Path" with a formation "Group" of the given slot
	// models (offsets (-1, 0, 0), (1, 0, 0), (0, 0, -1.5), ...) and a patrol
	// path "Patrol" over the points. The "Patroller" model's base state
	// switches its patrol behaviour on.
	struct K7PatrolLevel
	{
		K7EnemyWorld m_oWorld;
		oCEntitySettingsGo* m_pPathModel = nullptr;
		oCK7EntityCpntPatrolPathSettings* m_pSettings = nullptr;
		oCEntity* m_pPath = nullptr;
		oCK7EntityCpntPatrolPath* m_pPatrol = nullptr;
		oCK7EntityCpntFormation* m_pFormation = nullptr;

		K7PatrolLevel(std::vector<char const*> const& slots, std::vector<oSPoint> const& points)
		{
			oCEntitySettingsGo& enemy = m_oWorld.AddModel("Patroller");
			auto& brain = m_oWorld.Add<oCK7EntityCpntCrazyEnemyControllerSettings>(enemy, "Brain");
			brain.SetActivateOnStart(true);
			brain.m_oBaseStateCpnt.SetCpntName(oCTStrLiteral<char>("Idle"));
			auto& hp = m_oWorld.Add<oCEntityCpntHitPointSettings>(enemy, "HP");
			hp.m_oMaxHitPoint.GrabDefaultValue().SetValue(10.f);
			hp.SetActivateOnStart(true);
			auto& body = m_oWorld.Add<oCK7EntityCpntPhysicSettings>(enemy, "Body");
			body.m_eMode = oSK7PhysicMode::Inert;
			body.SetActivateOnStart(true);
			m_oWorld.Add<oCEntityCpntStateSettings>(enemy, "Idle").AddTo(oCEntityCpntStateSettings::ActivateOnActivation, oCTStrLiteral<char>("Patrol"));
			m_oWorld.Add<oCK7EntityCpntPatrolEnemyBehaviorSettings>(enemy, "Patrol").m_fLeaveDistance = 0.5f;
			m_oWorld.AddEnemyModel("Grunt"); // no patrol behaviour
			m_pPathModel = &m_oWorld.AddModel("Path");
			auto& group = m_oWorld.Add<oCK7EntityCpntFormationSettings>(*m_pPathModel, "Group");
			oCVec3 const offsets[] = {{-1.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, -1.5f}, {0.f, 0.f, 1.5f}};
			for (unsigned i = 0; i < slots.size(); ++i)
			{
				auto* slot = oNew<oCK7FormationPositioningSettings>();
				slot->SetOwner(group);
				slot->m_oEntityModel.SetTargetName(oCTStr<char>(slots[i]));
				slot->m_oLocator.m_m4Offset = oCMatrix4::Identity;
				slot->m_oLocator.m_m4Offset.SetTranslation(offsets[i % 4]);
				group.m_apSlots.AddCopy(slot);
			}
			m_pSettings = &m_oWorld.Add<oCK7EntityCpntPatrolPathSettings>(*m_pPathModel, "Patrol");
			m_pSettings->m_oFormationPicker.SetCpntName(oCTStrLiteral<char>("Group"));
			for (oSPoint const& p : points)
			{
				auto* point = oNew<oCK7PatrolPathPositioningSettings>();
				point->SetOwner(*m_pSettings);
				point->m_oLocator.m_m4Offset = PatrolYawMatrix(p.m_v3At, p.m_fYaw);
				point->m_bNoWait = p.m_bNoWait;
				m_pSettings->m_aPoints.AddCopy(point);
			}
		}
		void Start()
		{
			m_pPath = &m_oWorld.Spawn(*m_pPathModel, oCVec3(50.f, 0.f, 50.f));
			m_pPatrol = K7EnemyWorld::Find<oCK7EntityCpntPatrolPath>(*m_pPath, "Patrol");
			m_pFormation = K7EnemyWorld::Find<oCK7EntityCpntFormation>(*m_pPath, "Group");
		}
		// One frame; the enemies whose slot index is not in stuck first
		// stand where they are told.
		void Frame(std::vector<int> const& stuck = {})
		{
			for (auto const& e : m_pPatrol->GetPatrolEntities())
				if (std::find(stuck.begin(), stuck.end(), e.m_iSlot) == stuck.end())
					e.m_pEntity->Teleport(e.m_pBehavior->GetPosToMove(), e.m_pEntity->GetOrientation());
			m_oWorld.Frame(c_fPatrolStep);
		}
		// Runs for seconds; the times (s) at which the path changed point.
		std::vector<float> Run(float seconds, std::vector<int> const& stuck = {})
		{
			std::vector<float> changes;
			unsigned point = m_pPatrol->GetCurrentPoint();
			for (unsigned f = 1; float(f) * c_fPatrolStep <= seconds; ++f)
			{
				Frame(stuck);
				if (m_pPatrol->GetCurrentPoint() != point)
				{
					point = m_pPatrol->GetCurrentPoint();
					changes.push_back(float(f) * c_fPatrolStep);
				}
			}
			return changes;
		}
	};
} // namespace

// The formation's transforms: one per slot in slot order, each the
// formation node times its offset (no locator picked), whatever the model.
TEST(K7Formation, SlotTransforms)
{
	{
		SCOPED_TRACE("no slots: empty lists");
		K7PatrolLevel level({}, {{oCVec3(2.f, 0.f, 3.f), 0.f}});
		level.Start();
		oCTVector<oCMatrix4> local, world;
		local.SetLength(2);
		level.m_pFormation->ComputeFormationLocalTransforms(local);
		level.m_pFormation->ComputeFormationWorldTransforms(world);
		EXPECT_EQ(local.GetLength(), 0u);
		EXPECT_EQ(world.GetLength(), 0u);
	}
	K7PatrolLevel level({"Patroller", "Unknown", "Patroller"}, {{oCVec3(2.f, 0.f, 3.f), c_fPatrolPi / 2.f}});
	level.Start();
	oCTVector<oCMatrix4> local, world;
	level.m_pFormation->ComputeFormationLocalTransforms(local);
	level.m_pFormation->ComputeFormationWorldTransforms(world);
	ASSERT_EQ(local.GetLength(), 3u) << "the unresolved slot has its entry";
	ASSERT_EQ(world.GetLength(), 3u);
	EXPECT_EQ(local[1].GetTranslation(), oCVec3(1.f, 0.f, 0.f)) << "the offset itself";
	// The path stands on (2, 0, 3) facing +X: the slot's +X goes to -Z.
	oCVec3 const w = world[1].GetTranslation();
	EXPECT_NEAR(w.m_fX, 2.f, 1e-4f);
	EXPECT_NEAR(w.m_fZ, 2.f, 1e-4f);
	EXPECT_NEAR(world[2].GetTranslation().m_fX, 0.5f, 1e-4f) << "(0, 0, -1.5) turned to (-1.5, 0, 0)";
}

// One enemy per slot with a resolved model, keeping the slot's index; a
// model without a patrol behaviour is despawned at once.
TEST(K7PatrolPath, SpawnsPerSlot)
{
	K7PatrolLevel level({"Patroller", "Unknown", "Patroller", "Grunt"}, {{oCVec3(2.f, 0.f, 3.f), 0.f}, {oCVec3(10.f, 0.f, 3.f), 0.f}});
	level.Start();
	auto const& entities = level.m_pPatrol->GetPatrolEntities();
	ASSERT_EQ(entities.GetLength(), 2u);
	EXPECT_EQ(entities[0].m_iSlot, 0);
	EXPECT_EQ(entities[1].m_iSlot, 2) << "the unresolved slot keeps its index";
	EXPECT_EQ(level.m_pPath->GetPosition(), oCVec3(2.f, 0.f, 3.f)) << "on the first point";
	oCVec3 const target = entities[1].m_pBehavior->GetPosToMove();
	EXPECT_NEAR(target.m_fX, 2.f, 1e-4f);
	EXPECT_NEAR(target.m_fZ, 1.5f, 1e-4f) << "slot 2's world position";
	EXPECT_NEAR(entities[1].m_pEntity->GetPosition().m_fZ, 1.5f, 1e-4f) << "spawned on its slot";
	oCVec3 const look = entities[0].m_pBehavior->GetDirectionToLook();
	EXPECT_NEAR(look.m_fZ, 1.f, 1e-4f) << "no point direction: the slot's forward";
	level.m_pPatrol->GetPatrolEntities()[0].m_pEntity->DestroyEntity();
	level.Frame();
	EXPECT_EQ(level.m_pPatrol->GetPatrolEntities().GetLength(), 1u) << "the destroyed one leaves the list";
}

// The timeline at each point: the times at which the path moved on.
TEST(K7PatrolPath, Timeline)
{
	// P0 faces +Z (the path's first facing), P1 +X, P2 +Z, P3 -X.
	auto points = [](bool noWaitAtP1) {
		return std::vector<oSPoint>{{oCVec3(0.f, 0.f, 1.f), 0.f}, {oCVec3(10.f, 0.f, 1.f), c_fPatrolPi / 2.f, noWaitAtP1},
			{oCVec3(10.f, 0.f, 11.f), 0.f}, {oCVec3(0.f, 0.f, 11.f), -c_fPatrolPi / 2.f}};
	};
	struct
	{
		bool m_bNoWait, m_bTurnAtDeparture;
		std::vector<float> m_afChanges; // seconds from the start
		char const* m_szWhy;
	} const rows[] = {
		{false, false, {3.f, 3.f + 4.5f, 7.5f + 4.5f}, "P0 faced: 3 s; P1 and P2: 3 s, a quarter turn in 1 s, 0.5 s"},
		{true, false, {3.f, 3.f + 1.5f, 4.5f + 4.5f}, "no wait at P1: only the turn and the half second"},
		{false, true, {3.5f, 6.5f, 9.5f}, "turn at departure: the half second once, then the wait alone"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7PatrolLevel level({"Patroller", "Patroller", "Patroller"}, points(row.m_bNoWait));
		level.m_pSettings->m_bTurnAtDeparture = row.m_bTurnAtDeparture;
		level.Start();
		ASSERT_EQ(level.m_pPatrol->GetPatrolEntities().GetLength(), 3u);
		std::vector<float> const changes = level.Run(12.5f);
		ASSERT_GE(changes.size(), row.m_afChanges.size());
		for (size_t i = 0; i < row.m_afChanges.size(); ++i)
			EXPECT_NEAR(changes[i], row.m_afChanges[i], 6.f * c_fPatrolStep) << "change " << i << " (a frame or two late at each point)";
		if (row.m_bTurnAtDeparture)
		{
			EXPECT_FALSE(level.m_pPatrol->IsTurning()) << "never turns at a point";
		}
	}
}

// Facing at the points: the turn ends on the point's yaw, the enemies look
// along their turned slots.
TEST(K7PatrolPath, TurnsToThePointsFacing)
{
	K7PatrolLevel level({"Patroller"}, {{oCVec3(0.f, 0.f, 1.f), 0.f}, {oCVec3(10.f, 0.f, 1.f), c_fPatrolPi / 2.f}});
	level.Start();
	level.Run(3.f + 3.f + 0.5f);
	EXPECT_EQ(level.m_pPatrol->GetCurrentPoint(), 1u);
	EXPECT_TRUE(level.m_pPatrol->IsTurning()) << "part way through the quarter turn";
	EXPECT_GT(level.m_pPatrol->GetYaw(), 0.5f);
	EXPECT_LT(level.m_pPatrol->GetYaw(), 1.f);
	level.Run(0.6f);
	EXPECT_FALSE(level.m_pPatrol->IsTurning());
	EXPECT_EQ(level.m_pPatrol->GetCurrentPoint(), 1u) << "in the half second after the turn";
	EXPECT_NEAR(level.m_pPatrol->GetYaw(), c_fPatrolPi / 2.f, 1e-5f);
	oCVec3 const at = level.m_pPath->GetOrientation().ComputeAt();
	EXPECT_NEAR(at.m_fX, 1.f, 1e-4f) << "the entity faces +X";
	oCVec3 const look = level.m_pPatrol->GetPatrolEntities()[0].m_pBehavior->GetDirectionToLook();
	EXPECT_NEAR(look.m_fX, 1.f, 1e-4f) << "and so does its enemy";
}

// An enemy that never reaches its slot: 10 s after the first arrival the
// turn starts, but the path stays on the point, the wait counting only
// while all are there.
TEST(K7PatrolPath, StuckEnemy)
{
	K7PatrolLevel level({"Patroller", "Patroller"}, {{oCVec3(0.f, 0.f, 1.f), 0.f}, {oCVec3(10.f, 0.f, 1.f), c_fPatrolPi / 2.f}});
	level.Start();
	for (unsigned f = 0; f < 400 && level.m_pPatrol->GetCurrentPoint() == 0; ++f)
		level.Frame();
	ASSERT_EQ(level.m_pPatrol->GetCurrentPoint(), 1u) << "P0 left after its wait";
	EXPECT_TRUE(level.Run(9.8f, {1}).empty());
	EXPECT_FALSE(level.m_pPatrol->IsTurning()) << "9.8 s after the first arrival";
	level.Run(0.4f, {1});
	EXPECT_TRUE(level.m_pPatrol->IsTurning()) << "past 10 s";
	EXPECT_TRUE(level.Run(5.f, {1}).empty()) << "the path stays";
	EXPECT_NEAR(level.m_pPatrol->GetYaw(), c_fPatrolPi / 2.f, 1e-5f) << "turned all the same";
}

// After the wait and the turn, an enemy pushed off its slot is waited for
// until the first arrival is 10 s old, then left behind.
TEST(K7PatrolPath, PushedOffAfterTheWait)
{
	K7PatrolLevel level({"Patroller", "Patroller"}, {{oCVec3(0.f, 0.f, 1.f), 0.f}, {oCVec3(10.f, 0.f, 1.f), c_fPatrolPi / 2.f}});
	level.Start();
	for (unsigned f = 0; f < 400 && level.m_pPatrol->GetCurrentPoint() == 0; ++f)
		level.Frame();
	level.Run(3.5f); // both arrive, 3 s wait, half way through the turn: the second is left off its turning slot
	std::vector<float> const changes = level.Run(10.f, {1});
	ASSERT_EQ(changes.size(), 1u);
	// The timer counts while someone stands on a slot: every step of the
	// turn moves the slots, so its second does not count.
	EXPECT_NEAR(changes[0], 10.f + 1.f - 3.5f, 6.f * c_fPatrolStep) << "10 s of arrival at P1, the turn's second aside";
}

// Bad input spawns and moves nothing: no point, no formation.
TEST(K7PatrolPath, NothingWithoutPointsOrFormation)
{
	for (bool formation : {true, false})
	{
		SCOPED_TRACE(formation ? "no point" : "no formation");
		K7PatrolLevel level({"Patroller"}, formation ? std::vector<oSPoint>{} : std::vector<oSPoint>{{oCVec3(5.f, 0.f, 5.f), 0.f}});
		if (!formation)
			level.m_pSettings->m_oFormationPicker.SetCpntName(oCTStrLiteral<char>("Nobody"));
		level.Start();
		level.Run(1.f);
		EXPECT_TRUE(level.m_pPatrol->GetPatrolEntities().IsEmpty());
		EXPECT_EQ(level.m_pPath->GetPosition(), oCVec3(50.f, 0.f, 50.f)) << "not moved";
		oCGameReport report;
		level.m_pSettings->GameCheck(oSGameCheck::PreStart, report, level.m_pPathModel->GetEntitySettings());
		EXPECT_TRUE(report.HasEntries(oSGameReportLevel::Error));
	}
}

// The patrol behaviour's stored forms: the old class name with the
// behaviour base inserted, the dropped points, the plain reference vector
// of minor 3, the list of 4.
TEST(K7PatrolPath, BehaviorStoredForms)
{
	using namespace oLegacyForms;
	oSClass const list{"oCGoPtrList", 286099591, 0, 1941868};
	for (unsigned minor : {0u, 2u, 3u, 4u})
	{
		SCOPED_TRACE("patrol 1." + std::to_string(minor));
		oSLegacyFile f;
		if (minor <= 3)
			f.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, {"oCK7EntityCpntPatrolSettings", 269947491, minor, 207651625}};
		else
			f.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, list, {"oIK7EntityCpntEnemyBehaviorSettings", 274528044, 3, 207651625},
				{"oCK7EntityCpntPatrolEnemyBehaviorSettings", 269947491, minor, 274528044}};
		f.m_aoItems = oCpntSettingsItems("Patrol");
		if (minor >= 4)
		{
			oAddPicker(f.m_aoItems, "", "Brain", "");
			for (char const* v : {"4", "0.5", "2"})
				f.m_aoItems.push_back({'f', "", v});
		}
		if (minor <= 2)
		{
			f.m_aoItems.push_back({'u', "Vector.Length", "1"});
			for (char const* v : {"1", "2", "3"})
				f.m_aoItems.push_back({'f', "", v});
		}
		if (minor >= 2)
			for (char const* v : {"7", "8"})
				f.m_aoItems.push_back({'f', "", v});
		if (minor == 3)
			for (oSItem const& item : std::vector<oSItem>{{'u', "Vector.Length", "2"}, {'i', "", "2"}, {'s', "", "Post"}, {'i', "", "2"}, {'s', "", "Gate"}})
				f.m_aoItems.push_back(item);
		if (minor >= 4)
			for (oSItem const& item : std::vector<oSItem>{{'{', "", "3"}, {'u', "Vector.Length", "1"}, {'i', "", "2"}, {'s', "", "Post"}, {'}', "", ""}})
				f.m_aoItems.push_back(item);
		auto& text = oTestNewRecord<oCK7EntityCpntPatrolEnemyBehaviorSettings>();
		auto& binary = oTestNewRecord<oCK7EntityCpntPatrolEnemyBehaviorSettings>();
		oExpectBothFormats(f, text, binary);
		oCK7EntityCpntPatrolEnemyBehaviorSettings const& s = binary;
		EXPECT_FLOAT_EQ(s.m_fPatrolParamA, minor >= 2 ? 7.f : 1.f);
		EXPECT_FLOAT_EQ(s.m_fPatrolParamB, minor >= 2 ? 8.f : 10.f);
		EXPECT_EQ(s.m_oPatrolGoList.GetLength(), minor == 3 ? 2u : minor == 4 ? 1u
																			  : 0u);
		if (s.m_oPatrolGoList.GetLength())
		{
			EXPECT_EQ(std::string(s.m_oPatrolGoList[0].GetTargetName().GetPtr()), "Post");
		}
		EXPECT_FLOAT_EQ(s.m_fLeaveDistance, minor >= 4 ? 4.f : 3.f) << "the base's fields only in the new form";
		EXPECT_EQ(Name(s.m_oEnemyControllerPicker), minor >= 4 ? "Brain" : "");
		oDelete(&text);
		oDelete(&binary);
	}
}

// A formation that lost its slots under the path (its index past the list):
// the path goes on, the enemy's target is left alone, nothing breaks.
TEST(K7PatrolPath, SlotIndexPastTheFormation)
{
	K7PatrolLevel level({"Patroller"}, {{oCVec3(0.f, 0.f, 1.f), 0.f}, {oCVec3(10.f, 0.f, 1.f), c_fPatrolPi / 2.f}});
	level.Start();
	level.Run(1.f);
	oCVec3 const target = level.m_pPatrol->GetPatrolEntities()[0].m_pBehavior->GetPosToMove();
	level.m_pFormation->Unlink();
	EXPECT_EQ(level.Run(3.f).size(), 1u) << "the path still moves on";
	oCVec3 const after = level.m_pPatrol->GetPatrolEntities()[0].m_pBehavior->GetPosToMove();
	EXPECT_NEAR(after.m_fX, target.m_fX, 0.3f) << "no slot to send: the old target stays";
	level.m_pFormation->Link();
}

// A wait time that is not a number is refused on load.
TEST(K7PatrolPath, NanWaitRefused)
{
	oCK7EntityCpntPatrolPathSettings path;
	path.m_oWaitTimeValuePicker.GrabDefaultValue().SetValue(std::nanf(""));
	std::string const saved = oTestSaveObject(path, true);
	oCK7EntityCpntPatrolPathSettings again;
	EXPECT_FALSE(oTestLoadObject(again, saved, true));
}
