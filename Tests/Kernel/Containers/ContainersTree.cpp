/*
 * Tests an intrusive red-black tree, a bit vector and a buffer that switches between an inline
 * place and the heap. The tree knows nothing of keys: small helpers pass it comparison functions,
 * and its results are held against a std::multimap under random changes. The bit vector is
 * compared with a plain bool model, and the buffer with a table of requests applied in sequence to
 * one holder.
 */
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Containers/oBitVector.h"
#include "Kernel/Containers/oRBTree.h"
#include "Kernel/Containers/oStorage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace
{
	struct oCTreeTestNode : oCTinyNodeRbTreeNodeBase
	{
		int m_iKey = 0;
	};

	int ContainersKeyOf(oCTinyNodeRbTreeNodeBase const* n) { return static_cast<oCTreeTestNode const*>(n)->m_iKey; }

	void ContainersTreeInsert(oCTinyNodeRbTreeBase& tree, oCTreeTestNode& node)
	{
		int const key = node.m_iKey;
		// The comparison never returns 0, so an equal key goes after those already there and
		// duplicates are accepted. The key must be set before this call and stay unchanged while
		// the node is linked.
		tree._Insert(&node, tree.FindInsertion([key](oCTinyNodeRbTreeNodeBase* n) { return key < ContainersKeyOf(n) ? -1 : 1; }));
	}
	oCTreeTestNode* ContainersTreeFind(oCTinyNodeRbTreeBase const& tree, int key)
	{
		// Unlike insertion, the search needs 0 to stop on a match. With duplicates it may return
		// whichever equal node it meets first, so callers can rely on the key but not on the node.
		return static_cast<oCTreeTestNode*>(tree.Find([key](oCTinyNodeRbTreeNodeBase* n) {
			int const k = ContainersKeyOf(n);
			return key < k ? -1 : (key > k ? 1 : 0);
		}));
	}
}

TEST(ContainersTree, ThreeAscendingKeysMakeABalancedRoot)
{
	oCTinyNodeRbTreeBase tree;
	EXPECT_TRUE(tree.IsEmpty());
	// The tree object is its own sentinel: when empty, its links point back at itself.
	EXPECT_EQ(tree.m_pLeft, &tree);
	EXPECT_EQ(tree.m_pRight, &tree);
	EXPECT_EQ(tree.m_pParent, &tree);
	EXPECT_EQ(tree._Verify(), 0);

	oCTreeTestNode n[3];
	// Keys 1, 2, 3 would form a chain leaning to the right. Inserting 3 forces a rotation that
	// makes 2 the black root with two red children.
	for (int i = 0; i < 3; ++i)
	{
		n[i].m_iKey = i + 1;
		ContainersTreeInsert(tree, n[i]);
	}
	ASSERT_EQ(tree.GetRoot(), &n[1]);
	EXPECT_EQ(n[1].m_uColor, oCTinyNodeRbTreeNodeBase::Black);
	EXPECT_EQ(n[0].m_uColor, oCTinyNodeRbTreeNodeBase::Red);
	EXPECT_EQ(n[2].m_uColor, oCTinyNodeRbTreeNodeBase::Red);
	EXPECT_EQ(n[0].m_pLeft, &tree); // missing children point at the tree
	EXPECT_EQ(tree.GetLeftmost(), &n[0]);
	EXPECT_EQ(tree.GetRightmost(), &n[2]);
	// The two ends differ: past the last node comes the end marker, before the first comes null.
	EXPECT_EQ(tree._GetNext(&n[2]), oRbTreeEnd());
	EXPECT_EQ(tree._GetPrev(&n[0]), nullptr);
	EXPECT_EQ(tree._GetNext(&n[0]), &n[1]);
	EXPECT_EQ(tree._GetPrev(&n[2]), &n[1]);
	EXPECT_EQ(tree.CountNodes(), 3u);
	EXPECT_EQ(n[1]._CountNodes(), 3u);
	EXPECT_EQ(tree._Verify(), 2);

	// The nodes go in key order, so the second removal takes the node that was the root at first.
	// The sentinel links must return to the tree itself and a removed node's parent to null.
	for (oCTreeTestNode& x : n)
		tree._Remove(&x);
	EXPECT_TRUE(tree.IsEmpty());
	EXPECT_EQ(tree.m_pLeft, &tree);
	EXPECT_EQ(tree.m_pRight, &tree);
	EXPECT_EQ(n[0].m_pParent, nullptr);
}

