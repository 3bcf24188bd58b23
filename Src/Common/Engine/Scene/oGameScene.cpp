#include "Engine/Scene/oGameScene.h"

#include "Engine/Scene/oGameStream.h"
#include "Engine/App/oGame.h"

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Editor/oEditorControl.h"
#include "Kernel/Platform/oPlatform.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace
{
	using EPass = oCGameObject::EScenePass;

	// How many objects ahead a pass over many objects asks for their memory:
	// far enough for the lines to arrive from memory while the objects in
	// between are visited (8 left a level of 100,000 objects waiting).
	constexpr unsigned c_uAhead = 16;

	// Runs visit on each object of a level's buffer in order, asking for the
	// memory that pass reads of the object c_uAhead places ahead.
	template <class F>
	void oVisitAhead(oCTBuffer<oCGameObject* const> const& objects, EPass pass, F&& visit)
	{
		oCGameObject* const* const at = objects.GetData();
		unsigned const count = objects.GetLength();
		unsigned const ahead = count > c_uAhead ? count - c_uAhead : 0;
		unsigned i = 0;
		for (; i < ahead; ++i)
		{
			at[i + c_uAhead]->_PrefetchForScene(pass);
			visit(*at[i]);
		}
		for (; i < count; ++i)
			visit(*at[i]);
	}

	// Which of an object's leaving counts a list uses.
	using oTLeavingCount = unsigned& (oIGameObject::*)();
	constexpr oTLeavingCount c_pLeavingUpdate = &oIGameObject::_GrabLeavingUpdate;
	constexpr oTLeavingCount c_pLeavingScene = &oIGameObject::_GrabLeavingScene;

	// Takes out of list, in one pass, as many occurrences of each marked
	// object as its count says, first occurrences first (or last ones when
	// fromBack); the others keep their order. Null slots are dropped too.
	// Counts left over are the caller's to clear.
	void oRemoveMarked(oCTVector<oCGameObject*>& list, oTLeavingCount count, bool fromBack)
	{
		unsigned const length = list.GetLength();
		for (unsigned k = 0; k < length; ++k)
		{
			unsigned const i = fromBack ? length - 1 - k : k;
			if (list[i] && (list[i]->*count)() > 0)
			{
				--(list[i]->*count)();
				list[i] = nullptr;
			}
		}
		unsigned kept = 0;
		for (unsigned i = 0; i < length; ++i)
			if (list[i])
				list[kept++] = list[i];
		// The scene's lists shrink and regrow by whole levels: their blocks
		// stay.
		list.Truncate(kept);
	}

	// Closes the null slots of a list, order kept; its block stays.
	void oCloseHoles(oCTVector<oCGameObject*>& list)
	{
		unsigned kept = 0;
		for (unsigned i = 0; i < list.GetLength(); ++i)
			if (list[i])
				list[kept++] = list[i];
		list.Truncate(kept);
	}

	// A whole level leaves a list in one pass over the list alone, without
	// marking its objects first (a level of 100,000 objects fits in no
	// cache: each pass over them costs its memory traffic). An entry leaves
	// when its object belongs to the level and take answers true (the
	// object has not left yet); its slot becomes null. Answers how many
	// left.
	template <class F>
	unsigned oTakeLevelEntries(oCTVector<oCGameObject*>& list, oCGameLevel const& level, bool fromBack, EPass pass, F&& take)
	{
		unsigned const length = list.GetLength();
		unsigned taken = 0;
		for (unsigned k = 0; k < length; ++k)
		{
			unsigned const i = fromBack ? length - 1 - k : k;
			if (k + c_uAhead < length)
				if (oCGameObject const* const ahead = list[fromBack ? i - c_uAhead : i + c_uAhead])
					ahead->_PrefetchForScene(pass);
			oCGameObject* const object = list[i];
			if (object && object->GetLevel() == &level && take(*object))
			{
				list[i] = nullptr;
				++taken;
			}
		}
		return taken;
	}

	// The same for a list that keeps no holes, forwards: the entries that
	// stay close up in the same pass, order kept, null slots dropped (a
	// second pass would read the whole list again, which at 100,000 objects
	// no longer sits in cache). Answers how many left.
	template <class F>
	unsigned oTakeLevelEntriesClosing(oCTVector<oCGameObject*>& list, oCGameLevel const& level, F&& take)
	{
		unsigned const length = list.GetLength();
		unsigned taken = 0;
		unsigned kept = 0;
		for (unsigned i = 0; i < length; ++i)
		{
			// Slots ahead of i are not written yet.
			if (i + c_uAhead < length)
				if (oCGameObject const* const ahead = list[i + c_uAhead])
					ahead->_PrefetchForScene(EPass::Links);
			oCGameObject* const object = list[i];
			if (!object)
				continue;
			if (object->GetLevel() == &level && take(*object))
			{
				++taken;
				continue;
			}
			list[kept++] = object;
		}
		// The scene's lists shrink and regrow by whole levels: the block stays.
		list.Truncate(kept);
		return taken;
	}

	// A level's objects join the object list together, in level order, and
	// most often still lie there as one run: then only that run is walked
	// (take as for oTakeLevelEntriesClosing), found by comparing pointers,
	// and the objects of the other levels are not visited. False, with the
	// list untouched, when the level's objects are not one run of it.
	constexpr unsigned c_uNoRun = ~0u;

	// Where the level's objects lie in the list as one run, in level order
	// (found by comparing pointers only), or c_uNoRun.
	unsigned oFindLevelRun(oCTVector<oCGameObject*> const& list, oCTBuffer<oCGameObject* const> const& objects)
	{
		unsigned const count = objects.GetLength();
		unsigned const length = list.GetLength();
		oCGameObject* const* const at = list.GetData();
		if (count == 0 || count > length)
			return c_uNoRun;
		unsigned start = 0;
		while (start < length && at[start] != objects[0])
			++start;
		if (length - start < count || !std::equal(objects.GetData(), objects.GetData() + count, at + start))
			return c_uNoRun;
		return start;
	}

	template <class F>
	bool oTakeLevelRun(oCTVector<oCGameObject*>& list, oCTBuffer<oCGameObject* const> const& objects, oCGameLevel const& level,
		unsigned& taken, F&& take)
	{
		unsigned const count = objects.GetLength();
		unsigned const length = list.GetLength();
		oCGameObject** const at = list.GetData();
		unsigned const start = oFindLevelRun(list, objects);
		if (start == c_uNoRun)
			return false;
		taken = 0;
		unsigned kept = start;
		for (unsigned i = start; i < start + count; ++i)
		{
			if (i + c_uAhead < start + count && at[i + c_uAhead])
				at[i + c_uAhead]->_PrefetchForScene(EPass::Links);
			oCGameObject* const object = at[i];
			if (!object)
				continue; // null slots are dropped, as by the walk of the whole list
			if (object->GetLevel() == &level && take(*object))
			{
				++taken;
				continue;
			}
			at[kept++] = object;
		}
		std::copy(at + start + count, at + length, at + kept);
		list.Truncate(kept + (length - start - count));
		return true;
	}

	// The level whose whole object list the buffer is, or null.
	oCGameLevel const* oWholeLevelOf(oCTBuffer<oCGameObject* const> const& objects)
	{
		if (objects.GetLength() == 0 || !objects[0])
			return nullptr;
		oCGameLevel const* const level = objects[0]->GetLevel();
		if (!level || level->GetGameObjects().GetData() != objects.GetData() || level->GetGameObjects().GetLength() != objects.GetLength())
			return nullptr;
		return level;
	}

	oCTBuffer<oCGameObject* const> oBufferOf(oCGameLevel const& level)
	{
		oCTVector<oCGameObject*> const& objects = level.GetGameObjects();
		return oCTBuffer<oCGameObject* const>(objects.GetData(), objects.GetLength());
	}

	bool oSameRef(oCResourceRef const& a, oCResourceRef const& b)
	{
		return a.IsEmpty() == b.IsEmpty() && a == b;
	}

	// The scene's own virtual table, taken while the first scene's
	// constructor ran (oReplacesVirtual).
	std::atomic<void* const*> g_pSceneTable{nullptr};

	// An editor is there to look at the objects whose hooks run.
	bool oEditorLooks()
	{
		oCUiEditorControl const* const editor = oCUiEditorControl::Get();
		return editor && editor->HasBehaviour();
	}

	constexpr uint8_t c_uPlainJoin = oIGameObject::c_uPlainRegister | oIGameObject::c_uPlainStart;
	constexpr uint8_t c_uPlainLeave = oIGameObject::c_uPlainStop | oIGameObject::c_uPlainUnregister;
} // namespace

