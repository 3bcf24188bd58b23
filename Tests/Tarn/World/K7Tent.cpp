// The enemy tent on the game scene with a level: the cap on its live
// enemies, how they leave a standing or knocked-down tent by difficulty,
// the reaction a blow plays, the alert position, and a tent without hit
// points.

#include "K7WorldFixture.h"
#include "K7HazardTaps.h"
#include "../Heroes/HeroTestObjects.h"

#include <string>
#include <vector>

#include "../Enemies/K7EnemyWorld.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "Support/TestSerialization.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/World/Hazards/oK7EntityCpntTentController.h"

namespace
{
	using oSTent = oCK7EntityCpntTentController;
	// Builds tents with named reaction states and an enemy spawner, then checks the tent by
	// sending enemies out of its door and striking it. AddTent prepares the settings, AddLevel
	// brings the tents to life, and Track connects counters to their reactions and exit component.
	// After that, Out and Strike drive a tent while the tests read its enemy list, its alert
	// position and the counters. This table gives the reactions their numbers: the same index is
	// used for the pickers, the counters and the expected results, so its order must not change
	// alone.
	char const* const c_aszTentReactions[] = {"Alert", "Front", "Back", "PXF", "PXB", "NXF", "NXB"};

	class K7Tent : public K7WorldFixture
	{
	protected:
		// A tent at 'at' turned by yaw, with hit points (10) unless asked
		// otherwise, a spawner "Door" of one Grunt, the seven reactions and
		// the exit component (each a state that switches itself off).
		oCEntitySpawnerGo& AddTent(char const* name, oCVec3 const& at, int maxEnemies = 2, bool hitPoints = true, float yaw = 0.f)
		{
			// The model is added to the level once per test, however many tents there are, because
			// each door refers to it by the one name "Grunt".
			if (!m_bModel)
			{
				oCEntitySettingsGo& grunt = AddEnemyModel("Grunt");
				(void)grunt;
				m_bModel = true;
			}
			auto* tent = oHeroTestNew<oCK7EntityCpntTentControllerSettings>("Tent");
			tent->SetActivateOnStart(true);
			tent->m_oMaxEnemiesValuePicker.GrabDefaultValue().SetValue(maxEnemies);
			tent->m_oEnemyExitCpnt.SetCpntName(oCTStrLiteral<char>("Exit"));
			std::vector<oIEntityCpntSettings*> cpnts{tent};
			// Each picker is linked by name to one of the states added below, so the two lists of
			// names have to agree.
			for (unsigned i = 0; i < oCK7EntityCpntTentControllerSettings::c_uReactionCount; ++i)
				tent->GrabReactionPicker(i)->SetCpntName(oCTStr<char>(c_aszTentReactions[i]));
			for (char const* state : {"Alert", "Front", "Back", "PXF", "PXB", "NXF", "NXB", "Exit"})
			{
				auto* s = oHeroTestNew<oCEntityCpntStateSettings>(state);
				// Because the state goes off by itself, the next blow can activate it again and be
				// counted again.
				s->SetAutoDeactivate(true);
				cpnts.push_back(s);
			}
			if (hitPoints)
			{
				auto* hp = oHeroTestNew<oCEntityCpntHitPointSettings>("HP");
				hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(10.f);
				hp->SetActivateOnStart(true);
				cpnts.push_back(hp);
			}
			// The door is not activated on start, so no enemy comes out until Out activates it.
			auto* door = oHeroTestNew<oCK7EntityCpntEnemySpawnerSettings>("Door");
			door->m_oEntityModel.SetTargetName(oCTStrLiteral<char>("Grunt"));
			cpnts.push_back(door);
			oCEntitySpawnerGo& go = AddSpawner(name, {}, at);
			for (oIEntityCpntSettings* c : cpnts)
				go.GrabEntitySettings().AddEntityCpntSettings(*c);
			oCQuaternion turn;
			turn.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), yaw);
			go.SetRot(turn);
			return go;
		}
		// The enemy model of the enemy tests: controller "Brain", hit points
		// "HP" (10), inert physics, a base state.
		oCEntitySettingsGo& AddEnemyModel(char const* name)
		{
			auto* model = oNew<oCEntitySettingsGo>();
			model->SetGoName(oCTStr<char>(name));
			oCEntitySettings& e = model->GrabEntitySettings();
			auto* brain = oHeroTestNew<oCK7EntityCpntCrazyEnemyControllerSettings>("Brain");
			brain->SetActivateOnStart(true);
			brain->m_oBaseStateCpnt.SetCpntName(oCTStrLiteral<char>("Idle"));
			auto* hp = oHeroTestNew<oCEntityCpntHitPointSettings>("HP");
			hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(10.f);
			hp->SetActivateOnStart(true);
			auto* body = oHeroTestNew<oCK7EntityCpntPhysicSettings>("Body");
			body->m_eMode = oSK7PhysicMode::Inert;
			body->SetActivateOnStart(true);
			auto* idle = oHeroTestNew<oCEntityCpntStateSettings>("Idle");
			// When the base state starts, it activates the "Walk" behaviour, which therefore has
			// to be on the same entity.
			idle->AddTo(oCEntityCpntStateSettings::ActivateOnActivation, oCTStrLiteral<char>("Walk"));
			for (oIEntityCpntSettings* c : std::initializer_list<oIEntityCpntSettings*>{brain, hp, body, idle, oHeroTestNew<oCK7TestBehaviorSettings>("Walk")})
				e.AddEntityCpntSettings(*c);
			m_oLevel.AddGameObject(*model);
			return *model;
		}
		// Call it after AddLevel, when the entity exists; it gives null if there is no tent
		// component. The counters are shared by the tents tracked in one test, so they have to be
		// set to zero before a single tent is judged. The seven reactions and the exit component
		// must be present, as their lookups are used unchecked.
		oSTent* Track(oCEntitySpawnerGo& go)
		{
			oSTent* tent = FindOn<oSTent>(go);
			if (!tent)
				return nullptr;
			for (unsigned i = 0; i < 7; ++i)
				tent->GrabEntity().FindFirstEntityCpnt(oCHashId(c_aszTentReactions[i]), false)->m_oActivatedSignal.Add(&m_aoReactions[i], &K7HazardCount::On);
			tent->GrabEntity().FindFirstEntityCpnt(oCHashId("Exit"), false)->m_oActivatedSignal.Add(&m_oExit, &K7HazardCount::On);
			return tent;
		}
		// One enemy out of the door; null when none is alive after it.
		static oCEntity* Out(oSTent& tent)
		{
			auto* door = static_cast<oCK7EntityCpntEnemySpawner*>(tent.GrabEntity().FindFirstEntityCpnt(oCHashId("Door"), false));
			// The live count before and after tells whether the new enemy stayed. Going from 1 to
			// 2 returns the entry at index 1; with a cap of 2 the third is gone before the count
			// is read again, so it stays 2 and the result is null.
			unsigned const before = door->GetLiveCount();
			oIEntityCpnt::SafeActivate(door);
			return door->GetLiveCount() > before ? door->GetSpawned()[door->GetLiveCount() - 1] : nullptr;
		}
		static oCK7EntityCpntCrazyEnemyController* Brain(oCEntity& enemy)
		{
			return Find<oCK7EntityCpntCrazyEnemyController>(enemy);
		}
		// A blow at a world point going along dir, from an attacker standing at from.
		void Strike(oSTent& tent, oCVec3 const& point, oCVec3 const& dir, int element = oSK7Element::Rock, oCVec3 const& from = oCVec3(0.f, 0.f, 9.f))
		{
			// One attacker serves all the blows of a test and is moved to the given place each
			// time, because the tent can take its alert position from where the attacker stands.
			if (!m_pAttacker)
			{
				auto* blow = oHeroTestNew<oCEntityCpntStateSettings>("Blow");
				m_pAttacker = Spawn(Template({blow}, {blow}));
			}
			m_pAttacker->Teleport(from, oCQuaternion::Identity);
			oCK7Damage damage;
			damage.m_eElement = element;
			damage.m_fDamage = 1.f;
			// Differs from the default attacker place (0, 0, 9), so the tent's alert position
			// shows which of the two was used.
			damage.m_v3AlertPosition = oCVec3(7.f, 0.f, 7.f);
			oCEntityHitData hit;
			hit.m_pDamage = &damage;
			hit.m_pAttacker = m_pAttacker->FindFirstEntityCpnt(oCHashId("Blow"), false);
			hit.m_v3Position = point;
			hit.m_m4AttackMatrix = oCMatrix4::Identity;
			// The tent reads the blow's direction from this row of the attack matrix; the rest
			// stays the identity.
			hit.m_m4AttackMatrix.SetRow(2, dir);
			tent.Hit(hit);
		}
		// The sum over all reactions, so a blow that plays two of them, or one twice, does not
		// pass as one.
		unsigned Reactions() const
		{
			unsigned n = 0;
			for (K7HazardCount const& c : m_aoReactions)
				n += c.m_uCount;
			return n;
		}

		bool m_bModel = false;
		K7HazardCount m_aoReactions[7];
		K7HazardCount m_oExit;
		oCEntity* m_pAttacker = nullptr;
	};
} // namespace

