#pragma once
// The roads' answer to the main menu's quit question: once the question
// has been on top for half a second, Left (from Cancel to OK) and Return.
// A question asked from another entry is left to the road.

#include <SDL.h>

#include "ConsolesEngine/oModalSystemMessageGs.h"
#include "GameHarness.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"

class oCQuitAnswerer
{
public:
	// True while the top is the quit question (the road does nothing else).
	bool Act(oIGameState& top, unsigned since, unsigned frame, oCGameHarnessKeys& keys)
	{
		oCModalSystemMessageGs* box = dynamic_cast<oCModalSystemMessageGs*>(&top);
		oCK7MainMenuGs* menu = box ? dynamic_cast<oCK7MainMenuGs*>(top.GetParentState()) : nullptr;
		if (menu == nullptr || menu->GetHighlightedFrame() == nullptr || menu->GetHighlightedFrame() != menu->GetFrame(oCK7MainMenuGs::QuitEntry))
			return false;
		if (box != m_pAnswered && since >= 30 && keys.IsIdle())
		{
			m_pAnswered = box;
			keys.Press(frame + 1, SDL_SCANCODE_LEFT, SDLK_LEFT);
			keys.Press(frame + 8, SDL_SCANCODE_RETURN, SDLK_RETURN);
		}
		return true;
	}

private:
	oIGameState* m_pAnswered = nullptr;
};
