/*
 * Tests path requests in a running level and draws the navigation grid around a point. The request
 * tester sends two requests through the same _Refresh: the one its marker follows, and one asked
 * anew in each step with the same settings. StepRun moves the follower, compares both answers at
 * the covered distance and re-plans when they part. Points and marker are kept relative to the
 * initial transform, while requests and drawing work in world space. The flags tester adds no step
 * and computes what it shows inside DebugDraw.
 */
#include "Detour/Testers/oDetourTestersGo.h"

#include "Detour/Build/oDetourGameCommon.h"
#include "Detour/Debug/oDetourDebugDraw.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Detour/oDetourWorld.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Strings/oFormat.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/2d/oFont.h"
#include "Serialization/oValueTypeSerialize.h"

// --- request tester ----------------------------------------------------------------------------

void oCDetourRequestTestGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("Detour Request test");
	oDetourSetGoMetaClassCategory(meta);
	oREGISTER_METHOD(meta, oCDetourRequestTestGo, Sc_Refresh, 5456454);
}
oREGISTER_CLASS(oCDetourRequestTestGo)

oCDetourRequestTestGo::oCDetourRequestTestGo() : m_oStep(0, oCTStrLiteral<char>("Schedule step"))
{
	// Detour lets a polygon through only when it shares a flag with the include set, so an empty
	// set would refuse all of them.
	m_oInclude.SetFlags(oCDetourFlagSet::c_uAllFlags);
	m_oStep.m_oCall = oCTCall1<oSTime const&>(this, &oCDetourRequestTestGo::StepRun);
}

oCDetourRequestTestGo::~oCDetourRequestTestGo()
{
	m_oRequest.TerminateIfAvailable();
	m_oCheck.TerminateIfAvailable();
}

bool oCDetourRequestTestGo::Serialize(oISerializer& s)
{
	// Saving writes the newest form. Loading goes by the minor version in the data, and a field
	// that version lacks keeps the value it has.
	unsigned const m = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	float earlier[2] = {0.f, 0.f};
	if (!oCPosRotGo::Serialize(s) || !oSTSerialize<oCVec3>::Serialize(s, m_v3Start, nullptr) ||
		!oSTSerialize<oCVec3>::Serialize(s, m_v3End, nullptr) || !s.Serialize(m_fSpeed, nullptr) ||
		!oSTSerialize<oCVec3>::Serialize(s, m_v3Marker, nullptr) || !s.Serialize(earlier[0], nullptr) || !s.Serialize(earlier[1], nullptr) ||
		!s.Serialize(m_bDrawSearchBoxes, nullptr) || !m_pMeshGo.Serialize(s, nullptr))
		return false;
	if (m >= 1 && !s.Serialize(m_bDrawStateLabel, nullptr))
		return false;
	// Fields are found by position, and the one of minor 9 sits before those of minor 2. Data of
	// minor 2 reads the state label, skips this and goes on to the area costs.
	if (m >= 9 && !s.Serialize(m_bDrawSegmentLengths, nullptr))
		return false;
	if (m >= 2)
		for (float& cost : m_afAreaCosts)
			if (!s.Serialize(cost, nullptr))
				return false;
	if (m >= 3 && (!m_oInclude.Serialize(s, nullptr) || !m_oExclude.Serialize(s, nullptr)))
		return false;
	if (m >= 4 && (!oSTSerialize<oCVec3>::Serialize(s, m_v3StartExtent, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3EndExtent, nullptr)))
		return false;
	// A true left side skips the read, and the first failed read ends the chain. Minor 6 reads the
	// corridor and both polygon switches and leaves the last three fields alone.
	return (m < 5 || s.Serialize(m_bDrawCorridor, nullptr)) &&
		   (m < 6 || (s.Serialize(m_bDrawStartPolyInfo, nullptr) && s.Serialize(m_bDrawEndPolyInfo, nullptr))) &&
		   (m < 7 || (s.Serialize(m_bDrawPathPoints, nullptr) && s.Serialize(m_bComputePathHeights, nullptr))) &&
		   (m < 8 || s.Serialize(m_bStartFromMarker, nullptr));
}

oCMatrix4 oCDetourRequestTestGo::_InitialTransform() const
{
	oCMatrix4 m;
	m.SetOrientation(GetInitialRot());
	m.SetTranslation(GetInitialPos());
	return m;
}

