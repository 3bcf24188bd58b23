// Grass without a GL context: the field settings (defaults, clamps, stored
// forms), the stand-alone field (placement, fall-off, seeds, the ground in
// a Bullet world, boxes, shader parameters, wind, the top view), the blade
// placement on height-map tiles and the grass tiled generator (split count,
// masks, shader parameters, the per-frame parameters of a pipeline).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Basis/oCamera.h"
#include "Basis/oWeatherSceneContext.h"
#include "Game/Look/oMainViewPipeline.h"
#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Game/Terrain/oGrassField.h"
#include "Game/Terrain/oHmGrassTiledGenerator.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/oRenderModule.h"
#include "PhysicsGame/PhysicsScene.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Spatial/oTriangleMesh.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestSerialization.h"
#include "HmTestTerrain.h"

// The grass generator with a material instance of the test's.
class oCTestGrassKind : public oCHeightMapGrassTiledGenerator
{
	// This macro declares the StaticConstructor and the class id that the definition and the
	// registration below rely on, so the three belong together.
	oREFLECTED_VIRTUAL_CLASS(oCTestGrassKind, oCHeightMapGrassTiledGenerator, 0x7E5A0020)
public:
	// Puts a material where GetMaterialInstance(0) finds it, so the per-frame update can run
	// without a rendered tile. Passing null lets the material go again, which the caller does
	// before the terrain leaves its level.
	void SetInstanceForTest(oCMaterial* material) { m_pMaterialInstance = oCTResourcePtr<oCMaterial>(material); }
};

void oCTestGrassKind::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCTestGrassKind)

namespace
{
	template <class T>
	T const* oGrassParam(oCShaderParamSet const& set, char const* name)
	{
		// The cast is unchecked: T has to be the class the parameter was added as. Callers
		// dereference the result at once, so the name has to be present in the set too.
		return static_cast<T const*>(set._FindParam(oCGfxId(name)));
	}

	// Copies the positions in vertex order. The copy outlives a rebuild of the mesh, so two builds
	// can be compared exactly, order included.
	std::vector<oCVec3> oPositions(oSTriangleMesh const& mesh)
	{
		std::vector<oCVec3> out;
		for (oSVertex const& v : mesh.m_aVertices)
			out.push_back(v.m_v3Position);
		return out;
	}

	// Needs a built mesh buffer, so call it only after Update or _BuildMeshBuffer. Fetch it again
	// after each build rather than keeping the reference.
	oSTriangleMesh const& oFieldMesh(oCGrassField const& field) { return field.GetMeshBuffer()->GetMeshes().GetSingle(); }

	class GrassField : public ::testing::Test
	{
	protected:
		// A failed ASSERT leaves a test before its own clean-up, so the finder, which is global
		// and leads to a pipeline on that test's stack, is reset here as well.
		void TearDown() override
		{
			oSetMainViewPipelineFinder(nullptr);
			oFlushGraphicLibraries();
			g_oGeometryLibrary.Clear();
			g_oMeshLibrary.Clear();
		}
	};

	// A pipeline of view layers named as the game's, each with a camera
	// and a colour target of its own; the pipeline owns the layers it holds.
	struct oSGrassPipeline
	{
		// Both layers are allocated and set up in either case. With withBase false the base layer
		// never enters the pipeline, and the destructor has to delete it.
		explicit oSGrassPipeline(bool withBase) : m_oTop(*new oCViewRenderLayer), m_oBase(*new oCViewRenderLayer)
		{
			m_oTop.SetName(oCTStrLiteral<char>("Top View Layer"));
			m_oTop.CreateColorOnlyRt(oCUInt2(64, 64), oSTexturePixelFormat::RGBA8, 1);
			m_oTopCamera.SetPosition(oCVec3(0.f, 50.f, 0.f));
			// The target lies 0.1 off the point straight below the camera, which keeps the view
			// direction from being exactly vertical.
			m_oTopCamera.SetLookAt(oCVec3(0.f, 0.f, 0.1f));
			m_oTop.SetCamera(&m_oTopCamera);
			m_oPipeline.AddLayer(m_oTop);
			m_oBase.SetName(oCTStrLiteral<char>("Base Layer"));
			m_oBase.CreateColorOnlyRt(oCUInt2(320, 240), oSTexturePixelFormat::RGBA8, 1);
			m_oCamera.SetPosition(oCVec3(3.f, 4.f, 5.f));
			m_oBase.SetCamera(&m_oCamera);
			if (withBase)
				m_oPipeline.AddLayer(m_oBase);
		}
		~oSGrassPipeline()
		{
			// Asks the pipeline instead of remembering withBase, because a test may have removed
			// the base layer since. The question has to come before ClearLayers: afterwards the
			// name would never be found and a layer already deleted would be deleted a second
			// time.
			if (!m_oPipeline.FindLayerByName(oCTStrLiteral<char>("Base Layer")))
				delete &m_oBase;
			m_oPipeline.ClearLayers();
		}
		// The size has to be that of the layer's colour target (64 x 64 for the top view, 320 x
		// 240 for the base), since the projection depends on it and the results are compared for
		// exact equality.
		oCMatrix4 ViewProj(oCCamera const& camera, oCUInt2 const& size) const
		{
			oCMatrix4 m;
			camera.ComputeViewProjectionMatrix(size, m, false, false);
			return m;
		}

