/*
 * Checks the part of the render module that needs no real graphics back end: its singleton, base
 * answers, depth decoding, particle indices, quality labels and render state registry. A small
 * test module stands in as the back end. Constructing it makes it the singleton and destroying it
 * clears that again, so tests keep theirs as a local. Static calls such as the render state
 * registration reach it that way, without being handed the module.
 */
#include "Reflection/oMetaClass.h"
#include "Render/o3dRenderModule.h"
#include "Render/oRenderStates.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	// The least back end: a name, and a depth read-back the test sets.
	class oCTestRenderModule : public oI3dRenderModule
	{
	public:
		oCTStr<char> GetName() const override { return oCTStrLiteral<char>("Test render module"); }
		// Target and pixel are ignored, so a decoding test controls the raw depth through m_fDepth
		// alone and must set it before each call.
		void ReadRenderTargetDepth(oCRenderTarget&, oCUInt2 const&, float& depth) override { depth = m_fDepth; }
		void InstallRenderState(oCRenderState const&) override { ++m_iInstalled; }

		float m_fDepth = 0.0f;
		int m_iInstalled = 0;
	};
}

TEST(RenderModule, IsTheSingletonWhileItLives)
{
	// Holds only if no module from an earlier test is still alive.
	EXPECT_EQ(oIRenderModule::GetSingleton(), nullptr);
	{
		oCTestRenderModule module;
		EXPECT_EQ(oIRenderModule::GetSingleton(), &module);
		EXPECT_EQ(module.GetViewCounter(), 1u) << "views are counted from 1";
		EXPECT_EQ(oTestStr(module.GetFeedName()), "Test render module");
		EXPECT_EQ(module.GetClassId(), 27170018u);
		oIMetaClass const* meta = module.GetMetaClass();
		ASSERT_NE(meta, nullptr);
		EXPECT_EQ(meta->GetSuperClass(), oCTRegisterClass<oIRenderModule>::MetaClass());
	}
	EXPECT_EQ(oIRenderModule::GetSingleton(), nullptr);
}

TEST(RenderModule, BaseAnswersOfABackEndWithNothingToDo)
{
	oCTestRenderModule module;
	oCTString<char> file;
	module.RequestShaderFile(oCTStrLiteral<char>("CombineFx"), file);
	EXPECT_EQ(oTestStr(file), "CombineFx.px.ot");
	EXPECT_TRUE(module.GetShaderExtension().IsEmpty());
	EXPECT_EQ(module.CreateNewRenderer(), nullptr);
	// Starts as a non-null value that is never dereferenced, so the null check below proves that
	// the failed call cleared the pointer.
	unsigned char* pixels = reinterpret_cast<unsigned char*>(1);
	oCUInt2 size(3, 3);
	EXPECT_FALSE(module.TakeScreenShotToMemory(pixels, size)) << "no frame buffer to read: a false answer, not a stop";
	EXPECT_EQ(pixels, nullptr);
	oCMatrix4 m;
	m.m_af[3][0] = 5.0f;
	module.SetModelView(m);
	EXPECT_EQ(module.GetModelView().m_af[3][0], 5.0f);
	oSTime time;
	time.SetCurrent(2.5f);
	module.StepRun(time);
	EXPECT_EQ(module.GetTime(), 2.5f);
}

TEST(RenderModule, DepthDecodesToLinearDistance)
{
	oCTestRenderModule module;
	// Render targets are not made here: the test module never looks at it.
	alignas(16) unsigned char storage[64] = {};
	oCRenderTarget& target = *reinterpret_cast<oCRenderTarget*>(storage);
	// The rows fit n * f / (f - z * (f - n)) with n = 0.5 and f = 100. Depth is far from linear: z
	// 0.5 gives 100 / 100.5, about 0.995, less than one unit away.
	struct
	{
		float m_fZ;
		float m_fExpected;
		char const* m_szWhy;
	} const cases[] = {
		{0.0f, 0.5f, "z 0 is the near plane"},
		{1.0f, 100.0f, "z 1 is the far plane"},
		{0.5f, 2.0f * 0.5f * 100.0f / 100.5f, "z 0.5 is 2nf / (n + f)"},
	};
	for (auto const& c : cases)
	{
		module.m_fDepth = c.m_fZ;
		EXPECT_FLOAT_EQ(module.ReadAndDecodeRenderTargetDepth(target, oCUInt2(0, 0), 0.5f, 100.0f), c.m_fExpected) << c.m_szWhy;
	}
}

TEST(RenderModule, ParticleIndices)
{
	// Six indices per quad, two triangles sharing a diagonal: quad k uses 4k, 4k+1, 4k+2 and 4k,
	// 4k+2, 4k+3. The 0xFFFF fill makes an unwritten slot show up.
	std::vector<unsigned short> quads(12, 0xFFFF);
	oIRenderModule::FillParticleIndexBufferT(quads.data(), true, 2);
	EXPECT_EQ(quads, (std::vector<unsigned short>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
	std::vector<unsigned> strips(8, 99);
	oIRenderModule::FillParticleIndexBufferT(strips.data(), false, 2);
	EXPECT_EQ(strips, (std::vector<unsigned>{0, 1, 2, 3, 1, 2, 3, 4})) << "each group starts one further";
	EXPECT_EQ(c_av2ParticleUvs[0].m_fX, 1.0f);
	EXPECT_EQ(c_av2ParticleUvs[7].m_fY, 1.0f);
}

TEST(RenderModule, QualityLabels)
{
	// An assert, since the label checks below rely on levels 0 to 4 being filled.
	ASSERT_EQ(oRenderQuality::GetCount(), 5u) << "the start-up hook fills them";
	EXPECT_EQ(oTestStr(oRenderQuality::GetLabel(0)), "Fastest");
	EXPECT_EQ(oTestStr(oRenderQuality::GetLabel(4)), "Ultra");
	EXPECT_TRUE(oRenderQuality::GetLabel(5).IsEmpty()) << "an unknown level has no label";
	EXPECT_EQ(oRenderQuality::GetCurrent(), 3u);
}

TEST(RenderModule, BlendBlocksAreInstalledOnce)
{
	oCTestRenderModule module;
	oCRenderState a;
	a.m_aTargets[0].m_uBlendMode = oSBlendMode::OneOne;
	a.m_aTargets[1].m_uBlendEquation = oSBlendEquation::Subtract;
	unsigned const id = oCRenderState::RegisterOrGetRenderStateId(a);
	// Blocks are matched by content: registering an equal one returns the first id and installs
	// nothing more, so the count stays at 1.
	EXPECT_EQ(oCRenderState::RegisterOrGetRenderStateId(a), id);
	EXPECT_EQ(module.m_iInstalled, 1);
	EXPECT_TRUE(oCRenderState::GetRenderStateFromId(id) == a);
	EXPECT_TRUE(oCRenderState::GetRenderStateFromId(100000) == oCRenderState()) << "an unknown id is the default block";
	oCRenderStates states;
	EXPECT_TRUE(states.GetRenderState() == oCRenderState());
	states.RegisterRenderState(a);
	EXPECT_EQ(states.m_uRenderStateId, id);
}
