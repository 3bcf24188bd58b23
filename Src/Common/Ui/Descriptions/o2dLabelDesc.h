#pragma once
// The three simplest elements of a screen description: a text label, a
// still picture and a sprite-sheet animation. Each loads its resources when
// registered, builds its widget window and gives a default aspect ratio, so
// that a size of 0 on one axis follows the content (a label as wide as its
// text, a picture as wide as its texture's proportions, one frame of a
// sheet).
//
// A label's text is its localized sentence when it names one (and follows
// language changes on its built window), else its plain text; its style is
// the registered text style it names, else the one it embeds. The text
// height of the style is a fraction of the reference height.
//
// A texture that is missing or fails leaves the picture empty and its
// aspect ratio 1. Main thread only.

#include "Localization/oLocalSentence.h"
#include "Render/Materials/oTexture.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/Descriptions/o2dElementStyle.h"

struct oCRscEvent;

class oC2dLabelDesc : public oC2dElementDesc
{
	oREFLECTED_VIRTUAL_CLASS(oC2dLabelDesc, oC2dElementDesc, 126637338)
public:
	~oC2dLabelDesc() override;

	// The base; the sentence; before minor 4 the font, text, colour, text
	// size, alignments (from 1) and justify flag (from 2) into the embedded
	// style; from 4 the text, the embedded style and the style name.
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override;
	// The base, the style's font, the sentence and its reloads.
	void OnGameRegister() override;
	void OnGameUnregister() override;
	float GetDefaultAspectRatio() const override;
	// A label window with the current text in the style's colour, font and
	// alignments.
	oCUIWindow* Create2dElement(oCUIWindow& parent) override;
	void DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned flags, oCImRenderer const& renderer, oCDebugDrawInfo const& info) override;
	// The base, then the text zoom from the style's text height.
	void UpdateWindowsRect(oCIntRect const& reference) override;

	oCTStr<char> GetCurrentText() const;
	oCTextStyle const& GetCurrentTextStyle() const;
	// Texts reloaded (a language change): the built window's title follows.
	void _OnLanguageReloaded(oCRscEvent& event);

	oCLocalSentence m_oText;
	oCTString<char> m_sTempText;
	oCTextStyle m_oTextStyle;
	oCTString<char> m_sTextStyleName;

private:
	void _Unsubscribe();
	oCLocalText* m_pSubscribed = nullptr;
};

class oC2dPictureDesc : public oC2dElementDesc
{
	oREFLECTED_VIRTUAL_CLASS(oC2dPictureDesc, oC2dElementDesc, 126637343)
public:
	// The base, texture, colour (from 1), mouse flag (from 2), UVs (from 3),
	// aspect ratio (from 4); a read requests the texture and, unless the
	// file is cooked, takes the ratio from it.
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	float GetDefaultAspectRatio() const override { return m_fDefaultAspectRatio; }
	// A picture window of the texture, its texels the UVs times its size.
	oCUIWindow* Create2dElement(oCUIWindow& parent) override;
	void DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned flags, oCImRenderer const& renderer, oCDebugDrawInfo const& info) override;
	void _RefreshPictureRatio();
	void _RequestTexture();

	oCTResourceRef<oCTexture> m_oPicture;
	oCTResourcePtr<oCTexture> m_pTexture; // not stored
	oCFloatRect m_oUvs{0.f, 0.f, 1.f, 1.f};
	oCColor m_cColor = oColors::White;
	bool m_bReceiveMouseEvents = false;
	float m_fDefaultAspectRatio = 1.f;
};

// Frames in reading order: index = row × columns + column.
class oC2dAnimPictureDesc : public oC2dElementDesc
{
	oREFLECTED_VIRTUAL_CLASS(oC2dAnimPictureDesc, oC2dElementDesc, 126647341)
public:
	// The base, texture, grid, colour, mouse flag, debug frame (from 2),
	// start, start-loop (from 1; before, the start), end, frame rate.
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// The proportion of one frame; 1 without a texture.
	float GetDefaultAspectRatio() const override;
	// An animated picture playing the frames (a plain layout window without
	// a texture).
	oCUIWindow* Create2dElement(oCUIWindow& parent) override;
	void DebugDrawSelf(oCIntRect const& reference, oCIntRect const& parent, unsigned flags, oCImRenderer const& renderer, oCDebugDrawInfo const& info) override;

	// Editor setters keep start <= start-loop <= end < columns × rows.
	void Ui_SetGridSize(unsigned columns, unsigned rows);
	void Ui_SetEndFrame(unsigned frame);
	void Ui_SetStartFrame(unsigned frame);
	void Ui_SetStartLoopFrame(unsigned frame);
	void Ui_SetDebugFrame(unsigned frame);
	void Ui_SetPic(oCResourceRef const& ref);
	void _RequestTexture();

	oCTResourceRef<oCTexture> m_oPicture;
	oCTResourcePtr<oCTexture> m_pTexture; // not stored
	oCUInt2 m_v2uGridSize{4u, 4u};
	unsigned m_uDebugFrame = 0;
	unsigned m_uStartFrame = 0;
	unsigned m_uStartLoopFrame = 0;
	unsigned m_uEndFrame = 0;
	float m_fFps = 12.f;
	oCColor m_cColor = oColors::White;
	bool m_bReceiveMouseEvents = false;
};
