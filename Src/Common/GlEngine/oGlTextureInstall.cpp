// The texture, cube-map and tank installs of the GL render module.
#include <algorithm>

#include "GlEngine/oGlBuffer.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlRenderModule.h"
#include "Render/Draw/oParticleBillboards.h"
#include "Render/Trails/oTrailTank.h"
#include "Render/Materials/oTexture.h"

namespace
{
	float const c_afWhite[4] = {1.f, 1.f, 1.f, 1.f};
	float const c_afClear[4] = {0.f, 0.f, 0.f, 0.f};

	// An upload's error test must see only what that upload raised.
	void oGlClearErrors()
	{
		while (g_oGl.GetError() != GL_NO_ERROR) {}
	}

	// Deletes the GL texture of a texture or cube map (only forgets it after
	// a lost context), frees its wrapper and clears the slot.
	template <class TGl, class TResource>
	void DeleteGlName(TResource& resource, bool callGl)
	{
		TGl* gl = static_cast<TGl*>(resource.m_pApiData);
		if (!gl) return;
		if (callGl) g_oGl.DeleteTextures(1, &gl->m_uName);
		delete gl;
		resource.m_pApiData = nullptr;
	}

	void DeleteGlTexture(oCTexture& texture, bool callGl) { DeleteGlName<oCGlTexture>(texture, callGl); }

