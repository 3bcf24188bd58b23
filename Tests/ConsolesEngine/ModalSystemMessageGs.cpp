// The modal system message without a screen of its own (its answers close in
// 0.1 s) over one table of modes and result kinds, then with a screen that
// opens through a transition, the pause call, and the shipped message box
// ("Ui/Menus/SystemMessageUiDesc.level.ot") in its layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsolesEngine/oModalSystemMessageGs.h"
#include "ConsolesFixture.h"
#include "Input/oInputKeyAction.h"
#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUILabel.h"

namespace
{
	// Runs the message box on the game's state stack and judges it by one trace that its two
	// callbacks write: the pause call on entry and exit, the result call on an answer. SetUp
	// registers the OK and Cancel keys and sets the class-wide configuration, Push builds a box
	// and enters it, and Frame advances time with or without a key down. The configuration and the
	// key registrations outlive a box, so TearDown has to undo both.
	class ModalSystemMessageGs : public oCConsolesFixture
	{
	protected:
		void SetUp() override
		{
			oCConsolesFixture::SetUp();
			// Every action group active, as the module's start makes it.
			m_oInput.SetKeyActionActiveFlags(0xFFFFFFFFu);
			m_oOk.SetKeys(oSInputKey::Return);
			m_oCancel.SetKeys(oSInputKey::Escape);
			m_oOk.AddToModule(0);
			m_oCancel.AddToModule(0);
			Configure("Menus/Missing.level.ot");
		}
		void TearDown() override
		{
			// The base goes first, while the key actions are still registered and the pause call
			// still has its target.
			oCConsolesFixture::TearDown();
			m_oOk.RemoveFromModule();
			m_oCancel.RemoveFromModule();
			// The configuration is static and its pause call holds a pointer to this fixture, so
			// it must not survive the test.
			oCModalSystemMessageGs::ClearConfiguration();
		}
		void Configure(char const* level)
		{
			oCModalSystemMessageGs::ConfigureUi(Scene(), oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStr<char>(level)), Layer(), Layer().GetRect(),
				oCModalSystemMessageGs::oTPauseCall(this, &ModalSystemMessageGs::_Pause));
			oCModalSystemMessageGs::ConfigureKeys(m_oOk, m_oCancel);
		}
		// The result kind and the result call are set before the push, because the box enters its
		// state within it. No test deletes the box, and none uses the returned reference after the
		// box is popped.
		oCModalSystemMessageGs& Push(oSModalSystemMessageMode::EType mode, uint32_t kind)
		{
			oCModalSystemMessageGs* box = oNew<oCModalSystemMessageGs>();
			box->Initialize(oCTStrLiteral<char>("Title"), oCTStrLiteral<char>("Message"), mode);
			box->m_uResultKind = kind;
			box->m_oResultCall = oCModalSystemMessageGs::oTResultCall(this, &ModalSystemMessageGs::_Result);
			::testing::internal::CaptureStderr();
			m_oGame.GetStateStack().Push(m_oTime, *box);
			::testing::internal::GetCapturedStderr();
			return *box;
		}
		void _Result(oCModalSystemMessageGs const&, bool ok) { m_asTrace.push_back(ok ? "result ok" : "result cancel"); }
		void _Pause(bool paused) { m_asTrace.push_back(paused ? "pause" : "resume"); }
		// The box is the only state these tests push, so an empty stack means that it has closed.
		bool Shown() const { return !m_oGame.GetStateStack().IsEmpty(); }

		oCInputKeyAction m_oOk, m_oCancel;
		std::vector<std::string> m_asTrace;
	};

	using oTTrace = std::vector<std::string>;
} // namespace

