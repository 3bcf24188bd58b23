// The basic event object and the event component in a level on the buffer
// output: starts that overlap, fading and immediate stops, moves, the game
// stop, saved states, the parameter methods and their fixed ids, the
// pre-start check, stored minors and both formats.

#include "FModGame/oFModEventGo.h"
#include "FModGameFixture.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oVariant.h"

using namespace oFModGameTest;

// Places event objects and a component in a level, starts and stops them through their methods,
// and reads their instance lists. Each start adds an instance; a fading stop leaves it in the list
// until its sound ends, while an immediate stop or the game stop empties the list at once. Moving
// the object moves its instances within the same call, without waiting for a frame. Objects are
// added before AddLevel and the run starts after it, while the storage test works on objects
// alone, with no running level.
class FModEventGo : public oCFModGameFixture
{
protected:
	oCBasicFModEventGo& AddBasic(char const* name, oCVec3 const& at, uint8_t seed = c_uLoop)
	{
		oCBasicFModEventGo& go = Add<oCBasicFModEventGo>(name);
		SetEvent(go.m_oEvent, seed);
		// This is the level position, the one the sound returns to when the game stops.
		go.SetInitialPos(at);
		return go;
	}
	// Outlives the level (the owner does not own it).
	std::unique_ptr<oCFModEventGoCpt> m_pCpt;
};

TEST_F(FModEventGo, StartsOverlapStopsFadeAndTheListEmptiesAsEachEnds)
{
	oCBasicFModEventGo& go = AddBasic("Ambience", oCVec3(1.f, 0.f, 2.f));
	AddLevel();
	m_pRun->Start();
	EXPECT_TRUE(go.GetInstances().IsEmpty()) << "no play on start by default";
	go.Sc_Start();
	Frames(2);
	// The first instance is still playing here, so a count of two shows that a start adds to the
	// list and does not replace.
	go.Sc_Start();
	Frames(2);
	ASSERT_EQ(go.GetInstances().GetLength(), 2u);
	EXPECT_EQ(Live(), 2);
	for (oCFModEvent3dInstance* instance : go.GetInstances())
		EXPECT_EQ(Where(*instance), oCVec3(1.f, 0.f, 2.f));

	go.SetPos(oCVec3(5.f, 0.f, 0.f));
	for (oCFModEvent3dInstance* instance : go.GetInstances())
		EXPECT_EQ(Where(*instance), oCVec3(5.f, 0.f, 0.f)) << "a move takes every instance";

	go.Sc_Stop();
	EXPECT_EQ(go.GetInstances().GetLength(), 2u) << "fading";
	EXPECT_EQ(go.GetInstances()[0]->GetInstance()->GetPlayState(), oEAudioPlayState::Stopping);
	// The twelve frames, 0.2 s, give the fade time to end; the list only shrinks then.
	Frames(12);
	EXPECT_TRUE(go.GetInstances().IsEmpty()) << "each left the list at its end";
	EXPECT_EQ(Live(), 0);

	go.Sc_Start();
	// No frame runs between this stop and the check, so the list has to be emptied inside the
	// call.
	go.Sc_StopImmediate();
	EXPECT_TRUE(go.GetInstances().IsEmpty()) << "an immediate stop frees at once";
	go.Sc_Start();
	m_pRun->Stop();
	EXPECT_TRUE(go.GetInstances().IsEmpty());
	EXPECT_EQ(go.GetSoundPos(), oCVec3(1.f, 0.f, 2.f)) << "the game stop puts the sound back at the level position";
}

