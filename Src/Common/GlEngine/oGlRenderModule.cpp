/*
 * Starts up the OpenGL render module, reports what the driver offers, sets the state for passes,
 * clears and materials, and reads the back buffer into memory. Start-up fills the module's
 * strings, limits and timing settings, and sets the global g_bLowMemoryGPU. Pass state goes
 * through g_pCurrentGlStates, the record of the window's GL state; a framebuffer bound directly
 * through g_oGl must be followed by ForgetFramebuffer, or the record no longer matches GL. A pass
 * chooses its target first, because that also sets the viewport and scissor, and then overrides
 * what it needs.
 */
#include "GlEngine/oGlRenderModule.h"

#include "GlEngine/oGl2dRenderModule.h"
#include "GlEngine/oGlImRenderer.h"
#include "GlEngine/oGlBuffer.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlStates.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Platform/oMac.h"
#include "Render/Module/oGfxView.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Pipeline/oRenderLayer.h"
#include "Render/Module/oRenderStates.h"
#include <cstring>

bool g_bLowMemoryGPU = false;

namespace
{
	// The vendor enums of the memory extensions (values in kilobytes).
	constexpr GLenum c_eNvxDedicatedVidMem = 0x9047;
	constexpr GLenum c_eNvxTotalAvailableVidMem = 0x9048;
	constexpr GLenum c_eNvxCurrentAvailableVidMem = 0x9049;
	constexpr GLenum c_eAtiTextureFreeMemory = 0x87FC;

	// Shared by all modules and read once in InitializeModule, so a replacement has to be set
	// before start-up to influence g_bLowMemoryGPU. Null selects _ProbeVideoMemoryFromGl.
	oIGlRenderModule::oTVideoMemoryProbe s_pVideoMemoryProbe = nullptr;

	// GL keeps an error until it is asked for and may hold several, hence the loop. Without it a
	// later error check would blame its own call for an old failure.
	void oGlDropErrors()
	{
		while (g_oGl.GetError() != GL_NO_ERROR) {}
	}

	// Reads one integer (the first of a vector) and drops the error a
	// driver without the enum raises.
	GLint oGlReadInt(GLenum name)
	{
		// The ATI memory enum writes four integers, so a single GLint would be overrun. The zeros
		// are what the caller gets when the driver rejects the name and writes nothing.
		GLint v[4] = {};
		g_oGl.GetIntegerv(name, v);
		oGlDropErrors();
		return v[0];
	}

	void oGlCopyString(GLenum name, oCTString<char>& out)
	{
		// GetString gives null on an error; the destination then keeps its earlier text.
		if (GLubyte const* s = g_oGl.GetString(name)) out = reinterpret_cast<char const*>(s);
	}

	oCTStr<char> const c_sRender("Render");
}

oIGlRenderModule::oIGlRenderModule() = default;

oIGlRenderModule::~oIGlRenderModule() = default;

void oIGlRenderModule::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oIGlRenderModule)

oCTStr<char> oIGlRenderModule::GetName() const
{
	return oCTStrLiteral<char>("GL render module");
}

void oIGlRenderModule::_SetVideoMemoryProbe(oTVideoMemoryProbe probe) { s_pVideoMemoryProbe = probe; }

bool oIGlRenderModule::_ProbeVideoMemoryFromGl(uint64_t& bytes)
{
	if (oGlHasExtension("GL_NVX_gpu_memory_info"))
	{
		// The value goes through unsigned to avoid sign extension, and is widened before the
		// multiplication: 8388608 KB times 1024 is 8589934592 bytes, which 32 bits cannot hold.
		bytes = uint64_t(unsigned(oGlReadInt(c_eNvxDedicatedVidMem))) * 1024u;
		return true;
	}
	if (oGlHasExtension("GL_ATI_meminfo"))
	{
		bytes = uint64_t(unsigned(oGlReadInt(c_eAtiTextureFreeMemory))) * 1024u;
		return true;
	}
	return false;
}

