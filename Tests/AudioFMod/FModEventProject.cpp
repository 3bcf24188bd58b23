// Bank sets: the file format from hand-typed files (LF and CRLF), what a
// load takes and refuses, look-ups by path and id with the voice language
// swapped in, the running index, the instance pools, and unloading one set
// among others.

#include "FModEventsFixture.h"

using namespace oFModTest;

namespace
{
	// Listens to the two signals of the bank sets; a test connects the handler it needs. The
	// signals belong to the class and not to one set, so they outlive a test's local listener and
	// it has to be removed again. The bank count is taken inside the unloading notice, which shows
	// whether the banks are still there at that moment.
	struct oSSignalCount
	{
		void Loaded(oCFModEventProject&) { ++m_iLoaded; }
		void Unloading(oCFModEventProject& project) { m_aiBanksAtUnloading.push_back(int(project.GetBanks().GetLength())); }
		int m_iLoaded = 0;
		std::vector<int> m_aiBanksAtUnloading;
	};

	// Gives the paths in the order the set holds its banks. Tests compare the whole list, so a
	// wrong order, a missing bank and a duplicate all show.
	std::vector<std::string> BankPaths(oCFModEventProject const& project)
	{
		std::vector<std::string> paths;
		for (oCAudioBank* bank : project.GetBanks())
			paths.push_back(bank->GetPath());
		return paths;
	}
}

// Has no SetUp of its own: a test writes its banks and sets first, then calls Open with the
// language it needs, and requests the sets after that.
class FModEventProject : public oCFModEventsFixture
{
protected:
	// Bank A: a theme and an English voice line; bank B: a German one.
	void WriteVoiceBanks()
	{
		// hello_EN and hello_DE differ only in the token that a look-up swaps. They sit in
		// separate banks so that a set can have the English line without the German one.
		oSBankDef a = Buses({"bus:/music"});
		a.m_aEvents = {Event("event:/Music/Theme", 10, {"intensity"}), Event("event:/VO/hello_EN", 40)};
		WriteBank("Banks/A.bank", a);
		oSBankDef b;
		b.m_aEvents = {Event("event:/VO/hello_DE", 70)};
		WriteBank("Banks/B.bank", b);
	}
};

