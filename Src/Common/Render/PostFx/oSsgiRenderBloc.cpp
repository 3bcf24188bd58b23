/*
 * Computes indirect light in screen space with six chained passes: rays, a temporal filter, a
 * history, a horizontal and a vertical blur, and a final blur. The temporal filter also reads the
 * history and the vertical blur of the frame before, so the passes form a loop in time.
 * CreateLayers builds and links them, and Init then adds the parameters to their sets.
 * ApplySettings refreshes kernel and blur weights when their inputs change, and Update publishes
 * the camera matrices along with those of its previous run. Destroy removes the parameters before
 * it forgets the layers.
 */
#include "Render/PostFx/oSsgiRenderBloc.h"

#include <cmath>

#include "Basis/oCamera.h"
#include "Kernel/Numbers/oMath.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Pipeline/oSettingsFields.h"
#include "Render/Shaders/oShaderParam.h"
#include "Serialization/oSerializer.h"
#include "Render/PostFx/oScreenSpaceBlocLayers.h"
#include "Render/Shaders/oShader.h"
#include "Resource/oGlobalResourceRef.h"

oCTGlobalResourceRef<oCShader> g_rrDefaultSsgiFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("SsgiFx.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrDefaultSsgiBlurFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("SsgiBlurFx.px.ot"));

namespace
{
	// The blue-noise tile: 128×128, kept as it is (no mips).
	oCResourceRef const& BlueNoiseRef()
	{
		// Built on the first call, so it does not depend on the order in which global objects of
		// different sources are constructed.
		static oCResourceRef const s_oRef(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("HDR_L_0.png"));
		return s_oRef;
	}
	constexpr unsigned c_uBlueNoiseRscRequest = 37;
	// Has to equal the side of the image above, as the noise scale divides the target's size by
	// it.
	constexpr float c_fBlueNoiseSide = 128.f;
	constexpr float c_fInitialBlurSigma = 6.f;
}

// --- settings ------------------------------------------------------------------------------

void oCSsgiRenderBlocSettings::StaticConstructor(oCMetaClass& meta)
{
	// The minor version 4 goes with the one Serialize passes and with its newest field test.
	meta.SetVersion(oCVersion(1, 4));
	meta.SetLabel(oCTStrLiteral<char>("Ssgi Settings"));
	meta.SetIcon(oIcons::Options);
}
oREGISTER_CLASS(oCSsgiRenderBlocSettings)

bool oCSsgiRenderBlocSettings::Serialize(oISerializer& s)
{
	// Carries the data's minor version out of the lambda, for the test after the read.
	unsigned stored = 4;
	bool const ok = oSerializeSettingsFields(*this, s, c_uClassId, 4, [&](oCSsgiRenderBlocSettings& f, unsigned minor) {
		stored = minor;
		// The order is the stored format, with the radius pair as two floats. Data of minor 2
		// brings mix, bias and noise scale, but leaves blur size, sigma and the final-blur switch
		// as they were.
		return s.Serialize(f.m_uKernelSeed, nullptr) && s.Serialize(f.m_uNoiseSeed, nullptr) && s.Serialize(f.m_fPower, nullptr) &&
			   s.Serialize(f.m_v2RadiusMinMax.m_fX, nullptr) && s.Serialize(f.m_v2RadiusMinMax.m_fY, nullptr) &&
			   s.Serialize(f.m_uKernelCount, nullptr) && s.Serialize(f.m_uTapsPerRay, nullptr) && s.Serialize(f.m_fMinKernelAngle, nullptr) &&
			   s.Serialize(f.m_fCullDistance, nullptr) &&
			   (minor < 1 || (s.Serialize(f.m_fMix, nullptr) && s.Serialize(f.m_fIntersectionBias, nullptr))) &&
			   (minor < 2 || s.Serialize(f.m_fNoiseScaleFactor, nullptr)) &&
			   (minor < 3 || (s.Serialize(f.m_uBlurKernelSize, nullptr) && s.Serialize(f.m_fBlurSigma, nullptr))) &&
			   (minor < 4 || s.Serialize(f.m_bFinalBlurActive, nullptr));
	});
	// Data of minor 0 clears the override flag. Saving and a failed read leave the flag alone.
	if (ok && !s.IsSaving() && stored == 0)
		m_bOverrideDefaultValues = false;
	return ok;
}

void oCSsgiRenderBlocSettings::ResetToDefault()
{
	// A default-constructed object supplies the values, so the member initialisers stay the one
	// place to edit; inherited fields are not reset.
	oCSsgiRenderBlocSettings const defaults;
	m_uKernelSeed = defaults.m_uKernelSeed;
	m_uNoiseSeed = defaults.m_uNoiseSeed;
	m_fPower = defaults.m_fPower;
	m_v2RadiusMinMax = defaults.m_v2RadiusMinMax;
	m_fMinKernelAngle = defaults.m_fMinKernelAngle;
	m_uKernelCount = defaults.m_uKernelCount;
	m_uTapsPerRay = defaults.m_uTapsPerRay;
	m_fMix = defaults.m_fMix;
	m_fCullDistance = defaults.m_fCullDistance;
	m_fIntersectionBias = defaults.m_fIntersectionBias;
	m_fNoiseScaleFactor = defaults.m_fNoiseScaleFactor;
	m_uBlurKernelSize = defaults.m_uBlurKernelSize;
	m_fBlurSigma = defaults.m_fBlurSigma;
	m_bFinalBlurActive = defaults.m_bFinalBlurActive;
}

void oCSsgiRenderBlocSettings::LerpTo(oIRenderPipelineSettings const& target, float t)
{
	// Unchecked cast: the caller must pass settings of this class.
	oCSsgiRenderBlocSettings const& to = static_cast<oCSsgiRenderBlocSettings const&>(target);
	float const w = oClampRenderSettingsBlend(t);
	oLerpSetting(m_uKernelSeed, to.m_uKernelSeed, w);
	oLerpSetting(m_uNoiseSeed, to.m_uNoiseSeed, w);
	oLerpSetting(m_fPower, to.m_fPower, w);
	oLerpSetting(m_v2RadiusMinMax, to.m_v2RadiusMinMax, w);
	oLerpSetting(m_fMinKernelAngle, to.m_fMinKernelAngle, w);
	oLerpSetting(m_uKernelCount, to.m_uKernelCount, w);
	oLerpSetting(m_uTapsPerRay, to.m_uTapsPerRay, w);
	oLerpSetting(m_fMix, to.m_fMix, w);
	oLerpSetting(m_fCullDistance, to.m_fCullDistance, w);
	oLerpSetting(m_fIntersectionBias, to.m_fIntersectionBias, w);
	oLerpSetting(m_fNoiseScaleFactor, to.m_fNoiseScaleFactor, w);
	oLerpSetting(m_uBlurKernelSize, to.m_uBlurKernelSize, w);
	oLerpSetting(m_fBlurSigma, to.m_fBlurSigma, w);
	// A switch cannot be blended, so it flips halfway: at 0.49 it keeps its own value, at 0.5 it
	// takes the target's.
	if (w >= 0.5f)
		m_bFinalBlurActive = to.m_bFinalBlurActive;
}

bool oCSsgiRenderBlocSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// Data stored under the first name is loaded as this class. Name and id are replaced together
	// so that both point to the same class; any other pair goes to the base class.
	if (info.m_sLoadedName == "oCSsdoRenderBlocSettings" && info.m_sCurrentName == "oCSsgiRenderBlocSettings")
	{
		info.m_sLoadedName = "oCSsgiRenderBlocSettings";
		info.m_uStoredId = c_uClassId;
		return true;
	}
	return oIRenderPipelineSettings::OnLoadingChangedClassHierarchy(info);
}

