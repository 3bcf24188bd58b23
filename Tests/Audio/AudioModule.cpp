// The audio module interface over a recording module: the sound-off gate from
// the command line and the configuration, the gated wrappers, the language
// rules and the stop of a handle with its animations.

#include "AudioTestModule.h"

#include <fstream>

#include "Files/oConfigFile.h"
#include "Kernel/Platform/oApplication.h"
#include "Support/TestFiles.h"

using namespace oAudioTest;

namespace
{
	// Counts what is told to it.
	class oCCountingAnim : public oISoundAnim
	{
	public:
		// The base constructor links the animation into the handle. The counters are references to
		// the test's own variables because they are read after the animation is gone.
		oCCountingAnim(oCSoundHandle& handle, int& stopped, int& destroyed) : oISoundAnim(handle), m_rStopped(stopped), m_rDestroyed(destroyed) {}
		~oCCountingAnim() override { ++m_rDestroyed; }
		void HandleStopped(oCSoundHandle&) override { ++m_rStopped; }
		int& m_rStopped;
		int& m_rDestroyed;
	};
}

class AudioModule : public ::testing::Test
{
protected:
	// Initialises the module with this command line and "Debug" section.
	void Init(std::vector<char const*> args, char const* debug)
	{
		// The program's name takes the first place, as in a real argument list, so the switches
		// start at the second.
		args.insert(args.begin(), "TarnGame");
		// The module is not handed the command line, so it must exist before PreInitialize runs
		// for a switch to have effect.
		m_pCommandLine.reset(new oCCommandLine(int(args.size()), args.data()));
		std::string const ini = m_oDir.Path() + "Engine.ini";
		// The stream is a temporary that closes at the end of this statement, so the file is
		// complete on disk before the configuration opens it.
		std::ofstream(ini) << "[Debug]\n"
						   << (debug ? debug : "") << "\n";
		ASSERT_TRUE(m_oConfig.Open(oCTStr<char>(ini.c_str())));
		m_oModule.PreInitialize(m_oConfig, m_oSignal);
		m_oModule.InitializeModule();
	}
	oCTestTempDir m_oDir;
	std::unique_ptr<oCCommandLine> m_pCommandLine;
	oCConfigFile m_oConfig;
	oCConfigFileSignal m_oSignal;
	// Declared last and therefore destroyed first, while the configuration and signal it was given
	// still exist.
	oCRecordingAudioModule m_oModule;
};

TEST_F(AudioModule, SoundOffFollowsTheSwitchAndAZeroEnableSound)
{
	struct oSCase
	{
		char const* m_pWhy;
		std::vector<char const*> m_aArgs;
		char const* m_pDebug;
		bool m_bOff;
	};
	// "-nosoundx" shows that the switch is matched as a whole word and not as a prefix, while
	// "-nosound=1" shows that a value after it does no harm.
	oSCase const cases[] = {
		{"nothing asks for silence", {}, nullptr, false},
		{"the switch", {"-nosound"}, nullptr, true},
		{"the switch with a value", {"-nosound=1"}, nullptr, true},
		{"another switch is not it", {"-nosoundx"}, nullptr, false},
		{"EnableSound 0 turns sound off", {}, "EnableSound = 0", true},
		{"EnableSound 1 leaves it on (not read as 'off')", {}, "EnableSound = 1", false},
		{"the switch wins over EnableSound 1", {"-nosound"}, "EnableSound = 1", true},
	};
	for (oSCase const& c : cases)
	{
		// One module serves all the cases, so the result of the previous one is cleared first.
		m_oModule.SetSoundOff(false);
		Init(c.m_aArgs, c.m_pDebug);
		EXPECT_EQ(m_oModule.IsSoundOff(), c.m_bOff) << c.m_pWhy;
		m_oModule.TerminateModule();
	}
}

TEST_F(AudioModule, EveryWrapperIsSilentWhileSoundIsOff)
{
	Init({"-nosound"}, nullptr);
	oCSound sound;
	oCSoundInstance instance(&m_oModule, oCTResourcePtr<oCSound>(&sound), nullptr);
	oCSoundHandle handle;
	// A channel is filled in by hand, so that it is the sound-off gate that stops the calls and
	// not a missing channel.
	handle.m_pChannel = c_pChannel;
	m_oModule.PlaySound2d(instance, &handle);
	m_oModule.UpdateSoundVolume(c_pChannel, 0.5f);
	m_oModule.SetPausedSound(handle, true);
	m_oModule.StopSound(handle);
	// The recording module would answer 2 seconds, so 0 shows it was not asked.
	EXPECT_EQ(m_oModule.ComputeSoundSecondsDuration(sound), 0.0f);
	// The message is evaluated only on failure, when the list has a first entry.
	EXPECT_TRUE(m_oModule.m_asCalls.empty()) << m_oModule.m_asCalls.front();
}

