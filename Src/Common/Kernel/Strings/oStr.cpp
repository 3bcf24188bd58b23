#include "Kernel/Strings/oStr.h"

#include <strings.h>

#include "Kernel/Strings/oString.h"
#include "Kernel/Strings/oSz.h"
#include "Kernel/Strings/oUnicode.h"
#include "Kernel/Containers/oVector.h"

int _oInitEmptyString() { return 0; }
int g_iInitEmptyString = _oInitEmptyString();

template <class T> oCTStr<T> oCTStr<T>::FindFirst(oCTStr const& needle) const
{
	T const* p = oSTStrChar<T>::Search(m_pText, needle.m_pText);
	if (!p) return oCTStr();
	uint32_t at = uint32_t(p - m_pText);
	if (at >= GetLength()) return oCTStr();
	return oCTStr(p, m_pText, GetLength() - at, IsConst(), true);
}

template <class T> oCTStr<T> oCTStr<T>::FindFirst(T ch) const
{
	uint32_t at = FindFirstIndex(ch);
	if (at == c_uStrNotFound) return oCTStr();
	return oCTStr(m_pText + at, m_pText, GetLength() - at, IsConst(), true);
}

template <class T> oCTStr<T> oCTStr<T>::FindLast(oCTStr const& needle) const
{
	uint32_t n = needle.GetLength(), l = GetLength();
	if (n > l) return oCTStr();
	for (uint32_t i = l - n + 1; i > 0; --i)
		if (memcmp(m_pText + i - 1, needle.m_pText, n * sizeof(T)) == 0)
		{
			if (i - 1 == l) return oCTStr();
			return oCTStr(m_pText + i - 1, m_pText, l - (i - 1), IsConst(), true);
		}
	return oCTStr();
}

template <class T> oCTStr<T> oCTStr<T>::FindLast(T ch) const
{
	uint32_t at = FindLastIndex(ch);
	if (at == c_uStrNotFound) return oCTStr();
	return oCTStr(m_pText + at, m_pText, GetLength() - at, IsConst(), true);
}

template <class T> uint32_t oCTStr<T>::FindFirstIndex(oCTStr const& needle) const
{
	T const* p = oSTStrChar<T>::Search(m_pText, needle.m_pText);
	if (!p) return c_uStrNotFound;
	uint32_t at = uint32_t(p - m_pText);
	return at < GetLength() || (at == 0 && needle.GetLength() == 0) ? at : c_uStrNotFound;
}

template <class T> uint32_t oCTStr<T>::FindFirstIndexInsensitive(oCTStr const& needle) const
{
	T const* p = oStrIStr(m_pText, needle.m_pText);
	return p ? uint32_t(p - m_pText) : c_uStrNotFound;
}

template <class T> uint32_t oCTStr<T>::FindFirstIndexInsensitive(T ch) const
{
	T needle[2] = {ch, 0};
	T const* p = oStrIStr(m_pText, needle);
	return p ? uint32_t(p - m_pText) : c_uStrNotFound;
}

template <class T> static bool oStrSameInsensitive(T const* a, T const* b, uint32_t n)
{
	for (uint32_t i = 0; i < n; ++i)
		if (oChrToLower(a[i]) != oChrToLower(b[i])) return false;
	return true;
}

template <class T> bool oCTStr<T>::EqualsInsensitive(oCTStr const& o) const
{
	return GetLength() == o.GetLength() && oStrSameInsensitive(m_pText, o.m_pText, GetLength());
}

template <class T> bool oCTStr<T>::StartsWithInsensitive(oCTStr const& start) const
{
	uint32_t n = start.GetLength();
	return n <= GetLength() && oStrSameInsensitive(m_pText, start.m_pText, n);
}

template <class T> bool oCTStr<T>::EndsWithInsensitive(oCTStr const& end) const
{
	uint32_t n = end.GetLength(), l = GetLength();
	return n <= l && oStrSameInsensitive(m_pText + l - n, end.m_pText, n);
}

template <class T> bool oCTStr<T>::CopyTo(T* buffer, uint32_t size) const
{
	if (size == 0) return false;
	uint32_t l = GetLength();
	if (l < size)
	{
		memcpy(buffer, m_pText, l * sizeof(T));
		buffer[l] = 0;
		return true;
	}
	memcpy(buffer, m_pText, (size - 1) * sizeof(T));
	buffer[size - 1] = 0;
	return false;
}

template <class T> void oCTStr<T>::CopyRangeTo(uint32_t start, uint32_t count, oCTString<T>& out) const
{
	uint32_t l = GetLength();
	if (start >= l)
	{
		out.Clear();
		return;
	}
	uint32_t n = l - start;
	if (count < n) n = count;
	if (&out == static_cast<void const*>(this))
	{
		oCTString<T> tmp(m_pText + start, n);
		out = static_cast<oCTString<T>&&>(tmp);
		return;
	}
	out.Clear();
	out.AddRange(*this, start, n);
}

template <class T> void oCTStr<T>::Replace(oCTStr const& from, oCTStr const& to, oCTString<T>& out) const
{
	uint32_t l = GetLength(), n = from.GetLength();
	if (l == 0) return;
	if (n == 0 || n > l)
	{
		out._AddStr(*this);
		return;
	}
	uint32_t run = 0, i = 0;
	while (i < l)
	{
		if (i + n <= l && memcmp(m_pText + i, from.m_pText, n * sizeof(T)) == 0)
		{
			out.AddRange(*this, run, i - run);
			out._AddStr(to);
			i += n;
			run = i;
		}
		else
			++i;
	}
	out.AddRange(*this, run, l - run);
}

template <class T>
void oCTStr<T>::Split(T separator, oCTVector<oCTString<T>, oCBasicAllocator, 0>& out, bool keepEmpty) const
{
	// Built aside: this view may point into one of the vector's strings.
	oCTVector<oCTString<T>, oCBasicAllocator, 0> parts;
	uint32_t n = GetLength(), cut = 0;
	for (uint32_t i = 0; i <= n; ++i)
	{
		if (i < n && m_pText[i] != separator) continue;
		if (i > cut || keepEmpty) parts.Add().AddRange(*this, cut, i - cut);
		cut = i + 1;
	}
	out.TransferFrom(parts);
}

template <class T> uint32_t oCTStr<T>::ComputeCodepointsCount() const
{
	if constexpr (sizeof(T) == 1)
	{
		uint32_t first = 0, errors = 0;
		return oSUnicode::ComputeLengthFromUtf8(m_pText, wchar_t(0), first, errors);
	}
	else
		return GetLength();
}

template <class T> uint32_t oCTStr<T>::ComputeLengthForCodepointsCount(uint32_t n) const
{
	if constexpr (sizeof(T) == 1)
		return oSUnicode::ComputeCharsCountForUtf8Codepoints(m_pText, n);
	else
		return n < GetLength() ? n : GetLength();
}

template class oCTStr<char>;
template class oCTStr<wchar_t>;
