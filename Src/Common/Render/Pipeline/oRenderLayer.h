#pragma once
// Render layers: one named step of a view's render pipeline that draws into
// one render target. oIRenderLayer owns the target, builds it from the view's
// size, resizes it every frame and takes part in the pipeline's ordering;
// oCDependantRenderLayer adds the input layers that must be drawn before it
// (the view layer, the deferred lights layer and the post effects derive
// from it).
//
//     oCDependantRenderLayer* blur = new oCMyBlurLayer;      // named by the class
//     blur->UpdateAutoRenderTargetSizeFactor(0.25f);         // a quarter of the view
//     blur->CreateColorOnlyRt(view, oSTexturePixelFormat::RGBA8, 1);
//     blur->AddInputDependency(*scene);                      // drawn after the scene
//     blur->SetOutput(true);                                 // the pipeline's final image
//     pipeline.AddLayer(*blur);                              // the pipeline owns it
//     pipeline._ComputeLayersOrdering();
//
// Ordering: the pipeline gives every layer the value 0xFFFFFFFF and asks each
// output layer to ComputeOrdering; a dependant layer with value v and inputs
// I0..In-1 lowers input k to min(its value, v + k - n - 1) (modulo 2^32) and
// carries on into every input whose value went down. Layers are then drawn by
// ascending value (equal values: the later layer first); a layer left at
// 0xFFFFFFFF that is no output is not drawn. An input that closes a cycle is
// ignored (the pipeline reports it once). Main thread only.

#include <cstdint>

#include "Kernel/Runtime/oCall.h"
#include "Kernel/Containers/oList.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oRegisterClass.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Resource/oLibrary.h"

class oCGfxView;
class oIRenderLayer;
class oCRenderPass;
class oCRenderPipeline;
class oCSceneGraph;
class oCTexture;

// The working state of one ordering pass, shared by every layer it visits.
struct oSRenderLayerOrdering
{
	oSRenderLayerOrdering(oCTVector<oIRenderLayer*> const& layers, oCTVector<uint32_t>& values);
	// The layer's index in the layer array, or -1 when it is not there.
	int IndexOf(oIRenderLayer const* layer) const;

	oCTVector<oIRenderLayer*> const& m_apLayers;
	oCTVector<uint32_t>& m_auValues; // parallel to m_apLayers
	oCTVector<uint8_t> m_abOnPath;   // layers whose inputs are being walked
	unsigned m_uIgnoredInputs = 0;   // inputs that closed a cycle
	unsigned m_uForeignInputs = 0;   // inputs outside the layer array (skipped)
};

// The two sizes handed to a layer's size callback: both start at the view's
// size; the callback sets the target's.
struct oSRenderLayerSizes
{
	oCUInt2 m_oView;
	oCUInt2 m_oTarget;
};

class oIRenderLayer : public oCTNodeListNode<oIRenderLayer, 0u>
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIRenderLayer, 75659467)
	oREFLECTED_ABSTRACT
