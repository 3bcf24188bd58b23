#pragma once
// oCTString<T>: the engine's owning, growable string (T = char or wchar_t).
//
// It is a view (oCTStr<T>) plus a 32-bit capacity. While the view's const bit
// is set the string points at static text it does not own (a literal, the
// shared empty text) with capacity 0, and copies that text into a buffer of
// its own, of at least 15 characters, on the first change. An own buffer
// grows to the larger of twice its capacity and the request, at most
// c_uStrMaxLength characters. The text always ends with a terminator.
//
// The object holds no pointer into itself, so containers may relocate it
// with a bytewise move.

#include <cstdarg>

#include "Kernel/Strings/oStr.h"

template <class T> class oCTBuffer;

template <class T> struct oSTStrOtherChar;
template <> struct oSTStrOtherChar<char>
{
	typedef wchar_t Type;
};
template <> struct oSTStrOtherChar<wchar_t>
{
	typedef char Type;
};

template <class T> class oCTString : public oCTStr<T>
{
	typedef oCTStr<T> Base;

public:
	typedef typename oSTStrOtherChar<T>::Type OtherChar;
	static constexpr uint32_t c_uMinCapacity = 15;

	// --- construction -------------------------------------------------------
	oCTString() : Base(oSTStrChar<T>::Empty(), oSTStrChar<T>::Empty(), 0, true, false), m_uCapacity(0) {}
	oCTString(T const* s) : oCTString() { _AssignCopy(s, oSTStrChar<T>::Length(s)); }
	oCTString(T const* s, uint32_t length) : oCTString() { _AssignCopy(s, length); }
	oCTString(Base const& v) : oCTString() { _Assign(v); }
	oCTString(oCTString const& s) : oCTString() { _Assign(s); }
	oCTString(oCTString&& s) noexcept : Base(s), m_uCapacity(s.m_uCapacity)
	{
		this->m_uWord &= ~c_uStrPureFlag;
		s._Forget();
	}
	oCTString(Base const& a, Base const& b) : oCTString() { _Assign(a, b); }
	oCTString(T const* a, T const* b) : oCTString() { _Assign(Base(a), Base(b)); }
	explicit oCTString(oCTStr<OtherChar> const& v) : oCTString() { _AddStr(v); }
	~oCTString()
	{
		if (!this->IsConst()) _FreeBuffer();
	}

	oCTString& operator=(oCTString const& s)
	{
		if (this != &s) _Assign(s);
		return *this;
	}
	oCTString& operator=(oCTString&& s) noexcept
	{
		if (this != &s)
		{
			if (!this->IsConst()) _FreeBuffer();
			this->m_pText = s.m_pText;
			this->m_uWord = s.m_uWord & ~c_uStrPureFlag;
			m_uCapacity = s.m_uCapacity;
			s._Forget();
		}
		return *this;
	}
	oCTString& operator=(Base const& v)
	{
		_Assign(v);
		return *this;
	}
	// A terminated text is never known to be static: it is always copied.
	oCTString& operator=(T const* s)
	{
		_AssignCopy(s, oSTStrChar<T>::Length(s));
		return *this;
	}
	oCTString& operator=(oCTStr<OtherChar> const& v)
	{
		_Assign(v);
		return *this;
	}
	void Set(Base const& v) { _Assign(v); }
	void Set(Base const& a, Base const& b) { _Assign(a, b); }
	void Set(Base const* const* views, uint32_t count) { _Assign(views, count); }
	void Set(Base const* views, uint32_t count) { _Assign(views, count); }

	// --- buffer management --------------------------------------------------
	uint32_t GetCapacity() const { return m_uCapacity; }
	T* GetBuffer() { return const_cast<T*>(this->m_pText); }
	// Makes room for n characters and returns the writable buffer (the length
	// is not changed); n = 0 releases the buffer and returns null.
	T* Resize(uint32_t n);
	T* _Grow(uint32_t n);
	T* UnConstBuffer();
	T* UnConstBufferIfNeeded() { return this->IsConst() ? UnConstBuffer() : GetBuffer(); }
	void Clear() { Resize(0); }
	void ReduceLength(uint32_t n);
	// Sets the length after writing into the buffer; a terminator is written.
	void _SetLength(uint32_t n)
	{
		this->m_uWord = (this->m_uWord & ~c_uStrLengthMask) | n;
		GetBuffer()[n] = 0;
	}
	static void Swap(oCTString& a, oCTString& b)
	{
		Base::Swap(a, b);
		uint32_t c = a.m_uCapacity;
		a.m_uCapacity = b.m_uCapacity;
		b.m_uCapacity = c;
	}

	// --- assignment ---------------------------------------------------------
	void _Assign(Base const& v);
	void _Assign(Base const& a, Base const& b);
	void _Assign(Base const* const* views, uint32_t count);
	void _Assign(Base const* views, uint32_t count);
	void _Assign(oCTStr<OtherChar> const& v)
	{
		Resize(0);
		_AddStr(v);
	}
	void _AssignCopy(T const* s, uint32_t length);

	// --- appending ----------------------------------------------------------
	void _AddStr(Base const& v)
	{
		uint32_t n = v.GetLength(), length = this->GetLength();
		// Room in an own buffer: copy at once. A view of this string's own text
		// ends at or before the old end, so the copy cannot overlap it.
		if (!this->IsConst() && length != 0 && n <= m_uCapacity - length)
		{
			T* p = GetBuffer();
			memcpy(p + length, v.GetPtr(), n * sizeof(T));
			p[length + n] = 0;
			this->m_uWord += n;
			return;
		}
		_AddStrSlow(v);
	}
	void _AddStr(oCTStr<OtherChar> const& v);
	void _AddChar(T ch)
	{
		uint32_t n = this->GetLength();
		if (n < m_uCapacity) // a const string has capacity 0
		{
			T* p = GetBuffer();
			p[n] = ch;
			p[n + 1] = 0;
			++this->m_uWord;
			return;
		}
		_AddCharSlow(ch);
	}
	void _AddChar(OtherChar ch) { _AddChar(_Convert(ch)); }
	oCTString& operator+=(Base const& v)
	{
		_AddStr(v);
		return *this;
	}
	oCTString& operator+=(T const* s)
	{
		_AddStr(Base(s));
		return *this;
	}
	oCTString& operator+=(T ch)
	{
		_AddChar(ch);
		return *this;
	}
	oCTString& operator+=(oCTStr<OtherChar> const& v)
	{
		_AddStr(v);
		return *this;
	}
	// Appends count characters of v from start; v need not be terminated.
	void AddRange(Base const& v, uint32_t start, uint32_t count);
	// Replaces the text by the strings joined by the separator.
	void Concat(T separator, oCTString const* strings, uint32_t count);
	void Concat(T separator, oCTBuffer<oCTString const> const& strings);
	void Concat(T separator, oCTBuffer<oCTString> const& strings);
	// Decodes UTF-8 text and appends it (replacement as in oSUnicode); returns
	// the number of failures and stores the first failure's byte offset.
	uint32_t AddUtf8(oCTStr<char> const& utf8, T replacement = T('?'), uint32_t* firstError = nullptr);
	// Lower-case hexadecimal, two digits per byte of the argument's type.
	template <class I> void AddHexadecimal(I value)
	{
		static_assert(sizeof(I) == 1 || sizeof(I) == 2 || sizeof(I) == 4 || sizeof(I) == 8);
		if constexpr (std::is_pointer_v<I>)
			_AddHexadecimal(uint64_t(reinterpret_cast<uintptr_t>(value)), 16);
		else
			_AddHexadecimal(uint64_t(std::make_unsigned_t<I>(value)), uint32_t(sizeof(I) * 2));
	}
	void _AddHexadecimal(uint64_t value, uint32_t digits);
	// printf-style formatting appended to the text.
	void AddPrint(T const* format, ...);
	void AddPrintArgs(T const* format, va_list args);
	// Sets the length to 0 (keeping the buffer), then AddPrint.
	void Print(T const* format, ...);
	void PrintArgs(T const* format, va_list args);
	// Two letters per byte ('a' + low nibble, 'a' + high nibble) and back.
	void EncodeSimple16(oCTStr<T> const& v);
	void DecodeSimple16(oCTStr<T> const& v);

	// --- removing and replacing ---------------------------------------------
	void Remove(uint32_t i) { RemoveRange(i, 1); }
	void RemoveRange(uint32_t start, uint32_t count);
	uint32_t RemoveAny(T ch);
	typedef bool (*MatchFunc)(T const* position, T const* needle, uint32_t needleLength);
	// Removes every non-overlapping occurrence of the needle; an empty needle
	// removes nothing.
	uint32_t _RemoveAny(Base const& needle, MatchFunc match);
	uint32_t RemoveAny(Base const& needle) { return _RemoveAny(needle, &_MatchExact); }
	uint32_t RemoveAnyInsensitive(Base const& needle) { return _RemoveAny(needle, &_MatchInsensitive); }
	uint32_t Replace(T from, T to);
	// Replaces every non-overlapping occurrence; an empty from-text replaces
	// nothing and returns 0.
	uint32_t Replace(Base const& from, Base const& to);
	void ReplaceEnd(uint32_t oldLength, Base const& newEnd);
	bool RemoveEndIfIs(Base const& end);
	bool ReplaceEndIfIs(Base const& oldEnd, Base const& newEnd);
	void ReduceToCodepointsCount(uint32_t n);
	void TrimRight(T ch);
	oCTString SubStr(uint32_t start, uint32_t count = c_uStrMaxLength) const;
	void ToLower();
	void ToUpper();
	// Whether the text holds only characters that file paths accept.
	bool SelfCheck() const;

	static bool _MatchExact(T const* p, T const* needle, uint32_t n);
	static bool _MatchInsensitive(T const* p, T const* needle, uint32_t n);

private:
	static T _Convert(OtherChar ch);
	void _AddCharSlow(T ch);
	void _AddStrSlow(Base const& v);
	void _FreeBuffer();
	void _Forget()
	{
		this->m_pText = oSTStrChar<T>::Empty();
		this->m_uWord = c_uStrConstFlag;
		m_uCapacity = 0;
	}
	// How many of extra characters may still be appended.
	uint32_t _Room(uint32_t extra) const
	{
		uint32_t n = this->GetLength();
		return extra > c_uStrMaxLength - n ? c_uStrMaxLength - n : extra;
	}

	uint32_t m_uCapacity;
};

typedef oCTString<char> oCString;
typedef oCTString<wchar_t> oCStringW;
