#pragma once
// oCGamePlayGs: the base of the game's play state. Entering it publishes its
// rich-presence value (what the player is doing) through the global
// rich-presence manager, once per push: a child popping off it gives it the
// focus back without entering it again, so a status another state set
// meanwhile stays.
//
//     class oCMyPlayGs : public oCGamePlayGs
//     {
//         oCMyPlayGs() { GrabRichPresenceValue() = oCRichPresenceValue(key, textId); }
//     };
//
// Main thread only.

#include "Basis/oRichPresence.h"
#include "Engine/App/oGameState.h"

class oCGamePlayGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCGamePlayGs, oIGameState, 266377384)
public:
	oCRichPresenceValue& GrabRichPresenceValue() { return m_oRichPresence; }
	oCRichPresenceValue const& GetRichPresenceValue() const { return m_oRichPresence; }

	void OnEnter(oSTime const& time) override;

private:
	oCRichPresenceValue m_oRichPresence;
};
