// The effect component on a spawned entity beside two effect objects of its
// level: the self-deactivation, the two ways of stopping on deactivation,
// the placement overrides, and the stored forms of both settings classes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Basis/oGameReport.h"
#include "Cinematic/oTimeControlBlocs.h"
#include "Game/Vfx/oVfxObjects.h"
#include "GameEntity/Look/oEntityCpntFx.h"
#include "Logic/LogicTestTypes.h"
#include "SpawnerTestTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// At this step 6 frames are 0.1 s and 20 frames about 0.33 s; the frame counts in the tests
	// below are picked against the 0.05 s hold and the 0.3 s duration.
	constexpr float c_fFxFrame = 1.f / 60.f;

	// "Ember" (0.3 s) waits at 0.05 s for "end"; "Spark" (0.3 s) does not.
	// The spawner's entity has "Src" and the effect component "Fx".
	class LookFx : public ::testing::Test
	{
	protected:
		// Nothing is begun here: each test adds its setups to m_pSettings first and then calls
		// Begin().
		void SetUp() override
		{
			AddVfx("Ember", true);
			AddVfx("Spark", false);
			m_pSpawner = &oAddTestSpawner(m_oLevel);
			oAddSpawnerCpnt<oCTestCpntSettings>(*m_pSpawner, "Src");
			m_pSettings = &oAddSpawnerCpnt<oCEntityCpntFxSettings>(*m_pSpawner, "Fx");
		}
		void AddVfx(char const* name, bool waitsForEnd)
		{
			oCVFxSettingsGo* go = oTestAddNamedGo<oCVFxSettingsGo>(m_oLevel, name);
			go->m_oVfxSettings.m_oCine.SetDuration(0.3f);
			if (waitsForEnd)
			{
				// The timeline holds at this bloc until an event of the bloc's name arrives.
				// Without it the 0.3 s simply run out.
				oCStickTimeBloc& end = oTestNewRecord<oCStickTimeBloc>();
				end.SetBlocName(oCTStrLiteral<char>("end"));
				end.SetStartTime(0.05f);
				go->m_oVfxSettings.m_oCine.AddBloc(end);
			}
		}
		// Stores the name without looking it up, so an empty or unknown one is accepted here. The
		// returned reference lets a test set overrides before Begin().
		oCEntityCpntFxSetup& AddSetup(char const* vfx)
		{
			oCEntityCpntFxSetup* setup = oCTRegisterClass<oCEntityCpntFxSetup>::MetaClass()->CreateObjectPtrT<oCEntityCpntFxSetup>();
			setup->m_oVfxSettings.SetTargetName(oCTStr<char>(vfx));
			return m_pSettings->AddSetup(setup);
		}
		void Begin() { oBeginSpawnerLevel(m_oWorld, m_oLevel, c_fFxFrame); }
		void Frames(unsigned n) { m_oWorld.m_oRun.Steps(n, c_fFxFrame); }
		// Dereferences unchecked, so it is for use after Begin(). Fx(), Rt(), Matrix() and
		// Publish() all go through it and share that condition.
		oCEntity& Entity() const { return *m_pSpawner->GetEntity(); }
		oCEntityCpntFx& Fx() const { return *static_cast<oCEntityCpntFx*>(oLogicCpnt(Entity(), "Fx")); }
		// The index follows the order of the AddSetup() calls. Unlink() empties this list, so no
		// index is valid until the component is linked again.
		oCEntityCpntFxSetupRt const& Rt(unsigned i) const { return *Fx().GetSetupRts()[i]; }
		// Computes the placement afresh from the current entity position and picker values; the
		// effect need not be running.
		oCMatrix4 Matrix(unsigned i) const
		{
			oCMatrix4 m;
			Rt(i).ComputeFxMatrix(m);
			return m;
		}
		// Reaches the setups whose picker is bound to "Src" with the c_iLogicVec3 signal.
		void Publish(oCVec3 const& v) { oTestCpnt(Entity(), "Src")->Publish(oCEntityValueUnion(v)); }

		// Declared before the world, so it is destroyed after it: the world never outlives the
		// level it was begun with.
		oCGameLevel m_oLevel;
		oSPhaseWorld m_oWorld;
		oCEntitySpawnerGo* m_pSpawner = nullptr;
		oCEntityCpntFxSettings* m_pSettings = nullptr;
	};

	// Rows 0 to 2 are the X, Y and Z axes and row 3 is the position. The fourth component of a row
	// is not compared.
	void oExpectRow(oCMatrix4 const& m, int row, oCVec3 const& v, char const* what)
	{
		SCOPED_TRACE(what);
		EXPECT_NEAR(m.GetRow(row).m_fX, v.m_fX, 1e-5f);
		EXPECT_NEAR(m.GetRow(row).m_fY, v.m_fY, 1e-5f);
		EXPECT_NEAR(m.GetRow(row).m_fZ, v.m_fZ, 1e-5f);
	}
} // namespace

