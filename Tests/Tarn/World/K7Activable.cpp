// The activable on the game scene: its modes (single use, toggle, retrigger,
// crank), who used it, the HUD prompt, forbidden heroes, spin and bob after
// a teleport, the lurk flag, an activable without an on component, and its
// 1.1 stored form.

#include "../K7GameSceneFixture.h"
#include "../LegacyForms.h"

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "Support/TestSerialization.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace oLegacyForms;

namespace
{
	// Creates the object through its class's registered meta class, then names it. The name
	// matters: the pickers set in Object() and the lookups by oCHashId find a component by it.
	template <class T>
	T* oActivableNew(char const* name)
	{
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(oCTStr<char>(name));
		return s;
	}

	// The values sent, in order: "G0 B1 ..." (Gorvald's and Brannic's signal).
	struct oSUseLog
	{
		std::string m_s;
		// The separator goes in before every value but the first, so the text can be compared
		// whole: two uses by Brannic read "G0 B1 G0 B1" with no space at either end.
		void Gorvald(oCEntityValueUnion const& v) { m_s += std::string(m_s.empty() ? "" : " ") + "G" + (v.GetBool() ? "1" : "0"); }
		void Brannic(oCEntityValueUnion const& v) { m_s += std::string(m_s.empty() ? "" : " ") + "B" + (v.GetBool() ? "1" : "0"); }
		std::string Take()
		{
			// The swap leaves the log empty, so each check sees only the values sent since the
			// check before it.
			std::string out;
			out.swap(m_s);
			return out;
		}
	};

	// Counts how often a component's signal fires, which IsActivated() cannot tell: a component
	// switched off and on again within one call looks unchanged afterwards.
	struct oSCount
	{
		unsigned m_uCount = 0;
		void On(oIEntityCpnt&) { ++m_uCount; }
	};

	class K7Activable : public K7GameSceneFixture
	{
	protected:
		void SetUp() override
		{
			// A fatal failure in the base's SetUp returns only from that function, so it has to be
			// asked for here before the scene is used.
			K7GameSceneFixture::SetUp();
			if (HasFatalFailure())
				return;
			m_oScene.GameStart();
			SpawnHeroes();
		}

		// Plain pointers into the spawned entity; nothing here owns them. A component that was not
		// found is null, which is why the modes test asserts on them before use.
		struct oSObject
		{
			oCEntity* m_pEntity = nullptr;
			oCK7EntityCpntActivable* m_pActivable = nullptr;
			oIEntityCpnt* m_pOn = nullptr;
			oIEntityCpnt* m_pOff = nullptr;
		};

		// An activable with an on and an off state component (both off at
		// start); withOn false leaves the on picker naming nothing there.
		oSObject Object(oCK7EntityCpntActivableSettings* s, bool withOn = true)
		{
			auto* on = oActivableNew<oCEntityCpntStateSettings>("On");
			auto* off = oActivableNew<oCEntityCpntStateSettings>("Off");
			// "Missing" is the name of no component in the template. The on component itself is
			// spawned all the same, so m_pOn is still found; only the activable's link to it is
			// broken.
			s->m_oOnCpnt.SetCpntName(oCTStr<char>(withOn ? "On" : "Missing"));
			s->m_oOffCpnt.SetCpntName(oCTStrLiteral<char>("Off"));
			oSObject o;
			o.m_pEntity = Spawn(Template({s, on, off}, {on, off}));
			o.m_pActivable = Find<oCK7EntityCpntActivable>(*o.m_pEntity);
			o.m_pOn = o.m_pEntity->FindFirstEntityCpnt(oCHashId("On"), false);
			o.m_pOff = o.m_pEntity->FindFirstEntityCpnt(oCHashId("Off"), false);
			return o;
		}

		// The three flags that pick the mode, in the order toggle, retrigger, crank; all false is
		// single use. A test sets its other fields on the result before Object() spawns from it.
		static oCK7EntityCpntActivableSettings* Settings(bool toggle, bool retrigger, bool crank)
		{
			auto* s = oActivableNew<oCK7EntityCpntActivableSettings>("Activable");
			s->m_bToggle = toggle;
			s->m_bRetrigger = retrigger;
			s->m_bHoldToUse = crank;
			return s;
		}

