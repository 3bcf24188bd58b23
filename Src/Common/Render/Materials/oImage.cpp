/*
 * Owns blocks of RGBA8 pixels, samples and rescales them, and looks up the gamma that BMP, TGA and
 * PNG data declare. The image methods handle allocation through their memory manager and pass a
 * view of the block to the free functions, which do the pixel work. Bilinear sampling first turns
 * each coordinate into two indices inside the image and a weight, then blends four pixels. Each
 * gamma reader parses through an abstract byte source, so one parser per format serves both files
 * and memory, and it expects a source still at its beginning. The pixel methods take no lock, so
 * threads sharing an image must order their calls themselves; the screenshot counter changes under
 * g_oImageMutex.
 */
#include "Render/Materials/oImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "Files/oFileOpen.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Kernel/Runtime/oMutex.h"
#include "Kernel/Platform/oPlatform.h"

oCMutex g_oImageMutex;

namespace
{
	// Counts the screenshots that were given no name; read and written while g_oImageMutex is
	// held.
	unsigned g_uImgCount = 0;

	// Start-up hook of the image functions; they need nothing set up.
	void _oInitTermImage(bool) {}
	oCGlobalFunction g_oInitTermImage(&_oInitTermImage, oStartup::c_uImages, "_oInitTermImage");

	// One axis of a bilinear sample: the left (or upper) index, the right one
	// and the weight of the right one. One pixel: that pixel twice.
	inline void oImgAxis(float p, uint32_t n, uint32_t& i0, uint32_t& i1, float& f)
	{
		// With one pixel there is no right neighbour, and i0 + 1 would index past the end. Callers
		// must turn away n = 0 themselves, since index 0 is returned for it too.
		if (n < 2)
		{
			i0 = i1 = 0;
			f = 0.f;
			return;
		}
		// Negative positions clamp to the first pixel here. Converting one of them, or a NaN, to
		// uint32_t in the last branch would be undefined.
		if (!(p > 0.f)) // NaN too
		{
			i0 = 0;
			f = 0.f;
		}
		else if (p >= float(n - 1))
		{
			// The last pixel is expressed as the right one of the final pair with full weight, so
			// that i1 stays below n: n = 4 and p = 3 give indices 2 and 3 with weight 1.
			i0 = n - 2;
			f = 1.f;
		}
		else
		{
			// For n = 4 and p = 2.25 this gives i0 = 2, i1 = 3 and f = 0.25.
			float const fl = std::floor(p);
			i0 = uint32_t(fl);
			f = p - fl;
		}
		i1 = i0 + 1;
	}

