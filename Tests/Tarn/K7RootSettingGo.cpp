// The root settings object and the item descriptions: what each stored minor
// holds, the sentence order, costumes beyond or short of three, the loading
// and in-game pictures, registration with the root state, and the shop item
// base.

#include <gtest/gtest.h>

#include "Engine/Scene/oGameScene.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7RootSettingGo.h"

#include <regex>
#include <string>

namespace
{
	// A reference is stored as two text lines, archive then path, so a field's stored form begins
	// at its archive line. The markers in the tests below rely on this.
	oCResourceRef Ref(char const* archive, char const* path) { return oCResourceRef(oCTStr<char>(archive), oCTStr<char>(path)); }

	// Every field set, each to a text of its own. The sentences name no
	// table: there is no resource root here, and a missing table would leave
	// its library's default text behind for later tests.
	void Fill(oCK7RootSettingGo& settings)
	{
		settings.m_oCredits.m_oExtraSentence.Set(oCResourceRef(), oCTStrLiteral<char>("Credits_Thanks"));
		settings.m_arExtraPics[0] = Ref("Ui", "Extra0.png");
		settings.m_arExtraPics[1] = Ref("Ui", "Extra1.png");
		// Add appends, so each call of Fill on the same object would give one more item. The tests
		// call it once per object, and the markers count on a stored length of 1.
		oCK7LoadingLevelItemDesc& item = settings.m_aoLoadingLevels.Add();
		item.m_rLoadingPic = Ref("Ui", "ForestLoading.png");
		item.m_sLevelPath = Ref("Levels", "Forest.level.ot");
		item.m_rInGamePic = Ref("Ui", "ForestMenu.png");
		settings.m_rDefaultLoadingPic = Ref("Ui", "Loading.png");
		// Each id carries its index, so the storage order can be read back from the text.
		for (unsigned i = 0; i < oCK7RootSettingGo::c_uSentenceCount; ++i)
			settings.m_aoSentences[i].Set(oCResourceRef(), oCTString<char>(("Sentence" + std::to_string(i)).c_str()));
		settings.m_rDefaultInGamePic = Ref("Ui", "InGame.png");
		// The names hold costume and picture number, such as Skin2_0.png, which lets a test tell
		// which costume ended up in which slot.
		for (unsigned skin = 0; skin < 3; ++skin)
			for (unsigned p = 0; p < oCK7SkinItemDesc::c_uPictureCount; ++p)
				settings.m_aoSkins[skin].m_arPictures[p] = Ref("Ui", ("Skin" + std::to_string(skin) + "_" + std::to_string(p) + ".png").c_str());
	}

	// The text of an object stored as an older minor: the class table says
	// 1.minor and the object ends where the first field of the next minor
	// began (the marker; none keeps every field).
	std::string AsMinor(std::string const& text, char const* className, unsigned minor, char const* marker)
	{
		// Matches the class table's entry, the name, the id in square brackets and the version in
		// round ones. The id is captured and put back, so only the minor changes.
		std::regex const version(std::string(className) + "\\[(\\d+)\\]\\(1\\.\\d+\\)");
		std::string const table = std::regex_replace(text, version, std::string(className) + "[$1](1." + std::to_string(minor) + ")");
		// Without a marker only the version is rewritten. This serves both the current minor,
		// where nothing is missing, and a future one.
		if (!marker)
			return table;
		// The first occurrence counts, so a marker must be long enough not to match an earlier
		// field; hence the archive line together with the path.
		size_t const cut = table.find(marker);
		// The last closing brace is the object's own. Everything from the marker up to it goes,
		// and the brace stays so the object is still closed.
		size_t const end = table.rfind("}\n");
		EXPECT_NE(cut, std::string::npos) << marker;
		// For minor 0 the cut falls at the archive line of Extra0.png, leaving the credits
		// followed directly by the closing brace. A missing marker has already failed the test
		// above, and the uncut text is returned to avoid an invalid position.
		return cut == std::string::npos ? table : table.substr(0, cut) + table.substr(end);
	}
}

