// The input-pad test window on Mesa through the GL 2D module (1280 x 720), as the input
// test object opens it (desktop wide, 600 pixels high, at the bottom), for a
// virtual pad: a named driver, the left stick pushed up and right, the right
// trigger half pulled, the directional pad's up and right and face buttons 0
// and 3 held, button labels on. The frame is
// Data/UiInputPadTest.png, every channel within 2, at most 0.5 % of the
// pixels off. Regenerate with:
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/Ui/TestUi --gtest_filter='UiInputPadTestFrame.*'

#include <gtest/gtest.h>

#include <memory>

#include "Input/oInputModule.h"
#include "Ui/Debug/oUiInputPadTestWindow.h"
#include "UiEditorFrameTest.h"

namespace
{
	class oCVirtualPadDriver : public oIInputPadDriver
	{
	public:
		oCVirtualPadDriver()
		{
			m_u16VendorId = 0x28de;
			m_u16ProductId = 0x11ff;
			m_sName = oCTStrLiteral<char>("Virtual pad");
		}
		bool UpdateState(oCInputPadState&) override { return true; }
	};

	class UiInputPadTestFrame : public oCUiEditorFrameTest
	{
	};
} // namespace

TEST_F(UiInputPadTestFrame, AVirtualPad)
{
	oCInputModule input;
	oCVirtualPadDriver driver;
	oCInputPadState& pad = input.GrabFirstPadState();
	pad.m_pDriver = &driver;
	pad.m_oLeftStick.SetPosition(oCVec2(0.6f, -0.6f));
	pad.SetTriggersAxisAndButtons(0.f, 0.5f);
	for (unsigned b : {0u, 3u, 12u, 15u})
		pad.SetButton(b, true);

	oCUiInputPadTestWindow* window = oNew<oCUiInputPadTestWindow>();
	window->m_bDrawButtonLabels = true;
	m_pDesktop->AddChild(*window);
	window->SetSize(int32_t(c_uWidth), 600, true);
	window->SetAttach(6);
	window->SetPosition(0, int32_t(c_uHeight) - 600);
	Draw();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/UiInputPadTest.png", m_oTarget.ReadBack(), c_uWidth, c_uHeight, 2, 0.005));
	pad.m_pDriver = nullptr;
	window->DestroyAndDelete();
}
