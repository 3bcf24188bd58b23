#pragma once
// oCK7MainMenuFairshowGs: the trade-fair edition of the title screen, the
// main menu (oK7MenuStates.h) on its own row of differences, for a show
// floor: no Continue (hidden whatever the slot holds), New game resets the
// progression at once and opens the difficulty screen without a question
// (backing out keeps the reset; the screen answers at its exit), the
// loading screen comes at once (no fade) and loads 0.1 s later, with no
// launch phase and no back loading screen (back from play the play state
// goes at once), no achievements handed to the platform, no build label,
// the mark at fractions of the zone's width, the debug entry "Debug Saves"
// hidden for good. Chapters and debug saves chosen under it start nothing:
// they go to the shipped menu only (oCK7MainMenuGs::FindShipped). Created
// from its class id; the shipped start-up pushes the main menu instead.
//
//     root.m_uMainMenuClassId = oCK7MainMenuFairshowGs::c_uClassId;
//
// Main thread only.

#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"

extern oSK7MainMenuForm const c_oK7FairshowMainMenuForm;

class oCK7MainMenuFairshowGs : public oCK7MainMenuGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7MainMenuFairshowGs, oCK7MainMenuGs, 0x11EDD7FB)
public:
	oCK7MainMenuFairshowGs() : oCK7MainMenuGs(c_oK7FairshowMainMenuForm) {}
};
