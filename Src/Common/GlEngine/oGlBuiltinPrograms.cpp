/*
 * Builds small GL programs, or adopts ones linked elsewhere, and draws 2D and 3D vertices with
 * them straight from the caller's memory. Loading reads the uniform and attribute locations once;
 * each draw then uploads its vertices, declares the attributes the program has, and disables them
 * again. All instances share one vertex array and one buffer per vertex kind, so no draw may rely
 * on state left by another. Bind must precede the uniform setters and the draws, since neither
 * selects the program.
 */
#include "GlEngine/oGlBuiltinPrograms.h"

#include "GlEngine/oGlsl.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"

oCTGlVxBuffer<oCGlInternal2dData> g_oInternal2dVertexBuffer(false);
oCTGlVxBuffer<oCGlInternal3dData> g_oInternal3dVertexBuffer(false);

namespace
{
	// The vertex array of the shared buffer, made by the first draw.
	GLuint s_uInternalVertexArray = 0;

	// Objects in one source file are constructed in order of definition, so both buffers above
	// exist when this constructor runs. Draw and Draw3d pass their own stride and offsets and do
	// not read these settings.
	struct oSInternal2dBufferSetUp
	{
		oSInternal2dBufferSetUp()
		{
			g_oInternal2dVertexBuffer.SetStride(sizeof(oCGlInternal2dData));
			g_oInternal2dVertexBuffer.SetSlots(2, 16);
			g_oInternal3dVertexBuffer.SetStride(sizeof(oCGlInternal3dData));
			g_oInternal3dVertexBuffer.SetSlots(2, 16);
		}
	} const s_oInternal2dBufferSetUp;

	void oGlInternalShaderCleanup(bool start)
	{
		// Nothing to do on start, because the draws make the vertex array and the stores on
		// demand.
		if (!start)
			oCGlInternalShader::FreeShared();
	}
	oCGlobalFunction s_oGlInternalShaderCleanup(&oGlInternalShaderCleanup, oStartup::c_uApplication, "_oGlInternalShaderCleanup");
} // namespace

// Draw and Draw3d use literal byte offsets that rely on these sizes: 8 + 16 + 8 = 32 for position,
// colour and coordinates in 2D, and 16 + 16 + 8 = 40 in 3D. The order of the fields is not checked
// here.
static_assert(sizeof(oCGlInternal2dData) == 32, "the shared 2D vertex is 32 bytes");
static_assert(sizeof(oCGlInternal3dData) == 40, "the shared 3D vertex is 40 bytes");

GLuint oCGlInternalShader::LoadShaderFromSource(GLenum type, char const* source)
{
	GLuint const shader = g_oGl.CreateShader(type);
	if (!shader)
		return 0;
	// The null length array makes GL read the source up to its terminating zero.
	g_oGl.ShaderSource(shader, 1, &source, nullptr);
	g_oGl.CompileShader(shader);
	GLint status = 0;
	g_oGl.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
	if (status)
		return shader;
	oCTString<char> log;
	// The log belongs to the shader object, so it is fetched before the delete.
	oGetShaderLog(shader, log);
	oReportError("GlInternalShader", "a built-in stage does not compile: %s", log.GetPtr());
	g_oGl.DeleteShader(shader);
	return 0;
}

