// The game's shared screens in the "Ui" archive, built from their cooked
// files as the root state builds them (oC2dWindowDescHolder under the UI
// desktop): each holds the elements the game's code looks up by name, of
// the class it expects, shown or hidden as the code expects to find them.
// A screen that does not build says so and names its file.
#include <gtest/gtest.h>

#include <string>

#include "ConsolesFixture.h"
#include "Engine/App/oGameInputDisplay.h"
#include "Engine/App/oWindowDescHolder.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"

namespace
{
	class UiArchiveScreens : public oCConsolesFixture
	{
	};

	enum class EKind
	{
		Window,
		Label,
		Picture,
		Prompt,
	};

	struct oSElementRow
	{
		char const* m_szScreen;
		char const* m_szId;
		EKind m_eKind;
		// Visibility right after the build, before any game state has shown or hidden the element.
		bool m_bShownAtBuild;
		char const* m_szWhy;
	};

	// Maps a row's kind to the class the lookup asks for. Window leaves the switch and takes the
	// last return, which also covers a value outside the enum.
	oIMetaClass const& oKindMeta(EKind kind)
	{
		switch (kind)
		{
		case EKind::Label:
			return *oCTRegisterClass<oCUILabel>::MetaClass();
		case EKind::Picture:
			return *oCTRegisterClass<oCUIPicture>::MetaClass();
		case EKind::Prompt:
			return *oCTRegisterClass<oCUIGameInputDisplay>::MetaClass();
		case EKind::Window:
			break;
		}
		return *oCTRegisterClass<oCUIWindow>::MetaClass();
	}
} // namespace

TEST_F(UiArchiveScreens, EachScreenHoldsTheElementsTheGameLooksUp)
{
	oSElementRow const rows[] = {
		{"Menus/EngagementUiDesc.level.ot", "LOGO", EKind::Picture, true, "the logo of a language without its own"},
		{"Menus/EngagementUiDesc.level.ot", "LOGO.LOC=EN", EKind::Picture, false, "shown by the root for English only"},
		{"Menus/EngagementUiDesc.level.ot", "LOGO.LOC=FR", EKind::Picture, false, "shown by the root for French only"},
		{"Menus/EngagementUiDesc.level.ot", "PRESS_START_LABEL", EKind::Label, true, "the pulsing start label"},
		{"Menus/EngagementModalUiDesc.level.ot", "PRESS_START_LABEL", EKind::Label, true, "the further player's start label"},
		{"Menus/EngagementModalUiDesc.level.ot", "BACK_FRAME", EKind::Window, true, "the discard frame, shown by its state"},
		{"Menus/EngagementModalUiDesc.level.ot", "BACK", EKind::Label, true, "the discard label"},
		{"Menus/SystemMessageUiDesc.level.ot", "BACK_INPUT", EKind::Window, true, "hidden by the lost-pad message"},
		{"Menus/SystemMessageUiDesc.level.ot", "INPUT", EKind::Prompt, true, "the cancel key's picture"},
		{"Menus/NowSavingUiDesc.level.ot", "SAVE_ICON_LABEL", EKind::Label, true, "the root animates its dots"},
	};
	// Each row builds its screen afresh, even when the row before used the same one, so no row
	// depends on what another left behind.
	for (oSElementRow const& row : rows)
	{
		SCOPED_TRACE(std::string(row.m_szScreen) + " " + row.m_szId + ": " + row.m_szWhy);
		oC2dWindowDescHolder holder;
		// A screen that does not build ends the test here, as there is nothing to search. A
		// missing element below is only recorded, and the remaining rows still run.
		ASSERT_TRUE(holder.CreateGameUiFromLevel(
			Scene(), oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStr<char>(row.m_szScreen)), Layer(), Layer().GetRect()))
			<< "Ui/" << row.m_szScreen << " does not build";
		oCUIWindow* element = holder.FindChildWindowByIdentifierAndTypeRec(oCTStr<char>(row.m_szId), oKindMeta(row.m_eKind));
		EXPECT_NE(element, nullptr) << "no such element of that class";
		// The lookup yields null for a wrong name and for a wrong class alike, so visibility is
		// read only when something was found.
		if (element)
		{
			EXPECT_EQ(element->IsVisible(), row.m_bShownAtBuild);
		}
		// Taken down before the next turn builds another screen into the same layer.
		holder.DestroyGameUi();
	}
	// The further player's screen carries no logo.
	oC2dWindowDescHolder modal;
	ASSERT_TRUE(modal.CreateGameUiFromLevel(
		Scene(), oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/EngagementModalUiDesc.level.ot")), Layer(), Layer().GetRect()));
	// This lookup names no class, so an element called LOGO of another kind would be found too.
	EXPECT_EQ(modal.FindChildWindowByIdentifierRec(oCTStrLiteral<char>("LOGO")), nullptr);
	modal.DestroyGameUi();
}

TEST_F(UiArchiveScreens, AScreenThatIsNotThereBuildsNothingAndSaysSo)
{
	oC2dWindowDescHolder holder;
	::testing::internal::CaptureStderr();
	// Recorded rather than asserted: a fatal check would leave the test with the capture of stderr
	// still running.
	EXPECT_FALSE(holder.CreateGameUiFromLevel(
		Scene(), oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/NoSuchUiDesc.level.ot")), Layer(), Layer().GetRect()));
	// The failure has to name the requested path; the captured text is printed if it does not.
	std::string const err = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(err.find("Menus/NoSuchUiDesc.level.ot"), std::string::npos) << err;
	// With no level held there is no screen to take down, so DestroyGameUi is not called here.
	EXPECT_EQ(holder.GetLevel(), nullptr) << "the level given back";
}
