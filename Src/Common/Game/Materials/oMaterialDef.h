#pragma once
// oCMaterialDef: the editable, level-object form of one material's settings.
// It mirrors every field of the material it shows (shader, specular
// multipliers, texture grid, blending, texture-coordinate modes, shadows,
// culling as three flags, lighting, wireframe, fog, the late flag, the forced
// pass and the parameter values) and writes them back or saves the material
// to its source file.
//
//     oCMaterialDef def;
//     def.SetDisplayedMaterial(material);   // the definition now holds its fields
//     def.m_eAlphaMode = oCMaterial::AlphaMode::Blend;
//     def.UpdateMaterialFromDefinition();   // locked, set, unlocked
//     def.SaveMaterialToDisk(ref);          // the material's text form
//
// The parameter values are held as a copy of the material's parameter set;
// listing the user parameters from the shader's graph is left to a later
// parameter list. Main thread only.

#include "Render/Materials/oMaterial.h"
#include "Serialization/oSerializer.h"

class oCMaterialDef : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCMaterialDef, oISerializable, 68047478)
public:
	oCMaterialDef() = default;
	// Copies every field and shares the displayed material.
	oCMaterialDef(oCMaterialDef const& other);
	oCMaterialDef& operator=(oCMaterialDef const& other);

	// Holds the material and fills the definition from it (null lets go).
	void SetDisplayedMaterial(oCTResourcePtr<oCMaterial> const& material);
	// The material; a new dynamic one filled from the definition when none is held.
	oCTResourcePtr<oCMaterial> const& GetDisplayedMaterial();
	bool HasDisplayedMaterial() const { return m_pDisplayedMaterial.Get() != nullptr; }

	// Both do nothing without a displayed material.
	void UpdateMaterialFromDefinition();
	void UpdateDefinitionFromMaterial();

	// Writes the displayed material's text form to the reference's source
	// file (replaced whole, never half-written); false when the reference
	// resolves to no file inside the resource root or the write fails.
	bool SaveMaterialToDisk(oCResourceRef const& ref);

	oCTResourceRef<oCShader> m_rShader;
	bool m_bUsesTbnInput = false;
	bool m_bUsesVertexColor = true;
	bool m_bNoCulling = false;
	bool m_bCullBack = true;
	bool m_bCullFront = false;
	bool m_bWireframe = false;
	bool m_bFog = true;
	bool m_bLate = true;
	float m_fSpecExponentMul = 1.f;
	float m_fSpecIntensityMul = 1.f;
	oCUInt2 m_u2Counts = oCUInt2(1, 1);
	unsigned m_eAlphaMode = oCMaterial::AlphaMode::Opaque;
	int m_aeTexCoordModes[oCMaterial::c_uTexCoordChannels] = {oCMaterial::TexCoordMode::Mesh, oCMaterial::TexCoordMode::Mesh,
		oCMaterial::TexCoordMode::None, oCMaterial::TexCoordMode::None};
	oCTriBool m_oUnlit;
	oCTriBool m_oCastsShadows;
	oCTriBool m_oReceivesShadow;
	unsigned m_eShadowAlphaMode = oCMaterial::ShadowAlphaMode::Opaque;
	oCTString<char> m_sForcedPassName;
	oCShaderParamSet m_oParams;

private:
	void _CopyFields(oCMaterialDef const& other);
	oCTResourcePtr<oCMaterial> m_pDisplayedMaterial;
};
