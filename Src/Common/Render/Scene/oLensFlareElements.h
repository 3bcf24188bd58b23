#pragma once
// The two kinds of lens-flare element a settings group holds:
//
//     oCAdvancedLensFlareSettings   one textured quad (ghost, streak, glow) on
//                                   the line from the screen centre through
//                                   the light, at its dispersal along it
//     oCHaloLensFlareSettings       a glow on the light itself, its radius a
//                                   world size seen from the camera
//
// Their runtimes are quads of a lens render layer: each frame they ask
// their pool for the emission, then append at most one quad in device
// coordinates (nothing when the flare points away, lies behind the eye,
// falls wholly off screen or is hidden). Main thread only.

#include "Math/Curves/oControlPointCurve.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oVec.h"
#include "Render/Scene/oLensFlare.h"
#include "Resource/oLibrary.h"

// The parameters of one advanced element; saved in a format of its own
// (version 6), not as an object.
class oCAdvancedLensRenderQuadParam
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCAdvancedLensRenderQuadParam, 54231)
public:
	static constexpr unsigned c_uVersion = 6;

	oCAdvancedLensRenderQuadParam();
	virtual ~oCAdvancedLensRenderQuadParam() = default;

	// Older versions: no texture below 1, the half size as a vector below 2,
	// float ramps below 6. A version above 6 or a value that is not a finite
	// number is refused. Read references are loaded.
	bool Serialize(oISerializer& s, char const* name);
	// Appends the element's quad for this emission, or nothing.
	void BuildMesh(oSTriangleMesh& mesh, oCMatrix4 const& viewProjection, oCCamera const& camera, float aspect,
		oSLensFlareEmissionParam const& emission, bool) const;

	oCTResourceRef<oCMaterial> m_rMaterial;        // "samples", "Lens1.mat.ot"
	oCTResourceRef<oCTexture> m_rTexture;          // bound as "u_texture"
	float m_fEmissionAngleMax;                     // radians, used within [0.01, pi]
	oCControlPointCurve m_oEmissionAngleIntensity; // size over angle / max
	float m_fIncidenceAngleMax;                    // radians, used within [0.01, pi]
	oCControlPointCurve m_oIncidenceAngleIntensity;
	oCColor m_cColor = oCColor(1.f, 1.f, 1.f, 1.f); // alpha also times the intensity
	oCVec2 m_v2TextureClamp = oCVec2(1.f, 1.f);     // share of the texture used, centred
	float m_fScreenHalfHeight = 0.2f;               // device units at full scale
	float m_fWidthHeightRatio = 1.f;                // in pixels
	float m_fImageRotation = 0.f;                   // radians, about the quad's centre
	float m_fRotationOffset = 0.f;                  // radians, of the position about the screen centre
	float m_fDispersal = 1.f;                       // 1 on the light, 0 at the centre, < 0 beyond
};

class oCAdvancedLensFlareSettings : public oILensFlareRsSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCAdvancedLensFlareSettings, oILensFlareRsSettings, 79609646)
public:
	oCAdvancedLensFlareSettings() = default;
	bool Serialize(oISerializer& s) override;
	oIMetaClass const* GetRuntimeClass() const override;
	// The texture's file name.
	void BuildShortName(oCTString<char>& out) const;

	oCAdvancedLensRenderQuadParam m_oParam;
};

class oCAdvancedLensFlareRuntime : public oILensFlareRsRuntime
{
	oREFLECTED_VIRTUAL_CLASS(oCAdvancedLensFlareRuntime, oILensFlareRsRuntime, 79609645)
public:
	// The quad takes the settings' loaded material and texture.
	void OnSettingsChanged() override;
	// With the flag and the depth setting on, a hidden light takes the quad back.
	void BuildMesh(oSTriangleMesh& mesh, oCMatrix4 const& viewProjection, oCCamera const& camera, float aspect,
		oCTResourcePtr<oCRenderTarget> const& depthBuffer, bool occlusionCheck) const override;
};

class oCHaloLensFlareSettings : public oILensFlareRsSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCHaloLensFlareSettings, oILensFlareRsSettings, 132508267)
public:
	oCHaloLensFlareSettings();
	// Minor 1.4: ramps below 4, no texture clamp below 2. A value that is not
	// a finite number is refused. Read references are loaded.
	bool Serialize(oISerializer& s) override;
	oIMetaClass const* GetRuntimeClass() const override;
	void BuildShortName(oCTString<char>& out) const;

	void SetSize(float size) { m_fSize = size; }
	void SetColor(oCColor const& colour) { m_oColor = colour; }
	// The world radius at this intensity and facing (each clamped to [0, 1]).
	float GetDynamicSize(float intensity, float facing) const;

	oCTResourceRef<oCMaterial> m_rMaterial;
	oCTResourceRef<oCTexture> m_rTexture;
	oCColor m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
	float m_fSize = 1.f;                            // metres
	float m_fRotation = 0.f;                        // radians
	float m_fAspectRatio = 1.f;                     // height over width in pixels
	oCVec2 m_v2TextureClamp = oCVec2(1.f, 1.f);     // share of the texture used, centred
	oCVec3 m_v3WorldOffset = oCVec3(0.f, 0.f, 0.f); // metres, added to the light
	oCControlPointCurve m_oIntensityToRadius;       // radius factor over intensity
	oCControlPointCurve m_oAngleToRadius;           // radius factor over facing
};

class oCHaloLensFlareRuntime : public oILensFlareRsRuntime
{
	oREFLECTED_VIRTUAL_CLASS(oCHaloLensFlareRuntime, oILensFlareRsRuntime, 132508356)
public:
	void OnSettingsChanged() override;
	// With the flag and the depth setting on, a hidden light adds nothing.
	void BuildMesh(oSTriangleMesh& mesh, oCMatrix4 const& viewProjection, oCCamera const& camera, float aspect,
		oCTResourcePtr<oCRenderTarget> const& depthBuffer, bool occlusionCheck) const override;
};
