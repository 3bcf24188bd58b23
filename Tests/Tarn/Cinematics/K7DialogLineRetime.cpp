// The retiming of cinematics to their voices: fixture cinematics of lines and
// their neighbours, with voice lengths from test banks (2.5 s and 1.0 s, and
// an id the banks do not hold), printed and compared with the timings typed
// in Data/DialogRetime.txt; the processor on the player's signal, once per
// player and only in a game scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "AudioFMod/FModEventsFixture.h"
#include "Cinematic/oCinematic.h"
#include "Cinematic/oFloatRampCineBlocs.h"
#include "Engine/Scene/oGameScene.h"
#include "Support/TestFiles.h"
#include "Tarn/Cinematics/oK7DialogLineCineBloc.h"
#include "Tarn/Cinematics/oK7VibrateControllerCineBloc.h"

namespace
{
	constexpr uint8_t c_uVoice25 = 60, c_uVoice10 = 80, c_uNoVoice = 120;

	class K7DialogLineRetime : public oFModTest::oCFModEventsFixture
	{
	protected:
		void SetUp() override
		{
			oCFModEventsFixture::SetUp();
			oFModTest::oSBankDef bank = Buses({});
			oFModTest::oSEventDef longVoice = oFModTest::Event("event:/VO/long", c_uVoice25);
			longVoice.m_uLengthMs = 2500;
			oFModTest::oSEventDef shortVoice = oFModTest::Event("event:/VO/short", c_uVoice10);
			shortVoice.m_uLengthMs = 1000;
			bank.m_aEvents = {longVoice, shortVoice};
			WriteBank("Banks/Voices.bank", bank);
			Write("Sounds/Voices.bankset", "[BANKSET]\nB=Banks/Voices.bank\n");
			Open();
			_oRegisterCinematicOnTheFlyProcessingForK7DialogLineCineBloc(true);
		}
		void TearDown() override
		{
			_oRegisterCinematicOnTheFlyProcessingForK7DialogLineCineBloc(false);
			Flush();
			oCFModEventsFixture::TearDown();
		}
		static oCK7DialogLineCineBloc& Line(oCCinematic& cine, char const* name, float start, float duration, uint8_t voice)
		{
			oCK7DialogLineCineBloc& line = *oNew<oCK7DialogLineCineBloc>();
			line.SetBlocName(oCTStr<char>(name));
			line.SetStartTime(start);
			line.SetDuration(duration);
			line.m_oVoiceEvent.SetProject(Ref("Voices.bankset"));
			line.m_oVoiceEvent.SetEventId(oFModTest::UniqueIdOf(voice));
			cine.AddBloc(line);
			return line;
		}
		// A duration block (a float ramp) or, for duration 0, an instant one.
		static void Bloc(oCCinematic& cine, char const* name, float start, float duration)
		{
			oICineBloc* bloc = nullptr;
			if (duration > 0.f)
			{
				oCBasicFloatRampCineBloc* ramp = oNew<oCBasicFloatRampCineBloc>();
				ramp->SetDuration(duration);
				bloc = ramp;
			}
			else
				bloc = oNew<oCK7VibrateControllerCineBloc>();
			bloc->SetBlocName(oCTStr<char>(name));
			bloc->SetStartTime(start);
			cine.AddBloc(*bloc);
		}
		static std::string Print(char const* title, oCCinematic const& cine)
		{
			char buffer[160];
			std::snprintf(buffer, sizeof(buffer), "%s: duration %.2f\n", title, double(cine.GetDuration()));
			std::string out = buffer;
			for (oICineBloc const* bloc : cine.GetBlocs())
			{
				std::snprintf(buffer, sizeof(buffer), "  %-10s start %.2f duration %.2f\n", bloc->GetBlocName().GetPtr(), double(bloc->GetStartTime()),
					double(bloc->GetDuration()));
				out += buffer;
			}
			return out;
		}
	};
} // namespace

