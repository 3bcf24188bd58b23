/*
 * Draws post-processing passes as full-screen quads. The creation functions choose a target and a
 * material; each frame Render binds the input textures, publishes the constant arrays and draws,
 * or just clears when the layer is disabled. The filter classes recompute their constants from the
 * current target size and then call the base Render, so those writes have to come before that
 * call. Shader parameters are made on first need and their pointers kept in the layer, so later
 * frames only set values.
 */
#include "Render/Pipeline/oPostFxRenderLayer.h"

#include <cmath>

#include "Reflection/oMetaClass.h"
#include "Render/Module/oGfxView.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Shaders/oShaderCompileParams.h"
#include "Render/Shaders/oShaderParam.h"
#include "Resource/oResourceRef.h"
#include "Render/Pipeline/oRenderTarget.h"

namespace
{
	// The size a layer draws at: its target's, else the view's.
	oCUInt2 oTargetSize(oIRenderLayer const& layer, oCGfxView const& view)
	{
		oCRenderTarget const* target = layer.GetRenderTarget();
		return target ? target->GetSize() : view.GetSize();
	}

	oCGfxId const& ColorInputId(unsigned slot)
	{
		// Built once, on the first call. The slot is not checked here: callers keep it below
		// c_uMaxInputs.
		static oCGfxId const s_aIds[oCPostFxRenderLayer::c_uMaxInputs] = {"FxTexture0", "FxTexture1", "FxTexture2", "FxTexture3",
			"FxTexture4", "FxTexture5", "FxTexture6", "FxTexture7"};
		return s_aIds[slot];
	}
	oCGfxId const& DepthInputId(unsigned slot)
	{
		static oCGfxId const s_aIds[oCPostFxRenderLayer::c_uMaxInputs] = {"FxTextureDepth0", "FxTextureDepth1", "FxTextureDepth2",
			"FxTextureDepth3", "FxTextureDepth4", "FxTextureDepth5", "FxTextureDepth6", "FxTextureDepth7"};
		return s_aIds[slot];
	}

	bool oSetCustomMap(oCTVector<oCTResourcePtr<oCTexture>>& maps, unsigned index, oCTexture* texture)
	{
		// Refused before the list grows, so a bad index leaves it unchanged.
		if (index >= oCPostFxRenderLayer::c_uMaxInputs)
			return false;
		if (index >= maps.GetLength())
			maps.SetLength(index + 1);
		maps[index] = texture;
		return true;
	}

	// Slot `slot` of a custom list when set, else the input's colour 0 or depth.
	oCTexture* oSlotTexture(oCTVector<oCTResourcePtr<oCTexture>> const& maps, unsigned slot, oCTVector<oIRenderLayer*> const& inputs, bool depth)
	{
		// A null entry counts as unset: a list grown to reach slot 3 does not hide the inputs of
		// slots 0 to 2.
		if (slot < maps.GetLength() && maps[slot].Get())
			return maps[slot].Get();
		if (slot >= inputs.GetLength())
			return nullptr;
		return depth ? oDepthOf(inputs[slot]) : oColorOf(inputs[slot]);
	}

	void oBindSlot(oCShaderParamSet& set, oCTextureShaderParam*& param, oCGfxId const& id, oCTexture* texture)
	{
		// Leaving before the creation below means that a slot which never had a texture adds no
		// parameter to the set.
		if (!texture)
			return;
		if (!param)
			param = set.AddParamTexture(id);
		if (param)
			param->SetValue(oTTexturePtr(texture));
	}
	oCGfxId const& PixelParamsId()
	{
		static oCGfxId const s_oId("PixelParams");
		return s_oId;
	}
	oCGfxId const& VertexParamsId()
	{
		static oCGfxId const s_oId("VertexParams");
		return s_oId;
	}
	oCGfxId const& MixerParamsId()
	{
		static oCGfxId const s_oId("MixerParams");
		return s_oId;
	}
	oCGfxId const& ScreenSizeId()
	{
		static oCGfxId const s_oId("ScreenSize");
		return s_oId;
	}

