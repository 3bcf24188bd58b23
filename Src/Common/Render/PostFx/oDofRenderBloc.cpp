/*
 * Chains four passes for depth of field: one driven by the input's depth, a horizontal blur, a
 * vertical blur, and a composite that depends on the first pass and the blurred result. The
 * settings hold four depth planes, a maximum radius as a fraction of the target's height and a far
 * mix factor; ApplySettings converts them to slopes and pixels for the shaders. CreateLayers comes
 * before Init, which attaches parameters to the layers' sets, and Update then refreshes only the
 * camera's near and far. Destroy removes the parameters before dropping the layer pointers they
 * are reached through.
 */
#include "Render/PostFx/oDofRenderBloc.h"

#include <cmath>

#include "Basis/oCamera.h"
#include "Kernel/Numbers/oMath.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/PostFx/oPostFxBlocLayers.h"
#include "Render/Shaders/oShader.h"
#include "Resource/oGlobalResourceRef.h"

// --- settings ------------------------------------------------------------------------------

void oCDofRenderBlocSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(oCTStrLiteral<char>("Dof Settings"));
}
oREGISTER_CLASS(oCDofRenderBlocSettings)

bool oCDofRenderBlocSettings::Serialize(oISerializer& s)
{
	if (!oIRenderPipelineSettings::Serialize(s))
		return false;
	// Saving writes the current layout, minor 1; loading goes by the minor version the data was
	// stored with.
	unsigned const minor = s.IsSaving() ? 1u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Works on a copy prefilled with the current fields, so a failed read or a refused radius
	// leaves this class's fields untouched. For data of minor 0 only five of the six floats are
	// asked for, and the far mix factor then comes from the copy.
	float values[6] = {m_fNearBlurryPlaneZ, m_fNearSharpPlaneZ, m_fFarSharpPlaneZ, m_fFarBlurryPlaneZ, m_fMaxCocRadius, m_fFarMixFactor};
	if (!oSerializePostFxFloats(s, values, 6, minor >= 1 ? 6 : 5, "Dof settings"))
		return false;
	if (s.IsSaving())
		return true;
	// Written as a negated test so that a NaN is refused along with negative numbers; 0 is
	// accepted.
	if (!(values[4] >= 0.f))
	{
		oReportError("Dof settings", "'%s': a maximum radius of %g is refused (at least 0 is taken)", s.GetDebugDataSourceName().GetPtr(),
			double(values[4]));
		return false;
	}
	m_fNearBlurryPlaneZ = values[0];
	m_fNearSharpPlaneZ = values[1];
	m_fFarSharpPlaneZ = values[2];
	m_fFarBlurryPlaneZ = values[3];
	m_fMaxCocRadius = values[4];
	m_fFarMixFactor = values[5];
	return true;
}

void oCDofRenderBlocSettings::ResetToDefault()
{
	// These values match the starting parameters in _CreateShaderParams, where 0.001 reappears as
	// the radius fraction; change both together.
	m_fNearBlurryPlaneZ = 0.f;
	m_fNearSharpPlaneZ = 1.f;
	m_fFarSharpPlaneZ = 100.f;
	m_fFarBlurryPlaneZ = 200.f;
	m_fMaxCocRadius = 0.001f;
	m_fFarMixFactor = 10.f;
}

void oCDofRenderBlocSettings::LerpTo(oIRenderPipelineSettings const& target, float t)
{
	// The cast is not checked, so target must be of this class. Each field moves by the share w of
	// the gap: a far sharp plane of 100 heading for 200 with w = 0.25 becomes 125.
	oCDofRenderBlocSettings const& to = static_cast<oCDofRenderBlocSettings const&>(target);
	float const w = oClampRenderSettingsBlend(t);
	m_fNearBlurryPlaneZ += (to.m_fNearBlurryPlaneZ - m_fNearBlurryPlaneZ) * w;
	m_fNearSharpPlaneZ += (to.m_fNearSharpPlaneZ - m_fNearSharpPlaneZ) * w;
	m_fFarSharpPlaneZ += (to.m_fFarSharpPlaneZ - m_fFarSharpPlaneZ) * w;
	m_fFarBlurryPlaneZ += (to.m_fFarBlurryPlaneZ - m_fFarBlurryPlaneZ) * w;
	m_fMaxCocRadius += (to.m_fMaxCocRadius - m_fMaxCocRadius) * w;
	m_fFarMixFactor += (to.m_fFarMixFactor - m_fFarMixFactor) * w;
}

// --- bloc ----------------------------------------------------------------------------------

namespace
{
	oCTGlobalResourceRef<oCShader> g_rrDepthToCocFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DepthToCoC.px.ot"));
	oCTGlobalResourceRef<oCShader> g_rrDoFBlurPassHorizontalFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DoFBlurPassHorizontal.px.ot"));
	oCTGlobalResourceRef<oCShader> g_rrDoFBlurPassVerticalFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DoFBlurPassVertical.px.ot"));
	oCTGlobalResourceRef<oCShader> g_rrDoFCompositeFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DoFComposite.px.ot"));

