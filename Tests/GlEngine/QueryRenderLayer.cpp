#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "GlSceneFixture.h"
#include "Render/Pipeline/oQueryRenderLayer.h"

// The query render layer on Mesa behind a view layer whose depth it shares,
// read as a lens flare reads it: the slot the layer did not write this
// frame, issued the frame before.
namespace
{
	class QueryRenderLayerGl : public GlSceneTest
	{
	protected:
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			Build("u_Diffuse");
			SetUpScene(oCUInt2(320, 240));
			oCRenderSettings::Grab().m_bLastFrameLensFlareQuery = true;
		}
		void TearDown() override
		{
			m_pQuery.reset(); // cancels the queries still pending
			GlSceneTest::TearDown();
		}

		void BuildPipeline()
		{
			oCViewRenderLayer* base = new oCViewRenderLayer;
			base->SetName(oCTStrLiteral<char>("Base Layer"));
			base->AddDefaultOpaquePass();
			base->SetCamera(&m_oCamera);
			base->SetSceneGraph(&m_oGraph);
			ASSERT_NE(base->CreateColorAndDepthRt(m_oView, oSTexturePixelFormat::RGBA8, 1), nullptr);
			base->SetOutput(true);
			m_pQuery = std::make_unique<oCQueryRenderLayer>();
			ASSERT_NE(m_pQuery->CreateColorAndLinkedDepthRt(m_oView, base->GetRenderTarget()->GetDepth().Get(), oSTexturePixelFormat::RGBA8, 1), nullptr);
			m_pQuery->SetCamera(&m_oCamera);
			m_pQuery->RegisterPrimitive(m_oPrim);
			m_oPipeline.AddLayer(*base);
			m_oPipeline._ComputeLayersOrdering();
		}

		void Frame()
		{
			m_oPipeline.Render(m_oView);
			m_pQuery->Render(m_oPipeline, m_oView);
		}
		// Two frames; the visibility of the first one's slot, read after the
		// second as a lens flare does.
		float Visibility()
		{
			m_oGraph._UpdateSceneGraph();
			Frame();
			int issued = -1;
			for (int s = 0; s < 2; ++s)
				if (m_oPrim.m_aSlots[s].m_oQuery.m_uState == oCRenderQueryParams::Ended)
					issued = s;
			EXPECT_GE(issued, 0) << "the first frame issued a query";
			if (issued < 0)
				return -1.f;
			Frame();
			oSQueryRenderLayerSlot& slot = m_oPrim.m_aSlots[issued];
			EXPECT_EQ(m_oPrim.m_aSlots[1 - issued].m_oQuery.m_uState, unsigned(oCRenderQueryParams::Ended)) << "the next frame wrote the other slot";
			EXPECT_EQ(slot.m_oQuery.m_uState, unsigned(oCRenderQueryParams::Ended)) << "the earlier slot still waits for its reader";
			// Read once the frames are done, so a loaded machine does not
			// reach the wait limit first.
			g_oGl.Finish();
			Module().GetQueryValue(slot.m_oQuery);
			EXPECT_EQ(slot.m_oQuery.m_uState, unsigned(oCRenderQueryParams::Ready));
			EXPECT_GE(slot.m_uExpectedSamples, 1u);
			slot.m_uMeasuredSamples = slot.m_oQuery.m_uResult;
			slot.m_fVisibility = float(slot.m_uMeasuredSamples) / float(slot.m_uExpectedSamples);
			// The second frame's slot goes unread: the next round cancels it.
			return slot.m_fVisibility;
		}

		oCQueryRenderLayerPrim m_oPrim;
		// Drawn after the pipeline's frame, over the base layer's depth.
		std::unique_ptr<oCQueryRenderLayer> m_pQuery;
	};
} // namespace

TEST_F(QueryRenderLayerGl, AWallHidingHalfTheSphereHalvesItsVisibility)
{
	// A wall 4 m wide whose right edge runs through x = 0, upright, facing
	// the camera; the sphere primitive of radius 0.5 at the origin.
	oCBasic3dGraphNode& wall = Place(Quad(2.f, true), Material(*m_aShaders.front(), oCColor(1.f, 1.f, 1.f, 1.f), oCMaterial::AlphaMode::Opaque),
		oCVec3(-2.f, 0.f, -3.f));
	m_oPrim.m_v3Position = oCVec3(0.f, 0.f, 0.f);
	m_oPrim.m_fRadius = 0.5f;
	m_oCamera.SetPosition(oCVec3(0.f, 0.f, 5.f));
	m_oCamera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
	m_oCamera.SetHeightFovInDegree(40.f);
	m_oCamera.SetNear(0.5f);
	m_oCamera.SetFar(50.f);
	BuildPipeline();

	// Behind the sphere the wall hides nothing. The open value is not 1: the
	// expected count, (W d)^2 pi 0.35 with d the projected radius in clip
	// units (2 per width), is 1.4 times the disc of the projected radius,
	// and the icosahedron covers about 0.75 of that disc, so about 0.53.
	float const open = Visibility();
	EXPECT_GT(open, 0.45f);
	EXPECT_LT(open, 0.62f);

	// In front of it, its edge through the sphere's centre line.
	wall.SetTranslation(oCVec3(-2.f, 0.f, 1.f));
	float const half = Visibility();
	EXPECT_NEAR(half, open * 0.5f, open * 0.5f * 0.1f) << "open " << open;
}
