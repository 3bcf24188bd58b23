// Templates and entities: model inheritance, waiting for a model, the
// whole-entity switch, deferred destruction, the transform setters and
// signals, hits, velocity and the scene-graph node.
#include <gtest/gtest.h>

#include "Basis/oGameReport.h"
#include "EntityTestTypes.h"
#include "Render/Scene/oSceneGraph.h"
#include "Support/TestReflection.h"

namespace
{
	std::string oNames(oCTVector<oIEntityCpntSettings const*> const& entries)
	{
		std::string text;
		for (oIEntityCpntSettings const* e : entries)
			text += (text.empty() ? "" : " ") + std::string(e->GetCpntId().GetName().GetPtr(), e->GetCpntId().GetName().GetLength());
		return text;
	}

	std::string oCpntNames(oCEntity const& entity)
	{
		std::string text;
		for (oIEntityCpnt const* c : entity.GetComponents())
			text += (text.empty() ? "" : " ") + std::string(c->GetCpntId().GetName().GetPtr(), c->GetCpntId().GetName().GetLength());
		return text;
	}

	// A level of template objects: each has its entries (an empty name makes
	// an unnamed entry) and its models by object name.
	struct oSModelLevel
	{
		oCEntitySettingsGo& Add(char const* name, std::vector<char const*> const& entries, std::vector<char const*> const& models)
		{
			oCEntitySettingsGo* go = oNew<oCEntitySettingsGo>();
			go->SetGoName(oCTStr<char>(name));
			for (char const* entry : entries)
			{
				oCTestCpntSettings* s = oCTRegisterClass<oCTestCpntSettings>::MetaClass()->CreateObjectPtrT<oCTestCpntSettings>();
				go->GrabEntitySettings().AddEntityCpntSettings(*s);
				s->SetName(oCTStr<char>(entry));
				// Files may hold unnamed entries; the naming call always names.
				if (*entry == 0)
					const_cast<oCHashId&>(s->GetCpntId()).Clear();
			}
			for (char const* model : models)
				go->GrabEntitySettings().AddEntityModel().GrabGoPtr().SetTargetName(oCTStr<char>(model));
			m_oLevel.AddGameObject(*go);
			return *go;
		}
		oCGameLevel m_oLevel;
	};
} // namespace

