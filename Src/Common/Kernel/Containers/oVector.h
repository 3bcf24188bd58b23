#pragma once
// Array containers: the growable vector oCTVector, the non-owning view
// oCTBuffer and the sorted vector oCTSortedVector, with the sorted-search
// helpers they share.
//
// RELOCATION IS BYTEWISE. Growing and shrinking reallocate the element block
// and insertions and removals shift the tail with memmove; no element is copy-
// or move-constructed when it changes place. Every element type must therefore
// stay valid after a bytewise move. Engine strings, call objects and plain
// structures do. Standard-library types that point into themselves do NOT:
// never store std::string, std::list, std::map, std::function or anything
// holding them in an oCTVector (use engine strings and containers, or hold
// such objects by pointer).

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oAssert.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// Swaps two values; bytewise by default, which is valid for every type that
// the containers may relocate. Types may specialise it.
template <class T>
struct oSTTypeSwap
{
	static void Swap(T& a, T& b)
	{
		if (&a == &b)
			return;
		alignas(T) unsigned char tmp[sizeof(T)];
		std::memcpy(tmp, static_cast<void*>(&a), sizeof(T));
		std::memcpy(static_cast<void*>(&a), static_cast<void*>(&b), sizeof(T));
		std::memcpy(static_cast<void*>(&b), tmp, sizeof(T));
	}
};

// Default ordering predicate of the sorted helpers.
template <class T>
struct oSTLess
{
	static bool IsLess(T const& a, T const& b) { return a < b; }
	bool operator()(T const& a, T const& b) const { return a < b; }
};

// The index the searches answer when no element matches.
inline constexpr unsigned c_uVectorNotFound = 0xFFFFFFFFu;

// Binary searches over [lo, hi] of elements sorted by less.
template <class T, class Less = oSTLess<T>>
struct oSTDichotomicSearch
{
	// Index of an element equal to item (neither before the other), or c_uVectorNotFound.
	static unsigned FindEq(T const& item, T const* elements, unsigned lo, unsigned hi)
	{
		Less less;
		while (lo <= hi)
		{
			unsigned const mid = lo + (hi - lo) / 2;
			if (less(item, elements[mid]))
			{
				if (mid == 0)
					break;
				hi = mid - 1;
			}
			else if (less(elements[mid], item))
				lo = mid + 1;
			else
				return mid;
		}
		return c_uVectorNotFound;
	}
	// Index of the last element not after item; the element at lo must not be
	// after item.
	static unsigned FindNearestLEq(T const& item, T const* elements, unsigned lo, unsigned hi)
	{
		Less less;
		while (lo != hi && hi - lo != 1)
		{
			unsigned const mid = (lo + hi) / 2;
			if (less(item, elements[mid]))
				hi = mid;
			else
				lo = mid;
		}
		return less(item, elements[hi]) ? lo : hi;
	}
};

template <class T, class Less = oSTLess<T>>
struct oSTSort
{
	static bool AreSorted(T const* elements, unsigned count)
	{
		Less less;
		for (unsigned i = 1; i < count; ++i)
			if (less(elements[i], elements[i - 1]))
				return false;
		return true;
	}
};

// A view of count contiguous elements owned elsewhere.
template <class T>
class oCTBuffer
{
public:
	oCTBuffer() = default;
	oCTBuffer(T* data, unsigned count) : m_uLength(count), m_pData(data) {}
	template <unsigned N>
	oCTBuffer(T (&array)[N]) : m_uLength(N), m_pData(array) {}
	template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	oCTBuffer(oCTBuffer<U> const& other) : m_uLength(other.GetLength()), m_pData(other.GetData()) {}

	unsigned GetLength() const { return m_uLength; }
	bool IsEmpty() const { return m_uLength == 0; }
	T* GetData() const { return m_pData; }
	T& operator[](unsigned i) const
	{
		oASSERT(i < m_uLength);
		return m_pData[i];
	}
	T* begin() const { return m_pData; }
	T* end() const { return m_pData + m_uLength; }

	// Linear search with equality; stores the index when asked.
	template <class V>
	bool Find(V const& value, unsigned* index = nullptr) const
	{
		for (unsigned i = 0; i < m_uLength; ++i)
			if (m_pData[i] == value)
			{
				if (index)
					*index = i;
				return true;
			}
		return false;
	}
	template <class V>
	bool Find(V const& value, unsigned& index) const { return Find(value, &index); }

