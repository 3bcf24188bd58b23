#pragma once
// oCGlslRenderModule: the render module the engine creates on OpenGL. On top
// of oIGlRenderModule it builds shader variants into GLSL programs (through
// oCGlslShaderBuilder), binds them, uploads shader parameters with automatic
// texture units, installs mesh buffers and issues the draws.
//
// One draw, in the order the render passes call it:
//
//     module.BindShaderVariant(variant);                 // glUseProgram
//     module.ApplyParamsToShaderVariant(variant, material params, hint);
//     module.ApplyPrimitiveParams(material, primitive, context, effect);
//     module.DrawPrimitive(primitive, &context, &effect); // DrawMesh or DrawParticles
//     module.UnBindShaderVariant(variant);               // units back to 0, program 0
//
// Parameter upload: only modified parameters are sent. Each parameter keeps
// its uniform location for the program it was last applied to, stamped with
// that program's link serial, so a parameter changing programs looks its
// location up again and a parameter absent from the program is skipped.
// Textures take the next free unit at the first use of their location within
// one binding; a location of 2048 or more, or a unit beyond
// GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, skips the parameter. A texture that is
// not loaded and installed binds the module's fallback texture.
//
// DrawMesh: a mesh buffer keeps one vertex array per (program, instancing);
// instanced draws stream at most 2048 per-instance matrices, colours and
// vectors; skinned draws upload at most 64 bone matrices to "boneMatrix"
// (the location cached per linked program), identity for a remap entry of -1
// and for a bone the skeleton or the pose does not have. No bound program,
// or a buffer without vertices, draws nothing.
//
// Everything runs on the main thread with the render window's context current.

#include "GlEngine/oGlBuffer.h"
#include "GlEngine/oGlRenderModule.h"
#include "GlEngine/oGlsl.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"

struct oGlslShaderInfo;
class oIShaderParam;

class oCGlslRenderModule : public oIGlRenderModule
{
	oREFLECTED_VIRTUAL_CLASS(oCGlslRenderModule, oIGlRenderModule, 27110118)
	oREFLECTED_ABSTRACT

public:
	// Size of the location -> texture unit table: sampler locations must be below it.
	static constexpr unsigned c_uTextureUnitTableSize = 2048;
	// Per-instance records streamed by one instanced draw; more instances are not drawn.
	static constexpr unsigned c_uMaxInstances = 2048;
	// Bone matrices one skinned draw uploads at most.
	static constexpr unsigned c_uMaxBoneMatrices = 64;

	oCGlslRenderModule();
	~oCGlslRenderModule() override;

	// --- engine module ------------------------------------------------------------------------
	// The base's, then the binding state cleared, the texture-unit limit read
	// and the program cache set up ("UseLocalBinaryCache" of "Render").
	void InitializeModule() override;
	// The base's resources, then the three instance buffers (2048 elements each).
	void LoadModuleResources() override;
	// The base's, then the instance buffers' GL stores deleted.
	void FreeModuleResources() override;
	void TerminateModule() override;

	// Forgets the instance buffers' names and the binding (the context is
	// gone); the restore makes new instance buffers once resources were loaded.
	void HardwareContextLost() override;
	void HardwareContextRestored() override;

	// --- shader variants ----------------------------------------------------------------------
	bool InstallShaderVariant(oCShaderVariant& variant) override;
	bool UninstallShaderVariant(oCShaderVariant& variant) override;
	oCTStr<char> GetShaderExtension() const override;

	// --- mesh buffers -------------------------------------------------------------------------
	// The VertexBase, Blind0, skin and index streams of the flattened mesh.
	// False for a skinned mesh without its "skinning" layer (nothing stays on
	// the GPU) or a mesh the GPU cannot take.
	bool InstallMeshBuffer(oCMeshBuffer& buffer) override;
	// Deletes the GL buffers (only forgotten after a lost context).
	bool UninstallMeshBuffer(oCMeshBuffer& buffer) override;

	// --- binding and upload -------------------------------------------------------------------
	// glUseProgram of a variant with a linked program; otherwise nothing is bound.
	void BindShaderVariant(oCShaderVariant& variant) override;
	// Texture units used back to texture 0, program 0, the unit table reset.
	void UnBindShaderVariant(oCShaderVariant& variant) override;
	// The set's modified parameters into the bound program; the hint is not used.
	void ApplyParamsToShaderVariant(oCShaderVariant& variant, oCShaderParamSet const& params,
		oCShaderParamApplyHint const& hint) override;

	// --- draws --------------------------------------------------------------------------------
	// DrawMesh for a mesh buffer, else DrawParticles for a particle tank.
	void DrawPrimitive(oCDrawPrimitiveEx const& primitive, oCRenderContext* context, oCRenderEffect* effect) override;
	void DrawMesh(oCDrawPrimitiveEx const& primitive, oCRenderContext* context, oCRenderEffect* effect);
	// The quads of a particle tank, rebuilt when needed (oGlslDrawParticles.cpp).
	void DrawParticles(oCDrawPrimitiveEx const& primitive, oCRenderContext* context);

	// --- what a binding holds -----------------------------------------------------------------
	GLuint GetBoundProgram() const { return m_uBoundProgram; }
	oGlslShaderInfo const* GetBoundInfo() const { return m_pBoundInfo; }
	unsigned GetTextureUnitsUsed() const { return m_uTextureUnitsUsed; }
	// -1 when the location has no unit (or lies outside the table).
	int GetTextureUnitOfLocation(int location) const
	{
		return location >= 0 && unsigned(location) < c_uTextureUnitTableSize ? m_aiTextureUnits[location] : -1;
	}
	unsigned GetMaxTextureUnits() const { return m_uMaxTextureUnits; }
	// Tests lower it to reach the limit.
	void _SetMaxTextureUnits(unsigned units) { m_uMaxTextureUnits = units; }
	oCGlslShaderBuilder& GrabShaderBuilder() { return m_oBuilder; }

	oCTGlVxBuffer<oCMatrix4> m_oInstanceMatrices;
	oCTGlVxBuffer<oCColor> m_oInstanceColors;
	oCTGlVxBuffer<oCVec4> m_oInstanceVectors;

protected:
	// The texture unit of a sampler location, taken at its first use in this
	// binding and made active; -1 (nothing made active) when the location or
	// the unit is beyond the limits.
	int _GetTextureUnit(int location);
	void _ResetBinding();
	void _FreeInstanceBuffers();
	void _UploadParam(oIShaderParam& param, GLint location);
	void _UploadBoneMatrices(oCDrawPrimitiveEx const& primitive);

	oCGlslShaderBuilder m_oBuilder;
	GLuint m_uBoundProgram = 0;
	oGlslShaderInfo* m_pBoundInfo = nullptr;
	unsigned m_uTextureUnitsUsed = 0;
	unsigned m_uHighestLocation = 0;
	unsigned m_uMaxTextureUnits = 16;
	// The unit this binding last made active, -1 before any.
	int m_iActiveUnit = -1;
	int m_aiTextureUnits[c_uTextureUnitTableSize];
	alignas(16) oCMatrix4 m_amBones[c_uMaxBoneMatrices];
	// The mesh uploads' block, kept up to c_uKeptUploadScratchBytes so that
	// buffers refilled every frame allocate nothing; larger uploads take one
	// of their own.
	static constexpr size_t c_uKeptUploadScratchBytes = 256 * 1024;
	void* m_pUploadScratch = nullptr;
	size_t m_uUploadScratchBytes = 0;
};
