/*
 * Keeps texture pixels in RAM between a load or an edit and their upload through the render
 * module. Serialize reads level 0 into m_pLockedPixels and the further levels into m_aMips, then
 * checks their sizes; Install uploads and drops the RAM copy unless the request keeps it. Edits
 * belong between Lock and Unlock: setters raise bits in m_uLockFlags, and Unlock installs an
 * already installed texture again if a bit is set. m_bOwnsPixels tells allocated pixels from the
 * static default ones. A cube map holds pointers to face textures requested from the texture
 * library.
 */
#include "Render/Materials/oTexture.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "Files/oConfigFile.h"
#include "Files/oFile.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Kernel/Platform/oPath.h"
#include "Reflection/oIcons.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Materials/oImage.h"
#include "Render/Module/oRenderModule.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRef.h"
#include "Serialization/oSerializer.h"

oCTLibrary<oCTexture> g_oTextureLibrary(true);
oCTLibrary<oCCubeMapTexture> g_oCCubeMapTextureLibrary(true);

namespace
{
	// The default texture: a 2 × 2 pink and grey check, never freed.
	alignas(4) uint8_t const c_acDefaultPinkGreyTexturePixels[16] = {
		170,
		170,
		170,
		170,
		255,
		0,
		255,
		0, //
		255,
		0,
		255,
		0,
		170,
		170,
		170,
		170,
	};

	void _oInitTermTextureAdditionnalRscDependencies(bool) {}
	oCGlobalFunction g_oInitTermTextureRscDependencies(&_oInitTermTextureAdditionnalRscDependencies, oStartup::c_uResourceDependencies,
		"_oInitTermTextureAdditionnalRscDependencies");

	// Blocks come from the general allocator: the libraries free their
	// textures at static destruction, after the engine's managers are gone.
	// One alignment serves every request (4 is the least asked).
	constexpr std::align_val_t c_eTextureBlockAlign = std::align_val_t(16);
	// Null stands for no block: a size of 0, a size that size_t cannot hold, an alignment above
	// 16, or no memory left. The nothrow form makes exhaustion a null too, so callers test the
	// pointer and no exception has to be caught.
	void* oTextureAllocate(uint64_t size, unsigned alignment)
	{
		if (!size || size > uint64_t(SIZE_MAX) || alignment > 16)
			return nullptr;
		return ::operator new(size_t(size), c_eTextureBlockAlign, std::nothrow);
	}
	// Takes blocks from oTextureAllocate only, because the aligned delete must match the aligned
	// new. The size is not used.
	void oTextureFree(void* block, uint64_t)
	{
		if (block)
			::operator delete(block, c_eTextureBlockAlign);
	}

	// A stored block must fit in what the file still holds before it is allocated.
	bool oTextureBlockFits(oISerializer& s, uint64_t size) { return size <= s.GetBytesLeftHint(); }

	// The size of level L: level 0 halved L times with integer division.
	inline uint32_t oTextureLevelSide(uint32_t side, unsigned level) { return level >= 32 ? 0 : side >> level; }
} // namespace

// --- oSTexturePbrUsage -------------------------------------------------------------------------

oCTStr<char> oSTexturePbrUsage::GetLabel(unsigned index)
{
	static char const* const c_aszLabels[Count] = {"Albedo", "Specular", "Normal", "Glossiness", "Emissive", "AmbientOcclusion", "Height"};
	return index < Count ? oCTStr<char>(c_aszLabels[index]) : oCTStr<char>();
}

// --- oCTextureMip ------------------------------------------------------------------------------

void oCTextureMip::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("oCTextureMip"));
	meta.SetVersion(oCVersion(1, 0));
}

// The size is taken from the pointer's state, so m_pData must be declared before m_uSize. A failed
// allocation gives an empty mip, not one that claims bytes it lacks.
oCTextureMip::oCTextureMip(uint32_t size) : m_pData(oTextureAllocate(size, 4)), m_uSize(m_pData ? size : 0) {}

oCTextureMip::oCTextureMip(oCTextureMip const& other) : oISerializable(other)
{
	m_pData = oTextureAllocate(other.m_uSize, 4);
	if (m_pData)
	{
		m_uSize = other.m_uSize;
		std::memcpy(m_pData, other.m_pData, m_uSize);
	}
}

oCTextureMip& oCTextureMip::operator=(oCTextureMip const& other)
{
	if (this == &other)
		return *this;
	// Freeing first sets the size to 0, so if the new allocation fails the mip is left empty and
	// consistent. The old content is lost in that case.
	Free();
	m_pData = oTextureAllocate(other.m_uSize, 4);
	if (m_pData)
	{
		m_uSize = other.m_uSize;
		std::memcpy(m_pData, other.m_pData, m_uSize);
	}
	return *this;
}

oCTextureMip& oCTextureMip::operator=(oCTextureMip&& other) noexcept
{
	if (this != &other)
	{
		// After Free this mip holds null and 0, and the swaps pass exactly that to the source,
		// which stays valid to destroy or assign.
		Free();
		std::swap(m_pData, other.m_pData);
		std::swap(m_uSize, other.m_uSize);
	}
	return *this;
}

