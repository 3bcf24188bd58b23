// The input-pad test window: the directional pad as a stick, the gauges'
// arrows and ticks, the pad title with and without a driver, and the key
// list's columns on a short desktop.

#include "UiRecording2d.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Input/oInputModule.h"
#include "Ui/Debug/oUiInputPadTestWindow.h"

namespace
{
	class oCNamedPadDriver : public oIInputPadDriver
	{
	public:
		oCNamedPadDriver()
		{
			m_u16VendorId = 0x045e;
			m_u16ProductId = 0x028e;
			m_sName = oCTStrLiteral<char>("Test pad");
		}
		bool UpdateState(oCInputPadState&) override { return true; }
	};

	class UiInputPadTestWindow : public oCUiDrawTest
	{
	protected:
		void SetUp() override
		{
			oCUiDrawTest::SetUp();
			m_pInput = std::make_unique<oCInputModule>();
			m_pWindow = oNew<oCUiInputPadTestWindow>();
			m_pDesktop->AddChild(*m_pWindow);
			m_pWindow->SetPosition(0, 0);
			m_pWindow->SetSize(800, 600, true);
			m_pWindow->m_bDrawKeyList = false;
		}
		void TearDown() override
		{
			m_pWindow->DestroyAndDelete();
			m_pInput.reset();
			oCUiDrawTest::TearDown();
		}
		oCInputPadState& Pad() { return m_pInput->GrabFirstPadState(); }
		// The pad's origin: 20 pixels below the window's.
		static std::string At(float x, float y) { return oCUiRecording2dModule::Pt(x, y + 20.f); }

		std::unique_ptr<oCInputModule> m_pInput;
		oCUiInputPadTestWindow* m_pWindow = nullptr;
	};

	bool oHas(std::vector<std::string> const& log, std::string const& line) { return std::find(log.begin(), log.end(), line) != log.end(); }
} // namespace

TEST_F(UiInputPadTestWindow, TheDirectionalPadIsAStickOfLengthOne)
{
	constexpr unsigned up = 12, down = 13, left = 14, right = 15;
	struct
	{
		std::vector<unsigned> m_auDown;
		float m_fX, m_fY;
		char const* m_szWhy;
	} const cases[] = {
		{{}, 0.f, 0.f, "nothing held: centred"},
		{{up}, 0.f, -1.f, "up is -y (y grows downwards)"},
		{{down}, 0.f, 1.f, "down alone"},
		{{up, down}, 0.f, 0.f, "up and down together centre it"},
		{{left, right}, 0.f, 0.f, "left and right together too"},
		{{up, right}, 0.70710677f, -0.70710677f, "a diagonal is cut to length 1"},
		{{down, left, up}, -1.f, 0.f, "up and down cancel, left stays"},
	};
	for (auto const& c : cases)
	{
		oCInputPadState pad;
		for (unsigned b : c.m_auDown)
			pad.SetButton(b, true);
		oCVec2 const p = oCUiInputPadTestWindow::ComputeDirectionalStick(pad);
		EXPECT_NEAR(p.m_fX, c.m_fX, 1e-6f) << c.m_szWhy;
		EXPECT_NEAR(p.m_fY, c.m_fY, 1e-6f) << c.m_szWhy;
	}

	// Drawn: the arrow from the stick's centre (115, 320) to centre + p x 35.
	Pad().SetButton(up, true);
	Pad().SetButton(right, true);
	std::vector<std::string> const log = Render();
	float const d = 0.70710677f * 35.f;
	EXPECT_TRUE(oHas(log, "Line " + At(115.f, 320.f) + " " + At(115.f + d, 320.f - d) + " w3")) << "the diagonal arrow";
	// Up and down held: the vertical gauge left of the stick gets a tick, not an arrow.
	Pad().SetButton(right, false);
	Pad().SetButton(down, true);
	std::vector<std::string> const centred = Render();
	EXPECT_TRUE(oHas(centred, "Line " + At(75.f - 5.f, 320.f) + " " + At(75.f + 5.f, 320.f) + " w3")) << "the y gauge's tick";
	EXPECT_FALSE(oHas(centred, "Line " + At(115.f, 320.f) + " " + At(115.f, 285.f) + " w3")) << "no arrow upwards";
}