	// Exchanges two elements bytewise.
	void SwapInstances(unsigned i, unsigned j) const { oSTTypeSwap<T>::Swap(m_pData[i], m_pData[j]); }

	// On a buffer sorted ascending: index of the last element not above x; 0
	// when x is below the first element (or the buffer is empty).
	template <class V>
	unsigned FindDichoNearestLEq(V const& x) const
	{
		if (m_uLength == 0 || x < m_pData[0])
			return 0;
		unsigned lo = 0, hi = m_uLength - 1;
		while (lo != hi && hi - lo != 1)
		{
			unsigned const mid = (lo + hi) / 2;
			if (x < m_pData[mid])
				hi = mid;
			else
				lo = mid;
		}
		return x < m_pData[hi] ? lo : hi;
	}

	// Index at which item goes to keep the buffer sorted: after every element
	// that is not after it (upper bound).
	template <class Less = oSTLess<T>>
	unsigned FindSortedInsertIndexT(T const& item) const
	{
		Less less;
		if (m_uLength == 0 || less(item, m_pData[0]))
			return 0;
		unsigned lo = 0, hi = m_uLength - 1;
		while (lo != hi && hi - lo != 1)
		{
			unsigned const mid = (lo + hi) / 2;
			if (less(item, m_pData[mid]))
				hi = mid;
			else
				lo = mid;
		}
		return (less(item, m_pData[hi]) ? lo : hi) + 1;
	}

private:
	unsigned m_uLength = 0;
	T* m_pData = nullptr;
};

// The growable array. Align 0 is the element type's natural alignment, any
// other value the alignment of the element block. Capacity is at least 8 once
// allocated and doubles; the block is reallocated on shrinking only when the
// new capacity is at most half the old one (RemoveNKeepingBlock and Truncate
// never shrink). Indexes and counts are checked by development asserts only.
// See the note at the top of this file on bytewise relocation.
template <class T, class Alloc = oCBasicAllocator, unsigned Align = 0>
class oCTVector
{
public:
	typedef T ValueType;
	static constexpr size_t c_uAlign = Align ? Align : alignof(T);
	static constexpr unsigned c_uMinCapacity = 8;

	oCTVector() = default;
	oCTVector(oCTVector const& other) { InsertCopyRange(0, other.m_pData, other.m_uLength); }
	oCTVector(oCTVector&& other) noexcept : m_uLength(other.m_uLength), m_pData(other.m_pData), m_uCapacity(other.m_uCapacity)
	{
		other.m_uLength = 0;
		other.m_pData = nullptr;
		other.m_uCapacity = 0;
	}
	~oCTVector() { Clear(); }

	oCTVector& operator=(oCTVector const& other)
	{
		if (this != &other)
			CopyFrom(other.m_pData, other.m_uLength);
		return *this;
	}
	oCTVector& operator=(oCTVector&& other) noexcept
	{
		if (this != &other)
		{
			Clear();
			TransferFrom(other);
		}
		return *this;
	}

	// Size and access.
	unsigned GetLength() const { return m_uLength; }
	unsigned GetCapacity() const { return m_uCapacity; }
	bool IsEmpty() const { return m_uLength == 0; }
	T* GetData() { return m_pData; }
	T const* GetData() const { return m_pData; }
	T& operator[](unsigned i)
	{
		oASSERT(i < m_uLength);
		return m_pData[i];
	}
	T const& operator[](unsigned i) const
	{
		oASSERT(i < m_uLength);
		return m_pData[i];
	}
	T& GetFirst() { return (*this)[0]; }
	T const& GetFirst() const { return (*this)[0]; }
	T& GetLast() { return (*this)[m_uLength - 1]; }
	T const& GetLast() const { return (*this)[m_uLength - 1]; }
	T* begin() { return m_pData; }
	T* end() { return m_pData + m_uLength; }
	T const* begin() const { return m_pData; }
	T const* end() const { return m_pData + m_uLength; }
	oCTBuffer<T> GetBuffer() { return oCTBuffer<T>(m_pData, m_uLength); }
	oCTBuffer<T const> GetBuffer() const { return oCTBuffer<T const>(m_pData, m_uLength); }
	operator oCTBuffer<T>() { return GetBuffer(); }
	operator oCTBuffer<T const>() const { return GetBuffer(); }

