#pragma once
// oIRenderModule: the abstract render module, the one engine module that
// owns every GPU object and through which all drawing goes. It is an engine
// module, an information feed and a main-scheduler step; exactly one instance
// exists, reached through oCTSingleton<oIRenderModule>. The back end
// (oIGlRenderModule) overrides most operations; the base answers as a
// back end with nothing to do would: installs succeed without touching
// anything, queries are ready, drawing draws nothing.
//
//     oIRenderModule* render = oIRenderModule::GetSingleton();
//     render->BeginRenderingOnView(view);   // counts the view
//     render->Clear(clearColor, true, true, false);
//     ...
//     render->EndRenderingOnView(view);
//
// Besides the virtual interface the base holds what needs no GPU: the view
// counter, the current model-view and projection matrices, the depth decoding,
// the render-quality labels and the particle billboards. Its module resources
// (LoadModuleResources, after graphics start) are shared by the whole
// renderer: the default font and texture, eight constant 1x1 textures
// (oSConstantTexture), seven default materials (oSDefaultMaterial), the
// global "time" parameter that StepRun (main scheduler, priority 200) keeps
// at the frame's time, the quad meshes and the "shaders" archive. A missing
// archive shows "'shaders' archive not found. Engine cannto start properly"
// and start-up goes on: GetShadersArchive() is then null, and each user of
// it checks and falls back to the default material. Everything runs on the
// main thread.

#include <cstdint>

#include "EngineModule/oIEngineModule.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Editor/oInfoFeed.h"
#include "Kernel/Runtime/oSingleton.h"
#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Geometry/oRect.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oRegisterClass.h"
#include "Render/Draw/oParticleBillboards.h"
#include "Render/Module/oSectorStats.h"
#include "Threading/oScheduler.h"

class oCColor;
class oCTexture;
class oCCubeMapTexture;
class oCParticleTank;
class oCTrailTank;
class oCMeshBuffer;
class oCMaterial;
class oCRenderTarget;
class oCShader;
class oCShaderVariant;
class oCMesh;
class oCGeometry;
class oCGfxView;
class oCRenderState;
class oCRenderStates;
class oCGpuTimer;
class oCShaderParamSet;
class oCShaderParamApplyHint;
class oCTriangleMesh;
class oCSkeleton;
class oCDrawPrimitive;
class oCDrawPrimitiveEx;
class oCRenderContext;
class oCRenderEffect;
class oIRenderLayer;
class oCImRenderer;
class oCFont;
class oCArchive;
class oCFloatShaderParam;
class oCShaderParamBlocManager;
struct oSCompileShaderParams;
struct oSRenderModuleResources;

// One textured screen rectangle: the texture coordinates of its top-left,
// top-right, bottom-right and bottom-left corners, its edges (2D: pixels, y
// downwards; drawn in 3D: normalised device coordinates) and a colour that
// modulates the texture.
class oC2dUvRect
{
public:
	oCVec2 m_av2Uvs[4] = {oCVec2(0.f, 0.f), oCVec2(1.f, 0.f), oCVec2(1.f, 1.f), oCVec2(0.f, 1.f)};
	float m_fLeft = 0.f;
	float m_fTop = 0.f;
	float m_fRight = 0.f;
	float m_fBottom = 0.f;
	oCColor m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
};

// One occlusion query. The module moves it through its states; the back end
// links the queries it tracks and keeps its GL name here.
class oCRenderQueryParams
{
public:
	enum EState : uint32_t
	{
		Idle = 0,      // never begun, or cancelled
		Recording = 1, // between BeginQuery and EndQuery
		Ended = 2,     // the result is pending
		Ready = 3,     // m_uResult holds the samples that passed
		GaveUp = 4,    // waiting for the result took too long
	};

	oCRenderQueryParams* m_pNext = nullptr;
	oCRenderQueryParams* m_pPrevious = nullptr;
	unsigned* m_pOwner = nullptr; // the back end's count of tracked queries, while tracked
	uint32_t m_uState = Idle;     // EState
	uint32_t m_uResult = 0;       // samples passed, valid when Ready
	uint64_t m_u64Reserved = 0;   // cleared when the context is lost
	uint32_t m_uGlQuery = 0;      // 0: none
};

