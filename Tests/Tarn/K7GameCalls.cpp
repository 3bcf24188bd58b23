// The progression game calls fired on a game scene, their stored forms, the
// camp call through a camp area's entry checkpoint, and the current chapter
// object's registration with the scene.

#include "K7GameSceneFixture.h"

#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameLevel.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Support/TestSerialization.h"
#include "Tarn/FrontEnd/oK7CurrentChapterGo.h"
#include "Tarn/FrontEnd/oK7GameCalls.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"

namespace
{
	// Adds two shortcuts to the scene fixture: firing a call with the game and scene a signal
	// would carry, and reaching the achievements of the scene's player profile.
	class K7GameCalls : public K7GameSceneFixture
	{
	protected:
		void Fire(oIGameCall& call) { call._Call(oCGameCallSignalInfo(&m_oGame, &m_oScene, nullptr, oCVec3::Null)); }
		// Dereferences the profile unchecked, so a test using it first asserts that the scene has
		// one.
		oCK7AchievementProgression& Achievements() { return m_oScene.GetPlayerProfile()->GrabAchievementProgression(); }
	};
} // namespace

TEST_F(K7GameCalls, AchievementRowsCompleteOrCountAndRowsPastTheTableAreRefused)
{
	ASSERT_NE(m_oScene.GetPlayerProfile(), nullptr);
	oCK7ProgressAchievementGameCall call;
	call.m_iAchievement = 24; // "ACH_KILL_BARREL", a counter
	Fire(call);
	Fire(call);
	// The row, not the call, decides the effect: two fires bring counter 24 from 0 to 2, while the
	// same call on row 3 sets a flag.
	EXPECT_EQ(Achievements().GetUIntAchievedValue(24), 2u);
	call.m_iAchievement = 3; // "ACH_GET_DOLMAR", a flag
	EXPECT_FALSE(Achievements().IsBoolAchieved(3));
	Fire(call);
	EXPECT_TRUE(Achievements().IsBoolAchieved(3));

	// The rows run from 0 to 30, so 31 is the first one past the end and -1 tests the signed index
	// from below.
	for (int row : {31, -1, 1000})
	{
		call.m_iAchievement = row;
		Fire(call); // ignored, nothing read past the table
		// A new report for each row, so that an error left by the row before cannot satisfy the
		// check. GameCheck reports what firing silently ignores.
		oCGameReport report;
		call.GameCheck(oSGameCheck::PreStart, report, nullptr);
		EXPECT_TRUE(report.HasEntries(oSGameReportLevel::Error)) << row;
	}
	call.m_iAchievement = 30;
	oCGameReport report;
	call.GameCheck(oSGameCheck::PreStart, report, nullptr);
	EXPECT_FALSE(report.HasEntries(oSGameReportLevel::Error)) << "the last row";

	// Without a scene (fired outside a signal) nothing happens.
	call.m_iAchievement = 24;
	// Call() passes no signal info, unlike Fire, so the call finds no scene to act on and the
	// counter keeps the 2 from above.
	call.Call();
	EXPECT_EQ(Achievements().GetUIntAchievedValue(24), 2u);
}

TEST_F(K7GameCalls, UnlockCallsOnlyEverUnlockTheFlaggedItemsAndChapters)
{
	oCK7UnlockShopItemGameCall shop;
	shop.m_abTechnicItems[0] = shop.m_abTechnicItems[9] = true;
	shop.m_abUpgradeItems[19] = true;
	// Item 4 is open beforehand and not flagged in the call. A call that copied its flags over the
	// scene's, instead of adding to them, would close it; the loop therefore expects 0, 4 and 9.
	m_oScene.SetTechnicItemPurchasable(4, true);
	Fire(shop);
	for (unsigned item = 0; item < oSK7TechnicItems::Count; ++item)
		EXPECT_EQ(m_oScene.GetTechnicItemPurchasable(item), item == 0 || item == 9 || item == 4) << item;
	for (unsigned item = 0; item < oSK7UpgradeItems::Count; ++item)
		EXPECT_EQ(m_oScene.GetUpgradeItemPurchasable(item), item == 19) << item;

	oCK7UnlockWorldMapLevelGameCall map;
	map.m_abChapters[2] = true;
	// Same trap as item 4 above: chapter 0 is open already and unflagged, so it must still be open
	// once the call has opened chapter 2.
	m_oScene.GrabProgression().m_abChapterUnlocked[0] = true;
	Fire(map);
	for (unsigned chapter = 0; chapter < 6; ++chapter)
		EXPECT_EQ(m_oScene.GrabProgression().m_abChapterUnlocked[chapter], chapter == 0 || chapter == 2) << "never locked again";

	// Both stored forms give the flags back.
	for (bool binary : {false, true})
	{
		oCK7UnlockShopItemGameCall& read = oTestNewRecord<oCK7UnlockShopItemGameCall>();
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(shop, binary), binary));
		// One set flag from each array and one unset flag: a reader that left everything false, or
		// turned everything on, fails.
		EXPECT_TRUE(read.m_abTechnicItems[9] && read.m_abUpgradeItems[19] && !read.m_abTechnicItems[1]);
		oDelete(&read);
	}
}

