// The game's 49 input definitions: names and pad keys as Init adds them,
// every keyboard key "None" until the first refresh, then the profile's
// bindings (a binding shared by two definitions), the control pictures per
// pad model and per player, the keyboard forbidden when a pad is there at
// the start, the prompts' light text style registered once, and Shutdown
// emptying the list and withdrawing the style.

#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/App/oGameInputDef.h"
#include "Input/InputSdlFixture.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7GameInput.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Ui/Descriptions/o2dElementStyle.h"

namespace
{
	// A label the key table does not know comes back as None, which is also what an unbound slot
	// holds, so a misspelt label could pass for a match. The expectation here makes the test fail
	// and names the label.
	oSInputKey::EType Key(char const* label)
	{
		oSInputKey::EType const key = oSInputKey::FindFromLabel(oCTStr<char>(label));
		EXPECT_NE(key, oSInputKey::None) << label;
		return key;
	}

	// The list of the run, filled by Init, emptied and destroyed after.
	class K7GameInput : public ::testing::Test
	{
	protected:
		// The list has to exist before Init, which adds the definitions to it. m_pList is the same
		// single list, kept so the tests can read what Init wrote.
		void SetUp() override
		{
			_oCreateGameInputDefList(true);
			m_pList = oCGameInputDefList::GrabSingle();
			m_oInputs.Init(m_oGame);
		}
		// Shutdown comes first because it works on the list that the next line destroys. Two tests
		// have already called Shutdown in their body, so it must bear a second call on an emptied
		// list.
		void TearDown() override
		{
			oCK7GameInput::Shutdown();
			_oCreateGameInputDefList(false);
		}
		// An unknown name fails the test but still yields a reference, to an empty static
		// definition, so a caller can read m_aoCombos without a null dereference.
		oCGameInputDef const& Def(char const* name)
		{
			oCGameInputDef const* def = m_pList->FindInputDef(oCTStr<char>(name));
			EXPECT_NE(def, nullptr) << name;
			static oCGameInputDef const s_oNone;
			return def ? *def : s_oNone;
		}
		oCK7Game m_oGame;
		oCK7GameInput m_oInputs;
		oCGameInputDefList* m_pList = nullptr;
	};
}

TEST_F(K7GameInput, InitAddsTheDefinitionsWithPadKeysAndNoKeyboardKey)
{
	ASSERT_EQ(m_pList->GetInputDefs().GetLength(), oSK7GameInputDef::c_uCount);
	// The index serves both as place in the list and as id in the label table, so a definition
	// added out of order fails on its name. Slot 0 is the keyboard, slot 1 the first pad.
	for (unsigned i = 0; i < oSK7GameInputDef::c_uCount; ++i)
	{
		oCGameInputDef const& def = m_pList->GetInputDefs()[i];
		EXPECT_EQ(def.m_sName, oSK7GameInputDef::GetLabel(int(i))) << "in table order";
		EXPECT_EQ(def.m_aoCombos[0], oCGameInputCombo(oSInputKey::None)) << def.m_sName.GetPtr() << ": \"None\" before the first refresh";
		// Slots from 2 up must repeat slot 1, which is why the rows further down look at slot 1
		// alone.
		for (unsigned slot = 2; slot < oCGameInputDef::c_uSlotCount; ++slot)
			EXPECT_EQ(def.m_aoCombos[slot], def.m_aoCombos[1]) << def.m_sName.GetPtr();
	}
	struct PadRow
	{
		char const* m_szName;
		char const* m_szPad;
	};
	PadRow const rows[] = {
		{"Navigate Up", "First pad left stick up"},
		{"Navigate Categ Right", "First pad button 5 ShoulderRight"},
		{"Open GameMenu", "First pad button 8 Back"},
		{"Open PauseMenu", "First pad button 9 Start"},
		{"Hero Move Right", "First pad left stick right"},
		{"Hero Switch Main Character", "First pad button 6 TriggerLeft"},
		{"Hero Combo Power Charge Wheel", "First pad button 1 QuadRight"},
		{"Hero Drink Potion", "First pad button 7 TriggerRight"},
	};
	for (PadRow const& row : rows)
		EXPECT_EQ(Def(row.m_szName).m_aoCombos[1], oCGameInputCombo(Key(row.m_szPad))) << row.m_szName;
	// A pad slot without a key is compared with oCGameInputCombo::None, a keyboard slot without
	// one with a combo built from oSInputKey::None. Keep the two forms apart unless they are known
	// to compare equal.
	EXPECT_EQ(Def("Hero Lurk").m_aoCombos[1], oCGameInputCombo::None) << "no pad key";
	EXPECT_EQ(Def("Hero Walk").m_aoCombos[1], oCGameInputCombo::None) << "no pad key";
	// Both ends just outside the valid ids 0 to 48: -1 has a label of its own, while 49 gives an
	// empty string.
	EXPECT_EQ(oSK7GameInputDef::GetLabel(-1), "(None)");
	EXPECT_TRUE(oSK7GameInputDef::GetLabel(49).IsEmpty());
}

