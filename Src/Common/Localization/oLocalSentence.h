#pragma once
// Localized sentences: what level objects, screens and settings store
// wherever they show a text. A sentence is a reference to a localized text
// plus the ID of one row; the row index is only a cache of that ID, resolved
// again whenever the text is at hand. A sentence set holds several IDs of one
// text and can pick one at random.
//
//     oCLocalSentence title;
//     title.Set(oCResourceRef("Texts", "Menus.csv"), oCTStrLiteral<char>("TITLE"));
//     title.OnGameRegister(oCRscRequest::Default); // loads the text, resolves the row
//     title.GetSentence();                         // in the current language
//     title.OnGameUnregister();                    // releases the text
//
// Look-ups never fail: an unresolved row answers c_sLocalSentenceInvalid, a
// text not held answers c_sLocalSentenceNotLoaded. Main thread only.

#include "Kernel/Runtime/oCall.h"
#include "Kernel/Numbers/oRandom.h"
#include "Localization/oLocalText.h"
#include "Resource/oLibrary.h"
#include "Serialization/oSerializer.h"

inline constexpr oCTStrLiteral<char> c_sLocalSentenceInvalid("<local sentence index invalid>");
inline constexpr oCTStrLiteral<char> c_sLocalSentenceNotLoaded("<local sentence text not loaded>");

class oCLocalSentence : public oCTResourceRef<oCLocalText>
{
	oREFLECTED_CLASS(oCLocalSentence, oCNullClass, 875)
public:
	static constexpr unsigned int c_uNoIndex = 0xFFFFFFFFu;
	static constexpr unsigned int c_uVersion = 3;
	// Past this many code points the short name is cut and ends with "...".
	static constexpr unsigned int c_uShortNameCodepoints = 20;

	oCLocalSentence() = default;
	// A copy shares the text held and follows none of its reloads.
	oCLocalSentence(oCLocalSentence const& other);
	oCLocalSentence& operator=(oCLocalSentence const& other);
	// Leaves the text's reload events, when it follows them.
	~oCLocalSentence();

	oCTString<char> const& GetSentence() const;
	oCTString<char> const& GetRaw() const;
	// Empty for an unresolved row or an empty reference.
	oCTString<char> const& GetSentenceIfSet() const;
	oCTString<char> const& GetId() const { return m_sId; }
	unsigned int GetIndex() const { return m_uIndex; }
	oCRscRequest const& GetRequest() const { return m_oRequest; }
	// Stores the ID; with a text held, an empty ID unresolves the row and
	// another ID moves a resolved row to it (possibly unresolving it). An
	// unresolved row stays so until the next refresh.
	void SetId(oCTStr<char> const& id);
	// The first row whose ID starts with the prefix (a text must be held);
	// false, with the ID cleared and the row unresolved, when none.
	bool SetFirstIdStartingWith(oCTStr<char> const& prefix);
	// Releases the text held; the row index stays as it was.
	void Set(oCResourceRef const& reference, oCTStr<char> const& id);
	void Set(oCTStr<char> const& archiveId, oCTStr<char> const& path, oCTStr<char> const& id);
	// True for an empty reference; otherwise the text is held, holds its own
	// data, and its ID at the row is the sentence's ID.
	bool IsValid() const;
	// False, with the reason, when the text, the ID or the row is wrong.
	bool GameCheck(oCTString<char>& message) const;
	// The sentence, cut to its first 20 code points and "...".
	void BuildShortName(oCTString<char>& out) const;

	// Version 3; see the source for what older versions read.
	bool Serialize(oISerializer& serializer, char const* name = nullptr);

	void OnGameRegister(oCRscRequest const& request);
	void OnPostGameRegister() {}
	void OnGameUnregister();

	// Called after the text reloaded and the row was resolved again.
	oCTCall1<oCLocalSentence const&>& GrabReloadedCall() { return m_oReloadedCall; }
	// For sentences registered afterwards: follow their text's reloads. Off
	// at start.
	static void EnableTextReloadedCallbacks(bool enable) { ms_bTextReloadedCallbacks = enable; }

	// The row of the ID, when the ID and the reference are set; loads the
	// text for the moment when none is held. A row not found leaves the index.
	void _RefreshSentenceIndex();
	void _OnTextReloaded(oCRscEvent& event);

private:
	void _Unsubscribe();

	oCRscRequest m_oRequest = oCRscRequest::Default;
	unsigned int m_uIndex = c_uNoIndex;
	oCTString<char> m_sId;
	oCTCall1<oCLocalSentence const&> m_oReloadedCall;
	bool m_bSubscribed = false;
	static inline bool ms_bTextReloadedCallbacks = false;
};

class oCLocalSentencesSet;

class oCLocalSentencesSetItem
{
	oREFLECTED_CLASS(oCLocalSentencesSetItem, oCNullClass, 877)
public:
	oCLocalSentencesSet* m_pOwner = nullptr; // not stored
	unsigned int m_uIndex = oCLocalSentence::c_uNoIndex;
	oCTString<char> m_sId;

	bool Serialize(oISerializer& serializer, char const* name = nullptr);
};

class oCLocalSentencesSet
{
	oREFLECTED_CLASS(oCLocalSentencesSet, oCNullClass, 876)
public:
	oCLocalSentencesSet() = default;
	oCLocalSentencesSet(oCLocalSentencesSet const& other);
	oCLocalSentencesSet& operator=(oCLocalSentencesSet const& other);

	unsigned int GetCount() const { return m_aItems.GetLength(); }
	// For an item index at or past the count: the placeholder of an
	// unresolved row.
	oCTString<char> const& GetSentence(unsigned int item) const;
	oCTString<char> const& GetId(unsigned int item) const;
	oCTString<char> const& GetRaw(unsigned int item) const;
	// An item picked by the generator all sets share; an empty set answers
	// the placeholder of an unresolved row.
	oCTString<char> const& GetRandomSentence() const;
	oCLocalSentencesSetItem& AddItem(oCTStr<char> const& id);

	bool Serialize(oISerializer& serializer, char const* name = nullptr);
	// Loads and keeps the text; items whose ID is found take its row.
	void OnGameRegister();
	void OnGameUnregister() { m_oText.Unload(); }

	oCTResourceRef<oCLocalText> m_oText;
	oCTVector<oCLocalSentencesSetItem> m_aItems;

private:
	void _AdoptItems();
};

// The generator of every sentence set; its state starts at 1.
extern oCRandom g_oLocalSentencesSetRandom;

// Stored forms for the classes that hold them, alone or in vectors.
template <>
struct oSTSerialize<oCLocalSentence>
{
	static bool Serialize(oISerializer& s, oCLocalSentence& v, char const* name) { return v.Serialize(s, name); }
};
template <>
struct oSTSerialize<oCLocalSentencesSetItem>
{
	static bool Serialize(oISerializer& s, oCLocalSentencesSetItem& v, char const* name) { return v.Serialize(s, name); }
};
template <>
struct oSTSerialize<oCLocalSentencesSet>
{
	static bool Serialize(oISerializer& s, oCLocalSentencesSet& v, char const* name) { return v.Serialize(s, name); }
};
