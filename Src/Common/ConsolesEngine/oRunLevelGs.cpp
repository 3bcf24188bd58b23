/*
 * Keeps a level loaded as a master level of the scene's streamer between the state's entry and
 * exit.
 */
#include "ConsolesEngine/oRunLevelGs.h"

#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"

void oCRunLevelGs::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCRunLevelGs)

void oCRunLevelGs::OnEnter(oSTime const& time)
{
	oIGameState::OnEnter(time);
	if (m_pScene == nullptr)
	{
		oReportError("Game", "a run-level state was pushed without a scene: it runs no level");
		return;
	}
	oCStreamedGameLevel* level = nullptr;
	// The member is set only on success, which tells OnExit whether there is something to remove.
	if (m_pScene->GrabStreamer().AddMasterLevel(m_oLevel, level, true))
		m_pStreamedLevel = level;
}

void oCRunLevelGs::OnExit(oSTime const& time)
{
	// Only what the entry added: a failed load holds no master reference of ours.
	if (m_pScene && m_pStreamedLevel)
		m_pScene->GrabStreamer().RemoveMasterLevel(*m_pStreamedLevel, true);
	// Cleared so that a later entry that fails does not remove the level again.
	m_pStreamedLevel = nullptr;
	oIGameState::OnExit(time);
}
