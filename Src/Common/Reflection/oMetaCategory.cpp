#include "Reflection/oMetaCategory.h"

typedef oCTMetaItemUserData<oCMetaClassCategory> oCMetaClassCategoryUserData;

oCMetaClassCategory const& oCMetaClassCategory::Default()
{
	static oCMetaClassCategory const s_oDefault(oCTStrLiteral<char>("Default"), oIcons::Class);
	return s_oDefault;
}

oCMetaClassCategory const* oCMetaClassCategory::Get(oIMetaClass const& meta)
{
	oIMetaItemUserData const* data = meta.FindUserDataRec(c_uUserDataId);
	return data ? &static_cast<oCMetaClassCategoryUserData const*>(data)->GetValue() : nullptr;
}

oCMetaClassCategory const& oCMetaClassCategory::GetOrDefault(oIMetaClass const& meta)
{
	oCMetaClassCategory const* category = Get(meta);
	return category ? *category : Default();
}

void oCMetaClassCategory::Set(oIMetaClass& meta, oCMetaClassCategory const& category)
{
	meta.AddUserData(*_oNewParam<oCMetaClassCategoryUserData>(c_uUserDataId, category));
}
