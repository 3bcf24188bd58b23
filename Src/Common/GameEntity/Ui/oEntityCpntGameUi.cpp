/*
 * Puts the widget of a UI level on screen for an entity, and drives frames, labels, gauges and
 * pictures inside such widgets from entity values. The settings classes hold the serialized
 * choices, and the components read them through Settings(). The game UI component builds its
 * widget in Init; the drivers look for their windows in Link and start their listeners there.
 * InternActivate then attaches the callbacks and applies the current values, InternDeactivate
 * detaches them, and Unlink destroys the listeners and drops the window pointers. Those pointers
 * are borrowed, and a null one turns a driver's updates into no-ops.
 */
#include "GameEntity/Ui/oEntityCpntGameUi.h"

#include <cmath>

#include "Basis/oGameReport.h"
#include "Engine/App/oGame.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"

namespace
{
	// Saving always writes the current layout, while loading follows the minor stored with the
	// data for that class. The Serialize methods below can therefore test one number in both
	// directions.
	unsigned _UiMinor(oISerializer& s, unsigned classId, unsigned current)
	{
		return s.IsSaving() ? current : s.GetLoadedClassInfo(classId).GetMinorVersion();
	}

	void _SetUiClass(oCMetaClass& meta, char const* label, unsigned minor, char const* icon)
	{
		meta.SetLabel(label);
		meta.SetVersion(oCVersion(1, minor));
		meta.SetIcon(oCTStr<char>(icon));
		oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::GameUi());
	}

	// Null when the entity has no context, the context no scene or the scene no game; callers must
	// expect it.
	oIGame* _GameOf(oCEntity const& entity)
	{
		oCEntitySceneContext const* context = entity.GetEntityContext();
		oCGameScene const* scene = context ? context->GetGameScene() : nullptr;
		return scene ? scene->GetGame() : nullptr;
	}

	// Settings have no entity to ask, so the scene comes from the game object that owns them.
	oCGameScene* _SceneOfSettings(oIEntityCpntSettings const& settings)
	{
		oCGameObject const* go = settings.GetGoOwner();
		return go ? go->GetScene() : nullptr;
	}

	// The window of an animated show or hide (the creation's hide alone is immediate).
	void _Show(oCUIWindow* window, bool visible)
	{
		if (window)
			window->_SetVisible(visible, false);
	}

	// The cast relies on the search being made with T's own meta class. Null when the target has
	// no widget or the widget holds no such window.
	template <class T>
	T* _FindTyped(oCEntityUiTarget const& target, oCEntity const& entity)
	{
		return static_cast<T*>(target.FindWindow(entity, *oCTRegisterClass<T>::MetaClass()));
	}

	// Only the callbacks go. The listeners stay bound to their values, so a later activation just
	// attaches callbacks again and can read the values at once.
	void _ClearCallbacks(oCEntityCpntValueListener* listeners, unsigned count)
	{
		for (unsigned i = 0; i < count; ++i)
			listeners[i].SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	}
} // namespace

oCGameUiDesktop* oEntityGameUiDesktop(oCEntity const& entity)
{
	oIGame* game = _GameOf(entity);
	return game ? game->GetGameUiDesktop() : nullptr;
}

// --- game UI settings ---------------------------------------------------------------------------

void oCEntityCpntGameUiSettings::StaticConstructor(oCMetaClass& meta) { _SetUiClass(meta, "Game Ui", c_uMinor, "Editor/Icon/2dDesc.png"); }
oREGISTER_CLASS(oCEntityCpntGameUiSettings)

oCEntityCpntGameUiSettings::oCEntityCpntGameUiSettings()
{
	m_oLocator.SetOwner(*this);
	m_oParentGameUi.SetOwner(*this);
	m_oParentGameUi.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntGameUiSettings>::MetaClass(), false);
}

oIMetaClass const* oCEntityCpntGameUiSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntGameUi>::MetaClass(); }

bool oCEntityCpntGameUiSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Reads follow the order of the stream, not the order in which fields were added, so they must
	// not be regrouped. Minor 2 data, for instance, gives level, follow flag, vertical offset,
	// plain locator, parent and window id, and leaves the horizontal offset and the layer id at
	// their initial values.
	unsigned const minor = _UiMinor(s, c_uClassId, c_uMinor);
	if (minor >= 1)
	{
		if (!oSTSerialize<oCResourceRef>::Serialize(s, m_rUiLevel, nullptr) || !s.Serialize(m_bFollow3dPosition, nullptr) ||
			!s.Serialize(m_fVerticalOffset, nullptr))
			return false;
		if (minor >= 4 && !s.Serialize(m_fHorizontalOffset, nullptr))
			return false;
		// Up to minor 4 a plain locator stands where the settings with overrides stand from minor
		// 5 on. It is read into a temporary and converted, so older data ends up with a main
		// locator and no new overrides read.
		if (!s.IsSaving() && minor <= 4)
		{
			oC3dGraphicObjectCpntLocator legacy;
			if (!s.Serialize(legacy, nullptr))
				return false;
			m_oLocator.ConvertLocator(legacy);
		}
		if (minor >= 5 && !s.Serialize(m_oLocator, nullptr))
			return false;
		if (!s.Serialize(m_oParentGameUi, nullptr) || !s.Serialize(m_sParentWindowId, nullptr))
			return false;
	}
	// The layer id arrived with minor 3 but closes the record, after the parent fields.
	return minor < 3 || s.Serialize(m_iGameUiLayerId, nullptr);
}

void oCEntityCpntGameUiSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oLocator.OnGameRegister();
	m_oParentGameUi.OnGameRegister();
	oCGameScene* scene = _SceneOfSettings(*this);
	// m_pStreamedLevel doubles as the record that a level was obtained: while it is set, a second
	// registration does not ask the streamer again.
	if (scene && !m_rUiLevel.IsEmpty() && !m_pStreamedLevel)
		scene->GrabStreamer().AddManualLevelIfNotExist(m_rUiLevel, m_pStreamedLevel, true);
}

void oCEntityCpntGameUiSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Undoes registration in reverse order, and looks the scene up before the base class
	// unregisters. The pointer is cleared even when there is no scene, so the next registration
	// can ask for the level again.
	oCGameScene* scene = _SceneOfSettings(*this);
	if (scene && m_pStreamedLevel)
		scene->GrabStreamer().RemoveManualLevel(*m_pStreamedLevel, true);
	m_pStreamedLevel = nullptr;
	m_oParentGameUi.OnGameUnregister();
	m_oLocator.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntGameUiSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	// Only the check made before a start looks at the level and the layer; the other kinds stop at
	// the base class.
	if (type != oSGameCheck::PreStart)
		return;
	oCTString<char> name;
	ComputeFullName(name, true, true, true);
	oCTString<char> message;
	if (!m_rUiLevel.GameCheck(message))
		report.AddEntry(oSGameReportLevel::Warn, oCTFormat<char>(oCTStrLiteral<char>("{} : {}"), name, message), 0, owner.GetGoOwner());
	oCGameScene* scene = _SceneOfSettings(*this);
	oIGame* game = scene ? scene->GetGame() : nullptr;
	oCGameUiDesktop* desktop = game ? game->GetGameUiDesktop() : nullptr;
	// A scene without a game or a desktop gives the same warning as an unknown layer id.
	if (!desktop || !desktop->HasGameUiLayer(m_iGameUiLayerId))
		report.AddEntry(oSGameReportLevel::Warn,
			oCTFormat<char>(oCTStrLiteral<char>("{} : Cannot find a GameUi Layer with id {}"), name, m_iGameUiLayerId), 0, owner.GetGoOwner());
}

// --- game UI --------------------------------------------------------------------------------

void oCEntityCpntGameUi::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntGameUi)

void oCEntityCpntGameUi::Init(oCEntity& entity)
{
	oIEntityCpnt::Init(entity);
	// Built here and not in Link, because the Link of a child game UI or of a driver looks this
	// widget up.
	_CreateGameUi();
}

// Needs a level, a scene and the layer named by the settings; lacking one of them it returns with
// the holder empty. The other methods test IsBuilt() for that reason.
void oCEntityCpntGameUi::_CreateGameUi()
{
	oCEntityCpntGameUiSettings const& s = Settings();
	if (s.m_rUiLevel.IsEmpty())
		return;
	oCGameUiDesktop* desktop = oEntityGameUiDesktop(GrabEntity());
	oCEntitySceneContext const* context = GrabEntity().GetEntityContext();
	oCGameScene* scene = context ? context->GetGameScene() : nullptr;
	oCUIWindow* layer = desktop ? desktop->GetGameUiLayer(s.m_iGameUiLayerId) : nullptr;
	if (!scene || !layer)
		return;
	// A level that does not load leaves the holder empty: the component
	// then drives nothing.
	if (m_oHolder.CreateGameUiFromLevel(*scene, s.m_rUiLevel, *layer, desktop->GetRootRect()))
		m_oHolder.SetVisibleRightNow(false);
}

void oCEntityCpntGameUi::_DestroyGameUi()
{
	if (IsBuilt())
		m_oHolder.DestroyGameUi();
}

void oCEntityCpntGameUi::Destroy()
{
	_DestroyGameUi();
	oIEntityCpnt::Destroy();
}

void oCEntityCpntGameUi::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntGameUiSettings const& s = Settings();
	m_oLocator.Init(s.m_oLocator, GrabEntity());
	m_pParent = static_cast<oCEntityCpntGameUi*>(s.m_oParentGameUi.GetCpnt(GrabEntity(), *oCTRegisterClass<oCEntityCpntGameUi>::MetaClass()));
	// Naming itself as parent would hang the widget under itself, so that case leaves it where it
	// was created. An unbuilt widget has nothing to move.
	if (!m_pParent || !IsBuilt() || m_pParent == this)
		return;
	// A parent that built no widget has nowhere to take this one: it stays
	// in its layer, placed as an unparented widget.
	oCUIWindow* root = m_pParent->GetWidget();
	if (!root)
	{
		m_pParent = nullptr;
		return;
	}
	// The parent's root takes the widget unless the settings name a window below it. An identifier
	// that matches nothing falls back to the root as well.
	oCUIWindow* target = root;
	if (!s.m_sParentWindowId.IsEmpty())
		if (oCUIWindow* named = root->FindChildByIdentifierAndTypeRec(s.m_sParentWindowId, *oCTRegisterClass<oCUIWindow>::MetaClass()))
			target = named;
	oCUIWindow& widget = *m_oHolder.GetWindow();
	// The widget is taken from its previous parent before it is added to the new one, so that it
	// never sits in two child lists. When it is already in place, its position among the children
	// is left alone.
	if (widget.GetParent() != target)
	{
		if (oCUIWindow* previous = widget.GetParent())
			previous->RemoveChild(widget);
		target->AddChild(widget);
	}
	// Back to hidden after the move, until InternActivate.
	m_oHolder.SetVisible(false);
}