// Runs a table of bank set texts through a real load each, with French as the current language.
// Every row checks the banks that came in, the voice token, whether anything was said on the error
// output, and that the banks are gone again after a flush.
TEST_F(FModEventProject, TheFormatFromTypedFiles)
{
	WriteVoiceBanks();
	oSBankDef fr;
	// Just a master bus and no events, which is enough for a bank to load. The same content serves
	// for the [LOC] and the [PLATFORM] rows.
	fr.m_aBuses = {{"bus:/", ""}};
	WriteBank("Banks/MasterFR.bank", fr);
	WriteBank("Banks/Linux x86-64/P.bank", fr);
	Write("Sounds/Banks/Broken.bank", "TBNK not really a bank");
	std::string const folder = Sounds();
	struct oSCase
	{
		char const* m_pWhy;
		std::string m_sText;
		bool m_bLoaded;
		std::vector<std::string> m_asBanks; // below the bank set's folder
		char const* m_pLocSymbol;
		bool m_bSaysWhy; // a refused line or file is said on the error output
	};
	// With French current, Banks\Master[LOC].bank becomes Banks/MasterFR.bank: the backslash turns
	// into a slash and [LOC] into FR. Keys are case-sensitive, so b= counts as an unknown line and
	// is passed over quietly. A set is loaded as soon as one bank is in, so a bad line next to a
	// good one loses only its own bank; with no good line the load fails.
	std::vector<oSCase> const cases = {
		{"two banks, LF", "[BANKSET]\nB=Banks/A.bank\nB=Banks/B.bank\n", true, {"Banks/A.bank", "Banks/B.bank"}, "", false},
		{"two banks, CRLF", "[BANKSET]\r\nB=Banks/A.bank\r\nB=Banks/B.bank\r\n", true, {"Banks/A.bank", "Banks/B.bank"}, "", false},
		{"no line end after the last line", "[BANKSET]\nB=Banks/A.bank", true, {"Banks/A.bank"}, "", false},
		{"\"[BANKSET]\" followed by a blank is no header", "[BANKSET] \nB=Banks/A.bank\n", false, {}, "", true},
		{"the header is case-sensitive", "[bankset]\nB=Banks/A.bank\n", false, {}, "", true},
		{"a header that is not the first line", "\n[BANKSET]\nB=Banks/A.bank\n", false, {}, "", true},
		{"an empty file", "", false, {}, "", true},
		{"a header and nothing else loads nothing", "[BANKSET]\n", false, {}, "", true},
		{"a backslash and [LOC] with French current", "[BANKSET]\r\nB=Banks\\Master[LOC].bank\r\n", true, {"Banks/MasterFR.bank"}, "", false},
		{"[PLATFORM] is this platform", "[BANKSET]\nB=Banks/[PLATFORM]/P.bank\n", true, {"Banks/Linux x86-64/P.bank"}, "", false},
		{"\".\" and \"..\" inside the root resolve", "[BANKSET]\nB=./Banks/../Banks/A.bank\n", true, {"Banks/A.bank"}, "", false},
		{"a bank named twice (French fixed, then [LOC] in French) loads once, quietly", "[BANKSET]\nB=Banks/MasterFR.bank\nB=Banks/Master[LOC].bank\n", true,
			{"Banks/MasterFR.bank"}, "", false},
		{"the last LOCSYMBOL= wins", "[BANKSET]\nLOCSYMBOL=_FR\nB=Banks/A.bank\nLOCSYMBOL=_EN\n", true, {"Banks/A.bank"}, "_EN", false},
		{"comments and other lines are ignored", "[BANKSET]\n; banks\nb=Banks/B.bank\nX=1\n\nB=Banks/A.bank\n", true, {"Banks/A.bank"}, "", false},
		{"a bank that is not one is skipped, the others load", "[BANKSET]\nB=Banks/Broken.bank\nB=Banks/A.bank\n", true, {"Banks/A.bank"}, "", true},
		{"a missing bank is skipped", "[BANKSET]\nB=Banks/Nothing.bank\nB=Banks/MasterFR.bank\n", true, {"Banks/MasterFR.bank"}, "", true},
		{"no bank loaded: the load fails", "[BANKSET]\nB=Banks/Nothing.bank\nB=Banks/Broken.bank\n", false, {}, "", true},
		{"a bank outside the resource root is refused", "[BANKSET]\nB=../../Outside.bank\nB=Banks/A.bank\n", true, {"Banks/A.bank"}, "", true},
		{"only outside banks: nothing loads", "[BANKSET]\nB=Banks/../../../Outside.bank\n", false, {}, "", true},
		{"a line too long for the format is skipped", "[BANKSET]\nB=Banks/" + std::string(1100, 'x') + ".bank\nB=Banks/MasterFR.bank\n", true, {"Banks/MasterFR.bank"}, "", true},
	};
	// The bank outside the root exists: only its place refuses it.
	oSBankDef outside;
	outside.m_aEvents = {Event("event:/Outside", 200)};
	std::vector<uint8_t> const bytes = oAudioTest::BuildBank(outside);
	// Seen from Sounds, ../ is the resource root and ../../ the folder above it, so
	// ../../Outside.bank points at this file. Banks/../../../Outside.bank goes one folder down and
	// three up, and ends at the same place.
	std::ofstream(m_sOutside + "Outside.bank", std::ios::binary).write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
	// Each text gets a file of its own, Case0.bankset and so on, so each request below names a
	// different resource.
	for (size_t i = 0; i < cases.size(); ++i)
		Write("Sounds/Case" + std::to_string(i) + ".bankset", cases[i].m_sText);
	Open(oSLanguage::FR);
	oSSignalCount signals;
	oCFModEventProject::GrabProjectLoadedSignal().Add(&signals, &oSSignalCount::Loaded);
	for (size_t i = 0; i < cases.size(); ++i)
	{
		oSCase const& c = cases[i];
		SCOPED_TRACE(c.m_pWhy);
		signals.m_iLoaded = 0;
		// The capture covers the request alone, so any text in it belongs to this row's load.
		testing::internal::CaptureStderr();
		oCTResourcePtr<oCFModEventProject> project = Project(("Case" + std::to_string(i) + ".bankset").c_str());
		std::string const said = testing::internal::GetCapturedStderr();
		// A refused file still gives a resource; IsReallyLoaded is what tells success from
		// failure.
		ASSERT_TRUE(project);
		EXPECT_EQ(project->IsReallyLoaded(), c.m_bLoaded) << said;
		EXPECT_EQ(signals.m_iLoaded, 1) << "the loaded signal fires after every attempt";
		std::vector<std::string> expected;
		for (std::string const& bank : c.m_asBanks)
			expected.push_back(folder + bank);
		EXPECT_EQ(BankPaths(*project), expected);
		EXPECT_EQ(std::string(project->GetLocSymbol().GetPtr()), c.m_pLocSymbol);
		EXPECT_EQ(!said.empty(), c.m_bSaysWhy) << said;
		// The handle is dropped and flushed in each round, so the next row starts with no banks
		// loaded.
		project.Clear();
		Flush();
		EXPECT_EQ(m_oModule.GetEventSystem()->GetBankCount(), 0) << "a flushed set took its banks";
	}
	oCFModEventProject::GrabProjectLoadedSignal().Remove(&signals, &oSSignalCount::Loaded);
}