// --- init parameters -----------------------------------------------------------------------

oCSsgiRenderBlocInitParam::oCSsgiRenderBlocInitParam() : m_oRayShader(g_rrDefaultSsgiFx.m_oRef) {}

// Delegates for the default ray shader and sets just the first map; the caller fills in the other
// shaders and maps.
oCSsgiRenderBlocInitParam::oCSsgiRenderBlocInitParam(oCTResourcePtr<oCTexture> const& inputMap0) : oCSsgiRenderBlocInitParam()
{
	m_pInputMap0 = inputMap0;
}

// --- bloc ----------------------------------------------------------------------------------

namespace
{
	// Every pass in RGBA16F, cleared to black: no indirect light.
	oCPostFxRenderLayer* oNewSsgiLayer(oCRenderPipeline& pipeline, oCGfxView const& view, char const* name, float scale, oCResourceRef const& shader)
	{
		// RGBA16F passes through oRenderableColorFormat unchanged, and as a float format it can
		// hold light brighter than 1. No input is given: CreateLayers links the passes once they
		// all exist.
		return oNewBlocPostFx(pipeline, view, oCTStr<char>(name), scale, shader, oSTexturePixelFormat::RGBA16F, oColors::Black);
	}

	// Puts maps[i] in slot first + i: first = 1 and count = 2 fill slots 1 and 2 with maps 0 and
	// 1.
	void oSetMaps(oCPostFxRenderLayer* layer, unsigned first, oCTResourcePtr<oCTexture> const* maps, unsigned count)
	{
		for (unsigned i = 0; i < count; ++i)
			layer->SetCustomMapColor(first + i, maps[i].Get());
	}
}

