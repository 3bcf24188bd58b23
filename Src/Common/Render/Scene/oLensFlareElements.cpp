/*
 * Turns saved lens-flare settings into screen quads. The settings classes read and check their
 * data, then request the material and texture; on a settings change the runtimes copy those loaded
 * resources into their own quad, so a runtime draws with what the last change handed over.
 * BuildMesh then takes the emission, works out size and alpha, projects the light, drops what
 * cannot be seen and ends in AppendQuad. Both kinds share the helpers at the top, and the order of
 * the reads in the Serialize methods is the file format itself.
 */
#include "Render/Scene/oLensFlareElements.h"

#include <cmath>

#include "Basis/oCamera.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Curves/oRamp.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Module/oRenderSettings.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oMathCurvesMeta.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Spatial/oTriangleMesh.h"

namespace
{

	oCTResourceRef<oCMaterial> DefaultMaterialRef() { return oCTResourceRef<oCMaterial>(oCTStrLiteral<char>("samples"), oCTStrLiteral<char>("Lens1.mat.ot")); }

	oCControlPointCurve Flat()
	{
		oCControlPointCurve curve;
		curve.LinearTop();
		return curve;
	}

	// A curve stored as a curve, or as a float ramp converted on reading.
	bool SerializeCurve(oISerializer& s, oCControlPointCurve& curve, bool asRamp)
	{
		// Both callers pass a flag that is false for the version they write, so saving stores a
		// curve and the ramp path serves older data.
		if (!asRamp)
			return oSTSerialize<oCControlPointCurve>::Serialize(s, curve, nullptr);
		// The curve is changed only after the ramp has been read in full, so a failed read leaves
		// it as it was.
		oCFloatRamp ramp = curve.ConvertToFloatRamp();
		if (!oSTSerialize<oCFloatRamp>::Serialize(s, ramp, nullptr))
			return false;
		if (!s.IsSaving())
			curve.ConvertFromFloatRamp(ramp);
		return true;
	}

	void LoadReferences(oCTResourceRef<oCMaterial>& material, oCTResourceRef<oCTexture>& texture)
	{
		material.m_pResource = material.IsEmpty() ? oCTResourcePtr<oCMaterial>() : oCMaterial::Request(material, oCRscRequest::DefaultMaterial);
		texture.m_pResource = texture.IsEmpty() ? oCTResourcePtr<oCTexture>() : oCTexture::Request(texture, oCRscRequest::Default);
	}

	bool Finite(float v) { return std::isfinite(v); }
	bool Finite(oCVec2 const& v) { return Finite(v.m_fX) && Finite(v.m_fY); }
	bool Finite(oCVec3 const& v) { return Finite(v.m_fX) && Finite(v.m_fY) && Finite(v.m_fZ); }
	bool Finite(oCColor const& c) { return Finite(c.m_fR) && Finite(c.m_fG) && Finite(c.m_fB) && Finite(c.m_fA); }

	// The camera's normalised view direction; (0, 0, 1) when it has almost no length.
	oCVec3 Forward(oCCamera const& camera)
	{
		oCVec3 const d = camera.GetTarget() - camera.GetPosition();
		float const square = d.Dot(d);
		// The limit is on the squared length, so it stands for about 0.0003 units. Written
		// negated, the test also sends NaN to the fallback.
		if (!(square >= 1e-7f))
			return oCVec3(0.f, 0.f, 1.f);
		return d * (1.f / std::sqrt(square));
	}

	// Keeps a dot product inside the domain of acos: rounding can give 1.0000001 for two unit
	// vectors, and acos of that is NaN. NaN itself passes through and is stopped by the callers'
	// negated angle tests.
	float ClampUnit(float v) { return v < -1.f ? -1.f : v > 1.f ? 1.f
																: v; }
	// The negated test sends NaN and negative values to the lower bound too: 0 becomes 0.01 and 4
	// becomes pi.
	float ClampAngle(float v) { return !(v >= 0.01f) ? 0.01f : v > c_fPi ? c_fPi
																		 : v; }

