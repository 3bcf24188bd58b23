/*
 * Turns stored descriptions of labels, pictures and sprite-sheet animations into widget windows. A
 * read takes the fields that the stored minor version has, and both reading and registering
 * request the fonts and textures. Create2dElement then builds the window from them, requesting a
 * texture again if none is held. For a label, later steps work on the built window through
 * m_pWindow: layout sets its zoom, and a text reload replaces its title. The editor setters of the
 * animation call one another so that its frame numbers stay in order.
 */
#include "Ui/Descriptions/o2dLabelDesc.h"

#include <algorithm>
#include "Localization/oLocalTextReload.h"

#include "Kernel/Platform/oPath.h"
#include "Localization/oLocalText.h"
#include "Reflection/oMetaClass.h"
#include "Render/2d/oFont.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Ui/oUILabel.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUIPicture.h"

void oC2dLabelDesc::StaticConstructor(oCMetaClass& meta)
{
	// The minor is the same number that Serialize passes to o2dStoredMinor. A new stored field
	// raises both and is read behind its own minor check, so that older data still loads.
	meta.SetVersion(oCVersion(1, 4));
	meta.SetLabel("2D label");
	meta.SetIcon("Editor/Icon/2dLabel.png");
}
void oC2dPictureDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 4));
	meta.SetLabel("2D picture");
	meta.SetIcon("Editor/Icon/2dPicture.png");
}
void oC2dAnimPictureDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 2));
	meta.SetLabel("2D anim picture");
	meta.SetIcon("Editor/Icon/2dAnimPicture.png");
}
oREGISTER_CLASS(oC2dLabelDesc)
oREGISTER_CLASS(oC2dPictureDesc)
oREGISTER_CLASS(oC2dAnimPictureDesc)

namespace
{
	oCTResourcePtr<oCTexture> oRequestUiTexture(oCResourceRef const& ref, unsigned request)
	{
		return ref.IsEmpty() ? oCTResourcePtr<oCTexture>() : oCTexture::Request(ref, oCRscRequest(request));
	}

	// A texture that loaded (not the stand-in of a missing one) and has a size.
	bool oIsUsable(oCTexture const* texture)
	{
		return texture != nullptr && texture->GetResourceState() == oIResource::ELoadState::Loaded && !texture->IsDefaultLoaded() &&
			   texture->GetWidth() > 0 && texture->GetHeight() > 0;
	}

	// The identifier, else the texture's file name, else the class label.
	void oPictureShortName(oC2dElementDesc const& desc, oCResourceRef const& picture, oCTString<char>& out)
	{
		// The qualified call runs the base version. A virtual call would land in the picture's own
		// BuildShortName, which called this function, and recurse without end.
		if (desc.m_sIdentifier.IsEmpty() && !picture.GetPath().IsEmpty())
			out = oFilePath::GetFileName(picture.GetPath());
		else
			desc.oC2dElementDesc::BuildShortName(out);
	}
} // namespace

// --- label ------------------------------------------------------------------------------------

oC2dLabelDesc::~oC2dLabelDesc() { _Unsubscribe(); }

bool oC2dLabelDesc::Serialize(oISerializer& s)
{
	if (!oC2dElementDesc::Serialize(s) || !m_oText.Serialize(s))
		return false;
	unsigned const minor = o2dStoredMinor(s, c_uClassId, 4);
	if (minor >= 4)
		return s.Serialize(m_sTempText, nullptr) && s.Serialize(static_cast<oISerializable&>(m_oTextStyle), nullptr) &&
			   s.Serialize(m_sTextStyleName, nullptr);
	// The older form kept the look in the label itself.
	oCTextStyle& style = m_oTextStyle;
	// Minor 0 stores no alignments and minors below 2 no justify flag, so these values stand for
	// them: centred and not justified. Without the reset, reading into a used object would keep
	// its earlier look.
	style.m_cColor = oColors::White;
	style.m_fTextHeight = 0.02f;
	style.m_uHAlign = style.m_uVAlign = 1;
	style.m_bJustify = false;
	if (!oSTSerialize<oCTResourceRef<oCFont>>::Serialize(s, style.m_oFont, nullptr) || !s.Serialize(m_sTempText, nullptr) ||
		!oSTSerialize<oCColor>::Serialize(s, style.m_cColor, nullptr) || !s.Serialize(style.m_fTextHeight, nullptr) ||
		(minor >= 1 && (!s.Serialize(style.m_uHAlign, nullptr) || !s.Serialize(style.m_uVAlign, nullptr))) ||
		(minor >= 2 && !s.Serialize(style.m_bJustify, nullptr)))
		return false;
	// This branch fills the style field by field and bypasses oCTextStyle::Serialize, so the font
	// load done there has to be repeated here.
	style._LoadFont();
	return true;
}