// The constant 1x1 textures of the module resources, in creation order.
struct oSConstantTexture
{
	enum Type : unsigned
	{
		White,            // 255, 255, 255, 255: what BuildSafeTexture falls back to
		Black,            // 0, 0, 0, 255
		Red0,             // 255, 0, 0, 255 (three of them; their users tell them apart)
		Red1,             //
		Red2,             //
		TransparentBlack, // 0, 0, 0, 0
		MidGrey,          // 136, 136, 136, 255
		FlatNormal,       // 128, 128, 255, 255
		Count
	};
};

// The default materials, in creation order; all but the last draw with the
// shader "u_EmissiveColor".
struct oSDefaultMaterial
{
	enum Type : unsigned
	{
		Emissive,  // no "u_color"
		White,     // "u_color" white
		Black,     // "u_color" black
		White2,    // "u_color" white
		Red,       // "u_color" red
		Wireframe, // "u_color" white, drawn in wireframe
		Empty,     // no shader: an empty dynamic material
		Count
	};
};

// What a back end reports of itself (FillCaps), nine 32-bit fields in order.
struct oSRenderModuleCaps
{
	bool m_bFlag = false;                         // reported unchanged; its consumers give it meaning
	float m_fFactor = 1.0f;                       // reported unchanged
	unsigned m_uMaxTextureSize = 8192;            // texels; larger textures are refused
	int m_iMaxTextureCoords = -1;                 // -1: not reported
	int m_iMaxFragmentShaderTexturesSamples = -1; // -1: not reported
	int m_iMaxFragmentShaderUniforms = -1;        // -1: not reported
	int m_iMaxVertexShaderUniforms = -1;          // -1: not reported
	unsigned m_uTotalVideoMemory = 0;             // bytes, 0 when unknown
	unsigned m_uFreeVideoMemory = 0;              // bytes, 0 when unknown
};

class oIRenderModule : public oIEngineModule, public oIInfoFeed, public oIScheduleStep, public oCTSingleton<oIRenderModule>
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIRenderModule, 27170017)
	oREFLECTED_ABSTRACT

