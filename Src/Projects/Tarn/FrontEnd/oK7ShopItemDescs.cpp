/*
 * Loads the item descriptions placed in level data and makes them reachable from the shop, the
 * in-game menu and the HUD. Serialize fills a list, OnGameRegister publishes it and requests its
 * texts and pictures, and OnGameUnregister takes both back. Shop lists go into one table per
 * screen, keyed by category, while the fighting upgrade list sits in a single static pointer. Both
 * hold plain pointers to the lists, so a list has to unregister before it is destroyed.
 */
#include "Tarn/FrontEnd/oK7ShopItemDescs.h"

#include <climits>
#include <string>

#include "Basis/oGameReport.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Reflection/oRegisterMember.h"
#include "Tarn/App/oK7FixedArray.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/FrontEnd/Menus/oK7ShopMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"

namespace
{
	void oK7LoadItemPicture(oTK7TextureRef& picture)
	{
		// An empty reference has nothing to request, and one that already holds its resource is
		// not requested a second time.
		if (!picture.IsEmpty() && !picture.m_pResource)
			picture.m_pResource = oCTexture::Request(picture, oCRscRequest(oCTexture::RqUi));
	}

	bool oK7SerializeItemSentence(oISerializer& s, oCLocalSentence& sentence) { return oSTSerialize<oCLocalSentence>::Serialize(s, sentence, nullptr); }
	bool oK7SerializeItemPicture(oISerializer& s, oTK7TextureRef& picture) { return oSTSerialize<oTK7TextureRef>::Serialize(s, picture, nullptr); }

	bool oK7SerializeDependence(oISerializer& s, unsigned& dependence, bool& has)
	{
		// The number is stored even when the flag is false, so both fields are present in the data
		// whatever the item. Reading them in another order would misread the stored items.
		return s.Serialize(dependence, nullptr) && s.Serialize(has, nullptr);
	}
} // namespace

// --- registries ----------------------------------------------------------------------------------

void oCK7ItemListTable::Register(oIK7ShopItemDescListGo const& list, oSK7CategoryItems::EType category)
{
	// The cast turns a negative category into a huge number (-1 becomes 4294967295), so one
	// comparison rejects both ends of the range. A rejected list is ignored without a report.
	if (unsigned(category) < c_uCount)
		m_apLists[category] = &list;
}

void oCK7ItemListTable::Unregister(oIK7ShopItemDescListGo const& list, oSK7CategoryItems::EType category)
{
	// Another level's list registered since stays: unloading one of two
	// streamed levels must not empty the other's category.
	if (unsigned(category) < c_uCount && m_apLists[category] == &list)
		m_apLists[category] = nullptr;
}

oCK7ItemListTable& oCK7ShopMenuGs::GrabItemLists()
{
	// Built on the first call, so a list may register whatever the order in which the program's
	// statics are initialised. The in-game menu is reached through a GrabItemLists of its own.
	static oCK7ItemListTable s_oLists;
	return s_oLists;
}

oCK7FightingUpgradeItemDescListGo const* oCK7FightingUpgradeItemDescListGo::s_pRegistered = nullptr;

void oCK7FightingUpgradeItemDescListGo::Unregister(oCK7FightingUpgradeItemDescListGo const& list)
{
	// If list A registers, then B, A's leaving finds B here and changes nothing. When B leaves the
	// pointer becomes null; a replaced list does not come back by itself.
	if (s_pRegistered == &list)
		s_pRegistered = nullptr;
}

// --- items ---------------------------------------------------------------------------------------

void oCK7TechnicItemDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn TechnicItemDesc"));
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCK7TechnicItemDesc)

bool oCK7TechnicItemDesc::Serialize(oISerializer& s)
{
	return oIK7ShopItemDesc::Serialize(s) && oK7SerializeDependence(s, m_uDependence, m_bHasDependence);
}

void oCK7UpgradeItemDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn UpgradeItemDesc"));
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCK7UpgradeItemDesc)