	// The rectangle c +/- h meets the screen square (touching counts).
	bool OnScreen(oCVec2 const& c, oCVec2 const& h)
	{
		// A centre at x = 1.5 with half width 0.5 reaches back to exactly 1 and passes. NaN in
		// either argument fails a comparison and counts as off screen.
		return c.m_fX - h.m_fX <= 1.f && c.m_fX + h.m_fX >= -1.f && c.m_fY - h.m_fY <= 1.f && c.m_fY + h.m_fY >= -1.f;
	}

	// The quad of half size h, its texture the centred share clamp, one colour.
	void AppendQuad(oSTriangleMesh& mesh, oCVec2 const& centre, oCVec2 const& h, oCVec2 const& clamp, float rotation, oCColor const& colour)
	{
		// The clamp cuts the texture and the quad by the same share, so the image is cropped and
		// not squeezed. A clamp of (0.5, 1) reads u from 0.25 to 0.75 and halves the width. The
		// minimum corner takes the larger v, so v runs against y.
		oCBox2 uv;
		uv.m_v2Min = oCVec2(0.5f - clamp.m_fX * 0.5f, 0.5f + clamp.m_fY * 0.5f);
		uv.m_v2Max = oCVec2(0.5f + clamp.m_fX * 0.5f, 0.5f - clamp.m_fY * 0.5f);
		oCVec2 const half(h.m_fX * clamp.m_fX, h.m_fY * clamp.m_fY);
		// Finite settings can still give a quad that is not finite, through an overflow, a curve
		// value or the emission. It is dropped before the mesh is touched, so the vertex and
		// triangle counts stay as they were.
		if (!Finite(centre) || !Finite(half) || !Finite(uv.m_v2Min) || !Finite(uv.m_v2Max) || !Finite(rotation) || !Finite(colour))
			return;
		// The mesh may already hold other quads, so the four new vertices are addressed from the
		// returned index and not from 0.
		unsigned const first = mesh.Add2dQuadXY(centre, half, uv, rotation);
		for (unsigned i = 0; i < 4; ++i)
		{
			mesh.m_aVertices[first + i].m_oColor = colour;
			mesh.m_aVertices[first + i].m_v3Normal = oCVec3(0.f, 0.f, 1.f);
		}
	}

	// The quad takes the settings' loaded resources, moving groups once.
	// The library's stand-in for a file that did not load.
	bool StandIn(oIResource const* resource) { return resource && resource->IsDefaultLoaded(); }
	// An element whose material or texture is a stand-in draws nothing.
	bool HasStandIn(oILensRenderQuad const& quad) { return StandIn(quad.GetMaterial()) || StandIn(quad.GetTexture()); }

	// When both resources differ they are set in one call, so the quad never passes through a
	// state with the new material and the old texture. When neither differs, nothing is set.
	void TakeResources(oILensRenderQuad& quad, oCMaterial* material, oCTexture* texture)
	{
		bool const newMaterial = quad.GetMaterial() != material, newTexture = quad.GetTexture() != texture;
		if (newMaterial && newTexture)
			quad.SetMaterialAndTexture(oCTResourcePtr<oCMaterial>(material), oCTResourcePtr<oCTexture>(texture));
		else if (newMaterial)
			quad.SetMaterial(oCTResourcePtr<oCMaterial>(material));
		else if (newTexture)
			quad.SetTexture(oCTResourcePtr<oCTexture>(texture));
		// Reported only when something changed, so a further settings change with the same failed
		// resource does not repeat the message. If both failed, the material is the one named.
		if ((newMaterial || newTexture) && HasStandIn(quad))
			oReportError("Lens flare", "an element's %s did not load: the element draws nothing", StandIn(material) ? "material" : "texture");
	}

	void FileName(oCResourceRef const& ref, oCTString<char>& out)
	{
		// Keeps what follows the last slash of either kind: "fx\flares/ghost.tga" gives
		// "ghost.tga". A path without a slash is kept whole, and one that ends in a slash gives an
		// empty name.
		oCTString<char> const& path = ref.GetPath();
		unsigned start = 0;
		for (unsigned i = 0; i < path.GetLength(); ++i)
			if (path.GetPtr()[i] == '/' || path.GetPtr()[i] == '\\')
				start = i + 1;
		out = oCTString<char>(path.GetPtr() + start, path.GetLength() - start);
	}