public:
	explicit oIRenderLayer(oCTStr<char> const& name);
	// Releases the target.
	virtual ~oIRenderLayer();
	oIRenderLayer(oIRenderLayer const&) = delete;
	oIRenderLayer& operator=(oIRenderLayer const&) = delete;

	// Base: nothing (a layer without inputs places nothing).
	virtual void ComputeOrdering(oSRenderLayerOrdering& ordering) {}
	virtual void _SetPipeline(oCRenderPipeline* pipeline) { m_pPipeline = pipeline; }
	virtual void AddedToPipeline() {}
	virtual void RemovingFromToPipeline() {}
	// Resizes the target: the size callback wins over the factor; a factor of
	// 0 leaves the size alone; nothing without a target.
	virtual void Update(oCRenderPipeline& pipeline, oCGfxView const& view);
	virtual void InsertObjects() {}
	virtual void Render(oCRenderPipeline& pipeline, oCGfxView const& view) = 0;
	virtual void PostRender(oCRenderPipeline& pipeline, oCGfxView const& view) {}

	// The material passes of a view layer, which overrides these; other
	// layers have none.
	virtual bool IsViewRenderLayer() const { return false; }
	virtual void SetSceneGraph(oCSceneGraph* graph) {}
	virtual oCRenderPass* FindPassByName(oCTStr<char> const& name) const { return nullptr; }
	// Appends "layer.pass" names.
	virtual void ListPassNames(oCTVector<oCTString<char>>& names, oCTVector<oCTString<char>>& second) const {}

	oCTString<char> const& GetName() const { return m_sName; }
	void SetName(oCTStr<char> const& name) { m_sName = name; }
	bool IsOutput() const { return m_bOutput; }
	void SetOutput(bool output) { m_bOutput = output; }
	bool IsEnabled() const { return m_bEnabled; }
	void SetEnabled(bool enabled) { m_bEnabled = enabled; }
	oCRenderPipeline* GetPipeline() const { return m_pPipeline; }
	uint32_t GetVariantWord() const { return m_uVariantWord; }
	void SetVariantWord(uint32_t word) { m_uVariantWord = word; }

	// --- target ---------------------------------------------------------------------------
	oCRenderTarget* GetRenderTarget() const { return m_pRenderTarget.Get(); }
	// Takes a reference (null releases the target).
	void SetRenderTarget(oCRenderTarget* target);
	float GetAutoRenderTargetSizeFactor() const { return m_fAutoSizeFactor; }
	void UpdateAutoRenderTargetSizeFactor(float factor) { m_fAutoSizeFactor = factor; }
	bool GetEnlarge() const { return m_bEnlarge; }
	void SetEnlarge(bool enlarge) { m_bEnlarge = enlarge; }
	void SetSizeCallback(oCTCall2<oSRenderLayerSizes&, oCGfxView const&> const& call) { m_oSizeCallback = call; }
	// The view's size; with a factor > 0 each component times it, truncated.
	oCUInt2 GetRenderTargetRequiredSize(oCGfxView const& view) const;

	// Target builders: each requests a new target (dynamic reference, default
	// request), stores it in the layer (releasing the previous one), sizes it,
	// creates or links its textures and unlocks it, which installs it. New
	// depth textures are of pixel format 3 ("Depth"). The forms that take a
	// size ignore the factor. Each answers the new target (null when none
	// could be made).
	oCRenderTarget* CreateEmptyRt(oCGfxView const& view);
	oCRenderTarget* CreateColorOnlyRt(oCUInt2 const& size, oSTexturePixelFormat::Type format, unsigned count);
	oCRenderTarget* CreateColorAndDepthRt(oCUInt2 const& size, oSTexturePixelFormat::Type format, unsigned count);
	oCRenderTarget* CreateColorOnlyRt(oCGfxView const& view, oSTexturePixelFormat::Type format, unsigned count);
	oCRenderTarget* CreateColorAndDepthRt(oCGfxView const& view, oSTexturePixelFormat::Type format, unsigned count);
	// Slot i gets formats[i] (at most four).
	oCRenderTarget* CreateColorsAndDepthRt(oCGfxView const& view, oSTexturePixelFormat::Type const* formats, unsigned count);
	// count new colour textures; depth linked when not null.
	oCRenderTarget* CreateColorAndLinkedDepthRt(oCGfxView const& view, oCTexture* depth, oSTexturePixelFormat::Type format, unsigned count);
	// Sized by the colour texture, else the depth texture; each linked when not null.
	oCRenderTarget* CreateLinkedColorAndDepth(oCGfxView const& view, oCTexture* color, oCTexture* depth);
	// Sized by the first colour texture; null (and no target) for an empty list.
	oCRenderTarget* CreateLinkedColorsAndDepth(oCGfxView const& view, oCTBuffer<oCTexture* const> const& colors, oCTexture* depth);
	// The other layer's textures, slot for slot, and its depth when it has
	// one; null when the other layer has no target.
	oCRenderTarget* CreateLinkedColorsAndDepthFromRL(oCGfxView const& view, oIRenderLayer const& other);

	// Kept with the layer for derived kinds; no layer operation reads them.
	float m_afFactors[4] = {1.0f, 1.0f, 1.0f, 1.0f};

protected:
	oCTResourcePtr<oCRenderTarget> m_pRenderTarget;
	float m_fAutoSizeFactor = 0.0f;
	bool m_bEnlarge = false;
	oCTCall2<oSRenderLayerSizes&, oCGfxView const&> m_oSizeCallback;
	bool m_bOutput = false;
	bool m_bEnabled = true;
	oCRenderPipeline* m_pPipeline = nullptr;
	uint32_t m_uVariantWord = 0;
	oCTString<char> m_sName;
};

// Colour buffer slot of the layer's target; null without a layer, a target
// or that buffer.
oCTexture* oColorOf(oIRenderLayer const* layer, unsigned slot = 0);
// The depth of the layer's target; null without a layer or a target.
oCTexture* oDepthOf(oIRenderLayer const* layer);

class oCDependantRenderLayer : public oIRenderLayer
{
	oREFLECTED_VIRTUAL_CLASS(oCDependantRenderLayer, oIRenderLayer, 84407603)
public:
	oCDependantRenderLayer();
	explicit oCDependantRenderLayer(oCTStr<char> const& name) : oIRenderLayer(name) {}

	void AddInputDependency(oIRenderLayer& layer) { m_apInputs.AddCopy(&layer); }
	// Both refuse an index at or past the input count: false / null.
	bool ModifyInputDependency(unsigned index, oIRenderLayer& layer);
	oIRenderLayer* GetInputDependency(unsigned index) const;
	unsigned GetInputDependencyCount() const { return m_apInputs.GetLength(); }

	void ComputeOrdering(oSRenderLayerOrdering& ordering) override;
	// Draws nothing.
	void Render(oCRenderPipeline&, oCGfxView const&) override {}

protected:
	oCTVector<oIRenderLayer*> m_apInputs; // in the order they were added
};
