// The stored records of the effectors that move particles: every stored
// minor version typed field after field from the order each version
// stores, every settings class through both object formats, and records
// that are corrupt, newer, of an unknown zone kind or of a filter that does
// not load refused with the effector switched off.

#include <functional>
#include <string>
#include <vector>

#include "ParticleRecordText.h"
#include "ParticleTestSupport.h"
#include "Render/Particles/Motion/oParticleCollisionEffectors.h"
#include "Render/Particles/Motion/oParticleForceEffectors.h"
#include "Render/Particles/Motion/oParticlePlacementEffectors.h"
#include "Render/Particles/Motion/oParticleSpeedEffectors.h"
#include "Support/TestSerialization.h"

using namespace oParticleRecordText;

namespace
{
	// Three separate floats in x, y, z order, which is how the records here hold a vector.
	std::string V(float x, float y, float z) { return F(x) + F(y) + F(z); }
	// A collision filter record: version 1, custom preset, group, mask.
	std::string Filter(unsigned group, unsigned mask, unsigned version = 1)
	{
		return "u|Version=" + std::to_string(version) + "\nu|PresetId=4294967295\nu|Group=" + std::to_string(group) +
			   "\nu|Mask=" + std::to_string(mask) + "\n";
	}
	// A float ramp of one key, the value it reads everywhere.
	std::string FlatRamp(float v) { return Ramp({{0.f, v}, {1.f, v}}); }
} // namespace

TEST(ParticleMotionRecords, GravityOfEveryMinor)
{
	// Each pass writes just the fields that its minor stores. What an older minor lacks must come
	// out as the default, and the checks on v >= 1 spell out those defaults.
	for (unsigned v = 0; v <= 1; ++v)
	{
		SCOPED_TRACE(testing::Message() << "stored minor " << v);
		// Minor 0 ends after the vectors, so its curve text is empty and the force stays constant
		// over life.
		std::string const curve = v >= 1 ? Curve({{0.f, 0.f}, {1.f, 2.f}}) : "";
		oSTLoaded<oC3dParticleEffectorGravityPointSettings> point(
			Record("oC3dParticleEffectorGravityPointSettings", 116198126, v, F(-3.f) + V(1.f, 2.f, 3.f) + curve));
		ASSERT_TRUE(point.m_bLoaded);
		EXPECT_EQ(point.m_oSettings.m_fForceFactor, -3.f) << "the factor before the point";
		EXPECT_EQ(point.m_oSettings.m_v3PointPosition, oCVec3(1.f, 2.f, 3.f));
		// This value cannot tell the minors apart: the curve from 0 to 2 reads 1 at half life, and
		// 1 * -3 equals the constant -3.
		EXPECT_NEAR(point.m_oSettings.ForceAtLife(0.5f), v >= 1 ? -3.f : -3.f, 1e-5f) << (v >= 1 ? "curve 1 at half life" : "the constant curve");
		// The start does tell them apart: the stored curve reads 0 there and cancels the factor,
		// while minor 0 still gives the full -3.
		EXPECT_NEAR(point.m_oSettings.ForceAtLife(0.f), v >= 1 ? 0.f : -3.f, 1e-5f);

		oSTLoaded<oC3dParticleEffectorGravityAxisSettings> axis(
			Record("oC3dParticleEffectorGravityAxisSettings", 279389112, v, F(2.f) + V(0.f, 0.f, 1.f) + V(4.f, 5.f, 6.f) + curve));
		ASSERT_TRUE(axis.m_bLoaded);
		// Axis and point have the same shape in the record, so only their different values show a
		// swapped read order.
		EXPECT_EQ(axis.m_oSettings.m_v3Axis, oCVec3(0.f, 0.f, 1.f)) << "the axis before its point";
		EXPECT_EQ(axis.m_oSettings.m_v3AxisPosition, oCVec3(4.f, 5.f, 6.f));
		EXPECT_NEAR(axis.m_oSettings.ForceAtLife(0.f), v >= 1 ? 0.f : 2.f, 1e-5f);
	}
}