	// Built once, on first use.
	struct oSDofIds
	{
		oCGfxId m_oNearFar{"v2NearFar"};
		oCGfxId m_oNearBlurry{"g_fNearBlurryPlaneZ"};
		oCGfxId m_oNearSharp{"g_fNearSharpPlaneZ"};
		oCGfxId m_oFarSharp{"g_fFarSharpPlaneZ"};
		oCGfxId m_oFarBlurry{"g_fFarBlurryPlaneZ"};
		oCGfxId m_oNearNormalize{"g_fNearNormalize"};
		oCGfxId m_oFarNormalize{"g_fFarNormalize"};
		oCGfxId m_oMaxRadius{"g_iMaxCoCRadiusPixels"};
		oCGfxId m_oFarMix{"g_fFarMixFactor"};
	};
	oSDofIds const& DofIds()
	{
		static oSDofIds const s_oIds;
		return s_oIds;
	}

	oCPostFxRenderLayer* oNewDofLayer(oCRenderPipeline& pipeline, char const* name)
	{
		// The layer is handed to the pipeline at once; the bloc keeps a bare pointer to it and
		// does not delete it.
		oCPostFxRenderLayer* layer = new oCPostFxRenderLayer;
		layer->SetName(oCTStr<char>(name));
		pipeline.AddLayer(*layer);
		return layer;
	}

	oCTexture* oDofColorOf(oCPostFxRenderLayer const& layer, unsigned index)
	{
		// Answers null when the target does not exist or has no colour at index, so a layer's
		// target has to be created before its textures are asked for.
		oCRenderTarget const* target = layer.GetRenderTarget();
		return target && index < target->GetColorCount() ? target->GetColor(index).Get() : nullptr;
	}
}

float oCDofRenderBloc::ComputeNormalize(float from, float to)
{
	// Widths at or below the minimum, reversed ramps and NaN all take the minimum, so the slope
	// stays positive: 100 to 200 gives 0.01, while 5 to 2 is treated as the narrowest ramp.
	float const width = to - from;
	return 1.f / (width > c_fMinRampWidth ? width : c_fMinRampWidth);
}

oIRenderLayer* oCDofRenderBloc::CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input, bool twoOutputs,
	oSTexturePixelFormat::Type format)
{
	unsigned const outputs = twoOutputs ? 2 : 1;
	m_pCoc = oNewDofLayer(pipeline, "Dof-DepthToCoc PostFx");
	// Create takes no format argument, so the format is set on the layer first.
	m_pCoc->m_eColorFormat = format;
	m_pCoc->Create(view, 1.f, g_rrDepthToCocFx.m_oRef, false);
	m_pCoc->AddInputDependency(input);
	m_pCoc->m_bUseDepthInputs = true;

	m_pFirstBlur = oNewDofLayer(pipeline, "Dof-FirstPassBlur PostFx");
	// Both blur targets get the same number of colour outputs, which the loops below rely on to
	// pair output i of one pass with a slot of the next.
	m_pFirstBlur->CreateColorOnlyRt(view, oSTexturePixelFormat::RGBA12, outputs);
	m_pFirstBlur->ReloadShader(g_rrDoFBlurPassHorizontalFx.m_oRef);
	m_pFirstBlur->AddInputDependency(*m_pCoc);

	m_pSecondBlur = oNewDofLayer(pipeline, "Dof-SecondPassBlur PostFx");
	m_pSecondBlur->CreateColorOnlyRt(view, oSTexturePixelFormat::RGBA12, outputs);
	m_pSecondBlur->ReloadShader(g_rrDoFBlurPassVerticalFx.m_oRef);
	m_pSecondBlur->AddInputDependency(*m_pFirstBlur);
	for (unsigned i = 0; i < outputs; ++i)
		m_pSecondBlur->SetCustomMapColor(i, oDofColorOf(*m_pFirstBlur, i));

	m_pComposite = oNewDofLayer(pipeline, "Dof-Composite PostFx");
	m_pComposite->m_eColorFormat = format;
	m_pComposite->Create(view, 1.f, g_rrDoFCompositeFx.m_oRef, false);
	m_pComposite->AddInputDependency(*m_pCoc);
	m_pComposite->AddInputDependency(*m_pSecondBlur);
	// Blurred outputs start at slot 1: a single output fills slot 1, two fill slots 1 and 2.
	for (unsigned i = 0; i < outputs; ++i)
		m_pComposite->SetCustomMapColor(i + 1, oDofColorOf(*m_pSecondBlur, i));
	return m_pComposite;
}

