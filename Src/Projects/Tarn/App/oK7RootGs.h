#pragma once
// oCK7RootGs: the game's first and lowest state, alive for the whole run.
// For now it only stays on the stack, so that the game runs until the
// engine is asked to stop.

#include "Engine/App/oGameState.h"

class oCK7RootGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCK7RootGs, oIGameState, 0x0E83DF83)

public:
	oCK7RootGs() = default;
};
