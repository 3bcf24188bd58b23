#pragma once
// What the tests of cinematic objects and their blocks share: a duration
// block that traces its hooks, a level object whose methods count their
// calls (no argument, one float, two floats) and that records named events,
// a game call that counts, and a scene with one level holding them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cinematic/oCineBloc.h"
#include "Cinematic/oCinematic.h"
#include "CinematicGame/oCinematicGo.h"
#include "Engine/Calls/oGameCall.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Reflection/oRegisterMember.h"
#include "Support/SceneRunner.h"

std::string& oCineGameTrace();

// ">" entering, "~" update, "<" exiting, "!" skipped; with the block time
// (frame delta, current time).
class oCGoTraceBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCGoTraceBloc, oIDurationCineBloc, 95531)
public:
	oCGoTraceBloc() : oIDurationCineBloc(1.f) {}
	void Entering(oSTime const& t) override;
	void Update(oSTime const& t) override;
	void Exiting(oSTime const& t) override;
	void OnSkip() override;
};

class oCCountTestGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCCountTestGo, oCPosRotGo, 95532)
public:
	static constexpr unsigned c_uCountId = 95540;
	static constexpr unsigned c_uSetId = 95541;
	static constexpr unsigned c_uPairId = 95542;

	void Sc_Count() { ++m_uCalls; }
	void Sc_Set(float v) { m_afValues.push_back(v); }
	void Sc_Pair(float a, float b) { m_afValues.push_back(a + b); }
	void OnGameNamedEvent(oCGameNamedEvent const& event) override { m_asEvents.push_back(event.GetName().GetPtr()); }
	void GetWorldOBox(oCOBox3&) const override {}

	unsigned m_uCalls = 0;
	std::vector<float> m_afValues;
	std::vector<std::string> m_asEvents;
};

class oCCountTestCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCCountTestCall, oIGameCall, 95533)
public:
	void Call() override { ++ms_uCalls; }
	static unsigned ms_uCalls;
};

template <class T>
T& oCineTestBloc(oCCinematic& cine, char const* name, float start, float duration = -1.f)
{
	T& bloc = *oNew<T>();
	bloc.SetBlocName(oCTStr<char>(name));
	bloc.SetStartTime(start);
	if (duration >= 0.f)
		bloc.SetDuration(duration);
	cine.AddBloc(bloc);
	return bloc;
}

// One level with a cinematic object "Cine" (5 s by default) and a counter
// "Counter"; blocks are added before Enter(), which adds the level and
// starts the scene.
class CinematicGameScene : public ::testing::Test
{
protected:
	void SetUp() override
	{
		oCineGameTrace().clear();
		m_pCine = oTestAddNamedGo<oCCinematicGo>(m_oLevel, "Cine");
		m_pCounter = oTestAddNamedGo<oCCountTestGo>(m_oLevel, "Counter");
	}
	void Enter()
	{
		m_oRun.AddLevel(m_oLevel);
		m_oRun.Start();
	}
	oCCinematic& Cine() { return m_pCine->GrabCpt().GrabCinematic(); }
	oCCinematicPlayer& Player() { return Cine().GrabPlayer(); }

	oCGameLevel m_oLevel; // outlives the runner, which takes it out of the scene
	oCSceneRunner m_oRun;
	oCCinematicGo* m_pCine = nullptr;
	oCCountTestGo* m_pCounter = nullptr;
};
