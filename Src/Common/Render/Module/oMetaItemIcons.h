#pragma once
// Icons of reflected items (classes, attributes, enumeration values) for
// editor displays: oCIconMetaItemUserData rides on an item as its icon user
// data, names a picture file, loads it on first use and makes desaturated,
// black and red variants from it once each.
//
//     oCIconMetaItemUserDataApi::Grab().SetFileName(*oCIconMetaItemUserDataApi::Grab().AddData(meta), "Icons/Light.png");
//     oCTResourcePtr<oCTexture> icon;
//     if (oGetMetaItemIconTexture(*lightClass, oEMetaIconType::Disabled, icon)) ...
//
// An item without icon data of its own shows the nearest one up its class
// hierarchy. A picture that does not load gives null textures and no
// variants. The icon provider is installed by a start-up hook (priority
// 7001). Main thread only.

#include "Kernel/Containers/oList.h"
#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oImRenderer.h" // oEMetaIconType
#include "Reflection/oMetaItem.h"
#include "Resource/oLibrary.h"

class oCTexture;

class oCIconMetaItemUserData : public oIMetaItemUserData, public oCTGlobalListNode<oCIconMetaItemUserData>
{
public:
	oCIconMetaItemUserData();
	~oCIconMetaItemUserData() override;
	oCIconMetaItemUserData(oCIconMetaItemUserData const&) = delete;
	oCIconMetaItemUserData& operator=(oCIconMetaItemUserData const&) = delete;

	// Stores the name and drops the loaded texture, so that the next
	// GetTexture loads the new name.
	void SetFileName(oCTStr<char> const& name);
	oCTString<char> const& GetFileName() const { return m_sFileName; }
	// Loads on first use (and after SetFileName); null when the file gives
	// no texture.
	oCTexture* GetTexture();
	// An icon made in code, in place of the file's (until SetFileName).
	void SetTexture(oCTResourcePtr<oCTexture> const& texture);
	// Made once, on the first request while the icon exists.
	oCTexture* GetDisabledTexture();
	oCTexture* GetBlackTexture();
	oCTexture* GetRedTexture();
	oCTexture* GetTexture(oEMetaIconType::Type type);

	// Every icon drops its texture and variants (they are made again on use).
	static void UnloadAllTextures();

private:
	oCTexture* _GetVariant(oCTResourcePtr<oCTexture>& variant, oEMetaIconType::Type type);
	void _Unload();

	oCTString<char> m_sFileName;
	oCTResourceRef<oCTexture> m_rTexture; // empty until loaded
	oCTResourcePtr<oCTexture> m_pTexture;
	oCTResourcePtr<oCTexture> m_pDisabled;
	oCTResourcePtr<oCTexture> m_pBlack;
	oCTResourcePtr<oCTexture> m_pRed;
	bool m_bLoadTried = false;
};

// The icon service meta items use.
class oCIconMetaItemUserDataApi : public oIIconMetaItemUserDataApi
{
public:
	static oCIconMetaItemUserDataApi& Grab();

	// A new icon user data appended to the item's user data (the item owns it).
	oCIconMetaItemUserData* AddData(oIMetaItem& item);
	void SetFileName(oCIconMetaItemUserData& data, oCTStr<char> const& name) { data.SetFileName(name); }
	oCTStr<char> GetFileName(oCIconMetaItemUserData const& data) const { return data.GetFileName(); }
};

// The item's own icon data, else the nearest up its class hierarchy; null
// when there is none.
oCIconMetaItemUserData* oFindMetaItemIconData(oIMetaItem const& item);
// The variant of the item's icon; null without icon data.
oCTexture* oGetMetaItemIconTexture(oIMetaItem const& item, oEMetaIconType::Type type);
// False, and texture unchanged, when no icon data is found.
bool oGetMetaItemIconTexture(oIMetaItem const& item, oEMetaIconType::Type type, oCTResourcePtr<oCTexture>& texture);
