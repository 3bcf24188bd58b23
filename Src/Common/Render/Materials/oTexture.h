#pragma once
// The texture resources: oCTexture, a 2D texture with its pixel format, size,
// level-0 pixel block (kept in RAM while needed), stored mip levels and the
// sampling settings the back end applies when it uploads; and
// oCCubeMapTexture, six face textures named by a "*.cmap" file. Both are
// served by their libraries and installed through the render module.
//
// A cooked texture is read by Serialize, installed, and then drops its RAM
// copy unless its request kept it (bit 0x4). A texture made in code starts
// without a size and is filled under Lock; Unlock re-uploads what the lock
// flags name when it is installed:
//
//     oCTResourcePtr<oCTexture> t = oCTexture::RequestEmpty(oCUInt2(64, 64), oCTexture::RqUi);
//     t->Lock();
//     t->SetAllPixels(oColors::White);          // allocates w × h × 4 bytes
//     t->Blit(*icon, oCUInt2(8, 8));           // clipped to the texture
//     t->Unlock();                              // uploads when installed
//
// A load refuses what an upload could not read safely: a pixel format past
// the table, a non-empty level-0 block smaller than its whole blocks
// (⌈w/bw⌉·⌈h/bh⌉), a stored mip smaller than its level, and any block larger
// than the bytes left in the file. The pixel operations (CopyTo, Desaturate,
// SetPixelsColor, SetAllPixels, Blit) treat the block as RGBA8 and touch only
// the pixels the block holds.

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Render/Materials/oPixelFormat.h"
#include "Resource/oLibrary.h"
#include "Resource/oResource.h"

struct oSTextureAlphaBlendMode
{
	// Stored and persisted, 0 to 2. Mode 2 marks a texture whose alpha the
	// cooking split into a lower half as grey (colour above, alpha below):
	// the 2D module draws it with its split-alpha program.
	enum Type : unsigned
	{
		Mode0 = 0,
		Mode1 = 1,
		Mode2 = 2,
		SplitAlphaChannelY = Mode2,
	};
};

struct oSTextureFilterMode
{
	enum Type : unsigned
	{
		Default = 0, // the back end's choice
		Trilinear = 1,
		Linear = 2,
		Nearest = 3,
	};
};

struct oSTextureUvClampMode
{
	enum Type : unsigned
	{
		Repeat = 0,
		ClampToEdge = 1,
		ClampToWhiteBorder = 2,
		ClampToTransparentBorder = 3,
	};
};

// The material roles a texture can play (editor labels only).
struct oSTexturePbrUsage
{
	enum Type : unsigned
	{
		Albedo = 0,
		Specular,
		Normal,
		Glossiness,
		Emissive,
		AmbientOcclusion,
		Height,
		Count
	};
	// Empty past the list.
	static oCTStr<char> GetLabel(unsigned index);
};

// One stored mip level: a block the record owns. A copy gets its own block.
class oCTextureMip : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCTextureMip, oISerializable, 0xCAA6)
public:
	oCTextureMip() = default;
	explicit oCTextureMip(uint32_t size);
	// Adopts a block allocated with the basic memory manager.
	oCTextureMip(void* data, uint32_t size) : m_pData(data), m_uSize(size) {}
	oCTextureMip(oCTextureMip const& other);
	oCTextureMip& operator=(oCTextureMip const& other);
	oCTextureMip(oCTextureMip&& other) noexcept : oISerializable(other), m_pData(other.m_pData), m_uSize(other.m_uSize)
	{
		other.m_pData = nullptr, other.m_uSize = 0;
	}
	oCTextureMip& operator=(oCTextureMip&& other) noexcept;
	~oCTextureMip() override;

	// u32 size, then the bytes as "LockedData"; a size beyond what the file
	// holds fails before anything is allocated.
	bool Serialize(oISerializer& s) override;
	void Free();

	void* m_pData = nullptr;
	uint32_t m_uSize = 0;
	// The most a read accepts (the texture sets it from the level's size);
	// not stored.
	uint32_t m_uReadLimit = 0xFFFFFFFFu;
};

