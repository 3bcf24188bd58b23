// The entity event component on the buffer output, in an entity of the test
// templates: one-shots that play where they start, tracked instances that
// follow the entity, restart or deactivate the component at their end, fade
// at the deactivation and stop at once when unlinked; the scene's pause;
// the volume and parameters from published values; the bindings brought in
// step with the event; stored minors and both formats.

#include "FModGame/oEntityCpntFModEvent.h"
#include "FModGameFixture.h"
#include "GameEntity/EntityTestTypes.h"

using namespace oFModGameTest;

namespace
{
	// The test component numbers its value signals by type, counting up from c_iValueId; a picker
	// given this id listens for published floats.
	constexpr int c_iFloatSignal = oCTestCpnt::c_iValueId + oCEntityValueUnion::Float;
}

// The spawned component works from the same settings object that m_pSound points to, so a test can
// change a setting after Spawn and see it at the next activation.
class EntityCpntFModEvent : public oCFModGameFixture
{
protected:
	void SetUp() override
	{
		oCFModGameFixture::SetUp();
		m_pTemplate = std::make_unique<oSTestTemplate>();
		m_pSound = oCTRegisterClass<oCEntityCpntFModEventSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntFModEventSettings>();
		m_pSound->SetName(oCTStrLiteral<char>("Sound"));
		SetEvent(m_pSound->m_oEvent, c_uLoop);
		m_pTemplate->m_oSettings.AddEntityCpntSettings(*m_pSound);
		// These two test components do nothing but publish values; the pickers refer to them by
		// name.
		m_pTemplate->Add("Speed");
		m_pTemplate->Add("Tone");
	}
	void TearDown() override
	{
		// The world goes before the template its entity was spawned from, and both go before the
		// base fixture ends.
		m_pWorld.reset();
		m_pTemplate.reset();
		oCFModGameFixture::TearDown();
	}
	oCEntityCpntFModEvent& Spawn()
	{
		// A second call replaces the world, which ends the entity and any component reference
		// handed out before.
		m_pWorld = std::make_unique<oSEntityWorld>();
		m_pEntity = &m_pWorld->Spawn(m_pTemplate->Register());
		// The cast relies on SetUp having given the name "Sound" to the event settings and to
		// nothing else.
		return *static_cast<oCEntityCpntFModEvent*>(m_pEntity->FindFirstEntityCpnt(oCHashId(oCTStrLiteral<char>("Sound")), false));
	}
	// Frames of the entity phases and the audio.
	void Step(unsigned frames)
	{
		for (unsigned i = 0; i < frames; ++i)
		{
			// Entities first, audio second, so a position set in this frame's LastUpdate is in
			// place when the audio runs.
			m_pWorld->Frame(c_fFrame);
			Run(c_fFrame);
		}
	}
	// The name must be one the template added, "Speed" or "Tone", as the result is dereferenced.
	oCTestCpnt& Publisher(char const* name) { return *oTestCpnt(*m_pEntity, name); }

	std::unique_ptr<oSTestTemplate> m_pTemplate;
	oCEntityCpntFModEventSettings* m_pSound = nullptr;
	std::unique_ptr<oSEntityWorld> m_pWorld;
	oCEntity* m_pEntity = nullptr;
};

