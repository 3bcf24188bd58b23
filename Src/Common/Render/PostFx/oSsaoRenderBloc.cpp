/*
 * Sets up and feeds the passes that estimate ambient occlusion from the scene depth and blur the
 * result. CreateLayers must run before Init, because the shader parameters live in the layers' own
 * sets; Init gives them starting values and makes the noise texture. From then on ApplySettings
 * pushes the tuning and rebuilds kernel and noise, while Update publishes what follows the camera
 * and the target's size. m_bParams tells whether the parameters exist; Update and the rebuilds
 * also need m_bActive. Destroy removes the parameters while the layer pointers are still held,
 * then drops the pointers.
 */
#include "Render/PostFx/oSsaoRenderBloc.h"

#include <cmath>

#include "Basis/oCamera.h"
#include "Kernel/Numbers/oMath.h"
#include "Kernel/Numbers/oRandom.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/PostFx/oScreenSpaceBlocLayers.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Pipeline/oSettingsFields.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShader.h"
#include "Resource/oGlobalResourceRef.h"

oCTGlobalResourceRef<oCShader> g_rrDefaultSsaoFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("SsaoFx.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrDefaultSsaoBlurFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("SsaoBlurFx.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrSsaoDirectCopyShader(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DirectCopy.px.ot"));

namespace
{
	// Lengths and distances of the data: finite and not negative.
	bool oIsSsaoDistance(float value) { return std::isfinite(value) && value >= 0.f; }
}

// --- settings ------------------------------------------------------------------------------

void oCSsaoRenderBlocSettings::StaticConstructor(oCMetaClass& meta)
{
	// The minor version 3 matches the one Serialize passes; a new stored field raises both and
	// gets its own minor test.
	meta.SetVersion(oCVersion(1, 3));
	meta.SetLabel(oCTStrLiteral<char>("Ssao Settings"));
	meta.SetIcon(oIcons::Options);
}
oREGISTER_CLASS(oCSsaoRenderBlocSettings)

bool oCSsaoRenderBlocSettings::Serialize(oISerializer& s)
{
	return oSerializeSettingsFields(*this, s, c_uClassId, 3, [&](oCSsaoRenderBlocSettings& f, unsigned minor) {
		// The order of this chain is the stored format. A field newer than the data is skipped and
		// keeps its value: minor 2 reads the mix but no cull distance. The range checks come last,
		// so they see the values just read, and a refused one fails like a broken read.
		return s.Serialize(f.m_uKernelSeed, nullptr) && s.Serialize(f.m_uNoiseSeed, nullptr) && s.Serialize(f.m_fPower, nullptr) &&
			   s.Serialize(f.m_fRadius, nullptr) && s.Serialize(f.m_uKernelCount, nullptr) && s.Serialize(f.m_fMinKernelAngle, nullptr) &&
			   (minor < 3 || s.Serialize(f.m_fCullDistance, nullptr)) && s.Serialize(f.m_fBlurRadius, nullptr) &&
			   (minor < 1 || s.Serialize(f.m_fMix, nullptr)) && oIsSsaoDistance(f.m_fPower) && oIsSsaoDistance(f.m_fRadius) &&
			   oIsSsaoDistance(f.m_fBlurRadius) && oIsSsaoDistance(f.m_fCullDistance) && std::isfinite(f.m_fMinKernelAngle);
	});
}

void oCSsaoRenderBlocSettings::ResetToDefault()
{
	// The class's member initialisers are the one source of defaults. A field added to the class
	// needs its line below, and inherited fields are left alone.
	oCSsaoRenderBlocSettings const defaults;
	m_uKernelSeed = defaults.m_uKernelSeed;
	m_uNoiseSeed = defaults.m_uNoiseSeed;
	m_fPower = defaults.m_fPower;
	m_fRadius = defaults.m_fRadius;
	m_fMinKernelAngle = defaults.m_fMinKernelAngle;
	m_uKernelCount = defaults.m_uKernelCount;
	m_fBlurRadius = defaults.m_fBlurRadius;
	m_fMix = defaults.m_fMix;
	m_fCullDistance = defaults.m_fCullDistance;
	m_cColor = defaults.m_cColor;
}

void oCSsaoRenderBlocSettings::LerpTo(oIRenderPipelineSettings const& target, float t)
{
	// The cast is unchecked: target has to be of this very class.
	oCSsaoRenderBlocSettings const& to = static_cast<oCSsaoRenderBlocSettings const&>(target);
	float const w = oClampRenderSettingsBlend(t);
	oLerpSetting(m_uKernelSeed, to.m_uKernelSeed, w);
	oLerpSetting(m_uNoiseSeed, to.m_uNoiseSeed, w);
	oLerpSetting(m_fPower, to.m_fPower, w);
	oLerpSetting(m_fRadius, to.m_fRadius, w);
	oLerpSetting(m_fMinKernelAngle, to.m_fMinKernelAngle, w);
	// Counts truncate: 16 towards 25 at 0.5 is 20.5 and gives 20.
	oLerpSetting(m_uKernelCount, to.m_uKernelCount, w);
	oLerpSetting(m_fBlurRadius, to.m_fBlurRadius, w);
	oLerpSetting(m_fMix, to.m_fMix, w);
	oLerpSetting(m_fCullDistance, to.m_fCullDistance, w);
	// Has to stay after the mix's own blend, since it reads the result: a mix going from 0.2 to
	// 0.6 at t = 0.5 becomes 0.4, and the colour then moves 40% of the way, not 50%.
	oLerpSetting(m_cColor, to.m_cColor, oClampRenderSettingsBlend(m_fMix));
}

// --- init parameters -----------------------------------------------------------------------

oCSsaoRenderBlocInitParam::oCSsaoRenderBlocInitParam() : m_oSsaoShader(g_rrDefaultSsaoFx.m_oRef), m_oBlurShader(g_rrDefaultSsaoBlurFx.m_oRef) {}

oCSsaoRenderBlocInitParam::oCSsaoRenderBlocInitParam(oCTResourcePtr<oCTexture> const& inputMap0) : oCSsaoRenderBlocInitParam()
{
	m_pInputMap0 = inputMap0;
}

// --- bloc ----------------------------------------------------------------------------------

namespace
{
	// White: no occlusion.
	oCColor const c_cSsaoClear(1.f, 1.f, 1.f, 1.f);

	// The texels of the noise tile.
	constexpr unsigned c_uNoiseSide = 4;
	// The minimum angle of the kernel made before the first settings.
	constexpr float c_fInitialMinKernelAngle = c_fPi / 6.f;
}

// Touches no layer, as the pipeline owns those and may have freed them already.
oCSsaoRenderBloc::~oCSsaoRenderBloc() { m_pNoise = nullptr; }

oIRenderLayer* oCSsaoRenderBloc::CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input,
	oCSsaoRenderBlocInitParam const& param)
{
	// The copy holds references to the input maps until Destroy clears them.
	m_oParam = param;
	m_fSizeFactor = param.m_fScale;
	m_pSsaoLayer = oNewBlocPostFx(pipeline, view, oCTStrLiteral<char>("Ssao PostFx"), param.m_fScale, param.m_oSsaoShader, param.m_eFormat,
		c_cSsaoClear, &input);
	m_pSsaoLayer->SetCustomMapColor(0, param.m_pInputMap0.Get());
	if (param.m_bUseInputMap1)
		m_pSsaoLayer->SetCustomMapColor(1, param.m_pInputMap1.Get());
	m_pBlurLayer = oNewBlocPostFx(pipeline, view, oCTStrLiteral<char>("Ssao Blur PostFx"), param.m_fScale, param.m_oBlurShader, param.m_eFormat,
		c_cSsaoClear, m_pSsaoLayer);
	// The depth goes to slot 1 here, not 0 as in the occlusion pass; the occlusion itself arrives
	// through the input dependency.
	m_pBlurLayer->SetCustomMapColor(1, param.m_pInputMap0.Get());
	// Cleared first, so that building again without the switch does not leave GrabLastLayer
	// answering an earlier copy.
	m_pCopyLayer = nullptr;
	if (param.m_bCreateCopyLayer)
		m_pCopyLayer = oNewBlocPostFx(pipeline, view, oCTStrLiteral<char>("Ssao Copy PostFx"), 1.f, g_rrSsaoDirectCopyShader.m_oRef, param.m_eFormat,
			c_cSsaoClear, m_pBlurLayer);
	// A bloc made while switched off keeps its passes white.
	if (!m_bActive)
		_SetLayersEnabled(false);
	return GrabLastLayer();
}

// Null before CreateLayers and after Destroy.
oIRenderLayer* oCSsaoRenderBloc::GrabLastLayer() { return m_pCopyLayer ? m_pCopyLayer : m_pBlurLayer; }

void oCSsaoRenderBloc::Init() { _CreateShaderParams(); }

void oCSsaoRenderBloc::_CreateShaderParams()
{
	// A second Init does nothing, and neither does one made before CreateLayers.
	if (m_bParams || !m_pSsaoLayer || !m_pBlurLayer)
		return;
	// The near/far and radius ids serve both passes; the values stay apart because each pass has
	// its own parameter set.
	static oCGfxId const s_oView("mView"), s_oNearFar("v2NearFar"), s_oKernel("av3Kernel"), s_oKernelCount("iKernelCount"),
		s_oTanHalfFov("fTanHalfFov"), s_oPower("fPower"), s_oRadius("fRadius"), s_oAspectRatio("fAspectRatio"), s_oNoise("uTexNoise"),
		s_oNoiseScale("v2NoiseScale"), s_oCullDist("fCullDist");
	oCShaderParamSet& set = m_pSsaoLayer->m_oParams;
	m_oView.Init(set, s_oView, oCMatrix4::Identity);
	m_oNearFar.Init(set, s_oNearFar, oCVec2(1.f, 100.f));
	m_oKernelCount.Init(set, s_oKernelCount, 16);
	m_oTanHalfFov.Init(set, s_oTanHalfFov, 1.f);
	m_oPower.Init(set, s_oPower, 1.f);
	m_oRadius.Init(set, s_oRadius, 1.f);
	m_oAspectRatio.Init(set, s_oAspectRatio, 1.f);
	// Sized for the largest kernel at once, so later rebuilds only overwrite entries.
	m_pKernel = set.AddParamVec3Array(s_oKernel, oCSsaoRenderBlocSettings::c_uMaxKernelCount);

	m_pNoise = oCTexture::RequestEmpty(oCUInt2(c_uNoiseSide, c_uNoiseSide), oCRscRequest(oCRscRequest::Default | oCTexture::c_uRqNoMips | oCTexture::c_uRqUnread100));
	if (m_pNoise)
	{
		m_pNoise->Lock();
		m_pNoise->SetPixelFormat(oSTexturePixelFormat::RGBA8);
		// Unfiltered, because a blend of two unit rotations is no longer of unit length; repeated,
		// because the noise scale runs the coordinates far past 1.
		m_pNoise->SetFilterMode(oSTextureFilterMode::Nearest, oSTextureFilterMode::Nearest);
		m_pNoise->SetUvClampMode(oSTextureUvClampMode::Repeat);
		m_pNoise->Unlock();
	}
	m_oNoise.Init(set, s_oNoise, m_pNoise);
	m_oNoiseScale.Init(set, s_oNoiseScale, oCVec2(1.f, 1.f));
	m_oCullDist.Init(set, s_oCullDist, 50.f);
	// Must be set before the two calls below, which return at once while it is false.
	m_bParams = true;

	_ComputeSsaoNoise(0);
	_ComputeSsaoKernel(0, 16, c_fInitialMinKernelAngle);

	m_oBlurNearFar.Init(m_pBlurLayer->m_oParams, s_oNearFar, oCVec2(1.f, 100.f));
	m_oBlurRadius.Init(m_pBlurLayer->m_oParams, s_oRadius, 1.f);
}

// Reaches through both layer pointers, so it has to run before Destroy clears them. The cleared
// flag makes a repeated call harmless and lets Init build the parameters anew.
void oCSsaoRenderBloc::_DestroyShaderParams()
{
	if (!m_bParams)
		return;
	oCShaderParamSet& set = m_pSsaoLayer->m_oParams;
	m_oView.Destroy(set);
	m_oNearFar.Destroy(set);
	m_oKernelCount.Destroy(set);
	m_oTanHalfFov.Destroy(set);
	m_oPower.Destroy(set);
	m_oRadius.Destroy(set);
	m_oAspectRatio.Destroy(set);
	m_oNoise.Destroy(set);
	m_oNoiseScale.Destroy(set);
	m_oCullDist.Destroy(set);
	if (m_pKernel)
		set.DestroyParam(*m_pKernel);
	m_pKernel = nullptr;
	m_oBlurNearFar.Destroy(m_pBlurLayer->m_oParams);
	m_oBlurRadius.Destroy(m_pBlurLayer->m_oParams);
	m_pNoise = nullptr;
	m_bParams = false;
}

unsigned oCSsaoRenderBloc::ComputeKernel(uint32_t seed, uint32_t n, float minAngle, oCVec3* samples)
{
	// For n = 0 the loop does not run, so the division by count is never reached. The caller
	// provides room for count samples.
	unsigned const count = n <= oCSsaoRenderBlocSettings::c_uMaxKernelCount ? n : oCSsaoRenderBlocSettings::c_uMaxKernelCount;
	// Unsigned arithmetic wraps, and the odd factor keeps different seeds different; seed 0 passes
	// 2531011.
	oCRandom random(seed * 214013u + 2531011u);
	for (unsigned i = 0; i < count; ++i)
	{
		// Drawn in this order, u then v; swapping them changes the kernel every stored seed gives.
		float const u = random.GetUnit(), v = random.GetUnit();
		float const phi = u * 2.f * c_fPi;
		// Runs from minAngle to pi - minAngle, across the pole. With 30 degrees that is 30 to 150,
		// so sin(theta), the height above the rim, is at least 0.5 of the sample's length.
		float const theta = minAngle + v * (c_fPi - 2.f * minAngle);
		float const t = float(i) / float(count);
		// Blends from 0.1 to 1 by t squared. For 16 samples, i = 0 gives 0.1, i = 8 gives 0.075 +
		// 0.25 = 0.325 and i = 15 about 0.89.
		float const length = 0.1f * (1.f - t * t) + t * t;
		samples[i] = oCVec3(std::sin(phi) * std::cos(theta) * length, std::cos(phi) * std::cos(theta) * length, std::sin(theta) * length);
	}
	return count;
}

// Writes 64 bytes: 16 texels of four channels.
void oCSsaoRenderBloc::ComputeNoise(uint32_t seed, uint8_t* texels)
{
	oCRandom random(seed * 214013u + 2531011u);
	for (unsigned i = 0; i < c_uNoiseSide * c_uNoiseSide; ++i)
	{
		float a = random.GetFloatAroundZero(1.f), b = random.GetFloatAroundZero(1.f);
		float const lengthSquared = a * a + b * b;
		// A pair this close to zero has no dependable direction, and dividing by its length could
		// blow up; the rotation (1, 0) stands in.
		if (lengthSquared > 3e-6f)
		{
			float const inverse = 1.f / std::sqrt(lengthSquared);
			a *= inverse;
			b *= inverse;
		}
		else
		{
			a = 1.f;
			b = 0.f;
		}
		// Maps -1 to 0, 0 to 128 (127.5 rounded up) and 1 to 255. The clamp catches a component
		// that normalising left a hair outside [-1, 1].
		auto unit = [](float x) { return uint8_t(std::lround(oClamp((x + 1.f) * 0.5f, 0.f, 1.f) * 255.f)); };
		texels[4 * i + 0] = unit(a);
		texels[4 * i + 1] = unit(b);
		// 128 is what unit gives for 0, so the third component decodes to about zero.
		texels[4 * i + 2] = 128;
		texels[4 * i + 3] = 255;
	}
}

void oCSsaoRenderBloc::_ComputeSsaoKernel(uint32_t seed, uint32_t n, float minAngle)
{
	if (!m_bActive || !m_bParams || !m_pKernel)
		return;
	oCVec3 samples[oCSsaoRenderBlocSettings::c_uMaxKernelCount];
	unsigned const count = ComputeKernel(seed, n, minAngle, samples);
	for (unsigned i = 0; i < count; ++i)
		m_pKernel->m_aValues[i] = samples[i];
	// The used size only grows. Going from 32 samples to 8 leaves it at 32 with older vectors
	// after the first 8; the count parameter tells how many are current.
	if (m_pKernel->m_uUsed < count)
		m_pKernel->m_uUsed = count;
	m_pKernel->SetModified();
	m_oKernelCount.SetValue(int(count));
}

void oCSsaoRenderBloc::_ComputeSsaoNoise(uint32_t seed)
{
	if (!m_bActive || !m_bParams)
		return;
	// Repeats of the tile across the target: 960×540 gives 240×135, one noise texel per pixel. Set
	// before the texture test, so it is kept right even without a texture.
	if (oCRenderTarget const* target = m_pSsaoLayer->GetRenderTarget())
		m_oNoiseScale.SetValue(oCVec2(float(target->GetWidth()) / float(c_uNoiseSide), float(target->GetHeight()) / float(c_uNoiseSide)));
	if (!m_pNoise)
		return;
	m_pNoise->Lock();
	m_pNoise->SetDimensions(oCUInt2(c_uNoiseSide, c_uNoiseSide));
	// If no pixels can be had the texels stay as they were, and the lock is still released below.
	if (void* raw = m_pNoise->GetOrAllocPixelsRaw(4, 4))
		ComputeNoise(seed, static_cast<uint8_t*>(raw));
	m_pNoise->Unlock();
	m_oNoise.SetValue(m_pNoise);
}

void oCSsaoRenderBloc::Update(oCCamera const& camera)
{
	if (!m_bActive || !m_bParams)
		return;
	oCMatrix4 view;
	camera.ComputeViewMatrix(view);
	// Clears the translation row and leaves the rotation, which is enough to turn directions into
	// view space.
	view.m_af[3][0] = view.m_af[3][1] = view.m_af[3][2] = 0.f;
	m_oView.SetValue(view);
	oCVec2 const nearFar(camera.GetNear(), camera.GetFar());
	m_oNearFar.SetValue(nearFar);
	m_oBlurNearFar.SetValue(nearFar);
	// Degrees to radians, then half the angle: a 90 degree lens gives tan(45°) = 1.
	m_oTanHalfFov.SetValue(std::tan(camera.GetHeightFovInDegree() * c_fPi / 180.f * 0.5f));
	// The noise tiles the target at its size now: a resized view keeps no
	// stretched tile.
	if (oCRenderTarget const* target = m_pSsaoLayer->GetRenderTarget())
		if (target->GetHeight())
		{
			// 1920×1080 gives about 1.78. A target of height 0 is skipped, which avoids the
			// division and keeps the last values.
			m_oAspectRatio.SetValue(float(target->GetWidth()) / float(target->GetHeight()));
			m_oNoiseScale.SetValue(oCVec2(float(target->GetWidth()) / float(c_uNoiseSide), float(target->GetHeight()) / float(c_uNoiseSide)));
		}
}

void oCSsaoRenderBloc::ApplySettings(oIRenderPipelineSettings const& settings)
{
	// Settings of another bloc's class fail the cast and are ignored.
	oCSsaoRenderBlocSettings const* own = dynamic_cast<oCSsaoRenderBlocSettings const*>(&settings);
	if (!own)
		return;
	m_oPower.SetValue(own->m_fPower);
	m_oRadius.SetValue(own->m_fRadius);
	m_oBlurRadius.SetValue(own->m_fBlurRadius);
	m_oCullDist.SetValue(own->m_fCullDistance);
	_ComputeSsaoKernel(own->m_uKernelSeed, own->m_uKernelCount, own->m_fMinKernelAngle);
	_ComputeSsaoNoise(own->m_uNoiseSeed);
	if (own->m_bActive != m_bActive)
		_ToggleActive();
}

void oCSsaoRenderBloc::_SetLayersEnabled(bool enabled)
{
	// The copy is left out on purpose of the list: it goes on running and passes the blur's white
	// on at full size.
	for (oCPostFxRenderLayer* layer : {m_pSsaoLayer, m_pBlurLayer})
		if (layer)
			layer->SetEnabled(enabled);
}

void oCSsaoRenderBloc::UpdateAutoRenderTargetSizeFactor(float factor)
{
	if (!m_bActive)
		return;
	// Recorded only while active, so the getter keeps the last factor applied. Update then picks
	// up the new target size for the noise and the aspect.
	m_fSizeFactor = factor;
	for (oCPostFxRenderLayer* layer : {m_pSsaoLayer, m_pBlurLayer})
		if (layer)
			layer->UpdateAutoRenderTargetSizeFactor(factor);
}

void oCSsaoRenderBloc::Destroy()
{
	// First, since it still needs the layers that are forgotten below.
	_DestroyShaderParams();
	// The maps go with the layers that read them.
	m_oParam.m_pInputMap0 = nullptr;
	m_oParam.m_pInputMap1 = nullptr;
	m_pSsaoLayer = m_pBlurLayer = m_pCopyLayer = nullptr;
}
