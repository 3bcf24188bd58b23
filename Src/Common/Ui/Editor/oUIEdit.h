#pragma once
// The text field of the editor controls.
//
// oCUITextSelection holds a caret and a selection over a text it does not
// own and makes every edit of it: replacing the selection, deleting by
// character or by word, moving the caret with or without extending the
// selection. Positions count bytes (the text is UTF-8); the selection runs
// from the caret over a signed extent:
//
//     oCTString<char> text("ab cd");
//     oCUITextSelection selection(text);
//     selection.MoveCaretEnd(false);
//     selection.BackDelete(true);     // "ab " : the word before the caret
//     selection.BackDelete(true);     // "ab"  : then the space
//
// A word is a run of bytes that are all alphanumeric or all not. Every
// operation first brings the caret and the selection back inside the text,
// so a text changed behind the selection's back is never read past its end.
//
// oCUIEdit is a window whose title is the edited text: a caret that blinks on
// the UI clock, a selection, word-wise moves and deletions, a history of at
// most 20 texts for Ctrl+Z, the system clipboard (Ctrl+X, Ctrl+C, Ctrl+V),
// an optional clear icon and, on a right click, a modal pop-up editor for
// long texts (oCUIEditWnd). Changes reach the value handler twice over:
// unvalidated for each keystroke and undo, validated on Return, on the loss
// of the focus and on clearing.
//
//     oCUIEdit* name = oNew<oCUIEdit>();
//     panel->AddChild(*name);
//     name->SetTitle("Crate");
//     name->m_oValueHandler = oCUIWindow::oTValueHandler(this, &CPanel::OnName);
//
// Keys move the caret and the selection whatever the edit's state; changes
// of the text need the edit to be editable and enabled through its parents.
// Typed code points outside printable Latin are ignored. Main thread only.

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Kernel/Strings/oString.h"
#include "Resource/oLibrary.h"
#include "Ui/oUIWindow.h"

class oCTexture;
class oCUIEditWnd;

class oCUITextSelection
{
public:
	explicit oCUITextSelection(oCTString<char>& text) : m_rText(text) {}
	oCUITextSelection(oCUITextSelection const&) = delete;
	oCUITextSelection& operator=(oCUITextSelection const&) = delete;

	// The caret at start, the selection to end.
	void SetSelectionStartEnd(int32_t start, int32_t end);
	void SetSelectionPosExtent(int32_t pos, int32_t extent);
	int32_t GetSelectionPos() const { return m_iCaret; }
	int32_t GetSelectionExtent() const { return m_iExtent; }
	int32_t GetSelectionFirst() const { return m_iCaret + (m_iExtent < 0 ? m_iExtent : 0); }
	int32_t GetSelectionLast() const { return m_iCaret + (m_iExtent > 0 ? m_iExtent : 0); }
	int32_t GetSelectionSize() const { return m_iExtent < 0 ? -m_iExtent : m_iExtent; }
	// The selected bytes; empty without a selection.
	oCTString<char> GetSelection() const;
	// Line n of the text (lines end at '\n'); empty past the last.
	oCTString<char> GetLine(uint32_t n) const;
	// The caret at the end, the selection back to the start.
	void SelectAll();
	// The whole text when it is all selected, else the selected range;
	// the caret after the new text, no selection.
	void ReplaceSelection(oCTStr<char> const& text);
	// A NUL character inserts nothing (a selection is still removed).
	void ReplaceSelection(char character);
	// The selection, else one character or one word at the caret (Delete)
	// or before it (BackDelete); true when something went.
	bool Delete(bool word) { return _Delete(false, word); }
	bool BackDelete(bool word) { return _Delete(true, word); }
	// extend: the selection grows to the start (the caret stays);
	// otherwise the caret goes there without selection.
	void MoveCaretBegin(bool extend);
	void MoveCaretEnd(bool extend);
	void MoveCaretLeft(bool extend, bool word);
	void MoveCaretRight(bool extend, bool word);
	// Brings the caret and the selection inside the text.
	void Clamp();

	oCTString<char> const& GetText() const { return m_rText; }
	// Where the run holding byte i starts and where it ends (i < length).
	int32_t FindRunStart(int32_t i) const;
	int32_t FindRunEnd(int32_t i) const;

private:
	bool _Delete(bool backward, bool word);
	bool _IsWordByte(int32_t i) const;
	void _RemoveRange(int32_t first, int32_t last);

	int32_t m_iCaret = 0;
	int32_t m_iExtent = 0;
	oCTString<char>& m_rText;
};

