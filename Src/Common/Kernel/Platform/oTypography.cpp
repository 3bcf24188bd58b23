/*
 * Rewrites localised text by per-language spacing and ellipsis rules, and holds the table that
 * fills those rules in. The policies live in one global array indexed by language:
 * ApplyDefaultPolicies writes it, GrabLanguagePolicy hands out an entry to change, and
 * GetLanguagePolicy the same entry to read. FixText then runs its passes over one string in a
 * fixed order, each working on what the previous one left.
 */
#include "Kernel/Platform/oTypography.h"

#include "Kernel/Strings/oUnicode.h"

// Filled by constructors at static initialisation, so ApplyDefaultPolicies has to run after that;
// entries constructed later would lose their rules again.
oCLocalPolicy g_aLocalPolicies[oSLanguage::Count];

namespace
{
	constexpr unsigned int c_uTypoEllipsis = 0x2026;
	constexpr unsigned int c_uTypoNbsp = 0x00A0;
	constexpr unsigned int c_uTypoNnbsp = 0x202F;

	bool oTypoIsSpace(wchar_t c) { return oSUnicode::IsSpaceCodepoint(uint32_t(c)); }
	bool oTypoIsPunctuation(wchar_t c) { return oSUnicode::IsPunctuationCodepoint(uint32_t(c)); }

	// Replaces the text by the reversed buffer.
	void oTypoAssignReversed(oCTString<wchar_t>& text, oCTVector<wchar_t>& reversed)
	{
		unsigned int const n = reversed.GetLength();
		for (unsigned int i = 0; i < n / 2; ++i)
		{
			wchar_t const t = reversed[i];
			reversed[i] = reversed[n - 1 - i];
			reversed[n - 1 - i] = t;
		}
		if (n == 0)
			text.Clear();
		else
			text = oCTStr<wchar_t>(reversed.GetData(), reversed.GetData(), n, false, true);
	}

	// One prefix pass, walking from the last character down to the second:
	// before each punctuation mark, a space becomes the prefix (or goes, when
	// the prefix is 0: then every space in front of the mark goes), and a
	// character that is neither space nor punctuation gets the prefix
	// inserted. Built backwards in one pass.
	void oTypoPrefixPass(oCTString<wchar_t>& text, wchar_t mark, unsigned int prefix)
	{
		if (prefix == oCLocalPolicy::c_uUndefined || text.GetLength() < 2) return;
		wchar_t const* src = text.GetPtr();
		int i = int(text.GetLength()) - 1;
		oCTVector<wchar_t> out;
		out.Reserve(text.GetLength() + 8);
		bool changed = false;
		while (i >= 0)
		{
			wchar_t const c = src[i];
			out.AddCopy(c);
			// A mark at index 0 has nothing before it and is copied as it is; this test also keeps
			// src[i - 1] inside the text.
			if (c != mark || i == 0)
			{
				--i;
				continue;
			}
			wchar_t const before = src[i - 1];
			if (prefix == 0)
			{
				// With two spaces before a mark at index 5, j stops at 2 and both are dropped. If
				// only spaces lead up to the mark, j ends at -1 and so does the outer loop.
				int j = i - 1;
				while (j >= 0 && oTypoIsSpace(src[j])) --j;
				changed |= j != i - 1;
				i = j;
			}
			else if (oTypoIsSpace(before))
			{
				out.AddCopy(wchar_t(prefix));
				// A space that already is the prefix does not count as a change, so correct text
				// is not reassigned.
				changed |= before != wchar_t(prefix);
				i -= 2;
			}
			else
			{
				// In "?!" the second mark follows punctuation and gets nothing, so the pair stays
				// together.
				if (!oTypoIsPunctuation(before))
				{
					out.AddCopy(wchar_t(prefix));
					changed = true;
				}
				--i;
			}
		}
		if (changed) oTypoAssignReversed(text, out);
	}

	// Every run of exactly count full stops becomes one ellipsis.
	void oTypoDotsPass(oCTString<wchar_t>& text, unsigned int count)
	{
		wchar_t const* src = text.GetPtr();
		unsigned int const n = text.GetLength();
		oCTString<wchar_t> out;
		bool changed = false;
		for (unsigned int i = 0; i < n;)
		{
			if (src[i] != L'.')
			{
				out += src[i++];
				continue;
			}
			unsigned int j = i;
			while (j < n && src[j] == L'.') ++j;
			// The whole run is measured first, so with count 3 the text "...." is copied
			// unchanged, not turned into an ellipsis and a dot.
			if (j - i == count)
			{
				out += wchar_t(c_uTypoEllipsis);
				changed = true;
			}
			else
				for (unsigned int k = i; k < j; ++k) out += L'.';
			i = j;
		}
		if (changed) text = out;
	}

	void oTypoRemoveEndingSpaces(oCTString<wchar_t>& text)
	{
		unsigned int n = text.GetLength();
		while (n > 0 && oTypoIsSpace(text[n - 1])) --n;
		if (n != text.GetLength()) text.ReduceLength(n);
	}

	// Of each run of spaces the first character stays.
	void oTypoRemoveDuplicateSpaces(oCTString<wchar_t>& text)
	{
		unsigned int const n = text.GetLength();
		if (n < 2) return;
		wchar_t* p = text.UnConstBufferIfNeeded();
		unsigned int w = 1;
		// w never passes r, so p[r - 1] still holds its original character when tested. For "a",
		// two spaces, "b", the space at r = 2 is skipped, b moves to index 2 and the length
		// becomes 3.
		for (unsigned int r = 1; r < n; ++r)
			if (!(oTypoIsSpace(p[r]) && oTypoIsSpace(p[r - 1]))) p[w++] = p[r];
		text.ReduceLength(w);
	}
}