TEST(K7RootSettingGo, EachStoredMinorHoldsItsFields)
{
	oCK7RootSettingGo full;
	Fill(full);
	std::string const text = oTestSaveObject(full, false);
	struct Row
	{
		// Each row names a minor and the point where its text must end. The flags grow from row to
		// row because a minor keeps all the fields of the one before.
		unsigned m_uMinor;
		char const* m_sNextMinor; // the first field the next minor adds
		bool m_bExtra, m_bItems, m_bLoading, m_bSentences, m_bInGame, m_bSkins;
		char const* m_sWhy;
	};
	// The markers follow the stored order, not the order of indices: the sentences begin with
	// Sentence5, so that is where minor 3 ends. Vector.Length=1 is the single item added by Fill,
	// and Array.Length=3 opens the costumes.
	for (Row const& row : {Row{0, "s|(null)=Ui\ns|(null)=Extra0.png", false, false, false, false, false, false, "the credits only"},
			 Row{1, "u|Vector.Length=1", true, false, false, false, false, false, "the two extra pictures"},
			 Row{2, "s|(null)=Ui\ns|(null)=Loading.png", true, true, false, false, false, false, "the items"},
			 Row{3, "u|(null)=3\ns|(null)=\ns|(null)=\nu|(null)=4294967295\ns|(null)=Sentence5", true, true, true, false, false, false,
				 "the default loading picture"},
			 Row{4, "s|(null)=Ui\ns|(null)=InGame.png", true, true, true, true, false, false, "the seven sentences"},
			 Row{5, "u|Array.Length=3", true, true, true, true, true, false, "the in-game picture"},
			 Row{6, nullptr, true, true, true, true, true, true, "the costumes"}})
	{
		oCK7RootSettingGo read;
		Fill(read); // whatever an older file lacks comes out empty
		ASSERT_TRUE(oTestLoadObject(read, AsMinor(text, "oCK7RootSettingGo", row.m_uMinor, row.m_sNextMinor), false)) << row.m_sWhy;
		EXPECT_EQ(oTestStr(read.m_oCredits.m_oExtraSentence.GetId()), "Credits_Thanks") << row.m_sWhy;
		// The second picture is checked rather than the first, so a load that stopped after one of
		// the two would show.
		EXPECT_EQ(!read.m_arExtraPics[1].IsEmpty(), row.m_bExtra) << row.m_sWhy;
		// The object read into already held one item from Fill. A count of 1 therefore shows that
		// loading replaces the list instead of appending to it, and 0 that an older minor clears
		// it.
		EXPECT_EQ(read.m_aoLoadingLevels.GetLength(), row.m_bItems ? 1u : 0u) << row.m_sWhy;
		EXPECT_EQ(!read.m_rDefaultLoadingPic.IsEmpty(), row.m_bLoading) << row.m_sWhy;
		EXPECT_EQ(oTestStr(read.m_aoSentences[6].GetId()), row.m_bSentences ? "Sentence6" : "") << row.m_sWhy;
		EXPECT_EQ(!read.m_rDefaultInGamePic.IsEmpty(), row.m_bInGame) << row.m_sWhy;
		EXPECT_EQ(!read.m_aoSkins[2].m_arPictures[5].IsEmpty(), row.m_bSkins) << row.m_sWhy;
	}

	// Both formats give back every field; a minor from the future is refused.
	for (bool binary : {false, true})
	{
		oCK7RootSettingGo read;
		std::string const data = oTestSaveObject(full, binary);
		ASSERT_TRUE(oTestLoadObject(read, data, binary));
		// Saving again and comparing the data checks every stored field at once, without naming
		// them.
		EXPECT_EQ(oTestSaveObject(read, binary), data) << (binary ? "binary" : "text");
	}
	// Minor 7 is one past the newest row above. The body is left whole, so the version alone is
	// the reason for the refusal.
	oCK7RootSettingGo future;
	EXPECT_FALSE(oTestLoadObject(future, AsMinor(text, "oCK7RootSettingGo", 7, nullptr), false));
}

TEST(K7RootSettingGo, SentencesAreStoredFiveSixThenZeroToFour)
{
	oCK7RootSettingGo settings;
	Fill(settings);
	std::string const text = oTestSaveObject(settings, false);
	std::vector<std::string> order;
	std::regex const id("Sentence(\\d)");
	// Walks the matches in text order; the default-constructed iterator marks the end. The first
	// capture group is the digit, and one digit is enough for seven sentences.
	for (auto it = std::sregex_iterator(text.begin(), text.end(), id); it != std::sregex_iterator(); ++it)
		order.push_back((*it)[1]);
	EXPECT_EQ(order, (std::vector<std::string>{"5", "6", "0", "1", "2", "3", "4"}));
}

