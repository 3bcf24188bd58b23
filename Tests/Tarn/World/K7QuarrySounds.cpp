// The quarry's sounds in the shipped banks (the cooked TarnResources/, the
// audio module on the buffer output): the event an icicle's shatter names,
// by the id the quarry level stores for it, is the 3D one-shot
// "event:/sfx/icicle_shatter", heard from 1 m to 25 m, a quarter second
// long, and an instance started at a point plays there and ends by itself.

#include <gtest/gtest.h>

#include "AudioFMod/oFModEvent.h"
#include "AudioFMod/oFModEventInstance.h"
#include "K7AudioFixture.h"

namespace
{
	class K7QuarrySounds : public K7AudioRootFixture
	{
	protected:
		void SetUp() override
		{
			K7AudioRootFixture::SetUp();
			if (HasFatalFailure())
				return;
			m_oModule.GrabVoiceLanguages().AddCopy(oSLanguage::EN);
			Start("", true);
			m_oModule.m_eCurrentLanguage = oSLanguage::EN;
		}
		void TearDown() override
		{
			m_oModule.TerminateModule();
			g_oLibraryManager.ShutDown();
			K7AudioRootFixture::TearDown();
		}
	};
} // namespace

TEST_F(K7QuarrySounds, TheIcicleShatterIsAShort3dOneShotWhereItIsStarted)
{
	oCFModDataDrivenEvent shatter;
	shatter.SetProject(oCResourceRef(oCTStrLiteral<char>("Sounds"), oCTStrLiteral<char>("Tarn.bankset")));
	// As Levels/Quarry/Quarry.level.ot stores it on each icicle's "ShatterSound".
	shatter.SetEventId(oCUniqueId(1522184165u, 3306547027u, 725134706u, 2665994403u));
	shatter.Initialize();
	ASSERT_TRUE(shatter.IsResolved()) << "the game's banks hold the level's event";
	EXPECT_STREQ(shatter.GetDescription()->GetPath(), "event:/sfx/icicle_shatter");
	EXPECT_TRUE(shatter.IsFMod3d()) << "heard where it breaks";
	EXPECT_FLOAT_EQ(shatter.GetFMod3dRadiusMin(), 1.f);
	EXPECT_FLOAT_EQ(shatter.GetFMod3dRadiusMax(), 25.f);
	EXPECT_FLOAT_EQ(shatter.GetInformativeDuration(), 0.25f);

	oCVec3 const broke(0.7f, 0.f, -16.f);
	oCFModEvent3dInstance instance;
	ASSERT_TRUE(shatter.TryStart3dInstance(instance, broke));
	Run(0.05);
	ASSERT_TRUE(instance.HasInstance());
	EXPECT_EQ(instance.GetInstance()->GetPlayState(), oEAudioPlayState::Playing);
	oSAudioVec at, velocity;
	ASSERT_EQ(instance.GetInstance()->Get3dAttributes(at, velocity), oEAudioResult::Ok);
	EXPECT_FLOAT_EQ(at.x, broke.m_fX);
	EXPECT_FLOAT_EQ(at.y, broke.m_fY);
	EXPECT_FLOAT_EQ(at.z, broke.m_fZ);
	Run(0.4);
	EXPECT_FALSE(instance.HasInstance()) << "a one-shot: it ends by itself";
	shatter.Terminate();
}