class oCTexture : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCTexture, oIResource, 0x16F6)
public:
	// Request bits a texture reads from the request it was loaded with.
	static constexpr unsigned c_uRqKeepRamCopy = oCRscRequest::KeepRamData;
	static constexpr unsigned c_uRqNoMips = oCRscRequest::ClassBit0;
	static constexpr unsigned c_uRqMaxAnisotropy = oCRscRequest::ClassBit1;
	static constexpr unsigned c_uRqClamp = oCRscRequest::ClassBit2;
	// Bits no texture reads here, kept in the words of the presets and of
	// the callers so that their requests stay the ones they were.
	static constexpr unsigned c_uRqUnread100 = oCRscRequest::ClassBit3;
	static constexpr unsigned c_uRqUnread200 = oCRscRequest::ClassBit4;
	// Request presets: all clamp to edge; RqUi and RqFont refuse mips.
	static constexpr unsigned RqUi = oCRscRequest::InstallNow | c_uRqNoMips | c_uRqClamp | c_uRqUnread200; // 0x2A1
	static constexpr unsigned RqUiStretch = oCRscRequest::InstallNow | c_uRqClamp;                         // 0x81
	static constexpr unsigned RqFont = RqUi;
	// Lock flags: what changed since Lock.
	enum ELockFlag : unsigned
	{
		LockSize = 0x1,
		LockPixels = 0x2,
		LockAlphaBlendMode = 0x4,
		LockPixelFormat = 0x8,
		LockUvClampMode = 0x10,
		LockGenerateMips = 0x20,
		LockFilterModes = 0x40,
	};
	// Kinds: an ordinary texture, a render target's colour or depth texture.
	enum EKind : unsigned
	{
		KindTexture = 0,
		KindRtColor = 1,
		KindRtDepth = 2,
	};
	static constexpr uint32_t c_uNoSize = 0xFFFFFFFFu;
	static constexpr unsigned c_uAstcMipHeaderSize = 16;

	oCTexture() = default;
	~oCTexture() override;

	static oCTResourcePtr<oCTexture> Request(oCResourceRef const& ref, oCRscRequest const& request);
	// A new dynamic texture, sized under a lock.
	static oCTResourcePtr<oCTexture> RequestEmpty(oCUInt2 const& size, oCRscRequest const& request);
	// Empty when the path names no resource.
	static oCTResourcePtr<oCTexture> RequestFromFilePath(oCTStr<char> const& path, oCRscRequest const& request);
	// A reference as text: "RT color" or "RT depth" for a render target's
	// textures, else the texture's path id; "<null rsc ptr>" for none.
	static oCTString<char> FormatRef(oCTResourcePtr<oCTexture> const& texture);

	uint32_t GetWidth() const { return m_uWidth; }
	uint32_t GetHeight() const { return m_uHeight; }
	oCUInt2 GetSize() const { return oCUInt2(m_uWidth, m_uHeight); }
	bool HasSize() const { return m_uWidth != c_uNoSize && m_uHeight != c_uNoSize; }
	float GetAspectRatio() const { return m_afSize[0] * (1.f / m_afSize[1]); }
	float GetDimensionsRatio() const { return m_afSize[0] / m_afSize[1]; }
	// Width, height and their reciprocals.
	float const* GetFloatSizeAndInverse() const { return m_afSize; }

	void SetDimensions(oCUInt2 const& size);
	void SetDimensions(oCInt2 const& size) { SetDimensions(oCUInt2(size)); }
	void _SetDimensions(oCUInt2 const& size);
	void SetUvClampMode(oSTextureUvClampMode::Type mode);
	void SetFilterMode(oSTextureFilterMode::Type minification, oSTextureFilterMode::Type magnification);
	void SetRtFlagGenerateMips(bool generate);
	void SetAlphaBlendMode(oSTextureAlphaBlendMode::Type mode);
	void SetPixelFormat(oSTexturePixelFormat::Type format);
	void SetSRGB(bool sRGB) { m_bSRGB = sRGB; }
	void SetNoMips(bool noMips) { m_bNoMips = noMips; }
	void SetForceClamp(bool force) { m_bForceClamp = force; }
	void SetKind(EKind kind) { m_uKind = kind; }

	oSTextureUvClampMode::Type GetUvClampMode() const { return m_eUvClampMode; }
	oSTextureFilterMode::Type GetMinFilter() const { return m_eMinFilter; }
	oSTextureFilterMode::Type GetMagFilter() const { return m_eMagFilter; }
	oSTextureAlphaBlendMode::Type GetAlphaBlendMode() const { return m_eAlphaBlendMode; }
	bool HasSplitAlphaChannelY() const { return m_eAlphaBlendMode == oSTextureAlphaBlendMode::SplitAlphaChannelY; }
	oSTexturePixelFormat::Type GetPixelFormat() const { return m_ePixelFormat; }
	bool GetRtFlagGenerateMips() const { return m_bGenerateMips; }
	bool IsSRGB() const { return m_bSRGB; }
	bool GetNoMips() const { return m_bNoMips; }
	bool GetForceClamp() const { return m_bForceClamp; }
	EKind GetKind() const { return EKind(m_uKind); }
	unsigned GetLockFlags() const { return m_uLockFlags; }

	// The level-0 block (may be null) and its byte size.
	void* GetRawPixels(unsigned bitsPerPixel = 32) const { return m_pLockedPixels; }
	uint64_t GetLockedSize() const { return m_u64LockedSize; }
	bool OwnsPixels() const { return m_bOwnsPixels; }
	// GetOrAllocPixelsRawSize(bytesPerPixel × width × height, max(bytesPerPixel, alignment)).
	void* GetOrAllocPixelsRaw(unsigned bytesPerPixel, unsigned alignment);
	// The held block when it has at least size bytes; otherwise a new owned
	// block of size bytes (the smaller one freed). Sets lock flag 2. Null
	// when the block cannot be allocated.
	void* GetOrAllocPixelsRawSize(uint64_t size, unsigned alignment);
	void FreeLockedPixels();
	// Stores a block without changing ownership.
	void _SetLockedPixels(void* pixels, uint64_t size);
	oCTVector<oCTextureMip> const& GetMips() const { return m_aMips; }
	oCTVector<oCTextureMip>& GrabMips() { return m_aMips; }

	// The pixel operations (RGBA8).
	void CopyTo(oCTexture& destination) const;
	void CopyTo(oCTResourcePtr<oCTexture> const& destination) const;
	void Desaturate();
	void SetPixelsColor(oCColor const& colour);
	void SetAllPixels(oCColor const& colour);
	// Copies the source at position, clipped to this texture.
	void Blit(oCTexture const& source, oCUInt2 const& position);
	void Blit(oCTResourcePtr<oCTexture> const& source, oCUInt2 const& position);
	bool RetreiveFromVideoMemory();

	uint32_t GetVideoMemorySize() const;
	bool _GetInstanciateMips() const;
	oSTextureUvClampMode::Type _GetUvClampModeForInstall() const;

	// Written by the back end.
	void _SetMipsInstantiated(bool mips) { m_bMipsInstantiated = mips; }
	bool GetMipsInstantiated() const { return m_bMipsInstantiated; }
	void _SetAppliedAnisotropy(float anisotropy) { m_fAppliedAnisotropy = anisotropy; }
	float GetAppliedAnisotropy() const { return m_fAppliedAnisotropy; }

	// --- resource ---------------------------------------------------------------------------
	void Lock() override;
	void InvalidateAllLockFlags() override { m_uLockFlags = 0xFFFFFFFFu; }
	void ClearSpecificLockFlags(unsigned mask) override { m_uLockFlags &= ~mask; }
	void Unlock() override;
	bool Install() override;
	bool Uninstall() override;
	bool ReinstallAfterHardwareContextRestored() override;
	bool LoadFromEntry() override { return false; }
	bool UsesCooking() const override { return true; }
	// Reads into a texture of its own and takes its content on success: a
	// failed read leaves this texture (and its library's hold on it) as it was.
	bool LoadFromCooking(oCTStr<char> const& path) override;
	void FreeRamData() override;
	void LoadDefault() override;
	void Unload() override;
	void EstimateMemorySize(unsigned long& ram, unsigned long& vram) const override;
	oCTString<char> DumpInfo() const override;
	bool Serialize(oISerializer& s) override;

