/*
 * Drives the engine and its game from start-up hooks and from the application's own virtual calls.
 * At start the hooks call _SetupConfigFileName, _CreateGame and _Init; Initialize then starts the
 * game that _Init registered, and each Run makes one main step. At stop _Term needs the game still
 * alive, and _DestroyGame follows. Hooks find the object through GetEngineApplication and do
 * nothing when the current application is of another kind.
 */
#include "Engine/App/oEngineApplication.h"

#include "Engine/App/oGame.h"
#include "Engine/App/oIEngine.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Runtime/oTime.h"
#include "Resource/oArchive.h"

#include <cstdio>

oCEngineApplication::oCEngineApplication(oIEngine& engine, unsigned int gameClassId, unsigned int rootStateClassId,
	oCTStr<char> const& resourceFolder)
	: oCResourceApplication(resourceFolder), m_pEngine(&engine), m_uGameClassId(gameClassId), m_uRootStateClassId(rootStateClassId)
{
	m_pEngine->SetMainWindowTitle(GetName());
}

namespace
{
	// A short name of "Tarn" gives "TarnResources/". The base class needs the folder while it is
	// being constructed, so the game must be fully built before the application.
	oCTString<char> oGameResourceFolder(oIGame& game)
	{
		oCTString<char> folder(game.GetShortName());
		folder += "Resources/";
		return folder;
	}
}

// The id c_uHandedInGame makes _CreateGame and _DestroyGame return at once, so the caller keeps
// ownership of the game. Root state id 0 lets _Init ask the game for its first state class.
oCEngineApplication::oCEngineApplication(oIEngine& engine, oIGame& game)
	: oCResourceApplication(oGameResourceFolder(game)), m_pEngine(&engine), m_uGameClassId(c_uHandedInGame), m_uRootStateClassId(0),
	  m_pGame(&game)
{
	m_pEngine->SetMainWindowTitle(GetName());
}

oCEngineApplication::~oCEngineApplication() {}

oCEngineApplication* oCEngineApplication::GetEngineApplication()
{
	oIApplication* application = oIApplication::GetSingleton();
	return application && application->IsKind(c_uKind) ? static_cast<oCEngineApplication*>(application) : nullptr;
}

void oCEngineApplication::SetName(oCTStr<char> const& name)
{
	oIApplication::SetName(name);
	if (m_pEngine)
		m_pEngine->SetMainWindowTitle(GetName());
}

void oCEngineApplication::Initialize()
{
	oIApplication::Initialize();
	m_iStartTime = oTime::GetSystemTime();
	// The game is started before it receives the root state, and without a root state
	// InitializeGame is not called at all.
	if (m_pGame)
	{
		SetName(m_pGame->GetName());
		oSTime const time;
		m_pGame->Start(time);
		if (m_pRootState)
			m_pGame->InitializeGame(time, *m_pRootState);
	}
}

void oCEngineApplication::Run()
{
	oIApplication::Run();
	m_pEngine->MainStep();
}

bool oCEngineApplication::MustTerminate() const { return m_pEngine->MustTerminate(); }

void oCEngineApplication::Terminate()
{
	m_pEngine->ForceShutDownOnBruteExit(true);
	oIApplication::Terminate();
}

void oCEngineApplication::_SetupConfigFileName()
{
	// The archive manager must already know its root directory, since the file name is built from
	// it.
	oCTString<char> path(g_oArchiveManager.GetRootDirectory());
	path += c_sEngineSettingFileName;
	oFilePath::SimplifyPath(path);
	oPlatform::SetConfigFileName(path);
}

oIMetaClass const* oCEngineApplication::FindGameClass(unsigned int gameClassId)
{
	oCMetaClassLister const* lister = oCMetaClassLister::GrabInstance();
	if (gameClassId != 0)
	{
		oIMetaClass const* meta = lister->TryFindMetaClass(gameClassId);
		return meta && meta->IsKindOf(*oCTRegisterClass<oIGame>::MetaClass()) ? meta : nullptr;
	}
	oIMetaClass const* base = oCTRegisterClass<oIGame>::MetaClass();
	if (!oIsMetaClassReady(base))
		return nullptr;
	// Only direct children of oIGame are walked, so a class derived from another game class is
	// found by its id alone. With several candidates, the first in the sibling list wins.
	for (oCKindMetaClass const* child = base->GetChildClasses().m_pFirst; child; child = child->GetNextSibling())
		if (child->IsCreatable() && child->GetId() != oIGame::c_uExcludedGameClassId)
			return child;
	return nullptr;
}

