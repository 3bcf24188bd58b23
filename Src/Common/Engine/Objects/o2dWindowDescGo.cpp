/*
 * Builds UI windows from a tree of element descriptions and takes them down again. The tree has
 * two hosts: a game object, which builds on the first desktop when the game starts, when it is
 * shown or when a script asks, and a window, which loads a level of its own, finds the description
 * in it and builds the tree inside itself. Whether the root element has a window is the shared
 * sign that the tree is built. The tree needs its owner and its registration before it is built,
 * and teardown runs the other way round.
 */
#include "Engine/Objects/o2dWindowDescGo.h"

#include <algorithm>

#include "Engine/Objects/oGoCategory.h"
#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStream.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

void oC2dWindowDescGo::StaticConstructor(oCMetaClass& meta)
{
	// Minor version 5 is also what Serialize assumes when saving; raise both together when a
	// member is added.
	meta.SetVersion(oCVersion(1, 5));
	meta.SetLabel("Window desc");
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Ui());
	oREGISTER_METHOD(meta, oC2dWindowDescGo, Sc_Show, 0x00E74A46);
	oREGISTER_METHOD(meta, oC2dWindowDescGo, Sc_HideRightNow, 0x00E74A47);
	oREGISTER_METHOD(meta, oC2dWindowDescGo, Sc_ShowElement, 0x00E74A48, "ElementName");
	oREGISTER_METHOD(meta, oC2dWindowDescGo, Sc_HideElement, 0x00E74A49, "ElementName");
	oREGISTER_METHOD(meta, oC2dWindowDescGo, Sc_SetElementText, 0x00E74A4A, "ElementName", "Title");
	oREGISTER_METHOD(meta, oC2dWindowDescGo, Sc_Hide, 0x0C53FDB4);
}
oREGISTER_CLASS(oC2dWindowDescGo)

oC2dWindowDescGo::oC2dWindowDescGo() = default;

oC2dWindowDescGo::~oC2dWindowDescGo() { DestroyWindows(); }

bool oC2dWindowDescGo::Serialize(oISerializer& s)
{
	if (!oCGameObject::Serialize(s))
		return false;
	// Saving writes the layout of minor version 5, loading follows the version found in the data.
	// Data of minor 2, for example, holds the root element and the show/hide time, so m_bAutoBuild
	// and m_oEditionParam keep the values they had; data of minor 1 holds the root element alone.
	unsigned const minor = s.IsSaving() ? 5u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if ((minor >= 5 && !s.Serialize(m_bAutoBuild, nullptr)) ||
		(minor >= 3 && !s.Serialize(static_cast<oISerializable&>(m_oEditionParam), nullptr)) ||
		!s.Serialize(static_cast<oISerializable&>(m_oRootElement), nullptr) || (minor >= 2 && !s.Serialize(m_fShowHideTime, nullptr)))
		return false;
	// Not a number or negative: shown at once.
	m_fShowHideTime = m_fShowHideTime > 0.f ? m_fShowHideTime : 0.f;
	return true;
}

void oC2dWindowDescGo::OnGameRegister()
{
	oCGameObject::OnGameRegister();
	m_oRootElement.SetGameOwner(this);
	m_oRootElement.OnGameRegister();
}

// Mirrors OnGameRegister: the windows go first, then the tree is unregistered while it still has
// its owner, and the base class comes last.
void oC2dWindowDescGo::OnGameUnregister()
{
	DestroyWindows();
	m_oRootElement.OnGameUnregister();
	m_oRootElement.SetGameOwner(nullptr);
	oCGameObject::OnGameUnregister();
}

void oC2dWindowDescGo::GameStart()
{
	oCGameObject::GameStart();
	if (m_bAutoBuild && IsVisible())
		BuildWindows();
}

void oC2dWindowDescGo::GameStop()
{
	DestroyWindows();
	oCGameObject::GameStop();
}

