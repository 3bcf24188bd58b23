/*
 * Tests how a draw primitive chooses its shader variant and how a batch orders, draws and empties
 * its primitives. The permutation cases set up a primitive, a context, a material and the global
 * render settings, then compare the computed word, or one field of it, with the expected one. The
 * batch cases go through a module that records its calls as strings, so a render becomes a list
 * that can be compared. The render settings are global state, so the cases that change them hold
 * an oCSettingsGuard.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Recording3dRenderModule.h"
#include "RecordingRenderModule.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Scene/oLight.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Module/oRenderSettings.h"

namespace
{
	typedef oCShaderCompileParam P;

	// Fields not listed stay 0, so comparing whole words also catches a bit set by mistake.
	P DrawWord(std::initializer_list<std::pair<P::EField, unsigned>> fields)
	{
		P word(0);
		for (auto const& f : fields)
			word.Set(f.first, f.second);
		return word;
	}

	// Restores the render settings a test changes.
	class oCSettingsGuard
	{
	public:
		~oCSettingsGuard() { oCRenderSettings::Grab() = m_oSaved; }

	private:
		// Copied when the guard is constructed, so the guard must be declared before the first
		// change to the settings.
		oCRenderSettings m_oSaved = oCRenderSettings::Get();
	};

	class DrawPrimitive : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			m_oModule._AddPerDrawParams();
			m_pShader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pA = NewMaterial("A");
			m_pB = NewMaterial("B");
		}
		void TearDown() override
		{
			// The batch goes first because its primitives point at the materials released below,
			// and the materials and shader go before the base class tears down.
			m_oBatch.Clear();
			m_oModule._ClearPerDrawParams();
			m_pA.Clear();
			m_pB.Clear();
			m_pShader.Clear();
			oCGraphicResourceTest::TearDown();
		}
		oCTResourcePtr<oCMaterial> NewMaterial(char const* name)
		{
			oCTResourcePtr<oCMaterial> m = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m->m_pShader = m_pShader;
			m_oModule.Name(*m, name);
			return m;
		}
		void Add(oCMaterial& material, oCDrawPrimitiveParamBlock const* block = nullptr)
		{
			oCDrawPrimitiveEx p;
			p.m_pMaterial = &material;
			p.m_pParamBlock = block;
			p.SelectShaderVariant(m_oContext, false, nullptr);
			m_oBatch.AddObject(p);
		}
		// The trace without the parameter uploads.
		std::vector<std::string> Render()
		{
			m_oModule.m_asCalls.clear();
			m_oBatch.Render(m_oContext);
			// The filter compares six characters including the space, so an "Apply " upload is
			// dropped while "ApplyMaterial A" is kept.
			std::vector<std::string> trace;
			for (std::string const& call : m_oModule.m_asCalls)
				if (call.compare(0, 6, "Apply ") != 0)
					trace.push_back(call);
			return trace;
		}

		oCRecording3dRenderModule m_oModule;
		oCTResourcePtr<oCShader> m_pShader;
		oCTResourcePtr<oCMaterial> m_pA, m_pB;
		oCRenderContext m_oContext;
		oCDrawPrimitiveBatch m_oBatch;
	};
}

TEST_F(DrawPrimitive, PermutationPerPrimitive)
{
	oCSettingsGuard guard;
	// One omni light at the origin, with a shadow map this frame.
	oC3dOmniLight light;
	oCRenderLightConfig config(4);
	config.AddLight(light)->m_bCastsShadowsNow = true;
	struct Row
	{
		char const* m_szWhy;
		std::function<void(oCDrawPrimitiveEx&, oCRenderContext&, oCMaterial&)> m_fnSetUp;
		bool m_bShadowPass;
		P m_oWord;
	};
	oCDrawPrimitiveParamBlock userFlag;
	userFlag.m_bUserFlag0 = true;
	oCMatrix4 const bones[2];
	// Lends its address as a particle tank: the permutation needs a non-null pointer, and nothing
	// may read through it.
	int tank = 0;
	// What one omni light gives at shader quality 1. The shadow bit is left out for the rows to
	// add.
	P const lit = DrawWord({{P::ShadowQuality, 1}, {P::LightCount, 1}, {P::LightType0, 0}, {P::Specular0, 1}});
	// LightCount 6 means no lighting at all, unlike 0, which is a configuration that rejected its
	// lights.
	P const none = DrawWord({{P::ShadowQuality, 1}, {P::LightCount, 6}});
	auto with = [](P word, P::EField field, unsigned value) {
		word.Set(field, value);
		return word;
	};
	Row const rows[] = {
		{"lit, receiving shadows: the light's shadow bit", [](oCDrawPrimitiveEx& p, oCRenderContext&, oCMaterial&) { p.m_bReceivesShadows = true; }, false,
			with(lit, P::Shadow0, 1)},
		{"no shadow bits without receiving shadows", [](oCDrawPrimitiveEx&, oCRenderContext&, oCMaterial&) {}, false, lit},
		{"no shadow bits with the shadows setting off",
			[](oCDrawPrimitiveEx& p, oCRenderContext&, oCMaterial&) {
				p.m_bReceivesShadows = true;
				oCRenderSettings::Grab().m_bShadows = false;
			},
			false, lit},
		{"unlit in a lit context: LightCount 6", [](oCDrawPrimitiveEx& p, oCRenderContext&, oCMaterial&) { p.m_bUnlit = true; }, false, none},
		{"an unlit context", [](oCDrawPrimitiveEx&, oCRenderContext& c, oCMaterial&) { c.m_bLighting = false; }, false, none},
		{"no light configuration", [](oCDrawPrimitiveEx& p, oCRenderContext&, oCMaterial&) { p.m_pLightConfig = nullptr; }, false, none},
		{"particles", [&](oCDrawPrimitiveEx& p, oCRenderContext&, oCMaterial&) {
			 p.m_pLightConfig = nullptr;
			 p.m_pParticleData = reinterpret_cast<oCParticleTank*>(&tank);
		 },
			false, with(none, P::UseForParticles, 1)},
		{"the shader quality of the settings", [](oCDrawPrimitiveEx& p, oCRenderContext&, oCMaterial&) {
			 p.m_bUnlit = true;
			 oCRenderSettings::Grab().m_uShaderQuality = 3;
		 },
			false, with(none, P::ShadowQuality, 3)},
		{"a binary material discards", [](oCDrawPrimitiveEx& p, oCRenderContext&, oCMaterial& m) {
			 p.m_bUnlit = true;
			 m.m_uAlphaMode = oCMaterial::AlphaMode::Binary;
		 },
			false, with(none, P::BinaryDiscard, 1)},
		{"the shadow pass reads the shadow alpha mode (opaque)", [](oCDrawPrimitiveEx& p, oCRenderContext&, oCMaterial& m) {
			 p.m_bUnlit = true;
			 // Binary alpha alone leaves the shadow pass word unchanged, because that pass looks
			 // at m_uShadowAlphaMode, still at its default here.
			 m.m_uAlphaMode = oCMaterial::AlphaMode::Binary;
		 },
			true, none},
		{"the shadow pass reads the shadow alpha mode (binary)", [](oCDrawPrimitiveEx& p, oCRenderContext&, oCMaterial& m) {
			 p.m_bUnlit = true;
			 m.m_uShadowAlphaMode = oCMaterial::ShadowAlphaMode::Binary;
		 },
			true, with(none, P::BinaryDiscard, 1)},
		{"the context's user flag", [](oCDrawPrimitiveEx& p, oCRenderContext& c, oCMaterial&) {
			 p.m_bUnlit = true;
			 // 4 in the context becomes 1 in the word: the field records that the flag is set, not
			 // its value.
			 c.m_uUserFlags = 4;
		 },
			false, with(none, P::UserFlags0, 1)},
		{"the parameter block's user flag", [&](oCDrawPrimitiveEx& p, oCRenderContext&, oCMaterial&) {
			 p.m_bUnlit = true;
			 p.m_pParamBlock = &userFlag;
		 },
			false, with(none, P::UserFlags0, 1)},
		{"skinning", [&](oCDrawPrimitiveEx& p, oCRenderContext&, oCMaterial&) {
			 p.m_bUnlit = true;
			 p.m_pBoneData = bones;
		 },
			false, with(none, P::Skinning, 1)},
		{"fog", [](oCDrawPrimitiveEx& p, oCRenderContext& c, oCMaterial&) {
			 p.m_bUnlit = true;
			 c.m_bFog = true;
		 },
			false, with(none, P::LinearFog, 1)},
		{"additive fog", [](oCDrawPrimitiveEx& p, oCRenderContext& c, oCMaterial& m) {
			 p.m_bUnlit = true;
			 c.m_bFog = true;
			 m.m_uAlphaMode = oCMaterial::AlphaMode::Additive;
		 },
			false, with(with(none, P::LinearFog, 1), P::AdditiveFog, 1)},
		{"no fog for a material without it", [](oCDrawPrimitiveEx& p, oCRenderContext& c, oCMaterial& m) {
			 p.m_bUnlit = true;
			 c.m_bFog = true;
			 m.m_bFog = false;
		 },
			false, none},
		{"no fog with the fog setting off", [](oCDrawPrimitiveEx& p, oCRenderContext& c, oCMaterial&) {
			 p.m_bUnlit = true;
			 c.m_bFog = true;
			 oCRenderSettings::Grab().m_bFog = false;
		 },
			false, none},
		{"instancing", [](oCDrawPrimitiveEx& p, oCRenderContext&, oCMaterial&) {
			 p.m_bUnlit = true;
			 // Three instances still give 1, since the word holds whether the primitive is
			 // instanced, not how often.
			 p.m_uInstancing = 3;
		 },
			false, with(none, P::InstanceWorld, 1)},
	};
	for (Row const& row : rows)
	{
		// Some rows change the global settings, so each starts from the defaults; this has to come
		// before m_fnSetUp.
		oCRenderSettings::Grab() = oCRenderSettings();
		oCTResourcePtr<oCMaterial> material = NewMaterial("M");
		oCRenderContext context;
		oCDrawPrimitiveEx primitive;
		primitive.m_pMaterial = material.Get();
		primitive.m_pLightConfig = &config;
		row.m_fnSetUp(primitive, context, *material);
		oCShaderVariant* variant = primitive.SelectShaderVariant(context, row.m_bShadowPass, nullptr);
		ASSERT_NE(variant, nullptr) << row.m_szWhy;
		EXPECT_EQ(primitive.GetVariant(), variant);
		// The shader keys its variants by the word asked for.
		EXPECT_EQ(primitive.ComputePermutation(context, row.m_bShadowPass).m_u64Word, row.m_oWord.m_u64Word) << row.m_szWhy;
		EXPECT_EQ(m_pShader->GetVariant(row.m_oWord).Get(), variant) << row.m_szWhy;
	}
	oCDrawPrimitiveEx primitive;
	EXPECT_EQ(primitive.SelectShaderVariant(m_oContext, false, nullptr), nullptr) << "no material: no variant";
}

TEST_F(DrawPrimitive, LightSelectionOverflowAndEmptyConfigurations)
{
	oCSettingsGuard guard;
	oC3dOmniLight omni;
	oCRenderLightConfig config(8);
	// The configuration has room for eight, so the fifth light is over the limit of the
	// permutation, not of the configuration.
	for (int i = 0; i < 5; ++i)
		config.AddLight(omni);
	oCDrawPrimitiveEx primitive;
	primitive.m_pMaterial = m_pA.Get();
	primitive.m_pLightConfig = &config;
	EXPECT_EQ(primitive.ComputePermutation(m_oContext, false).Get(P::LightCount), 5u) << "a fifth light: overflow";
	oCRenderSettings::Grab().m_bStopAtLightOverflow = false;
	EXPECT_EQ(primitive.ComputePermutation(m_oContext, false).Get(P::LightCount), 4u) << "ignored without the stop setting";
	oCRenderLightConfig empty(8);
	primitive.m_pLightConfig = &empty;
	EXPECT_EQ(primitive.ComputePermutation(m_oContext, false).Get(P::LightCount), 6u) << "nothing gathered, nothing rejected";
	// Records a light turned away without adding one. That alone moves the result from 6, unlit,
	// to 0, lit by no light.
	empty.Reject();
	EXPECT_EQ(primitive.ComputePermutation(m_oContext, false).Get(P::LightCount), 0u) << "lights rejected: lit by none";
	// A full kind refuses the light rather than writing past its array.
	oCRenderLightConfig small(1);
	EXPECT_NE(small.AddLight(omni), nullptr);
	EXPECT_EQ(small.AddLight(omni), nullptr);
	EXPECT_EQ(small.GetRejectedCount(), 1u);
	EXPECT_EQ(oCRenderLightConfig::Empty.GetTotalLightsCount(), 0u);
}

TEST_F(DrawPrimitive, BatchTraces)
{
	Add(*m_pA);
	Add(*m_pA);
	EXPECT_EQ(Render(), (std::vector<std::string>{"Bind", "ApplyMaterial A", "Draw", "Draw", "UnApplyMaterial A", "Unbind"}))
		<< "two of one material apply it once";
	// Rendering empties the batch, so each following sequence starts from nothing.
	EXPECT_TRUE(m_oBatch.IsEmpty());

	// A, B, A is not regrouped: Render keeps the order of adding, so A is applied twice.
	Add(*m_pA);
	Add(*m_pB);
	Add(*m_pA);
	EXPECT_EQ(Render(), (std::vector<std::string>{"Bind", "ApplyMaterial A", "Draw", "UnApplyMaterial A", "ApplyMaterial B", "Draw",
							"UnApplyMaterial B", "ApplyMaterial A", "Draw", "UnApplyMaterial A", "Unbind"}));

	oCDrawPrimitiveParamBlock reapply;
	// The flag acts on the primitive after the one that carries it. The second A is applied again
	// without an UnApply in between, and the third shares that application.
	reapply.m_bReapplyMaterial = true;
	Add(*m_pA, &reapply);
	Add(*m_pA);
	Add(*m_pA);
	EXPECT_EQ(Render(), (std::vector<std::string>{"Bind", "ApplyMaterial A", "Draw", "ApplyMaterial A", "Draw", "Draw", "UnApplyMaterial A",
							"Unbind"}))
		<< "the block asks the next primitive to apply the material again";
	// Stays off for the rest of the case. The block is not remembered past its own draw, so the
	// second A needs no new application.
	m_oContext.m_bKeepParamState = false;
	Add(*m_pA, &reapply);
	Add(*m_pA);
	EXPECT_EQ(Render(), (std::vector<std::string>{"Bind", "ApplyMaterial A", "Draw", "Draw", "UnApplyMaterial A", "Unbind"}))
		<< "a context that keeps no parameter state forgets the block";

	EXPECT_TRUE(Render().empty()) << "an empty batch binds nothing";
}

TEST_F(DrawPrimitive, AnUnbindableEffectDrawsNothingAndStillEmpties)
{
	// Makes binding fail, so Render records no call; the batch must empty all the same, or the
	// primitives would turn up in the next render.
	m_oModule.m_bPrograms = false;
	Add(*m_pA);
	Add(*m_pB);
	EXPECT_TRUE(Render().empty());
	EXPECT_TRUE(m_oBatch.IsEmpty());
}

TEST_F(DrawPrimitive, SortByDistanceAndInstances)
{
	oCBox3 const near(oCVec3(1.f, 0.f, 0.f), oCVec3(3.f, 0.f, 0.f));  // centre 2 units away
	oCBox3 const far(oCVec3(9.f, -1.f, 0.f), oCVec3(11.f, 1.f, 0.f)); // centre 10 units away
	// The addresses serve as identities: order() subtracts tags from a primitive's geometry
	// pointer to get the number it was added with.
	int tags[4];
	auto add = [&](int tag, oCBox3 const* box) {
		oCDrawPrimitiveEx p;
		p.m_pGeometry = &tags[tag];
		p.m_pMaterial = m_pA.Get();
		// The box is kept by pointer, as the GetWorldBounds check below shows, so near and far
		// must outlive the batch's use of them.
		p.SetWorldBounds(box);
		m_oBatch.AddObject(p);
	};
	auto order = [&] {
		std::vector<int> out;
		for (unsigned i = 0; i < m_oBatch.GetLength(); ++i)
			out.push_back(int(static_cast<int const*>(m_oBatch.GetPrimitive(i).m_pGeometry) - tags));
		return out;
	};
	add(0, &near);
	add(1, &far);
	add(2, nullptr);
	add(3, &near);
	// Distances from the origin are 2, 10, 0 and 2 for tags 0 to 3; the equal pair 0 and 3 must
	// keep its order, which needs a stable sort.
	m_oBatch.SortByDistance(oCVec3(0.f), oERenderSortType::FarthestFirst);
	EXPECT_EQ(order(), (std::vector<int>{1, 0, 3, 2})) << "farthest first; no bounds sorts at the eye; equal keep their order";
	m_oBatch.SortByDistance(oCVec3(0.f), oERenderSortType::NearestFirst);
	EXPECT_EQ(order(), (std::vector<int>{2, 0, 3, 1}));
	// From (20, 0, 0) the near boxes are 18 away and the far one 10; the primitive without bounds
	// still counts as 0.
	m_oBatch.SortByDistance(oCVec3(20.f, 0.f, 0.f), oERenderSortType::None);
	EXPECT_EQ(order(), (std::vector<int>{2, 1, 0, 3})) << "any other type: nearest first, from another eye";

	// The probe has no bounds, so a match rests on geometry and material alone.
	oCDrawPrimitiveEx probe;
	probe.m_pGeometry = &tags[0];
	probe.m_pMaterial = m_pA.Get();
	ASSERT_NE(m_oBatch.FindInstance(probe), nullptr);
	EXPECT_EQ(m_oBatch.FindInstance(probe)->GetWorldBounds(), &near);
	probe.m_pMaterial = m_pB.Get();
	EXPECT_EQ(m_oBatch.FindInstance(probe), nullptr) << "the same geometry with another material";

	oCDrawPrimitiveEx a, b;
	a.m_pMaterial = m_pA.Get();
	b.m_pMaterial = m_pB.Get();
	// Which material sorts first is left open; what matters is that swapping the arguments negates
	// the result, as a sort needs.
	int const ab = oCDrawPrimitiveEx::CompareForBatchSort(a, b);
	EXPECT_NE(ab, 0);
	EXPECT_EQ(oCDrawPrimitiveEx::CompareForBatchSort(b, a), -ab);
	EXPECT_EQ(oCDrawPrimitiveEx::CompareForBatchSort(a, a), 0);
}