TEST(ParticleMotionRecords, ForceFieldOfEveryMinor)
{
	for (unsigned v = 0; v <= 3; ++v)
	{
		SCOPED_TRACE(testing::Message() << "stored minor " << v);
		// The force vector opens the record in all four minors, and minor 2 stores nothing after
		// it.
		std::string body = V(0.f, -9.8f, 0.f);
		if (v == 0)
			body += FlatRamp(5.f); // read and dropped
		// The dropped bool is written as true on purpose. A reader that took it for the later flag
		// would switch the flag on and fail the check below.
		if (v == 1)
			body += B(true); // read and dropped
		if (v == 3)
			body += B(true);
		oSTLoaded<oC3dParticleEffectorForceFieldSettings> l(Record("oC3dParticleEffectorForceFieldSettings", 79442187, v, body));
		ASSERT_TRUE(l.m_bLoaded);
		EXPECT_EQ(l.m_oSettings.GetForceDir(), oCVec3(0.f, -9.8f, 0.f));
		EXPECT_EQ(l.m_oSettings.m_bRelativeToEmitMatrix, v == 3) << "the dropped bool of minor 1 is not the flag";
	}
}

TEST(ParticleMotionRecords, RandomForceAndParentSpeedOfEveryMinor)
{
	for (unsigned v = 0; v <= 1; ++v)
	{
		SCOPED_TRACE(testing::Message() << "stored minor " << v);
		// Average time, force and bias are common to both minors, and minor 1 appends the rotation
		// speed and its bias. Without them both must read 0.
		std::string body = F(0.5f) + V(1.f, 2.f, 3.f) + V(-1.f, 0.5f, 0.f);
		if (v >= 1)
			body += F(4.f) + F(0.25f);
		oSTLoaded<oC3dParticleEffectorRandomForceSettings> l(Record("oC3dParticleEffectorRandomForceSettings", 143407326, v, body));
		ASSERT_TRUE(l.m_bLoaded);
		EXPECT_EQ(l.m_oSettings.m_fAverageTime, 0.5f);
		EXPECT_EQ(l.m_oSettings.m_v3Force, oCVec3(1.f, 2.f, 3.f));
		// The negative x is what makes this check useful, since the setter would not let -1
		// through.
		EXPECT_EQ(l.m_oSettings.m_v3ForceBias, oCVec3(-1.f, 0.5f, 0.f)) << "stored as read, without the setter's floor";
		EXPECT_EQ(l.m_oSettings.m_fRotationSpeed, v >= 1 ? 4.f : 0.f);
		EXPECT_EQ(l.m_oSettings.m_fRotationSpeedBias, v >= 1 ? 0.25f : 0.f);

		// Minor 0 of this record has no fields of its own, so its body is empty and the defaults
		// must hold: not added to the speed, with a factor of 1.
		oSTLoaded<oC3dParticleEffectorApplyParentSpeedSettings> parent(
			Record("oC3dParticleEffectorApplyParentSpeedSettings", 114445298, v, v >= 1 ? B(true) + F(0.5f) : ""));
		ASSERT_TRUE(parent.m_bLoaded);
		EXPECT_EQ(parent.m_oSettings.m_bAddToSpeed, v >= 1);
		EXPECT_EQ(parent.m_oSettings.m_fSpeedFactor, v >= 1 ? 0.5f : 1.f);
	}
}

TEST(ParticleMotionRecords, DampingOfEveryMinor)
{
	// The four layouts are: rate alone, rate then flags, flags then ramp, flags then curve. Minor
	// 1 is the only one with both the rate and the flags, so the two conditions on v overlap
	// there.
	for (unsigned v = 0; v <= 3; ++v)
	{
		SCOPED_TRACE(testing::Message() << "stored minor " << v);
		std::string body;
		if (v <= 1)
			body += F(3.f); // the former constant rate
		// The flags are stored in the order X, Y, Z. Only Y is on, so a flag read from the wrong
		// place changes the result.
		if (v >= 1)
			body += B(false) + B(true) + B(false);
		// The ramp runs from 0 to 6 so that its middle is 3, the same as the old constant rate.
		// One expected value then fits all minors at 0.5, and the check at 0 separates constant
		// from rising.
		if (v == 2)
			body += Ramp({{0.f, 0.f}, {1.f, 6.f}});
		if (v == 3)
			body += Curve({{0.f, 0.f}, {1.f, 6.f}});
		oSTLoaded<oC3dParticleEffectorDampingSettings> l(Record("oC3dParticleEffectorDampingSettings", 116200116, v, body));
		ASSERT_TRUE(l.m_bLoaded);
		EXPECT_NEAR(Y(l.m_oSettings.m_oForceOverTime, 0.5f), 3.f, 1e-4f);
		EXPECT_NEAR(Y(l.m_oSettings.m_oForceOverTime, 0.f), v <= 1 ? 3.f : 0.f, 1e-4f) << (v <= 1 ? "a constant curve" : "the ramp or curve");
		EXPECT_EQ(l.m_oSettings.m_bApplyX, v == 0) << "minor 0 stores no flags: all on";
		EXPECT_TRUE(l.m_oSettings.m_bApplyY);
		EXPECT_EQ(l.m_oSettings.m_bApplyZ, v == 0);
	}
}

