/*
 * Stores, loads and builds three interactive screen elements: a button, a scroll bar and a scroll
 * panel. Each Serialize walks a fixed field order in which later additions are gated by the stored
 * minor version. Registration requests textures and fonts, Create2dElement copies the description
 * into a new widget under the given parent, and UpdateWindowsRect fills in what depends on the
 * laid-out size. The built widget is reached again through m_pWindow, and the button also holds a
 * text-reload subscription that must end before the button does.
 */
#include "Ui/Descriptions/oUIControlDescs.h"

#include "Localization/oLocalText.h"
#include "Localization/oLocalTextReload.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Ui/oUIButton.h"
#include "Ui/oUIScroll.h"

void oC2dButtonDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("2D Button");
	meta.SetIcon("Editor/Icon/2dButton.png");
}
void oC2dScrollBarDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("Scroll Bar");
	meta.SetIcon("Editor/Icon/2dDesc.png");
}
void oCUIScrollPanelDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("Scroll Panel");
	meta.SetIcon("Editor/Icon/2dDesc.png");
}
oREGISTER_CLASS(oC2dButtonDesc)
oREGISTER_CLASS(oC2dScrollBarDesc)
oREGISTER_CLASS(oCUIScrollPanelDesc)

namespace
{
	// The metaclass is checked before the static_cast, so a window of another kind gives null
	// instead of a wrongly typed pointer. A null window or a missing metaclass gives null too, so
	// callers need one test.
	template <class T>
	T* oWindowKind(oCUIWindow* window)
	{
		oIMetaClass const* meta = window ? window->GetMetaClass() : nullptr;
		return meta && meta->IsKindOf(*oCTRegisterClass<T>::MetaClass()) ? static_cast<T*>(window) : nullptr;
	}

	// Stored as left, top, width, height. The order is the data layout, and the first failing
	// field stops the rest.
	bool oSerializeRect(oISerializer& s, oCFloatRect& r)
	{
		return s.Serialize(r.m_v2TopLeft.m_fX, nullptr) && s.Serialize(r.m_v2TopLeft.m_fY, nullptr) && s.Serialize(r.m_v2Size.m_fX, nullptr) &&
			   s.Serialize(r.m_v2Size.m_fY, nullptr);
	}

	bool oSerializeControlTexture(oISerializer& s, oCTResourceRef<oCTexture>& ref)
	{
		return oSTSerialize<oCTResourceRef<oCTexture>>::Serialize(s, ref, nullptr);
	}

	// An empty reference drops the font still held, and one that already has its font is left
	// alone, so repeated calls make no second request.
	void oLoadFont(oCTResourceRef<oCFont>& font)
	{
		if (font.IsEmpty())
			font.Unload();
		else if (font.Get() == nullptr)
			font.m_pResource = oCFont::Request(font, oCRscRequest::Default);
	}
} // namespace

// --- button -------------------------------------------------------------------------------------

oC2dButtonDesc::~oC2dButtonDesc() { _Unsubscribe(); }

bool oC2dButtonDesc::Serialize(oISerializer& s)
{
	if (!oC2dElementDesc::Serialize(s))
		return false;
	unsigned const minor = o2dStoredMinor(s, c_uClassId, c_uMinor);
	// One chain in stored order: a closed version gate skips its fields without reading anything,
	// and the first failure ends the load. Data of minor 3, for example, supplies sentence, font,
	// title, text colours, zoom and both pictures, while picture colours and UVs keep the values
	// they had.
	if (!m_oText.Serialize(s) || !oSTSerialize<oCTResourceRef<oCFont>>::Serialize(s, m_oFont, nullptr) ||
		(minor >= 1 && (!s.Serialize(m_sTempText, nullptr) || !oSTSerialize<oCColor>::Serialize(s, m_oTextColor, nullptr) ||
						   !oSTSerialize<oCColor>::Serialize(s, m_oTextColorHover, nullptr))) ||
		(minor >= 2 && !s.Serialize(m_fTextZoom, nullptr)) || !oSerializeControlTexture(s, m_oPic) || !oSerializeControlTexture(s, m_oPicHover) ||
		(minor >= 4 && (!oSTSerialize<oCColor>::Serialize(s, m_oPictureColor, nullptr) ||
						   !oSTSerialize<oCColor>::Serialize(s, m_oPictureColorHover, nullptr))) ||
		(minor >= 5 && (!oSerializeRect(s, m_oPictureUvs) || !oSerializeRect(s, m_oPictureUvsHover))))
		return false;
	// Loading may have replaced the references, so their resources are requested now; saving
	// changes none of them.
	if (!s.IsSaving())
		_LoadResources();
	return true;
}

