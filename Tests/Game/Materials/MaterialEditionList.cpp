// The material edition list object and its entries: both stored formats,
// ownership of the entries, loading and showing a referenced material, and
// saving an edited material back to its file in a temporary resource root.
#include <gtest/gtest.h>

#include <string>

#include "Files/oFile.h"
#include "Game/Materials/oMaterialEditionListGo.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oMaterial.h"
#include "Resource/oArchive.h"
#include "Resource/oLibrary.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	oCTResourceRef<oCMaterial> MatRef(char const* path) { return oCTResourceRef<oCMaterial>(oCTStrLiteral<char>("mats"), oCTStr<char>(path)); }

	// A resource root with a shader and two materials written by the engine,
	// each with its cooked form.
	class MaterialEditionList : public ::testing::Test
	{
	protected:
		// Works in two rounds: the shader is written and scanned so that materials can refer to
		// it, then the materials are made with the managers running, saved, and found by a second
		// scan.
		void SetUp() override
		{
			ASSERT_TRUE(m_oDir.MakeFolder("mats"));
			ASSERT_TRUE(m_oDir.MakeFolder("shaders"));
			ASSERT_TRUE(m_oDir.MakeFolder("_Cooking/mats"));
			// A placeholder text is enough here, as the tests use the shader by its name and not
			// by its parameters.
			ASSERT_TRUE(m_oDir.Write("shaders/Lit.px.ot", "oCShader\n"));
			g_oArchiveManager.Init(oCTStr<char>(m_oDir.c_str()));
			g_oArchiveManager.ScanSources();
			g_oLibraryManager.Init(g_oArchiveManager);
			for (char const* name : {"Rock.mat.ot", "Glass.mat.ot"})
			{
				oCTResourcePtr<oCMaterial> m = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest::DefaultMaterial);
				ASSERT_NE(m.Get(), nullptr);
				m->SetShaderRef(oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("Lit.px.ot")));
				// The mode is picked by the first letter: Glass gets Blend, Rock gets Opaque. The
				// difference lets a test tell from the definition which of the two was loaded.
				m->SetAlphaMode(name[0] == 'G' ? oCMaterial::AlphaMode::Blend : oCMaterial::AlphaMode::Opaque);
				// The source and the cooked form the default request reads.
				ASSERT_TRUE(oISerializable::SaveContentToFile(*m.Get(), oCTStr<char>(m_oDir.File(std::string("mats/") + name).c_str()), false));
				// The cooked form is binary and takes the full source name plus an ending, for
				// example "Rock.mat.ot.Material.gen".
				ASSERT_TRUE(oISerializable::SaveContentToFile(
					*m.Get(), oCTStr<char>(m_oDir.File(std::string("_Cooking/mats/") + name + ".Material.gen").c_str()), true));
			}
			g_oArchiveManager.ScanSources();
		}
		// Releases the materials while the managers still run, then shuts the managers down in the
		// reverse of their start.
		void TearDown() override
		{
			g_oMaterialLibrary.Clear();
			g_oLibraryManager.ShutDown();
			g_oArchiveManager.ShutDown();
		}
		oCTestTempDir m_oDir;
	};
} // namespace

TEST_F(MaterialEditionList, RoundTripsThroughBothFormatsAndOwnsItsEntries)
{
	oCMetaClassLister const& lister = *oCMetaClassLister::GrabInstance();
	// A stored list is read by class id, so the ids must be registered before a form can be
	// loaded. 68047478 is the one the stored form of a material definition carries.
	ASSERT_NE(lister.TryFindMetaClass(0x4DFD312), nullptr);
	ASSERT_NE(lister.TryFindMetaClass(0x4DFD3EE), nullptr);
	ASSERT_NE(lister.TryFindMetaClass(68047478), nullptr);

	oCMaterialEditionListGo list;
	EXPECT_FALSE(list.IsGameUpdatable());
	EXPECT_TRUE(list.Ui_AddMaterial());
	EXPECT_TRUE(list.Ui_AddMaterial());
	list.m_vpMaterials[0]->SetMaterialRef(MatRef("Rock.mat.ot"));
	list.m_vpMaterials[1]->SetMaterialRef(MatRef("Glass.mat.ot"));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(list, binary);
		oCMaterialEditionListGo back;
		back.Ui_AddMaterial(); // replaced by the read, not leaked
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		// Two, not three: the entry added before the read must be gone and not stand in front of
		// the stored ones.
		ASSERT_EQ(back.m_vpMaterials.GetLength(), 2u);
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
		oCMaterialEditionListEntry& glass = *back.m_vpMaterials[1];
		oCTString<char> name;
		glass.BuildShortName(name);
		EXPECT_EQ(std::string(name.GetPtr()), "Glass.mat.ot");
		ASSERT_NE(glass.GetLoadedMaterial().Get(), nullptr) << "a read reference loads its material";
		// Blend is the mode SetUp gave to Glass, so the definition was filled from the loaded file
		// and not left at its own default.
		EXPECT_EQ(glass.GetMaterial().m_eAlphaMode, unsigned(oCMaterial::AlphaMode::Blend)) << "and shows it";
		EXPECT_EQ(glass.GetMaterial().GetDisplayedMaterial().Get(), glass.GetLoadedMaterial().Get());
		// The damaged form fails without leaking what it read.
		oCMaterialEditionListGo cut;
		// Cutting six bytes damages the very end, after most of the list has been read, so entries
		// already created have to be released on the way out.
		EXPECT_FALSE(oTestLoadObject(cut, saved.substr(0, saved.size() - 6), binary));
	}
}

