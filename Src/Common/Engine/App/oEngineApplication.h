#pragma once
// oCEngineApplication: the program's application object. It binds one engine
// to one game and one root game state and fixes the order in which they come
// up and go down, through three start-up hooks of its own:
//
//     9500  names the configuration file (resource root + "EngineSettings.ini")
//     1751  creates / destroys the game object from its class id
//      600  starts the engine and the modules / stops them
//
// then Initialize starts the game and pushes the root state, Run runs one
// engine main step, MustTerminate answers the engine's flag and Terminate
// forces the game down before the hooks stop. Built during static
// initialisation by the program's start-up file:
//
//     oCEngineApplication g_oApp(g_oEngine, oCMyGame::c_uClassId, oCMyRootGs::c_uClassId,
//         oCTStrLiteral<char>("TarnResources/"));
//
// Game class id 0 picks the first creatable child class of oIGame (never
// class 0x314); 1 means the game was handed in and is neither created nor
// destroyed here. Root state class id 0 takes the game's first state class.
// When no class qualifies there is no game (or no root state): the engine
// runs without it and a message on standard error says so.

#include "Resource/oResourceApplication.h"

class oIEngine;
class oIGame;
class oIGameState;
class oIMetaClass;

class oCEngineApplication : public oCResourceApplication
{
public:
	static constexpr unsigned int c_uKind = 2;
	static constexpr unsigned int c_uHandedInGame = 1;
	static constexpr char const* c_sEngineSettingFileName = "EngineSettings.ini";

	oCEngineApplication(oIEngine& engine, unsigned int gameClassId, unsigned int rootStateClassId, oCTStr<char> const& resourceFolder);
	// The resource folder is the game's short name + "Resources/".
	oCEngineApplication(oIEngine& engine, oIGame& game);
	~oCEngineApplication() override;

	bool IsKind(unsigned int kind) const override { return kind == c_uKind || oCResourceApplication::IsKind(kind); }
	void SetName(oCTStr<char> const& name) override;
	void Initialize() override;
	void Run() override;
	bool MustTerminate() const override;
	void Terminate() override;

	oIEngine& GrabEngine() const { return *m_pEngine; }
	oIGame* GetGame() const { return m_pGame; }
	oIGameState* GetRootState() const { return m_pRootState; }
	unsigned int GetGameClassId() const { return m_uGameClassId; }
	long long GetStartTime() const { return m_iStartTime; }

	// Each called only by the hook of the same name.
	void _SetupConfigFileName();
	void _CreateGame();
	void _DestroyGame();
	void _Init();
	void _Term();
	// Whether the game is created and destroyed by the hooks: decided at the
	// first call, true when no game was held then.
	bool _IsDynamicGameCreation()
	{
		if (!m_bDynamicGameCreationKnown)
		{
			m_bDynamicGameCreationKnown = true;
			m_bDynamicGameCreation = m_pGame == nullptr;
		}
		return m_bDynamicGameCreation;
	}

	// The game class for a class id (0: the first creatable child of oIGame
	// other than 0x314); null when none qualifies.
	static oIMetaClass const* FindGameClass(unsigned int gameClassId);
	// The current application when it is an engine application.
	static oCEngineApplication* GetEngineApplication();

private:
	oIEngine* m_pEngine;
	unsigned int m_uGameClassId;
	unsigned int m_uRootStateClassId;
	oIGame* m_pGame = nullptr;
	oIGameState* m_pRootState = nullptr;
	long long m_iStartTime = 0;
	bool m_bDynamicGameCreationKnown = false;
	bool m_bDynamicGameCreation = false;
};