// A level change makes its checkpoint current, also one still on that has
// lost the slot, and over one the heroes reached.
TEST_F(K7GameCalls, ALevelChangeMakesItsCheckpointCurrent)
{
	m_oScene.GameStart();
	oCResourceRef const level(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot"));
	oCK7EntityCpntCheckpoint* reached = SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), false);
	oCK7EntityCpntCheckpoint* named = SpawnCheckpoint(oCVec3(5.f, 0.f, 0.f), false);
	ASSERT_TRUE(reached && named);
	// The component hands out its settings as const; the cast lets the test give this one
	// checkpoint a level, without which a level change does nothing.
	const_cast<oCK7EntityCpntCheckpointSettings&>(named->GetSettingsAs<oCK7EntityCpntCheckpointSettings>()).m_oLevel = level;
	struct Row
	{
		char const* m_szWhy;
		bool m_bNamedOn;
	} const rows[] = {
		{"the named one off, the reached one current and not replaceable", false},
		{"the named one still on but out of the slot", true},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Both go off first, since the row before left the named checkpoint active and current.
		oIEntityCpnt::SafeDeactivate(named);
		oIEntityCpnt::SafeDeactivate(reached);
		if (row.m_bNamedOn)
		{
			oIEntityCpnt::SafeActivate(named);
			// Activation takes the slot and this gives it up again, leaving a checkpoint that is
			// on but not current. Merely being active is then not enough: the level change has to
			// claim the slot for it.
			m_oScene.UnsetCurrentCheckpoint(*named);
			ASSERT_TRUE(named->IsActivated());
		}
		else
			oIEntityCpnt::SafeActivate(reached);
		ASSERT_TRUE(oCK7LoadLevelGameCall::ExecuteLevelChange(m_oScene, *named));
		EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), named);
		EXPECT_TRUE(named->IsActivated());
	}
}

TEST_F(K7GameCalls, ALevelChangeNeedsALevelAndRestoresTheRequestsAsTheyWere)
{
	m_oScene.GameStart();
	oCK7SavesSceneContext& saves = *m_oScene.GetSavesContext();
	oCK7EntityCpntCheckpoint* checkpoint = SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), false);
	ASSERT_NE(checkpoint, nullptr);

	// No level on the checkpoint: nothing, requests still enabled.
	saves.m_bRequestsEnabled = true;
	oCK7LoadLevelGameCall::ExecuteLevelChange(m_oScene, *checkpoint);
	EXPECT_TRUE(saves.m_bRequestsEnabled);
	EXPECT_TRUE(m_oScene.GetTargetLevel().IsEmpty());
	EXPECT_FALSE(checkpoint->IsActivated());

	auto& settings = const_cast<oCK7EntityCpntCheckpointSettings&>(checkpoint->GetSettingsAs<oCK7EntityCpntCheckpointSettings>());
	settings.m_oLevel = oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot"));
	// Both starting values are needed: code that ended by simply enabling requests would pass the
	// first round and fail the second.
	for (bool enabledBefore : {true, false})
	{
		SCOPED_TRACE(enabledBefore ? "requests enabled" : "requests disabled");
		// Switched off again so that each round sees a real activation; otherwise the second would
		// find the checkpoint still on from the first.
		oIEntityCpnt::SafeDeactivate(checkpoint);
		saves.m_bRequestsEnabled = enabledBefore;
		unsigned const queued = saves.GetQueuedCount();
		oCK7LoadLevelGameCall::ExecuteLevelChange(m_oScene, *checkpoint);
		EXPECT_EQ(saves.m_bRequestsEnabled, enabledBefore) << "as they were, not simply enabled";
		EXPECT_TRUE(checkpoint->IsActivated());
		// Tells most in the round that starts with requests enabled: the count stays equal
		// although the checkpoint was activated, so requests must be held back during the change
		// and given back after it.
		EXPECT_EQ(saves.GetQueuedCount(), queued) << "the activation saved nothing";
		EXPECT_FALSE(m_oScene.m_bCheckpointFromLevelChange);
		EXPECT_EQ(std::string(m_oScene.GetTargetLevel().GetPath().GetPtr()), "Road/Road.level.ot");
	}
	saves.m_bRequestsEnabled = true;

	// A call stored as 1.0 has no checkpoint: fired, it does nothing.
	std::string const v10 = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=4\n*Class0=oISerializableCall0[8230](1.1)<[1941868]\n"
							"*Class1=oIGameCall[8235](1.1)<[8230]\n*Class2=oISerializable[1941868](1.0)\n"
							"*Class3=oCK7LoadLevelGameCall[294595974](1.0)<[8235]\n*Objects=0\nObject=C3\n{\nb|(null)=1\nf|m_fDelay=0\n"
							"s|(null)=Levels\ns|(null)=Road/Road.level.ot\n}\n";
	oCK7LoadLevelGameCall& old = oTestNewRecord<oCK7LoadLevelGameCall>();
	EXPECT_TRUE(oTestLoadObject(old, v10, false));
	EXPECT_EQ(std::string(old.m_rLevel.GetPath().GetPtr()), "Road/Road.level.ot");
	// The old record ends with the level's two strings. The level is read, as the path above
	// shows, and the checkpoint pointer stays without a target.
	EXPECT_FALSE(old.m_oCheckPoint.IsResolved());
	// The loop left the checkpoint active; off again, it would show an activation by the old call.
	oIEntityCpnt::SafeDeactivate(checkpoint);
	Fire(old);
	EXPECT_FALSE(checkpoint->IsActivated());
	oCTString<char> name;
	old.BuildShortName(name);
	// The short name comes from the checkpoint, not from the level: m_rLevel is filled here and
	// the name is still unset.
	EXPECT_EQ(std::string(name.GetPtr()), "<Not set>");
	oDelete(&old);
}