		// A tracker that outlives the test's body: the components it listens
		// to still switch while the scene stops.
		template <class T>
		T& Keep()
		{
			// The deleter remembers the real type, so one vector can own trackers of different
			// types. Each tracker has its own heap block: references handed out earlier stay valid
			// when the vector grows.
			m_aoKept.push_back(std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); }));
			return *static_cast<T*>(m_aoKept.back().get());
		}
		// A member of the fixture, which the test framework destroys only after TearDown has run.
		std::vector<std::shared_ptr<void>> m_aoKept;
	};
} // namespace

TEST_F(K7Activable, TheModesSwitchTheOnAndOffComponents)
{
	struct oSRow
	{
		char const* m_szWhy;
		bool m_bToggle, m_bRetrigger, m_bCrank;
		bool m_bOnAfterSecond, m_bOffAfterSecond;
		unsigned m_uOnActivations; // after both interactions
		// Each accepted use sends both signals, Gorvald's first, the hero who did not use it
		// getting false. Two accepted uses by Brannic thus give four values, a refused second one
		// leaves two.
		std::string m_sSignals;    // by Brannic, twice
	} const rows[] = {
		{"single use: the second interaction only hides the prompt, sends nothing", false, false, false, true, false, 1, "G0 B1"},
		{"toggle: on, then off and the off component on", true, false, false, false, true, 1, "G0 B1 G0 B1"},
		{"retrigger: the on component off and on again, its reactions replayed", false, true, false, true, false, 2, "G0 B1 G0 B1"},
		{"crank: held after the first frame, the second interaction refused", false, false, true, true, false, 1, "G0 B1"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSObject o = Object(Settings(row.m_bToggle, row.m_bRetrigger, row.m_bCrank));
		ASSERT_TRUE(o.m_pActivable && o.m_pOn && o.m_pOff);
		// Kept by the fixture and not a local, since nothing unsubscribes it at the end of the
		// row.
		oSUseLog& log = Keep<oSUseLog>();
		o.m_pActivable->m_oUsedByGorvaldSignal.Add(&log, &oSUseLog::Gorvald);
		o.m_pActivable->m_oUsedByBrannicSignal.Add(&log, &oSUseLog::Brannic);
		oSCount& on = Keep<oSCount>();
		// Added before the first interaction so that one counts too: retrigger gives 1 + 1 = 2,
		// while a toggle stays at 1 because its second use switches the component off.
		o.m_pOn->m_oActivatedSignal.Add(&on, &oSCount::On);
		EXPECT_TRUE(o.m_pActivable->CanInteract(m_oHero1.m_pController));
		o.m_pActivable->Interact(m_oHero1.m_pEntity);
		EXPECT_TRUE(o.m_pOn->IsActivated());
		Frame();
		EXPECT_EQ(o.m_pActivable->CanInteract(m_oHero1.m_pController), row.m_bToggle || row.m_bRetrigger) << "used up or held";
		// Called whatever CanInteract just answered: for single use and the crank this checks that
		// Interact itself does not switch or signal a second time.
		o.m_pActivable->Interact(m_oHero1.m_pEntity);
		EXPECT_EQ(o.m_pOn->IsActivated(), row.m_bOnAfterSecond);
		EXPECT_EQ(o.m_pOff->IsActivated(), row.m_bOffAfterSecond);
		EXPECT_EQ(on.m_uCount, row.m_uOnActivations);
		EXPECT_EQ(log.Take(), row.m_sSignals);
		if (row.m_bCrank)
		{
			// The Take() above emptied the log, so what is read next was sent by EndInteract
			// alone.
			o.m_pActivable->EndInteract();
			EXPECT_EQ(log.Take(), "G0 B0") << "the use ends for both heroes";
			EXPECT_FALSE(o.m_pOn->IsActivated());
			EXPECT_TRUE(o.m_pOff->IsActivated()) << "back to the off component";
			Frame();
			EXPECT_TRUE(o.m_pActivable->CanInteract(m_oHero1.m_pController)) << "free again";
		}
	}
}

TEST_F(K7Activable, TheSignalsTellWhoUsedIt)
{
	// A toggle takes one use after another, so the three below are all accepted: on, off, then on
	// again, the state checked after the event.
	oSObject o = Object(Settings(true, false, false));
	oSUseLog& log = Keep<oSUseLog>();
	o.m_pActivable->m_oUsedByGorvaldSignal.Add(&log, &oSUseLog::Gorvald);
	o.m_pActivable->m_oUsedByBrannicSignal.Add(&log, &oSUseLog::Brannic);
	o.m_pActivable->Interact(m_oHero2.m_pEntity);
	EXPECT_EQ(log.Take(), "G1 B0") << "Gorvald";
	o.m_pActivable->Interact(m_oHero1.m_pEntity);
	EXPECT_EQ(log.Take(), "G0 B1") << "Brannic: Gorvald's false first";
	o.m_pEntity->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("OBJECT_ACTIVATED_BY_PLAYER")));
	EXPECT_EQ(log.Take(), "G0 B0") << "no hero named";
	EXPECT_TRUE(o.m_pOn->IsActivated()) << "the event interacts";
	// The lookup by id has to give the very signal the listeners were added to, hence the
	// comparison of addresses.
	EXPECT_EQ(o.m_pActivable->GrabValueSignal(299577139), &o.m_pActivable->m_oUsedByGorvaldSignal);
	EXPECT_EQ(o.m_pActivable->GrabValueSignal(299577138), &o.m_pActivable->m_oUsedByBrannicSignal);
}

