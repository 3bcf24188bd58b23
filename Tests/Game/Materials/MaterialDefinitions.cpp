// Material definitions: parameters listed from a shader graph or a shader's
// parameter set, applied to and read from the material, the stored forms of
// the definition, its list and the nine kinds, and saving the material.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Files/oStream.h"
#include "Game/Materials/oMaterialDef.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaValueTypes.h"
#include "Render/Materials/oMaterial.h"
#include "Render/ShaderGraph/oShaderFxGraph.h"
#include "Render/Shaders/oShaderCompileParams.h"
#include "Resource/oArchive.h"
#include "Resource/oLibrary.h"
#include "Serialization/oTextSerializer.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// Creates a plug of class P, adds it to the graph under the name and returns it as a P, so
	// that a caller can set m_tDefaultValue in the same statement. The plug is not deleted here;
	// it has been handed to the graph.
	template <class P>
	P& oDefPlug(oCPixelShaderFxGraph& graph, char const* name, char const* comment)
	{
		P& plug = graph._AddPlugIn(*oNew<P>(), oCTStr<char>(name));
		plug.UiSetComment(oCTString<char>(comment));
		return plug;
	}
	// Writes the graph as text with "ShaderGraph" as the name of the root object. The && chain
	// stops at the first step that fails, yet both Close calls run either way, the saver before
	// the file it writes to.
	bool oDefSaveGraph(oCPixelShaderFxGraph& graph, std::string const& path)
	{
		oCFileTextStream file;
		oCTextSaver saver;
		bool const ok = file.OpenAsWriteCreate(oCTStr<char>(path.c_str())) && saver.Open(file) && saver.ProcessObjectAndPointers(graph, "ShaderGraph");
		saver.Close();
		file.Close();
		return ok;
	}
	oCResourceRef oDefShaderRef(char const* name) { return oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStr<char>(name)); }
	oCTResourceRef<oCMaterial> oDefMatRef(char const* path) { return oCTResourceRef<oCMaterial>(oCTStrLiteral<char>("mats"), oCTStr<char>(path)); }

	// Makes a record of the wanted kind with its name filled in. The tests pass the result on to
	// AddParam, which makes a list its owner.
	template <class T>
	T& oDefNewParam(char const* name)
	{
		T& p = oTestNewRecord<T>();
		p.m_sName = name;
		return p;
	}
	// "name:label-kind" of each parameter, blank-separated (the class name without its prefix).
	std::string oDefListOf(oCMaterialDefParamList const& list)
	{
		std::string text;
		// The label is what follows the 18 characters of "oCMaterialDefParam", so a colour
		// parameter named u_Tint prints as "u_Tint:Color". The pointer is moved on without
		// checking the prefix, so a new kind must keep it in its class name.
		for (oCMaterialDefParam const* p : list.m_apParams)
			text += (text.empty() ? "" : " ") + std::string(p->m_sName.GetPtr()) + ":" +
					std::string(p->GetMetaClass()->GetName().GetPtr() + std::strlen("oCMaterialDefParam"));
		return text;
	}
	// "name:class" of each shader parameter of a set.
	std::string oDefSetOf(oCShaderParamSet const& set)
	{
		std::string text;
		// Class names are printed whole here, since shader parameters do not share the prefix of
		// the definition's kinds. The text also keeps the order of the set, which the tests rely
		// on.
		for (oIShaderParam const* p : set.UiGetParams())
			text += (text.empty() ? "" : " ") + std::string(p->GetId().GetName().GetPtr()) + ":" + p->GetMetaClass()->GetName().GetPtr();
		return text;
	}

	// A resource root with shaders whose sources are pixel-shader graphs:
	// "Tint" (u_Tint colour, Albedo texture, u_Scale float), "Twice" (u_A
	// twice), "Kinds" (one plug of each class), "Bare" (no inputs) and
	// "Broken" (not a graph at all).
	class MaterialDefinitions : public ::testing::Test
	{
	protected:
		// Builds the resource root first and starts the managers last: the scan has to find the
		// shader files on disk, and the library manager is initialised with the archive manager.
		void SetUp() override
		{
			for (char const* folder : {"mats", "shaders", "textures", "_Cooking/mats"})
				ASSERT_TRUE(m_oDir.MakeFolder(folder));
			{
				oCPixelShaderFxGraph g;
				oDefPlug<oC2dGraphPlugColor>(g, "u_Tint", "The tint").m_tDefaultValue = oCColor(1.f, 0.5f, 0.25f, 1.f);
				// Albedo lacks the "u_" prefix on purpose: it is a real input of the graph that
				// must stay out of the definition's list.
				oDefPlug<oCShaderGraphPlugTexture>(g, "Albedo", "Base colour");
				oDefPlug<oC2dGraphPlugFloat>(g, "u_Scale", "Scale of it").m_tDefaultValue = 2.f;
				ASSERT_TRUE(oDefSaveGraph(g, m_oDir.File("shaders/Tint.px.ot")));
			}
			{
				oCPixelShaderFxGraph g;
				// The two plugs share a name but differ in default and comment, so a test can tell
				// which of them supplied what: the value 1 comes from the first, the comment
				// "last" from the second.
				oDefPlug<oC2dGraphPlugFloat>(g, "u_A", "first").m_tDefaultValue = 1.f;
				oDefPlug<oC2dGraphPlugFloat>(g, "u_A", "last").m_tDefaultValue = 5.f;
				ASSERT_TRUE(oDefSaveGraph(g, m_oDir.File("shaders/Twice.px.ot")));
			}
			{
				oCPixelShaderFxGraph g;
				// The defaults given here are chosen to be recognisable later, such as 7 for
				// u_Int. The last five plugs are left with the default their class gives them.
				oDefPlug<oC2dGraphPlugBool>(g, "u_Bool", "").m_tDefaultValue = true;
				oDefPlug<oC2dGraphPlugInt>(g, "u_Int", "").m_tDefaultValue = 7;
				oDefPlug<oC2dGraphPlugFloat2>(g, "u_Float2", "").m_tDefaultValue = oCVec2(1.f, 2.f);
				oDefPlug<oC2dGraphPlugFloat3>(g, "u_Float3", "").m_tDefaultValue = oCVec3(1.f, 2.f, 3.f);
				oDefPlug<oC2dGraphPlugMatrix4>(g, "u_Matrix", "").m_tDefaultValue = oCMatrix4::Identity;
				oDefPlug<oCShaderGraphPlugTexture>(g, "u_Texture", "");
				oDefPlug<oCShaderGraphPlugCubeMapTexture>(g, "u_Cube", "");
				oDefPlug<oC2dGraphPlugColor>(g, "u_Color", "");
				oDefPlug<oC2dGraphPlugFloat>(g, "u_Float", "");
				ASSERT_TRUE(oDefSaveGraph(g, m_oDir.File("shaders/Kinds.px.ot")));
			}
			{
				// A valid graph with no plugs, to be told apart from Broken: here the graph exists
				// and lists nothing, there no graph can be read at all.
				oCPixelShaderFxGraph g;
				ASSERT_TRUE(oDefSaveGraph(g, m_oDir.File("shaders/Bare.px.ot")));
			}
			// The header is that of a text saver file but the body is not an object, so the shader
			// has no graph. Tests that use it fill or clear the default variant's parameters by
			// hand.
			ASSERT_TRUE(m_oDir.Write("shaders/Broken.px.ot", "//KORVANIS oCTextSaver\n//V1.15\nnot a graph\n"));
			// The file is empty because the texture edit only checks that some texture object gets
			// set, not what it contains.
			ASSERT_TRUE(m_oDir.Write("textures/Rock.png", ""));
			// The order matters: Init gives the archive manager its root, ScanSources records the
			// files written above, and the library manager is then built on top of it.
			g_oArchiveManager.Init(oCTStr<char>(m_oDir.c_str()));
			g_oArchiveManager.ScanSources();
			g_oLibraryManager.Init(g_oArchiveManager);
		}
		// Undoes SetUp in reverse: materials are released while the managers still run, then the
		// library manager goes before the archive manager it was initialised with.
		void TearDown() override
		{
			g_oMaterialLibrary.Clear();
			g_oLibraryManager.ShutDown();
			g_oArchiveManager.ShutDown();
		}
		// A new dynamic material of that shader.
		oCTResourcePtr<oCMaterial> Material(char const* shader)
		{
			oCTResourcePtr<oCMaterial> m = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest::DefaultMaterial);
			// EXPECT is used because the ASSERT macros return without a value and so do not
			// compile in a function that returns one. A null material would therefore be reported
			// here and then dereferenced on the next line.
			EXPECT_NE(m.Get(), nullptr);
			m->SetShaderRef(oDefShaderRef(shader));
			EXPECT_NE(m->GetShader().Get(), nullptr) << shader;
			return m;
		}
		// The default variant's parameters of a shader: what the GLSL module
		// would find in its program.
		oCShaderParamSet& Variant(oCMaterial& m) { return m.GetShader()->GetVariant(oCShaderCompileParam()).Get()->m_oParams; }

		// The root of the test's resources. GoogleTest builds a new fixture object for each test,
		// so every test fills its own directory in SetUp.
		oCTestTempDir m_oDir;
	};
} // namespace

