/*
 * Covers how blend blocks turn into ids, how pass states fall back to defaults, and when an effect
 * may bind. Calls that reach the back end are appended as strings to the log of the recording
 * module owned by the fixture, and the tests count or compare those entries. Blend blocks are
 * registered and looked up through static functions, so their table is shared state that outlives
 * a single test. For that reason the tests compare table sizes with an earlier reading and do not
 * expect fixed ids.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingRenderModule.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Module/oRenderStates.h"

namespace
{
	// Records blend-block installs, binds and parameter uploads; a variant
	// gets its program (the back end's object) unless the test refuses it.
	class oCEffectRenderModule : public oCTRecordingProgramsModule<oIRenderModule>
	{
	public:
		// Only the name is logged, so a test can count installs but cannot tell which block was
		// installed.
		void InstallRenderState(oCRenderState const&) override { m_asCalls.emplace_back("InstallRenderState"); }
		void ApplyParamsToShaderVariant(oCShaderVariant&, oCShaderParamSet const& set, oCShaderParamApplyHint const& hint) override
		{
			// The parameter count comes first and the stage second: two parameters on stage 1 give
			// "Apply 2 1".
			m_asCalls.push_back("Apply " + std::to_string(set.GetParamCount()) + " " + std::to_string(hint.m_iStage));
		}
	};

	class RenderStates : public oCGraphicResourceTest
	{
	protected:
		oCEffectRenderModule m_oModule;
	};

	// The rest of the block keeps its defaults, so two results differ only in what the arguments
	// say. The target index is used unchecked and must lie inside m_aTargets.
	oCRenderState BlockWith(unsigned target, unsigned mode, unsigned equation, bool colourWrite = true)
	{
		oCRenderState s;
		s.m_aTargets[target].m_uBlendMode = mode;
		s.m_aTargets[target].m_uBlendEquation = equation;
		s.m_aTargets[target].m_bColorWrite = colourWrite;
		return s;
	}
}

TEST_F(RenderStates, EqualBlocksShareOneIdAndOneInstall)
{
	oCRenderState const a = BlockWith(2, oSBlendMode::Additive, oSBlendEquation::Max);
	// Read before registering, because blocks registered elsewhere in the process may already be
	// in the table. The growth by one below also needs this exact block to be new to it.
	unsigned const before = oCRenderState::GetRenderStateCount();
	unsigned const id = oCRenderState::RegisterOrGetRenderStateId(a);
	EXPECT_EQ(oCRenderState::RegisterOrGetRenderStateId(a), id);
	EXPECT_EQ(m_oModule.Count("InstallRenderState"), 1);
	EXPECT_EQ(oCRenderState::GetRenderStateCount(), before + 1);

	// Blocks that differ in a single field of attachment 3 each get an id of their own.
	struct
	{
		oCRenderState m_oBlock;
		char const* m_szWhy;
	} const rows[] = {
		{BlockWith(3, oSBlendMode::Additive, oSBlendEquation::Subtract), "attachment 3's equation alone"},
		{BlockWith(3, oSBlendMode::Additive, oSBlendEquation::Min), "another equation on attachment 3"},
		{BlockWith(3, oSBlendMode::Alpha, oSBlendEquation::Subtract), "attachment 3's mode alone"},
		{BlockWith(3, oSBlendMode::Additive, oSBlendEquation::Subtract, false), "attachment 3's colour write alone"},
	};
	std::vector<unsigned> ids;
	for (auto const& r : rows)
	{
		unsigned const rid = oCRenderState::RegisterOrGetRenderStateId(r.m_oBlock);
		// Each new id is compared with the ids of all earlier rows, so a comparison that ignored
		// one field would show up as a repeated id.
		for (unsigned other : ids)
			EXPECT_NE(rid, other) << r.m_szWhy;
		EXPECT_NE(rid, id) << r.m_szWhy;
		// The lookup must return an equal block, which shows that the id leads to its own entry
		// and not merely to a distinct number.
		EXPECT_TRUE(oCRenderState::GetRenderStateFromId(rid) == r.m_oBlock) << r.m_szWhy;
		ids.push_back(rid);
	}
	// One install for the first block plus one for each of the four rows; the repeated
	// registration added none.
	EXPECT_EQ(m_oModule.Count("InstallRenderState"), 5);
}

TEST_F(RenderStates, PassStatesResetToDefaultsAndKeepTheScissor)
{
	oCRenderStates states;
	EXPECT_TRUE(states.GetRenderState() == oCRenderState());
	states.m_uZTest = oSZTestMode::Equal;
	states.m_bDepthWrite = true;
	states.m_fPolygonOffsetFactor = 1.0f;
	states.m_fPolygonOffsetUnits = 2.0f;
	states.m_oScissor = oCIntRect(1, 2, 3, 4);
	states.RegisterRenderState(BlockWith(0, oSBlendMode::Alpha, oSBlendEquation::Add));
	EXPECT_EQ(states.GetRenderState().m_aTargets[0].m_uBlendMode, unsigned(oSBlendMode::Alpha));
	states.Reset();
	EXPECT_EQ(states.m_uZTest, unsigned(oSZTestMode::None));
	EXPECT_FALSE(states.m_bDepthWrite);
	EXPECT_EQ(states.m_fPolygonOffsetFactor, 0.0f);
	EXPECT_EQ(states.m_fPolygonOffsetUnits, 0.0f);
	EXPECT_TRUE(states.GetRenderState() == oCRenderState());
	EXPECT_TRUE(states.m_oScissor == oCIntRect(1, 2, 3, 4)) << "Reset leaves the scissor to its owner";
	// Written straight into the field, past RegisterRenderState, to get an id that was never
	// handed out.
	states.m_uRenderStateId = 0xFFFFFFF0u;
	EXPECT_TRUE(states.GetRenderState() == oCRenderState()) << "an id past the table reads as the default block";
}

TEST_F(RenderStates, EffectBindsOnlyAVariantWithAProgram)
{
	oCMaterial noShader;
	oCRenderEffect effect;
	effect.SetVariant(noShader, oCShaderCompileParam());
	EXPECT_EQ(effect.GetVariant(), nullptr) << "a material without shader selects nothing";
	EXPECT_FALSE(effect.Bind());
	effect.ApplyParams(noShader.GetParams(), oCShaderParamApplyHint(2, true));
	EXPECT_EQ(m_oModule.Count("Bind"), 0);

	oCTResourcePtr<oCShader> shader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest::Default);
	ASSERT_NE(shader.Get(), nullptr);
	// Set before the variant is selected, so that the variant exists but has no program.
	m_oModule.m_bPrograms = false;
	effect.SetVariant(*shader, oCShaderCompileParam());
	ASSERT_NE(effect.GetVariant(), nullptr);
	EXPECT_FALSE(effect.Bind()) << "a variant whose program failed is not bound";
	EXPECT_EQ(m_oModule.Count("Bind"), 0);

	// A material with a shader whose variant has its program: bound, parameters reach the module.
	m_oModule.m_bPrograms = true;
	// Requested anew, since the first shader's variant was selected while programs were refused.
	oCTResourcePtr<oCShader> ready = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest::Default);
	oCMaterial material;
	material.m_pShader = ready;
	effect.SetVariant(material, oCShaderCompileParam());
	ASSERT_EQ(effect.GetVariant(), ready->GetVariant(oCShaderCompileParam()).Get());
	effect.SetVariant(noShader, oCShaderCompileParam());
	EXPECT_EQ(effect.GetVariant(), ready->GetVariant(oCShaderCompileParam()).Get()) << "no shader: the variant stays";
	// The log is compared as a whole at the end, so entries from the setup above must go first.
	m_oModule.m_asCalls.clear();
	ASSERT_TRUE(effect.Bind());
	EXPECT_TRUE(effect.IsBound());
	oCShaderParamSet empty;
	effect.ApplyParams(empty, oCShaderParamApplyHint(0, true));
	oCShaderParamSet two;
	two.AddParamFloat(oCGfxId("a"));
	two.AddParamFloat(oCGfxId("b"));
	effect.ApplyParams(two, oCShaderParamApplyHint(1, true));
	effect.Unbind();
	EXPECT_FALSE(effect.IsBound());
	EXPECT_EQ(m_oModule.m_asCalls, (std::vector<std::string>{"Bind", "Apply 2 1", "Unbind"})) << "the empty set never reaches the module";
	material.m_pShader = oCTResourcePtr<oCShader>();
}
