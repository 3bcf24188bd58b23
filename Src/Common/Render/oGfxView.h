#pragma once
// oCGfxView: the render target one render window draws: a pixel size, the
// framebuffer it renders into (0: the window's own), the colour and depth
// values its frame starts from, and its render pipeline, which the view owns.
// Every render window makes one, sized to its client area; the main window's
// pipeline is the one the game sets up. Main thread only.

#include "Kernel/oColor.h"
#include "Math/oVec.h"
#include "Resource/oLibrary.h"

class oCRenderPipeline;
class oCRenderTarget;

class oCGfxView
{
public:
	static constexpr unsigned int c_uClassId = 5817;

	oCGfxView();
	// Clears the pipeline's layers first.
	~oCGfxView();
	oCGfxView(oCGfxView const&) = delete;
	oCGfxView& operator=(oCGfxView const&) = delete;

	void SetSize(oCUInt2 const& size) { m_oSize = size; }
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

private:
	oCUInt2 m_oSize;
	unsigned int m_uFrameBufferId = 0;
	oCTResourcePtr<oCRenderTarget> m_pRenderTarget;
	oCColor m_cClearColor{0.0f, 0.0f, 0.0f, 1.0f};
	oCRenderPipeline* m_pPipeline;
};