void oCEntityCpntGameUi::Unlink()
{
	// The test mirrors the one in Link, so only a widget that could have been moved is handled. It
	// returns to its layer here because the parent component destroys its own widget in Destroy,
	// and this one should no longer hang below it. Without a layer it stays where it is.
	if (m_pParent && m_pParent != this && IsBuilt())
	{
		oCUIWindow& widget = *m_oHolder.GetWindow();
		oCGameUiDesktop* desktop = oEntityGameUiDesktop(GrabEntity());
		oCUIWindow* layer = desktop ? desktop->GetGameUiLayer(Settings().m_iGameUiLayerId) : nullptr;
		if (layer && widget.GetParent() != layer)
		{
			if (oCUIWindow* previous = widget.GetParent())
				previous->RemoveChild(widget);
			layer->AddChild(widget);
		}
	}
	// Cleared only now, since the test above needs it.
	m_pParent = nullptr;
	m_oLocator.Destroy();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntGameUi::InternActivate()
{
	if (!IsBuilt())
		return;
	m_oHolder.SetVisible(true);
	// A widget under a parent widget goes where that parent goes; only an unparented one follows
	// the entity's 3D position.
	if (!m_pParent && Settings().m_bFollow3dPosition)
	{
		// Placed once straight away, so that the widget does not show at an old place until the
		// first LastUpdate.
		_UpdateGameUiPosition();
		ConnectToLastUpdate(c_iLastUpdatePriority);
	}
}

void oCEntityCpntGameUi::InternDeactivate()
{
	if (!IsBuilt())
		return;
	// Only a following widget was connected, hence the test. The priority has to be the one
	// InternActivate connected with.
	if (IsConnectedToLastUpdate())
		DisconnectToLastUpdate(c_iLastUpdatePriority);
	m_oHolder.SetVisible(false);
}

void oCEntityCpntGameUi::LastUpdate(oSTime const&)
{
	if (IsBuilt())
		_UpdateGameUiPosition();
}

// Runs once on activation and then at each last update while connected. It projects the
// translation of the locator's world matrix to the screen; the rotation and scale of that matrix
// play no part.
void oCEntityCpntGameUi::_UpdateGameUiPosition()
{
	oIGame* game = _GameOf(GrabEntity());
	oCGameUiDesktop* desktop = game ? game->GetGameUiDesktop() : nullptr;
	oCUIWindow* widget = GetWidget();
	if (!desktop || !widget)
		return;
	// A widget laid out for another size (the window resized) is laid out
	// again; one laid out over no known rectangle stays as it is.
	oCIntRect const& root = desktop->GetRootRect();
	oCInt2 const& laidOut = m_oHolder.GetLaidOutRect().m_i2Size;
	// Laid out for 1920x1080 with a root now 1280x720, the widget is laid out again. A root with a
	// zero side is skipped, as nothing can be laid out in it.
	if (laidOut.m_iY > 0 && root.m_i2Size != laidOut && root.m_i2Size.m_iX > 0 && root.m_i2Size.m_iY > 0)
		m_oHolder.RelayoutGameUi(root);
	oCMatrix4 m;
	m_oLocator.ComputeWorldMatrix(m);
	// The position must be projected with the camera in use, or the widget would drift off the
	// entity while the free camera is on.
	oCCamera const& camera = game->IsFreeCamEnabled() ? game->GrabFreeCamera() : game->GrabGameCamera();
	desktop->SetWindowPosFrom3dPos(*widget, m.GetTranslation(), camera, oCVec2(Settings().m_fHorizontalOffset, Settings().m_fVerticalOffset), nullptr);
}

// --- what the drivers share -------------------------------------------------------------------

void oCEntityUiTarget::SetOwner(oIEntityCpntSettings& owner)
{
	m_oGameUi.SetOwner(owner);
	m_oGameUi.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntGameUiSettings>::MetaClass(), true);
}

// No version test here: each driver's Serialize calls this right after its base class, so a change
// to these two fields would shift the data of all of them.
bool oCEntityUiTarget::Serialize(oISerializer& s) { return s.Serialize(m_sIdentifier, nullptr) && s.Serialize(m_oGameUi, nullptr); }

// Null both when no game UI component is picked and when the picked one built no widget.
oCUIWindow* oCEntityUiTarget::FindWidget(oCEntity const& entity) const
{
	oCEntityCpntGameUi const* ui =
		static_cast<oCEntityCpntGameUi const*>(m_oGameUi.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntGameUi>::MetaClass()));
	return ui ? ui->GetWidget() : nullptr;
}

oCUIWindow* oCEntityUiTarget::FindWindow(oCEntity const& entity, oIMetaClass const& cls) const
{
	oCUIWindow* root = FindWidget(entity);
	if (!root)
		return nullptr;
	// Without an identifier the class alone decides, so a widget holding several windows of that
	// class needs one to tell them apart.
	return m_sIdentifier.IsEmpty() ? root->FindChildByTypeRec(cls) : root->FindChildByIdentifierAndTypeRec(m_sIdentifier, cls);
}

// --- frame ----------------------------------------------------------------------------------

void oCEntityCpntFrameUiSettings::StaticConstructor(oCMetaClass& meta) { _SetUiClass(meta, "Frame Ui", c_uMinor, "Editor/Icon/2dLayout.png"); }
oREGISTER_CLASS(oCEntityCpntFrameUiSettings)

oCEntityCpntFrameUiSettings::oCEntityCpntFrameUiSettings()
{
	m_oTarget.SetOwner(*this);
	// With nothing picked these defaults leave the window as it was designed: shown, opaque,
	// unmoved, unscaled and unrotated.
	m_oVisible.SetOwnerAndDefaultValue(*this, true);
	m_oOpacity.SetOwnerAndDefaultValue(*this, 1.f);
	m_oHorizontalOffset.SetOwnerAndDefaultValue(*this, 0.f);
	m_oVerticalOffset.SetOwnerAndDefaultValue(*this, 0.f);
	m_oHorizontalScale.SetOwnerAndDefaultValue(*this, 1.f);
	m_oVerticalScale.SetOwnerAndDefaultValue(*this, 1.f);
	m_oRotation.SetOwnerAndDefaultValue(*this, 0.f);
}

