// The checks every class's game check uses on its pointers, global objects
// of editor extenders, and the metaclass of pointers to game objects.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Basis/oGameReport.h"
#include "Engine/GameObjectTestTypes.h"
#include "Engine/Pointers/oGoPtrMetaClass.h"
#include "Support/TestFiles.h"

namespace
{
	// Answers "level" and "scene" look-ups from its table; offers "Town".
	class oCChecksTestOwner : public oIGoPtrOwner
	{
	public:
		oCGameObjectBuffer const& GetSelectableGoList(oCTStr<char> const&) const override { return c_vpEmptyGameObjectBuffer; }
		// The key is the context and name joined again, as "level:Door". A pair that is not in the
		// table gives null, whatever its context.
		oCGameObject* ResolveGo(oCTStr<char> const& name, oCTStr<char> const& context) const override
		{
			auto it = m_oObjects.find(oTestStr(context) + ":" + oTestStr(name));
			return it == m_oObjects.end() ? nullptr : it->second;
		}
		// Only "Town" is offered, and the table has nothing in it. That is why "Town:Gone" is
		// reported as missing while "Attic:Gone", in a context never offered, stays silent.
		void GetAvaliableContexts(oIGoPtrOwnerContextLister& lister) const override { lister.AddContext("Town"); }

		std::map<std::string, oCGameObject*> m_oObjects;
	};

	// Knows "Camera" in the "level" context, of the test class.
	class oCChecksTestExtender : public oIGoPtrUiExtender
	{
	public:
		// Adds to the list for the level context and leaves it alone for others, so "scene:Camera"
		// is not global.
		void GetGlobalGoList(oCTStr<char> const& context, oCTVector<oSGoPtrGlobalGo>& out) const override
		{
			if (!(context == oIGoPtrOwner::ContextLevel))
				return;
			oSGoPtrGlobalGo& entry = out.Add();
			entry.m_sName = "Camera";
			// The class given here is what oGoPtrIsGlobal hands back and GetTargetBestMetaClass
			// returns.
			entry.m_pClass = oCTRegisterClass<oCEngineTestGo>::MetaClass();
		}
	};
} // namespace

// Both report functions on the same pointers; "label" is the prefix.
TEST(GoPtrChecks, ReportsOfBothChecks)
{
	struct oSCase
	{
		char const* m_szTarget;
		bool m_bExtender;
		// An empty text means that the check must add no entry at all.
		char const* m_szNotFound;      // oWarnIfGoPtrNotFound
		char const* m_szEmptyNotFound; // oWarnIfGoPtrEmptyOrNotFound
		char const* m_szReason;
	};
	// "scene:Door" earns a note because "level:Door" is in the table too; "scene:Far" has no level
	// entry and passes in silence. The two checks differ only in the first row, where no object is
	// named.
	oSCase const cases[] = {
		{"level:", false, "", "Warn label: Pointer (Game object): level: is empty", "empty: only the second check warns"},
		{"level:Door", false, "", "", "found in the owner's level"},
		{"level:Gone", false, "Warn label: Pointer (Game object): level:Gone not found",
			"Warn label: Pointer (Game object): level:Gone not found", "missing from the owner's level"},
		{"scene:Door", false, "Info label: Pointer (Game object): scene:Door is using scene instead of level",
			"Info label: Pointer (Game object): scene:Door is using scene instead of level", "the owner's level holds the name"},
		{"scene:Far", false, "", "", "found in the scene only"},
		{"scene:Gone", false, "", "", "a scene name cannot be looked up for the checks"},
		{"Attic:Gone", false, "", "", "a streamed level that is not loaded"},
		{"Town:Gone", false, "Warn label: Pointer (Game object): Town:Gone not found",
			"Warn label: Pointer (Game object): Town:Gone not found", "a loaded streamed level without the name"},
		{"level:Camera", true, "", "", "an object an extender lists is global"},
		{"level:Camera", false, "Warn label: Pointer (Game object): level:Camera not found",
			"Warn label: Pointer (Game object): level:Camera not found", "without the extender the same name is missing"},
	};
	oCEngineTestGo door, far;
	oCChecksTestOwner owner;
	// One object stands under both contexts, which sets up the "using scene instead of level"
	// note.
	owner.m_oObjects = {{"level:Door", &door}, {"scene:Door", &door}, {"scene:Far", &far}};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		// An extender takes part simply by existing, so one is created just for the row that wants
		// it.
		oCChecksTestExtender* extender = c.m_bExtender ? new oCChecksTestExtender() : nullptr;
		oCTGoPtr<oCGameObject> ptr(owner, oSGoPtrContext::Level);
		ptr.SetTargetName(c.m_szTarget);
		for (bool withEmpty : {false, true})
		{
			// Each check gets its own report, so entries of the first cannot show up in the
			// second.
			oCGameReport report;
			if (withEmpty)
				oWarnIfGoPtrEmptyOrNotFound(report, ptr, "label", 7, &door);
			else
				oWarnIfGoPtrNotFound(report, ptr, "label", 7, &door);
			// Entries are joined without a separator, so one entry too many would also break the
			// comparison.
			std::string text;
			for (oCGameReportEntry const* entry : report.GetEntries())
			{
				// Any level other than Warn is written as "Info ".
				text += std::string(entry->GetLevel() == oSGameReportLevel::Warn ? "Warn " : "Info ") + oTestStr(entry->GetText());
				// The number and the object handed to the check must come back unchanged in each
				// entry.
				EXPECT_EQ(entry->GetUserValue(), 7u);
				EXPECT_EQ(entry->GetObject(), &door);
			}
			EXPECT_EQ(text, withEmpty ? c.m_szEmptyNotFound : c.m_szNotFound);
		}
		// Removes the extender before the next row, which uses the same name and expects it to be
		// missing. Deleting null does nothing.
		delete extender;
	}
}