// Each row enters a fresh box, feeds it the keys, gives it time to close and compares what was
// traced since the pause. A result with no resume after it means that the box reported its answer
// and stayed open.
TEST_F(ModalSystemMessageGs, ModesAndResultKinds)
{
	using M = oSModalSystemMessageMode;
	struct
	{
		M::EType m_eMode;
		uint32_t m_uKind;
		oSInputKey::EType m_aKeys[3]; // one a frame; None ends
		bool m_bShownAfter;
		oTTrace m_aTrace; // after the pause on entry
		char const* m_szWhy;
	} const rows[] = {
		{M::OkCancel, 0, {oSInputKey::Return}, false, {"result ok", "resume"}, "OK pops, reported from the exit"},
		{M::OkCancel, 0, {oSInputKey::Escape, oSInputKey::Return}, false, {"result cancel", "resume"}, "OK after Cancel changes nothing"},
		{M::OkCancel, 1, {oSInputKey::Escape, oSInputKey::Escape}, true, {"result cancel"}, "kind 1 reports Cancel once and stays"},
		{M::OkCancel, 1, {oSInputKey::Return, oSInputKey::Return}, true, {"result ok"}, "a second OK changes nothing"},
		{M::OkCancel, 2, {oSInputKey::Return}, true, {"result ok"}, "kind 2 reports OK and stays"},
		{M::OkCancel, 2, {oSInputKey::Escape}, false, {"result cancel", "resume"}, "kind 2 pops on Cancel, reported once from the exit"},
		{M::Navigable, 0, {oSInputKey::Return}, true, {}, "mode 1: OK presses the selection, none without a screen"},
		{M::Navigable, 0, {oSInputKey::Escape}, false, {"result cancel", "resume"}, "mode 1 answers Cancel"},
		{M::OkOnly, 0, {oSInputKey::Escape}, true, {}, "mode 2 ignores Cancel"},
		{M::OkOnly, 0, {oSInputKey::Escape, oSInputKey::Return}, false, {"result ok", "resume"}, "mode 2 answers OK"},
		{M::NoButton, 0, {oSInputKey::Return, oSInputKey::Escape}, true, {}, "mode 3 answers no key"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_asTrace.clear();
		Push(row.m_eMode, row.m_uKind);
		EXPECT_EQ(m_asTrace, oTTrace{"pause"});
		m_asTrace.clear();
		for (oSInputKey::EType key : row.m_aKeys)
			if (key != oSInputKey::None)
			{
				// The key is down for one frame and up for the next, so the same key twice in a
				// row, as in Escape, Escape, arrives as two separate presses.
				Frame(0.05f, key);
				Frame(0.05f);
			}
		// Without a screen an answer closes in 0.1 s; frames of no time
		// must not decide again.
		for (int i = 0; i < 4; ++i)
			Frame(0.05f);
		// The four frames above add 0.2 s, twice the closing time, so a box that is going to close
		// has done so before the frames of no time run.
		Frame(0.f);
		Frame(0.f);
		EXPECT_EQ(Shown(), row.m_bShownAfter);
		EXPECT_EQ(m_asTrace, row.m_aTrace);
		m_asTrace.clear();
		m_oGame.GetStateStack().PopAll(m_oTime);
		if (row.m_bShownAfter)
		{
			// A box that stayed open leaves through PopAll, and its exit must still resume the
			// game. Only the last entry is compared, whatever else the exit may report before it.
			EXPECT_EQ(m_asTrace.back(), "resume");
		}
	}
}

TEST_F(ModalSystemMessageGs, KeysAreIgnoredWhileItOpens)
{
	// A screen with a transition of 0.4 s (the engagement screen's root).
	Configure("Menus/EngagementUiDesc.level.ot");
	// No frame has run when Push returns, so the opening timer still holds the full length of the
	// transition.
	oCModalSystemMessageGs& box = Push(oSModalSystemMessageMode::OkCancel, 0);
	ASSERT_NE(box.GetScreen(), nullptr);
	EXPECT_FLOAT_EQ(box.GetOpeningTimer(), 0.4f);
	// About 0.3 s of the opening remain after this frame. The press is dropped and not kept for
	// later: the trace at the end holds a single result.
	Frame(0.1f, oSInputKey::Return);
	EXPECT_FALSE(box.IsAnswered()) << "still opening";
	// With the first frame this makes 0.5 s, past the 0.4 s of the opening, so the next press
	// counts.
	for (int i = 0; i < 4; ++i)
		Frame(0.1f);
	Frame(0.1f, oSInputKey::Return);
	EXPECT_TRUE(box.IsAnsweredOk());
	EXPECT_FLOAT_EQ(box.GetClosingTimer(), 0.3f) << "closes through the same transition, from this frame on";
	// The 0.3 s left need three frames; five leave room for rounding.
	for (int i = 0; i < 5; ++i)
		Frame(0.1f);
	EXPECT_FALSE(Shown());
	EXPECT_EQ(m_asTrace, (oTTrace{"pause", "result ok", "resume"}));
}

TEST_F(ModalSystemMessageGs, WithoutAPauseCallItSaysSo)
{
	// Undoes what SetUp configured, to get the state before any configuration.
	oCModalSystemMessageGs::ClearConfiguration();
	EXPECT_FALSE(oCModalSystemMessageGs::IsConfigured());
	// Built by hand, because Push would swallow the very message this test looks for.
	oCModalSystemMessageGs* box = oNew<oCModalSystemMessageGs>();
	box->Initialize(oCTStrLiteral<char>("T"), oCTStrLiteral<char>("M"), oSModalSystemMessageMode::OkCancel);
	::testing::internal::CaptureStderr();
	m_oGame.GetStateStack().Push(m_oTime, *box);
	// The pop stays inside the capture too, so the box both enters and leaves without a pause
	// call.
	m_oGame.GetStateStack().PopAll(m_oTime);
	std::string const err = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(err.find("before the game configured its pause call"), std::string::npos) << err;
	Configure("Menus/Missing.level.ot");
	EXPECT_TRUE(oCModalSystemMessageGs::IsConfigured());
}

TEST_F(ModalSystemMessageGs, TheShippedScreenInEachLayout)
{
	Configure("Menus/SystemMessageUiDesc.level.ot");
	oCInputKeyAction up, down, right, left;
	up.SetKeys(oSInputKey::Up);
	down.SetKeys(oSInputKey::Down);
	right.SetKeys(oSInputKey::Right);
	left.SetKeys(oSInputKey::Left);
	for (oCInputKeyAction* key : {&up, &down, &right, &left})
		key->AddToModule(0);
	// Set before any box is pushed; the last part of the test depends on these keys to move the
	// selection.
	oCModalSystemMessageGs::ConfigureNavigationKeys(up, down, right, left);

	oCModalSystemMessageGs& both = Push(oSModalSystemMessageMode::OkCancel, 0);
	ASSERT_NE(both.GetScreen(), nullptr);
	ASSERT_NE(both.GetTitleLabel(), nullptr);
	ASSERT_NE(both.GetSubtitleLabel(), nullptr);
	ASSERT_NE(both.GetMessageLabel(), nullptr);
	ASSERT_NE(both.GetZone(), nullptr);
	ASSERT_NE(both.GetOkFrame(), nullptr);
	ASSERT_NE(both.GetCancelFrame(), nullptr);
	EXPECT_EQ(both.GetMessageLabel()->GetTitle(), oCTStrLiteral<char>("Message"));
	EXPECT_EQ(both.GetTitleLabel()->GetTitle(), oCTStrLiteral<char>("Title"));
	// Kept as plain numbers, since this box is gone when the layout with a single button is
	// compared with them.
	int const okX = both.GetOkFrame()->GetPosition().m_iX, cancelX = both.GetCancelFrame()->GetPosition().m_iX;
	EXPECT_LT(okX, cancelX);
	m_oGame.GetStateStack().PopAll(m_oTime);

	oCModalSystemMessageGs& single = Push(oSModalSystemMessageMode::OkOnly, 0);
	ASSERT_NE(single.GetOkFrame(), nullptr);
	// With OK at 100 and Cancel at 300, for instance, the lone OK has to stand at 200.
	EXPECT_EQ(single.GetOkFrame()->GetPosition().m_iX, (okX + cancelX) / 2) << "OK alone, centred";
	EXPECT_FALSE(single.GetCancelFrame()->IsVisible());
	m_oGame.GetStateStack().PopAll(m_oTime);

	// Navigable: Cancel selected on entry, Left moves to OK, OK presses it.
	m_asTrace.clear();
	Push(oSModalSystemMessageMode::Navigable, 0);
	// Half a second lets the opening end, as keys pressed during it are ignored.
	for (int i = 0; i < 5; ++i)
		Frame(0.1f);
	Frame(0.05f, oSInputKey::Left);
	Frame(0.05f);
	Frame(0.05f, oSInputKey::Return);
	for (int i = 0; i < 8; ++i)
		Frame(0.1f);
	EXPECT_FALSE(Shown());
	// The OK result proves the move: had Left done nothing, Return would have pressed Cancel and
	// traced "result cancel".
	EXPECT_EQ(m_asTrace, (oTTrace{"pause", "result ok", "resume"}));
	// The four actions are locals, so they leave the input module before they go out of scope.
	for (oCInputKeyAction* key : {&up, &down, &right, &left})
		key->RemoveFromModule();
}