TEST(ContainersTree, RandomInsertsAndRemovalsMatchStdMap)
{
	// The fixed seed repeats the same sequence on each run, so a reported round and step can be
	// reached again.
	std::mt19937 rng(12345);
	for (int round = 0; round < 4; ++round)
	{
		unsigned const count = 200 + round * 300;
		// The vector gets its full size here and is not resized later, because the tree and the
		// model keep pointers to its elements.
		std::vector<oCTreeTestNode> nodes(count);
		std::vector<bool> inTree(count, false);
		std::multimap<int, oCTreeTestNode*> model;
		oCTinyNodeRbTreeBase tree;
		for (unsigned step = 0; step < count * 4; ++step)
		{
			unsigned const i = rng() % count;
			if (!inTree[i])
			{
				// Keys come from half as many values as there are nodes, for instance 200 nodes
				// over 100 keys, so duplicates are frequent. The key changes only while the node
				// is outside the tree.
				nodes[i].m_iKey = int(rng() % (count / 2)); // duplicates too
				ContainersTreeInsert(tree, nodes[i]);
				model.emplace(nodes[i].m_iKey, &nodes[i]);
			}
			else
			{
				tree._Remove(&nodes[i]);
				// Erasing by key would drop all equal entries from the model. The loop looks for
				// the entry of this very node, as the tree removes just that one.
				auto range = model.equal_range(nodes[i].m_iKey);
				for (auto it = range.first; it != range.second; ++it)
					if (it->second == &nodes[i])
					{
						model.erase(it);
						break;
					}
			}
			inTree[i] = !inTree[i];
			if (step % 37 == 0 || step + 1 == count * 4)
			{
				ASSERT_GE(tree._Verify(), 0) << "round " << round << " step " << step;
				ASSERT_EQ(tree.CountNodes(), model.size());
				// In-order walk gives the model's keys, both ways.
				std::vector<int> forward, backward, expected;
				for (auto const& m : model)
					expected.push_back(m.first);
				// The forward walk stops on null or the end marker, the backward walk on null
				// alone.
				for (oCTinyNodeRbTreeNodeBase* p = tree.GetLeftmost(); p && p != oRbTreeEnd(); p = p->_GetNext())
					forward.push_back(ContainersKeyOf(p));
				for (oCTinyNodeRbTreeNodeBase* p = tree.GetRightmost(); p; p = p->_GetPrev())
					backward.insert(backward.begin(), ContainersKeyOf(p));
				ASSERT_EQ(forward, expected);
				ASSERT_EQ(backward, expected);
			}
		}
		// Stepping by 7 probes present and absent keys alike; the model tells which result is due.
		for (int key = 0; key < int(count / 2); key += 7)
		{
			oCTreeTestNode* found = ContainersTreeFind(tree, key);
			EXPECT_EQ(found != nullptr, model.count(key) != 0);
			if (found)
			{
				EXPECT_EQ(found->m_iKey, key);
			}
		}
		for (unsigned i = 0; i < count; ++i)
			if (inTree[i])
				tree._Remove(&nodes[i]);
		EXPECT_TRUE(tree.IsEmpty());
		EXPECT_EQ(tree._Verify(), 0);
	}
}

TEST(ContainersTree, StaticTreeIsValidBeforeConstructors)
{
	// constinit makes the compiler reject the tree unless it can be initialised as a constant, so
	// its sentinel state is ready before any dynamic initialisation runs.
	static constinit oCTinyNodeRbTreeBase s_oTree;
	EXPECT_TRUE(s_oTree.IsEmpty());
	EXPECT_EQ(s_oTree.m_bNil, 1);
	EXPECT_EQ(s_oTree.m_uColor, oCTinyNodeRbTreeNodeBase::Black);
}

TEST(ContainersBits, LengthCapacityAndBitOrder)
{
	oCBitsVector bits;
	EXPECT_EQ(bits.GetCapacity(), 0u);
	// Length counts bits, capacity counts bytes: 9 bits need 2 bytes and get the smallest block of
	// 8.
	bits.SetLength(9);
	EXPECT_EQ(bits.GetByteLength(), 2u);
	EXPECT_EQ(bits.GetCapacity(), 8u);
	unsigned char const pattern[2] = {0x00, 0x01};
	oMemCopyBits(bits.GetData(), 0, pattern, 9);
	EXPECT_TRUE(bits.GetBit(8)); // bit 0 of the second byte
	EXPECT_FALSE(bits.GetBit(7));

	struct Case
	{
		unsigned bits, capacity;
	};
	// From the 8-byte block: grows by doubling; shrinks to the bytes needed
	// (at least 8) only when that is at most half the capacity.
	Case const cases[] = {{64, 8}, {65, 16}, {300, 64}, {200, 25}, {128, 25}, {96, 12}, {1, 12}, {0, 0}, {1, 8}};
	// The cases share one vector, so each starts from the capacity the previous one left. 200 bits
	// need 25 bytes, at most half of 64, so the block shrinks to 25. 128 bits need 16, more than
	// half of 25, so it stays. For 1 bit the minimum of 8 is more than half of 12, so 12 stays.
	for (Case const& c : cases)
	{
		bits.SetLength(c.bits);
		EXPECT_EQ(bits.GetCapacity(), c.capacity) << c.bits;
		EXPECT_EQ(bits.GetLength(), c.bits);
	}
}

