#pragma once
// oCImage: an owned 2D buffer of RGBA8 pixels (oCColor4u, row 0 first, no row
// padding) with resizing, halving, bilinear sampling, flipping and two
// whole-image tests. The free functions of oImage do the same work on plain
// 2D buffer views, and three small readers look into BMP, TGA and PNG files
// for their gamma only: no image file is decoded at run time (textures
// arrive cooked), so LoadFromFile fills the file information and fails.
//
//     oCImage image;
//     image.SetSize(oCUInt2(64, 32));              // contents undefined
//     ... fill image.GetPixels() ...
//     oCImage half;
//     half.ResizeFrom(image, oCUInt2(32, 16));     // the 2×2 halving path
//     oCColor4u c = image.GetPixelBilinear(3.5f, 0.f);
//
// Sampling clamps: an image one pixel wide or high samples its single column
// or row, and an empty image samples transparent black. The readers never
// read past what they were given and answer false on a short or bad file,
// true with nothing written when the file is valid but declares no gamma.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oInterval.h"
#include "Math/Vectors/oVec.h"

class oIMemoryManager;
class oCMutex;

// A 2D view: width × height elements, row-major, no padding.
template <class T>
struct oCTBuffer2
{
	T* m_pData = nullptr;
	uint32_t m_uWidth = 0;
	uint32_t m_uHeight = 0;

	oCTBuffer2() = default;
	oCTBuffer2(T* data, uint32_t width, uint32_t height) : m_pData(data), m_uWidth(width), m_uHeight(height) {}
	// A view of U as a view of const U.
	template <class U, class = std::enable_if_t<std::is_same_v<T, U const>>>
	oCTBuffer2(oCTBuffer2<U> const& o) : m_pData(o.m_pData), m_uWidth(o.m_uWidth), m_uHeight(o.m_uHeight)
	{
	}
	T* GetData() const { return m_pData; }
	uint32_t GetWidth() const { return m_uWidth; }
	uint32_t GetHeight() const { return m_uHeight; }
	oCUInt2 GetSize() const { return oCUInt2(m_uWidth, m_uHeight); }
	uint64_t GetCount() const { return uint64_t(m_uWidth) * m_uHeight; }
	bool IsEmpty() const { return m_uWidth == 0 || m_uHeight == 0; }
	T& At(uint32_t x, uint32_t y) const { return m_pData[uint64_t(y) * m_uWidth + x]; }
};

struct oSImageFileFormat
{
	enum Type : unsigned
	{
		Bmp = 0,
		Png,
		Tga,
		Unknown,
	};
};

// What LoadFromFile learns of a file; only the sRGB state is written: true
// for a declared gamma of exactly 2.2, false for another one.
struct oSImageFileInfo
{
	oCTriBool m_oSRGB;
};

class oCImage
{
public:
	oCImage();
	explicit oCImage(oIMemoryManager& memory);
	// Adopts the view's block as its own (frees it later through memory).
	oCImage(oCTBuffer2<oCColor4u> const& pixels, oIMemoryManager& memory);
	~oCImage();
	oCImage(oCImage const&) = delete;
	oCImage& operator=(oCImage const&) = delete;

	void Clear();
	// Frees the block and allocates one of the new size; contents undefined.
	void SetSize(oCUInt2 const& size);
	// Hands the block to the caller and leaves the image empty.
	oCTBuffer2<oCColor4u> StealPixels();
	void CopyFrom(oCImage const& source);
	void ResizeFrom(oCImage const& source, oCUInt2 const& size);
	void SelfResize(oCUInt2 const& size);

	oCColor4u GetPixelBilinear(float x, float y) const;
	bool HasAllPixelsOpaque() const;
	bool HasAllPixelsGrey() const;

	// Fills info's sRGB state from a ".bmp", ".png" or ".tga" file; always false.
	bool LoadFromFile(oCTStr<char> const& path, oSImageFileInfo* info);
	// Nothing is decoded here: false.
	bool LoadFromMemory(void const* bytes, oSImageFileFormat::Type format, oSImageFileInfo* info);
	bool SaveToFile(oCTStr<char> const&) const { return false; }
	// The file a screenshot of that name would go to; an empty name numbers it
	// in the executable's folder. Nothing is captured.
	static oCTString<char> TakeScreenShot(oCTStr<char> const& name);

	oCTBuffer2<oCColor4u> const& GetPixels() const { return m_oPixels; }
	oCColor4u* GetData() const { return m_oPixels.m_pData; }
	uint32_t GetWidth() const { return m_oPixels.m_uWidth; }
	uint32_t GetHeight() const { return m_oPixels.m_uHeight; }
	oCUInt2 GetSize() const { return m_oPixels.GetSize(); }
	oCColor4u& At(uint32_t x, uint32_t y) const { return m_oPixels.At(x, y); }

private:
	oCTBuffer2<oCColor4u> m_oPixels;
	oIMemoryManager* m_pMemoryManager;
};

// Guards the screenshot name and the memory loader.
extern oCMutex g_oImageMutex;

namespace oImage
{
	// Into destination's size: the halving path when it is the integer half
	// of the source, otherwise the bilinear sample at (x·W/w, y·H/h).
	void Resize(oCTBuffer2<oCColor4u const> const& source, oCTBuffer2<oCColor4u> const& destination);
	// Each destination pixel the mean of its 2×2 source block, with the
	// corrections of an odd last column and row; a destination larger than
	// the source's half reads clamped source pixels.
	void DownScaleHalf(oCTBuffer2<oCColor4u const> const& source, oCTBuffer2<oCColor4u> const& destination);
	oCColor4u GetPixelBilinear(oCTBuffer2<oCColor4u const> const& pixels, float x, float y);
	void FlipUpsideDown(oCTBuffer2<oCColor4u> const& pixels);

	// Gamma information of a file; false when it cannot be opened or read.
	// Null outputs are allowed; an output is written only when found.
	bool GetBmpFileInfo(oCTStr<char> const& path, oCTriBool* sRGB, float* gamma);
	bool GetTgaFileInfo(oCTStr<char> const& path, oCTriBool* sRGB, float* gamma);
	bool GetPngFileInfo(oCTStr<char> const& path, oCTriBool* sRGB, float* gamma);
	// The same readers over bytes in memory.
	bool GetBmpInfoFromMemory(uint8_t const* bytes, size_t size, oCTriBool* sRGB, float* gamma);
	bool GetTgaInfoFromMemory(uint8_t const* bytes, size_t size, oCTriBool* sRGB, float* gamma);
	bool GetPngInfoFromMemory(uint8_t const* bytes, size_t size, oCTriBool* sRGB, float* gamma);
} // namespace oImage

// Bilinear sample at pixel position (x, y) of a size.x × size.y image whose
// pixels are step elements apart.
oCColor4u oImgGetValueAtLocalPos(oCColor4u const* pixels, unsigned step, oCUInt2 const& size, oCVec2 const& position);
// The four indexed samples blended by the weights (u, v).
oCColor4u oImgMix4(oCColor4u const* pixels, unsigned const (&index)[4], oCVec2 const& weights);
unsigned char oImgMix4(unsigned char const* bytes, unsigned const (&index)[4], oCVec2 const& weights);
