// The edit box: its keys, clicks, history, clipboard, drawing and pop-up editor.
#include "Ui/Editor/oUIEdit.h"

#include <cmath>

#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Strings/oUnicode.h"
#include "Reflection/oIcons.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Ui/oUIButton.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUISkin.h"
#include "Ui/oUIWindowMgr.h"

void oCUIEdit::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUIEdit)

bool oUIIsKeyHeld(oSInputKey::EType key)
{
	oCInputModule const* const input = oCInputModule::GetSingleton();
	return input != nullptr && input->GetKeyState(key).IsPressed();
}

namespace
{
	// The key of a letter (A to Z follow each other).
	constexpr unsigned oUILetterKey(char letter) { return unsigned(oSInputKey::A) + unsigned(letter - 'A'); }

	bool oIsUtf8Lead(char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }

	// Code points among the first bytes of the text (the font counts those).
	uint32_t oCodepointsBefore(oCTStr<char> const& text, int32_t bytes)
	{
		uint32_t count = 0;
		uint32_t const end = bytes < 0 ? 0u : (uint32_t(bytes) < text.GetLength() ? uint32_t(bytes) : text.GetLength());
		for (uint32_t i = 0; i < end; ++i)
			count += oIsUtf8Lead(text[i]) ? 1u : 0u;
		return count;
	}

	// The byte where code point n starts (the length past the last).
	int32_t oByteOfCodepoint(oCTStr<char> const& text, int32_t n)
	{
		int32_t seen = -1;
		for (uint32_t i = 0; i < text.GetLength(); ++i)
			if (oIsUtf8Lead(text[i]) && ++seen == n)
				return int32_t(i);
		return int32_t(text.GetLength());
	}
} // namespace

oCUIEdit::oCUIEdit() : m_oSelection(m_sTitle)
{
	m_oClientMargin = oCUIMargin(2, 2, 2, 2);
	SetClip(true);
	SetTabStop(true);
}

void oCUIEdit::OnDestroying()
{
	if (m_pPopup != nullptr)
		m_pPopup->_ForgetEdit();
	oCUIWindow::OnDestroying();
}

bool oCUIEdit::GetEditEnabled() const { return m_bEditable && IsEnabledRecursive(); }

void oCUIEdit::SetTitle(oCTStr<char> const& title)
{
	oCUIWindow::SetTitle(title);
	m_oSelection.SetSelectionPosExtent(int32_t(m_sTitle.GetLength()), 0);
	RecalcMinClientSize();
}

void oCUIEdit::RecalcMinClientSize()
{
	oCFont const* const font = GetFont();
	if (font == nullptr)
		return;
	if (m_sTitle.IsNotEmpty())
	{
		oCUInt2 const size = font->GetTextDimensions(m_sTitle, 1.f);
		SetMinInternalClientSize(oCInt2(int32_t(size.m_uX), int32_t(size.m_uY)));
	}
	else
		SetMinInternalClientSize(oCInt2(0, int32_t(font->GetLineHeight())));
}

// --- history and notifications ------------------------------------------------------------------

void oCUIEdit::_AddToUndoStack()
{
	if (m_asUndo.IsEmpty() || !m_asUndo.GetLast().Equals(m_sTitle))
		m_asUndo.AddCopy(m_sTitle);
	while (m_asUndo.GetLength() > c_uMaxUndo)
		m_asUndo.Remove(0);
}

void oCUIEdit::_Undo()
{
	while (!m_asUndo.IsEmpty() && m_asUndo.GetLast().Equals(m_sTitle))
		m_asUndo.Remove(m_asUndo.GetLength() - 1);
	if (m_asUndo.IsEmpty())
		return;
	oCTString<char> const previous = m_asUndo.GetLast();
	m_asUndo.Remove(m_asUndo.GetLength() - 1);
	SetTitle(previous);
	m_bModified = true;
	oCUIValueEvent event(this, false);
	OnValueChanged(event);
}

