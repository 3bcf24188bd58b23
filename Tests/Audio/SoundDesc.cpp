// Sound descriptions: the play gate, the pitch spread, reused instances, the
// flags that decide the load request, names and the stored form.

#include "AudioTestModule.h"

#include "Audio/oSoundDesc.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"

using namespace oAudioTest;

namespace
{
	// Holds one description with a sound that is ready to play, so that each test only has to
	// change what it is about.
	class SoundDesc : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Nothing is loaded from disk; the state is set by hand because the description
			// refuses a sound that is not loaded.
			m_oSound.SetResourceState(oIResource::ELoadState::Loaded);
			m_oDesc.GameRegister();
			m_oDesc._UseSound(oCTResourcePtr<oCSound>(&m_oSound));
		}
		void TearDown() override { m_oDesc.GameUnregister(); }
		// Plays in 2D at the time and tells whether the module was asked.
		bool PlayAt(float time)
		{
			// A refused play adds nothing to the log, not even a stop of the running instance, so
			// any growth means the play passed the gate.
			size_t const before = m_oModule.m_asCalls.size();
			m_oDesc.Play2d(time, 0, &m_oInstance);
			return m_oModule.m_asCalls.size() > before;
		}

		// Declared first and so destroyed last, after the description and the instance that play
		// through it.
		oCRecordingAudioModule m_oModule;
		oCSound m_oSound;
		oCSoundDesc m_oDesc;
		oCSoundInstance m_oInstance;
	};
} // namespace

TEST_F(SoundDesc, PlayGateRefusesOnlyPlaysTooSoonAfterTheLast)
{
	struct Row
	{
		char const* why;
		std::vector<float> times;
		std::vector<bool> played;
	};
	// The default interval is 0.25 s, measured from the last play that passed. In the first row
	// 1.10 comes 0.10 after 1.00 and is refused; 1.30 is then 0.30 after 1.00 and passes. Had the
	// refused play moved the clock, the gap would be 0.20 and 1.30 would fail.
	Row const rows[] = {
		{"1.00, 1.10, 1.30: the second is too soon", {1.00f, 1.10f, 1.30f}, {true, false, true}},
		{"time 0 is never throttled", {0.f, 0.f, 0.f}, {true, true, true}},
		{"the first play after registration passes, even early", {0.1f, 0.2f, 0.35f}, {true, false, true}},
		{"a clock that went back passes", {2.f, 0.5f, 0.6f}, {true, true, false}},
		{"exactly the interval passes", {1.f, 1.25f}, {true, true}},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.why);
		// Registering again forgets the last play time, so a row is not throttled by the one
		// before it.
		m_oDesc.GameRegister();
		for (size_t i = 0; i < row.times.size(); ++i)
			EXPECT_EQ(PlayAt(row.times[i]), row.played[i]) << "play " << i;
	}
	float const last = m_oDesc.GetLastPlayTime();
	// The last row ended with a play at 1.25, so this one comes far too soon.
	PlayAt(last + 0.01f);
	EXPECT_EQ(m_oDesc.GetLastPlayTime(), last) << "a refused play leaves the clock";
}

TEST_F(SoundDesc, UnplayableSoundsAreSilent)
{
	// Time 0 is never throttled, so these refusals can only come from the state of the sound.
	m_oSound.m_bDefaultLoaded = true;
	EXPECT_FALSE(PlayAt(0.f)) << "a stand-in after a failed load";
	m_oSound.m_bDefaultLoaded = false;
	m_oSound.SetResourceState(oIResource::ELoadState::NotLoaded);
	EXPECT_FALSE(PlayAt(0.f)) << "not loaded yet";
	oCSoundDesc empty;
	empty.GameRegister();
	empty.Play2d(0.f, 0, nullptr);
	empty.Play3d(oCVec3(1, 2, 3), 0.f, 0, nullptr);
	EXPECT_TRUE(m_oModule.m_asCalls.empty()) << "no reference";
	EXPECT_EQ(empty.GetSound(), nullptr);
}

