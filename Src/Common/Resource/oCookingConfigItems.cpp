/*
 * Registers the cooking configuration items with the reflection system and reads or writes their
 * fields, with each derived item handling its base's fields first.
 */
#include "Resource/oCookingConfigItems.h"

#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oRegisterMember.h"

oREGISTER_CLASS(oCResourceRef)
oREGISTER_CLASS(oICookingConfigItem)
oREGISTER_CLASS(oCResourceCookingConfigItem)
oREGISTER_CLASS(oCPreloadCookingConfigItem)

void oSTClassTraits<oCResourceRef>::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Resource"));
}

void oICookingConfigItem::StaticConstructor(oCMetaClass& meta)
{
	// Attribute ids run on from class to class, 155 to 161, without repeating.
	oREGISTER_ATTRIBUTE(meta, oICookingConfigItem, m_sSkuFilter, 155);
	oREGISTER_ARRAY_ATTRIBUTE(meta, oICookingConfigItem, m_abPlatformsFilter, 156);
}

void oCResourceCookingConfigItem::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oCResourceCookingConfigItem, m_sFileFilter, 157);
	oREGISTER_ATTRIBUTE(meta, oCResourceCookingConfigItem, m_sResourceTypeFilter, 158);
	oREGISTER_ATTRIBUTE(meta, oCResourceCookingConfigItem, m_sName, 159);
	oREGISTER_ATTRIBUTE(meta, oCResourceCookingConfigItem, m_sValue, 160);
}

void oCPreloadCookingConfigItem::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oCPreloadCookingConfigItem, m_rrLevel, 161);
}

bool oICookingConfigItem::Serialize(oISerializer& serializer)
{
	if (!serializer.Serialize(m_sSkuFilter, "m_sSkuFilter"))
		return false;
	// All platforms go under one name, so only their position tells them apart: the third value is
	// Linux. Reordering or extending the enumeration changes the stored layout.
	for (bool& platform : m_abPlatformsFilter)
		if (!serializer.Serialize(platform, "m_abPlatformsFilter"))
			return false;
	return true;
}

bool oCResourceCookingConfigItem::Serialize(oISerializer& serializer)
{
	// The chain stops at the first failure, leaving the later fields as they were. The order here
	// is the stored order.
	return oICookingConfigItem::Serialize(serializer) && serializer.Serialize(m_sFileFilter, "m_sFileFilter") &&
		   serializer.Serialize(m_sResourceTypeFilter, "m_sResourceTypeFilter") && serializer.Serialize(m_sName, "m_sName") &&
		   serializer.Serialize(m_sValue, "m_sValue");
}

bool oCPreloadCookingConfigItem::Serialize(oISerializer& serializer)
{
	// The base filters come before the level, and a failure there leaves the level untouched.
	return oICookingConfigItem::Serialize(serializer) && m_rrLevel.Serialize(serializer, "m_rrLevel");
}
