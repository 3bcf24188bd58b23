// The height-map terrain object with a recording generator: the generation
// driver, the queries, the life cycle in a scene, the shared update step,
// stored forms of every minor (hand-written files) and damaged input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Scene/oGameLevel.h"
#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Game/Terrain/oBasicHeightMapLimiterGo.h"
#include "Game/Terrain/oHmLayerEffector.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oTexture.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Support/SceneRunner.h"
#include "HmTestParts.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"
#include "Threading/oScheduler.h"

// A generator that writes what it is asked into the scene trace, with an
// optional second selector (on the layer of its "extra" index).
class oCTestHmGenerator : public oIHmGenerator
{
	oREFLECTED_VIRTUAL_CLASS(oCTestHmGenerator, oIHmGenerator, 0x7E5A0001)
public:
	// The base part goes first and the extra selector follows it, so in a stored generator the
	// selector comes after the base fields of whatever minor. The && stops there when the base
	// part fails, and the selector stays as it was.
	bool Serialize(oISerializer& s) override
	{
		return oIHmGenerator::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oExtra), nullptr);
	}
	// The base set-up runs first, then the extra selector is handed the generator's own selector
	// list. That list later answers which layers the generator depends on: with an extra index of
	// 2, GeneratorMinors expects GetDependOnInputIndex(2) to be true after this call.
	void Setup(oCBasicHeightMapGo& hm) override
	{
		oIHmGenerator::Setup(hm);
		m_oExtra.Setup(m_oSelectors, *oCTRegisterClass<oIHmInputLayer>::MetaClass());
		_Add("setup");
	}
	void OnGameRegister() override { _Add("register"); }
	void OnGameUnregister() override { _Add("unregister"); }
	void OnTransformChanged() override { _Add("transform"); }
	// Nothing is built here. The two digits record the options, force-all-tiles first and
	// reload-materials second, so "generate 01" in an expected trace means that the materials are
	// reloaded without forcing the tiles.
	void Generate(oCHmGenerationOptions const& o) override
	{
		_Add(std::string("generate ") + (o.m_bForceAllTiles ? "1" : "0") + (o.m_bReloadMaterials ? "1" : "0"));
	}
	void Destroy() override { _Add("destroy"); }
	void Update(oSTime const&) override { _Add("update"); }
	void SetVisible(bool v) override { _Add(v ? "show" : "hide"); }
	// The hit point is written whatever the answer is, and its X carries m_uExtraSeen as a tag, so
	// a test can tell whose point it was given. The box is left untouched.
	oCTriBool FindTerrainIntersection(unsigned, oCVec3 const&, oCVec3 const&, oCVec3& hit, oCBox3&) const override
	{
		hit = oCVec3(float(m_uExtraSeen), 0.f, 0.f);
		return m_oAnswer;
	}

	// The default means no second layer: such a generator is regenerated for the layer of its main
	// selector alone.
	oCHmInputLayerSelector m_oExtra = oCHmInputLayerSelector(oCHmInputLayerSelector::c_uNone, 0);
	// Left default-constructed it does not count as true, so the terrain goes on to the next
	// generator; the "unsure" generator relies on this.
	oCTriBool m_oAnswer;
	unsigned m_uExtraSeen = 0;

private:
	// A line is "gen", the name and the event, separated by spaces, which lets Text("gen") pick
	// these lines out of a whole scene's trace. A generator without a name leaves two spaces in a
	// row, as in "gen  destroy".
	void _Add(std::string const& what) const { oCSceneTrace::Add("gen " + oTestStr(GetName()) + " " + what); }
};

void oCTestHmGenerator::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCTestHmGenerator)

namespace
{
	// TARN_TEST_DATA has to expand to a string literal, because it is joined to "/" merely by
	// standing next to it.
	std::string const c_sHmData = TARN_TEST_DATA "/";

	// The returned pointer stays usable after AddCopy has put it into a terrain's list: the
	// pointer is copied, not the generator. A later change through it, such as a new m_oAnswer, is
	// therefore seen by the terrain.
	oCTestHmGenerator* oNewGenerator(char const* name, uint32_t extraLayer = oCHmInputLayerSelector::c_uNone)
	{
		oCTestHmGenerator* g = oHmNewOwned<oCTestHmGenerator>();
		g->SetName(oCTStr<char>(name));
		g->m_oExtra.m_uLayerIndex = extraLayer;
		return g;
	}

