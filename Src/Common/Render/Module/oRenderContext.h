#pragma once
// oCRenderContext: what one render pass hands to variant selection and to
// every draw: the camera's matrices and frustum, the fog, and the switches
// that say which permutation bits and parameter sets the pass wants.
//
//     oCRenderContext context(view, projection);   // frustum from Mul(projection, view)
//     context.m_bFog = true;                        // fog near 200, far 400, white
//     module.ApplyPrimitiveParams(material, primitive, context, effect);
//
// A plain value: passes copy it. Main thread only.

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Geometry/oPlane.h"

class oCRenderContext
{
public:
	// Identity matrices, zero planes (six counted), white fog from 200 to 400 off.
	oCRenderContext() = default;
	// The matrices of a camera: view-projection = Mul(projection, view), the
	// frustum from it, the inverse view as the eye's world transform.
	oCRenderContext(oCMatrix4 const& view, oCMatrix4 const& projection);

	// The eye whose world transform the pass draws for (the shadow pass keeps
	// the main camera's eye while its matrices are the light's).
	void SetOriginalEyeView(oCMatrix4 const& eyeView);
	// Row 3 of the eye's world transform.
	oCVec3 GetCameraPosition() const { return m_m4InvView.GetTranslation(); }

	oCFrustum m_oFrustum;
	oCMatrix4 m_m4View;
	oCMatrix4 m_m4InvView; // the eye's world transform (particle quads face it)
	oCMatrix4 m_m4View2;
	oCMatrix4 m_m4Projection;
	oCMatrix4 m_m4ViewProjection;
	oCMatrix4 m_m4InvView2;
	oCColor m_cFogColor = oCColor(1.f, 1.f, 1.f, 1.f);
	float m_fFogNear = 200.f; // metres from the eye
	float m_fFogFar = 400.f;  // metres; equal to near: no fog gradient
	bool m_bFog = false;
	// Non-zero: every draw of the pass takes the UserFlags0 permutation.
	uint32_t m_uUserFlags = 0;
	// Lit draws: light permutation bits, the lights set and the view set.
	bool m_bLighting = true;
	// Per-object material overrides are applied.
	bool m_bOverride = true;
	// A primitive's parameter block stays current for the next primitive
	// (its re-apply flag then counts).
	bool m_bKeepParamState = true;
	// Filled by the pass that owns the context; null until then.
	void* m_apLinks[3] = {nullptr, nullptr, nullptr};
};