void oCUIEdit::_ContentModifiedUnvalidated(bool skipUndo)
{
	if (!skipUndo)
		_AddToUndoStack();
	m_bModified = true;
	RecalcMinClientSize();
	oCUIValueEvent event(this, false);
	OnValueChanged(event);
}

void oCUIEdit::_ContentModifiedValidated()
{
	m_bModified = false;
	oCUIValueEvent event(this, true);
	OnValueChanged(event);
	_ClearUndoStack();
}

// --- focus ---------------------------------------------------------------------------------------

void oCUIEdit::OnFocus()
{
	oCUIWindow::OnFocus();
	if (m_bSelectAllOnFocus)
		SelectAll();
	_ClearUndoStack();
	_AddToUndoStack();
	m_bModified = false;
}

void oCUIEdit::OnFocusLost(oCUIWindow* newFocus)
{
	oCUIWindow::OnFocusLost(newFocus);
	if (m_bModified && IsEnabledRecursive())
		_ContentModifiedValidated();
}

void oCUIEdit::_GiveFocusToParent()
{
	oCUIWindowMgr* const mgr = GetMgr();
	if (m_pParent != nullptr && mgr != nullptr)
		mgr->SetFocus(m_pParent);
	else if (m_bModified)
		_ContentModifiedValidated();
}

// --- clipboard -------------------------------------------------------------------------------------

void oCUIEdit::_CopyToClipboard()
{
	oCTString<char> const selected = m_oSelection.GetSelection();
	if (selected.IsNotEmpty())
		(void)oPlatform::SetClipboardText(selected);
}

void oCUIEdit::_CutToClipboard()
{
	_CopyToClipboard();
	if (GetEditEnabled() && m_oSelection.GetSelectionSize() > 0 && m_oSelection.Delete(false))
		_ContentModifiedUnvalidated(false);
}

void oCUIEdit::_PasteFromClipboard()
{
	oCTString<char> text;
	if (!GetEditEnabled() || !oPlatform::GetClipboardText(text) || text.IsEmpty())
		return;
	if (!m_bMultiLine)
	{
		text.Replace('\r', ' ');
		text.Replace('\n', ' ');
	}
	m_oSelection.ReplaceSelection(text);
	_ContentModifiedUnvalidated(false);
}

// --- keys ------------------------------------------------------------------------------------------

void oCUIEdit::OnKeyEvent(oCUIKeyEvent& event)
{
	oCUIWindow::OnKeyEvent(event);
	_HandleEditKeyEvent(event);
}

