#pragma once
// Terminated strings and the small string tools around the view and the
// owning string: oCTSz<T> (a never-null pointer to a terminated text), the
// free functions of the string kernel (bounded copy, case-insensitive
// searches, classification, base64, booleans as text), the inline string
// oCTStrChars<T>, the double-terminated string list oCTSzzBlock<T>, the text
// form of device ids (oCVPId) and a few debugging and safety helpers.
//
// Case-insensitive operations fold ASCII letters only.

#include <typeinfo>

#include "Kernel/Strings/oStr.h"
#include "Kernel/Containers/oVector.h"

// --- characters ------------------------------------------------------------

inline char oChrToLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
inline char oChrToUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
inline wchar_t oChrToLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? wchar_t(c + 32) : c; }
inline wchar_t oChrToUpper(wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - 32) : c; }

// The low 8 bits of a wide character.
inline char oChrWideToAscii(wchar_t c) { return char(c & 0xFF); }
// The 8-bit character as a value 0-255.
inline wchar_t oChrAsciiToWide(char c) { return wchar_t(static_cast<unsigned char>(c)); }
// 32-126 and 160-255 map to themselves; 256-383 give their plain ASCII
// letter (Ł gives L) when there is one; everything else gives the fallback.
char oChrUnicodeToAscii(uint32_t codepoint, char fallback);
bool oChrIsQuote(uint32_t codepoint);

// --- terminated-text functions (both widths) -------------------------------

// Copies min(length of source, n) characters and a terminator (the
// destination holds n + 1).
char* oStrNCpy(char* destination, char const* source, uint32_t n);
wchar_t* oStrNCpy(wchar_t* destination, wchar_t const* source, uint32_t n);
// First character equal to ch ignoring case, or null; ch = 0 finds the
// terminator.
char const* oStrIChr(char const* text, char ch);
wchar_t const* oStrIChr(wchar_t const* text, wchar_t ch);
// First occurrence of the needle ignoring case, or null; an empty needle is
// never found.
char const* oStrIStr(char const* text, char const* needle);
wchar_t const* oStrIStr(wchar_t const* text, wchar_t const* needle);
// As oStrIStr over the first n characters of the needle (all of it when n is
// 0 or the needle is shorter).
char const* oStrNIStr(char const* text, char const* needle, uint32_t n);
wchar_t const* oStrNIStr(wchar_t const* text, wchar_t const* needle, uint32_t n);
// Where end begins inside text when text ends with it, else null.
char const* oStrEndsWith(char const* text, char const* end);
// h = h * 33 + character, characters taken as signed bytes.
uint32_t oStrHashKey(char const* text);

inline oCTStr<char> const& oBoolToString(bool b) { return b ? c_sTrue : c_sFalse; }

// --- base64 (RFC 4648 alphabet, "=" padding) --------------------------------

extern char const c_acBase64EncodingTable[65];
extern uint32_t const c_auBase64ModTable[3];

inline uint32_t oBase64EncodeLengthRequired(uint32_t n) { return (n + 2) / 3 * 4; }
// Writes (n + 2) / 3 * 4 characters, no terminator.
void oBase64Encode(void const* data, uint32_t n, char* buffer, uint32_t& outLength);
// n / 4 * 3, minus one for each "=" among the last two characters.
uint32_t oBase64DecodeLengthRequired(char const* text, uint32_t n);
// Decodes groups of four characters into buffer (of at least
// oBase64DecodeLengthRequired bytes). Refuses, with false and outLength 0, a
// length that is not a multiple of 4 and any character outside the alphabet;
// "=" is accepted only as the padding of the last group. errorPos, when
// given, receives the offset of the first offending character.
bool oBase64Decode(char const* text, uint32_t n, void* buffer, uint32_t& outLength, uint32_t* errorPos = nullptr);

// --- oCTSz ------------------------------------------------------------------