	// The setting is read on each call, so switching it takes effect at the next mesh build.
	bool DepthTestOn(bool occlusionCheck) { return occlusionCheck && oCRenderSettings::Get().m_bLensFlareDepthOcclusion; }
} // namespace

// --- oCAdvancedLensRenderQuadParam -----------------------------------------------------

void oCAdvancedLensRenderQuadParam::StaticConstructor(oCMetaClass& meta)
{
	// This describes the members to reflection. Serialize writes the values by itself in its own
	// order, so a member added here is not saved until it is added there as well.
	meta.SetLabel("Advanced lens quad");
	oREGISTER_ATTRIBUTE(meta, oCAdvancedLensRenderQuadParam, m_fEmissionAngleMax, 239194156)
	->SetLabel("Emission max");
	oREGISTER_ATTRIBUTE(meta, oCAdvancedLensRenderQuadParam, m_oEmissionAngleIntensity, 239194157)
	->SetLabel("Emission ramp");
	oREGISTER_ATTRIBUTE(meta, oCAdvancedLensRenderQuadParam, m_fIncidenceAngleMax, 239194158)
	->SetLabel("Incidence max");
	oREGISTER_ATTRIBUTE(meta, oCAdvancedLensRenderQuadParam, m_oIncidenceAngleIntensity, 239194159)
	->SetLabel("Incidence ramp");
	oREGISTER_ATTRIBUTE(meta, oCAdvancedLensRenderQuadParam, m_cColor, 239194160)
	->SetLabel("Color");
	oREGISTER_ATTRIBUTE(meta, oCAdvancedLensRenderQuadParam, m_v2TextureClamp, 239194161)
	->SetLabel("Texture clamp");
	oREGISTER_ATTRIBUTE(meta, oCAdvancedLensRenderQuadParam, m_fScreenHalfHeight, 239194154)
	->SetLabel("Screen height");
	oREGISTER_ATTRIBUTE(meta, oCAdvancedLensRenderQuadParam, m_fWidthHeightRatio, 239194155)
	->SetLabel("Width/height ratio");
	oREGISTER_ATTRIBUTE(meta, oCAdvancedLensRenderQuadParam, m_fImageRotation, 239194151)
	->SetLabel("Image rotation");
	oREGISTER_ATTRIBUTE(meta, oCAdvancedLensRenderQuadParam, m_fRotationOffset, 239194152)
	->SetLabel("Rotation offset");
	oREGISTER_ATTRIBUTE(meta, oCAdvancedLensRenderQuadParam, m_fDispersal, 239194153)
	->SetLabel("Dispersal");
}
oREGISTER_CLASS(oCAdvancedLensRenderQuadParam)

oCAdvancedLensRenderQuadParam::oCAdvancedLensRenderQuadParam()
	: m_rMaterial(DefaultMaterialRef()), m_fEmissionAngleMax(c_fPi), m_oEmissionAngleIntensity(Flat()), m_fIncidenceAngleMax(c_fPi),
	  m_oIncidenceAngleIntensity(Flat())
{
}