oIMetaClass const* oCEntityCpntFrameUiSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntFrameUi>::MetaClass(); }

bool oCEntityCpntFrameUiSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !m_oTarget.Serialize(s))
		return false;
	unsigned const minor = _UiMinor(s, c_uClassId, c_uMinor);
	// Added with minor 3 but placed ahead of the older visible picker in the stream.
	if (minor >= 3 && (!s.Serialize(m_bUseGameUiLayer, nullptr) || !s.Serialize(m_iGameUiLayerId, nullptr)))
		return false;
	if (!s.Serialize(m_oVisible, nullptr))
		return false;
	// Minor 0 data has a plain float where the opacity picker stands from minor 1 on. It is read
	// and thrown away to keep the stream in step, and the opacity keeps its default of 1.
	float dropped = 0.f;
	if (!s.IsSaving() && minor == 0 && !s.Serialize(dropped, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(m_oOpacity, nullptr))
		return false;
	return minor < 2 || (s.Serialize(m_oHorizontalOffset, nullptr) && s.Serialize(m_oVerticalOffset, nullptr) &&
							s.Serialize(m_oHorizontalScale, nullptr) && s.Serialize(m_oVerticalScale, nullptr) && s.Serialize(m_oRotation, nullptr));
}

void oCEntityCpntFrameUiSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oTarget.OnGameRegister();
	for (oCEntityCpntValuePicker* p :
		{&m_oVisible, &m_oOpacity, &m_oHorizontalOffset, &m_oVerticalOffset, &m_oHorizontalScale, &m_oVerticalScale, &m_oRotation})
		p->OnGameRegister();
}

void oCEntityCpntFrameUiSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Unregisters in the reverse of the order used by OnGameRegister; a picker added to one list
	// belongs in the other too.
	for (oCEntityCpntValuePicker* p :
		{&m_oRotation, &m_oVerticalScale, &m_oHorizontalScale, &m_oVerticalOffset, &m_oHorizontalOffset, &m_oOpacity, &m_oVisible})
		p->OnGameUnregister();
	m_oTarget.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntFrameUi::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntFrameUi)

void oCEntityCpntFrameUi::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntFrameUiSettings const& s = Settings();
	m_pWindow = nullptr;
	// In layer mode the component drives a whole layer of the desktop, and the target is not
	// looked at.
	if (s.m_bUseGameUiLayer)
	{
		oCGameUiDesktop* desktop = oEntityGameUiDesktop(GrabEntity());
		m_pWindow = desktop ? desktop->GetGameUiLayer(s.m_iGameUiLayerId) : nullptr;
	}
	else if (oCUIWindow* root = s.m_oTarget.FindWidget(GrabEntity()))
	{
		// The target's own FindWindow is not used because the root itself may be meant here,
		// either with no identifier or by its own name. Only another name searches the children.
		if (s.m_oTarget.m_sIdentifier.IsEmpty() || s.m_oTarget.m_sIdentifier == root->GetIdentifier())
			m_pWindow = root;
		else
			m_pWindow = root->FindChildByIdentifierAndTypeRec(s.m_oTarget.m_sIdentifier, *oCTRegisterClass<oCUIWindow>::MetaClass());
	}
	// Hidden until InternActivate decides from the values.
	_Show(m_pWindow, false);
	// The order has to match the listener enumeration, since the rest of the class picks listeners
	// by its names. Swapping two entries would, for instance, feed the opacity to the visible
	// flag.
	oCEntityCpntValuePicker const* pickers[ListenerCount] = {&s.m_oVisible, &s.m_oOpacity, &s.m_oHorizontalOffset, &s.m_oVerticalOffset,
		&s.m_oHorizontalScale, &s.m_oVerticalScale, &s.m_oRotation};
	for (unsigned i = 0; i < ListenerCount; ++i)
		m_aoListeners[i].Init(GrabEntity(), *pickers[i]);
}

void oCEntityCpntFrameUi::Unlink()
{
	// Callbacks go before the listeners are destroyed, so that none can reach the component on the
	// way out.
	_ClearCallbacks(m_aoListeners, ListenerCount);
	for (oCEntityCpntValueListener& l : m_aoListeners)
		l.Destroy();
	m_pWindow = nullptr;
	oIEntityCpnt::Unlink();
}

void oCEntityCpntFrameUi::InternActivate()
{
	typedef oCEntityCpntValueListener::oTChangeCall oTCall;
	m_aoListeners[Visible].SetChangeCallback(oTCall(this, &oCEntityCpntFrameUi::_OnVisible));
	m_aoListeners[Opacity].SetChangeCallback(oTCall(this, &oCEntityCpntFrameUi::_OnOpacity));
	// Every listener from HorizontalOffset to the end counts as part of the transform. A new value
	// of another kind must come before it in the enumeration or get its own callback after this
	// loop.
	for (unsigned i = HorizontalOffset; i < ListenerCount; ++i)
		m_aoListeners[i].SetChangeCallback(oTCall(this, &oCEntityCpntFrameUi::_OnTransform));
	// The callbacks report later changes; the values as they stand now are applied by hand.
	_ApplyVisibility();
	_UpdateTransform();
}

void oCEntityCpntFrameUi::InternDeactivate()
{
	_ClearCallbacks(m_aoListeners, ListenerCount);
	_Show(m_pWindow, false);
}

