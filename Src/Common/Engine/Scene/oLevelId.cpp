/*
 * Checks, stores and serializes a level's identity, and keeps its link lists in a fixed order. The
 * identity's fields were added over several minor versions, so loading asks the stored version
 * which of them to expect. The links are read or written as three lists, then sorted by a
 * byte-wise comparison that does not depend on the locale.
 */
#include "Engine/Scene/oLevelId.h"

#include <algorithm>
#include <cstring>

#include "Kernel/Platform/oPlatform.h"
#include "Serialization/oValueTypeSerialize.h"

char const* const oCGameLevelIdentifier::c_asReservedShortIds[4] = {"level", "scene", "sibling", ":"};

void oCGameLevelIdentifier::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 3));
	meta.SetLabel("Level identifier");
}
oREGISTER_CLASS(oCGameLevelIdentifier)

char const* oCGameLevelIdentifier::FindReservedInShortId(oCTStr<char> const& value)
{
	// Only the beginning is compared: "level2" is refused with "level", while "mylevel" passes.
	for (char const* reserved : c_asReservedShortIds)
		if (value.StartsWith(oCTStr<char>(reserved)))
			return reserved;
	// A colon anywhere would end the pointer context there.
	if (memchr(value.GetPtr(), ':', value.GetLength()))
		return ":";
	return nullptr;
}

void oCGameLevelIdentifier::UiSetShortId(oCTString<char> value)
{
	if (char const* reserved = FindReservedInShortId(value))
	{
		oCTString<char> message("Invalid short ID, must not contain '");
		message += reserved;
		message += "'";
		oPlatform::MessageBoxOk(message.GetPtr(), "Message");
		return;
	}
	m_sShortId = value;
}

void oCGameLevelIdentifier::UiSetEditorColor(oCColor color)
{
	m_oEditorColor = oCColor(color.m_fR, color.m_fG, color.m_fB, 1.0f);
}

bool oCGameLevelIdentifier::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s) || !m_oIdentifier.Serialize(s, "m_oIdentifier"))
		return false;
	// Saving writes every field, so this 3 must follow the minor version set in StaticConstructor.
	// A file of minor version 2 gives the folder and the short id, then succeeds below without a
	// colour.
	unsigned const minor = s.IsSaving() ? 3 : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 1 && !s.Serialize(m_sEditorFolder, "EditorFolder"))
		return false;
	if (minor >= 2 && !s.Serialize(m_sShortId, "ShortId"))
		return false;
	return minor < 3 || oSTSerialize<oCColor>::Serialize(s, m_oEditorColor, "EditorColor");
}

void oCGameLevelLinks::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel("Game level links");
}
oREGISTER_CLASS(oCGameLevelLinks)

void oCGameLevelLinks::Clear()
{
	// The database pointer is left as it is.
	m_aSiblings.Clear();
	m_aDependencies.Clear();
	m_aOthers.Clear();
}

bool oCGameLevelLinks::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s) || !oSTSerialize<oTLinks>::Serialize(s, m_aSiblings, "Siblings") ||
		!oSTSerialize<oTLinks>::Serialize(s, m_aDependencies, "Dependencies") || !oSTSerialize<oTLinks>::Serialize(s, m_aOthers, "Others"))
		return false;
	// Reached only when all three lists succeeded; a failure returns with them unsorted.
	_SortVector(m_aSiblings);
	_SortVector(m_aDependencies);
	_SortVector(m_aOthers);
	return true;
}

void oCGameLevelLinks::_SortVector(oTLinks& links)
{
	auto bytes = [](oCTString<char> const& a, oCTString<char> const& b) -> int {
		// Compares the common length first; if that is equal the shorter text comes first, so "ab"
		// precedes "abc". Zero length skips memcmp, whose pointers must be valid even then.
		uint32_t const n = std::min(a.GetLength(), b.GetLength());
		int const c = n ? memcmp(a.GetPtr(), b.GetPtr(), n) : 0;
		return c ? c : (a.GetLength() < b.GetLength() ? -1 : a.GetLength() > b.GetLength() ? 1
																						   : 0);
	};
	std::sort(links.begin(), links.end(), [&bytes](oCResourceUniqueId const& a, oCResourceUniqueId const& b) {
		int const archive = bytes(a.m_oRef.GetArchiveId(), b.m_oRef.GetArchiveId());
		// The path decides only within the same archive. Equal pairs answer false both ways, as
		// std::sort requires, and their relative order is unspecified.
		return archive ? archive < 0 : bytes(a.m_oRef.GetPath(), b.m_oRef.GetPath()) < 0;
	});
}