	// Heights (layer 0), a ground (layer 1) and a mask (layer 2), 3 × 2 points
	// over 30 × 10, and the given generators.
	void oFillTerrain(oCBasicHeightMapGo& hm, std::vector<oIHmGenerator*> const& generators)
	{
		// The size and the point counts together give the spacing of the layers: 30 / 3 = 10 along
		// X and 10 / 2 = 5 along Z. The expected heights and texture positions in the tests depend
		// on these numbers.
		hm.SetSize(oCVec2(30.f, 10.f));
		oCHmInputLayerHeight* h = oHmNewOwned<oCHmInputLayerHeight>();
		std::vector<float> const heights = {0.f, 10.f, 20.f, 30.f, 40.f, 50.f};
		// Points are stored row by row, point (x, y) at element y * 3 + x, so (2, 1) is element 5
		// with height 50. The layer keeps its own copy: the tests read the heights after this
		// vector is gone.
		EXPECT_TRUE(h->SetHeights(oCUInt2(3, 2), oCTBuffer<float const>(heights.data(), 6)));
		oCHmInputLayerColor* c = oHmNewOwned<oCHmInputLayerColor>();
		std::vector<oCColor4u> const colors(6, oCColor4u(9, 0, 0, 0));
		EXPECT_TRUE(c->SetColors(oCUInt2(3, 2), oCTBuffer<oCColor4u const>(colors.data(), 6)));
		oCHmInputLayerByteColorChannel* m = oHmNewOwned<oCHmInputLayerByteColorChannel>();
		std::vector<unsigned char> const bytes(6, 7);
		EXPECT_TRUE(m->SetBytes(oCUInt2(3, 2), oCTBuffer<unsigned char const>(bytes.data(), 6)));
		// The order of these three calls fixes the indices the tests use: 0 for the heights, 1 for
		// the colours, 2 for the bytes.
		hm.GrabInputLayers().AddCopy(h);
		hm.GrabInputLayers().AddCopy(c);
		hm.GrabInputLayers().AddCopy(m);
		for (oIHmGenerator* g : generators)
			hm.GrabGenerators().AddCopy(g);
		// Comes last, when the layers and generators are all in their lists. It logs a "setup"
		// line for each generator but does not generate, so a test that compares the whole trace
		// must either expect those lines or clear them.
		hm.SetupAll();
	}

	// The trace and the two libraries are global, and the tests compare whole traces, so anything
	// left by one test would show up in the next. The trace is emptied on both sides of a test,
	// the libraries after it.
	class BasicHeightMapGo : public ::testing::Test
	{
	protected:
		void SetUp() override { oCSceneTrace::Clear(); }
		void TearDown() override
		{
			// The locals of the test body are already destroyed here, so its terrains and resource
			// pointers have let go before the libraries are cleared.
			oCSceneTrace::Clear();
			g_oTextureLibrary.Clear();
			g_oMaterialLibrary.Clear();
		}
	};
} // namespace

// Layer 0 regenerates everything; layer 1 rebuilds the colour texture and
// then only its readers; other layers only theirs.
TEST_F(BasicHeightMapGo, InputModifiedRegeneratesWhatDependsOnTheLayer)
{
	oCBasicHeightMapGo hm;
	oCTestHmGenerator* off = oNewGenerator("off", 1);
	// Disabled before the terrain is set up. It reads layer 0 through its main selector and layer
	// 1 through the extra one, so the cases expect a "destroy" from it for those two layers and
	// nothing for layer 2.
	off->SetEnabled(false);
	oFillTerrain(hm, {oNewGenerator("plain"), oNewGenerator("ground", 1), oNewGenerator("mask", 2), off});
	struct oSCase
	{
		unsigned m_uLayer;
		char const* m_szWant;
		char const* m_szWhy;
	};
	// The lines come in the order of the generator list. Both digits are 0 throughout: a changed
	// layer neither forces all tiles nor reloads materials.
	oSCase const cases[] = {
		{0, "gen plain generate 00\ngen ground generate 00\ngen mask generate 00\ngen off destroy\n", "the heights feed everything"},
		{1, "gen ground generate 00\ngen off destroy\n", "only the readers of layer 1, a disabled one destroyed"},
		{2, "gen mask generate 00\n", "only the reader of layer 2"},
		{7, "", "a layer nobody reads"},
	};
	for (oSCase const& c : cases)
	{
		// On the first pass this also drops the "setup" lines written by oFillTerrain.
		oCSceneTrace::Clear();
		hm.InputModified(c.m_uLayer);
		EXPECT_EQ(oCSceneTrace::Text(), c.m_szWant) << c.m_szWhy;
	}
	// Layer 1's colours went into the texture.
	oCHmInputLayerColor& ground = *static_cast<oCHmInputLayerColor*>(hm.GrabInputLayers()[1]);
	// The edit goes straight into the layer's buffer, and the InputModified call after it carries
	// the new value to the texture. The loop above has already built the texture from (9, 0, 0,
	// 0), so this also covers refilling an existing one.
	ground.GrabColors()[0] = oCColor4u(1, 2, 3, 4);
	hm.InputModified(1);
	ASSERT_NE(hm.GetColorTexture().Get(), nullptr);
	EXPECT_EQ(static_cast<oCColor4u const*>(hm.GetColorTexture()->GetRawPixels())[0], oCColor4u(1, 2, 3, 4));
	EXPECT_TRUE(hm.IsColorTextureValid());
}

