/*
 * Resolves localised text from a resource reference, a textual ID and a cached row index. Look-ups
 * read by index alone; the ID serves to find the row again when a sentence is registered or its
 * text is reloaded. A sentence owns one such triple and may subscribe to its text's events, while
 * a set shares one text among many items. Register either of them before reading, since an
 * unresolved row or an absent text yields a placeholder string instead of a sentence.
 */
#include "Localization/oLocalSentence.h"

#include <cstdio>

#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Strings/oUnicode.h"
#include "Reflection/oIcons.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"

// Sets share this one generator, so a draw in one set affects what the next set draws.
oCRandom g_oLocalSentencesSetRandom(1);

void oCLocalSentence::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Local sentence");
	meta.SetIcon(oIcons::Localization);
}
void oCLocalSentencesSet::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Local sentence");
	meta.SetIcon(oIcons::Text);
}
void oCLocalSentencesSetItem::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCLocalSentence)
oREGISTER_CLASS(oCLocalSentencesSet)
oREGISTER_CLASS(oCLocalSentencesSetItem)

namespace
{
	// The placeholder of a row look-up, or null when the text can answer.
	oCTString<char> const* oRowPlaceholder(unsigned int index, oCLocalText const* text)
	{
		// Static, because the look-ups return references to these strings. A missing row is
		// reported before a missing text.
		static oCTString<char> const s_sInvalid(c_sLocalSentenceInvalid);
		static oCTString<char> const s_sNotLoaded(c_sLocalSentenceNotLoaded);
		if (index == oCLocalSentence::c_uNoIndex)
			return &s_sInvalid;
		if (!text)
			return &s_sNotLoaded;
		return nullptr;
	}

	oCTString<char> const& oEmptyText()
	{
		static oCTString<char> const s_sEmpty;
		return s_sEmpty;
	}
} // namespace

// --- sentence ---------------------------------------------------------------------

oCLocalSentence::oCLocalSentence(oCLocalSentence const& other)
	: oCTResourceRef<oCLocalText>(other), m_oRequest(other.m_oRequest), m_uIndex(other.m_uIndex), m_sId(other.m_sId),
	  m_oReloadedCall(other.m_oReloadedCall)
{
}

oCLocalSentence& oCLocalSentence::operator=(oCLocalSentence const& other)
{
	// Going on with itself would drop the subscription for nothing.
	if (this == &other)
		return *this;
	// The subscription belongs to this sentence and the text it held.
	_Unsubscribe();
	oCTResourceRef<oCLocalText>::operator=(other);
	m_pResource = other.m_pResource;
	m_oRequest = other.m_oRequest;
	m_uIndex = other.m_uIndex;
	m_sId = other.m_sId;
	m_oReloadedCall = other.m_oReloadedCall;
	// The copy holds the same text but is not subscribed; OnGameRegister does that.
	return *this;
}

// The text's event list refers to this object, so the entry must go before the object does.
oCLocalSentence::~oCLocalSentence() { _Unsubscribe(); }

void oCLocalSentence::_Unsubscribe()
{
	// Get() must still return the text that was subscribed to, so call this before replacing or
	// unloading the resource.
	if (m_bSubscribed && Get())
		Get()->m_oEvents.Remove(this, &oCLocalSentence::_OnTextReloaded);
	m_bSubscribed = false;
}

oCTString<char> const& oCLocalSentence::GetSentence() const
{
	if (oCTString<char> const* placeholder = oRowPlaceholder(m_uIndex, Get()))
		return *placeholder;
	return Get()->GetSentence(m_uIndex);
}

oCTString<char> const& oCLocalSentence::GetRaw() const
{
	if (oCTString<char> const* placeholder = oRowPlaceholder(m_uIndex, Get()))
		return *placeholder;
	return Get()->GetRaw(m_uIndex);
}

// Unlike GetSentence, an unset row or reference gives an empty string here. A set row whose text
// is not loaded still gives the placeholder.
oCTString<char> const& oCLocalSentence::GetSentenceIfSet() const
{
	if (m_uIndex == c_uNoIndex || IsEmpty())
		return oEmptyText();
	return GetSentence();
}

