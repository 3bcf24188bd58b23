/*
 * Implements the out-of-line half of a growable string for char and wchar_t, from raw buffer
 * handling up to formatting and search-and-replace. Edits that write in place first obtain a
 * writable buffer through Resize or UnConstBufferIfNeeded, then write characters, then call
 * _SetLength, which stores the length and the terminator. Operations whose sources may be the
 * string itself either copy the source first or build a second string and swap it in. Appends
 * clamp their size with _Room before calling Resize, because growth stops at c_uStrMaxLength and
 * text beyond it is dropped.
 */
#include "Kernel/Strings/oString.h"

#include <cctype>
#include <cstdlib>
#include <cwctype>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Strings/oFormat.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Strings/oSz.h"
#include "Kernel/Strings/oUnicode.h"
#include "Kernel/Containers/oVector.h"

// Buffers come from the engine allocator, aligned on the character size.
namespace oStringStorage
{
	// Capacity counts characters without the terminator, so one more is allocated. The widening to
	// size_t comes before the addition so that it is not done in 32 bits.
	template <class T> static T* Allocate(uint32_t capacity)
	{
		size_t bytes = (size_t(capacity) + 1) * sizeof(T);
		void* p = oCBasicAllocator::Allocate(bytes, alignof(T));
		if (!p) oOutOfMemory(bytes);
		return static_cast<T*>(p);
	}
	// The allocator is told the old block size, so oldCapacity must be the capacity the block was
	// obtained with.
	template <class T> static T* Reallocate(T* p, uint32_t oldCapacity, uint32_t capacity)
	{
		size_t bytes = (size_t(capacity) + 1) * sizeof(T);
		void* q = oCBasicAllocator::Reallocate(p, (size_t(oldCapacity) + 1) * sizeof(T), bytes, alignof(T));
		if (!q) oOutOfMemory(bytes);
		return static_cast<T*>(q);
	}
	template <class T> static void Free(T* p, uint32_t capacity)
	{
		oCBasicAllocator::Deallocate(p, (size_t(capacity) + 1) * sizeof(T), alignof(T));
	}
} // namespace oStringStorage

// Capacity 0 means there is no buffer to return. The pointer, flags and capacity are left as they
// were, so the caller must overwrite them or be destroying the string.
template <class T> void oCTString<T>::_FreeBuffer()
{
	if (m_uCapacity != 0) oStringStorage::Free(GetBuffer(), m_uCapacity);
}

// Enlarges the storage and keeps both text and length; only the const flag and the capacity
// change. The result may be smaller than n when n exceeds c_uStrMaxLength, so callers clamp first
// or read m_uCapacity afterwards. A buffer of 15 asked for 20 becomes 30, and asked for 100
// becomes 100.
template <class T> T* oCTString<T>::_Grow(uint32_t n)
{
	uint32_t length = this->GetLength();
	if (this->IsConst())
	{
		uint32_t capacity = n > c_uMinCapacity ? n : c_uMinCapacity;
		if (capacity > c_uStrMaxLength) capacity = c_uStrMaxLength;
		T* p = oStringStorage::Allocate<T>(capacity);
		// Shared text can be longer than the requested capacity, so no more than fits is copied.
		uint32_t keep = length < capacity ? length : capacity;
		memcpy(p, this->m_pText, keep * sizeof(T));
		p[keep] = 0;
		this->m_pText = p;
		this->m_uWord &= ~c_uStrConstFlag;
		m_uCapacity = capacity;
		return p;
	}
	uint32_t doubled = m_uCapacity * 2u;
	// A doubled value below the old one means the 32-bit multiplication wrapped.
	if (doubled < m_uCapacity) doubled = c_uStrMaxLength;
	uint32_t capacity = doubled > n ? doubled : n;
	if (capacity > c_uStrMaxLength) capacity = c_uStrMaxLength;
	T* p = oStringStorage::Reallocate(GetBuffer(), m_uCapacity, capacity);
	this->m_pText = p;
	m_uCapacity = capacity;
	return p;
}