TEST_F(K7Tent, CapsItsLiveEnemies)
{
	struct Row
	{
		char const* m_szWhy;
		int m_iMax;
		unsigned m_uTracked; // after three come out
	};
	Row const rows[] = {
		{"the default 2: the third is despawned at once", 2, 2u},
		{"a cap of 0: none may stay", 0, 0u},
		{"a negative cap reads as 0", -1, 0u},
	};
	std::vector<oCEntitySpawnerGo*> gos;
	// The tents stand 20 apart and are all in the level together, each with its own door and its
	// own count.
	for (Row const& row : rows)
		gos.push_back(&AddTent(row.m_szWhy, oCVec3(float(gos.size()) * 20.f, 0.f, 0.f), row.m_iMax));
	AddLevel();
	for (size_t r = 0; r < gos.size(); ++r)
	{
		Row const& row = rows[r];
		SCOPED_TRACE(row.m_szWhy);
		oSTent* tent = Track(*gos[r]);
		ASSERT_NE(tent, nullptr);
		// Null in the rows with a cap of 0. These leave the loop body before the pointer is used.
		oCEntity* first = Out(*tent);
		Out(*tent);
		EXPECT_EQ(Out(*tent), nullptr) << "the third never stays";
		EXPECT_EQ(tent->GetSpawnedEnemies().GetLength(), row.m_uTracked);
		if (row.m_uTracked == 0)
			continue;
		// 100 is well over the enemy's 10 hit points, so it dies in this call. The tracked number
		// goes from 2 to 1 at once, and the next enemy brings it back to 2.
		Find<oCEntityCpntHitPoint>(*first)->LoseHitPoints(100.f);
		EXPECT_EQ(tent->GetSpawnedEnemies().GetLength(), row.m_uTracked - 1) << "a death frees a place at once";
		EXPECT_NE(Out(*tent), nullptr) << "the next one is accepted";
		EXPECT_EQ(tent->GetSpawnedEnemies().GetLength(), row.m_uTracked);
	}
}

