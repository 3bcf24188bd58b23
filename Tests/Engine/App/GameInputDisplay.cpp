// Key prompts drawn into a recording 2D module: which definition, atlas and
// combination a prompt takes, the layout of two keys with their "+", a key
// without an icon as its label over the blank frame, nothing for what
// cannot be drawn, the description's older forms, and the pad input names.
#include "Ui/UiRecording2d.h"

#include "Engine/App/oGameInputDisplay.h"
#include "Input/oInputPadNames.h"
#include "Kernel/Containers/oAlloc.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Ui/UiDescFixtures.h"

namespace
{
	class GameInputDisplay : public oCUiDrawTest
	{
	protected:
		void SetUp() override
		{
			oCUiDrawTest::SetUp();
			_oCreateGameInputDefList(true);
			m_pList = oCGameInputDefList::GrabSingle();
			m_pPad = m_pList->AddDefaultPadAtlas(oCResourceRef(), oCTStr<char>());
			m_pKeys = m_pList->AddDefaultKeyboardAtlas(oCResourceRef());
			// Stand-in textures of 80 x 40 texels: a grid cell is 10 x 10.
			Give(*m_pPad, "pads");
			Give(*m_pKeys, "keys");
			m_pList->Initialize(m_pPad, m_pKeys, true);
			m_pDisplay = oNew<oCUIGameInputDisplay>();
			m_pDesktop->AddChild(*m_pDisplay);
			m_pDisplay->SetPosition(100, 100);
			m_pDisplay->SetSize(100, 50, true);
			m_pDisplay->SetFont(m_pFont.Get());
		}
		void TearDown() override
		{
			m_pDisplay->DestroyAndDelete();
			_oCreateGameInputDefList(false);
			oCUiDrawTest::TearDown();
		}
		void Give(oCGameInputAtlas& atlas, char const* name)
		{
			const_cast<oCTResourceRef<oCTexture>&>(atlas.GetTexture()).m_pResource = MakeTexture(80, 40, name);
		}
		std::vector<std::string> Prompt(char const* id)
		{
			m_pDisplay->SetInputId(oCTStr<char>(id));
			return Render();
		}
		oCGameInputDefList* m_pList = nullptr;
		oCGameInputAtlas* m_pPad = nullptr;
		oCGameInputAtlas* m_pKeys = nullptr;
		oCUIGameInputDisplay* m_pDisplay = nullptr;
	};

	constexpr oSInputKey::EType c_eNoKey = oSInputKey::Count;
} // namespace

TEST_F(GameInputDisplay, AtlasAndCombinationByControllerAndNothingForWhatCannotBeDrawn)
{
	oSInputKey::EType const padA = oSInputKey::FirstPadButton0;
	m_pList->AddInputDef(oCTStrLiteral<char>("Jump"), oCGameInputCombo(oSInputKey::Space), oCGameInputCombo(padA));
	m_pList->AddInputDef(oCTStrLiteral<char>("Nothing"), oCGameInputCombo::None, oCGameInputCombo::None);
	m_pList->AddInputDef(oCTStrLiteral<char>("Wild"), oCGameInputCombo(oSInputKey::EType(900)), oCGameInputCombo(oSInputKey::EType(900)));

	struct oSCase
	{
		char const* m_pWhy;
		char const* m_pId;
		bool m_bKeyboardAllowed, m_bKeyboardOnly;
		int32_t m_iController;
		char const* m_pQuads; // the one textured batch expected, empty for none
	} const cases[] = {
		{"an unknown name draws nothing", "Fly", true, false, -1, ""},
		{"four keys of none draw nothing", "Nothing", true, false, -1, ""},
		{"a key past the table draws nothing", "Wild", true, false, -1, ""},
		{"keyboard allowed: the keyboard's Space icon", "Jump", true, false, -1, "Quads keys n1"},
		{"the pad's button when the keyboard is not allowed", "Jump", false, false, -1, "Quads pads n1"},
		{"keyboard only ignores the current controller", "Jump", false, true, -1, "Quads keys n1"},
		{"keyboard only ignores the controller id", "Jump", false, true, 1, "Quads keys n1"},
		{"controller 1's atlas, the keyboard: its combination", "Jump", false, false, 1, "Quads keys n1"},
		{"controller 0's atlas, a pad: the pad combination", "Jump", true, false, 0, "Quads pads n1"},
		{"a controller id past the atlases: the current one", "Jump", false, false, 5, "Quads pads n1"},
	};
	m_pList->GrabControllerAtlases().AddCopy(m_pPad);
	m_pList->GrabControllerAtlases().AddCopy(m_pKeys);
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_pWhy);
		m_pList->SetKeyboardAllowed(c.m_bKeyboardAllowed);
		m_pDisplay->m_bKeyboardOnly = c.m_bKeyboardOnly;
		m_pDisplay->SetControlerId(c.m_iController);
		std::vector<std::string> const quads = Matching(Prompt(c.m_pId), "Quads ");
		if (*c.m_pQuads == 0)
			EXPECT_TRUE(quads.empty()) << (quads.empty() ? "" : quads[0]);
		else
			EXPECT_EQ(quads, std::vector<std::string>{c.m_pQuads});
	}

	// One key fills the window at scale 1: Space is the keyboard cell (3, 2).
	m_pList->SetKeyboardAllowed(true);
	m_pDisplay->m_bKeyboardOnly = false;
	m_pDisplay->SetControlerId(-1);
	EXPECT_EQ(QuadsOf(Prompt("Jump"), "keys"), std::vector<std::string>{"100,100 200,150 uv 0.375,0.5 0.5,0.75 a1"});
}

