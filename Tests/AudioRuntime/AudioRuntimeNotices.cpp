/*
 * Checks that notices wait in a queue for Update() and are handed over once. Channel ends come
 * from rendering, device changes from SDL events passed to the shell's hook; both end up in
 * m_aNotices.
 */
#include "AudioRuntime/AudioRuntimeTestUtil.h"
#include "Kernel/Platform/oMac.h"

#include <SDL.h>

using namespace oAudioTest;

namespace
{
	class AudioRuntimeNotices : public oCAudioFixture
	{
	};
}

TEST_F(AudioRuntimeNotices, ChannelEndArrivesOnlyInsideUpdateOnce)
{
	oTAudioChannel ch = Play(Tone(1000.0, 48000, 0.05));
	// Only its address matters: the notice must bring back the same pointer.
	int data = 7;
	m_pSys->SetUserData(ch, &data);
	Render(0.2);
	EXPECT_FALSE(m_pSys->IsPlaying(ch));
	EXPECT_TRUE(m_aNotices.empty()) << "nothing outside Update";
	m_pSys->Update();
	ASSERT_EQ(m_aNotices.size(), 1u);
	EXPECT_EQ(m_aNotices[0].m_eKind, oEAudioNotice::ChannelEnd);
	EXPECT_EQ(m_aNotices[0].m_uChannel, ch);
	EXPECT_EQ(m_aNotices[0].m_pUserData, &data);
	EXPECT_FALSE(m_aNotices[0].m_bStolen);
	m_pSys->Update();
	EXPECT_EQ(m_aNotices.size(), 1u) << "once";
}

// Many short plays between two updates: every end is kept.
TEST_F(AudioRuntimeNotices, EndsQueueUntilUpdate)
{
	oCAudioSound* blip = Tone(1000.0, 48000, 0.002);
	for (int i = 0; i < 500; ++i)
	{
		Play(blip);
		// Each blip lasts 2 ms and 4 ms are rendered, so it has ended before the next one starts
		// and a channel is free again.
		Render(0.004);
	}
	m_pSys->Update();
	EXPECT_EQ(m_aNotices.size(), 500u);
}

// The shell's event pump hands audio-device events to the runtime's hook.
TEST_F(AudioRuntimeNotices, DriverNoticesArriveOnlyInsideUpdateOnce)
{
	// Zeroed, then filled with just the type and the capture flag, the two fields that vary here.
	SDL_Event e = {};
	e.type = SDL_AUDIODEVICEADDED;
	e.adevice.iscapture = 1;
	oMac::HandleAudioDeviceEvent(&e);
	m_pSys->Update();
	EXPECT_TRUE(m_aNotices.empty()) << "capture devices are not outputs";
	e.adevice.iscapture = 0;
	oMac::HandleAudioDeviceEvent(&e);
	e.type = SDL_AUDIODEVICEREMOVED;
	oMac::HandleAudioDeviceEvent(&e);
	EXPECT_TRUE(m_aNotices.empty());
	m_pSys->Update();
	ASSERT_EQ(m_aNotices.size(), 1u) << "two changes before one update are one notice";
	EXPECT_EQ(m_aNotices[0].m_eKind, oEAudioNotice::DriverListChanged);
	m_pSys->Update();
	EXPECT_EQ(m_aNotices.size(), 1u);
}
