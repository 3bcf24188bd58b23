#pragma once
// oCTinyNodeRbTreeBase: an intrusive red-black tree. It orders nothing by
// itself: the caller finds the insertion place with its own key comparison
// (FindInsertion below does the walk) and the tree links and rebalances.
//
// The tree object is the shared nil node and the header: its left link is the
// leftmost node, its right link the rightmost, its parent link the root, and
// every missing child (and the root's parent) points at it. An empty tree has
// all three pointing at itself, so a static tree is valid in static data before
// any constructor runs. Nothing allocates and nothing locks.

#include <cstdint>

class oCTinyNodeRbTreeNodeBase
{
public:
	enum EColor : unsigned char
	{
		Red = 0,
		Black = 1,
	};

	constexpr oCTinyNodeRbTreeNodeBase() = default;
	oCTinyNodeRbTreeNodeBase(oCTinyNodeRbTreeNodeBase const&) = delete;
	oCTinyNodeRbTreeNodeBase& operator=(oCTinyNodeRbTreeNodeBase const&) = delete;

	bool IsNil() const { return m_bNil != 0; }
	// In-order successor (all bits set after the rightmost) and predecessor
	// (null before the leftmost).
	oCTinyNodeRbTreeNodeBase* _GetNext();
	oCTinyNodeRbTreeNodeBase* _GetPrev();
	// Nodes of this node's subtree.
	unsigned _CountNodes() const;

	unsigned char m_bNil = 0;
	unsigned char m_uColor = Red;
	oCTinyNodeRbTreeNodeBase* m_pLeft = nullptr;
	oCTinyNodeRbTreeNodeBase* m_pRight = nullptr;
	oCTinyNodeRbTreeNodeBase* m_pParent = nullptr;

protected:
	constexpr oCTinyNodeRbTreeNodeBase(unsigned char nil, unsigned char color, oCTinyNodeRbTreeNodeBase* self)
		: m_bNil(nil), m_uColor(color), m_pLeft(self), m_pRight(self), m_pParent(self)
	{
	}
};

inline oCTinyNodeRbTreeNodeBase* oRbTreeEnd()
{
	return reinterpret_cast<oCTinyNodeRbTreeNodeBase*>(~uintptr_t(0));
}

// Where a new node goes: under m_pParent, as its left child when m_bLeft.
struct _oCInsertionBase
{
	oCTinyNodeRbTreeNodeBase* m_pParent;
	bool m_bLeft;
};

class oCTinyNodeRbTreeBase : public oCTinyNodeRbTreeNodeBase
{
public:
	typedef oCTinyNodeRbTreeNodeBase oCNode;

	constexpr oCTinyNodeRbTreeBase() : oCTinyNodeRbTreeNodeBase(1, Black, this) {}

	bool IsEmpty() const { return m_pParent == this; }
	// Null when empty.
	oCNode* GetRoot() const { return IsEmpty() ? nullptr : m_pParent; }
	oCNode* GetLeftmost() const { return IsEmpty() ? nullptr : m_pLeft; }
	oCNode* GetRightmost() const { return IsEmpty() ? nullptr : m_pRight; }
	unsigned CountNodes() const { return IsEmpty() ? 0 : m_pParent->_CountNodes(); }

	// Links a node at the place found by the caller and rebalances.
	void _Insert(oCNode* node, _oCInsertionBase const& insertion);
	// Unlinks a node of this tree and rebalances; the node's links are cleared.
	void _Remove(oCNode* node);
	static oCNode* _GetNext(oCNode* node) { return node->_GetNext(); }
	static oCNode* _GetPrev(oCNode* node) { return node->_GetPrev(); }

	// compare(node) < 0 when the key goes before node, > 0 after, 0 on a match.
	template <class F>
	oCNode* Find(F const& compare) const
	{
		oCNode* p = m_pParent;
		while (!p->IsNil())
		{
			int const c = compare(p);
			if (c == 0)
				return p;
			p = c < 0 ? p->m_pLeft : p->m_pRight;
		}
		return nullptr;
	}
	// The place for a new key; equal keys go after the present ones.
	template <class F>
	_oCInsertionBase FindInsertion(F const& compare)
	{
		_oCInsertionBase at{this, true};
		oCNode* p = m_pParent;
		while (!p->IsNil())
		{
			at.m_pParent = p;
			at.m_bLeft = compare(p) < 0;
			p = at.m_bLeft ? p->m_pLeft : p->m_pRight;
		}
		return at;
	}

	// Checks the red-black rules and the header links; returns the black
	// height, or -1 when a rule is broken (for tests and diagnostics).
	int _Verify() const;

private:
	// One of the two child links; the rebalancing is written once for a side
	// and run mirrored through these.
	typedef oCNode* oCNode::*oCLink;
	// Moves x down to its `down` side; its child on the other side takes its place.
	void _Rotate(oCNode* x, oCLink down);
	oCNode*& _Root() { return m_pParent; }
};