template <class T> class oCTSz
{
public:
	oCTSz() : m_psz(oSTStrChar<T>::Empty()) {}
	oCTSz(T const* s) : m_psz(s && s[0] ? s : oSTStrChar<T>::Empty()) {}
	oCTSz(T const* s, T const* /*ignored*/) : m_psz(s) {}
	oCTSz& operator=(T const* s)
	{
		m_psz = s;
		return *this;
	}

	T const* Sz() const { return m_psz; }
	operator T const*() const { return m_psz; }
	T operator[](uint32_t i) const { return m_psz[i]; }
	oCTSz operator+(uint32_t n) const { return oCTSz(m_psz + n); }
	bool IsEmpty() const { return m_psz[0] == 0; }
	bool IsNotEmpty() const { return m_psz[0] != 0; }
	uint32_t GetLength() const { return oSTStrChar<T>::Length(m_psz); }

	bool Equals(T const* s) const { return oSTStrChar<T>::Compare(m_psz, s) == 0; }
	bool Equals(oCTSz const& s) const { return Equals(s.m_psz); }
	bool operator==(T const* s) const { return Equals(s); }
	bool operator!=(T const* s) const { return !Equals(s); }
	bool operator==(oCTSz const& s) const { return Equals(s.m_psz); }
	bool operator!=(oCTSz const& s) const { return !Equals(s.m_psz); }
	bool IsIdentical(T const* s) const { return Equals(s); }
	bool EqualsN(T const* s, uint32_t n) const;
	bool EqualsInsensitive(T const* s) const { return CompareInsensitive(s) == 0; }
	bool IsIdenticalInsensitive(T const* s) const { return CompareInsensitive(s) == 0; }
	int Compare(T const* s) const { return oSTStrChar<T>::Compare(m_psz, s); }
	int CompareInsensitive(T const* s) const;
	bool IsLess(oCTSz const& o) const { return Compare(o.m_psz) < 0; }

	oCTSz FindFirst(T ch) const;
	bool StartsWith(T ch) const { return m_psz[0] == ch; }
	bool StartsWith(T const* s) const;
	bool StartsWith(oCTSz const& s) const { return StartsWith(s.m_psz); }
	bool StartsWith(oCTStr<T> const& v) const;
	bool Contains(T ch) const;
	bool Contains(T const* s) const { return oSTStrChar<T>::Search(m_psz, s) != nullptr; }
	bool ContainsInsensitive(T ch) const { return ch != 0 && oStrIChr(m_psz, ch) != nullptr; }
	bool ContainsInsensitive(T const* s) const { return oStrIStr(m_psz, s) != nullptr; }
	bool ContainsOnly(T ch) const;
	// Every blank-separated word of the request occurs in the text, ignoring
	// case; a request without words matches.
	bool MatchesRequestString(T const* request) const;
	// The text from the first separator-delimited field equal to value, or the
	// empty text.
	oCTSz FindFirstSplitEqual(T const* value, T separator) const;
	bool IsLatinPrintable() const;
	uint32_t GetFirstNonLatinPrintableCharacterIndex() const;

	// Number scanning (see oFormat.h for the rules).
	int Scan(T const* format, ...) const;
	int ScanInt(bool* ok = nullptr) const;
	unsigned ScanUInt(bool* ok = nullptr) const;
	float ScanFloat(bool* ok = nullptr) const;
	int ScanHexaInt(bool* ok = nullptr) const;
	unsigned ScanHexaUInt(bool* ok = nullptr) const;
	void* ScanPtr(bool* ok = nullptr) const;

	static void Swap(oCTSz& a, oCTSz& b)
	{
		T const* p = a.m_psz;
		a.m_psz = b.m_psz;
		b.m_psz = p;
	}

private:
	T const* m_psz;
};

typedef oCTSz<char> oCSz;
typedef oCTSz<wchar_t> oCSzW;

template <class T> inline oCTStr<T>::oCTStr(oCTSz<T> const& s) : oCTStr(s.Sz(), s.Sz(), s.GetLength(), false, true) {}
template <class T> inline bool oCTStr<T>::Equals(oCTSz<T> const& s) const { return Equals(s.Sz()); }

// --- oCTStrChars: up to four characters held inline ---------------------------
// Its view points into the object itself, so unlike the other strings it
// must not be relocated bytewise.

template <class T> class oCTStrChars : public oCTStr<T>
{
public:
	oCTStrChars() : oCTStr<T>(m_aBuffer, m_aBuffer, 0, false, true), m_aBuffer{} {}
	explicit oCTStrChars(T a) : oCTStrChars() { Set(a); }
	oCTStrChars(T a, T b) : oCTStrChars() { Set(a, b); }
	oCTStrChars(T a, T b, T c) : oCTStrChars() { Set(a, b, c); }
	oCTStrChars(T a, T b, T c, T d) : oCTStrChars() { Set(a, b, c, d); }
	oCTStrChars(oCTStrChars const& o) : oCTStrChars() { _Set(o.m_aBuffer, o.GetLength()); }
	oCTStrChars& operator=(oCTStrChars const& o)
	{
		_Set(o.m_aBuffer, o.GetLength());
		return *this;
	}

	void Set(T a)
	{
		T s[1] = {a};
		_Set(s, 1);
	}
	void Set(T a, T b)
	{
		T s[2] = {a, b};
		_Set(s, 2);
	}
	void Set(T a, T b, T c)
	{
		T s[3] = {a, b, c};
		_Set(s, 3);
	}
	void Set(T a, T b, T c, T d)
	{
		T s[4] = {a, b, c, d};
		_Set(s, 4);
	}
	void Clear()
	{
		for (T& c : m_aBuffer) c = 0;
		this->m_pText = m_aBuffer;
		this->m_uWord &= ~c_uStrLengthMask;
	}

private:
	void _Set(T const* s, uint32_t n)
	{
		for (uint32_t i = 0; i < 5; ++i) m_aBuffer[i] = i < n ? s[i] : T(0);
		this->m_pText = m_aBuffer;
		this->m_uWord = (this->m_uWord & ~c_uStrLengthMask) | n;
	}
	T m_aBuffer[5];
};