private:
	void _SetSizeFields(uint32_t width, uint32_t height);
	void _SwapContent(oCTexture& other);
	uint64_t _GetLevelReadLimit(unsigned level) const;
	bool _ReadChecks() const;
	template <class F>
	void _ForEachHeldPixel(F&& f);

	uint32_t m_uKind = KindTexture;
	oCTVector<oCTextureMip> m_aMips;
	unsigned m_uLockFlags = 0;
	void* m_pLockedPixels = nullptr;
	uint64_t m_u64LockedSize = 0;
	oSTextureAlphaBlendMode::Type m_eAlphaBlendMode = oSTextureAlphaBlendMode::Mode0;
	oSTexturePixelFormat::Type m_ePixelFormat = oSTexturePixelFormat::RGBA8;
	oSTextureFilterMode::Type m_eMinFilter = oSTextureFilterMode::Default;
	oSTextureFilterMode::Type m_eMagFilter = oSTextureFilterMode::Default;
	uint32_t m_uReserved = 0;
	uint32_t m_uWidth = c_uNoSize;
	uint32_t m_uHeight = c_uNoSize;
	float m_afSize[4] = {0.f, 0.f, 0.f, 0.f};
	oSTextureUvClampMode::Type m_eUvClampMode = oSTextureUvClampMode::Repeat;
	float m_fLodMin = -1000.f;
	float m_fLodMax = 1000.f;
	float m_fLodBias = 0.f;
	bool m_bGenerateMips = true;
	bool m_bMipsInstantiated = false;
	bool m_bSRGB = false;
	bool m_bOwnsPixels = true;
	bool m_bNoMips = false;
	bool m_bForceClamp = false;
	float m_fAppliedAnisotropy = 1.f;
};

