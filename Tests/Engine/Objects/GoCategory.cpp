/*
 * Builds a small tree of reflected classes whose static constructors store a category, an edition
 * or flags on their meta class, then checks what the class operations read back. oSGameObjectClass
 * answers whether a class can be created, why not, and which category it belongs to; its iteration
 * hands the creatable classes to a callback. The later tests ask the same questions through
 * oIGameObject and expect the same stored data. Meta classes and the launch mode are shared by the
 * whole program, so a test that changes the mode has to put it back.
 */
#include "Engine/Objects/oGameObject.h"
#include "Engine/Objects/oGoCategory.h"
#include "Kernel/Platform/oPlatform.h"
#include "Reflection/oRegisterClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// A small tree of game-object-like classes, filed by their static
// constructors as level-object classes are.
class oCCatTestRoot
{
	// Abstract, with neither category nor edition: the root is refused as "Abstract" and falls
	// back to the Default category. Its descendants are not abstract for that reason, as
	// oCCatTestPlain shows.
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCCatTestRoot, 0x7E570040)
	oREFLECTED_ABSTRACT
public:
	virtual ~oCCatTestRoot() = default;
};
// Declares a class with nothing but its reflection data. The macro does not define
// StaticConstructor, so each class made with it needs its own definition below, even an empty one.
#define oCAT_TEST_CLASS(Class, Super, Id) \
	class Class : public Super \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Class, Super, Id) \
	};
// Ids must differ from one another. All of these derive directly from the root except
// oCCatTestWipChild, which sits below oCCatTestWip to test inheritance over one level.
oCAT_TEST_CLASS(oCCatTestPlain, oCCatTestRoot, 0x7E570041)
oCAT_TEST_CLASS(oCCatTestSample, oCCatTestRoot, 0x7E570042)
oCAT_TEST_CLASS(oCCatTestAbstractWip, oCCatTestRoot, 0x7E570043)
oCAT_TEST_CLASS(oCCatTestObsolete, oCCatTestRoot, 0x7E570044)
oCAT_TEST_CLASS(oCCatTestWip, oCCatTestRoot, 0x7E570045)
oCAT_TEST_CLASS(oCCatTestWipChild, oCCatTestWip, 0x7E570046)
oCAT_TEST_CLASS(oCCatTestInternal, oCCatTestRoot, 0x7E570047)
oCAT_TEST_CLASS(oCCatTestObsoleteWip, oCCatTestRoot, 0x7E570048)
#undef oCAT_TEST_CLASS

void oCCatTestRoot::StaticConstructor(oCMetaClass&)
{}
// Left empty on purpose: with no category or edition here or in the root, the class exercises both
// fallbacks.
void oCCatTestPlain::StaticConstructor(oCMetaClass&) {}
void oCCatTestSample::StaticConstructor(oCMetaClass& meta) { oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Sample()); }
// Gives two grounds for refusal at once, so the test can tell which one is reported. The flag is
// added by hand here, while the root gets its abstractness from oREFLECTED_ABSTRACT; both must
// read "Abstract".
void oCCatTestAbstractWip::StaticConstructor(oCMetaClass& meta)
{
	meta.AddFlags(oSMetaFlags::Abstract);
	oSGameObjectClass::SetMetaClassEdition(meta, oCGameObjectEdition::WorkInProgress());
}
void oCCatTestObsolete::StaticConstructor(oCMetaClass& meta) { meta.AddFlags(oSMetaFlags::Obsolete); }
void oCCatTestWip::StaticConstructor(oCMetaClass& meta)
{
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Build());
	oSGameObjectClass::SetMetaClassEdition(meta, oCGameObjectEdition::WorkInProgress());
}
// Stores nothing, so its "Work in progress" and "Level building" can come only from oCCatTestWip.
void oCCatTestWipChild::StaticConstructor(oCMetaClass&) {}
// Internal() is evaluated when this constructor runs, so the launch mode at that moment decides
// what is stored.
void oCCatTestInternal::StaticConstructor(oCMetaClass& meta) { oSGameObjectClass::SetMetaClassEdition(meta, oCGameObjectEdition::Internal()); }
// Same idea as oCCatTestAbstractWip: the flag and the edition both refuse, and the flag's reason
// is the one expected.
void oCCatTestObsoleteWip::StaticConstructor(oCMetaClass& meta)
{
	meta.AddFlags(oSMetaFlags::Obsolete);
	oSGameObjectClass::SetMetaClassEdition(meta, oCGameObjectEdition::WorkInProgress());
}
oREGISTER_CLASS(oCCatTestRoot)
oREGISTER_CLASS(oCCatTestPlain)
oREGISTER_CLASS(oCCatTestSample)
oREGISTER_CLASS(oCCatTestAbstractWip)
oREGISTER_CLASS(oCCatTestObsolete)
oREGISTER_CLASS(oCCatTestWip)
oREGISTER_CLASS(oCCatTestWipChild)
oREGISTER_CLASS(oCCatTestInternal)
oREGISTER_CLASS(oCCatTestObsoleteWip)

