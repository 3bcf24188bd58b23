#pragma once
// Key prompts: oCUIGameInputDisplay is a window that, each time it is
// drawn, looks up a named game input definition (oGameInputDef.h), takes the
// combination of the current controller (or of one player's controller, or
// the keyboard's) and draws one to four key icons from that controller's
// atlas, with "+" between two or three of them, four as arrow keys. A key
// without an icon is drawn as its short label over the atlas's blank key
// frame. oCUIGameInputDisplayDesc places prompts in screen files.
//
//     oCUIGameInputDisplay* prompt = oNew<oCUIGameInputDisplay>();
//     prompt->SetInputId(oCTStrLiteral<char>("Navigate Validate"));
//     parent.AddChild(*prompt);                 // drawn with the window tree
//
// An unknown name, a combination of no key, a missing atlas or texture
// draw nothing; a label that measures 0 wide is not drawn. Main thread only.

#include "Engine/App/oGameInputDef.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/oUIWindow.h"

class oCUiDrawer;

class oCUIGameInputDisplay : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIGameInputDisplay, oCUIWindow, 0x0EB48F44)
public:
	oCUIGameInputDisplay();

	void SetInputId(oCTStr<char> const& id) { m_sInputId = id; }
	oCTString<char> const& GetInputId() const { return m_sInputId; }
	// -1: the current controller.
	void SetControlerId(int32_t id) { m_iControllerId = id; }
	void SetTextColor(oCColor const& colour) override { m_oTextColor = colour; }
	// StaticDraw over the window's rectangle, with its alpha and its parents'.
	void Draw(oCUiDrawer& drawer) override;
	// The prompt of the definition id between two corners (screen pixels),
	// with the settings of display.
	static void StaticDraw(oCUiDrawer& drawer, oCInt2 const& topLeft, oCInt2 const& bottomRight, oCTStr<char> const& id, float alpha,
		oCUIGameInputDisplay const& display);

	// 0: the label fits the key.
	float m_fTextScale = 0.f;
	// Handed to the text drawing as its vertical, then horizontal alignment.
	uint32_t m_uVAlign = 1;
	uint32_t m_uHAlign = 1;
	oCColor m_oIconColor = oColors::White;
	float m_fScaleOne = 1.f;
	float m_fScaleThree = 0.4f;
	float m_fScaleTwo = 0.5f;
	float m_fScaleFour = 0.33f;
	bool m_bKeyboardOnly = false;
	oCTString<char> m_sInputId;
	int32_t m_iControllerId = -1;
};

class oCUIGameInputDisplayDesc : public oC2dElementDesc
{
	oREFLECTED_VIRTUAL_CLASS(oCUIGameInputDisplayDesc, oC2dElementDesc, 0x0C69BF03)
public:
	static constexpr unsigned c_uMinor = 6;

	// The base, the input id; the one-key scale (minor 2), the two-key
	// scale (4), keyboard only (5), the icon colour (3), the text style
	// name (1), the controller id (6).
	bool Serialize(oISerializer& s) override;
	// The identifier, else the input id, else the base's.
	void BuildShortName(oCTString<char>& out) const override;
	// A display with the settings; a registered text style of the name
	// gives its font, colour and alignments.
	oCUIWindow* Create2dElement(oCUIWindow& parent) override;

	oCTString<char> m_sInputId;
	oCTString<char> m_sTextStyleName;
	float m_fScaleOne = 1.f;
	float m_fScaleTwo = 0.5f;
	bool m_bKeyboardOnly = false;
	int32_t m_iControllerId = -1;
	oCColor m_oIconColor = oColors::White;
};
