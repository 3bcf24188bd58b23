/*
 * Keeps what others hand to the engine: the game, the modules, the clock and the start options of
 * the main window. Game, modules and clock are held as bare pointers that the destructor does not
 * delete, so each must outlive its registration.
 */
#include "Engine/oIEngine.h"

oIEngine::oIEngine() {}
oIEngine::~oIEngine() {}
void oIEngine::Initialize() {}
void oIEngine::MainStep() {}
void oIEngine::_MainStep(oSTime const&) {}
bool oIEngine::MainStepImplementation(oSTime const&) { return true; }
void oIEngine::UpdateUI(oSTime const&) {}
void oIEngine::ForceShutDownOnBruteExit(bool) { m_bMustTerminate = true; }
void oIEngine::UnregisterGame(oIGame& game)
{
	// A game that has already been replaced by another leaves its successor's link alone.
	if (m_pGame == &game) m_pGame = nullptr;
}
void oIEngine::RegisterEngineModule(oIEngineModule& module) { m_apModules.AddCopy(&module); }
void oIEngine::UnregisterEngineModule(oIEngineModule& module) { m_apModules.FindAndRemove(&module); }
void oIEngine::InitializeModules() {}
void oIEngine::ShutDownModules() {}
namespace
{
	// Both configuration getters return this one object.
	oCConfigFile g_oSkeletonConfig;
}
oCConfigFile const& oIEngine::GrabEngineConfigFile() { return g_oSkeletonConfig; }
oCConfigFile const& oIEngine::GetEngineConfigFile() const { return g_oSkeletonConfig; }
void oIEngine::OnPreShutDown() {}
void oIEngine::SetStartOptions(unsigned int width, unsigned int height, bool fullScreen, oCTStr<char> const& screen, bool windowed)
{
	m_uStartWidth = width;
	m_uStartHeight = height;
	m_bStartFullScreen = fullScreen;
	m_sStartScreen = screen;
	m_bStartWindowed = windowed;
}
void oIEngine::SetMainWindowTitle(oCTStr<char> const& title) { m_sMainWindowTitle = title; }
void oIEngine::SetClock(oIEngineClock* clock) { m_pClock = clock; }
