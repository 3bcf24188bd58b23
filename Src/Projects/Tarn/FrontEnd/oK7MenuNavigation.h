#pragma once
// oCK7MenuNavigation: how a menu screen is driven from the keyboard and the
// pad, as the front end's menu states drive theirs. Attached to a built
// screen, it takes the screen's first navigable zone, links it by the
// neighbour names of its descriptions and selects its first entry; then,
// polled once a frame, the four direction actions (the arrows, the first
// pad's d-pad and left stick) move the selection and the validate action
// (Return, the first pad's button 0) presses the current entry. Every game
// button of the screen fires its description's element event when it is
// activated, so that menu code binds its reactions by identifier
// (oC2dElementDesc::SetCall).
//
//     oCK7MenuNavigation navigation;
//     navigation.Attach(screenGo->m_oRootElement);   // after the build
//     ... each frame: navigation.Update();
//     navigation.Detach();                           // before the windows go
//
// A screen without a zone is attached with nothing to drive. Main thread only.

#include <utility>

#include "Input/oInputKeyAction.h"
#include "Kernel/Containers/oVector.h"

class oC2dElementDesc;
class oCUIEvent;
class oCUIGameButton;
class oCUIGameButtonDesc;
class oCUINavigableZone;

class oCK7MenuNavigation
{
public:
	oCK7MenuNavigation();
	oCK7MenuNavigation(oCK7MenuNavigation const&) = delete;
	oCK7MenuNavigation& operator=(oCK7MenuNavigation const&) = delete;
	~oCK7MenuNavigation();

	// False when the root has no built window (nothing attached).
	bool Attach(oC2dElementDesc& root);
	// Lets go of the zone and the buttons and removes the actions.
	void Detach();
	bool IsAttached() const { return m_bAttached; }
	// One frame of input: a move per direction struck, then a validation.
	void Update();
	oCUINavigableZone* GetZone() const { return m_pZone; }

	// Up, down, left, right.
	oCInputKeyAction m_aoDirections[4];
	oCInputKeyAction m_oValidate;

private:
	void _BindButtons(oC2dElementDesc& desc);
	void _OnButtonActivated(oCUIEvent& event);

	bool m_bAttached = false;
	oCUINavigableZone* m_pZone = nullptr;
	oCTVector<std::pair<oCUIGameButton*, oCUIGameButtonDesc*>> m_aButtons;
};