// First checks which plugs are listed, by name, kind and order, then where the values and comments
// come from. Showing a material is enough to fill the list; no separate call is needed.
TEST_F(MaterialDefinitions, ParametersFromTheShaderGraph)
{
	struct
	{
		char const* m_szWhy;
		char const* m_szShader;
		char const* m_szList;
	} const rows[] = {
		{"user inputs in order; Albedo lacks the prefix", "Tint.px.ot", "u_Tint:Color u_Scale:Float"},
		{"one parameter per name", "Twice.px.ot", "u_A:Float"},
		{"each plug class its kind", "Kinds.px.ot",
			"u_Bool:Bool u_Int:Int u_Float2:Float2 u_Float3:Float3 u_Matrix:Matrix4 u_Texture:Texture u_Cube:CubeMapTexture "
			"u_Color:Color u_Float:Float"},
		{"a graph without inputs lists nothing", "Bare.px.ot", ""},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCMaterialDef def;
		// SetDisplayedMaterial reads the shader's graph and builds the list. The definition is new
		// in each row, so nothing is carried over from the shader before.
		def.SetDisplayedMaterial(Material(row.m_szShader));
		EXPECT_EQ(oDefListOf(def.m_oParams), row.m_szList);
		// Parameters point back to the list that holds them. That link is what lets an edit of one
		// value reach the definition and its material.
		for (oCMaterialDefParam const* p : def.m_oParams.m_apParams)
			EXPECT_EQ(p->m_pOwner, &def.m_oParams);
	}

	oCMaterialDef tint;
	tint.SetDisplayedMaterial(Material("Tint.px.ot"));
	ASSERT_EQ(tint.m_oParams.m_apParams.GetLength(), 2u);
	// The casts are unchecked and rest on the list order, u_Tint then u_Scale, which the first row
	// of the table above covers. The length is asserted first so that neither index can run past
	// the end.
	auto& colour = *static_cast<oCMaterialDefParamColor*>(tint.m_oParams.m_apParams[0]);
	auto& scale = *static_cast<oCMaterialDefParamFloat*>(tint.m_oParams.m_apParams[1]);
	EXPECT_EQ(std::string(colour.m_sComment.GetPtr()), "The tint");
	EXPECT_TRUE(colour.m_tValue == oCColor(1.f, 0.5f, 0.25f, 1.f)) << "the plug's default";
	EXPECT_EQ(std::string(scale.m_sComment.GetPtr()), "Scale of it");
	EXPECT_EQ(scale.m_tValue, 2.f);
	// Listed and written into the material, marked set.
	EXPECT_EQ(oDefSetOf(tint.GetDisplayedMaterial()->GetParams()), "u_Tint:oCVec4ShaderParam u_Scale:oCFloatShaderParam");
	// u_Scale was not in the new material's set before, so both the parameter and its modified
	// mark come from showing the material in the definition.
	EXPECT_TRUE(tint.GetDisplayedMaterial()->GetParams()._FindParam(oCGfxId("u_Scale"))->IsModified());

	oCMaterialDef twice;
	twice.SetDisplayedMaterial(Material("Twice.px.ot"));
	// Two plugs named u_A give one entry. A later plug of the same name replaces the comment but
	// not the value, so the entry ends up with "last" and 1, not 5.
	ASSERT_EQ(twice.m_oParams.m_apParams.GetLength(), 1u);
	EXPECT_EQ(std::string(twice.m_oParams.m_apParams[0]->m_sComment.GetPtr()), "last") << "the last plug's comment";
	EXPECT_EQ(static_cast<oCMaterialDefParamFloat*>(twice.m_oParams.m_apParams[0])->m_tValue, 1.f) << "the first plug's value";
}

