#pragma once
// Serializable cooking configuration items: filters on SKU, platforms, files
// and resource types with a name and value, and levels to preload.

#include "Reflection/oMetaValueTypes.h"
#include "Resource/oCooking.h"
#include "Serialization/oSerializer.h"

oREFLECTED_EXTERNAL_CLASS(oCResourceRef, oCResourceRef::c_uClassId, "oCResourceRef")

class oICookingConfigItem : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oICookingConfigItem, oISerializable, 153)
	oREFLECTED_ABSTRACT
public:
	bool Serialize(oISerializer& serializer) override;

	oCTString<char> m_sSkuFilter;
	bool m_abPlatformsFilter[oSCookingPlatform::Count] = {};
};

class oCResourceCookingConfigItem : public oICookingConfigItem
{
	oREFLECTED_VIRTUAL_CLASS(oCResourceCookingConfigItem, oICookingConfigItem, 159)
public:
	bool Serialize(oISerializer& serializer) override;

	oCTString<char> m_sFileFilter;
	oCTString<char> m_sResourceTypeFilter;
	oCTString<char> m_sName;
	oCTString<char> m_sValue;
};

class oCPreloadCookingConfigItem : public oICookingConfigItem
{
	oREFLECTED_VIRTUAL_CLASS(oCPreloadCookingConfigItem, oICookingConfigItem, 160)
public:
	bool Serialize(oISerializer& serializer) override;

	oCResourceRef m_rrLevel;
};
