// The curve edition windows over a cleared 1280 x 720 frame on Mesa, with the
// shipped skin, font and editor icons: on the left the control-point window
// on the S-curve preset with its second point added and selected (its
// handles shown); on the right the float-ramp window on four keys, the
// third selected, zoomed out so that the grid labels show one decimal.

#include <gtest/gtest.h>

#include "Kernel/Containers/oAlloc.h"
#include "Math/Curves/oControlPointCurve.h"
#include "Math/Curves/oRamp.h"
#include "Ui/Editor/Curves/oCurveEditionWindowCtrlPoint.h"
#include "Ui/Editor/Curves/oCurveEditionWindowRamp.h"
#include "UiEditorFrameTest.h"

namespace
{
	class UiCurvesFrame : public oCUiEditorFrameTest
	{
	};
} // namespace

// Regenerate with: TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/Ui/TestUi --gtest_filter='UiCurvesFrame.*'
TEST_F(UiCurvesFrame, TheControlPointAndRampWindows)
{
	ASSERT_NE(m_pMgr->GrabSkin().GetFont().Get(), nullptr);
	oCUiSlotCommand command;

	oCControlPointCurve curve;
	curve.Sigmoide();
	curve.Insert(oCControlPoint(oCVec2(0.35f, 0.7f)));
	curve.DiscretiseCurve();
	oCCurveEditionWindowCtrlPoint* points = Add<oCCurveEditionWindowCtrlPoint>(*m_pDesktop, 20, 40, 600, 440);
	points->SetInitialCurve(&curve);
	oCTVector<uint32_t> selected;
	selected.AddCopy(1);
	points->_SetSelection(selected);

	oCFloatRamp ramp;
	ramp.SetOrInsertAt(0.f, 0.2f);
	ramp.SetOrInsertAt(0.3f, 0.9f);
	ramp.SetOrInsertAt(0.6f, 0.4f);
	ramp.SetOrInsertAt(1.f, 0.6f);
	oCCurveEditionWindowRamp* keys = Add<oCCurveEditionWindowRamp>(*m_pDesktop, 660, 40, 600, 440);
	keys->SetInitialCurve(&ramp);

	Clock(1.f);
	Draw(); // builds both windows
	keys->GrabCamera().ZoomBox(oCVec2(-0.2f, -0.2f), oCVec2(1.2f, 1.2f));
	keys->GrabCamera().IncreaseZoom(-0.3f);
	keys->OnToolBarSelectAll(command);
	Clock(2.f);
	Draw();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/CurveWindows.png", m_oTarget.ReadBack(), c_uWidth, c_uHeight, 2, 0.005));
}
