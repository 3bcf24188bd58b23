/*
 * Red-black tree linking, stepping and checking on bare nodes, with no knowledge of keys. The tree
 * object is itself the black nil node: its parent link is the root, its left and right links are
 * the first and last nodes, and missing children point to it. _Insert attaches a node where the
 * caller's insertion record says, and _Remove unlinks one; both then recolour and call _Rotate to
 * restore the balance.
 */
#include "Kernel/Containers/oRBTree.h"

namespace
{
	typedef oCTinyNodeRbTreeNodeBase oCRbNode;

	inline bool oRbIsBlack(oCRbNode const* n) { return n->m_uColor == oCRbNode::Black; }

	// A child link held as a member pointer lets one code path serve both mirror images of each
	// case.
	typedef oCRbNode* oCRbNode::*oCRbLink;
	inline oCRbLink oRbOtherSide(oCRbLink side)
	{
		return side == &oCRbNode::m_pLeft ? &oCRbNode::m_pRight : &oCRbNode::m_pLeft;
	}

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

	// Returns the black height, counting the nil leaf as 1, or -1 on a bad parent link, a red node
	// with a red child, or unequal heights. A lone black root gives 2.
	int oRbVerifyNode(oCRbNode const* n, oCRbNode const* nil, oCRbNode const* parent)
	{
		if (n == nil)
			return 1;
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
	// With no right subtree, the successor is the first ancestor reached from its left side.
	oCRbNode* p = n->m_pParent;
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
	return p->IsNil() ? nullptr : p;
}

unsigned oCTinyNodeRbTreeNodeBase::_CountNodes() const
{
	if (IsNil())
		return 0;
	return 1 + m_pLeft->_CountNodes() + m_pRight->_CountNodes();
}

void oCTinyNodeRbTreeBase::_Rotate(oCNode* x, oCLink down)
{
	oCLink const up = oRbOtherSide(down);
	oCNode* y = x->*up;
	x->*up = y->*down;
	// Nil is the tree object, whose parent link is the root, so writing it here would lose the
	// root.
	if (!(y->*down)->IsNil())
		(y->*down)->m_pParent = x;
	y->m_pParent = x->m_pParent;
	// The root is tested first because its parent is the tree object, whose left and right links
	// are the extremes, not children.
	if (x == _Root())
		_Root() = y;
	else if (x == x->m_pParent->*down)
		x->m_pParent->*down = y;
	else
		x->m_pParent->*up = y;
	y->*down = x;
	x->m_pParent = y;
}

void oCTinyNodeRbTreeBase::_Insert(oCNode* z, _oCInsertionBase const& insertion)
{
	z->m_bNil = 0;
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

	// A red parent cannot be the root, which is black, so the grandparent below is a real node.
	while (z != _Root() && z->m_pParent->m_uColor == Red)
	{
		oCNode* parent = z->m_pParent;
		oCNode* grand = parent->m_pParent;
		// side: where parent hangs under grand; the uncle is on the other side.
		oCLink const side = parent == grand->m_pLeft ? &oCNode::m_pLeft : &oCNode::m_pRight;
		oCLink const other = oRbOtherSide(side);
		oCNode* uncle = grand->*other;
		if (!uncle->IsNil() && uncle->m_uColor == Red)
		{
			parent->m_uColor = Black;
			uncle->m_uColor = Black;
			grand->m_uColor = Red;
			// Recolouring may leave grand red under a red parent, so the check continues from
			// there.
			z = grand;
		}
		else
		{
			// An inner grandchild is first rotated to the outside, so that the single rotation of
			// grand below suffices.
			if (z == parent->*other)
			{
				z = parent;
				_Rotate(z, side);
				parent = z->m_pParent;
			}
			parent->m_uColor = Black;
			grand->m_uColor = Red;
			_Rotate(grand, other);
		}
	}
	_Root()->m_uColor = Black;
}

void oCTinyNodeRbTreeBase::_Remove(oCNode* z)
{
	oCNode* y = z;
	oCNode* x;
	// Tracked separately because x may be nil, and nil's parent link holds the root.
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
		// The colour lost from the tree is the one at y's old position, since y takes over z's
		// colour.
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
		// Only a node lacking a child can be first or last, so the two-child branch leaves these
		// links alone.
		if (m_pLeft == z)
			m_pLeft = z->m_pRight->IsNil() ? (xParent->IsNil() ? this : xParent) : oRbMinimum(x);
		if (m_pRight == z)
			m_pRight = z->m_pLeft->IsNil() ? (xParent->IsNil() ? this : xParent) : oRbMaximum(x);
		removedColor = z->m_uColor;
	}

	if (removedColor == Black)
	{
		// The paths through x are one black short. The sibling is therefore never nil, and x is
		// found on one side only, even when it is nil.
		while (x != _Root() && (x->IsNil() || x->m_uColor == Black))
		{
			// side: where x hangs under xParent; its sibling w is on the other side.
			oCLink const side = x == xParent->m_pLeft ? &oCNode::m_pLeft : &oCNode::m_pRight;
			oCLink const other = oRbOtherSide(side);
			oCNode* w = xParent->*other;
			if (w->m_uColor == Red)
			{
				// A red sibling is rotated up so that the new sibling is black, as the cases below
				// need.
				w->m_uColor = Black;
				xParent->m_uColor = Red;
				_Rotate(xParent, side);
				w = xParent->*other;
			}
			if (oRbIsBlack(w->*side) && oRbIsBlack(w->*other))
			{
				// Reddening w shortens its side too, so the shortage moves up to the parent.
				w->m_uColor = Red;
				x = xParent;
				xParent = xParent->m_pParent;
			}
			else
			{
				if (oRbIsBlack(w->*other))
				{
					(w->*side)->m_uColor = Black;
					w->m_uColor = Red;
					_Rotate(w, other);
					w = xParent->*other;
				}
				// With a red outer child on w, this recolouring and rotation supply the missing
				// black, and the loop can end.
				w->m_uColor = xParent->m_uColor;
				xParent->m_uColor = Black;
				if (!(w->*other)->IsNil())
					(w->*other)->m_uColor = Black;
				_Rotate(xParent, side);
				break;
			}
		}
		if (!x->IsNil())
			x->m_uColor = Black;
	}

	z->m_pLeft = nullptr;
	z->m_pRight = nullptr;
	z->m_pParent = nullptr;
	z->m_uColor = Red;
}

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
	// The tree itself serves as both the nil leaf and the root's expected parent.
	return oRbVerifyNode(root, this, this);
}