TEST_F(FModEventGo, ParameterMethodsCarryTheirFixedIdsAndValues)
{
	oCBasicFModEventGo& go = AddBasic("Music", oCVec3::Null);
	AddLevel();
	m_pRun->Start();
	// Two instances are started so that each parameter method has to reach the whole list and not
	// just one entry.
	go.Sc_Start();
	go.Sc_Start();
	struct oSCase
	{
		char const* m_pMethod;
		unsigned m_uId;
		char const* m_pParam;
		float m_fValue;
	};
	// The zero rows follow the non-zero ones on purpose: Intensity climbs to 100 before it is set
	// to 0, and Dark goes to 1 before 0, so a reset that did nothing would be noticed. Rows
	// without a parameter name only have their id and method name checked.
	oSCase const cases[] = {
		{"Sc_SetParamIntensity25", 0x113FB94B, "Intensity", 25.f},
		{"Sc_SetParamIntensity50", 0x113FB94E, "Intensity", 50.f},
		{"Sc_SetParamIntensity75", 0x113FB94F, "Intensity", 75.f},
		{"Sc_SetParamIntensity100", 0x113FB950, "Intensity", 100.f},
		{"Sc_SetParamIntensity0", 0x113FB949, "Intensity", 0.f},
		{"Sc_SetParamDark1", 0x113FB952, "Dark", 1.f},
		{"Sc_SetParamDark0", 0x113FB951, "Dark", 0.f},
		{"Sc_SetParamSpecial1", 0x113FB954, nullptr, 0.f}, // the event has no "Special": ignored
		{"Sc_SetParamSpecial0", 0x113FB953, nullptr, 0.f},
		{"Sc_Start", 0x2263, nullptr, 0.f},
		{"Sc_Stop", 0x2264, nullptr, 0.f},
		{"Sc_StopImmediate", 0x081EB2E4, nullptr, 0.f},
	};
	oIMetaClass const& meta = *oCTRegisterClass<oCBasicFModEventGo>::MetaClass();
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_pMethod);
		// The lookup goes by number and the name is compared after it, so an id that moved to
		// another method fails here.
		oIMetaMethod const* method = meta.FindMethod(c.m_uId, false);
		ASSERT_NE(method, nullptr);
		EXPECT_EQ(oCTString<char>(method->GetName()), c.m_pMethod);
		if (!c.m_pParam)
			continue;
		// Invoked through the reflected method with no arguments and no place for a result, not by
		// a direct call.
		EXPECT_TRUE(method->Invoke(&go, oCTBuffer<oCVariant const>(), nullptr));
		for (oCFModEvent3dInstance* instance : go.GetInstances())
			EXPECT_EQ(Param(*instance, c.m_pParam), c.m_fValue);
	}
}

TEST_F(FModEventGo, SavedStatesRestorePlayingOnlyWhenAsked)
{
	oCBasicFModEventGo& keeps = AddBasic("Keeps", oCVec3(1.f, 0.f, 0.f));
	keeps.m_bSaveWhetherPlaying = true;
	oCBasicFModEventGo& forgets = AddBasic("Forgets", oCVec3(2.f, 0.f, 0.f));
	AddLevel();
	m_pRun->Start();
	keeps.Sc_Start();
	// Moved after the start so that the saved position, x = 3, differs from the level position, x
	// = 1.
	keeps.SetPos(oCVec3(3.f, 0.f, 0.f));
	oCBasicFModEventGoState playing;
	keeps.SaveGoState(playing);
	EXPECT_TRUE(playing.m_bIsPlaying);
	EXPECT_EQ(playing.m_v3CurrentPos, oCVec3(3.f, 0.f, 0.f));
	std::string const text = oTestSaveObject(playing, false);
	oCBasicFModEventGoState back;
	ASSERT_TRUE(oTestLoadObject(back, text, false));
	EXPECT_TRUE(back.m_bIsPlaying);
	EXPECT_EQ(back.m_v3CurrentPos, oCVec3(3.f, 0.f, 0.f));

	keeps.Sc_StopImmediate();
	// The state passed in is the copy read back from text, so the restore depends on the stored
	// form as well.
	keeps.LoadGoState(back);
	ASSERT_EQ(keeps.GetInstances().GetLength(), 1u) << "restored: one instance";
	EXPECT_EQ(Where(*keeps.GetInstances()[0]), oCVec3(3.f, 0.f, 0.f)) << "at the saved position";
	// Two instances play now, the restored one and this one, and the load has to bring them down
	// to one.
	keeps.Sc_Start();
	keeps.LoadGoState(back);
	EXPECT_EQ(keeps.GetInstances().GetLength(), 1u) << "whatever played stops first";

	forgets.Sc_Start();
	forgets.Sc_Start();
	// The state says playing, yet the object's own flag decides. The position is restored all the
	// same: x = 3, where the level had 2.
	forgets.LoadGoState(back);
	EXPECT_TRUE(forgets.GetInstances().IsEmpty()) << "without the save flag: everything stops, nothing starts";
	EXPECT_EQ(forgets.GetSoundPos(), oCVec3(3.f, 0.f, 0.f));
}

