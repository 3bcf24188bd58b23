#pragma once
// The in-game menu's own helpers, shared by the sources of oCK7GameMenuGs
// (the frame and tabs, the panels, the world map, the technic pages and the
// stone's page) and by the shop. Main thread only.

#include <algorithm>
#include <cstdio>
#include <string>

#include "Engine/App/oGame.h"
#include "Input/oInputModule.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/oUILabel.h"

// The other technics whose ownership is a fighting upgrade, and the
// stone's modes.
struct oSK7GmTechnicUpgrade
{
	char const* m_szIdentifier;
	unsigned m_uUpgrade;
	unsigned m_uRank; // 0: not a stone element
};

template <size_t N>
oSK7GmTechnicUpgrade const* oK7GmFindUpgrade(oSK7GmTechnicUpgrade const (&table)[N], oCTStr<char> const& identifier)
{
	for (oSK7GmTechnicUpgrade const& row : table)
		if (identifier == oCTStr<char>(row.m_szIdentifier))
			return &row;
	return nullptr;
}

inline void oK7GmShow(oCUIWindow* window, bool shown, bool atOnce)
{
	if (window)
		window->_SetVisible(shown, atOnce);
}

inline oCTString<char> oK7GmId(char const* format, unsigned value)
{
	char buffer[64];
	std::snprintf(buffer, sizeof(buffer), format, value);
	return oCTString<char>(buffer);
}

template <class T>
T* oK7GmFind(oCUIWindow* window, oCTStr<char> const& id)
{
	return oK7FindWidgetById<T>(window, id);
}

inline void oK7GmClearMargins(oCUIWindow* window)
{
	if (window)
		window->SetClientMargin(oCUIMargin());
}

// The label as wide as its text (or its own minimum), margins included.
inline int32_t oK7GmFitLabel(oCUILabel& label)
{
	label.RecalcMinClientSize();
	oCUIMargin const& margin = label.GetClientMargin();
	int32_t const width = std::max(label.GetMinClientSize().m_iX, label.GetMinInternalClientSize().m_iX) + margin.m_iLeft + margin.m_iRight;
	label.SetWidth(width);
	return width;
}

// The window's new width about its old centre (integer halves).
inline void oK7GmSetWidthCentred(oCUIWindow& window, int32_t width)
{
	oCInt2 const at = window.GetPosition();
	int32_t const old = window.GetWidth();
	window.SetWidth(width);
	window.SetPosition(at.m_iX + old / 2 - width / 2, at.m_iY);
}

inline bool oK7GmMenuKeyStruck(oIGame* game, oCK7Game::EMenuKey key)
{
	oCK7Game* k7 = dynamic_cast<oCK7Game*>(game);
	if (k7 == nullptr)
		return false;
	oCInputKeyAction& action = k7->GrabMenuKey(key);
	return action._GetAndEat(action.GetJustStroke());
}

// The common text of that id, empty without the game or the id.
inline oCTString<char> oK7GmCommonText(oIGame* game, char const* id)
{
	oCK7Game* k7 = dynamic_cast<oCK7Game*>(game);
	if (k7 == nullptr)
		return oCTString<char>();
	for (unsigned i = 0; i < oSK7LocalTextCommon::c_uCount; ++i)
		if (oSK7LocalTextCommon::GetId(i) == oCTStr<char>(id))
			return oCTString<char>(k7->GetCommonLocalText(i));
	return oCTString<char>();
}

// The format with its first "{}" replaced by the value.
inline oCTString<char> oK7GmFormatOne(oCTStr<char> const& format, oCTStr<char> const& value)
{
	std::string text(format.GetPtr(), format.GetLength());
	size_t const at = text.find("{}");
	if (at != std::string::npos)
		text.replace(at, 2, value.GetPtr(), value.GetLength());
	return oCTString<char>(text.c_str());
}

inline void oK7GmPlayFx(oCK7GameScene* scene, oCK7BasicHud::EFx fx, bool play)
{
	if (scene == nullptr || !scene->GrabHud().IsCreated())
		return;
	if (play)
		scene->GrabHud().PlayFx(fx, true);
	else
		scene->GrabHud().StopFx(fx);
}
