// The game's render settings: their registration and defaults, their stored
// forms at every version (typed here in both object formats), refused data,
// blending and the game render settings' check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Basis/oGameAtom.h"
#include "Basis/oGameReport.h"
#include "Serialization/oSerializer.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Tarn/Render/oK7RenderSettings.h"

namespace
{
	// A bare leaf with no state of its own. GameCheckReportsFactorsAboveAHalf passes its address
	// to the check and expects the same address back from each report entry.
	class oCK7SettingsTestAtom : public oIGameLeaf
	{
		oREFLECTED_VIRTUAL_CLASS(oCK7SettingsTestAtom, oIGameLeaf, 0x7E5A0101)
	public:
		oCK7SettingsTestAtom() = default;
	};

	// Copies the bytes rather than casting the pointer, which would break the aliasing rules. 1.f
	// gives 0x3F800000. The binary form stores floats through this, and the π/2 default is
	// compared with it bit for bit.
	uint32_t oBits(float f)
	{
		uint32_t u = 0;
		std::memcpy(&u, &f, 4);
		return u;
	}

	// A settings object as a file of the given class version: the base's
	// two flags (both on) and the float fields, typed by each format's
	// rules (see RenderPipelineSettings.cpp of the render tests): the text
	// form line by line; the binary one little-endian with the version word
	// 16, no flags, the class table and the object as counted blocks.
	struct oSStoredSettings
	{
		// Written into both class tables, so it must match the registered name, as m_uId must
		// match the registered id.
		char const* m_szClass;
		uint32_t m_uId;
		// The major version is fixed at 1 in both forms, so 2 here means class version 1.2.
		unsigned m_uMinor;
		// Neither form writes a field name or a field count, so a value's position alone decides
		// which member it lands in. The list has to follow the stored order of version m_uMinor
		// exactly.
		std::vector<float> m_afFields;

		std::string Text() const
		{
			// The settings class is listed first here, as Class0, and its base classes follow;
			// Binary() lists them the other way round. The number after "<" is the parent's id,
			// and oISerializable has none.
			std::string t = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n*Class0=" + std::string(m_szClass) + "[" + std::to_string(m_uId) +
							"](1." + std::to_string(m_uMinor) +
							")<[256747207]\n*Class1=oIRenderPipelineSettings[256747207](1.2)<[1941868]\n*Class2=oISerializable[1941868](1.0)\n"
							"*Objects=0\nObject=C0\n{\nb|=1\nb|=1\n";
			for (float f : m_afFields)
			{
				char line[64];
				// Nine significant digits are enough to bring any float back unchanged: 0.1f is
				// written as 0.100000001 and reads as 0.1f again. With fewer digits the exact
				// comparisons in the tests could fail for the text form alone.
				std::snprintf(line, sizeof(line), "f|=%.9g\n", double(f));
				t += line;
			}
			return t + "}\n";
		}
		std::string Binary() const
		{
			std::string b;
			// Shifts the bytes out lowest first, so the result is little-endian whatever the
			// host's own order: 16 becomes 10 00 00 00 in hex.
			auto u32 = [&b](uint32_t v) {
				for (int i = 0; i < 4; ++i)
					b.push_back(char((v >> (8 * i)) & 0xFF));
			};
			// The length goes first and the bytes follow without a terminating zero.
			auto str = [&](std::string const& s) {
				u32(uint32_t(s.size()));
				b += s;
			};
			u32(16);
			u32(0);
			u32(oISerializer::ms_uBeginBlock);
			u32(3);
			// Base classes come first, so the settings class has index 2 here where the text form
			// has it at 0. 0xFFFFFFFF stands in the parent column of the root class, which has no
			// parent id to give.
			struct
			{
				char const* m_szName;
				uint32_t m_uId, m_uMinor, m_uSuper;
			} const classes[3] = {{"oISerializable", 1941868, 0, 0xFFFFFFFFu}, {"oIRenderPipelineSettings", 256747207, 2, 1941868},
				{m_szClass, m_uId, m_uMinor, 256747207}};
			for (auto const& c : classes)
			{
				str(c.m_szName);
				u32(c.m_uId);
				// The major version, then the minor: the same pair the text form writes as
				// "(1.2)".
				u32(1);
				u32(c.m_uMinor);
				u32(c.m_uSuper);
			}
			u32(oISerializer::ms_uEndBlock);
			u32(oISerializer::ms_uBeginBlock);
			u32(0);
			u32(oISerializer::ms_uEndBlock);
			u32(oISerializer::ms_uBeginBlock);
			u32(2);
			// The two base flags take one byte each, not a word, so the floats after them are not
			// aligned to four bytes from the start of the object's data.
			b.push_back(1);
			b.push_back(1);
			for (float f : m_afFields)
				u32(oBits(f));
			u32(oISerializer::ms_uEndBlock);
			return b;
		}
	};