oIRenderLayer* oCSsgiRenderBloc::CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input,
	oCSsgiRenderBlocInitParam const& param, float scale)
{
	m_oParam = param;
	m_fSizeFactor = scale;
	// All six are created before any is linked, because the temporal filter needs the colours of
	// the history and the vertical blur, which themselves come after it. The dependencies below,
	// not this order, give the chain: ray, temporal, history, horizontal, vertical, final.
	m_pRay = oNewSsgiLayer(pipeline, view, "Ssgi PostFx", scale, param.m_oRayShader);
	m_pTemporal = oNewSsgiLayer(pipeline, view, "Ssgi TF PostFx", scale, param.m_oTemporalFilterShader);
	m_pHorizontal = oNewSsgiLayer(pipeline, view, "SSGI Horizontal Blur", scale, param.m_oBlurShader);
	m_pVertical = oNewSsgiLayer(pipeline, view, "SSGI Vertical Blur", scale, param.m_oBlurShader);
	m_pHistory = oNewSsgiLayer(pipeline, view, "SSGI History", scale, param.m_oHistoryShader);
	m_pFinal = oNewSsgiLayer(pipeline, view, "SSGI final blur", scale, param.m_oFinalBlurShader);
	oCTResourcePtr<oCTexture> const maps[4] = {param.m_pInputMap0, param.m_pInputMap1, param.m_pInputMap2, param.m_pInputMap3};

	// The one link to the scene; the other passes follow through the ray pass.
	m_pRay->AddInputDependency(input);
	oSetMaps(m_pRay, 0, maps, 4);
	oSetColorFilter(m_pRay, oSTextureFilterMode::Linear);

	m_pHistory->AddInputDependency(*m_pTemporal);
	m_pHistory->SetCustomMapColor(1, param.m_pInputMap0.Get());
	oSetColorFilter(m_pHistory, oSTextureFilterMode::Linear);

	// The dependency sets the order, while the picture to blur is taken straight from the temporal
	// filter. The history thus has its turn before the blurs.
	m_pHorizontal->AddInputDependency(*m_pHistory);
	m_pHorizontal->SetCustomMapColor(0, oColorOf(m_pTemporal));
	oSetMaps(m_pHorizontal, 1, maps, 2);
	oSetColorFilter(m_pHorizontal, oSTextureFilterMode::Linear);

	m_pVertical->AddInputDependency(*m_pHorizontal);
	// Slot 0 is not set here, as the horizontal blur comes in through the dependency; the maps
	// start at slot 1.
	oSetMaps(m_pVertical, 1, maps, 2);
	oSetColorFilter(m_pVertical, oSTextureFilterMode::Nearest);

	// The vertical blur and the history as the last frame left them.
	m_pTemporal->AddInputDependency(*m_pRay);
	oSetMaps(m_pTemporal, 0, maps, 4);
	m_pTemporal->SetCustomMapColor(4, oColorOf(m_pRay));
	m_pTemporal->SetCustomMapColor(5, oColorOf(m_pVertical));
	m_pTemporal->SetCustomMapColor(6, oColorOf(m_pHistory));
	oSetColorFilter(m_pTemporal, oSTextureFilterMode::Linear);

	m_pFinal->AddInputDependency(*m_pVertical);
	m_pFinal->SetCustomMapColor(1, param.m_pInputMap0.Get());
	if (!m_bActive)
		_SetLayersEnabled(false);
	return m_pFinal;
}

