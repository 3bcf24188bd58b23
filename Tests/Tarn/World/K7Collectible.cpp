// The collectible on the game scene: who picks it up, attraction and its
// targets, the rewards of the seven kinds, saved treasures and their
// chapter counts, expiry, the staggered ground probes and the fall, a
// reload of a taken saved collectible; its stored forms from minor 0 to 19
// and the range checks of type and chapter. The collectible settings list:
// items stored bones before dice, the last registered list answering.

#include "K7WorldFixture.h"

#include "Support/TestSerialization.h"
#include "Tarn/World/oK7EntityCpntCollectible.h"

#include <string>

namespace
{
	class K7Collectible : public K7WorldFixture
	{
	protected:
		void SetUp() override
		{
			K7WorldFixture::SetUp();
			if (HasFatalFailure())
				return;
			m_oScene.GameStart();
			SpawnHeroes();
			// Both heroes are parked well away from c_v3Item, so nothing is picked up until a test
			// moves one of them.
			Place(m_oHero1, oCVec3(20.f, 0.f, 0.f));
			Place(m_oHero2, oCVec3(-20.f, 0.f, 0.f));
		}
		static void Place(oSHero& hero, oCVec3 const& at) { hero.m_pEntity->Teleport(at, oCQuaternion::Identity); }

		// A collectible of that kind, active, not falling, never expiring
		// unless asked (the value pickers' defaults).
		oCK7EntityCpntCollectibleSettings* NewSettings(int type)
		{
			auto* s = oNew<oCK7EntityCpntCollectibleSettings>();
			s->SetName(oCTStrLiteral<char>("Pickup"));
			s->m_eType = type;
			// A false default means no expiry. The expiry test sets it to true together with a
			// short life time.
			s->m_oLifeTimeValuePicker.GrabDefaultValue().SetValue(false);
			return s;
		}
		oCK7EntityCpntCollectible* SpawnAt(oCK7EntityCpntCollectibleSettings* settings, oCVec3 const& at)
		{
			// The entity is moved right after the spawn, with no frame in between, so its first
			// update already sees it at the wanted place.
			oCEntity* entity = Spawn(Template({settings}));
			entity->Teleport(at, oCQuaternion::Identity);
			return Find<oCK7EntityCpntCollectible>(*entity);
		}
		// A saved one in a spawner of the level (saved collectibles keep
		// records, which live in spawners).
		oCEntitySpawnerGo& AddSaved(char const* name, oCK7EntityCpntCollectibleSettings* settings, oCVec3 const& at)
		{
			// Two separate switches: m_bSaved belongs to the collectible's own settings, while
			// SetSavable acts on the general component settings. The stored form below likewise
			// holds them as two fields.
			settings->m_bSaved = true;
			settings->SetSavable(true);
			settings->SetActivateOnStart(true);
			return AddSpawner(name, {settings}, at);
		}
		static oCK7EntityCpntCollectiblePersistentData* RecordOf(oCEntitySpawnerGo& spawner)
		{
			// The list may hold empty entries, which are skipped. The class check is what makes
			// the static_cast valid. The first match is returned, or null when the spawner has no
			// collectible record.
			for (oCEntityCpntPersistentData* record : spawner.GetPersistentDatas())
				if (record && record->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCK7EntityCpntCollectiblePersistentData>::MetaClass()))
					return static_cast<oCK7EntityCpntCollectiblePersistentData*>(record);
			return nullptr;
		}
		void Frames(unsigned n)
		{
			// A frame lasts 1/60 s, as the attraction test below relies on, so ten frames are
			// about 0.17 s.
			for (unsigned i = 0; i < n; ++i)
				Frame();
		}
	};

	oCVec3 const c_v3Item(5.f, 0.f, 5.f);
} // namespace