	// These turn a colour or a vector into a plain list, so that EXPECT_EQ compares it component
	// by component, exactly, and prints the values when they differ.
	std::vector<float> oColorOf(oCColor const& c) { return {c.m_fR, c.m_fG, c.m_fB, c.m_fA}; }
	std::vector<float> oVecOf(oCVec2 const& v) { return {v.m_fX, v.m_fY}; }
}

oREGISTER_CLASS(oCK7SettingsTestAtom)
void oCK7SettingsTestAtom::StaticConstructor(oCMetaClass&) {}

TEST(K7RenderSettings, ClassesAreRegisteredWithTheirLabelsAndDefaults)
{
	// The two numbers after the base class are the major and minor version. They go together with
	// the stored rows below: a class whose minor is raised here needs a row for its new stored
	// form there.
	oExpectClassRegistration({"oCK7AmbientLightingSettings", 272375212, "oIRenderPipelineSettings", 1, 2, false});
	oExpectClassRegistration({"oCXDeferredLightingSettings", 272375216, "oIRenderPipelineSettings", 1, 0, false});
	oExpectClassRegistration({"oCK7FogSettings", 272375221, "oIRenderPipelineSettings", 1, 0, false});
	oExpectClassRegistration({"oCK7GameRenderSettings", 272375227, "oIRenderPipelineSettings", 1, 2, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7AmbientLightingSettings>::MetaClass()->GetLabel()), "K7 Ambient Lighting Settings");
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCXDeferredLightingSettings>::MetaClass()->GetLabel()), "K7 Deferred Lighting Settings");
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7FogSettings>::MetaClass()->GetLabel()), "K7 Fog Settings");
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7GameRenderSettings>::MetaClass()->GetLabel()), "K7 Game Render Settings");

	// These defaults matter beyond a new object: a field that an older stored version lacks keeps
	// the value checked here, as the 1.0 ambient row expects.
	oCK7AmbientLightingSettings const ambient;
	EXPECT_TRUE(ambient.m_bActive && ambient.m_bOverrideDefaultValues);
	EXPECT_EQ(oColorOf(ambient.m_cSkyColor), oColorOf(oColors::White));
	EXPECT_EQ(oColorOf(ambient.m_cGroundColor), oColorOf(oColors::White));
	EXPECT_EQ(oColorOf(ambient.m_cSunColor), oColorOf(oColors::TransparentBlack));
	EXPECT_EQ(ambient.m_fAmbientRatio, 1.f);
	EXPECT_EQ(ambient.m_fSunSpecPower, 1.f);
	EXPECT_EQ(ambient.m_fSunAnglePower, 1.f);
	EXPECT_EQ(ambient.m_fSunAzimuth, 0.f);
	// 0x3FC90FDB is the float nearest to π/2, the 1.57079637f of the 1.0 row further down.
	// Comparing bits leaves no room for a neighbouring value.
	EXPECT_EQ(oBits(ambient.m_fSunElevation), 0x3FC90FDBu) << "π/2";
	oCXDeferredLightingSettings const deferred;
	EXPECT_EQ(deferred.m_fDeferredValue, 35.f);
	EXPECT_EQ(deferred.m_fMaxLightDistance, 45.f);
	oCK7FogSettings const fog;
	EXPECT_EQ(oColorOf(fog.m_cFogColor), oColorOf(oColors::Black));
	EXPECT_EQ(oVecOf(fog.m_v2FogRange), (std::vector<float>{5000.f, 10000.f}));
	EXPECT_EQ(oVecOf(fog.m_v2FogHeightRange), (std::vector<float>{-1000.f, -100.f}));
	EXPECT_EQ(oVecOf(fog.m_v2FogWorldHeightRange), (std::vector<float>{-1000.f, -100.f}));
	EXPECT_EQ(oColorOf(fog.m_cNearColor), oColorOf(oColors::Black));
	EXPECT_EQ(oVecOf(fog.m_v2NearRange), (std::vector<float>{0.f, 1.f}));
	oCK7GameRenderSettings const game;
	EXPECT_EQ(game.m_fValue1, 90.f);
	EXPECT_EQ(game.m_fValue2, 100.f);
	EXPECT_EQ(game.m_fSsaoRtScaleFactor, 0.5f);
	EXPECT_EQ(game.m_fSsgiRtScaleFactor, 0.5f);
	EXPECT_EQ(game.m_fDofRtScaleFactor, 0.5f);
}

