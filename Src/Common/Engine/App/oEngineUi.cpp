// The engine's side of the input module and the window UI: the mouse of the
// main window, the injection of the frame's input into the UI, the
// watermarks, the UI window manager's life, the game UI desktop and the game
// states' own key actions.

#include "Engine/App/oGame.h"
#include "Engine/App/oGameStateInputKeyAction.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/App/oIEngine.h"
#include "Engine/App/oLocalGameInfo.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oPlatform.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// The buttons of the mouse status, in its order, and their state in the
	// previous UI update.
	oSInputKey::EType const c_aeUIMouseButtons[5] = {oSInputKey::MouseButtonLeft, oSInputKey::MouseButtonRight,
		oSInputKey::MouseButtonMiddle, oSInputKey::MouseButtonBack, oSInputKey::MouseButtonForward};
	// Kept between calls of UpdateUI, which derives presses and releases by comparing with it. It
	// only changes when both the window manager and the input module exist.
	bool s_abPreviousButtonDown[5] = {};

	// The cursor mode in which the window parks the mouse in its corner.
	constexpr unsigned int c_uParkedCursorMode = 2;
}

// --- mouse and UI injection -----------------------------------------------------------------

void oIEngine::_UpdateMouse()
{
	oCInputModule* input = oCInputModule::GetSingleton();
	if (m_pMainRenderWindow == nullptr)
		return;
	// A fixed mouse position in the input module prevents the parking; with no input module the
	// cursor mode alone decides.
	if ((input == nullptr || !input->GetFixMousePosition()) && unsigned(oPlatform::GetCursorVisibilityMode()) == c_uParkedCursorMode)
		m_pMainRenderWindow->_SetMousePos(2147483647, 2147483647);
	// Read after the parking, so the input module sees the parked position in the same update.
	if (input)
		input->_UpdateMousePosState(oCVec2(float(m_pMainRenderWindow->GetMouseX()), float(m_pMainRenderWindow->GetMouseY())),
			oCVec2(float(m_pMainRenderWindow->GetPixelWidth()), float(m_pMainRenderWindow->GetPixelHeight())));
}