TEST_F(EntityCpntFModEvent, OneShotsPlayWhereTheyStartAndTrackedInstancesFollow)
{
	oCEntityCpntFModEvent& sound = Spawn();
	m_pEntity->SetPosition(oCVec3(1.f, 0.f, 0.f));
	oIEntityCpnt::SafeActivate(&sound);
	EXPECT_FALSE(sound.IsActivated()) << "auto-deactivation by default: a one-shot";
	EXPECT_TRUE(sound.GetInstances().IsEmpty()) << "not tracked";
	Step(2);
	EXPECT_EQ(Live(), 1) << "but playing";

	// The one-shot from above keeps playing, so from the next activation on two events are live.
	m_pSound->SetAutoDeactivate(false);
	oIEntityCpnt::SafeActivate(&sound);
	ASSERT_EQ(sound.GetInstances().GetLength(), 1u);
	EXPECT_EQ(Where(*sound.GetInstances()[0]), oCVec3(1.f, 0.f, 0.f));
	m_pEntity->SetPosition(oCVec3(3.f, 0.f, 0.f));
	// Moving the entity does not touch the instance by itself; it takes a frame with its
	// LastUpdate.
	Step(1);
	EXPECT_EQ(Where(*sound.GetInstances()[0]), oCVec3(3.f, 0.f, 0.f)) << "the tracked instance follows every LastUpdate";
	EXPECT_TRUE(sound.IsConnectedToLastUpdate());
	oIEntityCpnt::SafeDeactivate(&sound);
	EXPECT_TRUE(sound.GetInstances().IsEmpty()) << "forgotten while it fades";
	EXPECT_FALSE(sound.IsConnectedToLastUpdate());
	// Twelve frames are enough for the fade to run out, which brings the live count from 2 down to
	// 1.
	Step(12);
	EXPECT_EQ(Live(), 1) << "the faded one ended; the one-shot plays on where it started";
}

TEST_F(EntityCpntFModEvent, AnEndingInstanceRestartsOrDeactivatesTheComponent)
{
	// Unlike the loop set in SetUp, this event ends by itself, within the twelve frames stepped
	// below.
	SetEvent(m_pSound->m_oEvent, c_uShot);
	m_pSound->SetAutoDeactivate(false);
	m_pSound->m_bRestartOnEnd = true;
	oCEntityCpntFModEvent& sound = Spawn();
	oIEntityCpnt::SafeActivate(&sound);
	ASSERT_EQ(sound.GetInstances().GetLength(), 1u);
	// Kept only to compare addresses; the instance behind it has ended by the time of the
	// comparison.
	oCAudioEventInstance* first = sound.GetInstances()[0]->GetInstance();
	// Moved while the first instance plays, so the position of its replacement shows that the
	// locator was read again at the restart.
	m_pEntity->SetPosition(oCVec3(0.f, 0.f, 5.f));
	Step(12);
	ASSERT_EQ(sound.GetInstances().GetLength(), 1u) << "replaced at its end";
	EXPECT_NE(sound.GetInstances()[0]->GetInstance(), first);
	EXPECT_EQ(Where(*sound.GetInstances()[0]), oCVec3(0.f, 0.f, 5.f)) << "at the current locator position";
	// Restart is still switched on here, so an empty list after the steps shows that deactivation
	// overrules it.
	oIEntityCpnt::SafeDeactivate(&sound);
	Step(12);
	EXPECT_TRUE(sound.GetInstances().IsEmpty()) << "one that ends after the deactivation is not replaced";

	m_pSound->m_bRestartOnEnd = false;
	unsigned deactivations = 0;
	struct oSCount
	{
		unsigned* m_pCount;
		void On(oIEntityCpnt&) { ++*m_pCount; }
	} count{&deactivations};
	sound.m_oDeactivatedSignal.Add(&count, &oSCount::On);
	oIEntityCpnt::SafeActivate(&sound);
	Step(12);
	EXPECT_FALSE(sound.IsActivated()) << "without restart the end deactivates the component";
	EXPECT_EQ(deactivations, 1u) << "with its signals";
	// The counter is a local while the component lives until TearDown, so the slot has to go
	// before the test body ends.
	sound.m_oDeactivatedSignal.Remove(&count, &oSCount::On);
}

