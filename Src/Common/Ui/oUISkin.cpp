/*
 * Keeps the font and the UI texture that plain widgets share and draws single cells of that
 * texture as nine-slices: DrawCell first asks oUIIsTextureReady, then checks the texture's size,
 * and only then has ComputeCell give the four corners that it hands to the drawer.
 */
#include "Ui/oUISkin.h"

#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Ui/oUIDrawer.h"

void oCUISkiningInfo::SetFont(oCTResourcePtr<oCFont> const& font) { m_pFont = font; }
void oCUISkiningInfo::SetUiTexture(oCTResourcePtr<oCTexture> const& texture) { m_pUiTexture = texture; }

void oCUISkiningInfo::Clear()
{
	m_pFont.Clear();
	m_pUiTexture.Clear();
}

oCColor oCUISkiningInfo::GetTextColor(bool enabled, bool valid, bool active)
{
	if (!enabled)
		return oColors::Gray;
	if (!valid)
		return oColors::Red;
	return active ? oColors::Black : oColors::DarkGray;
}

void oCUISkiningInfo::ComputeCell(int top, oCInt2 (&corners)[4])
{
	// For the button row, top 172 gives (0, 172), (6, 178), (190, 209) and (196, 215).
	corners[0] = oCInt2(0, top);
	corners[1] = oCInt2(c_iCellBorder, top + c_iCellBorder);
	corners[2] = oCInt2(c_iCellWidth - c_iCellBorder, top + c_iCellHeight - c_iCellBorder);
	corners[3] = oCInt2(c_iCellWidth, top + c_iCellHeight);
}

void oCUISkiningInfo::DrawCell(oCUiDrawer& drawer, oCTResourcePtr<oCTexture> const& texture, int top, oCInt2 const& topLeft,
	oCInt2 const& bottomRight, oCColor const& colour)
{
	// Must come first: the handle may be null or still loading, and the size read below needs a
	// texture.
	if (!oUIIsTextureReady(texture.Get()))
		return;
	oCUInt2 const size = texture->GetSize();
	// A skin too small for the cell would sample outside it.
	if (top < 0 || int(size.m_uX) < c_iCellWidth || int(size.m_uY) < top + c_iCellHeight)
		return;
	oCInt2 c[4];
	ComputeCell(top, c);
	drawer.Draw2DSplitStretchBitmap(texture, c[0], c[1], c[2], c[3], topLeft, bottomRight, colour);
}

bool oUIIsTextureReady(oCTexture const* texture)
{
	return texture != nullptr && texture->GetResourceState() == oIResource::ELoadState::Loaded && texture->IsInstalled() &&
		   texture->GetSize().m_uX != 0 && texture->GetSize().m_uY != 0;
}
