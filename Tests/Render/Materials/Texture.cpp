/*
 * Tests texture resources against a render module that records calls instead of touching a GPU.
 * The fixture creates that module before a test; afterwards it drops its texture references,
 * clears the texture library and destroys the module last. Library textures come from Make and
 * MakeFilled, while direct stream reads go into stand-alone ones. Most changes are made between
 * Lock and Unlock: setters raise lock flags, and on an installed texture Unlock uploads again when
 * something changed. Round trips go through the text and the binary form, so one rule is checked
 * on both.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Kernel/Numbers/oColor.h"
#include "Render/Materials/oImage.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oArchive.h"
#include "ShaderTestSupport.h"
#include "Support/TestFiles.h"

namespace
{
	typedef oSTexturePixelFormat F;

	// Records the texture installs; fails them when asked.
	class oCTextureRecordingModule : public oIRenderModule
	{
	public:
		oCTStr<char> GetName() const override { return oCTStrLiteral<char>("TextureRecordingModule"); }
		oCTStr<char> GetFeedName() const override { return GetName(); }
		void AppendFeed(oIInfoFeedParam&) const override {}
		void StepRun(oSTime const&) override {}
		// The record is made before the result is chosen, so a refused install leaves an entry
		// too. Flags and pixel presence are sampled during the call because a texture without the
		// keep request has lost its pixels once the install returns.
		bool InstallTexture(oCTexture& texture) override
		{
			m_aFlagsAtInstall.push_back(texture.GetLockFlags());
			m_aHeldPixels.push_back(texture.GetRawPixels() != nullptr);
			return !m_bFail;
		}
		bool UninstallTexture(oCTexture&) override
		{
			++m_uUninstalls;
			return true;
		}
		bool GetTextureBufferFromVideoMemory(oCTexture&, unsigned char* pixels, oCUInt2 const& size) override
		{
			// The cast comes first so that the product is computed as size_t. Four bytes are
			// written per pixel, 16 for a 2 x 2 texture, and the caller's block must hold them.
			std::memset(pixels, 0x5A, size_t(size.m_uX) * size.m_uY * 4);
			return true;
		}
		std::vector<unsigned> m_aFlagsAtInstall;
		std::vector<bool> m_aHeldPixels;
		unsigned m_uUninstalls = 0;
		bool m_bFail = false;
	};

	class Texture : public ::testing::Test
	{
	protected:
		// Must run before a test installs a texture. No test hands the module over, so installs
		// find it without help from the test body.
		void SetUp() override { m_pModule = std::make_unique<oCTextureRecordingModule>(); }
		void TearDown() override
		{
			// The references go before the library they point into, and the module goes last so
			// that it still exists while textures are being released.
			m_aTextures.clear();
			m_aFresh.clear();
			g_oTextureLibrary.Clear();
			m_pModule.reset();
		}
		// The returned reference stays valid while m_aTextures holds its counted pointer; growth
		// of the vector moves pointers, not textures, so several results can be used side by side.
		oCTexture& Make(unsigned request = 0)
		{
			m_aTextures.push_back(oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(request)));
			EXPECT_NE(m_aTextures.back().Get(), nullptr);
			return *m_aTextures.back().Get();
		}
		// A sized RGBA8 texture whose pixel i is (i, 2i, 3i, 255).
		oCTexture& MakeFilled(uint32_t w, uint32_t h, unsigned request = 0)
		{
			oCTexture& t = Make(request);
			t.Lock();
			// The size has to come before the allocation below, because GetOrAllocPixelsRaw gives
			// null while the texture has no size.
			t.SetDimensions(oCUInt2(w, h));
			oCColor4u* p = static_cast<oCColor4u*>(t.GetOrAllocPixelsRaw(4, 4));
			// Channels are cut to a byte, so 3i would wrap from i = 86 (258 becomes 2). The
			// largest texture made here has 16 pixels, ending in (15, 30, 45, 255), so its pixels
			// stay distinct.
			for (uint32_t i = 0; i < w * h; ++i)
				p[i] = oCColor4u(uint8_t(i), uint8_t(2 * i), uint8_t(3 * i), 255);
			t.Unlock();
			return t;
		}
		// Pixels lie row after row: in a texture 4 wide, (1, 2) is entry 2 * 4 + 1 = 9. The caller
		// must pass a texture that holds RGBA8 pixels in RAM, and coordinates inside it.
		static oCColor4u Pixel(oCTexture const& t, uint32_t x, uint32_t y)
		{
			return static_cast<oCColor4u const*>(t.GetRawPixels())[uint64_t(y) * t.GetWidth() + x];
		}
		// A texture outside the library: a failed read rebuilds the object it
		// reads into, which a library resource must never be.
		oCTexture& Fresh()
		{
			m_aFresh.push_back(std::make_unique<oCTexture>());
			return *m_aFresh.back();
		}
		// Reads the text form only. A missing or refused file marks the test failed but still
		// returns a texture, so the checks that follow run on whatever the read left.
		oCTexture& LoadFixture(char const* name)
		{
			oCTexture& t = Fresh();
			std::string const text = ShaderTestReadData((std::string("Textures/") + name).c_str());
			EXPECT_FALSE(text.empty()) << name;
			EXPECT_TRUE(ShaderTestLoad(t, false, text)) << name;
			return t;
		}

		std::unique_ptr<oCTextureRecordingModule> m_pModule;
		std::vector<oCTResourcePtr<oCTexture>> m_aTextures;
		// Held by pointer so that the references Fresh has given out survive growth of the vector.
		std::vector<std::unique_ptr<oCTexture>> m_aFresh;
	};
} // namespace

TEST_F(Texture, ACookedTextureWithMipsRoundTripsThroughBothFormats)
{
	oCTexture& t = MakeFilled(4, 2);
	t.SetAlphaBlendMode(oSTextureAlphaBlendMode::Mode2);
	t.SetUvClampMode(oSTextureUvClampMode::ClampToWhiteBorder);
	t.SetFilterMode(oSTextureFilterMode::Trilinear, oSTextureFilterMode::Nearest);
	t.SetSRGB(true);
	t.SetForceClamp(true);
	t.GrabMips().Add() = oCTextureMip(8); // 2 x 1
	t.GrabMips().Add() = oCTextureMip(4); // 1 x 0, stored anyway
	// Each level gets its own byte value, so levels read back in the wrong order would show: the
	// last byte of the second must be 0x22.
	std::memset(t.GrabMips()[0].m_pData, 0x11, 8);
	std::memset(t.GrabMips()[1].m_pData, 0x22, 4);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? ".ob" : ".ot");
		std::string bytes;
		ASSERT_TRUE(ShaderTestSave(t, binary, bytes));
		// A new texture per format, so nothing read from the text form can satisfy the checks of
		// the binary one.
		oCTexture& back = Fresh();
		ASSERT_TRUE(ShaderTestLoad(back, binary, bytes));
		EXPECT_EQ(back.GetSize(), oCUInt2(4, 2));
		EXPECT_EQ(back.GetAlphaBlendMode(), oSTextureAlphaBlendMode::Mode2);
		EXPECT_EQ(back.GetUvClampMode(), oSTextureUvClampMode::ClampToWhiteBorder);
		EXPECT_EQ(back.GetMinFilter(), oSTextureFilterMode::Trilinear);
		EXPECT_EQ(back.GetMagFilter(), oSTextureFilterMode::Nearest);
		EXPECT_TRUE(back.IsSRGB());
		EXPECT_TRUE(back.GetForceClamp());
		ASSERT_EQ(back.GetLockedSize(), 32u);
		EXPECT_EQ(std::memcmp(back.GetRawPixels(), t.GetRawPixels(), 32), 0);
		ASSERT_EQ(back.GetMips().GetLength(), 2u);
		EXPECT_EQ(back.GetMips()[0].m_uSize, 8u);
		EXPECT_EQ(static_cast<uint8_t const*>(back.GetMips()[1].m_pData)[3], 0x22);
		EXPECT_FLOAT_EQ(back.GetFloatSizeAndInverse()[3], 0.5f) << "the float size is recomputed";
		if (!binary)
		{
			EXPECT_NE(bytes.find("LockedData"), std::string::npos);
		}
	}
}

TEST_F(Texture, HandMadeFilesOfOlderVersionsRead)
{
	oCTexture& v1 = LoadFixture("Version1.ot");
	EXPECT_EQ(v1.GetAlphaBlendMode(), oSTextureAlphaBlendMode::Mode2) << "a = true gives mode 2";
	EXPECT_FALSE(v1.HasSize()) << "size and pixels came with version 3";

	// Version 3 packs two settings into one number. In 0x0102 the low byte 2 is the white border
	// and the second byte 1 turns mip generation on; 0x0001 below gives clamp to edge and no
	// generation.
	oCTexture& v3 = LoadFixture("Version3.ot");
	EXPECT_EQ(v3.GetUvClampMode(), oSTextureUvClampMode::ClampToWhiteBorder) << "low byte of 0x0102";
	EXPECT_TRUE(v3.GetRtFlagGenerateMips()) << "second byte of 0x0102";
	EXPECT_EQ(Pixel(v3, 0, 0), oCColor4u(1, 2, 3, 4));
	oCTexture& v3b = LoadFixture("Version3NoMips.ot");
	EXPECT_EQ(v3b.GetUvClampMode(), oSTextureUvClampMode::ClampToEdge);
	EXPECT_FALSE(v3b.GetRtFlagGenerateMips()) << "second byte of 0x0001";

	oCTexture& v5 = LoadFixture("Version5.ot");
	EXPECT_EQ(v5.GetUvClampMode(), oSTextureUvClampMode::ClampToEdge) << "a bool in versions 4 and 5";
	EXPECT_EQ(v5.GetMinFilter(), oSTextureFilterMode::Trilinear);
	EXPECT_EQ(v5.GetMagFilter(), oSTextureFilterMode::Nearest);
	EXPECT_TRUE(v5.GetMips().IsEmpty());

	oCTexture& v9 = LoadFixture("Version9.ot");
	EXPECT_EQ(v9.GetSize(), oCUInt2(2, 2));
	EXPECT_EQ(v9.GetUvClampMode(), oSTextureUvClampMode::ClampToTransparentBorder);
	ASSERT_EQ(v9.GetMips().GetLength(), 1u);
	EXPECT_EQ(static_cast<uint8_t const*>(v9.GetMips()[0].m_pData)[0], 7);
	EXPECT_EQ(Pixel(v9, 1, 1), oCColor4u(13, 14, 15, 16));

	oCTexture& v12 = LoadFixture("Version12.ot");
	EXPECT_EQ(v12.GetPixelFormat(), F::DXT1);
	EXPECT_EQ(v12.GetLockedSize(), 8u) << "one DXT1 block for 4 x 4";
	EXPECT_TRUE(v12.GetNoMips());
	EXPECT_TRUE(v12.GetForceClamp());
	EXPECT_FALSE(v12.IsSRGB()) << "sRGB came with version 13";
	EXPECT_EQ(v12._GetUvClampModeForInstall(), oSTextureUvClampMode::ClampToEdge) << "forced";
	EXPECT_EQ(oTestStr(v12.DumpInfo()), "4x4 DXT1 MIP=0") << "no-mips flag";
}

TEST_F(Texture, LoadsRefuseBlocksTheUploadCouldNotReadWhole)
{
	struct
	{
		unsigned m_uFormat;
		uint32_t m_uW, m_uH;
		uint64_t m_uLocked;
		// Bytes of each level after level 0, sides halving down to no less than 1. RGBA8 4 x 4
		// needs 16 then 4, so {16, 2} is short. DXT1 5 x 5 needs 2 x 2 blocks of 8 bytes, 32 in
		// all, then one block for 2 x 2 and one for 1 x 1. An ASTC mip of 16 bytes would be all
		// header; with one block it takes 32.
		std::vector<uint32_t> m_aMips;
		bool m_bLoads;
		char const* m_szWhy;
	} const cases[] = {
		{F::RGBA8, 2, 2, 16, {4}, true, "exact level and mip"},
		{F::RGBA8, 2, 2, 0, {}, true, "no pixels at all: nothing to read"},
		{F::RGBA8, 2, 2, 12, {}, false, "level 0 short by one pixel"},
		{F::RGBA8, 4, 4, 64, {16, 2}, false, "mip 2 (1 x 1) short"},
		{F::DXT1, 5, 5, 32, {8, 8}, true, "partial blocks count whole: 2 x 2 blocks"},
		{F::DXT1, 5, 5, 8, {}, false, "GetBufferSize(25) would say 8; the upload reads 32"},
		{F::DXT5, 8, 4, 32, {16}, true, "2 blocks, then 1"},
		{F::ASTC_UNORM_4x4, 4, 4, 16, {16}, false, "ASTC mips start with a 16-byte header"},
		{F::ASTC_UNORM_4x4, 4, 4, 16, {32}, true, "header and one block"},
		{F::Count, 1, 1, 4, {}, false, "a pixel format past the table"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCTexture& t = Make();
		t._SetDimensions(oCUInt2(c.m_uW, c.m_uH));
		t.SetPixelFormat(oSTexturePixelFormat::Type(c.m_uFormat));
		if (c.m_uLocked)
			std::memset(t.GetOrAllocPixelsRawSize(c.m_uLocked, 4), 1, size_t(c.m_uLocked));
		for (uint32_t size : c.m_aMips)
			t.GrabMips().Add() = oCTextureMip(size);
		for (bool binary : {false, true})
		{
			std::string bytes;
			// Saving accepts even the inconsistent sizes; the refusal is expected from the read
			// alone.
			ASSERT_TRUE(ShaderTestSave(t, binary, bytes));
			oCTexture& back = Fresh();
			EXPECT_EQ(ShaderTestLoad(back, binary, bytes), c.m_bLoads) << (binary ? ".ob" : ".ot");
		}
	}
}

TEST_F(Texture, TruncatedOrLyingFilesFailWithoutAllocatingWhatTheyClaim)
{
	oCTexture& t = MakeFilled(4, 4);
	t.GrabMips().Add() = oCTextureMip(16);
	std::string bytes;
	ASSERT_TRUE(ShaderTestSave(t, true, bytes));
	// The full length is left out because that file loads. Cut 0 is the empty input.
	for (size_t cut = 0; cut < bytes.size(); ++cut)
	{
		oCTexture back;
		EXPECT_FALSE(ShaderTestLoad(back, true, bytes.substr(0, cut))) << "cut at " << cut;
		EXPECT_EQ(back.GetRawPixels(), nullptr) << "nothing half read stays (LeakSanitizer checks the rest)";
	}
	// A text file announcing 4 GiB of pixels in a few bytes.
	std::string text = ShaderTestReadData("Textures/Version3.ot");
	size_t const at = text.find("u|=4\nLockedData");
	// Without this stop a changed fixture would pass npos to replace, which throws.
	ASSERT_NE(at, std::string::npos);
	// Overwrites the four characters u|=4 and leaves the newline and LockedData in place. The new
	// value is 256 below 2^32, so it still fits 32 bits.
	text.replace(at, 4, "u|=4294967040");
	oCTexture& lying = Fresh();
	EXPECT_FALSE(ShaderTestLoad(lying, false, text));
	EXPECT_EQ(lying.GetLockedSize(), 0u);
}

TEST_F(Texture, LockFlagsTellWhatChanged)
{
	oCTexture& t = MakeFilled(2, 2);
	void* const pixels = t.GetRawPixels();
	struct
	{
		void (*m_pChange)(oCTexture&);
		unsigned m_uFlags;
		char const* m_szWhy;
	} const changes[] = {
		{[](oCTexture& x) { x.SetDimensions(oCUInt2(2, 2)); }, 0, "same size"},
		{[](oCTexture& x) { x.SetPixelFormat(F::RGBA8); }, 0, "same format"},
		{[](oCTexture& x) { x.SetPixelFormat(F::DXT5); }, oCTexture::LockPixelFormat, "another format recreates the GPU texture"},
		{[](oCTexture& x) { x.SetUvClampMode(oSTextureUvClampMode::ClampToEdge); }, oCTexture::LockUvClampMode, "clamp"},
		{[](oCTexture& x) { x.SetFilterMode(oSTextureFilterMode::Default, oSTextureFilterMode::Linear); }, oCTexture::LockFilterModes, "one filter"},
		{[](oCTexture& x) { x.SetRtFlagGenerateMips(true); }, 0, "already on"},
		{[](oCTexture& x) { x.SetAlphaBlendMode(oSTextureAlphaBlendMode::Mode1); }, oCTexture::LockAlphaBlendMode, "blend mode"},
	};
	// The rows share one texture and build on each other: the same-format row needs RGBA8 and must
	// precede the switch to DXT5. Each row expects its own flag alone, so flags must not carry
	// over from one Lock to the next.
	for (auto const& c : changes)
	{
		t.Lock();
		c.m_pChange(t);
		EXPECT_EQ(t.GetLockFlags(), c.m_uFlags) << c.m_szWhy;
		t.Unlock();
	}
	EXPECT_EQ(t.GetRawPixels(), pixels) << "nothing above frees the pixels";
	t.Lock();
	t.SetDimensions(oCUInt2(3, 2));
	EXPECT_EQ(t.GetLockFlags(), unsigned(oCTexture::LockSize));
	EXPECT_EQ(t.GetRawPixels(), nullptr) << "another size frees them";
	t.Unlock();
	t.InvalidateAllLockFlags();
	t.ClearSpecificLockFlags(oCTexture::LockSize);
	EXPECT_EQ(t.GetLockFlags(), ~unsigned(oCTexture::LockSize));
}

TEST_F(Texture, InstallDropsTheRamCopyUnlessKeptAndUnlockReuploads)
{
	oCTexture& never = Make();
	EXPECT_TRUE(never.InstallResource()) << "a texture never sized installs";
	EXPECT_TRUE(m_pModule->m_aFlagsAtInstall.empty()) << "without any GPU object";

	oCTexture& dropped = MakeFilled(2, 2);
	ASSERT_TRUE(dropped.InstallResource());
	EXPECT_EQ(dropped.GetRawPixels(), nullptr) << "freed after the upload";
	EXPECT_TRUE(m_pModule->m_aHeldPixels.back()) << "the upload saw them";

	oCTexture& kept = MakeFilled(2, 2, oCTexture::c_uRqKeepRamCopy);
	ASSERT_TRUE(kept.InstallResource());
	EXPECT_NE(kept.GetRawPixels(), nullptr) << "request bit 0x4 keeps them";
	size_t const installs = m_pModule->m_aFlagsAtInstall.size();
	kept.Lock();
	kept.Unlock();
	EXPECT_EQ(m_pModule->m_aFlagsAtInstall.size(), installs) << "nothing changed, no upload";
	kept.Lock();
	kept.SetAllPixels(oColors::Red);
	kept.Unlock();
	ASSERT_EQ(m_pModule->m_aFlagsAtInstall.size(), installs + 1);
	EXPECT_EQ(m_pModule->m_aFlagsAtInstall.back(), unsigned(oCTexture::LockPixels));

	// Stays set to the end of the test. UninstallTexture does not look at it, so the uninstall of
	// kept still succeeds.
	m_pModule->m_bFail = true;
	oCTexture& failing = MakeFilled(2, 2);
	EXPECT_FALSE(failing.InstallResource());
	EXPECT_NE(failing.GetRawPixels(), nullptr) << "a failed upload frees nothing";
	EXPECT_TRUE(kept.UninstallResource(false));
	EXPECT_EQ(m_pModule->m_uUninstalls, 1u);
}

TEST_F(Texture, TheDefaultTextureIsAPinkAndGreyCheckThatIsNeverFreed)
{
	oCTexture& t = Make();
	t.LoadDefault();
	EXPECT_TRUE(t.IsDefaultLoaded());
	ASSERT_EQ(t.GetSize(), oCUInt2(2, 2));
	// Grey where x + y is even, pink where it is odd; the two differ in all four channels, so
	// swapped corners would show.
	EXPECT_EQ(Pixel(t, 0, 0), oCColor4u(170, 170, 170, 170));
	EXPECT_EQ(Pixel(t, 1, 1), oCColor4u(170, 170, 170, 170));
	EXPECT_EQ(Pixel(t, 1, 0), oCColor4u(255, 0, 255, 0));
	EXPECT_EQ(Pixel(t, 0, 1), oCColor4u(255, 0, 255, 0));
	EXPECT_FALSE(t.OwnsPixels());
	EXPECT_EQ(oTestStr(t.DumpInfo()), "2x2 RGBA8 MIP=0") << "default content has no mips";
	void* const shared = t.GetRawPixels();
	t.Lock();
	// Asks for exactly the 2 x 2 x 4 bytes the shared block has; a larger request could not be met
	// by it.
	EXPECT_NE(t.GetOrAllocPixelsRawSize(16, 4), nullptr);
	EXPECT_EQ(t.GetRawPixels(), shared) << "large enough: the same block";
	t.Unlock();
	t.Unload(); // forgets the static block without freeing it (ASan would tell)
	EXPECT_EQ(t.GetRawPixels(), nullptr);
	EXPECT_FALSE(t.IsDefaultLoaded());
}

TEST_F(Texture, SizesRatiosAndVideoMemory)
{
	oCTexture& t = Make();
	t._SetDimensions(oCUInt2(256, 256));
	EXPECT_EQ(t.GetVideoMemorySize(), 262144u);
	t._SetMipsInstantiated(true);
	// Mips are counted as half of level 0: 262144 + 131072. A real chain adds about a third, so
	// this is an estimate on the high side.
	EXPECT_EQ(t.GetVideoMemorySize(), 393216u);
	t._SetDimensions(oCUInt2(4, 2));
	EXPECT_FLOAT_EQ(t.GetAspectRatio(), 2.f);
	EXPECT_FLOAT_EQ(t.GetDimensionsRatio(), 2.f);

	struct
	{
		unsigned m_uRequest;
		unsigned m_uKind;
		bool m_bNoMips, m_bGenerate, m_bWant;
		char const* m_szWhy;
	} const mips[] = {
		{0, oCTexture::KindTexture, false, true, true, "the generate flag"},
		{0, oCTexture::KindTexture, false, false, false, "generate off"},
		{0, oCTexture::KindRtColor, false, true, false, "render-target colour"},
		{0, oCTexture::KindRtDepth, false, true, false, "render-target depth"},
		{0, oCTexture::KindTexture, true, true, false, "no-mips flag"},
		{oCTexture::RqUi, oCTexture::KindTexture, false, true, false, "request bit 0x20"},
		{oCTexture::RqUiStretch, oCTexture::KindTexture, false, true, true, "0x81 clamps but allows mips"},
	};
	for (auto const& m : mips)
	{
		oCTexture& x = Make(m.m_uRequest);
		x.SetKind(oCTexture::EKind(m.m_uKind));
		x.SetNoMips(m.m_bNoMips);
		x.SetRtFlagGenerateMips(m.m_bGenerate);
		EXPECT_EQ(x._GetInstanciateMips(), m.m_bWant) << m.m_szWhy;
		// Bit 0x80 of the request decides the clamp: 0x81 has it and gives ClampToEdge, request 0
		// gives Repeat.
		EXPECT_EQ(x._GetUvClampModeForInstall(), (m.m_uRequest & 0x80) ? oSTextureUvClampMode::ClampToEdge : oSTextureUvClampMode::Repeat)
			<< m.m_szWhy;
	}
	EXPECT_EQ(oTestStr(oSTexturePbrUsage::GetLabel(5)), "AmbientOcclusion");
	EXPECT_TRUE(oSTexturePbrUsage::GetLabel(7).IsEmpty());
}

// Render targets' textures have no file: their kind names them.
TEST_F(Texture, AReferenceAsTextNamesItsKindOrItsPath)
{
	struct
	{
		int m_iKind; // -1: no texture
		char const* m_szText;
		char const* m_szWhy;
	} const rows[] = {
		{-1, "<null rsc ptr>", "a null reference"},
		{oCTexture::KindRtColor, "RT color", "a render target's colour"},
		{oCTexture::KindRtDepth, "RT depth", "a render target's depth"},
		{oCTexture::KindTexture, "", "made in code: the dynamic entry's empty path"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Stays null for the -1 row, which FormatRef has to accept.
		oCTResourcePtr<oCTexture> t;
		if (row.m_iKind >= 0)
		{
			t = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			t->SetKind(oCTexture::EKind(row.m_iKind));
		}
		EXPECT_EQ(oTestStr(oCTexture::FormatRef(t)), row.m_szText);
	}
}

TEST_F(Texture, AHeldSmallerBlockIsReplacedByOneOfTheAskedSize)
{
	oCTexture& t = Make();
	t.Lock();
	uint8_t* small = static_cast<uint8_t*>(t.GetOrAllocPixelsRawSize(8, 4));
	ASSERT_NE(small, nullptr);
	EXPECT_EQ(t.GetLockFlags(), unsigned(oCTexture::LockPixels));
	// Eight bytes are too few, so the block is replaced and small must not be used after this
	// call.
	uint8_t* big = static_cast<uint8_t*>(t.GetOrAllocPixelsRawSize(64, 4));
	ASSERT_NE(big, nullptr);
	EXPECT_EQ(t.GetLockedSize(), 64u) << "callers fill what they asked for";
	std::memset(big, 0, 64); // within the block: ASan checks
	EXPECT_EQ(t.GetOrAllocPixelsRawSize(16, 4), big) << "a larger block is kept";
	// The 64 bytes held do not help: this call works from the dimensions, and none were set.
	EXPECT_EQ(t.GetOrAllocPixelsRaw(4, 4), nullptr) << "no size yet: nothing to size a block by";
	t.Unlock();
}

TEST_F(Texture, PixelOperationsStayInsideBothBlocks)
{
	oCTexture& source = MakeFilled(3, 2);
	oCTexture& destination = MakeFilled(4, 4);
	struct
	{
		oCUInt2 m_oAt;
		// The part expected to arrive. At (2, 3) in the 4 x 4 destination, 4 - 2 = 2 columns and 4
		// - 3 = 1 row of the 3 x 2 source fit.
		uint32_t m_uColumns, m_uRows;
		char const* m_szWhy;
	} const blits[] = {
		{oCUInt2(0, 0), 3, 2, "inside"},
		{oCUInt2(2, 3), 2, 1, "clipped right and below"},
		{oCUInt2(4, 0), 0, 0, "past the right edge: nothing"},
		{oCUInt2(0, 9), 0, 0, "past the bottom: nothing"},
	};
	for (auto const& b : blits)
	{
		SCOPED_TRACE(b.m_szWhy);
		destination.Lock();
		// Wipes what the previous row copied, so a pixel outside the rectangle must read black. It
		// also raises LockPixels, which is why the flag is expected even where nothing is copied.
		destination.SetAllPixels(oColors::Black);
		destination.Blit(source, b.m_oAt);
		EXPECT_EQ(destination.GetLockFlags(), unsigned(oCTexture::LockPixels));
		destination.Unlock();
		for (uint32_t y = 0; y < 4; ++y)
			for (uint32_t x = 0; x < 4; ++x)
			{
				bool const inside = x >= b.m_oAt.m_uX && x < b.m_oAt.m_uX + b.m_uColumns && y >= b.m_oAt.m_uY && y < b.m_oAt.m_uY + b.m_uRows;
				EXPECT_EQ(Pixel(destination, x, y), inside ? Pixel(source, x - b.m_oAt.m_uX, y - b.m_oAt.m_uY) : oCColor4u::Black) << x << "," << y;
			}
	}

	oCTexture& copy = Make();
	copy.Lock();
	copy.SetDimensions(oCUInt2(3, 2));
	copy.Unlock();
	source.CopyTo(copy);
	EXPECT_EQ(std::memcmp(copy.GetRawPixels(), source.GetRawPixels(), 24), 0) << "same size: copied as is";
	oCTexture& half = Make();
	half.Lock();
	half.SetDimensions(oCUInt2(2, 1));
	half.Unlock();
	MakeFilled(4, 2).CopyTo(half);
	// The 2 x 2 square that becomes pixel 0 of the smaller texture is entries 0, 1, 4 and 5 of the
	// 4-wide source. Red averages 2.5, and going through Lerp4 leaves the rounding to the library.
	oCColor4u mean;
	mean.Lerp4(oCColor4u(0, 0, 0, 255), oCColor4u(1, 2, 3, 255), oCColor4u(4, 8, 12, 255), oCColor4u(5, 10, 15, 255), 0.5f, 0.5f);
	EXPECT_EQ(Pixel(half, 0, 0), mean) << "another size: resized";

	copy.Lock();
	copy.SetPixelsColor(oCColor(1.f, 0.f, 0.f, 0.f));
	EXPECT_EQ(Pixel(copy, 2, 1), oCColor4u(255, 0, 0, 255)) << "alpha kept";
	copy.Desaturate();
	EXPECT_EQ(Pixel(copy, 2, 1), oCColor4u(54, 54, 54, 255)) << "18 * 255 / 85";
	copy.Unlock();

	oCTexture& read = Make();
	// Sized but without pixels: the read back has to make the 16-byte block itself.
	read._SetDimensions(oCUInt2(2, 2));
	ASSERT_TRUE(read.RetreiveFromVideoMemory());
	EXPECT_EQ(Pixel(read, 1, 1), oCColor4u(0x5A, 0x5A, 0x5A, 0x5A));
}

TEST_F(Texture, ACopiedMipOwnsItsOwnBlock)
{
	oIMetaClass const* meta = oCTRegisterClass<oCTextureMip>::MetaClass();
	ASSERT_NE(meta, nullptr);
	oCTextureMip mip(4);
	std::memset(mip.m_pData, 9, 4);
	{
		// The scope ends before mip is used again below, so a block shared by the copies would be
		// freed while mip still points to it.
		oCTextureMip copy(mip);
		EXPECT_NE(copy.m_pData, mip.m_pData);
		EXPECT_EQ(static_cast<uint8_t*>(copy.m_pData)[3], 9);
		oCTextureMip assigned;
		assigned = copy;
		EXPECT_NE(assigned.m_pData, copy.m_pData);
	} // two frees of one block would show here
	oCTVector<oCTextureMip> mips;
	mips.Add() = mip;
	oCTVector<oCTextureMip> const again(mips);
	EXPECT_NE(again[0].m_pData, mips[0].m_pData);
}

TEST_F(Texture, AFailedCookedReadLeavesTheLibraryTextureAsItWas)
{
	oCTestTempDir dir;
	ASSERT_FALSE(dir.Path().empty());
	oCTexture& source = MakeFilled(2, 2);
	std::string good;
	ASSERT_TRUE(ShaderTestSave(source, true, good));
	ASSERT_TRUE(dir.Write("good.ob", good));
	ASSERT_TRUE(dir.Write("cut.ob", good.substr(0, good.size() - 9)));

	// Gets a size different from the good file, so a successful load can be told from the old
	// content.
	oCTexture& t = MakeFilled(1, 1);
	void* const pixels = t.GetRawPixels();
	EXPECT_FALSE(t.LoadFromCooking(oCTStr<char>(dir.File("cut.ob").c_str())));
	EXPECT_FALSE(t.LoadFromCooking(oCTStr<char>(dir.File("missing.ob").c_str())));
	EXPECT_EQ(t.GetRawPixels(), pixels) << "the former content stands";
	// The one reference is the one in m_aTextures; a rebuilt object would have lost this count and
	// the library link.
	EXPECT_EQ(t.GetRefCountObject().GetRefCount(), 1u) << "the library's bookkeeping is untouched";
	EXPECT_EQ(t.GetLibrary(), &g_oTextureLibrary);
	ASSERT_TRUE(t.LoadFromCooking(oCTStr<char>(dir.File("good.ob").c_str())));
	EXPECT_EQ(t.GetSize(), oCUInt2(2, 2));
	EXPECT_EQ(std::memcmp(t.GetRawPixels(), source.GetRawPixels(), 16), 0);
}

TEST_F(Texture, TheCookedCheckerHoldsItsPixelsAndHalvedMips)
{
	// TarnResources/Textures/Checker.png, cooked by the build: pixel (x, y) =
	// (32x, 64y, 255 - 32x, 255 when x + y is even else 128), gamma 2.2.
	oCTexture t;
	ASSERT_TRUE(t.LoadFromCooking(oCTStrLiteral<char>(TARN_RESOURCES "/_Cooking/Textures/Checker.png.Texture.gen")));
	ASSERT_EQ(t.GetSize(), oCUInt2(8, 4));
	EXPECT_EQ(t.GetPixelFormat(), F::RGBA8);
	EXPECT_TRUE(t.IsSRGB()) << "its gAMA chunk says 2.2";
	oCImage level;
	level.SetSize(oCUInt2(8, 4));
	for (uint32_t y = 0; y < 4; ++y)
		for (uint32_t x = 0; x < 8; ++x)
		{
			level.At(x, y) = oCColor4u(uint8_t(32 * x), uint8_t(64 * y), uint8_t(255 - 32 * x), (x + y) % 2 ? 128 : 255);
			EXPECT_EQ(Pixel(t, x, y), level.At(x, y)) << x << "," << y;
		}
	ASSERT_EQ(t.GetMips().GetLength(), 2u) << "4 x 2 and 2 x 1; 1 x 0 is not made";
	for (oCTextureMip const& mip : t.GetMips())
	{
		oCImage half;
		// Each mip is made from the level before it, not from the full image: 8 x 4 gives 4 x 2,
		// then 2 x 1. The copy at the end of the loop feeds the next pass.
		half.ResizeFrom(level, oCUInt2(level.GetWidth() / 2, level.GetHeight() / 2));
		ASSERT_EQ(mip.m_uSize, half.GetWidth() * half.GetHeight() * 4);
		EXPECT_EQ(std::memcmp(mip.m_pData, half.GetData(), mip.m_uSize), 0);
		level.CopyFrom(half);
	}
}

TEST_F(Texture, ACorruptCookedTextureGivesTheDefaultContent)
{
	oCTestTempDir dir;
	ASSERT_FALSE(dir.Path().empty());
	ASSERT_TRUE(dir.MakeFolder("Tex") && dir.MakeFolder("_Cooking/Tex"));
	// The sources just have to exist; their content is no image, and the pixels come from the
	// cooked files.
	ASSERT_TRUE(dir.Write("Tex/good.png", "png") && dir.Write("Tex/bad.png", "png"));
	std::string good;
	ASSERT_TRUE(ShaderTestSave(MakeFilled(2, 2), true, good));
	ASSERT_TRUE(dir.Write("_Cooking/Tex/good.png.Texture.gen", good));
	ASSERT_TRUE(dir.Write("_Cooking/Tex/bad.png.Texture.gen", good.substr(0, good.size() / 2)));
	// The manager needs its root and a finished scan before a path can be requested.
	g_oArchiveManager.Init(oCTStr<char>(dir.Path().c_str()));
	ASSERT_TRUE(g_oArchiveManager.ScanSources());
	{
		oCTResourcePtr<oCTexture> ok = oCTexture::Request(oCResourceRef(oCTStrLiteral<char>("Tex"), oCTStrLiteral<char>("good.png")), oCRscRequest(1));
		oCTResourcePtr<oCTexture> bad = oCTexture::Request(oCResourceRef(oCTStrLiteral<char>("Tex"), oCTStrLiteral<char>("bad.png")), oCRscRequest(1));
		ASSERT_TRUE(ok.Get() && bad.Get());
		EXPECT_FALSE(ok->IsDefaultLoaded());
		EXPECT_EQ(ok->GetSize(), oCUInt2(2, 2));
		EXPECT_TRUE(bad->IsDefaultLoaded()) << "the cut file stands for the pink and grey check";
		EXPECT_EQ(oTestStr(bad->DumpInfo()), "2x2 RGBA8 MIP=0");
		EXPECT_EQ(oTestStr(oCTexture::FormatRef(ok)), "good.png") << "a file texture is named by its path id";
	}
	// TearDown does this as well, but here it must come before the archive manager shuts down.
	m_aTextures.clear();
	g_oTextureLibrary.Clear();
	g_oArchiveManager.ShutDown();
}
