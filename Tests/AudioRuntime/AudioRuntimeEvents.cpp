// Event instances rendered on the buffer output: parameters and gates, 3D,
// buses and VCAs, pause, stops, pitch, and callbacks delivered in update.

#include "AudioRuntimeBankUtil.h"

using namespace oAudioTest;

namespace
{
	size_t const c_uRate = 48000;
	// Rounds to the nearest frame, so a product that lands just under a whole number is not cut
	// down by one: 0.3 s gives 14400.
	size_t Frames(double seconds) { return size_t(seconds * c_uRate + 0.5); }

	// Builds the bank under test. It defines events and only names the buses they play on, so
	// those have to come from elsewhere.
	oSBankDef Events()
	{
		oSBankDef b;
		oSEventDef menu; // sections on music_sequence, a layer gated by credits
		menu.m_sPath = "event:/MAINMENU";
		menu.m_uIdSeed = 1;
		menu.m_sBus = "bus:/music";
		menu.m_aParams = {{"music_sequence", 0.0f, 2.0f, 0.0f}, {"credits", 0.0f, 1.0f, 0.0f}};
		// After the loop flag and the volume come the index into m_aParams, the range of that
		// parameter in which the track is heard, and its fade in ms. Sections 0 and 1 meet at 0.5,
		// so moving music_sequence from 0 to 1 closes one gate and opens the other, which makes
		// the cross-fade.
		menu.m_aTracks.push_back({Wav(400, 0.5), true, 1.0f, 0, 0.0f, 0.5f, 100.0f});
		menu.m_aTracks.push_back({Wav(600, 0.5), true, 1.0f, 0, 0.5f, 1.5f, 100.0f});
		// Gated by parameter 1, credits, and not by music_sequence, so it sounds on top of
		// whichever section is open.
		menu.m_aTracks.push_back({Wav(1200, 0.5), true, 1.0f, 1, 0.5f, 1.0f, 50.0f});
		b.m_aEvents.push_back(menu);
		oSEventDef loop; // a steady tone with a fade-out
		loop.m_sPath = "event:/sfx/loop";
		loop.m_uIdSeed = 20;
		loop.m_sBus = "bus:/sfx";
		loop.m_fFadeMs = 100.0f;
		loop.m_aTracks.push_back({Wav(500, 0.5), true});
		b.m_aEvents.push_back(loop);
		oSEventDef shot; // 3D, linear between 1 and 11
		shot.m_sPath = "event:/sfx/shot3d";
		shot.m_uIdSeed = 40;
		shot.m_b3d = true;
		shot.m_fMin = 1.0f;
		shot.m_fMax = 11.0f;
		shot.m_sBus = "bus:/sfx";
		// No gate is given here, so the track's level depends on distance and bus alone.
		shot.m_aTracks.push_back({Wav(500, 0.5), true});
		b.m_aEvents.push_back(shot);
		oSEventDef once; // 0.3 s, once
		once.m_sPath = "event:/sfx/once";
		once.m_uIdSeed = 60;
		once.m_sBus = "bus:/sfx";
		once.m_aTracks.push_back({Wav(500, 0.3), false});
		b.m_aEvents.push_back(once);
		return b;
	}

	// Tally that a test hands over as user data; OnEvent() adds to it, so it has to outlive the
	// updates that can still call back.
	struct oSCalls
	{
		int m_iStopped = 0;
		int m_iFailed = 0;
	};

	// Whatever is not a stop is counted as a failure, so the mask given to SetCallback() must name
	// only the stopped and start-failed kinds for the counts to mean anything.
	void OnEvent(uint32_t kind, oCAudioEventInstance*, void* user)
	{
		oSCalls* c = static_cast<oSCalls*>(user);
		(kind == oAudioEventKind::c_uStopped ? c->m_iStopped : c->m_iFailed)++;
	}

	// Adds the levels of both channels, so a 3D sound is judged by its whole output and not by one
	// side.
	double Both(std::vector<float> const& out, size_t from, size_t to) { return Rms(out, 0, from, to) + Rms(out, 1, from, to); }
}