// The visible flag comes first and the opacity second: a window shows only with the flag true and
// an opacity above 0.
void oCEntityCpntFrameUi::_ApplyVisibility()
{
	if (m_aoListeners[Visible].GetValue().GetBool())
		_ApplyOpacity(m_aoListeners[Opacity].GetValue().GetFloat());
	else
		_Show(m_pWindow, false);
}

void oCEntityCpntFrameUi::_ApplyOpacity(float opacity)
{
	if (!m_pWindow)
		return;
	// The negated test also catches NaN, so zero, negative and NaN opacities all hide the window
	// rather than set an alpha.
	if (!(opacity > 0.f))
	{
		_Show(m_pWindow, false);
		return;
	}
	_Show(m_pWindow, true);
	m_pWindow->SetAlphaWhenVisible(opacity);
}

void oCEntityCpntFrameUi::_OnOpacity(oCEntityValueUnion const& value)
{
	// A change that comes while the flag is false is not applied, and nothing is lost:
	// _ApplyVisibility reads the current opacity when the flag turns true.
	if (m_aoListeners[Visible].GetValue().GetBool())
		_ApplyOpacity(value.GetFloat());
}

// Rebuilds the whole matrix from the current values, whichever of the five has changed, so that
// nothing accumulates from one call to the next.
void oCEntityCpntFrameUi::_UpdateTransform()
{
	if (!m_pWindow)
		return;
	oCInt2 const position = m_pWindow->ComputeScreenPosition();
	oCInt2 const size = m_pWindow->GetSize();
	float const cx = float(position.m_iX) + float(size.m_iX) * 0.5f;
	float const cy = float(position.m_iY) + float(size.m_iY) * 0.5f;
	float const sx = m_aoListeners[HorizontalScale].GetValue().GetFloat();
	float const sy = m_aoListeners[VerticalScale].GetValue().GetFloat();
	float const angle = m_aoListeners[Rotation].GetValue().GetFloat();
	float const cs = std::cos(angle), sn = std::sin(angle);
	// Scales about the window's centre. With cx 200 and sx 2 the translation is -200 * 2 + 200 =
	// -200, so x = 200 maps to 400 - 200 = 200 and stays put.
	oCMatrix2 m(sx, 0.f, 0.f, sy, (0.f - cx) * sx + cx, (0.f - cy) * sy + cy);
	// Rotates about the same centre, with the angle in radians. The translation terms cancel the
	// rotation at (cx, cy), so that point maps to itself.
	m *= oCMatrix2(cs, sn, -sn, cs, cx - cs * cx + cy * sn, cy - sn * cx - cy * cs);
	oCGameUiDesktop* desktop = oEntityGameUiDesktop(GrabEntity());
	float const height = desktop ? float(desktop->GetRootRect().m_i2Size.m_iY) : 0.f;
	// Offsets are percentages of the screen height on both axes, so equal values move equally far:
	// 10 on a height of 1080 is 108 pixels. They are added last, which keeps them free of the
	// scale and rotation. Without a desktop the height is 0 and they have no effect.
	m.m_fTx += m_aoListeners[HorizontalOffset].GetValue().GetFloat() * height / 100.f;
	m.m_fTy += m_aoListeners[VerticalOffset].GetValue().GetFloat() * height / 100.f;
	m_pWindow->SetTransform(m);
}

// --- label ------------------------------------------------------------------------------------

oCTStr<char> oSEntityCpntLabelUiPicker::GetLabel(int value)
{
	switch (value)
	{
	case String: return oCTStrLiteral<char>("String");
	case Float: return oCTStrLiteral<char>("Float");
	case Int: return oCTStrLiteral<char>("Int");
	default: return oCTStr<char>();
	}
}
void oEnumStaticConstructor(oCEnumMetaClass& meta, oSEntityCpntLabelUiPicker::EType*)
{
	oRegisterEntityEnumValues(meta, "oSEntityCpntLabelUiPicker", "Entity Cpnt Label Ui Picker", oSEntityCpntLabelUiPicker::c_uClassId + 1,
		oSEntityCpntLabelUiPicker::Count, &oSEntityCpntLabelUiPicker::GetLabel);
}
oREGISTER_ENUM(oSEntityCpntLabelUiPicker::EType)

void oCEntityCpntLabelUiSettings::StaticConstructor(oCMetaClass& meta) { _SetUiClass(meta, "Label Ui", c_uMinor, "Editor/Icon/2dLabel.png"); }
oREGISTER_CLASS(oCEntityCpntLabelUiSettings)

oCEntityCpntLabelUiSettings::oCEntityCpntLabelUiSettings()
{
	m_oTarget.SetOwner(*this);
	// All three kinds of value get a default, though only the one chosen by m_ePickerType is
	// shown. White is the default colour.
	m_oString.SetOwnerAndDefaultValue(*this, oCTStr<char>());
	m_oFloat.SetOwnerAndDefaultValue(*this, 0.f);
	m_oInt.SetOwnerAndDefaultValue(*this, 0);
	m_oColor.SetOwnerAndDefaultValue(*this, oCColor(1.f, 1.f, 1.f, 1.f));
}

oIMetaClass const* oCEntityCpntLabelUiSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntLabelUi>::MetaClass(); }

bool oCEntityCpntLabelUiSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !m_oTarget.Serialize(s))
		return false;
	unsigned const minor = _UiMinor(s, c_uClassId, c_uMinor);
	// Minor 0 knew only the string, so its data has no type and the member keeps its initial
	// value. The type precedes the string picker in the stream although it is newer.
	if (minor >= 1 && !oSerializeEnumInRange(s, m_ePickerType, nullptr, 0, oSEntityCpntLabelUiPicker::Count))
		return false;
	if (!s.Serialize(m_oString, nullptr))
		return false;
	if (minor >= 1 && (!s.Serialize(m_oFloat, nullptr) || !s.Serialize(m_oInt, nullptr)))
		return false;
	if (minor >= 2 && (!s.Serialize(m_bPercent, nullptr) || !s.Serialize(m_bWholeNumber, nullptr)))
		return false;
	return minor < 3 || (s.Serialize(m_bUseColor, nullptr) && s.Serialize(m_oColor, nullptr));
}

void oCEntityCpntLabelUiSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oTarget.OnGameRegister();
	for (oCEntityCpntValuePicker* p : {&m_oString, &m_oFloat, &m_oInt, &m_oColor})
		p->OnGameRegister();
}

void oCEntityCpntLabelUiSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Reverse of the registration order.
	for (oCEntityCpntValuePicker* p : {&m_oColor, &m_oInt, &m_oFloat, &m_oString})
		p->OnGameUnregister();
	m_oTarget.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntLabelUiSettings::Ui_SetPickerType(int type)
{
	// Choosing the current type again must not wipe its value, so it returns early, as does a
	// number outside the enumeration.
	if (type == int(m_ePickerType) || type < 0 || type >= oSEntityCpntLabelUiPicker::Count)
		return;
	// All three are cleared, so that a picker no longer in use does not keep a value behind. The
	// colour does not depend on the type and stays.
	m_oString.ClearValue();
	m_oFloat.ClearValue();
	m_oInt.ClearValue();
	m_ePickerType = oSEntityCpntLabelUiPicker::EType(type);
}

namespace
{
	bool _LabelHasType(oISerializable const* subject, oSEntityCpntLabelUiPicker::EType type)
	{
		// A null subject or one of another class makes the cast null, and the answer is then false
		// for every type.
		oCEntityCpntLabelUiSettings const* label = dynamic_cast<oCEntityCpntLabelUiSettings const*>(subject);
		return label && label->m_ePickerType == type;
	}
} // namespace

bool _oCEntityCpntLabelUiSettings_PickerTypeString(oISerializable const* subject)
{
	return _LabelHasType(subject, oSEntityCpntLabelUiPicker::String);
}
bool _oCEntityCpntLabelUiSettings_PickerTypeFloat(oISerializable const* subject)
{
	return _LabelHasType(subject, oSEntityCpntLabelUiPicker::Float);
}
bool _oCEntityCpntLabelUiSettings_PickerTypeInt(oISerializable const* subject) { return _LabelHasType(subject, oSEntityCpntLabelUiPicker::Int); }

void oCEntityCpntLabelUi::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntLabelUi)

oCTString<char> oCEntityCpntLabelUi::FormatFloat(float x, bool percent, bool whole)
{
	// The scaling comes before the cut: 0.756 as a whole percentage becomes 75.6, then 75. Cutting
	// first would give 0. std::trunc goes towards zero, so 75.9 gives 75 and -2.7 gives -2.
	float v = percent ? x * 100.f : x;
	if (whole)
		v = std::trunc(v);
	return oCTFormat<char>(oCTStrLiteral<char>("{0} {1}"), v, percent ? oCTStrLiteral<char>("%") : oCTStrLiteral<char>(""));
}

void oCEntityCpntLabelUi::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntLabelUiSettings const& s = Settings();
	// The listeners below start even when no label is found; the callbacks test the pointer
	// themselves.
	m_pLabel = _FindTyped<oCUILabel>(s.m_oTarget, GrabEntity());
	m_oString.Init(GrabEntity(), s.m_oString);
	m_oFloat.Init(GrabEntity(), s.m_oFloat);
	m_oInt.Init(GrabEntity(), s.m_oInt);
	m_oColor.Init(GrabEntity(), s.m_oColor);
}

void oCEntityCpntLabelUi::Unlink()
{
	// Called here too, so that no callback is left when the listeners are destroyed, whether or
	// not the component was deactivated before.
	InternDeactivate();
	m_oString.Destroy();
	m_oFloat.Destroy();
	m_oInt.Destroy();
	m_oColor.Destroy();
	m_pLabel = nullptr;
	oIEntityCpnt::Unlink();
}

void oCEntityCpntLabelUi::InternActivate()
{
	typedef oCEntityCpntValueListener::oTChangeCall oTCall;
	// Only the listener of the chosen type gets a callback, so changes of the other two never
	// overwrite the title. Each callback is also called once by hand, to show the present value
	// without waiting for a change.
	switch (Settings().m_ePickerType)
	{
	case oSEntityCpntLabelUiPicker::Int:
		m_oInt.SetChangeCallback(oTCall(this, &oCEntityCpntLabelUi::_OnInt));
		_OnInt(m_oInt.GetValue());
		break;
	case oSEntityCpntLabelUiPicker::Float:
		m_oFloat.SetChangeCallback(oTCall(this, &oCEntityCpntLabelUi::_OnFloat));
		_OnFloat(m_oFloat.GetValue());
		break;
	default:
		m_oString.SetChangeCallback(oTCall(this, &oCEntityCpntLabelUi::_OnString));
		_OnString(m_oString.GetValue());
		break;
	}
	// With the colour unused, the label keeps the one it was designed with.
	if (Settings().m_bUseColor)
	{
		m_oColor.SetChangeCallback(oTCall(this, &oCEntityCpntLabelUi::_OnColor));
		_OnColor(m_oColor.GetValue());
	}
}

void oCEntityCpntLabelUi::InternDeactivate()
{
	// Clears all four without asking which were attached, so it holds even if the type setting has
	// changed since activation.
	oCEntityCpntValueListener* listeners[] = {&m_oString, &m_oFloat, &m_oInt, &m_oColor};
	for (oCEntityCpntValueListener* l : listeners)
		l->SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
}

