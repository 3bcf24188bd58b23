// Sounds, music, instances and fades over the recording module.

#include "AudioTestModule.h"

#include "Threading/oScheduler.h"

using namespace oAudioTest;

// Sounds and instances are given no module in these tests; their calls reach the recording module
// through the singleton.
class AudioSound : public ::testing::Test
{
protected:
	oCRecordingAudioModule m_oModule; // the singleton while it lives
};

TEST_F(AudioSound, NamesAndRequestFlagsDecideLoopAnd2d)
{
	struct oSCase
	{
		char const* m_pWhy;
		char const* m_pName;
		unsigned int m_uRequest;
		bool m_bLoop, m_b2d;
	};
	// A name tag or a request flag is enough: ~L or 0x40 makes a sound loop, ~2D or 0x20 makes it
	// 2D.
	oSCase const cases[] = {
		{"both tags with the default request", "Sfx/Door~2D~L.wav", 0x01, true, true},
		{"DefaultLoop loops a plain name", "Sfx/Door.wav", oCSound::DefaultLoop.Get(), true, false},
		{"flag 0x20 alone is 2D", "Sfx/Door.wav", 0x20, false, true},
		{"flag 0x40 alone loops", "Sfx/Door.wav", 0x40, true, false},
		{"Default2dLoop", "Sfx/Door.wav", oCSound::Default2dLoop.Get(), true, true},
		{"a plain name and request", "Sfx/Door.wav", 0x01, false, false},
	};
	for (oSCase const& c : cases)
	{
		oCSound sound;
		// The request is set before the kind is decided, because the decision reads both it and
		// the name.
		sound.m_oRequest = oCRscRequest(c.m_uRequest);
		sound._DecideKind(oCTStr<char>(c.m_pName));
		EXPECT_EQ(sound.IsLooping(), c.m_bLoop) << c.m_pWhy;
		EXPECT_EQ(sound.Is2d(), c.m_b2d) << c.m_pWhy;
	}
}

TEST_F(AudioSound, InstancesPlayOnlyWithAChannelAndStopWithoutOne)
{
	oCSound sound;
	oCSoundInstance instance(sound);
	// Stopping what never played succeeds without a call to the module.
	EXPECT_TRUE(instance.Stop()) << "never played";
	EXPECT_TRUE(m_oModule.m_asCalls.empty());
	EXPECT_FALSE(instance.UpdateVolume(0.5f)) << "no channel";
	instance.SetPitch(2.0f);
	EXPECT_EQ(instance.m_fPitch, 2.0f) << "stored for the next play";
	EXPECT_TRUE(m_oModule.m_asCalls.empty());

	// The refusing module leaves the channel null, and that is how the instance knows the play
	// failed.
	m_oModule.m_bRefusePlays = true;
	instance.Play2d();
	EXPECT_FALSE(instance.m_bPlaying) << "a refused play is not playing";
	m_oModule.m_bRefusePlays = false;
	instance.Play2d();
	EXPECT_TRUE(instance.m_bPlaying);
	instance.SetPitch(1.5f);
	// std::to_string writes six decimals, hence the form of the recorded texts.
	EXPECT_EQ(m_oModule.m_asCalls.back(), "pitch 1.500000") << "with a channel the module is asked";
	EXPECT_EQ(instance.m_fPitch, 1.5f);
	EXPECT_TRUE(instance.Stop());
	EXPECT_EQ(m_oModule.m_asCalls.back(), "stop instance");
	EXPECT_TRUE(instance.m_bFinished);
	EXPECT_FALSE(instance.m_bPlaying);
	EXPECT_EQ(instance.m_pSound.Get(), nullptr) << "the sound reference is released";
}

