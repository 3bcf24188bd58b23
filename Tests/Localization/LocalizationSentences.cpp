// Localized sentences and sentence sets over the cooked fixture text
// "Menu~GAM.csv" (rows: 0 FILE_VERSION, 1 TITLE, 2 EMPTY_EN, 3 NULL_EN,
// 4 ONLY_ID): registration, languages, stored forms of every version, the
// game check and the random pick.

#include "LocalizationTextsFixture.h"

#include "Files/oStream.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Platform/oPlatform.h"
#include "Localization/oLocalSentence.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oTextSerializer.h"
#include "Support/TestStrings.h"

namespace
{
	constexpr unsigned c_uNo = oCLocalSentence::c_uNoIndex;

	// Holds one sentence. When told a version, it writes that version's
	// layout by hand with the row it is given, as older files hold them.
	class oCSentenceHolder : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCSentenceHolder, oISerializable, 0x7E5A0121)
	public:
		bool Serialize(oISerializer& s) override
		{
			// Loading, and saving with no version set, use the sentence's own code. Only a save
			// with a version set takes the layout below, so an old form written here is read back
			// by the real reader.
			if (!s.IsSaving() || m_iWriteVersion < 0)
				return m_oSentence.Serialize(s);
			unsigned version = unsigned(m_iWriteVersion);
			unsigned index = m_uWriteIndex;
			oCTString<char> id(m_oSentence.GetId());
			// The order of these calls is the stored layout: version, reference to the text, row,
			// then the ID, which version 0 leaves out. The cast limits the second step to the
			// resource reference. The chain stops at the first failure.
			return s.Serialize(version, nullptr) && static_cast<oCResourceRef&>(m_oSentence).Serialize(s, nullptr) &&
				   s.Serialize(index, nullptr) && (version == 0 || s.Serialize(id, nullptr));
		}
		oCLocalSentence m_oSentence;
		// Negative means the sentence's current form. From 0 up it is written as the version
		// number, even one the reader does not know.
		int m_iWriteVersion = -1;
		// Used only together with a version; otherwise the sentence stores its own row.
		unsigned m_uWriteIndex = c_uNo;
	};

	// Holds one sentence set in its stored form.
	class oCSentencesSetHolder : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCSentencesSetHolder, oISerializable, 0x7E5A0122)
	public:
		bool Serialize(oISerializer& s) override
		{
			return oSTSerialize<oCLocalSentencesSet>::Serialize(s, m_oSet, nullptr);
		}
		oCLocalSentencesSet m_oSet;
	};


	// Writes from (cooked or not) and reads the text into to.
	bool oRoundTrip(oCSentenceHolder& from, oCSentenceHolder& to, bool cooked, std::string* text = nullptr)
	{
		oCMemoryTextStream memory;
		oCTextSaver saver;
		// Set before Open, so that the whole object is written under this flag.
		saver.m_bCooked = cooked;
		// A failed write returns before the output text or the target is touched.
		if (!saver.Open(memory) || !saver.ProcessObjectAndPointers(from, "Object"))
			return false;
		saver.Close();
		// Filled before reading back, so a caller can print what was written even when the paste
		// fails.
		if (text)
			*text = oStr(memory.GetText());
		return oISerializable::PasteInstanceFromString(memory.GetText(), to);
	}
} // namespace

// The holders store their members in Serialize, so there is nothing to set up here.
void oCSentenceHolder::StaticConstructor(oCMetaClass&) {}
void oCSentencesSetHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCSentenceHolder)
oREGISTER_CLASS(oCSentencesSetHolder)

class LocalizationSentences : public LocalizationTexts
{
protected:
	void SetUp() override
	{
		// The base part comes first. "Menu~GAM.csv" belongs to the kind "GAM", so the kind must
		// exist, with French among its languages, before a test loads the text or switches it.
		LocalizationTexts::SetUp();
		oLocal::AddKind(oCTStrLiteral<char>("GAM"), oSLanguage::EN);
		oLocal::AddKindAvailableLanguage(oCTStrLiteral<char>("GAM"), oSLanguage::FR);
	}
	// A sentence of the fixture text read from a file of this version that
	// stores this ID and row.
	void Read(oCSentenceHolder& to, char const* id, unsigned index, int version = 3, bool cooked = false, char const* path = "Menu~GAM.csv")
	{
		// A separate writer makes sure the target gets only what the stored form holds. ID and row
		// need not agree, because the row comes from m_uWriteIndex and not from a lookup.
		oCSentenceHolder from;
		from.m_oSentence.Set(oCTStrLiteral<char>("Texts"), oCTStr<char>(path), oCTStr<char>(id));
		from.m_iWriteVersion = version;
		from.m_uWriteIndex = index;
		// A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
		ASSERT_TRUE(oRoundTrip(from, to, cooked));
	}
};

