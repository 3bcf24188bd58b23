// The render-target side of the layers: the target's per-frame size and the
// builders.
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oRenderLayer.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oResourceRef.h"

namespace
{
	// Used for depth textures the builders create; a linked depth texture keeps its own format.
	oSTexturePixelFormat::Type const c_eDepthFormat = oSTexturePixelFormat::Depth;
	// Bounds every slot loop below: a larger count or list is cut to this many slots without
	// failing.
	unsigned const c_uMaxColorSlots = oCRenderTarget::c_uColorCount;
}

void oIRenderLayer::SetRenderTarget(oCRenderTarget* target) { m_pRenderTarget = target; }

void oIRenderLayer::Update(oCRenderPipeline&, oCGfxView const& view)
{
	// With no callback and the default factor of 0, a target keeps the size it was built with,
	// even when the view changes.
	oCRenderTarget* target = GetRenderTarget();
	if (!target)
		return;
	// On this path neither m_fAutoSizeFactor nor m_bEnlarge is used.
	if (m_oSizeCallback.IsValid())
	{
		// A callback that leaves m_oTarget alone therefore gets a target of the view's size. Only
		// m_oTarget is read back.
		oSRenderLayerSizes sizes{view.GetSize(), view.GetSize()};
		m_oSizeCallback.Call(sizes, view);
		target->UpdateSizeIfNeeded(sizes.m_oTarget);
	}
	else if (m_fAutoSizeFactor > 0.0f)
		target->UpdateSizeIfNeeded(view, m_fAutoSizeFactor, m_bEnlarge);
}

namespace
{
	// A new target of that size, stored in the layer and locked; the caller
	// fills it and unlocks it.
	oCRenderTarget* oBeginTarget(oCTResourcePtr<oCRenderTarget>& slot, oCUInt2 const& size)
	{
		// The assignment drops the layer's reference to its previous target at once. If the
		// request yields null, the layer is left with no target rather than the old one.
		slot = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest::Default);
		oCRenderTarget* target = slot.Get();
		if (!target)
			return nullptr;
		target->Lock();
		// The size has to be set first, since the CreateColor and CreateDepth calls that follow
		// are given none.
		target->Create(size);
		return target;
	}

	void oAddColors(oCRenderTarget& target, oSTexturePixelFormat::Type format, unsigned count)
	{
		for (unsigned slot = 0; slot < count && slot < c_uMaxColorSlots; ++slot)
			target.CreateColor(format, slot, nullptr);
	}

	// Accepts the null of a failed oBeginTarget, so each builder can end here on both paths. A
	// builder that returned a target without this call would leave it locked.
	oCRenderTarget* oEndTarget(oCRenderTarget* target)
	{
		if (target)
			target->Unlock();
		return target;
	}
}

oCRenderTarget* oIRenderLayer::CreateEmptyRt(oCGfxView const& view)
{
	// The target has a size but no colour or depth texture.
	return oEndTarget(oBeginTarget(m_pRenderTarget, GetRenderTargetRequiredSize(view)));
}

oCRenderTarget* oIRenderLayer::CreateColorOnlyRt(oCUInt2 const& size, oSTexturePixelFormat::Type format, unsigned count)
{
	// The given size lasts only while Update has nothing to apply: with a size callback or a
	// positive factor set, the next Update sizes the target from those instead.
	oCRenderTarget* target = oBeginTarget(m_pRenderTarget, size);
	if (target)
		oAddColors(*target, format, count);
	return oEndTarget(target);
}

oCRenderTarget* oIRenderLayer::CreateColorAndDepthRt(oCUInt2 const& size, oSTexturePixelFormat::Type format, unsigned count)
{
	oCRenderTarget* target = oBeginTarget(m_pRenderTarget, size);
	if (target)
	{
		oAddColors(*target, format, count);
		target->CreateDepth(c_eDepthFormat, false);
	}
	return oEndTarget(target);
}

oCRenderTarget* oIRenderLayer::CreateColorOnlyRt(oCGfxView const& view, oSTexturePixelFormat::Type format, unsigned count)
{
	// A view of 1921 x 1081 with factor 0.25 asks for 480 x 270.
	return CreateColorOnlyRt(GetRenderTargetRequiredSize(view), format, count);
}

oCRenderTarget* oIRenderLayer::CreateColorAndDepthRt(oCGfxView const& view, oSTexturePixelFormat::Type format, unsigned count)
{
	return CreateColorAndDepthRt(GetRenderTargetRequiredSize(view), format, count);
}

