// A level of effect objects read from its stored forms (text, and its binary
// twin): a settings object, two instances, a particle component and a
// particle holder with a saved tank, played for 120 frames by a fixed script
// (pooled starts, Sc_Start, bursts, play and stop) into one golden trace of
// starts, stopped signals, pool sizes and particle counts. Bad stored forms
// are refused whole. Rewrite the golden on purpose with
//     TARN_UPDATE_GOLDEN=1 ./TestGame --gtest_filter='VfxLevel.*'
// and write the binary twin again from the text with
//     TARN_UPDATE_GOLDEN=1 ./TestGame --gtest_filter='VfxLevel.BinaryTwin*'

#include <string>

#include "Files/oStream.h"
#include "Game/Vfx/oParticleObjects.h"
#include "Game/Vfx/oVfxObjects.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestSerialization.h"
#include "VfxTestSupport.h"

// Registering the class lets the level files create the "Emitter" object by its class name.
void oCTestParticleCptGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestParticleCptGo)

namespace
{
	std::string const c_sText = std::string(TARN_TEST_DATA) + "/Vfx.level.ot";
	std::string const c_sBinary = std::string(TARN_TEST_DATA) + "/Vfx.level.ob";
	std::string const c_sGolden = std::string(TARN_TEST_DATA) + "/Vfx.trace.txt";

	class VfxLevel : public ::testing::Test
	{
	protected:
		// Runs after the test body, so the levels declared there are already destroyed when the
		// libraries are flushed.
		void TearDown() override { oFlushGraphicLibraries(); }
	};

	// A level file's text loaded as the level reads its files.
	bool LoadLevelText(oCGameLevel& level, std::string const& text)
	{
		// The directory has to live until the load is done, so both happen in one expression. A
		// failed write returns false without trying to load.
		oCTestTempDir dir;
		return dir.Write("Vfx.level.ot", text) && level.LoadFromTextFile(oCTStr<char>(dir.File("Vfx.level.ot").c_str()));
	}

	template <class T>
	T& Find(oCGameLevel& level, char const* name)
	{
		T* go = dynamic_cast<T*>(level.FindGameObjectByName(oCTStr<char>(name)));
		EXPECT_NE(go, nullptr) << name;
		return *go;
	}

	std::string Flags(oCScheduledVfx& vfx)
	{
		// Started and active are shown apart: "SA12" is a running effect with 12 particles, "-A3"
		// a stopped one whose last 3 live out, "--0" an idle one.
		return std::string(vfx.IsStarted() ? "S" : "-") + (vfx.IsActive() ? "A" : "-") + std::to_string(oVfxTestParticles(vfx));
	}

