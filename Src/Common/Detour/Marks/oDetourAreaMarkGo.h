#pragma once
// Area marks placed in a level: the component that keeps one mark in the
// scene's navigation world while its object is registered, and the level
// object "Basic detour area mark" that carries it with script calls to
// apply, invert and toggle its flags at run time.
//
//     mark.Sc_ApplyFlags();          // the mark's value under its mask
//     mark.Sc_ApplyInvertedFlags();  // the six flags of NOT value, same mask
//     mark.Sc_ToggleFlags();         // the one opposite to the last
//
// The mark's box is the component's local bounds at the object's position
// (turned with it when following its rotation). Tile builds apply the mark
// where it lies; at run time the flags of polygons already built are
// rewritten, and written again after every rebuild of the tiles. Moving the
// object during play moves the box and rebuilds nothing; in the editor,
// with rebuild-tiles-on-change, the tiles under the old and new box are
// invalidated. Main thread only.
//
// Stored forms (fields by position): "Detour area mark" 1.9: the component,
// the mark record, (1) the local bounds, (9) the transform, (8 only) a bool
// dropped, (1) rebuild tiles on change, (up to 6) the editor switches, (4 to
// 8) a bool dropped, (4) draw mark, (5) inside only, (6) draw inflated area.
// "Basic detour area mark" 1.3: the placed object, the component, (3) follow
// rotation, (1 only) a box dropped. Its saved state 1.1: inverted.

#include "Detour/Marks/oDetourAreaMark.h"
#include "Engine/Objects/oGoComponent.h"
#include "Engine/Saves/oStateSave.h"
#include "Game/Objects/oPosRotGo.h"

class oCDetourSceneContext;
class oCDetourWorld;

class oCDetourAreaMarkGoCpt : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCDetourAreaMarkGoCpt, oCGoComponent, 3800)
public:
	static constexpr unsigned c_uMinor = 9;
	// "Path finding environment": the navigation context's debug switch.
	static constexpr int c_iDebugDrawFlagId = 23044924;
	// A change mask of 255 stands for the mark's own mask.
	static constexpr unsigned char c_uMarkMask = 255;

	oCDetourAreaMarkGoCpt() = default;
	~oCDetourAreaMarkGoCpt() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// Pre-start: a mark whose value or inverse leaves a polygon of its box
	// with no flag at all. Such a polygon passes no query filter, so no
	// later change finds it again (the mark cannot open what it closed).
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// Whether applying (or inverting) would leave a built polygon of the box
	// with no flag.
	bool LeavesPolygonsWithoutFlags() const;

	void SetFollowGoTransform(bool follow);
	bool GetFollowGoTransform() const { return m_bFollowGoTransform; }
	void SetFollowGoRotate(bool follow);
	bool GetFollowGoRotate() const { return m_bFollowGoRotate; }
	void SetLocalBounds(oCBox3 const& bounds, bool rebuild = true);
	oCBox3 const& GetLocalBounds() const { return m_b3LocalBounds; }
	void SetPriority(int priority) { _SetPriority(priority, true); }
	void _SetPriority(int priority, bool rebuild);

	void RebuildTilesFromBoundsChange(oCBox3 const& oldBounds);
	void RebuildTilesWithBounds(oCVec3 const& min, oCVec3 const& max);
	// Rebuild tiles on change is set and the game does not run.
	bool IsAuthorizedRebuildNavmesh() const;
	oCDetourWorld* GetDtWorld() const;
	oCDetourSceneContext* GetDtCtx() const { return m_pContext; }

	bool CountPolygonsInBounds(unsigned& count, bool insideOnly) const;
	// mask 255: the mark's mask.
	void ChangeAreaFlagsInBounds(unsigned char value, unsigned char mask, bool includeDisabled);
	void ApplyAreaFlagsInBounds(unsigned char mask, bool includeDisabled);
	// The six flags of NOT value: bits 6 and 7 never reach the polygons.
	void ApplyAreaInvertedFlagsInBounds(unsigned char mask, bool includeDisabled);
	bool IsInvertedApplied() const { return m_bInvertedApplied; }
	// The rebuild-finished call: the current state written again.
	void _ForceUpdateFlagsInAreaBounds(bool);

	oCDetourAreaMark const& GetMark() const { return m_oMark; }
	oCDetourAreaMark& GrabMark() { return m_oMark; }
	oCMatrix4 const& GetTransform() const { return m_m4Transform; }

	bool m_bDrawMark = true;
	bool m_bDrawInflatedArea = false;
	// Bounds, inflate and priority editable, and two more; only read from
	// old files.
	bool m_abEditorSwitches[5] = {};
	bool m_bRebuildTilesOnChange = false;
	// Run-time changes touch only polygons wholly inside the box.
	bool m_bInsideOnly = true;
	bool m_bFilledDebugPass = false;
	float m_fFilledPassAlpha = 0.3f; // [Limit: 0 to 1]

private:
	void _UpdateMarkAreaBounds();
	// Placed again from the initial transform; in the editor, the tiles
	// under the old and the new box are rebuilt.
	void _Replace();
	void _UpdateTransform(bool initial);
	void _GoInitTransformChanged(unsigned mask);
	void _GoCurTransformChanged(unsigned mask);
	void _SubscribeTransform(bool add);
	void _DebugDrawMarkArea(oCImRenderer const& renderer, oCImDrawOpt const& options) const;
	void _Change(oCDetourChangeAreaFlagsParams const& params);

	oCBox3 m_b3LocalBounds{oCVec3(-1.f), oCVec3(1.f)};
	oCMatrix4 m_m4Transform;
	oCDetourAreaMark m_oMark;
	oCDetourSceneContext* m_pContext = nullptr;
	bool m_bFollowGoTransform = false;
	bool m_bFollowGoRotate = false;
	bool m_bInvertedApplied = false;
	bool m_bSubscribed = false;
	bool m_bRebuildSubscribed = false;
};

class oCBasicDetourAreaMarkGoState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicDetourAreaMarkGoState, oIGoState, 219050992)
public:
	bool Serialize(oISerializer& s) override;
	bool m_bInverted = false;
};

class oCBasicDetourAreaMarkGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicDetourAreaMarkGo, oCPosRotGo, 3700)
public:
	static constexpr unsigned c_uMinor = 3;

	oCBasicDetourAreaMarkGo();
	oCBasicDetourAreaMarkGo(oCBasicDetourAreaMarkGo const&) = delete;
	oCBasicDetourAreaMarkGo& operator=(oCBasicDetourAreaMarkGo const&) = delete;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	void LoadGoState(oIGoState const& state) override;
	void GetWorldOBox(oCOBox3& box) const override;
	oCAxisFreedom GetRotFreedom() const override { return m_bFollowRotation ? oCAxisFreedom::All : oCAxisFreedom::None; }

	void Sc_ApplyFlags();
	void Sc_ApplyInvertedFlags();
	void Sc_ToggleFlags();
	bool IsInverted() const { return m_bInverted; }
	void _ResetGoStateLoadedData() { m_bSavedStateLoaded = false; }

	oCDetourAreaMarkGoCpt m_oCpt;
	bool m_bFollowRotation = false;

private:
	void _ResetFlags();

	bool m_bInverted = false;
	bool m_bSavedStateLoaded = false;
	bool m_bLoadedInverted = false;
};