bool oCAdvancedLensRenderQuadParam::Serialize(oISerializer& s, char const*)
{
	bool const saving = s.IsSaving();
	// Saving writes the current version; reading overwrites v with the stored one. The version
	// tests below therefore all take the newest layout on saving, and a new field needs a higher
	// c_uVersion and a test of its own.
	unsigned v = c_uVersion;
	if (!s.Serialize(v, nullptr))
		return false;
	if (!saving && v > c_uVersion)
	{
		oReportError("Lens flare", "'%s': a lens quad of version %u is refused (versions up to %u are read)",
			s.GetDebugDataSourceName().GetPtr(), v, c_uVersion);
		return false;
	}
	if (!oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, m_rMaterial, nullptr))
		return false;
	// Data of version 0 leaves the texture reference at the value it had before the call.
	if (v >= 1 && !oSTSerialize<oCTResourceRef<oCTexture>>::Serialize(s, m_rTexture, nullptr))
		return false;
	if (!s.Serialize(m_fEmissionAngleMax, nullptr) || !SerializeCurve(s, m_oEmissionAngleIntensity, v <= 5))
		return false;
	if (!s.Serialize(m_fIncidenceAngleMax, nullptr) || !SerializeCurve(s, m_oIncidenceAngleIntensity, v <= 5))
		return false;
	if (!oSTSerialize<oCColor>::Serialize(s, m_cColor, nullptr))
		return false;
	// The old vector holds half width and half height: (0.3, 0.2) becomes height 0.2 and ratio
	// 1.5. A height of 0 would divide by zero, so the ratio is then 1.
	if (v < 2)
	{
		oCVec2 half(m_fWidthHeightRatio * m_fScreenHalfHeight, m_fScreenHalfHeight);
		if (!oSTSerialize<oCVec2>::Serialize(s, half, nullptr))
			return false;
		m_fScreenHalfHeight = half.m_fY;
		m_fWidthHeightRatio = half.m_fY != 0.f ? half.m_fX / half.m_fY : 1.f;
	}
	else if (!s.Serialize(m_fScreenHalfHeight, nullptr) || !s.Serialize(m_fWidthHeightRatio, nullptr))
		return false;
	if (!s.Serialize(m_fImageRotation, nullptr) || !s.Serialize(m_fDispersal, nullptr))
		return false;
	// This value is no longer used, but it keeps its place in the stream from version 3 on.
	// Leaving it out would shift the texture clamp and the rotation offset behind it.
	bool retired = true;
	if (v >= 3 && !s.Serialize(retired, nullptr))
		return false;
	if (v >= 4 && !oSTSerialize<oCVec2>::Serialize(s, m_v2TextureClamp, nullptr))
		return false;
	if (v >= 5 && !s.Serialize(m_fRotationOffset, nullptr))
		return false;
	if (saving)
		return true;
	// The test runs after the last read, so a refused quad has already overwritten the members;
	// the caller has to act on the false result. No resource has been requested by then.
	if (!Finite(m_fEmissionAngleMax) || !Finite(m_fIncidenceAngleMax) || !Finite(m_cColor) || !Finite(m_v2TextureClamp) ||
		!Finite(m_fScreenHalfHeight) || !Finite(m_fWidthHeightRatio) || !Finite(m_fImageRotation) || !Finite(m_fDispersal) ||
		!Finite(m_fRotationOffset))
	{
		oReportError("Lens flare", "'%s': a lens quad holds a value that is not a finite number", s.GetDebugDataSourceName().GetPtr());
		return false;
	}
	LoadReferences(m_rMaterial, m_rTexture);
	return true;
}

