// The manager of the physics user flags: the one instance is the singleton,
// it is on the list of flags managers, and it stores flag sets in the flags
// managers' form.
#include <gtest/gtest.h>

#include "Physics/oPhysicUserFlagsMgr.h"
#include "Support/TestSerialization.h"

namespace
{
	// One flag set stored through the manager.
	class oCUserFlagsHolder : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCUserFlagsHolder, oISerializable, 0x7E57F12)
	public:
		bool Serialize(oISerializer& s) override
		{
			return oISerializable::Serialize(s) && g_oDefaultPhysicUserFlagsMgr.SerializeFlags(s, m_oFlags, "typeof(_oCTFlagSet)", nullptr);
		}
		oCFlagSet m_oFlags;
	};
} // namespace

void oCUserFlagsHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUserFlagsHolder)

TEST(PhysicUserFlagsMgr, TheSingletonOnTheManagersList)
{
	EXPECT_EQ((oCTSingleton<oCPhysicUserFlagsMgr, 0u>::GetSingleton()), &g_oDefaultPhysicUserFlagsMgr);
	bool listed = false;
	if (oIFlagsMgr::oCList* all = oIFlagsMgr::GetGlobalList())
		for (oIFlagsMgr* mgr : *all)
			listed = listed || mgr == &g_oDefaultPhysicUserFlagsMgr;
	EXPECT_TRUE(listed);
	{
		oCPhysicUserFlagsMgr other;
		EXPECT_EQ(oCPhysicUserFlagsMgr::GetSingleton(), &other) << "the latest instance";
	}
	EXPECT_EQ(oCPhysicUserFlagsMgr::GetSingleton(), nullptr) << "cleared when its instance goes";
	*oCPhysicUserFlagsMgr::_GrabPointer() = &g_oDefaultPhysicUserFlagsMgr;
}

// A reserved word, the 32 flags, two reserved words; the same both ways.
TEST(PhysicUserFlagsMgr, StoresFlagSets)
{
	oCUserFlagsHolder holder;
	holder.m_oFlags = oCFlagSet(0x80000005u);
	std::string const text = oTestSaveObject(holder, false);
	EXPECT_NE(text.find("u|(null)=0\nu|(null)=2147483653\n// typeof(_oCTBitField)\nu|=0\nu|(null)=0\n"), std::string::npos) << text;
	for (bool binary : {false, true})
	{
		oCUserFlagsHolder back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(holder, binary), binary));
		EXPECT_EQ(back.m_oFlags.GetValue(), 0x80000005u);
	}
}
