#pragma once
// oCRenderPipeline: what one view renders each frame. This form begins the
// view on the render module (which counts the view and clears it to the
// view's clear values) and ends it; the layers and their ordering grow here.
// A game sets up its own kind on the main view. Main thread only.

class oCGfxView;
class oCRenderPass;
template <class T>
class oCTStr;

class oCRenderPipeline
{
public:
	oCRenderPipeline() = default;
	// Materials forget the passes they found in this pipeline.
	virtual ~oCRenderPipeline();
	oCRenderPipeline(oCRenderPipeline const&) = delete;
	oCRenderPipeline& operator=(oCRenderPipeline const&) = delete;

	// Nothing without a render module.
	virtual void Render(oCGfxView& view);
	virtual void ClearLayers() {}
	// Orders the layers by their input dependencies (none yet).
	void _ComputeLayersOrdering() {}
	// The pass of that name, null when there is none (no passes yet).
	virtual oCRenderPass* FindRenderPassByName(oCTStr<char> const&) const { return nullptr; }
};
