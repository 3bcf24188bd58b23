/*
 * Tests the ambient occlusion bloc: an occlusion layer reading depth and normals, a blur behind it
 * and an optional full-size copy. The fixture calls CreateLayers, then Init, which publishes
 * parameters on the layers; ApplySettings and Update later rewrite them, and Destroy removes them.
 * Tests read those parameters back by name instead of rendering. Kernel and noise are
 * pseudo-random but repeatable, so the expected numbers are recomputed here from the seed. The
 * settings class is tested on its own for blending and for its saved form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Basis/oCamera.h"
#include "RecordingRenderModule.h"
#include "RenderPipelineTestSupport.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/PostFx/oSsaoRenderBloc.h"
#include "Render/Shaders/oShaderParam.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestSerialization.h"

namespace
{
	// The cast is unchecked, so the caller must name the type the parameter was made with. A name
	// not in the set gives null.
	template <class T>
	T* SsaoParam(oCShaderParamSet const& set, char const* name)
	{
		return static_cast<T*>(set._FindParam(oCGfxId(name)));
	}

	// The kernel as the occlusion's steps give it, computed here with the C
	// library's rule written out.
	std::vector<oCVec3> oExpectedSsaoKernel(uint32_t seed, unsigned n, float minAngle)
	{
		// The seed is advanced once before the first draw, which skips the first number of its
		// sequence: seed 0 would give 38, but the first draw is 7719. The unsigned 32-bit type
		// matters, as the products rely on wrapping around.
		uint32_t state = seed * 214013u + 2531011u;
		auto draw = [&state] {
			state = state * 214013u + 2531011u;
			return float((state >> 16) & 0x7FFF) / 32767.f;
		};
		double const pi = 3.14159265358979;
		std::vector<oCVec3> samples;
		for (unsigned i = 0; i < n; ++i)
		{
			double const u = draw(), v = draw();
			// theta stays between minAngle and pi - minAngle, so its sine, and with it z, never
			// drops below sin(minAngle) times the sample's length.
			double const phi = u * 2 * pi, theta = minAngle + v * (pi - 2 * minAngle);
			// s is the sample's length and grows with the square of the index from 0.1 towards 1:
			// with 16 samples, sample 8 has t = 0.5 and s = 0.1 x 0.75 + 0.25 = 0.325. As i stays
			// below n, 1 itself is never reached.
			double const t = double(i) / n, s = 0.1 * (1 - t * t) + t * t;
			samples.emplace_back(float(std::sin(phi) * std::cos(theta) * s), float(std::cos(phi) * std::cos(theta) * s), float(std::sin(theta) * s));
		}
		return samples;
	}

	// A pipeline with the bloc behind a source layer of a 320×240 view, the
	// scene's depth and normals as its maps.
	class SsaoRenderBloc : public oCGraphicResourceTest
	{
	protected:
		void Build(bool copy, float scale = 0.5f)
		{
			m_oView.SetSize(oCUInt2(320, 240));
			oCSsaoRenderBlocInitParam param(m_pDepth);
			param.m_pInputMap1 = m_pNormals;
			// The normals are used only when this switch is on; setting the map by itself is not
			// enough.
			param.m_bUseInputMap1 = true;
			param.m_fScale = scale;
			param.m_bCreateCopyLayer = copy;
			m_pLast = m_oBloc.CreateLayers(m_oView, m_oPipeline, m_oSource, param);
			// Init writes parameters onto the occlusion and blur layers, so CreateLayers has to
			// have made them first.
			m_oBloc.Init();
		}
		void TearDown() override
		{
			// Destroy comes before the layers are cleared, because it removes parameters from
			// them. The textures are then let go ahead of the flush, so the fixture no longer
			// holds them when the libraries are emptied.
			m_oBloc.Destroy();
			m_oPipeline.ClearLayers();
			m_pDepth = m_pNormals = nullptr;
			oFlushGraphicLibraries();
			oCGraphicResourceTest::TearDown();
		}
		std::string Name(oIRenderLayer const* layer) const { return layer ? oTestStr(layer->GetName()) : "<null>"; }
		// Both helpers go through the bloc's layers, so they need a built graph.
		oCShaderParamSet& Ssao() { return m_oBloc.GetSsaoLayer()->m_oParams; }
		oCShaderParamSet& Blur() { return m_oBloc.GetBlurLayer()->m_oParams; }
		// Copies the samples in use, not the full capacity of 32, so the result's size is itself
		// something to check. A missing parameter gives an empty list.
		std::vector<oCVec3> Kernel()
		{
			auto* kernel = SsaoParam<oCVec3ArrayShaderParam>(Ssao(), "av3Kernel");
			std::vector<oCVec3> samples;
			for (unsigned i = 0; kernel && i < kernel->GetUsedCount(); ++i)
				samples.push_back(kernel->m_aValues[i]);
			return samples;
		}
		int KernelCount() { return SsaoParam<oCIntShaderParam>(Ssao(), "iKernelCount")->m_tValue; }

		oCRecordingRenderModule m_oModule;
		std::vector<std::string> m_asTrace;
		oCRecordingRenderLayer m_oSource{"Source", m_asTrace};
		oCTResourcePtr<oCTexture> m_pDepth = oCTexture::RequestEmpty(oCUInt2(320, 240), oCRscRequest(oCRscRequest::Default));
		oCTResourcePtr<oCTexture> m_pNormals = oCTexture::RequestEmpty(oCUInt2(320, 240), oCRscRequest(oCRscRequest::Default));
		oCGfxView m_oView;
		oCRenderPipeline m_oPipeline;
		oCSsaoRenderBloc m_oBloc;
		oIRenderLayer* m_pLast = nullptr;
	};

	void ExpectSsaoKernel(std::vector<oCVec3> const& actual, std::vector<oCVec3> const& expected)
	{
		// A fatal check: it leaves this helper on a size mismatch, so the loop cannot read past
		// the shorter list.
		ASSERT_EQ(actual.size(), expected.size());
		for (size_t i = 0; i < actual.size(); ++i)
		{
			EXPECT_NEAR(actual[i].m_fX, expected[i].m_fX, 1e-5f) << i;
			EXPECT_NEAR(actual[i].m_fY, expected[i].m_fY, 1e-5f) << i;
			EXPECT_NEAR(actual[i].m_fZ, expected[i].m_fZ, 1e-5f) << i;
		}
	}
}

TEST_F(SsaoRenderBloc, LayersReadTheDepthAndClearToWhite)
{
	Build(true);
	oCSsaoRenderBloc const& b = m_oBloc;
	EXPECT_EQ(Name(b.GetSsaoLayer()), "Ssao PostFx");
	EXPECT_EQ(Name(b.GetBlurLayer()), "Ssao Blur PostFx");
	EXPECT_EQ(Name(b.GetCopyLayer()), "Ssao Copy PostFx");
	EXPECT_EQ(m_pLast, b.GetCopyLayer());
	ASSERT_EQ(m_oPipeline.GetLayers().GetLength(), 3u);

	EXPECT_EQ(b.GetSsaoLayer()->GetInputDependency(0), &m_oSource);
	EXPECT_EQ(b.GetBlurLayer()->GetInputDependency(0), b.GetSsaoLayer());
	EXPECT_EQ(b.GetCopyLayer()->GetInputDependency(0), b.GetBlurLayer());
	ASSERT_EQ(b.GetSsaoLayer()->GetCustomColorMaps().GetLength(), 2u);
	EXPECT_EQ(b.GetSsaoLayer()->GetCustomColorMaps()[0].Get(), m_pDepth.Get());
	EXPECT_EQ(b.GetSsaoLayer()->GetCustomColorMaps()[1].Get(), m_pNormals.Get());
	ASSERT_EQ(b.GetBlurLayer()->GetCustomColorMaps().GetLength(), 2u);
	// The blur's first map slot is left empty for its input layer's result, and the depth takes
	// the second.
	EXPECT_EQ(b.GetBlurLayer()->GetCustomColorMaps()[0].Get(), nullptr) << "the occlusion itself";
	EXPECT_EQ(b.GetBlurLayer()->GetCustomColorMaps()[1].Get(), m_pDepth.Get());

	EXPECT_EQ(oTestStr(b.GetSsaoLayer()->GetMaterial()->GetShaderRef().GetPath()), "SsaoFx.px.ot");
	EXPECT_EQ(oTestStr(b.GetBlurLayer()->GetMaterial()->GetShaderRef().GetPath()), "SsaoBlurFx.px.ot");
	EXPECT_EQ(oTestStr(b.GetCopyLayer()->GetMaterial()->GetShaderRef().GetPath()), "DirectCopy.px.ot");
	for (oCPostFxRenderLayer const* layer : {b.GetSsaoLayer(), b.GetBlurLayer(), b.GetCopyLayer()})
	{
		EXPECT_EQ(layer->GetClearColor(), oCColor(1.f, 1.f, 1.f, 1.f)) << Name(layer);
		EXPECT_EQ(layer->GetRenderTarget()->GetColor(0)->GetPixelFormat(), oSTexturePixelFormat::RGBA8) << Name(layer);
	}
	EXPECT_EQ(b.GetSsaoLayer()->GetRenderTarget()->GetSize(), oCUInt2(160, 120)) << "at the scale";
	EXPECT_EQ(b.GetBlurLayer()->GetRenderTarget()->GetSize(), oCUInt2(160, 120));
	EXPECT_EQ(b.GetCopyLayer()->GetRenderTarget()->GetSize(), oCUInt2(320, 240)) << "full size";

	// Without the copy the blur is last; without the switch no normals.
	m_oBloc.Destroy();
	m_oPipeline.ClearLayers();
	// The same bloc is built again after Destroy, this time without a call to Init. The normals
	// are given but their switch stays off, so one map remains.
	oCSsaoRenderBlocInitParam plain(m_pDepth);
	plain.m_pInputMap1 = m_pNormals;
	oIRenderLayer* const last = m_oBloc.CreateLayers(m_oView, m_oPipeline, m_oSource, plain);
	EXPECT_EQ(last, m_oBloc.GetBlurLayer());
	EXPECT_EQ(m_oBloc.GrabLastLayer(), m_oBloc.GetBlurLayer());
	EXPECT_EQ(m_oBloc.GetCopyLayer(), nullptr);
	EXPECT_EQ(m_oBloc.GetSsaoLayer()->GetCustomColorMaps().GetLength(), 1u);
	EXPECT_EQ(m_oPipeline.GetLayers().GetLength(), 2u);
}

TEST_F(SsaoRenderBloc, InitPublishesTheStartingValues)
{
	Build(false);
	struct
	{
		// These are the values before any camera or settings arrive: the aspect ratio is 1 even
		// though the target is 160x120, and changes with the first Update.
		char const* m_szName;
		float m_fValue;
	} const floats[] = {{"fTanHalfFov", 1.f}, {"fPower", 1.f}, {"fRadius", 1.f}, {"fAspectRatio", 1.f}, {"fCullDist", 50.f}};
	for (auto const& f : floats)
	{
		auto* p = SsaoParam<oCFloatShaderParam>(Ssao(), f.m_szName);
		ASSERT_NE(p, nullptr) << f.m_szName;
		EXPECT_EQ(p->m_tValue, f.m_fValue) << f.m_szName;
	}
	EXPECT_EQ(SsaoParam<oCMatrix4ShaderParam>(Ssao(), "mView")->m_tValue, oCMatrix4::Identity);
	EXPECT_EQ(SsaoParam<oCVec2ShaderParam>(Ssao(), "v2NearFar")->m_tValue, oCVec2(1.f, 100.f));
	// One noise tile covers 4x4 pixels of the occlusion target, not of the view: 160 / 4 = 40 and
	// 120 / 4 = 30.
	EXPECT_EQ(SsaoParam<oCVec2ShaderParam>(Ssao(), "v2NoiseScale")->m_tValue, oCVec2(40.f, 30.f)) << "the 160×120 target in 4×4 tiles";
	EXPECT_EQ(SsaoParam<oCVec3ArrayShaderParam>(Ssao(), "av3Kernel")->GetCapacity(), 32u);
	EXPECT_EQ(SsaoParam<oCVec2ShaderParam>(Blur(), "v2NearFar")->m_tValue, oCVec2(1.f, 100.f));
	EXPECT_EQ(SsaoParam<oCFloatShaderParam>(Blur(), "fRadius")->m_tValue, 1.f);
	auto* noise = SsaoParam<oCTextureShaderParam>(Ssao(), "uTexNoise");
	ASSERT_NE(noise, nullptr);
	ASSERT_NE(noise->m_tValue.Get(), nullptr);
	EXPECT_EQ(noise->m_tValue->GetSize(), oCUInt2(4, 4));

	// Seed 0, 16 samples, 30 degrees off the rim until the first settings.
	EXPECT_EQ(KernelCount(), 16);
	ExpectSsaoKernel(Kernel(), oExpectedSsaoKernel(0, 16, float(M_PI / 6)));

	// Taken before Destroy because the helpers ask the bloc for its layers. The layers are still
	// in the pipeline at this point, so their parameter sets can be searched afterwards.
	oCShaderParamSet& ssao = Ssao();
	oCShaderParamSet& blur = Blur();
	m_oBloc.Destroy();
	EXPECT_EQ(ssao._FindParam(oCGfxId("av3Kernel")), nullptr) << "Destroy removes what Init made";
	EXPECT_EQ(ssao._FindParam(oCGfxId("uTexNoise")), nullptr);
	EXPECT_EQ(blur._FindParam(oCGfxId("fRadius")), nullptr);
}

TEST_F(SsaoRenderBloc, KernelFollowsTheSettings)
{
	Build(false);
	oCSsaoRenderBlocSettings settings;
	m_oBloc.ApplySettings(settings);
	std::vector<oCVec3> const kernel = Kernel();
	// The first settings replace the starting 30 degrees with the settings' own minimum angle;
	// seed and count stay at 0 and 16.
	ExpectSsaoKernel(kernel, oExpectedSsaoKernel(0, 16, oCSsaoRenderBlocSettings::c_fDefaultMinKernelAngle));
	// Sample 0 has t = 0, so its length is exactly the smallest scale, 0.1, whatever the seed.
	EXPECT_NEAR(std::sqrt(kernel[0].m_fX * kernel[0].m_fX + kernel[0].m_fY * kernel[0].m_fY + kernel[0].m_fZ * kernel[0].m_fZ), 0.1f, 1e-6f);
	for (oCVec3 const& s : kernel)
		EXPECT_GE(s.m_fZ, 0.1f * std::sin(settings.m_fMinKernelAngle) - 1e-6f) << "off the rim, above the surface";
	// Applying equal settings must restart the sequence from the seed; carrying on with the
	// generator's state would give another kernel.
	m_oBloc.ApplySettings(settings);
	SCOPED_TRACE("the same every time");
	ExpectSsaoKernel(Kernel(), kernel);

	// The array parameter holds 32 values, so the count is cut to that, and the published count
	// has to agree with the samples in use.
	settings.m_uKernelCount = 40;
	m_oBloc.ApplySettings(settings);
	EXPECT_EQ(KernelCount(), 32) << "at most 32 samples";
	EXPECT_EQ(Kernel().size(), 32u);

	settings.m_fPower = 2.f;
	settings.m_fRadius = 0.5f;
	settings.m_fBlurRadius = 3.f;
	settings.m_fCullDistance = 20.f;
	m_oBloc.ApplySettings(settings);
	EXPECT_EQ(SsaoParam<oCFloatShaderParam>(Ssao(), "fPower")->m_tValue, 2.f);
	EXPECT_EQ(SsaoParam<oCFloatShaderParam>(Ssao(), "fRadius")->m_tValue, 0.5f);
	// Two parameters share the name fRadius: the occlusion's sampling radius on one layer and the
	// blur's on the other, hence the separate sets.
	EXPECT_EQ(SsaoParam<oCFloatShaderParam>(Blur(), "fRadius")->m_tValue, 3.f);
	EXPECT_EQ(SsaoParam<oCFloatShaderParam>(Ssao(), "fCullDist")->m_tValue, 20.f);

	oCTestFogSettings other;
	m_oBloc.ApplySettings(other);
	EXPECT_EQ(SsaoParam<oCFloatShaderParam>(Ssao(), "fPower")->m_tValue, 2.f) << "another class is ignored";
}

TEST_F(SsaoRenderBloc, NoiseOfSeedZero)
{
	// The 16 texels, each a unit (a, b) of two draws in [-1, 1] (a pair too
	// short to normalise gives (1, 0)), as ((a + 1) / 2, (b + 1) / 2, 0.5, 1).
	uint32_t state = 2531011u;
	auto draw = [&state] {
		state = state * 214013u + 2531011u;
		return 2.f * float((state >> 16) & 0x7FFF) / 32767.f - 1.f;
	};
	uint8_t texels[64];
	oCSsaoRenderBloc::ComputeNoise(0, texels);
	for (unsigned i = 0; i < 16; ++i)
	{
		// For the first texel the draws 7719 and 21238 become -0.529 and 0.296, or -0.872 and
		// 0.489 once normalised, which are stored as the bytes 16 and 190.
		float a = draw(), b = draw();
		float const l = std::sqrt(a * a + b * b);
		a /= l;
		b /= l;
		EXPECT_NEAR(texels[4 * i], (a + 1.f) * 0.5f * 255.f, 0.5f) << i;
		EXPECT_NEAR(texels[4 * i + 1], (b + 1.f) * 0.5f * 255.f, 0.5f) << i;
		// The middle value 0.5 x 255 = 127.5 is rounded up to 128; the half-unit tolerance on the
		// other two channels allows for the same rounding.
		EXPECT_EQ(texels[4 * i + 2], 128) << i;
		EXPECT_EQ(texels[4 * i + 3], 255) << i;
	}

	Build(false);
	oCTexture const* noise = m_oBloc.GetNoiseTexture().Get();
	ASSERT_NE(noise, nullptr);
	EXPECT_EQ(noise->GetSize(), oCUInt2(4, 4));
	EXPECT_EQ(noise->GetPixelFormat(), oSTexturePixelFormat::RGBA8);
	EXPECT_EQ(noise->GetMagFilter(), oSTextureFilterMode::Nearest);
	EXPECT_EQ(noise->GetUvClampMode(), oSTextureUvClampMode::Repeat) << "tiles the screen";
}

TEST_F(SsaoRenderBloc, UpdatePublishesTheCamera)
{
	Build(false);
	oCCamera camera;
	camera.SetPosition(oCVec3(3.f, 4.f, 5.f));
	camera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
	camera.SetNear(0.5f);
	camera.SetFar(250.f);
	camera.SetHeightFovInDegree(60.f);
	m_oBloc.Update(camera);
	oCMatrix4 view;
	camera.ComputeViewMatrix(view);
	oCMatrix4 const published = SsaoParam<oCMatrix4ShaderParam>(Ssao(), "mView")->m_tValue;
	// The first three rows must match the camera's matrix exactly. The camera is placed away from
	// the origin so that its translation, held in the fourth row, is not already zero there.
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 4; ++c)
			EXPECT_EQ(published(r, c), view(r, c)) << r << c;
	EXPECT_EQ(published(3, 0), 0.f) << "rotation only";
	EXPECT_EQ(published(3, 1), 0.f);
	EXPECT_EQ(published(3, 2), 0.f);
	EXPECT_EQ(published(3, 3), view(3, 3));
	EXPECT_EQ(SsaoParam<oCVec2ShaderParam>(Ssao(), "v2NearFar")->m_tValue, oCVec2(0.5f, 250.f));
	EXPECT_EQ(SsaoParam<oCVec2ShaderParam>(Blur(), "v2NearFar")->m_tValue, oCVec2(0.5f, 250.f));
	// Half of 60 degrees is 30, or pi / 6, so about 0.577 is published.
	EXPECT_NEAR(SsaoParam<oCFloatShaderParam>(Ssao(), "fTanHalfFov")->m_tValue, std::tan(M_PI / 6), 1e-6);
	EXPECT_NEAR(SsaoParam<oCFloatShaderParam>(Ssao(), "fAspectRatio")->m_tValue, 160.f / 120.f, 1e-6f);
}

TEST_F(SsaoRenderBloc, InactiveKeepsWhiteTargetsAndItsSize)
{
	Build(true);
	oCSsaoRenderBlocSettings off;
	// Inactive layers stay in the graph, so whatever reads the result still gets a target, cleared
	// to white, meaning no occlusion.
	off.m_bActive = false;
	m_oBloc.ApplySettings(off);
	EXPECT_FALSE(m_oBloc.IsActive());
	EXPECT_FALSE(m_oBloc.GetSsaoLayer()->IsEnabled()) << "clears to white";
	EXPECT_FALSE(m_oBloc.GetBlurLayer()->IsEnabled());
	EXPECT_TRUE(m_oBloc.GetCopyLayer()->IsEnabled()) << "keeps copying the white";

	m_oBloc.UpdateAutoRenderTargetSizeFactor(0.25f);
	EXPECT_EQ(m_oBloc.GetSsaoLayer()->GetAutoRenderTargetSizeFactor(), 0.5f) << "ignored while inactive";
	// Copied from off, so the bloc stays inactive. Settings that arrive while it is off must not
	// draw a new kernel: seed 7 is ignored and the samples are still those of seed 0.
	oCSsaoRenderBlocSettings seeded = off;
	seeded.m_uKernelSeed = 7;
	m_oBloc.ApplySettings(seeded);
	{
		SCOPED_TRACE("kernel kept while off");
		ExpectSsaoKernel(Kernel(), oExpectedSsaoKernel(0, 16, oCSsaoRenderBlocSettings::c_fDefaultMinKernelAngle));
	}

	oCSsaoRenderBlocSettings on;
	m_oBloc.ApplySettings(on);
	EXPECT_TRUE(m_oBloc.GetSsaoLayer()->IsEnabled());
	// Active again, the bloc passes the factor on to the occlusion and the blur, which must keep
	// the same size.
	m_oBloc.UpdateAutoRenderTargetSizeFactor(0.25f);
	EXPECT_EQ(m_oBloc.GetSsaoLayer()->GetAutoRenderTargetSizeFactor(), 0.25f);
	EXPECT_EQ(m_oBloc.GetBlurLayer()->GetAutoRenderTargetSizeFactor(), 0.25f);
	EXPECT_EQ(m_oBloc.GetCopyLayer()->GetAutoRenderTargetSizeFactor(), 1.f) << "the copy keeps full size";
}

TEST(SsaoRenderBlocSettings, LerpBlendsAndClamps)
{
	oCSsaoRenderBlocSettings from, to;
	to.m_uKernelCount = 32;
	to.m_fMix = 0.5f;
	to.m_cColor = oCColor(1.f, 0.f, 0.f, 1.f);
	oCSsaoRenderBlocSettings half = from;
	// The count goes from 16 halfway to 32, giving 24, and the mix from 0 to 0.25. The colour uses
	// that new mix as its weight, so red reaches 0.25 where the plain t would give 0.5.
	half.LerpTo(to, 0.5f);
	EXPECT_EQ(half.m_uKernelCount, 24u);
	EXPECT_EQ(half.m_fMix, 0.25f);
	EXPECT_NEAR(half.m_cColor.m_fR, 0.25f, 1e-6f) << "the colour blends by the new mix";

	struct
	{
		float m_fT;
		uint32_t m_uCount;
		char const* m_szWhy;
	} const cases[] = {
		{-1.f, 16, "below 0 counts as 0"},
		{2.f, 32, "above 1 counts as 1"},
		{std::numeric_limits<float>::quiet_NaN(), 16, "not a number counts as 0"},
	};
	for (auto const& c : cases)
	{
		oCSsaoRenderBlocSettings s = from;
		s.LerpTo(to, c.m_fT);
		EXPECT_EQ(s.m_uKernelCount, c.m_uCount) << c.m_szWhy;
	}
}

TEST(SsaoRenderBlocSettings, StoredFieldsByMinor)
{
	// Minor 0: no cull distance, no mix.
	std::string const minor0 = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n"
							   "*Class0=oCSsaoRenderBlocSettings[256741748](1.0)<[256747207]\n"
							   "*Class1=oIRenderPipelineSettings[256747207](1.2)<[1941868]\n*Class2=oISerializable[1941868](1.0)\n"
							   "*Objects=0\nObject=C0\n{\nb|=1\nb|=1\nu|=3\nu|=4\nf|=2\nf|=0.5\nu|=8\nf|=0.2\nf|=2.5\n}\n";
	oCSsaoRenderBlocSettings s;
	// Set beforehand because minor 0 does not carry the cull distance; the check after the load
	// expects 50.
	s.m_fCullDistance = 50.f;
	ASSERT_TRUE(oTestLoadObject(s, minor0, false));
	EXPECT_EQ(s.m_uKernelSeed, 3u);
	EXPECT_EQ(s.m_uNoiseSeed, 4u);
	EXPECT_EQ(s.m_fPower, 2.f);
	EXPECT_EQ(s.m_fRadius, 0.5f);
	EXPECT_EQ(s.m_uKernelCount, 8u);
	EXPECT_EQ(s.m_fMinKernelAngle, 0.2f);
	EXPECT_EQ(s.m_fBlurRadius, 2.5f);
	EXPECT_EQ(s.m_fCullDistance, 50.f);
	EXPECT_EQ(s.m_fMix, 0.f);

	// A saved object reads back whole.
	oCSsaoRenderBlocSettings saved;
	saved.m_fCullDistance = 12.f;
	saved.m_fMix = 0.75f;
	oCSsaoRenderBlocSettings back;
	ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(saved, true), true));
	EXPECT_EQ(back.m_fCullDistance, 12.f);
	EXPECT_EQ(back.m_fMix, 0.75f);

	// A radius that is negative or not a number is refused; nothing changes.
	for (char const* radius : {"f|=-1", "f|=nan"})
	{
		std::string bad = minor0;
		// The radius is the only value written as 0.5, so the search finds the right field; 6 is
		// the length of the text replaced.
		bad.replace(bad.find("f|=0.5"), 6, radius);
		oCSsaoRenderBlocSettings kept;
		EXPECT_FALSE(oTestLoadObject(kept, bad, false)) << radius;
		EXPECT_EQ(kept.m_fRadius, 1.f) << radius;
		// The kernel seed stands before the radius in the file, so a 0 here, and not 3, shows that
		// a refused load leaves no half-read values behind.
		EXPECT_EQ(kept.m_uKernelSeed, 0u) << radius;
	}
}

// A resized window resizes the occlusion's target: the noise must tile the
// new size, or its 4×4 tile shows stretched over the frame.
TEST_F(SsaoRenderBloc, NoiseFollowsAResizedTarget)
{
	Build(false);
	oCCamera camera;
	camera.SetPosition(oCVec3(3.f, 4.f, 5.f));
	camera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
	m_oBloc.Update(camera);
	EXPECT_EQ(SsaoParam<oCVec2ShaderParam>(Ssao(), "v2NoiseScale")->m_tValue, oCVec2(40.f, 30.f));
	m_oView.SetSize(oCUInt2(640, 360));
	// Resizes the target directly, as no frame is rendered here: half of 640x360 is 320x180. It
	// must report a change, or the next Update would prove nothing.
	ASSERT_TRUE(m_oBloc.GetSsaoLayer()->GetRenderTarget()->UpdateSizeIfNeeded(m_oView, 0.5f, false));
	// Update has to read the target's size on each call: 320 / 4 = 80 and 180 / 4 = 45. A scale
	// computed once in Init would stay at 40 and 30.
	m_oBloc.Update(camera);
	EXPECT_EQ(SsaoParam<oCVec2ShaderParam>(Ssao(), "v2NoiseScale")->m_tValue, oCVec2(80.f, 45.f)) << "the 320×180 target";
	EXPECT_NEAR(SsaoParam<oCFloatShaderParam>(Ssao(), "fAspectRatio")->m_tValue, 320.f / 180.f, 1e-6f);
}
