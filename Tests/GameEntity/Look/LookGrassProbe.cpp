// The grass field and the reflection probe: the grass's stored forms (typed
// by hand, minors 0 and 2, one cut short), its field following the entity
// while active, its wind from the scene's weather; the probe's capture that
// only prepares a camera and a view, and its output path kept inside the
// resource root.
#include <gtest/gtest.h>

#include <string>

#include "Basis/oCamera.h"
#include "Basis/oWeatherSceneContext.h"
#include "Game/Look/oMainViewPipeline.h"
#include "GameEntity/Look/oEntityCpntGrassField.h"
#include "GameEntity/Look/oEntityCpntReflectionProbe.h"
#include "Logic/LogicTestTypes.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Resource/oArchive.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// The load result goes out through ok instead of being asserted here, so a row can expect a
	// failure. The object is returned either way, and the caller must release it with
	// oISerializable::DestroyObject.
	oCEntityCpntGrassFieldSettings* oLoadGrass(char const* file, bool& ok)
	{
		auto* s = oCTRegisterClass<oCEntityCpntGrassFieldSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntGrassFieldSettings>();
		ok = oTestLoadObject(*s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Look/" + file), false);
		return s;
	}
	// The cast is unchecked: the entity must carry a grass field component under the name "Grass".
	oCEntityCpntGrassField& oGrass(oCEntity& e) { return *static_cast<oCEntityCpntGrassField*>(oLogicCpnt(e, "Grass")); }
} // namespace

