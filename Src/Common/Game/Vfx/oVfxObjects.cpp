/*
 * The settings object owns a description and a pool that points to it, while an instance owns a
 * node and one effect that takes its description through m_pSettings. Registration connects these
 * to the scene graph, and GameStart synchronizes the instance's effect before it can play.
 * Unregistering undoes the links while the objects they point to still exist. An instance keeps
 * two placements: the initial one, used by the debug drawing and the box, and the node's, which
 * the playing effect follows.
 */
#include "Game/Vfx/oVfxObjects.h"

#include "Engine/Objects/oGoCategory.h"
#include "Engine/Scene/oGameScene.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"

// --- settings object -----------------------------------------------------------------------------

void oCVFxSettingsGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(oCTStrLiteral<char>("VFX Settings"));
	meta.SetIcon(oIcons::VFx);
	oREGISTER_ATTRIBUTE(meta, oCVFxSettingsGo, m_oVfxSettings, 128907126)
	->SetLabel(oCTStrLiteral<char>("Effect"));
}
oREGISTER_CLASS(oCVFxSettingsGo)

bool oCVFxSettingsGo::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	// Saving counts as placed because the loaded class info describes only a file being read. An
	// object from a minor 0 file reads no placement and keeps the one it has.
	bool const placed = saving || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1;
	if (!(placed ? oCPosRotGo::Serialize(s) : oCGameObject::Serialize(s)))
		return false;
	if (s.Serialize(static_cast<oISerializable&>(m_oVfxSettings), nullptr))
		return true;
	oReportError("Vfx", "'%s': the effect of a VFX settings object could not be read", s.GetDebugDataSourceName().GetPtr());
	return false;
}

bool oCVFxSettingsGo::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (info.HandleNewIntermediateClass("oIImmaterialGo", oCPosRotGo::ClassName(), true, 1, 0))
		return true;
	return oCPosRotGo::OnLoadingChangedClassHierarchy(info);
}

void oCVFxSettingsGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	oCGameScene* scene = GetScene();
	// The pool keeps the address of m_oVfxSettings, so this object must stay where it is until
	// Teardown. Without a scene the pool gets no attach node.
	m_oPool.Setup(&m_oVfxSettings, scene ? &scene->GrabSceneGraph().GrabRootNode() : nullptr, GetLevel(), scene);
	m_oVfxSettings.GameRegister();
}

void oCVFxSettingsGo::OnGameUnregister()
{
	oCPosRotGo::OnGameUnregister();
	// The pool goes before the description unloads its blocks' data, in the reverse order of
	// registration.
	m_oPool.Teardown();
	m_oVfxSettings.GameUnregister();
}

void oCVFxSettingsGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCPosRotGo::GameCheck(type, report);
	m_oVfxSettings.GameCheck(type, report, *this);
}

oCScheduledVfx* oCVFxSettingsGo::StartNewFromPool(
	oCVec3 const& pos, oCQuaternion const& rot, oCVec3 const& scale, oSTime const& time, oIRsRuntimeTraverser* traverser)
{
	return m_oPool.StartNew(pos, rot, scale, time, traverser);
}

void oCVFxSettingsGo::SetupAttachSynchroniseVfx(oCScheduledVfx& vfx, oCGameLevel* level) const
{
	oCGameScene* scene = GetScene();
	vfx.SetContext(level, scene);
	m_oVfxSettings.SynchronizeRuntime(vfx);
	// Without a scene the effect still gets its runtimes and timeline, but it stays unattached.
	if (scene)
		vfx.Attach(scene->GrabSceneGraph().GrabRootNode());
}

// --- instance ------------------------------------------------------------------------------------

void oCVFxGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 3));
	meta.SetLabel(oCTStrLiteral<char>("VFX Instance"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_vfx_instance.png"));
	oREGISTER_ATTRIBUTE(meta, oCVFxGo, m_pSettings, 239196975)
	->SetLabel(oCTStrLiteral<char>("Settings"));
	oREGISTER_ATTRIBUTE(meta, oCVFxGo, m_bPlayOnStart, 239196976)
	->SetLabel(oCTStrLiteral<char>("Play on start"));
	oREGISTER_METHOD(meta, oCVFxGo, Sc_Start, 44613166)
	->SetLabel(oCTStrLiteral<char>("Start"));
	oREGISTER_METHOD(meta, oCVFxGo, Sc_Stop, 44613167)
	->SetLabel(oCTStrLiteral<char>("Stop"));
	oREGISTER_METHOD(meta, oCVFxGo, Sc_StopImmediate, 117586540)
	->SetLabel(oCTStrLiteral<char>("Stop and kills effect immediately"));
}
oREGISTER_CLASS(oCVFxGo)

oCVFxGo::oCVFxGo() : m_pSettings(*this, static_cast<oCVFxSettingsGo*>(nullptr), oSGoPtrContext::Default) {}

bool oCVFxGo::Serialize(oISerializer& s)
{
	if (!oCPosRotGo::Serialize(s) || !m_pSettings.Serialize(s, nullptr))
		return false;
	bool const saving = s.IsSaving();
	// The 3 must follow the minor number given to SetVersion, since it selects the fields written.
	// On load, minor 0 reads no bool, minor 1 reads one, minor 2 reads two and keeps the first,
	// and minor 3 reads one again.
	unsigned const minor = saving ? 3u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 1 && !s.Serialize(m_bPlayOnStart, nullptr))
		return false;
	bool dropped = false;
	if (!saving && minor == 2 && !s.Serialize(dropped, nullptr))
		return false;
	return true;
}

