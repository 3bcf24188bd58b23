#pragma once
// oCUIDropDown: a selection box of the editor controls. It shows the label
// (and icon) of its selected entry; a press opens a pop-up menu right under
// it with one row per entry, and picking a row selects that entry with a
// validated value event. With free edition an embedded edit box lets the
// user type any text instead (the drop-down's title follows it).
//
//     oCUIDropDown* mode = oNew<oCUIDropDown>();
//     panel->AddChild(*mode);
//     mode->AddEntry(oCTStrLiteral<char>("Linear"), 0, oCTResourcePtr<oCTexture>(), 0, oCTStr<char>());
//     mode->AddEntry(oCTStrLiteral<char>("Smooth"), 1, oCTResourcePtr<oCTexture>(), 0, oCTStr<char>());
//     mode->SetSelectedValue(1);                       // no event
//     mode->m_oValueHandler = ...;                     // heard on each pick
//     mode->m_oOpenHandler = ...;                      // may fill the entries late
//
// Up and Down step through the entries (a disabled neighbour stops them).
// An index out of range selects nothing. Main thread only.

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Kernel/Strings/oString.h"
#include "Resource/oLibrary.h"
#include "Ui/oUIWindow.h"

class oCTexture;
class oCUIEdit;
class oCUIMenuEvent;

struct oSUiDropDownEntry
{
	oSUiDropDownEntry() = default;
	oSUiDropDownEntry(int32_t value, oCTStr<char> const& label, oCTStr<char> const& tooltip) { Set(value, label, tooltip); }
	oSUiDropDownEntry(int32_t value, oCTStr<char> const& label, oCTStr<char> const& tooltip, oCTResourcePtr<oCTexture> const& icon)
	{
		Set(value, label, tooltip, icon);
	}
	// Black text, style 0, no icon.
	void Set(int32_t value, oCTStr<char> const& label, oCTStr<char> const& tooltip);
	// The same with the icon.
	void Set(int32_t value, oCTStr<char> const& label, oCTStr<char> const& tooltip, oCTResourcePtr<oCTexture> const& icon);

	oCTString<char> m_sLabel;
	oCColor m_oTextColor = oColors::Black;
	oCTString<char> m_sToolTip;
	oCTResourcePtr<oCTexture> m_pIcon;
	oCColor m_oIconColor = oColors::White;
	int32_t m_iItemStyle = 0;
	int32_t m_iValue = 0;
	bool m_bEnabled = true;
};

class oCUIDropDown : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIDropDown, oCUIWindow, 5760)
public:
	static constexpr uint32_t c_uNoSelection = 0xFFFFFFF0u;
	static constexpr uint32_t c_uNotFound = 0xFFFFFFFFu;
	// A label longer than this is its row's tooltip when it has none.
	static constexpr uint32_t c_uTooltipLabelLength = 10;
	static constexpr oCTStrLiteral<char> c_sArrowPath{"Editor/Icon/16-arrow-down.png"};

	// Margins 1, the arrow requested.
	oCUIDropDown();

	// --- entries (each returns the index of its first new entry) ----------------------------
	uint32_t AddEntry(oCTStr<char> const& label, int32_t value, oCTResourcePtr<oCTexture> const& icon, int32_t style,
		oCTStr<char> const& tooltip);
	// The label is the value as an integer.
	uint32_t AddEntry(int32_t value, oCTResourcePtr<oCTexture> const& icon, int32_t style, oCTStr<char> const& tooltip);
	uint32_t AddEntry(oSUiDropDownEntry const& entry);
	uint32_t AddEntries(oCTBuffer<oSUiDropDownEntry const> const& entries);
	// No selection afterwards; the title stays.
	void ClearEntries();
	// Byte-wise by label; the selected value stays selected.
	void SortItemsByLabel();
	oCTVector<oSUiDropDownEntry> const& GetEntries() const { return m_aEntries; }

	// --- selection (no event) ----------------------------------------------------------------
	// The title and tooltip of the entry; an index out of range selects
	// nothing (no entry, empty title).
	void SetSelectedIndex(uint32_t index);
	uint32_t GetSelectedIndex() const { return m_uSelected; }
	bool HasSelection() const { return m_uSelected < m_aEntries.GetLength(); }
	// The first entry with it; nothing when none has it.
	void SetSelectedValue(int32_t value);
	void SetSelectedLabel(oCTStr<char> const& label);
	// None selected, the title empty.
	void ClearSelectedValue();
	bool ContainsLabel(oCTStr<char> const& label) const { return FindLabelIndex(label) != c_uNotFound; }
	uint32_t FindLabelIndex(oCTStr<char> const& label) const;

	// The open handler first; with entries, the menu under the drop-down.
	void DropDown();
	bool IsListOpen() const { return m_bListOpen; }
	// On: a fresh embedded edit over the drop-down; off: it goes.
	void SetAllowFreeEdition(bool on);
	oCUIEdit* GetEmbeddedEdit() const { return m_pEdit; }
	// Also the embedded edit's title.
	void SetTitle(oCTStr<char> const& title) override;

	// --- window ------------------------------------------------------------------------------
	void Draw(oCUiDrawer& drawer) override;
	void OnKeyEvent(oCUIKeyEvent& event) override;
	void OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status) override;
	// One line high, as wide as the widest entry (icon and arrow included), at least 20.
	void RecalcMinClientSize() override;

	// --- handlers ----------------------------------------------------------------------------
	// Nothing for a disabled entry or one out of range; else selected with
	// a validated value event.
	void _ChangeSelectedIndexAndNotify(uint32_t index);
	void OnOptionPressed(oCUIMenuEvent& event);
	void OnMenuClosed(oCUIEvent& event);
	void OnEmbedEditValueChanged(oCUIValueEvent& event);
	void OnEmbedEditPaint(oCUIPaintEvent& event);

	oTEventHandler m_oOpenHandler;

private:
	uint32_t m_uSelected = c_uNoSelection;
	bool m_bListOpen = false;
	oCTVector<oSUiDropDownEntry> m_aEntries;
	oCTResourcePtr<oCTexture> m_pArrow;
	bool m_bFreeEdition = false;
	oCUIEdit* m_pEdit = nullptr;
};
