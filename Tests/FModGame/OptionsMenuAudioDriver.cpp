// The options-menu row of the audio output driver on the audio module's
// buffer output with named drivers: the choices run from the default entry
// (-1) through the drivers, each arrow refused at its end, an index beyond
// the drivers present and a module without drivers both giving -1 without a
// change notification. The row is built without a screen (it keeps its value
// and signals and shows nothing).

#include <gtest/gtest.h>

#include <memory>

#include "AudioFMod/FModTestModule.h"
#include "FModGame/oFModOptionsMenuElements.h"
#include "Ui/oUIEvent.h"

namespace
{
	class OptionsMenuAudioDriver : public oFModTest::oCFModFixture
	{
	protected:
		// A new row on a setting of that value.
		void Bind(int value)
		{
			m_iValue = value;
			m_iChanges = 0;
			m_pRow = std::make_unique<oFModOptionsMenuAudioDriverElementGameUi>();
			m_pRow->m_oValueChanged.Add(this, &OptionsMenuAudioDriver::_Changed);
			m_pRow->Init(oCTStrLiteral<char>("Audio output"), &m_iValue, oCTStrLiteral<char>("Default"));
		}
		void Step(bool right)
		{
			oCUIEvent event(nullptr, oCInt2(0, 0), oCUIMouseBtnStatus());
			right ? m_pRow->OnRightPressed(event) : m_pRow->OnLeftPressed(event);
		}
		void _Changed(oCOptionsMenuElementGameUi&) { ++m_iChanges; }

		std::unique_ptr<oFModOptionsMenuAudioDriverElementGameUi> m_pRow;
		int m_iValue = 0;
		int m_iChanges = 0;
	};
} // namespace

TEST_F(OptionsMenuAudioDriver, TheChoicesRunFromTheDefaultThroughEveryDriver)
{
	Start();
	ASSERT_EQ(m_oModule.GetDriversCount(), 4);
	Bind(-1);
	EXPECT_EQ(m_pRow->GetChoice(), -1);
	EXPECT_EQ(m_pRow->GetAudioDriverId(), 0) << "the default entry counts as the first driver";
	EXPECT_EQ(m_iChanges, 1) << "the default with drivers present is a value";
	EXPECT_FALSE(m_pRow->CanPressLeft()) << "the default entry is the leftmost";
	for (int expected = 0; expected < 4; ++expected)
	{
		ASSERT_TRUE(m_pRow->CanPressRight()) << expected;
		Step(true);
		EXPECT_EQ(m_pRow->GetChoice(), expected);
		EXPECT_EQ(m_iValue, expected) << "the bound setting follows";
	}
	EXPECT_FALSE(m_pRow->CanPressRight()) << "refused at the last driver";
	Step(false);
	EXPECT_EQ(m_iValue, 2);
	EXPECT_TRUE(m_pRow->CanPressLeft());
}

TEST_F(OptionsMenuAudioDriver, AnIndexNoDriverHasBecomesTheDefaultSilently)
{
	struct oSCase
	{
		char const* m_szWhy;
		bool m_bDrivers;
		int m_iStored;
	};
	static oSCase const c_aCases[] = {
		{"a device was removed: the stored index is past the four", true, 7},
		{"no driver at all: the stored index is none of them", false, 2},
		{"no driver at all: the default has nothing behind it", false, -1},
		{"a damaged setting below the default", true, -5},
	};
	for (oSCase const& c : c_aCases)
	{
		m_oModule.TerminateModule();
		m_oSeam.m_asDrivers = c.m_bDrivers ? std::vector<std::string>{"Built-in Speakers", "USB Headset Pro", "HDMI Monitor", "Line Out"}
										   : std::vector<std::string>{};
		Start();
		Bind(c.m_iStored);
		EXPECT_EQ(m_iValue, -1) << c.m_szWhy;
		EXPECT_EQ(m_pRow->GetChoice(), -1) << c.m_szWhy;
		EXPECT_EQ(m_iChanges, 0) << c.m_szWhy;
		EXPECT_FALSE(m_pRow->CanPressLeft()) << c.m_szWhy;
		EXPECT_EQ(m_pRow->CanPressRight(), c.m_bDrivers) << c.m_szWhy;
	}
}