TEST_F(BasicHeightMapGo, GenerationEmptiesEveryRectangle)
{
	oCBasicHeightMapGo hm;
	oFillTerrain(hm, {oNewGenerator("a")});
	oCFloatRect const all(0.f, 0.f, 30.f, 10.f);
	for (unsigned i = 0; i < 3; ++i)
		EXPECT_TRUE(hm.IsRectInvalidated(all, i)) << "invalidated after set-up: " << i;
	hm.GenMeshes(oCHmGenerationOptions{true, true});
	EXPECT_EQ(oCSceneTrace::Text(), "gen a setup\ngen a generate 11\n");
	for (unsigned i = 0; i < 3; ++i)
	{
		EXPECT_FALSE(hm.IsRectInvalidated(all, i)) << i;
		EXPECT_FALSE(hm.IsBufferRectInvalidated(oCIntRect(0, 0, 3, 2), i)) << i;
		// A rectangle far larger than the terrain finds nothing either, so the invalidated areas
		// are really empty and do not merely lie outside the terrain.
		EXPECT_FALSE(hm.IsRectInvalidated(oCFloatRect(-1000.f, -1000.f, 5000.f, 5000.f), i));
	}
	EXPECT_FALSE(hm.IsRectInvalidated(all, 3)) << "past the layers";
	// The trace is not cleared in between, so the comparison below holds the whole history:
	// set-up, the forced generation "11", then "01" from this call.
	hm.GrabGenerators()[0]->Invalidate();
	EXPECT_TRUE(hm.IsRectInvalidated(all, 2) == false) << "Invalidate regenerates at once: empty again";
	EXPECT_EQ(oCSceneTrace::Text(), "gen a setup\ngen a generate 11\ngen a generate 01\n");

	// Without layers the built-in buffers answer, strictly overlapping.
	oCBasicHeightMapGo own;
	std::vector<float> const h(4, 0.f);
	ASSERT_TRUE(own.SetHeights(oCUInt2(2, 2), oCTBuffer<float const>(h.data(), 4)));
	own.InvalidateAll();
	// The rectangles are given as position and size. On the 2 × 2 grid (1, 1, 1, 1) covers the
	// last point, while (2, 0, 1, 2) only touches the edge at x = 2, and touching does not count
	// as overlap.
	EXPECT_TRUE(own.IsBufferRectInvalidated(oCIntRect(1, 1, 1, 1), 0));
	EXPECT_FALSE(own.IsBufferRectInvalidated(oCIntRect(2, 0, 1, 2), 0)) << "starts where the buffer ends";
	EXPECT_FALSE(own.IsBufferRectInvalidated(oCIntRect(0, 0, 2, 2), 1)) << "no colour map: (0, 0)";
	EXPECT_FALSE(own.IsBufferRectInvalidated(oCIntRect(0, 0, 2, 2), 2));
	// Generation empties the built-in buffer's rectangle too, although this terrain has neither
	// layers nor generators.
	own.GenMeshes(oCHmGenerationOptions());
	EXPECT_FALSE(own.IsBufferRectInvalidated(oCIntRect(0, 0, 2, 2), 0));
}