TEST_F(EntityCpntFModEvent, PausesWithTheSceneVolumeAndParametersFollowPublishedValues)
{
	m_pSound->SetAutoDeactivate(false);
	m_pSound->m_bFollowGamePause = true;
	m_pSound->m_oEvent.m_fVolume = 0.8f;
	m_pSound->m_oVolume.SetCpntAndSignal(oCTStrLiteral<char>("Speed"), c_iFloatSignal);
	oCEntityCpntFModEventParamSettings* intensity = oNew<oCEntityCpntFModEventParamSettings>();
	intensity->m_sParamName = oCTStrLiteral<char>("Intensity");
	intensity->m_oParamValue.SetCpntAndSignal(oCTStrLiteral<char>("Tone"), c_iFloatSignal);
	// Only Intensity is bound by hand; the binding for Dark appears when the entity is spawned.
	m_pSound->m_aParams.AddCopy(intensity);
	oCEntityCpntFModEvent& sound = Spawn();
	ASSERT_EQ(m_pSound->m_aParams.GetLength(), 2u) << "the event's Intensity and Dark";
	// Published before the activation, so the very first volume already includes it.
	Publisher("Speed").Publish(oCEntityValueUnion(0.5f));
	oIEntityCpnt::SafeActivate(&sound);
	ASSERT_EQ(sound.GetInstances().GetLength(), 1u);
	oCFModEvent3dInstance& instance = *sound.GetInstances()[0];
	auto const volumeOf = [](oCFModEventInstance const& i) { return i.GetInstance()->GetVolume(); };
	EXPECT_FLOAT_EQ(volumeOf(instance), 0.4f) << "0.8 by the published 0.5";
	Publisher("Tone").Publish(oCEntityValueUnion(60.f));
	EXPECT_EQ(Param(instance, "Intensity"), 60.f) << "a new value re-applies every parameter";
	// The product starts from the event's own 0.8 each time: 0.8 * 1 = 0.8. Scaling the current
	// volume instead would leave it at 0.4.
	Publisher("Speed").Publish(oCEntityValueUnion(1.f));
	EXPECT_FLOAT_EQ(volumeOf(instance), 0.8f);

	oCGameScene& scene = m_pWorld->m_oRun.GrabScene();
	// Pausing is separate from the play state: the instance still reports Playing with its paused
	// flag set.
	scene.GamePause(true);
	EXPECT_EQ(instance.GetInstance()->GetPlayState(), oEAudioPlayState::Playing);
	EXPECT_TRUE(instance.GetInstance()->GetPaused());
	// The reference named instance belongs to this activation; after it the test fetches the new
	// instance from the list again.
	oIEntityCpnt::SafeDeactivate(&sound);
	Step(12);
	oIEntityCpnt::SafeActivate(&sound);
	ASSERT_EQ(sound.GetInstances().GetLength(), 1u);
	EXPECT_TRUE(sound.GetInstances()[0]->GetInstance()->GetPaused()) << "started while the scene is paused: paused";
	scene.GamePause(false);
	EXPECT_FALSE(sound.GetInstances()[0]->GetInstance()->GetPaused());
	sound.Unlink();
	EXPECT_TRUE(sound.GetInstances().IsEmpty());
	// One audio frame only, too short for the fade that other tests give twelve frames.
	Run(c_fFrame);
	EXPECT_EQ(Live(), 0) << "unlinking stopped it at once, without a fade";
	// Restores the linked state that Spawn left, before the world is torn down.
	sound.Link();
}