void oCAdvancedLensRenderQuadParam::BuildMesh(oSTriangleMesh& mesh, oCMatrix4 const& viewProjection, oCCamera const& camera,
	float aspect, oSLensFlareEmissionParam const& emission, bool) const
{
	// The intensity acts twice, on the alpha here and on the size through scale below: 0.5 halves
	// both. The two angle curves change the size alone.
	float const intensity = emission.m_fIntensity;
	oCVec3 const forward = Forward(camera);
	float const alpha = m_cColor.m_fA * intensity;
	if (alpha == 0.f || m_cColor.m_fR + m_cColor.m_fG + m_cColor.m_fB == 0.f)
		return;
	oCVec3 toEye = camera.GetPosition() - emission.m_v3Position;
	float const square = toEye.Dot(toEye);
	// The direction to the eye is undefined when the camera sits on the light. The limit is a
	// squared distance, about 0.0017 units.
	if (!(square > 3e-6f))
		return;
	toEye = toEye * (1.f / std::sqrt(square));
	// Maxima of 0 would divide below; the editor's range holds for data too.
	float const emissionMax = ClampAngle(m_fEmissionAngleMax), incidenceMax = ClampAngle(m_fIncidenceAngleMax);
	// The angle between the light's direction and the line to the eye, 0 when the light points
	// straight at the camera. With a maximum of pi/2, an angle of pi/4 reads the curve at 0.5.
	float const emissionAngle = std::acos(ClampUnit(toEye.Dot(emission.m_v3Direction)));
	if (!(emissionAngle <= emissionMax))
		return;
	float const e = m_oEmissionAngleIntensity.EvalAtLinear(emissionAngle / emissionMax).m_fY;
	// The angle between the view direction and the line to the light, 0 when the camera looks
	// straight at it. toEye points the other way, hence the minus sign.
	float const incidenceAngle = std::acos(ClampUnit(-forward.Dot(toEye)));
	if (!(incidenceAngle <= incidenceMax))
		return;
	float const i = m_oIncidenceAngleIntensity.EvalAtLinear(incidenceAngle / incidenceMax).m_fY;
	float const scale = i * e * intensity;

	oCVec4 const clip = oLensFlareProject(viewProjection, emission.m_v3Position);
	// A w of 0 or less means the light is not in front of the eye, and dividing by it would mirror
	// the point onto the screen. A depth above 1 lies beyond the far plane.
	if (!(clip.m_fW > 0.f) || !(clip.m_fZ / clip.m_fW <= 1.f))
		return;
	oCVec2 centre(clip.m_fX / clip.m_fW, clip.m_fY / clip.m_fW);
	if (m_fRotationOffset != 0.f)
	{
		// Turns the position about the screen centre, not the image: a quarter turn takes (0.5, 0)
		// to (0, 0.5). The image has its own rotation in AppendQuad.
		float const c = std::cos(m_fRotationOffset), s = std::sin(m_fRotationOffset);
		centre = oCVec2(centre.m_fX * c - centre.m_fY * s, centre.m_fX * s + centre.m_fY * c);
	}
	// Slides the quad along the line through the screen centre: a light at (0.6, 0.4) with
	// dispersal -0.5 puts it at (-0.3, -0.2), on the opposite side.
	centre = centre * m_fDispersal;
	float const h = scale * m_fScreenHalfHeight;
	// Device x and y both run from -1 to 1 whatever the shape of the screen, so the width is
	// divided by the aspect to count in pixels. Height 0.2, ratio 1 and aspect 2 give a width of
	// 0.1.
	float const w = m_fWidthHeightRatio * h / aspect;
	if (!OnScreen(centre, oCVec2(w, h)))
		return;
	AppendQuad(mesh, centre, oCVec2(w, h), m_v2TextureClamp, m_fImageRotation, oCColor(m_cColor.m_fR, m_cColor.m_fG, m_cColor.m_fB, alpha));
}

// --- advanced element ------------------------------------------------------------------

void oCAdvancedLensFlareSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Advanced lens flare");
	oREGISTER_ATTRIBUTE(meta, oCAdvancedLensFlareSettings, m_oParam, 6754)
	->SetLabel("Lens quad parameters");
}
oREGISTER_CLASS(oCAdvancedLensFlareSettings)

bool oCAdvancedLensFlareSettings::Serialize(oISerializer& s) { return oILensFlareRsSettings::Serialize(s) && m_oParam.Serialize(s, nullptr); }

// The runtime casts its settings to this class without a check, so the pairing made here must
// hold.
oIMetaClass const* oCAdvancedLensFlareSettings::GetRuntimeClass() const { return oCTRegisterClass<oCAdvancedLensFlareRuntime>::MetaClass(); }

void oCAdvancedLensFlareSettings::BuildShortName(oCTString<char>& out) const { FileName(m_oParam.m_rTexture, out); }

void oCAdvancedLensFlareRuntime::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCAdvancedLensFlareRuntime)

void oCAdvancedLensFlareRuntime::OnSettingsChanged()
{
	if (oCAdvancedLensFlareSettings const* settings = static_cast<oCAdvancedLensFlareSettings const*>(GetSettings()))
		TakeResources(*this, settings->m_oParam.m_rMaterial.Get(), settings->m_oParam.m_rTexture.Get());
}

