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

namespace oIcons
{
	oCTStr<char> const Class("Editor/Icon/16-file-archive.png", true, true);
	oCTStr<char> const Field("Editor/Icon/uiDefaultIcon.png", true, true);
	oCTStr<char> const Actor("Editor/Icon/16-character.png", true, true);
	oCTStr<char> const Info("Editor/Icon/icon_info_32.png", true, true);
	oCTStr<char> const Warning("Editor/Icon/icon_warn_32.png", true, true);
	oCTStr<char> const Error("Editor/Icon/icon_error_32.png", true, true);
	oCTStr<char> const Collection("Editor/Icon/16-collection.png", true, true);

	oCTStr<char> GetLogLevelIcon(unsigned level)
	{
		if (level == 4 || level == 5)
			return Error;
		if (level == 3)
			return Warning;
		return Info;
	}
} // namespace oIcons
