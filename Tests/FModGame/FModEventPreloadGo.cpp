// The preload object: counted load requests and releases, the game stop,
// saved counts restored both ways, a bank set that does not load, both
// formats.

#include "FModGame/oFModEventPreloadGo.h"
#include "FModGameFixture.h"

using namespace oFModGameTest;

class FModEventPreloadGo : public oCFModGameFixture
{
protected:
	// The object joins m_pLevel, which the runner gets once AddLevel is called, so both tests add
	// their objects before it. The fixture writes just Game.bankset; another name gives a
	// reference that cannot load.
	oCFModEventGroupsPreloadGo& AddPreload(char const* name, char const* set = "Game.bankset")
	{
		oCFModEventGroupsPreloadGo& go = Add<oCFModEventGroupsPreloadGo>(name);
		go.m_oGroups.m_oProject = Ref(set);
		go.m_oGroups.m_vGroups.Add().m_sName = oCTStrLiteral<char>("amb");
		return go;
	}
	static bool Loaded(oCFModEventGroupsPreloadGo const& go) { return go.m_oGroups.AreGroupsLoaded(); }
};

TEST_F(FModEventPreloadGo, RequestsAreCountedAndTheGameStopReleasesThemAll)
{
	oCFModEventGroupsPreloadGo& go = AddPreload("Preload");
	// Set before Start, which then makes the first request, so the steps begin at count 1.
	go.m_bLoadOnStart = true;
	AddLevel();
	struct oSStep
	{
		char const* m_pWhy;
		bool m_bLoad;
		unsigned m_uCount;
		bool m_bLoaded;
	};
	// The rows depend on their order, since one object carries its count through them: from 1 to
	// 2, 1, 0, 0, 1 and 2. The second 0 shows that the unsigned count does not wrap below zero.
	oSStep const steps[] = {
		{"a second load", true, 2, true},
		{"one release keeps the data", false, 1, true},
		{"the second release unloads", false, 0, false},
		{"a release at 0 does nothing", false, 0, false},
		{"loaded again", true, 1, true},
		{"twice", true, 2, true},
	};
	m_pRun->Start();
	EXPECT_EQ(go.GetLoadRequestsCount(), 1u) << "one request on start";
	EXPECT_TRUE(Loaded(go));
	for (oSStep const& s : steps)
	{
		SCOPED_TRACE(s.m_pWhy);
		if (s.m_bLoad)
			go.Sc_RequestSyncLoadData();
		else
			go.Sc_RequestSyncUnloadData();
		EXPECT_EQ(go.GetLoadRequestsCount(), s.m_uCount);
		EXPECT_EQ(Loaded(go), s.m_bLoaded);
	}
	// Raises the count from 2 to 3, so the stop has several open requests to clear at once.
	go.Sc_RequestSyncLoadData();
	m_pRun->Stop();
	EXPECT_EQ(go.GetLoadRequestsCount(), 0u) << "three requests: one unload, count 0";
	EXPECT_FALSE(Loaded(go));
	EXPECT_FALSE(go.m_oGroups.IsDataRequested());
}

TEST_F(FModEventPreloadGo, SavedCountsAreRestoredAndAFailedBankSetStillCounts)
{
	oCFModEventGroupsPreloadGo& go = AddPreload("Preload");
	oCFModEventGroupsPreloadGo& gone = AddPreload("Gone", "Gone.bankset");
	AddLevel();
	m_pRun->Start();
	// zero keeps its default count, which the later check for 0 relies on.
	oCFModEventPreloadGoState three, zero;
	three.m_uLoadRequestsCount = 3;
	for (bool binary : {false, true})
	{
		oCFModEventPreloadGoState back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(three, binary), binary));
		EXPECT_EQ(back.m_uLoadRequestsCount, 3u);
	}
	// No request has been made yet, so restoring 3 has to load the data as well as set the count.
	go.LoadGoState(three);
	EXPECT_EQ(go.GetLoadRequestsCount(), 3u);
	EXPECT_TRUE(Loaded(go)) << "count 3 on 0 loads";
	oCFModEventPreloadGoState saved;
	go.SaveGoState(saved);
	EXPECT_EQ(saved.m_uLoadRequestsCount, 3u);
	go.LoadGoState(zero);
	EXPECT_EQ(go.GetLoadRequestsCount(), 0u);
	EXPECT_FALSE(Loaded(go)) << "count 0 on a loaded object unloads";

	gone.Sc_RequestSyncLoadData();
	EXPECT_EQ(gone.GetLoadRequestsCount(), 1u) << "recorded though the bank set did not load";
	EXPECT_FALSE(Loaded(gone));
	gone.Sc_RequestSyncUnloadData();
	EXPECT_EQ(gone.GetLoadRequestsCount(), 0u) << "and balanced by a release";

	// Set after the start, so it matters just for the stored form below, where a lost field would
	// read back as false.
	go.m_bLoadOnStart = true;
	for (bool binary : {false, true})
	{
		oCFModEventGroupsPreloadGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(go, binary), binary));
		EXPECT_TRUE(back.m_bLoadOnStart);
		ASSERT_EQ(back.m_oGroups.m_vGroups.GetLength(), 1u);
		EXPECT_EQ(std::string(back.m_oGroups.m_vGroups[0].m_sName.GetPtr()), "amb");
	}
}
