#pragma once
// oCRenderPipeline: what one view renders each frame. It owns an array of
// named render layers, draws them in an order computed once from their input
// dependencies, keeps the view's post-effect blocs, its settings stack and
// its shadow-layer cache. A game derives its own kind and adds layers and
// blocs when graphics start; the engine then orders the layers once and calls
// Render every frame:
//
//     pipeline.AddLayer(*scene);                  // the pipeline owns the layers
//     pipeline.AddLayer(*post);                   // post: output, scene its input
//     pipeline._ComputeLayersOrdering();          // scene, then post
//     pipeline.Render(view);                      // every frame
//
// One frame: the module begins the view; the settings stack is applied when
// dirty (or every frame when asked); every ordered layer's Update, then every
// InsertObjects; pending layers join at the head of the array and update; the
// cache's PostUpdate; _PostUpdate; the render counter; the cache's PreRender;
// each layer's Render then PostRender; the cache's PostRender; the module
// ends the view. A pipeline with no layer to draw clears the view to its
// clear values instead. Main thread only, no locks.

#include <cstdint>

#include "Kernel/Containers/oList.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Render/Pipeline/oRenderPipelineSettings.h"
#include "Render/Pipeline/oRenderTarget.h"

class oCCamera;
class oCGfxView;
class oCRenderPass;
class oCTexture;
class oCSceneGraph;
class oCShadowLayerCache;
class oIMetaClass;
class oIRenderLayer;
class oIRenderPipelineSettings;

// A group of post-effect layers driven by settings (bloom, depth of field...).
// Every bloc lives the same way: constructed with its pipeline set-up; its
// kind's CreateLayers adds its layers to the pipeline (which owns them);
// Init adds its shader parameters once every layer exists; Update runs every
// frame with the render camera; ApplySettings takes each blended settings
// object of the pipeline's stack (other kinds' settings are ignored; a
// differing active flag toggles the bloc); Destroy removes the parameters
// before the pipeline frees the layers.
class oIRenderPipelineBloc
{
public:
	oIRenderPipelineBloc() = default;
	virtual ~oIRenderPipelineBloc() = default;
	oIRenderPipelineBloc(oIRenderPipelineBloc const&) = delete;
	oIRenderPipelineBloc& operator=(oIRenderPipelineBloc const&) = delete;

	// The bloc's final layer, which other layers depend on (null when the
	// bloc made none).
	virtual oIRenderLayer* GrabLastLayer() = 0;
	virtual void ApplySettings(oIRenderPipelineSettings const&) {}
	virtual void Init() {}
	virtual void Update(oCCamera const&) {}
	// The size factor of the layers that follow the view (base: none).
	virtual void UpdateAutoRenderTargetSizeFactor(float) {}
	virtual void Destroy() {}

	// Nothing while not allowed.
	void _ToggleActive();
	void ForceDefinitiveDeactivation();
	void DisableDefinitiveDeactivationAndReactivate();
	bool IsActive() const { return m_bActive; }
	bool IsAllowed() const { return m_bAllowed; }

protected:
	virtual void _Activate() = 0;
	virtual void _Deactivate() = 0;

	bool m_bActive = true;
	bool m_bAllowed = true;
};

class oCRenderPipeline
{
public:
	// A second name of a pass ("layer.pass"), searched when no layer has the
	// layer part of a name.
	struct oSAltName
	{
		oCTString<char> m_sName;
		oCRenderPass* m_pPass;
	};

	oCRenderPipeline();
	// Materials forget the passes they found in this pipeline. The layers
	// must have been cleared (the view does it).
	virtual ~oCRenderPipeline();
	oCRenderPipeline(oCRenderPipeline const&) = delete;
	oCRenderPipeline& operator=(oCRenderPipeline const&) = delete;

	// --- layers ------------------------------------------------------------------------------
	// Appends and tells the layer; the order is computed again only by
	// _ComputeLayersOrdering.
	void AddLayer(oIRenderLayer& layer);
	// Tells the layer, then removes its first occurrence; the layer is not
	// deleted and the ordered list is not touched.
	void RemoveLayer(oIRenderLayer& layer);
	// Empties the ordered list, then removes and deletes every layer, last first.
	virtual void ClearLayers();
	oIRenderLayer* FindLayerByName(oCTStr<char> const& name) const;
	// Exactly that class: layers of derived classes are not found.
	oIRenderLayer* FindLayerByType(oIMetaClass const& meta) const;
	void ListLayerNames(oCTVector<oCTString<char>>& names, bool viewLayersOnly) const;
	// Gives the graph to the first layer named "scene".
	virtual void SetDefaultSceneGraph(oCSceneGraph* graph);
	oCTVector<oIRenderLayer*> const& GetLayers() const { return m_apLayers; }
	// Joins the head of the layer array at the next update.
	void AddPendingLayer(oIRenderLayer& layer) { m_apPendingLayers.AddCopy(&layer); }

	// --- ordering and frame ------------------------------------------------------------------
	// Orders the layers by their input dependencies (see oRenderLayer.h); an
	// input that closes a cycle is ignored and reported once.
	void _ComputeLayersOrdering();
	// The inputs the last ordering ignored because they closed a cycle.
	unsigned GetIgnoredInputCount() const { return m_uIgnoredInputs; }
	oCTNodeList<oIRenderLayer, 0u> const& GetOrderedLayers() const { return m_oOrdered; }
	// Nothing without a render module.
	virtual void Render(oCGfxView const& view);
	unsigned GetRenderCounter() const { return m_uRenderCounter; }
	// Appends the bloom post-effect graph after the layer named "scene";
	// nothing without one.
	void CreateBloomPostFxGraph(oCGfxView& view);

