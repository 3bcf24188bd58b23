#pragma once
// A game test for debug and test levels: does a key, or a second key, show
// the chosen event in this frame? Read from the input module's key states;
// false without an input module.
//
//     oCInputTesterGameTest test;      // Space, "Just stroke"
//     test.m_uAlternateKey = oSInputKey::Return;
//     bool answer = false;
//     test.Call(answer);               // true in the frame either goes down

#include "Engine/Calls/oGameTest.h"
#include "Input/oInputKey.h"

class oCInputTesterGameTest : public oIGameTest
{
	oREFLECTED_VIRTUAL_CLASS(oCInputTesterGameTest, oIGameTest, 8317)
public:
	oCInputTesterGameTest() = default;
	~oCInputTesterGameTest() override = default;

	// The test's part, then key, alternate key and event kind.
	bool Serialize(oISerializer& s) override;
	// Appends "NOT " when negated, the key's short label (or "(<key> OR
	// <alternate>)"), then the event kind's label.
	void BuildShortName(oCTString<char>& text) const override;

	// oSInputKey values; 0 (None) disables a key. Values outside the key
	// table, like event kinds outside theirs, answer false.
	uint32_t m_uKey = oSInputKey::Space;
	uint32_t m_uAlternateKey = oSInputKey::None;
	uint32_t m_uEventKind = oSInputKeyEventKind::JustStroke;

protected:
	// Always answers.
	bool _Call(bool& answer) const override;
};
