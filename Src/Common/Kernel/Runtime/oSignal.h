#pragma once
// Signals: ordered lists of call objects of one signature, invoked one after
// the other in the order they were added.
//
// Plain signals (oCTCallSignal0..3): the number of calls is read once at the
// start of an invocation, so calls added meanwhile wait for the next one.
// Calls should not be removed from a plain signal during its own invocation
// (use a safe signal); if it happens, the invocation stops at the end of the
// shortened list instead of reading past it, and calls may be skipped.
//
// Safe signals (oCTCallSafeSignal0..3): calls may remove themselves or others
// during an invocation; every remaining call runs exactly once, and calls added
// meanwhile run in the same invocation, after the ones already there. A safe
// signal is not re-entrant: an invocation from inside its own invocation does
// nothing. oCTCallSafeSignal1Proxy keeps one call in a safe signal and removes
// it when destroyed, so its owner is never called after its destruction.
//
// Removing a call keeps the list's block, so listeners that connect and
// disconnect every frame allocate nothing once the list has reached its
// largest length; Clear and destruction free it.
//
// Nothing is locked: a signal is used on the thread that owns it.

#include "Kernel/Runtime/oCall.h"
#include "Kernel/Containers/oVector.h"

template <class TCall, class... A>
class oCTCallSignalBase
{
public:
	typedef TCall CallType;

	// Appends a call; duplicates are not looked for.
	void Add(TCall const& call) { m_aCalls.InsertParamN(m_aCalls.GetLength(), call, 1); }
	template <class T, class M>
	void Add(T* object, M method) { Add(TCall(object, method)); }

	// Removes the first equal call; nothing when there is none. The list keeps
	// its block (see the note at the top).
	void Remove(TCall const& call) { FindAndRemove(call); }
	template <class T, class M>
	void Remove(T* object, M method) { Remove(TCall(object, method)); }
	bool FindAndRemove(TCall const& call)
	{
		unsigned i;
		if (!m_aCalls.Find(call, &i))
			return false;
		m_aCalls.RemoveNKeepingBlock(i, 1);
		return true;
	}

	bool Find(TCall const& call, unsigned* index = nullptr) const { return m_aCalls.Find(call, index); }
	unsigned GetLength() const { return m_aCalls.GetLength(); }
	bool IsEmpty() const { return m_aCalls.IsEmpty(); }
	void Clear() { m_aCalls.Clear(); }
	oCTVector<TCall> const& GetCalls() const { return m_aCalls; }

	void Call(A... args) const
	{
		unsigned const count = m_aCalls.GetLength();
		for (unsigned i = 0; i < count && i < m_aCalls.GetLength(); ++i)
		{
			// The element is read afresh: the list may have been reallocated by
			// an append made by the previous call.
			TCall const call = m_aCalls.GetData()[i];
			call.Call(args...);
		}
	}
	void operator()(A... args) const { Call(args...); }

protected:
	oCTVector<TCall> m_aCalls;
};

template <class R = void>
class oCTCallSignal0 : public oCTCallSignalBase<oCTCall0<void>>
{
	static_assert(std::is_void_v<R>, "signals hold calls without result");
};
template <class A1, class R = void>
class oCTCallSignal1 : public oCTCallSignalBase<oCTCall1<A1, void>, A1>
{
	static_assert(std::is_void_v<R>, "signals hold calls without result");
};
template <class A1, class A2, class R = void>
class oCTCallSignal2 : public oCTCallSignalBase<oCTCall2<A1, A2, void>, A1, A2>
{
	static_assert(std::is_void_v<R>, "signals hold calls without result");
};
template <class A1, class A2, class A3, class R = void>
class oCTCallSignal3 : public oCTCallSignalBase<oCTCall3<A1, A2, A3, void>, A1, A2, A3>
{
	static_assert(std::is_void_v<R>, "signals hold calls without result");
};

constexpr unsigned c_uSignalNotRunning = 0xFFFFFFFFu;

template <class TCall, class... A>
class oCTCallSafeSignalBase
{
public:
	typedef TCall CallType;

	oCTCallSafeSignalBase() = default;
	// A copy takes the list, never the running state.
	oCTCallSafeSignalBase(oCTCallSafeSignalBase const& other) : m_aCalls(other.m_aCalls) {}
	oCTCallSafeSignalBase& operator=(oCTCallSafeSignalBase const& other)
	{
		if (this != &other)
		{
			Clear();
			for (TCall const& call : other.m_aCalls)
				Add(call);
		}
		return *this;
	}