TEST_F(FModEventProject, AnOldProjectNameLoadsItsBankSet)
{
	WriteVoiceBanks();
	Write("Sounds/Game.bankset", "[BANKSET]\nB=Banks/A.bank\n");
	Open();
	// Only Game.bankset was written. The old file name is turned into that one, and asking by
	// either name gives the same object.
	oCTResourcePtr<oCFModEventProject> old = Project("Game.fev");
	ASSERT_TRUE(old);
	EXPECT_TRUE(old->IsReallyLoaded());
	EXPECT_EQ(old.Get(), Project("Game.bankset").Get()) << "one resource for both names";
	EXPECT_EQ(old->GetBanks().GetLength(), 1u);
}

// LOCSYMBOL names the token in an event name that stands for the voice language. A look-up swaps
// it for the current language, and falls back when that language has no such event.
TEST_F(FModEventProject, LookUpsByPathAndIdSwapTheVoiceLanguage)
{
	WriteVoiceBanks();
	// Three sets with different gaps: Voices has both lines, English has no German one, and Other
	// uses a token that belongs to no language.
	Write("Sounds/Voices.bankset", "[BANKSET]\nLOCSYMBOL=_EN\nB=Banks/A.bank\nB=Banks/B.bank\n");
	Write("Sounds/English.bankset", "[BANKSET]\nLOCSYMBOL=_EN\nB=Banks/A.bank\n");
	Write("Sounds/Other.bankset", "[BANKSET]\nLOCSYMBOL=_XX\nB=Banks/A.bank\n");
	Open(oSLanguage::DE);
	// Turns a missing event into text, so a failed look-up shows as a readable mismatch and no
	// null pointer is followed.
	auto path = [](oCAudioEventDesc const* d) { return std::string(d ? d->GetPath() : "(none)"); };
	{
		oCTResourcePtr<oCFModEventProject> set = Project("Voices.bankset");
		ASSERT_TRUE(set->IsReallyLoaded());
		// The bare symbol is the token without its underscore: _EN gives EN.
		EXPECT_EQ(std::string(set->GetBareSymbol().GetPtr()), "EN");
		EXPECT_EQ(path(set->FindEventByFullName(oCTStrLiteral<char>("Music/Theme"), false)), "event:/Music/Theme") << "\"event:/\" is put in front";
		EXPECT_EQ(path(set->FindEventByFullName(oCTStrLiteral<char>("event:/Music/Theme"), false)), "event:/Music/Theme");
		// With German current, _EN in the asked name becomes _DE, and event:/VO/hello_DE is found
		// in bank B.
		EXPECT_EQ(path(set->FindEventByFullName(oCTStrLiteral<char>("event:/VO/hello_EN"), false)), "event:/VO/hello_DE") << "German first";
		EXPECT_EQ(path(set->FindEventByUniqueId(UniqueIdOf(40), false)), "event:/VO/hello_DE") << "the same through the id";
		EXPECT_EQ(path(set->FindEventByUniqueId(UniqueIdOf(10), false)), "event:/Music/Theme") << "no token: the id's own event";
		// A language named in the call goes before the current one, which is still German here.
		EXPECT_EQ(path(set->FindEventByFullNameForLanguage(oCTStrLiteral<char>("VO/hello_EN"), false, oCTStrLiteral<char>("EN"))), "event:/VO/hello_EN");
		EXPECT_EQ(set->FindEventByFullName(oCTStrLiteral<char>("Music/Nothing"), false), nullptr);
		EXPECT_EQ(set->FindEventByUniqueId(UniqueIdOf(250), false), nullptr);
		// Id 40 gave the German line a moment ago. The language changes here without a reload, so
		// that earlier answer must not be handed out again for English.
		m_oModule.m_eCurrentLanguage = oSLanguage::EN;
		EXPECT_EQ(path(set->FindEventByUniqueId(UniqueIdOf(40), false)), "event:/VO/hello_EN") << "the bare symbol's language takes the id's event";
	}
	// The handle ended with the block above, and the flush unloads its set. If bank B stayed
	// loaded, its German line could still be found in the next block.
	Flush();
	m_oModule.m_eCurrentLanguage = oSLanguage::DE;
	{
		oCTResourcePtr<oCFModEventProject> set = Project("English.bankset");
		EXPECT_EQ(path(set->FindEventByFullName(oCTStrLiteral<char>("event:/VO/hello_EN"), false)), "event:/VO/hello_EN") << "no German line: English";
		EXPECT_EQ(path(set->FindEventByUniqueId(UniqueIdOf(40), false)), "event:/VO/hello_EN");
	}
	Flush();
	m_oModule.m_eCurrentLanguage = oSLanguage::FR;
	{
		// A token of no language: French, then language 0, English.
		oCTResourcePtr<oCFModEventProject> set = Project("Other.bankset");
		// hello_XX is tried as hello_FR, which no bank has, and then as hello_EN, which bank A
		// has.
		EXPECT_EQ(path(set->FindEventByFullName(oCTStrLiteral<char>("VO/hello_XX"), false)), "event:/VO/hello_EN");
	}
}