oCTextureMip::~oCTextureMip() { Free(); }

void oCTextureMip::Free()
{
	oTextureFree(m_pData, m_uSize);
	m_pData = nullptr;
	m_uSize = 0;
}

// Stores a byte count, then the bytes. When loading, m_uReadLimit must already hold the most this
// mip may take; oCTexture::Serialize sets it for each level before the call.
bool oCTextureMip::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	uint32_t size = m_uSize;
	if (!s.Serialize(size, ""))
		return false;
	if (!s.IsSaving())
	{
		Free();
		// Both bounds are tested before the allocation, so a damaged count cannot ask for more
		// memory than the level or the rest of the file could justify.
		if (size > m_uReadLimit || !oTextureBlockFits(s, size))
		{
			oReportError("Texture", "a mip level of %u bytes is larger than its level or its file", size);
			return false;
		}
		m_pData = oTextureAllocate(size, 4);
		// A count of 0 also yields a null block, but that is a valid empty mip and not a failure.
		if (size && !m_pData)
			return false;
		// The size is recorded only once the block exists, so an early return leaves the mip
		// empty.
		m_uSize = size;
	}
	return !m_uSize || s.Serialize(m_pData, m_uSize, "LockedData");
}

oREGISTER_CLASS(oCTextureMip)

// --- oCTexture ---------------------------------------------------------------------------------

void oCTexture::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Texture"));
	meta.SetIcon(oIcons::Texture);
	// Serialize writes the layout of minor version 13 and picks its read branches by the stored
	// number, so this value and the 13u there must change together.
	meta.SetVersion(oCVersion(1, 13));
	oIResource::RegisterResourceFileExtensions(meta, oCTStrLiteral<char>("*.jpg;*.png;*.psd;*.dxt;*.bmp;*.ico;*.tga;*.tif"));
	oRegisterPropertyT(meta, 0x15D512A, oCTStrLiteral<char>("Width"), &oCTexture::GetWidth, nullptr);
	oRegisterPropertyT(meta, 0x15D5134, oCTStrLiteral<char>("Height"), &oCTexture::GetHeight, nullptr);
	g_oTextureLibrary.m_eHardwareContext = EHardwareRessourceContext::Graphics;
	g_oTextureLibrary.m_iPriority = 0;
}

oCTexture::~oCTexture() { FreeLockedPixels(); }

oCTResourcePtr<oCTexture> oCTexture::Request(oCResourceRef const& ref, oCRscRequest const& request) { return g_oTextureLibrary.Request(ref, request); }

// Gives a dynamic texture its size but no pixels; the first GetOrAllocPixelsRaw allocates them.
// The result is null when the request yields none.
oCTResourcePtr<oCTexture> oCTexture::RequestEmpty(oCUInt2 const& size, oCRscRequest const& request)
{
	oCTResourcePtr<oCTexture> texture = Request(c_rrDynamicResourceRef, request);
	if (texture.Get())
	{
		texture->Lock();
		texture->SetDimensions(size);
		texture->Unlock();
	}
	return texture;
}

oCTResourcePtr<oCTexture> oCTexture::RequestFromFilePath(oCTStr<char> const& path, oCRscRequest const& request)
{
	oCResourceRef ref;
	if (!ref.SetFromFilePath(path))
		return oCTResourcePtr<oCTexture>();
	return Request(ref, request);
}

oCTString<char> oCTexture::FormatRef(oCTResourcePtr<oCTexture> const& texture)
{
	oCTexture const* t = texture.Get();
	if (!t)
		return oCTString<char>("<null rsc ptr>");
	if (t->GetKind() == KindRtColor)
		return oCTString<char>("RT color");
	if (t->GetKind() == KindRtDepth)
		return oCTString<char>("RT depth");
	return oCTString<char>(t->GetStreamId());
}

// Keeps the float copy in step with the integer size, as width, height, 1 / width, 1 / height: 256
// x 128 gives 256, 128, 0.00390625, 0.0078125. Change the size through here, or m_afSize goes
// stale.
void oCTexture::_SetSizeFields(uint32_t width, uint32_t height)
{
	m_uWidth = width;
	m_uHeight = height;
	m_afSize[0] = float(width);
	m_afSize[1] = float(height);
	m_afSize[2] = 1.f / m_afSize[0];
	m_afSize[3] = 1.f / m_afSize[1];
}

void oCTexture::_SetDimensions(oCUInt2 const& size) { _SetSizeFields(size.m_uX, size.m_uY); }

void oCTexture::SetDimensions(oCUInt2 const& size)
{
	// An equal size returns early, which keeps the held pixels and raises no flag.
	if (size == GetSize())
		return;
	_SetDimensions(size);
	// The held block was laid out for the old size, so it cannot be kept. The next
	// GetOrAllocPixelsRaw makes one that fits.
	if (m_pLockedPixels)
		FreeLockedPixels();
	m_uLockFlags |= LockSize;
}

