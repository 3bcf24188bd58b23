// The cinematic as its blocks see it: users found by class, the player
// entering and exiting blocks by time (ends, loops, steps over blocks), the
// block order, copies, and the stick-time block.
#include <gtest/gtest.h>

#include <string>

#include "Cinematic/oCineBloc.h"
#include "Cinematic/oCinematic.h"
#include "Cinematic/oTimeControlBlocs.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Support/TestSerialization.h"

// A block that writes its hooks into a shared text.
class oCTimelineTestBloc : public oIDurationCineBloc
{
	// StoredForms writes blocks of this class and reads them back, so the class has to be
	// registered as well as declared.
	oREFLECTED_VIRTUAL_CLASS(oCTimelineTestBloc, oIDurationCineBloc, 95502)
public:
	oCTimelineTestBloc() : oIDurationCineBloc(0.f) {}
	void Entering(oSTime const& time) override
	{
		// The base hook runs first on entry and last on exit, so both notes are written between
		// the two base calls.
		oIDurationCineBloc::Entering(time);
		Trace() += GetBlocName().GetPtr() + std::string("> ");
	}
	void Exiting(oSTime const& time) override
	{
		Trace() += GetBlocName().GetPtr() + std::string("< ");
		oIDurationCineBloc::Exiting(time);
	}
	static std::string& Trace()
	{
		// One string serves every block and every test in the process, so a test that compares the
		// trace clears it first.
		static std::string s_s;
		return s_s;
	}
};
// clang-format off
void oCTimelineTestBloc::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTimelineTestBloc)
// clang-format on

TEST(Cinematic, UsersByClass)
{
	oCCinematic cine;
	oCCinematicContext& users = cine.GrabContext();
	// A search in an empty context gives null.
	EXPECT_EQ(users.FindFirstUserT<oICineBloc>(), nullptr);
	oCTimelineTestBloc a, b;
	users.AddUser(a);
	users.AddUser(b);
	users.AddUser(a);
	EXPECT_EQ(users.GetUserCount(), 2u) << "a user is kept once";
	// Both users match the base class, so the order of adding decides: a came before b, and adding
	// a again did not move it.
	EXPECT_EQ(users.FindFirstUserT<oISerializable>(), &a) << "a base class finds the first";
	EXPECT_EQ(users.FindFirstUserT<oCTimelineTestBloc>(), &a);
	users.RemoveUser(a);
	EXPECT_EQ(users.FindFirstUserT<oIDurationCineBloc>(), &b);
	EXPECT_EQ(b.GetCinematic(), nullptr) << "a user is not a block of the cinematic";
}

namespace
{
	// Returns a heap block that nobody owns yet. AddBloc hands it to the cinematic, and RemoveBloc
	// gives it back to the caller.
	oCTimelineTestBloc& NewBloc(char const* name, float start, float duration, unsigned line = 0)
	{
		oCTimelineTestBloc& b = *static_cast<oCTimelineTestBloc*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<oCTimelineTestBloc>::MetaClass()));
		b.SetBlocName(oCTStr<char>(name));
		b.SetStartTime(start);
		b.SetDuration(duration);
		b.SetLine(line);
		return b;
	}
	// Joins the block names in list order without a separator, so "bca" reads as the order b, c,
	// a. Each slot is dereferenced, so the list must hold no null.
	std::string Names(oCCinematic const& cine)
	{
		std::string out;
		for (oICineBloc const* b : cine.GetBlocs())
			out += b->GetBlocName().GetPtr();
		return out;
	}
} // namespace

