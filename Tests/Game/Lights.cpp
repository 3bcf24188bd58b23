// Light components and placed lights: registrations, every stored minor the
// components and objects read (hand-written), the current forms against the
// golden level in text and binary, the kinds' geometry setters, the picking
// box, when a light is lit, the shadow-override stack, the quality level,
// saved run-time states, and broken files refused whole.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "Engine/oGameLevel.h"
#include "Engine/oGameScene.h"
#include "Engine/oStateSave.h"
#include "Game/oLightGo.h"
#include "Math/oBox.h"
#include "PlacedGoTestTypes.h"
#include "Render/oRenderSettings.h"
#include "Render/oSceneGraph.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

// A controller that takes over the visibility rule: it lights the light
// whatever its flags say, and counts the calls it gets.
class oCTestLightController : public oCLightControllerGo
{
	oREFLECTED_VIRTUAL_CLASS(oCTestLightController, oCLightControllerGo, 95431) public : void OnLightVisibilityUpdate(oCBaseLightGo& light) override
	{
		++m_uVisibilityCalls;
		light.GrabLightComponent().SetVisible(true);
	}
	void OnLightStateLoaded(oCBaseLightGo& light) override { ++m_uStateCalls; }
	unsigned m_uVisibilityCalls = 0;
	unsigned m_uStateCalls = 0;
};
// clang-format off
void oCTestLightController::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestLightController)
	// clang-format on

	namespace
{
	std::string const c_sLights = std::string(TARN_TEST_DATA) + "/Lights.level.ot";
	std::string const c_sLightsBinary = std::string(TARN_TEST_DATA) + "/Lights.level.ob";

	// A text file whose root object is a light component of one kind, with
	// the base part stored at minor baseMinor.
	std::string oCptFile(char const* kindRow, unsigned baseMinor, std::string const& body)
	{
		return std::string("//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=6\n"
						   "*Class0=oIGameAtom[45428](1.1)<[836570]\n"
						   "*Class1=oISynchronizable[836570](1.1)<[1941868]\n"
						   "*Class2=oISerializable[1941868](1.0)\n"
						   "*Class3=oCGoComponent[3845428](1.3)<[45428]\n"
						   "*Class4=oCGoCptLightBase[22074866](1.") +
			   std::to_string(baseMinor) + ")<[3845428]\n*Class5=" + kindRow + "\n*Objects=0\nObject=C5\n{\nb|(null)=0\n" + body + "}\n";
	}

	// The base fields of minor 17: colour (0.5, 0.25, 1, 1), visible on
	// start, ambient 0.2, diffuse 0.8, casts, exponent 4, intensity 0.5,
	// factor 2, out of shadow, layer "Fx", boost 0.3, cull true, quality 7,
	// deferred.
	std::string const c_sBase17 = "f|(null)=0.5\nf|(null)=0.25\nf|(null)=1\nf|(null)=1\nb|(null)=1\nf|(null)=0.2\nf|(null)=0.8\n"
								  "b|(null)=1\nf|(null)=4\nf|(null)=0.5\nu|(null)=2\nb|(null)=0\ns|(null)=Fx\nf|(null)=0.3\n"
								  "u|(null)=1\nu|(null)=7\nb|(null)=1\n";
	// The spot fields of minor 3: angles 0.1 and 0.5, distance 6, falloff 2,
	// both shadow modes.
	std::string const c_sSpot3 = "f|(null)=0.1\nf|(null)=0.5\nf|(null)=6\nf|(null)=2\nb|(null)=1\nb|(null)=1\n";
	char const* const c_szSpotRow = "oCGoCptSpotLight[22083622](1.3)<[22074866]";

	oCQuaternion const c_qLightQuarterY(0.f, 0.70710678f, 0.f, 0.70710678f);
} // namespace

