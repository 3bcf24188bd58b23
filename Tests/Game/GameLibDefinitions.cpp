// The library's common definitions: the game's language kind, its inert
// start-up hooks and the filing of sample and test classes.
#include <gtest/gtest.h>

#include "Engine/Objects/oGoCategory.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Support/TestFiles.h"

namespace
{
	// Classes named to be filed, or not, by the rule.
	class oCSampleCrateGo : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCSampleCrateGo, oISerializable, 95410)
	};
	class oCTestCrateGo : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCTestCrateGo, oISerializable, 95411)
	};
	// Holds both words, so its table row pins which one decides when the two would give different
	// categories and icons.
	class oCSampleTestCrateGo : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCSampleTestCrateGo, oISerializable, 95412)
	};
	class oCSampleBuiltGo : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCSampleBuiltGo, oISerializable, 95413)
	};
	// The control: with neither word in its name, it shows that the rule leaves other classes as
	// they were.
	class oCPlainCrateGo : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCPlainCrateGo, oISerializable, 95414)
	};
	// Differs from oCSampleTestCrateGo only in the case of its words, so a search that ignored
	// case would file it as a sample and fail its row.
	class oCsampletestCrateGo : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCsampletestCrateGo, oISerializable, 95415)
	};
} // namespace

// clang-format off
void oCSampleCrateGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCSampleCrateGo)
void oCTestCrateGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestCrateGo)
void oCSampleTestCrateGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCSampleTestCrateGo)
// Filed by its own static constructor before the rule is applied.
void oCSampleBuiltGo::StaticConstructor(oCMetaClass& meta)
{
	// Sets only the category, no icon. That lets the table row check the two separately: Build has
	// to survive the rule, while the icon becomes the sample one.
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Build());
}
oREGISTER_CLASS(oCSampleBuiltGo)
void oCPlainCrateGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCPlainCrateGo)
void oCsampletestCrateGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCsampletestCrateGo)
// clang-format on

TEST(GameLibDefinitions, SampleAndTestClassesAreFiled)
{
	struct oSCase
	{
		oIMetaClass const* m_pMeta;
		// The accessor itself is stored, and is called only when the loop compares.
		oCMetaClassCategory const& (*m_pfCategory)();
		char const* m_szIcon;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{oCTRegisterClass<oCSampleCrateGo>::MetaClass(), &oGameObjectMetaClassCategory::Sample, "Editor/Icon/icon_help_32.png", "a sample"},
		{oCTRegisterClass<oCTestCrateGo>::MetaClass(), &oGameObjectMetaClassCategory::Test, "Editor/Icon/icon_test_24.png", "a test"},
		{oCTRegisterClass<oCSampleTestCrateGo>::MetaClass(), &oGameObjectMetaClassCategory::Sample, "Editor/Icon/icon_help_32.png",
			"both words: the sample wins"},
		{oCTRegisterClass<oCSampleBuiltGo>::MetaClass(), &oGameObjectMetaClassCategory::Build, "Editor/Icon/icon_help_32.png",
			"an own category stays, the icon still changes"},
		{oCTRegisterClass<oCPlainCrateGo>::MetaClass(), &oGameObjectMetaClassCategory::Default, "", "neither word: untouched"},
		{oCTRegisterClass<oCsampletestCrateGo>::MetaClass(), &oGameObjectMetaClassCategory::Default, "", "the words are case-sensitive"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// An assertion, not an expectation, because the next step dereferences the pointer.
		ASSERT_NE(c.m_pMeta, nullptr);
		// Works on the registered metaclass, and the test does not undo it, so code that runs
		// later in the same process sees these classes already filed.
		_oSetSampleTestGoClassIcons(*c.m_pMeta);
		EXPECT_TRUE(oSGameObjectClass::GetMetaClassCategory(*c.m_pMeta) == c.m_pfCategory());
		EXPECT_EQ(oTestStr(oSGoClassIcon::Get(*c.m_pMeta)), c.m_szIcon);
		// Applied again, nothing changes.
		_oSetSampleTestGoClassIcons(*c.m_pMeta);
		// The second pass starts from a different state: oCSampleCrateGo now enters with Sample
		// instead of Default, and must come out the same.
		EXPECT_TRUE(oSGameObjectClass::GetMetaClassCategory(*c.m_pMeta) == c.m_pfCategory());
		EXPECT_EQ(oTestStr(oSGoClassIcon::Get(*c.m_pMeta)), c.m_szIcon);
	}
}

TEST(GameLibDefinitions, LanguageKindAndHooks)
{
	EXPECT_EQ(oTestStr(c_sDefaultGameLanguageKind), "GAM");
	// The library's hooks are present and inert at their priorities.
	for (unsigned priority : {8999u, 6999u, 3000u, 990u})
	{
		SCOPED_TRACE(priority);
		bool found = false;
		// Walks the whole list afresh for each priority. One entry must match on both counts, so a
		// callable hook at 3000 neither satisfies the check nor spoils it. An empty list leaves
		// found false.
		for (oCGlobalFunction* hook = oCGlobalFunction::GetFirst(); hook; hook = hook->GetNext())
			found = found || (hook->GetPriority() == priority && !hook->IsCallable());
		// An expectation, so one absent priority does not keep the remaining ones from being
		// checked.
		EXPECT_TRUE(found);
	}
}