void oCUIEdit::_HandleEditKeyEvent(oCUIKeyEvent& event)
{
	if (event.m_bHandled)
		return;
	// Whatever happens, keys stay with the edit box.
	event.m_bHandled = true;
	event.m_bStopPropagation = true;
	bool const shift = oUIIsKeyHeld(oSInputKey::Shift);
	bool const ctrl = oUIIsKeyHeld(oSInputKey::Ctrl);
	bool const enabled = GetEditEnabled();
	bool const typedTab = event.m_uCodepoint == '\t';
	if (event.m_uCodepoint != 0 && !typedTab)
	{
		if (!enabled || !oSUnicode::IsLatinPrintableCodepoint(event.m_uCodepoint))
			return;
		oCTString<char> utf8;
		if (!oSUnicode::EncodeToUtf8(utf8, event.m_uCodepoint))
			return;
		m_oSelection.ReplaceSelection(utf8);
		_ContentModifiedUnvalidated(false);
		return;
	}
	// The Tab key types no character here: its press asks for the next
	// tab stop as a typed Tab would.
	if (typedTab || (event.m_eKey == oSInputKey::Tab && !event.m_bReleased && event.m_cCharacter == 0))
	{
		if (enabled && m_pParent != nullptr)
			m_pParent->HandleTabRequest(this, shift);
		return;
	}
	if (event.m_bReleased || event.m_cCharacter != 0 || event.m_eKey == oSInputKey::None)
		return;
	switch (unsigned(event.m_eKey))
	{
	case oSInputKey::A:
		if (ctrl)
			SelectAll();
		break;
	case oSInputKey::Z:
		if (ctrl && enabled)
			_Undo();
		break;
	case oUILetterKey('C'):
		if (ctrl)
			_CopyToClipboard();
		break;
	case oUILetterKey('X'):
		if (ctrl)
			_CutToClipboard();
		break;
	case oUILetterKey('V'):
		if (ctrl)
			_PasteFromClipboard();
		break;
	case oSInputKey::Left:
		if (ctrl && !m_bWordSelection)
			m_oSelection.MoveCaretBegin(shift);
		else
			m_oSelection.MoveCaretLeft(shift, ctrl);
		break;
	case oSInputKey::Right:
		if (ctrl && !m_bWordSelection)
			m_oSelection.MoveCaretEnd(shift);
		else
			m_oSelection.MoveCaretRight(shift, ctrl);
		break;
	case oSInputKey::Begin:
		m_oSelection.MoveCaretBegin(shift);
		break;
	case oSInputKey::End:
		m_oSelection.MoveCaretEnd(shift);
		break;
	case oSInputKey::Delete:
		if (enabled && !shift && m_oSelection.Delete(ctrl))
			_ContentModifiedUnvalidated(false);
		break;
	case oSInputKey::Backspace:
		if (enabled && m_oSelection.BackDelete(ctrl))
			_ContentModifiedUnvalidated(false);
		break;
	case oSInputKey::Return:
		if (!enabled)
			break;
		if (m_bMultiLine)
		{
			m_oSelection.ReplaceSelection('\n');
			_ContentModifiedUnvalidated(false);
		}
		else
			_GiveFocusToParent();
		break;
	case oSInputKey::Escape:
		if (m_pParent != nullptr && GetMgr() != nullptr)
			GetMgr()->SetFocus(m_pParent);
		break;
	default:
		break;
	}
}

// --- mouse ------------------------------------------------------------------------------------------

int32_t oCUIEdit::_FindIndexAt(oCInt2 const& position) const
{
	oCFont const* const font = GetFont();
	if (font == nullptr)
		return int32_t(m_sTitle.GetLength());
	uint32_t const codepoints = oCodepointsBefore(m_sTitle, int32_t(m_sTitle.GetLength()));
	int const found = m_bMultiLine ? font->FindCharAtMultilinePosition(position, m_sTitle, codepoints, 1.f)
								   : font->FindCharAtLinePosition(position, m_sTitle, codepoints, 1.f);
	if (found < 0)
		return int32_t(m_sTitle.GetLength());
	return oByteOfCodepoint(m_sTitle, found);
}

void oCUIEdit::_SelectWordAt(int32_t index)
{
	int32_t const length = int32_t(m_sTitle.GetLength());
	if (length == 0)
		return;
	if (index < length)
	{
		int32_t const start = m_oSelection.FindRunStart(index);
		int32_t const end = m_oSelection.FindRunEnd(index);
		m_oSelection.SetSelectionPosExtent(end, start - end);
	}
	else
	{
		int32_t const start = m_oSelection.FindRunStart(length - 1);
		m_oSelection.SetSelectionPosExtent(start, length - start);
	}
}

void oCUIEdit::OnMouseEvent(oCUIEvent& event)
{
	oCUIWindow::OnMouseEvent(event);
	if (m_bDestroying || m_bDestroyed)
		return;
	_HandleEditMouseEvent(event);
}