void oC2dWindowDescGo::SetVisible(bool visible)
{
	// The base class runs first and IsVisible is asked afterwards, so the object's resulting state
	// counts, not the argument. Before the scene has started nothing is built here; GameStart does
	// that.
	oCGameObject::SetVisible(visible);
	if (GetScene() == nullptr || !GetScene()->IsStarted())
		return;
	if (IsVisible() && m_bAutoBuild)
		BuildWindows();
	else
		DestroyWindows();
}

namespace
{
	oCUIDesktop* _FirstDesktop()
	{
		oCUIWindowMgr* mgr = oCUIWindowMgr::GetSingleton();
		return mgr ? mgr->GetDesktop(0) : nullptr;
	}
} // namespace

oCUIWindow* oC2dWindowDescGo::BuildWindow(oCUIWindow& parent)
{
	oCUIWindow* root = m_oRootElement.Build(parent);
	if (root == nullptr)
		return nullptr;
	oCUIDesktop* desktop = _FirstDesktop();
	// The windows are children of parent but are laid out against the first desktop's rectangle;
	// the parent's own rectangle serves only when there is no desktop.
	m_oRootElement.UpdateWindowsRectRec(desktop ? desktop->GetRect() : parent.GetRect());
	return root;
}

void oC2dWindowDescGo::ReplaceWindows()
{
	if (m_oRootElement.GetWindow() == nullptr)
		return;
	oCUIDesktop* desktop = _FirstDesktop();
	oCUIWindow* parent = m_oRootElement.GetWindow()->GetParent();
	// The parent is read only when there is no desktop, and then this condition has already shown
	// that it is not null.
	if (desktop || parent)
		m_oRootElement.UpdateWindowsRectRec(desktop ? desktop->GetRect() : parent->GetRect());
}

void oC2dWindowDescGo::SetCall(oT2dElementCall const& call, oCTStr<char> const& id, bool recursive)
{
	m_oRootElement.SetCall(call, id, recursive);
}

// A name can belong to an object of another class, so the kind is checked before the cast. An
// empty name takes the object that the level returns for this class id, or null.
oC2dWindowDescGo* oC2dWindowDescGo::FindGoFromLevel(oCGameLevel const& level, oCTStr<char> const& name)
{
	if (name.IsNotEmpty())
	{
		oCGameObject* go = level.FindGameObjectByName(name);
		return go && go->GetMetaClass()->IsKindOf(*oCTRegisterClass<oC2dWindowDescGo>::MetaClass()) ? static_cast<oC2dWindowDescGo*>(go)
																									: nullptr;
	}
	return static_cast<oC2dWindowDescGo*>(level.FindGameObjectByType(c_uClassId));
}

oC2dWindowDescGo* oC2dWindowDescGo::BuildWindowFromLevel(oCGameLevel const& level, oCUIWindow& parent, oCTStr<char> const& name)
{
	oC2dWindowDescGo* go = FindGoFromLevel(level, name);
	if (go == nullptr)
		return nullptr;
	go->m_oRootElement.SetGameOwner(go);
	go->m_oRootElement.OnGameRegister();
	go->BuildWindow(parent);
	return go;
}

bool oC2dWindowDescGo::BuildWindows()
{
	oCUIDesktop* desktop = _FirstDesktop();
	// An existing root window ends the call, so GameStart, SetVisible and Sc_Show can each ask
	// without building a second tree.
	if (desktop == nullptr || m_oRootElement.GetWindow() != nullptr)
		return false;
	oCUIWindow* root = m_oRootElement.Build(*desktop);
	if (root == nullptr)
		return false;
	m_oRootElement.UpdateWindowsRectRec(desktop->GetRect());
	root->SetFadeTime(m_fShowHideTime);
	// Passing through hidden gives the show a change to make, timed by the fade time set above.
	// With a time of 0 the pair is skipped and the window stays as it was built.
	if (m_fShowHideTime != 0.f)
	{
		root->_SetVisible(false, true);
		root->_SetVisible(true, false);
	}
	return true;
}

// Delayed destruction is requested only while the window manager exists; without one the tree is
// destroyed directly.
void oC2dWindowDescGo::DestroyWindows() { _Kill(oCUIWindowMgr::GetSingleton() != nullptr); }