// Each version's fields, typed from the stored order, in both formats: a
// field of a later version keeps its default.
TEST(K7RenderSettings, EveryStoredVersionReadsInBothFormats)
{
	// The colour components differ between the three lists, apart from the alpha of sky and
	// ground, so two colours read in the wrong order show up as a mismatch.
	std::vector<float> const sky = {0.1f, 0.2f, 0.3f, 1.f}, ground = {0.4f, 0.5f, 0.6f, 1.f}, sun = {0.7f, 0.8f, 0.9f, 0.5f};
	// Flattens the parts in the order given, which becomes the stored order. The ambient rows come
	// to 9, 16 and 17 floats.
	auto join = [](std::vector<std::vector<float>> const& parts) {
		std::vector<float> all;
		for (auto const& p : parts)
			all.insert(all.end(), p.begin(), p.end());
		return all;
	};
	// m_afFields is what the file holds; the members after it are what the loaded object must
	// show, defaults included where the version has no such field. Version 1.2 puts the specular
	// power before the angle power, not at the end: {4, 3, 0.25, 0.75} gives power 4 and angle 3,
	// while 1.1's {3, 0.25, 0.75} gives angle 3 and leaves the power at 1.
	struct oSAmbientRow
	{
		unsigned m_uMinor;
		std::vector<float> m_afFields;
		std::vector<float> m_afSun;
		float m_fSpec, m_fAngle, m_fAzimuth, m_fElevation;
		char const* m_szWhy;
	} const ambientRows[] = {
		{0, join({sky, ground, {2.f}}), oColorOf(oColors::TransparentBlack), 1.f, 1.f, 0.f, 1.57079637f, "1.0: sky, ground, ratio only"},
		{1, join({sky, ground, {2.f}, sun, {3.f, 0.25f, 0.75f}}), sun, 1.f, 3.f, 0.25f, 0.75f,
			"1.1: the sun colour, angle power, azimuth, elevation; no specular power"},
		{2, join({sky, ground, {2.f}, sun, {4.f, 3.f, 0.25f, 0.75f}}), sun, 4.f, 3.f, 0.25f, 0.75f, "1.2: the specular power after the sun colour"},
	};
	for (auto const& row : ambientRows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSStoredSettings const stored{"oCK7AmbientLightingSettings", 272375212, row.m_uMinor, row.m_afFields};
		for (bool binary : {false, true})
		{
			SCOPED_TRACE(binary ? "binary" : "text");
			// A new object for each format, so that values left by the text load cannot make the
			// binary one pass.
			oCK7AmbientLightingSettings s;
			// The field checks mean nothing after a failed load, so the assertion ends the whole
			// test here, later rows included.
			ASSERT_TRUE(oTestLoadObject(s, binary ? stored.Binary() : stored.Text(), binary));
			EXPECT_EQ(oColorOf(s.m_cSkyColor), sky);
			EXPECT_EQ(oColorOf(s.m_cGroundColor), ground);
			EXPECT_EQ(s.m_fAmbientRatio, 2.f);
			EXPECT_EQ(oColorOf(s.m_cSunColor), row.m_afSun);
			EXPECT_EQ(s.m_fSunSpecPower, row.m_fSpec);
			EXPECT_EQ(s.m_fSunAnglePower, row.m_fAngle);
			EXPECT_EQ(s.m_fSunAzimuth, row.m_fAzimuth);
			EXPECT_EQ(s.m_fSunElevation, row.m_fElevation);
		}
	}
	struct oSGameRow
	{
		unsigned m_uMinor;
		std::vector<float> m_afFields;
		// Expected values in the order SSGI, DOF, the reverse of the stored order. Version 1.2
		// stores 0.125 and then 0.375, which must give DOF 0.125 and SSGI 0.375; in 1.1 the SSGI
		// factor is absent and stays at 0.5.
		float m_fSsgi, m_fDof;
		char const* m_szWhy;
	} const gameRows[] = {
		{0, {1.f, 2.f, 0.25f}, 0.5f, 0.5f, "1.0: the two values and the SSAO factor"},
		{1, {1.f, 2.f, 0.25f, 0.125f}, 0.5f, 0.125f, "1.1: the fourth value is the DOF factor"},
		{2, {1.f, 2.f, 0.25f, 0.125f, 0.375f}, 0.375f, 0.125f, "1.2: the SSGI factor last"},
	};
	for (auto const& row : gameRows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSStoredSettings const stored{"oCK7GameRenderSettings", 272375227, row.m_uMinor, row.m_afFields};
		for (bool binary : {false, true})
		{
			SCOPED_TRACE(binary ? "binary" : "text");
			oCK7GameRenderSettings s;
			ASSERT_TRUE(oTestLoadObject(s, binary ? stored.Binary() : stored.Text(), binary));
			EXPECT_EQ(s.m_fValue1, 1.f);
			EXPECT_EQ(s.m_fValue2, 2.f);
			EXPECT_EQ(s.m_fSsaoRtScaleFactor, 0.25f);
			EXPECT_EQ(s.m_fSsgiRtScaleFactor, row.m_fSsgi);
			EXPECT_EQ(s.m_fDofRtScaleFactor, row.m_fDof);
		}
	}
	// Sixteen floats: the fog colour, the three ranges in pairs, the near colour and the near
	// range. Fog and deferred settings are registered at 1.0, so one stored form each covers them.
	oSStoredSettings const fog{"oCK7FogSettings", 272375221, 0, join({sky, {1.f, 2.f, 3.f, 4.f, 5.f, 6.f}, ground, {7.f, 8.f}})};
	oSStoredSettings const deferred{"oCXDeferredLightingSettings", 272375216, 0, {10.f, 20.f}};
	for (bool binary : {false, true})
	{
		oCK7FogSettings f;
		ASSERT_TRUE(oTestLoadObject(f, binary ? fog.Binary() : fog.Text(), binary));
		EXPECT_EQ(oColorOf(f.m_cFogColor), sky);
		EXPECT_EQ(oVecOf(f.m_v2FogRange), (std::vector<float>{1.f, 2.f}));
		EXPECT_EQ(oVecOf(f.m_v2FogHeightRange), (std::vector<float>{3.f, 4.f}));
		EXPECT_EQ(oVecOf(f.m_v2FogWorldHeightRange), (std::vector<float>{5.f, 6.f}));
		EXPECT_EQ(oColorOf(f.m_cNearColor), ground);
		EXPECT_EQ(oVecOf(f.m_v2NearRange), (std::vector<float>{7.f, 8.f}));
		oCXDeferredLightingSettings d;
		ASSERT_TRUE(oTestLoadObject(d, binary ? deferred.Binary() : deferred.Text(), binary));
		EXPECT_EQ(d.m_fDeferredValue, 10.f);
		EXPECT_EQ(d.m_fMaxLightDistance, 20.f);
	}
}

