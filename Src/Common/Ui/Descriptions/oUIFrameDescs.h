#pragma once
// Descriptions of frames and meters: a split-picture frame whose look is a
// split-picture style (the registered one it names, else its own), a
// straight gauge (back, primary and secondary fills in one of four
// directions, stretched or cut) and a circular gauge (a ring from two half
// textures, coloured by a ramp). They build the widgets of oUIPicture.h and
// oUIGauge.h; the game drives the gauges' values through the built windows.
//
// A frame whose style has no usable texture builds a window that draws
// nothing; missing gauge textures are not drawn. A registered style picked
// up later applies at the next build. Main thread only.

#include "Math/Curves/oRamp.h"
#include "Ui/Descriptions/oUISplitStyles.h"

class oCUISplitPicture;

class oCUISplitPictureDesc : public oC2dElementDesc
{
	oREFLECTED_VIRTUAL_CLASS(oCUISplitPictureDesc, oC2dElementDesc, 191245379)
public:
	static constexpr unsigned c_uMinor = 4;

	// The base; from minor 3 the style as an object, its name and a float
	// written as 0 and dropped; up to 2 the texture (from 1), the split
	// point (from 2), a dropped float and the border, into the style.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	float GetDefaultAspectRatio() const override { return 1.f; }
	// A split picture, not a mouse target, with the style's texture, splits
	// (the split point and the texture's size minus it), repeats and colour.
	oCUIWindow* Create2dElement(oCUIWindow& parent) override;
	void DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned flags, oCImRenderer const& renderer, oCDebugDrawInfo const& info) override;
	// The base, then the border: the style's on-screen split against the
	// reference (absolute) or the element's own size.
	void UpdateWindowsRect(oCIntRect const& reference) override;

	oCUISplitPictureStyle const& GetCurrentSplitPictureStyle() const;

	oCUISplitPictureStyle m_oSplitPictureStyle;
	oCTString<char> m_sSplitPictureStyleName;

private:
	oCUISplitPicture* _GetSplitPicture() const;
};

class oCUIGaugeDesc : public oC2dElementDesc
{
	oREFLECTED_VIRTUAL_CLASS(oCUIGaugeDesc, oC2dElementDesc, 208256776)
public:
	static constexpr unsigned c_uMinor = 3;

	// The base, the three textures, the colours (from 2), direction and cut
	// (from 3). A direction out of range reads as left to right.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// A gauge with the loaded textures, colours, direction and cut; its
	// values keep the widget's defaults.
	oCUIWindow* Create2dElement(oCUIWindow& parent) override;
	void DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned flags, oCImRenderer const& renderer, oCDebugDrawInfo const& info) override;

	// Back, primary, secondary.
	oCTResourceRef<oCTexture> m_aoTextures[3];
	oCColor m_acColors[3] = {oColors::White, oColors::White, oColors::White};
	uint32_t m_uDirection = 0;
	bool m_bCut = false;
};

class oCUICircularGaugeDesc : public oC2dElementDesc
{
	oREFLECTED_VIRTUAL_CLASS(oCUICircularGaugeDesc, oC2dElementDesc, 216662160)
public:
	oCUICircularGaugeDesc();

	// The base, the two textures, the colour ramp.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	oCUIWindow* Create2dElement(oCUIWindow& parent) override;
	void DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned flags, oCImRenderer const& renderer, oCDebugDrawInfo const& info) override;

	// Half empty, half full.
	oCTResourceRef<oCTexture> m_aoTextures[2];
	bool m_bClockwise = true;
	oCColorRamp m_oColorRamp;
};