oCRenderTarget* oIRenderLayer::CreateColorsAndDepthRt(oCGfxView const& view, oSTexturePixelFormat::Type const* formats, unsigned count)
{
	oCRenderTarget* target = oBeginTarget(m_pRenderTarget, GetRenderTargetRequiredSize(view));
	if (target)
	{
		// A null formats array creates no colour texture, which leaves a depth-only target.
		// Otherwise it must hold an entry for every slot the loop reaches.
		for (unsigned slot = 0; formats && slot < count && slot < c_uMaxColorSlots; ++slot)
			target->CreateColor(formats[slot], slot, nullptr);
		target->CreateDepth(c_eDepthFormat, false);
	}
	return oEndTarget(target);
}

oCRenderTarget* oIRenderLayer::CreateColorAndLinkedDepthRt(oCGfxView const& view, oCTexture* depth, oSTexturePixelFormat::Type format, unsigned count)
{
	// The size follows the view and the factor, not the linked depth texture, so the caller has to
	// pass a depth that suits that size.
	oCRenderTarget* target = oBeginTarget(m_pRenderTarget, GetRenderTargetRequiredSize(view));
	if (target)
	{
		oAddColors(*target, format, count);
		if (depth)
			target->LinkDepth(oCTResourcePtr<oCTexture>(depth));
	}
	return oEndTarget(target);
}

oCRenderTarget* oIRenderLayer::CreateLinkedColorAndDepth(oCGfxView const&, oCTexture* color, oCTexture* depth)
{
	// Colour wins when both are given; a depth of 1024 x 1024 alone gives a target of that size.
	// With both null the target is still made, at 0 x 0.
	oCUInt2 const size = color ? color->GetSize() : depth ? depth->GetSize()
														  : oCUInt2(0, 0);
	oCRenderTarget* target = oBeginTarget(m_pRenderTarget, size);
	if (target)
	{
		if (color)
			target->LinkColor(color, 0);
		if (depth)
			target->LinkDepth(oCTResourcePtr<oCTexture>(depth));
	}
	return oEndTarget(target);
}

oCRenderTarget* oIRenderLayer::CreateLinkedColorsAndDepth(oCGfxView const&, oCTBuffer<oCTexture* const> const& colors, oCTexture* depth)
{
	// The size comes from the first texture: an empty list (or a null first
	// texture) has none to give.
	if (colors.IsEmpty() || !colors[0])
		return nullptr;
	oCRenderTarget* target = oBeginTarget(m_pRenderTarget, colors[0]->GetSize());
	if (target)
	{
		// A null entry leaves its slot empty without shifting the rest: A, null, C are linked to
		// slots 0 and 2.
		for (unsigned slot = 0; slot < colors.GetLength() && slot < c_uMaxColorSlots; ++slot)
			if (colors[slot])
				target->LinkColor(colors[slot], slot);
		if (depth)
			target->LinkDepth(oCTResourcePtr<oCTexture>(depth));
	}
	return oEndTarget(target);
}

oCRenderTarget* oIRenderLayer::CreateLinkedColorsAndDepthFromRL(oCGfxView const&, oIRenderLayer const& other)
{
	// Held while the layer's own target is replaced: the other layer may be this one.
	oCTResourcePtr<oCRenderTarget> const keep(other.GetRenderTarget());
	// Without a source the method returns before oBeginTarget, so this layer's current target
	// stays in place.
	oCRenderTarget const* source = keep.Get();
	if (!source)
		return nullptr;
	// When other is this layer, the result is a new target that links the textures of the old one,
	// which keep holds until the method returns.
	oCRenderTarget* target = oBeginTarget(m_pRenderTarget, source->GetSize());
	if (target)
	{
		// Goes through every slot instead of stopping at the first empty one, so a source with
		// colours in slots 0 and 2 is matched slot for slot.
		if (source->HasColor())
			for (unsigned slot = 0; slot < c_uMaxColorSlots; ++slot)
				if (oCTexture* color = source->GetColor(slot).Get())
					target->LinkColor(color, slot);
		// Independent of the colour part, so a source with depth alone gives a depth-only target.
		if (source->HasDepth())
			if (oCTexture* depth = source->GetDepth().Get())
				target->LinkDepth(oCTResourcePtr<oCTexture>(depth));
	}
	return oEndTarget(target);
}