// A save writes every field at the current version; it reads back whole.
TEST(K7RenderSettings, SavedFormsReadBackWhole)
{
	// The changed values differ from the defaults, since a field dropped by the save would
	// otherwise come back as its default and go unnoticed.
	oCK7AmbientLightingSettings ambient;
	ambient.m_cSunColor = oCColor(0.5f, 0.25f, 0.125f, 1.f);
	ambient.m_fSunSpecPower = 8.f;
	ambient.m_fSunAzimuth = 2.f;
	oCK7GameRenderSettings game;
	// Two different factors, neither of them the default 0.5, so that swapping them between save
	// and load is caught as well.
	game.m_fSsgiRtScaleFactor = 0.25f;
	game.m_fDofRtScaleFactor = 0.125f;
	// The typed forms above always store both flags as on, so this is where a flag that is off
	// goes through a save and a load.
	game.m_bActive = false;
	for (bool binary : {false, true})
	{
		oCK7AmbientLightingSettings a;
		ASSERT_TRUE(oTestLoadObject(a, oTestSaveObject(ambient, binary), binary));
		EXPECT_EQ(oColorOf(a.m_cSunColor), oColorOf(ambient.m_cSunColor));
		EXPECT_EQ(a.m_fSunSpecPower, 8.f);
		EXPECT_EQ(a.m_fSunAzimuth, 2.f);
		oCK7GameRenderSettings g;
		ASSERT_TRUE(oTestLoadObject(g, oTestSaveObject(game, binary), binary));
		EXPECT_EQ(g.m_fSsgiRtScaleFactor, 0.25f);
		EXPECT_EQ(g.m_fDofRtScaleFactor, 0.125f);
		EXPECT_FALSE(g.m_bActive);
	}
}