	// Publishes a constant vector: the parameter is made on first use with the
	// vector's length as its capacity; later values past it are cut.
	void oPublish(oCShaderParamSet& set, oCVec4ArrayShaderParam*& param, oCGfxId const& id, oCTVector<oCVec4> const& values)
	{
		// A layer that leaves an array empty gets no parameter for it, and the capacity is not
		// fixed until there are values.
		if (values.IsEmpty())
			return;
		if (!param)
			param = set.AddParamVec4Array(id, values.GetLength());
		if (param)
			param->SetValue(values.GetBuffer());
	}

	// "K7_Bloom.px.ot" gives "K7_Bloom": everything from the first dot of the
	// file name on goes.
	oCTString<char> oShaderNameOf(oCTStr<char> const& path)
	{
		// For "shaders/K7_Bloom.px.ot" start becomes 8 and end 16, which cuts out the eight
		// characters of the name. Without a dot, end stays at the path's length.
		uint32_t start = 0, end = path.GetLength();
		for (uint32_t i = 0; i < path.GetLength(); ++i)
			if (path[i] == '/')
				start = i + 1;
		// Starting after the last slash keeps a dot in a directory name from ending the name
		// early.
		for (uint32_t i = start; i < path.GetLength(); ++i)
			if (path[i] == '.')
			{
				end = i;
				break;
			}
		return oCTString<char>(oCTStr<char>(path.GetPtr() + start, end - start));
	}
}

// --- base ----------------------------------------------------------------------------------

void oCPostFxRenderLayer::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCPostFxRenderLayer)

oCPostFxRenderLayer::oCPostFxRenderLayer() = default;
oCPostFxRenderLayer::~oCPostFxRenderLayer() = default;

void oCPostFxRenderLayer::Create(oCGfxView const& view, float scale, oCResourceRef const& shader, bool roundUp)
{
	oCUInt2 const viewSize = view.GetSize();
	unsigned w = viewSize.m_uX, h = viewSize.m_uY;
	if (roundUp && scale > 0.0f)
	{
		// The padding makes the truncation below round up. At scale 0.25 it is 3, so a view 1001
		// wide gives 1004 × 0.25 = 251 instead of 250.
		unsigned const pad = unsigned(1.0f / scale - 1.0f);
		w += pad;
		h += pad;
	}
	oCUInt2 const size(unsigned(float(w) * scale), unsigned(float(h) * scale));
	// This overload resets the size factor and the round-up flag, so both are set after it; set
	// earlier, they would be lost and the target would stop following the view.
	Create(size, shader);
	// The effective ratio, so that the per-frame resize gives the same size.
	m_fAutoSizeFactor = viewSize.m_uX ? float(size.m_uX) / float(viewSize.m_uX) : scale;
	m_bEnlarge = roundUp;
}

void oCPostFxRenderLayer::Create(oCUInt2 const& size, oCResourceRef const& shader)
{
	m_fAutoSizeFactor = 0.0f;
	m_bEnlarge = false;
	m_bMixer = false;
	CreateColorOnlyRt(size, m_eColorFormat, 1);
	ReloadShader(shader);
}

void oCPostFxRenderLayer::_CreateTarget(oCUInt2 const& size, oCTexture* linked)
{
	if (!linked)
	{
		CreateColorOnlyRt(size, m_eColorFormat, 1);
		return;
	}
	// A linked buffer needs a target put together by hand: the size first, then the caller's
	// texture as colour 0, all between Lock and Unlock. If the request yields nothing, the layer
	// has no target and the size helper falls back to the view's.
	m_pRenderTarget = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest::Default);
	if (oCRenderTarget* target = m_pRenderTarget.Get())
	{
		target->Lock();
		target->Create(size);
		target->LinkColor(linked, 0);
		target->Unlock();
	}
}

void oCPostFxRenderLayer::CreateWithMaterialAndLinkColorRt(oCGfxView const& view, float scale, oCMaterial* material, oCTexture* texture)
{
	oCUInt2 const viewSize = view.GetSize();
	// The factor is stored as given, not recomputed from the truncated size as in Create. A view
	// 1001 wide at 0.25 gets a target 250 wide and keeps 0.25.
	m_fAutoSizeFactor = scale;
	m_bMixer = false;
	_CreateTarget(oCUInt2(unsigned(float(viewSize.m_uX) * scale), unsigned(float(viewSize.m_uY) * scale)), texture);
	m_pMaterial = material;
}

