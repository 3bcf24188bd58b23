// The basic animatic mesh and its settings: the base scale's floor, the
// settings' stored forms (1.1 typed: no second material, no shadow flag),
// static and absent geometries, the override slots and colour, lent groups
// played with their named events, the debug text and the shadow rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Animatic/AnimaticTestTypes.h"
#include "AnimaticGame/oBasicAnimaticMesh.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Engine/Scene/oGameLevel.h"
#include "Game/AnimationTestGeometry.h"
#include "Math/GeometryRecorder.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oShaderParam.h"
#include "Support/SceneRunner.h"
#include "Support/TestSerialization.h"

namespace
{
	// Each test gets a scene runner and level of its own. gtest destroys them after TearDown, so
	// the libraries are cleared while both still exist.
	class BasicAnimaticMesh : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			// This switch is static and two tests turn it on. Left on, it would change the shadow
			// result of whichever test runs next.
			oCBasicAnimaticMesh::m_bLowPerfShadowEnable = false;
			oTestClearAnimaticLibraries();
			// These libraries are global and outlive the fixture. Clearing them keeps entries
			// under names the tests share, such as B.mat, from carrying over into the next test.
			g_oGeometryLibrary.Clear();
			g_oMeshLibrary.Clear();
			g_oMeshBufferLibrary.Clear();
			g_oMaterialLibrary.Clear();
		}
		// A loaded geometry: skinned to a root bone, plain, or none (-1).
		static void Hold(oCBasicAnimaticMeshSettings& settings, int bones)
		{
			// A negative count leaves the reference empty, which is the case of a mesh without
			// geometry.
			if (bones < 0)
				return;
			// The assignment replaces the whole reference, so the resource pointer has to be set
			// after it, not before.
			settings.m_rGeometry = oCTResourceRef<oCGeometry>(oCTStrLiteral<char>("Meshes"), oCTStrLiteral<char>("Test.meshsrc"));
			// Any positive count gives the same chain with the single bone Root; 0 gives a
			// triangle without bones.
			settings.m_rGeometry.m_pResource = bones ? oTestChainGeometry({"Root"}, oCMatrix4::Identity) : oTestTriangleGeometry();
		}
		oCSceneRunner m_oRun;
		oCGameLevel m_oLevel;
	};
} // namespace

// The base scale multiplied, never below 0.001.
TEST_F(BasicAnimaticMesh, MultiplyBaseScaleKeepsAFloor)
{
	// The expected scale is the larger of base times factor and 0.001. 2 x 1.5 gives 3, 1 x -4
	// gives -4 and is raised to 0.001, and 0.5 x 0.001 gives 0.0005, which is raised as well.
	struct
	{
		float m_fBase, m_fFactor, m_fExpected;
		char const* m_szWhy;
	} const rows[] = {
		{1.f, 0.f, 0.001f, "0 gives 0.001, never 0"},
		{2.f, 1.5f, 3.f, "the factor times the settings' scale"},
		{1.f, -4.f, 0.001f, "a negative product is held at the floor"},
		{0.5f, 0.001f, 0.001f, "a product below the floor"},
	};
	for (auto const& row : rows)
	{
		// The mesh goes on reading the settings it was made from, so they must outlive it; here
		// both last for one row.
		oCBasicAnimaticMeshSettings settings;
		settings.m_fScale = row.m_fBase;
		oCBasicAnimaticMesh* mesh = settings.NewObject();
		mesh->Init(&m_oRun.GrabScene(), &m_oLevel);
		// Init alone applies the settings' scale to all three axes. No factor has been multiplied
		// in yet, so the comparison can be exact.
		EXPECT_EQ(mesh->GetScale(), oCVec3(row.m_fBase, row.m_fBase, row.m_fBase)) << row.m_szWhy;
		mesh->MultiplyBaseScale(row.m_fFactor);
		EXPECT_FLOAT_EQ(mesh->GetScale().m_fX, row.m_fExpected) << row.m_szWhy;
		EXPECT_FLOAT_EQ(mesh->GetScale().m_fZ, row.m_fExpected) << row.m_szWhy;
		// Destroy takes the mesh out of the scene and comes before the delete, which only frees
		// the object.
		mesh->Destroy();
		oDelete(mesh);
	}
}

