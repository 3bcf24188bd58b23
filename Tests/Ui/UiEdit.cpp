// The edit box and its text selection: caret and selection moves, word-wise
// deletion, the history, keys of a disabled edit, typed code points, clicks
// (word, triple click), the clipboard, validation, and what it draws.

#include <gtest/gtest.h>

#include <string>

#include "Kernel/Containers/oAlloc.h"
#include "Ui/Editor/oUIEdit.h"
#include "UiEditorSupport.h"

namespace
{
	// Tests the text selection by itself on a plain string, then the edit box through injected
	// keys, typed code points, mouse buttons and a settable clock. The selection edits the string
	// it was built on, so a test reads results from both: the text, and the caret with its signed
	// extent. The edit adds the focus, an undo history, validation, the clipboard and a modal
	// pop-up editor on top. Edit tests follow one path: place an edit, give it the focus, inject
	// input, then compare the text, the selection, the logged value events or the logged draw
	// calls. In that log 'u' stands for an update and 'v' for a validation.
	std::string oEditText(oCUIEdit const& edit) { return std::string(edit.GetTitle().GetPtr(), edit.GetTitle().GetLength()); }

	// Fixture for the edit tests; the edits it makes are children of the desktop, and tests that
	// loop delete theirs at the end of each round.
	class UiEditTest : public oCUiEditorTest
	{
	protected:
		// An edit on the desktop at (100, 100), 200 x 14 (client origin
		// 102, 102), with the text, focused, the caret where asked.
		oCUIEdit* Focused(char const* text, int caret)
		{
			oCUIEdit* edit = Add<oCUIEdit>(*m_pDesktop, 100, 100, 200, 14);
			// The text goes in before the focus, because undo reaches back no further than the
			// text the edit had when it was focused.
			edit->SetTitle(oCTStr<char>(text));
			m_pMgr->SetFocus(edit);
			// The caret comes last: taking the focus can select the whole text
			// (m_bSelectAllOnFocus), and the next typed character would then replace it.
			edit->GrabSelection().SetSelectionPosExtent(caret, 0);
			return edit;
		}
	};
} // namespace

