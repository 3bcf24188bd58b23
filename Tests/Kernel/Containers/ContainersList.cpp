/*
 * Exercises linked containers and a map by building small sets of items, changing them and
 * comparing the resulting order with a written-out string or vector. The intrusive lists link
 * nodes that the test itself owns, so the checks also look at the link fields left in a node after
 * it is removed or moved. The owning list creates and destroys its elements, which a live counter
 * follows. The map checks cover lookup, overwriting and removal, and the two ways keys are
 * ordered.
 */
#include "Kernel/Containers/oList.h"
#include "Kernel/Containers/oMap.h"
#include "Kernel/Strings/oString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	struct oCListTestItem : oCTNodeListNode<oCListTestItem>
	{
		char m_cName;
		explicit oCListTestItem(char name) : m_cName(name) {}
	};

	// Returns the names in forward order after checking them against a backward walk and the
	// stored length. A mismatch is recorded as a failure of the calling test, but the forward
	// string is still returned, so the caller's own comparison runs too.
	std::string ContainersListNames(oCTNodeList<oCListTestItem> const& list)
	{
		std::string s;
		for (oCListTestItem* p : list)
			s += p->m_cName;
		// The backward links must agree.
		std::string back;
		// The walk can stop on null because the first node's m_pPrev is null; the forward end is a
		// marker instead. Inserting at the front turns the backward order round, so both strings
		// should match.
		for (oCListTestItem* p = list.GetLast(); p; p = p->GetPrev())
			back.insert(back.begin(), p->m_cName);
		EXPECT_EQ(s, back);
		EXPECT_EQ(s.size(), list.GetLength());
		return s;
	}

	// As the first base, with a virtual table and a member, this pushes the list node base away
	// from the start of the object. Going from node to item therefore needs a pointer adjustment,
	// which a plain reinterpretation would miss.
	struct oCListTestGlobalBase
	{
		virtual ~oCListTestGlobalBase() {}
		int m_iPad = 0;
	};
	struct oCListTestGlobal : oCListTestGlobalBase, oCTGlobalListNode<oCListTestGlobal>
	{
		char m_cName;
		explicit oCListTestGlobal(char name) : m_cName(name) {}
	};

	struct oCListTestTiny : oCTTinyNode<oCListTestTiny>
	{
		int m_iValue = 0;
	};

	// Both constructors count up and the destructor counts down, so ms_iLive is the number of
	// living instances. The copy constructor has to be written out: a generated one would not
	// count, and the copy's destruction would then take the total below zero.
	struct oCListTestTracked
	{
		static int ms_iLive;
		int m_iValue = 0;
		oCListTestTracked() { ++ms_iLive; }
		oCListTestTracked(oCListTestTracked const& o) : m_iValue(o.m_iValue) { ++ms_iLive; }
		~oCListTestTracked() { --ms_iLive; }
	};
	int oCListTestTracked::ms_iLive = 0;
}

TEST(ContainersList, NodeListInsertMoveCollect)
{
	oCListTestItem a('A'), b('B'), c('C'), d('D'), e('E');
	oCTNodeList<oCListTestItem> list;
	// An empty list has the end marker, not null, as its first node, while GetLast gives null.
	EXPECT_EQ(list.m_pFirst, oListEnd<oCListTestItem>());
	// _Insert returns the new length. Without a position it appends, with one it inserts before
	// that node: B, AB, ABD, ABCD.
	EXPECT_EQ(list._Insert(&b), 1u);
	EXPECT_EQ(list._Insert(&a, &b), 2u); // before the first: prepends
	EXPECT_EQ(list._Insert(&d), 3u);
	EXPECT_EQ(list._Insert(&c, &d), 4u);
	EXPECT_EQ(ContainersListNames(list), "ABCD");
	EXPECT_EQ(b.m_pList, &list);
	EXPECT_EQ(d.m_pNext, oListEnd<oCListTestItem>());
	EXPECT_EQ(a.m_pPrev, nullptr);
	EXPECT_EQ(list.GetIndexedObject(2), &c);

	list.MoveFirst(&c);
	EXPECT_EQ(ContainersListNames(list), "CABD");
	list.MoveLast(&c);
	EXPECT_EQ(ContainersListNames(list), "ABDC");
	// B leaves from the middle, so both neighbours need relinking. It must also forget its list,
	// since it is inserted into another one below.
	list.Remove(&b);
	EXPECT_EQ(ContainersListNames(list), "ADC");
	EXPECT_FALSE(b.IsInList());

	oCTNodeList<oCListTestItem> other, empty;
	list.Collect(empty); // collecting an empty list changes nothing
	EXPECT_EQ(ContainersListNames(list), "ADC");
	other._Insert(&b);
	other._Insert(&e);
	empty.Collect(other); // into an empty list: takes the other's order
	EXPECT_EQ(ContainersListNames(empty), "BE");
	EXPECT_TRUE(other.IsEmpty());
	EXPECT_EQ(other.GetLast(), nullptr);
	// Despite its name, this list holds B and E by now. They go behind ADC in their own order.
	list.Collect(empty);
	EXPECT_EQ(ContainersListNames(list), "ADCBE");
	// E has passed through two other lists, so its list pointer must be rewritten on each
	// transfer.
	EXPECT_EQ(e.m_pList, &list);
	list.RemoveAll();
	EXPECT_EQ(list.m_pFirst, oListEnd<oCListTestItem>());
	EXPECT_EQ(list.GetLast(), nullptr);
}