TEST_F(K7Collectible, WhoPicksUpWhat)
{
	struct Row
	{
		char const* m_szWhy;
		int m_eType;
		bool m_bAttractable;
		bool m_bHero1On, m_bHero2On;
		bool m_bHero2Ai;
		bool m_bCollected;
		int m_iTakenBy; // 1, 2 or 0
	};
	// The last three rows change one thing at a time: coin against badge for a computer-driven
	// hero 2, then computer against player for the same coin.
	Row const rows[] = {
		{"an attractable item is never picked up without a target", oSK7CollectibleType::Coin, true, true, true, false, false, 0},
		{"both heroes on an unattracted item: hero 1 takes it", oSK7CollectibleType::Health, false, true, true, false, true, 1},
		{"a computer-driven partner leaves a coin", oSK7CollectibleType::Coin, false, false, true, true, false, 0},
		{"a computer-driven partner takes a badge", oSK7CollectibleType::Badge, false, false, true, true, true, 2},
		{"a player's hero 2 takes a coin", oSK7CollectibleType::Coin, false, false, true, false, true, 2},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCK7EntityCpntCollectibleSettings* settings = NewSettings(row.m_eType);
		settings->m_bAttractable = row.m_bAttractable;
		oCK7EntityCpntCollectible* item = SpawnAt(settings, c_v3Item);
		ASSERT_NE(item, nullptr);
		// Hero 2 counts as computer-driven when no player machine is active on its controller,
		// hence the negation.
		m_oHero2.m_pController->m_bPlayerMachineActive = !row.m_bHero2Ai;
		// With both on the item, each hero stands 0.1 m from it on opposite sides, so distance
		// does not decide which of them takes it.
		Place(m_oHero1, row.m_bHero1On ? c_v3Item + oCVec3(0.1f, 0.f, 0.f) : oCVec3(20.f, 0.f, 0.f));
		Place(m_oHero2, row.m_bHero2On ? c_v3Item - oCVec3(0.1f, 0.f, 0.f) : oCVec3(-20.f, 0.f, 0.f));
		Frames(3);
		EXPECT_EQ(item->IsCollected(), row.m_bCollected);
		oCK7EntityCpntHeroController const* taker = row.m_iTakenBy == 1 ? m_oHero1.m_pController : row.m_iTakenBy == 2 ? m_oHero2.m_pController
																													   : nullptr;
		EXPECT_EQ(item->GetTarget(), taker);
		// The item must go before the next row. A coin left lying here would still be at c_v3Item
		// when the next row puts a hero there.
		item->GrabEntity().Despawn(true);
		Frame();
	}
	m_oHero2.m_pController->m_bPlayerMachineActive = true;
}

TEST_F(K7Collectible, TargetsOfAttractionAndTheirDrops)
{
	oCK7EntityCpntCollectibleSettings* settings = NewSettings(oSK7CollectibleType::Coin);
	settings->m_bAttractable = true;
	oCK7EntityCpntCollectible* coin = SpawnAt(settings, c_v3Item);
	ASSERT_NE(coin, nullptr);
	oCK7EntityCpntHeroController* hero1 = m_oHero1.m_pController;
	oCK7EntityCpntHeroController* hero2 = m_oHero2.m_pController;

	// The second argument forces the target. It lets a computer-driven hero attract a coin, as
	// further down, but a null hero is refused even then.
	EXPECT_FALSE(coin->SetTargetIfValid(nullptr, true)) << "no hero";
	EXPECT_FALSE(coin->SetTargetIfValid(hero1, false)) << "out of range (20 m away)";
	Place(m_oHero1, c_v3Item + oCVec3(3.f, 0.4f, 3.f)); // 4.24 m across, 0.4 m up
	hero2->m_bPlayerMachineActive = false;
	// Hero 2 stands only 1 m from the coin, nearer than hero 1, so its refusal comes from who
	// drives it and not from the range.
	Place(m_oHero2, c_v3Item + oCVec3(1.f, 0.f, 0.f));
	EXPECT_FALSE(coin->SetTargetIfValid(hero2, false)) << "a computer-driven hero attracts badges only";
	ASSERT_TRUE(coin->SetTargetIfValid(hero1, false));
	EXPECT_FALSE(coin->SetTargetIfValid(hero2, false)) << "a target is already set";

	// Drawn towards hero 1 at 2 m/s, taken within 0.4 m.
	float const before = (m_oHero1.m_pEntity->GetPosition() - coin->GrabEntity().GetPosition()).GetNorm();
	Frame();
	float const after = (m_oHero1.m_pEntity->GetPosition() - coin->GrabEntity().GetPosition()).GetNorm();
	// One frame at 2 m/s covers 2/60 = 0.0333 m. The full 3D distance is compared, so the 0.4 m of
	// height counts in the direction of travel.
	EXPECT_NEAR(before - after, 2.f / 60.f, 1e-4f);
	// The coin starts about 4.26 m away and is taken at 0.4 m: 3.86 m at 0.0333 m a frame is about
	// 116 frames. The limit of 200 leaves room and still ends the loop if the coin never arrives.
	for (unsigned i = 0; i < 200 && !coin->IsCollected(); ++i)
		Frame();
	EXPECT_TRUE(coin->IsCollected());
	EXPECT_EQ(coin->GetTarget(), hero1);

	// Forced onto a computer-driven partner, a coin drops it the next frame.
	oCK7EntityCpntCollectible* other = SpawnAt(NewSettings(oSK7CollectibleType::Coin), c_v3Item);
	const_cast<oCK7EntityCpntCollectibleSettings&>(other->Settings()).m_bAttractable = true;
	ASSERT_TRUE(other->SetTargetIfValid(hero2, true));
	EXPECT_EQ(other->GetTarget(), hero2);
	// The target is checked again during the frame, so even a forced one lasts only until the next
	// update if its hero may not attract this kind.
	Frame();
	EXPECT_EQ(other->GetTarget(), nullptr);
	EXPECT_FALSE(other->IsCollected());
	hero2->m_bPlayerMachineActive = true;
}

