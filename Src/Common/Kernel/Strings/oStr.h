#pragma once
// oCTStr<T>: the engine's non-owning string view (T = char for UTF-8 text,
// wchar_t for one 32-bit code point per element), and oCTStrLiteral<T>, the
// view form of a string literal.
//
// A view is { text pointer; 32-bit word }. The word holds the length in bits
// 0-29, "const" in bit 30 (the text outlives every string that may refer to
// it, so owning strings may share it) and "pure" in bit 31 (a stand-alone
// view; owning and shared strings deriving from the view keep it clear).
// The pointer is never null: empty views point at the shared empty text.
// A view never allocates and never frees.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <type_traits>

#include "Kernel/Runtime/oAssert.h"

template <class T> class oCTString;
template <class T> class oCTSz;
class oCBasicAllocator;
template <class T, class Alloc, unsigned Align> class oCTVector;

constexpr uint32_t c_uStrLengthMask = 0x3FFFFFFFu;
constexpr uint32_t c_uStrConstFlag = 0x40000000u;
constexpr uint32_t c_uStrPureFlag = 0x80000000u;
constexpr uint32_t c_uStrMaxLength = c_uStrLengthMask;
constexpr uint32_t c_uStrNotFound = 0xFFFFFFFFu;

// The shared empty texts. Constant-initialised, so they are valid before any
// dynamic static initialiser runs.
inline constexpr char c_aszaEmptyText[1] = {0};
inline constexpr wchar_t c_aszwEmptyText[1] = {0};
inline constexpr char const* c_szaEmpty = c_aszaEmptyText;
inline constexpr wchar_t const* c_szwEmpty = c_aszwEmptyText;

// Character helpers shared by the string templates.
template <class T> struct oSTStrChar;
template <> struct oSTStrChar<char>
{
	static constexpr char const* Empty() { return c_aszaEmptyText; }
	static constexpr uint32_t Length(char const* s) { return uint32_t(__builtin_strlen(s)); }
	static int Compare(char const* a, char const* b) { return strcmp(a, b); }
	static char const* Search(char const* text, char const* needle) { return strstr(text, needle); }
};
template <> struct oSTStrChar<wchar_t>
{
	static constexpr wchar_t const* Empty() { return c_aszwEmptyText; }
	static constexpr uint32_t Length(wchar_t const* s)
	{
		uint32_t n = 0;
		while (s[n]) ++n;
		return n;
	}
	static int Compare(wchar_t const* a, wchar_t const* b) { return wcscmp(a, b); }
	static wchar_t const* Search(wchar_t const* text, wchar_t const* needle) { return wcsstr(text, needle); }
};