void _oRegisterSceneSearchMethods(oCMetaClass& meta);

void oCGameScene::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Game scene"));
	_oRegisterSceneSearchMethods(meta);
}
oREGISTER_CLASS(oCGameScene)

oCGameScene::oCGameScene(oCGameSceneOptions const& options)
	: m_oGoUpdateStep(c_iGoUpdatePriority, oCTStrLiteral<char>("Call schedule step")),
	  m_oDispatchStep(c_iDispatchPriority, oCTStrLiteral<char>("Call schedule step")), m_oOptions(options),
	  m_oDebugPauseKey(oSInputKey::EType(16), oSInputKeyModifier::ShiftAlt),
	  m_oDebugStepKey(oSInputKey::EType(16), oSInputKeyModifier::CtrlShift)
{
	if (!g_pSceneTable.load(std::memory_order_relaxed))
		g_pSceneTable.store(oVirtualTableOf(static_cast<oCGameScene const*>(this)), std::memory_order_relaxed);
	m_oStreamer.SetScene(this);
	m_oGameCallStep.SetPriority(c_iGameCallPriority);
	m_oGoUpdateStep.m_oCall = oCTCall1<oSTime const&>(this, &oCGameScene::_UpdateGameObjects);
	m_oDispatchStep.m_oCall = oCTCall1<oSTime const&>(this, &oCGameScene::_DispatchMessages);
	oCScheduler& scheduler = GrabScheduler();
	// The graph's objects (animated ones, effects) step in the scene's scheduler.
	m_oSceneGraph.SetScheduler(&scheduler);
	scheduler.AddStep(m_oSceneGraph);
	scheduler.AddStep(m_oGameCallStep);
	scheduler.AddStep(m_oGoUpdateStep);
	scheduler.AddStep(m_oDispatchStep);
}

oCGameScene::~oCGameScene()
{
	// Owners remove their levels first; one left behind is taken out rather
	// than left pointing at a dead scene.
	oASSERT(m_oLevels.IsEmpty() && m_vpMultiStores.IsEmpty() && m_vpMonoStores.IsEmpty());
	while (oCGameLevel* level = m_oLevels.GetFirst())
		RemoveLevel(*level);
	m_oGameCallStep.ClearAllCallOccurences();
	oCScheduler& scheduler = GrabScheduler();
	scheduler.RemoveStep(m_oGameCallStep);
	scheduler.RemoveStep(m_oSceneGraph);
	scheduler.RemoveStep(m_oGoUpdateStep);
	scheduler.RemoveStep(m_oDispatchStep);
	m_oDebugPauseKey.RemoveFromModule();
	m_oDebugStepKey.RemoveFromModule();
}

// --- game ---------------------------------------------------------------------------

void oCGameScene::_SetGame(oIGame& game)
{
	m_pGame = &game;
	GameAssigned();
}

void oCGameScene::_ClearGame()
{
	GameClearing();
	m_pGame = nullptr;
}

oCCamera const* oCGameScene::GetGameCamera() const { return m_pGame ? &m_pGame->GrabGameCamera() : nullptr; }

// --- frame ----------------------------------------------------------------------------