// Cut or newer data is refused with a report, and nothing of it is kept.
TEST(K7RenderSettings, CutAndNewerDataAreRefusedWhole)
{
	oSStoredSettings const full{"oCK7GameRenderSettings", 272375227, 2, {1.f, 2.f, 0.25f, 0.125f, 0.375f}};
	std::string const binary = full.Binary();
	// The data ends with the last float and a four-byte end mark. Taking 5 bytes off splits the
	// SSGI factor; taking 12 off removes the mark and the last two floats, ending neatly after
	// 0.25. The second cut therefore leaves no half-read value to give it away.
	for (size_t cut : {binary.size() - 5, binary.size() - 12})
	{
		SCOPED_TRACE(cut);
		oCK7GameRenderSettings s;
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(s, binary.substr(0, cut), true));
		std::string const errors = testing::internal::GetCapturedStderr();
		// The file holds 1 for this field and it lies before both cuts, so 90 shows that the
		// values read so far did not reach the object.
		EXPECT_EQ(s.m_fValue1, 90.f) << "the fields read before the cut are not kept";
		EXPECT_EQ(s.m_fSsaoRtScaleFactor, 0.5f);
		EXPECT_NE(errors.find("oCK7GameRenderSettings are refused"), std::string::npos) << errors;
	}
	oSStoredSettings newer = full;
	// The fields stay those of 1.2, so the version number is the sole reason to refuse. It has to
	// stay above the registered minor: once the class itself reaches 1.3, this must be raised too.
	newer.m_uMinor = 3;
	for (bool asBinary : {false, true})
	{
		oCK7GameRenderSettings s;
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(s, asBinary ? newer.Binary() : newer.Text(), asBinary));
		// Called to end the capture, its text unused. GoogleTest allows one stderr capture at a
		// time, so the next round's CaptureStderr would abort without it.
		testing::internal::GetCapturedStderr();
		EXPECT_EQ(s.m_fValue1, 90.f);
	}
}

// LerpTo changes the object it is called on, moving it towards its argument: 0 leaves it as it was
// and 1 makes the blended fields equal to the target's.
TEST(K7RenderSettings, LerpMovesEveryFieldAndKeepsTheFlags)
{
	oCK7AmbientLightingSettings from, to;
	to.m_cSkyColor = oCColor(0.f, 0.f, 0.f, 0.f);
	to.m_fAmbientRatio = 3.f;
	// A full turn away from the default 0. A blend that took the shortest way round would stay
	// near 0 at one half, where a plain one gives π.
	to.m_fSunAzimuth = 2.f * 3.14159265f;
	to.m_fSunElevation = 0.f;
	// Differs from the source's flag, so that a blend at 1 that also copied the flags would be
	// seen.
	to.m_bActive = false;
	// Separate copies, because each blend overwrites its own starting values.
	oCK7AmbientLightingSettings none = from, all = from, half = from;
	none.LerpTo(to, 0.f);
	all.LerpTo(to, 1.f);
	half.LerpTo(to, 0.5f);
	EXPECT_EQ(oColorOf(none.m_cSkyColor), oColorOf(from.m_cSkyColor));
	EXPECT_EQ(none.m_fSunElevation, from.m_fSunElevation);
	EXPECT_EQ(oColorOf(all.m_cSkyColor), oColorOf(to.m_cSkyColor));
	EXPECT_EQ(all.m_fAmbientRatio, 3.f);
	EXPECT_EQ(all.m_fSunAzimuth, to.m_fSunAzimuth);
	EXPECT_EQ(all.m_fSunElevation, 0.f);
	EXPECT_TRUE(all.m_bActive) << "the base flags are not blended";
	EXPECT_FLOAT_EQ(half.m_fSunAzimuth, 3.14159265f) << "angles as plain numbers: 0 and 2π give π";
	EXPECT_FLOAT_EQ(half.m_cSkyColor.m_fR, 0.5f);
	EXPECT_FLOAT_EQ(half.m_fAmbientRatio, 2.f);

	// Half way from the default range (5000, 10000) to (0, 0) is (2500, 5000). The near colour
	// goes from opaque black to opaque white, so its alpha stays at 1 while the other components
	// reach 0.5.
	oCK7FogSettings fogFrom, fogTo, fog;
	fogTo.m_v2FogRange = oCVec2(0.f, 0.f);
	fogTo.m_cNearColor = oCColor(1.f, 1.f, 1.f, 1.f);
	fog = fogFrom;
	fog.LerpTo(fogTo, 0.5f);
	EXPECT_EQ(oVecOf(fog.m_v2FogRange), (std::vector<float>{2500.f, 5000.f}));
	EXPECT_EQ(oColorOf(fog.m_cNearColor), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.f}));
	oCXDeferredLightingSettings dFrom, dTo, d;
	dTo.m_fMaxLightDistance = 0.f;
	d = dFrom;
	d.LerpTo(dTo, 1.f);
	EXPECT_EQ(d.m_fMaxLightDistance, 0.f);
	// Both sides hold the default 35, so a full blend must leave it there while the distance goes
	// from 45 to 0.
	EXPECT_EQ(d.m_fDeferredValue, 35.f);
	oCK7GameRenderSettings gFrom, gTo, g;
	gTo.m_fSsaoRtScaleFactor = 0.25f;
	gTo.m_fValue1 = 0.f;
	g = gFrom;
	g.LerpTo(gTo, 0.5f);
	// Half way from 0.5 to 0.25; likewise 90 to 0 gives 45 for the first value.
	EXPECT_EQ(g.m_fSsaoRtScaleFactor, 0.375f);
	EXPECT_EQ(g.m_fValue1, 45.f);
	// Starts again from the defaults, as the blend above left the first value at 45. Plain
	// arithmetic with a NaN ratio would turn the fields into NaN, which compares unequal to 90.
	g = gFrom;
	g.LerpTo(gTo, std::nanf(""));
	EXPECT_EQ(g.m_fValue1, 90.f) << "a blend of no number moves nothing";
}

