/*
 * Turns a PNG source into an RGBA8 texture with its mips and writes it cooked. Cook passes the
 * source path and configuration to oCookPngTexture, which makes the processors before it opens the
 * PNG, so a bad name fails before any decoding. The decoded image goes through the processors, is
 * copied into the texture, then halved level by level. A failure returns false with the reason in
 * error and may leave the texture partly filled, so Cook writes it only after success.
 */
#include "oTextureCooker.h"

#include "oCookedObject.h"

#include <cstdio>
#include <cstring>
#include <png.h>

#include "Files/oFile.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oImage.h"
#include "Render/Materials/oImageProcessor.h"
#include "Render/Materials/oTexture.h"

oCTextureCooker::oCTextureCooker() : oIResourceCooker(*oCTRegisterClass<oCTexture>::MetaClass()) {}

namespace
{
	// The processors a texture's settings list, made through the registry
	// and given back to it.
	class oCImageProcessorChain
	{
	public:
		oCImageProcessorChain() = default;
		oCImageProcessorChain(oCImageProcessorChain const&) = delete;
		oCImageProcessorChain& operator=(oCImageProcessorChain const&) = delete;
		// Each processor goes back through its own metaclass on every way out of the cook,
		// including a Make that failed halfway. This ownership is why copying is deleted: two
		// chains would destroy the same objects twice.
		~oCImageProcessorChain()
		{
			for (oIImageProcessor* processor : m_apProcessors)
				processor->GetMetaClass()->DestroyObject(processor);
		}

		// False with the reason when a name is no concrete processor class.
		bool Make(oCTStr<char> const& list, char const* sourcePath, oCTString<char>& error)
		{
			oCTVector<oCTString<char>, oCBasicAllocator, 0> names;
			list.Split(',', names);
			oIMetaClass const* base = oCTRegisterClass<oIImageProcessor>::MetaClass();
			for (oCTString<char> const& item : names)
			{
				// The name is the half-open range [first, end): " A " ends with first 1 and end 2.
				// A blank item ends with first == end and is skipped, so a trailing comma adds
				// nothing.
				uint32_t first = 0, end = item.GetLength();
				while (first < end && (item[first] == ' ' || item[first] == '\t'))
					++first;
				while (end > first && (item[end - 1] == ' ' || item[end - 1] == '\t'))
					--end;
				oCTString<char> name;
				item.CopyRangeTo(first, end - first, name);
				if (name.IsEmpty())
					continue;
				oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName(name.GetPtr(), true);
				// The base class itself is refused like an unknown name, and a null from
				// CreateObjectPtrT gives the same error.
				oIImageProcessor* processor = meta && meta != base && meta->IsKindOf(*base) ? meta->CreateObjectPtrT<oIImageProcessor>() : nullptr;
				if (!processor)
				{
					error.AddPrint("%s: '%s' is not an image processor", sourcePath, name.GetPtr());
					return false;
				}
				m_apProcessors.AddCopy(processor);
			}
			return true;
		}
		oCTVector<oIImageProcessor*> m_apProcessors;
	};

	oSImageProcessorParams ParamsOf(oIImageProcessor const& processor, oCConfigFileSet const* settings)
	{
		oSImageProcessorParams params;
		params.m_sSectionName = processor.GetMetaClass()->GetName();
		params.m_pSettings = settings;
		return params;
	}

	// The largest texture the back end takes.
	bool IsTextureSize(uint32_t width, uint32_t height) { return width && height && width <= 8192 && height <= 8192; }
} // namespace

