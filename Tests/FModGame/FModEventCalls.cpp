// The event game call fired with a signal's position: one restarted instance
// or stacked one-shots, each record freed at its end and the rest stopped at
// unregistration; the 2D path of a 2D event; stored minors and both formats;
// the pre-start check's two warnings; the reverb call.

#include "FModGame/oFModEventCalls.h"
#include "FModGameFixture.h"

using namespace oFModGameTest;

// Fires an event call by hand with a chosen position and reads the outcome from the call's 2D and
// 3D instances, its pending records and the fixture's live count. With the previous instance
// stopped, a play lands in the instance that Get2dInstance or Get3dInstance returns; with
// stacking, it becomes a pending record instead. The pending count answers at once, while the live
// count needs an audio frame to catch up, hence the Frames calls before it is read. The storage
// test edits saved text back to an older form and then runs the object it loaded.
class FModEventCalls : public oCFModGameFixture
{
protected:
	// Runs the call as a signal at that position would.
	void Fire(oCFModEventCall& call, oCVec3 const& at) { call._Call(oCGameCallSignalInfo(nullptr, nullptr, nullptr, at)); }
};

TEST_F(FModEventCalls, StopPreviousKeepsOneInstanceAndStackingFreesEachAtItsEnd)
{
	oCFModEventCall restart;
	SetEvent(restart.m_oEvent, c_uLoop);
	restart.OnGameRegister();
	// The fires go to x = 0, 1 and 2, so the later check for x = 2 also tells which of the three
	// instances survived.
	for (int i = 0; i < 3; ++i)
		Fire(restart, oCVec3(float(i), 0.f, 0.f));
	Frames(1);
	EXPECT_EQ(Live(), 1) << "each new instance cut the previous one";
	ASSERT_TRUE(restart.Get3dInstance().HasInstance());
	EXPECT_EQ(Where(restart.Get3dInstance()), oCVec3(2.f, 0.f, 0.f)) << "3D at the signal's position";
	restart.OnGameUnregister();
	Frames(1); // released instances go at the next update
	EXPECT_EQ(Live(), 0);

	oCFModEventCall stack;
	SetEvent(stack.m_oEvent, c_uShot);
	stack.m_bStopPreviousInstance = false;
	stack.OnGameRegister();
	for (int i = 0; i < 3; ++i)
		Fire(stack, oCVec3::Null);
	EXPECT_EQ(stack.GetPendingCount(), 3u);
	Frames(2);
	EXPECT_EQ(Live(), 3) << "three stacked one-shots";
	Frames(12);
	EXPECT_EQ(stack.GetPendingCount(), 0u) << "each record freed at its end";

	// A looping event does not end during the test, so the two records can only disappear through
	// the unregistration below.
	SetEvent(stack.m_oEvent, c_uLoop);
	stack.OnGameUnregister();
	stack.OnGameRegister();
	Fire(stack, oCVec3::Null);
	Fire(stack, oCVec3::Null);
	Frames(2);
	EXPECT_EQ(stack.GetPendingCount(), 2u);
	stack.OnGameUnregister();
	EXPECT_EQ(stack.GetPendingCount(), 0u) << "unregistration stops the rest at once";
	Frames(1);
	EXPECT_EQ(Live(), 0);
}

TEST_F(FModEventCalls, A2dEventUsesThe2dInstanceAndUnresolvedEventsPlayNothing)
{
	oCFModEventCall flat;
	SetEvent(flat.m_oEvent, c_uFlat);
	flat.OnGameRegister();
	Fire(flat, oCVec3(1.f, 0.f, 0.f));
	EXPECT_TRUE(flat.Get2dInstance().HasInstance()) << "a 2D event with m_b3d plays through the 2D instance";
	EXPECT_FALSE(flat.Get3dInstance().HasInstance());
	// The same call now stacks, so this play has to be looked up among the pending records and not
	// in the 2D instance checked above.
	flat.m_bStopPreviousInstance = false;
	flat.m_b3d = false;
	Fire(flat, oCVec3::Null);
	ASSERT_NE(flat.GetNewestPending(), nullptr);
	EXPECT_TRUE(flat.GetNewestPending()->IsPlaying2d());
	flat.OnGameUnregister();

	oCFModEventCall missing;
	// The bank set exists here and only the id is unknown to it; a bank set that cannot be found
	// is the business of the check test.
	missing.m_oEvent.SetProject(Ref("Game.bankset"));
	missing.m_oEvent.SetEventId(oFModTest::UniqueIdOf(99));
	missing.m_bStopPreviousInstance = false;
	missing.OnGameRegister();
	Fire(missing, oCVec3::Null);
	EXPECT_EQ(missing.GetPendingCount(), 0u);
	Frames(1);
	EXPECT_EQ(Live(), 0) << "the unresolved event added none";
	missing.OnGameUnregister();
}

