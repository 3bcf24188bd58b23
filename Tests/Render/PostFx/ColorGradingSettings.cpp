/*
 * Checks how a colour grading settings object gets, replaces, blends and saves the table texture
 * it works on. A shared default table is loaded first; an object built after that holds a private
 * copy, which registration can swap for a named table and LerpTo mixes towards another object's
 * table. The default table and g_oArchiveManager outlive single objects, so the fixture releases
 * them after each test, and a test that needs the default must load it before building its
 * settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RecordingRenderModule.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/PostFx/oColorGradingSettings.h"
#include "Resource/oArchive.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

// The default table is the cooked TarnResources/@shaders/RGBTable16x1.png:
// the identity, texel (16 b + r, g) = (17 r, 17 g, 17 b).
namespace
{
	class ColorGradingSettings : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			g_oArchiveManager.Init(oCTStrLiteral<char>(TARN_RESOURCES "/"));
			ASSERT_TRUE(g_oArchiveManager.ScanSources());
		}
		void TearDown() override
		{
			// The class holds the default, not an object, so without this the next test would
			// start with it loaded, and the first test expects null. It goes before the flush and
			// the archive shutdown, while both are still usable.
			oCColorGradingSettings::UnloadDefaultColorGradingTexture();
			oFlushGraphicLibraries();
			g_oArchiveManager.ShutDown();
			oCGraphicResourceTest::TearDown();
		}
		// A table made here: pixel i of a w × h block is colour(i).
		template <class F>
		oCTResourcePtr<oCTexture> Table(unsigned w, unsigned h, F&& colour)
		{
			// Takes the request value the settings class offers for working textures. Pixels are
			// written between Lock and Unlock, row by row without padding: pixel (x, y) is i = y *
			// w + x.
			oCTResourcePtr<oCTexture> t = oCTexture::RequestEmpty(oCUInt2(w, h), oCRscRequest(oCColorGradingSettings::c_uWorkingRequest));
			t->Lock();
			oCColor4u* pixels = static_cast<oCColor4u*>(t->GetOrAllocPixelsRaw(4, 4));
			for (unsigned i = 0; i < w * h; ++i)
				pixels[i] = colour(i);
			t->Unlock();
			return t;
		}
		// Reads the pixels in memory with no null or range check: t must keep them as 32-bit
		// colours and i must be below width * height.
		static oCColor4u Pixel(oCTexture const* t, unsigned i) { return static_cast<oCColor4u const*>(t->GetRawPixels(32))[i]; }
		// The default's expected colour at pixel i. Pixel 300 is x = 44 in row 1: red 17 * (44 %
		// 16) = 204, green 17, blue 17 * (44 / 16) = 34. The factor 17 spreads steps 0 to 15 over
		// exactly 0 to 255.
		static oCColor4u Identity(unsigned i)
		{
			unsigned const x = i % 256, g = i / 256;
			return oCColor4u(uint8_t(17 * (x % 16)), uint8_t(17 * g), uint8_t(17 * (x / 16)), 255);
		}

		oCRecordingRenderModule m_oModule;
	};
}

TEST_F(ColorGradingSettings, TheDefaultTableIsTheIdentity)
{
	EXPECT_EQ(oCColorGradingSettings::GetDefaultColorGradingTexture().Get(), nullptr) << "nothing loads by itself";
	oCTResourcePtr<oCTexture> table = oCColorGradingSettings::LoadDefaultColorGradingTexture();
	ASSERT_NE(table.Get(), nullptr);
	EXPECT_EQ(oCColorGradingSettings::GetDefaultColorGradingTexture().Get(), table.Get());
	EXPECT_EQ(oCColorGradingSettings::LoadDefaultColorGradingTexture().Get(), table.Get()) << "loaded once";
	ASSERT_EQ(table->GetSize(), oCUInt2(256, 16));
	EXPECT_FALSE(table->IsSRGB()) << "its values are read as they are";
	// Samples where the layout could slip: both ends of the red ramp, the first blue step at 16,
	// the end of row 0, the start of row 1 and the last pixel. The computed index is 2209, column
	// 161 of row 8, which is (17, 136, 170).
	for (unsigned i : {0u, 1u, 15u, 16u, 255u, 256u, 4095u, 17u * 256u / 2u + 33u})
		EXPECT_EQ(Pixel(table.Get(), i), Identity(i)) << i;
	// table still holds a reference, so the null below shows that the class let go of the default,
	// not that the texture is gone.
	oCColorGradingSettings::UnloadDefaultColorGradingTexture();
	EXPECT_EQ(oCColorGradingSettings::GetDefaultColorGradingTexture().Get(), nullptr);
}

TEST_F(ColorGradingSettings, ResetToDefaultKeepsOneWorkingTextureAndCopiesAgain)
{
	oCColorGradingSettings early;
	EXPECT_EQ(early.GetWorkingTexture(), nullptr) << "made before the default loads: none";
	early.ResetToDefault();
	EXPECT_EQ(early.GetWorkingTexture(), nullptr);

	oCTResourcePtr<oCTexture> table = oCColorGradingSettings::LoadDefaultColorGradingTexture();
	ASSERT_NE(table.Get(), nullptr);
	oCColorGradingSettings settings;
	oCTexture* working = settings.GetWorkingTexture();
	ASSERT_NE(working, nullptr);
	EXPECT_NE(working, table.Get()) << "a private copy";
	EXPECT_EQ(working->GetSize(), oCUInt2(256, 16));
	EXPECT_EQ(Pixel(working, 300), Identity(300));
	// Spoils a pixel that held (204, 17, 34, 255), so the resets have something visible to
	// restore.
	static_cast<oCColor4u*>(working->GetRawPixels(32))[300] = oCColor4u(1, 2, 3, 4);
	settings.ResetToDefault();
	settings.ResetToDefault();
	EXPECT_EQ(settings.GetWorkingTexture(), working) << "the same texture object";
	EXPECT_EQ(Pixel(working, 300), Identity(300)) << "the default's pixels again";
	early.ResetToDefault();
	EXPECT_NE(early.GetWorkingTexture(), nullptr) << "once the default is there";

	// Copies share the working texture.
	oCColorGradingSettings copy(settings);
	EXPECT_EQ(copy.GetWorkingTexture(), working);
}

TEST_F(ColorGradingSettings, RegistrationTakesTheNamedTableOrKeepsTheCopy)
{
	ASSERT_NE(oCColorGradingSettings::LoadDefaultColorGradingTexture().Get(), nullptr);
	oCColorGradingSettings empty;
	oCTexture* copy = empty.GetWorkingTexture();
	empty.OnGameRegister();
	EXPECT_EQ(empty.GetWorkingTexture(), copy) << "an empty reference keeps the copy of the default";

	oCColorGradingSettings named;
	// Set only records the archive and path. The texture is fetched by OnGameRegister, and Get
	// gives null until then.
	named.m_rGradingTexture.Set(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("First/CourtyardGrading.png"));
	named.OnGameRegister();
	ASSERT_NE(named.m_rGradingTexture.Get(), nullptr);
	EXPECT_EQ(named.GetWorkingTexture(), named.m_rGradingTexture.Get()) << "shared, not copied";
	EXPECT_EQ(named.GetWorkingTexture()->GetSize(), oCUInt2(256, 16));
	EXPECT_TRUE(oCColorGradingSettings::IsUsableTable(named.GetWorkingTexture())) << "kept in memory for blending";
	// After registration the working texture is the named table itself. Refilling it in place
	// would overwrite a shared resource, so the reset has to switch to a separate texture.
	named.ResetToDefault();
	EXPECT_NE(named.GetWorkingTexture(), named.m_rGradingTexture.Get()) << "a reset never writes into the named table";
	EXPECT_NE(Pixel(named.m_rGradingTexture.Get(), 4000), Pixel(named.GetWorkingTexture(), 4000));
	named.OnGameUnregister();
	EXPECT_EQ(named.GetWorkingTexture(), nullptr);
	EXPECT_EQ(named.m_rGradingTexture.Get(), nullptr);

	// References that must be refused, each with a part of the message it has to print. The
	// archive name counts as well as the path: the row with archive ".." is refused although its
	// path is plain.
	struct
	{
		char const* m_szArchive;
		char const* m_szPath;
		char const* m_szReport;
	} const refused[] = {
		{"Levels", "First/Missing.png", "cannot be loaded"},
		{"Levels", "../../etc/Table.png", "leaves the resource root"},
		{"Levels", "/etc/Table.png", "leaves the resource root"},
		{"..", "Table.png", "leaves the resource root"},
		{"Levels", "First/Courtyard.view.ini", "cannot be loaded"},
	};
	for (auto const& row : refused)
	{
		SCOPED_TRACE(row.m_szPath);
		oCColorGradingSettings settings;
		oCTexture* kept = settings.GetWorkingTexture();
		settings.m_rGradingTexture.Set(oCTStr<char>(row.m_szArchive), oCTStr<char>(row.m_szPath));
		// Capture has to start before registration prints its message. GetCapturedStderr also ends
		// the capture, so each row opens and closes its own.
		testing::internal::CaptureStderr();
		settings.OnGameRegister();
		EXPECT_NE(testing::internal::GetCapturedStderr().find(row.m_szReport), std::string::npos);
		EXPECT_EQ(settings.GetWorkingTexture(), kept) << "the copy of the default stays";
	}
}

TEST_F(ColorGradingSettings, BlendingResizesFirstAndMixesPixelByPixel)
{
	ASSERT_NE(oCColorGradingSettings::LoadDefaultColorGradingTexture().Get(), nullptr);
	// From a 256 × 16 table into a working texture of 16 × 16.
	oCColorGradingSettings small, wide;
	// At pixel 0 small is (0, 0, 255) and wide is (0, 255, 0), so blue and green tell which side a
	// blended pixel came from.
	small.m_pWorkingTexture = Table(16, 16, [](unsigned i) { return oCColor4u(uint8_t(i), 0, 255, 255); });
	wide.m_pWorkingTexture = Table(256, 16, [](unsigned i) { return oCColor4u(0, 255, uint8_t(i % 256), 255); });
	oCTexture* texture = small.GetWorkingTexture();
	small.LerpTo(wide, 0.f);
	EXPECT_EQ(small.GetWorkingTexture(), texture) << "the same texture";
	ASSERT_EQ(texture->GetSize(), oCUInt2(256, 16)) << "resized to the other's size first";
	EXPECT_EQ(Pixel(texture, 0).m_uB, 255) << "t = 0 keeps its own picture, stretched";
	EXPECT_EQ(Pixel(texture, 0).m_uG, 0);
	small.LerpTo(wide, 1.f);
	for (unsigned i : {0u, 77u, 4095u})
		EXPECT_EQ(Pixel(texture, i), Pixel(wide.GetWorkingTexture(), i)) << "t = 1 copies";

	// Two tables at 0.5: each pixel as the colour conversions give it.
	oCColorGradingSettings a, b;
	// Red goes from 0 to 255, green runs opposite ways so that its midpoint is 127.5 at every
	// pixel, blue is equal on both sides, and alpha falls towards 0.
	a.m_pWorkingTexture = Table(256, 16, [](unsigned i) { return oCColor4u(0, uint8_t(i % 200), 255, uint8_t(i % 256)); });
	b.m_pWorkingTexture = Table(256, 16, [](unsigned i) { return oCColor4u(255, uint8_t(255 - i % 200), 255, 0); });
	std::vector<oCColor4u> before(4096);
	for (unsigned i = 0; i < 4096; ++i)
		before[i] = Pixel(a.GetWorkingTexture(), i);
	a.LerpTo(b, 0.5f);
	for (unsigned i = 0; i < 4096; ++i)
	{
		oCColor mixed;
		mixed.Lerp(oCColor(before[i]), oCColor(Pixel(b.GetWorkingTexture(), i)), 0.5f);
		ASSERT_EQ(Pixel(a.GetWorkingTexture(), i), oCColor4u(mixed)) << i;
	}
	EXPECT_EQ(Pixel(a.GetWorkingTexture(), 5).m_uR, 127) << "0 and 255 give 127";
	EXPECT_EQ(Pixel(a.GetWorkingTexture(), 5).m_uB, 255);

	// No working texture on one side, or a NaN: nothing changes.
	oCColorGradingSettings none = a;
	// Drops only this object's pointer; a shared the texture with it and keeps it.
	none.m_pWorkingTexture.Clear();
	oCColor4u const kept = Pixel(a.GetWorkingTexture(), 5);
	a.LerpTo(none, 1.f);
	none.LerpTo(a, 1.f);
	EXPECT_EQ(none.GetWorkingTexture(), nullptr);
	a.LerpTo(b, std::nanf(""));
	EXPECT_EQ(Pixel(a.GetWorkingTexture(), 5), kept);
	a.LerpTo(a, 1.f);
	EXPECT_EQ(Pixel(a.GetWorkingTexture(), 5), kept) << "into itself";
}

// Through the stack: the current object starts from the default and blends
// the user's table at the user's intensity.
TEST_F(ColorGradingSettings, TheStackBlendsTheUsersTable)
{
	ASSERT_NE(oCColorGradingSettings::LoadDefaultColorGradingTexture().Get(), nullptr);
	struct oCOwner : oIRenderPipelineSettingsOwner
	{
		oCTVector<oIRenderPipelineSettings*> const& GetSettings() const override { return m_apSettings; }
		oCTVector<oIRenderPipelineSettings*> m_apSettings;
	} owner;
	oCColorGradingSettings black;
	black.m_pWorkingTexture = Table(256, 16, [](unsigned) { return oCColor4u(0, 0, 0, 255); });
	owner.m_apSettings.AddCopy(&black);
	oCRenderPipeline pipeline;
	oCRenderPipelineSettingsUser user;
	user.SetSource(&owner);
	user.ApplyToPipeline(pipeline, true);
	// Set after the user was applied: the stack blends with the intensity in force when it is
	// itself applied.
	user.SetIntensity(0.5f);
	pipeline.GrabSettingsStack().ApplyToPipeline(pipeline);
	ASSERT_EQ(pipeline.GrabSettingsStack().GetCurrentSettings().GetLength(), 1u);
	// Fetched once and read again after the second apply, so the test relies on the stack keeping
	// the same object.
	oCColorGradingSettings const* current = static_cast<oCColorGradingSettings const*>(pipeline.GrabSettingsStack().GetCurrentSettings()[0]);
	ASSERT_NE(current->GetWorkingTexture(), nullptr);
	EXPECT_EQ(Pixel(current->GetWorkingTexture(), 4095), oCColor4u(127, 127, 127, 255)) << "white halfway to black";
	// Without a reset before the blend the pixel would stay at 127, since an intensity of 0 takes
	// nothing from the black table.
	user.SetIntensity(0.f);
	pipeline.GrabSettingsStack().ApplyToPipeline(pipeline);
	EXPECT_EQ(Pixel(current->GetWorkingTexture(), 4095), oCColor4u(255, 255, 255, 255)) << "reset to the default first";
	user.ApplyToPipeline(pipeline, false);
}

TEST_F(ColorGradingSettings, SavedAsTheBaseThenTheReference)
{
	oExpectClassRegistration({"oCColorGradingSettings", 259146714, "oIRenderPipelineSettings", 1, 0, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCColorGradingSettings>::MetaClass()->GetLabel()), "Color Grading Settings");
	// A saved object as text: the class chain down to oISerializable, then the values in reading
	// order, with archive and path last. The path is stored with two backslash characters and has
	// to come back with one forward slash.
	std::string const text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n"
							 "*Class0=oCColorGradingSettings[259146714](1.0)<[256747207]\n"
							 "*Class1=oIRenderPipelineSettings[256747207](1.2)<[1941868]\n*Class2=oISerializable[1941868](1.0)\n"
							 "*Objects=0\nObject=C0\n{\nb|=1\nb|=1\ns|=Levels\ns|=First\\\\CourtyardGrading.png\n}\n";
	oCColorGradingSettings loaded;
	ASSERT_TRUE(oTestLoadObject(loaded, text, false));
	EXPECT_EQ(oTestStr(loaded.m_rGradingTexture.GetArchiveId()), "Levels");
	EXPECT_EQ(oTestStr(loaded.m_rGradingTexture.GetPath()), "First/CourtyardGrading.png");
	EXPECT_EQ(loaded.m_rGradingTexture.Get(), nullptr) << "loaded on registration, not on reading";
	for (bool binary : {false, true})
	{
		oCColorGradingSettings again;
		ASSERT_TRUE(oTestLoadObject(again, oTestSaveObject(loaded, binary), binary));
		EXPECT_EQ(again.m_rGradingTexture, loaded.m_rGradingTexture);
		// Half of a saved object must be reported as a failure in both formats, not accepted as a
		// partial object.
		std::string cut = oTestSaveObject(loaded, binary);
		cut.resize(cut.size() / 2);
		oCColorGradingSettings kept;
		EXPECT_FALSE(oTestLoadObject(kept, cut, binary));
	}
}