	// --- cube maps -----------------------------------------------------------------------------
	// Renders a cube map seen from the camera's position: six frames of this
	// pipeline, one per face (+X, -X, +Y, -Y, +Z, -Z, ups +Y, +Y, -Z, +Z, +Y,
	// +Y), each with a 90-degree square camera, into a square face target of
	// the view's width that stands in for the view's output (the six are
	// kept, and reused while the width stays). What the layers draw into the
	// view's output (mixers, layers without a target of their own) lands in
	// the face. The camera, the view's size and its output are given back
	// afterwards. folder and name are for the sources that store cube maps;
	// the faces are kept here only. Nothing for a view of no width.
	virtual void RenderCubemap(oCGfxView& view, oCCamera& camera, oCTString<char> const& folder, oCTString<char> const& name);
	static constexpr unsigned c_uCubemapFaceCount = 6;
	// Colour of a face of the last cube map (null before one, or past 5).
	oCTexture* GetCubemapFace(unsigned face) const;
	// Drops the faces (while the GL context that made them is current).
	void ReleaseCubemap();

	// --- passes ------------------------------------------------------------------------------
	// "layer.pass" asks only that layer (or, when no layer has that name, the
	// alternate names); a name without a dot asks every view layer; a name
	// ending in a dot finds nothing.
	virtual oCRenderPass* FindRenderPassByName(oCTStr<char> const& name) const;
	void AddAlternatePassName(oCTStr<char> const& name, oCRenderPass& pass);
	void ListRenderPassNames(oCTVector<oCTString<char>>& names, oCTVector<oCTString<char>>& second) const;

	// --- blocs and settings ------------------------------------------------------------------
	void RegisterRenderPipelineBloc(oIRenderPipelineBloc& bloc) { m_apBlocs.AddCopy(&bloc); }
	void UnregisterRenderPipelineBloc(oIRenderPipelineBloc& bloc) { m_apBlocs.FindAndRemove(&bloc); }
	oCTVector<oIRenderPipelineBloc*> const& GetBlocs() const { return m_apBlocs; }
	// Every bloc, in registration order.
	virtual void ApplySettings(oIRenderPipelineSettings const& settings);
	// Every user with a source: pushed (or popped), then given the intensity.
	void ApplySettingsUsers(oCTBuffer<oCRenderPipelineSettingsUser> const& users, bool push, float intensity);
	// Every user with a source: popped, its source cleared, intensity 0.
	void RemoveSettingsUsers(oCTBuffer<oCRenderPipelineSettingsUser> const& users);
	oCRenderPipelineSettingsStack& GrabSettingsStack() { return m_oSettingsStack; }
	void SetApplySettingsEveryFrame(bool every) { m_bApplySettingsEveryFrame = every; }

	// --- shadow-layer cache ------------------------------------------------------------------
	oCShadowLayerCache& GrabShadowLayerCache() { return *m_pShadowLayerCache; }
	// Replaces the cache (a derived kind); the pipeline owns it. Null is refused.
	void SetShadowLayerCache(oCShadowLayerCache* cache);

	// --- the kept picture: a frame in which nothing the layers draw can
	// have changed since the last full one (the kind tells, _IsPictureStill)
	// draws only the kept layer again (its Update, Render and PostRender),
	// over the targets the last full frame left: the copy into the view's
	// output, which does not outlive the swap. The frame is full again as
	// soon as the settings stack is dirty, a layer is pending or the kind
	// sees a change. No kept layer (the default): every frame is full.
	void SetKeptLayer(oIRenderLayer* layer)
	{
		m_pKeptLayer = layer;
		m_bPictureKept = false;
	}
	oIRenderLayer* GetKeptLayer() const { return m_pKeptLayer; }
	// The next frame is full.
	void DropKeptPicture() { m_bPictureKept = false; }
	// Frames drawn from the kept picture so far.
	unsigned GetKeptFrameCount() const { return m_uKeptFrames; }

protected:
	virtual void _PostUpdate() {}
	// True when the last full frame's picture holds for this frame too.
	virtual bool _IsPictureStill(oCGfxView const&) const { return false; }
	// After each full frame: what the kind compares the next frames with.
	virtual void _OnPictureDrawn(oCGfxView const&) {}

	oCTVector<oSAltName> m_aAltNames;
	oCTVector<oIRenderLayer*> m_apLayers; // owned
	oCTVector<oIRenderLayer*> m_apPendingLayers;
	oCTNodeList<oIRenderLayer, 0u> m_oOrdered;
	oCShadowLayerCache* m_pShadowLayerCache; // owned
	oCTVector<oIRenderPipelineBloc*> m_apBlocs;
	oCRenderPipelineSettingsStack m_oSettingsStack;
	bool m_bApplySettingsEveryFrame = false;
	unsigned m_uRenderCounter = 0;
	unsigned m_uIgnoredInputs = 0;
	oIRenderLayer* m_pKeptLayer = nullptr; // one of m_apLayers
	unsigned m_uKeptFrames = 0;
	bool m_bPictureKept = false;
	oCTResourcePtr<oCRenderTarget> m_apCubemapFaces[c_uCubemapFaceCount];
};
