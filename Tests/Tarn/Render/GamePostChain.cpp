// The game pipeline's post chain on Mesa: a synthetic picture drawn by the
// lighting pass (its material replaced by a probe) goes on through the
// chain as the lit frame does: the transparent layer (nothing in it), the
// distortion and depth-of-field passes (plain copies for now, 16-bit
// fixed point: the picture is clamped to 0..1 there), the bloom bloc
// (bright pass, two halvings, six blurs, two combines) and the colour pass
// (glow mix, saturation, lookup table, exponent) into a 320 x 240 output,
// with the settings pushed through the pipeline's stack. Regenerate the
// golden with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='GamePostChain.*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Basis/oCamera.h"
#include "GlEngine/GlslModuleFixture.h"
#include "GlEngine/oGlFunctions.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/PostFx/oColorGradingSettings.h"
#include "Render/PostFx/oGammaRenderSettings.h"
#include "Support/TestPng.h"
#include "Support/TestStrings.h"
#include "Tarn/Render/oK7RenderPipeline.h"

namespace
{
	constexpr unsigned c_uW = 320, c_uH = 240;

	// A settings source of one object of each post kind.
	class oCPostSettingsOwner : public oIRenderPipelineSettingsOwner
	{
	public:
		oCPostSettingsOwner()
		{
			m_apSettings.AddCopy(&m_oBloom);
			m_apSettings.AddCopy(&m_oGrading);
			m_apSettings.AddCopy(&m_oGamma);
			m_oUser.SetSource(this);
		}
		oCTVector<oIRenderPipelineSettings*> const& GetSettings() const override { return m_apSettings; }

		oCBloomRenderBlocSettings m_oBloom;
		oCColorGradingSettings m_oGrading;
		oCGammaRenderSettings m_oGamma;
		oCTVector<oIRenderPipelineSettings*> m_apSettings;
		oCRenderPipelineSettingsUser m_oUser;
	};

	class GamePostChain : public GlslModuleTest
	{
	protected:
		// The synthetic pictures, the pipeline's materials and the cooked
		// default table beside the sources.
		void WriteProbes() override
		{
			std::string const vertex = "#include \"sh_fullscreen_vx.glh\"\n";
			// A dark ramp with a bright square of HDR light (4, 3, 1.5) at
			// (120, 96), 48 texels wide.
			WriteShader("ProbeHdrSquare", vertex,
				"in vec2 vUv;\nout vec4 fragOutColor;\nvoid main()\n{\n\tvec2 p = vUv * vec2(320.0, 240.0);\n"
				"\tbool inside = p.x >= 120.0 && p.x < 168.0 && p.y >= 96.0 && p.y < 144.0;\n"
				"\tfragOutColor = inside ? vec4(4.0, 3.0, 1.5, 1.0) : vec4(0.06 + 0.3 * vUv.x, 0.05, 0.08 + 0.3 * vUv.y, 1.0);\n}\n");
			// Every channel over 0..1.
			WriteShader("ProbeRamp", vertex,
				"in vec2 vUv;\nout vec4 fragOutColor;\nvoid main()\n{\n\tfragOutColor = vec4(vUv.x, vUv.y, fract(vUv.x * 5.0 + vUv.y * 3.0), 1.0);\n}\n");
			std::filesystem::copy(TARN_RESOURCES "/PostFx", m_sRoot + "PostFx");
			std::filesystem::create_directories(m_sRoot + "_Cooking/@shaders");
			std::filesystem::copy(TARN_RESOURCES "/_Cooking/PostFx", m_sRoot + "_Cooking/PostFx");
			std::filesystem::copy_file(TARN_RESOURCES "/_Cooking/@shaders/RGBTable16x1.png.Texture.gen", m_sRoot + "_Cooking/@shaders/RGBTable16x1.png.Texture.gen");
		}