TEST_F(UiInputPadTestWindow, GaugesDrawAnArrowOrTheCrossTick)
{
	// The left trigger's gauge at (55, 100) grows upwards; its tick is across it.
	std::vector<std::string> const rest = Render();
	EXPECT_TRUE(oHas(rest, "Line " + At(50.f, 100.f) + " " + At(60.f, 100.f) + " w3")) << "a trigger at exactly 0: the tick";
	EXPECT_TRUE(oHas(rest, "LineRect " + At(50.f, 135.f) + " 10,-70 w2")) << "the gauge's outline";
	Pad().m_aAxes[oSInputPadAxis::LeftTrigger].SetValue(0.5f);
	std::vector<std::string> const pulled = Render();
	EXPECT_FALSE(oHas(pulled, "Line " + At(50.f, 100.f) + " " + At(60.f, 100.f) + " w3"));
	EXPECT_TRUE(oHas(pulled, "Line " + At(55.f, 100.f) + " " + At(55.f, 82.5f) + " w3")) << "an arrow half way up";
	// The combined trigger stick at (170, 100) grows to the right.
	Pad().m_oTriggerStick.m_fX = -1.f;
	std::vector<std::string> const combined = Render();
	EXPECT_TRUE(oHas(combined, "Line " + At(170.f, 100.f) + " " + At(135.f, 100.f) + " w3"));
}

TEST_F(UiInputPadTestWindow, TheTitleNamesTheDriverOfTheMainPad)
{
	std::vector<std::string> const without = Render();
	EXPECT_TRUE(oHas(without, "Text INPUTS TEST WINDOW 0,0"));
	EXPECT_TRUE(oHas(without, "Text <no pad driver> [M] " + At(10.f, 0.f)));
	oCNamedPadDriver driver;
	Pad().m_pDriver = &driver;
	EXPECT_TRUE(oHas(Render(), "Text 045e:028e Test pad [M] " + At(10.f, 0.f)));
	Pad().m_pDriver = nullptr;
	// Without an input module: the background and the title alone.
	m_pInput.reset();
	std::vector<std::string> const bare = Render();
	EXPECT_TRUE(oHas(bare, "Text INPUTS TEST WINDOW 0,0"));
	EXPECT_TRUE(Matching(bare, "Line ").empty());
	EXPECT_TRUE(Matching(bare, "Text <no").empty());
}

TEST_F(UiInputPadTestWindow, ButtonLabelsOnlyWithTheirSwitch)
{
	EXPECT_TRUE(Matching(Render(), "TextInRect ButtonQuad").empty());
	m_pWindow->m_bDrawButtonLabels = true;
	EXPECT_TRUE(oHas(Render(), "TextInRect ButtonQuadDown " + At(304.f, 266.f) + " 7,7 h0 v1 z1 j0 a1"));
}

// A desktop shorter than the key list: 263 keys 14 pixels apart continue in
// columns 100 pixels further left, each restarting 14 pixels below the top.
TEST_F(UiInputPadTestWindow, AShortDesktopListsTheKeysInFurtherColumns)
{
	m_pDesktop->SetSize(800, 300, true);
	m_pWindow->SetSize(800, 300, true);
	m_pWindow->m_bDrawKeyList = true;
	std::vector<std::string> const log = Render();
	std::set<float> columns;
	unsigned keys = 0;
	float highest = 1e9f, lowest = 0.f;
	for (std::string const& line : Matching(log, "LineRect "))
	{
		float x, y, w, h;
		if (std::sscanf(line.c_str(), "LineRect %f,%f %f,%f", &x, &y, &w, &h) != 4 || w != 7.f || h != 7.f)
			continue;
		++keys;
		columns.insert(x);
		highest = std::min(highest, y);
		lowest = std::max(lowest, y);
	}
	EXPECT_EQ(keys, 263u);
	// 21 rows of 14 pixels fit above 300 (14 .. 294): 263 keys make 13 columns.
	ASSERT_EQ(columns.size(), 13u);
	EXPECT_EQ(*columns.rbegin(), 700.f) << "the first column: desktop width - 100";
	EXPECT_EQ(*columns.begin(), 700.f - 12.f * 100.f);
	EXPECT_EQ(highest, 14.f);
	EXPECT_EQ(lowest, 294.f);
	EXPECT_TRUE(oHas(log, "TextInRect " + std::string(oSInputKey::GetShortLabel(oSInputKey::EType(1)).GetPtr(), oSInputKey::GetShortLabel(oSInputKey::EType(1)).GetLength()) +
							  " 707,28 100,7 h0 v1 z1 j0 a1"))
		<< "key 1's short label beside its square";
}