TEST_F(K7Tent, EnemiesLeaveByTheTentsStateAndDifficulty)
{
	struct Row
	{
		char const* m_szWhy;
		bool m_bKnockedDown;
		oSK7GameDifficulty::EType m_eDifficulty;
		bool m_bPushedOut;
	};
	Row const rows[] = {
		{"standing, Medium: pushed out", false, oSK7GameDifficulty::Medium, true},
		{"knocked down, Hard: still pushed out", true, oSK7GameDifficulty::Hard, true},
		{"knocked down, Medium: stunned", true, oSK7GameDifficulty::Medium, false},
		{"knocked down, Easy: stunned", true, oSK7GameDifficulty::Easy, false},
	};
	std::vector<oCEntitySpawnerGo*> gos;
	for (Row const& row : rows)
		gos.push_back(&AddTent(row.m_szWhy, oCVec3(float(gos.size()) * 20.f, 0.f, 0.f)));
	AddLevel();
	for (size_t r = 0; r < gos.size(); ++r)
	{
		Row const& row = rows[r];
		SCOPED_TRACE(row.m_szWhy);
		// Set before the enemy comes out, since that is when the tent chooses between pushing it
		// and stunning it.
		m_oScene.SetGameDifficulty(row.m_eDifficulty);
		oSTent* tent = Track(*gos[r]);
		ASSERT_NE(tent, nullptr);
		// A Rock blow sets the alert position to the attacker's place, (3, 0, 9). It has to land
		// before the tent is knocked down, because a knocked-down tent ignores blows.
		Strike(*tent, oCVec3(float(r) * 20.f, 1.f, 1.f), oCVec3(0.f, 0.f, -1.f), oSK7Element::Rock, oCVec3(3.f, 0.f, 9.f));
		if (row.m_bKnockedDown)
			Find<oCEntityCpntHitPoint>(tent->GrabEntity())->LoseHitPoints(100.f);
		// The counter is shared with the tents of earlier rows, so it starts each row at zero.
		m_oExit.m_uCount = 0;
		oCEntity* enemy = Out(*tent);
		ASSERT_NE(enemy, nullptr);
		oCK7EntityCpntCrazyEnemyController* brain = Brain(*enemy);
		// The two states exclude each other here. AddTent leaves the stun time alone, so the 4
		// expected for a stunned enemy is the settings' default.
		EXPECT_EQ(brain->IsStateForcedToMove(), row.m_bPushedOut);
		EXPECT_EQ(brain->IsStateStunned(), !row.m_bPushedOut);
		EXPECT_EQ(m_oExit.m_uCount, row.m_bPushedOut ? 1u : 0u) << "the exit component with each push";
		if (row.m_bPushedOut)
		{
			// The target is a world position and not an offset from the tent: it is 3 for the tent
			// at x = 20 as well.
			EXPECT_FLOAT_EQ(brain->GetTargetPos().m_fX, 3.f) << "towards the tent's alert position";
			EXPECT_FLOAT_EQ(brain->GetTargetPos().m_fZ, 9.f);
		}
		else
			EXPECT_FLOAT_EQ(brain->GetStun(), 4.f) << "stunned for the tent's stun time";
	}
}

