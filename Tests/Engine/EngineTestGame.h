#pragma once
// The game classes of the engine tests. Exactly one concrete game class is
// registered (oCEngineTestGame); the others are the kinds the application
// must pass over when it picks a game class by itself.

#include "Engine/App/oGame.h"
#include "Engine/App/oGameState.h"

#include <string>

class oCEngineTestRootGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCEngineTestRootGs, oIGameState, 0x7E570001)

public:
	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
};

// Traces its life; its first state is oCEngineTestRootGs.
class oCEngineTestGame : public oIGame
{
	oREFLECTED_VIRTUAL_CLASS(oCEngineTestGame, oIGame, 0x7E570010)

public:
	oCEngineTestGame();
	~oCEngineTestGame() override;
	oIMetaClass const* GetFirstGameStateMetaClass() const override;
	oCTStr<char> GetShortName() const override { return oCTStrLiteral<char>("TestGame"); }
	oCTStr<char> GetName() const override { return oCTStrLiteral<char>("Engine test game"); }
	void PreModuleInitialization(oIGameState& root) override;
	void PostModuleInitialization() override;
	void SetupRenderPipeline(oCGfxView& view, unsigned int mode) override;
	void Start(oSTime const& time) override;
	void Stop(oSTime const& time) override;
};

class oCEngineTestAbstractGame : public oIGame
{
	oREFLECTED_VIRTUAL_CLASS(oCEngineTestAbstractGame, oIGame, 0x7E570011)
	oREFLECTED_ABSTRACT
};

// Concrete but obsolete: never picked.
class oCEngineTestObsoleteGame : public oIGame
{
	oREFLECTED_VIRTUAL_CLASS(oCEngineTestObsoleteGame, oIGame, 0x7E570012)
};

// Concrete with the one class id that is never picked.
class oCEngineTestExcludedGame : public oIGame
{
	oREFLECTED_VIRTUAL_CLASS(oCEngineTestExcludedGame, oIGame, 0x314)
};

// A game handed to the application, not registered.
class oCEngineTestHandedInGame : public oIGame
{
public:
	oCTStr<char> GetShortName() const override { return oCTStrLiteral<char>("Handed"); }
};

// Counts what the test games and states do.
struct oSEngineTestGameCounts
{
	int m_iCreated = 0;
	int m_iDestroyed = 0;
	int m_iRootEntered = 0;
	int m_iRootExited = 0;
};
oSEngineTestGameCounts& oEngineTestGameCounts();
