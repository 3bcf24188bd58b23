/*
 * Pins down the static key tables of oSInputKey: look-up by label, the label and identifier texts,
 * platform codes, text built from key combinations, and the reflected event kinds. Keys are mostly
 * bare numbers cast to EType, so a row inserted into the tables shifts the later numbers and fails
 * here. Pad keys come in blocks of 24 from 94 on, and the expected values count from there. Most
 * cases need nothing but static calls and local values; the golden list also reads a data file,
 * and the reflection case starts the class registry first.
 */
#include <gtest/gtest.h>

#include "Input/oInputKey.h"
#include "Input/oInputKeyReflection.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <SDL2/SDL_scancode.h>

namespace
{
	TEST(InputKeys, LabelLookUpIgnoresCaseAndStopsAtTheTableEnd)
	{
		struct Row
		{
			char const* label;
			unsigned expected;
			char const* why;
		};
		// Pad rows follow from the blocks of 24 keys: 94 + 9 = 103 is Start on the first pad, 142
		// + 16 = 158 is left stick up on the union pad, and 214 + 9 = 223 is Start on indexed pad
		// 2. A failed look-up gives 0, the number of None, so 0 here means no match.
		Row const rows[] = {
			{"mouse wheel up", 92, "case is ignored"},
			{"MOUSE LEFT BUTTON", 85, "case is ignored"},
			{"", 0, "an empty label matches no key"},
			{"---", 0, "the count's label is past the search"},
			{"Up", 59, "a named key"},
			{"Mouse", 0, "a prefix is not a label"},
			{"First pad button 0 QuadDown", 94, "a composed pad label"},
			{"First pad button 9 Start", 103, "a composed pad label"},
			{"Union Pad left stick up", 158, "a stick direction"},
			{"Indexed pad 2 button 9 Start", 223, "indexed pads too"},
			{"Numpad 7", 44, "keypad digits"},
			{"F12", 58, "function keys"},
			{"Phone button back", 262, "the last key"},
		};
		for (Row const& r : rows)
			EXPECT_EQ(unsigned(oSInputKey::FindFromLabel(oCTStr<char>(r.label))), r.expected) << r.label << ": " << r.why;
	}

	TEST(InputKeys, TablesFollowTheirRules)
	{
		EXPECT_EQ(oSInputKey::GetId(oSInputKey::EType(1)), "KEY_A");
		// Key 27 has the identifier KEY_N0 while the keypad's key 37 has the short label N0, so
		// the two kinds of text must not be used to match keys with each other.
		EXPECT_EQ(oSInputKey::GetId(oSInputKey::EType(27)), "KEY_N0");
		EXPECT_EQ(oSInputKey::GetShortLabel(oSInputKey::EType(37)), "N0");
		EXPECT_EQ(oSInputKey::GetId(oSInputKey::EType(46)), "KEY_Numpad9");
		// 190 + 22: indexed pad 1 starts at 190, and place 22 in a block is the right stick pushed
		// left.
		EXPECT_EQ(oSInputKey::GetShortLabel(oSInputKey::EType(212)), "Ip1RtStLt");
		EXPECT_EQ(oSInputKey::GetShortLabel(oSInputKey::EType(94 + 24 + 9)), "TpBt9");
		EXPECT_EQ(oSInputKey::GetId(oSInputKey::EType(94 + 16)), "KEY_FirstPadButton16");
		EXPECT_EQ(oSInputKey::GetShortLabel(oSInputKey::None), "");
		EXPECT_EQ(oSInputKey::GetLabel(oSInputKey::Count), "---");
		EXPECT_EQ(oSInputKey::GetLabel(oSInputKey::EType(84)), "\xC2\xB2");
		EXPECT_EQ(oSInputKey::GetPadButton(1, 0), 190u);
		EXPECT_TRUE(oSInputKey::IsPadButton(oSInputKey::EType(94 + 11)));
		EXPECT_TRUE(oSInputKey::IsPadAxis(oSInputKey::EType(94 + 12)));
		EXPECT_FALSE(oSInputKey::IsPadButton(oSInputKey::PhoneBack));
		EXPECT_TRUE(oSInputKey::IsMouseWheel(oSInputKey::MouseWheelDown));
	}

