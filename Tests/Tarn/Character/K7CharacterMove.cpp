// The game's locomotion and stick steering on entities of a small world:
// the character move's speeds, ratio, stop, teleport, move coefficient and
// entity time scale, its turn rate in frames without time and its play rate
// with a zero reference; the pad steering's speed by deflection; the stored
// forms, typed here, in both object formats.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Character/CharacterWorld.h"
#include "GameEntity/Logic/oEntityCpntConstants.h"
#include "Support/TestFiles.h"
#include "LegacyForms.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"
#include "Tarn/Heroes/Character/oK7EntityCpntCharacterMove.h"

using namespace oLegacyForms;

namespace
{
	// A constant publishes its value on a signal id made of a base plus the index of the value's
	// type. A picker must therefore ask for the type stored in the constant: Vec3 for the
	// steering, Float for the coefficient.
	constexpr int c_iMoveConstFloat = oCEntityCpntConstantValue::c_iFirstValueSignalId + oCEntityValueUnion::Float;
	constexpr int c_iMoveConstVec3 = oCEntityCpntConstantValue::c_iFirstValueSignalId + oCEntityValueUnion::Vec3;

	// A walker: a steering constant ("Steer"), a move coefficient ("Coeff")
	// and the game's character move on it.
	struct oSK7Walker
	{
		// Builds the template first, spawns from it, then runs one frame of zero time, so a test
		// gets a walker that has been updated once but has covered no distance.
		explicit oSK7Walker(float minSpeed = 2.f, float maxSpeed = 6.f, bool padSteering = false)
		{
			m_oWorld.m_aoTemplates.push_back(std::make_unique<oCEntitySettings>());
			oCEntitySettings& t = *m_oWorld.m_aoTemplates.back();
			auto* steer = oNew<oCEntityCpntConstantValueSettings>();
			// With pad steering the constant gives up the name "Steer" to the pad component and
			// becomes its input. The move then looks up "Steer" in both set-ups and only the
			// signal id differs.
			steer->SetName(oCTStrLiteral<char>(padSteering ? "Stick" : "Steer"));
			steer->m_oValue = oCEntityValueUnion(oCVec3(0.f, 0.f, 0.f));
			t.AddEntityCpntSettings(*steer);
			auto* coeff = oNew<oCEntityCpntConstantValueSettings>();
			coeff->SetName(oCTStrLiteral<char>("Coeff"));
			coeff->m_oValue = oCEntityValueUnion(1.f);
			t.AddEntityCpntSettings(*coeff);
			if (padSteering)
			{
				auto* pad = oNew<oCK7EntityCpntPadSteeringSettings>();
				pad->SetName(oCTStrLiteral<char>("Steer"));
				pad->SetActivateOnStart(true);
				pad->m_oStickValuePicker.SetCpntAndSignal(oCTStrLiteral<char>("Stick"), c_iMoveConstVec3);
				t.AddEntityCpntSettings(*pad);
			}
			m_pSettings = oNew<oCK7EntityCpntCharacterMoveSettings>();
			m_pSettings->SetName(oCTStrLiteral<char>("Move"));
			m_pSettings->SetActivateOnStart(true);
			m_pSettings->m_fMinMoveSpeed = minSpeed;
			m_pSettings->m_fMaxMoveSpeed = maxSpeed;
			m_pSettings->m_fMoveAcceleration = 4.f;
			m_pSettings->m_fMoveTurningSpeed = 2.f;
			m_pSettings->m_fSlowMoveAnimSpeed = 2.f;
			m_pSettings->m_fFastMoveAnimSpeed = 6.f;
			m_pSettings->m_oSteeringValuePicker.SetCpntAndSignal(oCTStrLiteral<char>("Steer"),
				padSteering ? oCK7EntityCpntPadSteering::c_iSteeringSignalId : c_iMoveConstVec3);
			m_pSettings->m_oMoveCoeffValuePicker.SetCpntAndSignal(oCTStrLiteral<char>("Coeff"), c_iMoveConstFloat);
			t.AddEntityCpntSettings(*m_pSettings);
			m_pEntity = &m_oWorld.SpawnEntity(oCVec3(0.f, 0.f, 0.f));
			m_oWorld.Frame(0.f);
		}
		// Finds a component by name. The cast is unchecked, so T must be the type of the component
		// that bears the name: "Steer" is a constant without pad steering and the pad component
		// with it. An unknown name is recorded as a test failure.
		template <class T>
		T& Cpnt(char const* name)
		{
			for (oIEntityCpnt* c : m_pEntity->GetComponents())
				if (c->GetCpntId().GetName().Equals(oCTStr<char>(name)))
					return *static_cast<T*>(c);
			ADD_FAILURE() << "no component " << name;
			return *static_cast<T*>(m_pEntity->GetComponents()[0]);
		}
		oCK7EntityCpntCharacterMove& Move() { return Cpnt<oCK7EntityCpntCharacterMove>("Move"); }
		// For walkers without pad steering, where "Steer" is the constant; Stick() is its
		// counterpart for those with it, as "Stick" exists only there.
		void Steer(oCVec3 const& v) { Cpnt<oCEntityCpntConstantValue>("Steer").SetValue(oCEntityValueUnion(v)); }
		void Stick(oCVec3 const& v) { Cpnt<oCEntityCpntConstantValue>("Stick").SetValue(oCEntityValueUnion(v)); }
		void Coeff(float c) { Cpnt<oCEntityCpntConstantValue>("Coeff").SetValue(oCEntityValueUnion(c)); }