	void SetFilters(GLint minification, GLint magnification)
	{
		g_oGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
		g_oGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnification);
	}

	void SetWrap(GLint wrap, float const* border)
	{
		g_oGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
		g_oGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
		if (border) g_oGl.TexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
	}

	// The held level-0 block when it covers the level, else null (GL then
	// makes the level without data rather than reading past the block).
	void const* LevelPixels(oCTexture const& texture, uint64_t bytes)
	{
		void const* pixels = texture.GetRawPixels();
		return pixels && texture.GetLockedSize() >= bytes ? pixels : nullptr;
	}

	bool IsCompressed(oSTexturePixelFormat::Type format)
	{
		return format == oSTexturePixelFormat::DXT1 || format == oSTexturePixelFormat::DXT5;
	}

	// Mip levels, anisotropy and the mip filters of the bound texture.
	void HandleMipAnisoAndFilters(oCTexture& texture, oCGlTexture& gl, bool mips, bool anisotropy, GLenum internalFormat)
	{
		if (!mips)
		{
			texture._SetMipsInstantiated(false);
			SetFilters(GL_LINEAR, GL_LINEAR);
			return;
		}
		texture._SetMipsInstantiated(true);
		gl.m_bHasMips = true;
		oCTVector<oCTextureMip> const& stored = texture.GetMips();
		unsigned const n = stored.GetLength();
		if (n >= 1)
		{
			g_oGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
			g_oGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(n));
			oSTexturePixelFormat::Type const format = texture.GetPixelFormat();
			unsigned w = texture.GetWidth(), h = texture.GetHeight();
			for (unsigned level = 1; level <= n; ++level)
			{
				// GL's level sizes never reach 0 on one side.
				w = std::max(1u, w / 2);
				h = std::max(1u, h / 2);
				oCTextureMip const& mip = stored[level - 1];
				uint64_t const need = oSTexturePixelFormat::GetLevelByteSize(format, w, h);
				void const* data = mip.m_uSize >= need ? mip.m_pData : nullptr;
				if (IsCompressed(format))
					g_oGl.CompressedTexImage2D(GL_TEXTURE_2D, GLint(level), internalFormat, GLsizei(w), GLsizei(h), 0, GLsizei(need), data);
				else
					g_oGl.TexImage2D(GL_TEXTURE_2D, GLint(level), GLint(internalFormat), GLsizei(w), GLsizei(h), 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
			}
		}
		else
			g_oGl.GenerateMipmap(GL_TEXTURE_2D);
		if (glHasAnisotropic())
		{
			float value = 1.f;
			if (anisotropy) g_oGl.GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &value);
			g_oGl.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, value);
			texture._SetAppliedAnisotropy(value);
		}
		SetFilters(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
	}

	bool Failed() { return g_oGl.GetError() != GL_NO_ERROR; }

	// Level 0 from rows packed without padding: texels of one or two bytes
	// would otherwise be read in rows padded to four bytes, past the block.
	void TightTexImage2D(GLint internalFormat, GLsizei w, GLsizei h, GLenum format, GLenum type, void const* pixels)
	{
		g_oGl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
		g_oGl.TexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, type, pixels);
		g_oGl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
	}

	// Level 0 (and what comes with it) by pixel format; false when the
	// upload failed or the format has no upload here.
	bool UploadLevels(oCTexture& texture, oCGlTexture& gl, bool resize, bool mips, bool anisotropy)
	{
		oSTexturePixelFormat::Type const format = texture.GetPixelFormat();
		GLsizei const w = GLsizei(texture.GetWidth()), h = GLsizei(texture.GetHeight());
		uint64_t const area = uint64_t(texture.GetWidth()) * texture.GetHeight();
		GLenum const internalFormat = oSTexturePixelFormat::GetGlInternalFormat(format, texture.IsSRGB());
		switch (format)
		{
		case oSTexturePixelFormat::RGBA8:
			oGlClearErrors();
			if (resize)
				g_oGl.TexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, LevelPixels(texture, area * 4));
			else if (void const* pixels = LevelPixels(texture, area * 4))
				g_oGl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
			if (Failed()) return false;
			HandleMipAnisoAndFilters(texture, gl, mips, anisotropy, internalFormat);
			return true;
		case oSTexturePixelFormat::R8:
			if (resize)
			{
				TightTexImage2D(GL_RED, w, h, GL_RED, GL_UNSIGNED_BYTE, LevelPixels(texture, area));
				SetFilters(GL_LINEAR, GL_LINEAR);
			}
			return true;
		case oSTexturePixelFormat::DepthFloat32:
			if (resize)
			{
				g_oGl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT, LevelPixels(texture, area * 4));
				SetFilters(GL_NEAREST, GL_NEAREST);
				SetWrap(GL_CLAMP_TO_EDGE, nullptr);
			}
			return true;
		case oSTexturePixelFormat::Depth:
		{
			struct
			{
				GLint m_iInternal;
				GLenum m_eType;
			} const tries[] = {{GL_DEPTH_COMPONENT24, GL_UNSIGNED_INT}, {GL_DEPTH_COMPONENT32F, GL_FLOAT}, {GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT}};
			bool made = false;
			for (auto const& t : tries)
			{
				oGlClearErrors();
				g_oGl.TexImage2D(GL_TEXTURE_2D, 0, t.m_iInternal, w, h, 0, GL_DEPTH_COMPONENT, t.m_eType, nullptr);
				if ((made = !Failed())) break;
			}
			if (!made) return false;
			if (resize)
			{
				SetFilters(GL_NEAREST, GL_NEAREST);
				SetWrap(GL_CLAMP_TO_BORDER, c_afWhite);
			}
			return true;
		}
		case oSTexturePixelFormat::DXT1:
		case oSTexturePixelFormat::DXT5:
		{
			// Without S3TC the format has no GL name: the texture fails and
			// its default content shows.
			if (internalFormat == 0) return false;
			uint64_t const bytes = oSTexturePixelFormat::GetLevelByteSize(format, texture.GetWidth(), texture.GetHeight());
			oGlClearErrors();
			g_oGl.CompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, GLsizei(bytes), LevelPixels(texture, bytes));
			if (Failed()) return false;
			if (resize) HandleMipAnisoAndFilters(texture, gl, mips, anisotropy, internalFormat);
			return true;
		}
		case oSTexturePixelFormat::RGBA16:
		case oSTexturePixelFormat::RGBA12:
		case oSTexturePixelFormat::RGBA16F:
			if (!resize) return true;
			if (format == oSTexturePixelFormat::RGBA16F)
			{
				SetWrap(GL_CLAMP_TO_EDGE, nullptr);
				SetFilters(GL_LINEAR, GL_LINEAR);
			}
			oGlClearErrors();
			if (format == oSTexturePixelFormat::RGBA16F)
				g_oGl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_FLOAT, nullptr);
			else
				g_oGl.TexImage2D(GL_TEXTURE_2D, 0, format == oSTexturePixelFormat::RGBA16 ? GL_RGBA16 : GL_RGBA12, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
			if (Failed()) return false;
			SetFilters(GL_LINEAR, GL_LINEAR);
			texture._SetMipsInstantiated(false);
			return true;
		case oSTexturePixelFormat::Depth16:
			if (resize)
			{
				TightTexImage2D(GL_DEPTH_COMPONENT16, w, h, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, LevelPixels(texture, area * 2));
				SetFilters(GL_NEAREST, GL_NEAREST);
				SetWrap(GL_CLAMP_TO_EDGE, nullptr);
			}
			return true;
		default:
			// An empty GL texture would pass for a loaded one: refuse it so
			// the default content shows.
			return false;
		}
	}

	GLint FilterOf(unsigned mode)
	{
		switch (mode)
		{
		case oSTextureFilterMode::Trilinear: return GL_LINEAR_MIPMAP_LINEAR;
		case oSTextureFilterMode::Linear: return GL_LINEAR;
		case oSTextureFilterMode::Nearest: return GL_NEAREST;
		default: return 0;
		}
	}
}

