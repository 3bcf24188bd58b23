#pragma once
// Shared by the level-logic tests: a game call that writes its run into the
// scene trace, stamped with the scene time, and helpers that hang calls on
// signals.

#include <string>

#include "Engine/Calls/oGameCallSignal.h"
#include "Game/Logic/oGoDelegateCall.h"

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