		oCCharacterWorld m_oWorld;
		// Kept so that a test can still change a setting after the spawn, as the turning flag's
		// test does.
		oCK7EntityCpntCharacterMoveSettings* m_pSettings = nullptr;
		oCEntity* m_pEntity = nullptr;
	};
} // namespace

TEST(K7CharacterMove, SpeedsRatioStopAndTeleport)
{
	{
		SCOPED_TRACE("min = max: the ratio is 1 and the play rate uses the fast animation speed");
		// With equal bounds the range between them is 0, so a ratio cannot be taken by dividing by
		// it. The slow reference of 2 would give a play rate of 3 / 2 = 1.5, which tells it apart
		// from the expected 3 / 6.
		oSK7Walker w(3.f, 3.f);
		oSCharacterSpy ratio(w.Move(), oCK7EntityCpntCharacterMove::c_iSpeedRatioSignalId);
		oSCharacterSpy rate(w.Move(), oCK7EntityCpntCharacterMove::c_iAnimSpeedSignalId);
		w.Steer(oCVec3(0.f, 0.f, 1.f));
		for (int i = 0; i < 3; ++i)
			w.m_oWorld.Frame();
		EXPECT_EQ(ratio.m_oValue.GetFloat(), 1.f);
		EXPECT_FLOAT_EQ(rate.m_oValue.GetFloat(), 0.5f) << "3 m/s over the fast 6";
	}
	{
		SCOPED_TRACE("a steering opposite the velocity: down to the minimum, then static below -0.5");
		oSK7Walker w;
		oSCharacterSpy still(w.Move(), oCK7EntityCpntCharacterMove::c_iStaticSignalId);
		w.Steer(oCVec3(0.f, 0.f, 1.f));
		// Long enough to accelerate above the minimum of 2, so that the reversed steering below
		// has some speed to remove before the stop.
		for (int i = 0; i < 30; ++i)
			w.m_oWorld.Frame();
		// Fatal on purpose: the loop below runs while the state is Move, so from any other state
		// it would end at once and show nothing about slowing down.
		ASSERT_EQ(w.Move().GetState(), oCEntityCpntCharacterMove::EState::Move);
		EXPECT_FALSE(still.m_oValue.GetBool());
		w.Steer(oCVec3(0.f, 0.f, -1.f));
		int frames = 0;
		// The limit of 200 frames ends the loop if the character never stops; the state check
		// after it then fails instead of the test hanging.
		while (w.Move().GetState() == oCEntityCpntCharacterMove::EState::Move && frames < 200)
		{
			w.m_oWorld.Frame();
			++frames;
		}
		EXPECT_EQ(w.Move().GetState(), oCEntityCpntCharacterMove::EState::Static);
		EXPECT_TRUE(still.m_oValue.GetBool()) << "the static signal on entering the state";
		EXPECT_GT(frames, 1) << "it slows to the minimum first";
	}
	{
		SCOPED_TRACE("a teleport zeroes the speed at once");
		oSK7Walker w;
		w.Steer(oCVec3(1.f, 0.f, 0.f));
		for (int i = 0; i < 20; ++i)
			w.m_oWorld.Frame();
		// The speed has to be above the minimum here, or the drop to 0 and the return to exactly 2
		// would say less about the teleport.
		ASSERT_GT(w.Move().GetCurSpeed(), 2.f);
		w.m_pEntity->Teleport(oCVec3(5.f, 0.f, 5.f), oMoveHeadingRotation(1.f));
		// Read before any further frame, so the reset must come from the teleport itself and not
		// from the next update.
		EXPECT_EQ(w.Move().GetCurSpeed(), 0.f);
		w.m_oWorld.Frame();
		EXPECT_EQ(w.Move().GetCurSpeed(), 2.f) << "the next step starts again from the minimum clamp";
	}
}