TEST(ContainersBits, AddGetAndTransfer)
{
	// Appending at odd positions and reading back matches a bool model.
	std::mt19937 rng(7);
	oCBitsVector bits;
	std::vector<bool> model;
	for (int chunk = 0; chunk < 60; ++chunk)
	{
		unsigned char source[8];
		for (unsigned char& b : source)
			b = static_cast<unsigned char>(rng());
		// Counts from 0 to 39 leave the end at varying bit positions, so later appends often start
		// inside a byte.
		unsigned const count = rng() % 40;
		bits.Add(source, count);
		// Bits run from the lowest upwards: bit 10 of the source is bit 2 of byte 1.
		for (unsigned i = 0; i < count; ++i)
			model.push_back((source[i >> 3] >> (i & 7)) & 1);
	}
	ASSERT_EQ(bits.GetLength(), model.size());
	for (unsigned i = 0; i < model.size(); ++i)
		ASSERT_EQ(bits.GetBit(i), model[i]) << i;
	for (unsigned first : {0u, 3u, 17u, 100u})
	{
		unsigned char out[4] = {0, 0, 0, 0};
		bits.Get(out, first, 21);
		for (unsigned i = 0; i < 21; ++i)
			ASSERT_EQ(bool((out[i >> 3] >> (i & 7)) & 1), model[first + i]);
		// 21 bits fill two bytes and the low five bits of the third; 0xE0 masks the three above
		// them.
		EXPECT_EQ(out[2] & 0xE0, 0); // bits beyond the range untouched
	}
	unsigned char last[2] = {0, 0};
	bits.GetLastBits(last, 10);
	for (unsigned i = 0; i < 10; ++i)
		ASSERT_EQ(bool((last[i >> 3] >> (i & 7)) & 1), model[model.size() - 10 + i]);

	// Shrinking then growing again reads zeros, not stale bits.
	oCBitsVector copy(bits);
	EXPECT_TRUE(copy == bits);
	// Bits 5 to 7 share a byte with the kept ones, so clearing whole bytes would not be enough.
	copy.SetLength(5);
	copy.SetLength(40);
	for (unsigned i = 5; i < 40; ++i)
		ASSERT_FALSE(copy.GetBit(i));

	oCBitsVector taken;
	taken.TransferFrom(bits);
	EXPECT_EQ(bits.GetData(), nullptr);
	EXPECT_EQ(bits.GetLength(), 0u);
	EXPECT_EQ(bits.GetCapacity(), 0u);
	EXPECT_EQ(taken.GetLength(), model.size());
}

TEST(ContainersStorage, ResizeBetweenPlaceAndHeap)
{
	// Taken before the holder exists; the inner scope destroys it, so any heap block it failed to
	// release would show at the end.
	uint64_t const inUse = oCBasicAllocator::GetBytesInUse();
	{
		oCTDynamicPlaceHolder<32, 8> holder;
		EXPECT_TRUE(holder.IsInline());
		EXPECT_EQ(holder.Resize(24, 8), holder.GetPlace());

		// Table: the request, whether it ends on the heap, and the recorded block.
		struct Case
		{
			size_t size, align;
			bool heap;
			size_t blockSize, blockAlign;
		};
		Case const cases[] = {
			{100, 8, true, 100, 8},   // does not fit: heap block
			{200, 8, true, 200, 8},   // larger: reallocated
			{150, 16, true, 150, 16}, // alignment too small: a new block
			{120, 8, true, 150, 16},  // smaller and aligned enough: kept
			{16, 8, false, 0, 0},     // fits again: back to the place
			{16, 64, true, 16, 64},   // fits the size but not the alignment
		};
		// One holder serves all rows, so each result depends on the row before. The request for
		// 120 keeps the block of 150 and therefore still records 150 and 16.
		for (Case const& c : cases)
		{
			void* p = holder.Resize(c.size, c.align);
			EXPECT_EQ(!holder.IsInline(), c.heap) << c.size;
			EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.align, 0u);
			if (c.heap)
			{
				// While the data is on the heap, the inline place holds the block's size and
				// alignment.
				oCSizeAlign record;
				std::memcpy(&record, holder.GetPlace(), sizeof(record));
				EXPECT_EQ(record.m_uSize, c.blockSize) << c.size;
				EXPECT_EQ(record.m_uAlign, c.blockAlign) << c.size;
				std::memset(p, 0x5A, c.size);
			}
		}
	}
	EXPECT_EQ(oCBasicAllocator::GetBytesInUse(), inUse);
}
