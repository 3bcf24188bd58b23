#pragma once
// A pad for the hero tests: its sticks and buttons are what the test says.

#include <cstdint>

#include "Input/oInputPad.h"

class oCHeroScriptedPad : public oIInputPadDriver
{
public:
	bool UpdateState(oCInputPadState& state) override
	{
		state.m_uButtons = m_uButtons;
		state.m_oLeftStick.m_fX = m_v2Left.m_fX;
		state.m_oLeftStick.m_fY = m_v2Left.m_fY;
		return true;
	}
	uint32_t m_uButtons = 0;
	oCVec2 m_v2Left = oCVec2(0.f, 0.f);
};