// Feeds one frame of input to the UI in a fixed order: window updates, mouse and events,
// characters, codepoints, then keys. Render windows queued for removal are closed last, even when
// there is no window manager or input module.
void oIEngine::UpdateUI(oSTime const& time)
{
	oCInputModule* input = oCInputModule::GetSingleton();
	if (m_pUIWindowMgr && input)
	{
		oCUIWindowMgr& ui = *m_pUIWindowMgr;
		ui.CallWindowUpdates(time);

		// Double clicks arrive as events, not as key states. Several in one frame merge into a
		// single flag per button.
		bool leftDouble = false, rightDouble = false;
		for (oCInputEvent const& event : input->GetInputEvents())
		{
			leftDouble |= event.m_eKind == oCInputEvent::LeftDoubleClick;
			rightDouble |= event.m_eKind == oCInputEvent::RightDoubleClick;
		}
		oCUIMouseBtnStatus status;
		oCUISingleMouseBtnStatus* const buttons[5] = {&status.m_oLeft, &status.m_oRight, &status.m_oMiddle, &status.m_oBack, &status.m_oForward};
		for (unsigned int i = 0; i < 5; ++i)
		{
			// A button that is up, down, down, up over four updates gives m_bPressed in the second
			// only and m_bReleased in the fourth only.
			bool const down = input->GetKeyState(c_aeUIMouseButtons[i]).IsPressed();
			buttons[i]->m_bDown = down;
			buttons[i]->m_bPressed = down && !s_abPreviousButtonDown[i];
			buttons[i]->m_bReleased = !down && s_abPreviousButtonDown[i];
			s_abPreviousButtonDown[i] = down;
		}
		status.m_oLeft.m_bEvent = leftDouble;
		status.m_oRight.m_bEvent = rightDouble;
		// At most one wheel step per update; up wins when both directions are pressed.
		status.m_iWheel = input->GetKeyState(oSInputKey::MouseWheelUp).IsPressed()
							  ? 1
							  : (input->GetKeyState(oSInputKey::MouseWheelDown).IsPressed() ? -1 : 0);

		// Marks the time in which m_apRenderWindows is being walked. Taking a window out of the
		// array here would upset the loop, so removals wait until the end.
		m_bUIInjectionRunning = true;
		for (oIRenderWindow* window : m_apRenderWindows)
		{
			if (!window->IsFocused())
				continue;
			oCInt2 const mouse = window->GetMousePos();
			// Both borders are exclusive: at a width of 1280, x from 1 to 1279 is inside. A window
			// that captures the mouse gets it outside this range too.
			bool const inside = mouse.m_iX > 0 && mouse.m_iX < int(window->GetPixelWidth()) && mouse.m_iY > 0 &&
								mouse.m_iY < int(window->GetPixelHeight());
			if (window->GetDesktop() && (window->GetCaptureMouse() || inside))
				ui._InjectMouseInformation(*window->GetDesktop(), mouse, status);
			// Events reach every focused window wherever the mouse is, unlike the mouse status
			// above.
			for (oCInputEvent const& event : input->GetInputEvents())
				ui.InjectEvent(mouse, event);
		}
		m_bUIInjectionRunning = false;

		if (input->HasCharactersPressed())
		{
			oCTString<char> characters;
			input->GetCharactersPressed(characters);
			for (char const c : characters)
				ui.InjectCharPress(c);
			// Without the clearing here and below, the same input would be typed again at the next
			// update.
			input->ClearCharactersPressed();
		}
		for (unsigned const codepoint : input->GetTypedCodepoints())
			ui.InjectTypedCodepoint(codepoint);
		input->ClearTypedCodepoints();

		for (unsigned int key = 0; key < oCInputModule::c_uKeyCount; ++key)
		{
			// The left button reaches the UI through the mouse status alone; the other buttons
			// also pass through this loop as keys.
			if (key == oSInputKey::MouseButtonLeft)
				continue;
			oCInputKeyState const& state = input->GetKeyState(oSInputKey::EType(key));
			if (!state.IsEnabled() || state.IsEaten())
				continue;
			// Two separate tests, so a key that reports both in one frame sends its down before
			// its up.
			if (state.IsJustStroke())
				ui.InjectKeyDown(oSInputKey::EType(key));
			if (state.IsJustReleased())
				ui.InjectKeyUp(oSInputKey::EType(key));
		}
	}

	// Windows removed while the input went in close now, after all of it.
	oCTVector<oIRenderWindow*> removals;
	// The swap empties the member before any window closes, so a removal requested while closing
	// lands in the fresh list and waits for the next update.
	removals.Swap(m_apWindowsToRemove);
	for (oIRenderWindow* window : removals)
	{
		// Skips a window that has left the array since it was queued. The pointer is only compared
		// until this test passes.
		if (!m_apRenderWindows.Find(window))
			continue;
		_ForgetRenderWindow(*window);
		_RemoveRenderWindow(*window);
	}
}

void oIEngine::OnPreShutDown()
{
	if (m_oScreenShotKeyAction.IsAddedToModule())
		m_oScreenShotKeyAction.RemoveFromModule();
}

bool oIEngine::GetCheatsActive() const
{
	oCInputModule const* input = oCInputModule::GetSingleton();
	return input && input->GetCheatsActive();
}

bool oIEngine::HasTopModalWindow() const { return m_pUIWindowMgr && m_pUIWindowMgr->HasTopModal(); }

// --- watermarks and the UI window manager ---------------------------------------------------

