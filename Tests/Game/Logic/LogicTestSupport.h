#pragma once
// Shared by the level-logic tests: a game call that writes its run into the
// scene trace, stamped with the scene time, and helpers that hang calls on
// signals.

#include <string>

#include "Engine/Calls/oGameCallSignal.h"
#include "Game/Logic/oGoDelegateCall.h"
#include "Support/SceneRunner.h"

// "<scene time> <tag> <source>" into the scene trace when it runs.
class oCTestLogCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCTestLogCall, oIGameCall, 1420142)
public:
	bool Serialize(oISerializer& s) override { return oIGameCall::Serialize(s) && s.Serialize(m_sTag, nullptr); }
	void Call() override;

	oCTString<char> m_sTag;
	// Added to the stamp: a run resumed from a save counts from the saved time.
	static float s_fTimeOffset;
};

oCTestLogCall& oTestAddLog(oCGameCallSignal& signal, char const* tag, float delay = 0.0f);
oCGoDelegateCall& oTestAddDelegate(oCGameCallSignal& signal, char const* target, unsigned methodId, float delay = 0.0f);

// The frame of the logic tests.
inline constexpr float c_fTick = 1.0f / 60.0f;

// A scene holding one level made in code; the trace is cleared.
struct oSLogicScene
{
	oSLogicScene() { oCSceneTrace::Clear(); }
	~oSLogicScene() { oCSceneTrace::Clear(); }
	template <class T>
	T& Add(char const* name)
	{
		return *oTestAddNamedGo<T>(m_oLevel, name);
	}
	void Start()
	{
		m_oRun.AddLevel(m_oLevel);
		m_oRun.Start();
	}
	// The log lines since the last call, frame lines left out.
	std::string Log()
	{
		std::string text;
		for (size_t i = m_uRead; i < oCSceneTrace::Lines().size(); ++i)
			if (oCSceneTrace::Lines()[i].compare(0, 6, "frame ") != 0)
				text += oCSceneTrace::Lines()[i] + "\n";
		m_uRead = oCSceneTrace::Lines().size();
		return text;
	}
	// The tags only, one line.
	std::string Tags()
	{
		std::string const log = Log();
		std::string tags;
		size_t at = 0;
		while (at < log.size())
		{
			size_t const end = log.find('\n', at);
			size_t const a = log.find(' ', at) + 1;
			size_t const b = log.find(' ', a);
			tags += (tags.empty() ? "" : ",") + log.substr(a, b - a);
			at = end + 1;
		}
		return tags;
	}
	oCGameLevel m_oLevel;
	oCSceneRunner m_oRun;
	size_t m_uRead = 0;
};