void oIGlRenderModule::_ReadRenderKeys(bool withGpuTiming)
{
	oCConfigFile const* file = GetConfigFile();
	// Without a config file the fields keep their defaults or whatever the command line set.
	if (file == nullptr) return;
	file->ReadUInt(c_sRender, oCTStrLiteral<char>("QueryMaxWaitMicroSec"), m_uQueryMaxWait);
	if (withGpuTiming) file->ReadBool(c_sRender, oCTStrLiteral<char>("EnableGpuTiming"), m_bGpuTiming);
}

void oIGlRenderModule::InitializeModule()
{
	oGlCopyString(GL_RENDERER, m_sRenderer);
	oGlCopyString(GL_VENDOR, m_sVendor);
	oGlCopyString(GL_VERSION, m_sVersion);
	// The switch is handled before the keys are read, so an EnableGpuTiming entry in the config
	// file has the last word over it.
	if (oCCommandLine* line = oCCommandLine::GetSingleton())
		if (line->Has(oCTStrLiteral<char>("-gputiming"))) m_bGpuTiming = true;
	m_uMaxTextureSize = unsigned(oGlReadInt(GL_MAX_TEXTURE_SIZE));
	// "EnableGpuTiming" counts from the start, not only after the file changes.
	_ReadRenderKeys(true);
	uint64_t bytes = 0;
	oTVideoMemoryProbe const probe = s_pVideoMemoryProbe != nullptr ? s_pVideoMemoryProbe : &_ProbeVideoMemoryFromGl;
	// Only a measured size is low: where it cannot be asked, the textures
	// keep their mips and anisotropy.
	g_bLowMemoryGPU = probe(bytes) && bytes < c_uLowMemoryBytes;
	oI3dRenderModule::InitializeModule();
	g_oGl.ReadBuffer(GL_NONE);
	// Errors from the start-up calls end here, so that later code that checks GetError sees its
	// own.
	oGlDropErrors();
}

void oIGlRenderModule::ConfigFileModified() { _ReadRenderKeys(true); }

bool oIGlRenderModule::GetVideoMemoryStats(unsigned& totalKb, unsigned& freeKb) const
{
	// The NVX extension is asked first because it gives both numbers. In the ATI branch and the
	// final one totalKb is not written, so callers should initialise it.
	if (oGlHasExtension("GL_NVX_gpu_memory_info"))
	{
		freeKb = unsigned(oGlReadInt(c_eNvxCurrentAvailableVidMem));
		totalKb = unsigned(oGlReadInt(c_eNvxTotalAvailableVidMem));
		return true;
	}
	if (oGlHasExtension("GL_ATI_meminfo"))
	{
		freeKb = unsigned(oGlReadInt(c_eAtiTextureFreeMemory));
		return true;
	}
	freeKb = 0;
	return false;
}

void oIGlRenderModule::FillCaps(oSRenderModuleCaps& caps)
{
	// The stored record is copied whole first; the two memory fields are then measured anew on
	// each call and overwrite the copy, while m_oCaps itself stays as it was.
	caps = m_oCaps;
	unsigned totalKb = 0, freeKb = 0;
	bool const known = GetVideoMemoryStats(totalKb, freeKb);
	// Computed in 64 bits and clamped: 2097152 KB becomes 2147483648, while 4194304 KB would be
	// 4294967296, one more than an unsigned holds, and becomes 0xFFFFFFFF.
	auto bytes = [](unsigned kb) { return uint64_t(kb) * 1024u > 0xFFFFFFFFu ? 0xFFFFFFFFu : unsigned(uint64_t(kb) * 1024u); };
	caps.m_uTotalVideoMemory = known ? bytes(totalKb) : 0;
	caps.m_uFreeVideoMemory = known ? bytes(freeKb) : 0;
}

