#pragma once
// oCPostFxRenderLayer: a dependant layer that draws one full-screen quad with
// one material into a render target of its own, sized as a factor of the
// view. The colour buffer of input n (0 to 7) is bound to the material's
// texture "FxTexture<n>" and, with m_bUseDepthInputs, its depth buffer to
// "FxTextureDepth<n>"; a custom map set for slot n replaces the input's
// buffer (a colour map also binds past the inputs). "PixelParams",
// "VertexParams" and "MixerParams" (arrays of vector-4 constants) and
// "ScreenSize" (1 / target size) are published every frame; each array
// keeps the capacity of its first publication. The filter kinds fill their
// constants before drawing.
//
//     oCHorizontalBlurPostFx* blur = new oCHorizontalBlurPostFx;
//     blur->SetName(oCTStrLiteral<char>("Blur"));
//     blur->Create(view, 0.25f, oCResourceRef("shaders", "HorizontalBlurFx.px.ot"), false);
//     blur->AddInputDependency(*source);          // FxTexture0
//     pipeline.AddLayer(*blur);                   // the pipeline owns it
//
// A mixer (CreateMixer) makes no target: it draws into the view's own output
// (the view's render target, else the window).
// A disabled layer only clears its target to its clear colour (white unless
// its owner sets another), so that a switched-off effect leaves a neutral
// texture for the layers that read it. A material whose variant does not
// bind draws nothing that frame. Main thread only.

#include "Math/Vectors/oVec.h"
#include "Render/Pipeline/oRenderLayer.h"
#include "Render/Module/oRenderStates.h"
#include "Render/Shaders/oShaderParamSet.h"

class oCMaterial;
class oCResourceRef;
class oCTextureShaderParam;
class oCVec2ShaderParam;
class oCVec4ArrayShaderParam;

class oCPostFxRenderLayer : public oCDependantRenderLayer
{
	oREFLECTED_VIRTUAL_CLASS(oCPostFxRenderLayer, oCDependantRenderLayer, 75659943)
public:
	static constexpr unsigned c_uMaxInputs = 8;

	oCPostFxRenderLayer();
	~oCPostFxRenderLayer() override;

	// A target of the view's size times scale (rounded up with roundUp),
	// colour buffer 0 in m_eColorFormat, and the material of the shader; the
	// factor then follows the view.
	void Create(oCGfxView const& view, float scale, oCResourceRef const& shader, bool roundUp);
	// A fixed-size target (factor 0).
	void Create(oCUInt2 const& size, oCResourceRef const& shader);
	// A target of the view's size times scale (the factor is scale itself;
	// the round-up flag is kept), colour buffer 0 in m_eColorFormat, drawn
	// with the shared material (no copy).
	void CreateWithMaterial(oCGfxView const& view, float scale, oCMaterial* material);
	// The same with texture linked as colour buffer 0 instead of a new one
	// (a null texture: a new one as above).
	void CreateWithMaterialAndLinkColorRt(oCGfxView const& view, float scale, oCMaterial* material, oCTexture* texture);
	// The material only; the layer draws into the view's output.
	void CreateMixer(oCGfxView const& view, float scale, oCResourceRef const& shader);
	// A new material whose shader is the reference's path without extensions.
	void ReloadShader(oCResourceRef const& shader);
	// Shares the material (no copy).
	void ReloadMaterial(oCMaterial* material);

	// A texture that replaces input index's colour (or depth) buffer; null
	// gives the slot back to the input. The list grows to index + 1 with null
	// entries. Only slots 0 to 7 are ever bound: a later index is refused
	// (false).
	bool SetCustomMapColor(unsigned index, oCTexture* texture);
	bool SetCustomMapDepth(unsigned index, oCTexture* texture);
	oCTVector<oCTResourcePtr<oCTexture>> const& GetCustomColorMaps() const { return m_aCustomColorMaps; }
	oCTVector<oCTResourcePtr<oCTexture>> const& GetCustomDepthMaps() const { return m_aCustomDepthMaps; }

	void Render(oCRenderPipeline& pipeline, oCGfxView const& view) override;

	oCMaterial* GetMaterial() const { return m_pMaterial.Get(); }
	bool IsMixer() const { return m_bMixer; }
	// What a disabled layer clears its target to.
	oCColor const& GetClearColor() const { return m_cClearColor; }
	void SetClearColor(oCColor const& colour) { m_cClearColor = colour; }

