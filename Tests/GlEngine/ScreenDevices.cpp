// Screen devices and the render window's choice of display and full-screen
// mode, over display lists typed here (the display source replaced), and the
// same choice on the real headless display.

#include <gtest/gtest.h>

#include "GlEngine/oGlRenderWindow.h"
#include "GlEngine/oScreenDevice.h"
#include "Kernel/Platform/oMac.h"

#include <SDL2/SDL.h>

#include <string>

namespace
{
	// SDL's formats for the depths the devices map.
	constexpr uint32_t c_uFormat32 = SDL_PIXELFORMAT_RGB888; // counted as 24 bits
	// 5-6-5 pixels, the format Mode() gives a mode of exactly 16 bits. All other depths get
	// c_uFormat32.
	constexpr uint32_t c_uFormat16 = SDL_PIXELFORMAT_RGB565;

	// Builds a valid mode. The format follows bits only for 16; 8, 12 and 15 keep the 32-bit
	// format, so modes of those depths differ from a 32-bit one in m_uBitsPerPixel alone.
	oSScreenMode Mode(uint32_t w, uint32_t h, uint32_t hz, uint32_t bits = 24)
	{
		oSScreenMode m;
		m.m_uFormat = bits == 16 ? c_uFormat16 : c_uFormat32;
		m.m_uBitsPerPixel = bits;
		m.m_uWidth = w;
		m.m_uHeight = h;
		m.m_uRefreshRate = hz;
		m.m_bValid = true;
		return m;
	}

	// The displays the source gives; false makes the source fail.
	oCTVector<oSScreenDisplay>* s_pDisplays = nullptr;
	// Static, so a value set by one test would last into the next; the fixture's SetUp clears it.
	bool s_bDisplaysFail = false;
	// Reads the list through s_pDisplays at the time of the call, so displays a test adds after
	// SetUp are still found by its next enumeration.
	bool TestDisplays(oCTVector<oSScreenDisplay>& out)
	{
		// Fails before out is touched, so whatever the caller finds in its vector afterwards is
		// Enum's doing.
		if (s_bDisplaysFail)
			return false;
		for (oSScreenDisplay const& d : *s_pDisplays)
			out.AddCopy(d);
		return true;
	}

	// Appends one display and returns a reference into the list. Use it only until the next
	// insertion, which may move the elements: FullScreenModeChoice is done with its first display
	// before it adds the second.
	oSScreenDisplay& AddDisplay(oCTVector<oSScreenDisplay>& list, char const* name, oCIntRect const& bounds, oSScreenMode const& current)
	{
		oSScreenDisplay& d = *list.InsertN(list.GetLength(), 1);
		d.m_sName = oCTStr<char>(name);
		d.m_oBounds = bounds;
		d.m_oCurrent = current;
		return d;
	}

	// Writes the list as one text in list order, so a single comparison checks content, count and
	// order. Each entry ends in a space, as in "1280x720@60/32 ", which is why the expected texts
	// end in one too.
	std::string Sizes(oCTVector<oCScreenResolution> const& r)
	{
		std::string s;
		for (oCScreenResolution const& e : r)
			s += std::to_string(e.m_oSize.m_uX) + "x" + std::to_string(e.m_oSize.m_uY) + "@" + std::to_string(e.m_uRefreshRate) +
				 "/" + std::to_string(e.m_uColorDepth) + " ";
		return s;
	}
}

class ScreenDevicesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		s_pDisplays = &m_aDisplays;
		s_bDisplaysFail = false;
		// The source is static state of oCScreenDevice, so from here on FindDisplayModes and
		// window creation see the typed displays as well, not only Enum.
		oCScreenDevice::SetDisplaySource(&TestDisplays);
	}
	// Without this the static source would outlive the fixture, and a later test would read
	// m_aDisplays through s_pDisplays after its destruction. The ScreenDevicesReal tests also need
	// the real displays back.
	void TearDown() override { oCScreenDevice::SetDisplaySource(nullptr); }

	// Takes a new snapshot at each call. Displays and modes have to be in m_aDisplays before it,
	// because TestDisplays hands out copies.
	oCTVector<oCScreenDevice> Devices()
	{
		oCTVector<oCScreenDevice> devices;
		oCScreenDevice::Enum(devices, false);
		return devices;
	}
	// A 1920x1080 main display at 60 Hz with the given modes.
	oSScreenDisplay& MainDisplay()
	{
		// The mode list starts empty: the current 1920x1080 at 60 Hz is not in it unless the test
		// adds it.
		return AddDisplay(m_aDisplays, "", oCIntRect(0, 0, 1920, 1080), Mode(1920, 1080, 60));
	}

	oCTVector<oSScreenDisplay> m_aDisplays;
};