TEST(ContainersList, GlobalListMostRecentFirst)
{
	// The global list is absent while no instance is alive. The check relies on no other object of
	// this type existing when the test starts.
	EXPECT_EQ(oCTGlobalListNode<oCListTestGlobal>::GetGlobalList(), nullptr);
	{
		oCListTestGlobal a('A');
		// B is on the heap so that it can be destroyed while its neighbours A and C are still
		// linked.
		oCListTestGlobal* b = new oCListTestGlobal('B');
		oCListTestGlobal c('C');
		auto* list = oCTGlobalListNode<oCListTestGlobal>::GetGlobalList();
		ASSERT_NE(list, nullptr);
		std::string names;
		for (oCListTestGlobal* p : *list)
			names += p->m_cName;
		EXPECT_EQ(names, "CBA");
		delete b;
		names.clear();
		for (oCListTestGlobal* p : *list)
			names += p->m_cName;
		EXPECT_EQ(names, "CA");
		// Construction links at the front, and a copy must link itself as well instead of taking
		// over C's links. That gives copy, C, A: three nodes.
		oCListTestGlobal copy(c); // a copy is a new live object
		EXPECT_EQ(list->GetFirst(), &copy);
		EXPECT_EQ(list->GetLength(), 3u);
	}
	EXPECT_EQ(oCTGlobalListNode<oCListTestGlobal>::GetGlobalList(), nullptr);
}

TEST(ContainersList, TinyList)
{
	oCListTestTiny n[4];
	oCTinyNodeListBase list;
	// Each push goes to the front, so n[0] ends up last, which is why RemoveLast returns it below.
	for (oCListTestTiny& x : n)
		list.PushFirst(&x); // 3 2 1 0
	EXPECT_EQ(list.CountNodes(), 4u);
	list.Remove(&n[2]);
	EXPECT_EQ(n[2].m_pNext, oListEnd<oCTinyNodeBase>());
	EXPECT_EQ(list.RemoveLast(), &n[0]);
	EXPECT_EQ(list.GetFirst(), &n[3]);
	// After 2 and 0 are gone the list is 3 1, so the head's successor is n[1]. FromNode leads from
	// the bare node back to the item.
	EXPECT_EQ(oCListTestTiny::FromNode(list.GetFirst()->GetNext()), &n[1]);

	oCTinyNodeListBase other;
	other.PushFirst(&n[0]);
	// The argument is the receiver: 3 1 goes in front of its 0 in unchanged order, and the source
	// is left empty.
	list.TransferToFirst(other); // 3 1 0
	EXPECT_TRUE(list.IsEmpty());
	EXPECT_EQ(other.GetFirst(), &n[3]);
	oCTinyNodeListBase third;
	third.PushFirst(&n[2]);
	third.TransferToLast(other); // 3 1 0 2
	EXPECT_EQ(other.CountNodes(), 4u);
	// The items all hold the value 0, so the sorted order can't come from their contents. The
	// expected order follows their place in the array: rising addresses for false, falling for
	// true.
	other.SortMlc(false);
	oCTinyNodeBase* p = other.GetFirst();
	for (int i = 0; i < 4; ++i, p = p->GetNext())
		EXPECT_EQ(p, &n[i]);
	other.SortMlc(true);
	EXPECT_EQ(other.GetFirst(), &n[3]);

	// Taking out a sole node must reset the head to null, by Remove as well as by RemoveLast. The
	// node must also be unlinked, so that it can be pushed again.
	oCTinyNodeListBase one;
	oCListTestTiny single;
	one.PushFirst(&single);
	one.Remove(&single);
	EXPECT_EQ(one.m_pHead, nullptr);
	EXPECT_FALSE(single.IsLinked());
	one.PushFirst(&single);
	EXPECT_EQ(one.RemoveLast(), &single);
	EXPECT_EQ(one.m_pHead, nullptr);
	EXPECT_EQ(one.RemoveLast(), nullptr);
}

