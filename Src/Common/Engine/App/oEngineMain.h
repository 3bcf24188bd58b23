#pragma once
// oCEngineMain: a small driver that starts the engine and a game without the
// application shell: it names the configuration file, creates the game and
// its first state by class id, starts the modules, runs the main step until
// the engine must stop and shuts everything down. It works through two
// start-up hooks (9500, 600) that act only while an instance exists, so a
// program built on oCEngineApplication is unaffected:
//
//     oCEngineMain driver(engine, oCMyGame::c_uClassId, oCMyRootGs::c_uClassId,
//         oCTStrLiteral<char>("TarnResources/"));
//     oKernelMainInit();      // hooks: 9500 names the file, 600 starts
//     int const result = driver.Call();
//     oKernelMainTerminate(); // 600 stops the modules, destroys the game
//
// At most one instance; "-ord=<folder>" replaces the resource folder.

#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"

class oIEngine;
class oIGame;
class oIGameState;

class oCEngineMain
{
public:
	oCEngineMain(oIEngine& engine, unsigned int gameClassId, unsigned int firstStateClassId, oCTStr<char> const& resourceDirectory);
	~oCEngineMain();
	oCEngineMain(oCEngineMain const&) = delete;
	oCEngineMain& operator=(oCEngineMain const&) = delete;

	static bool HasInstance() { return ms_pInstance != nullptr; }
	static oCEngineMain const* GetInstance() { return ms_pInstance; }
	static oCEngineMain* GrabInstance() { return ms_pInstance; }

	// The archive manager on the resource folder; the platform's
	// configuration file name.
	void SetupResourceDirectory();
	// Engine, game and first state, modules (hook 600).
	void _Init();
	// Pre-main-loop; the game started and its first state pushed at time 0.
	void Init();
	// Main steps until the engine must stop.
	void Run();
	void Terminate();
	// Init, Run, the forced stop; 0.
	int Call();
	// Forced stop, modules down, game unregistered and destroyed (hook 600).
	void _Term();

	oCTStr<char> GetResourceDirectory() const { return m_sResourceDirectory; }
	oIGame* GetGame() const { return m_pGame; }
	oIGameState* GetFirstState() const { return m_pFirstState; }

private:
	oIEngine& m_oEngine;
	unsigned int m_uGameClassId;
	unsigned int m_uFirstStateClassId;
	oCTString<char> m_sResourceDirectory;
	oIGame* m_pGame = nullptr;
	oIGameState* m_pFirstState = nullptr;

	static inline oCEngineMain* ms_pInstance = nullptr;
};