TEST_F(K7Collectible, EachKindGivesItsReward)
{
	ASSERT_TRUE(m_oScene.IsHudBuilt());
	// The count is compared with its value at the start. Only one row is a badge, so the expected
	// gain is exactly that row's 3.
	unsigned const badges = m_oScene.GetProgression().m_uBadges;
	struct Row
	{
		char const* m_szWhy;
		int m_eType;
		bool m_bVibrates;
	};
	Row const rows[] = {
		{"a badge adds its badges", oSK7CollectibleType::Badge, false},
		{"health heals the hero", oSK7CollectibleType::Health, true},
		{"energy fills the combo gauge", oSK7CollectibleType::Energy, true},
		{"a potion gives hero 1 portions", oSK7CollectibleType::Potion, true},
		{"a coin gives nothing but is taken", oSK7CollectibleType::Coin, true},
		{"dice likewise", oSK7CollectibleType::Dice, true},
		{"a bone likewise", oSK7CollectibleType::Bone, true},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCK7EntityCpntCollectibleSettings* settings = NewSettings(row.m_eType);
		// Every row sets all three amounts, each to a different number, so a reward that read
		// another kind's amount would show: a badge must give 3 and a potion 2.
		settings->m_iBadgeCount = 3;
		settings->m_iEnergyAmount = 4;
		settings->m_iPotionPortions = 2;
		oCK7EntityCpntCollectible* item = SpawnAt(settings, c_v3Item);
		// The recorded calls pile up on the controllers, so they are cleared per row. Otherwise
		// the vibration counts and the potion lookup would still see earlier rows.
		m_oHero2.m_pController->m_oCalls.Clear();
		m_oHero1.m_pController->m_oCalls.Clear();
		// The gauge starts the row at zero, so any value above zero after the frame was given by
		// the item.
		m_oHero1.m_pController->SetComboGauge(0.f, false);
		Place(m_oHero1, c_v3Item);
		Frame();
		ASSERT_TRUE(item->IsCollected());
		EXPECT_EQ(m_oHero1.m_pController->m_oCalls.Count("VibrateController"), row.m_bVibrates ? 1u : 0u);
		EXPECT_EQ(m_oHero2.m_pController->m_oCalls.Count("VibrateController"), row.m_bVibrates ? 1u : 0u) << "every present hero";
		if (row.m_eType == oSK7CollectibleType::Badge)
		{
			EXPECT_EQ(m_oScene.GetProgression().m_uBadges, badges + 3);
		}
		if (row.m_eType == oSK7CollectibleType::Energy)
		{
			EXPECT_GT(m_oHero1.m_pController->GetComboGauge(), 0.f);
		}
		// Find gives null when the call was not recorded, which is expected for every kind except
		// the potion. The value is therefore read only behind the null test.
		oSK7Call const* potion = m_oHero1.m_pController->m_oCalls.Find("IncrementPotionPortion");
		EXPECT_EQ(potion != nullptr, row.m_eType == oSK7CollectibleType::Potion);
		if (potion)
		{
			EXPECT_EQ(potion->m_fValue, 2.f);
		}
		Place(m_oHero1, oCVec3(20.f, 0.f, 0.f));
		item->GrabEntity().Despawn(true);
		Frame();
	}
	unsigned collected = 0, total = 0;
	// The first argument is the kind, with 0 for coins. The coin taken above was not saved, so it
	// must leave this count at zero.
	m_oScene.GetTotalCollectibleProgression(0, collected, total);
	EXPECT_EQ(collected, 0u) << "an unsaved coin counts in no chapter";
}

