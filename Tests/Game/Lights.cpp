// Light components and placed lights: registrations, every stored minor the
// components and objects read (hand-written), the current forms against the
// golden level in text and binary, the kinds' geometry setters, the picking
// box, when a light is lit, the shadow-override stack, the quality level,
// saved run-time states, and broken files refused whole.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Saves/oStateSave.h"
#include "Game/Lights/oLightGo.h"
#include "Math/Geometry/oBox.h"
#include "PlacedGoTestTypes.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Scene/oSceneGraph.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

// A controller that takes over the visibility rule: it lights the light
// whatever its flags say, and counts the calls it gets.
class oCTestLightController : public oCLightControllerGo
{
	oREFLECTED_VIRTUAL_CLASS(oCTestLightController, oCLightControllerGo, 95431)
public:
	void OnLightVisibilityUpdate(oCBaseLightGo& light) override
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

// The kinds' geometry setters on the embedded nodes.
TEST(Lights, KindGeometry)
{
	oCGoCptSpotLight spot;
	struct oSStep
	{
		char const* m_szWhy;
		std::function<void()> m_fnDo;
		float m_fDistance, m_fFalloff, m_fStart, m_fEnd;
	};
	oSStep const steps[] = {
		{"defaults: distance 10, falloff 0", [] {}, 10.f, 0.f, 10.f, 10.f},
		{"a falloff of 15 is clamped to the distance", [&] { spot.SetDistanceFalloff(15.f); }, 10.f, 10.f, 0.f, 20.f},
		{"a distance of 4 is raised to the falloff", [&] { spot.SetDistance(4.f); }, 10.f, 10.f, 0.f, 20.f},
		{"a falloff that is not a number is 0", [&] { spot.SetDistanceFalloff(std::nanf("")); }, 10.f, 0.f, 10.f, 10.f},
		{"a negative falloff is 0", [&] { spot.SetDistanceFalloff(-1.f); }, 10.f, 0.f, 10.f, 10.f},
	};
	for (oSStep const& step : steps)
	{
		SCOPED_TRACE(step.m_szWhy);
		step.m_fnDo();
		EXPECT_EQ(spot.GetDistance(), step.m_fDistance);
		EXPECT_EQ(spot.GetDistanceFalloff(), step.m_fFalloff);
		EXPECT_EQ(spot.GetNode().m_fDistMin, step.m_fStart);
		EXPECT_EQ(spot.GetNode().m_fRange, step.m_fEnd);
	}
	spot.SetShadowModes(true, false);
	EXPECT_EQ(spot.GetNode().m_iSpotKind, 1);
	spot.SetShadowModes(true, true);
	EXPECT_EQ(spot.GetNode().m_iSpotKind, 2);

	oCSpotLightGo spotGo;
	spotGo.Sc_SetAngleMax(45.f);
	EXPECT_NEAR(spotGo.GetAngleMax(), 0.785398f, 1e-6f);
	EXPECT_NEAR(spotGo.GrabSpot().GetNode().m_fAngle, 0.785398f, 1e-6f);

	// A negative omni falloff is kept: the range runs backwards.
	oCOmniLightGo omniGo;
	omniGo.GrabOmni().SetRadius(5.f);
	omniGo.GrabOmni().SetFalloff(-1.f);
	EXPECT_EQ(omniGo.GrabOmni().GetNode().m_fDistMin, 6.f);
	EXPECT_EQ(omniGo.GrabOmni().GetNode().m_fDistMax, 4.f);
	omniGo.SetInitPos(oCVec3(3.f, 0.f, 0.f));
	omniGo.GrabOmni().SetPosOffset(oCVec3(0.f, 1.f, 0.f));
	EXPECT_EQ(oTestVec(omniGo.GrabOmni().GetNode().GetTranslation()), oTestVec(oCVec3(3.f, 1.f, 0.f)));
	// An omni light has no rotation.
	omniGo.SetCurRot(c_qLightQuarterY);
	EXPECT_EQ(oTestQuat(omniGo.GetRot()), oTestQuat(oCQuaternion::Identity));

	oCDirectionnalLightGo dirGo;
	dirGo.GrabDirectional().SetShadowExtent(40.f);
	dirGo.GrabDirectional().SetShadowFar(80.f);
	EXPECT_EQ(dirGo.GrabDirectional().GetNode().GetExtent().m_fX, 40.f);
	EXPECT_EQ(dirGo.GrabDirectional().GetNode().m_fFar, 80.f);
}

// The picking box keeps its size on screen, and is given in world
// coordinates whatever transform the caller held.
TEST(Lights, PickBox)
{
	oCGameLevel level; // outlives the run, which takes it out
	oCSceneRunner run;
	oCSpotLightGo* spot = oNew<oCSpotLightGo>();
	level.AddGameObject(*spot);
	run.AddLevel(level);
	spot->SetInitPos(oCVec3(0.f, 0.f, 0.f));
	struct oSCase
	{
		float m_fDistance, m_fHalf;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{5.f, 0.25f, "near: the floor of 0.25"},
		{50.f, 1.f, "far: 0.02 of the distance"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		run.GrabGame().GrabGameCamera().SetPosition(oCVec3(0.f, 0.f, c.m_fDistance));
		oCOBox3 box;
		box.m_m4Transform.SetTranslation(oCVec3(100.f, 0.f, 0.f));
		spot->GetWorldOBox(box);
		EXPECT_NEAR(box.m_b3Box.m_v3Max.m_fX, c.m_fHalf, 1e-5f);
		EXPECT_NEAR(box.m_b3Box.m_v3Min.m_fY, -c.m_fHalf, 1e-5f);
		EXPECT_TRUE(box.m_m4Transform == oCMatrix4::Identity);
	}
}

// A light is lit exactly when it is visible and camera enabled, unless a
// controller decides; a camera-independent light ignores camera requests.
TEST(Lights, LitTruthTable)
{
	struct oSCase
	{
		bool m_bVisible, m_bCameraEnabled, m_bIndependent, m_bController;
		bool m_bLit;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{true, true, false, false, true, "visible and camera enabled"},
		{true, false, false, false, false, "a camera switched it off"},
		{false, true, false, false, false, "hidden"},
		{false, false, false, false, false, "both off"},
		{true, false, true, false, true, "camera independent: the request is ignored"},
		{false, false, true, false, false, "camera independent and hidden"},
		{false, false, false, true, true, "the controller lights it whatever the flags"},
		{true, true, true, true, true, "the controller with every flag on"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCGameLevel level;
		oCSceneRunner run;
		oCTestLightController* controller = oNew<oCTestLightController>();
		controller->SetGoName(oCTStrLiteral<char>("Controller"));
		level.AddGameObject(*controller);
		oCSpotLightGo* spot = oNew<oCSpotLightGo>();
		spot->SetGoName(oCTStrLiteral<char>("Spot"));
		if (c.m_bController)
			spot->GrabController().SetTargetName(oCTStrLiteral<char>("Controller"));
		spot->SetCameraIndependent(c.m_bIndependent);
		level.AddGameObject(*spot);
		run.AddLevel(level);
		oCGoCptLightBase& light = spot->GrabLightComponent();
		ASSERT_NE(light.GetLight(), nullptr);
		// Registration puts every placed light's node in deferred-only mode.
		EXPECT_EQ(light.GetLight()->m_eRenderPipeline, oSLightRenderPipeline::Deferred);
		EXPECT_EQ(light.GetLight()->GetParent(), &run.GrabScene().GrabSceneGraph().GetRootNode());
		ASSERT_EQ(spot->GrabController().IsResolved(), c.m_bController);

		spot->SetCameraEnabled(c.m_bCameraEnabled);
		spot->SetVisible(c.m_bVisible);
		EXPECT_EQ(light.GetVisible(), c.m_bLit);
		EXPECT_EQ(spot->GetLensFlare().GetVisible(), c.m_bLit || c.m_bController);
		EXPECT_EQ(spot->IsCameraEnabled(), c.m_bIndependent || c.m_bCameraEnabled);
		EXPECT_TRUE(spot->IsVisible() == c.m_bVisible);

		// An unchanged visible flag calls nothing.
		unsigned const calls = controller->m_uVisibilityCalls;
		spot->SetVisible(c.m_bVisible);
		EXPECT_EQ(controller->m_uVisibilityCalls, calls);
		run.RemoveLevel(level);
		EXPECT_EQ(light.GetLight(), nullptr);
	}
}

// The stack of shadow overrides: the top entry is in force on the node.
TEST(Lights, ShadowOverrides)
{
	oCGameLevel level; // outlives the run, which takes it out
	oCSceneRunner run;
	oCSpotLightGo* spot = oNew<oCSpotLightGo>();
	level.AddGameObject(*spot);
	run.AddLevel(level);
	oCGoCptLightBase& light = spot->GrabLightComponent();
	oCGoCptSpotLight owners[2]; // any serializable tells owners apart
	oC3dLightBaseShadow a, b;
	a.m_fHalfAngle = 0.1f;
	a.m_v3Position = oCVec3(1.f, 0.f, 0.f);
	b.m_fHalfAngle = 0.2f;
	b.m_v3Direction = oCVec3(0.f, -1.f, 0.f);
	struct oSStep
	{
		char const* m_szWhy;
		std::function<void()> m_fnDo;
		bool m_bActive;
		float m_fAngle;
	};
	oSStep const steps[] = {
		{"A", [&] { spot->SetShadowOverride(a, &owners[0]); }, true, 0.1f},
		{"A then B: B in force", [&] { spot->SetShadowOverride(b, &owners[1]); }, true, 0.2f},
		{"clearing A keeps B", [&] { spot->ClearShadowOverride(&owners[0]); }, true, 0.2f},
		{"an unknown owner changes nothing", [&] { spot->ClearShadowOverride(spot); }, true, 0.2f},
		{"clearing B leaves none", [&] { spot->ClearShadowOverride(&owners[1]); }, false, 0.2f},
	};
	for (oSStep const& step : steps)
	{
		SCOPED_TRACE(step.m_szWhy);
		step.m_fnDo();
		ASSERT_NE(light.GetLight(), nullptr);
		EXPECT_EQ(light.GetLight()->m_bShadowFrustumOverride, step.m_bActive);
		if (step.m_bActive)
		{
			EXPECT_EQ(light.GetLight()->m_fOverrideAngle, step.m_fAngle);
		}
	}

	// The stack outlives the node: a new registration applies its top.
	spot->SetShadowOverride(a, &owners[0]);
	run.RemoveLevel(level);
	EXPECT_EQ(light.GetLight(), nullptr);
	spot->SetShadowOverride(b, &owners[1]);
	run.AddLevel(level);
	ASSERT_NE(light.GetLight(), nullptr);
	EXPECT_TRUE(light.GetLight()->m_bShadowFrustumOverride);
	EXPECT_EQ(light.GetLight()->m_fOverrideAngle, 0.2f);
	EXPECT_EQ(oTestVec(light.GetLight()->m_v3OverrideDirection), oTestVec(b.m_v3Direction));
}

// Parameters reach the node in the fields the renderer reads, and the shadow
// is cast only while the render quality allows it.
TEST(Lights, NodeParametersAndQuality)
{
	oCGameLevel level; // outlives the run, which takes it out
	oCSceneRunner run;
	oCOmniLightGo* omni = oNew<oCOmniLightGo>();
	level.AddGameObject(*omni);
	oCGoCptLightBase& light = omni->GrabLightComponent();
	light.SetSpecExponent(8.f);
	light.SetShadowBiasBase(0.002f);
	light.SetShadowBiasBoostRatio(0.5f);
	light.SetCastsShadow(true);
	run.AddLevel(level);
	oC3dLightBase const* node = light.GetLight();
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(node->m_fFactor, 8.f);
	EXPECT_EQ(node->m_fSmallThreshold, 0.002f);
	EXPECT_EQ(node->m_fShadowBias, 0.5f);
	EXPECT_TRUE(node->m_bCastsShadows);

	unsigned const saved = oCRenderSettings::Get().m_uShadowQualityLevel;
	oCRenderSettings::Grab().m_uShadowQualityLevel = 99;
	EXPECT_TRUE(node->m_bCastsShadows); // nothing asked again yet
	light.SetCastsShadow(true);
	EXPECT_FALSE(node->m_bCastsShadows);
	EXPECT_FALSE(light.GetShadowEnabledByQualityLevel());
	oCRenderSettings::Grab().m_uShadowQualityLevel = saved;

	// A hidden component keeps its node in the graph.
	light.SetVisible(false);
	EXPECT_NE(light.GetLight(), nullptr);
	EXPECT_FALSE(light.GetVisible());
}

// The run-time state through a state buffer, in both formats, and the
// stored minors of the state record.
TEST(Lights, SavedState)
{
	oCGameLevel level; // outlives the run, which takes it out
	oCSceneRunner run;
	oCSpotLightGo* spot = oNew<oCSpotLightGo>();
	level.AddGameObject(*spot);
	run.AddLevel(level);
	oCGameObject* const objects[] = {spot};
	oCTBuffer<oCGameObject* const> list(objects, 1);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		spot->SetVisible(true);
		spot->SetCameraEnabled(false);
		oCGoStateBuffer buffer;
		buffer.Synchronize(list);
		buffer.Save(list);
		std::string const data = oTestSaveObject(buffer, binary);
		spot->SetCameraEnabled(true);
		spot->SetVisible(false);
		oCGoStateBuffer back;
		ASSERT_TRUE(oTestLoadObject(back, data, binary));
		back.Load(list);
		EXPECT_TRUE(spot->IsVisible());
		EXPECT_FALSE(spot->IsCameraEnabled());
		EXPECT_FALSE(spot->GrabLightComponent().GetVisible());
	}

	struct oSCase
	{
		unsigned m_uMinor;
		std::string m_sBody;
		bool m_bVisible, m_bCameraEnabled;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{0, "b|m_bVisible=1\n", true, true, "1.0: no camera flag, it stays enabled"},
		{1, "b|m_bVisible=1\nb|m_bCameraEnabled=0\n", true, false, "1.1: both flags"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::string const file = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n*Class0=oCGoStateBaseLight[112034394](1." +
								 std::to_string(c.m_uMinor) +
								 ")<[112028224]\n*Class1=oIGoState[112028224](1.0)<[1941868]\n*Class2=oISerializable[1941868](1.0)\n"
								 "*Objects=0\nObject=C0\n{\n" +
								 c.m_sBody + "}\n";
		oCGoStateBaseLight state;
		state.m_bCameraEnabled = false;
		ASSERT_TRUE(oTestLoadObject(state, file, false));
		EXPECT_EQ(state.m_bVisible, c.m_bVisible);
		EXPECT_EQ(state.m_bCameraEnabled, c.m_bCameraEnabled);
	}
	run.RemoveLevel(level);
}

namespace
{
	// The object part of a light named Spot at (1, 4, 2), unrotated.
	std::string oLightGoBody(char const* name)
	{
		return oTestGoBody(name) + "f|(null)=1\nf|(null)=4\nf|(null)=2\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=1\n";
	}
	std::string const c_sSpotCpt = "{\nb|(null)=0\n" + c_sBase17 + c_sSpot3 + "}\n";
} // namespace

// Placed lights of older minors: what they did not store keeps its default.
TEST(Lights, ObjectMinorsRead)
{
	std::string const base10 = oTestGoFileHead({"oCSpotLightGo[27108416](1.0)<[27108610]", "oCBaseLightGo[27108610](1.0)<[6034]",
								   c_szSpotRow, "oCGoCptLightBase[22074866](1.17)<[3845428]", "oCGoComponent[3845428](1.3)<[45428]"}) +
							   oLightGoBody("Spot") + "(null)=C2\n" + c_sSpotCpt + "}\n";
	std::string const base15 =
		oTestGoFileHead({"oCSpotLightGo[27108416](1.0)<[27108610]", "oCBaseLightGo[27108610](1.5)<[6034]", c_szSpotRow,
			"oCGoCptLightBase[22074866](1.17)<[3845428]", "oCGoComponent[3845428](1.3)<[45428]",
			"oCGoCptLensFlareRuntime[876549](1.5)<[3845428]"}) +
		oLightGoBody("Spot") + "(null)=C5\n{\nb|(null)=0\ni|(null)=2\ns|(null)=Flares\nb|(null)=1\nb|(null)=0\nf|(null)=0.25\n}\n" +
		"f|(null)=0\nf|(null)=0\nf|(null)=1\nb|(null)=1\ni|(null)=2\ns|(null)=Pole\ni|(null)=2\ns|(null)=\n(null)=C2\n" + c_sSpotCpt +
		"}\n";
	struct oSCase
	{
		char const* m_szWhy;
		std::string const* m_pFile;
		bool m_bFlare;
	};
	oSCase const cases[] = {
		{"1.0: no flare, offset, references or camera independence", &base10, false},
		{"1.5: everything but camera independence", &base15, true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCSpotLightGo spot;
		ASSERT_TRUE(oTestLoadObject(spot, *c.m_pFile, false));
		EXPECT_EQ(oTestStr(spot.GetGoName()), "Spot");
		EXPECT_EQ(oTestVec(spot.GetInitialPos()), oTestVec(oCVec3(1.f, 4.f, 2.f)));
		// The component follows the placement.
		EXPECT_EQ(oTestVec(spot.GetPos()), oTestVec(oCVec3(1.f, 4.f, 2.f)));
		EXPECT_EQ(spot.GrabSpot().GetDistance(), 6.f);
		EXPECT_EQ(spot.GrabSpot().GetSpecExponent(), 4.f);
		EXPECT_FALSE(spot.IsCameraIndependent());
		EXPECT_EQ(spot.GetLensFlare().GetOccluded(), !c.m_bFlare);
		EXPECT_EQ(spot.GetLensFlare().GetOcclusionRadius(), c.m_bFlare ? 0.25f : 0.1f);
		EXPECT_EQ(oTestStr(spot.GrabLensFlarePosGo().GetTargetName()), c.m_bFlare ? "Pole" : "");
	}

	// An engine light of 1.0: its position and omni only; the spot and the
	// directional stay hidden on start, the rotation the identity.
	std::string const engine10 =
		oTestGoFileHead({"oCLightGo[5485820](1.0)<[6034]", "oCGoCptOmniLight[4277193](1.2)<[22074866]",
			"oCGoCptLightBase[22074866](1.17)<[3845428]", "oCGoComponent[3845428](1.3)<[45428]"}) +
		oTestGoBody("Lamp") + "f|(null)=0\nf|(null)=2\nf|(null)=5\n(null)=C1\n{\nb|(null)=0\n" + c_sBase17 +
		"f|(null)=3\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=0\n}\n}\n";
	oCLightGo engine;
	ASSERT_TRUE(oTestLoadObject(engine, engine10, false));
	EXPECT_EQ(oTestVec(engine.GetInitialPos()), oTestVec(oCVec3(0.f, 2.f, 5.f)));
	EXPECT_EQ(engine.GrabOmni().GetRadius(), 3.f);
	EXPECT_TRUE(engine.GrabOmni().GetVisibleOnStart());
	EXPECT_FALSE(engine.GrabSpot().GetVisibleOnStart());
	EXPECT_FALSE(engine.GrabDirectional().GetVisibleOnStart());
	EXPECT_EQ(oTestQuat(engine.GetInitialRot()), oTestQuat(oCQuaternion::Identity));

	// A light cut short in its component, or with a position that is not a
	// number, is refused.
	oCSpotLightGo cut;
	EXPECT_FALSE(oTestLoadObject(cut, base10.substr(0, base10.find("f|(null)=6")), false));
	std::string nan = base10;
	nan.replace(nan.find("f|(null)=4\n"), 10, "f|(null)=nan");
	oCSpotLightGo broken;
	EXPECT_FALSE(oTestLoadObject(broken, nan, false));
	EXPECT_EQ(oTestVec(broken.GetInitialPos()), oTestVec(oCVec3::Null));
}

// The golden level of every kind reads whole and writes back the same bytes
// in text and binary; its binary form reads back to the same text.
TEST(Lights, GoldenLevelRoundTrips)
{
	oCTestTempDir temp;
	oCGameLevel level;
	ASSERT_TRUE(level.LoadFromTextFile(oCTStr<char>(c_sLights.c_str())));
	ASSERT_EQ(level.GetGameObjects().GetLength(), 5u);
	oCSpotLightGo* spot = dynamic_cast<oCSpotLightGo*>(level.GetGameObjects()[0]);
	oCOmniLightGo* omni = dynamic_cast<oCOmniLightGo*>(level.GetGameObjects()[1]);
	oCDirectionnalLightGo* sun = dynamic_cast<oCDirectionnalLightGo*>(level.GetGameObjects()[2]);
	oCLightGo* lamp = dynamic_cast<oCLightGo*>(level.GetGameObjects()[4]);
	ASSERT_TRUE(spot && omni && sun && lamp && dynamic_cast<oCAmbientLightGo*>(level.GetGameObjects()[3]));
	EXPECT_EQ(spot->GrabSpot().GetDistance(), 6.f);
	EXPECT_EQ(spot->GrabSpot().GetNode().m_iSpotKind, 1);
	EXPECT_TRUE(spot->IsCameraIndependent());
	EXPECT_EQ(omni->GrabOmni().GetRadius(), 4.f);
	EXPECT_EQ(oTestStr(omni->GrabLensFlarePosGo().GetTargetName()), "Spot");
	EXPECT_EQ(sun->GrabDirectional().GetShadowFar(), 90.f);
	EXPECT_EQ(oTestStr(sun->GrabDirectional().GetForceRenderLayerName()), "Sky");
	EXPECT_EQ(lamp->GrabOmni().GetRadius(), 3.f);

	std::string const ot = temp.Path() + "lights.level.ot";
	std::string const ob = temp.Path() + "lights.level.ob";
	ASSERT_TRUE(level.SaveToTextFile(oCTStr<char>(ot.c_str()), false));
	EXPECT_EQ(oTestReadFile(ot), oTestReadFile(c_sLights));
	ASSERT_TRUE(level.SaveToBinaryFile(oCTStr<char>(ob.c_str()), false));
	EXPECT_EQ(oTestReadFile(ob), oTestReadFile(c_sLightsBinary));
	oCGameLevel back;
	ASSERT_TRUE(back.LoadFromBinaryFile(oCTStr<char>(c_sLightsBinary.c_str())));
	std::string const again = temp.Path() + "again.level.ot";
	ASSERT_TRUE(back.SaveToTextFile(oCTStr<char>(again.c_str()), false));
	EXPECT_EQ(oTestReadFile(again), oTestReadFile(c_sLights));
}

// The flare of a light follows it, or its position object with a rotated
// offset, and shines as bright as the diffuse intensity allows.
TEST(Lights, FlareEmission)
{
	oCOmniLightGo omni;
	omni.SetInitPos(oCVec3(1.f, 2.f, 3.f));
	struct oSCase
	{
		float m_fDiffuse, m_fIntensity;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{2.5f, 1.f, "brighter than 1 is 1"},
		{0.5f, 0.5f, "within the range"},
		{-1.f, 0.f, "negative is 0"},
		{std::nanf(""), 0.f, "not a number is 0"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		omni.GrabOmni().SetDiffuseIntensity(c.m_fDiffuse);
		oSLensFlareEmissionParam const param = omni.GetLensFlare().ComputeEmission();
		EXPECT_EQ(param.m_fIntensity, c.m_fIntensity);
		EXPECT_EQ(oTestVec(param.m_v3Position), oTestVec(oCVec3(1.f, 2.f, 3.f)));
	}
	omni.ForceLensFlareWorldPosition(oCVec3(7.f, 7.f, 7.f));
	EXPECT_EQ(oTestVec(omni.ComputeLensFlarePosition()), oTestVec(oCVec3(7.f, 7.f, 7.f)));

	// Following another object turned a quarter about +Y: the offset (0, 0, 1)
	// turns into (1, 0, 0).
	oCGameLevel level;
	oCSceneRunner run;
	oCTestDynPosRotGo* pole = oNew<oCTestDynPosRotGo>();
	pole->SetGoName(oCTStrLiteral<char>("Pole"));
	pole->SetInitPos(oCVec3(5.f, 0.f, 0.f));
	pole->SetInitRot(c_qLightQuarterY);
	level.AddGameObject(*pole);
	oCOmniLightGo* follower = oNew<oCOmniLightGo>();
	follower->GrabLensFlarePosGo().SetTargetName(oCTStrLiteral<char>("Pole"));
	follower->SetLensFlareOffset(oCVec3(0.f, 0.f, 1.f), true);
	level.AddGameObject(*follower);
	run.AddLevel(level);
	ASSERT_TRUE(follower->GrabLensFlarePosGo().IsResolved());
	oCVec3 const at = follower->ComputeLensFlarePosition();
	EXPECT_NEAR(at.m_fX, 6.f, 1e-5f);
	EXPECT_NEAR(at.m_fZ, 0.f, 1e-5f);
}
