#include "oTextureCooker.h"

#include "oCookedObject.h"

#include <cstdio>
#include <cstring>
#include <png.h>

#include "Files/oFile.h"
#include "Render/Materials/oImage.h"
#include "Render/Materials/oTexture.h"

oCTextureCooker::oCTextureCooker() : oIResourceCooker(*oCTRegisterClass<oCTexture>::MetaClass()) {}

bool oCookPngTexture(char const* sourcePath, oCTexture& texture, oCTString<char>& error)
{
	png_image image;
	std::memset(&image, 0, sizeof(image));
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, sourcePath))
	{
		error.AddPrint("%s: %s", sourcePath, image.message);
		return false;
	}
	image.format = PNG_FORMAT_RGBA;
	uint32_t const width = image.width, height = image.height;
	// The largest texture the back end takes.
	if (!width || !height || width > 8192 || height > 8192)
	{
		png_image_free(&image);
		error.AddPrint("%s: %ux%u is not a texture size", sourcePath, width, height);
		return false;
	}
	texture._SetDimensions(oCUInt2(width, height));
	texture.SetPixelFormat(oSTexturePixelFormat::RGBA8);
	void* pixels = texture.GetOrAllocPixelsRaw(4, 4);
	if (!pixels || !png_image_finish_read(&image, nullptr, pixels, 0, nullptr))
	{
		error.AddPrint("%s: %s", sourcePath, pixels ? image.message : "out of memory");
		png_image_free(&image);
		return false;
	}
	png_image_free(&image);

	oCTriBool sRGB;
	if (oImage::GetPngFileInfo(oCTStr<char>(sourcePath), &sRGB, nullptr) && sRGB.IsTrue())
		texture.SetSRGB(true);

	// Level L is level L - 1 halved; the chain stops before a side reaches 0.
	oCTBuffer2<oCColor4u const> level(static_cast<oCColor4u const*>(pixels), width, height);
	oCTVector<oCTextureMip>& mips = texture.GrabMips();
	while (level.m_uWidth >= 2 && level.m_uHeight >= 2)
	{
		uint32_t const w = level.m_uWidth / 2, h = level.m_uHeight / 2;
		oCTextureMip& mip = mips.Add();
		mip = oCTextureMip(w * h * 4);
		if (!mip.m_pData)
		{
			error.AddPrint("%s: out of memory", sourcePath);
			return false;
		}
		oCTBuffer2<oCColor4u> const out(static_cast<oCColor4u*>(mip.m_pData), w, h);
		oImage::DownScaleHalf(level, out);
		level = out;
	}
	return true;
}

bool oCTextureCooker::Cook(oCCookingVariant const&, oCResourceCookingInfo& info)
{
	oCTexture texture;
	oCTString<char> error;
	if (!oCookPngTexture(info.GetSourceFilePath().GetPtr(), texture, error))
		return oTarnCookFail(info, error.GetPtr());
	return oTarnCookWrite(texture, info);
}