// Like the setters below, raises its bit only on a real change, so a Lock and Unlock pair that
// sets the same values again causes no new upload.
void oCTexture::SetUvClampMode(oSTextureUvClampMode::Type mode)
{
	if (mode != m_eUvClampMode)
		m_eUvClampMode = mode, m_uLockFlags |= LockUvClampMode;
}

void oCTexture::SetFilterMode(oSTextureFilterMode::Type minification, oSTextureFilterMode::Type magnification)
{
	if (minification != m_eMinFilter || magnification != m_eMagFilter)
		m_eMinFilter = minification, m_eMagFilter = magnification, m_uLockFlags |= LockFilterModes;
}

void oCTexture::SetRtFlagGenerateMips(bool generate)
{
	if (generate != m_bGenerateMips)
		m_bGenerateMips = generate, m_uLockFlags |= LockGenerateMips;
}

void oCTexture::SetAlphaBlendMode(oSTextureAlphaBlendMode::Type mode)
{
	if (mode != m_eAlphaBlendMode)
		m_eAlphaBlendMode = mode, m_uLockFlags |= LockAlphaBlendMode;
}

void oCTexture::SetPixelFormat(oSTexturePixelFormat::Type format)
{
	if (format != m_ePixelFormat)
		m_ePixelFormat = format, m_uLockFlags |= LockPixelFormat;
}

void* oCTexture::GetOrAllocPixelsRaw(unsigned bytesPerPixel, unsigned alignment)
{
	if (!HasSize())
		return nullptr;
	// The first factor is widened so that the product is formed in 64 bits: 4 bytes on 256 x 128
	// pixels is 131072. The larger of pixel size and alignment is passed on, and a value above 16
	// makes the allocation fail with null.
	return GetOrAllocPixelsRawSize(uint64_t(bytesPerPixel) * m_uWidth * m_uHeight, std::max(bytesPerPixel, alignment));
}

// Returns a block of at least the given size, or null. The pixel flag goes up before anything
// else, since the caller is expected to write through the pointer.
void* oCTexture::GetOrAllocPixelsRawSize(uint64_t size, unsigned alignment)
{
	m_uLockFlags |= LockPixels;
	// A block that is large enough is reused with its content, and its recorded size stays as it
	// was. A newly allocated one holds indeterminate bytes that the caller has to fill.
	if (m_pLockedPixels && m_u64LockedSize >= size)
		return m_pLockedPixels;
	// A smaller block would be filled past its end by the caller: replace it.
	if (m_pLockedPixels)
	{
		// Borrowed pixels, such as the static default ones, are only forgotten here and never
		// passed to delete.
		if (m_bOwnsPixels)
			oTextureFree(m_pLockedPixels, m_u64LockedSize);
		m_pLockedPixels = nullptr;
		m_u64LockedSize = 0;
	}
	m_pLockedPixels = oTextureAllocate(size, alignment);
	m_u64LockedSize = m_pLockedPixels ? size : 0;
	m_bOwnsPixels = true;
	return m_pLockedPixels;
}

// Owned pixels are freed together with the mips that belong to them; borrowed ones are just
// dropped and the mips stay. Ownership is reset to true at the end, ready for the next allocated
// block.
void oCTexture::FreeLockedPixels()
{
	if (m_bOwnsPixels)
	{
		oTextureFree(m_pLockedPixels, m_u64LockedSize);
		m_aMips.Clear();
	}
	m_pLockedPixels = nullptr;
	m_u64LockedSize = 0;
	m_bOwnsPixels = true;
}

// Takes over a pointer without freeing the former block or touching m_bOwnsPixels. The caller must
// have released the old block, and if the flag is true the new one must come from
// oTextureAllocate.
void oCTexture::_SetLockedPixels(void* pixels, uint64_t size)
{
	m_pLockedPixels = pixels;
	m_u64LockedSize = size;
}

// Runs f over the held pixels as 4-byte colours and then raises the pixel flag. Without pixels or
// a size it does nothing, so callers need no null test of their own.
template <class F>
void oCTexture::_ForEachHeldPixel(F&& f)
{
	if (!m_pLockedPixels || !HasSize())
		return;
	// Takes the smaller of what the block holds and what the size asks for: a 64-byte block on an
	// 8 x 8 texture gives 16 pixels, not 64.
	uint64_t const count = std::min<uint64_t>(m_u64LockedSize / 4, uint64_t(m_uWidth) * m_uHeight);
	oCColor4u* p = static_cast<oCColor4u*>(m_pLockedPixels);
	for (uint64_t i = 0; i < count; ++i)
		f(p[i]);
	m_uLockFlags |= LockPixels;
}

