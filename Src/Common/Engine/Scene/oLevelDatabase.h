#pragma once
// oCGameLevelDatabase: the table of every level file the resource archives
// hold, built on first use by walking the archives, for the level editor's
// link editing. It also reads the identifier or the links of one level file
// without building its level.
//
//     oCGameLevelDatabase db;
//     for (oCGameLevelDbEntry const& level : db.GetLevels())  // built once
//         ...;
//     oCGameLevelIdentifier id;
//     if (oCGameLevelDatabase::ScanLevelIdentifier(ref, id)) ...
//
// Archives not visible to users (ids beginning with '_') are left out.
// Look-ups scan the table in archive order and answer the first match.
// Normal play never builds it. Main thread only.

#include "Engine/Scene/oLevelId.h"

class oCArchiveEntry;

struct oCGameLevelDbEntry
{
	oCResourceUniqueId m_oRef; // the unique id stays null for entries from the archives
	oCArchiveEntry* m_pEntry = nullptr;
};

class oCGameLevelDatabase : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCGameLevelDatabase, oISerializable, 0x064A9ACD)
public:
	// The table is never stored: false.
	bool Serialize(oISerializer& s) override;

	// Empties the table and lists every level text file of the visible
	// archives, in archive order.
	void BuildFromLibrary();
	// Built first when it never was.
	oCTVector<oCGameLevelDbEntry> const& GetLevels();
	void CheckLazyLoad();
	// Empties the table; it stays built (empty) until BuildFromLibrary.
	void Clear() { m_aEntries.Clear(); }
	bool IsBuilt() const { return m_bBuilt; }

	// Null when none.
	oCGameLevelDbEntry const* FindFromResourceRef(oCResourceRef const& ref);
	oCGameLevelDbEntry const* FindFromFile(oCTStr<char> const& path);
	oCGameLevelDbEntry const* FindFromEntry(oCArchiveEntry const& entry);
	oCGameLevelDbEntry const* FindFromUniqueId(oCUniqueId const& id);

	// Reads only the identifier of the reference's level file; true when
	// the file holds one whose reference and unique id are both set.
	static bool ScanLevelIdentifier(oCResourceRef const& ref, oCGameLevelIdentifier& out);
	// Reads only the links; true when the container gave them.
	static bool ScanLevelLinks(oCResourceRef const& ref, oCGameLevelLinks& out);

private:
	static bool _Scan(oCResourceRef const& ref, oCGameLevelIdentifier* identifier, oCGameLevelLinks* links);

	bool m_bBuilt = false;
	oCTVector<oCGameLevelDbEntry> m_aEntries;
};
