// The caret and selection over an edited text, and the edits made through them.
#include "Kernel/Strings/oUnicode.h"
#include "Ui/Editor/oUIEdit.h"

// Edits a string through a caret and a signed extent, both counted in bytes: the selection's other
// end is caret + extent, so a negative extent selects to the left. Clamp pulls both values back
// inside the text, and the edits and caret moves call it before they index the string. Word moves
// and word deletes step over runs of bytes of one kind, which FindRunStart and FindRunEnd delimit.
void oCUITextSelection::Clamp()
{
	int32_t const length = int32_t(m_rText.GetLength());
	m_iCaret = m_iCaret < 0 ? 0 : (m_iCaret > length ? length : m_iCaret);
	// The caret is settled first, then the extent is cut to the room left on its side: with length
	// 5, caret 3 and extent 4, the extent becomes 2.
	if (m_iCaret + m_iExtent < 0)
		m_iExtent = -m_iCaret;
	else if (m_iCaret + m_iExtent > length)
		m_iExtent = length - m_iCaret;
}

void oCUITextSelection::SetSelectionStartEnd(int32_t start, int32_t end)
{
	m_iCaret = start;
	m_iExtent = end - start;
	Clamp();
}

void oCUITextSelection::SetSelectionPosExtent(int32_t pos, int32_t extent)
{
	m_iCaret = pos;
	m_iExtent = extent;
	Clamp();
}

oCTString<char> oCUITextSelection::GetSelection() const
{
	// The const getter still corrects the stored caret and extent, since SubStr below needs a
	// range inside the text.
	const_cast<oCUITextSelection*>(this)->Clamp();
	if (m_iExtent == 0)
		return oCTString<char>();
	return m_rText.SubStr(uint32_t(GetSelectionFirst()), uint32_t(GetSelectionSize()));
}

oCTString<char> oCUITextSelection::GetLine(uint32_t n) const
{
	uint32_t start = 0;
	uint32_t const length = m_rText.GetLength();
	// Lines count from 0 and exclude their '\n'; a line past the end is empty. For "a\nb" and n 1,
	// start becomes 2 and the result is "b".
	for (uint32_t line = 0; line < n; ++line)
	{
		while (start < length && m_rText[start] != '\n')
			++start;
		if (start >= length)
			return oCTString<char>();
		++start;
	}
	uint32_t end = start;
	while (end < length && m_rText[end] != '\n')
		++end;
	return m_rText.SubStr(start, end - start);
}

void oCUITextSelection::SelectAll()
{
	int32_t const length = int32_t(m_rText.GetLength());
	m_iCaret = length;
	m_iExtent = -length;
}

bool oCUITextSelection::_IsWordByte(int32_t i) const
{
	return oSUnicode::IsAlphaNumericCodepoint(uint32_t(static_cast<unsigned char>(m_rText[uint32_t(i)])));
}

// The byte at i must exist, as it decides the kind of run. In "ab  cd", index 3 gives 2, because
// the blanks form a run of their own.
int32_t oCUITextSelection::FindRunStart(int32_t i) const
{
	bool const word = _IsWordByte(i);
	while (i > 0 && _IsWordByte(i - 1) == word)
		--i;
	return i;
}

// The result is one past the run. Callers check that the caret is below the length before they
// pass it.
int32_t oCUITextSelection::FindRunEnd(int32_t i) const
{
	int32_t const length = int32_t(m_rText.GetLength());
	bool const word = _IsWordByte(i);
	while (i < length && _IsWordByte(i) == word)
		++i;
	return i;
}

void oCUITextSelection::_RemoveRange(int32_t first, int32_t last)
{
	if (last > first)
		m_rText.RemoveRange(uint32_t(first), uint32_t(last - first));
}

