#pragma once
// Linked lists.
//
// - oCTNodeList<T, N>: intrusive doubly linked list of objects deriving from
//   oCTNodeListNode<T, N> (N tells apart the lists one class can be in).
// - oCTGlobalListNode<T, N>: puts every live object of class T on one static
//   list, most recently registered first.
// - oCTinyNodeListBase: intrusive singly linked list of oCTinyNodeBase.
// - oCTFreeList<T>: doubly linked list of elements whose nodes come from a
//   fixed-size pool.
//
// In the doubly linked lists the next link after the last object is the end
// marker (all bits set) and the previous link before the first is null; an
// empty list's first is the end marker and its last null. Nothing allocates
// except oCTFreeList, and nothing locks: a list is used by one thread at a time.
//
// Members of an oCTNodeList point back at their list, so a node list must not
// be relocated (do not keep it by value in an oCTVector). A free list may be
// relocated, but ListOf then answers its old place.

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oAssert.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

template <class T>
inline T* oListEnd()
{
	return reinterpret_cast<T*>(~uintptr_t(0));
}

// Converts a base sub-object to the object that contains it without a downcast,
// which is not allowed while the object is being constructed or destroyed.
template <class T, class Base>
inline T* oListOwnerOf(Base* base)
{
	uintptr_t const probe = uintptr_t(alignof(T)) * 256;
	uintptr_t const at = reinterpret_cast<uintptr_t>(static_cast<Base*>(reinterpret_cast<T*>(probe)));
	return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(base) - (at - probe));
}

// Takes a node out of an intrusive doubly linked list whose ends are null
// links, given the list's ends and the node's link members; the node's own
// links are cleared.
template <class T>
inline void oListUnlink(T& node, T*& head, T*& tail, T* T::*previous, T* T::*next)
{
	oASSERT((node.*previous ? (node.*previous)->*next : head) == &node);
	oASSERT((node.*next ? (node.*next)->*previous : tail) == &node);
	if (node.*previous)
		(node.*previous)->*next = node.*next;
	else
		head = node.*next;
	if (node.*next)
		(node.*next)->*previous = node.*previous;
	else
		tail = node.*previous;
	node.*next = node.*previous = nullptr;
}

template <class T, unsigned N>
class oCTNodeList;

template <class T, unsigned N = 0>
class oCTNodeListNode
{
public:
	oCTNodeListNode() = default;
	// Links are never copied: a copy is in no list.
	oCTNodeListNode(oCTNodeListNode const&) {}
	oCTNodeListNode& operator=(oCTNodeListNode const&) { return *this; }

	// Null after the last and before the first.
	T* GetNext() const { return m_pNext == oListEnd<T>() ? nullptr : m_pNext; }
	T* GetPrev() const { return m_pPrev; }
	oCTNodeList<T, N>* GetList() const { return m_pList; }
	bool IsInList() const { return m_pList != nullptr; }

	T* m_pNext = oListEnd<T>();
	T* m_pPrev = nullptr;
	oCTNodeList<T, N>* m_pList = nullptr;
};

template <class T, unsigned N = 0>
class oCTNodeList
{
public:
	typedef oCTNodeListNode<T, N> oCNode;

	oCTNodeList() = default;
	oCTNodeList(oCTNodeList const&) = delete;
	oCTNodeList& operator=(oCTNodeList const&) = delete;
	// The list must be empty; members still in it are detached.
	~oCTNodeList() { RemoveAll(); }

	static oCNode& _Node(T* object) { return *static_cast<oCNode*>(object); }
	static bool IsEnd(T const* object) { return object == oListEnd<T>() || object == nullptr; }

	unsigned GetLength() const { return m_uLength; }
	bool IsEmpty() const { return m_uLength == 0; }
	// Null at the ends (the raw links hold the end marker).
	T* GetFirst() const { return m_uLength ? m_pFirst : nullptr; }
	T* GetLast() const { return m_pLast; }
	static T* GetNext(T* object) { return _Node(object).GetNext(); }
	static T* GetPrev(T* object) { return _Node(object).m_pPrev; }

	// Links object before `before` (end marker: appends; the first: prepends).
	// Returns the new length.
	unsigned _Insert(T* object, T* before = oListEnd<T>())
	{
		oCNode& node = _Node(object);
		oASSERT(!node.m_pList);
		oASSERT(before == oListEnd<T>() || before == nullptr || _Node(before).m_pList == this);
		if (before == oListEnd<T>() || before == nullptr)
		{
			node.m_pNext = oListEnd<T>();
			node.m_pPrev = m_pLast;
			if (m_pLast)
				_Node(m_pLast).m_pNext = object;
			else
				m_pFirst = object;
			m_pLast = object;
		}
		else
		{
			oCNode& next = _Node(before);
			node.m_pNext = before;
			node.m_pPrev = next.m_pPrev;
			if (next.m_pPrev)
				_Node(next.m_pPrev).m_pNext = object;
			else
				m_pFirst = object;
			next.m_pPrev = object;
		}
		node.m_pList = this;
		return ++m_uLength;
	}
	unsigned InsertLast(T* object) { return _Insert(object, oListEnd<T>()); }
	unsigned InsertFirst(T* object) { return _Insert(object, m_uLength ? m_pFirst : oListEnd<T>()); }