void oIGlRenderModule::AppendFeed(oIInfoFeedParam& receiver) const
{
	oI3dRenderModule::AppendFeed(receiver);
	if (oGlHasExtension("GL_NVX_gpu_memory_info"))
	{
		receiver.AddIntegerProperty(oCTStrLiteral<char>("NvxDedicatedVidMem"), oGlReadInt(c_eNvxDedicatedVidMem));
		receiver.AddIntegerProperty(oCTStrLiteral<char>("NvxTotalAvailableVidMem"), oGlReadInt(c_eNvxTotalAvailableVidMem));
		receiver.AddIntegerProperty(oCTStrLiteral<char>("NvxCurrentAvailableVidMem"), oGlReadInt(c_eNvxCurrentAvailableVidMem));
	}
	else if (oGlHasExtension("GL_ATI_meminfo"))
		receiver.AddIntegerProperty(oCTStrLiteral<char>("AtiFreeMemory"), oGlReadInt(c_eAtiTextureFreeMemory));
	unsigned totalKb = 0, freeKb = 0;
	// Reported for either extension, next to the vendor's own entries above; with neither, the
	// property is left out instead of showing a misleading 0.
	if (GetVideoMemoryStats(totalKb, freeKb)) receiver.AddIntegerProperty(oCTStrLiteral<char>("FreeMemory (Kb)"), freeKb);
	receiver.AddIntegerProperty(oCTStrLiteral<char>("MaxTextureCoords"), m_oCaps.m_iMaxTextureCoords);
	receiver.AddIntegerProperty(oCTStrLiteral<char>("MaxTextureSize"), m_oCaps.m_uMaxTextureSize);
	receiver.AddIntegerProperty(
		oCTStrLiteral<char>("MaxFragmentShaderTexturesSamples"), m_oCaps.m_iMaxFragmentShaderTexturesSamples);
	receiver.AddIntegerProperty(oCTStrLiteral<char>("MaxFragmentShaderUniforms"), m_oCaps.m_iMaxFragmentShaderUniforms);
	receiver.AddIntegerProperty(oCTStrLiteral<char>("MaxVertexShaderUniforms"), m_oCaps.m_iMaxVertexShaderUniforms);
	struct
	{
		char const* m_szLabel;
		GLenum m_eName;
	} const strings[] = {{"GlRenderer", GL_RENDERER}, {"GlVendor", GL_VENDOR}, {"GlVersion", GL_VERSION}};
	// The strings are asked from GL again, not taken from the members, and a name the driver
	// answers with null gets no property.
	for (auto const& s : strings)
		if (GLubyte const* text = g_oGl.GetString(s.m_eName))
			receiver.AddProperty(oCTStr<char>(s.m_szLabel), oCTStr<char>(reinterpret_cast<char const*>(text)));
	// Space-separated, without the list's outer spaces.
	char const* list = oGlGetExtensionList();
	// For " GL_A GL_B " the length is 11, so 9 characters are taken from the second one on, giving
	// "GL_A GL_B". A length of 2 or less has nothing between the outer spaces, and the test also
	// keeps length - 2 from wrapping around.
	size_t const length = std::strlen(list);
	receiver.AddProperty(oCTStrLiteral<char>("GlExtensions"),
		length > 2 ? oCTStr<char>(list + 1, uint32_t(length - 2)) : oCTStr<char>());
	oGlDropErrors();
}

void oIGlRenderModule::PrepareRender(oIRenderLayer& layer, oCUInt2 const& size)
{
	// The layer draws into its own target (none: the window).
	SetRenderTarget(layer.GetRenderTarget());
	// Has to follow SetRenderTarget, which sets a viewport of its own that this size replaces.
	g_pCurrentGlStates->SetViewport(0, 0, int(size.m_uX), int(size.m_uY));
}

void oIGlRenderModule::PrepareRender(oIRenderLayer& layer, oCGfxView const& view)
{
	// A target brings its own viewport; the window takes the view's. A layer
	// without a target draws into the view's output.
	oCRenderTarget* target = layer.GetRenderTarget();
	if (!target) target = view.GetRenderTarget();
	SetRenderTarget(target);
	// Needed because SetRenderTarget(nullptr) has just applied the main window's size, which may
	// differ from this view's.
	if (!target)
		g_pCurrentGlStates->SetViewport(0, 0, int(view.GetSize().m_uX), int(view.GetSize().m_uY));
}