TEST(Lights, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCGoCptLightBase", 22074866, "oCGoComponent", 1, 17, true},
		{"oCGoCptSpotLight", 22083622, "oCGoCptLightBase", 1, 3, false},
		{"oCGoCptOmniLight", 4277193, "oCGoCptLightBase", 1, 2, false},
		{"oCGoCptDirectionnalLight", 23906462, "oCGoCptLightBase", 1, 2, false},
		{"oCGoCptAmbientLight", 279378088, "oCGoCptLightBase", 0, 0, false},
		{"oCBaseLightGo", 27108610, "oCGameObject", 1, 6, true},
		{"oCSpotLightGo", 27108416, "oCBaseLightGo", 1, 0, false},
		{"oCOmniLightGo", 27108298, "oCBaseLightGo", 1, 0, false},
		{"oCDirectionnalLightGo", 27108432, "oCBaseLightGo", 1, 0, false},
		{"oCAmbientLightGo", 279377747, "oCBaseLightGo", 1, 0, false},
		{"oCLightGo", 5485820, "oCGameObject", 1, 3, false},
		{"oCGoStateBaseLight", 112034394, "oIGoState", 1, 1, false},
		{"oCLightControllerGo", 142081560, "oIImmaterialGo", 1, 0, true},
		{"oCGoCptLensFlareRuntime", 0xD6005, "oCGoComponent", 1, 5, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	// Every placed light and light component only loads: the editor creates none.
	for (unsigned id : {22083622u, 4277193u, 23906462u, 279378088u, 27108416u, 27108298u, 27108432u, 279377747u, 5485820u})
	{
		oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClass(id);
		ASSERT_NE(meta, nullptr) << id;
		EXPECT_TRUE(meta->HasFlags(oSMetaFlags::Obsolete)) << id;
		EXPECT_FALSE(meta->IsCreatable()) << id;
	}
	EXPECT_TRUE(oCTRegisterClass<oCBaseLightGo>::MetaClass()->GetLabel() == "Light base");
	EXPECT_TRUE(oCTRegisterClass<oCLightGo>::MetaClass()->GetLabel() == "Engine light");
}

// Hand-written components of each stored minor: the retired values are read
// and dropped, the fields after them arrive whole.
TEST(Lights, ComponentMinorsRead)
{
	struct oSCase
	{
		char const* m_szWhy;
		std::string m_sFile;
		float m_fSpecExponent, m_fSpecIntensity, m_fBoost;
		unsigned m_uFactor, m_uQuality;
		float m_fDistance, m_fFalloff;
	};
	std::string const colour = "f|(null)=0.5\nf|(null)=0.25\nf|(null)=1\nf|(null)=1\nb|(null)=1\nf|(null)=0.2\nf|(null)=0.8\n";
	oSCase const cases[] = {
		{"1.2: no specular fields, exponent 10 and intensity 0", oCptFile(c_szSpotRow, 2, colour + "b|(null)=1\n" + c_sSpot3), 10.f, 0.f,
			0.f, 1, 100, 6.f, 2.f},
		{"1.6: an extra integer and an extra bool after the factor",
			oCptFile(c_szSpotRow, 6, colour + "b|(null)=1\nf|(null)=4\nf|(null)=0.5\nu|(null)=3\ni|(null)=77\nb|(null)=1\n" + c_sSpot3),
			4.f, 0.5f, 0.f, 3, 100, 6.f, 2.f},
		{"1.12: the boost ratio is read and reset",
			oCptFile(c_szSpotRow, 12,
				colour + "b|(null)=1\nf|(null)=4\nf|(null)=0.5\nu|(null)=2\nb|(null)=0\ns|(null)=Fx\nf|(null)=0.3\nu|(null)=1\n" + c_sSpot3),
			4.f, 0.5f, 0.f, 2, 100, 6.f, 2.f},
		{"1.16: a trailing unsigned value", oCptFile(c_szSpotRow, 16, c_sBase17 + "u|(null)=9\n" + c_sSpot3), 4.f, 0.5f, 0.3f, 2, 7, 6.f,
			2.f},
		{"1.17 with a spot of 1.0: range 2 to 8 and a vector consumed",
			oCptFile("oCGoCptSpotLight[22083622](1.0)<[22074866]", 17,
				c_sBase17 + "f|(null)=0.1\nf|(null)=0.5\nf|(null)=2\nf|(null)=8\nf|=7\nf|=7\nf|=7\n"),
			4.f, 0.5f, 0.3f, 2, 7, 5.f, 3.f},
		{"stored under the former name", oCptFile("oCGoCptLight[22074870](1.3)<[22074866]", 17, c_sBase17 + c_sSpot3), 4.f, 0.5f, 0.3f, 2,
			7, 6.f, 2.f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCGoCptSpotLight spot;
		ASSERT_TRUE(oTestLoadObject(spot, c.m_sFile, false));
		EXPECT_EQ(spot.GetColor().m_fG, 0.25f);
		EXPECT_EQ(spot.GetDiffuseIntensity(), 0.8f);
		EXPECT_TRUE(spot.GetCastsShadow());
		EXPECT_EQ(spot.GetSpecExponent(), c.m_fSpecExponent);
		EXPECT_EQ(spot.GetSpecIntensity(), c.m_fSpecIntensity);
		EXPECT_EQ(spot.GetShadowBiasBoostRatio(), c.m_fBoost);
		EXPECT_EQ(spot.GetShadowMapFactor(), c.m_uFactor);
		EXPECT_EQ(spot.GetQualityLevelToEnableShadow(), c.m_uQuality);
		EXPECT_EQ(spot.GetDistance(), c.m_fDistance);
		EXPECT_EQ(spot.GetDistanceFalloff(), c.m_fFalloff);
		EXPECT_EQ(spot.GetAngleMax(), 0.5f);
		// The shadow bias base is not part of the stored form.
		EXPECT_EQ(spot.GetShadowBiasBase(), 0.00001f);
	}

	// An omni of 1.0: range 4 to 6, no offset.
	oCGoCptOmniLight omni;
	ASSERT_TRUE(oTestLoadObject(omni,
		oCptFile("oCGoCptOmniLight[4277193](1.0)<[22074866]", 17, c_sBase17 + "f|(null)=4\nf|(null)=6\n"), false));
	EXPECT_EQ(omni.GetRadius(), 5.f);
	EXPECT_EQ(omni.GetFalloff(), 1.f);
	EXPECT_EQ(oTestVec(omni.GetPosOffset()), oTestVec(oCVec3::Null));
	EXPECT_EQ(omni.GetNode().m_fDistMin, 4.f);
	EXPECT_EQ(omni.GetNode().m_fDistMax, 6.f);
	// The former name maps to the omni kind too.
	oCGoCptOmniLight former;
	ASSERT_TRUE(oTestLoadObject(former,
		oCptFile("oCGoCptLight[22074870](1.2)<[22074866]", 17, c_sBase17 + "f|(null)=3\nf|(null)=0.5\nf|(null)=0\nf|(null)=1\nf|(null)=0\n"),
		false));
	EXPECT_EQ(former.GetRadius(), 3.f);
	EXPECT_EQ(oTestVec(former.GetPosOffset()), oTestVec(oCVec3(0.f, 1.f, 0.f)));
}

// Broken components leave the light as it was and answer false.
TEST(Lights, BrokenComponentsAreRefused)
{
	std::string const good = oCptFile(c_szSpotRow, 17, c_sBase17 + c_sSpot3);
	struct oSCase
	{
		char const* m_szWhy;
		std::string m_sFile;
	};
	std::string nanDiffuse = good;
	nanDiffuse.replace(nanDiffuse.find("f|(null)=0.8"), 12, "f|(null)=nan");
	std::string nanDistance = good;
	nanDistance.replace(nanDistance.find("f|(null)=6"), 10, "f|(null)=nan");
	oSCase const cases[] = {
		{"cut in the base fields", good.substr(0, good.find("u|(null)=7"))},
		{"cut in the spot fields", good.substr(0, good.find("f|(null)=6"))},
		{"a diffuse intensity that is not a number", nanDiffuse},
		{"a distance that is not a number", nanDistance},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCGoCptSpotLight spot;
		EXPECT_FALSE(oTestLoadObject(spot, c.m_sFile, false));
		EXPECT_EQ(spot.GetDiffuseIntensity(), 1.f);
		EXPECT_EQ(spot.GetSpecExponent(), 1.f);
		EXPECT_EQ(spot.GetDistance(), 10.f);
	}
}