	// Unlinks a member; returns the new length.
	unsigned Remove(T* object)
	{
		oCNode& node = _Node(object);
		oASSERT(node.m_pList == this);
		if (node.m_pPrev)
			_Node(node.m_pPrev).m_pNext = node.m_pNext;
		else
			m_pFirst = node.m_pNext;
		if (node.m_pNext != oListEnd<T>())
			_Node(node.m_pNext).m_pPrev = node.m_pPrev;
		else
			m_pLast = node.m_pPrev;
		node.m_pNext = oListEnd<T>();
		node.m_pPrev = nullptr;
		node.m_pList = nullptr;
		return --m_uLength;
	}
	void RemoveAll()
	{
		while (m_uLength)
			Remove(m_pFirst);
	}

	// Moves every object of other to the end of this list, in order.
	void Collect(oCTNodeList& other)
	{
		if (&other == this || other.m_uLength == 0)
			return;
		for (T* p = other.m_pFirst; p != oListEnd<T>(); p = _Node(p).m_pNext)
			_Node(p).m_pList = this;
		if (m_pLast)
		{
			_Node(m_pLast).m_pNext = other.m_pFirst;
			_Node(other.m_pFirst).m_pPrev = m_pLast;
		}
		else
			m_pFirst = other.m_pFirst;
		m_pLast = other.m_pLast;
		m_uLength += other.m_uLength;
		other.m_pFirst = oListEnd<T>();
		other.m_pLast = nullptr;
		other.m_uLength = 0;
	}

	void MoveFirst(T* object)
	{
		if (m_pFirst == object)
			return;
		Remove(object);
		_Insert(object, m_uLength ? m_pFirst : oListEnd<T>());
	}
	void MoveLast(T* object)
	{
		if (m_pLast == object)
			return;
		Remove(object);
		_Insert(object, oListEnd<T>());
	}

	// The i-th object from the front; i must be below the length.
	T* GetIndexedObject(unsigned i) const
	{
		oASSERT(i < m_uLength);
		T* p = m_pFirst;
		while (i--)
			p = _Node(p).m_pNext;
		return p;
	}
	bool Contains(T const* object) const { return object && _Node(const_cast<T*>(object)).m_pList == this; }

	class oCIterator
	{
	public:
		explicit oCIterator(T* p) : m_p(p) {}
		T* operator*() const { return m_p; }
		oCIterator& operator++()
		{
			m_p = _Node(m_p).m_pNext;
			return *this;
		}
		bool operator!=(oCIterator const& o) const { return m_p != o.m_p; }
		bool operator==(oCIterator const& o) const { return m_p == o.m_p; }

	private:
		T* m_p;
	};
	// Walks the objects; the current object must not be removed meanwhile.
	oCIterator begin() const { return oCIterator(m_pFirst); }
	oCIterator end() const { return oCIterator(oListEnd<T>()); }

	unsigned m_uLength = 0;
	T* m_pFirst = oListEnd<T>();
	T* m_pLast = nullptr;
};

// Every live object of class T (deriving from this node) is on one static list
// of that class, most recently registered first. Objects register when
// constructed and unregister when destroyed.
template <class T, unsigned N = 0>
class oCTGlobalListNode : public oCTNodeListNode<T, 0x80000000u | N>
{
public:
	typedef oCTNodeList<T, 0x80000000u | N> oCList;
	typedef oCTNodeListNode<T, 0x80000000u | N> oCNode;

	// The class's list, or null while no object is registered.
	static oCList* GetGlobalList() { return ms_bBuilt ? _List() : nullptr; }
	// The list itself (built when needed).
	static oCList& _GrabList()
	{
		if (!ms_bBuilt)
		{
			new (ms_aList) oCList();
			ms_bBuilt = true;
		}
		return *_List();
	}