// Null until CreateLayers has run, and again after Destroy.
oIRenderLayer* oCSsgiRenderBloc::GrabLastLayer() { return m_pFinal; }

void oCSsgiRenderBloc::Init() { _CreateShaderParams(); }

void oCSsgiRenderBloc::_CreateShaderParams()
{
	// Testing the ray layer is enough, since CreateLayers sets the six pointers together and
	// Destroy clears them together.
	if (m_bParams || !m_pRay)
		return;
	// Several ids serve more than one pass; each pass keeps its own value in its own set.
	static oCGfxId const s_oInvView("mInvView"), s_oInvViewProj("mInvViewProj"), s_oViewProj("mViewProj"), s_oKernelCount("iKernelCount"),
		s_oTapsPerRay("iTapsPerRay"), s_oPower("fPower"), s_oRadiusMinMax("fRadiusMinMax"), s_oIntersectionBias("fIntersectionBias"),
		s_oKernel("av3Kernel"), s_oBlueNoise("uTexBlueNoise"), s_oNoiseScale("v2NoiseScale"), s_oNoiseScaleFactor("fNoiseScaleFactor"),
		s_oScreenSizeInfo("v4ScreenSizeInfo"), s_oPreviousInvViewProj("mPreviousInvViewProj"), s_oWeights("avBlurWeights"),
		s_oOffsets("avBlurOffsets"), s_oBlurKernelCount("uBlurKernelCount"), s_oRadius("fRadius"), s_oNearFar("v2NearFar"),
		s_oDirection("direction"), s_oActive("bActive");
	// Stands for a 1×1 target (width, height and their inverses) until Update knows the real size.
	oCColor const unitSize(1.f, 1.f, 1.f, 1.f);
	oCShaderParamSet& ray = m_pRay->m_oParams;
	m_oInvView.Init(ray, s_oInvView, oCMatrix4::Identity);
	m_oInvViewProj.Init(ray, s_oInvViewProj, oCMatrix4::Identity);
	m_oViewProj.Init(ray, s_oViewProj, oCMatrix4::Identity);
	m_oKernelCount.Init(ray, s_oKernelCount, 0);
	m_oTapsPerRay.Init(ray, s_oTapsPerRay, 2);
	m_oPower.Init(ray, s_oPower, 0.f);
	m_oRadiusMinMax.Init(ray, s_oRadiusMinMax, oCVec2(0.01f, 1.f));
	m_oIntersectionBias.Init(ray, s_oIntersectionBias, 0.001f);
	// Reserved at the largest kernel, so that a later count only fills entries.
	m_pKernel = ray.AddParamVec3Array(s_oKernel, oCSsgiRenderBlocSettings::c_uMaxKernelCount);
	m_pBlueNoise = oCTexture::Request(BlueNoiseRef(), oCRscRequest(c_uBlueNoiseRscRequest));
	if (!m_pBlueNoise)
	{
		// Without its noise the march bands: no indirect light instead.
		oReportError("Ssgi", "the blue-noise tile 'HDR_L_0.png' of the shaders does not load: the indirect light stays off");
		ForceDefinitiveDeactivation();
	}
	// Set up even when the tile did not load: the rest of the parameters is still made, and
	// _DestroyShaderParams can take them down without a special case.
	m_oBlueNoise.Init(ray, s_oBlueNoise, m_pBlueNoise);
	m_oNoiseScale.Init(ray, s_oNoiseScale, oCVec2(1.f, 1.f));
	m_oNoiseScaleFactor.Init(ray, s_oNoiseScaleFactor, 1.f);
	m_oRayScreenSizeInfo.Init(ray, s_oScreenSizeInfo, unitSize);

	oCShaderParamSet& tf = m_pTemporal->m_oParams;
	m_oTfInvView.Init(tf, s_oInvView, oCMatrix4::Identity);
	m_oTfInvViewProj.Init(tf, s_oInvViewProj, oCMatrix4::Identity);
	m_oTfPreviousInvViewProj.Init(tf, s_oPreviousInvViewProj, oCMatrix4::Identity);
	// Before the kernel call, which does nothing while this is false.
	m_bParams = true;

	// Starts with no rays at all. The applied count of 0 below makes the first settings with a
	// nonzero count build the real kernel.
	_ComputeSsgiKernel(0);
	m_uAppliedKernelCount = 0;
	_ComputeSsgiNoise();
	m_uAppliedNoiseSeed = 0;

	// The two blurs differ just in layer and direction: index 0 runs along x, index 1 along y.
	// Together they make a two-dimensional blur from two short rows of taps.
	for (unsigned i = 0; i < 2; ++i)
	{
		oSBlurParams& blur = m_aBlur[i];
		oCShaderParamSet& set = (i == 0 ? m_pHorizontal : m_pVertical)->m_oParams;
		blur.m_pWeights = set.AddParamFloatArray(s_oWeights, oCSsgiRenderBlocSettings::c_uMaxBlurTaps);
		blur.m_pOffsets = set.AddParamFloatArray(s_oOffsets, oCSsgiRenderBlocSettings::c_uMaxBlurTaps);
		// One tap at offset 0, matching the kernel count of 1 and the sigma recorded after the
		// loop. ApplySettings compares against these two to decide whether the taps need
		// rebuilding.
		blur.m_pWeights->m_aValues[0] = oMath::ComputeGaussianValue(0.f, 0.f, c_fInitialBlurSigma);
		blur.m_pOffsets->m_aValues[0] = 0.f;
		blur.m_pWeights->m_uUsed = blur.m_pOffsets->m_uUsed = 1;
		blur.m_pWeights->SetModified();
		blur.m_pOffsets->SetModified();
		blur.m_oKernelCount.Init(set, s_oBlurKernelCount, 1);
		blur.m_oRadius.Init(set, s_oRadius, 1.f);
		blur.m_oNearFar.Init(set, s_oNearFar, oCVec2(1.f, 100.f));
		blur.m_oScreenSizeInfo.Init(set, s_oScreenSizeInfo, unitSize);
		blur.m_oDirection.Init(set, s_oDirection, i == 0 ? oCVec2(1.f, 0.f) : oCVec2(0.f, 1.f));
	}
	m_fLastBlurSigma = c_fInitialBlurSigma;

	m_oHistoryNearFar.Init(m_pHistory->m_oParams, s_oNearFar, oCVec2(1.f, 100.f));
	m_oHistoryInvViewProj.Init(m_pHistory->m_oParams, s_oInvViewProj, oCMatrix4::Identity);
	m_oFinalScreenSizeInfo.Init(m_pFinal->m_oParams, s_oScreenSizeInfo, unitSize);
	m_oFinalActive.Init(m_pFinal->m_oParams, s_oActive, true);
	// No earlier frame exists yet, so the first Update hands the temporal filter the identity.
	m_oPreviousInvViewProj = oCMatrix4::Identity;
}

