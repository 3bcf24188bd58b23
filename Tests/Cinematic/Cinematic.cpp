// The cinematic as its blocks see it: users found by class, the scene, and
// the timeline entering and exiting blocks by time.
#include <gtest/gtest.h>

#include <string>

#include "Cinematic/oCineBloc.h"
#include "Cinematic/oCinematic.h"

// A block that writes its hooks into a shared text.
class oCTimelineTestBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCTimelineTestBloc, oIDurationCineBloc, 95502)
public:
	oCTimelineTestBloc() : oIDurationCineBloc(0.f) {}
	void Entering(oSTime const& time) override
	{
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
	EXPECT_EQ(users.FindFirstUserT<oICineBloc>(), nullptr);
	oCTimelineTestBloc a, b;
	users.AddUser(a);
	users.AddUser(b);
	users.AddUser(a);
	EXPECT_EQ(users.GetUserCount(), 2u) << "a user is kept once";
	EXPECT_EQ(users.FindFirstUserT<oISerializable>(), &a) << "a base class finds the first";
	EXPECT_EQ(users.FindFirstUserT<oCTimelineTestBloc>(), &a);
	users.RemoveUser(a);
	EXPECT_EQ(users.FindFirstUserT<oIDurationCineBloc>(), &b);
	EXPECT_EQ(b.GetCinematic(), nullptr) << "a user is not a block of the cinematic";
}

// Blocks at 1 s lasting 2 s, at 2 s lasting nothing, and one disabled.
TEST(Cinematic, Timeline)
{
	oCTimelineTestBloc longer, instant, disabled;
	longer.SetBlocName(oCTStrLiteral<char>("L"));
	longer.SetStartTime(1.f);
	longer.SetDuration(2.f);
	instant.SetBlocName(oCTStrLiteral<char>("I"));
	instant.SetStartTime(2.f);
	disabled.SetBlocName(oCTStrLiteral<char>("D"));
	disabled.SetEnabled(false);
	std::string& trace = oCTimelineTestBloc::Trace();
	trace.clear();
	{
		oCCinematic cine;
		for (oICineBloc* bloc : {static_cast<oICineBloc*>(&longer), static_cast<oICineBloc*>(&instant), static_cast<oICineBloc*>(&disabled)})
			cine.AddBloc(*bloc);
		EXPECT_EQ(longer.GetCinematic(), &cine);
		EXPECT_EQ(longer.GetCinematicScene(), nullptr);
		EXPECT_EQ(longer.GetCinematicContext(), &cine.GrabContext());
		cine.LoadData();
		EXPECT_FALSE(disabled.IsDataLoaded());
		oSTime time;
		for (float t : {0.5f, 1.f, 2.f, 2.5f, 3.f, 4.f})
		{
			time.SetCurrent(t);
			trace += std::to_string(int(t * 10.f)) + ": ";
			cine.Play(time);
		}
		EXPECT_EQ(trace, "5: 10: L> 20: I> I< 25: 30: L< 40: ");
		trace.clear();
		cine.LoadData();
		time.SetCurrent(1.5f);
		cine.Play(time);
	}
	EXPECT_EQ(trace, "L> L< ") << "the cinematic's end exits and unloads";
	EXPECT_FALSE(longer.IsDataLoaded());
	EXPECT_EQ(longer.GetCinematic(), nullptr);
}