void oCVFxGo::BuildShortName(oCTString<char>& out) const
{
	// With no settings object there is no target name to show, so the inherited name is used; a
	// target called Smoke gives "VFXi-Smoke".
	if (m_pSettings.IsEmpty())
	{
		oCPosRotGo::BuildShortName(out);
		return;
	}
	out += "VFXi-";
	out += m_pSettings.GetTargetName();
}

void oCVFxGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	m_pSettings._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	if (oCGameScene* scene = GetScene())
		scene->GrabSceneGraph().AttachToRootNode(m_oNode);
	m_oNode.SetTranslation(m_v3InitialPos);
	m_oNode.SetRotation(m_qInitialRot);
	m_oVfx.Attach(m_oNode);
	m_oVfx.SetContext(GetLevel(), GetScene());
}

void oCVFxGo::OnPostGameRegister()
{
	oCPosRotGo::OnPostGameRegister();
	m_pSettings.SceneChanged();
}

void oCVFxGo::OnGameUnregister()
{
	oCPosRotGo::OnGameUnregister();
	// The effect leaves the node before the node leaves the graph, and it forgets the settings
	// before the pointer to their owner is unresolved. The effect holds a plain pointer to that
	// description, so unresolving first could leave it pointing at an object that is no longer
	// tracked.
	m_oVfx.Detach();
	m_oVfx.UnregisterFromSettings();
	if (m_oNode.GetParent())
		m_oNode.DetachFromParent();
	m_pSettings.Unresolve();
}

void oCVFxGo::GameStart()
{
	oCPosRotGo::GameStart();
	// SetPos and SetRot move only the node, so whatever moved it in the last run is undone here
	// from the untouched initial values.
	m_oNode.SetTranslation(m_v3InitialPos);
	m_oNode.SetRotation(m_qInitialRot);
	// Synchronizing again picks up changes made to the description since the last start. It must
	// come before StartFx, which plays the effect's own copy of the timeline.
	if (oCVFxSettingsGo* settings = m_pSettings.Get())
		settings->m_oVfxSettings.SynchronizeRuntime(m_oVfx);
	if (m_bPlayOnStart)
		StartFx();
}

void oCVFxGo::GameStop()
{
	oCPosRotGo::GameStop();
	// Immediate, so that no particle of this run lives on into the next one.
	m_oVfx.Stop(true);
}

void oCVFxGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCPosRotGo::GameCheck(type, report);
	m_pSettings.GameCheck(type, report, this, 0);
}

void oCVFxGo::StartFx()
{
	oCGameScene* scene = GetScene();
	// Without a scene a default time will do, as the effect's timeline begins at 0 whatever time
	// is passed.
	m_oVfx.Start(scene ? scene->GetTime() : oSTime());
}

void oCVFxGo::SetVisible(bool visible)
{
	oCPosRotGo::SetVisible(visible);
	m_oNode.SetVisible(visible);
}

// Scale is fixed at 1, and the node is not read, so the matrix stays at the initial place while
// the effect moves.
void oCVFxGo::_InitialMatrix(oCMatrix4& out) const { out.SetPlacement(m_qInitialRot, oCVec3(1.f, 1.f, 1.f), m_v3InitialPos); }

void oCVFxGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (oCVFxSettingsGo const* settings = m_pSettings.Get())
	{
		oCMatrix4 m;
		_InitialMatrix(m);
		settings->m_oVfxSettings.DebugDrawAt(m, renderer, info);
	}
}

void oCVFxGo::GetWorldOBox(oCOBox3& box) const
{
	// While the settings are unresolved the box is left as the caller passed it, so the caller
	// should initialize it.
	if (oCVFxSettingsGo const* settings = m_pSettings.Get())
	{
		oCMatrix4 m;
		_InitialMatrix(m);
		settings->m_oVfxSettings.ComputeWorldBoxAt(m, box);
	}
}

void oCVFxGo::SetInitialPos(oCVec3 const& pos)
{
	oCPosRotGo::SetInitialPos(pos);
	// The node follows at once, so changing the initial place also moves an effect that is already
	// playing.
	m_oNode.SetTranslation(pos);
}

void oCVFxGo::SetInitialRot(oCQuaternion const& rot)
{
	oCPosRotGo::SetInitialRot(rot);
	m_oNode.SetRotation(rot);
}