	// oCColor4u::Lerp4 with weights (0.5, 0.5), channel by channel, done with
	// the same float operations so that the result is identical.
	inline uint8_t oImgMean4(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
	{
		float const fa = float(a) * c_fColorInv255, fb = float(b) * c_fColorInv255;
		float const fc = float(c) * c_fColorInv255, fd = float(d) * c_fColorInv255;
		return oColorFloatToByte((fa * 0.5f + fb * 0.5f) * 0.5f + (fc * 0.5f + fd * 0.5f) * 0.5f);
	}
	inline oCColor4u oImgMean4(oCColor4u const& a, oCColor4u const& b, oCColor4u const& c, oCColor4u const& d)
	{
		return oCColor4u(oImgMean4(a.m_uR, b.m_uR, c.m_uR, d.m_uR), oImgMean4(a.m_uG, b.m_uG, c.m_uG, d.m_uG),
			oImgMean4(a.m_uB, b.m_uB, c.m_uB, d.m_uB), oImgMean4(a.m_uA, b.m_uA, c.m_uA, d.m_uA));
	}

	// --- gamma readers ---------------------------------------------------------------------

	// Where a reader takes its bytes from: a file or a block in memory. A seek
	// past the end of a block fails; a file seeks there and fails the read.
	class oIImageByteSource
	{
	public:
		virtual ~oIImageByteSource() = default;
		virtual bool GetSize(uint64_t& size) = 0;
		virtual bool Seek(uint64_t position) = 0;
		virtual bool Read(void* out, size_t size) = 0;
	};

	class oCImageMemorySource : public oIImageByteSource
	{
	public:
		// A null block counts as empty whatever size comes with it, so the first read of a reader
		// fails instead of following the pointer.
		oCImageMemorySource(uint8_t const* bytes, size_t size) : m_pBytes(bytes), m_uSize(bytes ? size : 0) {}
		bool GetSize(uint64_t& size) override
		{
			size = m_uSize;
			return true;
		}
		bool Seek(uint64_t position) override
		{
			if (position > m_uSize)
				return false;
			m_uPosition = position;
			return true;
		}
		bool Read(void* out, size_t size) override
		{
			// Seek and Read keep m_uPosition at or below m_uSize, so this subtraction cannot wrap,
			// while position + size could. A refused read copies nothing and leaves the position
			// where it was.
			if (size > m_uSize - m_uPosition)
				return false;
			std::memcpy(out, m_pBytes + m_uPosition, size);
			m_uPosition += size;
			return true;
		}

	private:
		uint8_t const* m_pBytes;
		uint64_t m_uSize;
		uint64_t m_uPosition = 0;
	};

	class oCImageFileSource : public oIImageByteSource
	{
	public:
		// Borrows the handle: opening and closing it stay with oImgReadFileInfo.
		explicit oCImageFileSource(oFileHandle handle) : m_hFile(handle) {}
		bool GetSize(uint64_t& size) override { return oFile::GetFileSize(m_hFile, size); }
		bool Seek(uint64_t position) override { return oFile::SeekFileToPosition(m_hFile, position); }
		bool Read(void* out, size_t size) override { return oFile::ReadFile(m_hFile, out, size); }

	private:
		oFileHandle m_hFile;
	};

	// Built byte by byte, so neither the alignment of p nor the byte order of the machine matters.
	// Each byte is widened first, because shifting a promoted int left by 24 could reach its sign
	// bit.
	inline uint32_t oImgLe32(uint8_t const* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
	inline uint32_t oImgLe16(uint8_t const* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
	inline uint32_t oImgBe32(uint8_t const* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]); }

	inline void oImgSetInfo(oCTriBool* sRGB, float* gamma, bool isSRGB, float value)
	{
		if (sRGB)
			*sRGB = oCTriBool(isSRGB);
		if (gamma)
			*gamma = value;
	}

	// 16.16 fixed point: integer part in the high 16 bits.
	inline float oGetFloatFromFixed16_16(uint32_t v) { return float(v >> 16) + float(v & 0xFFFFu) / 65536.f; }

	bool _oImageReadBmpFileInfo(oIImageByteSource& in, oCTriBool* sRGB, float* gamma)
	{
		uint64_t size = 0;
		uint8_t header[14];
		if (!in.GetSize(size) || !in.Read(header, sizeof(header)) || header[0] != 'B' || header[1] != 'M')
			return false;
		// A DIB header starts with its own size, which tells its versions apart. 108 and 124
		// differ only in bit 16, so or-ing that bit in lets one comparison accept both and nothing
		// else.
		uint8_t dibSize[4];
		if (!in.Read(dibSize, sizeof(dibSize)))
			return false;
		// Only the 108-byte V4 and 124-byte V5 headers carry gamma.
		if ((oImgLe32(dibSize) | 16u) != 124u)
			return true;
		uint8_t dib[104]; // DIB-header offsets 4 to 107
		if (!in.Read(dib, sizeof(dib)))
			return false;
		// The three gamma fields sit at header offsets 96, 100 and 104; the array starts at offset
		// 4, hence the - 4. Channels that disagree cannot be given as one value, so the outputs
		// then stay untouched and the answer is still true.
		float const r = oGetFloatFromFixed16_16(oImgLe32(dib + 96 - 4));
		float const g = oGetFloatFromFixed16_16(oImgLe32(dib + 100 - 4));
		float const b = oGetFloatFromFixed16_16(oImgLe32(dib + 104 - 4));
		if (r == g && g == b)
			oImgSetInfo(sRGB, gamma, r == 2.2f, r);
		return true;
	}

	bool _oImageReadTgaFileInfo(oIImageByteSource& in, oCTriBool* sRGB, float* gamma)
	{
		uint64_t size = 0;
		// 44 bytes are the 18-byte TGA header plus the 26-byte footer. The check also keeps size -
		// 26 from wrapping.
		if (!in.GetSize(size) || size < 44)
			return false;
		uint8_t footer[26];
		if (!in.Seek(size - 26) || !in.Read(footer, sizeof(footer)))
			return false;
		// The signature follows two 4-byte offsets in the footer. A TGA file without this footer
		// is answered with false, not as a file lacking gamma.
		if (std::memcmp(footer + 8, "TRUEVISION-XFILE", 16) != 0 || footer[24] != '.' || footer[25] != 0)
			return false;
		uint32_t const extension = oImgLe32(footer);
		if (extension == 0)
			return true;
		uint8_t area[496];
		if (!in.Seek(extension) || !in.Read(area, sizeof(area)))
			return false;
		// Gamma is stored as a ratio of two 16-bit numbers: 22 over 10 gives 2.2 and so sRGB. A
		// zero denominator is read as gamma 1 to avoid the division.
		uint32_t const numerator = oImgLe16(area + 478), denominator = oImgLe16(area + 480);
		float const value = denominator ? float(numerator) / float(denominator) : 1.f;
		oImgSetInfo(sRGB, gamma, value == 2.2f, value);
		return true;
	}

	bool _oImageReadPngFileInfo(oIImageByteSource& in, oCTriBool* sRGB, float* gamma)
	{
		static uint8_t const c_auSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
		uint64_t size = 0;
		uint8_t signature[8];
		if (!in.GetSize(size) || !in.Read(signature, sizeof(signature)) || std::memcmp(signature, c_auSignature, 8) != 0)
			return false;
		if (size < 9)
			return true;
		// 64-bit offsets: a stored length cannot wrap the walk back.
		uint64_t offset = 8;
		for (;;)
		{
			// At the top of each turn the source stands at offset, the start of a chunk: 4 bytes
			// of length, then 4 of type. The first sRGB or gAMA chunk met ends the walk, so the
			// order in the file decides when both are present.
			uint8_t head[8];
			if (!in.Read(head, sizeof(head)))
				return false;
			if (std::memcmp(head + 4, "sRGB", 4) == 0)
			{
				oImgSetInfo(sRGB, gamma, true, 2.2f);
				return true;
			}
			if (std::memcmp(head + 4, "gAMA", 4) == 0)
			{
				uint8_t value[4];
				if (!in.Read(value, sizeof(value)))
					return false;
				// The chunk holds the gamma times 100000, and 1 / 2.2 rounds to 45455 in that
				// form; just this value counts as sRGB.
				uint32_t const stored = oImgBe32(value);
				oImgSetInfo(sRGB, gamma, stored == 45455u, float(stored) * 0.00001f);
				return true;
			}
			uint32_t const length = oImgBe32(head);
			if (length > 0x7FFFFFFFu) // the format's own limit
				return false;
			// Length, type and checksum take 4 bytes each, hence 12 on top of the data. The
			// 13-byte header chunk at offset 8 leads to offset 33. Chunk data is skipped unread,
			// and arriving at the end of the file means no gamma was declared.
			offset += uint64_t(length) + 12;
			if (offset >= size)
				return true;
			if (!in.Seek(offset))
				return false;
		}
	}

	typedef bool (*oTImageInfoReader)(oIImageByteSource&, oCTriBool*, float*);

	bool oImgReadFileInfo(oCTStr<char> const& path, oTImageInfoReader reader, oCTriBool* sRGB, float* gamma)
	{
		oFileHandle handle = nullptr;
		if (!oFile::OpenFile(handle, path.GetPtr(), oCFileOpen::BinaryReadExisting))
			return false;
		oCImageFileSource source(handle);
		// The result is kept in a variable so that the handle is closed whether the reader
		// succeeds or fails.
		bool const ok = reader(source, sRGB, gamma);
		oFile::CloseFile(handle);
		return ok;
	}

	// The extension must be given in lower case and be four characters long with its dot, since
	// only the path's letters are folded and exactly four are compared.
	bool oImgEndsWith(oCTStr<char> const& path, char const* extension)
	{
		uint32_t const n = path.GetLength();
		if (n < 4)
			return false;
		char const* end = path.GetPtr() + n - 4;
		for (unsigned i = 0; i < 4; ++i)
		{
			char c = end[i];
			if (c >= 'A' && c <= 'Z')
				c = char(c - 'A' + 'a');
			if (c != extension[i])
				return false;
		}
		return true;
	}
} // namespace

// --- oCImage ----------------------------------------------------------------------------------

oCImage::oCImage() : m_pMemoryManager(&oIMemoryManager::GetBasic()) {}

oCImage::oCImage(oIMemoryManager& memory) : m_pMemoryManager(&memory) {}

// The block must come from this same manager and hold width × height × 4 bytes, because Clear
// hands it back with that size. The manager must outlive the image.
oCImage::oCImage(oCTBuffer2<oCColor4u> const& pixels, oIMemoryManager& memory) : m_oPixels(pixels), m_pMemoryManager(&memory) {}

oCImage::~oCImage() { Clear(); }

void oCImage::Clear()
{
	if (m_oPixels.m_pData)
		m_pMemoryManager->Deallocate(m_oPixels.m_pData, size_t(m_oPixels.GetCount() * 4));
	// Resetting the view makes a second Clear, or the destructor after it, free nothing.
	m_oPixels = oCTBuffer2<oCColor4u>();
}

void oCImage::SetSize(oCUInt2 const& size)
{
	Clear();
	// Only 0 × 0 leaves here. A size such as 5 × 0 goes on and is recorded with a null block, so
	// GetSize still reports it.
	if (!size.m_uX && !size.m_uY)
		return;
	uint64_t const bytes = uint64_t(size.m_uX) * size.m_uY * 4;
	void* block = bytes ? m_pMemoryManager->Allocate(size_t(bytes), 4) : nullptr;
	// A failed allocation leaves the image at 0 × 0. Nothing is returned, so callers have to look
	// at GetData or GetSize.
	if (bytes && !block)
		return;
	m_oPixels = oCTBuffer2<oCColor4u>(static_cast<oCColor4u*>(block), size.m_uX, size.m_uY);
}

// The new owner must give the block back to the manager this image uses.
oCTBuffer2<oCColor4u> oCImage::StealPixels()
{
	oCTBuffer2<oCColor4u> const out = m_oPixels;
	m_oPixels = oCTBuffer2<oCColor4u>();
	return out;
}

void oCImage::CopyFrom(oCImage const& source)
{
	// SetSize frees the old block first, which for a self-copy would be the very pixels to read.
	if (&source == this)
		return;
	SetSize(source.GetSize());
	if (m_oPixels.m_pData && source.m_oPixels.m_pData)
		std::memcpy(m_oPixels.m_pData, source.m_oPixels.m_pData, size_t(m_oPixels.GetCount() * 4));
}

void oCImage::ResizeFrom(oCImage const& source, oCUInt2 const& size)
{
	// Source and destination must be separate blocks, so resizing an image from itself goes
	// through a temporary copy.
	if (&source == this)
	{
		SelfResize(size);
		return;
	}
	SetSize(size);
	oImage::Resize(source.m_oPixels, m_oPixels);
}

void oCImage::SelfResize(oCUInt2 const& size)
{
	if (GetSize() == size)
		return;
	// Old and new pixels exist side by side until the copy goes out of scope. If the copy cannot
	// be allocated, the sampling finds an empty source and the result is transparent black.
	oCImage copy(*m_pMemoryManager);
	copy.CopyFrom(*this);
	SetSize(size);
	oImage::Resize(copy.m_oPixels, m_oPixels);
}

oCColor4u oCImage::GetPixelBilinear(float x, float y) const { return oImage::GetPixelBilinear(m_oPixels, x, y); }

// An image without pixels counts as opaque, as the loop never runs.
bool oCImage::HasAllPixelsOpaque() const
{
	oCColor4u const* p = m_oPixels.m_pData;
	for (uint64_t i = 0, n = m_oPixels.GetCount(); i < n; ++i)
		if (p[i].m_uA != 255)
			return false;
	return true;
}

bool oCImage::HasAllPixelsGrey() const
{
	oCColor4u const* p = m_oPixels.m_pData;
	// Fully transparent pixels are passed over because their colour does not show: (255, 0, 0, 0)
	// is accepted, (255, 0, 0, 1) is not. No pixels at all gives true.
	for (uint64_t i = 0, n = m_oPixels.GetCount(); i < n; ++i)
		if (p[i].m_uA != 0 && (p[i].m_uR != p[i].m_uG || p[i].m_uG != p[i].m_uB))
			return false;
	return true;
}

bool oCImage::LoadFromFile(oCTStr<char> const& path, oSImageFileInfo* info)
{
	if (!info)
		return false;
	// The extension alone picks the reader, and the reader's answer is dropped: when the file
	// cannot be read or declares nothing, info keeps what it held before.
	if (oImgEndsWith(path, ".bmp"))
		oImage::GetBmpFileInfo(path, &info->m_oSRGB, nullptr);
	else if (oImgEndsWith(path, ".png"))
		oImage::GetPngFileInfo(path, &info->m_oSRGB, nullptr);
	else if (oImgEndsWith(path, ".tga"))
		oImage::GetTgaFileInfo(path, &info->m_oSRGB, nullptr);
	return false;
}

bool oCImage::LoadFromMemory(void const*, oSImageFileFormat::Type, oSImageFileInfo*)
{
	// Nothing decodes images at run time: a success would leave an image
	// the caller believes filled.
	oCMutexLock lock(g_oImageMutex);
	return false;
}

oCTString<char> oCImage::TakeScreenShot(oCTStr<char> const& name)
{
	oCTString<char> result;
	oCMutexLock lock(g_oImageMutex);
	if (name.IsEmpty())
	{
		// Two calls within one second share the time stamp, so the number is what keeps their
		// names apart. It is raised before use and so starts at 1.
		++g_uImgCount;
		oPlatform::GetExecutableDirectory(result);
		result.AddPrint("%u-ScreenShot_%u.png", unsigned(uint32_t(std::time(nullptr))), g_uImgCount);
	}
	else
		result = name;
	return result;
}

// --- oImage -----------------------------------------------------------------------------------

oCColor4u oImgGetValueAtLocalPos(oCColor4u const* pixels, unsigned step, oCUInt2 const& size, oCVec2 const& position)
{
	if (!pixels || !size.m_uX || !size.m_uY)
		return oCColor4u(0, 0, 0, 0);
	uint32_t x0, x1, y0, y1;
	float fx, fy;
	oImgAxis(position.m_fX, size.m_uX, x0, x1, fx);
	oImgAxis(position.m_fY, size.m_uY, y0, y1, fy);
	// Row offsets are 64-bit because the product of two 32-bit sizes can overflow. The step
	// multiplies the whole index, so rows lie size.x × step elements apart.
	uint64_t const row0 = uint64_t(y0) * size.m_uX, row1 = uint64_t(y1) * size.m_uX;
	oCColor4u out;
	out.Lerp4(pixels[(row0 + x0) * step], pixels[(row0 + x1) * step], pixels[(row1 + x0) * step], pixels[(row1 + x1) * step], fx, fy);
	return out;
}

// The indices are used unchecked; the caller keeps them inside the array, in the order upper left,
// upper right, lower left, lower right.
oCColor4u oImgMix4(oCColor4u const* pixels, unsigned const (&index)[4], oCVec2 const& weights)
{
	oCColor4u out;
	out.Lerp4(pixels[index[0]], pixels[index[1]], pixels[index[2]], pixels[index[3]], weights.m_fX, weights.m_fY);
	return out;
}

unsigned char oImgMix4(unsigned char const* bytes, unsigned const (&index)[4], oCVec2 const& weights)
{
	float const u = weights.m_fX, v = weights.m_fY;
	float const a = bytes[index[0]], b = bytes[index[1]], c = bytes[index[2]], d = bytes[index[3]];
	// Both rows are blended at 255 times their value and cut to integers, and the final division
	// cuts again, so results round down: 10 and 11 at u = 0.5, v = 0 give 2677 / 255 = 10. Weights
	// must lie in 0 to 1, as a negative sum has no defined unsigned value.
	unsigned const top = unsigned(a * 255.f * (1.f - u) + b * 255.f * u);
	unsigned const bottom = unsigned(c * 255.f * (1.f - u) + d * 255.f * u);
	return (unsigned char)(unsigned((1.f - v) * float(top) + float(bottom) * v) / 255u);
}

namespace oImage
{
	oCColor4u GetPixelBilinear(oCTBuffer2<oCColor4u const> const& pixels, float x, float y)
	{
		return oImgGetValueAtLocalPos(pixels.m_pData, 1, pixels.GetSize(), oCVec2(x, y));
	}

