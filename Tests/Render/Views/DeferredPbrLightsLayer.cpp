/*
 * Runs the deferred light layer against a recording render module, so the tests compare lines of
 * text and stored matrices instead of pixels. A test places lights in the fixture's graph and
 * calls Frame, which updates the graph, empties the last recording, renders once and returns the
 * draw lines. The rest of that frame's record (states, clears, binds, world and view-projection
 * matrices) stays in the module until the next Frame. The layer remembers from one frame to the
 * next what it has lit, so where a test renders several frames their order can decide the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Recording3dRenderModule.h"
#include "RecordingRenderModule.h"
#include "Basis/oCamera.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/Views/oDeferredPbrLightsLayer.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Scene/oLight.h"
#include "Render/Scene/oLightTypeMaterial.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Module/oRenderStates.h"
#include "Render/Scene/oSceneGraph.h"

namespace
{
	// Non-finite inputs for a light's intensity, colour, position and radius; the layer has to
	// leave such a light out.
	float const c_fNaN = std::numeric_limits<float>::quiet_NaN();
	float const c_fInf = std::numeric_limits<float>::infinity();

	// Writes the frame's calls as lines: draws name their mesh (quad, sphere,
	// box) and material; states their first attachment's blend mode.
	class oCLightsRecordingModule : public oCRecording3dRenderModule
	{
	public:
		// Written into the same list as the draws, so a test can check that the target and
		// preparation come before the first light and the end after the last.
		void SetRenderTarget(oCRenderTarget*) override { m_asCalls.push_back("SetRenderTarget"); }
		void PrepareRender(oIRenderLayer&, oCGfxView const&) override { m_asCalls.push_back("PrepareRender"); }
		void EndRender(oIRenderLayer&, oCGfxView const&) override { m_asCalls.push_back("EndRender"); }
		void Clear(oCColor const&, bool colour, bool depth, bool) override
		{
			// The words follow the flags: both set give "Clear colour depth", neither gives a bare
			// "Clear". The clear colour and the fourth flag leave no trace in the line.
			m_asCalls.push_back(std::string("Clear") + (colour ? " colour" : "") + (depth ? " depth" : ""));
		}
		void ApplyRenderStates(oCRenderStates const& states) override
		{
			// Kept whole because the line holds just the blend mode; the depth test and depth
			// write are checked on this copy, which holds the last states applied.
			m_oLastStates = states;
			m_asCalls.push_back("States blend " + std::to_string(states.GetRenderState().m_aTargets[0].m_uBlendMode));
		}
		void DrawPrimitive(oCDrawPrimitiveEx const& primitive, oCRenderContext* context, oCRenderEffect* effect) override
		{
			// The base call has to come first: it leaves the draw's own line at the end of the
			// list, and that line is then replaced below by one with mesh and material names.
			oCRecording3dRenderModule::DrawPrimitive(primitive, context, effect);
			// Meshes are told apart by address, so the sphere and box are recognised once SetUp
			// has copied the layer's volumes into m_pSphere and m_pBox. Another buffer shows as
			// "?".
			std::string const mesh = primitive.m_pMeshBuffer == GetFullScreenQuadMesh() ? "quad"
									 : primitive.m_pMeshBuffer == m_pSphere             ? "sphere"
									 : primitive.m_pMeshBuffer == m_pBox                ? "box"
																						: "?";
			m_asCalls.back() = "Draw " + mesh + " " + _NameOf(primitive.m_pMaterial);
			// One entry per draw in both lists, so index 0 belongs to the first draw line. A draw
			// without a context stores a default matrix, which keeps the lists the same length.
			m_am4Worlds.push_back(primitive.m_m4World);
			m_am4ViewProjections.push_back(context ? context->m_m4ViewProjection : oCMatrix4());
		}
		void Name(oCMaterial const& material, std::string const& name)
		{
			oCRecording3dRenderModule::Name(material, name);
			// Kept here as well as in the base because _NameOf searches this list. The key is the
			// material's address, and the first entry wins if an address is named twice.
			m_oNames.push_back({&material, name});
		}
		std::vector<std::string> Lines(char const* prefix) const
		{
			// rfind from position 0 can match at the start of the line only, so this is a prefix
			// test: "Draw" picks the draw lines and passes over a line that merely contains the
			// word.
			std::vector<std::string> out;
			for (std::string const& line : m_asCalls)
				if (line.rfind(prefix, 0) == 0)
					out.push_back(line);
			return out;
		}

		oCMeshBuffer* m_pSphere = nullptr;
		oCMeshBuffer* m_pBox = nullptr;
		oCRenderStates m_oLastStates;
		std::vector<oCMatrix4> m_am4Worlds;
		std::vector<oCMatrix4> m_am4ViewProjections;

	private:
		std::string _NameOf(oCMaterial const* material) const
		{
			for (auto const& n : m_oNames)
				if (n.first == material)
					return n.second;
			// An unnamed material still produces a draw line, so an unexpected draw fails a
			// comparison instead of going unseen.
			return "?";
		}
		std::vector<std::pair<oCMaterial const*, std::string>> m_oNames;
	};

	// Gives each test its own layer, graph, camera and recording module. The layer is pointed at
	// the camera and graph members, so a test can change either in place between two frames.
	class DeferredPbrLightsLayer : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			// The mode is saved and put back around the load, so the rest of the test runs in the
			// mode it started with.
			bool const saved = oPlatform::IsCommandLineMode();
			oPlatform::SetCommandLineMode(true);
			testing::internal::CaptureStderr();
			m_oModule.LoadModuleResources(); // no "shaders" archive here: a message on stderr
			// Fetching the text also ends the capture, and the text is dropped. A capture left
			// open would swallow the messages of the test that follows.
			testing::internal::GetCapturedStderr();
			oPlatform::SetCommandLineMode(saved);
			m_oView.SetSize(oCUInt2(320, 240));
			m_pShader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pLayer = oNew<oCDeferredPbrLightsRenderLayer>();
			m_oModule.m_pSphere = m_pLayer->GetSphereVolume();
			m_oModule.m_pBox = m_pLayer->GetBoxVolume();
			// Indexed by light type number: 0 ambient, 1 directional, 2 spot, 3 omni. This is not
			// the drawing order, in which omni comes before spot.
			char const* const names[4] = {"amb", "dir", "spot", "omni"};
			for (unsigned type = 0; type < 4; ++type)
				Ready(*m_pLayer->GetLightTypeMaterials(type)[0], names[type]);
			// The eye stands 10 in front of the origin and looks along +z, with the near plane at
			// z = -9 and the far plane at z = 90. The distances expected in the tests below are
			// worked out from this.
			m_oCamera.SetPosition(oCVec3(0.f, 0.f, -10.f));
			m_oCamera.SetTarget(oCVec3(0.f, 0.f, 0.f));
			m_oCamera.SetNear(1.f);
			m_oCamera.SetFar(100.f);
			m_pLayer->SetCamera(&m_oCamera);
			m_pLayer->SetSceneGraph(&m_oGraph);
		}
		void TearDown() override
		{
			// The layer goes first, while the shader, the module's resources, the camera and the
			// graph it was set up with still exist.
			oDelete(m_pLayer);
			m_pShader.Clear();
			m_oModule.FreeModuleResources();
			oCGraphicResourceTest::TearDown();
		}
		// Gives the light type material's material a shader that binds.
		void Ready(oILightTypeMaterial& material, std::string const& name)
		{
			// A failed ASSERT in a helper leaves only the helper; the test that called it goes on.
			ASSERT_NE(material.GetMaterial(), nullptr);
			material.GetMaterial()->m_pShader = m_pShader;
			m_oModule.Name(*material.GetMaterial(), name);
		}
		template <class T>
		oILightTypeMaterial* NewMaterial(std::string const& name)
		{
			// Init runs before Ready, which needs the inner material to be there. The tests hand
			// the returned pointer to the layer and do not delete it themselves.
			T* material = oNew<T>();
			material->Init();
			Ready(*material, name);
			return material;
		}
		template <class T>
		T& Place(oCVec3 const& position)
		{
			// The graph takes the light, and the reference lets the test go on changing it. A
			// later move reaches the layer through the graph update at the start of Frame.
			T* light = oNew<T>();
			m_oGraph.AttachToRootNode(*light);
			light->SetTranslation(position);
			m_oGraph._UpdateSceneGraph();
			return *light;
		}
		std::vector<std::string> Frame()
		{
			// Updated before rendering so that a light moved or hidden since the last frame is
			// seen as it is now.
			m_oGraph._UpdateSceneGraph();
			// Emptied before the render and not after it, so what this frame recorded can still be
			// read once Frame has returned.
			m_oModule.m_asCalls.clear();
			m_oModule.m_am4Worlds.clear();
			m_oModule.m_am4ViewProjections.clear();
			m_pLayer->Render(m_oPipeline, m_oView);
			return m_oModule.Lines("Draw");
		}

		oCLightsRecordingModule m_oModule;
		oCRenderPipeline m_oPipeline;
		oCGfxView m_oView;
		oCCamera m_oCamera;
		oCSceneGraph m_oGraph;
		oCTResourcePtr<oCShader> m_pShader;
		oCDeferredPbrLightsRenderLayer* m_pLayer = nullptr;
	};

	typedef std::vector<std::string> Lines;

	void ExpectRow(oCMatrix4 const& m, int row, oCVec3 const& expected, char const* why)
	{
		// Compares x, y and z of the row; the fourth component is not looked at. In the world
		// matrices checked below, row 3 is the translation.
		oCVec3 const r = m.GetRow(row);
		EXPECT_NEAR(r.m_fX, expected.m_fX, 1e-4f) << why << " row " << row;
		EXPECT_NEAR(r.m_fY, expected.m_fY, 1e-4f) << why << " row " << row;
		EXPECT_NEAR(r.m_fZ, expected.m_fZ, 1e-4f) << why << " row " << row;
	}
}

TEST_F(DeferredPbrLightsLayer, RegisteredUnderItsClassId)
{
	EXPECT_EQ(oCDeferredPbrLightsRenderLayer::c_uClassId, 274893607u);
	// 0 switches the distance limit off: with it, the tests below draw an omni light 10 away from
	// the eye.
	EXPECT_EQ(m_pLayer->m_fMaxLightDistance, 0.f);
}

TEST_F(DeferredPbrLightsLayer, KindsDrawInOrderAmbientDirectionalOmniSpotOneOneWithoutDepthWrites)
{
	// Added in the reverse order: the order comes from the kinds, not the graph.
	Place<oC3dSpotLight>(oCVec3(0.f, 0.f, 0.f)).m_fRange = 5.f;
	Place<oC3dOmniLight>(oCVec3(0.f, 0.f, 0.f)).m_fRange = 2.f;
	Place<oC3dDirectionalLight>(oCVec3(0.f, 0.f, 0.f));
	Place<oC3dAmbientLight>(oCVec3(0.f, 0.f, 0.f));
	// The spot light is drawn with a full-screen quad like the ambient and directional ones; the
	// omni light alone has a volume here.
	EXPECT_EQ(Frame(), (Lines{"Draw quad amb", "Draw quad dir", "Draw sphere omni", "Draw quad spot"}));
	std::vector<std::string> const& calls = m_oModule.m_asCalls;
	ASSERT_GE(calls.size(), 4u);
	EXPECT_EQ(calls[0], "SetRenderTarget");
	EXPECT_EQ(calls[1], "PrepareRender");
	EXPECT_EQ(calls[2], "States blend 3");
	EXPECT_EQ(m_oModule.Count("Clear colour"), 0) << "the ambient light replaces the target's contents";
	EXPECT_EQ(calls.back(), "EndRender");
	// Lights are tested against the depth already there but write none, so the volume of one light
	// cannot hide the next.
	EXPECT_EQ(m_oModule.m_oLastStates.m_uZTest, unsigned(oSZTestMode::Less));
	EXPECT_FALSE(m_oModule.m_oLastStates.m_bDepthWrite);
	// Each kind has one light and one material here, which makes four runs. Equal counts of Bind
	// and Unbind mean that no bind is left unmatched.
	EXPECT_EQ(m_oModule.Count("Bind"), 4) << "one bind per kind";
	EXPECT_EQ(m_oModule.Count("Bind"), m_oModule.Count("Unbind"));
}

// The target is cleared only when a frame's first draw does not replace it,
// and only while something of the last frame may be left in it.
TEST_F(DeferredPbrLightsLayer, ClearsBeforeTheFirstDrawUnlessAFullScreenLightReplaces)
{
	oC3dOmniLight& omni = Place<oC3dOmniLight>(oCVec3(0.f, 0.f, 0.f));
	omni.m_fRange = 2.f;
	oC3dAmbientLight& ambient = Place<oC3dAmbientLight>(oCVec3(0.f, 0.f, 0.f));
	// Collects the clears and state changes that come before the first line equal to `draw`. If
	// there is no such line the search stops at the end and the whole frame is gathered.
	auto before = [&](char const* draw) {
		std::vector<std::string> const& calls = m_oModule.m_asCalls;
		auto const at = std::find(calls.begin(), calls.end(), draw);
		std::vector<std::string> seen;
		for (auto it = calls.begin(); it != at; ++it)
			if (it->rfind("Clear", 0) == 0 || it->rfind("States", 0) == 0)
				seen.push_back(*it);
		return seen;
	};
	// The rows build on each other and must keep their order. The first lights the whole screen,
	// so the second has to clear before its sphere; the second leaves the sphere's rectangle lit,
	// which the third clears without drawing; the fourth then finds nothing to clear.
	struct
	{
		float m_fAmbient, m_fOmni;
		Lines m_oDraws;
		int m_iClears;
		Lines m_oBeforeFirstDraw;
		char const* m_szWhy;
	} const rows[] = {
		{1.f, 1.f, {"Draw quad amb", "Draw sphere omni"}, 0, {"States blend 3", "States blend 3", "States blend 0"},
			"the ambient light replaces: no blending, no clear"},
		{0.f, 1.f, {"Draw sphere omni"}, 1, {"States blend 3", "States blend 3", "Clear colour", "States blend 3", "States blend 3"},
			"a volume first: the last frame's pixels cleared, then the volume's scissor"},
		{0.f, 0.f, {}, 1, {}, "no light: the volume's rectangle cleared at the end"},
		{0.f, 0.f, {}, 0, {}, "nothing left to clear"},
	};
	for (auto const& row : rows)
	{
		// An intensity of 0 takes a light out of the frame while it stays in the graph, so two
		// numbers are enough to choose what is lit.
		ambient.m_fDiffuseIntensity = row.m_fAmbient;
		omni.m_fDiffuseIntensity = row.m_fOmni;
		EXPECT_EQ(Frame(), row.m_oDraws) << row.m_szWhy;
		EXPECT_EQ(m_oModule.Count("Clear colour"), row.m_iClears) << row.m_szWhy;
		// A row without draws has no first draw to look for, and indexing its empty list would
		// read past the end.
		if (!row.m_oDraws.empty())
		{
			EXPECT_EQ(before(row.m_oDraws[0].c_str()), row.m_oBeforeFirstDraw) << row.m_szWhy;
		}
	}
	ambient.m_fDiffuseIntensity = 0.f;
	omni.m_fDiffuseIntensity = 1.f;
	// The last row left nothing to clear, so the one clear counted after this can come only from
	// the call, which makes the layer treat its target as possibly still lit.
	m_pLayer->ForgetLitArea();
	Frame();
	EXPECT_EQ(m_oModule.Count("Clear colour"), 1) << "after ForgetLitArea";
}

TEST_F(DeferredPbrLightsLayer, WhichOmniLightsAreDrawn)
{
	oC3dOmniLight& light = Place<oC3dOmniLight>(oCVec3(0.f, 0.f, 0.f));
	// Stands 510 from the eye, beyond the far plane and the limit of 50 that some rows set. It is
	// expected in each row's frame, ahead of the omni light, so the draw list is 1 long without
	// the omni light and 2 long with it.
	oC3dDirectionalLight& sun = Place<oC3dDirectionalLight>(oCVec3(0.f, 0.f, 500.f));
	struct
	{
		// A plain function pointer is enough because the lambdas capture nothing; they can still
		// use c_fNaN and c_fInf, which are constants at namespace scope.
		void (*m_pChange)(oC3dOmniLight&, oCDeferredPbrLightsRenderLayer&);
		bool m_bDrawn;
		char const* m_szWhy;
	} const rows[] = {
		{[](oC3dOmniLight&, oCDeferredPbrLightsRenderLayer&) {}, true, "a plain light in view"},
		{[](oC3dOmniLight& l, oCDeferredPbrLightsRenderLayer&) { l.m_eRenderPipeline = oSLightRenderPipeline::Forward; }, false,
			"mask 1: forward only"},
		{[](oC3dOmniLight& l, oCDeferredPbrLightsRenderLayer&) { l.m_eRenderPipeline = oSLightRenderPipeline::Deferred; }, true,
			"mask 2: deferred only"},
		{[](oC3dOmniLight& l, oCDeferredPbrLightsRenderLayer&) { l.SetVisible(false); }, false, "hidden itself"},
		{[](oC3dOmniLight& l, oCDeferredPbrLightsRenderLayer&) { l.m_fDiffuseIntensity = 0.f; }, false, "zero intensity"},
		{[](oC3dOmniLight& l, oCDeferredPbrLightsRenderLayer&) { l.m_fDiffuseIntensity = c_fNaN; }, false,
			"NaN intensity would poison the float target"},
		{[](oC3dOmniLight& l, oCDeferredPbrLightsRenderLayer&) { l.m_fDiffuseIntensity = c_fInf; }, false, "infinite intensity"},
		{[](oC3dOmniLight& l, oCDeferredPbrLightsRenderLayer&) { l.m_cColor = oCColor(1.f, c_fNaN, 1.f, 1.f); }, false, "NaN colour"},
		{[](oC3dOmniLight& l, oCDeferredPbrLightsRenderLayer&) { l.SetTranslation(oCVec3(c_fInf, 0.f, 0.f)); }, false,
			"infinite position"},
		{[](oC3dOmniLight& l, oCDeferredPbrLightsRenderLayer&) { l.m_fRange = c_fNaN; }, false, "NaN radius"},
		{[](oC3dOmniLight& l, oCDeferredPbrLightsRenderLayer&) { l.m_fRange = 0.f; }, false, "radius 0 reaches nothing"},
		{[](oC3dOmniLight& l, oCDeferredPbrLightsRenderLayer&) { l.m_fRange = -1.f; }, false, "negative radius"},
		{[](oC3dOmniLight& l, oCDeferredPbrLightsRenderLayer&) { l.SetTranslation(oCVec3(0.f, 0.f, -30.f)); }, false,
			"behind the camera: culled"},
		{[](oC3dOmniLight& l, oCDeferredPbrLightsRenderLayer& layer) {
			 layer.m_fMaxLightDistance = 50.f;
			 // Seen from the eye at z = -10, z = 50 is 60 away and z = 40 in the next row is
			 // exactly 50. That next light is drawn, so the limit itself still counts as within
			 // reach.
			 l.SetTranslation(oCVec3(0.f, 0.f, 50.f));
		 },
			false, "60 from the camera, limit 50"},
		{[](oC3dOmniLight& l, oCDeferredPbrLightsRenderLayer& layer) {
			 layer.m_fMaxLightDistance = 50.f;
			 l.SetTranslation(oCVec3(0.f, 0.f, 40.f));
		 },
			true, "50 from the camera, limit 50"},
	};
	for (auto const& row : rows)
	{
		// Each property that a row may change is reset first, so a NaN or a limit from one row
		// cannot decide the next. A new row that changes something else needs its reset here too.
		light.m_eRenderPipeline = oSLightRenderPipeline::Both;
		light.SetVisible(true);
		light.m_fDiffuseIntensity = 1.f;
		light.m_cColor = oCColor(1.f, 1.f, 1.f, 1.f);
		light.SetTranslation(oCVec3(0.f, 0.f, 0.f));
		light.m_fRange = 2.f;
		m_pLayer->m_fMaxLightDistance = 0.f;
		row.m_pChange(light, *m_pLayer);
		Lines const drawn = Frame();
		ASSERT_FALSE(drawn.empty()) << row.m_szWhy;
		EXPECT_EQ(drawn[0], "Draw quad dir") << row.m_szWhy << ": a directional light is drawn at any distance";
		EXPECT_EQ(drawn.size(), row.m_bDrawn ? 2u : 1u) << row.m_szWhy;
	}
	(void)sun;
}

TEST_F(DeferredPbrLightsLayer, NoGraphOrCameraDrawsNothing)
{
	Place<oC3dAmbientLight>(oCVec3(0.f, 0.f, 0.f));
	m_pLayer->SetCamera(nullptr);
	// Frame empties the record before it renders, so an empty list afterwards means the layer
	// returned before it even set the render target.
	Frame();
	EXPECT_TRUE(m_oModule.m_asCalls.empty()) << "no camera";
	// The camera is put back so that the second half fails to draw for want of the graph alone.
	m_pLayer->SetCamera(&m_oCamera);
	m_pLayer->SetSceneGraph(nullptr);
	Frame();
	EXPECT_TRUE(m_oModule.m_asCalls.empty()) << "no graph";
}

TEST_F(DeferredPbrLightsLayer, MaterialsByIndexBindOncePerRunAndBlendOnlyTheirOwnLights)
{
	oILightTypeMaterial* second = NewMaterial<oCGenPbrOmniLightTypeMaterial>("omni2");
	// Lands in slot 1 of the omni list, behind the material that SetUp named "omni" in slot 0.
	ASSERT_TRUE(m_pLayer->AddNewLightTypeMaterial(second, oSLightType::Omni));
	second->GetMaterial()->m_uAlphaMode = oCMaterial::AlphaMode::Blend;
	uint8_t const slots[] = {0, 1, 0, 9};
	for (unsigned i = 0; i < 4; ++i)
	{
		oC3dOmniLight& light = Place<oC3dOmniLight>(oCVec3(float(i), 0.f, 0.f));
		light.m_fRange = 2.f;
		light.m_u8MaterialSlot = slots[i];
	}
	// Sorted by index: 0, 0, 1, 9; the index past the list draws with slot 0.
	EXPECT_EQ(Frame(), (Lines{"Draw sphere omni", "Draw sphere omni", "Draw sphere omni2", "Draw sphere omni"}));
	// Slots 0 and 0 share the first bind and slot 1 takes the second. Index 9 falls back to the
	// material of slot 0 but is sorted behind slot 1, so that material has to be bound again.
	EXPECT_EQ(m_oModule.Lines("ApplyMaterial"), (Lines{"ApplyMaterial omni", "ApplyMaterial omni2", "ApplyMaterial omni"}))
		<< "two lights of one index bind their material once";
	Lines states = m_oModule.Lines("States");
	// Neighbouring repeats are removed because states may be applied several times in the same
	// mode: 3, 3, 1, 3 becomes 3, 1, 3, which leaves just the changes of mode.
	states.erase(std::unique(states.begin(), states.end()), states.end());
	EXPECT_EQ(states, (Lines{"States blend 3", "States blend 1", "States blend 3"})) << "the blended material switches to alpha for its light only";
}

TEST_F(DeferredPbrLightsLayer, TypeMappingsOfOverrideAndAdd)
{
	struct
	{
		bool m_bOverride;
		int m_iType;
		// The list expected to change. It differs from the type passed in for 7 alone, which an
		// override puts in the ambient list and an add in the directional one.
		unsigned m_uList;
		char const* m_szWhy;
	} const rows[] = {
		{true, 0, oSLightType::Ambient, "override 0: ambient"},
		{true, 1, oSLightType::Directional, "override 1: directional"},
		{true, 2, oSLightType::Spot, "override 2: spot"},
		{true, 3, oSLightType::Omni, "override 3: omni"},
		{true, 7, oSLightType::Ambient, "override of another type: ambient"},
		{false, 0, oSLightType::Ambient, "add 0: ambient"},
		{false, 1, oSLightType::Directional, "add 1: directional"},
		{false, 2, oSLightType::Spot, "add 2: spot"},
		{false, 3, oSLightType::Omni, "add 3: omni"},
		{false, 7, oSLightType::Directional, "add of another type: directional"},
	};
	for (auto const& row : rows)
	{
		// An ambient material serves for each list, since the test follows where the pointer goes
		// and not whether it suits the kind. The row's text becomes its name, by which the frame
		// at the end recognises it.
		oILightTypeMaterial* material = NewMaterial<oCGenPbrAmbLightTypeMaterial>(row.m_szWhy);
		// Read again for each row because the adds lengthen the lists; the directional list grows
		// twice, by type 1 and by type 7.
		unsigned const before = m_pLayer->GetLightTypeMaterials(row.m_uList).GetLength();
		if (row.m_bOverride)
		{
			ASSERT_TRUE(m_pLayer->OverrideDefaultLightTypeMaterial(material, row.m_iType)) << row.m_szWhy;
			EXPECT_EQ(m_pLayer->GetLightTypeMaterials(row.m_uList)[0], material) << row.m_szWhy;
			EXPECT_EQ(m_pLayer->GetLightTypeMaterials(row.m_uList).GetLength(), before) << row.m_szWhy;
		}
		else
		{
			ASSERT_TRUE(m_pLayer->AddNewLightTypeMaterial(material, row.m_iType)) << row.m_szWhy;
			EXPECT_EQ(m_pLayer->GetLightTypeMaterials(row.m_uList).GetLength(), before + 1) << row.m_szWhy;
			EXPECT_EQ(m_pLayer->GetLightTypeMaterials(row.m_uList).GetLast(), material) << row.m_szWhy;
		}
	}
	// Overriding slot 0 with itself would destroy the material it keeps.
	oILightTypeMaterial* kept = m_pLayer->GetLightTypeMaterials(oSLightType::Ambient)[0];
	// The three refused calls must leave the ambient slot as it was. The frame below shows this by
	// drawing with the material of the "override of another type" row, the last override to reach
	// that slot.
	EXPECT_FALSE(m_pLayer->OverrideDefaultLightTypeMaterial(kept, oSLightType::Ambient));
	EXPECT_FALSE(m_pLayer->OverrideDefaultLightTypeMaterial(nullptr, oSLightType::Ambient));
	EXPECT_FALSE(m_pLayer->AddNewLightTypeMaterial(nullptr, oSLightType::Omni));
	Place<oC3dAmbientLight>(oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(Frame(), Lines{"Draw quad override of another type: ambient"}) << "the kept material still draws";
}

TEST_F(DeferredPbrLightsLayer, FourCommonParametersCarryTheCameraAndInvProjIsTheViewMatrix)
{
	Place<oC3dAmbientLight>(oCVec3(0.f, 0.f, 0.f));
	Frame();
	// Looked at after the frame, because the layer fills the parameters in while it draws.
	oILightTypeMaterial const& amb = *m_pLayer->GetLightTypeMaterials(oSLightType::Ambient)[0];
	oCMatrix4 view;
	m_oCamera.ComputeViewMatrix(view);
	for (int r = 0; r < 4; ++r)
		ExpectRow(amb.m_pInvProj->m_tValue, r, view.GetRow(r), "u_InvProj holds the view matrix");
	// The inverse view is the eye's world transform: translation the eye.
	ExpectRow(amb.m_pInvView->m_tValue, 3, oCVec3(0.f, 0.f, -10.f), "u_InvView");
	EXPECT_NEAR(amb.m_pEyePos->m_tValue.m_fZ, -10.f, 1e-4f);
	// The inverse view-projection maps the centre of the near plane back to
	// the point 1 in front of the eye.
	oCVec3 const nearCentre = amb.m_pInvViewProj->m_tValue.TransformPointH(oCVec3(0.f, 0.f, -1.f));
	// The eye is at z = -10 and the near distance is 1 along +z, which gives -9.
	EXPECT_NEAR(nearCentre.m_fZ, -9.f, 1e-3f);
	EXPECT_NEAR(nearCentre.m_fX, 0.f, 1e-3f);
	Lines const applied = m_oModule.Lines("Apply 0:");
	ASSERT_FALSE(applied.empty());
	// A prefix test, so parameters after the intensity are left open. No light position stands
	// between the eye position and the colour, unlike in the omni light's set below.
	EXPECT_EQ(applied[0].rfind("Apply 0: u_InvViewProj u_InvProj u_InvView u_EyePos u_lightColor u_lightIntensity", 0), 0u) << applied[0];
}

// The bound program keeps what it was sent: within a material run only the
// first light sends the whole set, and the next frame starts whole again.
TEST_F(DeferredPbrLightsLayer, LaterLightsOfARunSendOnlyTheirLightParameters)
{
	for (unsigned i = 0; i < 3; ++i)
		Place<oC3dOmniLight>(oCVec3(float(i), 0.f, 0.f)).m_fRange = 2.f;
	std::string const whole = "Apply 0: u_InvViewProj u_InvProj u_InvView u_EyePos u_lightPosition u_lightColor u_lightIntensity u_lightRadius";
	for (int frame = 0; frame < 2; ++frame)
	{
		Frame();
		// The type material's uploads; the module's own view parameters aside.
		Lines applied;
		for (std::string const& line : m_oModule.Lines("Apply 0:"))
			if (line.find("u_light") != std::string::npos)
				applied.push_back(line);
		ASSERT_EQ(applied.size(), 3u) << "frame " << frame;
		// The first light is compared by prefix but the later ones by the whole line, so a single
		// camera parameter sent again for light 1 or 2 would fail.
		EXPECT_EQ(applied[0].rfind(whole, 0), 0u) << "frame " << frame << ": " << applied[0];
		for (unsigned i = 1; i < 3; ++i)
			EXPECT_EQ(applied[i], "Apply 0: u_lightPosition u_lightColor u_lightIntensity u_lightRadius") << "frame " << frame << " light " << i;
	}
}

TEST_F(DeferredPbrLightsLayer, OmniSphereScaledAtTheLightAndItsQuadFallback)
{
	// Along the view the light is 10 from the eye, so a sphere of radius 8 starts at 2, beyond the
	// near plane at 1, while one of 9.5 starts at 0.5. The near plane would then cut the front of
	// the sphere away, and the light is drawn as a quad instead.
	struct
	{
		float m_fRadius;
		char const* m_szDrawn;
		char const* m_szWhy;
	} const rows[] = {
		{8.f, "Draw sphere omni", "1 + 8 < 10: the near plane stays outside"},
		{9.5f, "Draw quad omni", "1 + 9.5 > 10: the near plane reaches in"},
	};
	// Raised to y = 1 so that the sphere's translation differs from the zero translation expected
	// for the quad.
	oC3dOmniLight& light = Place<oC3dOmniLight>(oCVec3(0.f, 1.f, 0.f));
	for (auto const& row : rows)
	{
		light.m_fRange = row.m_fRadius;
		EXPECT_EQ(Frame(), Lines{row.m_szDrawn}) << row.m_szWhy;
		ASSERT_EQ(m_oModule.m_am4Worlds.size(), 1u);
		oCMatrix4 const& world = m_oModule.m_am4Worlds[0];
		bool const sphere = std::string(row.m_szDrawn).find("sphere") != std::string::npos;
		// The sphere carries its radius as scale and the light's position in row 3; the quad is
		// expected to have an identity world matrix.
		float const s = sphere ? row.m_fRadius : 1.f;
		ExpectRow(world, 0, oCVec3(s, 0.f, 0.f), row.m_szWhy);
		ExpectRow(world, 2, oCVec3(0.f, 0.f, s), row.m_szWhy);
		ExpectRow(world, 3, sphere ? oCVec3(0.f, 1.f, 0.f) : oCVec3(0.f, 0.f, 0.f), row.m_szWhy);
		EXPECT_TRUE(m_oModule.m_bLastDrawnWithContext);
		// The quad's corners land on GL's near clip plane (window depth 0),
		// so the less test against the geometry buffer keeps every surface;
		// the sphere goes through the camera.
		ASSERT_EQ(m_oModule.m_am4ViewProjections.size(), 1u);
		oCMatrix4 const& vp = m_oModule.m_am4ViewProjections[0];
		if (sphere)
		{
			oCMatrix4 view, projection, camera;
			m_oCamera.ComputeViewMatrix(view);
			m_oCamera.ComputeProjectionMatrix(m_oView.GetSize(), projection, true, false);
			camera.Mul(projection, view);
			for (int r = 0; r < 4; ++r)
				ExpectRow(vp, r, camera.GetRow(r), row.m_szWhy);
			continue;
		}
		for (oCVec3 const& corner : {oCVec3(-1.f, -1.f, 0.f), oCVec3(1.f, 1.f, 0.f)})
		{
			oCVec3 const clip = vp.TransformPoint(corner);
			// The point is not yet divided by w, so w is worked out here from the fourth column,
			// with the corner taken as a row vector. The term of row 2 is left out because both
			// corners have z = 0.
			float const w = corner.m_fX * vp.m_af[0][3] + corner.m_fY * vp.m_af[1][3] + vp.m_af[3][3];
			EXPECT_NEAR(clip.m_fX / w, corner.m_fX, 1e-6f) << row.m_szWhy;
			EXPECT_NEAR(clip.m_fY / w, corner.m_fY, 1e-6f) << row.m_szWhy;
			EXPECT_NEAR(clip.m_fZ / w, -1.f, 1e-4f) << row.m_szWhy;
			// Has to lie strictly inside, though within 1e-4 of the plane: a corner that rounding
			// pushed below -1 would be clipped and the light lost.
			EXPECT_GT(clip.m_fZ / w, -1.f) << "inside the clip volume";
		}
	}
}

TEST_F(DeferredPbrLightsLayer, ExtentBoxDirectionalIsAScaledRotatedBoxUntilTheNearPlaneReachesIt)
{
	oC3dDirectionalLight& sun = Place<oC3dDirectionalLight>(oCVec3(0.f, 0.f, 5.f));
	sun.m_bBounded = true;
	// The box volume runs from -0.5 to 0.5 in x and y and from 0 to 1 in z. Scaled by 4, 6 and 20
	// it is 4 wide, 6 high and reaches 20 from the light; m_fNear does not shorten it to 19.
	sun.SetExtent(oCVec2(4.f, 6.f));
	sun.m_fNear = 1.f;
	sun.m_fFar = 20.f;
	// A quarter turn about y: the light's third axis lies along world x.
	oCQuaternion turn;
	turn.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), 1.5707964f);
	sun.SetRotation(turn);
	EXPECT_EQ(Frame(), Lines{"Draw box dir"}) << "the box's nearest corner is 8 in front of the eye";
	ASSERT_EQ(m_oModule.m_am4Worlds.size(), 1u);
	oCMatrix4 const& world = m_oModule.m_am4Worlds[0];
	oCVec3 const x = world.GetRow(0), y = world.GetRow(1), z = world.GetRow(2);
	// The sign depends on the direction of the turn and does not matter for a symmetric width;
	// what counts is the axis and the length.
	EXPECT_NEAR(std::fabs(x.m_fZ), 4.f, 1e-4f) << "width along world z";
	EXPECT_NEAR(x.m_fX, 0.f, 1e-4f);
	ExpectRow(world, 1, oCVec3(0.f, 6.f, 0.f), "height along y");
	EXPECT_NEAR(std::fabs(z.m_fX), 20.f, 1e-4f) << "depth (the far distance) along world x";
	EXPECT_NEAR(z.m_fZ, 0.f, 1e-4f);
	ExpectRow(world, 3, oCVec3(0.f, 0.f, 5.f), "at the light");
	(void)y;

	sun.m_bUseRangeAsDepth = true;
	sun.m_fRange = 7.f;
	// The draw line is not needed here; what is checked is that the depth changes from 20 to 7.
	Frame();
	ASSERT_EQ(m_oModule.m_am4Worlds.size(), 1u);
	EXPECT_NEAR(std::fabs(m_oModule.m_am4Worlds[0].GetRow(2).m_fX), 7.f, 1e-4f) << "depth from the radius";

	// The eye at z = 4 looking along +z: the box's corner at z = 3 is behind the near plane.
	m_oCamera.SetPosition(oCVec3(0.f, 0.f, 4.f));
	// The near plane is at 4 + 1 = 5. The box is 4 wide around z = 5, from 3 to 7, so the plane
	// cuts through it and the part on the eye's side would be clipped.
	m_oCamera.SetTarget(oCVec3(0.f, 0.f, 10.f));
	EXPECT_EQ(Frame(), Lines{"Draw quad dir"});
	sun.m_bBounded = false;
	// The camera goes back outside as well, so the quad expected next is due to the missing extent
	// box and not to the near plane.
	m_oCamera.SetPosition(oCVec3(0.f, 0.f, -10.f));
	m_oCamera.SetTarget(oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(Frame(), Lines{"Draw quad dir"}) << "without an extent box: always a quad";
}

TEST_F(DeferredPbrLightsLayer, DegenerateViewDirectionMeasuresAlongZ)
{
	// The eye on its own target: the direction counts as (0, 0, 1).
	m_oCamera.SetPosition(oCVec3(0.f, 0.f, -10.f));
	// Target minus position is then the zero vector, which has no direction and cannot be
	// normalised without dividing by zero.
	m_oCamera.SetTarget(oCVec3(0.f, 0.f, -10.f));
	Place<oC3dAmbientLight>(oCVec3(0.f, 0.f, 0.f));
	Lines const drawn = Frame();
	EXPECT_EQ(drawn, Lines{"Draw quad amb"});
	oILightTypeMaterial const& amb = *m_pLayer->GetLightTypeMaterials(oSLightType::Ambient)[0];
	for (int r = 0; r < 4; ++r)
	{
		// This matrix depends on all of the camera's axes, so a NaN from a failed normalisation
		// would show up in it.
		oCVec3 const row = amb.m_pInvViewProj->m_tValue.GetRow(r);
		EXPECT_TRUE(std::isfinite(row.m_fX) && std::isfinite(row.m_fY) && std::isfinite(row.m_fZ)) << "row " << r;
	}
}

TEST_F(DeferredPbrLightsLayer, DirectionalsByPriorityAndListsKeepTheirStorage)
{
	// The field is an unsigned byte that has to be ordered as a signed one: -3 is stored as 253
	// and would come last if compared unsigned.
	int8_t const priorities[] = {5, -3, 0};
	for (int8_t p : priorities)
		Place<oC3dDirectionalLight>(oCVec3(0.f, 0.f, 0.f)).m_u8Priority = uint8_t(p);
	for (int i = 0; i < 4; ++i)
		Place<oC3dOmniLight>(oCVec3(float(i), 0.f, 0.f)).m_fRange = 1.f;
	Frame();
	oCTVector<oSLightRenderSettings> const& list = m_pLayer->GetLightList(oSLightType::Directional);
	ASSERT_EQ(list.GetLength(), 3u);
	EXPECT_EQ(int8_t(list[0].m_u8Priority), -3) << "smaller first, signed";
	EXPECT_EQ(int8_t(list[1].m_u8Priority), 0);
	EXPECT_EQ(int8_t(list[2].m_u8Priority), 5);
	// Taken after the first frame, when the list has already grown to four lights. The same
	// address after the second frame means that the list was emptied without giving up its memory.
	oSLightRenderSettings const* storage = m_pLayer->GetLightList(oSLightType::Omni).GetData();
	Frame();
	EXPECT_EQ(m_pLayer->GetLightList(oSLightType::Omni).GetData(), storage) << "refilled in place";
	EXPECT_EQ(m_pLayer->GetLightList(oSLightType::Omni).GetLength(), 4u);
}

TEST_F(DeferredPbrLightsLayer, VolumesAreTheUnitSphereAndTheUnitDepthBox)
{
	struct
	{
		oCMeshBuffer* m_pBuffer;
		oCVec3 m_v3Min, m_v3Max;
		char const* m_szWhy;
	} const rows[] = {
		{m_pLayer->GetSphereVolume(), oCVec3(-1.f, -1.f, -1.f), oCVec3(1.f, 1.f, 1.f), "radius 1 at the origin"},
		{m_pLayer->GetBoxVolume(), oCVec3(-0.5f, -0.5f, 0.f), oCVec3(0.5f, 0.5f, 1.f), "from the light's plane to depth 1"},
	};
	for (auto const& row : rows)
	{
		ASSERT_NE(row.m_pBuffer, nullptr) << row.m_szWhy;
		ASSERT_EQ(row.m_pBuffer->GetMeshes().GetMeshes().GetLength(), 1u) << row.m_szWhy;
		oSTriangleMesh const& mesh = *row.m_pBuffer->GetMeshes().GetMeshes()[0];
		ASSERT_GT(mesh.GetNbTriangles(), 0u) << row.m_szWhy;
		// Starts from a real vertex and not from zero, which would hide a mesh that lies wholly to
		// one side of the origin. The check for triangles above comes before this first access.
		oCVec3 lo = mesh.m_aVertices[0].m_v3Position, hi = lo;
		for (oSVertex const& v : mesh.m_aVertices)
		{
			lo = oCVec3(std::fmin(lo.m_fX, v.m_v3Position.m_fX), std::fmin(lo.m_fY, v.m_v3Position.m_fY), std::fmin(lo.m_fZ, v.m_v3Position.m_fZ));
			hi = oCVec3(std::fmax(hi.m_fX, v.m_v3Position.m_fX), std::fmax(hi.m_fY, v.m_v3Position.m_fY), std::fmax(hi.m_fZ, v.m_v3Position.m_fZ));
			EXPECT_NEAR(v.m_v3Normal.Dot(v.m_v3Normal), 1.f, 1e-3f) << row.m_szWhy << ": normals generated";
			if (row.m_pBuffer == m_pLayer->GetSphereVolume())
			{
				EXPECT_NEAR(v.m_v3Position.Dot(v.m_v3Position), 1.f, 1e-4f) << "every vertex on the unit sphere";
			}
		}
		// The tessellated sphere's extremes in x and z fall between its segments.
		if (row.m_pBuffer == m_pLayer->GetSphereVolume())
		{
			// The poles lie on the y axis and are real vertices, so the extremes are exact in this
			// direction.
			EXPECT_NEAR(lo.m_fY, -1.f, 1e-4f) << "a pole at -1";
			EXPECT_NEAR(hi.m_fY, 1.f, 1e-4f) << "a pole at 1";
			continue;
		}
		EXPECT_NEAR(lo.m_fX, row.m_v3Min.m_fX, 1e-4f) << row.m_szWhy;
		// The box has to start at z = 0 because it is placed at the light and scaled by the depth:
		// a depth of 20 then covers 0 to 20 in front of the light, where a centred box would cover
		// -10 to 10.
		EXPECT_NEAR(lo.m_fZ, row.m_v3Min.m_fZ, 1e-4f) << row.m_szWhy;
		EXPECT_NEAR(hi.m_fY, row.m_v3Max.m_fY, 1e-4f) << row.m_szWhy;
		EXPECT_NEAR(hi.m_fZ, row.m_v3Max.m_fZ, 1e-4f) << row.m_szWhy;
	}
}

TEST_F(DeferredPbrLightsLayer, CustomLightMaterialDrawsInsteadOfTheTypeMaterial)
{
	oCTResourcePtr<oCMaterial> custom = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	custom->m_pShader = m_pShader;
	m_oModule.Name(*custom, "custom");
	Place<oC3dSpotLight>(oCVec3(0.f, 0.f, 0.f)).SetLightMaterial(custom.Get());
	Place<oC3dSpotLight>(oCVec3(1.f, 0.f, 0.f));
	Lines const drawn = Frame();
	ASSERT_EQ(drawn.size(), 2u);
	// One slot, two materials: sorted by address, each bound for its own light.
	EXPECT_NE(drawn[0], drawn[1]);
	// The order of two addresses can change from run to run, so the materials are counted and not
	// expected at a position.
	EXPECT_EQ(m_oModule.Count("ApplyMaterial custom"), 1);
	EXPECT_EQ(m_oModule.Count("ApplyMaterial spot"), 1);
	EXPECT_EQ(m_oModule.Count("Draw quad custom"), 1);
	EXPECT_EQ(m_oModule.Count("Bind"), 2);
	// `custom` ends with this test body, while the graph and its lights last until the fixture
	// goes, so the lights let go of the material first. They are reached through the graph's list
	// because the references from Place were not kept.
	m_oGraph.GrabSpotLights().GetFirst()->SetLightMaterial(nullptr);
	oC3dSpotLight* second = oCTNodeList<oC3dSpotLight>::GetNext(m_oGraph.GrabSpotLights().GetFirst());
	second->SetLightMaterial(nullptr);
}