void oCEntityCpntLabelUi::_OnString(oCEntityValueUnion const& value)
{
	if (m_pLabel)
		m_pLabel->SetTitle(value.GetString());
}

void oCEntityCpntLabelUi::_OnFloat(oCEntityValueUnion const& value)
{
	// The format flags are read at each change, so a new setting shows with the next value and not
	// before.
	if (m_pLabel)
		m_pLabel->SetTitle(FormatFloat(value.GetFloat(), Settings().m_bPercent, Settings().m_bWholeNumber));
}

void oCEntityCpntLabelUi::_OnInt(oCEntityValueUnion const& value)
{
	if (m_pLabel)
		m_pLabel->SetTitle(oCTFormat<char>(oCTStrLiteral<char>("{}"), value.GetInt()));
}

void oCEntityCpntLabelUi::_OnColor(oCEntityValueUnion const& value)
{
	if (m_pLabel)
		m_pLabel->SetTextColor(value.GetColor());
}

// --- gauge ------------------------------------------------------------------------------------

void oCEntityCpntGaugeUiSettings::StaticConstructor(oCMetaClass& meta) { _SetUiClass(meta, "Gauge Ui", c_uMinor, "Editor/Icon/2dButton.png"); }
oREGISTER_CLASS(oCEntityCpntGaugeUiSettings)

oCEntityCpntGaugeUiSettings::oCEntityCpntGaugeUiSettings()
{
	m_oTarget.SetOwner(*this);
	// With nothing picked the gauge shows full, with an empty secondary part.
	m_oRatio.SetOwnerAndDefaultValue(*this, 1.f);
	m_oSecondary.SetOwnerAndDefaultValue(*this, 0.f);
}

oIMetaClass const* oCEntityCpntGaugeUiSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntGaugeUi>::MetaClass(); }

bool oCEntityCpntGaugeUiSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !m_oTarget.Serialize(s) || !s.Serialize(m_oRatio, nullptr))
		return false;
	unsigned const minor = _UiMinor(s, c_uClassId, c_uMinor);
	if (minor >= 1 && !s.Serialize(m_bVisibleWhenFull, nullptr))
		return false;
	// Minor 2 data carries the secondary picker but not yet the flag that turns it on, which then
	// keeps its initial value.
	if (minor >= 2 && (!s.Serialize(m_oSecondary, nullptr) || !s.Serialize(m_bVisibleWhenEmpty, nullptr)))
		return false;
	return minor < 3 || s.Serialize(m_bUseSecondaryValue, nullptr);
}

void oCEntityCpntGaugeUiSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oTarget.OnGameRegister();
	m_oRatio.OnGameRegister();
	// The secondary picker is registered only while in use. OnGameUnregister tests the same flag,
	// so the flag must not change between the two calls; Ui_SetUseSecondaryValue takes care of
	// that.
	if (m_bUseSecondaryValue)
		m_oSecondary.OnGameRegister();
}

void oCEntityCpntGaugeUiSettings::OnGameUnregister(oCEntitySettings& owner)
{
	if (m_bUseSecondaryValue)
		m_oSecondary.OnGameUnregister();
	m_oRatio.OnGameUnregister();
	m_oTarget.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// Wraps the change in an unregistration under the old flag and a registration under the new one,
// so that the secondary picker gets matching calls. Turning it on, for instance, unregisters the
// ratio alone and then registers both.
void oCEntityCpntGaugeUiSettings::Ui_SetUseSecondaryValue(bool on)
{
	// Read once, before anything is unregistered, because the second half needs it as well.
	// Without an owner only the flag changes.
	oCEntitySettings* owner = GetOwnerSettings();
	if (owner)
		OnGameUnregister(*owner);
	m_bUseSecondaryValue = on;
	if (owner)
		OnGameRegister(*owner);
}

void oCEntityCpntGaugeUi::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntGaugeUi)

void oCEntityCpntGaugeUi::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntGaugeUiSettings const& s = Settings();
	// The same target is searched for both kinds of gauge; either pointer may be null, and each is
	// tested before use.
	m_pGauge = _FindTyped<oCUIGauge>(s.m_oTarget, GrabEntity());
	m_pCircular = _FindTyped<oCUICircularGauge>(s.m_oTarget, GrabEntity());
	m_oRatio.Init(GrabEntity(), s.m_oRatio);
	// The flag is copied so that Unlink destroys exactly what Link has started, even if the
	// setting changes in between.
	m_bSecondaryBound = s.m_bUseSecondaryValue;
	if (m_bSecondaryBound)
		m_oSecondary.Init(GrabEntity(), s.m_oSecondary);
}

void oCEntityCpntGaugeUi::Unlink()
{
	InternDeactivate();
	m_oRatio.Destroy();
	if (m_bSecondaryBound)
		m_oSecondary.Destroy();
	m_bSecondaryBound = false;
	m_pGauge = nullptr;
	m_pCircular = nullptr;
	oIEntityCpnt::Unlink();
}

void oCEntityCpntGaugeUi::InternActivate()
{
	typedef oCEntityCpntValueListener::oTChangeCall oTCall;
	// Both values share one callback because the visibility and the gauge are worked out from the
	// two together.
	m_oRatio.SetChangeCallback(oTCall(this, &oCEntityCpntGaugeUi::_OnValue));
	if (m_bSecondaryBound)
		m_oSecondary.SetChangeCallback(oTCall(this, &oCEntityCpntGaugeUi::_OnValue));
	_SetValue();
}

void oCEntityCpntGaugeUi::InternDeactivate()
{
	m_oRatio.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	m_oSecondary.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
}