TEST_F(AudioModule, LanguagesChangeOnlyToAVoiceLanguage)
{
	// The kind is registered before its language is set. Both are global, so the kinds are cleared
	// at the end of the test.
	oLocal::AddKind(oLocal::SystemKindSymbol, oSLanguage::DE);
	oLocal::SetSystemLanguage(oSLanguage::DE);
	Init({}, nullptr);
	EXPECT_EQ(m_oModule.GetCurrentLanguage(), oSLanguage::DE) << "the system language, though no voice language";
	m_oModule.SetLanguage(oSLanguage::FR);
	EXPECT_EQ(m_oModule.GetCurrentLanguage(), oSLanguage::DE) << "an empty list accepts nothing";
	m_oModule.GrabVoiceLanguages().AddCopy(oSLanguage::EN);
	m_oModule.GrabVoiceLanguages().AddCopy(oSLanguage::FR);
	m_oModule.SetLanguage(oSLanguage::IT);
	EXPECT_EQ(m_oModule.GetCurrentLanguage(), oSLanguage::DE) << "not in the list";
	m_oModule.SetLanguage(oSLanguage::FR);
	EXPECT_EQ(m_oModule.GetCurrentLanguage(), oSLanguage::FR);
	// The notifier gets the old language and then the new one, and the change is followed only if
	// the old one is current. With FR current, DE to EN is ignored and FR to EN is taken.
	m_oModule._oAudioSystemLanguageChangeNotifier(oCTStrLiteral<char>("VO"), oSLanguage::DE, oSLanguage::EN);
	EXPECT_EQ(m_oModule.GetCurrentLanguage(), oSLanguage::FR) << "a change away from another language is not followed";
	m_oModule._oAudioSystemLanguageChangeNotifier(oCTStrLiteral<char>("VO"), oSLanguage::FR, oSLanguage::EN);
	EXPECT_EQ(m_oModule.GetCurrentLanguage(), oSLanguage::EN);
	m_oModule.TerminateModule();
	// Terminating empties the voice list, so a later start has to fill it again.
	EXPECT_EQ(m_oModule.GrabVoiceLanguages().GetLength(), 0u);
	oLocal::_ClearKinds();
}

TEST_F(AudioModule, StoppingAHandleTellsDetachesAndDestroysItsAnimations)
{
	Init({}, nullptr);
	oCSoundHandle handle;
	// The handle is put together by hand, as a successful play would leave it: with a channel and
	// the module that owns it.
	handle.m_pChannel = c_pChannel;
	handle.m_pModule = &m_oModule;
	m_oModule.StopSound(handle);
	EXPECT_EQ(m_oModule.m_asCalls, std::vector<std::string>{"stop channel"}) << "no animations: only the channel";

	int stopped = 0, destroyed = 0;
	// The pointers are not kept, because the handle owns its animations and stopping it deletes
	// them.
	new oCCountingAnim(handle, stopped, destroyed);
	new oCCountingAnim(handle, stopped, destroyed);
	EXPECT_EQ(handle.m_uAnimCount, 2u);
	m_oModule.m_asCalls.clear();
	m_oModule.StopSound(handle);
	// Two calls and two destructions for two animations: none is skipped or told twice while the
	// list is taken apart.
	EXPECT_EQ(stopped, 2);
	EXPECT_EQ(destroyed, 2);
	EXPECT_EQ(handle.m_uAnimCount, 0u);
	EXPECT_EQ(handle.m_pFirstAnim, nullptr);
	EXPECT_EQ(m_oModule.m_asCalls, std::vector<std::string>{"stop channel"});
}

TEST(AudioModuleClasses, TheNullModuleIsMadeByClassIdAndStaysSilent)
{
	oCMetaClassLister& lister = *oCMetaClassLister::GrabInstance();
	// Classes are found by fixed numbers: 5661 has to give the interface and 5653 the null module
	// derived from it.
	oIMetaClass const* base = lister.FindMetaClass(5661);
	oIMetaClass const* null = lister.FindMetaClass(5653);
	ASSERT_NE(base, nullptr);
	ASSERT_NE(null, nullptr);
	EXPECT_EQ(base, oCTRegisterClass<oIAudioModule>::MetaClass());
	EXPECT_TRUE(base->IsAbstract()) << "the interface is never made";
	EXPECT_EQ(base->GetSuperClass(), nullptr) << "the engine-module base is not reflected";
	EXPECT_EQ(null->GetSuperClass(), base);
	EXPECT_TRUE(null->IsCreatable());

	// Made by class id, the module answers its class and becomes the audio
	// singleton while it lives; the one before is put back afterwards.
	oIAudioModule* const before = oCTSingleton<oIAudioModule>::GetSingleton();
	auto* module = static_cast<oCNullAudioModule*>(null->CreateObject());
	ASSERT_NE(module, nullptr);
	EXPECT_EQ(module->GetClassId(), 5653u);
	EXPECT_EQ(module->GetMetaClass(), null);
	EXPECT_EQ(oCTSingleton<oIAudioModule>::GetSingleton(), module);
	// The string is built from pointer and length, so it does not depend on a terminator.
	EXPECT_EQ(std::string(module->GetName().GetPtr(), module->GetName().GetLength()), "oCNullAudioModule");
	oCSound sound;
	EXPECT_TRUE(module->_LoadSound(sound, oCTStrLiteral<char>("Door.wav"))) << "loads succeed";
	module->SetGlobalSoundVolume(0.25f);
	EXPECT_EQ(module->GetGlobalSoundVolume(), 1.0f) << "volumes are not even stored";
	// The meta class that made the object also destroys it.
	null->DestroyObject(module);
	// Destroying the module leaves the singleton null instead of returning to an earlier one, so
	// the test writes the old pointer back for whoever runs next.
	EXPECT_EQ(oCTSingleton<oIAudioModule>::GetSingleton(), nullptr);
	if (before)
		*oCTSingleton<oIAudioModule>::_GrabPointer() = before;
}
