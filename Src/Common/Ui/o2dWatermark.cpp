/*
 * Stores a watermark's text, placement and switches; the text and placement setters raise the
 * dirty flag and leave the computed positions untouched.
 */
#include "Ui/o2dWatermark.h"

namespace oWatermark
{
	// Starts off, so enabling a single watermark shows nothing until SetAllEnabled(true).
	bool g_bAllEnabled = false;
} // namespace oWatermark

oC2dWatermark::oC2dWatermark() = default;

oC2dWatermark::oC2dWatermark(oCTStr<char> const& text, oC2dWatermarkPlacement const& placement) : m_sText(text)
{
	SetPlacement(placement);
}

// The base is default-built, not copied, so the copy has its own list node; positions and dirty
// flag travel together and still agree.
oC2dWatermark::oC2dWatermark(oC2dWatermark const& other)
	: oCTGlobalListNode<oC2dWatermark>(), m_sText(other.m_sText), m_v2Anchor(other.m_v2Anchor), m_v2Offset(other.m_v2Offset),
	  m_eHAlign(other.m_eHAlign), m_eVAlign(other.m_eVAlign), m_v2Placed(other.m_v2Placed), m_v2DrawPos(other.m_v2DrawPos),
	  m_bEnabled(other.m_bEnabled), m_bDirty(other.m_bDirty)
{
}

// The list node leaves the list.
oC2dWatermark::~oC2dWatermark() = default;

void oC2dWatermark::SetText(oCTStr<char> const& text)
{
	m_sText = text;
	// Raised even for identical text; Clear also passes here.
	m_bDirty = true;
}

void oC2dWatermark::SetPlacement(oC2dWatermarkPlacement const& placement)
{
	m_v2Anchor = placement.m_v2Anchor;
	m_v2Offset = placement.m_v2Offset;
	m_eHAlign = placement.m_eHAlign;
	m_eVAlign = placement.m_eVAlign;
	m_bDirty = true;
}

bool oC2dWatermark::GetAllEnabled()
{
	return oWatermark::g_bAllEnabled;
}

void oC2dWatermark::SetAllEnabled(bool enabled)
{
	oWatermark::g_bAllEnabled = enabled;
}