TEST_F(K7Collectible, SavedTreasuresCountInTheirChapterAndExpiryCountsAsTaken)
{
	oCK7EntityCpntCollectibleSettings* coin = NewSettings(oSK7CollectibleType::Coin);
	coin->m_eChapter = 5;
	oCEntitySpawnerGo& coinSpawner = AddSaved("Coin", coin, c_v3Item);
	oCK7EntityCpntCollectibleSettings* dice = NewSettings(oSK7CollectibleType::Dice);
	dice->m_eChapter = 1;
	dice->m_oLifeTimeValuePicker.GrabDefaultValue().SetValue(true);
	// 0.1 s is six frames at 1/60 s, so the ten frames below are enough for the dice to expire.
	dice->m_fLifeTime = 0.1f;
	// No hero comes near this place, so if the dice end up collected it was the life time running
	// out and not a pick-up.
	oCEntitySpawnerGo& diceSpawner = AddSaved("Dice", dice, oCVec3(-5.f, 0.f, 5.f));
	AddLevel();
	// The records exist as soon as the level is added, before any frame. They are asserted here
	// because the checks below use them without a null test.
	ASSERT_NE(RecordOf(coinSpawner), nullptr);
	ASSERT_NE(RecordOf(diceSpawner), nullptr);
	unsigned collected = 0, present = 0;
	m_oScene.GetCurrentlyLoadedCollectibleProgression(0, collected, present);
	// The dice are loaded too but do not count, because the query asks for kind 0 only.
	EXPECT_EQ(present, 1u) << "a saved coin counts as present";

	Place(m_oHero1, c_v3Item);
	Frames(10);
	ASSERT_TRUE(FindOn<oCK7EntityCpntCollectible>(coinSpawner)->IsCollected());
	EXPECT_TRUE(RecordOf(coinSpawner)->m_bCollected);
	// The first index is the chapter and the second the kind, 0 for coins and 1 for dice. The coin
	// is set to chapter 5 but lands in [3][0], while the dice of chapter 1 land in [1][1].
	EXPECT_EQ(m_oScene.GetProgression().m_auCollectibles[3][0], 1u) << "chapter 5 counts as chapter 3";
	EXPECT_EQ(m_oScene.GetProgression().m_auCollectibles[5][0], 0u);

	EXPECT_TRUE(FindOn<oCK7EntityCpntCollectible>(diceSpawner)->IsCollected()) << "expired after 0.1 s";
	EXPECT_TRUE(RecordOf(diceSpawner)->m_bCollected) << "expiry is recorded";
	EXPECT_EQ(m_oScene.GetProgression().m_auCollectibles[1][1], 1u);
}

TEST_F(K7Collectible, ATakenSavedCollectibleStaysGoneAfterAReload)
{
	oCEntitySpawnerGo& badge = AddSaved("Badge", NewSettings(oSK7CollectibleType::Badge), c_v3Item);
	// Only 0.2 m from the badge, so one position of hero 1 reaches both items.
	oCEntitySpawnerGo& coin = AddSaved("Coin", NewSettings(oSK7CollectibleType::Coin), c_v3Item + oCVec3(0.f, 0.f, 0.2f));
	AddLevel();
	unsigned const badges = m_oScene.GetProgression().m_uBadges;
	Place(m_oHero1, c_v3Item);
	Frames(3);
	ASSERT_TRUE(FindOn<oCK7EntityCpntCollectible>(badge)->IsCollected());
	ASSERT_TRUE(FindOn<oCK7EntityCpntCollectible>(coin)->IsCollected());
	EXPECT_EQ(m_oScene.GetProgression().m_uBadges, badges + 1);
	// Hero 1 leaves before the reload. If he stayed, the respawned items could be picked up
	// afresh, and the checks below would not show that the state came from the records.
	Place(m_oHero1, oCVec3(20.f, 0.f, 0.f));

	// Saved, stored, reloaded into the spawners (which respawn their entities).
	for (oCEntitySpawnerGo* spawner : {&badge, &coin})
	{
		oCEntitySpawnerGoState saved, read;
		spawner->SaveGoState(saved);
		// The state passes through its binary form into a second object, so what is loaded is what
		// storage really keeps and not the object just saved.
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(saved, true), true));
		spawner->LoadGoState(read);
		ASSERT_NE(spawner->GetEntity(), nullptr);
		// The component is looked up again because loading respawns the entity. No frame has run
		// since, so the item must already be collected when the load returns.
		EXPECT_TRUE(FindOn<oCK7EntityCpntCollectible>(*spawner)->IsCollected()) << "taken again, silently";
	}
	EXPECT_EQ(m_oScene.GetProgression().m_uBadges, badges + 1) << "no second reward";
	unsigned collected = 0, present = 0;
	m_oScene.GetCurrentlyLoadedCollectibleProgression(0, collected, present);
	// Only the coin is counted. The badge is saved as well but is not kind 0.
	EXPECT_EQ(present, 1u) << "counted present...";
	EXPECT_EQ(collected, 1u) << "...and collected";
}