TEST(UiTextSelection, EditsAndMoves)
{
	// Names a method together with its flags: Shift passes true for extending the selection, Word
	// passes true for going by runs instead of bytes.
	enum EOp
	{
		Left,
		LeftWord,
		ShiftLeft,
		ShiftLeftWord,
		Right,
		RightWord,
		ShiftRightWord,
		Begin,
		ShiftBegin,
		ShiftEnd,
		Back,
		BackWord,
		Del,
		DelWord,
		ReplaceX,
		ReplaceNul,
	};
	struct Case
	{
		char const* text;
		// The extent is signed and counts from the caret to the other end: caret 4 with extent -3
		// covers bytes 1 to 3, and caret 1 with extent 3 covers the same ones.
		int caret, extent;
		EOp op;
		char const* after;
		int caretAfter, extentAfter;
		// What BackDelete or Delete returned; it stays false for the moves and for
		// ReplaceSelection, even where the text changes.
		bool removed;
		char const* why;
	} const cases[] = {
		{"ab cd", 5, 0, Left, "ab cd", 4, 0, false, "one byte back"},
		{"ab cd", 5, 0, LeftWord, "ab cd", 3, 0, false, "to the start of the run before the caret"},
		{"ab cd", 3, 0, LeftWord, "ab cd", 2, 0, false, "a run of spaces is a word too"},
		{"ab cd", 0, 0, Left, "ab cd", 0, 0, false, "nothing before the start"},
		{"ab cd", 1, 3, Left, "ab cd", 1, 0, false, "a selection ends at its left end, here the caret"},
		{"ab cd", 4, -3, Left, "ab cd", 1, 0, false, "a selection ends at its left end, here the other end"},
		{"ab cd", 5, 0, ShiftLeft, "ab cd", 4, 1, false, "extending keeps the far end"},
		{"ab cd", 5, 0, ShiftLeftWord, "ab cd", 3, 2, false, "extending by a word"},
		{"ab cd", 0, 0, Right, "ab cd", 1, 0, false, "one byte on"},
		{"ab cd", 0, 0, RightWord, "ab cd", 2, 0, false, "to the end of the run at the caret"},
		{"ab cd", 1, 0, ShiftRightWord, "ab cd", 2, -1, false, "extending to the word's end"},
		{"ab cd", 5, 0, RightWord, "ab cd", 5, 0, false, "nothing past the end"},
		{"ab cd", 3, 2, Begin, "ab cd", 0, 0, false, "home drops the selection"},
		{"ab cd", 3, 0, ShiftBegin, "ab cd", 3, -3, false, "shift+home selects start to caret and keeps the caret"},
		{"ab cd", 3, 0, ShiftEnd, "ab cd", 3, 2, false, "shift+end selects caret to end"},
		{"ab cd", 5, 0, BackWord, "ab ", 3, 0, true, "ctrl+backspace takes the word"},
		{"ab ", 3, 0, BackWord, "ab", 2, 0, true, "then the space"},
		{"ab cd", 5, 0, Back, "ab c", 4, 0, true, "backspace takes one byte"},
		{"ab cd", 0, 0, Back, "ab cd", 0, 0, false, "nothing before the caret"},
		{"", 0, 0, Back, "", 0, 0, false, "an empty text"},
		{"ab cd", 0, 0, DelWord, " cd", 0, 0, true, "ctrl+delete takes the word at the caret"},
		{"ab cd", 5, 0, Del, "ab cd", 5, 0, false, "nothing at the end"},
		{"ab cd", 1, 3, Del, "ad", 1, 0, true, "a selection goes whole"},
		{"ab cd", 5, -5, Back, "", 0, 0, true, "all selected, all goes"},
		{"ab cd", 5, -5, ReplaceX, "x", 1, 0, false, "all selected: the text becomes the new one"},
		{"ab cd", 1, 2, ReplaceX, "axcd", 2, 0, false, "the selected range is replaced"},
		{"ab cd", 2, 0, ReplaceNul, "ab cd", 2, 0, false, "a NUL inserts nothing"},
		{"ab", 9, 4, Left, "ab", 1, 0, false, "a caret beyond a shortened text is brought back first"},
	};
	for (Case const& c : cases)
	{
		oCTString<char> text(c.text);
		// The selection works on this very string, so the text is checked below without asking the
		// selection for it.
		oCUITextSelection selection(text);
		// Positions are not limited to the text here: the last case sets caret 9 and extent 4 on
		// "ab", and the move first brings that back to caret 2 without a selection, then steps to
		// 1.
		selection.SetSelectionPosExtent(c.caret, c.extent);
		bool removed = false;
		switch (c.op)
		{
		case Left: selection.MoveCaretLeft(false, false); break;
		case LeftWord: selection.MoveCaretLeft(false, true); break;
		case ShiftLeft: selection.MoveCaretLeft(true, false); break;
		case ShiftLeftWord: selection.MoveCaretLeft(true, true); break;
		case Right: selection.MoveCaretRight(false, false); break;
		case RightWord: selection.MoveCaretRight(false, true); break;
		case ShiftRightWord: selection.MoveCaretRight(true, true); break;
		case Begin: selection.MoveCaretBegin(false); break;
		case ShiftBegin: selection.MoveCaretBegin(true); break;
		case ShiftEnd: selection.MoveCaretEnd(true); break;
		case Back: removed = selection.BackDelete(false); break;
		case BackWord: removed = selection.BackDelete(true); break;
		case Del: removed = selection.Delete(false); break;
		case DelWord: removed = selection.Delete(true); break;
		case ReplaceX: selection.ReplaceSelection('x'); break;
		case ReplaceNul: selection.ReplaceSelection('\0'); break;
		}
		// Built from pointer and length, so that a NUL that got into the text would show up as a
		// difference instead of ending the comparison early.
		EXPECT_EQ(std::string(text.GetPtr(), text.GetLength()), c.after) << c.why;
		EXPECT_EQ(selection.GetSelectionPos(), c.caretAfter) << c.why;
		EXPECT_EQ(selection.GetSelectionExtent(), c.extentAfter) << c.why;
		EXPECT_EQ(removed, c.removed) << c.why;
	}
}

