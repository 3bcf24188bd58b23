// Sectors switching the entities of their spawners, sectorization turned
// off by a cinematic block, the published figures, and the two orders in
// which a sector and its spawners may go.
#include <gtest/gtest.h>

#include "Cinematic/oCinematic.h"
#include "GameEntity/Spawning/oEntitySector.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Logic/LogicTestTypes.h"
#include "Math/Geometry/oBox.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"

namespace
{
	// A sector "North", spawners "S1" then "S2" in it and "Free" in none,
	// each spawning an entity with "A" on at start.
	struct oSSectorLevel
	{
		oSSectorLevel()
		{
			m_pNorth = oNew<oCEntitySectorGo>();
			m_pNorth->SetGoName(oCTStrLiteral<char>("North"));
			m_oLevel.AddGameObject(*m_pNorth);
			for (char const* name : {"S1", "S2", "Free"})
			{
				oCEntitySpawnerGo* spawner = oNew<oCEntitySpawnerGo>();
				spawner->SetGoName(oCTStr<char>(name));
				if (*name == 'S')
					spawner->GrabSectorPtr().SetTargetName(oCTStrLiteral<char>("North"));
				oCTestCpntSettings* a = oCTRegisterClass<oCTestCpntSettings>::MetaClass()->CreateObjectPtrT<oCTestCpntSettings>();
				spawner->GrabEntitySettings().AddEntityCpntSettings(*a);
				a->SetName(oCTStr<char>((std::string(name) + ".A").c_str()));
				a->SetActivateOnStart(true);
				m_oLevel.AddGameObject(*spawner);
				m_apSpawners.push_back(spawner);
			}
			m_oCine.SetScene(&m_oWorld.m_oRun.GrabScene());
			m_oBloc.SetDuration(10.f);
			m_oCine.SetDuration(20.f);
			m_oCine.AddBloc(m_oBloc);
			m_oCine.LoadBlocsData();
		}
		~oSSectorLevel()
		{
			m_oCine.UnloadBlocsData();
			m_oWorld.m_oRun.Stop();
			m_oWorld.m_oRun.RemoveLevel(m_oLevel);
		}
		// "S1=on S2=off Free=- | on=1 en=1/1 spawners=2/2": each spawner's
		// entity (active, deactivated, none), then the context's figures.
		std::string State() const
		{
			std::string text;
			for (oCEntitySpawnerGo const* s : m_apSpawners)
				text += oTestStr(s->GetGoName()) + "=" + (!s->GetEntity() ? "-" : s->GetEntity()->IsDeactivated() ? "off"
																												  : "on") +
						" ";
			oSSectorStats const& stats = m_oWorld.m_oContext.GetSectorStats();
			return text + "| on=" + std::to_string(stats.m_bOn) + " en=" + std::to_string(stats.m_uEnabledSectors) + "/" +
				   std::to_string(stats.m_uRegisteredSectors) + " spawners=" + std::to_string(stats.m_uEnabledSpawners) + "/" +
				   std::to_string(stats.m_uAllSpawners);
		}

		oCGameLevel m_oLevel; // outlives the world
		oSEntityWorld m_oWorld;
		oCEntitySectorGo* m_pNorth = nullptr;
		std::vector<oCEntitySpawnerGo*> m_apSpawners;
		oCDisableEntitySectorizationCineBloc& m_oBloc = *oNew<oCDisableEntitySectorizationCineBloc>(); // the cinematic's
		oCCinematic m_oCine;
	};
} // namespace