TEST_F(FModEventCalls, StoredMinorsBothFormatsAndTheCheck)
{
	oCFModEventCall call;
	SetEvent(call.m_oEvent, c_uLoop);
	call.m_pPlayPosGoPtr.SetTargetName(oCTStrLiteral<char>("Column"));
	// Both flags are stored as false, the opposite of what minor 0 yields below, so a value lost
	// on the way shows up.
	call.m_b3d = false;
	call.m_bStopPreviousInstance = false;
	for (bool binary : {false, true})
	{
		oCFModEventCall back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(call, binary), binary));
		EXPECT_EQ(std::string(back.m_pPlayPosGoPtr.GetTargetName().GetPtr()), "Column");
		EXPECT_FALSE(back.m_b3d);
		EXPECT_FALSE(back.m_bStopPreviousInstance);
		EXPECT_EQ(back.m_oEvent.GetEventId(), call.m_oEvent.GetEventId());
	}
	std::string const text = oTestSaveObject(call, false);
	std::string const header = "=oCFModEventCall[" + std::to_string(oCFModEventCall::c_uClassId) + "]";
	std::string minor0 = AsMinor(text, header.c_str(), "1.0", {"b|m_bStopPreviousInstance=0\n", "b|m_b3d=0\n"});
	size_t const ptr = minor0.rfind("i|");
	// Without this, a failed search would hand npos to erase, which throws instead of failing the
	// test cleanly.
	ASSERT_NE(ptr, std::string::npos);
	// The inner find gives the end of the line at ptr, the outer one the end of the next line, and
	// + 1 takes that newline too. With "i|a=1\ns|b=2\n" at ptr 0, the newlines sit at 5 and 11, so
	// 12 characters go.
	minor0.erase(ptr, minor0.find("\n", minor0.find("\n", ptr) + 1) + 1 - ptr); // the pointer's context and name
	oCFModEventCall old;
	ASSERT_TRUE(oTestLoadObject(old, minor0, false));
	EXPECT_TRUE(old.m_b3d) << "minor 0: 3D at the signal position";
	EXPECT_TRUE(old.m_bStopPreviousInstance) << "and one restarted instance";
	EXPECT_TRUE(old.m_pPlayPosGoPtr.IsEmpty());
	old.OnGameRegister();
	old._Call(oCGameCallSignalInfo(nullptr, nullptr, nullptr, oCVec3(0.f, 0.f, 3.f)));
	ASSERT_TRUE(old.Get3dInstance().HasInstance());
	EXPECT_EQ(Where(old.Get3dInstance()), oCVec3(0.f, 0.f, 3.f));
	old.OnGameUnregister();

	oCGameReport report;
	oCFModEventCall good, noSet, noEvent, noProject;
	SetEvent(good.m_oEvent, c_uLoop);
	noSet.m_oEvent.SetProject(Ref("Gone.bankset"));
	noEvent.m_oEvent.SetProject(Ref("Game.bankset"));
	noEvent.m_oEvent.SetEventId(oFModTest::UniqueIdOf(99));
	// The order of this list fixes which text is expected first. The call with no project adds no
	// text, nor does the good one.
	for (oCFModEventCall* c : {&good, &noSet, &noEvent, &noProject})
	{
		c->GameCheck(oSGameCheck::PreStart, report, nullptr);
		c->GameCheck(oSGameCheck::PostStart, report, nullptr);
	}
	std::vector<std::string> const texts = Texts(report);
	ASSERT_EQ(texts.size(), 2u) << "one per faulty call, in the pre-start check only";
	EXPECT_EQ(texts[0], "Error loading FMod project '[Sounds/Gone.bankset]'");
	// A search from the end limited to position 0 is a prefix test: it gives 0 only if the text
	// starts this way. The id that follows is left uncompared.
	EXPECT_EQ(texts[1].rfind("Could not find FMod event 'ID-", 0), 0u) << texts[1];
	EXPECT_NE(texts[1].find("' in project '[Sounds/Game.bankset]'"), std::string::npos) << texts[1];

	oCFModEventGlobalReverbCall reverb;
	reverb.m_oPreset.m_sName = oCTStrLiteral<char>("Cave");
	for (bool binary : {false, true})
	{
		oCFModEventGlobalReverbCall back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(reverb, binary), binary));
		EXPECT_EQ(std::string(back.m_oPreset.m_sName.GetPtr()), "Cave");
		back.Call(); // the banks author the reverb: nothing changes
	}
}