TEST(GoPtrChecks, GlobalObjectsOfExtenders)
{
	// The table stays empty, so the camera can be known only through an extender.
	oCChecksTestOwner owner;
	oCTGoPtr<oCGameObject> ptr(owner, oSGoPtrContext::Level);
	ptr.SetTargetName("level:Camera");
	oIMetaClass const* cls = nullptr;
	EXPECT_FALSE(oGoPtrIsGlobal(ptr, &cls)) << "no extender registered";
	{
		// The block limits the extender's life, so the same question can be asked before, during
		// and after it.
		oCChecksTestExtender extender;
		ASSERT_TRUE(oGoPtrIsGlobal(ptr, &cls));
		EXPECT_EQ(cls, oCTRegisterClass<oCEngineTestGo>::MetaClass());
		// The class is optional: null may be passed when only the answer matters.
		EXPECT_TRUE(oGoPtrIsGlobal(ptr, nullptr));
		EXPECT_EQ(ptr.GetTargetBestMetaClass(), oCTRegisterClass<oCEngineTestGo>::MetaClass()) << "the listed class is the best known";
		// The extender is still alive here; the answer changes because of the context alone.
		ptr.SetTargetName("scene:Camera");
		EXPECT_FALSE(oGoPtrIsGlobal(ptr, nullptr)) << "listed for the level context only";
	}
	ptr.SetTargetName("level:Camera");
	EXPECT_FALSE(oGoPtrIsGlobal(ptr, nullptr)) << "a destroyed extender leaves the list";
}

TEST(GoPtrChecks, MetaClassOfPointersToGameObjects)
{
	// The type lookup returns a general metatype; the cast shows that pointers to game objects
	// have the richer kind, which knows its target class.
	auto const* meta = dynamic_cast<oIGoPtrMetaClass const*>(oSTMetaTypeOf<oCTGoPtrImpl<oCGameObject>>::Get());
	ASSERT_NE(meta, nullptr);
	EXPECT_EQ(oTestStr(meta->GetName()), "oCTGoPtr<oCGameObject>");
	EXPECT_EQ(oTestStr(meta->GetLabel()), "Pointer to Game object");
	// The ids are written out as numbers, so a change to either one fails here.
	EXPECT_EQ(meta->GetId(), 17615506u);
	EXPECT_EQ(meta->GetTargetClassId(), 6034u);
	EXPECT_EQ(meta->GetPointedGoClass(), oCTRegisterClass<oCGameObject>::MetaClass());
	// The pointer's class descends from oIGoPtr, not from the class it points to, so it is no kind
	// of oCGameObject.
	EXPECT_EQ(meta->GetSuperClass(), oCTRegisterClass<oIGoPtr>::MetaClass());
	EXPECT_TRUE(meta->IsKindOf(*meta));
	EXPECT_TRUE(meta->IsKindOf(*oCTRegisterClass<oIGoPtr>::MetaClass()));
	EXPECT_FALSE(meta->IsKindOf(*oCTRegisterClass<oCGameObject>::MetaClass()));
	// A specialised pointer has the very same default aspect as its base.
	EXPECT_EQ(meta->GetDefaultAspect(), oCTRegisterClass<oIGoPtr>::MetaClass()->GetDefaultAspect());
}