// Covers the fallback for a shader without a graph, where the names and kinds come from the
// parameter set of the default variant instead.
TEST_F(MaterialDefinitions, WithoutAGraphTheDefaultVariantLists)
{
	struct
	{
		char const* m_szWhy;
		bool m_bListAll;
		char const* m_szList;
	} const rows[] = {
		{"only user parameters", false, "u_A:Float u_Flag:Bool"},
		{"every one with the list-all flag; integers never", true, "u_A:Float B:Float3 u_Flag:Bool"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCTResourcePtr<oCMaterial> m = Material("Broken.px.ot");
		oCShaderParamSet& variant = Variant(*m.Get());
		// Filled by hand in place of a linked program. Each parameter covers one case: u_A has a
		// value, B lacks the prefix, u_Count is an integer and u_Flag is a user parameter without
		// a value.
		variant.Clear();
		variant.AddParamFloat(oCGfxId("u_A"))->SetValue(0.5f);
		variant.AddParamVec3(oCGfxId("B"));
		variant.AddParamInt(oCGfxId("u_Count"));
		variant.AddParamBool(oCGfxId("u_Flag"));
		// The lookup takes the shader, not the material, and gives null for a name the shader does
		// not know. u_Z has the prefix, so its absence alone decides the result.
		ASSERT_NE(oCMaterialDef::FindShaderParam(*m->GetShader().Get(), oCTStrLiteral<char>("u_A")), nullptr);
		EXPECT_EQ(oCMaterialDef::FindShaderParam(*m->GetShader().Get(), oCTStrLiteral<char>("u_Z")), nullptr);
		oCMaterialDef def;
		// Must be set before the material is shown, because the list is built at that moment. With
		// the flag B joins the list between u_A and u_Flag, in the order of the set; u_Count stays
		// out in both rows.
		def.m_bListAllParameters = row.m_bListAll;
		def.SetDisplayedMaterial(m);
		EXPECT_EQ(oDefListOf(def.m_oParams), row.m_szList);
		// A set parameter gives its value, the others their kind's default.
		EXPECT_EQ(static_cast<oCMaterialDefParamFloat*>(def.m_oParams.m_apParams[0])->m_tValue, 0.5f);
	}
}

TEST_F(MaterialDefinitions, AShaderThatKnowsNoParametersStripsNone)
{
	// No graph and no linked program: the material's own parameters are listed.
	oCTResourcePtr<oCMaterial> m = Material("Broken.px.ot");
	// With the variant emptied the shader can name no parameters. Taking that as "the shader has
	// none" would make every user parameter of the material look stale and strip it.
	Variant(*m.Get()).Clear();
	m->GrabParams().AddParamFloat(oCGfxId("u_Keep"))->SetValue(2.f);
	// Other has no prefix, so it is not listed. It must still be in the set afterwards, which the
	// last check of this test confirms.
	m->GrabParams().AddParamFloat(oCGfxId("Other"))->SetValue(1.f);
	oCMaterialDef def;
	def.SetDisplayedMaterial(m);
	EXPECT_EQ(oDefListOf(def.m_oParams), "u_Keep:Float");
	EXPECT_EQ(static_cast<oCMaterialDefParamFloat*>(def.m_oParams.m_apParams[0])->m_tValue, 2.f);
	EXPECT_EQ(oDefSetOf(m->GetParams()), "u_Keep:oCFloatShaderParam Other:oCFloatShaderParam");
}

TEST_F(MaterialDefinitions, ApplyingKeepsWhatTheDefinitionDoesNotOwn)
{
	// The material holds a stale user parameter, a shader parameter without
	// the user prefix and an integer; the definition lists u_Tint and u_Scale.
	oCTResourcePtr<oCMaterial> m = Material("Tint.px.ot");
	// A reference to the material's own set, not a copy, so the checks below see what showing the
	// material did to it.
	oCShaderParamSet& set = m->GrabParams();
	set.AddParamFloat(oCGfxId("u_Old"))->SetValue(3.f);
	set.AddParamFloat(oCGfxId("Gloss"))->SetValue(0.7f);
	set.AddParamInt(oCGfxId("u_Count"))->SetValue(4);
	// The shader's plug gives 2 as the default for u_Scale. The different value 9 shows which of
	// the two sources wins.
	set.AddParamFloat(oCGfxId("u_Scale"))->SetValue(9.f);
	oCMaterialDef def;
	def.SetDisplayedMaterial(m);
	EXPECT_EQ(static_cast<oCMaterialDefParamFloat*>(def.m_oParams._FindParamDef(oCTStrLiteral<char>("u_Scale")))->m_tValue, 9.f)
		<< "the material's value, not the plug's default";
	// Traced through: u_Old goes because it has the prefix and the shader does not know it; Gloss
	// stays for want of the prefix, u_Count because it is an integer; u_Scale keeps its place, and
	// the missing u_Tint is added at the end.
	EXPECT_EQ(oDefSetOf(set), "Gloss:oCFloatShaderParam u_Count:oCIntShaderParam u_Scale:oCFloatShaderParam u_Tint:oCVec4ShaderParam")
		<< "only the stale user parameter went";
	EXPECT_EQ(static_cast<oCIntShaderParam*>(set._FindParam(oCGfxId("u_Count")))->m_tValue, 4);
	EXPECT_EQ(static_cast<oCFloatShaderParam*>(set._FindParam(oCGfxId("Gloss")))->m_tValue, 0.7f);

	// A parameter of another class under a listed name is left as it is.
	set.DestroyParam(*set._FindParam(oCGfxId("u_Scale")));
	// The set now holds a Vec2 under a name the definition lists as a Float. Writing the value
	// through a float pointer would corrupt the object, so the classes have to match before
	// anything is written.
	set.AddParamVec2(oCGfxId("u_Scale"));
	def.UpdateMaterialFromDefinition();
	// Classes are compared by the address of their meta class; the parameter must still be the
	// Vec2 and not have been replaced by a float one.
	EXPECT_NE(set._FindParam(oCGfxId("u_Scale"))->GetMetaClass(), oCTRegisterClass<oCFloatShaderParam>::MetaClass());
}

// An integer plug is listed and keeps its value in the definition, but no shader parameter is made
// for it, neither when the material is shown nor when the definition is applied again.
TEST_F(MaterialDefinitions, IntParametersAreNeverWritten)
{
	oCMaterialDef def;
	def.SetDisplayedMaterial(Material("Kinds.px.ot"));
	oCShaderParamSet const& set = def.GetDisplayedMaterial()->GetParams();
	ASSERT_NE(def.m_oParams._FindParamDef(oCTStrLiteral<char>("u_Int")), nullptr);
	EXPECT_EQ(static_cast<oCMaterialDefParamInt*>(def.m_oParams._FindParamDef(oCTStrLiteral<char>("u_Int")))->m_tValue, 7);
	EXPECT_EQ(set._FindParam(oCGfxId("u_Int")), nullptr);
	EXPECT_NE(set._FindParam(oCGfxId("u_Float2")), nullptr);
	def.UpdateMaterialFromDefinition();
	// Applying drops material parameters that have gone stale. An integer missing from the
	// material must not be taken for stale and fall out of the definition's list.
	EXPECT_NE(def.m_oParams._FindParamDef(oCTStrLiteral<char>("u_Int")), nullptr) << "it survives applying";
	EXPECT_EQ(set._FindParam(oCGfxId("u_Int")), nullptr);
	// Kinds has nine plugs; without u_Int eight parameters are left in the material.
	EXPECT_EQ(set.GetParamCount(), 8u);
}

// The material holds culling as one number, the definition as three flags: 0 is none, 1 is front,
// 2 is back. Each number must set exactly one flag and come back unchanged.
TEST_F(MaterialDefinitions, CullingAndFogRoundTripThroughTheMaterial)
{
	struct
	{
		unsigned m_uCulling;
		bool m_bNone, m_bFront, m_bBack;
	} const rows[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true}};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_uCulling);
		oCTResourcePtr<oCMaterial> m = Material("Tint.px.ot");
		m->SetFaceCulling(row.m_uCulling);
		// Fog is on by default in a definition, so off is the value that shows whether it was
		// really read from the material.
		m->m_bFog = false;
		oCMaterialDef def;
		def.SetDisplayedMaterial(m);
		EXPECT_EQ(def.m_bNoCulling, row.m_bNone);
		EXPECT_EQ(def.m_bCullFront, row.m_bFront);
		EXPECT_EQ(def.m_bCullBack, row.m_bBack);
		EXPECT_FALSE(def.m_bFog);
		// Applied without an edit, so the material must end up with the culling and fog it started
		// with.
		def.UpdateMaterialFromDefinition();
		EXPECT_EQ(m->GetFaceCulling(), row.m_uCulling);
		EXPECT_FALSE(m->m_bFog) << "fog off stays off";
	}
}