// Needs the source pixels in RAM at 4 bytes each and a size on both sides; otherwise it returns
// without a change. It locks the destination itself, and Lock zeroes the flags, so call it outside
// the destination's own Lock and Unlock.
void oCTexture::CopyTo(oCTexture& destination) const
{
	if (&destination == this || !HasSize() || !destination.HasSize())
		return;
	uint64_t const count = uint64_t(m_uWidth) * m_uHeight;
	if (!m_pLockedPixels || m_u64LockedSize < count * 4)
		return;
	destination.Lock();
	void* out = destination.GetOrAllocPixelsRaw(4, 4);
	if (out)
	{
		// Equal sizes have the same layout and are copied as bytes; otherwise the image is resized
		// to the destination, whose size is never changed.
		if (GetSize() == destination.GetSize())
			std::memcpy(out, m_pLockedPixels, size_t(count * 4));
		else
			oImage::Resize(oCTBuffer2<oCColor4u const>(static_cast<oCColor4u const*>(m_pLockedPixels), m_uWidth, m_uHeight),
				oCTBuffer2<oCColor4u>(static_cast<oCColor4u*>(out), destination.m_uWidth, destination.m_uHeight));
	}
	destination.m_uLockFlags |= LockPixels;
	destination.Unlock();
}

void oCTexture::CopyTo(oCTResourcePtr<oCTexture> const& destination) const
{
	if (destination.Get())
		CopyTo(*destination.Get());
}

void oCTexture::Desaturate()
{
	_ForEachHeldPixel([](oCColor4u& c) { c.SelfDesaturate(); });
}

// Replaces red, green and blue but keeps each pixel's alpha, unlike SetAllPixels. It also
// allocates nothing, so a texture without held pixels stays as it is.
void oCTexture::SetPixelsColor(oCColor const& colour)
{
	oCColor4u const c(colour);
	_ForEachHeldPixel([&](oCColor4u& p) { p.Set(c.m_uR, c.m_uG, c.m_uB, p.m_uA); });
}

void oCTexture::SetAllPixels(oCColor const& colour)
{
	oCColor4u const c(colour);
	// Makes sure there is a block to fill. If this fails, the loop below finds a null pointer and
	// does nothing.
	GetOrAllocPixelsRaw(4, 4);
	_ForEachHeldPixel([&](oCColor4u& p) { p = c; });
}

// Copies a 4-byte-per-pixel source into this texture at the given position. The caller holds the
// lock; this only raises the flag, and does so even when nothing is copied. If the destination had
// no block, the area outside the copied rectangle is left unset.
void oCTexture::Blit(oCTexture const& source, oCUInt2 const& position)
{
	m_uLockFlags |= LockPixels;
	// A position outside the texture is refused here, which keeps the subtractions in the clipping
	// from wrapping below 0. Copying onto itself is refused because memcpy must not get
	// overlapping ranges.
	if (&source == this || !HasSize() || !source.HasSize() || position.m_uX >= m_uWidth || position.m_uY >= m_uHeight)
		return;
	if (!source.m_pLockedPixels || source.m_u64LockedSize < uint64_t(source.m_uWidth) * source.m_uHeight * 4)
		return;
	uint8_t* out = static_cast<uint8_t*>(GetOrAllocPixelsRaw(4, 4));
	if (!out)
		return;
	// Clipped to the destination: the rows and columns that land inside it.
	uint32_t const columns = std::min(source.m_uWidth, m_uWidth - position.m_uX);
	// Example: a 32 x 32 source placed at (90, 20) in a 100 x 100 texture copies min(32, 10) = 10
	// columns and min(32, 80) = 32 rows.
	uint32_t const rows = std::min(source.m_uHeight, m_uHeight - position.m_uY);
	uint8_t const* in = static_cast<uint8_t const*>(source.m_pLockedPixels);
	// Each side steps by its own full width, since only the copied part of a row is clipped. The
	// offsets are computed in 64 bits.
	for (uint32_t y = 0; y < rows; ++y)
		std::memcpy(out + ((uint64_t(position.m_uY) + y) * m_uWidth + position.m_uX) * 4, in + uint64_t(y) * source.m_uWidth * 4, size_t(columns) * 4);
}

void oCTexture::Blit(oCTResourcePtr<oCTexture> const& source, oCUInt2 const& position)
{
	if (source.Get())
		Blit(*source.Get(), position);
}

// Reads the texture back into the RAM block, at 4 bytes per pixel. Getting that block raises the
// pixel flag, so an Unlock that follows uploads the same pixels again.
bool oCTexture::RetreiveFromVideoMemory()
{
	unsigned char* pixels = static_cast<unsigned char*>(GetOrAllocPixelsRaw(4, 4));
	oIRenderModule* module = oIRenderModule::GetSingleton();
	return pixels && module && module->GetTextureBufferFromVideoMemory(*this, pixels, GetSize());
}

uint32_t oCTexture::GetVideoMemorySize() const
{
	uint32_t const area = m_uWidth * m_uHeight;
	// An estimate: instantiated mips count as half of level 0, above the third that a full chain
	// adds. A 256 x 256 RGBA8 texture with mips gives (65536 + 32768) * 32 / 8 = 393216 bytes.
	return (area + (m_bMipsInstantiated ? area / 2 : 0)) * oSTexturePixelFormat::GetBitsPerPixel(m_ePixelFormat) / 8;
}

// A render target, the default texture, m_bNoMips or the request flag each rule mips out, whatever
// m_bGenerateMips says.
bool oCTexture::_GetInstanciateMips() const
{
	if (m_uKind == KindRtColor || m_uKind == KindRtDepth || m_bNoMips || m_oRequest.Has(c_uRqNoMips) || m_bDefaultLoaded)
		return false;
	return m_bGenerateMips;
}