TEST_F(K7Activable, TheHudPromptFollowsTheToggle)
{
	// Fatal, because everything below works on the HUD that GrabHud returns.
	ASSERT_TRUE(m_oScene.IsHudBuilt());
	oCK7BasicHud& hud = m_oScene.GrabHud();
	auto* s = Settings(true, false, false);
	s->m_bUseHudPrompt = true;
	oCResourceRef const texts(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Interactions.csv"));
	s->m_oPromptText.Set(texts, oCTStrLiteral<char>("PROMPT_LEVER_PULL"));
	s->m_oPromptTextWhenOn.Set(texts, oCTStrLiteral<char>("PROMPT_LEVER_PUSH"));
	oSObject o = Object(s);
	// Reads the HUD anew at each call, so the same lambda serves before and after a switch.
	auto const shown = [&] { return std::string(hud.GetInteractionText().GetPtr(), hud.GetInteractionText().GetLength()); };
	o.m_pEntity->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("SHOW_UI_INTERACTION")));
	EXPECT_EQ(hud.m_oCalls.Count("ShowInteractionPanel"), 1u);
	EXPECT_EQ(shown(), "Pull the lever") << "off: the prompt text";
	o.m_pActivable->Interact(m_oHero1.m_pEntity);
	EXPECT_EQ(hud.m_oCalls.Count("ShowInteractionPanel"), 2u) << "shown again after the switch";
	EXPECT_EQ(shown(), "Push the lever back") << "on: the text when on";
	o.m_pActivable->Interact(m_oHero1.m_pEntity);
	EXPECT_EQ(shown(), "Pull the lever") << "off again";
	o.m_pEntity->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("HIDE_UI_INTERACTION")));
	// The count runs over the whole test: exactly one means the two switches replaced the text
	// without hiding the panel.
	EXPECT_EQ(hud.m_oCalls.Count("HideInteractionPanel"), 1u);
}