TEST_F(MaterialDefinitions, EveryValueEditReappliesTheDefinition)
{
	oCMaterialDef def;
	def.SetDisplayedMaterial(Material("Kinds.px.ot"));
	oCShaderParamSet const& set = def.GetDisplayedMaterial()->GetParams();
	oCMaterialDefParamList& list = def.m_oParams;
	// Both helpers look the name up again at each call, so a check sees the parameter as it stands
	// after the edit and no pointer is kept across an apply.
	auto find = [&](char const* name) { return list._FindParamDef(oCTStr<char>(name)); };
	auto shader = [&](char const* name) { return set._FindParam(oCGfxId(name)); };
	// Each row edits one value while the definition's fog differs from the
	// material's: the edit alone must carry both over.
	oCMatrix4 turned;
	// The matrix is checked by its translation alone; 1, 2, 3 differs from the identity default of
	// the plug.
	turned.SetTranslation(oCVec3(1.f, 2.f, 3.f));
	struct
	{
		char const* m_szName;
		std::function<void()> m_fEdit;
		// Two rows expect an absence: u_Int must still have no shader parameter after its edit,
		// and u_Cube, given an empty reference, must hold a null texture.
		std::function<bool()> m_fApplied;
	} const rows[] = {
		{"u_Float", [&] { static_cast<oCMaterialDefParamFloat*>(find("u_Float"))->UiSetValue(0.5f); },
			[&] { return static_cast<oCFloatShaderParam*>(shader("u_Float"))->m_tValue == 0.5f; }},
		{"u_Bool", [&] { static_cast<oCMaterialDefParamBool*>(find("u_Bool"))->UiSetValue(false); },
			[&] { return !static_cast<oCBoolShaderParam*>(shader("u_Bool"))->m_tValue; }},
		{"u_Int", [&] { static_cast<oCMaterialDefParamInt*>(find("u_Int"))->UiSetValue(9); }, [&] { return shader("u_Int") == nullptr; }},
		{"u_Float2", [&] { static_cast<oCMaterialDefParamFloat2*>(find("u_Float2"))->UiSetValue(oCVec2(3.f, 4.f)); },
			[&] { return static_cast<oCVec2ShaderParam*>(shader("u_Float2"))->m_tValue == oCVec2(3.f, 4.f); }},
		{"u_Float3", [&] { static_cast<oCMaterialDefParamFloat3*>(find("u_Float3"))->UiSetValue(oCVec3(5.f, 6.f, 7.f)); },
			[&] { return static_cast<oCVec3ShaderParam*>(shader("u_Float3"))->m_tValue == oCVec3(5.f, 6.f, 7.f); }},
		{"u_Matrix", [&] { static_cast<oCMaterialDefParamMatrix4*>(find("u_Matrix"))->UiSetValue(turned); },
			[&] { return static_cast<oCMatrix4ShaderParam*>(shader("u_Matrix"))->m_tValue.GetTranslation() == oCVec3(1.f, 2.f, 3.f); }},
		{"u_Color", [&] { static_cast<oCMaterialDefParamColor*>(find("u_Color"))->UiSetValue(oCColor(0.f, 1.f, 0.f, 0.5f)); },
			[&] { return static_cast<oCVec4ShaderParam*>(shader("u_Color"))->m_tValue == oCVec4(0.f, 1.f, 0.f, 0.5f); }},
		{"u_Texture",
			[&] { static_cast<oCMaterialDefParamTexture*>(find("u_Texture"))->UiSetValue(oCResourceRef(oCTStrLiteral<char>("textures"), oCTStrLiteral<char>("Rock.png"))); },
			[&] { return static_cast<oCTextureShaderParam*>(shader("u_Texture"))->m_tValue.Get() != nullptr; }},
		{"u_Cube", [&] { static_cast<oCMaterialDefParamCubeMapTexture*>(find("u_Cube"))->UiSetValue(oCResourceRef()); },
			[&] { return static_cast<oCCubeMapTextureShaderParam*>(shader("u_Cube"))->m_tValue.Get() == nullptr; }},
	};
	// Flipped before each edit, so fog differs from what the previous row applied. Starting from
	// true, the first row applies false, the second true, and after nine rows it stands at false.
	bool fog = true;
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szName);
		// The edit casts and dereferences the result of the lookup without a check, so a missing
		// name has to end the test here.
		ASSERT_NE(find(row.m_szName), nullptr);
		fog = !fog;
		// A plain field write changes the definition only. The material keeps its old fog until
		// the edit on the next line applies everything.
		def.m_bFog = fog;
		row.m_fEdit();
		EXPECT_EQ(def.GetDisplayedMaterial()->m_bFog, fog) << "the whole definition applied";
		EXPECT_TRUE(row.m_fApplied());
	}
	// The editor's value property goes through the same setter.
	oIMetaField const* value = oCTRegisterClass<oCMaterialDefParamFloat3>::MetaClass()->FindField(68724255, false);
	// The field was looked up by its number. The name checked next proves that the number belongs
	// to the getter and setter pair and not to the stored field, which would bypass the apply.
	ASSERT_NE(value, nullptr);
	EXPECT_EQ(std::string(value->GetName().GetPtr()), "UiGetValue/UiSetValue");
	oCVec3 v(9.f, 9.f, 9.f);
	// After the nine rows fog is false, so this sets true and again leaves the apply something to
	// carry over.
	def.m_bFog = !fog;
	// The variant is given the address of v, so v has to live until the call returns. The value
	// must pass through UiSetValue, or the fog check below would fail.
	EXPECT_TRUE(value->SetValue(find("u_Float3"), oCVariant(&v, *oSTMetaTypeOf<oCVec3>::Get(), false), oIMetaField::c_uWholeField, 0));
	EXPECT_EQ(def.GetDisplayedMaterial()->m_bFog, !fog);
	EXPECT_EQ(static_cast<oCVec3ShaderParam*>(shader("u_Float3"))->m_tValue, v);
}