class AudioEvents : public oCEventFixture
{
protected:
	// The master bank goes in ahead of the events that name its buses.
	void SetUp() override
	{
		oCEventFixture::SetUp();
		Load(MasterBank());
		Load(Events());
	}
	// Uses EXPECT and not ASSERT because a fatal assertion can only stand in a function that
	// returns void.
	oCAudioBus* Bus(char const* path)
	{
		oCAudioBus* bus = nullptr;
		EXPECT_EQ(m_pEs->GetBus(path, bus), oEAudioResult::Ok);
		return bus;
	}
};

TEST_F(AudioEvents, TheMenuMusicFollowsItsSectionsAndLayers)
{
	oCAudioEventInstance* menu = Instance("event:/MAINMENU");
	ASSERT_EQ(menu->Start(), oEAudioResult::Ok);
	std::vector<float> a = Run(0.2);
	EXPECT_NEAR(Frequency(a, 0, Frames(0.1), Frames(0.2), 48000), 400.0, 4.0) << "section 0";
	ASSERT_EQ(menu->SetParameter("music_sequence", 1.0f), oEAudioResult::Ok);
	std::vector<float> b = Run(0.3);
	// The first 30 ms lie well inside the 100 ms fade, so a hard cut with a gap would show here as
	// a drop in level.
	EXPECT_GT(Rms(b, 0, 0, Frames(0.03)), 0.1) << "section 0 still heard inside the cross-fade";
	// Measured from 0.15 s, when the 100 ms fade is over and a single tone is left; a mix of two
	// would spoil the frequency reading.
	EXPECT_NEAR(Frequency(b, 0, Frames(0.15), Frames(0.3), 48000), 600.0, 6.0) << "section 1 replaced it";
	// Level of one section alone, the reference for the credits layer below.
	double single = Rms(b, 0, Frames(0.15), Frames(0.3));

	ASSERT_EQ(menu->SetParameter("credits", 1.0f), oEAudioResult::Ok);
	std::vector<float> c = Run(0.2);
	// Two equally loud tones of different pitch add in power, which gives about 1.41 times the
	// single level; 1.2 leaves room for tolerance.
	EXPECT_GT(Rms(c, 0, Frames(0.1), Frames(0.2)), single * 1.2) << "the credits layer joins";
	ASSERT_EQ(menu->SetParameter("credits", 0.0f), oEAudioResult::Ok);
	std::vector<float> d = Run(0.2);
	EXPECT_NEAR(Rms(d, 0, Frames(0.1), Frames(0.2)), single, single * 0.05) << "the layer falls silent at credits 0";

	float v = 0.0f;
	// A value outside the range is accepted and clamped (9 becomes 2), while NaN, which has no
	// nearest limit, is refused along with unknown names. The read at the end shows that a refused
	// call leaves the value alone.
	EXPECT_EQ(menu->SetParameter("music_sequence", 9.0f), oEAudioResult::Ok);
	EXPECT_EQ(menu->GetParameter("music_sequence", v), oEAudioResult::Ok);
	EXPECT_EQ(v, 2.0f) << "clamped to the range";
	EXPECT_EQ(menu->SetParameter("music_sequence", std::nanf("")), oEAudioResult::InvalidArgument);
	EXPECT_EQ(menu->SetParameter("nope", 1.0f), oEAudioResult::NotFound);
	EXPECT_EQ(menu->GetParameter("music_sequence", v), oEAudioResult::Ok);
	EXPECT_EQ(v, 2.0f) << "unchanged by the refused calls";
}

