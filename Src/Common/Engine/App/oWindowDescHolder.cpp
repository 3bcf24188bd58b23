/*
 * Loads a level into a scene's streamer, finds the window description in it and builds that into a
 * window tree under a parent window. A holder keeps the scene, level, description and window
 * together, and teardown runs backwards: hook, window, layout, level. An adopted window takes the
 * same members but has no level, so the level steps skip themselves. The state class at the end
 * keeps one description window of its own and destroys it on exit.
 */
#include "Engine/App/oWindowDescHolder.h"

#include "Engine/App/oGame.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oResourceRef.h"
#include "Threading/oScheduler.h"
#include "Ui/oUIWindow.h"

// --- holder ---------------------------------------------------------------------------------------

bool oC2dWindowDescHolder::CreateGameUiFromLevel(oCGameScene& scene, oCResourceRef const& level, oCUIWindow& parent, oCIntRect const& rect)
{
	// Expects an empty holder: the members below are overwritten, and nothing they held before is
	// released.
	oCStreamedGameLevel* streamed = nullptr;
	if (!scene.GrabStreamer().AddManualLevelIfNotExist(level, streamed, true) || streamed == nullptr)
		return false;
	m_pLevel = streamed;
	m_pDesc = static_cast<oC2dWindowDescGo*>(streamed->GrabLevel().FindGameObjectByType(oC2dWindowDescGo::c_uClassId));
	oCUIWindow* window = m_pDesc ? m_pDesc->m_oRootElement.BuildInstance(parent, rect, true, &m_oLayout) : nullptr;
	if (window == nullptr)
	{
		// Reported before the pointers are reset: the level name is read through m_pLevel, and
		// m_pDesc picks which of the two messages is true.
		oReportError("Ui", "the screen level %s %s", _GetLevelName().GetPtr(),
			m_pDesc ? "does not build" : "holds no window description");
		// Nobody else would give the level back: its owner tests the scene,
		// which a failed build does not set.
		scene.GrabStreamer().RemoveManualLevel(*streamed, true);
		m_pLevel = nullptr;
		m_pDesc = nullptr;
		return false;
	}
	// Window, scene and rectangle are all set before the hook, so an override of GameUiCreated can
	// already use the getters and the child look-ups.
	m_pWindow = window;
	m_pScene = &scene;
	m_oLaidOut = rect;
	GameUiCreated(*window);
	return true;
}

void oC2dWindowDescHolder::RelayoutGameUi(oCIntRect const& rect)
{
	m_oLayout.Relayout(rect);
	m_oLaidOut = rect;
}

// Can be called again on an emptied holder: the window and level steps are then skipped. An
// adopted window is destroyed too; use ReleaseFromExistingGameUi to leave it alive.
void oC2dWindowDescHolder::DestroyGameUi()
{
	if (m_pWindow)
	{
		// The hook comes first, while window, description and level are all still there for the
		// override to read.
		GameUiDestroying();
		m_pWindow->DestroyAndDelete();
		m_pWindow = nullptr;
	}
	// Windows the owner moved out of the tree are not laid out by a
	// description about to go.
	m_oLayout.Clear();
	m_oLaidOut = oCIntRect(0, 0, 0, 0);
	m_pDesc = nullptr;
	// The level goes last because the description lives in it. Both pointers are tested since an
	// adopted window sets a scene without a level.
	if (m_pScene && m_pLevel)
		m_pScene->GrabStreamer().RemoveManualLevel(*m_pLevel, true);
	m_pScene = nullptr;
	m_pLevel = nullptr;
}

void oC2dWindowDescHolder::InitFromExistingGameUi(oCGameScene& scene, oCUIWindow& window, oCIntRect const& rect)
{
	// Level and description are not touched, so on an empty holder they stay null and messages
	// show "<no GO>" and "<no level>".
	m_pScene = &scene;
	m_pWindow = &window;
	m_oLaidOut = rect;
	GameUiCreated(window);
}

void oC2dWindowDescHolder::ReleaseFromExistingGameUi()
{
	if (m_pWindow)
	{
		GameUiDestroying();
		m_pWindow = nullptr;
	}
	m_pScene = nullptr;
}

// The hook runs even without a window and even when the value does not change, so an override must
// not assume either. The window's second argument is what separates the fade from the immediate
// switch.
void oC2dWindowDescHolder::SetVisible(bool visible)
{
	if (m_pWindow)
		m_pWindow->_SetVisible(visible, false);
	OnVisibilityChanged();
}

void oC2dWindowDescHolder::SetVisibleRightNow(bool visible)
{
	if (m_pWindow)
		m_pWindow->_SetVisible(visible, true);
	OnVisibilityChanged();
}

bool oC2dWindowDescHolder::IsVisible() const { return m_pWindow && m_pWindow->IsVisible(); }