		oCViewRenderLayer& m_oTop;
		oCViewRenderLayer& m_oBase;
		oCCamera m_oTopCamera, m_oCamera;
		// Declared after the cameras and so destroyed before them; the layers it holds point at
		// those cameras.
		oCRenderPipeline m_oPipeline;
	};
	// The finder is a plain function that can carry no state, so the pipeline reaches it through
	// this pointer. It owns nothing, and a test that sets it clears it while its pipeline still
	// exists.
	oSGrassPipeline* s_pGrassPipeline = nullptr;
	oCRenderPipeline* oGrassPipeline() { return s_pGrassPipeline ? &s_pGrassPipeline->m_oPipeline : nullptr; }
} // namespace

// --- settings ---------------------------------------------------------------------------------

TEST_F(GrassField, SettingsDefaultsClampsAndStoredForms)
{
	oCGrassFieldSettings s;
	EXPECT_EQ(s.GetPositioning(), oSGrassPositioning::Default);
	EXPECT_EQ(s.GetFalloffType(), oSFallOff::None);
	EXPECT_EQ(s.GetPositionMax(), oCVec2(1.f, 1.f));
	EXPECT_EQ(s.GetDensity(), 16.f);
	// The default ramp falls in a straight line from 1 to 0, so a quarter of the way along it
	// gives 1 - 0.25 = 0.75.
	EXPECT_EQ(s.GetFalloffRamp().EvalAt(0.f), 1.f);
	EXPECT_EQ(s.GetFalloffRamp().EvalAt(1.f), 0.f);
	EXPECT_EQ(s.GetFalloffRamp().EvalAt(0.25f), 0.75f);
	EXPECT_STREQ(oSGrassPositioning::GetLabel(1), "Stick to ground");
	EXPECT_STREQ(oSFallOff::GetLabel(2), "Distance From Edge");
	// Only the values 0 to 2 have labels; the first one past the end gives null.
	EXPECT_EQ(oSFallOff::GetLabel(3), nullptr);

	s.SetPositionMin(oCVec2(5.f, 5.f));
	EXPECT_EQ(s.GetPositionMin(), oCVec2(1.f, 1.f)) << "not past the maximum";
	s.SetPositionMin(oCVec2(-2.f, 0.5f));
	// The limits act on each axis by itself: x = -4 is below the minimum of -2 and becomes -2,
	// while y = 3 is above 0.5 and stays. The rectangle is left with no width, which is allowed.
	s.SetPositionMax(oCVec2(-4.f, 3.f));
	EXPECT_EQ(s.GetPositionMin(), oCVec2(-2.f, 0.5f));
	EXPECT_EQ(s.GetPositionMax(), oCVec2(-2.f, 3.f)) << "not below the minimum";

	for (bool binary : {false, true})
	{
		oCGrassFieldSettings a;
		a.SetPositioning(oSGrassPositioning::StickToGround);
		a.SetFalloffType(oSFallOff::DistanceFromCenter);
		a.SetPositionMax(oCVec2(4.f, 6.f));
		a.SetDensity(2.5f);
		a.SetRandSeed(77);
		// The default ramp would give 0.5 at this place, so reading back 0.9 shows that the key
		// itself was stored and not just a fresh ramp.
		a.GrabFalloffRamp().SetOrInsertAt(0.5f, 0.9f);
		oCGrassFieldSettings b;
		ASSERT_TRUE(oTestLoadObject(b, oTestSaveObject(a, binary), binary));
		EXPECT_EQ(b.GetPositioning(), oSGrassPositioning::StickToGround);
		EXPECT_EQ(b.GetFalloffType(), oSFallOff::DistanceFromCenter);
		EXPECT_EQ(b.GetPositionMax(), oCVec2(4.f, 6.f));
		EXPECT_EQ(b.GetDensity(), 2.5f);
		EXPECT_EQ(b.GetRandSeed(), 77u);
		EXPECT_FLOAT_EQ(b.GetFalloffRamp().EvalAt(0.5f), 0.9f);
		EXPECT_EQ(b.GetFalloffRamp().GetValidRangeMax(), 1.f);
	}
	oCGrassFieldSettings old;
	ASSERT_TRUE(oTestLoadObject(old, oTestReadFile(TARN_TEST_DATA "/GrassFieldSettings.m0.ot"), false));
	EXPECT_EQ(old.GetPositioning(), oSGrassPositioning::StickToGround);
	EXPECT_EQ(old.GetPositionMin(), oCVec2(-1.f, -2.f));
	EXPECT_EQ(old.GetPositionMax(), oCVec2(3.f, 4.f));
	EXPECT_EQ(old.GetDensity(), 8.f);
	EXPECT_EQ(old.GetRandSeed(), 9u);
	EXPECT_EQ(old.GetFalloffType(), oSFallOff::None) << "minor 0 stores neither ramp nor type";
	// With no ramp in the file the default one remains, and halfway along it gives 0.5.
	EXPECT_EQ(old.GetFalloffRamp().EvalAt(0.5f), 0.5f);
}

