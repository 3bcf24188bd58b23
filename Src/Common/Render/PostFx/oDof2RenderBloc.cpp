/*
 * Runs depth of field as four chained post effects and holds the settings that drive them. The
 * settings keep four view-depth planes and can be blended, checked and serialized; ApplySettings
 * turns them into shader parameters and a working scale for the passes. The order of calls is
 * CreateLayers, Init, then ApplySettings and Update, with Destroy ending the cycle; m_bParams
 * records that the parameters exist. Switching the bloc off disables the first three passes while
 * the composite goes on drawing, so the layer handed to the rest of the pipeline still delivers
 * the frame.
 */
#include "Render/PostFx/oDof2RenderBloc.h"

#include <cmath>

#include "Basis/oCamera.h"
#include "Basis/oGameReport.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Pipeline/oSettingsFields.h"
#include "Render/Shaders/oShader.h"
#include "Resource/oGlobalResourceRef.h"
#include "Render/PostFx/oScreenSpaceBlocLayers.h"

// One shader per pass, in the order CreateLayers chains them: information, mask, blur, composite.
oCTGlobalResourceRef<oCShader> g_rrDofInfoPassFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DoFInfo.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrDofMaskPassFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DoFMask.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrDofPassFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DoFOnePass.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrDofCompoPassFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DoFCompo.px.ot"));

// --- settings ------------------------------------------------------------------------------

void oCDof2RenderBlocSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 2));
	meta.SetLabel(oCTStrLiteral<char>("Dof2 Settings"));
	meta.SetIcon(oIcons::Options);
}
oREGISTER_CLASS(oCDof2RenderBlocSettings)

bool oCDof2RenderBlocSettings::Serialize(oISerializer& s)
{
	// The order of the calls is the stored format: later fields go at the end behind a
	// minor-version test, and the 2 passed here matches the version in StaticConstructor. Data of
	// minor 0 stops after the speed, so working scale, debug flag and near weight are not read
	// from it.
	return oSerializeSettingsFields(*this, s, c_uClassId, 2, [&](oCDof2RenderBlocSettings& f, unsigned minor) {
		return s.Serialize(f.m_fNearBlurryPlaneZ, nullptr) && s.Serialize(f.m_fNearSharpPlaneZ, nullptr) &&
			   s.Serialize(f.m_fFarSharpPlaneZ, nullptr) && s.Serialize(f.m_fFarBlurryPlaneZ, nullptr) && s.Serialize(f.m_fMaxBlurSize, nullptr) &&
			   s.Serialize(f.m_fSpeed, nullptr) && (minor < 1 || (s.Serialize(f.m_fWorkingScale, nullptr) && s.Serialize(f.m_bDebug, nullptr))) &&
			   (minor < 2 || s.Serialize(f.m_fNearWeight, nullptr));
	});
}

void oCDof2RenderBlocSettings::ResetToDefault()
{
	// Defaults come from a freshly constructed object, so the member initialisers in the header
	// are their single source; a new field still needs its own line here.
	oCDof2RenderBlocSettings const defaults;
	m_fNearWeight = defaults.m_fNearWeight;
	m_fNearBlurryPlaneZ = defaults.m_fNearBlurryPlaneZ;
	m_fNearSharpPlaneZ = defaults.m_fNearSharpPlaneZ;
	m_fFarSharpPlaneZ = defaults.m_fFarSharpPlaneZ;
	m_fFarBlurryPlaneZ = defaults.m_fFarBlurryPlaneZ;
	m_fMaxBlurSize = defaults.m_fMaxBlurSize;
	m_fSpeed = defaults.m_fSpeed;
	m_fWorkingScale = defaults.m_fWorkingScale;
	m_bDebug = defaults.m_bDebug;
}

