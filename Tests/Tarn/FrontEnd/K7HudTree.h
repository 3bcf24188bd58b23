#pragma once
// A HUD window tree written out, one window a line, depth first: its
// identifier, place, size, whether it shows, its opacity and a label's text
// zoom. Two trees laid out alike write the same text.

#include "Ui/oUILabel.h"
#include "Ui/oUIWindow.h"

#include <string>

inline void oDumpHudTree(oCUIWindow const& window, std::string const& indent, std::string& out)
{
	oCIntRect const& r = window.GetRect();
	out += indent + window.GetIdentifier().GetPtr() + " " + std::to_string(r.m_i2TopLeft.m_iX) + "," + std::to_string(r.m_i2TopLeft.m_iY) + " " +
		   std::to_string(r.m_i2Size.m_iX) + "x" + std::to_string(r.m_i2Size.m_iY) + (window.IsVisible() ? " shown" : "") + " alpha " +
		   std::to_string(window.GetAlpha());
	if (oIMetaClass const* meta = window.GetMetaClass(); meta && meta->IsKindOf(*oCTRegisterClass<oCUILabel>::MetaClass()))
		out += " zoom " + std::to_string(static_cast<oCUILabel const&>(window).GetTextZoom());
	out += "\n";
	auto const& children = window.GetChildren();
	for (oCUIWindow* child = children.GetFirst(); child; child = children.GetNext(child))
		oDumpHudTree(*child, indent + " ", out);
}
