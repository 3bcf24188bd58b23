#pragma once
// The roads' answer to the main menu's quit question and to the pause
// menu's: once the question has been on top for half a second, Left (from
// Cancel to OK) and Return. A question asked from another entry is left to
// the road. QuitFromPause walks the pause menu down to its Quit entry and
// presses it. oRoadPassFrontScreens skips each intro clip by Space and
// answers press start by Return, as a player does.

#include <SDL.h>

#include "ConsolesEngine/oEngagementGs.h"
#include "ConsolesEngine/oModalSystemMessageGs.h"
#include "GameHarness.h"
#include "Game/Ui/oUINavigable.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "VideoGame/oVideoGs.h"

class oCQuitAnswerer
{
public:
	// True while the top is the quit question (the road does nothing else).
	bool Act(oIGameState& top, unsigned since, unsigned frame, oCGameHarnessKeys& keys)
	{
		oCModalSystemMessageGs* box = dynamic_cast<oCModalSystemMessageGs*>(&top);
		if (box == nullptr || !(IsMainMenuQuit(*box) || IsPauseQuit(*box)))
			return false;
		// Each question comes on top anew (since starts again): a later one
		// may take an earlier one's address, so it is told by that alone.
		if (since < 30)
			m_bAnswered = false;
		else if (!m_bAnswered && keys.IsIdle())
		{
			m_bAnswered = true;
			keys.Press(frame + 1, SDL_SCANCODE_LEFT, SDLK_LEFT);
			keys.Press(frame + 8, SDL_SCANCODE_RETURN, SDLK_RETURN);
		}
		return true;
	}

	// True while the top is the pause menu: Down until Quit is focused, then Return.
	bool QuitFromPause(oIGameState& top, unsigned since, unsigned frame, oCGameHarnessKeys& keys)
	{
		oCK7PauseMenuGs* pause = dynamic_cast<oCK7PauseMenuGs*>(&top);
		if (pause == nullptr)
			return false;
		if (since < 20 || !keys.IsIdle() || pause->GetZone() == nullptr)
			return true;
		bool const onQuit = pause->GetZone()->GetCurrent() == pause->GetNavigable(oCK7PauseMenuGs::QuitEntry);
		keys.Press(frame + 1, onQuit ? SDL_SCANCODE_RETURN : SDL_SCANCODE_DOWN, onQuit ? SDLK_RETURN : SDLK_DOWN);
		return true;
	}

	static bool IsMainMenuQuit(oIGameState const& box)
	{
		oCK7MainMenuGs* menu = dynamic_cast<oCK7MainMenuGs*>(box.GetParentState());
		return menu && menu->GetHighlightedFrame() && menu->GetHighlightedFrame() == menu->GetFrame(oCK7MainMenuGs::QuitEntry);
	}
	static bool IsPauseQuit(oIGameState const& box)
	{
		oCK7PauseMenuGs* pause = dynamic_cast<oCK7PauseMenuGs*>(box.GetParentState());
		return pause && pause->GetHighlighted() && pause->GetHighlighted() == pause->GetNavigable(oCK7PauseMenuGs::QuitEntry);
	}

private:
	bool m_bAnswered = false;
};

// True while an intro clip or press start is on top: Space once a clip has
// played for 70 frames, Return once press start has stood for 30.
inline bool oRoadPassFrontScreens(oIGameState& top, unsigned since, unsigned frame, oCGameHarnessKeys& keys)
{
	bool const video = dynamic_cast<oCVideoGs*>(&top) != nullptr;
	if (!video && dynamic_cast<oCEngagementGs*>(&top) == nullptr)
		return false;
	if (since == (video ? 70u : 30u))
		keys.Press(frame + 1, video ? SDL_SCANCODE_SPACE : SDL_SCANCODE_RETURN, video ? SDLK_SPACE : SDLK_RETURN);
	return true;
}