oCTStr<char> oC2dLabelDesc::GetCurrentText() const
{
	if (!m_oText.IsEmpty())
		return m_oText.GetSentence();
	return m_sTempText;
}

oCTextStyle const& oC2dLabelDesc::GetCurrentTextStyle() const
{
	// An unregistered name falls through to the embedded style. The result may belong to another
	// owner that can unregister it, so callers fetch it anew for each use and do not keep the
	// reference.
	if (!m_sTextStyleName.IsEmpty())
		if (oCTextStyle const* named = oC2dElementStyleMgr::Grab().FindStyleT<oCTextStyle>(m_sTextStyleName))
			return *named;
	return m_oTextStyle;
}

void oC2dLabelDesc::BuildShortName(oCTString<char>& out) const
{
	if (!_BuildTextShortName(out, m_oText, m_sTempText))
		out = GetCurrentText();
}

void oC2dLabelDesc::OnGameRegister()
{
	oC2dElementDesc::OnGameRegister();
	m_oTextStyle.OnGameRegister();
	m_oText.OnGameRegister(oCRscRequest::Default);
	// Subscribing needs the text that m_oText.Get() returns, so the sentence is registered first.
	oSubscribeTextReload(m_oText.Get(), m_pSubscribed, this, &oC2dLabelDesc::_OnLanguageReloaded);
}

// Runs from OnGameUnregister and again from the destructor, so that a label destroyed while still
// registered leaves no callback to a dead object. It must therefore accept a label that is already
// unsubscribed.
void oC2dLabelDesc::_Unsubscribe()
{
	oUnsubscribeTextReload(m_pSubscribed, this, &oC2dLabelDesc::_OnLanguageReloaded);
}

void oC2dLabelDesc::OnGameUnregister()
{
	m_oTextStyle.OnGameUnregister();
	_Unsubscribe();
	m_oText.OnGameUnregister();
	oC2dElementDesc::OnGameUnregister();
}

void oC2dLabelDesc::_OnLanguageReloaded(oCRscEvent& event)
{
	// Before the window is built there is nothing to update, since Create2dElement takes the
	// current text itself. The new title also feeds GetDefaultAspectRatio, which measures it at
	// the next query.
	if (event.m_uKind == oCRscEvent::Reloaded && m_pWindow != nullptr)
		m_pWindow->SetTitle(GetCurrentText());
}

oCUIWindow* oC2dLabelDesc::Create2dElement(oCUIWindow& parent)
{
	oCTextStyle const& style = GetCurrentTextStyle();
	oCUILabel* label = parent.AddLabel(GetCurrentText(), false);
	label->SetAutoWidth(false);
	label->SetAutoHeight(false);
	label->SetTextColor(style.m_cColor);
	label->SetFont(style._GetFont());
	_SetElementFlags(*label, true);
	// Stored alignments are not checked on reading, so values above 2 are cut to 2 before the
	// cast: a 7 becomes right or bottom. Zoom and justification are left to UpdateWindowsRect.
	label->SetTextAlign(oEGfxAlign::Type(std::min(style.m_uHAlign, 2u)), oEGfxAlign::Type(std::min(style.m_uVAlign, 2u)));
	return label;
}

