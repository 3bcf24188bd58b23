/*
 * Sends parameter sets through the render module to small probe programs and reads the values back
 * from GL. The usual path is Build, BindShaderVariant, ApplyParamsToShaderVariant, a look at the
 * program's uniforms or the texture units, then UnBindShaderVariant. Binding comes before applying
 * because the module sends nothing without a bound program. The tests also follow the state that
 * outlives one call: the location remembered in each parameter, the unit table of the current
 * binding, and GL's own current program.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GlEngine/oGlStates.h"
#include "GlslModuleFixture.h"
#include "Render/Module/oRenderStates.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Render/Materials/oTexture.h"

namespace
{
	// Every uniform class the upload knows, in the vertex stage; samplers at
	// fixed locations (two below the unit table's size, one beyond it) in the
	// pixel stage; "uShared" at a different location in each of two programs.
	char const c_szExplicit[] = "#extension GL_ARB_explicit_uniform_location : require\n";

	// Each uniform goes into an output, since the linker may drop one that does not and its value
	// could not be read back. Of uTrimmed only element 0 is used, which lets the linker shorten
	// the array from four to one.
	std::string ProbeVertex(int sharedLocation)
	{
		return std::string(c_szExplicit) + "layout(location = " + std::to_string(sharedLocation) +
			   ") uniform float uShared;\n"
			   "in vec3 position;\n"
			   "uniform float uFloat; uniform vec2 uVec2; uniform vec3 uVec3; uniform vec4 uVec4; uniform mat4 uMat;\n"
			   "uniform float uFloats[3]; uniform vec2 uVec2s[2]; uniform vec3 uVec3s[2]; uniform vec4 uVec4s[2]; uniform mat4 uMats[2];\n"
			   "uniform vec4 uOne[1]; uniform vec4 uTrimmed[4];\n"
			   "uniform bool uBool; uniform int uInt;\n"
			   "out vec4 vSum;\n"
			   "void main() {\n"
			   "  gl_Position = uMat * vec4(position, 1.0) + uMats[0] * vec4(1.0) + uMats[1] * vec4(1.0);\n"
			   "  vSum = vec4(uFloat + uFloats[0] + uFloats[1] + uFloats[2] + uShared, uVec2 + uVec2s[0] + uVec2s[1], 0.0)\n"
			   "    + vec4(uVec3 + uVec3s[0] + uVec3s[1], 1.0) + uVec4 + uVec4s[0] + uVec4s[1] + uOne[0] + uTrimmed[0]\n"
			   "    + vec4(uBool ? 1.0 : 0.0) + vec4(float(uInt));\n"
			   "}\n";
	}
	// uTexA has a higher location than uTexB, so handing out units by location and handing them
	// out by order of use give different results.
	std::string const c_sProbePixel = std::string(c_szExplicit) +
									  "layout(location = 7) uniform sampler2D uTexA;\n"
									  "layout(location = 3) uniform sampler2D uTexB;\n"
									  "layout(location = 2100) uniform sampler2D uTexFar;\n"
									  "in vec4 vSum; out vec4 fragOutColor;\n"
									  "void main() { fragOutColor = vSum + texture(uTexA, vec2(0.5)) + texture(uTexB, vec2(0.5))"
									  " + texture(uTexFar, vec2(0.5)); }\n";

	class GlslBinding : public GlslModuleTest
	{
	protected:
		// The two programs differ in nothing but the location of uShared, 5 in one and 9 in the
		// other.
		void WriteProbes() override
		{
			WriteShader("bindA", ProbeVertex(5), c_sProbePixel);
			WriteShader("bindB", ProbeVertex(9), c_sProbePixel);
		}

		GLint Location(GLuint program, char const* name) { return g_oGl.GetUniformLocation(program, name); }
		// The buffer has room for 16 floats, as many as the largest uniform read here, a mat4. GL
		// writes as many as the uniform has, and the result is then cut to n; a value of -7 left
		// in it shows that nothing was written there.
		std::vector<float> Floats(GLuint program, char const* name, unsigned n)
		{
			std::vector<float> out(16, -7.f);
			oTestGetUniformfv(program, Location(program, name), out.data());
			out.resize(n);
			return out;
		}
		GLint Int(GLuint program, GLint location)
		{
			GLint v = -7;
			oTestGetUniformiv(program, location, &v);
			return v;
		}
		// The binding query answers for the active unit, so the unit is selected first. Unit 0 is
		// active afterwards, whatever was active before.
		GLuint BoundTexture(unsigned unit)
		{
			g_oGl.ActiveTexture(GL_TEXTURE0 + unit);
			GLint name = -1;
			g_oGl.GetIntegerv(GL_TEXTURE_BINDING_2D, &name);
			g_oGl.ActiveTexture(GL_TEXTURE0);
			return GLuint(name);
		}
		GLuint GlName(oCTexture const& texture)
		{
			oCGlTexture const* gl = static_cast<oCGlTexture const*>(texture.m_pApiData);
			// The value for a texture without GL data differs from 0, the name of an empty unit,
			// so the two cannot be taken for each other in a comparison.
			return gl ? gl->m_uName : 0xFFFFFFFFu;
		}

		// The size is set before the pixels are filled, both inside the lock, and the GL data is
		// expected once the lock is released. The check is an EXPECT because a fatal assertion
		// cannot be used in a function that returns a value.
		oCTResourcePtr<oCTexture> Texture(oCColor const& colour)
		{
			oCTResourcePtr<oCTexture> t = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
			t->Lock();
			t->SetDimensions(oCUInt2(2, 2));
			t->SetAllPixels(colour);
			t->Unlock();
			EXPECT_NE(t->m_pApiData, nullptr);
			return t;
		}

		oCShaderParamApplyHint m_oHint;
	};
} // namespace

TEST_F(GlslBinding, EachParameterClassReadsBackFromTheProgram)
{
	oCShaderVariant& variant = Build("bindA");
	GLuint const program = Program(variant);
	ASSERT_NE(program, 0u);
	oCShaderParamSet set;
	oCMatrix4 m;
	// Sixteen different values, for example 7 at row 1, column 2 for i = 6, so that a transposed
	// upload would be noticed.
	for (int i = 0; i < 16; ++i)
		m.m_af[i / 4][i % 4] = float(i + 1);
	float const floats[3] = {0.5f, 1.5f, 2.5f};
	oCVec2 const vec2s[2] = {oCVec2(1.f, 2.f), oCVec2(3.f, 4.f)};
	oCVec3 const vec3s[2] = {oCVec3(1.f, 2.f, 3.f), oCVec3(4.f, 5.f, 6.f)};
	oCVec4 const vec4s[2] = {oCVec4(1.f, 2.f, 3.f, 4.f), oCVec4(5.f, 6.f, 7.f, 8.f)};
	oCMatrix4 const mats[2] = {m, oCMatrix4::Identity};
	set.AddParamFloat(oCGfxId("uFloat"))->SetValue(0.25f);
	set.AddParamVec2(oCGfxId("uVec2"))->SetValue(oCVec2(1.f, -2.f));
	set.AddParamVec3(oCGfxId("uVec3"))->SetValue(oCVec3(1.f, -2.f, 3.f));
	set.AddParamVec4(oCGfxId("uVec4"))->SetValue(oCVec4(1.f, -2.f, 3.f, -4.f));
	set.AddParamMatrix4(oCGfxId("uMat"))->SetValue(m);
	set.AddParamFloatArray(oCGfxId("uFloats"), 3)->SetValue(oCTBuffer<float const>(floats));
	set.AddParamVec2Array(oCGfxId("uVec2s"), 2)->SetValue(oCTBuffer<oCVec2 const>(vec2s));
	set.AddParamVec3Array(oCGfxId("uVec3s"), 2)->SetValue(oCTBuffer<oCVec3 const>(vec3s));
	set.AddParamVec4Array(oCGfxId("uVec4s"), 2)->SetValue(oCTBuffer<oCVec4 const>(vec4s));
	set.AddParamMatrix4Array(oCGfxId("uMats"), 2)->SetValue(oCTBuffer<oCMatrix4 const>(mats));
	set.AddParamVec4Array(oCGfxId("uOne"), 1)->SetValue(oCTBuffer<oCVec4 const>(vec4s, 1));
	// Starts at the second vector, so uTrimmed expects 5, 6, 7, 8 and cannot be confused with
	// uOne, which gets 1, 2, 3, 4.
	set.AddParamVec4Array(oCGfxId("uTrimmed"), 1)->SetValue(oCTBuffer<oCVec4 const>(vec4s + 1, 1));
	set.AddParamBool(oCGfxId("uBool"))->SetValue(true);
	set.AddParamInt(oCGfxId("uInt"))->SetValue(-3);
	oCFloatShaderParam* unmodified = set.AddParamFloat(oCGfxId("uShared"));
	// Written straight into the field, because SetValue would mark the parameter as modified. The
	// uniform must keep 0, the value GL gives it at linking.
	unmodified->m_tValue = 9.f; // not marked modified: not sent
	// Neither stage declares this name; the lookup fails, and that result has to be remembered
	// too.
	set.AddParamFloat(oCGfxId("uAbsent"))->SetValue(1.f);

	Module().BindShaderVariant(variant);
	EXPECT_EQ(Module().GetBoundProgram(), program);
	Module().ApplyParamsToShaderVariant(variant, set, m_oHint);

	std::vector<float> const matrix(&m.m_af[0][0], &m.m_af[0][0] + 16);
	struct
	{
		// For most arrays the last element is read, which shows that the upload went beyond the
		// first one.
		char const* m_szName;
		std::vector<float> m_vExpected;
		char const* m_szWhy;
	} const cases[] = {
		{"uFloat", {0.25f}, "glUniform1f"},
		{"uVec2", {1.f, -2.f}, "glUniform2fv"},
		{"uVec3", {1.f, -2.f, 3.f}, "glUniform3fv"},
		{"uVec4", {1.f, -2.f, 3.f, -4.f}, "glUniform4fv"},
		{"uMat", matrix, "not transposed: memory order as it stands"},
		{"uFloats[2]", {2.5f}, "a float array of its element count"},
		{"uVec2s[1]", {3.f, 4.f}, "vec2 array"},
		{"uVec3s[1]", {4.f, 5.f, 6.f}, "vec3 array"},
		{"uVec4s[1]", {5.f, 6.f, 7.f, 8.f}, "vec4 array"},
		{"uMats[0]", matrix, "matrix array"},
		{"uOne[0]", {1.f, 2.f, 3.f, 4.f}, "an array of one element takes an array value"},
		{"uTrimmed[0]", {5.f, 6.f, 7.f, 8.f}, "so does an array the linker trims to its one used element"},
		{"uBool", {1.f}, "the flag as an integer"},
		{"uInt", {-3.f}, "the integer value"},
		{"uShared", {0.f}, "an unmodified parameter is not sent"},
	};
	for (auto const& c : cases)
		EXPECT_EQ(Floats(program, c.m_szName, unsigned(c.m_vExpected.size())), c.m_vExpected) << c.m_szName << ": " << c.m_szWhy;
	// The stamp is set although the slot stays 0: together they say "looked up in this program and
	// not found", so the name need not be searched for again.
	EXPECT_NE(set._FindParam(oCGfxId("uAbsent"))->m_u64BindingStamp, 0u) << "the absent parameter is remembered";
	// A value of a class the uniform cannot take is skipped, not sent with a GL error.
	oCShaderParamSet mismatched;
	// A vec4 meant for a float uniform gets slot 0, and uFloat keeps the 0.25 from before. The
	// flag for uInt is accepted and turns the earlier -3 into 1.
	mismatched.AddParamVec4(oCGfxId("uFloat"))->SetValue(oCVec4(9.f, 9.f, 9.f, 9.f));
	mismatched.AddParamBool(oCGfxId("uInt"))->SetValue(true);
	Module().ApplyParamsToShaderVariant(variant, mismatched, m_oHint);
	EXPECT_EQ(mismatched._FindParam(oCGfxId("uFloat"))->m_u64BindingSlot, 0u);
	EXPECT_EQ(Floats(program, "uFloat", 1), std::vector<float>{0.25f});
	EXPECT_EQ(Floats(program, "uInt", 1), std::vector<float>{1.f}) << "flags and integers go into each other";
	EXPECT_EQ(set._FindParam(oCGfxId("uAbsent"))->m_u64BindingSlot, 0u) << "as not in this program";
	Module().UnBindShaderVariant(variant);
	EXPECT_EQ(Module().GetBoundProgram(), 0u);
	// The program stays in use: binding it again sends no glUseProgram.
	EXPECT_EQ(GetInt(GL_CURRENT_PROGRAM), GLint(program));
	// Taken before the second binding and compared after it: an equal count proves that no call
	// was made for a program already in use.
	uint64_t const uses = g_oGl.GetCount(oCGlFunctions::eUseProgram);
	Module().BindShaderVariant(variant);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eUseProgram), uses);
	Module().UnBindShaderVariant(variant);
}

TEST_F(GlslBinding, TextureUnitsFollowFirstUseAndResetAtTheUnbind)
{
	oCShaderVariant& variant = Build("bindA");
	GLuint const program = Program(variant);
	oCTResourcePtr<oCTexture> red = Texture(oCColor(1.f, 0.f, 0.f, 1.f));
	oCTResourcePtr<oCTexture> blue = Texture(oCColor(0.f, 0.f, 1.f, 1.f));
	oCTResourcePtr<oCTexture> lost = Texture(oCColor(0.f, 1.f, 0.f, 1.f));
	// The handle stays valid while the texture is no longer installed, which is the state the
	// second binding below needs.
	lost->UninstallResource(false);
	ASSERT_FALSE(lost->IsInstalled());
	oCShaderParamSet set;
	oCTextureShaderParam* a = set.AddParamTexture(oCGfxId("uTexA"));
	oCTextureShaderParam* b = set.AddParamTexture(oCGfxId("uTexB"));
	oCTextureShaderParam* far = set.AddParamTexture(oCGfxId("uTexFar"));
	// Added last and given an installed texture, so its location is the sole reason for it to be
	// skipped.
	a->SetValue(oTTexturePtr(red.Get()));
	b->SetValue(oTTexturePtr(blue.Get()));
	far->SetValue(oTTexturePtr(red.Get()));

	Module().BindShaderVariant(variant);
	Module().ApplyParamsToShaderVariant(variant, set, m_oHint);
	EXPECT_EQ(Module().GetTextureUnitOfLocation(7), 0) << "location 7, applied first, takes unit 0";
	EXPECT_EQ(Module().GetTextureUnitOfLocation(3), 1) << "location 3 the next";
	EXPECT_EQ(Int(program, 7), 0);
	EXPECT_EQ(Int(program, 3), 1);
	EXPECT_EQ(BoundTexture(0), GlName(*red));
	EXPECT_EQ(BoundTexture(1), GlName(*blue));
	EXPECT_EQ(Module().GetTextureUnitsUsed(), 2u) << "the sampler at location 2100 lies past the table: skipped";
	// Applying again within the same binding must find the units already given to locations 7 and
	// 3 and take no new ones.
	Module().ApplyParamsToShaderVariant(variant, set, m_oHint);
	EXPECT_EQ(Module().GetTextureUnitsUsed(), 2u) << "units are stable within one binding";

	Module().UnBindShaderVariant(variant);
	EXPECT_EQ(Module().GetTextureUnitsUsed(), 0u);
	EXPECT_EQ(Module().GetTextureUnitOfLocation(7), -1);
	EXPECT_EQ(BoundTexture(0), 0u) << "the units used are cleared";
	EXPECT_EQ(BoundTexture(1), 0u);
	EXPECT_EQ(GetInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0) << "others bind on unit 0 after a binding";

	// The next binding starts again at unit 0, in its own order of use; a
	// texture that is not installed binds the fallback.
	oCShaderParamSet second;
	// The reverse order of the first set: uTexB comes first and takes unit 0, uTexA takes unit 1.
	// A unit left over from the earlier binding would show up here.
	second.AddParamTexture(oCGfxId("uTexB"))->SetValue(oTTexturePtr(lost.Get()));
	second.AddParamTexture(oCGfxId("uTexA"))->SetValue(oTTexturePtr());
	Module().BindShaderVariant(variant);
	Module().ApplyParamsToShaderVariant(variant, second, m_oHint);
	EXPECT_EQ(Module().GetTextureUnitOfLocation(3), 0);
	EXPECT_EQ(Module().GetTextureUnitOfLocation(7), 1);
	GLuint const fallback = GlName(*Module().GetConstantTexture(oSConstantTexture::White));
	EXPECT_EQ(BoundTexture(0), fallback) << "an uninstalled texture binds the fallback";
	EXPECT_EQ(BoundTexture(1), fallback) << "so does no texture";
	Module().UnBindShaderVariant(variant);

	// Past the combined unit limit a texture is skipped, not bound to a unit GL lacks.
	Module()._SetMaxTextureUnits(1);
	Module().BindShaderVariant(variant);
	Module().ApplyParamsToShaderVariant(variant, set, m_oHint);
	EXPECT_EQ(Module().GetTextureUnitsUsed(), 1u);
	EXPECT_EQ(Module().GetTextureUnitOfLocation(3), -1);
	Module().UnBindShaderVariant(variant);
}

// A parameter remembers one location together with the serial of the program it was found in. When
// the serial differs from that of the bound program, the location has to be looked up again;
// otherwise A's location 5 would be used in B, where uShared sits at 9.
TEST_F(GlslBinding, AParameterMovingBetweenProgramsResolvesItsLocationEachTime)
{
	oCShaderVariant& a = Build("bindA");
	oCShaderVariant& b = Build("bindB");
	GLuint const programA = Program(a), programB = Program(b);
	ASSERT_EQ(Location(programA, "uShared"), 5);
	ASSERT_EQ(Location(programB, "uShared"), 9);
	oCShaderParamSet set;
	oCFloatShaderParam* shared = set.AddParamFloat(oCGfxId("uShared"));
	struct
	{
		oCShaderVariant* m_pVariant;
		GLuint m_uProgram;
		GLint m_iLocation;
		float m_fValue;
		char const* m_szWhy;
	} const steps[] = {
		{&a, programA, 5, 1.f, "first use: looked up in A"},
		{&b, programB, 9, 2.f, "another program: looked up in B"},
		{&a, programA, 5, 3.f, "back to A: looked up again, not B's location"},
		{&a, programA, 5, 4.f, "same program: the remembered location"},
	};
	for (auto const& s : steps)
	{
		// SetValue marks the parameter as modified in each step; an unmodified one would not be
		// sent.
		shared->SetValue(s.m_fValue);
		Module().BindShaderVariant(*s.m_pVariant);
		Module().ApplyParamsToShaderVariant(*s.m_pVariant, set, m_oHint);
		// The slot is the location plus one, so it goes 6, 10, 6, 6 over the four steps.
		EXPECT_EQ(shared->m_u64BindingSlot, uint64_t(s.m_iLocation + 1)) << s.m_szWhy;
		EXPECT_EQ(shared->m_u64BindingStamp, oGlslShaderInfo::Of(*s.m_pVariant)->m_uSerial) << s.m_szWhy;
		float value = -1.f;
		oTestGetUniformfv(s.m_uProgram, s.m_iLocation, &value);
		EXPECT_EQ(value, s.m_fValue) << s.m_szWhy;
		Module().UnBindShaderVariant(*s.m_pVariant);
	}
	float stale = -1.f;
	// Uniform values belong to their program, so the 3 and 4 sent to A afterwards must leave the 2
	// in B alone. The query names the program and needs no binding.
	oTestGetUniformfv(programB, 9, &stale);
	EXPECT_EQ(stale, 2.f) << "B kept its own value";
}

TEST_F(GlslBinding, AVariantWithoutAProgramBindsNothing)
{
	oCShaderVariant& good = Build("bindA");
	// Requested from the library without being built, so it has no program of its own.
	oCTResourcePtr<oCShaderVariant> bare = g_oShaderVariantLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	Module().BindShaderVariant(good);
	// Binds over the first variant with no unbind in between; the module must not go on using that
	// variant's program for the parameters applied below.
	Module().BindShaderVariant(*bare);
	EXPECT_EQ(Module().GetBoundProgram(), 0u) << "the earlier program is forgotten";
	EXPECT_EQ(Module().GetBoundInfo(), nullptr);
	oCShaderParamSet set;
	set.AddParamFloat(oCGfxId("uFloat"))->SetValue(1.f);
	Module().ApplyParamsToShaderVariant(*bare, set, m_oHint);
	EXPECT_EQ(set._FindParam(oCGfxId("uFloat"))->m_u64BindingStamp, 0u) << "nothing is sent without a program";
	Module().UnBindShaderVariant(*bare);
	// Unbinding a variant leaves GL's current program as it is, so the test takes it out of use by
	// hand.
	oGlUseProgram(0);
}

TEST_F(GlslBinding, TheEngineModuleIsTheGlslClass)
{
	EXPECT_EQ(Module().GetMetaClass(), oCTRegisterClass<oCGlslRenderModule>::MetaClass());
	EXPECT_EQ(Module().GetClassId(), 27110118u);
	// The text is copied into std::string so that contents are compared and not pointers; the
	// temporary string lives until the end of the statement.
	EXPECT_EQ(std::string(oCTString<char>(Module().GetName()).GetPtr()), "GL render module");
	EXPECT_EQ(std::string(oCTString<char>(Module().GetShaderExtension()).GetPtr()), ".gl");
	EXPECT_EQ(oIRenderModule::GetSingleton(), &Module());
	GLint units = 0;
	// The limit is asked from the driver at run time, because it differs between GL
	// implementations.
	g_oGl.GetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
	EXPECT_EQ(Module().GetMaxTextureUnits(), unsigned(units)) << "texture units are bound by the driver's limit";
}