// Blocks at 1 s lasting 2 s, at 2 s lasting nothing, and one disabled, over
// steps of the playhead: a block lies on [start, end] and is left in the
// first step past its end; the end of a cinematic that does not loop stops it.
TEST(Cinematic, PlayerEntersAndExitsBlocksByTime)
{
	std::string& trace = oCTimelineTestBloc::Trace();
	trace.clear();
	oCCinematic cine;
	oCTimelineTestBloc& longer = NewBloc("L", 1.f, 2.f);
	cine.AddBloc(longer);
	// The duration is 0, so start and end are both 2 s. The block is entered in the step that
	// reaches 2 and exited in the first step that goes beyond.
	cine.AddBloc(NewBloc("I", 2.f, 0.f));
	cine.AddBloc(NewBloc("D", 0.f, 9.f));
	// Adding does not sort: D starts at 0 s but still sits at index 2, as the third block added.
	cine.GetBlocs()[2]->SetEnabled(false);
	EXPECT_EQ(longer.GetCinematic(), &cine);
	EXPECT_EQ(longer.GetCinematicContext(), &cine.GrabContext());
	cine.LoadBlocsData();
	cine.LoadBlocsData(); // once only
	EXPECT_TRUE(cine.GetBlocs()[2]->IsDataLoaded()) << "every block's data, enabled or not";
	struct oSEnds
	{
		unsigned m_uCount = 0;
		void OnEnd(oCCinematicPlayer const&) { ++m_uCount; }
	} counter;
	// A reference, so the checks below read the count as it is then, not a copy taken here.
	unsigned const& ends = counter.m_uCount;
	cine.GrabPlayer().m_oEndSignal.Add(&counter, &oSEnds::OnEnd);
	// The arguments are looping, the start time, and whether a first step runs at once. With
	// false, no block is entered before the first Update.
	cine.GrabPlayer().Restart(false, 0.f, false);
	oSTime time;
	for (float t : {0.5f, 1.f, 2.f, 2.5f, 3.f, 4.f, 5.5f})
	{
		time.SetCurrent(t);
		// The listed times are halves or whole numbers, exact in a float, so the cast loses
		// nothing: 2.5 gives 25.
		trace += std::to_string(int(t * 10.f)) + ": ";
		cine.GrabPlayer().Update(time);
	}
	EXPECT_EQ(trace, "5: 10: L> 20: I> 25: I< 30: 40: L< 55: ");
	EXPECT_FALSE(cine.GetPlayer().IsPlaying());
	EXPECT_EQ(cine.GetPlayer().GetTime(), 0.f) << "a stop puts the playhead at 0";
	EXPECT_EQ(ends, 1u);

	trace.clear();
	cine.GrabPlayer().Restart(true, 4.5f, false);
	time.Increment(1.2f); // reaches 5, wraps, runs 0.7 from 0
	// The player moves by the delta, not by the clock's current time. The clock has already run to
	// 5.5 in the loop above, while the playhead restarts at 4.5: 4.5 + 1.2 - 5 = 0.7.
	cine.GrabPlayer().Update(time);
	EXPECT_NEAR(cine.GetPlayer().GetTime(), 0.7f, 1e-5f);
	EXPECT_EQ(ends, 1u) << "a looping cinematic never ends by itself";
	time.Increment(12.f);
	cine.GrabPlayer().Update(time);
	// 0.7 + 12 = 12.7, less two laps of 5. The tolerance is wider than above because the larger
	// sums lose more float precision.
	EXPECT_NEAR(cine.GetPlayer().GetTime(), 2.7f, 1e-4f) << "12 past 0.7: wrapped twice";
	cine.GrabPlayer().Stop();
	EXPECT_EQ(cine.GetPlayer().GetTime(), 0.f);
	cine.UnloadBlocsData();
	EXPECT_FALSE(longer.IsDataLoaded());
}

TEST(Cinematic, StepOverAWholeBlockGivesItsShare)
{
	std::string& trace = oCTimelineTestBloc::Trace();
	trace.clear();
	oCCinematic cine;
	cine.AddBloc(NewBloc("B", 1.f, 1.f));
	cine.LoadBlocsData();
	cine.GrabPlayer().Restart(false, 0.f, false);
	// Moves the playhead by a plain delta, without an oSTime: from 0 to 3, across all of [1, 2].
	cine.GrabPlayer()._ForceUpdate(3.f);
	EXPECT_EQ(trace, "B> B< ") << "one step over [1, 2] enters and exits it";
	cine.GrabPlayer()._ForceUpdate(3.f);
	EXPECT_FALSE(cine.GetPlayer().IsPlaying()) << "the next step reaches the end";
}