void oCDof2RenderBlocSettings::LerpTo(oIRenderPipelineSettings const& target, float t)
{
	// The cast is unchecked: target must be an oCDof2RenderBlocSettings.
	oCDof2RenderBlocSettings const& to = static_cast<oCDof2RenderBlocSettings const&>(target);
	float const w = oClampRenderSettingsBlend(t);
	for (auto field : {&oCDof2RenderBlocSettings::m_fNearWeight, &oCDof2RenderBlocSettings::m_fNearBlurryPlaneZ,
			 &oCDof2RenderBlocSettings::m_fNearSharpPlaneZ, &oCDof2RenderBlocSettings::m_fFarSharpPlaneZ,
			 &oCDof2RenderBlocSettings::m_fFarBlurryPlaneZ, &oCDof2RenderBlocSettings::m_fMaxBlurSize, &oCDof2RenderBlocSettings::m_fSpeed,
			 &oCDof2RenderBlocSettings::m_fWorkingScale})
		oLerpSetting(this->*field, to.*field, w);
	// A flag cannot blend, so it switches past the middle: w = 0.5 keeps this object's value, 0.51
	// takes the other's.
	if (w > 0.5f)
		m_bDebug = to.m_bDebug;
}

oCVec2 oCDof2RenderBlocSettings::ComputeNearPlanes() const
{
	// Weight 0 gives (-10, 10) whatever the own planes are, weight 1 gives the own planes.
	// Halfway, own planes of -10 and 0 give -5 - 5 = -10 and 0 + 5 = 5.
	float const w = m_fNearWeight;
	return oCVec2(w * m_fNearBlurryPlaneZ - 10.f * (1.f - w), w * m_fNearSharpPlaneZ + 10.f * (1.f - w));
}

float oCDof2RenderBlocSettings::ComputeNormalize(float from, float to)
{
	float const width = to - from;
	// The negated comparison also catches a NaN width, which then takes the positive limit. The
	// sign of a reversed ramp survives: planes 100 to 200 give 0.01, 0 to 0 gives 1000, and 0 to
	// -0.0005 gives -1000.
	if (!(std::fabs(width) >= c_fMinRampWidth))
		return width < 0.f ? -1.f / c_fMinRampWidth : 1.f / c_fMinRampWidth;
	return 1.f / width;
}

void oCDof2RenderBlocSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom, uint64_t value,
	oCTString<char> name) const
{
	if (type != oSGameCheck::PreStart)
		return;
	auto warn = [&](char const* format, float number) {
		oCTString<char> text;
		oStringBlindFormat(text, oCTStr<char>(format), name, number);
		report.AddEntry(oSGameReportLevel::Warn, text, value, atom);
	};
	if (m_fWorkingScale != 0.5f)
		warn("DofRenderSettings {0} has invalid working scale of {1}, it should be 50%", m_fWorkingScale);
	if (m_fSpeed < 0.5f)
		warn("DofRenderSettings {0} has dangerous speed value of {1}, it should be as high as possible", m_fSpeed);
	if (m_bDebug)
		warn("DofRenderSettings {0} is in debug mod", 0.f);
	// The near ramp is measured after weighting, as ApplySettings uses it, so the stored near
	// planes alone do not decide the warning; with weight 0 the width is 20.
	oCVec2 const near = ComputeNearPlanes();
	if (!(std::fabs(near.m_fY - near.m_fX) >= c_fMinRampWidth))
		warn("DofRenderSettings {0} has a near ramp of {1}, narrower than 0.001: it is taken as 0.001", near.m_fY - near.m_fX);
	if (!(std::fabs(m_fFarBlurryPlaneZ - m_fFarSharpPlaneZ) >= c_fMinRampWidth))
		warn("DofRenderSettings {0} has a far ramp of {1}, narrower than 0.001: it is taken as 0.001", m_fFarBlurryPlaneZ - m_fFarSharpPlaneZ);
}

// --- bloc ----------------------------------------------------------------------------------

namespace
{
	// Mid-grey with alpha 0: no blur.
	oCColor const c_cDofClear(0.5f, 0.5f, 0.5f, 0.f);
}

