#pragma once
// The shadow map a light record points to for a frame (Render/oShadowLayer.h).

#include <cstdint>

#include "Math/Vectors/oMatrix.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oLibrary.h"

// What a light record points to while a shadow layer serves it: the layer's
// depth texture and the matrix from world space to that map (light view x
// light projection x bias: x, y and depth in 0..1).
class oCShadowSurface
{
public:
	oCTResourcePtr<oCTexture> m_pDepthTexture;
	alignas(16) oCMatrix4 m_m4Matrix;
	bool m_bFrontFaceCulling = false;
	uint32_t m_uSizeFactor = 1;
};
