// The stored records of the particle effectors: every stored minor version
// of the versioned settings, typed field after field from the order each
// version stores, every settings class through both object formats, and
// records that are corrupt, newer or not numbers refused, nothing half
// read left behind.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ParticleRecordText.h"
#include "ParticleTestSupport.h"
#include "Render/Particles/oParticleColorEffectors.h"
#include "Render/Particles/oParticleFadeEffectors.h"
#include "Render/Particles/oParticleOrientEffectors.h"
#include "Render/Particles/oParticleSizeEffectors.h"
#include "Render/Particles/oParticleSubImageEffectors.h"
#include "Support/TestSerialization.h"

using namespace oParticleRecordText;

// Loads hand-built text records into the particle effectors' settings classes and checks what the
// fields hold afterwards. The tests of stored minors build a body from the field helpers, wrap it
// with Record under a class name, an id and a minor, and load it through oSTLoaded, so the order
// of the concatenation is the stored order under test. The round trip starts from live objects
// instead and compares their saved text. The last test feeds in damaged records and compares the
// refused object with an untouched one. Ids and field order stand for data already stored, so they
// must not be adapted to a changed reader.
TEST(ParticleEffectorRecords, AlphaRampOfEveryMinor)
{
	for (unsigned v = 0; v <= 3; ++v)
	{
		SCOPED_TRACE(testing::Message() << "stored minor " << v);
		// Minors 0 to 2 store a float ramp, minor 3 a curve. Both get the same two keys, so one
		// expectation serves all four: halfway between 0.2 and 0.8 is 0.5.
		std::string body = v <= 2 ? Ramp({{0.f, 0.2f}, {1.f, 0.8f}}) : Curve({{0.f, 0.2f}, {1.f, 0.8f}});
		if (v >= 1)
			body += B(false) + U(2) + U(4) + B(true); // the flag twice: the second one counts
		oSTLoaded<oC3dParticleEffectorAlphaRampSettings> l(Record("oC3dParticleEffectorAlphaRampSettings", 156240222, v, body));
		ASSERT_TRUE(l.m_bLoaded);
		EXPECT_NEAR(l.m_oSettings.GetAlphaAtLife(0.5f), 0.5f, 1e-5f) << (v <= 2 ? "a float ramp turned into a curve" : "the curve");
		// The body stores false and later true, so a reader that kept the first flag fails here
		// from minor 1 on. Minor 0 ends after its ramp and leaves the flag off and the ratio at
		// (0, 0).
		EXPECT_EQ(l.m_oSettings.m_bUseRampFactor, v >= 1);
		EXPECT_EQ(l.m_oSettings.m_oRampFactorRatio, v >= 1 ? oCUInt2(2, 4) : oCUInt2(0, 0));
		EXPECT_EQ(l.m_oSettings.m_oRampFactorRange, oCFloatInterval(0.f, 1.f)) << "never stored";
	}
}

TEST(ParticleEffectorRecords, SizeRampOfEveryMinor)
{
	for (unsigned v = 0; v <= 3; ++v)
	{
		SCOPED_TRACE(testing::Message() << "stored minor " << v);
		std::string body;
		// Up to minor 2 each version appends to the one before: the size ramp, then the height
		// ratio, then the flag with the height ramp. Minor 3 turns both ramps into curves and
		// moves the flag to the very end, so it needs a body of its own.
		if (v <= 2)
		{
			body = Ramp({{0.f, 0.f}, {1.f, 2.f}});
			if (v >= 1)
				body += F(0.5f);
			// A height ramp of 3 at both ends reads 3 at half life, where the size ramp reads 1,
			// so the two cannot be taken for each other.
			if (v == 2)
				body += B(true) + Ramp({{0.f, 3.f}, {1.f, 3.f}}); // the flag before the height ramp
		}
		else
			body = Curve({{0.f, 0.f}, {1.f, 2.f}}) + F(0.5f) + Curve({{0.f, 3.f}, {1.f, 3.f}}) + B(true); // ... after the curve
		oSTLoaded<oC3dParticleEffectorSizeRampSettings> l(Record("oC3dParticleEffectorSizeRampSettings", 79641475, v, body));
		ASSERT_TRUE(l.m_bLoaded);
		EXPECT_NEAR(l.m_oSettings.GetSizeAtLife(0.5f), 1.f, 1e-5f);
		// The stored 0.5 differs from the 1 that a minor 0 record leaves in place, which shows
		// that the ratio was really read.
		EXPECT_EQ(l.m_oSettings.m_fYSizeRatio, v >= 1 ? 0.5f : 1.f);
		EXPECT_EQ(l.m_oSettings.m_bUseYSizeCurve, v >= 2);
		EXPECT_NEAR(l.m_oSettings.GetYSizeAtLife(0.5f), v >= 2 ? 3.f : 0.f, 1e-5f) << "minors 0 and 1: an empty height curve";
	}
}