oIRenderLayer* oCDofRenderBloc::GrabLastLayer() { return m_pComposite; }

int oCDofRenderBloc::_ComputeRadiusPixels(float fraction) const
{
	// The fraction is of the first blur target's height: 1080 × 0.001 = 1.08, rounded to 1 pixel.
	// Without a target the radius is 0.
	oCRenderTarget const* target = m_pFirstBlur ? m_pFirstBlur->GetRenderTarget() : nullptr;
	return oRoundFloatToInt(float(target ? target->GetHeight() : 0) * fraction);
}

void oCDofRenderBloc::Init() { _CreateShaderParams(); }

void oCDofRenderBloc::_CreateShaderParams()
{
	if (m_bParams || !m_pCoc)
		return;
	oSDofIds const& ids = DofIds();
	oCShaderParamSet& coc = m_pCoc->m_oParams;
	m_oNearFar.Init(coc, ids.m_oNearFar, oCVec2(1.f, 100.f));
	m_oNearBlurry.Init(coc, ids.m_oNearBlurry, 0.f);
	m_oNearSharp.Init(coc, ids.m_oNearSharp, 1.f);
	m_oFarSharp.Init(coc, ids.m_oFarSharp, 100.f);
	m_oFarBlurry.Init(coc, ids.m_oFarBlurry, 200.f);
	m_oNearNormalize.Init(coc, ids.m_oNearNormalize, 1.f);
	m_oFarNormalize.Init(coc, ids.m_oFarNormalize, 0.01f);
	int const radius = _ComputeRadiusPixels(0.001f);
	m_aoMaxRadius[0].Init(m_pFirstBlur->m_oParams, ids.m_oMaxRadius, radius);
	m_aoMaxRadius[1].Init(m_pSecondBlur->m_oParams, ids.m_oMaxRadius, radius);
	m_oFarMix.Init(m_pComposite->m_oParams, ids.m_oFarMix, 10.f);
	m_bParams = true;
}

void oCDofRenderBloc::_DestroyShaderParams()
{
	// A set m_bParams also means the layer pointers are valid to use here, since
	// _CreateShaderParams raises it only after CreateLayers has filled them.
	if (!m_bParams)
		return;
	oCShaderParamSet& coc = m_pCoc->m_oParams;
	m_oNearFar.Destroy(coc);
	for (oCFloatShaderParamHolder* holder : {&m_oNearBlurry, &m_oNearSharp, &m_oFarSharp, &m_oFarBlurry, &m_oNearNormalize, &m_oFarNormalize})
		holder->Destroy(coc);
	m_aoMaxRadius[0].Destroy(m_pFirstBlur->m_oParams);
	m_aoMaxRadius[1].Destroy(m_pSecondBlur->m_oParams);
	m_oFarMix.Destroy(m_pComposite->m_oParams);
	m_bParams = false;
}

void oCDofRenderBloc::Update(oCCamera const& camera) { m_oNearFar.SetValue(oCVec2(camera.GetNear(), camera.GetFar())); }

void oCDofRenderBloc::ApplySettings(oIRenderPipelineSettings const& settings)
{
	oCDofRenderBlocSettings const* dof = dynamic_cast<oCDofRenderBlocSettings const*>(&settings);
	if (!dof)
		return;
	m_oNearBlurry.SetValue(dof->m_fNearBlurryPlaneZ);
	m_oNearSharp.SetValue(dof->m_fNearSharpPlaneZ);
	m_oFarSharp.SetValue(dof->m_fFarSharpPlaneZ);
	m_oFarBlurry.SetValue(dof->m_fFarBlurryPlaneZ);
	m_oNearNormalize.SetValue(ComputeNormalize(dof->m_fNearBlurryPlaneZ, dof->m_fNearSharpPlaneZ));
	m_oFarNormalize.SetValue(ComputeNormalize(dof->m_fFarSharpPlaneZ, dof->m_fFarBlurryPlaneZ));
	// Taken from the target's height at this moment; UpdateAutoRenderTargetSizeFactor does not
	// recompute it, the next ApplySettings does.
	int const radius = _ComputeRadiusPixels(dof->m_fMaxCocRadius);
	m_aoMaxRadius[0].SetValue(radius);
	m_aoMaxRadius[1].SetValue(radius);
	m_oFarMix.SetValue(dof->m_fFarMixFactor);
}

void oCDofRenderBloc::UpdateAutoRenderTargetSizeFactor(float factor)
{
	for (oCPostFxRenderLayer* layer : {m_pCoc, m_pFirstBlur, m_pSecondBlur, m_pComposite})
		if (layer)
			layer->UpdateAutoRenderTargetSizeFactor(factor);
}

void oCDofRenderBloc::Destroy()
{
	_DestroyShaderParams();
	m_pCoc = m_pFirstBlur = m_pSecondBlur = m_pComposite = nullptr;
}
