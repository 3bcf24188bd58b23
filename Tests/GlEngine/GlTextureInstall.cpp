/*
 * Installs textures, cube maps and tanks through the render module on a test context, then asks GL
 * itself what it holds: formats, filters, level sizes and pixels. A test fills a texture between
 * Lock and Unlock, installs it and compares the texture's own record with GL's answers; a second
 * install shows which changes cost an upload. The counters in g_oGl are reset just before the call
 * under test, so they leave out the set-up. The fixtures hold the resources until TearDown, which
 * uninstalls them before the base fixture's TearDown runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GlEngine/oGlBuffer.h"
#include "GlEngine/oGlRenderModule.h"
#include "Render/Draw/oParticleBillboards.h"
#include "Render/Trails/oTrailTank.h"
#include "Render/Materials/oTexture.h"
#include "Support/GlTestContext.h"
#include "Support/TestGraphicLibraries.h"

namespace
{
	// Textures made here go to InstallTexture directly, so TearDown has to uninstall them by hand.
	// g_bLowMemoryGPU is a global that outlives the test, hence its reset on both sides: an ASSERT
	// that leaves a test early cannot pass the low-memory setting on.
	class GlTextureInstall : public GlContextTest
	{
	protected:
		void SetUp() override
		{
			GlContextTest::SetUp();
			// A fatal failure in the base SetUp returns from that function alone, so it has to be
			// asked for here before the module is initialised.
			if (HasFatalFailure()) return;
			m_oModule.InitializeModule();
			g_bLowMemoryGPU = false;
		}
		void TearDown() override
		{
			g_bLowMemoryGPU = false;
			// GoogleTest runs TearDown even after a fatal failure in SetUp, when there may be no
			// window. The loop also passes textures whose install was refused and whose m_pApiData
			// is null.
			if (m_pWindow)
			{
				// Installed here directly, not through the resource: uninstall likewise.
				for (oCTResourcePtr<oCTexture>& t : m_vTextures) m_oModule.UninstallTexture(*t);
				// The handles are dropped before the flush, so that the libraries find these
				// textures released.
				m_vTextures.clear();
				oFlushGraphicLibraries();
				g_oCCubeMapTextureLibrary.Clear();
			}
			GlContextTest::TearDown();
		}

		// A texture not yet installed, its lock flags naming everything set:
		// pixels of the given byte count (0: none), format, size.
		oCTexture& Make(oSTexturePixelFormat::Type format, unsigned w, unsigned h, uint64_t bytes, unsigned request = 0)
		{
			m_vTextures.push_back(oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(request)));
			// This refers to the texture and not to the vector's element, so it stays good when a
			// later Make grows the vector; some tests hold two or three of them at once.
			oCTexture& t = *m_vTextures.back();
			t.Lock();
			t.SetPixelFormat(format);
			t.SetDimensions(oCUInt2(w, h));
			if (bytes != 0)
			{
				unsigned char* p = static_cast<unsigned char*>(t.GetOrAllocPixelsRawSize(bytes, 16));
				// Neighbouring bytes differ and the pattern wraps at 256: byte 36 is 252, byte 37
				// is 259 - 256 = 3.
				for (uint64_t i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(i * 7);
			}
			t.Unlock();
			return t;
		}

		// Needs an installed texture: m_pApiData is dereferenced, and it is null after a refused
		// install. The same holds for Param, Level and Border, which get the name here.
		static GLuint Name(oCTexture const& t) { return static_cast<oCGlTexture const*>(t.m_pApiData)->m_uName; }
		GLint Param(oCTexture const& t, GLenum name)
		{
			// A failed GL query leaves its output alone, so -7 would show up in the comparison
			// instead of a plausible value. Level and Border start from -7 for the same reason.
			GLint v = -7;
			g_oGl.BindTexture(GL_TEXTURE_2D, Name(t));
			g_oGl.GetTexParameteriv(GL_TEXTURE_2D, name, &v);
			// Nothing is left bound on the active unit, so a query between two installs does not
			// hand the next one a bound texture.
			g_oGl.BindTexture(GL_TEXTURE_2D, 0);
			return v;
		}
		GLint Level(oCTexture const& t, GLint level, GLenum name)
		{
			GLint v = -7;
			g_oGl.BindTexture(GL_TEXTURE_2D, Name(t));
			g_oGl.GetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &v);
			g_oGl.BindTexture(GL_TEXTURE_2D, 0);
			return v;
		}
		std::vector<float> Border(oCTexture const& t)
		{
			std::vector<float> v(4, -7.f);
			g_oGl.BindTexture(GL_TEXTURE_2D, Name(t));
			g_oGl.GetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, v.data());
			g_oGl.BindTexture(GL_TEXTURE_2D, 0);
			return v;
		}

		oIGlRenderModule m_oModule;
		// Owns what Make returns by reference; clearing it ends the use of those references.
		std::vector<oCTResourcePtr<oCTexture>> m_vTextures;
	};

	// Compared exactly with what GL returns, which works because 0 and 1 have exact float forms.
	std::vector<float> const c_afWhite = {1.f, 1.f, 1.f, 1.f};
	std::vector<float> const c_afClear = {0.f, 0.f, 0.f, 0.f};
}

// Each row is one fresh texture, installed once. The row's text is added to each message, since
// the line number alone would not tell which row failed.
TEST_F(GlTextureInstall, EveryFormatRowGivesItsInternalFormatFiltersAndWraps)
{
	struct
	{
		oSTexturePixelFormat::Type m_eFormat;
		bool m_bSrgb;
		unsigned m_uBytesPerTexel; // 0: no data (a compressed row gives its block bytes)
		oSTextureUvClampMode::Type m_eClamp;
		GLint m_iInternal, m_iMin, m_iMag, m_iWrap;
		std::vector<float> m_afBorder;
		bool m_bMips;
		char const* m_szWhy;
	} const rows[] = {
		{oSTexturePixelFormat::RGBA8, false, 4, oSTextureUvClampMode::Repeat, GL_RGBA8, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT,
			c_afClear, true, "RGBA8 with generated mips, repeat"},
		{oSTexturePixelFormat::RGBA8, true, 4, oSTextureUvClampMode::ClampToWhiteBorder, GL_SRGB8_ALPHA8, GL_LINEAR_MIPMAP_LINEAR,
			GL_LINEAR, GL_CLAMP_TO_BORDER, c_afWhite, true, "the sRGB column, white border"},
		{oSTexturePixelFormat::R8, false, 1, oSTextureUvClampMode::ClampToTransparentBorder, GL_RED, GL_LINEAR, GL_LINEAR,
			GL_CLAMP_TO_BORDER, c_afClear, false, "one byte a texel, odd width: unpack alignment 1"},
		{oSTexturePixelFormat::DepthFloat32, false, 4, oSTextureUvClampMode::ClampToEdge, GL_DEPTH_COMPONENT32F, GL_NEAREST, GL_NEAREST,
			GL_CLAMP_TO_EDGE, c_afClear, false, "32-bit float depth as the pixel-format table says, not 24"},
		{oSTexturePixelFormat::Depth, false, 0, oSTextureUvClampMode::ClampToWhiteBorder, GL_DEPTH_COMPONENT24, GL_NEAREST, GL_NEAREST,
			GL_CLAMP_TO_BORDER, c_afWhite, false, "the first depth try succeeds"},
		{oSTexturePixelFormat::Depth, false, 0, oSTextureUvClampMode::ClampToEdge, GL_DEPTH_COMPONENT24, GL_NEAREST, GL_NEAREST,
			GL_CLAMP_TO_EDGE, c_afWhite, false, "a render-target depth texture: the clamp step follows the row's border"},
		{oSTexturePixelFormat::DXT1, false, 1, oSTextureUvClampMode::Repeat, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_LINEAR_MIPMAP_LINEAR,
			GL_LINEAR, GL_REPEAT, c_afClear, true, "DXT1 blocks, generated mips"},
		{oSTexturePixelFormat::DXT5, true, 1, oSTextureUvClampMode::Repeat, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT,
			GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT, c_afClear, true, "DXT5 in its sRGB form"},
		{oSTexturePixelFormat::RGBA16, false, 0, oSTextureUvClampMode::Repeat, GL_RGBA16, GL_LINEAR, GL_LINEAR, GL_REPEAT, c_afClear,
			false, "storage only, no mips"},
		{oSTexturePixelFormat::RGBA16F, false, 0, oSTextureUvClampMode::ClampToEdge, GL_RGBA16F, GL_LINEAR, GL_LINEAR,
			GL_CLAMP_TO_EDGE, c_afClear, false, "half floats, storage only"},
		{oSTexturePixelFormat::RGBA12, false, 0, oSTextureUvClampMode::Repeat, GL_RGBA12, GL_LINEAR, GL_LINEAR, GL_REPEAT, c_afClear,
			false, "storage only"},
		{oSTexturePixelFormat::Depth16, false, 2, oSTextureUvClampMode::ClampToEdge, GL_DEPTH_COMPONENT16, GL_NEAREST, GL_NEAREST,
			GL_CLAMP_TO_EDGE, c_afClear, false, "16-bit depth with data, odd width: rows not padded"},
	};
	for (auto const& r : rows)
	{
		// The odd width catches a wrong unpack alignment. R8 rows are 13 bytes and Depth16 rows
		// 26; under GL's default alignment of 4 they would be read as 16 and 28 bytes, which
		// shears the image and runs past the buffer.
		unsigned const w = 13, h = 8;
		// For DXT rows the table's 1 merely says that there is data. 13 x 8 texels are 4 x 2
		// blocks, so DXT1 takes 4 * 2 * 8 = 64 bytes and DXT5 takes 128, while RGBA8 takes 13 * 8
		// * 4 = 416.
		uint64_t const bytes = r.m_uBytesPerTexel == 0 ? 0
							   : r.m_eFormat == oSTexturePixelFormat::DXT1 || r.m_eFormat == oSTexturePixelFormat::DXT5
								   ? oSTexturePixelFormat::GetLevelByteSize(r.m_eFormat, w, h)
								   : uint64_t(w) * h * r.m_uBytesPerTexel;
		oCTexture& t = Make(r.m_eFormat, w, h, bytes);
		// Make has already unlocked the texture; this second lock adds the sRGB flag and the clamp
		// mode before the first install, which therefore sees them all.
		t.Lock();
		t.SetSRGB(r.m_bSrgb);
		t.SetUvClampMode(r.m_eClamp);
		t.Unlock();
		ASSERT_TRUE(m_oModule.InstallTexture(t)) << r.m_szWhy;
		EXPECT_EQ(Level(t, 0, GL_TEXTURE_INTERNAL_FORMAT), r.m_iInternal) << r.m_szWhy;
		EXPECT_EQ(Level(t, 0, GL_TEXTURE_WIDTH), GLint(w)) << r.m_szWhy;
		EXPECT_EQ(Param(t, GL_TEXTURE_MIN_FILTER), r.m_iMin) << r.m_szWhy;
		EXPECT_EQ(Param(t, GL_TEXTURE_MAG_FILTER), r.m_iMag) << r.m_szWhy;
		EXPECT_EQ(Param(t, GL_TEXTURE_WRAP_S), r.m_iWrap) << r.m_szWhy;
		EXPECT_EQ(Param(t, GL_TEXTURE_WRAP_T), r.m_iWrap) << r.m_szWhy;
		// The border colour matters to sampling just in this wrap mode, so the border given in the
		// other rows is not compared.
		if (r.m_iWrap == GL_CLAMP_TO_BORDER)
		{
			EXPECT_EQ(Border(t), r.m_afBorder) << r.m_szWhy;
		}
		EXPECT_EQ(t.GetMipsInstantiated(), r.m_bMips) << r.m_szWhy;
		// Starts at GL's own default of 0, so neither a failed query nor a bias left unset can
		// pass for -1.
		GLfloat bias = 0.f;
		g_oGl.BindTexture(GL_TEXTURE_2D, Name(t));
		g_oGl.GetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, &bias);
		g_oGl.BindTexture(GL_TEXTURE_2D, 0);
		EXPECT_EQ(bias, -1.f) << r.m_szWhy;
	}
}

TEST_F(GlTextureInstall, FormatsWithoutARowFailAndLeaveNoTexture)
{
	for (oSTexturePixelFormat::Type format : {oSTexturePixelFormat::GNF, oSTexturePixelFormat::RGB16F, oSTexturePixelFormat::ETC1,
			 oSTexturePixelFormat::ASTC_UNORM_4x4, oSTexturePixelFormat::BC4_UNORM})
	{
		oCTexture& t = Make(format, 8, 8, 0);
		g_oGl.ResetCounts();
		EXPECT_FALSE(m_oModule.InstallTexture(t)) << oSTexturePixelFormat::GetName(format).GetPtr();
		EXPECT_EQ(t.m_pApiData, nullptr);
		// Equal counts show that no GL name outlives the refusal; they would also be equal if the
		// format were refused before a name was made.
		EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eGenTextures), g_oGl.GetCount(oCGlFunctions::eDeleteTextures)) << "made and dropped";
	}
}

TEST_F(GlTextureInstall, StoredMipsGeneratedMipsAndLowMemory)
{
	struct
	{
		// Levels stored below level 0, which Make fills separately.
		unsigned m_uStored;
		bool m_bLowMemory;
		// 1000 is GL's initial GL_TEXTURE_MAX_LEVEL. With three stored levels the limit has to be
		// 3, as a mipmap filter needs every level up to the limit to be present.
		GLint m_iMaxLevel;
		// Uploads count level 0 too: three stored levels give 1 + 3 = 4 calls.
		uint64_t m_uGenerate, m_uTexImage;
		GLint m_iMin;
		char const* m_szWhy;
	} const rows[] = {
		{3, false, 3, 0, 4, GL_LINEAR_MIPMAP_LINEAR, "three stored levels: uploaded, none generated"},
		{0, false, 1000, 1, 1, GL_LINEAR_MIPMAP_LINEAR, "no stored level: GL generates them"},
		{3, true, 1000, 0, 1, GL_LINEAR, "low video memory: no mip made or uploaded"},
	};
	for (auto const& r : rows)
	{
		g_bLowMemoryGPU = r.m_bLowMemory;
		oCTexture& t = Make(oSTexturePixelFormat::RGBA8, 8, 4, 8 * 4 * 4);
		unsigned w = 8, h = 4;
		for (unsigned l = 0; l < r.m_uStored; ++l)
		{
			// From 8 x 4 this gives 4 x 2, 2 x 1 and 1 x 1; in the last step the height 1 / 2 is 0
			// and is held at 1. The levels take 32, 8 and 4 bytes.
			w = w / 2 ? w / 2 : 1, h = h / 2 ? h / 2 : 1;
			oCTextureMip& mip = t.GrabMips().Add();
			mip = oCTextureMip(w * h * 4);
			// Each level gets its own fill, 0x10, 0x20 and 0x30, so that a level uploaded in
			// another's place can be told apart.
			std::memset(mip.m_pData, int(0x10 * (l + 1)), mip.m_uSize);
		}
		g_oGl.ResetCounts();
		ASSERT_TRUE(m_oModule.InstallTexture(t)) << r.m_szWhy;
		EXPECT_EQ(Param(t, GL_TEXTURE_MAX_LEVEL), r.m_iMaxLevel) << r.m_szWhy;
		EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eGenerateMipmap), r.m_uGenerate) << r.m_szWhy;
		EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eTexImage2D), r.m_uTexImage) << r.m_szWhy;
		EXPECT_EQ(Param(t, GL_TEXTURE_MIN_FILTER), r.m_iMin) << r.m_szWhy;
		// Stored and generated mips both count as instantiated; low memory leaves the flag false.
		EXPECT_EQ(t.GetMipsInstantiated(), !r.m_bLowMemory) << r.m_szWhy;
		EXPECT_EQ(t.GetAppliedAnisotropy(), 1.f) << r.m_szWhy;
		if (r.m_uStored == 3 && !r.m_bLowMemory)
		{
			// Level 3 of an 8x4 texture is 1x1 (a side stops at 1, never 0).
			EXPECT_EQ(Level(t, 3, GL_TEXTURE_WIDTH), 1);
			EXPECT_EQ(Level(t, 3, GL_TEXTURE_HEIGHT), 1);
			// Level 1 is 4 x 2 RGBA, 32 bytes, and holds the fill of the first stored mip. The
			// array starts at zero, so the first and last byte together show that the read reached
			// both ends of it.
			unsigned char level1[4 * 2 * 4] = {};
			g_oGl.BindTexture(GL_TEXTURE_2D, Name(t));
			g_oGl.GetTexImage(GL_TEXTURE_2D, 1, GL_RGBA, GL_UNSIGNED_BYTE, level1);
			g_oGl.BindTexture(GL_TEXTURE_2D, 0);
			EXPECT_EQ(level1[0], 0x10);
			EXPECT_EQ(level1[sizeof(level1) - 1], 0x10);
		}
	}
}

TEST_F(GlTextureInstall, MaximumAnisotropyWhenTheRequestAsksForIt)
{
	if (!glHasAnisotropic()) GTEST_SKIP() << "no anisotropic filtering";
	GLfloat most = 0.f;
	g_oGl.GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
	oCTexture& t = Make(oSTexturePixelFormat::RGBA8, 4, 4, 64, oCTexture::c_uRqMaxAnisotropy);
	ASSERT_TRUE(m_oModule.InstallTexture(t));
	// The texture's record and the GL parameter are checked apart, as either could be right
	// without the other.
	EXPECT_EQ(t.GetAppliedAnisotropy(), most);
	GLfloat set = 0.f;
	g_oGl.BindTexture(GL_TEXTURE_2D, Name(t));
	g_oGl.GetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &set);
	g_oGl.BindTexture(GL_TEXTURE_2D, 0);
	EXPECT_EQ(set, most);
}

// One texture runs through the whole test and each step starts from the state the last one left,
// so the steps cannot be reordered.
TEST_F(GlTextureInstall, FilterModesAndReinstalls)
{
	oCTexture& t = Make(oSTexturePixelFormat::RGBA8, 4, 4, 64);
	ASSERT_TRUE(m_oModule.InstallTexture(t));
	// The rows depend on their order: the second and third expect GL_NEAREST magnification because
	// the first set it and neither of them replaces it.
	struct
	{
		oSTextureFilterMode::Type m_eMin, m_eMag;
		GLint m_iMin, m_iMag;
		char const* m_szWhy;
	} const rows[] = {
		{oSTextureFilterMode::Nearest, oSTextureFilterMode::Nearest, GL_NEAREST, GL_NEAREST, "both nearest"},
		{oSTextureFilterMode::Linear, oSTextureFilterMode::Default, GL_LINEAR, GL_NEAREST, "mode 0 leaves the magnification"},
		{oSTextureFilterMode::Default, oSTextureFilterMode::Trilinear, GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST,
			"trilinear magnification sets the minification"},
	};
	for (auto const& r : rows)
	{
		t.Lock();
		t.SetFilterMode(r.m_eMin, r.m_eMag);
		t.Unlock();
		g_oGl.ResetCounts();
		ASSERT_TRUE(m_oModule.InstallTexture(t));
		EXPECT_EQ(Param(t, GL_TEXTURE_MIN_FILTER), r.m_iMin) << r.m_szWhy;
		EXPECT_EQ(Param(t, GL_TEXTURE_MAG_FILTER), r.m_iMag) << r.m_szWhy;
		// The sum covers both ways of uploading a level; a change of filter may use neither.
		EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eTexImage2D) + g_oGl.GetCount(oCGlFunctions::eTexSubImage2D), 0u) << "no content change";
	}

	// Only the pixels changed: the level is updated in place.
	t.Lock();
	t.SetAllPixels(oCColor(1.f, 0.f, 0.f, 1.f));
	t.Unlock();
	g_oGl.ResetCounts();
	ASSERT_TRUE(m_oModule.InstallTexture(t));
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eTexSubImage2D), 1u);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eTexImage2D), 0u);
	unsigned char pixel[4 * 16] = {};
	ASSERT_TRUE(m_oModule.GetTextureBufferFromVideoMemory(t, pixel, oCUInt2(4, 4)));
	// Widened to int so that a failure prints numbers instead of characters.
	EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2], pixel[3]}), (std::vector<int>{255, 0, 0, 255}));
	// A new size re-specifies level 0 under the same name.
	GLuint const name = Name(t);
	t.Lock();
	// 8 x 2 has the same 16 texels as 4 x 4, so an equal texel count must not be taken for an
	// unchanged size.
	t.SetDimensions(oCUInt2(8, 2));
	t.Unlock();
	g_oGl.ResetCounts();
	ASSERT_TRUE(m_oModule.InstallTexture(t));
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eTexImage2D), 1u);
	EXPECT_EQ(Name(t), name);
	EXPECT_EQ(Level(t, 0, GL_TEXTURE_WIDTH), 8);
	// A new format makes a new GL texture.
	t.Lock();
	t.SetPixelFormat(oSTexturePixelFormat::RGBA16F);
	t.Unlock();
	ASSERT_TRUE(m_oModule.InstallTexture(t));
	// The format is compared and not the name, because GL may give a deleted texture's name out
	// again.
	EXPECT_EQ(Level(t, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA16F);
}

TEST_F(GlTextureInstall, TheSizeLimitAndFailedUploads)
{
	m_oModule._SetMaxTextureSize(2048);
	oCTexture& big = Make(oSTexturePixelFormat::RGBA8, 4096, 4096, 0);
	g_oGl.ResetCounts();
	EXPECT_FALSE(m_oModule.InstallTexture(big));
	// Has to come before any Param or Level call, since those go through g_oGl as well.
	EXPECT_EQ(g_oGl.GetTotalCount(), 0u) << "refused before any GL call";
	EXPECT_EQ(big.m_pApiData, nullptr);

	// An installed texture whose new format comes with a size past the
	// limit: its GL texture is dropped and stays dropped.
	oCTexture& t = Make(oSTexturePixelFormat::RGBA8, 4, 4, 64);
	ASSERT_TRUE(m_oModule.InstallTexture(t));
	t.Lock();
	t.SetPixelFormat(oSTexturePixelFormat::R8);
	// Format and size change under one lock: the new format makes the old GL texture useless, and
	// 4096 is over the limit of 2048, so no new one takes its place.
	t.SetDimensions(oCUInt2(4096, 16));
	t.Unlock();
	EXPECT_FALSE(m_oModule.InstallTexture(t));
	EXPECT_EQ(t.m_pApiData, nullptr);

	// Past what GL itself takes (no limit of ours): the upload's error
	// fails the install and its texture is deleted.
	m_oModule._SetMaxTextureSize(0);
	GLint const glLimit = GetInt(GL_MAX_TEXTURE_SIZE);
	// Twice GL's own limit in width and 1 in height, without pixels, so the refusal costs no large
	// buffer.
	oCTexture& huge = Make(oSTexturePixelFormat::RGBA8, unsigned(glLimit) * 2, 1, 0);
	g_oGl.ResetCounts();
	EXPECT_FALSE(m_oModule.InstallTexture(huge));
	EXPECT_EQ(huge.m_pApiData, nullptr);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDeleteTextures), 1u);
	DrainGlErrors(); // the debug output saw the refused upload
}

TEST_F(GlTextureInstall, AStaleErrorDoesNotFailAnUnrelatedTexture)
{
	// GL keeps an error until it is read, so an install that looks for errors after its upload
	// must not take this one for its own.
	g_oGl.Enable(0x7FFF); // GL_INVALID_ENUM, left pending
	oCTexture& t = Make(oSTexturePixelFormat::RGBA8, 2, 2, 16);
	EXPECT_TRUE(m_oModule.InstallTexture(t));
	EXPECT_NE(t.m_pApiData, nullptr);
	DrainGlErrors();
}

// Blocks are counted by rounding each side up: 5 x 3 texels are 2 x 1 blocks of 8 bytes, 16 in
// all. Counting half a byte a texel would give 7.5.
TEST_F(GlTextureInstall, Dxt1OfFiveByThreeUploadsSixteenBytes)
{
	oCTexture& t = Make(oSTexturePixelFormat::DXT1, 5, 3, 16);
	ASSERT_TRUE(m_oModule.InstallTexture(t));
	EXPECT_EQ(Level(t, 0, GL_TEXTURE_COMPRESSED_IMAGE_SIZE), 16);
}

namespace
{
	// Adds one cube map to the texture fixture. Its faces are textures that are not installed
	// themselves and are not kept in m_vTextures.
	class GlCubeMapInstall : public GlTextureInstall
	{
	protected:
		oCTResourcePtr<oCTexture> Face(oSTexturePixelFormat::Type format, unsigned side, bool pixels)
		{
			// The RAM copy is requested because the cube map's install takes the face's pixels
			// from the texture, which has no GL texture of its own here.
			oCTResourcePtr<oCTexture> t = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(oCTexture::c_uRqKeepRamCopy));
			t->Lock();
			t->SetPixelFormat(format);
			t->SetDimensions(oCUInt2(side, side));
			if (pixels) t->SetAllPixels(oCColor(0.f, 0.f, 1.f, 1.f));
			t->Unlock();
			return t;
		}
		// Replaces the fixture's handle, so the cube of the row before must be uninstalled or
		// refused by then.
		oCCubeMapTexture& Cube()
		{
			m_pCube = oCCubeMapTexture::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			return *m_pCube;
		}
		void TearDown() override
		{
			// Covers a test that stopped at an ASSERT with its cube still installed. It runs
			// before the base TearDown, which clears the cube map library.
			if (m_pCube.Get() && m_pCube->m_pApiData) m_oModule.UninstallCubeMapTexture(*m_pCube);
			m_pCube = nullptr;
			GlTextureInstall::TearDown();
		}
		oCTResourcePtr<oCCubeMapTexture> m_pCube;
	};
}

TEST_F(GlCubeMapInstall, SixFacesThreeFacesAndRefusedFaces)
{
	struct
	{
		unsigned m_uFaces; // faces 0..n-1 present
		int m_iBadFace;    // -1: none
		oSTexturePixelFormat::Type m_eBad;
		bool m_bBadHasPixels;
		unsigned m_uBadSide;
		bool m_bInstalls;
		char const* m_szWhy;
	} const rows[] = {
		{6, -1, oSTexturePixelFormat::RGBA8, true, 8, true, "all six RGBA8 faces"},
		{3, -1, oSTexturePixelFormat::RGBA8, true, 8, true, "three faces: the others stay unspecified"},
		{6, 4, oSTexturePixelFormat::R8, true, 8, false, "a face of another format"},
		{6, 2, oSTexturePixelFormat::RGBA8, false, 8, false, "a face without pixels"},
		{6, 5, oSTexturePixelFormat::RGBA8, true, 4, false, "a face of another size"},
	};
	for (auto const& r : rows)
	{
		oCCubeMapTexture& cube = Cube();
		// Faces from m_uFaces on are not set at all; the bad face differs from the good ones in a
		// single property per row.
		for (unsigned i = 0; i < r.m_uFaces; ++i)
			cube.SetFace(i, int(i) == r.m_iBadFace ? Face(r.m_eBad, r.m_uBadSide, r.m_bBadHasPixels) : Face(oSTexturePixelFormat::RGBA8, 8, true));
		g_oGl.ResetCounts();
		EXPECT_EQ(m_oModule.InstallCubeMapTexture(cube), r.m_bInstalls) << r.m_szWhy;
		DrainGlErrors();
		if (!r.m_bInstalls)
		{
			EXPECT_EQ(cube.m_pApiData, nullptr) << r.m_szWhy;
			// One deletion means that the cube's GL name had been made before the face was
			// refused.
			EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDeleteTextures), 1u) << r.m_szWhy << ": no GL texture kept";
			continue;
		}
		ASSERT_NE(cube.m_pApiData, nullptr);
		// Stays bound for the queries below, which address the cube map target, until it is
		// unbound after the filter check.
		static_cast<oCGlCubeMapTexture*>(cube.m_pApiData)->Bind();
		GLint v = 0;
		g_oGl.GetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, GL_TEXTURE_WIDTH, &v);
		EXPECT_EQ(v, 8) << r.m_szWhy;
		g_oGl.GetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 0, GL_TEXTURE_WIDTH, &v);
		// GL reports width 0 for a level that was not specified, which is how a missing face
		// shows.
		EXPECT_EQ(v, r.m_uFaces == 6 ? 8 : 0) << r.m_szWhy;
		for (GLenum p : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
		{
			g_oGl.GetTexParameteriv(GL_TEXTURE_CUBE_MAP, p, &v);
			EXPECT_EQ(v, GL_CLAMP_TO_EDGE) << r.m_szWhy;
		}
		g_oGl.GetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &v);
		EXPECT_EQ(v, GL_LINEAR) << r.m_szWhy;
		g_oGl.BindTexture(GL_TEXTURE_CUBE_MAP, 0);
		GLuint const name = static_cast<oCGlCubeMapTexture*>(cube.m_pApiData)->m_uName;
		// Installing again replaces the GL cube map.
		ASSERT_TRUE(m_oModule.InstallCubeMapTexture(cube));
		// Passes only if the new cube map has another name than the old, deleted one.
		EXPECT_EQ(g_oGl.IsTexture(name), GL_FALSE) << r.m_szWhy;
		EXPECT_TRUE(m_oModule.UninstallCubeMapTexture(cube));
		EXPECT_EQ(cube.m_pApiData, nullptr);
	}
}

TEST_F(GlTextureInstall, TanksGetTheirGlTankAndForgetItsBuffersAfterALostContext)
{
	oCParticleTank particles;
	oCTrailTank trail;
	EXPECT_TRUE(m_oModule.InstallParticleTank(particles));
	EXPECT_TRUE(m_oModule.InstallTrailTank(trail));
	ASSERT_NE(particles.m_pApiData, nullptr);
	ASSERT_NE(trail.m_pApiData, nullptr);
	// Filling a vertex buffer gives each tank a GL buffer, so that the two uninstalls have
	// something to delete or to forget.
	unsigned char const bytes[76] = {};
	static_cast<oCGlTank*>(particles.m_pApiData)->m_aoVertices[0].FillVRamStatic(bytes, sizeof(bytes));
	static_cast<oCGlTank*>(trail.m_pApiData)->m_aoVertices[0].FillVRamStatic(bytes, sizeof(bytes));
	// Kept here because the uninstall drops the tank, and with it the last record of the buffer's
	// name.
	GLuint const lost = static_cast<oCGlTank*>(trail.m_pApiData)->m_aoVertices[0].GetName();

	g_oGl.ResetCounts();
	EXPECT_TRUE(m_oModule.UninstallParticleTank(particles));
	EXPECT_EQ(particles.m_pApiData, nullptr);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDeleteBuffers), 1u) << "its one store deleted";

	// Names from a lost context mean nothing in a later one and could match a new buffer there, so
	// this path must clear the tank without calling GL to delete.
	trail.m_bUninstalledByContextLoss = true;
	g_oGl.ResetCounts();
	EXPECT_TRUE(m_oModule.UninstallTrailTank(trail));
	EXPECT_EQ(trail.m_pApiData, nullptr);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDeleteBuffers), 0u) << "forgotten, not deleted";
	g_oGl.DeleteBuffers(1, &lost); // this context is not really gone
	EXPECT_TRUE(m_oModule.UninstallTrailTank(trail)) << "nothing left to uninstall";
}