void oCAdvancedLensFlareRuntime::BuildMesh(oSTriangleMesh& mesh, oCMatrix4 const& viewProjection, oCCamera const& camera, float aspect,
	oCTResourcePtr<oCRenderTarget> const& depthBuffer, bool occlusionCheck) const
{
	oCAdvancedLensFlareSettings const* settings = static_cast<oCAdvancedLensFlareSettings const*>(GetSettings());
	// Without settings, or with a resource that did not load, the element leaves the mesh
	// untouched.
	if (!settings || HasStandIn(*this))
		return;
	oSLensFlareEmissionParam const emission = _ComputeEmission();
	if (!(emission.m_fIntensity > 0.f))
		return;
	// The counts must be taken before the quad is appended: they tell the occlusion step where
	// this element's part of the shared mesh begins. If no quad was added, that part is empty.
	unsigned const vertices = mesh.GetNbVertices(), triangles = mesh.GetNbTriangles();
	settings->m_oParam.BuildMesh(mesh, viewProjection, camera, aspect, emission, false);
	if (DepthTestOn(occlusionCheck))
		_CheckOcclusionOnMesh(emission, mesh, viewProjection, camera, depthBuffer, vertices, triangles);
}

// --- halo element ----------------------------------------------------------------------

void oCHaloLensFlareSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Halo lens flare");
	// Serialize assumes minor version 4 when saving, so the two numbers have to change together.
	meta.SetVersion(oCVersion(1, 4));
	oREGISTER_ATTRIBUTE(meta, oCHaloLensFlareSettings, m_oColor, 132509485);
	oREGISTER_ATTRIBUTE(meta, oCHaloLensFlareSettings, m_fSize, 132509483);
	oREGISTER_ATTRIBUTE(meta, oCHaloLensFlareSettings, m_fRotation, 132509487);
	oREGISTER_ATTRIBUTE(meta, oCHaloLensFlareSettings, m_fAspectRatio, 132509484)
	->SetLabel("Width/height ratio");
	oREGISTER_ATTRIBUTE(meta, oCHaloLensFlareSettings, m_v2TextureClamp, 149074413)
	->SetLabel("Texture clamp");
	oREGISTER_ATTRIBUTE(meta, oCHaloLensFlareSettings, m_v3WorldOffset, 132509486);
	oREGISTER_ATTRIBUTE(meta, oCHaloLensFlareSettings, m_oIntensityToRadius, 132751482);
	oREGISTER_ATTRIBUTE(meta, oCHaloLensFlareSettings, m_oAngleToRadius, 197297629);
}
oREGISTER_CLASS(oCHaloLensFlareSettings)

oCHaloLensFlareSettings::oCHaloLensFlareSettings() : m_rMaterial(DefaultMaterialRef()), m_oIntensityToRadius(Flat()), m_oAngleToRadius(Flat()) {}

bool oCHaloLensFlareSettings::Serialize(oISerializer& s)
{
	if (!oILensFlareRsSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// On reading, the version comes from the class information stored with the data, not from a
	// number in this object's own stream as in the quad parameters.
	unsigned const minor = saving ? 4u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_fSize, nullptr) || !oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, m_rMaterial, nullptr) ||
		!oSTSerialize<oCTResourceRef<oCTexture>>::Serialize(s, m_rTexture, nullptr))
		return false;
	if (!oSTSerialize<oCColor>::Serialize(s, m_oColor, nullptr) || !s.Serialize(m_fAspectRatio, nullptr) ||
		!oSTSerialize<oCVec3>::Serialize(s, m_v3WorldOffset, nullptr) || !s.Serialize(m_fRotation, nullptr))
		return false;
	if (!SerializeCurve(s, m_oIntensityToRadius, minor <= 3))
		return false;
	// The texture clamp lies between the two curves in the stream, so it has to be read here and
	// not after them.
	if (minor >= 2 && !oSTSerialize<oCVec2>::Serialize(s, m_v2TextureClamp, nullptr))
		return false;
	if (!SerializeCurve(s, m_oAngleToRadius, minor <= 3))
		return false;
	if (saving)
		return true;
	if (!Finite(m_fSize) || !Finite(m_oColor) || !Finite(m_fAspectRatio) || !Finite(m_v3WorldOffset) || !Finite(m_fRotation) ||
		!Finite(m_v2TextureClamp))
	{
		oReportError("Lens flare", "'%s': a halo holds a value that is not a finite number", s.GetDebugDataSourceName().GetPtr());
		return false;
	}
	LoadReferences(m_rMaterial, m_rTexture);
	return true;
}

oIMetaClass const* oCHaloLensFlareSettings::GetRuntimeClass() const { return oCTRegisterClass<oCHaloLensFlareRuntime>::MetaClass(); }

