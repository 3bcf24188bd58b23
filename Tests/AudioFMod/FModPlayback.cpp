// Plain sounds and streamed music played by the audio module, heard in the
// rendered mix: loop counts, pitch, ends, slow opens, the play gate, music
// ends and positions, and the spectrum.

#include "FModTestModule.h"

#include <unistd.h>

using namespace oFModTest;

// Every test here begins with a started, usable module on the bare system. Seam fields changed
// inside a test therefore act on a running module and not on its start-up.
class FModPlayback : public oCFModFixture
{
protected:
	void SetUp() override
	{
		oCFModFixture::SetUp();
		Start();
		// A fatal failure in SetUp makes gtest skip the test body, so the tests can use
		// GetLowLevel without checking it.
		ASSERT_TRUE(m_oModule.IsUsable());
	}
};

// The count is the number of repeats after the first pass. The file lasts 0.1 s, so count 0 is
// silent from 0.1 s on, while count 2 plays 0.3 s and is in its third pass when the late window,
// 0.2 to 0.28 s, is measured.
TEST_F(FModPlayback, LoopCountsOfALoopingSound)
{
	struct oSCase
	{
		char const* m_pWhy;
		int m_iLoopCount;
		bool m_bHeardLate;
	};
	oSCase const cases[] = {
		{"0 plays a looping sound once", 0, false},
		{"-1 loops until stopped", -1, true},
		{"2 repeats twice: three passes", 2, true},
	};
	for (oSCase const& c : cases)
	{
		oCSound sound;
		ASSERT_TRUE(Load(sound, Tone("loop~L.wav", 440.0, 0.1), 0x01));
		ASSERT_TRUE(sound.IsLooping());
		oCSoundInstance instance(sound);
		instance.SetLoopCount(c.m_iLoopCount);
		instance.Play2d();
		ASSERT_TRUE(instance.m_bPlaying) << c.m_pWhy;
		std::vector<float> out = Run(0.3);
		EXPECT_EQ(Rms(out, Frames(0.2), Frames(0.28)) > 0.05, c.m_bHeardLate) << c.m_pWhy;
		EXPECT_GT(Rms(out, 0, Frames(0.08)), 0.05) << c.m_pWhy;
		// With count 2 the sound ends exactly where the 0.3 s run ends, so its end must not have
		// been reported yet. A longer run would change this row's result.
		EXPECT_EQ(instance.m_bFinished, !c.m_bHeardLate) << c.m_pWhy << ": the end reached the instance";
		instance.Stop();
	}
}

// The window of 0.15 s holds 60 periods at 400 Hz. Miscounting one period shifts the result by
// about 6.7 Hz, which the tolerances of 8 and 16 Hz allow.
TEST_F(FModPlayback, PitchTwoDoublesTheFrequencyAndPitchOneLeavesIt)
{
	oCSound sound;
	ASSERT_TRUE(Load(sound, Tone("tone.wav", 400.0, 1.0), 0x61));
	oCSoundInstance instance(sound);
	instance.SetLoopCount(-1);
	instance.Play2d();
	std::vector<float> before = Run(0.2);
	EXPECT_NEAR(Frequency(before, Frames(0.05), Frames(0.2)), 400.0, 8.0);
	float hz = 0.0f;
	instance.SetPitch(1.0f);
	// The instance keeps the runtime's channel handle in a pointer member, so it is turned back
	// into a number to ask the runtime directly.
	ASSERT_EQ(m_oModule.GetLowLevel()->GetFrequency(oTAudioChannel(uintptr_t(instance.m_pChannel)), hz), oEAudioResult::Ok);
	EXPECT_EQ(hz, 48000.0f) << "pitch 1 leaves the sound's own frequency";
	instance.SetPitch(2.0f);
	EXPECT_EQ(instance.m_fPitch, 2.0f);
	std::vector<float> after = Run(0.2);
	EXPECT_NEAR(Frequency(after, Frames(0.05), Frames(0.2)), 800.0, 16.0);
}

// The sound plays through an instance that lives just for the call. The channel has to keep going
// without it and free itself at the end of the file.
TEST_F(FModPlayback, Play2dPlaysToItsEndWithoutItsInstance)
{
	oCSound sound;
	ASSERT_TRUE(Load(sound, Tone("blip.wav", 440.0, 0.15)));
	sound.Play2d();
	EXPECT_EQ(m_oModule.GetSystemChannelsPlaying(), 1);
	std::vector<float> out = Run(0.3);
	// The file lasts 0.15 s, so this window lies inside it and the next one starts 0.05 s after
	// its end.
	EXPECT_GT(Rms(out, Frames(0.05), Frames(0.12)), 0.1) << "heard after the temporary instance went";
	EXPECT_LT(Rms(out, Frames(0.2), Frames(0.3)), 1e-4) << "then ends";
	EXPECT_EQ(m_oModule.GetSystemChannelsPlaying(), 0);
}