void oCGameScene::_GameUpdate(oSTime const& raw, oSUpdateOptions const& options)
{
	float d = raw.m_fDelta;
	if (m_oDebugPauseKey.IsAddedToModule() && m_oDebugPauseKey.GetJustStroke())
		m_bDebugPaused = !m_bDebugPaused;
	if (m_bDebugPaused || options.m_bStepMode)
	{
		bool const step = (m_oDebugStepKey.IsAddedToModule() && m_oDebugStepKey.GetJustStroke()) || options.m_bSingleStep;
		d = step ? c_fSingleStep : 0.0f;
	}
	// Read before the pre-update: a scale set there counts from the next frame.
	d *= m_fTimeScale;
	GrabPreUpdateScheduler().Run(raw);
	if (d > 0.0f)
	{
		oSTime scaled;
		scaled.m_fDelta = d;
		scaled.m_fCurrent = raw.m_fCurrent;
		GameUpdate(scaled);
	}
}

void oCGameScene::GameUpdate(oSTime const& scaled)
{
	if (!m_oPendingMasterLevel.IsEmpty())
		_ApplyPendingMasterLevel();
	if (m_bPaused || m_bLostFocusPaused)
		return;
	m_oTime.Increment(scaled.m_fDelta);
	GrabScheduler().Run(m_oTime);
}

void oCGameScene::_ApplyPendingMasterLevel()
{
	oCResourceRef const pending = m_oPendingMasterLevel;
	m_oPendingMasterLevel.Clear();
	oCTVector<oCResourceRef> masters = m_oStreamer.GetMasterLevels();
	// Nothing to replace without a master level: the request is dropped.
	if (masters.IsEmpty())
		return;
	if (!oSameRef(masters[masters.GetLength() - 1], pending))
	{
		masters[masters.GetLength() - 1] = pending;
		m_oStreamer.ReplaceMasterLevels(oCTBuffer<oCResourceRef const>(masters.GetData(), masters.GetLength()));
	}
	m_oMasterLevelChanged.Call(pending);
}

void oCGameScene::GamePause(bool paused)
{
	m_bPaused = paused;
	m_oPauseSignal.Call(paused);
}

void oCGameScene::_UpdateGameObjects(oSTime const& time)
{
	// Objects started during the pass wait for the next frame; one stopped
	// during it leaves a hole, so it is not updated afterwards and no other
	// object is skipped.
	m_bUpdatingObjects = true;
	unsigned const count = m_vpUpdatable.GetLength();
	for (unsigned i = 0; i < count; ++i)
		if (oCGameObject* object = m_vpUpdatable[i])
			object->GameUpdate(time);
	m_bUpdatingObjects = false;
	if (m_bUpdatableHasHoles)
	{
		// No object is marked between calls: only the holes go.
		oRemoveMarked(m_vpUpdatable, c_pLeavingUpdate, false);
		m_bUpdatableHasHoles = false;
	}
}

void oCGameScene::_DispatchMessages(oSTime const& time)
{
	GrabMessenger().Dispatch();
}

// --- life cycle --------------------------------------------------------------------------

void oCGameScene::GameStart()
{
	m_bStarted = true;
	m_fTimeScale = 1.0f;
	m_oTime = oSTime();
	m_oDebugPauseKey.AddToModule(oCInputKeyAction::c_uAboveHighestPriority);
	m_oDebugStepKey.AddToModule(oCInputKeyAction::c_uAboveHighestPriority);
	for (oIGameSceneContext* ctx = GetSceneContexts().GetLast(); ctx; ctx = ctx->GetPrev())
		ctx->PreGameStart();
	for (oCGameLevel* level = m_oLevels.GetFirst(); level; level = level->GetNext())
		_GameReinitGoBuffer(oBufferOf(*level));
	for (oCGameLevel* level = m_oLevels.GetFirst(); level; level = level->GetNext())
		_GameStartGoBuffer(oBufferOf(*level));
	for (oIGameSceneContext* ctx = GetSceneContexts().GetLast(); ctx; ctx = ctx->GetPrev())
		ctx->PostGameStart();
}

void oCGameScene::GameStop()
{
	if (m_bPaused)
		GamePause(false);
	m_bDebugPaused = false;
	// Pending messages are dropped, not sent.
	GrabMessenger().Clear();
	for (oIGameSceneContext* ctx = GetSceneContexts().GetLast(); ctx; ctx = ctx->GetPrev())
		ctx->PreGameStop();
	m_bStarted = false;
	for (oCGameLevel* level = m_oLevels.GetFirst(); level; level = level->GetNext())
		_GameStopGoBuffer(oBufferOf(*level));
	m_oGameCallStep.ClearAllCallOccurences();
	for (oCGameLevel* level = m_oLevels.GetFirst(); level; level = level->GetNext())
		_GameReinitGoBuffer(oBufferOf(*level));
	for (oIGameSceneContext* ctx = GetSceneContexts().GetLast(); ctx; ctx = ctx->GetPrev())
		ctx->PostGameStop();
	m_oDebugPauseKey.RemoveFromModule();
	m_oDebugStepKey.RemoveFromModule();
}

void oCGameScene::GameCheck(oSGameCheck::EType type, oCGameReport& report)
{
	for (oCGameLevel* level = m_oLevels.GetFirst(); level; level = level->GetNext())
		level->GameCheck(type, report);
	for (oIGameSceneContext* ctx = GetSceneContexts().GetLast(); ctx; ctx = ctx->GetPrev())
		ctx->GameCheck(type, report);
}

// --- levels -------------------------------------------------------------------------------

