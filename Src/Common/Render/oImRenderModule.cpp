/*
 * Counts updates on one shared instance, built at first use.
 */
#include "Render/oImRenderModule.h"

oCImRenderModule& oCImRenderModule::Grab()
{
	static oCImRenderModule module;
	return module;
}

void oCImRenderModule::Update(oSTime const&) { ++m_uUpdates; }