TEST(UiTextSelection, SelectionAndLines)
{
	oCTString<char> text("one\ntwo\nthree");
	oCUITextSelection selection(text);
	// The ends may come in either order. First is 2 and last is 6, with the last one exclusive:
	// bytes 2 to 5 are 'e', the line break, 't' and 'w'.
	selection.SetSelectionStartEnd(6, 2);
	EXPECT_EQ(selection.GetSelectionFirst(), 2);
	EXPECT_EQ(selection.GetSelectionLast(), 6);
	EXPECT_STREQ(selection.GetSelection().GetPtr(), "e\ntw");
	// Lines count from 0 and come without their line break.
	EXPECT_STREQ(selection.GetLine(1).GetPtr(), "two");
	EXPECT_STREQ(selection.GetLine(2).GetPtr(), "three");
	EXPECT_TRUE(selection.GetLine(3).IsEmpty()) << "past the last line";
	selection.SetSelectionPosExtent(4, 0);
	EXPECT_TRUE(selection.GetSelection().IsEmpty());
	selection.SelectAll();
	// The text has 3 + 1 + 3 + 1 + 5 = 13 bytes; the caret goes to the end and the extent reaches
	// back to 0.
	EXPECT_EQ(selection.GetSelectionPos(), 13);
	EXPECT_EQ(selection.GetSelectionExtent(), -13);
}

TEST_F(UiEditTest, TwoCharactersUndoneTwiceGiveTheFocusedText)
{
	oCUIEdit* edit = Focused("x", 1);
	oSUiValueLog log;
	Listen(*edit, log);
	Type("ab");
	EXPECT_EQ(oEditText(*edit), "xab");
	// Ctrl goes down after the typing and stays down for the presses that follow.
	Hold(oSInputKey::Ctrl);
	Press(oSInputKey::Z);
	EXPECT_EQ(oEditText(*edit), "xa");
	Press(oSInputKey::Z);
	EXPECT_EQ(oEditText(*edit), "x");
	Press(oSInputKey::Z);
	EXPECT_EQ(oEditText(*edit), "x") << "nothing older than the focus";
	// The third undo finds nothing to restore and so reports no update either.
	EXPECT_EQ(log.m_sKinds, "uuuu") << "two keystrokes and two undos, none validated";
	// Undoing back to the starting text does not clear the flag; validation does.
	EXPECT_TRUE(edit->IsModified());
}

TEST_F(UiEditTest, TheHistoryHoldsNoEqualNeighboursAndAtMostTwenty)
{
	oCUIEdit* edit = Focused("", 0);
	// Ten rounds make four edits and twenty make three, 100 in all, far beyond the limit. Typing a
	// letter and taking it back returns to an earlier text again and again, which tempts the
	// history into storing repeats.
	for (int i = 0; i < 30; ++i)
	{
		Type(unsigned('a' + i % 26));
		if (i % 3 == 0)
			Press(oSInputKey::Backspace);
		Type(unsigned('a' + i % 26));
		Press(oSInputKey::Backspace);
	}
	oCTVector<oCTString<char>> const& history = edit->GetUndoHistory();
	// Equality, not just an upper bound: after so many edits the history must be full.
	EXPECT_EQ(history.GetLength(), oCUIEdit::c_uMaxUndo);
	for (unsigned i = 1; i < history.GetLength(); ++i)
		EXPECT_FALSE(history[i].Equals(history[i - 1])) << "entries " << i - 1 << " and " << i;
}

