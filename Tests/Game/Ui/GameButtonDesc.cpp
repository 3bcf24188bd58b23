// Game button descriptions and styles: older stored forms typed as they
// were written, the style found by name (embedded until one registers, a
// renamed style object), building with its navigable and sounds, the text
// height and automatic width rules, a style that goes while its buttons
// live, every class through both formats, and its short name.
#include <gtest/gtest.h>

#include <string>

#include "Audio/AudioTestModule.h"
#include "Game/Ui/oUIGameButtonDesc.h"
#include "Game/Ui/oUIStyleGo.h"
#include "Kernel/Containers/oAlloc.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// Each field string carries its own line break, so the repeats need no separator; a count of 0
	// gives an empty string.
	std::string Fields(char const* field, unsigned count)
	{
		std::string out;
		for (unsigned i = 0; i < count; ++i)
			out += field;
		return out;
	}
	// Classes 3 to 7 are the style's pieces.
	std::string StateAnim(unsigned index)
	{
		// The fields all carry the same label, so their order is what tells them apart, and adding
		// or moving one shifts every value after it. The index goes into the animation name so
		// that a test can prove the five blocks were read in order: block 3 must come back as
		// Anim3.
		return "(null)=C5\n{\nb|(null)=0\nu|(null)=1\nu|(null)=1\nu|(null)=0\nf|(null)=12\ns|(null)=Anim" + std::to_string(index) + "\n}\n";
	}
	std::string Sound()
	{
		// Two empty strings, eight floats, then the two flags. The flag of 1 is the one the load
		// test reads back through Get2d.
		return "(null)=C6\n{\ns|(null)=\ns|(null)=\n" + Fields("f|(null)=0.5\n", 8) + "b|(null)=1\nb|(null)=0\n}\n";
	}
	std::string Style()
	{
		// The blocks follow the style's stored order: ten strings, five state animations, forty
		// floats, three sounds, four placement groups and the text style. The four groups hold the
		// same values, so a test reading 0.25 and 0.5 back can't tell which group they came from.
		std::string s = "(null)=C4\n{\n" + Fields("s|(null)=\n", 10);
		for (unsigned i = 0; i < 5; ++i)
			s += StateAnim(i);
		s += Fields("f|(null)=1\n", 40) + Sound() + Sound() + Sound();
		s += Fields("b|(null)=0\nb|(null)=0\nf|(null)=0.25\nf|(null)=0.5\n", 4);
		s += "(null)=C7\n{\ns|(null)=\ns|(null)=\n" + Fields("f|(null)=1\n", 4) + "f|(null)=0.05\nb|(null)=0\nu|(null)=0\nu|(null)=2\n}\n";
		// This brace closes the style block itself; the nested blocks have already closed their
		// own.
		return s + "}\n";
	}
	std::string ButtonFile(unsigned minor, std::string const& afterPictures)
	{
		// The class table must list a parent before the classes that name it, and the C numbers
		// used in the object blocks are positions in this table. Only the minor version of the
		// button description varies, and it decides which fields the loader expects.
		std::string s = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=8\n*Class0=oISerializable[1941868](1.0)\n"
						"*Class1=oC2dElementDesc[126437069](1.11)<[1941868]\n*Class2=oCUIGameButtonDesc[256146614](1." +
						std::to_string(minor) +
						")<[126437069]\n*Class3=oI2dElementStyle[12668469](1.0)<[1941868]\n"
						"*Class4=oCUIGameButtonStyle[256146624](1.0)<[12668469]\n*Class5=oCUIGameButtonStateAnim[256146599](1.1)<[1941868]\n"
						"*Class6=oCSoundDesc[151943977](1.8)<[1941868]\n*Class7=oCTextStyle[184037338](1.0)<[12668469]\n*Objects=0\nObject=C2\n{\n";
		s += "b|(null)=0\nb|(null)=0\nf|(null)=0.5\nf|(null)=0.5\nb|(null)=0\nb|(null)=0\nb|(null)=0\nf|(null)=1\nf|(null)=1\n"
			 "b|(null)=0\nb|(null)=0\nf|(null)=0.5\nf|(null)=0.5\ns|(null)=PLAY\nb|(null)=1\nb|(null)=0\nf|(null)=0\ns|(null)=\nf|(null)=0\n"
			 "u|(null)=0\nu|Vector.Length=0\ns|(null)=\n";
		s += "s|(null)=Up\ns|(null)=Down\ns|(null)=Left\ns|(null)=Right\n"; // both fixtures are older than 12
		// The leading 2 is the mode, stored just ahead of the style block. The style name and the
		// caption text come after that block.
		s += "u|(null)=2\n" + Style() + "s|(null)=Shared\nu|(null)=3\ns|(null)=\ns|(null)=\nu|(null)=4294967295\ns|(null)=\ns|(null)=Play\n";
		// The caller supplies what follows the ten strings, so the picture colours can be left out
		// for a form that has none.
		s += Fields("s|(null)=\n", 10) + afterPictures + "}\n";
		return s;
	}

	class GameButtonDesc : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_pDesktop = m_oMgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			m_pDesktop->SetSize(1920, 1080, true);
		}
		// Declared before the window manager, so it is constructed first and destroyed last: the
		// manager goes while the audio module is still there.
		oAudioTest::oCRecordingAudioModule m_oModule;
		oCUIWindowMgr m_oMgr;
		oCUIDesktop* m_pDesktop = nullptr;
	};
} // namespace

