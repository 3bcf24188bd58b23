/*
 * Keeps one default lookup table in a global reference and gives each settings object a working
 * texture: a copy of that table, a loaded named table, or a blend. The default table has to be
 * loaded before objects are constructed, because the constructor goes through ResetToDefault,
 * which otherwise leaves the working texture null and makes LerpTo do nothing. Registration
 * replaces the working texture only after the named table has passed the same IsUsableTable test
 * that guards blending.
 */
#include "Render/PostFx/oColorGradingSettings.h"

#include <cstring>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oImage.h"
#include "Resource/oGlobalResourceRef.h"
#include "Resource/oResourceRef.h"

void oCColorGradingSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Color Grading Settings"));
}
oREGISTER_CLASS(oCColorGradingSettings)

namespace
{
	oCRscRequest const c_ColorGradingRscRequest(oCColorGradingSettings::c_uGradingRequest);
	oCTGlobalResourceRef<oCTexture> c_oDefaultColorGradingTextureRef(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("RGBTable16x1.png"),
		nullptr, &c_ColorGradingRscRequest);

	// A private texture the pipeline samples as it is: no mips, no wrap.
	oCTResourcePtr<oCTexture> oNewWorkingTexture(oCUInt2 const& size)
	{
		oCTResourcePtr<oCTexture> texture = oCTexture::RequestEmpty(size, oCRscRequest(oCColorGradingSettings::c_uWorkingRequest));
		if (oCTexture* t = texture.Get())
		{
			t->Lock();
			// Linear filtering lets a sample fall between two table entries; clamping keeps
			// samples at the border from mixing with the opposite edge.
			t->SetFilterMode(oSTextureFilterMode::Linear, oSTextureFilterMode::Linear);
			t->SetUvClampMode(oSTextureUvClampMode::ClampToEdge);
			t->Unlock();
		}
		return texture;
	}
}

bool oCColorGradingSettings::IsUsableTable(oCTexture const* texture)
{
	// The null test comes first, so callers may pass a failed load. The byte count is computed in
	// 64 bits: a 256×16 table needs 256 * 16 * 4 = 16384 bytes.
	return texture && texture->HasSize() && texture->GetWidth() && texture->GetHeight() &&
		   texture->GetPixelFormat() == oSTexturePixelFormat::RGBA8 && texture->GetRawPixels(32) &&
		   texture->GetLockedSize() >= uint64_t(texture->GetWidth()) * texture->GetHeight() * 4;
}

oCTResourcePtr<oCTexture> oCColorGradingSettings::LoadDefaultColorGradingTexture()
{
	// The global reference is the cache: once it holds a table, later calls return it without
	// loading or checking again.
	if (!c_oDefaultColorGradingTextureRef.Get())
	{
		c_oDefaultColorGradingTextureRef.Load();
		oCTexture const* table = c_oDefaultColorGradingTextureRef.Get();
		if (!table || table->IsDefaultLoaded() || !IsUsableTable(table))
		{
			oReportError("Color grading", "the default table 'shaders/RGBTable16x1.png' %s", table && !table->IsDefaultLoaded() ? "is not an RGBA8 table in memory" : "cannot be loaded");
			// Unloading makes this call return null, keeps ResetToDefault from copying an unusable
			// table, and lets the next call try again.
			c_oDefaultColorGradingTextureRef.Unload();
		}
	}
	return c_oDefaultColorGradingTextureRef.m_pResource;
}

oCTResourcePtr<oCTexture> oCColorGradingSettings::GetDefaultColorGradingTexture() { return c_oDefaultColorGradingTextureRef.m_pResource; }

void oCColorGradingSettings::UnloadDefaultColorGradingTexture() { c_oDefaultColorGradingTextureRef.Unload(); }

oCColorGradingSettings::oCColorGradingSettings() { ResetToDefault(); }

bool oCColorGradingSettings::Serialize(oISerializer& s)
{
	// The reference is not read once the base part has failed. The working texture is not
	// serialized; OnGameRegister sets it from the reference.
	return oIRenderPipelineSettings::Serialize(s) && m_rGradingTexture.Serialize(s);
}

void oCColorGradingSettings::ResetToDefault()
{
	oCTexture const* table = c_oDefaultColorGradingTextureRef.Get();
	if (!table)
		return;
	// The named table is shared: its pixels are not the default's to overwrite.
	if (!m_pWorkingTexture.Get() || m_pWorkingTexture.Get() == m_rGradingTexture.Get())
		m_pWorkingTexture = oNewWorkingTexture(table->GetSize());
	oCTexture* working = m_pWorkingTexture.Get();
	if (!working)
		return;
	// LerpTo may have given the working texture another table's size, so the default's size is
	// restored before the copy.
	working->Lock();
	working->SetDimensions(table->GetSize());
	working->Unlock();
	table->CopyTo(*working);
}