	// The script over 120 frames, a line every 10 frames and at each event.
	std::string Play(oCGameLevel& level)
	{
		oCSceneRunner run;
		run.AddLevel(level);
		run.Start();
		oCVFxSettingsGo& spark = Find<oCVFxSettingsGo>(level, "Spark");
		oCVFxGo& onStart = Find<oCVFxGo>(level, "OnStart");
		oCVFxGo& later = Find<oCVFxGo>(level, "Later");
		oCGoCptParticleEffect& burst = Find<oCTestParticleCptGo>(level, "Emitter").m_rCpt;
		oCBasicParticleHolderGo& embers = Find<oCBasicParticleHolderGo>(level, "Embers");
		oSVfxStopCounter stops;
		// Subscribed after the scene's start, which already starts OnStart, and before the first
		// step, so its first end is counted.
		stops.Watch(onStart.GrabVfx());
		std::string trace;
		// The text is compared as a whole with the golden, so any change of wording or order here
		// needs a new golden. "pool=2/1" reads as two effects in the pool, one of them active.
		auto line = [&](unsigned frame, char const* event) {
			unsigned active = 0;
			for (oCScheduledVfx const* v : spark.GetPool().GetEffects())
				active += v->IsActive() ? 1u : 0u;
			trace += "f" + std::to_string(frame) + " " + event + " OnStart=" + Flags(onStart.GrabVfx()) + " Later=" + Flags(later.GrabVfx()) +
					 " stops=" + std::to_string(stops.m_uStops) + " pool=" + std::to_string(spark.GetPool().GetEffectCount()) + "/" +
					 std::to_string(active) + " burst=" + std::to_string(burst.GetEffect()->GetHolder().GetTank().GetParticleCount()) +
					 " embers=" + std::to_string(embers.GrabHolder().GetTank().GetParticleCount()) + "\n";
		};
		line(0, "start");
		oSTime const now;
		for (unsigned f = 1; f <= 120; ++f)
		{
			// The step comes before the event, so a line shows the state right after the event,
			// before any update has acted on it.
			run.Step(c_fVfxTestFrame);
			char const* event = nullptr;
			switch (f)
			{
			case 20:
				spark.StartNewFromPool(oCVec3(1.f, 0.f, 0.f), oCQuaternion::Identity, oCVec3(1.f, 1.f, 1.f), now, nullptr);
				spark.StartNewFromPool(oCVec3(-1.f, 0.f, 0.f), oCQuaternion::Identity, oCVec3(1.f, 1.f, 1.f), now, nullptr);
				event = "two pooled";
				break;
			case 30:
				burst.EmitInstantAt(oCVec3(0.f, 2.f, 0.f), now);
				burst.EmitInstantAt(oCVec3(0.f, 3.f, 0.f), now);
				event = "two bursts";
				break;
			case 60:
				later.Sc_Start();
				// Watched again before the new start, since a stopped signal drops its
				// subscribers.
				stops.Watch(onStart.GrabVfx());
				onStart.Sc_Start();
				spark.StartNewFromPool(oCVec3::Null, oCQuaternion::Identity, oCVec3(1.f, 1.f, 1.f), now, nullptr);
				event = "Sc_Start, pooled";
				break;
			case 80:
				burst.Play(now);
				event = "play";
				break;
			case 100:
				burst.Stop();
				later.Sc_StopImmediate();
				event = "stop";
				break;
			default:
				break;
			}
			// The events all fall on multiples of 10, so they name a regular line and add none:
			// with frame 0 the trace has 13 lines.
			if (event || f % 10 == 0)
				line(f, event ? event : "-");
		}
		// The level belongs to the caller and must leave the runner before the runner is destroyed
		// at the return.
		run.Stop();
		run.RemoveLevel(level);
		return trace;
	}
} // namespace

TEST_F(VfxLevel, TextAndBinaryFormsPlayTheGoldenTrace)
{
	oCGameLevel text;
	ASSERT_TRUE(text.LoadFromTextFile(oCTStr<char>(c_sText.c_str())));
	std::string const fromText = Play(text);
	EXPECT_TRUE(oTestMatchesGolden(c_sGolden, fromText)) << fromText;
	// A fresh level, because playing changes the objects of the first one.
	oCGameLevel binary;
	ASSERT_TRUE(binary.LoadFromBinaryFile(oCTStr<char>(c_sBinary.c_str())));
	// Compared with the text form's trace and not with the golden, so an outdated golden does not
	// also fail here.
	EXPECT_EQ(Play(binary), fromText) << "the binary twin plays the same";
}

TEST_F(VfxLevel, BinaryTwinIsTheTextSavedAgain)
{
	oCGameLevel level;
	ASSERT_TRUE(level.LoadFromTextFile(oCTStr<char>(c_sText.c_str())));
	// When goldens are updated, the twin is written before it is read, so the comparison below
	// already checks the new file.
	if (oTestUpdatingGoldens())
	{
		ASSERT_TRUE(level.SaveToBinaryFile(oCTStr<char>(c_sBinary.c_str()), false));
	}
	oCGameLevel binary;
	ASSERT_TRUE(binary.LoadFromBinaryFile(oCTStr<char>(c_sBinary.c_str())));
	// Both are saved as text, so a difference shows up as readable lines.
	EXPECT_EQ(oTestSaveObject(binary, false), oTestSaveObject(level, false));
}