// The request flag and m_bForceClamp win over the chosen mode without overwriting it, so
// m_eUvClampMode still holds what was set or stored.
oSTextureUvClampMode::Type oCTexture::_GetUvClampModeForInstall() const
{
	return (m_oRequest.Has(c_uRqClamp) || m_bForceClamp) ? oSTextureUvClampMode::ClampToEdge : m_eUvClampMode;
}

void oCTexture::Lock()
{
	oIResource::Lock();
	// Starts a fresh record, so that Unlock reacts only to changes made after this call.
	m_uLockFlags = 0;
}

void oCTexture::Unlock()
{
	// The upload runs before the base class unlocks. A texture that is not installed yet is left
	// alone, as its later Install takes the current values anyway.
	if (m_uLockFlags && IsInstalled())
		InstallResource();
	oIResource::Unlock();
}

bool oCTexture::Install()
{
	// Without a size there is nothing to upload, and that counts as success.
	if (!HasSize())
		return true;
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (!module || !module->InstallTexture(*this))
		return false;
	// This must follow the upload, which reads the pixels. Afterwards CopyTo, Blit from this
	// texture and the colour edits find nothing in RAM unless the request carries
	// c_uRqKeepRamCopy.
	if (!m_oRequest.Has(c_uRqKeepRamCopy))
		FreeRamData();
	return true;
}

bool oCTexture::Uninstall()
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	// Without a render module there is nothing to release, so this succeeds where Install fails.
	return !module || module->UninstallTexture(*this);
}

// Uploads again after the graphics context was lost. A texture without an archive entry has no
// file to read and is installed from what RAM still holds.
bool oCTexture::ReinstallAfterHardwareContextRestored()
{
	// The RAM copy went after the first install: read the file again.
	if (m_pEntry && !m_oRequest.Has(c_uRqKeepRamCopy))
		ForceDiskReload();
	if (!InstallResource())
		return false;
	return oIResource::ReinstallAfterHardwareContextRestored();
}

void oCTexture::FreeRamData()
{
	if (m_pLockedPixels)
		FreeLockedPixels();
}

void oCTexture::LoadDefault()
{
	oIResource::LoadDefault();
	FreeLockedPixels();
	// FreeLockedPixels leaves the mips in place when the pixels were borrowed, so they are cleared
	// here for that case.
	m_aMips.Clear();
	m_ePixelFormat = oSTexturePixelFormat::RGBA8;
	_SetSizeFields(2, 2);
	// The cast drops const from static data: 2 x 2 pixels of 4 bytes, the 16 bytes of the array.
	// m_bOwnsPixels must be false with it, or the array would reach delete.
	m_pLockedPixels = const_cast<uint8_t*>(c_acDefaultPinkGreyTexturePixels);
	m_u64LockedSize = sizeof(c_acDefaultPinkGreyTexturePixels);
	m_bOwnsPixels = false;
}

void oCTexture::Unload()
{
	// The mark is cleared directly because Unlock could start an upload of the content that is
	// about to go.
	if (m_bLocked)
		m_bLocked = false;
	if (m_pLockedPixels)
		FreeLockedPixels();
	// The mips may outlive the pixels, when there were none or they were borrowed, so they are
	// cleared separately.
	m_aMips.Clear();
	oIResource::Unload();
}

void oCTexture::EstimateMemorySize(unsigned long& ram, unsigned long& vram) const
{
	oIResource::EstimateMemorySize(ram, vram);
	ram += (unsigned long)m_u64LockedSize;
	for (oCTextureMip const& mip : m_aMips)
		ram += mip.m_uSize;
	if (IsInstalled())
		vram += GetVideoMemorySize();
}

oCTString<char> oCTexture::DumpInfo() const
{
	oCTString<char> out;
	out.AddPrint("%ux%u %s MIP=%u", m_uWidth, m_uHeight, oSTexturePixelFormat::GetName(m_ePixelFormat).GetPtr(), _GetInstanciateMips() ? 1u : 0u);
	return out;
}

uint64_t oCTexture::_GetLevelReadLimit(unsigned level) const
{
	// Whole blocks of the level, with room for a block format's mip header.
	uint64_t const need = oSTexturePixelFormat::GetLevelByteSize(m_ePixelFormat, oTextureLevelSide(m_uWidth, level), oTextureLevelSide(m_uHeight, level));
	// The level size may already be the 64-bit maximum; testing before adding stops the limit from
	// wrapping to a small number.
	return need > UINT64_MAX - c_uAstcMipHeaderSize ? UINT64_MAX : need + c_uAstcMipHeaderSize;
}