bool oIGlRenderModule::InstallTexture(oCTexture& texture)
{
	unsigned const flags = texture.GetLockFlags();
	if (texture.m_pApiData && (flags & oCTexture::LockPixelFormat)) DeleteGlTexture(texture, true);
	oCUInt2 const size = texture.GetSize();
	if (m_uMaxTextureSize != 0 && (size.m_uX > m_uMaxTextureSize || size.m_uY > m_uMaxTextureSize)) return false;
	bool const fresh = texture.m_pApiData == nullptr;
	oCGlTexture* gl = static_cast<oCGlTexture*>(texture.m_pApiData);
	bool const resize = fresh || (flags & oCTexture::LockSize) || gl->m_uWidth != size.m_uX || gl->m_uHeight != size.m_uY;
	if (resize || (flags & (oCTexture::LockPixels | oCTexture::LockPixelFormat)))
	{
		if (fresh)
		{
			GLuint name = 0;
			g_oGl.GenTextures(1, &name);
			gl = new oCGlTexture();
			gl->Set(name, size.m_uX, size.m_uY, 1);
			texture.m_pApiData = gl;
		}
		gl->Bind();
		bool const mips = texture._GetInstanciateMips() && !g_bLowMemoryGPU;
		bool const anisotropy = mips && texture.GetRequest().Has(oCTexture::c_uRqMaxAnisotropy);
		if (!UploadLevels(texture, *gl, resize, mips, anisotropy))
		{
			DeleteGlTexture(texture, true);
			g_oGl.BindTexture(GL_TEXTURE_2D, 0);
			oGlClearErrors();
			return false;
		}
		gl->m_uWidth = size.m_uX;
		gl->m_uHeight = size.m_uY;
	}
	if (!gl) return true; // nothing to upload and nothing made yet
	gl->Bind();
	if (fresh || (flags & oCTexture::LockUvClampMode))
	{
		switch (texture._GetUvClampModeForInstall())
		{
		case oSTextureUvClampMode::ClampToEdge: SetWrap(GL_CLAMP_TO_EDGE, nullptr); break;
		case oSTextureUvClampMode::ClampToWhiteBorder: SetWrap(GL_CLAMP_TO_BORDER, c_afWhite); break;
		case oSTextureUvClampMode::ClampToTransparentBorder: SetWrap(GL_CLAMP_TO_BORDER, c_afClear); break;
		default: SetWrap(GL_REPEAT, nullptr); break;
		}
	}
	if (flags & oCTexture::LockFilterModes)
	{
		if (GLint const f = FilterOf(texture.GetMinFilter())) g_oGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
		unsigned const magnification = texture.GetMagFilter();
		if (magnification == oSTextureFilterMode::Trilinear)
			g_oGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
		else if (GLint const f = FilterOf(magnification))
			g_oGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
	}
	g_oGl.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -1.f);
	g_oGl.BindTexture(GL_TEXTURE_2D, 0);
	return true;
}

bool oIGlRenderModule::UninstallTexture(oCTexture& texture)
{
	DeleteGlTexture(texture, !texture.IsUninstalledByContextLoss());
	return true;
}

