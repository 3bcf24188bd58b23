/*
 * Builds, binds, probes, reads and deletes the framebuffers behind render targets. Installing
 * attaches a target's textures and notes them in the target; binding compares against those notes
 * and attaches just what differs, so the notes must be reset whenever the framebuffer goes away.
 * Bindings pass through g_pCurrentGlStates, and the code makes it forget the framebuffer where GL
 * may have moved on without it. m_pRenderTarget remembers the target last set and must not outlast
 * it.
 */
#include "Engine/App/oIEngine.h"
#include "GlEngine/oGlBuffer.h"
#include "GlEngine/oGlRenderModule.h"
#include "GlEngine/oGlRenderWindow.h"
#include "GlEngine/oGlStates.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Platform/oMac.h"
#include "Render/Pipeline/oRenderTarget.h"

namespace
{
	GLuint oGlTextureName(oCTexture const* texture)
	{
		// m_pApiData is null while a texture has no GL object. The resulting name 0 makes
		// FramebufferTexture2D detach the slot, so an empty slot and a texture not installed are
		// handled alike.
		oCGlTexture const* gl = texture ? static_cast<oCGlTexture const*>(texture->m_pApiData) : nullptr;
		return gl ? gl->m_uName : 0;
	}

	// Works on whatever framebuffer is bound at the time, so the target's own must be bound first.
	void oGlAttach(GLenum attachment, oCTexture const* texture)
	{
		g_oGl.FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, oGlTextureName(texture), 0);
	}

	// The window the null target restores: the engine's main window, else
	// (no engine, as in tools and tests) the current one.
	oCUInt2 oGlMainWindowSize()
	{
		// An engine without a main window falls through to the current window; with neither, the
		// size is 0 x 0.
		if (oIEngine* engine = oIEngine::GetSingleton())
			if (oIRenderWindow* main = engine->GetMainRenderWindow()) return main->GetPixelSize();
		if (oCGlRenderWindow* current = oCGlRenderWindow::GetCurrent()) return current->GetPixelSize();
		return oCUInt2(0, 0);
	}
}

bool oIGlRenderModule::InstallRenderTarget(oCRenderTarget& target)
{
	if (!target.IsSizeSet()) return true;
	// A re-install (after a size change) keeps its framebuffer: a new name
	// each time would leak the old one.
	if (target.m_uFramebuffer == 0) g_oGl.GenFramebuffers(1, &target.m_uFramebuffer);
	g_pCurrentGlStates->BindFramebuffer(target.m_uFramebuffer);
	// Empty slots are visited too: a kept framebuffer may still carry a texture the target has
	// since dropped.
	for (unsigned i = 0; i < oCRenderTarget::c_uColorCount; ++i)
	{
		oCTexture* texture = target.GetColor(i).Get();
		oGlAttach(GL_COLOR_ATTACHMENT0 + i, texture);
		target.m_apAttachedColor[i] = texture;
	}
	oCTexture* depth = target.HasDepth() ? target.GetDepth().Get() : nullptr;
	oGlAttach(GL_DEPTH_ATTACHMENT, depth);
	target.m_pAttachedDepth = depth;
	GLenum const status = g_oGl.CheckFramebufferStatus(GL_FRAMEBUFFER);
	if (status == GL_FRAMEBUFFER_COMPLETE) return true;
	oReportError("Render", "render target %ux%u: framebuffer incomplete (status 0x%04X)", target.GetWidth(), target.GetHeight(), unsigned(status));
	// The failed framebuffer is unbound before its deletion. Zeroing the name and the notes then
	// lets a later install start afresh, and makes SetRenderTarget skip its attachments.
	g_pCurrentGlStates->BindFramebuffer(GLuint(oMac::GetDefaultFbo()));
	g_oGl.DeleteFramebuffers(1, &target.m_uFramebuffer);
	target.m_uFramebuffer = 0;
	for (oCTResourcePtr<oCTexture>& attached : target.m_apAttachedColor) attached = nullptr;
	target.m_pAttachedDepth = nullptr;
	return false;
}