void oCGameScene::AddLevel(oCGameLevel& level, bool postRegisterAll)
{
	if (level.IsInList())
		return; // in a scene already: a second link would corrupt both lists
	m_oLevels.InsertFirst(&level);
	level._SetScene(this);
	m_oStreamer._LevelsChanged();
	oCTVector<oCGameObject*> const& objects = level.GetGameObjects();
	m_vpGameObjects.Reserve(m_vpGameObjects.GetLength() + objects.GetLength());
	// What the objects' hooks do, as the level kept it since the scene's
	// last visit of them all.
	uint8_t const known = level._GetScenePlainAll();
	unsigned const plainAt = _GrabPlain(level);
	{
		oSLevelPlain& plain = m_aLevelPlain[plainAt];
		plain.m_pObjects = objects.GetData();
		plain.m_uCount = objects.GetLength();
		plain.m_bKnown = true;
		plain.m_uAll = known == oIGameObject::c_uPlainAll ? known : uint8_t(oIGameObject::c_uPlainAll);
		plain.m_auPostRegister.Truncate(0);
		plain.m_pFirstUpdatable = nullptr;
		plain.m_uUpdatableCount = 0;
	}
	// Asked where it applies: a level's post-registration may change on the way.
	auto const mayMerge = [&] { return m_bStarted && _CanMergePasses(level) && (!postRegisterAll || _PostRegisterDoesNothing()); };
	// Plain hooks (every object's register and start are, where this runs)
	// without a virtual call: the object's interface table is not read.
	auto const registerAndStart = [this](oCGameObject& object) {
		object._PlainRegister();
		object._PlainStart();
		if (object._IsPlainUpdatable())
			m_vpUpdatable.AddCopy(&object);
	};
	// The run of the update list a merged visit made from place from on,
	// kept so that the level can leave the list without its objects read.
	auto const keepUpdatableRun = [this, plainAt](unsigned from) {
		oSLevelPlain& plain = m_aLevelPlain[plainAt];
		plain.m_uUpdatableCount = m_vpUpdatable.GetLength() > from ? m_vpUpdatable.GetLength() - from : 0;
		plain.m_pFirstUpdatable = plain.m_uUpdatableCount != 0 ? m_vpUpdatable[from] : nullptr;
	};
	if (known == oIGameObject::c_uPlainAll && mayMerge())
	{
		// Every hook of every object touches the object alone, and no
		// post-registration does anything: nothing can tell the passes
		// apart from one visit that joins, registers and starts each
		// object. (None is a prefab object, which would register first.)
		if (m_pGame)
			level._SetGame(*m_pGame);
		unsigned const updatableAt = m_vpUpdatable.GetLength();
		oVisitAhead(oBufferOf(level), EPass::All, [&](oCGameObject& object) {
			m_vpGameObjects.AddCopy(&object);
			object._SetScene(this);
			registerAndStart(object);
		});
		keepUpdatableRun(updatableAt);
		m_oSceneGraph.ForceUpdateAllNodes();
		return;
	}
	// The class id kept beside the links and the name's hash kept in the
	// marks: joining reads one line of most objects (the name only of a
	// named one), so only that line is asked for ahead. What the objects'
	// hooks do is learnt on the way, from the same line, for the scene and
	// for the level's next joining.
	bool anyPrefab = false;
	bool sameLevel = true;
	uint8_t all = oIGameObject::c_uPlainAll;
	unsigned at = 0;
	// Joining runs no hook: the entry stays where it is, and it has room.
	oCTVector<unsigned>& visit = m_aLevelPlain[plainAt].m_auPostRegister;
	visit.Reserve(objects.GetLength());
	oVisitAhead(oBufferOf(level), EPass::Links, [&](oCGameObject& object) {
		m_vpGameObjects.AddCopy(&object);
		object._SetScene(this);
		anyPrefab = anyPrefab || object._GetClassIdForScene() == c_uPrefabClassId;
		sameLevel = sameLevel && object.GetLevel() == &level;
		uint8_t const bits = object._GetScenePlain();
		all &= bits;
		if (!(bits & oIGameObject::c_uPlainPostRegister))
			visit.AddCopy(at);
		++at;
	});
	m_aLevelPlain[plainAt].m_uAll = all;
	// An object the level holds twice, or one another level owns, could
	// change without the level hearing of it.
	level._KeepScenePlainAll(sameLevel ? all : 0);
	if (m_pGame)
		level._SetGame(*m_pGame);
	if (!anyPrefab && (all & c_uPlainJoin) == c_uPlainJoin && mayMerge())
	{
		// Each object's registration and start touch the object alone, and
		// no post-registration does anything: nothing can tell them apart
		// from the passes one after the other, and the objects are visited
		// once more only.
		unsigned const updatableAt = m_vpUpdatable.GetLength();
		oVisitAhead(oBufferOf(level), EPass::All, registerAndStart);
		keepUpdatableRun(updatableAt);
	}
	else
	{
		_GameRegisterGoBuffer(oBufferOf(level), anyPrefab);
		if (postRegisterAll)
			_PostRegisterAllGo();
		if (m_bStarted)
			_GameStartGoBuffer(oBufferOf(level));
	}
	m_oSceneGraph.ForceUpdateAllNodes();
}