// Works through the layers' sets, so the layer pointers must still be valid. Each parameter is
// removed from the set it was added to.
void oCSsgiRenderBloc::_DestroyShaderParams()
{
	if (!m_bParams)
		return;
	oCShaderParamSet& ray = m_pRay->m_oParams;
	for (oCMatrix4ShaderParamHolder* m : {&m_oInvView, &m_oInvViewProj, &m_oViewProj})
		m->Destroy(ray);
	m_oKernelCount.Destroy(ray);
	m_oTapsPerRay.Destroy(ray);
	m_oPower.Destroy(ray);
	m_oRadiusMinMax.Destroy(ray);
	m_oIntersectionBias.Destroy(ray);
	m_oBlueNoise.Destroy(ray);
	m_oNoiseScale.Destroy(ray);
	m_oNoiseScaleFactor.Destroy(ray);
	m_oRayScreenSizeInfo.Destroy(ray);
	if (m_pKernel)
		ray.DestroyParam(*m_pKernel);
	m_pKernel = nullptr;
	for (oCMatrix4ShaderParamHolder* m : {&m_oTfInvView, &m_oTfInvViewProj, &m_oTfPreviousInvViewProj})
		m->Destroy(m_pTemporal->m_oParams);
	for (unsigned i = 0; i < 2; ++i)
	{
		oSBlurParams& blur = m_aBlur[i];
		oCShaderParamSet& set = (i == 0 ? m_pHorizontal : m_pVertical)->m_oParams;
		for (oCFloatArrayShaderParam* array : {blur.m_pWeights, blur.m_pOffsets})
			if (array)
				set.DestroyParam(*array);
		blur.m_oKernelCount.Destroy(set);
		blur.m_oRadius.Destroy(set);
		blur.m_oNearFar.Destroy(set);
		blur.m_oScreenSizeInfo.Destroy(set);
		blur.m_oDirection.Destroy(set);
		// Resets the entry, so no pointer to a destroyed array remains and a later Init starts
		// afresh.
		blur = oSBlurParams();
	}
	m_oHistoryNearFar.Destroy(m_pHistory->m_oParams);
	m_oHistoryInvViewProj.Destroy(m_pHistory->m_oParams);
	m_oFinalScreenSizeInfo.Destroy(m_pFinal->m_oParams);
	m_oFinalActive.Destroy(m_pFinal->m_oParams);
	m_pBlueNoise = nullptr;
	m_bParams = false;
}