TEST_F(LocalizationSentences, RegistrationResolvesTheRowAndAnswersInTheCurrentLanguage)
{
	oCSentenceHolder holder;
	// "TITLE" is row 1 and row 4 is "ONLY_ID", so the two disagree and the test can tell which one
	// wins.
	Read(holder, "TITLE", 4); // a stale row
	oCLocalSentence& title = holder.m_oSentence;
	EXPECT_EQ(title.GetIndex(), 4u) << "kept as stored until registration";
	// A row is set but no text is held, hence this placeholder and not the one for an invalid
	// index.
	EXPECT_EQ(oStr(title.GetSentence()), "<local sentence text not loaded>");
	EXPECT_EQ(oStr(title.GetRaw()), "<local sentence text not loaded>");
	EXPECT_FALSE(title.IsValid());

	title.OnGameRegister(oCRscRequest::Default);
	EXPECT_EQ(title.GetIndex(), 1u) << "the ID is the truth";
	EXPECT_EQ(oStr(title.GetSentence()), "Tarn, the game");
	EXPECT_EQ(oStr(title.GetRaw()), "Title raw");
	EXPECT_TRUE(title.IsValid());
	oCTString<char> message;
	EXPECT_TRUE(title.GameCheck(message)) << oStr(message);

	// No new registration is needed: the sentence keeps its row, and the text it holds now answers
	// in French.
	oLocal::ChangeKindCurrentLanguage(oCTStrLiteral<char>("GAM"), oSLanguage::FR);
	EXPECT_EQ(oStr(title.GetSentence()), "Tarn le jeu") << "the text reloaded in place";
	oLocal::ChangeKindCurrentLanguage(oCTStrLiteral<char>("GAM"), oSLanguage::EN);

	// A copy shares the held text.
	oCLocalSentence copy(title);
	EXPECT_EQ(oStr(copy.GetSentence()), "Tarn, the game");
	// This lets go of the text for this sentence alone and puts its request back to the default.
	title.OnGameUnregister();
	EXPECT_EQ(oStr(title.GetSentence()), "<local sentence text not loaded>");
	EXPECT_EQ(title.GetRequest(), oCRscRequest(oCRscRequest::Default));
	EXPECT_EQ(oStr(copy.GetSentence()), "Tarn, the game") << "the copy still holds it";
}

