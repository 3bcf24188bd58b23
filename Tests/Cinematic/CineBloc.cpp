// The block bases: registrations, every stored minor of the block part read
// from hand-written files (cooked and not), the current form round-tripping
// in text and binary, the hooks' flags, and broken files refused whole.
#include <gtest/gtest.h>

#include <string>

#include "Cinematic/oCineBloc.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

// A concrete block of the test program: a duration block with a default of
// 2.5 seconds that counts its hooks.
class oCTestCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCTestCineBloc, oIDurationCineBloc, 95501)
public:
	oCTestCineBloc() : oIDurationCineBloc(2.5f) {}
	void Entering(oSTime const& time) override
	{
		oIDurationCineBloc::Entering(time);
		++m_uEntered;
	}
	unsigned m_uEntered = 0;
};
// clang-format off
void oCTestCineBloc::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestCineBloc)
// clang-format on

namespace
{
	// A text file of one test block whose block part is stored at minor
	// blocMinor; body holds the fields after the serializable part.
	std::string oBlocFile(unsigned blocMinor, bool cooked, std::string const& body, char const* blocName = "oICineBloc")
	{
		return std::string("//KORVANIS oCTextSaver\n//V1.15\n") + (cooked ? "//FLAGS=1\n//FLAG:Cooked=1\n" : "//FLAGS=0\n") +
			   "*Classes=4\n*Class0=oISerializable[1941868](1.0)\n*Class1=" + blocName + "[20520188](1." + std::to_string(blocMinor) +
			   ")<[1941868]\n*Class2=oIDurationCineBloc[20520189](1.0)<[20520188]\n*Class3=oCTestCineBloc[95501](1.0)<[20520189]\n"
			   "*Objects=0\nObject=C3\n{\n" +
			   body + "}\n";
	}
} // namespace

TEST(CineBloc, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oICineBloc", 20520188, "oISerializable", 1, 4, true},
		{"oIDurationCineBloc", 20520189, "oICineBloc", 1, 0, true},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCTestCineBloc bloc;
	EXPECT_TRUE(bloc.CanSetDuration());
	EXPECT_EQ(bloc.GetDuration(), 2.5f);
	bloc.SetDuration(4.f);
	EXPECT_EQ(bloc.GetDuration(), 4.f);
}

// Each stored minor: the fields it lacks keep their defaults (enabled, no
// name, line 0), and cooked files of minors 2 and 3 carry no name.
TEST(CineBloc, StoredMinorsRead)
{
	struct oSCase
	{
		char const* m_szWhy;
		unsigned m_uMinor;
		bool m_bCooked;
		std::string m_sBody;
		bool m_bEnabled;
		char const* m_szName;
		unsigned m_uLine;
	};
	oSCase const cases[] = {
		{"minor 0: the start time only", 0, false, "f|(null)=1.5\nf|(null)=3\n", true, "", 0},
		{"minor 1: enabled", 1, false, "f|(null)=1.5\nb|(null)=0\nf|(null)=3\n", false, "", 0},
		{"minor 2 not cooked: the name", 2, false, "f|(null)=1.5\nb|(null)=0\ns|(null)=Fade\nf|(null)=3\n", false, "Fade", 0},
		{"minor 2 cooked: no name", 2, true, "f|(null)=1.5\nb|(null)=0\nf|(null)=3\n", false, "", 0},
		{"minor 3 not cooked: name and line", 3, false, "f|(null)=1.5\nb|(null)=1\ns|(null)=Fade\nu|(null)=2\nf|(null)=3\n", true, "Fade", 2},
		{"minor 3 cooked: the line, no name", 3, true, "f|(null)=1.5\nb|(null)=1\nu|(null)=2\nf|(null)=3\n", true, "", 2},
		{"minor 4 cooked: the name in any file", 4, true, "f|(null)=1.5\nb|(null)=1\ns|(null)=Fade\nu|(null)=7\nf|(null)=3\n", true, "Fade", 7},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCTestCineBloc bloc;
		ASSERT_TRUE(oTestLoadObject(bloc, oBlocFile(c.m_uMinor, c.m_bCooked, c.m_sBody), false));
		EXPECT_EQ(bloc.GetStartTime(), 1.5f);
		EXPECT_EQ(bloc.IsEnabled(), c.m_bEnabled);
		EXPECT_TRUE(bloc.GetBlocName() == oCTStr<char>(c.m_szName));
		EXPECT_EQ(bloc.GetLine(), c.m_uLine);
		EXPECT_EQ(bloc.GetDuration(), 3.f);
	}
	// The base's old name at version 1.0 reads as the block base.
	oCTestCineBloc renamed;
	ASSERT_TRUE(oTestLoadObject(renamed, oBlocFile(0, false, "f|(null)=1.5\nf|(null)=3\n", "oCCineBloc"), false));
	EXPECT_EQ(renamed.GetStartTime(), 1.5f);
	EXPECT_EQ(renamed.GetDuration(), 3.f);
}