GLuint oCGlInternalShader::CreateProgram(char const* vertexSource, char const* fragmentSource)
{
	GLuint const vertex = LoadShaderFromSource(GL_VERTEX_SHADER, vertexSource);
	if (!vertex)
		return 0;
	GLuint const fragment = LoadShaderFromSource(GL_FRAGMENT_SHADER, fragmentSource);
	// If the fragment stage failed, program stays 0 and control still reaches the end, where the
	// vertex shader is deleted.
	GLuint program = fragment ? g_oGl.CreateProgram() : 0;
	if (program)
	{
		g_oGl.AttachShader(program, vertex);
		g_oGl.AttachShader(program, fragment);
		// No attribute locations are assigned before linking, so ReadProgramParams has to ask for
		// them afterwards.
		g_oGl.LinkProgram(program);
		GLint status = 0;
		g_oGl.GetProgramiv(program, GL_LINK_STATUS, &status);
		// The program keeps what it linked: the shader objects go.
		g_oGl.DetachShader(program, vertex);
		g_oGl.DetachShader(program, fragment);
		if (status != GL_TRUE)
		{
			oCTString<char> log;
			oGetProgramLog(program, log);
			oReportError("GlInternalShader", "a built-in program does not link: %s", log.GetPtr());
			oGlDeleteProgram(program);
			program = 0;
		}
	}
	g_oGl.DeleteShader(vertex);
	if (fragment)
		g_oGl.DeleteShader(fragment);
	return program;
}

bool oCGlInternalShader::Load(char const* vertexSource, char const* fragmentSource)
{
	// The sources are ignored while a program is loaded; changing them takes an Unload first.
	if (m_bLoaded)
		return true;
	GLuint const program = CreateProgram(vertexSource, fragmentSource);
	if (!program)
		return false;
	m_iProgram = GLint(program);
	m_bAdopted = false;
	ReadProgramParams();
	m_bLoaded = true;
	return true;
}

bool oCGlInternalShader::Load(oGlslShaderInfo const& info)
{
	if (m_bLoaded)
		return true;
	if (!info.m_uProgram)
		return false;
	m_iProgram = GLint(info.m_uProgram);
	// Makes Unload forget the program rather than delete it.
	m_bAdopted = true;
	ReadProgramParams();
	m_bLoaded = true;
	return true;
}

void oCGlInternalShader::Unload()
{
	if (!m_bLoaded)
		return;
	// An adopted program belongs to its variant, which deletes it.
	if (!m_bAdopted)
		oGlDeleteProgram(GLuint(m_iProgram));
	// The uniform and attribute locations keep their old values until the next Load reads them
	// again.
	m_bLoaded = false;
	m_bAdopted = false;
	m_iProgram = -1;
}

void oCGlInternalShader::HardwareContextLost()
{
	// Clearing the flag lets the next Load run; otherwise it would return early with a name from
	// the lost context.
	m_bLoaded = false;
	m_bAdopted = false;
	m_iProgram = -1;
}

void oCGlInternalShader::HardwareContextLostShared()
{
	// Zero makes the next draw generate a new vertex array. The RAM of the buffers is kept.
	s_uInternalVertexArray = 0;
	g_oInternal2dVertexBuffer.HardwareContextLost();
	g_oInternal3dVertexBuffer.HardwareContextLost();
}

void oCGlInternalShader::FreeShared()
{
	// GL can only be called while its function table is loaded; the RAM is released in either
	// case. A later draw makes everything again.
	if (g_oGl.IsLoaded())
	{
		if (s_uInternalVertexArray)
			g_oGl.DeleteVertexArrays(1, &s_uInternalVertexArray);
		if (g_oInternal2dVertexBuffer.HasStore())
			g_oInternal2dVertexBuffer.FreeVRam();
		if (g_oInternal3dVertexBuffer.HasStore())
			g_oInternal3dVertexBuffer.FreeVRam();
	}
	s_uInternalVertexArray = 0;
	g_oInternal2dVertexBuffer.FreeRam();
	g_oInternal3dVertexBuffer.FreeRam();
}

void oCGlInternalShader::ReadProgramParams()
{
	GLuint const program = GLuint(m_iProgram);
	m_iTexture = g_oGl.GetUniformLocation(program, "Texture0");
	m_iTransform = g_oGl.GetUniformLocation(program, "m4transform");
	m_iResolution = g_oGl.GetUniformLocation(program, "f2resolution");
	m_iPosition = g_oGl.GetAttribLocation(program, "vPosition");
	m_iColor = g_oGl.GetAttribLocation(program, "vColor");
	m_iTexCoord = g_oGl.GetAttribLocation(program, "vTexCoord");
	// Uniform writes go to the program in use, so it is selected first and remains selected after
	// Load. Uniforms start at zero after linking, so the identity gives an untouched transform a
	// usable value. An adopted program's transform is overwritten too.
	oGlUseProgram(program);
	SetTransformMatrix(oCMatrix4::Identity);
}

