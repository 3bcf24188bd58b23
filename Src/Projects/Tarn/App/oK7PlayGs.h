#pragma once
// oCK7PlayGs: the state of play, pushed over the root while a level is
// played. For now it only holds what the game scene asks of it: whether
// menus may open, and the credits at the end of the game (recorded).
//
// Main thread only.

#include "Engine/App/oGameState.h"
#include "Tarn/Scene/oK7CallRecord.h"

class oCK7PlayGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCK7PlayGs, oIGameState, 0x0E83DF90)

public:
	oCK7PlayGs() = default;
	void ShowCredits() { m_oCalls.Add("ShowCredits"); }

	bool m_bMenusAllowed = true;
	oCK7CallRecord m_oCalls;
};

// The shop, pushed over the play state.
class oCK7ShopMenuGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCK7ShopMenuGs, oIGameState, 0x0E83DF91)

public:
	oCK7ShopMenuGs() = default;
	explicit oCK7ShopMenuGs(class oCK7GameScene& scene) : m_pScene(&scene) {}
	oCK7GameScene* GetScene() const { return m_pScene; }

private:
	oCK7GameScene* m_pScene = nullptr;
};
