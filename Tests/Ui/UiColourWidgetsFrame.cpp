// The colour widgets over a cleared 1280 x 720 frame on Mesa, with the
// shipped skin and font: the colour pick window on (2, 1, 0.5, 1) (the
// palette of its hue, the hue and alpha sliders, the fields, presets and
// history, the initial swatch with its white inner border), and a colour ramp
// of three keys, one brighter than 1 and one half transparent, its middle
// key selected.

#include <gtest/gtest.h>

#include "Kernel/Containers/oAlloc.h"
#include "Ui/Editor/Colour/oUIColorCtrl.h"
#include "Ui/Editor/Colour/oUIColorPickWindow.h"
#include "Ui/Editor/Ramps/oUIColorRamp.h"
#include "Ui/Editor/oUIEdit.h"
#include "Ui/oUIWindowMgr.h"
#include "UiEditorFrameTest.h"

namespace
{
	class UiColourWidgetsFrame : public oCUiEditorFrameTest
	{
	};
} // namespace

// Regenerate with: TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/Ui/TestUi --gtest_filter='UiColourWidgetsFrame.*'
TEST_F(UiColourWidgetsFrame, ThePickWindowAndAColourRamp)
{
	ASSERT_NE(m_pMgr->GrabSkin().GetFont().Get(), nullptr);
	oCColorPickWindow* pick = oNew<oCColorPickWindow>();
	m_pDesktop->AddChild(*pick);
	pick->SetPosition(40, 40);
	pick->SetInitialColor(oCColor(2.f, 1.f, 0.5f, 1.f));
	// White labels and buttons on the skin; the edits keep their dark text.
	oIMetaClass const& edit = *oCTRegisterClass<oCUIEdit>::MetaClass();
	for (oCUIWindow* child : pick->GetChildren())
		if (!child->GetMetaClass()->IsKindOf(edit))
			child->SetTextColor(oColors::White);

	oCUIColorRamp* ramp = Add<oCUIColorRamp>(*m_pDesktop, 480, 60, 420, 90);
	oCColorRamp keys;
	keys.SetOrInsertAt(0.2f, oCColor(0.f, 0.f, 1.f, 1.f));
	keys.SetOrInsertAt(0.5f, oCColor(3.f, 1.5f, 0.f, 1.f));
	keys.SetOrInsertAt(0.8f, oCColor(0.f, 1.f, 0.f, 0.5f));
	ramp->SetDisplayed(keys);
	ramp->_SetSelectedVal(0.5f);

	oCUIColorCtrl* ctrl = Add<oCUIColorCtrl>(*m_pDesktop, 480, 200, 60, 24);
	ctrl->SetDisplayedColor(oCColor(0.2f, 0.6f, 0.3f, 0.5f));

	Clock(1.f);
	Draw();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/ColourWidgets.png", m_oTarget.ReadBack(), c_uWidth, c_uHeight, 2, 0.005));
}
