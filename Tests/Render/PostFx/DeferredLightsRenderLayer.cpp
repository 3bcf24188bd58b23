/*
 * Checks the layer that draws one additive sphere per omni light, by recording a frame's render
 * calls and inspecting them. The fixture joins a layer, a camera and a scene graph; Place adds a
 * light, and Frame updates the graph, empties the recording, renders and returns the number of
 * draws. The tests compare the recorded matrices and colours, and the layer's parameters, with
 * values computed from the same camera. They cover the order of the pass, lights that are skipped
 * or faded, a sphere reaching the near plane, and missing inputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Basis/oCamera.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oPlatform.h"
#include "Recording3dRenderModule.h"
#include "RecordingRenderModule.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/PostFx/oDeferredLightsRenderLayer.h"
#include "Render/Scene/oLight.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oShaderParam.h"
#include "Support/TestFiles.h"

namespace
{
	// Ordered comparisons with NaN are false, so a plain test such as range <= 0 would let a NaN
	// light through. The NaN rows below make sure such lights are still left out.
	float const c_fNaN = std::numeric_limits<float>::quiet_NaN();

	// Writes the frame's calls as lines and keeps, per draw, its world
	// matrix, the view-projection it was placed with and the light colour sent.
	class oCOmniRecordingModule : public oCRecording3dRenderModule
	{
	public:
		void SetRenderTarget(oCRenderTarget*) override { m_asCalls.push_back("SetRenderTarget"); }
		void PrepareRender(oIRenderLayer&, oCGfxView const&) override { m_asCalls.push_back("PrepareRender"); }
		void EndRender(oIRenderLayer&, oCGfxView const&) override { m_asCalls.push_back("EndRender"); }
		void Clear(oCColor const& colour, bool c, bool d, bool s) override
		{
			m_asCalls.push_back(std::string("Clear") + (c ? " colour" : "") + (d ? " depth" : "") + (s ? " stencil" : ""));
			m_cCleared = colour;
		}
		void ApplyRenderStates(oCRenderStates const& states) override { m_oStates = states; }
		void ApplyPrimitiveParams(oCMaterial const&, oCDrawPrimitiveEx const&, oCRenderContext& context, oCRenderEffect&) override
		{
			// The layer draws without passing a context, so the one applied last is the only
			// record of the view-projection in force. DrawPrimitive reads it from here, which
			// relies on the parameters being applied before the draw.
			m_oLastContext = context;
		}
		void DrawPrimitive(oCDrawPrimitiveEx const& primitive, oCRenderContext* context, oCRenderEffect* effect) override
		{
			oCRecording3dRenderModule::DrawPrimitive(primitive, context, effect);
			m_am4Worlds.push_back(primitive.m_m4World);
			m_am4Placed.push_back(m_oLastContext.m_m4ViewProjection);
			// The layer reuses one colour parameter for all its lights, so the value is copied at
			// the moment of each draw; afterwards only the last light's would be left.
			m_acColours.push_back(m_pColour ? m_pColour->m_tValue : oCVec4());
		}
		// Clears only the per-frame lists. The clear colour, states and context keep their last
		// values, so they say something about a frame only if that frame set them.
		void Reset()
		{
			m_asCalls.clear();
			m_am4Worlds.clear();
			m_am4Placed.clear();
			m_acColours.clear();
		}

		oCVec4ShaderParam const* m_pColour = nullptr;
		oCColor m_cCleared;
		oCRenderStates m_oStates;
		oCRenderContext m_oLastContext;
		std::vector<oCMatrix4> m_am4Worlds;
		std::vector<oCMatrix4> m_am4Placed;
		std::vector<oCVec4> m_acColours;
	};

	class DeferredLightsRenderLayer : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			m_oView.SetSize(oCUInt2(320, 240));
			m_pShader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pLayer = oNew<oCDeferredLightsRenderLayer>();
			ASSERT_NE(m_pLayer->GetMaterial(), nullptr);
			m_pLayer->GetMaterial()->m_pShader = m_pShader;
			// Points into the layer's own parameters, so it is valid only while m_pLayer exists.
			m_oModule.m_pColour = static_cast<oCVec4ShaderParam const*>(m_pLayer->GetParams()._FindParam(oCGfxId("u_lightCol")));
			// Ten units behind the origin and looking along +z, so a light at (0, 0, z) is z + 10
			// away. The distances in the fade tests are built on this.
			m_oCamera.SetPosition(oCVec3(0.f, 0.f, -10.f));
			m_oCamera.SetTarget(oCVec3(0.f, 0.f, 0.f));
			m_oCamera.SetNear(1.f);
			m_oCamera.SetFar(1000.f);
			m_pLayer->m_pCamera = &m_oCamera;
			m_pLayer->SetSceneGraph(&m_oGraph);
		}
		void TearDown() override
		{
			// The lights go first, while the graph is intact. The layer follows before the shader
			// pointer is cleared, because its material refers to that shader too.
			m_oGraph.GrabRootNode().DestroyAllChildren();
			oDelete(m_pLayer);
			m_pShader.Clear();
			oCGraphicResourceTest::TearDown();
		}
		oC3dOmniLight& Place(oCVec3 const& position, float range = 2.f)
		{
			// The graph's root takes the light over and DestroyAllChildren destroys it, so the
			// returned reference is good only until then.
			oC3dOmniLight* light = oNew<oC3dOmniLight>();
			m_oGraph.AttachToRootNode(*light);
			light->SetTranslation(position);
			light->m_fDistMax = range;
			return *light;
		}
		// The draws of one frame.
		unsigned Frame()
		{
			// The graph is updated first so that lights just placed, moved or hidden are seen by
			// this render. The recording is emptied next, so the count covers this frame alone.
			m_oGraph._UpdateSceneGraph();
			m_oModule.Reset();
			m_pLayer->Render(m_oPipeline, m_oView);
			return unsigned(m_oModule.Count("Draw"));
		}
		template <class T>
		T const* Param(char const* name) const
		{
			// The cast is unchecked: T has to be the parameter's real type.
			return static_cast<T const*>(m_pLayer->GetParams()._FindParam(oCGfxId(name)));
		}

		oCOmniRecordingModule m_oModule;
		oCRenderPipeline m_oPipeline;
		oCGfxView m_oView;
		oCCamera m_oCamera;
		oCSceneGraph m_oGraph;
		oCTResourcePtr<oCShader> m_pShader;
		oCDeferredLightsRenderLayer* m_pLayer = nullptr;
	};

	void ExpectMatrixNear(oCMatrix4 const& a, oCMatrix4 const& b, char const* why)
	{
		for (int i = 0; i < 4; ++i)
			for (int j = 0; j < 4; ++j)
				EXPECT_NEAR(a.m_af[i][j], b.m_af[i][j], 1e-4f) << why << " [" << i << "][" << j << "]";
	}
}

TEST_F(DeferredLightsRenderLayer, RegisteredAndBuiltWithItsSphereAndMaterial)
{
	EXPECT_EQ(oCDeferredLightsRenderLayer::c_uClassId, 221487540u);
	EXPECT_EQ(m_pLayer->m_fMaxDistance, 0.f);
	EXPECT_EQ(m_pLayer->m_fFadeStartDistance, 0.f);
	oCDeferredLightsRenderLayer fresh;
	EXPECT_EQ(fresh.m_pSceneGraph, nullptr);
	EXPECT_EQ(fresh.m_pCamera, nullptr);
	EXPECT_FALSE(fresh.GetMaterial()->m_bFog);
	// rfind with position 0 can match only at the start, so this tests that the path begins with
	// the name.
	EXPECT_EQ(oTestStr(fresh.GetMaterial()->GetShaderRef().GetPath()).rfind("PrepassLightsOmni", 0), 0u);
	ASSERT_NE(fresh.GetSphereMesh(), nullptr);
	EXPECT_GT(fresh.GetSphereMesh()->GetVertexCount(), 0u);
	for (char const* name : {"u_Z", "u_NZ", "u_AS", "u_InvViewProj", "u_NormalInvView", "u_lightPos", "u_lightCol", "u_lightRad"})
		EXPECT_NE(fresh.GetParams()._FindParam(oCGfxId(name)), nullptr) << name;
}

TEST_F(DeferredLightsRenderLayer, ClearsThenDrawsOneAdditiveSpherePerLight)
{
	// Both spheres stay clear of the near plane at 1: this one begins 8 units ahead of the camera.
	// That keeps them on the world-space path, not the screen disc tested further down.
	Place(oCVec3(0.f, 0.f, 0.f));
	Place(oCVec3(1.f, 0.f, 5.f), 3.f);
	EXPECT_EQ(Frame(), 2u) << "one draw call per light";
	std::vector<std::string> const& calls = m_oModule.m_asCalls;
	ASSERT_GE(calls.size(), 4u);
	EXPECT_EQ(calls[0], "SetRenderTarget");
	EXPECT_EQ(calls[1], "PrepareRender");
	EXPECT_EQ(calls[2], "Clear colour") << "colour only, to black";
	EXPECT_EQ(m_oModule.m_cCleared, oCColor(0.f, 0.f, 0.f, 0.f));
	EXPECT_EQ(calls.back(), "EndRender");
	EXPECT_EQ(m_oModule.Count("Bind"), 1) << "bound once for every light";
	EXPECT_EQ(m_oModule.Count("Unbind"), 1);
	// With no depth test, no depth write and additive blending, overlapping lights simply sum,
	// whatever order they are drawn in.
	EXPECT_EQ(m_oModule.m_oStates.m_uZTest, unsigned(oSZTestMode::None));
	EXPECT_FALSE(m_oModule.m_oStates.m_bDepthWrite);
	EXPECT_EQ(m_oModule.m_oStates.GetRenderState().m_aTargets[0].m_uBlendMode, unsigned(oSBlendMode::Additive));
	EXPECT_FALSE(m_oModule.m_bLastDrawnWithContext) << "placed by the applied context, drawn without one";

	// Most recently added first: the light of range 3 at (1, 0, 5).
	oCMatrix4 const& world = m_oModule.m_am4Worlds[0];
	EXPECT_NEAR(world.GetRow(0).m_fX, 3.f, 1e-5f) << "the unit sphere scaled to the range";
	EXPECT_NEAR(world.GetRow(3).m_fZ, 5.f, 1e-5f);
	// Parameters hold what was sent last, here the light placed first: range 2 gives 1 / 2 = 0.5,
	// at the origin.
	EXPECT_NEAR(Param<oCVec4ShaderParam>("u_lightRad")->m_tValue.m_fX, 0.5f, 1e-6f) << "the last light: 1 / range";
	EXPECT_EQ(Param<oCVec4ShaderParam>("u_lightPos")->m_tValue, oCVec4(0.f, 0.f, 0.f, 0.f));

	// The camera's matrices: the normal matrix without translation, the
	// inverse of view then projection.
	oCMatrix4 view, projection, viewProjection, inverse, normal;
	m_oCamera.ComputeViewMatrix(view);
	m_oCamera.ComputeProjectionMatrix(m_oView.GetSize(), projection, false, false);
	viewProjection.Mul(projection, view);
	ASSERT_TRUE(inverse.TryInvert(viewProjection));
	ExpectMatrixNear(Param<oCMatrix4ShaderParam>("u_InvViewProj")->m_tValue, inverse, "u_InvViewProj");
	normal.Invert(view);
	// The inverse view carries the camera's position, (0, 0, -10), as its translation. Normals are
	// directions and must not be shifted by it.
	normal.SetTranslation(oCVec3(0.f, 0.f, 0.f));
	ExpectMatrixNear(Param<oCMatrix4ShaderParam>("u_NormalInvView")->m_tValue, normal, "u_NormalInvView");
	EXPECT_EQ(Param<oCMatrix4ShaderParam>("u_NormalInvView")->m_tValue.GetTranslation(), oCVec3(0.f, 0.f, 0.f));
	ExpectMatrixNear(m_oModule.m_am4Placed[0], viewProjection, "spheres through the camera");
}

TEST_F(DeferredLightsRenderLayer, WhichLightsAreDrawnAndAtWhatColour)
{
	// One light per row: the layer's two distances, the light's values, then the expected result.
	// The camera stands at z = -10, so z = 65 is 75 away and the fade factor is (100 - 75) / (100
	// - 50) = 0.5, applied to red, green and blue but not to alpha. The intensities only decide
	// whether a light is drawn: an ambient of 0.5 alone still sends the full colour.
	struct
	{
		float m_fFadeStart, m_fMax;
		oCVec3 m_v3At;
		float m_fRange, m_fDiffuse, m_fAmbient;
		oCColor m_cColour;
		bool m_bVisible;
		bool m_bDrawn;
		oCVec4 m_v4Sent;
		char const* m_szWhy;
	} const rows[] = {
		{0.f, 0.f, oCVec3(0.f, 0.f, 500.f), 2.f, 1.f, 0.f, oCColor(1.f, 0.5f, 0.25f, 1.f), true, true, oCVec4(1.f, 0.5f, 0.25f, 1.f),
			"no maximum distance: full colour whatever the distance"},
		{50.f, 100.f, oCVec3(0.f, 0.f, 65.f), 2.f, 1.f, 0.f, oCColor(1.f, 0.5f, 0.25f, 1.f), true, true, oCVec4(0.5f, 0.25f, 0.125f, 1.f),
			"75 m of a fade from 50 to 100: half red, green and blue, full alpha"},
		{50.f, 100.f, oCVec3(0.f, 0.f, 91.f), 2.f, 1.f, 0.f, oCColor(1.f, 1.f, 1.f, 1.f), true, false, oCVec4(), "101 m: past the maximum"},
		{50.f, 100.f, oCVec3(0.f, 0.f, 30.f), 2.f, 1.f, 0.f, oCColor(1.f, 1.f, 1.f, 1.f), true, true, oCVec4(1.f, 1.f, 1.f, 1.f),
			"40 m: before the fade"},
		{0.f, 0.f, oCVec3(0.f, 0.f, 0.f), 2.f, 0.f, 0.f, oCColor(1.f, 1.f, 1.f, 1.f), true, false, oCVec4(), "no intensity at all"},
		{0.f, 0.f, oCVec3(0.f, 0.f, 0.f), 2.f, 0.f, 0.5f, oCColor(1.f, 1.f, 1.f, 1.f), true, true, oCVec4(1.f, 1.f, 1.f, 1.f), "ambient alone"},
		{0.f, 0.f, oCVec3(0.f, 0.f, 0.f), 0.f, 1.f, 0.f, oCColor(1.f, 1.f, 1.f, 1.f), true, false, oCVec4(), "range 0"},
		{0.f, 0.f, oCVec3(0.f, 0.f, 0.f), 2.f, 1.f, 0.f, oCColor(1.f, 1.f, 1.f, 1.f), false, false, oCVec4(), "not visible"},
		{0.f, 0.f, oCVec3(0.f, 0.f, -30.f), 2.f, 1.f, 0.f, oCColor(1.f, 1.f, 1.f, 1.f), true, false, oCVec4(), "behind the camera"},
		{0.f, 0.f, oCVec3(c_fNaN, 0.f, 0.f), 2.f, 1.f, 0.f, oCColor(1.f, 1.f, 1.f, 1.f), true, false, oCVec4(), "a NaN position"},
		{0.f, 0.f, oCVec3(0.f, 0.f, 0.f), c_fNaN, 1.f, 0.f, oCColor(1.f, 1.f, 1.f, 1.f), true, false, oCVec4(), "a NaN range"},
		{0.f, 0.f, oCVec3(0.f, 0.f, 0.f), 2.f, 1.f, 0.f, oCColor(c_fNaN, 1.f, 1.f, 1.f), true, false, oCVec4(), "a NaN colour"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Removes the previous row's light, so that the draw count speaks for this row's light
		// alone.
		m_oGraph.GrabRootNode().DestroyAllChildren();
		m_pLayer->m_fFadeStartDistance = row.m_fFadeStart;
		m_pLayer->m_fMaxDistance = row.m_fMax;
		oC3dOmniLight& light = Place(row.m_v3At, row.m_fRange);
		light.m_fDiffuseIntensity = row.m_fDiffuse;
		light.m_fAmbientIntensity = row.m_fAmbient;
		light.m_cColor = row.m_cColour;
		light.SetVisible(row.m_bVisible);
		ASSERT_EQ(Frame(), row.m_bDrawn ? 1u : 0u);
		EXPECT_EQ(m_oModule.Count("Clear colour"), 1) << "cleared whatever is drawn";
		// A skipped light records no colour, so reading entry 0 below would run past the end of
		// the list.
		if (!row.m_bDrawn)
			continue;
		oCVec4 const& sent = m_oModule.m_acColours[0];
		EXPECT_NEAR(sent.m_fX, row.m_v4Sent.m_fX, 1e-5f);
		EXPECT_NEAR(sent.m_fY, row.m_v4Sent.m_fY, 1e-5f);
		EXPECT_NEAR(sent.m_fZ, row.m_v4Sent.m_fZ, 1e-5f);
		EXPECT_NEAR(sent.m_fW, row.m_v4Sent.m_fW, 1e-5f);
	}
}

TEST_F(DeferredLightsRenderLayer, ASphereReachingTheNearPlaneIsADiscOfTheScreen)
{
	// 10 m ahead with a range of 12: the camera is inside the sphere.
	Place(oCVec3(1.f, 0.f, 0.f), 12.f);
	ASSERT_EQ(Frame(), 1u);
	oCMatrix4 view, projection, viewProjection;
	m_oCamera.ComputeViewMatrix(view);
	m_oCamera.ComputeProjectionMatrix(m_oView.GetSize(), projection, false, false);
	viewProjection.Mul(projection, view);
	// Projects a point by hand: a row vector times the matrix, then the division by w that turns
	// clip coordinates into screen coordinates from -1 to 1 across the view.
	auto ndc = [&](oCVec3 const& p) {
		float clip[4] = {};
		float const v[4] = {p.m_fX, p.m_fY, p.m_fZ, 1.f};
		for (int j = 0; j < 4; ++j)
			for (int i = 0; i < 4; ++i)
				clip[j] += v[i] * viewProjection.m_af[i][j];
		return oCVec3(clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3]);
	};
	oCVec3 p = ndc(oCVec3(1.f, 0.f, 0.f));
	// The disc lies at depth 0, so p loses its depth before the length is taken. q keeps its own,
	// which makes s a 3D length that includes q's depth. q is 24 units to the side, twice the
	// range of 12.
	p.m_fZ = 0.f;
	oCVec3 const q = ndc(oCVec3(1.f, 0.f, 0.f) + m_oCamera.GetLeftDir() * 24.f);
	float const s = std::sqrt((p - q).Dot(p - q));
	oCMatrix4 const& world = m_oModule.m_am4Worlds[0];
	EXPECT_NEAR(world.GetRow(0).m_fX, s, 1e-4f) << "scaled to the projected span of twice the range";
	EXPECT_NEAR(world.GetRow(1).m_fY, s, 1e-4f);
	EXPECT_NEAR(world.GetRow(2).m_fZ, s, 1e-4f);
	EXPECT_NEAR(world.GetRow(3).m_fX, p.m_fX, 1e-5f) << "at the light's screen point";
	EXPECT_NEAR(world.GetRow(3).m_fY, p.m_fY, 1e-5f);
	EXPECT_EQ(world.GetRow(3).m_fZ, 0.f);

	// Placed through the orthographic camera at the origin: height 1, aspect 1.
	oCCamera screen;
	// The disc's matrix is already in projected coordinates, so the scene camera must not be
	// applied to it again; this rebuilds the fixed camera it is drawn with instead.
	screen.SetPosition(oCVec3(0.f, 0.f, 0.f));
	screen.SetTarget(oCVec3(0.f, 0.f, 1.f));
	screen.SetOrthographic(true, 1.f);
	screen.SetAspectRatio(1.f);
	oCMatrix4 screenView, screenProjection, screenViewProjection;
	screen.ComputeViewMatrix(screenView);
	screen.ComputeProjectionMatrix(m_oView.GetSize(), screenProjection, false, false);
	screenViewProjection.Mul(screenProjection, screenView);
	ExpectMatrixNear(m_oModule.m_am4Placed[0], screenViewProjection, "the disc's camera");
}

TEST_F(DeferredLightsRenderLayer, WithoutGraphCameraOrProgram)
{
	Place(oCVec3(0.f, 0.f, 0.f));
	m_pLayer->m_pCamera = nullptr;
	// Only the recording matters here, so the count is ignored. Frame has emptied it, so no call
	// from an earlier frame can be left in it.
	Frame();
	EXPECT_TRUE(m_oModule.m_asCalls.empty()) << "no camera: nothing, not even the clear";
	// The camera is put back so that the missing graph is the only reason for drawing nothing.
	m_pLayer->m_pCamera = &m_oCamera;
	m_pLayer->SetSceneGraph(nullptr);
	Frame();
	EXPECT_TRUE(m_oModule.m_asCalls.empty()) << "no scene graph: nothing";
	m_pLayer->SetSceneGraph(&m_oGraph);
	// Makes the recording module refuse to bind a program. The pass must still open, clear and
	// close, so the target does not keep an earlier frame's light.
	m_oModule.m_bPrograms = false;
	EXPECT_EQ(Frame(), 0u) << "a variant that does not bind";
	EXPECT_EQ(m_oModule.Count("Clear colour"), 1) << "leaves the target cleared";
	EXPECT_EQ(m_oModule.m_asCalls.back(), "EndRender");
}