TEST_F(BasicHeightMapGo, HeightsBoxesAndDrawPasses)
{
	oCBasicHeightMapGo hm;
	hm.SetInitialPos(oCVec3(100.f, 5.f, 200.f));
	// No grid: the object's own height.
	EXPECT_EQ(hm.GetHeightAt(oCVec2(110.f, 205.f)), 5.f);
	oFillTerrain(hm, {});
	// Layer 0 serves (spacing 10 × 5): between 10 and 20 at x = 15, the first row.
	EXPECT_FLOAT_EQ(hm.GetHeightAt(oCVec2(115.f, 200.f)), 20.f);
	EXPECT_FLOAT_EQ(hm.GetHeightAt(oCVec2(100.f, 205.f)), 35.f) << "the far row";
	EXPECT_FLOAT_EQ(hm.GetHeightAt(oCVec2(0.f, 0.f)), 5.f) << "before the terrain: the first point";

	oCOBox3 obox;
	hm.GetWorldOBox(obox);
	EXPECT_EQ(obox.m_m4Transform.GetTranslation(), oCVec3(100.f, 5.f, 200.f));
	// Neither box is derived from the heights, which run from 0 to 50 here. The local box spans
	// -100 to 100 in Y, while the world box below spans 1000 either side of the object's height: 5
	// - 1000 = -995 and 5 + 1000 = 1005.
	EXPECT_EQ(obox.m_b3Box.m_v3Min, oCVec3(0.f, -100.f, 0.f));
	EXPECT_EQ(obox.m_b3Box.m_v3Max, oCVec3(30.f, 100.f, 10.f));
	oCBox3 abox;
	hm.GetWorldAABox(abox);
	EXPECT_EQ(abox.m_v3Min, oCVec3(100.f, -995.f, 200.f));
	EXPECT_EQ(abox.m_v3Max, oCVec3(130.f, 1005.f, 210.f));
	EXPECT_EQ(hm.GetRotFreedom(), oCAxisFreedom::None);

	// Sub-layers: 1 (heights) + 5 (RGBA) + 1 (mask).
	struct oSCase
	{
		unsigned m_uPass, m_uLayer, m_uSub;
	};
	// Passes are numbered through the sub-layers in order, 1 + 5 + 1 = 7 in all. Pass 5 is 5 - 1 =
	// 4 sub-layers into layer 1, pass 6 is the mask, and from 7 on the answer falls back to (0,
	// 0).
	oSCase const cases[] = {{0, 0, 0}, {1, 1, 0}, {5, 1, 4}, {6, 2, 0}, {7, 0, 0}, {1000, 0, 0}};
	for (oSCase const& c : cases)
	{
		// Seeded with a value that no case expects, so an output the call failed to write would be
		// noticed.
		unsigned layer = 99, sub = 99;
		hm.ComputeInputLayerIndexFromDrawPass(c.m_uPass, layer, sub);
		EXPECT_EQ(layer, c.m_uLayer) << c.m_uPass;
		EXPECT_EQ(sub, c.m_uSub) << c.m_uPass;
	}

	// Own heights through the normal frame.
	oCBasicHeightMapGo own;
	std::vector<float> h(9, 0.f);
	h[5] = 4.f; // (2, 1)
	ASSERT_TRUE(own.SetHeights(oCUInt2(3, 3), oCTBuffer<float const>(h.data(), 9)));
	oCVec3 n, b, t;
	// Point (2, 1) is 4 higher than its neighbours, so the ground at (1, 1) rises towards +X and
	// the normal leans towards -X. At (0, 1) the raised point is two columns away, the neighbours
	// are all 0 and the normal is straight up.
	own.ComputeNormalBinormalTangent(1, 1, n, b, t);
	EXPECT_LT(n.m_fX, 0.f);
	own.ComputeNormalBinormalTangent(0, 1, n, b, t);
	EXPECT_EQ(n, oCVec3(0.f, 1.f, 0.f));
}

// The floor parameters go only to materials that have them.
TEST_F(BasicHeightMapGo, MaterialParameters)
{
	oCBasicHeightMapGo hm;
	hm.SetInitialPos(oCVec3(100.f, 5.f, 200.f));
	ASSERT_TRUE(hm.SetSize(oCVec2(40.f, 8.f)));
	// A zero extent is refused and the earlier size stays in force: the scale checked below is
	// still 1 / 40 by 1 / 8.
	EXPECT_FALSE(hm.SetSize(oCVec2(0.f, 8.f)));
	oCTResourcePtr<oCMaterial> with = g_oMaterialLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
	ASSERT_TRUE(with);
	oCVec2ShaderParam* offset = with->GrabParams().AddParamVec2(oCGfxId("u_flooroffset"));
	oCVec2ShaderParam* scale = with->GrabParams().AddParamVec2(oCGfxId("u_floorscale"));
	ASSERT_TRUE(offset && scale);
	// Cleared by hand so that the flag seen after ApplyMaterialParamsTo can only come from that
	// call.
	offset->SetModified(false);
	hm.ApplyMaterialParamsTo(*with);
	// The offset is the negated X and Z of the terrain's position; its height of 5 plays no part.
	EXPECT_EQ(offset->m_tValue, oCVec2(-100.f, -200.f));
	EXPECT_TRUE(offset->IsModified());
	EXPECT_EQ(scale->m_tValue, oCVec2(1.f / 40.f, 1.f / 8.f));
	EXPECT_EQ(hm.GetFloorScale(), oCVec2(1.f / 40.f, 1.f / 8.f));
	oCTResourcePtr<oCMaterial> without = g_oMaterialLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
	oCBasicHeightMapGo other;
	other.ApplyMaterialParamsTo(*without);
	EXPECT_EQ(other.GetFloorOffset(), oCVec2(0.f, 0.f)) << "nothing stored for a material without the parameter";
	EXPECT_EQ(without->GetParams()._FindParam(oCGfxId("u_flooroffset")), nullptr) << "and nothing added";
}

// The first generator answering true wins; disabled ones are not asked.
TEST_F(BasicHeightMapGo, TerrainIntersectionAsksEnabledGenerators)
{
	oCBasicHeightMapGo hm;
	oCTestHmGenerator* off = oNewGenerator("off");
	off->SetEnabled(false);
	off->m_oAnswer = oCTriBool(true);
	off->m_uExtraSeen = 1;
	oCTestHmGenerator* unsure = oNewGenerator("unsure");
	unsure->m_uExtraSeen = 2;
	oCTestHmGenerator* yes = oNewGenerator("yes");
	yes->m_oAnswer = oCTriBool(true);
	yes->m_uExtraSeen = 3;
	// The disabled generator stands first and would answer true with tag 1, so a terrain that
	// asked it would return X = 1. The expected X = 3 shows that it was skipped and that "unsure",
	// with tag 2, did not end the search.
	oFillTerrain(hm, {off, unsure, yes});
	oCVec3 hit;
	oCBox3 box;
	EXPECT_TRUE(hm.FindTerrainIntersection(0, oCVec3(0.f, 10.f, 0.f), oCVec3(0.f, -10.f, 0.f), hit, box).IsTrue());
	EXPECT_EQ(hit.m_fX, 3.f);
	// Now no enabled generator says yes, and one undecided answer together with one no gives a
	// definite no.
	yes->m_oAnswer = oCTriBool(false);
	EXPECT_TRUE(hm.FindTerrainIntersection(0, oCVec3(), oCVec3(), hit, box).IsFalse());
}