TEST(LookGrassProbe, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntGrassFieldSettings", 285413340, "oIEntityCpntSettings", 1, 3, false},
		{"oCEntityCpntGrassField", 285413341, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntReflectionProbeSettings", 292672321, "oIEntityCpntSettings", 1, 0, false},
		{"oCEntityCpntReflectionProbe", 292672322, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	// The defaults are read before anything is written to the object. The fields are then moved
	// off their defaults for the round trip, because a field that kept its default would look
	// right even if it had never been stored.
	oCEntityCpntGrassFieldSettings grass;
	EXPECT_EQ(grass.m_fMaxHeight, 1.f);
	EXPECT_EQ(grass.m_fWidthRatio, 0.1f);
	EXPECT_EQ(grass.m_uNbQuad, 1u);
	grass.m_uNbQuad = 3;
	grass.m_bUseWind = true;
	oExpectLogicRoundTrip(grass);
	oCEntityCpntReflectionProbeSettings probe;
	EXPECT_EQ(probe.m_fNear, 0.1f);
	EXPECT_EQ(probe.m_fFar, 100.f);
	probe.m_sOutputDirectory = "Cubes/Hall";
	probe.m_u2FaceSize = oCUInt2(64, 64);
	oExpectLogicRoundTrip(probe);
}

// Rows: each stored form reads its own fields, the rest keep their defaults.
TEST(LookGrassProbe, GrassStoredForms)
{
	struct oSRow
	{
		char const* m_szFile;
		bool m_bReads;
		// Compared only after a successful load, so the count in the cut row plays no part.
		uint32_t m_uNbQuad;
		char const* m_szWhy;
	};
	oSRow const rows[] = {
		{"GrassField.minor0.ot", true, 1u, "minor 0: no quads per blade, one quad a blade"},
		{"GrassField.minor2.ot", true, 3u, "minor 2: the object pointer before use wind is read and dropped"},
		{"GrassField.cut.ot", false, 1u, "cut before the quads: not read"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		bool ok = false;
		oCEntityCpntGrassFieldSettings* s = oLoadGrass(row.m_szFile, ok);
		EXPECT_EQ(ok, row.m_bReads);
		// Both readable files hold the same values apart from the quads, so one list of
		// expectations serves them. Minor 0 stores no quad count and keeps the constructor's 1,
		// while minor 2 brings its own 3.
		if (ok)
		{
			EXPECT_EQ(oTestStr(s->GetCpntId().GetName()), "Grass");
			EXPECT_EQ(s->m_oFieldSettings.GetDensity(), 4.f);
			EXPECT_EQ(s->m_oFieldSettings.GetRandSeed(), 7u);
			EXPECT_EQ(oTestStr(s->m_rMaterial.GetPath()), "Grass.mat");
			EXPECT_EQ(s->m_fMaxHeight, 0.5f);
			EXPECT_EQ(s->m_fWidthRatio, 0.2f);
			EXPECT_EQ(s->m_fHeightNoiseRatio, 0.25f);
			EXPECT_TRUE(s->m_bCameraOriented);
			EXPECT_TRUE(s->m_bUseWind);
			EXPECT_EQ(s->m_uNbQuad, row.m_uNbQuad);
		}
		// Reached on each row, since the checks above are EXPECTs that do not leave the loop. The
		// object exists even when its load failed.
		oISerializable::DestroyObject(s);
	}
}

namespace
{
	// The member order matters: m_oGrass is a reference to settings added to m_oTemplate, so the
	// template must be built first. Destruction runs the other way, and the world goes before the
	// template it spawned from.
	struct oSGrassWorld
	{
		oSTestTemplate m_oTemplate;
		oCEntityCpntGrassFieldSettings& m_oGrass = oAddLogicEntry<oCEntityCpntGrassFieldSettings>(m_oTemplate, "Grass");
		oSEntityWorld m_oWorld;
		oCEntity* m_pEntity = nullptr;

		// Changes to m_oGrass belong before this call, which registers the template and spawns
		// from it. The component comes back without an explicit activation; the tests do that
		// themselves.
		oCEntityCpntGrassField& Spawn()
		{
			m_pEntity = &m_oWorld.Spawn(m_oTemplate.Register());
			return oGrass(*m_pEntity);
		}
	};
} // namespace

TEST(LookGrassProbe, GrassFollowsItsEntityWhileActive)
{
	oSGrassWorld w;
	oCEntityCpntGrassField& grass = w.Spawn();
	ASSERT_NE(grass.GetField().GetNode(), nullptr);
	EXPECT_NE(grass.GetField().GetNode()->GetParent(), nullptr) << "under the scene graph's root from Init";
	oIEntityCpnt::SafeActivate(&grass);
	// The move comes after the activation, so a position copied only at that moment would fail the
	// check below.
	w.m_pEntity->SetPosition(oCVec3(3.f, 0.f, -2.f));
	w.m_oWorld.Frame(0.1f);
	EXPECT_EQ(grass.GetField().GetNode()->GetTranslation(), oCVec3(3.f, 0.f, -2.f));
	oIEntityCpnt::SafeDeactivate(&grass);
	w.m_pEntity->SetPosition(oCVec3(9.f, 0.f, 9.f));
	w.m_oWorld.Frame(0.1f);
	EXPECT_EQ(grass.GetField().GetNode()->GetTranslation(), oCVec3(3.f, 0.f, -2.f)) << "deactivated: it stays";
}

// Rows: the weather context and the use-wind switch against what the
// blades get.
TEST(LookGrassProbe, GrassWind)
{
	// The wind blows only when the first three flags are all true; each of the other rows turns
	// exactly one of them off.
	struct oSRow
	{
		bool m_bContext;
		bool m_bWindOn;
		bool m_bUseWind;
		bool m_bBlows;
		char const* m_szWhy;
	};
	oSRow const rows[] = {
		{true, true, true, true, "the scene's wind"},
		{true, false, true, false, "wind used, but none in the weather: all zero"},
		{true, true, false, false, "wind not used"},
		{false, true, true, false, "no weather context"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSGrassWorld w;
		w.m_oGrass.m_bUseWind = row.m_bUseWind;
		oCWeatherSceneContext weather;
		// The length of 2 is deliberate: the blades are expected to get (0, 0, 1), so the
		// direction arrives normalised, while the force 0.5 and the frequency 3 arrive unchanged.
		weather.m_oEnvironment.m_v3WindDirection = oCVec3(0.f, 0.f, 2.f);
		weather.m_oEnvironment.m_fWindForce = 0.5f;
		weather.m_oEnvironment.m_fWindAngularFrequency = 3.f;
		weather.m_oEnvironment.m_bWindActive = row.m_bWindOn;
		if (row.m_bContext)
			w.m_oWorld.m_oRun.GrabScene().AddSceneContext(weather);
		oCEntityCpntGrassField& grass = w.Spawn();
		oIEntityCpnt::SafeActivate(&grass);
		w.m_oWorld.Frame(0.1f);
		oCGrassShaderParams const& p = grass.GetField().GetParams();
		EXPECT_EQ(p.m_oWindDirection.GetValue(), row.m_bBlows ? oCVec3(0.f, 0.f, 1.f) : oCVec3(0.f, 0.f, 0.f));
		EXPECT_EQ(p.m_oWindForce.GetValue(), row.m_bBlows ? 0.5f : 0.f);
		EXPECT_EQ(p.m_oWindFrequency.GetValue(), row.m_bBlows ? 3.f : 0.f);
		// The weather is declared after the world and so is destroyed before it; the scene must
		// let go of the context within this iteration. The entities go first, while the context
		// they read is still there.
		w.m_oWorld.m_oContext.GrabOwnSpawner().DespawnAll();
		if (row.m_bContext)
			w.m_oWorld.m_oRun.GrabScene().RemoveSceneContext(weather);
	}
}

namespace
{
	// Records the capture it is handed.
	class oCCubeRecordingPipeline : public oCRenderPipeline
	{
	public:
		// Draws nothing. It copies values rather than keeping addresses, because the test reads
		// them after the call, when the caller's view and camera may be gone.
		void RenderCubemap(oCGfxView& view, oCCamera& camera, oCTString<char> const& folder, oCTString<char> const& name) override
		{
			++m_uCalls;
			m_u2Size = view.GetSize();
			m_v3Camera = camera.GetPosition();
			m_fNear = camera.GetNear();
			m_fFar = camera.GetFar();
			m_sFolder = oTestStr(folder);
			m_sName = oTestStr(name);
		}
		// Lets the test show that a refused capture never got as far as the pipeline.
		unsigned m_uCalls = 0;
		oCUInt2 m_u2Size = oCUInt2(0, 0);
		oCVec3 m_v3Camera = oCVec3(0.f, 0.f, 0.f);
		float m_fNear = 0.f;
		float m_fFar = 0.f;
		std::string m_sFolder;
		std::string m_sName;
	};
	// The finder lambda captures nothing, so it reaches the test's local pipeline through this
	// pointer.
	oCCubeRecordingPipeline* g_pCubePipeline = nullptr;
} // namespace

// The capture hands a camera at the entity and a view of the face size to
// the pipeline; the path is the root and the normalised directory.
TEST(LookGrassProbe, ProbeCapturePreparesItsCamera)
{
	oCCubeRecordingPipeline pipeline;
	g_pCubePipeline = &pipeline;
	oSetMainViewPipelineFinder([]() -> oCRenderPipeline* { return g_pCubePipeline; });
	oSTestTemplate t;
	auto& s = oAddLogicEntry<oCEntityCpntReflectionProbeSettings>(t, "Probe");
	s.m_sOutputDirectory = "./Cubes//Hall/";
	s.m_sOutputName = "HallProbe";
	s.m_u2FaceSize = oCUInt2(32, 32);
	// Both distances differ from the defaults of 0.1 and 100, so the recorded values can only come
	// from these settings.
	s.m_fNear = 0.5f;
	s.m_fFar = 40.f;
	oSEntityWorld world;
	oCEntity& e = world.Spawn(t.Register());
	e.SetPosition(oCVec3(1.f, 2.f, 3.f));
	auto& probe = *static_cast<oCEntityCpntReflectionProbe*>(oLogicCpnt(e, "Probe"));
	// No frame has been run since the move, so the camera has to take the entity's position at the
	// time of the call.
	EXPECT_TRUE(probe._Generate());
	EXPECT_EQ(pipeline.m_uCalls, 1u);
	EXPECT_EQ(pipeline.m_u2Size, oCUInt2(32, 32));
	EXPECT_EQ(pipeline.m_v3Camera, oCVec3(1.f, 2.f, 3.f));
	EXPECT_EQ(pipeline.m_fNear, 0.5f);
	EXPECT_EQ(pipeline.m_fFar, 40.f);
	// The expected folder needs exactly one separator after the root. An empty root stays empty,
	// since a slash added to it would make the path absolute.
	std::string root = oTestStr(s.GetResourceRoot());
	if (!root.empty() && root.back() != '/')
		root += '/';
	EXPECT_EQ(pipeline.m_sFolder, root + "Cubes/Hall/");
	EXPECT_EQ(pipeline.m_sName, "HallProbe");

	// The same settings object is changed after the spawn and the next capture sees it. The call
	// count stays at 1, so the refusal comes before the pipeline is asked.
	s.m_sOutputDirectory = "Cubes/../../Secrets";
	EXPECT_FALSE(probe._Generate()) << "refused: it climbs out of the root";
	EXPECT_EQ(pipeline.m_uCalls, 1u);
	// The pipeline is a local of this test; a finder left in place would hand its address to later
	// tests after it is gone.
	oSetMainViewPipelineFinder(nullptr);
	g_pCubePipeline = nullptr;
	g_oGfxViewLibrary.Clear(); // the released view, before the libraries go at exit
}

// Rows: designer directories and the path they give under the root "R".
TEST(LookGrassProbe, ProbePathStaysInsideTheRoot)
{
	struct oSRow
	{
		char const* m_szDirectory;
		char const* m_szPath; // null: refused
		char const* m_szWhy;
	};
	oSRow const rows[] = {
		{"", "R/", "the root itself"},
		{"Cubes/Hall", "R/Cubes/Hall/", "a relative directory"},
		{"Cubes\\Hall\\", "R/Cubes/Hall/", "back slashes become separators"},
		{"./a/./b//", "R/a/b/", "empty and dot parts go"},
		{"..", nullptr, "the root's parent"},
		{"a/../../b", nullptr, "a climb past the root"},
		{"a/..", nullptr, "any climb is refused, even one that stays inside"},
		{"/etc", nullptr, "absolute"},
		{"\\server\\share", nullptr, "absolute, Windows style"},
		{"C:/x", nullptr, "a drive"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// A known text is put in first, so the refused rows can show that the output is left
		// untouched as well as that false is returned.
		oCTString<char> out("unchanged");
		bool const ok = oCEntityCpntReflectionProbeSettings::BuildOutputPath(oCTStrLiteral<char>("R"), oCTStr<char>(row.m_szDirectory), out);
		EXPECT_EQ(ok, row.m_szPath != nullptr);
		EXPECT_EQ(oTestStr(out), row.m_szPath ? row.m_szPath : "unchanged");
	}
}