void oCEngineApplication::_CreateGame()
{
	if (m_uGameClassId == c_uHandedInGame || m_pGame)
		return;
	oIMetaClass const* meta = FindGameClass(m_uGameClassId);
	if (meta == nullptr)
	{
		if (m_uGameClassId == 0)
			fprintf(stderr, "Engine application: no game class qualifies; running without a game\n");
		else
			fprintf(stderr, "Engine application: class id 0x%08X names no game class; running without a game\n", m_uGameClassId);
		return;
	}
	m_pGame = meta->CreateObjectPtrT<oIGame>();
}

void oCEngineApplication::_DestroyGame()
{
	if (m_uGameClassId == c_uHandedInGame || m_pGame == nullptr)
		return;
	// Goes through the object's own meta class, the counterpart of the CreateObjectPtrT call in
	// _CreateGame.
	m_pGame->GetMetaClass()->DestroyObject(m_pGame);
	m_pGame = nullptr;
}

void oCEngineApplication::_Init()
{
	// The order matters: the root state exists before the game is registered,
	// PreModuleInitialization runs before any module starts, and PostModuleInitialization may rely
	// on all of them.
	m_pEngine->Initialize();
	if (m_pGame)
	{
		oIMetaClass const* meta = nullptr;
		if (m_uRootStateClassId != 0)
		{
			meta = oCMetaClassLister::GrabInstance()->TryFindMetaClass(m_uRootStateClassId);
			// An id that names some other kind of class is treated like an unknown one, so the
			// cast to oIGameState below stays valid.
			if (meta && !meta->IsKindOf(*oCTRegisterClass<oIGameState>::MetaClass()))
				meta = nullptr;
		}
		else
			meta = m_pGame->GetFirstGameStateMetaClass();
		if (meta && oIsMetaClassReady(meta) && meta->IsCreatable())
			m_pRootState = meta->CreateObjectPtrT<oIGameState>();
		else
			fprintf(stderr, "Engine application: no creatable root state class (id 0x%08X); the game has no root state\n",
				m_uRootStateClassId);
		m_pEngine->RegisterGame(*m_pGame);
		if (m_pRootState)
			m_pGame->PreModuleInitialization(*m_pRootState);
	}
	m_pEngine->InitializeModules();
	if (m_pGame)
		m_pGame->PostModuleInitialization();
}

void oCEngineApplication::_Term()
{
	m_pEngine->ForceShutDownOnBruteExit(true);
	// Modules stop while the game is still registered; only then is it taken out of the engine.
	m_pEngine->ShutDownModules();
	if (m_pGame)
		m_pEngine->UnregisterGame(*m_pGame);
	_ClearResourceFolder();
}

namespace
{
	void _dOzidovApplicationSetupConfigFileName(bool start)
	{
		if (oCEngineApplication* application = oCEngineApplication::GetEngineApplication(); application && start)
			application->_SetupConfigFileName();
	}

	void _dOzidovApplicationCreateDestroyGame(bool start)
	{
		oCEngineApplication* application = oCEngineApplication::GetEngineApplication();
		if (application == nullptr)
			return;
		// The answer is fixed at the first call, at start, when m_pGame is still null for a game
		// made here. Asked afresh at stop, the test would see the created game, answer false and
		// leave it undestroyed.
		if (!application->_IsDynamicGameCreation())
			return;
		if (start)
			application->_CreateGame();
		else
			application->_DestroyGame();
	}

	void _dOzidovApplicationInitTerm(bool start)
	{
		oCEngineApplication* application = oCEngineApplication::GetEngineApplication();
		if (application == nullptr)
			return;
		if (start)
			application->_Init();
		else
			application->_Term();
	}

	oCGlobalFunction s_oSetupConfigFileNameHook(_dOzidovApplicationSetupConfigFileName, oStartup::c_uConfigFile, nullptr);
	oCGlobalFunction s_oCreateDestroyGameHook(_dOzidovApplicationCreateDestroyGame, oStartup::c_uGame, nullptr);
	oCGlobalFunction s_oInitTermHook(_dOzidovApplicationInitTerm, oStartup::c_uApplication, nullptr);
}
