#pragma once
// oCRenderPipeline: what one view renders each frame. This form begins the
// view on the render module (which counts the view and clears it to the
// view's clear values) and ends it; the layers and their ordering grow here.
// A game sets up its own kind on the main view. Main thread only.

class oCGfxView;

class oCRenderPipeline
{
public:
	oCRenderPipeline() = default;
	virtual ~oCRenderPipeline() = default;
	oCRenderPipeline(oCRenderPipeline const&) = delete;
	oCRenderPipeline& operator=(oCRenderPipeline const&) = delete;

	// Nothing without a render module.
	virtual void Render(oCGfxView& view);
	virtual void ClearLayers() {}
	// Orders the layers by their input dependencies (none yet).
	void _ComputeLayersOrdering() {}
};