void oIGlRenderModule::ApplyRenderStates(oCRenderStates const& states)
{
	oI3dRenderModule::ApplyRenderStates(states);
	oCGlStates& gl = *g_pCurrentGlStates;
	gl.SetZTest(states.m_uZTest);
	gl.SetDepthWrite(states.m_bDepthWrite);
	gl.EnableScisors(states.m_oScissor);
	// Colour writes on a render target's attachments come with render targets.
	PolygonOffsetFill(states.m_fPolygonOffsetFactor, states.m_fPolygonOffsetUnits);
	gl.DisableAlphaTest();
	oCRenderState const blocks = states.GetRenderState();
	// Blending is switched on once for all targets, so a single blending target is enough.
	// Equation and blend function are then set per target index in the loop below.
	bool blend = false;
	for (oCRenderTargetBlendState const& t : blocks.m_aTargets) blend = blend || t.m_uBlendMode != oSBlendMode::None;
	gl.EnableBlend(blend);
	for (unsigned i = 0; i < oCRenderState::c_uTargetCount; ++i)
	{
		oCRenderTargetBlendState const& t = blocks.m_aTargets[i];
		gl.SetBlendEquation(t.m_uBlendEquation, i);
		switch (t.m_uBlendMode)
		{
		case oSBlendMode::Alpha: gl.BlendModeAlpha(i); break;
		case oSBlendMode::Additive: gl.BlendModeAdditive(i); break;
		case oSBlendMode::OneOne: gl.BlendModeOneOne(i); break;
		default: break;
		}
	}
}

void oIGlRenderModule::PolygonOffsetFill(float factor, float units)
{
	// -0.0 compares equal to 0.0: no offset.
	if (factor == 0.0f && units == 0.0f)
		g_pCurrentGlStates->DisablePolygonOffsetFill();
	else
		g_pCurrentGlStates->EnablePolygonOffsetFill(factor, units);
}

void oIGlRenderModule::Clear(oCColor const& colour, bool colourFlag, bool depthFlag, bool)
{
	// glClear obeys the depth mask and the scissor box, so the states of the previous draw could
	// hold back part of the clear. Applying fresh states with depth writes on prevents that.
	oCRenderStates states;
	states.m_bDepthWrite = true;
	ApplyRenderStates(states);
	GLbitfield bits = 0;
	if (colourFlag)
	{
		g_pCurrentGlStates->SetClearColor(colour);
		bits |= GL_COLOR_BUFFER_BIT;
	}
	if (depthFlag)
	{
		// 1 is the far end of the depth range, so after the clear anything nearer passes a
		// less-than test.
		g_pCurrentGlStates->SetZClearDepth(1.0f);
		bits |= GL_DEPTH_BUFFER_BIT;
	}
	if (bits != 0) g_oGl.Clear(bits);
}

void oIGlRenderModule::ClearColorRect(oCColor const& colour, oCIntRect const& rect)
{
	if (rect.IsEmpty())
		return;
	int const* viewport = g_pCurrentGlStates->GetViewport();
	// A negative width means the record has no viewport yet, so coverage cannot be judged and the
	// scissor is used. With a viewport of 0, 0, 800, 600, a rect from 0, 0 to 800, 600 counts as
	// whole; one ending at x = 400 fails the right edge test and is scissored.
	bool const whole = viewport[2] >= 0 && rect.m_i2TopLeft.m_iX <= viewport[0] && rect.m_i2TopLeft.m_iY <= viewport[1] &&
					   rect.GetRight() >= viewport[0] + viewport[2] && rect.GetBottom() >= viewport[1] + viewport[3];
	oCRenderStates states;
	if (!whole)
		states.m_oScissor = rect;
	ApplyRenderStates(states);
	g_pCurrentGlStates->SetClearColor(colour);
	g_oGl.Clear(GL_COLOR_BUFFER_BIT);
}

void oIGlRenderModule::ApplyMaterial(oCMaterial const& material, oCRenderEffect& effect)
{
	g_pCurrentGlStates->SetWireframeMode(material.m_bWireframe);
	g_pCurrentGlStates->SetFaceCulling(material.GetFaceCulling());
	// The material's values, then the global ones over them.
	effect.ApplyParams(material.GetParams(), oCShaderParamApplyHint(2, true));
	effect.ApplyParams(oCMaterial::ms_oGlobalParams, oCShaderParamApplyHint(2, true));
}

// Puts back filled polygons and back-face culling. The UI pass relies on it as well, since it runs
// with culling off.
void oIGlRenderModule::_UnApplyMaterialStates()
{
	g_pCurrentGlStates->SetWireframeMode(false);
	g_pCurrentGlStates->SetFaceCulling(oSFaceCulling::Back);
}

