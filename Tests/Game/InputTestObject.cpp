// The input test object: its window's life with and without "Display on play
// only", the face buttons' strikes firing their signals, and its stored form.

#include <gtest/gtest.h>

#include <memory>

#include "Game/Tests/oInputTestGo.h"
#include "Input/oInputModule.h"
#include "Logic/LogicTestSupport.h"
#include "Support/TestSerialization.h"
#include "Ui/Debug/oUiInputPadTestWindow.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// A pad whose buttons the test holds.
	class oCHeldPadDriver : public oIInputPadDriver
	{
	public:
		// Reads through the pointer on every call, so a test changes the pad between frames just
		// by writing to its own variable. The pointer must be set before the first update, because
		// it is not checked for null.
		bool UpdateState(oCInputPadState& state) override
		{
			state.m_uButtons = *m_puButtons;
			return true;
		}
		uint32_t const* m_puButtons = nullptr;
	};

	class InputTestObject : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_pMgr = std::make_unique<oCUIWindowMgr>();
			m_pDesktop = m_pMgr->_AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			m_pDesktop->SetSize(1024, 768, true);
			m_pTest = &m_oScene.Add<oCInputTestGo>("Input");
		}
		// Adds the level without starting it, so a test can set the object's switches first and
		// then look at registration and start separately.
		void Register()
		{
			m_oScene.m_oRun.AddLevel(m_oScene.m_oLevel);
			m_bIn = true;
		}
		unsigned Children() const { return m_pDesktop->GetChildren().GetLength(); }

		// The scene goes first: its objects' windows leave the desktop.
		std::unique_ptr<oCUIWindowMgr> m_pMgr;
		oCUIDesktop* m_pDesktop = nullptr;
		// Members are destroyed in reverse order of declaration, so this has to stay below m_pMgr.
		oSLogicScene m_oScene;
		oCInputTestGo* m_pTest = nullptr;
		bool m_bIn = false;
	};
} // namespace

TEST_F(InputTestObject, WithTheSwitchOffTheWindowLivesFromRegistration)
{
	m_pTest->m_bDrawLabels = true;
	Register();
	ASSERT_TRUE(m_pTest->_IsWindowVisible()) << "registered: shown, in the editor too";
	oCUiInputPadTestWindow* window = m_pTest->GetWindow();
	EXPECT_EQ(window->GetParent(), m_pDesktop);
	EXPECT_EQ(window->GetWidth(), 1024);
	EXPECT_EQ(window->GetHeight(), 600);
	EXPECT_EQ(window->GetAttach(), 6u) << "left and bottom";
	// Attached to the bottom of the 768-high desktop, the 600-high window starts at 168.
	EXPECT_EQ(window->GetPosition().m_iY, 768 - 600);
	EXPECT_TRUE(window->m_bDrawButtonLabels);
	EXPECT_FALSE(window->IsMouseTarget());
	m_oScene.m_oRun.Start();
	m_oScene.m_oRun.Stop();
	// Compares the pointer, not just visibility, to notice a window that was closed and replaced.
	EXPECT_EQ(m_pTest->GetWindow(), window) << "start and stop leave it";
	m_oScene.m_oRun.RemoveLevel(m_oScene.m_oLevel);
	EXPECT_EQ(Children(), 0u) << "unregistered: gone";
}

TEST_F(InputTestObject, OnPlayOnlyTheWindowLivesBetweenStartAndStop)
{
	m_pTest->_Ui_SetDisplayOnPlayOnly(true);
	Register();
	EXPECT_FALSE(m_pTest->_IsWindowVisible());
	m_oScene.m_oRun.Start();
	EXPECT_TRUE(m_pTest->_IsWindowVisible());
	EXPECT_EQ(Children(), 1u);
	m_oScene.m_oRun.Stop();
	EXPECT_FALSE(m_pTest->_IsWindowVisible());
	EXPECT_EQ(Children(), 0u);
	// Off again opens one at once; on removes it; a stop then does nothing more.
	m_pTest->_Ui_SetDisplayOnPlayOnly(false);
	// The level is stopped but still registered here, which is enough for a window to open.
	EXPECT_EQ(Children(), 1u);
	m_pTest->_Ui_SetDisplayOnPlayOnly(true);
	EXPECT_EQ(Children(), 0u);
	m_oScene.m_oRun.Start();
	// The switch is already on at this point, yet setting it again must still remove the window
	// that the start opened. A setter that returned early on an unchanged value would fail here.
	m_pTest->_Ui_SetDisplayOnPlayOnly(true);
	EXPECT_EQ(Children(), 0u) << "on while shown removes the window";
	m_oScene.m_oRun.Stop();
	EXPECT_EQ(Children(), 0u);
	EXPECT_FALSE(m_pTest->_IsWindowVisible());
}

