/*
 * Attaches icons to reflected items and serves them as textures, loading and recolouring lazily. A
 * lookup finds the icon record for an item, the record loads its picture once, and tinted variants
 * are derived from that picture and cached beside it. m_bLoadTried separates "not tried yet" from
 * "tried, no icon", and _Unload resets it together with the cached textures. A start-up hook makes
 * the provider known to oIMetaItem.
 */
#include "Render/Module/oMetaItemIcons.h"

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oTexture.h"

namespace
{
	// Install now and keep the RAM copy: the variants are made from the pixels.
	constexpr unsigned c_uIconRequest = 5;

	bool IsType(oIMetaItem const& item)
	{
		// Guards the static_cast to oIMetaType in oFindMetaItemIconData: only these four kinds are
		// treated as types there.
		switch (item.GetItemType())
		{
		case oSMetaItemType::Class:
		case oSMetaItemType::PointerType:
		case oSMetaItemType::ReferenceType:
		case oSMetaItemType::PlainType:
			return true;
		default:
			return false;
		}
	}

	void InstallIconApi(bool start)
	{
		// On shutdown the provider is withdrawn only if it is still the one registered, so a
		// different one set in the meantime stays in place.
		if (start)
			oIMetaItem::SetIconApi(&oCIconMetaItemUserDataApi::Grab());
		else if (oIMetaItem::GetIconApi() == &oCIconMetaItemUserDataApi::Grab())
			oIMetaItem::SetIconApi(nullptr);
	}
	oCGlobalFunction g_oIconApiHook(&InstallIconApi, oStartup::c_uMetaIcons, "oCIconMetaItemUserDataApi");
}

oCIconMetaItemUserData::oCIconMetaItemUserData() : oIMetaItemUserData(c_uIconTextureMetaItemUserDataId) {}

oCIconMetaItemUserData::~oCIconMetaItemUserData() = default;

// Returns the record to its unloaded state but keeps m_sFileName, so the next GetTexture can load
// the picture again. The variants go too, because they were made from the old pixels.
void oCIconMetaItemUserData::_Unload()
{
	m_rTexture.Unload();
	m_rTexture = oCResourceRef();
	m_pTexture.Clear();
	m_pDisabled.Clear();
	m_pBlack.Clear();
	m_pRed.Clear();
	m_bLoadTried = false;
}

void oCIconMetaItemUserData::SetFileName(oCTStr<char> const& name)
{
	m_sFileName = name;
	_Unload();
}

void oCIconMetaItemUserData::SetTexture(oCTResourcePtr<oCTexture> const& texture)
{
	// Must come before the assignment, since it clears m_pTexture. Setting m_bLoadTried afterwards
	// stops GetTexture from loading the file over the given texture.
	_Unload();
	m_pTexture = texture;
	m_bLoadTried = true;
}

oCTexture* oCIconMetaItemUserData::GetTexture()
{
	if (!m_bLoadTried)
	{
		// Set before the attempt, so a missing or broken file is tried once and not again at every
		// request.
		m_bLoadTried = true;
		if (m_sFileName.IsNotEmpty() && m_rTexture.SetFromFilePath(m_sFileName))
		{
			m_pTexture = oCTexture::Request(m_rTexture, oCRscRequest(c_uIconRequest));
			// A file that did not load gives the library's default texture: no icon.
			if (m_pTexture.Get() && (m_pTexture->IsDefaultLoaded() || !m_pTexture->HasSize()))
				m_pTexture.Clear();
			// Takes the pointer after the check above, so a rejected picture leaves null here as
			// well.
			m_rTexture.m_pResource = m_pTexture;
		}
	}
	return m_pTexture.Get();
}

oCTexture* oCIconMetaItemUserData::_GetVariant(oCTResourcePtr<oCTexture>& variant, oEMetaIconType::Type type)
{
	if (variant.Get())
		return variant.Get();
	// Without an icon nothing is cached in the variant, so a later request can still succeed once
	// an icon has been set.
	oCTexture* icon = GetTexture();
	if (!icon)
		return nullptr;
	variant = oCTexture::RequestEmpty(icon->GetSize(), oCRscRequest(c_uIconRequest));
	if (!variant.Get())
		return nullptr;
	// The variant works on its own copy of the pixels; recolouring the icon itself would spoil the
	// normal picture and the other variants.
	icon->CopyTo(*variant.Get());
	variant->Lock();
	variant->GetOrAllocPixelsRaw(4, 4); // the held block, marked changed for the upload
	// The callers pass Disabled, Black or Red, so in the else branch whatever is not Black is Red.
	if (type == oEMetaIconType::Disabled)
		variant->Desaturate();
	else
		variant->SetPixelsColor(type == oEMetaIconType::Black ? oCColor(0.f, 0.f, 0.f, 1.f) : oCColor(1.f, 0.f, 0.f, 1.f));
	variant->Unlock();
	return variant.Get();
}

oCTexture* oCIconMetaItemUserData::GetDisabledTexture() { return _GetVariant(m_pDisabled, oEMetaIconType::Disabled); }
oCTexture* oCIconMetaItemUserData::GetBlackTexture() { return _GetVariant(m_pBlack, oEMetaIconType::Black); }
oCTexture* oCIconMetaItemUserData::GetRedTexture() { return _GetVariant(m_pRed, oEMetaIconType::Red); }

oCTexture* oCIconMetaItemUserData::GetTexture(oEMetaIconType::Type type)
{
	switch (type)
	{
	case oEMetaIconType::Disabled:
		return GetDisabledTexture();
	case oEMetaIconType::Black:
		return GetBlackTexture();
	case oEMetaIconType::Red:
		return GetRedTexture();
	// Any type other than the three variants gets the plain icon.
	default:
		return GetTexture();
	}
}

void oCIconMetaItemUserData::UnloadAllTextures()
{
	if (oCList* list = GetGlobalList())
		for (oCIconMetaItemUserData* data : *list)
			data->_Unload();
}

oCIconMetaItemUserDataApi& oCIconMetaItemUserDataApi::Grab()
{
	// A single instance with a fixed address, which the comparison in InstallIconApi relies on.
	static oCIconMetaItemUserDataApi s_oApi;
	return s_oApi;
}

oCIconMetaItemUserData* oCIconMetaItemUserDataApi::AddData(oIMetaItem& item)
{
	// Each call makes a new record, without looking for one the item already has.
	oCIconMetaItemUserData* data = oNew<oCIconMetaItemUserData>();
	item.AddUserData(*data);
	return data;
}

oCIconMetaItemUserData* oFindMetaItemIconData(oIMetaItem const& item)
{
	oIMetaItemUserData* data = item.GetIconData();
	// Only types have a hierarchy to climb. Another kind of item, without icon data of its own,
	// yields null.
	if (!data && IsType(item))
		data = static_cast<oIMetaType const&>(item).FindIconDataRec();
	// Only this provider makes records of the icon id.
	return static_cast<oCIconMetaItemUserData*>(data);
}

oCTexture* oGetMetaItemIconTexture(oIMetaItem const& item, oEMetaIconType::Type type)
{
	oCIconMetaItemUserData* data = oFindMetaItemIconData(item);
	return data ? data->GetTexture(type) : nullptr;
}

bool oGetMetaItemIconTexture(oIMetaItem const& item, oEMetaIconType::Type type, oCTResourcePtr<oCTexture>& texture)
{
	oCIconMetaItemUserData* data = oFindMetaItemIconData(item);
	if (!data)
		return false;
	// True means that icon data was found, not that there is a picture: texture becomes null when
	// the file did not load.
	texture = data->GetTexture(type);
	return true;
}
