/*
 * Checks the icon textures attached to reflection classes: the lookup that climbs from a class to
 * its parent, the coloured variants computed from an icon's pixels, and file names that lead to no
 * picture. The icon API adds a data object to a metaclass, a texture or file name gives that
 * object its source, and GetTexture answers the icon or a variant. The metaclasses outlive the
 * tests, so the fixture takes the data off again before it drops the icon and clears the texture
 * library.
 */
#include "RecordingRenderModule.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/o3dRenderModule.h"
#include "Render/Module/oMetaItemIcons.h"

#include <gtest/gtest.h>

namespace
{
	// Icons on two registered classes, the 3D module below the render module;
	// removed again after each test.
	class MetaItemIcons : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The registry hands out const metaclasses; the const is cast away because user data
			// will be attached to them. The last assertion pins the parent link that the fallback
			// climbs.
			m_pParent = const_cast<oIMetaClass*>(oCTRegisterClass<oIRenderModule>::MetaClass());
			m_pChild = const_cast<oIMetaClass*>(oCTRegisterClass<oI3dRenderModule>::MetaClass());
			ASSERT_NE(m_pParent, nullptr);
			ASSERT_NE(m_pChild, nullptr);
			ASSERT_EQ(m_pChild->GetSuperClass(), m_pParent);
		}
		void TearDown() override
		{
			// Both classes are treated alike, even after a test that gave data to one of them or
			// to none.
			m_pParent->RemoveUserDataValue(c_uIconTextureMetaItemUserDataId);
			m_pChild->RemoveUserDataValue(c_uIconTextureMetaItemUserDataId);
			m_pIcon.Clear();
			g_oTextureLibrary.Clear();
		}
		// 2 x 2, pixel i = (200, 100, 50, 60 i), kept in RAM.
		oCTResourcePtr<oCTexture> MakeIcon()
		{
			// The copy in RAM is requested so that the pixels can still be read after Unlock.
			m_pIcon = oCTexture::RequestEmpty(oCUInt2(2, 2), oCRscRequest(oCTexture::c_uRqKeepRamCopy));
			m_pIcon->Lock();
			oCColor4u* p = static_cast<oCColor4u*>(m_pIcon->GetOrAllocPixelsRaw(4, 4));
			// The alphas are 0, 60, 120 and 180, different for each pixel and within a byte, so a
			// lost alpha or a swapped pixel shows.
			for (unsigned i = 0; i < 4; ++i)
				p[i] = oCColor4u(200, 100, 50, uint8_t(60 * i));
			m_pIcon->Unlock();
			return m_pIcon;
		}
		// The texture needs raw pixels of four bytes each, and i must stay below the pixel count,
		// which is 4 for the icon made here.
		static oCColor4u Pixel(oCTexture const& t, unsigned i) { return static_cast<oCColor4u const*>(t.GetRawPixels())[i]; }

		oCRecordingRenderModule m_oRender;
		oIMetaClass* m_pParent = nullptr;
		oIMetaClass* m_pChild = nullptr;
		oCTResourcePtr<oCTexture> m_pIcon;
	};
}

// Goes through three stages: no data on either class, data on the parent, then data on both. In
// the last stage the child's own empty data wins, so the search stops at the first data found, not
// at the first picture.
TEST_F(MetaItemIcons, AnItemWithoutIconShowsItsParents)
{
	EXPECT_EQ(oIMetaItem::GetIconApi(), &oCIconMetaItemUserDataApi::Grab()) << "installed by its start-up hook";
	oCTResourcePtr<oCTexture> texture = MakeIcon();
	oCTResourcePtr<oCTexture> const untouched = texture;
	// Starts out non-null, so that a failed lookup which cleared or replaced it would be noticed.
	oCTResourcePtr<oCTexture> out = texture;
	EXPECT_FALSE(oGetMetaItemIconTexture(*m_pChild, oEMetaIconType::Normal, out)) << "no icon data anywhere";
	EXPECT_EQ(out.Get(), untouched.Get()) << "and the pointer is left as it was";

	oCIconMetaItemUserData* parent = oCIconMetaItemUserDataApi::Grab().AddData(*m_pParent);
	ASSERT_NE(parent, nullptr);
	parent->SetTexture(texture);
	out.Clear();
	ASSERT_TRUE(oGetMetaItemIconTexture(*m_pChild, oEMetaIconType::Normal, out));
	EXPECT_EQ(out.Get(), texture.Get()) << "the parent's icon";

	oCIconMetaItemUserData* child = oCIconMetaItemUserDataApi::Grab().AddData(*m_pChild);
	EXPECT_EQ(oFindMetaItemIconData(*m_pChild), child) << "its own icon data comes first";
	EXPECT_EQ(oGetMetaItemIconTexture(*m_pChild, oEMetaIconType::Normal), nullptr) << "which has no picture yet";
}