TEST(ParticleMotionRecords, PhysicCollisionForcePositionAndNoiseOfEveryMinor)
{
	for (unsigned v = 0; v <= 1; ++v)
	{
		SCOPED_TRACE(testing::Message() << "stored minor " << v);
		// The bounce ratio is the only float of minor 0. Minor 1 adds the damping ratio and the
		// ray radius after it, and without them the defaults are 0 and 0.1.
		std::string body = F(0.75f);
		if (v >= 1)
			body += F(0.2f) + F(0.3f);
		oSTLoaded<oC3dParticleEffectorPhysicCollisionSettings> physic(
			Record("oC3dParticleEffectorPhysicCollisionSettings", 279453284, v, body + Filter(2, 6)));
		ASSERT_TRUE(physic.m_bLoaded);
		EXPECT_EQ(physic.m_oSettings.m_fBounceRatio, 0.75f);
		EXPECT_EQ(physic.m_oSettings.m_fBounceDampingRatio, v >= 1 ? 0.2f : 0.f);
		EXPECT_EQ(physic.m_oSettings.m_fRayCastRadius, v >= 1 ? 0.3f : 0.1f);
		// The mask proves that the fields before the filter were consumed exactly: one float too
		// many or too few would make the filter start in the wrong place.
		EXPECT_EQ(physic.m_oSettings.m_oColliderFilter.GetMask(), 6u) << "the filter comes last, always";

		oSTLoaded<oC3dParticleEffectorForcePositionSettings> pin(
			Record("oC3dParticleEffectorForcePositionSettings", 216731616, v, V(1.f, 2.f, 3.f) + (v >= 1 ? B(false) : "")));
		ASSERT_TRUE(pin.m_bLoaded);
		EXPECT_EQ(pin.m_oSettings.m_v3PointPosition, oCVec3(1.f, 2.f, 3.f));
		// Minor 1 stores false here, the opposite of the default, so the flag is seen to come from
		// the record.
		EXPECT_EQ(pin.m_oSettings.m_bHealWhileUpdated, v == 0) << "minor 0 keeps healing";

		// No active flag in the record: a loaded noise is active.
		oC3dParticleEffectorNoiseSettings& noise = oTestNewRecord<oC3dParticleEffectorNoiseSettings>();
		// The flag is cleared before loading, so that finding it set afterwards shows the load
		// itself did it.
		noise.m_bActive = false;
		ASSERT_TRUE(oTestLoadObject(noise, Record("oC3dParticleEffectorNoiseSettings", 283273114, v, v >= 1 ? F(0.5f) : "", false), false));
		EXPECT_EQ(noise.m_fFactor, v >= 1 ? 0.5f : 1.f);
		EXPECT_TRUE(noise.m_bActive);
		oISerializable::DestroyObject(&noise);
	}
}

