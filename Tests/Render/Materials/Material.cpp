/*
 * Checks materials from stored file to installed resource: reading old and current minors, saving,
 * cloning, change flags, installation, pass look-up and the fallback for unreadable files. Most
 * tests take a material from the library through NewMaterial, change it and compare getters or its
 * saved text. Where installation matters, a recording render module is created before the material
 * and its calls are counted, so it also outlives the material. The archive tests build a temporary
 * folder, scan it and request files from it; their teardown empties the libraries before the
 * archive manager shuts down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingRenderModule.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oArchive.h"
#include "ShaderTestSupport.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// Adds nothing to its base; it exists so that the tests below are grouped under the name
	// Material.
	class Material : public oCGraphicResourceTest
	{
	};

	oCTResourcePtr<oCMaterial> NewMaterial(unsigned request = 0)
	{
		return g_oMaterialLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(request));
	}

	// Archive id and path in one string, so a single comparison covers both halves of the
	// reference.
	std::string ShaderPath(oCMaterial const& m)
	{
		return oTestStr(m.GetShaderRef().GetArchiveId()) + "/" + oTestStr(m.GetShaderRef().GetPath());
	}

	// A pipeline whose passes are addresses of its own, counting look-ups.
	class oCTestPipeline : public oCRenderPipeline
	{
	public:
		oCRenderPass* FindRenderPassByName(oCTStr<char> const& name) const override
		{
			++m_uLookups;
			// The result is the address of a char dressed up as a pass. It may be compared but
			// must not be dereferenced. As the char is a member, two pipelines alive at once give
			// different addresses.
			return name.Equals(oCTStrLiteral<char>("Transparent")) ? reinterpret_cast<oCRenderPass*>(const_cast<char*>(&m_cPass)) : nullptr;
		}
		// Counts misses as well as hits, and is mutable because the overridden look-up is const.
		mutable unsigned m_uLookups = 0;
		char m_cPass = 0;
	};
}

TEST_F(Material, StoredMinorsConvertAsStated)
{
	struct
	{
		char const* m_szFile;
		unsigned m_uAlpha;
		char const* m_szShader;
		// Undefined is a state of its own beside true and false. In the rows, an unlit false
		// stored by minor 17 reads as Undefined, while minor 20 can hold a real False.
		oCTriBool::EType m_eCasts, m_eReceives, m_eUnlit;
		unsigned m_uCulling;
		float m_fSpecExponent;
		char const* m_szWhy;
	} const rows[] = {
		{"Material.v0.mat.ot", 0, "shaders/Hero.px.ot", oCTriBool::eTrue, oCTriBool::eUndefined, oCTriBool::eUndefined, 2, 1.f,
			"alpha 3 reads Opaque; the legacy name loses .gl.px; one legacy texture slot; casts shadows from its bool"},
		{"Material.v5.mat.ot", 1, "shaders/Rock.px.ot", oCTriBool::eFalse, oCTriBool::eTrue, oCTriBool::eUndefined, 2, 2.f,
			"legacy name without .gl.vx; eight slots; receives shadow from the bool after the multipliers"},
		{"Material.v6.mat.ot", 2, "shaders/Tree.px.ot", oCTriBool::eTrue, oCTriBool::eFalse, oCTriBool::eUndefined, 2, 1.f,
			"a stored reference ending .vx.px loses both before .px.ot is added"},
		{"Material.v16.mat.ot", 4, "shaders/Glass.px.ot", oCTriBool::eFalse, oCTriBool::eUndefined, oCTriBool::eTrue, 2, 1.f,
			"a reference ending .px gets .px.ot; unlit true reads True; face culling 7 reads as back faces"},
		{"Material.v17.mat.ot", 0, "shaders/u_Diffuse.px.ot", oCTriBool::eTrue, oCTriBool::eFalse, oCTriBool::eUndefined, 0, 1.f,
			"alpha 9 reads Opaque; an empty reference becomes u_Diffuse; unlit false reads Default"},
		{"Material.v20.mat.ot", 2, "shaders/Water.px.ot", oCTriBool::eUndefined, oCTriBool::eTrue, oCTriBool::eFalse, 1, 0.5f,
			"every field of the current form"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		std::string const data = ShaderTestReadData(row.m_szFile);
		// Stops on a file that could not be read, so that it is not reported as a conversion
		// error.
		ASSERT_FALSE(data.empty()) << row.m_szFile;
		// A new material for each row, so no value from the previous file can make the next one
		// pass.
		oCTResourcePtr<oCMaterial> m = NewMaterial();
		ASSERT_TRUE(oTestLoadObject(*m.Get(), data, false));
		EXPECT_EQ(m->GetAlphaMode(), row.m_uAlpha);
		EXPECT_EQ(ShaderPath(*m.Get()), row.m_szShader);
		EXPECT_EQ(m->GetCastsShadows().Get(), row.m_eCasts);
		EXPECT_EQ(m->GetReceivesShadow().Get(), row.m_eReceives);
		EXPECT_EQ(m->m_oUnlit.Get(), row.m_eUnlit);
		EXPECT_EQ(m->GetFaceCulling(), row.m_uCulling);
		EXPECT_EQ(m->GetSpecExponentMul(), row.m_fSpecExponent);
		EXPECT_NE(m->UiGetShader(), nullptr) << "a set reference loads the shader";
	}

	// The fields only the newer minors hold.
	oCTResourcePtr<oCMaterial> m = NewMaterial();
	// Minor 16 goes into a fresh material, so m_bLate still shows its initial value. Minor 20 is
	// then loaded over the same object and must replace it with the stored false.
	ASSERT_TRUE(oTestLoadObject(*m.Get(), ShaderTestReadData("Material.v16.mat.ot"), false));
	EXPECT_EQ(oTestStr(m->GetForceRenderPassName()), "Transparent");
	EXPECT_EQ(m->GetTexCoordMode(0), 2u);
	EXPECT_EQ(m->GetTexCoordMode(3), 1u);
	EXPECT_FALSE(m->m_bUsesVertexColor);
	EXPECT_EQ(m->m_u2Counts.m_uY, 4u);
	EXPECT_TRUE(m->m_bWireframe);
	EXPECT_FALSE(m->m_bFog);
	EXPECT_TRUE(m->m_bLate) << "not stored before minor 20";
	ASSERT_TRUE(oTestLoadObject(*m.Get(), ShaderTestReadData("Material.v20.mat.ot"), false));
	EXPECT_EQ(m->GetShadowAlphaMode(), unsigned(oCMaterial::ShadowAlphaMode::Binary));
	EXPECT_FALSE(m->m_bLate);
	EXPECT_EQ(m->GetSpecIntensityMul(), 0.25f);
}

// Minor 0 holds one legacy slot and minor 1 eight: the same bytes read as
// minor 1 run out.
TEST_F(Material, LegacySlotCountFollowsTheMinor)
{
	std::string data = ShaderTestReadData("Material.v0.mat.ot");
	ASSERT_FALSE(data.empty());
	// The search text includes what follows the version, so that the version of this one object is
	// meant and not another "(1.0)". The replacement has the same five characters, and the
	// remaining bytes stay as they were.
	size_t const at = data.find("(1.0)<[6070]");
	ASSERT_NE(at, std::string::npos);
	data.replace(at, 5, "(1.1)");
	oCMaterial m; // a failed read resets what it read into
	EXPECT_FALSE(oTestLoadObject(m, data, false));
}

TEST_F(Material, RoundTripEqualsTheGoldenFile)
{
	oCTResourcePtr<oCMaterial> m = NewMaterial();
	m->SetAlphaMode(oCMaterial::AlphaMode::Blend);
	m->SetFaceCulling(1);
	m->SetTexCoordMode(oCMaterial::TexCoordMode::Screen, 1);
	m->SetCastsShadows(oCTriBool(false));
	m->SetShadowAlphaMode(oCMaterial::ShadowAlphaMode::Binary);
	m->SetForceRenderPassName(oCTStrLiteral<char>("Transparent"));
	m->SetShaderRef(oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("plain.px.ot")));
	// The numbers here are exact binary fractions, so writing them as text and reading them back
	// involves no rounding.
	m->GrabParams().AddParamVec4(oCGfxId(oCTStrLiteral<char>("u_color")))->SetValue(oCVec4(0.25f, 0.5f, 0.75f, 1.f));
	m->GrabParams().AddParamFloat(oCGfxId(oCTStrLiteral<char>("u_gloss")))->SetValue(8.f);
	m->m_oUnlit = oCTriBool(true);
	m->m_bLate = false;
	m->m_u2Counts = oCUInt2(2, 3);
	m->UiSetSpecIntensityMul(0.5f);
	std::string const text = oTestSaveObject(*m.Get(), false);
	// When regenerating, the file is written before the comparison below reads it. Such a run
	// compares the text with itself, so the change in the golden file has to be checked by eye.
	if (ShaderTestRegenerating())
		ShaderTestWriteData("Material.golden.mat.ot", text);
	EXPECT_EQ(text, ShaderTestReadData("Material.golden.mat.ot")) << "regenerate with TARN_REGENERATE_GOLDENS=1";
	for (bool binary : {false, true})
	{
		oCTResourcePtr<oCMaterial> loaded = NewMaterial();
		ASSERT_TRUE(oTestLoadObject(*loaded.Get(), oTestSaveObject(*m.Get(), binary), binary));
		// The loaded copy is saved as text in both rounds. The binary form thus needs no golden
		// file of its own: a value lost in it shows as a difference in the text.
		EXPECT_EQ(oTestSaveObject(*loaded.Get(), false), text);
	}
}

TEST_F(Material, SettersRaiseTheirLockFlagOnlyOnChange)
{
	oCTResourcePtr<oCMaterial> m = NewMaterial();
	struct
	{
		// Lambdas without captures convert to plain function pointers, which keeps the table a
		// simple array. The values given must differ from what the material holds at that point,
		// or no flag would be raised.
		void (*m_pSet)(oCMaterial&);
		unsigned m_uFlag;
		char const* m_szWhy;
	} const rows[] = {
		{[](oCMaterial& x) { x.SetAlphaMode(2); }, oCMaterial::c_uLockAlphaMode, "alpha mode"},
		{[](oCMaterial& x) { x.SetFaceCulling(0); }, oCMaterial::c_uLockFaceCulling, "face culling"},
		{[](oCMaterial& x) { x.SetTexCoordMode(2, 3); }, oCMaterial::c_uLockTexCoordMode, "texture coordinate mode"},
		{[](oCMaterial& x) { x.SetCastsShadows(oCTriBool(true)); }, oCMaterial::c_uLockCastsShadows, "casts shadows"},
		{[](oCMaterial& x) { x.SetReceivesShadow(oCTriBool(false)); }, oCMaterial::c_uLockReceivesShadow, "receives shadow"},
		{[](oCMaterial& x) { x.SetShadowAlphaMode(1); }, oCMaterial::c_uLockShadowAlphaMode, "shadow alpha mode"},
		{[](oCMaterial& x) { x.SetShaderName(oCTStrLiteral<char>("u_Diffuse")); }, oCMaterial::c_uLockShader, "shader name"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// The material is shared by all rows and keeps the values they set. A new Lock has to
		// start with no flags, because the next row expects its own flag and nothing else.
		m->Lock();
		row.m_pSet(*m.Get());
		// Compared for equality and not masked, so a setter that raises a second flag fails too.
		EXPECT_EQ(m->GetLockFlags(), row.m_uFlag);
		m->Unlock();
	}
	// The same value again: no flag (the shader name always sets its own).
	m->Lock();
	// These repeat the values the table left behind: alpha mode 2, culling 0 and casts shadows
	// true. Changing a row above means changing the matching line here.
	m->SetAlphaMode(2);
	m->SetFaceCulling(0);
	m->SetCastsShadows(oCTriBool(true));
	// 5 is not accepted: the culling stays 0, as checked below, and no flag is raised.
	m->UiSetFaceCulling(5);
	EXPECT_EQ(m->GetLockFlags(), 0u);
	EXPECT_EQ(m->UiGetFaceCulling(), 0);
	m->InvalidateAllLockFlags();
	// All 32 bits are set, including those without a named flag.
	EXPECT_EQ(m->GetLockFlags(), 0xFFFFFFFFu);
	m->Unlock();
	// The bare name given in the table has gained the shaders archive and the .px.ot ending.
	EXPECT_EQ(ShaderPath(*m.Get()), "shaders/u_Diffuse.px.ot");
}

TEST_F(Material, UnlockReinstallsAnInstalledMaterial)
{
	// Declared before the material and therefore destroyed after it, so the module is still there
	// when the material goes.
	oCRecordingRenderModule module;
	oCTResourcePtr<oCMaterial> m = NewMaterial(oCRscRequest::DefaultMaterial);
	EXPECT_EQ(module.Count("InstallMaterial"), 1) << "a default-material request installs at once";
	m->Lock();
	m->SetAlphaMode(1);
	// The third part of Lock, change, Unlock is what brings the material to the module again; the
	// count goes from 1 to 2.
	m->Unlock();
	EXPECT_EQ(module.Count("InstallMaterial"), 2);
	// Called without a Lock around it: this setter brings about the new installation by itself.
	m->UiSetSpecExponentMul(3.f);
	EXPECT_EQ(module.Count("InstallMaterial"), 3);
	EXPECT_EQ(m->GetSpecExponentMul(), 3.f);
}

// Only textures that clamp otherwise change, each under its own lock: an
// installed one uploads again, one already at the edge is left alone.
TEST_F(Material, SetAllTextureClampModeEdgeSwitchesTheOtherModes)
{
	oCRecordingRenderModule module;
	struct
	{
		oSTextureUvClampMode::Type m_eMode;
		char const* m_szWhy;
	} const rows[] = {
		{oSTextureUvClampMode::Repeat, "the default repeats"},
		{oSTextureUvClampMode::ClampToEdge, "already at the edge: untouched"},
		{oSTextureUvClampMode::ClampToTransparentBorder, "a border mode"},
	};
	oCTResourcePtr<oCMaterial> m = NewMaterial();
	std::vector<oCTResourcePtr<oCTexture>> textures;
	for (auto const& row : rows)
	{
		// Requested anew in each round, so the three parameters refer to three separate textures.
		textures.push_back(oCTexture::RequestEmpty(oCUInt2(1, 1), oCRscRequest(oCTexture::c_uRqKeepRamCopy)));
		// Set before the first installation, so the upload caused by the clamp mode is part of the
		// setup and not of the count under test.
		textures.back()->SetUvClampMode(row.m_eMode);
		ASSERT_TRUE(textures.back()->InstallResource());
		// The size is read after push_back, so the names run from u_tex1 to u_tex3.
		std::string const name = "u_tex" + std::to_string(textures.size());
		m->GrabParams().AddParamTexture(oCGfxId(oCTStr<char>(name.c_str())));
		m->GrabParams().SetParamTexture(oCGfxId(oCTStr<char>(name.c_str())), textures.back().Get());
	}
	// A texture parameter without a texture and a parameter of another type: the call has to step
	// over both.
	m->GrabParams().AddParamTexture(oCGfxId(oCTStrLiteral<char>("u_none")));
	m->GrabParams().AddParamFloat(oCGfxId(oCTStrLiteral<char>("u_fade")));
	// Taken after the setup, because installing the three textures has already been recorded.
	int const installs = module.Count("InstallTexture");

	m->SetAllTextureClampModeEdge();
	for (size_t i = 0; i < textures.size(); ++i)
	{
		// The textures were added in table order, so the index finds the row that explains each
		// one.
		SCOPED_TRACE(rows[i].m_szWhy);
		EXPECT_EQ(textures[i]->GetUvClampMode(), oSTextureUvClampMode::ClampToEdge);
		EXPECT_FALSE(textures[i]->IsLocked()) << "unlocked again";
	}
	EXPECT_EQ(module.Count("InstallTexture"), installs + 2) << "the two changed textures upload again";
	// The material gives up its parameters first, then the local pointers go and at last the
	// library is emptied, all while the recording module still exists.
	m->Clear();
	textures.clear();
	g_oTextureLibrary.Clear();
}

TEST_F(Material, RequestCloneCopiesEveryValueIntoANewMaterial)
{
	// Neither an empty reference nor an empty pointer has anything to copy; both overloads answer
	// null and make no material.
	EXPECT_EQ(oCMaterial::RequestClone(oCResourceRef(), oCRscRequest(0)).Get(), nullptr);
	EXPECT_EQ(oCMaterial::RequestClone(oCTResourcePtr<oCMaterial>(), oCRscRequest(0)).Get(), nullptr);
	oCTResourcePtr<oCMaterial> m = NewMaterial();
	m->SetAlphaMode(4);
	m->SetShaderName(oCTStrLiteral<char>("plain"));
	m->SetForceRenderPassName(oCTStrLiteral<char>("Glow"));
	m->GrabParams().AddParamFloat(oCGfxId(oCTStrLiteral<char>("u_gloss")))->SetValue(2.f);
	oCTResourcePtr<oCMaterial> clone = oCMaterial::RequestClone(m, oCRscRequest(0));
	ASSERT_NE(clone.Get(), nullptr);
	EXPECT_NE(clone.Get(), m.Get());
	EXPECT_EQ(clone->GetAlphaMode(), 4u);
	EXPECT_EQ(oTestStr(clone->GetForceRenderPassName()), "Glow");
	ASSERT_EQ(clone->GetParams().GetParamCount(), 1u);
	// The parameter is another object, not a shared one, so setting a value in the clone leaves
	// the source as it was.
	EXPECT_NE(clone->GetParams().GetParam(0), m->GetParams().GetParam(0));
	// The saved text covers the stored fields that are not compared one by one above.
	EXPECT_EQ(oTestSaveObject(*clone.Get(), false), oTestSaveObject(*m.Get(), false));
}

// A binary shadow alpha mode with a shader that names a binary-shadow shader
// makes a companion at install, drawn with that shader.
TEST_F(Material, InstallMakesTheBinaryShadowCompanion)
{
	oCRecordingRenderModule module;
	oCTResourcePtr<oCShader> shader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	// This name is what makes a companion possible. The shader is assigned to the material
	// directly below, so no shader file has to supply it.
	shader->m_sBinaryShadowShaderName = oCTStrLiteral<char>("plain_binary_shadow");
	oCTResourcePtr<oCMaterial> m = NewMaterial();
	m->m_pShader = shader;
	m->SetAlphaMode(1);
	ASSERT_TRUE(m->InstallResource());
	// The shader already names its variant here and alpha mode is Binary, so the missing companion
	// is down to the shadow alpha mode alone.
	EXPECT_EQ(m->GetShadowCompanion().Get(), nullptr) << "opaque shadows need no companion";

	m->SetShadowAlphaMode(oCMaterial::ShadowAlphaMode::Binary);
	ASSERT_TRUE(m->InstallResource());
	// A plain pointer, valid as long as the material keeps its companion.
	oCMaterial* companion = m->GetShadowCompanion().Get();
	ASSERT_NE(companion, nullptr);
	EXPECT_NE(companion, m.Get());
	// The shader's bare variant name has become a full reference, in the same way as with
	// SetShaderName.
	EXPECT_EQ(ShaderPath(*companion), "shaders/plain_binary_shadow.px.ot");
	EXPECT_EQ(companion->GetAlphaMode(), 1u);
	EXPECT_TRUE(companion->IsInstalled());
	EXPECT_FALSE(companion->IsLocked());
	EXPECT_EQ(companion->GetShadowCompanion().Get(), nullptr) << "a companion makes none of its own";
	EXPECT_EQ(module.m_asCalls.back(), "InstallMaterial");
}

TEST_F(Material, DefaultIsMagentaEmissiveWithoutShadows)
{
	oCTResourcePtr<oCMaterial> m = NewMaterial();
	m->LoadDefault();
	EXPECT_TRUE(m->IsDefaultLoaded());
	EXPECT_EQ(ShaderPath(*m.Get()), "shaders/u_EmissiveColor.px.ot");
	oIShaderParam* colour = m->GetParams()._FindParam(oCGfxId(oCTStrLiteral<char>("u_color")));
	ASSERT_NE(colour, nullptr);
	// The class id is asserted first, because the static_cast below does not check the type.
	ASSERT_EQ(colour->GetClassId(), oCVec4ShaderParam::c_uClassId);
	EXPECT_EQ(static_cast<oCVec4ShaderParam*>(colour)->m_tValue, oCVec4(1.f, 0.f, 1.f, 1.f));
	// IsFalse and not merely "not true": Undefined would not do here.
	EXPECT_TRUE(m->GetCastsShadows().IsFalse());
	EXPECT_TRUE(m->GetReceivesShadow().IsFalse());
	// Asks about the shader and not the parameter set: the material does hold u_color, as found
	// above, and the answer is still false.
	EXPECT_FALSE(m->IsParameterPresentInShader(oCGfxId(oCTStrLiteral<char>("u_color")), oCShaderCompileParam())) << "no variant uniforms here";
	oCTResourcePtr<oCMaterial> bare = NewMaterial();
	EXPECT_FALSE(bare->IsParameterPresentInShader(oCGfxId(oCTStrLiteral<char>("u_color")), oCShaderCompileParam())) << "no shader";
}

// The game draws through two pipelines, and one may go before the material.
TEST_F(Material, ForcedPassIsCachedPerPipelineAndForgottenWithIt)
{
	oCTResourcePtr<oCMaterial> m = NewMaterial();
	// Two pipelines of the same class follow, told apart by the address of their own m_cPass.
	oCTestPipeline main;
	EXPECT_EQ(m->GetForceRenderPass(main), nullptr);
	EXPECT_EQ(main.m_uLookups, 0u) << "an empty name searches nothing";

	m->SetForceRenderPassName(oCTStrLiteral<char>("Transparent"));
	oCRenderPass* const mainPass = m->GetForceRenderPass(main);
	EXPECT_NE(mainPass, nullptr);
	EXPECT_EQ(m->GetForceRenderPass(main), mainPass);
	EXPECT_EQ(main.m_uLookups, 1u) << "cached";
	{
		oCTestPipeline env;
		oCRenderPass* const envPass = m->GetForceRenderPass(env);
		EXPECT_NE(envPass, mainPass) << "each pipeline has its own pass";
		EXPECT_EQ(m->GetForceRenderPass(main), mainPass);
		EXPECT_EQ(m->_GetForcedPassCacheSize(), 2u);
	}
	EXPECT_EQ(m->_GetForcedPassCacheSize(), 1u) << "the pipeline that went took its entry";
	EXPECT_EQ(m->GetForceRenderPass(main), mainPass);

	m->SetForceRenderPassName(oCTStrLiteral<char>("Missing"));
	// A new name drops the entries of all pipelines, since the passes in them were found under the
	// old one.
	EXPECT_EQ(m->_GetForcedPassCacheSize(), 0u);
	EXPECT_EQ(m->GetForceRenderPass(main), nullptr);
	EXPECT_EQ(m->GetForceRenderPass(main), nullptr);
	// One look-up from the name Transparent and two for Missing. A null result is not kept, so a
	// pass that a pipeline gains later can still be found.
	EXPECT_EQ(main.m_uLookups, 3u) << "a pass not found is searched again";
}

TEST_F(Material, OverrideEmptinessAndTexts)
{
	oCMaterialOverride o;
	EXPECT_TRUE(o.IsEmpty());
	o.m_pReplacementMaterial = NewMaterial();
	EXPECT_TRUE(o.IsEmpty()) << "a replacement material alone is empty";
	o.m_oPxParams.AddParamFloat(oCGfxId(oCTStrLiteral<char>("u_fade")));
	EXPECT_TRUE(o.IsNotEmpty());
	o.Clear();
	EXPECT_TRUE(o.IsEmpty());
	oCMaterialOverrideSet set;
	// A new set holds null entries, so code going through it has to test each one.
	for (oCMaterialOverride* entry : set.m_apOverrides)
		EXPECT_EQ(entry, nullptr);

	struct
	{
		// The three texts treat an unlisted mode differently: alpha falls back to Opaque and
		// texture coordinates to None, while for shadows anything but 0 reads as Binary.
		unsigned m_uMode;
		char const* m_szAlpha;
		char const* m_szShadow;
		char const* m_szTexCoord;
	} const rows[] = {
		{0, "Opaque", "Opaque", "None"},
		{1, "Binary", "Binary", "Mesh"},
		{2, "Blend", "Binary", "Screen"},
		{3, "Opaque", "Binary", "None"}, // unlisted values
		{4, "Additive", "Binary", "None"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_uMode);
		EXPECT_EQ(oTestStr(oCMaterial::GetAlphaModeLabel(row.m_uMode)), row.m_szAlpha);
		EXPECT_EQ(oTestStr(oCMaterial::GetShadowAlphaModeLabel(row.m_uMode)), row.m_szShadow);
		EXPECT_EQ(oTestStr(oCMaterial::GetTexCoordModeLabel(row.m_uMode)), row.m_szTexCoord);
	}
	EXPECT_EQ(oTestStr(oCMaterial::GetAlphaModeHelp(2)),
		"Color = Buffer Alpha * Buffer Color + (1.0 - CurrentAlpha) * Current Color\nNeed to be rendered in a pass that handles transparency");
}

// Materials in an archive: a readable file loads, a broken one leaves the
// library's default content in its place, and the editor's map assignment
// finds the PNG files beside a material.
class MaterialArchive : public oCGraphicResourceTest
{
protected:
	void SetUp() override
	{
		// The folder is written with an @ in front, and Load then asks for the archive under the
		// id mats without it.
		ASSERT_TRUE(m_oDir.MakeFolder("@mats"));
		ASSERT_TRUE(m_oDir.Write("@mats/Rock.mat.ot", ShaderTestReadData("Material.v20.mat.ot")));
		// The two header lines are there but no object follows, so the read fails in the content
		// and not for want of a file.
		ASSERT_TRUE(m_oDir.Write("@mats/Broken.mat.ot", "//KORVANIS oCTextSaver\n//V1.15\nnot an object\n"));
		// The content is no real image. The tests look at whether a texture is assigned and not at
		// its pixels.
		for (char const* png : {"Rock.png", "Rock_Normal.png", "Rock_Roughness.png"})
			ASSERT_TRUE(m_oDir.Write(std::string("@mats/") + png, "png"));
		g_oArchiveManager.Init(oCTStr<char>(m_oDir.c_str()));
		// Files have to be on disk before the scan, so anything a test needs must be written
		// above.
		g_oArchiveManager.ScanSources();
	}
	void TearDown() override
	{
		// The base teardown has to be called by hand, as this override replaces it. The archive
		// manager goes last, after the resources that came from its files.
		oCGraphicResourceTest::TearDown();
		g_oTextureLibrary.Clear();
		g_oArchiveManager.ShutDown();
	}
	oCTResourcePtr<oCMaterial> Load(char const* path)
	{
		return oCMaterial::Request(oCResourceRef(oCTStrLiteral<char>("mats"), oCTStr<char>(path)), oCRscRequest(oCRscRequest::NeverCooked));
	}
	oCTestTempDir m_oDir;
};

TEST_F(MaterialArchive, FilesLoadAndBrokenOnesFallBackToTheDefault)
{
	oCTResourcePtr<oCMaterial> rock = Load("Rock.mat.ot");
	ASSERT_NE(rock.Get(), nullptr);
	EXPECT_FALSE(rock->IsDefaultLoaded());
	EXPECT_EQ(ShaderPath(*rock.Get()), "shaders/Water.px.ot");
	oCTResourcePtr<oCMaterial> broken = Load("Broken.mat.ot");
	ASSERT_NE(broken.Get(), nullptr);
	// The request still returns a material, so a null check alone does not reveal a broken file;
	// this flag does.
	EXPECT_TRUE(broken->IsDefaultLoaded());
	EXPECT_EQ(ShaderPath(*broken.Get()), "shaders/u_EmissiveColor.px.ot");
	// Both pointers are still held here, and the broken file counts like the readable one.
	EXPECT_EQ(g_oMaterialLibrary.GetFileResources().m_uCount, 2u) << "the library's list is intact";
}

TEST_F(MaterialArchive, AutoAssignMapFillsEmptyTexturesFromFilesBesideTheMaterial)
{
	oCTResourcePtr<oCMaterial> rock = Load("Rock.mat.ot");
	// A reference into the material, so parameters assigned later by UiAutoAssignMap are seen
	// through it.
	oCShaderParamSet& params = rock->GrabParams();
	params.AddParamTexture(oCGfxId(oCTStrLiteral<char>("u_diffuse")));
	params.AddParamTexture(oCGfxId(oCTStrLiteral<char>("u_normal")));
	params.AddParamTexture(oCGfxId(oCTStrLiteral<char>("u_specmap")));
	rock->UiAutoAssignMap();
	for (char const* name : {"u_diffuse", "u_normal", "u_specmap"})
	{
		SCOPED_TRACE(name);
		oCTextureShaderParam* p = static_cast<oCTextureShaderParam*>(params._FindParam(oCGfxId(oCTStr<char>(name))));
		ASSERT_NE(p, nullptr);
		// Any texture satisfies this; which of the three files went to which parameter is not
		// compared.
		EXPECT_NE(p->m_tValue.Get(), nullptr);
		EXPECT_TRUE(p->IsModified());
	}
	// A texture already set stays; without a file nothing is assigned.
	oCTResourcePtr<oCMaterial> bare = NewMaterial();
	// This material comes from the dynamic reference and was not loaded from the archive, so there
	// are no files beside it to find.
	bare->GrabParams().AddParamTexture(oCGfxId(oCTStrLiteral<char>("u_diffuse")));
	bare->UiAutoAssignMap();
	EXPECT_EQ(static_cast<oCTextureShaderParam*>(bare->GrabParams().GetParam(0))->m_tValue.Get(), nullptr);
}