// A named object settles the choice: while its mesh is not live the answer is null, without a look
// at the world's other meshes.
oCDetourNavMeshByTiles* oCDetourRequestTestGo::_FindMesh(oCVec3 const& start) const
{
	if (oCBasicDetourNavMeshByTilesGo* go = m_pMeshGo.Get())
		return go->IsMeshLive() ? &go->GrabMesh() : nullptr;
	oCDetourWorld const* world = oDetourWorldOf(*this);
	if (!world)
		return nullptr;
	// Where meshes overlap, the first in the world's list wins. The start extent widens the test,
	// so a start slightly outside the bounds can still match.
	for (oCDetourNavMeshByTiles* mesh = world->GetNavMeshes().GetFirst(); mesh; mesh = mesh->GetNext())
		if (mesh->GetBuiltTileCount() > 0 && mesh->IntersectWorldBounds(start, m_v3StartExtent))
			return mesh;
	return nullptr;
}

// Binds the request afresh on each call, so a replaced mesh or a changed setting counts from the
// next call on. The follower is cleared with the old binding, so a false return leaves it without
// a path.
bool oCDetourRequestTestGo::_Refresh(oCDetourRequest& request, oCDetourPathFollow& follow, bool main)
{
	if (request.IsAvailable())
	{
		request.Terminate();
		follow.Clear();
	}
	oCMatrix4 const placed = _InitialTransform();
	oCVec3 const start = placed.TransformPoint(m_v3Start), end = placed.TransformPoint(m_v3End);
	oCDetourNavMeshByTiles* mesh = _FindMesh(start);
	if (!mesh)
		return false;
	if (!mesh->IsGridValid())
	{
		request.TerminateIfAvailable();
		return false;
	}
	if (!request.IsAvailable() && !request.Initialize(*mesh))
		return false;
	oCDetourRequestProfile profile;
	profile.SetStartPolyExtent(m_v3StartExtent);
	profile.SetEndPolyExtent(m_v3EndExtent);
	profile.GrabFilter().setIncludeFlags(m_oInclude.GetFlags());
	profile.GrabFilter().setExcludeFlags(m_oExclude.GetFlags());
	// Area i takes cost i for the tester's six areas; the filter's other areas keep Detour's
	// default cost of 1.
	for (unsigned i = 0; i < oCDetourFlagSet::c_uFlagCount; ++i)
		profile.SetCostArea(i, m_afAreaCosts[i]);
	oCVec3 const from = m_bStartFromMarker && m_v3Marker != m_v3Start ? placed.TransformPoint(m_v3Marker) : start;
	// Counted before the search, so a failed search counts too; a call that found no usable mesh
	// does not.
	if (main)
		++m_uReplans;
	if (!request.FindPath(from, end, profile, m_bComputePathHeights, false))
		return false;
	follow.Initialize(request);
	return true;
}

void oCDetourRequestTestGo::Refresh()
{
	_Refresh(m_oRequest, m_oFollow, true);
	// The follower starts over, so the covered distance must too: StepRun places the checking path
	// by it.
	m_fCovered = 0.f;
}

void oCDetourRequestTestGo::StepRun(oSTime const& time)
{
	if (m_oFollow.HasFoundPath())
	{
		float const d = m_fSpeed * time.m_fDelta;
		m_oFollow.Move(d);
		m_fCovered += d;
		if (m_oFollow.IsAtEnd())
		{
			// The walk loops. What the move had left past the end is dropped, and the distance
			// restarts with the cursor so that both agree.
			m_oFollow.MoveBackToStart();
			m_fCovered = 0.f;
		}
		oCVec3 const p = m_oFollow.ComputePosition(0.f);
		oCMatrix4 local;
		local.Invert(_InitialTransform()); // a placement: never singular
		m_v3Marker = local.TransformPoint(p);
	}
	// What the same question answers now.
	oCDetourPathFollow check;
	// Passing false keeps this question out of the re-plan count. When just one side has a path,
	// the last branch takes up the new path or drops the lost one; when neither has, nothing
	// happens.
	bool const now = _Refresh(m_oCheck, check, false) && check.HasFoundPath();
	bool const before = m_oFollow.HasFoundPath();
	if (now && before)
	{
		// A copy, as the real cursor must stay where it is. Both paths are walked from their start
		// in one move, so equal paths give the same place. A gap of 0.15 m squares to 0.0225 and
		// re-plans; 0.05 m squares to 0.0025 and does not. A path that differs only further on is
		// noticed once the covered distance gets there.
		oCDetourPathFollow copy = m_oFollow;
		copy.MoveBackToStart();
		copy.Move(m_fCovered);
		check.Move(m_fCovered);
		if ((check.ComputePosition(0.f) - copy.ComputePosition(0.f)).GetSquareNorm() > c_fReplanSquaredDistance)
			Refresh();
	}
	else if (now != before)
		Refresh();
}

void oCDetourRequestTestGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	if (oCGameScene* scene = GetScene())
	{
		scene->GrabScheduler().AddStep(m_oStep);
		m_bStepAdded = true;
	}
	// Resolved before Refresh, whose mesh search reads it. The counter is reset before it too, so
	// the first search counts as 1.
	m_pMeshGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_uReplans = 0;
	Refresh();
}

void oCDetourRequestTestGo::OnPostGameRegister()
{
	oCPosRotGo::OnPostGameRegister();
	m_pMeshGo.SceneChanged();
}

void oCDetourRequestTestGo::OnGameUnregister()
{
	// The step goes first, so no StepRun binds the requests again once they are released.
	if (m_bStepAdded && GetScene())
		GetScene()->GrabScheduler().RemoveStep(m_oStep);
	m_bStepAdded = false;
	m_oRequest.TerminateIfAvailable();
	m_oCheck.TerminateIfAvailable();
	m_oFollow.Clear();
	m_fCovered = 0.f;
	m_pMeshGo.Unresolve();
	oCPosRotGo::OnGameUnregister();
}

void oCDetourRequestTestGo::SetInitialPos(oCVec3 const& pos)
{
	// The points are relative to the initial transform: they move with it.
	oCPosRotGo::SetInitialPos(pos);
	// Before registration there is nothing to re-plan: OnGameRegister makes the first plan from
	// the position set by then.
	if (IsGameRegistered())
		Refresh();
}

void oCDetourRequestTestGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCPosRotGo::DebugDraw(renderer, info);
	oCMatrix4 const placed = _InitialTransform();
	oCVec3 const start = placed.TransformPoint(m_v3Start), end = placed.TransformPoint(m_v3End);
	oCVec3 const marker = placed.TransformPoint(m_v3Marker);
	oCVec3 const up(0.f, 1.f, 0.f);
	renderer.DrawArrow(marker + up * 2.f, marker + up, 0.3f, oCImDrawOpt(oColors::Red));
	bool const path = m_oRequest.GetPointCount() >= 2;
	// The state's colour: orange when no path was found.
	oCColor const state = path ? oColors::Green : oColors::Orange;
	if (m_bDrawStateLabel)
	{
		oCTStr<char> const label(oSDetourRequestState::GetLabel(m_oRequest.GetState()));
		renderer.DrawFacing3dText(label, oTImResourcePtr<oCFont>(), marker + up * 3.f, 1.f, state);
		renderer.DrawFacing3dText(label, oTImResourcePtr<oCFont>(), start + up, 1.f, state);
		renderer.DrawFacing3dText(label, oTImResourcePtr<oCFont>(), end + up, 1.f, state);
	}
	if (path)
		for (unsigned i = 1; i < m_oRequest.GetPointCount(); ++i)
			renderer.DrawLine(m_oRequest.GetPoint(i - 1), m_oRequest.GetPoint(i), 2.f, state, oCImDrawOpt::DefaultValues);
	else
		renderer.DrawArrow(start, end, oCImRenderer::fDefaultArrowStrokeSize, oCImDrawOpt(state));
	renderer.DrawSphere(start, 0.25f, oCImDrawOpt(oColors::White));
	renderer.DrawSphere(end, 0.25f, oCImDrawOpt(oColors::Blue));
	renderer.DrawSphere(marker, 0.25f, oCImDrawOpt(oColors::Red));
	if (m_bDrawSearchBoxes)
	{
		// The extents are half sizes: 1 on an axis draws a box 2 m wide there.
		renderer.DrawAABox(start - m_v3StartExtent, start + m_v3StartExtent, oCImDrawOpt(oColors::Yellow));
		renderer.DrawAABox(end - m_v3EndExtent, end + m_v3EndExtent, oCImDrawOpt(oColors::Yellow));
	}
}

// --- flags tester ------------------------------------------------------------------------------

void oCDetourFlagsFindTestGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("Detour flags find tester");
	meta.SetIcon(oIcons::PathFinding);
	oDetourSetGoMetaClassCategory(meta);
	oREGISTER_ATTRIBUTE(meta, oCDetourFlagsFindTestGo, m_u8Flags, 13803919)
	->SetLabel(oCTStrLiteral<char>("Flags"));
	oREGISTER_ATTRIBUTE(meta, oCDetourFlagsFindTestGo, m_v3HalfExtent, 13803920)
	->SetLabel(oCTStrLiteral<char>("Radius"));
	oREGISTER_ATTRIBUTE(meta, oCDetourFlagsFindTestGo, m_bWDrawPolyWireframe, 13803918);
	oREGISTER_READ_ONLY_PROPERTY(meta, oCDetourFlagsFindTestGo, Ui_GetPolyRef, 194279930);
}
oREGISTER_CLASS(oCDetourFlagsFindTestGo)

bool oCDetourFlagsFindTestGo::Serialize(oISerializer& s)
{
	unsigned const m = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oCPosRotGo::Serialize(s) || !m_pMeshGo.Serialize(s, nullptr) || !s.Serialize(m_u8Flags, nullptr))
		return false;
	if (m >= 1)
	{
		if (!oSTSerialize<oCVec3>::Serialize(s, m_v3HalfExtent, nullptr))
			return false;
	}
	else
	{
		// 1.0 kept one radius for the three axes.
		float radius = 1.f;
		if (!s.Serialize(radius, nullptr))
			return false;
		// A stored radius of 2.5 loads as (2.5, 2.5, 2.5), and the next save writes three values.
		m_v3HalfExtent = oCVec3(radius);
	}
	return m < 2 || s.Serialize(m_bWDrawPolyWireframe, nullptr);
}

void oCDetourFlagsFindTestGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	m_pMeshGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCDetourFlagsFindTestGo::OnPostGameRegister()
{
	oCPosRotGo::OnPostGameRegister();
	m_pMeshGo.SceneChanged();
}

void oCDetourFlagsFindTestGo::OnGameUnregister()
{
	m_pMeshGo.Unresolve();
	oCPosRotGo::OnGameUnregister();
}

void oCDetourFlagsFindTestGo::GetWorldOBox(oCOBox3& box) const
{
	box.m_m4Transform = oCMatrix4::Identity;
	box.m_m4Transform.SetTranslation(GetInitialPos());
	// The box is centred on the origin and the transform only moves it, so the object's rotation
	// does not turn it.
	box.m_b3Box = oCBox3{-m_v3HalfExtent, m_v3HalfExtent};
}

void oCDetourFlagsFindTestGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCPosRotGo::DebugDraw(renderer, info);
	oCVec3 const p = GetInitialPos();
	// Unlike the request tester, this does not search the world: without a resolved mesh object
	// only the corners below are drawn.
	if (oCBasicDetourNavMeshByTilesGo const* go = m_pMeshGo.Get())
	{
		oCDetourNavMeshByTiles const& mesh = go->GetMesh();
		oCBox3 tile = oCBox3::Empty;
		mesh.FindTileBoundsWithPosition(p, tile);
		// Cells per metre: a cell size of 0.25 gives 4.
		float const factor = 1.f / mesh.GetConfig().GetRecastConfig().cs;
		float const pos[3] = {p.m_fX, p.m_fY, p.m_fZ};
		float const lo[3] = {tile.m_v3Min.m_fX, tile.m_v3Min.m_fY, tile.m_v3Min.m_fZ};
		float const hi[3] = {tile.m_v3Max.m_fX, tile.m_v3Max.m_fY, tile.m_v3Max.m_fZ};
		unsigned short qmin[3], qmax[3];
		// The position becomes whole steps from the tile's corner and is turned back, so the box
		// shows the grid cell and not the exact position.
		oDetourQuantize(pos, factor, lo, hi, qmax, qmin);
		float a[3], b[3];
		oDetourDequantize(qmin, factor, lo, a);
		oDetourDequantize(qmax, factor, lo, b);
		oCColor const colour = m_bFound ? oColors::White : oColors::Red;
		renderer.DrawAABox(oCVec3(a[0], a[1], a[2]), oCVec3(b[0], b[1], b[2]), oCImDrawOpt(colour));
		oCTString<char> text;
		oStringBlindFormat(text, oCTStr<char>("{} | {} | {}"), unsigned(qmin[0]), unsigned(qmin[1]), unsigned(qmin[2]));
		renderer.DrawFacing3dText(text, oTImResourcePtr<oCFont>(), oCVec3(a[0], a[1] + 4.f, a[2]), 1.f, colour);
	}
	// Never found: the box's corners in red.
	renderer.DrawAABoxCorners(p - m_v3HalfExtent, p + m_v3HalfExtent, 0.25f, oCImDrawOpt(oColors::Red));
}