void oCUITextSelection::ReplaceSelection(oCTStr<char> const& text)
{
	Clamp();
	int32_t const length = int32_t(m_rText.GetLength());
	if (GetSelectionSize() == length)
	{
		m_rText = text;
		m_iCaret = int32_t(text.GetLength());
	}
	else
	{
		// Head, new text and tail are joined before the string is replaced: "hello" with 1 to 3
		// selected and "XY" typed gives "hXYlo", caret 3.
		int32_t const first = GetSelectionFirst();
		oCTString<char> result(m_rText.SubStr(0, uint32_t(first)));
		result += text;
		result += oCTStr<char>(m_rText) + uint32_t(GetSelectionLast());
		m_rText = result;
		m_iCaret = first + int32_t(text.GetLength());
	}
	m_iExtent = 0;
}

void oCUITextSelection::ReplaceSelection(char character)
{
	char const text[2] = {character, 0};
	// A zero character becomes an empty text, so it just deletes the selection.
	ReplaceSelection(character != 0 ? oCTStr<char>(text, 1) : oCTStr<char>());
}

bool oCUITextSelection::_Delete(bool backward, bool word)
{
	Clamp();
	int32_t const length = int32_t(m_rText.GetLength());
	if (length == 0)
		return false;
	if (m_iExtent != 0)
	{
		// An existing selection is removed alone, whatever the direction or word flag says.
		int32_t const first = GetSelectionFirst();
		_RemoveRange(first, GetSelectionLast());
		m_iCaret = first;
		m_iExtent = 0;
		return true;
	}
	if (backward)
	{
		if (m_iCaret == 0)
			return false;
		int32_t const start = word ? FindRunStart(m_iCaret - 1) : m_iCaret - 1;
		_RemoveRange(start, m_iCaret);
		m_iCaret = start;
		return true;
	}
	if (m_iCaret >= length)
		return false;
	_RemoveRange(m_iCaret, word ? FindRunEnd(m_iCaret) : m_iCaret + 1);
	return true;
}

void oCUITextSelection::MoveCaretBegin(bool extend)
{
	Clamp();
	// Here the caret stays and the selection's other end goes to 0.
	if (extend)
		m_iExtent = -m_iCaret;
	else
		m_iCaret = m_iExtent = 0;
}

void oCUITextSelection::MoveCaretEnd(bool extend)
{
	Clamp();
	int32_t const length = int32_t(m_rText.GetLength());
	if (extend)
		m_iExtent = length - m_iCaret;
	else
	{
		m_iCaret = length;
		m_iExtent = 0;
	}
}

// Extending moves the caret and keeps the selection's other end, so the
// extent changes opposite to the caret.
void oCUITextSelection::MoveCaretLeft(bool extend, bool word)
{
	Clamp();
	if (extend)
	{
		if (m_iCaret == 0)
			return;
		int32_t const target = word ? FindRunStart(m_iCaret - 1) : m_iCaret - 1;
		m_iExtent += m_iCaret - target;
		m_iCaret = target;
		return;
	}
	if (m_iExtent != 0)
	{
		// Without extend, a selection collapses to its left edge and the caret takes no further
		// step.
		if (m_iExtent < 0)
			m_iCaret += m_iExtent;
		m_iExtent = 0;
		return;
	}
	if (m_iCaret > 0)
		m_iCaret = word ? FindRunStart(m_iCaret - 1) : m_iCaret - 1;
}

void oCUITextSelection::MoveCaretRight(bool extend, bool word)
{
	Clamp();
	int32_t const length = int32_t(m_rText.GetLength());
	if (extend)
	{
		if (m_iCaret >= length)
			return;
		int32_t const target = word ? FindRunEnd(m_iCaret) : m_iCaret + 1;
		m_iExtent -= target - m_iCaret;
		m_iCaret = target;
		return;
	}
	if (m_iExtent != 0)
	{
		if (m_iExtent > 0)
			m_iCaret += m_iExtent;
		m_iExtent = 0;
		return;
	}
	if (m_iCaret < length)
		m_iCaret = word ? FindRunEnd(m_iCaret) : m_iCaret + 1;
}