// For the disabled variant the three channels need only be equal, so its 0, 0, 0 in the table is
// not compared. Black and red replace the colour completely and keep the alpha.
TEST_F(MetaItemIcons, VariantsAreMadeOnceFromTheIcon)
{
	oCIconMetaItemUserData* data = oCIconMetaItemUserDataApi::Grab().AddData(*m_pParent);
	data->SetTexture(MakeIcon());
	struct oSCase
	{
		char const* m_szWhy;
		oEMetaIconType::Type m_eType;
		bool m_bGrey;
		uint8_t m_uR, m_uG, m_uB;
	};
	oSCase const cases[] = {
		{"disabled is desaturated", oEMetaIconType::Disabled, true, 0, 0, 0},
		{"black", oEMetaIconType::Black, false, 0, 0, 0},
		{"red", oEMetaIconType::Red, false, 255, 0, 0},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCTexture* variant = data->GetTexture(c.m_eType);
		ASSERT_NE(variant, nullptr);
		EXPECT_NE(variant, m_pIcon.Get());
		EXPECT_EQ(data->GetTexture(c.m_eType), variant) << "made once";
		EXPECT_EQ(variant->GetSize(), m_pIcon->GetSize());
		ASSERT_NE(variant->GetRawPixels(), nullptr);
		for (unsigned i = 0; i < 4; ++i)
		{
			oCColor4u const p = Pixel(*variant, i);
			EXPECT_EQ(p.m_uA, 60 * i) << "alpha kept";
			if (c.m_bGrey)
			{
				EXPECT_EQ(p.m_uR, p.m_uG);
				EXPECT_EQ(p.m_uG, p.m_uB);
			}
			else
			{
				EXPECT_EQ(p.m_uR, c.m_uR);
				EXPECT_EQ(p.m_uG, c.m_uG);
				EXPECT_EQ(p.m_uB, c.m_uB);
			}
		}
	}
	EXPECT_EQ(Pixel(*m_pIcon, 1).m_uR, 200) << "the icon itself is untouched";

	oCTexture* const before = data->GetRedTexture();
	// The call is static and names no object. This data was given a texture and no file name, so
	// nothing can bring the icon back, and the red variant goes with it.
	oCIconMetaItemUserData::UnloadAllTextures();
	EXPECT_EQ(data->GetTexture(), nullptr) << "unloaded; no file name to load again";
	EXPECT_EQ(data->GetRedTexture(), nullptr) << "no icon, no variant";
	(void)before;
}

// The same data object takes the names one after another. A name is kept and returned as given
// even when it leads to no texture, and the disabled variant is then missing too.
TEST_F(MetaItemIcons, AFileThatGivesNoTextureGivesNoIcon)
{
	oCIconMetaItemUserData* data = oCIconMetaItemUserDataApi::Grab().AddData(*m_pParent);
	struct oSCase
	{
		char const* m_szWhy;
		char const* m_szFile;
	};
	oSCase const cases[] = {
		{"no file name", ""},
		{"a name that makes no reference", "NoFolder.png"},
		{"a path no archive holds", "Icons/NoSuchIcon.png"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCIconMetaItemUserDataApi::Grab().SetFileName(*data, oCTStr<char>(c.m_szFile));
		EXPECT_EQ(std::string(oCIconMetaItemUserDataApi::Grab().GetFileName(*data).GetPtr()), c.m_szFile);
		EXPECT_EQ(data->GetTexture(), nullptr);
		EXPECT_EQ(data->GetDisabledTexture(), nullptr);
	}
}
