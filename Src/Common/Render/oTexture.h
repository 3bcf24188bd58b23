#pragma once
// The least form of the texture resources that shader parameters point at:
// a 2D texture and a cube map, served by their libraries. Their content, the
// upload and the cooked form come with the graphic resources.

#include "Resource/oLibrary.h"
#include "Resource/oResource.h"

class oCTexture : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCTexture, oIResource, 0x16F6)
};

class oCCubeMapTexture : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCCubeMapTexture, oIResource, 0xCB8F782)
};

extern oCTLibrary<oCTexture> g_oTextureLibrary;
extern oCTLibrary<oCCubeMapTexture> g_oCCubeMapTextureLibrary;