TEST_F(MaterialEditionList, AnEmptyReferenceLoadsNothing)
{
	// Without a reference there is no material to show, so nothing may overwrite the definition.
	// Fog off and an exponent of 3 are set by hand to make an overwrite visible.
	oCMaterialEditionListEntry entry;
	entry.GetMaterial().m_bFog = false;
	entry.GetMaterial().m_fSpecExponentMul = 3.f;
	for (bool binary : {false, true})
	{
		// The entry is saved and then loaded into itself. The argument is complete before the load
		// begins, so the read does not touch the data it is reading from.
		ASSERT_TRUE(oTestLoadObject(entry, oTestSaveObject(entry, binary), binary));
		EXPECT_EQ(entry.GetLoadedMaterial().Get(), nullptr);
		EXPECT_FALSE(entry.GetMaterial().HasDisplayedMaterial());
		EXPECT_FALSE(entry.GetMaterial().m_bFog) << "the definition is left as it was";
		EXPECT_EQ(entry.GetMaterial().m_fSpecExponentMul, 3.f);
	}
	entry.SetMaterialRef(oCTResourceRef<oCMaterial>());
	EXPECT_EQ(entry.GetLoadedMaterial().Get(), nullptr);
	oCMaterialEditionListEntry copy(entry);
	EXPECT_FALSE(copy.GetMaterial().m_bFog) << "a copy copies the definition";
}

TEST_F(MaterialEditionList, DefinitionMirrorsEveryMaterialField)
{
	oCMaterialEditionListEntry entry;
	entry.SetMaterialRef(MatRef("Rock.mat.ot"));
	// Setting the reference has already loaded the material. The entry keeps it alive, so this
	// plain reference is good while the entry holds the same material.
	oCMaterial& m = *entry.GetLoadedMaterial().Get();
	oCMaterialDef& def = entry.GetMaterial();
	EXPECT_EQ(std::string(def.m_rShader.GetPath().GetPtr()), "Lit.px.ot");
	EXPECT_TRUE(def.m_bCullBack);
	EXPECT_FALSE(def.m_bNoCulling || def.m_bCullFront);

	// These are plain field writes, which do not reach the material by themselves as UiSetValue
	// does; the call to UpdateMaterialFromDefinition carries them over together.
	def.m_fSpecExponentMul = 2.f;
	def.m_fSpecIntensityMul = 0.5f;
	def.m_u2Counts = oCUInt2(4, 2);
	def.m_eAlphaMode = oCMaterial::AlphaMode::Additive;
	def.m_aeTexCoordModes[1] = oCMaterial::TexCoordMode::Screen;
	def.m_oCastsShadows = oCTriBool(oCTriBool::eFalse);
	def.m_oReceivesShadow = oCTriBool(oCTriBool::eTrue);
	def.m_eShadowAlphaMode = oCMaterial::ShadowAlphaMode::Binary;
	def.m_bUsesTbnInput = true;
	def.m_bUsesVertexColor = false;
	// The culling flags are separate bools and setting one does not clear another. Back is on
	// after loading, so it is turned off before front is set.
	def.m_bCullBack = false;
	def.m_bCullFront = true;
	def.m_oUnlit = oCTriBool(oCTriBool::eFalse);
	def.m_bWireframe = true;
	def.m_bFog = false;
	def.m_bLate = false;
	def.m_sForcedPassName = "Transparent";
	def.UpdateMaterialFromDefinition();
	EXPECT_EQ(m.m_fSpecExponentMul, 2.f);
	EXPECT_EQ(m.m_fSpecIntensityMul, 0.5f);
	EXPECT_EQ(m.m_u2Counts, oCUInt2(4, 2));
	EXPECT_EQ(m.GetAlphaMode(), unsigned(oCMaterial::AlphaMode::Additive));
	EXPECT_EQ(m.GetTexCoordMode(1), unsigned(oCMaterial::TexCoordMode::Screen));
	EXPECT_EQ(m.GetCastsShadows().Get(), oCTriBool::eFalse);
	EXPECT_EQ(m.GetReceivesShadow().Get(), oCTriBool::eTrue);
	EXPECT_EQ(m.GetShadowAlphaMode(), unsigned(oCMaterial::ShadowAlphaMode::Binary));
	EXPECT_TRUE(m.m_bUsesTbnInput);
	EXPECT_FALSE(m.m_bUsesVertexColor);
	// Front alone gives culling 1.
	EXPECT_EQ(m.GetFaceCulling(), 1u);
	EXPECT_EQ(m.m_oUnlit.Get(), oCTriBool::eFalse);
	EXPECT_TRUE(m.m_bWireframe);
	EXPECT_FALSE(m.m_bFog);
	EXPECT_FALSE(m.m_bLate);
	EXPECT_EQ(std::string(m.GetForceRenderPassName().GetPtr()), "Transparent");

	// And back: a fresh definition shown the edited material reads the same fields.
	oCMaterialDef shown;
	shown.SetDisplayedMaterial(entry.GetLoadedMaterial());
	EXPECT_EQ(oTestSaveObject(*entry.GetLoadedMaterial().Get(), false), oTestSaveObject(*shown.GetDisplayedMaterial().Get(), false));
	EXPECT_TRUE(shown.m_bCullFront && !shown.m_bCullBack && !shown.m_bNoCulling);
	EXPECT_EQ(shown.m_u2Counts, oCUInt2(4, 2));
	EXPECT_FALSE(shown.m_bLate);
	EXPECT_EQ(shown.m_oUnlit.Get(), oCTriBool::eFalse);
	oCMaterialDef copy(shown);
	// The copy shares the displayed material and does not clone it, so applying either definition
	// changes the same object.
	EXPECT_EQ(copy.GetDisplayedMaterial().Get(), &m);
	EXPECT_EQ(copy.m_eShadowAlphaMode, unsigned(oCMaterial::ShadowAlphaMode::Binary));
}