TEST(ParticleEffectorRecords, OrientationsOfEveryMinor)
{
	// A quaternion of unit length, 0.36 + 0.64 = 1, stored as x, y, z, w. The checks below compare
	// exactly, so the components must come back unaltered.
	std::string const q = F(0.f) + F(0.6f) + F(0.f) + F(0.8f);
	for (unsigned v = 0; v <= 3; ++v)
	{
		SCOPED_TRACE(testing::Message() << "forced orientation, stored minor " << v);
		std::string body = q;
		// Minor 2 stores the bare quaternion again, just like minor 0. The flag exists in minor 1,
		// disappears, and returns in minor 3, so a reader that tests for "1 or later" would go
		// wrong at minor 2.
		if (v == 1)
			body += B(true); // read and dropped
		if (v == 3)
			body += B(true);
		oSTLoaded<oC3dParticleEffectorForceOrientSettings> l(Record("oC3dParticleEffectorForceOrientSettings", 136803776, v, body));
		ASSERT_TRUE(l.m_bLoaded);
		EXPECT_EQ(l.m_oSettings.GetOrientation().m_fY, 0.6f);
		EXPECT_EQ(l.m_oSettings.GetOrientation().m_fW, 0.8f);
		// The flag stored by minor 1 is true as well, so this also fails if that value reaches the
		// field instead of being dropped.
		EXPECT_EQ(l.m_oSettings.m_bOnStartOnly, v == 3);
	}
	// The three minimum angles come before the three maximum ones. Six different values make a
	// swapped component or bound visible.
	oSTLoaded<oC3dParticleEffectorRandomOrientSettings> random(Record("oC3dParticleEffectorRandomOrientSettings", 198072455, 0,
		F(0.1f) + F(0.2f) + F(0.3f) + F(1.f) + F(2.f) + F(3.f)));
	ASSERT_TRUE(random.m_bLoaded);
	EXPECT_EQ(random.m_oSettings.m_v3AngleMin, oCVec3(0.1f, 0.2f, 0.3f));
	EXPECT_EQ(random.m_oSettings.m_v3AngleMax, oCVec3(1.f, 2.f, 3.f));
	EXPECT_TRUE(random.m_oSettings.m_bOnStartOnly) << "minor 0 keeps only-at-start";
	// The body holds the speed ratio and then the width, nothing more; m_bStaticSize is not in it
	// and has to stay false.
	oSTLoaded<oC3dParticleEffectorOrientWithSpeedSettings> speed(
		Record("oC3dParticleEffectorOrientWithSpeedSettings", 101923403, 0, F(2.f) + F(0.25f)));
	ASSERT_TRUE(speed.m_bLoaded);
	EXPECT_EQ(speed.m_oSettings.m_fSpeedRatio, 2.f);
	EXPECT_EQ(speed.m_oSettings.m_fWidth, 0.25f);
	EXPECT_FALSE(speed.m_oSettings.m_bStaticSize);
}