TEST_F(K7GameInput, RefreshTakesTheKeyboardKeysFromTheProfile)
{
	oCK7SettingsProfile profile;
	// Called on the class, without m_oInputs: the refresh reaches the definitions through the
	// shared list, so Init must have filled it.
	oCK7GameInput::RefreshInputDefs(profile);
	struct Row
	{
		char const* m_szName;
		char const* m_szKey;
		char const* m_szWhy;
	};
	Row const rows[] = {
		{"Navigate Validate", "Return", "a fixed key"},
		{"Replay Camp", "R", "a fixed key"},
		{"Activate 100 Per", "Delete", "the key its action uses, not R"},
		{"Hero Move Up", "Up", "binding 0's default"},
		{"Hero Dash", "Space", "binding 7's default"},
		{"Hero Set Dolmar Ice Wheel", "3", "binding 21's default"},
		{"Hero Walk", "Shift", "binding 25's default"},
	};
	for (Row const& row : rows)
		EXPECT_EQ(Def(row.m_szName).m_aoCombos[0], oCGameInputCombo(Key(row.m_szKey))) << row.m_szName << ": " << row.m_szWhy;
	// The slot held the same value before the refresh, so this shows that a binding without a
	// default stays without a key.
	EXPECT_EQ(Def("Hero Lurk").m_aoCombos[0], oCGameInputCombo(oSInputKey::None)) << "binding 10 has no default key";

	// Two changes, one refresh. "G" goes to a binding that two definitions read, so both must show
	// it. "Return" on the dash collides with the fixed key of "Navigate Validate", which must keep
	// it all the same.
	profile.ChangeControlKeyboard(oSK7KeyboardControl::HeroComboPowerCharge, Key("G"));
	profile.ChangeControlKeyboard(oSK7KeyboardControl::HeroDash, Key("Return"));
	oCK7GameInput::RefreshInputDefs(profile);
	EXPECT_EQ(Def("Hero Combo Power Charge").m_aoCombos[0], oCGameInputCombo(Key("G")));
	EXPECT_EQ(Def("Hero Combo Power Charge Wheel").m_aoCombos[0], oCGameInputCombo(Key("G"))) << "binding 13 serves both";
	EXPECT_EQ(Def("Navigate Validate").m_aoCombos[0], oCGameInputCombo(Key("Return"))) << "whatever the profile";
	// The pad key is still there after two refreshes, which rewrite the keyboard slot.
	EXPECT_EQ(Def("Navigate Validate").m_aoCombos[1], oCGameInputCombo(Key("First pad button 0 QuadDown")));
}