TEST(Cinematic, BlocksKeepLineThenStartOrderAndCopiesAreClones)
{
	oCCinematic cine;
	cine.AddBloc(NewBloc("a", 2.f, 1.f, 1));
	cine.AddBloc(NewBloc("b", 5.f, 1.f, 0));
	cine.AddBloc(NewBloc("c", 0.5f, 1.f, 1));
	cine.SortBlocsByLine();
	EXPECT_EQ(Names(cine), "bca");
	cine.SetDuration(3.f);
	cine.m_bLoop = true;
	oCCinematic copy;
	// This block must be gone after CopyFrom, which replaces the list instead of adding to it.
	copy.AddBloc(NewBloc("old", 0.f, 1.f));
	ASSERT_TRUE(copy.CopyFrom(cine));
	EXPECT_EQ(Names(copy), "bca");
	EXPECT_NE(copy.GetBlocs()[0], cine.GetBlocs()[0]) << "clones, owned by the copy";
	EXPECT_EQ(copy.GetBlocs()[0]->GetCinematic(), &copy);
	EXPECT_EQ(copy.GetDuration(), 3.f);
	EXPECT_TRUE(copy.m_bLoop);
	EXPECT_EQ(copy.FindBlocByName(oCTStrLiteral<char>("c")), copy.GetBlocs()[1]);
	EXPECT_EQ(copy.CountBlocsOfType(oCTimelineTestBloc::c_uClassId), 3u);

	// Taken before the removal. The reference stays valid afterwards because RemoveBloc does not
	// destroy the block.
	oICineBloc& a = *copy.GetBlocs()[2];
	copy.LoadBlocsData();
	// a covers [2, 3], so a first step at 2.5 enters it at once.
	copy.GrabPlayer().Restart(false, 2.5f, true);
	ASSERT_TRUE(a.IsEntered());
	EXPECT_TRUE(copy.RemoveBloc(a));
	EXPECT_FALSE(a.IsEntered()) << "a removed block is exited and unloaded";
	EXPECT_FALSE(a.IsDataLoaded());
	EXPECT_EQ(a.GetCinematic(), nullptr);
	oISerializable::DestroyObject(&a); // ownership came back
}

TEST(Cinematic, StickTimeBlocHoldsTimeUntilItsEvent)
{
	oCCinematic cine;
	oCStickTimeBloc& stick = *static_cast<oCStickTimeBloc*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<oCStickTimeBloc>::MetaClass()));
	// The block's name is also the name of the event that releases it.
	stick.SetBlocName(oCTStrLiteral<char>("Go"));
	stick.SetStartTime(1.f);
	cine.AddBloc(stick);
	cine.LoadBlocsData();
	cine.GrabPlayer().Restart(false, 0.f, false);
	oSTime time;
	// The same time object goes into each Update below, so an update that is not held moves the
	// playhead by 1.5.
	time.Increment(1.5f);
	cine.GrabPlayer().Update(time);
	EXPECT_TRUE(cine.GetPlayer().IsStuck());
	EXPECT_TRUE(stick.IsEntered());
	cine.GrabPlayer().Update(time);
	// The player is held where the step ended, at 1.5, not pulled back to the block's start at 1.
	EXPECT_EQ(cine.GetPlayer().GetTime(), 1.5f) << "held";
	cine.GrabPlayer().SendNamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("Other")));
	EXPECT_TRUE(cine.GetPlayer().IsStuck()) << "another name does not release it";
	cine.GrabPlayer().SendNamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("Go")));
	EXPECT_FALSE(cine.GetPlayer().IsStuck());
	cine.GrabPlayer().Update(time);
	EXPECT_FALSE(stick.IsEntered()) << "exited in the next step";
	EXPECT_EQ(cine.GetPlayer().GetTime(), 3.f);

	cine.GrabPlayer().Restart(false, 0.f, false);
	// The block is not entered yet at this point, and the event counts although its name is not
	// the block's.
	cine.GrabPlayer().SendNamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("Early")));
	cine.GrabPlayer().Update(time);
	EXPECT_FALSE(cine.GetPlayer().IsStuck()) << "an event before the block keeps it from holding";
}