TEST_F(ScreenDevicesTest, DisplaysWithoutNamesAreNumberedInListOrder)
{
	AddDisplay(m_aDisplays, "", oCIntRect(0, 0, 1920, 1080), Mode(1920, 1080, 60));
	AddDisplay(m_aDisplays, "", oCIntRect(1920, -200, 1280, 1024), Mode(1280, 1024, 75, 16));
	AddDisplay(m_aDisplays, "Studio", oCIntRect(-800, 0, 800, 600), oSScreenMode());
	oCTVector<oCScreenDevice> const devices = Devices();
	ASSERT_EQ(devices.GetLength(), 3u);
	EXPECT_TRUE(devices[0].GetName().Equals("Display1"));
	EXPECT_TRUE(devices[1].GetName().Equals("Display2"));
	EXPECT_TRUE(devices[2].GetName().Equals("Studio"));
	// The number counts the position in the whole list, named displays included, and the display
	// text uses it even where GetName gives a real name.
	EXPECT_TRUE(devices[2].GetDisplayText().Equals("Display3"));
	EXPECT_TRUE(devices[0].IsMain());
	EXPECT_FALSE(devices[1].IsMain());
	EXPECT_EQ(devices[1].GetPixelRect(), oCIntRect(1920, -200, 1280, 1024));
	EXPECT_EQ(devices[1].GetResolution(), oCUInt2(1280, 1024));
	EXPECT_EQ(devices[1].GetRefreshRate(), 75u);
	EXPECT_EQ(devices[1].GetColorDepth(), 16u);
	EXPECT_EQ(devices[2].GetRefreshRate(), 0u); // no current mode reported
	EXPECT_EQ(devices[2].GetColorDepth(), 0u);

	// A source that gives no list leaves the vector as it was.
	s_bDisplaysFail = true;
	// Starts from a filled vector: with an empty one the test could not tell a list left alone
	// from one that was cleared.
	oCTVector<oCScreenDevice> kept = devices;
	oCScreenDevice::Enum(kept, false);
	EXPECT_EQ(kept.GetLength(), 3u);
}

TEST_F(ScreenDevicesTest, ColourDepthOfAMode)
{
	struct Row
	{
		uint32_t bits;
		bool valid;
		uint32_t depth;
		char const* why;
	};
	Row const rows[] = {
		{32, true, 32, "32-bit formats"},
		{24, true, 32, "24-bit colour in 32-bit pixels counts as 32"},
		{16, true, 16, "16-bit formats"},
		{15, true, 16, "5-5-5 counts as 16"},
		{8, true, 8, "palettes"},
		{12, true, 0, "anything else is unknown"},
		{32, false, 0, "no mode at all"},
	};
	for (Row const& r : rows)
	{
		oSScreenMode m = Mode(640, 480, 60, r.bits);
		// Mode() marks every mode valid, so this has to follow it. The last row has the same 32
		// bits as the first, so its 0 comes from the missing validity alone.
		m.m_bValid = r.valid;
		EXPECT_EQ(oCScreenDevice::ComputeColorDepth(m), r.depth) << r.why;
	}
}