void oCPostFxRenderLayer::CreateWithMaterial(oCGfxView const& view, float scale, oCMaterial* material)
{
	CreateWithMaterialAndLinkColorRt(view, scale, material, nullptr);
}

void oCPostFxRenderLayer::CreateMixer(oCGfxView const&, float, oCResourceRef const& shader)
{
	// The view's output is the window's framebuffer: the layer keeps no
	// target and its Update resizes nothing.
	m_pRenderTarget.Clear();
	m_fAutoSizeFactor = 0.0f;
	m_bMixer = true;
	ReloadShader(shader);
}

void oCPostFxRenderLayer::ReloadShader(oCResourceRef const& shader)
{
	// Replacing the material instead of renaming its shader leaves one shared through
	// ReloadMaterial untouched; parameters set on the previous material are not carried over.
	m_pMaterial = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest::DefaultMaterial);
	if (oCMaterial* material = m_pMaterial.Get())
	{
		material->Lock();
		material->SetShaderName(oShaderNameOf(shader.GetPath()));
		material->Unlock();
	}
}

void oCPostFxRenderLayer::ReloadMaterial(oCMaterial* material) { m_pMaterial = material; }

bool oCPostFxRenderLayer::SetCustomMapColor(unsigned index, oCTexture* texture) { return oSetCustomMap(m_aCustomColorMaps, index, texture); }

bool oCPostFxRenderLayer::SetCustomMapDepth(unsigned index, oCTexture* texture) { return oSetCustomMap(m_aCustomDepthMaps, index, texture); }

void oCPostFxRenderLayer::Render(oCRenderPipeline&, oCGfxView const& view)
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (!module)
		return;
	// Binds its own target, or the view's output for a mixer.
	module->PrepareRender(*this, view);
	if (!m_bEnabled)
	{
		// The clear needs the output that PrepareRender has just bound. This path returns early,
		// so it makes its own EndRender call to close the pair.
		module->Clear(m_cClearColor, true, true, false);
		module->EndRender(*this, view);
		return;
	}
	module->ApplyRenderStates(m_oRenderStates);

	// A slot without a texture keeps what its parameter held.
	for (unsigned slot = 0; slot < c_uMaxInputs; ++slot)
		oBindSlot(m_oParams, m_apColorInputs[slot], ColorInputId(slot), oSlotTexture(m_aCustomColorMaps, slot, m_apInputs, false));
	// Depths only for the inputs there are.
	if (m_bUseDepthInputs)
		for (unsigned slot = 0; slot < c_uMaxInputs && slot < m_apInputs.GetLength(); ++slot)
			oBindSlot(m_oParams, m_apDepthInputs[slot], DepthInputId(slot), oSlotTexture(m_aCustomDepthMaps, slot, m_apInputs, true));
	// Vertex constants live in a set of their own because the two sets are applied with different
	// hints below.
	oPublish(m_oVertexParamSet, m_pVertexParams, VertexParamsId(), m_aVertexParams);
	oPublish(m_oParams, m_pPixelParams, PixelParamsId(), m_aPixelParams);
	oPublish(m_oParams, m_pMixerParams, MixerParamsId(), m_aMixerParams);
	if (!m_pScreenSize)
		m_pScreenSize = m_oParams.AddParamVec2(ScreenSizeId());
	if (m_pScreenSize)
	{
		// A 1920×1080 target publishes about (0.00052, 0.00093). A zero dimension publishes 0
		// instead of dividing by zero.
		oCUInt2 const size = oTargetSize(*this, view);
		m_pScreenSize->SetValue(oCVec2(size.m_uX ? 1.0f / float(size.m_uX) : 0.0f, size.m_uY ? 1.0f / float(size.m_uY) : 0.0f));
	}

	// Without a material nothing is drawn, but EndRender still runs.
	if (oCMaterial* material = m_pMaterial.Get())
	{
		oCShaderCompileParam word;
		word.Set(oCShaderCompileParam::CustomizeOutColor, 0);
		word.Set(oCShaderCompileParam::UserFlags1, 0);
		word.Set(oCShaderCompileParam::UserFlags2, 0);
		word.Set(oCShaderCompileParam::UserFlags3, 0);
		word.Set(oCShaderCompileParam::NoVertexTransform, 1);
		word.Set(oCShaderCompileParam::LightCount, 6);
		// Only zero or nonzero matters: 1 and 8 select the same variant. The word is rebuilt at
		// each draw, so a change shows in the next one.
		word.Set(oCShaderCompileParam::UserFlags0, m_uVariantWord != 0 ? 1 : 0);
		oCRenderEffect effect;
		effect.SetVariant(*material, word);
		if (effect.Bind())
		{
			// Parameters are applied while the effect is bound: the material's own, the global
			// ones, then the two sets filled above. The quad has to be drawn before Unbind.
			effect.ApplyParams(material->GetParams(), oCShaderParamApplyHint(2, true));
			effect.ApplyParams(oCMaterial::ms_oGlobalParams, oCShaderParamApplyHint(2, true));
			effect.ApplyParams(m_oVertexParamSet, oCShaderParamApplyHint(1, true));
			effect.ApplyParams(m_oParams, oCShaderParamApplyHint(0, true));
			module->RenderFullScreenQuad(m_fQuadDepth);
			effect.Unbind();
		}
	}
	module->EndRender(*this, view);
}