public:
	oIRenderModule();
	~oIRenderModule() override;

	// --- engine module --------------------------------------------------------------------
	void InitializeModule() override {}
	// Creates the module resources (see the header comment) and joins the
	// main scheduler at priority 200.
	void LoadModuleResources() override;
	// Releases them, leaves the scheduler, clears the global parameters and
	// their blocs and frees the bloc manager. Nothing when none were loaded.
	void FreeModuleResources() override;
	void TerminateModule() override {}

	// --- device ---------------------------------------------------------------------------
	// Overrides call it first: it counts the losses, so that work keeping GPU
	// contents from one frame to the next sees they are gone.
	virtual void HardwareContextLost() { ++m_uContextLosses; }
	virtual void HardwareContextRestored() {}
	virtual void InstallRenderState(oCRenderState const&) {}
	// No offline compiler: 0.
	virtual unsigned CompileShader(oCTStr<char> const& name, oCTStr<char> const& source, oSCompileShaderParams const& params);

	// --- resources: each answers true when the resource is ready on the GPU --------------
	virtual bool InstallTexture(oCTexture&) { return true; }
	virtual bool UninstallTexture(oCTexture&) { return true; }
	virtual bool InstallCubeMapTexture(oCCubeMapTexture&) { return true; }
	virtual bool UninstallCubeMapTexture(oCCubeMapTexture&) { return true; }
	virtual bool InstallParticleTank(oCParticleTank&) { return true; }
	virtual bool UninstallParticleTank(oCParticleTank&) { return true; }
	virtual bool InstallTrailTank(oCTrailTank&) { return true; }
	virtual bool UninstallTrailTank(oCTrailTank&) { return true; }
	virtual bool InstallMeshBuffer(oCMeshBuffer&) { return true; }
	virtual bool UninstallMeshBuffer(oCMeshBuffer&) { return true; }
	virtual bool InstallMaterial(oCMaterial&) { return true; }
	virtual bool UninstallMaterial(oCMaterial&) { return true; }
	virtual bool InstallRenderTarget(oCRenderTarget&) { return true; }
	virtual bool UninstallRenderTarget(oCRenderTarget&) { return true; }
	virtual bool DecompressDepth(oCTexture&) { return true; }
	virtual bool InstallShader(oCShader&) { return true; }
	virtual bool UninstallShader(oCShader&) { return true; }
	virtual bool InstallShaderVariant(oCShaderVariant&) { return true; }
	virtual bool UninstallShaderVariant(oCShaderVariant&) { return true; }
	virtual bool InstallMesh(oCMesh&) { return true; }
	virtual bool UninstallMesh(oCMesh&) { return true; }
	virtual bool InstallGeometry(oCGeometry&) { return true; }
	virtual bool UninstallGeometry(oCGeometry&) { return true; }
	virtual bool InstallGfxView(oCGfxView&) { return true; }
	virtual bool UninstallGfxView(oCGfxView&) { return true; }

	// --- views ----------------------------------------------------------------------------
	// Counts the view (GetViewCounter).
	virtual void BeginRenderingOnView(oCGfxView const&) { ++m_uViewCounter; }
	virtual void EndRenderingOnView(oCGfxView const&) {}
	virtual void BeginRenderingUiOnView(oCUInt2 const&) {}
	// Draws the 2D module's pending quads (when there is a 2D module).
	virtual void EndRenderingUiOnView();

	// --- queries and timers ---------------------------------------------------------------
	// Recording, and remembered as the current query until EndQuery.
	virtual void BeginQuery(oCRenderQueryParams& query, bool)
	{
		query.m_uState = oCRenderQueryParams::Recording;
		m_pCurrentQuery = &query;
	}
	// Forgets the current query; this one is Ended.
	virtual void EndQuery(oCRenderQueryParams& query)
	{
		m_pCurrentQuery = nullptr;
		query.m_uState = oCRenderQueryParams::Ended;
	}
	virtual bool IsQueryReady(oCRenderQueryParams&) { return true; }
	virtual void GetQueryValue(oCRenderQueryParams&) {}
	virtual void CancelQuery(oCRenderQueryParams& query) { query.m_uState = oCRenderQueryParams::Idle; }
	virtual void StartGpuTimer(oCGpuTimer&) {}
	virtual void StopGpuTimer(oCGpuTimer&) {}
	virtual void GetGpuTimerResults(oCGpuTimer&) {}
	virtual void FlushCommandBuffer() {}

	// --- drawing --------------------------------------------------------------------------
	virtual void ApplyParamsToShaderVariant(oCShaderVariant&, oCShaderParamSet const&, oCShaderParamApplyHint const&) {}
	virtual void InternalDrawTriangleMesh(oCTriangleMesh const&, float, unsigned const*, oCSkeleton const*, oCMatrix4 const*,
		oCMeshBuffer*, oCColor const&)
	{
	}
	virtual void DrawPrimitive(oCDrawPrimitiveEx const&, oCRenderContext*, oCRenderEffect*) {}
	// Null is the window's framebuffer.
	virtual void SetRenderTarget(oCRenderTarget*) {}
	virtual void ApplyMaterial(oCMaterial const&, oCRenderEffect&) {}
	virtual void UnApplyMaterial(oCMaterial const&) {}
	virtual void ApplyPrimitiveParams(oCMaterial const&, oCDrawPrimitiveEx const&, oCRenderContext&, oCRenderEffect&) {}
	virtual void UnApplyPrimitiveParams(oCMaterial const&, oCDrawPrimitiveEx const&) {}
	virtual void ApplyRenderStates(oCRenderStates const&) {}
	virtual void SetModelView(oCMatrix4 const& m) { m_mModelView = m; }
	virtual void SetProjection(oCMatrix4 const& m) { m_mProjection = m; }
	virtual void PolygonOffsetFill(float, float) {}
	// Leaves depth unchanged in the base.
	virtual void ReadRenderTargetDepth(oCRenderTarget&, oCUInt2 const&, float&) {}
	// The raw depth z of the pixel as a linear distance:
	// 2 near far / (near + far - (far - near)(2z - 1)).
	virtual float ReadAndDecodeRenderTargetDepth(oCRenderTarget& target, oCUInt2 const& pixel, float nearDistance, float farDistance);
	virtual void Clear(oCColor const&, bool colour, bool depth, bool stencil) {}
	// The colour attachments within rect only (pixels, bottom-left origin, as
	// GL's scissor box); an empty rect clears nothing. The base clears them all.
	virtual void ClearColorRect(oCColor const& colour, oCIntRect const& rect)
	{
		if (!rect.IsEmpty())
			Clear(colour, true, false, false);
	}
	virtual void PrepareRender(oIRenderLayer&, oCGfxView const&) {}
	virtual void PrepareRender(oIRenderLayer&, oCUInt2 const&) {}
	virtual void EndRender(oIRenderLayer&, oCGfxView const&) {}
	virtual void BindShaderVariant(oCShaderVariant&) {}
	virtual void UnBindShaderVariant(oCShaderVariant&) {}
	virtual void FillCaps(oSRenderModuleCaps&) {}
	// Whether a render target's colour texture of that pixel format
	// (oSTexturePixelFormat) makes a complete framebuffer; the base draws
	// nothing and takes every format.
	virtual bool CanRenderToColorFormat(unsigned) { return true; }
	// file = name + ".px.ot".
	virtual void RequestShaderFile(oCTStr<char> const& name, oCTString<char>& file) const;
	virtual oCTStr<char> GetShaderExtension() const;

	// --- information feed ------------------------------------------------------------------
	// The module's name.
	oCTStr<char> GetFeedName() const override { return GetName(); }
	void AppendFeed(oIInfoFeedParam&) const override {}

	// The 2D module's pending quads are drawn first, so that they stay under
	// it. One textured quad in the current 3D pass, from the first rectangle
	// (corners in normalised device coordinates) through the material's
	// variant with "u_diffuse" the texture; the other rectangles are not
	// drawn. Consecutive views alternate between the two quad meshes so that
	// one still in use is not overwritten. Nothing without a rectangle, before
	// the module resources exist, or when the variant does not bind.
	virtual void Draw2DTexuresIn3d(oCTexture& texture, oC2dUvRect const* rects, unsigned count, oCMaterial& material);
	// The back end's immediate renderer (the caller owns it); null here.
	virtual oCImRenderer* CreateNewRenderer() { return nullptr; }
	// Both read back into a buffer from the engine allocator; false here:
	// the base has no frame buffer to read.
	virtual bool GetTextureBufferFromVideoMemory(oCTexture&, unsigned char*, oCUInt2 const&) { return false; }
	virtual bool TakeScreenShotToMemory(unsigned char*& pixels, oCUInt2& size)
	{
		pixels = nullptr;
		size = oCUInt2(0, 0);
		return false;
	}
	// Draws the full-screen quad through DrawPrimitive, without render
	// context or effect (nothing before the module resources exist).
	virtual void RenderFullScreenQuad(float depth);
	virtual bool EdTryCompileShader(oCTStr<char> const&, oCTStr<char> const&, oCTStr<char> const&, bool) { return false; }
	// The full-screen quad: corners (-1, -1) to (1, 1), coordinates 0 to 1, white.
	virtual void _CreateQuadMeshBuffer();

	// --- schedule step ----------------------------------------------------------------------
	// Writes the frame's time into the global "time" parameter (marked changed).
	void StepRun(oSTime const& time) override;

	// --- what needs no GPU ---------------------------------------------------------------------
	// Rendered views since start, from 1.
	unsigned GetViewCounter() const { return m_uViewCounter; }
	// Lost contexts since start.
	unsigned GetContextLossCount() const { return m_uContextLosses; }
	oCMatrix4 const& GetModelView() const { return m_mModelView; }
	oCMatrix4 const& GetProjection() const { return m_mProjection; }
	oCRenderQueryParams* GetCurrentQuery() const { return m_pCurrentQuery; }
	float GetTime() const { return m_fTime; }
	void SetDefaultShadowMapSize(unsigned size) { m_uDefaultShadowMapSize = size; }
	unsigned GetDefaultShadowMapSize() const { return m_uDefaultShadowMapSize; }
	// Renderer, vendor and version as the back end reads them at start.
	oCTString<char> const& GetRendererString() const { return m_sRenderer; }
	oCTString<char> const& GetVendorString() const { return m_sVendor; }
	oCTString<char> const& GetVersionString() const { return m_sVersion; }

	// --- module resources (null before LoadModuleResources and after FreeModuleResources) ---
	oCFont* GetDefaultFont() const;
	oCTexture* GetDefaultTexture() const;
	oCTexture* GetConstantTexture(unsigned which) const;
	oCMaterial* GetDefaultMaterial(unsigned which) const;
	// What a primitive whose variant cannot be drawn is drawn with: the one
	// set, else the red default material (null before the module resources).
	oCMaterial* GetErrorMaterial() const { return m_pErrorMaterial ? m_pErrorMaterial : GetDefaultMaterial(oSDefaultMaterial::Red); }
	void SetErrorMaterial(oCMaterial* material) { m_pErrorMaterial = material; }
	oCFloatShaderParam* GetTimeParam() const;
	oCMeshBuffer* GetFullScreenQuadMesh() const;
	// The two quads of 3D-drawn 2D textures, alternating by view parity.
	oCMeshBuffer* Get2dIn3dQuadMesh(unsigned index) const;
	// Null when the resource folder has no "shaders" archive.
	oCArchive* GetShadersArchive() const;
	oCShaderParamBlocManager* GetParamBlocManager() const;
	// The texture when it is loaded and installed, else the white constant
	// texture (null before the module resources exist).
	oCTexture* BuildSafeTexture(oCTexture* texture) const;

	// --- particle billboards (Render/oParticleBillboards.h) ----------------------------------
	static bool ParticleBufferNeedRebuild(oSParticleDrawData const& data, oCMatrix4 const& camera)
	{
		return oCParticleBillboardBuilder::NeedRebuild(data, camera);
	}
	// For 4 × live count ≤ 65535 vertices; both give the particles written.
	unsigned RebuildParticleBuffer16(oSParticleDrawData const& data, oCParticlesInterlacedVertex* vertices, unsigned short* indices,
		oCMatrix4 const& camera, bool triangles)
	{
		return m_oParticleBuilder.Rebuild(data, vertices, indices, 2, camera, triangles);
	}
	unsigned RebuildParticleBuffer32(oSParticleDrawData const& data, oCParticlesInterlacedVertex* vertices, unsigned* indices,
		oCMatrix4 const& camera, bool triangles)
	{
		return m_oParticleBuilder.Rebuild(data, vertices, indices, 4, camera, triangles);
	}

	// Both texture-coordinate heights of a particle quad: 1.
	static void GetParticleUvHeight(oCDrawPrimitive const&, float* u, float* v);
	// With quads: six indices 4q, 4q+1, 4q+2, 4q, 4q+2, 4q+3 per quad q of
	// count; without: i, i+1, i+2, i+3 for each i of count.
	template <class T>
	static void FillParticleIndexBufferT(T* out, bool quads, unsigned count)
	{
		for (unsigned i = 0; i < count; ++i)
		{
			if (quads)
			{
				T const b = T(4 * i);
				*out++ = b;
				*out++ = T(b + 1);
				*out++ = T(b + 2);
				*out++ = b;
				*out++ = T(b + 2);
				*out++ = T(b + 3);
			}
			else
			{
				for (unsigned k = 0; k < 4; ++k) *out++ = T(i + k);
			}
		}
	}

	// Sectorization figures the entity scene writes; the module only holds them.
	oSSectorStats m_oSectorStats;