// Exchanges the content that Serialize fills, while the request, the archive entry and the lock
// flags stay with each object. A new stored field must be added here too, or LoadFromCooking loses
// it. The pixel pointer, its size and m_bOwnsPixels have to move together.
void oCTexture::_SwapContent(oCTexture& o)
{
	std::swap(m_uKind, o.m_uKind);
	oSTTypeSwap<oCTVector<oCTextureMip>>::Swap(m_aMips, o.m_aMips);
	std::swap(m_pLockedPixels, o.m_pLockedPixels);
	std::swap(m_u64LockedSize, o.m_u64LockedSize);
	std::swap(m_eAlphaBlendMode, o.m_eAlphaBlendMode);
	std::swap(m_ePixelFormat, o.m_ePixelFormat);
	std::swap(m_eMinFilter, o.m_eMinFilter);
	std::swap(m_eMagFilter, o.m_eMagFilter);
	std::swap(m_uReserved, o.m_uReserved);
	std::swap(m_uWidth, o.m_uWidth);
	std::swap(m_uHeight, o.m_uHeight);
	std::swap(m_afSize, o.m_afSize);
	std::swap(m_eUvClampMode, o.m_eUvClampMode);
	std::swap(m_fLodMin, o.m_fLodMin);
	std::swap(m_fLodMax, o.m_fLodMax);
	std::swap(m_fLodBias, o.m_fLodBias);
	std::swap(m_bGenerateMips, o.m_bGenerateMips);
	std::swap(m_bMipsInstantiated, o.m_bMipsInstantiated);
	std::swap(m_bSRGB, o.m_bSRGB);
	std::swap(m_bOwnsPixels, o.m_bOwnsPixels);
	std::swap(m_bNoMips, o.m_bNoMips);
	std::swap(m_bForceClamp, o.m_bForceClamp);
	std::swap(m_fAppliedAnisotropy, o.m_fAppliedAnisotropy);
}

bool oCTexture::LoadFromCooking(oCTStr<char> const& path)
{
	if (!oFile::GetFileExists(path))
	{
		oReportError("Texture", "the cooked file '%s' is missing", path.GetPtr());
		return false;
	}
	// A failed load can leave an object half filled, so the file is read into a local one and this
	// texture changes only after full success.
	oCTexture read;
	if (!oISerializable::LoadContentFromFile(read, path, true))
	{
		oReportError("Texture", "'%s' is not a readable texture", path.GetPtr());
		return false;
	}
	_SwapContent(read); // read frees what this held
	return true;
}

// Run after a load, when size, format, pixels and mips are all known. Passing means an upload of
// any held level stays inside its block; a texture without level 0 pixels passes that part.
bool oCTexture::_ReadChecks() const
{
	// The format comes first because the sizes below depend on it: an unknown one has a level size
	// of 0, which any block would satisfy.
	if (m_ePixelFormat >= oSTexturePixelFormat::Count)
	{
		oReportError("Texture", "pixel format %u is not known", unsigned(m_ePixelFormat));
		return false;
	}
	// What an upload of each level reads: whole blocks.
	if (m_u64LockedSize && m_u64LockedSize < oSTexturePixelFormat::GetLevelByteSize(m_ePixelFormat, m_uWidth, m_uHeight))
	{
		oReportError("Texture", "%llu bytes of pixels cannot hold a %ux%u %s level", (unsigned long long)m_u64LockedSize, m_uWidth,
			m_uHeight, oSTexturePixelFormat::GetName(m_ePixelFormat).GetPtr());
		return false;
	}
	// The range test relies on the ASTC formats staying in one unbroken run of the enumeration.
	bool const astc = m_ePixelFormat >= oSTexturePixelFormat::ASTC_UNORM_4x4 && m_ePixelFormat <= oSTexturePixelFormat::ASTC_UNORM_12x12;
	for (unsigned i = 0; i < m_aMips.GetLength(); ++i)
	{
		// m_aMips starts at level 1, hence i + 1. For a 16 x 16 DXT1 texture, m_aMips[0] is 8 x 8
		// pixels, so 2 x 2 blocks of 8 bytes, 32 bytes. ASTC mips carry a header on top.
		uint64_t const need = oSTexturePixelFormat::GetLevelByteSize(m_ePixelFormat, oTextureLevelSide(m_uWidth, i + 1), oTextureLevelSide(m_uHeight, i + 1)) +
							  (astc ? c_uAstcMipHeaderSize : 0);
		if (m_aMips[i].m_uSize < need)
		{
			oReportError("Texture", "mip level %u holds %u bytes of the %llu it needs", i + 1, m_aMips[i].m_uSize, (unsigned long long)need);
			return false;
		}
	}
	return true;
}