void oCLocalSentence::SetId(oCTStr<char> const& id)
{
	// The same ID again triggers no new look-up.
	if (m_sId.Equals(id))
		return;
	m_sId = id;
	if (!Get())
		return;
	if (id.IsEmpty())
		m_uIndex = c_uNoIndex;
	else if (m_uIndex != c_uNoIndex)
		m_uIndex = Get()->FindIndexFromId(id);
}

bool oCLocalSentence::SetFirstIdStartingWith(oCTStr<char> const& prefix)
{
	oCLocalText const* text = Get();
	m_uIndex = text ? text->FindFirstIndexFromIdStartingWith(prefix) : c_uNoIndex;
	if (m_uIndex == c_uNoIndex)
	{
		m_sId.Clear();
		return false;
	}
	// The full ID is read back from the row found, so ID and index agree. On failure, including an
	// absent text, both are reset.
	m_sId = text->GetId(m_uIndex);
	return true;
}

void oCLocalSentence::Set(oCResourceRef const& reference, oCTStr<char> const& id)
{
	_Unsubscribe();
	oCTResourceRef<oCLocalText>::operator=(reference);
	m_sId = id;
}

void oCLocalSentence::Set(oCTStr<char> const& archiveId, oCTStr<char> const& path, oCTStr<char> const& id)
{
	oCResourceRef::Set(archiveId, path);
	m_sId = id;
}

// An empty reference counts as valid. Otherwise the text must already be loaded, and not as a
// default, and the cached row must still carry the stored ID.
bool oCLocalSentence::IsValid() const
{
	if (IsEmpty())
		return true;
	oCLocalText const* text = Get();
	return text && !text->IsDefaultLoaded() && m_sId.IsNotEmpty() && m_uIndex != c_uNoIndex && text->GetId(m_uIndex).Equals(m_sId);
}

// Makes the same checks as IsValid but requests the text itself, and describes the first failure
// in message. On success message is left as it was.
bool oCLocalSentence::GameCheck(oCTString<char>& message) const
{
	if (IsEmpty())
		return true;
	// A copy of the reference holds the text for the check only.
	oCTResourcePtr<oCLocalText> text = oCLocalText::Request(*this, oCRscRequest::Default);
	if (!text || text->IsDefaultLoaded())
	{
		message = oCTStrLiteral<char>("Local text resource file '");
		message += GetPath();
		message += oCTStrLiteral<char>("' loaded as default");
		return false;
	}
	if (m_sId.IsEmpty())
	{
		message = oCTStrLiteral<char>("Sentence ID is empty");
		return false;
	}
	if (m_uIndex == c_uNoIndex)
	{
		message = oCTStrLiteral<char>("Sentence index is invalid");
		return false;
	}
	oCTString<char> const& stored = text->GetId(m_uIndex);
	if (!stored.Equals(m_sId))
	{
		// A 32-bit index needs at most ten digits and the terminator, so 16 bytes are enough.
		char index[16];
		std::snprintf(index, sizeof(index), "%u", m_uIndex);
		message = oCTStrLiteral<char>("Sentence ID '");
		message += m_sId;
		message += oCTStrLiteral<char>("' does not match with local text file sentence ID '");
		message += stored;
		message += oCTStrLiteral<char>("' at index ");
		message += oCTStr<char>(index);
		return false;
	}
	return true;
}

// Appends to out rather than replacing it. The cut falls between code points, so no multi-byte
// character is split.
void oCLocalSentence::BuildShortName(oCTString<char>& out) const
{
	oCTString<char> const& text = GetSentence();
	char const* p = text.GetPtr();
	uint32_t const length = text.GetLength();
	// Walks code points: a byte that is not a continuation byte starts one.
	unsigned int codepoints = 0;
	uint32_t cut = length;
	for (uint32_t i = 0; i < length; ++i)
	{
		// In UTF-8, é is C3 A9: C3 is counted, while A9 masks to 80 and is skipped.
		if ((static_cast<unsigned char>(p[i]) & 0xC0u) == 0x80u)
			continue;
		if (codepoints == c_uShortNameCodepoints)
		{
			// Reached only at the start of the code point after the limit, so a text of exactly
			// c_uShortNameCodepoints stays whole and gets no dots.
			cut = i;
			break;
		}
		++codepoints;
	}
	if (cut == length)
	{
		out += text;
		return;
	}
	out += oCTStr<char>(p, cut);
	out += oCTStrLiteral<char>("...");
}