void oCColorGradingSettings::OnGameRegister()
{
	if (m_rGradingTexture.IsEmpty())
		return;
	// Tested before the request, so a refused name is never loaded. The archive id must be a
	// single name without either separator, while the path may contain folders.
	if (!oResourceIsSafeRelativePath(m_rGradingTexture.GetArchiveId()) || m_rGradingTexture.GetArchiveId().Contains('/') ||
		m_rGradingTexture.GetArchiveId().Contains('\\') || !oResourceIsSafeRelativePath(m_rGradingTexture.GetPath()))
	{
		oReportError("Color grading", "the table '%s/%s' leaves the resource root: refused", m_rGradingTexture.GetArchiveId().GetPtr(),
			m_rGradingTexture.GetPath().GetPtr());
		return;
	}
	m_rGradingTexture.m_pResource = oCTexture::Request(m_rGradingTexture, c_ColorGradingRscRequest);
	oCTexture* table = m_rGradingTexture.Get();
	if (!table || table->IsDefaultLoaded() || !IsUsableTable(table))
	{
		oReportError("Color grading", "the table '%s/%s' %s: the previous table is kept", m_rGradingTexture.GetArchiveId().GetPtr(),
			m_rGradingTexture.GetPath().GetPtr(), table && !table->IsDefaultLoaded() ? "is not an RGBA8 table in memory" : "cannot be loaded");
		m_rGradingTexture.Unload();
		return;
	}
	// Assigned last: each earlier return leaves the working texture as it was.
	m_pWorkingTexture = table;
}

void oCColorGradingSettings::OnGameUnregister()
{
	m_pWorkingTexture.Clear();
	m_rGradingTexture.Unload();
}

void oCColorGradingSettings::LerpTo(oIRenderPipelineSettings const& target, float t)
{
	// The cast is unchecked, so target must be an oCColorGradingSettings.
	oCColorGradingSettings const& other = static_cast<oCColorGradingSettings const&>(target);
	oCTexture* mine = m_pWorkingTexture.Get();
	oCTexture const* theirs = other.m_pWorkingTexture.Get();
	// Nothing to blend from or into (a table blended into itself stays).
	if (!mine || !theirs || mine == theirs || !IsUsableTable(theirs))
		return;
	float const w = oClampRenderSettingsBlend(t);
	mine->Lock();
	// Read before SetDimensions below, since it decides whether there is an old picture to
	// resample.
	bool const had = IsUsableTable(mine);
	if (mine->GetSize() != theirs->GetSize() || !had)
	{
		// The picture follows the new size, so that t = 0 keeps it; a texture
		// without one starts from the other's.
		oCTVector<oCColor4u> old;
		oCUInt2 const oldSize = mine->GetSize();
		if (had)
		{
			// The length counts pixels and the copy counts bytes: 256×16 gives 4096 entries and
			// 16384 bytes. The copy is the source of the resize, whose destination is the same
			// texture.
			old.SetLength(oldSize.m_uX * oldSize.m_uY);
			std::memcpy(old.GetData(), mine->GetRawPixels(32), size_t(old.GetLength()) * 4);
		}
		mine->SetDimensions(theirs->GetSize());
		void* pixels = mine->GetOrAllocPixelsRaw(4, 4);
		if (pixels && had)
			oImage::Resize(oCTBuffer2<oCColor4u const>(old.GetData(), oldSize.m_uX, oldSize.m_uY),
				oCTBuffer2<oCColor4u>(static_cast<oCColor4u*>(pixels), theirs->GetWidth(), theirs->GetHeight()));
		else if (pixels)
			std::memcpy(pixels, theirs->GetRawPixels(32), size_t(theirs->GetWidth()) * theirs->GetHeight() * 4);
	}
	// Fetched again because the branch above may have reallocated the block. If it is null the
	// blend is skipped, but the unlock is still reached.
	oCColor4u* out = static_cast<oCColor4u*>(mine->GetOrAllocPixelsRaw(4, 4));
	oCColor4u const* in = static_cast<oCColor4u const*>(theirs->GetRawPixels(32));
	if (out)
	{
		uint64_t const count = uint64_t(theirs->GetWidth()) * theirs->GetHeight();
		oCColor blended;
		for (uint64_t i = 0; i < count; ++i)
		{
			// Each channel moves by the fraction w: 100 towards 200 at 0.3 gives about 130.
			blended.Lerp(oCColor(out[i]), oCColor(in[i]), w);
			out[i] = oCColor4u(blended);
		}
	}
	mine->Unlock();
}