TEST(SpawningSectors, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntitySectorGo", 259510930, "oCPosRotGo", 1, 0, false},
		{"oCDisableEntitySectorizationCineBloc", 297523074, "oIDurationCineBloc", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCEntitySectorGo sector;
	EXPECT_FALSE(sector.GetEnabled());
	oCOBox3 box;
	sector.GetWorldOBox(box);
	EXPECT_EQ(box.m_b3Box.m_v3Max, oCVec3(1.f, 1.f, 1.f));
	sector.m_oExtent = oCExtentUnion(oCVec3(0.f, 1.f, 1.f));
	sector.SetInitialPos(oCVec3(0.f, 5.f, 0.f));
	sector.GetWorldOBox(box);
	EXPECT_EQ(box.m_b3Box.m_v3Max, oCVec3(0.5f, 0.5f, 0.5f)) << "a flat volume boxes as the unit box";
	EXPECT_EQ(box.m_m4Transform.GetTranslation(), oCVec3(0.f, 5.f, 0.f));
	oCTString<char> text;
	oCEntitySectorGo::FormatSpawnersLeft(3, text);
	EXPECT_EQ(oTestStr(text), "3 spawners left in sector when destroying.");
}

// One scene, step by step; "trace" is what the entities' components did.
TEST(SpawningSectors, Switching)
{
	oSSectorLevel level;
	oSEntityTrace::Clear();
	level.m_oWorld.m_oRun.AddLevel(level.m_oLevel);
	level.m_oWorld.m_oRun.Start();
	struct
	{
		char const* m_szAction;
		char const* m_szState;
		char const* m_szTrace;
	} const steps[] = {
		// The sector recounted when it registered, before its spawners joined.
		{"start", "S1=- S2=- Free=on | on=1 en=0/1 spawners=0/0", "Free.A+"},
		{"enable", "S1=on S2=on Free=on | on=1 en=1/1 spawners=2/2", "S2.A+ S1.A+"},
		{"enable", "S1=on S2=on Free=on | on=1 en=1/1 spawners=2/2", ""},
		{"disable", "S1=off S2=off Free=on | on=1 en=0/1 spawners=0/2", "S2.A- S1.A-"},
		{"enter", "S1=on S2=on Free=on | on=0 en=0/1 spawners=0/2", "S2.A+ S1.A+"},
		{"enable", "S1=on S2=on Free=on | on=0 en=1/1 spawners=2/2", ""},
		{"disable", "S1=on S2=on Free=on | on=0 en=1/1 spawners=2/2", ""}, // only the flag
		{"exit", "S1=off S2=off Free=on | on=1 en=1/1 spawners=2/2", "S2.A- S1.A-"},
		{"enter", "S1=on S2=on Free=on | on=0 en=1/1 spawners=2/2", "S2.A+ S1.A+"},
		{"exit", "S1=off S2=off Free=on | on=1 en=1/1 spawners=2/2", "S2.A- S1.A-"},
	};
	for (auto const& step : steps)
	{
		SCOPED_TRACE(step.m_szAction);
		std::string const action = step.m_szAction;
		if (action == "enable")
			level.m_pNorth->Sc_SetEnabled();
		else if (action == "disable")
			level.m_pNorth->Sc_SetDisabled();
		else if (action == "enter" || action == "exit")
		{
			// The block spans [0, 10]: it is left by the first step past 10.
			if (action == "enter")
				level.m_oCine.GrabPlayer().Restart(false, 0.f, true);
			else
				level.m_oCine.GrabPlayer()._ForceUpdate(11.f - level.m_oCine.GetPlayer().GetTime());
		}
		EXPECT_EQ(level.State(), step.m_szState);
		std::string trace;
		for (std::string const& line : oSEntityTrace::Lines())
			if (line.size() > 2 && line[line.size() - 2] == 'A' && (line.back() == '+' || line.back() == '-'))
				trace += (trace.empty() ? "" : " ") + line;
		EXPECT_EQ(trace, step.m_szTrace);
		oSEntityTrace::Clear();
	}
}

// A spawner that goes first leaves the sector's list; a sector that goes
// first unlinks the spawners still in it.
TEST(SpawningSectors, EitherGoesFirst)
{
	oCEntitySectorGo sector;
	{
		oCEntitySpawnerGo spawner;
		sector._AddSpawner(spawner);
		EXPECT_EQ(sector.GetSpawners().GetLength(), 1u);
	}
	EXPECT_TRUE(sector.GetSpawners().IsEmpty());
	oCEntitySpawnerGo first, second;
	{
		oCEntitySectorGo gone;
		gone._AddSpawner(first);
		gone._AddSpawner(second);
		EXPECT_EQ(gone.GetSpawners().GetFirst(), &second) << "newest first";
	}
	EXPECT_FALSE((first.oCTNodeListNode<oCEntitySpawnerGo, 0u>::IsInList()));
	EXPECT_FALSE((second.oCTNodeListNode<oCEntitySpawnerGo, 0u>::IsInList()));
}