TEST(ParticleMotionRecords, RecordsOfOneVersion)
{
	oSTLoaded<oC3dParticleEffectorForceSpeedNormSettings> norm(Record("oC3dParticleEffectorForceSpeedNormSettings", 114425299, 0, F(3.f)));
	ASSERT_TRUE(norm.m_bLoaded);
	EXPECT_EQ(norm.m_oSettings.m_fNorm, 3.f);
	// The orientation is stored as four floats with w last. (0, 0.6, 0, 0.8) has length 1, since
	// 0.36 + 0.64 = 1.
	oSTLoaded<oC3dParticleEffectorCollisionPlaneSettings> plane(
		Record("oC3dParticleEffectorCollisionPlaneSettings", 136130734, 0, V(0.f, 1.f, 0.f) + F(0.f) + F(0.6f) + F(0.f) + F(0.8f)));
	ASSERT_TRUE(plane.m_bLoaded);
	EXPECT_EQ(plane.m_oSettings.m_v3Position, oCVec3(0.f, 1.f, 0.f)) << "the point before the orientation";
	EXPECT_EQ(plane.m_oSettings.m_qOrientation.m_fY, 0.6f);
	// The signed 2 is the zone kind, here the cylinder. Of the two floats after it the second, 3,
	// is the half height, and the closing 7 is the force, which belongs to the settings and not to
	// the extent.
	oSTLoaded<oC3dParticleEffectorConstraintZoneSettings> zone(Record(
		"oC3dParticleEffectorConstraintZoneSettings", 114622440, 0, "u|(null)=2\ni|(null)=2\nf|(null)=0.5\nf|(null)=3\n" + F(7.f)));
	ASSERT_TRUE(zone.m_bLoaded);
	EXPECT_EQ(zone.m_oSettings.m_oExtent.GetKind(), int32_t(oSExtent::Cylinder));
	EXPECT_EQ(zone.m_oSettings.m_oExtent.m_fCylinderHalfHeight, 3.f);
	EXPECT_EQ(zone.m_oSettings.GetForce(), 7.f) << "kept, though no update reads it";
	oC3dParticleEffectorWindSettings& wind = oTestNewRecord<oC3dParticleEffectorWindSettings>();
	ASSERT_TRUE(oTestLoadObject(wind, Record("oC3dParticleEffectorWindSettings", 295095128, 0, F(0.25f), false), false));
	EXPECT_EQ(wind.m_fFactor, 0.25f);
	oISerializable::DestroyObject(&wind);
}

