/*
 * Checks who owns what among a type set, its classes and their fields: the set destroys the types
 * still in it, while fields are caller objects that a class merely links. Types and fields carry a
 * back pointer, which removal or destruction of the other side has to reset.
 */
#include <gtest/gtest.h>

#include "Kernel/Containers/oAlloc.h"
#include "Serialization/oSerialTypes.h"
#include "Support/TestReflection.h"

TEST(SerialTypes, TypeSetOwnsTypesAndClassesLinkFields)
{
	oExpectClassRegistration({"oITreeSerializationAccess", 1856089, nullptr, 0, 0, true});

	oCSerialField outside;
	{
		oCSerialTypeSet types;
		oCSerialClass* point = oNew<oCSerialClass>(7u);
		oCSerialClass* other = oNew<oCSerialClass>(8u);
		types._AddType(*point);
		types._AddType(*other);
		types._AddType(*point); // already there: not twice
		EXPECT_EQ(types.GetCount(), 2u);
		EXPECT_EQ(types.FindType(7), point);
		EXPECT_EQ(types.FindType(9), nullptr);
		EXPECT_EQ(point->GetTypeSet(), &types);

		oCSerialField x, y;
		EXPECT_EQ(point->AddField(x), 1u);
		EXPECT_EQ(point->AddField(y), 2u);
		EXPECT_EQ(point->GetFirstField(), &y) << "new fields go first";
		EXPECT_EQ(other->AddField(y), 1u) << "a field moves instead of sitting in two lists";
		EXPECT_EQ(point->GetFieldsCount(), 1u);
		// With x removed and y moved to other, point ends up holding the single field added below.
		point->RemoveField(x);
		EXPECT_EQ(x.GetOwner(), nullptr);
		point->AddField(outside);

		// Taken out, the type is the caller's again.
		EXPECT_TRUE(types._RemoveType(*other));
		EXPECT_FALSE(types._RemoveType(*other));
		EXPECT_EQ(other->GetTypeSet(), nullptr);
		oDelete(other); // unlinks y
		EXPECT_EQ(y.GetOwner(), nullptr);
	} // the set destroys point, which unlinks the field outliving it
	EXPECT_EQ(outside.GetOwner(), nullptr);
}