void oCUIEdit::_HandleEditMouseEvent(oCUIEvent& event)
{
	oCUIMouseBtnStatus const& status = event.m_oStatus;
	oCUIWindowMgr* const mgr = GetMgr();
	float const now = mgr != nullptr ? mgr->GetLastUpdateTime().m_fCurrent : 0.f;
	if (status.m_oLeft.m_bPressed)
	{
		int32_t const index = _FindIndexAt(event.m_i2MousePos);
		if (oUIIsKeyHeld(oSInputKey::Shift))
			SelectAll();
		else if (oUIIsKeyHeld(oSInputKey::Ctrl))
		{
			if (m_bWordSelection)
				_SelectWordAt(index);
			else
				SelectAll();
		}
		else if (status.m_oLeft.m_bEvent)
		{
			m_fLastDoubleClick = now;
			if (m_bWordSelection)
				_SelectWordAt(index);
			else
				SelectAll();
		}
		else if (now - m_fLastDoubleClick < c_fTripleClickTime)
			SelectAll();
		else
			m_oSelection.SetSelectionPosExtent(index, 0);
	}
	if (status.m_oLeft.m_bReleased && GetEditEnabled() && m_bClearButton && m_sTitle.IsNotEmpty())
	{
		int32_t const iconWidth = oUIIsTextureReady(m_pClearIcon.Get()) ? int32_t(m_pClearIcon->GetSize().m_uX) : 0;
		if (iconWidth > 0 && event.m_i2MousePos.m_iX > GetClientSize().m_iX - iconWidth)
		{
			SetTitle(oCTStr<char>());
			_ContentModifiedValidated();
			if (m_pParent != nullptr && mgr != nullptr)
				mgr->SetFocus(m_pParent);
			return;
		}
	}
	if (status.m_oRight.m_bReleased && GetEditEnabled() && m_bPopupEditor && m_pPopup == nullptr && GetDesktop() != nullptr)
	{
		oCUIEditWnd* const popup = oNew<oCUIEditWnd>();
		popup->SetFont(m_pFont.Get());
		popup->Build(*this);
	}
}

// --- drawing ----------------------------------------------------------------------------------------

void oCUIEdit::_DrawEditControl(oCUiDrawer& drawer, bool drawSkin)
{
	if (m_bClearButton && !m_bClearIconRequested)
	{
		m_bClearIconRequested = true;
		m_pClearIcon = oCTexture::RequestFromFilePath(oIcons::UiClear, oCRscRequest(oCTexture::RqUi));
	}
	bool const focused = GetHasFocus();
	if (drawSkin)
		SkinDraw(drawer, focused ? c_uSkinFocused : c_uSkinUnfocused, 0.f);
	oCInt2 const client = drawer.GetClientOrigin();
	oCInt2 area = GetClientSize();
	if (m_bClearButton && m_sTitle.IsNotEmpty() && oUIIsTextureReady(m_pClearIcon.Get()))
	{
		oCInt2 const icon(int32_t(m_pClearIcon->GetSize().m_uX), int32_t(m_pClearIcon->GetSize().m_uY));
		oCInt2 const at(client.m_iX + area.m_iX - icon.m_iX, client.m_iY + (area.m_iY - icon.m_iY) / 2);
		drawer.Draw2DTexure(m_pClearIcon, at, at + icon, oColors::White, true);
		area.m_iX -= icon.m_iX;
	}
	oCFont* const font = GetFont();
	if (font == nullptr)
		return;
	oCTStr<char> const text = font->ComputeWrappedText(m_sTitle, m_sWrapBuffer, area.m_iX, 1.f);
	if (focused)
	{
		m_oSelection.Clamp();
		int32_t const lineHeight = int32_t(font->GetLineHeight());
		int32_t const h = m_bMultiLine ? lineHeight
									   : std::min(lineHeight, GetHeight() - 2 * m_oClientMargin.m_iTop - m_oClientMargin.m_iBottom - 1);
		if (m_oSelection.GetSelectionSize() > 0)
		{
			int32_t const before = font->GetStringWidth(m_sTitle.SubStr(0, uint32_t(m_oSelection.GetSelectionFirst())), 1.f);
			int32_t const width = font->GetStringWidth(
				m_sTitle.SubStr(uint32_t(m_oSelection.GetSelectionFirst()), uint32_t(m_oSelection.GetSelectionSize())), 1.f);
			oCVec2 const at(float(client.m_iX + before - 1), float(client.m_iY - 1));
			drawer.Draw2DRect(at, oCVec2(float(width), float(h)), oColors::UISelection);
			drawer.Draw2DLineRect(at, oCVec2(float(width), float(h)), 1.f, oColors::Select);
		}
		float const clock = GetMgr() != nullptr ? GetMgr()->GetLastUpdateTime().m_fCurrent : 0.f;
		if (clock - std::floor(clock) > c_fCaretBlinkOn)
		{
			oCUInt2 const caret = font->GetTextCaretPosition(text, 1.f, oCodepointsBefore(text, m_oSelection.GetSelectionPos()));
			float const x = float(client.m_iX + int32_t(caret.m_uX) - 1);
			float const base = float(client.m_iY + int32_t(caret.m_uY));
			drawer.Draw2DLine(oCVec2(x, base - float(h) - 1.f), oCVec2(x, base - 1.f), 1.f, oColors::Select);
		}
	}
	oCColor colour = m_oTextColor;
	colour.m_fA *= GetAlphaRecursive();
	drawer.Draw2DTextInRect(text, oCVec2(client), oCVec2(area), oEGfxAlign::Left, m_bMultiLine ? oEGfxAlign::Left : oEGfxAlign::Center,
		colour, oCTResourcePtr<oCFont>(font), 1.f, false, nullptr);
}

