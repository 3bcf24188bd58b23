#pragma once
// Bare GL for the benchmarks' bounds: shaders, a full-screen program of a
// given number of texture reads, filtered textures and the quad, written against GL
// directly (the engine's passes are measured beside them). Needs a current
// context. Main thread only.
//
//     GLuint const program = oGlBenchLinkTaps(9, 1);   // nine reads of t0
//     GLuint const color = oGlBenchTexture(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 960, 540);

#include <string>
#include <vector>

#include "GlEngine/oGlFunctions.h"

// 0 when it does not compile.
inline GLuint oGlBenchCompile(GLenum kind, std::string const& source)
{
	GLuint const shader = g_oGl.CreateShader(kind);
	char const* text = source.c_str();
	g_oGl.ShaderSource(shader, 1, &text, nullptr);
	g_oGl.CompileShader(shader);
	GLint ok = 0;
	g_oGl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
	return ok ? shader : 0;
}

// The program of the two stages, attribute 0 bound to `attribute`; 0 when a
// stage does not compile or the program does not link.
inline GLuint oGlBenchLink(std::string const& vertex, std::string const& pixel, char const* attribute = "p")
{
	GLuint const vs = oGlBenchCompile(GL_VERTEX_SHADER, vertex), ps = oGlBenchCompile(GL_FRAGMENT_SHADER, pixel);
	if (!vs || !ps)
		return 0;
	GLuint const program = g_oGl.CreateProgram();
	g_oGl.AttachShader(program, vs);
	g_oGl.AttachShader(program, ps);
	g_oGl.BindAttribLocation(program, 0, attribute);
	g_oGl.LinkProgram(program);
	g_oGl.DeleteShader(vs);
	g_oGl.DeleteShader(ps);
	GLint ok = 0;
	g_oGl.GetProgramiv(program, GL_LINK_STATUS, &ok);
	return ok ? program : 0;
}

// The vertex stage of the full-screen quads: "p" in clip space, "uv" 0..1.
inline std::string oGlBenchQuadVertex()
{
	return "#version 330 core\nin vec2 p;\nout vec2 uv;\nvoid main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }\n";
}

// Back to no vertex array, no program and no texture on units 0..units-1
// (unit 0 active), and the state record told to forget what it knew.
inline void oGlBenchUnbind(unsigned units)
{
	g_oGl.BindVertexArray(0);
	g_oGl.UseProgram(0);
	for (unsigned s = 0; s < units; ++s)
	{
		g_oGl.ActiveTexture(GLenum(GL_TEXTURE0 + s));
		g_oGl.BindTexture(GL_TEXTURE_2D, 0);
	}
	g_oGl.ActiveTexture(GL_TEXTURE0);
}

// A quad's program (attribute 0 "p" in clip space) summing `reads` texture
// reads cycling over the samplers "t0".."t<samplers-1>" at the offsets of
// the uniform "offsets[16]". With `along`, the reads are those of a
// linear-sampling blur instead: the centre of t0, then a pair at +/-
// along[k] × texel for each k from 1. 0 when it does not build.
inline GLuint oGlBenchLinkTaps(unsigned reads, unsigned samplers, std::vector<float> const* along = nullptr, float const* texel = nullptr)
{
	std::string pixel = "#version 330 core\nin vec2 uv;\nout vec4 o;\nuniform vec4 offsets[16];\n";
	for (unsigned s = 0; s < samplers; ++s)
		pixel += "uniform sampler2D t" + std::to_string(s) + ";\n";
	pixel += "void main() {\n vec4 sum = vec4(0.0);\n";
	if (along && texel)
	{
		pixel += " sum += texture(t0, uv);\n";
		for (size_t k = 1; k < along->size(); ++k)
		{
			std::string const d = "vec2(" + std::to_string((*along)[k] * texel[0]) + ", " + std::to_string((*along)[k] * texel[1]) + ")";
			pixel += " sum += texture(t0, uv + " + d + ") + texture(t0, uv - " + d + ");\n";
		}
	}
	else
		for (unsigned i = 0; i < reads; ++i)
			pixel += " sum += texture(t" + std::to_string(i % samplers) + ", uv + offsets[" + std::to_string(i % 16) + "].xy);\n";
	pixel += " o = sum;\n}\n";
	return oGlBenchLink(oGlBenchQuadVertex(), pixel);
}

// A linearly filtered texture clamped to its edge, without data.
inline GLuint oGlBenchTexture(GLenum internal, GLenum format, GLenum type, unsigned w, unsigned h)
{
	GLuint name = 0;
	g_oGl.GenTextures(1, &name);
	g_oGl.BindTexture(GL_TEXTURE_2D, name);
	g_oGl.TexImage2D(GL_TEXTURE_2D, 0, GLint(internal), GLsizei(w), GLsizei(h), 0, format, type, nullptr);
	g_oGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	g_oGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	g_oGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	g_oGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	g_oGl.BindTexture(GL_TEXTURE_2D, 0);
	return name;
}

// A vertex array of one strip of four corners (-1..1, attribute 0) to draw
// with DrawArrays(GL_TRIANGLE_STRIP, 0, 4).
inline void oGlBenchQuad(GLuint& vao, GLuint& vbo)
{
	float const quad[8] = {-1.f, -1.f, 1.f, -1.f, -1.f, 1.f, 1.f, 1.f};
	g_oGl.GenVertexArrays(1, &vao);
	g_oGl.BindVertexArray(vao);
	g_oGl.GenBuffers(1, &vbo);
	g_oGl.BindBuffer(GL_ARRAY_BUFFER, vbo);
	g_oGl.BufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
	g_oGl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
	g_oGl.EnableVertexAttribArray(0);
	g_oGl.BindVertexArray(0);
	g_oGl.BindBuffer(GL_ARRAY_BUFFER, 0);
}