// A const string has capacity 0, so a nonzero request on it goes through _Grow and yields an own
// buffer. An own buffer that is already large enough is returned untouched; it is not shrunk.
template <class T> T* oCTString<T>::Resize(uint32_t n)
{
	if (n == 0)
	{
		if (!this->IsConst()) _FreeBuffer();
		this->m_pText = oSTStrChar<T>::Empty();
		// Drops the length and the other bits but carries the pure flag over.
		this->m_uWord = (this->m_uWord & c_uStrPureFlag) | c_uStrConstFlag;
		m_uCapacity = 0;
		return nullptr;
	}
	if (m_uCapacity < n) return _Grow(n);
	return GetBuffer();
}

// Moves the text to a fresh buffer. The old one is freed only after the copy, since it may be the
// source.
template <class T> T* oCTString<T>::UnConstBuffer()
{
	uint32_t length = this->GetLength();
	uint32_t capacity = length > c_uMinCapacity ? length : c_uMinCapacity;
	T* p = oStringStorage::Allocate<T>(capacity);
	memcpy(p, this->m_pText, length * sizeof(T));
	p[length] = 0;
	if (!this->IsConst()) _FreeBuffer();
	this->m_pText = p;
	this->m_uWord &= ~c_uStrConstFlag;
	m_uCapacity = capacity;
	return p;
}

// Can only shorten; a larger or equal n does nothing. Cutting to 0 releases the buffer, and any
// other cut first needs own storage, because the terminator is written at position n.
template <class T> void oCTString<T>::ReduceLength(uint32_t n)
{
	if (n >= this->GetLength()) return;
	if (n == 0)
	{
		Resize(0);
		return;
	}
	UnConstBufferIfNeeded();
	_SetLength(n);
}

// --- assignment ------------------------------------------------------------

template <class T> void oCTString<T>::_AssignCopy(T const* s, uint32_t length)
{
	if (length > c_uStrMaxLength) length = c_uStrMaxLength;
	if (length == 0)
	{
		Resize(0);
		return;
	}
	// The source may lie inside our own buffer.
	if (!this->IsConst() && s >= this->m_pText && s <= this->m_pText + m_uCapacity)
	{
		// The ranges can overlap, hence memmove. No growth is needed, as a range taken from this
		// buffer fits in it.
		memmove(GetBuffer(), s, length * sizeof(T));
		_SetLength(length);
		return;
	}
	// With the length cleared, _Grow does not copy the old shared text that is about to be
	// overwritten.
	if (this->IsConst()) this->m_uWord &= ~c_uStrLengthMask; // nothing to keep
	T* p = Resize(length);
	memcpy(p, s, length * sizeof(T));
	_SetLength(length);
}

// A const view is adopted by pointer, without allocating; other text is copied.
template <class T> void oCTString<T>::_Assign(Base const& v)
{
	if (v.IsConst())
	{
		Resize(0);
		this->m_pText = v.GetPtr();
		this->m_uWord = (this->m_uWord & c_uStrPureFlag) | c_uStrConstFlag | v.GetLength();
		return;
	}
	_AssignCopy(v.GetPtr(), v.GetLength());
}

template <class T> void oCTString<T>::_Assign(Base const& a, Base const& b)
{
	if (a.GetLength() == 0)
	{
		_Assign(b);
		return;
	}
	Base const* views[2] = {&a, &b};
	_Assign(views, 2);
}

template <class T> void oCTString<T>::_Assign(Base const* const* views, uint32_t count)
{
	// Summed in 64 bits so that many long views cannot wrap the total before it is clamped.
	uint64_t total = 0;
	for (uint32_t i = 0; i < count; ++i) total += views[i]->GetLength();
	if (total == 0)
	{
		Resize(0);
		return;
	}
	if (total > c_uStrMaxLength) total = c_uStrMaxLength;
	// Build aside: a source may be this string.
	oCTString<T> out;
	T* p = out.Resize(uint32_t(total));
	uint32_t at = 0;
	for (uint32_t i = 0; i < count && at < total; ++i)
	{
		uint32_t n = views[i]->GetLength();
		if (n > total - at) n = uint32_t(total - at);
		memcpy(p + at, views[i]->GetPtr(), n * sizeof(T));
		at += n;
	}
	out._SetLength(at);
	// The former buffer passes to the temporary, whose destructor releases it.
	Swap(*this, out);
}

template <class T> void oCTString<T>::_Assign(Base const* views, uint32_t count)
{
	oCTString<T> out;
	// If just one view has text and that view is const, the result still shares its text, since
	// appending to an empty string is an assignment.
	for (uint32_t i = 0; i < count; ++i) out._AddStr(views[i]);
	if (out.GetLength() == 0)
		Resize(0);
	else
		Swap(*this, out);
}