// m_bFinished stands for an end that the sound reached by itself. A stop detaches the instance
// from its channel first, so the channel's end has nobody to tell.
TEST_F(FModPlayback, AStoppedChannelsEndIsNotToldToItsInstance)
{
	oCSound sound;
	ASSERT_TRUE(Load(sound, Tone("blip.wav", 440.0, 0.05)));
	oCSoundInstance instance(sound);
	instance.Play2d();
	ASSERT_TRUE(instance.m_bPlaying);
	EXPECT_TRUE(m_oModule._StopSound(instance));
	Run(0.1);
	EXPECT_FALSE(instance.m_bFinished) << "its channel was detached before the stop";

	// An instance gone while its channel plays is not reached at the end (ASan).
	{
		// The instance leaves its scope while the 0.05 s file still plays. The run below goes past
		// the end of the file, so the end is handled when the instance no longer exists.
		oCSoundInstance gone(sound);
		gone.Play2d();
	}
	Run(0.1);
	EXPECT_EQ(m_oModule.GetSystemChannelsPlaying(), 0);
}

// A sound cannot be given its group while it is still opening, so the load puts it on a pending
// list that the step settles. The test holds the loader to keep both opens in that state for as
// long as it needs.
TEST_F(FModPlayback, ASlowOpenGetsItsGroupAtTheFirstStepAfterItIsReady)
{
	std::string const path = Tone("slow.wav", 440.0, 0.1);
	// The hold must precede the loads; otherwise a fast open could finish before the first count.
	// The tests then call _LoadSound themselves, because the Load helper would sit out its full
	// wait on a held loader.
	m_oModule.GetLowLevel()->_HoldLoader(true);
	oCSound slow, dropped;
	slow.m_oRequest = dropped.m_oRequest = oCRscRequest(0x21);
	ASSERT_TRUE(m_oModule._LoadSound(slow, oCTStr<char>(path.c_str())));
	ASSERT_TRUE(m_oModule._LoadSound(dropped, oCTStr<char>(path.c_str())));
	EXPECT_EQ(m_oModule._GetPendingGroupSoundsCount(), 2u);
	Run(0.01);
	EXPECT_EQ(m_oModule._GetPendingGroupSoundsCount(), 2u) << "still opening";
	m_oModule._UnloadSound(dropped);
	Run(0.01);
	EXPECT_EQ(m_oModule._GetPendingGroupSoundsCount(), 1u) << "an unloaded sound is dropped";
	m_oModule.GetLowLevel()->_HoldLoader(false);
	oCAudioSound* s = static_cast<oCAudioSound*>(slow.m_pDevice);
	// Waits at most 500 times 2 ms, about one second, and does not step the module. The open is
	// thus finished while the entry is still pending, and the following Run is what settles it.
	for (int i = 0; i < 500 && s->GetOpenState() == oEAudioOpenState::Loading; ++i)
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	ASSERT_EQ(s->GetOpenState(), oEAudioOpenState::Ready);
	Run(0.01);
	EXPECT_EQ(m_oModule._GetPendingGroupSoundsCount(), 0u);
	EXPECT_EQ(s->GetSoundGroup(), m_oModule.GetDefaultSoundGroup());
}