TEST_F(UiEditTest, CtrlBackspaceTakesTheWordThenTheSpace)
{
	oCUIEdit* edit = Focused("ab cd", 5);
	Hold(oSInputKey::Ctrl);
	Press(oSInputKey::Backspace);
	EXPECT_EQ(oEditText(*edit), "ab ");
	Press(oSInputKey::Backspace);
	EXPECT_EQ(oEditText(*edit), "ab");
}

TEST_F(UiEditTest, ShiftHomeSelectsToTheCaretAndKeepsIt)
{
	oCUIEdit* edit = Focused("abcd", 2);
	Hold(oSInputKey::Shift);
	Press(oSInputKey::Begin);
	// Unlike Shift+Left, which moves the caret and keeps the far end, this keeps the caret at 2
	// and puts the far end at 0.
	EXPECT_EQ(edit->GetSelection().GetSelectionPos(), 2);
	EXPECT_STREQ(edit->GetSelection().GetSelection().GetPtr(), "ab");
}

TEST_F(UiEditTest, ReturnWithoutAParentValidatesOnlyAChange)
{
	// Made without a parent, so Return has nobody to hand the focus to and must validate by
	// itself. The test also has to delete the edit.
	oCUIEdit* edit = oNew<oCUIEdit>();
	oSUiValueLog log;
	Listen(*edit, log);
	m_pMgr->SetFocus(edit);
	Press(oSInputKey::Return);
	EXPECT_EQ(log.m_sKinds, "") << "nothing changed";
	Type("a");
	Press(oSInputKey::Return);
	EXPECT_EQ(log.m_sKinds, "uv");
	Press(oSInputKey::Return);
	EXPECT_EQ(log.m_sKinds, "uv") << "validated once";
	m_pMgr->SetFocus(nullptr);
	edit->DestroyAndDelete();
}

TEST_F(UiEditTest, ReturnAndEscapeHandTheFocusToTheParentWhichValidates)
{
	// Escape is no silent way out: it leads to the same validation as Return.
	for (oSInputKey::EType key : {oSInputKey::Return, oSInputKey::Escape})
	{
		oCUIEdit* edit = Focused("n", 1);
		oSUiValueLog log;
		Listen(*edit, log);
		Type("o");
		Press(key);
		EXPECT_EQ(m_pMgr->GetFocus(), m_pDesktop) << key;
		EXPECT_EQ(log.m_sKinds, "uv") << "the focus loss validates, key " << key;
		EXPECT_FALSE(edit->IsModified());
		// The edit goes before the log it reports to, which lives for one round.
		edit->DestroyAndDelete();
	}
}

TEST_F(UiEditTest, ADisabledEditMovesItsCaretButKeepsItsText)
{
	struct Case
	{
		bool enabled, editable;
		char const* why;
	} const cases[] = {
		{false, true, "the window disabled"},
		{true, false, "not editable"},
	};
	for (Case const& c : cases)
	{
		oCUIEdit* edit = Focused("abc", 3);
		// Disabled after it was focused, so that the keys below still go to it.
		edit->SetEnabled(c.enabled);
		edit->m_bEditable = c.editable;
		Press(oSInputKey::Left);
		EXPECT_EQ(edit->GetSelection().GetSelectionPos(), 2) << c.why;
		// At caret 2 there is a byte on either side, so Backspace and Delete each have something
		// they could take.
		Type("x");
		Press(oSInputKey::Backspace);
		Press(oSInputKey::Delete);
		EXPECT_EQ(oEditText(*edit), "abc") << c.why;
		edit->DestroyAndDelete();
	}
}