void oC2dLabelDesc::UpdateWindowsRect(oCIntRect const& reference)
{
	oC2dElementDesc::UpdateWindowsRect(reference);
	// The window may be absent or of another class, so its class is checked before the cast to a
	// label.
	oIMetaClass const* meta = m_pWindow ? m_pWindow->GetMetaClass() : nullptr;
	if (meta == nullptr || !meta->IsKindOf(*oCTRegisterClass<oCUILabel>::MetaClass()))
		return;
	oCUILabel* label = static_cast<oCUILabel*>(m_pWindow);
	oCTextStyle const& style = GetCurrentTextStyle();
	if (oCFont const* font = style._GetFont())
	{
		float const lineHeight = font->GetLineHeightF();
		// With a reference height of 1080, a text height of 1/72 and a line height of 20, the text
		// is to be 15 high and the zoom is 0.75. Outside the limits the label keeps its previous
		// zoom.
		if (lineHeight > 0.01f && lineHeight < 1000.f)
			label->SetTextZoom(float(reference.m_i2Size.m_iY) * style.m_fTextHeight / lineHeight);
	}
	label->SetTextJustify(style.m_bJustify);
}

float oC2dLabelDesc::GetDefaultAspectRatio() const
{
	oCFont const* font = GetCurrentTextStyle()._GetFont();
	if (font == nullptr)
		return 1.f;
	// A built window is measured by its title, which can differ from the description's text. A
	// text of 120 by 20 gives 6; one without height gives 1, which avoids a division by zero.
	oCVec2 const size = font->GetTextDimensionsF(m_pWindow != nullptr ? oCTStr<char>(m_pWindow->GetTitle()) : GetCurrentText(), 1.f);
	return size.m_fY > 0.f ? size.m_fX / size.m_fY : 1.f;
}

// --- picture ----------------------------------------------------------------------------------

bool oC2dPictureDesc::Serialize(oISerializer& s)
{
	if (!oC2dElementDesc::Serialize(s))
		return false;
	unsigned const minor = o2dStoredMinor(s, c_uClassId, 4);
	// Each minor added its fields at the end, so older data simply stops earlier and the remaining
	// members keep their values. A minor 2 read into a new object thus shows the whole texture,
	// from the default UVs.
	if (!oSTSerialize<oCTResourceRef<oCTexture>>::Serialize(s, m_oPicture, nullptr) ||
		(minor >= 1 && !oSTSerialize<oCColor>::Serialize(s, m_cColor, nullptr)) || (minor >= 2 && !s.Serialize(m_bReceiveMouseEvents, nullptr)) ||
		(minor >= 3 && (!s.Serialize(m_oUvs.m_v2TopLeft.m_fX, nullptr) || !s.Serialize(m_oUvs.m_v2TopLeft.m_fY, nullptr) ||
						   !s.Serialize(m_oUvs.m_v2Size.m_fX, nullptr) || !s.Serialize(m_oUvs.m_v2Size.m_fY, nullptr))) ||
		(minor >= 4 && !s.Serialize(m_fDefaultAspectRatio, nullptr)))
		return false;
	if (!s.IsSaving())
	{
		_RequestTexture();
		// An uncooked read replaces the stored ratio with that of the texture, while a cooked one
		// keeps the stored number.
		if (!s.m_bCooked)
			_RefreshPictureRatio();
	}
	return true;
}

void oC2dPictureDesc::_RequestTexture()
{
	// A texture already held is never replaced, which makes repeated calls cheap. After a change
	// of m_oPicture, m_pTexture has to be cleared first.
	if (m_pTexture.Get() == nullptr)
		m_pTexture = oRequestUiTexture(m_oPicture, oCTexture::RqUi);
}

void oC2dPictureDesc::_RefreshPictureRatio()
{
	oCTexture const* texture = m_pTexture.Get();
	m_fDefaultAspectRatio = oIsUsable(texture) ? float(texture->GetWidth()) / float(texture->GetHeight()) : 1.f;
}

void oC2dPictureDesc::BuildShortName(oCTString<char>& out) const { oPictureShortName(*this, m_oPicture, out); }

