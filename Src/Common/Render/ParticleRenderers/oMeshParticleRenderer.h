#pragma once
// The mesh renderer: every living particle drawn as a copy of a geometry,
// placed by the particle's frame, grown by its size, tinted by its colour
// and shifted by its texture offset. With one mesh, more than one particle
// and no per-particle material parameters, the whole effect is one
// instanced primitive (matrices, colours and (u, v, 0, 0) offsets per
// instance); otherwise each (particle, mesh) pair is a primitive of its own,
// with, when asked, a material override per particle that feeds its colour,
// remaining-life ratio and half width to named shader parameters and sets
// user flags of the shader permutation.
//
//     oI3dMeshParticleRendererSettings& s = ...;
//     s.Ui_SetGeometryRef(oCResourceRef("samples", "Meshes/crate.geo"));
//     s.m_v3RotationAxis = oCVec3(0.f, 0.f, 1.f); // tumbles about Z by the particle's angle
//     s.SetColorParam("u_Tint");                 // per-particle overrides
//
// The arrays the primitives point to belong to the renderer: each
// collection between two effect updates (one per view drawing the holder)
// fills a set of its own, so a second view never rewrites what the first
// view's primitives read; the sets, the overrides and their parameters are
// kept and reused, so a steady effect allocates nothing. Main thread only.

#include "Math/Geometry/oInterval.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Particles/oParticleBases.h"
#include "Render/Shaders/oGraphicsId.h"

class oCFloatShaderParam;
class oCVec4ShaderParam;

class oI3dMeshParticleRendererSettings : public oI3dParticleRendererSetting
{
	oREFLECTED_VIRTUAL_CLASS(oI3dMeshParticleRendererSettings, oI3dParticleRendererSetting, 79652064)
public:
	static constexpr unsigned c_uMinor = 6;
	static constexpr unsigned c_uUserFlags = 4;

	oI3dMeshParticleRendererSettings();
	~oI3dMeshParticleRendererSettings() override;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base; the geometry; a dropped bool (minor 4 and below); the
	// rotation axis and the material (from 1); the colour name (from 2); the
	// four user flags (from 3); the life and size names (from 4; a dropped
	// bool at exactly 4); the scale (from 6). A read loads the geometry and
	// the material and names the parameters; a newer minor is refused.
	bool Serialize(oISerializer& s) override;
	// Data saved under the former class name loads as this class.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// The margin widened by half the largest scale component.
	float ModifyParticlesHalfSizeMargin(float margin) const override;

	// The reference and the resource loaded through it; an empty reference
	// releases it, one that cannot be loaded is reported and leaves none
	// (nothing is drawn).
	void Ui_SetGeometryRef(oCResourceRef const& ref);
	oCResourceRef Ui_GetGeometryRef() const { return m_rGeometry; }
	void Ui_SetMaterialRef(oCResourceRef const& ref);
	oCResourceRef Ui_GetMaterialRef() const { return m_rMaterial; }
	// A name and the identifier built from it (empty: no parameter).
	void SetColorParam(oCTStr<char> const& name);
	void SetLifeParam(oCTStr<char> const& name);
	void SetSizeParam(oCTStr<char> const& name);
	// Per-particle overrides: a parameter named or a user flag not default.
	bool WantsOverrides() const;

	oCTResourceRef<oCGeometry> m_rGeometry;
	oCTResourcePtr<oCGeometry> m_pGeometry;
	oCVec3 m_v3RotationAxis = oCVec3(0.f, 0.f, 0.f); // Euler angles per radian of the particle's angle
	oCTResourceRef<oCMaterial> m_rMaterial;          // replaces the meshes' own when set
	oCTResourcePtr<oCMaterial> m_pMaterial;
	oCVec3 m_v3Scale = oCVec3(1.f, 1.f, 1.f); // x and z times the particle's width, y its height
	oCTString<char> m_sColorParam;            // vec4: the particle colour
	oCTString<char> m_sLifeParam;             // float: remaining life / total life
	oCTString<char> m_sSizeParam;             // float: the half width
	oCGfxId m_oColorParamId;
	oCGfxId m_oLifeParamId;
	oCGfxId m_oSizeParamId;
	oCTriBool m_aUserFlags[c_uUserFlags];
};

class oI3dMeshParticleRenderer : public oI3dParticleRenderer
{
	oREFLECTED_VIRTUAL_CLASS(oI3dMeshParticleRenderer, oI3dParticleRenderer, 79652066)
public:
	// Collections kept between two effect updates; more wrap around to the first.
	static constexpr unsigned c_uMaxCollections = 4;

	oI3dMeshParticleRenderer();
	~oI3dMeshParticleRenderer() override;

	// The geometry follows the settings.
	void OnSettingsChanged() override;
	// The primitives of the holder's living particles; true when the
	// handler accepted one. Nothing without a geometry or a particle.
	bool Render(oIDrawPrimitiveHandler& handler, oCPartHolder3dObject& holder) override;
	// The next collection starts the first set again.
	void Update(oCParticleTank const& tank, oSTime const& time) override;
	void Stop(bool immediate) override;
	void OnDeactivated() override { ClearAll(); }

	// The overrides and their parameters dropped.
	void ClearAll();
	void SetGeometry(oCTResourcePtr<oCGeometry> const& geometry);
	oCTResourcePtr<oCGeometry> const& GetGeometry() const { return m_pGeometry; }
	unsigned GetOverrideCount() const { return m_apOverrides.GetLength(); }
	oCMaterialOverride* GetOverride(unsigned i) const { return m_apOverrides[i]; }

	// One collection's arrays, pointed to by its primitives.
	struct oSArrays
	{
		oCTVector<oCMatrix4> m_aMatrices; // one world matrix per living particle
		oCTVector<oCColor> m_aColors;     // one colour per living particle
		oCTVector<oCVec4> m_aUvOffsets;   // (u, v, 0, 0) per living particle
		oCTVector<oCBox3> m_aBoxes;       // per (particle, mesh), a particle's meshes side by side
		oCBox3 m_oScaledBounds;           // the holder's bounds grown by the scale
	};

private:
	oSArrays& _NextArrays();
	void _GrowOverrides(oI3dMeshParticleRendererSettings const& settings, unsigned count);

	oCTResourcePtr<oCGeometry> m_pGeometry;
	oCTVector<oSArrays*> m_apArrays; // owned, stable
	unsigned m_uArraysUsed = 0;      // collections since the last update
	// One override per particle slot, owned (an override cannot move), and
	// its parameters (null where the name is unset).
	oCTVector<oCMaterialOverride*> m_apOverrides;
	oCTVector<oCVec4ShaderParam*> m_aColorParams;
	oCTVector<oCFloatShaderParam*> m_aLifeParams;
	oCTVector<oCFloatShaderParam*> m_aSizeParams;
};

// Sets its geometry into every mesh renderer it visits; visiting goes on.
class oC3dMeshParticleRendererGeomTraverser : public oIRsRuntimeTraverser
{
public:
	explicit oC3dMeshParticleRendererGeomTraverser(oCTResourcePtr<oCGeometry> const& geometry);
	~oC3dMeshParticleRendererGeomTraverser() override;
	bool OnRuntime(oIRsRuntime& runtime) override;

private:
	oCTResourcePtr<oCGeometry> m_pGeometry;
};
