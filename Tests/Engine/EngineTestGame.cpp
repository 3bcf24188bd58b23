/*
 * Registers the test game classes and makes oCEngineTestGame and its root state report what the
 * application does with them. The overrides add a line to the shared trace and then hand on to the
 * base class, so the engine's normal behaviour still runs. Creation, destruction and the root
 * state's entry and exit are also counted in one process-wide struct.
 */
#include "EngineTestGame.h"

#include "EngineTestSupport.h"

oREGISTER_CLASS(oCEngineTestRootGs)
oREGISTER_CLASS(oCEngineTestGame)
oREGISTER_CLASS(oCEngineTestAbstractGame)
oREGISTER_CLASS(oCEngineTestObsoleteGame)
oREGISTER_CLASS(oCEngineTestExcludedGame)

oSEngineTestGameCounts& oEngineTestGameCounts()
{
	// Built on the first call and shared from then on; the counts add up across tests, so compare
	// differences or clear them first.
	static oSEngineTestGameCounts s_oCounts;
	return s_oCounts;
}

void oCEngineTestRootGs::StaticConstructor(oCMetaClass&) {}

void oCEngineTestRootGs::OnEnter(oSTime const& time)
{
	++oEngineTestGameCounts().m_iRootEntered;
	// Traced before the base call, so this line precedes whatever the base class may trace.
	oTestEngineTraceAdd("root entered");
	oIGameState::OnEnter(time);
}

void oCEngineTestRootGs::OnExit(oSTime const& time)
{
	++oEngineTestGameCounts().m_iRootExited;
	oTestEngineTraceAdd("root exited");
	oIGameState::OnExit(time);
}

void oCEngineTestGame::StaticConstructor(oCMetaClass&) {}

oCEngineTestGame::oCEngineTestGame()
{
	++oEngineTestGameCounts().m_iCreated;
	oTestEngineTraceAdd("game created");
}

// This body runs before the oIGame destructor, so the entry precedes the base class's own
// clean-up.
oCEngineTestGame::~oCEngineTestGame()
{
	++oEngineTestGameCounts().m_iDestroyed;
	oTestEngineTraceAdd("game destroyed");
}

// Hands out the metaclass, not an object; the caller gets the state's class from the registry
// entry made above.
oIMetaClass const* oCEngineTestGame::GetFirstGameStateMetaClass() const { return oCTRegisterClass<oCEngineTestRootGs>::MetaClass(); }

void oCEngineTestGame::PreModuleInitialization(oIGameState& root)
{
	oTestEngineTraceAdd("game PreModuleInitialization");
	oIGame::PreModuleInitialization(root);
}

void oCEngineTestGame::PostModuleInitialization()
{
	oTestEngineTraceAdd("game PostModuleInitialization");
	oIGame::PostModuleInitialization();
}

void oCEngineTestGame::SetupRenderPipeline(oCGfxView& view, unsigned int mode)
{
	// The mode is part of the entry, so mode 2 reads "game SetupRenderPipeline 2".
	oTestEngineTraceAdd("game SetupRenderPipeline " + std::to_string(mode));
	oIGame::SetupRenderPipeline(view, mode);
}

void oCEngineTestGame::Start(oSTime const& time)
{
	oTestEngineTraceAdd("game Start");
	oIGame::Start(time);
}

void oCEngineTestGame::Stop(oSTime const& time)
{
	oTestEngineTraceAdd("game Stop");
	oIGame::Stop(time);
}

void oCEngineTestAbstractGame::StaticConstructor(oCMetaClass&) {}
// The added flag marks this class; the excluded game differs by its class id instead and needs no
// flag.
void oCEngineTestObsoleteGame::StaticConstructor(oCMetaClass& meta) { meta.AddFlags(0x80); }
void oCEngineTestExcludedGame::StaticConstructor(oCMetaClass&) {}