TEST_F(UiEditTest, OnlyLatinPrintableCodePointsAreTyped)
{
	// The accepted range is 0x20 to 0x7E; the cases include both ends and the values just outside,
	// 0x1F and 0x7F.
	struct Case
	{
		unsigned codepoint;
		char const* after;
		char const* why;
	} const cases[] = {
		{'a', "a", "a letter"},
		{' ', " ", "the space opens the range"},
		{'~', "~", "the tilde closes it"},
		{0x1F, "", "a control character"},
		{0x7F, "", "delete is not printable"},
		{0xE9, "", "beyond Latin printable"},
		{0x20AC, "", "a code point of three UTF-8 bytes"},
		{0x1F600, "", "beyond the Basic Multilingual Plane"},
	};
	for (Case const& c : cases)
	{
		// A new empty edit each round, so the text is what this one code point produced.
		oCUIEdit* edit = Focused("", 0);
		Type(c.codepoint);
		EXPECT_EQ(oEditText(*edit), c.after) << c.why;
		edit->DestroyAndDelete();
	}
}

TEST_F(UiEditTest, KeysStayWithTheEdit)
{
	oCUIWindow* panel = Add<oCUIWindow>(*m_pDesktop, 10, 10, 300, 100);
	int heard = 0;
	struct Counter
	{
		int* m_pCount;
		void OnKey(oCUIKeyEvent&) { ++*m_pCount; }
	} counter{&heard};
	// The handler sits on the parent and would count a key that the edit let through.
	panel->m_oKeyPostHandler = oCUIWindow::oTKeyHandler(&counter, &Counter::OnKey);
	oCUIEdit* edit = Add<oCUIEdit>(*panel, 5, 5, 100, 14);
	m_pMgr->SetFocus(edit);
	Type("q");
	Press(oSInputKey::PageDown);
	Press(oSInputKey::Left);
	EXPECT_EQ(heard, 0) << "no key reaches the parent";
}

TEST_F(UiEditTest, ClicksPlaceTheCaretSelectAWordAndATripleClickSelectsAll)
{
	oCUIEdit* edit = Add<oCUIEdit>(*m_pDesktop, 100, 100, 200, 14);
	// The first click also brings the focus; selecting all at that moment would hide where the
	// click put the caret.
	edit->m_bSelectAllOnFocus = false;
	edit->SetTitle(oCTStrLiteral<char>("ab cd"));
	// Glyphs advance 10 pixels, the space 5: "cd" starts at x 25.
	Clock(1.f);
	Mouse(102 + 33, 105, oUiButtons('p'));
	// The 'c' covers x 25 to 35. At 33 the caret still goes before it, although its right edge is
	// nearer.
	EXPECT_EQ(edit->GetSelection().GetSelectionPos(), 3) << "on the 'c'";
	EXPECT_EQ(edit->GetSelection().GetSelectionExtent(), 0);
	Mouse(102 + 33, 105, oUiButtons('r'));
	Mouse(102 + 33, 105, oUiButtons('d'));
	EXPECT_STREQ(edit->GetSelection().GetSelection().GetPtr(), "cd") << "a double click selects the word";
	EXPECT_EQ(edit->GetSelection().GetSelectionPos(), 5) << "the caret at the word's end";
	Mouse(102 + 33, 105, oUiButtons('r'));
	// 0.15 s after the double click. The next press, at 1.5, comes 0.35 s after the third click
	// and starts over.
	Clock(1.15f);
	Mouse(102 + 33, 105, oUiButtons('p'));
	EXPECT_EQ(edit->GetSelection().GetSelectionSize(), 5) << "a third click within 0.2 s selects all";
	Mouse(102 + 33, 105, oUiButtons('r'));
	Clock(1.5f);
	Mouse(102 + 3, 105, oUiButtons('p'));
	EXPECT_EQ(edit->GetSelection().GetSelectionSize(), 0) << "later, a plain click again";
	EXPECT_EQ(edit->GetSelection().GetSelectionPos(), 0);
	Mouse(102 + 3, 105, oUiButtons('r'));
	Mouse(500, 500, oUiButtons('-'));
	Mouse(102 + 150, 105, oUiButtons('p'));
	// The text is 45 pixels wide, so x 150 lies well beyond it.
	EXPECT_EQ(edit->GetSelection().GetSelectionPos(), 5) << "past the text: its end";
	Mouse(102 + 150, 105, oUiButtons('r'));
	Mouse(102 + 150, 105, oUiButtons('d'));
	// The same two bytes as in the double click on the 'c', but with the ends swapped: the caret
	// is at 3 and the far end at 3 + 2 = 5.
	EXPECT_EQ(edit->GetSelection().GetSelectionPos(), 3) << "a double click past the end selects the last word forward";
	EXPECT_EQ(edit->GetSelection().GetSelectionExtent(), 2);
}