// --- pop-up editor -------------------------------------------------------------------------------

void oCUIEditWnd::Build(oCUIEdit& edit)
{
	oCUIWindowMgr* const mgr = edit.GetMgr();
	oCUIDesktop* const desktop = edit.GetDesktop();
	if (mgr == nullptr || desktop == nullptr)
	{
		oDelete(this);
		return;
	}
	m_pEdit = &edit;
	edit.m_pPopup = this;
	SetLayouter(*oIUILayouter::VertMini);
	m_pInner = oNew<oCUIEdit>();
	AddChild(*m_pInner);
	m_pInner->m_bMultiLine = true;
	m_pInner->m_bPopupEditor = false;
	m_pInner->SetMinInternalClientSize(oCInt2(400, 200));
	oCUIButton* const ok = AddButton(oCTStrLiteral<char>("Ok"));
	ok->m_oClickHandler = oCUIWindow::oTEventHandler(this, &oCUIEditWnd::OkClick);
	mgr->_ShowModalWindow(*this, true, false, desktop);
	LayoutChildren(true);
	MoveToCenter();
	m_pInner->SetTitle(edit.GetTitle());
	mgr->SetFocus(m_pInner);
}

void oCUIEditWnd::OnDestroying()
{
	if (m_pEdit != nullptr)
		m_pEdit->m_pPopup = nullptr;
	m_pEdit = nullptr;
	oCUIWindow::OnDestroying();
}

void oCUIEditWnd::_ForgetEdit()
{
	m_pEdit = nullptr;
	if (oCUIWindowMgr* const mgr = GetMgr())
	{
		mgr->HideModalWindow(*this);
		mgr->DelayDeleteWindow(*this);
	}
}

void oCUIEditWnd::OkClick(oCUIEvent&)
{
	oCUIWindowMgr* const mgr = GetMgr();
	if (mgr == nullptr || mgr->IsDelayDeleteWindow(*this))
		return;
	mgr->HideModalWindow(*this);
	if (oCUIEdit* const edit = m_pEdit)
	{
		m_pEdit = nullptr;
		edit->m_pPopup = nullptr;
		edit->SetTitle(m_pInner->GetTitle());
		oCUIValueEvent event(edit, true);
		edit->OnValueChanged(event);
		mgr->SetFocus(edit);
	}
	mgr->DelayDeleteWindow(*this);
}