TEST_F(K7Collectible, GroundProbesAreStaggeredAndAnItemWithoutGroundKeepsFalling)
{
	oCK7EntityCpntCollectible* items[2] = {};
	for (oCK7EntityCpntCollectible*& item : items)
	{
		oCK7EntityCpntCollectibleSettings* settings = NewSettings(oSK7CollectibleType::Bone);
		settings->m_oFallValuePicker.GrabDefaultValue().SetValue(true);
		// Both items hang at the same point, 10 m up and far from the heroes, so only their frame
		// slots can set their probes apart.
		item = SpawnAt(settings, oCVec3(0.f, 10.f, 30.f));
	}
	ASSERT_TRUE(items[0] && items[1]);
	// The slots are compared modulo 10 so that the wrap is covered: slots 9 and 10 give (9 + 1) %
	// 10 = 0 and 10 % 10 = 0.
	EXPECT_EQ((items[0]->GetFrameSlot() + 1) % 10, items[1]->GetFrameSlot() % 10) << "consecutive slots";
	std::vector<unsigned> probed[2];
	for (unsigned frame = 0; frame < 30; ++frame)
	{
		// The probe counters are read before and after each frame, and a frame is noted for an
		// item when its counter moved.
		unsigned const before[2] = {items[0]->GetFallProbeCount(), items[1]->GetFallProbeCount()};
		Frame();
		for (int i = 0; i < 2; ++i)
			if (items[i]->GetFallProbeCount() != before[i])
				probed[i].push_back(frame);
	}
	for (int i = 0; i < 2; ++i)
	{
		// Thirty frames with one probe in ten give three. This must be an assertion that stops the
		// test, because the next line indexes the second entry.
		ASSERT_EQ(probed[i].size(), 3u) << "one frame in ten";
		EXPECT_EQ(probed[i][1] - probed[i][0], 10u);
	}
	// Both items probe every ten frames, so different first frames mean that their later probes do
	// not meet either.
	EXPECT_NE(probed[0][0], probed[1][0]) << "never in the same frame";
	EXPECT_TRUE(items[0]->IsFalling());
	// Thirty frames are 0.5 s, and 0.5 * 9.81 * 0.25 is about 1.23 m, so the item must be below
	// roughly 8.77 m.
	EXPECT_LT(items[0]->GrabEntity().GetPosition().m_fY, 10.f - 0.5f * 9.81f * 0.25f) << "half a second of free fall";
	EXPECT_LT(items[0]->GetGroundHeight(), -1e30f) << "no ground found";
}

// --- stored forms ---------------------------------------------------------------------------

namespace
{
	// C2 points at Class2 in the class table that StoredCollectible writes, as C3 and C4 in
	// BoolPicker point at Class3 and Class4. Renumbering that table means changing these helpers
	// too.
	std::string Picker(char const* name) { return std::string("(null)=C2\n{\ns|(null)=") + name + "\ns|(null)=\n}\n"; }
	std::string BoolPicker(bool value)
	{
		// The value under test is m_bValue; the other fields stay the same for true and false.
		return std::string("(null)=C3\n{\ns|(null)=\ni|m_iSignalId=-1\nm_oDefault=C4\n{\ni|m_eType=2\nf|m_fValue=0\ni|m_iValue=0\nb|m_bValue=") +
			   (value ? "1" : "0") +
			   "\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=1\nf|(null)=1\nf|(null)=1\nf|(null)=1\ns|(null)=\ns|(null)=\ns|m_sValue=\ni|m_eUnit=0\n}\n}\n";
	}

