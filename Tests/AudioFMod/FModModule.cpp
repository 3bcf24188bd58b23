// The audio module's start-up, drivers, mix file, listener, volumes and
// language change, on the runtime's buffer output.

#include "FModTestModule.h"

#include "AudioRuntime/oAudioEvents.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Platform/oMac.h"

#include "Support/TestHooks.h"
#include "Kernel/Runtime/oStartupOrder.h"

#include <SDL.h>

using namespace oFModTest;

// The class registry, for the module's own class.
static ::testing::Environment* const g_pFModModuleHooks = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst));

// The fixture's SetUp fills the seam but does not start the module, so a test here must set
// drivers, version or failures on m_oSeam first and then call Start itself. A test that forgets
// Start works on a module with no system behind it.
class FModModule : public oCFModFixture
{
};

// Walks start-up through its failure points. The seam records a trace entry at each stage, and the
// test compares the whole list, so an extra, absent or reordered stage fails as surely as a wrong
// ending.
TEST_F(FModModule, StartUpTracesAndEveryStopLeavesItSilent)
{
	struct oSCase
	{
		char const* m_pWhy;
		bool m_bEvents;
		int m_iFailAtStep;
		uint32_t m_uVersion;
		int m_iRefusals;
		bool m_bNoDrivers;
		// The stages in the order they must be reached. The last entry is where start-up ended,
		// and "step" there means that it got through, so a new row needs at least one entry.
		std::vector<std::string> m_asTrace;
	};
	// A format refusal shows how to read the rows. One refusal gives "system", "stereo retry",
	// "init", "step", because the second attempt is accepted. Two refusals end at "init": that
	// stage is entered and traced, and then start-up stops.
	std::vector<oSCase> const cases = {
		{"bare system", false, 0, 0, 0, false, {"system", "init", "step"}},
		{"event system", true, 0, 0, 0, false, {"events", "step"}},
		{"events refused: a bare system instead", true, 3, 0, 0, false, {"system", "init", "step"}},
		{"a version below the minimum", false, 0, 0x00010100, 0, false, {"system", "version"}},
		{"a version below the minimum, with events", true, 0, 0x00010100, 0, false, {"events", "version"}},
		{"the callback fails, with events", true, 5, 0, 0, false, {"events", "callback"}},
		{"the driver count fails, with events", true, 6, 0, 0, false, {"events", "driver count"}},
		{"no output driver", false, 0, 0, 0, true, {"system", "no output driver"}},
		{"a format refused once retries in stereo", false, 0, 0, 1, false, {"system", "stereo retry", "init", "step"}},
		{"a format refused twice stops", false, 0, 0, 2, false, {"system", "stereo retry", "init"}},
	};
	for (oSCase const& c : cases)
	{
		// Each row needs a module with no state from the row before, so the fixture's member is
		// shut down, destroyed and built again in place. The placement new must follow the
		// explicit destructor call directly, because TearDown and the fixture's own destructor
		// still use this object afterwards.
		m_oModule.TerminateModule();
		m_oModule.~oCFModModule();
		new (&m_oModule) oCFModModule();
		// The seam belongs to the fixture and outlives the rebuilt module, so its trace and its
		// settings are reset by hand. This has to come before Start, which hands the seam to the
		// module and runs the stages.
		m_oSeam.m_asTrace.clear();
		m_oSeam.m_iFailAtStep = c.m_iFailAtStep;
		m_oSeam.m_uVersion = c.m_uVersion;
		m_oSeam.m_iFormatRefusals = c.m_iRefusals;
		m_oSeam.m_asDrivers = c.m_bNoDrivers ? std::vector<std::string>{} : std::vector<std::string>{"Speakers"};
		Start("", c.m_bEvents);
		EXPECT_EQ(m_oSeam.m_asTrace, c.m_asTrace) << c.m_pWhy;
		// The expected state is derived from the trace and not listed per row: a start-up that
		// ends in "step" must be scheduled and usable, and one that ends elsewhere must be
		// neither.
		bool const runs = c.m_asTrace.back() == "step";
		EXPECT_EQ(m_oModule.IsStepScheduled(), runs) << c.m_pWhy;
		EXPECT_EQ(m_oModule.IsUsable(), runs) << c.m_pWhy;
		if (!runs)
		{
			// A stop halfway, for instance after "events", has already made a system. The null
			// pointers show that the module does not go on offering it after the failure.
			EXPECT_EQ(m_oModule.GetLowLevel(), nullptr) << c.m_pWhy << ": what it made is released";
			EXPECT_EQ(m_oModule.GetEventSystem(), nullptr) << c.m_pWhy;
			EXPECT_EQ(m_oModule.GetMasterEventCategory(), nullptr) << c.m_pWhy;
		}
		// The flag tells a machine with no output from other failures, so it must stay false in
		// the rows that stop for a different reason.
		EXPECT_EQ(m_oModule.HasNoOutputDriver(), c.m_bNoDrivers) << c.m_pWhy;
	}
}