// The colour texture is made anew when the layer grows; a reused one
// would be filled past its pixels.
TEST_F(BasicHeightMapGo, ColorTextureFollowsTheLayerSize)
{
	oCBasicHeightMapGo hm;
	oFillTerrain(hm, {});
	hm.GenInternalTextureFromInputs();
	ASSERT_NE(hm.GetColorTexture().Get(), nullptr);
	EXPECT_EQ(hm.GetColorTexture()->GetSize(), oCUInt2(3, 2));
	oCHmInputLayerColor& ground = *static_cast<oCHmInputLayerColor*>(hm.GrabInputLayers()[1]);
	std::vector<oCColor4u> const big(64, oCColor4u(0, 0, 7, 0));
	// The layer grows from 6 to 64 points while the terrain keeps its size of 30 × 10. Pixel 63,
	// checked below, exists only in an 8 × 8 texture.
	ASSERT_TRUE(ground.SetColors(oCUInt2(8, 8), oCTBuffer<oCColor4u const>(big.data(), 64)));
	hm.InputModified(1);
	ASSERT_NE(hm.GetColorTexture().Get(), nullptr);
	EXPECT_EQ(hm.GetColorTexture()->GetSize(), oCUInt2(8, 8));
	EXPECT_EQ(static_cast<oCColor4u const*>(hm.GetColorTexture()->GetRawPixels())[63], oCColor4u(0, 0, 7, 0));
	// The third channel is the only one set and the answer is 3. Where all four are 0, as in the
	// damaged terrains below, the answer is 0, so the channels count from 1.
	EXPECT_EQ(hm.GetHmGroundSubLayerIndex(oCVec2(29.f, 9.f)), 3);
}

// Registration, the generation after it, frames, visibility, moves and
// unregistration reach the generators in that order; the scene's terrains
// share one step.
TEST_F(BasicHeightMapGo, LifeCycleInAScene)
{
	oCSceneRunner runner;
	oCGameLevel level;
	oCBasicHeightMapGo first, second;
	oFillTerrain(first, {oNewGenerator("a"), oNewGenerator("b")});
	oFillTerrain(second, {oNewGenerator("c")});
	oCBasicHeightMapLimiterGo limiter;
	level.AddGameObject(first);
	level.AddGameObject(limiter);
	oCSceneTrace::Clear();
	runner.AddLevel(level);
	// Both generators are registered before either one generates, so registration is complete for
	// the whole terrain first. The limiter was added after the terrain and is found all the same.
	EXPECT_EQ(oCSceneTrace::Text("gen"), "gen a register\ngen b register\ngen a generate 01\ngen b generate 01\n");
	ASSERT_EQ(first.GetLimiters().GetLength(), 1u);
	oCBox3 inside;
	inside.m_v3Min = oCVec3(-1.f, 0.f, -1.f);
	inside.m_v3Max = oCVec3(1.f, 1.f, 1.f);
	// The box lies within the limiter's default footprint of 5 either side of the origin. Being
	// contained by a limiter is what makes a tile count as out of limits.
	EXPECT_TRUE(first.IsTileOutofLimits(inside));

	oCScheduler& scheduler = runner.GrabScene().GrabScheduler();
	// The pointer is kept so that identity can be compared: the same step must serve when a second
	// terrain joins, survive when that one leaves and vanish with the last.
	oIScheduleStep* step = scheduler.FindSingleStepByPriorityAndId(-11000, 277207242);
	ASSERT_NE(step, nullptr);
	level.AddGameObject(second);
	EXPECT_EQ(scheduler.FindSingleStepByPriorityAndId(-11000, 277207242), step) << "one step for the scene's terrains";

	oCSceneTrace::Clear();
	runner.Start();
	runner.Step(1.f / 60.f);
	EXPECT_EQ(oCSceneTrace::Text("gen"), "gen a update\ngen b update\ngen c update\n") << "in the order the terrains were added";
	oCSceneTrace::Clear();
	first.SetVisible(false);
	first.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
	first.SetInitialRot(oCQuaternion(0.f, 1.f, 0.f, 0.f));
	EXPECT_EQ(first.GetInitialRot(), oCQuaternion()) << "the terrain does not turn";
	// There is one "transform" for each generator although both the position and the rotation were
	// set: the refused rotation notifies nobody.
	EXPECT_EQ(oCSceneTrace::Text("gen"), "gen a hide\ngen b hide\ngen a transform\ngen b transform\n");
	runner.Stop();

	oCSceneTrace::Clear();
	level.RemoveGameObject(second);
	EXPECT_EQ(oCSceneTrace::Text("gen"), "gen c unregister\ngen c destroy\n");
	EXPECT_EQ(scheduler.FindSingleStepByPriorityAndId(-11000, 277207242), step);
	oCSceneTrace::Clear();
	runner.RemoveLevel(level);
	// All generators of a terrain are unregistered before the first is destroyed.
	EXPECT_EQ(oCSceneTrace::Text("gen"), "gen a unregister\ngen b unregister\ngen a destroy\ngen b destroy\n");
	EXPECT_EQ(scheduler.FindSingleStepByPriorityAndId(-11000, 277207242), nullptr) << "gone with the last terrain";
	EXPECT_TRUE(first.GetLimiters().IsEmpty());
	level.RemoveGameObject(first);
	level.RemoveGameObject(limiter);
}