// Six face textures uploaded as one cube map, faces +X, −X, +Y, −Y, +Z, −Z.
// A "*.cmap" file names them: section "Maps", keys Map0 to Map5, each a
// texture path relative to the file's folder in the same archive. Those paths
// are data: one that is absolute or climbs with ".." is refused.
class oCCubeMapTexture : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCCubeMapTexture, oIResource, 0xCB8F782)
public:
	static constexpr unsigned c_uFaceCount = 6;
	static constexpr unsigned c_uFaceRequest = oCTexture::c_uRqKeepRamCopy;

	oCCubeMapTexture() = default;
	~oCCubeMapTexture() override;

	static oCTResourcePtr<oCCubeMapTexture> Request(oCResourceRef const& ref, oCRscRequest const& request);

	oCTexture* GetFace(unsigned face) const { return face < c_uFaceCount ? m_apFaces[face].Get() : nullptr; }
	void SetFace(unsigned face, oCTResourcePtr<oCTexture> const& texture);
	// Whether a ".cmap" value may name a face: relative, without "..".
	static bool IsFacePathAllowed(oCTStr<char> const& path);

	bool LoadFromEntry() override;
	bool Serialize(oISerializer& s) override;
	bool Install() override;
	bool Uninstall() override;
	bool ReinstallAfterHardwareContextRestored() override;
	void LoadDefault() override {}
	void Unload() override;
	bool UsesCooking() const override { return true; }

private:
	oCTResourcePtr<oCTexture> m_apFaces[c_uFaceCount];
};

extern oCTLibrary<oCTexture> g_oTextureLibrary;
extern oCTLibrary<oCCubeMapTexture> g_oCCubeMapTextureLibrary;
