// The saves scene context on a scene of its own, files in a temporary
// user-data folder: which requests run at once, which wait, which are
// dropped, in what order the waiting ones run, and what a request the
// context cannot serve ends with. Every start and end is recorded.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "Engine/Saves/oGameSave.h"
#include "Game/Saves/oSavesSceneContext.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"

// A payload of one number.
class oCTestSavesPayload : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCTestSavesPayload, oISerializable, 0x5A7E5001)
public:
	// The base part is read or written first; if it fails, the short-circuit leaves m_uValue alone
	// and the failure is returned.
	bool Serialize(oISerializer& s) override { return oISerializable::Serialize(s) && s.Serialize(m_uValue, "m_uValue"); }
	unsigned m_uValue = 0;
};
void oCTestSavesPayload::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestSavesPayload)

// The context of a game: a profile and settings of the test payload, one
// slot of engine game saves.
class oCTestSavesContext : public oCSavesSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCTestSavesContext, oCSavesSceneContext, 0x5A7E5002)
public:
	// While this body runs the object is still an oCTestSavesContext, so virtual calls made by the
	// removal reach the overrides below; a base destructor would no longer see them.
	~oCTestSavesContext() override
	{
		if (GetScene())
			GetScene()->RemoveSceneContext(*this);
	}
	oIMetaClass const* GetProfileMetaClass() const override { return oCTRegisterClass<oCTestSavesPayload>::MetaClass(); }
	oIMetaClass const* GetSettingsMetaClass() const override { return oCTRegisterClass<oCTestSavesPayload>::MetaClass(); }
	oIMetaClass const* GetProgressionSlotsMetaClass() const override { return oCTRegisterClass<oCGameSave>::MetaClass(); }
};
void oCTestSavesContext::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestSavesContext)

namespace
{
	using oTContextAct = std::function<void(oCSavesSceneContext&)>;

	// Records every start and end; runs the hook once, when the saves
	// manager starts the first save, while that save is the current request
	// (the context's own signals do not nest).
	struct oSRecorder
	{
		// One line per signal, such as "start Profile Load" or "end Profile Load 0". Tests compare
		// the whole text, so an extra, missing or reordered signal fails them.
		std::string m_sTrace;
		oTContextAct m_oDuringFirstSave;
		oCSavesSceneContext* m_pContext = nullptr;

		static std::string Name(oCSaveContextRequest const& r)
		{
			return std::string(oESaveTarget::GetLabel(r.m_eTarget).GetPtr()) + " " + oESaveAction::GetLabel(r.m_eAction).GetPtr();
		}
		void OnStarted(oCSaveContextRequest& r)
		{
			m_sTrace += "start " + Name(r) + "\n";
		}
		void OnManagerSaveStarted(bool)
		{
			if (!m_oDuringFirstSave)
				return;
			// Moved out and cleared before the call, so a save started by the act, or by a later
			// frame, finds no hook and returns above. The explicit null is needed because a
			// moved-from std::function has no specified content.
			oTContextAct act = std::move(m_oDuringFirstSave);
			m_oDuringFirstSave = nullptr;
			act(*m_pContext);
		}
		void OnEnded(oCSaveContextRequest& r) { m_sTrace += "end " + Name(r) + (r.m_bResult ? " 1\n" : " 0\n"); }
	};

	class SavesSceneContext : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Copied into a string at once, because the setenv below may invalidate the pointer
			// getenv returned. An unset variable becomes "", which TearDown turns back into unset.
			char const* previous = std::getenv("XDG_DATA_HOME");
			m_sPrevious = previous ? previous : "";
			setenv("XDG_DATA_HOME", m_oDir.c_str(), 1);
			g_oSavesMgr.Initialize();
		}
		void TearDown() override
		{
			if (m_sPrevious.empty())
				unsetenv("XDG_DATA_HOME");
			else
				setenv("XDG_DATA_HOME", m_sPrevious.c_str(), 1);
		}
		// Lives as long as the fixture, so files written by one row or scene of a test are still
		// there for the next one in that test, while another test gets a new folder.
		oCTestTempDir m_oDir;
		std::string m_sPrevious;
	};

	// One context in one scene, recorded.
	struct oSRecordedScene
	{
		// The recorder is hooked up by address, so the scene object must stay where it was built.
		// Signals fired while the context is being added are not in the trace, since the hooks
		// come afterwards.
		explicit oSRecordedScene(oCSavesSceneContext* context) : m_pContext(context)
		{
			m_oRun.GrabScene().AddSceneContext(*m_pContext);
			m_oRecorder.m_pContext = m_pContext;
			m_pContext->m_oOnRequestStarted.Add(&m_oRecorder, &oSRecorder::OnStarted);
			m_pContext->m_oOnRequestEnded.Add(&m_oRecorder, &oSRecorder::OnEnded);
			g_oSavesMgr.m_oOnSaveStarted.Add(&m_oRecorder, &oSRecorder::OnManagerSaveStarted);
		}
		~oSRecordedScene()
		{
			// The manager is global and outlives this scene, so its signal must let go of the
			// recorder here. The context's own signals need no removal: they end with the context
			// on the next line.
			g_oSavesMgr.m_oOnSaveStarted.Remove(&m_oRecorder, &oSRecorder::OnManagerSaveStarted);
			m_oRun.GrabScene().DestroySceneContext(*m_pContext);
		}
		// Calls the context directly with a default time; the scene itself is not stepped, so one
		// call is exactly one chance for a waiting request to run.
		void Frame() { m_pContext->PreUpdate(oSTime()); }

		oCSceneRunner m_oRun;
		oCSavesSceneContext* m_pContext;
		oSRecorder m_oRecorder;
	};

	struct oSContextCase
	{
		char const* m_szReason;
		// Null where a row needs nothing done during a save.
		oTContextAct m_oDuringFirstSave; // with the first save current
		oTContextAct m_oAct;             // the calls of the case
		// Checked straight after the act, before any frame has run.
		unsigned m_uQueuedAfter;
		char const* m_szTrace;
		unsigned m_uFrames = 0; // PreUpdate calls after the act
		// The full trace since the scene was built, not just what the frames added. Unused when
		// m_uFrames is 0.
		char const* m_szAfterFrames = "";
	};
} // namespace