// --- filters -------------------------------------------------------------------------------

void oComputeBlurPostFxParams(oCTVector<oCVec4>& out, float radius, float aspect, float size, float strength)
{
	// The first loop writes offsets and raw weights and adds the weights up; the second scales
	// them, since the sum is known only after all nine taps.
	out.SetLength(9);
	float sum = 0.0f;
	for (int i = 0; i < 9; ++i)
	{
		float const d = float(i - 4);
		// A Gaussian of sigma 0.5 around 0; its scale cancels in the normalisation.
		float const x = 0.25f * d * radius;
		// With radius 1 the centre tap weighs 0.5 and the outermost (d = 4, x = 1) 0.5 × e^-2,
		// about 0.068. The sum is about 2.45, so at strength 1 they end near 0.204 and 0.028.
		float const weight = 0.5f * std::exp(-(x * x) / (2.0f * 0.25f));
		out[unsigned(i)] = oCVec4(size > 0.0f ? d * radius * aspect / size : 0.0f, weight, 0.0f, 0.0f);
		sum += weight;
	}
	// The centre tap alone adds 0.5, so a finite radius gives a positive sum. With radius 0 all
	// nine raw weights are 0.5 and each ends at strength / 9.
	for (oCVec4& entry : out)
		entry.m_fY *= sum > 0.0f ? strength / sum : 0.0f;
}

void oCDownFilterPostFx::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCDownFilterPostFx)

void oCDownFilterPostFx::Render(oCRenderPipeline& pipeline, oCGfxView const& view)
{
	oCUInt2 const size = oTargetSize(*this, view);
	// A zero dimension counts as 1, which keeps the divisions below finite.
	float const w = float(size.m_uX ? size.m_uX : 1), h = float(size.m_uY ? size.m_uY : 1);
	m_aVertexParams.SetLength(16);
	// The x offset varies slowest: entry 0 is a = b = -2 and entry 15 is a = b = 1. Offsets are
	// -2.5, -1.5, -0.5 and 0.5 steps of 1 / (4 × target size); at a width of 256, entry 0 has x =
	// -2.5 / 1024. The input's real size is not read.
	for (int a = -2; a <= 1; ++a)
		for (int b = -2; b <= 1; ++b)
			m_aVertexParams[unsigned(4 * (a + 2) + (b + 2))] = oCVec4((float(a) - 0.5f) / (4.0f * w), (float(b) - 0.5f) / (4.0f * h), 0.0f, 0.0f);
	oCPostFxRenderLayer::Render(pipeline, view);
}

void oCHalfSize::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCHalfSize)

namespace
{
	// Nine entries; those the filter does not write stay zero.
	void oNineVertexParams(oCTVector<oCVec4>& params)
	{
		// Length nine marks the vector as already prepared, so the zeroing is not repeated each
		// frame and values put in the other entries survive.
		if (params.GetLength() == 9)
			return;
		params.SetLength(9);
		for (oCVec4& entry : params)
			entry = oCVec4(0.0f, 0.0f, 0.0f, 0.0f);
	}
}