void oIEngine::_PlaceWatermarks()
{
	oCTString<char> build;
	oBuild::GetFullId(build);
	// Only the first watermark gets its text here; the second is placed and enabled with whatever
	// text it has.
	m_aWatermarks[0].SetText(build);
	m_aWatermarks[0].SetPlacement(oC2dWatermarkPlacement(oCVec2(0.0f, 0.0f), oCVec2(-8.0f, -8.0f), 2, 2));
	m_aWatermarks[1].SetPlacement(oC2dWatermarkPlacement(oCVec2(0.0f, 0.0f), oCVec2(-8.0f, 8.0f), 2, 0));
	m_aWatermarks[0].SetEnabled(true);
	m_aWatermarks[1].SetEnabled(true);
}

void oIEngine::_ClearWatermarks()
{
	m_aWatermarks[0].Clear();
	m_aWatermarks[1].Clear();
}

void oIEngine::_CreateUIWindowMgr()
{
	if (m_pUIWindowMgr == nullptr)
		m_pUIWindowMgr = new oCUIWindowMgr;
}

void oIEngine::_LoadUIFonts()
{
	if (m_pUIWindowMgr)
		m_pUIWindowMgr->_LoadFonts();
}

void oIEngine::_FreeUIResources()
{
	if (m_pUIWindowMgr)
		m_pUIWindowMgr->FreeModuleResources();
}

void oIEngine::_DestroyUIWindowMgr()
{
	delete m_pUIWindowMgr;
	// The null lets _CreateUIWindowMgr build a new manager and turns the other UI calls here into
	// no-ops.
	m_pUIWindowMgr = nullptr;
}

// --- game UI --------------------------------------------------------------------------------------

void oIGame::PostModuleInitialization()
{
	// The manager's pointer is copied once, so it must exist by now and outlive the game's use of
	// GetDesktop. Without it GetDesktop answers null and no game UI desktop is made.
	oIEngine* engine = oIEngine::GetSingleton();
	m_pUIWindowMgr = engine ? engine->GetUIWindowMgr() : nullptr;
	m_pLocalGameInfoManager = oCLocalGameInfoManager::GetSingleton();
	oCUIDesktop* desktop = GetDesktop();
	if (desktop == nullptr)
		return;
	m_pGameUiDesktop = oNew<oCGameUiDesktop>();
	// Added before fitting, because FitToParent needs a parent to measure against.
	desktop->AddChild(*m_pGameUiDesktop);
	m_pGameUiDesktop->FitToParent(true, 0);
}

oCUIDesktop* oIGame::GetDesktop() const { return m_pUIWindowMgr ? m_pUIWindowMgr->GetDesktop(0) : nullptr; }

// --- the states' own key actions -------------------------------------------------------------------

oCGameStateInputKeyAction::oCGameStateInputKeyAction(oIGameState& state, oSInputKey::EType key, oSInputKeyModifier::EType modifier)
	: oCInputKeyAction(key, modifier), m_pState(&state)
{
	// Only links the action to its state; it reaches the input module when _AddKeyActions runs.
	state.GrabKeyActions().InsertLast(this);
}

oCGameStateInputKeyAction::~oCGameStateInputKeyAction()
{
	// m_pState is touched only while the action is still linked, so the state must outlive its
	// linked actions.
	if (oCTNodeListNode<oCGameStateInputKeyAction, 1>::IsInList())
		m_pState->GrabKeyActions().Remove(this);
}

void oIGameState::_AddKeyActions()
{
	oCInputModule* input = oCInputModule::GetSingleton();
	if (input == nullptr)
		return;
	// Takes the actions linked at this moment; one constructed later is not included in this call.
	for (oCGameStateInputKeyAction* action = m_oKeyActions.GetFirst(); action; action = oCGameStateInputKeyAction::oCList::GetNext(action))
		input->AddKeyAction(*action);
}

void oIGameState::_RemoveKeyActions()
{
	oCInputModule* input = oCInputModule::GetSingleton();
	if (input == nullptr)
		return;
	for (oCGameStateInputKeyAction* action = m_oKeyActions.GetFirst(); action; action = oCGameStateInputKeyAction::oCList::GetNext(action))
		if (action->IsAddedToModule())
			input->RemoveKeyAction(*action);
}
