#pragma once
// oCGfxView: the render target one render window draws: a pixel size, the
// framebuffer it renders into (0: the window's own), the colour and depth
// values its frame starts from, and its render pipeline, which the view owns.
// Every render window requests one from g_oGfxViewLibrary, sized to its
// client area, and releases it when it closes; the main window's
// pipeline is the one the game sets up. Main thread only.
//
// A view is a graphics resource: the render module installs it (and installs
// it again after a context loss), and it can carry an off-screen target of
// its own size for pipelines that draw away from the window:
//
//     oCTResourcePtr<oCGfxView> view = oCGfxView::Request(c_rrDynamicResourceRef, oCRscRequest(1));
//     view->SetSize(oCUInt2(1280, 720));
//     view->CreateOffScreenRt(true);            // RGBA8 colour and a depth texture
//     view->SetSize(oCUInt2(640, 360));         // the off-screen target follows

#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oVec.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Resource/oLibrary.h"

class oCRenderPipeline;
class oCRenderTarget;

class oCGfxView : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCGfxView, oIResource, 5817)
public:
	oCGfxView();
	// Clears the pipeline's layers first.
	~oCGfxView() override;

	static oCTResourcePtr<oCGfxView> Request(oCResourceRef const& ref, oCRscRequest const& request);

	// A new size also resizes the off-screen target (at scale 1).
	void SetSize(oCUInt2 const& size);
	oCUInt2 const& GetSize() const { return m_oSize; }
	// Height over width; 0 for a view of no width.
	float GetRatio() const { return m_oSize.m_uX ? float(m_oSize.m_uY) / float(m_oSize.m_uX) : 0.f; }
	unsigned int GetFrameBufferId() const { return m_uFrameBufferId; }
	void SetFrameBufferId(unsigned int id) { m_uFrameBufferId = id; }
	// Where the view's output goes: null is the framebuffer above. Layers
	// without a target of their own (mixers) draw into it.
	oCRenderTarget* GetRenderTarget() const { return m_pRenderTarget.Get(); }
	void SetRenderTarget(oCRenderTarget* target);
	oCColor const& GetClearColor() const { return m_cClearColor; }
	void SetClearColor(oCColor const& color) { m_cClearColor = color; }
	oCRenderPipeline& GrabPipeline() { return *m_pPipeline; }
	// Replaces the pipeline (the game's own kind); the view owns the new one.
	void SetPipeline(oCRenderPipeline* pipeline);
	// Installs the pipeline and hands the one it replaces back to the caller,
	// who owns it from then on (neither is cleared). Null changes nothing and
	// answers null.
	oCRenderPipeline* ExchangePipeline(oCRenderPipeline* pipeline);

	// A dynamic target of the view's size with an RGBA8 colour texture in
	// slot 0 and, with depth, a depth texture; it replaces an earlier one.
	void CreateOffScreenRt(bool withDepth);
	oCRenderTarget* GetOffScreenRt() const { return m_pOffScreenRt.Get(); }

	// --- resource ---------------------------------------------------------------------------
	bool Install() override;
	bool Uninstall() override;
	// Installs again; the base's restore runs only when that worked.
	bool ReinstallAfterHardwareContextRestored() override;
	void LoadDefault() override {}

	// Two flags of the view's owner; nothing here reads them.
	bool m_bFlag0 = false;
	bool m_bFlag1 = false;

private:
	oCRenderPipeline* m_pPipeline;
	oCTResourcePtr<oCRenderTarget> m_pOffScreenRt;
	oCUInt2 m_oSize;
	unsigned int m_uFrameBufferId = 0;
	oCTResourcePtr<oCRenderTarget> m_pRenderTarget;
	oCColor m_cClearColor{0.0f, 0.0f, 0.0f, 1.0f};
};

extern oCTLibrary<oCGfxView> g_oGfxViewLibrary;
