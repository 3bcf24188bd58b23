#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "GlSceneFixture.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/PostFx/oInfiniteBlurRenderBloc.h"
#include "Support/TestPng.h"

// The multi-level blur on Mesa: a white dot of radius 6 on black, 960 × 540,
// through the seven levels with the default settings' weights. The sum is
// checked to fall off smoothly and evenly around the dot and to reach far
// beyond it (wider along x: the blur layers scale their taps by the view's
// aspect); the frame (tone-mapped as 1 - exp(-2 v)) against a golden, every channel within
// 2, at most 0.5 % of the pixels off. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestGlEngine --gtest_filter='MultiLevelBlur.*'
namespace
{
	constexpr unsigned c_uBlurWidth = 960, c_uBlurHeight = 540;

	class MultiLevelBlur : public GlSceneTest
	{
	protected:
		void WriteProbes() override
		{
			WriteShader("ProbeDot", "#include \"sh_fullscreen_vx.glh\"\n",
				"in vec2 vUv;\nout vec4 fragOutColor;\nvoid main()\n{\n\tvec2 p = vUv * vec2(960.0, 540.0);\n"
				"\tfragOutColor = length(p - vec2(480.0, 270.0)) < 6.0 ? vec4(1.0) : vec4(0.0, 0.0, 0.0, 1.0);\n}\n");
		}
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			SetUpScene(oCUInt2(c_uBlurWidth, c_uBlurHeight));
		}

		oCInfiniteBlurRenderBloc m_oBlur;
	};
}

TEST_F(MultiLevelBlur, ABrightDotSpreadsIntoASmoothGlowGolden)
{
	oCPostFxRenderLayer* dot = new oCPostFxRenderLayer;
	dot->SetName(oCTStrLiteral<char>("dot"));
	dot->m_eColorFormat = oSTexturePixelFormat::RGBA16F;
	dot->Create(m_oView, 1.f, oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("ProbeDot.px.ot")), false);
	m_oPipeline.AddLayer(*dot);
	oIRenderLayer* last = m_oBlur.CreateLayers(m_oPipeline, *dot, m_oView, oSTexturePixelFormat::RGBA16F);
	ASSERT_EQ(m_oBlur.GetLevelCount(), 7u);
	last->SetOutput(true);
	m_oBlur.ApplySettings(oCInfiniteBlurRenderBlocSettings());
	m_oPipeline._ComputeLayersOrdering();
	// The first frame builds the shader variants.
	m_oPipeline.Render(m_oView);
	m_oPipeline.Render(m_oView);
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));

	std::vector<float> const sum = ReadFloats(static_cast<oCPostFxRenderLayer*>(last)->GetRenderTarget()->GetColor(0).Get());
	ASSERT_EQ(sum.size(), size_t(c_uBlurWidth) * c_uBlurHeight * 4);
	auto at = [&](unsigned x, unsigned y) { return sum[(size_t(y) * c_uBlurWidth + x) * 4 + 1]; };
	// Along the row and the column through the dot, outward from it: never
	// brighter further out.
	for (unsigned x = 481; x < 960; ++x)
		EXPECT_LE(at(x, 270), at(x - 1, 270) + 1e-3f) << "x " << x;
	for (unsigned y = 271; y < 540; ++y)
		EXPECT_LE(at(480, y), at(480, y - 1) + 1e-3f) << "y " << y;
	for (unsigned d : {20u, 60u, 150u})
	{
		SCOPED_TRACE(d);
		float const right = at(480 + d, 270), left = at(480 - d, 270), up = at(480, 270 + d), down = at(480, 270 - d);
		EXPECT_NEAR(left, right, 0.1f * right + 1e-3f) << "even left and right";
		EXPECT_NEAR(up, down, 0.1f * up + 1e-3f) << "even up and down";
	}
	EXPECT_GT(at(480, 270), 1.f) << "the weighted levels add up";
	EXPECT_GT(at(630, 270), 1e-3f) << "the coarse levels reach 150 pixels out";
	EXPECT_LT(at(5, 5), 1e-3f * at(480, 270)) << "next to nothing in the corners";

	std::vector<uint8_t> rgba(sum.size());
	for (size_t i = 0; i < rgba.size(); ++i)
		rgba[i] = uint8_t(std::lround(((i & 3) == 3 ? 1.f : 1.f - std::exp(-std::max(sum[i], 0.f) * 2.f)) * 255.f));
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/MultiLevelBlur.png", rgba, c_uBlurWidth, c_uBlurHeight, 2, 0.005));
}