TEST(ParticleMotionRecords, EveryClassRoundTripsThroughBothFormats)
{
	// Each class with fields away from their defaults; written, read into a
	// fresh record and written again, the text must not change.
	struct oSCase
	{
		// Objects are made from the metaclass alone, so the loop handles them as oISerializable.
		// Each tweak casts to its own settings type, and that type must match the class in the
		// same entry or the cast is invalid.
		oIMetaClass const* m_pClass;
		std::function<void(oISerializable&)> m_oTweak;
	};
	// For a class whose entry sets no field of its own, switching the effector off is the change
	// that has to survive the trip.
	auto off = [](oISerializable& o) { static_cast<oI3dParticleEffectorSetting&>(o).m_bActive = false; };
	std::vector<oSCase> const cases = {
		{oCTRegisterClass<oC3dParticleEffectorGravityPointSettings>::MetaClass(),
			[](oISerializable& o) {
				auto& s = static_cast<oC3dParticleEffectorGravityPointSettings&>(o);
				s.m_v3PointPosition = oCVec3(1.f, 2.f, 3.f);
				s.m_fForceFactor = -2.f;
				// The curve is changed as well as the numbers. A field left at its default would
				// look right in the text even if the load skipped it.
				s.m_oForceOverTime.Parable();
			}},
		{oCTRegisterClass<oC3dParticleEffectorGravityAxisSettings>::MetaClass(),
			[](oISerializable& o) {
				auto& s = static_cast<oC3dParticleEffectorGravityAxisSettings&>(o);
				s.m_v3Axis = oCVec3(0.f, 0.f, 2.f);
				s.m_v3AxisPosition = oCVec3(1.f, 0.f, 0.f);
				s.m_oForceOverTime.Linear();
			}},
		{oCTRegisterClass<oC3dParticleEffectorForceFieldSettings>::MetaClass(),
			[](oISerializable& o) {
				auto& s = static_cast<oC3dParticleEffectorForceFieldSettings&>(o);
				s.UiSetForceDir(oCVec3(0.f, -9.8f, 1.f));
				s.m_bRelativeToEmitMatrix = true;
			}},
		{oCTRegisterClass<oC3dParticleEffectorRandomForceSettings>::MetaClass(),
			[](oISerializable& o) {
				auto& s = static_cast<oC3dParticleEffectorRandomForceSettings&>(o);
				s.m_fAverageTime = 0.5f;
				s.m_v3Force = oCVec3(1.f, 2.f, 3.f);
				s._UiSetForceBias(oCVec3(0.5f, 0.f, 2.f));
				s.m_fRotationSpeed = 1.f;
				s.m_fRotationSpeedBias = 0.5f;
			}},
		{oCTRegisterClass<oC3dParticleEffectorDampingSettings>::MetaClass(),
			[](oISerializable& o) {
				auto& s = static_cast<oC3dParticleEffectorDampingSettings&>(o);
				s.m_oForceOverTime.LinearInv();
				s.m_bApplyY = false;
			}},
		{oCTRegisterClass<oC3dParticleEffectorForceSpeedNormSettings>::MetaClass(),
			[](oISerializable& o) { static_cast<oC3dParticleEffectorForceSpeedNormSettings&>(o).m_fNorm = 4.f; }},
		{oCTRegisterClass<oC3dParticleEffectorApplyParentSpeedSettings>::MetaClass(),
			[](oISerializable& o) {
				auto& s = static_cast<oC3dParticleEffectorApplyParentSpeedSettings&>(o);
				s.m_bAddToSpeed = true;
				s.m_fSpeedFactor = 0.5f;
			}},
		{oCTRegisterClass<oC3dParticleEffectorCollisionPlaneSettings>::MetaClass(),
			[](oISerializable& o) {
				auto& s = static_cast<oC3dParticleEffectorCollisionPlaneSettings&>(o);
				s.m_v3Position = oCVec3(0.f, 1.f, 0.f);
				// A unit quaternion again, with its two non-zero parts different so that swapped
				// components would show in the text.
				s.m_qOrientation = oCQuaternion(0.f, 0.6f, 0.f, 0.8f);
			}},
		{oCTRegisterClass<oC3dParticleEffectorConstraintZoneSettings>::MetaClass(),
			[](oISerializable& o) {
				auto& s = static_cast<oC3dParticleEffectorConstraintZoneSettings&>(o);
				// The box form of the extent is covered here, the cylinder by the typed record in
				// RecordsOfOneVersion.
				s.m_oExtent.SetBox(oCVec3(1.f, 2.f, 3.f));
				s.UiSetForce(2.f);
			}},
		{oCTRegisterClass<oC3dParticleEffectorPhysicCollisionSettings>::MetaClass(),
			[](oISerializable& o) {
				auto& s = static_cast<oC3dParticleEffectorPhysicCollisionSettings&>(o);
				s.m_fBounceRatio = 0.8f;
				s.m_fBounceDampingRatio = 0.1f;
				s.m_fRayCastRadius = 0.05f;
				s.m_oColliderFilter.Set(1, 0xFF);
			}},
		{oCTRegisterClass<oC3dParticleEffectorForcePositionSettings>::MetaClass(),
			[](oISerializable& o) {
				auto& s = static_cast<oC3dParticleEffectorForcePositionSettings&>(o);
				s.m_v3PointPosition = oCVec3(0.f, 5.f, 0.f);
				s.m_bHealWhileUpdated = false;
			}},
		{oCTRegisterClass<oC3dParticleEffectorMoveToOriginSettings>::MetaClass(), off},
		{oCTRegisterClass<oC3dParticleEffectorNoiseSettings>::MetaClass(),
			[](oISerializable& o) { static_cast<oC3dParticleEffectorNoiseSettings&>(o).m_fFactor = 0.5f; }},
		{oCTRegisterClass<oC3dParticleEffectorWindSettings>::MetaClass(),
			[](oISerializable& o) { static_cast<oC3dParticleEffectorWindSettings&>(o).m_fFactor = 3.f; }},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_pClass->GetName().GetPtr());
		oISerializable& original = *oISerializable::CreateObjectOfClass(*c.m_pClass);
		c.m_oTweak(original);
		// This text is the reference for both formats. The binary copy is also saved as text
		// before comparing, so one comparison shows that both formats carry the same fields.
		std::string const text = oTestSaveObject(original, false);
		for (bool binary : {false, true})
		{
			// Each format loads into a new object, so nothing from the text pass can hide a field
			// that the binary pass loses.
			oISerializable& back = *oISerializable::CreateObjectOfClass(*c.m_pClass);
			ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(original, binary), binary)) << (binary ? "binary" : "text");
			EXPECT_EQ(oTestSaveObject(back, false), text) << (binary ? "binary" : "text");
			oISerializable::DestroyObject(&back);
		}
		// Objects created through the metaclass belong to the test and are destroyed by hand, the
		// copies inside the inner loop and the original after both formats.
		oISerializable::DestroyObject(&original);
	}
}

