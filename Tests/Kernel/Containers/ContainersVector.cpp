/*
 * Tests a growable array through its capacity steps, its insertions and removals, and the sorted
 * and searching helpers around it. Most expectations come in tables that pair an operation with
 * the resulting capacity. An element type with a heap block and a live counter shows whether
 * elements are lost, doubled or destroyed twice when they move. Contents are compared with a
 * std::vector, so a wrong order shows as well as a wrong count.
 */
#include "Kernel/Containers/oVector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
	// Counts live instances and checks that every one it destroys is intact;
	// holds a heap block so that a lost or doubled element shows as a leak or a
	// double free.
	struct oSTrackedElem
	{
		static int ms_iLive;
		int* m_pValue;
		// Each instance owns one heap int. The other constructors delegate here, so allocating and
		// counting happen in a single place.
		oSTrackedElem() : m_pValue(static_cast<int*>(oCBasicAllocator::Allocate(sizeof(int), alignof(int)))) { *m_pValue = 0, ++ms_iLive; }
		explicit oSTrackedElem(int v) : oSTrackedElem() { *m_pValue = v; }
		oSTrackedElem(oSTrackedElem const& o) : oSTrackedElem() { *m_pValue = *o.m_pValue; }
		// Assignment writes into the block the target already owns: neither the live count nor the
		// ownership changes, and self-assignment does no harm.
		oSTrackedElem& operator=(oSTrackedElem const& o)
		{
			*m_pValue = *o.m_pValue;
			return *this;
		}
		~oSTrackedElem()
		{
			oCBasicAllocator::Deallocate(m_pValue);
			--ms_iLive;
		}
		bool operator==(oSTrackedElem const& o) const { return *m_pValue == *o.m_pValue; }
		int Get() const { return *m_pValue; }
	};
	int oSTrackedElem::ms_iLive = 0;

	template <class V>
	std::vector<int> ContainersValues(V const& v)
	{
		std::vector<int> out;
		for (auto const& e : v)
			out.push_back(e.Get());
		return out;
	}
}

TEST(ContainersVector, GrowthCapacities)
{
	struct Case
	{
		unsigned length, capacity;
	};
	// The first block holds 8 and doubles from there: 9 needs 16, 33 needs 64 and 100 needs 128.
	Case const cases[] = {{0, 0}, {1, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 32}, {33, 64}, {100, 128}};
	for (Case const& c : cases)
	{
		oCTVector<int> v;
		v.SetLength(c.length);
		EXPECT_EQ(v.GetLength(), c.length);
		EXPECT_EQ(v.GetCapacity(), c.capacity) << c.length;
		for (unsigned i = 0; i < c.length; ++i)
			ASSERT_EQ(v[i], 0); // plain types are zero-filled
	}
	// Growing one element at a time goes through the same steps.
	oCTVector<int> v;
	// Samples the capacity after the 1st, 9th and 17th addition, the points where a new block is
	// due.
	unsigned seen[3] = {};
	for (int i = 0; i < 17; ++i)
	{
		v.AddCopy(i);
		if (i == 0)
			seen[0] = v.GetCapacity();
		if (i == 8)
			seen[1] = v.GetCapacity();
	}
	seen[2] = v.GetCapacity();
	EXPECT_EQ(seen[0], 8u);
	EXPECT_EQ(seen[1], 16u);
	EXPECT_EQ(seen[2], 32u);
}

TEST(ContainersVector, ShrinksOnlyAtHalf)
{
	struct Case
	{
		unsigned from, to, capacity;
	};
	// A block shrinks once the new length is at most half of it, but not below 8 unless the vector
	// is emptied. From 32, a length of 16 shrinks and 17 does not. Length 9 sits in a block of 16,
	// so going to 4 gives 8.
	Case const cases[] = {{32, 16, 16}, {32, 17, 32}, {32, 0, 0}, {32, 3, 8}, {16, 8, 8}, {16, 9, 16}, {8, 1, 8}, {9, 4, 8}};
	for (Case const& c : cases)
	{
		oCTVector<int> v;
		v.SetLength(c.from);
		// Distinct values let the loop below show that the remaining elements survive the move to
		// a smaller block.
		for (unsigned i = 0; i < c.from; ++i)
			v[i] = int(i);
		v.SetLength(c.to);
		EXPECT_EQ(v.GetCapacity(), c.capacity) << c.from << "->" << c.to;
		EXPECT_EQ(v.GetData() == nullptr, c.capacity == 0);
		for (unsigned i = 0; i < c.to; ++i)
			ASSERT_EQ(v[i], int(i));
	}
	// Removal shrinks by the same rule.
	oCTVector<int> v;
	v.SetLength(32);
	// Stops at 17 of 32, one above half. The single Remove that follows reaches 16 and so halves
	// the block.
	while (v.GetLength() > 17)
		v.RemoveLast();
	EXPECT_EQ(v.GetCapacity(), 32u);
	v.Remove(0);
	EXPECT_EQ(v.GetCapacity(), 16u);
}

