#pragma once
// oCGameUiDesktop: the game UI desktop, the window under desktop 0 that the
// game builds its screens in (created by PostModuleInitialization, fitted to
// its parent, owned by the window tree). Its main layer fills it, and the
// game's numbered UI layers fill the main layer, later layers over earlier
// ones:
//
//     desktop.AddGameUiLayer(0x117C80AD, oCTStrLiteral<char>("Menu"));
//     oCUIWindow* menu = desktop.GetGameUiLayer(0x117C80AD);   // the main layer for an unknown id

#include "Kernel/Containers/oVector.h"
#include "Ui/oUIWindow.h"

class oCGameUiDesktop : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCGameUiDesktop, oCUIWindow, 0x0F9E1AC0)

public:
	oCGameUiDesktop();
	// A container: its screens draw themselves.
	void Draw(oCUiDrawer&) override {}

	// A layer window under the main layer, fitted to it, with the name as
	// identifier, recorded under the id. The name is kept as a view: it must
	// live as long as the desktop (the game passes literals).
	void AddGameUiLayer(int id, oCTStr<char> const& name);
	bool HasGameUiLayer(int id) const;
	// The layer of that id, or the main layer when none has it.
	oCUIWindow* GetGameUiLayer(int id) const;
	oCIntRect const& GetRootRect() const { return m_pMainLayer->GetRect(); }
	oCUIWindow& GrabMainLayer() const { return *m_pMainLayer; }

private:
	struct oSLayer
	{
		int m_iId;
		oCTStr<char> m_sName;
		oCUIWindow* m_pWindow;
	};
	oCUIWindow* m_pMainLayer = nullptr;
	oCTVector<oSLayer> m_aoLayers;
};
