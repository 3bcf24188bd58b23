#pragma once
// oI3dRenderModule: the render module of the 3D side, between the abstract
// module and its back end. It will own the per-view and per-object shader
// parameter sets (matrices, view position, fog, lights) once shader
// parameters exist; until then it adds only its place in the class chain.

#include "Render/oRenderModule.h"

class oI3dRenderModule : public oIRenderModule
{
	oREFLECTED_VIRTUAL_CLASS(oI3dRenderModule, oIRenderModule, 27170018)
		oREFLECTED_ABSTRACT

		public : oI3dRenderModule() = default;
	~oI3dRenderModule() override = default;
};
