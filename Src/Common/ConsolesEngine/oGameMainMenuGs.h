#pragma once
// oCGameMainMenuGs: the base of the game's main menu, a window-description
// state whose screen comes from a screen level. Entering it shows the short
// build id in its "VERSION" label and publishes its rich-presence value;
// coming back from the play state publishes it again (the play state had
// set its own), coming back from any other child does not:
//
//     menu->SetDescLevel(oCResourceRef("Menus", "MainMenu.level.ot"));
//     menu->GrabRichPresenceValue() = oCRichPresenceValue(key, textId);
//
// The four profile widgets of consoles are looked up among the window's
// direct children (an empty identifier leaves its widget null) and hidden.
// Main thread only.

#include "Basis/oRichPresence.h"
#include "Engine/App/oWindowDescHolder.h"
#include "Resource/oResourceRef.h"

class oCGameMainMenuGs : public oIWindowDescGs
{
	oREFLECTED_VIRTUAL_CLASS(oCGameMainMenuGs, oIWindowDescGs, 0x0FEA1E28)
public:
	enum EWidget
	{
		UserNameFrame,
		UserNameLabel,
		UserChangeFrame,
		UserChangeButton,
		WidgetCount,
	};

	oCGameMainMenuGs();

	void SetDescLevel(oCResourceRef const& level) { m_oDescLevel = level; }
	// Null: the game UI desktop.
	void SetDescParent(oCUIWindow* parent) { m_pDescParent = parent; }
	oCTString<char>& GrabBuildLabelId() { return m_sBuildLabelId; }
	oCTString<char>& GrabWidgetId(EWidget widget) { return m_asWidgetIds[widget]; }
	oCUIWindow* GetWidget(EWidget widget) const { return m_apWidgets[widget]; }
	oCRichPresenceValue& GrabRichPresenceValue() { return m_oRichPresence; }

	// The description window under the parent, fitted to it, and its widgets.
	oC2dWindowDescWindow* CreateDesc();
	// Hides the widgets that were found, at once.
	void RefreshLoggedUserDisplay();
	void PopBackToXOneUserPick() {}

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void OnChildPoping(oSTime const& time) override;

private:
	oCTString<char> m_sBuildLabelId = "VERSION";
	oCUIWindow* m_pDescParent = nullptr;
	oCResourceRef m_oDescLevel;
	oCTString<char> m_asWidgetIds[WidgetCount];
	oCUIWindow* m_apWidgets[WidgetCount] = {};
	oCRichPresenceValue m_oRichPresence;
};

// Consoles set their presence line here; nothing to do on a computer.
inline bool oSetRichPresence(oCTStr<char> const&) { return true; }