TEST_F(K7Tent, ABlowPlaysTheReactionOfItsSideAndDirection)
{
	struct Row
	{
		char const* m_szWhy;
		oCVec3 m_v3Point; // from the tent
		oCVec3 m_v3Dir;
		int m_iElement;
		int m_iReaction; // -1: none
	};
	// The sign of the point's z picks the front or back half, and 0 picks neither. A blow along X
	// counts as a side blow when its point is far enough from the plane x = 0: with a minimum of
	// 2, x = 1 still gives Front, while x = -3 with +X gives PXF. Only then is the Alert element
	// overruled. In the row with direction (-1, -5, 0) the steep y does not stop it from being a
	// side blow.
	Row const rows[] = {
		{"sideways 1.0 from the centre plane (minimum 2): the front one", {1.f, 1.f, 1.f}, {1.f, 0.f, 0.f}, oSK7Element::Rock, 1},
		{"sideways 1.0 from the centre plane on the back half: the back one", {1.f, 1.f, -1.f}, {1.f, 0.f, 0.f}, oSK7Element::Rock, 2},
		{"towards +X, 3 from the plane, front half", {-3.f, 1.f, 1.f}, {1.f, 0.f, 0.f}, oSK7Element::Rock, 3},
		{"towards +X, 3 from the plane, back half", {-3.f, 1.f, -1.f}, {1.f, 0.f, 0.f}, oSK7Element::Rock, 4},
		{"towards -X, front half", {3.f, 1.f, 1.f}, {-1.f, 0.f, 0.f}, oSK7Element::Rock, 5},
		{"towards -X, back half, the direction not flat", {3.f, 1.f, -1.f}, {-1.f, -5.f, 0.f}, oSK7Element::Rock, 6},
		{"along Z on the back half", {0.f, 1.f, -2.f}, {0.f, 0.f, 1.f}, oSK7Element::Rock, 2},
		{"the Alert element", {0.f, 1.f, 1.f}, {0.f, 0.f, -1.f}, oSK7Element::Alert, 0},
		{"the Alert element as a side blow: the side wins", {-3.f, 1.f, 1.f}, {1.f, 0.f, 0.f}, oSK7Element::Alert, 3},
		{"on the plane Z = 0: none", {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, oSK7Element::Rock, -1},
	};
	oCEntitySpawnerGo& go = AddTent("Tent", oCVec3(10.f, 0.f, 5.f));
	AddLevel();
	oSTent* tent = Track(go);
	ASSERT_NE(tent, nullptr);
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		for (K7HazardCount& c : m_aoReactions)
			c.m_uCount = 0;
		// The point is shifted by the tent's place, while the direction is passed as it is,
		// because the tent is not turned yet.
		Strike(*tent, oCVec3(10.f, 0.f, 5.f) + row.m_v3Point, row.m_v3Dir, row.m_iElement);
		EXPECT_EQ(Reactions(), row.m_iReaction < 0 ? 0u : 1u);
		if (row.m_iReaction >= 0)
		{
			EXPECT_EQ(m_aoReactions[row.m_iReaction].m_uCount, 1u);
		}
	}
	// Turned a quarter turn: local +X is world -Z.
	oCQuaternion turn;
	turn.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), float(M_PI) * 0.5f);
	tent->GrabEntity().Teleport(oCVec3(10.f, 0.f, 5.f), turn);
	oCVec3 const localX = turn.TransformVector(oCVec3(1.f, 0.f, 0.f));
	oCVec3 const localZ = turn.TransformVector(oCVec3(0.f, 0.f, 1.f));
	// The numbers are local X = (0, 0, -1) and local Z = (1, 0, 0), so the point is (11, 1, 8) and
	// the blow runs along world -Z. Judged on world axes it would be no side blow at all; in the
	// tent's frame it is 3 from the plane, on the front half.
	EXPECT_EQ(tent->ChooseHitAnimation(oCVec3(10.f, 1.f, 5.f) - localX * 3.f + localZ, localX, false), oSTent::PushPosXFrontHit)
		<< "in the tent's own frame";
}