TEST(K7CharacterMove, MoveCoefficientAndTimeScale)
{
	oSK7Walker w;
	oSCharacterSpy low(w.Move(), oCK7EntityCpntCharacterMove::c_iMinSpeedSignalId);
	oSCharacterSpy high(w.Move(), oCK7EntityCpntCharacterMove::c_iMaxSpeedSignalId);
	// No frame runs between this and the checks: the change of the constant alone makes the move
	// publish its bounds again, 2 * 2 = 4 and 6 * 2 = 12.
	w.Coeff(2.f);
	EXPECT_EQ(low.m_oValue.GetFloat(), 4.f) << "a coefficient of 2 doubles the published minimum";
	EXPECT_EQ(high.m_oValue.GetFloat(), 12.f);
	EXPECT_EQ(w.Move().GetCurTurningSpeed(), 4.f) << "and the turning";
	w.m_pEntity->SetTimeScale(3.f);
	// Floats near 2 lie about 2.4e-7 apart, so the added 1e-6 survives rounding and the value
	// really differs. It also shifts the products slightly, hence the tolerance: 6 * 2 * 3 = 36
	// for the signal, 6 * 2 = 12 for the motion.
	w.Coeff(2.f + 1e-6f); // a change: published again under the time scale
	EXPECT_NEAR(high.m_oValue.GetFloat(), 36.f, 1e-3f) << "the entity's time scale of 3 triples them again";
	EXPECT_NEAR(w.Move().GetCurMaxSpeed(), 12.f, 1e-3f) << "the motion itself uses the coefficient only";
	w.m_pEntity->SetTimeScale(0.5f);
	// Going back to exactly 2 is again a change and publishes. A scale of 0.5 applied as it is
	// would give 6 * 2 * 0.5 = 6; the expected 12 shows it counts as 1.
	w.Coeff(2.f);
	EXPECT_EQ(high.m_oValue.GetFloat(), 12.f) << "a time scale below 1 scales nothing";

	oSK7Walker unturned;
	// Set after the spawn, so the test relies on the flag being read when the coefficient changes.
	// With 0.5 the maximum falls from 6 to 3, while the turning stays 2 instead of becoming 1.
	unturned.m_pSettings->m_bDoNotApplyMoveCoeffToTurningSpeed = true;
	unturned.Coeff(0.5f);
	EXPECT_EQ(unturned.Move().GetCurMaxSpeed(), 3.f) << "half the speeds";
	EXPECT_EQ(unturned.Move().GetCurTurningSpeed(), 2.f) << "the turning kept";
}