TEST(K7RootSettingGo, CostumesBeyondThreeAreDroppedAndMissingOnesReset)
{
	oCK7RootSettingGo settings;
	Fill(settings);
	std::string const text = oTestSaveObject(settings, false);
	// The costumes close the object: their length, then one block each.
	size_t const length = text.find("u|Array.Length=3\n");
	// The searches and cuts below all start from this position, so the test stops here if the
	// length line is not found.
	ASSERT_NE(length, std::string::npos);
	std::vector<size_t> blocks;
	// The search starts at the costumes' length line, so similar blocks of earlier fields are not
	// counted.
	for (size_t at = text.find("=C10\n{\n", length); at != std::string::npos; at = text.find("=C10\n{\n", at + 1))
		blocks.push_back(at);
	// The offsets are used as indices up to 2 below, so exactly three must have been found.
	ASSERT_EQ(blocks.size(), 3u);
	size_t const end = text.rfind("}\n");
	// Builds a text that claims count costumes. Below three, the copy ends at the offset of the
	// first unwanted block: a count of 1 keeps what lies before blocks[1]. From three up, all the
	// stored blocks are kept and extra is put before the closing brace.
	auto stored = [&](unsigned count, std::string const& extra) {
		std::string out = text.substr(0, length) + "u|Array.Length=" + std::to_string(count) + "\n";
		size_t const from = length + std::string("u|Array.Length=3\n").size();
		out += text.substr(from, (count < 3 ? blocks[count] : end) - from) + extra + text.substr(end);
		return out;
	};

	struct Row
	{
		unsigned m_uStored;
		char const* m_sWhy;
	};
	for (Row const& row : {Row{2, "the third costume is reset"}, Row{1, "two reset"}, Row{0, "all reset"}})
	{
		oCK7RootSettingGo read;
		// Filled first, so an empty picture afterwards shows that loading reset the costume and
		// did not merely leave it alone.
		Fill(read);
		ASSERT_TRUE(oTestLoadObject(read, stored(row.m_uStored, ""), false)) << row.m_sWhy;
		// With one costume stored, costume 0 keeps its picture while 1 and 2 must be empty.
		for (unsigned skin = 0; skin < 3; ++skin)
			EXPECT_EQ(!read.m_aoSkins[skin].m_arPictures[0].IsEmpty(), skin < row.m_uStored) << row.m_sWhy << ", costume " << skin;
	}

	// A fourth costume is read and dropped.
	std::string fourth = text.substr(blocks[2], end - blocks[2]);
	// The copy gets names of its own; with identical ones, a fourth costume written over the third
	// would go unnoticed.
	fourth = std::regex_replace(fourth, std::regex("Skin2_"), "Skin3_");
	oCK7RootSettingGo read;
	// This object was not filled, so the picture found in the third slot must come from the stored
	// text.
	ASSERT_TRUE(oTestLoadObject(read, stored(4, fourth), false));
	EXPECT_EQ(oTestStr(read.m_aoSkins[2].m_arPictures[0].GetPath()), "Skin2_0.png");
}

TEST(K7RootSettingGo, LoadingAndInGamePictures)
{
	oCK7RootSettingGo settings;
	settings.m_rDefaultLoadingPic = Ref("Ui", "Loading.png");
	settings.m_rDefaultInGamePic = Ref("Ui", "InGame.png");
	// A null level makes an item with an empty level reference. Each item has a picture of its
	// own, so the result tells which item was chosen.
	auto item = [&](char const* level, char const* loading) {
		oCK7LoadingLevelItemDesc& desc = settings.m_aoLoadingLevels.Add();
		desc.m_sLevelPath = level ? Ref("Levels", level) : oCResourceRef();
		desc.m_rLoadingPic = Ref("Ui", loading);
		desc.m_rInGamePic = Ref("Ui", loading);
	};
	// The item without a level comes first on purpose: if an empty request could match an empty
	// item, it would return Empty.png instead of the default.
	item(nullptr, "Empty.png");
	item("Forest.level.ot", "Forest1.png");
	item("Forest.level.ot", "Forest2.png");
	oCResourceRef const forest = Ref("Levels", "Forest.level.ot");
	oCResourceRef const cave = Ref("Levels", "Cave.level.ot");
	oCResourceRef const none;
	struct Row
	{
		oCResourceRef const* m_pLevel;
		char const* m_sPicture;
		char const* m_sWhy;
	};
	// Forest has two items, and Forest1.png shows that the search ends at the first match. A null
	// pointer is accepted and gives the default, like an unknown level.
	for (Row const& row : {Row{&forest, "Forest1.png", "the first of two equal items"}, Row{&cave, "Loading.png", "no item: the default"},
			 Row{&none, "Loading.png", "an empty level never matches"}, Row{nullptr, "Loading.png", "no reference"}})
		EXPECT_EQ(oTestStr(settings.GetLoadingBg(row.m_pLevel).GetPath()), row.m_sPicture) << row.m_sWhy;

	EXPECT_EQ(oTestStr(settings.GetInGameBg().GetPath()), "InGame.png") << "not in a scene: the default";
	// Three items were added, so 2 is the last valid index. An index past the end gives null, for
	// the items as for the three costumes.
	EXPECT_NE(settings.GetLoadingLevelItemDesc(2), nullptr);
	EXPECT_EQ(settings.GetLoadingLevelItemDesc(3), nullptr) << "past the items";
	EXPECT_EQ(settings.GetSkinItemDesc(3), nullptr);
}

