#pragma once
// oIGlRenderModule: the OpenGL back end of the render module. This layer
// covers start-up and capabilities (strings, texture limit, video memory and
// the low-memory flag, the information feed), the pass states (clears,
// polygon offset, render states, the UI pass) and the screenshot read-back.
// The shader programs and draw calls come with the GLSL module built on it.
//
// Every operation runs on the main thread with the current render window's
// context current; all fixed-function state goes through that window's
// oCGlStates record (g_pCurrentGlStates), which must be set.
//
//     module.InitializeModule();            // context current
//     module.Clear(oCColor(0, 0, 0, 1), true, true, false);
//     unsigned char* rgb = nullptr; oCUInt2 size;
//     if (module.TakeScreenShotToMemory(rgb, size)) { ...; oCBasicAllocator::Deallocate(rgb); }

#include "Render/Module/o3dRenderModule.h"

#include <cstdint>

// True when the measured video memory is below 384 MiB: texture uploads then
// skip mip levels and anisotropy. Unknown memory is not low.
extern bool g_bLowMemoryGPU;

class oIGlRenderModule : public oI3dRenderModule
{
	oREFLECTED_VIRTUAL_CLASS(oIGlRenderModule, oI3dRenderModule, 27180112)
	oREFLECTED_ABSTRACT

public:
	static constexpr uint64_t c_uLowMemoryBytes = 402653184ull; // 384 MiB

	// Where the start-up video memory comes from: true with the bytes when
	// it could be measured. Tests replace it.
	typedef bool (*oTVideoMemoryProbe)(uint64_t& bytes);

	oIGlRenderModule();
	~oIGlRenderModule() override;

	oCTStr<char> GetName() const override;
	// Waits for the graphics context.
	bool _HackLoadAfter() const override { return true; }
	// Strings, "-gputiming", the texture limit, the "Render" keys, video
	// memory and the low-memory flag; the read buffer ends at GL_NONE.
	void InitializeModule() override;
	// "QueryMaxWaitMicroSec" and "EnableGpuTiming" of "Render", each kept
	// when missing.
	void ConfigFileModified() override;

	// Kilobytes. GL_NVX_gpu_memory_info: total and free, true;
	// GL_ATI_meminfo: free only (total as the caller set it), true; neither:
	// free 0 and false.
	bool GetVideoMemoryStats(unsigned& totalKb, unsigned& freeKb) const;
	// The capability record with total and free video memory in bytes (0
	// when unknown; saturated at 4 GiB - 1 where 32 bits cannot hold them).
	void FillCaps(oSRenderModuleCaps& caps) override;
	// RGBA8, RGBA12, RGBA16 and RGBA16F are tried once each on a 4 x 4
	// framebuffer of their own (the answer is kept); other formats: true.
	// The framebuffer binding is forgotten afterwards, so the next target
	// set binds again. Needs the current context.
	bool CanRenderToColorFormat(unsigned format) override;
	void AppendFeed(oIInfoFeedParam& receiver) const override;

	// --- passes ------------------------------------------------------------------------------
	// Binds the target's framebuffer, attaching only the textures that
	// changed since its last bind, with one colour output per filled slot
	// (none and read buffer GL_NONE without colour) and the target's
	// viewport; null binds the window's framebuffer with the main window's
	// viewport. The scissor test goes off either way.
	void SetRenderTarget(oCRenderTarget* target) override;
	// The depth (0 to 1) at a pixel of an installed target with a depth
	// texture; 1 (nothing in front) for a pixel outside it or a target
	// without depth. Draws keep their framebuffer.
	void ReadRenderTargetDepth(oCRenderTarget& target, oCUInt2 const& pixel, float& depth) override;
	oCRenderTarget* GetCurrentRenderTarget() const { return m_pRenderTarget; }
	// Both bind the layer's target (none: the window); the size form sets
	// the viewport to that size, the view form leaves the target's (the
	// window: the view's size).
	void PrepareRender(oIRenderLayer& layer, oCUInt2 const& size) override;
	void PrepareRender(oIRenderLayer& layer, oCGfxView const& view) override;
	void ApplyRenderStates(oCRenderStates const& states) override;
	void PolygonOffsetFill(float factor, float units) override;
	// Default render states with depth writes on, then glClear of the asked
	// buffers (none: no glClear). Stencil is not cleared.
	void Clear(oCColor const& colour, bool colourFlag, bool depthFlag, bool stencilFlag) override;
	// A rect holding the whole viewport clears without a scissor: the
	// driver's whole-buffer clear is far cheaper than a scissored one.
	void ClearColorRect(oCColor const& colour, oCIntRect const& rect) override;
	// The material's wireframe and face culling, its parameters and the
	// global ones on the bound effect.
	void ApplyMaterial(oCMaterial const& material, oCRenderEffect& effect) override;
	void UnApplyMaterial(oCMaterial const&) override { _UnApplyMaterialStates(); }
	void BeginRenderingUiOnView(oCUInt2 const& size) override;
	void EndRenderingUiOnView() override;