TEST(GameButtonStored, RegistrationsOlderFormsAndRoundTrips)
{
	// Each row gives the class name, its id, its parent and its version. The button description
	// stands at 1.12, so the 1.9 and 1.11 forms loaded below both take the older path. The ids are
	// those in the class table of ButtonFile and have to stay the same for stored files to load.
	oSTestClassRegistration const rows[] = {
		{"oCUIGameButtonStateAnim", 256146599, "oISerializable", 1, 1, false},
		{"oCUIGameButtonStyle", 256146624, "oI2dElementStyle", 1, 0, false},
		{"oCUIGameButtonDesc", 256146614, "oC2dElementDesc", 1, 12, false},
		{"oIUIStyleGo", 256120660, "oIImmaterialGo", 1, 0, true},
		{"oCUITextStyleGo", 256120663, "oIUIStyleGo", 1, 0, false},
		{"oCUISplitPictureStyleGo", 256120667, "oIUIStyleGo", 1, 0, false},
		{"oCUISplitScrollBarStyleGo", 262184936, "oIUIStyleGo", 1, 0, false},
		{"oCUIGameButtonStyleGo", 256146698, "oIUIStyleGo", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);

	struct
	{
		char const* m_pWhy;
		unsigned m_uMinor;
		// Text placed at the end of the object, empty when the version stores no colours.
		std::string m_sColours;
		// The colour expected at index 2 of the picture colours.
		oCColor m_oPressed;
	} const forms[] = {
		{"1.9: no picture colours, white", 9, "", oColors::White},
		{"1.11: the colours read after the four dropped names", 11,
			Fields("f|(null)=1\n", 8) + "f|(null)=1\nf|(null)=0\nf|(null)=0\nf|(null)=1\n" + Fields("f|(null)=1\n", 8), oColors::Red},
	};
	for (auto const& row : forms)
	{
		SCOPED_TRACE(row.m_pWhy);
		oCUIGameButtonDesc desc;
		ASSERT_TRUE(oTestLoadObject(desc, ButtonFile(row.m_uMinor, row.m_sColours), false));
		EXPECT_EQ(desc.m_uMode, unsigned(oSUIGameButtonMode::Switch));
		// The four direction names sit right before the mode. Were they not consumed, each later
		// field would be read from the wrong place, and the style name shows that the reader is
		// still in step after the whole style block.
		EXPECT_EQ(oStr(desc.m_sStyleName), "Shared") << "the names were skipped, not read as the mode";
		EXPECT_EQ(oStr(desc.m_sText), "Play");
		EXPECT_EQ(oStr(desc.m_oStyle.m_aoStateAnims[3].m_sAnimName), "Anim3");
		EXPECT_TRUE(desc.m_oStyle.m_oActivateSound.Get2d());
		EXPECT_EQ(desc.m_oStyle.m_oTextSize.m_fY, 0.5f);
		EXPECT_EQ(desc.m_oStyle.m_oTextStyle.m_uVAlign, 2u);
		// The 1.11 text holds twenty floats, which is five colours of four. Eight floats fill
		// indices 0 and 1, then 1, 0, 0, 1 makes index 2 red, and the last eight fill 3 and 4. In
		// the 1.9 form nothing is read and index 2 stays white.
		EXPECT_EQ(desc.m_acPictureColors[2], row.m_oPressed);
		EXPECT_EQ(desc.m_acPictureColors[4], oColors::White);
	}

	// A stored mode outside the range reads as Push.
	std::string wild = ButtonFile(9, "");
	// The search text includes the start of the style block, which ties the match to the mode; the
	// text style also ends with a value of 2. The 10 covers just "u|(null)=2", so the line break
	// and the block header survive the replacement.
	wild.replace(wild.find("u|(null)=2\n(null)=C4"), 10, "u|(null)=9");
	oCUIGameButtonDesc desc;
	ASSERT_TRUE(oTestLoadObject(desc, wild, false));
	EXPECT_EQ(desc.m_uMode, unsigned(oSUIGameButtonMode::Push));

	oCUIGameButtonStyleGo go;
	go.m_oStyle.m_aoStateAnims[1].m_bAnimated = true;
	go.m_oStyle.m_aoStateAnims[1].m_u2Grid = oCUInt2(4u, 2u);
	go.m_oStyle.m_acTextColors[4] = oColors::Red;
	go.m_oStyle.m_oHoverSound.m_fVolume = 0.75f;
	go.m_oStyle.m_oTextStyle.m_fTextHeight = 0.03f;
	go.m_oEditionParam.m_fEditRatio = 0.5f;
	oCUISplitPictureStyleGo split;
	split.m_oStyle.m_i2Split = oCInt2(3, 4);
	oCUITextStyleGo text;
	text.m_oStyle.m_cColor = oColors::Red;
	oCUISplitScrollBarStyleGo bar;
	bar.m_oStyle.m_fStepRatio = 2.f;
	oCUIGameButtonDesc button;
	button.m_uMode = oSUIGameButtonMode::Select;
	button.m_sStyleName = "Menu";
	button.m_acPictureColors[1] = oColors::Red;
	button.m_oStyle.m_oRefuseSound.m_fPitch = 2.f;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		// A fresh target in each pass keeps values of the text pass from hiding a loss in the
		// binary one.
		oCUIGameButtonStyleGo goBack;
		ASSERT_TRUE(oTestLoadObject(goBack, oTestSaveObject(go, binary), binary));
		EXPECT_TRUE(goBack.m_oStyle.m_aoStateAnims[1].m_bAnimated);
		EXPECT_EQ(goBack.m_oStyle.m_aoStateAnims[1].m_u2Grid, oCUInt2(4u, 2u));
		EXPECT_EQ(goBack.m_oStyle.m_acTextColors[4], oColors::Red);
		EXPECT_EQ(goBack.m_oStyle.m_oHoverSound.m_fVolume, 0.75f);
		// 0.03 has no exact binary form, so this equality also needs the text format to write
		// enough digits to restore the same float.
		EXPECT_EQ(goBack.m_oStyle.m_oTextStyle.m_fTextHeight, 0.03f);
		EXPECT_EQ(goBack.m_oEditionParam.m_fEditRatio, 0.5f);
		oCUISplitPictureStyleGo splitBack;
		ASSERT_TRUE(oTestLoadObject(splitBack, oTestSaveObject(split, binary), binary));
		EXPECT_EQ(splitBack.m_oStyle.m_i2Split, oCInt2(3, 4));
		oCUITextStyleGo textBack;
		ASSERT_TRUE(oTestLoadObject(textBack, oTestSaveObject(text, binary), binary));
		EXPECT_EQ(textBack.m_oStyle.m_cColor, oColors::Red);
		oCUISplitScrollBarStyleGo barBack;
		ASSERT_TRUE(oTestLoadObject(barBack, oTestSaveObject(bar, binary), binary));
		EXPECT_EQ(barBack.m_oStyle.m_fStepRatio, 2.f);
		oCUIGameButtonDesc buttonBack;
		ASSERT_TRUE(oTestLoadObject(buttonBack, oTestSaveObject(button, binary), binary));
		EXPECT_EQ(buttonBack.m_uMode, unsigned(oSUIGameButtonMode::Select));
		EXPECT_EQ(oStr(buttonBack.m_sStyleName), "Menu");
		EXPECT_EQ(buttonBack.m_acPictureColors[1], oColors::Red);
		EXPECT_EQ(buttonBack.m_oStyle.m_oRefuseSound.m_fPitch, 2.f);
	}
}