TEST_F(K7GameCalls, TheCampAndLoadLevelCallsGoThroughTheirSpawnersCheckpoint)
{
	m_oScene.GameStart();
	oCK7SavesSceneContext& saves = *m_oScene.GetSavesContext();
	oCGameLevel level;
	oCEntitySpawnerGo* entry = oNew<oCEntitySpawnerGo>();
	entry->SetGoName(oCTStrLiteral<char>("CampEntry"));
	oCK7CampAreaGo* camp = oNew<oCK7CampAreaGo>();
	camp->SetGoName(oCTStrLiteral<char>("Camp"));
	// The part after the prefix must match the name given to the spawner above. The link is made
	// once the level joins the scene, which the assert after AddLevel confirms.
	camp->m_oEntrySpawner.SetTargetName(oCTStrLiteral<char>("level:CampEntry"));
	level.AddGameObject(*entry);
	level.AddGameObject(*camp);
	m_oScene.AddLevel(level, true);
	ASSERT_TRUE(m_oScene.GetCampAreas().Find(camp)) << "a registered camp is one of the scene's";
	ASSERT_EQ(camp->m_oEntrySpawner.Get(), entry);

	oCK7LoadCampGameCall call;
	oCTString<char> name;
	call.BuildShortName(name);
	EXPECT_EQ(std::string(name.GetPtr()), "<Not set>");
	Fire(call); // unresolved: nothing
	// The call belongs to no level that would resolve its pointer by name, so the test hands it
	// the camp directly.
	call.m_oCamp._SetResolved(oSGoPtrResolvingChangeReason::NewTargetName, *camp);
	call.BuildShortName(name);
	EXPECT_EQ(std::string(name.GetPtr()), "Camp");

	// Each row: what the entry spawner's entity holds; the camp is entered
	// only with a checkpoint naming a level.
	struct Row
	{
		char const* m_szWhy;
		bool m_bEntity;
		bool m_bCheckpoint;
		char const* m_szLevel;
		bool m_bEntered;
	};
	Row const rows[] = {
		{"no entity spawned", false, false, nullptr, false},
		{"an entity without checkpoint", true, false, nullptr, false},
		{"a checkpoint without level", true, true, "", false},
		{"a checkpoint of the camp's level", true, true, "Camps/Camp.level.ot", true},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		entry->Despawn();
		m_oScene.UnsetCurrentCampArea(camp);
		camp->m_bInCamp = false;
		// A marker value: entering the camp resets the time to 0, so 12 still standing means that
		// no run was started.
		camp->m_fElapsedTime = 12.f;
		if (row.m_bEntity)
		{
			oIEntityCpntSettings* cpnt = nullptr;
			// m_szLevel is read in this branch alone. The rows without a checkpoint carry a null
			// pointer there, which the test for a first character would dereference.
			if (row.m_bCheckpoint)
			{
				auto* checkpoint = oNew<oCK7EntityCpntCheckpointSettings>();
				if (*row.m_szLevel)
					checkpoint->m_oLevel = oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStr<char>(row.m_szLevel));
				cpnt = checkpoint;
			}
			else
				cpnt = oNew<oCEntityCpntHitPointSettings>();
			// In the second row the entity holds hit points instead, so a component is present and
			// the call must look for a checkpoint in particular.
			ASSERT_NE(entry->SpawnEntity(Template({cpnt})), nullptr);
		}
		// Requests have to be on here, or an unchanged queue would prove nothing about entering
		// the camp.
		saves.m_bRequestsEnabled = true;
		unsigned const queued = saves.GetQueuedCount();
		Fire(call);
		EXPECT_EQ(camp->m_bInCamp, row.m_bEntered);
		EXPECT_EQ(m_oScene.m_pCampArea, row.m_bEntered ? camp : nullptr);
		EXPECT_EQ(camp->m_fElapsedTime, row.m_bEntered ? 0.f : 12.f) << "a fresh run only when entered";
		EXPECT_TRUE(saves.m_bRequestsEnabled);
		EXPECT_EQ(saves.GetQueuedCount(), queued) << "entering saves nothing";
		if (row.m_bEntered)
		{
			EXPECT_EQ(std::string(m_oScene.GetTargetLevel().GetPath().GetPtr()), "Camps/Camp.level.ot");
			oCK7EntityCpntCheckpoint* checkpoint = oCK7EntityCpntCheckpoint::TryFindOn(entry);
			ASSERT_NE(checkpoint, nullptr);
			EXPECT_TRUE(checkpoint->IsActivated());
		}
	}

	// The load-level call takes its spawner's checkpoint the same way.
	oCK7EntityCpntCheckpoint* checkpoint = oCK7EntityCpntCheckpoint::TryFindOn(entry);
	// Relies on the table's last row, which leaves an entity with a checkpoint spawned. A row
	// added after it must do the same.
	ASSERT_NE(checkpoint, nullptr);
	oIEntityCpnt::SafeDeactivate(checkpoint);
	oCK7LoadLevelGameCall loadLevel;
	// The pointer targets the spawner, not the checkpoint; the call finds the checkpoint on the
	// spawned entity.
	loadLevel.m_oCheckPoint._SetResolved(oSGoPtrResolvingChangeReason::NewTargetName, *entry);
	Fire(loadLevel);
	EXPECT_TRUE(checkpoint->IsActivated());

	// Both stored forms keep the camp's name.
	call.m_oCamp.SetTargetName(oCTStrLiteral<char>("level:Camp"));
	for (bool binary : {false, true})
	{
		oCK7LoadCampGameCall& read = oTestNewRecord<oCK7LoadCampGameCall>();
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(call, binary), binary));
		EXPECT_EQ(std::string(read.m_oCamp.GetTargetName().GetPtr()), "level:Camp");
		oDelete(&read);
	}
	entry->Despawn();
	// The level is a local and the scene a fixture member that outlives it, so the level has to
	// leave the scene before the test returns.
	m_oScene.RemoveLevel(level);
	EXPECT_FALSE(m_oScene.GetCampAreas().Find(camp)) << "an unregistered camp leaves the scene's";
}