// Numbers the events of all loaded banks in one sequence and checks it from both sets, in both
// directions: index to event and event to index.
TEST_F(FModEventProject, TheRunningIndexIsOneOverTwoBankSets)
{
	WriteVoiceBanks();
	// Far more events in one bank than a fixed buffer of 1,024 would hold.
	{
		std::ofstream source(m_sOutside + "Many.banksrc");
		for (int i = 0; i < 1500; ++i)
			source << "event event:/Many/" << i << "\n  bus bus:/\n";
	}
	std::string bytes, error;
	// This bank is cooked from source text instead of being built in memory; if the cook fails,
	// its own error text is shown.
	ASSERT_TRUE(oAudioCookBank((m_sOutside + "Many.banksrc").c_str(), bytes, error)) << error;
	Write("Sounds/Banks/Many.bank", bytes);
	Write("Sounds/One.bankset", "[BANKSET]\nB=Banks/A.bank\n");
	Write("Sounds/Two.bankset", "[BANKSET]\nB=Banks/B.bank\nB=Banks/Many.bank\n");
	Open();
	oCTResourcePtr<oCFModEventProject> one = Project("One.bankset");
	oCTResourcePtr<oCFModEventProject> two = Project("Two.bankset");
	ASSERT_TRUE(one->IsReallyLoaded() && two->IsReallyLoaded());
	std::vector<std::string> seen;
	// The loop has no limit of its own and ends at the first index without an event. Together with
	// the count below, this shows that the numbering has no gaps.
	for (int i = 0;; ++i)
	{
		oCAudioEventDesc* d = one->FindEventByProjectId(i, false);
		if (!d)
			break;
		seen.push_back(d->GetPath());
		EXPECT_EQ(two->FindEventByProjectId(i, false), d) << "one index over every loaded bank";
		EXPECT_EQ(one->FindEventProjectId(d), i);
		EXPECT_EQ(two->FindEventProjectId(d), i);
	}
	// Two events in bank A, one in bank B and 1,500 in the last bank make 1,503. They are numbered
	// in the order the banks were loaded.
	ASSERT_EQ(seen.size(), 1503u);
	EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 3), (std::vector<std::string>{"event:/Music/Theme", "event:/VO/hello_EN", "event:/VO/hello_DE"}));
	EXPECT_EQ(seen.back(), "event:/Many/1499");
	// Bad input has an answer in both directions: a null event gives -1, and the index -1 gives
	// null.
	EXPECT_EQ(one->FindEventProjectId(nullptr), -1);
	EXPECT_EQ(one->FindEventByProjectId(-1, false), nullptr);
}