// --- the field --------------------------------------------------------------------------------

// ⌊area × density⌋ candidates, none without area or for not a number, cut
// at the named limit.
TEST_F(GrassField, CandidateCounts)
{
	// Worked rows: 2.5 x 3 = 7.5 is cut to 7, and -4 x 2 = -8 gives none. 1e9 x 16 is more than 32
	// bits can hold, and converting such a float directly would be undefined, so the limit has to
	// be the answer, with the clipped flag set.
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct
	{
		float m_fArea, m_fDensity;
		uint32_t m_uCount;
		bool m_bClipped;
	} const cases[] = {
		{1.f, 16.f, 16, false},
		{2.5f, 3.f, 7, false},
		{0.f, 16.f, 0, false},
		{1.f, nan, 0, false},
		{-4.f, 2.f, 0, false},
		{1e9f, 16.f, uint32_t(oCGrassField::c_uMaxCandidates), true},
	};
	for (auto const& c : cases)
	{
		bool clipped = false;
		EXPECT_EQ(oCGrassField::ComputeCandidateCount(c.m_fArea, c.m_fDensity, clipped), c.m_uCount) << c.m_fArea << " x " << c.m_fDensity;
		EXPECT_EQ(clipped, c.m_bClipped);
	}
}

// The default ramp: the centre always kept, an edge never ("Distance From
// Edge"), a corner never ("Distance From Center").
TEST_F(GrassField, FalloffWeights)
{
	// The rectangle runs from 0 to 4 and from 0 to 6, with its centre at (2, 3). The point (1, 3)
	// lies 1 from the left edge, half of the 2 between edge and centre, so its weight is 0.5. The
	// corner (4, 0) weighs 0 by distance from the centre but 1 without a fall-off.
	struct
	{
		oSFallOff::EType m_eType;
		oCVec2 m_v2Point;
		float m_fWeight;
		char const* m_szWhy;
	} const cases[] = {
		{oSFallOff::DistanceFromEdge, oCVec2(2.f, 3.f), 1.f, "edge: the centre"},
		{oSFallOff::DistanceFromEdge, oCVec2(0.f, 3.f), 0.f, "edge: on the left edge"},
		{oSFallOff::DistanceFromEdge, oCVec2(2.f, 6.f), 0.f, "edge: on the far edge"},
		{oSFallOff::DistanceFromEdge, oCVec2(1.f, 3.f), 0.5f, "edge: halfway"},
		{oSFallOff::DistanceFromCenter, oCVec2(2.f, 3.f), 1.f, "centre: the centre"},
		{oSFallOff::DistanceFromCenter, oCVec2(4.f, 0.f), 0.f, "centre: a corner"},
		{oSFallOff::None, oCVec2(4.f, 0.f), 1.f, "none: everywhere"},
	};
	oCGrassFieldSettings s;
	s.SetPositionMax(oCVec2(4.f, 6.f));
	for (auto const& c : cases)
	{
		s.SetFalloffType(c.m_eType);
		EXPECT_NEAR(oCGrassField::ComputeFalloffWeight(s, c.m_v2Point), c.m_fWeight, 1e-6f) << c.m_szWhy;
	}
}