TEST(K7RootSettingGo, RegistrationHandsTheObjectToTheRootState)
{
	oCK7Game game;
	oCK7RootGs* root = oNew<oCK7RootGs>();
	oSTime time;
	// The root state is pushed first, since its scene is the one the level is added to.
	ASSERT_TRUE(game.GetStateStack().Push(time, *root));
	oCK7GameScene& scene = root->GrabK7Scene();
	oCGameLevel level;
	// No pictures: without a resource root they would load their library's
	// default texture for the rest of the process.
	oCK7RootSettingGo* settings = oNew<oCK7RootSettingGo>();
	// The item names a level that is never added to the scene, so it must not be chosen for the
	// in-game picture.
	settings->m_aoLoadingLevels.Add().m_sLevelPath = Ref("Levels", "Unloaded.level.ot");
	level.AddGameObject(*settings);
	scene.AddLevel(level, true);
	EXPECT_EQ(root->GetRootSettingsGo(), settings);
	// Addresses are compared, because both pictures are empty and comparing their contents would
	// not tell them apart.
	EXPECT_EQ(&settings->GetInGameBg(), &settings->m_rDefaultInGamePic) << "its item's level is not loaded";
	// The level is taken out while the scene still exists, and the root state must then forget the
	// settings object rather than keep a pointer to it.
	scene.RemoveLevel(level);
	EXPECT_EQ(root->GetRootSettingsGo(), nullptr);
	game.GetStateStack().PopAll(time);
}

namespace
{
	// A concrete class with no stored fields of its own, so that the shop item base can be
	// created, saved and loaded by itself.
	class oCK7TestShopItem : public oIK7ShopItemDesc
	{
		oREFLECTED_VIRTUAL_CLASS(oCK7TestShopItem, oIK7ShopItemDesc, 0x7E5A0073)
	public:
		bool HasDependence() const override { return false; }
		unsigned GetDependence() const override { return 0; }
	};
	oREGISTER_CLASS(oCK7TestShopItem)
	void oCK7TestShopItem::StaticConstructor(oCMetaClass&) {}
}

