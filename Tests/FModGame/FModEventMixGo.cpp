// The category and mix objects on the buffer output: the strongest mix rules
// a bus and the bus fades toward it at the category's speeds while the pause
// follows at once; applications are counted; stored minors, both formats,
// the entries' short names, and a category leaving the game with entries
// that no applied mix owns.

#include "FModGame/oFModEventMixGo.h"
#include "FModGameFixture.h"
#include "Threading/oScheduler.h"

using namespace oFModGameTest;

// Applies and withdraws mixes and follows what reaches the bus through the category they name.
// Applying a mix gives its entries to that category; the category picks the entry of the strongest
// mix, and its scheduled step then moves the bus volume toward it. Fade runs that step by hand
// with the frame's time, so the tests can count frames against the fade speeds. Categories and
// mixes go in before AddLevel, and mixes are applied once the run has started.
class FModEventMixGo : public oCFModGameFixture
{
protected:
	oCFModEventCategoryGo& AddCategory(char const* name, char const* bus)
	{
		oCFModEventCategoryGo& category = Add<oCFModEventCategoryGo>(name);
		category.m_oCategory.SetName(oCTStr<char>(bus));
		return category;
	}
	// Each mix gets a single entry, tied to its category by name only, so a test can name a
	// category that does not exist.
	oCFModEventMixGo& AddMix(char const* name, unsigned priority, char const* category, float volume, bool pause = false)
	{
		oCFModEventMixGo& mix = Add<oCFModEventMixGo>(name);
		mix.m_uPriority = priority;
		oCFModEventMixSetup& entry = mix.AddCategory();
		entry.m_pCategoryGo.SetTargetName(oCTStr<char>(category));
		entry.m_oSetup.m_fVolume = volume;
		entry.m_oSetup.m_bPause = pause;
		return mix;
	}
	// Frames of the scene, the audio and the categories' step.
	void Fade(unsigned frames)
	{
		for (unsigned i = 0; i < frames; ++i)
		{
			Frames(1);
			oSTime time;
			time.Increment(c_fFrame);
			// The step is looked up again on each frame, and when none is found the frame simply
			// goes by without it.
			if (oIScheduleStep* step = oCMainScheduler::GetInstance().FindSingleStepByPriorityAndId(
					oCFModEventCategoryGo::c_iStepPriority, oCFModEventCategoryGo::c_uStepId))
				step->StepRun(time);
		}
	}
	// Frames until the bus volume is within 1e-4 of the value (at most 600).
	unsigned FramesUntil(oCFModEventCategoryGo& category, float volume)
	{
		// The result is the number of frames that had to run: 0 if the volume is already there,
		// 600 if it never arrives, which then fails the comparison in the test.
		for (unsigned n = 0; n < 600; ++n)
		{
			if (std::fabs(category.m_oCategory.GetVolume() - volume) < 1e-4f)
				return n;
			Fade(1);
		}
		return 600;
	}
};

TEST_F(FModEventMixGo, TheStrongestMixRulesAndApplicationsAreCounted)
{
	oCFModEventCategoryGo& sfx = AddCategory("Sfx", "sfx");
	oCFModEventMixGo& strong = AddMix("Strong", 5, "Sfx", 0.2f);
	oCFModEventMixGo& weak = AddMix("Weak", 3, "Sfx", 0.6f);
	oCFModEventMixGo& twin = AddMix("Twin", 3, "Sfx", 0.4f);
	AddLevel();
	m_pRun->Start();
	ASSERT_NE(sfx.m_oCategory.GetBus(), nullptr);
	struct oSStep
	{
		char const* m_pWhy;
		oCFModEventMixGo* m_pMix;
		bool m_bApply;
		char const* m_pRuler; // the mix whose entry rules, or null
	};
	// Each step builds on the state the previous ones left, so rows cannot be reordered or run
	// alone. For the twin the count goes 1, 2, 1, 0 and then stays at 0, since unapplying once
	// more must not wrap the unsigned counter.
	oSStep const steps[] = {
		{"weak alone", &weak, true, "Weak"},
		{"priority 5 over 3", &strong, true, "Strong"},
		{"strong gone: back to weak", &strong, false, "Weak"},
		{"equal priority: the first applied stays", &twin, true, "Weak"},
		{"weak gone: its twin", &weak, false, "Twin"},
		{"applied twice", &twin, true, "Twin"},
		{"unapplied once: still in force", &twin, false, "Twin"},
		{"the second unapply withdraws it", &twin, false, nullptr},
		{"unapplying a mix not applied changes nothing", &twin, false, nullptr},
	};
	for (oSStep const& s : steps)
	{
		SCOPED_TRACE(s.m_pWhy);
		if (s.m_bApply)
			s.m_pMix->Sc_Apply();
		else
			s.m_pMix->Sc_Unapply();
		oCFModEventMixSetup const* ruler = sfx._FindHighestPrioCategory();
		EXPECT_EQ(ruler ? std::string(ruler->GetMixGo()->GetGoName().GetPtr()) : std::string("none"), s.m_pRuler ? s.m_pRuler : "none");
	}
	EXPECT_EQ(twin.GetApplyCount(), 0u);
	// Applied twice, so a stop that took back only one application would leave a count of 1.
	strong.Sc_Apply();
	strong.Sc_Apply();
	m_pRun->Stop();
	EXPECT_EQ(strong.GetApplyCount(), 0u) << "the game stop withdraws every application";
	EXPECT_TRUE(sfx.GetSetups().IsEmpty());
}

