// The game input definition list: lookups and keyboard rebinding, the
// default atlases' grid cells, and which atlas is current (keyboard allowed,
// a pad's model mapped or not) with the change signal, over a started input
// module with SDL virtual pads.

#include <gtest/gtest.h>

#include <vector>

#include "Engine/App/oGameInputDef.h"
#include "Input/InputSdlFixture.h"

namespace
{
	// Builds a real definition list over an input module that runs with virtual pads, then checks
	// what it finds, changes and signals. The fixture creates the list, adds a default pad atlas,
	// one for a pad model and a keyboard atlas, and attaches a log to the change signal. The tests
	// add definitions and call Initialize where they need a current atlas. From there the keyboard
	// switch, the connected pad and the id map decide the current atlas, and a recompute signals
	// only when it changed.
	oCTStrLiteral<char> const c_sJump("Jump");

	// Stores the address of each signalled atlas in order, so a test can check both how often the
	// signal came and which atlas it carried. The atlases belong to the list.
	struct ControllerLog
	{
		std::vector<oCGameInputAtlas const*> m_apAtlases;
		void OnChange(oCGameInputAtlas const& atlas) { m_apAtlases.push_back(&atlas); }
	};

	// The list of the run, made by its hook for the test and destroyed after.
	class GameInputDefsTest : public InputSdlFixture
	{
	protected:
		void SetUp() override
		{
			// The base comes first, since it starts the input module that the list asks for pads.
			// TearDown goes the opposite way.
			InputSdlFixture::SetUp();
			_oCreateGameInputDefList(true);
			m_pList = oCGameInputDefList::GrabSingle();
			ASSERT_NE(m_pList, nullptr);
			// Attached before the atlases are added, so the log would also show a signal raised by
			// adding them.
			m_pList->GrabOnRecomputeCurrentController().Add(&m_oLog, &ControllerLog::OnChange);
			// An empty id leaves this atlas out of the id map; it serves as the fallback for pads
			// whose model has no atlas. The next one is mapped to its model.
			m_pPad = m_pList->AddDefaultPadAtlas(oCResourceRef(), oCTStr<char>());
			m_pXOne = m_pList->AddDefaultPadAtlas(oCResourceRef(), oCTStrLiteral<char>("PAD_XONE"));
			m_pKeys = m_pList->AddDefaultKeyboardAtlas(oCResourceRef());
		}
		void TearDown() override
		{
			// The listener has to go while the list still exists, as the signal is a member of the
			// list.
			m_pList->GrabOnRecomputeCurrentController().Remove(&m_oLog, &ControllerLog::OnChange);
			_oCreateGameInputDefList(false);
			InputSdlFixture::TearDown();
		}
		// The list owns the atlases behind these pointers, so they are valid only until Clear or
		// the end of the list.
		oCGameInputDefList* m_pList = nullptr;
		oCGameInputAtlas* m_pPad = nullptr;
		oCGameInputAtlas* m_pXOne = nullptr;
		oCGameInputAtlas* m_pKeys = nullptr;
		ControllerLog m_oLog;
	};

	// The texture is a grid of 8 columns by 4 rows, and the corners run clockwise from the top
	// left. Cell (3, 2) spans u from 0.375 to 0.5 and v from 0.5 to 0.75.
	void ExpectCell(oC2dQuadUv const* uv, unsigned column, unsigned row, char const* why)
	{
		// Ends only this helper when there is no cell, so that the reads below never follow a null
		// pointer; the calling test goes on.
		ASSERT_NE(uv, nullptr) << why;
		EXPECT_FLOAT_EQ(uv->m_av2Uvs[0].m_fX, column / 8.f) << why << ": top left";
		EXPECT_FLOAT_EQ(uv->m_av2Uvs[0].m_fY, row / 4.f) << why;
		EXPECT_FLOAT_EQ(uv->m_av2Uvs[2].m_fX, (column + 1) / 8.f) << why << ": bottom right";
		EXPECT_FLOAT_EQ(uv->m_av2Uvs[2].m_fY, (row + 1) / 4.f) << why;
		EXPECT_FLOAT_EQ(uv->m_av2Uvs[1].m_fX, (column + 1) / 8.f) << why << ": top right";
		EXPECT_FLOAT_EQ(uv->m_av2Uvs[3].m_fY, (row + 1) / 4.f) << why << ": bottom left";
	}
}