TEST(K7CharacterMove, NoInfinityInFramesWithoutTime)
{
	oSK7Walker w;
	oSCharacterSpy turn(w.Move(), oCK7EntityCpntCharacterMove::c_iTurnRateSignalId);
	oSCharacterSpy rate(w.Move(), oCK7EntityCpntCharacterMove::c_iAnimSpeedSignalId);
	w.Steer(oCVec3(1.f, 0.f, 0.f));
	for (int i = 0; i < 10; ++i)
		w.m_oWorld.Frame();
	w.m_pEntity->SetOrientation(oMoveHeadingRotation(0.5f));
	// The heading has changed but the frame lasts 0 seconds, so dividing the turn by the time
	// would give an infinite rate.
	w.m_oWorld.Frame(0.f); // a hit-stop
	EXPECT_EQ(turn.m_oValue.GetFloat(), 0.f) << "a turn in a frame without time has no rate";
	// The heading goes from 0.5 to -0.5, a turn of 1 within one short frame. Divided by the
	// frame's time it comes out well above 1, which an undivided angle would not.
	w.m_pEntity->SetOrientation(oMoveHeadingRotation(-0.5f));
	w.m_oWorld.Frame();
	EXPECT_TRUE(std::isfinite(turn.m_oValue.GetFloat()));
	EXPECT_GT(turn.m_oValue.GetFloat(), 1.f) << "per second otherwise";
	// Both animation references are scaled by the coefficient, so 2 * 0 and 6 * 0 leave the play
	// rate a divisor of 0.
	w.Coeff(0.f); // the reference speeds become 0
	w.m_oWorld.Frame();
	EXPECT_EQ(rate.m_oValue.GetFloat(), 0.f) << "a zero reference plays nothing, never at infinity";
}

