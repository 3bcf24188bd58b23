// Event categories: names, binding to buses as bank sets load and unload,
// mix setups heard in the mix, the defaults without a bus, and the editor's
// labels.

#include "FModEventsFixture.h"

using namespace oFModTest;

// Keeps the buses apart from the event that plays through one of them: the Master set brings
// bus:/music and bus:/sfx, the Game set an event sent to bus:/music. SetUp loads neither, so a
// test can watch a category before, while and after its bus exists.
class FModEventCategory : public oCFModEventsFixture
{
protected:
	void SetUp() override
	{
		oCFModEventsFixture::SetUp();
		WriteBank("Banks/Master.bank", Buses({"bus:/music", "bus:/sfx"}));
		oSBankDef game;
		game.m_aEvents = {Event("event:/Theme", 50)};
		// This bus is not in the event's own bank, so the test that listens to the event loads
		// both sets, Master first.
		game.m_aEvents[0].m_sBus = "bus:/music";
		WriteBank("Banks/Game.bank", game);
		Write("Sounds/Master.bankset", "[BANKSET]\nB=Banks/Master.bank\n");
		Write("Sounds/Game.bankset", "[BANKSET]\nB=Banks/Game.bank\n");
		Open();
	}
};

TEST_F(FModEventCategory, Names)
{
	struct oSCase
	{
		char const* m_pName;
		bool m_bValid;
	};
	// master stands for the master bus and can't have anything below it, so master/x is refused.
	// masterx is an ordinary name, and in a/master/x the word isn't in first place. Empty names
	// and names that end in a slash are refused too.
	oSCase const cases[] = {
		{"master", true},
		{"masterx", true},
		{"master/x", false},
		{"music", true},
		{"bus:/music", true},
		{"music/", false},
		{"", false},
		{"/", false},
		{"a/master/x", true},
	};
	for (oSCase const& c : cases)
		EXPECT_EQ(oCFModEventCategory::IsValidName(oCTStr<char>(c.m_pName)), c.m_bValid) << '"' << c.m_pName << '"';
}

// A failed Initialize still leaves the category listening: music has no bus at first and gets one
// when the Master set loads, with no second call. Terminate is what ends this.
TEST_F(FModEventCategory, ACategoryBindsWhenItsBankLoadsAndLetsGoWhenItGoes)
{
	oCFModEventCategory music, master, invalid;
	music.SetName(oCTStrLiteral<char>("music"));
	master.SetName(oCTStrLiteral<char>("master"));
	invalid.SetName(oCTStrLiteral<char>("master/music"));
	EXPECT_FALSE(music.Initialize()) << "no bank yet";
	EXPECT_FALSE(invalid.Initialize());
	// The colour shows the state of the name: orange and red before any bus is there, blue for
	// master even without a bus, and dark green once bound.
	EXPECT_TRUE(_oCFModEventCategoryGetNameColor(music) == oColors::Orange) << "valid, no bus";
	EXPECT_TRUE(_oCFModEventCategoryGetNameColor(invalid) == oColors::Red);
	EXPECT_TRUE(_oCFModEventCategoryGetNameColor(master) == oColors::Blue);

	oCTResourcePtr<oCFModEventProject> set = Project("Master.bankset");
	ASSERT_TRUE(set->IsReallyLoaded());
	EXPECT_NE(music.GetBus(), nullptr) << "bound on the loaded signal";
	EXPECT_TRUE(std::string(music.GetBus()->GetPath()) == "bus:/music");
	EXPECT_TRUE(_oCFModEventCategoryGetNameColor(music) == oColors::DarkGreen);
	EXPECT_EQ(invalid.GetBus(), nullptr);
	// master wasn't initialized before the load, so it binds here directly, while music was bound
	// by the signal.
	ASSERT_TRUE(master.Initialize());
	EXPECT_TRUE(std::string(master.GetBus()->GetPath()) == "bus:/") << "master is the master bus";

	// Renamed while bound: the new name's bus, or none.
	music.SetName(oCTStrLiteral<char>("bus:/sfx"));
	EXPECT_TRUE(std::string(music.GetBus()->GetPath()) == "bus:/sfx");
	music.SetName(oCTStrLiteral<char>("music/"));
	EXPECT_EQ(music.GetBus(), nullptr);
	music.SetName(oCTStrLiteral<char>("music"));
	ASSERT_NE(music.GetBus(), nullptr);

	// Its bank set unloads: unbound, defaults; it loads again: bound again.
	set.Clear();
	// The flush makes the unload happen now, so the checks that follow see its effect.
	Flush();
	EXPECT_EQ(music.GetBus(), nullptr);
	EXPECT_EQ(master.GetBus(), nullptr);
	set = Project("Master.bankset");
	EXPECT_NE(music.GetBus(), nullptr);
	EXPECT_NE(master.GetBus(), nullptr);
	music.Terminate();
	master.Terminate();
	invalid.Terminate();
	// The set goes and comes back so that a new loaded signal fires after the Terminate calls.
	// Without it the last check would only see what Terminate left behind.
	set.Clear();
	Flush();
	set = Project("Master.bankset");
	EXPECT_EQ(music.GetBus(), nullptr) << "a terminated category listens no more";
}