TEST_F(K7GameInput, ControlPicturesPerPadModelAndPlayer)
{
	oCGameInputAtlas* pad = m_pList->GetDefaultPadAtlas();
	ASSERT_NE(pad, nullptr);
	oCGameInputAtlas* xone = m_pList->FindAtlasPtrById(oCTStrLiteral<char>("PAD_XONE"));
	oCGameInputAtlas* x360 = m_pList->FindAtlasPtrById(oCTStrLiteral<char>("PAD_X360"));
	ASSERT_NE(xone, nullptr);
	ASSERT_NE(x360, nullptr);
	// The default pad atlas is an object of its own, even though its texture is the XOne picture
	// checked below.
	EXPECT_TRUE(xone != x360 && xone != pad && x360 != pad) << "three pad atlases";
	ASSERT_NE(m_pList->GetKeyboardAtlas(), nullptr);
	EXPECT_EQ(m_pList->GetKeyboardAtlas()->GetTexture().GetPath(), "Controls/ButtonControlsPcMouseKeyboard.png");
	EXPECT_EQ(pad->GetTexture().GetPath(), "Controls/ButtonControlsXOne.png");
	ASSERT_EQ(m_pList->GetControllerAtlases().GetLength(), 2u);
	EXPECT_EQ(m_pList->GetControllerAtlases()[0], pad);
	EXPECT_EQ(m_pList->GetControllerAtlases()[1], pad);
	EXPECT_FALSE(m_oInputs.HadPadAtInit()) << "no input module: no pad";
	EXPECT_TRUE(m_pList->IsKeyboardAllowed()) << "the keyboard is allowed exactly when no pad is present";
	EXPECT_EQ(m_pList->GetCurrentAtlas(), m_pList->GetKeyboardAtlas());

	// Shutdown empties the list without destroying it, so m_pList can still be queried. The atlas
	// pointers taken above are not used past this call.
	oCK7GameInput::Shutdown();
	EXPECT_TRUE(m_pList->GetInputDefs().IsEmpty());
	EXPECT_EQ(m_pList->GetDefaultPadAtlas(), nullptr);
	EXPECT_EQ(m_pList->FindAtlasPtrById(oCTStrLiteral<char>("PAD_XONE")), nullptr);
}

TEST_F(K7GameInput, InitRegistersTheLightPromptStyleOnceAndShutdownWithdrawsIt)
{
	oCTStr<char> const name(oCK7GameInput::c_szPromptStyle);
	// SetUp has already run Init, so this is the second run on the same object.
	m_oInputs.Init(m_oGame);
	oCTextStyle const* style = oC2dElementStyleMgr::Grab().FindStyleT<oCTextStyle>(name);
	ASSERT_NE(style, nullptr) << "the prompts name it";
	// The smallest of the three channels is at least 0.8, hence all three are.
	EXPECT_GE(std::min({style->m_cColor.m_fR, style->m_cColor.m_fG, style->m_cColor.m_fB}), 0.8f) << "light: it tints the key frame and the label";
	EXPECT_EQ(style->m_cColor.m_fA, 1.f);
	EXPECT_EQ(style->m_uHAlign, 1u);
	EXPECT_EQ(style->m_uVAlign, 1u);
	oCK7GameInput::Shutdown();
	// One Shutdown answers two Inits here. Had the second Init registered another style of that
	// name, the search would still find one.
	EXPECT_EQ(oC2dElementStyleMgr::Grab().FindStyleT<oCTextStyle>(name), nullptr) << "registered once though Init ran twice";
}

namespace
{
	// K7GameInput runs Init in its SetUp, before a test could attach a pad. Here the test creates
	// the list and calls Init itself, once the pad is there.
	class K7GameInputWithPad : public InputSdlFixture
	{
	};
}

TEST_F(K7GameInputWithPad, APadAtTheStartForbidsTheKeyboard)
{
	_oCreateGameInputDefList(true);
	// Vendor 0x045E, product 0x028E: SDL's Xbox 360 controller type.
	ASSERT_NE(AttachPad(true, 0x045E, 0x028E, "X360 pad"), nullptr);
	// The frame runs between attaching the pad and Init, since HadPadAtInit tells what Init found
	// and a later pad would not count.
	Frame();
	oCK7Game game;
	oCK7GameInput inputs;
	inputs.Init(game);
	oCGameInputDefList* list = oCGameInputDefList::GrabSingle();
	EXPECT_TRUE(inputs.HadPadAtInit());
	EXPECT_FALSE(list->IsKeyboardAllowed());
	EXPECT_EQ(list->GetCurrentAtlas(), list->FindAtlasPtrById(oCTStrLiteral<char>("PAD_X360"))) << "the atlas of the pad's model";
	// Nothing in this fixture's own body cleans up the list, so the test repeats the order of
	// K7GameInput's TearDown: Shutdown, then the list.
	oCK7GameInput::Shutdown();
	_oCreateGameInputDefList(false);
}