TEST_F(GameInputDefsTest, DefinitionsFindTheFirstAndRebindTheKeyboardSlot)
{
	m_pList->AddInputDef(c_sJump, oCGameInputCombo(oSInputKey::Space), oCGameInputCombo(oSInputKey::FirstPadButton0));
	m_pList->AddInputDef(c_sJump, oCGameInputCombo(oSInputKey::Return), oCGameInputCombo::None);
	oCGameInputDef const* jump = m_pList->FindInputDef(c_sJump);
	ASSERT_NE(jump, nullptr);
	// Compares addresses: the lookup returns the stored entry, not a copy. That is why the
	// rebinding below is visible through the same pointer.
	EXPECT_EQ(jump, &m_pList->GetInputDefs()[0]) << "duplicate names: the first is found";
	EXPECT_EQ(jump->m_aoCombos[0], oCGameInputCombo(oSInputKey::Space));
	// Slot 0 is the keyboard's; the pad combination given once is repeated in the others.
	for (unsigned slot = 1; slot < oCGameInputDef::c_uSlotCount; ++slot)
		EXPECT_EQ(jump->m_aoCombos[slot], oCGameInputCombo(oSInputKey::FirstPadButton0)) << "the pad combination fills slot " << slot;
	// An unused key in a combination holds Count, not the key called None, which has an icon of
	// its own.
	EXPECT_EQ(oCGameInputCombo::None.m_aeKeys[3], oSInputKey::Count);

	EXPECT_TRUE(m_pList->SetKeyboardInputDef(c_sJump, oCGameInputCombo(oSInputKey::A)));
	EXPECT_EQ(jump->m_aoCombos[0], oCGameInputCombo(oSInputKey::A));
	EXPECT_EQ(m_pList->GetInputDefs()[1].m_aoCombos[0], oCGameInputCombo(oSInputKey::Return)) << "only the first";
	// Rebinding reports an unknown name with false and does not create a definition for it.
	EXPECT_FALSE(m_pList->SetKeyboardInputDef(oCTStrLiteral<char>("Fly"), oCGameInputCombo(oSInputKey::A)));
	EXPECT_EQ(m_pList->GetInputDefs().GetLength(), 2u) << "an unknown name adds nothing";
	EXPECT_EQ(m_pList->FindInputDef(oCTStrLiteral<char>("Fly")), nullptr);
}

TEST_F(GameInputDefsTest, DefaultAtlasesHoldTheirGridCells)
{
	ExpectCell(m_pKeys->GetKeyUv(oSInputKey::Space), 3, 2, "Space");
	ExpectCell(m_pKeys->GetKeyUv(oSInputKey::None), 5, 3, "the None key");
	ExpectCell(m_pKeys->GetKeyUv(oSInputKey::MouseButtonBack), 7, 3, "mouse back");
	ExpectCell(m_pKeys->GetBackgroundUv(), 0, 0, "the keyboard's frame");
	EXPECT_EQ(m_pKeys->GetKeyUv(oSInputKey::A), nullptr) << "a letter has no icon: its label is drawn";
	// Count is one past the last key, so the lookup has to check its range before it reads the
	// table.
	EXPECT_EQ(m_pKeys->GetKeyUv(oSInputKey::Count), nullptr) << "past the table";

	// Pad inputs are consecutive keys, so the number added to FirstPadButton0 is the input's index
	// on the pad.
	ExpectCell(m_pPad->GetKeyUv(oSInputKey::EType(oSInputKey::FirstPadButton0 + 6)), 4, 0, "TriggerLeft");
	ExpectCell(m_pPad->GetKeyUv(oSInputKey::EType(oSInputKey::FirstPadButton0 + 19)), 0, 1, "left stick right");
	ExpectCell(m_pPad->GetKeyUv(oSInputKey::EType(oSInputKey::FirstPadButton0 + 8)), 1, 2, "Back");
	EXPECT_EQ(m_pPad->GetKeyUv(oSInputKey::EType(oSInputKey::FirstPadButton0 + 10)), nullptr) << "a stick thumb has no icon";
	EXPECT_EQ(m_pPad->GetBackgroundUv(), nullptr);

	oCGameInputAtlas* copy = m_pList->AddInputAtlas();
	// Copies the cells of the keys only; the frame has to be set separately on the new atlas.
	copy->CopyAllUvFrom(*m_pKeys);
	ExpectCell(copy->GetKeyUv(oSInputKey::Space), 3, 2, "copied");
	EXPECT_EQ(copy->GetBackgroundUv(), nullptr) << "the background is not copied";

	EXPECT_EQ(m_pList->FindAtlasPtrById(oCTStrLiteral<char>("PAD_XONE")), m_pXOne);
	EXPECT_EQ(m_pList->FindAtlasPtrById(oCTStr<char>()), nullptr) << "an empty id maps nothing";
	m_pList->Initialize(m_pPad, m_pKeys, true);
	EXPECT_EQ(m_pList->FindIdFromAtlas(*m_pKeys), "KEYBOARD");
	EXPECT_EQ(m_pList->FindIdFromAtlas(*m_pXOne), "PAD_XONE");
	// The default pad atlas was added with an empty id, so the reverse lookup has nothing to
	// return.
	EXPECT_TRUE(m_pList->FindIdFromAtlas(*m_pPad).IsEmpty());
}

