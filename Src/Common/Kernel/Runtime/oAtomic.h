#pragma once
// Sequentially consistent atomic operations on unsigned 16-, 32- and 64-bit
// integers. The values are plain volatile integers so that they can live in
// structures that are copied or relocated bytewise; every read-modify-write
// goes through a locked instruction.

#include <type_traits>

namespace oAtomic
{
	template <class T>
	inline constexpr bool c_bIsAtomicValue = std::is_integral_v<T>&& std::is_unsigned_v<T> &&
											 (sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);

	// Stores exchange when value equals comparand; returns the value found before.
	template <class T>
	inline T CompareAndSwap(T volatile& value, T comparand, T exchange)
	{
		static_assert(c_bIsAtomicValue<T>);
		__atomic_compare_exchange_n(&value, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
		return comparand; // on failure the builtin wrote the value found
	}

	// Return the new value (wrapping).
	template <class T>
	inline T Increment(T volatile& value)
	{
		static_assert(c_bIsAtomicValue<T>);
		return __atomic_add_fetch(&value, T(1), __ATOMIC_SEQ_CST);
	}

	template <class T>
	inline T Decrement(T volatile& value)
	{
		static_assert(c_bIsAtomicValue<T>);
		return __atomic_sub_fetch(&value, T(1), __ATOMIC_SEQ_CST);
	}

	template <class T>
	inline T Add(T volatile& value, T n)
	{
		static_assert(c_bIsAtomicValue<T>);
		return __atomic_add_fetch(&value, n, __ATOMIC_SEQ_CST);
	}

	// Plain reads and writes of a value that other threads change atomically
	// (a lock-free waiter polling a counter, for instance).
	template <class T>
	inline T Load(T const volatile& value)
	{
		static_assert(c_bIsAtomicValue<T> || std::is_same_v<T, bool>);
		return __atomic_load_n(&value, __ATOMIC_SEQ_CST);
	}

	template <class T>
	inline void Store(T volatile& value, T n)
	{
		static_assert(c_bIsAtomicValue<T> || std::is_same_v<T, bool>);
		__atomic_store_n(&value, n, __ATOMIC_SEQ_CST);
	}
}

template <class T>
class oCTAtomic
{
	static_assert(oAtomic::c_bIsAtomicValue<T>, "oCTAtomic holds unsigned 16-, 32- or 64-bit values");

public:
	oCTAtomic() : m_value(0) {}
	oCTAtomic(T value) : m_value(value) {}

	T CompareAndSwap(T comparand, T exchange) { return oAtomic::CompareAndSwap(m_value, comparand, exchange); }
	T Increment() { return oAtomic::Increment(m_value); }
	T Decrement() { return oAtomic::Decrement(m_value); }
	T Add(T n) { return oAtomic::Add(m_value, n); }
	T operator++() { return oAtomic::Increment(m_value); }
	T operator--() { return oAtomic::Decrement(m_value); }

	T Get() const { return oAtomic::Load(m_value); }
	void Set(T value) { oAtomic::Store(m_value, value); }

	T volatile& GrabValue() { return m_value; }

private:
	T volatile m_value;
};
