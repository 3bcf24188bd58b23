// The inserter of passes that take no primitives: it keeps what it was made
// with and inserts nothing.

#include <gtest/gtest.h>

#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Draw/oDrawPrimitiveInserter.h"

TEST(DrawPrimitiveInserter, InsertLeavesTheListAndThePrimitiveAsTheyWere)
{
	oCDrawPrimitive held, other;
	int owner = 0;
	oCTVector<oCDrawPrimitiveRef> refs;
	refs.Add() = oCDrawPrimitiveRef{&held, &owner};
	oCDrawPrimitiveInserter inserter(refs, held);
	inserter.Insert(other, &owner);
	inserter.Insert(held, nullptr);
	EXPECT_EQ(&inserter.GetRefs(), &refs);
	EXPECT_EQ(&inserter.GetPrimitive(), &held);
	ASSERT_EQ(refs.GetLength(), 1u) << "nothing appended";
	EXPECT_EQ(refs[0].m_pPrimitive, &held);
	EXPECT_EQ(refs[0].m_pUserData, &owner);
}