// Nothing is used here, only asked, so a refusal can come only from the forbidden flags and not
// from an object used up or held.
TEST_F(K7Activable, ForbiddenHeroesCannotInteract)
{
	struct oSRow
	{
		char const* m_szWhy;
		bool m_bForbidBrannic, m_bForbidGorvald;
		bool m_bBrannic, m_bGorvald, m_bNobody;
	} const rows[] = {
		{"nobody forbidden", false, false, true, true, true},
		{"Brannic forbidden: Gorvald still may", true, false, false, true, true},
		{"Gorvald forbidden: Brannic still may", false, true, true, false, true},
		{"both forbidden: only a call without a hero (an event) passes", true, true, false, false, true},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = Settings(true, false, false);
		s->m_bForbidBrannic = row.m_bForbidBrannic;
		s->m_bForbidGorvald = row.m_bForbidGorvald;
		oSObject o = Object(s);
		EXPECT_EQ(o.m_pActivable->CanInteract(m_oHero1.m_pController), row.m_bBrannic);
		EXPECT_EQ(o.m_pActivable->CanInteract(m_oHero2.m_pController), row.m_bGorvald);
		EXPECT_EQ(o.m_pActivable->CanInteract(nullptr), row.m_bNobody);
	}
}

TEST_F(K7Activable, ASpinningObjectBobsAroundItsHeightAfterATeleport)
{
	auto* s = Settings(true, false, false);
	s->m_bSpinAndBob = true;
	s->m_fSpinSpeed = 1.f;
	s->m_fBobAmplitude = 0.5f;
	s->m_fBobSpeed = 2.f;
	oSObject o = Object(s);
	o.m_pEntity->Teleport(oCVec3(1.f, 5.f, 2.f), oCQuaternion::Identity);
	EXPECT_FLOAT_EQ(o.m_pActivable->GetBaseHeight(), 5.f) << "the teleport gives the new centre";
	// The height is set from the phase as it was before this frame: 5 + cos(0) * 0.5 = 5.5.
	Frame(0.25f);
	EXPECT_NEAR(o.m_pEntity->GetPosition().m_fY, 5.5f, 1e-4f) << "phase 0: the highest point";
	Frame(0.25f);
	// The phase is now 0.25 s * 2 rad/s = 0.5, so the height is 5 + 0.878 * 0.5, about 5.439.
	EXPECT_NEAR(o.m_pEntity->GetPosition().m_fY, 5.f + std::cos(0.5f) * 0.5f, 1e-4f) << "a quarter second on at 2 rad/s";
	EXPECT_NEAR(o.m_pEntity->GetPosition().m_fX, 1.f, 1e-5f) << "x and z kept";
	// Two frames of a quarter second at 1 rad/s: half a radian about +Y.
	oCQuaternion const q = o.m_pEntity->GetOrientation();
	// A quaternion holds half the angle, so half a radian gives sin(0.25) and cos(0.25). The spin
	// has moved on both frames, whereas the bob spent the first one at phase 0.
	EXPECT_NEAR(q.m_fY, std::sin(0.25f), 1e-4f);
	EXPECT_NEAR(q.m_fW, std::cos(0.25f), 1e-4f);
}

TEST_F(K7Activable, ALurkSpotHoldsTheScenesLurkFlagWhileOn)
{
	auto* s = Settings(true, false, false);
	s->m_bLurkSpot = true;
	oSObject o = Object(s);
	o.m_pEntity->Teleport(oCVec3(3.f, 0.f, 4.f), oCQuaternion::Identity);
	o.m_pActivable->Interact(m_oHero1.m_pEntity);
	// Interact only switches the on component; the flag is written by the activable's update, so
	// both setting and clearing it by a use take a frame.
	EXPECT_FALSE(m_oScene.m_bLurk) << "the next update sees it";
	Frame();
	EXPECT_TRUE(m_oScene.m_bLurk);
	o.m_pActivable->Interact(m_oHero1.m_pEntity);
	Frame();
	EXPECT_FALSE(m_oScene.m_bLurk) << "off: cleared";
	o.m_pActivable->Interact(m_oHero1.m_pEntity);
	Frame();
	// Fatal, since the last check would prove nothing if the flag were not set at this point.
	ASSERT_TRUE(m_oScene.m_bLurk);
	oIEntityCpnt::SafeDeactivate(o.m_pActivable);
	// No frame runs in between: deactivation clears the flag at once, as no later update of the
	// activable could be relied on to do it.
	EXPECT_FALSE(m_oScene.m_bLurk) << "the activable switched off clears it";
}