TEST_F(ScreenDevicesTest, ResolutionsFilteredMergedAndSorted)
{
	// The modes go in unsorted by size. The three of 1920x1080 appear in the expected text in the
	// order they are added here, and since Sizes compares order, that order among equals counts.
	oSScreenDisplay& d = MainDisplay();
	d.m_aModes.AddCopy(Mode(1280, 720, 60));
	d.m_aModes.AddCopy(Mode(1920, 1080, 50));
	d.m_aModes.AddCopy(Mode(1920, 1080, 60));
	d.m_aModes.AddCopy(Mode(1920, 1200, 60));
	d.m_aModes.AddCopy(Mode(1920, 1080, 60, 16));
	d.m_aModes.AddCopy(Mode(1024, 768, 60, 8)); // neither 16 nor 32 bits: never usable
	d.m_aModes.AddCopy(Mode(640, 480, 60));
	// Enumerated after the last AddCopy, since a mode added later would not reach this device.
	oCScreenDevice const device = Devices()[0];

	struct Row
	{
		bool merge;
		unsigned bpp;
		oCUInt2 minSize;
		char const* expected;
		char const* why;
	};
	Row const rows[] = {
		{false, 0, oCUInt2(0, 0), "1920x1200@60/32 1920x1080@50/32 1920x1080@60/32 1920x1080@60/16 1280x720@60/32 640x480@60/32 ",
			"every usable mode, larger width then larger height first"},
		{true, 0, oCUInt2(0, 0), "1920x1200@60/32 1920x1080@60/32 1920x1080@60/16 1280x720@60/32 640x480@60/32 ",
			"50 and 60 Hz of one size and depth merge into the faster"},
		{true, 32, oCUInt2(0, 0), "1920x1200@60/32 1920x1080@60/32 1280x720@60/32 640x480@60/32 ", "bpp 32 skips 16-bit modes"},
		{true, 16, oCUInt2(0, 0), "1920x1080@60/16 ", "bpp 16 keeps only them"},
		{true, 32, oCUInt2(1280, 721), "1920x1200@60/32 1920x1080@60/32 ", "smaller than the minimum in either direction"},
	};
	for (Row const& r : rows)
	{
		oCTVector<oCScreenResolution> out;
		// A bpp of 0 accepts both depths, and merging still keeps 1920x1080@60/32 and @60/16
		// apart. With the minimum 1280x721, the 1280x720 mode is wide enough but one line too low,
		// so it drops out.
		device.EnumAvailableResolutions(out, r.merge, r.bpp, r.minSize);
		EXPECT_EQ(Sizes(out), r.expected) << r.why;
	}
}

TEST_F(ScreenDevicesTest, AMergedEntryHoldsTheModeOfItsRate)
{
	// Full screen switches to the entry's mode: after a merge it must be the
	// faster mode the entry shows, not the first one met.
	oSScreenDisplay& d = MainDisplay();
	// The fastest rate stands in the middle: 60 has to replace 50, and 30 must not replace 60.
	// Keeping the first or the last mode met would both fail.
	d.m_aModes.AddCopy(Mode(1920, 1080, 50));
	d.m_aModes.AddCopy(Mode(1920, 1080, 60));
	d.m_aModes.AddCopy(Mode(1920, 1080, 30));
	oCTVector<oCScreenResolution> out;
	Devices()[0].EnumAvailableResolutions(out, true, 32, oCUInt2(0, 0));
	ASSERT_EQ(out.GetLength(), 1u);
	EXPECT_EQ(out[0].m_uRefreshRate, 60u);
	EXPECT_EQ(out[0].m_oMode.m_uRefreshRate, 60u);
}

TEST_F(ScreenDevicesTest, ADisplayWithoutModesLeavesTheListUnsorted)
{
	MainDisplay();
	oCTVector<oCScreenResolution> out;
	oCScreenResolution small, large;
	small.m_oSize = oCUInt2(640, 480);
	large.m_oSize = oCUInt2(1920, 1080);
	// Smaller size first, the reverse of the sorted order. Had the call sorted, 1920x1080 would
	// come first; had it cleared the list, the length would be 0.
	out.AddCopy(small);
	out.AddCopy(large);
	Devices()[0].EnumAvailableResolutions(out, false, 0, oCUInt2(0, 0));
	ASSERT_EQ(out.GetLength(), 2u);
	EXPECT_EQ(out[0].m_oSize, oCUInt2(640, 480));
}

