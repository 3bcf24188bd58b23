/*
 * Tests the set that owns shader parameters: finding them by id, setting them, cloning, saving and
 * loading, and the blocs that add shared groups of parameters to a set. Look-ups go through an
 * index that must follow additions and removals, so tests mix changes with look-ups. The golden
 * test compares saved bytes with files on disk and loads those files back. In the bloc test a
 * manager hands out definitions, and an extended set holds cloned values of them beside its own
 * parameters.
 */
#include <gtest/gtest.h>

#include "Render/Shaders/oShaderParamSet.h"
#include "ShaderTestSupport.h"

TEST(ShaderParamSet, LookupAndSetters)
{
	oCShaderParamSet set;
	EXPECT_EQ(set._FindParam(oCGfxId("u_color")), nullptr) << "an empty set";
	oCVec4ShaderParam* color = set.AddParamVec4(oCGfxId("u_color"));
	EXPECT_EQ(set._FindParam(oCGfxId("u_color")), color);
	// Added after a look-up: the next look-up rebuilds the index.
	oCFloatShaderParam* gloss = set.AddParamFloat(oCGfxId("u_gloss"));
	EXPECT_EQ(set._FindParam(oCGfxId("u_gloss")), gloss);
	// Both ways of looking up must agree on the parameter.
	EXPECT_EQ(set._FindParamDirect(oCGfxId("u_gloss")), gloss);
	// Adding does not refuse a second parameter of an id: the first answers.
	oCFloatShaderParam* twin = set.AddParamFloat(oCGfxId("u_gloss"));
	EXPECT_EQ(set._FindParam(oCGfxId("u_gloss")), gloss);
	// Removed again, so that the setters by id below have a single u_gloss to reach.
	set.DestroyParam(*twin);

	// An unknown id is reported by the return value, and the parameters present keep their flags.
	EXPECT_FALSE(set.SetParamFloat(oCGfxId("absent"), 1.f));
	EXPECT_FALSE(gloss->IsModified());
	EXPECT_TRUE(set.SetParamFloat(oCGfxId("u_gloss"), 0.5f));
	EXPECT_TRUE(gloss->IsModified());
	EXPECT_EQ(gloss->m_tValue, 0.5f);
	EXPECT_TRUE(set.SetParamVec4(oCGfxId("u_color"), oCColor(1, 0.5f, 0, 1)));
	EXPECT_EQ(color->m_tValue, oCVec4(1, 0.5f, 0, 1));

	set.SetAllClear();
	EXPECT_FALSE(gloss->IsModified());
	oCMatrix4ShaderParam* world = set.AddParamMatrix4(oCGfxId("world"));
	// Moved off the identity, so the reset below has something to undo.
	world->m_tValue.m_af[3][0] = 4.f;
	// This does more than raise flags: the 0.5 stored in gloss is lost too.
	set.SetAllModified();
	EXPECT_EQ(gloss->m_tValue, 0.f) << "values become zero";
	EXPECT_EQ(world->m_tValue, oCMatrix4::Identity) << "matrices become the identity";
	EXPECT_TRUE(gloss->IsModified());

	// The id alone decides, so a request for a texture gives back the float parameter here. A
	// caller has to check the class before casting the result.
	EXPECT_EQ(set.FindOrAddParamTexture(oCGfxId("u_gloss")), gloss) << "found whatever its type";
	oIShaderParam* added = set.FindOrAddParamTexture(oCGfxId("u_Diffuse"));
	ASSERT_NE(added, nullptr);
	EXPECT_EQ(added->GetClassId(), oCTextureShaderParam::c_uClassId);
}

TEST(ShaderParamSet, ManyParametersFindTheirOwn)
{
	// Ids in every order: each name finds its own parameter.
	oCShaderParamSet set;
	std::vector<oIShaderParam*> params;
	// Names p0 to p63. The look-ups wait for a second loop, so each one has to pick its parameter
	// out of all 64.
	for (int i = 0; i < 64; ++i)
		params.push_back(set.AddParamInt(oCGfxId(oCTStr<char>(("p" + std::to_string(i)).c_str()))));
	for (int i = 0; i < 64; ++i)
		EXPECT_EQ(set._FindParam(oCGfxId(oCTStr<char>(("p" + std::to_string(i)).c_str()))), params[i]) << i;
}

