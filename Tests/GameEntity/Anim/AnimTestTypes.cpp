/*
 * Builds animation fixtures in memory and logs when cinematic blocks start and end. The walker's
 * constructor clears the shared entity trace and fills a template with a graphic object and a
 * player; AddAnimatic adds entries to that template, and Spawn registers it and keeps the latest
 * entity for component lookups. Traced blocks write to the trace as they are entered and exited,
 * so a test can read the order of events there.
 */
#include "AnimTestTypes.h"

#include "Reflection/oMetaClass.h"

void oCAnimTraceBloc::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCAnimTraceBloc)

void oCAnimTraceBloc::Entering(oSTime const& t)
{
	oIDurationCineBloc::Entering(t);
	// The mark is written after the base has entered, and on exit before the base leaves, so both
	// lie inside the base's span.
	oSEntityTrace::Add(std::string(GetBlocName().GetPtr()) + ">");
}

void oCAnimTraceBloc::Exiting(oSTime const& t)
{
	oSEntityTrace::Add(std::string(GetBlocName().GetPtr()) + "<");
	oIDurationCineBloc::Exiting(t);
}

oCTResourcePtr<oCAnimation> oAnimTestAnimation(char const* name, float duration)
{
	oCTResourcePtr<oCAnimation> a = g_oAnimationLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	a->SetName(oCTStr<char>(name));
	a->SetDuration(duration);
	for (char const* track : {"Root", "Spine"})
	{
		oCAnimationTrack& t = a->_AddTrack(oCTStr<char>(track));
		t.AddEndKey(0.f, oCAnimKeyTr(oCQuaternion::Identity, oCVec3(0.f, 0.f, 0.f)), false);
		// A zero duration keeps the single key at 0, as an end key would land on the same time;
		// 0.6 gives keys at 0 and 0.6.
		if (duration > 0.f)
			t.AddEndKey(duration, oCAnimKeyTr(oCQuaternion::Identity, oCVec3(0.f, 0.f, 0.f)), false);
	}
	a->SetResourceState(oIResource::ELoadState::Loaded);
	return a;
}

oCTResourcePtr<oCGeometry> oAnimTestGeometry()
{
	oCMatrix4 up = oCMatrix4::Identity;
	up.SetTranslation(oCVec3(0.f, 0.5f, 0.f));
	return oTestChainGeometry({"Root", "Spine"}, up);
}

void oAnimAddTraceBloc(oCCinematic& cinematic, char const* name, float start, float duration)
{
	oCAnimTraceBloc* bloc = oNew<oCAnimTraceBloc>();
	bloc->SetBlocName(oCTStr<char>(name));
	bloc->SetStartTime(start);
	bloc->SetDuration(duration);
	cinematic.AddBloc(*bloc);
}

oSAnimWalker::oSAnimWalker()
{
	oSEntityTrace::Clear();
	m_pLook = &oAddLogicEntry<oCEntityCpnt3dGraphicObjectSettings>(m_oTemplate, "Look", true);
	m_pLook->SetGivenGeometry(oAnimTestGeometry());
	m_pLook->m_oAnimNode.SetCpntName(oCTStrLiteral<char>("Player"));
	m_pPlayer = &oAddLogicEntry<oCEntityCpntAnimPlayerSettings>(m_oTemplate, "Player");
}

oSAnimWalker::~oSAnimWalker()
{
	// Entities go first, while their template is still registered; the check below covers a test
	// that never spawned.
	m_oWorld.m_oContext.GrabOwnSpawner().DespawnAll();
	if (m_oTemplate.m_oSettings.IsRegistered())
		m_oTemplate.m_oSettings.OnGameUnregister();
}

oSAnimWalker::oSLibraries::~oSLibraries()
{
	g_oAnimationLibrary.Clear();
	g_oGeometryLibrary.Clear();
	g_oMeshLibrary.Clear();
	g_oMeshBufferLibrary.Clear();
	g_oSkeletonLibrary.Clear();
}

oCEntityCpntAnimaticSettings& oSAnimWalker::AddAnimatic(char const* name, float duration, float blend, bool toPlayer)
{
	auto& s = oAddLogicEntry<oCEntityCpntAnimaticSettings>(m_oTemplate, name);
	s.m_rAnimation.m_pResource = oAnimTestAnimation(name, duration);
	s.m_fBlendDuration = blend;
	if (toPlayer)
		s.m_oAnimaticPlayer.SetCpntName(oCTStrLiteral<char>("Player"));
	s.m_oCinematic.SetDuration(duration);
	oAnimAddTraceBloc(s.m_oCinematic, name, 0.f, duration);
	return s;
}

oCEntity& oSAnimWalker::Spawn()
{
	m_pEntity = &m_oWorld.Spawn(m_oTemplate.Register());
	return *m_pEntity;
}
