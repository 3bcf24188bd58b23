#pragma once
// oCGlInternalShader: a minimal GLSL program for drawing that must work
// without any shader resource (the 2D module's textured and coloured
// programs), or the program of an installed shader variant adopted as one.
// It looks up the uniforms "Texture0", "m4transform" and "f2resolution" and
// the attributes "vPosition", "vColor", "vTexCoord", and draws unindexed
// triangles or lines from client arrays through one shared streaming vertex
// buffer (one for 2D, one for 3D) and one shared vertex array, so a draw
// makes no GL object.
//
//     oCGlInternalShader flat;
//     if (flat.Load(vertexText, fragmentText)) {    // a second Load compiles nothing
//         flat.Bind();
//         flat.SetTransformMatrix(matrix);
//         flat.Draw2dUnindexedTriangles(1, positions, colours, nullptr);
//     }
//
// Positions are pairs of floats; colours four floats per vertex, texture
// coordinates two. A program adopted from a variant stays the variant's: it
// is never deleted here. Main thread only, with the context current.

#include "GlEngine/oGlBuffer.h"
#include "GlEngine/oGlFunctions.h"

class oCMatrix2;
class oCMatrix4;
class oCVec2;
struct oGlslShaderInfo;

// One vertex of the shared buffer (32 bytes).
struct oCGlInternal2dData
{
	float m_afPosition[2] = {0.f, 0.f};
	float m_afColor[4] = {1.f, 1.f, 1.f, 1.f};
	float m_afTexCoord[2] = {0.f, 0.f};
};

// One vertex of the shared 3D buffer (40 bytes): a homogeneous position
// (w 1 for points in the transform's space; clip-space positions drawn with
// the identity), then colour and texture coordinates as above.
struct oCGlInternal3dData
{
	float m_afPosition[4] = {0.f, 0.f, 0.f, 1.f};
	float m_afColor[4] = {1.f, 1.f, 1.f, 1.f};
	float m_afTexCoord[2] = {0.f, 0.f};
};

extern oCTGlVxBuffer<oCGlInternal2dData> g_oInternal2dVertexBuffer;
extern oCTGlVxBuffer<oCGlInternal3dData> g_oInternal3dVertexBuffer;

class oCGlInternalShader
{
public:
	oCGlInternalShader() = default;
	~oCGlInternalShader() = default; // the owner unloads while its context is current
	oCGlInternalShader(oCGlInternalShader const&) = delete;
	oCGlInternalShader& operator=(oCGlInternalShader const&) = delete;

	bool Load(char const* vertexSource, char const* fragmentSource);
	bool Load(oGlslShaderInfo const& info);
	void Unload();
	void Bind() const;
	void SetTransformMatrix(oCMatrix4 const& matrix) const;
	void SetTransformMatrix(oCMatrix2 const& matrix) const;
	void SetScreenResolution(oCVec2 const& resolution, char const* uniformName) const;
	// "f2resolution" (its location read with the program's); nothing when the
	// program has none.
	void SetResolution(oCVec2 const& resolution) const;
	void Draw2dUnindexedTriangles(unsigned count, float const* positions, float const* colors, float const* coordinates) const;
	void Draw2dUnindexedLines(unsigned count, float const* positions, float const* colors, float const* coordinates) const;
	void Draw(GLenum mode, unsigned count, float const* positions, unsigned positionComponents, float const* colors,
		float const* coordinates) const;
	// Interleaved vertices through the shared 3D buffer (the debug renderer's).
	void Draw3d(GLenum mode, unsigned count, oCGlInternal3dData const* vertices) const;

	// The linked program, or 0 (both shader objects are deleted either way).
	static GLuint CreateProgram(char const* vertexSource, char const* fragmentSource);
	static GLuint LoadShaderFromSource(GLenum type, char const* source);
	void ReadProgramParams();

	// After a lost context: forget the names without a GL call.
	void HardwareContextLost();
	static void HardwareContextLostShared();
	// Deletes the shared buffer's store and vertex array (context current).
	static void FreeShared();

	bool IsLoaded() const { return m_bLoaded; }
	bool IsAdopted() const { return m_bAdopted; }
	GLint GetProgram() const { return m_iProgram; }
	GLint GetColorAttribute() const { return m_iColor; }
	GLint GetPositionAttribute() const { return m_iPosition; }
	GLint GetTexCoordAttribute() const { return m_iTexCoord; }
	GLint GetTextureLocation() const { return m_iTexture; }

private:
	bool m_bLoaded = false;
	bool m_bAdopted = false;
	GLint m_iProgram = -1;
	GLint m_iTexture = -1;
	GLint m_iPosition = -1;
	GLint m_iColor = -1;
	GLint m_iTexCoord = -1;
	GLint m_iTransform = -1;
	GLint m_iResolution = -1;
};