// Defaults give 16 blades; equal seeds equal blades; a rectangle without
// area none; the parameters start at their values; setters reach them.
TEST_F(GrassField, BladesParametersAndWind)
{
	// The scene is declared before the field because the field puts a node into it; the scene then
	// outlives the field.
	oCSceneRunner run;
	oCGrassField field;
	field.Init(run.GrabScene());
	ASSERT_NE(field.GetNode(), nullptr);
	// Init makes the node and the ten parameters but leaves the blades to the first Update, so
	// there is no mesh to look at yet.
	EXPECT_TRUE(field.IsRebuildPending());
	// A reference to the field's own set, not a copy, so the later checks see what the setters
	// write.
	oCShaderParamSet const& params = field.GetOverride().m_oVxParams;
	EXPECT_EQ(params.GetParamCount(), 10u);
	EXPECT_EQ(oGrassParam<oCFloatShaderParam>(params, "_grassHeight")->m_tValue, 1.f);
	EXPECT_EQ(oGrassParam<oCFloatShaderParam>(params, "_grassWidthRatio")->m_tValue, 0.1f);
	EXPECT_EQ(oGrassParam<oCFloatShaderParam>(params, "_grassHeightNoiseRatio")->m_tValue, 1.f);
	EXPECT_EQ(oGrassParam<oCIntShaderParam>(params, "_grassNbQuad")->m_tValue, 1);
	EXPECT_FALSE(oGrassParam<oCBoolShaderParam>(params, "_grassCameraOriented")->m_tValue);
	EXPECT_EQ(oGrassParam<oCFloatShaderParam>(params, "_windForce")->m_tValue, 0.f);
	EXPECT_EQ(oGrassParam<oCMatrix4ShaderParam>(params, "_topViewProjMat")->m_tValue, oCMatrix4::Identity);

	oCGrassFieldSettings s;
	field.Update(s);
	EXPECT_EQ(oFieldMesh(field).GetNbVertices(), 16u) << "1 x 1 at 16";
	// A blade is a single vertex and the mesh holds no triangles, which is why vertex counts serve
	// as blade counts throughout.
	EXPECT_EQ(oFieldMesh(field).GetNbTriangles(), 0u);
	EXPECT_EQ(field.GetLocalBox().m_v3Max, oCVec3(1.f, 1.f, 1.f));
	std::vector<oCVec3> const first = oPositions(oFieldMesh(field));
	field._BuildMeshBuffer(s);
	EXPECT_EQ(oPositions(oFieldMesh(field)), first) << "the same seed, the same blades";
	s.SetRandSeed(5);
	field._BuildMeshBuffer(s);
	EXPECT_NE(oPositions(oFieldMesh(field)), first);
	s.SetPositionMax(oCVec2(0.f, 1.f));
	field._BuildMeshBuffer(s);
	EXPECT_EQ(oFieldMesh(field).GetNbVertices(), 0u) << "no area, no blade";

	field.SetMaxHeight(0.5f);
	// The box is derived from the blade height, so a new height has to mark it for recomputing.
	EXPECT_TRUE(field.IsBoxDirty());
	field.SetNbQuad(3);
	field.SetCameraOriented(true);
	EXPECT_EQ(oGrassParam<oCFloatShaderParam>(params, "_grassHeight")->m_tValue, 0.5f);
	EXPECT_EQ(oGrassParam<oCIntShaderParam>(params, "_grassNbQuad")->m_tValue, 3);
	EXPECT_TRUE(oGrassParam<oCBoolShaderParam>(params, "_grassCameraOriented")->m_tValue);

	// (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). A length of 0.001 is left as it is rather
	// than blown up to 1. One component that is not a number clears the whole direction and the
	// force, so that it cannot reach the shader.
	struct
	{
		oCVec3 m_v3Direction;
		float m_fForce;
		oCVec3 m_v3Expected;
		float m_fExpectedForce;
		char const* m_szWhy;
	} const winds[] = {
		{oCVec3(3.f, 0.f, 4.f), 0.5f, oCVec3(0.6f, 0.f, 0.8f), 0.5f, "normalised"},
		{oCVec3(1e-3f, 0.f, 0.f), 0.5f, oCVec3(1e-3f, 0.f, 0.f), 0.5f, "too short to normalise"},
		{oCVec3(std::nanf(""), 0.f, 1.f), 0.5f, oCVec3(0.f, 0.f, 0.f), 0.f, "not a number: still"},
	};
	for (auto const& w : winds)
	{
		field.UpdateWindShaderParams(w.m_v3Direction, w.m_fForce, 2.f);
		oCVec3 const d = oGrassParam<oCVec3ShaderParam>(params, "_windDirection")->m_tValue;
		EXPECT_NEAR(d.m_fX, w.m_v3Expected.m_fX, 1e-6f) << w.m_szWhy;
		EXPECT_NEAR(d.m_fZ, w.m_v3Expected.m_fZ, 1e-6f) << w.m_szWhy;
		EXPECT_EQ(oGrassParam<oCFloatShaderParam>(params, "_windForce")->m_tValue, w.m_fExpectedForce) << w.m_szWhy;
	}

	// The top view: the main view's "Top View Layer" target, when it has one.
	field.UpdateTopViewTextureShaderParam();
	EXPECT_EQ(oGrassParam<oCTextureShaderParam>(params, "_collisionMap")->m_tValue.Get(), nullptr) << "no main view";
	// The base layer is left out: the collision map needs only the top view layer.
	oSGrassPipeline pipeline(false);
	s_pGrassPipeline = &pipeline;
	oSetMainViewPipelineFinder(&oGrassPipeline);
	field.UpdateTopViewTextureShaderParam();
	// Compares the texture pointers: the parameter has to hold the layer's own colour target and
	// not a copy.
	EXPECT_EQ(oGrassParam<oCTextureShaderParam>(params, "_collisionMap")->m_tValue.Get(), pipeline.m_oTop.GetRenderTarget()->GetColor(0).Get());
	oSetMainViewPipelineFinder(nullptr);
	s_pGrassPipeline = nullptr;

	// Deinit empties the parameter set that params refers to, so values have to be looked up
	// before this call.
	field.Deinit();
	EXPECT_EQ(field.GetNode(), nullptr);
	EXPECT_EQ(field.GetOverride().m_oVxParams.GetParamCount(), 0u);
}