TEST_F(GameInputDefsTest, CurrentControllerFollowsTheKeyboardSwitchAndThePadModel)
{
	m_pList->AddInputDef(c_sJump, oCGameInputCombo(oSInputKey::Space), oCGameInputCombo(oSInputKey::FirstPadButton0));
	// Vendor 0x045E, product 0x02EA: SDL's Xbox One controller type.
	SDL_Joystick* pad = AttachPad(true, 0x045E, 0x02EA, "XOne pad");
	ASSERT_NE(pad, nullptr);
	// The module notices the new pad only when a frame runs; without it the list would still see
	// no pad.
	Frame();
	ASSERT_TRUE(m_oInput.HasPad());
	ASSERT_EQ(m_oInput.GetPadDriver()->GetModelId(), "PAD_XONE");

	m_pList->Initialize(m_pPad, m_pKeys, true);
	EXPECT_EQ(m_pList->GetCurrentAtlas(), m_pKeys) << "keyboard allowed: the keyboard atlas, pad or not";
	EXPECT_EQ(m_pList->GetInputDefs()[0].GetCurrentPlatformKey(), oCGameInputCombo(oSInputKey::Space));
	// Initialize raised this one signal, and adding the atlases in SetUp raised none.
	ASSERT_EQ(m_oLog.m_apAtlases.size(), 1u);

	m_pList->SetKeyboardAllowed(false);
	EXPECT_EQ(m_pList->GetCurrentAtlas(), m_pXOne) << "the atlas mapped to the pad's model";
	EXPECT_EQ(m_pList->GetInputDefs()[0].GetCurrentPlatformKey(), oCGameInputCombo(oSInputKey::FirstPadButton0));
	ASSERT_EQ(m_oLog.m_apAtlases.size(), 2u) << "forbidding the keyboard signals once";
	EXPECT_EQ(m_oLog.m_apAtlases[1], m_pXOne);
	// Neither call changes the current atlas: the first recomputes the same result, the second
	// repeats the same setting.
	m_pList->RecomputeCurrentController();
	m_pList->SetKeyboardAllowed(false);
	EXPECT_EQ(m_oLog.m_apAtlases.size(), 2u) << "recomputing without a change signals nothing";

	// A null atlas removes the mapping. The current atlas is then worked out again by an explicit
	// recompute.
	m_pList->MapPadIdToInputAtlas(oCTStrLiteral<char>("PAD_XONE"), nullptr);
	m_pList->RecomputeCurrentController();
	EXPECT_EQ(m_pList->GetCurrentAtlas(), m_pPad) << "an unmapped model: the default pad atlas";

	DetachPad(pad);
	Frame();
	ASSERT_FALSE(m_oInput.HasPad());
	// Switching on and off again makes the list choose anew now that the pad is gone.
	m_pList->SetKeyboardAllowed(true);
	m_pList->SetKeyboardAllowed(false);
	EXPECT_EQ(m_pList->GetCurrentAtlas(), m_pPad) << "no pad: the default pad atlas";
}

TEST_F(GameInputDefsTest, ClearEmptiesTheList)
{
	m_pList->AddInputDef(c_sJump, oCGameInputCombo(oSInputKey::Space), oCGameInputCombo::None);
	m_pList->Initialize(m_pPad, m_pKeys, false);
	// Copies the pointer, not the atlas, so the entry would dangle if Clear left it in place.
	m_pList->GrabControllerAtlases().AddCopy(m_pPad);
	// Frees the atlases, so m_pPad, m_pXOne and m_pKeys must not be followed after this line.
	m_pList->Clear();
	EXPECT_TRUE(m_pList->GetInputDefs().IsEmpty());
	EXPECT_EQ(m_pList->GetCurrentAtlas(), nullptr);
	EXPECT_EQ(m_pList->GetKeyboardAtlas(), nullptr);
	EXPECT_EQ(m_pList->GetDefaultPadAtlas(), nullptr);
	EXPECT_EQ(m_pList->FindAtlasPtrById(oCTStrLiteral<char>("PAD_XONE")), nullptr);
	EXPECT_TRUE(m_pList->GetControllerAtlases().IsEmpty()) << "its entries would point at freed atlases";
	// With no atlas left, a recompute has to accept null for both the keyboard and the default
	// pad.
	m_pList->RecomputeCurrentController();
	EXPECT_EQ(m_pList->GetCurrentAtlas(), nullptr) << "nothing to become current";
}