// With no driver, content still has to load without errors, so the loads report success although
// no device object exists behind them. The absence shows up at the play, which leaves the instance
// without a channel and not playing.
TEST_F(FModModule, WithoutADriverLoadsSucceedAndPlaysGetNoChannel)
{
	// The driver list must be empty before Start, because start-up is where the module decides
	// that there is no output.
	m_oSeam.m_asDrivers.clear();
	Start();
	ASSERT_TRUE(m_oModule.HasNoOutputDriver());
	oCSound sound;
	EXPECT_TRUE(Load(sound, Tone("a.wav", 440.0, 0.1)));
	// Load returned true with a null device, so code that uses m_pDevice after a successful load
	// has to check the pointer. The helper's wait loop does so too.
	EXPECT_EQ(sound.m_pDevice, nullptr);
	oCMusic music;
	EXPECT_TRUE(m_oModule._LoadMusic(music));
	oCSoundInstance instance(sound);
	instance.Play2d();
	EXPECT_EQ(instance.m_pChannel, nullptr);
	EXPECT_FALSE(instance.m_bPlaying);
}

// Both spellings of the switch must turn sound off. Loads still succeed, as they do without a
// driver, while plays and the spectrum are refused.
TEST_F(FModModule, NoSoundGatesEveryOperation)
{
	for (char const* arg : {"-nosound", "-nosound=1"})
	{
		char const* argv[] = {"TarnGame", arg};
		// The command line is not passed to the module. Constructing it is what lets Start see the
		// switch, so it must come before Start.
		oCCommandLine cmd(2, argv);
		// The same module object is started again for the second spelling, so the earlier run is
		// ended first. On the first pass this also runs on a module that was not started yet.
		m_oModule.TerminateModule();
		Start();
		EXPECT_TRUE(m_oModule.IsSoundOff()) << arg;
		EXPECT_FALSE(m_oModule.IsStepScheduled()) << arg;
		oCSound sound;
		EXPECT_TRUE(Load(sound, Tone("a.wav", 440.0, 0.1))) << arg;
		oCSoundInstance instance(sound);
		instance.Play2d();
		EXPECT_EQ(instance.m_pChannel, nullptr) << arg;
		// The buffer argument is null too, so the refusal has to come before any band is written.
		EXPECT_FALSE(m_oModule.GetChannelSpectrum(nullptr, nullptr)) << arg;
	}
}

