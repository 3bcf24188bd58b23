#pragma once
// oCK7ModalSystemMessageGs: every confirmation and notice of the game, the
// engine's modal message in the game's look: the cursor hidden, the black
// layer ("BLACK_LAYER") and the box ("MESSAGE_BOX") faded in, the bottom
// prompts set up, the back prompt ("BACK_INPUT") shown only on demand and
// the root settings' in-game picture behind ("MAIN_BG"):
//
//     oCK7ModalSystemMessageGs* box = oNew<oCK7ModalSystemMessageGs>();
//     box->Initialize(title, text, oSModalSystemMessageMode::Navigable);
//     box->m_oResultCall = oCModalSystemMessageGs::oTResultCall(this, &oCMyMenu::_OnAnswer);
//     box->m_bUseInGameBackground = false;
//     game.GetStateStack().Push(time, *box);
//
// The answer, its keys and the pause are the base's. A missing widget is
// skipped; without a screen the base still answers from the keys. Main
// thread only.

#include "ConsolesEngine/oModalSystemMessageGs.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"

class oCK7ModalSystemMessageGs : public oCModalSystemMessageGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7ModalSystemMessageGs, oCModalSystemMessageGs, 0x11C4FFC8)
public:
	void OnEnter(oSTime const& time) override;

	// Set before the push.
	bool m_bUseInGameBackground = true;
	bool m_bShowBackPrompt = false;
	oCK7BottomNavigateInputs m_oBottomInputs;
};