TEST_F(LocalizationSentences, StoredFormsOfEveryVersion)
{
	struct oSCase
	{
		char const* m_pWhy;
		int m_iVersion;
		bool m_bCooked;
		char const* m_pPath;
		char const* m_pId;
		// Both the row written to the file and the row expected after reading, before
		// registration.
		unsigned m_uStoredIndex;
		char const* m_pAppName;
		char const* m_pReadPath;
		char const* m_pReadId;
		unsigned m_uRegisteredIndex;
	};
	// Registration looks the ID up and replaces the row only when it finds it: "TITLE" moves from
	// 4 to 1 and "ONLY_ID" from 2 to 4, while "GONE" stays at 2. In the version 1 case the byte
	// 0x01 turns into '-', so the ID read is "TITLE-", which the table does not have, and row 1
	// stays.
	oSCase const cases[] = {
		{"a source file's stale row is resolved from the ID at registration", 3, false, "Menu~GAM.csv", "TITLE", 4, "TarnTests",
			"Menu~GAM.csv", "TITLE", 1},
		{"a cooked file's row is used until registration refreshes it", 3, true, "Menu~GAM.csv", "ONLY_ID", 2, "TarnTests", "Menu~GAM.csv",
			"ONLY_ID", 4},
		{"an ID not in the text keeps the stored row", 3, false, "Menu~GAM.csv", "GONE", 2, "TarnTests", "Menu~GAM.csv", "GONE", 2},
		{"version 2 by the program named Tarn: .xls refers to .csv", 2, false, "Menu~GAM.xls", "TITLE", 1, "Tarn", "Menu~GAM.csv", "TITLE",
			1},
		{"version 2 by another program: the path stays", 2, false, "Menu~GAM.xls", "TITLE", 1, "TarnTests", "Menu~GAM.xls", "TITLE", 1},
		{"version 3 never renames", 3, false, "Menu~GAM.xls", "TITLE", 1, "Tarn", "Menu~GAM.xls", "TITLE", 1},
		{"version 1: characters outside printable ASCII fall back", 1, false, "Menu~GAM.csv", "TITLE\x01", 1, "TarnTests", "Menu~GAM.csv",
			"TITLE-", 1},
		{"version 0 has no ID: empty, with its stored row", 0, false, "Menu~GAM.csv", "TITLE", 3, "TarnTests", "Menu~GAM.csv", "", 3},
	};
	// The application name is shared by the whole process, so it is copied here and put back after
	// the loop; otherwise later tests would run under the last case's name.
	oCTString<char> const appName(oPlatform::GetApplicationName());
	for (oSCase const& c : cases)
	{
		// Must be set before Read, because the .xls path is renamed while the file is being read;
		// the path is compared before registration.
		oPlatform::SetApplicationName(oCTStr<char>(c.m_pAppName));
		oCSentenceHolder holder;
		Read(holder, c.m_pId, c.m_uStoredIndex, c.m_iVersion, c.m_bCooked, c.m_pPath);
		oCLocalSentence& sentence = holder.m_oSentence;
		EXPECT_EQ(oStr(sentence.GetPath()), c.m_pReadPath) << c.m_pWhy;
		EXPECT_EQ(oStr(sentence.GetId()), c.m_pReadId) << c.m_pWhy;
		EXPECT_EQ(sentence.GetIndex(), c.m_uStoredIndex) << c.m_pWhy << " (before registration)";
		sentence.OnGameRegister(oCRscRequest::Default);
		EXPECT_EQ(sentence.GetIndex(), c.m_uRegisteredIndex) << c.m_pWhy;
		sentence.OnGameUnregister();
	}
	oPlatform::SetApplicationName(appName);

	// The current form: written with a cooked flag, the row resolved at
	// writing time is stored; a newer version is refused.
	oCSentenceHolder from, to;
	// This sentence was never registered and no version is set, so the current writer has to find
	// the row itself.
	from.m_oSentence.Set(oCResourceRef("Texts", "Menu~GAM.csv"), oCTStrLiteral<char>("NULL_EN"));
	std::string text;
	ASSERT_TRUE(oRoundTrip(from, to, true, &text));
	// The reader was not registered either, so row 3 can only come from the stored form.
	EXPECT_EQ(to.m_oSentence.GetIndex(), 3u) << text;
	EXPECT_EQ(oStr(to.m_oSentence.GetId()), "NULL_EN");
	from.m_iWriteVersion = 4;
	oCSentenceHolder refused;
	EXPECT_FALSE(oRoundTrip(from, refused, false)) << "a version this program does not know";
}