template <class T> class oCTStr
{
public:
	typedef T Char;

	// --- construction -------------------------------------------------------
	constexpr oCTStr() : m_pText(oSTStrChar<T>::Empty()), m_uWord(c_uStrConstFlag | c_uStrPureFlag) {}
	constexpr oCTStr(T const* s) : oCTStr(s, oSTStrChar<T>::Length(s), false, true) {}
	constexpr oCTStr(T const* s, uint32_t length) : oCTStr(s, length, false, true) {}
	constexpr oCTStr(T const* s, bool isConst, bool isPure) : oCTStr(s, oSTStrChar<T>::Length(s), isConst, isPure) {}
	// An empty text is replaced by the shared one; a text given with a length
	// is kept even when it starts with a 0 (binary data), so no view ever
	// claims characters beyond the one-character shared text.
	constexpr oCTStr(T const* s, uint32_t length, bool isConst, bool isPure)
		: m_pText(s[0] == 0 && length == 0 ? oSTStrChar<T>::Empty() : s),
		  m_uWord((length & c_uStrLengthMask) | (isConst ? c_uStrConstFlag : 0u) | (isPure ? c_uStrPureFlag : 0u))
	{
	}
	// Stores the pointer as given, without the empty-text substitution.
	constexpr oCTStr(T const* s, T const* /*ignored*/, uint32_t length, bool isConst, bool isPure)
		: m_pText(s),
		  m_uWord((length & c_uStrLengthMask) | (isConst ? c_uStrConstFlag : 0u) | (isPure ? c_uStrPureFlag : 0u))
	{
	}
	oCTStr(oCTSz<T> const& s); // defined in oSz.h
	// From a standard library string (or anything with data() and size() of T).
	template <class S,
		class = std::enable_if_t<!std::is_base_of_v<oCTStr, S> &&
								 std::is_convertible_v<decltype(std::declval<S const&>().data()), T const*> &&
								 std::is_convertible_v<decltype(std::declval<S const&>().size()), size_t>>>
	oCTStr(S const& s) : oCTStr(s.data(), uint32_t(s.size()), false, true)
	{
	}
	// A copy keeps the source's const bit and is always pure.
	constexpr oCTStr(oCTStr const& o) : m_pText(o.m_pText), m_uWord((o.m_uWord & ~c_uStrPureFlag) | c_uStrPureFlag) {}
	constexpr oCTStr& operator=(oCTStr const& o)
	{
		m_pText = o.m_pText;
		m_uWord = o.m_uWord | c_uStrPureFlag;
		return *this;
	}

	// --- accessors ----------------------------------------------------------
	constexpr oCTStr const& Str() const { return *this; }
	constexpr uint32_t GetLength() const { return m_uWord & c_uStrLengthMask; }
	constexpr bool IsEmpty() const { return GetLength() == 0; }
	constexpr bool IsNotEmpty() const { return GetLength() != 0; }
	constexpr T const* GetPtr() const { return m_pText; }
	constexpr T const* Sz() const { return m_pText; }
	constexpr T GetFirst() const { return m_pText[0]; }
	constexpr T GetLast() const { return (*this)[GetLength() - 1]; }
	constexpr T GetAt(uint32_t i) const { return (*this)[i]; }
	constexpr T operator[](uint32_t i) const
	{
		oASSERT(i < GetLength());
		return m_pText[i];
	}
	constexpr T const* begin() const { return m_pText; }
	constexpr T const* end() const { return m_pText + GetLength(); }
	constexpr bool IsConst() const { return (m_uWord & c_uStrConstFlag) != 0; }
	constexpr bool IsPure() const { return (m_uWord & c_uStrPureFlag) != 0; }
	constexpr uint32_t _GetWord() const { return m_uWord; }
	void _SetConst(bool b) { m_uWord = b ? (m_uWord | c_uStrConstFlag) : (m_uWord & ~c_uStrConstFlag); }
	void _SetEmpty()
	{
		m_pText = oSTStrChar<T>::Empty();
		m_uWord = (m_uWord & c_uStrPureFlag) | c_uStrConstFlag;
	}

	// --- equality -----------------------------------------------------------
	bool Equals(oCTStr const& o) const
	{
		uint32_t n = GetLength();
		return n == o.GetLength() && (n == 0 || memcmp(m_pText, o.m_pText, n * sizeof(T)) == 0);
	}
	// Against a terminated text: a full comparison to the terminators.
	bool Equals(T const* s) const { return oSTStrChar<T>::Compare(m_pText, s) == 0; }
	bool Equals(oCTSz<T> const& s) const; // oSz.h
	bool operator==(oCTStr const& o) const { return Equals(o); }
	bool operator!=(oCTStr const& o) const { return !Equals(o); }
	bool operator==(T const* s) const { return Equals(s); }
	bool operator!=(T const* s) const { return !Equals(s); }

	// --- sub-views ----------------------------------------------------------
	oCTStr operator+(uint32_t n) const
	{
		if (n >= GetLength()) return oCTStr();
		return oCTStr(m_pText + n, m_pText, GetLength() - n, IsConst(), true);
	}
	oCTStr operator+(int n) const { return *this + uint32_t(n); }
	oCTStr& operator+=(uint32_t n)
	{
		if (n >= GetLength())
			_SetEmpty();
		else
		{
			m_pText += n;
			m_uWord -= n;
		}
		return *this;
	}
	oCTStr& operator+=(int n) { return *this += uint32_t(n); }
	oCTStr& operator++() { return *this += 1u; }

	oCTStr FindFirst(oCTStr const& needle) const;
	oCTStr FindFirst(T ch) const;
	oCTStr FindLast(oCTStr const& needle) const;
	oCTStr FindLast(T ch) const;

	uint32_t FindFirstIndex(oCTStr const& needle) const;
	uint32_t FindFirstIndex(T ch) const
	{
		for (uint32_t i = 0, n = GetLength(); i < n; ++i)
			if (m_pText[i] == ch) return i;
		return c_uStrNotFound;
	}
	uint32_t FindFirstIndexInsensitive(oCTStr const& needle) const;
	uint32_t FindFirstIndexInsensitive(T ch) const;
	uint32_t FindLastIndex(T ch) const
	{
		for (uint32_t i = GetLength(); i > 0; --i)
			if (m_pText[i - 1] == ch) return i - 1;
		return c_uStrNotFound;
	}
	bool Contains(T ch) const { return FindFirstIndex(ch) != c_uStrNotFound; }

	bool StartsWith(oCTStr const& start) const
	{
		uint32_t n = start.GetLength();
		return n <= GetLength() && (n == 0 || memcmp(m_pText, start.m_pText, n * sizeof(T)) == 0);
	}
	bool EndsWith(oCTStr const& end) const
	{
		uint32_t n = end.GetLength(), l = GetLength();
		return n <= l && (n == 0 || memcmp(m_pText + l - n, end.m_pText, n * sizeof(T)) == 0);
	}
	bool EndsWith(T ch) const { return GetLength() != 0 && GetLast() == ch; }
	// ASCII letters compare without regard to case.
	bool EqualsInsensitive(oCTStr const& o) const;
	bool StartsWithInsensitive(oCTStr const& start) const;
	bool EndsWithInsensitive(oCTStr const& end) const;

	// --- copies and transformations ----------------------------------------
	// Copies into buffer of size characters; false (and a cut copy) when the
	// whole text and its terminator do not fit.
	bool CopyTo(T* buffer, uint32_t size) const;
	void CopyRangeTo(uint32_t start, uint32_t count, oCTString<T>& out) const;
	// Appends the text with every occurrence of from replaced by to. An empty
	// from-text matches nothing: the text is appended unchanged.
	void Replace(oCTStr const& from, oCTStr const& to, oCTString<T>& out) const;
	// Clears the vector and fills it with the runs between separators; empty
	// runs are kept only with keepEmpty ('a,,b' gives a, b or a, '', b).
	void Split(T separator, oCTVector<oCTString<T>, oCBasicAllocator, 0>& out, bool keepEmpty = false) const;

	uint32_t ComputeCodepointsCount() const;
	uint32_t ComputeLengthForCodepointsCount(uint32_t n) const;
	bool ContainsMoreCodepointsThan(uint32_t n) const { return ComputeLengthForCodepointsCount(n) < GetLength(); }

	static void Swap(oCTStr& a, oCTStr& b)
	{
		T const* p = a.m_pText;
		uint32_t w = a.m_uWord;
		a.m_pText = b.m_pText;
		a.m_uWord = b.m_uWord;
		b.m_pText = p;
		b.m_uWord = w;
	}

protected:
	T const* m_pText;
	uint32_t m_uWord;
};