TEST(ContainersVector, RemovalsKeepContentsAndOrderAcrossShrinking)
{
	struct Case
	{
		unsigned from, at, count;
		bool keepBlock;
		unsigned capacity;
		char const* why;
	};
	Case const cases[] = {
		{17, 3, 1, false, 16, "16 of 32 left: the block halves and the tail moves with it"},
		{32, 0, 28, false, 8, "the head removed: the last four move to the front of a block of 8"},
		{40, 10, 1, false, 64, "39 of 64 is above half: no shrink"},
		{17, 3, 1, true, 32, "the block is kept even where a removal would shrink"},
		{9, 0, 9, true, 16, "emptied, yet the block stays for the next additions"},
	};
	for (Case const& c : cases)
	{
		{
			oCTVector<oSTrackedElem> v;
			std::vector<int> expected;
			for (unsigned i = 0; i < c.from; ++i)
			{
				v.AddParam(int(i));
				// The expected values leave out the range from at up to at + count: for the row
				// 17, 3, 1 just the value 3 is missing.
				if (i < c.at || i >= c.at + c.count)
					expected.push_back(int(i));
			}
			if (c.keepBlock)
				v.RemoveNKeepingBlock(c.at, c.count);
			else
				v.RemoveN(c.at, c.count);
			EXPECT_EQ(ContainersValues(v), expected) << c.why;
			EXPECT_EQ(v.GetCapacity(), c.capacity) << c.why;
			// Compared before the addition below, which would raise the live count by one.
			EXPECT_EQ(oSTrackedElem::ms_iLive, int(expected.size())) << "removed elements are destroyed once: " << c.why;
			v.AddParam(99); // the kept or shrunk block still takes an addition
			EXPECT_EQ(v.GetLast().Get(), 99) << c.why;
		}
		EXPECT_EQ(oSTrackedElem::ms_iLive, 0) << c.why;
	}
}

TEST(ContainersVector, ExactLengthAndAlignment)
{
	oCTVector<int> v;
	// The exact flag sets aside both the rounding to 8 and the half rule: going from 5 to 3
	// reallocates although 3 is more than half of 5.
	v.SetLength(5, true);
	EXPECT_EQ(v.GetCapacity(), 5u);
	v.SetLength(3, true);
	EXPECT_EQ(v.GetCapacity(), 3u);
	v.SetLength(20, true);
	EXPECT_EQ(v.GetCapacity(), 20u);
	v.SetLength(0, true);
	EXPECT_EQ(v.GetCapacity(), 0u);
	EXPECT_EQ(v.GetData(), nullptr);

	oCTVector<float, oCBasicAllocator, 64> aligned;
	for (int i = 0; i < 100; ++i)
	{
		aligned.AddCopy(float(i));
		// Checked after each addition, so each block taken on the way to 100 elements must be
		// aligned to 64, not just the last.
		ASSERT_EQ(reinterpret_cast<uintptr_t>(aligned.GetData()) % 64, 0u);
	}
	EXPECT_EQ(aligned[99], 99.0f);
}

TEST(ContainersVector, InsertAndRemoveRelocateBytewise)
{
	ASSERT_EQ(oSTrackedElem::ms_iLive, 0);
	{
		oCTVector<oSTrackedElem> v;
		for (int i = 0; i < 6; ++i)
			v.AddParam(i);
		// Six elements plus four exceed the block of 8. The returned pointer must therefore lie in
		// the new block, at the first of four default elements; 3 4 5 follow them.
		oSTrackedElem* first = v.InsertN(3, 4); // the tail moves across a reallocation
		EXPECT_EQ(first, &v[3]);
		EXPECT_EQ(ContainersValues(v), (std::vector<int>{0, 1, 2, 0, 0, 0, 0, 3, 4, 5}));
		v.Remove(1);
		// Index 5 is counted after the removal of the value 1, so this drops one of the four
		// zeros.
		v.RemoveInstance(&v[5]);
		EXPECT_EQ(ContainersValues(v), (std::vector<int>{0, 2, 0, 0, 0, 3, 4, 5}));
		v.InsertCopyN(0, oSTrackedElem(9), 2);
		v.InsertCopyN(1, oSTrackedElem(7), 0); // count 0 does nothing
		EXPECT_EQ(ContainersValues(v), (std::vector<int>{9, 9, 0, 2, 0, 0, 0, 3, 4, 5}));
		// The temporaries passed in are gone by now, so the count is the ten elements alone.
		EXPECT_EQ(oSTrackedElem::ms_iLive, 10);

		EXPECT_FALSE(v.FindAndRemove(oSTrackedElem(42)));
		EXPECT_EQ(v.GetLength(), 10u);
		// Four zeros are present; the first one, at index 2, goes and the other three stay.
		EXPECT_TRUE(v.FindAndRemove(oSTrackedElem(0)));
		EXPECT_EQ(ContainersValues(v), (std::vector<int>{9, 9, 2, 0, 0, 0, 3, 4, 5}));

		// 3 is already at index 6, so the reference is to that element and nothing is added. The 8
		// below is new and is appended.
		oSTrackedElem& found = v.AddCopyIfNotFound(oSTrackedElem(3));
		EXPECT_EQ(&found, &v[6]);
		v.AddCopyIfNotFound(oSTrackedElem(8));
		EXPECT_EQ(v.GetLast().Get(), 8);
		EXPECT_EQ(oSTrackedElem::ms_iLive, 10);
	}
	EXPECT_EQ(oSTrackedElem::ms_iLive, 0);
}