TEST(K7PadSteering, SpeedByDeflection)
{
	struct oSRow
	{
		float m_fStick;
		// The expected steering is the gap between desired and current velocity, divided by the
		// chosen speed. From rest that is 1 for any non-zero stick, even 0.2, so these rows cannot
		// tell the speeds apart; the ComputeSpeed checks below do.
		float m_fSteerZ; // from rest, along +Z
		char const* m_szWhy;
	} const rows[] = {
		{0.f, 0.f, "a zero input publishes zero"},
		{0.2f, 1.f, "below the minimum length: the slow speed (the desired velocity over it)"},
		{0.6f, 1.f, "0.6: t = 0.5, speed 3.5"},
		{1.f, 1.f, "past the maximum: the fast speed"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSK7Walker w(2.f, 6.f, true);
		auto& pad = w.Cpnt<oCK7EntityCpntPadSteering>("Steer");
		oSCharacterSpy steer(pad, oCK7EntityCpntPadSteering::c_iSteeringSignalId);
		w.Stick(oCVec3(0.f, 0.f, row.m_fStick));
		// A frame without time lets the pad publish its steering while the entity stays at rest,
		// as the expected values assume.
		w.m_oWorld.Frame(0.f);
		EXPECT_NEAR(steer.m_oValue.GetVec3().m_fZ, row.m_fSteerZ, 1e-5f);
	}
	oSK7Walker w(2.f, 6.f, true);
	auto& pad = w.Cpnt<oCK7EntityCpntPadSteering>("Steer");
	// The pad has speeds of its own: 2 + 0.5 * (5 - 2) = 3.5. The walker's 2 and 6 go to the move
	// settings only and would give 4 here.
	EXPECT_NEAR(pad.ComputeSpeed(0.6f), 3.5f, 1e-5f) << "the defaults: t = 0.5 between 2 and 5";
	// Every ordered comparison with a NaN is false, so the result depends on which branch is the
	// fallback; it has to be the slow speed, never a NaN passed on into the steering.
	EXPECT_EQ(pad.ComputeSpeed(std::nanf("")), 2.f) << "an input that is not a number is slow";
	{
		SCOPED_TRACE("full deflection along the velocity at the fast speed publishes zero");
		oCEntityVec3Modifier moving;
		// 5 is the pad's default fast speed, so the gap to the desired velocity is (5 - 5) / 5 =
		// 0.
		moving.m_v3Value = oCVec3(0.f, 0.f, 5.f);
		w.m_pEntity->GrabVelocityModifiers().AddMod(moving);
		oSCharacterSpy steer(pad, oCK7EntityCpntPadSteering::c_iSteeringSignalId);
		w.Stick(oCVec3(0.f, 0.f, 1.f));
		w.m_oWorld.Frame(0.f);
		EXPECT_NEAR(steer.m_oValue.GetVec3().m_fZ, 0.f, 1e-5f);
		// The modifier is a local of this block while the entity lives on after it, so it is taken
		// off before it goes out of scope.
		w.m_pEntity->GrabVelocityModifiers().RemoveMod(moving);
	}
}

namespace
{
	// The third value is the stored minor, the one the move settings' entry below fills from its
	// parameter.
	oSClass const c_oMoveValuePicker{"oCEntityCpntValuePicker", 228062178, 0, 1941868};
	oSClass const c_oMoveTurn{"oCSteeringAngleSettings", 205236916, 2, 1941868};

	// The "3" is the picker's place in the file's class table, counted from 0. A file that uses
	// this helper must therefore list c_oMoveValuePicker fourth, as both tables here do.
	void oAddMoveValuePicker(std::vector<oSItem>& items, std::string const& cpnt, int signal)
	{
		items.push_back({'{', "", "3"});
		items.push_back({'s', "", cpnt});
		items.push_back({'i', "m_iSignalId", std::to_string(signal)});
		items.push_back({'}', "", ""});
	}

	// Builds the items in stored order for one minor. The binary form carries no field names, so
	// the order and the minor conditions are the layout itself; neighbouring numbers differ so
	// that a swapped or shifted read shows up.
	oSLegacyFile oK7CharacterMoveFile(unsigned minor)
	{
		oSLegacyFile file;
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, c_oMoveValuePicker, c_oMoveTurn,
			{"oCK7EntityCpntCharacterMoveSettings", 274779332, minor, 207651625}};
		file.m_aoItems = oCpntSettingsItems("Move");
		std::vector<oSItem>& items = file.m_aoItems;
		for (char const* f : {"2", "6", "3", "4"})
			items.push_back({'f', "", f});
		oAddMoveValuePicker(items, "Steer", 11);
		oAddMoveValuePicker(items, "Look", 12);
		items.push_back({'b', "", "1"}); // strafe
		items.push_back({'b', "", "0"}); // orient with speed
		items.push_back({'f', "", "0.25"});
		items.push_back({'f', "", "-0.75"});
		// Class 4 of the table, the turn settings: a nested object of four floats and a bool.
		items.push_back({'{', "", "4"});
		for (char const* f : {"7", "8", "9", "0.5"})
			items.push_back({'f', "", f});
		items.push_back({'b', "", "1"});
		items.push_back({'}', "", ""});
		items.push_back({'f', "", "2.5"});
		items.push_back({'f', "", "7.5"});
		oAddPicker(items, "", "Look3d", "Look3d");
		oAddPicker(items, "", "Idle", "Idle");
		oAddPicker(items, "", "Walk", "Walk");
		// Only minor 0 holds this bool. A reader that did not consume it would start the
		// coefficient picker one byte early in the binary form.
		if (minor == 0)
			items.push_back({'b', "", "1"}); // dropped
		oAddMoveValuePicker(items, "Coeff", 13);
		// The additions are cumulative: minor 4 carries the two floats of 2, the bool of 3 and its
		// own bool, which is the flag that keeps the coefficient off the turning.
		if (minor >= 2)
		{
			items.push_back({'f', "", "0.3"});
			items.push_back({'f', "", "0.4"});
		}
		if (minor >= 3)
			items.push_back({'b', "", "1"});
		if (minor >= 4)
			items.push_back({'b', "", "1"});
		return file;
	}
} // namespace

