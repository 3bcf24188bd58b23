#pragma once
// oCLmSettings: the lightmap bake settings a lightmap level object carries
// and saves. Nothing bakes in the program: the record is only loaded, edited
// and saved.
//
//     oCLmSettings settings;                   // the defaults below
//     settings.m_uGiPassCount = 10;
//     settings.Serialize(serializer);          // its attributes, by name
//
// The record is stored through its registered attributes (as a field of its
// owner, or alone through Serialize); the lightmap size is no attribute and
// always keeps its default.

#include "Reflection/oRegisterClass.h"

class oISerializer;

class oCLmSettings
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCLmSettings, 13633201)
public:
	virtual ~oCLmSettings() = default;

	// The registered attributes as a self-describing field list.
	bool Serialize(oISerializer& s);

	bool m_bAmbientOc = false;         // run the ambient-occlusion step
	bool m_bGlobalIllum = false;       // run the global-illumination passes
	unsigned m_uLightmapWidth = 1024;  // texels
	unsigned m_uLightmapHeight = 1024; // texels
	float m_fGiEmissiveFactor = 0.1f;  // scale of every form factor
	float m_fGiDistanceMax = 15.f;     // metres; farther patches exchange no light
	float m_fLumelRatio = 1.f;         // stored and edited only
	unsigned m_uGiPassCount = 30;
	float m_fAoDistanceMax = 3.f; // metres; occluder distance scale
	float m_fAoContrast = 10.f;
	unsigned m_uAoRaysCount = 1000; // rays per patch
};