bool oCK7UpgradeItemDesc::Serialize(oISerializer& s)
{
	return oIK7ShopItemDesc::Serialize(s) && oK7SerializeDependence(s, m_uDependence, m_bHasDependence);
}

void oCK7ObjectItemDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn ObjectItemDesc"));
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCK7ObjectItemDesc)

bool oCK7ObjectItemDesc::Serialize(oISerializer& s)
{
	// The chain stops at the first field that fails, leaving the later ones as they were. Although
	// nothing reads these six fields, they have to be read to reach the data stored after them.
	return oIK7ShopItemDesc::Serialize(s) && oK7SerializeItemSentence(s, m_oSentenceA) && oK7SerializeItemSentence(s, m_oSentenceB) &&
		   oK7SerializeItemPicture(s, m_rPictureC) && oK7SerializeItemPicture(s, m_rPictureD) && s.Serialize(m_uValueE, nullptr) &&
		   oK7SerializeItemSentence(s, m_oSentenceF);
}

// --- fixed lists ---------------------------------------------------------------------------------

template <class TItem, unsigned N>
bool oSK7ItemDescArray<TItem, N>::Serialize(oISerializer& s)
{
	// Receives how many entries were read in place; the loop below starts from it.
	unsigned read = 0;
	if (!oK7SerializeFixedArray(s, m_aoItems, N, read, [](oISerializer& s, TItem& item) { return s.Serialize(item, ""); }))
		return false;
	// With N = 22 and 20 stored entries, entries 20 and 21 are reset here, so nothing from an
	// earlier load survives in them. With 22 or more stored the loop does nothing. Saving skips
	// it, since it must not alter the entries being written.
	if (!s.IsSaving())
		for (unsigned i = read; i < N; ++i)
			m_aoItems[i] = TItem();
	return true;
}

void oIK7ShopItemDescListGo::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oIK7ShopItemDescListGo)

void oIK7ShopItemDescListGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oIImmaterialGo::GameCheck(type, report);
	if (type != oSGameCheck::PreStart)
		return;
	// A price of 2147483647 passes and 2147483648 is reported. The loop goes on after a hit, so
	// one check lists every overpriced entry.
	for (unsigned i = 0; i < GetLength(); ++i)
		if (GetItemDesc(i).GetPrice() > unsigned(INT_MAX))
			report.AddEntry(oSGameReportLevel::Error,
				oCTString<char>(("Shop item " + std::to_string(i) + " costs " + std::to_string(GetItemDesc(i).GetPrice()) +
								 " badges, above the highest price (2147483647): it is never sold")
									.c_str()),
				0, this);
}

void oIK7ShopItemDescListGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	// Both screens get the same list, and OnGameUnregister has to withdraw it from both.
	oCK7ShopMenuGs::GrabItemLists().Register(*this, GetCategory());
	oCK7GameMenuGs::GrabItemLists().Register(*this, GetCategory());
	// Only the base part of an entry loads (an object's own fields never do).
	for (unsigned i = 0; i < GetLength(); ++i)
		_GrabItemDesc(i).oIK7ShopItemDesc::OnGameRegister();
}

void oIK7ShopItemDescListGo::OnPostGameRegister()
{
	oIImmaterialGo::OnPostGameRegister();
	// The qualified call bypasses virtual dispatch, as in OnGameRegister and OnGameUnregister. The
	// three have to stay alike, or an entry would go through a step whose counterpart never ran.
	for (unsigned i = 0; i < GetLength(); ++i)
		_GrabItemDesc(i).oIK7ShopItemDesc::OnPostGameRegister();
}

void oIK7ShopItemDescListGo::OnGameUnregister()
{
	// Exact reverse of OnGameRegister: entries, then the two tables, then the base.
	for (unsigned i = 0; i < GetLength(); ++i)
		_GrabItemDesc(i).oIK7ShopItemDesc::OnGameUnregister();
	oCK7ShopMenuGs::GrabItemLists().Unregister(*this, GetCategory());
	oCK7GameMenuGs::GrabItemLists().Unregister(*this, GetCategory());
	oIImmaterialGo::OnGameUnregister();
}

