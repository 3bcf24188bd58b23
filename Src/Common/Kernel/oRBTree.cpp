/*
 * Keeps a red-black tree balanced over nodes that carry their own links, without looking at keys.
 * The tree object doubles as the nil sentinel: its parent link is the root, and its left and right
 * links cache the smallest and largest node. Leaf links point to that sentinel, so walks end on
 * IsNil rather than on null. _Insert attaches a node where the caller's search decided, _Remove
 * detaches one, and both repair colours through the two rotations. _Verify checks the structure
 * that the others rely on.
 */
#include "Kernel/oRBTree.h"

namespace
{
	typedef oCTinyNodeRbTreeNodeBase oCRbNode;

	// Also valid on the sentinel, which has to stay black; _Verify checks that it does.
	inline bool oRbIsBlack(oCRbNode const* n) { return n->m_uColor == oCRbNode::Black; }

	// The argument must be a real node: the sentinel's own links lead back into the tree.
	oCRbNode* oRbMinimum(oCRbNode* n)
	{
		while (!n->m_pLeft->IsNil())
			n = n->m_pLeft;
		return n;
	}
	oCRbNode* oRbMaximum(oCRbNode* n)
	{
		while (!n->m_pRight->IsNil())
			n = n->m_pRight;
		return n;
	}

	// Returns the black height of the subtree, counting nil as 1, or -1 on a broken rule. A red
	// leaf gives 1, and a black node above two such leaves gives 2.
	int oRbVerifyNode(oCRbNode const* n, oCRbNode const* nil, oCRbNode const* parent)
	{
		if (n == nil)
			return 1;
		// Catches a sentinel belonging to another tree as well as a wrong parent link.
		if (n->IsNil() || n->m_pParent != parent)
			return -1;
		if (!oRbIsBlack(n) && (!oRbIsBlack(n->m_pLeft) || !oRbIsBlack(n->m_pRight)))
			return -1;
		int const l = oRbVerifyNode(n->m_pLeft, nil, n);
		int const r = oRbVerifyNode(n->m_pRight, nil, n);
		if (l < 0 || r < 0 || l != r)
			return -1;
		return l + (oRbIsBlack(n) ? 1 : 0);
	}
}

oCTinyNodeRbTreeNodeBase* oCTinyNodeRbTreeNodeBase::_GetNext()
{
	oCRbNode* n = this;
	if (!n->m_pRight->IsNil())
		return oRbMinimum(n->m_pRight);
	oCRbNode* p = n->m_pParent;
	// The nil test must come first. The sentinel's right link is the largest node, so without it
	// the climb from the last node would pass through the sentinel and back to the root.
	while (!p->IsNil() && n == p->m_pRight)
	{
		n = p;
		p = p->m_pParent;
	}
	return p->IsNil() ? oRbTreeEnd() : p;
}

oCTinyNodeRbTreeNodeBase* oCTinyNodeRbTreeNodeBase::_GetPrev()
{
	oCRbNode* n = this;
	if (!n->m_pLeft->IsNil())
		return oRbMaximum(n->m_pLeft);
	oCRbNode* p = n->m_pParent;
	while (!p->IsNil() && n == p->m_pLeft)
	{
		n = p;
		p = p->m_pParent;
	}
	// Stepping back from the first node gives null, whereas _GetNext past the last gives
	// oRbTreeEnd().
	return p->IsNil() ? nullptr : p;
}

// Visits the whole subtree recursively, so the cost grows with its size.
unsigned oCTinyNodeRbTreeNodeBase::_CountNodes() const
{
	if (IsNil())
		return 0;
	return 1 + m_pLeft->_CountNodes() + m_pRight->_CountNodes();
}

// The right child must be a real node. In-order sequence and colours stay as they are; callers do
// the recolouring.
void oCTinyNodeRbTreeBase::_RotateLeft(oCNode* x)
{
	oCNode* y = x->m_pRight;
	x->m_pRight = y->m_pLeft;
	if (!y->m_pLeft->IsNil())
		y->m_pLeft->m_pParent = x;
	y->m_pParent = x->m_pParent;
	// The root is tested first because its parent is the sentinel, whose left and right links are
	// the extremes and not children.
	if (x == _Root())
		_Root() = y;
	else if (x == x->m_pParent->m_pLeft)
		x->m_pParent->m_pLeft = y;
	else
		x->m_pParent->m_pRight = y;
	y->m_pLeft = x;
	x->m_pParent = y;
}