// The configured text is searched for inside the driver names, with case respected. "Headset"
// occurs in "USB Headset Pro", which is index 1, while "headset" occurs in no name and leaves the
// default, index 2.
TEST_F(FModModule, TheDeviceTextChoosesADriver)
{
	struct oSCase
	{
		char const* m_pWhy;
		char const* m_pDevice;
		int m_iDriver;
	};
	oSCase const cases[] = {
		{"a substring of the second driver's name", "Device = Headset", 1},
		{"no match keeps the default", "Device = Bluetooth", 2},
		{"an empty text chooses driver 0", "", 0},
		{"names are compared with their case", "Device = headset", 2},
	};
	for (oSCase const& c : cases)
	{
		m_oModule.TerminateModule();
		// The default is 2 so that it differs from the matches expected in the table, 1 and 0;
		// with an equal default a failed match would look like a good one. The chosen driver goes
		// back to -1 so that the previous row's choice cannot pass for this one's.
		m_oSeam.m_iDefaultDriver = 2;
		m_oSeam.m_iChosenDriver = -1;
		Start(c.m_pDevice);
		EXPECT_EQ(m_oModule.GetCurrentDriver(), c.m_iDriver) << c.m_pWhy;
	}
	EXPECT_EQ(m_oModule.GetDriversCount(), 4);
	// Unlike the device text in the configuration, this look-up wants the complete name: "HDMI
	// Monitor" gives 2, but its beginning "HDMI" gives -1.
	EXPECT_EQ(m_oModule.FindDriverIndexByName(oCTStrLiteral<char>("HDMI Monitor")), 2);
	EXPECT_EQ(m_oModule.FindDriverIndexByName(oCTStrLiteral<char>("HDMI")), -1) << "by the whole name";
	// The string starts with some text so that appending can be told from overwriting. The call
	// with index 9 then has to leave it as it was.
	oCTString<char> name("> ");
	m_oModule.GetDriverName(1, name);
	EXPECT_STREQ(name.GetPtr(), "> USB Headset Pro") << "appended";
	m_oModule.GetDriverName(9, name);
	EXPECT_STREQ(name.GetPtr(), "> USB Headset Pro") << "out of range: nothing";
}

// The driver name is matched after it was copied into the fixed buffer, so text beyond the cut
// cannot select a driver.
TEST_F(FModModule, ADriverNameLongerThanItsBufferIsCut)
{
	// The name has 307 characters, and the word that the configuration looks for begins at
	// character 301. The buffer keeps 127 characters and the terminator, all of them "x", so
	// "Headset" is lost.
	m_oSeam.m_asDrivers = {std::string(300, 'x') + "Headset"};
	Start("Device = Headset");
	oCFModDriverInfo info;
	ASSERT_TRUE(m_oModule.GetDriverInfo(0, info));
	EXPECT_EQ(info.m_uNameLength, 127u);
	EXPECT_EQ(std::string(info.m_acName), std::string(127, 'x'));
	EXPECT_EQ(m_oModule.GetCurrentDriver(), 0) << "the cut name no longer matches: the default stays";
	// With a single driver, index 1 is the first one out of range.
	EXPECT_FALSE(m_oModule.GetDriverInfo(1, info));
}

// Start reads "oFMod.ini" from the resource root. Keys that the file leaves out keep the runtime's
// values, and a file that cannot be parsed must not keep the module from starting.
TEST_F(FModModule, TheMixFileSetsTheMasterCompressor)
{
	struct oSCase
	{
		char const* m_pWhy;
		char const* m_pFile; // null: no file
		bool m_bCompressor;
		float m_fAttack;
	};
	// A default-constructed parameter block holds the runtime's own settings, so the comparison
	// keeps working when those defaults change.
	oSAudioCompressor const defaults;
	oSCase const cases[] = {
		{"no file, no compressor", nullptr, false, 0.0f},
		{"Active 1 with only Attack", "[MasterCompressorDsp]\nActive = 1\nAttack = 10\n", true, 10.0f},
		{"a malformed file keeps the defaults", "[MasterCompressorDsp\nActive = one\n", false, 0.0f},
	};
	for (oSCase const& c : cases)
	{
		m_oModule.TerminateModule();
		// The rows share one directory, so an earlier row's file is removed; otherwise a row with
		// a null m_pFile could still find one.
		std::remove((m_sRoot + "oFMod.ini").c_str());
		// The stream is a temporary that closes at the end of its statement, which puts the text
		// on disk before Start reads it.
		if (c.m_pFile)
			std::ofstream(m_sRoot + "oFMod.ini") << c.m_pFile;
		Start();
		ASSERT_TRUE(m_oModule.IsUsable()) << c.m_pWhy;
		oCAudioDsp* comp = m_oModule.GetMasterCompressor();
		// Presence is asserted before the parameters are read, so the skip below is taken just by
		// rows that expect no compressor.
		ASSERT_EQ(comp != nullptr, c.m_bCompressor) << c.m_pWhy;
		if (!comp)
			continue;
		oSAudioCompressor now;
		comp->GetCompressor(now);
		EXPECT_EQ(now.m_fAttackMs, c.m_fAttack) << c.m_pWhy;
		// The file named Attack alone, so threshold, release and make-up must still equal the
		// defaults while the attack is 10.
		EXPECT_EQ(now.m_fThresholdDb, defaults.m_fThresholdDb) << c.m_pWhy << ": the runtime's own";
		EXPECT_EQ(now.m_fReleaseMs, defaults.m_fReleaseMs) << c.m_pWhy;
		EXPECT_EQ(now.m_fMakeupDb, defaults.m_fMakeupDb) << c.m_pWhy;
		EXPECT_FALSE(comp->GetBypass()) << c.m_pWhy;
	}
	// "Active" 0 bypasses the compressor there is.
	std::ofstream(m_sRoot + "off.ini") << "[MasterCompressorDsp]\nActive = 0\n";
	oCConfigFile off;
	ASSERT_TRUE(off.Open(oCTStr<char>((m_sRoot + "off.ini").c_str())));
	// The last row left the module running without a compressor, so adding one succeeds here.
	// Adding it before the mix file is applied matters, because "Active" 0 bypasses an existing
	// compressor and the next check dereferences it.
	ASSERT_TRUE(m_oModule.AddMasterCompressorDsp());
	m_oModule.ApplyMixFile(off);
	EXPECT_TRUE(m_oModule.GetMasterCompressor()->GetBypass());
}