TEST(ContainersList, FreeListOperations)
{
	{
		// The inner scope destroys the list and its copy before the final check that no element is
		// alive.
		oCTFreeList<oCListTestTracked> list;
		list.InsertLast().m_iValue = 2;
		EXPECT_EQ(list._GetFirstNode()->m_pNext, oListEnd<oCTFreeList<oCListTestTracked>::oCElement>());
		list.RemoveFirst();
		EXPECT_EQ(list.GetLength(), 0u);
		EXPECT_EQ(list._GetFirstNode(), oListEnd<oCTFreeList<oCListTestTracked>::oCElement>());
		EXPECT_EQ(list._GetLastNode(), nullptr);

		list.InsertLast().m_iValue = 2;
		list.InsertLast().m_iValue = 3;
		// Add inserts at the front, giving 1 2 3. The two InsertAt calls then put 4 behind and 0
		// in front.
		list.Add().m_iValue = 1;
		auto it = list.end();
		// InsertAt leaves the iterator on the new element, so it can be read even though it stood
		// at the end before.
		list.InsertAt(it).m_iValue = 4; // at the end: appends
		EXPECT_EQ(it->m_iValue, 4);
		it = list.begin();
		list.InsertAt(it).m_iValue = 0; // on the first: becomes the first
		EXPECT_EQ(list.GetFirst()->m_iValue, 0);
		std::vector<int> values;
		for (oCListTestTracked const& t : list)
			values.push_back(t.m_iValue);
		EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3, 4}));

		it = list.begin();
		++it;
		list.Remove(it); // advances to the next
		EXPECT_EQ(it->m_iValue, 2);
		// From 0 1 2 3 4 the iterator removed 1; this removal by element pointer takes 4, leaving
		// three live elements.
		list.Remove(list.GetLast());
		values.clear();
		for (oCListTestTracked const& t : list)
			values.push_back(t.m_iValue);
		EXPECT_EQ(values, (std::vector<int>{0, 2, 3}));
		EXPECT_EQ(oCListTestTracked::ms_iLive, 3);

		oCTFreeList<oCListTestTracked> copy(list);
		EXPECT_EQ(copy.GetLength(), 3u);
		EXPECT_EQ(copy.GetLast()->m_iValue, 3);
		// An element must lead back to the list that holds it, here the copy and not the source it
		// was copied from.
		EXPECT_EQ(oCTFreeList<oCListTestTracked>::ListOf(copy.GetFirst()), &copy);
	}
	EXPECT_EQ(oCListTestTracked::ms_iLive, 0);
}

TEST(ContainersList, MapKeepsIntegerKeysOrderedAndStringsInInsertionOrder)
{
	oCTMap<int, int> map;
	int const keys[] = {5, 1, 9, 3};
	// FindOrAdd returns a reference to the value, so the assignment fills the new entry. On the
	// existing key 9 below it gives the stored 90 and adds nothing.
	for (int k : keys)
		map.FindOrAdd(k) = k * 10;
	std::vector<int> order;
	for (auto const& pair : map)
		order.push_back(pair.first);
	EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 9}));
	EXPECT_EQ(map.FindOrAdd(9), 90);
	EXPECT_EQ(map.GetLength(), 4u);
	map.AddOrSet(3, 33);
	map.AddOrSet(4, 44);
	EXPECT_EQ(*map.Find(3), 33);
	EXPECT_EQ(*map.Find(4), 44);
	// 6 falls between the keys 5 and 9, so the search has to fail inside the range, not past its
	// end.
	EXPECT_EQ(map.Find(6), nullptr);
	EXPECT_TRUE(map.RemoveByKey(1));
	EXPECT_FALSE(map.RemoveByKey(1));
	oCTMap<int, int> copy(map);
	order.clear();
	for (auto const& pair : copy)
		order.push_back(pair.first);
	EXPECT_EQ(order, (std::vector<int>{3, 4, 5, 9}));

	// "alpha" sorts before "zeta", yet zeta stays first: string keys keep the order of insertion,
	// and overwriting a value does not move its entry.
	oCTMap<oCTString<char>, int> names;
	names.FindOrAdd(oCTString<char>("zeta")) = 1;
	names.FindOrAdd(oCTString<char>("alpha")) = 2;
	names.AddOrSet(oCTString<char>("zeta"), 3);
	EXPECT_EQ(names.GetLength(), 2u);
	EXPECT_EQ(*names.Find(oCTString<char>("zeta")), 3);
	EXPECT_EQ(names.GetFirst()->second, 3);
	EXPECT_TRUE(names.RemoveByKey(oCTString<char>("alpha")));
	EXPECT_EQ(names.GetLength(), 1u);
}