TEST(ParticleEffectorRecords, SubImageOfEveryMinorAndUvRampOfMinorZero)
{
	for (unsigned v = 0; v <= 3; ++v)
	{
		SCOPED_TRACE(testing::Message() << "stored minor " << v);
		std::string body = v <= 2 ? Ramp({{0.f, 0.f}, {1.f, 15.f}}) : Curve({{0.f, 0.f}, {1.f, 15.f}});
		// The ratio goes in front of what minor 1 already had, not behind it. Minor 1 is ramp,
		// float, 2, 6, flag; minor 2 is ramp, 1, 3, float, 2, 6, flag.
		if (v >= 2)
			body += U(1) + U(3); // the ratio
		if (v >= 1)
			body += F(0.f) + U(2) + U(6) + B(true); // a dropped float, the range, the flag
		oSTLoaded<oC3dParticleEffectorSubImageIndexSettings> l(Record("oC3dParticleEffectorSubImageIndexSettings", 156241222, v, body));
		ASSERT_TRUE(l.m_bLoaded);
		// Halfway from 0 to 15 is 7.5: the index comes back as the curve gives it, not rounded to
		// a whole picture.
		EXPECT_NEAR(l.m_oSettings.GetIndexAtLife(0.5f), 7.5f, 1e-4f);
		EXPECT_EQ(l.m_oSettings.m_oFixedPicRatio, v >= 2 ? oCUInt2(1, 3) : oCUInt2(0, 0));
		// A minor 0 record has no range, so the (0, 7) of a new record remains.
		EXPECT_EQ(l.m_oSettings.m_oFixedPicRange, v >= 1 ? oCUInt2(2, 6) : oCUInt2(0, 7));
		EXPECT_EQ(l.m_oSettings.m_bFixedPicIndex, v >= 1);
	}
	// The second ramp has a single key and so holds 2 over the whole life, while the first gives
	// 0.5 at half life. The different results tell U from V.
	oSTLoaded<oC3dParticleEffectorUvRampSettings> uv(Record("oC3dParticleEffectorUvRampSettings", 283273155, 0,
		Ramp({{0.f, 0.f}, {1.f, 1.f}}) + Ramp({{0.f, 2.f}}) + F(0.25f) + F(0.5f) + B(true)));
	ASSERT_TRUE(uv.m_bLoaded);
	EXPECT_NEAR(uv.m_oSettings.GetUvAtLife(0.5f).m_fX, 0.5f, 1e-5f) << "U from the first ramp";
	EXPECT_NEAR(uv.m_oSettings.GetUvAtLife(0.5f).m_fY, 2.f, 1e-5f) << "V from the second";
	EXPECT_EQ(uv.m_oSettings.m_oRandomOffset, oCFloatInterval(0.25f, 0.5f));
	EXPECT_TRUE(uv.m_oSettings.m_bRandomOffset);
}

