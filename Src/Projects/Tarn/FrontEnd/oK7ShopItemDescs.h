#pragma once
// The shop's and the in-game menu's item descriptions, placed in level data:
// - oCK7TechnicItemDesc, oCK7UpgradeItemDesc: a shop item (oIK7ShopItemDesc)
//   with the item of its category that must be owned first;
// - oCK7ObjectItemDesc: a shop object, never depending on anything; six
//   fields of its own are stored and read by nothing;
// - oCK7TechnicItemDescListGo (22), oCK7UpgradeItemDescListGo (20),
//   oCK7ObjectItemDescListGo (2): fixed lists, entry i the item of id i;
//   registered in the game they load their entries' texts and pictures and
//   become the list of their category for the shop and the in-game menu;
// - oCK7FightingUpgradeItemDesc and its growable list, the texts and
//   pictures the HUD shows when a fighting upgrade is discovered.
//
//     oIK7ShopItemDescListGo const* technics = oCK7GameMenuGs::GetItemDescList(oSK7CategoryItems::Technic);
//     if (technics) technics->GetItemDesc(3).GetTitle();
//
// A fixed list read from a file keeps its first N stored entries, drops
// the surplus and leaves missing ones at their defaults. A list leaving
// the game clears its category only where it is the registered one.
// Main thread only.

#include "Engine/Objects/oImmaterialGo.h"
#include "Tarn/App/oK7Common.h"
#include "Tarn/App/oK7RootSettingGo.h"

class oIK7ShopItemDescListGo;

// The lists of the three categories known to one screen: a registration
// replaces the category's list, an unregistration forgets only its own.
class oCK7ItemListTable
{
public:
	void Register(oIK7ShopItemDescListGo const& list, oSK7CategoryItems::EType category);
	void Unregister(oIK7ShopItemDescListGo const& list, oSK7CategoryItems::EType category);
	// Null when none is registered or the category is out of range.
	oIK7ShopItemDescListGo const* Get(unsigned category) const { return category < c_uCount ? m_apLists[category] : nullptr; }

private:
	static constexpr unsigned c_uCount = oSK7CategoryItems::Count;
	oIK7ShopItemDescListGo const* m_apLists[c_uCount] = {};
};

class oCK7TechnicItemDesc : public oIK7ShopItemDesc
{
	oREFLECTED_VIRTUAL_CLASS(oCK7TechnicItemDesc, oIK7ShopItemDesc, 0x11A2D211)
public:
	// The base, then the dependence and whether there is one.
	bool Serialize(oISerializer& s) override;
	bool HasDependence() const override { return m_bHasDependence; }
	unsigned GetDependence() const override { return m_uDependence; }

	unsigned m_uDependence = 0;
	bool m_bHasDependence = false;
};

class oCK7UpgradeItemDesc : public oIK7ShopItemDesc
{
	oREFLECTED_VIRTUAL_CLASS(oCK7UpgradeItemDesc, oIK7ShopItemDesc, 0x1171B978)
public:
	bool Serialize(oISerializer& s) override;
	bool HasDependence() const override { return m_bHasDependence; }
	unsigned GetDependence() const override { return m_uDependence; }

	unsigned m_uDependence = 0;
	bool m_bHasDependence = false;
};

class oCK7ObjectItemDesc : public oIK7ShopItemDesc
{
	oREFLECTED_VIRTUAL_CLASS(oCK7ObjectItemDesc, oIK7ShopItemDesc, 0x118F1827)
public:
	static constexpr unsigned c_uNoDependence = 0xFFFFFFFF;

	// The base, then A, B, C, D, E, F.
	bool Serialize(oISerializer& s) override;
	bool HasDependence() const override { return false; }
	unsigned GetDependence() const override { return c_uNoDependence; }

	// Stored and kept, read by nothing.
	oCLocalSentence m_oSentenceA;
	oCLocalSentence m_oSentenceB;
	oTK7TextureRef m_rPictureC;
	oTK7TextureRef m_rPictureD;
	unsigned m_uValueE = 0;
	oCLocalSentence m_oSentenceF;
};

class oIK7ShopItemDescListGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oIK7ShopItemDescListGo, oIImmaterialGo, 0x11A2CADE)
	oREFLECTED_ABSTRACT
public:
	// No bounds check: callers pass an index below the length.
	virtual oIK7ShopItemDesc const& GetItemDesc(unsigned index) const = 0;
	virtual unsigned GetLength() const = 0;
	virtual oSK7CategoryItems::EType GetCategory() const = 0;

	// Before the start: an error per entry whose price is above INT_MAX
	// (the shop never sells it: a badge step is signed).
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	// Registered with the shop and the in-game menu, then the entries'.
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;

protected:
	oIK7ShopItemDesc& _GrabItemDesc(unsigned index) { return const_cast<oIK7ShopItemDesc&>(GetItemDesc(index)); }
};