TEST_F(FModEventMixGo, TheBusFadesAtTheCategorySpeedsAndThePauseFollowsAtOnce)
{
	oCFModEventCategoryGo& sfx = AddCategory("Sfx", "sfx");
	oCFModEventMixGo& duck = AddMix("Duck", 1, "Sfx", 0.2f);
	// It has the same volume as the other mix but a higher priority, so taking it over changes the
	// pause and nothing else.
	oCFModEventMixGo& hold = AddMix("Hold", 2, "Sfx", 0.2f, true);
	AddLevel();
	m_pRun->Start();
	EXPECT_FLOAT_EQ(sfx.m_oCategory.GetVolume(), 1.0f);
	duck.Sc_Apply();
	unsigned const down = FramesUntil(sfx, 0.2f);
	EXPECT_NEAR(double(down), 48.0, 1.0) << "0.8 s at 1.0 a second, 60 frames a second";
	hold.Sc_Apply();
	Fade(1);
	EXPECT_TRUE(sfx.m_oCategory.GetPause()) << "the pause is taken at once";
	hold.Sc_Unapply();
	duck.Sc_Unapply();
	Fade(1);
	EXPECT_FALSE(sfx.m_oCategory.GetPause()) << "and released at once";
	// The full way up takes 96 frames at 60 a second; the single frame run above to release the
	// pause already counts as the first.
	unsigned const up = FramesUntil(sfx, 1.0f);
	EXPECT_NEAR(double(up), 95.0, 1.0) << "0.8 up at 0.5 a second: 1.6 s, the first frame already on its way";

	duck.Sc_Apply();
	// No frame runs between this call and the check, so the jump cannot be the work of the fading
	// step.
	oCFModEventCategoryGo::InstantApplySetupsToAll();
	EXPECT_FLOAT_EQ(sfx.m_oCategory.GetVolume(), 0.2f) << "the instant form jumps";
}

