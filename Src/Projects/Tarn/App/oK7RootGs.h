#pragma once
// oCK7RootGs: the game's first and lowest state, alive for the whole run. It
// owns the single game scene: on entry it gives the scene the game and
// starts it, every frame it updates the scene before the states above it,
// and on exit it stops the scene and takes the game back. Game objects
// reach the scene through oCK7Game::GrabGameScene.

#include "Engine/App/oGameState.h"
#include "Tarn/Scene/oK7GameScene.h"

class oCK7RootSettingGo;

class oCK7RootGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCK7RootGs, oIGameState, 0x0E83DF83)

public:
	oCK7RootGs() = default;

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	// The scene's frame, before the child states'.
	void PreUpdate(oSTime const& time) override;

	oCK7GameScene& GrabK7Scene() { return m_oScene; }

	// The now-saving icon is not built yet: the requests are recorded.
	void SetNowSavingVisible(bool visible) { m_oNowSavingCalls.Add("SetNowSavingVisible", visible ? 1.f : 0.f); }
	// The root settings object while it is registered (null otherwise).
	void RegisterRootSettingsGo(oCK7RootSettingGo& settings) { m_pRootSettings = &settings; }
	void UnregisterRootSettingsGo(oCK7RootSettingGo& settings)
	{
		if (m_pRootSettings == &settings)
			m_pRootSettings = nullptr;
	}
	oCK7RootSettingGo* GetRootSettingsGo() const { return m_pRootSettings; }

	oCK7CallRecord m_oNowSavingCalls;

private:
	oCK7GameScene m_oScene;
	oCK7RootSettingGo* m_pRootSettings = nullptr; // not owned
};