		void TearDown() override
		{
			if (m_pModule)
			{
				if (m_pPipeline)
				{
					m_oOwner.m_oUser.ApplyToPipeline(*m_pPipeline, false);
					m_pPipeline->Destroy();
				}
				m_oOwner.m_oGrading.OnGameUnregister();
				m_oOwner.m_oGrading.m_pWorkingTexture.Clear();
				m_pTable.Clear();
				m_pModule->SetRenderTarget(nullptr);
				m_oView.SetRenderTarget(nullptr);
				// The stack's blended settings hold textures of the module.
				m_oView.SetPipeline(new oCRenderPipeline);
				m_pPipeline = nullptr;
				m_pOutput.Clear();
				oCColorGradingSettings::UnloadDefaultColorGradingTexture();
				oFlushGraphicLibraries();
			}
			GlslModuleTest::TearDown();
		}

		// The game pipeline on a 320 x 240 view with an output of its own,
		// its lighting pass drawing the probe, the owner's settings pushed.
		void Build(char const* probe)
		{
			m_pOutput = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest::Default);
			m_pOutput->Lock();
			m_pOutput->Create(oCUInt2(c_uW, c_uH));
			m_pOutput->CreateColor(oSTexturePixelFormat::RGBA8, 0, nullptr);
			m_pOutput->Unlock();
			m_oView.SetSize(oCUInt2(c_uW, c_uH));
			m_oView.SetRenderTarget(m_pOutput.Get());
			m_pPipeline = oK7SetupRenderPipeline(m_oView, 0);
			m_pPipeline->Init();
			m_pPipeline->GetLightingFxLayer()->ReloadShader(oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStr<char>((std::string(probe) + ".px.ot").c_str())));
			m_pPipeline->_ComputeLayersOrdering();
			m_oOwner.m_oUser.ApplyToPipeline(*m_pPipeline, true);
			m_oOwner.m_oUser.SetIntensity(1.f);
		}
		void Render()
		{
			m_pPipeline->UpdateRenderCam(m_oCamera);
			m_pPipeline->Render(m_oView);
		}

		// A cool, lifted table: red × 0.8, green as it is, blue × 0.9 + 0.1.
		void UseCoolTable()
		{
			m_pTable = oCTexture::RequestEmpty(oCUInt2(256, 16), oCRscRequest(oCColorGradingSettings::c_uWorkingRequest));
			m_pTable->Lock();
			oCColor4u* pixels = static_cast<oCColor4u*>(m_pTable->GetOrAllocPixelsRaw(4, 4));
			for (unsigned i = 0; i < 256 * 16; ++i)
			{
				unsigned const r = i % 16, g = i / 256, b = (i % 256) / 16;
				pixels[i] = oCColor4u(uint8_t(17 * r * 4 / 5), uint8_t(17 * g), uint8_t(25 + 17 * b * 9 / 10), 255);
			}
			m_pTable->Unlock();
			m_oOwner.m_oGrading.m_pWorkingTexture = m_pTable;
		}

		std::vector<uint8_t> ReadBack(oCTexture& texture)
		{
			oCUInt2 const size = texture.GetSize();
			std::vector<uint8_t> rgba(size_t(size.m_uX) * size.m_uY * 4);
			EXPECT_TRUE(Module().GetTextureBufferFromVideoMemory(texture, rgba.data(), size));
			return rgba;
		}
		std::vector<uint8_t> Output() { return ReadBack(*m_pOutput->GetColor(0)); }

		unsigned GlErrors()
		{
			unsigned n = 0;
			while (g_oGl.GetError() != GL_NO_ERROR && n < 100)
				++n;
			return n;
		}

		oCGfxView m_oView;
		oCCamera m_oCamera;
		oCTResourcePtr<oCRenderTarget> m_pOutput;
		oCTResourcePtr<oCTexture> m_pTable;
		oCK7RenderPipeline* m_pPipeline = nullptr;
		oCPostSettingsOwner m_oOwner;
	};
}