void oCTinyNodeRbTreeBase::_RotateRight(oCNode* x)
{
	oCNode* y = x->m_pLeft;
	x->m_pLeft = y->m_pRight;
	if (!y->m_pRight->IsNil())
		y->m_pRight->m_pParent = x;
	y->m_pParent = x->m_pParent;
	if (x == _Root())
		_Root() = y;
	else if (x == x->m_pParent->m_pRight)
		x->m_pParent->m_pRight = y;
	else
		x->m_pParent->m_pLeft = y;
	y->m_pRight = x;
	x->m_pParent = y;
}

void oCTinyNodeRbTreeBase::_Insert(oCNode* z, _oCInsertionBase const& insertion)
{
	z->m_bNil = 0;
	// A red node leaves black heights unchanged, so the only rule left to repair is a red node
	// under a red parent.
	z->m_uColor = Red;
	z->m_pLeft = this;
	z->m_pRight = this;
	if (IsEmpty() || insertion.m_pParent == nullptr || insertion.m_pParent->IsNil())
	{
		// Only an empty tree has no parent to attach to.
		z->m_pParent = this;
		_Root() = z;
		m_pLeft = z;
		m_pRight = z;
	}
	else
	{
		oCNode* parent = insertion.m_pParent;
		z->m_pParent = parent;
		if (insertion.m_bLeft)
		{
			parent->m_pLeft = z;
			// The cached minimum changes only when the new node hangs to the left of the old one.
			if (parent == m_pLeft)
				m_pLeft = z;
		}
		else
		{
			parent->m_pRight = z;
			if (parent == m_pRight)
				m_pRight = z;
		}
	}

	while (z != _Root() && z->m_pParent->m_uColor == Red)
	{
		oCNode* parent = z->m_pParent;
		// A red parent cannot be the root, which is black, so the grandparent is a real node.
		oCNode* grand = parent->m_pParent;
		if (parent == grand->m_pLeft)
		{
			oCNode* uncle = grand->m_pRight;
			if (!uncle->IsNil() && uncle->m_uColor == Red)
			{
				// Recolouring keeps black heights equal but may put a red node under another red
				// one two levels up, so the loop continues there.
				parent->m_uColor = Black;
				uncle->m_uColor = Black;
				grand->m_uColor = Red;
				z = grand;
			}
			else
			{
				// An inner child is first turned into an outer one. With 10 and its red left child
				// 5, inserting 7 rotates 5 left, then 10 right, leaving black 7 above red 5 and
				// 10.
				if (z == parent->m_pRight)
				{
					z = parent;
					_RotateLeft(z);
					parent = z->m_pParent;
				}
				parent->m_uColor = Black;
				grand->m_uColor = Red;
				_RotateRight(grand);
			}
		}
		else
		{
			oCNode* uncle = grand->m_pLeft;
			if (!uncle->IsNil() && uncle->m_uColor == Red)
			{
				parent->m_uColor = Black;
				uncle->m_uColor = Black;
				grand->m_uColor = Red;
				z = grand;
			}
			else
			{
				if (z == parent->m_pLeft)
				{
					z = parent;
					_RotateRight(z);
					parent = z->m_pParent;
				}
				parent->m_uColor = Black;
				grand->m_uColor = Red;
				_RotateLeft(grand);
			}
		}
	}
	// The recolouring may have reddened the root; blackening it adds one to each path alike.
	_Root()->m_uColor = Black;
}

