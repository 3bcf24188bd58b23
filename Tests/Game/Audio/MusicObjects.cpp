// The music objects on the audio module's buffer output: a new object plays
// on start at the component's volume, minor-0 data has no position, a
// changed reference releases the old music and leaves the new one stopped,
// an empty reference does nothing, both formats.

#include "AudioFMod/FModEventsFixture.h"
#include "Game/Audio/oMusicObjects.h"
#include "Support/SceneRunner.h"
#include "Support/TestSerialization.h"

#include <memory>

using namespace oFModTest;

// Fixture that puts music objects in a level and plays tone files through the audio module, so a
// test can measure the output as well as ask the component. The first test fills the level, then
// starts and stops the runner; the second saves and loads objects outside the level.
class MusicObjects : public oCFModEventsFixture
{
protected:
	void SetUp() override
	{
		oCFModEventsFixture::SetUp();
		WriteTone((Sounds() + "theme.wav").c_str(), 330.0, 1.0);
		WriteTone((Sounds() + "night.wav").c_str(), 220.0, 1.0);
		Open();
		m_pRun = std::make_unique<oCSceneRunner>();
		m_pLevel = std::make_unique<oCGameLevel>();
	}
	void TearDown() override
	{
		// The runner was given the level, so it goes first, then the level with its objects, then
		// the library's files, and the base last. Left to the destructor, the two members would go
		// in the opposite order and only after the base had been torn down.
		m_pRun.reset();
		m_pLevel.reset();
		g_oMusicLibrary.FlushFileResources();
		oCFModEventsFixture::TearDown();
	}
	// The object is handed to the level and nothing here deletes it; the returned reference is
	// good only while the object lives. An empty file name gives an empty reference.
	oCBasicMusicGo& AddMusic(char const* name, char const* file)
	{
		oCBasicMusicGo& go = *oNew<oCBasicMusicGo>();
		go.SetGoName(oCTStr<char>(name));
		go.GrabMusic().m_rMusic = Ref(file);
		m_pLevel->AddGameObject(go);
		return go;
	}
	std::unique_ptr<oCSceneRunner> m_pRun;
	std::unique_ptr<oCGameLevel> m_pLevel;
};

TEST_F(MusicObjects, ANewObjectPlaysOnStartAtHalfVolume)
{
	oCBasicMusicGo& theme = AddMusic("Theme", "theme.wav");
	oCBasicMusicGo& silent = AddMusic("Silent", "");
	m_pRun->AddLevel(*m_pLevel);
	m_pRun->Start();
	ASSERT_NE(theme.GrabMusic().GetMusic(), nullptr);
	EXPECT_TRUE(theme.GrabMusic().IsPlaying());
	EXPECT_EQ(theme.GrabMusic().GetMusic()->m_fVolume, 0.5f);
	// The first 0.05 s are left out of the measure. The expected value is 0.25 / 1.414 = 0.177; at
	// full volume it would be 0.354, far outside the tolerance.
	double const half = Rms(Run(0.2), Frames(0.05), Frames(0.2));
	EXPECT_NEAR(half, 0.25 / std::sqrt(2.0), 0.03) << "a sine of peak 0.5 at volume 0.5";
	EXPECT_FALSE(silent.GrabMusic().IsPlaying()) << "an empty reference plays nothing";
	silent.Sc_Play();
	EXPECT_FALSE(silent.GrabMusic().IsPlaying());

	// Kept for its address only; it must not be read once the reference has changed.
	oCMusic const* const old = theme.GrabMusic().GetMusic();
	theme.GrabMusic().UISetMusicRef(Ref("night.wav"));
	EXPECT_EQ(std::string(theme.GrabMusic().UIGetMusicRef().GetPath().GetPtr()), "night.wav");
	ASSERT_NE(theme.GrabMusic().GetMusic(), nullptr);
	EXPECT_NE(theme.GrabMusic().GetMusic(), old) << "the old music was released, the new one requested";
	EXPECT_FALSE(theme.GrabMusic().IsPlaying()) << "the new music does not start by itself";
	theme.Sc_Play();
	EXPECT_TRUE(theme.GrabMusic().IsPlaying());
	m_pRun->Stop();
	EXPECT_FALSE(theme.GrabMusic().IsPlaying());
}

TEST_F(MusicObjects, StoredMinorsAndBothFormats)
{
	oCBasicMusicGo go;
	go.GrabMusic().m_rMusic = Ref("theme.wav");
	// Volume and start flag both differ from what a new object has (0.5 and true), so a value lost
	// in the round trip would show.
	go.GrabMusic().m_fVolumeMultiplier = 0.8f;
	go.m_bPlayOnStart = false;
	go.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
	for (bool binary : {false, true})
	{
		oCBasicMusicGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(go, binary), binary));
		EXPECT_FALSE(back.m_bPlayOnStart);
		EXPECT_EQ(back.GrabMusic().m_fVolumeMultiplier, 0.8f);
		EXPECT_EQ(std::string(back.GrabMusic().m_rMusic.GetPath().GetPtr()), "theme.wav");
		EXPECT_EQ(back.GetPos(), oCVec3(1.f, 2.f, 3.f));
	}
	// Minor 0 stored no position and rotation.
	std::string text = oTestSaveObject(go, false);
	std::string const header = "=oCBasicMusicGo[" + std::to_string(oCBasicMusicGo::c_uClassId) + "](1.1)";
	size_t const at = text.find(header);
	ASSERT_NE(at, std::string::npos);
	// The header ends in "(1.1)", so size - 4 is the index of the first 1; three characters are
	// swapped and the bracket stays.
	text.replace(at + header.size() - 4, 3, "1.0");
	std::string const flag = "b|m_bPlayOnStart=0\n";
	// If the flag is missing, find gives npos and adding the 19 characters of the flag wraps to
	// 18. The check below therefore compares with the same wrapped sum.
	size_t const pos = text.find(flag) + flag.size();
	ASSERT_NE(pos, std::string::npos + flag.size()) << text;
	// Cuts all that follows the flag up to the closing brace, which stays. This relies on position
	// and rotation being stored after the flag.
	text.erase(pos, text.rfind('}') - pos);
	oCBasicMusicGo old;
	// A position other than zero, so the check proves that the load resets it and does not just
	// leave it alone.
	old.SetInitialPos(oCVec3(5.f, 5.f, 5.f));
	ASSERT_TRUE(oTestLoadObject(old, text, false));
	EXPECT_EQ(old.GetInitialPos(), oCVec3::Null);
	EXPECT_EQ(old.GetRot(), oCQuaternion::Identity);
	EXPECT_EQ(old.GrabMusic().m_fVolumeMultiplier, 0.8f);
}