TEST(ShaderParamSet, ClonesAndReplacesOnRead)
{
	oCShaderParamSet source;
	source.AddParamFloat(oCGfxId("a"))->m_tValue = 2.f;
	source.AddParamVec2(oCGfxId("b"))->m_tValue = oCVec2(1, 2);
	oCShaderParamSet copy;
	// Has to vanish: cloning replaces the content of the target and does not merge into it.
	copy.AddParamInt(oCGfxId("old"));
	copy.CloneAllParametersFrom(source);
	ASSERT_EQ(copy.GetParamCount(), 2u);
	EXPECT_EQ(static_cast<oCFloatShaderParam*>(copy._FindParam(oCGfxId("a")))->m_tValue, 2.f);
	// Separate objects, so later changes to one set do not reach the other.
	EXPECT_NE(copy.GetParam(0), source.GetParam(0));
	EXPECT_EQ(copy._FindParam(oCGfxId("old")), nullptr);

	std::string text;
	ASSERT_TRUE(ShaderTestSave(source, false, text));
	oCShaderParamSet loaded;
	// Three parameters against two in the text: appending would give 5, and overwriting in place
	// would leave one behind.
	loaded.AddParamInt(oCGfxId("x"));
	loaded.AddParamInt(oCGfxId("y"));
	loaded.AddParamInt(oCGfxId("z"));
	ASSERT_TRUE(ShaderTestLoad(loaded, false, text));
	EXPECT_EQ(loaded.GetParamCount(), 2u) << "a read replaces, not appends";
	EXPECT_EQ(loaded._FindParam(oCGfxId("x")), nullptr);
	EXPECT_NE(loaded._FindParam(oCGfxId("b")), nullptr);

	// The same set was saved without trouble above; one array is enough to fail the whole save.
	source.AddParamFloatArray(oCGfxId("arr"), 2);
	EXPECT_FALSE(ShaderTestSave(source, false, text)) << "an array in the set fails the save";
}

namespace
{
	// One parameter of each stored class, with values that show their order.
	void FillEveryStoredClass(oCShaderParamSet& set)
	{
		set.AddParamFloat(oCGfxId("u_float"))->m_tValue = 1.5f;
		set.AddParamInt(oCGfxId("u_int"))->m_tValue = -7;
		set.AddParamBool(oCGfxId("u_bool"))->m_tValue = true;
		set.AddParamVec2(oCGfxId("u_vec2"))->m_tValue = oCVec2(1, 2);
		set.AddParamVec3(oCGfxId("u_vec3"))->m_tValue = oCVec3(3, 4, 5);
		set.AddParamVec4(oCGfxId("u_vec4"))->m_tValue = oCVec4(6, 7, 8, 9);
		// A single element off the identity shows where row 3, column 0 ends up in the stored
		// form.
		set.AddParamMatrix4(oCGfxId("u_matrix"))->m_tValue.m_af[3][0] = 10.f;
		// Both textures stay without a value, so the files also cover the empty case.
		set.AddParamTexture(oCGfxId("u_Diffuse"));
		set.AddParamCubeMapTexture(oCGfxId("u_Env"));
	}
} // namespace

// Regenerate with: TARN_REGENERATE_GOLDENS=1 build/test/Tests/Render/TestRender --gtest_filter='ShaderParamSet.Golden*'
TEST(ShaderParamSet, GoldenFilesOfEveryStoredClass)
{
	struct
	{
		bool m_bBinary;
		char const* m_szFile;
	} const cases[] = {{false, "ShaderParamSet.ot"}, {true, "ShaderParamSet.ob"}};
	for (auto const& c : cases)
	{
		oCShaderParamSet set;
		FillEveryStoredClass(set);
		std::string bytes;
		ASSERT_TRUE(ShaderTestSave(set, c.m_bBinary, bytes));
		// Writing comes before reading, so a regenerating run compares the bytes with themselves;
		// only a normal run tests against the kept file.
		if (ShaderTestRegenerating())
			ShaderTestWriteData(c.m_szFile, bytes);
		std::string const golden = ShaderTestReadData(c.m_szFile);
		EXPECT_EQ(bytes, golden) << c.m_szFile;
		oCShaderParamSet loaded;
		// Loads the file's content and not the fresh bytes, which shows that the kept file can
		// still be read.
		ASSERT_TRUE(ShaderTestLoad(loaded, c.m_bBinary, golden)) << c.m_szFile;
		ASSERT_EQ(loaded.GetParamCount(), set.GetParamCount());
		for (unsigned i = 0; i < set.GetParamCount(); ++i)
		{
			oIShaderParam const* a = set.GetParam(i);
			oIShaderParam const* b = loaded.GetParam(i);
			EXPECT_EQ(a->GetClassId(), b->GetClassId()) << i;
			EXPECT_EQ(a->GetId().GetId(), b->GetId().GetId()) << i;
			EXPECT_TRUE(b->IsModified()) << i;
			// FormatValue is reached through the base type, so one loop can compare the values of
			// all nine classes.
			oCTString<char> ta, tb;
			a->FormatValue(ta);
			b->FormatValue(tb);
			EXPECT_STREQ(ta.GetPtr(), tb.GetPtr()) << i;
		}
	}
}