TEST_F(InputTestObject, StruckFaceButtonsFireTheirSignals)
{
	oCInputModule input;
	uint32_t buttons = 0;
	oCHeldPadDriver* driver = new oCHeldPadDriver;
	driver->m_puButtons = &buttons;
	input._ChangePadDriver(driver);
	// The index is both the signal number and the bit in the button mask: bit 0 is down and bit 3
	// is up.
	char const* const tags[4] = {"down", "right", "left", "up"};
	for (unsigned i = 0; i < 4; ++i)
		oTestAddLog(m_pTest->GrabButtonSignal(i), tags[i]);
	m_oScene.Start();
	oSTime time(c_fTick, 0.f);
	// The pad is read before the scene steps, so the object sees this frame's buttons.
	auto frame = [&]() {
		time.Increment(c_fTick);
		input.StepRun(time);
		m_oScene.m_oRun.Step(c_fTick);
	};
	frame();
	EXPECT_EQ(m_oScene.Tags(), "");
	// Bits 1 and 3, which are right and up, go down together after a frame with nothing pressed.
	buttons = (1u << 1) | (1u << 3);
	frame();
	frame(); // the calls run on the delayed-call step
	// Fired in button order; the delayed-call step runs the newest first.
	EXPECT_EQ(m_oScene.Tags(), "up,right") << "struck this frame";
	frame();
	// Empty although the tags were just there, so reading the tags also clears them.
	EXPECT_EQ(m_oScene.Tags(), "") << "held: no new strike";
	// This also releases the two face buttons. Two frames follow, to give a wrongly queued call
	// time to show up.
	buttons = 1u << 4; // a shoulder button has no signal
	frame();
	frame();
	EXPECT_EQ(m_oScene.Tags(), "");
	// Detaches the driver while the variable it reads still exists: buttons is declared after
	// input and so is destroyed first.
	input._ChangePadDriver(nullptr);
}

TEST(InputTestObjectForm, BothFormatsAndTheOlderMinor)
{
	oCInputTestGo saved;
	saved.m_bDrawLabels = true;
	saved._Ui_SetDisplayOnPlayOnly(true);
	for (bool binary : {false, true})
	{
		oCInputTestGo loaded;
		std::string const data = oTestSaveObject(saved, binary);
		ASSERT_TRUE(oTestLoadObject(loaded, data, binary));
		EXPECT_TRUE(loaded.m_bDrawLabels);
		EXPECT_TRUE(loaded._Ui_GetDisplayOnPlayOnly());
		oCInputTestGo cut;
		EXPECT_FALSE(oTestLoadObject(cut, data.substr(0, data.size() - 6), binary)) << (binary ? "binary" : "text");
	}
	// Minor 0 has no switch: read as off.
	std::string const text = oTestSaveObject(saved, false);
	std::string older = oTestReplaced(text, "oCInputTestGo[9954](1.1)", "oCInputTestGo[9954](1.0)");
	// Both flags are stored as the same text, so the search runs from the end and includes the
	// closing brace to hit the switch and not the label flag. The erase then leaves the brace in
	// place.
	size_t const last = older.rfind("b|(null)=1\n}");
	ASSERT_NE(last, std::string::npos) << older;
	older.erase(last, std::string("b|(null)=1\n").size());
	oCInputTestGo old;
	// Turned on beforehand, so the check below proves that loading resets the switch and does not
	// merely leave it alone.
	old._Ui_SetDisplayOnPlayOnly(true);
	ASSERT_TRUE(oTestLoadObject(old, older, false)) << older;
	EXPECT_FALSE(old._Ui_GetDisplayOnPlayOnly());
	EXPECT_TRUE(old.m_bDrawLabels);
}
