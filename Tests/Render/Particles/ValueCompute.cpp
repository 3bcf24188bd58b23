// Colour value computes: the modes, the constructor's white ramp, and the
// stored forms before and after the format word.

#include <string>

#include "Render/Particles/oValueCompute.h"
#include "Support/TestSerialization.h"

namespace
{
	oCColor const c_oRed(1.f, 0.f, 0.f, 1.f);
	oCColor const c_oBlue(0.f, 0.f, 1.f, 1.f);
	oCColor const c_oWhite(1.f, 1.f, 1.f, 1.f);

	// A compute of mode 3 stored by a file of object-format minor 13: no
	// format words, the mode, then the two colours (red, then blue).
	char const c_szMinor13[] = "//KORVANIS oCTextSaver\n"
							   "//V1.13\n"
							   "//FLAGS=0\n"
							   "*Classes=3\n"
							   "*Class0=oCColorValueCompute[283161140](1.0)<[283169428]\n"
							   "*Class1=oIValueCompute[283169428](1.0)<[1941868]\n"
							   "*Class2=oISerializable[1941868](1.0)\n"
							   "*Objects=0\n"
							   "Object=C0\n"
							   "{\n"
							   "i|(null)=3\n"
							   "f|(null)=1\nf|(null)=0\nf|(null)=0\nf|(null)=1\n"
							   "f|(null)=0\nf|(null)=0\nf|(null)=1\nf|(null)=1\n"
							   "}\n";
} // namespace

TEST(ValueCompute, AnOldFileTakesItsRampFromItsTwoColours)
{
	oCColorValueCompute compute;
	ASSERT_TRUE(oTestLoadObject(compute, c_szMinor13, false));
	EXPECT_EQ(compute.m_eMode, oSValueComputeMode::RandomFromRamp);
	// The eight floats are two colours of four channels each, read in file order: the first
	// becomes the minimum, the second the maximum.
	EXPECT_EQ(compute.m_oColors.m_oMin, c_oRed);
	EXPECT_EQ(compute.m_oColors.m_oMax, c_oBlue);
	// The file holds no ramp, so the loader makes one with red at 0 and blue at 1; halfway, red
	// and blue are both 0.5.
	EXPECT_EQ(compute.m_oRamp.EvalAt(0.f), c_oRed);
	EXPECT_EQ(compute.m_oRamp.EvalAt(1.f), c_oBlue);
	EXPECT_EQ(compute.m_oRamp.EvalAt(0.5f), oCColor(0.5f, 0.f, 0.5f, 1.f));
}

TEST(ValueCompute, ModesAndTheConstructorsWhiteRamp)
{
	oCColorValueCompute compute(c_oRed, c_oBlue);
	EXPECT_EQ(compute.m_eMode, oSValueComputeMode::Constant);
	// A green key sets the ramp apart from both colours, so a result taken from it would be
	// noticed.
	compute.m_oRamp.SetOrInsertAt(0.5f, oCColor(0.f, 1.f, 0.f, 1.f));
	for (int i = 0; i < 8; ++i)
		EXPECT_EQ(compute.ComputeColor(), c_oRed) << "mode 0: the first colour, whatever the second and the ramp";

	// A second compute is needed, because the first one's ramp is no longer plain white.
	oCColorValueCompute fresh(c_oRed, c_oBlue);
	fresh.m_eMode = oSValueComputeMode::RandomFromRamp;
	for (int i = 0; i < 8; ++i)
		EXPECT_EQ(fresh.ComputeColor(), c_oWhite) << "mode 3 samples the white ramp the constructor made";

	fresh.m_eMode = oSValueComputeMode::PickBetweenTwoConstant;
	for (int i = 0; i < 16; ++i)
	{
		oCColor const c = fresh.ComputeColor();
		// Only membership is checked, since a random pick need not give both colours within 16
		// draws.
		EXPECT_TRUE(c == c_oRed || c == c_oBlue);
	}
	fresh.m_eMode = oSValueComputeMode::RandomBetweenTwoConstant;
	for (int i = 0; i < 16; ++i)
	{
		oCColor const c = fresh.ComputeColor();
		// Both ends have green 0 and alpha 1, so every mix keeps these exactly, while red and blue
		// may lie anywhere from 0 to 1.
		EXPECT_TRUE(c.m_fR >= 0.f && c.m_fR <= 1.f && c.m_fB >= 0.f && c.m_fB <= 1.f && c.m_fG == 0.f && c.m_fA == 1.f);
	}
}

TEST(ValueCompute, TheCurrentFormRoundTripsAndRefusesAnUnknownMode)
{
	oCColorValueCompute compute(c_oRed, c_oBlue);
	compute.m_eMode = oSValueComputeMode::RandomBetweenTwoConstant;
	// Blue at 0.25 differs from the white ramp of a new compute, so reading it back shows that the
	// ramp itself was stored.
	compute.m_oRamp.SetOrInsertAt(0.25f, c_oBlue);
	for (bool binary : {false, true})
	{
		oCColorValueCompute back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(compute, binary), binary));
		EXPECT_EQ(back.m_eMode, compute.m_eMode);
		EXPECT_EQ(back.m_oColors, compute.m_oColors);
		EXPECT_EQ(back.m_oRamp.EvalAt(0.25f), c_oBlue) << "the ramp is stored from format 2 on";
	}
	std::string text = oTestSaveObject(compute, false);
	// The mode set above is stored as 2. The search starts at the object's body to skip the
	// header, and takes the first line there that ends in that value.
	size_t const at = text.find("=2\n", text.find("Object="));
	ASSERT_NE(at, std::string::npos);
	text.replace(at, 3, "=7\n");
	oCColorValueCompute refused;
	EXPECT_FALSE(oTestLoadObject(refused, text, false)) << "mode 7 is none of the four";
}