void oCHalfSize::Render(oCRenderPipeline& pipeline, oCGfxView const& view)
{
	oCUInt2 const size = oTargetSize(*this, view);
	float const w = float(size.m_uX ? size.m_uX : 1), h = float(size.m_uY ? size.m_uY : 1);
	oCRenderTarget const* source = m_apInputs.IsEmpty() ? nullptr : m_apInputs[0]->GetRenderTarget();
	// Has to precede the indexed writes, which need the nine entries to exist.
	oNineVertexParams(m_aVertexParams);
	// Half a texel of a source twice the target's size: a 512×256 target gives (1/2048, 1/1024).
	// Entry 1 takes the size as it is, without the replacement of zero by 1.
	m_aVertexParams[0] = oCVec4(1.0f / (4.0f * w), 1.0f / (4.0f * h), 0.0f, 0.0f);
	m_aVertexParams[1] = oCVec4(float(size.m_uX), float(size.m_uY), 0.0f, 0.0f);
	m_aVertexParams[2] = source ? oCVec4(float(source->GetWidth()), float(source->GetHeight()), 0.0f, 0.0f) : oCVec4(0.0f, 0.0f, 0.0f, 0.0f);
	m_aVertexParams[3] = oCVec4(m_fOffsetScale, m_fOffsetScale, 0.0f, 0.0f);
	oCPostFxRenderLayer::Render(pipeline, view);
}

void oCKawaseBlurPostFx::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCKawaseBlurPostFx)

void oCKawaseBlurPostFx::Render(oCRenderPipeline& pipeline, oCGfxView const& view)
{
	static unsigned const s_aKernel[c_uPassCount] = {0, 1, 2, 2, 3};
	oCUInt2 const size = oTargetSize(*this, view);
	float const w = float(size.m_uX ? size.m_uX : 1), h = float(size.m_uY ? size.m_uY : 1);
	// The pass comes from the owner: one past the table reads the last kernel,
	// not past the table.
	float const k = float(s_aKernel[m_uPass < c_uPassCount ? m_uPass : c_uPassCount - 1]);
	oNineVertexParams(m_aVertexParams);
	// Pass 3 has k = 2, so a target 320 wide gives 2.5 / 320, about 0.0078. Passes 2 and 3 use the
	// same offset.
	m_aVertexParams[0] = oCVec4((k + 0.5f) / w, (k + 0.5f) / h, 0.0f, 0.0f);
	oCPostFxRenderLayer::Render(pipeline, view);
}

void oCHorizontalBlurPostFx::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCHorizontalBlurPostFx)

void oCHorizontalBlurPostFx::Render(oCRenderPipeline& pipeline, oCGfxView const& view)
{
	oCUInt2 const viewSize = view.GetSize();
	float const ratio = viewSize.m_uY ? float(viewSize.m_uX) / float(viewSize.m_uY) : 1.0f;
	// PixelParams is rewritten at each draw, so an owner changes the blur through m_fRadius and
	// m_fStrength. A 1920×1080 view gives an aspect of about 1.78, so at radius 1 neighbouring
	// taps lie 1.78 target texels apart; a view taller than wide uses 1.
	oComputeBlurPostFxParams(m_aPixelParams, m_fRadius, ratio > 1.0f ? ratio : 1.0f, float(oTargetSize(*this, view).m_uX), m_fStrength);
	oCPostFxRenderLayer::Render(pipeline, view);
}

void oCVerticalBlurPostFx::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCVerticalBlurPostFx)

void oCVerticalBlurPostFx::Render(oCRenderPipeline& pipeline, oCGfxView const& view)
{
	oCUInt2 const viewSize = view.GetSize();
	float const ratio = viewSize.m_uX ? float(viewSize.m_uY) / float(viewSize.m_uX) : 1.0f;
	// Here the ratio is height over width, used without a lower limit: a 1920×1080 view gives
	// 0.5625, so at radius 1 the taps lie 0.5625 target texels apart.
	oComputeBlurPostFxParams(m_aPixelParams, m_fRadius, ratio, float(oTargetSize(*this, view).m_uY), m_fStrength);
	oCPostFxRenderLayer::Render(pipeline, view);
}