	oCTVector<oCVec4> m_aPixelParams;
	oCTVector<oCVec4> m_aVertexParams;
	oCTVector<oCVec4> m_aMixerParams;
	oSTexturePixelFormat::Type m_eColorFormat = oSTexturePixelFormat::RGBA8; // set before a creation function
	float m_fQuadDepth = 0.0f;
	// The inputs' depth buffers as "FxTextureDepth<n>" too.
	bool m_bUseDepthInputs = false;
	oCShaderParamSet m_oParams;         // inputs, PixelParams, MixerParams, ScreenSize
	oCShaderParamSet m_oVertexParamSet; // VertexParams
	oCRenderStates m_oRenderStates;

protected:
	// A dynamic target of size, colour buffer 0 linked (texture) or made in
	// m_eColorFormat.
	void _CreateTarget(oCUInt2 const& size, oCTexture* linked);

	oCTResourcePtr<oCMaterial> m_pMaterial;
	oCColor m_cClearColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
	bool m_bMixer = false;
	oCTVector<oCTResourcePtr<oCTexture>> m_aCustomColorMaps;
	oCTVector<oCTResourcePtr<oCTexture>> m_aCustomDepthMaps;
	oCTextureShaderParam* m_apColorInputs[c_uMaxInputs] = {};
	oCTextureShaderParam* m_apDepthInputs[c_uMaxInputs] = {};
	oCVec4ArrayShaderParam* m_pPixelParams = nullptr;
	oCVec4ArrayShaderParam* m_pVertexParams = nullptr;
	oCVec4ArrayShaderParam* m_pMixerParams = nullptr;
	oCVec2ShaderParam* m_pScreenSize = nullptr;
};

// A 4×4 grid of taps over a source four times larger: VertexParams, 16 entries.
class oCDownFilterPostFx : public oCPostFxRenderLayer
{
	oREFLECTED_VIRTUAL_CLASS(oCDownFilterPostFx, oCPostFxRenderLayer, 75659951)
public:
	void Render(oCRenderPipeline& pipeline, oCGfxView const& view) override;
};

// A 2:1 reduction of input 0 into a target of its own: VertexParams, 9
// entries, 0 = (1/4W, 1/4H), 1 = (W, H), 2 = input 0's target size (zero
// without one), 3 = (m_fOffsetScale, m_fOffsetScale); W×H is the layer's own
// target.
class oCHalfSize : public oCPostFxRenderLayer
{
	oREFLECTED_VIRTUAL_CLASS(oCHalfSize, oCPostFxRenderLayer, 75659954)
public:
	void Render(oCRenderPipeline& pipeline, oCGfxView const& view) override;

	float m_fOffsetScale = 1.0f;
};

// One pass of a Kawase blur: VertexParams, 9 entries, 0 = ((k + 0.5)/W,
// (k + 0.5)/H) with k = {0, 1, 2, 2, 3}[m_uPass]; a pass past 4 takes the
// last kernel.
class oCKawaseBlurPostFx : public oCPostFxRenderLayer
{
	oREFLECTED_VIRTUAL_CLASS(oCKawaseBlurPostFx, oCPostFxRenderLayer, 75659955)
public:
	static constexpr unsigned c_uPassCount = 5;
	void Render(oCRenderPipeline& pipeline, oCGfxView const& view) override;

	uint32_t m_uPass = 0;
};

// Nine Gaussian taps along x: PixelParams i = (offset, weight, 0, 0), the
// weights summing to m_fStrength; m_fRadius spreads the taps.
class oCHorizontalBlurPostFx : public oCPostFxRenderLayer
{
	oREFLECTED_VIRTUAL_CLASS(oCHorizontalBlurPostFx, oCPostFxRenderLayer, 75659952)
public:
	void Render(oCRenderPipeline& pipeline, oCGfxView const& view) override;

	float m_fStrength = 1.0f;
	float m_fRadius = 1.0f;
};

// The same along y.
class oCVerticalBlurPostFx : public oCPostFxRenderLayer
{
	oREFLECTED_VIRTUAL_CLASS(oCVerticalBlurPostFx, oCPostFxRenderLayer, 75659953)
public:
	void Render(oCRenderPipeline& pipeline, oCGfxView const& view) override;

	float m_fStrength = 1.0f;
	float m_fRadius = 1.0f;
};

// The nine blur constants (offset, weight) of one axis: offsets d × radius ×
// aspect / size for d = -4..4, weights a Gaussian of 0.25 × d × radius
// normalised to strength. Shared by both blur kinds.
void oComputeBlurPostFxParams(oCTVector<oCVec4>& out, float radius, float aspect, float size, float strength);