// Settings through both formats at 1.3, and a typed 1.1 file: no second
// material and no shadow flag, so shadows follow the default.
TEST_F(BasicAnimaticMesh, SettingsStoredFormsOldAndNew)
{
	oCBasicAnimaticMeshSettings settings;
	settings.m_rGeometry = oCTResourceRef<oCGeometry>(oCTStrLiteral<char>("Meshes"), oCTStrLiteral<char>("Walker.meshsrc"));
	settings.m_rMaterial = oCTResourceRef<oCMaterial>(oCTStrLiteral<char>("Materials"), oCTStrLiteral<char>("A.mat"));
	settings.m_rSecondMaterial = oCTResourceRef<oCMaterial>(oCTStrLiteral<char>("Materials"), oCTStrLiteral<char>("B.mat"));
	settings.m_fScale = 2.5f;
	settings.m_bNoShadowInLowPerf = true;
	for (bool binary : {false, true})
	{
		// A fresh object for each format, so that a value read in the text pass cannot stand in
		// for one the binary pass failed to read.
		oCBasicAnimaticMeshSettings back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(settings, binary), binary));
		EXPECT_EQ(std::string(back.m_rGeometry.GetPath().GetPtr()), "Walker.meshsrc");
		EXPECT_EQ(std::string(back.m_rMaterial.GetPath().GetPtr()), "A.mat");
		EXPECT_EQ(std::string(back.m_rSecondMaterial.GetPath().GetPtr()), "B.mat");
		EXPECT_EQ(back.m_fScale, 2.5f);
		EXPECT_TRUE(back.m_bNoShadowInLowPerf);
	}

	// The fields carry no names, so they are read purely by order: library and path of the
	// geometry, library and path of the material, then the scale. The (1.1) on the class line
	// tells the loader not to expect a second material before the scale or a flag after it.
	// Reading this as the newer layout would take the scale's line for a string.
	std::string const eleven = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oISerializable[1941868](1.0)\n"
							   "*Class1=oCBasicAnimaticMeshSettings[207501310](1.1)<[1941868]\n*Objects=0\nObject=C1\n{\n"
							   "s|(null)=Meshes\ns|(null)=Test.meshsrc\ns|(null)=\ns|(null)=\nf|(null)=0.75\n}\n";
	oCBasicAnimaticMeshSettings old;
	ASSERT_TRUE(oTestLoadObject(old, eleven, false));
	// Fields the old form lacks must keep their defaults after the load.
	EXPECT_TRUE(old.m_rSecondMaterial.IsEmpty());
	EXPECT_FALSE(old.m_bNoShadowInLowPerf);
	EXPECT_EQ(old.m_fScale, 0.75f);
	// The loaded reference is replaced by one that already holds a geometry, so that Init has
	// something to show.
	Hold(old, 1);
	oCBasicAnimaticMesh* mesh = old.NewObject();
	mesh->Init(&m_oRun.GrabScene(), &m_oLevel);
	ASSERT_NE(mesh->GetGraphicObject(), nullptr);
	EXPECT_TRUE(mesh->GetGraphicObject()->GrabExtraOverrideSets().IsEmpty()) << "no second pass";
	EXPECT_FALSE(mesh->GrabSecondMaterialOverride().m_pReplacementMaterial);
	// The last test turns on the same switch and loses its shadow through the settings' flag. Here
	// the flag is false, so the shadow must stay.
	oCBasicAnimaticMesh::m_bLowPerfShadowEnable = true;
	// Setting the static changes no node by itself; the rule is applied to the scaled node by this
	// call.
	mesh->UpdateShadowSettings();
	EXPECT_TRUE(mesh->GetScaledNode()->CastsShadow()) << "shadows follow the default";
	mesh->Destroy();
	oDelete(mesh);

	// The same layout as above with nan as the scale. A NaN compares false with every number, so a
	// floor tested by comparison might let it through; the load itself has to refuse it.
	std::string const nan = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oISerializable[1941868](1.0)\n"
							"*Class1=oCBasicAnimaticMeshSettings[207501310](1.1)<[1941868]\n*Objects=0\nObject=C1\n{\n"
							"s|(null)=\ns|(null)=\ns|(null)=\ns|(null)=\nf|(null)=nan\n}\n";
	oCBasicAnimaticMeshSettings refused;
	EXPECT_FALSE(oTestLoadObject(refused, nan, false)) << "a scale that is not a number";
}