TEST_F(UiEditTest, TheClipboardCutsCopiesAndPastes)
{
	oCUIEdit* from = Focused("hello world", 0);
	// Bytes 5 to 10 are " world" with its leading space, which is why pasting after "say" needs no
	// separator.
	from->GrabSelection().SetSelectionPosExtent(5, 6);
	Hold(oSInputKey::Ctrl);
	// Letter keys are reached by their distance from A, here 2, which relies on their codes being
	// consecutive.
	Press(oSInputKey::EType(oSInputKey::A + ('C' - 'A')));
	EXPECT_EQ(oEditText(*from), "hello world") << "copy keeps the text";
	Press(oSInputKey::EType(oSInputKey::A + ('X' - 'A')));
	EXPECT_EQ(oEditText(*from), "hello") << "cut removes the selection";
	// The second edit takes the focus, and with Ctrl still held the paste goes to it.
	oCUIEdit* to = Focused("say", 3);
	Press(oSInputKey::EType(oSInputKey::A + ('V' - 'A')));
	EXPECT_EQ(oEditText(*to), "say world");
	ASSERT_TRUE(oPlatform::SetClipboardText(oCTStrLiteral<char>("two\nlines")));
	Press(oSInputKey::EType(oSInputKey::A + ('V' - 'A')));
	// The first paste left the caret at the end, so the second one is appended there.
	EXPECT_EQ(oEditText(*to), "say worldtwo lines") << "a single line takes line breaks as spaces";
}

TEST_F(UiEditTest, DrawsTheSelectionAndABlinkingCaret)
{
	oCUIEdit* edit = Focused("ab cd", 0);
	edit->GrabSelection().SetSelectionPosExtent(5, -2);
	// The clock's fraction is 0.5, above the 0.4 up to which the caret is hidden; 3.3 below falls
	// under it.
	Clock(3.5f);
	std::vector<std::string> const log = Render();
	EXPECT_EQ(Matching(log, "NineCells skin").size(), 1u) << "the focused edit box row";
	EXPECT_EQ(Matching(log, "NineCells skin")[0].find("0,215 6,221 190,252 196,258") != std::string::npos, true)
		<< Matching(log, "NineCells skin")[0];
	// The selection "cd" starts 25 pixels in, 20 wide; h = min(10, 14 - 2*2 - 2 - 1).
	EXPECT_EQ(Matching(log, "Rect 126,101 20,7").size(), 1u) << "the selection";
	// The text ends at 20 + 5 + 20 = 45 pixels, x 147 on the desktop. The caret is drawn one pixel
	// to the left of that, just as the selection starts at 102 + 25 - 1 = 126.
	EXPECT_EQ(Matching(log, "Line 146,104 146,111").size(), 1u) << "the caret after 'cd', 7 high, ending a pixel above the line's bottom";
	// The client area is the 200 x 14 box less 2 pixels on each side: 196 x 10.
	EXPECT_EQ(Matching(log, "TextInRect ab cd 102,102 196,10").size(), 1u);
	Clock(3.3f);
	EXPECT_TRUE(Matching(Render(), "Line ").empty()) << "the caret is off while the clock's fraction is at most 0.4";
	m_pMgr->SetFocus(nullptr);
	std::vector<std::string> const unfocused = Render();
	EXPECT_TRUE(Matching(unfocused, "Rect ").empty());
	EXPECT_NE(Matching(unfocused, "NineCells skin")[0].find("0,258"), std::string::npos) << "the unfocused row";
}

