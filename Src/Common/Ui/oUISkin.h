#pragma once
// oCUISkiningInfo: the look every plain widget shares, owned by the window
// manager: the UI texture ("UI.png" of archive "ui") and the default font.
// The texture is a column of cells 196 texels wide and 43 high with 6-texel
// borders, drawn as stretched nine-slices (the borders keep their size, the
// edges and centre stretch):
//
//     row 0   y 0     window frame
//     row 3   y 129   button under the mouse
//     row 4   y 172   button
//     row 5   y 215   edit box with the focus
//     row 6   y 258   edit box
//     y 301           check box unchecked (0, 301, 25, 25), checked (25, 301, 25, 25)
//
//     oCUISkiningInfo::DrawCell(drawer, texture, oCUISkiningInfo::ComputeRowTop(4), topLeft, bottomRight, colour);
//
// A texture smaller than a cell draws nothing of that cell. Main thread only.

#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oVec.h"
#include "Resource/oLibrary.h"

class oCFont;
class oCTexture;
class oCUiDrawer;

class oCUISkiningInfo
{
public:
	static constexpr int c_iCellWidth = 196;
	static constexpr int c_iCellHeight = 43;
	static constexpr int c_iCellBorder = 6;
	static constexpr int c_iButtonHoveredTop = 129;
	static constexpr int c_iButtonTop = 172;
	static constexpr int c_iCheckBoxTop = 301;
	static constexpr int c_iCheckBoxCell = 25;

	oCTResourcePtr<oCFont> const& GetFont() const { return m_pFont; }
	void SetFont(oCTResourcePtr<oCFont> const& font);
	oCTResourcePtr<oCTexture> const& GetUiTexture() const { return m_pUiTexture; }
	void SetUiTexture(oCTResourcePtr<oCTexture> const& texture);
	// Releases both.
	void Clear();
	static int CheckBoxSize() { return 15; }
	// enabled false: gray; enabled, not valid: red; enabled and valid:
	// black when active, dark gray otherwise.
	static oCColor GetTextColor(bool enabled, bool valid, bool active);

	static int ComputeRowTop(unsigned row) { return c_iCellHeight * int(row); }
	// The four texel corners of the cell whose top is y: (0, y), (6, y + 6),
	// (190, y + 37), (196, y + 43).
	static void ComputeCell(int top, oCInt2 (&corners)[4]);
	// The cell stretched over topLeft..bottomRight (screen pixels); nothing
	// without a ready texture or when the texture does not hold the cell.
	static void DrawCell(oCUiDrawer& drawer, oCTResourcePtr<oCTexture> const& texture, int top, oCInt2 const& topLeft,
		oCInt2 const& bottomRight, oCColor const& colour);

private:
	oCTResourcePtr<oCFont> m_pFont;
	oCTResourcePtr<oCTexture> m_pUiTexture;
};

// A texture that is loaded and on the GPU (a texture still loading is not).
bool oUIIsTextureReady(oCTexture const* texture);
