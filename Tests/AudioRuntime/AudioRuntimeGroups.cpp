/*
 * Covers what decides whether and how loudly a channel plays: sound groups limit how many of their
 * sounds are heard at once, channel groups scale, pause and stop the channels beneath them, and
 * priorities settle who keeps a channel when all are taken. Refusals come back as results from
 * Play(), while channels that were taken away are also reported through m_aNotices at the next
 * Update().
 */
#include "AudioRuntime/AudioRuntimeTestUtil.h"

using namespace oAudioTest;

namespace
{
	class AudioRuntimeGroups : public oCAudioFixture
	{
	};

	class AudioRuntimeStealing : public oCAudioFixture
	{
	protected:
		// Two channels are enough to fill the system with two plays; set in the constructor so
		// that the value is there before SetUp() runs.
		AudioRuntimeStealing() { m_iChannels = 2; }
	};
}

// The (n + 1)-th play in a group of n audible fails and is said to fail;
// a channel that ends makes room again.
TEST_F(AudioRuntimeGroups, SoundGroupAudibleLimitAndCounts)
{
	oCAudioSoundGroup* group = nullptr;
	ASSERT_EQ(m_pSys->CreateSoundGroup("sound", group), oEAudioResult::Ok);
	ASSERT_EQ(group->SetMaxAudible(2), oEAudioResult::Ok);
	oCAudioSound* a = Tone(1000.0, 48000, 1.0);
	oCAudioSound* b = Tone(500.0, 48000, 1.0);
	Tone(700.0, 48000, 1.0); // stays in the master group
	a->SetSoundGroup(group);
	b->SetSoundGroup(group);
	EXPECT_EQ(group->GetSoundCount(), 2);
	EXPECT_EQ(m_pSys->GetMasterSoundGroup()->GetSoundCount(), 1);
	oTAudioChannel first = Play(a);
	Play(b);
	EXPECT_EQ(group->GetPlayingCount(), 2);
	// Starts out non-zero so that the check below proves that a refused play writes 0 to the
	// handle.
	oTAudioChannel refused = 123;
	EXPECT_EQ(m_pSys->Play(a, nullptr, false, refused), oEAudioResult::AudibleLimit);
	EXPECT_EQ(refused, 0u);
	EXPECT_EQ(group->GetPlayingCount(), 2);
	// Stopping frees the place in the group at once, without an Update() in between.
	m_pSys->Stop(first);
	EXPECT_EQ(group->GetPlayingCount(), 1);
	EXPECT_EQ(m_pSys->Play(a, nullptr, false, refused), oEAudioResult::Ok);
	ASSERT_EQ(group->SetVolume(0.5f), oEAudioResult::Ok);
	EXPECT_EQ(group->GetVolume(), 0.5f);
	group->Release();
	EXPECT_EQ(m_pSys->GetMasterSoundGroup()->GetSoundCount(), 3) << "a released group's sounds return to the master group";
}

// Volume and pause of a group act on its whole subtree and nowhere else.
TEST_F(AudioRuntimeGroups, ChannelGroupVolumeAndPauseActOnTheSubtree)
{
	oCAudioChannelGroup* parent = nullptr;
	oCAudioChannelGroup* child = nullptr;
	ASSERT_EQ(m_pSys->CreateChannelGroup("parent", parent), oEAudioResult::Ok);
	ASSERT_EQ(m_pSys->CreateChannelGroup("child", child), oEAudioResult::Ok);
	ASSERT_EQ(parent->AddGroup(child), oEAudioResult::Ok);
	// The child already hangs below the parent, so this link would close a loop.
	EXPECT_EQ(child->AddGroup(parent), oEAudioResult::InvalidArgument) << "no cycle";
	oTAudioChannel inChild = Play(Tone(1000.0, 48000, 2.0, 0, 0.8), false, child);
	parent->SetVolume(0.5f);
	child->SetVolume(0.5f);
	Render(0.05); // past the ramp
	std::vector<float> out = Render(0.1);
	// The volumes along the path multiply, 0.5 x 0.5 = 0.25, which takes the 0.8 peak to 0.2 and
	// its RMS to about 0.141.
	EXPECT_NEAR(Rms(out, 0, 0, 4800), 0.8 * 0.25 / std::sqrt(2.0), 0.002);

	// Played without a group, so it is not under the parent and shows what the pause must leave
	// alone.
	oTAudioChannel outside = Play(Tone(1000.0, 48000, 2.0, 0, 0.4));
	uint32_t before = 0, after = 0;
	m_pSys->GetPosition(inChild, before);
	parent->SetPaused(true);
	out = Render(0.1);
	m_pSys->GetPosition(inChild, after);
	EXPECT_EQ(after, before) << "paused above: the position holds";
	EXPECT_NEAR(Rms(out, 0, 0, 4800), 0.4 / std::sqrt(2.0), 0.003) << "the channel outside plays on alone";
	parent->SetPaused(false);
	// Stopping the parent also ends the channel that was started in the child group.
	EXPECT_EQ(parent->Stop(), oEAudioResult::Ok);
	EXPECT_FALSE(m_pSys->IsPlaying(inChild));
	EXPECT_TRUE(m_pSys->IsPlaying(outside));
	child->Release();
	parent->Release();
}

// At the channel limit the least important channel is taken by a play
// that matters more; a play that matters as much or less is refused.
TEST_F(AudioRuntimeStealing, StealsByPriority)
{
	oCAudioSound* tone = Tone(1000.0, 48000, 1.0);
	oTAudioChannel a = 0, b = 0, c = 0, d = 0, e = 0;
	// A lower number matters more: 10 comes before 128, and 128 before 200.
	ASSERT_EQ(m_pSys->Play(tone, nullptr, false, a, 128), oEAudioResult::Ok);
	ASSERT_EQ(m_pSys->Play(tone, nullptr, false, b, 200), oEAudioResult::Ok);
	m_pSys->SetUserData(b, &b);
	EXPECT_EQ(m_pSys->Play(tone, nullptr, false, c, 128), oEAudioResult::Ok) << "takes b, the least important";
	EXPECT_FALSE(m_pSys->IsPlaying(b));
	// Both channels are now held at 128, so neither a weaker play (200) nor an equal one (128)
	// gets in.
	EXPECT_EQ(m_pSys->Play(tone, nullptr, false, d, 200), oEAudioResult::ChannelLimit);
	EXPECT_EQ(d, 0u);
	EXPECT_EQ(m_pSys->Play(tone, nullptr, false, d, 128), oEAudioResult::ChannelLimit) << "as important is not enough";
	// The two channels tie at 128, and a was started before c, so a is the one to go.
	EXPECT_EQ(m_pSys->Play(tone, nullptr, false, e, 10), oEAudioResult::Ok) << "takes the oldest of equals";
	EXPECT_FALSE(m_pSys->IsPlaying(a));
	EXPECT_TRUE(m_pSys->IsPlaying(c));
	EXPECT_EQ(m_pSys->GetChannelsPlaying(), 2);
	m_pSys->Update();
	// One notice for each channel taken, in the order they were taken: b first, with the user data
	// it was given, then a.
	ASSERT_EQ(m_aNotices.size(), 2u);
	EXPECT_EQ(m_aNotices[0].m_uChannel, b);
	EXPECT_EQ(m_aNotices[0].m_pUserData, &b);
	EXPECT_TRUE(m_aNotices[0].m_bStolen);
	EXPECT_EQ(m_aNotices[1].m_uChannel, a);
}
