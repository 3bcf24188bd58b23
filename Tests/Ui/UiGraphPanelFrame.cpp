// The node-graph panel over a cleared 1280 x 720 frame on Mesa, with the
// shipped skin, font and editor textures (the grid and the node background of
// TarnResources/Editor, written by make_editor_textures.py): the shipped
// shader block ShaderBlocks/PartialInverse.sb.ot (an inverse node of the
// node library and a colour mix, the graph's own inputs and output) read
// through the panel, panned and zoomed by 1.5, the mix node selected, and a
// link being dragged from the inverse node's output to the mouse.

#include <gtest/gtest.h>

#include "Kernel/Containers/oAlloc.h"
#include "Render/Materials/oTexture.h"
#include "Render/ShaderGraph/oShaderFxGraph.h"
#include "Ui/Editor/Graph/o2dGraphPanel.h"
#include "Ui/oUISkin.h"
#include "UiEditorFrameTest.h"

namespace
{
	class UiGraphPanelFrame : public oCUiEditorFrameTest
	{
	protected:
		void ReleaseResources() override
		{
			if (m_pPanel != nullptr)
				m_pPanel->DetachCurrentGraph();
			oCUiEditorFrameTest::ReleaseResources();
			oISerializable::DestroyObject(m_pGraph);
			m_pGraph = nullptr;
		}
		void At(int x, int y, bool left, bool pressed)
		{
			oCUIMouseBtnStatus s;
			s.m_oLeft.m_bDown = left;
			s.m_oLeft.m_bPressed = pressed;
			m_pMgr->_InjectMouseInformation(*m_pDesktop, oCInt2(x, y), s);
		}

		oC2dGraphPanel* m_pPanel = nullptr;
		oCPixelShaderFxGraph* m_pGraph = nullptr;
	};
} // namespace

// Regenerate with: TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen build/test/Tests/Ui/TestUi --gtest_filter='UiGraphPanelFrame.*'
TEST_F(UiGraphPanelFrame, AShaderGraphWithASelectedNodeAndALinkBeingDragged)
{
	ASSERT_NE(m_pMgr->GrabSkin().GetFont().Get(), nullptr);
	oCUIWindow* frame = Add<oCUIWindow>(*m_pDesktop, 20, 20, 1240, 680);
	m_pPanel = oNew<oC2dGraphPanel>();
	frame->AddChild(*m_pPanel);
	m_pGraph = oNew<oCPixelShaderFxGraph>();
	m_pPanel->AttachCurrentGraph(*m_pGraph);
	ASSERT_TRUE(m_pPanel->LoadGraphFromFile(TARN_RESOURCES "/ShaderBlocks/PartialInverse.sb.ot"));
	ASSERT_EQ(m_pGraph->GetNodes().GetLength(), 2u);
	oI2dGraphNode& inverse = *m_pGraph->GetNodes()[0];
	oI2dGraphNode& mix = *m_pGraph->GetNodes()[1];
	m_pPanel->SetPan(oCVec2(120.f, 90.f));
	m_pPanel->SetZoom(1.5f);

	// The panel's client area starts at the frame's (25, 25): a graph point
	// g is at 25 + pan + 1.5 g on the desktop.
	oCVec2 const out = inverse.GetPlugsOut()[0]->GetPosition();
	int const x = 25 + 120 + int(out.m_fX * 1.5f), y = 25 + 90 + int(out.m_fY * 1.5f);
	At(x, y, false, false);
	At(x, y, true, true);
	ASSERT_EQ(m_pPanel->GetSelectedPlug(), inverse.GetPlugsOut()[0]);
	At(x + 260, y + 230, true, false);
	m_pPanel->SetSelectedNode(mix);
	ASSERT_TRUE(oUIIsTextureReady(oCTexture::RequestFromFilePath(oCTStrLiteral<char>("Editor/Icon/Grid64.png"), oCRscRequest(oCTexture::RqUi)).Get()));
	ASSERT_TRUE(oUIIsTextureReady(oCTexture::RequestFromFilePath(oCTStrLiteral<char>("Editor/Icon/node-split-bg.png"), oCRscRequest(oCTexture::RqUi)).Get()));

	Clock(1.f);
	Draw();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/GraphPanel.png", m_oTarget.ReadBack(), c_uWidth, c_uHeight, 2, 0.005));
}