TEST(Entity, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntitySettings", 205233578, "oCSpawnableSettings", 1, 0, false},
		{"oCEntity", 85222487, "oCSpawnable", 1, 0, false},
		{"oCEntitySpawnData", 45198176, "oCSpawnData", 1, 4, false},
		{"oCEntitySettingsGo", 207501650, "oCPosRotGo", 1, 0, false},
		{"oCEntitySettingsGoPtr", 231683788, "oISerializable", 1, 0, false},
		{"oCEntitySceneContext", 244036451, "oIGameSceneContext", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	// Entities are made by their templates only; templates are never copied.
	EXPECT_EQ(oCTRegisterClass<oCEntity>::MetaClass()->CreateObject(), nullptr);
	oCEntitySettings settings;
	EXPECT_EQ(oCTRegisterClass<oCEntitySettings>::MetaClass()->CopyCreateObject(&settings), nullptr);
}

TEST(Entity, ModelInheritance)
{
	struct oSCase
	{
		char const* m_szWhy;
		std::vector<char const*> m_aUser, m_aFirst, m_aSecond;
		char const* m_szAll;
		char const* m_szInherited;
	};
	oSCase const cases[] = {
		{"own entries hide the model's of the same name", {"A", "B"}, {"B", "C"}, {}, "A B C", "C"},
		{"two models hold C: the first one's wins; unnamed entries of both come in", {"A"}, {"C", ""}, {"C", ""}, "A C  ", "C  "},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSModelLevel models;
		oCEntitySettingsGo& firstGo = models.Add("First", c.m_aFirst, {});
		if (!c.m_aSecond.empty())
			models.Add("Second", c.m_aSecond, {});
		std::vector<char const*> modelNames = {"First"};
		if (!c.m_aSecond.empty())
			modelNames.push_back("Second");
		oCEntitySettingsGo& user = models.Add("User", c.m_aUser, modelNames);
		oSEntityWorld world;
		world.m_oRun.AddLevel(models.m_oLevel);
		oCEntitySettings const& settings = user.GetEntitySettings();
		ASSERT_TRUE(settings.IsAllResolved());
		EXPECT_EQ(oNames(settings.GetAllEntityCpntSettings()), c.m_szAll);
		EXPECT_EQ(oNames(settings.GetInheritedEntityCpntSettings()), c.m_szInherited);
		oCEntity& entity = world.Spawn(settings);
		EXPECT_EQ(oCpntNames(entity), c.m_szAll);
		// The model's own entry of a hidden name made no component.
		oIEntityCpntSettings const* first = firstGo.GetEntitySettings().GetOwnEntityCpntSettings()[0];
		ASSERT_NE(first, nullptr);
		bool const hidden = settings.FindFirstEntityCpntSettings(first->GetCpntId(), false) != nullptr;
		EXPECT_EQ(entity.FindComponentFromSettings(*first) == nullptr, hidden);
		world.m_oContext.GrabOwnSpawner().DespawnAll();
		world.m_oRun.RemoveLevel(models.m_oLevel);
	}
}

// A model waiting for what it needs keeps every entity of the inheriting
// template waiting without components; once resolved they become ready.
TEST(Entity, WaitingModel)
{
	oSModelLevel models;
	oCEntitySettingsGo& model = models.Add("Model", {"Slow"}, {});
	oCEntitySettingsGo& user = models.Add("User", {"A"}, {"Model"});
	oCTestCpntSettings& slow = static_cast<oCTestCpntSettings&>(*model.GrabEntitySettings().GetOwnEntityCpntSettings()[0]);
	slow.m_bResolved = false;
	oSEntityWorld world;
	world.m_oRun.AddLevel(models.m_oLevel);
	oCEntity& a = world.Spawn(user.GetEntitySettings());
	oCEntity& b = world.Spawn(user.GetEntitySettings());
	EXPECT_TRUE(a.IsWaiting());
	EXPECT_TRUE(b.GetComponents().IsEmpty());
	slow.m_bResolved = true;
	model.GrabEntitySettings()._UpdateAllResolvedStatus();
	EXPECT_TRUE(a.IsReady());
	EXPECT_EQ(oCpntNames(b), "A Slow");
	// And back: the model losing its resolution stops them again.
	slow.m_bResolved = false;
	model.GrabEntitySettings()._UpdateAllResolvedStatus();
	EXPECT_TRUE(b.IsWaiting());
	EXPECT_TRUE(b.GetComponents().IsEmpty());
	world.m_oContext.GrabOwnSpawner().DespawnAll();
	world.m_oRun.RemoveLevel(models.m_oLevel);
}

// Switching a whole entity off and on restores, for every component with a
// record, the state it had; others restart from their settings.
TEST(Entity, DeactivateThenActivate)
{
	oSTestTemplate t;
	oCTestRecords records;
	oSEntityWorld world;
	t.Add("Recorded");
	t.Add("Plain", true);
	t.Add("Off");
	records.Add("Recorded", false);
	oCEntity& entity = world.Spawn(t.Register(), &records);
	oIEntityCpnt::SafeActivate(oTestCpnt(entity, "Recorded"));
	oIEntityCpnt::SafeDeactivate(oTestCpnt(entity, "Plain"));
	oIEntityCpnt::SafeActivate(oTestCpnt(entity, "Off"));
	EXPECT_TRUE(entity.GetNode().GetParent() != nullptr);
	entity.Deactivate();
	EXPECT_TRUE(entity.IsDeactivated());
	EXPECT_EQ(entity.GetNode().GetParent(), nullptr) << "the node leaves the scene graph";
	for (char const* name : {"Recorded", "Plain", "Off"})
		EXPECT_FALSE(oTestCpnt(entity, name)->IsActivated()) << name;
	EXPECT_TRUE(records.m_ap[0]->IsActivated()) << "the stop keeps the record";
	entity.Activate();
	EXPECT_TRUE(oTestCpnt(entity, "Recorded")->IsActivated());
	EXPECT_TRUE(oTestCpnt(entity, "Plain")->IsActivated()) << "back to its setting";
	EXPECT_FALSE(oTestCpnt(entity, "Off")->IsActivated());
	EXPECT_TRUE(entity.GetNode().GetParent() == &world.m_oRun.GrabScene().GrabSceneGraph().GrabRootNode());
}

// At spawn the components' links and saved records are looked up by name
// through indexes kept for the spawn only: each finds what the walk over the
// list finds afterwards, the first of its name, duplicates and unknown names
// included.
TEST(Entity, LinksAndRecordsFoundAtSpawnAreTheFirstOfTheirName)
{
	oSTestTemplate t;
	oCTestCpntSettings& a = t.Add("A");
	oCTestCpntSettings& b = t.Add("B");
	oCTestCpntSettings& twin = t.Add("Twin");
	oCTestCpntSettings& lost = t.Add("Lost");
	// Files may hold two entries of one name: the naming call would rename one.
	const_cast<oCHashId&>(twin.GetCpntId()) = oCHashId(oCTStr<char>("B"));
	a.m_oFollower.SetCpntName(oCTStr<char>("B"));
	b.m_oFollower.SetCpntName(oCTStr<char>("A"));
	twin.m_oDeactivationTarget.SetCpntName(oCTStr<char>("B"));
	lost.m_oFollower.SetCpntName(oCTStr<char>("Nobody"));
	oCTestRecords records;
	records.Add("Other", false);
	oCEntityCpntPersistentData& firstB = records.Add("B", true);
	records.Add("B", false);
	records.Add("A", false);
	oSEntityWorld world;
	oCEntity& entity = world.Spawn(t.Register(), &records);
	oCTVector<oIEntityCpnt*> const& cpnts = entity.GetComponents();
	ASSERT_EQ(cpnts.GetLength(), 4u);
	EXPECT_EQ(cpnts[0]->GetFollower(), cpnts[1]) << "A follows the first B";
	EXPECT_EQ(cpnts[1]->GetFollower(), cpnts[0]);
	EXPECT_EQ(cpnts[2]->GetDeactivationTarget(), cpnts[1]) << "the twin names the first B, not itself";
	EXPECT_EQ(cpnts[3]->GetFollower(), nullptr) << "an unknown name links nothing";
	EXPECT_EQ(cpnts[1]->GetPersistentData(), &firstB) << "the first record of the name";
	EXPECT_EQ(cpnts[2]->GetPersistentData(), &firstB) << "the twin too";
	EXPECT_EQ(cpnts[3]->GetPersistentData(), nullptr) << "no record of its name";
	for (oIEntityCpnt const* c : cpnts)
		EXPECT_EQ(c->GetPersistentData(), entity.FindEntityCpntPersistentData(*const_cast<oIEntityCpnt*>(c))) << "as the walk finds it";
	EXPECT_EQ(cpnts[0]->GetPersistentData(), entity.FindEntityCpntPersistentData(oCHashId(oCTStr<char>("A"))));
}

// A component destroying its entity from its update finishes that update;
// the components go at the next dispatch, the entity at the despawn pass.
TEST(Entity, DestroyFromInsideAnUpdate)
{
	oSTestTemplate t;
	oSEntityWorld world;
	oCTestCpntSettings& killer = t.Add("Killer", true);
	killer.m_iStepPriority = 5;
	killer.m_bDestroyInStep = true;
	oCEntity& entity = world.Spawn(t.Register());
	bool destroyed = false;
	struct oSWatch
	{
		bool* m_pFlag;
		void On(oCEntity&) { *m_pFlag = true; }
	} watch{&destroyed};
	entity.m_oDestroyedSignal.Add(&watch, &oSWatch::On);
	oSEntityTrace::Clear();
	world.m_oTime.Increment(0.02f);
	world.m_oContext.GrabStepUpdateScheduler().Run(world.m_oTime);
	EXPECT_EQ(oSEntityTrace::Text(), "Killer.step Killer.asked") << "the update completes";
	EXPECT_TRUE(entity.IsReady());
	world.m_oContext.DispatchMessages();
	EXPECT_TRUE(entity.IsDestroyed());
	EXPECT_TRUE(entity.GetComponents().IsEmpty());
	EXPECT_EQ(oSEntityTrace::Text(), "Killer.step Killer.asked Killer< Killer~ Killer- Killer.unlink Killer.destroy");
	EXPECT_FALSE(destroyed);
	EXPECT_EQ(world.m_oContext.GrabOwnSpawner().ComputeSpawned(), 1u);
	world.m_oContext.RunLastUpdate(world.m_oTime);
	EXPECT_TRUE(destroyed);
	EXPECT_EQ(world.m_oContext.GrabOwnSpawner().ComputeSpawned(), 0u);
}

TEST(Entity, TransformAndSignals)
{
	oSTestTemplate t;
	oSEntityWorld world;
	oCEntity& entity = world.Spawn(t.Register());
	struct oSListen
	{
		int m_iPositions = 0, m_iScales = 0, m_iHits = 0;
		oCEntity* m_pEntity = nullptr;
		void Clamp(oCVec3 const&, oCVec3& target) { target.m_fY = target.m_fY > 1.f ? 1.f : target.m_fY; }
		void Position(oCVec3 const&) { ++m_iPositions; }
		void Scale(oCVec3 const&) { ++m_iScales; }
		void Hit(oCEntityHitData const& hit)
		{
			++m_iHits;
			m_pEntity->OnHit(hit); // dropped: the hit signal is running
		}
	} listen;
	listen.m_pEntity = &entity;
	entity.m_oMoveSignal.Add(&listen, &oSListen::Clamp);
	entity.m_oPositionSignal.Add(&listen, &oSListen::Position);
	entity.m_oScaleSignal.Add(&listen, &oSListen::Scale);
	entity.m_oHitSignal.Add(&listen, &oSListen::Hit);

	EXPECT_EQ(entity.GetScale().m_fX, 1.f) << "the spawn data's scale";
	entity.MoveTo(oCVec3(2.f, 5.f, 0.f));
	EXPECT_EQ(entity.GetPosition().m_fY, 1.f) << "the listener clamps the target";
	EXPECT_EQ(entity.GetNode().GetTranslation().m_fY, 1.f);
	EXPECT_EQ(listen.m_iPositions, 1);
	entity.SetPosition(entity.GetPosition());
	EXPECT_EQ(listen.m_iPositions, 1) << "an unchanged position calls nothing";
	entity.SetScale(entity.GetScale());
	EXPECT_EQ(listen.m_iScales, 0) << "the current scale calls no signal";
	entity.SetScale(oCVec3(2.f, 2.f, 2.f));
	EXPECT_EQ(listen.m_iScales, 1);
	entity.OnHit(oCEntityHitData());
	EXPECT_EQ(listen.m_iHits, 1) << "a hit raised from a hit handler is dropped";
}

// The entity joins the velocity step with its first modifier, leaves it
// with its last, and moves by velocity times the step delta.
TEST(Entity, Velocity)
{
	oSTestTemplate t;
	oSEntityWorld world;
	oCEntity& entity = world.Spawn(t.Register());
	oCScheduler& step = world.m_oContext.GrabStepUpdateScheduler();
	oCEntityVec3Modifier forward(oCVec3(0.f, 0.f, 2.f)), up(oCVec3(0.f, 1.f, 0.f));
	EXPECT_FALSE(entity.IsInVelocityStep());
	entity.GrabVelocityModifiers().AddMod(forward);
	EXPECT_TRUE(entity.IsInVelocityStep());
	entity.GrabVelocityModifiers().AddMod(up);
	ASSERT_NE(step.FindFirstStepByPriorityAndId(500, oCEntity::c_uClassId), nullptr);
	world.Frame(0.5f);
	EXPECT_FLOAT_EQ(entity.GetPosition().m_fZ, 1.f);
	EXPECT_FLOAT_EQ(entity.GetPosition().m_fY, 0.5f);
	entity.GrabVelocityModifiers().RemoveMod(forward);
	EXPECT_TRUE(entity.IsInVelocityStep());
	entity.GrabVelocityModifiers().RemoveMod(up);
	EXPECT_FALSE(entity.IsInVelocityStep());
	EXPECT_EQ(step.GetStepsCount(), 0u);

	// Despawned with a modifier still in: the step forgets the entity.
	entity.GrabVelocityModifiers().AddMod(up);
	world.m_oContext.GrabOwnSpawner().DespawnAll();
	EXPECT_EQ(step.GetStepsCount(), 0u);
	world.Frame(0.5f);
}

TEST(Entity, NodeAndSpawnTransform)
{
	oSTestTemplate t;
	oSEntityWorld world;
	oCEntity* entity = world.m_oContext.CreateNewEntity(t.Register());
	oCEntitySpawnData data;
	data.m_v3Position = oCVec3(1.f, 2.f, 3.f);
	data.m_v3Scale = oCVec3(2.f, 2.f, 2.f);
	world.m_oContext.GrabOwnSpawner().AddSpawnableObject(*entity, data);
	EXPECT_TRUE(entity->GetNode().GetParent() == &world.m_oRun.GrabScene().GrabSceneGraph().GrabRootNode());
	EXPECT_EQ(entity->GetNode().GetTranslation().m_fZ, 3.f);
	EXPECT_EQ(entity->GetNode().GetScale().m_fX, 2.f);
	EXPECT_EQ(oGetEntityContext(world.m_oRun.GrabScene()), &world.m_oContext);
	oCTString<char> name;
	t.m_oSettings.BuildShortName(name);
	EXPECT_TRUE(name == "NoModel");
}

// The template check: entries of one name (from files), a disabled entry, an
// unresolved one, each reported once per side.
TEST(Entity, TemplateCheck)
{
	oSTestTemplate t;
	t.Add("Door");
	oCTestCpntSettings& twin = t.Add("Twin");
	const_cast<oCHashId&>(twin.GetCpntId()).SetName(oCTStrLiteral<char>("Door")); // as a file may hold it
	t.Add("Off").SetEnabled(false);
	t.Add("Slow").m_bResolved = false;
	oCGameReport report;
	t.Register().GameCheck(oSGameCheck::PreStart, report);
	std::vector<std::string> texts;
	for (oCGameReportEntry const* e : report.GetEntries())
		texts.push_back(std::string(e->GetText().GetPtr(), e->GetText().GetLength()));
	std::vector<std::string> const expected = {
		"Another component found with the same name : Door",
		"Another component found with the same name : Door",
		"Off is disabled",
		"Slow is not resolved!",
	};
	EXPECT_EQ(texts, expected);
	EXPECT_EQ(report.GetEntryCount(oSGameReportLevel::Error), 3u);
	EXPECT_EQ(report.GetEntryCount(oSGameReportLevel::Info), 1u);
}