TEST(K7RootSettingGo, ShopItemBaseByMinor)
{
	// Each value differs from the default or from what the reading object is preset to, so a field
	// that was not loaded shows.
	oCK7TestShopItem full;
	full.m_oTitle.Set(oCResourceRef(), oCTStrLiteral<char>("Shop_Title"));
	full.m_rSmallTexture = Ref("Ui", "Small.png");
	full.m_uPrice = 250;
	full.m_sInputId = oCTStrLiteral<char>("Attack");
	full.m_sInputSecId = oCTStrLiteral<char>("Dash");
	full.m_bHasCharacter = full.m_bIsForBrannic = true;
	EXPECT_EQ(oCK7TestShopItem().GetPrice(), 100u) << "the default price";
	std::string const text = oTestSaveObject(full, false);
	struct Row
	{
		unsigned m_uMinor;
		char const* m_sNextMinor;
		bool m_bInputs, m_bFlags;
	};
	// The version rewritten is that of the base class, whose fields these are; the derived class
	// keeps its entry. Here the fields are stored by name, so the name alone serves as marker.
	for (Row const& row : {Row{0, "s|m_sInputId=", false, false}, Row{1, "b|m_bHasCharacter=", true, false}, Row{2, nullptr, true, true}})
	{
		oCK7TestShopItem read;
		// Preset to values that an older minor does not store: loading must clear them, not leave
		// them as they were.
		read.m_bHasCharacter = read.m_bIsForBrannic = true;
		read.m_sInputId = oCTStrLiteral<char>("Stale");
		ASSERT_TRUE(oTestLoadObject(read, AsMinor(text, "oIK7ShopItemDesc", row.m_uMinor, row.m_sNextMinor), false)) << row.m_uMinor;
		// Price and title belong to minor 0 and so are expected in all three rows.
		EXPECT_EQ(read.GetPrice(), 250u);
		EXPECT_EQ(oTestStr(read.GetTitle().GetId()), "Shop_Title");
		EXPECT_EQ(oTestStr(read.GetInputId()), row.m_bInputs ? "Attack" : "") << row.m_uMinor;
		EXPECT_EQ(oTestStr(read.GetInputSecId()), row.m_bInputs ? "Dash" : "") << row.m_uMinor;
		EXPECT_EQ(read.GetHasCharacter(), row.m_bFlags) << row.m_uMinor;
		EXPECT_EQ(read.GetIsForBrannic(), row.m_bFlags) << row.m_uMinor;
	}
	for (bool binary : {false, true})
	{
		oCK7TestShopItem read;
		std::string const data = oTestSaveObject(full, binary);
		ASSERT_TRUE(oTestLoadObject(read, data, binary));
		EXPECT_EQ(oTestSaveObject(read, binary), data);
	}
}

TEST(K7RootSettingGo, SettingsOfANewerMinorAreRefusedNamingFileClassAndVersion)
{
	// Each settings class saved to a file, its stored minor raised by one:
	// the load fails with one error naming the file, the class and both
	// versions.
	char const* const classes[] = {"oCK7RootSettingGo", "oCK7SettingsProfile", "oCK7GameRenderSettings", "oCK7FogSettings",
		"oCK7AmbientLightingSettings"};
	oCTestTempDir dir;
	for (char const* name : classes)
	{
		SCOPED_TRACE(name);
		// The classes are found by name at run time, so one loop can serve them all without
		// knowing their types.
		oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName(name, true);
		ASSERT_NE(meta, nullptr);
		oISerializable* fresh = oISerializable::CreateObjectOfClass(*meta);
		ASSERT_NE(fresh, nullptr);
		std::string text = oTestSaveObject(*fresh, false);
		unsigned const minor = meta->GetVersion().m_u16Minor;
		// The whole entry with id and version is searched for, so the replacement touches this
		// class's version and not that of another class in the same table.
		std::string const stored = std::string(name) + "[" + std::to_string(meta->GetId()) + "](1." + std::to_string(minor) + ")";
		size_t const at = text.find(stored);
		ASSERT_NE(at, std::string::npos);
		std::string const newer = std::string(name) + "[" + std::to_string(meta->GetId()) + "](1." + std::to_string(minor + 1) + ")";
		text.replace(at, stored.size(), newer);
		std::string const file = std::string(name) + ".ot";
		ASSERT_TRUE(dir.Write(file, text));
		oISerializable* back = oISerializable::CreateObjectOfClass(*meta);
		// Capture covers the load alone, so output of the steps before cannot satisfy the checks.
		// It must be ended by GetCapturedStderr before the next round starts another.
		testing::internal::CaptureStderr();
		bool const loaded = oISerializable::LoadContentFromFile(*back, oCTStr<char>(dir.File(file).c_str()), false);
		std::string const errors = testing::internal::GetCapturedStderr();
		EXPECT_FALSE(loaded);
		EXPECT_NE(errors.find(file), std::string::npos) << errors;
		// For a class whose current minor is 6, the error must say it is stored as version 1.7 and
		// that the program reads 1.0 to 1.6.
		EXPECT_NE(errors.find(std::string(name) + " is stored as version 1." + std::to_string(minor + 1)), std::string::npos) << errors;
		EXPECT_NE(errors.find("reads 1.0 to 1." + std::to_string(minor)), std::string::npos) << errors;
		// Both objects were created here through their meta class, and the test owns them even
		// though the load into one has failed.
		oDelete(back);
		oDelete(fresh);
	}
}