	void Add(TCall const& call) { m_aCalls.InsertParamN(m_aCalls.GetLength(), call, 1); }
	template <class T, class M>
	void Add(T* object, M method) { Add(TCall(object, method)); }

	// Removes the first equal call. During an invocation, removing the running
	// call or one before it moves the position back so that the call moving
	// into the freed place is not skipped.
	void Remove(TCall const& call)
	{
		unsigned i;
		if (!m_aCalls.Find(call, &i))
			return;
		if (m_uNextCall != c_uSignalNotRunning && i < m_uNextCall)
			--m_uNextCall;
		m_aCalls.RemoveNKeepingBlock(i, 1);
	}
	template <class T, class M>
	void Remove(T* object, M method) { Remove(TCall(object, method)); }

	// Removes every call; a running invocation ends after the current call.
	void Clear()
	{
		if (m_uNextCall != c_uSignalNotRunning)
			m_uNextCall = 0;
		m_aCalls.Clear();
	}

	bool Find(TCall const& call, unsigned* index = nullptr) const { return m_aCalls.Find(call, index); }
	unsigned GetLength() const { return m_aCalls.GetLength(); }
	bool IsEmpty() const { return m_aCalls.IsEmpty(); }
	bool IsRunning() const { return m_uNextCall != c_uSignalNotRunning; }
	oCTVector<TCall> const& GetCalls() const { return m_aCalls; }

	void Call(A... args)
	{
		if (m_uNextCall != c_uSignalNotRunning)
			return; // never re-entered: the outer invocation owns the position
		unsigned p = 1;
		for (;;)
		{
			m_uNextCall = p;
			if (m_aCalls.GetLength() < p)
				break;
			TCall const call = m_aCalls.GetData()[p - 1];
			call.Call(args...);
			p = m_uNextCall + 1;
		}
		m_uNextCall = c_uSignalNotRunning;
	}
	void operator()(A... args) { Call(args...); }

protected:
	oCTVector<TCall> m_aCalls;
	unsigned m_uNextCall = c_uSignalNotRunning;
};

template <class R = void>
class oCTCallSafeSignal0 : public oCTCallSafeSignalBase<oCTCall0<void>>
{
	static_assert(std::is_void_v<R>, "signals hold calls without result");
};
template <class A1, class R = void>
class oCTCallSafeSignal1 : public oCTCallSafeSignalBase<oCTCall1<A1, void>, A1>
{
	static_assert(std::is_void_v<R>, "signals hold calls without result");
};
template <class A1, class A2, class R = void>
class oCTCallSafeSignal2 : public oCTCallSafeSignalBase<oCTCall2<A1, A2, void>, A1, A2>
{
	static_assert(std::is_void_v<R>, "signals hold calls without result");
};
template <class A1, class A2, class A3, class R = void>
class oCTCallSafeSignal3 : public oCTCallSafeSignalBase<oCTCall3<A1, A2, A3, void>, A1, A2, A3>
{
	static_assert(std::is_void_v<R>, "signals hold calls without result");
};

// Keeps one call in a safe signal; removes it on destruction. The signal must
// outlive the connection (or the proxy must be disconnected first).
template <class TSignal>
class oCTCallSafeSignalProxy
{
public:
	typedef typename TSignal::CallType CallType;

	oCTCallSafeSignalProxy() = default;
	oCTCallSafeSignalProxy(oCTCallSafeSignalProxy const&) = delete;
	oCTCallSafeSignalProxy& operator=(oCTCallSafeSignalProxy const&) = delete;
	~oCTCallSafeSignalProxy() { Disconnect(); }

	// Replaces any previous connection.
	void Connect(TSignal& signal, CallType const& call)
	{
		Disconnect();
		m_pSignal = &signal;
		m_oCall = call;
		signal.Add(call);
	}
	template <class T, class M>
	void Connect(TSignal& signal, T* object, M method) { Connect(signal, CallType(object, method)); }

	void Disconnect()
	{
		if (m_pSignal)
			m_pSignal->Remove(m_oCall);
		m_pSignal = nullptr;
	}

	bool IsConnected() const { return m_pSignal != nullptr; }
	TSignal* GetSignal() const { return m_pSignal; }
	CallType const& GetCall() const { return m_oCall; }

private:
	TSignal* m_pSignal = nullptr;
	CallType m_oCall;
};

template <class A1, class R = void>
class oCTCallSafeSignal1Proxy : public oCTCallSafeSignalProxy<oCTCallSafeSignal1<A1, R>>
{
};