TEST(ParticleEffectorRecords, EveryClassRoundTripsThroughBothFormats)
{
	// Each class with fields away from their defaults; written, read into a
	// fresh record and written again, the text must not change.
	struct oSCase
	{
		// The tweak uses static_cast, which checks nothing at run time, so the class in an entry's
		// cast must be the class of its meta class or, as for the parent colour, a base of it.
		oIMetaClass const* m_pClass;
		std::function<void(oISerializable&)> m_oTweak;
	};
	std::vector<oSCase> const cases = {
		{oCTRegisterClass<oC3dParticleEffectorColorRampSettings>::MetaClass(),
			[](oISerializable& o) { static_cast<oC3dParticleEffectorColorRampSettings&>(o).m_oColorOverTime.SetOrInsertAt(0.5f, oCColor(0.f, 1.f, 0.f, 1.f)); }},
		{oCTRegisterClass<oC3dParticleEffectorColorConstantSettings>::MetaClass(),
			[](oISerializable& o) { static_cast<oC3dParticleEffectorColorConstantSettings&>(o).m_oColor = oCColor(0.1f, 0.2f, 0.3f, 0.4f); }},
		{oCTRegisterClass<oC3dParticleEffectorApplyParentColorSettings>::MetaClass(),
			[](oISerializable& o) { static_cast<oI3dParticleEffectorSetting&>(o).m_bActive = false; }},
		{oCTRegisterClass<oC3dParticleEffectorAlphaRampSettings>::MetaClass(),
			[](oISerializable& o) {
				auto& s = static_cast<oC3dParticleEffectorAlphaRampSettings&>(o);
				s.m_oAlphaOverTime.LinearInv();
				s.m_bUseRampFactor = true;
				s.m_oRampFactorRatio = oCUInt2(3, 7);
			}},
		{oCTRegisterClass<oC3dParticleEffectorFadeWithLifeSettings>::MetaClass(), [](oISerializable&) {}},
		{oCTRegisterClass<oC3dParticleEffectorFadeNearCamSettings>::MetaClass(),
			[](oISerializable& o) { static_cast<oC3dParticleEffectorFadeNearCamSettings&>(o).m_oFadeInterval = oCFloatInterval(0.5f, 4.f); }},
		{oCTRegisterClass<oC3dParticleEffectorSizeRampSettings>::MetaClass(),
			[](oISerializable& o) {
				auto& s = static_cast<oC3dParticleEffectorSizeRampSettings&>(o);
				s.m_oSizeOverTime.Parable();
				s.m_fYSizeRatio = 0.75f;
				s.m_bUseYSizeCurve = true;
				s.m_oYSizeOverTime.Linear();
			}},
		{oCTRegisterClass<oC3dParticleEffectorSizeConstantSettings>::MetaClass(),
			[](oISerializable& o) { static_cast<oC3dParticleEffectorSizeConstantSettings&>(o).m_fSize = 2.5f; }},
		{oCTRegisterClass<oC3dParticleEffectorForceOrientSettings>::MetaClass(),
			[](oISerializable& o) {
				auto& s = static_cast<oC3dParticleEffectorForceOrientSettings&>(o);
				s.UiSetOrientation(oCQuaternion(0.f, 0.6f, 0.f, 0.8f));
				s.m_bOnStartOnly = true;
			}},
		{oCTRegisterClass<oC3dParticleEffectorRandomOrientSettings>::MetaClass(),
			[](oISerializable& o) {
				auto& s = static_cast<oC3dParticleEffectorRandomOrientSettings&>(o);
				s.m_v3AngleMax = oCVec3(1.f, 2.f, 3.f);
				// False is the telling value here: a minor 0 record, which does not store this
				// flag, loads with it true.
				s.m_bOnStartOnly = false;
			}},
		{oCTRegisterClass<oC3dParticleEffectorOrientWithSpeedSettings>::MetaClass(),
			[](oISerializable& o) {
				auto& s = static_cast<oC3dParticleEffectorOrientWithSpeedSettings&>(o);
				s.m_fSpeedRatio = 0.5f;
				s.m_bStaticSize = true;
			}},
		{oCTRegisterClass<oC3dParticleEffectorSelfRotateSettings>::MetaClass(),
			[](oISerializable& o) { static_cast<oC3dParticleEffectorSelfRotateSettings&>(o).UiSetAcceleration(1.5f); }},
		{oCTRegisterClass<oC3dParticleEffectorSubImageIndexSettings>::MetaClass(),
			[](oISerializable& o) {
				auto& s = static_cast<oC3dParticleEffectorSubImageIndexSettings&>(o);
				s.m_bFixedPicIndex = true;
				s.m_oFixedPicRatio = oCUInt2(1, 2);
				s.m_oFixedPicRange = oCUInt2(3, 9);
			}},
		{oCTRegisterClass<oC3dParticleEffectorUvRampSettings>::MetaClass(),
			[](oISerializable& o) {
				auto& s = static_cast<oC3dParticleEffectorUvRampSettings&>(o);
				s.m_oVOverTime.Sigmoide();
				// A negative lower bound, so the sign has to survive both formats too.
				s.m_oRandomOffset = oCFloatInterval(-0.5f, 0.5f);
				s.m_bRandomOffset = true;
			}},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_pClass->GetName().GetPtr());
		oISerializable& original = *oISerializable::CreateObjectOfClass(*c.m_pClass);
		c.m_oTweak(original);
		// The text form is the reference for both passes. The binary copy is also saved as text
		// below, so a difference shows up in readable fields.
		std::string const text = oTestSaveObject(original, false);
		for (bool binary : {false, true})
		{
			// A new object for each format; otherwise values left by the text pass could hide a
			// field that the binary pass failed to read.
			oISerializable& back = *oISerializable::CreateObjectOfClass(*c.m_pClass);
			ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(original, binary), binary)) << (binary ? "binary" : "text");
			EXPECT_EQ(oTestSaveObject(back, false), text) << (binary ? "binary" : "text");
			oISerializable::DestroyObject(&back);
		}
		oISerializable::DestroyObject(&original);
	}
}