TEST_F(GameButtonDesc, StyleByNameBuildsWithTheNavigableAndTheSoundsAndLaysOutTheText)
{
	oCUINavigable* navigable = oNew<oCUINavigable>();
	m_pDesktop->AddChild(*navigable);
	// A plain window between the navigable and the button, so the build has to climb from its
	// parent to find the navigable.
	oCUIWindow* inner = navigable->AddWindow();
	oCUIGameButtonDesc desc;
	desc.m_sText = "Play";
	desc.m_sStyleName = "Menu";
	desc.m_oStyle.m_acButtonColors[0] = oColors::Red;
	oCUIGameButton* own = static_cast<oCUIGameButton*>(desc.Build(*inner));
	ASSERT_NE(own, nullptr);
	ASSERT_EQ(own->GetMetaClass(), oCTRegisterClass<oCUIGameButton>::MetaClass());
	EXPECT_EQ(own->m_acButtonColors[0], oColors::Red) << "no style of the name: the embedded one";
	EXPECT_EQ(own->GetNavigable(), navigable) << "the nearest navigable above the parent";
	EXPECT_EQ(own->m_pHoverSound, nullptr) << "an empty sound description gives no sound";
	EXPECT_EQ(oStr(own->GetTitle()), "Play");
	desc.Destroy(false);
	EXPECT_TRUE(navigable->GetListeners().IsEmpty()) << "a destroyed button leaves its navigable";

	// A style of another class under the name is passed over.
	oCTextStyle wrongKind;
	wrongKind.m_sName = "Menu";
	oC2dElementStyleMgr::Grab().Register2dElemStyle(wrongKind);
	EXPECT_EQ(&desc.GetCurrentButtonStyle(), &desc.m_oStyle);
	// Taken out before the button style below registers, so the manager holds one style called
	// Menu at a time.
	oC2dElementStyleMgr::Grab().Unregister2dElemStyle(wrongKind);

	// A style object of another name, renamed, then registered.
	oCUIGameButtonStyleGo* go = oNew<oCUIGameButtonStyleGo>();
	go->SetGoName(oCTStrLiteral<char>("Other"));
	// Blue here against red in the embedded style shows which of the two a built button took.
	go->m_oStyle.m_acButtonColors[0] = oColors::Blue;
	go->m_oStyle.m_oHoverSound.m_rSound = oCResourceRef("Sounds", "menu_hover.wav");
	go->m_oStyle.m_oTextStyle.m_fTextHeight = 0.5f;
	go->m_oStyle.m_oTextStyle.m_uHAlign = 0;
	go->m_oStyle.m_oTextSize.SetPosX(0.5f);
	go->m_oStyle.m_oTextSize.SetPosY(0.25f);
	go->m_oStyle.m_aoStateAnims[0].m_u2Grid = oCUInt2(4u, 2u);
	go->OnGameRegister();
	EXPECT_EQ(desc.Build(*inner)->GetMetaClass(), oCTRegisterClass<oCUIGameButton>::MetaClass());
	EXPECT_EQ(desc.GetButton()->m_acButtonColors[0], oColors::Red) << "the name differs";
	desc.Destroy(false);
	go->OnGameUnregister();
	// The rename stands between unregistering and registering, so the manager receives the style
	// under its new name.
	go->SetGoName(oCTStrLiteral<char>("Menu"));
	go->OnGameRegister();
	EXPECT_EQ(&desc.GetCurrentButtonStyle(), &go->m_oStyle) << "renamed, the next registration is found";
	oCUIGameButton* shared = static_cast<oCUIGameButton*>(desc.Build(*inner));
	EXPECT_EQ(shared->m_acButtonColors[0], oColors::Blue);
	// The button points into the style object instead of holding a copy, so it must let go of this
	// pointer before the object is deleted.
	EXPECT_EQ(shared->m_pHoverSound, &go->m_oStyle.m_oHoverSound);
	EXPECT_EQ(shared->GetButtonState(), oSUIGameButtonState::Standard);

	// Text height 41 × 0.5 = 20.5 → 20; the text box from the style.
	desc.UpdateWindowsRect(oCIntRect(0, 0, 100, 41));
	EXPECT_EQ(shared->m_iTextHeight, 20);
	EXPECT_EQ(shared->m_eHAlign, oEGfxAlign::Left);
	desc.UpdateWindowsRect(oCIntRect(0, 0, 100, 103));
	// The ratio changes while the rectangle stays the same, so the second update must read the
	// style again. 20.6 goes up to 21 while 20.5 above went down to 20: the result is rounded to
	// the nearest integer, not cut off.
	go->m_oStyle.m_oTextStyle.m_fTextHeight = 0.2f;
	desc.UpdateWindowsRect(oCIntRect(0, 0, 100, 103));
	EXPECT_EQ(shared->m_iTextHeight, 21) << "103 × 0.2 = 20.6";
	// The box is taken from the window's own size. For a window of 100 by 103 it would be 50 by
	// 26, since 25.75 rounds up.
	EXPECT_EQ(shared->m_i2TextSize, oCInt2(o2dRound(0.5f * float(shared->GetWidth())), o2dRound(0.25f * float(shared->GetHeight()))));
	// Height 100 × 2 / 4 gives 50. The next check runs the inverse, 50 × 4 / 2 = 100, so the two
	// calls must agree on the ratio.
	EXPECT_EQ(desc.AutoComputeWidth(oCIntRect(0, 0, 100, 100), 100), 50) << "one cell of a 4 × 2 sheet: rows over columns";
	EXPECT_EQ(desc.AutoComputeHeight(oCIntRect(0, 0, 100, 100), 50), 100);

	// The style goes while its button lives: the button forgets its sounds.
	go->OnGameUnregister();
	EXPECT_EQ(shared->m_pHoverSound, nullptr);
	EXPECT_EQ(shared->_GetStyle(), nullptr);
	oDelete(go);
	// Both calls go to the navigable, which passes them on to the button as its listener. With the
	// mode left at its default, the state is still Hovered after the press.
	navigable->SetNavSelected(true);
	navigable->SetNavPressed(true);
	EXPECT_EQ(shared->GetButtonState(), oSUIGameButtonState::Hovered) << "still a working button, silent";
	// The button sits below the navigable, so it is destroyed through its description first and
	// the navigable goes last.
	desc.Destroy(false);
	navigable->DestroyAndDelete();
}