TEST_F(ScreenDevicesTest, Containment)
{
	MainDisplay();
	// Spans x from -1280 to -1 and so touches the main display at x = 0 with no gap or overlap.
	AddDisplay(m_aDisplays, "Left", oCIntRect(-1280, 0, 1280, 720), Mode(1280, 720, 60));
	oCTVector<oCScreenDevice> const devices = Devices();
	oCScreenDevice const& main = devices[0];
	struct Row
	{
		oCIntRect rect;
		bool inMain;
		bool inAny;
		char const* why;
	};
	// Rectangles are x, y, width, height. The far corner counts as x + width, y + height, and the
	// right and bottom edges are outside: 0 + 1920 is not below 1920, while 0 + 1919 is. The last
	// row has each end on some display, but one display has to hold the whole rectangle.
	Row const rows[] = {
		{oCIntRect(0, 0, 100, 100), true, true, "well inside"},
		{oCIntRect(0, 0, 1920, 1080), false, false, "the far corner lies on the right and bottom edges"},
		{oCIntRect(0, 0, 1919, 1079), true, true, "one pixel short of the edges"},
		{oCIntRect(-100, 10, 50, 50), false, true, "on the display left of the main one"},
		{oCIntRect(-100, 10, 200, 50), false, false, "across two displays"},
	};
	for (Row const& r : rows)
	{
		EXPECT_EQ(main.ContainsPixelRect(r.rect), r.inMain) << r.why;
		EXPECT_EQ(oCScreenDevice::AnyContainsPixelRect(devices, r.rect), r.inAny) << r.why;
	}
	EXPECT_TRUE(main.ContainsPixelPosition(oCInt2(1919, 1079)));
	EXPECT_FALSE(main.ContainsPixelPosition(oCInt2(1920, 0)));
	EXPECT_TRUE(oCScreenDevice::AnyContainsPixelPosition(devices, oCInt2(-1, 0)));
	// One pixel above the top of both displays, so neither holds it.
	EXPECT_FALSE(oCScreenDevice::AnyContainsPixelPosition(devices, oCInt2(0, -1)));
}

TEST_F(ScreenDevicesTest, FullScreenModeChoice)
{
	oSScreenDisplay& d = MainDisplay();
	d.m_aModes.AddCopy(Mode(1280, 720, 50));
	d.m_aModes.AddCopy(Mode(1280, 720, 60));
	d.m_aModes.AddCopy(Mode(1280, 720, 75));
	d.m_aModes.AddCopy(Mode(1280, 720, 60, 16));
	d.m_aModes.AddCopy(Mode(1920, 1080, 60));
	// Has a current mode but an empty mode list. A request for 1280x720 on it succeeds through the
	// current mode, hence without a switch.
	AddDisplay(m_aDisplays, "Side", oCIntRect(1920, 0, 1280, 720), Mode(1280, 720, 60));

	// Named variables because the rows keep pointers to them; a null pointer in a row means that
	// no limit is given.
	oCTStr<char> const hz60("60"), hz100("100"), bad("sixty"), zero("0");
	struct Row
	{
		oCUInt2 size;
		char const* display;
		oCTStr<char> const* maxFrequency;
		bool fullScreen;
		oCUInt2 chosen;
		uint32_t hz;
		bool switches;
		int displayIndex;
		char const* why;
	};
	// The choice is the fastest rate of the size within the limit: of 50, 60 and 75 Hz, a limit of
	// 60 gives 60 and a limit of 100 gives 75. Without a usable limit the display's current 60 Hz
	// takes its place. Where full screen is not possible, the requested size is dropped for the
	// main display's 1920x1080 and the index is 0.
	Row const rows[] = {
		{oCUInt2(0, 0), "", nullptr, true, oCUInt2(1920, 1080), 60, false, 0, "no size: the current size and mode, no switch"},
		{oCUInt2(1920, 1080), "", nullptr, true, oCUInt2(1920, 1080), 60, false, 0, "the current mode matches"},
		{oCUInt2(1280, 720), "", &hz60, true, oCUInt2(1280, 720), 60, true, 0, "MaxScreenFrequency 60 of 50, 60 and 75 Hz"},
		{oCUInt2(1280, 720), "", nullptr, true, oCUInt2(1280, 720), 60, true, 0, "the display's own 60 Hz is the limit"},
		{oCUInt2(1280, 720), "", &hz100, true, oCUInt2(1280, 720), 75, true, 0, "a higher limit takes the fastest"},
		{oCUInt2(1280, 720), "", &bad, true, oCUInt2(1280, 720), 60, true, 0, "a bad value is reported and ignored"},
		{oCUInt2(1280, 720), "", &zero, true, oCUInt2(1280, 720), 60, true, 0, "0 Hz is no limit to keep: ignored"},
		{oCUInt2(1024, 768), "", nullptr, false, oCUInt2(1920, 1080), 0, false, 0, "a size the display cannot show: windowed at the main size"},
		{oCUInt2(1280, 720), "Side", nullptr, true, oCUInt2(1280, 720), 60, false, 1, "a display by name"},
		{oCUInt2(1280, 720), "Missing", nullptr, false, oCUInt2(1920, 1080), 0, false, 0, "no display of that name: windowed"},
	};
	m_aDisplays[1].m_sName = oCTStr<char>("Side");
	for (Row const& r : rows)
	{
		oSGlDisplayChoice const c =
			oCGlRenderWindow::FindDisplayModes(r.size, oCTStr<char>(r.display), true, r.maxFrequency);
		EXPECT_EQ(c.m_bFullScreen, r.fullScreen) << r.why;
		EXPECT_EQ(c.m_oSize, r.chosen) << r.why;
		EXPECT_EQ(c.m_iDisplay, r.displayIndex) << r.why;
		EXPECT_EQ(c.m_bSwitchesMode, r.switches) << r.why;
		// The windowed rows carry 0 as their rate only to fill the field; the modes are not
		// compared for them.
		if (r.fullScreen)
		{
			EXPECT_EQ(c.m_oChosenMode.m_uRefreshRate, r.hz) << r.why;
			EXPECT_EQ(c.m_oChosenMode.m_uWidth, r.chosen.m_uX) << r.why;
			// The desktop mode stays the display's current one even when another is chosen: 1920
			// wide on the main display while the chosen mode is 1280 wide.
			EXPECT_EQ(c.m_oDesktopMode.m_uWidth, r.displayIndex == 0 ? 1920u : 1280u) << r.why;
		}
	}
}