// Converts one character to one character, so lengths carry over unchanged. Byte 0xE9, for
// example, widens as -23, which is 0xFFE9 in a 16-bit wchar_t.
template <class T> T oCTString<T>::_Convert(OtherChar ch)
{
	if constexpr (sizeof(T) == 1)
		return oChrWideToAscii(ch);
	else
		return T(static_cast<signed char>(ch)); // bytes widen as signed values
}

// --- appending ---------------------------------------------------------------

template <class T> void oCTString<T>::_AddStrSlow(Base const& v)
{
	uint32_t n = v.GetLength();
	if (n == 0) return;
	uint32_t length = this->GetLength();
	if (length == 0)
	{
		_Assign(v);
		return;
	}
	n = _Room(n);
	if (n == 0) return;
	T const* src = v.GetPtr();
	// Appending a string to itself: keep the source alive over the growth.
	if (!this->IsConst() && src >= this->m_pText && src <= this->m_pText + m_uCapacity)
	{
		oCTString<T> copy(src, n);
		T* p = Resize(length + n);
		memcpy(p + length, copy.GetPtr(), n * sizeof(T));
	}
	else
	{
		T* p = Resize(length + n);
		memcpy(p + length, src, n * sizeof(T));
	}
	_SetLength(length + n);
}

// Source and target have different character types, so the check for a source inside the own
// buffer is not made here.
template <class T> void oCTString<T>::_AddStr(oCTStr<OtherChar> const& v)
{
	uint32_t n = _Room(v.GetLength());
	if (n == 0) return;
	uint32_t length = this->GetLength();
	T* p = Resize(length + n);
	for (uint32_t i = 0; i < n; ++i) p[length + i] = _Convert(v[i]);
	_SetLength(length + n);
}

template <class T> void oCTString<T>::_AddCharSlow(T ch)
{
	uint32_t length = this->GetLength();
	// At the maximum length the character is dropped.
	if (length >= c_uStrMaxLength) return;
	T* p = Resize(length + 1);
	p[length] = ch;
	_SetLength(length + 1);
}

template <class T> void oCTString<T>::AddRange(Base const& v, uint32_t start, uint32_t count)
{
	if (count == 0) return;
	// Written as a subtraction because start + count could wrap.
	oASSERT(start <= v.GetLength() && count <= v.GetLength() - start);
	count = _Room(count);
	if (count == 0) return;
	T const* src = v.GetPtr() + start;
	uint32_t length = this->GetLength();
	if (!this->IsConst() && src >= this->m_pText && src <= this->m_pText + m_uCapacity)
	{
		oCTString<T> copy(src, count);
		// The copy has its own storage, so this call goes no deeper than one level.
		AddRange(copy, 0, count);
		return;
	}
	T* p = Resize(length + count);
	memcpy(p + length, src, count * sizeof(T));
	_SetLength(length + count);
}

template <class T> void oCTString<T>::Concat(T separator, oCTString const* strings, uint32_t count)
{
	if (count == 0)
	{
		Clear();
		return;
	}
	if (count == 1)
	{
		_Assign(strings[0]);
		return;
	}
	oCTString<T> out;
	// Starts with the separators: three strings of 2, 3 and 4 characters need 2 + 9 = 11. Empty
	// strings still get their separators.
	uint64_t total = count - 1;
	for (uint32_t i = 0; i < count; ++i) total += strings[i].GetLength();
	if (total > c_uStrMaxLength) total = c_uStrMaxLength;
	out.Resize(uint32_t(total));
	for (uint32_t i = 0; i < count; ++i)
	{
		if (i) out._AddChar(separator);
		out._AddStr(strings[i]);
	}
	Swap(*this, out);
}

template <class T> void oCTString<T>::Concat(T separator, oCTBuffer<oCTString const> const& strings)
{
	Concat(separator, strings.GetData(), strings.GetLength());
}

template <class T> void oCTString<T>::Concat(T separator, oCTBuffer<oCTString> const& strings)
{
	Concat(separator, strings.GetData(), strings.GetLength());
}