class oCUIEdit : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIEdit, oCUIWindow, 5769)
public:
	static constexpr unsigned c_uMaxUndo = 20;
	// A click this soon after a double click (UI clock) selects all.
	static constexpr float c_fTripleClickTime = 0.2f;
	// The caret shows while the fraction of the UI clock is above this.
	static constexpr float c_fCaretBlinkOn = 0.4f;
	static constexpr unsigned c_uSkinFocused = 5;
	static constexpr unsigned c_uSkinUnfocused = 6;

	// Margins 2, a tab stop.
	oCUIEdit();

	void OnMouseEvent(oCUIEvent& event) override;
	void OnKeyEvent(oCUIKeyEvent& event) override;
	// The text's pixel size at scale 1, or (0, line height) when empty.
	void RecalcMinClientSize() override;
	// The title, then the caret at its end without selection.
	void SetTitle(oCTStr<char> const& title) override;
	// Selects all when asked to, restarts the history from the text.
	void OnFocus() override;
	// Validates a pending change.
	void OnFocusLost(oCUIWindow* newFocus) override;
	void Draw(oCUiDrawer& drawer) override { _DrawEditControl(drawer, true); }
	// The skin (edit box rows) only with drawSkin; the drop-down draws its
	// embedded edit without it.
	void _DrawEditControl(oCUiDrawer& drawer, bool drawSkin);

	void SelectAll() { m_oSelection.SelectAll(); }
	// Editable and enabled through all its parents.
	bool GetEditEnabled() const;
	oCUITextSelection& GrabSelection() { return m_oSelection; }
	oCUITextSelection const& GetSelection() const { return m_oSelection; }
	oCTVector<oCTString<char>> const& GetUndoHistory() const { return m_asUndo; }
	bool IsModified() const { return m_bModified; }
	// The pop-up editor open for this edit, or null.
	oCUIEditWnd* GetPopupEditor() const { return m_pPopup; }
	// Closes an open pop-up editor with the edit.
	void OnDestroying() override;

	// The selection to the system clipboard (cut also removes it, as an
	// unvalidated change); paste replaces the selection with the
	// clipboard's text (line breaks become spaces on a single line).
	void _CutToClipboard();
	void _CopyToClipboard();
	void _PasteFromClipboard();

	// The history: the text unless it equals the last entry, the oldest
	// dropped beyond 20 / back to the last text that differs.
	void _AddToUndoStack();
	void _Undo();
	void _ClearUndoStack() { m_asUndo.Clear(); }
	// An unvalidated change (after recording the text unless skipUndo);
	// a validated one clears the history.
	void _ContentModifiedUnvalidated(bool skipUndo);
	void _ContentModifiedValidated();

	bool m_bMultiLine = false;
	bool m_bSelectAllOnFocus = true;
	bool m_bWordSelection = true;
	bool m_bClearButton = false;
	bool m_bPopupEditor = true;
	bool m_bEditable = true;

private:
	void _HandleEditKeyEvent(oCUIKeyEvent& event);
	void _HandleEditMouseEvent(oCUIEvent& event);
	// The byte index under a client point.
	int32_t _FindIndexAt(oCInt2 const& position) const;
	void _SelectWordAt(int32_t index);
	// The parent takes the focus (which validates), or without a parent a
	// pending change is validated here.
	void _GiveFocusToParent();

	oCUITextSelection m_oSelection;
	bool m_bModified = false;
	oCTResourcePtr<oCTexture> m_pClearIcon;
	bool m_bClearIconRequested = false;
	oCTVector<oCTString<char>> m_asUndo;
	float m_fLastDoubleClick = -1000.f;
	oCUIEditWnd* m_pPopup = nullptr;
	friend class oCUIEditWnd;
	mutable oCTString<char> m_sWrapBuffer;
};

// The modal pop-up editor: a multi-line edit over an "Ok" button that hands
// the text back to the edit that opened it.
class oCUIEditWnd : public oCUIWindow
{
public:
	// Shown modal on the edit's desktop, centred, the child edit focused
	// with the text. Nothing without a desktop.
	void Build(oCUIEdit& edit);
	// Hides the pop-up, gives the text to the edit with a validated value
	// event and the focus, and queues the pop-up for deletion.
	void OkClick(oCUIEvent& event);
	// The edit forgets a pop-up that goes first.
	void OnDestroying() override;
	oCUIEdit* GetInnerEdit() const { return m_pInner; }

	// The edit goes first: the pop-up closes and forgets it.
	void _ForgetEdit();

private:
	oCUIEdit* m_pEdit = nullptr;
	oCUIEdit* m_pInner = nullptr;
};

// Shift or Ctrl as the input module holds them (false without the module).
bool oUIIsKeyHeld(oSInputKey::EType key);