// Spreads unit directions over the hemisphere around +Z in a spiral, with no random draw, so a
// count always gives the same kernel. The caller provides room for the capped count; a count of 0
// writes nothing and returns 0.
unsigned oCSsgiRenderBloc::ComputeKernel(uint32_t count, oCVec3* directions)
{
	unsigned const n = count < oCSsgiRenderBlocSettings::c_uMaxKernelCount + 1 ? count : oCSsgiRenderBlocSettings::c_uMaxKernelCount;
	float phi = 0.f;
	for (unsigned j = 0; j < n; ++j)
	{
		// Distance from the Z axis, from near 1 down to near 0. With n = 4 it is 0.875, 0.625,
		// 0.375 and 0.125; it never reaches 1, so no direction lies flat on the rim.
		float const c = 1.f - (float(j) + 0.5f) / float(n);
		// The height follows from c² + z² = 1. Filled from the back: for n = 4 the flattest (z
		// about 0.48) lands at index 3 and the steepest (about 0.99) at index 0.
		directions[n - 1 - j] = oCVec3(c * std::sin(phi), c * std::cos(phi), std::sqrt(1.f - c * c));
		// A turn of about 137.5 degrees per step keeps neighbours in the sequence apart; the
		// remainder keeps the angle within one turn.
		phi = std::fmod(phi + 2.3999631f, 2.f * c_fPi);
	}
	return n;
}

unsigned oCSsgiRenderBloc::ComputeBlurTaps(uint32_t size)
{
	// 0 gives 1, 4 gives 5 and 5 stays 5. The addition cannot overflow, because the largest 32-bit
	// value is odd.
	unsigned const odd = size % 2 == 0 ? size + 1 : size;
	return odd < oCSsgiRenderBlocSettings::c_uMaxBlurTaps ? odd : oCSsgiRenderBlocSettings::c_uMaxBlurTaps;
}