template <class T> uint32_t oCTString<T>::AddUtf8(oCTStr<char> const& utf8, T replacement, uint32_t* firstError)
{
	// For empty input these values are what the caller receives: offset 0xFFFFFFFF and 0 failures.
	uint32_t first = 0xFFFFFFFFu, count = 0;
	if (utf8.GetLength() != 0)
		oSUnicode::ConvertFromUtf8(utf8.GetPtr(), replacement, first, count, *this);
	if (firstError) *firstError = first;
	return count;
}

// Fills the buffer from its right end, lowest nibble first, and pads with zeros. Value 0x1A with 2
// digits stores 'a' at index 1, then '1' at index 0. At most 16 digits fit.
template <class T> void oCTString<T>::_AddHexadecimal(uint64_t value, uint32_t digits)
{
	static char const c_acDigits[] = "0123456789abcdef";
	T buf[17];
	for (uint32_t i = 0; i < digits; ++i) buf[digits - 1 - i] = T(c_acDigits[(value >> (4 * i)) & 15]);
	buf[digits] = 0;
	_AddStr(Base(buf, digits));
}

template <class T> void oCTString<T>::AddPrint(T const* format, ...)
{
	va_list args;
	va_start(args, format);
	AddPrintArgs(format, args);
	va_end(args);
}

template <class T> void oCTString<T>::Print(T const* format, ...)
{
	va_list args;
	va_start(args, format);
	PrintArgs(format, args);
	va_end(args);
}

template <class T> void oCTString<T>::PrintArgs(T const* format, va_list args)
{
	// Only an own buffer can take the terminator that _SetLength writes; shared text must be let
	// go instead.
	if (!this->IsConst())
		_SetLength(0);
	else
		Resize(0);
	AddPrintArgs(format, args);
}

// Tries the free room first, then grows and retries until the output fits. A result of 0 from the
// formatter means success, a negative one failure, and a positive one too little room.
template <class T> void oCTString<T>::AddPrintArgs(T const* format, va_list args)
{
	uint32_t length = this->GetLength();
	uint32_t written = 0;
	if (!this->IsConst() && length < m_uCapacity)
	{
		va_list copy;
		// Formatting consumes a va_list, so each attempt works on a copy and args stays usable for
		// the next.
		va_copy(copy, args);
		int result = _oStrPrintMeasured(written, GetBuffer() + length, m_uCapacity - length + 1, format, copy);
		va_end(copy);
		if (result == 0)
		{
			this->m_uWord += written;
			return;
		}
		// The failed attempt may have written past the old end, so the terminator is put back.
		GetBuffer()[length] = 0;
		if (result < 0) return; // the formatter failed: keep the text as it was
	}
	// With no own buffer the first size comes from the text: length 20 gives 40, length 5 gives
	// 15.
	uint32_t size = m_uCapacity != 0 ? m_uCapacity * 2u : (length * 2u > c_uMinCapacity ? length * 2u : c_uMinCapacity);
	for (;;)
	{
		if (size > c_uStrMaxLength) size = c_uStrMaxLength;
		T* p = _Grow(size);
		va_list copy;
		va_copy(copy, args);
		int result = _oStrPrintMeasured(written, p + length, m_uCapacity - length + 1, format, copy);
		va_end(copy);
		if (result == 0) break;
		p[length] = 0;
		// A formatting error, or no room left to grow: stop with the text as it was.
		if (result < 0 || m_uCapacity >= c_uStrMaxLength) return;
		size = size > c_uStrMaxLength / 2u ? c_uStrMaxLength : size * 2u;
	}
	// The length sits in the low bits of the word, so adding to it leaves the flags alone.
	this->m_uWord += written;
}

template <class T> void oCTString<T>::EncodeSimple16(oCTStr<T> const& v)
{
	uint32_t n = v.GetLength();
	if (n == 0) return;
	// Halving the room again keeps letter pairs whole. Byte 0x4B becomes "le": 'a' + 11, then 'a'
	// + 4.
	n = _Room(n * 2u) / 2u;
	uint32_t length = this->GetLength();
	T* p = Resize(length + 2 * n);
	if constexpr (sizeof(T) == 1)
	{
		for (uint32_t i = 0; i < n; ++i)
		{
			unsigned char b = static_cast<unsigned char>(v[i]);
			p[length + 2 * i] = char('a' + (b & 15));
			p[length + 2 * i + 1] = char('a' + (b >> 4));
		}
		_SetLength(length + 2 * n);
	}
	else
	{
		// The wide form keeps the room but writes nothing.
		p[length] = 0;
	}
}

