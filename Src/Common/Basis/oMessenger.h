#pragma once
// The messenger defers calls: code that must not act on another object at
// once (a component reacting while others update, an object being destroyed)
// queues a message, a target with one of its member functions and one
// argument, and the owner of the messenger sends the queue later, first in
// first out. Each scene owns one, dispatched by its step of priority 4000.
//
//     oCMessenger& messenger = scene.GrabMessenger();
//     messenger.AddMessage().Set(relay, oCNativeUnion(42));  // relay: oCMessageRelay
//     messenger.AddMessage().Set(object, &oCMyObject::OnHit, oCNativeUnion::Void);
//     ...
//     messenger.Dispatch();   // also sends what the messages queue meanwhile
//
// An object leaving the scene first drops its messages (RemoveAllMessagesTo),
// so that none reaches a dead object. Main thread only; no locking.

#include "Kernel/Runtime/oCall.h"
#include "Kernel/Containers/oList.h"
#include "Kernel/Containers/oNativeUnion.h"
#include "Serialization/oSerializer.h"

// A target and one of its member functions, typed.
template <class T, class R, class A>
class oCTDelegate
{
public:
	typedef R (T::*oTMember)(A);

	oCTDelegate() = default;
	oCTDelegate(T* object, oTMember member) : m_pObject(object), m_pMember(member) {}

	T* GetObject() const { return m_pObject; }
	oTMember GetMember() const { return m_pMember; }
	bool IsEmpty() const { return m_pObject == nullptr || m_pMember == nullptr; }

private:
	T* m_pObject = nullptr;
	oTMember m_pMember = nullptr;
};

class oCMessageFunctor;
class oCMessageRelay;

class oCMessage
{
public:
	typedef void (oIBase::*oTCall)(oCNativeUnion const&);
	typedef oCTDelegate<oIBase, void, oCNativeUnion const&> oTDelegate;

	void Set(oTDelegate const& delegate, oCNativeUnion const& argument) { _Set(delegate.GetObject(), delegate.GetMember(), argument); }
	void Set(oIBase& object, oTCall call, oCNativeUnion const& argument) { _Set(&object, call, argument); }
	// A member of a class derived from oIBase (not virtually).
	template <class T>
	void Set(T& object, void (T::*call)(oCNativeUnion const&), oCNativeUnion const& argument)
	{
		_Set(static_cast<oIBase*>(&object), static_cast<oTCall>(call), argument);
	}
	void Set(oCMessageFunctor& functor, oCNativeUnion const& argument);
	void Set(oCMessageRelay& relay, oCNativeUnion const& argument);

	// Calls the member on the object with the argument; a message never set
	// sends nothing.
	void Send() const
	{
		if (m_pObject && m_pCall)
			(m_pObject->*m_pCall)(m_oArgument);
	}

	oIBase* GetObject() const { return m_pObject; }
	oCNativeUnion const& GetArgument() const { return m_oArgument; }

private:
	void _Set(oIBase* object, oTCall call, oCNativeUnion const& argument)
	{
		m_pCall = call;
		m_pObject = object;
		m_oArgument = argument;
	}

	oTCall m_pCall = nullptr;
	oIBase* m_pObject = nullptr;
	// A fresh message holds the null pointer.
	oCNativeUnion m_oArgument;
};

// A plain function bound to an object; either may be null, and then a
// message to the functor does nothing.
class oCMessageFunctor : public oIBase
{
public:
	typedef void (*oTCallback)(oIBase&, oCNativeUnion const&);

	oCMessageFunctor() = default;
	explicit oCMessageFunctor(oIBase* object) : m_pObject(object) {}
	explicit oCMessageFunctor(oTCallback callback) : m_pCallback(callback) {}
	oCMessageFunctor(oIBase* object, oTCallback callback) : m_pObject(object), m_pCallback(callback) {}

	void _Message(oCNativeUnion const& argument)
	{
		if (m_pObject && m_pCallback)
			m_pCallback(*m_pObject, argument);
	}

	oIBase* m_pObject = nullptr;
	oTCallback m_pCallback = nullptr;
};

// The stable target that a component keeps for its messages: one call, empty
// by default; a message to an empty relay does nothing.
class oCMessageRelay : public oIBase
{
public:
	typedef oCTCall1<oCNativeUnion const&> oTCall;

	oCMessageRelay() = default;
	explicit oCMessageRelay(oTCall const& call) : m_oCall(call) {}

	void _Message(oCNativeUnion const& argument)
	{
		if (m_oCall.IsValid())
			m_oCall.Call(argument);
	}

	oTCall m_oCall;
};

inline void oCMessage::Set(oCMessageFunctor& functor, oCNativeUnion const& argument) { Set(functor, &oCMessageFunctor::_Message, argument); }
inline void oCMessage::Set(oCMessageRelay& relay, oCNativeUnion const& argument) { Set(relay, &oCMessageRelay::_Message, argument); }

class oCMessenger
{
public:
	oCMessenger() = default;
	oCMessenger(oCMessenger const&) = delete;
	oCMessenger& operator=(oCMessenger const&) = delete;
	// Messages still queued are dropped unsent.
	~oCMessenger() { Clear(); }

	// A blank message at the end of the queue, to fill with one of the Set
	// forms before the next dispatch.
	oCMessage& AddMessage() { return m_oMessages.InsertLast(); }
	// Messages queued while a dispatch runs that the same dispatch still
	// sends; past them the dispatch stops (see Dispatch).
	static constexpr unsigned c_uDefaultMaxQueuedWhileDispatching = 65536;

	// Sends the first message, then drops it, until the queue is empty:
	// messages queued meanwhile go after those already there and are sent by
	// the same dispatch. A target that queues a message each time it gets
	// one would keep a dispatch going for ever: once the messages queued
	// during this dispatch exceed the bound, the overflow is reported and
	// the rest stays queued, in order, for the next dispatch.
	void Dispatch();
	void SetMaxQueuedWhileDispatching(unsigned count) { m_uMaxQueuedWhileDispatching = count; }
	unsigned GetMaxQueuedWhileDispatching() const { return m_uMaxQueuedWhileDispatching; }
	// Dispatches that stopped at the bound.
	unsigned GetOverflowCount() const { return m_uOverflows; }
	// Drops unsent, in one pass, every queued message whose object is the
	// target; the others keep their order. The message being sent stays
	// until it returns, and then goes as usual.
	void RemoveAllMessagesTo(oIBase const& target);
	// The same for many targets at once, given sorted by address: one pass
	// over the queue, whatever the number of targets.
	void RemoveAllMessagesToAny(oCTBuffer<oIBase const* const> const& sortedTargets);
	// Drops every queued message unsent (the message being sent excepted,
	// as above).
	void Clear();

	unsigned GetCount() const { return m_oMessages.GetLength(); }
	bool IsEmpty() const { return m_oMessages.IsEmpty(); }
	oCTFreeList<oCMessage> const& GetMessages() const { return m_oMessages; }

private:
	oCTFreeList<oCMessage> m_oMessages;
	// The message Dispatch is sending, which removals leave in place.
	oCMessage const* m_pSending = nullptr;
	unsigned m_uMaxQueuedWhileDispatching = c_uDefaultMaxQueuedWhileDispatching;
	unsigned m_uOverflows = 0;
};