// The step walks its pending sounds only when the runtime said one opened:
// a group set while opening still wins, a failed open is dropped, and a sound
// still opening is kept until its own open ends.
TEST_F(FModPlayback, OpensEndingInDifferentStepsEachSettleTheirOwnEntries)
{
	std::string const path = Tone("slow.wav", 440.0, 0.1);
	std::ofstream(m_sRoot + "cut.wav") << "RIFF\x10\0\0\0WAVEfmt ";
	oCAudioSoundGroup* other = m_oModule.CreateGroup(oCTStrLiteral<char>("other"));
	ASSERT_NE(other, nullptr);
	oCAudioSystem* low = m_oModule.GetLowLevel();
	// Held so that the group is changed while the first sound is certainly still opening.
	low->_HoldLoader(true);
	oCSound first, broken;
	first.m_oRequest = broken.m_oRequest = oCRscRequest(0x21);
	ASSERT_TRUE(m_oModule._LoadSound(first, oCTStr<char>(path.c_str())));
	m_oModule.SetSoundGroup(first, other);
	ASSERT_TRUE(m_oModule._LoadSound(broken, oCTStr<char>((m_sRoot + "cut.wav").c_str())));
	// Two sounds make three entries: the default group of each load, plus the group set for the
	// first sound while it was opening. For that sound the later entry has to win.
	EXPECT_EQ(m_oModule._GetPendingGroupSoundsCount(), 3u);
	// Returns the state reached, or Loading when about a second was not enough, so the caller
	// asserts the state it expects. The sound must have a device.
	auto wait = [](oCSound& sound) {
		oCAudioSound* s = static_cast<oCAudioSound*>(sound.m_pDevice);
		for (int i = 0; i < 500 && s->GetOpenState() == oEAudioOpenState::Loading; ++i)
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		return s->GetOpenState();
	};
	low->_HoldLoader(false);
	ASSERT_EQ(wait(first), oEAudioOpenState::Ready);
	ASSERT_EQ(wait(broken), oEAudioOpenState::Error);
	// The loader is held again before the next load and no step has run since the first two opens
	// ended. The coming step therefore meets one ready, one failed and one unfinished open
	// together.
	low->_HoldLoader(true);
	oCSound later;
	later.m_oRequest = oCRscRequest(0x21);
	ASSERT_TRUE(m_oModule._LoadSound(later, oCTStr<char>(path.c_str())));
	Run(0.01);
	// Of four entries, the two of the first sound are applied and the broken one is dropped, which
	// leaves the sound still opening.
	EXPECT_EQ(m_oModule._GetPendingGroupSoundsCount(), 1u) << "only the held open stays";
	EXPECT_EQ(static_cast<oCAudioSound*>(first.m_pDevice)->GetSoundGroup(), other) << "the group set while opening wins";
	// Three steps pass without any open ending, and the waiting entry must survive them.
	Run(0.03);
	EXPECT_EQ(m_oModule._GetPendingGroupSoundsCount(), 1u) << "steps with no open leave it waiting";
	low->_HoldLoader(false);
	ASSERT_EQ(wait(later), oEAudioOpenState::Ready);
	Run(0.01);
	EXPECT_EQ(m_oModule._GetPendingGroupSoundsCount(), 0u);
	EXPECT_EQ(static_cast<oCAudioSound*>(later.m_pDevice)->GetSoundGroup(), m_oModule.GetDefaultSoundGroup());
}

// The two failures show at different moments. A file that is not there makes the load return
// false, while a damaged one passes the load and fails later in its open. In both cases the play
// gets no channel and nothing stays pending.
TEST_F(FModPlayback, BadSoundFilesLoadNothingPlayable)
{
	std::ofstream(m_sRoot + "cut.wav") << "RIFF\x10\0\0\0WAVEfmt ";
	struct oSCase
	{
		char const* m_pWhy;
		std::string m_sPath;
		bool m_bLoads;
	};
	oSCase const cases[] = {
		{"a missing file fails at once", m_sRoot + "nothing.wav", false},
		{"a truncated file fails in its open", m_sRoot + "cut.wav", true},
	};
	for (oSCase const& c : cases)
	{
		// Opens are non-blocking: the failure shows in the open state, and
		// the play gets no channel.
		oCSound sound;
		EXPECT_EQ(Load(sound, c.m_sPath), c.m_bLoads) << c.m_pWhy;
		Run(0.01);
		EXPECT_EQ(m_oModule._GetPendingGroupSoundsCount(), 0u) << c.m_pWhy << ": an open that failed is dropped";
		oCSoundInstance instance(sound);
		instance.Play2d();
		EXPECT_EQ(instance.m_pChannel, nullptr) << c.m_pWhy;
	}
	oCMusic music;
	music.m_sPath = (m_sRoot + "cut.wav").c_str();
	music.Play();
	// Music has no separate load failure to look at: its stream is opened by the play, so a
	// damaged file shows as a device that is still null afterwards.
	EXPECT_EQ(music.m_pDevice, nullptr) << "a damaged stream does not open";
	EXPECT_EQ(m_oModule.GetSystemChannelsPlaying(), 0);
}