TEST(K7CharacterMove, StoredFormsAtMinorsZeroAndFour)
{
	// The two ends cover both sides of each minor condition: 0 has the dropped bool and no
	// additions, 4 has every addition and no dropped bool.
	for (unsigned minor : {0u, 4u})
	{
		SCOPED_TRACE("character move 1." + std::to_string(minor));
		auto& fromText = oTestNewRecord<oCK7EntityCpntCharacterMoveSettings>();
		auto& fromBinary = oTestNewRecord<oCK7EntityCpntCharacterMoveSettings>();
		oExpectBothFormats(oK7CharacterMoveFile(minor), fromText, fromBinary);
		oCK7EntityCpntCharacterMoveSettings const& s = fromBinary;
		EXPECT_EQ(s.m_fMinMoveSpeed, 2.f);
		EXPECT_EQ(s.m_fMaxMoveSpeed, 6.f);
		EXPECT_EQ(s.m_fMoveTurningSpeed, 3.f) << "turning before acceleration";
		EXPECT_EQ(s.m_fMoveAcceleration, 4.f);
		EXPECT_EQ(s.m_oSteeringValuePicker.GetSignalId(), 11);
		EXPECT_TRUE(s.m_bStrafe);
		EXPECT_FALSE(s.m_bOrientWithSpeed);
		EXPECT_EQ(s.m_fMoveToStaticSteering, -0.75f);
		EXPECT_EQ(s.m_fFastMoveAnimSpeed, 7.5f);
		EXPECT_EQ(oTestStr(s.m_oLinkToMoveState.GetSelectedName().GetName()), "Walk");
		EXPECT_EQ(s.m_oMoveCoeffValuePicker.GetSignalId(), 13) << (minor == 0 ? "after the dropped bool" : "");
		EXPECT_EQ(s.m_fStaticStateMinimumTime, minor >= 2 ? 0.3f : 0.f);
		EXPECT_EQ(s.m_bDoNotApplyMoveCoeffToTurningSpeed, minor >= 4);
		// The records are freed by hand, which is why the checks above are EXPECT: a fatal one
		// would leave the test before this.
		oDelete(&fromText);
		oDelete(&fromBinary);
	}
	{
		SCOPED_TRACE("pad steering 1.0");
		oSLegacyFile file;
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, c_oMoveValuePicker, {"oCK7EntityCpntPadSteeringSettings", 288174273, 0, 207651625}};
		file.m_aoItems = oCpntSettingsItems("Steer");
		// The three pickers have the same layout, so only their distinct ids 21, 22 and 23 can
		// reveal a wrong order.
		oAddMoveValuePicker(file.m_aoItems, "Slow", 21);
		oAddMoveValuePicker(file.m_aoItems, "Stick", 22);
		oAddMoveValuePicker(file.m_aoItems, "Fast", 23);
		file.m_aoItems.push_back({'f', "", "0.2"});
		file.m_aoItems.push_back({'f', "", "0.8"});
		auto& fromText = oTestNewRecord<oCK7EntityCpntPadSteeringSettings>();
		auto& fromBinary = oTestNewRecord<oCK7EntityCpntPadSteeringSettings>();
		oExpectBothFormats(file, fromText, fromBinary);
		EXPECT_EQ(fromBinary.m_oStickValuePicker.GetSignalId(), 22) << "slow, stick, fast";
		EXPECT_EQ(fromBinary.m_fMinStickLength, 0.2f);
		EXPECT_EQ(fromBinary.m_fMaxStickLength, 0.8f);
		oDelete(&fromText);
		oDelete(&fromBinary);
	}
}