// Follows pooled wrappers through both ways out: the event ends by itself, or the set unloads
// under it. In both cases the listeners are told true.
TEST_F(FModEventProject, PooledInstancesFreeThemselvesAndStopWhenTheirSetUnloads)
{
	WriteVoiceBanks();
	oSBankDef shot;
	shot.m_aEvents = {Event("event:/Shot", 90)};
	// A track of 0.05 s ends well within the 0.2 s mixed below, while the theme plays on until it
	// is cut.
	shot.m_aEvents[0].m_aTracks = {Track(880.0, false, 0.05)};
	WriteBank("Banks/Shot.bank", shot);
	Write("Sounds/Pools.bankset", "[BANKSET]\nB=Banks/A.bank\nB=Banks/Shot.bank\n");
	Open();
	oCTResourcePtr<oCFModEventProject> set = Project("Pools.bankset");
	oCFModDataDrivenEvent shotEvent, themeEvent;
	shotEvent.SetProject(Ref("Pools.bankset"));
	shotEvent.SetEventId(UniqueIdOf(90));
	shotEvent.Initialize();
	themeEvent.SetProject(Ref("Pools.bankset"));
	themeEvent.SetEventId(UniqueIdOf(10));
	themeEvent.Initialize();
	ASSERT_TRUE(shotEvent.IsResolved() && themeEvent.IsResolved());

	struct oSOwner
	{
		void Finished(oCFModEventInstance&, bool value) { m_abTold.push_back(value); }
		std::vector<bool> m_abTold;
	} owner;
	// A one-shot frees its wrapper when it ends.
	oCFModEvent2dInstance* one = set->Add2dInstance();
	// The set owns the wrapper and frees it once the event has ended, so the pointer is not used
	// after the Run below; the pool count and the owner's list are read instead.
	one->GrabFinishedSignal().Add(&owner, &oSOwner::Finished);
	ASSERT_TRUE(shotEvent.TryStart2dInstance(*one));
	EXPECT_EQ(set->_GetPooledCount(), 1u);
	Run(0.2);
	EXPECT_EQ(set->_GetPooledCount(), 0u);
	EXPECT_EQ(owner.m_abTold, std::vector<bool>{true});

	// Looping ones are cut, and told, when the set unloads; the banks are
	// still there while they are told.
	owner.m_abTold.clear();
	// Holds the set by plain pointer on purpose of counting: a resource pointer here would keep
	// the set loaded, and the Clear below would not unload it.
	struct oSBanksWhenTold
	{
		oCFModEventProject* m_pSet;
		std::vector<unsigned> m_auBanks;
		void Finished(oCFModEventInstance&, bool) { m_auBanks.push_back(m_pSet->GetBanks().GetLength()); }
	} banks{set.Get(), {}};
	for (int i = 0; i < 3; ++i)
	{
		oCFModEvent3dInstance* loop = set->Add3dInstance();
		loop->GrabFinishedSignal().Add(&owner, &oSOwner::Finished);
		loop->GrabFinishedSignal().Add(&banks, &oSBanksWhenTold::Finished);
		ASSERT_TRUE(themeEvent.TryStart3dInstance(*loop, oCVec3(0.0f, 0.0f, 0.0f)));
	}
	Run(0.05);
	EXPECT_EQ(set->_GetPooledCount(), 3u);
	// The references are terminated before the set is dropped, so the three pooled wrappers are
	// what the unload has left to deal with.
	shotEvent.Terminate();
	themeEvent.Terminate();
	set.Clear();
	Flush();
	EXPECT_EQ(owner.m_abTold, (std::vector<bool>{true, true, true}));
	// One entry per wrapper, and both banks, A and Shot, still in the set each time.
	EXPECT_EQ(banks.m_auBanks, (std::vector<unsigned>{2u, 2u, 2u}));
	EXPECT_EQ(m_oModule.GetEventSystem()->_GetInstanceCount(), 3) << "released, freed at the next update";
	Run(0.01);
	EXPECT_EQ(m_oModule.GetEventSystem()->_GetInstanceCount(), 0);
}