// The seam supplies the counts that the gate reads, so the limits are tested without hundreds of
// real channels. A sound passes at 254 channels in the system and is refused at 255. A group count
// of 223 refuses both kinds, because music already stops at 32.
TEST_F(FModPlayback, ThePlayGateRefusesAtItsCounts)
{
	oCSound sound;
	ASSERT_TRUE(Load(sound, Tone("blip.wav", 440.0, 0.1)));
	oCMusic music;
	music.m_sPath = Tone("music.wav", 220.0, 0.2).c_str();
	struct oSCase
	{
		char const* m_pWhy;
		int m_iSystem, m_iGroup;
		bool m_bSound, m_bMusic;
	};
	oSCase const cases[] = {
		{"255 channels playing system-wide", 255, 0, false, false},
		{"254 still pass", 254, 0, true, true},
		{"223 in the group", 0, 223, false, false},
		{"32 in a group: the music group's own limit", 0, 32, true, false},
		{"an error count passes", -1, 0, true, true},
	};
	for (oSCase const& c : cases)
	{
		m_oSeam.m_iSystemPlaying = c.m_iSystem;
		m_oSeam.m_iGroupPlaying = c.m_iGroup;
		oCSoundInstance instance(sound);
		instance.Play2d();
		EXPECT_EQ(instance.m_bPlaying, c.m_bSound) << c.m_pWhy;
		music.Play();
		// This asks the runtime itself, which counts the real channels and not the seam's numbers.
		// If the sound plays, music makes it 2; if not, 1. In the row with 32 in the group the
		// sound plays alone, so the count is 1 and not 2, and the music was refused.
		bool const musicPlays = m_oModule.GetLowLevel()->GetChannelsPlaying() == (c.m_bSound ? 2 : 1);
		EXPECT_EQ(musicPlays, c.m_bMusic) << c.m_pWhy;
		// Both are stopped so that the next row counts its real channels from zero.
		instance.Stop();
		music.Stop();
	}
}

// Loading music touches no file. The stream opens at the first play, which is when the duration
// becomes known, and stays open until Stop closes it, even after the music has ended.
TEST_F(FModPlayback, MusicOpensOnItsFirstPlayEndsOnceAndTellsItsPosition)
{
	oCMusic music;
	music.m_sPath = Tone("end.wav", 220.0, 0.25).c_str();
	EXPECT_TRUE(m_oModule._LoadMusic(music));
	EXPECT_EQ(music.m_fDuration, 0.0f) << "nothing is opened by the load";
	struct oSListener
	{
		int m_iCalls = 0;
		void Finished(oCMusic&) { ++m_iCalls; }
	} listener;
	music.m_oFinishedCall = oCTCall1<oCMusic&>(&listener, &oSListener::Finished);
	music.Play();
	EXPECT_NEAR(music.m_fDuration, 0.25f, 1e-3f) << "known once open";
	Run(0.1);
	// The tolerance of 0.03 s equals three of Run's 10 ms blocks, because the position moves with
	// the mixing and not with the clock.
	EXPECT_NEAR(music.GetPlayingTime(), 0.1f, 0.03f) << "the position follows the mix";
	Run(0.3);
	// The 0.25 s file ends within this run, and many steps follow the end. One call shows that
	// later steps do not report it again.
	EXPECT_EQ(listener.m_iCalls, 1);
	EXPECT_TRUE(music.m_bFinished);
	music.Stop();
	EXPECT_EQ(music.m_pDevice, nullptr) << "the stream is closed";

	oCMusic loop;
	loop.m_sPath = Tone("loop.wav", 220.0, 0.1).c_str();
	loop.m_bLoop = true;
	loop.Play();
	// Five times the length of the file, so the stream passes its end repeatedly without
	// finishing.
	Run(0.5);
	EXPECT_FALSE(loop.m_bFinished) << "looping music never ends";
	// The first music left the list of open streams when it was stopped, so the looping one is
	// alone in it.
	EXPECT_EQ(m_oModule.GetOpenMusic().GetLength(), 1u);
}

TEST_F(FModPlayback, TheSpectrumOfA1kHzTonePeaksInItsBand)
{
	oCSound sound;
	ASSERT_TRUE(Load(sound, Tone("k.wav", 1000.0, 1.0), 0x61));
	oCSoundInstance instance(sound);
	instance.SetLoopCount(-1);
	instance.Play2d();
	float bands[32] = {};
	// The result of this first call is ignored, since nothing has been mixed through the analyser
	// yet. The 0.1 s run then gives it 4800 frames, more than four times its 1024 points.
	m_oModule.GetChannelSpectrum(nullptr, bands); // the analyser joins the mix here
	Run(0.1);
	ASSERT_TRUE(m_oModule.GetChannelSpectrum(nullptr, bands));
	// 32 bands over half the 1024-point spectrum at 48 kHz: 750 Hz each.
	int peak = 0;
	for (int i = 1; i < 32; ++i)
		if (bands[i] > bands[peak])
			peak = i;
	EXPECT_EQ(peak, 1) << "1 kHz lies in 750 to 1500 Hz";
	// Band 5 covers 3750 to 4500 Hz. It must stay below a tenth of the peak, so a flat or smeared
	// spectrum fails even if band 1 is slightly highest.
	EXPECT_GT(bands[1], bands[5] * 10.0f);
}