// One path both reads and writes, so the order of the calls is the file layout. Fields added by
// later versions sit behind version tests, and a load of an older file leaves the members it lacks
// at their present values. On failure the object may be partly filled.
bool oCTexture::Serialize(oISerializer& s)
{
	if (!oIResource::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const v = saving ? 13u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();

	unsigned alpha = m_eAlphaBlendMode;
	if (v >= 2)
	{
		if (!s.Serialize(alpha, ""))
			return false;
	}
	else
	{
		bool a = false, b = false;
		if (!s.Serialize(a, "") || !s.Serialize(b, ""))
			return false;
		// Older files hold two booleans instead of a mode, and the first wins: (true, true) gives
		// 2, (false, true) gives 1, (false, false) gives 0.
		alpha = a ? 2u : (b ? 1u : 0u);
	}
	m_eAlphaBlendMode = oSTextureAlphaBlendMode::Type(alpha);

	if (v >= 3)
	{
		uint32_t width = m_uWidth, height = m_uHeight;
		if (!s.Serialize(width, "") || !s.Serialize(height, ""))
			return false;
		// The size has to be in place before the pixel count is read, because _GetLevelReadLimit
		// works from it.
		if (!saving)
			_SetSizeFields(width, height);
		if (v >= 6)
		{
			unsigned clamp = m_eUvClampMode;
			if (!s.Serialize(clamp, ""))
				return false;
			m_eUvClampMode = oSTextureUvClampMode::Type(clamp);
		}
		else if (v >= 4)
		{
			bool clamp = false;
			if (!s.Serialize(clamp, ""))
				return false;
			m_eUvClampMode = clamp ? oSTextureUvClampMode::ClampToEdge : oSTextureUvClampMode::Repeat;
		}
		else
		{
			// One word: the clamp mode in the low byte, generate-mips in the second.
			unsigned word = 0;
			if (!s.Serialize(word, ""))
				return false;
			// For example 0x0102 gives clamp mode 2 with mips generated, and 0x0002 the same mode
			// without them.
			m_eUvClampMode = oSTextureUvClampMode::Type(word & 0xFFu);
			m_bGenerateMips = ((word >> 8) & 0xFFu) != 0;
		}
		unsigned format = m_ePixelFormat;
		if (!s.Serialize(format, ""))
			return false;
		// Not yet checked; _ReadChecks does that at the end. Until then an unknown format has a
		// level size of 0, so the read limit is no more than the header allowance.
		m_ePixelFormat = oSTexturePixelFormat::Type(format);
		if (!saving && m_pLockedPixels)
			FreeLockedPixels();
		uint32_t locked = uint32_t(m_u64LockedSize);
		// The file keeps the size in 32 bits; a larger block makes the save fail instead of
		// storing a cut-off number.
		if (saving && m_u64LockedSize > 0xFFFFFFFFu)
			return false;
		if (!s.Serialize(locked, ""))
			return false;
		if (!saving && locked)
		{
			// Tested before allocating: a 2 x 2 RGBA8 level needs 16 bytes, so a stored count of
			// 0xFFFFFFFF is refused at once.
			if (locked > _GetLevelReadLimit(0) || !oTextureBlockFits(s, locked))
			{
				oReportError("Texture", "%u bytes of pixels are larger than their level or their file", locked);
				return false;
			}
			m_pLockedPixels = oTextureAllocate(locked, 4);
			if (!m_pLockedPixels)
			{
				oReportError("Texture", "%u bytes of pixels cannot be allocated", locked);
				return false;
			}
			m_u64LockedSize = locked;
			// Set before the bytes are read, so if that read fails the block is still freed with
			// the object.
			m_bOwnsPixels = true;
		}
		if (locked && !s.Serialize(m_pLockedPixels, locked, "LockedData"))
			return false;
	}
	if (v >= 5)
	{
		unsigned minification = m_eMinFilter, magnification = m_eMagFilter;
		if (!s.Serialize(minification, "") || !s.Serialize(magnification, ""))
			return false;
		m_eMinFilter = oSTextureFilterMode::Type(minification);
		m_eMagFilter = oSTextureFilterMode::Type(magnification);
	}
	if (v >= 7 && !s.Serialize(m_bNoMips, ""))
		return false;
	if (v >= 9)
	{
		if (saving)
		{
			if (!oSTSerialize<oCTVector<oCTextureMip>>::Serialize(s, m_aMips, ""))
				return false;
		}
		else
		{
			// The vector form, each mip told the most its level can hold
			// before it allocates.
			m_aMips.Clear();
			unsigned count = 0;
			if (!_oReadVectorLength(s, count))
				return false;
			// The mips are added one by one and the loop stops at the first that fails, so the
			// stored count reserves no memory here.
			for (unsigned i = 0; i < count; ++i)
			{
				oCTextureMip& mip = m_aMips.Add();
				uint64_t const limit = _GetLevelReadLimit(i + 1);
				// m_uReadLimit is 32 bits wide; a larger limit is cut to its maximum, which a
				// 32-bit stored size cannot exceed.
				mip.m_uReadLimit = limit > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(limit);
				if (!s.Serialize(static_cast<oISerializable&>(mip), ""))
				{
					m_aMips.Clear();
					return false;
				}
			}
		}
	}
	if (v >= 10 && (!s.Serialize(m_fLodMin, "") || !s.Serialize(m_fLodMax, "") || !s.Serialize(m_fLodBias, "")))
		return false;
	if (v >= 11 && !s.Serialize(m_bForceClamp, ""))
		return false;
	if (v >= 12 && !s.Serialize(m_uReserved, ""))
		return false;
	if (v >= 13 && !s.Serialize(m_bSRGB, ""))
		return false;
	if (!saving)
	{
		// These files carry no size, so only the derived floats are refreshed from the current
		// width and height.
		if (v < 3)
			_SetSizeFields(m_uWidth, m_uHeight);
		if (!_ReadChecks())
			return false;
	}
	return true;
}

oREGISTER_CLASS(oCTexture)

// --- oCCubeMapTexture --------------------------------------------------------------------------

void oCCubeMapTexture::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("CubeMap Texture"));
	meta.SetVersion(oCVersion(1, 0));
	oIResource::RegisterResourceFileExtensions(meta, oCTStrLiteral<char>("*.cmap"));
	g_oCCubeMapTextureLibrary.m_eHardwareContext = EHardwareRessourceContext::Graphics;
}