// On the ground: each blade on the first hit below it, the height range and
// the largest drop from the first hit, the box around them.
TEST_F(GrassField, BladesStickToTheGround)
{
	// In the second row the floors at -2 and -5 lie 3 apart, which is the range, and the deeper
	// one lies 5 below the field, which is the drop.
	struct
	{
		float m_fLeftTop, m_fRightTop, m_fRange, m_fDrop;
		char const* m_szWhy;
	} const cases[] = {
		{-2.f, -2.f, 0.f, 2.f, "a floor at -2"},
		{-2.f, -5.f, 3.f, 5.f, "two floors below 0: the range from the first hit"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCPhysicsScene scene;
		// The sizes are half extents: a box with its centre at top - 1 has its surface at top.
		// With centres at x = -10 and x = 10 the two boxes meet at x = 0, where the expected
		// height changes.
		oIStaticBox* left = scene.World().CreateStaticBox(oCPhysicFilter::DefaultStatic, oCVec3(10.f, 1.f, 10.f), {});
		oIStaticBox* right = scene.World().CreateStaticBox(oCPhysicFilter::DefaultStatic, oCVec3(10.f, 1.f, 10.f), {});
		left->SetPosition(oCVec3(-10.f, c.m_fLeftTop - 1.f, 0.f));
		right->SetPosition(oCVec3(10.f, c.m_fRightTop - 1.f, 0.f));
		// The floors have to stand in place before Update, because the blades look for the ground
		// while they are built.
		left->Activate(true);
		right->Activate(true);
		oCGrassField field;
		field.Init(scene.Scene());
		oCGrassFieldSettings s;
		s.SetPositioning(oSGrassPositioning::StickToGround);
		s.SetPositionMin(oCVec2(-2.f, -2.f));
		s.SetPositionMax(oCVec2(2.f, 2.f));
		s.SetDensity(4.f);
		field.Update(s);
		// 4 x 4 square units at a density of 4 make 64 candidates. All of them are kept: there is
		// ground under each one and no fall-off is set.
		ASSERT_EQ(oFieldMesh(field).GetNbVertices(), 64u);
		for (oSVertex const& v : oFieldMesh(field).m_aVertices)
			EXPECT_NEAR(v.m_v3Position.m_fY, v.m_v3Position.m_fX < 0.f ? c.m_fLeftTop : c.m_fRightTop, 1e-4f);
		EXPECT_NEAR(field.GetGroundHeightRange(), c.m_fRange, 1e-4f);
		EXPECT_NEAR(field.GetLargestDrop(), c.m_fDrop, 1e-4f);
		EXPECT_NEAR(field.GetLocalBox().m_v3Min.m_fY, -c.m_fDrop, 1e-4f);
		// Both rows end at -1: 1 + 0 - 2 and 1 + 3 - 5. That is one blade height above the higher
		// floor at -2.
		EXPECT_NEAR(field.GetLocalBox().m_v3Max.m_fY, 1.f + c.m_fRange - c.m_fDrop, 1e-4f) << "h - drop, h = height + range";
		EXPECT_EQ(field.GetMeshBuffer()->GetBBox().m_v3Min.m_fY, field.GetLocalBox().m_v3Min.m_fY);
		field.Deinit();
		scene.World().DestroyStaticBox(*left);
		scene.World().DestroyStaticBox(*right);
	}
}

// --- blades of a height-map tile ----------------------------------------------------------------

// A tile's blades sit on the heights, face up the slope, repeat for the
// same seed and tile, and follow the mask: none for a zero mask or none.
TEST_F(GrassField, TileBladesOnTheHeightsUnderTheMask)
{
	for (unsigned char mask : {255, 0})
	{
		oCBasicHeightMapGo hm;
		// The generators' mask selectors: the terrain's byte layer, and none.
		oCHeightMapGrassTiledGenerator* owner = oHmNewOwned<oCHeightMapGrassTiledGenerator>();
		// Layer 2 holds the mask bytes that the fill writes. The second generator asks for layer
		// 7, which does not exist, to show what a selector with nothing behind it gives.
		owner->GrabMaskSelector() = oCHmInputLayerSelector(2, 0);
		oCHeightMapGrassTiledGenerator* other = oHmNewOwned<oCHeightMapGrassTiledGenerator>();
		other->GrabMaskSelector() = oCHmInputLayerSelector(7, 0);
		// A slope along x: 0.5 a point over a spacing of 1.
		oFillHills(
			hm, 32, 32.f, [](unsigned x, unsigned) { return 0.5f * float(x); }, mask, {owner, other});
		oCHmInputLayerSelector const& selector = owner->GrabMaskSelector();
		// Layer 0 is the height layer; the cast is unchecked and relies on that order.
		oCHmInputLayerHeight const& heights = *static_cast<oCHmInputLayerHeight*>(hm.GetInputLayers()[0]);
		oCGrassFieldSettings s;
		s.SetDensity(2.f);
		oSTriangleMesh a, b;
		// The tile is 8 x 8 and starts at (4, 4), so it covers 4 to 12 on both axes. 64 square
		// units at a density of 2 give 128 candidates, which the mask then thins out.
		oCGrassField::BuildMeshBuffer(s, a, selector, heights.GetHeights().GetBuffer(), oCUInt2(32, 32), oCVec2(1.f, 1.f), oCVec2(8.f, 8.f),
			oCVec2(4.f, 4.f));
		if (mask == 0)
		{
			EXPECT_EQ(a.GetNbVertices(), 0u) << "a zero mask";
			continue;
		}
		ASSERT_GT(a.GetNbVertices(), 100u) << "most of 128 candidates (the draw mod 255 is below 255 but once in 255)";
		for (oSVertex const& v : a.m_aVertices)
		{
			// The slope is a plane, so the height between two points has to follow the same line
			// as the points themselves.
			EXPECT_FLOAT_EQ(v.m_v3Position.m_fY, 0.5f * v.m_v3Position.m_fX);
			EXPECT_GE(v.m_v3Position.m_fX, 4.f);
			EXPECT_LE(v.m_v3Position.m_fZ, 12.f);
			// The plane y = 0.5x has the normal (-0.5, 1, 0) divided by its length √1.25, about
			// (-0.447, 0.894, 0).
			EXPECT_NEAR(v.m_v3Normal.m_fX, -0.5f / std::sqrt(1.25f), 1e-4f) << "up the slope";
			EXPECT_NEAR(v.m_v3Normal.m_fY, 1.f / std::sqrt(1.25f), 1e-4f);
		}
		oCGrassField::BuildMeshBuffer(s, b, selector, heights.GetHeights().GetBuffer(), oCUInt2(32, 32), oCVec2(1.f, 1.f), oCVec2(8.f, 8.f),
			oCVec2(4.f, 4.f));
		EXPECT_EQ(oPositions(a), oPositions(b)) << "the same tile, the same blades";
		// b still holds the blades of the previous build, so a count of 0 also shows that a build
		// replaces what the mesh held.
		oCGrassField::BuildMeshBuffer(s, b, other->GrabMaskSelector(), heights.GetHeights().GetBuffer(), oCUInt2(32, 32), oCVec2(1.f, 1.f), oCVec2(8.f, 8.f),
			oCVec2(4.f, 4.f));
		EXPECT_EQ(b.GetNbVertices(), 0u) << "no layer behind the selector";
	}
}

// --- the tiled generator ----------------------------------------------------------------------

TEST_F(GrassField, TiledGeneratorTilesAndShaderParams)
{
	// The split count is ⌊√(size² x density / 32000)⌋ and at least 1. 256² x 16 / 32000 = 32.8 has
	// the root 5.7 and gives 5; 64² x 16 / 32000 = 2.05 gives 1; 1024² x 1 comes to 32.8 again. A
	// density that is not a number falls back to 1.
	struct
	{
		float m_fSize, m_fDensity;
		unsigned m_uSplits;
	} const splits[] = {{256.f, 16.f, 5}, {64.f, 16.f, 1}, {1024.f, 1.f, 5}, {256.f, std::nanf(""), 1}};
	for (auto const& c : splits)
	{
		oCBasicHeightMapGo hm;
		oCHeightMapGrassTiledGenerator* g = oHmNewOwned<oCHeightMapGrassTiledGenerator>();
		g->GrabSettings().SetDensity(c.m_fDensity);
		oFillFlat(hm, 64, c.m_fSize, {g});
		EXPECT_EQ(g->GetSplitCount(), c.m_uSplits) << c.m_fSize << " at " << c.m_fDensity;
	}

	for (unsigned char mask : {200, 0})
	{
		oCBasicHeightMapGo hm;
		oCHeightMapGrassTiledGenerator* g = oHmNewOwned<oCHeightMapGrassTiledGenerator>();
		g->GrabMaskSelector() = oCHmInputLayerSelector(2, 0);
		g->GrabSettings().SetDensity(2.f);
		oFillHills(
			hm, 128, 256.f, [](unsigned x, unsigned z) { return 0.01f * float(x + z); }, mask, {g});
		hm.GenMeshes(oCHmGenerationOptions{false, true});
		// The terrain is split by this count along both axes, so 2 makes 2 x 2 tiles.
		ASSERT_EQ(g->GetTiles().GetLength(), 4u) << "⌊√(256² · 2 / 32000)⌋ = 2";
		unsigned blades = 0;
		for (oSHmGeneratorMeshInfo const& t : g->GetTiles())
			blades += t.m_pMeshBuffer->GetMeshes().GetSingle().GetNbVertices();
		if (mask == 0)
		{
			EXPECT_EQ(blades, 0u) << "a zero mask";
			continue;
		}
		// Tiles of 64 and 63 spacings of 2 (the last point's spacing is no
		// surface, the shared border counts once): 64516 square units at 2,
		// about 200 / 255 of them kept.
		EXPECT_GT(blades, 92000u);
		// 64516 x 2 = 129032 candidates, and 200 / 255 of them is about 101200. The bounds leave
		// some 9 percent on either side, as the mask is applied by random draws.
		EXPECT_LT(blades, 110000u);
		std::vector<oCVec3> const before = oPositions(g->GetTiles()[3].m_pMeshBuffer->GetMeshes().GetSingle());
		// Generating again with a taller blade must leave each position alone, since the height
		// reaches the blades through the shader parameter and not through the mesh.
		g->m_fBladeHeight = 3.f;
		hm.GenMeshes(oCHmGenerationOptions{false, false});
		EXPECT_EQ(oPositions(g->GetTiles()[3].m_pMeshBuffer->GetMeshes().GetSingle()), before) << "the height is a parameter";
	}
}

// Terrain colour, floor scale and floor texture from the terrain's own
// material; the blade shape; the per-frame wind and the two layers.
TEST_F(GrassField, TiledGeneratorApplyAndUpdate)
{
	oCBasicHeightMapGo hm;
	oCTestGrassKind* g = oHmNewOwned<oCTestGrassKind>();
	oFillFlat(hm, 64, 64.f, {g});
	g->m_fBladeHeight = 0.7f;
	g->m_uNbQuad = 2;
	oCTResourcePtr<oCMaterial> material = g_oMaterialLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	oCShaderParamSet& set = material->GrabParams();
	// The material starts with seven parameters, the five of the terrain and two of the blades, so
	// that ApplyShaderParams has something to write to before _AddShaderParams has run.
	for (char const* name : {"_hmPos", "_hmSizeRatio", "_hmFloorScale"})
		set.AddParamVec2(oCGfxId(name));
	set.AddParamTexture(oCGfxId("_hmFloorTex"));
	set.AddParamBool(oCGfxId("_hmUseColor"));
	set.AddParamFloat(oCGfxId("_grassHeight"));
	set.AddParamInt(oCGfxId("_grassNbQuad"));

	g->ApplyShaderParams(*material);
	// With the terrain colour off, only the flag and the blade shape are checked here; the
	// terrain's values are checked once it is on.
	EXPECT_FALSE(oGrassParam<oCBoolShaderParam>(set, "_hmUseColor")->m_tValue);
	EXPECT_EQ(oGrassParam<oCFloatShaderParam>(set, "_grassHeight")->m_tValue, 0.7f);
	EXPECT_EQ(oGrassParam<oCIntShaderParam>(set, "_grassNbQuad")->m_tValue, 2);

	g->m_bUseTerrainColor = true;
	g->m_sFloorScaleName = oCTString<char>(oCTStrLiteral<char>("u_detailScale"));
	g->ApplyShaderParams(*material);
	EXPECT_TRUE(oGrassParam<oCBoolShaderParam>(set, "_hmUseColor")->m_tValue);
	EXPECT_EQ(oGrassParam<oCVec2ShaderParam>(set, "_hmPos")->m_tValue, hm.GetFloorOffset());
	EXPECT_EQ(oGrassParam<oCVec2ShaderParam>(set, "_hmSizeRatio")->m_tValue, hm.GetFloorScale());
	EXPECT_EQ(oGrassParam<oCVec2ShaderParam>(set, "_hmFloorScale")->m_tValue, oCVec2(1.f, 1.f)) << "a terrain without that parameter";
	// There may be no render module in this program, in which case null is the expected texture.
	oIRenderModule* module = oIRenderModule::GetSingleton();
	EXPECT_EQ(oGrassParam<oCTextureShaderParam>(set, "_hmFloorTex")->m_tValue.Get(), module ? module->GetDefaultTexture() : nullptr)
		<< "an empty floor-texture name: the default texture";

	// The per-frame parameters go to the first material instance.
	oCSceneRunner run;
	oCWeatherSceneContext weather;
	// The scene refers to this local object, so it is taken out again at the end, before it is
	// destroyed.
	run.GrabScene().AddSceneContext(weather);
	oCGameLevel level;
	level.AddGameObject(hm);
	run.AddLevel(level);
	ASSERT_EQ(g->GetMaterialInstance(0).Get(), nullptr);
	// An update without a material instance has nowhere to write and has to pass quietly.
	g->Update(oSTime());
	g->SetInstanceForTest(material.Get());
	g->_AddShaderParams();
	// Seven parameters were there already, so only ten are new. A total of 17 shows that none was
	// added twice under the same name.
	EXPECT_EQ(set.GetParamCount(), 17u) << "five of the terrain, ten of the blades, two of the camera";
	weather.m_oEnvironment = {oCVec3(0.f, 0.f, 2.f), 0.4f, 3.f, true};
	oSGrassPipeline pipeline(true);
	s_pGrassPipeline = &pipeline;
	oSetMainViewPipelineFinder(&oGrassPipeline);
	g->Update(oSTime());
	// The direction (0, 0, 2) from the weather arrives normalised, as it does for the stand-alone
	// field.
	EXPECT_EQ(oGrassParam<oCVec3ShaderParam>(set, "_windDirection")->m_tValue, oCVec3(0.f, 0.f, 1.f));
	EXPECT_EQ(oGrassParam<oCFloatShaderParam>(set, "_windForce")->m_tValue, 0.4f);
	EXPECT_EQ(oGrassParam<oCFloatShaderParam>(set, "_windFrequency")->m_tValue, 3.f);
	EXPECT_EQ(oGrassParam<oCTextureShaderParam>(set, "_collisionMap")->m_tValue.Get(), pipeline.m_oTop.GetRenderTarget()->GetColor(0).Get());
	// Exact equality is possible because both sides compute the matrix from the same camera and
	// the same target size.
	EXPECT_EQ(oGrassParam<oCMatrix4ShaderParam>(set, "_topViewProjMat")->m_tValue, pipeline.ViewProj(pipeline.m_oTopCamera, oCUInt2(64, 64)));
	EXPECT_EQ(oGrassParam<oCMatrix4ShaderParam>(set, "_viewProj")->m_tValue, pipeline.ViewProj(pipeline.m_oCamera, oCUInt2(320, 240)));
	EXPECT_EQ(oGrassParam<oCVec3ShaderParam>(set, "_CamPos")->m_tValue, oCVec3(3.f, 4.f, 5.f));

	// Inactive wind: only the force, to 0. A pipeline without a base layer:
	// the camera's parameters stay.
	weather.m_oEnvironment.m_bWindActive = false;
	// The camera moves first, so a position of (3, 4, 5) afterwards proves that the parameter was
	// left alone and not just written again with the same value.
	pipeline.m_oCamera.SetPosition(oCVec3(9.f, 9.f, 9.f));
	// From here on the pipeline no longer owns the base layer; the destructor of oSGrassPipeline
	// notices this and deletes it.
	pipeline.m_oPipeline.RemoveLayer(pipeline.m_oBase);
	g->Update(oSTime());
	EXPECT_EQ(oGrassParam<oCFloatShaderParam>(set, "_windForce")->m_tValue, 0.f);
	EXPECT_EQ(oGrassParam<oCFloatShaderParam>(set, "_windFrequency")->m_tValue, 3.f);
	EXPECT_EQ(oGrassParam<oCVec3ShaderParam>(set, "_CamPos")->m_tValue, oCVec3(3.f, 4.f, 5.f));
	oSetMainViewPipelineFinder(nullptr);
	s_pGrassPipeline = nullptr;
	g->SetInstanceForTest(nullptr);
	run.RemoveLevel(level);
	// The terrain lives on this function's stack, so it is taken out of the level before either of
	// them is destroyed.
	level.RemoveGameObject(hm);
	run.GrabScene().RemoveSceneContext(weather);
}

TEST_F(GrassField, TiledGeneratorStoredForms)
{
	for (bool binary : {false, true})
	{
		oCHeightMapGrassTiledGenerator g;
		g.GrabMaskSelector() = oCHmInputLayerSelector(2, 3);
		g.GrabSettings().SetDensity(9.f);
		g.GrabSettings().SetRandSeed(4);
		g.m_bUseTerrainColor = true;
		g.m_sFloorScaleName = oCTString<char>(oCTStrLiteral<char>("u_scale"));
		g.m_sFloorTextureName = oCTString<char>(oCTStrLiteral<char>("u_floor"));
		g.m_fBladeHeight = 0.4f;
		g.m_uNbQuad = 3;
		g.m_bCameraOriented = true;
		// A new object for each format, so nothing read from the text can hide a value missing
		// from the binary form.
		oCHeightMapGrassTiledGenerator back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(g, binary), binary));
		// The selector is stored with sub-layer 3, unlike the 0 used elsewhere, so that the index
		// is seen to survive.
		EXPECT_EQ(back.GrabMaskSelector().m_uSubLayerIndex, 3u);
		EXPECT_EQ(back.GrabSettings().GetDensity(), 9.f);
		EXPECT_EQ(back.GrabSettings().GetRandSeed(), 4u);
		EXPECT_TRUE(back.m_bUseTerrainColor);
		EXPECT_EQ(oTestStr(back.m_sFloorScaleName), "u_scale");
		EXPECT_EQ(oTestStr(back.m_sFloorTextureName), "u_floor");
		EXPECT_EQ(back.m_fBladeHeight, 0.4f);
		EXPECT_EQ(back.m_uNbQuad, 3u);
		EXPECT_TRUE(back.m_bCameraOriented);
	}
}
