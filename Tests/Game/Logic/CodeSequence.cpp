// The code sequence: codes entered element by element on the scene clock,
// the checks, the time-out and the abort, the elements' editor list, and
// the stored form in both object formats.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Logic/oBasicSequenceGo.h"
#include "LogicTestSupport.h"
#include "Reflection/oMetaClass.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{

	// A sequence whose signals log S (start), V (valid), 1 to 4 (adds) and A
	// (abort), and whose elements log C, D, ... in list order.
	struct oSSequenceScene : oSLogicScene
	{
		// The calls are added here, before Start, and each element's tag follows the order of
		// codes: {"12", "12"} gives the first element C and the second D, so a log of VC without D
		// shows which of two equal codes fired.
		explicit oSSequenceScene(std::vector<char const*> const& codes)
		{
			oCBasicSequenceGo& s = Add<oCBasicSequenceGo>("Code");
			m_pSequence = &s;
			oTestAddLog(s.m_oCallSequenceStart, "S");
			oTestAddLog(s.m_oCallSequenceValid, "V");
			oTestAddLog(s.m_oCallAddElement1, "1");
			oTestAddLog(s.m_oCallAddElement2, "2");
			oTestAddLog(s.m_oCallAddElement3, "3");
			oTestAddLog(s.m_oCallAddElement4, "4");
			oTestAddLog(s.m_oCallSequenceAbort, "A");
			char tag[2] = "C";
			for (char const* code : codes)
			{
				oCBasicSequenceElement& e = s.Ui_AddEntry();
				e.m_sSequence = code;
				oTestAddLog(e.m_oSequenceValid, tag);
				++tag[0];
			}
		}
		// Frames until the next token; the signals they fired in firing order
		// (the delayed-call step runs one due time's calls last queued first).
		std::string Frames(unsigned count)
		{
			// Steps one frame at a time and takes the tags after each, so a call is credited to
			// the frame it ran in. The callers rely on Tags handing out what was logged since the
			// last call.
			std::string out;
			for (unsigned i = 0; i < count; ++i)
			{
				m_oRun.Step(c_fTick);
				std::string tags = Tags();
				tags.erase(std::remove(tags.begin(), tags.end(), ','), tags.end());
				// Reversing characters is right only because each tag here is one character. A
				// first add queues S and then 1; they run as 1,S, become 1S without the comma and
				// S1 after the reversal. It is done per frame, since reversing the joined text
				// would also swap the frames.
				std::reverse(tags.begin(), tags.end());
				out += tags;
			}
			// A silent token still yields a dot, so the signals stay aligned with the script's
			// tokens.
			return out.empty() ? "." : out;
		}
		oCBasicSequenceGo* m_pSequence = nullptr;
	};
} // namespace

TEST(CodeSequence, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCBasicSequenceGo", 454668710, "oIImmaterialGo", 1, 0, false},
		{"oCBasicSequenceElement", 454668711, "oISerializable", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCBasicSequenceGo>::MetaClass()->GetLabel()), "Basic sequence");
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCBasicSequenceElement>::MetaClass()->GetLabel()), "Sequence Element");
	// The order matters: the loop below pairs each name with the next id, from 42706001 for
	// Sc_AddElement1 to 42706007 for Sc_IsSequenceStarted.
	char const* const names[] = {"Sc_AddElement1", "Sc_AddElement2", "Sc_AddElement3", "Sc_AddElement4", "Sc_StartSequence",
		"Sc_AbortSequence", "Sc_IsSequenceStarted"};
	for (unsigned i = 0; i < 7; ++i)
	{
		oIMetaMethod const* method = oCTRegisterClass<oCBasicSequenceGo>::MetaClass()->FindMethod(42706001 + i, true);
		// An assert, because the next line dereferences the method.
		ASSERT_NE(method, nullptr) << names[i];
		EXPECT_EQ(oTestStr(method->GetName()), names[i]);
	}
}