void oCGameScene::RemoveLevel(oCGameLevel& level)
{
	if (level.GetList() != &m_oLevels)
		return;
	m_oLevels.Remove(&level);
	oCTBuffer<oCGameObject* const> const objects = oBufferOf(level);
	// Every object's stop and unregistration touch the object alone: each
	// object is stopped right before its unregistration, in one visit (in a
	// scene not started, unregistration alone is asked of them).
	oSLevelPlain const* const plain = _KnownPlain(level);
	uint8_t const leaveHooks = m_bStarted ? c_uPlainLeave : uint8_t(oIGameObject::c_uPlainUnregister);
	bool const leaveOnVisit = plain && (plain->m_uAll & leaveHooks) == leaveHooks && _CanMergePasses(level);
	bool const stopOnVisit = m_bStarted && leaveOnVisit;
	if (stopOnVisit)
	{
		// The run of the update list that the level's objects made as they
		// started goes as a block, none of its objects read (at 100,000
		// objects, a quarter of them updatable, reading and marking them
		// cost a tenth of the removal); else each object's last occurrence
		// is found and marked.
		unsigned const updatableRun = _FindUpdatableRun(level, *plain);
		if (updatableRun != c_uNoUpdatableRun)
		{
			oCGameObject** const at = m_vpUpdatable.GetData();
			unsigned const length = m_vpUpdatable.GetLength();
			unsigned const count = plain->m_uUpdatableCount;
			std::copy(at + updatableRun + count, at + length, at + updatableRun);
			m_vpUpdatable.Truncate(length - count);
		}
		else
			_TakeLevelUpdatable(level);
	}
	else if (m_bStarted)
		_GameStopGoBuffer(objects);
	// The first occurrence of each object leaves the object list and, at
	// once, the scene (so a later occurrence is told from it).
	auto const leave = [this](oCGameObject& object) {
		if (object.GetScene() != this)
			return false;
		object._LeaveScene();
		return true;
	};
	// Those hooks look no name up either, and nothing else runs until the
	// objects have left: when they lie in the object list as one run, they
	// leave the name index first and the scene on the same visit, and the
	// run goes without a visit of its own.
	unsigned const run = leaveOnVisit ? oFindLevelRun(m_vpGameObjects, objects) : c_uNoRun;
	if (run != c_uNoRun)
		m_oNameIndex.RemoveLevel(objects.GetData(), objects.GetLength(), level);
	unsigned taken = 0;
	bool sameLevel = true;
	// The whole level leaves in one pass over each list, order kept, and the
	// objects are visited by as few passes as the order of the hooks allows
	// (a level may not fit in cache: every pass over its objects costs its
	// memory traffic). An object still started after its unregistration is
	// marked then, while its memory is at hand, to leave the update list.
	bool anyUpdatable = false;
	// (Where the objects' leaving hooks are plain, they run without a
	// virtual call.)
	oVisitAhead(objects, leaveOnVisit ? EPass::All : EPass::Hooks, [&](oCGameObject& object) {
		if (stopOnVisit)
		{
			if (unsigned& mark = object._GrabLeavingUpdate())
				mark = 0;
			object._PlainStop();
		}
		object._PlainUnregister();
		if (object.IsGameStarted() && object._IsPlainUpdatable())
		{
			++object._GrabLeavingUpdate();
			anyUpdatable = true;
		}
		if (run != c_uNoRun)
		{
			bool const own = object.GetLevel() == &level;
			sameLevel = sameLevel && own;
			if (own && leave(object))
				++taken;
		}
	});
	// Nothing but those hooks ran: what the scene knew of the objects holds
	// for the level's next joining.
	if (run != c_uNoRun)
		level._KeepScenePlainAll(sameLevel ? plain->m_uAll : 0);
	// After every unregistration, which may queue messages too.
	_ForgetMessagesTo(objects);
	if (anyUpdatable)
	{
		_RemoveMarkedUpdatable(false);
		for (oCGameObject* object : objects)
			object->_GrabLeavingUpdate() = 0;
	}
	if (run != c_uNoRun)
	{
		// Every entry of the run left: the run goes as a block. (Otherwise
		// the level leaves both lists whole below, as when it left them
		// entry by entry.)
		if (taken == objects.GetLength())
		{
			oCGameObject** const at = m_vpGameObjects.GetData();
			unsigned const length = m_vpGameObjects.GetLength();
			std::copy(at + run + taken, at + length, at + run);
			m_vpGameObjects.Truncate(length - taken);
		}
	}
	else
	{
		// The level's objects leave the name index together first (after
		// every hook, which may still look names up); leaving the scene
		// then finds each out of the index already.
		m_oNameIndex.RemoveLevel(objects.GetData(), objects.GetLength(), level);
		if (!oTakeLevelRun(m_vpGameObjects, objects, level, taken, leave))
			taken = oTakeLevelEntriesClosing(m_vpGameObjects, level, leave);
	}
	if (taken != objects.GetLength())
	{
		// A level holding an object twice, or an object the list lacked:
		// nothing of the level may stay in either list.
		for (oCGameObject* object : objects)
			object->_SetScene(nullptr);
		oTakeLevelEntriesClosing(m_vpGameObjects, level, [](oCGameObject&) { return true; });
		if (oTakeLevelEntries(m_vpUpdatable, level, false, EPass::Links, [](oCGameObject&) { return true; }) != 0)
		{
			if (m_bUpdatingObjects)
				m_bUpdatableHasHoles = true;
			else
				oCloseHoles(m_vpUpdatable);
		}
	}
	_FreePlain(level);
	level._SetScene(nullptr);
	m_oStreamer._LevelsChanged();
	m_oSceneGraph.ForceUpdateAllNodes();
}

void oCGameScene::UnloadLevel(oIGame& game, oCGameLevel& level)
{
	RemoveLevel(level);
	level.Clear();
}

bool oCGameScene::LoadLevel(oIGame& game, oCGameLevel& level, oCTStr<char> const& path, bool postRegisterAll,
	oISerializable* identifier, oISerializable* links)
{
	if (level.IsInList())
	{
		oReportError("Level", "'%.*s' not loaded: the level is in a scene already", int(path.GetLength()), path.GetPtr());
		return false;
	}
	oPlatform::NotifyProcessBegin(-3.4028235e38f);
	bool const text = path.EndsWith(oCTStrLiteral<char>(".ot"));
	bool const ok = text ? level.LoadFromTextFile(path, identifier, links) : level.LoadFromBinaryFile(path, identifier, links);
	if (ok)
	{
		level._SetGame(game);
		AddLevel(level, postRegisterAll);
	}
	oPlatform::NotifyProcessEnd();
	return ok;
}

bool oCGameScene::LoadLevel(oIGame& game, oCGameLevel& level, oIReadBinaryStream& stream, bool postRegisterAll,
	oISerializable* identifier, oISerializable* links)
{
	if (level.IsInList() || !level.LoadFromBinaryStream(stream, identifier, links))
		return false;
	level._SetGame(game);
	AddLevel(level, postRegisterAll);
	return true;
}

bool oCGameScene::LoadLevel(oIGame& game, oCGameLevel& level, oCTResourcePtr<oCGameStream> const& stream, bool postRegisterAll,
	oISerializable* identifier, oISerializable* links)
{
	if (!stream || stream->GetResourceState() != oIResource::ELoadState::Loaded || !stream->HasConvertedLevel())
		return false;
	return LoadLevel(game, level, stream->GrabConvertedLevel(), postRegisterAll, identifier, links);
}