TEST_F(FModEventMixGo, StoredFormsAndShortNames)
{
	oCFModEventCategoryGo category;
	category.m_oCategory.SetName(oCTStrLiteral<char>("sfx"));
	category.m_bApplyInEditor = true;
	// The speeds and the initial volume differ from the defaults of 0.5, 1 and 1 that the older
	// form falls back on below.
	category.m_fVolumeUpSpeed = 2.0f;
	category.m_fVolumeDownSpeed = 3.0f;
	category.m_fInitialVolume = 0.25f;
	oCFModEventMixGo mix;
	mix.m_uPriority = 7;
	mix.AddCategory().m_pCategoryGo.SetTargetName(oCTStrLiteral<char>("Sfx"));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCFModEventCategoryGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(category, binary), binary));
		EXPECT_EQ(std::string(back.m_oCategory.GetName().GetPtr()), "sfx");
		EXPECT_TRUE(back.m_bApplyInEditor);
		EXPECT_EQ(back.m_fVolumeUpSpeed, 2.0f);
		EXPECT_EQ(back.m_fVolumeDownSpeed, 3.0f);
		EXPECT_EQ(back.m_fInitialVolume, 0.25f);
		oCFModEventMixGo mixBack;
		ASSERT_TRUE(oTestLoadObject(mixBack, oTestSaveObject(mix, binary), binary));
		EXPECT_EQ(mixBack.m_uPriority, 7u);
		ASSERT_EQ(mixBack.GetMixSetups().GetLength(), 1u);
		EXPECT_EQ(mixBack.GetMixSetups()[0]->GetMixGo(), &mixBack) << "each entry knows its mix after a read";
		EXPECT_EQ(std::string(mixBack.GetMixSetups()[0]->m_pCategoryGo.GetTargetName().GetPtr()), "Sfx");
	}
	std::string const text = oTestSaveObject(category, false);
	oCFModEventCategoryGo old;
	// The dropped lines repeat the values set at the top of the test as the text form writes them,
	// so they must change together.
	ASSERT_TRUE(oTestLoadObject(
		old, AsMinor(text, "=oCFModEventCategoryGo[196782684]", "1.1", {"f|m_fInitialVolume=0.25\n", "f|m_fVolumeDownSpeed=3\n", "f|m_fVolumeUpSpeed=2\n"}), false));
	EXPECT_TRUE(old.m_bApplyInEditor);
	EXPECT_EQ(old.m_fVolumeUpSpeed, 0.5f) << "minor 1 keeps the default speeds and initial volume";
	EXPECT_EQ(old.m_fVolumeDownSpeed, 1.0f);
	EXPECT_EQ(old.m_fInitialVolume, 1.0f);

	struct oSCase
	{
		char const* m_pTarget;
		float m_fVolume;
		bool m_bPause;
		char const* m_pName;
	};
	// The percentage has at least two digits, so 0.05 gives 05%. A pause takes its place whatever
	// the volume, and an entry without a target has an empty name.
	oSCase const cases[] = {
		{"Sfx", 0.05f, false, "Sfx 05%"},
		{"Sfx", 1.0f, false, "Sfx 100%"},
		{"Music", 0.5f, true, "Music pause"},
		{"", 0.5f, false, ""},
	};
	for (oSCase const& c : cases)
	{
		oCFModEventMixSetup entry;
		entry.m_pCategoryGo.SetTargetName(oCTStr<char>(c.m_pTarget));
		entry.m_oSetup.m_fVolume = c.m_fVolume;
		entry.m_oSetup.m_bPause = c.m_bPause;
		oCTString<char> name;
		entry.BuildShortName(name);
		EXPECT_EQ(std::string(name.GetPtr()), c.m_pName);
	}
}

TEST_F(FModEventMixGo, ACategoryLeavingTheGameAlwaysEnds)
{
	oCFModEventCategoryGo& sfx = AddCategory("Sfx", "sfx");
	oCFModEventMixGo& duck = AddMix("Duck", 1, "Sfx", 0.2f);
	oCFModEventMixGo& missing = AddMix("Missing", 1, "Nobody", 0.2f);
	AddLevel();
	m_pRun->Start();
	duck.Sc_Apply();
	duck.Sc_Apply();
	oCGameReport report;
	missing.GameCheck(oSGameCheck::PreStart, report);
	duck.GameCheck(oSGameCheck::PreStart, report);
	ASSERT_EQ(report.GetEntries().GetLength(), 1u) << "the entry naming a missing category is reported";
	EXPECT_EQ(report.GetEntries()[0]->GetObject(), &missing);
	missing.Sc_Apply();
	EXPECT_EQ(sfx.GetSetups().GetLength(), 1u) << "an entry naming a missing category is skipped";
	// Added directly, past the mix's own counting, so it is the category that has to refuse the
	// duplicate.
	sfx.AddSetup(*duck.GetMixSetups()[0]);
	EXPECT_EQ(sfx.GetSetups().GetLength(), 1u) << "an entry already there is not added twice";
	// This entry and the next are locals of the test. The category must let go of them before the
	// test returns, which the removal of the level below brings about.
	oCFModEventMixSetup orphan;
	sfx.AddSetup(orphan); // no mix owns it
	oCFModEventMixSetup unapplied;
	unapplied.SetMixGo(missing);
	// Brings the mix's count back to 0, so its entry can no longer be removed by withdrawing the
	// mix.
	missing.Sc_Unapply();
	sfx.AddSetup(unapplied); // its mix is not applied
	EXPECT_EQ(sfx.GetSetups().GetLength(), 3u);
	// Three kinds of entry are left: one whose mix is applied twice, one without a mix and one
	// whose mix is not applied. Emptying the list only by withdrawing mixes would never get past
	// the last two.
	m_pRun->RemoveLevel(*m_pLevel);
	EXPECT_TRUE(sfx.GetSetups().IsEmpty()) << "unregistration ends with nothing left";
	EXPECT_EQ(duck.GetApplyCount(), 0u) << "the applied mix was withdrawn";
}
