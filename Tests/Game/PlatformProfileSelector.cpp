// The platform-profile set: every profile by default, one bit alone, its
// stored form and the former class id.
#include <gtest/gtest.h>

#include "Game/Objects/oPlatformProfileSelector.h"
#include "Kernel/Platform/oPlatform.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

TEST(PlatformProfileSelector, AnswersForTheCurrentProfile)
{
	oExpectClassRegistration({"oCPlatformProfileSelector", 270037719, "oISerializable", 1, 0, false});
	// The current profile is global state that the loop overwrites, so it is kept here and put
	// back at the end for the tests that run later.
	oSPlatformProfile::EType const saved = oPlatform::GetCurrentProfile();
	oCPlatformProfileSelector const all;
	oCPlatformProfileSelector const high(0x0004);
	EXPECT_EQ(all.m_u16Mask, 0xFFFF);
	for (unsigned profile = 0; profile < 4; ++profile)
	{
		SCOPED_TRACE(profile);
		oPlatform::SetCurrentPcProfile(oSPlatformProfile::EType(profile));
		EXPECT_TRUE(all.GetCurrentProfileFlag());
		// 0x0004 is bit 2 alone, so of the four profiles tried just number 2 answers true, and
		// that must be PcHigh.
		EXPECT_EQ(high.GetCurrentProfileFlag(), profile == oSPlatformProfile::PcHigh);
	}
	// The consoles' bits are reached through masks only.
	EXPECT_TRUE(oCPlatformProfileSelector(0x0030).HasProfile(oSPlatformProfile::Ps4Pro));
	EXPECT_FALSE(oCPlatformProfileSelector(0x0030).HasProfile(oSPlatformProfile::SwitchDocked));
	// Bit 16 is one past the end of the 16-bit mask, so even the full mask answers false.
	EXPECT_FALSE(all.HasProfile(16));
	oCPlatformProfileSelector copy = high;
	EXPECT_EQ(copy.m_u16Mask, 0x0004) << "copies by value";
	oPlatform::SetCurrentPcProfile(saved);
}

TEST(PlatformProfileSelector, StoredForm)
{
	// Bits 0, 2 and 9 lie in both bytes, so a lost or swapped byte would change the value.
	oCPlatformProfileSelector mask(0x0205);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(mask, binary);
		oCPlatformProfileSelector back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		EXPECT_EQ(back.m_u16Mask, 0x0205);
	}
	std::string text = oTestSaveObject(mask, false);
	// 0x0205 is 512 + 4 + 1 = 517.
	EXPECT_NE(text.find("=517\n"), std::string::npos) << "one unsigned 16-bit value: " << text;
	// Stored under the former class id.
	size_t const at = text.find("[270037719]");
	ASSERT_NE(at, std::string::npos);
	// Swaps the id and leaves the stored value alone.
	text.replace(at, std::strlen("[270037719]"), "[250675239]");
	oCPlatformProfileSelector old;
	ASSERT_TRUE(oTestLoadObject(old, text, false));
	EXPECT_EQ(old.m_u16Mask, 0x0205);
}