	template <class V>
	bool Find(V const& value, unsigned* index = nullptr) const { return GetBuffer().Find(value, index); }
	template <class V>
	bool Find(V const& value, unsigned& index) const { return GetBuffer().Find(value, &index); }

	// Destroys the elements and frees the block; nothing when nothing is allocated.
	void Clear()
	{
		if (m_uCapacity == 0)
			return;
		_Destroy(0, m_uLength);
		Alloc::Deallocate(m_pData, size_t(m_uCapacity) * sizeof(T), c_uAlign);
		m_pData = nullptr;
		m_uLength = 0;
		m_uCapacity = 0;
	}

	// Ensures room for n elements without changing the length.
	void Reserve(unsigned n)
	{
		if (n > m_uCapacity)
			_Realloc(n);
	}

	// Appends one default-constructed element and returns it.
	T& Add()
	{
		if (unsigned const n = m_uLength; n < m_uCapacity)
		{
			T* p = m_pData + n;
			m_uLength = n + 1;
			return *new (p) T();
		}
		return *InsertN(m_uLength, 1);
	}
	T& Insert(unsigned i) { return *InsertN(i, 1); }
	T& AddCopy(T const& value)
	{
		// With room left the block does not move, so value stays valid even
		// when it is an element of this vector.
		if (unsigned const n = m_uLength; n < m_uCapacity)
		{
			T* p = m_pData + n;
			m_uLength = n + 1;
			return *new (p) T(value);
		}
		return *InsertCopyN(m_uLength, value, 1);
	}
	template <class P>
	T& AddParam(P&& param)
	{
		if (unsigned const n = m_uLength; n < m_uCapacity)
		{
			T* p = m_pData + n;
			m_uLength = n + 1;
			return *new (p) T(std::forward<P>(param));
		}
		return *InsertParamN(m_uLength, std::forward<P>(param), 1);
	}
	// Constructs one element from the arguments at the end.
	template <class... Args>
	T& AddEmplace(Args&&... args)
	{
		T* p = _OpenGap(m_uLength, 1);
		return *new (p) T(std::forward<Args>(args)...);
	}
	T& InsertCopy(unsigned i, T const& value) { return *InsertCopyN(i, value, 1); }

	// Inserts count default-constructed elements at i; returns the first.
	T* InsertN(unsigned i, unsigned count)
	{
		T* p = _OpenGap(i, count);
		for (unsigned k = 0; k < count; ++k)
			new (p + k) T();
		return p;
	}

	// Inserts count copies of value at i (value may be an element of this vector).
	T* InsertCopyN(unsigned i, T const& value, unsigned count)
	{
		if (count == 0)
			return m_pData + i;
		T const* source = &value;
		bool const inside = _Contains(source);
		unsigned const index = inside ? unsigned(source - m_pData) : 0;
		T* p = _OpenGap(i, count);
		if (inside)
			source = m_pData + (index >= i ? index + count : index);
		for (unsigned k = 0; k < count; ++k)
			new (p + k) T(*source);
		return p;
	}

	// Inserts count elements constructed from param at i.
	template <class P>
	T* InsertParamN(unsigned i, P const& param, unsigned count)
	{
		if (count == 0)
			return m_pData + i;
		// A parameter that lives in this vector is copied before the block moves.
		if constexpr (std::is_same_v<std::decay_t<P>, T>)
			return InsertCopyN(i, param, count);
		else
		{
			T* p = _OpenGap(i, count);
			for (unsigned k = 0; k < count; ++k)
				new (p + k) T(param);
			return p;
		}
	}

	// Inserts copies of count source elements at i.
	T* InsertCopyRange(unsigned i, T const* source, unsigned count)
	{
		if (count == 0)
			return m_pData + i;
		if (m_uLength && source < m_pData + m_uLength && source + count > m_pData)
		{
			// The source overlaps this vector: copy it aside first.
			oCTVector tmp;
			tmp.InsertCopyRange(0, source, count);
			T* p = _OpenGap(i, count);
			for (unsigned k = 0; k < count; ++k)
				new (p + k) T(tmp.m_pData[k]);
			return p;
		}
		T* p = _OpenGap(i, count);
		for (unsigned k = 0; k < count; ++k)
			new (p + k) T(source[k]);
		return p;
	}

