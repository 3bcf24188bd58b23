// Settings groups keep runtime pools in step: runtimes and pools record every
// hook they receive, so that each test sees exactly which runtimes were kept,
// rebound, rebuilt and destroyed, and in which order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Basis/oSettingsGroup.h"
#include "Reflection/oMetaMember.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// One list shared by runtimes and pools, so the order between their hooks can be checked. It
	// is global because objects created through their metadata are not given a test to report to.
	std::vector<std::string> g_asLog;
}

// Two runtime classes, so that a group can change the class a place names.
class oCTestPuffRuntime : public oIRsRuntime
{
	oREFLECTED_VIRTUAL_CLASS(oCTestPuffRuntime, oIRsRuntime, 0x7C212101)
public:
	// GetSettings belongs to the base class, which is still intact here, so Tag can be called. If
	// no settings are bound any more it gives the remembered name.
	~oCTestPuffRuntime() override { g_asLog.push_back("destroy " + Tag()); }
	void OnSettingsChanged() override { g_asLog.push_back("changed " + Tag()); }
	// Takes the remembered name directly, so the entry does not depend on whether the old settings
	// can still be read.
	void OnSettingsCleared() override { g_asLog.push_back("cleared " + m_sLastTag); }
	std::string Tag();
	// The name seen by the latest Tag() call that found settings bound. It keeps a runtime
	// recognisable in the log after its settings are gone.
	std::string m_sLastTag;
};

// Being derived from the puff runtime, it fits a pool typed for puffs, yet its metadata class
// differs. Both facts are needed: one for the typed read, the other for the rebuild.
class oCTestSparkRuntime : public oCTestPuffRuntime
{
	oREFLECTED_VIRTUAL_CLASS(oCTestSparkRuntime, oCTestPuffRuntime, 0x7C212102)
};

// A runtime of another family.
class oCTestOtherRuntime : public oIRsRuntime
{
	oREFLECTED_VIRTUAL_CLASS(oCTestOtherRuntime, oIRsRuntime, 0x7C212108)
};

// The base of the puff family. GetRuntimeClass decides what CreateRuntimeInstance builds, and the
// name ends up in the log as the tag of the bound runtime.
class oCTestPuffSettings : public oIRsSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCTestPuffSettings, oIRsSettings, 0x7C212103)
public:
	oIMetaClass const* GetRuntimeClass() const override
	{
		return oCTRegisterClass<oCTestPuffRuntime>::MetaClass();
	}
	// The base part comes first and a failure there stops the chain, so the name is not read from
	// a stream already in error.
	bool Serialize(oISerializer& s) override { return oIRsSettings::Serialize(s) && s.Serialize(m_sName, "m_sName"); }
	oCTString<char> m_sName;
};

class oCTestSparkSettings : public oCTestPuffSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCTestSparkSettings, oCTestPuffSettings, 0x7C212104)
public:
	oIMetaClass const* GetRuntimeClass() const override
	{
		return oCTRegisterClass<oCTestSparkRuntime>::MetaClass();
	}
};

// Settings of the other family: a puff group refuses them on reading.
class oCTestFogSettings : public oIRsSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCTestFogSettings, oIRsSettings, 0x7C212105)
public:
	oIMetaClass const* GetRuntimeClass() const override
	{
		// Names the same runtime class as puff settings, so only the class of the settings
		// themselves can make a puff group refuse a fog record.
		return oCTRegisterClass<oCTestPuffRuntime>::MetaClass();
	}
	bool Serialize(oISerializer& s) override { return oIRsSettings::Serialize(s) && s.Serialize(m_fDensity, "m_fDensity"); }
	float m_fDensity = 0.5f;
};

// Names a class that is no runtime.
class oCTestBrokenSettings : public oCTestPuffSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCTestBrokenSettings, oCTestPuffSettings, 0x7C212106)
public:
	oIMetaClass const* GetRuntimeClass() const override
	{
		// A settings class on purpose: it is registered, but it is not a kind of oIRsRuntime.
		return oCTRegisterClass<oCTestFogSettings>::MetaClass();
	}
};

// The typed group names its family as the settings base class.
class oCTestPuffGroup : public oCTRsSettingsGroup<oCTestPuffSettings>
{
	// The registered parent is oIRsSettingsGroup, although the C++ base is the template between
	// them.
	oREFLECTED_VIRTUAL_CLASS(oCTestPuffGroup, oIRsSettingsGroup, 0x7C212107)
};