bool oCookPngTexture(char const* sourcePath, oCTexture& texture, oCTString<char>& error, oCConfigFileSet const* settings)
{
	oCImageProcessorChain chain;
	oCTString<char> list;
	if (settings && settings->ReadString(oCTStrLiteral<char>("ImageProcessors"), oCTStrLiteral<char>("Processors"), list) &&
		!chain.Make(list, sourcePath, error))
		return false;

	png_image png;
	std::memset(&png, 0, sizeof(png));
	png.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&png, sourcePath))
	{
		error.AddPrint("%s: %s", sourcePath, png.message);
		return false;
	}
	png.format = PNG_FORMAT_RGBA;
	uint32_t const width = png.width, height = png.height;
	// Checked on the header's size, before pixel memory is asked for: the largest accepted image
	// takes 8192 * 8192 * 4 = 268435456 bytes.
	if (!IsTextureSize(width, height))
	{
		png_image_free(&png);
		error.AddPrint("%s: %ux%u is not a texture size", sourcePath, width, height);
		return false;
	}
	oCImage image;
	image.SetSize(oCUInt2(width, height));
	// A row stride of 0 means tightly packed rows, which the copy of width * height * 4 bytes
	// below relies on.
	if (!image.GetData() || !png_image_finish_read(&png, nullptr, image.GetData(), 0, nullptr))
	{
		error.AddPrint("%s: %s", sourcePath, image.GetData() ? png.message : "out of memory");
		// Needed when the buffer is null, as png_image_finish_read then never ran to release
		// libpng's state.
		png_image_free(&png);
		return false;
	}
	png_image_free(&png);

	oSImageProcessorOutput output;
	for (oIImageProcessor* processor : chain.m_apProcessors)
		processor->ProcessFullImage(image, ParamsOf(*processor, settings), output);
	if (!IsTextureSize(image.GetWidth(), image.GetHeight()))
	{
		error.AddPrint("%s: processed to %ux%u, not a texture size", sourcePath, image.GetWidth(), image.GetHeight());
		return false;
	}

	texture._SetDimensions(image.GetSize());
	texture.SetPixelFormat(oSTexturePixelFormat::RGBA8);
	void* pixels = texture.GetOrAllocPixelsRaw(4, 4);
	if (!pixels)
	{
		error.AddPrint("%s: out of memory", sourcePath);
		return false;
	}
	std::memcpy(pixels, image.GetData(), size_t(image.GetWidth()) * image.GetHeight() * 4);

	oCTriBool sRGB;
	if (oImage::GetPngFileInfo(oCTStr<char>(sourcePath), &sRGB, nullptr) && sRGB.IsTrue())
		texture.SetSRGB(true);

	// Level L is level L - 1 halved; the chain stops before a side reaches 0.
	// The processors then adjust each level; they are handed the processed
	// full image the levels come from, so that the chain stays one of halves.
	oCImage level;
	level.CopyFrom(image);
	oCTVector<oCTextureMip>& mips = texture.GrabMips();
	// Index 0 is the full image, so mips start at 1. Odd sides round down: 5x3 gives 2x1, and the
	// loop stops there because one side is under 2.
	for (unsigned index = 1; level.GetWidth() >= 2 && level.GetHeight() >= 2; ++index)
	{
		oCUInt2 const size(level.GetWidth() / 2, level.GetHeight() / 2);
		oCImage mip;
		mip.SetSize(size);
		if (!mip.GetData())
		{
			error.AddPrint("%s: out of memory", sourcePath);
			return false;
		}
		oImage::DownScaleHalf(level.GetPixels(), mip.GetPixels());
		for (oIImageProcessor* processor : chain.m_apProcessors)
			processor->ProcessMip(image, mip, index, ParamsOf(*processor, settings));
		// Brings back a mip whose size a processor changed; the copy below and the next halving
		// need exactly this size.
		mip.SelfResize(size);
		oCTextureMip& out = mips.Add();
		out = oCTextureMip(size.m_uX * size.m_uY * 4);
		if (!out.m_pData || mip.GetSize() != size)
		{
			error.AddPrint("%s: out of memory", sourcePath);
			return false;
		}
		std::memcpy(out.m_pData, mip.GetData(), size_t(size.m_uX) * size.m_uY * 4);
		// The next level is halved from this mip as the processors left it.
		level.CopyFrom(mip);
	}
	return true;
}

bool oCTextureCooker::IsCookUpToDate(oCCookingVariant const& variant, oCResourceCookingInfo& info)
{
	if (!oIResourceCooker::IsCookUpToDate(variant, info))
		return false;
	// The settings beside the source count as the source.
	oCTString<char> settings(info.GetSourceFilePath());
	settings += ".ini";
	// Equal times count as up to date, and without a settings file the base class's answer stands.
	return !oFile::GetFileExists(settings) || oGetFileLastModifTime(info.GetCookedPath()) >= oGetFileLastModifTime(settings);
}

bool oCTextureCooker::Cook(oCCookingVariant const&, oCResourceCookingInfo& info)
{
	oCTexture texture;
	oCTString<char> error;
	if (!oCookPngTexture(info.GetSourceFilePath().GetPtr(), texture, error, info.GetConfiguration()))
		return oTarnCookFail(info, error.GetPtr());
	return oTarnCookWrite(texture, info);
}