TEST(ParticleEffectorRecords, BadRecordsAreRefused)
{
	// Class name and id are fixed and only body and minor vary. The newer-minor case uses the good
	// body, so its minor of 4 is the one thing that can get it refused.
	auto alpha = [](std::string const& body, unsigned minor) {
		return Record("oC3dParticleEffectorAlphaRampSettings", 156240222, minor, body);
	};
	std::string const good = Curve({{0.f, 1.f}, {1.f, 0.f}}) + B(true) + U(1) + U(2) + B(true);
	// Stops after the first number of the ratio. The second number and the last flag are missing,
	// so the data runs out after a complete curve and a flag have been read.
	std::string const truncated = Curve({{0.f, 1.f}, {1.f, 0.f}}) + B(true) + U(1);
	std::string nan = good;
	// Swaps the first float stored as 0 for a NaN. The 11 is the length of the searched line
	// including its newline, and the search text has to match what the helpers write: if it is not
	// found, replace throws std::out_of_range.
	nan.replace(nan.find("f|(null)=0\n"), 11, "f|(null)=nan\n");
	struct oSText
	{
		char const* m_szWhy;
		// Chooses the object to load into below, so it has to agree with the class named inside
		// the record text.
		char const* m_szClass;
		std::string m_sText;
		bool m_bReported; // newer data is refused by the reader before the record
	} const cases[] = {
		{"a record cut short", "alpha", alpha(truncated, 3), true},
		{"a newer minor version", "alpha", alpha(good, 4), false},
		{"a curve point that is not a number", "alpha", alpha(nan, 3), true},
		{"a colour that is not a number",
			"constant", Record("oC3dParticleEffectorColorConstantSettings", 136144772, 0, F(1.f) + "f|(null)=nan\n" + F(0.f) + F(1.f)), true},
		{"a fade band that is not a number",
			"near", Record("oC3dParticleEffectorFadeNearCamSettings", 202770253, 0, F(1.f) + "f|(null)=inf\n"), true},
	};
	for (oSText const& c : cases)
	{
		// As a std::string, == compares the characters; on the plain pointers it would compare
		// addresses.
		std::string const cls = c.m_szClass;
		auto make = [&]() -> oISerializable& {
			if (cls == "alpha")
				return oTestNewRecord<oC3dParticleEffectorAlphaRampSettings>();
			if (cls == "constant")
				return oTestNewRecord<oC3dParticleEffectorColorConstantSettings>();
			return oTestNewRecord<oC3dParticleEffectorFadeNearCamSettings>();
		};
		oISerializable& settings = make();
		// Never loaded, so its saved text shows what a new record of the class holds.
		oISerializable& fresh = make();
		// The capture spans the load alone, so the search below sees only what the refusal
		// printed.
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(settings, c.m_sText, false)) << c.m_szWhy;
		std::string const reports = testing::internal::GetCapturedStderr();
		if (c.m_bReported)
		{
			EXPECT_NE(reports.find("effector"), std::string::npos) << c.m_szWhy << ": a clear error";
		}
		// Comparing the saved text covers the stored fields in one go. Some values can be read
		// before the fault is met, such as the red of the colour or the lower bound of the fade
		// band, and none of them may remain.
		EXPECT_EQ(oTestSaveObject(settings, false), oTestSaveObject(fresh, false)) << c.m_szWhy << ": nothing half read stays";
		oISerializable::DestroyObject(&settings);
		oISerializable::DestroyObject(&fresh);
	}
	// The good record loads, to show the damage is what is refused.
	oSTLoaded<oC3dParticleEffectorAlphaRampSettings> l(alpha(good, 3));
	EXPECT_TRUE(l.m_bLoaded);
	EXPECT_TRUE(l.m_oSettings.m_bActive);
}
