#pragma once
// A flare kind of one element for tests: its runtime is a quad of the layer
// that appends no geometry and keeps the intensity its pool gave it in the
// last frame the layer drew (the query's fade included), so tests read what
// a drawing kind would draw at. Registered in LensFlareObjects.cpp.

#include "Render/Scene/oLensFlare.h"

class oCOneQuadFlareRuntime : public oILensFlareRsRuntime
{
	oREFLECTED_VIRTUAL_CLASS(oCOneQuadFlareRuntime, oILensFlareRsRuntime, 95621)
public:
	void BuildMesh(oSTriangleMesh&, oCMatrix4 const&, oCCamera const&, float, oCTResourcePtr<oCRenderTarget> const&, bool) const override
	{
		m_fLastIntensity = _ComputeEmission().m_fIntensity;
		++m_uBuilds;
	}
	mutable float m_fLastIntensity = -1.f; // -1 before the first frame
	mutable unsigned m_uBuilds = 0;
};

class oCOneQuadFlareSettings : public oILensFlareRsSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCOneQuadFlareSettings, oILensFlareRsSettings, 95622)
public:
	oIMetaClass const* GetRuntimeClass() const override
	{
		return oCTRegisterClass<oCOneQuadFlareRuntime>::MetaClass();
	}
};
