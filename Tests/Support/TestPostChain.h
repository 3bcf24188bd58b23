#pragma once
// The post chain a game's render pipeline puts behind its lit frame, as the
// tests and benchmarks build it until the game's own pipeline does: the
// bloom bloc behind the frame layer (reference (W × 1080 / H, 1080) of the
// frame's target, RGBA16F), then a colour pass ("Color PostFx", shader
// K7_PostFx) that draws into the view's output the frame plus "g_GlowMix" ×
// the bloom, at saturation "g_Saturation" (left at 1: the colours as they
// are), through the table "g_ColorGrading", raised to "g_GammaFactor".
// The pipeline maps the blended settings onto those parameters as the game's
// does: the bloom glow mix, the grading's working texture (the white texture,
// which is no table, when there is none) and gamma × the brightness
// multiplier.
//
//     oCTestPostChainPipeline* pipeline = new oCTestPostChainPipeline;
//     view.SetPipeline(pipeline);                // the view owns it
//     ... pipeline->AddLayer(*frame) ...         // the lit frame, in a target of its own
//     pipeline->CreatePostChain(view, *frame);   // the output layer
//     pipeline->InitPostChain();
//     pipeline->SetPostChainCamera(&camera);     // bloom Update every frame
//
// A bloom that made no layer (a view too small) leaves the colour pass's
// FxTexture1 to the transparent-black texture of the module resources.

#include "Basis/oCamera.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/PostFx/oBloomRenderBloc.h"
#include "Render/PostFx/oColorGradingSettings.h"
#include "Render/PostFx/oGammaRenderSettings.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Resource/oResourceRef.h"

class oCTestPostChainPipeline : public oCRenderPipeline
{
public:
	static oCResourceRef BrightPassShader() { return oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_16bBloomBrightPass.px.ot")); }
	static oCResourceRef ColorShader() { return oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_PostFx.px.ot")); }

	// The bloom behind frame (of the game's reference unless one is given)
	// and the colour pass into the view's output, marked as the output
	// layer; answers the colour pass.
	oCPostFxRenderLayer* CreatePostChain(oCGfxView const& view, oIRenderLayer& frame, oCUInt2 const* reference = nullptr)
	{
		oCUInt2 const size = frame.GetRenderTarget() ? frame.GetRenderTarget()->GetSize() : view.GetSize();
		m_oBloom.SetReferenceSize(reference ? *reference : oCUInt2(size.m_uY ? size.m_uX * 1080 / size.m_uY : 1920, 1080));
		oIRenderLayer* glow = m_oBloom.CreateLayers(*this, frame, BrightPassShader(), view, oSTexturePixelFormat::RGBA16F);
		m_pColorFx = new oCPostFxRenderLayer;
		m_pColorFx->SetName(oCTStrLiteral<char>("Color PostFx"));
		m_pColorFx->CreateMixer(view, 1.f, ColorShader());
		m_pColorFx->AddInputDependency(frame);
		if (glow)
			m_pColorFx->AddInputDependency(*glow);
		m_pColorFx->SetOutput(true);
		AddLayer(*m_pColorFx);
		return m_pColorFx;
	}

	// The default table, the bloom's parameters, the colour pass's and the
	// bloom registered for settings.
	void InitPostChain()
	{
		oCColorGradingSettings::LoadDefaultColorGradingTexture();
		m_oBloom.Init();
		if (m_pColorFx)
		{
			oCGammaRenderSettings::s_fPowerMultiplicator = 1.f;
			m_oColorGrading.Init(m_pColorFx->m_oParams, oCGfxId("g_ColorGrading"), oCColorGradingSettings::GetDefaultColorGradingTexture());
			m_oGammaFactor.Init(m_pColorFx->m_oParams, oCGfxId("g_GammaFactor"), oCGammaRenderSettings::c_fDefaultGamma);
			m_oGlowMix.Init(m_pColorFx->m_oParams, oCGfxId("g_GlowMix"), 0.f);
			// Unset, the shader's saturation would be 0: a grey frame.
			m_oSaturation.Init(m_pColorFx->m_oParams, oCGfxId("g_Saturation"), 1.f);
		}
		RegisterRenderPipelineBloc(m_oBloom);
		m_bInit = true;
	}

	void SetPostChainCamera(oCCamera const* camera) { m_pCamera = camera; }

	void ApplySettings(oIRenderPipelineSettings const& settings) override
	{
		oCRenderPipeline::ApplySettings(settings);
		if (oCBloomRenderBlocSettings const* bloom = dynamic_cast<oCBloomRenderBlocSettings const*>(&settings))
			m_oGlowMix.SetValue(bloom->m_fGlowMix);
		else if (oCColorGradingSettings const* grading = dynamic_cast<oCColorGradingSettings const*>(&settings))
		{
			oCTexture* table = grading->GetWorkingTexture();
			oIRenderModule* module = oIRenderModule::GetSingleton();
			if (!table && module)
				table = module->GetConstantTexture(oSConstantTexture::White);
			m_oColorGrading.SetValue(oTTexturePtr(table));
		}
		else if (oCGammaRenderSettings const* gamma = dynamic_cast<oCGammaRenderSettings const*>(&settings))
			m_oGammaFactor.SetValue(gamma->GetPublishedGamma());
	}

	// The bloom's parameters go before its layers.
	void ClearLayers() override
	{
		if (m_bInit)
		{
			UnregisterRenderPipelineBloc(m_oBloom);
			m_oBloom.Destroy();
			m_bInit = false;
		}
		m_pColorFx = nullptr;
		m_oGlowMix = oCFloatShaderParamHolder();
		m_oSaturation = oCFloatShaderParamHolder();
		m_oGammaFactor = oCFloatShaderParamHolder();
		m_oColorGrading = oCTextureShaderParamHolder();
		oCRenderPipeline::ClearLayers();
	}

	oCBloomRenderBloc m_oBloom;
	oCPostFxRenderLayer* m_pColorFx = nullptr;
	oCFloatShaderParamHolder m_oGlowMix;
	oCFloatShaderParamHolder m_oSaturation;
	oCFloatShaderParamHolder m_oGammaFactor;
	oCTextureShaderParamHolder m_oColorGrading;

protected:
	void _PostUpdate() override
	{
		if (m_pCamera)
			m_oBloom.Update(*m_pCamera);
		// No bloom layer: black in its place, once the module resources exist.
		if (m_pColorFx && !m_oBloom.GrabLastLayer() && m_pColorFx->GetCustomColorMaps().GetLength() < 2)
			if (oIRenderModule* module = oIRenderModule::GetSingleton())
				if (oCTexture* black = module->GetConstantTexture(oSConstantTexture::TransparentBlack))
					m_pColorFx->SetCustomMapColor(1, black);
	}

	oCCamera const* m_pCamera = nullptr;
	bool m_bInit = false;
};