TEST(LookFxClasses, RegistrationsAndRoundTrips)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntFxSetup", 214760588, "oISerializable", 1, 4, false},
		{"oCEntityCpntFxSettings", 214760590, "oIEntityCpntSettings", 1, 3, false},
		{"oCEntityCpntFx", 214760978, "oIEntityCpnt", 1, 1, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_EQ(oCEntityCpntFxSettings().GetDisplayPriority(), -100);
	oCEntityCpntFxSetup empty;
	oCTString<char> name;
	empty.BuildShortName(name);
	EXPECT_EQ(std::string(name.GetPtr()), "(Empty FX)");

	oCEntityCpntFxSettings settings;
	settings.m_bStopAtOnceOnDeactivate = true;
	oCEntityCpntFxSetup& setup = settings.AddSetup(oCTRegisterClass<oCEntityCpntFxSetup>::MetaClass()->CreateObjectPtrT<oCEntityCpntFxSetup>());
	setup.m_oVfxSettings.SetTargetName(oCTStrLiteral<char>("Ember"));
	setup.m_eOrientationOverride = oSFxOrientationOverride::WorldAtValue;
	setup.m_eScaleOverride = oSFxScaleOverride::ScaleValue;
	setup.m_bUseUpValue = true;
	// The string still holds "(Empty FX)" from above, so this also shows that BuildShortName()
	// replaces the text instead of appending to it.
	setup.BuildShortName(name);
	EXPECT_EQ(std::string(name.GetPtr()), "Ember");
	oExpectLogicRoundTrip(settings);
}