void oCGlInternalShader::Bind() const { oGlUseProgram(GLuint(m_iProgram)); }

void oCGlInternalShader::SetTransformMatrix(oCMatrix4 const& matrix) const
{
	// Sent in memory order without transposing. GL ignores location -1, so a program without this
	// uniform is accepted.
	g_oGl.UniformMatrix4fv(m_iTransform, 1, GL_FALSE, &matrix.m_af[0][0]);
}

void oCGlInternalShader::SetTransformMatrix(oCMatrix2 const& matrix) const
{
	oCMatrix4 full;
	full.Set(matrix);
	SetTransformMatrix(full);
}

void oCGlInternalShader::SetScreenResolution(oCVec2 const& resolution, char const* uniformName) const
{
	float const v[2] = {resolution.m_fX, resolution.m_fY};
	// Looks the name up on every call, unlike SetResolution, which uses the location cached at
	// load.
	g_oGl.Uniform2fv(g_oGl.GetUniformLocation(GLuint(m_iProgram), uniformName), 1, v);
}

void oCGlInternalShader::SetResolution(oCVec2 const& resolution) const
{
	if (m_iResolution < 0)
		return;
	float const v[2] = {resolution.m_fX, resolution.m_fY};
	g_oGl.Uniform2fv(m_iResolution, 1, v);
}

void oCGlInternalShader::Draw2dUnindexedTriangles(unsigned count, float const* positions, float const* colors, float const* coordinates) const
{
	// count is in triangles: 10 of them read 30 vertices, which is 60 position floats, 120 colour
	// floats and 60 coordinate floats.
	Draw(GL_TRIANGLES, 3 * count, positions, 2, colors, coordinates);
}

void oCGlInternalShader::Draw2dUnindexedLines(unsigned count, float const* positions, float const* colors, float const* coordinates) const
{
	Draw(GL_LINES, 2 * count, positions, 2, colors, coordinates);
}