void oC2dButtonDesc::_LoadResources()
{
	oLoadFont(m_oFont);
	o2dLoadUiTexture(m_oPic);
	o2dLoadUiTexture(m_oPicHover);
}

// The localized sentence wins, and the plain text counts only while the sentence is empty.
// Building and language reloads both take the title from here, so they agree.
oCTStr<char> oC2dButtonDesc::GetCurrentTitle() const
{
	if (!m_oText.IsEmpty())
		return m_oText.GetSentence();
	return m_sTempText;
}

void oC2dButtonDesc::BuildShortName(oCTString<char>& out) const
{
	if (!_BuildTextShortName(out, m_oText, m_sTempText))
		out = GetMetaClass()->GetLabel();
}

// The sentence is registered before its text object is asked for, since the subscription is made
// on that object.
void oC2dButtonDesc::OnGameRegister()
{
	oC2dElementDesc::OnGameRegister();
	_LoadResources();
	m_oText.OnGameRegister(oCRscRequest::Default);
	oSubscribeTextReload(m_oText.Get(), m_pSubscribed, this, &oC2dButtonDesc::_OnLanguageReloaded);
}

// The subscription calls back into this object, so it has to be gone before the object is
// destroyed. It is ended through m_pSubscribed, not through m_oText, which may refer to another
// text by then.
void oC2dButtonDesc::_Unsubscribe()
{
	oUnsubscribeTextReload(m_pSubscribed, this, &oC2dButtonDesc::_OnLanguageReloaded);
}

void oC2dButtonDesc::OnGameUnregister()
{
	m_oPic.Unload();
	m_oPicHover.Unload();
	m_oFont.Unload();
	// Ended while the sentence is still registered, the reverse of the order in OnGameRegister.
	_Unsubscribe();
	m_oText.OnGameUnregister();
	oC2dElementDesc::OnGameUnregister();
}

// Replaces the title in the existing window, so a language change needs no rebuild. Before the
// window is built there is nothing to do, as Create2dElement reads the current title itself.
void oC2dButtonDesc::_OnLanguageReloaded(oCRscEvent& event)
{
	if (event.m_uKind == oCRscEvent::Reloaded && m_pWindow != nullptr)
		m_pWindow->SetTitle(GetCurrentTitle());
}

// The three setters below end here, so a newly assigned reference gets its resource requested and
// an emptied one is unloaded.
void oC2dButtonDesc::Ui_OnModified()
{
	oC2dElementDesc::Ui_OnModified();
	_LoadResources();
}

void oC2dButtonDesc::Ui_SetFont(oCResourceRef const& ref)
{
	m_oFont = ref;
	Ui_OnModified();
}

void oC2dButtonDesc::Ui_SetPic(oCResourceRef const& ref)
{
	m_oPic = ref;
	Ui_OnModified();
}

void oC2dButtonDesc::Ui_SetPicHover(oCResourceRef const& ref)
{
	m_oPicHover = ref;
	Ui_OnModified();
}

// Width over height of the normal picture: 256 by 64 gives 4. Without a texture, or with a zero
// dimension, the answer is 1, which also keeps the division from meeting zero.
float oC2dButtonDesc::GetDefaultAspectRatio() const
{
	oCTexture const* texture = m_oPic.Get();
	return texture != nullptr && texture->GetWidth() > 0 && texture->GetHeight() > 0 ? float(texture->GetWidth()) / float(texture->GetHeight()) : 1.f;
}