TEST_F(ScreenDevicesTest, WindowedAndDisplaylessChoices)
{
	MainDisplay();
	// Windowed: the named display, else the first; a zero size takes its size.
	oSGlDisplayChoice c = oCGlRenderWindow::FindDisplayModes(oCUInt2(0, 0), oCTStr<char>(), false, nullptr);
	EXPECT_FALSE(c.m_bFullScreen);
	EXPECT_EQ(c.m_oSize, oCUInt2(1920, 1080));
	// No listed mode has this size, and windowed it is kept all the same; only full screen needs a
	// matching mode.
	c = oCGlRenderWindow::FindDisplayModes(oCUInt2(800, 600), oCTStr<char>(), false, nullptr);
	EXPECT_EQ(c.m_oSize, oCUInt2(800, 600));
	EXPECT_EQ(c.m_iDisplay, 0);

	// No display at all: windowed at the size asked, never a crash.
	s_bDisplaysFail = true;
	// Full screen is asked for, but with no display there is no main size to fall back on, so the
	// requested size stays and the index is -1.
	c = oCGlRenderWindow::FindDisplayModes(oCUInt2(800, 600), oCTStr<char>(), true, nullptr);
	EXPECT_FALSE(c.m_bFullScreen);
	EXPECT_EQ(c.m_oSize, oCUInt2(800, 600));
	EXPECT_EQ(c.m_iDisplay, -1);
}

TEST_F(ScreenDevicesTest, MaxScreenFrequencyText)
{
	struct Row
	{
		char const* text;
		bool ok;
		unsigned hz;
		char const* why;
	};
	Row const rows[] = {
		{"60", true, 60, "a whole number"},
		{"144", true, 144, "above 100"},
		{"", false, 0, "empty"},
		{"0", false, 0, "no rate at all"},
		{"-60", false, 0, "negative"},
		{"60Hz", false, 0, "trailing text"},
		{"99999999999", false, 0, "beyond 32 bits"},
	};
	for (Row const& r : rows)
	{
		unsigned hz = 0;
		EXPECT_EQ(oCGlRenderWindow::ParseMaxScreenFrequency(oCTStr<char>(r.text), hz), r.ok) << r.why;
		// On a refused text only the return value is checked; what hz then holds is left open.
		if (r.ok)
		{
			EXPECT_EQ(hz, r.hz) << r.why;
		}
	}
}