void oCSsgiRenderBloc::_ComputeSsgiKernel(uint32_t count)
{
	if (!m_bParams || !m_pKernel)
		return;
	oCVec3 directions[oCSsgiRenderBlocSettings::c_uMaxKernelCount];
	unsigned const n = ComputeKernel(count, directions);
	for (unsigned i = 0; i < n; ++i)
		m_pKernel->m_aValues[i] = directions[i];
	// Grows but never shrinks; entries past n keep older directions, and the count parameter tells
	// how many are current.
	if (m_pKernel->m_uUsed < n)
		m_pKernel->m_uUsed = n;
	// With n = 0 the array was not written, and the count alone switches the rays off.
	if (n)
		m_pKernel->SetModified();
	m_oKernelCount.SetValue(int(n));
}

void oCSsgiRenderBloc::_ComputeSsgiNoise()
{
	// A 1920×1080 target gives 15 by 8.4375 repeats, one noise texel per pixel. Without a layer or
	// target the last scale stays.
	if (oCRenderTarget const* target = m_pRay ? m_pRay->GetRenderTarget() : nullptr)
		m_oNoiseScale.SetValue(oCVec2(float(target->GetWidth()) / c_fBlueNoiseSide, float(target->GetHeight()) / c_fBlueNoiseSide));
}

void oCSsgiRenderBloc::Update(oCCamera const& camera)
{
	if (!m_bActive || !m_bParams)
		return;
	oCRenderTarget const* target = m_pRay->GetRenderTarget();
	// The inverses below divide by both sides. Returning here also leaves the previous matrix as
	// the last complete run stored it.
	if (!target || !target->GetWidth() || !target->GetHeight())
		return;
	float const w = float(target->GetWidth()), h = float(target->GetHeight());
	// The noise tiles the target at its size now (a resized view's too).
	_ComputeSsgiNoise();
	oCVec4 const size(w, h, 1.f / w, 1.f / h);
	m_oRayScreenSizeInfo.SetValue(size);
	m_aBlur[0].m_oScreenSizeInfo.SetValue(size);
	m_aBlur[1].m_oScreenSizeInfo.SetValue(size);
	m_oFinalScreenSizeInfo.SetValue(size);

	oCMatrix4 view, projection, viewProj, invView, invViewProj;
	camera.ComputeViewMatrix(view);
	camera.ComputeProjectionMatrix(target->GetSize(), projection, true, true);
	// The view is applied first, then the projection.
	viewProj.Mul(projection, view);
	// A matrix that cannot be inverted is replaced by the identity, so the shaders do not get an
	// undefined result.
	if (!invView.TryInvert(view))
		invView = oCMatrix4::Identity;
	if (!invViewProj.TryInvert(viewProj))
		invViewProj = oCMatrix4::Identity;
	// Publish first, then store: swapped, the temporal filter would see the current matrix as the
	// previous one and miss the camera's motion. For the same reason Update should run once a
	// frame, as a second call would make both equal for a camera at rest between them.
	m_oTfPreviousInvViewProj.SetValue(m_oPreviousInvViewProj);
	m_oPreviousInvViewProj = invViewProj;

	m_oInvView.SetValue(invView);
	m_oInvViewProj.SetValue(invViewProj);
	m_oViewProj.SetValue(viewProj);
	m_oTfInvView.SetValue(invView);
	m_oTfInvViewProj.SetValue(invViewProj);
	m_oHistoryInvViewProj.SetValue(invViewProj);
	// The ray and temporal passes get no near and far here; the two blurs and the history do.
	oCVec2 const nearFar(camera.GetNear(), camera.GetFar());
	m_aBlur[0].m_oNearFar.SetValue(nearFar);
	m_aBlur[1].m_oNearFar.SetValue(nearFar);
	m_oHistoryNearFar.SetValue(nearFar);
}

