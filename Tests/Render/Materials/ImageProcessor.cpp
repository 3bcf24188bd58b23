/*
 * Runs the image processors on small synthetic images and checks the sizes, pixels and flags they
 * leave behind. Fill paints a colour that encodes the pixel position, so a moved, scaled or
 * cropped pixel shows up in a comparison. Processors are made directly or through the class
 * registry by name, and those from the registry are destroyed by it. Settings reach a processor as
 * a plain pointer in its parameters, so the Settings object has to outlive the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Files/oConfigFile.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oImage.h"
#include "Render/Materials/oImageProcessor.h"
#include "Support/TestFiles.h"

namespace
{
	// Red is 10 + x and green 20 + y, so pixel (2, 3) holds (12, 23, 30). Both are cut to eight
	// bits: from x = 246 red starts again at 0, so colours repeat in wide images. The image is
	// resized and overwritten whole, which lets a test refill one it has already processed.
	void Fill(oCImage& image, uint32_t w, uint32_t h, uint8_t alpha = 255)
	{
		image.SetSize(oCUInt2(w, h));
		for (uint32_t y = 0; y < h; ++y)
			for (uint32_t x = 0; x < w; ++x)
				image.At(x, y) = oCColor4u(uint8_t(10 + x), uint8_t(20 + y), 30, alpha);
	}

	bool Same(oCColor4u a, oCColor4u b) { return a.m_uR == b.m_uR && a.m_uG == b.m_uG && a.m_uB == b.m_uB && a.m_uA == b.m_uA; }

	// Objects the registry made go back to it.
	struct RegistryDelete
	{
		// unique_ptr calls its deleter for non-null pointers only, so an empty Processor never
		// gets here.
		void operator()(oIImageProcessor* p) const { p->GetMetaClass()->DestroyObject(p); }
	};
	typedef std::unique_ptr<oIImageProcessor, RegistryDelete> Processor;

	// A processor made through the registry, by name.
	Processor Make(char const* name)
	{
		oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName(name, true);
		// An unknown name yields an empty Processor rather than a test failure; the caller decides
		// how to report it.
		return Processor(meta ? meta->CreateObjectPtrT<oIImageProcessor>() : nullptr);
	}

	// Settings from one INI text.
	class Settings
	{
	public:
		explicit Settings(std::string const& text)
		{
			// EXPECT and not ASSERT: a fatal assertion returns from the function, which gtest does
			// not support in a constructor. The file is written first so that it exists when the
			// set is told to add it.
			EXPECT_TRUE(m_oDir.Write("settings.ini", text));
			m_oSet.AddCfgFile(oCTStr<char>(m_oDir.File("settings.ini").c_str()));
		}
		oCConfigFileSet m_oSet;

	private:
		oCTestTempDir m_oDir;
	};

	oCUInt2 Processed(char const* name, uint32_t w, uint32_t h, oCConfigFileSet const* settings = nullptr, char const* section = "")
	{
		oCImage image;
		Fill(image, w, h);
		oSImageProcessorParams params;
		params.m_sSectionName = section;
		params.m_pSettings = settings;
		oSImageProcessorOutput output;
		// The name has to be a registered one, because the new processor is used at once. It is a
		// temporary and lives until the end of this statement.
		Make(name)->ProcessFullImage(image, params, output);
		return image.GetSize();
	}
} // namespace

TEST(ImageProcessor, RegisteredByNameAndIdTheBaseAbstract)
{
	struct
	{
		char const* m_szName;
		unsigned m_uId;
	} const classes[] = {
		{"oCLogImageProcessor", 217720495},
		{"oCMaxSizeImageProcessor", 219441740},
		{"oCOpacifyImageProcessor", 219450744},
		{"oCStretchSqPow2ImageProcessor", 219450745},
		{"oCBlitSqPow2ImageProcessor", 219450746},
		{"oCSplitAlphaChannelYImageProcessor", 232907103},
		{"oCFillTransparentAlphaImageProcessor", 269343522},
	};
	oCMetaClassLister const& lister = *oCMetaClassLister::GrabInstance();
	for (auto const& c : classes)
	{
		oIMetaClass const* meta = lister.TryFindMetaClass(c.m_uId);
		ASSERT_NE(meta, nullptr) << c.m_szName;
		// Both look-ups must lead to the same meta class object, so the addresses are compared and
		// not the contents.
		EXPECT_EQ(meta, lister.TryFindMetaClassByName(c.m_szName, true)) << c.m_szName;
		Processor made = Make(c.m_szName);
		ASSERT_NE(made, nullptr) << c.m_szName;
		EXPECT_EQ(made->GetClassId(), c.m_uId);
		// Owned by a Processor as well, so the copy is destroyed through the registry like the
		// object it came from.
		Processor copy(static_cast<oIImageProcessor*>(meta->CopyCreateObject(made.get())));
		EXPECT_NE(copy, nullptr) << c.m_szName << " copies";
	}
	oIMetaClass const* base = lister.TryFindMetaClass(217720019);
	ASSERT_NE(base, nullptr);
	EXPECT_TRUE(base->IsAbstract());
	EXPECT_EQ(base->CreateObject(), nullptr);
}

TEST(ImageProcessor, SquaresByStretchingAndPadding)
{
	// The section carries the stretching processor's name, yet the padding one is run with the
	// same settings and must give the same sides: both take their limits from here.
	Settings min("[oCStretchSqPow2ImageProcessor]\nSizeMin=1024\n");
	Settings max("[oCStretchSqPow2ImageProcessor]\nSizeMax=200\n");
	Settings bad("[oCStretchSqPow2ImageProcessor]\nSizeMin=lots\n");
	struct
	{
		// The larger side is limited first and rounded up to a power of two afterwards. With
		// SizeMax=200, 300 becomes 200 and then 256, so the result can exceed the configured
		// maximum.
		uint32_t m_uW, m_uH;
		oCConfigFileSet const* m_pSettings;
		uint32_t m_uSide;
		char const* m_szWhy;
	} const cases[] = {
		{300, 200, nullptr, 512, "rounded up to a power of two"},
		{256, 128, nullptr, 256, "the larger side"},
		{256, 256, nullptr, 256, "already square"},
		{300, 200, &min.m_oSet, 1024, "SizeMin"},
		{300, 200, &max.m_oSet, 256, "clamped to SizeMax, then rounded up"},
		{300, 200, &bad.m_oSet, 512, "a setting that is no number keeps the default"},
	};
	for (char const* name : {"oCStretchSqPow2ImageProcessor", "oCBlitSqPow2ImageProcessor"})
		for (auto const& c : cases)
			EXPECT_EQ(Processed(name, c.m_uW, c.m_uH, c.m_pSettings), oCUInt2(c.m_uSide, c.m_uSide)) << name << ": " << c.m_szWhy;
}

TEST(ImageProcessor, PaddingKeepsTheContentAndFillsByOpacity)
{
	for (bool translucent : {false, true})
	{
		oCImage image;
		Fill(image, 3, 2);
		// One pixel below full alpha is enough to turn the filling of the whole border from opaque
		// black to transparent black.
		if (translucent)
			image.At(1, 1).m_uA = 128;
		// The image is changed in place, so the expected content has to be copied beforehand.
		oCImage before;
		before.CopyFrom(image);
		oSImageProcessorOutput output;
		oCBlitSqPow2ImageProcessor().ProcessFullImage(image, oSImageProcessorParams(), output);
		ASSERT_EQ(image.GetSize(), oCUInt2(4, 4));
		oCColor4u const fill = translucent ? oCColor4u(0, 0, 0, 0) : oCColor4u(0, 0, 0, 255);
		for (uint32_t y = 0; y < 4; ++y)
			for (uint32_t x = 0; x < 4; ++x)
				EXPECT_TRUE(Same(image.At(x, y), x < 3 && y < 2 ? before.At(x, y) : fill)) << x << "," << y << " translucent " << translucent;
	}
	// A SizeMax below the source cuts the excess.
	Settings max("[oCStretchSqPow2ImageProcessor]\nSizeMax=2\n");
	oCImage image;
	Fill(image, 3, 2);
	oSImageProcessorParams params;
	params.m_pSettings = &max.m_oSet;
	oSImageProcessorOutput output;
	oCBlitSqPow2ImageProcessor().ProcessFullImage(image, params, output);
	ASSERT_EQ(image.GetSize(), oCUInt2(2, 2));
	// The source pixel (1, 1) is still at its own place, which tells cropping from scaling.
	EXPECT_TRUE(Same(image.At(1, 1), oCColor4u(11, 21, 30, 255)));
}

TEST(ImageProcessor, AlphaSplitOpacifyAndFillTransparent)
{
	oSImageProcessorParams const params;
	oCImage image;
	Fill(image, 4, 4, 200);
	image.At(2, 3).m_uA = 0;
	oSImageProcessorOutput output;
	oCSplitAlphaChannelYImageProcessor().ProcessFullImage(image, params, output);
	// The height doubles: rows 0 to 3 keep the colours at full alpha, rows 4 to 7 hold the alpha
	// as grey. The alpha of (2, 3) is therefore found at (2, 7).
	ASSERT_EQ(image.GetSize(), oCUInt2(4, 8));
	EXPECT_EQ(output.m_uFlags & oSImageProcessorOutput::c_uAlphaSplitFlag, 1u);
	EXPECT_TRUE(Same(image.At(2, 3), oCColor4u(12, 23, 30, 255))) << "top half opaque";
	EXPECT_TRUE(Same(image.At(2, 7), oCColor4u(0, 0, 0, 255))) << "alpha 0 below";
	EXPECT_TRUE(Same(image.At(0, 4), oCColor4u(200, 200, 200, 255)));

	Fill(image, 4, 4);
	// A fresh output, so that the flag raised by the first split cannot be mistaken for one raised
	// here.
	output = oSImageProcessorOutput();
	oCSplitAlphaChannelYImageProcessor().ProcessFullImage(image, params, output);
	EXPECT_EQ(image.GetSize(), oCUInt2(4, 4)) << "opaque: unchanged";
	EXPECT_EQ(output.m_uFlags, 0u);

	Fill(image, 4, 1);
	// The two extremes and their neighbours: 0 and 255 keep their pixel, while 1 and 254 both
	// become opaque black.
	uint8_t const alphas[] = {0, 1, 254, 255};
	for (uint32_t x = 0; x < 4; ++x)
		image.At(x, 0).m_uA = alphas[x];
	oCImage mip;
	// Copied before the full image is processed, so the mip path starts from the same untouched
	// pixels.
	mip.CopyFrom(image);
	oCFillTransparentAlphaImageProcessor().ProcessFullImage(image, params, output);
	oCFillTransparentAlphaImageProcessor().ProcessMip(image, mip, 1, params);
	for (oCImage const* out : {&image, &mip})
	{
		EXPECT_TRUE(Same(out->At(0, 0), oCColor4u(10, 20, 30, 0)));
		EXPECT_TRUE(Same(out->At(1, 0), oCColor4u(0, 0, 0, 255)));
		EXPECT_TRUE(Same(out->At(2, 0), oCColor4u(0, 0, 0, 255)));
		EXPECT_TRUE(Same(out->At(3, 0), oCColor4u(13, 20, 30, 255)));
	}
	oCOpacifyImageProcessor().ProcessFullImage(image, params, output);
	EXPECT_EQ(image.At(0, 0).m_uA, 255);
}

TEST(ImageProcessor, MaxSizeKeepsTheAspectAndScalesMips)
{
	Settings settings("[Ui]\nMaxWidth=512\n[Empty]\n");
	// 1024 is halved to reach 512, and the height follows from 300 to 150.
	EXPECT_EQ(Processed("oCMaxSizeImageProcessor", 1024, 300, &settings.m_oSet, "Ui"), oCUInt2(512, 150));
	EXPECT_EQ(Processed("oCMaxSizeImageProcessor", 400, 300, &settings.m_oSet, "Ui"), oCUInt2(400, 300)) << "narrow enough";
	// Without a width (no settings, no section, no key) nothing is limited.
	EXPECT_EQ(Processed("oCMaxSizeImageProcessor", 1024, 300), oCUInt2(1024, 300));
	EXPECT_EQ(Processed("oCMaxSizeImageProcessor", 1024, 300, &settings.m_oSet, ""), oCUInt2(1024, 300));
	EXPECT_EQ(Processed("oCMaxSizeImageProcessor", 1024, 300, &settings.m_oSet, "Empty"), oCUInt2(1024, 300));

	oCImage source, mip;
	Fill(source, 1024, 300);
	Fill(mip, 256, 75);
	oSImageProcessorParams params;
	params.m_sSectionName = "Ui";
	params.m_pSettings = &settings.m_oSet;
	oCMaxSizeImageProcessor().ProcessMip(source, mip, 2, params);
	// The mip shrinks by the factor of the full image, not down to MaxWidth itself: 256 x 75 is
	// already narrower than 512 but is still halved, and 37.5 rows are cut to 37.
	EXPECT_EQ(mip.GetSize(), oCUInt2(128, 37));
}