TEST_F(GameInputDisplay, TwoSlotsWithAPlusAndLabelsOverTheBlankFrame)
{
	// (none, key 5 = E, none, none): two slots, the first empty.
	m_pList->AddInputDef(oCTStrLiteral<char>("Use"), oCGameInputCombo(c_eNoKey, oSInputKey::EType(5)), oCGameInputCombo::None);
	std::vector<std::string> const log = Prompt("Use");
	std::vector<std::string> const texts = Matching(log, "TextInRect ");
	ASSERT_EQ(texts.size(), 2u) << "the plus, then the letter";
	// The plus: from the window's left edge at the second slot's top, of
	// the window's size less the slot's, right and top aligned.
	EXPECT_EQ(texts[0].substr(0, 38), "TextInRect + 100,125 50,25 h2 v0 z2.5 ");
	// The letter over the frame cell (0, 0) in the second slot (50 x 25 at
	// (150, 125)); its label measures 10 x 10 at scale 1: 0.6 × min(5, 2.5).
	EXPECT_EQ(QuadsOf(log, "keys"), std::vector<std::string>{"150,125 200,150 uv 0,0 0.125,0.25 a1"});
	EXPECT_EQ(texts[1].substr(0, 37), "TextInRect E 150,125 50,25 h1 v1 z1.5");

	// A fixed text scale is used as it stands.
	m_pDisplay->m_fTextScale = 0.75f;
	std::vector<std::string> const fixed = Matching(Prompt("Use"), "TextInRect E");
	ASSERT_EQ(fixed.size(), 1u);
	EXPECT_NE(fixed[0].find(" z0.75 "), std::string::npos) << fixed[0];

	// A label that measures nothing has no fitting scale: no label.
	m_pDisplay->m_fTextScale = 0.f;
	oCTResourcePtr<oCFont> blank = MakeFont();
	blank->GrabBmFont().AddChar('E')->m_fXAdvance = 0.f;
	m_pDisplay->SetFont(blank.Get());
	EXPECT_TRUE(Matching(Prompt("Use"), "TextInRect E").empty());
}

TEST(GameInputDisplayStored, OlderFormsRoundTripsAndPadNames)
{
	oSTestClassRegistration const row{"oCUIGameInputDisplayDesc", 0x0C69BF03, "oC2dElementDesc", 1, 6, false};
	oExpectClassRegistration(row);
	// Minor 3: the input id, the one-key scale, the icon colour, the text style name.
	std::string const old = oUiDescHeader("oCUIGameInputDisplayDesc", 0x0C69BF03, 3) + oUiDescBase("PROMPT") +
							"s|(null)=Jump\nf|(null)=0.8\nf|(null)=1\nf|(null)=0\nf|(null)=0\nf|(null)=1\ns|(null)=Keys\n}\n";
	oCUIGameInputDisplayDesc desc;
	ASSERT_TRUE(oTestLoadObject(desc, old, false));
	EXPECT_EQ(oStr(desc.m_sInputId), "Jump");
	EXPECT_EQ(desc.m_fScaleOne, 0.8f);
	EXPECT_EQ(desc.m_oIconColor, oColors::Red);
	EXPECT_EQ(oStr(desc.m_sTextStyleName), "Keys");
	EXPECT_EQ(desc.m_fScaleTwo, 0.5f) << "minor 4";
	EXPECT_FALSE(desc.m_bKeyboardOnly) << "minor 5";
	EXPECT_EQ(desc.m_iControllerId, -1) << "minor 6";

	desc.m_fScaleTwo = 0.25f;
	desc.m_bKeyboardOnly = true;
	desc.m_iControllerId = 1;
	for (bool binary : {false, true})
	{
		oCUIGameInputDisplayDesc back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(desc, binary), binary));
		EXPECT_EQ(back.m_fScaleTwo, 0.25f);
		EXPECT_TRUE(back.m_bKeyboardOnly);
		EXPECT_EQ(back.m_iControllerId, 1);
		EXPECT_EQ(oStr(back.m_sTextStyleName), "Keys");
	}

	struct
	{
		char const* (*m_pfLabel)(unsigned);
		unsigned m_uInput;
		char const* m_pLabel;
	} const names[] = {
		{&oSInputPadButton::GetLabel, 10, "LeftStickThumb"},
		{&oSInputPadButton::GetLabelForXOne, 9, "Menu"},
		{&oSInputPadButton::GetLabelForDs4, 8, "Share"},
		{&oSInputPadButton::GetLabelForTfdt, 1, "Circle 3"},
		{&oSInputPadButton::GetLabelForSwitch, 0, "B"},
		{&oSInputPadButton::GetLabelForGc, 9, "<unknown>"},
		{&oSInputPadButton::GetLabelForAndroid, 12, "D-pad up"},
		{&oSInputPadButton::GetLabelForX360, 23, "Right stick right"},
	};
	for (auto const& n : names)
		EXPECT_STREQ(n.m_pfLabel(n.m_uInput), n.m_pLabel);
	EXPECT_EQ(oSInputPadButton::GetLabelForDs3(24), nullptr);
	EXPECT_EQ(oSInputPadIcon::GetCodepointForDs4(13), 0x025Du);
	EXPECT_EQ(oSInputPadIcon::GetCodepointForX360(14), 0u);
}