void oC2dWindowDescGo::_Kill(bool delayed)
{
	// Does nothing when no window is built, so the destructor can follow OnGameUnregister or
	// GameStop, which have already destroyed the windows.
	if (m_oRootElement.GetWindow() != nullptr)
		m_oRootElement.Destroy(delayed);
}

// Brings back windows that Sc_Hide left in place, or builds them when there are none. m_bAutoBuild
// is not asked, so a description with that flag off can still be shown from a script.
void oC2dWindowDescGo::Sc_Show()
{
	if (oCUIWindow* root = GetRootWindow())
		root->_SetVisible(true, false);
	else
		BuildWindows();
}

void oC2dWindowDescGo::Sc_Hide()
{
	if (oCUIWindow* root = GetRootWindow())
		root->_SetVisible(false, false);
}

// Destroys the windows where Sc_Hide keeps them; the next Sc_Show has to build the tree again.
void oC2dWindowDescGo::Sc_HideRightNow() { DestroyWindows(); }

void oC2dWindowDescGo::Sc_ShowElement(char const* name)
{
	if (oC2dElementDesc* element = m_oRootElement.FindChildRec(oCTStr<char>(name ? name : "")); element && element->GetWindow())
		element->GetWindow()->_SetVisible(true, false);
}

void oC2dWindowDescGo::Sc_HideElement(char const* name)
{
	if (oC2dElementDesc* element = m_oRootElement.FindChildRec(oCTStr<char>(name ? name : "")); element && element->GetWindow())
		element->GetWindow()->_SetVisible(false, false);
}

// The title goes to the built window, not to the element's description. An unknown name or an
// element without a window is passed over silently, and null strings count as empty.
void oC2dWindowDescGo::Sc_SetElementText(char const* name, char const* title)
{
	if (oC2dElementDesc* element = m_oRootElement.FindChildRec(oCTStr<char>(name ? name : "")); element && element->GetWindow())
		element->GetWindow()->SetTitle(oCTStr<char>(title ? title : ""));
}

// --- the description window ------------------------------------------------------------

void oC2dWindowDescWindow::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC2dWindowDescWindow)

oC2dWindowDescWindow::oC2dWindowDescWindow()
{
	SetClip(false);
	SetMouseTarget(false);
	SetFocusOnClick(false);
}

oC2dWindowDescWindow::~oC2dWindowDescWindow() { _Release(); }

bool oC2dWindowDescWindow::Load(oCGameStream& stream, oCTStr<char> const&)
{
	// m_pDesc points into m_oLevel, so the old windows and registrations must go before the level
	// is loaded again. If the load fails, m_pDesc stays null and Build refuses to run.
	_Release();
	m_pDesc = nullptr;
	if (!m_oLevel.LoadFromGameStream(stream))
		return false;
	m_pDesc = oC2dWindowDescGo::FindGoFromLevel(m_oLevel, oCTStr<char>());
	if (m_pDesc == nullptr)
		oReportError("Ui", "The screen level holds no window description");
	return m_pDesc != nullptr;
}

bool oC2dWindowDescWindow::Load(oCResourceRef const& ref, oCTStr<char> const& name)
{
	oCTResourcePtr<oCGameStream> stream = oCGameStream::Request(ref, oCRscRequest::Default);
	return stream && Load(*stream, name);
}

bool oC2dWindowDescWindow::Build()
{
	if (m_pDesc == nullptr)
		return false;
	// The flag lets Build run again without registering twice. It stays set when the build below
	// fails, and _Release then undoes the registration.
	if (!m_bRegistered)
	{
		// The level's named looks (button, text and picture styles,
		// element animations) are found by name only while published: no
		// scene registers this level, so the window does, before the tree
		// that looks them up.
		_RegisterLooks(true);
		m_pDesc->m_oRootElement.SetGameOwner(m_pDesc);
		m_pDesc->m_oRootElement.OnGameRegister();
		m_bRegistered = true;
	}
	if (m_pDesc->BuildWindow(*this) == nullptr)
		return false;
	// Registered at most once, and only if the text kind exists; the flag tells _Release that
	// there is a notifier to remove.
	if (!m_bLanguageNotifier && oLocal::IsKindExisting(oCTStrLiteral<char>("MNU")))
	{
		oLocal::AddKindLanguageChangeNotifier(
			oCTStrLiteral<char>("MNU"), oTLocalKindNotifier(this, &oC2dWindowDescWindow::_LanguangeChanged));
		m_bLanguageNotifier = true;
	}
	return true;
}

