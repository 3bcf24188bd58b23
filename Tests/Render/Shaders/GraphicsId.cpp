#include <gtest/gtest.h>
#include <zlib.h>

#include "Render/Shaders/oGraphicsId.h"
#include "ShaderTestSupport.h"

namespace
{
	// The id by its definition: zlib's CRC-32 of the name, then the CRC-32 of
	// the eight bytes 00 c0 00 c1 00 c2 00 c3 that fold it into 0.
	uint32_t ReferenceId(std::string const& name)
	{
		uLong const c = crc32(0, reinterpret_cast<Bytef const*>(name.data()), uInt(name.size()));
		Bytef fold[8];
		for (unsigned i = 0; i < 4; ++i)
		{
			fold[2 * i] = 0;
			fold[2 * i + 1] = Bytef(c >> (8 * i));
		}
		return uint32_t(crc32(0, fold, 8));
	}
} // namespace

TEST(GraphicsId, HashesNamesAsTwoCrcPasses)
{
	EXPECT_EQ(oCGfxId("abc").GetId(), 0x32C40A2Du);
	struct
	{
		char const* m_szName;
		char const* m_szWhy;
	} const cases[] = {
		{"a", "a single byte"},
		{"u_Diffuse", "a uniform name"},
		{"u_diffuse", "letter case is kept: differs from the row above"},
		{"boneMatrix", "the skinning array"},
		{"m4transform", "digits in a name"},
		{"a rather long parameter name of forty-one", "longer than one CRC step"},
	};
	for (auto const& c : cases)
		EXPECT_EQ(oCGfxId(c.m_szName).GetId(), ReferenceId(c.m_szName)) << c.m_szName << ": " << c.m_szWhy;
	EXPECT_NE(oCGfxId("u_Diffuse"), oCGfxId("u_diffuse"));
	EXPECT_EQ(oCGfxId::BuildId(oCTStrLiteral<char>("abc")), 0x32C40A2Du);
}

TEST(GraphicsId, EmptyAndTerminatorNamesGiveZero)
{
	EXPECT_EQ(oCGfxId("").GetId(), 0u);
	// A view of one NUL character (as a literal "\0" with its length).
	oCTStr<char> const nul("\0", 1u);
	EXPECT_EQ(oCGfxId::BuildId(nul), 0u);
	oCGfxId id(nul);
	EXPECT_EQ(id.GetId(), 0u);
	EXPECT_TRUE(id.GetName().IsEmpty());
}

TEST(GraphicsId, KeepsAStoredIdUntilRenamed)
{
	oCGfxIdTestHolder saved;
	saved.m_oId.SetName(oCTStrLiteral<char>("u_color"));
	saved.m_oId.m_uId = 1234; // stored with an id that does not match its name
	std::string text;
	ASSERT_TRUE(ShaderTestSave(saved, false, text));
	oCGfxIdTestHolder loaded;
	ASSERT_TRUE(ShaderTestLoad(loaded, false, text));
	EXPECT_EQ(loaded.m_oId.GetId(), 1234u);
	EXPECT_STREQ(loaded.m_oId.GetName().GetPtr(), "u_color");
	loaded.m_oId.SetName(loaded.m_oId.GetName());
	EXPECT_EQ(loaded.m_oId.GetId(), oCGfxId("u_color").GetId());
}

TEST(GraphicsId, ClearedIdStoresZeroEmptyZero)
{
	oCGfxIdTestHolder holder;
	holder.m_oId.SetName(oCTStrLiteral<char>("world"));
	holder.m_oId.Clear();
	std::string text;
	ASSERT_TRUE(ShaderTestSave(holder, false, text));
	// Version 0, the empty name, id 0, each without a field name (the one
	// handed to Serialize is not passed on).
	EXPECT_NE(text.find("{\nu|(null)=0\ns|(null)=\nu|(null)=0\n}"), std::string::npos) << text;
	EXPECT_EQ(text.find("ignored"), std::string::npos) << text;
}