namespace
{
	// Copies by pointer and length, so the result does not depend on a terminating zero and
	// outlives the source text.
	std::string oText(oCTStr<char> const& text) { return std::string(text.GetPtr(), text.GetLength()); }

	// Receives the classes of a walk through an oCTCall1 bound to its address and Visit, so it has
	// to stay alive until the iteration returns.
	struct oSCatTestCollector
	{
		oIteration::EType Visit(oIMetaClass const& meta)
		{
			m_asNames.push_back(oText(meta.GetName()));
			// Answered after the name is stored: a collector that stops at the first class
			// therefore ends with one name, not none.
			return m_bStopAtFirst ? oIteration::Stop : oIteration::Continue;
		}
		std::vector<std::string> m_asNames;
		bool m_bStopAtFirst = false;
	};
} // namespace

TEST(GoCategory, CreatableClassesAndTheirReasons)
{
	// One row per rule. An empty reason goes with a creatable class; category is the displayed
	// name, which is also defined for classes that cannot be created.
	struct Case
	{
		char const* why;
		oIMetaClass const* meta;
		bool creatable;
		char const* reason;
		char const* category;
	};
	Case const cases[] = {
		{"no category anywhere: Default; no edition: creatable", oCTRegisterClass<oCCatTestPlain>::MetaClass(), true, "", "Default"},
		{"a category of its own", oCTRegisterClass<oCCatTestSample>::MetaClass(), true, "", "Sample"},
		{"abstract wins over an edition", oCTRegisterClass<oCCatTestAbstractWip>::MetaClass(), false, "Abstract", "Default"},
		{"obsolete", oCTRegisterClass<oCCatTestObsolete>::MetaClass(), false, "Obsolete", "Default"},
		{"obsolete wins over an edition", oCTRegisterClass<oCCatTestObsoleteWip>::MetaClass(), false, "Obsolete", "Default"},
		{"work in progress is never creatable", oCTRegisterClass<oCCatTestWip>::MetaClass(), false, "Work in progress", "Level building"},
		{"edition and category come from the nearest super class that has one", oCTRegisterClass<oCCatTestWipChild>::MetaClass(), false,
			"Work in progress", "Level building"},
		{"the abstract root", oCTRegisterClass<oCCatTestRoot>::MetaClass(), false, "Abstract", "Default"},
	};
	for (Case const& c : cases)
	{
		ASSERT_NE(c.meta, nullptr) << c.why;
		// Starts with a text no row expects. For a creatable class the reason must come back
		// empty, so the call has to clear the string and not just leave it alone.
		oCTString<char> reason(oCTStrLiteral<char>("untouched"));
		EXPECT_EQ(oSGameObjectClass::CanMetaClassBeCreated(*c.meta, &reason), c.creatable) << c.why;
		EXPECT_EQ(oText(reason), c.reason) << c.why;
		// The reason is optional: a null pointer must give the same answer as the call above.
		EXPECT_EQ(oSGameObjectClass::CanMetaClassBeCreated(*c.meta, nullptr), c.creatable) << c.why << " (no reason asked)";
		EXPECT_EQ(oText(oSGameObjectClass::GetMetaClassCategory(*c.meta).GetName()), c.category) << c.why;
	}
	// The table compares names; here the category itself is compared with the fallback.
	EXPECT_TRUE(oSGameObjectClass::GetMetaClassCategory(*oCTRegisterClass<oCCatTestPlain>::MetaClass()) == oGameObjectMetaClassCategory::Default())
		<< "the game-object Default, with the actor icon";
}