bool oC2dWindowDescWindow::LoadAndBuildFromLevel(oCResourceRef const& ref, oCTStr<char> const& name)
{
	return Load(ref, name) && Build();
}

bool oC2dWindowDescWindow::LoadAndBuildFromLevel(oCGameStream& stream, oCTStr<char> const& name)
{
	return Load(stream, name) && Build();
}

void oC2dWindowDescWindow::_LanguangeChanged(oCTStr<char> const&, oSLanguage::EType, oSLanguage::EType)
{
	if (m_pDesc)
		m_pDesc->ReplaceWindows();
}

void oC2dWindowDescWindow::OnSizeChanged(oCIntRect const& previous)
{
	oCUILayoutWindow::OnSizeChanged(previous);
	// A size change can come before Load, when m_pDesc is null, or before Build, when
	// ReplaceWindows finds no root window and returns.
	if (m_pDesc)
		m_pDesc->ReplaceWindows();
}

void oC2dWindowDescWindow::OnDestroying()
{
	oCUILayoutWindow::OnDestroying();
	_Release();
}

// Undoes Build and can be called repeatedly, since the flags and m_pDesc are cleared on the way.
// The notifier goes first because it holds a pointer to this window, even if no description was
// found.
void oC2dWindowDescWindow::_Release()
{
	if (m_bLanguageNotifier && oLocal::IsKindExisting(oCTStrLiteral<char>("MNU")))
		oLocal::RemoveKindLanguageChangeNotifier(
			oCTStrLiteral<char>("MNU"), oTLocalKindNotifier(this, &oC2dWindowDescWindow::_LanguangeChanged));
	m_bLanguageNotifier = false;
	if (m_pDesc == nullptr)
		return;
	// Destroyed at once, not delayed: the tree and the looks behind these windows are unregistered
	// in the next lines.
	m_pDesc->_Kill(false);
	if (m_bRegistered)
	{
		m_pDesc->m_oRootElement.OnGameUnregister();
		m_pDesc->m_oRootElement.SetGameOwner(nullptr);
		_RegisterLooks(false);
	}
	m_bRegistered = false;
	m_pDesc = nullptr;
}

void oC2dWindowDescWindow::_RegisterLooks(bool on)
{
	// Immaterial objects of a screen level are its styles and animations.
	oCTVector<oCGameObject*> const& objects = m_oLevel.GetGameObjects();
	oIMetaClass const& immaterial = *oCTRegisterClass<oIImmaterialGo>::MetaClass();
	for (unsigned i = 0; i < objects.GetLength(); ++i)
	{
		// Registers from front to back and unregisters from back to front: three objects are
		// visited as 0, 1, 2 and later as 2, 1, 0.
		oCGameObject* object = objects[on ? i : objects.GetLength() - 1 - i];
		// The description is skipped because Build and _Release handle its element tree
		// themselves.
		if (object == nullptr || object == m_pDesc || !object->GetMetaClass()->IsKindOf(immaterial))
			continue;
		if (on && !object->IsGameRegistered())
			object->OnGameRegister();
		else if (!on && object->IsGameRegistered())
			object->OnGameUnregister();
	}
}

void oC2dWindowDescWindow::SetCall(oT2dElementCall const& call, oCTStr<char> const& id, bool recursive)
{
	if (m_pDesc)
		m_pDesc->SetCall(call, id, recursive);
}

void oC2dWindowDescWindow::FindAndFocus(oCTStr<char> const& id)
{
	// Searches the built windows, so before Build, or with an unknown identifier, the focus stays
	// where it is.
	if (oCUIWindow* window = FindChildByIdentifierRec(id))
		window->SetFocus();
}