namespace
{
	// A definition stored at a minor version, typed from its stored form:
	// every field the minor holds differs from its default. Minors 8 to 11
	// hold the lighting as a bool (false at minor 10); minors up to 13 a
	// texture reference first, up to 2 a string after the list.
	std::string oDefStoredText(unsigned minor)
	{
		// Returns the lines if the minor is at least the one that introduced them, else nothing.
		// The pieces joined below follow the order in which the fields are read, so a new field
		// has to go in at its place.
		auto at = [&](unsigned first, char const* lines) { return std::string(minor >= first ? lines : ""); };
		std::string lighting;
		// The field changed type: from minor 12 on it is an unsigned, at 8 to 11 a bool, before 8
		// it is absent. Minor 9 gives a bool of 1, minor 10 a bool of 0, minor 12 an unsigned 0.
		if (minor >= 12)
			lighting = "u|(null)=0\n";
		else if (minor >= 8)
			lighting = minor == 10 ? "b|(null)=0\n" : "b|(null)=1\n";
		// The header and class table name the definition with the wanted minor, and the list is
		// stored empty. Minor 14 adds no lines; it differs from 13 in that the texture reference
		// at the front is gone.
		return "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n*Class0=oISerializable[1941868](1.0)\n"
			   "*Class1=oCMaterialDef[68047478](1." +
			   std::to_string(minor) +
			   ")<[1941868]\n*Class2=oCMaterialDefParamList[210615467](1.0)<[1941868]\n*Objects=0\nObject=C1\n{\n" +
			   (minor <= 13 ? "s|(null)=textures\ns|(null)=Old.png\n" : "") + "m_oParams=C2\n{\nu|Vector.Length=0\n}\n" +
			   (minor <= 2 ? "s|(null)=legacy name\n" : "") + at(2, "b|(null)=1\n") + at(3, "s|(null)=shaders\ns|(null)=Lit.px.ot\n") +
			   at(4, "u|(null)=1\nu|(null)=0\n") + at(5, "b|(null)=1\n") + at(6, "b|(null)=1\n") + at(7, "s|(null)=Pass\n") + lighting +
			   at(9, "i|(null)=2\ni|(null)=0\n") + at(10, "b|(null)=0\n") + at(11, "b|(null)=1\n") + at(12, "b|(null)=0\n") +
			   at(13, "b|(null)=1\nb|(null)=0\n") + at(15, "b|(null)=0\n") + "}\n";
	}
} // namespace