TEST_F(GamePostChain, ABrightSquareBloomsThroughATableAndAGammaAsTheGolden)
{
	// The frame reaches the bloom clamped to 1: a threshold below it.
	m_oOwner.m_oBloom.m_uKernelSize = 25;
	m_oOwner.m_oBloom.m_fGlowMix = 0.8f;
	m_oOwner.m_oBloom.m_fThreshold = 0.5f;
	m_oOwner.m_oGamma.m_fGamma = 0.7f;
	UseCoolTable();
	Build("ProbeHdrSquare");
	oCBloomRenderBloc& bloom = m_pPipeline->GrabBloomBloc();
	ASSERT_NE(bloom.GrabLastLayer(), nullptr);
	ASSERT_EQ(m_pPipeline->GetColorFxLayer()->GetInputDependencyCount(), 2u);
	EXPECT_EQ(m_pPipeline->GetColorFxLayer()->GetInputDependency(1), bloom.GrabLastLayer()) << "the colour pass adds the glow";
	EXPECT_EQ(bloom.GetLevelLayer(0)->GetRenderTarget()->GetSize(), oCUInt2(720, 540)) << "540 lines";
	Render();
	Render();
	uint64_t const before = oCBasicAllocator::GetTotalAlloc();
	Render();
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc(), before) << "a steady frame allocates nothing";
	EXPECT_EQ(bloom.GetFilledKernelSize(), 25u);
	std::vector<uint8_t> const rgba = Output();
	ASSERT_EQ(rgba.size(), size_t(c_uW) * c_uH * 4);
	EXPECT_EQ(GlErrors(), 0u);

	auto pixel = [&](unsigned x, unsigned y, unsigned c) { return int(rgba[(size_t(y) * c_uW + x) * 4 + c]); };
	// Inside the square: clamped to 1, then the table (red 0.8, blue 254 /
	// 255), raised to 0.7.
	EXPECT_NEAR(pixel(144, 120, 0), std::pow(0.8f, 0.7f) * 255.f, 2);
	EXPECT_NEAR(pixel(144, 120, 1), 255, 1);
	EXPECT_NEAR(pixel(144, 120, 2), 254, 2);
	// Around it the glow lifts the dark ramp; far away only the table and
	// the exponent act.
	EXPECT_GT(pixel(174, 120, 1), pixel(300, 120, 1) + 15) << "glow 6 pixels right of the square";
	EXPECT_GT(pixel(144, 150, 1), pixel(144, 230, 1) + 15) << "and above it";
	EXPECT_NEAR(pixel(174, 120, 1), pixel(113, 120, 1), 6) << "spread evenly left and right";
	float const far = std::pow(0.05f, 0.7f) * 255.f;
	EXPECT_NEAR(pixel(300, 10, 1), far, 6) << "green 0.05 through the table, raised to 0.7";
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/BloomChain.png", rgba, c_uW, c_uH, 2, 0.005));
}

TEST_F(GamePostChain, AnInactiveBlocLeavesItsTargetsBlack)
{
	m_oOwner.m_oBloom.m_bActive = false;
	m_oOwner.m_oBloom.m_fGlowMix = 1.f;
	m_oOwner.m_oBloom.m_fThreshold = 0.f;
	Build("ProbeHdrSquare");
	Render();
	oCBloomRenderBloc const& bloom = m_pPipeline->GrabBloomBloc();
	EXPECT_FALSE(bloom.IsActive());
	for (unsigned level = 0; level < bloom.GetLevelCount(); ++level)
		for (oCPostFxRenderLayer const* layer : std::vector<oCPostFxRenderLayer const*>{bloom.GetLevelLayer(level), bloom.GetCombineLayer(level),
				 bloom.GetHorizontalBlurLayer(level), bloom.GetVerticalBlurLayer(level)})
		{
			if (!layer)
				continue;
			std::vector<uint8_t> const rgba = ReadBack(*layer->GetRenderTarget()->GetColor(0));
			ASSERT_FALSE(rgba.empty());
			size_t lit = 0;
			for (uint8_t v : rgba)
				lit += v != 0;
			EXPECT_EQ(lit, 0u) << oTestStr(layer->GetName()) << ": its clear colour, transparent black";
		}
	std::vector<uint8_t> const rgba = Output();
	EXPECT_NEAR(rgba[(size_t(120) * c_uW + 176) * 4 + 1], std::round(std::pow(0.05f, 0.4545f) * 255.f), 2) << "no glow added";
	EXPECT_EQ(GlErrors(), 0u);
}