oCUIPictureButton* oC2dButtonDesc::GetButton() const { return oWindowKind<oCUIPictureButton>(m_pWindow); }

oCUIWindow* oC2dButtonDesc::Create2dElement(oCUIWindow& parent)
{
	oCUIPictureButton* button = parent.AddPictureButton(m_oPic.m_pResource);
	button->SetRotation(m_fRotation);
	button->SetClip(false);
	button->m_pTexture = m_oPic.m_pResource;
	button->m_pOverTexture = m_oPicHover.m_pResource;
	button->m_oRect = m_oPictureUvs;
	button->m_oOverRect = m_oPictureUvsHover;
	button->m_oColor = m_oPictureColor;
	button->m_oOverColor = m_oPictureColorHover;
	button->SetTitle(GetCurrentTitle());
	button->SetFont(m_oFont.Get());
	button->SetTextColor(m_oTextColor);
	button->m_oOverTextColor = m_oTextColorHover;
	// Only a button with an identifier gets the click handler, hand cursor, mouse focus and
	// navigation. The handler holds a pointer to this description, which therefore has to outlive
	// the clicks the widget can deliver.
	bool const source = !m_sIdentifier.IsEmpty();
	if (source)
		button->m_oClickHandler = oCUIWindow::oTEventHandler(this, &oC2dButtonDesc::_OnButtonPressed);
	button->m_bHandCursor = source;
	button->m_bFocusFollowsMouse = source;
	button->SetNavigable(source);
	return button;
}

void oC2dButtonDesc::UpdateWindowsRect(oCIntRect const& reference)
{
	oC2dElementDesc::UpdateWindowsRect(reference);
	oCUIPictureButton* button = GetButton();
	oCFont const* font = m_oFont.Get();
	// Makes a line of text fill m_fTextZoom of the button's height: 50 pixels at zoom 0.9 with a
	// line height of 30 gives 50 * 0.9 / 30 = 1.5. The base call comes first because the height is
	// read here. Without a font or a positive line height the scale stays as it was.
	if (button != nullptr && font != nullptr && font->GetLineHeightF() > 0.f)
		button->m_fTextScale = float(button->GetHeight()) * m_fTextZoom / font->GetLineHeightF();
}

void oC2dButtonDesc::_OnButtonPressed(oCUIEvent& event)
{
	// Tested again at click time, because the identifier and the callback can change after the
	// button was built.
	if (m_sIdentifier.IsEmpty() || !m_oCall.IsValid() || m_pWindow == nullptr)
		return;
	float const w = float(m_pWindow->GetWidth()), h = float(m_pWindow->GetHeight());
	// Pixels become fractions of the window: (50, 10) in a 200 by 40 button fires (0.25, 0.25). A
	// side of zero length yields 0 instead of a division by zero.
	FireEvent(oCVec2(w > 0.f ? float(event.m_i2MousePos.m_iX) / w : 0.f, h > 0.f ? float(event.m_i2MousePos.m_iY) / h : 0.f));
}

// --- scroll bar ---------------------------------------------------------------------------------

bool oC2dScrollBarDesc::Serialize(oISerializer& s)
{
	if (!oC2dElementDesc::Serialize(s))
		return false;
	unsigned const minor = o2dStoredMinor(s, c_uClassId, c_uMinor);
	// Only the references are read here; the textures themselves are requested in OnGameRegister.
	for (oCTResourceRef<oCTexture>& texture : m_aoTextures)
		if (!oSerializeControlTexture(s, texture))
			return false;
	return s.Serialize(m_iDirection, nullptr) && (minor < 1 || s.Serialize(m_fCursorSizeRatio, nullptr));
}

void oC2dScrollBarDesc::OnGameRegister()
{
	oC2dElementDesc::OnGameRegister();
	for (oCTResourceRef<oCTexture>& texture : m_aoTextures)
		o2dLoadUiTexture(texture);
}

void oC2dScrollBarDesc::OnGameUnregister()
{
	for (oCTResourceRef<oCTexture>& texture : m_aoTextures)
		texture.Unload();
	oC2dElementDesc::OnGameUnregister();
}