void oCSsgiRenderBloc::ApplySettings(oIRenderPipelineSettings const& settings)
{
	// Settings of any other class are ignored.
	oCSsgiRenderBlocSettings const* own = dynamic_cast<oCSsgiRenderBlocSettings const*>(&settings);
	if (!own)
		return;
	m_oPower.SetValue(own->m_fPower);
	m_oRadiusMinMax.SetValue(own->m_v2RadiusMinMax);
	m_oIntersectionBias.SetValue(own->m_fIntersectionBias);
	m_oTapsPerRay.SetValue(int(own->m_uTapsPerRay));
	m_oNoiseScaleFactor.SetValue(own->m_fNoiseScaleFactor);
	// The blurs take the larger end of the radius range.
	for (oSBlurParams& blur : m_aBlur)
		blur.m_oRadius.SetValue(own->m_v2RadiusMinMax.m_fY);
	m_oFinalActive.SetValue(own->m_bFinalBlurActive);
	// Compares the count as requested, before the cap, so a request above the limit is not rebuilt
	// on every call.
	if (own->m_uKernelCount != m_uAppliedKernelCount)
	{
		_ComputeSsgiKernel(own->m_uKernelCount);
		m_uAppliedKernelCount = own->m_uKernelCount;
	}
	if (own->m_uNoiseSeed != m_uAppliedNoiseSeed)
	{
		_ComputeSsgiNoise();
		m_uAppliedNoiseSeed = own->m_uNoiseSeed;
	}

	unsigned const taps = ComputeBlurTaps(own->m_uBlurKernelSize);
	// Must be worked out before the loop below writes the new count, or a changed count would
	// never show. The sigma is compared exactly.
	bool const changed = m_aBlur[0].m_oKernelCount.GetValue() != int(taps) || own->m_fBlurSigma != m_fLastBlurSigma;
	for (oSBlurParams& blur : m_aBlur)
		blur.m_oKernelCount.SetValue(int(taps));
	if (changed)
	{
		for (oSBlurParams& blur : m_aBlur)
			for (oCFloatArrayShaderParam* array : {blur.m_pWeights, blur.m_pOffsets})
				if (array)
				{
					// Tap i sits at offset i: a size of 6 becomes 7 taps at offsets 0 to 6,
					// weighted by the Gaussian at those distances. The weights are stored as
					// computed, without scaling their sum to 1.
					for (unsigned i = 0; i < taps; ++i)
						array->m_aValues[i] = array == blur.m_pWeights ? oMath::ComputeGaussianValue(float(i), 0.f, own->m_fBlurSigma) : float(i);
					// As with the kernel, the used size never shrinks; the tap count set above
					// limits what is current.
					if (array->m_uUsed < taps)
						array->m_uUsed = taps;
					array->SetModified();
				}
		m_fLastBlurSigma = own->m_fBlurSigma;
	}
	if (own->m_bActive != m_bActive)
		_ToggleActive();
}

void oCSsgiRenderBloc::_SetLayersEnabled(bool enabled)
{
	// Includes the final pass, so the layer GrabLastLayer answers is switched along with the rest.
	// Before CreateLayers the pointers are null and skipped.
	for (oCPostFxRenderLayer* layer : {m_pRay, m_pTemporal, m_pHorizontal, m_pVertical, m_pHistory, m_pFinal})
		if (layer)
			layer->SetEnabled(enabled);
}

void oCSsgiRenderBloc::UpdateAutoRenderTargetSizeFactor(float factor)
{
	if (!m_bActive)
		return;
	// While inactive the factor is neither stored nor passed on. The size parameters follow at the
	// next Update, which reads them from the ray target.
	m_fSizeFactor = factor;
	for (oCPostFxRenderLayer* layer : {m_pRay, m_pTemporal, m_pHorizontal, m_pVertical, m_pHistory, m_pFinal})
		if (layer)
			layer->UpdateAutoRenderTargetSizeFactor(factor);
}

void oCSsgiRenderBloc::Destroy()
{
	// Has to come first: it reaches the parameter sets through the layers dropped below.
	_DestroyShaderParams();
	// The maps go with the layers that read them.
	for (oCTResourcePtr<oCTexture>* map : {&m_oParam.m_pInputMap0, &m_oParam.m_pInputMap1, &m_oParam.m_pInputMap2, &m_oParam.m_pInputMap3})
		*map = nullptr;
	m_pRay = m_pTemporal = m_pHorizontal = m_pVertical = m_pHistory = m_pFinal = nullptr;
	// Forgets the last camera, so a bloc built again does not start from an old view.
	m_oPreviousInvViewProj = oCMatrix4::Identity;
}