	// --- render targets ----------------------------------------------------------------------
	// With a size: the framebuffer (made once, kept across re-installs) with
	// every colour texture and the depth texture attached, left bound. An
	// incomplete framebuffer is deleted, its status logged, and the answer
	// is false. Without a size: true, no framebuffer.
	bool InstallRenderTarget(oCRenderTarget& target) override;
	// Deletes the framebuffer (only forgets it after a lost context).
	bool UninstallRenderTarget(oCRenderTarget& target) override;

	// --- textures ----------------------------------------------------------------------------
	// A new texture, or one whose size, pixels or format changed, uploads
	// level 0 by its pixel format (RGBA8, R8, the depth formats, DXT1/5,
	// RGBA16, RGBA16F, RGBA12) with its stored mips (or generated ones, or
	// none on a low-memory GPU); a clamp or filter change sets only those.
	// False, with no GL texture left, when it is larger than the GL limit,
	// an upload raised a GL error, or the format has no upload here.
	bool InstallTexture(oCTexture& texture) override;
	// Deletes the GL texture (only forgotten after a lost context).
	bool UninstallTexture(oCTexture& texture) override;
	// Level 0 of an installed texture as RGBA bytes, bottom row first (GL's
	// order), size.x * size.y * 4 bytes; false when it has no GL texture or
	// the size is not its own.
	bool GetTextureBufferFromVideoMemory(oCTexture& texture, unsigned char* pixels, oCUInt2 const& size) override;
	// A new oCGlImRenderer (the caller owns it).
	oCImRenderer* CreateNewRenderer() override;
	// The six RGBA8 faces (+X, -X, +Y, -Y, +Z, -Z; a missing one is left
	// unspecified), linear, clamped to the edge, no mips. A face without
	// pixels, of another format or refused by GL: false, no GL texture kept.
	bool InstallCubeMapTexture(oCCubeMapTexture& cube) override;
	bool UninstallCubeMapTexture(oCCubeMapTexture& cube) override;
	// The tank's oCGlTank (its buffers are made by the first draw).
	bool InstallParticleTank(oCParticleTank& tank) override;
	bool UninstallParticleTank(oCParticleTank& tank) override;
	bool InstallTrailTank(oCTrailTank& tank) override;
	bool UninstallTrailTank(oCTrailTank& tank) override;

	// RGB rows of the back buffer over the current viewport, top row first,
	// in a buffer from oCBasicAllocator (width * 3 * height bytes; the caller
	// frees it). False, null and 0 x 0 on an empty viewport or no memory.
	bool TakeScreenShotToMemory(unsigned char*& pixels, oCUInt2& size) override;