	TEST(InputKeys, PlatformCodes)
	{
		struct Row
		{
			unsigned key;
			uint32_t code;
			char const* why;
		};
		// c_uEventCode and c_uNoCode are two different answers: the first marks a key whose state
		// arrives through events, the second a key without a code. Polled keys give their SDL
		// scancode instead.
		Row const rows[] = {
			{1, oSInputKey::c_uEventCode, "letters come from key events"},
			{46, oSInputKey::c_uEventCode, "so do keypad digits"},
			{47, SDL_SCANCODE_F1, "F1 is polled by its scancode"},
			{58, SDL_SCANCODE_F12, "F12"},
			{73, SDL_SCANCODE_ESCAPE, "Escape"},
			{75, SDL_SCANCODE_LSHIFT, "Shift names the left key; the module reads either side"},
			{84, SDL_SCANCODE_GRAVE, "the key left of 1"},
			{67, oSInputKey::c_uNoCode, "Insert has no code"},
			{85, oSInputKey::c_uEventCode, "mouse buttons come from events"},
			{92, oSInputKey::c_uNoCode, "the wheel has no code"},
			{94, oSInputKey::c_uNoCode, "pad keys have none"},
			{0, oSInputKey::c_uNoCode, "None"},
		};
		for (Row const& r : rows)
			EXPECT_EQ(oSInputKey::ToMac(oSInputKey::EType(r.key)), r.code) << r.key << ": " << r.why;
	}

	TEST(InputKeys, FormatSkipsEmptyAndRepeatedKeys)
	{
		oCTString<char> text;
		// None and Count add nothing and the second 5 repeats the first, so one E is left, with no
		// stray plus sign.
		oSInputKey::AddFormat(text, oSInputKey::None, oSInputKey::Count, oSInputKey::EType(5), oSInputKey::EType(5));
		EXPECT_EQ(text, "E");
		text.Clear();
		// Modifiers go in front of the key, Ctrl before Shift, joined with plus signs.
		oSInputKey::AddFormat(text, oSInputKey::A, oCInputKeyModifierFlags(oCInputKeyModifierFlags::CtrlShift));
		EXPECT_EQ(text, "Ctrl+Shift+A");
		text.Clear();
		// The Shift key bound with its own flag reads Shift once.
		oSInputKey::AddFormat(text, oSInputKey::Shift, oCInputKeyModifierFlags(oCInputKeyModifierFlags::Shift));
		EXPECT_EQ(text, "Shift");
		oCTString<wchar_t> wide;
		oSInputKey::AddFormat(wide, oSInputKey::Escape, oCInputKeyModifierFlags(oCInputKeyModifierFlags::Alt));
		EXPECT_EQ(wide, oCTString<wchar_t>(oCTStr<char>("Alt+Escape")));
	}

	TEST(InputKeys, ModifierFlagsKeepTheirUpperBits)
	{
		oCInputKeyModifierFlags flags(uint8_t(0xFF));
		EXPECT_EQ(flags.GetValue(), 7);
		flags.SetValue(oCInputKeyModifierFlags::Ctrl);
		// Equality has to hold although the first object was built from 0xFF, so the comparison
		// must rest on the three low flag bits and not on whatever the other five hold.
		EXPECT_EQ(flags, oCInputKeyModifierFlags(false, true, false));
		EXPECT_NE(flags, oCInputKeyModifierFlags(oCInputKeyModifierFlags::CtrlAlt));
		EXPECT_EQ(oSInputKeyEventKind::GetLabel(oSInputKeyEventKind::JustReleased), "Just released");
	}

