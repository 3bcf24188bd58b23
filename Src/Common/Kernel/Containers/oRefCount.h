#pragma once
// Intrusive reference counting. A counted class holds a counter and, right
// after it, a pointer to its owner (both in oCRefCounted). oCTRefCountPointer
// holds counted references; when the last one goes the owner is told through
// ObjectRefCountReachedZero and decides the object's fate (a library frees
// its resource later). The pointer itself never frees anything.
//
// Counting is not atomic: references to one object are taken and released by
// one thread at a time.

#include <cstddef>
#include <utility>

class oCRefCountObject
{
public:
	oCRefCountObject() = default;
	// A copied object is a new object: its count starts at 0.
	oCRefCountObject(oCRefCountObject const&) {}
	oCRefCountObject& operator=(oCRefCountObject const&) { return *this; }
	~oCRefCountObject() {}

	unsigned int GetRefCount() const { return m_uRefCount; }
	void _AddRef() { ++m_uRefCount; }
	// Returns the count after the release; never goes below 0.
	unsigned int _Release() { return m_uRefCount ? --m_uRefCount : 0; }

private:
	unsigned int m_uRefCount = 0;
};

// Told when an object it owns has lost its last reference. The object is still
// alive when the call is made.
class oIRefCountOwner
{
public:
	virtual void ObjectRefCountReachedZero(oCRefCountObject& counter) = 0;

protected:
	virtual ~oIRefCountOwner() {}
};

// The counter and its owner, as a counted class embeds them.
class oCRefCounted
{
public:
	oCRefCountObject& GetRefCountObject() { return m_oRefCount; }
	oCRefCountObject const& GetRefCountObject() const { return m_oRefCount; }
	unsigned int GetRefCount() const { return m_oRefCount.GetRefCount(); }
	oIRefCountOwner* GetRefCountOwner() const { return m_pRefCountOwner; }
	void SetRefCountOwner(oIRefCountOwner* owner) { m_pRefCountOwner = owner; }

	// The object whose counter an owner is handed.
	static oCRefCounted& FromRefCountObject(oCRefCountObject& counter)
	{
		return *reinterpret_cast<oCRefCounted*>(reinterpret_cast<char*>(&counter) - offsetof(oCRefCounted, m_oRefCount));
	}

	oCRefCountObject m_oRefCount;
	oIRefCountOwner* m_pRefCountOwner = nullptr;
};

// Base: the class that holds the counter and the owner (T itself by default);
// it must offer GetRefCountObject() and GetRefCountOwner(), as oCRefCounted does.
template <class T, class Base = T>
class oCTRefCountPointer
{
public:
	oCTRefCountPointer() = default;
	oCTRefCountPointer(T* p) { _Set(p); }
	oCTRefCountPointer(oCTRefCountPointer const& other) { _Set(other.m_pObject); }
	oCTRefCountPointer(oCTRefCountPointer&& other) noexcept : m_pObject(other.m_pObject) { other.m_pObject = nullptr; }
	~oCTRefCountPointer() { Clear(); }

	oCTRefCountPointer& operator=(T* p)
	{
		_Set(p);
		return *this;
	}
	oCTRefCountPointer& operator=(oCTRefCountPointer const& other)
	{
		_Set(other.m_pObject);
		return *this;
	}
	oCTRefCountPointer& operator=(oCTRefCountPointer&& other) noexcept
	{
		if (this != &other)
		{
			T* old = m_pObject;
			m_pObject = other.m_pObject;
			other.m_pObject = nullptr;
			_ReleaseTarget(old);
		}
		return *this;
	}

	// Takes a reference to the new target first, then releases the old one, so
	// setting the pointer it already holds never drops the count to 0.
	void _Set(T* p)
	{
		if (p)
			static_cast<Base*>(p)->GetRefCountObject()._AddRef();
		T* old = m_pObject;
		m_pObject = p;
		_ReleaseTarget(old);
	}
	void Clear()
	{
		T* old = m_pObject;
		m_pObject = nullptr;
		_ReleaseTarget(old);
	}

	T* Get() const { return m_pObject; }
	T* operator->() const { return m_pObject; }
	T& operator*() const { return *m_pObject; }
	explicit operator bool() const { return m_pObject != nullptr; }
	bool IsNull() const { return m_pObject == nullptr; }
	bool operator==(oCTRefCountPointer const& o) const { return m_pObject == o.m_pObject; }
	bool operator!=(oCTRefCountPointer const& o) const { return m_pObject != o.m_pObject; }
	bool operator==(T const* p) const { return m_pObject == p; }
	bool operator!=(T const* p) const { return m_pObject != p; }

private:
	static void _ReleaseTarget(T* p)
	{
		if (!p)
			return;
		Base* base = static_cast<Base*>(p);
		oCRefCountObject& counter = base->GetRefCountObject();
		if (counter.GetRefCount() == 0)
			return; // an unbalanced release must not notify twice
		if (counter._Release() == 0)
			if (oIRefCountOwner* owner = base->GetRefCountOwner())
				owner->ObjectRefCountReachedZero(counter);
	}

	T* m_pObject = nullptr;
};