oIRenderLayer* oCDof2RenderBloc::CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input,
	oCTResourcePtr<oCTexture> const& depth, oSTexturePixelFormat::Type format)
{
	m_pDepth = depth;
	m_pInfo = oNewBlocPostFx(pipeline, view, oCTStrLiteral<char>("Dof-InfoPass"), 0.5f, g_rrDofInfoPassFx.m_oRef, format, c_cDofClear, &input);
	m_pInfo->SetCustomMapColor(1, depth.Get());
	m_pInfo->m_bUseDepthInputs = true;
	oSetColorFilter(m_pInfo, oSTextureFilterMode::Linear);

	m_pMask = oNewBlocPostFx(pipeline, view, oCTStrLiteral<char>("Dof-MaskPass"), 0.0625f, g_rrDofMaskPassFx.m_oRef, format, c_cDofClear, m_pInfo);
	m_fWorkingScale = 1.f;
	oSetColorFilter(m_pMask, oSTextureFilterMode::Linear);

	m_pBlur = oNewBlocPostFx(pipeline, view, oCTStrLiteral<char>("Dof Post Fx"), 0.5f, g_rrDofPassFx.m_oRef, format, c_cDofClear, m_pMask);
	// Slots 1 and 2 add the information pass and the scene depth to the mask, which comes in as
	// the layer's input.
	m_pBlur->SetCustomMapColor(1, oColorOf(m_pInfo));
	m_pBlur->SetCustomMapColor(2, depth.Get());
	oSetColorFilter(m_pBlur, oSTextureFilterMode::Linear);

	// Full size and always drawn: every pixel is written.
	m_pComposite = oNewBlocPostFx(pipeline, view, oCTStrLiteral<char>("DoF composite"), 1.f, g_rrDofCompoPassFx.m_oRef, format, oColors::White,
		m_pBlur);
	m_pComposite->SetCustomMapColor(1, oColorOf(&input));
	// ApplySettings toggles only on a change of the flag, so layers made while the bloc is already
	// inactive have to be disabled here.
	if (!m_bActive)
		_SetLayersEnabled(false);
	return m_pComposite;
}

oIRenderLayer* oCDof2RenderBloc::GrabLastLayer() { return m_pComposite; }

float oCDof2RenderBloc::GetAutoRenderTargetSizeFactor() const { return m_pBlur ? m_pBlur->GetAutoRenderTargetSizeFactor() : 1.f; }

void oCDof2RenderBloc::Init()
{
	// Returns early before CreateLayers and on a repeated call; Destroy clears m_bParams so that
	// new layers can be set up.
	if (m_bParams || !m_pInfo)
		return;
	static oCGfxId const s_oNearBlurry("g_fNearBlurryPlaneZ"), s_oNearSharp("g_fNearSharpPlaneZ"), s_oFarSharp("g_fFarSharpPlaneZ"),
		s_oFarBlurry("g_fFarBlurryPlaneZ"), s_oNearFar("v2NearFar"), s_oNearNormalize("g_fNearNormalize"), s_oFarNormalize("g_fFarNormalize"),
		s_oScreenSize("v2ScreenSize"), s_oMaxBlurSize("g_fMaxBlurSize"), s_oSpeed("g_fSpeed"), s_oDebug("g_bDebug");
	oCShaderParamSet& info = m_pInfo->m_oParams;
	m_oNearBlurry.Init(info, s_oNearBlurry, -10.f);
	m_oNearSharp.Init(info, s_oNearSharp, 0.f);
	m_oFarSharp.Init(info, s_oFarSharp, 100.f);
	m_oFarBlurry.Init(info, s_oFarBlurry, 200.f);
	m_oNearFar.Init(info, s_oNearFar, oCVec2(1.f, 100.f));
	// The starting slopes match the starting planes: 1 / (0 - -10) = 0.1 and 1 / (200 - 100) =
	// 0.01.
	m_oNearNormalize.Init(info, s_oNearNormalize, 0.1f);
	m_oFarNormalize.Init(info, s_oFarNormalize, 0.01f);
	m_oMaskScreenSize.Init(m_pMask->m_oParams, s_oScreenSize, oCVec2(1.f, 1.f));
	oCShaderParamSet& blur = m_pBlur->m_oParams;
	m_oBlurScreenSize.Init(blur, s_oScreenSize, oCVec2(1.f, 1.f));
	m_oMaxBlurSize.Init(blur, s_oMaxBlurSize, 0.f);
	m_oSpeed.Init(blur, s_oSpeed, 3.f);
	m_oDebug.Init(blur, s_oDebug, false);
	m_bParams = true;
}