template <class T> void oCTString<T>::DecodeSimple16(oCTStr<T> const& v)
{
	// Two letters make one byte, so an odd last letter is ignored. "le" gives 11 | (4 << 4) =
	// 0x4B.
	uint32_t n = _Room(v.GetLength() / 2u);
	if (n == 0) return;
	uint32_t length = this->GetLength();
	T* p = Resize(length + n);
	if constexpr (sizeof(T) == 1)
	{
		for (uint32_t i = 0; i < n; ++i)
			p[length + i] = char(unsigned((v[2 * i] - 'a') & 15) | (unsigned((v[2 * i + 1] - 'a') & 15) << 4));
		_SetLength(length + n);
	}
	else
	{
		p[length] = 0;
	}
}

// --- removing and replacing ----------------------------------------------------

template <class T> void oCTString<T>::RemoveRange(uint32_t start, uint32_t count)
{
	uint32_t length = this->GetLength();
	if (count == 0) return;
	// A count covering the whole text clears it whatever start is.
	if (count >= length)
	{
		Clear();
		return;
	}
	oASSERT(start <= length - count);
	T* p = UnConstBufferIfNeeded();
	// Removing 2 characters at 1 from "abcdef" moves the 3 characters "def" down, leaving "adef".
	memmove(p + start, p + start + count, (length - start - count) * sizeof(T));
	_SetLength(length - count);
}

template <class T> uint32_t oCTString<T>::RemoveAny(T ch)
{
	uint32_t length = this->GetLength();
	uint32_t first = this->FindFirstIndex(ch);
	// Returning before the buffer is requested leaves shared text shared when there is nothing to
	// remove.
	if (first == c_uStrNotFound) return 0;
	T* p = UnConstBufferIfNeeded();
	uint32_t out = first;
	// Compacts in place; out never passes i, so unread characters are not overwritten. "a-b-c"
	// without '-' ends with out = 3 and returns 2.
	for (uint32_t i = first; i < length; ++i)
		if (p[i] != ch) p[out++] = p[i];
	uint32_t removed = length - out;
	if (out == 0)
		Clear();
	else
		_SetLength(out);
	return removed;
}

template <class T> bool oCTString<T>::_MatchExact(T const* p, T const* needle, uint32_t n)
{
	return memcmp(p, needle, n * sizeof(T)) == 0;
}

template <class T> bool oCTString<T>::_MatchInsensitive(T const* p, T const* needle, uint32_t n)
{
	for (uint32_t i = 0; i < n; ++i)
		if (oChrToLower(p[i]) != oChrToLower(needle[i])) return false;
	return true;
}

template <class T> uint32_t oCTString<T>::_RemoveAny(Base const& needle, MatchFunc match)
{
	uint32_t n = needle.GetLength(), length = this->GetLength();
	if (n == 0 || n > length) return 0;
	// Find the first occurrence before touching a shared text.
	uint32_t i = 0;
	while (i + n <= length && !match(this->m_pText + i, needle.GetPtr(), n)) ++i;
	if (i + n > length) return 0;
	oCTString<T> keepNeedle; // the needle may be this string
	// Read before the buffer may change: if the needle is this string and const, the pointer still
	// refers to the shared text.
	T const* pNeedle = needle.GetPtr();
	if (!this->IsConst() && pNeedle >= this->m_pText && pNeedle <= this->m_pText + m_uCapacity)
	{
		// Compaction would overwrite a needle lying in the same buffer.
		keepNeedle._AssignCopy(pNeedle, n);
		pNeedle = keepNeedle.GetPtr();
	}
	T* p = UnConstBufferIfNeeded();
	// Text before the first match is already in place. Matching looks only at unread text, so
	// joined remains are not searched again: removing "ab" from "aabb" leaves "ab" and returns 1.
	uint32_t out = i, count = 0;
	while (i < length)
	{
		if (i + n <= length && match(p + i, pNeedle, n))
		{
			i += n;
			++count;
		}
		else
			p[out++] = p[i++];
	}
	if (out == 0)
		Clear();
	else
		_SetLength(out);
	return count;
}

