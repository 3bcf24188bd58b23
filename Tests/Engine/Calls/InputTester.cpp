// The input tester game test: which key events answer true in which frame,
// the values from data it refuses, its short name and its stored form.

#include "Engine/Calls/oInputTesterGameTest.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oPlatform.h"
#include "Reflection/oMetaClass.h"
#include "Threading/oScheduler.h"

#include <gtest/gtest.h>

#include <string>

#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"

namespace
{
	// Each test gets its own module, set up before it and terminated after it. Keys are set on the
	// module directly, and the tests ask only after a Step has run.
	class InputTesterTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			oPlatform::SetHasFocusFunction(nullptr);
			m_oInput.InitializeModule();
		}
		void TearDown() override { m_oInput.TerminateModule(); }
		void Step()
		{
			// Time moves on before the module runs, so each Step is a new frame of a sixtieth of a
			// second.
			m_oTime.Increment(1.0f / 60.0f);
			m_oInput.StepRun(m_oTime);
		}
		bool Ask(oCInputTesterGameTest const& test)
		{
			// Starts true, so a false answer must have been written by Call and cannot be a value
			// left untouched.
			bool answer = true;
			EXPECT_TRUE(test.Call(answer)) << "the tester always answers";
			return answer;
		}

		oCInputModule m_oInput;
		oSTime m_oTime;
	};
} // namespace

TEST_F(InputTesterTest, SpaceJustStrokeOnlyInTheFrameItGoesDown)
{
	oCInputTesterGameTest test;
	EXPECT_EQ(test.m_uKey, uint32_t(oSInputKey::Space));
	Step();
	EXPECT_FALSE(Ask(test));
	m_oInput._SetKeyDown(oSInputKey::Space);
	Step();
	EXPECT_TRUE(Ask(test)) << "the frame it goes down";
	Step();
	EXPECT_FALSE(Ask(test)) << "held, not stroke again";
	// No Step in between: the same frame answers differently because the test reads its kind at
	// each Call.
	test.m_uEventKind = oSInputKeyEventKind::Pressed;
	EXPECT_TRUE(Ask(test));
	test.m_bNegate = true;
	EXPECT_FALSE(Ask(test)) << "the base inverts";
	// Put back before the release is checked, or the inverted answer would be false.
	test.m_bNegate = false;
	m_oInput._SetKeyUp(oSInputKey::Space);
	Step();
	test.m_uEventKind = oSInputKeyEventKind::JustReleased;
	EXPECT_TRUE(Ask(test));
}

TEST_F(InputTesterTest, KeysAndKindsFromData)
{
	// Both keys go down before the single Step, so in this one frame they count as just stroke and
	// as pressed, and the whole table can be asked without stepping again.
	m_oInput._SetKeyDown(oSInputKey::Space);
	m_oInput._SetKeyDown(oSInputKey::Return);
	Step();
	struct oSCase
	{
		uint32_t m_uKey, m_uAlternate, m_uKind;
		bool m_bAnswer;
		char const* m_szWhy;
	};
	// With the key 0xFFFFFFFF and the alternate Space, the first shows nothing and the second is
	// down, so the answer is true. An event kind out of range is different: it makes the answer
	// false whatever the keys do.
	oSCase const cases[] = {
		{oSInputKey::None, oSInputKey::None, oSInputKeyEventKind::JustStroke, false, "both keys 0 never answer true"},
		{oSInputKey::None, oSInputKey::Return, oSInputKeyEventKind::JustStroke, true, "key 0 leaves the alternate key"},
		{oSInputKey::A, oSInputKey::Return, oSInputKeyEventKind::JustStroke, true, "the alternate key when the key shows nothing"},
		{oSInputKey::A, oSInputKey::None, oSInputKeyEventKind::Pressed, false, "a key that is up"},
		{oSInputKey::Count, oSInputKey::None, oSInputKeyEventKind::Pressed, false, "a key past the table"},
		{0xFFFFFFFFu, oSInputKey::Space, oSInputKeyEventKind::Pressed, true, "a key past the table does not hide the alternate"},
		{oSInputKey::Space, oSInputKey::None, 3, false, "an event kind past the table"},
		{oSInputKey::Space, oSInputKey::Return, 0x80000000u, false, "even with both keys down"},
	};
	for (oSCase const& c : cases)
	{
		oCInputTesterGameTest test;
		test.m_uKey = c.m_uKey;
		test.m_uAlternateKey = c.m_uAlternate;
		test.m_uEventKind = c.m_uKind;
		EXPECT_EQ(Ask(test), c.m_bAnswer) << c.m_szWhy;
	}
}

TEST(InputTester, NoInputModuleAnswersFalse)
{
	// Holds only if no module from another test is still around, so this is a plain TEST without
	// the fixture.
	ASSERT_EQ(oCInputModule::GetSingleton(), nullptr);
	oCInputTesterGameTest test;
	bool answer = true;
	EXPECT_TRUE(test.Call(answer));
	EXPECT_FALSE(answer);
}

TEST(InputTester, ShortNames)
{
	oCInputTesterGameTest test;
	oCTString<char> text;
	test.BuildShortName(text);
	std::string const space = oStr(text);
	// The kind follows the key's label with no space between them.
	EXPECT_EQ(space, oStr(oSInputKey::GetShortLabel(oSInputKey::Space)) + "Just stroke");

	test.m_bNegate = true;
	test.m_uAlternateKey = oSInputKey::Return;
	test.m_uEventKind = oSInputKeyEventKind::Pressed;
	// Emptied so the second name is compared on its own.
	text.Clear();
	test.BuildShortName(text);
	// The space after NOT belongs to this name; the boolean test writes "NOT(" without one.
	std::string const expected = "NOT (" + oStr(oSInputKey::GetShortLabel(oSInputKey::Space)) + " OR " +
								 oStr(oSInputKey::GetShortLabel(oSInputKey::Return)) + ")Pressed";
	EXPECT_EQ(oStr(text), expected);
}

TEST(InputTester, ClassAndRoundTrip)
{
	oIMetaClass const& meta = *oCTRegisterClass<oCInputTesterGameTest>::MetaClass();
	EXPECT_EQ(meta.GetId(), 8317u);
	EXPECT_EQ(meta.GetSuperClass(), oCTRegisterClass<oIGameTest>::MetaClass());
	EXPECT_EQ(oStr(meta.GetLabel()), "Test Input");
	for (bool binary : {false, true})
	{
		oCInputTesterGameTest from, to;
		// Space and JustStroke are the defaults, so A and JustReleased show that the values were
		// read and not just left as constructed.
		from.m_bNegate = true;
		from.m_uKey = oSInputKey::A;
		from.m_uAlternateKey = oSInputKey::MouseButtonLeft;
		from.m_uEventKind = oSInputKeyEventKind::JustReleased;
		ASSERT_TRUE(oTestLoadObject(to, oTestSaveObject(from, binary), binary)) << binary;
		EXPECT_TRUE(to.m_bNegate);
		EXPECT_EQ(to.m_uKey, uint32_t(oSInputKey::A));
		EXPECT_EQ(to.m_uAlternateKey, uint32_t(oSInputKey::MouseButtonLeft));
		EXPECT_EQ(to.m_uEventKind, uint32_t(oSInputKeyEventKind::JustReleased));
	}
}