TEST(GoCategory, TheInternalEditionIsFixedWhenAClassTakesIt)
{
	// This program starts without "-dev": the edition was "Internal" when the
	// class's static constructor took it, and a later change of launch mode
	// does not reopen it.
	oIMetaClass const& meta = *oCTRegisterClass<oCCatTestInternal>::MetaClass();
	// Kept so the last line can restore it, since other tests in this program read the same mode.
	oPlatform::ELaunchMode::Type const mode = oPlatform::GetLaunchMode();
	// Precondition for the rest: in Development mode from the start, the test would not show a
	// change of mode at all.
	ASSERT_NE(mode, oPlatform::ELaunchMode::Development);
	oCTString<char> reason;
	EXPECT_FALSE(oSGameObjectClass::CanMetaClassBeCreated(meta, &reason));
	EXPECT_EQ(oText(reason), "Internal");
	// From here to the restoring call the checks are EXPECTs, which do not leave the function on
	// failure. An ASSERT in between could return early and leave later tests in Development mode.
	oPlatform::SetLaunchMode(oPlatform::ELaunchMode::Development);
	EXPECT_FALSE(oSGameObjectClass::CanMetaClassBeCreated(meta, nullptr));
	EXPECT_EQ(oText(oCGameObjectEdition::Internal().GetName()), "Internal");
	oPlatform::SetLaunchMode(mode);
}

TEST(GoCategory, IteratingCreatableClasses)
{
	oSCatTestCollector all;
	oSGameObjectClass::IterateCreatableClasses(*oCTRegisterClass<oCCatTestRoot>::MetaClass(),
		oCTCall1<oIMetaClass const&, oIteration::EType>(&all, &oSCatTestCollector::Visit));
	// Sorted because the order of the walk is not part of what is tested.
	std::sort(all.m_asNames.begin(), all.m_asNames.end());
	// Of the nine classes in the tree, seven drop out: the root and one more as abstract, two as
	// obsolete, two as work in progress and one as internal.
	EXPECT_EQ(all.m_asNames, (std::vector<std::string>{"oCCatTestPlain", "oCCatTestSample"})) << "the others are skipped";

	oSCatTestCollector first;
	first.m_bStopAtFirst = true;
	oSGameObjectClass::IterateCreatableClasses(*oCTRegisterClass<oCCatTestRoot>::MetaClass(),
		oCTCall1<oIMetaClass const&, oIteration::EType>(&first, &oSCatTestCollector::Visit));
	// Two classes are creatable, so a count of 1 shows that Stop was obeyed. Which of the two
	// comes first is left open.
	EXPECT_EQ(first.m_asNames.size(), 1u) << "a call answering Stop ends the walk";

	// The designer's list starts at the game-object interface: classes of
	// another tree never show, whatever game-object classes this program has.
	oSCatTestCollector designer;
	// This overload takes no starting class, unlike the calls above.
	oSGameObjectClass::IterateCreatableClasses(oCTCall1<oIMetaClass const&, oIteration::EType>(&designer, &oSCatTestCollector::Visit));
	for (std::string const& name : designer.m_asNames)
	{
		// The collector keeps names, so each is looked up again to get at its meta class.
		oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName(name.c_str(), true);
		ASSERT_NE(meta, nullptr) << name;
		EXPECT_TRUE(meta->IsKindOf(*oCMetaClassLister::GrabInstance()->TryFindMetaClass(oSGameObjectClass::c_uGameObjectClassId))) << name;
		EXPECT_TRUE(oSGameObjectClass::CanMetaClassBeCreated(*meta, nullptr)) << name;
	}
	// oCCatTestPlain is creatable, so its absence is due to its tree and not to a refusal.
	EXPECT_EQ(std::find(designer.m_asNames.begin(), designer.m_asNames.end(), "oCCatTestPlain"), designer.m_asNames.end());
}