// Two sets share one event system. Dropping the German one must take away its own bank and leave
// the music set's bank, its reference and its playing instance untouched.
TEST_F(FModEventProject, UnloadingOneSetLeavesTheOthersPlaying)
{
	WriteVoiceBanks();
	Write("Sounds/Music.bankset", "[BANKSET]\nB=Banks/A.bank\n");
	Write("Sounds/German.bankset", "[BANKSET]\nB=Banks/B.bank\n");
	Open();
	oCTResourcePtr<oCFModEventProject> music = Project("Music.bankset");
	oCTResourcePtr<oCFModEventProject> german = Project("German.bankset");
	oCFModCodeDrivenEvent theme;
	theme.SetProject(Ref("Music.bankset"));
	theme.SetEventId(UniqueIdOf(10));
	theme.Initialize();
	oCFModEvent2dInstance playing;
	ASSERT_TRUE(theme.TryStart2dInstance(playing));

	oSSignalCount signals;
	// Connected after both sets have loaded and removed straight after the flush, so the list
	// holds just the German set's unloading.
	oCFModEventProject::GrabProjectUnloadingSignal().Add(&signals, &oSSignalCount::Unloading);
	german.Clear();
	Flush();
	oCFModEventProject::GrabProjectUnloadingSignal().Remove(&signals, &oSSignalCount::Unloading);
	EXPECT_EQ(signals.m_aiBanksAtUnloading, std::vector<int>{1}) << "the signal comes before the banks go";
	EXPECT_EQ(m_oModule.GetEventSystem()->GetBankCount(), 1) << "only the unloaded set's bank went";
	std::vector<float> const out = Run(0.05);
	EXPECT_TRUE(playing.HasInstance());
	// The test tone has an RMS of about 0.354 at full volume, so a limit of 0.1 tells sound from
	// silence without depending on the exact level.
	EXPECT_GT(Rms(out, 0, out.size() / 2), 0.1) << "the other set's event plays on";
	EXPECT_TRUE(theme.IsResolved());
	theme.Terminate();
}