TEST(ShaderParamSet, Blocs)
{
	oCShaderParamBlocManager manager;
	// The register index follows the order of registration, not the uid: Fog with uid 20 gets 0,
	// Light with uid 10 gets 1.
	oCShaderParamBlocDef* fog = manager.RegisterNewDef(oCTStrLiteral<char>("Fog"), 20);
	oCShaderParamBlocDef* light = manager.RegisterNewDef(oCTStrLiteral<char>("Light"), 10);
	EXPECT_EQ(fog->m_uRegisterIndex, 0u);
	EXPECT_EQ(light->m_uRegisterIndex, 1u);
	EXPECT_EQ(manager.FindByUid(10), light);
	EXPECT_EQ(manager.FindByUid(30), nullptr);
	fog->m_oParams.AddParamVec4(oCGfxId("fogColor"))->m_tValue = oCVec4(1, 1, 1, 1);
	fog->m_oParams.AddParamFloat(oCGfxId("shared"));
	light->m_oParams.AddParamFloat(oCGfxId("shared"));

	oCShaderParamSetEx set;
	set.AddParamInt(oCGfxId("own"));
	// The values take over the uid and register index of their definition and clone its
	// parameters.
	oCShaderParamBlocValues* a = set.AddBloc(*fog);
	oCShaderParamBlocValues* b = set.AddBloc(*light);
	EXPECT_EQ(a->m_uUid, 20u);
	EXPECT_EQ(b->m_uRegisterIndex, 1u);
	EXPECT_NE(a->m_oParams.GetParam(0), fog->m_oParams.GetParam(0)) << "values are clones";
	// Two blocs sharing "shared": the id is listed once, ids ascending.
	oCTVector<unsigned> const& ids = set.GetBlocParamIds();
	// The two are fogColor and shared; the set's own parameter is not a bloc id.
	ASSERT_EQ(ids.GetLength(), 2u);
	EXPECT_LT(ids[0], ids[1]);
	std::vector<uint32_t> applied;
	set.ForEachAppliedParam([&](oIShaderParam const& p) { applied.push_back(p.GetId().GetId()); });
	// Unlike the id list, this visits shared once for each bloc: own, fogColor, shared, shared.
	ASSERT_EQ(applied.size(), 4u);
	EXPECT_EQ(applied[0], oCGfxId("own").GetId()) << "own parameters first";
	EXPECT_EQ(applied[1], oCGfxId("fogColor").GetId());

	a->LockSet();
	EXPECT_TRUE(a->m_bLocked);
	// Unlocking also records the caller's stamp.
	a->UnlockSet(42);
	EXPECT_FALSE(a->m_bLocked);
	EXPECT_EQ(a->m_uUnlockStamp, 42u);

	manager.UnregisterDef(*light);
	EXPECT_EQ(manager.FindByUid(10), nullptr);
	// The uid 10 is free again, but the index goes on to 2 and not back to Light's 1.
	oCShaderParamBlocDef* next = manager.RegisterNewDef(oCTStrLiteral<char>("Next"), 10);
	EXPECT_EQ(next->m_uRegisterIndex, 2u) << "a freed register index is not reused";
	set.ClearBlocs();
	EXPECT_TRUE(set.GetBlocParamIds().IsEmpty());
	oDelete(light); // unregistered: the manager no longer owns it
}