TEST_F(AudioEvents, A3dInstanceRollsOffLinearlyAndItsPropertiesOverride)
{
	// The listener sits at the origin and the shot moves along z only, so its distance is simply
	// its z value.
	m_pEs->SetListener({0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
	oCAudioEventInstance* shot = Instance("event:/sfx/shot3d");
	shot->Set3dAttributes({0, 0, 1}, {0, 0, 0});
	ASSERT_EQ(shot->Start(), oEAudioResult::Ok);
	std::vector<float> near = Run(0.1);
	// At distance 1, the event's minimum, nothing is attenuated yet; the later levels are divided
	// by this one.
	double full = Both(near, Frames(0.05), Frames(0.1));
	ASSERT_GT(full, 0.1);
	struct oSCase
	{
		char const* m_pWhy;
		float m_fDistance, m_fMax, m_fGain;
	};
	// The gain is (max - distance) / (max - min): (11 - 6) / 10 = 0.5, then (21 - 6) / 20 = 0.75
	// with the property set, and 0 at 30, beyond the maximum of 21.
	for (oSCase const& c : {oSCase{"half way", 6.0f, 11.0f, 0.5f}, oSCase{"the max property overrides", 6.0f, 21.0f, 0.75f}, oSCase{"past the max", 30.0f, 21.0f, 0.0f}})
	{
		EXPECT_EQ(shot->SetProperty(oEAudioEventProperty::MaxDistance, c.m_fMax), oEAudioResult::Ok);
		shot->Set3dAttributes({0, 0, c.m_fDistance}, {0, 0, 0});
		// Each reading skips the first 50 ms, so a gain still moving from the previous distance
		// does not blur it.
		std::vector<float> out = Run(0.1);
		EXPECT_NEAR(Both(out, Frames(0.05), Frames(0.1)) / full, c.m_fGain, 0.03) << c.m_pWhy;
	}
}

TEST_F(AudioEvents, BusAndVcaVolumesAndMuteScaleTheMix)
{
	oCAudioEventInstance* loop = Instance("event:/sfx/loop");
	ASSERT_EQ(loop->Start(), oEAudioResult::Ok);
	std::vector<float> ref = Run(0.1);
	// Reference level with the bus, the VCA and the master bus untouched; the gains below are
	// ratios to it.
	double full = Rms(ref, 0, Frames(0.05), Frames(0.1));
	oCAudioVca* vca = nullptr;
	ASSERT_EQ(m_pEs->GetVca("vca:/sfx_vca", vca), oEAudioResult::Ok);
	oCAudioBus* sfx = Bus("bus:/sfx");
	struct oSCase
	{
		char const* m_pWhy;
		float m_fBus, m_fVca;
		bool m_bMute;
		double m_dGain;
	};
	// The same instance plays through all rows, and each row sets all three controls, so nothing
	// carries over. Bus and VCA multiply: 0.5 x 0.5 = 0.25. The last row puts everything back to
	// full level, which the master bus check after the loop relies on.
	for (oSCase const& c : {oSCase{"bus half", 0.5f, 1.0f, false, 0.5}, oSCase{"VCA half", 1.0f, 0.5f, false, 0.5}, oSCase{"both", 0.5f, 0.5f, false, 0.25}, oSCase{"muted", 1.0f, 1.0f, true, 0.0},
			 oSCase{"the master bus", 1.0f, 1.0f, false, 1.0}})
	{
		sfx->SetVolume(c.m_fBus);
		vca->SetVolume(c.m_fVca);
		sfx->SetMute(c.m_bMute);
		std::vector<float> out = Run(0.1);
		EXPECT_NEAR(Rms(out, 0, Frames(0.05), Frames(0.1)) / full, c.m_dGain, 0.02) << c.m_pWhy;
	}
	// With the sfx bus and the VCA back at 1, the 0.5 measured here can come only from the parent.
	Bus("bus:/")->SetVolume(0.5f);
	std::vector<float> out = Run(0.1);
	EXPECT_NEAR(Rms(out, 0, Frames(0.05), Frames(0.1)) / full, 0.5, 0.02) << "a parent bus scales its children";
	EXPECT_EQ(sfx->SetVolume(-1.0f), oEAudioResult::InvalidArgument);
}

TEST_F(AudioEvents, BusPauseHoldsAndResumesFromTheSamePlace)
{
	oSCalls calls;
	oCAudioEventInstance* once = Instance("event:/sfx/once");
	once->SetUserData(&calls);
	once->SetCallback(&OnEvent, oAudioEventKind::c_uStopped);
	ASSERT_EQ(once->Start(), oEAudioResult::Ok);
	// Plays 0.1 s of the 0.3 s sound, which leaves 0.2 s for after the pause.
	Run(0.1);
	oCAudioBus* master = Bus("bus:/");
	master->SetPaused(true);
	std::vector<float> held = Run(0.3);
	// The first 20 ms are left out to let the pause take effect. The buffer is interleaved stereo,
	// so half its size is the number of frames.
	EXPECT_LT(Peak(held, 0, Frames(0.02), held.size() / 2), 1e-6) << "silent while paused";
	// Pausing a bus does not change the state of the instances that play through it.
	EXPECT_EQ(once->GetPlayState(), oEAudioPlayState::Playing);
	master->SetPaused(false);
	std::vector<float> rest = Run(0.3);
	// Had the sound run on during the 0.3 s pause, none of it would be left to hear. The windows
	// stay 20 ms clear of the expected end at 0.2 s on either side.
	EXPECT_GT(Rms(rest, 0, Frames(0.02), Frames(0.18)), 0.1) << "the 0.2 s left play";
	EXPECT_LT(Peak(rest, 0, Frames(0.22), Frames(0.3)), 1e-6) << "and then it ends";
	EXPECT_EQ(calls.m_iStopped, 1);
}

TEST_F(AudioEvents, StopsFadeOverTheEventsTimeOrCutAtOnce)
{
	oSCalls calls;
	oCAudioEventInstance* loop = Instance("event:/sfx/loop");
	loop->SetUserData(&calls);
	loop->SetCallback(&OnEvent, oAudioEventKind::c_uStopped);
	ASSERT_EQ(loop->Start(), oEAudioResult::Ok);
	std::vector<float> ref = Run(0.1);
	double full = Rms(ref, 0, Frames(0.05), Frames(0.1));
	ASSERT_EQ(loop->Stop(oEAudioStopMode::FadeOut), oEAudioResult::Ok);
	std::vector<float> fade = Run(0.2);
	EXPECT_EQ(loop->GetPlayState(), oEAudioPlayState::Stopped);
	// A window of 20 ms centred on the middle of the 100 ms fade, where a linear ramp is near half
	// level; the bounds of 0.3 and 0.7 leave room for other curves.
	double mid = Rms(fade, 0, Frames(0.04), Frames(0.06));
	EXPECT_GT(mid, full * 0.3) << "still fading half way";
	EXPECT_LT(mid, full * 0.7);
	EXPECT_LT(Peak(fade, 0, Frames(0.12), Frames(0.2)), 1e-6) << "silent after the fade-out time";
	EXPECT_EQ(calls.m_iStopped, 1) << "one stopped callback";

	// A stopped instance can be started again, and its callback and user data are still in place,
	// so the count goes on to 2.
	ASSERT_EQ(loop->Start(), oEAudioResult::Ok);
	Run(0.05);
	loop->Stop(oEAudioStopMode::Immediate);
	std::vector<float> cut = Run(0.05);
	EXPECT_LT(Peak(cut, 0, Frames(0.005), cut.size() / 2), 1e-6) << "silent at once (after the channel's short ramp)";
	EXPECT_EQ(calls.m_iStopped, 2);
	// Stopping what is already stopped must not queue another notice; the run after it would
	// deliver one.
	loop->Stop(oEAudioStopMode::Immediate);
	Run(0.02);
	EXPECT_EQ(calls.m_iStopped, 2) << "a stopped instance does not stop again";
}

TEST_F(AudioEvents, PitchTwoDoublesTheFrequencyAndZeroIsRefused)
{
	oCAudioEventInstance* loop = Instance("event:/sfx/loop");
	// Set before Start(), so the 500 Hz tone is at 1000 Hz from its first frame.
	ASSERT_EQ(loop->SetPitch(2.0f), oEAudioResult::Ok);
	ASSERT_EQ(loop->Start(), oEAudioResult::Ok);
	std::vector<float> out = Run(0.2);
	EXPECT_NEAR(Frequency(out, 0, Frames(0.05), Frames(0.2), 48000), 1000.0, 10.0);
	// NaN needs a row of its own because a check such as "not above zero" and one such as "at or
	// below zero" treat it differently.
	for (float bad : {0.0f, -1.0f, std::nanf("")}) EXPECT_EQ(loop->SetPitch(bad), oEAudioResult::InvalidArgument) << bad;
	EXPECT_EQ(loop->GetPitch(), 2.0f) << "the instance keeps its pitch";
}

TEST_F(AudioEvents, CallbacksArriveOnlyInUpdateOncePerEnd)
{
	oSCalls calls;
	oCAudioEventInstance* once = Instance("event:/sfx/once");
	once->SetUserData(&calls);
	EXPECT_EQ(once->GetUserData(), &calls);
	once->SetCallback(&OnEvent, oAudioEventKind::c_uStopped | oAudioEventKind::c_uStartFailed);
	ASSERT_EQ(once->Start(), oEAudioResult::Ok);
	// Two samples per frame; 0.5 s is longer than the 0.3 s sound, so it ends inside this one
	// render.
	std::vector<float> out(Frames(0.5) * 2);
	// Renders through the low-level system directly and not through Run(), so the end of the sound
	// and its delivery can be told apart.
	ASSERT_EQ(m_pEs->GetLowLevel()->Render(out.data(), uint32_t(Frames(0.5))), oEAudioResult::Ok);
	EXPECT_EQ(calls.m_iStopped, 0) << "nothing outside update";
	m_pEs->Update();
	EXPECT_EQ(calls.m_iStopped, 1);
	m_pEs->Update();
	EXPECT_EQ(calls.m_iStopped, 1) << "exactly one per end";

	// Cleared before the update: never arrives.
	ASSERT_EQ(once->Start(), oEAudioResult::Ok);
	once->Stop(oEAudioStopMode::Immediate);
	once->SetCallback(nullptr, 0);
	m_pEs->Update();
	EXPECT_EQ(calls.m_iStopped, 1);

	// Released while playing: no callback, destroyed after its end.
	int before = m_pEs->_GetInstanceCount();
	// Registered again so that a callback sent after Release() would show up in the count.
	once->SetCallback(&OnEvent, oAudioEventKind::c_uStopped);
	ASSERT_EQ(once->Start(), oEAudioResult::Ok);
	// Release() on a playing instance takes effect only when the sound has ended: still counted
	// after 0.1 s, gone after 0.4 s. The pointer must not be used from here on.
	once->Release();
	Run(0.1);
	EXPECT_EQ(m_pEs->_GetInstanceCount(), before) << "alive while it plays";
	Run(0.3);
	EXPECT_EQ(m_pEs->_GetInstanceCount(), before - 1);
	EXPECT_EQ(calls.m_iStopped, 1);
}

class AudioEventsFewVoices : public AudioEvents
{
protected:
	// Set in the constructor, which runs before SetUp(), so the limit is in place by then.
	AudioEventsFewVoices() { m_iChannels = 2; }
};

TEST_F(AudioEventsFewVoices, AStartWithoutVoicesFailsWithOneCallback)
{
	oCAudioEventInstance* a = Instance("event:/sfx/loop");
	oCAudioEventInstance* b = Instance("event:/sfx/loop");
	oCAudioEventInstance* menu = Instance("event:/MAINMENU"); // three tracks
	oSCalls calls;
	menu->SetUserData(&calls);
	menu->SetCallback(&OnEvent, oAudioEventKind::c_uStopped | oAudioEventKind::c_uStartFailed);
	ASSERT_EQ(a->Start(), oEAudioResult::Ok);
	// One of the two channels is free, which would be enough for the one section open at the
	// start. The refusal shows that the tracks silenced by their gates need voices too.
	EXPECT_EQ(menu->Start(), oEAudioResult::ChannelLimit);
	EXPECT_EQ(calls.m_iFailed, 0) << "deferred to the update";
	Run(0.02);
	EXPECT_EQ(calls.m_iFailed, 1);
	EXPECT_EQ(calls.m_iStopped, 0);
	// Only the first loop still plays, so the second channel is free again and the other loop can
	// start in it.
	EXPECT_EQ(m_pEs->GetLowLevel()->GetChannelsPlaying(), 1) << "a failed start holds no channel";
	EXPECT_EQ(b->Start(), oEAudioResult::Ok);
}