// The shipped bank set from the build's cook: its banks load, a language
// change reloads the voices, and an English voice line plays in French.
class FModShippedBankSet : public oCFModFixture
{
protected:
	void SetUp() override
	{
		oCFModFixture::SetUp();
		// The archive manager is shut down before the shipped resources are opened as the root, so
		// Tarn.bankset is looked for there and not in the root set up before.
		g_oArchiveManager.ShutDown();
		ASSERT_TRUE(oOpenResourceRoot((std::string(TARN_RESOURCES) + "/").c_str()));
		// English and French are the voice languages entered here. German is left out, which the
		// last test relies on when it expects the English voice for it.
		m_oModule.GrabVoiceLanguages().AddCopy(oSLanguage::EN);
		m_oModule.GrabVoiceLanguages().AddCopy(oSLanguage::FR);
		Start("", true);
		m_oModule.m_eCurrentLanguage = oSLanguage::EN;
	}
	void TearDown() override
	{
		m_oModule.TerminateModule();
		g_oLibraryManager.ShutDown();
		oCFModFixture::TearDown();
	}
	static std::vector<std::string> BankNames(oCFModEventProject const& set)
	{
		// A path ending in /Master.bank gives Master: what follows the last slash, cut at the
		// first dot. Without a slash, find_last_of gives npos and npos + 1 is 0, so a bare file
		// name is kept whole.
		std::vector<std::string> names;
		for (std::string const& path : BankPaths(set))
		{
			std::string const file = path.substr(path.find_last_of('/') + 1);
			names.push_back(file.substr(0, file.find('.')));
		}
		return names;
	}
};

TEST_F(FModShippedBankSet, FrenchReloadsTheVoicesAndTheEnglishLineSpeaksFrench)
{
	oCTResourcePtr<oCFModEventProject> set = oCFModEventProject::Request(oCResourceRef(oCTStrLiteral<char>("Sounds"), oCTStrLiteral<char>("Tarn.bankset")));
	ASSERT_TRUE(set->IsReallyLoaded());
	// At the start only the English voices are loaded; the French bank joins after SetLanguage.
	EXPECT_EQ(BankNames(*set), (std::vector<std::string>{"Master", "Game", "Voices_EN"}));
	EXPECT_EQ(std::string(set->GetLocSymbol().GetPtr()), "_EN");

	oCFModDataDrivenEvent greeting;
	greeting.SetProject(oCResourceRef(oCTStrLiteral<char>("Sounds"), oCTStrLiteral<char>("Tarn.bankset")));
	// The id is computed from the path, so the test needs no id written out and holds as long as
	// the event keeps this path.
	greeting.SetEventId(oFMod::ToUniqueId(oAudioIdFromPath("event:/VO/greeting_EN")));
	greeting.Initialize();
	oCTString<char> name;
	greeting.GetEventFullName(name);
	EXPECT_EQ(std::string(name.GetPtr()), "VO/greeting_EN");
	oCFModEventCategory voices;
	voices.SetName(oCTStrLiteral<char>("voices"));
	ASSERT_TRUE(voices.Initialize());

	// Unlike writing m_eCurrentLanguage directly, as SetUp does, this call reloads the set. The
	// reference and the category above are bound before it, so they show whether bindings survive
	// the reload. The English bank stays in the list beside the French one.
	m_oModule.SetLanguage(oSLanguage::FR);
	EXPECT_EQ(m_oModule.GetCurrentLanguage(), oSLanguage::FR);
	EXPECT_EQ(BankNames(*set), (std::vector<std::string>{"Master", "Game", "Voices_EN", "Voices_FR"}));
	EXPECT_TRUE(set->IsReallyLoaded());
	name.Clear();
	greeting.GetEventFullName(name);
	EXPECT_EQ(std::string(name.GetPtr()), "VO/greeting_FR") << "the bound reference resolved again, in French";
	EXPECT_NE(voices.GetBus(), nullptr) << "the category bound again to the reloaded bus";

	oCFModEvent2dInstance line;
	ASSERT_TRUE(greeting.TryStart2dInstance(line));
	// Mixed directly after the start, so output frame 0 is the beginning of the line; the
	// comparison below depends on that.
	std::vector<float> const out = Run(0.2);
	// The file decoded, resampled from 8 kHz as the mixer steps through it.
	oCAudioSound* decoded = nullptr;
	ASSERT_EQ(m_oModule.GetLowLevel()->CreateSound((std::string(TARN_RESOURCES) + "/Sounds/voice_fr.wav").c_str(), 0, decoded), oEAudioResult::Ok);
	uint32_t frames = 0;
	float const* pcm = decoded->_GetSamples(frames);
	// The step below is worked out for 8,000 Hz, so the file's real rate is checked first.
	ASSERT_EQ(decoded->GetDefaultFrequency(), 8000.0f);
	// How far to move in the file for one output frame. For an output of 48,000 Hz it would be
	// 8000 / 48000 = 1/6, so frame 9 would read at position 1.5.
	float const step = 8000.0f / float(c_iRate);
	double position = 0.0;
	double worst = 0.0;
	size_t const compared = Frames(0.2);
	for (size_t k = 0; k < compared; ++k, position += step)
	{
		size_t const i = size_t(position);
		// The next sample is read as well, so i + 1 must also be inside the file. The assertion
		// ends the test before anything past the end is read.
		ASSERT_LT(i + 1, size_t(frames));
		double const f = position - double(i);
		// A straight line between two neighbours: position 1.5 gives the mean of samples 1 and 2.
		double const expected = pcm[i] + (pcm[i + 1] - pcm[i]) * f;
		// One file sample is expected on both output channels. Keeping the largest difference lets
		// a single check after the loop cover all frames.
		worst = std::max({worst, std::fabs(out[2 * k] - expected), std::fabs(out[2 * k + 1] - expected)});
	}
	EXPECT_LT(worst, 1e-4) << "the mix is the French line";
	// The test created this sound itself, so it gives it back before TearDown ends the module.
	decoded->Release();
	voices.Terminate();
	greeting.Terminate();
}

