// The engine's side of the input module and the window UI: the mouse of the
// main window, the injection of the frame's input into the UI, the
// watermarks and the UI window manager's life.

#include "Engine/oGameState.h"
#include "Engine/oIEngine.h"

void oIEngine::_UpdateMouse() {}
void oIEngine::UpdateUI(oSTime const&)
{
	m_bUIInjectionRunning = true;
	m_bUIInjectionRunning = false;
	oCTVector<oIRenderWindow*> const removals(m_apWindowsToRemove);
	m_apWindowsToRemove.Clear();
	for (oIRenderWindow* window : removals)
	{
		_ForgetRenderWindow(*window);
		_RemoveRenderWindow(*window);
	}
}
void oIEngine::OnPreShutDown() {}
bool oIEngine::GetCheatsActive() const { return false; }
void oIEngine::_PlaceWatermarks() {}
void oIEngine::_ClearWatermarks() {}
void oIEngine::_CreateUIWindowMgr() {}
void oIEngine::_LoadUIFonts() {}
void oIEngine::_FreeUIResources() {}
void oIEngine::_DestroyUIWindowMgr() {}
bool oIEngine::HasTopModalWindow() const { return false; }
void oIGameState::_AddKeyActions() {}
void oIGameState::_RemoveKeyActions() {}
#include "Engine/oGame.h"
void oIGame::PostModuleInitialization()
{
	m_pUIWindowMgr = oIEngine::GetSingleton() ? oIEngine::GetSingleton()->GetUIWindowMgr() : nullptr;
}
oCUIDesktop* oIGame::GetDesktop() const { return nullptr; }
void oIGame::LoadConfigAndRpcIdentify(oCCommandLine const&, bool) {}