TEST_F(K7DialogLineRetime, TimingsFollowTheVoices)
{
	std::string printed;
	{
		// 1.0 s with a 2.5 s voice: 2.6 s, and the rest of the timeline with it.
		oCCinematic cine;
		cine.SetDuration(5.f);
		Line(cine, "line", 1.f, 1.f, c_uVoice25);
		Bloc(cine, "before", 0.f, 0.5f);    // ends before the line: kept
		Bloc(cine, "spanning", 0.5f, 1.5f); // ends at the line's end: grows
		Bloc(cine, "inside", 1.2f, 0.3f);   // inside the line: kept
		Bloc(cine, "near", 1.993f, 0.5f);   // within 0.01 s of the end: moves
		Bloc(cine, "after", 2.f, 1.f);      // at the end: moves
		Bloc(cine, "instant", 3.f, 0.f);
		cine.LoadBlocsData();
		_oCK7DialogLineCineBlocProcessCineOnTheFly(cine);
		printed += Print("lengthened", cine);
		cine.UnloadBlocsData();
	}
	{
		// 3.0 s with a 1.0 s voice: 1.1 s; the spanning blocks shrink to
		// 0.01 s and move 0.91 s earlier, not before the line.
		oCCinematic cine;
		cine.SetDuration(6.f);
		Line(cine, "line", 1.f, 3.f, c_uVoice10);
		Bloc(cine, "long", 1.5f, 3.f);
		Bloc(cine, "spanning", 3.5f, 1.f);
		Bloc(cine, "after", 4.f, 1.f);
		cine.LoadBlocsData();
		_oCK7DialogLineCineBlocProcessCineOnTheFly(cine);
		printed += Print("shortened", cine);
		cine.UnloadBlocsData();
	}
	struct oSCase
	{
		char const* m_szTitle;
		float m_fDuration;
		uint8_t m_uVoice;
		bool m_bOnlyLengthen, m_bKeep;
	};
	oSCase const cases[] = {
		{"only lengthened, shorter voice", 3.f, c_uVoice10, true, false},
		{"only lengthened, longer voice", 1.f, c_uVoice25, true, false},
		{"authored timing kept", 1.f, c_uVoice25, false, true},
		{"voice not in the banks", 1.f, c_uNoVoice, false, false},
	};
	for (oSCase const& c : cases)
	{
		oCCinematic cine;
		cine.SetDuration(5.f);
		oCK7DialogLineCineBloc& line = Line(cine, "line", 1.f, c.m_fDuration, c.m_uVoice);
		line.m_bOnlyLengthenToVoice = c.m_bOnlyLengthen;
		line.m_bKeepAuthoredTiming = c.m_bKeep;
		Bloc(cine, "after", 4.f, 1.f);
		cine.LoadBlocsData();
		_oCK7DialogLineCineBlocProcessCineOnTheFly(cine);
		printed += Print(c.m_szTitle, cine);
		cine.UnloadBlocsData();
	}
	{
		// A line longer than its (looping) cinematic shrinks by more than the
		// duration: the cinematic keeps 0.01 s, or its player's wrap hangs.
		oCCinematic cine;
		cine.SetDuration(1.f);
		Line(cine, "line", 0.f, 3.f, c_uVoice10);
		cine.LoadBlocsData();
		_oCK7DialogLineCineBlocProcessCineOnTheFly(cine);
		printed += Print("shrunk past its duration", cine);
		cine.UnloadBlocsData();
	}
	std::string const golden = oTestReadFile(TARN_TEST_DATA "/DialogRetime.txt");
	EXPECT_EQ(printed, golden);
}

TEST_F(K7DialogLineRetime, ThePlayerRetimesOncePerPlayerAndOnlyInAGameScene)
{
	oCGameScene scene;
	for (bool gameScene : {true, false})
	{
		SCOPED_TRACE(gameScene ? "game scene" : "no scene");
		oCCinematic cine;
		if (gameScene)
			cine.SetScene(&scene);
		oCK7DialogLineCineBloc& line = Line(cine, "line", 0.f, 1.f, c_uVoice25);
		cine.LoadBlocsData();
		cine.GrabPlayer().Restart(false, 0.f, false);
		EXPECT_FLOAT_EQ(line.GetDuration(), gameScene ? 2.6f : 1.f);
		cine.GrabPlayer().Stop();
		line.SetDuration(1.f);
		cine.GrabPlayer().Restart(false, 0.f, false);
		EXPECT_FLOAT_EQ(line.GetDuration(), 1.f) << "not again";
		cine.GrabPlayer().Stop();
		cine.UnloadBlocsData();
	}
	// Without the processor on the signal nothing changes.
	_oRegisterCinematicOnTheFlyProcessingForK7DialogLineCineBloc(false);
	oCCinematic cine;
	cine.SetScene(&scene);
	oCK7DialogLineCineBloc& line = Line(cine, "line", 0.f, 1.f, c_uVoice25);
	cine.LoadBlocsData();
	cine.GrabPlayer().Restart(false, 0.f, false);
	EXPECT_FLOAT_EQ(line.GetDuration(), 1.f);
	cine.GrabPlayer().Stop();
	cine.UnloadBlocsData();
}

TEST(K7DialogLineRetimeBlocs, AStretchKeepsTheLeastLengthAndThePivot)
{
	struct oSCase
	{
		char const* m_szWhy;
		float m_fStart, m_fDuration, m_fDelta, m_fPivot;
		float m_fNewStart, m_fNewDuration;
	};
	oSCase const cases[] = {
		{"grows", 1.f, 1.f, 1.5f, 0.f, 1.f, 2.5f},
		{"shrinks within its length", 1.f, 2.f, -1.f, 0.f, 1.f, 1.f},
		{"shrinks past its length: 0.01 s, moved earlier by the rest", 3.5f, 1.f, -1.9f, 1.f, 2.59f, 0.01f},
		{"moved earlier, but not before the pivot", 1.5f, 1.f, -1.9f, 1.f, 1.f, 0.01f},
		{"exactly its length less 0.01 s: no move", 2.f, 1.f, -0.99f, 0.f, 2.f, 0.01f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCBasicFloatRampCineBloc bloc;
		bloc.SetStartTime(c.m_fStart);
		bloc.SetDuration(c.m_fDuration);
		_oOffsetDurectionOfCineBloc(bloc, c.m_fDelta, c.m_fPivot);
		EXPECT_NEAR(bloc.GetStartTime(), c.m_fNewStart, 1e-5f);
		EXPECT_NEAR(bloc.GetDuration(), c.m_fNewDuration, 1e-5f);
	}
	oCK7VibrateControllerCineBloc instant;
	instant.SetStartTime(2.f);
	_oOffsetDurectionOfCineBloc(instant, -3.f, 0.f);
	EXPECT_EQ(instant.GetStartTime(), 2.f) << "an instant block is left alone";
}
