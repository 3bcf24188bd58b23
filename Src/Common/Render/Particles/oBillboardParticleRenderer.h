#pragma once
// The billboard renderer: each particle becomes one textured quad drawn
// with the renderer's material. For each holder it either inserts one draw
// primitive carrying the whole tank, or, for small effects, hands the
// particles to the scene graph's particle merger (Scene/oEffect3dObjects.h),
// which draws the billboards of many effects of one material and draw
// options at once. The render module builds the quads
// (Draw/oParticleBillboards.h): far to near for a material of alpha mode
// "Blend", with the material's sprite sheet.
//
//     oI3dBillboardParticleRendererSettings& s = ...;
//     s.Ui_SetMaterialRef(oCResourceRef("samples", "Materials/default_particle.mat.ot"));
//     s.m_eOrientType = oSParticleOrientType::FaceCamera;
//
// Rendering runs on the main thread.

#include "Render/Draw/oParticleBillboards.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Particles/oParticleBases.h"
#include "Render/Scene/oEffect3dObjects.h"

class oI3dBillboardParticleRendererSettings : public oI3dParticleRendererSetting
{
	oREFLECTED_VIRTUAL_CLASS(oI3dBillboardParticleRendererSettings, oI3dParticleRendererSetting, 79647733)
public:
	oI3dBillboardParticleRendererSettings() = default;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base part; before minor 1 a texture reference (dropped); the
	// material reference (from 1; loaded at once when not empty); the
	// orientation (from 2; one of the five, else the read fails).
	bool Serialize(oISerializer& s) override;
	// Data saved under the former class name loads as this class.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;

	// The reference, and the material loaded through it (with the default
	// material standing in for one that cannot be loaded); an empty one
	// releases it.
	void Ui_SetMaterialRef(oCResourceRef const& ref);
	oCResourceRef Ui_GetMaterialRef() const { return m_rMaterial; }

	oCTResourceRef<oCMaterial> m_rMaterial;
	oCTResourcePtr<oCMaterial> m_pMaterial;
	oSParticleOrientType::Type m_eOrientType = oSParticleOrientType::FaceCamera;
};

class oI3dBillboardParticleRenderer : public oI3dParticleRenderer
{
	oREFLECTED_VIRTUAL_CLASS(oI3dBillboardParticleRenderer, oI3dParticleRenderer, 79647663)
public:
	// Nothing (false) for an empty tank or a settings object without a
	// material. Below the render settings' billboard threshold, with merging
	// allowed and on, a holder whose world bounds are not culled goes to the
	// merger (false: it did not draw itself); otherwise one primitive is
	// inserted and the handler's answer returned.
	bool Render(oIDrawPrimitiveHandler& handler, oCPartHolder3dObject& holder) override;

	// The key the holder's particles merge under: the material, the
	// orientation and the draw flags from the material's options and the
	// node's shadow flags.
	static oSBillboardParticleMergeInfo ComputeMergeInfo(oI3dBillboardParticleRendererSettings const& settings, oI3dGraphNode const& node);
};
