/*
 * Checks which lightmap settings survive saving and loading, and how a group of render classes is
 * registered. A small holder object carries the settings through the save and load helpers, first
 * as text and then as binary, and a freshly built holder is compared with the source. The lightmap
 * width is changed in the source but not stored, so the loaded copy must still show the default.
 * The registration test is a plain table walked row by row.
 */
#include <gtest/gtest.h>

#include <string>

#include "Render/Meshes/oLmSettings.h"
#include "Serialization/oSerializer.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// The settings as the lightmap level object holds them: one record inside
	// a saved object.
	class oCLmSettingsTestHolder : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCLmSettingsTestHolder, oISerializable, 0x7C0B0131)
	public:
		bool Serialize(oISerializer& s) override
		{
			// The base part goes first, and a failure there skips the settings. This order is also
			// the order of the stored data.
			return oISerializable::Serialize(s) && m_oSettings.Serialize(s);
		}
		oCLmSettings m_oSettings;
	};
}

void oCLmSettingsTestHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCLmSettingsTestHolder)

TEST(LmSettings, RoundTripsItsNineAttributesInBothFormats)
{
	oCLmSettingsTestHolder source;
	oCLmSettings& s = source.m_oSettings;
	// These five defaults differ from the values set below, so a field that the load skipped would
	// be noticed.
	EXPECT_FALSE(s.m_bAmbientOc);
	EXPECT_EQ(s.m_uLightmapWidth, 1024u);
	EXPECT_EQ(s.m_uGiPassCount, 30u);
	EXPECT_EQ(s.m_uAoRaysCount, 1000u);
	EXPECT_FLOAT_EQ(s.m_fGiEmissiveFactor, 0.1f);
	s.m_bAmbientOc = true;
	s.m_bGlobalIllum = true;
	s.m_fGiEmissiveFactor = 0.5f;
	s.m_fGiDistanceMax = 20.f;
	s.m_fLumelRatio = 2.f;
	s.m_uGiPassCount = 7;
	s.m_fAoDistanceMax = 4.f;
	s.m_fAoContrast = 12.f;
	s.m_uAoRaysCount = 64;
	s.m_uLightmapWidth = 512; // not an attribute: never stored
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCLmSettingsTestHolder loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(source, binary), binary));
		oCLmSettings const& l = loaded.m_oSettings;
		EXPECT_TRUE(l.m_bAmbientOc);
		EXPECT_TRUE(l.m_bGlobalIllum);
		EXPECT_EQ(l.m_fGiEmissiveFactor, 0.5f);
		EXPECT_EQ(l.m_fGiDistanceMax, 20.f);
		EXPECT_EQ(l.m_fLumelRatio, 2.f);
		EXPECT_EQ(l.m_uGiPassCount, 7u);
		EXPECT_EQ(l.m_fAoDistanceMax, 4.f);
		EXPECT_EQ(l.m_fAoContrast, 12.f);
		EXPECT_EQ(l.m_uAoRaysCount, 64u);
		// The source holds 512, while the loaded holder keeps the 1024 its constructor gave it.
		EXPECT_EQ(l.m_uLightmapWidth, 1024u);
	}
	// The text form is saved once more because its lines can be searched directly.
	std::string const text = oTestSaveObject(source, false);
	EXPECT_NE(text.find("=51042379\n"), std::string::npos) << "stored by attribute id";
	EXPECT_NE(text.find("Fields count=9\n"), std::string::npos) << "nine attributes, the lightmap size not among them";
}

TEST(LmSettings, GraphicResourceClassesAreRegisteredAsStated)
{
	oSTestClassRegistration const rows[] = {
		{"oCLmSettings", 13633201, nullptr, 1, 1, false},
		{"oCLocator", 5815, nullptr, 1, 1, false},
		{"oCBone", 5652, "oISerializable", 1, 0, false},
		{"oCSkeleton", 5655, "oIResource", 1, 1, false},
		{"oCMaterial", 0x16BE, "oIResource", 1, 20, false},
		{"oCMaterialOverride", 0x2648B2F, nullptr, 1, 0, false},
		{"oCMeshBuffer", 0x16C1, "oIResource", 1, 4, false},
		{"oCMesh", 0x16C0, "oIResource", 1, 2, false},
		{"oCGeometry", 0x16B8, "oIResource", 1, 1, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
}