TEST(ParticleMotionRecords, BadRecordsAreRefused)
{
	struct oSText
	{
		char const* m_szWhy;
		oIMetaClass const* m_pClass;
		// The damaged records differ in where reading stops: inside a field that is only dropped,
		// on a value that is not finite, on an unknown kind, or inside the nested filter after the
		// settings' own floats were read. The last sort leaves the most already read when the
		// refusal comes.
		std::string m_sText;
		bool m_bReported; // newer data is refused by the reader before the record
	} const cases[] = {
		{"a force field of minor 0 cut inside its dropped ramp", oCTRegisterClass<oC3dParticleEffectorForceFieldSettings>::MetaClass(),
			Record("oC3dParticleEffectorForceFieldSettings", 79442187, 0, V(0.f, 1.f, 0.f) + U(0) + F(0.f)), true},
		{"a damping of a newer minor", oCTRegisterClass<oC3dParticleEffectorDampingSettings>::MetaClass(),
			Record("oC3dParticleEffectorDampingSettings", 116200116, 4, B(true) + B(true) + B(true)), false},
		{"a gravity factor that is not a number", oCTRegisterClass<oC3dParticleEffectorGravityPointSettings>::MetaClass(),
			Record("oC3dParticleEffectorGravityPointSettings", 116198126, 0, "f|(null)=nan\n" + V(0.f, 0.f, 0.f)), true},
		{"a zone of an unknown kind", oCTRegisterClass<oC3dParticleEffectorConstraintZoneSettings>::MetaClass(),
			Record("oC3dParticleEffectorConstraintZoneSettings", 114622440, 0, "u|(null)=2\ni|(null)=7\n" + V(1.f, 1.f, 1.f) + F(0.f)), true},
		{"a filter of a newer version", oCTRegisterClass<oC3dParticleEffectorPhysicCollisionSettings>::MetaClass(),
			Record("oC3dParticleEffectorPhysicCollisionSettings", 279453284, 1, F(0.5f) + F(0.f) + F(0.1f) + Filter(1, 1, 9)), true},
		{"a filter cut short", oCTRegisterClass<oC3dParticleEffectorPhysicCollisionSettings>::MetaClass(),
			Record("oC3dParticleEffectorPhysicCollisionSettings", 279453284, 1, F(0.5f) + F(0.f) + F(0.1f) + "u|Version=1\n"), true},
		{"a noise factor that is not a number", oCTRegisterClass<oC3dParticleEffectorNoiseSettings>::MetaClass(),
			Record("oC3dParticleEffectorNoiseSettings", 283273114, 1, "f|(null)=inf\n", false), true},
	};
	for (oSText const& c : cases)
	{
		// Two objects of the same class are made, and only the first meets the bad record. The
		// second is the measure of an untouched state.
		oISerializable& settings = *oISerializable::CreateObjectOfClass(*c.m_pClass);
		oISerializable& fresh = *oISerializable::CreateObjectOfClass(*c.m_pClass);
		// The capture surrounds the load alone, so the reports hold only its output. It has to be
		// ended in each pass, because the test library allows one stderr capture at a time.
		testing::internal::CaptureStderr();
		// A plain expectation lets the pass go on after a failure, so the capture is still ended
		// and both objects are destroyed.
		EXPECT_FALSE(oTestLoadObject(settings, c.m_sText, false)) << c.m_szWhy;
		std::string const reports = testing::internal::GetCapturedStderr();
		// Only the refusal is checked for the newer minor. The wording is compared just for the
		// cases where the record itself reports the failure.
		if (c.m_bReported)
		{
			EXPECT_NE(reports.find("cannot be read"), std::string::npos) << c.m_szWhy << ": a clear error";
		}
		// Comparing saved texts covers every stored field at once. A force field that kept its
		// vector (0, 1, 0) from the cut record, for example, would differ from the fresh one.
		EXPECT_EQ(oTestSaveObject(settings, false), oTestSaveObject(fresh, false)) << c.m_szWhy << ": nothing half read stays";
		oISerializable::DestroyObject(&settings);
		oISerializable::DestroyObject(&fresh);
	}
}
