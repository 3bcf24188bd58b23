/*
 * Lists the displays with their modes and answers whether a pixel position or rectangle lies on
 * one of them. The raw data comes from GetDisplays, which asks SDL unless another source was set.
 * Enum turns each display into a device that remembers the display's index.
 * EnumAvailableResolutions later queries the displays again and uses that index to find the modes,
 * so a device is tied to the order in which displays are reported.
 */
#include "GlEngine/oScreenDevice.h"

#include <SDL2/SDL.h>
#include <algorithm>

namespace
{
	// Zero or negative sizes and rates become 0, as a plain cast to unsigned would turn -1 into a
	// huge number.
	oSScreenMode oScreenModeFromSdl(SDL_DisplayMode const& m)
	{
		oSScreenMode mode;
		mode.m_uFormat = m.format;
		mode.m_uBitsPerPixel = SDL_BITSPERPIXEL(m.format);
		mode.m_uWidth = m.w > 0 ? uint32_t(m.w) : 0;
		mode.m_uHeight = m.h > 0 ? uint32_t(m.h) : 0;
		mode.m_uRefreshRate = m.refresh_rate > 0 ? uint32_t(m.refresh_rate) : 0;
		mode.m_bValid = true;
		return mode;
	}

	// Returns false when SDL's video part is not started or reports no display. Otherwise it adds
	// one entry per display even when a query fails, so that the positions keep matching SDL's
	// display indices.
	bool oScreenSdlDisplays(oCTVector<oSScreenDisplay>& out)
	{
		if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
			return false;
		int const count = SDL_GetNumVideoDisplays();
		if (count < 1)
			return false;
		for (int i = 0; i < count; ++i)
		{
			oSScreenDisplay& d = *out.InsertN(out.GetLength(), 1);
			if (char const* name = SDL_GetDisplayName(i))
				d.m_sName = oCTStr<char>(name);
			SDL_Rect bounds;
			if (SDL_GetDisplayBounds(i, &bounds) == 0)
				d.m_oBounds = oCIntRect(bounds.x, bounds.y, bounds.w, bounds.h);
			SDL_DisplayMode mode;
			if (SDL_GetCurrentDisplayMode(i, &mode) == 0)
				d.m_oCurrent = oScreenModeFromSdl(mode);
			int const modes = SDL_GetNumDisplayModes(i);
			// SDL reports an error as a negative count, in which case the loop does not run and
			// the list stays empty.
			for (int m = 0; m < modes; ++m)
				if (SDL_GetDisplayMode(i, m, &mode) == 0)
					d.m_aModes.AddCopy(oScreenModeFromSdl(mode));
		}
		return true;
	}

	oCScreenDevice::oTDisplaySourcePf s_pDisplaySource = nullptr;
}

// One source serves the whole process. Null brings SDL back.
void oCScreenDevice::SetDisplaySource(oTDisplaySourcePf source) { s_pDisplaySource = source; }

bool oCScreenDevice::GetDisplays(oCTVector<oSScreenDisplay>& out)
{
	return s_pDisplaySource ? s_pDisplaySource(out) : oScreenSdlDisplays(out);
}

// Groups pixel formats into depths of 32, 16 and 8, with 0 for an invalid mode or another format.
// A format with 24 colour bits counts as 32, and one with 15 as 16.
uint32_t oCScreenDevice::ComputeColorDepth(oSScreenMode const& mode)
{
	if (!mode.m_bValid)
		return 0;
	switch (mode.m_uBitsPerPixel)
	{
	case 24:
	case 32: return 32;
	case 15:
	case 16: return 16;
	case 8: return 8;
	default: return 0;
	}
}

// Adds to the list without clearing it. When the displays cannot be read, the list stays as it
// was.
void oCScreenDevice::Enum(oCTVector<oCScreenDevice>& devices, bool)
{
	oCTVector<oSScreenDisplay> displays;
	if (!GetDisplays(displays))
		return;
	for (unsigned i = 0; i < displays.GetLength(); ++i)
	{
		oSScreenDisplay const& d = displays[i];
		oCTString<char> text;
		// Numbered from 1 for display, while m_uDisplayId counts from 0: the first display is
		// "Display1" with id 0.
		text.AddPrint("Display%u", i + 1);
		oCScreenDevice& device = *devices.InsertN(devices.GetLength(), 1);
		device.m_sName = d.m_sName.IsEmpty() ? oCTStr<char>(text) : oCTStr<char>(d.m_sName);
		device.m_sDisplayText = text;
		device.m_oResolution = oCUInt2(uint32_t(std::max(0, d.m_oBounds.m_i2Size.m_iX)), uint32_t(std::max(0, d.m_oBounds.m_i2Size.m_iY)));
		device.m_oPixelRect = d.m_oBounds;
		device.m_bMain = i == 0;
		device.m_uDisplayId = i;
		device.m_oCurrentMode = d.m_oCurrent;
		device.m_uRefreshRate = d.m_oCurrent.m_bValid ? d.m_oCurrent.m_uRefreshRate : 0;
		device.m_uColorDepth = ComputeColorDepth(d.m_oCurrent);
	}
}

