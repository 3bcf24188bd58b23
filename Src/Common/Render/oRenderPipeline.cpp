/*
 * Brackets a clear between the begin and end calls of the render module, and makes materials drop
 * their references when a pipeline is destroyed.
 */
#include "Render/oRenderPipeline.h"

#include "Render/oGfxView.h"
#include "Render/oMaterial.h"
#include "Render/oRenderModule.h"

void oCRenderPipeline::Render(oCGfxView& view)
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (module == nullptr)
		return;
	module->BeginRenderingOnView(view);
	module->Clear(view.GetClearColor(), true, true, true);
	module->EndRenderingOnView(view);
}

oCRenderPipeline::~oCRenderPipeline() { oCMaterial::_ForgetRenderPipeline(*this); }