// Pushes both values to the gauges found, then decides whether they show. An unbound secondary
// value counts as 0.
void oCEntityCpntGaugeUi::_SetValue()
{
	float const p = m_oRatio.GetValue().GetFloat();
	float const s = m_bSecondaryBound ? m_oSecondary.GetValue().GetFloat() : 0.f;
	if (m_pGauge)
	{
		m_pGauge->SetValue(p);
		m_pGauge->SetSecondaryValue(s);
	}
	// The circular gauge takes the main value only.
	if (m_pCircular)
		m_pCircular->SetValue(p);
	// Visibility is touched only while the component is activated; the values above are set either
	// way.
	if (!IsActivated())
		return;
	float const v = Settings().m_bUseSecondaryValue ? s : p;
	// One value decides: the secondary when it is in use, else the main ratio. The comparisons are
	// exact, so with m_bVisibleWhenFull false a value of 1 hides the gauge while 0.99 shows it.
	// Values outside 0 to 1 count as neither full nor empty and show it too.
	bool const visible = v == 1.f ? Settings().m_bVisibleWhenFull : (v == 0.f ? Settings().m_bVisibleWhenEmpty : true);
	_Show(m_pGauge, visible);
	_Show(m_pCircular, visible);
}

// --- picture ----------------------------------------------------------------------------------

void oCEntityCpntPictureUiSettings::StaticConstructor(oCMetaClass& meta)
{
	_SetUiClass(meta, "Picture Ui", c_uMinor, "Editor/Icon/2dPicture.png");
}
oREGISTER_CLASS(oCEntityCpntPictureUiSettings)

oCEntityCpntPictureUiSettings::oCEntityCpntPictureUiSettings()
{
	m_oTarget.SetOwner(*this);
	// The texture picker is given a value type but no default value, unlike the colour, which
	// starts white.
	m_oTexture.SetOwnerAndValueType(*this, oCEntityValueUnion::Texture);
	m_oColor.SetOwnerAndDefaultValue(*this, oCColor(1.f, 1.f, 1.f, 1.f));
}

oIMetaClass const* oCEntityCpntPictureUiSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntPictureUi>::MetaClass(); }

bool oCEntityCpntPictureUiSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !m_oTarget.Serialize(s) || !s.Serialize(m_oTexture, nullptr))
		return false;
	// Minor 0 and minor 1 data read alike: both end after the texture, and the colour keeps its
	// defaults.
	return _UiMinor(s, c_uClassId, c_uMinor) < 2 || (s.Serialize(m_bUseColor, nullptr) && s.Serialize(m_oColor, nullptr));
}

void oCEntityCpntPictureUiSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oTarget.OnGameRegister();
	m_oTexture.OnGameRegister();
	// Registered whether or not m_bUseColor is set, so that flag can change without registering
	// again.
	m_oColor.OnGameRegister();
}

void oCEntityCpntPictureUiSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oColor.OnGameUnregister();
	m_oTexture.OnGameUnregister();
	m_oTarget.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntPictureUi::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntPictureUi)

void oCEntityCpntPictureUi::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntPictureUiSettings const& s = Settings();
	// One target serves a plain and an animated picture; either may be missing.
	m_pPicture = _FindTyped<oCUIPicture>(s.m_oTarget, GrabEntity());
	m_pAnimPicture = _FindTyped<oCUIAnimPicture>(s.m_oTarget, GrabEntity());
	m_oTexture.Init(GrabEntity(), s.m_oTexture);
	m_oColor.Init(GrabEntity(), s.m_oColor);
}

void oCEntityCpntPictureUi::Unlink()
{
	InternDeactivate();
	m_oTexture.Destroy();
	m_oColor.Destroy();
	m_pPicture = nullptr;
	m_pAnimPicture = nullptr;
	oIEntityCpnt::Unlink();
}

void oCEntityCpntPictureUi::InternActivate()
{
	typedef oCEntityCpntValueListener::oTChangeCall oTCall;
	m_oTexture.SetChangeCallback(oTCall(this, &oCEntityCpntPictureUi::_OnTexture));
	_OnTexture(m_oTexture.GetValue());
	// Without m_bUseColor the picture keeps its designed colour, as no callback is attached and no
	// colour is pushed.
	if (Settings().m_bUseColor)
	{
		m_oColor.SetChangeCallback(oTCall(this, &oCEntityCpntPictureUi::_OnColor));
		_OnColor(m_oColor.GetValue());
	}
}

void oCEntityCpntPictureUi::InternDeactivate()
{
	m_oTexture.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	m_oColor.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
}

void oCEntityCpntPictureUi::_OnTexture(oCEntityValueUnion const& value)
{
	// With no picture to receive it, the texture is not loaded at all.
	if (!m_pPicture && !m_pAnimPicture)
		return;
	// Values carry a reference only: the texture loads here.
	oCTResourceRef<oCTexture> texture;
	texture = value.GetTextureRef();
	// An empty reference skips the load but not the assignments below, so the previous texture is
	// replaced in that case too.
	if (!texture.IsEmpty())
		oLoadTypedResourceRef(texture);
	if (m_pPicture)
		m_pPicture->SetTexture(texture.m_pResource);
	// The animated picture takes its texture through its input block, not through a setter.
	if (m_pAnimPicture)
		m_pAnimPicture->GrabInput().m_pTexture = texture.m_pResource;
}

void oCEntityCpntPictureUi::_OnColor(oCEntityValueUnion const& value)
{
	if (m_pPicture)
		m_pPicture->SetColor(value.GetColor());
	if (m_pAnimPicture)
		m_pAnimPicture->SetColor(value.GetColor());
}
