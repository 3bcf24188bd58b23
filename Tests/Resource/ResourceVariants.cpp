#include <gtest/gtest.h>

#include <string>

#include "Reflection/oMetaClass.h"
#include "Resource/oCooking.h"
#include "ResourceSamples.h"

namespace
{
	// Accepts the variants the fixture names; the base class takes only ".gen".
	class oCVariantTestCooker : public oCNullResourceCooker
	{
	public:
		using oCNullResourceCooker::oCNullResourceCooker;
		bool IsVariantValid(oCCookingVariant const& variant) override
		{
			return variant.Equals(".gen") || variant.Equals(".dxt") || variant.Equals(".bc7") || variant.Equals(".pvr");
		}
	};
}

class ResourceVariants : public oCResourceTest
{
};

TEST_F(ResourceVariants, PerFileConfigurationComesBeforeThePlatformsFile)
{
	std::string const root = oTestDataFolder("CookRoot") + "/";
	g_oArchiveManager.Init(oCTStr<char>(root.c_str()));
	ASSERT_EQ(root, std::string(GetArchiveManagerResourceRootDirectory().GetPtr()));
	oIMetaClass const& meta = *oCTRegisterClass<oCTestTexture>::MetaClass();
	oCVariantTestCooker cooker(meta);
	oCNullResourceCooker plain(meta);
	oCCookingPlatform const pfmLinux(oCTStrLiteral<char>("Linux"));

	struct SCase
	{
		char const* m_szPath;
		oCCookingPlatform const* m_pPlatform;
		unsigned m_uFiles; // configuration files that exist in the chain
		bool m_bResult;
		char const* m_szVariant;
	} const aCases[] = {
		// The file's own Default beats the platforms file, its generic list included.
		{"ui/a.png", &oCCookingPlatform::PfmEditor, 1, true, ".dxt"},
		{"ui/a.png", &pfmLinux, 1, true, ".dxt"},
		// No configuration: the platforms file decides, its generic list first.
		{"ui/c.png", &oCCookingPlatform::PfmEditor, 0, true, ".gen"},
		{"ui/d.png", &oCCookingPlatform::PfmEditor, 0, true, ".bc7"},
		{"ui/d.png", &pfmLinux, 0, true, ".gen"},
		// A platform section in a folder's file beats the Default beside the file...
		{"menu/b.png", &oCCookingPlatform::PfmEditor, 2, true, ".pvr"},
		// ...but only for its own platform.
		{"menu/b.png", &pfmLinux, 2, true, ".dxt"},
		// The first file of the chain wins; a variant without a dot is refused.
		{"menu/e.png", &oCCookingPlatform::PfmEditor, 2, false, "nodot"},
		{"menu/e.png", &pfmLinux, 1, true, ".gen"},
	};
	for (SCase const& c : aCases)
	{
		std::string const source = root + "Textures/" + c.m_szPath;
		oCConfigFileSet set;
		oCResourceCookingInfo::ConfigureConfigFileSet(oCTStr<char>(source.c_str()), set, c.m_pPlatform);
		EXPECT_EQ(c.m_uFiles, set.GetCount()) << c.m_szPath;
		oCCookingVariant variant;
		oCResourceRef const ref(oCTStrLiteral<char>("Textures"), oCTStr<char>(c.m_szPath));
		EXPECT_EQ(c.m_bResult, cooker.GetVariantForPlatform(*c.m_pPlatform, ref, set, variant)) << c.m_szPath;
		EXPECT_EQ(c.m_szVariant, std::string(variant.GetPtr(), variant.GetLength())) << c.m_szPath;
	}

	// The base cooker refuses any variant but the generic one.
	oCConfigFileSet set;
	oCResourceCookingInfo::ConfigureConfigFileSet(oCTStr<char>((root + "Textures/ui/a.png").c_str()), set, &oCCookingPlatform::PfmEditor);
	oCCookingVariant variant;
	EXPECT_FALSE(plain.GetVariantForPlatform(oCCookingPlatform::PfmEditor, oCResourceRef("Textures", "ui/a.png"), set, variant));
	EXPECT_EQ(".dxt", std::string(variant.GetPtr(), variant.GetLength()));
}