void oC2dScrollBarDesc::Ui_SetScrollTexture(oCResourceRef const& ref, unsigned index)
{
	// The index is unsigned, so a negative argument wraps to a large value and is ignored here as
	// well.
	if (index >= 3)
		return;
	// Remembered up front, so that registering again does not depend on the state OnGameUnregister
	// leaves. The old texture is unloaded before its reference is overwritten.
	bool const registered = IsRegistered();
	if (registered)
		OnGameUnregister();
	m_aoTextures[index] = ref;
	if (registered)
		OnGameRegister();
}

oCUIWindow* oC2dScrollBarDesc::Create2dElement(oCUIWindow& parent)
{
	oCUIScrollBar* bar = oNew<oCUIScrollBar>();
	parent.AddChild(*bar);
	_SetElementFlags(*bar, true);
	// Zero means horizontal and every other value vertical, including the default of 1.
	bar->InitScrollBar(m_iDirection == 0 ? oSScrollDir::Horizontal : oSScrollDir::Vertical, m_fCursorSizeRatio, 0.f);
	for (unsigned i = 0; i < 3; ++i)
		bar->m_aTextures[i].m_pTexture = m_aoTextures[i].m_pResource;
	return bar;
}

// --- scroll panel -------------------------------------------------------------------------------

bool oCUIScrollPanelDesc::Serialize(oISerializer& s)
{
	if (!oC2dElementDesc::Serialize(s))
		return false;
	unsigned const minor = o2dStoredMinor(s, c_uClassId, c_uMinor);
	// Data up to minor 4 carries the inline block; saving never writes it.
	bool const inline_ = !s.IsSaving() && minor <= 4;
	// The older inline block, read first and applied over the style below.
	oCTResourceRef<oCTexture> textures[3];
	int32_t direction = 1;
	bool flags[4] = {};
	float ratios[2] = {1.f, 1.f};
	bool dropped = false;
	float droppedFloat = 0.f;
	if (inline_)
	{
		for (oCTResourceRef<oCTexture>& texture : textures)
			if (!oSerializeControlTexture(s, texture))
				return false;
		// The dropped values are read only to keep the stream in step with the layout. Minor 1
		// adds a bool and a float, minor 2 one more bool and minor 3 another, so skipping one
		// would shift everything after it.
		if (!s.Serialize(direction, nullptr) || !s.Serialize(flags[0], nullptr) || !s.Serialize(flags[1], nullptr) ||
			!s.Serialize(ratios[0], nullptr) || !s.Serialize(ratios[1], nullptr) || !s.Serialize(flags[2], nullptr) ||
			!s.Serialize(flags[3], nullptr) || (minor >= 1 && (!s.Serialize(dropped, nullptr) || !s.Serialize(droppedFloat, nullptr))) ||
			(minor >= 2 && !s.Serialize(dropped, nullptr)) || (minor >= 3 && !s.Serialize(dropped, nullptr)))
			return false;
	}
	// Minors 3 and 4 hold both the inline block and a style object, in that order.
	if ((minor >= 3 && !s.Serialize(static_cast<oISerializable&>(m_oScrollBarStyle), nullptr)) ||
		(minor >= 4 && !s.Serialize(m_sScrollBarStyleName, nullptr)))
		return false;
	// Applied after the style is read, which would otherwise overwrite these values. What the
	// block does not cover, such as colours, corners and scroll speed, stays as the style has it.
	if (inline_)
	{
		oCUISplitScrollBarStyle& style = m_oScrollBarStyle;
		for (unsigned i = 0; i < 3; ++i)
		{
			style.m_aoTextures[i] = textures[i];
			o2dLoadUiTexture(style.m_aoTextures[i]);
		}
		style.m_uDirection = uint32_t(direction);
		style.m_bFlag = flags[0];
		style.m_bScreenRelative = flags[1];
		style.m_fThicknessRatio = ratios[0];
		style.m_fStepRatio = ratios[1];
		style.m_bEndAnchored = flags[2];
		style.m_bHideBar = flags[3];
	}
	return true;
}