TEST(MaterialDefStoredForms, EveryMinorReadsItsFields)
{
	// Runs through all sixteen minors, so each step between two neighbouring forms is crossed
	// once.
	for (unsigned minor = 0; minor <= 15; ++minor)
	{
		SCOPED_TRACE(minor);
		oCMaterialDef def;
		ASSERT_TRUE(oTestLoadObject(def, oDefStoredText(minor), false));
		// The comparisons follow one pattern: below the minor that brought a field the default
		// must remain, from that minor on the stored value must appear. Reading one line too many
		// or too few would shift all fields after it.
		EXPECT_EQ(def.m_bListAllParameters, minor >= 2);
		EXPECT_EQ(std::string(def.m_rShader.GetPath().GetPtr()), minor >= 3 ? "Lit.px.ot" : "");
		EXPECT_EQ(def.m_oCastsShadows.Get(), minor >= 4 ? oCTriBool::eTrue : oCTriBool::eUndefined);
		EXPECT_EQ(def.m_oReceivesShadow.Get(), minor >= 4 ? oCTriBool::eFalse : oCTriBool::eUndefined);
		EXPECT_EQ(def.m_bUsesTbnInput, minor >= 5);
		EXPECT_EQ(def.m_bNoCulling, minor >= 6);
		EXPECT_EQ(std::string(def.m_sForcedPassName.GetPtr()), minor >= 7 ? "Pass" : "");
		// The test for minor 10 must come before the one for 8 and above, which would also match
		// it. A bool of 1 reads as true and a bool of 0 as undefined; an actual false can be
		// stored only from minor 12 on.
		oCTriBool::EType const lighting = minor >= 12   ? oCTriBool::eFalse
										  : minor == 10 ? oCTriBool::eUndefined
										  : minor >= 8  ? oCTriBool::eTrue
														: oCTriBool::eUndefined;
		EXPECT_EQ(def.m_oUnlit.Get(), lighting) << "a legacy false is undefined";
		EXPECT_EQ(def.m_aeTexCoordModes[0], minor >= 9 ? 2 : 1);
		EXPECT_EQ(def.m_aeTexCoordModes[1], minor >= 9 ? 0 : 1);
		// For fields that are true by default the comparison turns round: up to minor 9 the
		// default true remains, from 10 on the stored 0 makes it false.
		EXPECT_EQ(def.m_bUsesVertexColor, minor < 10);
		EXPECT_EQ(def.m_bWireframe, minor >= 11);
		EXPECT_EQ(def.m_bFog, minor < 12);
		EXPECT_EQ(def.m_bCullFront, minor >= 13) << "older minors keep the default culling";
		// Minor 13 stores front as 1 and back as 0, the reverse of the defaults. For older minors
		// back culling must stay on.
		EXPECT_EQ(def.m_bCullBack, minor < 13);
		EXPECT_EQ(def.m_bLate, minor < 15);
		EXPECT_TRUE(def.m_oParams.m_apParams.IsEmpty());
		EXPECT_EQ(def.m_oParams.m_pOwner, &def);
		// Written back, it is the current form whatever it was read from.
		std::string const saved = oTestSaveObject(def, false);
		EXPECT_NE(saved.find("oCMaterialDef[68047478](1.15)"), std::string::npos);
		// Comparing the two saved texts covers the stored fields at once, without naming them one
		// by one.
		oCMaterialDef back;
		ASSERT_TRUE(oTestLoadObject(back, saved, false));
		EXPECT_EQ(oTestSaveObject(back, false), saved);
	}
}