TEST_F(EntityCpntFModEvent, BindingsMirrorTheEventAndStoredMinorsRead)
{
	oCEntityCpntFModEventParamSettings* stale = oNew<oCEntityCpntFModEventParamSettings>();
	stale->m_sParamName = oCTStrLiteral<char>("Gone");
	oCEntityCpntFModEventParamSettings* dark = oNew<oCEntityCpntFModEventParamSettings>();
	dark->m_sParamName = oCTStrLiteral<char>("Dark");
	dark->m_oParamValue.SetCpntAndSignal(oCTStrLiteral<char>("Tone"), c_iFloatSignal);
	// Added as Dark, Gone for an event that has Intensity, Dark. Spawning drops Gone, puts a new
	// Intensity first and keeps the Dark object itself, so the count is 2 before and after and
	// only the names and pointers show the change.
	m_pSound->m_aParams.AddCopy(dark);
	m_pSound->m_aParams.AddCopy(stale);
	Spawn();
	ASSERT_EQ(m_pSound->m_aParams.GetLength(), 2u);
	EXPECT_EQ(std::string(m_pSound->m_aParams[0]->m_sParamName.GetPtr()), "Intensity") << "new, in the event's order";
	EXPECT_EQ(m_pSound->m_aParams[0]->m_oParamValue.GetSignalId(), -1) << "with an empty picker";
	EXPECT_EQ(m_pSound->m_aParams[1], dark) << "kept with its picker";
	EXPECT_EQ(m_pSound->m_aParams[1]->m_oParamValue.GetSignalId(), c_iFloatSignal);

	// Never spawned, so its bindings are not matched to the event and the single Dark entry stays
	// single through saving and loading.
	oCEntityCpntFModEventSettings stored;
	SetEvent(stored.m_oEvent, c_uLoop);
	stored.m_bRestartOnEnd = stored.m_bFollowGamePause = true;
	stored.m_oVolume.GrabDefaultValue().SetValue(0.25f);
	stored.m_aParams.AddCopy(oNew<oCEntityCpntFModEventParamSettings>())->m_sParamName = oCTStrLiteral<char>("Dark");
	for (bool binary : {false, true})
	{
		oCEntityCpntFModEventSettings back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(stored, binary), binary));
		EXPECT_TRUE(back.m_bRestartOnEnd && back.m_bFollowGamePause);
		EXPECT_EQ(back.m_oVolume.GetDefaultValue().GetFloat(), 0.25f);
		ASSERT_EQ(back.m_aParams.GetLength(), 1u);
		EXPECT_EQ(back.m_oEvent.GetEventId(), stored.m_oEvent.GetEventId());
	}
	std::string const text = oTestSaveObject(stored, false);
	std::string const header = "=oCEntityCpntFModEventSettings[" + std::to_string(oCEntityCpntFModEventSettings::c_uClassId) + "]";
	oCEntityCpntFModEventSettings minor3;
	// The stored flag is 1 and its line is taken out for the older minor, so false can only be the
	// reader's default.
	ASSERT_TRUE(oTestLoadObject(minor3, AsMinor(text, header.c_str(), "1.3", {"b|m_bFollowGamePause=1\n"}), false));
	EXPECT_FALSE(minor3.m_bFollowGamePause) << "minor 3: the pause flag reads false";
	EXPECT_TRUE(minor3.m_bRestartOnEnd);
	EXPECT_EQ(minor3.m_aParams.GetLength(), 1u);
	// Minor 0: the event alone (saved without bindings, whose objects a cut
	// would leave behind).
	oCEntityCpntFModEventSettings plain;
	SetEvent(plain.m_oEvent, c_uLoop);
	// Set to true so that a value read by mistake from a minor 0 text would show.
	plain.m_bRestartOnEnd = true;
	std::string minor0 = oTestSaveObject(plain, false);
	size_t const from = minor0.find("b|m_bRestartOnEnd=1\n");
	ASSERT_NE(from, std::string::npos);
	// Cuts from the restart flag up to, but not including, the last closing brace, so the event
	// fields ahead of it and the end of the object remain.
	minor0.erase(from, minor0.rfind('}') - from);
	oCEntityCpntFModEventSettings old;
	// No lines are listed for removal, since the cut above has already taken them out.
	ASSERT_TRUE(oTestLoadObject(old, AsMinor(minor0, header.c_str(), "1.0", {}), false)) << minor0;
	EXPECT_FALSE(old.m_bRestartOnEnd || old.m_bFollowGamePause) << "minor 0 loads only the event";
	EXPECT_EQ(old.m_oVolume.GetDefaultValue().GetFloat(), 1.f);
	EXPECT_TRUE(old.m_aParams.IsEmpty());
	// Comparing with stored works because both objects were given the same loop event.
	EXPECT_EQ(old.m_oEvent.GetEventId(), stored.m_oEvent.GetEventId());
}