TEST_F(UiEditTest, InvalidUtf8IsShownAndEditedWithoutReadingPastItsEnd)
{
	oCUIEdit* edit = Focused("a\xC3", 2);
	// 0xE2 opens a sequence of three bytes, but the text stops after two. Drawing and hit testing
	// must stop at the length and not go by what the lead byte announces.
	edit->SetTitle(oCTStr<char>("\xE2\x82", 2));
	Clock(2.6f);
	(void)Render();
	Mouse(102 + 40, 105, oUiButtons('p'));
	// Just a bound, as the test does not fix how wide broken bytes are drawn.
	EXPECT_LE(edit->GetSelection().GetSelectionPos(), 2);
	Press(oSInputKey::End);
	Press(oSInputKey::Backspace);
	// Backspace takes 0x82 and leaves the lone lead byte; it does not treat the pair as one
	// character.
	EXPECT_EQ(edit->GetTitle().GetLength(), 1u) << "a byte at a time";
}

TEST_F(UiEditTest, TheRightButtonOpensAPopUpEditorWhoseOkHandsTheTextBack)
{
	oCUIEdit* edit = Focused("short", 5);
	oSUiValueLog log;
	Listen(*edit, log);
	Mouse(150, 105, oUiButtons('-', 'p'));
	Mouse(150, 105, oUiButtons('-', 'r'));
	oCUIEditWnd* popup = edit->GetPopupEditor();
	// Stops the test here, as the pop-up is dereferenced below.
	ASSERT_NE(popup, nullptr);
	EXPECT_EQ(m_pMgr->GetTopModal(), popup);
	oCUIEdit* inner = popup->GetInnerEdit();
	ASSERT_NE(inner, nullptr);
	EXPECT_TRUE(inner->m_bMultiLine);
	EXPECT_EQ(m_pMgr->GetFocus(), inner);
	EXPECT_STREQ(inner->GetTitle().GetPtr(), "short");
	inner->GrabSelection().SetSelectionPosExtent(5, 0);
	Press(oSInputKey::Return);
	Type("line");
	EXPECT_STREQ(inner->GetTitle().GetPtr(), "short\nline") << "Return breaks the line of a multi-line edit";
	// Another right release while the pop-up is open must neither replace nor close it.
	Mouse(150, 105, oUiButtons('-', 'r'));
	EXPECT_EQ(edit->GetPopupEditor(), popup) << "one pop-up at a time";
	// The OK handler is called directly with a hand-made event, so the test does not depend on
	// where the button sits.
	oCUIEvent click(popup, oCInt2(0, 0), oCUIMouseBtnStatus());
	popup->OkClick(click);
	EXPECT_STREQ(edit->GetTitle().GetPtr(), "short\nline");
	// The edit reports one validation and no updates: the typing took place in the inner edit.
	EXPECT_EQ(log.m_sKinds, "v");
	EXPECT_EQ(m_pMgr->GetFocus(), edit);
	EXPECT_EQ(edit->GetPopupEditor(), nullptr);
	EXPECT_FALSE(m_pMgr->HasTopModal());
	Clock(1.f);

	// An edit that goes while its pop-up is open takes the pop-up along.
	Mouse(150, 105, oUiButtons('-', 'p'));
	Mouse(150, 105, oUiButtons('-', 'r'));
	ASSERT_NE(edit->GetPopupEditor(), nullptr);
	edit->DestroyAndDelete();
	EXPECT_FALSE(m_pMgr->HasTopModal());
	Clock(2.f);
}