TEST_F(SavesSceneContext, RequestsRunAtOnceWaitOrAreDroppedAsTheCaseTableSays)
{
	// The rows share one save folder, so their order matters: the load row expects no files and
	// has to come before the rows that save a profile, settings or slot.
	oSContextCase const cases[] = {
		{"with nothing current each load runs inside its call, in the order asked (no file yet: false)", nullptr,
			[](oCSavesSceneContext& c) {
				c.LoadProfile();
				c.LoadSettings();
				c.LoadAllProgressionSlot();
			},
			0,
			"start Profile Load\nend Profile Load 0\nstart Settings Load\nend Settings Load 0\nstart Slot Load\nend Slot Load 0\n"},
		{"a disabled context drops the request and fires nothing", nullptr,
			[](oCSavesSceneContext& c) {
				// Each row builds its own context, so the switch needs no resetting for the rows
				// after it.
				c.m_bRequestsEnabled = false;
				c.SaveProfile();
				c.SynchroniseProgressionSlotWithGameScene(0);
			},
			0, ""},
		{"a synchronise made while a save is current ends before its call returns",
			[](oCSavesSceneContext& c) { c.SynchroniseProgressionSlotWithGameScene(0); }, [](oCSavesSceneContext& c) { c.SaveProfile(); }, 0,
			"start Profile Save\nstart Slot Synchronise with GameScene\nend Slot Synchronise with GameScene 1\nend Profile Save 1\n"},
		{"two equal saves made while one is current leave one queued, run at the next frame",
			[](oCSavesSceneContext& c) {
				// Both calls arrive while the profile save is current. The second adds nothing to
				// the queue, hence a count of 1 and a single settings save after the frame.
				c.SaveSettings();
				c.SaveSettings();
			},
			[](oCSavesSceneContext& c) { c.SaveProfile(); }, 1, "start Profile Save\nend Profile Save 1\n", 1,
			"start Profile Save\nend Profile Save 1\nstart Settings Save\nend Settings Save 1\n"},
		{"two different waiting requests run newest first, one per frame",
			[](oCSavesSceneContext& c) {
				// Settings is asked first and the slot second, yet the single frame runs the slot;
				// the settings save has still not started when the row ends.
				c.SaveSettings();
				c.SaveProgressionSlot(0);
			},
			[](oCSavesSceneContext& c) { c.SaveProfile(); }, 2, "start Profile Save\nend Profile Save 1\n", 1,
			"start Profile Save\nend Profile Save 1\nstart Slot Save\nend Slot Save 1\n"},
		{"game stop drops the queue but lets the current request end",
			[](oCSavesSceneContext& c) {
				// The settings save is already waiting when the stop comes. Two frames follow,
				// enough to run it if it were still queued, and the trace must not grow.
				c.SaveSettings();
				c.PostGameStop();
			},
			[](oCSavesSceneContext& c) { c.SaveProfile(); }, 0, "start Profile Save\nend Profile Save 1\n", 2,
			"start Profile Save\nend Profile Save 1\n"},
		{"a slot past the count is refused: both signals, result false", nullptr,
			[](oCSavesSceneContext& c) {
				// The test context has one slot, so 0 is the only valid index. With nothing
				// current, both refusals finish inside their calls and leave the queue empty.
				c.SaveProgressionSlot(5);
				c.ApplyProgressionSlotToGameScene(5, true);
			},
			0, "start Slot Save\nend Slot Save 0\nstart Slot Apply to GameScene\nend Slot Apply to GameScene 0\n"},
	};
	for (oSContextCase const& row : cases)
	{
		SCOPED_TRACE(row.m_szReason);
		oSRecordedScene scene(oNew<oCTestSavesContext>());
		// Has to be set before the act, since the act itself starts the save that fires the hook.
		scene.m_oRecorder.m_oDuringFirstSave = row.m_oDuringFirstSave;
		row.m_oAct(*scene.m_pContext);
		EXPECT_EQ(scene.m_oRecorder.m_sTrace, row.m_szTrace);
		EXPECT_EQ(scene.m_pContext->GetQueuedCount(), row.m_uQueuedAfter);
		// Holds even for rows that leave requests queued: waiting requests do not count as
		// current.
		EXPECT_FALSE(scene.m_pContext->HasCurrentRequest());
		if (row.m_uFrames == 0)
			continue;
		for (unsigned i = 0; i < row.m_uFrames; ++i)
			scene.Frame();
		EXPECT_EQ(scene.m_oRecorder.m_sTrace, row.m_szAfterFrames);
	}
}