oCCubeMapTexture::~oCCubeMapTexture()
{
	for (oCTResourcePtr<oCTexture>& face : m_apFaces)
		face.Clear();
}

oCTResourcePtr<oCCubeMapTexture> oCCubeMapTexture::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oCCubeMapTextureLibrary.Request(ref, request);
}

void oCCubeMapTexture::SetFace(unsigned face, oCTResourcePtr<oCTexture> const& texture)
{
	// A face index out of range is ignored.
	if (face < c_uFaceCount)
		m_apFaces[face] = texture;
}

// Accepts only relative paths that cannot climb out of their folder. "sky/front.png" passes; an
// empty path, a leading slash or backslash, an absolute path and "a/../b.png" are refused.
bool oCCubeMapTexture::IsFacePathAllowed(oCTStr<char> const& path)
{
	if (path.IsEmpty() || path.GetPtr()[0] == '/' || path.GetPtr()[0] == '\\' || oFilePath::IsAbsolute(path))
		return false;
	// No ".." component, whichever separator.
	char const* p = path.GetPtr();
	uint32_t const n = path.GetLength();
	for (uint32_t start = 0; start <= n;)
	{
		uint32_t end = start;
		while (end < n && p[end] != '/' && p[end] != '\\')
			++end;
		// Only a component of exactly two dots is refused, so a name such as "..x" passes. The
		// length test comes first and keeps the two reads inside the path.
		if (end - start == 2 && p[start] == '.' && p[start + 1] == '.')
			return false;
		start = end + 1;
	}
	return true;
}

// Reads the face paths from the "Maps" section, keys "Map0", "Map1" and so on, and requests each
// face from the cube map's own archive. A missing key or a refused path ends the load with false;
// faces assigned before that stay.
bool oCCubeMapTexture::LoadFromEntry()
{
	oCArchiveEntry const& entry = GetArchiveEntry();
	oCConfigFile file;
	if (entry.GetSourcePath().IsEmpty() || !file.Open(entry.GetSourcePath()))
		return false;
	oCTString<char> const folder = oFilePath::GetDirectory(entry.GetPath());
	for (unsigned i = 0; i < c_uFaceCount; ++i)
	{
		oCTString<char> key;
		key.AddPrint("Map%u", i);
		oCTString<char> value;
		if (!file.ReadString(oCTStrLiteral<char>("Maps"), key, value))
			return false;
		// The check is on the raw value, before the folder is put in front, because a leading
		// slash or an absolute path would no longer show afterwards.
		if (!IsFacePathAllowed(value))
		{
			oReportError("Texture", "'%s': face path '%s' leaves its archive", entry.GetPath().GetPtr(), value.GetPtr());
			return false;
		}
		oCTString<char> path(folder);
		path += value;
		m_apFaces[i] = oCTexture::Request(oCResourceRef(GetArchiveId(), path), oCRscRequest(c_uFaceRequest));
	}
	return true;
}

// Stores a reference per face, not pixels. A null face is written as an empty reference, which
// keeps the number of entries fixed, and reading an empty one clears the face.
bool oCCubeMapTexture::Serialize(oISerializer& s)
{
	if (!oIResource::Serialize(s))
		return false;
	for (oCTResourcePtr<oCTexture>& face : m_apFaces)
	{
		oCResourceRef ref;
		if (s.IsSaving() && face.Get())
			ref = face->ComputeResourceRef();
		if (!ref.Serialize(s, ""))
			return false;
		if (s.IsSaving())
			continue;
		if (ref.IsEmpty())
			face.Clear();
		else
			face = oCTexture::Request(ref, oCRscRequest(c_uFaceRequest));
	}
	return true;
}

bool oCCubeMapTexture::Install()
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	return module && module->InstallCubeMapTexture(*this);
}

bool oCCubeMapTexture::Uninstall()
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	return !module || module->UninstallCubeMapTexture(*this);
}

// Nothing is read from disk here, since the pixels belong to the face textures, which have a
// reinstall of their own.
bool oCCubeMapTexture::ReinstallAfterHardwareContextRestored()
{
	if (!InstallResource())
		return false;
	return oIResource::ReinstallAfterHardwareContextRestored();
}

void oCCubeMapTexture::Unload()
{
	for (oCTResourcePtr<oCTexture>& face : m_apFaces)
		face.Clear();
	oIResource::Unload();
}

oREGISTER_CLASS(oCCubeMapTexture)

// The presets are the request words stored files and callers use.
static_assert(oCTexture::RqUi == 0x2A1 && oCTexture::RqUiStretch == 0x81 && oCTexture::RqFont == 0x2A1);
