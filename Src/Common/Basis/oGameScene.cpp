/*
 * Links contexts into a scene and unlinks them, pairing each change of the list with a call that
 * lets the context update its own scene pointer. Whichever side is destroyed first undoes the
 * link.
 */
#include "Basis/oGameScene.h"

void oIGameSceneContext::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oIGameSceneContext)

oIGameSceneContext::~oIGameSceneContext()
{
	// The derived part is already gone here, so its RemoveFromScene override does not run; remove
	// the context beforehand if that override has work to do.
	if (m_pScene && GetList())
		m_pScene->RemoveSceneContext(*this);
}

void oIGameScene::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Game scene"));
}
oREGISTER_CLASS(oIGameScene)

oIGameScene::~oIGameScene()
{
	while (oIGameSceneContext* ctx = m_oContexts.GetLast())
		oIGameScene::RemoveSceneContext(*ctx);
}

void oIGameScene::AddSceneContext(oIGameSceneContext& ctx)
{
	if (ctx.GetList())
		return; // already in a scene: a second link would corrupt both lists
	m_oContexts.InsertLast(&ctx);
	ctx.AddToScene(*this);
}

void oIGameScene::RemoveSceneContext(oIGameSceneContext& ctx)
{
	if (ctx.GetList() != &m_oContexts)
		return;
	ctx.RemoveFromScene(*this);
	m_oContexts.Remove(&ctx);
}

oIGameSceneContext* oIGameScene::FindSceneContext(oITTester<oIGameSceneContext> const& tester) const
{
	for (oIGameSceneContext* ctx = m_oContexts.GetLast(); ctx; ctx = ctx->GetPrev())
		if (tester.Test(*ctx))
			return ctx;
	return nullptr;
}

void oIGameScene::DestroySceneContext(oIGameSceneContext& ctx)
{
	RemoveSceneContext(ctx);
	// The block starts at the most derived object, not necessarily here.
	void* block = dynamic_cast<void*>(&ctx);
	// The block address is taken before this call because dynamic_cast needs a living object.
	ctx.~oIGameSceneContext();
	oCBasicAllocator::Deallocate(block);
}