// Compares the loudness of the same looping tone before and after the compressor joins the running
// mix.
TEST_F(FModModule, TheCompressorLowersALoudMix)
{
	Start();
	oCSound sound;
	ASSERT_TRUE(Load(sound, Tone("loud.wav", 440.0, 1.0, 0.9), 0x61));
	oCSoundInstance instance(sound);
	instance.SetLoopCount(-1);
	instance.Play2d();
	ASSERT_TRUE(instance.m_bPlaying);
	// Both measurements use the last 0.1 s of their own 0.3 s run, so the start of the tone and
	// the compressor's attack are over by then.
	double const open = Rms(Run(0.3), Frames(0.2), Frames(0.3));
	ASSERT_TRUE(m_oModule.AddMasterCompressorDsp());
	// A second add is refused and leaves the first compressor in place, so the parameters set next
	// go to that one.
	EXPECT_FALSE(m_oModule.AddMasterCompressorDsp()) << "one compressor";
	ASSERT_TRUE(m_oModule.SetMasterCompressorDspParameters(-24.0f, 1.0f, 50.0f, 0.0f));
	double const pressed = Rms(Run(0.3), Frames(0.2), Frames(0.3));
	// At ratio 4, 18 dB over the threshold comes out as 4.5 dB over, which is 13.5 dB less or a
	// factor of about 0.21. The limit of 0.5 leaves room for the attack and for level detection.
	EXPECT_LT(pressed, open * 0.5) << "about 18 dB over the threshold at ratio 4";
}

// The module removes from the up vector the part that lies along forward, then normalises the
// rest. For forward (0, 0, -1) and up (0, h, -h) the shared part is h, the remainder is (0, h, 0),
// and the result is (0, 1, 0). When both vectors are equal nothing remains to normalise, and the
// given up is expected back.
TEST_F(FModModule, TheListenerUpIsMadePerpendicular)
{
	Start();
	struct oSCase
	{
		char const* m_pWhy;
		oCVec3 m_vForward, m_vUp, m_vExpected;
	};
	float const h = std::sqrt(0.5f);
	oSCase const cases[] = {
		{"forward equal to up", {0, 1, 0}, {0, 1, 0}, {0, 1, 0}},
		{"a leaning up is corrected", {0, 0, -1}, {0, h, -h}, {0, 1, 0}},
		{"perpendicular vectors pass unchanged", {1, 0, 0}, {0, 0, 1}, {0, 0, 1}},
	};
	for (oSCase const& c : cases)
	{
		m_oModule.Set3dListenner(oCVec3(1, 2, 3), c.m_vForward, c.m_vUp, oCVec3(0, 0, 0));
		// The components are compared with a tolerance because the correction goes through a
		// square root in float.
		EXPECT_NEAR(m_oModule.m_vListenerUp.m_fX, c.m_vExpected.m_fX, 1e-5f) << c.m_pWhy;
		EXPECT_NEAR(m_oModule.m_vListenerUp.m_fY, c.m_vExpected.m_fY, 1e-5f) << c.m_pWhy;
		EXPECT_NEAR(m_oModule.m_vListenerUp.m_fZ, c.m_vExpected.m_fZ, 1e-5f) << c.m_pWhy;
		EXPECT_EQ(m_oModule.m_vListenerPosition.m_fZ, 3.0f) << c.m_pWhy;
	}
}

