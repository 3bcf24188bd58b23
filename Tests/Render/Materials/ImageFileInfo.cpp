/*
 * Feeds crafted BMP, PNG and TGA bytes to the readers that extract gamma and the sRGB flag. One
 * table pairs each input with its reader and outcome, and ImageRead turns a call into such an
 * outcome by seeing whether preset outputs changed. Two tests walk that table, first with whole
 * files, then with every shorter prefix. The last test writes files to disk and goes through the
 * functions that take a path, up to LoadFromFile.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ImageTestSupport.h"
#include "Render/Materials/oImage.h"
#include "Support/TestFiles.h"

namespace
{
	// The three readers share this signature, which lets one table hold them all.
	typedef bool (*oTReader)(uint8_t const*, size_t, oCTriBool*, float*);

	// Success alone does not mean that a gamma was found, so the readers' true is split in two.
	enum EOutcome
	{
		Fails,   // false
		NoGamma, // true, nothing written
		Gamma,   // true, gamma and sRGB written
	};

	struct oSReaderCase
	{
		char const* m_szWhy;
		oTReader m_pReader;
		oTImageBytes m_aBytes;
		EOutcome m_eOutcome;
		float m_fGamma;
		// In the table 2.2 and 0.45455 go with true, 1 and 2.19999695 with false. The fixed-point
		// value nearest below 2.2 in a BMP thus does not count as sRGB.
		bool m_bSRGB;
	};

	// Works on a copy, so one valid file can serve several damaged cases. The index is unchecked:
	// at plus the number of values must stay within the bytes.
	oTImageBytes ImageWith(oTImageBytes bytes, size_t at, std::initializer_list<uint8_t> values)
	{
		for (uint8_t v : values)
			bytes[at++] = v;
		return bytes;
	}

	// The size must not exceed the current one, since resize would then append zeros instead of
	// cutting.
	oTImageBytes ImageCut(oTImageBytes bytes, size_t size)
	{
		bytes.resize(size);
		return bytes;
	}

	// Builds 32 bytes whatever length is claimed: 8 of signature, 4 of length, 4 of type and 16
	// zeros. The claimed length can therefore lie about the data. Cut to 18 bytes, a gAMA chunk
	// keeps 2 of its 4 value bytes.
	oTImageBytes PngHead(uint32_t length, char const* type)
	{
		oTImageBytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
		// PNG stores lengths with the high byte first, so 0x80000000 becomes 80 00 00 00.
		for (int shift = 24; shift >= 0; shift -= 8)
			png.push_back(uint8_t(length >> shift));
		png.insert(png.end(), type, type + 4);
		png.resize(png.size() + 16, 0);
		return png;
	}

	std::vector<oSReaderCase> ReaderCases()
	{
		oTReader const bmp = &oImage::GetBmpInfoFromMemory, png = &oImage::GetPngInfoFromMemory, tga = &oImage::GetTgaInfoFromMemory;
		oTImageBytes sRGB = {0};
		oTImageBytes text(12, 'a');
		// Serves for positions counted from the end: the last byte is the closing zero, and the
		// 26-byte footer begins with the extension offset, low byte first. FF FF 00 00 there
		// claims offset 65535.
		oTImageBytes tgaFooter = ImageTestTga(false);
		// In the case with both PNG chunks the gAMA bytes 0, 1, 0x86, 0xA0 spell 100000, which
		// means gamma 1. Reading 2.2 therefore proves that the earlier sRGB chunk decided.
		return {
			{"BMP with a 40-byte header: no gamma fields", bmp, ImageTestBmp(40), NoGamma, 0.f, false},
			{"BMP V4, three equal gammas 0x23333: 2 + 13107/65536, not 2.2", bmp, ImageTestBmp(108, 0x23333, 0x23333, 0x23333), Gamma, 2.19999695f, false},
			{"BMP V5 reads the same fields", bmp, ImageTestBmp(124, 0x10000, 0x10000, 0x10000), Gamma, 1.f, false},
			{"BMP V4 with unequal gammas writes nothing", bmp, ImageTestBmp(108, 0x23333, 0x10000, 0x23333), NoGamma, 0.f, false},
			{"BMP with a 56-byte header: 56 | 16 is not 124", bmp, ImageTestBmp(56), NoGamma, 0.f, false},
			{"BMP signature 'BX'", bmp, ImageWith(ImageTestBmp(108, 0x23333, 0x23333, 0x23333), 1, {'X'}), Fails, 0.f, false},
			{"BMP V4 header cut before its gamma", bmp, ImageCut(ImageTestBmp(108), 100), Fails, 0.f, false},
			{"PNG gAMA 45455", png, ImageTestPngGama(45455), Gamma, 0.45455f, true},
			{"PNG gAMA 100000: gamma 1", png, ImageTestPngGama(100000), Gamma, 1.f, false},
			{"PNG sRGB chunk", png, ImageTestPng({{"sRGB", sRGB}}), Gamma, 2.2f, true},
			{"PNG: the first of sRGB and gAMA decides", png, ImageTestPng({{"tEXt", text}, {"sRGB", sRGB}, {"gAMA", {0, 1, 0x86, 0xA0}}}), Gamma, 2.2f, true},
			{"PNG without gamma chunks walks to the end", png, ImageTestPng({{"tEXt", text}}), NoGamma, 0.f, false},
			{"PNG of the signature alone", png, ImageCut(ImageTestPng({}), 8), NoGamma, 0.f, false},
			{"PNG signature with a lower-case 'p'", png, ImageWith(ImageTestPngGama(45455), 1, {'p'}), Fails, 0.f, false},
			{"PNG chunk length 0xFFFFFFF4 would wrap a 32-bit walk onto itself", png, PngHead(0xFFFFFFF4u, "tEXt"), Fails, 0.f, false},
			{"PNG chunk length 2^31 is past the format's limit", png, PngHead(0x80000000u, "tEXt"), Fails, 0.f, false},
			{"PNG chunk reaching past the end: no information", png, PngHead(0x7FFFFFFFu, "tEXt"), NoGamma, 0.f, false},
			{"PNG gAMA chunk cut before its value", png, ImageCut(PngHead(4, "gAMA"), 18), Fails, 0.f, false},
			{"TGA with gamma 22 / 10", tga, ImageTestTga(true, 22, 10), Gamma, 2.2f, true},
			{"TGA with denominator 0: gamma 1", tga, ImageTestTga(true, 22, 0), Gamma, 1.f, false},
			{"TGA with a zero extension offset", tga, ImageTestTga(false), NoGamma, 0.f, false},
			{"TGA without the TRUEVISION-XFILE footer", tga, ImageWith(ImageTestTga(true, 22, 10), tgaFooter.size() + 495 - 10, {'Y'}), Fails, 0.f, false},
			{"TGA footer without its final zero", tga, ImageWith(tgaFooter, tgaFooter.size() - 1, {'!'}), Fails, 0.f, false},
			{"TGA extension offset past the end", tga, ImageWith(tgaFooter, tgaFooter.size() - 26, {0xFF, 0xFF, 0, 0}), Fails, 0.f, false},
			{"TGA extension area overlapping the end", tga, ImageWith(tgaFooter, tgaFooter.size() - 26, {4, 0, 0, 0}), Fails, 0.f, false},
			{"TGA shorter than 44 bytes", tga, oTImageBytes(tgaFooter.end() - 30, tgaFooter.end()), Fails, 0.f, false},
		};
	}

	// The reader's answer and what it wrote, from a state it must not keep.
	EOutcome ImageRead(oTReader reader, oTImageBytes const& bytes, size_t size, float& gamma, oCTriBool& sRGB)
	{
		// No case expects -7, and the flag starts undefined, so an output that is left alone can
		// be told from one that was written.
		gamma = -7.f;
		sRGB = oCTriBool();
		bool const ok = reader(bytes.data(), size, &sRGB, &gamma);
		if (!ok)
		{
			EXPECT_EQ(gamma, -7.f) << "a failure writes nothing";
			return Fails;
		}
		// An exact comparison is right here, because an untouched gamma still holds the very value
		// assigned above.
		if (gamma == -7.f)
		{
			EXPECT_TRUE(sRGB.IsUndefined()) << "both or neither";
			return NoGamma;
		}
		EXPECT_FALSE(sRGB.IsUndefined()) << "both or neither";
		return Gamma;
	}
} // namespace

TEST(ImageFileInfo, CraftedFilesGiveTheirGammaOrNone)
{
	for (oSReaderCase const& c : ReaderCases())
	{
		// Names the case in each failure below, including those raised inside ImageRead.
		SCOPED_TRACE(c.m_szWhy);
		float gamma;
		oCTriBool sRGB;
		ASSERT_EQ(ImageRead(c.m_pReader, c.m_aBytes, c.m_aBytes.size(), gamma, sRGB), c.m_eOutcome);
		if (c.m_eOutcome == Gamma)
		{
			EXPECT_FLOAT_EQ(gamma, c.m_fGamma);
			EXPECT_EQ(sRGB.IsTrue(), c.m_bSRGB);
		}
		// Either output may be null, and the answer must stay the same as with both given.
		EXPECT_EQ(c.m_pReader(c.m_aBytes.data(), c.m_aBytes.size(), nullptr, nullptr), c.m_eOutcome != Fails) << "null outputs";
	}
}

TEST(ImageFileInfo, EveryCutOfAValidFileFailsOrTellsNothing)
{
	for (oSReaderCase const& c : ReaderCases())
	{
		// Only files that read successfully have a result that their prefixes can be held against.
		if (c.m_eOutcome == Fails)
			continue;
		SCOPED_TRACE(c.m_szWhy);
		// Starts with the empty prefix, whose data pointer may be null, and stops one byte short
		// of the whole file, which the test above covers.
		for (size_t cut = 0; cut < c.m_aBytes.size(); ++cut)
		{
			// An exact copy of the prefix: reading past it is an ASan error.
			oTImageBytes const prefix(c.m_aBytes.begin(), c.m_aBytes.begin() + cut);
			float gamma;
			oCTriBool sRGB;
			EOutcome const got = ImageRead(c.m_pReader, prefix, prefix.size(), gamma, sRGB);
			if (got == Gamma)
			{
				// Only a cut after the deciding field may still find it.
				EXPECT_EQ(c.m_eOutcome, Gamma) << "cut at " << cut;
				EXPECT_FLOAT_EQ(gamma, c.m_fGamma) << "cut at " << cut;
			}
			// The limit comes from PNG: its signature alone is 8 bytes long and already counts as
			// a readable file without gamma.
			if (cut < 8)
			{
				EXPECT_EQ(got, Fails) << "no header: cut at " << cut;
			}
		}
	}
}

TEST(ImageFileInfo, FilesAreReadByPathAndLoadFromFileOnlyFillsTheInformation)
{
	oCTestTempDir dir;
	ASSERT_FALSE(dir.Path().empty());
	// Returns an owning string because the path from dir.File may be a temporary that ends with
	// the statement.
	auto write = [&](char const* name, oTImageBytes const& bytes) {
		EXPECT_TRUE(dir.Write(name, std::string(bytes.begin(), bytes.end())));
		return oCTString<char>(oCTStr<char>(dir.File(name).c_str()));
	};
	oCTString<char> const png = write("a.PNG", ImageTestPngGama(45455));
	oCTString<char> const tga = write("b.tga", ImageTestTga(true, 3, 1));
	oCTString<char> const bmp = write("c.Bmp", ImageTestBmp(108, 0x23333, 0x23333, 0x23333));
	// PNG bytes under another extension: the undefined flag expected below shows that the
	// extension picks the reader, not the content.
	oCTString<char> const other = write("d.jpg", ImageTestPngGama(45455));

	float gamma = 0.f;
	oCTriBool sRGB;
	EXPECT_TRUE(oImage::GetPngFileInfo(png, &sRGB, &gamma));
	EXPECT_TRUE(sRGB.IsTrue());
	EXPECT_TRUE(oImage::GetTgaFileInfo(tga, &sRGB, &gamma));
	EXPECT_FLOAT_EQ(gamma, 3.f);
	EXPECT_FALSE(oImage::GetBmpFileInfo(oCTStrLiteral<char>("/nonexistent/x.bmp"), &sRGB, &gamma)) << "cannot be opened";

	struct
	{
		oCTString<char> const& m_sPath;
		oCTriBool::EType m_eWant;
		char const* m_szWhy;
	} const loads[] = {
		{png, oCTriBool::eTrue, "extension compared without case"},
		{tga, oCTriBool::eFalse, "gamma 3"},
		{bmp, oCTriBool::eFalse, "gamma 2.19999695"},
		{other, oCTriBool::eUndefined, "no reader for .jpg"},
	};
	for (auto const& l : loads)
	{
		oCImage image;
		oSImageFileInfo info;
		// The load reports false even when the information was filled in, since no pixels are
		// decoded. A caller must look at info itself to learn what was found.
		EXPECT_FALSE(image.LoadFromFile(l.m_sPath, &info)) << l.m_szWhy;
		EXPECT_EQ(info.m_oSRGB.Get(), l.m_eWant) << l.m_szWhy;
		EXPECT_FALSE(image.LoadFromFile(l.m_sPath, nullptr));
	}
}