TEST_F(AudioSound, MusicPauseBeforeAPlayIsStoredAndTheEndCallsFirst)
{
	oCMusic music;
	music.SetPaused(true);
	EXPECT_TRUE(music.m_bPaused);
	EXPECT_TRUE(m_oModule.m_asCalls.empty()) << "no stream yet: only stored";
	music.Play();
	EXPECT_FALSE(music.m_bPaused) << "a play clears it";
	EXPECT_EQ(m_oModule.m_asCalls, std::vector<std::string>{"music play"});

	struct oSListener
	{
		// Starts as true, so a false afterwards can only come from the callback.
		bool m_bFinishedSeen = true;
		int m_iCalls = 0;
		void Finished(oCMusic& m)
		{
			m_bFinishedSeen = m.m_bFinished;
			++m_iCalls;
		}
	} listener;
	music.m_oFinishedCall = oCTCall1<oCMusic&>(&listener, &oSListener::Finished);
	music._Finished();
	EXPECT_EQ(listener.m_iCalls, 1);
	EXPECT_FALSE(listener.m_bFinishedSeen) << "the call runs before the flag is set";
	EXPECT_TRUE(music.m_bFinished);
	music.Stop();
}

class AudioFade : public AudioSound
{
protected:
	// The hook makes the fades run from the scheduler's step before the modules update. TearDown
	// removes it while the module still lives.
	void SetUp() override { oScheduler_PreModulesUpdateHook(true); }
	void TearDown() override { oScheduler_PreModulesUpdateHook(false); }
	void Frame(float t)
	{
		oSTime time;
		// The time is absolute, not a step, so a test can jump straight to the moment it wants.
		time.SetCurrent(t);
		oCMainScheduler::GrabPreModulesUpdateStep()->StepRun(time);
	}
	unsigned int Registered() const { return oCMainScheduler::GrabPreModulesUpdateStep()->m_oSignal.GetLength(); }
};

TEST_F(AudioFade, RampsThenLeavesTheSignalAndIsDestroyed)
{
	// The sound lasts two seconds (the recording module); volumes are factor x 0.8.
	struct oSCase
	{
		char const* m_pWhy;
		oCSoundFade m_oFade;
		float m_afTimes[3];
		char const* m_aszVolumes[3];
	};
	// The pair is fade-in then fade-out, with -1 for none. Fading in over 1 s, 0.5 s gives 0.5 x
	// 0.8 = 0.4 and 1.5 s the full 0.8. Fading out over the last of 2 s, 1.5 s leaves half a
	// second and gives 0.4, and 2.5 s is past the end and gives 0. The last time of each row also
	// ends the fade.
	oSCase const cases[] = {
		{"fade-in over 1 s", {1.0f, -1.0f}, {0.5f, 0.75f, 1.5f}, {"volume 0.400000", "volume 0.600000", "volume 0.800000"}},
		{"fade-out over the last second", {-1.0f, 1.0f}, {0.5f, 1.5f, 2.5f}, {"volume 0.800000", "volume 0.400000", "volume 0.000000"}},
		{"in then out, apart", {0.5f, 0.5f}, {0.25f, 1.0f, 2.0f}, {"volume 0.400000", "volume 0.800000", "volume 0.000000"}},
	};
	for (oSCase const& c : cases)
	{
		oCSound sound;
		oCSoundInstance instance(sound);
		instance.m_fVolume = 0.8f;
		instance.SetFade(c.m_oFade);
		oCSoundHandle handle;
		handle.m_pChannel = c_pChannel;
		handle.m_pModule = &m_oModule;
		// No pointer is kept: the fade hangs on the handle and the signal, and deletes itself once
		// it has ended.
		new oCFadeSoundAnim(handle, instance, 0.0f);
		EXPECT_EQ(Registered(), 1u) << c.m_pWhy;
		for (int i = 0; i < 3; ++i)
		{
			// Cleared before each frame, so exactly one volume call per frame can be checked.
			m_oModule.m_asCalls.clear();
			Frame(c.m_afTimes[i]);
			ASSERT_EQ(m_oModule.m_asCalls.size(), 1u) << c.m_pWhy << " frame " << i;
			EXPECT_EQ(m_oModule.m_asCalls[0], c.m_aszVolumes[i]) << c.m_pWhy << " frame " << i;
		}
		EXPECT_EQ(Registered(), 0u) << c.m_pWhy << ": the ended fade left the signal";
		EXPECT_EQ(handle.m_uAnimCount, 0u) << c.m_pWhy << ": and its handle (ASan sees it freed)";
		m_oModule.m_asCalls.clear();
		// One more frame shows that nothing is left to set a volume.
		Frame(3.0f);
		EXPECT_TRUE(m_oModule.m_asCalls.empty());
	}
}