	// The settings as stored at a minor version, every field that minor
	// holds set apart from its default; two pickers of old files (minors 2
	// to 14) sit where they did.
	std::string StoredCollectible(unsigned minor, int type = 6, int chapter = 4)
	{
		// The minor is spliced into the version of Class5 only. The base component's fields that
		// follow are the same for every minor, and the collectible's own fields are appended after
		// them.
		std::string t = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=6\n*Class0=oISerializable[1941868](1.0)\n"
						"*Class1=oIEntityCpntSettings[207651625](1.6)<[1941868]\n*Class2=oCEntityCpntPicker[228062177](1.0)<[1941868]\n"
						"*Class3=oCEntityCpntValuePicker[228062178](1.1)<[1941868]\n*Class4=oCEntityValueUnion[228062179](1.3)<[1941868]\n"
						"*Class5=oCK7EntityCpntCollectibleSettings[276359660](1." +
						std::to_string(minor) +
						")<[207651625]\n*Objects=0\nObject=C5\n{\ns|(null)=Pickup\nb|m_bEnabled=1\nb|m_bActivateOnStart=0\nb|m_bAutoDeactivate=0\n"
						"b|m_bSavable=1\nb|m_bEditorDisplay=1\ns|m_sGroup=\nm_oActivationTarget=C2\n{\ns|(null)=\ns|(null)=\n}\n"
						"m_oDeactivationTarget=C2\n{\ns|(null)=\ns|(null)=\n}\nm_oFollower=C2\n{\ns|(null)=\ns|(null)=\n}\n"
						"f|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=1\n";
		// True when a field that came with minor n is present. Most fields are stored under the
		// same name, (null), so they are told apart by position, and the blocks below must keep
		// their order.
		auto at = [minor](unsigned n) { return minor >= n; };
		if (at(1))
			t += "i|(null)=" + std::to_string(type) + "\n";
		if (at(2) && minor <= 14)
			t += Picker("OldFirst");
		if (at(3))
			t += "i|(null)=7\ni|(null)=3\n";
		if (at(4))
			t += "i|(null)=12\n";
		// The second old picker is present from minor 5 to 14 and stands before the two attraction
		// fields of minor 5. A loader that did not step over it would read those two wrongly.
		if (at(5) && minor <= 14)
			t += Picker("OldSecond");
		if (at(5))
			t += "b|(null)=1\nf|(null)=2.5\n";
		if (at(6))
			t += "f|(null)=9\n";
		if (at(7))
			t += BoolPicker(false);
		if (at(8))
			t += BoolPicker(true) + "f|(null)=5\n";
		if (at(9))
			t += BoolPicker(true);
		if (at(10))
			t += "b|(null)=1\n";
		if (at(11))
			t += "u|Version=1\nu|PresetId=4294967295\nu|Group=515\nu|Mask=3\n";
		if (at(12))
			t += "f|(null)=0.5\n";
		if (at(13))
			t += Picker("Sparkle");
		if (at(14))
			t += "i|(null)=4\n";
		// Height first, then range. The two numbers differ, so swapping them on load would be
		// noticed.
		if (at(15))
			t += "f|(null)=0.75\nf|(null)=6\n";
		if (at(16))
			t += "b|(null)=1\n";
		if (at(17))
			t += "b|(null)=1\n";
		if (at(18))
			t += "i|(null)=" + std::to_string(chapter) + "\nf|(null)=3\n";
		if (at(19))
			t += "f|(null)=8\n";
		return t + "}\n";
	}
} // namespace