// Defined down here because the cast needs the complete oCTestPuffSettings type. It refreshes the
// remembered name whenever settings are bound.
std::string oCTestPuffRuntime::Tag()
{
	oCTestPuffSettings const* settings = static_cast<oCTestPuffSettings const*>(GetSettings());
	if (settings)
		m_sLastTag = std::string(settings->m_sName.GetPtr(), settings->m_sName.GetLength());
	return m_sLastTag;
}

void oCTestPuffRuntime::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestPuffRuntime)
void oCTestSparkRuntime::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestSparkRuntime)
void oCTestOtherRuntime::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestOtherRuntime)
void oCTestPuffSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestPuffSettings)
void oCTestSparkSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestSparkSettings)
void oCTestFogSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestFogSettings)
void oCTestBrokenSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestBrokenSettings)
void oCTestPuffGroup::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestPuffGroup)

namespace
{
	class oCRecordingPool : public oCTRsRuntimePool<oCTestPuffRuntime>
	{
	public:
		// Clearing has to happen in this destructor. Once it has finished, a virtual call from the
		// base destructor no longer reaches the RuntimeRemove below, and the removals would be
		// missing from the log.
		~oCRecordingPool() override { Clear(); }
		void RuntimeAdd(oIRsRuntime& r) override { g_asLog.push_back("add " + static_cast<oCTestPuffRuntime&>(r).Tag()); }
		// The cast requires that this pool holds puff runtimes or classes derived from them.
		void RuntimeRemove(oIRsRuntime& r) override { g_asLog.push_back("remove " + static_cast<oCTestPuffRuntime&>(r).Tag()); }
	};

	// Creates the object through its metadata class, as reading a file by class id would need. T
	// must have m_sName, and the callers hand the result to a group instead of deleting it.
	template <class T>
	T& NewSettings(char const* name)
	{
		T* settings = static_cast<T*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<T>::MetaClass()));
		settings->m_sName = name;
		return *settings;
	}

	class SettingsGroups : public ::testing::Test
	{
	protected:
		// The previous test's pool is destroyed after its body ended and may have logged removals
		// then, so each test starts by dropping them.
		void SetUp() override { g_asLog.clear(); }
		// The log since the last call.
		std::vector<std::string> Take()
		{
			// Swapping with an empty list returns the entries and empties the log in one go, so
			// each check covers only what happened since the one before.
			std::vector<std::string> log;
			log.swap(g_asLog);
			return log;
		}
		// Copies the pointers, so a later comparison can tell kept runtimes from new ones of the
		// same class.
		std::vector<oIRsRuntime*> Runtimes() const { return {m_oPool.GetRuntimes().begin(), m_oPool.GetRuntimes().end()}; }

		oCTestPuffGroup m_oGroup;
		// Declared after the group, so it is destroyed first and its runtimes go while the
		// settings they refer to still exist.
		oCRecordingPool m_oPool;
	};

	typedef std::vector<std::string> Log;
} // namespace

