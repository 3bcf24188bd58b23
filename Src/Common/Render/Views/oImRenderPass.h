#pragma once
// oCImRenderPassOpaque ("~DebugDraw"): the pass of a view layer through
// which the immediate-mode debug renderer draws into the layer's target. It
// owns a renderer made by the render module's back end (none: the pass
// draws nothing), receives no primitives, and each Render applies its
// states (depth test less, depth writes, polygon offset -1, -1 so that
// lines over surfaces win), hands the pass's render context to the
// renderer (camera, culling planes, view-projection) and runs the debug
// pass: the timed spheres, the 3D draw signal, then the flush.
//
//     layer.AddDefaultImRenderOpaquePass();
//     oCImRenderModule::Grab().Get3dDrawSignal().Add(this, &oCLevel::DrawDebug);
//
// Main thread only.

#include "Render/Views/oRenderPass.h"

class oCImRenderer;

class oCImRenderPassOpaque : public oCRenderPass
{
public:
	oCImRenderPassOpaque();
	~oCImRenderPassOpaque() override;

	// The pass receives no primitives: false.
	bool AddObject(oCDrawPrimitive const&, bool, oCMaterial const*) override { return false; }
	void Render() override;

	oCImRenderer* GetRenderer() const { return m_pRenderer; }

private:
	oCImRenderer* m_pRenderer = nullptr; // owned
};