TEST_F(VfxLevel, BadStoredFormsAreRefusedWhole)
{
	std::string const good = oTestReadFile(c_sText);
	// Changes the first occurrence only. A pattern that is not found is reported, as the text
	// would otherwise stay good and the case would test nothing.
	auto damaged = [&](std::string const& from, std::string const& to) {
		std::string text = good;
		size_t const at = text.find(from);
		EXPECT_NE(at, std::string::npos) << from;
		// std::string::replace throws when the position is npos.
		if (at != std::string::npos)
			text.replace(at, from.size(), to);
		return text;
	};
	struct oSCase
	{
		char const* m_szWhy;
		std::string m_sText;
	};
	// Each case damages one spot: a minor raised above the stored one (1 to 9, 2 to 7), a class
	// name and id that are not registered, or an end 200 characters after the block's class entry
	// begins.
	oSCase const cases[] = {
		{"a newer settings object", damaged("oCVFxSettingsGo[5413161](1.1)", "oCVFxSettingsGo[5413161](1.9)")},
		{"a newer scheduled effect", damaged("oCScheduledVfxSettings[5413163](1.2)", "oCScheduledVfxSettings[5413163](1.7)")},
		{"a block of an unknown class", damaged("oCVfxControlCineBloc[127740852](1.1)", "oCUnknownCineBloc[127740999](1.1)")},
		{"a file cut inside the effect", good.substr(0, good.find("oCVfxControlCineBloc[127740852](1.1)") + 200)},
	};
	// The control case: if the good text did not load, the refusals below would prove nothing
	// about the damage.
	oCGameLevel intact;
	ASSERT_TRUE(LoadLevelText(intact, good)) << "the undamaged text loads";
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCGameLevel level;
		testing::internal::CaptureStderr();
		EXPECT_FALSE(LoadLevelText(level, c.m_sText));
		std::string const report = testing::internal::GetCapturedStderr();
		EXPECT_NE(report.find("error"), std::string::npos) << "a clear error: " << report;
	}
}

TEST_F(VfxLevel, AnInstanceOfAMissingSettingsObjectPlaysNothing)
{
	std::string text = oTestReadFile(c_sText);
	// The flag on the next line is part of the search to pick out this pointer, but only the first
	// 14 characters, "s|(null)=Spark", are replaced.
	size_t const at = text.find("s|(null)=Spark\nb|(null)=1\n"); // OnStart's pointer
	ASSERT_NE(at, std::string::npos);
	text.replace(at, 14, "s|(null)=Ghost");
	oCGameLevel level;
	// A name that leads to no object is no load error, unlike the damaged forms above.
	ASSERT_TRUE(LoadLevelText(level, text));
	oCSceneRunner run;
	run.AddLevel(level);
	run.Start();
	oCVFxGo& ghost = Find<oCVFxGo>(level, "OnStart");
	EXPECT_TRUE(ghost.GrabVfx().IsStarted()) << "it starts an empty timeline";
	EXPECT_EQ(ghost.GrabVfx().GetPool().GetLength(), 0u);
	oCOBox3 box;
	// An arbitrary place that no computed box would have by chance, so a write by GetWorldOBox
	// would show.
	box.m_m4Transform.SetTranslation(oCVec3(7.f, 7.f, 7.f));
	ghost.GetWorldOBox(box);
	EXPECT_EQ(box.m_m4Transform.GetTranslation(), oCVec3(7.f, 7.f, 7.f)) << "the box is left as it was";
	// Nothing is checked afterwards: the frames and the stop only have to run through with an
	// empty effect.
	run.Steps(10, c_fVfxTestFrame);
	run.Stop();
	run.RemoveLevel(level);
}
