#pragma once
// A headless scene run for tests: one scene with a game, levels loaded from
// files, the game started, frames stepped at a fixed delta, and one trace
// that test objects, contexts and steps write their events into.
//
//     oCSceneRunner run;
//     oCGameLevel level;
//     ASSERT_TRUE(run.LoadLevel(level, TARN_TEST_DATA "/Crypt.level.ot"));
//     run.Start();
//     run.Steps(3, 1.0f / 60.0f);
//     EXPECT_EQ(run.Trace(), "register Door\n...");
//     run.Stop();
//     run.RemoveLevel(level);
//
// The runner removes the levels it added before the scene goes away. Main
// thread only.

#include <string>
#include <vector>

#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Containers/oAlloc.h"

// One line per event, in the order of the events.
class oCSceneTrace
{
public:
	static std::vector<std::string>& Lines()
	{
		static std::vector<std::string> s_aLines;
		return s_aLines;
	}
	static void Add(std::string const& line) { Lines().push_back(line); }
	static void Clear() { Lines().clear(); }
	// The lines, each ended by "\n"; with a prefix, only the lines that
	// start with it.
	static std::string Text(std::string const& prefix = std::string())
	{
		std::string text;
		for (std::string const& line : Lines())
			if (line.compare(0, prefix.size(), prefix) == 0)
				text += line + "\n";
		return text;
	}
};

// A game of its own: tests need one to hand to the scene, never a registered
// game class.
class oCSceneRunnerGame : public oIGame
{
public:
	oCTStr<char> GetShortName() const override { return oCTStrLiteral<char>("SceneRunner"); }
};

// A new object of class T named name, owned by the level.
template <class T>
T* oTestAddNamedGo(oCGameLevel& level, char const* name)
{
	T* object = oNew<T>();
	object->SetGoName(oCTStr<char>(name));
	level.AddGameObject(*object);
	return object;
}

class oCSceneRunner
{
public:
	oCSceneRunner() { m_oScene._SetGame(m_oGame); }
	~oCSceneRunner()
	{
		if (m_oScene.IsStarted())
			m_oScene.GameStop();
		for (oCGameLevel* level : m_apLevels)
			m_oScene.RemoveLevel(*level);
		m_oScene._ClearGame();
	}
	oCSceneRunner(oCSceneRunner const&) = delete;
	oCSceneRunner& operator=(oCSceneRunner const&) = delete;

	bool LoadLevel(oCGameLevel& level, std::string const& path, bool postRegisterAll = true)
	{
		if (!m_oScene.LoadLevel(m_oGame, level, oCTStr<char>(path.c_str()), postRegisterAll))
			return false;
		m_apLevels.push_back(&level);
		return true;
	}
	void AddLevel(oCGameLevel& level, bool postRegisterAll = true)
	{
		m_oScene.AddLevel(level, postRegisterAll);
		m_apLevels.push_back(&level);
	}
	void RemoveLevel(oCGameLevel& level)
	{
		m_oScene.RemoveLevel(level);
		for (size_t i = 0; i < m_apLevels.size(); ++i)
			if (m_apLevels[i] == &level)
			{
				m_apLevels.erase(m_apLevels.begin() + long(i));
				break;
			}
	}
	void Start() { m_oScene.GameStart(); }
	void Stop() { m_oScene.GameStop(); }
	// One frame of the root state: the raw time advances by delta, the game
	// takes it as its own (unscaled) time, as the game's update does before
	// its states update the scene.
	void Step(float delta, oSUpdateOptions const& options = oSUpdateOptions())
	{
		m_oRaw.Increment(delta);
		oCSceneTrace::Add("frame " + std::to_string(++m_uFrame));
		m_oGame.PreUpdate(m_oRaw);
		m_oScene._GameUpdate(m_oRaw, options);
	}
	void Steps(unsigned count, float delta)
	{
		for (unsigned i = 0; i < count; ++i)
			Step(delta);
	}
	// The priorities of the scheduler's steps, one a line, in running order.
	std::string Schedule()
	{
		std::string text;
		for (oIScheduleStep* step = m_oScene.GrabScheduler().GetFirstStep(); step; step = step->GetNext())
			text += std::to_string(step->GetPriority()) + "\n";
		return text;
	}
	std::string Trace(std::string const& prefix = std::string()) const { return oCSceneTrace::Text(prefix); }

	oCGameScene& GrabScene() { return m_oScene; }
	oIGame& GrabGame() { return m_oGame; }

private:
	oCSceneRunnerGame m_oGame;
	oCGameScene m_oScene;
	std::vector<oCGameLevel*> m_apLevels;
	oSTime m_oRaw;
	unsigned m_uFrame = 0;
};