// --- game objects ------------------------------------------------------------------------------

void oCGameScene::AddGameObject(oCGameObject& object)
{
	_ForgetPlain(); // a level's list changes
	m_vpGameObjects.AddCopy(&object);
	object._SetScene(this);
	if (object.GetLevel() && object.GetLevel()->GetScene())
		object._GameRegister();
	if (m_bStarted)
	{
		oCGameObject* const one[1] = {&object};
		_GameStartGoBuffer(oCTBuffer<oCGameObject* const>(one, 1));
	}
}

void oCGameScene::RemoveGameObject(oCGameObject& object)
{
	_ForgetPlain(); // a level's list changes
	if (m_bStarted)
	{
		oCGameObject* const one[1] = {&object};
		_GameStopGoBuffer(oCTBuffer<oCGameObject* const>(one, 1));
		object.GameReinit();
	}
	if (object.GetLevel() && object.GetLevel()->GetScene())
		object._GameUnregister();
	_ForgetMessagesTo(object);
	if (object.IsGameStarted() && object.IsGameUpdatable())
	{
		object._GrabLeavingUpdate() = 1;
		_RemoveMarkedUpdatable(false);
		object._GrabLeavingUpdate() = 0;
	}
	m_vpGameObjects.FindAndRemove(&object);
	object._SetScene(nullptr);
}

void oCGameScene::_ForgetMessagesTo(oCGameObject& object)
{
	GrabMessenger().RemoveAllMessagesTo(object);
}

void oCGameScene::_ForgetMessagesTo(oCTBuffer<oCGameObject* const> const& objects)
{
	oCMessenger& messenger = GrabMessenger();
	if (messenger.IsEmpty() || objects.GetLength() == 0)
		return;
	// One pass over the queue for the whole buffer (a pass per object would
	// cost objects times messages); the targets are sorted addresses, no
	// object is read.
	std::vector<oIBase const*> targets(objects.GetLength());
	for (unsigned i = 0; i < objects.GetLength(); ++i)
		targets[i] = objects[i];
	std::sort(targets.begin(), targets.end());
	messenger.RemoveAllMessagesToAny(oCTBuffer<oIBase const* const>(targets.data(), unsigned(targets.size())));
}

void oCGameScene::_RemoveMarkedUpdatable(bool fromBack)
{
	if (!m_bUpdatingObjects)
	{
		oRemoveMarked(m_vpUpdatable, c_pLeavingUpdate, fromBack);
		return;
	}
	// During the update pass: holes, closed once the pass is over.
	unsigned const length = m_vpUpdatable.GetLength();
	for (unsigned k = 0; k < length; ++k)
	{
		unsigned const i = fromBack ? length - 1 - k : k;
		oCGameObject* const object = m_vpUpdatable[i];
		if (object && object->_GrabLeavingUpdate() > 0)
		{
			--object->_GrabLeavingUpdate();
			m_vpUpdatable[i] = nullptr;
			m_bUpdatableHasHoles = true;
		}
	}
}

void oCGameScene::_PostRegisterAllGo()
{
	for (oCGameLevel* level = m_oLevels.GetFirst(); level; level = level->GetNext())
	{
		unsigned const plainAt = _GrabPlain(*level);
		oSLevelPlain const* const known = _KnownPlain(*level);
		if (known && known->m_auPostRegister.GetLength() == known->m_uCount)
		{
			// None is left out: the whole list, as it stands.
			oVisitAhead(oBufferOf(*level), EPass::Hooks, [](oCGameObject& object) {
				if (object.IsGameRegistered())
					object._PostGameRegister();
			});
			continue;
		}
		if (known)
		{
			// Only the objects whose post-registration does something. The
			// entry and the level's list are read afresh: a hook may change
			// either.
			for (unsigned k = 0; k < m_aLevelPlain[plainAt].m_auPostRegister.GetLength(); ++k)
			{
				oCTVector<unsigned> const& visit = m_aLevelPlain[plainAt].m_auPostRegister;
				oCTVector<oCGameObject*> const& objects = level->GetGameObjects();
				if (k + c_uAhead < visit.GetLength() && visit[k + c_uAhead] < objects.GetLength())
					objects[visit[k + c_uAhead]]->_PrefetchForScene(EPass::Hooks);
				if (visit[k] >= objects.GetLength())
					continue;
				oCGameObject& object = *objects[visit[k]];
				if (object.IsGameRegistered())
					object._PostGameRegister();
			}
			continue;
		}
		// Learnt again on the way: each object's bits as its own hook left
		// them (a later change makes them unknown again).
		oCTBuffer<oCGameObject* const> const objects = oBufferOf(*level);
		{
			oSLevelPlain& plain = m_aLevelPlain[plainAt];
			plain.m_pObjects = objects.GetData();
			plain.m_uCount = objects.GetLength();
			plain.m_bKnown = true;
			plain.m_uAll = oIGameObject::c_uPlainAll;
			plain.m_auPostRegister.Truncate(0);
		}
		unsigned at = 0;
		oVisitAhead(objects, EPass::Hooks, [&](oCGameObject& object) {
			if (object.IsGameRegistered())
				object._PostGameRegister();
			oSLevelPlain& plain = m_aLevelPlain[plainAt];
			uint8_t const bits = object._GetScenePlain();
			plain.m_uAll &= bits;
			if (!(bits & oIGameObject::c_uPlainPostRegister))
				plain.m_auPostRegister.AddCopy(at);
			++at;
		});
	}
}

unsigned oCGameScene::_GrabPlain(oCGameLevel const& level)
{
	unsigned free = unsigned(m_aLevelPlain.size());
	for (unsigned i = 0; i < m_aLevelPlain.size(); ++i)
	{
		if (m_aLevelPlain[i].m_pLevel == &level)
			return i;
		if (!m_aLevelPlain[i].m_pLevel && free == m_aLevelPlain.size())
			free = i;
	}
	if (free == m_aLevelPlain.size())
		m_aLevelPlain.emplace_back();
	oSLevelPlain& plain = m_aLevelPlain[free];
	plain.m_pLevel = &level;
	plain.m_bKnown = false;
	return free;
}