	// Puts the object at the front of its class's list.
	void _Register()
	{
		if (this->m_pList)
			return;
		oCList& list = _GrabList();
		list._Insert(_Self(), list.m_uLength ? list.m_pFirst : oListEnd<T>());
	}
	// Unlinks the object; the list is marked unbuilt when it becomes empty.
	void _Unregister()
	{
		if (!ms_bBuilt || this->m_pList != _List())
			return;
		if (_List()->Remove(_Self()) == 0)
			ms_bBuilt = false;
	}

protected:
	oCTGlobalListNode() { _Register(); }
	oCTGlobalListNode(oCTGlobalListNode const& other) : oCNode(other) { _Register(); }
	oCTGlobalListNode& operator=(oCTGlobalListNode const&) { return *this; }
	~oCTGlobalListNode() { _Unregister(); }

private:
	T* _Self() { return oListOwnerOf<T>(static_cast<oCNode*>(this)); }
	static oCList* _List() { return std::launder(reinterpret_cast<oCList*>(ms_aList)); }

	// Raw storage, built by the first registration: it needs no constructor
	// (objects register during static initialisation, in any order) and no
	// destructor (objects may unregister during static destruction).
	alignas(oCList) static inline unsigned char ms_aList[sizeof(oCList)];
	static inline bool ms_bBuilt = false;
};

// Singly linked intrusive node: next is null at the end of a list and all bits
// set when the node is in no list.
class oCTinyNodeBase
{
public:
	bool IsLinked() const { return m_pNext != oListEnd<oCTinyNodeBase>(); }
	oCTinyNodeBase* GetNext() const { return m_pNext; }

	oCTinyNodeBase* m_pNext = oListEnd<oCTinyNodeBase>();
};

class oCTinyNodeListBase
{
public:
	oCTinyNodeBase* GetFirst() const { return m_pHead; }
	bool IsEmpty() const { return m_pHead == nullptr; }
	unsigned CountNodes() const
	{
		unsigned n = 0;
		for (oCTinyNodeBase* p = m_pHead; p; p = p->m_pNext)
			++n;
		return n;
	}

	void PushFirst(oCTinyNodeBase* node)
	{
		oASSERT(!node->IsLinked());
		node->m_pNext = m_pHead;
		m_pHead = node;
	}
	// The node must be in the list; it is unlinked and marked so.
	void Remove(oCTinyNodeBase* node);
	// Unlinks and returns the last node (null on an empty list).
	oCTinyNodeBase* RemoveLast();
	// Moves all nodes of this list, in order, in front of (TransferToFirst) or
	// after (TransferToLast) the nodes of other; this list becomes empty.
	void TransferToFirst(oCTinyNodeListBase& other);
	void TransferToLast(oCTinyNodeListBase& other);
	// Orders the nodes by address, ascending (descending when the flag is set).
	void SortMlc(bool descending);

	oCTinyNodeBase* m_pHead = nullptr;
};

template <class T, unsigned N = 0>
class oCTTinyNode : public oCTinyNodeBase
{
public:
	static T* FromNode(oCTinyNodeBase* node) { return node ? oListOwnerOf<T>(static_cast<oCTTinyNode*>(node)) : nullptr; }
	T* GetNextObject() const { return FromNode(m_pNext); }
};

// A doubly linked list of T whose nodes come from the fixed-size pool of the
// node size. Element addresses stay stable while they are in the list.
template <class T>
class oCTFreeList
{
public:
	struct oCElement
	{
		oCElement* m_pNext;
		oCElement* m_pPrev;
		oCTFreeList* m_pList;
		alignas(T) unsigned char m_aElement[sizeof(T)];

		T& Get() { return *std::launder(reinterpret_cast<T*>(m_aElement)); }
		static oCElement* FromElement(T const* element)
		{
			return reinterpret_cast<oCElement*>(reinterpret_cast<char*>(const_cast<T*>(element)) - offsetof(oCElement, m_aElement));
		}
	};

	// A position in the list: a node, or the end.
	class oCTIterator
	{
	public:
		oCTIterator() = default;
		explicit oCTIterator(oCElement* node) : m_pNode(node) {}
		bool IsEnd() const { return m_pNode == oListEnd<oCElement>() || m_pNode == nullptr; }
		T& operator*() const { return m_pNode->Get(); }
		T* operator->() const { return &m_pNode->Get(); }
		oCTIterator& operator++()
		{
			m_pNode = m_pNode->m_pNext;
			return *this;
		}
		bool operator!=(oCTIterator const& o) const { return m_pNode != o.m_pNode; }
		bool operator==(oCTIterator const& o) const { return m_pNode == o.m_pNode; }
		oCElement* _GetNode() const { return m_pNode; }

	private:
		friend class oCTFreeList;
		oCElement* m_pNode = oListEnd<oCElement>();
	};

	// Pool objects are aligned to 32 bytes at most.
	static_assert(alignof(T) <= 32, "free-list elements need at most 32-byte alignment");

