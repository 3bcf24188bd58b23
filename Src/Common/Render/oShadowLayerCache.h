#pragma once
// oCShadowLayerCache: the pool of shadow layers of one pipeline's view. View
// layers borrow a layer per shadow-casting light for the frame; the pipeline
// calls the frame steps below around its layers:
//
//     update every layer ... cache.PostUpdate();
//     cache.PreRender(); render every layer ... cache.PostRender();
//
// This is the part the pipeline relies on; the pool itself grows here.
// Main thread only.

class oCShadowLayerCache
{
public:
	oCShadowLayerCache() = default;
	virtual ~oCShadowLayerCache() = default;
	oCShadowLayerCache(oCShadowLayerCache const&) = delete;
	oCShadowLayerCache& operator=(oCShadowLayerCache const&) = delete;

	// After every layer's update and insertion.
	virtual void PostUpdate() {}
	// Before the first layer renders.
	virtual void PreRender() {}
	// After the last layer rendered.
	virtual void PostRender() {}
};