oCGameScene::oSLevelPlain const* oCGameScene::_KnownPlain(oCGameLevel const& level) const
{
	oCTVector<oCGameObject*> const& objects = level.GetGameObjects();
	for (oSLevelPlain const& plain : m_aLevelPlain)
		if (plain.m_pLevel == &level)
			return plain.m_bKnown && plain.m_pObjects == objects.GetData() && plain.m_uCount == objects.GetLength() ? &plain : nullptr;
	return nullptr;
}

void oCGameScene::_ForgetPlain()
{
	for (oSLevelPlain& plain : m_aLevelPlain)
		plain.m_bKnown = false;
}

void oCGameScene::_FreePlain(oCGameLevel const& level)
{
	// The entry's block stays for the next level.
	for (oSLevelPlain& plain : m_aLevelPlain)
		if (plain.m_pLevel == &level)
		{
			plain.m_pLevel = nullptr;
			plain.m_bKnown = false;
		}
}

bool oCGameScene::_PostRegisterDoesNothing() const
{
	for (oCGameLevel const* level = m_oLevels.GetFirst(); level; level = level->GetNext())
	{
		oSLevelPlain const* const plain = _KnownPlain(*level);
		if (!plain || !plain->m_auPostRegister.IsEmpty())
			return false;
	}
	return true;
}

bool oCGameScene::_CanMergePasses(oCGameLevel const& level) const
{
	// A scene class of the game may add to its passes; the editor refreshes
	// its view of a selected object from the start and stop hooks; a
	// prefab's level asks its parent object, whose class may answer in its
	// own way, whether it shows.
	void* const* const table = g_pSceneTable.load(std::memory_order_relaxed);
	return !oReplacesVirtual(this, table, &oCGameScene::_GameStartGoBuffer) && !oReplacesVirtual(this, table, &oCGameScene::_GameStopGoBuffer) && !oEditorLooks() && !level.GetParentGo();
}

void oCGameScene::_GameRegisterGoBuffer(oCTBuffer<oCGameObject* const> const& objects, bool anyPrefab)
{
	if (!anyPrefab)
	{
		oVisitAhead(objects, EPass::Hooks, [](oCGameObject& object) { object._GameRegister(); });
		return;
	}
	for (oCGameObject* object : objects)
		if (object->GetClassId() == c_uPrefabClassId)
			object->_GameRegister();
	oVisitAhead(objects, EPass::Hooks, [](oCGameObject& object) {
		if (object.GetClassId() != c_uPrefabClassId)
			object._GameRegister();
	});
}

void oCGameScene::_GameUnregisterGoBuffer(oCTBuffer<oCGameObject* const> const& objects)
{
	for (oCGameObject* object : objects)
		object->_GameUnregister();
}

void oCGameScene::_GameStartGoBuffer(oCTBuffer<oCGameObject* const> const& objects)
{
	// Each object joins the update list right after its own start, in
	// buffer order, while its memory is at hand; one that a later start
	// stops leaves the list again instead of joining it stopped.
	oVisitAhead(objects, EPass::Hooks, [this](oCGameObject& object) {
		object._GameStart();
		if (object.IsGameUpdatable())
			m_vpUpdatable.AddCopy(&object);
	});
}

void oCGameScene::_GameStopGoBuffer(oCTBuffer<oCGameObject* const> const& objects)
{
	if (oCGameLevel const* const level = oWholeLevelOf(objects))
	{
		_TakeLevelUpdatable(*level);
		oVisitAhead(objects, EPass::Hooks, [](oCGameObject& object) {
			// Cleared only when set: a line left clean is not written back.
			if (unsigned& mark = object._GrabLeavingUpdate())
				mark = 0;
			object._GameStop();
		});
		return;
	}
	for (oCGameObject* object : objects)
		++object->_GrabLeavingUpdate();
	_RemoveMarkedUpdatable(true);
	for (oCGameObject* object : objects)
		object->_GrabLeavingUpdate() = 0;
	for (oCGameObject* object : objects)
		object->_GameStop();
}

void oCGameScene::_TakeLevelUpdatable(oCGameLevel const& level)
{
	// The last occurrence of each of the level's objects leaves the update
	// list, as marking every object once would take out, without a pass
	// over the objects to mark them. The mark of a taken object is cleared
	// just before its stop.
	unsigned const count = oTakeLevelEntries(m_vpUpdatable, level, true, EPass::Links, [](oCGameObject& object) {
		if (object._GrabLeavingUpdate() != 0)
			return false;
		object._GrabLeavingUpdate() = 1;
		return true;
	});
	if (count != 0)
	{
		if (m_bUpdatingObjects)
			m_bUpdatableHasHoles = true;
		else
			oCloseHoles(m_vpUpdatable);
	}
}

unsigned oCGameScene::_FindUpdatableRun(oCGameLevel const& level, oSLevelPlain const& plain) const
{
	// During the update pass entries leave as holes. A level that does not
	// know every object of its list as its own may hold another level's
	// object, whose entry stays.
	if (m_bUpdatingObjects || level._GetScenePlainAll() == 0)
		return c_uNoUpdatableRun;
	oCGameObject* const* const list = m_vpUpdatable.GetData();
	unsigned const length = m_vpUpdatable.GetLength();
	unsigned const count = plain.m_uUpdatableCount;
	unsigned start = length;
	if (count != 0)
	{
		start = 0;
		while (start < length && list[start] != plain.m_pFirstUpdatable)
			++start;
		if (length - start < count)
			return c_uNoUpdatableRun;
		// Rising places of the level's list: each entry is one of its
		// objects, in level order (an object twice in the run only where
		// the level holds it twice, which the removal then mends whole).
		oCTVector<oCGameObject*> const& objects = level.GetGameObjects();
		unsigned place = 0;
		for (unsigned i = start; i < start + count; ++i)
		{
			while (place < objects.GetLength() && objects[place] != list[i])
				++place;
			if (place == objects.GetLength())
				return c_uNoUpdatableRun;
			++place;
		}
	}
	// Every other entry is another level's object (read, as the marking
	// walk reads it); a null one is a hole that walk would close.
	for (unsigned i = 0; i < length; ++i)
	{
		if (i == start)
		{
			i += count - 1;
			continue;
		}
		if (i + c_uAhead < length && (i + c_uAhead < start || i + c_uAhead >= start + count) && list[i + c_uAhead])
			list[i + c_uAhead]->_PrefetchForScene(EPass::Links);
		if (!list[i] || list[i]->GetLevel() == &level)
			return c_uNoUpdatableRun;
	}
	return start;
}

