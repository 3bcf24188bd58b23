#pragma once
// The reflection probe: where and how to capture a cube map around its
// entity. Nothing in the running game captures: the component is inert at
// run time and its settings are data for the capture, which prepares a
// camera at the entity and an off-screen view and hands them to the main
// view pipeline's cube-map capture (an empty operation of the renderer).
//
// The output path is the resource root followed by the output directory,
// which designers type: it is normalised, and a directory that is absolute
// or climbs out of the root (a ".." part) is refused with an error, so a
// capture never writes outside the resource root. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oVec.h"

class oCCamera;

class oCEntityCpntReflectionProbeSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntReflectionProbeSettings, oIEntityCpntSettings, 292672321)
public:
	// Takes a copy of the resource root directory.
	oCEntityCpntReflectionProbeSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the directory, the name, the face size, near, far.
	bool Serialize(oISerializer& s) override;

	// The root, a separator, then the directory's parts without empty or "."
	// parts, joined by "/"; false (out untouched) for an absolute directory
	// or one with a ".." part.
	static bool BuildOutputPath(oCTStr<char> const& root, oCTStr<char> const& directory, oCTString<char>& out);
	oCTString<char> const& GetResourceRoot() const { return m_sResourceRoot; }

	oCTString<char> m_sOutputDirectory; // relative to the resource root
	oCTString<char> m_sOutputName;
	oCUInt2 m_u2FaceSize = oCUInt2(0, 0); // [Units: pixels]
	float m_fNear = 0.1f;                 // [Limit: > 0] [Units: m]
	float m_fFar = 100.f;                 // [Limit: > near] [Units: m]

private:
	oCTString<char> m_sResourceRoot; // not stored
};

class oCEntityCpntReflectionProbe : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntReflectionProbe, oIEntityCpnt, 292672322)
public:
	oCEntityCpntReflectionProbe() = default;

	// Capture: a camera at the entity (black clear colour, near and far of
	// the settings, a 90° height field of view), an off-screen view of the
	// face size, then the main view pipeline's cube-map capture into the
	// output path. False when the path is refused or there is no main view
	// pipeline; nothing is prepared then. The camera is handed to watchers
	// of the capture through the pipeline call only.
	bool _Generate();

protected:
	void InternActivate() override {}
	void InternDeactivate() override {}
};