// The cinematic's stored form: by minor, the blocks, the duration (1) and the
// loop flag (2); written blocks are sorted; what is not a block is refused.
TEST(Cinematic, StoredForms)
{
	// Types a cinematic without blocks by hand. The minor goes into the class version, and the
	// tail holds the fields that follow the empty block list.
	auto text = [](unsigned minor, std::string const& tail) {
		return std::string("//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oISerializable[1941868](1.0)\n"
						   "*Class1=oCCinematic[20520020](1.") +
			   std::to_string(minor) + ")<[1941868]\n*Objects=0\nObject=C1\n{\nu|Vector.Length=0\n" + tail + "}\n";
	};
	struct oSCase
	{
		unsigned m_uMinor;
		char const* m_szTail;
		float m_fDuration;
		bool m_bLoop;
	};
	// Each minor adds one field to the tail. What a file does not store comes out as 5 s and not
	// looping.
	for (oSCase const& c : {oSCase{0, "", 5.f, false}, oSCase{1, "f|(null)=2.5\n", 2.5f, false}, oSCase{2, "f|(null)=2.5\nb|(null)=1\n", 2.5f, true}})
	{
		SCOPED_TRACE(c.m_uMinor);
		oCCinematic cine;
		ASSERT_TRUE(oTestLoadObject(cine, text(c.m_uMinor, c.m_szTail), false));
		EXPECT_EQ(cine.GetDuration(), c.m_fDuration);
		EXPECT_EQ(cine.m_bLoop, c.m_bLoop);
	}
	oCCinematic cine;
	cine.AddBloc(NewBloc("late", 3.f, 1.f, 2));
	cine.AddBloc(NewBloc("early", 1.f, 1.f, 0));
	cine.SetDuration(4.f);
	for (bool binary : {false, true})
	{
		oCCinematic back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(cine, binary), binary));
		EXPECT_EQ(Names(back), "earlylate") << "written sorted";
		EXPECT_EQ(back.GetBlocs()[0]->GetCinematic(), &back);
		EXPECT_EQ(back.GetDuration(), 4.f);
	}
	oCCinematic refused;
	// The refused read reports an error. Capturing keeps it out of the test output, and the text
	// itself is not checked.
	testing::internal::CaptureStderr();
	// Object 0 is a cinematic itself (C1), and the only slot of the outer block list points to it.
	std::string const notABloc = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oISerializable[1941868](1.0)\n"
								 "*Class1=oCCinematic[20520020](1.2)<[1941868]\n*Objects=1\n*SingleObject0=C1\nSingleObject0=C1\n{\n"
								 "u|Vector.Length=0\nf|(null)=1\nb|(null)=0\n}\nObject=C1\n{\nu|Vector.Length=1\nVector[0]=&0\nf|(null)=1\nb|(null)=0\n}\n";
	EXPECT_FALSE(oTestLoadObject(refused, notABloc, false)) << "a cinematic inside a cinematic is no block";
	testing::internal::GetCapturedStderr();
	// Both outcomes are accepted, an empty list or a null slot. The empty test comes first so that
	// index 0 is not read from an empty list.
	EXPECT_TRUE(refused.GetBlocs().IsEmpty() || refused.GetBlocs()[0] == nullptr);
}