TEST_F(MaterialEditionList, SaveWritesTheMaterialFileInsideTheRootOnly)
{
	oCMaterialEditionListEntry entry;
	entry.SetMaterialRef(MatRef("Rock.mat.ot"));
	entry.GetMaterial().m_eAlphaMode = oCMaterial::AlphaMode::Binary;
	entry.GetMaterial().m_bFog = false;
	entry.GetMaterial().UpdateMaterialFromDefinition();
	// The material's text form with the material as root object "Material".
	std::string const saved = oTestSaveObject(*entry.GetLoadedMaterial().Get(), false);
	std::string expected = saved;
	// The test helper names the root "Object", the saved file names it "Material"; the rest must
	// be equal. The leading newline ties the match to the start of a line.
	expected.replace(expected.find("\nObject=C"), 9, "\nMaterial=C");
	// False is the expected answer here although the save succeeds, as the file check that follows
	// shows. It must not be taken for an error.
	EXPECT_FALSE(entry.Ui_Save()) << "the editor's answer";
	EXPECT_EQ(m_oDir.Read("mats/Rock.mat.ot"), expected);

	// A fresh load of the file reads the edited material back.
	g_oMaterialLibrary.Clear();
	// The cooked file still holds the Opaque form from SetUp. Asking for the source instead is
	// what makes the Binary mode checked below appear.
	oCTResourcePtr<oCMaterial> fresh = oCMaterial::Request(MatRef("Rock.mat.ot"), oCRscRequest(oCRscRequest::NeverCooked));
	ASSERT_NE(fresh.Get(), nullptr);
	EXPECT_FALSE(fresh->IsDefaultLoaded());
	EXPECT_EQ(fresh->GetAlphaMode(), unsigned(oCMaterial::AlphaMode::Binary));
	EXPECT_EQ(oTestSaveObject(*fresh.Get(), false), saved);

	// References that leave the root write nothing.
	for (char const* path : {"../Escaped.mat.ot", "/tmp/Absolute.mat.ot"})
	{
		// Tries one path that climbs out with ".." and one that is absolute. The material shown is
		// valid, so the refusal can come only from the reference.
		oCMaterialDef def;
		def.SetDisplayedMaterial(fresh);
		EXPECT_FALSE(def.SaveMaterialToDisk(MatRef(path))) << path;
	}
	EXPECT_FALSE(m_oDir.Exists("Escaped.mat.ot"));
}
