#pragma once
// oCRunLevelGs: a state that runs one level: entering it makes the level a
// master level of the scene's streamer, exiting it gives the level back.
// Only what the entry added is given back, so a level that failed to load
// leaves another holder's entry alone:
//
//     oCRunLevelGs* run = oNew<oCRunLevelGs>();
//     run->SetLevel(scene, oCResourceRef("Levels", "Camp.level.ot"));
//     stack.Push(time, *run);
//
// Main thread only.

#include "Engine/App/oGameState.h"
#include "Resource/oResourceRef.h"

class oCGameScene;
class oCStreamedGameLevel;

class oCRunLevelGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCRunLevelGs, oIGameState, 740)
public:
	void SetLevel(oCGameScene& scene, oCResourceRef const& level)
	{
		m_pScene = &scene;
		m_oLevel = level;
	}
	// The master level while it runs, null otherwise.
	oCStreamedGameLevel* GetStreamedLevel() const { return m_pStreamedLevel; }

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;

private:
	oCGameScene* m_pScene = nullptr;
	oCStreamedGameLevel* m_pStreamedLevel = nullptr;
	oCResourceRef m_oLevel;
};
