#pragma once
// Serializable cooking configuration items: filters on SKU, platforms, files
// and resource types with a name and value, and levels to preload.

#include "Reflection/oMetaValueTypes.h"
#include "Resource/oCooking.h"
#include "Resource/oResourceRefMetaClass.h"
#include "Serialization/oSerializer.h"


// A platform is stored as an int; reading refuses values outside the enumeration.
template <>
struct oSTSerialize<oSCookingPlatform::EType>
{
	static bool Serialize(oISerializer& s, oSCookingPlatform::EType& value, char const* name)
	{
		int i = int(value);
		if (s.IsSaving())
			return _oSaveEnumValue(s, i, name, 0, oSCookingPlatform::Count);
		if (!_oLoadEnumValue(s, i, name, 0, oSCookingPlatform::Count))
			return false;
		value = oSCookingPlatform::EType(i);
		return true;
	}
};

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