bool oIGlRenderModule::GetTextureBufferFromVideoMemory(oCTexture& texture, unsigned char* pixels, oCUInt2 const& size)
{
	oCGlTexture const* gl = static_cast<oCGlTexture const*>(texture.m_pApiData);
	if (!gl || !pixels || gl->m_uWidth != size.m_uX || gl->m_uHeight != size.m_uY) return false;
	oGlClearErrors();
	gl->Bind();
	// Four-byte pixels: every pack alignment keeps the rows packed.
	g_oGl.GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
	g_oGl.BindTexture(GL_TEXTURE_2D, 0);
	return g_oGl.GetError() == GL_NO_ERROR;
}

// --- cube maps -----------------------------------------------------------------------------

namespace
{
	void DeleteGlCubeMap(oCCubeMapTexture& cube, bool callGl) { DeleteGlName<oCGlCubeMapTexture>(cube, callGl); }
}

bool oIGlRenderModule::InstallCubeMapTexture(oCCubeMapTexture& cube)
{
	// Installing again replaces the GL cube map instead of leaking it.
	DeleteGlCubeMap(cube, true);
	GLuint name = 0;
	g_oGl.GenTextures(1, &name);
	g_oGl.BindTexture(GL_TEXTURE_CUBE_MAP, name);
	oGlClearErrors();
	unsigned side = 0; // of the first face present
	for (unsigned i = 0; i < oCCubeMapTexture::c_uFaceCount; ++i)
	{
		oCTexture const* face = cube.GetFace(i);
		if (!face) continue; // a missing face stays unspecified
		if (side == 0) side = face->GetWidth();
		uint64_t const bytes = uint64_t(face->GetWidth()) * face->GetHeight() * 4;
		// GL takes faces of different sizes and samples the cube as black:
		// all must be square and of one size.
		bool const usable = face->GetPixelFormat() == oSTexturePixelFormat::RGBA8 && face->HasSize() && face->GetWidth() == side &&
							face->GetHeight() == side;
		void const* pixels = usable ? LevelPixels(*face, bytes) : nullptr;
		if (pixels)
			g_oGl.TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_RGBA, GLsizei(face->GetWidth()), GLsizei(face->GetHeight()), 0,
				GL_RGBA, GL_UNSIGNED_BYTE, pixels);
		// No pixels, another format or size, or a face GL refused: no cube map.
		if (!pixels || Failed())
		{
			g_oGl.BindTexture(GL_TEXTURE_CUBE_MAP, 0);
			g_oGl.DeleteTextures(1, &name);
			oGlClearErrors();
			return false;
		}
	}
	g_oGl.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	g_oGl.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	g_oGl.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	g_oGl.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	g_oGl.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
	g_oGl.BindTexture(GL_TEXTURE_CUBE_MAP, 0);
	oCGlCubeMapTexture* gl = new oCGlCubeMapTexture();
	gl->Set(name);
	cube.m_pApiData = gl;
	return true;
}

bool oIGlRenderModule::UninstallCubeMapTexture(oCCubeMapTexture& cube)
{
	DeleteGlCubeMap(cube, !cube.IsUninstalledByContextLoss());
	return true;
}

// --- particle and trail tanks --------------------------------------------------------------

namespace
{
	// The GL object in a tank's slot: made on install, kept by a second one.
	bool InstallTank(void*& slot)
	{
		if (!slot) slot = new oCGlTank();
		return true;
	}

	bool UninstallTank(void*& slot, bool contextLost)
	{
		oCGlTank* gl = static_cast<oCGlTank*>(slot);
		if (!gl) return true;
		// After a lost context the names are gone with it: forget, not delete.
		if (contextLost) gl->HardwareContextLost();
		delete gl;
		slot = nullptr;
		return true;
	}
}

bool oIGlRenderModule::InstallParticleTank(oCParticleTank& tank) { return InstallTank(tank.m_pApiData); }
bool oIGlRenderModule::UninstallParticleTank(oCParticleTank& tank) { return UninstallTank(tank.m_pApiData, tank.IsUninstalledByContextLoss()); }
bool oIGlRenderModule::InstallTrailTank(oCTrailTank& tank) { return InstallTank(tank.m_pApiData); }
bool oIGlRenderModule::UninstallTrailTank(oCTrailTank& tank) { return UninstallTank(tank.m_pApiData, tank.IsUninstalledByContextLoss()); }