// The stream holds version, reference, row and ID in that order, and reading must follow it.
// Version 0 has no ID, and IDs from versions 0 and 1 have their characters normalised after
// reading.
bool oCLocalSentence::Serialize(oISerializer& s, char const*)
{
	bool const saving = s.IsSaving();
	unsigned int version = c_uVersion;
	if (!s.Serialize(version, nullptr))
		return false;
	// The layout of a newer version is unknown, so reading stops before any other field is
	// touched.
	if (!saving && version > c_uVersion)
	{
		oReportError("Localization", "Local sentence version %u is newer than %u: refused\n", version, c_uVersion);
		return false;
	}
	if (!oSTSerialize<oCTResourceRef<oCLocalText>>::Serialize(s, *this, nullptr))
		return false;
	if (!saving && version <= 2 && oPlatform::GetApplicationName().Equals(oCTStrLiteral<char>("Tarn")) &&
		GetPath().EndsWith(oCTStrLiteral<char>(".xls")))
	{
		oCTString<char> path(GetPath());
		// Drops the four characters of the extension: "ui/menu.xls" becomes "ui/menu" and then
		// "ui/menu.csv".
		path.ReduceLength(path.GetLength() - 4);
		path += oCTStrLiteral<char>(".csv");
		oCResourceRef::Set(GetArchiveId(), path);
	}
	// A cooked file carries the row resolved when it was written; a source
	// file's row is resolved from the ID held before the read.
	if (saving == s.m_bCooked)
		_RefreshSentenceIndex();
	if (!s.Serialize(m_uIndex, nullptr))
		return false;
	if (saving || version >= 1)
	{
		if (!s.Serialize(m_sId, nullptr))
			return false;
	}
	else
		m_sId.Clear();
	if (!saving && version <= 1)
		oSUnicode::FallbackNonLatinPrintable(m_sId, '-');
	return true;
}

void oCLocalSentence::_RefreshSentenceIndex()
{
	if (m_sId.IsEmpty() || IsEmpty())
		return;
	// Keeps a text requested only for this look-up alive until the method returns; the sentence
	// itself does not hold on to it.
	oCTResourcePtr<oCLocalText> loaded;
	oCLocalText const* text = Get();
	if (!text)
	{
		loaded = oCLocalText::Request(*this, m_oRequest);
		text = loaded.Get();
		if (!text)
			return;
	}
	unsigned int const found = text->FindIndexFromId(m_sId);
	// An ID that is not found leaves the earlier row in place. IsValid and GameCheck notice this
	// because they compare that row's ID with the stored one.
	if (found != c_uNoIndex && found != m_uIndex)
		m_uIndex = found;
}

void oCLocalSentence::OnGameRegister(oCRscRequest const& request)
{
	// Stored first, since _RefreshSentenceIndex requests with it when no text is held.
	m_oRequest = request;
	if (!IsEmpty())
		m_pResource = oCLocalText::Request(*this, request);
	if (!Get())
		return;
	// The flag keeps a repeated registration from adding a second callback.
	if (ms_bTextReloadedCallbacks && !m_bSubscribed)
	{
		Get()->m_oEvents.Add(this, &oCLocalSentence::_OnTextReloaded);
		m_bSubscribed = true;
	}
	_RefreshSentenceIndex();
}

void oCLocalSentence::OnGameUnregister()
{
	// Has to precede Unload, because unsubscribing goes through the held text.
	_Unsubscribe();
	Unload();
	m_oRequest = oCRscRequest::Default;
}

void oCLocalSentence::_OnTextReloaded(oCRscEvent& event)
{
	if (event.m_uKind != oCRscEvent::Reloaded)
		return;
	// Rows may have moved in the reloaded text, so the index is renewed before the callback reads
	// the sentence.
	_RefreshSentenceIndex();
	if (m_oReloadedCall.IsValid())
		m_oReloadedCall.Call(*this);
}

// --- sentence sets ------------------------------------------------------------------


bool oCLocalSentencesSetItem::Serialize(oISerializer& s, char const*)
{
	unsigned int version = 1;
	return s.Serialize(version, nullptr) && s.Serialize(m_uIndex, nullptr) && s.Serialize(m_sId, nullptr);
}