void oC2dPictureDesc::OnGameRegister()
{
	oC2dElementDesc::OnGameRegister();
	_RequestTexture();
}

void oC2dPictureDesc::OnGameUnregister()
{
	oC2dElementDesc::OnGameUnregister();
	// Clearing also lets the next registration request the texture anew.
	m_pTexture.Clear();
}

oCUIWindow* oC2dPictureDesc::Create2dElement(oCUIWindow& parent)
{
	oCUIPicture* picture = nullptr;
	if (m_oPicture.IsEmpty())
		picture = parent.AddPicture();
	else
	{
		_RequestTexture();
		picture = parent.AddPicture(m_pTexture);
		if (oCTexture const* texture = m_pTexture.Get(); oIsUsable(texture))
		{
			// UVs are fractions of the texture, given as corner and size. On a 256 by 128 texture,
			// a corner of (0.5, 0) and a size of (0.5, 1) select texels (128, 0) with size 128 by
			// 128.
			float const w = float(texture->GetWidth()), h = float(texture->GetHeight());
			picture->SetPixelUVs(oCIntRect(oUIPixels(m_oUvs.m_v2TopLeft.m_fX * w), oUIPixels(m_oUvs.m_v2TopLeft.m_fY * h),
									 oUIPixels(m_oUvs.m_v2Size.m_fX * w), oUIPixels(m_oUvs.m_v2Size.m_fY * h)),
				*texture);
		}
		picture->SetColor(m_cColor);
	}
	_SetElementFlags(*picture, m_bReceiveMouseEvents);
	return picture;
}

// --- animated picture ----------------------------------------------------------------------------

bool oC2dAnimPictureDesc::Serialize(oISerializer& s)
{
	if (!oC2dElementDesc::Serialize(s))
		return false;
	unsigned const minor = o2dStoredMinor(s, c_uClassId, 2);
	// The debug frame and start-loop frame were added in the middle of the sequence, so their
	// minor checks must stay at these positions or every later field is misread.
	if (!oSTSerialize<oCTResourceRef<oCTexture>>::Serialize(s, m_oPicture, nullptr) || !s.Serialize(m_v2uGridSize.m_uX, nullptr) ||
		!s.Serialize(m_v2uGridSize.m_uY, nullptr) || !oSTSerialize<oCColor>::Serialize(s, m_cColor, nullptr) ||
		!s.Serialize(m_bReceiveMouseEvents, nullptr) || (minor >= 2 && !s.Serialize(m_uDebugFrame, nullptr)) ||
		!s.Serialize(m_uStartFrame, nullptr) || (minor >= 1 && !s.Serialize(m_uStartLoopFrame, nullptr)) || !s.Serialize(m_uEndFrame, nullptr) ||
		!s.Serialize(m_fFps, nullptr))
		return false;
	if (!s.IsSaving())
	{
		if (minor < 1)
			m_uStartLoopFrame = m_uStartFrame;
		// A grid of 0 has no frame and a rate of 0 never moves: both are kept
		// within what the player can play.
		m_v2uGridSize.m_uX = std::max(m_v2uGridSize.m_uX, 1u);
		m_v2uGridSize.m_uY = std::max(m_v2uGridSize.m_uY, 1u);
		// Written with >= so that a NaN rate, which fails every comparison, also becomes the
		// minimum.
		m_fFps = m_fFps >= 1e-7f ? m_fFps : 1e-7f;
		_RequestTexture();
	}
	return true;
}

void oC2dAnimPictureDesc::_RequestTexture()
{
	if (m_pTexture.Get() == nullptr)
		m_pTexture = oRequestUiTexture(m_oPicture, oCTexture::RqUi);
}

void oC2dAnimPictureDesc::BuildShortName(oCTString<char>& out) const { oPictureShortName(*this, m_oPicture, out); }

void oC2dAnimPictureDesc::OnGameRegister()
{
	oC2dElementDesc::OnGameRegister();
	_RequestTexture();
}

