#pragma once
// What every level file carries before its level (see oGameLevel.h's
// container): the level's identity and its links to other levels.
//
// oCGameLevelIdentifier names the level: a unique id that survives renames,
// the short id that other levels' object pointers use as their context
// ("crypt:Door"), an editor folder and colour. oCGameLevelLinks lists the
// levels loaded with this one (siblings), before it (dependencies) and a
// third list the streamer does not read; each list is sorted by archive id,
// then path, after every read and write.
//
//     oCGameLevelIdentifier id;
//     oCGameLevelLinks links;
//     level.LoadFromTextFile(path, &id, &links);  // false when a part is missing
//
// A short id may not begin with a pointer-context word ("level", "scene",
// "sibling") nor hold a colon anywhere: such a name could never be a context.
// Main thread only.

#include "Kernel/Numbers/oColor.h"
#include "Resource/oResourceUniqueId.h"
#include "Serialization/oSerializer.h"

class oCGameLevelDatabase;

class oCGameLevelIdentifier : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCGameLevelIdentifier, oISerializable, 0x06494652)
public:
	static constexpr unsigned c_uIdentifierAttributeId = 0x0649476D;
	static constexpr unsigned c_uShortIdPropertyId = 0x07DF283C;
	static constexpr unsigned c_uEditorFolderPropertyId = 0x0649476E;
	static constexpr unsigned c_uEditorColorPropertyId = 0x07DF283D;
	// The pointer-context words a short id may not hold, in checking order.
	static char const* const c_asReservedShortIds[4];

	// The short id, unless value begins with a context word or holds a
	// colon: then it is kept and a message box says why.
	oCTString<char> const& UiGetShortId() const { return m_sShortId; }
	void UiSetShortId(oCTString<char> value);
	// Null when value may be a short id, else the reserved word it holds.
	static char const* FindReservedInShortId(oCTStr<char> const& value);
	oCTString<char> const& UiGetEditorFolder() const { return m_sEditorFolder; }
	void UiSetEditorFolder(oCTString<char> folder) { m_sEditorFolder = folder; }
	oCColor const& UiGetEditorColor() const { return m_oEditorColor; }
	// Red, green and blue; alpha stays 1.
	void UiSetEditorColor(oCColor color);

	// Nulls the unique id only.
	void Clear() { m_oIdentifier.SetNull(); }
	// The unique id, then by the stored minor version: the editor folder
	// (1), the short id (2), the colour (3). A field not stored keeps its
	// value.
	bool Serialize(oISerializer& s) override;

	oCResourceUniqueId m_oIdentifier;

private:
	oCTString<char> m_sShortId;
	oCTString<char> m_sEditorFolder;
	oCColor m_oEditorColor;
};

class oCGameLevelLinks : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCGameLevelLinks, oISerializable, 0x06494583)
public:
	typedef oCTVector<oCResourceUniqueId> oTLinks;

	void Clear();
	// The three lists; each sorted afterwards when it all succeeded.
	bool Serialize(oISerializer& s) override;
	// By archive id, then path, byte-wise; the unique id takes no part.
	static void _SortVector(oTLinks& links);

	oCGameLevelDatabase* m_pDatabase = nullptr; // for the editor; not stored
	oTLinks m_aSiblings;
	oTLinks m_aDependencies;
	oTLinks m_aOthers;
};