TEST(GoCategory, FixedCategoriesAndTheAccessClass)
{
	struct Case
	{
		oCMetaClassCategory const& category;
		char const* name;
	};
	// The displayed names do not all follow the accessor names: Build() reads "Level building" and
	// Code() reads "Script & structure".
	Case const cases[] = {
		{oGameObjectMetaClassCategory::Default(), "Default"},
		{oGameObjectMetaClassCategory::Sample(), "Sample"},
		{oGameObjectMetaClassCategory::Test(), "Test"},
		{oGameObjectMetaClassCategory::Build(), "Level building"},
		{oGameObjectMetaClassCategory::Code(), "Script & structure"},
		{oGameObjectMetaClassCategory::Render(), "Render"},
		{oGameObjectMetaClassCategory::Audio(), "Audio"},
		{oGameObjectMetaClassCategory::Ui(), "Ui"},
	};
	for (Case const& c : cases)
		EXPECT_EQ(oText(c.category.GetName()), c.name);
	EXPECT_EQ(oText(oGameObjectMetaClassCategory::Ui().GetIcon()), "Editor/Icon/2dDesc.png");

	oIMetaClass const* access = oCTRegisterClass<oIUniqueNameAccess>::MetaClass();
	ASSERT_NE(access, nullptr);
	EXPECT_EQ(access->GetId(), 2635714u);
	EXPECT_TRUE(access->IsAbstract());
	// Checked first because two null pointers would pass the comparison below.
	ASSERT_NE(access->GetSuperClass(), nullptr);
	EXPECT_EQ(access->GetSuperClass(), oCTRegisterClass<oIAccess>::MetaClass());
}

TEST(GoCategory, GameObjectsOfferTheClassOperations)
{
	// Level-object classes file themselves through the object type; what
	// they store must be what the class operations read back.
	oIMetaClass const& plain = *oCTRegisterClass<oCCatTestPlain>::MetaClass();
	oIMetaClass const& wip = *oCTRegisterClass<oCCatTestWipChild>::MetaClass();
	// Compares addresses: both routes must return the same category object, not merely equal ones.
	EXPECT_TRUE(&oIGameObject::GetMetaClassCategory(plain) == &oSGameObjectClass::GetMetaClassCategory(plain));
	EXPECT_EQ(oText(oIGameObject::GetMetaClassCategory(wip).GetName()), "Level building");
	EXPECT_EQ(oText(oIGameObject::GetMetaClassEdition(wip).GetName()), "Work in progress");
	oCTString<char> reason;
	EXPECT_FALSE(oIGameObject::CanMetaClassBeCreated(wip, &reason));
	EXPECT_EQ(oText(reason), "Work in progress");

	// The game-object interface and the object base are abstract: never in
	// the designer's list.
	for (oIMetaClass const* meta : {oCTRegisterClass<oIGameObject>::MetaClass(), oCTRegisterClass<oCGameObject>::MetaClass()})
	{
		// reason still holds the text of the previous call, so "Abstract" also shows that it is
		// replaced each time.
		EXPECT_FALSE(oIGameObject::CanMetaClassBeCreated(*meta, &reason));
		EXPECT_EQ(oText(reason), "Abstract");
	}
	oSCatTestCollector designer;
	oIGameObject::IterateCreatableClasses(oCTCall1<oIMetaClass const&, oIteration::EType>(&designer, &oSCatTestCollector::Visit));
	// The first two names are missing because they are abstract, the third because it belongs to
	// another tree.
	for (char const* name : {"oIGameObject", "oCGameObject", "oCCatTestPlain"})
		EXPECT_EQ(std::find(designer.m_asNames.begin(), designer.m_asNames.end(), name), designer.m_asNames.end()) << name;
}
