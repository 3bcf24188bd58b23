/*
 * Checks the stored display gamma, and the gamma settings' blending, brightness scaling and saved
 * form. The display gamma and the brightness multiplier are static, so a value one test leaves
 * there is seen by the next, while the settings objects are made fresh. The save test loads a
 * hand-written text file, saves and reloads it as text and binary, then feeds in files the loader
 * must refuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Render/PostFx/oGammaRenderSettings.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

// The -1 check needs a process in which no gamma has been set, so it must come before the first
// SetGamma.
TEST(GammaRenderSettings, TheDisplayGammaIsOnlyKept)
{
	EXPECT_EQ(oCRenderGamma::GetGamma(), -1.f) << "not set yet";
	EXPECT_FALSE(oCRenderGamma::CanSetGamma());
	EXPECT_FALSE(oCRenderGamma::SaveCurrentGamma());
	EXPECT_FALSE(oCRenderGamma::RestoreCurrentGamma());
	oCRenderGamma::SetGamma(1.2f);
	EXPECT_EQ(oCRenderGamma::GetGamma(), 1.2f);
	oCRenderGamma::SetGamma(1.2f);
	EXPECT_EQ(oCRenderGamma::GetGamma(), 1.2f);
}

TEST(GammaRenderSettings, BlendsLinearlyAndPublishesTimesTheBrightness)
{
	struct
	{
		float m_fT, m_fExpected;
		char const* m_szWhy;
	} const rows[] = {
		{0.f, 0.4545f, "t = 0 keeps the gamma"},
		{0.5f, 0.72725f, "the midpoint"},
		{1.f, 1.f, "t = 1 takes the other's"},
		{std::nanf(""), 0.4545f, "a NaN moves nothing"},
		{4.f, 1.f, "clamped to 1"},
	};
	for (auto const& row : rows)
	{
		// LerpTo writes into its own object, so each row needs a new pair. The midpoint is 0.4545
		// + 0.5 x (1 - 0.4545) = 0.72725.
		oCGammaRenderSettings current, target;
		target.m_fGamma = 1.f;
		current.LerpTo(target, row.m_fT);
		EXPECT_FLOAT_EQ(current.m_fGamma, row.m_fExpected) << row.m_szWhy;
	}
	oCGammaRenderSettings settings;
	settings.m_fGamma = 2.f;
	settings.ResetToDefault();
	EXPECT_EQ(settings.m_fGamma, 0.4545f);

	struct
	{
		float m_fOption, m_fMultiplier, m_fPublished;
		char const* m_szWhy;
	} const options[] = {
		{0.f, 1.5f, 0.68175f, "the darkest option"},
		{1.f, 0.5f, 0.22725f, "the brightest"},
		{0.5f, 1.f, 0.4545f, "the option's default"},
		{std::nanf(""), 1.f, 0.4545f, "a NaN: the default"},
		{-3.f, 1.5f, 0.68175f, "clamped"},
	};
	for (auto const& row : options)
	{
		// The multiplier is 1.5 minus the clamped option: -3 counts as 0, gives 1.5 and publishes
		// 0.4545 x 1.5 = 0.68175.
		oCGammaRenderSettings::SetBrightness(row.m_fOption);
		EXPECT_FLOAT_EQ(oCGammaRenderSettings::s_fPowerMultiplicator, row.m_fMultiplier) << row.m_szWhy;
		EXPECT_FLOAT_EQ(settings.GetPublishedGamma(), row.m_fPublished) << row.m_szWhy;
	}
	// The last row leaves 1.5 in the static multiplier, which would scale the gamma published in
	// later tests.
	oCGammaRenderSettings::s_fPowerMultiplicator = 1.f;
}

TEST(GammaRenderSettings, SavedAsTheBaseThenTheGamma)
{
	oExpectClassRegistration({"oCGammaRenderSettings", 300643763, "oIRenderPipelineSettings", 1, 0, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCGammaRenderSettings>::MetaClass()->GetLabel()), "Gamma Settings");
	// Stops inside the open object, after the base's two flags, so the caller adds the gamma and
	// the closing brace. The flags differ, so m_bOverrideDefaultValues being false shows it comes
	// from the first.
	std::string const head = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n"
							 "*Class0=oCGammaRenderSettings[300643763](1.0)<[256747207]\n"
							 "*Class1=oIRenderPipelineSettings[256747207](1.2)<[1941868]\n*Class2=oISerializable[1941868](1.0)\n"
							 "*Objects=0\nObject=C0\n{\nb|=0\nb|=1\n";
	oCGammaRenderSettings loaded;
	ASSERT_TRUE(oTestLoadObject(loaded, head + "f|=0.7\n}\n", false));
	EXPECT_EQ(loaded.m_fGamma, 0.7f);
	EXPECT_FALSE(loaded.m_bOverrideDefaultValues);
	for (bool binary : {false, true})
	{
		oCGammaRenderSettings again;
		ASSERT_TRUE(oTestLoadObject(again, oTestSaveObject(loaded, binary), binary));
		EXPECT_EQ(again.m_fGamma, 0.7f);
		std::string cut = oTestSaveObject(loaded, binary);
		cut.resize(cut.size() - 8);
		oCGammaRenderSettings kept;
		EXPECT_FALSE(oTestLoadObject(kept, cut, binary));
		EXPECT_EQ(kept.m_fGamma, 0.4545f);
	}
	for (float gamma : {-1.f, std::nanf(""), INFINITY})
		for (bool binary : {false, true})
		{
			SCOPED_TRACE(std::to_string(gamma) + (binary ? " binary" : " text"));
			oCGammaRenderSettings source;
			source.m_fGamma = gamma;
			std::string const data = oTestSaveObject(source, binary);
			oCGammaRenderSettings bad;
			testing::internal::CaptureStderr();
			EXPECT_FALSE(oTestLoadObject(bad, data, binary));
			std::string const errors = testing::internal::GetCapturedStderr();
			// The text form has no spelling for a NaN or an infinity: its reader refuses those itself.
			if (binary || std::isfinite(gamma))
			{
				EXPECT_NE(errors.find("Gamma settings"), std::string::npos) << "a clear error: " << errors;
			}
			EXPECT_EQ(bad.m_fGamma, 0.4545f) << "the default kept";
		}
}