TEST_F(K7Tent, TheAlertPositionFollowsTheBlows)
{
	oCEntitySpawnerGo& go = AddTent("Tent", oCVec3(0.f, 0.f, 0.f));
	AddLevel();
	oSTent* tent = Track(go);
	ASSERT_NE(tent, nullptr);
	K7HazardTap alert(*tent, oSTent::c_iAlertPosSignalId);
	K7HazardTap element(*tent, oCK7EntityCpntHittable::c_aiElementSignalIds[0]);
	// The attacker stands at its default place (0, 0, 9), so an x of 7 can only come from the
	// damage.
	Strike(*tent, oCVec3(0.f, 1.f, 1.f), oCVec3(0.f, 0.f, -1.f), oSK7Element::Alert);
	ASSERT_EQ(alert.m_aValues.size(), 1u);
	EXPECT_FLOAT_EQ(tent->GetAlertPos().m_fX, 7.f) << "an Alert hit: the damage's own position";
	EXPECT_EQ(m_aoReactions[0].m_uCount, 1u);
	EXPECT_EQ(element.m_aValues.size(), 1u) << "then the hittable's reaction";
	Strike(*tent, oCVec3(0.f, 1.f, 1.f), oCVec3(0.f, 0.f, -1.f), oSK7Element::Alert);
	EXPECT_EQ(alert.m_aValues.size(), 1u) << "unchanged: not sent again";
	Strike(*tent, oCVec3(0.f, 1.f, 1.f), oCVec3(0.f, 0.f, -1.f), oSK7Element::Rock, oCVec3(2.f, 0.f, 6.f));
	ASSERT_EQ(alert.m_aValues.size(), 2u);
	EXPECT_FLOAT_EQ(alert.m_aValues[1].GetVec3().m_fZ, 6.f) << "another element: where the attacker stands";
	// Knocked down: nothing at all.
	Find<oCEntityCpntHitPoint>(tent->GrabEntity())->LoseHitPoints(100.f);
	// Taken after the knock-down, so that only what the next blow adds is compared.
	unsigned const reactions = Reactions();
	size_t const elements = element.m_aValues.size();
	// The attacker stands at a new place. From the old one the alert position would not change,
	// and the missing signal would prove nothing.
	Strike(*tent, oCVec3(0.f, 1.f, 1.f), oCVec3(0.f, 0.f, -1.f), oSK7Element::Rock, oCVec3(-4.f, 0.f, 0.f));
	EXPECT_EQ(alert.m_aValues.size(), 2u);
	EXPECT_EQ(Reactions(), reactions);
	EXPECT_EQ(element.m_aValues.size(), elements) << "not even the hittable's reaction";
}

