/*
 * Unlinks, moves and sorts the nodes of a singly linked intrusive list without allocating. Several
 * walks hold the address of a link rather than a node, so the head and an inner link are changed
 * by the same code. Nodes taken out get the all-bits-set marker, because null already means the
 * last node of a list.
 */
#include "Kernel/Containers/oList.h"

#include <functional>

void oCTinyNodeListBase::Remove(oCTinyNodeBase* node)
{
	oCTinyNodeBase** link = &m_pHead;
	while (*link && *link != node)
		link = &(*link)->m_pNext;
	if (*link)
		*link = node->m_pNext;
	node->m_pNext = oListEnd<oCTinyNodeBase>();
}

oCTinyNodeBase* oCTinyNodeListBase::RemoveLast()
{
	if (!m_pHead)
		return nullptr;
	oCTinyNodeBase** link = &m_pHead;
	while ((*link)->m_pNext)
		link = &(*link)->m_pNext;
	oCTinyNodeBase* last = *link;
	*link = nullptr;
	last->m_pNext = oListEnd<oCTinyNodeBase>();
	return last;
}

void oCTinyNodeListBase::TransferToFirst(oCTinyNodeListBase& other)
{
	if (&other == this || !m_pHead)
		return;
	oCTinyNodeBase* last = m_pHead;
	while (last->m_pNext)
		last = last->m_pNext;
	last->m_pNext = other.m_pHead;
	other.m_pHead = m_pHead;
	m_pHead = nullptr;
}

void oCTinyNodeListBase::TransferToLast(oCTinyNodeListBase& other)
{
	if (&other == this || !m_pHead)
		return;
	oCTinyNodeBase** link = &other.m_pHead;
	while (*link)
		link = &(*link)->m_pNext;
	*link = m_pHead;
	m_pHead = nullptr;
}

void oCTinyNodeListBase::SortMlc(bool descending)
{
	// Merge sort on the links: O(n log n), no allocation.
	unsigned const n = CountNodes();
	if (n < 2)
		return;
	auto before = [descending](oCTinyNodeBase const* a, oCTinyNodeBase const* b) {
		return descending ? std::greater<oCTinyNodeBase const*>()(a, b) : std::less<oCTinyNodeBase const*>()(a, b);
	};
	// Each pass merges neighbouring runs of width nodes into runs twice as long: 5 nodes take
	// passes of width 1, 2 and 4.
	for (unsigned width = 1; width < n; width *= 2)
	{
		oCTinyNodeBase* rest = m_pHead;
		oCTinyNodeBase** tail = &m_pHead;
		while (rest)
		{
			oCTinyNodeBase* left = rest;
			oCTinyNodeBase* p = left;
			for (unsigned k = 1; k < width && p->m_pNext; ++k)
				p = p->m_pNext;
			oCTinyNodeBase* right = p->m_pNext;
			// Both runs are cut off with null so that the merge below stops at their ends; rest
			// keeps the nodes still to do.
			p->m_pNext = nullptr;
			p = right;
			for (unsigned k = 1; k < width && p && p->m_pNext; ++k)
				p = p->m_pNext;
			rest = p ? p->m_pNext : nullptr;
			if (p)
				p->m_pNext = nullptr;
			while (left && right)
			{
				// Stable: on ties the left run goes first.
				if (before(right, left))
				{
					*tail = right;
					right = right->m_pNext;
				}
				else
				{
					*tail = left;
					left = left->m_pNext;
				}
				tail = &(*tail)->m_pNext;
			}
			*tail = left ? left : right;
			// The next pair is linked in at tail, so tail must first reach the end of this merged
			// run.
			while (*tail)
				tail = &(*tail)->m_pNext;
		}
	}
}