void oCGlInternalShader::Draw(GLenum mode, unsigned count, float const* positions, unsigned positionComponents, float const* colors,
	float const* coordinates) const
{
	if (count == 0 || !positions)
		return;
	// The shared element holds two position floats: other layouts are not fed.
	if (positionComponents != 2)
		return;
	// An array is used only if the caller passed it and the program has the attribute. Otherwise
	// the attribute stays disabled and the shader reads its constant current value.
	bool const useColors = colors && m_iColor >= 0;
	bool const useCoordinates = coordinates && m_iTexCoord >= 0;
	oCTGlVxBuffer<oCGlInternal2dData>& buffer = g_oInternal2dVertexBuffer;
	buffer.SetExactSize(false);
	// Drops the store only when the usage really changes, so repeated draws keep theirs.
	buffer.SetTemporary(true);
	// May return the array of an earlier draw. Colours or coordinates not written below keep old
	// values, but their attributes are not enabled, so the shader does not see them.
	oCGlInternal2dData* v = buffer.AllocRam(count);
	for (unsigned i = 0; i < count; ++i)
	{
		v[i].m_afPosition[0] = positions[2 * i];
		v[i].m_afPosition[1] = positions[2 * i + 1];
		if (useColors)
			for (unsigned k = 0; k < 4; ++k)
				v[i].m_afColor[k] = colors[4 * i + k];
		if (useCoordinates)
		{
			v[i].m_afTexCoord[0] = coordinates[2 * i];
			v[i].m_afTexCoord[1] = coordinates[2 * i + 1];
		}
	}
	// Must come before the attribute declarations: the upload may change the buffer's name, and it
	// leaves the target unbound, hence the bind below.
	buffer.FillVRamRaw(v, count * unsigned(sizeof(oCGlInternal2dData)));
	if (!s_uInternalVertexArray)
		g_oGl.GenVertexArrays(1, &s_uInternalVertexArray);
	g_oGl.BindVertexArray(s_uInternalVertexArray);
	g_oGl.BindBuffer(GL_ARRAY_BUFFER, buffer.GetName());
	GLsizei const stride = GLsizei(sizeof(oCGlInternal2dData));
	if (m_iPosition >= 0)
	{
		// Declared anew for each draw, since both the locations and the buffer can differ from the
		// previous one.
		g_oGl.VertexAttribPointer(GLuint(m_iPosition), GLint(positionComponents), GL_FLOAT, GL_FALSE, stride, nullptr);
		g_oGl.EnableVertexAttribArray(GLuint(m_iPosition));
	}
	if (useColors)
	{
		g_oGl.VertexAttribPointer(GLuint(m_iColor), 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void const*>(8));
		g_oGl.EnableVertexAttribArray(GLuint(m_iColor));
	}
	if (useCoordinates)
	{
		g_oGl.VertexAttribPointer(GLuint(m_iTexCoord), 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void const*>(24));
		g_oGl.EnableVertexAttribArray(GLuint(m_iTexCoord));
	}
	g_oGl.DrawArrays(mode, 0, GLsizei(count));
	// The vertex array is shared, so an attribute left enabled would carry over into the next
	// program's draw.
	if (m_iPosition >= 0)
		g_oGl.DisableVertexAttribArray(GLuint(m_iPosition));
	if (useColors)
		g_oGl.DisableVertexAttribArray(GLuint(m_iColor));
	if (useCoordinates)
		g_oGl.DisableVertexAttribArray(GLuint(m_iTexCoord));
	g_oGl.BindBuffer(GL_ARRAY_BUFFER, 0);
	g_oGl.BindVertexArray(0);
}

void oCGlInternalShader::Draw3d(GLenum mode, unsigned count, oCGlInternal3dData const* vertices) const
{
	if (count == 0 || !vertices)
		return;
	oCTGlVxBuffer<oCGlInternal3dData>& buffer = g_oInternal3dVertexBuffer;
	buffer.SetExactSize(false);
	buffer.SetTemporary(true);
	// The vertices arrive interleaved already, so they are uploaded directly without passing
	// through the buffer's RAM array.
	buffer.FillVRamRaw(vertices, count * unsigned(sizeof(oCGlInternal3dData)));
	if (!s_uInternalVertexArray)
		g_oGl.GenVertexArrays(1, &s_uInternalVertexArray);
	g_oGl.BindVertexArray(s_uInternalVertexArray);
	g_oGl.BindBuffer(GL_ARRAY_BUFFER, buffer.GetName());
	GLsizei const stride = GLsizei(sizeof(oCGlInternal3dData));
	GLint const attributes[3] = {m_iPosition, m_iColor, m_iTexCoord};
	// Position takes 4 floats at byte 0, colour 4 at 16 and coordinates 2 at 32. Every vertex
	// carries all three, so only the program's locations decide what is enabled.
	GLint const sizes[3] = {4, 4, 2};
	uintptr_t const offsets[3] = {0, 16, 32};
	for (unsigned i = 0; i < 3; ++i)
		if (attributes[i] >= 0)
		{
			g_oGl.VertexAttribPointer(GLuint(attributes[i]), sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void const*>(offsets[i]));
			g_oGl.EnableVertexAttribArray(GLuint(attributes[i]));
		}
	g_oGl.DrawArrays(mode, 0, GLsizei(count));
	for (GLint const attribute : attributes)
		if (attribute >= 0)
			g_oGl.DisableVertexAttribArray(GLuint(attribute));
	g_oGl.BindBuffer(GL_ARRAY_BUFFER, 0);
	g_oGl.BindVertexArray(0);
}