// Has a suite name of its own because GoogleTest does not allow TEST and TEST_F to share one.
TEST(SettingsGroupsRegistration, Classes)
{
	oSTestClassRegistration const rows[] = {
		{"oIRsSettings", 79609644, "oISerializable", 1, 0, true},
		{"oIRsRuntime", 79610352, nullptr, 1, 0, true},
		{"oIRsSettingsGroup", 79610629, "oISerializable", 1, 0, true},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oIMetaClass const* group = oCTRegisterClass<oIRsSettingsGroup>::MetaClass();
	oIMetaAttribute const* settings = group->FindAttribute(oIRsSettingsGroup::c_uSettingsAttributeId, false);
	ASSERT_NE(settings, nullptr);
	EXPECT_STREQ(settings->GetLabel().GetPtr(), "Settings list");
}

TEST_F(SettingsGroups, CreatedRuntimeIsBoundAndRebindingTheSameSettingsCallsNoHook)
{
	oCTestPuffSettings& a = NewSettings<oCTestPuffSettings>("a");
	m_oGroup.AddSetting(a);
	// The runtime arrives already bound, with one "changed" call. It is in no pool, so the test
	// destroys it itself.
	oIRsRuntime* runtime = a.CreateRuntimeInstance();
	ASSERT_NE(runtime, nullptr);
	EXPECT_EQ(runtime->GetMetaClass(), oCTRegisterClass<oCTestPuffRuntime>::MetaClass());
	EXPECT_EQ(runtime->GetSettings(), &a);
	EXPECT_EQ(Take(), Log({"changed a"}));
	runtime->SetSettings(&a);
	EXPECT_EQ(Take(), Log());
	// Destroying a runtime directly logs no "cleared" entry, unlike removal through a pool.
	oIRsRuntime::Destroy(runtime);
	EXPECT_EQ(Take(), Log({"destroy a"}));

	// A settings class naming a class that is no runtime creates nothing.
	oCTestBrokenSettings& broken = NewSettings<oCTestBrokenSettings>("broken");
	m_oGroup.AddSetting(broken);
	EXPECT_EQ(broken.CreateRuntimeInstance(), nullptr);
}

TEST_F(SettingsGroups, PoolClearsAndRemovesInListOrderAndTraversalStops)
{
	oCTestPuffSettings* settings[3] = {
		&NewSettings<oCTestPuffSettings>("a"), &NewSettings<oCTestPuffSettings>("b"), &NewSettings<oCTestPuffSettings>("c")};
	for (oCTestPuffSettings* s : settings)
	{
		m_oGroup.AddSetting(*s);
		// CreateRuntimeInstance binds the settings before the pool sees the runtime, hence
		// "changed" before "add" for each one.
		m_oPool.Add(*s->CreateRuntimeInstance());
	}
	EXPECT_EQ(Take(), Log({"changed a", "add a", "changed b", "add b", "changed c", "add c"}));

	struct oCStopAtSecond : oIRsRuntimeTraverser
	{
		// Gives true for the first runtime and false for the second, so the third must not be
		// visited.
		bool OnRuntime(oIRsRuntime&) override { return ++m_iVisited < 2; }
		int m_iVisited = 0;
	} stop;
	EXPECT_FALSE(m_oPool.TraverseRuntimes(stop));
	EXPECT_EQ(stop.m_iVisited, 2);

	// A runtime of another pool is neither taken nor destroyed.
	oIRsRuntime* stranger = settings[0]->CreateRuntimeInstance();
	// Drops the "changed a" entry of the stranger, so the next check sees only what
	// RemoveAndDelete logs.
	Take();
	EXPECT_FALSE(m_oPool.RemoveAndDelete(*stranger));
	EXPECT_EQ(Take(), Log());
	oIRsRuntime::Destroy(stranger);
	Take();

	EXPECT_TRUE(m_oPool.RemoveAndDelete(*m_oPool.GetRuntimes()[1]));
	// The pool's hook runs first, then the settings are cleared, and the runtime is destroyed
	// last.
	EXPECT_EQ(Take(), Log({"remove b", "cleared b", "destroy b"}));
	// The new runtime for b goes to the end of the list, so the Clear below works through a, c, b.
	m_oPool.Add(*settings[1]->CreateRuntimeInstance());
	Take();
	m_oPool.Clear();
	EXPECT_EQ(Take(), Log({"remove a", "cleared a", "destroy a", "remove c", "cleared c", "destroy c", "remove b", "cleared b", "destroy b"}));
	EXPECT_EQ(m_oPool.GetLength(), 0u);
	struct oCCount : oIRsRuntimeTraverser
	{
		// Would stop at the first runtime, so a result of true shows that nothing was visited in
		// the empty pool.
		bool OnRuntime(oIRsRuntime&) override { return false; }
	} none;
	EXPECT_TRUE(m_oPool.TraverseRuntimes(none));
}

TEST_F(SettingsGroups, TypedGroupAndPoolReadTheirFamily)
{
	EXPECT_EQ(m_oGroup.GetSettingsBaseClass(), oCTRegisterClass<oCTestPuffSettings>::MetaClass());
	oCTestSparkSettings& spark = NewSettings<oCTestSparkSettings>("spark");
	m_oGroup.AddSetting(spark);
	EXPECT_EQ(m_oGroup.GetSetting(0), &spark);
	ASSERT_TRUE(m_oGroup.SynchronizeRuntimePool(m_oPool));
	EXPECT_EQ(m_oPool.GetRuntime(0), m_oPool.GetRuntimes()[0]) << "a spark runtime is a kind of puff runtime";

	// A runtime of another family reads as null through the typed pool.
	oCTRsRuntimePool<oCTestPuffRuntime> mixed;
	// Goes into a plain typed pool, since the hooks of oCRecordingPool would cast this runtime to
	// a puff.
	mixed.Add(*static_cast<oIRsRuntime*>(oCTRegisterClass<oCTestOtherRuntime>::MetaClass()->CreateObject()));
	EXPECT_EQ(mixed.GetRuntime(0), nullptr);
}

TEST_F(SettingsGroups, SynchronizingAnUnchangedGroupKeepsTheRuntimes)
{
	m_oGroup.AddSetting(NewSettings<oCTestPuffSettings>("a"));
	m_oGroup.AddSetting(NewSettings<oCTestSparkSettings>("b"));
	ASSERT_TRUE(m_oGroup.SynchronizeRuntimePool(m_oPool));
	EXPECT_EQ(Take(), Log({"changed a", "add a", "changed b", "add b"}));
	std::vector<oIRsRuntime*> const first = Runtimes();
	ASSERT_EQ(first.size(), 2u);
	EXPECT_EQ(first[1]->GetMetaClass(), oCTRegisterClass<oCTestSparkRuntime>::MetaClass());

	ASSERT_TRUE(m_oGroup.SynchronizeRuntimePool(m_oPool));
	EXPECT_EQ(Runtimes(), first);
	EXPECT_EQ(Take(), Log());

	// Another group of the same runtime classes rebinds the same runtimes.
	oCTestPuffGroup twin;
	twin.AddSetting(NewSettings<oCTestPuffSettings>("x"));
	twin.AddSetting(NewSettings<oCTestSparkSettings>("y"));
	// Class by class the places match, puff then spark, so both runtimes stay and only their
	// settings change.
	ASSERT_TRUE(twin.SynchronizeRuntimePool(m_oPool));
	EXPECT_EQ(Runtimes(), first);
	EXPECT_EQ(Take(), Log({"changed x", "changed y"}));
	// twin is destroyed when this body ends, before the fixture's pool, so the pool is released
	// from it here.
	twin.StopSynchronizeRuntimePool(m_oPool);
}

// The pool holds puff, puff and the new group wants spark, puff, puff. The first place already
// differs, so all old runtimes are removed before any new one is made, even though a and b appear
// in both groups.
TEST_F(SettingsGroups, ARecordOfAnotherRuntimeClassInFrontRebuildsThePool)
{
	m_oGroup.AddSetting(NewSettings<oCTestPuffSettings>("a"));
	m_oGroup.AddSetting(NewSettings<oCTestPuffSettings>("b"));
	ASSERT_TRUE(m_oGroup.SynchronizeRuntimePool(m_oPool));
	Take();
	// The same records behind one of another runtime class: [s, a, b].
	oCTestPuffGroup front;
	for (char const* name : {"s", "a", "b"})
		if (name[0] == 's')
			front.AddSetting(NewSettings<oCTestSparkSettings>(name));
		else
			front.AddSetting(NewSettings<oCTestPuffSettings>(name));
	ASSERT_TRUE(front.SynchronizeRuntimePool(m_oPool));
	EXPECT_EQ(Take(), Log({"remove a", "cleared a", "destroy a", "remove b", "cleared b", "destroy b", "changed s", "add s",
						  "changed a", "add a", "changed b", "add b"}));
	ASSERT_EQ(m_oPool.GetLength(), 3u);
	EXPECT_EQ(m_oPool.GetRuntimes()[0]->GetMetaClass(), oCTRegisterClass<oCTestSparkRuntime>::MetaClass());
	// After a synchronization, runtime i is bound to settings i; the two lists match by position.
	for (unsigned i = 0; i < 3; ++i)
		EXPECT_EQ(m_oPool.GetRuntimes()[i]->GetSettings(), front.GetSettings()[i]);
	front.StopSynchronizeRuntimePool(m_oPool);
}

TEST_F(SettingsGroups, EmptyGroupEmptiesAPoolAndLeavesAnEmptyPoolAlone)
{
	oCTestPuffGroup empty;
	ASSERT_TRUE(empty.SynchronizeRuntimePool(m_oPool));
	EXPECT_EQ(Take(), Log());

	m_oGroup.AddSetting(NewSettings<oCTestPuffSettings>("a"));
	ASSERT_TRUE(m_oGroup.SynchronizeRuntimePool(m_oPool));
	Take();
	// Having no settings is a success, not a failure: the call returns true and the pool ends up
	// empty.
	ASSERT_TRUE(empty.SynchronizeRuntimePool(m_oPool));
	EXPECT_EQ(Take(), Log({"remove a", "cleared a", "destroy a"}));
	EXPECT_EQ(m_oPool.GetLength(), 0u);
}

TEST_F(SettingsGroups, ARuntimeThatCannotBeCreatedLeavesThePoolEmpty)
{
	m_oGroup.AddSetting(NewSettings<oCTestPuffSettings>("a"));
	m_oGroup.AddSetting(NewSettings<oCTestBrokenSettings>("broken"));
	m_oGroup.AddSetting(NewSettings<oCTestPuffSettings>("c"));
	EXPECT_FALSE(m_oGroup.SynchronizeRuntimePool(m_oPool));
	EXPECT_EQ(m_oPool.GetLength(), 0u);
	// a is built and added, then "broken" yields no runtime. The pool is emptied again and c is
	// not tried, so no half-filled pool remains.
	EXPECT_EQ(Take(), Log({"changed a", "add a", "remove a", "cleared a", "destroy a"}));
}

TEST_F(SettingsGroups, CloneAppendsADeepCopyAndDeleteLeavesAStrangerAlone)
{
	oCTestPuffSettings& mine = NewSettings<oCTestPuffSettings>("mine");
	m_oGroup.AddSetting(mine);
	oIRsSettings* clone = m_oGroup.CloneSetting(mine);
	ASSERT_NE(clone, nullptr);
	EXPECT_NE(clone, &mine);
	EXPECT_EQ(static_cast<oCTestPuffSettings*>(clone)->m_sName, oCTStr<char>("mine"));
	ASSERT_EQ(m_oGroup.GetSettings().GetLength(), 2u);
	EXPECT_EQ(m_oGroup.GetSettings()[1], clone);
	EXPECT_TRUE(m_oGroup.DeleteSetting(*clone));
	// A local object the group does not hold. Deleting it would free stack memory, so
	// DeleteSetting must return false and leave it untouched; the name is read afterwards to check
	// that.
	oCTestPuffSettings stranger;
	stranger.m_sName = "stranger";
	EXPECT_FALSE(m_oGroup.DeleteSetting(stranger));
	EXPECT_EQ(stranger.m_sName, oCTStr<char>("stranger"));
	EXPECT_EQ(m_oGroup.GetSettings().GetLength(), 1u);
	EXPECT_TRUE(m_oGroup.DeleteSetting(mine));
	EXPECT_EQ(m_oGroup.GetSettings().GetLength(), 0u);
}

TEST_F(SettingsGroups, GroupRoundTripsAndRefusesRecordsOfAnotherFamily)
{
	m_oGroup.AddSetting(NewSettings<oCTestPuffSettings>("a"));
	m_oGroup.AddSetting(NewSettings<oCTestSparkSettings>("b"));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const data = oTestSaveObject(m_oGroup, binary);
		oCTestPuffGroup read;
		ASSERT_TRUE(oTestLoadObject(read, data, binary));
		ASSERT_EQ(read.GetSettings().GetLength(), 2u);
		// The class of each record is stored with it: the second comes back as spark settings, not
		// as the group's base class.
		EXPECT_EQ(read.GetSettings()[1]->GetMetaClass(), oCTRegisterClass<oCTestSparkSettings>::MetaClass());
		EXPECT_EQ(static_cast<oCTestPuffSettings*>(read.GetSettings()[1])->m_sName, oCTStr<char>("b"));
	}

	// A fog record in a puff group: the owned-pointer read takes it as a
	// settings record, the group refuses its family.
	class oCMixedGroup : public oCTestPuffGroup
	{
	public:
		// With no base class to compare against, the family check is switched off. This allows a
		// group with a fog record to be saved, and the same file to be read back as a control.
		oIMetaClass const* GetSettingsBaseClass() const override { return nullptr; }
	} mixed;
	mixed.AddSetting(*static_cast<oIRsSettings*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<oCTestFogSettings>::MetaClass())));
	std::string const data = oTestSaveObject(mixed, false);
	oCMixedGroup unchecked;
	EXPECT_TRUE(oTestLoadObject(unchecked, data, false)) << "only the family check refuses the file";
	oCTestPuffGroup read;
	// The refusal writes to stderr, so the output is captured around this one load and then
	// searched for the reason.
	testing::internal::CaptureStderr();
	EXPECT_FALSE(oTestLoadObject(read, data, false));
	std::string const errors = testing::internal::GetCapturedStderr();
	EXPECT_NE(errors.find("a record of another kind"), std::string::npos) << errors;
	// A refused load leaves no record behind in the group.
	EXPECT_EQ(read.GetSettings().GetLength(), 0u);
}
