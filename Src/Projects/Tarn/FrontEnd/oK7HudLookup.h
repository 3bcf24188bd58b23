#pragma once
// Lookups and sizes the HUD's panels share (oK7BasicHud*.cpp, oK7Hud*.cpp):
// a typed child found under a window (null under null or when missing), a
// fade that skips a missing window, and a label's text size.

#include "Kernel/Numbers/oColor.h"
#include "Reflection/oRegisterClass.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIWindow.h"

#include <algorithm>

template <class T>
T* oK7HudUnder(oCUIWindow* parent, char const* id)
{
	return parent ? static_cast<T*>(parent->FindChildByIdentifierAndTypeRec(oCTStr<char>(id), *oCTRegisterClass<T>::MetaClass())) : nullptr;
}
inline oCUIWindow* oK7HudUnder(oCUIWindow* parent, char const* id) { return parent ? parent->FindChildByIdentifierRec(oCTStr<char>(id)) : nullptr; }

// Fades toward visible (at once when asked); nothing for null.
inline void oK7HudFade(oCUIWindow* window, bool visible, bool immediate = false)
{
	if (window)
		window->_SetVisible(visible, immediate);
}

// A fixed size (no automatic sizing); nothing for null.
inline void oK7HudSetSize(oCUIWindow* window, int32_t w, int32_t h)
{
	if (window)
		window->SetSize(w, h, true);
}

// The label's minimal text size, recomputed.
inline oCInt2 oK7HudLabelMinSize(oCUILabel& label)
{
	label.RecalcMinClientSize();
	oCInt2 const a = label.GetMinClientSize(), b = label.GetMinInternalClientSize();
	return oCInt2(std::max(a.m_iX, b.m_iX), std::max(a.m_iY, b.m_iY));
}

// Sized to its minimal text width plus its margins; returns that width.
inline int32_t oK7HudFitLabelWidth(oCUILabel& label)
{
	oCUIMargin const& margin = label.GetClientMargin();
	int32_t const w = oK7HudLabelMinSize(label).m_iX + margin.m_iLeft + margin.m_iRight;
	label.SetSize(w, label.GetHeight(), true);
	return w;
}

// A hurt colour brought back toward white at speed (per second) for dt,
// each channel at most 1.
inline oCColor oK7HudTowardsWhite(oCColor colour, oCColor const& speed, float dt)
{
	colour.m_fR = std::min(1.f, colour.m_fR + speed.m_fR * dt);
	colour.m_fG = std::min(1.f, colour.m_fG + speed.m_fG * dt);
	colour.m_fB = std::min(1.f, colour.m_fB + speed.m_fB * dt);
	colour.m_fA = std::min(1.f, colour.m_fA + speed.m_fA * dt);
	return colour;
}