void oC2dWindowDescHolder::MoveToTop()
{
	oCUIWindow* parent = m_pWindow ? m_pWindow->GetParent() : nullptr;
	if (parent == nullptr)
		return;
	// Removing and adding again changes the window's place among its siblings, not its parent. A
	// window without a parent is left alone.
	parent->RemoveChild(*m_pWindow);
	parent->AddChild(*m_pWindow);
}

oCUIWindow* oC2dWindowDescHolder::FindChildWindowByIdentifierRec(oCTStr<char> const& id) const
{
	return m_pWindow ? m_pWindow->FindChildByIdentifierRec(id) : nullptr;
}

oCUIWindow* oC2dWindowDescHolder::FindChildWindowByIdentifierAndTypeRec(oCTStr<char> const& id, oIMetaClass const& meta) const
{
	return m_pWindow ? m_pWindow->FindChildByIdentifierAndTypeRec(id, meta) : nullptr;
}

oCUIWindow* oC2dWindowDescHolder::GetChildWindowByIdentifierRec(oCTStr<char> const& id) const
{
	// Without a window the search gives null as well, so an empty holder also reports here. Use
	// the Find variant when absence is normal.
	oCUIWindow* window = FindChildWindowByIdentifierRec(id);
	if (window == nullptr)
		oReportError("Ui", "no window '%s' in %s of %s", oCTString<char>(id).GetPtr(), _GetGoName().GetPtr(), _GetLevelName().GetPtr());
	return window;
}

oCUIWindow* oC2dWindowDescHolder::GetChildWindowByIdentifierAndTypeRec(oCTStr<char> const& id, oIMetaClass const& meta) const
{
	oCUIWindow* window = FindChildWindowByIdentifierAndTypeRec(id, meta);
	if (window == nullptr)
		oReportError("Ui", "no window '%s' of that class in %s of %s", oCTString<char>(id).GetPtr(), _GetGoName().GetPtr(),
			_GetLevelName().GetPtr());
	return window;
}

bool oC2dWindowDescHolder::GetResourceRef(char const* path, oCResourceRef& out) const
{
	// Cleared first, so each return of false leaves an empty reference.
	out.Clear();
	if (path == nullptr || *path == 0)
		return false;
	oCTString<char> taken(path);
	// Slashes are unified before the split and the safety check, so both see back-slashes as
	// separators.
	taken.Replace('\\', '/');
	uint32_t const split = taken.FindFirstIndex('/');
	if (split == c_uStrNotFound)
		return false;
	// The path comes from data: it must stay inside an archive of the root.
	if (!oResourceIsSafeRelativePath(taken))
	{
		oReportError("Ui", "the screen path '%s' leaves the resource folder", path);
		return false;
	}
	// Split at the first separator only: "Menus\Sub\Hud.level.ot" has split 5 and gives archive
	// "Menus" and path "Sub/Hud.level.ot".
	out.Set(oCTString<char>(taken.GetPtr(), split), oCTStr<char>(taken.GetPtr() + split + 1));
	return true;
}

oCTStr<char> oC2dWindowDescHolder::_GetGoName() const
{
	if (m_pDesc && m_pDesc->GetGoName().IsNotEmpty())
		return m_pDesc->GetGoName();
	return oCTStrLiteral<char>("<no GO>");
}

oCTStr<char> oC2dWindowDescHolder::_GetLevelName() const
{
	if (m_pLevel && m_pLevel->GetResourceRef().GetPath().IsNotEmpty())
		return m_pLevel->GetResourceRef().GetPath();
	return oCTStrLiteral<char>("<no level>");
}

// --- state ----------------------------------------------------------------------------------------

void oIWindowDescGs::StaticConstructor(oCMetaClass& meta) { meta.AddFlags(oSMetaFlags::Abstract); }
oREGISTER_CLASS(oIWindowDescGs)

oIWindowDescGs::oIWindowDescGs() { SetCursorWish(oCTriBool(true)); }

oC2dWindowDescWindow* oIWindowDescGs::CreateWindowDesc(oCResourceRef const& level, oCUIWindow* parent)
{
	if (parent == nullptr)
		parent = GetGame() ? GetGame()->GetGameUiDesktop() : nullptr;
	if (parent == nullptr)
		return nullptr;
	// The old window goes only once a parent is known: a call that returns null for want of one
	// leaves the current window in place.
	DestroyWindowDesc();
	m_pWindow = oNew<oC2dWindowDescWindow>();
	parent->AddChild(*m_pWindow);
	m_pWindow->LoadAndBuildFromLevel(level, oCTStr<char>());
	return m_pWindow;
}

void oIWindowDescGs::DestroyWindowDesc()
{
	if (m_pWindow)
		m_pWindow->DestroyAndDelete();
	m_pWindow = nullptr;
}

// An override must call this one or DestroyWindowDesc itself, otherwise the window outlives the
// state's exit.
void oIWindowDescGs::OnExit(oSTime const& time)
{
	DestroyWindowDesc();
	oIGameState::OnExit(time);
}
