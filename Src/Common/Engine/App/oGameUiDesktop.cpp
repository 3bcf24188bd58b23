#include "Engine/App/oGameUiDesktop.h"

#include "Kernel/Containers/oAlloc.h"

oCGameUiDesktop::oCGameUiDesktop()
{
	m_pMainLayer = oNew<oCUILayoutWindow>();
	m_pMainLayer->SetTitle(oCTStrLiteral<char>("GameDesktop MainLayer"));
	AddChild(*m_pMainLayer);
	m_pMainLayer->FitToParent(true, 0);
}

void oCGameUiDesktop::AddGameUiLayer(int id, oCTStr<char> const& name)
{
	oCUIWindow* layer = oNew<oCUILayoutWindow>();
	m_pMainLayer->AddChild(*layer);
	layer->FitToParent(true, 0);
	layer->SetIdentifier(name);
	layer->SetFadeTime(0.f);
	m_aoLayers.AddCopy(oSLayer{id, name, layer});
}

bool oCGameUiDesktop::HasGameUiLayer(int id) const
{
	for (oSLayer const& layer : m_aoLayers)
		if (layer.m_iId == id)
			return true;
	return false;
}

oCUIWindow* oCGameUiDesktop::GetGameUiLayer(int id) const
{
	for (oSLayer const& layer : m_aoLayers)
		if (layer.m_iId == id)
			return layer.m_pWindow;
	return m_pMainLayer;
}
