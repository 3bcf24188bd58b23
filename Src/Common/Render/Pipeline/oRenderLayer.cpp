#include "Render/Pipeline/oRenderLayer.h"

#include "Reflection/oMetaClass.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oRenderTarget.h"

// --- ordering state ------------------------------------------------------------------------

oSRenderLayerOrdering::oSRenderLayerOrdering(oCTVector<oIRenderLayer*> const& layers, oCTVector<uint32_t>& values)
	: m_apLayers(layers), m_auValues(values)
{
	m_abOnPath.SetLength(layers.GetLength());
	for (uint8_t& b : m_abOnPath)
		b = 0;
}

int oSRenderLayerOrdering::IndexOf(oIRenderLayer const* layer) const
{
	for (unsigned i = 0; i < m_apLayers.GetLength(); ++i)
		if (m_apLayers[i] == layer)
			return int(i);
	return -1;
}

// --- base layer ----------------------------------------------------------------------------

void oIRenderLayer::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oIRenderLayer)

oIRenderLayer::oIRenderLayer(oCTStr<char> const& name)
	: m_sName(name)
{
}

oIRenderLayer::~oIRenderLayer() = default;

oCUInt2 oIRenderLayer::GetRenderTargetRequiredSize(oCGfxView const& view) const
{
	oCUInt2 size = view.GetSize();
	if (m_fAutoSizeFactor > 0.0f)
	{
		size.m_uX = unsigned(float(size.m_uX) * m_fAutoSizeFactor);
		size.m_uY = unsigned(float(size.m_uY) * m_fAutoSizeFactor);
	}
	return size;
}

// --- dependant layer -----------------------------------------------------------------------

void oCDependantRenderLayer::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCDependantRenderLayer)

oCDependantRenderLayer::oCDependantRenderLayer()
	: oIRenderLayer(oCTStrLiteral<char>("UNNAMED Render Layer"))
{
}

bool oCDependantRenderLayer::ModifyInputDependency(unsigned index, oIRenderLayer& layer)
{
	if (index >= m_apInputs.GetLength())
		return false;
	m_apInputs[index] = &layer;
	return true;
}

oIRenderLayer* oCDependantRenderLayer::GetInputDependency(unsigned index) const
{
	return index < m_apInputs.GetLength() ? m_apInputs[index] : nullptr;
}

void oCDependantRenderLayer::ComputeOrdering(oSRenderLayerOrdering& ordering)
{
	int const self = ordering.IndexOf(this);
	if (self < 0)
		return;
	unsigned const n = m_apInputs.GetLength();
	uint32_t const value = ordering.m_auValues[unsigned(self)];
	ordering.m_abOnPath[unsigned(self)] = 1;
	// Lower every input first, then walk into those whose value went down: an
	// input whose value stayed has already placed its own inputs below it, so
	// walking it again would change nothing (and cost every path once more).
	oCTVector<uint8_t> lowered;
	lowered.SetLength(n);
	for (unsigned i = 0; i < n; ++i)
	{
		lowered[i] = 0;
		int const d = ordering.IndexOf(m_apInputs[i]);
		if (d < 0)
		{
			++ordering.m_uForeignInputs;
			continue;
		}
		if (ordering.m_abOnPath[unsigned(d)])
		{
			// This input needs this layer drawn first: the edge closes a cycle.
			++ordering.m_uIgnoredInputs;
			continue;
		}
		uint32_t const proposed = value + i - n - 1;
		uint32_t& current = ordering.m_auValues[unsigned(d)];
		if (proposed < current)
		{
			current = proposed;
			lowered[i] = 1;
		}
	}
	for (unsigned i = 0; i < n; ++i)
	{
		// Walked unless a sibling's inputs lowered it further meanwhile (that
		// walk placed its inputs already).
		if (lowered[i] && ordering.m_auValues[unsigned(ordering.IndexOf(m_apInputs[i]))] == uint32_t(value + i - n - 1))
			m_apInputs[i]->ComputeOrdering(ordering);
	}
	ordering.m_abOnPath[unsigned(self)] = 0;
}

oCTexture* oColorOf(oIRenderLayer const* layer, unsigned slot)
{
	oCRenderTarget const* target = layer ? layer->GetRenderTarget() : nullptr;
	return target ? target->GetColor(slot).Get() : nullptr;
}

oCTexture* oDepthOf(oIRenderLayer const* layer)
{
	oCRenderTarget const* target = layer ? layer->GetRenderTarget() : nullptr;
	return target ? target->GetDepth().Get() : nullptr;
}