	// Assigns over the first elements, inserts copies of the rest or destroys
	// the surplus and shrinks.
	void CopyFrom(T const* source, unsigned count)
	{
		if (source == m_pData && count == m_uLength)
			return;
		unsigned const common = count < m_uLength ? count : m_uLength;
		for (unsigned k = 0; k < common; ++k)
			m_pData[k] = source[k];
		if (count > m_uLength)
			InsertCopyRange(m_uLength, source + common, count - common);
		else if (count < m_uLength)
		{
			_Destroy(count, m_uLength - count);
			_Shrink(count);
		}
	}
	void CopyFrom(oCTBuffer<T const> const& source) { CopyFrom(source.GetData(), source.GetLength()); }

	// exact false: grows or shrinks with the usual capacity rules; exact true:
	// the block is reallocated to exactly n when n differs from the capacity.
	void SetLength(unsigned n, bool exact = false)
	{
		if (exact)
		{
			if (n < m_uLength)
				_Destroy(n, m_uLength - n);
			unsigned const old = m_uLength;
			if (n != m_uCapacity)
				_Realloc(n);
			m_uLength = n;
			for (unsigned k = old; k < n; ++k)
				new (m_pData + k) T();
			return;
		}
		if (n > m_uLength)
		{
			unsigned const old = m_uLength;
			_Grow(n);
			for (unsigned k = old; k < n; ++k)
				new (m_pData + k) T();
		}
		else if (n < m_uLength)
		{
			_Destroy(n, m_uLength - n);
			_Shrink(n);
		}
	}

	// Destroys the elements from n on and keeps the block, for a list that
	// refills soon (shrinking and regrowing a large block costs more than
	// the elements).
	void Truncate(unsigned n)
	{
		if (n >= m_uLength)
			return;
		_Destroy(n, m_uLength - n);
		m_uLength = n;
	}

	// Destroys element i, shifts the tail down and shrinks.
	void Remove(unsigned i) { RemoveN(i, 1); }
	void RemoveN(unsigned i, unsigned count)
	{
		if (count == 0)
			return;
		RemoveNKeepingBlock(i, count);
		_Shrink(m_uLength);
	}
	// Destroys count elements from i and shifts the tail down without ever
	// reallocating, for lists whose elements come and go every frame (a
	// shrink there would be undone by the next addition).
	void RemoveNKeepingBlock(unsigned i, unsigned count)
	{
		if (count == 0)
			return;
		oASSERT(i <= m_uLength && count <= m_uLength - i);
		_Destroy(i, count);
		unsigned const tail = m_uLength - i - count;
		if (tail)
			std::memmove(static_cast<void*>(m_pData + i), static_cast<void const*>(m_pData + i + count), size_t(tail) * sizeof(T));
		m_uLength -= count;
	}
	void RemoveLast() { Remove(m_uLength - 1); }
	void RemoveInstance(T const* element) { Remove(unsigned(element - m_pData)); }
	// Removes element i by moving the last element into its place.
	void RemoveSwapLast(unsigned i)
	{
		if (i + 1 != m_uLength)
			oSTTypeSwap<T>::Swap(m_pData[i], m_pData[m_uLength - 1]);
		Remove(m_uLength - 1);
	}

	// Removes the first element equal to value; false when there is none.
	template <class V>
	bool FindAndRemove(V const& value)
	{
		unsigned i;
		if (!Find(value, &i))
			return false;
		Remove(i);
		return true;
	}

	// The first element equal to value, else a copy appended.
	T& AddCopyIfNotFound(T const& value)
	{
		unsigned i;
		if (Find(value, &i))
			return m_pData[i];
		return AddCopy(value);
	}

	// Takes the other's block, length and capacity; the other becomes empty.
	void TransferFrom(oCTVector& other)
	{
		if (this == &other)
			return;
		Clear();
		m_uLength = other.m_uLength;
		m_pData = other.m_pData;
		m_uCapacity = other.m_uCapacity;
		other.m_uLength = 0;
		other.m_pData = nullptr;
		other.m_uCapacity = 0;
	}
	void Swap(oCTVector& other)
	{
		std::swap(m_uLength, other.m_uLength);
		std::swap(m_pData, other.m_pData);
		std::swap(m_uCapacity, other.m_uCapacity);
	}

	bool operator==(oCTVector const& other) const
	{
		if (m_uLength != other.m_uLength)
			return false;
		for (unsigned k = 0; k < m_uLength; ++k)
			if (!(m_pData[k] == other.m_pData[k]))
				return false;
		return true;
	}
	bool operator!=(oCTVector const& other) const { return !(*this == other); }