oCLocalPolicy::oCLocalPolicy()
	: m_uPrimaryOpeningQuote(c_uUndefined), m_uPrimaryClosingQuote(c_uUndefined), m_uInnerQuotesSpace(c_uUndefined),
	  m_uInnerParenthesisSpace(c_uUndefined), m_uExclamationPrefix(c_uUndefined), m_uQuestionPrefix(c_uUndefined),
	  m_uColonPrefix(c_uUndefined), m_uSemicolonPrefix(c_uUndefined), m_uEllipsisPrefix(c_uUndefined), m_bReplaceTwoDots(false),
	  m_bReplaceThreeDots(false), m_bRemoveEndingSpaces(false), m_bRemoveDuplicateSpaces(false)
{
}

void oCLocalPolicy::FixText(oCTString<wchar_t>& text) const
{
	if (text.IsEmpty()) return;
	oTypoPrefixPass(text, L'!', m_uExclamationPrefix);
	oTypoPrefixPass(text, L'?', m_uQuestionPrefix);
	oTypoPrefixPass(text, L':', m_uColonPrefix);
	oTypoPrefixPass(text, L';', m_uSemicolonPrefix);
	if (m_bReplaceTwoDots) oTypoDotsPass(text, 2);
	if (m_bReplaceThreeDots) oTypoDotsPass(text, 3);
	// Has to follow the dot passes so that new ellipses get their prefix too: with a no-break
	// space as prefix, "Ja ..." first gets its ellipsis, then the space before it is replaced
	// here.
	oTypoPrefixPass(text, wchar_t(c_uTypoEllipsis), m_uEllipsisPrefix);
	if (m_bRemoveEndingSpaces) oTypoRemoveEndingSpaces(text);
	if (m_bRemoveDuplicateSpaces) oTypoRemoveDuplicateSpaces(text);
}

oCLocalPolicy const& oCLocalPolicy::GetLanguagePolicy(oSLanguage::EType language)
{
	return g_aLocalPolicies[language < oSLanguage::Count ? language : oSLanguage::EN];
}

oCLocalPolicy& oCLocalPolicy::GrabLanguagePolicy(oSLanguage::EType language)
{
	// Out-of-range values reach the EN entry, so a change made through one alters the EN rules.
	return g_aLocalPolicies[language < oSLanguage::Count ? language : oSLanguage::EN];
}

void oCLocalPolicy::ApplyDefaultPolicies()
{
	constexpr unsigned int U = c_uUndefined;
	struct oSRow
	{
		oSLanguage::EType m_eLanguage;
		unsigned int m_uOpen, m_uClose, m_uInnerQuotes, m_uInnerParenthesis, m_uPunctuation, m_uEllipsis;
	};
	// 0 and U differ: 0 strips the spaces before a mark, U leaves them alone. Each row names its
	// language, so the rows may stand in any order.
	static oSRow const c_aRows[] = {
		{oSLanguage::EN, 0x201C, 0x201D, 0, 0, 0, 0},
		{oSLanguage::FR, 0x00AB, 0x00BB, c_uTypoNnbsp, c_uTypoNnbsp, c_uTypoNnbsp, 0},
		{oSLanguage::DE, 0x00BB, 0x00AB, 0, 0, 0, c_uTypoNbsp},
		{oSLanguage::ES, 0x00AB, 0x00BB, c_uTypoNnbsp, U, c_uTypoNnbsp, 0},
		{oSLanguage::IT, 0x00AB, 0x00BB, c_uTypoNnbsp, U, 0, 0},
		{oSLanguage::PT, 0x00AB, 0x00BB, 0, U, 0, 0},
		{oSLanguage::NL, 0x201C, 0x201D, 0, U, U, U},
		{oSLanguage::NO, 0x201D, 0x201D, 0, U, U, U},
		{oSLanguage::SV, 0x201D, 0x201D, 0, U, U, U},
		{oSLanguage::FI, 0x201D, 0x201D, 0, U, U, U},
		{oSLanguage::ZH_S, U, U, U, U, U, U},
		{oSLanguage::ZH_T, U, U, U, U, U, U},
		{oSLanguage::PT_BR, 0x201C, 0x201D, U, U, U, U},
	};
	for (oCLocalPolicy& p : g_aLocalPolicies)
	{
		p.SetRemoveEndingSpaces(true);
		p.SetRemoveDuplicateSpaces(true);
	}
	for (oSRow const& r : c_aRows)
	{
		oCLocalPolicy& p = g_aLocalPolicies[r.m_eLanguage];
		p.SetPrimaryQuotes(r.m_uOpen, r.m_uClose);
		p.SetInnerQuotesSpace(r.m_uInnerQuotes);
		p.SetInnerParenthesisSpace(r.m_uInnerParenthesis);
		p.SetExclamationPrefix(r.m_uPunctuation);
		p.SetQuestionPrefix(r.m_uPunctuation);
		p.SetColonPrefix(r.m_uPunctuation);
		p.SetSemicolonPrefix(r.m_uPunctuation);
		p.SetEllipsisPrefix(r.m_uEllipsis);
		p.SetReplaceTwoDotsWithEllipsis(true);
		p.SetReplaceThreeDotsWithEllipsis(true);
	}
}