// One fixed list: N entries of one item class.
template <class TItem, unsigned N>
struct oSK7ItemDescArray
{
	// The stored count, then the entries: the first N read in place, the
	// surplus read and dropped, the missing ones reset.
	bool Serialize(oISerializer& s);

	TItem m_aoItems[N];
};

class oCK7TechnicItemDescListGo : public oIK7ShopItemDescListGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7TechnicItemDescListGo, oIK7ShopItemDescListGo, 0x11A2D210)
public:
	static constexpr unsigned c_uLength = oSK7TechnicItems::Count;
	oCK7TechnicItemDescListGo() = default;
	// The registry's copy makes a fresh object: nothing is copied.
	oCK7TechnicItemDescListGo(oCK7TechnicItemDescListGo const&) : oCK7TechnicItemDescListGo() {}

	bool Serialize(oISerializer& s) override;
	oIK7ShopItemDesc const& GetItemDesc(unsigned index) const override { return m_oItems.m_aoItems[index]; }
	unsigned GetLength() const override { return c_uLength; }
	oSK7CategoryItems::EType GetCategory() const override { return oSK7CategoryItems::Technic; }

	oSK7ItemDescArray<oCK7TechnicItemDesc, c_uLength> m_oItems;
};

class oCK7UpgradeItemDescListGo : public oIK7ShopItemDescListGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7UpgradeItemDescListGo, oIK7ShopItemDescListGo, 0x1171B97E)
public:
	static constexpr unsigned c_uLength = oSK7UpgradeItems::Count;
	oCK7UpgradeItemDescListGo() = default;
	oCK7UpgradeItemDescListGo(oCK7UpgradeItemDescListGo const&) : oCK7UpgradeItemDescListGo() {}

	bool Serialize(oISerializer& s) override;
	oIK7ShopItemDesc const& GetItemDesc(unsigned index) const override { return m_oItems.m_aoItems[index]; }
	unsigned GetLength() const override { return c_uLength; }
	oSK7CategoryItems::EType GetCategory() const override { return oSK7CategoryItems::Upgrade; }

	oSK7ItemDescArray<oCK7UpgradeItemDesc, c_uLength> m_oItems;
};

class oCK7ObjectItemDescListGo : public oIK7ShopItemDescListGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7ObjectItemDescListGo, oIK7ShopItemDescListGo, 0x118F182A)
public:
	static constexpr unsigned c_uLength = oSK7ObjectItems::Count;
	oCK7ObjectItemDescListGo() = default;
	oCK7ObjectItemDescListGo(oCK7ObjectItemDescListGo const&) : oCK7ObjectItemDescListGo() {}

	bool Serialize(oISerializer& s) override;
	oIK7ShopItemDesc const& GetItemDesc(unsigned index) const override { return m_oItems.m_aoItems[index]; }
	unsigned GetLength() const override { return c_uLength; }
	oSK7CategoryItems::EType GetCategory() const override { return oSK7CategoryItems::Object; }

	oSK7ItemDescArray<oCK7ObjectItemDesc, c_uLength> m_oItems;
};

class oCK7FightingUpgradeItemDesc : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7FightingUpgradeItemDesc, oISerializable, 0x11803581)
public:
	bool Serialize(oISerializer& s) override;
	virtual oCLocalSentence const& GetDescription() const { return m_lsDesc; }
	virtual oTK7TextureRef const& GetTexture() const { return m_rPicture; }

	oCLocalSentence m_lsDesc;
	oTK7TextureRef m_rPicture;
};

class oCK7FightingUpgradeItemDescListGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7FightingUpgradeItemDescListGo, oIImmaterialGo, 0x11803583)
public:
	oCK7FightingUpgradeItemDescListGo() = default;
	oCK7FightingUpgradeItemDescListGo(oCK7FightingUpgradeItemDescListGo const&) : oCK7FightingUpgradeItemDescListGo() {}

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;

	// No bounds check: callers compare with the count first.
	virtual oCK7FightingUpgradeItemDesc const& GetItemDesc(unsigned index) const { return m_aoItems[index]; }
	unsigned GetCount() const { return m_aoItems.GetLength(); }
	// The entry of that upgrade, null past the list's end (what the HUD shows
	// on a discovery).
	oCK7FightingUpgradeItemDesc const* FindItemDesc(unsigned upgrade) const { return upgrade < GetCount() ? &m_aoItems[upgrade] : nullptr; }

	// The registered list: set by a registration, cleared by its own
	// unregistration only.
	static void Register(oCK7FightingUpgradeItemDescListGo const& list) { s_pRegistered = &list; }
	static void Unregister(oCK7FightingUpgradeItemDescListGo const& list);
	static oCK7FightingUpgradeItemDescListGo const* GetRegistered() { return s_pRegistered; }

	oCTVector<oCK7FightingUpgradeItemDesc> m_aoItems;

private:
	static oCK7FightingUpgradeItemDescListGo const* s_pRegistered;
};