	oCTFreeList() : m_oProxy(sizeof(oCElement)) {}
	oCTFreeList(oCTFreeList const& other) : m_oProxy(sizeof(oCElement)) { _AppendCopies(other); }
	oCTFreeList& operator=(oCTFreeList const& other)
	{
		if (this != &other)
		{
			Clear();
			_AppendCopies(other);
		}
		return *this;
	}
	~oCTFreeList() { Clear(); }

	unsigned GetLength() const { return m_uLength; }
	bool IsEmpty() const { return m_uLength == 0; }
	oCElement* _GetFirstNode() const { return m_pFirst; }
	oCElement* _GetLastNode() const { return m_pLast; }
	T* GetFirst() const { return m_uLength ? &m_pFirst->Get() : nullptr; }
	T* GetLast() const { return m_pLast ? &m_pLast->Get() : nullptr; }

	oCTIterator begin() const { return oCTIterator(m_pFirst); }
	oCTIterator end() const { return oCTIterator(oListEnd<oCElement>()); }
	oCTIterator GetIterator() const { return begin(); }

	// Appends a default-constructed element and returns it.
	T& InsertLast() { return _Construct(_Link(_NewNode(), oListEnd<oCElement>())); }
	// Puts a default-constructed element in front of the first.
	T& Add() { return _Construct(_Link(_NewNode(), m_uLength ? m_pFirst : oListEnd<oCElement>())); }
	T& InsertLastCopy(T const& value) { return *new (_Link(_NewNode(), oListEnd<oCElement>())->m_aElement) T(value); }

	// Inserts before the iterator's node (appends at the end) and moves the
	// iterator onto the new node.
	T& InsertAt(oCTIterator& it)
	{
		oCElement* node = _Link(_NewNode(), it.IsEnd() ? oListEnd<oCElement>() : it.m_pNode);
		it.m_pNode = node;
		return _Construct(node);
	}
	T& InsertCopyAt(oCTIterator& it, T const& value)
	{
		oCElement* node = _Link(_NewNode(), it.IsEnd() ? oListEnd<oCElement>() : it.m_pNode);
		it.m_pNode = node;
		return *new (node->m_aElement) T(value);
	}

	// Unlinks the iterator's node, advances the iterator, destroys the element.
	void Remove(oCTIterator& it)
	{
		oCElement* node = it.m_pNode;
		it.m_pNode = node->m_pNext;
		_Destroy(node);
	}
	// The element must be in this list.
	void Remove(T* element) { _Destroy(oCElement::FromElement(element)); }
	void RemoveFirst()
	{
		if (m_uLength)
			_Destroy(m_pFirst);
	}
	void Clear()
	{
		while (m_uLength)
			_Destroy(m_pFirst);
	}

	// The iterator on an element of this list.
	oCTIterator IteratorOf(T const* element) const { return oCTIterator(oCElement::FromElement(element)); }
	static oCTFreeList* ListOf(T const* element) { return oCElement::FromElement(element)->m_pList; }

private:
	oCElement* _NewNode()
	{
		void* p = m_oProxy.Allocate();
		if (!p)
			oOutOfMemory(sizeof(oCElement));
		return static_cast<oCElement*>(p);
	}
	static T& _Construct(oCElement* node) { return *new (node->m_aElement) T(); }

	oCElement* _Link(oCElement* node, oCElement* before)
	{
		if (before == oListEnd<oCElement>())
		{
			node->m_pNext = oListEnd<oCElement>();
			node->m_pPrev = m_pLast;
			if (m_pLast)
				m_pLast->m_pNext = node;
			else
				m_pFirst = node;
			m_pLast = node;
		}
		else
		{
			node->m_pNext = before;
			node->m_pPrev = before->m_pPrev;
			if (before->m_pPrev)
				before->m_pPrev->m_pNext = node;
			else
				m_pFirst = node;
			before->m_pPrev = node;
		}
		node->m_pList = this;
		++m_uLength;
		return node;
	}

	void _Destroy(oCElement* node)
	{
		oASSERT(m_uLength != 0 && node != oListEnd<oCElement>());
		if (node->m_pPrev)
			node->m_pPrev->m_pNext = node->m_pNext;
		else
			m_pFirst = node->m_pNext;
		if (node->m_pNext != oListEnd<oCElement>())
			node->m_pNext->m_pPrev = node->m_pPrev;
		else
			m_pLast = node->m_pPrev;
		--m_uLength;
		node->Get().~T();
		m_oProxy.Deallocate(node);
	}

	void _AppendCopies(oCTFreeList const& other)
	{
		for (oCElement* p = other.m_pFirst; p != oListEnd<oCElement>(); p = p->m_pNext)
			InsertLastCopy(p->Get());
	}

	unsigned m_uLength = 0;
	oCElement* m_pFirst = oListEnd<oCElement>();
	oCElement* m_pLast = nullptr;
	oCFreeAllocatorProxy m_oProxy;
};