oCLocalSentencesSet::oCLocalSentencesSet(oCLocalSentencesSet const& other) : m_oText(other.m_oText), m_aItems(other.m_aItems)
{
	// Copied items must name this set as their owner, not the one they came from.
	_AdoptItems();
}

oCLocalSentencesSet& oCLocalSentencesSet::operator=(oCLocalSentencesSet const& other)
{
	if (this != &other)
	{
		m_oText = other.m_oText;
		m_oText.m_pResource = other.m_oText.m_pResource;
		m_aItems = other.m_aItems;
		_AdoptItems();
	}
	return *this;
}

// Needed after each step that copies, loads or relocates the items.
void oCLocalSentencesSet::_AdoptItems()
{
	for (oCLocalSentencesSetItem& item : m_aItems)
		item.m_pOwner = this;
}

// The returned reference holds only until the item vector changes again, for example through
// another AddItem.
oCLocalSentencesSetItem& oCLocalSentencesSet::AddItem(oCTStr<char> const& id)
{
	oCLocalSentencesSetItem& item = m_aItems.Add();
	item.m_sId = id;
	_AdoptItems(); // the vector may have moved
	return item;
}

namespace
{
	// The item's row, its placeholder, or the text's own answer.
	template <class F>
	oCTString<char> const& oSetLookup(oCLocalSentencesSet const& set, unsigned int item, F&& answer)
	{
		// An item beyond the end is treated like one without a row and gives the invalid
		// placeholder.
		unsigned int const index = item < set.m_aItems.GetLength() ? set.m_aItems[item].m_uIndex : oCLocalSentence::c_uNoIndex;
		if (oCTString<char> const* placeholder = oRowPlaceholder(index, set.m_oText.Get()))
			return *placeholder;
		return answer(*set.m_oText.Get(), index);
	}
} // namespace

oCTString<char> const& oCLocalSentencesSet::GetSentence(unsigned int item) const
{
	return oSetLookup(*this, item, [](oCLocalText const& text, unsigned int index) -> oCTString<char> const& { return text.GetSentence(index); });
}

// Returns the ID stored in the text at the item's row, not the item's own m_sId, so an absent text
// gives a placeholder.
oCTString<char> const& oCLocalSentencesSet::GetId(unsigned int item) const
{
	return oSetLookup(*this, item, [](oCLocalText const& text, unsigned int index) -> oCTString<char> const& { return text.GetId(index); });
}

oCTString<char> const& oCLocalSentencesSet::GetRaw(unsigned int item) const
{
	return oSetLookup(*this, item, [](oCLocalText const& text, unsigned int index) -> oCTString<char> const& { return text.GetRaw(index); });
}

oCTString<char> const& oCLocalSentencesSet::GetRandomSentence() const
{
	// An empty set draws nothing: its item would be out of range.
	if (m_aItems.IsEmpty())
		return GetSentence(0);
	// The bound passed is the index of the last item, 2 for a set of three.
	return GetSentence(unsigned(g_oLocalSentencesSetRandom.GetInt(int(m_aItems.GetLength()) - 1)));
}

bool oCLocalSentencesSet::Serialize(oISerializer& s, char const*)
{
	unsigned int version = 1;
	if (!s.Serialize(version, nullptr) || !oSTSerialize<oCTResourceRef<oCLocalText>>::Serialize(s, m_oText, nullptr))
		return false;
	if (!oSTSerialize<oCTVector<oCLocalSentencesSetItem>>::Serialize(s, m_aItems, nullptr))
		return false;
	// Loading may have rebuilt the items, so their owner is set again.
	_AdoptItems();
	return true;
}

// Loads the shared text and renews the rows from the IDs. Items with an empty or unknown ID keep
// the row they had, and without a text nothing changes. No reload event is subscribed to here, so
// a reload does not renew the rows by itself.
void oCLocalSentencesSet::OnGameRegister()
{
	if (!m_oText.IsEmpty())
		m_oText.m_pResource = oCLocalText::Request(m_oText, oCRscRequest::Default);
	oCLocalText const* text = m_oText.Get();
	if (!text)
		return;
	for (oCLocalSentencesSetItem& item : m_aItems)
	{
		if (item.m_sId.IsEmpty())
			continue;
		unsigned int const found = text->FindIndexFromId(item.m_sId);
		if (found != oCLocalSentence::c_uNoIndex && found != item.m_uIndex)
			item.m_uIndex = found;
	}
}
