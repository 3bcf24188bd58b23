#pragma once
// oCPostFxRenderPass: a render pass named "PostFX" that takes no object and
// draws nothing, with four texture references that stay empty. Nothing
// creates one; it stands for data that names the pass.

#include "Render/Views/oRenderPass.h"

class oCPostFxRenderPass : public oCRenderPass
{
public:
	oCPostFxRenderPass() : oCRenderPass(oCTStrLiteral<char>("PostFX")) {}
	bool AddObject(oCDrawPrimitive const&, bool, oCMaterial const*) override { return false; }
	void Render() override {}

	oCTResourcePtr<oCTexture> m_apTextures[4];
};