// Tokens: 1 to 4 add that element, s starts, a aborts, then one frame; w
// waits 1.2 s, h half a second, . one frame. Each expected token the
// signals of that token's frames.
TEST(CodeSequence, EnteredCodes)
{
	struct
	{
		std::vector<char const*> m_aCodes;
		bool m_bCheckEach;
		bool m_bResetTime;
		char const* m_szScript;
		char const* m_szSignals;
		// The code still held after the last token; a match leaves it empty, while an element
		// entered after an abort is the first of a new code.
		char const* m_szEnteredAfter;
		char const* m_szWhy;
	} const rows[] = {
		{{"1243"}, false, true, "1 2 4 3", "S1 2 4 3VC", "", "defaults: start, four adds, then valid and the element's signal"},
		{{"1243"}, false, true, "1 2 w 4", "S1 2 A S4", "4", "the time-out checks 12, aborts; the next element starts anew"},
		{{"1243"}, false, true, "1 1 1 1 2", "S1 1 1 1A S2", "2", "the full length without a match aborts at once"},
		{{"12"}, true, true, "1 2", "S1 2VC", "", "a shorter code fires when checked on each element"},
		{{"12"}, false, true, "1 2 w", "S1 2 VC", "", "... or at the time-out"},
		{{"12", "12"}, false, true, "1 2 w", "S1 2 VC", "", "two elements of one code: the first only"},
		{{"1243"}, false, false, "1 h 2 h 4", "S1 . 2 A S4", "4", "without time reset the whole code within the time of the start"},
		{{"1243"}, false, true, "1 h 2 h 4", "S1 . 2 . 4", "124", "with it each element gives the whole time again"},
		{{"1243"}, false, true, "1 s 2", "S1 S 2", "12", "starting while running keeps the code"},
		{{"1243"}, false, true, "1 a 2", "S1 A S2", "2", "an abort empties the code"},
		{{"43"}, true, true, "1 2 w 4 3", "S1 2 . S4 3VC", "", "checked on each: the time-out empties the code (it used to be kept and appended to)"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSSequenceScene scene(row.m_aCodes);
		oCBasicSequenceGo& s = *scene.m_pSequence;
		// This flag also changes the time-out: in the last row w gives a dot, so the code is
		// emptied with no abort signal, whereas the second row, with the flag off, logs A.
		s.m_bCheckOnEachElement = row.m_bCheckEach;
		// In "1 h 2 h 4" the second h ends 62 frames after the first add but 31 after the second.
		// Without the reset the time runs out in that h and 4 starts a new code; with it the code
		// grows to 124.
		s.m_bResetTimeOnElement = row.m_bResetTime;
		scene.Start();
		std::string got;
		for (char const* c = row.m_szScript; *c; ++c)
		{
			unsigned frames = 1;
			switch (*c)
			{
			// Continues the script loop, not just the switch, so a space neither steps a frame nor
			// adds a token to the result.
			case ' ': continue;
			case 's': s.Sc_StartSequence(); break;
			case 'a': s.Sc_AbortSequence(); break;
			// 72 frames at 60 per second are 1.2 s, longer than the default sequence time, which
			// these rows leave unset.
			case 'w': frames = 72; break;
			case 'h': frames = 30; break;
			case '.': break;
			default: s.AddElementToSequence(*c); break;
			}
			got += (got.empty() ? "" : " ") + scene.Frames(frames);
		}
		EXPECT_EQ(got, row.m_szSignals);
		EXPECT_EQ(oTestStr(s.GetEnteredCode()), row.m_szEnteredAfter);
	}
}

TEST(CodeSequence, IdleAddsAndRemovals)
{
	oSSequenceScene scene({"12"});
	oCBasicSequenceGo& s = *scene.m_pSequence;
	// Must be turned off here, as the default lets the first add start the sequence.
	s.m_bStartOnFirstElement = false;
	s.m_bCheckOnEachElement = true;
	scene.Start();
	s.Sc_AddElement1();
	EXPECT_EQ(scene.Frames(1), "1") << "idle without automatic start: only the add signal";
	EXPECT_FALSE(s.Sc_IsSequenceStarted());
	EXPECT_EQ(oTestStr(s.GetEnteredCode()), "");
	s.Sc_StartSequence();
	s.Sc_AddElement1();
	s.Sc_AddElement3();
	// The code is now 13, which matches nothing and is shorter than the full length, so the
	// sequence keeps running without an abort.
	EXPECT_EQ(scene.Frames(1), "S13");
	// Turns 13 into 1, so the following add makes 12 and matches. The removal itself logs nothing,
	// as the next frame shows only 2VC.
	s.RemoveLastElementFromSequence();
	EXPECT_EQ(oTestStr(s.GetEnteredCode()), "1");
	s.Sc_AddElement2();
	EXPECT_EQ(scene.Frames(1), "2VC");
	EXPECT_FALSE(s.Sc_IsSequenceStarted()) << "a match ends the sequence";
	s.RemoveLastElementFromSequence();
	EXPECT_EQ(scene.Frames(1), ".") << "nothing to remove";
}

// A match or an abort leaves queued calls alone: they still run.
TEST(CodeSequence, QueuedCallsStillRunAfterAnAbort)
{
	// The plain scene is used because these tags are longer than one character, which Frames would
	// scramble; Tags is read directly, in running order.
	oSLogicScene scene;
	oCBasicSequenceGo& s = scene.Add<oCBasicSequenceGo>("Code");
	oTestAddLog(s.m_oCallSequenceStart, "late", 0.25f);
	oTestAddLog(s.m_oCallAddElement2, "late2", 0.25f);
	scene.Start();
	s.Sc_AddElement2();
	// No frame has been stepped yet, so both delayed calls are still waiting when the abort comes.
	s.Sc_AbortSequence();
	// 30 frames are half a second, well past the 0.25 s delay.
	scene.m_oRun.Steps(30, c_fTick);
	EXPECT_EQ(scene.Tags(), "late2,late");
}

TEST(CodeSequence, EditorListOperations)
{
	oSSequenceScene scene({"1", "22"});
	oCBasicSequenceGo& s = *scene.m_pSequence;
	scene.Start();
	// Cloned after Start, so the copy's signal has to be registered with the running scene, as
	// checked below. The list becomes "1", the copy, "22".
	oCBasicSequenceElement* copy = s.Ui_CloneIndexedEntry(0);
	ASSERT_NE(copy, nullptr);
	ASSERT_EQ(s.GetElements().GetLength(), 3u);
	EXPECT_EQ(s.GetElements()[1], copy) << "right after its source";
	EXPECT_EQ(oTestStr(copy->m_sSequence), "1");
	EXPECT_EQ(copy->m_oSequenceValid.GetGameCalls().GetLength(), 1u) << "a deep copy";
	EXPECT_TRUE(copy->m_oSequenceValid.IsRegistered());
	EXPECT_EQ(copy->GetActualOwner(), &s);
	oCTString<char> name;
	s.GetElements()[2]->BuildShortName(name);
	EXPECT_EQ(oTestStr(name), "22") << "an element is listed under its code";
	// The copy moves from index 1 to 0; the list holds pointers, so its address stays valid for
	// the comparison below.
	s.Ui_RemoveIndexedEntry(0);
	s.Ui_RemoveIndexedEntry(7); // out of range: nothing
	ASSERT_EQ(s.GetElements().GetLength(), 2u);
	EXPECT_EQ(s.GetElements()[0], copy);
	EXPECT_EQ(s.Ui_CloneIndexedEntry(5), nullptr);
}

TEST(CodeSequence, StoredForm)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCBasicSequenceGo s;
		// The default is true, so reading back false proves the value came from the stored data.
		s.m_bStartOnFirstElement = false;
		s.m_bCheckOnEachElement = true;
		s.m_bResetTimeOnElement = false;
		s.m_fSequenceTime = 2.5f;
		s.m_uSequenceLength = 6;
		oTestAddLog(s.m_oCallSequenceAbort, "A");
		s.Ui_AddEntry().m_sSequence = "1234";
		// The first element has a code and no call, the second a call and no code, so a mix-up of
		// order or fields would show.
		oTestAddLog(s.Ui_AddEntry().m_oSequenceValid, "D", 0.5f);
		oCBasicSequenceGo back;
		// Reading must replace the list: were it appended to, three elements would come back
		// instead of two.
		back.Ui_AddEntry().m_sSequence = "replaced on reading";
		std::string const data = oTestSaveObject(s, binary);
		ASSERT_TRUE(oTestLoadObject(back, data, binary));
		EXPECT_FALSE(back.m_bStartOnFirstElement);
		EXPECT_TRUE(back.m_bCheckOnEachElement);
		EXPECT_FALSE(back.m_bResetTimeOnElement);
		EXPECT_EQ(back.m_fSequenceTime, 2.5f);
		EXPECT_EQ(back.m_uSequenceLength, 6u);
		EXPECT_EQ(back.m_oCallSequenceAbort.GetGameCalls().GetLength(), 1u);
		ASSERT_EQ(back.GetElements().GetLength(), 2u);
		EXPECT_EQ(oTestStr(back.GetElements()[0]->m_sSequence), "1234");
		EXPECT_EQ(back.GetElements()[1]->m_oSequenceValid.GetGameCalls().GetLength(), 1u);
		EXPECT_EQ(back.GetElements()[1]->GetActualOwner(), &back) << "the owner is set after reading";

		// A cut file, the elements' part included, is refused without a crash.
		for (size_t cut : {size_t(2), size_t(6), data.size() / 3})
		{
			// A fresh object for each cut, so a partial read cannot affect the next try.
			oCBasicSequenceGo broken;
			EXPECT_FALSE(oTestLoadObject(broken, data.substr(0, data.size() - cut), binary)) << cut;
		}
	}
}