TEST_F(K7GameCalls, ACheckpointNamesItsLevelFromMinorTwoOn)
{
	// Typed as the 1.0 form was stored: the settings base only.
	std::string const v10 = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=4\n*Class0=oISerializable[1941868](1.0)\n"
							"*Class1=oIEntityCpntSettings[207651625](1.6)<[1941868]\n"
							"*Class2=oCK7EntityCpntCheckpointSettings[275924806](1.0)<[207651625]\n"
							"*Class3=oCEntityCpntPicker[228062177](1.0)<[1941868]\n*Objects=0\nObject=C2\n{\ns|(null)=Checkpoint\n"
							"b|m_bEnabled=1\nb|m_bActivateOnStart=0\nb|m_bAutoDeactivate=0\nb|m_bSavable=0\nb|m_bEditorDisplay=1\ns|m_sGroup=\n"
							"m_oActivationTarget=C3\n{\ns|(null)=\ns|(null)=\n}\nm_oDeactivationTarget=C3\n{\ns|(null)=\ns|(null)=\n}\n"
							"m_oFollower=C3\n{\ns|(null)=\ns|(null)=\n}\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=1\n}\n";
	oCK7EntityCpntCheckpointSettings& old = oTestNewRecord<oCK7EntityCpntCheckpointSettings>();
	ASSERT_TRUE(oTestLoadObject(old, v10, false));
	EXPECT_TRUE(old.m_oLevel.IsEmpty()) << "no level before minor 2";
	old.m_oLevel = oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot"));
	for (bool binary : {false, true})
	{
		std::string const stored = oTestSaveObject(old, binary);
		oCK7EntityCpntCheckpointSettings& read = oTestNewRecord<oCK7EntityCpntCheckpointSettings>();
		ASSERT_TRUE(oTestLoadObject(read, stored, binary));
		EXPECT_EQ(std::string(read.m_oLevel.GetPath().GetPtr()), "Road/Road.level.ot");
		EXPECT_TRUE(read.m_oLevel == old.m_oLevel);
		// In text, 30 characters are a whole path line and the closing brace: 9 for the field
		// prefix, 18 for the path, 1 for its newline and 2 for the brace line. Loading must fail
		// rather than return a settings object with half a level.
		EXPECT_FALSE(oTestLoadObject(read, stored.substr(0, stored.size() - (binary ? 6 : 30)), binary)) << "cut in its level";
		oDelete(&read);
	}
	oDelete(&old);
}