	// Every row's label, short label and identifier, the generated pad rows
	// included, against Tests/Input/Data/KeyTable.txt (typed from the rules of
	// the table). To rewrite the file on purpose after a deliberate change:
	//     TARN_UPDATE_GOLDENS=1 build/test/Tests/Input/TestInput --gtest_filter=InputKeys.GoldenList
	TEST(InputKeys, GoldenList)
	{
		std::string actual = "# key\tlabel\tshort label\tidentifier\n";
		for (unsigned key = 0; key < oSInputKey::Count; ++key)
		{
			oSInputKey::EType const k = oSInputKey::EType(key);
			auto const text = [](oCTStr<char> const& s) { return std::string(s.GetPtr(), s.GetLength()); };
			actual += std::to_string(key) + "\t" + text(oSInputKey::GetLabel(k)) + "\t" + text(oSInputKey::GetShortLabel(k)) + "\t" +
					  text(oSInputKey::GetId(k)) + "\n";
		}
		std::string const path = std::string(TARN_TEST_DATA) + "/KeyTable.txt";
		// The temporary stream is destroyed at the end of the statement, which flushes and closes
		// the file before it is opened for reading below. In such a run the comparison reads back
		// what was just written, so it says nothing about the table.
		if (std::getenv("TARN_UPDATE_GOLDENS") != nullptr)
			std::ofstream(path, std::ios::binary) << actual;
		std::ifstream file(path, std::ios::binary);
		ASSERT_TRUE(file.good()) << path;
		std::stringstream golden;
		golden << file.rdbuf();
		EXPECT_EQ(actual, golden.str());
		EXPECT_EQ(oSInputKey::GetId(oSInputKey::Count), "") << "identifiers have 263 entries";
	}

	TEST(InputKeys, EventKindIsAReflectedEnumeration)
	{
		// The metaclass look-up on the next line depends on the class registry, so its start-up
		// stages run first.
		oCGlobalFunction::StartOnce(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst);
		oCEnumMetaClass const* meta = static_cast<oCEnumMetaClass const*>(oSTMetaTypeOf<oSInputKeyEventKind::EType>::Get());
		ASSERT_NE(meta, nullptr);
		EXPECT_STREQ(meta->GetName().Sz(), "oSInputKeyEventKind::EType");
		EXPECT_EQ(meta->GetLabel(), "Input Event Kind");
		struct Row
		{
			unsigned id;
			int value;
			char const* name;
			char const* label;
		};
		// Registration order, not value order: Pressed has value 2 but comes first. GetEnumValue
		// takes a position, so its argument must not be an event kind.
		Row const rows[] = {
			{8319, 2, "oSInputKeyEventKind::Pressed", "Pressed"},
			{8320, 0, "oSInputKeyEventKind::JustStroke", "Just stroke"},
			{8321, 1, "oSInputKeyEventKind::JustReleased", "Just released"},
		};
		ASSERT_EQ(meta->GetEnumValuesCount(), 3u);
		for (unsigned i = 0; i < 3; ++i)
		{
			oCMetaEnumValue const* v = meta->GetEnumValue(i);
			EXPECT_EQ(v->GetId(), rows[i].id) << "registered in this order";
			EXPECT_EQ(v->GetValue(), rows[i].value);
			EXPECT_STREQ(v->GetName().Sz(), rows[i].name);
			EXPECT_EQ(v->GetLabel(), rows[i].label);
		}
	}

	TEST(InputKeys, KeysOutsideTheTable)
	{
		// A key from a caller or stored data past the table never indexes it.
		oSInputKey::EType const bad = oSInputKey::EType(5000);
		EXPECT_EQ(oSInputKey::GetLabel(bad), "---");
		EXPECT_EQ(oSInputKey::GetShortLabel(bad), "---");
		EXPECT_EQ(oSInputKey::GetId(bad), "");
		EXPECT_EQ(oSInputKey::ToMac(bad), oSInputKey::c_uNoCode);
		EXPECT_FALSE(oSInputKey::IsPadButton(bad));
		EXPECT_FALSE(oSInputKey::IsPadAxis(bad));
		oCTString<char> text;
		oSInputKey::AddFormat(text, bad, oSInputKey::A, oSInputKey::None, oSInputKey::A);
		EXPECT_EQ(text, "A");
	}
} // namespace