TEST_F(SavesSceneContext, SlotFileExistsAfterASaveNotAfterADeleteAndPayloadsRoundTrip)
{
	{
		oSRecordedScene scene(oNew<oCTestSavesContext>());
		oCSavesSceneContext& c = *scene.m_pContext;
		EXPECT_FALSE(c.IsSlotSaveFileExist(0));
		EXPECT_FALSE(c.IsSlotSaveFileExist(1)) << "past the count";
		std::string const path = c.GetSlotSaveFilePath(0).GetPtr();
		// "/GameSave.ob" has 1 + 8 + 3 = 12 characters, so finding it at size - 12 means it ends
		// the path.
		EXPECT_EQ(path.rfind("/GameSave.ob"), path.size() - 12) << path;
		c.SaveProgressionSlot(0);
		EXPECT_TRUE(c.IsSlotSaveFileExist(0));
		// The cast is valid because GetSettingsMetaClass() names this payload class. 42 differs
		// from the initial 0, so a later read of 42 cannot be a default.
		static_cast<oCTestSavesPayload*>(c.GetSettingsObject())->m_uValue = 42;
		c.SaveSettings();
		c.DeleteProgressionSlot(0);
		EXPECT_FALSE(c.IsSlotSaveFileExist(0));
		c.DeleteSettings();
		// The delete removes the file but leaves the settings object as it was, so this save
		// writes 42 again, which the second context then reads.
		c.SaveSettings();
		EXPECT_EQ(scene.m_oRecorder.m_sTrace, "start Slot Save\nend Slot Save 1\nstart Settings Save\nend Settings Save 1\n"
											  "start Slot Delete\nend Slot Delete 1\nstart Settings Delete\nend Settings Delete 1\n"
											  "start Settings Save\nend Settings Save 1\n");
	}
	// A new context reads what the last one wrote.
	oSRecordedScene scene(oNew<oCTestSavesContext>());
	// The first scene and its context ended with the block above, so the value can reach this
	// context only through the file.
	scene.m_pContext->LoadSettings();
	EXPECT_EQ(static_cast<oCTestSavesPayload*>(scene.m_pContext->GetSettingsObject())->m_uValue, 42u);
	EXPECT_EQ(scene.m_oRecorder.m_sTrace, "start Settings Load\nend Settings Load 1\n");
}

TEST_F(SavesSceneContext, TheEngineContextKeepsNoObjectOfANullClassAndRefusesTheirRequests)
{
	oSRecordedScene scene(oNew<oCSavesSceneContext>());
	oCSavesSceneContext& c = *scene.m_pContext;
	EXPECT_EQ(c.GetProfileObject(), nullptr);
	EXPECT_EQ(c.GetSettingsObject(), nullptr);
	EXPECT_EQ(c.GetSlotCount(), 0u);
	// One slot per player is answered although GetSlotCount() is 0, so this number is no bound for
	// slot indexes.
	EXPECT_EQ(c.GetNbPlayerProgressionSlots(), 1u);
	EXPECT_EQ(std::string(c.GetProfileFileName().GetPtr()), "PlayerProfile");
	EXPECT_EQ(std::string(c.GetSettingsFileName().GetPtr()), "Settings");
	// Index 3 is past the count of 0 and still yields a name: asking for the name does not check
	// that the slot exists.
	EXPECT_EQ(std::string(c.GetProgressionSlotsFileName(3).GetPtr()), "GameSave");
	c.LoadProfile();
	c.SaveSettings();
	EXPECT_EQ(scene.m_oRecorder.m_sTrace, "start Profile Load\nend Profile Load 0\nstart Settings Save\nend Settings Save 0\n");
	// An unknown action may give a null label pointer, and building a std::string from null is
	// undefined, so null is mapped to "" first.
	EXPECT_EQ(std::string(oESaveAction::GetLabel(5).GetPtr() ? oESaveAction::GetLabel(5).GetPtr() : ""), "");
}