TEST(K7CollectibleStored, EveryMinorLoadsItsFieldsAndKeepsTheLaterDefaults)
{
	// Fields newer than the stored minor are compared with a default-constructed object, so the
	// test stays valid when a default changes.
	oCK7EntityCpntCollectibleSettings const defaults;
	for (unsigned minor = 0; minor <= 19; ++minor)
	{
		SCOPED_TRACE("minor " + std::to_string(minor));
		oCK7EntityCpntCollectibleSettings& s = oTestNewRecord<oCK7EntityCpntCollectibleSettings>();
		ASSERT_TRUE(oTestLoadObject(s, StoredCollectible(minor), false));
		auto at = [minor](unsigned n) { return minor >= n; };
		// The same rule holds for each line: the stored value from its minor on, the default
		// before. At minor 4, for example, the energy amount is 12 but the attraction speed is
		// still the default.
		EXPECT_EQ(s.m_eType, at(1) ? 6 : defaults.m_eType);
		EXPECT_EQ(s.m_iBadgeCount, at(3) ? 7 : defaults.m_iBadgeCount) << "the first old picker is skipped";
		EXPECT_EQ(s.m_iHealthAmount, at(3) ? 3 : defaults.m_iHealthAmount);
		EXPECT_EQ(s.m_iEnergyAmount, at(4) ? 12 : defaults.m_iEnergyAmount);
		EXPECT_EQ(s.m_bAttractable, at(5)) << "the second old picker is skipped";
		EXPECT_EQ(s.m_fAttractSpeed, at(5) ? 2.5f : defaults.m_fAttractSpeed);
		EXPECT_EQ(s.m_fLifeTime, at(6) ? 9.f : defaults.m_fLifeTime);
		// This picker's default is true and the stored one is false, so the expectation is
		// negated. The two pickers below work the other way round, false by default and stored as
		// true.
		EXPECT_EQ(s.m_oLifeTimeValuePicker.GetDefaultValue().GetBool(), !at(7));
		EXPECT_EQ(s.m_oFallValuePicker.GetDefaultValue().GetBool(), at(8));
		EXPECT_EQ(s.m_fGravity, at(8) ? 5.f : defaults.m_fGravity);
		EXPECT_EQ(s.m_oStopOnLandingValuePicker.GetDefaultValue().GetBool(), at(9));
		EXPECT_EQ(s.m_bAttractedByStone, at(10));
		EXPECT_EQ(s.m_oGroundFilter.GetGroup(), at(11) ? 515 : 0xFFFF);
		EXPECT_EQ(s.m_fSpinSpeed, at(12) ? 0.5f : defaults.m_fSpinSpeed);
		// The name is kept as a hash, so hashes are compared. Before minor 13 there is no name and
		// the id is 0.
		EXPECT_EQ(s.m_oFeedbackCpnt.GetHashId().GetId(), at(13) ? oCHashId("Sparkle").GetId() : 0u);
		EXPECT_EQ(s.m_iPotionPortions, at(14) ? 4 : defaults.m_iPotionPortions);
		EXPECT_EQ(s.m_fAttractHeight, at(15) ? 0.75f : defaults.m_fAttractHeight) << "height before range";
		EXPECT_EQ(s.m_fAttractRange, at(15) ? 6.f : defaults.m_fAttractRange);
		EXPECT_EQ(s.m_bTargetGorvaldOnStart, at(16));
		EXPECT_EQ(s.m_bSaved, at(17));
		EXPECT_EQ(s.m_eChapter, at(18) ? 4 : 0);
		EXPECT_EQ(s.m_fDogCircleRadius, at(18) ? 3.f : defaults.m_fDogCircleRadius);
		EXPECT_EQ(s.m_fDogTrackRange, at(19) ? 8.f : defaults.m_fDogTrackRange);
		// Written back whole at the current minor, it reads the same.
		oCK7EntityCpntCollectibleSettings& again = oTestNewRecord<oCK7EntityCpntCollectibleSettings>();
		ASSERT_TRUE(oTestLoadObject(again, oTestSaveObject(s, true), true));
		// These two fields stand at the end of the stored form, so they would come out wrong if an
		// earlier field were written and read out of step.
		EXPECT_EQ(again.m_fDogTrackRange, s.m_fDogTrackRange);
		EXPECT_EQ(again.m_eChapter, s.m_eChapter);
		oDelete(&again);
		oDelete(&s);
	}
}

TEST(K7CollectibleStored, ATypeOrChapterOutOfRangeRefusesTheSettings)
{
	struct Row
	{
		char const* m_szWhy;
		int m_eType, m_eChapter;
		bool m_bLoads;
	};
	// Kinds run from 0 to 6 and chapters from 0 to 5. The first row takes both upper limits, and
	// each other row puts just one of the values outside.
	Row const rows[] = {
		{"the last kind and chapter", 6, 5, true},
		{"a kind past bones", 7, 0, false},
		{"a negative kind", -1, 0, false},
		{"a chapter past the sixth", 0, 6, false},
	};
	for (Row const& row : rows)
	{
		oCK7EntityCpntCollectibleSettings& s = oTestNewRecord<oCK7EntityCpntCollectibleSettings>();
		// Minor 19 is used because the chapter is stored only from minor 18 on, so an older form
		// would never reach its check.
		EXPECT_EQ(oTestLoadObject(s, StoredCollectible(19, row.m_eType, row.m_eChapter), false), row.m_bLoads) << row.m_szWhy;
		oDelete(&s);
	}
}

// --- the settings list ------------------------------------------------------------------------