// The player's switch turns the bloom off whatever its settings say.
TEST_F(GamePostChain, TheBloomSwitchedOffStaysOffAgainstItsSettings)
{
	m_oOwner.m_oBloom.m_fGlowMix = 1.f;
	m_oOwner.m_oBloom.m_fThreshold = 0.f;
	Build("ProbeHdrSquare");
	m_pPipeline->SetActivateBloom(false);
	Render();
	EXPECT_FALSE(m_pPipeline->GrabBloomBloc().IsActive());
	std::vector<uint8_t> const rgba = Output();
	EXPECT_NEAR(rgba[(size_t(120) * c_uW + 176) * 4 + 1], std::round(std::pow(0.05f, 0.4545f) * 255.f), 2) << "no glow added";
	m_pPipeline->SetActivateBloom(true);
	Render();
	EXPECT_TRUE(m_pPipeline->GrabBloomBloc().IsActive());
	EXPECT_GT(Output()[(size_t(120) * c_uW + 176) * 4 + 1], rgba[(size_t(120) * c_uW + 176) * 4 + 1] + 30) << "the glow back";
	EXPECT_EQ(GlErrors(), 0u);
}

TEST_F(GamePostChain, NeutralSettingsGiveTheInputBack)
{
	m_oOwner.m_oBloom.m_fGlowMix = 0.f;
	m_oOwner.m_oGamma.m_fGamma = 1.f;
	Build("ProbeRamp");
	Render();
	std::vector<uint8_t> const rgba = Output();
	ASSERT_EQ(rgba.size(), size_t(c_uW) * c_uH * 4);
	EXPECT_EQ(GlErrors(), 0u);
	unsigned off = 0, worst = 0;
	for (unsigned y = 0; y < c_uH; ++y)
		for (unsigned x = 0; x < c_uW; ++x)
		{
			float const u = (float(x) + 0.5f) / float(c_uW), v = (float(y) + 0.5f) / float(c_uH);
			float const expected[3] = {u, v, u * 5.f + v * 3.f - std::floor(u * 5.f + v * 3.f)};
			for (unsigned c = 0; c < 3; ++c)
			{
				unsigned const d = unsigned(std::fabs(float(rgba[(size_t(y) * c_uW + x) * 4 + c]) - expected[c] * 255.f) + 0.5f);
				worst = d > worst ? d : worst;
				off += d > 1;
			}
		}
	EXPECT_EQ(off, 0u) << "the identity table, no glow, saturation 1 and exponent 1: within 1/255 (worst " << worst << ")";
}

// Saturation 0 leaves the luma of each pixel.
TEST_F(GamePostChain, SaturationZeroGivesGrey)
{
	m_oOwner.m_oBloom.m_fGlowMix = 0.f;
	m_oOwner.m_oGamma.m_fGamma = 1.f;
	Build("ProbeRamp");
	m_pPipeline->SetSaturation(0.f);
	Render();
	std::vector<uint8_t> const rgba = Output();
	ASSERT_EQ(rgba.size(), size_t(c_uW) * c_uH * 4);
	unsigned const x = 200, y = 60;
	float const u = (float(x) + 0.5f) / float(c_uW), v = (float(y) + 0.5f) / float(c_uH);
	float const b = u * 5.f + v * 3.f - std::floor(u * 5.f + v * 3.f);
	float const luma = 0.2126f * u + 0.7152f * v + 0.0722f * b;
	for (unsigned c = 0; c < 3; ++c)
		EXPECT_NEAR(rgba[(size_t(y) * c_uW + x) * 4 + c], luma * 255.f, 2) << c;
	EXPECT_EQ(GlErrors(), 0u);
}