void oIGlRenderModule::ReadRenderTargetDepth(oCRenderTarget& target, oCUInt2 const& pixel, float& depth)
{
	// Set before the checks, so each early return answers 1. On a 640 x 480 target, x = 639 is
	// read while x = 640 returns here.
	depth = 1.f;
	if (target.m_uFramebuffer == 0 || !target.HasDepth() || pixel.m_uX >= target.GetWidth() || pixel.m_uY >= target.GetHeight()) return;
	g_oGl.BindFramebuffer(GL_READ_FRAMEBUFFER, target.m_uFramebuffer);
	g_oGl.PixelStorei(GL_PACK_ALIGNMENT, 1);
	g_oGl.ReadPixels(GLint(pixel.m_uX), GLint(pixel.m_uY), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
	// Only the read binding moved (draws still go where they went); the
	// next bind sets both again.
	g_pCurrentGlStates->ForgetFramebuffer();
}

bool oIGlRenderModule::CanRenderToColorFormat(unsigned format)
{
	GLint internal = 0;
	GLenum type = GL_UNSIGNED_BYTE;
	switch (format)
	{
	case oSTexturePixelFormat::RGBA8: internal = GL_RGBA8; break;
	case oSTexturePixelFormat::RGBA12: internal = GL_RGBA12; break;
	case oSTexturePixelFormat::RGBA16: internal = GL_RGBA16; break;
	case oSTexturePixelFormat::RGBA16F:
		internal = GL_RGBA16F;
		type = GL_FLOAT;
		break;
	default: return true;
	}
	// Two masks separate "not tried" from "tried and refused", so a refusal is remembered as well.
	// A format numbered 3 would use the mask 8.
	uint32_t const bit = 1u << format;
	if (m_uProbedColorFormats & bit) return (m_uRenderableColorFormats & bit) != 0;
	// The probe needs the 2D texture binding for itself; the caller's texture is noted here and
	// bound again at the end.
	GLint bound = 0;
	g_oGl.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
	GLuint texture = 0, framebuffer = 0;
	g_oGl.GenTextures(1, &texture);
	g_oGl.BindTexture(GL_TEXTURE_2D, texture);
	// GL's default minifying filter expects mip levels, and this texture has just level 0.
	g_oGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	g_oGl.TexImage2D(GL_TEXTURE_2D, 0, internal, 4, 4, 0, GL_RGBA, type, nullptr);
	g_oGl.GenFramebuffers(1, &framebuffer);
	g_pCurrentGlStates->BindFramebuffer(framebuffer);
	g_oGl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
	bool const complete = g_oGl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
	g_pCurrentGlStates->BindFramebuffer(GLuint(oMac::GetDefaultFbo()));
	g_oGl.DeleteFramebuffers(1, &framebuffer);
	g_oGl.DeleteTextures(1, &texture);
	g_oGl.BindTexture(GL_TEXTURE_2D, GLuint(bound));
	g_pCurrentGlStates->ForgetFramebuffer();
	// The probe leaves the window's framebuffer bound, so the former target is no longer current.
	// Code that was drawing into one must set it again.
	m_pRenderTarget = nullptr;
	m_uProbedColorFormats |= bit;
	if (complete) m_uRenderableColorFormats |= bit;
	return complete;
}

bool oIGlRenderModule::UninstallRenderTarget(oCRenderTarget& target)
{
	if (target.m_uFramebuffer != 0)
	{
		// After a lost context the name no longer belongs to this target, and deleting it could
		// hit an object made since.
		if (!target.IsUninstalledByContextLoss())
		{
			g_oGl.DeleteFramebuffers(1, &target.m_uFramebuffer);
			// A deleted bound framebuffer leaves 0 bound, and GL may hand its
			// name to the next one.
			g_pCurrentGlStates->ForgetFramebuffer();
		}
		target.m_uFramebuffer = 0;
	}
	// A new framebuffer holds nothing: the next bind attaches everything.
	for (oCTResourcePtr<oCTexture>& attached : target.m_apAttachedColor) attached = nullptr;
	target.m_pAttachedDepth = nullptr;
	// Keeps GetCurrentRenderTarget from returning a target that may soon be destroyed.
	if (m_pRenderTarget == &target) m_pRenderTarget = nullptr;
	return true;
}

void oIGlRenderModule::SetRenderTarget(oCRenderTarget* target)
{
	m_pRenderTarget = target;
	oCGlStates& gl = *g_pCurrentGlStates;
	if (target == nullptr)
	{
		// The default framebuffer is asked from the platform because it need not be 0.
		gl.BindFramebuffer(GLuint(oMac::GetDefaultFbo()));
		oCUInt2 const size = oGlMainWindowSize();
		gl.SetViewport(0, 0, int(size.m_uX), int(size.m_uY));
		gl.DisableScisors();
		return;
	}
	gl.BindFramebuffer(target->m_uFramebuffer);
	// Without a framebuffer (no size yet) there is nothing to attach to.
	if (target->m_uFramebuffer != 0)
	{
		for (unsigned i = 0; i < oCRenderTarget::c_uColorCount; ++i)
		{
			oCTexture* texture = target->GetColor(i).Get();
			// An unchanged slot costs no GL call, so binding the same target repeatedly stays
			// cheap.
			if (texture == target->m_apAttachedColor[i].Get()) continue;
			oGlAttach(GL_COLOR_ATTACHMENT0 + i, texture);
			target->m_apAttachedColor[i] = texture;
		}
		oCTexture* depth = target->GetDepth().Get();
		if (depth != target->m_pAttachedDepth.Get())
		{
			oGlAttach(GL_DEPTH_ATTACHMENT, depth);
			target->m_pAttachedDepth = depth;
		}
		unsigned const colours = target->GetColorCount();
		if (colours != 0)
			gl.EnableColorWrite(true, colours);
		else
		{
			// A depth-only target has no colour image to write or read, so the colour outputs and
			// the read source are both turned off.
			gl.EnableColorWrite(false, 0);
			g_oGl.ReadBuffer(GL_NONE);
		}
	}
	// PrepareRender for a view relies on this viewport and sets none itself when there is a
	// target.
	gl.SetViewport(0, 0, int(target->GetWidth()), int(target->GetHeight()));
	gl.DisableScisors();
}