// The steps build on one another: the volume of 0.25 from the first setup and the mute from the
// second stay in place, and later checks read them back. Reordering them changes the expected
// values.
TEST_F(FModEventCategory, SetupsAppliedToABus)
{
	oCTResourcePtr<oCFModEventProject> master = Project("Master.bankset");
	oCTResourcePtr<oCFModEventProject> game = Project("Game.bankset");
	oCFModCodeDrivenEvent theme;
	theme.SetProject(Ref("Game.bankset"));
	theme.SetEventId(UniqueIdOf(50));
	theme.Initialize();
	oCFModEventCategory music;
	music.SetName(oCTStrLiteral<char>("music"));
	ASSERT_TRUE(music.Initialize());

	oCFModEvent2dInstance playing;
	ASSERT_TRUE(theme.TryStart2dInstance(playing));
	std::vector<float> out = Run(0.05);
	double const full = Rms(out, Frames(0.02), Frames(0.05));
	EXPECT_NEAR(full, 0.5 / std::sqrt(2.0), 0.01);

	music.ApplySetup(oCFModEventCategorySetup(0.25f));
	EXPECT_EQ(music.GetVolume(), 0.25f);
	out = Run(0.05);
	// Full level is 0.5 / sqrt(2), about 0.354, and a quarter of that is about 0.088. The
	// tolerance of 0.01 is far smaller than the drop between them.
	EXPECT_NEAR(Rms(out, Frames(0.02), Frames(0.05)), full * 0.25, 0.01) << "volume 0.25 heard";

	oCFModEventCategorySetup mute;
	// Applying the volume is on by default and has to be turned off, or the default of 1 would
	// replace the 0.25. m_bMute is already true by default, so its apply flag alone is enough to
	// mute.
	mute.m_bApplyVolume = false;
	mute.m_bApplyMute = true;
	music.ApplySetup(mute);
	EXPECT_TRUE(music.GetMuted());
	EXPECT_EQ(music.GetVolume(), 0.25f) << "the volume was not asked";
	out = Run(0.05);
	EXPECT_LT(Rms(out, Frames(0.02), Frames(0.05)), 1e-4);

	oCFModEventCategorySetup nothing;
	nothing.m_bApplyVolume = false;
	// A value without its apply flag must be passed over: this 0 would silence the bus if it were
	// used.
	nothing.m_fVolume = 0.0f;
	music.ApplySetup(nothing);
	// Each variable starts at something other than the expected result, so a written value can be
	// told from one left alone. The pitch is the one that keeps its start value, 7.
	bool muted = false, paused = true;
	float volume = -1.0f, pitch = 7.0f;
	music.CollectSetup(muted, paused, volume, pitch);
	EXPECT_TRUE(muted);
	EXPECT_FALSE(paused);
	EXPECT_EQ(volume, 0.25f);
	EXPECT_EQ(pitch, 7.0f) << "the pitch is not written";

	oCFModEventCategorySetup pause;
	pause.m_bApplyVolume = false;
	pause.m_bApplyPause = true;
	music.ApplySetup(pause);
	EXPECT_TRUE(music.GetPause());

	oCFModEventCategorySetup stop;
	// This flag acts by itself, with no apply flag beside it. The bus is still muted and paused at
	// this point, and the wrapper loses its instance all the same.
	stop.m_bStopAllEvents = true;
	stop.m_bApplyVolume = false;
	music.ApplySetup(stop);
	Run(0.02);
	EXPECT_FALSE(playing.HasInstance()) << "stopped at once, told at the next update";
	theme.Terminate();
	music.Terminate();
}