TEST_F(SoundDesc, PlaysStopTheInstanceAndSpreadThePitch)
{
	m_oDesc.m_fVolume = 0.8f;
	m_oDesc.m_fPitchVariation = 0.1f;
	m_oDesc.m_oFade.m_fFadeIn = 0.5f;
	// The loop count is unsigned here, and 0xFFFFFFFF arrives in the instance as -1, an endless
	// loop. The volume is 0.5 x 0.8 = 0.4.
	m_oDesc.Play2d(0.f, 0xFFFFFFFFu, 0.5f, &m_oInstance);
	EXPECT_EQ(m_oInstance.m_iLoopCount, -1);
	EXPECT_FLOAT_EQ(m_oInstance.m_fVolume, 0.4f) << "the factor times the volume";
	// -1 means no fade, although the description asks for a fade-in of 0.5.
	EXPECT_EQ(m_oInstance.m_oFade.m_fFadeIn, -1.f) << "2D plays take no fade";
	m_oModule.m_asCalls.clear();
	m_oDesc.Play2d(0.f, 0, &m_oInstance);
	EXPECT_EQ(m_oModule.m_asCalls, (std::vector<std::string>{"stop instance", "play"})) << "the looping play is stopped first";

	oC3dSoundInstance spatial;
	m_oDesc.Play3d(oCVec3(1, 2, 3), 0.f, 0, &spatial);
	EXPECT_TRUE(spatial.m_bPlaying);
	EXPECT_EQ(spatial.m_vPosition, oCVec3(1, 2, 3));
	// The distances were not set above, so 25 and 100 are the description's defaults.
	EXPECT_EQ(spatial.m_fMinDistance, 25.f);
	EXPECT_EQ(spatial.m_fMaxDistance, 100.f);
	EXPECT_EQ(spatial.m_oFade.m_fFadeIn, 0.5f);

	float low = 2.f, high = 0.f;
	// The pitch is drawn anew for each play from 1 - 0.1 to 1 + 0.1. With a thousand draws it is
	// practically certain that some land in the outer parts of the range, which a spread that was
	// ignored or too narrow would never reach.
	for (int i = 0; i < 1000; ++i)
	{
		m_oDesc.Play2d(0.f, 0, &m_oInstance);
		low = std::min(low, m_oInstance.m_fPitch);
		high = std::max(high, m_oInstance.m_fPitch);
	}
	EXPECT_GE(low, 0.9f);
	EXPECT_LE(high, 1.1f);
	EXPECT_LT(low, 0.95f) << "the spread is used";
	EXPECT_GT(high, 1.05f);
}

TEST_F(SoundDesc, NameAndStoredForm)
{
	oCSoundDesc desc;
	oCTString<char> name;
	// Without a sound the name is a fixed text; with one it is the file name without its folder,
	// followed by the kind.
	desc.BuildShortName(name);
	EXPECT_EQ(oStr(name), "Sound component");
	desc.m_rSound = oCResourceRef("Sounds", "Menu/Hover.wav");
	desc.BuildShortName(name);
	EXPECT_EQ(oStr(name), "Hover.wav (3D)");
	desc.Set2d(true);
	desc.BuildShortName(name);
	EXPECT_EQ(oStr(name), "Hover.wav (2D)");

	// The numbers all differ from one another, so two fields swapped in saving or loading would
	// show.
	desc.m_fMinReplayInterval = 0.5f;
	desc.m_fVolume = 0.7f;
	desc.m_fDistMin = 2.f;
	desc.m_fDistMax = 40.f;
	desc.m_fPitch = 1.2f;
	desc.m_fPitchVariation = 0.05f;
	desc.m_oFade.m_fFadeIn = 0.1f;
	desc.m_oFade.m_fFadeOut = 0.3f;
	desc.SetCanLoop(true);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCSoundDesc back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(desc, binary), binary));
		EXPECT_EQ(oStr(back.m_rSound.GetPath()), "Menu/Hover.wav");
		EXPECT_EQ(back.m_fMinReplayInterval, 0.5f);
		// Exact equality holds for the text format too, so it must write enough digits to give
		// back a value like 0.7 unchanged.
		EXPECT_EQ(back.m_fVolume, 0.7f);
		EXPECT_EQ(back.m_fDistMin, 2.f);
		EXPECT_EQ(back.m_fDistMax, 40.f);
		EXPECT_EQ(back.m_fPitch, 1.2f);
		EXPECT_EQ(back.m_fPitchVariation, 0.05f);
		EXPECT_EQ(back.m_oFade.m_fFadeIn, 0.1f);
		EXPECT_EQ(back.m_oFade.m_fFadeOut, 0.3f);
		EXPECT_TRUE(back.Get2d());
		EXPECT_TRUE(back.GetCanLoop());
	}
}