TEST(K7RenderSettings, GameCheckReportsFactorsAboveAHalf)
{
	oCK7SettingsTestAtom atom;
	struct
	{
		float m_fSsao, m_fSsgi, m_fDof;
		// The factors are checked for PreStart; the last row has all three too high and still
		// expects no entry for PostStart.
		oSGameCheck::EType m_eType;
		// The whole texts in report order. An empty list means that nothing may be reported.
		std::vector<std::string> m_asTexts;
		char const* m_szWhy;
	} const rows[] = {
		{0.75f, 0.5f, 0.6f, oSGameCheck::PreStart,
			{"K7GameRenderSettings Cave have an ssao r t scale factor of 0.75, it should not be superior to 0.5",
				"K7GameRenderSettings Cave have an dof render target scale factor of 0.6, it should not be superior to 0.5"},
			"SSAO 0.75 and DOF 0.6: two entries, SSAO first"},
		{0.5f, 0.75f, 0.5f, oSGameCheck::PreStart, {"K7GameRenderSettings Cave have an ssgi r t scale factor of 0.75, it should not be superior to 0.5"},
			"SSGI alone"},
		{0.5f, 0.5f, 0.5f, oSGameCheck::PreStart, {}, "0.5 is accepted"},
		{0.75f, 0.75f, 0.75f, oSGameCheck::PostStart, {}, "check kind 1 reports nothing"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCK7GameRenderSettings settings;
		settings.m_fSsaoRtScaleFactor = row.m_fSsao;
		settings.m_fSsgiRtScaleFactor = row.m_fSsgi;
		settings.m_fDofRtScaleFactor = row.m_fDof;
		// A new report for each row, or the entries of earlier rows would be counted again.
		oCGameReport report;
		// Called through the base type, so the expected texts appear only if that call reaches the
		// game settings' own check. "Cave" must come back inside each text, and 12 and the atom's
		// address in each entry.
		static_cast<oIRenderPipelineSettings const&>(settings).GameCheck(row.m_eType, report, &atom, 12, oCTString<char>("Cave"));
		std::vector<std::string> texts;
		for (unsigned i = 0; i < report.GetEntries().GetLength(); ++i)
		{
			texts.push_back(oTestStr(report.GetEntries()[i]->GetText()));
			EXPECT_EQ(report.GetEntries()[i]->GetLevel(), oSGameReportLevel::Warn);
			EXPECT_EQ(report.GetEntries()[i]->GetObject(), &atom);
			EXPECT_EQ(report.GetEntries()[i]->GetUserValue(), 12u) << "the line";
		}
		// Comparing the lists as a whole also covers the number and order of entries. For a row
		// that expects none, the loop above checks nothing and this line decides.
		EXPECT_EQ(texts, row.m_asTexts);
	}
}