TEST_F(FModEventCategory, WithoutABusTheDefaults)
{
	oCFModEventCategory lost;
	lost.SetName(oCTStrLiteral<char>("nowhere"));
	lost.Initialize();
	// Without a bus the setters can be called but show no effect: the getters go on answering 1,
	// not muted and not paused, instead of the values given here.
	lost.SetVolume(0.5f);
	lost.SetMuted(true);
	lost.SetPaused(true);
	lost.StopAllEvents(true);
	lost.ApplySetup(oCFModEventCategorySetup(0.1f));
	EXPECT_EQ(lost.GetVolume(), 1.0f);
	EXPECT_FALSE(lost.GetMuted());
	EXPECT_FALSE(lost.GetPause());
	// These start values differ from the defaults, so finding them unchanged shows that
	// CollectSetup left them alone and didn't fill in defaults.
	bool muted = true, paused = true;
	float volume = 3.0f, pitch = 3.0f;
	lost.CollectSetup(muted, paused, volume, pitch);
	EXPECT_TRUE(muted && paused && volume == 3.0f) << "nothing written";
	lost.Terminate();
}

// Checks plain values and labels only, so it needs no fixture, bank files or running module.
TEST(FModEventCategorySetup, DefaultsClampsAndLabels)
{
	oCFModEventCategorySetup const setup;
	EXPECT_FALSE(setup.m_bStopAllEvents);
	EXPECT_FALSE(setup.m_bApplyMute);
	EXPECT_TRUE(setup.m_bMute);
	EXPECT_FALSE(setup.m_bApplyPause);
	EXPECT_TRUE(setup.m_bPause);
	EXPECT_FALSE(setup.m_bApplyPitch);
	EXPECT_EQ(setup.m_fPitch, 1.0f);
	EXPECT_TRUE(setup.m_bApplyVolume);
	EXPECT_EQ(setup.m_fVolume, 1.0f);
	// The constructor limits the volume to 0 to 1: 1.5 becomes 1, -0.5 becomes 0 and 0.25 passes
	// unchanged.
	EXPECT_EQ(oCFModEventCategorySetup(1.5f).m_fVolume, 1.0f);
	EXPECT_EQ(oCFModEventCategorySetup(-0.5f).m_fVolume, 0.0f);
	EXPECT_EQ(oCFModEventCategorySetup(0.25f).m_fVolume, 0.25f);

	EXPECT_TRUE(oFMod::GetRolloffModeLabel(0x200000) == oCTStrLiteral<char>("Linear"));
	EXPECT_TRUE(oFMod::GetRolloffModeLabel(0x400000) == oCTStrLiteral<char>("Linear-square"));
	EXPECT_TRUE(oFMod::GetRolloffModeLabel(0x4000000) == oCTStrLiteral<char>("Custom"));
	EXPECT_TRUE(oFMod::GetRolloffModeLabel(0x100000) == oCTStrLiteral<char>("Inverse"));
	EXPECT_TRUE(oFMod::GetSpeakerModeLabel(3) == oCTStrLiteral<char>("FMOD_SPEAKERMODE_STEREO"));
	EXPECT_TRUE(oFMod::GetSpeakerModeLabel(8) == oCTStrLiteral<char>("FMOD_SPEAKERMODE_7POINT1POINT4"));
	// A mode without a label gives an empty string.
	EXPECT_TRUE(oFMod::GetSpeakerModeLabel(9).IsEmpty());
	EXPECT_TRUE(oFMod::DefaultPitchUnit.GetSymbol() == oCTStrLiteral<char>("t"));
	EXPECT_TRUE(oFMod::DefaultPitchUnit.GetLabel() == oCTStrLiteral<char>("tones"));
	EXPECT_TRUE(oFMod::DefaultPitchUnit.GetDimension()->GetName() == oCTStrLiteral<char>("Pitch"));
}