void oCScreenDevice::EnumAvailableResolutions(oCTVector<oCScreenResolution>& out, bool merge, unsigned int bpp,
	oCUInt2 const& minSize) const
{
	oCTVector<oSScreenDisplay> displays;
	// The number of displays may have dropped since this device was made, so the stored index is
	// checked against the new list.
	if (!GetDisplays(displays) || m_uDisplayId >= displays.GetLength())
		return;
	oCTVector<oSScreenMode> const& modes = displays[m_uDisplayId].m_aModes;
	if (modes.IsEmpty())
		return;
	for (oSScreenMode const& mode : modes)
	{
		uint32_t const depth = ComputeColorDepth(mode);
		// Modes of 8 bits and those of unknown depth are dropped, whatever bpp asks for.
		if (depth != 32 && depth != 16)
			continue;
		// A bpp of 0 accepts both remaining depths. A mode is left out when either side is below
		// the minimum.
		if ((bpp != 0 && bpp != depth) || mode.m_uWidth < minSize.m_uX || mode.m_uHeight < minSize.m_uY)
			continue;
		oCScreenResolution entry;
		entry.m_oSize = oCUInt2(mode.m_uWidth, mode.m_uHeight);
		entry.m_uRefreshRate = mode.m_uRefreshRate;
		entry.m_uColorDepth = depth;
		entry.m_oMode = mode;
		// Without merging, each refresh rate keeps its own entry. With it, one entry per size and
		// depth remains, at the highest rate: 60, 144 and 75 Hz at 1920x1080 leave a single entry
		// at 144.
		if (!merge || out.IsEmpty())
		{
			out.AddCopy(entry);
			continue;
		}
		bool sameSize = false;
		bool raised = false;
		for (oCScreenResolution& r : out)
		{
			if (r.m_oSize != entry.m_oSize || r.m_uColorDepth != depth)
				continue;
			sameSize = true;
			if (r.m_uRefreshRate < entry.m_uRefreshRate)
			{
				// The entry takes the faster mode with its rate: full screen
				// selects the entry's mode, which must be the rate it shows.
				r.m_uRefreshRate = entry.m_uRefreshRate;
				r.m_oMode = mode;
				raised = true;
				break;
			}
		}
		if (!sameSize)
			out.AddCopy(entry);
		(void)raised;
	}
	// Largest width first, then largest height: 1920x1200, 1920x1080, 1680x1050. The stable sort
	// keeps entries of equal size in the order they were added. Entries the caller already had in
	// the list are sorted too.
	std::stable_sort(out.GetData(), out.GetData() + out.GetLength(), [](oCScreenResolution const& a, oCScreenResolution const& b) {
		if (a.m_oSize.m_uX != b.m_oSize.m_uX)
			return a.m_oSize.m_uX > b.m_oSize.m_uX;
		return a.m_oSize.m_uY > b.m_oSize.m_uY;
	});
}

bool oCScreenDevice::ContainsPixelPosition(oCInt2 const& p) const
{
	oCIntRect const& r = m_oPixelRect;
	// The right and bottom edges are excluded. A screen at 0 with a width of 1920 holds x from 0
	// to 1919, and 1920 belongs to a neighbour that starts there, so adjoining screens never both
	// claim a pixel.
	return r.m_i2TopLeft.m_iX <= p.m_iX && p.m_iX < r.m_i2TopLeft.m_iX + int32_t(m_oResolution.m_uX) &&
		   r.m_i2TopLeft.m_iY <= p.m_iY && p.m_iY < r.m_i2TopLeft.m_iY + int32_t(m_oResolution.m_uY);
}

bool oCScreenDevice::ContainsPixelRect(oCIntRect const& r) const
{
	return ContainsPixelPosition(r.m_i2TopLeft) && ContainsPixelPosition(r.m_i2TopLeft + r.m_i2Size);
}

bool oCScreenDevice::AnyContainsPixelPosition(oCTVector<oCScreenDevice> const& devices, oCInt2 const& p)
{
	for (oCScreenDevice const& d : devices)
		if (d.ContainsPixelPosition(p))
			return true;
	return false;
}

// A single device has to contain the rectangle: one that spreads over two adjoining screens gives
// false.
bool oCScreenDevice::AnyContainsPixelRect(oCTVector<oCScreenDevice> const& devices, oCIntRect const& r)
{
	for (oCScreenDevice const& d : devices)
		if (d.ContainsPixelRect(r))
			return true;
	return false;
}