TEST(MaterialDefStoredForms, ListAndKindsThroughBothFormats)
{
	oCMaterialDef def;
	def.m_bFog = false;
	oCMaterialDefParamList& list = def.m_oParams;
	// The first parameter is added before its value is set and keeps its default comment and
	// override mark; the others are filled in first by the helper below.
	list.AddParam(oDefNewParam<oCMaterialDefParamFloat>("u_F"));
	static_cast<oCMaterialDefParamFloat*>(list.m_apParams[0])->m_tValue = 0.25f;
	// The list takes the object itself, not a copy, and becomes its owner, which is why k can
	// still be used further down to check the copies.
	auto add = [&](oCMaterialDefParam& p, char const* comment) {
		p.m_sComment = comment;
		p.m_bOverride = true;
		list.AddParam(p);
	};
	add(oDefNewParam<oCMaterialDefParamBool>("u_B"), "flag");
	auto& i = oDefNewParam<oCMaterialDefParamInt>("u_I");
	i.m_tValue = -7;
	add(i, "int");
	auto& f2 = oDefNewParam<oCMaterialDefParamFloat2>("u_F2");
	f2.m_tValue = oCVec2(1.f, -2.f);
	add(f2, "");
	auto& f3 = oDefNewParam<oCMaterialDefParamFloat3>("u_F3");
	f3.m_tValue = oCVec3(1.f, 2.f, 3.f);
	add(f3, "");
	auto& m4 = oDefNewParam<oCMaterialDefParamMatrix4>("u_M");
	m4.m_tValue.SetTranslation(oCVec3(4.f, 5.f, 6.f));
	add(m4, "");
	auto& t = oDefNewParam<oCMaterialDefParamTexture>("u_T");
	// This test has no resource root. The references are stored and compared as names, and neither
	// file has to exist.
	t.m_rValue = oCResourceRef(oCTStrLiteral<char>("textures"), oCTStrLiteral<char>("Rock.png"));
	add(t, "");
	auto& c = oDefNewParam<oCMaterialDefParamCubeMapTexture>("u_C");
	c.m_rValue = oCResourceRef(oCTStrLiteral<char>("textures"), oCTStrLiteral<char>("Sky.cube"));
	add(c, "");
	auto& k = oDefNewParam<oCMaterialDefParamColor>("u_K");
	k.m_tValue = oCColor(0.f, 0.5f, 1.f, 0.75f);
	add(k, "colour");
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(def, binary);
		oCMaterialDef back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		EXPECT_EQ(oDefListOf(back.m_oParams), "u_F:Float u_B:Bool u_I:Int u_F2:Float2 u_F3:Float3 u_M:Matrix4 u_T:Texture u_C:CubeMapTexture u_K:Color");
		// Saving what was read must give the same bytes, which also covers the values that are not
		// checked singly below, such as the vectors and the matrix.
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
		EXPECT_FALSE(back.m_bFog);
		for (oCMaterialDefParam const* p : back.m_oParams.m_apParams)
			EXPECT_EQ(p->m_pOwner, &back.m_oParams) << "read parameters belong to the list";
		// The index is the position in the order of adding: 2 is u_I, 7 is u_C and 8 is u_K.
		EXPECT_EQ(static_cast<oCMaterialDefParamInt*>(back.m_oParams.m_apParams[2])->m_tValue, -7);
		EXPECT_TRUE(back.m_oParams.m_apParams[2]->m_bOverride);
		EXPECT_EQ(std::string(back.m_oParams.m_apParams[8]->m_sComment.GetPtr()), "colour");
		EXPECT_EQ(std::string(static_cast<oCMaterialDefParamCubeMapTexture*>(back.m_oParams.m_apParams[7])->m_rValue.GetPath().GetPtr()),
			"Sky.cube");
	}
	// Copies through the registry: the kinds copy every field, owner included;
	// a definition, a list and the abstract base are refused.
	oIMetaClass const& kind = *oCTRegisterClass<oCMaterialDefParamColor>::MetaClass();
	auto* colour = static_cast<oCMaterialDefParamColor*>(kind.CopyCreateObject(&k));
	ASSERT_NE(colour, nullptr);
	EXPECT_TRUE(colour->m_tValue == k.m_tValue);
	// The copy names the list as its owner although the list does not hold it. The list will
	// therefore not free it, and the test has to destroy it through the same meta class.
	EXPECT_EQ(colour->m_pOwner, &list);
	EXPECT_EQ(std::string(colour->m_sComment.GetPtr()), "colour");
	EXPECT_TRUE(colour->m_bOverride);
	kind.DestroyObject(colour);
	EXPECT_EQ(oCTRegisterClass<oCMaterialDef>::MetaClass()->CopyCreateObject(&def), nullptr);
	EXPECT_EQ(oCTRegisterClass<oCMaterialDefParamList>::MetaClass()->CopyCreateObject(&list), nullptr);
	EXPECT_EQ(oCTRegisterClass<oCMaterialDefParam>::MetaClass()->CopyCreateObject(&k), nullptr);
	EXPECT_EQ(oISerializable::CreateObjectOfClass(*oCTRegisterClass<oCMaterialDefParam>::MetaClass()), nullptr);
	// A C++ copy of a definition copies its parameters, owned by the copy.
	oCMaterialDef twin(def);
	EXPECT_EQ(oDefListOf(twin.m_oParams), oDefListOf(def.m_oParams));
	// The parameters must be separate objects whose owner is the copy's list. With shared ones,
	// two lists would hold the same objects, and edits would reach the wrong definition.
	EXPECT_NE(twin.m_oParams.m_apParams[0], def.m_oParams.m_apParams[0]);
	EXPECT_EQ(twin.m_oParams.m_apParams[0]->m_pOwner, &twin.m_oParams);
	EXPECT_EQ(twin.m_oParams.m_pOwner, &twin);
}

TEST(MaterialDefStoredForms, BadFormsFailWithoutCrashing)
{
	oCMaterialDef def;
	// One float and one texture give the damaged forms below two classes and two list entries to
	// break.
	def.m_oParams.AddParam(oDefNewParam<oCMaterialDefParamFloat>("u_F"));
	def.m_oParams.AddParam(oDefNewParam<oCMaterialDefParamTexture>("u_T"));
	std::string const text = oTestSaveObject(def, false);
	std::string const binary = oTestSaveObject(def, true);
	std::string unknown = text;
	// The replacement has the same 33 characters as the original, so only the class name and id
	// change. If the text were not found, replace would throw and the test would fail instead of
	// passing on intact data.
	unknown.replace(unknown.find("oCMaterialDefParamFloat[68723264]"), 33, "oCMaterialDefParamWeird[68723299]");
	std::string nullEntry = text;
	// The list refers to its parameters by index, &0 being the first object. Turning that into &-1
	// leaves an entry that points to no object.
	nullEntry.replace(nullEntry.find("Vector[0]=&0"), 12, "Vector[0]=&-1");
	struct
	{
		char const* m_szWhy;
		std::string m_sData;
		bool m_bBinary;
	} const rows[] = {
		{"text cut inside the definition", text.substr(0, text.size() - 40), false},
		{"text cut inside the list", text.substr(0, text.find("Vector.Length") + 10), false},
		{"binary cut short", binary.substr(0, binary.size() - 5), true},
		{"binary cut inside the parameters", binary.substr(0, binary.size() / 2), true},
		{"a parameter of an unknown class", unknown, false},
		{"a null parameter", nullEntry, false},
		{"the older form cut", oDefStoredText(10).substr(0, oDefStoredText(10).size() - 20), false},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// A new definition in each row. After the failed read its list must be empty, though some
		// rows break off once parameters have been read, and the list must still name its
		// definition as owner.
		oCMaterialDef read;
		EXPECT_FALSE(oTestLoadObject(read, row.m_sData, row.m_bBinary));
		EXPECT_TRUE(read.m_oParams.m_apParams.IsEmpty()) << "nothing half-read kept";
		EXPECT_EQ(read.m_oParams.m_pOwner, &read);
	}
}