// A geometry without bones is shown by a static object, plays nothing
// visible and draws no debug text; without geometry nothing is shown.
TEST_F(BasicAnimaticMesh, StaticAndAbsentGeometries)
{
	for (int bones : {0, -1})
	{
		SCOPED_TRACE(bones ? "no geometry" : "no bones");
		oCBasicAnimaticMeshSettings settings;
		Hold(settings, bones);
		oCBasicAnimaticMesh* mesh = settings.NewObject();
		mesh->SetColor(oCColor(1.f, 0.f, 0.f, 1.f)); // before Init: nothing
		mesh->Init(&m_oRun.GrabScene(), &m_oLevel);
		EXPECT_FALSE(mesh->IsAnimated());
		if (bones == 0)
		{
			ASSERT_NE(mesh->GetGraphicObject(), nullptr);
			// The exact class is compared because a derived graphic object would answer with its
			// own meta class.
			EXPECT_EQ(mesh->GetGraphicObject()->GetMetaClass(), oCTRegisterClass<oCGraphic3dObject>::MetaClass());
		}
		else
			EXPECT_EQ(mesh->GetGraphicObject(), nullptr);
		ASSERT_NE(mesh->GetColorParam(), nullptr);
		// The red set before Init was not kept for later, or it would show here.
		EXPECT_EQ(mesh->GetColorParam()->GetValueColor(), oColors::White) << "white from Init on";
		// The group is only lent and lives on the test's stack, so it is removed before the mesh
		// is destroyed. In between, the whole play sequence must run without harm on a mesh that
		// has nothing to animate.
		oCExternalAnimaticsGroup group;
		oTestHold(*group.AddAlternate(), oTestAnimation("Idle", 1.f));
		mesh->AddAnimatic(group);
		mesh->BlendAnimatic(group, oCAnimaticPlayParam(), 0.f);
		oSTime time;
		time.Increment(0.1f);
		mesh->UpdateLocalAnimPose(time);
		mesh->UpdateWorldAnimPose(time);
		CGeometryRecorder recorder;
		mesh->ImDrawAnimInfo(recorder);
		EXPECT_TRUE(recorder.m_asTexts.empty());
		mesh->RemoveAnimatic(group);
		mesh->Destroy();
		oDelete(mesh);
	}
}