// Older files, typed: a 1.1 setup in the first layout (position and at
// values, no scale override), a 1.2 setup (no scale override, no up), and
// settings of minor 0 whose bool is the auto-deactivate flag.
TEST(LookFxClasses, OlderStoredFormsRead)
{
	struct oSCase
	{
		char const* m_szFile;
		char const* m_szReason;
		// The one stored bool lands in this field for minor 0 and in the next for minor 2, which
		// is why the two rows expect opposite pairs.
		bool m_bAutoDeactivate;
		bool m_bStopAtOnce;
		bool m_bDetached;
		oSFxPositionOverride::EType m_ePosition;
		float m_fAtX;
	} const cases[] = {
		{"Fx.minor0.ot", "settings 1.0 with a setup 1.1: the bool is auto-deactivate, no stop flag", true, false, true,
			oSFxPositionOverride::None, 1.f},
		{"Fx.minor2.ot", "settings 1.2 with a setup 1.2: the stop flag, overrides, no scale override", false, true, false,
			oSFxPositionOverride::WorldPositionValue, 0.f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		auto& s = oTestNewRecord<oCEntityCpntFxSettings>();
		ASSERT_TRUE(oTestLoadObject(s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Look/" + c.m_szFile), false));
		EXPECT_EQ(s.IsAutoDeactivate(), c.m_bAutoDeactivate);
		EXPECT_EQ(s.m_bStopAtOnceOnDeactivate, c.m_bStopAtOnce);
		ASSERT_EQ(s.m_aSetups.GetLength(), 1u);
		oCEntityCpntFxSetup const& setup = *s.m_aSetups[0];
		EXPECT_EQ(std::string(setup.m_oVfxSettings.GetGoNameOnly().GetPtr()), "Ember");
		EXPECT_EQ(std::string(setup.m_oLocator.m_sLocatorName.GetPtr()), "Chest") << "the first locator of the list";
		EXPECT_EQ(setup.m_bDetached, c.m_bDetached);
		EXPECT_EQ(setup.m_ePositionOverride, c.m_ePosition);
		// Exact comparison is fine here: 0, 1 and 2 have exact float values.
		EXPECT_EQ(setup.m_oAtValue.GetDefaultValue().GetVec3().m_fX, c.m_fAtX);
		EXPECT_EQ(setup.m_oPositionValue.GetDefaultValue().GetVec3(), oCVec3(0.f, 2.f, 0.f));
		EXPECT_EQ(setup.m_eScaleOverride, oSFxScaleOverride::None) << "no scale override before 1.3";
		EXPECT_FALSE(setup.m_bUseUpValue);
		// What was read from the old layout must also survive being written and read in the
		// current one.
		oExpectLogicRoundTrip(s);
		oISerializable::DestroyObject(&s);
	}
}

TEST_F(LookFx, WithoutSetupDeactivatesInItsFirstLastUpdate)
{
	Begin();
	// Activation succeeds even with nothing to play; the component only notices in the frame that
	// follows.
	oIEntityCpnt::SafeActivate(&Fx());
	EXPECT_TRUE(Fx().IsActivated());
	Frames(1);
	EXPECT_FALSE(Fx().IsActivated());
	EXPECT_FALSE(Fx().IsConnectedToLastUpdate());
}

// Not at once: "Ember" hears "end" and plays its timeline out, "Spark" is
// stopped and dropped at once; the component stays active until Ember ends.
// At once on unlink: nothing is left playing.
TEST_F(LookFx, DeactivationStopsByEndEventOrAtOnce)
{
	AddSetup("Ember");
	AddSetup("Spark");
	Begin();
	oCEntityCpntFx& fx = Fx();
	ASSERT_EQ(fx.GetSetupRts().GetLength(), 2u);
	oIEntityCpnt::SafeActivate(&fx);
	// 0.1 s: past Ember's hold at 0.05 s, yet short of 0.3 s, so Spark is still running as well.
	Frames(6);
	ASSERT_EQ(Rt(0).GetRunning().GetLength(), 1u);
	ASSERT_EQ(Rt(1).GetRunning().GetLength(), 1u);
	// Both pointers are taken now because deactivation removes entries from the lists, while
	// IsStarted() is still asked afterwards.
	oCScheduledVfx* ember = Rt(0).GetRunning()[0];
	oCScheduledVfx* spark = Rt(1).GetRunning()[0];
	EXPECT_TRUE(ember->GetTimeline().GetPlayer().IsStuck()) << "waiting for end";

	oIEntityCpnt::SafeDeactivate(&fx);
	EXPECT_FALSE(spark->IsStarted());
	EXPECT_TRUE(Rt(1).GetRunning().IsEmpty()) << "dropped at once";
	ASSERT_EQ(Rt(0).GetRunning().GetLength(), 1u) << "Ember plays on";
	Frames(1);
	EXPECT_TRUE(ember->IsStarted());
	EXPECT_FALSE(ember->GetTimeline().GetPlayer().IsStuck()) << "released by end";
	// Ember had about 0.25 s left, some 15 frames, so 20 are enough for it to end by itself.
	Frames(20);
	EXPECT_FALSE(ember->IsStarted());
	EXPECT_TRUE(Rt(0).GetRunning().IsEmpty()) << "its stop took it off the list";

	// Set on the settings while the level runs: the component reads the flag when it unlinks, not
	// when it was created.
	m_pSettings->m_bStopAtOnceOnUnlink = true;
	oIEntityCpnt::SafeActivate(&fx);
	// No frame has passed since the activation, so the effect is started within SafeActivate()
	// itself.
	ASSERT_EQ(Rt(0).GetRunning().GetLength(), 1u);
	oCScheduledVfx* again = Rt(0).GetRunning()[0];
	fx.Unlink();
	EXPECT_FALSE(again->IsStarted()) << "unlinked at once";
	EXPECT_TRUE(fx.GetSetupRts().IsEmpty());
	// Leaves the component linked for the teardown, as it was before the Unlink() above.
	fx.Link();
}

// Where a setup places its effect, from the entity at (1, 0, 0).
TEST_F(LookFx, OverridesPlaceTheEffect)
{
	oCEntityCpntFxSetup& up = AddSetup("Spark");
	up.m_eOrientationOverride = oSFxOrientationOverride::WorldAtValue;
	up.m_oAtValue.SetCpntAndSignal("Src", c_iLogicVec3);
	// Differs from the first setup only in m_bUseUpValue, so one published value shows both ways
	// of handling a vertical direction.
	oCEntityCpntFxSetup& withUp = AddSetup("Spark");
	withUp.m_eOrientationOverride = oSFxOrientationOverride::WorldAtValue;
	withUp.m_bUseUpValue = true;
	withUp.m_oAtValue.SetCpntAndSignal("Src", c_iLogicVec3);
	oCEntityCpntFxSetup& scaled = AddSetup("Spark");
	scaled.m_eScaleOverride = oSFxScaleOverride::ScaleValue;
	scaled.m_oScaleValue.GrabDefaultValue().SetValue(0.f);
	scaled.m_ePositionOverride = oSFxPositionOverride::WorldPositionValue;
	scaled.m_oPositionValue.GrabDefaultValue().SetValue(oCVec3(0.f, 3.f, 0.f));
	Begin();
	Entity().SetPosition(oCVec3(1.f, 0.f, 0.f));
	// Parallel to the Y axis, where a Y up vector cannot fix the roll, and of length 5, so the
	// axes below also show the normalising.
	Publish(oCVec3(0.f, 5.f, 0.f));

	oCMatrix4 const fixed = Matrix(0);
	oExpectRow(fixed, 0, oCVec3(0.f, 0.f, -1.f), "straight up without up value: the fixed quarter turn about +Y");
	oExpectRow(fixed, 1, oCVec3(0.f, 1.f, 0.f), "its Y");
	oExpectRow(fixed, 2, oCVec3(1.f, 0.f, 0.f), "its Z");
	oExpectRow(fixed, 3, oCVec3(1.f, 0.f, 0.f), "on the entity");

	oCMatrix4 const best = Matrix(1);
	// The at value is a direction, not a point: seen from the entity at (1, 0, 0), a point (0, 5,
	// 0) would give a Z leaning towards -X.
	oExpectRow(best, 2, oCVec3(0.f, 1.f, 0.f), "with the default up: Z on +Y");
	oExpectRow(best, 1, oCVec3(1.f, 0.f, 0.f), "and +X as the up");

	Publish(oCVec3(0.f, 0.f, 0.f));
	oExpectRow(Matrix(0), 2, oCVec3(0.f, 0.f, 1.f), "a null at value looks along +Z");

	oCMatrix4 const small = Matrix(2);
	// The length of each axis row is the scale along that axis; row 3 is left out because it holds
	// the position.
	for (int axis = 0; axis < 3; ++axis)
		EXPECT_NEAR(small.GetRow(axis).GetNorm(), 0.01f, 1e-6f) << "a scale of 0 places at 0.01";
	// The position value replaces the entity's (1, 0, 0) instead of adding to it, and the small
	// scale does not shrink it.
	oExpectRow(small, 3, oCVec3(0.f, 3.f, 0.f), "the world position value");

	// The checks so far only computed matrices; from here the node of an effect really started is
	// looked at.
	oIEntityCpnt::SafeActivate(&Fx());
	ASSERT_EQ(Rt(2).GetRunning().GetLength(), 1u);
	oI3dGraphNode const* node = Rt(2).GetRunning()[0]->GetPool().GetAttachNode();
	ASSERT_NE(node, nullptr);
	EXPECT_NEAR(static_cast<oCBasic3dGraphNode const*>(node)->GetScale().m_fX, 0.01f, 1e-6f) << "started at that scale";
}

// Bad input: a setup naming no object, or one not in the level, starts
// nothing, and the component ends in its first last update.
TEST_F(LookFx, MissingEffectObjectStartsNothing)
{
	AddSetup("");
	AddSetup("Nowhere");
	Begin();
	oIEntityCpnt::SafeActivate(&Fx());
	// Each setup still has its runtime entry; only the list of running effects stays empty.
	EXPECT_TRUE(Rt(0).GetRunning().IsEmpty());
	EXPECT_TRUE(Rt(1).GetRunning().IsEmpty());
	Frames(1);
	EXPECT_FALSE(Fx().IsActivated());
	oCGameReport report;
	m_pSettings->GameCheck(oSGameCheck::PreStart, report, m_pSpawner->GrabEntitySettings());
	// A lower bound, so a further warning from the same check does not fail the test.
	EXPECT_GE(report.GetEntryCount(oSGameReportLevel::Warn), 2u) << "both named in the check";
}