	void Resize(oCTBuffer2<oCColor4u const> const& source, oCTBuffer2<oCColor4u> const& destination)
	{
		uint32_t const W = source.m_uWidth, H = source.m_uHeight, w = destination.m_uWidth, h = destination.m_uHeight;
		if (!destination.m_pData || !w || !h)
			return;
		// Integer halves, so 5 × 5 to 2 × 2 also takes this path. A source one pixel wide or high
		// never does, because its half is 0.
		if (w == W / 2 && h == H / 2)
		{
			DownScaleHalf(source, destination);
			return;
		}
		// Positions map without a half-pixel shift: from 4 to 8 wide, x = 3 samples 1.5, and x = 7
		// samples 3.5, which clamps to the last pixel. A stronger reduction skips pixels: from 8
		// to 2 wide, x = 1 reads source pixel 4 alone.
		float const rx = float(W) / float(w), ry = float(H) / float(h);
		for (uint32_t y = 0; y < h; ++y)
			for (uint32_t x = 0; x < w; ++x)
				destination.At(x, y) = GetPixelBilinear(source, float(x) * rx, float(y) * ry);
	}

	void DownScaleHalf(oCTBuffer2<oCColor4u const> const& source, oCTBuffer2<oCColor4u> const& destination)
	{
		uint32_t const W = source.m_uWidth, H = source.m_uHeight, w = destination.m_uWidth, h = destination.m_uHeight;
		if (!destination.m_pData || !w || !h)
			return;
		if (!source.m_pData || !W || !H)
		{
			std::fill(destination.m_pData, destination.m_pData + destination.GetCount(), oCColor4u(0, 0, 0, 0));
			return;
		}
		oCColor4u const* src = source.m_pData;
		// When both doubled sizes fit, the highest column read is 2w - 1 and the highest row 2h -
		// 1, so the loop below needs no clamping.
		if (uint64_t(w) * 2 <= W && uint64_t(h) * 2 <= H)
		{
			for (uint32_t y = 0; y < h; ++y)
			{
				// Channel by channel over the bytes, which the compiler vectorises.
				uint8_t const* r0 = reinterpret_cast<uint8_t const*>(src + uint64_t(2 * y) * W);
				uint8_t const* r1 = r0 + uint64_t(W) * 4;
				uint8_t* out = reinterpret_cast<uint8_t*>(&destination.At(0, y));
				for (uint32_t i = 0, n = w * 4; i < n; ++i)
				{
					// Maps an output byte to the same channel of the block's left pixel. Byte 5 is
					// green of pixel 1 and gives p = 9, green of source pixel 2; p + 4 is green of
					// pixel 3.
					uint32_t const p = (i >> 2) * 8 + (i & 3);
					out[i] = oImgMean4(r0[p], r0[p + 4], r1[p], r1[p + 4]);
				}
			}
		}
		else
		{
			// Larger than the half: the block's pixels clamped into the source.
			for (uint32_t y = 0; y < h; ++y)
			{
				// Going from 3 to 2 wide, x = 1 reads columns 2 and 2, so an edge pixel simply
				// counts twice.
				uint64_t const y0 = std::min<uint64_t>(uint64_t(2) * y, H - 1), y1 = std::min<uint64_t>(uint64_t(2) * y + 1, H - 1);
				for (uint32_t x = 0; x < w; ++x)
				{
					uint64_t const x0 = std::min<uint64_t>(uint64_t(2) * x, W - 1), x1 = std::min<uint64_t>(uint64_t(2) * x + 1, W - 1);
					destination.At(x, y) = oImgMean4(src[y0 * W + x0], src[y0 * W + x1], src[y1 * W + x0], src[y1 * W + x1]);
				}
			}
		}
		// Caps the indices below, which can run past the image: W = 5, H = 4, w = h = 2 and y = 1
		// give element 23, while the last one is 19.
		uint64_t const last = uint64_t(W) * H - 1;
		// An odd last column folds into the last destination column, an odd
		// last row into the last row (these element indices, as cooked data
		// was made with them). W = 1 or H = 1 has no such column or row.
		if (W == 2 * uint64_t(w) + 1)
			for (uint32_t y = 0; y < h; ++y)
			{
				oCColor4u& d = destination.At(w - 1, y);
				oCColor4u const s1 = src[std::min<uint64_t>((uint64_t(2) * y + 1) * W + (W - 2), last)];
				oCColor4u const s2 = src[std::min<uint64_t>((uint64_t(2) * y + 2) * W + (W - 2), last)];
				// Passing the block mean in both left slots leaves it a weight of 2/3, and the two
				// extra samples get 1/6 each.
				oCColor4u const keep = d;
				d.Lerp4(keep, s1, keep, s2, 1.f / 3.f, 0.5f);
			}
		if (H == 2 * uint64_t(h) + 1)
			for (uint32_t x = 0; x < w; ++x)
			{
				// When both sizes are odd, the corner pixel has already been through the column
				// step, and this step blends that result again, so swapping the two loops would
				// change it.
				oCColor4u& d = destination.At(x, h - 1);
				uint64_t const row = (uint64_t(2) * h - 1) * W;
				oCColor4u const s1 = src[std::min<uint64_t>(row + uint64_t(2) * x + 1, last)];
				oCColor4u const s2 = src[std::min<uint64_t>(row + uint64_t(2) * x + 2, last)];
				oCColor4u const keep = d;
				d.Lerp4(keep, keep, s1, s2, 0.5f, 1.f / 3.f);
			}
	}

