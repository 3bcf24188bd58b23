// The first level's ambience: the courtyard, loaded from a copy of the cooked
// TarnResources/ tree into a scene with the audio module on the buffer
// output and the listener at the level's camera, plays "event:/amb/courtyard"
// from the column. Its level in the mixed blocks is the track's times the
// event's linear roll-off at the camera's distance (both channels together,
// so the pan does not matter), within 10 %; its category object holds the
// "sfx" bus with one mix.

#include "AudioFMod/FModTestModule.h"
#include "FModGame/oFModEventGo.h"
#include "FModGame/oFModEventMixGo.h"
#include "Support/SceneRunner.h"
#include "Support/TestResourceRoot.h"

#include <filesystem>
#include <memory>

using namespace oFModTest;

namespace
{
	// Both channels of the frames [from, to).
	double StereoRms(std::vector<float> const& out, size_t from, size_t to)
	{
		double sum = 0.0;
		for (size_t i = 2 * from; i < 2 * to; ++i)
			sum += double(out[i]) * out[i];
		return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
	}
}

class FirstLevelAmbience : public oCFModFixture
{
protected:
	void SetUp() override
	{
		oCFModFixture::SetUp();
		g_oArchiveManager.ShutDown();
		m_sRoot += "Root/";
		std::filesystem::copy(TARN_RESOURCES, m_sRoot, std::filesystem::copy_options::recursive);
		std::filesystem::remove_all(m_sRoot + "_LocalData");
		ASSERT_TRUE(oOpenResourceRoot(m_sRoot.c_str()));
		m_oModule.GrabVoiceLanguages().AddCopy(oSLanguage::EN);
		Start("", true);
		m_pRun = std::make_unique<oCSceneRunner>();
		m_pLevel = std::make_unique<oCGameLevel>();
	}
	void TearDown() override
	{
		m_pRun.reset();
		m_pLevel.reset();
		m_oModule.TerminateModule();
		g_oLibraryManager.ShutDown();
		oCFModFixture::TearDown();
	}
	std::unique_ptr<oCSceneRunner> m_pRun;
	std::unique_ptr<oCGameLevel> m_pLevel;
};

TEST_F(FirstLevelAmbience, TheColumnHumsAtTheCameraAsItsRollOffSays)
{
	ASSERT_TRUE(m_pRun->LoadLevel(*m_pLevel, m_sRoot + "Levels/First/Courtyard.level.ot"));
	oCGameScene& scene = m_pRun->GrabScene();
	oCBasicFModEventGo* ambience = static_cast<oCBasicFModEventGo*>(scene.FindGameObjectByName(oCTStrLiteral<char>("CourtyardAmbience")));
	oCGameObject* camera = scene.FindGameObjectByName(oCTStrLiteral<char>("Camera"));
	oCFModEventCategoryGo* sfx = static_cast<oCFModEventCategoryGo*>(scene.FindGameObjectByName(oCTStrLiteral<char>("SfxCategory")));
	oCFModEventMixGo* mix = static_cast<oCFModEventMixGo*>(scene.FindGameObjectByName(oCTStrLiteral<char>("SfxFullMix")));
	ASSERT_NE(ambience, nullptr);
	ASSERT_NE(camera, nullptr);
	ASSERT_NE(sfx, nullptr);
	ASSERT_NE(mix, nullptr);
	EXPECT_EQ(ambience->GetClassId(), oCBasicFModEventGo::c_uClassId);
	EXPECT_EQ(std::string(sfx->m_oCategory.GetName().GetPtr()), "sfx");
	ASSERT_EQ(mix->GetMixSetups().GetLength(), 1u);
	ASSERT_TRUE(ambience->m_oEvent.IsResolved()) << "the shipped bank set holds the ambience";
	EXPECT_NE(sfx->m_oCategory.GetBus(), nullptr);

	oCVec3 const eye = camera->GetPos();
	oCVec3 const forward = camera->GetRot().TransformVector(oCVec3(0.f, 0.f, 1.f));
	m_oModule.Set3dListenner(eye, forward, oCVec3(0.f, 1.f, 0.f), oCVec3::Null);
	m_pRun->Start();
	ASSERT_EQ(ambience->GetInstances().GetLength(), 1u) << "plays on start";
	Run(0.2);
	std::vector<float> const out = Run(0.5);
	double const heard = StereoRms(out, 0, out.size() / 2);

	oCVec3 const d = ambience->GetSoundPos() - eye;
	float const distance = std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ);
	float const minD = ambience->m_oEvent.GetFMod3dRadiusMin(), maxD = ambience->m_oEvent.GetFMod3dRadiusMax();
	EXPECT_EQ(minD, 2.f);
	EXPECT_EQ(maxD, 40.f);
	double const rolloff = 1.0 - double(distance - minD) / double(maxD - minD);
	double const track = 0.4 / std::sqrt(2.0); // a sine of peak 0.4
	EXPECT_GT(distance, minD);
	EXPECT_NEAR(heard, track * rolloff, 0.1 * track * rolloff) << "at " << distance << " m, roll-off " << rolloff;
	m_pRun->Stop();
	EXPECT_TRUE(ambience->GetInstances().IsEmpty());
}