void oCUIScrollPanelDesc::OnGameRegister()
{
	oC2dElementDesc::OnGameRegister();
	m_oScrollBarStyle.OnGameRegister();
}

void oCUIScrollPanelDesc::OnGameUnregister()
{
	m_oScrollBarStyle.OnGameUnregister();
	oC2dElementDesc::OnGameUnregister();
}

// The name is looked up on each call, so a style registered later is found the next time, and an
// unknown name falls back to the panel's own style. The reference is best used at once and not
// stored.
oCUISplitScrollBarStyle const& oCUIScrollPanelDesc::GetCurrentSplitScrollBarStyle() const
{
	if (!m_sScrollBarStyleName.IsEmpty())
		if (oCUISplitScrollBarStyle const* named = oC2dElementStyleMgr::Grab().FindStyleT<oCUISplitScrollBarStyle>(m_sScrollBarStyleName))
			return *named;
	return m_oScrollBarStyle;
}

oCUIScrollPanel* oCUIScrollPanelDesc::GetPanel() const { return oWindowKind<oCUIScrollPanel>(m_pWindow); }

oCUIWindow* oCUIScrollPanelDesc::Create2dElement(oCUIWindow& parent)
{
	oCUIScrollPanel* panel = oNew<oCUIScrollPanel>();
	parent.AddChild(*panel);
	_SetElementFlags(*panel, true);
	oCUISplitScrollBarStyle const& style = GetCurrentSplitScrollBarStyle();
	// Only the behaviour is set here. Bar thickness, wheel step and part textures depend on the
	// screen and panel size and follow in UpdateWindowsRect.
	panel->InitScrollPanel(style.m_uDirection == 0 ? oSScrollDir::Horizontal : oSScrollDir::Vertical, style.m_fScrollSpeed, style.m_bEndAnchored,
		style.m_bHideBar);
	panel->InitCursorSettings(style.m_bFixedCursor, style.m_bCursorSizeInPixels, style.m_fCursorSize);
	return panel;
}

void oCUIScrollPanelDesc::UpdateWindowsRect(oCIntRect const& reference)
{
	oC2dElementDesc::UpdateWindowsRect(reference);
	oCUIScrollPanel* panel = GetPanel();
	if (panel == nullptr)
		return;
	oCUISplitScrollBarStyle const& style = GetCurrentSplitScrollBarStyle();
	// The length both ratios are taken of: the reference height, or the panel's own extent along
	// its scroll direction. A vertical panel 400 pixels high with a thickness ratio of 0.05 gets a
	// bar of 20.
	float const along = style.m_bScreenRelative ? float(reference.m_i2Size.m_iY)
												: float(style.m_uDirection == 0 ? panel->GetWidth() : panel->GetHeight());
	panel->m_iBarThickness = oCUISplitScrollBarStyle::ComputeSize(along, style.m_fThicknessRatio);
	int32_t const step = oCUISplitScrollBarStyle::ComputeSize(along, style.m_fStepRatio);
	// Clamped before the cast, as a step of -1 would become 4294967295.
	panel->m_uWheelStep = uint32_t(step > 0 ? step : 0);
	panel->UpdateScrollPanelSize();
	for (unsigned i = 0; i < oCUISplitScrollBarStyle::c_uPartCount; ++i)
	{
		oCTexture* texture = style.m_aoTextures[i].Get();
		// A part whose texture is not loaded yet is passed over, and gets its turn when this
		// method runs again after loading.
		if (texture == nullptr || texture->GetResourceState() != oIResource::ELoadState::Loaded)
			continue;
		oCInt2 const size(int32_t(texture->GetWidth()), int32_t(texture->GetHeight()));
		// The second corner is measured from the far edges: a 64 by 64 texture with corner (16,
		// 16) passes (48, 48).
		panel->InitScrollBarTexture(style.m_bSplitDrawing, i, oCTResourcePtr<oCTexture>(texture), style.m_ai2Corners[i], size - style.m_ai2Corners[i],
			style.m_aoBorders[i].ComputeLocalCoord(reference, reference), style.m_au2SliceModes[i], style.m_acColors[i]);
	}
}
