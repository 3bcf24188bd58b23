#pragma once
// oCK7MenuNavigation: how a menu screen is driven from the keyboard and the
// pad, as the front end's menu states drive theirs. Attached to a built
// screen, it takes the screen's first navigable zone, links it by the
// neighbour names of its descriptions and selects its first entry; then,
// polled once a frame, it runs the game's menu navigation on that zone
// (oK7UpdateMenuNavigation: the game's four direction key actions move the
// selection, its validate action presses the current entry). Every game
// button of the screen fires its description's element event when it is
// activated, so that menu code binds its reactions by identifier
// (oC2dElementDesc::SetCall).
//
//     oCK7MenuNavigation navigation;
//     navigation.Attach(screenGo->m_oRootElement);   // after the build
//     ... each frame: navigation.Update(game, 3);
//     navigation.Detach();                           // before the windows go
//
// A screen without a zone is attached with nothing to drive. Main thread only.

#include <utility>

#include "Kernel/Containers/oVector.h"

class oC2dElementDesc;
class oCUIEvent;
class oCUIGameButton;
class oCUIGameButtonDesc;
class oCUINavigableZone;
class oIGame;

class oCK7MenuNavigation
{
public:
	oCK7MenuNavigation();
	oCK7MenuNavigation(oCK7MenuNavigation const&) = delete;
	oCK7MenuNavigation& operator=(oCK7MenuNavigation const&) = delete;
	~oCK7MenuNavigation();

	// False when the root has no built window (nothing attached).
	bool Attach(oC2dElementDesc& root);
	// Lets go of the zone and the buttons.
	void Detach();
	bool IsAttached() const { return m_bAttached; }
	// One frame of input with the game's menu keys: a move per direction
	// struck, then a validation (flags as oK7UpdateMenuNavigation's).
	void Update(oIGame& game, unsigned flags);
	oCUINavigableZone* GetZone() const { return m_pZone; }

private:
	void _BindButtons(oC2dElementDesc& desc);
	void _OnButtonActivated(oCUIEvent& event);

	bool m_bAttached = false;
	oCUINavigableZone* m_pZone = nullptr;
	oCTVector<std::pair<oCUIGameButton*, oCUIGameButtonDesc*>> m_aButtons;
};