// A dialogue line names its English voice by id. Whatever language the game
// starts in, that id finds the line's voice in the current language, with
// its own length (the cinematic is retimed to it).
TEST_F(FModShippedBankSet, ALineNamedInEnglishSpeaksTheLanguageTheGameStartsIn)
{
	// The voices differ in length, 2.375 s in English and 2.5 s in French, so the duration shows
	// which one was found independently of the name.
	struct oSCase
	{
		char const* m_pWhy;
		oSLanguage::EType m_eLanguage;
		char const* m_pName;
		float m_fSeconds;
	};
	oSCase const cases[] = {
		{"English: the id's own event", oSLanguage::EN, "VO/CINE_GATE_HAIL_BRA_EN", 2.375f},
		{"French from the start: the English id never seen in this language before", oSLanguage::FR, "VO/CINE_GATE_HAIL_BRA_FR", 2.5f},
		{"German has no voices: English", oSLanguage::DE, "VO/CINE_GATE_HAIL_BRA_EN", 2.375f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_pWhy);
		// Written before the set is requested, so the set loads in this language from the start
		// and no change of language takes place.
		m_oModule.m_eCurrentLanguage = c.m_eLanguage;
		{
			oCFModDataDrivenEvent line;
			line.SetProject(oCResourceRef(oCTStrLiteral<char>("Sounds"), oCTStrLiteral<char>("Tarn.bankset")));
			line.SetEventId(oFMod::ToUniqueId(oAudioIdFromPath("event:/VO/CINE_GATE_HAIL_BRA_EN")));
			line.Initialize();
			oCTString<char> name;
			line.GetEventFullName(name);
			EXPECT_EQ(std::string(name.GetPtr()), c.m_pName);
			EXPECT_FLOAT_EQ(line.GetInformativeDuration(), c.m_fSeconds);
			line.Terminate();
		}
		// By now the reference is terminated and destroyed, so the set can be unloaded. Without
		// the flush the next row could meet banks and look-ups left from the previous language.
		g_oFModEventProjectLibrary.FlushFileResources();
	}
}