// The view form of a string literal: const and pure.
template <class T> class oCTStrLiteral : public oCTStr<T>
{
public:
	template <size_t N>
	constexpr oCTStrLiteral(T const (&s)[N]) : oCTStr<T>(s, s, uint32_t(N - 1), true, true)
	{
		if (N <= 1) this->m_pText = oSTStrChar<T>::Empty();
	}
};

typedef oCTStr<char> oCStr;
typedef oCTStr<wchar_t> oCStrW;
typedef oCTStrLiteral<char> oCStrLiteral;
typedef oCTStrLiteral<wchar_t> oCStrLiteralW;

// Shared constant views.
inline constexpr oCTStr<char> c_sEmpty{c_aszaEmptyText, c_aszaEmptyText, 0, true, true};
inline constexpr oCTStr<char> c_sEmptyA{c_aszaEmptyText, c_aszaEmptyText, 0, true, true};
inline constexpr oCTStr<wchar_t> c_sEmptyW{c_aszwEmptyText, c_aszwEmptyText, 0, true, true};
inline constexpr oCTStr<char> c_sTrue{"true", "", 4, true, true};
inline constexpr oCTStr<char> c_sFalse{"false", "", 5, true, true};

template <class T> constexpr oCTStr<T> const& oGetEmptyStr();
template <> constexpr oCTStr<char> const& oGetEmptyStr<char>() { return c_sEmptyA; }
template <> constexpr oCTStr<wchar_t> const& oGetEmptyStr<wchar_t>() { return c_sEmptyW; }

// The empty views are constant-initialised; this hook only exists so that
// code ordering its start-up on the empty string has something to name.
int _oInitEmptyString();
extern int g_iInitEmptyString;