void oCDof2RenderBloc::Update(oCCamera const& camera)
{
	if (!m_bParams)
		return;
	m_oNearFar.SetValue(oCVec2(camera.GetNear(), camera.GetFar()));
	oCRenderTarget const* target = m_pBlur->GetRenderTarget();
	if (!target || !target->GetWidth() || !target->GetHeight())
		return;
	oCVec2 const texel(1.f / float(target->GetWidth()), 1.f / float(target->GetHeight()));
	m_oBlurScreenSize.SetValue(texel);
	// Derives the mask's texel from the blur's, the scale cancelling out: for a 1920-wide view at
	// scale 0.5 the blur is 960 wide, and 16 × 0.5 / 960 = 1/120, the texel of a mask a sixteenth
	// as wide as the view.
	m_oMaskScreenSize.SetValue(oCVec2(16.f * m_fWorkingScale * texel.m_fX, 16.f * m_fWorkingScale * texel.m_fY));
}

void oCDof2RenderBloc::ApplySettings(oIRenderPipelineSettings const& settings)
{
	oCDof2RenderBlocSettings const* own = dynamic_cast<oCDof2RenderBlocSettings const*>(&settings);
	if (!own)
		return;
	oCVec2 const near = own->ComputeNearPlanes();
	m_oNearBlurry.SetValue(near.m_fX);
	m_oNearSharp.SetValue(near.m_fY);
	m_oFarSharp.SetValue(own->m_fFarSharpPlaneZ);
	m_oFarBlurry.SetValue(own->m_fFarBlurryPlaneZ);
	m_oNearNormalize.SetValue(oCDof2RenderBlocSettings::ComputeNormalize(near.m_fX, near.m_fY));
	m_oFarNormalize.SetValue(oCDof2RenderBlocSettings::ComputeNormalize(own->m_fFarSharpPlaneZ, own->m_fFarBlurryPlaneZ));
	m_oMaxBlurSize.SetValue(own->m_fMaxBlurSize);
	m_oSpeed.SetValue(own->m_fSpeed);
	m_oDebug.SetValue(own->m_bDebug);
	// The mask keeps its sixteenth and the composite its full size; only these two working passes
	// follow the scale.
	for (oCPostFxRenderLayer* layer : {m_pInfo, m_pBlur})
		if (layer)
			layer->UpdateAutoRenderTargetSizeFactor(own->m_fWorkingScale);
	m_fWorkingScale = own->m_fWorkingScale;
	if (own->m_bActive != m_bActive)
		_ToggleActive();
}

void oCDof2RenderBloc::UpdateAutoRenderTargetSizeFactor(float factor)
{
	if (m_pInfo)
		m_pInfo->UpdateAutoRenderTargetSizeFactor(factor * 0.5f);
	if (m_pBlur)
		m_pBlur->UpdateAutoRenderTargetSizeFactor(factor);
}

void oCDof2RenderBloc::_SetLayersEnabled(bool enabled)
{
	for (oCPostFxRenderLayer* layer : {m_pInfo, m_pMask, m_pBlur})
		if (layer)
			layer->SetEnabled(enabled);
}

void oCDof2RenderBloc::Destroy()
{
	if (m_bParams)
	{
		// The parameters go first, while the layer pointers still lead to the sets that hold them.
		oCShaderParamSet& info = m_pInfo->m_oParams;
		for (oCFloatShaderParamHolder* f : {&m_oNearBlurry, &m_oNearSharp, &m_oFarSharp, &m_oFarBlurry, &m_oNearNormalize, &m_oFarNormalize})
			f->Destroy(info);
		m_oNearFar.Destroy(info);
		m_oMaskScreenSize.Destroy(m_pMask->m_oParams);
		m_oBlurScreenSize.Destroy(m_pBlur->m_oParams);
		m_oMaxBlurSize.Destroy(m_pBlur->m_oParams);
		m_oSpeed.Destroy(m_pBlur->m_oParams);
		m_oDebug.Destroy(m_pBlur->m_oParams);
		m_bParams = false;
	}
	m_pInfo = m_pMask = m_pBlur = m_pComposite = nullptr;
	m_pDepth.Clear();
}
