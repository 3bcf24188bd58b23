// The enumerations of the entity system as the editor and the files see them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntityValueUnion.h"
#include "Support/TestFiles.h"

TEST(EntityEnumerations, NamesLabelsAndValueIds)
{
	struct oSCase
	{
		oIMetaType const* m_pType;
		char const* m_szName;
		char const* m_szLabel;
		// Id of value 0. The type's own id is one less, and value i has this id plus i: for the
		// value union, 265469254 is the type and Ptr, value 7, is 265469262.
		unsigned m_uFirstValueId;
		std::vector<std::string> m_asLabels;
	};
	oSCase const cases[] = {
		{oSTMetaTypeOf<oSEntityEventScope::EType>::Get(), "oSEntityEventScope", "Entity Event Scope", 278940795,
			{"Entity", "Entity Scene Context"}},
		{oSTMetaTypeOf<oCEntityValueUnion::EType>::Get(), "oCEntityValueUnion", "Value Union type", 265469255,
			{"Float", "Int", "Bool", "Vec3", "Color", "String", "Texture", "Ptr"}},
		{oSTMetaTypeOf<oEEntityValueUnionDataUnit::EType>::Get(), "oEEntityValueUnionDataUnit", "Value Union Data Unit", 280161055,
			{"Default", "Angle", "Ratio"}},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szName);
		auto const* meta = dynamic_cast<oCEnumMetaClass const*>(c.m_pType);
		ASSERT_NE(meta, nullptr);
		EXPECT_EQ(oTestStr(meta->GetName()), c.m_szName);
		EXPECT_EQ(oTestStr(meta->GetLabel()), c.m_szLabel);
		EXPECT_EQ(meta->GetId(), c.m_uFirstValueId - 1);
		// Must be an ASSERT: the loop indexes m_asLabels by the enumeration's own count, so a
		// longer enumeration would read past the vector.
		ASSERT_EQ(meta->GetEnumValuesCount(), c.m_asLabels.size());
		for (unsigned i = 0; i < meta->GetEnumValuesCount(); ++i)
		{
			oCMetaEnumValue const* value = meta->GetEnumValue(i);
			// Values run from 0 without gaps in the order of the labels, so inserting one in the
			// middle would shift the numbers and ids after it.
			EXPECT_EQ(value->GetValue(), int(i));
			EXPECT_EQ(value->GetId(), c.m_uFirstValueId + i);
			EXPECT_EQ(oTestStr(value->GetLabel()), c.m_asLabels[i]);
		}
		EXPECT_EQ(meta->GetObjectSizeAndAlign().m_uSize, 4u) << "stored as 32-bit values";
	}
}