// Hand-written files of every minor, without input layers.
TEST_F(BasicHeightMapGo, StoredFormsOfEveryMinor)
{
	for (unsigned minor = 1; minor <= 10; ++minor)
	{
		std::string const file = "HeightMapGo.m" + std::to_string(minor) + ".ot";
		SCOPED_TRACE(file);
		oCBasicHeightMapGo hm;
		oCSceneTrace::Clear();
		ASSERT_TRUE(oTestLoadObject(hm, oTestReadFile(c_sHmData + file), false));
		EXPECT_EQ(hm.GetInitialPos(), oCVec3(5.f, 2.f, 7.f));
		EXPECT_EQ(oTestStr(hm.GrabMaterialRef().GetPath()), "Materials/Ground.mat");
		EXPECT_EQ(hm.GetPointCount(), oCUInt2(2, 2));
		ASSERT_EQ(hm.GetHeights().GetLength(), 4u);
		EXPECT_EQ(hm.GetHeights()[3], 4.f);
		// Minor 1 stores no size, so the default of 512 × 512 remains. The spacing divides by the
		// point count and not by the gaps between points: 20 / 2 = 10 and 10 / 2 = 5.
		oCVec2 const size = minor >= 2 ? oCVec2(20.f, 10.f) : oCVec2(512.f, 512.f);
		EXPECT_EQ(hm.GetSize(), size);
		EXPECT_EQ(hm.GetSizeByPoint(), oCVec2(size.m_fX / 2.f, size.m_fY / 2.f));
		EXPECT_EQ(hm.m_oPhysicFilter.GetGroup(), minor >= 3 ? 3 : 0);
		EXPECT_EQ(hm.m_bStoredFlag1, minor < 4) << "stored false from minor 4";
		EXPECT_EQ(hm.IsColorTextureValid(), minor >= 5);
		EXPECT_EQ(hm.GetBuffer(1).m_u2Dimensions, minor >= 5 ? oCUInt2(2, 2) : oCUInt2(0, 0));
		EXPECT_EQ(hm.GetBuffer(0).m_u2Dimensions, oCUInt2(2, 2));
		if (minor >= 5)
		{
			ASSERT_NE(hm.FindColorTexture(), nullptr);
			EXPECT_EQ(static_cast<oCColor4u const*>(hm.FindColorTexture()->GetRawPixels())[3], oCColor4u(0, 0, 0, 40));
		}
		EXPECT_TRUE(hm.IsBufferRectInvalidated(oCIntRect(0, 0, 1, 1), 0)) << "everything invalidated after a read";
		EXPECT_EQ(hm.GetGenerators().GetLength(), minor >= 7 ? 1u : 0u);
		// Reading sets the generator up but does not generate; the areas stay invalidated until a
		// later generation.
		EXPECT_EQ(oCSceneTrace::Text(), minor >= 7 ? "gen g setup\n" : "") << "generators are set up after the read";
		EXPECT_EQ(hm.m_bStoredFlag3, minor >= 7);
		EXPECT_EQ(hm.GrabEffectors().GetLength(), minor >= 10 ? 1u : 0u);
		EXPECT_EQ(hm.m_oPhysicUserFlags.GetValue(), minor >= 9 ? 9u : 0u);
		// Written back in the current form, which reads back bit for bit.
		for (bool binary : {false, true})
		{
			// Whatever minor was read, saving uses the current form, so the two saved strings can
			// be compared directly. Loading "back" writes to the trace as well, which is why the
			// trace is cleared at the top of each round.
			std::string const saved = oTestSaveObject(hm, binary);
			oCBasicHeightMapGo back;
			ASSERT_TRUE(oTestLoadObject(back, saved, binary));
			EXPECT_EQ(oTestSaveObject(back, binary), saved);
			EXPECT_EQ(back.GetHeights()[3], 4.f);
		}
	}
}

