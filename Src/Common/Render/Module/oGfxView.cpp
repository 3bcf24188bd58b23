/*
 * Ties a pipeline, an output size and an optional off-screen target into one installable resource.
 * The pipeline pointer is non-null from construction on: the constructor allocates one, and both
 * ways of replacing it refuse null, which is what lets GrabPipeline dereference it unchecked.
 * Installing and uninstalling are delegated to the current render module.
 */
#include "Render/Module/oGfxView.h"

#include "Render/Module/oRenderModule.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"

oCTLibrary<oCGfxView> g_oGfxViewLibrary(true);

void oCGfxView::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("GfxView"));
	meta.SetVersion(oCVersion(1, 0));
	g_oGfxViewLibrary.m_eHardwareContext = EHardwareRessourceContext::Graphics;
}
oREGISTER_CLASS(oCGfxView)

oCGfxView::oCGfxView()
	: m_pPipeline(new oCRenderPipeline)
{
}

oCGfxView::~oCGfxView()
{
	m_pPipeline->ClearLayers();
	delete m_pPipeline;
}

oCTResourcePtr<oCGfxView> oCGfxView::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oGfxViewLibrary.Request(ref, request);
}

void oCGfxView::SetRenderTarget(oCRenderTarget* target) { m_pRenderTarget = target; }

void oCGfxView::SetPipeline(oCRenderPipeline* pipeline)
{
	// Passing the pipeline already in place must do nothing: going on would delete it and then
	// store the dangling pointer.
	if (pipeline == nullptr || pipeline == m_pPipeline)
		return;
	m_pPipeline->ClearLayers();
	delete m_pPipeline;
	m_pPipeline = pipeline;
}

oCRenderPipeline* oCGfxView::ExchangePipeline(oCRenderPipeline* pipeline)
{
	if (pipeline == nullptr)
		return nullptr;
	oCRenderPipeline* const previous = m_pPipeline;
	m_pPipeline = pipeline;
	return previous;
}

void oCGfxView::SetSize(oCUInt2 const& size)
{
	if (size == m_oSize)
		return;
	m_oSize = size;
	// Without an off-screen target only the stored size changes; CreateOffScreenRt picks it up
	// later.
	if (oCRenderTarget* target = m_pOffScreenRt.Get())
		target->UpdateSizeIfNeeded(*this, 1.0f, false);
}

void oCGfxView::CreateOffScreenRt(bool withDepth)
{
	m_pOffScreenRt = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest(oCRenderTarget::c_uTextureRequest));
	oCRenderTarget* target = m_pOffScreenRt.Get();
	if (!target)
		return;
	target->Lock();
	// Uses the size held at this moment, so SetSize normally comes first; a later SetSize updates
	// the target itself.
	target->Create(m_oSize);
	target->CreateColor(oSTexturePixelFormat::RGBA8, 0, nullptr);
	if (withDepth)
		target->CreateDepth(oSTexturePixelFormat::Depth, false);
	target->Unlock();
}

bool oCGfxView::Install()
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	// Having no render module counts as success, so a view can go through its resource life
	// without one. Uninstall answers the same way.
	return !module || module->InstallGfxView(*this);
}

bool oCGfxView::Uninstall()
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	return !module || module->UninstallGfxView(*this);
}

bool oCGfxView::ReinstallAfterHardwareContextRestored()
{
	if (!InstallResource())
		return false;
	return oIResource::ReinstallAfterHardwareContextRestored();
}