// The listener's right is forward x up. For (0, 0, -1) and (0, 1, 0) that is (1, 0, 0), the side
// of the source at x = 5. With forward (0, 0, 1) it is (-1, 0, 0), so the unmoved source changes
// sides.
TEST_F(FModModule, AListenerTurnedAroundHearsASoundOnItsOtherSide)
{
	Start("", true);
	oCSound sound;
	ASSERT_TRUE(Load(sound, Tone("hum.wav", 300.0, 1.0), 0x41));
	oC3dSoundInstance instance(sound);
	instance.Init3d(oCTResourcePtr<oCSound>(&sound), 1.0f, 1.0f, 100.0f, oCVec3(5, 0, 0), oCVec3());
	instance.SetLoopCount(-1);
	instance.Play3d();
	ASSERT_TRUE(instance.m_bPlaying);
	// Renders 0.2 s and returns right minus left, summed over absolute samples, so a positive
	// value means louder on the right. The first half is skipped to let a listener change settle.
	// Run also steps the module, so each call hears the listener set just before it.
	auto side = [&]() {
		std::vector<float> out = Run(0.2);
		double l = 0.0, r = 0.0;
		for (size_t i = Frames(0.1); i < Frames(0.2); ++i) l += std::fabs(out[2 * i]), r += std::fabs(out[2 * i + 1]);
		return r - l;
	};
	m_oModule.Set3dListenner(oCVec3(), oCVec3(0, 0, -1), oCVec3(0, 1, 0), oCVec3());
	EXPECT_GT(side(), 0.0) << "facing -z, +x is on the right";
	m_oModule.Set3dListenner(oCVec3(), oCVec3(0, 0, 1), oCVec3(0, 1, 0), oCVec3());
	EXPECT_LT(side(), 0.0) << "turned around, on the left";
}

// The two volumes differ so that a call reaching the wrong group would show.
TEST_F(FModModule, GlobalVolumesScaleTheirGroups)
{
	Start();
	m_oModule.SetGlobalSoundVolume(0.25f);
	m_oModule.SetGlobalMusicVolume(0.5f);
	EXPECT_EQ(m_oModule.GetGroupVolume(m_oModule.GetDefaultSoundGroup()), 0.25f);
	EXPECT_EQ(m_oModule.GetGroupVolume(m_oModule.GetDefaultMusicGroup()), 0.5f);
	// These limits are the groups' own. The module's play gate is stricter for sounds: the
	// playback tests expect a refusal at 223 channels in the group, one short of this limit.
	EXPECT_EQ(m_oModule.GetGroupMaxAudibleCount(m_oModule.GetDefaultSoundGroup()), 224);
	EXPECT_EQ(m_oModule.GetGroupMaxAudibleCount(m_oModule.GetDefaultMusicGroup()), 32);
}