// With input layers the terrain stores neither "HeightMap" nor "ColorMap";
// the layers, generators and effectors are set up after the read.
TEST_F(BasicHeightMapGo, StoredFormsWithInputLayers)
{
	oCBasicHeightMapGo hm;
	std::string const text = oTestReadFile(c_sHmData + "HeightMapGo.m10.Layers.ot");
	ASSERT_TRUE(oTestLoadObject(hm, text, false));
	ASSERT_EQ(hm.GetInputLayers().GetLength(), 2u);
	EXPECT_EQ(hm.GetInputLayers()[0]->GetHm(), &hm);
	EXPECT_EQ(hm.GetInputLayers()[1]->GetSizeByPoint(), oCVec2(10.f, 5.f));
	ASSERT_EQ(hm.GrabEffectors().GetLength(), 1u);
	EXPECT_EQ(hm.GrabEffectors()[0]->GetHm(), &hm);
	EXPECT_EQ(hm.GetGenerators()[0]->GetHm(), &hm);
	EXPECT_EQ(hm.GetGenerators()[0]->GetMainInputLayer(), hm.GetInputLayers()[0]);
	EXPECT_EQ(hm.GetGenerators()[0]->GetMainInputLayerMinMaxHeights(), oCVec2(1.f, 4.f));
	EXPECT_FLOAT_EQ(hm.GetHeightAt(oCVec2(5.f, 7.f)), 3.f) << "layer 0 at the terrain's origin: 1, plus its height 2";
	EXPECT_EQ(text.find("ColorMap"), std::string::npos);
	for (bool binary : {false, true})
	{
		std::string const saved = oTestSaveObject(hm, binary);
		if (!binary)
		{
			EXPECT_EQ(saved.find("ColorMap"), std::string::npos);
			// The first and the last match are at the same place, so this block does not occur
			// twice in the saved text.
			EXPECT_EQ(saved.find("Chunk0=AACAPwAAAEAAAEBAAACAQA=="), saved.rfind("Chunk0=AACAPwAAAEAAAEBAAACAQA=="));
		}
		oCBasicHeightMapGo back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
	}
	oCBasicHeightMapGo m8;
	ASSERT_TRUE(oTestLoadObject(m8, oTestReadFile(c_sHmData + "HeightMapGo.m8.Layers.ot"), false));
	EXPECT_EQ(m8.GetInputLayers().GetLength(), 2u);
	EXPECT_TRUE(m8.GrabEffectors().IsEmpty());

	// Without layers and without a colour texture: dimensions (0, 0), no block.
	oCBasicHeightMapGo bare;
	std::string const saved = oTestSaveObject(bare, false);
	EXPECT_NE(saved.find("HeightMap(bin)=LEN 0"), std::string::npos);
	EXPECT_EQ(saved.find("ColorMap"), std::string::npos);
}

TEST_F(BasicHeightMapGo, GeneratorMinors)
{
	oCBasicHeightMapGo hm;
	oFillTerrain(hm, {});
	struct oSCase
	{
		unsigned m_uMinor;
		uint32_t m_uMainLayer;
		char const* m_szName;
	};
	// Each minor adds to the one before: 0 leaves the main layer at 0, 1 brings a stored main
	// layer and 2 a name. The flag and the extra selector are the same in all three files.
	oSCase const cases[] = {{0, 0, ""}, {1, 4, ""}, {2, 4, "Tiles"}};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_uMinor);
		oCTestHmGenerator g;
		ASSERT_TRUE(oTestLoadObject(g, oTestReadFile(c_sHmData + "HmGenerator.m" + std::to_string(c.m_uMinor) + ".ot"), false));
		EXPECT_FALSE(g.IsEnabled());
		EXPECT_EQ(g.GrabMainSelector().m_uLayerIndex, c.m_uMainLayer);
		EXPECT_EQ(oTestStr(g.GetName()), c.m_szName);
		EXPECT_EQ(g.m_oExtra.m_uLayerIndex, 2u);
		// The selectors were only read so far; their indices are looked up in the layers of this
		// terrain from here on, so the queries below must come after it.
		g.Setup(hm);
		// Index 4 is past the layers: the terrain's own (empty) buffer serves.
		EXPECT_EQ(g.GetMainInputLayerHeightsIsValid(), c.m_uMainLayer == 0);
		EXPECT_EQ(g.GetMainInputLayerPointSize(), c.m_uMainLayer == 0 ? oCUInt2(3, 2) : oCUInt2(0, 0));
		EXPECT_EQ(g.GetSelectorList().GetDependOnInputIndex(2), true);
		oCTString<char> shortName;
		g.BuildShortName(shortName);
		if (*c.m_szName)
		{
			EXPECT_EQ(oTestStr(shortName), c.m_szName);
		}
	}
	oCTestHmGenerator g;
	g.Setup(hm);
	oCSceneTrace::Clear();
	g.Rebuild();
	g.ForceRebuildAll();
	g.SetEnabled(false);
	g.Rebuild();
	g.ForceRebuildAll();
	// The four lines belong to the two calls made while enabled, each a destroy followed by a
	// generate, 01 for Rebuild and 11 for ForceRebuildAll. Disabling the generator and calling
	// both again adds nothing.
	EXPECT_EQ(oCSceneTrace::Text(), "gen  destroy\ngen  generate 01\ngen  destroy\ngen  generate 11\n");
}