TEST_F(K7Activable, WithoutAnOnComponentItIsInertAndTheCheckSaysSo)
{
	auto* s = Settings(true, false, false);
	oSObject o = Object(s, false);
	oSUseLog& log = Keep<oSUseLog>();
	// Only Brannic's signal is listened to, so the log holds no "G" values here.
	o.m_pActivable->m_oUsedByBrannicSignal.Add(&log, &oSUseLog::Brannic);
	EXPECT_FALSE(o.m_pActivable->CanInteract(m_oHero1.m_pController));
	o.m_pActivable->Interact(m_oHero1.m_pEntity);
	o.m_pActivable->EndInteract();
	Frame();
	EXPECT_FALSE(o.m_pOff->IsActivated()) << "nothing switched";
	EXPECT_EQ(log.Take(), "B0") << "only the end of a use is told";
	oCGameReport report;
	s->GameCheck(oSGameCheck::PreStart, report, o.m_pEntity->GetEntitySettings());
	// Either level will do: the two counts are added, and one entry in all is enough.
	EXPECT_GE(report.GetEntryCount(oSGameReportLevel::Warn) + report.GetEntryCount(oSGameReportLevel::Error), 1u) << "the on picker finds nothing";
}

namespace
{
	// 1.1: the base, toggle, retrigger, the on and prompt pickers, HUD
	// prompt, prompt component, then the two dropped strings.
	oSLegacyFile oActivableFile()
	{
		oSLegacyFile file;
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, {"oCK7EntityCpntActivableSettings", 294497159, 1, 207651625}};
		file.m_aoItems = oCpntSettingsItems("Lever");
		// Toggle 0 and retrigger 1 differ on purpose of the check: read in the wrong order, both
		// expectations below would fail. The HUD prompt and prompt component flags are told apart
		// in the same way.
		file.m_aoItems.push_back({'b', "", "0"});
		file.m_aoItems.push_back({'b', "", "1"});
		oAddPicker(file.m_aoItems, "", "LeverOn", "");
		oAddPicker(file.m_aoItems, "", "Prompt", "");
		file.m_aoItems.push_back({'b', "", "1"});
		file.m_aoItems.push_back({'b', "", "0"});
		file.m_aoItems.push_back({'s', "", "an old prompt"});
		file.m_aoItems.push_back({'s', "", "another"});
		return file;
	}
} // namespace

// A plain TEST without the scene fixture: it only reads records, one from the text form and one
// from the binary form of the same file, and expects the same of both.
TEST(K7ActivableStoredForms, AFileOfMinor1DropsItsTwoStringsAndKeepsLaterDefaults)
{
	auto& text = oTestNewRecord<oCK7EntityCpntActivableSettings>();
	auto& binary = oTestNewRecord<oCK7EntityCpntActivableSettings>();
	oExpectBothFormats(oActivableFile(), text, binary);
	for (oCK7EntityCpntActivableSettings const* s : {&text, &binary})
	{
		EXPECT_FALSE(s->m_bToggle);
		EXPECT_TRUE(s->m_bRetrigger);
		EXPECT_EQ(std::string(s->m_oOnCpnt.GetHashId().GetName().GetPtr()), "LeverOn");
		EXPECT_EQ(std::string(s->m_oPromptCpnt.GetHashId().GetName().GetPtr()), "Prompt");
		EXPECT_TRUE(s->m_bUseHudPrompt);
		EXPECT_FALSE(s->m_bUsePromptCpnt);
		// From here on the fields came with later minor versions, so the file holds no value for
		// them and they must keep what the new record started with.
		EXPECT_TRUE(s->m_bPlayUseAnim) << "1.3 on: the default";
		EXPECT_FLOAT_EQ(s->m_fWalkToMaxTime, 4.f) << "1.4 on: the default";
		EXPECT_FLOAT_EQ(s->m_fSpinSpeed, 0.7f) << "1.6 on: the default";
		EXPECT_FALSE(s->m_bLurkSpot) << "1.8: the default";
	}
	// The test owns both records. The loop above uses only EXPECT checks, so a failed one does not
	// return before they are deleted.
	oDelete(&text);
	oDelete(&binary);
}