void oIGlRenderModule::BeginRenderingUiOnView(oCUInt2 const& size)
{
	oI3dRenderModule::BeginRenderingUiOnView(size);
	// Comes before the viewport call below, because binding the window sets the main window's
	// viewport and would overwrite the size of this view.
	SetRenderTarget(nullptr);
	if (oCGl2dRenderModule* module2d = oCGl2dRenderModule::GetGlSingleton())
		module2d->SetViewSize(size);
	oCGlStates& gl = *g_pCurrentGlStates;
	gl.SetViewport(0, 0, int(size.m_uX), int(size.m_uY));
	gl.SetZTest(oSZTestMode::None);
	gl.SetDepthWrite(false);
	gl.EnableBlend(true);
	gl.DisableAlphaTest();
	gl.BlendModeAlpha(0);
	gl.SetWireframeMode(false);
	gl.DisablePolygonOffsetFill();
	gl.SetFaceCulling(oSFaceCulling::None);
	gl.SetBlendEquation(oSBlendEquation::Add, 0);
	gl.EnableTexture2d();
	gl.DisableScisors();
}

void oIGlRenderModule::EndRenderingUiOnView()
{
	oI3dRenderModule::EndRenderingUiOnView();
	_UnApplyMaterialStates();
}

bool oIGlRenderModule::TakeScreenShotToMemory(unsigned char*& pixels, oCUInt2& size)
{
	// The outputs are reset first, so each failing return leaves null and 0 x 0; they are filled
	// only at the very end.
	pixels = nullptr;
	size = oCUInt2(0, 0);
	int const* viewport = g_pCurrentGlStates->GetViewport();
	GLint box[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
	if (box[2] < 0) g_oGl.GetIntegerv(GL_VIEWPORT, box); // not set through the record yet
	if (box[2] <= 0 || box[3] <= 0) return false;
	size_t const width = size_t(box[2]), height = size_t(box[3]);
	size_t const bytes = width * 3 * height;
	unsigned char* out = static_cast<unsigned char*>(oCBasicAllocator::Allocate(bytes, 16));
	// RGBA is the read every driver serves directly; the RGB rows are packed
	// here, top row first (GL reads bottom-up).
	unsigned char* rgba = static_cast<unsigned char*>(oCBasicAllocator::Allocate(width * 4 * height, 16));
	// Both buffers are obtained before any GL state is touched, so running out of memory leaves
	// the framebuffer binding as it was. Whichever allocation succeeded is released here.
	if (out == nullptr || rgba == nullptr)
	{
		oCBasicAllocator::Deallocate(out);
		oCBasicAllocator::Deallocate(rgba);
		return false;
	}
	g_oGl.BindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(oMac::GetDefaultFbo()));
	// The line above bound the read framebuffer behind the record's back; forgetting it makes the
	// next bind reach GL.
	g_pCurrentGlStates->ForgetFramebuffer();
	g_oGl.ReadBuffer(GL_BACK);
	g_oGl.PixelStorei(GL_PACK_ALIGNMENT, 1);
	g_oGl.ReadPixels(box[0], box[1], box[2], box[3], GL_RGBA, GL_UNSIGNED_BYTE, rgba);
	for (size_t y = 0; y < height; ++y)
	{
		// Flips the rows: with a height of 3, output row 0 comes from GL row 2, row 1 from row 1
		// and row 2 from row 0. With a width of 2, row 2 starts at byte 16 of the RGBA data, while
		// an output row takes 6 bytes.
		unsigned char const* from = rgba + (height - 1 - y) * width * 4;
		unsigned char* to = out + y * width * 3;
		for (size_t x = 0; x < width; ++x, from += 4, to += 3)
		{
			to[0] = from[0];
			to[1] = from[1];
			to[2] = from[2];
		}
	}
	oCBasicAllocator::Deallocate(rgba);
	// Ownership of the RGB buffer passes to the caller here; the RGBA one is already released.
	pixels = out;
	size = oCUInt2(unsigned(box[2]), unsigned(box[3]));
	return true;
}

oCImRenderer* oIGlRenderModule::CreateNewRenderer() { return new oCGlImRenderer; }
