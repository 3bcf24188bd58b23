#pragma once
// oCScreenDevice: one connected display (name, main flag, place and size in
// the global display space, current refresh rate and colour depth) and the
// display modes it offers as oCScreenResolution entries. The start options
// pick a display by name, the render window chooses its display and its
// full-screen mode from these lists, and the settings screens offer the
// sorted resolutions.
//
// The displays come from a display source: SDL's video displays by default
// (display 0 is the main one); a test installs its own list:
//
//     static bool TwoDisplays(oCTVector<oSScreenDisplay>& out) { ... return true; }
//     oCScreenDevice::SetDisplaySource(&TwoDisplays); // null: SDL again
//
// Main thread only.

#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oRect.h"
#include "Math/Vectors/oVec.h"

#include <cstdint>

// A display mode as the system gives it; it stands for the system's mode
// object (a null mode has m_bValid false).
struct oSScreenMode
{
	uint32_t m_uFormat = 0;       // the system's pixel format
	uint32_t m_uBitsPerPixel = 0; // of that format, as the system counts
	uint32_t m_uWidth = 0;        // pixels
	uint32_t m_uHeight = 0;       // pixels
	uint32_t m_uRefreshRate = 0;  // Hz, 0 when unknown
	bool m_bValid = false;
};

// One display as the display source lists it.
struct oSScreenDisplay
{
	oCTString<char> m_sName; // empty when the system has none
	oCIntRect m_oBounds;     // global display space, pixels
	oSScreenMode m_oCurrent; // invalid when the system reports none
	oCTVector<oSScreenMode> m_aModes;
};

struct oCScreenResolution
{
	oCUInt2 m_oSize;
	uint32_t m_uRefreshRate = 0;
	uint32_t m_uColorDepth = 0;
	oSScreenMode m_oMode;
};

class oCScreenDevice
{
public:
	// False when the system gives no display list (out is then unchanged).
	typedef bool (*oTDisplaySourcePf)(oCTVector<oSScreenDisplay>& out);

	oCScreenDevice() = default;
	explicit oCScreenDevice(oCTStr<char> const& name) : m_sName(name) {}

	// Appends one device per display; nothing when the list cannot be had.
	static void Enum(oCTVector<oCScreenDevice>& devices, bool);
	// Appends the usable modes (16 or 32 bits; of bpp bits unless bpp is 0;
	// at least minSize) and sorts the whole vector, larger width first, then
	// larger height. With merge, modes of one size and depth make one entry
	// with the highest refresh rate and that rate's mode. A display without
	// modes leaves the vector as it was, unsorted.
	void EnumAvailableResolutions(oCTVector<oCScreenResolution>& out, bool merge, unsigned int bpp,
		oCUInt2 const& minSize) const;

	// rect.x <= p.x < rect.x + width, likewise for y.
	bool ContainsPixelPosition(oCInt2 const& p) const;
	// Both the origin and the far corner (origin + size) inside.
	bool ContainsPixelRect(oCIntRect const& r) const;
	static bool AnyContainsPixelPosition(oCTVector<oCScreenDevice> const& devices, oCInt2 const& p);
	static bool AnyContainsPixelRect(oCTVector<oCScreenDevice> const& devices, oCIntRect const& r);

	// 24 and 32 bits give 32, 15 and 16 give 16, 8 gives 8, others 0.
	static uint32_t ComputeColorDepth(oSScreenMode const& mode);
	static void SetDisplaySource(oTDisplaySourcePf source);
	// The installed source's list; false when it gives none.
	static bool GetDisplays(oCTVector<oSScreenDisplay>& out);

	bool IsMain() const { return m_bMain; }
	oCTStr<char> GetName() const { return m_sName; }
	oCTStr<char> GetDisplayText() const { return m_sDisplayText; }
	oCUInt2 const& GetResolution() const { return m_oResolution; }
	uint32_t GetColorDepth() const { return m_uColorDepth; }
	uint32_t GetRefreshRate() const { return m_uRefreshRate; }
	oCIntRect const& GetPixelRect() const { return m_oPixelRect; }
	uint32_t GetDisplayId() const { return m_uDisplayId; }
	oSScreenMode const& GetCurrentMode() const { return m_oCurrentMode; }

private:
	bool m_bMain = false;
	float m_fScale = 1.0f;
	oCTString<char> m_sName;
	oCTString<char> m_sDisplayText;
	oCUInt2 m_oResolution;
	uint32_t m_uColorDepth = 0;
	uint32_t m_uRefreshRate = 0;
	oCIntRect m_oPixelRect;
	uint32_t m_uDisplayId = 0;
	oSScreenMode m_oCurrentMode;
};
