/*
 * Keeps a set of colour textures and a depth texture at one common size and hands the whole to the
 * render module, which builds the framebuffer. Create only records the size: textures made
 * afterwards take it at once, while earlier ones wait for UpdateSizeIfNeeded. That method works
 * under the target's lock, and the closing Unlock reinstalls a target that was already installed,
 * so the framebuffer follows its textures.
 */
#include "Render/Pipeline/oRenderTarget.h"

#include <cmath>

#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderModule.h"

oCTLibrary<oCRenderTarget> g_oRenderTargetLibrary(true);

namespace
{
	// GetColor returns a reference, so a slot out of range needs an empty pointer that outlives
	// the call.
	oCTResourcePtr<oCTexture> const s_pNoTexture;
}

void oCRenderTarget::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("RenderTarget"));
	meta.SetVersion(oCVersion(1, 0));
	g_oRenderTargetLibrary.m_eHardwareContext = EHardwareRessourceContext::Graphics;
}
oREGISTER_CLASS(oCRenderTarget)

oCRenderTarget::~oCRenderTarget() = default;

oCTResourcePtr<oCRenderTarget> oCRenderTarget::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oRenderTargetLibrary.Request(ref, request);
}

// Textures already made keep their dimensions here: call this before CreateColor and CreateDepth,
// or let UpdateSizeIfNeeded resize them.
void oCRenderTarget::Create(oCUInt2 const& size)
{
	m_uWidth = size.m_uX;
	m_uHeight = size.m_uY;
	m_bSizeSet = true;
}

void oCRenderTarget::_SetUpTexture(oCTexture& texture, oSTexturePixelFormat::Type format, oCTexture::EKind kind)
{
	texture.Lock();
	texture.SetKind(kind);
	texture.SetRtFlagGenerateMips(false);
	texture.SetUvClampMode(oSTextureUvClampMode::ClampToEdge);
	// Without a size the texture waits for the target's first one.
	if (m_bSizeSet) texture.SetDimensions(GetSize());
	texture.SetPixelFormat(format);
	texture.Unlock();
}

void oCRenderTarget::CreateColor(oSTexturePixelFormat::Type format, unsigned slot, oCRscRequest const* request)
{
	if (slot >= c_uColorCount) return;
	m_apColor[slot] = oCTexture::Request(c_rrDynamicResourceRef, request ? *request : oCRscRequest(c_uTextureRequest));
	if (oCTexture* texture = m_apColor[slot].Get()) _SetUpTexture(*texture, format, oCTexture::KindRtColor);
	m_bHasColor = true;
}

void oCRenderTarget::CreateDepth(oSTexturePixelFormat::Type format, bool flag)
{
	m_pDepth = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(flag ? c_uDepthTextureRequest : c_uTextureRequest));
	if (oCTexture* texture = m_pDepth.Get()) _SetUpTexture(*texture, format, oCTexture::KindRtDepth);
	m_bHasDepth = true;
}

void oCRenderTarget::LinkColor(oCTResourcePtr<oCTexture> const& texture, unsigned slot) { LinkColor(texture.Get(), slot); }

// The texture keeps its own kind, format and clamp mode, since _SetUpTexture is not run on it; a
// later size change resizes it like the target's own.
void oCRenderTarget::LinkColor(oCTexture* texture, unsigned slot)
{
	if (slot >= c_uColorCount) return;
	m_apColor[slot] = texture;
	m_bHasColor = true;
}

void oCRenderTarget::LinkDepth(oCTResourcePtr<oCTexture> const& texture)
{
	m_pDepth = texture;
	m_bHasDepth = true;
}

void oCRenderTarget::ModifyColorClampMode(oSTextureUvClampMode::Type mode, unsigned slot)
{
	if (slot >= c_uColorCount || !m_apColor[slot].Get()) return;
	oCTexture& texture = *m_apColor[slot].Get();
	texture.Lock();
	texture.SetUvClampMode(mode);
	texture.Unlock();
}

oCTResourcePtr<oCTexture> const& oCRenderTarget::GetColor(unsigned slot) const
{
	return slot < c_uColorCount ? m_apColor[slot] : s_pNoTexture;
}

// A gap ends the count: with slots 0 and 2 filled the answer is 1.
unsigned oCRenderTarget::GetColorCount() const
{
	unsigned n = 0;
	while (n < c_uColorCount && m_apColor[n].Get()) ++n;
	return n;
}

oCUInt2 oCRenderTarget::ComputeScaledSize(oCUInt2 const& viewSize, float scale, bool enlarge)
{
	// The enlargement rounds the scaled size up: (w + ⌊1/s − 1⌋) × s.
	unsigned const extra = enlarge && scale > 0.f ? unsigned(std::floor(1.f / scale - 1.f)) : 0u;
	// At scale 0.25 extra is 3, so a width of 1278 gives 1281 × 0.25 = 320.25, cut to 320; without
	// enlarge it gives 319. A scale of 0 skips the division and gives an empty size.
	return oCUInt2(unsigned(float(viewSize.m_uX + extra) * scale), unsigned(float(viewSize.m_uY + extra) * scale));
}

bool oCRenderTarget::UpdateSizeIfNeeded(oCGfxView const& view, float scale, bool enlarge)
{
	return UpdateSizeIfNeeded(ComputeScaledSize(view.GetSize(), scale, enlarge));
}

bool oCRenderTarget::UpdateSizeIfNeeded(oCUInt2 const& size)
{
	if (size == GetSize()) return false;
	Lock();
	Create(size);
	// The slots are written out by hand, so a larger c_uColorCount needs its new slots added here.
	// The textures are resized before the target's Unlock, which would otherwise rebuild the
	// framebuffer over the old dimensions.
	oCTexture* textures[c_uColorCount + 1] = {m_apColor[0].Get(), m_apColor[1].Get(), m_apColor[2].Get(), m_apColor[3].Get(), m_pDepth.Get()};
	for (oCTexture* texture : textures)
		if (texture)
		{
			texture->Lock();
			texture->SetDimensions(size);
			texture->Unlock();
		}
	Unlock();
	return true;
}

uint32_t oCRenderTarget::GetVideoMemorySize() const
{
	uint32_t bytes = 0;
	for (oCTResourcePtr<oCTexture> const& t : m_apColor)
		if (t.Get()) bytes += t->GetVideoMemorySize();
	if (m_pDepth.Get()) bytes += m_pDepth->GetVideoMemorySize();
	return bytes;
}

// With no render module there is nothing to build, and the answer is true.
bool oCRenderTarget::Install()
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	return !module || module->InstallRenderTarget(*this);
}

bool oCRenderTarget::Uninstall()
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	return !module || module->UninstallRenderTarget(*this);
}

void oCRenderTarget::Unlock()
{
	if (IsInstalled()) InstallResource();
	oIResource::Unlock();
}

bool oCRenderTarget::ReinstallAfterHardwareContextRestored()
{
	if (!InstallResource()) return false;
	return oIResource::ReinstallAfterHardwareContextRestored();
}