	void FlipUpsideDown(oCTBuffer2<oCColor4u> const& pixels)
	{
		uint32_t const W = pixels.m_uWidth, H = pixels.m_uHeight;
		if (!pixels.m_pData || W == 0 || H <= 1)
			return;
		// Stops at half the height, or each pair would be swapped back. With 5 rows, 0 and 4 then
		// 1 and 3 change places and row 2 stays.
		for (uint32_t y = 0; y < H / 2; ++y)
		{
			oCColor4u* a = &pixels.At(0, y);
			std::swap_ranges(a, a + W, &pixels.At(0, H - 1 - y));
		}
	}

	bool GetBmpFileInfo(oCTStr<char> const& path, oCTriBool* sRGB, float* gamma) { return oImgReadFileInfo(path, &_oImageReadBmpFileInfo, sRGB, gamma); }
	bool GetTgaFileInfo(oCTStr<char> const& path, oCTriBool* sRGB, float* gamma) { return oImgReadFileInfo(path, &_oImageReadTgaFileInfo, sRGB, gamma); }
	bool GetPngFileInfo(oCTStr<char> const& path, oCTriBool* sRGB, float* gamma) { return oImgReadFileInfo(path, &_oImageReadPngFileInfo, sRGB, gamma); }

	bool GetBmpInfoFromMemory(uint8_t const* bytes, size_t size, oCTriBool* sRGB, float* gamma)
	{
		oCImageMemorySource source(bytes, size);
		return _oImageReadBmpFileInfo(source, sRGB, gamma);
	}
	bool GetTgaInfoFromMemory(uint8_t const* bytes, size_t size, oCTriBool* sRGB, float* gamma)
	{
		oCImageMemorySource source(bytes, size);
		return _oImageReadTgaFileInfo(source, sRGB, gamma);
	}
	bool GetPngInfoFromMemory(uint8_t const* bytes, size_t size, oCTriBool* sRGB, float* gamma)
	{
		oCImageMemorySource source(bytes, size);
		return _oImageReadPngFileInfo(source, sRGB, gamma);
	}
} // namespace oImage