TEST(ContainersVector, InsertingFromItsOwnElements)
{
	oCTVector<oSTrackedElem> v;
	for (int i = 0; i < 8; ++i)
		v.AddParam(i); // capacity 8: the next insertion reallocates
	// The argument refers to an element of the vector itself, whose block is replaced by this
	// insertion. Its value 5 must be secured before the old block goes, or the copies would read
	// freed memory.
	v.InsertCopyN(2, v[5], 3);
	EXPECT_EQ(ContainersValues(v), (std::vector<int>{0, 1, 5, 5, 5, 2, 3, 4, 5, 6, 7}));
	v.AddCopy(v[0]);
	EXPECT_EQ(v.GetLast().Get(), 0);
	// The source is elements 8 to 11, holding 5 6 7 0. They lie behind the insertion point and
	// shift by four, so copying from the original address after the shift would pick up other
	// elements.
	v.InsertCopyRange(1, &v[8], 4); // overlapping source
	EXPECT_EQ(ContainersValues(v), (std::vector<int>{0, 5, 6, 7, 0, 1, 5, 5, 5, 2, 3, 4, 5, 6, 7, 0}));
}

TEST(ContainersVector, CopyFromAssignsInsertsOrShrinks)
{
	int const source[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
	struct Case
	{
		unsigned before, count, capacity;
	};
	// The rows cover filling an empty vector, growing, shrinking and emptying. 17 of 32 is above
	// half and keeps the block; 4 does not.
	Case const cases[] = {{0, 5, 8}, {3, 20, 32}, {20, 4, 8}, {20, 17, 32}, {5, 0, 0}};
	for (Case const& c : cases)
	{
		oCTVector<oSTrackedElem> v;
		// Filled with -1, which the source never contains, so an old element left behind would
		// show in the comparison.
		for (unsigned i = 0; i < c.before; ++i)
			v.AddParam(-1);
		oCTVector<oSTrackedElem> src;
		for (unsigned i = 0; i < c.count; ++i)
			src.AddParam(source[i]);
		v.CopyFrom(src.GetData(), c.count);
		EXPECT_EQ(ContainersValues(v), std::vector<int>(source, source + c.count));
		EXPECT_EQ(v.GetCapacity(), c.capacity) << c.before << "->" << c.count;
	}
	EXPECT_EQ(oSTrackedElem::ms_iLive, 0);

	oCTVector<int> a, b;
	a.AddCopy(1);
	a.AddCopy(2);
	b = a;
	EXPECT_TRUE(a == b);
	// The cast to an rvalue reference selects the move: c takes over the contents, and b is left
	// empty with no capacity.
	oCTVector<int> c(static_cast<oCTVector<int>&&>(b));
	EXPECT_TRUE(b.IsEmpty());
	EXPECT_EQ(b.GetCapacity(), 0u);
	EXPECT_TRUE(c == a);
}

TEST(ContainersVector, BufferSearches)
{
	int values[] = {2, 4, 4, 4, 9, 12};
	// The buffer is a view of the array, not a copy; the swap further down changes values itself.
	oCTBuffer<int> buffer(values);
	unsigned index = 99;
	EXPECT_TRUE(buffer.Find(4, &index));
	EXPECT_EQ(index, 1u);
	// A failed search leaves the index as it was, still 1 from the search before, so the return
	// value has to be tested first.
	EXPECT_FALSE(buffer.Find(5, &index));
	EXPECT_EQ(index, 1u);

	struct Case
	{
		int x;
		unsigned nearestLEq, insertAt;
	};
	// For 4 the nearest index is 3, the last of the equal run, and insertion goes behind it at 4.
	// For 1 nothing is less or equal, yet the result is 0, the same as for 2, so a caller must
	// compare the element itself.
	Case const cases[] = {{1, 0, 0}, {2, 0, 1}, {3, 0, 1}, {4, 3, 4}, {8, 3, 4}, {9, 4, 5}, {12, 5, 6}, {50, 5, 6}};
	for (Case const& c : cases)
	{
		EXPECT_EQ(buffer.FindDichoNearestLEq(c.x), c.nearestLEq) << c.x;
		EXPECT_EQ(buffer.FindSortedInsertIndexT(c.x), c.insertAt) << c.x;
	}
	// An empty buffer also gives 0, which is then no valid element index.
	EXPECT_EQ(oCTBuffer<int>().FindSortedInsertIndexT(3), 0u);
	EXPECT_EQ(oCTBuffer<int>().FindDichoNearestLEq(3), 0u);
	int one[] = {5};
	EXPECT_EQ(oCTBuffer<int>(one).FindDichoNearestLEq(7), 0u);
	EXPECT_EQ(oCTBuffer<int>(one).FindSortedInsertIndexT(7), 1u);

	// Swapping the ends leaves 12 4 4 4 9 2, no longer sorted. The searches below therefore start
	// at values + 1 and cover just 4 4 4 9.
	buffer.SwapInstances(0, 5);
	EXPECT_EQ(values[0], 12);
	EXPECT_EQ(values[5], 2);

	// Both bounds are inclusive and the result counts from the passed pointer, so 9 is found at 3.
	// A missing value gives 0xFFFFFFFF, whether it falls inside the range or below it.
	EXPECT_EQ((oSTDichotomicSearch<int>::FindEq(9, values + 1, 0, 3)), 3u);
	EXPECT_EQ((oSTDichotomicSearch<int>::FindEq(5, values + 1, 0, 3)), 0xFFFFFFFFu);
	EXPECT_EQ((oSTDichotomicSearch<int>::FindEq(1, values + 1, 0, 3)), 0xFFFFFFFFu);
	EXPECT_TRUE((oSTSort<int>::AreSorted(values + 1, 4)));
	EXPECT_FALSE((oSTSort<int>::AreSorted(values, 6)));
	EXPECT_TRUE((oSTSort<int>::AreSorted(values, 1)));
}

TEST(ContainersVector, SortedVectorKeepsOrder)
{
	oCTSortedVector<int> v;
	// 5 and 1 appear twice: the plain sorted vector keeps all seven, while the unique one below
	// ends with five.
	int const inserts[] = {5, 1, 9, 5, 3, 7, 1};
	for (int x : inserts)
		v.InsertSorted(x);
	EXPECT_TRUE(v.IsSorted());
	EXPECT_EQ(v.GetLength(), 7u);
	EXPECT_NE(v.FindIndex(7), 0xFFFFFFFFu);
	EXPECT_EQ(v.FindIndex(4), 0xFFFFFFFFu);
	// Removes one of the two fives, so the length drops to 6 and not to 5.
	EXPECT_TRUE(v.RemoveSorted(5));
	EXPECT_FALSE(v.RemoveSorted(4));
	EXPECT_EQ(v.GetLength(), 6u);

	oCTSortedVector<int, oCBasicAllocator, 0, true> unique;
	for (int x : inserts)
		unique.InsertSorted(x);
	EXPECT_EQ(unique.GetLength(), 5u);
	EXPECT_TRUE(unique.IsSorted());
}

#include "Kernel/Strings/oString.h"

TEST(ContainersVector, EngineStringsSurviveBytewiseRelocation)
{
	oCTVector<oCTString<char>> v;
	// The long word owns a separate buffer, which has to survive each move of the string that
	// refers to it.
	char const* const words[] = {"alpha", "a longer text that owns its own buffer", "gamma", "delta", "epsilon", "zeta", "eta"};
	for (char const* w : words)
		v.AddParam(w);
	// Seven strings plus five exceed 8, so all of them move. "delta" goes from index 3 to 8 and
	// "eta" from 6 to 11.
	v.InsertN(3, 5); // shifts the tail and reallocates past 8
	ASSERT_EQ(v.GetLength(), 12u);
	for (unsigned i = 3; i < 8; ++i)
		EXPECT_EQ(v[i].GetLength(), 0u);
	EXPECT_TRUE(v[1] == "a longer text that owns its own buffer");
	EXPECT_TRUE(v[8] == "delta");
	EXPECT_TRUE(v[11] == "eta");
	// Appending makes a moved string use its own storage again. Had it kept a pointer into its
	// former place, the damage could show here.
	v[9] += " grown after the move";
	EXPECT_TRUE(v[9] == "epsilon grown after the move");
	v.Remove(0);
	EXPECT_TRUE(v[0] == "a longer text that owns its own buffer");
}