TEST_F(K7GameCalls, TheLastRegisteredChapterWinsAndItsLeavingClearsIt)
{
	// 6 means no chapter, one past the valid 0 to 5.
	EXPECT_EQ(m_oScene.m_uChapter, 6u) << "before any";
	oCGameLevel first, second;
	oCK7CurrentChapterGo* a = oNew<oCK7CurrentChapterGo>();
	a->m_eChapter = 2;
	first.AddGameObject(*a);
	oCK7CurrentChapterGo* b = oNew<oCK7CurrentChapterGo>();
	b->m_eChapter = 4;
	second.AddGameObject(*b);
	m_oScene.AddLevel(first, true);
	EXPECT_EQ(m_oScene.m_uChapter, 2u);
	m_oScene.AddLevel(second, true);
	EXPECT_EQ(m_oScene.m_uChapter, 4u) << "the last registered wins";
	m_oScene.RemoveLevel(first);
	EXPECT_EQ(m_oScene.m_uChapter, 4u) << "the earlier one leaving changes nothing";
	// Adding the first level again registers its object last, so chapter 2 wins once more.
	// Removing it then gives 6 and not 4: the scene does not fall back to an object registered
	// earlier.
	m_oScene.AddLevel(first, true);
	m_oScene.RemoveLevel(first);
	EXPECT_EQ(m_oScene.m_uChapter, 6u) << "the winner leaving: no chapter, even with the other still in";
	m_oScene.RemoveLevel(second);
	EXPECT_EQ(m_oScene.m_uChapter, 6u);

	// Two levels of one chapter, as a level change brings the next before
	// the last goes: the one leaving is not the winner, the chapter stays.
	oCGameLevel next;
	oCK7CurrentChapterGo* c = oNew<oCK7CurrentChapterGo>();
	c->m_eChapter = 2;
	next.AddGameObject(*c);
	m_oScene.AddLevel(first, true);
	m_oScene.AddLevel(next, true);
	// Both objects carry chapter 2, so comparing numbers would take the leaving one for the winner
	// and clear the chapter. The scene has to tell them apart as objects.
	m_oScene.RemoveLevel(first);
	EXPECT_EQ(m_oScene.m_uChapter, 2u) << "the same chapter's newcomer keeps it";
	m_oScene.RemoveLevel(next);
	EXPECT_EQ(m_oScene.m_uChapter, 6u);

	// The chapter is stored through its enumeration: 0 to 5 only.
	oCK7CurrentChapterGo stored;
	stored.m_eChapter = 5;
	std::string const text = oTestSaveObject(stored, false);
	oCK7CurrentChapterGo& read = oTestNewRecord<oCK7CurrentChapterGo>();
	ASSERT_TRUE(oTestLoadObject(read, text, false));
	EXPECT_EQ(read.m_eChapter, 5u);
	std::string bad = text;
	size_t const at = bad.find("m_eChapter=");
	// Asserted because replace would throw on a position of npos.
	ASSERT_NE(at, std::string::npos) << text;
	// Replaces from the field name up to the end of its line, so the edit works however the value
	// 5 was written.
	bad.replace(at, bad.find('\n', at) - at, "m_eChapter=6");
	EXPECT_FALSE(oTestLoadObject(read, bad, false)) << "6 is no chapter of a level";
	oDelete(&read);
}