void oCGameScene::_GameReinitGoBuffer(oCTBuffer<oCGameObject* const> const& objects)
{
	for (oCGameObject* object : objects)
		object->GameReinit();
}

oCGameObject* oCGameScene::FindGameObject(oITTester<oCGameObject> const& tester) const
{
	for (oCGameObject* object : m_vpGameObjects)
		if (tester.Test(*object))
			return object;
	return nullptr;
}

oCGameObject* oCGameScene::FindGameObjectByName(oCTStr<char> const& name) const
{
	if (name.IsNotEmpty())
		return m_oNameIndex.Find(name);
	for (oCGameObject* object : m_vpGameObjects)
		if (object->GetGoName().Equals(name))
			return object;
	return nullptr;
}

oCGameObject* oCGameScene::FindGameObjectByType(unsigned classId) const
{
	for (oCGameObject* object : m_vpGameObjects)
		if (object->GetClassId() == classId)
			return object;
	return nullptr;
}

oCGameObject* oCGameScene::FindGameObjectByNameAndType(oCTStr<char> const& name, unsigned classId) const
{
	for (oCGameObject* object : m_vpGameObjects)
		if (object->GetClassId() == classId && object->GetGoName().Equals(name))
			return object;
	return nullptr;
}

// --- pointer contexts ---------------------------------------------------------------------------

oCGameObject* oCGameScene::_ResolveOtherCtxGo(oCTStr<char> const& context, oCTStr<char> const& name) const
{
	oCGameStreamedLevel const* streamed = m_oStreamer.FindLevelFromShortName(context);
	return streamed ? streamed->GetLevel().FindGameObjectByName(name) : nullptr;
}

oCTBuffer<oCGameObject* const> oCGameScene::GetOtherCtxGameObjects(oCTStr<char> const& context) const
{
	oCGameStreamedLevel const* streamed = m_oStreamer.FindLevelFromShortName(context);
	return streamed ? oBufferOf(streamed->GetLevel()) : oCTBuffer<oCGameObject* const>();
}

oCGameObject* oCGameScene::_ResolveSiblingGo(oCGameLevel const& level, oCTStr<char> const& name) const
{
	oCGameStreamedLevel const* streamed = m_oStreamer.FindLevel(level);
	if (!streamed)
		return nullptr;
	for (oCResourceUniqueId const& link : streamed->GetLinks().m_aSiblings)
		if (oCGameStreamedLevel const* sibling = m_oStreamer.FindLevel(link.m_oRef))
		{
			oCGameLevel const& siblingLevel = sibling->GetLevel();
			oCGameObject* object = siblingLevel.GetScene() == this ? m_oNameIndex.FindInLevel(name, siblingLevel)
																   : siblingLevel.FindGameObjectByName(name);
			if (object)
				return object;
		}
	return nullptr;
}

void oCGameScene::_GetAvaliableContexts(oIGoPtrOwnerContextLister& lister) const
{
	for (oCGameStreamedLevel const* streamed : m_oStreamer.GetStreamedLevels())
		if (streamed->GetShortName().IsNotEmpty())
			lister.AddContext(streamed->GetShortName());
}

// --- master level -----------------------------------------------------------------------------------

void oCGameScene::AsyncChangeMasterLevel(oCResourceRef const& ref)
{
	if (oSameRef(ref, m_oPendingMasterLevel))
		return;
	m_oPendingMasterLevel = ref;
	m_oMasterLevelChanging.Call(ref);
}

void oCGameScene::AsyncChangeMasterLevel(oCGameLevel const& level)
{
	if (oCGameStreamedLevel const* streamed = m_oStreamer.FindLevel(level))
		AsyncChangeMasterLevel(streamed->GetResourceRef());
}

// --- stores ---------------------------------------------------------------------------------------------

void oCGameScene::RegisterStore(oCMultiStateStoreGo& store)
{
	m_vpMultiStores.InsertCopy(0, &store);
}

void oCGameScene::UnregisterStore(oCMultiStateStoreGo& store)
{
	m_vpMultiStores.FindAndRemove(&store);
}

void oCGameScene::RegisterStore(oCMonoStateStoreGo& store)
{
	m_vpMonoStores.InsertCopy(0, &store);
}

void oCGameScene::UnregisterStore(oCMonoStateStoreGo& store)
{
	m_vpMonoStores.FindAndRemove(&store);
}

// --- script objects ------------------------------------------------------------------------------------

void oCGameScene::AddExtScriptObject(oCTStr<char> const& name, oCTypedPtr const& object)
{
	m_asScriptNames.AddCopy(oCTString<char>(name));
	m_aScriptObjects.AddCopy(object);
}

void oCGameScene::RemoveExtScriptObject(oCTypedPtr const& object)
{
	for (unsigned i = 0; i < m_aScriptObjects.GetLength(); ++i)
		if (m_aScriptObjects[i].GetTarget() == object.GetTarget())
		{
			m_aScriptObjects.Remove(i);
			m_asScriptNames.Remove(i);
			return;
		}
}

oCTypedPtr oCGameScene::FindExtScriptObjectByName(oCTStr<char> const& name) const
{
	for (unsigned i = 0; i < m_asScriptNames.GetLength(); ++i)
		if (m_asScriptNames[i].Equals(name))
			return m_aScriptObjects[i];
	return oCTypedPtr();
}
