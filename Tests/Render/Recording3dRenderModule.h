#pragma once
// A 3D render module for the draw tests: it writes every bind, material
// switch, parameter upload and draw as one line, and gives each variant it
// installs a program (unless told not to) so that effects bind.
//
//     oCRecording3dRenderModule module;
//     module._AddPerDrawParams();
//     batch.Render(context);
//     EXPECT_EQ(module.m_asCalls[0], "Bind");
//
// An upload line is "Apply <stage>: <modified parameter names>".

#include <map>
#include <string>
#include <vector>

#include "RecordingRenderModule.h"
#include "Render/Module/o3dRenderModule.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Module/oRenderStates.h"
#include "Render/Shaders/oShader.h"

class oCRecording3dRenderModule : public oCTRecordingProgramsModule<oI3dRenderModule>
{
public:
	void ApplyMaterial(oCMaterial const& material, oCRenderEffect&) override { m_asCalls.push_back("ApplyMaterial " + _Name(material)); }
	void UnApplyMaterial(oCMaterial const& material) override { m_asCalls.push_back("UnApplyMaterial " + _Name(material)); }
	// Keeps what the last draw was given: the primitive, whether it came with
	// a context, the variant of its effect, and the texture of its override's "u_diffuse".
	void DrawPrimitive(oCDrawPrimitiveEx const& primitive, oCRenderContext* context, oCRenderEffect* effect) override
	{
		m_asCalls.emplace_back("Draw");
		m_oLastDrawn = primitive;
		m_bLastDrawnWithContext = context != nullptr;
		m_pLastDrawnVariant = effect ? effect->GetVariant() : nullptr;
		m_pLastDrawnDiffuse = nullptr;
		static oCGfxId const s_oDiffuse("u_diffuse");
		if (primitive.m_pMaterialOverride)
			if (oIShaderParam const* p = primitive.m_pMaterialOverride->m_oPxParams._FindParamDirect(s_oDiffuse))
				m_pLastDrawnDiffuse = static_cast<oCTextureShaderParam const*>(p)->m_tValue.Get();
	}
	void ApplyParamsToShaderVariant(oCShaderVariant&, oCShaderParamSet const& set, oCShaderParamApplyHint const& hint) override
	{
		std::string line = "Apply " + std::to_string(hint.m_iStage) + ":";
		for (unsigned i = 0; i < set.GetParamCount(); ++i)
			if (set.GetParam(i)->IsModified())
			{
				oCTString<char> const& name = set.GetParam(i)->GetId().GetName();
				line += " " + std::string(name.GetPtr(), name.GetLength());
			}
		m_asCalls.push_back(line);
	}

	// Materials are named in the lines by the names the test gives them.
	void Name(oCMaterial const& material, std::string const& name) { m_oNames[&material] = name; }

	oCDrawPrimitiveEx m_oLastDrawn;
	bool m_bLastDrawnWithContext = false;
	oCShaderVariant* m_pLastDrawnVariant = nullptr; // null: drawn without an effect
	oCTexture const* m_pLastDrawnDiffuse = nullptr;

private:
	std::string _Name(oCMaterial const& material) const
	{
		auto const found = m_oNames.find(&material);
		return found == m_oNames.end() ? "?" : found->second;
	}
	std::map<oCMaterial const*, std::string> m_oNames;
};
