/*
 * Starts and stops an engine with one game for programs that have no application object. The
 * constructor publishes the instance, which the two hooks look up: one sets the resource
 * directory, the other calls _Init at start and _Term at stop. Between them Call starts the game,
 * loops over main steps and forces the stop. m_pFirstState is owned here only until Init hands it
 * to the game.
 */
#include "Engine/App/oEngineMain.h"

#include "Engine/App/oEngineApplication.h"
#include "Engine/App/oGame.h"
#include "Engine/App/oIEngine.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Kernel/Platform/oMac.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Platform/oPlatform.h"
#include "Resource/oArchive.h"

#include <cstdio>

oCEngineMain::oCEngineMain(oIEngine& engine, unsigned int gameClassId, unsigned int firstStateClassId, oCTStr<char> const& resourceDirectory)
	: m_oEngine(engine), m_uGameClassId(gameClassId), m_uFirstStateClassId(firstStateClassId), m_sResourceDirectory(resourceDirectory)
{
	// The command line wins over the constructor's folder, and this has to happen before the
	// configuration hook reads m_sResourceDirectory.
	if (oCCommandLine const* commandLine = oCCommandLine::GetSingleton())
		if (char const* value = commandLine->FindValue(oCTStrLiteral<char>("-ord=")))
			m_sResourceDirectory = value;
	ms_pInstance = this;
}

oCEngineMain::~oCEngineMain()
{
	// Clears the pointer only if it is still this object, so an instance registered later keeps
	// its place.
	if (ms_pInstance == this)
		ms_pInstance = nullptr;
}

void oCEngineMain::SetupResourceDirectory()
{
	// Init comes first because GetRootDirectory is read right after it to build the file name.
	g_oArchiveManager.Init(m_sResourceDirectory);
	oCTString<char> path(g_oArchiveManager.GetRootDirectory());
	path += oCEngineApplication::c_sEngineSettingFileName;
	oFilePath::SimplifyPath(path);
	oPlatform::SetConfigFileName(path);
}

void oCEngineMain::_Init()
{
	m_oEngine.Initialize();
	// Game class id 0 still picks the first creatable game class through FindGameClass. The first
	// state has no such fallback: its id must name a creatable oIGameState class.
	if (oIMetaClass const* meta = oCEngineApplication::FindGameClass(m_uGameClassId); meta && meta->IsCreatable())
		m_pGame = meta->CreateObjectPtrT<oIGame>();
	else
		fprintf(stderr, "Engine main: class id 0x%08X names no game class; running without a game\n", m_uGameClassId);
	if (m_pGame)
	{
		oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClass(m_uFirstStateClassId);
		if (meta && meta->IsKindOf(*oCTRegisterClass<oIGameState>::MetaClass()) && meta->IsCreatable())
			m_pFirstState = meta->CreateObjectPtrT<oIGameState>();
		else
			fprintf(stderr, "Engine main: class id 0x%08X names no game-state class; the game has no first state\n", m_uFirstStateClassId);
		m_oEngine.RegisterGame(*m_pGame);
		if (m_pFirstState)
			m_pGame->PreModuleInitialization(*m_pFirstState);
	}
	m_oEngine.InitializeModules();
	if (m_pGame)
		m_pGame->PostModuleInitialization();
}

void oCEngineMain::Init()
{
	// Runs even without a game; the engine loop in Run does not need one.
	oMac::PreMainLoop();
	if (m_pGame == nullptr)
		return;
	oSTime const time;
	m_pGame->Start(time);
	if (m_pFirstState)
	{
		oIGameState* const state = m_pFirstState;
		// The stack owns the state from here on.
		m_pFirstState = nullptr;
		m_pGame->InitializeGame(time, *state);
	}
}

void oCEngineMain::Run()
{
	while (!m_oEngine.MustTerminate())
		m_oEngine.MainStep();
}

void oCEngineMain::Terminate() { m_oEngine.ForceShutDownOnBruteExit(true); }

int oCEngineMain::Call()
{
	Init();
	Run();
	// _Term forces the stop again, which covers programs that never go through Call.
	m_oEngine.ForceShutDownOnBruteExit(true);
	return 0;
}

void oCEngineMain::_Term()
{
	m_oEngine.ForceShutDownOnBruteExit(true);
	m_oEngine.ShutDownModules();
	// Still set when Init never ran, for example when start-up was followed directly by the stop.
	// After Init the pointer is null, so the state is not destroyed twice.
	if (m_pFirstState)
	{
		// Never pushed: nobody else owns it.
		m_pFirstState->GetMetaClass()->DestroyObject(m_pFirstState);
		m_pFirstState = nullptr;
	}
	if (m_pGame)
	{
		// Unregistered before it is destroyed, so the engine is not left holding a deleted game.
		m_oEngine.UnregisterGame(*m_pGame);
		m_pGame->GetMetaClass()->DestroyObject(m_pGame);
		m_pGame = nullptr;
	}
}

namespace
{
	void _oInitTermSystemConfigFile(bool start)
	{
		if (start && oCEngineMain::HasInstance())
			oCEngineMain::GrabInstance()->SetupResourceDirectory();
	}

	void _oEngineMainInitTerm(bool start)
	{
		if (!oCEngineMain::HasInstance())
			return;
		if (start)
			oCEngineMain::GrabInstance()->_Init();
		else
			oCEngineMain::GrabInstance()->_Term();
	}

	oCGlobalFunction s_oEngineMainConfigFileHook(_oInitTermSystemConfigFile, oStartup::c_uConfigFile, nullptr);
	oCGlobalFunction s_oEngineMainInitTermHook(_oEngineMainInitTerm, oStartup::c_uApplication, nullptr);
}