void oCTinyNodeRbTreeBase::_Remove(oCNode* z)
{
	// y is the node that leaves its position and x the child that moves up there. x may be the
	// sentinel, whose parent link is the root and must not be overwritten, so xParent tracks the
	// parent separately.
	oCNode* y = z;
	oCNode* x;
	oCNode* xParent;
	if (z->m_pLeft->IsNil())
		x = z->m_pRight;
	else if (z->m_pRight->IsNil())
		x = z->m_pLeft;
	else
	{
		y = oRbMinimum(z->m_pRight);
		x = y->m_pRight;
	}

	unsigned char removedColor;
	if (y != z)
	{
		// Two children: the successor y takes z's place and colour.
		z->m_pLeft->m_pParent = y;
		y->m_pLeft = z->m_pLeft;
		if (y != z->m_pRight)
		{
			xParent = y->m_pParent;
			if (!x->IsNil())
				x->m_pParent = xParent;
			// y is the minimum of the right subtree and not its top, so it is a left child.
			xParent->m_pLeft = x;
			y->m_pRight = z->m_pRight;
			z->m_pRight->m_pParent = y;
		}
		else
			xParent = y;
		if (z == _Root())
			_Root() = y;
		else if (z->m_pParent->m_pLeft == z)
			z->m_pParent->m_pLeft = y;
		else
			z->m_pParent->m_pRight = y;
		y->m_pParent = z->m_pParent;
		// The repair depends on the colour lost at y's old position, as y takes over z's colour.
		// The cached extremes need no update: a node with two children is neither.
		removedColor = y->m_uColor;
		y->m_uColor = z->m_uColor;
	}
	else
	{
		xParent = z->m_pParent;
		if (!x->IsNil())
			x->m_pParent = xParent;
		if (z == _Root())
			_Root() = x;
		else if (z->m_pParent->m_pLeft == z)
			z->m_pParent->m_pLeft = x;
		else
			z->m_pParent->m_pRight = x;
		// A minimum has no left child, so its successor is the smallest node of its right subtree
		// or else its parent. Removing the last node leaves the sentinel pointing to itself.
		if (m_pLeft == z)
			m_pLeft = z->m_pRight->IsNil() ? (xParent->IsNil() ? this : xParent) : oRbMinimum(x);
		if (m_pRight == z)
			m_pRight = z->m_pLeft->IsNil() ? (xParent->IsNil() ? this : xParent) : oRbMaximum(x);
		removedColor = z->m_uColor;
	}

	// Taking out a red node changes no black height, so only a black one needs repair.
	if (removedColor == Black)
	{
		// Paths through x are one black short. Removing black 5 from black 10 with black children
		// 5 and 15 reddens 15 and moves x to the root, where the loop ends.
		while (x != _Root() && (x->IsNil() || x->m_uColor == Black))
		{
			if (x == xParent->m_pLeft)
			{
				oCNode* w = xParent->m_pRight;
				// A red sibling is rotated up so that x gets a black sibling for the cases below.
				if (w->m_uColor == Red)
				{
					w->m_uColor = Black;
					xParent->m_uColor = Red;
					_RotateLeft(xParent);
					w = xParent->m_pRight;
				}
				if (oRbIsBlack(w->m_pLeft) && oRbIsBlack(w->m_pRight))
				{
					w->m_uColor = Red;
					x = xParent;
					xParent = xParent->m_pParent;
				}
				else
				{
					// Only the near child is red: rotating it outwards provides the red far child
					// that the final rotation needs.
					if (oRbIsBlack(w->m_pRight))
					{
						w->m_pLeft->m_uColor = Black;
						w->m_uColor = Red;
						_RotateRight(w);
						w = xParent->m_pRight;
					}
					w->m_uColor = xParent->m_uColor;
					xParent->m_uColor = Black;
					if (!w->m_pRight->IsNil())
						w->m_pRight->m_uColor = Black;
					_RotateLeft(xParent);
					break;
				}
			}
			else
			{
				// Mirror image of the branch above, with left and right exchanged.
				oCNode* w = xParent->m_pLeft;
				if (w->m_uColor == Red)
				{
					w->m_uColor = Black;
					xParent->m_uColor = Red;
					_RotateRight(xParent);
					w = xParent->m_pLeft;
				}
				if (oRbIsBlack(w->m_pRight) && oRbIsBlack(w->m_pLeft))
				{
					w->m_uColor = Red;
					x = xParent;
					xParent = xParent->m_pParent;
				}
				else
				{
					if (oRbIsBlack(w->m_pLeft))
					{
						w->m_pRight->m_uColor = Black;
						w->m_uColor = Red;
						_RotateLeft(w);
						w = xParent->m_pLeft;
					}
					w->m_uColor = xParent->m_uColor;
					xParent->m_uColor = Black;
					if (!w->m_pLeft->IsNil())
						w->m_pLeft->m_uColor = Black;
					_RotateRight(xParent);
					break;
				}
			}
		}
		if (!x->IsNil())
			x->m_uColor = Black;
	}

	// The node leaves with cleared links but is not freed here.
	z->m_pLeft = nullptr;
	z->m_pRight = nullptr;
	z->m_pParent = nullptr;
	z->m_uColor = Red;
}

// Returns 0 for an empty tree, -1 for a broken one, and otherwise the black height counted with
// nil. Key order is not checked.
int oCTinyNodeRbTreeBase::_Verify() const
{
	if (!IsNil() || m_uColor != Black)
		return -1;
	if (IsEmpty())
		return (m_pLeft == this && m_pRight == this) ? 0 : -1;
	oCNode* root = m_pParent;
	if (root->m_uColor != Black || root->m_pParent != this)
		return -1;
	if (m_pLeft != oRbMinimum(root) || m_pRight != oRbMaximum(root))
		return -1;
	return oRbVerifyNode(root, this, this);
}