// A window from the injected displays on the real headless driver.
TEST_F(ScreenDevicesTest, ZeroSizedWindowIsNinetyPercentOfTheMainDisplay)
{
	MainDisplay();
	oMac::PreMain();
	{
		// The inner block destroys the window before PreReturn runs.
		oCGlRenderWindow window;
		ASSERT_TRUE(window.Create(nullptr, oCUInt2(0, 0), false, oCTStr<char>(), true, false)) << SDL_GetError();
		int w = 0, h = 0;
		window.GrabView().GetWindow().GetSize(w, h);
		// 1920 * 0.9 = 1728 and 1080 * 0.9 = 972.
		EXPECT_EQ(w, 1728);
		EXPECT_EQ(h, 972);
		EXPECT_EQ(window.GetOuterSize(), oCUInt2(1728, 972));

		// Resizes of a zero component or to the same size change nothing.
		window.OnResize(0, 768);
		EXPECT_EQ(window.GetPixelSize(), oCUInt2(1728, 972));
		window.OnResize(1728, 972);
		EXPECT_EQ(window.GetPixelSize(), oCUInt2(1728, 972));
		// Neither component is zero and the size differs, so this one is taken, and the pixel and
		// outer sizes both follow it.
		window.OnResize(1024, 768);
		EXPECT_EQ(window.GetPixelSize(), oCUInt2(1024, 768));
		EXPECT_EQ(window.GetOuterSize(), oCUInt2(1024, 768));
	}
	oMac::PreReturn();
}

// Full screen on the real headless display: at its current mode.
TEST(ScreenDevicesReal, FullScreenAtTheCurrentMode)
{
	// Has to come before Enum: without video started the list would be empty, as
	// NoVideoDeviceNoWindow checks.
	oMac::PreMain();
	{
		oCTVector<oCScreenDevice> devices;
		oCScreenDevice::Enum(devices, false);
		// Fatal, because the next lines read devices[0].
		ASSERT_FALSE(devices.IsEmpty());
		EXPECT_TRUE(devices[0].IsMain());
		EXPECT_FALSE(devices[0].GetName().IsEmpty());
		oCGlRenderWindow window;
		ASSERT_TRUE(window.Create(nullptr, oCUInt2(0, 0), true, oCTStr<char>(), false, false)) << SDL_GetError();
		EXPECT_TRUE(window.IsFullscreen());
		EXPECT_TRUE(window.IsInFullscreenMode());
		// The zero size passed to Create stands for the display's current size, so the window has
		// to match the device's resolution.
		EXPECT_EQ(window.GetOuterSize(), devices[0].GetResolution());
		EXPECT_EQ(window.GetDisplay(), 0);
		// Leaves and re-enters on the same window, with no second Create.
		window.ExitFullscreen();
		EXPECT_FALSE(window.IsInFullscreenMode());
		window.EnterFullscreen();
		EXPECT_TRUE(window.IsInFullscreenMode());
	}
	oMac::PreReturn();
}

// Before the shell has started video there is no display and no window: a
// clear error and false, never a crash.
TEST(ScreenDevicesReal, NoVideoDeviceNoWindow)
{
	// Holds only while nothing in the process has started video. If an earlier test has, the
	// condition under test cannot be met, so the test is skipped instead of failing.
	if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
		GTEST_SKIP() << "video is already started in this process";
	oCTVector<oCScreenDevice> devices;
	oCScreenDevice::Enum(devices, false);
	EXPECT_TRUE(devices.IsEmpty());
	oCGlRenderWindow window;
	EXPECT_FALSE(window.Create(nullptr, oCUInt2(0, 0), true, oCTStr<char>(), true, false));
	EXPECT_FALSE(window.IsCreated());
	// After a failed Create the view is null, so a caller has to check the result before using it.
	EXPECT_EQ(window.GetGfxView(), nullptr);
}