TEST(GameButtonShortName, IdentifierElseTextElseSentenceElseClass)
{
	oCLocalSentence named;
	named.Set(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Menus.csv"), oCTStrLiteral<char>("TITLE"));
	oCTString<char> sentence;
	// The expected name is taken from the sentence itself, so the case doesn't depend on how a
	// sentence spells its short name.
	named.BuildShortName(sentence);
	oCUIGameButtonDesc const plain;
	// The rows fix the order of precedence. An identifier wins over everything; without one, a set
	// sentence wins over the text "Start"; the text counts when no sentence is set; with none of
	// them the class label is used.
	struct oSCase
	{
		char const* identifier;
		bool sentence;
		char const* text;
		std::string name;
	} const cases[] = {
		{"Play", true, "Start", "Play"},
		{"", false, "Start", "Start"},
		{"", true, "Start", oStr(sentence)},
		{"", false, "", oStr(plain.GetMetaClass()->GetLabel())},
	};
	for (oSCase const& c : cases)
	{
		// A new button for each row, so a sentence set in one case can't carry over to the next.
		oCUIGameButtonDesc button;
		button.m_sIdentifier = c.identifier;
		button.m_sText = c.text;
		if (c.sentence)
			button.m_oText = named;
		oCTString<char> name;
		button.BuildShortName(name);
		EXPECT_EQ(oStr(name), c.name) << "identifier '" << c.identifier << "', text '" << c.text << "'";
	}
}