// An animated mesh: every override slot is the first override, the second
// material adds a pass, the colour tints; a lent group plays, its named
// events come out on the signal, the debug text says what plays; a group
// without alternates plays nothing; Destroy lets the colour go.
TEST_F(BasicAnimaticMesh, AnAnimatedMeshPlaysLentGroups)
{
	oCBasicAnimaticMeshSettings settings;
	Hold(settings, 1);
	// A second material in the settings before Init is what gives the one extra override set
	// checked below; the 1.1 settings without it got none.
	settings.m_rSecondMaterial = oCTResourceRef<oCMaterial>(oCTStrLiteral<char>("Materials"), oCTStrLiteral<char>("B.mat"));
	oCBasicAnimaticMesh* mesh = settings.NewObject();
	mesh->Init(&m_oRun.GrabScene(), &m_oLevel);
	mesh->AttachToWorld();
	EXPECT_EQ(mesh->GetRootNode()->GetParent(), &m_oRun.GrabScene().GrabSceneGraph().GrabRootNode());
	ASSERT_TRUE(mesh->IsAnimated());
	oCGraphic3dObject& object = *mesh->GetGraphicObject();
	// The slots are compared by address: they share the mesh's one override object, so a change to
	// it reaches every slot.
	for (oCMaterialOverride* slot : object.GrabBaseOverrides().m_apOverrides)
		EXPECT_EQ(slot, &mesh->GrabMaterialOverride());
	ASSERT_EQ(object.GrabExtraOverrideSets().GetLength(), 1u);
	for (oCMaterialOverride* slot : object.GrabExtraOverrideSets()[0].m_apOverrides)
		EXPECT_EQ(slot, &mesh->GrabSecondMaterialOverride());
	mesh->SetColor(oCColor(0.f, 1.f, 0.f, 1.f));
	EXPECT_EQ(mesh->GetColorParam()->GetValueColor(), oCColor(0.f, 1.f, 0.f, 1.f));

	oCExternalAnimaticsGroup empty, idle;
	oTestHold(*idle.AddAlternate(), oTestAnimation("Idle", 2.f, oCQuaternion::Identity, oCVec3(0.f, 0.25f, 0.f)));
	idle.Load(oCRscRequest(oCRscRequest::Default));
	// The empty group is added just like the other, so only its lack of alternates can keep it
	// from playing.
	mesh->AddAnimatic(empty);
	mesh->AddAnimatic(idle);
	mesh->BlendAnimatic(empty, oCAnimaticPlayParam(), 0.f);
	EXPECT_EQ(mesh->GetCurAnimatic(), nullptr) << "a group without alternates plays nothing";
	mesh->BlendAnimatic(idle, oCAnimaticPlayParam(), 0.f);
	EXPECT_TRUE(mesh->IsCurAnimatic(idle));
	EXPECT_FALSE(mesh->IsCurAnimatic(empty));
	// The mesh hands back the lent group itself, not a copy.
	EXPECT_EQ(mesh->GetCurAnimatic(), &idle);

	std::vector<std::string> events;
	struct oSListener
	{
		void On(oCGameNamedEvent const& event) { m_pEvents->push_back(event.GetName().GetPtr()); }
		std::vector<std::string>* m_pEvents;
	} listener{&events};
	// The listener is registered by address and stays on the stack until the mesh has been
	// deleted.
	mesh->m_oNamedEventSignal.Add(&listener, &oSListener::On);
	// Adding the group gave its cinematics a host. The event is handed to that host directly
	// instead of waiting for a track to fire it, and must travel from there through the mesh's
	// signal to the listener.
	oCCinematicContext const& context = idle.GetAlternate(0)->GetCinematic().GetContext();
	ASSERT_NE(context.m_pHost, nullptr) << "the player's set hosts the lent cinematics";
	context.m_pHost->OnGameNamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("Footstep")));
	EXPECT_EQ(events, std::vector<std::string>{"Footstep"});

	oSTime time;
	time.Increment(0.5f);
	// The local pose is advanced first, since the world pose is built from it.
	mesh->UpdateLocalAnimPose(time);
	mesh->UpdateWorldAnimPose(time);
	ASSERT_EQ(mesh->GetWorldPose().m_amMatrices.GetLength(), 1u);
	EXPECT_NEAR(mesh->GetWorldPose().m_amMatrices[0].GetTranslation().m_fY, 0.25f, 1e-5f);
	// After 0.5 s of a 2 s animation 1.5 s remain. A margin of 0.1 is too short to count as
	// finished, 1.6 covers the rest, and a margin of exactly 1.5 counts too.
	EXPECT_FALSE(mesh->IsCurAnimaticAndFinished(idle, 0.1f));
	EXPECT_TRUE(mesh->IsCurAnimaticAndFinished(idle, 1.6f));
	EXPECT_TRUE(mesh->IsAnimaticFinished(1.5f));
	CGeometryRecorder recorder;
	mesh->ImDrawAnimInfo(recorder);
	EXPECT_EQ(recorder.m_asTexts, std::vector<std::string>{"Idle : 0.50/2.00"});

	oCBasicAnimaticMesh::m_bLowPerfShadowEnable = true;
	// The settings are changed after Init, and the mesh sees it at the next update of its shadow.
	settings.m_bNoShadowInLowPerf = true;
	mesh->UpdateShadowSettings();
	EXPECT_FALSE(mesh->GetScaledNode()->CastsShadow()) << "no shadow in low performance";

	mesh->RemoveAnimatic(idle);
	mesh->RemoveAnimatic(empty);
	// Unload pairs with the Load above and waits until the mesh has given the group up, so that
	// nothing still plays from it.
	idle.Unload();
	mesh->Destroy();
	// The object itself lives until the delete, so it can still be asked what Destroy released:
	// the colour parameter and the place in the scene graph.
	EXPECT_EQ(mesh->GetColorParam(), nullptr);
	EXPECT_EQ(mesh->GetRootNode()->GetParent(), nullptr);
	oDelete(mesh);
}
