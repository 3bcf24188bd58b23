/*
 * Checks who owns the text of a shared string and when its record is released. Literal text stays
 * where it is, while other text is copied into the record. Copying a string object adds a
 * reference to the same record, and dropping the last reference frees it.
 */
#include "Kernel/Hashes/oSharedString.h"

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Hashes/oChecksum.h"

#include <gtest/gtest.h>

TEST(SharedString, EmptyAndKeys)
{
	oCSharedString const oEmpty(oCTStr<char>{});
	EXPECT_EQ(oEmpty._GetData(), nullptr);
	EXPECT_EQ(oEmpty._GetWord(), 0x40000000u);
	EXPECT_TRUE(oEmpty.IsEmpty());
	EXPECT_EQ(oCSharedString::ComputeCrc(oCTStr<char>("123456789")), 0xE9C6D914C4B8D9CAull);
	// Wide text is keyed on its four-byte characters.
	wchar_t const awText[] = L"ab";
	// Two characters make 8 bytes where wchar_t is four bytes wide, as on Linux. The terminator
	// isn't part of the key.
	EXPECT_EQ(oCSharedStringW::ComputeCrc(oCTStr<wchar_t>(awText)), oCrc64(awText, 8, 0));
	EXPECT_EQ(&oCSharedString::GetStringManager(), &g_oSharedStringManager);
}

TEST(SharedString, StaticTextIsNotCopied)
{
	oCSharedString const oLiteral(oCTStrLiteral<char>("hello"));
	oCSharedStringData const* p = oLiteral._GetData();
	ASSERT_NE(p, nullptr);
	// The record is the bare header, since the text stays in the literal.
	EXPECT_EQ(p->m_u64RecordSize, sizeof(oCSharedStringData));
	EXPECT_TRUE(oLiteral.IsConst());
	EXPECT_FALSE(oLiteral.IsPure());
	EXPECT_EQ(p->m_uRefCount, 1u);
	EXPECT_EQ(p->m_u64Key, oCrc64("hello", 5, 0));
	EXPECT_TRUE(oLiteral == "hello");

	char acBuffer[] = "temporary";
	oCSharedString oCopied{oCTStr<char>(acBuffer)};
	acBuffer[0] = 'X'; // the record holds its own copy
	EXPECT_TRUE(oCopied == "temporary");
	EXPECT_FALSE(oCopied.IsConst());
	// Nine characters and the terminator follow the header.
	EXPECT_EQ(oCopied._GetData()->m_u64RecordSize, sizeof(oCSharedStringData) + 10u);
	EXPECT_EQ(oCopied.GetPtr()[9], 0); // terminator copied

	oCSharedStringW const oWide{oCTStr<wchar_t>(L"wide")};
	EXPECT_TRUE(oWide.Equals(L"wide"));
}

TEST(SharedString, CopiesShareOneRecordFreedOnce)
{
	// Read again once the strings in the block are destroyed; a record that was never freed would
	// leave the count higher.
	uint64_t const u64Before = oCBasicAllocator::GetBytesInUse();
	{
		char acBuffer[] = "shared text";
		oCSharedString oA{oCTStr<char>(acBuffer)};
		// A plain pointer that holds no reference, so the counts below are those of the string
		// objects alone.
		oCSharedStringData* p = oA._GetData();
		{
			oCSharedString oB(oA);
			oCSharedString oC(oB);
			EXPECT_EQ(oB._GetData(), p);
			EXPECT_EQ(oC._GetData(), p);
			EXPECT_EQ(p->m_uRefCount, 3u);
			EXPECT_TRUE(oC.IsPure()); // made by copying
			EXPECT_EQ(oC.GetPtr(), oA.GetPtr());
		}
		EXPECT_EQ(p->m_uRefCount, 1u);
		// Strings made separately from equal texts have records of their own.
		oCSharedString oD{oCTStr<char>(acBuffer)};
		EXPECT_NE(oD._GetData(), p);

		oCSharedString oE;
		oE = oA;
		EXPECT_EQ(p->m_uRefCount, 2u);
		// Assignment releases the old record, taking p back to 1, and adds a reference to the one
		// held by oD.
		oE = oD;
		EXPECT_EQ(p->m_uRefCount, 1u);
		oCSharedString const& rSelf = oE;
		oE = rSelf;
		// Self-assignment must leave the count as it was: oD and oE.
		EXPECT_EQ(oD._GetData()->m_uRefCount, 2u);

		// Drops the last reference to p's record, so p must not be read after this.
		oA.Clear();
		EXPECT_TRUE(oA.IsEmpty());
		EXPECT_EQ(oA._GetData(), nullptr);
		EXPECT_TRUE(oA.IsConst());
		oA.Clear(); // nothing held: nothing done
	}
	EXPECT_EQ(oCBasicAllocator::GetBytesInUse(), u64Before);
}
