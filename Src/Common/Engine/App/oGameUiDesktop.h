#pragma once
// oCGameUiDesktop: the game UI desktop, the window under desktop 0 that the
// game builds its screens in (created by PostModuleInitialization, fitted to
// its parent, owned by the window tree).

#include "Ui/oUIWindow.h"

class oCGameUiDesktop : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCGameUiDesktop, oCUIWindow, 0x0F9E1AC0)

public:
	oCGameUiDesktop() = default;
	// A container: its screens draw themselves.
	void Draw(oCUiDrawer&) override {}
};