TEST_F(FModEventGo, StoredMinorsAndBothFormats)
{
	oCBasicFModEventGo& go = AddBasic("Stored", oCVec3(1.f, 2.f, 3.f));
	go.m_bPlayOnStart = true;
	go.m_bSaveWhetherPlaying = true;
	go.m_oEvent.m_fVolume = 0.5f;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCBasicFModEventGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(go, binary), binary));
		EXPECT_TRUE(back.m_bPlayOnStart);
		EXPECT_TRUE(back.m_bSaveWhetherPlaying);
		EXPECT_EQ(back.m_oEvent.GetEventId(), go.m_oEvent.GetEventId());
		EXPECT_EQ(back.m_oEvent.m_fVolume, 0.5f);
		EXPECT_EQ(back.GetInitialPos(), oCVec3(1.f, 2.f, 3.f));
	}
	std::string const text = oTestSaveObject(go, false);
	struct oSCase
	{
		char const* m_pMinor;
		std::vector<std::string> m_aDrop;
		bool m_bPlayOnStart, m_bSave;
	};
	// Minor 0 stored neither flag and minor 1 only the play flag, so each row drops the lines its
	// minor did not have and lists the values expected after the read.
	oSCase const cases[] = {
		{"1.0", {"b|m_bSaveWhetherPlaying=1\n", "b|m_bPlayOnStart=1\n"}, false, false},
		{"1.1", {"b|m_bSaveWhetherPlaying=1\n"}, true, false},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_pMinor);
		oCBasicFModEventGo old;
		// Both start as true, so a flag that comes out false was reset by the read and did not
		// just keep a default.
		old.m_bPlayOnStart = old.m_bSaveWhetherPlaying = true;
		ASSERT_TRUE(oTestLoadObject(old, AsMinor(text, "=oCBasicFModEventGo[8800]", c.m_pMinor, c.m_aDrop), false));
		EXPECT_EQ(old.m_bPlayOnStart, c.m_bPlayOnStart);
		EXPECT_EQ(old.m_bSaveWhetherPlaying, c.m_bSave);
		EXPECT_EQ(old.m_oEvent.GetEventId(), go.m_oEvent.GetEventId());
	}
	std::string cut = text.substr(0, text.size() / 2);
	oCBasicFModEventGo broken;
	EXPECT_FALSE(oTestLoadObject(broken, cut, false)) << "a truncated object is refused";
}