TEST_F(K7Tent, WithoutHitPointsItIsInert)
{
	oCEntitySpawnerGo& go = AddTent("Tent", oCVec3(0.f, 0.f, 0.f), 2, false);
	// The message comes while the level is added, so the capture covers just that call.
	testing::internal::CaptureStderr();
	AddLevel();
	std::string const err = testing::internal::GetCapturedStderr();
	EXPECT_NE(err.find("no hit-point component"), std::string::npos) << "reported";
	oSTent* tent = Track(go);
	ASSERT_NE(tent, nullptr);
	// The enemy stays alive in the door's own list, although the tent does not take it into its
	// list.
	oCEntity* enemy = Out(*tent);
	ASSERT_NE(enemy, nullptr);
	EXPECT_TRUE(tent->GetSpawnedEnemies().IsEmpty()) << "not tracked";
	EXPECT_TRUE(Brain(*enemy)->IsStateBase()) << "not sent out";
	// On a tent with hit points this blow would play Alert and set the x of the alert position to
	// 7.
	Strike(*tent, oCVec3(0.f, 1.f, 1.f), oCVec3(0.f, 0.f, -1.f), oSK7Element::Alert);
	EXPECT_EQ(Reactions(), 0u);
	EXPECT_FLOAT_EQ(tent->GetAlertPos().m_fX, 0.f);
}

TEST_F(K7Tent, DeactivationForgetsItsEnemies)
{
	oCEntitySpawnerGo& go = AddTent("Tent", oCVec3(0.f, 0.f, 0.f));
	AddLevel();
	oSTent* tent = Track(go);
	ASSERT_NE(tent, nullptr);
	oCEntity* first = Out(*tent);
	Out(*tent);
	ASSERT_EQ(tent->GetSpawnedEnemies().GetLength(), 2u);
	// Empties the tent's list, but the door still counts both enemies as alive.
	oIEntityCpnt::SafeDeactivate(tent);
	EXPECT_TRUE(tent->GetSpawnedEnemies().IsEmpty());
	EXPECT_FALSE(Brain(*first)->IsStateDead()) << "the enemies untouched";
	// Two enemies are still alive and the cap is 2, so a third is accepted only because the tent
	// counts anew from zero.
	EXPECT_NE(Out(*tent), nullptr) << "the cap counts from here";
	Find<oCEntityCpntHitPoint>(*first)->LoseHitPoints(100.f);
	// The list holds just the newest enemy. If the first were still connected to the tent, its
	// death would show here.
	EXPECT_EQ(tent->GetSpawnedEnemies().GetLength(), 1u) << "a forgotten enemy's death no longer counts";
}

TEST(K7TentSettings, StoredFormRoundTrips)
{
	auto& current = oTestNewRecord<oCK7EntityCpntTentControllerSettings>();
	current.m_fStunTime = 2.5f;
	current.m_fExitDistance = 1.5f;
	current.m_oPushNegXBackHitCpnt.SetCpntName(oCTStrLiteral<char>("NXB"));
	current.m_oMaxEnemiesValuePicker.GrabDefaultValue().SetValue(4);
	// The text form is the reference for both passes, so the binary one is also compared in
	// readable form.
	std::string const text = oTestSaveObject(current, false);
	for (bool asBinary : {false, true})
	{
		// A new record for each pass, so values from the text pass cannot hide a field the binary
		// pass fails to read.
		auto& loaded = oTestNewRecord<oCK7EntityCpntTentControllerSettings>();
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(current, asBinary), asBinary));
		EXPECT_EQ(oTestSaveObject(loaded, false), text) << "every field back";
		oDelete(&loaded);
	}
	oDelete(&current);
}