template <class T> uint32_t oCTString<T>::Replace(T from, T to)
{
	uint32_t length = this->GetLength(), count = 0;
	T* p = nullptr;
	for (uint32_t i = 0; i < length; ++i)
	{
		if (this->m_pText[i] != from) continue;
		// Own storage is obtained at the first hit only. This also updates m_pText, so the loop
		// goes on reading the new buffer.
		if (!p) p = UnConstBufferIfNeeded();
		p[i] = to;
		++count;
	}
	return count;
}

// Builds the result aside, since both arguments may view this string. run marks where uncopied
// text starts: "a.b.c" with "." replaced by "--" copies "a", "b" and finally "c", giving "a--b--c"
// and 2.
template <class T> uint32_t oCTString<T>::Replace(Base const& from, Base const& to)
{
	uint32_t n = from.GetLength(), length = this->GetLength();
	if (n == 0 || n > length) return 0;
	oCTString<T> out;
	uint32_t run = 0, count = 0, i = 0;
	while (i < length)
	{
		if (i + n <= length && memcmp(this->m_pText + i, from.GetPtr(), n * sizeof(T)) == 0)
		{
			out.AddRange(*this, run, i - run);
			out._AddStr(to);
			i += n;
			run = i;
			++count;
		}
		else
			++i;
	}
	if (count == 0) return 0;
	out.AddRange(*this, run, length - run);
	Swap(*this, out);
	return count;
}

template <class T> void oCTString<T>::ReplaceEnd(uint32_t oldLength, Base const& newEnd)
{
	uint32_t length = this->GetLength();
	// An oldLength greater than the text removes nothing, and newEnd is simply appended.
	// "name.txt" with 3 and "bak" gives "name.bak".
	if (oldLength <= length) ReduceLength(length - oldLength);
	_AddStr(newEnd);
}

template <class T> bool oCTString<T>::RemoveEndIfIs(Base const& end)
{
	if (!this->EndsWith(end)) return false;
	// The subtraction cannot wrap, because a matching end is no longer than the text.
	ReduceLength(this->GetLength() - end.GetLength());
	return true;
}

template <class T> bool oCTString<T>::ReplaceEndIfIs(Base const& oldEnd, Base const& newEnd)
{
	if (!RemoveEndIfIs(oldEnd)) return false;
	_AddStr(newEnd);
	return true;
}

template <class T> void oCTString<T>::ReduceToCodepointsCount(uint32_t n)
{
	// The narrow form turns the code point count into a byte count; the wide form counts wchar_t
	// units directly.
	if constexpr (sizeof(T) == 1)
	{
		uint32_t bytes = oSUnicode::ComputeCharsCountForUtf8Codepoints(this->m_pText, n);
		if (bytes < this->GetLength()) ReduceLength(bytes);
	}
	else
		ReduceLength(n);
}

template <class T> void oCTString<T>::TrimRight(T ch)
{
	uint32_t length = this->GetLength(), n = length;
	while (n > 0 && this->m_pText[n - 1] == ch) --n;
	// With nothing to trim, n equals the length and shared text is not copied; if every character
	// matches, the buffer is released.
	ReduceLength(n);
}

template <class T> oCTString<T> oCTString<T>::SubStr(uint32_t start, uint32_t count) const
{
	oCTString<T> out;
	uint32_t length = this->GetLength();
	if (start >= length) return out;
	// Comparing with the remainder avoids computing start + count, which could wrap for a huge
	// count.
	if (count > length - start) count = length - start;
	out.AddRange(*this, start, count);
	return out;
}

template <class T> void oCTString<T>::ToLower()
{
	// Avoids allocating a buffer for an empty text.
	if (this->GetLength() == 0) return;
	T* p = UnConstBufferIfNeeded();
	for (uint32_t i = 0, n = this->GetLength(); i < n; ++i) p[i] = oChrToLower(p[i]);
}

template <class T> void oCTString<T>::ToUpper()
{
	if (this->GetLength() == 0) return;
	T* p = UnConstBufferIfNeeded();
	for (uint32_t i = 0, n = this->GetLength(); i < n; ++i) p[i] = oChrToUpper(p[i]);
}

template <class T> bool oCTString<T>::SelfCheck() const { return oFilePath::IsSafeCharset(*this); }

// The template bodies are in this source file, so another character type would need its own
// instantiation here.
template class oCTString<char>;
template class oCTString<wchar_t>;