// Damaged terrains: false, nothing of the read kept, queries answer zero.
TEST_F(BasicHeightMapGo, DamagedTerrainsAreRefused)
{
	std::string const good = oTestReadFile(c_sHmData + "HeightMapGo.m10.ot");
	ASSERT_FALSE(good.empty());
	struct oSCase
	{
		std::string m_sFrom, m_sTo;
		char const* m_szWhy;
	};
	// The text after the numbers is part of each pattern because find takes the first match: it
	// tells the height map's dimensions from those of the colour map. In the first case 3 × 2 = 6
	// points no longer match the 4 stored heights, in the fifth 4 × 2 = 8 no longer match 4
	// pixels.
	oSCase const cases[] = {
		{"u|(null)=2\nu|(null)=2\nu|Vector.Length=0", "u|(null)=3\nu|(null)=2\nu|Vector.Length=0", "a count that is not the block's"},
		{"u|(null)=2\nu|(null)=2\nu|Vector.Length=0", "u|(null)=9000\nu|(null)=9000\nu|Vector.Length=0", "past the limit"},
		{"f|(null)=20\nf|(null)=10", "f|(null)=nan\nf|(null)=10", "a size that is not a number"},
		{"f|(null)=20\nf|(null)=10", "f|(null)=-20\nf|(null)=10", "a negative size"},
		{"u|(null)=2\nu|(null)=2\nColorMap", "u|(null)=4\nu|(null)=2\nColorMap", "a colour map of another size than its block"},
		{"u|(null)=2\nu|(null)=2\nColorMap", "u|(null)=70000\nu|(null)=70000\nColorMap", "a colour map past the limit"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		size_t const at = good.find(c.m_sFrom);
		ASSERT_NE(at, std::string::npos);
		std::string broken = good;
		broken.replace(at, c.m_sFrom.size(), c.m_sTo);
		oCBasicHeightMapGo hm;
		EXPECT_FALSE(oTestLoadObject(hm, broken, false));
		EXPECT_TRUE(hm.GetHeights().IsEmpty());
		EXPECT_TRUE(hm.GetGenerators().IsEmpty());
		// A terrain without a grid answers with its own height. The file stores a height of 2, so
		// 0 shows that not even the position of the refused read was kept.
		EXPECT_EQ(hm.GetHeightAt(oCVec2(6.f, 8.f)), 0.f);
		EXPECT_EQ(hm.GetColorAt(oCVec2(6.f, 8.f)), oCColor4u(0, 0, 0, 0));
		EXPECT_EQ(hm.GetHmGroundSubLayerIndex(oCVec2(6.f, 8.f)), 0);
	}
	oCBasicHeightMapGo source;
	ASSERT_TRUE(oTestLoadObject(source, good, false));
	std::string const binary = oTestSaveObject(source, true);
	// The last cut is 9 bytes short of the end, so nearly everything has been read by the time it
	// fails, and the heights must still be gone.
	for (size_t cut : {binary.size() / 3, binary.size() / 2, binary.size() - 9})
	{
		SCOPED_TRACE("cut at " + std::to_string(cut));
		oCBasicHeightMapGo hm;
		EXPECT_FALSE(oTestLoadObject(hm, binary.substr(0, cut), true));
		EXPECT_TRUE(hm.GetHeights().IsEmpty());
	}
	// A selector past the lists finds no layer; the generator falls back.
	oCBasicHeightMapGo layered;
	oFillTerrain(layered, {oNewGenerator("far", 40)});
	oCTestHmGenerator& far = *static_cast<oCTestHmGenerator*>(layered.GrabGenerators()[0]);
	far.GrabMainSelector().m_uLayerIndex = 41;
	EXPECT_EQ(far.GetMainInputLayer(), nullptr);
	EXPECT_EQ(oTestStr(far.GrabMainSelector().UiGetName()), "*** Index 41 invalid ***");
	// With no layer found, the terrain's own buffers serve, and those are empty because
	// oFillTerrain fills the layers alone.
	EXPECT_TRUE(far.GetMainInputLayerHeights().IsEmpty());
	EXPECT_EQ(far.GetMainInputLayerMinMaxHeights(), oCVec2(0.f, 0.f));
	EXPECT_TRUE(far.GetMainInputLayerHeights2().IsEmpty());
	// No new Setup is needed after changing the index: the queries look the layer up when they are
	// called.
	far.GrabMainSelector().m_uLayerIndex = 0;
	EXPECT_EQ(far.GetMainInputLayerHeights2().GetSize(), oCUInt2(3, 2));
	EXPECT_EQ(far.GetMainInputLayerHeights2().At(2, 1), 50.f);
}