// Changing the language drops the loaded banks first and leaves loading them again to the
// registered calls. Whoever holds a bank or a category must look it up again after that.
TEST_F(FModModule, ALanguageChangeUnloadsEveryBankAndCallsTheReloads)
{
	Start("", true);
	ASSERT_NE(m_oModule.GetEventSystem(), nullptr);
	std::string bytes, error;
	std::string const master = std::string(TARN_RESOURCES) + "/Sounds/Master.banksrc";
	// The bank is cooked in memory from its source, so the test needs no cooked file on disk. It
	// is then loaded straight into the event system, and the module still finds its master
	// category.
	ASSERT_TRUE(oAudioCookBank(master.c_str(), bytes, error)) << error;
	oCAudioBank* bank = nullptr;
	ASSERT_EQ(m_oModule.GetEventSystem()->LoadBankMemory(bytes.data(), uint32_t(bytes.size()), "Master", bank), oEAudioResult::Ok);
	ASSERT_NE(m_oModule.GetMasterEventCategory(), nullptr);
	// A bare name is taken as a bus path, so "music" and "bus:/music" must give the same category.
	EXPECT_EQ(m_oModule.FindEventCategory(oCTStrLiteral<char>("music")), m_oModule.FindEventCategory(oCTStrLiteral<char>("bus:/music")));
	EXPECT_TRUE(m_oModule.SetVCAVolume(oCTStrLiteral<char>("vca:/music_vca"), 0.5f));
	EXPECT_FALSE(m_oModule.SetVCAVolume(oCTStrLiteral<char>("vca:/nothing"), 0.5f));

	struct oSReload
	{
		int m_iCalls = 0;
		void Reload() { ++m_iCalls; }
	} reload;
	m_oModule.GrabBankReloadCalls().Add(&reload, &oSReload::Reload);
	// Setting the same language returns early. Without that, each redundant call would throw away
	// the banks and load them again.
	m_oModule.SetLanguage(m_oModule.GetCurrentLanguage());
	EXPECT_EQ(reload.m_iCalls, 0) << "the current language changes nothing";
	EXPECT_EQ(m_oModule.GetEventSystem()->GetBankCount(), 1);
	m_oModule.SetLanguage(oSLanguage::FR);
	EXPECT_EQ(reload.m_iCalls, 1) << "also when the language is not a voice language";
	// The registered call here just counts and loads nothing, so the bank count stays 0 and the
	// master category has nothing to point at.
	EXPECT_EQ(m_oModule.GetEventSystem()->GetBankCount(), 0);
	EXPECT_EQ(m_oModule.GetMasterEventCategory(), nullptr);
}

namespace
{
	struct oSDriverNoticeRecorder
	{
		// Stores a copy, because the test reads the arguments after the callback has returned.
		void Heard(oSFModSystemCallbackArgs const& args) { m_aArgs.push_back(args); }
		std::vector<oSFModSystemCallbackArgs> m_aArgs;
	};
}

// A device event does not reach the listener from inside the event handler. It is noted there and
// delivered by the module's next step, which Run performs.
TEST_F(FModModule, DriverNoticesReachTheCallWithTheWholeCallback)
{
	Start();
	ASSERT_TRUE(m_oModule.IsUsable());
	oSDriverNoticeRecorder heard;
	*m_oModule.GrabDriversListChangedCb() = oCFModDriversListChangedCall(&heard, &oSDriverNoticeRecorder::Heard);
	// Zeroed first, so apart from the type no field carries a stray value into the handler.
	SDL_Event e = {};
	e.type = SDL_AUDIODEVICEADDED;
	oMac::HandleAudioDeviceEvent(&e);
	// 0.01 s is 480 frames, which Run handles as one block followed by one step. One notice after
	// it therefore means one per event.
	Run(0.01);
	ASSERT_EQ(heard.m_aArgs.size(), 1u) << "one notice, at the step";
	EXPECT_EQ(heard.m_aArgs[0].m_uKind, 1u) << "the driver list changed";
	EXPECT_EQ(heard.m_aArgs[0].m_pSystem, m_oModule.GetLowLevel());
	// The user data is the module itself, which is how a plain callback finds its way back to the
	// object.
	EXPECT_EQ(heard.m_aArgs[0].m_pUserData, &m_oModule);
	EXPECT_EQ(heard.m_aArgs[0].m_pCommandData1, nullptr);
	EXPECT_EQ(heard.m_aArgs[0].m_pCommandData2, nullptr);
	// The recorder is a local that dies before TearDown shuts the module down, so the call that
	// points at it is cleared here.
	m_oModule.GrabDriversListChangedCb()->Clear();

	// The module is reflected under the audio interface.
	EXPECT_EQ(m_oModule.GetClassId(), 5663u);
	// The class look-ups depend on the registry that g_pFModModuleHooks brings up before the first
	// test runs.
	ASSERT_NE(m_oModule.GetMetaClass(), nullptr);
	EXPECT_EQ(m_oModule.GetMetaClass()->GetSuperClass(), oCTRegisterClass<oIAudioModule>::MetaClass());
}