	// --- occlusion queries and GPU timers (oGlQueries.cpp) ---------------------------------------
	// Samples-passed queries: Begin makes a GL query (a query begun again
	// drops the name it held) and, when tracked, puts the query at the front
	// of the tracked list. GetQueryValue waits in 1 ms sleeps for at most
	// "QueryMaxWaitMicroSec": Ready with the result, or GaveUp; either way
	// the GL query is deleted. Only queries this module tracks are taken off
	// its list by GetQueryValue and CancelQuery.
	void BeginQuery(oCRenderQueryParams& query, bool track) override;
	void EndQuery(oCRenderQueryParams& query) override;
	// False for a query without a GL query.
	bool IsQueryReady(oCRenderQueryParams& query) override;
	void GetQueryValue(oCRenderQueryParams& query) override;
	void CancelQuery(oCRenderQueryParams& query) override;
	// Lost: tracked queries and the timers under oCGpuTimer::ms_oRoot forget
	// their GL names. Restored: each tracked query is begun and ended at
	// once, so that it holds a valid empty query (Ended, 0 samples).
	void HardwareContextLost() override;
	void HardwareContextRestored() override;
	// Timestamp pairs, only with GPU timing on and a timestamp counter; the
	// results wait for the stop query no longer than the query wait limit
	// (result 0 then).
	void StartGpuTimer(oCGpuTimer& timer) override;
	void StopGpuTimer(oCGpuTimer& timer) override;
	void GetGpuTimerResults(oCGpuTimer& timer) override;

	unsigned GetTrackedQueryCount() const { return m_uTrackedQueryCount; }
	// The newest tracked query; QueryListEnd() when there is none.
	oCRenderQueryParams* GetFirstTrackedQuery() const { return m_pFirstTrackedQuery; }
	oCRenderQueryParams* GetLastTrackedQuery() const { return m_pLastTrackedQuery; }
	bool IsTracking(oCRenderQueryParams const& query) const { return query.m_pOwner == &m_uTrackedQueryCount; }
	// The marker after the last tracked query (never dereferenced); a
	// function, so that a module made during static initialisation has it.
	static oCRenderQueryParams* QueryListEnd() { return reinterpret_cast<oCRenderQueryParams*>(c_uQueryListEnd); }
	static constexpr uintptr_t c_uQueryListEnd = ~uintptr_t(0);

	// The waiting of GetQueryValue: a clock in microseconds and a sleep.
	// Tests replace them; null restores the real ones.
	typedef uint64_t (*oTQueryClock)();
	typedef void (*oTQuerySleep)(unsigned microseconds);
	static void _SetQueryWait(oTQueryClock clock, oTQuerySleep sleep);

	// --- what start-up read ------------------------------------------------------------------
	unsigned GetMaxTextureSize() const { return m_uMaxTextureSize; }
	unsigned GetQueryMaxWaitMicroSec() const { return m_uQueryMaxWait; }
	bool IsGpuTimingOn() const { return m_bGpuTiming; }
	oSRenderModuleCaps const& GetCaps() const { return m_oCaps; }

	// Tests stand in for a smaller GL limit (0: none).
	void _SetMaxTextureSize(unsigned texels) { m_uMaxTextureSize = texels; }

	static void _SetVideoMemoryProbe(oTVideoMemoryProbe probe);
	// The probe used when none is set: the dedicated memory of
	// GL_NVX_gpu_memory_info, else the free memory of GL_ATI_meminfo.
	static bool _ProbeVideoMemoryFromGl(uint64_t& bytes);

protected:
	void _ReadRenderKeys(bool withGpuTiming);
	void _UnApplyMaterialStates();

	oSRenderModuleCaps m_oCaps;
	unsigned m_uMaxTextureSize = 0;
	unsigned m_uCurrentGlQuery = 0;
	unsigned m_uQueryMaxWait = 10000; // microseconds
	bool m_bGpuTiming = false;
	oCRenderTarget* m_pRenderTarget = nullptr;
	// Tracked queries, newest first.
	unsigned m_uTrackedQueryCount = 0;
	oCRenderQueryParams* m_pFirstTrackedQuery = QueryListEnd();
	oCRenderQueryParams* m_pLastTrackedQuery = nullptr;
	int m_iTimestampBits = -1; // asked once; 0: the driver has no timestamp counter
	// Bit f: colour format f tried, and found renderable.
	uint32_t m_uProbedColorFormats = 0;
	uint32_t m_uRenderableColorFormats = 0;
};
