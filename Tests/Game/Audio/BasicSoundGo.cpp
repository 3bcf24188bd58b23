// The placed sound point: script plays stop what plays first, the gasp
// duration, play on start and stop, and its stored forms.
#include <gtest/gtest.h>

#include "Audio/AudioTestModule.h"
#include "Game/Audio/oBasicSoundGo.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

TEST(BasicSoundGo, PlaysLoopsStopsAndStores)
{
	oSTestClassRegistration const row{"oCBasicSoundGo", 0x0299A087, "oCGameObject", 1, 2, false};
	oExpectClassRegistration(row);

	oAudioTest::oCRecordingAudioModule module;
	oCSound sound;
	sound.SetResourceState(oIResource::ELoadState::Loaded);
	oCBasicSoundGo go;
	ASSERT_EQ(go.GetComponents().GetLength(), 1u);
	EXPECT_EQ(go.GetComponents()[0], &go.m_oSoundCpt);
	go.m_oSoundCpt.m_oSound.GameRegister();
	go.m_oSoundCpt.m_oSound._UseSound(oCTResourcePtr<oCSound>(&sound));
	go.SetInitialPos(oCVec3(1, 2, 3));

	go.Sc_PlayLoop();
	EXPECT_TRUE(go.m_o3dInstance.m_bPlaying);
	EXPECT_EQ(go.m_o3dInstance.m_iLoopCount, -1);
	EXPECT_EQ(go.m_o3dInstance.m_vPosition, oCVec3(1, 2, 3));
	module.m_asCalls.clear();
	go.Sc_Play();
	EXPECT_EQ(module.m_asCalls, (std::vector<std::string>{"stop instance", "play 3d"}))
		<< "the looping instance is stopped before the single play";
	EXPECT_EQ(go.m_o3dInstance.m_iLoopCount, 0);

	go.m_bPlayOnStart = go.m_bPlayOnStartLoops = true;
	go.m_oSoundCpt.m_oSound.m_b2d = true;
	go.GameStart();
	EXPECT_TRUE(go.m_o2dInstance.m_bPlaying);
	EXPECT_EQ(go.m_o2dInstance.m_iLoopCount, -1);
	go.GameStop();
	EXPECT_FALSE(go.m_o2dInstance.m_bPlaying);

	go.Sc_SetGaspDuration(-2.f);
	EXPECT_EQ(go.Sc_GetGaspDuration(), 0.f) << "never below 0";
	go.Sc_SetGaspDuration(0.75f);
	go.m_qRot = oCQuaternion(0.f, 0.f, 0.6f, 0.8f);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCBasicSoundGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(go, binary), binary));
		EXPECT_EQ(back.GetPos(), oCVec3(1, 2, 3));
		EXPECT_EQ(back.GetRot().m_fZ, 0.6f);
		EXPECT_TRUE(back.m_bPlayOnStart);
		EXPECT_TRUE(back.m_bPlayOnStartLoops);
		EXPECT_EQ(back.Sc_GetGaspDuration(), 0.75f);
		EXPECT_TRUE(back.m_oSoundCpt.m_oSound.Get2d());
	}
	go.m_oSoundCpt.m_oSound.GameUnregister();
}
