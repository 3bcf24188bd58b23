/*
 * Feeds key events to an input module and checks what the registered key actions report, through
 * their getters and through callbacks. An event only reaches the actions at the next Step, so the
 * tests post keys, step once and then look, while changes of priority or flags show at once. The
 * actions are locals of each test and register themselves with the fixture's module, which is
 * terminated after they are gone. The remaining tests cover axis actions, the generated help text
 * and key codes outside the table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Input/oInputModule.h"
#include "Kernel/Editor/oDocWriter.h"
#include "Kernel/Platform/oPlatform.h"

namespace
{
	// Keys are fed as events and held until released; every Step is one
	// 1/60 s frame of the module.
	class InputKeyActionsTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The focus hook is static and outlives a test, so it is cleared here rather than
			// inherited from an earlier one.
			oPlatform::SetHasFocusFunction(nullptr);
			m_oInput.InitializeModule();
		}
		void TearDown() override { m_oInput.TerminateModule(); }
		void Step(float dt = 1.0f / 60.0f)
		{
			// Time advances before the module runs, so the first Step already sees one dt, not
			// zero.
			m_oTime.Increment(dt);
			m_oInput.StepRun(m_oTime);
		}
		void Down(oSInputKey::EType key) { m_oInput._SetKeyDown(key); }
		void Up(oSInputKey::EType key) { m_oInput._SetKeyUp(key); }

		oCInputModule m_oInput;
		oSTime m_oTime;
	};

	// Key code 2 prints as "B", as CombineNeedsEveryKey checks.
	oSInputKey::EType const c_eKeyB = oSInputKey::EType(2);

	TEST_F(InputKeyActionsTest, AboveHighestPriorityMakesTheNewestWin)
	{
		oCInputKeyAction low(oSInputKey::A, oSInputKeyModifier::None), high(oSInputKey::A, oSInputKeyModifier::None);
		low.AddToModule(4);
		high.SetDisableLowerPriorities(true);
		// The constant is resolved on registration to one above the current highest: 4 is present,
		// so this action gets 5.
		high.AddToModule(oCInputKeyAction::c_uAboveHighestPriority);
		EXPECT_EQ(high.GetPriority(), 5u);
		EXPECT_EQ(m_oInput.GetKeyActionHighestPriority(), 5u);
		// Masking takes effect on registration, before any Step.
		EXPECT_TRUE(low.IsDisabledByPriority());
		Down(oSInputKey::A);
		Step();
		EXPECT_TRUE(high.GetJustStroke());
		EXPECT_FALSE(low.GetJustStroke());
		EXPECT_FALSE(low.GetPressed());
		// Removing the higher one restores the lower one from its next evaluation.
		high.RemoveFromModule();
		// The mark is lifted at once, but the pressed state only follows with the next Step, A
		// still being held.
		EXPECT_FALSE(low.IsDisabledByPriority());
		EXPECT_EQ(m_oInput.GetKeyActionHighestPriority(), 4u);
		Step();
		EXPECT_TRUE(low.GetPressed());
		low.RemoveFromModule();
		EXPECT_EQ(m_oInput.GetKeyActionHighestPriority(), 0u);
	}

	TEST_F(InputKeyActionsTest, PrioritySilencesCallbacksOfTheLowerAction)
	{
		struct Counter
		{
			int m_iStrokes = 0;
			void OnStroke(oCInputKeyAction&) { ++m_iStrokes; }
		} lowCount, highCount;
		oCInputKeyAction low(oSInputKey::Space, oSInputKeyModifier::None), high(oSInputKey::Space, oSInputKeyModifier::None);
		low.m_oStrokeCallback = oCInputKeyAction::oTCallback(&lowCount, &Counter::OnStroke);
		high.m_oStrokeCallback = oCInputKeyAction::oTCallback(&highCount, &Counter::OnStroke);
		low.AddToModule(0);
		high.AddToModule(1);
		// Set after both are registered, the switch still has to mask the lower action.
		high.SetDisableLowerPriorities(true);
		Down(oSInputKey::Space);
		Step();
		EXPECT_EQ(highCount.m_iStrokes, 1);
		EXPECT_EQ(lowCount.m_iStrokes, 0);
	}

	TEST_F(InputKeyActionsTest, EatingSilencesEveryActionOnTheKeysForOneFrame)
	{
		oCInputKeyAction first(oSInputKey::A, oSInputKeyModifier::None), second(oSInputKey::A, oSInputKeyModifier::Shift);
		first.AddToModule(0);
		// SetKeys replaces the key given to the constructor. A is now the second key, and it
		// strikes below with no Shift held.
		second.SetKeys(c_eKeyB, oSInputKey::A);
		second.AddToModule(0);
		Down(oSInputKey::A);
		Step();
		ASSERT_TRUE(first.GetJustStroke());
		ASSERT_TRUE(second.GetJustStroke());
		// The argument is read before the keys are eaten, so the stroke is still returned as true
		// while every later query this frame sees nothing.
		EXPECT_TRUE(first._GetAndEat(first.GetJustStroke()));
		EXPECT_FALSE(first.GetPressed());
		EXPECT_FALSE(second.GetPressed()) << "uses the key under other modifiers";
		// The eaten mark lasts one frame. A was never released, so both actions read as pressed
		// again without a new key event.
		Step();
		EXPECT_TRUE(first.GetPressed());
		EXPECT_TRUE(second.GetPressed());
	}

	TEST_F(InputKeyActionsTest, KeyHeldAtRegistrationDoesNotStrike)
	{
		Down(oSInputKey::A);
		// This frame passes before the action exists, so A is already an old press when it
		// registers.
		Step();
		oCInputKeyAction action(oSInputKey::A, oSInputKeyModifier::None);
		action.AddToModule(0);
		Step();
		EXPECT_FALSE(action.GetJustStroke());
		EXPECT_TRUE(action.GetPressed());
		// Only a release followed by a new press gives the action its first stroke.
		Up(oSInputKey::A);
		Step();
		EXPECT_TRUE(action.GetJustReleased());
		Down(oSInputKey::A);
		Step();
		EXPECT_TRUE(action.GetJustStroke());
	}

	TEST_F(InputKeyActionsTest, ModifiersMustMatchExactly)
	{
		struct Row
		{
			bool shift, ctrl;
			bool pressed;
			char const* why;
		};
		Row const rows[] = {
			{false, false, true, "no modifier held"},
			{true, false, false, "Shift held"},
			{false, true, false, "Ctrl held"},
		};
		// None means that no modifier may be held, not that modifiers are ignored.
		oCInputKeyAction action(oSInputKey::MouseButtonLeft, oSInputKeyModifier::None);
		action.AddToModule(0);
		for (Row const& r : rows)
		{
			if (r.shift)
				Down(oSInputKey::Shift);
			if (r.ctrl)
				Down(oSInputKey::Ctrl);
			Down(oSInputKey::MouseButtonLeft);
			Step();
			EXPECT_EQ(action.GetPressed(), r.pressed) << r.why;
			// Releasing keys that were never pressed is harmless here, and the extra Step lets the
			// module see them up. Without it the Shift of one row would still be held in the Ctrl
			// row.
			Up(oSInputKey::Shift);
			Up(oSInputKey::Ctrl);
			Up(oSInputKey::MouseButtonLeft);
			Step();
		}
	}

	TEST_F(InputKeyActionsTest, CombineNeedsEveryKey)
	{
		oCInputKeyAction action;
		action.SetKeys(oSInputKey::A, c_eKeyB);
		// Without combining, the keys are alternatives; with it all must be down, and the text
		// joins them with " + ".
		action.SetCombine(true);
		action.AddToModule(0);
		Down(oSInputKey::A);
		Step();
		EXPECT_FALSE(action.GetPressed());
		Down(c_eKeyB);
		Step();
		// The stroke belongs to the frame in which the last missing key arrives, not to the one in
		// which A went down.
		EXPECT_TRUE(action.GetJustStroke());
		oCTString<char> text;
		action.AddFormat(text);
		EXPECT_EQ(text, "A + B");
		// With Shift held the modifiers no longer match.
		Down(oSInputKey::Shift);
		Step();
		EXPECT_FALSE(action.GetPressed());
	}

	TEST_F(InputKeyActionsTest, AutoRestrikeEveryHalfSecond)
	{
		oCInputKeyAction action(oSInputKey::Down, oSInputKeyModifier::None);
		action.SetAutoRestrikeDelay(0.5f);
		action.AddToModule(0);
		std::vector<float> strokes;
		int releases = 0;
		Down(oSInputKey::Down);
		// 1.2 s held at 0.1 s frames, then released.
		for (int frame = 0; frame < 14; ++frame)
		{
			if (frame == 12)
				Up(oSInputKey::Down);
			Step(0.1f);
			if (action.GetJustStroke())
				strokes.push_back(m_oTime.m_fCurrent);
			// A restrike may report a release along with its stroke; only a release without a
			// stroke counts as the real one.
			releases += action.GetJustReleased() && !action.GetJustStroke();
		}
		// The steps end at 0.1 to 1.4 s. The first stroke comes at 0.1, the restrikes at 0.6 and
		// 1.1; the next would fall at 1.6, after the key went up before frame 12.
		ASSERT_EQ(strokes.size(), 3u);
		EXPECT_NEAR(strokes[1] - strokes[0], 0.5f, 1e-4f);
		EXPECT_NEAR(strokes[2] - strokes[0], 1.0f, 1e-4f);
		EXPECT_EQ(releases, 1);
	}

	TEST_F(InputKeyActionsTest, ClearedGroupFlagMakesActionsInactive)
	{
		struct Counter
		{
			int m_iCalls = 0;
			void OnPressed(oCInputKeyAction&) { ++m_iCalls; }
		} count;
		oCInputKeyAction action(oSInputKey::Escape, oSInputKeyModifier::None);
		action.SetFlags(2);
		action.m_oPressedCallback = oCInputKeyAction::oTCallback(&count, &Counter::OnPressed);
		action.AddToModule(0);
		// Clears the very bit the action carries. The action stays registered and turns inactive
		// without waiting for a Step.
		m_oInput.SetKeyActionSingleActiveFlag(2, false);
		EXPECT_TRUE(action.IsInactiveByFlags());
		Down(oSInputKey::Escape);
		Step();
		EXPECT_FALSE(action.GetPressed());
		EXPECT_EQ(count.m_iCalls, 0);
		// Still evaluated meanwhile: a key held when the bit returns does not strike.
		m_oInput.SetKeyActionSingleActiveFlag(2, true);
		Step();
		EXPECT_TRUE(action.GetPressed());
		EXPECT_FALSE(action.GetJustStroke());
		// The one call comes from the frame after the bit returned; the silenced frame is not made
		// up for.
		EXPECT_EQ(count.m_iCalls, 1);
	}

	TEST_F(InputKeyActionsTest, DestroyedActionLeavesTheModule)
	{
		{
			oCInputKeyAction action(oSInputKey::A, oSInputKeyModifier::None);
			action.AddToModule(7);
			EXPECT_EQ(m_oInput.GetKeyActions().GetLength(), 1u);
		}
		// The destructor took the action out of the list and the highest priority fell from 7 to
		// 0. The Step below would otherwise run over a dangling pointer.
		EXPECT_EQ(m_oInput.GetKeyActions().GetLength(), 0u);
		EXPECT_EQ(m_oInput.GetKeyActionHighestPriority(), 0u);
		Step();
	}

	TEST_F(InputKeyActionsTest, HelpListsActionsByCategory)
	{
		oCInputKeyAction pause(oCTStrLiteral<char>("Pause"), oCInputKeyAction::GamePlayCategory);
		// Set binds key and modifiers together, which is what puts "Ctrl+" in front of the key in
		// the help.
		pause.GrabValue(0).Set(oSInputKey::Escape, oCInputKeyModifierFlags(oCInputKeyModifierFlags::Ctrl));
		oCInputKeyAction shot(oCTStrLiteral<char>("Screen shot"), oCInputKeyAction::DefaultCategory);
		// Key code 58 prints as "F12".
		shot.SetKeys(oSInputKey::EType(58));
		oCInputKeyAction hidden(oCTStrLiteral<char>("Lever pull"), oCTStrLiteral<char>("GameObject specific"));
		hidden.SetKeys(oSInputKey::Space);
		for (oCInputKeyAction* a : {&pause, &shot, &hidden})
			a->AddToModule(0);
		oCTString<char> text;
		oCWikiDocWriter writer(text);
		m_oInput.BuildAllKeyActionsHelp(writer);
		std::string const help(text.GetPtr(), text.GetLength());
		EXPECT_NE(help.find("Game play"), std::string::npos);
		EXPECT_NE(help.find("Ctrl+Escape"), std::string::npos);
		EXPECT_NE(help.find("Others"), std::string::npos) << "the empty category";
		EXPECT_NE(help.find("F12"), std::string::npos);
		EXPECT_EQ(help.find("Lever pull"), std::string::npos) << "object-specific actions are left out";
		// Most recently added first: the empty category comes before "Game play".
		EXPECT_LT(help.find("Others"), help.find("Game play"));
	}

	TEST_F(InputKeyActionsTest, CopyKeepsTheBindingOnly)
	{
		oCInputKeyAction action(oSInputKey::A, oSInputKeyModifier::Ctrl);
		action.SetPriority(3);
		action.AddToModule(3);
		// The priority is copied but the registration is not: the copy belongs to no module,
		// though its source is still in one.
		oCInputKeyAction const copy(action);
		EXPECT_FALSE(copy.IsAddedToModule());
		EXPECT_EQ(copy.GetValue(0), action.GetValue(0));
		EXPECT_EQ(copy.GetPriority(), 3u);
	}

	// Scripted frames over A: each frame may act before the step (press,
	// release, register, re-prioritise); the trace records every callback
	// in the order it came ("name:S" stroke, ":P" pressed, ":R" release).
	struct Recorder
	{
		char const* m_szName = "";
		// Not owned. All recorders of a row append to the same string, which is what keeps the
		// order of calls across actions; it must be set before the first callback.
		std::string* m_pTrace = nullptr;
		// The leading space separates entries, so a frame reads "1 high:S high:P|".
		void Add(char kind) { *m_pTrace += std::string(" ") + m_szName + ":" + kind; }
		void OnStroke(oCInputKeyAction&) { Add('S'); }
		void OnPressed(oCInputKeyAction&) { Add('P'); }
		void OnRelease(oCInputKeyAction&) { Add('R'); }
	};

	TEST_F(InputKeyActionsTest, ScriptedFramesTraceCallbacks)
	{
		struct Actions
		{
			oCInputKeyAction low{oSInputKey::A, oSInputKeyModifier::None};
			oCInputKeyAction mid{oSInputKey::A, oSInputKeyModifier::None};
			oCInputKeyAction high{oSInputKey::A, oSInputKeyModifier::None};
		};
		struct Row
		{
			char const* why;
			int frames;
			// Called before the step of frame f (0: once, before the first).
			std::function<void(oCInputModule&, Actions&, int)> script;
			// Per frame: its number, the callbacks of that step, then a bar. A frame without
			// callbacks leaves just "2|".
			char const* trace;
		};
		Row const rows[] = {
			{"newest action first; per action stroke, pressed, release", 3,
				[](oCInputModule& in, Actions& a, int f) {
					// Both have priority 0, so neither masks the other. High was added last and
					// therefore reports first.
					if (f == 0)
					{
						a.low.AddToModule(0);
						a.high.AddToModule(0);
					}
					if (f == 1)
						in._SetKeyDown(oSInputKey::A);
					if (f == 3)
						in._SetKeyUp(oSInputKey::A);
				},
				"1 high:S high:P low:S low:P|2 high:P low:P|3 high:R low:R|"},
			{"undoing one masking keeps a mark a higher action still justifies", 3,
				[](oCInputModule& in, Actions& a, int f) {
					// Low is masked by both others, and mid by high, so mid never shows up.
					// Removing mid in frame 2 leaves low masked by high; once high goes too, low
					// reports pressed but no stroke, as A has been down since the start.
					if (f == 0)
					{
						a.low.AddToModule(0);
						a.mid.SetDisableLowerPriorities(true);
						a.mid.AddToModule(1);
						a.high.SetDisableLowerPriorities(true);
						a.high.AddToModule(2);
						in._SetKeyDown(oSInputKey::A);
					}
					if (f == 2)
						a.mid.RemoveFromModule();
					if (f == 3)
						a.high.RemoveFromModule();
				},
				"1 high:S high:P|2 high:P|3 low:P|"},
			{"lowering the masking action's priority lifts its mask, raising it masks again", 3,
				[](oCInputModule& in, Actions& a, int f) {
					// Going from 2 to 0 puts high below low's 1, so both report, high still first:
					// the order follows registration here, not priority. At 5 it masks low again,
					// and low gets no release callback for that.
					if (f == 0)
					{
						a.low.AddToModule(1);
						a.high.SetDisableLowerPriorities(true);
						a.high.AddToModule(2);
						in._SetKeyDown(oSInputKey::A);
					}
					if (f == 2)
						a.high.SetPriority(0);
					if (f == 3)
						a.high.SetPriority(5);
				},
				"1 high:S high:P|2 high:P low:P|3 high:P|"},
			{"switching the masking off while registered lifts it", 2,
				[](oCInputModule& in, Actions& a, int f) {
					// Masking is switched on only after registration, and off again in frame 2
					// with A still held, so low joins in without a stroke.
					if (f == 0)
					{
						a.low.AddToModule(0);
						a.high.AddToModule(1);
						a.high.SetDisableLowerPriorities(true);
						in._SetKeyDown(oSInputKey::A);
					}
					if (f == 2)
						a.high.SetDisableLowerPriorities(false);
				},
				"1 high:S high:P|2 high:P low:P|"},
			{"a forced press strikes once without its key", 2,
				[](oCInputModule&, Actions& a, int f) {
					// A never goes down. The forced press gives stroke and pressed in frame 1, and
					// the release follows by itself in frame 2.
					if (f == 0)
						a.low.AddToModule(0);
					if (f == 1)
						a.low.ForcePress();
				},
				"1 low:S low:P|2 low:R|"},
		};
		for (Row const& r : rows)
		{
			std::string trace;
			Actions a;
			Recorder rec[3] = {{"low", &trace}, {"mid", &trace}, {"high", &trace}};
			oCInputKeyAction* const all[3] = {&a.low, &a.mid, &a.high};
			for (unsigned i = 0; i < 3; ++i)
			{
				all[i]->m_oStrokeCallback = oCInputKeyAction::oTCallback(&rec[i], &Recorder::OnStroke);
				all[i]->m_oPressedCallback = oCInputKeyAction::oTCallback(&rec[i], &Recorder::OnPressed);
				all[i]->m_oReleaseCallback = oCInputKeyAction::oTCallback(&rec[i], &Recorder::OnRelease);
			}
			// The setup call stands outside the loop because no Step belongs to it; the trace
			// starts at frame 1.
			r.script(m_oInput, a, 0);
			for (int f = 1; f <= r.frames; ++f)
			{
				r.script(m_oInput, a, f);
				// Number before the Step and bar after it, so the callbacks land between the two.
				trace += std::to_string(f);
				Step();
				trace += "|";
			}
			EXPECT_EQ(trace, r.trace) << r.why;
			// The actions leave before A is released, so the two closing Steps call no recorder,
			// and the next row starts with the key up and at rest.
			for (oCInputKeyAction* action : all)
				action->RemoveFromModule();
			Up(oSInputKey::A);
			Step();
			Step();
		}
	}

	TEST_F(InputKeyActionsTest, AxisActionsFollowTheFirstPad)
	{
		oCInputAxisAction actions[3] = {
			oCInputAxisAction(oSInputPadAxis::LeftTrigger), oCInputAxisAction(oSInputPadAxis::LeftStickLeft), oCInputAxisAction()};
		actions[2].m_fValue = 0.25f;
		m_oInput.SetAxisActions(actions, 3);
		// The module refers to the caller's array instead of copying it, so the array has to stay
		// alive while it is set.
		EXPECT_EQ(m_oInput.GetAxisAction(2), &actions[2]);
		EXPECT_EQ(m_oInput.GetAxisAction(3), nullptr) << "past the array";
		Step();
		EXPECT_EQ(actions[0].GetValue(), 0.0f) << "no pad: the axes rest";
		EXPECT_EQ(actions[2].GetValue(), 0.25f) << "no axis: the value stays";
		actions[0].Start(m_oTime);
		// Stop resets the value to 0, even for an action without an axis, which Step had left at
		// 0.25.
		actions[2].Stop(m_oTime);
		EXPECT_EQ(actions[2].GetValue(), 0.0f);
		// Detaches the local array before it goes out of scope.
		m_oInput.SetAxisActions(nullptr, 0);
	}

	TEST_F(InputKeyActionsTest, HelpDocument)
	{
		// Categories in first-seen order (the list runs newest first); in each,
		// the actions of that category in list order with their first key.
		oCInputKeyAction jump(oCTStrLiteral<char>("Jump"), oCInputKeyAction::GamePlayCategory);
		// The second key must not appear in the help: the golden lists only "Space" for Jump.
		jump.SetKeys(oSInputKey::Space, oSInputKey::EType(94));
		oCInputKeyAction pause(oCTStrLiteral<char>("Pause"), oCInputKeyAction::GamePlayCategory);
		pause.GrabValue(0).Set(oSInputKey::Escape, oCInputKeyModifierFlags(oCInputKeyModifierFlags::CtrlShift));
		oCInputKeyAction shot(oCTStrLiteral<char>("Screen shot"), oCInputKeyAction::DefaultCategory);
		shot.SetKeys(oSInputKey::EType(58));
		oCInputKeyAction lever(oCTStrLiteral<char>("Lever pull"), oCTStrLiteral<char>("GameObject specific"));
		lever.SetKeys(oSInputKey::Return);
		// An action without keys is still listed, with an empty cell.
		oCInputKeyAction unbound(oCTStrLiteral<char>("Console"), oCInputKeyAction::EngineCategory);
		oCInputKeyAction shift(oCTStrLiteral<char>("Run"), oCInputKeyAction::GamePlayCategory);
		shift.SetKeys(oSInputKey::Shift);
		// Added in reverse of the expected text: Jump goes in last and opens the document. Run
		// goes in first, yet is printed under "Game play", since a category gathers all its
		// actions where it is first seen.
		for (oCInputKeyAction* a : {&shift, &unbound, &lever, &shot, &pause, &jump})
			a->AddToModule(0);
		oCTString<char> text;
		oCWikiDocWriter writer(text);
		m_oInput.BuildAllKeyActionsHelp(writer);
		char const* const golden = "===== Game play =====\n"
								   "^ Action ^ Keys ^\n"
								   "| Jump | Space |\n"
								   "| Pause | Ctrl+Shift+Escape |\n"
								   "| Run | Shift |\n"
								   "===== Others =====\n"
								   "^ Action ^ Keys ^\n"
								   "| Screen shot | F12 |\n"
								   "===== Engine =====\n"
								   "^ Action ^ Keys ^\n"
								   "| Console |  |\n";
		EXPECT_EQ(std::string(text.GetPtr(), text.GetLength()), golden);
	}

	TEST_F(InputKeyActionsTest, KeysOutsideTheTableReadAsNone)
	{
		oSInputKey::EType const bad = oSInputKey::EType(300);
		// Both calls must accept a code past the end of the key table; the checks below show that
		// neither leaves a trace.
		m_oInput._SetKeyDown(bad);
		m_oInput.SetKeyStateEatenThisFrame(bad);
		oCInputKeyAction action;
		action.GrabValue(0).Set(bad, oCInputKeyModifierFlags());
		EXPECT_FALSE(action.HasAnyValidKey());
		action.AddToModule(0);
		Step();
		EXPECT_FALSE(action.GetPressed());
		// The key down event above was not stored under None either, or this would read as
		// pressed.
		EXPECT_FALSE(m_oInput.GetKeyState(bad).IsPressed()) << "reads as None";
		// Same address, not just equal state: a code outside the table yields the entry of None
		// itself.
		EXPECT_EQ(&m_oInput.GetKeyState(bad), &m_oInput.GetKeyState(oSInputKey::None));
		oCTString<char> text;
		action.AddFormat(text);
		EXPECT_EQ(text, "");
	}
} // namespace