	// The length becomes n, at most the capacity; elements are neither
	// constructed nor destroyed (the inline step of _Grow).
	void _SetLengthInCapacity(unsigned n)
	{
		oASSERT(n <= m_uCapacity);
		m_uLength = n;
	}
	// Capacity rules; the length becomes n, elements are neither constructed nor
	// destroyed here.
	void _Grow(unsigned n)
	{
		if (m_uCapacity < n)
		{
			unsigned c = m_uCapacity > c_uMinCapacity ? m_uCapacity : c_uMinCapacity;
			while (c < n)
				c = c >= 0x80000000u ? n : c * 2;
			_Realloc(c);
		}
		m_uLength = n;
	}
	void _Shrink(unsigned n)
	{
		if (n == 0)
			_Realloc(0);
		else
		{
			unsigned const c = n > c_uMinCapacity ? n : c_uMinCapacity;
			if (c <= m_uCapacity / 2)
				_Realloc(c);
		}
		m_uLength = n;
	}
	void _Realloc(unsigned n)
	{
		if (n == 0)
		{
			if (m_pData)
				Alloc::Deallocate(m_pData, size_t(m_uCapacity) * sizeof(T), c_uAlign);
			m_pData = nullptr;
			m_uCapacity = 0;
			return;
		}
		size_t const bytes = size_t(n) * sizeof(T);
		void* p = m_pData ? Alloc::Reallocate(m_pData, size_t(m_uCapacity) * sizeof(T), bytes, c_uAlign)
						  : Alloc::Allocate(bytes, c_uAlign);
		if (!p)
			oOutOfMemory(bytes);
		m_pData = static_cast<T*>(p);
		m_uCapacity = n;
	}

private:
	bool _Contains(T const* p) const { return m_uLength && p >= m_pData && p < m_pData + m_uLength; }

	void _Destroy(unsigned i, unsigned count)
	{
		if constexpr (!std::is_trivially_destructible_v<T>)
			for (unsigned k = 0; k < count; ++k)
				m_pData[i + k].~T();
	}

	// Grows by count and shifts the tail from i up; returns the raw gap.
	T* _OpenGap(unsigned i, unsigned count)
	{
		unsigned const old = m_uLength;
		oASSERT(i <= old);
		if (count > 0xFFFFFFFFu - old)
			oOutOfMemory(size_t(old) + count); // the 32-bit length would wrap
		_Grow(old + count);
		if (i < old)
			std::memmove(static_cast<void*>(m_pData + i + count), static_cast<void const*>(m_pData + i), size_t(old - i) * sizeof(T));
		return m_pData + i;
	}

	unsigned m_uLength = 0;
	T* m_pData = nullptr;
	unsigned m_uCapacity = 0;
};

// A vector kept in the order of Less. With bUnique, inserting an element equal
// to one present returns the present one instead.
template <class T, class Alloc = oCBasicAllocator, unsigned Align = 0, bool bUnique = false, class Less = oSTLess<T>>
class oCTSortedVector : public oCTVector<T, Alloc, Align>
{
	typedef oCTVector<T, Alloc, Align> oCBase;

public:
	// Index of an element equal to item, or c_uVectorNotFound.
	unsigned FindIndex(T const& item) const
	{
		unsigned const n = this->GetLength();
		return n ? oSTDichotomicSearch<T, Less>::FindEq(item, this->GetData(), 0, n - 1) : c_uVectorNotFound;
	}
	bool Contains(T const& item) const { return FindIndex(item) != c_uVectorNotFound; }

	// Inserts after every element that is not after item; returns the index.
	unsigned InsertSorted(T const& item)
	{
		if constexpr (bUnique)
		{
			unsigned const i = FindIndex(item);
			if (i != c_uVectorNotFound)
				return i;
		}
		unsigned const i = this->GetBuffer().template FindSortedInsertIndexT<Less>(item);
		this->InsertCopy(i, item);
		return i;
	}

	// Removes one element equal to item; false when there is none.
	bool RemoveSorted(T const& item)
	{
		unsigned const i = FindIndex(item);
		if (i == c_uVectorNotFound)
			return false;
		this->Remove(i);
		return true;
	}

	bool IsSorted() const { return oSTSort<T, Less>::AreSorted(this->GetData(), this->GetLength()); }
};
