#pragma once
// An options menu on the consoles fixture: the cooked menu screen
// (Menus/OptionsMenu.level.ot) built under the game UI desktop, the menu
// state pushed with the focus and left and right keys, and rows added from
// the cooked row screen (Menus/OptionElement.level.ot) into the screen's
// zone. Two displays with different mode lists stand in for SDL's. Each row's
// signals are counted.

#include <map>

#include "ConsolesEngine/Options/oGameOptionsMenuGs.h"
#include "ConsolesFixture.h"
#include "Game/Ui/oUIGameButton.h"
#include "Game/Ui/oUINavigable.h"
#include "GlEngine/oScreenDevice.h"
#include "Input/oInputKeyAction.h"
#include "Kernel/Containers/oAlloc.h"

namespace oOptionsTest
{
	inline void AddModes(oSScreenDisplay& display, std::initializer_list<std::pair<uint32_t, uint32_t>> sizes)
	{
		for (auto [w, h] : sizes)
		{
			oSScreenMode& mode = display.m_aModes.Add();
			mode.m_uBitsPerPixel = 32;
			mode.m_uWidth = w;
			mode.m_uHeight = h;
			mode.m_uRefreshRate = 60;
			mode.m_bValid = true;
		}
	}
	// "Left" offers 1920 x 1080 and 1280 x 720; "Right" 2560 x 1440 and 1280 x 720.
	inline bool TwoDisplays(oCTVector<oSScreenDisplay>& out)
	{
		oSScreenDisplay& left = out.Add();
		left.m_sName = oCTStrLiteral<char>("Left");
		left.m_oBounds = oCIntRect(0, 0, 1920, 1080);
		AddModes(left, {{1920, 1080}, {1280, 720}});
		oSScreenDisplay& right = out.Add();
		right.m_sName = oCTStrLiteral<char>("Right");
		right.m_oBounds = oCIntRect(1920, 0, 2560, 1440);
		AddModes(right, {{2560, 1440}, {1280, 720}});
		return true;
	}
} // namespace oOptionsTest

template <class TBase = ::testing::Test>
class oCTOptionsMenuFixture : public oCTConsolesFixture<TBase>
{
protected:
	using Fixture = oCTConsolesFixture<TBase>;

	void SetUp() override
	{
		Fixture::SetUp();
		if (this->HasFatalFailure())
			return;
		oCScreenDevice::SetDisplaySource(&oOptionsTest::TwoDisplays);
		this->m_oInput.SetKeyActionActiveFlags(0xFFFFFFFFu);
		m_oLeft.SetKeys(oSInputKey::Left);
		m_oRight.SetKeys(oSInputKey::Right);
		m_oLeft.AddToModule(0);
		m_oRight.AddToModule(0);
		ASSERT_TRUE(m_oScreen.CreateGameUiFromLevel(this->Scene(), Ref("OptionsMenu.level.ot"), this->Layer(), this->Layer().GetRect()));
		m_pZone = static_cast<oCUINavigableZone*>(
			m_oScreen.FindChildWindowByIdentifierAndTypeRec(oCTStrLiteral<char>("OPTIONS_ZONE"), *oCTRegisterClass<oCUINavigableZone>::MetaClass()));
		ASSERT_NE(m_pZone, nullptr);
		m_pMenu = oNew<oCGameOptionsMenuGs>();
		m_pMenu->Setup(m_oLeft, m_oRight);
		this->m_oGame.GetStateStack().Push(this->m_oTime, *m_pMenu);
	}
	void TearDown() override
	{
		this->m_oGame.GetStateStack().PopAll(this->m_oTime);
		if (m_oScreen.GetScene())
			m_oScreen.DestroyGameUi();
		m_oLeft.RemoveFromModule();
		m_oRight.RemoveFromModule();
		oCScreenDevice::SetDisplaySource(nullptr);
		Fixture::TearDown();
	}
	static oCResourceRef Ref(char const* path) { return oCResourceRef(oCTStrLiteral<char>("Menus"), oCTStr<char>(path)); }
	oCIntRect RowRect() const { return oCIntRect(0, 0, m_pZone->GetWidth(), 72); }
	// Adds a row of the kind through the menu's add operation and counts its signals.
	template <class T>
	T* Row(T* (oCGameOptionsMenuGs::*add)(oCGameScene&, oCResourceRef const&, oCUINavigableZone&, oCIntRect const&),
		char const* level = "OptionElement.level.ot")
	{
		T* row = (m_pMenu->*add)(this->Scene(), Ref(level), *m_pZone, RowRect());
		row->m_oValueChanged.Add(this, &oCTOptionsMenuFixture::_ValueChanged);
		row->m_oPlayerChange.Add(this, &oCTOptionsMenuFixture::_PlayerChange);
		return row;
	}
	// The zone's rows as a list, the first selected.
	void LinkRows()
	{
		m_pZone->LinkNavigablesAsVerticalList();
		m_pZone->SetDefaultSelection(nullptr);
	}
	void _ValueChanged(oCOptionsMenuElementGameUi& row) { ++m_aCounts[&row].first; }
	void _PlayerChange(oCOptionsMenuElementGameUi& row) { ++m_aCounts[&row].second; }
	// Value-changed and player-change signals of the row since the last call.
	std::pair<int, int> TakeCounts(oCOptionsMenuElementGameUi const& row)
	{
		std::pair<int, int> const counts = m_aCounts[&row];
		m_aCounts[&row] = {0, 0};
		return counts;
	}
	static bool Enabled(oCUIGameButton const* button) { return button && button->GetButtonState() != oSUIGameButtonState::Disabled; }

	oCInputKeyAction m_oLeft, m_oRight;
	oC2dWindowDescHolder m_oScreen;
	oCUINavigableZone* m_pZone = nullptr;
	oCGameOptionsMenuGs* m_pMenu = nullptr;
	std::map<oCOptionsMenuElementGameUi const*, std::pair<int, int>> m_aCounts;
};
using oCOptionsMenuFixture = oCTOptionsMenuFixture<>;