TEST_F(MaterialDefinitions, SavesTheMaterialFileAsItsTypedTextForm)
{
	// The material's text form: its parameter set (u_Scale 3, u_Tint green)
	// as listed objects, then the material as root object "Material" (alpha
	// blend, shader Tint, no fog).
	std::string const fixture = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=8\n"
								"*Class0=oCFloatShaderParam[5819](1.0)<[1941981]\n*Class1=oCMaterial[5822](1.20)<[6070]\n"
								"*Class2=oIResource[6070](1.1)<[126890]\n*Class3=oIApiObject[126890](1.0)<[1941868]\n"
								"*Class4=oISerializable[1941868](1.0)\n*Class5=oIShaderParam[1941981](1.1)<[1941868]\n"
								"*Class6=oCShaderParamSet[40046466](1.0)<[1941868]\n*Class7=oCVec4ShaderParam[40090579](1.0)<[1941981]\n"
								"*Objects=2\n*SingleObject0=C0\n*SingleObject1=C7\n"
								"SingleObject0=C0\n{\nu|(null)=0\ns|(null)=u_Scale\nu|(null)=1275544409\nf|(null)=3\n}\n"
								"SingleObject1=C7\n{\nu|(null)=0\ns|(null)=u_Tint\nu|(null)=752812131\nf|(null)=0\nf|(null)=1\nf|(null)=0\nf|(null)=1\n}\n"
								"Material=C1\n{\nu|(null)=2\n(null)=C6\n{\nu|Vector.Length=2\nVector[0]=&1\nVector[1]=&0\n}\n"
								"f|(null)=1\nf|(null)=1\ns|(null)=shaders\ns|(null)=Tint.px.ot\nu|(null)=2\nu|(null)=2\nb|(null)=0\nu|(null)=2\n"
								"s|(null)=\nu|(null)=2\nu|(null)=1\nu|(null)=0\nu|(null)=0\nu|(null)=0\nb|(null)=1\nu|(null)=1\nu|(null)=1\n"
								"b|(null)=0\nb|(null)=0\nu|(null)=0\nb|(null)=1\n}\n";
	// The source holds the material before the edit.
	oCTResourcePtr<oCMaterial> m = Material("Tint.px.ot");
	// Fog and alpha mode are set before the definition shows the material. The edits below apply
	// the whole definition, so values set later on the material would be overwritten by what the
	// definition had read earlier.
	m->m_bFog = false;
	m->SetAlphaMode(oCMaterial::AlphaMode::Blend);
	ASSERT_TRUE(m_oDir.Write("mats/Tinted.mat.ot", oTestSaveObject(*m.Get(), false)));
	// A second scan, as the material file was written after the one in SetUp.
	g_oArchiveManager.ScanSources();
	oCMaterialDef def;
	def.SetDisplayedMaterial(m);
	// UiSetValue applies the definition at once, so the material is up to date before it is saved.
	static_cast<oCMaterialDefParamFloat*>(def.m_oParams._FindParamDef(oCTStrLiteral<char>("u_Scale")))->UiSetValue(3.f);
	static_cast<oCMaterialDefParamColor*>(def.m_oParams._FindParamDef(oCTStrLiteral<char>("u_Tint")))->UiSetValue(oCColor(0.f, 1.f, 0.f, 1.f));
	ASSERT_TRUE(def.SaveMaterialToDisk(oDefMatRef("Tinted.mat.ot")));
	// Compared byte for byte. The objects are written with u_Scale as 0 and u_Tint as 1, while the
	// set refers to them as &1 then &0, so its order is u_Tint, u_Scale.
	EXPECT_EQ(m_oDir.Read("mats/Tinted.mat.ot"), fixture);

	// A fresh load reads it back equal.
	g_oMaterialLibrary.Clear();
	oCTResourcePtr<oCMaterial> fresh = oCMaterial::Request(oDefMatRef("Tinted.mat.ot"), oCRscRequest(oCRscRequest::NeverCooked));
	ASSERT_NE(fresh.Get(), nullptr);
	EXPECT_FALSE(fresh->IsDefaultLoaded());
	// m is still held by its own pointer after the library was cleared, so the material in memory
	// can be compared with the one read from disk.
	EXPECT_EQ(oTestSaveObject(*fresh.Get(), false), oTestSaveObject(*m.Get(), false));
	EXPECT_EQ(static_cast<oCFloatShaderParam*>(fresh->GetParams()._FindParam(oCGfxId("u_Scale")))->m_tValue, 3.f);

	// A reference out of the root writes nothing and leaves the source whole.
	EXPECT_FALSE(def.SaveMaterialToDisk(oDefMatRef("../Out.mat.ot")));
	// Joined to "mats", the reference would end in the temporary root itself, which is where this
	// check looks.
	EXPECT_FALSE(m_oDir.Exists("Out.mat.ot"));
	EXPECT_EQ(m_oDir.Read("mats/Tinted.mat.ot"), fixture);
}
