#pragma once
// Typography policies: per-language rules for the space in front of "!",
// "?", ":", ";" and the ellipsis, for dot runs and for stray spaces, applied
// to localised sentences before they are cooked.

#include "Kernel/Platform/oLanguage.h"
#include "Kernel/Strings/oString.h"

class oCLocalPolicy
{
public:
	// A code point rule holding c_uUndefined is not applied; 0 asks for no
	// space; any other value is the space to put there.
	static constexpr unsigned int c_uUndefined = 0xFFFFFFFFu;

	oCLocalPolicy();

	void SetPrimaryQuotes(unsigned int open, unsigned int close)
	{
		m_uPrimaryOpeningQuote = open;
		m_uPrimaryClosingQuote = close;
	}
	void SetInnerQuotesSpace(unsigned int cp) { m_uInnerQuotesSpace = cp; }
	void SetInnerParenthesisSpace(unsigned int cp) { m_uInnerParenthesisSpace = cp; }
	void SetExclamationPrefix(unsigned int cp) { m_uExclamationPrefix = cp; }
	void SetQuestionPrefix(unsigned int cp) { m_uQuestionPrefix = cp; }
	void SetColonPrefix(unsigned int cp) { m_uColonPrefix = cp; }
	void SetSemicolonPrefix(unsigned int cp) { m_uSemicolonPrefix = cp; }
	void SetEllipsisPrefix(unsigned int cp) { m_uEllipsisPrefix = cp; }
	void UndefinePrimaryQuotes() { m_uPrimaryOpeningQuote = m_uPrimaryClosingQuote = c_uUndefined; }
	void UndefineInnerQuotesSpace() { m_uInnerQuotesSpace = c_uUndefined; }
	void UndefineInnerParenthesisSpace() { m_uInnerParenthesisSpace = c_uUndefined; }
	void UndefineExclamationPrefix() { m_uExclamationPrefix = c_uUndefined; }
	void UndefineQuestionPrefix() { m_uQuestionPrefix = c_uUndefined; }
	void UndefineColonPrefix() { m_uColonPrefix = c_uUndefined; }
	void UndefineSemicolonPrefix() { m_uSemicolonPrefix = c_uUndefined; }
	void UndefineEllipsisPrefix() { m_uEllipsisPrefix = c_uUndefined; }
	void SetReplaceTwoDotsWithEllipsis(bool on) { m_bReplaceTwoDots = on; }
	void SetReplaceThreeDotsWithEllipsis(bool on) { m_bReplaceThreeDots = on; }
	void SetRemoveEndingSpaces(bool on) { m_bRemoveEndingSpaces = on; }
	void SetRemoveDuplicateSpaces(bool on) { m_bRemoveDuplicateSpaces = on; }

	unsigned int GetPrimaryOpeningQuote() const { return m_uPrimaryOpeningQuote; }
	unsigned int GetPrimaryClosingQuote() const { return m_uPrimaryClosingQuote; }
	unsigned int GetInnerQuotesSpace() const { return m_uInnerQuotesSpace; }
	unsigned int GetInnerParenthesisSpace() const { return m_uInnerParenthesisSpace; }
	unsigned int GetExclamationPrefix() const { return m_uExclamationPrefix; }
	unsigned int GetQuestionPrefix() const { return m_uQuestionPrefix; }
	unsigned int GetColonPrefix() const { return m_uColonPrefix; }
	unsigned int GetSemicolonPrefix() const { return m_uSemicolonPrefix; }
	unsigned int GetEllipsisPrefix() const { return m_uEllipsisPrefix; }
	bool GetReplaceTwoDotsWithEllipsis() const { return m_bReplaceTwoDots; }
	bool GetReplaceThreeDotsWithEllipsis() const { return m_bReplaceThreeDots; }
	bool GetRemoveEndingSpaces() const { return m_bRemoveEndingSpaces; }
	bool GetRemoveDuplicateSpaces() const { return m_bRemoveDuplicateSpaces; }

	// Rewrites the text in place by the policy's rules (quotes and inner
	// spaces are recorded for users of the policy and not applied).
	void FixText(oCTString<wchar_t>& text) const;

	// The default rules of every language, once at start.
	static void ApplyDefaultPolicies();
	static oCLocalPolicy const& GetLanguagePolicy(oSLanguage::EType language);
	static oCLocalPolicy& GrabLanguagePolicy(oSLanguage::EType language);

private:
	unsigned int m_uPrimaryOpeningQuote;
	unsigned int m_uPrimaryClosingQuote;
	unsigned int m_uInnerQuotesSpace;
	unsigned int m_uInnerParenthesisSpace;
	unsigned int m_uExclamationPrefix;
	unsigned int m_uQuestionPrefix;
	unsigned int m_uColonPrefix;
	unsigned int m_uSemicolonPrefix;
	unsigned int m_uEllipsisPrefix;
	bool m_bReplaceTwoDots;
	bool m_bReplaceThreeDots;
	bool m_bRemoveEndingSpaces;
	bool m_bRemoveDuplicateSpaces;
};

extern oCLocalPolicy g_aLocalPolicies[oSLanguage::Count];
