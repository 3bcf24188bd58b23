#pragma once
// oCMaterialDef: the editable mirror of one material. It holds the
// material's render settings as plain fields (shader, specular multipliers,
// texture grid, blending, texture-coordinate modes, shadows, culling as three
// flags, lighting, wireframe, fog, the late flag, the forced pass) and its
// user shader parameters as a list of typed parameters taken from the
// shader's graph; every edit of a parameter writes the whole definition back
// into the material, which can be saved to its source file.
//
//     oCMaterialDef def;
//     def.SetDisplayedMaterial(material);   // fields and parameters from the material
//     def.m_eAlphaMode = oCMaterial::AlphaMode::Blend;
//     def.UpdateMaterialFromDefinition();   // locked, set, unlocked
//     static_cast<oCMaterialDefParamFloat*>(def.m_oParams._FindParamDef("u_Gloss"))->UiSetValue(0.5f); // applied at once
//     def.SaveMaterialToDisk(ref);          // the material's text form, root object "Material"
//
// The parameters come from the pixel-shader graph beside the shader's
// source ("u_" inputs, in their order, with their comments and defaults);
// without a graph, from the parameter set of the shader's default variant.
// Stored form: version 1.15, read from every older minor; the specular
// multipliers, the texture grid, the alpha modes and the displayed material
// are not stored. The class registry refuses to copy a definition (C++
// copies copy every field, parameters included). Main thread only.

#include "Game/Materials/oMaterialDefParams.h"
#include "Render/Materials/oMaterial.h"
#include "Serialization/oSerializer.h"

class oCMaterialDef : public oISerializable, public oIMaterialDefNotifiable
{
	oREFLECTED_VIRTUAL_CLASS(oCMaterialDef, oISerializable, 68047478)
public:
	static constexpr unsigned c_uMinorVersion = 15;

	oCMaterialDef() { m_oParams.m_pOwner = this; }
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
	// With the displayed material's shader loaded: the list rebuilt from the
	// shader, its values read from the material, then written back. The
	// change listener is told in every case.
	void UpdateParamListFromShader();
	// The list rebuilt from the shader's graph, or without one from its
	// default variant's parameters (all of them with the list-all flag), or
	// from the displayed material's when the variant has none.
	void BuildCompleteShaderParamList(oCShader& shader);
	// The parameter of that name in the shader's default variant, or null.
	static oIShaderParam* FindShaderParam(oCShader& shader, oCTStr<char> const& name);
	// Any parameter edit re-applies the whole definition.
	void NotifyParamListChange() override { UpdateMaterialFromDefinition(); }

	bool Serialize(oISerializer& s) override;

	// Writes the displayed material's text form to the reference's source
	// file (replaced whole, never half-written); false when the reference
	// resolves to no file inside the resource root or the write fails.
	bool SaveMaterialToDisk(oCResourceRef const& ref);

	oCTResourceRef<oCShader> m_rShader;
	oCMaterialDefParamList m_oParams;
	bool m_bListAllParameters = false;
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
	// Told after the list was rebuilt from the shader; not owned.
	oIMaterialDefNotifiable* m_pChangeListener = nullptr;

private:
	void _CopyFields(oCMaterialDef const& other);
	oCTResourcePtr<oCMaterial> m_pDisplayedMaterial;
};