void oCHaloLensFlareSettings::BuildShortName(oCTString<char>& out) const { FileName(m_rTexture, out); }

float oCHaloLensFlareSettings::GetDynamicSize(float intensity, float facing) const
{
	// Keeps the curve input in [0, 1], with NaN going to 0. For a size of 2, an intensity of 3
	// reads the first curve at 1; factors of 0.5 and 0.5 then give a radius of 0.5.
	auto const unit = [](float v) { return !(v >= 0.f) ? 0.f : v > 1.f ? 1.f
																	   : v; };
	return m_fSize * m_oIntensityToRadius.EvalAtLinear(unit(intensity)).m_fY * m_oAngleToRadius.EvalAtLinear(unit(facing)).m_fY;
}

void oCHaloLensFlareRuntime::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCHaloLensFlareRuntime)

void oCHaloLensFlareRuntime::OnSettingsChanged()
{
	if (oCHaloLensFlareSettings const* settings = static_cast<oCHaloLensFlareSettings const*>(GetSettings()))
		TakeResources(*this, settings->m_rMaterial.Get(), settings->m_rTexture.Get());
}

void oCHaloLensFlareRuntime::BuildMesh(oSTriangleMesh& mesh, oCMatrix4 const& viewProjection, oCCamera const& camera, float aspect,
	oCTResourcePtr<oCRenderTarget> const& depthBuffer, bool occlusionCheck) const
{
	oCHaloLensFlareSettings const* settings = static_cast<oCHaloLensFlareSettings const*>(GetSettings());
	if (!settings || !settings->m_rMaterial.Get() || HasStandIn(*this))
		return;
	oSLensFlareEmissionParam const emission = _ComputeEmission();
	float const intensity = emission.m_fIntensity;
	oCColor const& colour = settings->m_oColor;
	float const alpha = colour.m_fA * intensity;
	if (alpha == 0.f || colour.m_fR + colour.m_fG + colour.m_fB == 0.f)
		return;
	oCVec3 const forward = Forward(camera);
	// The facing is 1 when the light points straight back against the view direction and 0 when it
	// points sideways. Lights pointing away give a negative value, which GetDynamicSize raises to
	// 0.
	float const radius = settings->GetDynamicSize(intensity, -forward.Dot(emission.m_v3Direction));
	if (!(radius > 0.f))
		return;
	// The offset is added along the world axes and does not turn with the light. Projection and
	// occlusion both use the shifted point.
	oCVec3 const world = emission.m_v3Position + settings->m_v3WorldOffset;
	oCVec4 const c = oLensFlareProject(viewProjection, world);
	if (!(c.m_fW > 0.f) || !(c.m_fZ / c.m_fW <= 1.f))
		return;
	oCVec3 const centre(c.m_fX / c.m_fW, c.m_fY / c.m_fW, c.m_fZ / c.m_fW);
	// The radius on screen: the projected distance to the light's left edge.
	oCVec4 const q = oLensFlareProject(viewProjection, world + camera.GetLeftDir() * radius);
	if (!(q.m_fW > 0.f))
		return;
	oCVec3 const edge(q.m_fX / q.m_fW, q.m_fY / q.m_fW, q.m_fZ / q.m_fW);
	oCVec3 const d = centre - edge;
	float const r = std::sqrt(d.Dot(d));
	// r was measured sideways, so it is the half width, and the height is multiplied by the aspect
	// to match it in pixels: r = 0.1, aspect 2 and ratio 1 give (0.1, 0.2).
	oCVec2 const half(r, aspect * r * settings->m_fAspectRatio);
	oCVec2 const centre2(centre.m_fX, centre.m_fY);
	if (!OnScreen(centre2, half))
		return;
	// Tested before the quad is appended, so there is nothing to take back. Without a depth buffer
	// the halo counts as visible.
	if (DepthTestOn(occlusionCheck) && depthBuffer.Get() && _IsPointOccluded(world, viewProjection, camera, depthBuffer))
		return;
	AppendQuad(mesh, centre2, half, settings->m_v2TextureClamp, settings->m_fRotation, oCColor(colour.m_fR, colour.m_fG, colour.m_fB, alpha));
}
