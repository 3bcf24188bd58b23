#pragma once
// Names and enumerations shared by several renderers: the registered
// particle orientation enumeration ("oSParticleOrientType", value ids
// 278935804 + value) and the shader parameter names renderers fill.

#include "Reflection/oMetaEnum.h"
#include "Render/Draw/oParticleBillboards.h" // oSParticleOrientType

namespace oRenderCommon
{
	// Prefix of user parameters.
	inline constexpr char c_szUserParamPrefix[] = "u_";
	// Vertex-colour parameter.
	inline constexpr char c_szDiffuseVxColorParam[] = "u_DiffuseVxColor";
	// Diffuse texture parameter.
	inline constexpr char c_szDiffuseParam[] = "u_diffuse";
	inline constexpr unsigned c_uParticleOrientTypeFirstValueId = 278935804;
}

oDECLARE_ENUM(oSParticleOrientType::Type, 278935803)
