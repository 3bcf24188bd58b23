#pragma once
// oCGameStateInputKeyAction: a key action owned by a game state. It links
// itself into its state's own list while it exists; the state adds every
// action of that list to the input module when it is entered and removes
// them when it exits, so a menu's keys act only while the menu is on the
// stack.
//
//     class oCPauseGs : public oIGameState
//     {
//         oCGameStateInputKeyAction m_oBack{*this, oSInputKey::Escape, oSInputKeyModifier::None};
//     };

#include "Input/oInputKeyAction.h"
#include "Kernel/Containers/oList.h"

class oIGameState;

class oCGameStateInputKeyAction : public oCInputKeyAction, public oCTNodeListNode<oCGameStateInputKeyAction, 1>
{
public:
	typedef oCTNodeList<oCGameStateInputKeyAction, 1> oCList;

	oCGameStateInputKeyAction(oIGameState& state, oSInputKey::EType key, oSInputKeyModifier::EType modifier);
	oCGameStateInputKeyAction(oCGameStateInputKeyAction const&) = delete;
	oCGameStateInputKeyAction& operator=(oCGameStateInputKeyAction const&) = delete;
	// Unlinks from the state (and, through the base, from the input module).
	~oCGameStateInputKeyAction() override;

	oIGameState& GrabState() const { return *m_pState; }

private:
	oIGameState* m_pState;
};