// --- oCTSzzBlock: a list of terminated strings ending with one more terminator

// A static run of zeros: the text of every empty block.
extern int const c_iSzzBlockEmptyStringBuffer[2];

template <class T> class oCTSzzBlock
{
public:
	bool IsEmpty() const { return m_vBlock.IsEmpty(); }
	// The block, or a static empty block.
	T const* Szz() const
	{
		return m_vBlock.IsEmpty() ? reinterpret_cast<T const*>(c_iSzzBlockEmptyStringBuffer) : m_vBlock.GetData();
	}
	uint32_t GetLength() const { return m_vBlock.GetLength(); }
	// Characters of a block up to and including its two final terminators
	// (an empty block, a lone pair of terminators, gives 2).
	static uint32_t ComputeBlockLength(T const* block)
	{
		uint32_t n = 0;
		if (block[0] == 0) return 2;
		for (;;)
		{
			while (block[n]) ++n;
			++n; // the string's terminator
			if (block[n] == 0) return n + 1;
		}
	}
	void CopyFromBlock(T const* block)
	{
		m_vBlock.Clear();
		if (block[0] == 0) return;
		uint32_t n = ComputeBlockLength(block);
		m_vBlock.InsertCopyRange(0, block, n);
	}
	void InsertLastString(oCTStr<T> const& s)
	{
		uint32_t n = s.GetLength();
		if (m_vBlock.IsEmpty())
			m_vBlock.SetLength(n + 2);
		else
			m_vBlock.SetLength(m_vBlock.GetLength() + n + 1);
		T* end = m_vBlock.GetData() + m_vBlock.GetLength();
		if (n) memcpy(end - n - 2, s.GetPtr(), n * sizeof(T));
		end[-2] = 0;
		end[-1] = 0;
	}
	void InsertLastBlock(T const* block)
	{
		if (!m_vBlock.IsEmpty() && block >= m_vBlock.GetData() && block < m_vBlock.GetData() + m_vBlock.GetLength())
		{
			oCTSzzBlock copy;
			copy.CopyFromBlock(block);
			InsertLastBlock(copy.Szz());
			return;
		}
		for (T const* p = block; *p;)
		{
			oCTStr<T> s(p);
			InsertLastString(s);
			p += s.GetLength() + 1;
		}
	}
	void Clear() { m_vBlock.Clear(); }

private:
	oCTVector<T, oCBasicAllocator, 0> m_vBlock;
};

typedef oCTSzzBlock<char> oCSzzBlock;
typedef oCTSzzBlock<wchar_t> oCSzzBlockW;
extern char const* const _c_szzaEmpty;
extern wchar_t const* const _c_szzwEmpty;

// --- device vendor and product ids ----------------------------------------------

struct oCVPId
{
	uint16_t m_u16VendorId = 0;
	uint16_t m_u16ProductId = 0;
};

template <class T, class C> struct oSTStringFormat;
class oITypeFormatParam;
// "[vvvv|pppp]" in lower-case hexadecimal.
template <class C> struct oSTStringFormat<oCVPId, C>
{
	static void Format(oCVPId const& id, oCTString<C>& out, oITypeFormatParam& param);
};

// --- debugging and safety ----------------------------------------------------

// Null, all ones, 0xFEEEFEEE and every address below 128.
bool __oIsSpecialAddress(void const* p);
inline void __oCheckPtrTarget(void const*) {}
inline void __oCheckPtrAddress(void const*) {}
inline void _oCheckArrayIndex(uint32_t, uint32_t) {}
// Reached only through caller errors (an index beyond a container's length):
// stops the program at once.
[[noreturn]] void* __oGetNullRef();
[[noreturn]] void oCrashNow();
extern void* (*g_pfForceUseDummy)(void const*);
void* _oForceUse(void const* p);

namespace oRtti
{
	char const* GetTypeIdentifier(std::type_info const& type);
	// Allocated by the demangler; release with FreeTypeName.
	char* GetTypeName(std::type_info const& type);
	void FreeTypeName(char* name);
} // namespace oRtti

// Start-up hook of the context stack (priority 3000): does nothing.
void _oInitTermMainContextStackInfoFeed(bool start);

// A placeholder regular expression: it matches nothing.
class oCRegExp
{
public:
	oCRegExp() {}
	explicit oCRegExp(oCTStr<char> const&) {}
	void Clear() {}
	bool IsValid() const { return false; }
	bool Match(oCTStr<char> const&) const { return false; }
	bool Match(oCTStr<char> const&, uint32_t&, uint32_t&) const { return false; }
};