TEST(CineBloc, CurrentFormRoundTrips)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCTestCineBloc bloc;
		bloc.SetStartTime(0.75f);
		bloc.SetEnabled(false);
		bloc.SetBlocName(oCTStrLiteral<char>("Mask on"));
		bloc.SetLine(3);
		bloc.SetDuration(6.f);
		std::string const data = oTestSaveObject(bloc, binary);
		oCTestCineBloc back;
		ASSERT_TRUE(oTestLoadObject(back, data, binary));
		EXPECT_EQ(back.GetStartTime(), 0.75f);
		EXPECT_FALSE(back.IsEnabled());
		EXPECT_TRUE(back.GetBlocName() == oCTStrLiteral<char>("Mask on"));
		EXPECT_EQ(back.GetLine(), 3u);
		EXPECT_EQ(back.GetDuration(), 6.f);
	}
	// The text form writes every field of the current minors.
	oCTestCineBloc bloc;
	EXPECT_NE(oTestSaveObject(bloc, false).find("oICineBloc[20520188](1.4)"), std::string::npos);
}

TEST(CineBloc, BrokenFilesAreRefused)
{
	struct oSCase
	{
		char const* m_szWhy;
		std::string m_sBody;
	};
	oSCase const cases[] = {
		{"truncated before the duration", "f|(null)=1.5\nb|(null)=1\ns|(null)=A\nu|(null)=1\n"},
		{"a start time that is not a number", "f|(null)=nan\nb|(null)=1\ns|(null)=A\nu|(null)=1\nf|(null)=3\n"},
		{"a duration that is not a number", "f|(null)=1\nb|(null)=1\ns|(null)=A\nu|(null)=1\nf|(null)=nan\n"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCTestCineBloc bloc;
		EXPECT_FALSE(oTestLoadObject(bloc, oBlocFile(4, false, c.m_sBody), false));
		EXPECT_EQ(bloc.GetStartTime(), 0.f);
		EXPECT_EQ(bloc.GetDuration(), 2.5f);
	}
}

// The base hooks keep the two flags; a block that overrides one calls them.
TEST(CineBloc, HooksKeepTheirFlags)
{
	oCTestCineBloc bloc;
	oSTime time;
	bloc._LoadData();
	EXPECT_TRUE(bloc.IsDataLoaded());
	bloc._Entering(time);
	EXPECT_TRUE(bloc.IsEntered());
	EXPECT_EQ(bloc.m_uEntered, 1u);
	bloc._Exiting(time);
	EXPECT_FALSE(bloc.IsEntered());
	bloc._UnloadData();
	EXPECT_FALSE(bloc.IsDataLoaded());
	// Without a host nothing resolves.
	EXPECT_EQ(bloc.ResolveGo(oCTStrLiteral<char>("Mask"), oCTStrLiteral<char>("level")), nullptr);
	oCTString<char> name;
	bloc.SetBlocName(oCTStrLiteral<char>("Named"));
	bloc.BuildBlocName(name);
	EXPECT_TRUE(name == oCTStrLiteral<char>("Named"));
}