TEST_F(K7Collectible, TheListReadsBonesBeforeDiceAndTheLastRegisteredAnswers)
{
	// Typed as stored: chapter 1 holds 3 coins, then 5 bones, then 4 dice.
	std::string const stored =
		"//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=9\n*Class0=oIGameObject[6033](1.0)<[45427]\n*Class1=oCGameObject[6034](1.12)<[6033]\n"
		"*Class2=oIGameComposite[45427](1.0)<[45428]\n*Class3=oIGameAtom[45428](1.1)<[836570]\n*Class4=oISynchronizable[836570](1.1)<[1941868]\n"
		"*Class5=oISerializable[1941868](1.0)\n*Class6=oIImmaterialGo[5488623](1.0)<[6034]\n"
		"*Class7=oCK7CollectibleSettingsItem[303050672](1.0)<[1941868]\n*Class8=oCK7CollectibleSettingsListGo[303050673](1.0)<[5488623]\n"
		"*Objects=0\nObject=C8\n{\nb|(null)=0\ns|(null)=\ns|(null)=\nb|(null)=0\nb|(null)=1\nb|(null)=1\nb|(null)=0\nu|FlagsMgrVersion=0\n"
		"u|Flags=0\nb|(null)=0\ns|=\ns|=\nf|=1\nf|=1\nf|=1\nf|=1\nf|=1\nf|=1\nb|=0\nb|=0\n"
		"(null)=C7\n{\nu|(null)=0\nu|(null)=0\nu|(null)=0\n}\n(null)=C7\n{\nu|(null)=3\nu|(null)=5\nu|(null)=4\n}\n"
		"(null)=C7\n{\nu|(null)=0\nu|(null)=0\nu|(null)=0\n}\n(null)=C7\n{\nu|(null)=0\nu|(null)=0\nu|(null)=0\n}\n"
		"(null)=C7\n{\nu|(null)=0\nu|(null)=0\nu|(null)=2\n}\n(null)=C7\n{\nu|(null)=1\nu|(null)=0\nu|(null)=0\n}\n}\n";
	oCK7CollectibleSettingsListGo* first = oNew<oCK7CollectibleSettingsListGo>();
	ASSERT_TRUE(oTestLoadObject(*first, stored, false));
	// The first argument is the kind (0 coins, 1 dice, 2 bones) and the second the chapter.
	// Chapter 1 is stored as 3, 5, 4, so kind 1 must give the third number and kind 2 the second.
	EXPECT_EQ(first->GetCollectibleCount(0, 1), 3u);
	EXPECT_EQ(first->GetCollectibleCount(1, 1), 4u) << "dice";
	EXPECT_EQ(first->GetCollectibleCount(2, 1), 5u) << "bones";
	EXPECT_EQ(first->GetCollectibleCount(1, 4), 2u);
	// Summed over the chapters: 3 coins in chapter 1 and 1 in chapter 5 make 4.
	EXPECT_EQ(first->GetGlobalCollectibleCount(0), 4u);
	EXPECT_EQ(first->GetCollectibleCount(0, 6), 0u) << "no seventh chapter";
	oCK7CollectibleSettingsListGo cut;
	// The last 40 characters hold the last item's opening brace, its three counts and the closing
	// braces, so the item is announced but has no content. It is loaded into a separate object to
	// leave first intact.
	EXPECT_FALSE(oTestLoadObject(cut, stored.substr(0, stored.size() - 40), false)) << "cut in its last item";

	// Nothing registered: every total is 0.
	m_oScene.SetCollectibleSettingsList(nullptr);
	// The total starts at 7 so that the expected 0 has to be written by the call.
	unsigned collected = 0, total = 7;
	m_oScene.GetTotalCollectibleProgression(0, collected, total);
	EXPECT_EQ(total, 0u);

	oCK7CollectibleSettingsListGo* second = oNew<oCK7CollectibleSettingsListGo>();
	// Nine coins against the four of the first list, so the total below also tells which list
	// answered.
	second->m_aChapters[0].SetCount(0, 9);
	oCGameLevel a, b;
	a.AddGameObject(*first);
	b.AddGameObject(*second);
	m_oScene.AddLevel(a, true);
	m_oScene.AddLevel(b, true);
	EXPECT_EQ(m_oScene.GetCollectibleSettingsList(), second) << "the last registered";
	// Removing a level may clear the list only if it is the one that level brought. Clearing it
	// regardless would lose second here, although its level is still loaded.
	m_oScene.RemoveLevel(a);
	EXPECT_EQ(m_oScene.GetCollectibleSettingsList(), second) << "the other leaving changes nothing";
	m_oScene.GetTotalCollectibleProgression(0, collected, total);
	EXPECT_EQ(total, 9u);
	// Now the answering list itself leaves. The first one went with level a, so nothing remains to
	// answer.
	m_oScene.RemoveLevel(b);
	EXPECT_EQ(m_oScene.GetCollectibleSettingsList(), nullptr);
}