TEST_F(LocalizationSentences, LookUpsIdsAndShortNames)
{
	// A sentence that refers to no text counts as valid and passes the game check, even though
	// asking for its text gives a placeholder.
	oCLocalSentence none;
	EXPECT_EQ(oStr(none.GetSentence()), "<local sentence index invalid>");
	EXPECT_EQ(oStr(none.GetSentenceIfSet()), "") << "an empty reference";
	EXPECT_TRUE(none.IsValid());
	oCTString<char> message;
	EXPECT_TRUE(none.GameCheck(message));

	oCSentenceHolder holder;
	Read(holder, "EMPTY_EN", c_uNo);
	oCLocalSentence& s = holder.m_oSentence;
	// The row is judged before the text: without a row this answer comes even though no text is
	// loaded. GetSentenceIfSet gives an empty string in its place.
	EXPECT_EQ(oStr(s.GetSentence()), "<local sentence index invalid>");
	EXPECT_EQ(oStr(s.GetSentenceIfSet()), "");
	s.OnGameRegister(oCRscRequest::Default);
	EXPECT_EQ(s.GetIndex(), 2u);
	// SetId looks the new ID up only while the sentence has a row. Row 2 becomes 1 for "TITLE",
	// "GONE" clears it, and going back to "TITLE" then leaves it cleared.
	s.SetId(oCTStrLiteral<char>("TITLE"));
	EXPECT_EQ(s.GetIndex(), 1u) << "a resolved row moves to the new ID";
	s.SetId(oCTStrLiteral<char>("GONE"));
	EXPECT_EQ(s.GetIndex(), c_uNo);
	s.SetId(oCTStrLiteral<char>("TITLE"));
	EXPECT_EQ(s.GetIndex(), c_uNo) << "an unresolved row waits for the next refresh";
	EXPECT_FALSE(s.GameCheck(message));
	EXPECT_EQ(oStr(message), "Sentence index is invalid");

	// Unlike SetId, this search also works when the sentence has no row: it goes from none to 3.
	// When nothing matches, both ID and row are cleared.
	EXPECT_TRUE(s.SetFirstIdStartingWith(oCTStrLiteral<char>("NULL")));
	EXPECT_EQ(oStr(s.GetId()), "NULL_EN");
	EXPECT_EQ(s.GetIndex(), 3u);
	EXPECT_FALSE(s.SetFirstIdStartingWith(oCTStrLiteral<char>("NOPE")));
	EXPECT_EQ(oStr(s.GetId()), "");
	EXPECT_EQ(s.GetIndex(), c_uNo);
	EXPECT_FALSE(s.GameCheck(message));
	EXPECT_EQ(oStr(message), "Sentence ID is empty");

	// Short names cut at 20 code points, not bytes ("é" is two bytes).
	EXPECT_TRUE(s.SetFirstIdStartingWith(oCTStrLiteral<char>("TITLE")));
	oCTString<char> name;
	// "Tarn, the game" has 14 characters, below the limit of 20, so it stays whole.
	s.BuildShortName(name);
	EXPECT_EQ(oStr(name), "Tarn, the game") << "short enough";
	s.OnGameUnregister();
	name.Clear();
	// "<local sentence text" is exactly 20 characters, and the dots come on top of them.
	s.BuildShortName(name);
	EXPECT_EQ(oStr(name), "<local sentence text...") << "the placeholder is cut too";
}

TEST_F(LocalizationSentences, TheGameCheckReportsAMismatchAndADefaultText)
{
	oCSentenceHolder holder;
	// The sentence is not registered, yet the check names the ID found at row 2, so it does not
	// depend on a text held by registration.
	Read(holder, "TITLE", 2);
	oCTString<char> message;
	EXPECT_FALSE(holder.m_oSentence.GameCheck(message));
	EXPECT_EQ(oStr(message), "Sentence ID 'TITLE' does not match with local text file sentence ID 'EMPTY_EN' at index 2");

	oCSentenceHolder missing;
	Read(missing, "TITLE", 1, 3, false, "Missing.csv");
	message.Clear();
	EXPECT_FALSE(missing.m_oSentence.GameCheck(message));
	EXPECT_EQ(oStr(message), "Local text resource file 'Missing.csv' loaded as default");
	missing.m_oSentence.OnGameRegister(oCRscRequest::Default);
	// Registration succeeds in getting a text, but default data does not make the sentence valid.
	EXPECT_FALSE(missing.m_oSentence.IsValid()) << "a text of default data";
	missing.m_oSentence.OnGameUnregister();
}

TEST_F(LocalizationSentences, ReloadsAreFollowedOnlyWhenEnabled)
{
	struct oSHeard
	{
		// Both sentences report to the same list, so its length shows how many of them were
		// called.
		void Reloaded(oCLocalSentence const& s) { m_asHeard.push_back(oStr(s.GetSentence())); }
		std::vector<std::string> m_asHeard;
	} heard;
	oCSentenceHolder off, on;
	Read(off, "TITLE", 1);
	Read(on, "TITLE", 1);
	off.m_oSentence.GrabReloadedCall() = oCTCall1<oCLocalSentence const&>(&heard, &oSHeard::Reloaded);
	on.m_oSentence.GrabReloadedCall() = oCTCall1<oCLocalSentence const&>(&heard, &oSHeard::Reloaded);
	off.m_oSentence.OnGameRegister(oCRscRequest::Default);
	// The switch is shared by all sentences and matters at registration. The sentence registered
	// while it is on keeps following reloads after it is turned off, and the earlier one does not
	// start to.
	oCLocalSentence::EnableTextReloadedCallbacks(true);
	on.m_oSentence.OnGameRegister(oCRscRequest::Default);
	oCLocalSentence::EnableTextReloadedCallbacks(false);
	{
		// A registered copy that goes away first must leave the text's events.
		oCLocalSentence::EnableTextReloadedCallbacks(true);
		// Destroyed at the end of this block while still registered. The two other sentences keep
		// the text alive, so the reload below would reach a listener left behind.
		oCSentenceHolder gone;
		Read(gone, "TITLE", 1);
		gone.m_oSentence.OnGameRegister(oCRscRequest::Default);
		oCLocalSentence::EnableTextReloadedCallbacks(false);
	}
	oLocal::ChangeKindCurrentLanguage(oCTStrLiteral<char>("GAM"), oSLanguage::FR);
	// Compared before the switch back to English, which reloads the text once more.
	EXPECT_EQ(heard.m_asHeard, (std::vector<std::string>{"Tarn le jeu"})) << "only the sentence registered while enabled";
	oLocal::ChangeKindCurrentLanguage(oCTStrLiteral<char>("GAM"), oSLanguage::EN);
	off.m_oSentence.OnGameUnregister();
	on.m_oSentence.OnGameUnregister();
}