void oC2dAnimPictureDesc::OnGameUnregister()
{
	oC2dElementDesc::OnGameUnregister();
	m_pTexture.Clear();
}

float oC2dAnimPictureDesc::GetDefaultAspectRatio() const
{
	// The query requests the texture on demand, hence the cast: only the m_pTexture cache changes.
	const_cast<oC2dAnimPictureDesc*>(this)->_RequestTexture();
	oCTexture const* texture = m_pTexture.Get();
	if (!oIsUsable(texture))
		return 1.f;
	// A 512 by 256 sheet of 4 columns and 2 rows gives 2 × 2 / 4 = 1, matching its frames of 128
	// by 128.
	return float(texture->GetWidth()) / float(texture->GetHeight()) * float(m_v2uGridSize.m_uY) / float(m_v2uGridSize.m_uX);
}

oCUIWindow* oC2dAnimPictureDesc::Create2dElement(oCUIWindow& parent)
{
	if (m_oPicture.IsEmpty())
	{
		oCUIWindow* window = parent.AddLayoutWindow(*oIUILayouter::Null);
		_SetElementFlags(*window, m_bReceiveMouseEvents);
		return window;
	}
	_RequestTexture();
	oCUIAnimPicture* picture = oNew<oCUIAnimPicture>();
	picture->SetColor(m_cColor);
	_SetElementFlags(*picture, m_bReceiveMouseEvents);
	// Grid, texture and sequence are filled in before StartAutoPlay, so that playing starts with
	// complete data.
	picture->GrabInput() = {m_v2uGridSize.m_uX, m_v2uGridSize.m_uY, m_pTexture};
	picture->GrabSequence() = {m_uStartFrame, m_uStartLoopFrame, m_uEndFrame, m_fFps, true};
	parent.AddChild(*picture);
	picture->StartAutoPlay();
	return picture;
}

// A smaller grid pulls the frames down through the chain end, start, start-loop. With end 15,
// start 10 and start-loop 12, a change to 3 by 2 makes the end 5, then the start 5 and the
// start-loop 5.
void oC2dAnimPictureDesc::Ui_SetGridSize(unsigned columns, unsigned rows)
{
	m_v2uGridSize = oCUInt2(std::max(columns, 1u), std::max(rows, 1u));
	Ui_SetEndFrame(m_uEndFrame);
}

void oC2dAnimPictureDesc::Ui_SetEndFrame(unsigned frame)
{
	// Both grid sides are kept at 1 or more by the read and by Ui_SetGridSize, so the subtraction
	// does not wrap below zero.
	m_uEndFrame = std::min(frame, m_v2uGridSize.m_uX * m_v2uGridSize.m_uY - 1);
	Ui_SetStartFrame(m_uStartFrame);
}

void oC2dAnimPictureDesc::Ui_SetStartFrame(unsigned frame)
{
	m_uStartFrame = std::min(frame, m_uEndFrame);
	Ui_SetStartLoopFrame(m_uStartLoopFrame);
}

// std::clamp requires start <= end, so Ui_SetStartFrame lowers the start to the end before calling
// this.
void oC2dAnimPictureDesc::Ui_SetStartLoopFrame(unsigned frame) { m_uStartLoopFrame = std::clamp(frame, m_uStartFrame, m_uEndFrame); }

// A frame past the end goes to the loop start, not to the end: with start-loop 2 and end 5, 6
// becomes 2 while 5 stays.
void oC2dAnimPictureDesc::Ui_SetDebugFrame(unsigned frame) { m_uDebugFrame = frame > m_uEndFrame ? m_uStartLoopFrame : frame; }

void oC2dAnimPictureDesc::Ui_SetPic(oCResourceRef const& ref)
{
	m_oPicture = ref;
	// The old texture goes first, so an empty reference leaves none. The request is made directly
	// because this one uses RqUiStretch, where _RequestTexture uses RqUi.
	m_pTexture.Clear();
	if (!m_oPicture.IsEmpty())
		m_pTexture = oRequestUiTexture(m_oPicture, oCTexture::RqUiStretch);
	Ui_OnModified();
}
