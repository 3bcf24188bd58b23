// The activate-component block on a timeline: it switches a component of
// the entity whose component plays the cinematic, at the scene's next
// dispatch after its start (and its end, with a duration).
#include <gtest/gtest.h>

#include "Cinematic/oCinematic.h"
#include "GameEntity/Spawning/oActivateEntityCpntCineBloc.h"
#include "Logic/LogicTestTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"

TEST(SpawningBlocs, Registration)
{
	oExpectClassRegistration({"oCActivateEntityCpntCineBloc", 264606764, "oICineBloc", 1, 0, false});
	oCActivateEntityCpntCineBloc bloc;
	EXPECT_TRUE(bloc.m_bActivateOnly);
	EXPECT_EQ(bloc.GetDuration(), 0.f);
	EXPECT_FALSE(bloc.CanSetDuration());
	bloc.m_bActivateOnly = false;
	EXPECT_EQ(bloc.GetDuration(), 1.f);
	bloc.SetDuration(2.f);
	bloc.m_oCpnt.SetCpntName(oCTStrLiteral<char>("Door"));
	oCTString<char> name;
	bloc.BuildShortName(name);
	EXPECT_EQ(oTestStr(name), "Door");
	oExpectLogicRoundTrip(bloc);
}

// "Player" plays the cinematic; the block at 1 s switches "Door". Each step
// moves the playhead to a time, or runs a frame (its dispatches), or
// unloads the data; then Door's state. A block is left in the first step
// whose playhead is past its end.
TEST(SpawningBlocs, Timeline)
{
	struct oSStep
	{
		char const* m_szDo; // "t=<s>", "frame", "unload"
		bool m_bActive;
	};
	struct
	{
		char const* m_szWhat;
		bool m_bActivateOnly;
		std::vector<oSStep> m_aSteps;
	} const rows[] = {
		{"activate only, once", true,
			{{"t=0.5", false}, {"frame", false}, {"t=1", false}, {"frame", true}, {"off", false}, {"t=5", false}, {"frame", false}}},
		{"2 s: from the dispatch after the start to the one after the end", false,
			{{"t=1", false}, {"frame", true}, {"t=2", true}, {"frame", true}, {"t=3", true}, {"frame", true}, {"t=3.5", true}, {"frame", false}}},
		{"unloading before the dispatch cancels", false, {{"t=1", false}, {"unload", false}, {"frame", false}}},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhat);
		oSTestTemplate t;
		t.Add("Player");
		t.Add("Door");
		oSEntityWorld world;
		oCEntity& e = world.Spawn(t.Register());
		oCActivateEntityCpntCineBloc& bloc = *oNew<oCActivateEntityCpntCineBloc>(); // the cinematic owns it
		bloc.SetStartTime(1.f);
		bloc.m_bActivateOnly = row.m_bActivateOnly;
		bloc.SetDuration(2.f);
		bloc.m_oCpnt.SetCpntName(oCTStrLiteral<char>("Door"));
		oCCinematic cine;
		cine.SetScene(&world.m_oRun.GrabScene());
		cine.GrabContext().AddUser(*oTestCpnt(e, "Player"));
		cine.AddBloc(bloc);
		cine.LoadBlocsData();
		EXPECT_EQ(bloc.GetResolvedCpnt(), oTestCpnt(e, "Door"));
		cine.GrabPlayer().Restart(false, 0.f, false);
		for (oSStep const& step : row.m_aSteps)
		{
			std::string const what = step.m_szDo;
			SCOPED_TRACE(what);
			if (what == "frame")
				world.Frame(0.1f);
			else if (what == "unload")
				cine.UnloadBlocsData();
			else if (what == "off")
				oIEntityCpnt::SafeDeactivate(oTestCpnt(e, "Door"));
			else
				cine.GrabPlayer()._ForceUpdate(std::stof(what.substr(2)) - cine.GetPlayer().GetTime());
			EXPECT_EQ(oTestCpnt(e, "Door")->IsActivated(), step.m_bActive);
		}
	}
}

// Without a component among the users the messages still go and switch
// nothing; without a scene nothing is posted.
TEST(SpawningBlocs, NoUserNoScene)
{
	oSTestTemplate t;
	t.Add("Door");
	oSEntityWorld world;
	oCEntity& e = world.Spawn(t.Register());
	oIGameScene& scene = world.m_oRun.GrabScene();
	for (bool withScene : {true, false})
	{
		SCOPED_TRACE(withScene ? "no user" : "no scene");
		oCActivateEntityCpntCineBloc& bloc = *oNew<oCActivateEntityCpntCineBloc>();
		bloc.m_oCpnt.SetCpntName(oCTStrLiteral<char>("Door"));
		oCCinematic cine;
		cine.SetScene(withScene ? &scene : nullptr);
		cine.AddBloc(bloc);
		cine.LoadBlocsData();
		unsigned const before = scene.GrabMessenger().GetCount();
		cine.GrabPlayer().Restart(false, 0.f, true);
		EXPECT_EQ(scene.GrabMessenger().GetCount(), before + (withScene ? 1u : 0u));
		world.Frame(0.1f);
		EXPECT_FALSE(oTestCpnt(e, "Door")->IsActivated());
	}
}