protected:
	oCTString<char> m_sRenderer;
	oCTString<char> m_sVendor;
	oCTString<char> m_sVersion;
	oCMatrix4 m_mModelView;
	oCMatrix4 m_mProjection;
	oCRenderQueryParams* m_pCurrentQuery = nullptr;
	unsigned m_uViewCounter = 1;
	unsigned m_uContextLosses = 0;
	unsigned m_uDefaultShadowMapSize = 0;
	oCMaterial* m_pErrorMaterial = nullptr; // not owned
	float m_fTime = 0.0f;
	oSRenderModuleResources* m_pResources = nullptr; // owned, between load and free
	oCParticleBillboardBuilder m_oParticleBuilder;
};

// The eight corner texture coordinates of particle quads: (1,0), (0,0),
// (0,1), (1,1), then (0,0), (1,0), (1,1), (0,1).
extern oCVec2 const c_av2ParticleUvs[8];

// Render quality levels and their labels: 0 "Fastest", 1 "Fast", 2 "Good",
// 3 "Beautiful", 4 "Ultra" (filled by a start-up hook, priority 3000).
namespace oRenderQuality
{
	// Empty text for an unknown level.
	oCTStr<char> GetLabel(unsigned level);
	unsigned GetCount();
	// Appends the label; its index.
	unsigned RegisterNewQuality(oCTStr<char> const& label);
	unsigned GetCurrent();
	void SetCurrent(unsigned level);
}
