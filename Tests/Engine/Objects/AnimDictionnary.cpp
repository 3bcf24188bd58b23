// Animation dictionaries: which entry a name finds, what it resolves to
// directly or through a set, the counts the dictionary holds and releases,
// and its stored form in both formats with a renamed root class.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Objects/oAnimDictionnary.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	oCTStrLiteral<char> const c_sIdle("Idle");
	oCTStrLiteral<char> const c_sOpen("Open");

	// Gives the tests an animation without a file. They put it straight into an entry's
	// m_pResource to play the part of a loaded one.
	oCTResourcePtr<oCAnimation> oDynamicAnimation() { return g_oAnimationLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0)); }
	// Copies by pointer and length, so it does not depend on a terminating zero.
	std::string oStr(oCTStr<char> const& s) { return std::string(s.GetPtr(), s.GetLength()); }
} // namespace

TEST(AnimDictionnary, Registered)
{
	oSTestClassRegistration const rows[] = {
		{"oCAnimDictionnaryEntry", 0x02D2FEBF, "oISerializable", 1, 0, false},
		{"oCAnimDictionnary", 0x02D2FB72, "oISerializable", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_TRUE(oCTRegisterClass<oCAnimDictionnaryEntry>::MetaClass()->GetLabel() == "Animation dictionary entry");
	EXPECT_TRUE(oCTRegisterClass<oCAnimDictionnary>::MetaClass()->GetLabel() == "Animation dictionary");
	oCAnimDictionnaryEntry entry;
	entry.m_sName = c_sIdle;
	oCTString<char> name;
	// The short name of an entry is its name alone, without the set animation name.
	entry.BuildShortName(name);
	EXPECT_EQ(oStr(name), "Idle");
}

TEST(AnimDictionnary, TheFirstEntryOfANameAnswers)
{
	oCAnimDictionnary dictionary;
	// Two entries share the name Idle on purpose, the obsolete one first. HasEntry passes over
	// obsolete entries while GrabEntry does not, so the two methods answer from different entries.
	dictionary.AddObsoleteEntry(c_sIdle);
	dictionary.AddEntry(c_sIdle, oCTStrLiteral<char>("Wait"));
	dictionary.AddEntry(c_sOpen);
	EXPECT_TRUE(dictionary.HasEntry(c_sIdle)) << "the second, not obsolete, counts";
	ASSERT_NE(dictionary.GrabEntry(c_sIdle), nullptr);
	EXPECT_TRUE(dictionary.GrabEntry(c_sIdle)->m_bObsolete) << "the first, obsolete or not";
	EXPECT_EQ(dictionary.GrabEntry(oCTStrLiteral<char>("idle")), nullptr) << "names keep their case";
	EXPECT_FALSE(dictionary.HasEntry(oCTStrLiteral<char>("Close")));

	// Before anything is loaded every entry resolves to the null animation.
	for (char const* name : {"Idle", "Open", "Close"})
		EXPECT_EQ(&dictionary.ResolveEntry(oCTStr<char>(name)), &oCAnimation::NullPtr) << name;

	// A later entry that could resolve is never asked: the first has no
	// animation and no set animation name.
	oCTResourcePtr<oCAnimation> const wait = oDynamicAnimation();
	dictionary.GrabEntry(c_sOpen)->m_rAnim.m_pResource = wait;
	// GrabEntry returns the first Idle, so the second can be reached by index alone, and
	// GetEntries gives read access only.
	oCAnimDictionnaryEntry& second = const_cast<oCAnimDictionnaryEntry&>(dictionary.GetEntries()[1]);
	second.m_rAnim.m_pResource = wait;
	EXPECT_EQ(dictionary.ResolveEntry(c_sIdle).Get(), nullptr);
	EXPECT_EQ(dictionary.ResolveEntry(c_sOpen).Get(), wait.Get()) << "a loaded animation answers";

	// Removal takes the first of the name and keeps the order.
	dictionary.RemoveEntry(c_sIdle);
	// The list was Idle (obsolete), Idle, Open. What remains is the second Idle at index 0 and
	// Open at index 1. Removing an unknown name afterwards changes nothing.
	ASSERT_EQ(dictionary.GetEntries().GetLength(), 2u);
	EXPECT_FALSE(dictionary.GetEntries()[0].m_bObsolete);
	EXPECT_EQ(oStr(dictionary.GetEntries()[1].m_sName), "Open");
	dictionary.RemoveEntry(oCTStrLiteral<char>("Close"));
	EXPECT_EQ(dictionary.GetEntries().GetLength(), 2u);
}

TEST(AnimDictionnary, SetAnimationsAndCounts)
{
	oCTResourcePtr<oCAnimSet> set = g_oAnimationSetLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	ASSERT_NE(set.Get(), nullptr);
	set->AddAnim(oCTStrLiteral<char>("Wait"));
	oCTResourcePtr<oCAnimation> const own = oDynamicAnimation();
	// The counts are compared as differences from this point, so the references held by the set,
	// the library or the local pointers do not matter.
	unsigned const setCount = set->GetRefCount();
	unsigned const ownCount = own->GetRefCount();
	{
		oCAnimDictionnary dictionary;
		// Three ways to resolve: a name the set holds, a name it lacks, and an entry that has both
		// a set name and an animation of its own.
		dictionary.AddEntry(c_sIdle, oCTStrLiteral<char>("Wait"));
		dictionary.AddEntry(c_sOpen, oCTStrLiteral<char>("Missing"));
		dictionary.AddEntry(oCTStrLiteral<char>("Own"), oCTStrLiteral<char>("Wait"));
		EXPECT_EQ(dictionary.ResolveEntry(c_sIdle).Get(), nullptr) << "no set loaded yet";
		dictionary.GrabAnimSetRef().m_pResource = set;
		dictionary.GrabEntry(oCTStrLiteral<char>("Own"))->m_rAnim.m_pResource = own;
		EXPECT_EQ(dictionary.ResolveEntry(c_sIdle).Get(), set->FindAnimByName(oCTStrLiteral<char>("Wait")).Get());
		EXPECT_NE(dictionary.ResolveEntry(c_sIdle).Get(), nullptr);
		EXPECT_EQ(dictionary.ResolveEntry(c_sOpen).Get(), nullptr) << "not in the set";
		EXPECT_EQ(dictionary.ResolveEntry(oCTStrLiteral<char>("Own")).Get(), own.Get()) << "its own animation first";
		EXPECT_EQ(set->GetRefCount(), setCount + 1);
		EXPECT_EQ(own->GetRefCount(), ownCount + 1);
		// Unloading also empties the entries' own animation references, not just the set, which is
		// why both counts fall back to their starting values.
		dictionary.UnloadAnimSet();
		EXPECT_EQ(set->GetRefCount(), setCount) << "every count released";
		EXPECT_EQ(own->GetRefCount(), ownCount);
		EXPECT_EQ(dictionary.ResolveEntry(c_sIdle).Get(), nullptr);
		// Nothing named: loading loads nothing.
		dictionary.LoadAnimSet();
		EXPECT_EQ(dictionary.GetAnimSet(), nullptr);
	}
}

TEST(AnimDictionnary, StoredForm)
{
	oCAnimDictionnary dictionary;
	dictionary.AddEntry(c_sIdle, oCTStrLiteral<char>("Wait"));
	dictionary.AddObsoleteEntry(c_sOpen);
	// This assigns a reference by type and path and loads nothing. The entry is obsolete, which
	// GrabEntry accepts.
	dictionary.GrabEntry(c_sOpen)->m_rAnim = oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("Door/Open.animsrc"));
	dictionary.GrabAnimSetRef() = oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("Walker.animset"));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(dictionary, binary);
		oCAnimDictionnary back;
		// Loading has to replace the content: if it appended, the length checked below would be 3
		// instead of 2.
		back.AddEntry(oCTStrLiteral<char>("Stale"));
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		ASSERT_EQ(back.GetEntries().GetLength(), 2u) << "the entries held before are dropped";
		EXPECT_EQ(oStr(back.GetEntries()[0].m_sName), "Idle");
		EXPECT_EQ(oStr(back.GetEntries()[0].m_sSetAnimName), "Wait");
		EXPECT_TRUE(back.GetEntries()[0].m_rAnim.IsEmpty());
		EXPECT_EQ(oStr(back.GetEntries()[1].m_rAnim.GetPath()), "Door/Open.animsrc");
		// The mark was set on Open before saving and comes back false, so code that relies on it
		// has to set it again after a load.
		EXPECT_FALSE(back.GetEntries()[1].m_bObsolete) << "the obsolete mark is code's";
		EXPECT_EQ(oStr(back.GrabAnimSetRef().GetPath()), "Walker.animset");
		// Saving the loaded copy must give the same bytes, which also covers stored fields that
		// have no check of their own here.
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
		if (!binary)
		{
			// Each entry: name, set animation name, then the reference.
			EXPECT_LT(saved.find("Idle"), saved.find("Wait"));
			EXPECT_LT(saved.find("Wait"), saved.find("Door"));
			EXPECT_LT(saved.find("Door"), saved.find("Walker.animset"));
		}
		oCAnimDictionnary cut;
		// Two thirds of the data, 200 bytes of 300 for instance, must make the load return false
		// rather than pass off a partial dictionary as complete.
		EXPECT_FALSE(oTestLoadObject(cut, saved.substr(0, saved.size() * 2 / 3), binary)) << "cut short";
	}

	// Stored under another root where oISerializable stands now.
	std::string const renamed = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n"
								"*Class0=oCAnimDictionnary[47381362](1.0)<[777]\n*Class1=oIObjectBase[777](1.0)\n"
								"*Class2=oCAnimDictionnaryEntry[47382207](1.0)<[777]\n*Objects=0\nObject=C0\n{\n"
								"u|Vector.Length=0\ns|(null)=Animations\ns|(null)=Walker.animset\n}\n";
	// The text form writes class ids in decimal: 47381362 is 0x02D2FB72 and 47382207 is
	// 0x02D2FEBF, the ids checked in Registered. The body holds no entries, then the set reference
	// as a type and a path. The load must succeed although the root in the table, 777, goes by
	// another name than the base class registered now.
	oCAnimDictionnary old;
	ASSERT_TRUE(oTestLoadObject(old, renamed, false));
	EXPECT_EQ(oStr(old.GrabAnimSetRef().GetPath()), "Walker.animset");
}