void oCK7TechnicItemDescListGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn TechnicItemDesc List GO"));
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCK7TechnicItemDescListGo)
bool oCK7TechnicItemDescListGo::Serialize(oISerializer& s) { return oIImmaterialGo::Serialize(s) && m_oItems.Serialize(s); }

void oCK7UpgradeItemDescListGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn UpgradeItemDesc List GO"));
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCK7UpgradeItemDescListGo)
bool oCK7UpgradeItemDescListGo::Serialize(oISerializer& s) { return oIImmaterialGo::Serialize(s) && m_oItems.Serialize(s); }

void oCK7ObjectItemDescListGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn ObjectItemDesc List GO"));
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCK7ObjectItemDescListGo)
bool oCK7ObjectItemDescListGo::Serialize(oISerializer& s) { return oIImmaterialGo::Serialize(s) && m_oItems.Serialize(s); }

// --- fighting upgrades ---------------------------------------------------------------------------

void oCK7FightingUpgradeItemDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn FightingUpgradeItemDesc"));
	meta.SetVersion(oCVersion(1, 0));
	// Indices 0 and 1 follow the order in which Serialize handles the two members.
	oREGISTER_ATTRIBUTE(meta, oCK7FightingUpgradeItemDesc, m_lsDesc, 0)
	->SetLabel("Description");
	oREGISTER_ATTRIBUTE(meta, oCK7FightingUpgradeItemDesc, m_rPicture, 1)
	->SetLabel("Picture");
}
oREGISTER_CLASS(oCK7FightingUpgradeItemDesc)

bool oCK7FightingUpgradeItemDesc::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && oSTSerialize<oCLocalSentence>::Serialize(s, m_lsDesc, "m_lsDesc") &&
		   oSTSerialize<oTK7TextureRef>::Serialize(s, m_rPicture, "m_rPicture");
}

void oCK7FightingUpgradeItemDescListGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn FightingUpgradeItemDesc List GO"));
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCK7FightingUpgradeItemDescListGo)

bool oCK7FightingUpgradeItemDescListGo::Serialize(oISerializer& s)
{
	// Unlike the fixed shop lists, the length comes from the data and nothing is padded, so an
	// upgrade may have no entry. FindItemDesc answers null for it.
	return oIImmaterialGo::Serialize(s) && oSTSerialize<oCTVector<oCK7FightingUpgradeItemDesc>>::Serialize(s, m_aoItems, "m_aoItems");
}

void oCK7FightingUpgradeItemDescListGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	for (oCK7FightingUpgradeItemDesc& item : m_aoItems)
	{
		item.m_lsDesc.OnGameRegister(oCRscRequest(oCRscRequest::Default));
		oK7LoadItemPicture(item.m_rPicture);
	}
	// Published last, after every entry has requested its text and picture; a shop list does the
	// opposite and enters its tables before its entries load.
	Register(*this);
}

void oCK7FightingUpgradeItemDescListGo::OnPostGameRegister()
{
	// Only the texts have a second registration step; the pictures were fully handled in
	// OnGameRegister.
	for (oCK7FightingUpgradeItemDesc& item : m_aoItems)
		item.m_lsDesc.OnPostGameRegister();
	oIImmaterialGo::OnPostGameRegister();
}

void oCK7FightingUpgradeItemDescListGo::OnGameUnregister()
{
	for (oCK7FightingUpgradeItemDesc& item : m_aoItems)
	{
		item.m_lsDesc.OnGameUnregister();
		// Counterpart of the request made by oK7LoadItemPicture.
		item.m_rPicture.Unload();
	}
	Unregister(*this);
	oIImmaterialGo::OnGameUnregister();
}