TEST_F(FModEventGo, PlayOnStartTheCheckAndAnUnresolvedEvent)
{
	oCBasicFModEventGo& plays = AddBasic("Plays", oCVec3(0.f, 0.f, 4.f));
	plays.m_bPlayOnStart = true;
	oCBasicFModEventGo& missing = Add<oCBasicFModEventGo>("Missing");
	missing.m_oEvent.SetProject(Ref("Game.bankset"));
	missing.m_oEvent.SetEventId(oFModTest::UniqueIdOf(99));
	missing.m_bPlayOnStart = true;
	// The id would be found in the usual bank set; here it is the project that does not exist. The
	// object before it has the opposite fault, a known project with an unknown id.
	oCBasicFModEventGo& noSet = Add<oCBasicFModEventGo>("NoSet");
	noSet.m_oEvent.SetProject(Ref("Gone.bankset"));
	noSet.m_oEvent.SetEventId(oFModTest::UniqueIdOf(c_uLoop));
	AddLevel();
	oCGameReport report;
	for (oCBasicFModEventGo* go : {&plays, &missing, &noSet})
	{
		go->GameCheck(oSGameCheck::PreStart, report);
		go->GameCheck(oSGameCheck::PostStart, report);
	}
	// The texts follow the order of the loop. Two entries, not four, show that the second check
	// phase adds nothing.
	EXPECT_EQ(Texts(report), (std::vector<std::string>{"FMod Event Missing has an invalid sound", "FMod Event NoSet has an invalid sound"}));
	ASSERT_EQ(report.GetEntries().GetLength(), 2u);
	EXPECT_EQ(report.GetEntries()[0]->GetLevel(), oSGameReportLevel::Warn);
	EXPECT_EQ(report.GetEntries()[0]->GetObject(), &missing);
	m_pRun->Start();
	EXPECT_EQ(plays.GetInstances().GetLength(), 1u);
	EXPECT_TRUE(missing.GetInstances().IsEmpty()) << "an unresolved event plays nothing";
	EXPECT_EQ(Live(), 1);
	Frames(3);
	EXPECT_GT(oFModTest::Rms(Run(0.05), 0, oFModTest::Frames(0.05)), 0.0) << "the object is heard";
}

TEST_F(FModEventGo, TheComponentPlaysAtItsOwnerOnlyWhenAsked)
{
	// The owner gets an id that does not resolve and is never started, so the instances counted
	// below are the component's own.
	oCBasicFModEventGo& owner = AddBasic("Owner", oCVec3(2.f, 0.f, 0.f), 99);
	m_pCpt = std::make_unique<oCFModEventGoCpt>();
	oCFModEventGoCpt& quiet = *m_pCpt;
	SetEvent(quiet.m_oEvent, c_uLoop);
	owner.AddExistingComponent(quiet, oCTStrLiteral<char>("Quiet"));
	AddLevel();
	m_pRun->Start();
	EXPECT_TRUE(quiet.GetInstances().IsEmpty()) << "without play-on-start nothing plays";
	// The position comes from the caller here, not from the owner, which stands at x = 2.
	quiet.StartNewInstance(oCVec3(0.f, 1.f, 0.f));
	quiet.StartNewInstance(oCVec3(0.f, 1.f, 0.f));
	ASSERT_EQ(quiet.GetInstances().GetLength(), 2u);
	quiet.UpdateAllInstances3d(oCVec3(0.f, 2.f, 0.f));
	EXPECT_EQ(Where(*quiet.GetInstances()[1]), oCVec3(0.f, 2.f, 0.f));
	quiet.StopAllInstances(false);
	Frames(12);
	EXPECT_TRUE(quiet.GetInstances().IsEmpty());
	m_pRun->Stop();

	// The flag changes between two runs, so the same component shows both behaviours without being
	// built again.
	quiet.m_bPlayOnStart = true;
	m_pRun->Start();
	ASSERT_EQ(quiet.GetInstances().GetLength(), 1u);
	EXPECT_EQ(Where(*quiet.GetInstances()[0]), owner.GetPos()) << "at the owner's position";
	m_pRun->Stop();
	EXPECT_TRUE(quiet.GetInstances().IsEmpty());
	for (bool binary : {false, true})
	{
		oCFModEventGoCpt back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(quiet, binary), binary));
		EXPECT_TRUE(back.m_bPlayOnStart);
		EXPECT_EQ(back.m_oEvent.GetEventId(), quiet.m_oEvent.GetEventId());
	}
}
