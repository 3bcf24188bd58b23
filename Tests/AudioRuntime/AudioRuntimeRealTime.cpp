// The mixer's side never allocates: every allocation made while Render()
// mixes on this thread is counted.
#include "AudioRuntime/AudioRuntimeTestUtil.h"

#include "Support/CountingNew.h"

using namespace oAudioTest;

namespace
{
	class AudioRuntimeRealTime : public oCAudioFixture
	{
	};
}

// 1,000 blocks of a busy mix: voices start and end between blocks, in three
// groups, 2D and 3D, through the compressor and the spectrum analyser.
TEST_F(AudioRuntimeRealTime, MixingAllocatesNothing)
{
	unsigned mixerAllocations = 0;
	oCAudioChannelGroup* groups[3] = {};
	for (oCAudioChannelGroup*& g : groups) ASSERT_EQ(m_pSys->CreateChannelGroup("g", g), oEAudioResult::Ok);
	groups[0]->AddGroup(groups[1]);
	oCAudioDsp* comp = nullptr;
	oCAudioDsp* fft = nullptr;
	m_pSys->CreateDsp(oEAudioDspKind::Compressor, comp);
	m_pSys->CreateDsp(oEAudioDspKind::Spectrum, fft);
	m_pSys->GetMasterChannelGroup()->AddDsp(comp);
	m_pSys->GetMasterChannelGroup()->AddDsp(fft);
	oCAudioSound* sounds[] = {Tone(440.0, 44100, 0.03), Tone(880.0, 22050, 0.05, oAudioMode::c_u3d), Tone(220.0, 48000, 0.02, oAudioMode::c_uLoop, 0.5, 2)};
	std::vector<float> block(2 * oCAudioSystem::c_uMixBlock);
	unsigned started = 0;
	for (int i = 0; i < 1000; ++i)
	{
		if (i % 3 == 0)
		{
			oTAudioChannel ch = 0;
			if (m_pSys->Play(sounds[i % 3 == 0 ? (i / 3) % 3 : 0], groups[i % 3], false, ch) == oEAudioResult::Ok)
			{
				++started;
				m_pSys->SetFrequency(ch, 30000.0f + float(i % 7) * 5000.0f);
				m_pSys->Set3dAttributes(ch, {float(i % 11) - 5.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 1.0f});
				m_pSys->SetLoopCount(ch, 1);
			}
		}
		oTestCountingNew::Start();
		m_pSys->Render(block.data(), oCAudioSystem::c_uMixBlock);
		mixerAllocations += oTestCountingNew::Stop();
		if (i % 50 == 0) m_pSys->Update();
	}
	m_pSys->Update();
	EXPECT_EQ(mixerAllocations, 0u);
	EXPECT_GT(started, 300u);
	EXPECT_GT(m_aNotices.size(), 250u) << "voices ended on the mixer's side";
}
