#include <gtest/gtest.h>

#include <string>

#include "Files/oStream.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oCooking.h"
#include "Resource/oCookingConfigItems.h"
#include "ResourceSamples.h"
#include "Serialization/oBinarySerializer.h"

static std::string oReflTestStr(oCTStr<char> const& s) { return std::string(s.GetPtr(), s.GetLength()); }

TEST(ResourceReflection, CookingPlatformEnumerationIsRegistered)
{
	oIMetaClass const* found = oCMetaClassLister::GrabInstance()->TryFindMetaClass(oSCookingPlatform::c_uClassId);
	ASSERT_NE(found, nullptr);
	EXPECT_EQ(found, oSTMetaTypeOf<oSCookingPlatform::EType>::Get());
	oCEnumMetaClass const& meta = static_cast<oCEnumMetaClass const&>(*found);
	EXPECT_EQ("oSCookingPlatform::EType", oReflTestStr(meta.GetName()));
	EXPECT_EQ(4u, meta.GetObjectSizeAndAlign().m_uSize);
	EXPECT_EQ(oCTRegisterClass<oIEnumSuperType>::MetaClass(), meta.GetSuperClass());
	ASSERT_EQ(unsigned(oSCookingPlatform::Count), meta.GetEnumValuesCount());
	char const* const aszLabels[] = {"Win", "Mac", "Linux", "XOne", "Ps4", "Switch", "Ios", "Android"};
	for (unsigned v = 0; v < oSCookingPlatform::Count; ++v)
	{
		oCMetaEnumValue const* value = meta.FindEnumValue(int(v));
		ASSERT_NE(value, nullptr);
		EXPECT_EQ(aszLabels[v], oReflTestStr(value->GetLabel()));
		EXPECT_EQ(std::string("oSCookingPlatform::") + aszLabels[v], oReflTestStr(value->GetName()));
		EXPECT_EQ(oSCookingPlatform::c_uFirstValueId + v, value->GetId());
	}
	EXPECT_EQ(meta.FindEnumValue(oSCookingPlatform::Count), nullptr);
}

TEST(ResourceReflection, CookingPlatformsAreStoredAsValuesInRange)
{
	oCMemoryBinaryStream stream;
	{
		oCBinarySaver saver;
		ASSERT_TRUE(saver.Open(stream));
		oSCookingPlatform::EType first = oSCookingPlatform::Ps4, last = oSCookingPlatform::Android;
		int tooHigh = oSCookingPlatform::Count, negative = -1;
		EXPECT_TRUE(oSTSerialize<oSCookingPlatform::EType>::Serialize(saver, first, "Platform"));
		EXPECT_TRUE(oSTSerialize<oSCookingPlatform::EType>::Serialize(saver, last, "Platform"));
		EXPECT_TRUE(saver.Serialize(tooHigh, "Platform"));
		EXPECT_TRUE(saver.Serialize(negative, "Platform"));
		saver.Close();
	}
	oCBinaryLoader loader;
	ASSERT_TRUE(loader.Open(stream));
	oSCookingPlatform::EType value = oSCookingPlatform::Win;
	EXPECT_TRUE(oSTSerialize<oSCookingPlatform::EType>::Serialize(loader, value, "Platform"));
	EXPECT_EQ(oSCookingPlatform::Ps4, value);
	EXPECT_TRUE(oSTSerialize<oSCookingPlatform::EType>::Serialize(loader, value, "Platform"));
	EXPECT_EQ(oSCookingPlatform::Android, value);
	// Values the enumeration does not have are refused and leave the field alone.
	EXPECT_FALSE(oSTSerialize<oSCookingPlatform::EType>::Serialize(loader, value, "Platform"));
	EXPECT_EQ(oSCookingPlatform::Android, value);
	EXPECT_FALSE(oSTSerialize<oSCookingPlatform::EType>::Serialize(loader, value, "Platform"));
	EXPECT_EQ(oSCookingPlatform::Android, value);
}