TEST_F(LocalizationSentences, SetsPickAmongTheirIds)
{
	oCLocalSentencesSet set;
	set.m_oText = oCResourceRef("Texts", "Menu~GAM.csv");
	EXPECT_EQ(oStr(set.GetRandomSentence()), "<local sentence index invalid>") << "an empty set draws nothing";
	set.AddItem(oCTStrLiteral<char>("TITLE"));
	set.AddItem(oCTStrLiteral<char>("ONLY_ID"));
	set.AddItem(oCTStrLiteral<char>("GONE"));
	// The items have no rows until the set is registered, so the invalid index is reported first.
	EXPECT_EQ(oStr(set.GetSentence(0)), "<local sentence index invalid>");
	set.OnGameRegister();
	EXPECT_EQ(set.m_aItems[0].m_uIndex, 1u);
	EXPECT_EQ(set.m_aItems[1].m_uIndex, 4u);
	EXPECT_EQ(set.m_aItems[2].m_uIndex, c_uNo) << "not found: kept";
	EXPECT_EQ(oStr(set.GetId(1)), "ONLY_ID");
	EXPECT_EQ(oStr(set.GetRaw(0)), "Title raw");
	EXPECT_EQ(oStr(set.GetSentence(7)), "<local sentence index invalid>") << "past the items";
	// Each item points back to the set that contains it, which has to be checked again for a set
	// read from text.
	for (oCLocalSentencesSetItem const& item : set.m_aItems)
		EXPECT_EQ(item.m_pOwner, &set);

	// The shared generator from a known state: item = GetInt(count - 1).
	g_oLocalSentencesSetRandom.SetSeed(1);
	// A second generator with the same seed predicts the picks. With three items GetInt(2) gives
	// 0, 1 or 2, and the two stay in step only if each pick draws exactly once.
	oCRandom reference(1);
	for (int i = 0; i < 8; ++i)
		EXPECT_EQ(oStr(set.GetRandomSentence()), oStr(set.GetSentence(unsigned(reference.GetInt(2))))) << i;

	set.OnGameUnregister();
	// Unregistering drops the text but keeps the rows, so the answer differs from the one before
	// registration.
	EXPECT_EQ(oStr(set.GetSentence(0)), "<local sentence text not loaded>");

	// Stored and read back: the items, their rows, and their new owner.
	oCSentencesSetHolder from, to;
	from.m_oSet = set;
	oCTString<char> text;
	ASSERT_TRUE(oISerializable::CopyInstanceToString(from, text));
	ASSERT_TRUE(oISerializable::PasteInstanceFromString(text, to)) << text.GetPtr();
	EXPECT_EQ(oStr(to.m_oSet.m_oText.GetPath()), "Menu~GAM.csv");
	ASSERT_EQ(to.m_oSet.GetCount(), 3u);
	EXPECT_EQ(oStr(to.m_oSet.m_aItems[1].m_sId), "ONLY_ID");
	// The set read back is never registered, so row 4 comes from the stored text.
	EXPECT_EQ(to.m_oSet.m_aItems[1].m_uIndex, 4u);
	for (oCLocalSentencesSetItem const& item : to.m_oSet.m_aItems)
		EXPECT_EQ(item.m_pOwner, &to.m_oSet);
}
