#pragma once
// Image processors: small reflected transforms a texture cook runs on a
// source image before it becomes a texture (limit the width, square to a
// power of two by stretching or padding, make opaque, move the alpha channel
// into a lower half, blacken partly transparent pixels). Each works once on
// the full image, then on every mip image made from it. They are made
// through the class registry by name or id and read their settings from the
// configuration set in their parameters.
//
//     oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->FindMetaClassByName("oCStretchSqPow2ImageProcessor");
//     oIImageProcessor* processor = meta->CreateObjectPtrT<oIImageProcessor>();
//     oSImageProcessorParams params;       // settings may stay null: defaults
//     oSImageProcessorOutput output;
//     processor->ProcessFullImage(image, params, output);
//     processor->ProcessMip(source, mip, 1, params);
//
// Settings ("oCConfigFileSet::ReadUInt"; a missing or non-numeric key keeps
// the default): max size: "MaxWidth" in the params' section, 0 (no limit);
// stretch and pad: "SizeMin" (1) and "SizeMax" (0xFFFFFFFF) in section
// "oCStretchSqPow2ImageProcessor". No processor reports failure.

#include <cstdint>

#include "Kernel/Strings/oString.h"
#include "Reflection/oRegisterClass.h"

class oCConfigFileSet;
class oCImage;

struct oSImageProcessorParams
{
	oCTString<char> m_sSectionName;
	oCConfigFileSet const* m_pSettings = nullptr;
};

struct oSImageProcessorOutput
{
	// Set by the alpha split when the lower half holds the alpha channel.
	static constexpr uint32_t c_uAlphaSplitFlag = 0x1;
	uint32_t m_uFlags = 0;
};

class oIImageProcessor
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIImageProcessor, 217720019)
	oREFLECTED_ABSTRACT
public:
	virtual ~oIImageProcessor() = default;
	virtual void ProcessFullImage(oCImage& image, oSImageProcessorParams const& params, oSImageProcessorOutput& output) = 0;
	// source: the full image as it was before processing; mip: the image of
	// that level, adjusted in place.
	virtual void ProcessMip(oCImage const& source, oCImage& mip, unsigned level, oSImageProcessorParams const& params) = 0;
};

#define oIMAGE_PROCESSOR_(Class, Id) \
	class Class : public oIImageProcessor \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Class, oIImageProcessor, Id) \
	public: \
		void ProcessFullImage(oCImage& image, oSImageProcessorParams const& params, oSImageProcessorOutput& output) override; \
		void ProcessMip(oCImage const& source, oCImage& mip, unsigned level, oSImageProcessorParams const& params) override; \
	};

// Changes nothing.
oIMAGE_PROCESSOR_(oCLogImageProcessor, 217720495)
	// Shrinks an image wider than MaxWidth to that width, keeping its aspect;
	// mips by the same ratio.
	oIMAGE_PROCESSOR_(oCMaxSizeImageProcessor, 219441740)
	// Every alpha 255.
	oIMAGE_PROCESSOR_(oCOpacifyImageProcessor, 219450744)
	// Resamples to the square power of two of the larger side, clamped.
	oIMAGE_PROCESSOR_(oCStretchSqPow2ImageProcessor, 219450745)
	// Pads (or cuts) to that square, the content at the top-left, filled with
	// opaque black when every pixel is opaque, else transparent black.
	oIMAGE_PROCESSOR_(oCBlitSqPow2ImageProcessor, 219450746)
	// A translucent image becomes twice as tall: colours opaque on top, the
	// alpha as grey below; mips made opaque.
	oIMAGE_PROCESSOR_(oCSplitAlphaChannelYImageProcessor, 232907103)
	// Pixels whose alpha is neither 0 nor 255 become opaque black.
	oIMAGE_PROCESSOR_(oCFillTransparentAlphaImageProcessor, 269343522)

#undef oIMAGE_PROCESSOR_

	// The side of the square the stretch and pad processors make of a
	// width x height image (a power of two, or 0 for an empty image).
	uint32_t oImageProcessorSquareSize(uint32_t width, uint32_t height, oCConfigFileSet const* settings);
